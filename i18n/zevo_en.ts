<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ko">
<context>
    <name>Alerts</name>
    <message>
        <source>볼륨 낮음</source>
        <translation>Low Volume</translation>
    </message>
    <message>
        <source>페이드 투 블랙</source>
        <translation>Fade to Black</translation>
    </message>
    <message>
        <source>녹화 안 함</source>
        <translation>Not Recording</translation>
    </message>
</context>
<context>
    <name>CallHost</name>
    <message>
        <source>게스트를 기다리는 중</source>
        <translation>Waiting for a guest</translation>
    </message>
    <message>
        <source>상대에게 연결하는 중</source>
        <translation>Connecting to the other side</translation>
    </message>
    <message>
        <source>링크(QR 코드)로 연결하기를 기다리는 중</source>
        <translation>Waiting for a connection through the link (QR code)</translation>
    </message>
    <message>
        <source>연결하는 중</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>연결하지 못했습니다 (방화벽이 UDP를 막고 있을 수 있습니다)</source>
        <translation>Could not connect (a firewall may be blocking UDP)</translation>
    </message>
</context>
<context>
    <name>CommentCards</name>
    <message>
        <source>말풍선</source>
        <translation>Speech Bubble</translation>
    </message>
    <message>
        <source>띠</source>
        <translation>Bar</translation>
    </message>
    <message>
        <source>카드</source>
        <translation>Card</translation>
    </message>
    <message>
        <source>멤버십 선물 %1개</source>
        <translation>Gifted %1 memberships</translation>
    </message>
    <message>
        <source>멤버 %1개월</source>
        <translation>Member for %1 months</translation>
    </message>
    <message>
        <source>새 멤버</source>
        <translation>New member</translation>
    </message>
    <message>
        <source>시청자</source>
        <translation>Viewer</translation>
    </message>
    <message>
        <source>오늘 방송 잘 보고 있어요!</source>
        <translation>Loving today&apos;s stream!</translation>
    </message>
</context>
<context>
    <name>CommentUi</name>
    <message>
        <source>YouTube API에는 &apos;인기 채팅&apos; 순위가 없어 ZEVO가 정한 기준입니다: 채널 주인, 운영자, 멤버, 인증된 채널의 메시지와 슈퍼챗·슈퍼 스티커·멤버십 소식.</source>
        <translation>The YouTube API has no &apos;Top chat&apos; ranking, so this is ZEVO&apos;s own rule: messages from the channel owner, moderators, members and verified channels, plus Super Chats, Super Stickers and membership news.</translation>
    </message>
    <message>
        <source>전체</source>
        <translation>All</translation>
    </message>
    <message>
        <source>주요</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>슈퍼챗</source>
        <translation>Super Chat</translation>
    </message>
    <message>
        <source>채널 연결 안 됨</source>
        <translation>No channel linked</translation>
    </message>
    <message>
        <source>송출 %1</source>
        <translation>Stream %1</translation>
    </message>
    <message>
        <source>송출 %1 · %2</source>
        <translation>Stream %1 · %2</translation>
    </message>
    <message>
        <source>YouTube 송출 없음 (스트리밍 설정)</source>
        <translation>No YouTube stream (Streaming Settings)</translation>
    </message>
    <message>
        <source>YouTube 연결 준비 중</source>
        <translation>YouTube connection coming soon</translation>
    </message>
    <message>
        <source>약관 동의 필요</source>
        <translation>Terms not accepted</translation>
    </message>
    <message>
        <source>연결 안 됨</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>라이브 대기 중</source>
        <translation>Waiting for live</translation>
    </message>
    <message>
        <source>연결 중</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>연결됨</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>할당량 초과</source>
        <translation>Quota exceeded</translation>
    </message>
    <message>
        <source>오류</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>실시간 · %1</source>
        <translation>Live · %1</translation>
    </message>
    <message>
        <source>%1개 대기</source>
        <translation>%1 waiting</translation>
    </message>
    <message>
        <source>댓글 관리...</source>
        <translation>Comment Manager...</translation>
    </message>
    <message>
        <source>다음 (넘기기)</source>
        <translation>Next (Advance)</translation>
    </message>
    <message>
        <source>이전</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>카드 보이기</source>
        <translation>Show Card</translation>
    </message>
    <message>
        <source>카드 숨기기</source>
        <translation>Hide Card</translation>
    </message>
    <message>
        <source>다음 것 건너뛰기</source>
        <translation>Skip Next</translation>
    </message>
    <message>
        <source>YouTube 계정...</source>
        <translation>YouTube Accounts...</translation>
    </message>
</context>
<context>
    <name>DevicesUi</name>
    <message>
        <source>%1 화면 보내기</source>
        <translation>%1 Screen Sender</translation>
    </message>
    <message>
        <source>그 PC의 &apos;%1&apos;가 꺼져 있습니다. 켜면 여기서 고를 수 있습니다.</source>
        <translation>&apos;%1&apos; is not running on that PC. Start it there and you can choose it here.</translation>
    </message>
    <message>
        <source>같은 네트워크에서만 됩니다 (인터넷 너머는 곧 지원)</source>
        <translation>Same network only (over the internet: coming soon)</translation>
    </message>
    <message>
        <source>같은 네트워크에 있는지 확인하는 중입니다.</source>
        <translation>Checking whether it is on the same network.</translation>
    </message>
    <message>
        <source>운영자 키로 중계 서버에 연결되어 있어 계정의 기기가 보이지 않습니다. 설정 &gt; 영상 통화 &gt; 고급의 운영자 키를 비우면 로그인한 계정으로 연결됩니다.</source>
        <translation>ZEVO is connected to the relay server with the operator key, so the account&apos;s devices are not shown. Clear the operator key under Settings &gt; Video Call &gt; Advanced to connect with the signed-in account.</translation>
    </message>
    <message>
        <source>통화 서버 없음</source>
        <translation>No call server</translation>
    </message>
    <message>
        <source>● 송출 중</source>
        <translation>● Sending</translation>
    </message>
    <message>
        <source>입력 %1</source>
        <translation>Input %1</translation>
    </message>
    <message>
        <source>앱이 닫혀 있음</source>
        <translation>App closed</translation>
    </message>
    <message>
        <source>내 기기</source>
        <translation>My devices</translation>
    </message>
    <message>
        <source>모르는 기기라면 설정 &gt; 내 기기에서 해제하고 새 PIN을 만드세요.</source>
        <translation>If you do not know this device, remove it in Settings &gt; My devices and make a new PIN.</translation>
    </message>
    <message>
        <source>꺼짐</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>로컬</source>
        <translation>Local</translation>
    </message>
    <message>
        <source>외부</source>
        <translation>External</translation>
    </message>
    <message>
        <source>확인 중</source>
        <translation>Checking</translation>
    </message>
    <message>
        <source>새 기기가 등록되었습니다: %1</source>
        <translation>A new device was registered: %1</translation>
    </message>
</context>
<context>
    <name>Diagnostics</name>
    <message>
        <source>Nahimic 서비스를 중지하거나 제거하세요 (Windows 업데이트로 다시 설치될 수 있음)</source>
        <translation>Stop or remove the Nahimic service (Windows Update may install it again)</translation>
    </message>
    <message>
        <source>NVIDIA 오버레이 (GeForce Experience / NVIDIA App)</source>
        <translation>NVIDIA overlay (GeForce Experience / NVIDIA App)</translation>
    </message>
    <message>
        <source>NVIDIA 앱 설정에서 오버레이를 끄세요</source>
        <translation>Turn off the overlay in the NVIDIA App settings</translation>
    </message>
    <message>
        <source>NVIDIA 오버레이 (NVIDIA App)</source>
        <translation>NVIDIA overlay (NVIDIA App)</translation>
    </message>
    <message>
        <source>NVIDIA ShadowPlay 녹화 도우미</source>
        <translation>NVIDIA ShadowPlay recording helper</translation>
    </message>
    <message>
        <source>인스턴트 리플레이·녹화 기능을 끄세요</source>
        <translation>Turn off instant replay and recording</translation>
    </message>
    <message>
        <source>Nahimic 오디오</source>
        <translation>Nahimic audio</translation>
    </message>
    <message>
        <source>A-Volute 오디오</source>
        <translation>A-Volute audio</translation>
    </message>
    <message>
        <source>A-Volute(Nahimic) 구성요소를 제거하세요</source>
        <translation>Remove the A-Volute (Nahimic) components</translation>
    </message>
    <message>
        <source>Alienware Sound Center</source>
        <translation>Alienware Sound Center</translation>
    </message>
    <message>
        <source>Sound Center를 끄거나 제거하세요</source>
        <translation>Turn off or remove Sound Center</translation>
    </message>
    <message>
        <source>ASUS Sonic Studio</source>
        <translation>ASUS Sonic Studio</translation>
    </message>
    <message>
        <source>Sonic Studio를 끄거나 제거하세요</source>
        <translation>Turn off or remove Sonic Studio</translation>
    </message>
    <message>
        <source>ASUS Sonic Radar</source>
        <translation>ASUS Sonic Radar</translation>
    </message>
    <message>
        <source>Sonic Radar를 끄거나 제거하세요</source>
        <translation>Turn off or remove Sonic Radar</translation>
    </message>
    <message>
        <source>ASUS Sonic Studio 서비스</source>
        <translation>ASUS Sonic Studio service</translation>
    </message>
    <message>
        <source>Sonic Studio 서비스를 중지하세요</source>
        <translation>Stop the Sonic Studio service</translation>
    </message>
    <message>
        <source>RivaTuner Statistics Server (오버레이)</source>
        <translation>RivaTuner Statistics Server (overlay)</translation>
    </message>
    <message>
        <source>방송 중에는 종료하세요</source>
        <translation>Quit it while on air</translation>
    </message>
    <message>
        <source>MSI Afterburner (오버레이)</source>
        <translation>MSI Afterburner (overlay)</translation>
    </message>
    <message>
        <source>화면 표시(OSD)를 끄거나 종료하세요</source>
        <translation>Turn off or quit the on-screen display (OSD)</translation>
    </message>
    <message>
        <source>Overwolf (게임 오버레이)</source>
        <translation>Overwolf (game overlay)</translation>
    </message>
    <message>
        <source>Steam 오버레이</source>
        <translation>Steam overlay</translation>
    </message>
    <message>
        <source>Steam을 종료하거나 오버레이를 끄세요</source>
        <translation>Quit Steam or turn off its overlay</translation>
    </message>
    <message>
        <source>Discord 오버레이</source>
        <translation>Discord overlay</translation>
    </message>
    <message>
        <source>Discord 게임 오버레이를 끄세요</source>
        <translation>Turn off the Discord game overlay</translation>
    </message>
    <message>
        <source>Boom 3D (시스템 전체 오디오 효과)</source>
        <translation>Boom 3D (system-wide audio effects)</translation>
    </message>
    <message>
        <source>방송 중에는 Boom 3D를 종료하세요 (출력 장치를 자체 장치로 바꿈)</source>
        <translation>Quit Boom 3D while on air (it switches the output device to its own)</translation>
    </message>
    <message>
        <source>eqMac (시스템 오디오 EQ)</source>
        <translation>eqMac (system audio EQ)</translation>
    </message>
    <message>
        <source>방송 중에는 eqMac을 종료하세요 (출력 장치를 자체 장치로 바꿈)</source>
        <translation>Quit eqMac while on air (it switches the output device to its own)</translation>
    </message>
    <message>
        <source>SoundSource (앱별 오디오 처리)</source>
        <translation>SoundSource (per-app audio processing)</translation>
    </message>
    <message>
        <source>ZEVO에 건 효과를 끄거나 SoundSource를 종료하세요</source>
        <translation>Turn off the effects put on ZEVO or quit SoundSource</translation>
    </message>
    <message>
        <source>Audio Hijack (오디오 경로 녹음·처리)</source>
        <translation>Audio Hijack (audio path recording and processing)</translation>
    </message>
    <message>
        <source>방송 중에는 세션을 멈추거나 종료하세요</source>
        <translation>Stop or quit the session while on air</translation>
    </message>
    <message>
        <source>DisplayLink (USB 디스플레이 드라이버)</source>
        <translation>DisplayLink (USB display driver)</translation>
    </message>
    <message>
        <source>출력 모니터는 DisplayLink 어댑터 대신 Mac의 HDMI·Thunderbolt 포트에 연결하세요 (CPU로 화면을 압축함)</source>
        <translation>Connect output monitors to the Mac&apos;s HDMI or Thunderbolt ports instead of a DisplayLink adapter (it compresses the picture on the CPU)</translation>
    </message>
    <message>
        <source>Steam</source>
        <translation>Steam</translation>
    </message>
    <message>
        <source>방송 중에는 Steam을 종료하세요</source>
        <translation>Quit Steam while on air</translation>
    </message>
</context>
<context>
    <name>Effects</name>
    <message>
        <source>페이드</source>
        <translation>Fade</translation>
    </message>
    <message>
        <source>줌</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>와이프</source>
        <translation>Wipe</translation>
    </message>
    <message>
        <source>슬라이드</source>
        <translation>Slide</translation>
    </message>
    <message>
        <source>플라이</source>
        <translation>Fly</translation>
    </message>
    <message>
        <source>크로스 줌</source>
        <translation>Cross Zoom</translation>
    </message>
    <message>
        <source>플라이 회전</source>
        <translation>Fly Rotate</translation>
    </message>
    <message>
        <source>큐브</source>
        <translation>Cube</translation>
    </message>
    <message>
        <source>큐브 줌</source>
        <translation>Cube Zoom</translation>
    </message>
    <message>
        <source>세로 와이프</source>
        <translation>Vertical Wipe</translation>
    </message>
    <message>
        <source>세로 슬라이드</source>
        <translation>Vertical Slide</translation>
    </message>
    <message>
        <source>머지</source>
        <translation>Merge</translation>
    </message>
    <message>
        <source>와이프 (역방향)</source>
        <translation>Wipe (Reverse)</translation>
    </message>
    <message>
        <source>슬라이드 (역방향)</source>
        <translation>Slide (Reverse)</translation>
    </message>
    <message>
        <source>세로 와이프 (역방향)</source>
        <translation>Vertical Wipe (Reverse)</translation>
    </message>
    <message>
        <source>세로 슬라이드 (역방향)</source>
        <translation>Vertical Slide (Reverse)</translation>
    </message>
    <message>
        <source>반도어</source>
        <translation>Barn Door</translation>
    </message>
    <message>
        <source>롤러 도어</source>
        <translation>Roller Door</translation>
    </message>
    <message>
        <source>알파 페이드</source>
        <translation>Alpha Fade</translation>
    </message>
    <message>
        <source>컷</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>스팅어 %1</source>
        <translation>Stinger %1</translation>
    </message>
</context>
<context>
    <name>ExternalOutput</name>
    <message>
        <source>가상 출력 장치 (공유 메모리)</source>
        <translation>Virtual output device (shared memory)</translation>
    </message>
</context>
<context>
    <name>Graphics</name>
    <message>
        <source>스튜디오 조명</source>
        <translation>Studio Lights</translation>
    </message>
    <message>
        <source>뉴스·토크 스튜디오: 위에서 내려오는 빛줄기와 바닥 반사</source>
        <translation>News and talk studio: light beams from above and a floor reflection</translation>
    </message>
    <message>
        <source>유리 띠</source>
        <translation>Glass Bands</translation>
    </message>
    <message>
        <source>뉴스 오프닝·헤드라인 뒤: 비스듬한 유리 띠와 빛줄기</source>
        <translation>Behind a news opening or headline: slanted glass bands and light beams</translation>
    </message>
    <message>
        <source>세계 지도 점</source>
        <translation>World Map Dots</translation>
    </message>
    <message>
        <source>점으로 그린 세계 지도: 국제 뉴스·해외 연결</source>
        <translation>A world map drawn in dots: international news, links abroad</translation>
    </message>
    <message>
        <source>원근 격자</source>
        <translation>Perspective Grid</translation>
    </message>
    <message>
        <source>지평선까지 뻗은 격자 바닥: 기술·데이터 코너</source>
        <translation>A grid floor reaching to the horizon: technology and data segments</translation>
    </message>
    <message>
        <source>육각 메시</source>
        <translation>Hexagon Mesh</translation>
    </message>
    <message>
        <source>빛나는 육각형 망: 과학·IT·데이터 뉴스</source>
        <translation>A glowing hexagon mesh: science, IT and data news</translation>
    </message>
    <message>
        <source>동심원</source>
        <translation>Concentric Rings</translation>
    </message>
    <message>
        <source>번지는 원과 레이더 눈금: 속보·분석 화면</source>
        <translation>Spreading circles and radar ticks: breaking news and analysis</translation>
    </message>
    <message>
        <source>개표 보드</source>
        <translation>Election Board</translation>
    </message>
    <message>
        <source>유리판과 막대 칸: 선거 개표·여론조사 결과</source>
        <translation>Glass panels and bar cells: election results and polls</translation>
    </message>
    <message>
        <source>날씨 보드</source>
        <translation>Weather Board</translation>
    </message>
    <message>
        <source>하늘과 구름, 오른쪽에 정보 판: 날씨·생활 정보</source>
        <translation>Sky and clouds with an information panel on the right: weather and daily life</translation>
    </message>
    <message>
        <source>뉴스룸 깊이</source>
        <translation>Newsroom Depth</translation>
    </message>
    <message>
        <source>초점 밖으로 흐려진 뉴스룸: 모니터 벽과 조명, 앵커 책상</source>
        <translation>A newsroom blurred out of focus: monitor wall, lights, anchor desk</translation>
    </message>
    <message>
        <source>도시 스카이라인</source>
        <translation>City Skyline</translation>
    </message>
    <message>
        <source>빌딩 윤곽선과 창 불빛: 지역·사회 뉴스, 저녁 뉴스</source>
        <translation>Building outlines and window lights: local and society news, evening news</translation>
    </message>
    <message>
        <source>데이터 차트</source>
        <translation>Data Chart</translation>
    </message>
    <message>
        <source>모눈 위의 꺾은선과 막대: 경제·여론·통계 코너</source>
        <translation>Lines and bars on graph paper: economy, polls and statistics segments</translation>
    </message>
    <message>
        <source>선 지구본</source>
        <translation>Wire Globe</translation>
    </message>
    <message>
        <source>경선·위선으로 그린 지구본과 궤도: 국제·외교 뉴스</source>
        <translation>A globe drawn with meridians and parallels, with orbits: international and diplomatic news</translation>
    </message>
    <message>
        <source>등고선 지도</source>
        <translation>Contour Map</translation>
    </message>
    <message>
        <source>지형 등고선과 위치 표시: 지역·재난·기상 뉴스</source>
        <translation>Terrain contours and a location mark: local, disaster and weather news</translation>
    </message>
    <message>
        <source>티커 띠</source>
        <translation>Ticker Bands</translation>
    </message>
    <message>
        <source>가로로 겹친 띠와 속도선: 헤드라인·뉴스 속보 뒤</source>
        <translation>Overlapping horizontal bands and speed lines: behind headlines and breaking news</translation>
    </message>
    <message>
        <source>속보 펄스</source>
        <translation>Breaking Pulse</translation>
    </message>
    <message>
        <source>가운데서 퍼지는 굵은 빛 고리: 속보·긴급 화면 (레드 테마 색)</source>
        <translation>A thick ring of light spreading from the centre: breaking and urgent news (red theme colour)</translation>
    </message>
    <message>
        <source>보케</source>
        <translation>Bokeh</translation>
    </message>
    <message>
        <source>흐릿한 빛망울: 인터뷰·토크 뒤의 부드러운 분위기</source>
        <translation>Soft out-of-focus lights: a gentle mood behind interviews and talk</translation>
    </message>
    <message>
        <source>투톤 분할</source>
        <translation>Two-Tone Split</translation>
    </message>
    <message>
        <source>두 색으로 나눈 화면: 대담·토론, 두 출연자</source>
        <translation>A screen split in two colours: interviews and debates, two guests</translation>
    </message>
    <message>
        <source>하프톤 점</source>
        <translation>Halftone Dots</translation>
    </message>
    <message>
        <source>크기가 변하는 점 무늬: 예능·팝 스타일</source>
        <translation>A pattern of dots changing size: entertainment and pop style</translation>
    </message>
    <message>
        <source>말랑한 도형</source>
        <translation>Soft Shapes</translation>
    </message>
    <message>
        <source>둥근 곡선 도형이 겹친 그라데이션: 토크·브이로그</source>
        <translation>A gradient of overlapping rounded shapes: talk and vlogs</translation>
    </message>
    <message>
        <source>레트로 줄무늬</source>
        <translation>Retro Stripes</translation>
    </message>
    <message>
        <source>둥글게 휘는 색 띠와 줄 친 해: 예능·음악 코너</source>
        <translation>Curving colour bands and a striped sun: entertainment and music segments</translation>
    </message>
    <message>
        <source>만화 폭발</source>
        <translation>Comic Burst</translation>
    </message>
    <message>
        <source>들쭉날쭉한 폭발 모양, 망점과 집중선: 예능·리액션</source>
        <translation>A jagged burst with halftone dots and speed lines: entertainment and reactions</translation>
    </message>
    <message>
        <source>기하 타일</source>
        <translation>Geometric Tiles</translation>
    </message>
    <message>
        <source>원·삼각형·반원 무늬의 색 타일: 예능·키즈·브랜드</source>
        <translation>Colour tiles with circle, triangle and half-circle patterns: entertainment, kids, brands</translation>
    </message>
    <message>
        <source>스포트라이트</source>
        <translation>Spotlight</translation>
    </message>
    <message>
        <source>한 사람이나 한 물건을 비추는 무대 조명과 어두운 가장자리</source>
        <translation>Stage light on one person or thing, with dark edges</translation>
    </message>
    <message>
        <source>축하 색종이</source>
        <translation>Confetti</translation>
    </message>
    <message>
        <source>흩어진 색종이와 반짝임: 시상식·축하·이벤트</source>
        <translation>Scattered confetti and sparkles: awards, celebrations and events</translation>
    </message>
    <message>
        <source>방사형 빛</source>
        <translation>Sunburst</translation>
    </message>
    <message>
        <source>가운데서 퍼지는 빛살: 발표·당첨·오프닝</source>
        <translation>Light rays spreading from the centre: announcements, winners, openings</translation>
    </message>
    <message>
        <source>무대 커튼</source>
        <translation>Stage Curtain</translation>
    </message>
    <message>
        <source>주름진 양쪽 커튼과 무대 조명: 공연·개막·시상식</source>
        <translation>Pleated curtains on both sides and stage lights: shows, openings, awards</translation>
    </message>
    <message>
        <source>빛 궤적</source>
        <translation>Light Trails</translation>
    </message>
    <message>
        <source>길게 휘어 지나가는 빛줄기: 오프닝·하이라이트</source>
        <translation>Long curving light beams passing by: openings and highlights</translation>
    </message>
    <message>
        <source>금빛 입자</source>
        <translation>Gold Particles</translation>
    </message>
    <message>
        <source>물결 따라 반짝이는 입자: 시상식·기념식·연말 (골드 테마 색)</source>
        <translation>Particles sparkling along a wave: awards, ceremonies, year&apos;s end (gold theme colour)</translation>
    </message>
    <message>
        <source>시상대 빛</source>
        <translation>Award Glow</translation>
    </message>
    <message>
        <source>위로 비추는 탐조등과 시상대: 시상·발표·수상자 소개</source>
        <translation>Searchlights shining up and a podium: awards, announcements, introducing winners</translation>
    </message>
    <message>
        <source>위에서 내리는 빛</source>
        <translation>Rays from Above</translation>
    </message>
    <message>
        <source>위에서 부드럽게 퍼져 내려오는 빛살: 예배·찬양·묵상</source>
        <translation>Light rays spreading softly down from above: worship, praise, meditation</translation>
    </message>
    <message>
        <source>색유리 모자이크</source>
        <translation>Stained Glass</translation>
    </message>
    <message>
        <source>빛이 비쳐 드는 추상 색유리 조각: 예배·음악회</source>
        <translation>Abstract pieces of stained glass with light coming through: worship and concerts</translation>
    </message>
    <message>
        <source>고요한 빛</source>
        <translation>Calm Light</translation>
    </message>
    <message>
        <source>잔잔한 그라데이션과 은은한 빛 띠: 기도·말씀·가사 자막</source>
        <translation>A calm gradient and a faint band of light: prayer, sermon and lyrics captions</translation>
    </message>
    <message>
        <source>스포츠 보드</source>
        <translation>Sports Board</translation>
    </message>
    <message>
        <source>두 팀 색이 맞서는 사선 블록과 점수판 자리</source>
        <translation>Slanted blocks of two team colours facing each other, with room for a scoreboard</translation>
    </message>
    <message>
        <source>사선 줄무늬</source>
        <translation>Diagonal Stripes</translation>
    </message>
    <message>
        <source>굵고 가는 사선 띠: 스포츠·예능 코너</source>
        <translation>Thick and thin diagonal bands: sports and entertainment segments</translation>
    </message>
    <message>
        <source>경기장 조명</source>
        <translation>Stadium Lights</translation>
    </message>
    <message>
        <source>밤하늘의 조명탑과 빛 번짐: 중계 오프닝·경기 전후</source>
        <translation>Floodlight towers and glow in the night sky: broadcast openings, before and after the game</translation>
    </message>
    <message>
        <source>경기장 라인</source>
        <translation>Field Lines</translation>
    </message>
    <message>
        <source>원근으로 본 잔디 줄무늬와 경기장 선: 경기 분석·선수 명단</source>
        <translation>Grass stripes and pitch lines in perspective: game analysis and line-ups</translation>
    </message>
    <message>
        <source>LED 전광판</source>
        <translation>LED Board</translation>
    </message>
    <message>
        <source>촘촘한 LED 점이 켜진 전광판: 점수·기록 화면</source>
        <translation>A board lit with dense LED dots: scores and records</translation>
    </message>
    <message>
        <source>파스텔 도형</source>
        <translation>Pastel Shapes</translation>
    </message>
    <message>
        <source>밝은 파스텔 바탕에 떠 있는 도형: 쇼핑 라이브·제품 소개</source>
        <translation>Shapes floating on a bright pastel ground: live shopping and product showcases</translation>
    </message>
    <message>
        <source>네온 격자</source>
        <translation>Neon Grid</translation>
    </message>
    <message>
        <source>네온관 격자와 빛 테두리: 게임·유튜브 라이브·이벤트</source>
        <translation>A neon tube grid with glowing edges: games, YouTube live, events</translation>
    </message>
    <message>
        <source>자막용 어두운 배경</source>
        <translation>Dark Background for Captions</translation>
    </message>
    <message>
        <source>아래쪽이 더 어두워 하단 자막이 잘 읽히는 그라데이션</source>
        <translation>A gradient darker at the bottom so lower thirds read well</translation>
    </message>
    <message>
        <source>오로라</source>
        <translation>Aurora</translation>
    </message>
    <message>
        <source>두 색이 부드럽게 섞이는 그라데이션: 행사·브랜드 화면</source>
        <translation>A gradient where two colours blend softly: events and brand screens</translation>
    </message>
    <message>
        <source>흐르는 물결</source>
        <translation>Flowing Waves</translation>
    </message>
    <message>
        <source>가는 선이 흐르는 리본: 경제·날씨·코너 사이</source>
        <translation>Ribbons of thin flowing lines: economy, weather, between segments</translation>
    </message>
    <message>
        <source>로우 폴리</source>
        <translation>Low Poly</translation>
    </message>
    <message>
        <source>삼각형 면으로 나눈 입체감 있는 바탕</source>
        <translation>A ground cut into triangles, with depth</translation>
    </message>
    <message>
        <source>종이 질감</source>
        <translation>Paper Texture</translation>
    </message>
    <message>
        <source>밝은 종이 결: 인용·자료 화면, 차분한 코너</source>
        <translation>A light paper grain: quotes and materials, calm segments</translation>
    </message>
    <message>
        <source>천 질감</source>
        <translation>Fabric Texture</translation>
    </message>
    <message>
        <source>촘촘한 직물 결: 토크·교양 프로그램 바탕</source>
        <translation>A fine woven grain: a ground for talk and cultural programmes</translation>
    </message>
    <message>
        <source>청사진</source>
        <translation>Blueprint</translation>
    </message>
    <message>
        <source>청사진 모눈과 제도선: 강의·설명·기술 소개</source>
        <translation>Blueprint grid and drafting lines: lectures, explanations, technology</translation>
    </message>
    <message>
        <source>화이트보드</source>
        <translation>Whiteboard</translation>
    </message>
    <message>
        <source>밝은 보드 면과 점 모눈: 강의·회의·교육</source>
        <translation>A bright board with a dot grid: lectures, meetings, education</translation>
    </message>
    <message>
        <source>네이비</source>
        <translation>Navy</translation>
    </message>
    <message>
        <source>레드</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>블루</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>그린</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>퍼플</source>
        <translation>Purple</translation>
    </message>
    <message>
        <source>오렌지</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>골드</source>
        <translation>Gold</translation>
    </message>
    <message>
        <source>틸</source>
        <translation>Teal</translation>
    </message>
    <message>
        <source>와인</source>
        <translation>Wine</translation>
    </message>
    <message>
        <source>레드·블루</source>
        <translation>Red and Blue</translation>
    </message>
    <message>
        <source>모노</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>뉴스</source>
        <translation>News</translation>
    </message>
    <message>
        <source>토크·예능</source>
        <translation>Talk and entertainment</translation>
    </message>
    <message>
        <source>행사</source>
        <translation>Events</translation>
    </message>
    <message>
        <source>예배</source>
        <translation>Worship</translation>
    </message>
    <message>
        <source>스포츠</source>
        <translation>Sports</translation>
    </message>
    <message>
        <source>커머스</source>
        <translation>Commerce</translation>
    </message>
    <message>
        <source>기본</source>
        <translation>Basic</translation>
    </message>
    <message>
        <source>직접 고른 색</source>
        <translation>Colours of Your Own Choice</translation>
    </message>
    <message>
        <source>그래픽</source>
        <translation>Graphic</translation>
    </message>
</context>
<context>
    <name>LameRuntime</name>
    <message>
        <source>MP3 녹음에 필요한 LAME 라이브러리를 불러올 수 없습니다: %1</source>
        <translation>The LAME library that MP3 recording needs cannot be loaded: %1</translation>
    </message>
    <message>
        <source>MP3 녹음에 필요한 LAME 라이브러리(%1)가 프로그램 폴더에도 시스템 라이브러리 폴더에도 없습니다.</source>
        <translation>The LAME library (%1) that MP3 recording needs is neither in the program folder nor in the system&apos;s library folders.</translation>
    </message>
</context>
<context>
    <name>LayerTemplates</name>
    <message>
        <source>전체 화면</source>
        <translation>Fullscreen</translation>
    </message>
    <message>
        <source>2분할</source>
        <translation>2-Way Split</translation>
    </message>
    <message>
        <source>상자 2개</source>
        <translation>2 Boxes</translation>
    </message>
    <message>
        <source>위아래 2개</source>
        <translation>2 Stacked</translation>
    </message>
    <message>
        <source>기울인 2개 (좌우)</source>
        <translation>2 Angled (Side by Side)</translation>
    </message>
    <message>
        <source>기울인 2개 (위아래)</source>
        <translation>2 Angled (Stacked)</translation>
    </message>
    <message>
        <source>PiP 왼쪽 위</source>
        <translation>PiP Top Left</translation>
    </message>
    <message>
        <source>PiP 오른쪽 위</source>
        <translation>PiP Top Right</translation>
    </message>
    <message>
        <source>PiP 왼쪽 아래</source>
        <translation>PiP Bottom Left</translation>
    </message>
    <message>
        <source>PiP 오른쪽 아래</source>
        <translation>PiP Bottom Right</translation>
    </message>
    <message>
        <source>2x2</source>
        <translation>2x2</translation>
    </message>
    <message>
        <source>2x2 상자</source>
        <translation>2x2 Boxes</translation>
    </message>
    <message>
        <source>3x3</source>
        <translation>3x3</translation>
    </message>
</context>
<context>
    <name>LayoutUi</name>
    <message>
        <source>그래픽</source>
        <translation>Graphic</translation>
    </message>
    <message>
        <source>흐림 (자료 화면)</source>
        <translation>Blur (material)</translation>
    </message>
    <message>
        <source>단색 (틈 색)</source>
        <translation>Solid (gap colour)</translation>
    </message>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
    <message>
        <source>뉴스 화면 구성</source>
        <translation>News layout</translation>
    </message>
    <message>
        <source>뉴스 화면 구성 프리셋</source>
        <translation>News layout presets</translation>
    </message>
    <message>
        <source>화면 구성 편집...</source>
        <translation>Edit Layout...</translation>
    </message>
    <message>
        <source>배경</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>스튜디오 (고른 입력)</source>
        <translation>Studio (chosen input)</translation>
    </message>
    <message>
        <source>이름표</source>
        <translation>Name Tag</translation>
    </message>
    <message>
        <source>인물 크기 안내선 (미리보기)</source>
        <translation>Person size guides (Preview)</translation>
    </message>
    <message>
        <source>뉴스 화면 구성 해제 (레이어는 그대로)</source>
        <translation>Turn off news layout (layers stay)</translation>
    </message>
</context>
<context>
    <name>LibavInput</name>
    <message>
        <source>스트림을 열 수 없음: %1</source>
        <translation>Cannot open the stream: %1</translation>
    </message>
    <message>
        <source>스트림 정보를 읽을 수 없음: %1</source>
        <translation>Cannot read the stream information: %1</translation>
    </message>
    <message>
        <source>스트림에 영상·소리가 없습니다</source>
        <translation>The stream has no video or sound</translation>
    </message>
    <message>
        <source>영상 디코더를 열 수 없음: %1</source>
        <translation>Cannot open the video decoder: %1</translation>
    </message>
    <message>
        <source>스트림이 끊겼습니다: 5초 동안 데이터가 없습니다</source>
        <translation>The stream was lost: no data for 5 seconds</translation>
    </message>
    <message>
        <source>SRT 입력에는 FFmpeg(LGPL) 라이브러리가 필요합니다: %1</source>
        <translation>SRT input needs the FFmpeg (LGPL) libraries: %1</translation>
    </message>
    <message>
        <source>SRT 호스트 이름이 필요합니다</source>
        <translation>An SRT host name is needed</translation>
    </message>
    <message>
        <source>SRT 포트가 올바르지 않습니다</source>
        <translation>The SRT port is not valid</translation>
    </message>
    <message>
        <source>스트림 주소가 없습니다</source>
        <translation>There is no stream address</translation>
    </message>
    <message>
        <source>UDP 포트 번호가 필요합니다</source>
        <translation>A UDP port number is needed</translation>
    </message>
    <message>
        <source>TCP 수신 포트 번호가 필요합니다</source>
        <translation>A TCP listening port number is needed</translation>
    </message>
    <message>
        <source>호스트:포트가 필요합니다 (예: 192.168.1.10:9000)</source>
        <translation>host:port is needed (e.g. 192.168.1.10:9000)</translation>
    </message>
    <message>
        <source>주소에 프로토콜이 없습니다 (rtsp://, http://, rtmp:// ...)</source>
        <translation>The address has no protocol (rtsp://, http://, rtmp:// ...)</translation>
    </message>
    <message>
        <source>리디렉션은 따르지 않습니다</source>
        <translation>Redirects are not followed</translation>
    </message>
    <message>
        <source>네트워크의 호출자가 준 스트림에는 FFmpeg(LGPL) 라이브러리가 필요합니다: %1</source>
        <translation>A stream a caller on the network gave needs the FFmpeg (LGPL) libraries: %1</translation>
    </message>
    <message>
        <source>이 컴퓨터의 주소는 API 암호 없이 네트워크에서 열 수 없습니다</source>
        <translation>Addresses of this computer cannot be opened over the network without an API password</translation>
    </message>
    <message>
        <source>호스트를 찾을 수 없습니다: %1</source>
        <translation>Host not found: %1</translation>
    </message>
</context>
<context>
    <name>LibavOutput</name>
    <message>
        <source>FFmpeg 라이브러리를 불러오는 중입니다. 잠시 뒤 다시 시도하세요</source>
        <translation>Loading the FFmpeg libraries. Try again in a moment</translation>
    </message>
</context>
<context>
    <name>LivePen</name>
    <message>
        <source>라이브 펜</source>
        <translation>Live Pen</translation>
    </message>
    <message>
        <source>펜</source>
        <translation>Pen</translation>
    </message>
    <message>
        <source>형광펜</source>
        <translation>Highlighter</translation>
    </message>
    <message>
        <source>화살표</source>
        <translation>Arrow</translation>
    </message>
    <message>
        <source>직선</source>
        <translation>Straight line</translation>
    </message>
    <message>
        <source>타원</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>사각형</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>지우개 (획 단위)</source>
        <translation>Eraser (whole strokes)</translation>
    </message>
    <message>
        <source>레이저 포인터</source>
        <translation>Laser pointer</translation>
    </message>
    <message>
        <source>빨강</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>주황</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>노랑</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>초록</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>하늘색</source>
        <translation>Sky blue</translation>
    </message>
    <message>
        <source>파랑</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>분홍</source>
        <translation>Pink</translation>
    </message>
    <message>
        <source>흰색</source>
        <translation>White</translation>
    </message>
    <message>
        <source>검정</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>%1: 출력 해상도의 투명한 그림판입니다. 오버레이로 다른 입력 위에 올리거나, 배경 입력을 정해 그 위에 그립니다.</source>
        <translation>%1: a transparent drawing layer at output resolution. Put it over other inputs as an overlay, or choose a background input and draw over it.</translation>
    </message>
    <message>
        <source>배경:</source>
        <translation>Background:</translation>
    </message>
    <message>
        <source>투명 (오버레이로 다른 입력 위에)</source>
        <translation>Transparent (over other inputs as an overlay)</translation>
    </message>
    <message>
        <source>이 입력 위에 그리기:</source>
        <translation>Draw over this input:</translation>
    </message>
    <message>
        <source>입력 </source>
        <translation>Input </translation>
    </message>
    <message>
        <source>색:</source>
        <translation>Colour:</translation>
    </message>
    <message>
        <source>굵기:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>1080줄 화면의 픽셀. 출력 해상도에 맞춰 커집니다.</source>
        <translation>Pixels of a 1080-line picture; it scales with the output resolution.</translation>
    </message>
    <message>
        <source>자동 지움:</source>
        <translation>Auto-fade:</translation>
    </message>
    <message>
        <source>끔 (지울 때까지 남음)</source>
        <translation>Off (stays until cleared)</translation>
    </message>
    <message>
        <source>%1초 뒤 지움</source>
        <translation>Fade after %1 s</translation>
    </message>
    <message>
        <source>그림을 프리셋에 저장</source>
        <translation>Save the drawing in the preset</translation>
    </message>
    <message>
        <source>끄면(기본) 프리셋에는 이 입력의 설정만 저장되고 그림은 저장되지 않습니다.</source>
        <translation>When off (the default), the preset keeps only this input&apos;s settings, not the drawing.</translation>
    </message>
    <message>
        <source>그리는 곳: Preview·Output 모니터(모니터 위 막대의 그리기 단추), 그리기 창(입력 메뉴, 다른 화면에서 전체 화면), 태블릿 브라우저(웹 컨트롤러의 %1 페이지: 펜으로 그리고 손가락으로 이동·확대).</source>
        <translation>Where to draw: the Preview and Output monitors (the draw button on the monitor&apos;s bar), the drawing window (input menu, full screen on another display), a tablet browser (the web controller&apos;s %1 page: draw with the pen, move and zoom with fingers).</translation>
    </message>
    <message>
        <source>그리기 창 열기/닫기</source>
        <translation>Open / Close the Drawing Window</translation>
    </message>
    <message>
        <source>모니터에서 그리기</source>
        <translation>Draw on the Monitor</translation>
    </message>
    <message>
        <source>태블릿 주소 복사</source>
        <translation>Copy the Tablet Address</translation>
    </message>
    <message>
        <source>실행 취소</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>다시 실행</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>모두 지우기</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>정지 화면</source>
        <translation>Freeze Frame</translation>
    </message>
    <message>
        <source>이 입력을 정지 화면으로</source>
        <translation>Freeze a Frame of</translation>
    </message>
    <message>
        <source>배경 입력</source>
        <translation>Background Input</translation>
    </message>
    <message>
        <source>없음 (투명)</source>
        <translation>None (Transparent)</translation>
    </message>
    <message>
        <source>자동 지움</source>
        <translation>Auto-Fade</translation>
    </message>
    <message>
        <source>끔</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>라이브</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>%1초</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>그리기</source>
        <translation>Drawing</translation>
    </message>
    <message>
        <source>%1 그리기 창 - %2</source>
        <translation>%1 Drawing Window - %2</translation>
    </message>
    <message>
        <source>1-9 색 · Z 실행 취소 · Y 다시 실행 · C 모두 지우기 · L 레이저 · F 정지 화면 · Esc 창으로</source>
        <translation>1-9 colour · Z undo · Y redo · C clear all · L laser · F freeze · Esc window</translation>
    </message>
    <message>
        <source>창으로 보기</source>
        <translation>Show in a Window</translation>
    </message>
    <message>
        <source>전체 화면: 디스플레이 %1 (%2, %3x%4)</source>
        <translation>Full screen: display %1 (%2, %3x%4)</translation>
    </message>
    <message>
        <source>모니터에서 그리기 켜기/끄기 (켜면 마우스·펜으로 이 화면에 그립니다)</source>
        <translation>Draw on the monitor on/off (when on, draw on this screen with the mouse or a pen)</translation>
    </message>
    <message>
        <source>도구</source>
        <translation>Tool</translation>
    </message>
    <message>
        <source>색 (숫자 키 1-9)</source>
        <translation>Colour (number keys 1-9)</translation>
    </message>
    <message>
        <source>굵기 ([ ] 키)</source>
        <translation>Width ([ ] keys)</translation>
    </message>
    <message>
        <source>실행 취소 (Z)</source>
        <translation>Undo (Z)</translation>
    </message>
    <message>
        <source>다시 실행 (Y)</source>
        <translation>Redo (Y)</translation>
    </message>
    <message>
        <source>모두 지우기 (C, 실행 취소 가능)</source>
        <translation>Clear all (C, can be undone)</translation>
    </message>
    <message>
        <source>정지 화면: 지금 그림을 멈추고 그 위에 그리기 (F)</source>
        <translation>Freeze frame: hold the current picture and draw on it (F)</translation>
    </message>
    <message>
        <source>자동 지움: 그린 뒤 몇 초가 지나면 사라짐</source>
        <translation>Auto-fade: strokes disappear a few seconds after they are drawn</translation>
    </message>
    <message>
        <source>자동 지움 끔</source>
        <translation>Auto-fade off</translation>
    </message>
    <message>
        <source>그리기 창 열기 (다른 화면에서 전체 화면 가능)</source>
        <translation>Open the drawing window (full screen on another display possible)</translation>
    </message>
    <message>
        <source>전체 화면: 펜 디스플레이·터치 모니터에 크게</source>
        <translation>Full screen: large on a pen display or touch monitor</translation>
    </message>
    <message>
        <source>도구: %1</source>
        <translation>Tool: %1</translation>
    </message>
    <message>
        <source>펜 압력으로 굵기 바꾸기</source>
        <translation>Pen Pressure Changes the Width</translation>
    </message>
    <message>
        <source>선을 부드럽게</source>
        <translation>Smooth Lines</translation>
    </message>
</context>
<context>
    <name>MaterialUi</name>
    <message>
        <source>PGM %1 — 놓을 수 없음 (PVW에 놓으세요)</source>
        <translation>PGM %1 — cannot drop here (drop on PVW)</translation>
    </message>
    <message>
        <source>PGM %1 — 놓으면 물어봅니다</source>
        <translation>PGM %1 — asks before it goes in</translation>
    </message>
    <message>
        <source>%1에 놓기</source>
        <translation>Drop on %1</translation>
    </message>
    <message>
        <source>송출 중인 화면</source>
        <translation>Picture on air</translation>
    </message>
    <message>
        <source>송출 중인 PGM 화면의 %1에 바로 넣을까요?</source>
        <translation>Put it straight into %1 of the PGM picture on air?</translation>
    </message>
    <message>
        <source>자료</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>원격</source>
        <translation>Remote</translation>
    </message>
    <message>
        <source>사람</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>상자 %1 · %2</source>
        <translation>Box %1 · %2</translation>
    </message>
    <message>
        <source>자료 상자</source>
        <translation>Material boxes</translation>
    </message>
    <message>
        <source>◀ 이전</source>
        <translation>◀ Previous</translation>
    </message>
    <message>
        <source>다음 ▶</source>
        <translation>Next ▶</translation>
    </message>
    <message>
        <source>최근 이미지·영상</source>
        <translation>Recent images / videos</translation>
    </message>
    <message>
        <source>자료 목록...</source>
        <translation>Material list...</translation>
    </message>
</context>
<context>
    <name>NewsBackdrop</name>
    <message>
        <source>테마 배경</source>
        <translation>Theme background</translation>
    </message>
    <message>
        <source>흰색</source>
        <translation>White</translation>
    </message>
    <message>
        <source>연회색</source>
        <translation>Light grey</translation>
    </message>
    <message>
        <source>따뜻한 회색</source>
        <translation>Warm grey</translation>
    </message>
    <message>
        <source>네이비</source>
        <translation>Navy</translation>
    </message>
    <message>
        <source>진한 네이비</source>
        <translation>Dark navy</translation>
    </message>
    <message>
        <source>검정</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>진한 빨강</source>
        <translation>Deep red</translation>
    </message>
    <message>
        <source>청록</source>
        <translation>Teal</translation>
    </message>
    <message>
        <source>가는 사선 · 밝게</source>
        <translation>Fine diagonals · light</translation>
    </message>
    <message>
        <source>가는 사선 · 네이비</source>
        <translation>Fine diagonals · navy</translation>
    </message>
    <message>
        <source>점 격자 · 흰색</source>
        <translation>Dot grid · white</translation>
    </message>
    <message>
        <source>점 격자 · 네이비</source>
        <translation>Dot grid · navy</translation>
    </message>
    <message>
        <source>사각 격자 · 밝게</source>
        <translation>Square grid · light</translation>
    </message>
    <message>
        <source>사각 격자 · 어둡게</source>
        <translation>Square grid · dark</translation>
    </message>
    <message>
        <source>원형 그러데이션 · 네이비</source>
        <translation>Radial gradient · navy</translation>
    </message>
    <message>
        <source>직선 그러데이션 · 회색</source>
        <translation>Linear gradient · grey</translation>
    </message>
    <message>
        <source>직선 그러데이션 · 빨강</source>
        <translation>Linear gradient · red</translation>
    </message>
    <message>
        <source>세계 지도 점 · 네이비</source>
        <translation>World map dots · navy</translation>
    </message>
    <message>
        <source>세계 지도 점 · 밝게</source>
        <translation>World map dots · light</translation>
    </message>
    <message>
        <source>종이 질감 · 따뜻하게</source>
        <translation>Paper texture · warm</translation>
    </message>
    <message>
        <source>종이 질감 · 흰색</source>
        <translation>Paper texture · white</translation>
    </message>
    <message>
        <source>종이 질감 · 하늘색</source>
        <translation>Paper texture · sky blue</translation>
    </message>
    <message>
        <source>종이 질감 · 민트</source>
        <translation>Paper texture · mint</translation>
    </message>
    <message>
        <source>종이 질감 · 분홍</source>
        <translation>Paper texture · pink</translation>
    </message>
    <message>
        <source>가는 가로줄 · 종이</source>
        <translation>Fine rules · paper</translation>
    </message>
    <message>
        <source>지도 선 · 네이비</source>
        <translation>Map lines · navy</translation>
    </message>
    <message>
        <source>지도 선 · 밝게</source>
        <translation>Map lines · light</translation>
    </message>
    <message>
        <source>등고선 · 청록</source>
        <translation>Contour lines · teal</translation>
    </message>
    <message>
        <source>등고선 · 밝게</source>
        <translation>Contour lines · light</translation>
    </message>
    <message>
        <source>뉴스룸 흐림 · 파랑</source>
        <translation>Newsroom blur · blue</translation>
    </message>
    <message>
        <source>뉴스룸 흐림 · 따뜻하게</source>
        <translation>Newsroom blur · warm</translation>
    </message>
    <message>
        <source>하프톤 · 네이비</source>
        <translation>Halftone · navy</translation>
    </message>
    <message>
        <source>점 격자 · 진한 빨강</source>
        <translation>Dot grid · deep red</translation>
    </message>
    <message>
        <source>사각 격자 · 파랑</source>
        <translation>Square grid · blue</translation>
    </message>
    <message>
        <source>투명</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>테마 · %1</source>
        <translation>Theme · %1</translation>
    </message>
    <message>
        <source>기본</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>테마 색</source>
        <translation>Theme colours</translation>
    </message>
    <message>
        <source>단색</source>
        <translation>Solid Colour</translation>
    </message>
    <message>
        <source>무늬</source>
        <translation>Patterns</translation>
    </message>
    <message>
        <source>질감·지도</source>
        <translation>Textures · maps</translation>
    </message>
    <message>
        <source>기사 사진은 언론사 저작물입니다. 사용 권리를 확인하세요.</source>
        <translation>Article photos belong to the news outlet. Check the rights to use them.</translation>
    </message>
</context>
<context>
    <name>NewsBar</name>
    <message>
        <source>기본형</source>
        <translation>Classic</translation>
    </message>
    <message>
        <source>칩 열과 왼쪽 강조 띠, 네모난 바 (A형·B형)</source>
        <translation>Chip column, left accent stripe, square bars (type A, type B)</translation>
    </message>
    <message>
        <source>사선형</source>
        <translation>Slant</translation>
    </message>
    <message>
        <source>칩과 시계 칸이 한 사선으로 이어짐</source>
        <translation>The chip and the clock cell share one slanted edge</translation>
    </message>
    <message>
        <source>머리표형</source>
        <translation>Kicker</translation>
    </message>
    <message>
        <source>칩이 헤드라인 위 작은 머리표로</source>
        <translation>The chip becomes a small tag above the headline</translation>
    </message>
    <message>
        <source>그라데이션형</source>
        <translation>Gradient</translation>
    </message>
    <message>
        <source>강조색에서 바 색으로 번지는 면, 윗면 광택</source>
        <translation>The accent colour fades into the bar, a sheen on top</translation>
    </message>
    <message>
        <source>이중선형</source>
        <translation>Double rule</translation>
    </message>
    <message>
        <source>바 위의 굵은 선과 가는 선, 테두리 분류 칩</source>
        <translation>A thick and a thin rule on top, outlined section chips</translation>
    </message>
    <message>
        <source>블록형</source>
        <translation>Block</translation>
    </message>
    <message>
        <source>칩·시계·분류·날씨가 바 높이만 한 블록</source>
        <translation>Chip, clock, sections and weather as full-height blocks</translation>
    </message>
    <message>
        <source>알약형</source>
        <translation>Pill</translation>
    </message>
    <message>
        <source>둥근 칩·시계·분류, 날씨 테두리</source>
        <translation>Rounded chip, clock and sections, outlined weather</translation>
    </message>
    <message>
        <source>띠강조형</source>
        <translation>Accent band</translation>
    </message>
    <message>
        <source>헤드라인 아래 강조 띠, 네모 점 분류</source>
        <translation>An accent band under the headline, square-bullet sections</translation>
    </message>
    <message>
        <source>리본형</source>
        <translation>Ribbon</translation>
    </message>
    <message>
        <source>화살표 끝 칩·시계 칸·분류 칩</source>
        <translation>Arrow-ended chip, clock cell and section chips</translation>
    </message>
    <message>
        <source>반투명형</source>
        <translation>Glass</translation>
    </message>
    <message>
        <source>화면이 살짝 비치는 바, 윗선 강조</source>
        <translation>See-through bars with an accent line on top</translation>
    </message>
    <message>
        <source>인라인 칩형</source>
        <translation>Inline chip</translation>
    </message>
    <message>
        <source>칩이 글 앞 상자로, 티커 위 강조선</source>
        <translation>The chip as a box before the text, an accent line over the ticker</translation>
    </message>
    <message>
        <source>투톤 태그형</source>
        <translation>Two-tone tag</translation>
    </message>
    <message>
        <source>넓은 태그 블록, 아래가 다른 톤인 두 톤 바</source>
        <translation>A wide tag block, a two-tone bar with a deeper lower part</translation>
    </message>
    <message>
        <source>밑줄형</source>
        <translation>Underline</translation>
    </message>
    <message>
        <source>상자 없이 글 아래 강조 밑줄, 칩은 색 글자로</source>
        <translation>No boxes, an accent underline under the text, the chip as coloured text</translation>
    </message>
    <message>
        <source>2단형</source>
        <translation>Two-deck</translation>
    </message>
    <message>
        <source>위 칸 띠에 머리표, 아래 칸에 헤드라인</source>
        <translation>The kicker in an upper deck, the headline in the lower one</translation>
    </message>
    <message>
        <source>테두리형</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>안쪽 테두리와 네 모서리 강조, 안에 든 칩</source>
        <translation>An inner frame with accented corners, the chip inside it</translation>
    </message>
    <message>
        <source>쐐기형</source>
        <translation>Wedge</translation>
    </message>
    <message>
        <source>넓은 사선 쐐기가 강조색에서 바 색으로 번짐</source>
        <translation>A wide slanted wedge fading from the accent colour into the bar</translation>
    </message>
    <message>
        <source>깃발형</source>
        <translation>Flag</translation>
    </message>
    <message>
        <source>티커 분류가 띠 높이만 한 깃발, 칩 끝이 제비꼬리</source>
        <translation>Ticker sections as full-height flags, a swallowtail end on the chip</translation>
    </message>
    <message>
        <source>세로 태그형</source>
        <translation>Vertical tag</translation>
    </message>
    <message>
        <source>왼쪽의 좁은 세로 태그 기둥, 글자는 세로로 쌓음</source>
        <translation>A narrow vertical tag column on the left, its text stacked</translation>
    </message>
    <message>
        <source>글래스 엣지형</source>
        <translation>Glass edge</translation>
    </message>
    <message>
        <source>반투명 바와 윤기, 왼쪽 강조 모서리와 아래 빛선</source>
        <translation>See-through glossy bars, an accent edge on the left and a light line below</translation>
    </message>
    <message>
        <source>네이비</source>
        <translation>Navy</translation>
    </message>
    <message>
        <source>화이트</source>
        <translation>White</translation>
    </message>
    <message>
        <source>차콜 오렌지</source>
        <translation>Charcoal orange</translation>
    </message>
    <message>
        <source>청록</source>
        <translation>Teal</translation>
    </message>
    <message>
        <source>버건디</source>
        <translation>Burgundy</translation>
    </message>
    <message>
        <source>숲</source>
        <translation>Forest</translation>
    </message>
    <message>
        <source>보라</source>
        <translation>Purple</translation>
    </message>
    <message>
        <source>블랙 골드</source>
        <translation>Black gold</translation>
    </message>
    <message>
        <source>하늘</source>
        <translation>Sky</translation>
    </message>
    <message>
        <source>크림</source>
        <translation>Cream</translation>
    </message>
    <message>
        <source>흑백</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>스틸</source>
        <translation>Steel</translation>
    </message>
    <message>
        <source>로열 블루</source>
        <translation>Royal Blue</translation>
    </message>
    <message>
        <source>에메랄드</source>
        <translation>Emerald</translation>
    </message>
    <message>
        <source>다크 레드</source>
        <translation>Dark Red</translation>
    </message>
    <message>
        <source>미드나이트</source>
        <translation>Midnight</translation>
    </message>
    <message>
        <source>세이지</source>
        <translation>Sage</translation>
    </message>
    <message>
        <source>테마 색</source>
        <translation>Theme colours</translation>
    </message>
    <message>
        <source>뉴스 바</source>
        <translation>News Bar</translation>
    </message>
</context>
<context>
    <name>NewsBarGallery</name>
    <message>
        <source>내 템플릿 %1</source>
        <translation>My template %1</translation>
    </message>
</context>
<context>
    <name>NewsBarRender</name>
    <message>
        <source>초안</source>
        <translation>Draft</translation>
    </message>
    <message>
        <source>지난 값</source>
        <translation>Previous value</translation>
    </message>
</context>
<context>
    <name>NewsBarSample</name>
    <message>
        <source>ZEVO 뉴스</source>
        <translation>ZEVO News</translation>
    </message>
    <message>
        <source>‘요금 동결’ 실효성 논쟁</source>
        <translation>‘Fare freeze’ under debate</translation>
    </message>
    <message>
        <source>한빛시, 대중교통 요금 내년까지 동결</source>
        <translation>Hanbit freezes public transport fares until next year</translation>
    </message>
    <message>
        <source>교통</source>
        <translation>Traffic</translation>
    </message>
    <message>
        <source>한빛시 2호선 연장 구간 지반 조사 결과 공개</source>
        <translation>Ground survey results out for the Hanbit Line 2 extension</translation>
    </message>
    <message>
        <source>한빛</source>
        <translation>Hanbit</translation>
    </message>
</context>
<context>
    <name>NewsCities</name>
    <message>
        <source>서울</source>
        <translation>Seoul</translation>
    </message>
    <message>
        <source>부산</source>
        <translation>Busan</translation>
    </message>
    <message>
        <source>대구</source>
        <translation>Daegu</translation>
    </message>
    <message>
        <source>인천</source>
        <translation>Incheon</translation>
    </message>
    <message>
        <source>광주</source>
        <translation>Gwangju</translation>
    </message>
    <message>
        <source>대전</source>
        <translation>Daejeon</translation>
    </message>
    <message>
        <source>울산</source>
        <translation>Ulsan</translation>
    </message>
    <message>
        <source>세종</source>
        <translation>Sejong</translation>
    </message>
    <message>
        <source>수원</source>
        <translation>Suwon</translation>
    </message>
    <message>
        <source>춘천</source>
        <translation>Chuncheon</translation>
    </message>
    <message>
        <source>강릉</source>
        <translation>Gangneung</translation>
    </message>
    <message>
        <source>청주</source>
        <translation>Cheongju</translation>
    </message>
    <message>
        <source>전주</source>
        <translation>Jeonju</translation>
    </message>
    <message>
        <source>포항</source>
        <translation>Pohang</translation>
    </message>
    <message>
        <source>창원</source>
        <translation>Changwon</translation>
    </message>
    <message>
        <source>제주</source>
        <translation>Jeju</translation>
    </message>
</context>
<context>
    <name>NewsGfxUi</name>
    <message>
        <source>입력 설정...</source>
        <translation>Input Settings...</translation>
    </message>
    <message>
        <source>이 입력의 일반 설정 (이름, 색, 위치, 레이어 …)</source>
        <translation>This input&apos;s general settings (name, colour, position, layers …)</translation>
    </message>
    <message>
        <source>%1쪽</source>
        <translation>Page %1</translation>
    </message>
    <message>
        <source>%1 · 뽑아낸 상자 %2</source>
        <translation>%1 · pulled-out box %2</translation>
    </message>
    <message>
        <source>%1 · 판정</source>
        <translation>%1 · verdict</translation>
    </message>
    <message>
        <source>%1 · 항목 %2</source>
        <translation>%1 · item %2</translation>
    </message>
    <message>
        <source>%1 · 형광</source>
        <translation>%1 · highlight</translation>
    </message>
    <message>
        <source>인용 편집...</source>
        <translation>Edit quote...</translation>
    </message>
    <message>
        <source>뉴스 바 편집...</source>
        <translation>Edit news bar...</translation>
    </message>
    <message>
        <source>다음 단계</source>
        <translation>Next step</translation>
    </message>
    <message>
        <source>이전 단계</source>
        <translation>Previous step</translation>
    </message>
    <message>
        <source>처음으로</source>
        <translation>Back to the start</translation>
    </message>
    <message>
        <source>자동 넘김</source>
        <translation>Auto advance</translation>
    </message>
    <message>
        <source>다음 헤드라인</source>
        <translation>Next headline</translation>
    </message>
    <message>
        <source>이전 헤드라인</source>
        <translation>Previous headline</translation>
    </message>
    <message>
        <source>헤드라인 보이기</source>
        <translation>Show headline</translation>
    </message>
    <message>
        <source>속보</source>
        <translation>Breaking News</translation>
    </message>
    <message>
        <source>티커 보이기</source>
        <translation>Show ticker</translation>
    </message>
    <message>
        <source>맑음</source>
        <translation>Sunny</translation>
    </message>
    <message>
        <source>구름</source>
        <translation>Cloudy</translation>
    </message>
    <message>
        <source>비</source>
        <translation>Rain</translation>
    </message>
    <message>
        <source>눈</source>
        <translation>Snow</translation>
    </message>
</context>
<context>
    <name>NewsGuides</name>
    <message>
        <source>출처 표시</source>
        <translation>Source Label</translation>
    </message>
    <message>
        <source>프로그램 버그</source>
        <translation>Programme bug</translation>
    </message>
    <message>
        <source>주제 태그</source>
        <translation>Topic tag</translation>
    </message>
    <message>
        <source>채널 버그</source>
        <translation>Channel Bug</translation>
    </message>
    <message>
        <source>글 상자</source>
        <translation>Text box</translation>
    </message>
    <message>
        <source>인용</source>
        <translation>Quote</translation>
    </message>
    <message>
        <source>댓글 카드</source>
        <translation>Comment Card</translation>
    </message>
    <message>
        <source>이름표</source>
        <translation>Name Tag</translation>
    </message>
    <message>
        <source>발언 자막</source>
        <translation>Speech caption</translation>
    </message>
    <message>
        <source>라이브 자막</source>
        <translation>Live Captions</translation>
    </message>
    <message>
        <source>헤드라인</source>
        <translation>Headline</translation>
    </message>
    <message>
        <source>접힌 헤드라인</source>
        <translation>Collapsed headline</translation>
    </message>
    <message>
        <source>티커</source>
        <translation>Ticker</translation>
    </message>
    <message>
        <source>바닥 채움</source>
        <translation>Floor fill</translation>
    </message>
    <message>
        <source>수어</source>
        <translation>Sign language</translation>
    </message>
</context>
<context>
    <name>NewsQuote</name>
    <message>
        <source>인용</source>
        <translation>Quote</translation>
    </message>
    <message>
        <source>발언 카드 1인</source>
        <translation>Speech card, 1 person</translation>
    </message>
    <message>
        <source>한 사람의 발언: 사진, 이름·직함, 발언, 맥락</source>
        <translation>One person&apos;s words: photo, name and title, the words, context</translation>
    </message>
    <message>
        <source>발언 카드 2인</source>
        <translation>Speech card, 2 people</translation>
    </message>
    <message>
        <source>두 사람의 발언을 지그재그로 (같은 크기·같은 색)</source>
        <translation>Two people&apos;s words in a zigzag, same size and colour</translation>
    </message>
    <message>
        <source>기사 인용</source>
        <translation>Article quote</translation>
    </message>
    <message>
        <source>매체·제목·기자와 발췌 원문, 형광과 뽑아낸 상자</source>
        <translation>Outlet, headline, reporter and the excerpt, with highlights and pull-out boxes</translation>
    </message>
    <message>
        <source>SNS 카드</source>
        <translation>Social post card</translation>
    </message>
    <message>
        <source>게시자와 글 (긴 글은 쪽으로)</source>
        <translation>The poster and the post, long posts in pages</translation>
    </message>
    <message>
        <source>SNS 태블릿</source>
        <translation>Social post on a tablet</translation>
    </message>
    <message>
        <source>태블릿 화면의 게시물과 뽑아낸 상자</source>
        <translation>The post on a tablet screen, with pull-out boxes</translation>
    </message>
    <message>
        <source>SNS 휴대폰</source>
        <translation>Social post on a phone</translation>
    </message>
    <message>
        <source>휴대폰 화면의 게시물과 뽑아낸 상자</source>
        <translation>The post on a phone screen, with pull-out boxes</translation>
    </message>
    <message>
        <source>기사 제목 카드</source>
        <translation>Headline card</translation>
    </message>
    <message>
        <source>언론사 이름과 큰 헤드라인 (운영자의 줄 그대로)</source>
        <translation>The outlet&apos;s name and a big headline, the operator&apos;s lines kept</translation>
    </message>
    <message>
        <source>인물 발언 (큰 사진)</source>
        <translation>Speech with a big photo</translation>
    </message>
    <message>
        <source>인물 목록의 사진을 크게, 그 옆에 발언</source>
        <translation>The person&apos;s photo from the people list, big, the words beside it</translation>
    </message>
    <message>
        <source>문서 발췌</source>
        <translation>Document excerpt</translation>
    </message>
    <message>
        <source>공문·판결문·보도자료 같은 문서 면과 형광 줄</source>
        <translation>A document page such as an official letter, ruling or press release, with highlighted lines</translation>
    </message>
    <message>
        <source>짧은 글 게시물</source>
        <translation>Short post</translation>
    </message>
    <message>
        <source>짧은 글 SNS 게시물: 계정, 글, 시각, 반응 수</source>
        <translation>A short social post: account, text, time, reaction counts</translation>
    </message>
    <message>
        <source>사진 게시물</source>
        <translation>Photo post</translation>
    </message>
    <message>
        <source>사진 중심 SNS 게시물: 사진, 좋아요, 설명 글</source>
        <translation>A photo-first social post: picture, likes, caption</translation>
    </message>
    <message>
        <source>영상 댓글</source>
        <translation>Video comments</translation>
    </message>
    <message>
        <source>영상 댓글 목록: 이름(가리기 가능), 시각, 댓글, 좋아요</source>
        <translation>A list of video comments: name, which can be hidden, time, comment, likes</translation>
    </message>
    <message>
        <source>메신저 대화</source>
        <translation>Messenger chat</translation>
    </message>
    <message>
        <source>두 사람의 메신저·문자 대화 말풍선</source>
        <translation>Chat or text-message bubbles between two people</translation>
    </message>
    <message>
        <source>숫자 강조</source>
        <translation>Big number</translation>
    </message>
    <message>
        <source>큰 숫자 하나나 둘과 단위·설명</source>
        <translation>One or two big numbers with unit and caption</translation>
    </message>
    <message>
        <source>비교 막대</source>
        <translation>Comparison bars</translation>
    </message>
    <message>
        <source>여론조사·비교 막대 2–5개, 조사 개요와 출처</source>
        <translation>2 to 5 poll or comparison bars, survey details and source</translation>
    </message>
    <message>
        <source>타임라인</source>
        <translation>Timeline</translation>
    </message>
    <message>
        <source>날짜가 있는 3–6단계 경과</source>
        <translation>3 to 6 dated steps of what happened</translation>
    </message>
    <message>
        <source>팩트체크</source>
        <translation>Fact check</translation>
    </message>
    <message>
        <source>주장과 판정 (사실 … 거짓), 근거 출처</source>
        <translation>A claim and its verdict, true to false, the evidence&apos;s source</translation>
    </message>
    <message>
        <source>A vs B 비교</source>
        <translation>A vs B</translation>
    </message>
    <message>
        <source>두 쪽의 이름·사진·요점을 나란히 (같은 크기·같은 색)</source>
        <translation>Two sides&apos; names, photos and points side by side, same size and colour</translation>
    </message>
    <message>
        <source>일정·공지</source>
        <translation>Schedule, notice</translation>
    </message>
    <message>
        <source>제목과 일시·장소 같은 항목, 아래 안내 줄</source>
        <translation>A title and items such as date and place, a note line below</translation>
    </message>
    <message>
        <source>발언</source>
        <translation>Speech</translation>
    </message>
    <message>
        <source>기사</source>
        <translation>Article</translation>
    </message>
    <message>
        <source>SNS·메신저</source>
        <translation>Social, messenger</translation>
    </message>
    <message>
        <source>데이터</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>기타</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>사실</source>
        <translation>True</translation>
    </message>
    <message>
        <source>대체로 사실</source>
        <translation>Mostly true</translation>
    </message>
    <message>
        <source>절반의 사실</source>
        <translation>Half true</translation>
    </message>
    <message>
        <source>대체로 거짓</source>
        <translation>Mostly false</translation>
    </message>
    <message>
        <source>거짓</source>
        <translation>False</translation>
    </message>
    <message>
        <source>판단 유보</source>
        <translation>Undecided</translation>
    </message>
    <message>
        <source>출처(매체·계정·발언 자리)가 없습니다. 송출 전에 채우세요.</source>
        <translation>There is no source (outlet, account or where it was said). Fill it in before air.</translation>
    </message>
    <message>
        <source>&quot;SNS 캡처&quot; 같은 이름 대신 계정의 정식 명칭을 쓰세요.</source>
        <translation>Use the account&apos;s proper name instead of a name such as &quot;SNS capture&quot;.</translation>
    </message>
    <message>
        <source>발언한 사람을 고르세요.</source>
        <translation>Choose who said it.</translation>
    </message>
    <message>
        <source>인용할 글이 비어 있습니다.</source>
        <translation>The text to quote is empty.</translation>
    </message>
    <message>
        <source>기사 제목이 비어 있습니다.</source>
        <translation>The article headline is empty.</translation>
    </message>
    <message>
        <source>헤드라인은 3줄까지입니다. 줄을 합치거나 줄이세요.</source>
        <translation>A headline has at most 3 lines. Join or shorten lines.</translation>
    </message>
    <message>
        <source>항목이 비어 있습니다. 내용 탭의 항목 표에 넣으세요.</source>
        <translation>There are no items. Add them in the item table on the Content tab.</translation>
    </message>
    <message>
        <source>막대 값이 숫자가 아닙니다 (예: 42.5).</source>
        <translation>A bar&apos;s value is not a number (e.g. 42.5).</translation>
    </message>
    <message>
        <source>이 모양이 보여 주는 것보다 항목이 많습니다. 넘는 항목은 나가지 않습니다.</source>
        <translation>There are more items than this shape shows. The extra items do not go on air.</translation>
    </message>
</context>
<context>
    <name>NewsSource</name>
    <message>
        <source>자료화면</source>
        <translation>File Footage</translation>
    </message>
    <message>
        <source>화면제공</source>
        <translation>Courtesy</translation>
    </message>
    <message>
        <source>출처</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>재연</source>
        <translation>Reenactment</translation>
    </message>
    <message>
        <source>연출</source>
        <translation>Staged</translation>
    </message>
    <message>
        <source>AI 생성</source>
        <translation>AI-Generated</translation>
    </message>
    <message>
        <source>CCTV</source>
        <translation>CCTV</translation>
    </message>
    <message>
        <source>시청자 제공</source>
        <translation>Viewer-Supplied</translation>
    </message>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
</context>
<context>
    <name>NewsTheme</name>
    <message>
        <source>네이비 클래식</source>
        <translation>Navy Classic</translation>
    </message>
    <message>
        <source>클린 화이트</source>
        <translation>Clean White</translation>
    </message>
    <message>
        <source>다크 브로드캐스트</source>
        <translation>Dark Broadcast</translation>
    </message>
</context>
<context>
    <name>NewsUi</name>
    <message>
        <source>입력 %1 &quot;%2&quot;: 출처가 없습니다 (입력 설정 &gt; 출처·가림)</source>
        <translation>Input %1 &quot;%2&quot;: no source (Input Settings &gt; Source and masking)</translation>
    </message>
</context>
<context>
    <name>OutputManager</name>
    <message>
        <source>녹화 2를 시작할 수 없습니다: %1</source>
        <translation>Cannot start recording 2: %1</translation>
    </message>
</context>
<context>
    <name>PowerPoint</name>
    <message>
        <source>%1을(를) 시작할 수 없습니다: %2</source>
        <translation>Cannot start %1: %2</translation>
    </message>
    <message>
        <source>파워포인트 파일이 없습니다: %1</source>
        <translation>The PowerPoint file is missing: %1</translation>
    </message>
    <message>
        <source>내보낸 슬라이드가 없습니다.</source>
        <translation>No slides were exported.</translation>
    </message>
    <message>
        <source>Keynote 파일에는 LibreOffice가 필요합니다. 슬라이드를 PNG로 내보낸 뒤 사진 입력을 쓰세요.</source>
        <translation>Keynote files need LibreOffice. Export the slides as PNG and use a photos input.</translation>
    </message>
    <message>
        <source>LibreOffice가 필요합니다. 슬라이드를 PNG로 내보낸 뒤 사진 입력을 쓰세요.</source>
        <translation>LibreOffice is needed. Export the slides as PNG and use a photos input.</translation>
    </message>
    <message>
        <source>%1이(가) 응답하지 않습니다 (시간 초과)</source>
        <translation>%1 does not answer (timed out)</translation>
    </message>
    <message>
        <source>%1이(가) 파일을 열거나 저장할 수 없습니다</source>
        <translation>%1 cannot open or save the file</translation>
    </message>
    <message>
        <source>알 수 없는 오류</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>%1에서 슬라이드를 내보내지 못했습니다: %2</source>
        <translation>The slides could not be exported from %1: %2</translation>
    </message>
</context>
<context>
    <name>ProcessLoopback</name>
    <message>
        <source>PulseAudio 서버에 연결할 수 없습니다 (%1)</source>
        <translation>Cannot connect to the PulseAudio server (%1)</translation>
    </message>
    <message>
        <source>PulseAudio 캡처용 출력(null sink)을 만들 수 없습니다 (%1)</source>
        <translation>Cannot create the PulseAudio capture output (null sink) (%1)</translation>
    </message>
    <message>
        <source>PulseAudio 루프백을 만들 수 없습니다 (%1)</source>
        <translation>Cannot create the PulseAudio loopback (%1)</translation>
    </message>
    <message>
        <source>PulseAudio 녹음 스트림을 시작할 수 없습니다 (%1)</source>
        <translation>Cannot start the PulseAudio recording stream (%1)</translation>
    </message>
    <message>
        <source>시스템·앱 오디오에는 PulseAudio 서버가 필요합니다</source>
        <translation>System and application audio need a PulseAudio server</translation>
    </message>
    <message>
        <source>알 수 없는 오디오 장치: %1</source>
        <translation>Unknown audio device: %1</translation>
    </message>
    <message>
        <source>응용 프로그램이 실행 중이 아닙니다: %1</source>
        <translation>The application is not running: %1</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>이 효과로 전환</source>
        <translation>Transitions with this effect</translation>
    </message>
    <message>
        <source>재설정</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>지금 연결되어 있지 않습니다</source>
        <translation>Not connected at the moment</translation>
    </message>
    <message>
        <source>MIDI 장치가 없습니다. 장치를 연결한 뒤 다시 여세요.</source>
        <translation>No MIDI devices. Connect a device and reopen this window.</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>미리보기</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>%1 입력</source>
        <translation>Input %1</translation>
    </message>
    <message>
        <source>새 소스 (입력 추가 값, 예: Video|C:\clip.mp4)</source>
        <translation>New source (AddInput value, e.g. Video|C:\clip.mp4)</translation>
    </message>
    <message>
        <source>이미지 (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp);;모든 파일 (*)</source>
        <translation>Images (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp);;All Files (*)</translation>
    </message>
    <message>
        <source>비디오·오디오 (*.mp4 *.mov *.mkv *.avi *.mxf *.wmv *.mpg *.ts *.mp3 *.wav *.m4a);;모든 파일 (*)</source>
        <translation>Video and Audio (*.mp4 *.mov *.mkv *.avi *.mxf *.wmv *.mpg *.ts *.mp3 *.wav *.m4a);;All Files (*)</translation>
    </message>
    <message>
        <source>소스 바꾸기</source>
        <translation>Change Source</translation>
    </message>
    <message>
        <source>F (빠르게, 1초)</source>
        <translation>F (Fast, 1 s)</translation>
    </message>
    <message>
        <source>M (보통, 2초)</source>
        <translation>M (Medium, 2 s)</translation>
    </message>
    <message>
        <source>S (느리게, 4초)</source>
        <translation>S (Slow, 4 s)</translation>
    </message>
    <message>
        <source>C (바로 바꾸기)</source>
        <translation>C (Instant)</translation>
    </message>
    <message>
        <source>카메라 %1 - %2</source>
        <translation>Camera %1 - %2</translation>
    </message>
    <message>
        <source>이동 속도</source>
        <translation>Move Speed</translation>
    </message>
    <message>
        <source>설정</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
    <message>
        <source>보이기</source>
        <translation>Visible</translation>
    </message>
    <message>
        <source>가우시안 블러</source>
        <translation>Gaussian blur</translation>
    </message>
    <message>
        <source>알파 마스크</source>
        <translation>Alpha mask</translation>
    </message>
    <message>
        <source>끌어서 다른 번호에 놓으면 레이어 순서가 바뀝니다</source>
        <translation>Drag onto another number to change the layer order</translation>
    </message>
    <message>
        <source>숫자: ↑ 보내기 / ↓ 받기, kb/s (M = Mb/s, G = Gb/s)</source>
        <translation>Figures: ↑ sent / ↓ received, kb/s (M = Mb/s, G = Gb/s)</translation>
    </message>
    <message>
        <source>클릭: 네트워크 상태 창 (연결별 그래프·지연)</source>
        <translation>Click: network status window (graphs and latency per connection)</translation>
    </message>
    <message>
        <source>가상</source>
        <translation>Virtual</translation>
    </message>
    <message>
        <source>주소 없음</source>
        <translation>No address</translation>
    </message>
    <message>
        <source>이름 숨김</source>
        <translation>Name hidden</translation>
    </message>
    <message>
        <source>신호 %1 % (%2 dBm)</source>
        <translation>Signal %1 % (%2 dBm)</translation>
    </message>
    <message>
        <source>신호 %1 %</source>
        <translation>Signal %1 %</translation>
    </message>
    <message>
        <source>채널 %1</source>
        <translation>Channel %1</translation>
    </message>
    <message>
        <source>기본 경로</source>
        <translation>Default Route</translation>
    </message>
    <message>
        <source>송출과 화상 통화가 쓰는 연결</source>
        <translation>The connection streaming and video calls use</translation>
    </message>
    <message>
        <source>링크 %1</source>
        <translation>Link %1</translation>
    </message>
    <message>
        <source>보내기 %1 · 받기 %2</source>
        <translation>Sent %1 · received %2</translation>
    </message>
    <message>
        <source>오류 수가 늘고 있음 (최근 5초, 받기 %1 · 보내기 %2개 누적)</source>
        <translation>Errors are rising (last 5 s; %1 received · %2 sent in total)</translation>
    </message>
    <message>
        <source>가상 어댑터</source>
        <translation>Virtual adapter</translation>
    </message>
    <message>
        <source>Wi-Fi — 무선 어댑터 없음</source>
        <translation>Wi-Fi — no wireless adapter</translation>
    </message>
    <message>
        <source>%1 — 비어 있음 (유선 연결을 꽂으면 빈 LAN 칸을 차례로 받고, 그 번호를 기억합니다)</source>
        <translation>%1 — empty (a wired connection plugged in takes the free LAN slots in turn and keeps its number)</translation>
    </message>
    <message>
        <source>%1 B</source>
        <translation>%1 B</translation>
    </message>
    <message>
        <source>%1 kB</source>
        <translation>%1 kB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>%1 TB</source>
        <translation>%1 TB</translation>
    </message>
    <message>
        <source>지연: -</source>
        <translation>Latency: -</translation>
    </message>
    <message>
        <source>지연: - (연결 안 됨)</source>
        <translation>Latency: - (not connected)</translation>
    </message>
    <message>
        <source>지연: 측정 중…</source>
        <translation>Latency: measuring…</translation>
    </message>
    <message>
        <source>인터넷 안 됨 (%1)</source>
        <translation>No internet (%1)</translation>
    </message>
    <message>
        <source>지연 %1 ms</source>
        <translation>Latency %1 ms</translation>
    </message>
    <message>
        <source>Wi-Fi 꺼짐</source>
        <translation>Wi-Fi off</translation>
    </message>
    <message>
        <source>총 받기 %1 · 총 보내기 %2</source>
        <translation>Total received %1 · total sent %2</translation>
    </message>
    <message>
        <source>합계</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>레거시</source>
        <translation>Legacy</translation>
    </message>
    <message>
        <source>새 프리셋</source>
        <translation>New Preset</translation>
    </message>
    <message>
        <source>프리셋</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>%1의 변경 내용을 저장할까요?</source>
        <translation>Save changes to %1?</translation>
    </message>
    <message>
        <source>저장</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>저장 안 함</source>
        <translation>Don&apos;t Save</translation>
    </message>
    <message>
        <source>%1 — %2x%3</source>
        <translation>%1 — %2x%3</translation>
    </message>
    <message>
        <source> (주 모니터)</source>
        <translation> (Primary Monitor)</translation>
    </message>
    <message>
        <source>녹화</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>멀티코더</source>
        <translation>RazuzOvurov</translation>
    </message>
    <message>
        <source>외부 출력</source>
        <translation>External Output</translation>
    </message>
    <message>
        <source>SRT 출력</source>
        <translation>SRT Output</translation>
    </message>
    <message>
        <source>리플레이 녹화</source>
        <translation>Replay Recording</translation>
    </message>
    <message>
        <source>전체 화면 출력</source>
        <translation>Fullscreen Output</translation>
    </message>
    <message>
        <source>이 페이지는 아직 준비 중입니다. 이 페이지의 설정은 저장된 값 그대로 유지됩니다.</source>
        <translation>This page is not ready yet. Its settings keep their stored values.</translation>
    </message>
    <message>
        <source>주소를 쓸 수 없음</source>
        <translation>Address unusable</translation>
    </message>
    <message>
        <source>경로 없음</source>
        <translation>No route</translation>
    </message>
    <message>
        <source>응답 없음</source>
        <translation>No response</translation>
    </message>
    <message>
        <source>연결 거부</source>
        <translation>Connection refused</translation>
    </message>
    <message>
        <source>오류 %1</source>
        <translation>Error %1</translation>
    </message>
    <message>
        <source>이름 확인 실패</source>
        <translation>Name lookup failed</translation>
    </message>
    <message>
        <source>중단</source>
        <translation>Aborted</translation>
    </message>
    <message>
        <source>장치 분리됨</source>
        <translation>Device removed</translation>
    </message>
    <message>
        <source>케이블 빠짐</source>
        <translation>Cable unplugged</translation>
    </message>
    <message>
        <source>연결 안 됨</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>사용 안 함</source>
        <translation>Disabled</translation>
    </message>
    <message>
        <source>연결됨</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>오류</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>유선 LAN</source>
        <translation>Wired LAN</translation>
    </message>
    <message>
        <source>모바일 (셀룰러·USB 테더링)</source>
        <translation>Mobile (cellular, USB tethering)</translation>
    </message>
    <message>
        <source>기타</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>타이틀 목록</source>
        <translation>Title List</translation>
    </message>
    <message>
        <source>라이브</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>보내기</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>프리셋 추가</source>
        <translation>Add Preset</translation>
    </message>
    <message>
        <source>되돌리기</source>
        <translation>Revert</translation>
    </message>
    <message>
        <source>적용</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>타이틀</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>입력이 닫혔습니다.</source>
        <translation>The input has been closed.</translation>
    </message>
    <message>
        <source>녹화 파일 마무리</source>
        <translation>Recording file being finished</translation>
    </message>
    <message>
        <source>송출 %1</source>
        <translation>Stream %1</translation>
    </message>
    <message>
        <source>%1 및 %2</source>
        <translation>%1 and %2</translation>
    </message>
    <message numerus="yes">
        <source>연결 %n개 중 %2개 사용 중 · %3</source>
        <translation>
            <numerusform>%2 of %n connection in use · %3</numerusform>
            <numerusform>%2 of %n connections in use · %3</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RemoteSource</name>
    <message>
        <source>휴대폰 화면</source>
        <translation>Phone Screen</translation>
    </message>
    <message>
        <source>PC 화면</source>
        <translation>PC Screen</translation>
    </message>
</context>
<context>
    <name>RemoteUi</name>
    <message>
        <source>링크가 준비되면 QR 코드가 나옵니다</source>
        <translation>The QR code appears when the link is ready</translation>
    </message>
    <message>
        <source>복사했습니다</source>
        <translation>Copied</translation>
    </message>
    <message>
        <source>새로 만들었습니다</source>
        <translation>New one made</translation>
    </message>
    <message>
        <source>휴대폰 마이크 소리 받기</source>
        <translation>Receive the phone&apos;s microphone</translation>
    </message>
    <message>
        <source>소리도 받기 (브라우저가 줄 때)</source>
        <translation>Also receive sound (when the browser provides it)</translation>
    </message>
    <message>
        <source>PGM (방송 화면)</source>
        <translation>PGM (on air)</translation>
    </message>
    <message>
        <source>PVW (프리뷰)</source>
        <translation>PVW (Preview)</translation>
    </message>
    <message>
        <source>처음 한 번은 휴대폰 브라우저가 &quot;연결이 비공개로 설정되어 있지 않습니다&quot; 같은 경고를 보입니다. 이 컴퓨터가 직접 만든 인증서라서 그렇고, 같은 네트워크 안에서만 쓰입니다. Chrome은 [고급] → [계속 진행], Safari는 [세부사항 보기] → [이 웹 사이트 방문]을 누르세요.</source>
        <translation>The first time, the phone&apos;s browser shows a warning such as &quot;Your connection is not private&quot;. That is because this computer made the certificate itself; it is used only within the same network. In Chrome press [Advanced] → [Proceed], in Safari [Show Details] → [visit this website].</translation>
    </message>
    <message>
        <source>링크 복사</source>
        <translation>Copy Link</translation>
    </message>
    <message>
        <source>링크 새로 만들기</source>
        <translation>New link</translation>
    </message>
    <message>
        <source>(링크 없음)</source>
        <translation>(no link)</translation>
    </message>
    <message>
        <source>외부 네트워크</source>
        <translation>External network</translation>
    </message>
    <message>
        <source>같은 네트워크만 (인터넷 없이)</source>
        <translation>Same network only (no internet)</translation>
    </message>
    <message>
        <source>자동 (권장)</source>
        <translation>Automatic (recommended)</translation>
    </message>
    <message>
        <source>720p · 30fps</source>
        <translation>720p · 30fps</translation>
    </message>
    <message>
        <source>1080p · 30fps</source>
        <translation>1080p · 30fps</translation>
    </message>
    <message>
        <source>1080p · 60fps (움직임이 많을 때)</source>
        <translation>1080p · 60fps (for lots of motion)</translation>
    </message>
    <message>
        <source>1080p · 30fps (글자·화면에 좋음)</source>
        <translation>1080p · 30fps (best for text and screens)</translation>
    </message>
    <message>
        <source>닫기</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>QR 크게 보기 - %1</source>
        <translation>Large QR code - %1</translation>
    </message>
    <message>
        <source>연결하는 중 · %1</source>
        <translation>Connecting · %1</translation>
    </message>
    <message>
        <source>연결됨 · %1</source>
        <translation>Connected · %1</translation>
    </message>
    <message>
        <source>경로: 중계(TURN)</source>
        <translation>Path: relay (TURN)</translation>
    </message>
    <message>
        <source>경로: 직접</source>
        <translation>Path: direct</translation>
    </message>
    <message>
        <source>오류: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>기다리는 중: 휴대폰(또는 PC)으로 QR 코드를 찍거나 링크를 여세요.</source>
        <translation>Waiting: scan the QR code with a phone (or open the link on a PC).</translation>
    </message>
    <message>
        <source>기다리는 중: 게스트가 QR 코드를 찍거나 링크를 열고 비밀번호 %1로 참가합니다.</source>
        <translation>Waiting: the guest scans the QR code or opens the link and joins with password %1.</translation>
    </message>
    <message>
        <source>연결 방식: %1 · 화질: %2</source>
        <translation>Connection: %1 · Quality: %2</translation>
    </message>
    <message>
        <source>QR 크게 보기</source>
        <translation>Large QR code</translation>
    </message>
    <message>
        <source>새 링크를 만들까요? 지금 연결된 기기는 끊기고, 예전 링크와 QR 코드는 더 이상 쓰이지 않습니다.</source>
        <translation>Make a new link? The connected device is disconnected, and the old link and QR code stop working.</translation>
    </message>
    <message>
        <source>연결 방식</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>화질</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>카메라맨에게 보여 주기</source>
        <translation>Show to the Camera Operator</translation>
    </message>
    <message>
        <source>보내는 쪽에 보여 주기</source>
        <translation>Show on the Sending Page</translation>
    </message>
    <message>
        <source>입력</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>끔</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>연결 끊기</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>다시 연결</source>
        <translation>Reconnect</translation>
    </message>
    <message>
        <source>식별 코드 복사 (%1)</source>
        <translation>Copy Connection Code (%1)</translation>
    </message>
    <message>
        <source>새 식별 코드</source>
        <translation>New Connection Code</translation>
    </message>
    <message>
        <source>QR 크게 보기: 게스트 링크 (복사할 수 있습니다)</source>
        <translation>Large QR code: the guest link (can be copied)</translation>
    </message>
    <message>
        <source>QR 크게 보기: 휴대폰(또는 PC)으로 찍으면 이 입력이 됩니다</source>
        <translation>Large QR code: scan it with a phone (or open the link on a PC) to become this input</translation>
    </message>
</context>
<context>
    <name>Replay</name>
    <message>
        <source>AVI (모션 JPEG, 재압축 없음)</source>
        <translation>AVI (Motion JPEG, no recompression)</translation>
    </message>
    <message>
        <source>MP4 고화질</source>
        <translation>MP4 High Quality</translation>
    </message>
    <message>
        <source>MP4 중간 화질</source>
        <translation>MP4 Medium Quality</translation>
    </message>
    <message>
        <source>MP4 저화질</source>
        <translation>MP4 Low Quality</translation>
    </message>
    <message>
        <source>카메라 %1</source>
        <translation>Camera %1</translation>
    </message>
    <message>
        <source>마스터</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>앵글 따라가기</source>
        <translation>Follow Angle</translation>
    </message>
    <message>
        <source>마스터 + 버스 A</source>
        <translation>Master + Bus A</translation>
    </message>
    <message>
        <source>버스 %1</source>
        <translation>Bus %1</translation>
    </message>
    <message>
        <source>버스 %1 + %2</source>
        <translation>Bus %1 + %2</translation>
    </message>
</context>
<context>
    <name>SettingsPorts</name>
    <message>
        <source>이번 실행은 포트 %1을(를) 씁니다</source>
        <translation>This run uses port %1</translation>
    </message>
</context>
<context>
    <name>SharedBlock</name>
    <message>
        <source>공유 메모리 %1이(가) 이미 있고 더 작습니다 (다른 실행 중인 인스턴스?)</source>
        <translation>Shared memory %1 already exists and is smaller (another running instance?)</translation>
    </message>
</context>
<context>
    <name>Theme</name>
    <message>
        <source>기본 (진회색)</source>
        <translation>Default (Dark Grey)</translation>
    </message>
    <message>
        <source>밝은 회색</source>
        <translation>Light Grey</translation>
    </message>
    <message>
        <source>남색</source>
        <translation>Navy</translation>
    </message>
    <message>
        <source>적갈색</source>
        <translation>Mahogany</translation>
    </message>
    <message>
        <source>검정</source>
        <translation>Black</translation>
    </message>
</context>
<context>
    <name>TitleFamilies</name>
    <message>
        <source>뉴스</source>
        <translation>News</translation>
    </message>
    <message>
        <source>토크·예능</source>
        <translation>Talk &amp; Variety</translation>
    </message>
    <message>
        <source>행사</source>
        <translation>Events</translation>
    </message>
    <message>
        <source>예배</source>
        <translation>Worship</translation>
    </message>
    <message>
        <source>스포츠</source>
        <translation>Sports</translation>
    </message>
    <message>
        <source>라이브·커머스</source>
        <translation>Live &amp; Shopping</translation>
    </message>
    <message>
        <source>음악</source>
        <translation>Music</translation>
    </message>
    <message>
        <source>기본</source>
        <translation>Basics</translation>
    </message>
</context>
<context>
    <name>TitlePresets</name>
    <message>
        <source>이 타이틀에는 프리셋이 없습니다.</source>
        <translation>This title has no presets.</translation>
    </message>
</context>
<context>
    <name>TitleUi</name>
    <message>
        <source>기본</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>낮음</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>보통</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>높음</source>
        <translation>High</translation>
    </message>
    <message>
        <source>트리거 관리자</source>
        <translation>Trigger Manager</translation>
    </message>
    <message>
        <source>오디오 버스 관리자</source>
        <translation>Audio Bus Manager</translation>
    </message>
    <message>
        <source>소셜</source>
        <translation>Social</translation>
    </message>
    <message>
        <source>타이틀 디자이너</source>
        <translation>Title Designer</translation>
    </message>
    <message>
        <source>비디오 도구</source>
        <translation>Video Tools</translation>
    </message>
    <message>
        <source>미디어 변환기</source>
        <translation>Media Converter</translation>
    </message>
    <message>
        <source>진단</source>
        <translation>Diagnostics</translation>
    </message>
    <message>
        <source>브라우저에서 웹 컨트롤러 열기</source>
        <translation>Open Web Controller in Browser</translation>
    </message>
    <message>
        <source>타이틀 편집기</source>
        <translation>Title Editor</translation>
    </message>
    <message>
        <source>다시 읽기</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>새로 고침</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>뒤로</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>앞으로</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>주소 바꾸기...</source>
        <translation>Change Address...</translation>
    </message>
    <message>
        <source>웹 브라우저</source>
        <translation>Web Browser</translation>
    </message>
    <message>
        <source>조작 창...</source>
        <translation>Control Window...</translation>
    </message>
    <message>
        <source>키보드 사용</source>
        <translation>Keyboard Enabled</translation>
    </message>
    <message>
        <source>마우스 사용</source>
        <translation>Mouse Enabled</translation>
    </message>
    <message>
        <source>소리를 프로세스 루프백으로 잡기 (기본 재생 장치에도 나감)</source>
        <translation>Capture Audio via Process Loopback (Also Plays on Default Playback Device)</translation>
    </message>
    <message>
        <source>페이지 안에서 잡을 수 없는 소리(CORS 없는 다른 출처의 미디어, 음성 합성, 플러그인)가 있을 때만 켜세요.</source>
        <translation>Turn this on only when the page has sound that cannot be captured inside it (cross-origin media without CORS, speech synthesis, plug-ins).</translation>
    </message>
    <message>
        <source>미리보기 모드 (낮은 대역폭)</source>
        <translation>Preview Mode (Low Bandwidth)</translation>
    </message>
    <message>
        <source>오디오만</source>
        <translation>Audio Only</translation>
    </message>
    <message>
        <source>제안 화질 (OMT)</source>
        <translation>Suggested Quality (OMT)</translation>
    </message>
    <message>
        <source>보내는 쪽 화질이 &apos;기본&apos;일 때만 반영됩니다 (받는 쪽 제안 중 가장 높은 값).</source>
        <translation>Applies only when the sender&apos;s quality is &apos;Default&apos; (the highest suggestion of the receivers is used).</translation>
    </message>
    <message>
        <source>PC 다시 부르기 (내 기기)</source>
        <translation>Call the PC Again (My devices)</translation>
    </message>
    <message>
        <source>항목 편집...</source>
        <translation>Edit Items...</translation>
    </message>
    <message>
        <source>슬라이드쇼 설정...</source>
        <translation>Slideshow Settings...</translation>
    </message>
    <message>
        <source>스트림 설정...</source>
        <translation>Stream Settings...</translation>
    </message>
    <message>
        <source>버퍼 기록 (REC)</source>
        <translation>Buffer Recording (REC)</translation>
    </message>
    <message>
        <source>타이틀</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>더 보기...</source>
        <translation>More...</translation>
    </message>
    <message>
        <source>데이터 소스 관리자</source>
        <translation>Data Sources Manager</translation>
    </message>
</context>
<context>
    <name>ToolsMenu</name>
    <message>
        <source>뉴스 그래픽...</source>
        <translation>News Graphics...</translation>
    </message>
    <message>
        <source>인물 목록...</source>
        <translation>People...</translation>
    </message>
    <message>
        <source>트리거 관리자</source>
        <translation>Trigger Manager</translation>
    </message>
    <message>
        <source>오디오 버스 관리자</source>
        <translation>Audio Bus Manager</translation>
    </message>
    <message>
        <source>브라우저에서 웹 컨트롤러 열기</source>
        <translation>Open Web Controller in Browser</translation>
    </message>
    <message>
        <source>데이터 소스 관리자</source>
        <translation>Data Sources Manager</translation>
    </message>
    <message>
        <source>진단</source>
        <translation>Diagnostics</translation>
    </message>
    <message>
        <source>소셜</source>
        <translation>Social</translation>
    </message>
    <message>
        <source>타이틀 디자이너</source>
        <translation>Title Designer</translation>
    </message>
    <message>
        <source>비디오 도구</source>
        <translation>Video Tools</translation>
    </message>
    <message>
        <source>미디어 변환기</source>
        <translation>Media Converter</translation>
    </message>
</context>
<context>
    <name>UvcPtz</name>
    <message>
        <source>UVC 카메라를 찾을 수 없습니다 (USB 카메라가 아니거나 연결되어 있지 않음)</source>
        <translation>No UVC camera found (not a USB camera, or not connected)</translation>
    </message>
    <message>
        <source>UVC 카메라의 USB 장치를 열 수 없습니다</source>
        <translation>Cannot open the UVC camera&apos;s USB device</translation>
    </message>
    <message>
        <source>이 카메라에는 UVC 카메라 제어(팬·틸트·줌)가 없습니다</source>
        <translation>This camera has no UVC camera controls (pan, tilt, zoom)</translation>
    </message>
    <message>
        <source>이 카메라는 팬·틸트·줌을 지원하지 않습니다</source>
        <translation>This camera supports no pan, tilt or zoom</translation>
    </message>
    <message>
        <source>The camera did not accept the move.</source>
        <translation>The camera did not accept the move.</translation>
    </message>
</context>
<context>
    <name>VirtualSets</name>
    <message>
        <source>스튜디오</source>
        <translation>Studio</translation>
    </message>
    <message>
        <source>뉴스 데스크</source>
        <translation>News Desk</translation>
    </message>
    <message>
        <source>원형 무대</source>
        <translation>Round Stage</translation>
    </message>
    <message>
        <source>진행자</source>
        <translation>Presenter</translation>
    </message>
    <message>
        <source>화면</source>
        <translation>Screen</translation>
    </message>
    <message>
        <source>두 사람</source>
        <translation>Two-Shot</translation>
    </message>
    <message>
        <source>앵커</source>
        <translation>Anchor</translation>
    </message>
    <message>
        <source>데스크</source>
        <translation>Desk</translation>
    </message>
    <message>
        <source>가운데</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>왼쪽 화면</source>
        <translation>Left Screen</translation>
    </message>
    <message>
        <source>오른쪽 화면</source>
        <translation>Right Screen</translation>
    </message>
    <message>
        <source>가상 세트를 찾을 수 없습니다: %1</source>
        <translation>Virtual set not found: %1</translation>
    </message>
    <message>
        <source>전체</source>
        <translation>Wide</translation>
    </message>
</context>
<context>
    <name>WebController</name>
    <message>
        <source>단축키</source>
        <translation>Shortcuts</translation>
    </message>
    <message>
        <source>스위처</source>
        <translation>Switcher</translation>
    </message>
    <message>
        <source>탈리 조명</source>
        <translation>Tally Lights</translation>
    </message>
    <message>
        <source>탈리</source>
        <translation>Tally</translation>
    </message>
    <message>
        <source>타이틀 편집</source>
        <translation>Edit Titles</translation>
    </message>
    <message>
        <source>입력을 고르세요</source>
        <translation>Choose an input</translation>
    </message>
    <message>
        <source>등록된 단축키가 없습니다.</source>
        <translation>No shortcuts have been set up.</translation>
    </message>
    <message>
        <source>출력 (Output)</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>미리보기 (Preview)</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>전환</source>
        <translation>Transition</translation>
    </message>
    <message>
        <source>오버레이</source>
        <translation>Overlay</translation>
    </message>
    <message>
        <source>오버레이 %1</source>
        <translation>Overlay %1</translation>
    </message>
    <message>
        <source>오디오</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>마스터</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>빠른 재생</source>
        <translation>RovodAvur</translation>
    </message>
    <message>
        <source>컷</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>DuziVID(출력 영상 보기)은 아직 제공되지 않습니다.</source>
        <translation>DuziVID (viewing the output video) is not available yet.</translation>
    </message>
    <message>
        <source>연결 상태</source>
        <translation>Connection status</translation>
    </message>
    <message>
        <source>펜</source>
        <translation>Pen</translation>
    </message>
    <message>
        <source>형광펜</source>
        <translation>Highlighter</translation>
    </message>
    <message>
        <source>화살표</source>
        <translation>Arrow</translation>
    </message>
    <message>
        <source>직선</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>타원</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>사각형</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>지우개 (획 단위)</source>
        <translation>Eraser (Whole Strokes)</translation>
    </message>
    <message>
        <source>레이저 포인터</source>
        <translation>Laser Pointer</translation>
    </message>
    <message>
        <source>색</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>굵기</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>실행 취소</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>다시 실행</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>모두 지우기</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>정지 화면: 지금 그림을 멈추고 그 위에 그리기</source>
        <translation>Freeze frame: hold the current picture and draw on it</translation>
    </message>
    <message>
        <source>라이브</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>정지 화면</source>
        <translation>Freeze Frame</translation>
    </message>
    <message>
        <source>자동 지움: 그린 뒤 몇 초가 지나면 사라짐</source>
        <translation>Auto-fade: strokes disappear a few seconds after they are drawn</translation>
    </message>
    <message>
        <source>끔</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>%1초</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>자동 지움 끔</source>
        <translation>Auto-Fade Off</translation>
    </message>
    <message>
        <source>%1초 뒤 지움</source>
        <translation>Fade After %1 s</translation>
    </message>
    <message>
        <source>손가락으로 그릴지, 화면을 옮기고 확대할지 (펜은 늘 그립니다)</source>
        <translation>Whether fingers draw or move and zoom the picture (the pen always draws)</translation>
    </message>
    <message>
        <source>손가락: 그리기</source>
        <translation>Fingers: Draw</translation>
    </message>
    <message>
        <source>손가락: 이동·확대</source>
        <translation>Fingers: Move &amp; Zoom</translation>
    </message>
    <message>
        <source>화면 맞춤</source>
        <translation>Fit to Screen</translation>
    </message>
    <message>
        <source>ZEVO에 연결하는 중…</source>
        <translation>Connecting to ZEVO…</translation>
    </message>
    <message>
        <source>연결됨</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>연결이 끊겼습니다. 다시 연결하는 중…</source>
        <translation>The connection was lost. Reconnecting…</translation>
    </message>
    <message>
        <source>이 입력이 ZEVO에서 닫혔습니다.</source>
        <translation>This input was closed in ZEVO.</translation>
    </message>
    <message>
        <source>펜을 찾았습니다: 이제 손가락은 화면을 옮기고 확대합니다.</source>
        <translation>Pen found: fingers now move and zoom the picture.</translation>
    </message>
    <message>
        <source>빨강</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>주황</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>노랑</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>초록</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>하늘색</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>파랑</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>분홍</source>
        <translation>Pink</translation>
    </message>
    <message>
        <source>흰색</source>
        <translation>White</translation>
    </message>
    <message>
        <source>검정</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>%1 입력이 없습니다. ZEVO에서 입력 추가 &gt; %1을(를) 먼저 추가하세요.</source>
        <translation>There is no %1 input. In ZEVO, add one first: Add Input &gt; %1.</translation>
    </message>
    <message>
        <source>그릴 입력을 고르세요</source>
        <translation>Choose the input to draw on</translation>
    </message>
    <message>
        <source>&quot;;
        out += link.text;
        out += &quot;</source>
        <translation>&quot;;
        out += link.text;
        out += &quot;</translation>
    </message>
</context>
<context>
    <name>WebHost</name>
    <message>
        <source>GUI 없음</source>
        <translation>No GUI</translation>
    </message>
    <message>
        <source>웹 페이지는 창 응용 프로그램에서만 열 수 있습니다 (지금: %1)</source>
        <translation>Web pages open only in a windowed application (now: %1)</translation>
    </message>
</context>
<context>
    <name>YouTubeInput</name>
    <message>
        <source>%1 · 그래픽과 함께</source>
        <translation>%1 · with graphics</translation>
    </message>
    <message>
        <source>YouTube 약관 동의가 필요합니다 (입력 추가 &gt; YouTube)</source>
        <translation>The YouTube terms must be accepted (Add Input &gt; YouTube)</translation>
    </message>
</context>
<context>
    <name>YouTubeTerms</name>
    <message>
        <source>YouTube 약관 동의</source>
        <translation>Agree to YouTube Terms</translation>
    </message>
    <message>
        <source>YouTube 기능(YouTube 입력, 댓글)을 처음 쓰기 전에 동의가 필요합니다.</source>
        <translation>You need to agree before using the YouTube features (YouTube input, Comments) for the first time.</translation>
    </message>
</context>
<context>
    <name>YouTubeUi</name>
    <message>
        <source>오버레이 차단</source>
        <translation>Overlay held</translation>
    </message>
    <message>
        <source>연결 안 됨</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>오류 %1</source>
        <translation>Error %1</translation>
    </message>
    <message>
        <source>버퍼링</source>
        <translation>Buffering</translation>
    </message>
    <message>
        <source>불러오는 중</source>
        <translation>Loading</translation>
    </message>
    <message>
        <source>채널: %1</source>
        <translation>Channel: %1</translation>
    </message>
    <message>
        <source>YouTube 목록: %1개 중 %2번째 영상</source>
        <translation>YouTube list: video %2 of %1</translation>
    </message>
    <message>
        <source>직접 조작 중: 플레이어의 조작부가 보입니다. 창을 닫으면 보통 모드로 돌아갑니다.</source>
        <translation>Direct control: the player shows its controls. Closing the window returns to normal mode.</translation>
    </message>
    <message>
        <source>YouTube 플레이어 직접 조작 - %1</source>
        <translation>Control the YouTube player directly - %1</translation>
    </message>
    <message>
        <source>그림 안의 YouTube 플레이어 단추를 직접 누르세요: 자막(CC) 켬/끔, 설정(톱니바퀴)의 자막 언어·화질. YouTube가 이 입력의 플레이어 저장소에 그 선택을 기억해 다음 영상도 따릅니다.</source>
        <translation>Click the YouTube player&apos;s own buttons in the picture: captions (CC) on / off, the caption language and quality under Settings (the gear). YouTube remembers the choice in this input&apos;s player storage, and later videos follow it.</translation>
    </message>
    <message>
        <source>송출 중이 아닐 때만 열 수 있습니다. 이 창이 열린 동안에는 이 입력을 송출할 수 없고, 닫으면 플레이어가 조작부 없는 보통 모드로 다시 열립니다(재생 자리는 그대로).</source>
        <translation>Opens only while the input is off air. While it is open, the input cannot go on air; closing it opens the player again in normal mode without its controls (at the same place).</translation>
    </message>
    <message>
        <source>닫기 (보통 모드로)</source>
        <translation>Close (back to normal mode)</translation>
    </message>
    <message>
        <source>YouTube 입력이 송출되어 직접 조작 창을 닫았습니다. 플레이어는 조작부 없는 보통 모드로 다시 열렸습니다.</source>
        <translation>The YouTube input went on air, so the direct-control window was closed. The player opened again in normal mode, without its controls.</translation>
    </message>
    <message>
        <source>이 창이 열려 있는 동안에는 이 입력을 송출(PGM·오버레이)할 수 없습니다. 닫은 뒤 송출하세요.</source>
        <translation>While this window is open, this input cannot go on air (PGM or an overlay). Close it first.</translation>
    </message>
    <message>
        <source>YouTube 플레이어 직접 조작 창이 열려 있어 송출하지 않았습니다. 창을 닫은 뒤 다시 하세요.</source>
        <translation>Not put on air: the YouTube direct-control window is open. Close it and try again.</translation>
    </message>
    <message>
        <source>송출 중인 YouTube 입력은 직접 조작할 수 없습니다: 플레이어의 조작부가 방송 화면에 보이게 됩니다. 송출에서 뺀 뒤(미리보기나 대기 상태에서) 여세요.</source>
        <translation>A YouTube input on air cannot be controlled directly: the player&apos;s controls would show in the broadcast picture. Take it off air first (on Preview or standing by), then open it.</translation>
    </message>
    <message>
        <source>YouTube 플레이어 직접 조작</source>
        <translation>Control the YouTube player directly</translation>
    </message>
    <message>
        <source>YouTube 설정 - %1</source>
        <translation>YouTube Settings - %1</translation>
    </message>
    <message>
        <source>그래픽과 함께 쓰기...</source>
        <translation>Use with graphics...</translation>
    </message>
    <message>
        <source>플레이어 직접 조작...</source>
        <translation>Control the player directly...</translation>
    </message>
    <message>
        <source>YouTube 플레이어의 자막(CC)·설정 단추를 직접 누르는 창 (송출 중이 아닐 때)</source>
        <translation>A window to click the YouTube player&apos;s own captions (CC) and settings buttons (while off air)</translation>
    </message>
    <message>
        <source>YouTube 설정</source>
        <translation>YouTube Settings</translation>
    </message>
    <message>
        <source>일시정지</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>재생</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>정지</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>처음부터</source>
        <translation>From the start</translation>
    </message>
    <message>
        <source>목록 반복</source>
        <translation>Loop the List</translation>
    </message>
    <message>
        <source>반복 재생</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>다음 영상</source>
        <translation>Next video</translation>
    </message>
    <message>
        <source>이전 영상</source>
        <translation>Previous video</translation>
    </message>
    <message>
        <source>목록 (%1개)</source>
        <translation>List (%1)</translation>
    </message>
    <message>
        <source>영상이 끝나면 다음 영상</source>
        <translation>Next video when one ends</translation>
    </message>
    <message>
        <source>플레이어 음소거</source>
        <translation>Mute the player</translation>
    </message>
    <message>
        <source>자막 보이기 (YouTube)</source>
        <translation>Show captions (YouTube)</translation>
    </message>
    <message>
        <source>미리보기(PVW)에 올리면 재생</source>
        <translation>Play when it goes to Preview (PVW)</translation>
    </message>
    <message>
        <source>렌더 크기</source>
        <translation>Render size</translation>
    </message>
    <message>
        <source>조작 창... (광고 건너뛰기 등 플레이어 클릭)</source>
        <translation>Control Window... (click the player: skip an ad, etc.)</translation>
    </message>
    <message>
        <source>YouTube 플레이어 직접 조작... (자막·설정 단추, 송출 중이 아닐 때)</source>
        <translation>Control the YouTube player directly... (captions, settings; off air)</translation>
    </message>
    <message>
        <source>그래픽과 함께 쓰기... (뉴스 바·자막 옆에 플레이어)</source>
        <translation>Use with graphics... (the player beside news bars and titles)</translation>
    </message>
    <message>
        <source>YouTube 설정...</source>
        <translation>YouTube Settings...</translation>
    </message>
    <message>
        <source>링크 복사</source>
        <translation>Copy Link</translation>
    </message>
    <message>
        <source>뉴스 바 A 줄 위</source>
        <translation>Above news bar row A</translation>
    </message>
    <message>
        <source>뉴스 바 B 줄 위</source>
        <translation>Above news bar row B</translation>
    </message>
    <message>
        <source>위아래 여백 · 표준</source>
        <translation>Top &amp; bottom margins · Standard</translation>
    </message>
    <message>
        <source>위아래 여백 · 높은형</source>
        <translation>Top &amp; bottom margins · Tall</translation>
    </message>
    <message>
        <source>가운데 작게 (아래 자막 자리)</source>
        <translation>Smaller, centred (room for a lower third)</translation>
    </message>
    <message>
        <source>%1. 헤드라인이 y 829부터인 A 줄 뉴스 바와 함께.</source>
        <translation>%1. With a row A news bar (headline from y 829).</translation>
    </message>
    <message>
        <source>%1. 헤드라인이 y 868부터인 B 줄(맨 아래에 붙은) 뉴스 바와 함께.</source>
        <translation>%1. With a row B news bar (on the bottom edge, headline from y 868).</translation>
    </message>
    <message>
        <source>%1. 위쪽 띠(프로그램 로고·주제 태그)와 A 줄 뉴스 바를 함께 쓸 때.</source>
        <translation>%1. For the top band (programme bug, topic tag) together with a row A news bar.</translation>
    </message>
    <message>
        <source>%1. 위쪽 띠와 높은형 헤드라인(y 908부터)을 함께 쓸 때.</source>
        <translation>%1. For the top band together with the tall headline (from y 908).</translation>
    </message>
    <message>
        <source>%1. 아래에 자막(로어서드)·뉴스 바 자리가 넉넉합니다.</source>
        <translation>%1. Plenty of room below for a lower third or a news bar.</translation>
    </message>
    <message>
        <source>그래픽과 함께 쓰기 - %1</source>
        <translation>Use with graphics - %1</translation>
    </message>
    <message>
        <source>YouTube 정책상 플레이어 앞에는 오버레이·그래픽을 둘 수 없습니다. 플레이어를 줄여 옆에 그래픽 자리를 둔 새 입력(빈 입력 + 레이어 1 = 이 YouTube)을 만듭니다. 뉴스 바·자막은 플레이어 상자 밖에 있으면 그대로 나갑니다.</source>
        <translation>Under YouTube&apos;s policy nothing may be in front of the player, overlays and graphics included. This makes a new input (a Blank with this YouTube input as layer 1) where the player is smaller and graphics have room beside it. News bars and titles outside the player box go on air as usual.</translation>
    </message>
    <message>
        <source>플레이어는 자르지 않고 16:9 그대로 줄입니다(200×200 이상). 위쪽 띠(프로그램 로고·주제 태그)를 쓰는 뉴스 바는 &apos;위아래 여백&apos;을 고르세요: 맨 위부터 시작하는 상자는 위쪽 띠와 겹쳐 그 뉴스 바가 나가지 않습니다.</source>
        <translation>The player is scaled down whole, 16:9, never cropped (200×200 or larger). For a news bar with the top band (programme bug, topic tag), choose &apos;Top &amp; bottom margins&apos;: a box that starts at the top meets the top band, and that news bar is then not shown.</translation>
    </message>
    <message>
        <source>만든 뒤:</source>
        <translation>Then:</translation>
    </message>
    <message>
        <source>미리보기(PVW)에 올리기</source>
        <translation>Put on Preview (PVW)</translation>
    </message>
    <message>
        <source>바로 송출(PGM)로 바꾸기 (컷)</source>
        <translation>Switch Program (PGM) to it now (cut)</translation>
    </message>
    <message>
        <source>지금 송출 중인 YouTube 화면이 이 화면으로 바로 바뀝니다. 영상은 끊기지 않고 이어 재생됩니다.</source>
        <translation>The YouTube picture on air now is replaced by this one at once. The video plays on without a break.</translation>
    </message>
    <message>
        <source>만들기</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>%1 입력을 만들었습니다: 플레이어 상자 밖의 뉴스 바·자막은 그대로 나갑니다.</source>
        <translation>Input %1 created: news bars and titles outside the player box go on air as usual.</translation>
    </message>
    <message>
        <source>그래픽과 함께 쓰기</source>
        <translation>Use with graphics</translation>
    </message>
    <message>
        <source>YouTube 위에는 오버레이가 나가지 않습니다 (YouTube 정책)</source>
        <translation>No overlays over YouTube (YouTube policy)</translation>
    </message>
    <message>
        <source>오버레이 안 나감 · YouTube 정책</source>
        <translation>Overlay held · YouTube policy</translation>
    </message>
    <message>
        <source>YouTube 정책상 YouTube 플레이어 앞에는 오버레이·그래픽을 그릴 수 없어, 플레이어와 겹치는 오버레이는 나가지 않습니다.</source>
        <translation>Under YouTube&apos;s policy, ZEVO cannot draw overlays or graphics in front of the YouTube player, so overlays that overlap the player are not shown.</translation>
    </message>
    <message>
        <source>뉴스 바·자막과 함께 쓰려면 &apos;그래픽과 함께 쓰기&apos;로 플레이어를 줄여 옆에 그래픽 자리를 만드세요 (YouTube 입력 오른쪽 클릭, 또는 PGM 머리띠의 안내를 누름).</source>
        <translation>To use news bars or titles with it, make room next to the player with &apos;Use with graphics&apos; (right-click the YouTube input, or click the notice in the PGM header).</translation>
    </message>
    <message>
        <source>YouTube 소리는 화면이 송출될 때만 나갑니다. 오디오 자동 믹스를 켜면 송출할 때 켜지고, 끄면 송출 중에 직접 켭니다.</source>
        <translation>A YouTube input&apos;s sound plays only while its picture is on air. With Audio Auto Mix on it comes on when the input goes on air; with it off, you turn it on yourself while on air.</translation>
    </message>
    <message>
        <source>오버레이 %1: 켜져 있지만 %2에 나가지 않습니다. YouTube 플레이어 앞이기 때문입니다.</source>
        <translation>Overlay %1: on, but not shown on %2 — it would be in front of the YouTube player.</translation>
    </message>
    <message>
        <source>YouTube 정책: 오버레이 %1은(는) YouTube 플레이어 앞이라 나가지 않습니다. 뉴스 바·자막과 함께 쓰려면 PGM 머리띠의 안내를 눌러 &apos;그래픽과 함께 쓰기&apos;로 바꾸세요.</source>
        <translation>YouTube policy: overlay %1 is not shown because it would be in front of the YouTube player. To use news bars or titles with it, click the notice in the PGM header and switch to &apos;Use with graphics&apos;.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>API 포트 %1을 열 수 없습니다: %2</source>
        <translation>Cannot open API port %1: %2</translation>
    </message>
    <message>
        <source>TCP API 포트 %1을 열 수 없습니다: %2</source>
        <translation>TCP API port %1 cannot be opened: %2</translation>
    </message>
    <message>
        <source>GPU 렌더러를 시작할 수 없어 CPU 렌더러로 전환했습니다: %1</source>
        <translation>The GPU renderer could not start; switched to the CPU renderer: %1</translation>
    </message>
    <message>
        <source>ZEVO %1(으)로 업데이트했습니다 (이전 버전 %2)</source>
        <translation>Updated to ZEVO %1 (previous version %2)</translation>
    </message>
    <message>
        <source>업데이트 확인 중…</source>
        <translation>Checking for updates…</translation>
    </message>
    <message>
        <source>렌더러 준비 중…</source>
        <translation>Preparing the renderer…</translation>
    </message>
    <message>
        <source>오디오·미디어 준비 중…</source>
        <translation>Preparing audio and media…</translation>
    </message>
    <message>
        <source>녹화·송출 준비 중…</source>
        <translation>Preparing recording and streaming…</translation>
    </message>
    <message>
        <source>영상 통화·리플레이 준비 중…</source>
        <translation>Preparing video calls and replay…</translation>
    </message>
    <message>
        <source>API·제어 준비 중…</source>
        <translation>Preparing the API and controls…</translation>
    </message>
    <message>
        <source>화면 여는 중…</source>
        <translation>Opening the window…</translation>
    </message>
</context>
<context>
    <name>tolv::AiAudio</name>
    <message>
        <source>배경음악</source>
        <translation>Background music</translation>
    </message>
    <message>
        <source>식전음악</source>
        <translation>Pre-show music</translation>
    </message>
    <message>
        <source>개회음악</source>
        <translation>Opening music</translation>
    </message>
    <message>
        <source>입장음악</source>
        <translation>Entrance music</translation>
    </message>
    <message>
        <source>시상음악</source>
        <translation>Award music</translation>
    </message>
    <message>
        <source>폐회음악</source>
        <translation>Closing music</translation>
    </message>
</context>
<context>
    <name>tolv::Engine</name>
    <message>
        <source>파일 없음</source>
        <translation>File not found</translation>
    </message>
</context>
<context>
    <name>tolv::OutputFrames</name>
    <message>
        <source>Preview / Output + 입력 8개</source>
        <translation>Preview / Output + 8 inputs</translation>
    </message>
    <message>
        <source>Preview / Output + 입력 14개</source>
        <translation>Preview / Output + 14 inputs</translation>
    </message>
    <message>
        <source>Preview / Output + 입력 2개</source>
        <translation>Preview / Output + 2 inputs</translation>
    </message>
    <message>
        <source>Output 한 화면</source>
        <translation>Output only</translation>
    </message>
    <message>
        <source>레거시 (+8, 제목·미터 없음)</source>
        <translation>Legacy (+8, no titles or meters)</translation>
    </message>
</context>
<context>
    <name>tolv::ai::AiClient</name>
    <message>
        <source>연결됨</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>연결됨 (남은 크레딧 %1)</source>
        <translation>Connected (credits left: %1)</translation>
    </message>
    <message>
        <source>API 키를 먼저 넣으세요.</source>
        <translation>Enter the API key first.</translation>
    </message>
    <message>
        <source>키 형식이 맞지 않습니다.</source>
        <translation>The key is not in the right format.</translation>
    </message>
    <message>
        <source>API 키가 올바르지 않습니다. 키를 다시 확인하세요.</source>
        <translation>The API key is not valid. Check the key again.</translation>
    </message>
    <message>
        <source>이 키로는 쓸 수 없습니다 (권한·지역·프로젝트 제한).</source>
        <translation>This key is not allowed to use it (permission, region or project restriction).</translation>
    </message>
    <message>
        <source>크레딧 또는 사용 한도가 부족합니다. 서비스 계정의 결제·사용량을 확인하세요.</source>
        <translation>Not enough credits, or the usage limit is reached. Check billing and usage in the service account.</translation>
    </message>
    <message>
        <source>요청 한도를 넘었습니다. 잠시 뒤 다시 해 보세요.</source>
        <translation>Request limit exceeded. Try again in a moment.</translation>
    </message>
    <message>
        <source>서비스에 연결할 수 없습니다. 인터넷 연결·방화벽·프록시를 확인하세요.</source>
        <translation>Cannot connect to the service. Check the internet connection, firewall and proxy.</translation>
    </message>
    <message>
        <source>응답이 없습니다 (시간 초과). 잠시 뒤 다시 해 보세요.</source>
        <translation>No response (timed out). Try again in a moment.</translation>
    </message>
    <message>
        <source>보안 연결(TLS)을 만들 수 없습니다. 컴퓨터의 날짜·시간과 보안 프로그램을 확인하세요.</source>
        <translation>Cannot set up a secure connection (TLS). Check the computer&apos;s date and time and any security software.</translation>
    </message>
    <message>
        <source>주소를 찾을 수 없습니다 (HTTP 404).</source>
        <translation>Address not found (HTTP 404).</translation>
    </message>
    <message>
        <source>서비스 서버 오류입니다 (HTTP %1). 잠시 뒤 다시 해 보세요.</source>
        <translation>Service server error (HTTP %1). Try again in a moment.</translation>
    </message>
    <message>
        <source>요청이 거부되었습니다 (HTTP %1).</source>
        <translation>The request was refused (HTTP %1).</translation>
    </message>
    <message>
        <source>응답을 읽을 수 없습니다.</source>
        <translation>Cannot read the response.</translation>
    </message>
    <message>
        <source>예상하지 못한 응답입니다 (HTTP %1).</source>
        <translation>Unexpected response (HTTP %1).</translation>
    </message>
    <message>
        <source>이 서비스는 연결 확인용 주소를 공개하지 않습니다.</source>
        <translation>This service publishes no address for a connection check.</translation>
    </message>
    <message>
        <source>키에 공백·줄바꿈이나 영문 밖의 문자가 들어 있습니다.</source>
        <translation>The key contains spaces, line breaks or characters other than English letters.</translation>
    </message>
    <message>
        <source>Higgsfield 키는 &quot;키ID:비밀&quot; 형식입니다.</source>
        <translation>A Higgsfield key has the form &quot;keyID:secret&quot;.</translation>
    </message>
    <message>
        <source>RTZR 키는 &quot;client_id:client_secret&quot; 형식입니다.</source>
        <translation>An RTZR key has the form &quot;client_id:client_secret&quot;.</translation>
    </message>
</context>
<context>
    <name>tolv::ai::Catalogue</name>
    <message>
        <source>텍스트·언어 AI</source>
        <translation>Text and Language AI</translation>
    </message>
    <message>
        <source>영상 생성</source>
        <translation>Video Generation</translation>
    </message>
    <message>
        <source>이미지 생성</source>
        <translation>Image Generation</translation>
    </message>
    <message>
        <source>음악 생성</source>
        <translation>Music Generation</translation>
    </message>
    <message>
        <source>음성 인식 (실시간 자막)</source>
        <translation>Speech Recognition (Live Captions)</translation>
    </message>
    <message>
        <source>로컬 모델</source>
        <translation>Local Model</translation>
    </message>
    <message>
        <source>OpenAI API</source>
        <translation>OpenAI API</translation>
    </message>
    <message>
        <source>Gemini (Google) API</source>
        <translation>Gemini (Google) API</translation>
    </message>
    <message>
        <source>Claude (Anthropic) API</source>
        <translation>Claude (Anthropic) API</translation>
    </message>
    <message>
        <source>Higgsfield API</source>
        <translation>Higgsfield API</translation>
    </message>
    <message>
        <source>키 ID와 비밀을 콜론으로 이어 넣으세요 (키ID:비밀).</source>
        <translation>Enter the key ID and the secret joined by a colon (keyID:secret).</translation>
    </message>
    <message>
        <source>Runway API</source>
        <translation>Runway API</translation>
    </message>
    <message>
        <source>Luma AI API</source>
        <translation>Luma AI API</translation>
    </message>
    <message>
        <source>동영상 모델은 Gemini Omni입니다. 무료 등급 키로는 쓸 수 없습니다.</source>
        <translation>The video model is Gemini Omni. It does not work with a free-tier key.</translation>
    </message>
    <message>
        <source>FLUX (Black Forest Labs) API</source>
        <translation>FLUX (Black Forest Labs) API</translation>
    </message>
    <message>
        <source>Stability AI API</source>
        <translation>Stability AI API</translation>
    </message>
    <message>
        <source>SUNO API</source>
        <translation>SUNO API</translation>
    </message>
    <message>
        <source>별도 신청 필요</source>
        <translation>Separate application required</translation>
    </message>
    <message>
        <source>ElevenLabs API</source>
        <translation>ElevenLabs API</translation>
    </message>
    <message>
        <source>음악 API는 유료 요금제에서만 쓸 수 있습니다.</source>
        <translation>The music API is only available on paid plans.</translation>
    </message>
    <message>
        <source>Stable Audio (Stability AI) API</source>
        <translation>Stable Audio (Stability AI) API</translation>
    </message>
    <message>
        <source>리턴제로 RTZR (VITO) API</source>
        <translation>RTZR (VITO) API</translation>
    </message>
    <message>
        <source>키는 client_id:client_secret 형식입니다. 연결 확인은 인증 토큰을 한 번 받아 봅니다 (사용량 없음).</source>
        <translation>The key has the form client_id:client_secret. The connection check requests an access token once (no usage).</translation>
    </message>
    <message>
        <source>Deepgram API</source>
        <translation>Deepgram API</translation>
    </message>
</context>
<context>
    <name>tolv::call::CallService</name>
    <message>
        <source>이 통화 입력이 준비되지 않았습니다</source>
        <translation>This call input is not ready</translation>
    </message>
    <message>
        <source>게스트</source>
        <translation>Guest</translation>
    </message>
    <message>
        <source>비밀번호를 너무 많이 틀렸습니다. 1분 뒤에 다시 하세요.</source>
        <translation>Too many wrong passwords. Try again in a minute.</translation>
    </message>
    <message>
        <source>비밀번호가 맞지 않습니다.</source>
        <translation>The password is not correct.</translation>
    </message>
    <message>
        <source>%1 님이 들어왔습니다</source>
        <translation>%1 joined</translation>
    </message>
    <message>
        <source>%1 님이 나갔습니다</source>
        <translation>%1 left</translation>
    </message>
    <message>
        <source>중계 서버에 연결되지 않았습니다</source>
        <translation>Not connected to the relay server</translation>
    </message>
    <message>
        <source>통화 서버가 꺼져 있습니다</source>
        <translation>The call server is off</translation>
    </message>
    <message>
        <source>이 컴퓨터가 네트워크에 연결되어 있지 않습니다.</source>
        <translation>This computer is not connected to a network.</translation>
    </message>
    <message>
        <source>이 컴퓨터의 페이지를 열 수 없습니다: %1</source>
        <translation>Cannot open this computer&apos;s page: %1</translation>
    </message>
    <message>
        <source>중계 서버를 쓸 수 없어 같은 네트워크 링크를 보여 줍니다 (%1).</source>
        <translation>The relay server cannot be used, so the same-network link is shown (%1).</translation>
    </message>
    <message>
        <source>같은 네트워크(공유기·사내망)의 기기만 열 수 있습니다 · %1</source>
        <translation>Only devices on the same network (router or office network) can open it · %1</translation>
    </message>
    <message>
        <source>인터넷 어디서나 열 수 있습니다 (중계 서버).</source>
        <translation>Opens from anywhere on the internet (relay server).</translation>
    </message>
    <message>
        <source>영상은 항상 중계 서버(TURN)를 거칩니다.</source>
        <translation>The video always goes through the relay server (TURN).</translation>
    </message>
    <message>
        <source>같은 네트워크면 영상은 직접 연결됩니다.</source>
        <translation>On the same network the video connects directly.</translation>
    </message>
    <message>
        <source>휴대폰 앱이나 %1 에서 이 코드를 입력하세요</source>
        <translation>Enter this code in the phone app or in %1</translation>
    </message>
    <message>
        <source>다른 컴퓨터에 연결하는 입력에는 식별 코드가 없습니다.</source>
        <translation>Inputs that connect to another computer have no code.</translation>
    </message>
    <message>
        <source>식별 코드는 인터넷 중계 서버로 연결할 때 나옵니다. 지금은 QR 코드와 링크를 쓰세요.</source>
        <translation>The code appears when connecting through the internet relay server. For now, use the QR code and the link.</translation>
    </message>
    <message>
        <source>이 중계 서버는 아직 식별 코드를 지원하지 않습니다. QR 코드와 링크를 쓰세요.</source>
        <translation>This relay server does not support codes yet. Use the QR code and the link.</translation>
    </message>
    <message>
        <source>새 코드를 받는 중…</source>
        <translation>Getting a new code…</translation>
    </message>
    <message>
        <source>코드를 받는 중…</source>
        <translation>Getting the code…</translation>
    </message>
    <message>
        <source>코드를 받지 못했습니다. 잠시 뒤 다시 시도합니다.</source>
        <translation>The code could not be got. Trying again in a moment.</translation>
    </message>
    <message>
        <source>중계 서버와 연결이 끊겼습니다. 다시 연결되면 코드를 확인합니다.</source>
        <translation>The connection to the relay server was lost. The code is checked when it reconnects.</translation>
    </message>
    <message>
        <source>중계 서버를 쓸 수 없어 코드가 없습니다: %1</source>
        <translation>No code: the relay server cannot be used: %1</translation>
    </message>
    <message>
        <source>중계 서버에 연결되면 코드가 나옵니다.</source>
        <translation>The code appears once the relay server is connected.</translation>
    </message>
    <message>
        <source>중계 서버에 연결되지 않아 새 코드를 만들 수 없습니다</source>
        <translation>Not connected to the relay server, so no new code can be made</translation>
    </message>
    <message>
        <source>이 중계 서버는 식별 코드를 지원하지 않습니다</source>
        <translation>This relay server does not support codes</translation>
    </message>
    <message>
        <source>이 입력은 중계 서버로 연결하지 않아 식별 코드가 없습니다</source>
        <translation>This input does not connect through the relay server, so it has no code</translation>
    </message>
    <message>
        <source>%1의 앱이 열려 있지 않습니다. 앱을 열면 바로 송출합니다.</source>
        <translation>The app on %1 is not open. It sends as soon as the app opens.</translation>
    </message>
    <message>
        <source>%1에서 송출 중</source>
        <translation>Sending from %1</translation>
    </message>
    <message>
        <source>%1에 연결하는 중…</source>
        <translation>Connecting to %1…</translation>
    </message>
    <message>
        <source>%1: 중계 서버에 연결되면 휴대폰을 부릅니다.</source>
        <translation>%1: calls the phone once the relay server is connected.</translation>
    </message>
    <message>
        <source>이 컴퓨터와 로컬 네트워크</source>
        <translation>This computer and the local network</translation>
    </message>
    <message>
        <source>이 컴퓨터만 (127.0.0.1)</source>
        <translation>This Computer Only (127.0.0.1)</translation>
    </message>
    <message>
        <source>꺼짐</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>시작할 수 없음: %1</source>
        <translation>Cannot start: %1</translation>
    </message>
    <message>
        <source>%1 (게스트)</source>
        <translation>%1 (Guest)</translation>
    </message>
</context>
<context>
    <name>tolv::call::CallSession</name>
    <message>
        <source>통화 페이지를 열 수 없습니다</source>
        <translation>The call page cannot be opened</translation>
    </message>
    <message>
        <source>상대가 화면 공유를 멈췄습니다</source>
        <translation>The other side stopped sharing the screen</translation>
    </message>
    <message>
        <source>상대 기기에서 카메라·화면을 쓸 수 없습니다: %1</source>
        <translation>The camera or screen cannot be used on the other device: %1</translation>
    </message>
    <message>
        <source>상대가 화면 공유를 시작하기를 기다리는 중</source>
        <translation>Waiting for the other side to start sharing the screen</translation>
    </message>
    <message>
        <source>연결할 주소가 없습니다</source>
        <translation>There is no address to connect to</translation>
    </message>
    <message>
        <source>상대가 통화를 끝냈습니다</source>
        <translation>The other side ended the call</translation>
    </message>
    <message>
        <source>같은 비밀번호로 다른 참가자가 들어왔습니다</source>
        <translation>Another participant joined with the same password</translation>
    </message>
    <message>
        <source>네트워크의 호출자가 준 주소에 연결할 수 없습니다</source>
        <translation>Cannot connect to an address a caller on the network gave</translation>
    </message>
</context>
<context>
    <name>tolv::call::DeviceDirectory</name>
    <message>
        <source>ZEVO 계정에 로그인하면 기기 PIN이 나옵니다.</source>
        <translation>Sign in to a ZEVO account to see the device PIN.</translation>
    </message>
    <message>
        <source>계정 서버에 연결할 수 없습니다. 인터넷 연결을 확인하세요.</source>
        <translation>Cannot connect to the account server. Check the internet connection.</translation>
    </message>
    <message>
        <source>ZEVO 계정 로그인이 필요합니다.</source>
        <translation>A ZEVO account sign-in is needed.</translation>
    </message>
    <message>
        <source>요청이 너무 많습니다. 잠시 뒤 다시 시도하세요.</source>
        <translation>Too many requests. Try again in a moment.</translation>
    </message>
    <message>
        <source>계정 서버 오류 (%1)</source>
        <translation>Account server error (%1)</translation>
    </message>
</context>
<context>
    <name>tolv::call::RelayClient</name>
    <message>
        <source>중계 서버 주소가 올바르지 않습니다</source>
        <translation>The relay server address is not valid</translation>
    </message>
    <message>
        <source>인증서 오류: %1</source>
        <translation>Certificate error: %1</translation>
    </message>
    <message>
        <source>중계 서버의 인증서가 바뀌었습니다. 중계 서버 주소를 다시 입력하면 새 인증서를 믿습니다</source>
        <translation>The relay server&apos;s certificate changed. Enter the relay server address again to trust the new certificate</translation>
    </message>
    <message>
        <source>연결이 끊겼습니다</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>꺼짐</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>중계 서버에 연결하는 중</source>
        <translation>Connecting to the relay server</translation>
    </message>
    <message>
        <source>중계 서버에 연결하는 중 (%1)</source>
        <translation>Connecting to the relay server (%1)</translation>
    </message>
    <message>
        <source>중계 서버에 연결됨</source>
        <translation>Connected to the relay server</translation>
    </message>
    <message>
        <source>중계 서버에 연결됨 · %1</source>
        <translation>Connected to the relay server · %1</translation>
    </message>
    <message>
        <source>중계 서버가 연결을 거부함: %1</source>
        <translation>The relay server refused the connection: %1</translation>
    </message>
    <message>
        <source>중계 서버에 연결할 수 없음: %1 · 다시 시도하는 중</source>
        <translation>Cannot connect to the relay server: %1 · trying again</translation>
    </message>
    <message>
        <source>운영자 키가 맞지 않습니다</source>
        <translation>The operator key is not correct</translation>
    </message>
    <message>
        <source>다른 %1이(가) 같은 비밀번호의 통화를 열었습니다</source>
        <translation>Another %1 opened a call with the same password</translation>
    </message>
    <message>
        <source>이 방 이름을 다른 계정이 쓰고 있습니다: 비밀번호나 링크를 새로 만드세요</source>
        <translation>Another account uses this room name: make a new password or link</translation>
    </message>
</context>
<context>
    <name>tolv::comments::CommentService</name>
    <message>
        <source>YouTube 서비스 약관과 ZEVO 개인정보처리방침에 동의해야 댓글을 읽습니다.</source>
        <translation>Comments are read only after accepting the YouTube Terms of Service and the ZEVO privacy policy.</translation>
    </message>
    <message>
        <source>송출 %1에 연결한 YouTube 채널이 없습니다.</source>
        <translation>No YouTube channel is linked to stream %1.</translation>
    </message>
    <message>
        <source>YouTube 연결 준비 중</source>
        <translation>YouTube connection coming soon</translation>
    </message>
    <message>
        <source>라이브 주소나 동영상 ID를 넣으세요.</source>
        <translation>Enter a live address or a video ID.</translation>
    </message>
    <message>
        <source>송출 %1</source>
        <translation>Stream %1</translation>
    </message>
    <message>
        <source>송출 %1 · %2</source>
        <translation>Stream %1 · %2</translation>
    </message>
</context>
<context>
    <name>tolv::comments::YouTubeAuth</name>
    <message>
        <source>이 채널의 로그인 정보가 없습니다. 다시 로그인하세요.</source>
        <translation>There is no sign-in for this channel. Sign in again.</translation>
    </message>
    <message>
        <source>YouTube 로그인이 만료되었습니다. 다시 로그인하세요.</source>
        <translation>The YouTube sign-in has expired. Sign in again.</translation>
    </message>
    <message>
        <source>토큰을 새로 받지 못했습니다: %1</source>
        <translation>Could not get a new token: %1</translation>
    </message>
    <message>
        <source>YouTube 연결 준비 중</source>
        <translation>YouTube connection coming soon</translation>
    </message>
    <message>
        <source>YouTube 서비스 약관과 ZEVO 개인정보처리방침에 먼저 동의하세요.</source>
        <translation>Accept the YouTube Terms of Service and the ZEVO privacy policy first.</translation>
    </message>
    <message>
        <source>로그인 응답을 받을 포트를 열 수 없습니다: %1</source>
        <translation>Cannot open the port for the sign-in answer: %1</translation>
    </message>
    <message>
        <source>로그인 시간이 지났습니다. 다시 시도하세요.</source>
        <translation>The sign-in timed out. Try again.</translation>
    </message>
    <message>
        <source>브라우저를 열 수 없습니다.</source>
        <translation>Cannot open the browser.</translation>
    </message>
    <message>
        <source>연결하지 못했습니다</source>
        <translation>Could not connect</translation>
    </message>
    <message>
        <source>YouTube 계정을 연결했습니다</source>
        <translation>YouTube account connected</translation>
    </message>
    <message>
        <source>이 창을 닫고 ZEVO로 돌아가세요.</source>
        <translation>Close this window and go back to ZEVO.</translation>
    </message>
    <message>
        <source>Google이 연결을 허락하지 않았습니다: %1</source>
        <translation>Google did not allow the connection: %1</translation>
    </message>
    <message>
        <source>YouTube 연결을 취소했습니다.</source>
        <translation>The YouTube connection was cancelled.</translation>
    </message>
    <message>
        <source>Google 오류: %1</source>
        <translation>Google error: %1</translation>
    </message>
    <message>
        <source>요청이 맞지 않습니다. ZEVO에서 다시 시도하세요.</source>
        <translation>The request does not match. Try again in ZEVO.</translation>
    </message>
    <message>
        <source>로그인 응답이 이 요청의 것이 아닙니다 (state).</source>
        <translation>The sign-in answer is not for this request (state).</translation>
    </message>
    <message>
        <source>토큰을 받지 못했습니다: %1</source>
        <translation>Could not get the token: %1</translation>
    </message>
    <message>
        <source>Google이 새로 고침 토큰을 주지 않았습니다. 다시 시도하세요.</source>
        <translation>Google gave no refresh token. Try again.</translation>
    </message>
    <message>
        <source>채널 정보를 읽지 못했습니다: %1</source>
        <translation>Could not read the channel information: %1</translation>
    </message>
    <message>
        <source>이 Google 계정에는 YouTube 채널이 없습니다.</source>
        <translation>This Google account has no YouTube channel.</translation>
    </message>
    <message>
        <source>로그인 정보를 저장하지 못했습니다: %1</source>
        <translation>Could not save the sign-in: %1</translation>
    </message>
</context>
<context>
    <name>tolv::comments::YouTubeChatSource</name>
    <message>
        <source>YouTube 계정으로 로그인하거나 API 키를 넣으세요.</source>
        <translation>Sign in with a YouTube account or enter an API key.</translation>
    </message>
    <message>
        <source>YouTube 연결 준비 중</source>
        <translation>YouTube connection coming soon</translation>
    </message>
    <message>
        <source>라이브 채팅을 찾는 중</source>
        <translation>Looking for the live chat</translation>
    </message>
    <message>
        <source>동영상을 찾을 수 없습니다: %1</source>
        <translation>Video not found: %1</translation>
    </message>
    <message>
        <source>라이브 방송을 기다리는 중</source>
        <translation>Waiting for the live broadcast</translation>
    </message>
    <message>
        <source>라이브 방송이 끝났습니다. 다음 방송을 기다리는 중</source>
        <translation>The live broadcast has ended. Waiting for the next one</translation>
    </message>
    <message>
        <source>YouTube 로그인이 만료되었습니다. 다시 로그인하세요.</source>
        <translation>The YouTube sign-in has expired. Sign in again.</translation>
    </message>
    <message>
        <source>오늘의 YouTube API 할당량을 다 썼습니다. 미국 태평양 시간 자정에 다시 채워집니다.</source>
        <translation>Today&apos;s YouTube API quota is used up. It is refilled at midnight US Pacific time.</translation>
    </message>
    <message>
        <source>이 방송은 채팅이 꺼져 있습니다.</source>
        <translation>Chat is turned off for this broadcast.</translation>
    </message>
    <message>
        <source>이 채팅을 읽을 권한이 없습니다: %1</source>
        <translation>No permission to read this chat: %1</translation>
    </message>
    <message>
        <source>YouTube에 연결하지 못했습니다: %1</source>
        <translation>Could not connect to YouTube: %1</translation>
    </message>
</context>
<context>
    <name>tolv::media::AudioCaptureHub</name>
    <message>
        <source>오디오 장치를 열 수 없습니다</source>
        <translation>Cannot open the audio device</translation>
    </message>
    <message>
        <source>오디오 장치를 찾을 수 없습니다</source>
        <translation>Audio device not found</translation>
    </message>
    <message>
        <source>이 장치에는 채널 %1이(가) 없습니다 (%2채널 장치). 그 채널은 소리가 나지 않습니다.</source>
        <translation>This device has no channel %1 (a %2-channel device). That channel gives no sound.</translation>
    </message>
</context>
<context>
    <name>tolv::media::CameraSource</name>
    <message>
        <source>카메라 사용 권한이 없습니다 (Windows 설정 &gt; 개인 정보 및 보안 &gt; 카메라에서 허용)</source>
        <translation>No permission to use the camera (allow it in Windows Settings &gt; Privacy &amp; security &gt; Camera)</translation>
    </message>
    <message>
        <source>캡처 장치가 준비되지 않았습니다</source>
        <translation>The capture device is not ready</translation>
    </message>
    <message>
        <source>캡처 장치 연결이 끊겼습니다</source>
        <translation>The capture device was disconnected</translation>
    </message>
    <message>
        <source>다른 프로그램이 이 캡처 장치를 쓰고 있습니다</source>
        <translation>Another program is using this capture device</translation>
    </message>
    <message>
        <source>캡처 장치를 시작할 수 없습니다</source>
        <translation>Cannot start the capture device</translation>
    </message>
    <message>
        <source>영상이 멈췄습니다</source>
        <translation>The video stopped</translation>
    </message>
    <message>
        <source>영상이 들어오지 않습니다</source>
        <translation>No video is coming in</translation>
    </message>
    <message>
        <source>다른 프로그램이 이 캡처 장치를 쓰고 있습니다: %1</source>
        <translation>Another program is using this capture device: %1</translation>
    </message>
    <message>
        <source>그 프로그램을 닫으면 다시 연결합니다</source>
        <translation>It reconnects when that program is closed</translation>
    </message>
    <message>
        <source>다시 연결하는 중…</source>
        <translation>Reconnecting…</translation>
    </message>
    <message>
        <source>카메라를 찾을 수 없습니다</source>
        <translation>No camera found</translation>
    </message>
    <message>
        <source>카메라 사용 권한이 없습니다 (시스템 설정 &gt; 개인정보 보호 및 보안 &gt; 카메라에서 허용)</source>
        <translation>No permission to use the camera (allow it in System Settings &gt; Privacy &amp; Security &gt; Camera)</translation>
    </message>
    <message>
        <source>카메라 오류</source>
        <translation>Camera error</translation>
    </message>
</context>
<context>
    <name>tolv::media::DesktopCaptureSource</name>
    <message>
        <source>창을 찾을 수 없습니다: %1</source>
        <translation>Window not found: %1</translation>
    </message>
    <message>
        <source>디스플레이를 찾을 수 없습니다: %1</source>
        <translation>Display not found: %1</translation>
    </message>
</context>
<context>
    <name>tolv::media::FileSource</name>
    <message>
        <source>파일을 열 수 없음</source>
        <translation>Cannot open the file</translation>
    </message>
    <message>
        <source>이 프로그램이 열 수 있는 비디오·소리·그림 파일이 아닙니다</source>
        <translation>Not a video, sound or picture file this program can open</translation>
    </message>
</context>
<context>
    <name>tolv::media::MediaSource</name>
    <message>
        <source>마이크 사용 권한이 없습니다 (시스템 설정 &gt; 개인정보 보호 및 보안 &gt; 마이크에서 허용)</source>
        <translation>No permission to use the microphone (allow it in System Settings &gt; Privacy &amp; Security &gt; Microphone)</translation>
    </message>
</context>
<context>
    <name>tolv::media::Mp3FileRecorder</name>
    <message>
        <source>MP3 인코더를 시작할 수 없습니다 (%1 kb/s, %2채널)</source>
        <translation>Cannot start the MP3 encoder (%1 kb/s, %2 channels)</translation>
    </message>
    <message>
        <source>MP3 인코더 오류 %1</source>
        <translation>MP3 encoder error %1</translation>
    </message>
    <message>
        <source>MP3 파일을 마무리하지 못했습니다: %1</source>
        <translation>Could not finish the MP3 file: %1</translation>
    </message>
</context>
<context>
    <name>tolv::media::NdiTexts</name>
    <message>
        <source>NDI 소스에 연결하는 중: %1</source>
        <translation>Connecting to the NDI source: %1</translation>
    </message>
    <message>
        <source>NDI 소스를 찾을 수 없습니다: %1</source>
        <translation>NDI source not found: %1</translation>
    </message>
    <message>
        <source>이 ZEVO는 NDI 지원 없이 빌드되었습니다</source>
        <translation>This ZEVO was built without NDI support</translation>
    </message>
    <message>
        <source>이 프로그램에서는 NDI를 켜지 않았습니다</source>
        <translation>NDI is not turned on in this program</translation>
    </message>
    <message>
        <source>NDI 런타임 파일이 없습니다 (%1). ZEVO를 다시 설치하세요</source>
        <translation>The NDI runtime file is missing (%1). Reinstall ZEVO</translation>
    </message>
    <message>
        <source>NDI 런타임을 불러올 수 없습니다 (%1)</source>
        <translation>Cannot load the NDI runtime (%1)</translation>
    </message>
    <message>
        <source>이 컴퓨터의 CPU는 NDI를 지원하지 않습니다</source>
        <translation>This computer&apos;s CPU does not support NDI</translation>
    </message>
    <message>
        <source>NDI를 시작할 수 없습니다 (%1)</source>
        <translation>Cannot start NDI (%1)</translation>
    </message>
</context>
<context>
    <name>tolv::media::OmtSource</name>
    <message>
        <source>OMT 소스에 연결하는 중: %1</source>
        <translation>Connecting to the OMT source: %1</translation>
    </message>
</context>
<context>
    <name>tolv::media::OutputManager</name>
    <message>
        <source>녹화 폴더를 만들 수 없습니다: %1</source>
        <translation>Cannot create the recording folder: %1</translation>
    </message>
    <message>
        <source>이 녹화 형식에 필요한 FFmpeg(LGPL) 라이브러리를 불러올 수 없습니다: %1</source>
        <translation>The FFmpeg (LGPL) libraries this recording format needs cannot be loaded: %1</translation>
    </message>
    <message>
        <source>녹화 %1을(를) 시작할 수 없습니다: %2</source>
        <translation>Cannot start recording %1: %2</translation>
    </message>
    <message>
        <source>녹화 %1 오류: %2</source>
        <translation>Recording %1 error: %2</translation>
    </message>
    <message>
        <source>녹화 마무리 오류: %1</source>
        <translation>Error finishing the recording: %1</translation>
    </message>
    <message>
        <source>녹화 파일을 저장했습니다: %1</source>
        <translation>Recording saved: %1</translation>
    </message>
    <message>
        <source>녹화 파일을 저장했습니다: %1 (드롭 프레임 %2)</source>
        <translation>Recording saved: %1 (dropped frames %2)</translation>
    </message>
    <message>
        <source>WAV 파일 녹음을 시작할 수 없습니다: %1</source>
        <translation>Cannot start WAV recording: %1</translation>
    </message>
    <message>
        <source>멀티코더에 필요한 FFmpeg(LGPL) 라이브러리를 불러올 수 없습니다: %1</source>
        <translation>The FFmpeg (LGPL) libraries the multi-recorder needs cannot be loaded: %1</translation>
    </message>
    <message>
        <source>멀티코더에서 녹화할 소스를 고르세요</source>
        <translation>Choose the sources to record in RazuzOvurov</translation>
    </message>
    <message>
        <source>멀티코더 %1을(를) 시작할 수 없습니다: %2</source>
        <translation>Cannot start multi-recorder %1: %2</translation>
    </message>
    <message>
        <source>파일을 만들 수 없습니다</source>
        <translation>Cannot create the file</translation>
    </message>
    <message>
        <source>멀티코더 %1 오류: %2</source>
        <translation>Multi-recorder %1 error: %2</translation>
    </message>
    <message>
        <source>멀티코더에서 녹화할 소스가 없습니다</source>
        <translation>No sources to record in RazuzOvurov</translation>
    </message>
    <message>
        <source>멀티코더 %1 마무리 오류: %2</source>
        <translation>Multi-recorder %1 error while finishing: %2</translation>
    </message>
    <message>
        <source>멀티코더 파일 %1개를 저장했습니다</source>
        <translation>%1 multi-recorder files saved</translation>
    </message>
    <message>
        <source>목적지가 없습니다 (None)</source>
        <translation>No destination (None)</translation>
    </message>
    <message>
        <source>%1은(는) 서비스 로그인이 필요해 아직 지원하지 않습니다. 서비스의 RTMP 주소와 스트림 키로 Custom RTMP Server를 쓰세요.</source>
        <translation>%1 needs a service sign-in and is not supported yet. Use Custom RTMP Server with the service&apos;s RTMP address and stream key.</translation>
    </message>
    <message>
        <source>URL이 비어 있습니다</source>
        <translation>The URL is empty</translation>
    </message>
    <message>
        <source>SRT URL은 srt://로 시작해야 합니다</source>
        <translation>The SRT URL must start with srt://</translation>
    </message>
    <message>
        <source>URL은 rtmp:// 또는 rtmps://로 시작해야 합니다</source>
        <translation>The URL must start with rtmp:// or rtmps://</translation>
    </message>
    <message>
        <source>스트림 번호가 잘못되었습니다</source>
        <translation>Invalid stream number</translation>
    </message>
    <message>
        <source>송출에 필요한 FFmpeg(LGPL) 라이브러리를 불러올 수 없습니다: %1</source>
        <translation>The FFmpeg (LGPL) libraries streaming needs cannot be loaded: %1</translation>
    </message>
    <message>
        <source>%1 (5초 뒤 다시 연결)</source>
        <translation>%1 (reconnecting in 5 s)</translation>
    </message>
    <message>
        <source>송출 %1 오류: %2</source>
        <translation>Stream %1 error: %2</translation>
    </message>
    <message>
        <source>SRT 호스트 이름이 비어 있습니다</source>
        <translation>The SRT host name is empty</translation>
    </message>
    <message>
        <source>출력 번호가 잘못되었습니다</source>
        <translation>Invalid output number</translation>
    </message>
    <message>
        <source>SRT 출력에 필요한 FFmpeg(LGPL) 라이브러리를 불러올 수 없습니다: %1</source>
        <translation>The FFmpeg (LGPL) libraries SRT output needs cannot be loaded: %1</translation>
    </message>
    <message>
        <source>연결 중: %1</source>
        <translation>Connecting: %1</translation>
    </message>
    <message>
        <source>송출 중</source>
        <translation>Sending</translation>
    </message>
    <message>
        <source>외부 %1: 외부 렌더러 장치가 없습니다 (캡처 카드 백엔드 미설치)</source>
        <translation>External %1: no external renderer device (no capture card backend installed)</translation>
    </message>
    <message>
        <source>외부 %1: %2</source>
        <translation>External %1: %2</translation>
    </message>
    <message>
        <source>외부 출력 장치가 설정되지 않았습니다 (설정 &gt; 외부 출력)</source>
        <translation>No external output device is set (Settings &gt; External Output)</translation>
    </message>
</context>
<context>
    <name>tolv::media::Recorder</name>
    <message>
        <source>FFmpeg 라이브러리를 쓸 수 없어 Qt Multimedia 경로로 녹화합니다: %1</source>
        <translation>The FFmpeg libraries cannot be used, so recording goes through Qt Multimedia: %1</translation>
    </message>
    <message>
        <source>장애 내성 MP4는 FFmpeg 경로에서만 됩니다. 이번 파일은 일반 MP4입니다.</source>
        <translation>Fault-tolerant MP4 works only on the FFmpeg path. This file is a plain MP4.</translation>
    </message>
    <message>
        <source>FFmpeg 인코더를 열 수 없어 Qt Multimedia 경로로 녹화합니다: %1</source>
        <translation>The FFmpeg encoder cannot be opened, so recording goes through Qt Multimedia: %1</translation>
    </message>
    <message>
        <source>녹화를 시작할 수 없습니다: %1</source>
        <translation>Cannot start recording: %1</translation>
    </message>
    <message>
        <source>녹화 오류: %1</source>
        <translation>Recording error: %1</translation>
    </message>
    <message>
        <source>녹화 마무리 오류: %1</source>
        <translation>Error finishing the recording: %1</translation>
    </message>
    <message>
        <source>녹화 파일을 저장했습니다: %1</source>
        <translation>Recording saved: %1</translation>
    </message>
    <message>
        <source>다음 녹화 파일을 열 수 없어 지금 파일에 이어서 녹화합니다: %1</source>
        <translation>The next recording file cannot be opened, so recording goes on in the current file: %1</translation>
    </message>
    <message>
        <source>FFmpeg 인코더를 열 수 없어 다음 파일은 Qt Multimedia 경로로 녹화합니다: %1</source>
        <translation>The FFmpeg encoder cannot be opened, so the next file is recorded through Qt Multimedia: %1</translation>
    </message>
    <message>
        <source>새 녹화 파일로 이어서 녹화합니다: %1</source>
        <translation>Recording goes on in a new file: %1</translation>
    </message>
    <message>
        <source>녹화 파일을 저장했습니다: %1 (드롭 프레임 %2)</source>
        <translation>Recording saved: %1 (dropped frames %2)</translation>
    </message>
    <message>
        <source>녹화 파일을 저장했습니다: %1 (드롭 프레임 %2, 소스 반복 %3, 소스 건너뜀 %4)</source>
        <translation>Recording saved: %1 (dropped frames %2, source repeats %3, source skips %4)</translation>
    </message>
</context>
<context>
    <name>tolv::media::RouteFileRecorder</name>
    <message>
        <source>파일을 쓸 수 없습니다: %1</source>
        <translation>Cannot write the file: %1</translation>
    </message>
    <message>
        <source>녹음할 소리가 없습니다.</source>
        <translation>There is no sound to record.</translation>
    </message>
    <message>
        <source>파일에 쓸 수 없습니다 (디스크가 가득 찼을 수 있습니다): %1</source>
        <translation>Cannot write to the file (the disk may be full): %1</translation>
    </message>
</context>
<context>
    <name>tolv::media::StreamSource</name>
    <message>
        <source>스트림을 열 수 없음</source>
        <translation>Cannot open the stream</translation>
    </message>
</context>
<context>
    <name>tolv::media::VideoDelaySource</name>
    <message>
        <source>렌더러가 없어 비디오 지연을 시작할 수 없습니다</source>
        <translation>No renderer, so the video delay cannot start</translation>
    </message>
</context>
<context>
    <name>tolv::media::YouTubePlayerLink</name>
    <message>
        <source>YouTube에 연결할 수 없습니다 (네트워크)</source>
        <translation>Cannot connect to YouTube (network)</translation>
    </message>
    <message>
        <source>YouTube 플레이어가 응답하지 않습니다 (네트워크 또는 플레이어 구성 오류)</source>
        <translation>The YouTube player does not answer (network or player configuration error)</translation>
    </message>
    <message>
        <source>YouTube: 잘못된 주소나 설정입니다 (오류 2)</source>
        <translation>YouTube: wrong address or settings (error 2)</translation>
    </message>
    <message>
        <source>YouTube: 이 영상은 플레이어에서 재생할 수 없습니다 (오류 5)</source>
        <translation>YouTube: this video cannot be played in the player (error 5)</translation>
    </message>
    <message>
        <source>YouTube: 영상을 찾을 수 없습니다. 삭제되었거나 비공개입니다 (오류 100)</source>
        <translation>YouTube: video not found; it was deleted or is private (error 100)</translation>
    </message>
    <message>
        <source>YouTube: 퍼가기를 막았거나 볼 수 없는 영상입니다 (오류 %1)</source>
        <translation>YouTube: embedding is blocked or the video cannot be watched (error %1)</translation>
    </message>
    <message>
        <source>YouTube: 플레이어 구성 오류입니다 (오류 153)</source>
        <translation>YouTube: player configuration error (error 153)</translation>
    </message>
    <message>
        <source>YouTube 플레이어 오류 %1</source>
        <translation>YouTube player error %1</translation>
    </message>
</context>
<context>
    <name>tolv::news::Layout</name>
    <message>
        <source>단독</source>
        <translation>Alone</translation>
    </message>
    <message>
        <source>사람 + 자료 30/70</source>
        <translation>Person + material 30/70</translation>
    </message>
    <message>
        <source>사람 + 자료 40/60</source>
        <translation>Person + material 40/60</translation>
    </message>
    <message>
        <source>자료 + 사람 70/30</source>
        <translation>Material + person 70/30</translation>
    </message>
    <message>
        <source>자료 + 사람 60/40</source>
        <translation>Material + person 60/40</translation>
    </message>
    <message>
        <source>1:1</source>
        <translation>1:1</translation>
    </message>
    <message>
        <source>1:1:1</source>
        <translation>1:1:1</translation>
    </message>
    <message>
        <source>1:1:1:1</source>
        <translation>1:1:1:1</translation>
    </message>
    <message>
        <source>2×2</source>
        <translation>2×2</translation>
    </message>
    <message>
        <source>PiP</source>
        <translation>PiP</translation>
    </message>
    <message>
        <source>스튜디오 + 원격</source>
        <translation>Studio + remote</translation>
    </message>
    <message>
        <source>스튜디오 + 원격 2</source>
        <translation>Studio + 2 remotes</translation>
    </message>
    <message>
        <source>꽉 채움</source>
        <translation>Fill</translation>
    </message>
    <message>
        <source>카드형</source>
        <translation>Cards</translation>
    </message>
    <message>
        <source>위아래 여백 · 표준</source>
        <translation>Top &amp; bottom margins · Standard</translation>
    </message>
    <message>
        <source>위아래 여백 · 높은형</source>
        <translation>Top &amp; bottom margins · Tall</translation>
    </message>
    <message>
        <source>화면 구성</source>
        <translation>Layout</translation>
    </message>
</context>
<context>
    <name>tolv::news::LayoutGuides</name>
    <message>
        <source>머리 %1 px</source>
        <translation>Head %1 px</translation>
    </message>
    <message>
        <source>눈높이 y %1</source>
        <translation>Eye line y %1</translation>
    </message>
    <message>
        <source>시선 여백 6% →</source>
        <translation>Look room 6% →</translation>
    </message>
    <message>
        <source>← 시선 여백 6%</source>
        <translation>← Look room 6%</translation>
    </message>
    <message>
        <source>정면</source>
        <translation>Frontal</translation>
    </message>
</context>
<context>
    <name>tolv::news::PeopleLibrary</name>
    <message>
        <source>인물 목록 파일을 읽지 못해 덮어쓰지 않습니다: %1</source>
        <translation>The people list file cannot be read, so it is not overwritten: %1</translation>
    </message>
</context>
<context>
    <name>tolv::platform::CpuShare</name>
    <message>
        <source>코어 %2개 중 %1 %</source>
        <translation>%1 % of %2 cores</translation>
    </message>
</context>
<context>
    <name>tolv::platform::net::NetworkMonitor</name>
    <message>
        <source>주소 없음</source>
        <translation>No address</translation>
    </message>
</context>
<context>
    <name>tolv::platform::web::WebEngineHost</name>
    <message>
        <source>페이지를 열 수 없습니다: %1</source>
        <translation>Cannot open the page: %1</translation>
    </message>
    <message>
        <source>네트워크 호출자의 페이지는 한 번에 %1개까지 열립니다: 이 페이지는 다른 페이지가 닫히면 열립니다</source>
        <translation>Pages of callers on the network open %1 at a time: this one opens when another closes</translation>
    </message>
    <message>
        <source>네트워크 호출자의 페이지가 함께 쓸 수 있는 메모리(%1 MB)를 넘어 이 페이지를 닫았습니다</source>
        <translation>This page was closed: the pages of callers on the network may take %1 MB of memory together</translation>
    </message>
</context>
<context>
    <name>tolv::preset</name>
    <message>
        <source>Preset file cannot be opened: %1</source>
        <translation>Preset file cannot be opened: %1</translation>
    </message>
    <message>
        <source>Preset file cannot be written: %1 (%2)</source>
        <translation>Preset file cannot be written: %1 (%2)</translation>
    </message>
    <message>
        <source>no file name</source>
        <translation>no file name</translation>
    </message>
    <message>
        <source>Preset file is damaged: %1 (line %2)</source>
        <translation>Preset file is damaged: %1 (line %2)</translation>
    </message>
    <message>
        <source>Not an ZEVO preset file.</source>
        <translation>Not an ZEVO preset file.</translation>
    </message>
    <message>
        <source>Unsupported preset version %1.</source>
        <translation>Unsupported preset version %1.</translation>
    </message>
    <message>
        <source>Unknown input type: %1</source>
        <translation>Unknown input type: %1</translation>
    </message>
</context>
<context>
    <name>tolv::replay::ReplayConfigureDialog</name>
    <message>
        <source>인스턴트 리플레이 구성</source>
        <translation>Configure Instant Replay</translation>
    </message>
    <message>
        <source>세션</source>
        <translation>Session</translation>
    </message>
    <message>
        <source>이벤트</source>
        <translation>Events</translation>
    </message>
    <message>
        <source>음악</source>
        <translation>Music</translation>
    </message>
    <message>
        <source>태그</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>옵션</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>프리롤 (초)</source>
        <translation>Pre-Roll (s)</translation>
    </message>
    <message>
        <source>포스트롤 (초)</source>
        <translation>Post-Roll (s)</translation>
    </message>
    <message>
        <source>이벤트를 두 번 클릭하면 재생</source>
        <translation>Play Event on Double-Click</translation>
    </message>
    <message>
        <source>새 이벤트를 시각 순으로 자동 정렬</source>
        <translation>Auto-Sort New Events by Time</translation>
    </message>
    <message>
        <source>이벤트 재생이 끝난 뒤에도 재생 계속</source>
        <translation>Continue Playback After Event Ends</translation>
    </message>
    <message>
        <source>이벤트 재생 버튼이 자동으로 출력으로 전환</source>
        <translation>Play Events Button Transitions to Output Automatically</translation>
    </message>
    <message>
        <source>ID 자릿수</source>
        <translation>ID Digits</translation>
    </message>
    <message>
        <source>이벤트 목록 이름</source>
        <translation>Event List Names</translation>
    </message>
    <message>
        <source>배경 음악</source>
        <translation>Background Music</translation>
    </message>
    <message>
        <source>찾아보기</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>이벤트 재생 중 ♫ 버튼이 켜져 있으면 재생할 WAV 또는 MP3 파일입니다.</source>
        <translation>WAV or MP3 file played during event playback when the ♫ button is on.</translation>
    </message>
    <message>
        <source>한 줄에 하나씩 태그를 넣으세요. 리플레이 컨트롤러의 드롭다운에서 고를 수 있습니다.</source>
        <translation>Enter one tag per line. You can choose them from the drop-down list in the replay controller.</translation>
    </message>
    <message>
        <source>가져오기</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>내보내기</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>라이브 모드에서 리플레이 A, B, C, D에 라이브 소스 표시</source>
        <translation>Show Live Sources on Replay A, B, C, D in Live Mode</translation>
    </message>
    <message>
        <source>라이브 모드가 아닐 때 모든 카메라 앵글 미리보기 표시</source>
        <translation>Show Previews of All Camera Angles When Not in Live Mode</translation>
    </message>
    <message>
        <source>저화질 미리보기라도 A·B만 재생할 때보다 빠른 CPU가 필요합니다.</source>
        <translation>Even with low-quality previews, this needs a faster CPU than playing only A and B.</translation>
    </message>
    <message>
        <source>100% 미만 속도에서 오디오 재생</source>
        <translation>Play Audio at Speeds Below 100%</translation>
    </message>
    <message>
        <source>멀티뷰/모니터에 영상만 표시</source>
        <translation>Show Only Video on MultiView/Monitors</translation>
    </message>
    <message>
        <source>오디오 (*.wav *.mp3);;모든 파일 (*)</source>
        <translation>Audio (*.wav *.mp3);;All Files (*)</translation>
    </message>
    <message>
        <source>태그 가져오기</source>
        <translation>Import Tags</translation>
    </message>
    <message>
        <source>텍스트 (*.txt);;모든 파일 (*)</source>
        <translation>Text Files (*.txt);;All Files (*)</translation>
    </message>
    <message>
        <source>태그 내보내기</source>
        <translation>Export Tags</translation>
    </message>
    <message>
        <source>텍스트 (*.txt)</source>
        <translation>Text (*.txt)</translation>
    </message>
</context>
<context>
    <name>tolv::replay::ReplayExportDialog</name>
    <message>
        <source>리플레이 이벤트 내보내기</source>
        <translation>Export Replay Events</translation>
    </message>
    <message>
        <source>내보낼 폴더</source>
        <translation>Export Folder</translation>
    </message>
    <message>
        <source>찾아보기</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>이름</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>품질</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>오디오 소스</source>
        <translation>Audio Source</translation>
    </message>
    <message>
        <source>오디오 채널</source>
        <translation>Audio Channels</translation>
    </message>
    <message>
        <source>이벤트</source>
        <translation>Events</translation>
    </message>
    <message>
        <source>선택 (%1)</source>
        <translation>Selected (%1)</translation>
    </message>
    <message>
        <source>모두 (%1)</source>
        <translation>All (%1)</translation>
    </message>
    <message>
        <source>이벤트마다 따로 내보내기</source>
        <translation>Export Each Event Separately</translation>
    </message>
    <message>
        <source>내보내기</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>실패: %1</source>
        <translation>Failed: %1</translation>
    </message>
    <message>
        <source>내보내는 중...</source>
        <translation>Exporting...</translation>
    </message>
    <message>
        <source>완료: %1</source>
        <translation>Done: %1</translation>
    </message>
</context>
<context>
    <name>tolv::replay::ReplayManager</name>
    <message>
        <source>리플레이 세션 로그를 만들 수 없습니다: %1</source>
        <translation>Cannot create the replay session log: %1</translation>
    </message>
    <message>
        <source>배경 음악을 읽을 수 없습니다: %1 (%2)</source>
        <translation>Cannot read the background music: %1 (%2)</translation>
    </message>
    <message>
        <source>리플레이 이벤트 %1개를 내보내는 중...</source>
        <translation>Exporting %1 replay events...</translation>
    </message>
    <message>
        <source>디스크 공간이 부족해 가장 오래된 리플레이 녹화를 지웠습니다.</source>
        <translation>Low disk space: the oldest replay recording was deleted.</translation>
    </message>
    <message>
        <source>리플레이 내보내기 완료: %1</source>
        <translation>Replay export finished: %1</translation>
    </message>
    <message>
        <source>리플레이 내보내기 실패: %1</source>
        <translation>Replay export failed: %1</translation>
    </message>
    <message>
        <source>There is no replay session folder.</source>
        <translation>There is no replay session folder.</translation>
    </message>
    <message>
        <source>Stop the replay recording before Delete All.</source>
        <translation>Stop the replay recording before Delete All.</translation>
    </message>
    <message>
        <source>Wait for the export to finish before Delete All.</source>
        <translation>Wait for the export to finish before Delete All.</translation>
    </message>
    <message>
        <source>%1 recording file(s) could not be deleted.</source>
        <translation>%1 recording file(s) could not be deleted.</translation>
    </message>
</context>
<context>
    <name>tolv::replay::ReplayPanel</name>
    <message>
        <source>이벤트 텍스트·태그로 목록 거르기</source>
        <translation>Filter the list by event text or tags</translation>
    </message>
    <message>
        <source>검색</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>검색 지우기</source>
        <translation>Clear search</translation>
    </message>
    <message>
        <source>라이브</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>라이브(빨강): 새 이벤트가 지금 시각 기준 / 꺼짐: 컨트롤러에 보이는 시각 기준</source>
        <translation>Live (red): new events use the current time / Off: they use the time shown in the controller</translation>
    </message>
    <message>
        <source>마크</source>
        <translation>Mark</translation>
    </message>
    <message>
        <source>현재 모드의 시각을 In으로 새 이벤트 시작</source>
        <translation>Start a new event with the current mode&apos;s time as In</translation>
    </message>
    <message>
        <source>In으로 시작한 이벤트를 끝냄</source>
        <translation>End the event started with In</translation>
    </message>
    <message>
        <source>지난 %1초를 바로 이벤트로</source>
        <translation>Create an event from the last %1 seconds right away</translation>
    </message>
    <message>
        <source>A와 B 맞바꾸기</source>
        <translation>Swap A and B</translation>
    </message>
    <message>
        <source>쿼드 뷰</source>
        <translation>Quad View</translation>
    </message>
    <message>
        <source>채널 C·D를 더해 4채널을 리플레이 멀티뷰에 2x2로</source>
        <translation>Add channels C and D and show all 4 channels as 2x2 in the replay MultiView</translation>
    </message>
    <message>
        <source>클립 내보내기</source>
        <translation>Export Clip</translation>
    </message>
    <message>
        <source>이벤트를 영상 파일로 내보내기</source>
        <translation>Export events as video files</translation>
    </message>
    <message>
        <source>인스턴트 리플레이 구성</source>
        <translation>Configure Instant Replay</translation>
    </message>
    <message>
        <source>리플레이 녹화 시작 / 정지</source>
        <translation>Start / stop replay recording</translation>
    </message>
    <message>
        <source>현재 위치부터 재생 / 일시 정지</source>
        <translation>Play from the current position / pause</translation>
    </message>
    <message>
        <source>거꾸로 재생</source>
        <translation>Play backwards</translation>
    </message>
    <message>
        <source>마지막 이벤트를 출력으로 재생 (끝나면 이전 입력으로 돌아감)</source>
        <translation>Play the last event to Output (returns to the previous input when finished)</translation>
    </message>
    <message>
        <source>이벤트 재생</source>
        <translation>Play Events</translation>
    </message>
    <message>
        <source>선택한 이벤트를 차례로 재생</source>
        <translation>Play the selected events in order</translation>
    </message>
    <message>
        <source>이전 이벤트·앵글</source>
        <translation>Previous event / angle</translation>
    </message>
    <message>
        <source>다음 이벤트·앵글</source>
        <translation>Next event / angle</translation>
    </message>
    <message>
        <source>반복</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>이벤트 재생 반복</source>
        <translation>Loop event playback</translation>
    </message>
    <message>
        <source>이벤트 재생 중 배경 음악</source>
        <translation>Background music during event playback</translation>
    </message>
    <message>
        <source>재생 속도 0~100% (마우스 휠로도 바꿈)</source>
        <translation>Playback speed 0–100% (can also be changed with the mouse wheel)</translation>
    </message>
    <message>
        <source>위치 막대 확대 (최근 2분)</source>
        <translation>Zoom the position bar (last 2 minutes)</translation>
    </message>
    <message>
        <source>라이브로 (가장 최근 프레임)</source>
        <translation>Go to live (latest frame)</translation>
    </message>
    <message>
        <source>인스턴트 리플레이: %1</source>
        <translation>Instant Replay: %1</translation>
    </message>
    <message>
        <source>P 버튼 동작은 아직 확인하지 못해 비활성입니다</source>
        <translation>The P button is disabled because its function has not been confirmed yet</translation>
    </message>
    <message>
        <source>채널 %1 앵글 %2</source>
        <translation>Channel %1, angle %2</translation>
    </message>
    <message>
        <source>이벤트 목록 %1</source>
        <translation>Event List %1</translation>
    </message>
    <message>
        <source>%1 남음</source>
        <translation>%1 remaining</translation>
    </message>
    <message>
        <source>선택한 이벤트 재생</source>
        <translation>Play Selected Event</translation>
    </message>
    <message>
        <source>선택한 이벤트를 출력으로 재생</source>
        <translation>Play Selected Event to Output</translation>
    </message>
    <message>
        <source>모든 이벤트 재생</source>
        <translation>Play all events</translation>
    </message>
    <message>
        <source>모든 이벤트를 출력으로 재생</source>
        <translation>Play All Events to Output</translation>
    </message>
    <message>
        <source>ID로 재생...</source>
        <translation>Play by ID...</translation>
    </message>
    <message>
        <source>이벤트 재생 멈춤</source>
        <translation>Stop event playback</translation>
    </message>
    <message>
        <source>길이</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>속도</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>출력 %1</source>
        <translation>Output %1</translation>
    </message>
    <message>
        <source>태그</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>텍스트</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>앵글 %1 텍스트...</source>
        <translation>Angle %1 Text...</translation>
    </message>
    <message>
        <source>앵글 텍스트</source>
        <translation>Angle Text</translation>
    </message>
    <message>
        <source>텍스트:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>텍스트...</source>
        <translation>Text...</translation>
    </message>
    <message>
        <source>이벤트 텍스트</source>
        <translation>Event Text</translation>
    </message>
    <message>
        <source>현재 속도</source>
        <translation>Current Speed</translation>
    </message>
    <message>
        <source>잘라내기</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>복사</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>붙여넣기</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>복제</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>삭제</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>위로</source>
        <translation>Move Up</translation>
    </message>
    <message>
        <source>아래로</source>
        <translation>Move Down</translation>
    </message>
    <message>
        <source>목록으로 이동</source>
        <translation>Move to List</translation>
    </message>
    <message>
        <source>목록으로 복사</source>
        <translation>Copy to List</translation>
    </message>
    <message>
        <source>In을 현재 위치로</source>
        <translation>Set In to Current Position</translation>
    </message>
    <message>
        <source>Out을 현재 위치로</source>
        <translation>Set Out to Current Position</translation>
    </message>
    <message>
        <source>In으로 이동</source>
        <translation>Go to In</translation>
    </message>
    <message>
        <source>Out으로 이동</source>
        <translation>Go to Out</translation>
    </message>
    <message>
        <source>리플레이</source>
        <translation>Replay</translation>
    </message>
    <message>
        <source>재생 메뉴</source>
        <translation>Play Menu</translation>
    </message>
    <message>
        <source>인스턴트 리플레이: 리플레이 녹화기가 돌고 있지 않아 녹화된 것이 없습니다. 패널 아래쪽 재생 줄의 ● (리플레이 녹화 시작 / 정지)를 눌러 녹화를 시작하세요.</source>
        <translation>Instant Replay: The replay recorder is not running, so nothing has been recorded. Start it with ● (Start / stop replay recording) in the panel&apos;s transport row below.</translation>
    </message>
</context>
<context>
    <name>tolv::replay::ReplayPlayByIdDialog</name>
    <message>
        <source>ID로 재생</source>
        <translation>Play by ID</translation>
    </message>
    <message>
        <source>재생할 이벤트 ID (쉼표나 공백으로 구분)</source>
        <translation>Event IDs to play (separated by commas or spaces)</translation>
    </message>
    <message>
        <source>예: 0001, 0004, 0007</source>
        <translation>e.g. 0001, 0004, 0007</translation>
    </message>
    <message>
        <source>재생</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>출력으로 재생</source>
        <translation>Play to Output</translation>
    </message>
    <message>
        <source>닫기</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>tolv::replay::ReplayRecorder</name>
    <message>
        <source>리플레이 녹화를 쓸 수 없어 멈췄습니다: %1</source>
        <translation>Replay recording stopped because it cannot be written: %1</translation>
    </message>
    <message>
        <source>디스크 공간이 부족해 리플레이 녹화를 멈췄습니다.</source>
        <translation>Replay recording stopped because the disk is running out of space.</translation>
    </message>
</context>
<context>
    <name>tolv::replay::ReplayScrubBar</name>
    <message>
        <source>클릭하거나 끌어서 위치 이동</source>
        <translation>Click or drag to change the position</translation>
    </message>
</context>
<context>
    <name>tolv::replay::ReplaySessionForm</name>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
    <message>
        <source>클립</source>
        <translation>Clips</translation>
    </message>
    <message>
        <source>출력 %1</source>
        <translation>Output %1</translation>
    </message>
    <message>
        <source>중요: 인스턴트 리플레이 시스템 요구 사항 보기</source>
        <translation>Important: view the Instant Replay system requirements</translation>
    </message>
    <message>
        <source>세션 폴더</source>
        <translation>Session Folder</translation>
    </message>
    <message>
        <source>찾아보기</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>녹화 형식</source>
        <translation>Recording Format</translation>
    </message>
    <message>
        <source>품질</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>모두 삭제</source>
        <translation>Delete All</translation>
    </message>
    <message>
        <source>세션 폴더의 영상·음성·이벤트를 모두 지웁니다. 음악·태그 같은 설정은 남습니다.</source>
        <translation>Deletes all video, audio and events in the session folder. Settings such as music and tags are kept.</translation>
    </message>
    <message>
        <source>디스크 공간이 부족하면 이전 영상을 자동으로 지우기</source>
        <translation>Automatically Delete Old Footage When Disk Space Runs Low</translation>
    </message>
    <message>
        <source>카메라 녹화는 20분 단위로 나뉩니다. 공간이 부족하면 가장 오래된 20분을 지우고 계속 녹화합니다 (그 구간의 이벤트는 재생할 수 없게 됩니다). 끄면 녹화를 멈추고 알립니다.</source>
        <translation>Camera recordings are split into 20-minute segments. When space runs low, the oldest 20 minutes are deleted and recording continues (events in that part can no longer be played). When off, recording stops and you are notified.</translation>
    </message>
    <message>
        <source>녹화 버퍼:</source>
        <translation>Recording Buffer:</translation>
    </message>
    <message>
        <source>초</source>
        <translation>s</translation>
    </message>
    <message>
        <source>저장소 구성</source>
        <translation>Configure Storage</translation>
    </message>
    <message>
        <source>카메라마다 다른 드라이브를 지정합니다. 이미 녹화된 영상의 위치는 바뀌지 않습니다.</source>
        <translation>Assigns a different drive to each camera. The location of footage already recorded does not change.</translation>
    </message>
    <message>
        <source>카메라</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>재생 오디오 소스</source>
        <translation>Playback Audio Source</translation>
    </message>
    <message>
        <source>마스터 오디오 채널</source>
        <translation>Master Audio Channels</translation>
    </message>
    <message>
        <source>시작 전환</source>
        <translation>In Transition</translation>
    </message>
    <message>
        <source>종료 전환</source>
        <translation>Out Transition</translation>
    </message>
    <message>
        <source>이벤트 사이 전환</source>
        <translation>Transition Between Events</translation>
    </message>
    <message>
        <source>밀리초</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>리플레이 속도에 맞추기</source>
        <translation>Match Replay Speed</translation>
    </message>
    <message>
        <source>켜면 전환 시간도 재생 속도에 맞춰 늘어납니다 (50% 속도에서 200 ms 전환 = 400 ms).</source>
        <translation>When on, transition times are also stretched to match the playback speed (a 200 ms transition at 50% speed = 400 ms).</translation>
    </message>
    <message>
        <source>카메라 %1대 @ %2 Mbps 기준 녹화 가능 시간</source>
        <translation>Recording time available with %1 cameras @ %2 Mbps</translation>
    </message>
    <message>
        <source>이 세션이 쓰는 디스크 공간 0 GB</source>
        <translation>Disk space used by this session: 0 GB</translation>
    </message>
    <message>
        <source>카메라 %1대 @ %2 Mbps 기준 녹화 가능 시간 %3</source>
        <translation>Recording time available with %1 cameras @ %2 Mbps: %3</translation>
    </message>
    <message>
        <source>이 세션이 쓰는 디스크 공간 %1 GB</source>
        <translation>Disk space used by this session: %1 GB</translation>
    </message>
    <message>
        <source>리플레이 세션 폴더</source>
        <translation>Replay Session Folder</translation>
    </message>
    <message>
        <source>폴더 이름에 &quot;|&quot;가 있어 쓸 수 없습니다.</source>
        <translation>A folder name with &quot;|&quot; cannot be used.</translation>
    </message>
    <message>
        <source>이 세션 폴더의 영상·음성·이벤트를 모두 지울까요?
%1

음악·태그 같은 리플레이 설정은 남습니다.</source>
        <translation>Delete all video, audio and events of this session folder?
%1

Replay settings such as music and tags stay.</translation>
    </message>
    <message>
        <source>선택한 드라이브의 &apos;%1&apos; 폴더에 녹화합니다. 비슷한 크기의 드라이브에 카메라를 고르게 나누는 것이 좋습니다.</source>
        <translation>Recordings go to the &apos;%1&apos; folder on the selected drive. It is best to spread the cameras evenly over drives of similar size.</translation>
    </message>
    <message>
        <source>카메라 %1</source>
        <translation>Camera %1</translation>
    </message>
    <message>
        <source>세션</source>
        <translation>Session</translation>
    </message>
    <message>
        <source>인스턴트 리플레이 시스템 요구 사항</source>
        <translation>Instant Replay System Requirements</translation>
    </message>
    <message>
        <source>· 리플레이 녹화 전용 SSD (카메라마다 1080p59.94 HQ 약 5~10 MB/s)
· 카메라 4대 이상이면 8코어 이상 CPU (JPEG 프레임 인코딩)
· 녹화 형식은 모든 카메라 소스와 같아야 합니다
· 리플레이와 멀티코더는 동시에 녹화할 수 없습니다</source>
        <translation>· An SSD just for replay recording (about 5–10 MB/s per camera at 1080p59.94 HQ)
· With 4 or more cameras, a CPU with 8 or more cores (JPEG frame encoding)
· The recording format must be the same as every camera source
· Replay and the multi-recorder cannot record at the same time</translation>
    </message>
</context>
<context>
    <name>tolv::ui::AboutSettingsPage</name>
    <message>
        <source>화면·창·네트워크·HTTP 서버·멀티미디어·셰이더 도구. %1은 Qt를 동적 라이브러리로 쓰므로 사용자가 호환되는 Qt 빌드로 바꿀 수 있습니다.</source>
        <translation>Screens, windows, network, HTTP server, multimedia and shader tools. %1 uses Qt as dynamic libraries, so users can swap in a compatible Qt build.</translation>
    </message>
    <message>
        <source>LGPL v3 (공유 빌드)</source>
        <translation>LGPL v3 (shared build)</translation>
    </message>
    <message>
        <source>송출·SRT·멀티코더·FFmpeg 녹화 형식: libavcodec·libavformat·libavutil·libswscale·libswresample을 동적 라이브러리로 씁니다. 이 플랫폼에서는 운영체제의 FFmpeg 공유 라이브러리를 쓰며(%1에 동봉하지 않음), 사용자가 같은 이름의 다른 빌드로 바꿀 수 있습니다. 소프트웨어 H.264·HEVC 인코딩은 그 빌드의 libx264·libx265가 맡습니다.</source>
        <translation>Streaming, SRT, multi-recorder and the FFmpeg recording formats: libavcodec, libavformat, libavutil, libswscale and libswresample are used as dynamic libraries. On this platform the operating system&apos;s FFmpeg shared libraries are used (not shipped with %1), and users can swap in another build of the same name. Software H.264 and HEVC encoding is done by that build&apos;s libx264 and libx265.</translation>
    </message>
    <message>
        <source>LGPL v2.1 이상</source>
        <translation>LGPL v2.1 or later</translation>
    </message>
    <message>
        <source>Qt Multimedia의 FFmpeg 백엔드로 미디어 파일 디코드·MP4 녹화</source>
        <translation>Decoding media files and MP4 recording with Qt Multimedia&apos;s FFmpeg backend</translation>
    </message>
    <message>
        <source>LGPL v2 이상</source>
        <translation>LGPL v2 or later</translation>
    </message>
    <message>
        <source>MP3 녹화: 녹화할 때 불러오는 %1(운영체제의 LAME 패키지)이며, 사용자가 같은 이름의 다른 빌드로 바꿀 수 있습니다. 소스: LAME 프로젝트의 소스 배포판.</source>
        <translation>MP3 recording: %1 (the operating system&apos;s LAME package), loaded when recording, which users can swap for another build of the same name. Source: the LAME project&apos;s source release.</translation>
    </message>
    <message>
        <source>SRT 송출과 입력: FFmpeg(libavformat)이 쓰는 SRT 라이브러리. 소스: SRT Alliance의 소스 배포판.</source>
        <translation>SRT streaming and input: the SRT library FFmpeg (libavformat) uses. Source: the SRT Alliance&apos;s source release.</translation>
    </message>
    <message>
        <source>SRT 암호화: FFmpeg(libavformat)의 SRT 빌드가 쓰는 암호 라이브러리. 소스: Mbed TLS 프로젝트의 소스 배포판.</source>
        <translation>SRT encryption: the cryptography library FFmpeg&apos;s (libavformat) SRT build uses. Source: the Mbed TLS project&apos;s source release.</translation>
    </message>
    <message>
        <source>운영체제</source>
        <translation>Operating system</translation>
    </message>
    <message>
        <source>Linux 구성요소</source>
        <translation>Linux components</translation>
    </message>
    <message>
        <source>Linux에서 카메라(V4L2)와 마이크·소리(PulseAudio) (%1에 동봉하지 않음)</source>
        <translation>Cameras (V4L2) and microphones and sound (PulseAudio) on Linux (not shipped with %1)</translation>
    </message>
    <message>
        <source>AI 오디오 믹스의 말소리 감지(Xiph.Org), 이 컴퓨터 안에서만 동작합니다. 소스: 운영체제의 speexdsp 패키지.</source>
        <translation>Speech detection of the AI audio mix (Xiph.Org), working only inside this computer. Source: the operating system&apos;s speexdsp package.</translation>
    </message>
    <message>
        <source>한글과 라틴 문자의 화면 글꼴</source>
        <translation>Screen fonts for Hangul and Latin letters</translation>
    </message>
    <message>
        <source>뉴스 바 티커의 자동 날씨 자료(노르웨이 기상청). 뉴스 바가 날씨 선택 &apos;MET Norway 자동&apos;을 쓸 때만 받습니다. 표시 의무: &quot;Weather data: MET Norway&quot;</source>
        <translation>Automatic weather data for the news bar ticker (Norwegian Meteorological Institute). Fetched only when the news bar uses the weather choice &apos;MET Norway automatic&apos;. Required credit: &quot;Weather data: MET Norway&quot;</translation>
    </message>
    <message>
        <source>기상청 단기예보 조회서비스</source>
        <translation>KMA short-term forecast service</translation>
    </message>
    <message>
        <source>공공누리 제1유형 (출처표시)</source>
        <translation>KOGL Type 1 (attribution)</translation>
    </message>
    <message>
        <source>뉴스 바 티커의 국내 날씨 자료(공공데이터포털). 제품의 자체 서비스를 거쳐 받습니다. 상업적 이용 가능. 표시 의무: &quot;자료: 기상청&quot;</source>
        <translation>Domestic weather data for the news bar ticker (Public Data Portal), fetched through the product&apos;s own service. Commercial use allowed. Required credit: &quot;Source: KMA&quot;</translation>
    </message>
    <message>
        <source>불러오지 않음</source>
        <translation>Not loaded</translation>
    </message>
    <message>
        <source>AI 비전의 로컬 추론: 실행할 때 불러오는 ONNX Runtime 동적 라이브러리(CPU). 소스: Microsoft의 소스 배포판.</source>
        <translation>Local inference of AI vision: the ONNX Runtime dynamic library (CPU), loaded when run. Source: Microsoft&apos;s source release.</translation>
    </message>
    <message>
        <source>AI 비전: 사람 찾기 모델 (Megvii, %1 안에 그대로 포함). SHA-256 %2. 출처: %3</source>
        <translation>AI vision: the person-finding model (Megvii, included as it is in %1). SHA-256 %2. Source: %3</translation>
    </message>
    <message>
        <source>AI 비전: 얼굴과 눈·코·입 위치를 찾는 모델 (OpenCV Zoo). SHA-256 %1. 출처: %2</source>
        <translation>AI vision: the model that finds faces and the positions of eyes, nose and mouth (OpenCV Zoo). SHA-256 %1. Source: %2</translation>
    </message>
    <message>
        <source>원격 카메라·화면 링크의 QR 코드. 소스: Project Nayuki의 소스 배포판(운영체제의 qrcodegen 패키지).</source>
        <translation>QR codes of the remote camera and screen links. Source: Project Nayuki&apos;s source release (the operating system&apos;s qrcodegen package).</translation>
    </message>
    <message>
        <source>OMT 입력: VMX 코덱(libvmx)과 참조 라이브러리 libomtnet을 따라 작성한 OMT 프로토콜 구현</source>
        <translation>OMT input: an OMT protocol implementation written after the VMX codec (libvmx) and the reference library libomtnet</translation>
    </message>
    <message>
        <source>NDI SDK 라이선스 (Vizrt NDI AB)</source>
        <translation>NDI SDK licence (Vizrt NDI AB)</translation>
    </message>
    <message>
        <source>NDI 입력: 실행할 때 불러오는 NDI 런타임(시스템 라이브러리 폴더의 %1)이며, 런타임 자체의 라이선스 고지를 따릅니다. NDI SDK 라이선스와 NDI 웹 주소: %2</source>
        <translation>NDI input: the NDI runtime (%1 in the system library folder), loaded when run, under the runtime&apos;s own licence notice. NDI SDK licence and NDI web address: %2</translation>
    </message>
    <message>
        <source>에디션:</source>
        <translation>Edition:</translation>
    </message>
    <message>
        <source>최대 해상도:</source>
        <translation>Maximum resolution:</translation>
    </message>
    <message>
        <source>입력:</source>
        <translation>Input:</translation>
    </message>
    <message>
        <source>제한 없음</source>
        <translation>No limit</translation>
    </message>
    <message>
        <source>&lt;b&gt;업데이트&lt;/b&gt;</source>
        <translation>&lt;b&gt;Updates&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;파일 연결&lt;/b&gt;</source>
        <translation>&lt;b&gt;File associations&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;사용한 오픈 소스 구성요소&lt;/b&gt;</source>
        <translation>&lt;b&gt;Open source components used&lt;/b&gt;</translation>
    </message>
    <message>
        <source>%1은 독립된 프로그램이며, LGPL 라이브러리는 동적으로 연결되어 있어 사용자가 같은 이름의 호환 빌드로 바꿀 수 있습니다.</source>
        <translation>%1 is an independent program; the LGPL libraries are linked dynamically, so users can swap in compatible builds of the same name.</translation>
    </message>
    <message>
        <source>운영체제 구성요소: 별도 라이선스 파일 없음</source>
        <translation>Operating system component: no separate licence file</translation>
    </message>
    <message>
        <source>(라이선스 파일을 찾을 수 없음: %1)</source>
        <translation>(licence file not found: %1)</translation>
    </message>
</context>
<context>
    <name>tolv::ui::AiAudioInputPage</name>
    <message>
        <source>AI 사용</source>
        <translation>Use AI</translation>
    </message>
    <message>
        <source>기본은 꺼짐(수동 믹스)입니다. 켜면 AI가 페이더 앞의 단계에서만 이 입력의 크기를 맞춥니다. 페이더는 움직이지 않으며 최종 크기는 페이더 × AI 단계입니다.</source>
        <translation>Off by default (manual mixing). When on, the AI sets the level of this input only in its stage before the fader. The fader never moves; the final level is fader × AI stage.</translation>
    </message>
    <message>
        <source>역할</source>
        <translation>Role</translation>
    </message>
    <message>
        <source>장치 채널</source>
        <translation>Device channels</translation>
    </message>
    <message>
        <source>지금</source>
        <translation>Now</translation>
    </message>
    <message>
        <source>BGM: 출력에 나가는 AI 마이크에서 말소리가 나오면 줄였다가, 말이 끝나면 되돌립니다 (설정 &gt; 오디오 &gt; AI 오디오).</source>
        <translation>BGM: lowered when speech comes from an AI mic that reaches an output, and brought back when the speech ends (Settings &gt; Audio &gt; AI audio).</translation>
    </message>
    <message>
        <source>MIC: 말소리를 다른 AI 마이크와 같은 크기(목표 %1 LUFS)로 맞춥니다. 말할 때만 배우고 쉬는 동안은 그대로 둡니다.</source>
        <translation>MIC: brings the speech to the same level as the other AI mics (target %1 LUFS). It learns only while someone speaks and holds during pauses.</translation>
    </message>
    <message>
        <source>MIC 또는 BGM을 고르면 AI가 동작합니다. 역할이 없으면 AI를 켜도 아무것도 바꾸지 않습니다.</source>
        <translation>Choose MIC or BGM for the AI to work. Without a role, turning AI on changes nothing.</translation>
    </message>
    <message>
        <source>채널 %1</source>
        <translation>Channel %1</translation>
    </message>
    <message>
        <source>장치를 찾을 수 없습니다</source>
        <translation>Device not found</translation>
    </message>
    <message>
        <source>AI 꺼짐: 소리를 바꾸지 않습니다</source>
        <translation>AI off: the sound is not changed</translation>
    </message>
    <message>
        <source>AI 게인 %1</source>
        <translation>AI gain %1</translation>
    </message>
    <message>
        <source>말소리 감지</source>
        <translation>Speech detected</translation>
    </message>
    <message>
        <source>조용함 (게인 유지)</source>
        <translation>Quiet (gain held)</translation>
    </message>
    <message>
        <source>출력에 나갑니다: 말하면 BGM을 줄입니다</source>
        <translation>Reaches an output: speaking lowers the BGM</translation>
    </message>
    <message>
        <source>BGM을 줄이지 않습니다: %1</source>
        <translation>Does not lower the BGM: %1</translation>
    </message>
    <message>
        <source>AI 단계 %1</source>
        <translation>AI stage %1</translation>
    </message>
    <message>
        <source>말소리 아래로 줄임</source>
        <translation>Lowered under the speech</translation>
    </message>
    <message>
        <source>말소리 없음</source>
        <translation>No speech</translation>
    </message>
    <message>
        <source>역할이 없어 AI가 동작하지 않습니다</source>
        <translation>No role, so the AI does nothing</translation>
    </message>
    <message numerus="yes">
        <source>이 장치: %n채널</source>
        <translation>
            <numerusform>This device: %n channel</numerusform>
            <numerusform>This device: %n channels</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolv::ui::AiAudioSettingsGroup</name>
    <message>
        <source> 초</source>
        <translation> s</translation>
    </message>
    <message>
        <source>AI 오디오</source>
        <translation>AI audio</translation>
    </message>
    <message>
        <source>입력마다 오디오 믹서의 AI 버튼으로 켭니다 (기본은 모두 꺼짐). AI는 이 컴퓨터 안에서만 동작하며 페이더를 움직이지 않습니다.</source>
        <translation>Turn it on per input with the AI button in the Audio Mixer (all off by default). The AI runs only on this computer and never moves a fader.</translation>
    </message>
    <message>
        <source>AI 마이크의 말소리를 모두 이 크기(짧은 구간 라우드니스)로 맞춥니다. 기본 -20 LUFS.</source>
        <translation>Brings the speech of every AI mic to this level (short-term loudness). Default -20 LUFS.</translation>
    </message>
    <message>
        <source>말소리 목표 크기:</source>
        <translation>Speech target level:</translation>
    </message>
    <message>
        <source>말하지 않는 마이크 자동으로 줄이기</source>
        <translation>Automatically lower mics nobody speaks into</translation>
    </message>
    <message>
        <source>여러 AI 마이크가 열려 있을 때 말하는 마이크에 몫을 더 주고 나머지는 줄여 방 소리와 울림이 쌓이지 않게 합니다 (기본 꺼짐).</source>
        <translation>With several AI mics open, gives more share to the mic in use and lowers the others so room sound and echo do not add up (off by default).</translation>
    </message>
    <message>
        <source>BGM 종류</source>
        <translation>BGM types</translation>
    </message>
    <message>
        <source>추가</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>이름 바꾸기</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>삭제</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>줄이는 방식:</source>
        <translation>How to lower:</translation>
    </message>
    <message>
        <source>음악을 말소리 아래에서 얼마나 또렷하게 둘지 정합니다. AI가 말소리와 음악의 크기를 계속 재서 맞춥니다.</source>
        <translation>How present the music stays under the speech. The AI keeps measuring speech and music and adjusts.</translation>
    </message>
    <message>
        <source>음악의 존재감:</source>
        <translation>Music presence:</translation>
    </message>
    <message>
        <source>가장 작게:</source>
        <translation>Lowest:</translation>
    </message>
    <message>
        <source>가장 크게:</source>
        <translation>Highest:</translation>
    </message>
    <message>
        <source>평소 크기:</source>
        <translation>Normal level:</translation>
    </message>
    <message>
        <source>말할 때 크기:</source>
        <translation>Level while speaking:</translation>
    </message>
    <message>
        <source>줄이는 시간:</source>
        <translation>Lowering time:</translation>
    </message>
    <message>
        <source>말이 끝난 뒤 기다림:</source>
        <translation>Wait after speech:</translation>
    </message>
    <message>
        <source>되돌리는 시간:</source>
        <translation>Return time:</translation>
    </message>
    <message>
        <source>말할 때: 말소리보다 %1 LU 아래 · 말 없을 때: %2 LUFS. AI가 음악과 말소리의 크기를 계속 재서 맞춥니다.</source>
        <translation>While speaking: %1 LU under the speech · without speech: %2 LUFS. The AI keeps measuring music and speech and adjusts.</translation>
    </message>
    <message>
        <source>페이더 크기의 %1 % (%2) → %3 % (%4)</source>
        <translation>%1 % (%2) → %3 % (%4) of the fader level</translation>
    </message>
    <message>
        <source>BGM 종류 추가</source>
        <translation>Add BGM type</translation>
    </message>
    <message>
        <source>이름:</source>
        <translation>Name:</translation>
    </message>
</context>
<context>
    <name>tolv::ui::AiAudioUi</name>
    <message>
        <source>AI: 역할 없음</source>
        <translation>AI: no role</translation>
    </message>
    <message>
        <source>출력에 나갑니다</source>
        <translation>Reaches an output</translation>
    </message>
    <message>
        <source>소리가 없는 입력</source>
        <translation>Input without sound</translation>
    </message>
    <message>
        <source>음소거되어 있습니다</source>
        <translation>It is muted</translation>
    </message>
    <message>
        <source>마스터·버스 어디에도 보내지 않습니다</source>
        <translation>Sent to neither Master nor a bus</translation>
    </message>
    <message>
        <source>지금 출력에 들리지 않습니다 (자동 믹스 / 전환)</source>
        <translation>Not heard in the output now (Auto Mix / transition)</translation>
    </message>
    <message>
        <source>페이더가 내려가 있습니다</source>
        <translation>The fader is down</translation>
    </message>
    <message>
        <source>마스터가 꺼져 있거나 내려가 있습니다</source>
        <translation>Master is off or down</translation>
    </message>
    <message>
        <source>버스가 꺼져 있거나 내려가 있습니다</source>
        <translation>The bus is off or down</translation>
    </message>
    <message>
        <source>출력으로 나가는 경로가 없습니다</source>
        <translation>No path to an output</translation>
    </message>
    <message>
        <source>출력에서 너무 작습니다</source>
        <translation>Too quiet in the output</translation>
    </message>
    <message>
        <source>훨씬 조용하게</source>
        <translation>Much quieter</translation>
    </message>
    <message>
        <source>조용하게</source>
        <translation>Quieter</translation>
    </message>
    <message>
        <source>또렷하게</source>
        <translation>More present</translation>
    </message>
    <message>
        <source>훨씬 또렷하게</source>
        <translation>Much more present</translation>
    </message>
    <message>
        <source>기본</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>정해 둔 값으로 줄이기</source>
        <translation>Lower by set values</translation>
    </message>
    <message>
        <source>AI 자동</source>
        <translation>AI auto</translation>
    </message>
    <message>
        <source>두 방식 모두 페이더는 움직이지 않습니다. 페이더 앞의 AI 단계에서만 줄였다가 되돌립니다.</source>
        <translation>Neither mode moves the fader. Only the AI stage before the fader lowers the level and brings it back.</translation>
    </message>
    <message>
        <source>AI 사용</source>
        <translation>Use AI</translation>
    </message>
    <message>
        <source>역할 없음</source>
        <translation>No role</translation>
    </message>
    <message>
        <source>오디오 역할 · AI</source>
        <translation>Audio role · AI</translation>
    </message>
</context>
<context>
    <name>tolv::ui::AiCameraTab</name>
    <message>
        <source>%1×</source>
        <translation>%1×</translation>
    </message>
    <message>
        <source>%1초 뒤 다시 시작</source>
        <translation>Restart after %1 s</translation>
    </message>
    <message>
        <source>AI 카메라 사용</source>
        <translation>Use the AI camera</translation>
    </message>
    <message>
        <source>사람을 찾아 구도를 맞춥니다. PTZ 카메라는 카메라를 움직이고, 그 밖의 입력은 화면을 잘라 확대합니다.</source>
        <translation>Finds people and frames them. A PTZ camera is moved; other inputs are cropped and zoomed.</translation>
    </message>
    <message>
        <source>AI트랙 카테고리의 카메라 입력은 이 상자를 켜지 않아도 AI 카메라가 동작합니다.</source>
        <translation>Camera inputs in the AI Track category run the AI camera without this box.</translation>
    </message>
    <message>
        <source>자동 (PTZ 장치가 있으면 PTZ)</source>
        <translation>Automatic (PTZ when there is a PTZ device)</translation>
    </message>
    <message>
        <source>디지털 (잘라서 확대)</source>
        <translation>Digital (crop and zoom)</translation>
    </message>
    <message>
        <source>PTZ 따라가기</source>
        <translation>PTZ follow</translation>
    </message>
    <message>
        <source>방식</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>PTZ 따라가기는 입력 설정 &gt; PTZ의 장치를 움직입니다.</source>
        <translation>PTZ follow moves the device of Input Settings &gt; PTZ.</translation>
    </message>
    <message>
        <source>클로즈업</source>
        <translation>Close-up</translation>
    </message>
    <message>
        <source>바스트</source>
        <translation>Bust</translation>
    </message>
    <message>
        <source>미디엄</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>전신</source>
        <translation>Full body</translation>
    </message>
    <message>
        <source>크기 맞춤 (레이아웃)</source>
        <translation>Size matching (layouts)</translation>
    </message>
    <message>
        <source>구도</source>
        <translation>Framing</translation>
    </message>
    <message>
        <source>크기 맞춤: 오른쪽의 머리 높이와 눈높이에 맞춥니다 (여러 박스 레이아웃에서 인물 크기를 같게).</source>
        <translation>Size matching: fits the head height and eye line on the right (the same person size across multi-box layouts).</translation>
    </message>
    <message>
        <source>가장 큰 사람</source>
        <translation>Largest person</translation>
    </message>
    <message>
        <source>가운데 사람</source>
        <translation>Centre person</translation>
    </message>
    <message>
        <source>모두 함께</source>
        <translation>Everyone together</translation>
    </message>
    <message>
        <source>대상</source>
        <translation>Subject</translation>
    </message>
    <message>
        <source>구도 기본값</source>
        <translation>Framing defaults</translation>
    </message>
    <message>
        <source>헤드룸</source>
        <translation>Headroom</translation>
    </message>
    <message>
        <source>머리 위 여백 (화면 높이의 %)</source>
        <translation>Space above the head (% of the picture height)</translation>
    </message>
    <message>
        <source>리드룸</source>
        <translation>Lead room</translation>
    </message>
    <message>
        <source>얼굴이 향한 쪽에 더 두는 여백 (화면 너비의 %)</source>
        <translation>Extra space on the side the face looks to (% of the picture width)</translation>
    </message>
    <message>
        <source>자동 (화질 유지)</source>
        <translation>Automatic (keep quality)</translation>
    </message>
    <message>
        <source>최대 확대</source>
        <translation>Maximum zoom</translation>
    </message>
    <message>
        <source>디지털 확대의 한계. 자동은 원본 해상도까지만 확대합니다 (4K → 1080p는 2배, HD 원본은 1.5배).</source>
        <translation>The limit of digital zoom. Automatic zooms only up to the source resolution (2× for 4K → 1080p, 1.5× for an HD source).</translation>
    </message>
    <message>
        <source>데드존</source>
        <translation>Dead zone</translation>
    </message>
    <message>
        <source>인물이 이만큼 벗어나기 전에는 움직이지 않습니다 (떨림 방지).</source>
        <translation>Does not move until the person is this far off (against jitter).</translation>
    </message>
    <message>
        <source> 초</source>
        <translation> s</translation>
    </message>
    <message>
        <source>반응 시간</source>
        <translation>Reaction time</translation>
    </message>
    <message>
        <source>새 구도로 옮겨 가는 데 걸리는 시간. 길수록 부드럽습니다.</source>
        <translation>The time taken to move to a new framing. Longer is smoother.</translation>
    </message>
    <message>
        <source>방송 중(PGM)일 때</source>
        <translation>While on air (PGM)</translation>
    </message>
    <message>
        <source>출력에 나가는 동안의 규칙. 구도를 크게 바꾸는 일은 출력에 없을 때(미리보기 포함) 합니다.</source>
        <translation>The rule while it is on the output. Big framing changes happen while it is not on the output (preview included).</translation>
    </message>
    <message>
        <source>움직이지 않음</source>
        <translation>Do not move</translation>
    </message>
    <message>
        <source>데드존 밖에서만 천천히</source>
        <translation>Slowly, only outside the dead zone</translation>
    </message>
    <message>
        <source>수동 조작 뒤</source>
        <translation>After manual control</translation>
    </message>
    <message>
        <source>PTZ를 직접 움직이거나 위치·자르기를 바꾸거나 PTZ 위치를 불러오면 AI가 그 입력에서 멈춥니다.</source>
        <translation>Moving the PTZ by hand, changing position or crop, or recalling a PTZ position stops the AI on that input.</translation>
    </message>
    <message>
        <source>일시정지한 채로 두기</source>
        <translation>Stay paused</translation>
    </message>
    <message>
        <source>정수리에서 턱까지의 높이 (화면 높이의 %)</source>
        <translation>The height from the top of the head to the chin (% of the picture height)</translation>
    </message>
    <message>
        <source>헤드룸으로</source>
        <translation>As headroom</translation>
    </message>
    <message>
        <source>얼굴이 향한 쪽으로 남기는 여백 (화면 너비의 %). 레이아웃에서는 화면 가운데를 보는 사람만</source>
        <translation>Space left on the side the face looks to (% of the picture width). In layouts only for people looking to the screen&apos;s centre</translation>
    </message>
    <message>
        <source>머리 높이</source>
        <translation>Head height</translation>
    </message>
    <message>
        <source>눈높이</source>
        <translation>Eye line</translation>
    </message>
    <message>
        <source>가로 위치</source>
        <translation>Horizontal position</translation>
    </message>
    <message>
        <source>시선 여백</source>
        <translation>Look room</translation>
    </message>
    <message>
        <source>이 입력 화면 기준. 레이아웃 상자 기준 값은 AICameraMatchLayout·AICameraMatchBox 함수가 바꿔 넣습니다.</source>
        <translation>Relative to this input&apos;s picture. The AICameraMatchLayout and AICameraMatchBox functions put in the values relative to a layout box.</translation>
    </message>
    <message>
        <source>AI 다시 시작</source>
        <translation>Restart AI</translation>
    </message>
    <message>
        <source>일시정지한 AI 카메라를 다시 시작합니다.</source>
        <translation>Restarts a paused AI camera.</translation>
    </message>
    <message>
        <source>분석 속도 (모든 입력)</source>
        <translation>Analysis rate (all inputs)</translation>
    </message>
    <message>
        <source>%1 fps</source>
        <translation>%1 fps</translation>
    </message>
    <message>
        <source>GPU로 분석</source>
        <translation>Analyse on the GPU</translation>
    </message>
    <message>
        <source>Windows는 DirectML, macOS는 CoreML. 끄면 CPU로 분석합니다. ZEVO를 다시 시작하면 적용됩니다.</source>
        <translation>DirectML on Windows, CoreML on macOS. When off, analysis runs on the CPU. Applies after ZEVO restarts.</translation>
    </message>
    <message>
        <source>이 입력은 AI 카메라를 쓸 수 없습니다 (카메라·영상·이미지·스트림·통화 입력에서 동작).</source>
        <translation>This input cannot use the AI camera (it works on camera, video, image, stream and call inputs).</translation>
    </message>
    <message>
        <source>상태: 꺼짐</source>
        <translation>State: off</translation>
    </message>
    <message>
        <source>AI 일시정지 (수동 조작: %1)</source>
        <translation>AI paused (manual control: %1)</translation>
    </message>
    <message>
        <source>상태: AI 비전을 준비하는 중…</source>
        <translation>State: preparing AI vision…</translation>
    </message>
    <message>
        <source>상태: AI 비전을 쓸 수 없습니다 (%1)</source>
        <translation>State: AI vision cannot be used (%1)</translation>
    </message>
    <message>
        <source>상태: 사람을 찾는 중</source>
        <translation>State: looking for people</translation>
    </message>
    <message>
        <source>상태: 따라가는 중 (PTZ)</source>
        <translation>State: following (PTZ)</translation>
    </message>
    <message>
        <source>상태: 구도 맞추는 중 (디지털, %1배)</source>
        <translation>State: framing (digital, %1×)</translation>
    </message>
    <message>
        <source>상태: 방송 중이라 움직이지 않음</source>
        <translation>State: not moving while on air</translation>
    </message>
    <message>
        <source> · 방송 중</source>
        <translation> · on air</translation>
    </message>
    <message>
        <source> · 확대 한계</source>
        <translation> · zoom limit</translation>
    </message>
    <message>
        <source>분석: %1, 프레임당 %2 ms</source>
        <translation>Analysis: %1, %2 ms a frame</translation>
    </message>
    <message numerus="yes">
        <source> · 사람 %n명</source>
        <translation>
            <numerusform> · %n person</numerusform>
            <numerusform> · %n people</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolv::ui::AiSettingsPage</name>
    <message>
        <source>AI 연결</source>
        <translation>AI Connections</translation>
    </message>
    <message>
        <source>AI 기능이 쓸 서비스를 고릅니다. 앞의 상자를 켠 항목만 씁니다(AI 기능은 다음 업데이트부터). API 키는 이 컴퓨터의 사용자 계정에만 저장되고 설정 내보내기·프리셋·로그에는 들어가지 않으며, [모델 불러오기]·[연결 확인]을 누를 때만 그 서비스로 보냅니다.</source>
        <translation>Choose the services the AI features will use. Only rows whose box is ticked are used (the AI features arrive in a later update). API keys are stored only in this computer&apos;s user account, never in settings exports, presets or logs, and are sent to their service only when you click [Load Models] or [Check Connection].</translation>
    </message>
    <message>
        <source>문서</source>
        <translation>Docs</translation>
    </message>
    <message>
        <source>API 키:</source>
        <translation>API Key:</translation>
    </message>
    <message>
        <source>키 보기</source>
        <translation>Show key</translation>
    </message>
    <message>
        <source>지우기</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>저장된 키를 지웁니다 (확인을 누르면 삭제)</source>
        <translation>Clears the stored key (deleted when you press OK)</translation>
    </message>
    <message>
        <source>모델:</source>
        <translation>Model:</translation>
    </message>
    <message>
        <source>모델을 고르세요</source>
        <translation>Choose a model</translation>
    </message>
    <message>
        <source>모델 ID</source>
        <translation>Model ID</translation>
    </message>
    <message>
        <source>모델 불러오기</source>
        <translation>Load Models</translation>
    </message>
    <message>
        <source>이 서비스에서 이 키로 쓸 수 있는 모델 목록을 받아 옵니다</source>
        <translation>Gets the list of models this key can use from the service</translation>
    </message>
    <message>
        <source>연결 확인</source>
        <translation>Check Connection</translation>
    </message>
    <message>
        <source>읽기만 하는 요청 하나로 키와 연결을 확인합니다 (생성·과금 없음)</source>
        <translation>Checks the key and the connection with one read-only request (nothing is generated or billed)</translation>
    </message>
    <message>
        <source>다시 찾기</source>
        <translation>Search Again</translation>
    </message>
    <message>
        <source>모델 폴더에서 whisper.cpp 모델 파일(ggml *.bin)을 다시 찾습니다</source>
        <translation>Searches the model folders for whisper.cpp model files (ggml *.bin) again</translation>
    </message>
    <message>
        <source>이 컴퓨터의 Ollama(포트 11434)·LM Studio(포트 1234)에 설치된 모델을 다시 찾습니다</source>
        <translation>Searches again for the models installed in Ollama (port 11434) and LM Studio (port 1234) on this computer</translation>
    </message>
    <message>
        <source>폴더 선택</source>
        <translation>Choose Folder</translation>
    </message>
    <message>
        <source>모델 파일이 있는 폴더를 고릅니다 (ZEVO의 모델 폴더와 함께 찾습니다)</source>
        <translation>Choose the folder with the model files (searched together with ZEVO&apos;s models folder)</translation>
    </message>
    <message>
        <source>키 숨기기</source>
        <translation>Hide key</translation>
    </message>
    <message>
        <source>새 키를 넣으면 바뀝니다</source>
        <translation>Enter a new key to replace it</translation>
    </message>
    <message>
        <source>키ID:비밀</source>
        <translation>keyID:secret</translation>
    </message>
    <message>
        <source>API 키 붙여 넣기</source>
        <translation>Paste the API key</translation>
    </message>
    <message>
        <source>확인을 누르면 저장됩니다</source>
        <translation>Saved when you press OK</translation>
    </message>
    <message>
        <source>지움 (확인을 누르면 삭제됩니다)</source>
        <translation>Cleared (deleted when you press OK)</translation>
    </message>
    <message>
        <source>저장된 키를 읽을 수 없습니다. 다시 넣으세요.</source>
        <translation>The stored key cannot be read. Enter it again.</translation>
    </message>
    <message>
        <source>저장된 키 없음</source>
        <translation>No key saved</translation>
    </message>
    <message>
        <source>저장됨 (끝 4자리 …%1)</source>
        <translation>Saved (ends in …%1)</translation>
    </message>
    <message>
        <source>저장됨</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>%1 항목의 %2 키 사용</source>
        <translation>Uses the %2 key from %1</translation>
    </message>
    <message>
        <source>%1 키가 없습니다.</source>
        <translation>No %1 key.</translation>
    </message>
    <message>
        <source>%1 항목에서 넣기</source>
        <translation>Enter it under %1</translation>
    </message>
    <message>
        <source>모델 목록을 받는 중…</source>
        <translation>Getting the model list…</translation>
    </message>
    <message>
        <source>이 키로 쓸 수 있는 모델이 없습니다.</source>
        <translation>No model is available to this key.</translation>
    </message>
    <message>
        <source>확인하는 중…</source>
        <translation>Checking…</translation>
    </message>
    <message>
        <source>이 컴퓨터에서 로컬 모델을 찾는 중…</source>
        <translation>Searching this computer for local models…</translation>
    </message>
    <message>
        <source>%1 (%2, 지금 찾을 수 없음)</source>
        <translation>%1 (%2, not found now)</translation>
    </message>
    <message>
        <source>설치된 로컬 모델 없음</source>
        <translation>No local model installed</translation>
    </message>
    <message>
        <source>찾는 폴더: %1</source>
        <translation>Folders searched: %1</translation>
    </message>
    <message>
        <source>아직 ZEVO가 지원하는 로컬 모델이 없습니다. 지원하는 모델을 설치하면 여기에 나오고 기본으로 선택됩니다.</source>
        <translation>ZEVO does not support a local model here yet. Once a supported model is installed, it appears here and is chosen by default.</translation>
    </message>
    <message>
        <source>whisper.cpp 모델 파일(ggml-*.bin)을 모델 폴더에 넣거나 [폴더 선택]으로 고르면 여기서 고를 수 있습니다.</source>
        <translation>Put whisper.cpp model files (ggml-*.bin) in the models folder, or pick a folder with [Choose Folder], to choose them here.</translation>
    </message>
    <message>
        <source>Ollama 또는 LM Studio를 설치하면(실행 중이어야 합니다) 여기서 고를 수 있습니다.</source>
        <translation>Install Ollama or LM Studio (it must be running) to choose a model here.</translation>
    </message>
    <message>
        <source>찾은 whisper.cpp 모델: %1개</source>
        <translation>whisper.cpp models found: %1</translation>
    </message>
    <message>
        <source>이 컴퓨터에서 찾은 모델: Ollama %1개, LM Studio %2개</source>
        <translation>Models found on this computer: Ollama %1, LM Studio %2</translation>
    </message>
    <message>
        <source>whisper.cpp 모델 폴더</source>
        <translation>whisper.cpp Model Folder</translation>
    </message>
    <message numerus="yes">
        <source>모델 %n개를 불러왔습니다.</source>
        <translation>
            <numerusform>Loaded %n model.</numerusform>
            <numerusform>Loaded %n models.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolv::ui::AlertsTab</name>
    <message>
        <source>경고</source>
        <translation>Alerts</translation>
    </message>
    <message>
        <source>볼륨 경고: 마스터가</source>
        <translation>Volume Alert: if Master stays below</translation>
    </message>
    <message>
        <source>아래로 5초 이어지면 &quot;볼륨 낮음&quot;</source>
        <translation>for 5 seconds, show &quot;Low Volume&quot;</translation>
    </message>
    <message>
        <source>페이드 투 블랙 경고: FTB가 켜져 있으면 &quot;페이드 투 블랙&quot;</source>
        <translation>Fade to Black Alert: show &quot;Fade to Black&quot; while FTB is on</translation>
    </message>
    <message>
        <source>녹화 안 함 경고: 녹화하고 있지 않으면 &quot;녹화 안 함&quot;</source>
        <translation>Not Recording Alert: show &quot;Not Recording&quot; when not recording</translation>
    </message>
    <message>
        <source>경고는 이 프로그램의 Output 모니터와 MultiView에만 보이고 송출·녹화에는 나가지 않습니다. 여러 경고가 겹치면 하나씩 보입니다.</source>
        <translation>Alerts appear only on this program&apos;s Output monitor and MultiView and are not sent to streams or recordings. When several alerts are active, they are shown one at a time.</translation>
    </message>
</context>
<context>
    <name>tolv::ui::AudioBusManagerDialog</name>
    <message>
        <source>오디오 버스 관리자</source>
        <translation>Audio Bus Manager</translation>
    </message>
    <message>
        <source>입력 필터</source>
        <translation>Input filter</translation>
    </message>
    <message>
        <source>모든 입력</source>
        <translation>All inputs</translation>
    </message>
    <message>
        <source>비디오·오디오 파일</source>
        <translation>Video and audio files</translation>
    </message>
    <message>
        <source>카메라</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>오디오 장치</source>
        <translation>Audio Device</translation>
    </message>
    <message>
        <source>닫기</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>입력</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>M</source>
        <translation>M</translation>
    </message>
    <message>
        <source>버스 믹서</source>
        <translation>Bus mixer</translation>
    </message>
</context>
<context>
    <name>tolv::ui::AudioEngineDialog</name>
    <message>
        <source>오디오 엔진</source>
        <translation>Audio Engine</translation>
    </message>
    <message>
        <source>상태</source>
        <translation>State</translation>
    </message>
    <message>
        <source>샘플 속도</source>
        <translation>Sample rate</translation>
    </message>
    <message>
        <source>비트 깊이</source>
        <translation>Bit depth</translation>
    </message>
    <message>
        <source>믹싱 오류</source>
        <translation>Mixing errors</translation>
    </message>
    <message>
        <source>이름</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>샘플</source>
        <translation>Samples</translation>
    </message>
    <message>
        <source>버린 샘플 (읽기 / 쓰기)</source>
        <translation>Dropped samples (read / write)</translation>
    </message>
    <message>
        <source>지연</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>닫기</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>실행 중</source>
        <translation>Running</translation>
    </message>
    <message>
        <source>멈춤</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>32비트 부동소수 (스테레오)</source>
        <translation>32-bit float (stereo)</translation>
    </message>
    <message>
        <source>믹서</source>
        <translation>Mixer</translation>
    </message>
    <message>
        <source>출력 (장치 없음)</source>
        <translation>Output (no device)</translation>
    </message>
    <message>
        <source>마스터</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>헤드폰</source>
        <translation>Headphones</translation>
    </message>
    <message>
        <source>버스 </source>
        <translation>Bus </translation>
    </message>
    <message>
        <source>출력: %1 (%2)</source>
        <translation>Output: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>tolv::ui::AudioInputDialog</name>
    <message>
        <source>입력 추가 - 오디오 입력</source>
        <translation>Add Input - Audio Input</translation>
    </message>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
    <message>
        <source>응용 프로그램 오디오</source>
        <translation>Application audio</translation>
    </message>
    <message>
        <source>시스템 오디오 (이 프로그램 소리 제외)</source>
        <translation>System Audio (excluding this program&apos;s sound)</translation>
    </message>
    <message>
        <source>새로 고침</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>여러 채널 장치(오디오 인터페이스)에서 이 입력이 받을 채널. 마이크 하나는 채널 하나(양쪽으로), 스테레오는 두 채널.</source>
        <translation>The channels this input takes from a multi-channel device (audio interface). One microphone is one channel (to both sides), stereo is two channels.</translation>
    </message>
    <message>
        <source>헤드폰에서 음소거</source>
        <translation>Mute in headphones</translation>
    </message>
    <message>
        <source>오디오 장치</source>
        <translation>Audio Device</translation>
    </message>
    <message>
        <source>애플리케이션</source>
        <translation>Application</translation>
    </message>
    <message>
        <source>오디오 포맷</source>
        <translation>Audio format</translation>
    </message>
    <message>
        <source>채널</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>(소리를 내는 응용 프로그램 없음)</source>
        <translation>(no application making sound)</translation>
    </message>
    <message>
        <source>채널 %1</source>
        <translation>Channel %1</translation>
    </message>
    <message numerus="yes">
        <source>%1 Hz %n채널 (엔진: 48000 Hz 32비트 부동소수 스테레오)</source>
        <translation>
            <numerusform>%1 Hz %n channel (engine: 48000 Hz 32-bit float stereo)</numerusform>
            <numerusform>%1 Hz %n channels (engine: 48000 Hz 32-bit float stereo)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolv::ui::AudioMixerPanel</name>
    <message>
        <source>버스 %1</source>
        <translation>Bus %1</translation>
    </message>
    <message>
        <source>모든 버스 버튼 표시</source>
        <translation>Show all bus buttons</translation>
    </message>
    <message>
        <source>버스 오디오 플러그인</source>
        <translation>Bus audio plug-ins</translation>
    </message>
    <message>
        <source>오른쪽 클릭: 이 줄 접기/펴기</source>
        <translation>Right-click: fold/unfold this row</translation>
    </message>
    <message>
        <source>볼륨 %1 dB · 끌기 또는 마우스 휠, 두 번 클릭: 0 dB</source>
        <translation>Volume %1 dB · drag or mouse wheel, double-click: 0 dB</translation>
    </message>
    <message>
        <source>이 입력 소리 켜기/끄기</source>
        <translation>This input&apos;s sound on/off</translation>
    </message>
    <message>
        <source>오디오 자동 믹스: 켜면 송출될 때 소리가 켜지고, 송출에서 빠지면 꺼집니다</source>
        <translation>Audio auto mixing: when on, the sound comes on when it goes to air and goes off when it leaves</translation>
    </message>
    <message>
        <source>솔로: 이 입력만 헤드폰으로 듣기 (오른쪽 클릭: 여러 입력 함께)</source>
        <translation>Solo: hear only this input in the headphones (right-click: several inputs together)</translation>
    </message>
    <message>
        <source>밸런스 (두 번 클릭: 가운데)</source>
        <translation>Balance (double-click: centre)</translation>
    </message>
    <message>
        <source>입력</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>소리가 있는 입력이 여기에 나옵니다</source>
        <translation>Inputs with sound appear here</translation>
    </message>
    <message>
        <source>마스터</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>녹화</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>출력</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>오디오 믹서</source>
        <translation>Audio Mixer</translation>
    </message>
</context>
<context>
    <name>tolv::ui::AudioOutputsPage</name>
    <message>
        <source>기본 재생 장치</source>
        <translation>Default playback device</translation>
    </message>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
    <message>
        <source>사용 (장치 없음)</source>
        <translation>On (no device)</translation>
    </message>
    <message>
        <source>마스터 출력</source>
        <translation>Master output</translation>
    </message>
    <message>
        <source>헤드폰</source>
        <translation>Headphones</translation>
    </message>
    <message>
        <source>마스터와 같은 장치·채널이면 헤드폰이 우선합니다. 그때 스피커에는 헤드폰 믹스가 나가고 마스터 페이더는 그 레벨을 바꾸지 않습니다.</source>
        <translation>When it is the same device and channels as the master, the headphones win. The speakers then get the headphone mix and the master fader does not change its level.</translation>
    </message>
    <message>
        <source>버스는 장치를 고르거나 &apos;사용 (장치 없음)&apos;을 고르면 켜지고 믹서에 버스 스트립이 생깁니다. 확인을 누르면 바로 적용됩니다.</source>
        <translation>A bus is turned on by choosing a device or &apos;On (no device)&apos;, and gets a bus strip in the mixer. Applies as soon as OK is pressed.</translation>
    </message>
    <message>
        <source>새 입력의 기본 버스</source>
        <translation>Default bus of a new input</translation>
    </message>
    <message>
        <source>마스터</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>오디오 믹서에 모든 버스 버튼 항상 표시</source>
        <translation>Always show every bus button in the audio mixer</translation>
    </message>
    <message>
        <source>%1 (연결 안 됨)</source>
        <translation>%1 (not connected)</translation>
    </message>
</context>
<context>
    <name>tolv::ui::AudioRoleBox</name>
    <message>
        <source>이 입력이 어떤 마이크인지 정합니다 (AI가 말소리 크기를 맞춤)</source>
        <translation>Which microphone this input is (the AI levels its speech)</translation>
    </message>
    <message>
        <source>이 입력이 어떤 음악인지 정합니다 (말할 때 AI가 줄였다가 되돌림)</source>
        <translation>Which music this input is (the AI lowers it while someone speaks and brings it back)</translation>
    </message>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
    <message>
        <source>(설정에 없는 종류)</source>
        <translation>(type not in the settings)</translation>
    </message>
</context>
<context>
    <name>tolv::ui::AudioSettingsPage</name>
    <message>
        <source>오디오 자동 믹스</source>
        <translation>Audio Auto Mix</translation>
    </message>
    <message>
        <source>새 입력의 소리가 출력(Program)을 따라 켜지고 꺼집니다.</source>
        <translation>A new input&apos;s sound turns on and off with the output (Program).</translation>
    </message>
    <message>
        <source>메인 창에 마스터 오디오 미터 표시</source>
        <translation>Show the master audio meter in the main window</translation>
    </message>
    <message>
        <source>입력 옆에 오디오 미터 표시</source>
        <translation>Show audio meters beside the inputs</translation>
    </message>
    <message>
        <source>선택한 카테고리에 따라 오디오 믹서 숨기기</source>
        <translation>Hide the audio mixer by the chosen category</translation>
    </message>
    <message>
        <source>오디오 믹서에서 마우스 휠 사용 안 함</source>
        <translation>No mouse wheel in the audio mixer</translation>
    </message>
    <message>
        <source>페이드 투 블랙에 오디오 포함</source>
        <translation>Include audio in fade to black</translation>
    </message>
    <message>
        <source>알림 소리 사용 (영상 통화 메시지 등)</source>
        <translation>Use notification sounds (video call messages and so on)</translation>
    </message>
    <message>
        <source>영상 통화(3단계)와 함께 동작합니다.</source>
        <translation>Works with video calls (phase 3).</translation>
    </message>
    <message>
        <source>기본 입력 오디오 지연:</source>
        <translation>Default input audio delay:</translation>
    </message>
    <message>
        <source>밀리초</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>오디오 갭 처리:</source>
        <translation>Audio gap handling:</translation>
    </message>
    <message>
        <source>Drop: 모자라면 무음을 넣고 넘치면 버립니다. Resample: 소리를 최대 0.5 % 늘이거나 줄여 끊김 없이 맞춥니다(아주 작은 음높이 변화).</source>
        <translation>Drop: silence is put in when short and extra is dropped. Resample: the sound is stretched or squeezed by up to 0.5 % to fit without breaks (a very small change in pitch).</translation>
    </message>
    <message>
        <source>기본 입력 솔로 모드:</source>
        <translation>Default input solo mode:</translation>
    </message>
    <message>
        <source>미터 프리페이더</source>
        <translation>Meters pre-fader</translation>
    </message>
    <message>
        <source>음성 단축키는 3단계입니다.</source>
        <translation>Voice shortcuts come in phase 3.</translation>
    </message>
    <message>
        <source>음성 단축키:</source>
        <translation>Voice shortcuts:</translation>
    </message>
    <message>
        <source>사용</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>오디오 소스:</source>
        <translation>Audio source:</translation>
    </message>
    <message>
        <source>테스트</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>신뢰도:</source>
        <translation>Confidence:</translation>
    </message>
    <message>
        <source>마스터 샘플 속도:</source>
        <translation>Master sample rate:</translation>
    </message>
    <message>
        <source>16비트 PCM</source>
        <translation>16-bit PCM</translation>
    </message>
    <message>
        <source>32비트 부동소수</source>
        <translation>32-bit float</translation>
    </message>
    <message>
        <source>마스터 비트 깊이:</source>
        <translation>Master bit depth:</translation>
    </message>
    <message>
        <source>마스터</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>녹화 오디오:</source>
        <translation>Recording audio:</translation>
    </message>
    <message>
        <source>48000 Hz 16비트 2채널</source>
        <translation>48000 Hz 16-bit 2 channels</translation>
    </message>
    <message>
        <source>형식:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>새 입력은 기본 지연·솔로 모드를 받습니다. 녹화·송출 오디오 소스 선택과 버스 조합은 출력 기능과 함께 정해집니다.</source>
        <translation>New inputs get the default delay and solo mode. The audio source choice and bus combinations of recording and streaming are settled with the output features.</translation>
    </message>
</context>
<context>
    <name>tolv::ui::AudioSettingsWindow</name>
    <message>
        <source>일반</source>
        <translation>General</translation>
    </message>
    <message>
        <source>플러그인</source>
        <translation>Plug-ins</translation>
    </message>
    <message>
        <source>EQ</source>
        <translation>EQ</translation>
    </message>
    <message>
        <source>압축기</source>
        <translation>Compressor</translation>
    </message>
    <message>
        <source>노이즈 게이트</source>
        <translation>Noise gate</translation>
    </message>
    <message>
        <source>채널 믹서</source>
        <translation>Channel mixer</translation>
    </message>
    <message>
        <source>채널 매트릭스</source>
        <translation>Channel matrix</translation>
    </message>
    <message>
        <source>버스 믹서</source>
        <translation>Bus mixer</translation>
    </message>
    <message>
        <source>헤드폰에 마스터 페이더 적용</source>
        <translation>Apply the master fader to the headphones</translation>
    </message>
    <message>
        <source>켜면 마스터 페이더와 마스터 음소거가 헤드폰 레벨에도 적용됩니다.</source>
        <translation>When on, the master fader and master mute apply to the headphone level too.</translation>
    </message>
    <message>
        <source>헤드폰</source>
        <translation>Headphones</translation>
    </message>
    <message>
        <source>이 입력의 헤드폰 볼륨</source>
        <translation>This input&apos;s headphone volume</translation>
    </message>
    <message>
        <source>믹서에 표시</source>
        <translation>Show in the mixer</translation>
    </message>
    <message>
        <source>솔로 PFL</source>
        <translation>Solo PFL</translation>
    </message>
    <message>
        <source>솔로할 때 페이더 앞(PFL) 소리를 헤드폰으로 듣습니다. 끄면 페이더 뒤(AFL).</source>
        <translation>When soloing, the headphones hear the sound before the fader (PFL). When off, after the fader (AFL).</translation>
    </message>
    <message>
        <source>미터 프리페이더</source>
        <translation>Meters pre-fader</translation>
    </message>
    <message>
        <source>믹서·API·포스트 미터가 페이더 앞의 레벨을 보입니다.</source>
        <translation>The mixer, API and post meters show the level before the fader.</translation>
    </message>
    <message>
        <source>닫기</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>형식</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>48000 Hz 32비트 부동소수 2채널</source>
        <translation>48000 Hz 32-bit float 2 channels</translation>
    </message>
    <message>
        <source>채널</source>
        <translation>Channels</translation>
    </message>
    <message>
        <source>모든 채널</source>
        <translation>All channels</translation>
    </message>
    <message>
        <source>개별 모노</source>
        <translation>Separate mono</translation>
    </message>
    <message>
        <source>개별 모노: 왼쪽·오른쪽에 따로 꽂은 마이크를 각자의 볼륨으로 양쪽에 보냅니다.</source>
        <translation>Separate mono: microphones plugged into left and right go to both sides, each at its own volume.</translation>
    </message>
    <message>
        <source>게인</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>자동 게인 조절</source>
        <translation>Automatic gain control</translation>
    </message>
    <message>
        <source>마스터 레벨을 약 -20 dBFS(RMS)로 천천히 맞춥니다 (-12 ~ +24 dB).</source>
        <translation>Slowly brings the master level to about -20 dBFS (RMS) (-12 to +24 dB).</translation>
    </message>
    <message>
        <source>입력 레벨을 약 -20 dBFS(RMS)로 천천히 맞춥니다 (-12 ~ +24 dB).</source>
        <translation>Slowly brings the input level to about -20 dBFS (RMS) (-12 to +24 dB).</translation>
    </message>
    <message>
        <source>지연</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>채널 %1 볼륨</source>
        <translation>Channel %1 volume</translation>
    </message>
    <message>
        <source>채널 %1 게인</source>
        <translation>Channel %1 gain</translation>
    </message>
    <message>
        <source>편집기 표시</source>
        <translation>Show editor</translation>
    </message>
    <message>
        <source>VST3 오디오 플러그인은 3단계입니다 (Windows VST3·macOS AU 지원 방식 결정 필요).</source>
        <translation>VST3 audio plug-ins come in phase 3 (how Windows VST3 and macOS AU are supported is to be decided).</translation>
    </message>
    <message>
        <source>EQ 사용</source>
        <translation>Use EQ</translation>
    </message>
    <message>
        <source>Hz (그래픽 EQ, 대역마다 ±12 dB)</source>
        <translation>Hz (graphic EQ, ±12 dB per band)</translation>
    </message>
    <message>
        <source>사용</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>비율</source>
        <translation>Ratio</translation>
    </message>
    <message>
        <source>임계값</source>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>임계값을 넘는 레벨을 비율만큼 줄입니다. 비율 1:1이면 동작하지 않습니다. 게인(일반 탭)은 압축기 뒤에 더해집니다.</source>
        <translation>Reduces levels above the threshold by the ratio. At a ratio of 1:1 it does nothing. The gain (General tab) is added after the compressor.</translation>
    </message>
    <message>
        <source>레벨이 임계값 아래로 내려가면 소리를 빠르게 줄입니다.</source>
        <translation>Quickly lowers the sound when the level falls below the threshold.</translation>
    </message>
    <message>
        <source>채널 %1</source>
        <translation>Channel %1</translation>
    </message>
    <message>
        <source>소스 채널마다 볼륨을 정합니다 (채널 레벨은 왼쪽 프리 미터). 이 프로그램은 모든 입력 소리를 스테레오로 받으므로 채널은 2개입니다.</source>
        <translation>Sets the volume of each source channel (channel levels in the pre meter on the left). This program takes every input&apos;s sound as stereo, so there are 2 channels.</translation>
    </message>
    <message>
        <source>프리셋</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>현재</source>
        <translation>Current</translation>
    </message>
    <message>
        <source>기본값</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>추가</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>지우기</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>마스터 L</source>
        <translation>Master L</translation>
    </message>
    <message>
        <source>마스터 R</source>
        <translation>Master R</translation>
    </message>
    <message>
        <source>헤드폰 L</source>
        <translation>Headphones L</translation>
    </message>
    <message>
        <source>헤드폰 R</source>
        <translation>Headphones R</translation>
    </message>
    <message>
        <source>채널 매트릭스(소스 채널 × 버스 채널, 최대 16x16)는 3단계입니다.</source>
        <translation>The channel matrix (source channels × bus channels, up to 16x16) comes in phase 3.</translation>
    </message>
    <message>
        <source>버스마다 이 입력이 보내는 양과 버스 지정(버튼)을 정합니다. 스피커(음소거)는 모든 버스에 적용됩니다.</source>
        <translation>Sets how much this input sends to each bus and the bus assignment (buttons). The speaker (mute) applies to every bus.</translation>
    </message>
    <message>
        <source>오디오 설정: 마스터</source>
        <translation>Audio settings: Master</translation>
    </message>
    <message>
        <source>오디오 설정: %1 %2</source>
        <translation>Audio settings: %1 %2</translation>
    </message>
</context>
<context>
    <name>tolv::ui::BackdropPicker</name>
    <message>
        <source>전체</source>
        <translation>All</translation>
    </message>
    <message>
        <source>배경 견본: 누르면 바로 바뀝니다. 색과 무늬 진하기는 아래에서 고칩니다.</source>
        <translation>Background samples: a click changes it at once. Colours and pattern strength are set below.</translation>
    </message>
    <message>
        <source>바탕색...</source>
        <translation>Background colour...</translation>
    </message>
    <message>
        <source>무늬색...</source>
        <translation>Pattern colour...</translation>
    </message>
    <message>
        <source>무늬 진하기</source>
        <translation>Pattern strength</translation>
    </message>
    <message>
        <source>기사 사진 가져오기</source>
        <translation>Fetch article photo</translation>
    </message>
    <message>
        <source>누를 때 한 번, 기사 페이지가 알려 준 대표 사진(og:image)을 받아 배경으로 씁니다.</source>
        <translation>On each press, gets the lead photo (og:image) the article page names and uses it as the backdrop.</translation>
    </message>
    <message>
        <source>사진 파일...</source>
        <translation>Photo file...</translation>
    </message>
    <message>
        <source>사진 어둡게</source>
        <translation>Darken the photo</translation>
    </message>
    <message>
        <source>흐림</source>
        <translation>Blur</translation>
    </message>
    <message>
        <source>자동 (배경 밝기대로)</source>
        <translation>Automatic (by the backdrop&apos;s brightness)</translation>
    </message>
    <message>
        <source>흰색</source>
        <translation>White</translation>
    </message>
    <message>
        <source>검정</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>직접 고르기...</source>
        <translation>Choose...</translation>
    </message>
    <message>
        <source>글자색</source>
        <translation>Text colour</translation>
    </message>
    <message>
        <source>고른 입력(빈 화면, 색, 그래픽, 사진, 영상 …)의 지금 화면을 인용 아래, 레이어 0 자리에 깝니다.</source>
        <translation>Lays the current picture of the chosen input (blank, colour, graphic, photo, video …) under the quote, in the place of layer 0.</translation>
    </message>
    <message>
        <source>(입력 고르기)</source>
        <translation>(Choose an input)</translation>
    </message>
    <message>
        <source>배경 입력</source>
        <translation>Background Input</translation>
    </message>
    <message>
        <source>테마 배경 색</source>
        <translation>Theme backdrop colour</translation>
    </message>
    <message>
        <source>주 색...</source>
        <translation>Main colour...</translation>
    </message>
    <message>
        <source>테마 배경의 바탕색</source>
        <translation>The theme backdrop&apos;s base colour</translation>
    </message>
    <message>
        <source>보조 색...</source>
        <translation>Second colour...</translation>
    </message>
    <message>
        <source>테마 배경의 비스듬한 면 색</source>
        <translation>The colour of the theme backdrop&apos;s slanted faces</translation>
    </message>
    <message>
        <source>투명: 카드와 글자만 그립니다. 아래에 있는 화면(레이어, 오버레이, 화면 구성 상자)이 비칩니다.</source>
        <translation>Transparent: only the cards and the text are drawn. What is under it (layers, overlays, layout boxes) shows through.</translation>
    </message>
    <message>
        <source>배경 입력 (레이어 0)</source>
        <translation>Background input (layer 0)</translation>
    </message>
    <message>
        <source>다른 입력(미리 만든 빈 화면·그래픽 배경 등)을 인용 아래에 깝니다. 아래 &quot;배경 입력&quot;에서 고릅니다.</source>
        <translation>Lays another input (a blank prepared beforehand, a graphic backdrop and so on) under the quote. Choose it in &quot;Backdrop input&quot; below.</translation>
    </message>
    <message>
        <source>그래픽 배경</source>
        <translation>Graphic background</translation>
    </message>
    <message>
        <source>그래픽 배경: 22가지 그래픽(스튜디오 조명, 유리 띠 …)을 고른 색으로 그립니다. 모양과 색은 아래에서 고릅니다.</source>
        <translation>Graphic backdrop: 22 graphics (studio lights, glass bands …) drawn in the chosen colours. Choose the look and colours below.</translation>
    </message>
    <message>
        <source>사진</source>
        <translation>Photo</translation>
    </message>
    <message>
        <source>사진을 고르세요</source>
        <translation>Choose a photo</translation>
    </message>
    <message>
        <source>기사 사진</source>
        <translation>Article photo</translation>
    </message>
    <message>
        <source>사진 파일</source>
        <translation>Photo file</translation>
    </message>
    <message>
        <source>%1 (고를 수 없음)</source>
        <translation>%1 (cannot be chosen)</translation>
    </message>
    <message>
        <source>깔 입력이 없습니다. 빈 화면·색·그래픽 입력을 먼저 추가하세요.</source>
        <translation>There is no input to put under it. Add a Blank, Colour or graphic input first.</translation>
    </message>
    <message>
        <source>배경 사진</source>
        <translation>Background photo</translation>
    </message>
    <message>
        <source>그림 (*.png *.jpg *.jpeg *.webp *.bmp)</source>
        <translation>Pictures (*.png *.jpg *.jpeg *.webp *.bmp)</translation>
    </message>
    <message>
        <source>고른 배경 입력이 없어졌습니다. 지금은 투명으로 나갑니다 (배경·크기 탭에서 다른 입력을 고르세요).</source>
        <translation>The chosen background input is gone. The quote goes out transparent for now (choose another input on the Background · size tab).</translation>
    </message>
    <message>
        <source>배경 입력이 이 인용을 레이어나 배경으로 품고 있어 그리지 않습니다. 지금은 투명으로 나갑니다.</source>
        <translation>The background input holds this quote in its layers or background, so it is not drawn. The quote goes out transparent for now.</translation>
    </message>
    <message>
        <source>이 입력은 이 인용을 레이어나 배경으로 품고 있어 배경으로 쓸 수 없습니다 (서로 물리는 그림).</source>
        <translation>This input holds this quote in its layers or background, so it cannot be the background (the pictures would contain each other).</translation>
    </message>
    <message>
        <source>투명: 카드와 글자 밖은 비어 있습니다. 레이어·오버레이·화면 구성으로 아래에 배경을 깔거나, 배경 입력을 고르세요.</source>
        <translation>Transparent: everything outside the cards and the text is empty. Put a background under it with layers, overlays or a layout, or choose a background input.</translation>
    </message>
    <message>
        <source>배경 입력을 고르면 그 입력이 이 인용의 배경(레이어 0)이 됩니다.</source>
        <translation>Choose a background input and that input becomes this quote&apos;s background (layer 0).</translation>
    </message>
    <message>
        <source>레이어 0: 고른 입력의 지금 화면이 인용 아래에 깔립니다 (그 입력의 레이어 포함). 송출 화면·미리보기·타일에 함께 보입니다.</source>
        <translation>Layer 0: the current picture of the chosen input lies under the quote (with that input&apos;s layers). It shows on the output, the preview and the tile.</translation>
    </message>
</context>
<context>
    <name>tolv::ui::Browser</name>
    <message>
        <source>브라우저를 열 수 없습니다. 브라우저에서 이 주소를 여세요: %1</source>
        <translation>No browser could be started. Open this address in a browser: %1</translation>
    </message>
</context>
<context>
    <name>tolv::ui::BrowserControlWindow</name>
    <message>
        <source>켜짐</source>
        <translation>On</translation>
    </message>
    <message>
        <source>꺼짐</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>웹 브라우저 조작 - %1</source>
        <translation>Web Browser Control - %1</translation>
    </message>
    <message>
        <source>페이지를 기다리는 중...</source>
        <translation>Waiting for the page...</translation>
    </message>
    <message>
        <source>이 입력의 페이지가 아직 없습니다</source>
        <translation>This input has no page yet</translation>
    </message>
    <message>
        <source>마우스: %1   키보드: %2   (입력 우클릭 메뉴에서 바꿈)</source>
        <translation>Mouse: %1   Keyboard: %2   (change in the input&apos;s right-click menu)</translation>
    </message>
</context>
<context>
    <name>tolv::ui::CallForm</name>
    <message>
        <source>영상 통화</source>
        <translation>Video Call</translation>
    </message>
    <message>
        <source>통화 호스트</source>
        <translation>Host a Call</translation>
    </message>
    <message>
        <source>통화에 연결</source>
        <translation>Connect to a Call</translation>
    </message>
    <message>
        <source>비밀번호</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>복사</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>비밀번호 다시 만들기</source>
        <translation>Regenerate Password</translation>
    </message>
    <message>
        <source>게스트는 아래 링크를 브라우저(Chrome·Edge·Firefox·Safari)로 열고 이름을 넣어 참가합니다. 같은 주소에서 비밀번호를 직접 넣어도 됩니다.</source>
        <translation>Guests open the link below in a browser (Chrome, Edge, Firefox, Safari) and join with their name. They may also type the password at the same address.</translation>
    </message>
    <message>
        <source>링크 복사</source>
        <translation>Copy Link</translation>
    </message>
    <message>
        <source>반송 피드 (게스트에게)</source>
        <translation>Return Feed (to Guest)</translation>
    </message>
    <message>
        <source>없음: 게스트에게 영상도 소리도 보내지 않습니다. 입력을 추가할 때만 고를 수 있습니다.</source>
        <translation>None: guests get neither video nor sound. Can only be chosen when adding the input.</translation>
    </message>
    <message>
        <source>모든 게스트에게 같은 값이 쓰입니다.</source>
        <translation>The same value is used for every guest.</translation>
    </message>
    <message>
        <source>어떤 소스를 고르든 게스트 자신의 목소리는 빠집니다 (자동 믹스 마이너스).</source>
        <translation>Whatever source is chosen, the guest&apos;s own voice is left out (automatic mix-minus).</translation>
    </message>
    <message>
        <source>비디오 소스</source>
        <translation>Video Source</translation>
    </message>
    <message>
        <source>비디오 대역폭</source>
        <translation>Video Bandwidth</translation>
    </message>
    <message>
        <source>오디오 소스</source>
        <translation>Audio Source</translation>
    </message>
    <message>
        <source>직접 피어 투 피어 연결만 허용</source>
        <translation>Allow Only Direct Peer-to-Peer Connections</translation>
    </message>
    <message>
        <source>추가 정보</source>
        <translation>More Info</translation>
    </message>
    <message>
        <source>직접 피어 투 피어 연결</source>
        <translation>Direct peer-to-peer connection</translation>
    </message>
    <message>
        <source>켜면 중계(TURN) 서버를 거치지 않는 직접 연결만 씁니다. 지연이 가장 짧고 화질이 가장 좋습니다.
켠 채로 연결되지 않으면 어느 한쪽의 방화벽이 UDP를 막고 있는 것입니다.
같은 네트워크(LAN)의 게스트는 항상 직접 연결됩니다.</source>
        <translation>When on, only direct connections that do not go through the relay (TURN) server are used. The shortest delay and the best picture.
If it does not connect while on, a firewall on one side is blocking UDP.
Guests on the same network (LAN) always connect directly.</translation>
    </message>
    <message>
        <source>고급 옵션 표시</source>
        <translation>Show Advanced Options</translation>
    </message>
    <message>
        <source>디버그 로깅 사용</source>
        <translation>Enable Debug Logging</translation>
    </message>
    <message>
        <source>저지연 모드</source>
        <translation>Low Latency Mode</translation>
    </message>
    <message>
        <source>지터 버퍼를 쓰지 않아 지연이 가장 짧지만, 네트워크가 조금만 붐벼도 영상이 끊깁니다.</source>
        <translation>No jitter buffer: the shortest delay, but the video breaks up as soon as the network is a little busy.</translation>
    </message>
    <message>
        <source>복사했습니다</source>
        <translation>Copied</translation>
    </message>
    <message>
        <source>새로 만들었습니다</source>
        <translation>New one made</translation>
    </message>
    <message>
        <source>이 컴퓨터가 게스트로, 다른 컴퓨터의 %1에서 연 통화에 참가합니다. 받은 링크(또는 주소)와 비밀번호를 넣으세요.</source>
        <translation>This computer joins, as a guest, a call opened in %1 on another computer. Enter the link (or address) and the password you received.</translation>
    </message>
    <message>
        <source>주소 또는 링크</source>
        <translation>Address or Link</translation>
    </message>
    <message>
        <source>이름</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>반송 피드 (호스트에게)</source>
        <translation>Return Feed (to Host)</translation>
    </message>
    <message>
        <source>통화 서버가 꺼져 있습니다: 설정 &gt; 영상 통화를 확인하세요.</source>
        <translation>The call server is off: check Settings &gt; Video Call.</translation>
    </message>
    <message>
        <source>중계 서버 주소가 올바르지 않습니다: 설정 &gt; 영상 통화를 확인하세요.</source>
        <translation>The relay server address is not valid: check Settings &gt; Video Call.</translation>
    </message>
    <message>
        <source>중계 서버에 아직 연결되지 않았습니다 (%1). 링크는 연결되면 바로 열립니다.</source>
        <translation>Not connected to the relay server yet (%1). The link opens as soon as it connects.</translation>
    </message>
    <message>
        <source>지금은 이 컴퓨터에서만 열 수 있습니다. 다른 기기의 게스트를 받으려면 설정 &gt; 영상 통화에서 로컬 네트워크를 켜세요.</source>
        <translation>For now it opens on this computer only. To take guests on other devices, turn on the local network in Settings &gt; Video Call.</translation>
    </message>
</context>
<context>
    <name>tolv::ui::CallManagerWindow</name>
    <message>
        <source>누르면 표시를 바꿉니다: 이름 + 비밀번호 / 이름 + 입력 제목 / 이름</source>
        <translation>Click to change the display: name + password / name + input title / name</translation>
    </message>
    <message>
        <source>(연결 안 됨)</source>
        <translation>(not connected)</translation>
    </message>
    <message>
        <source>(대기 중)</source>
        <translation>(waiting)</translation>
    </message>
    <message>
        <source>비밀번호 %1</source>
        <translation>Password %1</translation>
    </message>
    <message>
        <source>경로 %1 · 왕복 %2 ms</source>
        <translation>Route: %1 · Round trip: %2 ms</translation>
    </message>
    <message>
        <source>중계</source>
        <translation>Relay</translation>
    </message>
    <message>
        <source>직접</source>
        <translation>Direct</translation>
    </message>
    <message>
        <source>통화 관리자</source>
        <translation>Call Manager</translation>
    </message>
    <message>
        <source>채팅 (연결된 모든 게스트에게 보입니다)</source>
        <translation>Chat (visible to all connected guests)</translation>
    </message>
    <message>
        <source>메시지</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>보내기</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>영상 통화 입력이 없습니다. 입력 추가 &gt; %1(으)로 만드세요.</source>
        <translation>There is no video call input. Make one with Add Input &gt; %1.</translation>
    </message>
    <message>
        <source>통화 서버: %1</source>
        <translation>Call server: %1</translation>
    </message>
    <message>
        <source>통화 서버 없음</source>
        <translation>No call server</translation>
    </message>
    <message>
        <source>식별 코드: %1</source>
        <translation>Connection code: %1</translation>
    </message>
    <message>
        <source>식별 코드는 설정 &gt; 영상 통화에서 중계 서버를 쓸 때 나옵니다. 지금은 링크와 비밀번호로 참가합니다.</source>
        <translation>The code appears when a relay server is used in Settings &gt; Video Call. For now, join with the link and the password.</translation>
    </message>
</context>
<context>
    <name>tolv::ui::CallSettingsPage</name>
    <message>
        <source>영상 통화</source>
        <translation>Video Call</translation>
    </message>
    <message>
        <source>게스트는 브라우저로 링크를 열어 참가합니다. 같은 네트워크의 게스트는 이 컴퓨터가 여는 페이지로, 인터넷의 게스트는 중계 서버를 거쳐 들어옵니다.</source>
        <translation>Guests join by opening the link in a browser. Guests on the same network come in through the page this computer opens, guests on the internet through the relay server.</translation>
    </message>
    <message>
        <source>원격 카메라·화면 입력도 이 포트·HTTPS·중계 서버 설정을 함께 씁니다 (연결 방식은 입력마다 고릅니다).</source>
        <translation>Remote camera and screen inputs use these port, HTTPS and relay server settings too (the connection type is chosen per input).</translation>
    </message>
    <message>
        <source>서버 상태:</source>
        <translation>Server Status:</translation>
    </message>
    <message>
        <source>이 컴퓨터만 (127.0.0.1)</source>
        <translation>This Computer Only (127.0.0.1)</translation>
    </message>
    <message>
        <source>로컬 네트워크 (같은 공유기·사내망)</source>
        <translation>Local Network (same router / office LAN)</translation>
    </message>
    <message>
        <source>중계 서버 (인터넷 어디서나)</source>
        <translation>Relay Server (anywhere on the internet)</translation>
    </message>
    <message>
        <source>게스트 연결:</source>
        <translation>Guest Connection:</translation>
    </message>
    <message>
        <source>중계 서버의 주소입니다. 시험할 때는 사설 IP 주소(https://192.168.0.10:8443 처럼 포트를 붙인 HTTPS 주소)나 127.0.0.1의 터널도 됩니다. 자체 서명 인증서는 그런 주소에서만 받아들입니다.</source>
        <translation>The relay server&apos;s address. For testing, a private IP address (an HTTPS address with its port, such as https://192.168.0.10:8443) or a tunnel on 127.0.0.1 also works. A self-signed certificate is accepted only at such addresses.</translation>
    </message>
    <message>
        <source>중계 서버 주소:</source>
        <translation>Relay Server Address:</translation>
    </message>
    <message>
        <source>고급: 서버 관리자·시험용 설정 보기</source>
        <translation>Advanced: show settings for server administrators and tests</translation>
    </message>
    <message>
        <source>중계 서버의 환경 파일 zevo.env에 있는 OPERATOR_KEY 값을 넣으세요</source>
        <translation>Enter the OPERATOR_KEY value from the relay server&apos;s environment file zevo.env</translation>
    </message>
    <message>
        <source>보기</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>운영자 키:</source>
        <translation>Operator Key:</translation>
    </message>
    <message>
        <source>포트:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>링크에 쓸 주소:</source>
        <translation>Address for Links:</translation>
    </message>
    <message>
        <source>HTTPS 사용 (로컬 네트워크)</source>
        <translation>Use HTTPS (Local Network)</translation>
    </message>
    <message>
        <source>브라우저는 보안 연결(HTTPS)에서만 카메라와 마이크를 줍니다. 이 컴퓨터(127.0.0.1)는 HTTPS 없이도 됩니다.</source>
        <translation>Browsers give the camera and microphone only over a secure connection (HTTPS). This computer (127.0.0.1) works without HTTPS.</translation>
    </message>
    <message>
        <source>비우면 자체 서명 인증서를 만들어 씁니다</source>
        <translation>Leave empty to create and use a self-signed certificate</translation>
    </message>
    <message>
        <source>인증서 (PEM):</source>
        <translation>Certificate (PEM):</translation>
    </message>
    <message>
        <source>PEM 인증서 (*.pem *.crt *.cer);;모든 파일 (*)</source>
        <translation>PEM certificates (*.pem *.crt *.cer);;All files (*)</translation>
    </message>
    <message>
        <source>개인 키 (PEM):</source>
        <translation>Private Key (PEM):</translation>
    </message>
    <message>
        <source>PEM 키 (*.pem *.key);;모든 파일 (*)</source>
        <translation>PEM keys (*.pem *.key);;All files (*)</translation>
    </message>
    <message>
        <source>통화 입력 그림의 크기. 새로 추가하는 통화 입력부터 적용됩니다.</source>
        <translation>The picture size of call inputs. Applies to call inputs added from now on.</translation>
    </message>
    <message>
        <source>게스트 화면 크기:</source>
        <translation>Guest Video Size:</translation>
    </message>
    <message>
        <source>인터넷 너머의 게스트용 STUN·TURN 서버 (JSON, RTCIceServer 배열). 비워 두면 같은 네트워크(LAN)의 게스트만 연결됩니다.</source>
        <translation>STUN and TURN servers for guests across the internet (JSON, an RTCIceServer array). Left empty, only guests on the same network (LAN) connect.</translation>
    </message>
    <message>
        <source>ICE 서버 (인터넷 게스트):</source>
        <translation>ICE Servers (Internet Guests):</translation>
    </message>
    <message>
        <source>자동</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>자동 (%1)</source>
        <translation>Auto (%1)</translation>
    </message>
    <message>
        <source>게스트는 인터넷 어디서나 링크로 들어옵니다. 이 컴퓨터는 중계 서버로 밖으로만 연결하므로 포트를 열거나 방화벽을 설정할 필요가 없고, 게스트에게 인증서 경고도 나오지 않습니다. 영상과 소리는 직접 연결되고, 직접 연결이 안 되는 네트워크에서는 중계 서버의 TURN을 거칩니다.</source>
        <translation>Guests come in by the link from anywhere on the internet. This computer only connects out to the relay server, so no port needs opening and no firewall setting is needed, and guests see no certificate warning. Video and sound connect directly; on networks where a direct connection fails they go through the relay server&apos;s TURN.</translation>
    </message>
    <message>
        <source>같은 네트워크의 휴대폰·PC가 링크로 들어올 수 있습니다. 처음 켤 때 Windows 방화벽이 허용할지 물을 수 있습니다 (개인 네트워크만 허용을 권장). HTTPS 자체 서명 인증서면 게스트가 처음 한 번 브라우저 경고를 넘겨야 합니다.</source>
        <translation>Phones and PCs on the same network can come in by the link. At the first start Windows Firewall may ask whether to allow it (allowing private networks only is advised). With a self-signed HTTPS certificate, guests must get past a browser warning once.</translation>
    </message>
    <message>
        <source>게스트 페이지는 이 컴퓨터(127.0.0.1)에서만 열립니다. 다른 기기의 게스트를 받으려면 로컬 네트워크나 중계 서버를 고르세요.</source>
        <translation>The guest page opens on this computer (127.0.0.1) only. To take guests on other devices, choose the local network or a relay server.</translation>
    </message>
    <message>
        <source>통화 서버 없음</source>
        <translation>No call server</translation>
    </message>
    <message>
        <source>찾아보기</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>파일 고르기</source>
        <translation>Choose File</translation>
    </message>
</context>
<context>
    <name>tolv::ui::CameraInputDialog</name>
    <message>
        <source>입력 추가 - 카메라</source>
        <translation>Add Input - Camera</translation>
    </message>
    <message>
        <source>(카메라 없음)</source>
        <translation>(no camera)</translation>
    </message>
    <message>
        <source>이 컴퓨터에서 카메라·캡처 장치를 찾지 못했습니다. 장치를 연결한 뒤 다시 여세요.</source>
        <translation>No camera or capture device was found on this computer. Connect a device and open this again.</translation>
    </message>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
    <message>
        <source>카메라</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>해상도 / 프레임 속도</source>
        <translation>Resolution / Frame Rate</translation>
    </message>
    <message>
        <source>오디오 장치</source>
        <translation>Audio Device</translation>
    </message>
    <message>
        <source>기본값</source>
        <translation>Default</translation>
    </message>
</context>
<context>
    <name>tolv::ui::Categories</name>
    <message>
        <source>전체</source>
        <translation>All</translation>
    </message>
    <message>
        <source>카메라</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>영상</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>그래픽</source>
        <translation>Graphics</translation>
    </message>
    <message>
        <source>자막</source>
        <translation>Titles</translation>
    </message>
    <message>
        <source>오디오</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>원격</source>
        <translation>Remote</translation>
    </message>
    <message>
        <source>AI트랙</source>
        <translation>AI Track</translation>
    </message>
</context>
<context>
    <name>tolv::ui::CategoryBar</name>
    <message>
        <source>인스턴트 리플레이</source>
        <translation>Instant Replay</translation>
    </message>
    <message>
        <source>이름 바꾸기</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>기본 이름으로 (%1)</source>
        <translation>Default Name (%1)</translation>
    </message>
    <message>
        <source>모든 카테고리 이름을 기본값으로</source>
        <translation>Reset All Category Names</translation>
    </message>
    <message>
        <source>고정 카테고리라 이름을 바꿀 수 없습니다</source>
        <translation>Fixed category: it cannot be renamed</translation>
    </message>
    <message>
        <source>%1 — 오른쪽 클릭: 이름 바꾸기</source>
        <translation>%1 — right-click to rename</translation>
    </message>
    <message>
        <source>%1 (고정 카테고리)</source>
        <translation>%1 (fixed category)</translation>
    </message>
    <message>
        <source>입력 검색</source>
        <translation>Search Inputs</translation>
    </message>
    <message>
        <source>카테고리</source>
        <translation>Categories</translation>
    </message>
</context>
<context>
    <name>tolv::ui::ColourAdjustTab</name>
    <message>
        <source>빨강</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>초록</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>파랑</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>채도</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>블랙 스트레치</source>
        <translation>Black stretch</translation>
    </message>
    <message>
        <source>화이트 스트레치</source>
        <translation>White stretch</translation>
    </message>
    <message>
        <source>알파</source>
        <translation>Alpha</translation>
    </message>
    <message>
        <source>자동 화이트 밸런스</source>
        <translation>Auto white balance</translation>
    </message>
    <message>
        <source>지금 그림의 R·G·B 평균이 같아지도록 빨강·초록·파랑을 맞춥니다</source>
        <translation>Balances red, green and blue so that the picture&apos;s R, G and B averages are equal now</translation>
    </message>
    <message>
        <source>재설정</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>자동</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>지금 그림의 가장 어두운·밝은 부분에 블랙·화이트 스트레치를 맞춥니다</source>
        <translation>Fits the black and white stretch to the darkest and brightest parts of the picture now</translation>
    </message>
    <message>
        <source>전체 범위 (스트레치 없음)</source>
        <translation>Full range (no stretch)</translation>
    </message>
    <message>
        <source>비디오 범위(16~235)를 전체 범위로 늘립니다</source>
        <translation>Stretches the video range (16–235) to the full range</translation>
    </message>
    <message>
        <source>프리멀티플라이드 알파</source>
        <translation>Premultiplied alpha</translation>
    </message>
    <message>
        <source>알파가 미리 곱해진 소스(알파 채널이 있는 MOV 등)일 때 켭니다</source>
        <translation>Turn on for a source whose alpha is premultiplied (a MOV with an alpha channel, say)</translation>
    </message>
    <message>
        <source>Rec.601 → 709 변환</source>
        <translation>Rec.601 → 709 conversion</translation>
    </message>
    <message>
        <source>BT.601로 디코딩된 소스를 BT.709 색으로 바꿉니다</source>
        <translation>Turns a source decoded as BT.601 into BT.709 colours</translation>
    </message>
</context>
<context>
    <name>tolv::ui::ColourCorrectionTab</name>
    <message>
        <source>색 보정 전체 켜기/끄기</source>
        <translation>Colour correction on/off</translation>
    </message>
    <message>
        <source>표시: 컬러 휠</source>
        <translation>Show: colour wheels</translation>
    </message>
    <message>
        <source>프리셋</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>열기...</source>
        <translation>Open...</translation>
    </message>
    <message>
        <source>저장...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <source>지우기</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>재설정</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>리프트</source>
        <translation>Lift</translation>
    </message>
    <message>
        <source>감마</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>게인</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>%1 초기화</source>
        <translation>Reset %1</translation>
    </message>
    <message>
        <source>모든 색을 함께 (밝기)</source>
        <translation>All colours together (brightness)</translation>
    </message>
    <message>
        <source>색조</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>채도</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>기본 자동 보정</source>
        <translation>Basic auto correction</translation>
    </message>
    <message>
        <source>리프트와 게인을 지금 그림에 맞춥니다 (감마는 그대로)</source>
        <translation>Fits lift and gain to the picture now (gamma stays)</translation>
    </message>
    <message>
        <source>표시: 컬러 막대</source>
        <translation>Show: colour bars</translation>
    </message>
    <message>
        <source>색 보정 프리셋 저장</source>
        <translation>Save colour correction preset</translation>
    </message>
    <message>
        <source>색 보정 프리셋 (*.json)</source>
        <translation>Colour correction presets (*.json)</translation>
    </message>
    <message>
        <source>색 보정 프리셋 열기</source>
        <translation>Open colour correction preset</translation>
    </message>
</context>
<context>
    <name>tolv::ui::ColourKeyTab</name>
    <message>
        <source>컬러 키</source>
        <translation>Key on</translation>
    </message>
    <message>
        <source>투명하게 만들 색</source>
        <translation>Colour to make transparent</translation>
    </message>
    <message>
        <source>자동 컬러 키: 그림에서 색 고르기</source>
        <translation>Auto colour key: pick a colour from the picture</translation>
    </message>
    <message>
        <source>색 직접 고르기</source>
        <translation>Choose the colour</translation>
    </message>
    <message>
        <source>크로마 키</source>
        <translation>Chroma key</translation>
    </message>
    <message>
        <source>크로마 키 필터</source>
        <translation>Spill filter</translation>
    </message>
    <message>
        <source>초록·파랑 번짐을 지우고, 슬라이더를 올리면 그 색 부분이 더 투명해집니다</source>
        <translation>Removes green and blue spill; raising the slider makes that colour more transparent</translation>
    </message>
    <message>
        <source>앤티 앨리어싱</source>
        <translation>Edge smoothing</translation>
    </message>
    <message>
        <source>낮음</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>중간</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>높음</source>
        <translation>High</translation>
    </message>
    <message>
        <source>자동 크로마 키 프리셋</source>
        <translation>Auto chroma key preset</translation>
    </message>
    <message>
        <source>그림 가장자리의 배경색으로 크로마 키를 맞춥니다 (프리셋 %1)</source>
        <translation>Fits the chroma key to the background colour at the picture&apos;s edges (preset %1)</translation>
    </message>
    <message>
        <source>재설정</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>빨강</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>초록</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>파랑</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>허용 범위: 맨 왼쪽 = 정확히 같은 색만</source>
        <translation>Tolerance: far left = exactly the same colour only</translation>
    </message>
    <message>
        <source>루마 키</source>
        <translation>Luma key</translation>
    </message>
    <message>
        <source>밝기로 배경을 뺍니다 (예: 검은 바탕의 흰 글자)</source>
        <translation>Removes the background by brightness (white text on black, say)</translation>
    </message>
    <message>
        <source>키/필 입력</source>
        <translation>Key/fill input</translation>
    </message>
    <message>
        <source>이 입력의 투명도로 쓸 흑백 키 입력 (검정 = 투명, 흰색 = 불투명)</source>
        <translation>A black-and-white key input used as this input&apos;s transparency (black = transparent, white = opaque)</translation>
    </message>
    <message>
        <source>키 색</source>
        <translation>Key colour</translation>
    </message>
</context>
<context>
    <name>tolv::ui::CommentWindow</name>
    <message>
        <source>이전</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>다음 ▶</source>
        <translation>Next ▶</translation>
    </message>
    <message>
        <source>건너뛰기</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>다시 보이기</source>
        <translation>Show Again</translation>
    </message>
    <message>
        <source>카드 숨기기</source>
        <translation>Hide Card</translation>
    </message>
    <message>
        <source>이 메시지 숨기기</source>
        <translation>Hide This Message</translation>
    </message>
    <message>
        <source>다시 보이게</source>
        <translation>Unhide</translation>
    </message>
    <message>
        <source>설정</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>슈퍼 스티커 포함</source>
        <translation>Include Super Stickers</translation>
    </message>
    <message>
        <source>새 멤버십 포함</source>
        <translation>Include New Memberships</translation>
    </message>
    <message>
        <source> 초</source>
        <translation> s</translation>
    </message>
    <message>
        <source>쉼표로 구분</source>
        <translation>Separate with commas</translation>
    </message>
    <message>
        <source>YouTube 계정...</source>
        <translation>YouTube Accounts...</translation>
    </message>
    <message>
        <source>카드 모양</source>
        <translation>Card Style</translation>
    </message>
    <message>
        <source>지연</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>줄 수</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>너비</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>금지어</source>
        <translation>Banned Words</translation>
    </message>
    <message>
        <source>댓글 관리: %1 %2</source>
        <translation>Comment Manager: %1 %2</translation>
    </message>
    <message>
        <source>숨김</source>
        <translation>Hidden</translation>
    </message>
    <message>
        <source>필터 밖</source>
        <translation>Filtered out</translation>
    </message>
    <message>
        <source>%1초 뒤 방송</source>
        <translation>On air in %1 s</translation>
    </message>
    <message>
        <source>%1개 대기 · %2개 소개함</source>
        <translation>%1 waiting · %2 shown</translation>
    </message>
    <message>
        <source>화면에 나가는 중</source>
        <translation>On screen</translation>
    </message>
    <message>
        <source>현재 카드 (숨김)</source>
        <translation>Current card (hidden)</translation>
    </message>
    <message>
        <source>건너뜀</source>
        <translation>Skipped</translation>
    </message>
    <message>
        <source>소개함</source>
        <translation>Shown</translation>
    </message>
    <message numerus="yes">
        <source>메시지 %n개 · 화면에 %2개까지</source>
        <translation>
            <numerusform>%n message · up to %2 on screen</numerusform>
            <numerusform>%n messages · up to %2 on screen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolv::ui::CommentsForm</name>
    <message>
        <source>슈퍼챗 자막</source>
        <translation>Super Chat Captions</translation>
    </message>
    <message>
        <source>실시간 채팅</source>
        <translation>Live Chat</translation>
    </message>
    <message>
        <source>송출 채널</source>
        <translation>Stream Channel</translation>
    </message>
    <message>
        <source>라이브 주소 또는 동영상 ID</source>
        <translation>Live URL or Video ID</translation>
    </message>
    <message>
        <source>YouTube 계정...</source>
        <translation>YouTube Accounts...</translation>
    </message>
    <message>
        <source>카드 모양</source>
        <translation>Card Style</translation>
    </message>
    <message>
        <source>슈퍼 스티커 포함</source>
        <translation>Include Super Stickers</translation>
    </message>
    <message>
        <source>새 멤버십 포함</source>
        <translation>Include New Memberships</translation>
    </message>
    <message>
        <source>들어온 순서대로 쌓이고 다음을 누를 때마다 한 장씩 넘깁니다. 한 번 소개한 슈퍼챗은 다시 나오지 않습니다.</source>
        <translation>Super Chats queue up in order of arrival; each time you press Next, the next card is shown. A Super Chat that has been shown once does not appear again.</translation>
    </message>
    <message>
        <source>프로필 사진</source>
        <translation>Profile Pictures</translation>
    </message>
    <message>
        <source> 초</source>
        <translation> s</translation>
    </message>
    <message>
        <source>메시지가 들어온 뒤 이만큼 기다렸다가 화면에 나옵니다. 그 사이에 댓글 관리 창에서 숨길 수 있습니다.</source>
        <translation>Messages wait this long after they arrive before they appear on screen. In the meantime you can hide them in the Comment Manager window.</translation>
    </message>
    <message>
        <source>보기</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>줄 수</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>너비 (1920 기준)</source>
        <translation>Width (at 1920)</translation>
    </message>
    <message>
        <source>지연</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>금지어</source>
        <translation>Banned Words</translation>
    </message>
    <message>
        <source>쉼표로 구분 (이 낱말이 든 메시지는 나가지 않습니다)</source>
        <translation>Separate with commas (messages containing these words are not shown)</translation>
    </message>
    <message>
        <source>실시간 채팅을 화면 오른쪽에 보여 줍니다 (투명 배경, 카메라 위 레이어·오버레이로).</source>
        <translation>Shows the live chat on the right of the screen (transparent background, as a layer or overlay over the camera).</translation>
    </message>
    <message>
        <source>YouTube 슈퍼챗을 자막 카드 하나로 받아 차례로 넘깁니다.</source>
        <translation>Takes YouTube Super Chats into a single caption card and shows them one after another.</translation>
    </message>
    <message>
        <source>YouTube 로그인 준비 중: 공개 라이브는 주소로 읽을 수 있습니다.</source>
        <translation>YouTube sign-in coming soon: public live streams can be read by URL.</translation>
    </message>
    <message>
        <source>YouTube 연결 준비 중</source>
        <translation>YouTube connection coming soon</translation>
    </message>
</context>
<context>
    <name>tolv::ui::ControlSettingsPages</name>
    <message>
        <source>액티베이터 편집</source>
        <translation>Edit Activator</translation>
    </message>
    <message>
        <source>찾기...</source>
        <translation>Find...</translation>
    </message>
    <message>
        <source>컨트롤:</source>
        <translation>Control:</translation>
    </message>
    <message>
        <source>채널:</source>
        <translation>Channel:</translation>
    </message>
    <message>
        <source>~</source>
        <translation>~</translation>
    </message>
    <message>
        <source>노트:</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>이벤트:</source>
        <translation>Event:</translation>
    </message>
    <message>
        <source>(없음)</source>
        <translation>(None)</translation>
    </message>
    <message>
        <source>입력:</source>
        <translation>Input:</translation>
    </message>
    <message>
        <source>입력 번호에 액티베이터 지정</source>
        <translation>Assign Activator to Input Number</translation>
    </message>
    <message>
        <source>유형:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>사용하는 모든 장치</source>
        <translation>All Devices in Use</translation>
    </message>
    <message>
        <source>장치:</source>
        <translation>Device:</translation>
    </message>
    <message>
        <source>이 프리셋에만 (로컬)</source>
        <translation>This Preset Only (Local)</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>장치 없음</source>
        <translation>No Device</translation>
    </message>
    <message>
        <source>장치의 컨트롤을 누르세요...</source>
        <translation>Press a control on the device...</translation>
    </message>
    <message>
        <source>MIDI 컨트롤이 아닙니다: %1</source>
        <translation>Not a MIDI control: %1</translation>
    </message>
    <message>
        <source>찾기</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>장치의 컨트롤을 누르면 그 컨트롤을 쓰는 액티베이터 줄을 고릅니다</source>
        <translation>Press a control on the device to select the activator row that uses it</translation>
    </message>
    <message>
        <source>이벤트</source>
        <translation>Events</translation>
    </message>
    <message>
        <source>입력</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>유형</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>메시지</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>추가</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>편집</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>복제</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>삭제</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>장치 사용</source>
        <translation>Use Devices</translation>
    </message>
    <message>
        <source>액티베이터 장치</source>
        <translation>Activator Devices</translation>
    </message>
    <message>
        <source>가져오기</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>내보내기</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>(없는 입력)</source>
        <translation>(missing input)</translation>
    </message>
    <message>
        <source>누르세요...</source>
        <translation>Press...</translation>
    </message>
    <message>
        <source>액티베이터 내보내기</source>
        <translation>Export Activators</translation>
    </message>
    <message>
        <source>JSON (*.json)</source>
        <translation>JSON (*.json)</translation>
    </message>
    <message>
        <source>액티베이터</source>
        <translation>Activators</translation>
    </message>
    <message>
        <source>파일을 쓸 수 없습니다.</source>
        <translation>The file could not be written.</translation>
    </message>
    <message>
        <source>액티베이터 가져오기</source>
        <translation>Import Activators</translation>
    </message>
    <message>
        <source>MIDI 장치</source>
        <translation>MIDI Devices</translation>
    </message>
    <message>
        <source>게임 컨트롤러 단축키 사용</source>
        <translation>Enable Game Controller Shortcuts</translation>
    </message>
    <message>
        <source>웹 탈리 조명</source>
        <translation>Web Tally Lights</translation>
    </message>
    <message>
        <source>Wi-Fi로 연결한 휴대 전화·태블릿의 브라우저에서 아래 주소를 열면 즉석 탈리 조명이 됩니다.</source>
        <translation>Open the address below in the browser of a phone or tablet on Wi-Fi to turn it into an instant tally light.</translation>
    </message>
    <message>
        <source>이 USB 탈리 조명은 아직 지원하지 않습니다 (장치 통신 규격 자료 없음).</source>
        <translation>This USB tally light is not supported yet (no documentation of the device protocol).</translation>
    </message>
    <message>
        <source>Radio-Far 탈리 조명</source>
        <translation>Radio-Far Tally Lights</translation>
    </message>
    <message>
        <source>사용 (저장만 됨: 장치 통신 규격 자료 없음)</source>
        <translation>Enabled (saved only: no device protocol documentation)</translation>
    </message>
    <message>
        <source>아두이노 탈리 조명</source>
        <translation>Arduino Tally Lights</translation>
    </message>
    <message>
        <source>탈리 번호</source>
        <translation>Tally Number</translation>
    </message>
    <message>
        <source>미리보기 핀</source>
        <translation>Preview Pin</translation>
    </message>
    <message>
        <source>활성 핀</source>
        <translation>Active Pin</translation>
    </message>
    <message>
        <source>미리보기·활성 핀 바꾸기</source>
        <translation>Swap Preview/Active Pins</translation>
    </message>
    <message>
        <source>기본값으로 재설정</source>
        <translation>Reset to Default</translation>
    </message>
    <message>
        <source>레거시 모드로 재설정</source>
        <translation>Reset to Legacy Mode</translation>
    </message>
    <message>
        <source>스크립트 편집</source>
        <translation>Edit Script</translation>
    </message>
    <message>
        <source>이름</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>로컬 스크립트 (이 프리셋에만)</source>
        <translation>Local Script (This Preset Only)</translation>
    </message>
    <message>
        <source>언어</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>웹 스크립팅</source>
        <translation>Web Scripting</translation>
    </message>
    <message>
        <source>웹 스크립팅: 한 줄에 Function=Fade&amp;Input=1&amp;Duration=1000, Sleep 2000</source>
        <translation>Web Scripting: one command per line, e.g. Function=Fade&amp;Input=1&amp;Duration=1000, Sleep 2000</translation>
    </message>
    <message>
        <source>저장</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>닫기</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>이름을 정하세요 (&quot;%1&quot;은 쓸 수 없습니다).</source>
        <translation>Enter a name (&quot;%1&quot; cannot be used).</translation>
    </message>
    <message>
        <source>이름이 같은 스크립트가 있습니다: %1</source>
        <translation>A script with the same name exists: %1</translation>
    </message>
    <message>
        <source>저장됨</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>스크립트 가져오기</source>
        <translation>Import Script</translation>
    </message>
    <message>
        <source>텍스트 파일 (*.txt *.js)</source>
        <translation>Text Files (*.txt *.js)</translation>
    </message>
    <message>
        <source>스크립트 내보내기</source>
        <translation>Export Script</translation>
    </message>
    <message>
        <source>상태</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>제거</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>시작</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>모두 중지</source>
        <translation>Stop All</translation>
    </message>
    <message>
        <source>중지</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>스크립팅</source>
        <translation>Scripting</translation>
    </message>
    <message>
        <source>스크립트 &quot;%1&quot;을(를) 완전히 지울까요?</source>
        <translation>Permanently delete the script &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>위로</source>
        <translation>Move Up</translation>
    </message>
    <message>
        <source>아래로</source>
        <translation>Move Down</translation>
    </message>
</context>
<context>
    <name>tolv::ui::CopyFromDialog</name>
    <message>
        <source>다른 입력에서 입력 설정 복사</source>
        <translation>Copy input settings from another input</translation>
    </message>
    <message>
        <source>원본</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
    <message>
        <source>트리거</source>
        <translation>Triggers</translation>
    </message>
    <message>
        <source>트리거는 3단계에서 구현합니다</source>
        <translation>Triggers are built in phase 3</translation>
    </message>
    <message>
        <source>레이어</source>
        <translation>Layers</translation>
    </message>
    <message>
        <source>색 조정, 키, 색 보정</source>
        <translation>Colour adjustments, keys, colour correction</translation>
    </message>
    <message>
        <source>효과</source>
        <translation>Effects</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>tolv::ui::DataSourceMappingDialog</name>
    <message>
        <source>데이터 소스</source>
        <translation>Data Sources</translation>
    </message>
    <message>
        <source>이 타이틀의 모든 필드에 적용</source>
        <translation>Apply to All Fields in This Title</translation>
    </message>
    <message>
        <source>필드</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>표</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>열</source>
        <translation>Column</translation>
    </message>
    <message>
        <source>행</source>
        <translation>Row</translation>
    </message>
    <message>
        <source>서식</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>서식 유형</source>
        <translation>Format Type</translation>
    </message>
    <message>
        <source>미리보기</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>관리</source>
        <translation>Manage</translation>
    </message>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
    <message>
        <source>자동</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>텍스트</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>숫자</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>밀리초 (시간)</source>
        <translation>Milliseconds (time)</translation>
    </message>
    <message>
        <source>날짜·시간</source>
        <translation>Date/Time</translation>
    </message>
    <message>
        <source>기본</source>
        <extracomment>data source table: the default one</extracomment>
        <translation>Default</translation>
    </message>
    <message>
        <source>선택한 행</source>
        <translation>Selected Row</translation>
    </message>
</context>
<context>
    <name>tolv::ui::DataSourcesDialog</name>
    <message>
        <source>XML (*.xml *.rss);;모든 파일 (*)</source>
        <translation>XML (*.xml *.rss);;All files (*)</translation>
    </message>
    <message>
        <source>JSON (*.json);;모든 파일 (*)</source>
        <translation>JSON (*.json);;All files (*)</translation>
    </message>
    <message>
        <source>표 (*.xlsx *.xlsm *.ods *.csv *.tsv);;모든 파일 (*)</source>
        <translation>Tables (*.xlsx *.xlsm *.ods *.csv *.tsv);;All files (*)</translation>
    </message>
    <message>
        <source>텍스트 (*.txt);;모든 파일 (*)</source>
        <translation>Text Files (*.txt);;All Files (*)</translation>
    </message>
    <message>
        <source>데이터 소스</source>
        <translation>Data Sources</translation>
    </message>
    <message>
        <source>데이터 소스 추가</source>
        <translation>Add Data Source</translation>
    </message>
    <message>
        <source>텍스트</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Zoom 입력과 함께 구현합니다</source>
        <translation>Will be implemented together with the Zoom input</translation>
    </message>
    <message>
        <source>가져오기...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <source>내보내기...</source>
        <translation>Export...</translation>
    </message>
    <message>
        <source>모두 제거</source>
        <translation>Remove All</translation>
    </message>
    <message>
        <source>표</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>설정</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>삭제</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>이전 행</source>
        <translation>Previous Row</translation>
    </message>
    <message>
        <source>다음 행</source>
        <translation>Next Row</translation>
    </message>
    <message>
        <source>자동 다음</source>
        <translation>Auto Next</translation>
    </message>
    <message>
        <source> 초</source>
        <translation> s</translation>
    </message>
    <message>
        <source>반복</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>데이터 갱신 일시정지</source>
        <translation>Pause Data Updates</translation>
    </message>
    <message>
        <source>데이터 갱신 간격</source>
        <translation>Data Update Interval</translation>
    </message>
    <message>
        <source>밀리초</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>%1 데이터 소스를 지울까요? 모든 설정이 사라집니다.</source>
        <translation>Remove the data source %1? All its settings will be lost.</translation>
    </message>
    <message>
        <source>데이터 소스를 모두 지울까요? 모든 설정이 사라집니다.</source>
        <translation>Remove all data sources? All their settings will be lost.</translation>
    </message>
    <message>
        <source>데이터 소스 편집</source>
        <translation>Edit Data Source</translation>
    </message>
    <message>
        <source>이름</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>찾아보기</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>URL / 파일</source>
        <translation>URL / File</translation>
    </message>
    <message>
        <source>첫 행을 열 이름으로 사용</source>
        <translation>Use First Row as Column Names</translation>
    </message>
    <message>
        <source>행을 열로 바꾸기</source>
        <translation>Convert Rows to Columns</translation>
    </message>
    <message>
        <source>모든 행을 한 행으로 합칩니다(이름1, 설명1, 이름2...). 행이 많으면 느려지니 매핑에서 행을 고르는 편이 낫습니다.</source>
        <translation>Joins every row into one row (Name1, Description1, Name2...). With many rows it gets slow, so picking rows in the mapping is better.</translation>
    </message>
    <message>
        <source>Google API 키</source>
        <translation>Google API Key</translation>
    </message>
    <message>
        <source>파일 열기</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>데이터 소스 가져오기</source>
        <translation>Import Data Sources</translation>
    </message>
    <message>
        <source>데이터 소스 (*.json)</source>
        <translation>Data Sources (*.json)</translation>
    </message>
    <message>
        <source>데이터 소스 내보내기</source>
        <translation>Export Data Sources</translation>
    </message>
    <message>
        <source>데이터 소스를 내보내지 못했습니다: %1</source>
        <translation>Could not export the data source: %1</translation>
    </message>
</context>
<context>
    <name>tolv::ui::DecodersSettingsPage</name>
    <message>
        <source>&lt;b&gt;선호하는 디인터레이싱:&lt;/b&gt;</source>
        <translation>&lt;b&gt;Preferred deinterlacing:&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Blend = 두 필드 섞기(빠른 움직임에 잔상), Discard = 첫 필드만(잔상 없음, 세로 해상도 절반). 프로그레시브 마스터 형식에서만 적용 (디인터레이스 처리는 입력 영상 처리와 함께, 지금은 저장만)</source>
        <translation>Blend = mixes the two fields (trails on fast movement), Discard = the first field only (no trails, half the vertical resolution). Applies only with a progressive master format (deinterlacing comes with input video processing; saved only for now)</translation>
    </message>
    <message>
        <source>카메라:</source>
        <translation>Camera:</translation>
    </message>
    <message>
        <source>비디오 재생:</source>
        <translation>Video playback:</translation>
    </message>
    <message>
        <source>&lt;b&gt;FFMPEG:&lt;/b&gt;</source>
        <translation>&lt;b&gt;FFMPEG:&lt;/b&gt;</translation>
    </message>
    <message>
        <source>FFMPEG 디코더로 재생할 파일 형식 (예: *.mov, *.qt, *.mxf)</source>
        <translation>File types to play with the FFMPEG decoder (e.g. *.mov, *.qt, *.mxf)</translation>
    </message>
    <message>
        <source>%1은 모든 비디오·오디오 파일을 FFmpeg로 디코드합니다. 목록은 저장만 합니다.</source>
        <translation>%1 decodes every video and audio file with FFmpeg. The list is saved only.</translation>
    </message>
    <message>
        <source>%1은 DirectShow 디코더를 쓰지 않습니다 (Windows·macOS 모두 FFmpeg). 값은 저장만 합니다.</source>
        <translation>%1 uses no DirectShow decoders (FFmpeg on both Windows and macOS). The values are saved only.</translation>
    </message>
    <message>
        <source>&lt;b&gt;DirectShow:&lt;/b&gt;</source>
        <translation>&lt;b&gt;DirectShow:&lt;/b&gt;</translation>
    </message>
    <message>
        <source>등록</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>MPEG 2 비디오:</source>
        <translation>MPEG 2 video:</translation>
    </message>
    <message>
        <source>%1 디인터레이싱 사용</source>
        <translation>Use %1 deinterlacing</translation>
    </message>
    <message>
        <source>MPEG 오디오:</source>
        <translation>MPEG audio:</translation>
    </message>
    <message>
        <source>x264 비디오:</source>
        <translation>x264 video:</translation>
    </message>
    <message>
        <source>차단 필터 목록</source>
        <translation>Blocked filter list</translation>
    </message>
    <message>
        <source>필터:</source>
        <translation>Filter:</translation>
    </message>
</context>
<context>
    <name>tolv::ui::DesktopForm</name>
    <message>
        <source>디스플레이 %1
%2x%3</source>
        <translation>Display %1
%2x%3</translation>
    </message>
    <message>
        <source>창 캡처 방법</source>
        <translation>Window capture method</translation>
    </message>
    <message>
        <source>ZEVO는 운영체제 캡처(Qt: Windows Graphics Capture / DXGI)를 씁니다. 다른 방법은 저장만 합니다.</source>
        <translation>ZEVO uses the operating system&apos;s capture (Qt: Windows Graphics Capture / DXGI). The other methods are only saved.</translation>
    </message>
    <message>
        <source>새로 고침</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>다른 PC의 화면은 그 PC에 &apos;%1 화면 보내기&apos;를 설치하면 &apos;NDI / OMT&apos;에 저절로 나타납니다. 설치 없이 브라우저 링크로 받으려면 &apos;%2&apos;를 쓰세요.</source>
        <translation>Another PC&apos;s screen appears in &apos;NDI / OMT&apos; by itself once &apos;%1 Screen Sender&apos; is installed on that PC. To receive it through a browser link without installing anything, use &apos;%2&apos;.</translation>
    </message>
</context>
<context>
    <name>tolv::ui::DevicePage</name>
    <message>
        <source>다른 PC의 &apos;%1&apos;에서 이 계정의 기기 PIN을 한 번 넣으면, 앱이 켜져 있는 동안 그 PC가 여기에 나타납니다. 같은 네트워크(로컬)의 PC를 고르고 [확인]을 누르면 그 PC가 바로 보내기 시작합니다 (OMT, 고화질).</source>
        <translation>Enter this account&apos;s device PIN once in &apos;%1&apos; on another PC, and that PC appears here while the app is running. Pick a PC on the same network (Local) and press [OK]: it starts sending at once (OMT, high quality).</translation>
    </message>
    <message>
        <source>휴대폰의 %1 앱에서 이 계정의 기기 PIN을 한 번 넣으면, 앱이 열려 있는 동안 그 휴대폰이 여기에 나타납니다. 고르고 [확인]을 누르면 휴대폰이 화면 녹화 허용을 묻고, 허용하면 바로 송출합니다.</source>
        <translation>Enter this account&apos;s device PIN once in the %1 app on a phone, and that phone appears here while the app is open. Pick it and press [OK]: the phone asks to allow screen recording and sends as soon as it is allowed.</translation>
    </message>
    <message>
        <source>휴대폰의 %1 앱에서 이 계정의 기기 PIN을 한 번 넣으면, 앱이 열려 있는 동안 그 휴대폰이 여기에 나타납니다. 고르고 [확인]을 누르면 휴대폰이 바로 송출합니다.</source>
        <translation>Enter this account&apos;s device PIN once in the %1 app on a phone, and that phone appears here while the app is open. Pick it and press [OK]: the phone starts sending at once.</translation>
    </message>
    <message>
        <source>이미 입력 %1입니다.</source>
        <translation>Already input %1.</translation>
    </message>
    <message>
        <source>앱이 열려 있지 않습니다. 입력을 만들어 두면 앱을 열 때 바로 송출합니다.</source>
        <translation>The app is not open. Make the input now and it sends as soon as the app is opened.</translation>
    </message>
    <message>
        <source>로컬: 이 컴퓨터와 같은 네트워크에 있습니다. 화면은 그 PC에서 바로 옵니다 (OMT).</source>
        <translation>Local: on the same network as this computer. The screen comes straight from that PC (OMT).</translation>
    </message>
    <message>
        <source>외부: 다른 네트워크에 있습니다. 영상은 인터넷(중계 서버)을 거칩니다.</source>
        <translation>External: on another network. The picture goes over the internet (relay server).</translation>
    </message>
    <message>
        <source>로컬: 이 컴퓨터와 같은 네트워크에서 직접 연결됩니다.</source>
        <translation>Local: connects directly on the same network as this computer.</translation>
    </message>
    <message>
        <source>기기 PIN: %1</source>
        <translation>Device PIN: %1</translation>
    </message>
    <message>
        <source>아직 이 계정에 연결된 PC가 없습니다. 보낼 PC에 &lt;a href=&quot;%1&quot;&gt;&apos;%2&apos;&lt;/a&gt;를 설치하고, 그 앱의 [내 ZEVO에 연결]에 위의 기기 PIN을 넣으세요. PIN은 설정 &gt; 내 기기에도 있습니다.</source>
        <translation>No PC is connected to this account yet. Install &lt;a href=&quot;%1&quot;&gt;&apos;%2&apos;&lt;/a&gt; on the PC to send from, and enter the device PIN above under [Connect to my ZEVO] in that app. The PIN is also in Settings &gt; My devices.</translation>
    </message>
    <message>
        <source>아직 이 계정에 연결된 기기가 없습니다. 휴대폰에 %1 앱을 설치하고 [내 ZEVO에 연결]에서 위의 기기 PIN을 넣으세요. PIN은 설정 &gt; 내 기기에도 있습니다.</source>
        <translation>No device is connected to this account yet. Install the %1 app on a phone and enter the device PIN above under [Connect to my ZEVO]. The PIN is also in Settings &gt; My devices.</translation>
    </message>
    <message>
        <source>중계 서버가 아직 PC의 [내 기기]를 지원하지 않습니다. 서버를 업데이트하면 고를 수 있습니다.</source>
        <translation>The relay server does not support PCs in [My devices] yet. Once the server is updated you can choose them.</translation>
    </message>
</context>
<context>
    <name>tolv::ui::DevicesSettingsPage</name>
    <message>
        <source>내 기기</source>
        <translation>My devices</translation>
    </message>
    <message>
        <source>휴대폰의 %1·%2 앱이나 다른 PC의 &apos;%3&apos;에서 아래 기기 PIN을 한 번 넣으면 그 기기가 이 계정의 기기가 되고, 앱을 열 때마다 저절로 연결됩니다. 입력 추가 › %4 / %5 / %6의 [내 기기]에서 고르면 바로 송출합니다.</source>
        <translation>Enter the device PIN below once in the %1 or %2 app on a phone or in &apos;%3&apos; on another PC, and that device belongs to this account and connects by itself whenever its app is open. Choose it under [My devices] in Add Input › %4 / %5 / %6 and it sends at once.</translation>
    </message>
    <message>
        <source>기기 PIN</source>
        <translation>Device PIN</translation>
    </message>
    <message>
        <source>새 PIN 만들기</source>
        <translation>New PIN</translation>
    </message>
    <message>
        <source>PIN은 휴대폰을 처음 연결할 때 한 번만 씁니다. 새 PIN을 만들어도 이미 연결된 기기는 그대로입니다. 5번 틀리면 그 주소에서는 15분 동안 연결할 수 없습니다.</source>
        <translation>The PIN is used only once, when a phone is connected for the first time. A new PIN leaves the devices already connected as they are. After 5 wrong tries an address cannot connect for 15 minutes.</translation>
    </message>
    <message>
        <source>이름</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>종류</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>앱</source>
        <translation>App</translation>
    </message>
    <message>
        <source>상태</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>마지막 연결</source>
        <translation>Last connected</translation>
    </message>
    <message>
        <source>해제</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>새로 고침</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>연결된 기기 %1대</source>
        <translation>Connected devices: %1</translation>
    </message>
    <message>
        <source>앱이 닫혀 있음</source>
        <translation>App closed</translation>
    </message>
    <message>
        <source>송출 중</source>
        <translation>Sending</translation>
    </message>
    <message>
        <source>연결됨</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>지금</source>
        <translation>Now</translation>
    </message>
    <message>
        <source>PC</source>
        <translation>PC</translation>
    </message>
    <message>
        <source>휴대폰</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>새 PIN을 만들까요? 지금 PIN으로는 더 이상 새 휴대폰을 연결할 수 없습니다. 이미 연결된 기기는 그대로입니다.</source>
        <translation>Make a new PIN? The current PIN can no longer connect new phones. Devices already connected stay as they are.</translation>
    </message>
    <message>
        <source>기기 해제</source>
        <translation>Remove device</translation>
    </message>
    <message>
        <source>%1을(를) 이 계정에서 해제할까요? 그 기기는 바로 끊기고, 다시 쓰려면 기기 PIN을 다시 넣어야 합니다.</source>
        <translation>Remove %1 from this account? That device disconnects at once, and to use it again you have to enter the device PIN again.</translation>
    </message>
</context>
<context>
    <name>tolv::ui::DiagnosticsDialog</name>
    <message>
        <source>진단</source>
        <translation>Diagnostics</translation>
    </message>
    <message>
        <source>그래픽·오디오 경로에 끼어들어 렌더 시간 급증·깜빡임·프레임 드롭을 일으키는 것으로 알려진 프로그램을 찾습니다. 아무것도 바꾸지 않고 보고만 합니다.
그래픽 어댑터: %1</source>
        <translation>Looks for programs known to step into the graphics and audio paths and cause render time spikes, flicker and dropped frames. Changes nothing, only reports.
Graphics adapter: %1</translation>
    </message>
    <message>
        <source>(알 수 없음)</source>
        <translation>(unknown)</translation>
    </message>
    <message>
        <source>프로그램</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>프로세스</source>
        <translation>Process</translation>
    </message>
    <message>
        <source>조치</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>검사</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>닫기</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>배터리 전원</source>
        <translation>Battery power</translation>
    </message>
    <message>
        <source>전원 어댑터를 연결하세요 (배터리로는 GPU·CPU 성능이 제한될 수 있음)</source>
        <translation>Connect the power adapter (on battery, GPU and CPU performance may be limited)</translation>
    </message>
    <message>
        <source>저전력 모드</source>
        <translation>Low power mode</translation>
    </message>
    <message>
        <source>시스템 설정 &gt; 배터리에서 저전력 모드를 끄세요</source>
        <translation>Turn off low power mode in System Settings &gt; Battery</translation>
    </message>
    <message>
        <source>문제가 될 프로그램을 찾지 못했습니다.</source>
        <translation>No program that could cause trouble was found.</translation>
    </message>
    <message numerus="yes">
        <source>%n개 항목을 찾았습니다.</source>
        <translation>
            <numerusform>%n item found.</numerusform>
            <numerusform>%n items found.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolv::ui::EditorFinishRow</name>
    <message>
        <source>+ 목록에 넣기</source>
        <translation>+ Add to List</translation>
    </message>
    <message>
        <source>● 바로 송출</source>
        <translation>● Air Now</translation>
    </message>
</context>
<context>
    <name>tolv::ui::EditorStagedBand</name>
    <message>
        <source>적용 (Ctrl+Enter)</source>
        <translation>Apply (Ctrl+Enter)</translation>
    </message>
    <message>
        <source>되돌리기</source>
        <translation>Revert</translation>
    </message>
</context>
<context>
    <name>tolv::ui::EffectsTab</name>
    <message>
        <source>위에서 아래 순서로 처리합니다. 눈(체크) = 켜기/끄기, 두 번 누르면 이름 바꾸기</source>
        <translation>Processed from top to bottom. Eye (check) = on/off, double-click to rename</translation>
    </message>
    <message>
        <source>효과 추가</source>
        <translation>Add effect</translation>
    </message>
    <message>
        <source>고른 효과 지우기</source>
        <translation>Delete the chosen effect</translation>
    </message>
    <message>
        <source>강도</source>
        <translation>Strength</translation>
    </message>
    <message>
        <source>초기화</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>파일</source>
        <translation>File</translation>
    </message>
    <message>
        <source>찾아보기...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>블러는 다른 설정을 바꿀 때 잠깐 풀릴 수 있으니 얼굴 등 민감한 부분을 가리는 데 믿지 마세요.</source>
        <translation>The blur can lift for a moment while other settings change, so do not rely on it to hide faces or other sensitive parts.</translation>
    </message>
    <message>
        <source>속성</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>적용 영역</source>
        <translation>Area</translation>
    </message>
    <message>
        <source>가우시안 블러</source>
        <translation>Gaussian blur</translation>
    </message>
    <message>
        <source>알파 마스크</source>
        <translation>Alpha mask</translation>
    </message>
    <message>
        <source>효과 이름</source>
        <translation>Effect name</translation>
    </message>
    <message>
        <source>이름</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>LUT (*.cube *.png)</source>
        <translation>LUT (*.cube *.png)</translation>
    </message>
    <message>
        <source>PNG 마스크 (*.png)</source>
        <translation>PNG masks (*.png)</translation>
    </message>
    <message>
        <source>파일 고르기</source>
        <translation>Choose File</translation>
    </message>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
    <message>
        <source>위로</source>
        <translation>Move Up</translation>
    </message>
    <message>
        <source>아래로</source>
        <translation>Move Down</translation>
    </message>
</context>
<context>
    <name>tolv::ui::ExternalSettingsPage</name>
    <message>
        <source>외부</source>
        <translation>External</translation>
    </message>
    <message>
        <source>외부 %1</source>
        <translation>External %1</translation>
    </message>
    <message>
        <source>가상 출력 장치 / 스트리밍</source>
        <translation>Virtual output device / streaming</translation>
    </message>
    <message>
        <source>외부 렌더러</source>
        <translation>External renderer</translation>
    </message>
    <message>
        <source>스트리밍 설정 사용</source>
        <translation>Use the streaming settings</translation>
    </message>
    <message>
        <source>디스플레이 설정 사용</source>
        <translation>Use the display settings</translation>
    </message>
    <message>
        <source>프레임 속도 :</source>
        <translation>Frame rate :</translation>
    </message>
    <message>
        <source>출력 크기 :</source>
        <translation>Output size :</translation>
    </message>
    <message>
        <source>장치 :</source>
        <translation>Device :</translation>
    </message>
    <message>
        <source>포트 :</source>
        <translation>Port :</translation>
    </message>
    <message>
        <source>오디오 장치 :</source>
        <translation>Audio device :</translation>
    </message>
    <message>
        <source>오디오 채널 :</source>
        <translation>Audio channels :</translation>
    </message>
    <message>
        <source>알파 채널 :</source>
        <translation>Alpha channel :</translation>
    </message>
    <message>
        <source>오디오 지연 :</source>
        <translation>Audio delay :</translation>
    </message>
    <message>
        <source> 밀리초</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>가상 출력 장치: 외부 %1 화면과 오디오 채널의 소리를 공유 메모리 &quot;%2&quot;로 내보냅니다(드라이버 설치 없음). 외부 렌더러(SDI/HDMI 카드)는 DeckLink·AJA 백엔드가 아직 없어 장치 목록이 비어 있습니다.</source>
        <translation>Virtual output device: sends the picture of External %1 and the sound of its audio channels to the shared memory &quot;%2&quot; (no driver to install). The external renderer (SDI/HDMI cards) has an empty device list: there is no DeckLink or AJA backend yet.</translation>
    </message>
</context>
<context>
    <name>tolv::ui::FileAssociationBox</name>
    <message>
        <source>이 PC에서 .zevo 파일을 ZEVO로 열기</source>
        <translation>Open .zevo files with ZEVO on this PC</translation>
    </message>
    <message>
        <source>연결 해제</source>
        <translation>Remove association</translation>
    </message>
    <message>
        <source>이 사용자에게만 등록합니다. 설치하지 않은 이 복사본이 .zevo 파일을 열고, 파일에 ZEVO 프리셋 아이콘이 보입니다.</source>
        <translation>Registers for this user only. This copy, not installed, opens .zevo files, and the files show the ZEVO preset icon.</translation>
    </message>
    <message>
        <source>이 PC에서 .zevo 파일은 이 ZEVO(%1)로 열립니다.</source>
        <translation>On this PC .zevo files open with this ZEVO (%1).</translation>
    </message>
    <message>
        <source>설치하지 않은 복사본입니다. 지금 .zevo 파일은 다른 곳의 프로그램으로 열립니다: %1</source>
        <translation>This copy is not installed. .zevo files now open with a program elsewhere: %1</translation>
    </message>
    <message>
        <source>설치하지 않은 복사본이라 .zevo 파일이 아직 ZEVO와 연결되어 있지 않습니다. 설치한 ZEVO는 설치 프로그램이 연결합니다.</source>
        <translation>This copy is not installed, so .zevo files are not associated with ZEVO yet. An installed ZEVO is associated by its installer.</translation>
    </message>
    <message>
        <source>Windows에서 .zevo 파일을 다른 앱으로 항상 열도록 골라 두었습니다. 파일을 오른쪽 클릭 &gt; 연결 프로그램에서 ZEVO를 고르세요.</source>
        <translation>Windows has been told to always open .zevo files with another app. Right-click a file &gt; Open with and choose ZEVO.</translation>
    </message>
    <message>
        <source>ZEVO 프리셋</source>
        <translation>ZEVO Preset</translation>
    </message>
    <message>
        <source>파일 연결</source>
        <translation>File association</translation>
    </message>
    <message>
        <source>.zevo 파일을 연결하지 못했습니다: %1</source>
        <translation>Could not associate .zevo files: %1</translation>
    </message>
    <message>
        <source>.zevo 파일 연결을 해제하지 못했습니다: %1</source>
        <translation>Could not remove the .zevo file association: %1</translation>
    </message>
</context>
<context>
    <name>tolv::ui::FileMenuButton</name>
    <message>
        <source>프리셋: 새로 만들기, 열기, 저장</source>
        <translation>Presets: New, Open, Save</translation>
    </message>
    <message>
        <source>ZEVO 메뉴</source>
        <translation>ZEVO menu</translation>
    </message>
</context>
<context>
    <name>tolv::ui::FooterBar</name>
    <message>
        <source>입력 추가</source>
        <translation>Add Input</translation>
    </message>
    <message>
        <source>입력 추가 (▴ 입력 종류)</source>
        <translation>Add Input (▴ input types)</translation>
    </message>
    <message>
        <source>녹화</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>녹화 시작/중지</source>
        <translation>Start/stop recording</translation>
    </message>
    <message>
        <source>녹화 설정, 녹화 정보</source>
        <translation>Recording settings, recording information</translation>
    </message>
    <message>
        <source>외부 출력</source>
        <translation>External</translation>
    </message>
    <message>
        <source>외부 출력 시작/중지</source>
        <translation>Start/stop external output</translation>
    </message>
    <message>
        <source>외부 출력 설정</source>
        <translation>External output settings</translation>
    </message>
    <message>
        <source>송출</source>
        <translation>Stream</translation>
    </message>
    <message>
        <source>송출 시작/중지</source>
        <translation>Start/stop streaming</translation>
    </message>
    <message>
        <source>송출 설정, 모든 송출 시작/정지</source>
        <translation>Streaming settings, start/stop all streams</translation>
    </message>
    <message>
        <source>LIVE %1곳</source>
        <translation>LIVE (%1)</translation>
    </message>
    <message>
        <source>연결 중</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>멀티코더</source>
        <translation>RazuzOvurov</translation>
    </message>
    <message>
        <source>멀티코더 시작/중지</source>
        <translation>Start/stop multi-recorder</translation>
    </message>
    <message>
        <source>멀티코더 설정</source>
        <translation>Multi-recorder settings</translation>
    </message>
    <message>
        <source>재생목록</source>
        <translation>PlayList</translation>
    </message>
    <message>
        <source>재생목록 시작/중지</source>
        <translation>Start/stop playlist</translation>
    </message>
    <message>
        <source>재생목록 설정</source>
        <translation>Playlist settings</translation>
    </message>
    <message>
        <source>오버레이</source>
        <translation>Overlay</translation>
    </message>
    <message>
        <source>오버레이 채널 설정</source>
        <translation>Overlay channel settings</translation>
    </message>
    <message>
        <source>도구 메뉴</source>
        <translation>Tools menu</translation>
    </message>
    <message>
        <source>통계</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>단축키</source>
        <translation>Shortcuts</translation>
    </message>
    <message>
        <source>스냅샷: 송출 화면을 이미지로 저장</source>
        <translation>Snapshot: save the output picture as an image</translation>
    </message>
    <message>
        <source>잠금: 닫기·녹화 같은 버튼 잠금/해제</source>
        <translation>Lock: lock/unlock buttons such as close and record</translation>
    </message>
    <message>
        <source>녹화 중 %1 · %2 fps · 드롭 프레임 %3</source>
        <translation>Recording %1 · %2 fps · Dropped Frames %3</translation>
    </message>
    <message>
        <source>출력</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>%1 손실 %2</source>
        <translation>%1 lost %2</translation>
    </message>
    <message>
        <source>마무리 %1초</source>
        <translation>finishing %1 s</translation>
    </message>
</context>
<context>
    <name>tolv::ui::FullscreenOutput</name>
    <message>
        <source>%1 전체 화면</source>
        <translation>%1 Fullscreen</translation>
    </message>
    <message>
        <source>전체 화면 출력이 이 모니터를 덮고 있습니다. Esc 키나 더블클릭으로 끌 수 있습니다.</source>
        <translation>The fullscreen output is covering this monitor. Press Esc or double-click to turn it off.</translation>
    </message>
</context>
<context>
    <name>tolv::ui::FunctionPickerDialog</name>
    <message>
        <source>기능 선택</source>
        <translation>Select Function</translation>
    </message>
    <message>
        <source>검색</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>모두</source>
        <translation>All</translation>
    </message>
    <message>
        <source>%1 (미구현)</source>
        <translation>%1 (not implemented)</translation>
    </message>
</context>
<context>
    <name>tolv::ui::GraphicPicker</name>
    <message>
        <source>테마 색</source>
        <translation>Theme colours</translation>
    </message>
    <message>
        <source>주 색...</source>
        <translation>Main colour...</translation>
    </message>
    <message>
        <source>바탕의 색: 그래픽의 어두운 면과 중간 톤이 이 색에서 나옵니다.</source>
        <translation>The base colour: the graphic&apos;s dark side and middle tones come from it.</translation>
    </message>
    <message>
        <source>보조 색...</source>
        <translation>Second colour...</translation>
    </message>
    <message>
        <source>강조색: 빛, 선, 두 번째 팀·출연자 쪽에 쓰입니다.</source>
        <translation>Accent colour: used for light, lines and the second team&apos;s or guest&apos;s side.</translation>
    </message>
    <message>
        <source>전체</source>
        <translation>All</translation>
    </message>
    <message>
        <source>보조 색</source>
        <translation>Second colour</translation>
    </message>
    <message>
        <source>주 색</source>
        <translation>Main colour</translation>
    </message>
    <message numerus="yes">
        <source>그래픽 %n개 모두</source>
        <translation>
            <numerusform>%n graphic in all</numerusform>
            <numerusform>All %n graphics</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: 그래픽 %n개</source>
        <translation>
            <numerusform>%1: %n graphic</numerusform>
            <numerusform>%1: %n graphics</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolv::ui::GraphicTab</name>
    <message>
        <source>그래픽</source>
        <translation>Graphic</translation>
    </message>
    <message>
        <source>테마 색</source>
        <translation>Theme colours</translation>
    </message>
    <message>
        <source>보조 색...</source>
        <translation>Second colour...</translation>
    </message>
    <message>
        <source>주 색...</source>
        <translation>Main colour...</translation>
    </message>
    <message>
        <source>보조 색</source>
        <translation>Second colour</translation>
    </message>
    <message>
        <source>주 색</source>
        <translation>Main colour</translation>
    </message>
    <message>
        <source>그래픽 고르기...</source>
        <translation>Choose graphic...</translation>
    </message>
    <message>
        <source>입력 추가 창의 색 &gt; 그래픽: 미리보기와 테마 색을 보고 고릅니다.</source>
        <translation>Colour &gt; Graphic in the Add Input window: choose by the preview and the theme colours.</translation>
    </message>
</context>
<context>
    <name>tolv::ui::ImageFetcher</name>
    <message>
        <source>받은 파일이 그림이 아닙니다.</source>
        <translation>The downloaded file is not a picture.</translation>
    </message>
    <message>
        <source>사진이 너무 큽니다 (15 MB까지).</source>
        <translation>The photo is too large (up to 15 MB).</translation>
    </message>
    <message>
        <source>시간이 초과되었습니다.</source>
        <translation>The request timed out.</translation>
    </message>
    <message>
        <source>사진을 받지 못했습니다 (HTTP %1).</source>
        <translation>Could not get the photo (HTTP %1).</translation>
    </message>
    <message>
        <source>사진 주소에 연결하지 못했습니다.</source>
        <translation>Could not connect to the photo address.</translation>
    </message>
</context>
<context>
    <name>tolv::ui::ImageSequenceForm</name>
    <message>
        <source>이미지 (*.png *.jpg *.jpeg *.bmp *.tif *.tiff *.webp);;모든 파일 (*)</source>
        <translation>Images (*.png *.jpg *.jpeg *.bmp *.tif *.tiff *.webp);;All files (*)</translation>
    </message>
    <message>
        <source>시퀀스의 첫 이미지 (예: image0001.png)</source>
        <translation>First image of the sequence (e.g. image0001.png)</translation>
    </message>
</context>
<context>
    <name>tolv::ui::InputBar</name>
    <message>
        <source>입력</source>
        <translation>Input</translation>
    </message>
</context>
<context>
    <name>tolv::ui::InputPreviewWindow</name>
    <message>
        <source>클릭하면 닫힙니다</source>
        <translation>Click to close</translation>
    </message>
    <message>
        <source>입력 미리보기: %1 %2</source>
        <translation>Input Preview: %1 %2</translation>
    </message>
    <message>
        <source>입력 미리보기</source>
        <translation>Input Preview</translation>
    </message>
</context>
<context>
    <name>tolv::ui::InputSelectDialog</name>
    <message>
        <source>카메라</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>비디오</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>목록</source>
        <translation>List</translation>
    </message>
    <message>
        <source>이미지</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>사진</source>
        <translation>Photos</translation>
    </message>
    <message>
        <source>이미지 시퀀스 / 스팅어</source>
        <translation>Image Sequence / Stinger</translation>
    </message>
    <message>
        <source>웹 브라우저</source>
        <translation>Web Browser</translation>
    </message>
    <message>
        <source>스트림 / SRT</source>
        <translation>Stream / SRT</translation>
    </message>
    <message>
        <source>파워포인트 / Keynote</source>
        <translation>PowerPoint / Keynote</translation>
    </message>
    <message>
        <source>%1 영상 통화</source>
        <translation>%1 Video Call</translation>
    </message>
    <message>
        <source>%1 모바일 카메라</source>
        <translation>%1 Mobile Camera</translation>
    </message>
    <message>
        <source>오디오 파일</source>
        <translation>Audio File</translation>
    </message>
    <message>
        <source>오디오 장치</source>
        <translation>Audio Device</translation>
    </message>
    <message>
        <source>인스턴트 리플레이</source>
        <translation>Instant Replay</translation>
    </message>
    <message>
        <source>비디오 지연</source>
        <translation>Video Delay</translation>
    </message>
    <message>
        <source>타이틀</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>댓글</source>
        <translation>Comments</translation>
    </message>
    <message>
        <source>인용</source>
        <translation>Quote</translation>
    </message>
    <message>
        <source>뉴스 바</source>
        <translation>News Bar</translation>
    </message>
    <message>
        <source>색</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>가상 세트</source>
        <translation>Virtual Set</translation>
    </message>
    <message>
        <source>디스플레이 캡처</source>
        <translation>Display Capture</translation>
    </message>
    <message>
        <source>YouTube 목록</source>
        <translation>YouTube List</translation>
    </message>
    <message>
        <source>%1 PC 캡처</source>
        <translation>%1 PC Capture</translation>
    </message>
    <message>
        <source>%1 모바일 캡처</source>
        <translation>%1 Mobile Capture</translation>
    </message>
    <message>
        <source>단일 비디오</source>
        <translation>Single Video</translation>
    </message>
    <message>
        <source>단일 이미지</source>
        <translation>Single Image</translation>
    </message>
    <message>
        <source>폴더 (사진)</source>
        <translation>Folder (Photos)</translation>
    </message>
    <message>
        <source>시퀀스 / 스팅어</source>
        <translation>Sequence / Stinger</translation>
    </message>
    <message>
        <source>단일 동영상</source>
        <translation>Single Video</translation>
    </message>
    <message>
        <source>입력 선택</source>
        <translation>Input Select</translation>
    </message>
    <message>
        <source>준비 중</source>
        <translation>Coming soon</translation>
    </message>
    <message>
        <source>번호</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>열 비디오 파일을 고르세요.</source>
        <translation>Choose a video file to open.</translation>
    </message>
    <message>
        <source>비디오 (*.mp4 *.mov *.m4v *.mkv *.avi *.wmv *.mpg *.mpeg *.mxf *.ts);;모든 파일 (*)</source>
        <translation>Video (*.mp4 *.mov *.m4v *.mkv *.avi *.wmv *.mpg *.mpeg *.mxf *.ts);;All files (*)</translation>
    </message>
    <message>
        <source>JPEG·PNG·BMP 같은 이미지 한 장을 입력으로 씁니다.</source>
        <translation>Uses one image such as JPEG, PNG or BMP as the input.</translation>
    </message>
    <message>
        <source>이미지 (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp);;모든 파일 (*)</source>
        <translation>Images (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp);;All Files (*)</translation>
    </message>
    <message>
        <source>MP3·WAV 같은 오디오 파일을 고르세요.</source>
        <translation>Choose an audio file such as MP3 or WAV.</translation>
    </message>
    <message>
        <source>오디오 (*.mp3 *.wav *.m4a *.aac *.flac *.ogg *.wma);;모든 파일 (*)</source>
        <translation>Audio (*.mp3 *.wav *.m4a *.aac *.flac *.ogg *.wma);;All files (*)</translation>
    </message>
    <message>
        <source>%1: 준비 중</source>
        <translation>%1: coming soon</translation>
    </message>
    <message>
        <source>%1 입력은 %2단계에서 구현합니다.</source>
        <translation>The %1 input is planned for phase %2.</translation>
    </message>
    <message>
        <source>비디오 알파 채널 포함</source>
        <translation>Video has an alpha channel</translation>
    </message>
    <message>
        <source>인터레이스 비디오</source>
        <translation>Interlaced video</translation>
    </message>
    <message>
        <source>2단계에서 구현합니다</source>
        <translation>Planned for phase 2</translation>
    </message>
    <message>
        <source>%1 파일 열기</source>
        <translation>Open %1 file</translation>
    </message>
    <message>
        <source>단색</source>
        <translation>Solid Colour</translation>
    </message>
    <message>
        <source>컬러 바</source>
        <translation>Colour Bars</translation>
    </message>
    <message>
        <source>투명</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>그래픽</source>
        <translation>Graphic</translation>
    </message>
    <message>
        <source>ZEVO가 그리는 방송용 배경: 아래에서 그림과 테마 색을 고릅니다.</source>
        <translation>A broadcast backdrop ZEVO draws: choose the picture and the theme colour below.</translation>
    </message>
    <message>
        <source>색 고르기</source>
        <translation>Choose colour</translation>
    </message>
</context>
<context>
    <name>tolv::ui::InputSettingsDialog</name>
    <message>
        <source>카테고리 없음</source>
        <translation>No category</translation>
    </message>
    <message>
        <source>일반</source>
        <translation>General</translation>
    </message>
    <message>
        <source>컬러 조정</source>
        <translation>Colour Adjustments</translation>
    </message>
    <message>
        <source>컬러 키</source>
        <translation>Colour Key</translation>
    </message>
    <message>
        <source>색상 보정</source>
        <translation>Colour Correction</translation>
    </message>
    <message>
        <source>효과</source>
        <translation>Effects</translation>
    </message>
    <message>
        <source>위치</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>레이어</source>
        <translation>Layers</translation>
    </message>
    <message>
        <source>트리거</source>
        <translation>Triggers</translation>
    </message>
    <message>
        <source>탈리 조명</source>
        <translation>Tally Lights</translation>
    </message>
    <message>
        <source>고급</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>AI 카메라</source>
        <translation>AI Camera</translation>
    </message>
    <message>
        <source>출처·가림</source>
        <translation>Source &amp; Masks</translation>
    </message>
    <message>
        <source>그래픽</source>
        <translation>Graphic</translation>
    </message>
    <message>
        <source>연결</source>
        <comment>Input Settings page (a noun): the QR code, the join code and the link</comment>
        <translation>Connection</translation>
    </message>
    <message>
        <source>내용</source>
        <translation>Content</translation>
    </message>
    <message>
        <source>다른 입력에서 복사...</source>
        <translation>Copy from another input...</translation>
    </message>
    <message>
        <source>변경</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>설정을 유지한 채 소스 바꾸기</source>
        <translation>Change the source while keeping the settings</translation>
    </message>
    <message>
        <source>고급 탭(입력별 프레임 지연·오디오 지연 등)은 2단계에서 구현합니다.</source>
        <translation>The Advanced tab (frame delay and audio delay per input, and so on) is built in phase 2.</translation>
    </message>
    <message>
        <source>창을 닫을 때 적용됩니다</source>
        <translation>Applied when the window closes</translation>
    </message>
    <message>
        <source>이름</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Normal = 4:3, Widescreen·Anamorphic = 16:9로 보여 줍니다. Source = 원본 비율</source>
        <translation>Normal = shown as 4:3, Widescreen / Anamorphic = shown as 16:9. Source = original ratio</translation>
    </message>
    <message>
        <source>화면 비율</source>
        <translation>Aspect ratio</translation>
    </message>
    <message>
        <source>카테고리</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>디인터레이스 혼합</source>
        <translation>Deinterlace blend</translation>
    </message>
    <message>
        <source>선명하게</source>
        <translation>Sharpen</translation>
    </message>
    <message>
        <source>좌우 반전</source>
        <translation>Mirror</translation>
    </message>
    <message>
        <source>레이어 하나로 합치기</source>
        <translation>Merge into one layer</translation>
    </message>
    <message>
        <source>저장됩니다. 처리는 2단계</source>
        <translation>Saved. Processing comes in phase 2</translation>
    </message>
    <message>
        <source>오디오 자동 믹스</source>
        <translation>Audio Auto Mix</translation>
    </message>
    <message>
        <source>전환할 때 자동 재생</source>
        <translation>Auto play on transition</translation>
    </message>
    <message>
        <source>전환할 때 처음부터 재생</source>
        <translation>Restart on transition</translation>
    </message>
    <message>
        <source>전환 뒤 자동 일시정지</source>
        <translation>Auto pause after transition</translation>
    </message>
    <message>
        <source>GO 동작 = 단축키일 때 단축키 지정 (3단계)</source>
        <translation>Assign the shortcut when GO Action = Shortcut (phase 3)</translation>
    </message>
    <message>
        <source>마우스 클릭 동작</source>
        <translation>Mouse click action</translation>
    </message>
    <message>
        <source>GO 동작</source>
        <translation>GO action</translation>
    </message>
    <message>
        <source>원본 화면 비율</source>
        <translation>Original aspect ratio</translation>
    </message>
    <message>
        <source>해상도</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>프레임 속도</source>
        <translation>Frame rate</translation>
    </message>
    <message>
        <source>디인터레이싱</source>
        <translation>Deinterlacing</translation>
    </message>
    <message>
        <source>오디오 설정</source>
        <translation>Audio settings</translation>
    </message>
    <message>
        <source>입력 오디오 설정 창(게인·EQ·압축기·버스)</source>
        <translation>Input audio settings window (gain, EQ, compressor, buses)</translation>
    </message>
    <message>
        <source>가상 입력 만들기</source>
        <translation>Create virtual input</translation>
    </message>
    <message>
        <source>이 입력의 소스와 설정(레이어·색·위치)을 그대로 가진 새 입력을 만듭니다</source>
        <translation>Creates a new input with this input&apos;s source and settings (layers, colour, position)</translation>
    </message>
    <message>
        <source>뉴스 바의 헤드라인·티커·상단 띠는 뉴스 바 편집 창에서 고칩니다. 이 창의 다른 탭은 모든 입력에 공통인 설정입니다.</source>
        <translation>The news bar&apos;s headlines, ticker and top band are edited in the News Bar editor. The other tabs of this window are the settings every input has.</translation>
    </message>
    <message>
        <source>인용의 글·형광·뽑아낸 상자·언론사·게시자·배경·크기는 인용 편집 창에서 고칩니다. 이 창의 다른 탭은 모든 입력에 공통인 설정입니다.</source>
        <translation>A quote&apos;s text, highlights, pull-out boxes, outlet, poster, background and size are edited in the Quote editor. The other tabs of this window are the settings every input has.</translation>
    </message>
    <message>
        <source>내용 편집...</source>
        <translation>Edit content...</translation>
    </message>
    <message>
        <source>Input: %1 %2</source>
        <translation>Input: %1 %2</translation>
    </message>
</context>
<context>
    <name>tolv::ui::InputTile</name>
    <message>
        <source>PGM: 송출 중</source>
        <translation>PGM: on air</translation>
    </message>
    <message>
        <source>PVW: 미리보기에 있음</source>
        <translation>PVW: in preview</translation>
    </message>
    <message>
        <source>카테고리: %1</source>
        <translation>Category: %1</translation>
    </message>
    <message>
        <source>클릭 = %1, 더블클릭 = 입력 설정, 끌어서 다른 입력 위에 놓기 = 순서 이동, 제목 오른쪽 클릭 = 접기</source>
        <translation>Click = %1, double-click = input settings, drag onto another input = move, right-click the title = collapse</translation>
    </message>
    <message>
        <source>입력 닫기 (실행 취소 가능)</source>
        <translation>Close input (can be undone)</translation>
    </message>
    <message>
        <source>오버레이 %1: 클릭 = 켜기/끄기, 오른쪽 클릭 = Preview에서 먼저 확인</source>
        <translation>Overlay %1: click = on/off, right-click = check in Preview first</translation>
    </message>
    <message>
        <source>M (마스터)로 보내기: 클릭 = 켜기/끄기</source>
        <translation>Send to M (master): click = on/off</translation>
    </message>
    <message>
        <source>버스 %1로 보내기: 클릭 = 켜기/끄기</source>
        <translation>Send to bus %1: click = on/off</translation>
    </message>
    <message>
        <source>버스 %1: 쓰지 않는 버스 (설정 &gt; 오디오 출력에서 켜면 보낼 수 있음)</source>
        <translation>Bus %1: an unused bus (turn it on in Settings &gt; Audio Outputs to send to it)</translation>
    </message>
    <message>
        <source>GO: %1</source>
        <translation>GO: %1</translation>
    </message>
    <message>
        <source>컷: 이 입력을 즉시 송출</source>
        <translation>Cut: send this input to the output now</translation>
    </message>
    <message>
        <source>반복 재생 켜기/끄기</source>
        <translation>Loop on/off</translation>
    </message>
    <message>
        <source>재생/일시정지</source>
        <translation>Play/pause</translation>
    </message>
    <message>
        <source>이 입력 오디오 켜기/끄기</source>
        <translation>This input&apos;s audio on/off</translation>
    </message>
    <message>
        <source>이 입력 오디오 켜기/끄기 (오디오가 없는 입력)</source>
        <translation>This input&apos;s audio on/off (an input without audio)</translation>
    </message>
    <message>
        <source>큰 미리보기 창 열기/닫기</source>
        <translation>Open/close the large preview window</translation>
    </message>
    <message>
        <source>내용 편집 (입력 설정은 편집 창의 [입력 설정...])</source>
        <translation>Edit content (input settings via [Input Settings...] in the editor)</translation>
    </message>
    <message>
        <source>입력 설정 (카테고리: %1)</source>
        <translation>Input settings (category: %1)</translation>
    </message>
    <message>
        <source>입력 설정</source>
        <translation>Input Settings</translation>
    </message>
    <message>
        <source>입력 닫기</source>
        <translation>Close input</translation>
    </message>
    <message>
        <source>%1 입력을 닫을까요?</source>
        <translation>Close input %1?</translation>
    </message>
    <message>
        <source>재생 속도</source>
        <translation>Playback speed</translation>
    </message>
    <message>
        <source>%1 x</source>
        <translation>%1 x</translation>
    </message>
    <message>
        <source>가상 입력 만들기</source>
        <translation>Create virtual input</translation>
    </message>
    <message>
        <source>믹스 제어...</source>
        <translation>Mix Controls...</translation>
    </message>
    <message>
        <source>스냅샷 만들기</source>
        <translation>Create snapshot</translation>
    </message>
    <message>
        <source>이동</source>
        <translation>Move to</translation>
    </message>
    <message>
        <source>컷</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>오디오</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>파일을 열 수 없음</source>
        <translation>Cannot open the file</translation>
    </message>
</context>
<context>
    <name>tolv::ui::JoinCodeBox</name>
    <message>
        <source>식별 코드</source>
        <translation>Connection Code</translation>
    </message>
    <message>
        <source>코드 복사</source>
        <translation>Copy Code</translation>
    </message>
    <message>
        <source>새 코드</source>
        <translation>New Code</translation>
    </message>
    <message>
        <source>새 코드를 만듭니다. 예전 코드는 바로 쓸 수 없게 되고, 이미 연결된 기기는 그대로입니다.</source>
        <translation>Makes a new code. The old code stops working at once; devices already connected stay connected.</translation>
    </message>
    <message>
        <source>복사했습니다</source>
        <translation>Copied</translation>
    </message>
    <message>
        <source>통화 서버 없음</source>
        <translation>No call server</translation>
    </message>
    <message>
        <source>%1까지 쓸 수 있습니다. 그 전에 새 코드로 저절로 바뀝니다.</source>
        <translation>Works until %1. A new code replaces it automatically before then.</translation>
    </message>
    <message>
        <source>새로 만들었습니다</source>
        <translation>New one made</translation>
    </message>
</context>
<context>
    <name>tolv::ui::LayersTab</name>
    <message>
        <source>전체 화면</source>
        <translation>Fullscreen</translation>
    </message>
    <message>
        <source>2분할</source>
        <translation>2-Way Split</translation>
    </message>
    <message>
        <source>상자 2개</source>
        <translation>2 Boxes</translation>
    </message>
    <message>
        <source>위아래 2개</source>
        <translation>2 Stacked</translation>
    </message>
    <message>
        <source>기울인 2개 (좌우)</source>
        <translation>2 Angled (Side by Side)</translation>
    </message>
    <message>
        <source>기울인 2개 (위아래)</source>
        <translation>2 Angled (Stacked)</translation>
    </message>
    <message>
        <source>PiP 왼쪽 위</source>
        <translation>PiP Top Left</translation>
    </message>
    <message>
        <source>PiP 오른쪽 위</source>
        <translation>PiP Top Right</translation>
    </message>
    <message>
        <source>PiP 왼쪽 아래</source>
        <translation>PiP Bottom Left</translation>
    </message>
    <message>
        <source>PiP 오른쪽 아래</source>
        <translation>PiP Bottom Right</translation>
    </message>
    <message>
        <source>2x2</source>
        <translation>2x2</translation>
    </message>
    <message>
        <source>2x2 상자</source>
        <translation>2x2 Boxes</translation>
    </message>
    <message>
        <source>3x3</source>
        <translation>3x3</translation>
    </message>
    <message>
        <source>레이어 보이기 / 숨기기 (설정은 유지)</source>
        <translation>Show / hide the layer (its settings stay)</translation>
    </message>
    <message>
        <source>위치 탭에서 이 레이어의 위치·자르기·테두리 편집</source>
        <translation>Edit this layer&apos;s position, crop and border on the Position tab</translation>
    </message>
    <message>
        <source>템플릿: 누르면 레이어 10개 모두의 배치가 바뀝니다. 템플릿에 없는 레이어는 전체 화면으로 돌아가고, 자르기·회전·테두리·숨김은 풀립니다 (입력은 그대로)</source>
        <translation>Templates: a press changes the placing of all 10 layers. Layers the template lacks go back to full screen, and crop, rotation, border and hiding are undone (the inputs stay)</translation>
    </message>
    <message>
        <source>가져오기</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>레이어 10개의 위치·테두리·자르기를 파일에서 불러옵니다</source>
        <translation>Loads the position, border and crop of the 10 layers from a file</translation>
    </message>
    <message>
        <source>내보내기</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>레이어 10개의 위치·테두리·자르기를 파일로 저장합니다</source>
        <translation>Saves the position, border and crop of the 10 layers to a file</translation>
    </message>
    <message>
        <source>추가</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>지금 배치를 템플릿 목록에 추가합니다</source>
        <translation>Adds the current placing to the template list</translation>
    </message>
    <message>
        <source>제거</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>고른 사용자 템플릿을 지웁니다 (기본 템플릿은 지울 수 없음)</source>
        <translation>Deletes the chosen user template (built-in templates cannot be deleted)</translation>
    </message>
    <message>
        <source>폭</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>높이</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>재설정</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
    <message>
        <source>레이어를 고르세요</source>
        <translation>Choose a layer</translation>
    </message>
    <message>
        <source>뉴스 화면 구성</source>
        <translation>News layout</translation>
    </message>
    <message>
        <source>상자에 이름표·배경·인물 크기 맞춤이 붙는 뉴스 화면 구성. 누르면 이 입력의 레이어가 그 구성과 상자 모양이 되고, 아래에 뉴스 화면 구성 옵션이 나옵니다.</source>
        <translation>News layouts whose boxes get name tags, backdrops and person size matching. A press gives this input&apos;s layers that layout and box look, and the news layout options appear below.</translation>
    </message>
    <message>
        <source>뉴스 화면 구성: %1</source>
        <translation>News layout: %1</translation>
    </message>
    <message>
        <source>뉴스 화면 구성: %1 · %2</source>
        <translation>News layout: %1 · %2</translation>
    </message>
    <message>
        <source>템플릿 추가</source>
        <translation>Add template</translation>
    </message>
    <message>
        <source>이름</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>내 템플릿</source>
        <translation>My Template</translation>
    </message>
    <message>
        <source>레이어 위치 가져오기</source>
        <translation>Import layer positions</translation>
    </message>
    <message>
        <source>레이어 위치 (*.json)</source>
        <translation>Layer positions (*.json)</translation>
    </message>
    <message>
        <source>레이어 위치 내보내기</source>
        <translation>Export layer positions</translation>
    </message>
</context>
<context>
    <name>tolv::ui::LayoutEditor</name>
    <message>
        <source>위에서 프리셋을 고르면 이 입력의 레이어가 뉴스 화면 구성이 됩니다.</source>
        <translation>Choose a preset above to turn this input&apos;s layers into a news layout.</translation>
    </message>
    <message>
        <source>비어 있음</source>
        <translation>Empty</translation>
    </message>
    <message>
        <source>입력 (상자에 끌어 놓기)</source>
        <translation>Inputs (drag onto a box)</translation>
    </message>
    <message>
        <source>상자를 누르면 오른쪽에서 고칩니다. 입력 목록이나 입력 타일을 상자에 끌어 놓으면 그 상자에 들어갑니다.</source>
        <translation>Click a box to edit it on the right. Drag an input from the list or an input tile onto a box to put it there.</translation>
    </message>
    <message>
        <source>상자</source>
        <translation>Box</translation>
    </message>
    <message>
        <source>입력</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>인물</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>이 상자의 이름표</source>
        <translation>Name tag of this box</translation>
    </message>
    <message>
        <source>얼굴</source>
        <translation>Face</translation>
    </message>
    <message>
        <source>가운데</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>초점</source>
        <translation>Focus</translation>
    </message>
    <message>
        <source>화면 구성</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>상자를 고르세요</source>
        <translation>Choose a box</translation>
    </message>
    <message>
        <source>자료</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>원격</source>
        <translation>Remote</translation>
    </message>
    <message>
        <source>사람</source>
        <comment>layout box role</comment>
        <translation>Person</translation>
    </message>
    <message>
        <source>상자 %1 · %2</source>
        <translation>Box %1 · %2</translation>
    </message>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
    <message>
        <source>입력의 출연자 (기본)</source>
        <translation>The input&apos;s cast (default)</translation>
    </message>
</context>
<context>
    <name>tolv::ui::LayoutLayersPanel</name>
    <message>
        <source>눌러서 뉴스 화면 구성 옵션을 접거나 펼칩니다</source>
        <translation>Click to fold or unfold the news layout options</translation>
    </message>
    <message>
        <source>상자·인물 편집...</source>
        <translation>Edit boxes and people...</translation>
    </message>
    <message>
        <source>상자에 입력을 끌어 놓고, 상자마다 인물·이름표·초점을 고르는 화면 구성 편집 창</source>
        <translation>The layout editor: drop inputs onto the boxes and choose each box&apos;s person, name tag and focus</translation>
    </message>
    <message>
        <source>해제</source>
        <translation>Turn off</translation>
    </message>
    <message>
        <source>뉴스 화면 구성을 끕니다. 레이어의 입력과 위치는 그대로 남습니다.</source>
        <translation>Turns the news layout off. The layers&apos; inputs and positions stay as they are.</translation>
    </message>
    <message>
        <source>뉴스 화면 구성 옵션 · %1</source>
        <translation>News layout options · %1</translation>
    </message>
</context>
<context>
    <name>tolv::ui::LayoutOptions</name>
    <message>
        <source>그래픽</source>
        <translation>Graphic</translation>
    </message>
    <message>
        <source>흐림 (자료 화면)</source>
        <translation>Blur (material)</translation>
    </message>
    <message>
        <source>스튜디오 (입력)</source>
        <translation>Studio (input)</translation>
    </message>
    <message>
        <source>단색 (틈 색)</source>
        <translation>Solid (gap colour)</translation>
    </message>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
    <message>
        <source>색 고르기...</source>
        <translation>Pick colour...</translation>
    </message>
    <message>
        <source>테마 색으로</source>
        <translation>Use the theme colour</translation>
    </message>
    <message>
        <source>상자 모양은 위 템플릿 목록의 묶음(꽉 채움 · 카드형 · 위아래 여백 · 표준 / 높은형)에서 고릅니다</source>
        <translation>The box style is chosen in the template list above, by its groups (Full bleed · Card · Top &amp; bottom margins · Standard / Tall)</translation>
    </message>
    <message>
        <source>상자 모양은 프리셋 목록의 묶음(꽉 채움 · 카드형 · 위아래 여백 · 표준 / 높은형)에서 고릅니다</source>
        <translation>The box style is chosen in the preset list, by its groups (Full bleed · Card · Top &amp; bottom margins · Standard / Tall)</translation>
    </message>
    <message>
        <source>%1 px</source>
        <translation>%1 px</translation>
    </message>
    <message>
        <source>위아래 여백은 상자 두 개면 2 px, 셋·넷이면 4 px로 정해져 있습니다</source>
        <translation>Top &amp; bottom margins uses fixed gaps: 2 px between two boxes, 4 px with three or four</translation>
    </message>
    <message>
        <source>이름표 보이기</source>
        <translation>Show name tags</translation>
    </message>
    <message>
        <source>자동 (여럿 계속, 한 명 8초)</source>
        <translation>Auto (several: always, one: 8 s)</translation>
    </message>
    <message>
        <source>계속</source>
        <translation>Always</translation>
    </message>
    <message>
        <source>8초만</source>
        <translation>8 s only</translation>
    </message>
    <message>
        <source>MCU (기본)</source>
        <translation>MCU (default)</translation>
    </message>
    <message>
        <source>MS (넓게)</source>
        <translation>MS (wider)</translation>
    </message>
    <message>
        <source>CU (가깝게)</source>
        <translation>CU (closer)</translation>
    </message>
    <message>
        <source>틈에 구분선</source>
        <translation>Dividers in the gaps</translation>
    </message>
    <message>
        <source>미리보기에 인물 크기 안내선</source>
        <translation>Person size guides on Preview</translation>
    </message>
    <message>
        <source>배경</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>스튜디오 입력</source>
        <translation>Studio input</translation>
    </message>
    <message>
        <source>상자 모양</source>
        <translation>Box style</translation>
    </message>
    <message>
        <source>틈</source>
        <translation>Gap</translation>
    </message>
    <message>
        <source>이름표 규칙</source>
        <translation>Name tag rule</translation>
    </message>
    <message>
        <source>인물 크기</source>
        <translation>Person size</translation>
    </message>
    <message>
        <source>전환 시간</source>
        <translation>Transition duration</translation>
    </message>
    <message>
        <source>화면 구성 배경 색</source>
        <translation>News layout background colour</translation>
    </message>
    <message>
        <source>색</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>테마 색</source>
        <translation>Theme colours</translation>
    </message>
    <message>
        <source>그래픽 · 단색 배경의 색: %1</source>
        <translation>Colour of the Graphic / Solid background: %1</translation>
    </message>
    <message>
        <source>색은 그래픽 · 단색 배경에만 있습니다</source>
        <translation>Only the Graphic and Solid backgrounds have a colour</translation>
    </message>
    <message>
        <source>%1 px (고정)</source>
        <translation>%1 px (fixed)</translation>
    </message>
</context>
<context>
    <name>tolv::ui::LayoutWindow</name>
    <message>
        <source>화면 구성 - %1</source>
        <translation>Layout - %1</translation>
    </message>
    <message>
        <source>닫기</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>tolv::ui::LevelMeterPair</name>
    <message>
        <source>프리</source>
        <translation>Pre</translation>
    </message>
    <message>
        <source>포스트</source>
        <translation>Post</translation>
    </message>
</context>
<context>
    <name>tolv::ui::ListForm</name>
    <message>
        <source>목록에는 비디오·오디오·재생목록(M3U) 파일을 넣을 수 있습니다.</source>
        <translation>A list can hold video, audio and playlist (M3U) files.</translation>
    </message>
    <message>
        <source>추가</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>제거</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>지우기</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>선택한 비디오는 인터레이스</source>
        <translation>Selected video is interlaced</translation>
    </message>
    <message>
        <source>인터레이스 처리는 다음 단계에서 구현합니다</source>
        <translation>Interlaced handling comes in a later phase</translation>
    </message>
    <message>
        <source>섞기</source>
        <translation>Shuffle</translation>
    </message>
    <message>
        <source>목록에 추가</source>
        <translation>Add to List</translation>
    </message>
    <message>
        <source>미디어 (*.mp4 *.mov *.m4v *.mkv *.avi *.wmv *.mpg *.mpeg *.mxf *.ts *.mp3 *.wav *.m4a *.aac *.flac *.png *.jpg *.m3u *.m3u8);;모든 파일 (*)</source>
        <translation>Media (*.mp4 *.mov *.m4v *.mkv *.avi *.wmv *.mpg *.mpeg *.mxf *.ts *.mp3 *.wav *.m4a *.aac *.flac *.png *.jpg *.m3u *.m3u8);;All files (*)</translation>
    </message>
</context>
<context>
    <name>tolv::ui::LiveNewsPanel</name>
    <message>
        <source>정치</source>
        <translation>Politics</translation>
    </message>
    <message>
        <source>경제</source>
        <translation>Economy</translation>
    </message>
    <message>
        <source>사회</source>
        <translation>Society</translation>
    </message>
    <message>
        <source>세계</source>
        <translation>World</translation>
    </message>
    <message>
        <source>실시간 기사</source>
        <translation>Live News</translation>
    </message>
    <message>
        <source>최신순</source>
        <translation>Latest</translation>
    </message>
    <message>
        <source>댓글순</source>
        <translation>By comments</translation>
    </message>
    <message>
        <source>오늘 기사를 댓글이 많은 순서로 보여 줍니다 (순위)</source>
        <translation>Shows today&apos;s articles by how many comments they have (a ranking)</translation>
    </message>
    <message>
        <source>전체 분야</source>
        <translation>All topics</translation>
    </message>
    <message>
        <source>지금 새로 받기</source>
        <translation>Fetch now</translation>
    </message>
    <message>
        <source>제목·언론사 검색 (Enter)</source>
        <translation>Search titles · outlets (Enter)</translation>
    </message>
    <message>
        <source>누르면 편집 중인 항목에 들어갑니다.</source>
        <translation>Click to put it into the item being edited.</translation>
    </message>
    <message>
        <source>누르기: 편집 중인 항목에 넣기 · 오른쪽 단추: 제목 복사, 기사 열기</source>
        <translation>Click: put into the item being edited · Right-click: copy the title, open the article</translation>
    </message>
    <message>
        <source>받는 중...</source>
        <translation>Fetching...</translation>
    </message>
    <message>
        <source>%1위</source>
        <translation>#%1</translation>
    </message>
    <message>
        <source>지난 목록 (%1): %2</source>
        <translation>Last list (%1): %2</translation>
    </message>
    <message>
        <source>%1 받음 · 맞는 기사가 없습니다</source>
        <translation>Received at %1 · no matching articles</translation>
    </message>
    <message>
        <source> (기사 서비스의 지난 목록)</source>
        <translation> (the news service&apos;s last list)</translation>
    </message>
    <message>
        <source>제목은 각 언론사의 것입니다. 송출 전에 확인하세요.</source>
        <translation>Titles belong to their outlets. Check them before going on air.</translation>
    </message>
    <message>
        <source>편집 중인 항목에 넣기</source>
        <translation>Put into the item being edited</translation>
    </message>
    <message>
        <source>제목 복사</source>
        <translation>Copy title</translation>
    </message>
    <message>
        <source>기사 열기 (브라우저)</source>
        <translation>Open article (browser)</translation>
    </message>
    <message numerus="yes">
        <source>댓글 %Ln</source>
        <translation>
            <numerusform>%Ln comment</numerusform>
            <numerusform>%Ln comments</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 받음 · 오늘 %Ln건</source>
        <translation>
            <numerusform>Received at %1 · %Ln article today</numerusform>
            <numerusform>Received at %1 · %Ln articles today</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolv::ui::MainWindow</name>
    <message>
        <source>%1...</source>
        <translation>%1...</translation>
    </message>
    <message>
        <source>준비 중</source>
        <translation>Coming soon</translation>
    </message>
    <message>
        <source>단색...</source>
        <translation>Colour...</translation>
    </message>
    <message>
        <source>컬러 바</source>
        <translation>Colour Bars</translation>
    </message>
    <message>
        <source>빈 입력</source>
        <translation>Blank</translation>
    </message>
    <message>
        <source>믹스</source>
        <translation>Mix</translation>
    </message>
    <message>
        <source>출력</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>미리보기</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>더 보기...</source>
        <translation>More...</translation>
    </message>
    <message>
        <source>입력을 추가하지 못했습니다: %1</source>
        <translation>Could not add input: %1</translation>
    </message>
    <message>
        <source>이미지 입력 추가</source>
        <translation>Add Image Input</translation>
    </message>
    <message>
        <source>이미지 (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp);;모든 파일 (*)</source>
        <translation>Images (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp);;All Files (*)</translation>
    </message>
    <message>
        <source>오디오 입력 추가</source>
        <translation>Add Audio Input</translation>
    </message>
    <message>
        <source>오디오 (*.mp3 *.wav *.m4a *.aac *.flac *.ogg *.wma);;모든 파일 (*)</source>
        <translation>Audio (*.mp3 *.wav *.m4a *.aac *.flac *.ogg *.wma);;All files (*)</translation>
    </message>
    <message>
        <source>비디오 입력 추가</source>
        <translation>Add Video Input</translation>
    </message>
    <message>
        <source>비디오 (*.mp4 *.mov *.m4v *.mkv *.avi *.wmv *.mpg *.mpeg *.mxf *.ts);;모든 파일 (*)</source>
        <translation>Video (*.mp4 *.mov *.m4v *.mkv *.avi *.wmv *.mpg *.mpeg *.mxf *.ts);;All files (*)</translation>
    </message>
    <message>
        <source>단색 입력 추가</source>
        <translation>Add Colour Input</translation>
    </message>
    <message>
        <source>입력 검색</source>
        <translation>Search Inputs</translation>
    </message>
    <message>
        <source>제목에 포함된 글자:</source>
        <translation>Title contains:</translation>
    </message>
    <message>
        <source>%1: 아직 구현되지 않았습니다 (다음 마일스톤)</source>
        <translation>%1: not implemented yet (next milestone)</translation>
    </message>
    <message>
        <source>입력 %1개를 추가했습니다</source>
        <translation>Inputs added: %1</translation>
    </message>
    <message>
        <source> (지원하지 않는 파일 %1개는 건너뜀)</source>
        <translation> (unsupported files skipped: %1)</translation>
    </message>
    <message>
        <source> — 실패: %1</source>
        <translation> — failed: %1</translation>
    </message>
    <message>
        <source>끌어서 오디오 믹서 폭 조절</source>
        <translation>Drag to change the audio mixer&apos;s width</translation>
    </message>
    <message>
        <source>녹화 중에는 새 프리셋을 만들 수 없습니다</source>
        <translation>A new preset cannot be created while recording</translation>
    </message>
    <message>
        <source>잠금 상태에서는 프리셋을 열 수 없습니다</source>
        <translation>Presets cannot be opened while locked</translation>
    </message>
    <message>
        <source>프리셋 열기</source>
        <translation>Open Preset</translation>
    </message>
    <message>
        <source>ZEVO 프리셋 (*.zevo *.tolv);;모든 파일 (*)</source>
        <translation>ZEVO presets (*.zevo *.tolv);;All files (*)</translation>
    </message>
    <message>
        <source>잠금 상태에서는 마지막 프리셋을 열 수 없습니다</source>
        <translation>The last preset cannot be opened while locked</translation>
    </message>
    <message>
        <source>자동 저장된 마지막 프리셋이 아직 없습니다</source>
        <translation>There is no auto-saved last preset yet</translation>
    </message>
    <message>
        <source>마지막으로 자동 저장된 프리셋을 열었습니다</source>
        <translation>Opened the last auto-saved preset</translation>
    </message>
    <message>
        <source>프리셋을 열었습니다: %1</source>
        <translation>Preset opened: %1</translation>
    </message>
    <message>
        <source>프리셋을 열었습니다. 찾지 못한 파일의 입력은 오프라인입니다.</source>
        <translation>Preset opened. Inputs whose files were not found are offline.</translation>
    </message>
    <message>
        <source>방송 중이라 프리셋을 열지 않았습니다: %1</source>
        <translation>Preset not opened (on air): %1</translation>
    </message>
    <message>
        <source>프리셋 %1개를 한꺼번에 열려고 해서 마지막 파일만 열었습니다: %2</source>
        <translation>%1 presets came at once; only the last file was opened: %2</translation>
    </message>
    <message>
        <source>프리셋을 저장했습니다: %1</source>
        <translation>Preset saved: %1</translation>
    </message>
    <message>
        <source>다른 이름으로 저장</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>ZEVO 프리셋 (*.zevo)</source>
        <translation>ZEVO presets (*.zevo)</translation>
    </message>
    <message>
        <source>(최근 프리셋 없음)</source>
        <translation>(No Recent Presets)</translation>
    </message>
    <message>
        <source>마지막 프리셋 자동 저장 실패: %1</source>
        <translation>Last preset auto-save failed: %1</translation>
    </message>
    <message>
        <source>잠금 상태에서는 닫을 수 없습니다</source>
        <translation>Cannot close while locked</translation>
    </message>
    <message>
        <source>녹화</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>녹화를 중지할까요?</source>
        <translation>Stop recording?</translation>
    </message>
    <message>
        <source>잠금 상태에서는 녹화를 멈출 수 없습니다</source>
        <translation>Recording cannot be stopped while locked</translation>
    </message>
    <message>
        <source>녹화 설정...</source>
        <translation>Recording Setup...</translation>
    </message>
    <message>
        <source>녹화 정보...</source>
        <translation>Recording Info...</translation>
    </message>
    <message>
        <source>MP3 녹음 중 %1 · %2 kb/s</source>
        <translation>Recording MP3 %1 · %2 kb/s</translation>
    </message>
    <message>
        <source>녹화 %1 · MP3</source>
        <translation>Recording %1 · MP3</translation>
    </message>
    <message>
        <source>%1 %2 %3</source>
        <translation>%1 %2 %3</translation>
    </message>
    <message>
        <source>녹화 %1</source>
        <translation>Recording %1</translation>
    </message>
    <message>
        <source>녹화 중에는 녹화 설정을 바꿀 수 없습니다</source>
        <translation>The Recording Setup cannot be changed while recording</translation>
    </message>
    <message>
        <source>외부 출력을 시작하지 못했습니다: %1</source>
        <translation>Could not start External Output: %1</translation>
    </message>
    <message>
        <source>SRT 출력 %1을 시작하지 못했습니다: %2</source>
        <translation>Could not start SRT Output %1: %2</translation>
    </message>
    <message>
        <source>사용 중: %1</source>
        <translation>In use: %1</translation>
    </message>
    <message>
        <source>일부 설정(출력 형식·HTTP 포트)은 다시 시작하면 적용됩니다</source>
        <translation>Some settings (output format, HTTP port) take effect after a restart</translation>
    </message>
    <message>
        <source>언어</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>지금 다시 시작</source>
        <translation>Restart Now</translation>
    </message>
    <message>
        <source>나중에</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>언어는 다음에 시작할 때 바뀝니다</source>
        <translation>The language changes the next time ZEVO starts</translation>
    </message>
    <message>
        <source>잠금 해제</source>
        <translation>Unlock</translation>
    </message>
    <message>
        <source>잠금: 닫기·입력 닫기·프리셋 열기·녹화 정지를 막습니다</source>
        <translation>Lock: prevents closing, closing inputs, opening presets and stopping recording</translation>
    </message>
    <message>
        <source>잠금을 풀었습니다</source>
        <translation>Unlocked</translation>
    </message>
    <message>
        <source>스냅샷을 문서/ZEVO/Snapshots 폴더에 저장했습니다</source>
        <translation>Snapshot saved in the Documents/ZEVO/Snapshots folder</translation>
    </message>
    <message>
        <source>파형/벡터스코프 모니터</source>
        <translation>Waveform/vectorscope monitor</translation>
    </message>
    <message>
        <source>송출 설정을 열 수 없습니다 (송출 기능 없음)</source>
        <translation>Cannot open the Streaming Settings (streaming is not available)</translation>
    </message>
    <message>
        <source>%1 실패: %2</source>
        <translation>%1 failed: %2</translation>
    </message>
    <message>
        <source>종료</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>녹화 파일을 아직 쓰고 있습니다. 다 쓴 뒤에 종료할까요?</source>
        <translation>The recording file is still being written. Quit once it is written?</translation>
    </message>
    <message>
        <source>%1이(가) 켜져 있습니다. 종료하고 멈출까요?</source>
        <translation>%1 is live. Quit and stop it?</translation>
    </message>
    <message>
        <source>%1이(가) 켜져 있습니다. 종료하고 모두 멈출까요?</source>
        <translation>%1 are live. Quit and stop them?</translation>
    </message>
    <message>
        <source>녹화 파일을 다 쓰면 종료합니다</source>
        <translation>Quitting once the recording file is written</translation>
    </message>
    <message>
        <source>최근 10초 동안 잃은 것: 프레임 %1, 소리 끊김 %2번</source>
        <translation>Lost in the last 10 s: frames %1, sound gaps %2</translation>
    </message>
    <message>
        <source>녹화를 멈췄습니다. 파일에 아직 쓰는 중: 남은 그림 %1초 분량
%2</source>
        <translation>Recording stopped; still writing the file: %1 s of pictures left
%2</translation>
    </message>
    <message>
        <source>녹화 마무리 중 %1초 · 끝나면 종료합니다</source>
        <translation>Recording finishing %1 s · quitting when done</translation>
    </message>
    <message>
        <source>녹화 마무리 중 %1초</source>
        <translation>Recording finishing %1 s</translation>
    </message>
    <message>
        <source>언어는 ZEVO를 다시 시작하면 바뀝니다. 지금 다시 시작할까요?</source>
        <translation>The language changes when ZEVO restarts. Restart now?</translation>
    </message>
    <message>
        <source>기본 모드에는 새로 만들기가 없습니다. 고급 모드로 바꾼 뒤 ZEVO 메뉴에서 고르세요</source>
        <translation>The basic layout has no New. Switch to Advanced, then choose it in the ZEVO menu</translation>
    </message>
</context>
<context>
    <name>tolv::ui::MaterialBar</name>
    <message>
        <source>이전 자료 (LayoutMaterialPrev)</source>
        <translation>Previous material (LayoutMaterialPrev)</translation>
    </message>
    <message>
        <source>다음 자료 (LayoutMaterialNext)</source>
        <translation>Next material (LayoutMaterialNext)</translation>
    </message>
    <message>
        <source>자료 목록...</source>
        <translation>Material list...</translation>
    </message>
    <message>
        <source>상자의 자료 목록 창: 순서 바꾸기, 파일·입력 추가, 빼기</source>
        <translation>The box&apos;s material list window: reorder, add files / inputs, remove</translation>
    </message>
    <message>
        <source>자료 목록을 넘길 상자: %1</source>
        <translation>Box the material list steps through: %1</translation>
    </message>
</context>
<context>
    <name>tolv::ui::MaterialListWindow</name>
    <message>
        <source>자료 목록 - %1</source>
        <translation>Material list - %1</translation>
    </message>
    <message>
        <source>상자</source>
        <translation>Box</translation>
    </message>
    <message>
        <source>◀ 이전</source>
        <translation>◀ Previous</translation>
    </message>
    <message>
        <source>다음 ▶</source>
        <translation>Next ▶</translation>
    </message>
    <message>
        <source>끌어서 순서를 바꿉니다. 탐색기의 이미지·영상이나 입력 타일을 놓으면 끝에 더해집니다. 두 번 누르면 상자에 보입니다.</source>
        <translation>Drag to reorder. Images / videos from the file manager or input tiles dropped here join the end. Double-click to show one in the box.</translation>
    </message>
    <message>
        <source>파일 추가...</source>
        <translation>Add files...</translation>
    </message>
    <message>
        <source>입력 추가</source>
        <translation>Add Input</translation>
    </message>
    <message>
        <source>빼기</source>
        <translation>Take out</translation>
    </message>
    <message>
        <source>바뀌는 시간</source>
        <translation>Change time</translation>
    </message>
    <message>
        <source>PGM 화면에 놓으면 물어보고 넣기 (끄면 PGM에는 놓을 수 없음, 기본)</source>
        <translation>Ask, then put it in when dropped on PGM (off = PGM takes no drops, the default)</translation>
    </message>
    <message>
        <source>닫기</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>자료 파일 추가</source>
        <translation>Add material files</translation>
    </message>
    <message>
        <source>이미지·영상 (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp *.mp4 *.mov *.m4v *.mkv *.avi *.wmv *.mpg *.mpeg *.mxf *.ts)</source>
        <translation>Images / videos (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp *.mp4 *.mov *.m4v *.mkv *.avi *.wmv *.mpg *.mpeg *.mxf *.ts)</translation>
    </message>
</context>
<context>
    <name>tolv::ui::MissingFilesDialog</name>
    <message>
        <source>없는 파일</source>
        <translation>Missing Files</translation>
    </message>
    <message>
        <source>프리셋의 일부 입력 파일을 찾을 수 없습니다. 파일을 찾아 지정하거나, 그대로 열면 해당 입력은 오프라인 입력으로 추가됩니다.</source>
        <translation>Some input files of the preset cannot be found. Locate the files, or open the preset as it is and those inputs are added as offline inputs.</translation>
    </message>
    <message>
        <source>입력</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>파일</source>
        <translation>File</translation>
    </message>
    <message>
        <source>상태</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>파일 찾기...</source>
        <translation>Locate File...</translation>
    </message>
    <message>
        <source>폴더에서 모두 찾기...</source>
        <translation>Locate All in Folder...</translation>
    </message>
    <message>
        <source>열기</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>찾음</source>
        <translation>Found</translation>
    </message>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
    <message>
        <source>%1 찾기</source>
        <translation>Locate %1</translation>
    </message>
    <message>
        <source>%1;;모든 파일 (*)</source>
        <translation>%1;;All files (*)</translation>
    </message>
    <message>
        <source>파일이 있는 폴더</source>
        <translation>Folder Containing the Files</translation>
    </message>
    <message>
        <source>이 폴더에서 같은 이름의 파일을 찾지 못했습니다.</source>
        <translation>No files with the same names were found in this folder.</translation>
    </message>
</context>
<context>
    <name>tolv::ui::MixControlsDialog</name>
    <message>
        <source>컷</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>전환</source>
        <translation>Transition</translation>
    </message>
    <message>
        <source>고른 효과와 시간으로 Preview와 Output을 맞바꿉니다</source>
        <translation>Swaps Preview and Output with the selected effect and duration</translation>
    </message>
    <message>
        <source>믹스는 자동 재생·오디오 자동 믹스·T-바를 쓰지 않습니다.</source>
        <translation>Mix does not use Auto Play, Audio Auto Mix or the T-Bar.</translation>
    </message>
    <message>
        <source>믹스 제어 - %1</source>
        <translation>Mix Controls - %1</translation>
    </message>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
</context>
<context>
    <name>tolv::ui::MixerWindow</name>
    <message>
        <source>오디오 믹서</source>
        <translation>Audio Mixer</translation>
    </message>
</context>
<context>
    <name>tolv::ui::MonitorView</name>
    <message>
        <source>누르면: 그래픽과 함께 쓰기로 바꾸기</source>
        <translation>Click: switch to &apos;Use with graphics&apos;</translation>
    </message>
    <message>
        <source>송출 중인 오버레이:</source>
        <translation>Overlays on air:</translation>
    </message>
    <message>
        <source>미리보기에 올린 오버레이:</source>
        <translation>Overlays armed on Preview:</translation>
    </message>
    <message>
        <source>오버레이 %1: %2</source>
        <translation>Overlay %1: %2</translation>
    </message>
    <message>
        <source>(YouTube 플레이어 앞이라 나가지 않음)</source>
        <translation>(not shown: in front of the YouTube player)</translation>
    </message>
    <message>
        <source>(화면 전체를 덮음)</source>
        <translation>(covers the whole picture)</translation>
    </message>
    <message>
        <source>누르면: 하나씩 또는 모두 끄기</source>
        <translation>Click: switch one or all off</translation>
    </message>
    <message>
        <source>오버레이 %1 끄기</source>
        <translation>Overlay %1 off</translation>
    </message>
    <message>
        <source>이 화면의 오버레이 모두 끄기</source>
        <translation>All overlays of this monitor off</translation>
    </message>
    <message>
        <source>불투명한 화면 전체 크기의 입력이 오버레이에 있으면 그 아래(컷·미리보기로 고른 입력)는 보이지 않습니다.</source>
        <translation>While an opaque full-screen input is on an overlay, what is under it, the input you cut to or put on Preview, cannot be seen.</translation>
    </message>
    <message>
        <source>오버레이 %1 끄기 (%2)</source>
        <translation>Overlay %1 off (%2)</translation>
    </message>
    <message>
        <source>오버레이 %1 (%2)이(가) 화면 전체를 덮고 있습니다 — 아래 화면이 보이지 않습니다</source>
        <translation>Overlay %1 (%2) covers the whole picture — nothing under it can be seen</translation>
    </message>
    <message>
        <source>송출 중인 %1의 수정본이 미리보기 전체를 덮고 있습니다 — 적용하거나 되돌리면 아래 화면이 보입니다</source>
        <translation>The staged edit of %1 (on air) covers the whole Preview — apply or revert it to see the picture under it</translation>
    </message>
    <message>
        <source>모두 끄기</source>
        <translation>All off</translation>
    </message>
    <message>
        <source>끄기</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>페이드 투 블랙 (FTB) — 송출 화면이 검은색입니다</source>
        <translation>Fade to Black (FTB) — Output is black</translation>
    </message>
    <message>
        <source>인용 배경이 꽉 차 있어 아래 화면을 가립니다. 영상 위에 얹으려면 인용 편집에서 배경을 &apos;투명&apos;으로 바꾸세요.</source>
        <translation>The quote&apos;s background fills the frame and hides the picture under it. To lay it over a picture, set its background to &apos;Transparent&apos; in the quote editor.</translation>
    </message>
    <message>
        <source>%1은(는) 화면을 꽉 채워 아래 화면을 가립니다. 영상 위에 얹으려면 배경이 투명한 그림을 쓰세요.</source>
        <translation>%1 fills the frame and hides the picture under it. To lay graphics over a picture, use one with a transparent background.</translation>
    </message>
</context>
<context>
    <name>tolv::ui::NdiInputDialog</name>
    <message>
        <source>낮은 대역폭 모드</source>
        <translation>Low bandwidth mode</translation>
    </message>
    <message>
        <source>오디오만</source>
        <translation>Audio Only</translation>
    </message>
    <message>
        <source>소리 받기</source>
        <translation>Receive sound</translation>
    </message>
    <message>
        <source>낮은 지연</source>
        <translation>Low latency</translation>
    </message>
    <message>
        <source>멈춤</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>NDI®를 쓸 수 없습니다: %1</source>
        <translation>NDI® cannot be used: %1</translation>
    </message>
    <message>
        <source>연결하는 중</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>소스를 찾을 수 없음</source>
        <translation>Source not found</translation>
    </message>
    <message>
        <source>받는 중</source>
        <translation>Receiving</translation>
    </message>
    <message>
        <source>영상: %1x%2, %3 fps (받는 중 %4 fps), %5</source>
        <translation>Video: %1x%2, %3 fps (receiving %4 fps), %5</translation>
    </message>
    <message>
        <source>받은 프레임 %1, 건너뜀 %2, 놓침 %3</source>
        <translation>Frames received %1, skipped %2, missed %3</translation>
    </message>
    <message>
        <source>주소: %1</source>
        <translation>Address: %1</translation>
    </message>
    <message>
        <source>프로그램</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>미리보기</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>꺼짐</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>탈리: %1</source>
        <translation>Tally: %1</translation>
    </message>
    <message>
        <source>NDI® 입력 설정 - %1</source>
        <translation>NDI® Input Settings - %1</translation>
    </message>
    <message>
        <source>네트워크에서 찾은 NDI 소스, 또는 이름(&quot;컴퓨터 (소스)&quot;)이나 보내는 쪽 주소(192.168.0.20:5961)</source>
        <translation>An NDI source found on the network, or a name (&quot;Computer (Source)&quot;) or the sender&apos;s address (192.168.0.20:5961)</translation>
    </message>
    <message>
        <source>바꾸기</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>소스:</source>
        <translation>Source:</translation>
    </message>
    <message>
        <source>상태:</source>
        <translation>State:</translation>
    </message>
    <message>
        <source>보내는 쪽의 낮은 해상도 스트림(프록시)을 받습니다. 대역폭이 크게 줄어듭니다.</source>
        <translation>Receives the sender&apos;s low-resolution stream (proxy). Uses far less bandwidth.</translation>
    </message>
    <message>
        <source>소리 버퍼를 100 ms에서 40 ms로 줄입니다. 네트워크가 안정적일 때만 켜세요.</source>
        <translation>Cuts the sound buffer from 100 ms to 40 ms. Turn on only on a steady network.</translation>
    </message>
    <message>
        <source>옵션을 바꾸면 이 입력이 소스에 다시 연결합니다 (잠깐 끊김).</source>
        <translation>Changing an option makes this input connect to the source again (a short break).</translation>
    </message>
    <message>
        <source>닫기</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>이 입력은 더 이상 NDI 입력이 아닙니다.</source>
        <translation>This input is no longer an NDI input.</translation>
    </message>
    <message>
        <source>소스를 바꿀 수 없습니다: 이름(&quot;컴퓨터 (소스)&quot;)이나 주소(호스트:포트)를 적으세요.</source>
        <translation>The source cannot be changed: write a name (&quot;Computer (Source)&quot;) or an address (host:port).</translation>
    </message>
    <message>
        <source>NDI® 설정...</source>
        <translation>NDI® Settings...</translation>
    </message>
    <message numerus="yes">
        <source>소리: %n채널, %2 Hz</source>
        <translation>
            <numerusform>Sound: %n channel, %2 Hz</numerusform>
            <numerusform>Sound: %n channels, %2 Hz</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>다시 연결 %n번</source>
        <translation>
            <numerusform>Reconnected %n time</numerusform>
            <numerusform>Reconnected %n times</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolv::ui::NdiSourcePage</name>
    <message>
        <source>같은 네트워크의 NDI® 카메라·변환기·프로그램이 여기 저절로 나타납니다.</source>
        <translation>NDI® cameras, converters and programs on the same network appear here by themselves.</translation>
    </message>
    <message>
        <source>NDI 기술과 NDI 도구 안내 (웹 브라우저에서 열림)</source>
        <translation>About NDI technology and NDI tools (opens in the web browser)</translation>
    </message>
    <message>
        <source>이름 또는 주소로 추가</source>
        <translation>Add by name or address</translation>
    </message>
    <message>
        <source>STUDIO-PC (Camera 1) 또는 192.168.0.20</source>
        <translation>STUDIO-PC (Camera 1) or 192.168.0.20</translation>
    </message>
    <message>
        <source>목록에 나오지 않는 소스: 이름(&quot;컴퓨터 (소스)&quot;), 보내는 쪽 주소와 포트(192.168.0.20:5961), 또는 다른 서브넷 컴퓨터의 IP 주소(그 컴퓨터의 소스를 찾아 목록에 보여 줍니다).</source>
        <translation>A source that is not listed: its name (&quot;Computer (Source)&quot;), the sender&apos;s address and port (192.168.0.20:5961), or the IP address of a computer on another subnet (its sources are looked up and listed).</translation>
    </message>
    <message>
        <source>이 주소에서 찾기</source>
        <translation>Find at this address</translation>
    </message>
    <message>
        <source>새로 고침</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>낮은 대역폭 모드</source>
        <translation>Low bandwidth mode</translation>
    </message>
    <message>
        <source>보내는 쪽의 낮은 해상도 스트림(프록시)을 받습니다. 대역폭이 크게 줄어듭니다.</source>
        <translation>Receives the sender&apos;s low-resolution stream (proxy). Uses far less bandwidth.</translation>
    </message>
    <message>
        <source>오디오만</source>
        <translation>Audio Only</translation>
    </message>
    <message>
        <source>영상 없이 소리만 받습니다.</source>
        <translation>Receives sound only, no video.</translation>
    </message>
    <message>
        <source>소리 받기</source>
        <translation>Receive sound</translation>
    </message>
    <message>
        <source>끄면 이 소스의 소리를 받지 않습니다(믹서에 채널이 생기지 않음).</source>
        <translation>When off, this source&apos;s sound is not received (no channel in the mixer).</translation>
    </message>
    <message>
        <source>낮은 지연</source>
        <translation>Low latency</translation>
    </message>
    <message>
        <source>소리 버퍼를 100 ms에서 40 ms로 줄입니다. 네트워크가 안정적일 때만 켜세요.</source>
        <translation>Cuts the sound buffer from 100 ms to 40 ms. Turn on only on a steady network.</translation>
    </message>
    <message>
        <source>NDI®를 쓸 수 없습니다: %1</source>
        <translation>NDI® cannot be used: %1</translation>
    </message>
    <message>
        <source>같은 네트워크에서 NDI 소스를 찾는 중입니다...</source>
        <translation>Looking for NDI sources on the same network...</translation>
    </message>
    <message>
        <source>(더 찾는 주소: %1)</source>
        <translation>(more addresses to look at: %1)</translation>
    </message>
    <message numerus="yes">
        <source>NDI 소스 %n개</source>
        <translation>
            <numerusform>%n NDI source</numerusform>
            <numerusform>%n NDI sources</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolv::ui::NetworkSourceForm</name>
    <message>
        <source>NDI 지원 없이 빌드됨: 이 목록에는 OMT 소스만 나옵니다.</source>
        <translation>Built without NDI support: this list shows OMT sources only.</translation>
    </message>
</context>
<context>
    <name>tolv::ui::NewsBarEditor</name>
    <message>
        <source>헤드라인 글자 / 바</source>
        <translation>Headline text / bar</translation>
    </message>
    <message>
        <source>강조·이름 / 헤드라인 바</source>
        <translation>Accent and name / headline bar</translation>
    </message>
    <message>
        <source>칩 글자 / 칩</source>
        <translation>Chip text / chip</translation>
    </message>
    <message>
        <source>티커 글자 / 바</source>
        <translation>Ticker text / bar</translation>
    </message>
    <message>
        <source>티커 분류 글자 / 칩</source>
        <translation>Ticker section text / chip</translation>
    </message>
    <message>
        <source>시계 글자 / 칸</source>
        <translation>Clock text / cell</translation>
    </message>
    <message>
        <source>프로그램 버그 글자 / 상자</source>
        <translation>Programme bug text / box</translation>
    </message>
    <message>
        <source>주제 태그 글자 / 상자</source>
        <translation>Topic tag text / box</translation>
    </message>
    <message>
        <source>LIVE 칩 글자 / 칩</source>
        <translation>LIVE chip text / chip</translation>
    </message>
    <message>
        <source>+ 새 헤드라인 ▾</source>
        <translation>+ New Headline ▾</translation>
    </message>
    <message>
        <source>모양을 골라 새 헤드라인을 만듭니다. [바로 송출] 또는 [목록에 넣기]로 마칠 때까지 송출 화면과 목록은 그대로입니다.</source>
        <translation>Pick a shape to make a new headline. The air and the list stay as they are until you finish it with [Air Now] or [Add to List].</translation>
    </message>
    <message>
        <source>일반</source>
        <extracomment>headline form: plain, not a quote</extracomment>
        <translation>Plain</translation>
    </message>
    <message>
        <source>인용형 (인물 + 발언)</source>
        <translation>Quote (person + statement)</translation>
    </message>
    <message>
        <source>순위</source>
        <translation>Rank</translation>
    </message>
    <message>
        <source>주제 2줄</source>
        <translation>Topic, 2 lines</translation>
    </message>
    <message>
        <source>속보</source>
        <translation>Breaking News</translation>
    </message>
    <message>
        <source>헤드라인 목록 (%1)</source>
        <translation>Headline List (%1)</translation>
    </message>
    <message>
        <source>한 번 누르면 그 헤드라인을 고치고 (송출 화면은 그대로), 두 번 누르면 그 헤드라인을 내보냅니다. 끌어서 순서를 바꿉니다.</source>
        <translation>One click edits that headline (the air stays as it is), a double click puts it on screen. Drag to reorder.</translation>
    </message>
    <message>
        <source>붙여 넣기...</source>
        <translation>Paste...</translation>
    </message>
    <message>
        <source>헤드라인을 한 줄에 하나씩 붙여 넣어 목록을 바꾸거나 끝에 더합니다 (&quot;4|글&quot; 순위, &quot;@이름|발언&quot; 인용형, &quot;!|글&quot; 속보).</source>
        <translation>Paste headlines, one a line, to replace the list or add to its end (&quot;4|text&quot; rank, &quot;@name|statement&quot; quote, &quot;!|text&quot; breaking).</translation>
    </message>
    <message>
        <source>헤드라인 목록을 파일(.zevoheadlines)로 저장하거나, 저장한 목록을 이 목록 끝에 불러옵니다.</source>
        <translation>Saves the headline list as a file (.zevoheadlines), or loads a saved list at the end of this list.</translation>
    </message>
    <message>
        <source>목록 저장...</source>
        <translation>Save List...</translation>
    </message>
    <message>
        <source>목록 불러오기...</source>
        <translation>Load List...</translation>
    </message>
    <message>
        <source>◀ 이전 헤드라인</source>
        <translation>◀ Previous headline</translation>
    </message>
    <message>
        <source>다음 헤드라인 ▶</source>
        <translation>Next headline ▶</translation>
    </message>
    <message>
        <source>이 헤드라인으로</source>
        <translation>Show This Headline</translation>
    </message>
    <message>
        <source>목록의 이전 / 다음 헤드라인을 냅니다 (송출 중이면 바로 바뀝니다. 끝에서는 처음으로 돌아갑니다).</source>
        <translation>Shows the previous / next headline of the list (on air it changes at once; after the last one it goes back to the first).</translation>
    </message>
    <message>
        <source>고른 헤드라인을 냅니다 (송출 중이면 바로 바뀝니다).</source>
        <translation>Shows the chosen headline (on air it changes at once).</translation>
    </message>
    <message>
        <source>이 헤드라인의 형식(일반 / 인용형)과 칩(순위 · 주제 · 속보)</source>
        <translation>This headline&apos;s format (plain / quote form) and chip (rank · topic · breaking)</translation>
    </message>
    <message>
        <source>형식</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>칩</source>
        <translation>Chip</translation>
    </message>
    <message>
        <source>칩 없음</source>
        <translation>No chip</translation>
    </message>
    <message>
        <source>인물 목록...</source>
        <translation>People...</translation>
    </message>
    <message>
        <source>입력 설정...</source>
        <translation>Input Settings...</translation>
    </message>
    <message>
        <source>이 입력의 일반 설정 (이름, 색, 위치, 레이어 …)</source>
        <translation>This input&apos;s general settings (name, colour, position, layers …)</translation>
    </message>
    <message>
        <source>모양</source>
        <translation>Shape</translation>
    </message>
    <message>
        <source>새 헤드라인 버리기</source>
        <translation>Discard New Headline</translation>
    </message>
    <message>
        <source>기사를 누르면 편집 중인 헤드라인의 글로 들어갑니다. 송출 중이면 [적용]을 눌러야 나갑니다.</source>
        <translation>Click an article to make it the text of the headline being edited. On air, press [Apply] to send it out.</translation>
    </message>
    <message>
        <source>기다리는 변경을 송출에 내보냅니다 (Enter)</source>
        <translation>Puts the waiting changes on air (Enter)</translation>
    </message>
    <message>
        <source>내용</source>
        <translation>Content</translation>
    </message>
    <message>
        <source>헤드라인</source>
        <translation>Headline</translation>
    </message>
    <message>
        <source>글</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>인물</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>줄 자동</source>
        <translation>Lines: auto</translation>
    </message>
    <message>
        <source>1줄</source>
        <translation>1 line</translation>
    </message>
    <message>
        <source>2줄</source>
        <translation>2 lines</translation>
    </message>
    <message>
        <source>승인</source>
        <translation>Approved</translation>
    </message>
    <message>
        <source>초안 (송출 안 됨)</source>
        <translation>Draft (not on air)</translation>
    </message>
    <message>
        <source>상단 띠</source>
        <translation>Top band</translation>
    </message>
    <message>
        <source>프로그램 이름</source>
        <translation>Programme name</translation>
    </message>
    <message>
        <source>LIVE 칩</source>
        <translation>LIVE chip</translation>
    </message>
    <message>
        <source>‘핵심어’ 서술 (16자 권장)</source>
        <translation>‘Key word’ and a phrase (16 characters recommended)</translation>
    </message>
    <message>
        <source>프로그램 버그</source>
        <translation>Programme bug</translation>
    </message>
    <message>
        <source>채널 버그</source>
        <translation>Channel Bug</translation>
    </message>
    <message>
        <source>주제 태그</source>
        <translation>Topic tag</translation>
    </message>
    <message>
        <source>헤드라인 송출</source>
        <translation>Headline on air</translation>
    </message>
    <message>
        <source>빼기</source>
        <translation>Take out</translation>
    </message>
    <message>
        <source>다음 헤드라인으로 넣기</source>
        <translation>Add as the next headline</translation>
    </message>
    <message>
        <source>입력하고 Enter: 지금 헤드라인 바로 다음에 들어갑니다</source>
        <translation>Type and press Enter: it goes right after the headline on air</translation>
    </message>
    <message>
        <source>설정</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>헤드라인+티커</source>
        <translation>Headline + ticker</translation>
    </message>
    <message>
        <source>헤드라인만</source>
        <translation>Headline only</translation>
    </message>
    <message>
        <source>티커만</source>
        <translation>Ticker only</translation>
    </message>
    <message>
        <source>헤드라인만 / 티커만인 뉴스 바 두 개를 오버레이 둘에 올리면 따로 넣고 뺄 수 있습니다. 둘 다 보이면 붙습니다.</source>
        <translation>Put a headline-only and a ticker-only News Bar on two overlays to cut them in and out separately. When both show, they attach.</translation>
    </message>
    <message>
        <source>구성</source>
        <translation>Parts</translation>
    </message>
    <message>
        <source>티커</source>
        <translation>Ticker</translation>
    </message>
    <message>
        <source>인용 중 헤드라인 숨김</source>
        <translation>Hide the headline during a quote</translation>
    </message>
    <message>
        <source>애니메이션</source>
        <translation>Animations</translation>
    </message>
    <message>
        <source>자동 넘김</source>
        <translation>Auto advance</translation>
    </message>
    <message>
        <source> 초</source>
        <translation> s</translation>
    </message>
    <message>
        <source>헤드라인은 발언 자막이 뜨면 왼쪽 위로 접히고, 수어 창이 켜지면 좁아집니다 (그래픽 조정기). 넘치는 글은 미리보기에만 빨간 테두리로 알립니다.</source>
        <translation>The headline folds to the top left when a speech caption comes up, and gets narrower when the sign language window is on (graphics coordinator). Text that does not fit gets a red frame, in the preview only.</translation>
    </message>
    <message>
        <source>헤드라인 글에 넣었습니다: %1</source>
        <translation>Put into the headline text: %1</translation>
    </message>
    <message>
        <source>지금 송출 중인 헤드라인을 지울까요? [적용]을 누르면 다음 헤드라인이 화면에 나갑니다.</source>
        <translation>Delete the headline on air now? With [Apply] the next headline goes on screen.</translation>
    </message>
    <message>
        <source>목록 %1번에 넣었습니다. 송출 중이라 [적용]을 누르면 목록에 들어갑니다 (송출 화면은 그대로).</source>
        <translation>Added as number %1 of the list. On air, it goes into the list with [Apply] (the air stays as it is).</translation>
    </message>
    <message>
        <source>목록 %1번에 넣었습니다. 송출 화면은 그대로입니다.</source>
        <translation>Added as number %1 of the list. The air stays as it is.</translation>
    </message>
    <message>
        <source>넣지 못했습니다.</source>
        <translation>Could not add it.</translation>
    </message>
    <message>
        <source>%1번 헤드라인을 송출했습니다.</source>
        <translation>Headline %1 is on air.</translation>
    </message>
    <message>
        <source>송출 중이 아니어서 %1번을 지금 헤드라인으로 했습니다 (송출 화면은 그대로).</source>
        <translation>Not on air, so number %1 is now the current headline (the air stays as it is).</translation>
    </message>
    <message>
        <source>새 헤드라인을 버렸습니다. 송출 화면과 목록은 그대로입니다.</source>
        <translation>New headline discarded. The air and the list stay as they are.</translation>
    </message>
    <message>
        <source>새 헤드라인이 아직 목록에 없습니다. 목록에 넣을까요?</source>
        <translation>The new headline is not in the list yet. Add it to the list?</translation>
    </message>
    <message>
        <source>새 헤드라인 (아직 목록에 없음): [바로 송출] 또는 [목록에 넣기]로 마칩니다. 그 전에는 송출 화면도 목록도 그대로입니다.</source>
        <translation>New headline (not in the list yet): finish it with [Air Now] or [Add to List]. Until then the air and the list stay as they are.</translation>
    </message>
    <message>
        <source>%1번 헤드라인을 고치는 중: 고친 것은 목록에 바로 저장되고, 지금 헤드라인은 그대로입니다.</source>
        <translation>Editing headline %1: edits are saved in the list at once; the current headline stays as it is.</translation>
    </message>
    <message>
        <source>송출 중 · 변경 대기: 표시한 칸이 [적용] (Enter)을 누르면 나갑니다. 미리보기에 적용될 모습이 보입니다.</source>
        <translation>On air, changes waiting: the marked fields go on air with [Apply] (Enter). The preview shows the result.</translation>
    </message>
    <message>
        <source>송출 중: 고치는 내용은 바로 나가지 않고 [적용]을 기다립니다.</source>
        <translation>On air: changes wait for [Apply].</translation>
    </message>
    <message>
        <source>뉴스 바 편집 - %1</source>
        <translation>Edit News Bar - %1</translation>
    </message>
    <message>
        <source>새 헤드라인</source>
        <translation>New headline</translation>
    </message>
    <message>
        <source>%1번 헤드라인</source>
        <translation>Headline %1</translation>
    </message>
    <message>
        <source>헤드라인 없음</source>
        <translation>No headline</translation>
    </message>
    <message>
        <source>넣기</source>
        <translation>Bring in</translation>
    </message>
    <message>
        <source>(이름 직접)</source>
        <translation>(type the name)</translation>
    </message>
    <message>
        <source>대비가 낮습니다: %1 %2:1 (4.5:1 이상 권장)</source>
        <translation>Low contrast: %1 %2:1 (4.5:1 or more recommended)</translation>
    </message>
    <message>
        <source>헤드라인 글이 비어 있습니다.</source>
        <translation>The headline text is empty.</translation>
    </message>
    <message>
        <source>지금 헤드라인이 칸에 다 들어가지 않습니다. 미리보기에 빨간 테두리가 보입니다.</source>
        <translation>The current headline does not fit its box. The preview shows a red frame.</translation>
    </message>
    <message>
        <source>헤드라인 칸에 다 들어가지 않습니다: 줄이세요.</source>
        <translation>Does not fit the headline box: shorten it.</translation>
    </message>
    <message>
        <source>초안은 송출에 나가지 않습니다 (미리보기에만 보입니다).</source>
        <translation>A draft does not go on air (it shows on the preview only).</translation>
    </message>
    <message>
        <source>ZEVO 헤드라인 목록 (*.zevoheadlines)</source>
        <translation>ZEVO headline list (*.zevoheadlines)</translation>
    </message>
    <message>
        <source>헤드라인 붙여 넣기</source>
        <translation>Paste headlines</translation>
    </message>
    <message>
        <source>붙여 넣기 (한 줄 = 한 항목: &quot;4|글&quot; 순위, &quot;@이름|발언&quot; 인용형, &quot;!|글&quot; 속보)</source>
        <translation>Paste (one line = one item: &quot;4|text&quot; rank, &quot;@name|statement&quot; quote, &quot;!|text&quot; breaking)</translation>
    </message>
    <message>
        <source>4|글 = 순위 4
@이름|발언 = 인용형
!|글 = 속보</source>
        <translation>4|text = rank 4
@name|statement = quote style
!|text = breaking</translation>
    </message>
    <message>
        <source>목록 바꾸기</source>
        <translation>Replace list</translation>
    </message>
    <message>
        <source>끝에 더하기</source>
        <translation>Add at the end</translation>
    </message>
    <message>
        <source>헤드라인 목록 저장</source>
        <translation>Save headline list</translation>
    </message>
    <message>
        <source>헤드라인 목록 불러오기</source>
        <translation>Load headline list</translation>
    </message>
    <message>
        <source>저장할 헤드라인이 없습니다.</source>
        <translation>There are no headlines to save.</translation>
    </message>
    <message>
        <source>헤드라인 목록은 %1개까지 저장할 수 있습니다.</source>
        <translation>A headline list can hold at most %1 headlines.</translation>
    </message>
    <message>
        <source>헤드라인 목록을 저장했습니다 (%1개).</source>
        <translation>Headline list saved (%1).</translation>
    </message>
    <message>
        <source>헤드라인 목록을 저장하지 못했습니다.</source>
        <translation>Could not save the headline list.</translation>
    </message>
    <message>
        <source>목록 파일을 읽지 못했습니다: %1</source>
        <translation>Could not read the list file: %1</translation>
    </message>
    <message>
        <source>(내용 없음)</source>
        <translation>(no content)</translation>
    </message>
    <message>
        <source>인용형</source>
        <translation>Quote form</translation>
    </message>
    <message>
        <source>순위 %1</source>
        <translation>Rank %1</translation>
    </message>
    <message>
        <source>주제 %1</source>
        <translation>Topic %1</translation>
    </message>
    <message>
        <source>● 송출 중</source>
        <translation>● On air</translation>
    </message>
    <message>
        <source>● 지금</source>
        <translation>● Now</translation>
    </message>
    <message>
        <source>다음</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>새 헤드라인 · 아직 목록에 없음</source>
        <translation>New headline · not in the list yet</translation>
    </message>
    <message>
        <source>[+ 새 헤드라인]으로 헤드라인을 여러 개 준비해 두고, 눌러서 바꿉니다 (◀ 이전 헤드라인 / 다음 헤드라인 ▶).</source>
        <translation>Prepare several headlines with [+ New Headline] and switch by clicking (◀ Previous headline / Next headline ▶).</translation>
    </message>
    <message>
        <source>헤드라인 %1개 · 지금 %2번 · 다음 헤드라인 ▶ = %3번. 한 번 눌러 고치고, 두 번 눌러 내보냅니다 (HeadlineNext / HeadlinePrevious로도 바꿉니다).</source>
        <translation>%1 headlines · now number %2 · Next Headline ▶ = number %3. One click edits, a double click puts it on screen (HeadlineNext / HeadlinePrevious change it too).</translation>
    </message>
    <message>
        <source>[목록에 넣기] 송출 화면은 그대로 두고 목록 끝(%1번)에 넣습니다.</source>
        <translation>[Add to List] Puts it at the end of the list (number %1); the air stays as it is.</translation>
    </message>
    <message>
        <source>[목록에 넣기] 목록 끝(%1번)에 넣습니다. 송출 중이라 [적용]을 기다립니다 (송출 화면은 그대로).</source>
        <translation>[Add to List] puts it at the end of the list (%1). On air, so it waits for [Apply] (the output stays as it is).</translation>
    </message>
    <message>
        <source>[바로 송출] 초안은 송출되지 않습니다: 상태를 승인으로 바꾸세요.</source>
        <translation>[Air Now] A draft does not go to air: set the state to Approved.</translation>
    </message>
    <message>
        <source>[목록에 넣기] 헤드라인 글을 먼저 쓰세요.</source>
        <translation>[Add to List] Write the headline text first.</translation>
    </message>
    <message>
        <source>[바로 송출] 헤드라인 글을 먼저 쓰세요.</source>
        <translation>[Air Now] Write the headline text first.</translation>
    </message>
    <message>
        <source>[바로 송출] 이 새 헤드라인이 목록 %1번에 들어가 지금 헤드라인이 됩니다 (송출 중이 아님).</source>
        <translation>[Air Now] This new headline goes into the list at %1 and becomes the current headline (not on air).</translation>
    </message>
    <message>
        <source>[바로 송출] 이 새 헤드라인을 목록 %1번(지금 헤드라인 다음)에 넣고 바로 송출합니다. 기다리는 변경도 함께 나갑니다.</source>
        <translation>[Air Now] Puts this new headline into the list at %1 (after the current headline) and sends it to air at once. The waiting changes go out too.</translation>
    </message>
    <message>
        <source>[바로 송출] 이 새 헤드라인을 목록 %1번(지금 헤드라인 다음)에 넣고 바로 송출합니다.</source>
        <translation>[Air Now] Puts this new headline into the list at %1 (after the current headline) and sends it to air at once.</translation>
    </message>
    <message>
        <source>[목록에 넣기] [+ 새 헤드라인]으로 만든 헤드라인을 목록에 넣습니다.</source>
        <translation>[Add to List] Puts the headline made with [+ New Headline] into the list.</translation>
    </message>
    <message>
        <source>[바로 송출] 헤드라인이 없습니다: [+ 새 헤드라인]으로 만드세요.</source>
        <translation>[Air Now] There is no headline: make one with [+ New Headline].</translation>
    </message>
    <message>
        <source>[목록에 넣기] 필요 없음: 이 헤드라인은 목록에 있고, 고친 것은 [적용]을 기다립니다.</source>
        <translation>[Add to List] Not needed: this headline is in the list, and the edits wait for [Apply].</translation>
    </message>
    <message>
        <source>[목록에 넣기] 필요 없음: 이 헤드라인은 목록에 있고, 고친 것은 바로 반영됩니다.</source>
        <translation>[Add to List] Not needed: this headline is in the list, and the edits apply at once.</translation>
    </message>
    <message>
        <source>[바로 송출] %1번 헤드라인이 지금 헤드라인이 됩니다 (송출 중이 아님).</source>
        <translation>[Air Now] Headline %1 becomes the current headline (not on air).</translation>
    </message>
    <message>
        <source>[바로 송출] %1번 헤드라인을 바로 송출합니다. 기다리는 변경도 함께 나갑니다.</source>
        <translation>[Air Now] Sends headline %1 to air at once. The waiting changes go out too.</translation>
    </message>
    <message>
        <source>[바로 송출] %1번 헤드라인을 바로 송출합니다.</source>
        <translation>[Air Now] Sends headline %1 to air at once.</translation>
    </message>
    <message>
        <source>[바로 송출] 기다리는 변경을 지금 송출합니다 ([적용]과 같습니다).</source>
        <translation>[Air Now] Puts the waiting changes on air now (the same as [Apply]).</translation>
    </message>
    <message>
        <source>[바로 송출] 뺀 헤드라인을 다시 넣어 송출합니다.</source>
        <translation>[Air Now] Puts the removed headline back in and sends it to air.</translation>
    </message>
    <message>
        <source>[바로 송출] 이 헤드라인은 지금 송출 중입니다. 고치면 [적용]을 기다립니다.</source>
        <translation>[Air Now] This headline is on air now. Edits wait for [Apply].</translation>
    </message>
    <message>
        <source>[바로 송출] 이미 지금 헤드라인입니다 (송출 중이 아님).</source>
        <translation>[Air Now] It is already the current headline (not on air).</translation>
    </message>
    <message>
        <source>템플릿</source>
        <translation>Templates</translation>
    </message>
    <message>
        <source>색상</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>티커·시계·날씨</source>
        <translation>Ticker, clock and weather</translation>
    </message>
    <message>
        <source>내 색</source>
        <translation>My colours</translation>
    </message>
    <message>
        <source>헤드라인 자리</source>
        <translation>Headline placement</translation>
    </message>
    <message>
        <source>하단 큰 박스</source>
        <translation>Big bottom box</translation>
    </message>
    <message>
        <source>티커 붙임 (전체 폭)</source>
        <translation>Attached ticker (full width)</translation>
    </message>
    <message>
        <source>왼쪽 위 태그</source>
        <translation>Top-left tag</translation>
    </message>
    <message>
        <source>하단 큰 박스: 화면 안쪽 박스, 티커와 16 px 띄움 (기본)
티커 붙임: 화면 전체 폭, 티커 바로 위에 붙음 (글자는 안전 영역 안)
왼쪽 위 태그: 상단 띠 아래 작은 태그</source>
        <translation>Large lower box: a box inside the screen, 16 px above the ticker (default)
Ticker attached: full screen width, right on top of the ticker (text inside the safe area)
Top-left tag: a small tag under the top band</translation>
    </message>
    <message>
        <source>위치</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>색 팔레트</source>
        <translation>Colour palette</translation>
    </message>
    <message>
        <source>기본값으로 저장</source>
        <translation>Save as default</translation>
    </message>
    <message>
        <source>지금 템플릿·색·위치를 새로 만드는 뉴스 바의 기본값으로 저장합니다 (이미 있는 뉴스 바는 그대로)</source>
        <translation>Saves the current template, colours and position as the default for new news bars (existing news bars stay as they are)</translation>
    </message>
    <message>
        <source>기본값 되돌리기</source>
        <translation>Reset default</translation>
    </message>
    <message>
        <source>새 뉴스 바를 처음 기본값(기본형 · A · 테마 색)으로</source>
        <translation>New news bars back to the factory default (Classic · A · theme colours)</translation>
    </message>
    <message>
        <source>내 템플릿으로 저장</source>
        <translation>Save as my template</translation>
    </message>
    <message>
        <source>지금 템플릿과 색을 이름을 붙여 [템플릿] 탭의 내 템플릿에 더합니다</source>
        <translation>Adds the current template and colours, with a name, to My templates in the [Templates] tab</translation>
    </message>
    <message>
        <source>헤드라인 / 티커</source>
        <translation>Headline / ticker</translation>
    </message>
    <message>
        <source>헤드라인 바</source>
        <translation>Headline bar</translation>
    </message>
    <message>
        <source>헤드라인 글자</source>
        <translation>Headline text</translation>
    </message>
    <message>
        <source>강조·이름</source>
        <translation>Accent and name</translation>
    </message>
    <message>
        <source>순위·주제 칩</source>
        <translation>Rank and topic chip</translation>
    </message>
    <message>
        <source>티커 바</source>
        <translation>Ticker bar</translation>
    </message>
    <message>
        <source>티커 글자</source>
        <translation>Ticker text</translation>
    </message>
    <message>
        <source>티커 분류 칩</source>
        <translation>Ticker category chip</translation>
    </message>
    <message>
        <source>시계 칸</source>
        <translation>Clock box</translation>
    </message>
    <message>
        <source>프로그램 버그 상자</source>
        <translation>Programme bug box</translation>
    </message>
    <message>
        <source>프로그램 버그 글자</source>
        <translation>Programme bug text</translation>
    </message>
    <message>
        <source>주제 태그 상자</source>
        <translation>Topic tag box</translation>
    </message>
    <message>
        <source>주제 태그 글자</source>
        <translation>Topic tag text</translation>
    </message>
    <message>
        <source>채널 버그 글자</source>
        <translation>Channel bug text</translation>
    </message>
    <message>
        <source>채널 버그 테두리</source>
        <translation>Channel bug outline</translation>
    </message>
    <message>
        <source>LIVE 칩 글자</source>
        <translation>LIVE chip text</translation>
    </message>
    <message>
        <source>채널 버그는 상자 없이 화면 위에 놓입니다: 대비 경고 대신 테두리가 어떤 화면에서도 읽히게 합니다.</source>
        <translation>The channel bug sits on the picture without a box: instead of a contrast warning, its outline keeps it readable on any picture.</translation>
    </message>
    <message>
        <source>테마 기본값으로</source>
        <translation>Theme defaults</translation>
    </message>
    <message>
        <source>기본</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
    <message>
        <source>채널 버그 테두리 없이</source>
        <translation>Channel bug without its outline</translation>
    </message>
    <message>
        <source>기본값으로 저장했습니다. 새로 만드는 뉴스 바부터 이 모양으로 시작합니다.</source>
        <translation>Saved as the default. New news bars start with this look.</translation>
    </message>
    <message>
        <source>저장함</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>새 뉴스 바의 기본값을 처음 값으로 되돌렸습니다.</source>
        <translation>The default for new news bars is back to the factory one.</translation>
    </message>
    <message>
        <source>이름</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>내 템플릿에 더했습니다: %1</source>
        <translation>Added to my templates: %1</translation>
    </message>
    <message>
        <source>팔레트: %1 · 팔레트는 [템플릿] 탭에서 모든 칸을 한 번에 바꿉니다. 칸마다 바꾸면 내 색이 됩니다.</source>
        <translation>Palette: %1 · a palette in the [Templates] tab changes every slot at once. Changing a slot makes your own colours.</translation>
    </message>
    <message>
        <source>테마 (%1)</source>
        <translation>Theme (%1)</translation>
    </message>
    <message>
        <source>기본 상자형</source>
        <translation>Standard box</translation>
    </message>
    <message>
        <source>새 뉴스 바: %1 · %2 · %3%4</source>
        <translation>New news bars: %1 · %2 · %3%4</translation>
    </message>
    <message>
        <source>A · 39 px 위</source>
        <translation>A · 39 px up</translation>
    </message>
    <message>
        <source>B · 맨 아래</source>
        <translation>B · bottom edge</translation>
    </message>
    <message>
        <source> (처음 기본값)</source>
        <translation> (factory default)</translation>
    </message>
    <message>
        <source>한 줄에 하나: 분류|글 (예: 경제|…)
자동 줄: 시각|{clock}  오늘|{date}  날씨|{weather}  뉴스|{feed:https://…}  실시간|{news:comments|max=10}</source>
        <translation>One a line: category|text (e.g. Economy|…)
Automatic lines: time|{clock}  today|{date}  weather|{weather}  news|{feed:https://…}  live|{news:comments|max=10}</translation>
    </message>
    <message>
        <source>+ 시각</source>
        <translation>+ Time</translation>
    </message>
    <message>
        <source>+ 날짜</source>
        <translation>+ Date</translation>
    </message>
    <message>
        <source>+ 날씨</source>
        <translation>+ Weather</translation>
    </message>
    <message>
        <source>+ 피드…</source>
        <translation>+ Feed…</translation>
    </message>
    <message>
        <source>+ 실시간 기사…</source>
        <translation>+ Live news…</translation>
    </message>
    <message>
        <source>오늘 기사 가운데 댓글이 많은 1~10위, 또는 최신 기사를 기사 서비스에서 받아 티커에 차례로 내보냅니다.</source>
        <translation>Gets today&apos;s 1–10 most-commented articles, or the latest articles, from the article service and sends them to the ticker in turn.</translation>
    </message>
    <message>
        <source>한 항목씩 넘김</source>
        <translation>One item at a time</translation>
    </message>
    <message>
        <source>흐름</source>
        <translation>Scroll</translation>
    </message>
    <message>
        <source>티커 적용</source>
        <translation>Apply ticker</translation>
    </message>
    <message>
        <source>시계</source>
        <translation>Clock</translation>
    </message>
    <message>
        <source>고정 (예: 18:19)</source>
        <translation>Fixed (e.g. 18:19)</translation>
    </message>
    <message>
        <source>날씨 직접 입력</source>
        <translation>Weather typed in</translation>
    </message>
    <message>
        <source>기상청 (ZEVO 서버)</source>
        <translation>KMA (ZEVO server)</translation>
    </message>
    <message>
        <source>날씨 자동 (MET Norway)</source>
        <translation>Weather automatic (MET Norway)</translation>
    </message>
    <message>
        <source>기상청: 국내 도시는 기사 서비스를 거쳐 기상청 단기예보를 받습니다. 해외 도시나, 그 서비스에 닿지 못하는 동안은 바로 MET Norway로 바뀝니다.</source>
        <translation>KMA: domestic cities get the KMA short-term forecast through the article service. Cities abroad, or while that service cannot be reached, switch straight to MET Norway.</translation>
    </message>
    <message>
        <source> 분마다</source>
        <translation> min interval</translation>
    </message>
    <message>
        <source>지금 새로 고침</source>
        <translation>Refresh now</translation>
    </message>
    <message>
        <source>도시</source>
        <translation>City</translation>
    </message>
    <message>
        <source>날씨</source>
        <translation>Weather</translation>
    </message>
    <message>
        <source>기온 (°C)</source>
        <translation>Temperature (°C)</translation>
    </message>
    <message>
        <source>위도</source>
        <translation>Latitude</translation>
    </message>
    <message>
        <source>경도</source>
        <translation>Longitude</translation>
    </message>
    <message>
        <source>(빈 줄)</source>
        <translation>(empty row)</translation>
    </message>
    <message>
        <source>도시 더하기</source>
        <translation>Add city</translation>
    </message>
    <message>
        <source>도시 빼기</source>
        <translation>Remove city</translation>
    </message>
    <message>
        <source>날씨 자료: 기상청 (자료: 기상청, 공공누리 제1유형), 해외·대체: 노르웨이 기상청 MET Norway (CC BY 4.0). 화면에는 날씨 줄만 나가고, 출처는 정보 창에 있습니다. 피드에서 가져온 제목은 그대로 송출되며, 헤드라인을 쓸 권리는 사용자에게 있어야 합니다.</source>
        <translation>Weather data: Korea Meteorological Administration (KMA, KOGL Type 1); abroad and fallback: the Norwegian Meteorological Institute, MET Norway (CC BY 4.0). Only the weather lines go on air; the credit is in About. Titles fetched from a feed go on air as they are, and you must have the rights to use the headlines.</translation>
    </message>
    <message>
        <source>시각</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>오늘</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>티커를 바꾸지 못했습니다.</source>
        <translation>The ticker could not be changed.</translation>
    </message>
    <message>
        <source>뉴스 피드 더하기</source>
        <translation>Add a news feed</translation>
    </message>
    <message>
        <source>뉴스</source>
        <translation>News</translation>
    </message>
    <message>
        <source>쉼표로 낱말 (비우면 전부)</source>
        <translation>Words, comma separated (empty = all)</translation>
    </message>
    <message>
        <source> 분</source>
        <translation> min</translation>
    </message>
    <message>
        <source>주소 (RSS / Atom)</source>
        <translation>Address (RSS / Atom)</translation>
    </message>
    <message>
        <source>분류</source>
        <translation>Section</translation>
    </message>
    <message>
        <source>거르기</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>최대 항목</source>
        <translation>Maximum items</translation>
    </message>
    <message>
        <source>새로 고침</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>가져온 제목은 그대로 송출됩니다. 헤드라인을 쓸 권리는 사용자에게 있어야 합니다.</source>
        <translation>Fetched titles go on air as they are. You must have the rights to use the headlines.</translation>
    </message>
    <message>
        <source>실시간 기사 더하기</source>
        <translation>Add live news</translation>
    </message>
    <message>
        <source>실시간</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>댓글 많은 순 (1위, 2위 …)</source>
        <translation>Most comments (#1, #2 …)</translation>
    </message>
    <message>
        <source>최신순 (시각과 함께)</source>
        <translation>Latest (with the time)</translation>
    </message>
    <message>
        <source>전체 분야</source>
        <translation>All topics</translation>
    </message>
    <message>
        <source>개</source>
        <translation> items</translation>
    </message>
    <message>
        <source>제목 뒤에 언론사 이름 (권장)</source>
        <translation>Outlet name after the title (recommended)</translation>
    </message>
    <message>
        <source>정렬</source>
        <translation>Sort</translation>
    </message>
    <message>
        <source>분야</source>
        <translation>Topic</translation>
    </message>
    <message>
        <source>보여 줄 기사</source>
        <translation>Articles shown</translation>
    </message>
    <message>
        <source>오늘 기사의 제목을 기사 서비스에서 받아 그대로 송출합니다. 제목은 각 언론사의 것이니 언론사 이름을 함께 보여 주세요.</source>
        <translation>Gets the titles of today&apos;s articles from the article service and sends them to air as they are. The titles belong to each outlet, so show the outlet&apos;s name with them.</translation>
    </message>
    <message>
        <source>한빛시, 대중교통 요금 내년까지 동결</source>
        <translation>Hanbit City freezes public transport fares until next year</translation>
    </message>
    <message>
        <source>한빛일보</source>
        <translation>Hanbit Daily</translation>
    </message>
    <message>
        <source>예: %1</source>
        <translation>Example: %1</translation>
    </message>
    <message>
        <source>자동 날씨: 위도·경도가 있는 도시가 없습니다.</source>
        <translation>Automatic weather: no city has a latitude and longitude.</translation>
    </message>
    <message>
        <source> (지난 값: %1)</source>
        <translation> (last value: %1)</translation>
    </message>
    <message>
        <source>피드 %1: 받지 못함 (%2)</source>
        <translation>Feed %1: not received (%2)</translation>
    </message>
    <message>
        <source>피드 %1: 기다리는 중</source>
        <translation>Feed %1: waiting</translation>
    </message>
    <message>
        <source>실시간 기사 (최신순</source>
        <translation>Live news (latest</translation>
    </message>
    <message>
        <source>실시간 기사 (댓글순</source>
        <translation>Live news (by comments</translation>
    </message>
    <message>
        <source>기사 서비스의 지난 목록</source>
        <translation>the news service&apos;s last list</translation>
    </message>
    <message>
        <source>%1: 받지 못함 (%2)</source>
        <translation>%1: not received (%2)</translation>
    </message>
    <message>
        <source>%1: 기다리는 중</source>
        <translation>%1: waiting</translation>
    </message>
    <message numerus="yes">
        <source>목록을 헤드라인 %n개로 바꿨습니다.</source>
        <translation>
            <numerusform>Replaced the list with %n headline.</numerusform>
            <numerusform>Replaced the list with %n headlines.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>헤드라인 %n개를 목록 끝에 넣었습니다.</source>
        <translation>
            <numerusform>Added %n headline at the end of the list.</numerusform>
            <numerusform>Added %n headlines at the end of the list.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>목록 파일의 헤드라인 %n개를 목록 끝에 넣었습니다. 송출 화면은 그대로입니다.</source>
        <translation>
            <numerusform>Added the list file&apos;s %n headline at the end of the list. The air stays as it is.</numerusform>
            <numerusform>Added the list file&apos;s %n headlines at the end of the list. The air stays as it is.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>자동 날씨: %n곳 중 %2곳 받음</source>
        <translation>
            <numerusform>Automatic weather: %2 of %n place received</numerusform>
            <numerusform>Automatic weather: %2 of %n places received</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> (%n곳은 지난 값)</source>
        <translation>
            <numerusform> (%n with the last value)</numerusform>
            <numerusform> (%n with the last value)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>자료: 기상청 %n곳</source>
        <translation>
            <numerusform>Source: KMA %n</numerusform>
            <numerusform>Source: KMA %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>MET Norway %n곳</source>
        <translation>
            <numerusform>MET Norway %n</numerusform>
            <numerusform>MET Norway %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>피드 %1: 제목 %n개</source>
        <translation>
            <numerusform>Feed %1: %n title</numerusform>
            <numerusform>Feed %1: %n titles</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: %n건</source>
        <translation>
            <numerusform>%1: %n article</numerusform>
            <numerusform>%1: %n articles</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolv::ui::NewsBarForm</name>
    <message>
        <source>상단 띠(주제 태그)·헤드라인·티커를 한 입력으로 둡니다. 오버레이 채널 하나에 올려 두고 씁니다.</source>
        <translation>Keeps the top band (topic tag), the headline and the ticker in one input. Put it on one overlay channel and leave it there.</translation>
    </message>
    <message>
        <source>상단 띠</source>
        <translation>Top band</translation>
    </message>
    <message>
        <source>티커·시계</source>
        <translation>Ticker and clock</translation>
    </message>
    <message>
        <source>하단 큰 박스</source>
        <translation>Big bottom box</translation>
    </message>
    <message>
        <source>티커 붙임 (전체 폭)</source>
        <translation>Attached ticker (full width)</translation>
    </message>
    <message>
        <source>왼쪽 위 태그</source>
        <translation>Top-left tag</translation>
    </message>
    <message>
        <source>헤드라인 자리:</source>
        <translation>Headline placement:</translation>
    </message>
    <message>
        <source>헤드라인 (선택, 한 줄에 하나):</source>
        <translation>Headlines (optional, one per line):</translation>
    </message>
    <message>
        <source>헤드라인</source>
        <translation>Headline</translation>
    </message>
    <message>
        <source>내 색</source>
        <translation>My colours</translation>
    </message>
    <message>
        <source>색:</source>
        <translation>Colour:</translation>
    </message>
    <message>
        <source>위치:</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>템플릿 (색과 위치를 따라 그린 모습):</source>
        <translation>Templates (drawn in the chosen colours and position):</translation>
    </message>
    <message>
        <source>4|글 = 순위 4
@이름|발언 = 인용형
!|글 = 속보</source>
        <translation>4|text = rank 4
@name|statement = quote style
!|text = breaking</translation>
    </message>
    <message>
        <source>시각</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>오늘</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>날씨</source>
        <translation>Weather</translation>
    </message>
</context>
<context>
    <name>tolv::ui::NewsBarGallery</name>
    <message>
        <source>기본 상자형</source>
        <translation>Standard box</translation>
    </message>
    <message>
        <source>화면 안쪽 박스, 티커와 16 px 띄움 (템플릿 디자인은 티커 붙임 모양에 씁니다)</source>
        <translation>A box inside the frame, 16 px above the ticker (the template designs are for the attached style)</translation>
    </message>
    <message>
        <source>내 템플릿</source>
        <translation>My Template</translation>
    </message>
    <message>
        <source>[내 템플릿으로 저장]을 누르면 지금 모양(템플릿·색)이 여기에 더해집니다. 오른쪽 단추로 이름 바꾸기·삭제.</source>
        <translation>[Save as my template] adds the current look (template · colours) here. Right-click to rename or delete.</translation>
    </message>
    <message>
        <source>내 색</source>
        <translation>My colours</translation>
    </message>
    <message>
        <source>이름 바꾸기…</source>
        <translation>Rename…</translation>
    </message>
    <message>
        <source>삭제</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>내 템플릿 이름 바꾸기</source>
        <translation>Rename my template</translation>
    </message>
    <message>
        <source>이름</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>내 템플릿 삭제</source>
        <translation>Delete my template</translation>
    </message>
    <message>
        <source>내 템플릿 &quot;%1&quot;을(를) 지울까요? 이 모양을 쓰는 뉴스 바와 프리셋은 그대로입니다.</source>
        <translation>Delete my template &quot;%1&quot;? News bars and presets using this look stay as they are.</translation>
    </message>
</context>
<context>
    <name>tolv::ui::NewsBarPalettePicker</name>
    <message>
        <source>테마 색: 모든 칸을 테마 기본값으로</source>
        <translation>Theme colours: every slot back to the theme&apos;s</translation>
    </message>
    <message>
        <source>%1: 모든 색 칸을 한 번에</source>
        <translation>%1: every colour slot at once</translation>
    </message>
</context>
<context>
    <name>tolv::ui::NewsBarRowPicker</name>
    <message>
        <source>A · 39 px 위</source>
        <translation>A · 39 px up</translation>
    </message>
    <message>
        <source>화면 구성 바로 아래: 헤드라인 829-985 + 티커 985-1041, 아래 39 px는 화면이 보입니다</source>
        <translation>Right under the layout: headline 829-985 + ticker 985-1041, the picture shows in the 39 px below</translation>
    </message>
    <message>
        <source>B · 맨 아래</source>
        <translation>B · bottom edge</translation>
    </message>
    <message>
        <source>화면 아래 끝: 헤드라인 868-1024 + 티커 1024-1080</source>
        <translation>At the bottom edge: headline 868-1024 + ticker 1024-1080</translation>
    </message>
</context>
<context>
    <name>tolv::ui::NewsGraphicsWindow</name>
    <message>
        <source>헤드라인 1줄</source>
        <translation>Headline, 1 line</translation>
    </message>
    <message>
        <source>헤드라인 2줄</source>
        <translation>Headline, 2 lines</translation>
    </message>
    <message>
        <source>발언 자막 1줄</source>
        <translation>Speech caption, 1 line</translation>
    </message>
    <message>
        <source>발언 자막 2줄</source>
        <translation>Speech caption, 2 lines</translation>
    </message>
    <message>
        <source>라이브 자막</source>
        <translation>Live Captions</translation>
    </message>
    <message>
        <source>티커</source>
        <translation>Ticker</translation>
    </message>
    <message>
        <source>이름표</source>
        <translation>Name Tag</translation>
    </message>
    <message>
        <source>댓글 카드</source>
        <translation>Comment Card</translation>
    </message>
    <message>
        <source>화면 전체 인용</source>
        <translation>Full-screen quote</translation>
    </message>
    <message>
        <source>주제 태그·프로그램 버그</source>
        <translation>Topic tag &amp; programme bug</translation>
    </message>
    <message>
        <source>채널 버그</source>
        <translation>Channel Bug</translation>
    </message>
    <message>
        <source>속보</source>
        <translation>Breaking News</translation>
    </message>
    <message>
        <source>뉴스 그래픽</source>
        <translation>News Graphics</translation>
    </message>
    <message>
        <source>테마·세이프</source>
        <translation>Theme &amp; Safe Area</translation>
    </message>
    <message>
        <source>수어 창</source>
        <translation>Sign Language Window</translation>
    </message>
    <message>
        <source>자리 안내선</source>
        <translation>Region Guides</translation>
    </message>
    <message>
        <source>테마</source>
        <translation>Theme</translation>
    </message>
    <message>
        <source>강조색</source>
        <translation>Accent Colour</translation>
    </message>
    <message>
        <source>테마 기본값</source>
        <translation>Theme Default</translation>
    </message>
    <message>
        <source>빨강은 속보·LIVE 표시용이라 강조색 기본값에서 뺐습니다.</source>
        <translation>Red is kept for breaking news and LIVE, so no theme uses it as its default accent.</translation>
    </message>
    <message>
        <source>세이프 프로필</source>
        <translation>Safe Profile</translation>
    </message>
    <message>
        <source>온라인 (기본): 티커가 화면 아래 끝에 붙습니다</source>
        <translation>Online (default): the ticker sits on the bottom edge of the screen</translation>
    </message>
    <message>
        <source>방송 세이프: 하단 그래픽이 48 px 올라가 모든 글자가 세이프 영역 안에 듭니다</source>
        <translation>Broadcast safe: the bottom graphics move up 48 px so every letter is inside the safe area</translation>
    </message>
    <message>
        <source>방송일·표기</source>
        <translation>Broadcast Day &amp; Typography</translation>
    </message>
    <message>
        <source>오늘</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>방송일</source>
        <translation>Broadcast Day</translation>
    </message>
    <message>
        <source>상대 날짜(어제, 지난해 3월)는 방송일을 기준으로 셉니다. 미리 만든 방송이면 방송할 날을 고릅니다.</source>
        <translation>Relative dates (yesterday, last March) count from the broadcast day. For a pre-produced show, pick the day it airs.</translation>
    </message>
    <message>
        <source>입력할 때 표기 정리 (“ ” ‘ ’ 따옴표, … 줄임표, 겹 띄어쓰기)</source>
        <translation>Tidy typography while typing (“ ” ‘ ’ quotes, … ellipsis, double spaces)</translation>
    </message>
    <message>
        <source>뉴스 그래픽 편집 칸에서 입력을 마칠 때만 바꿉니다. 바뀐 글은 칸에 보입니다. API로 보낸 글은 그대로 둡니다.</source>
        <translation>Applied only when you finish typing in a news-graphics field; the changed text shows in the field. Text sent by the API is left as it is.</translation>
    </message>
    <message>
        <source>출처가 없는 영상 파일을 송출하면 상태 줄에 경고</source>
        <translation>Warn in the status bar when a video file without a source goes to Program</translation>
    </message>
    <message>
        <source>인물 목록...</source>
        <translation>People...</translation>
    </message>
    <message>
        <source>새 프로덕션의 기본값으로 저장</source>
        <translation>Save as Defaults for New Productions</translation>
    </message>
    <message>
        <source>테마·강조색·세이프 프로필·수어 창 크기와 모양·표기 정리를 다음 새 프로덕션에도 씁니다.</source>
        <translation>New productions start with this theme, accent colour, safe profile, sign window size and shape, and typography setting.</translation>
    </message>
    <message>
        <source>수어 입력</source>
        <translation>Sign Language Input</translation>
    </message>
    <message>
        <source>수어 창 켜기</source>
        <translation>Show the Sign Language Window</translation>
    </message>
    <message>
        <source>크기</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>1/16 (480×270, 기본·권장 최소)</source>
        <translation>1/16 (480×270, default, recommended minimum)</translation>
    </message>
    <message>
        <source>1/8 (680×382, 선거·재난·담화)</source>
        <translation>1/8 (680×382, elections, disasters, addresses)</translation>
    </message>
    <message>
        <source>모양</source>
        <translation>Shape</translation>
    </message>
    <message>
        <source>사각형 (기본)</source>
        <translation>Rectangle (default)</translation>
    </message>
    <message>
        <source>원형 (같은 넓이)</source>
        <translation>Circle (same area)</translation>
    </message>
    <message>
        <source>자리</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>헤드라인을 줄임 (기본)</source>
        <translation>Shorten the headline (default)</translation>
    </message>
    <message>
        <source>헤드라인 위에</source>
        <translation>Above the headline</translation>
    </message>
    <message>
        <source>수어 창은 오른쪽 아래(세이프 영역 오른쪽 끝, 하단 기준선)에 놓입니다. 켜지면 헤드라인·자막·이름표·인용 글이 비키고, 영상 상자는 움직이지 않습니다. 직접 지정한 크기는 API SignSize custom,x,y,w,h로.</source>
        <translation>The sign language window sits at the bottom right (right edge of the safe area, on the bottom line). When it is on, headline, captions, name tags and quote text move out of its way; picture boxes stay. A custom size goes through the API: SignSize custom,x,y,w,h.</translation>
    </message>
    <message>
        <source>미리보기에 자리 안내선 (그래픽 조정기가 정한 영역)</source>
        <translation>Region guides on Preview (the areas the graphics coordinator gives out)</translation>
    </message>
    <message>
        <source>자리 표시 (아직 없는 그래픽의 자리)</source>
        <translation>Placeholders (where graphics that do not exist yet will go)</translation>
    </message>
    <message>
        <source>안내선과 자리 표시는 미리보기에만 그립니다. 송출 화면은 바뀌지 않습니다.</source>
        <translation>Guides and placeholders are drawn on Preview only. Program does not change.</translation>
    </message>
    <message>
        <source>기본값으로 저장했습니다.</source>
        <translation>Saved as defaults.</translation>
    </message>
    <message>
        <source>저장하지 못했습니다: %1</source>
        <translation>Could not save: %1</translation>
    </message>
    <message>
        <source>강조 글자 대비: 판 위 %1:1, 카드 위 %2:1 (기준 4.5:1)</source>
        <translation>Accent text contrast: %1:1 on panels, %2:1 on cards (minimum 4.5:1)</translation>
    </message>
    <message>
        <source>(없음)</source>
        <translation>(None)</translation>
    </message>
</context>
<context>
    <name>tolv::ui::NewsOutletsDialog</name>
    <message>
        <source>언론사 목록</source>
        <translation>Outlet List</translation>
    </message>
    <message>
        <source>새 언론사</source>
        <translation>New outlet</translation>
    </message>
    <message>
        <source>삭제</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>● = 이 프리셋에 있는 언론사 (로고도 프리셋에 들어갑니다)</source>
        <translation>● = outlets in this preset (the logo goes into the preset too)</translation>
    </message>
    <message>
        <source>예: </source>
        <translation>e.g. </translation>
    </message>
    <message>
        <source>한빛일보</source>
        <translation>Hanbit Daily</translation>
    </message>
    <message>
        <source> (16자까지)</source>
        <translation> (up to 16 characters)</translation>
    </message>
    <message>
        <source>이름</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>좁은 자리용 (8자까지, 선택)</source>
        <translation>For narrow places (up to 8 characters, optional)</translation>
    </message>
    <message>
        <source>짧은 이름</source>
        <translation>Short name</translation>
    </message>
    <message>
        <source>로고 그림...</source>
        <translation>Logo picture...</translation>
    </message>
    <message>
        <source>로고 지우기</source>
        <translation>Remove logo</translation>
    </message>
    <message>
        <source>사용 권리가 있는 로고 파일을 직접 넣으세요. ZEVO는 로고를 인터넷에서 가져오지 않습니다 (상표).</source>
        <translation>Put in a logo file you have the rights to use. ZEVO does not fetch logos from the internet (trademarks).</translation>
    </message>
    <message>
        <source>로고</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>작은 원 안에</source>
        <translation>In a small circle</translation>
    </message>
    <message>
        <source>그대로</source>
        <translation>As it is</translation>
    </message>
    <message>
        <source>로고 모양</source>
        <translation>Logo shape</translation>
    </message>
    <message>
        <source>이 프리셋에서 사용</source>
        <translation>Use in This Preset</translation>
    </message>
    <message>
        <source>저장</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>로고 없음</source>
        <translation>No logo</translation>
    </message>
    <message>
        <source>이름을 적어 주세요.</source>
        <translation>Please enter a name.</translation>
    </message>
    <message>
        <source>저장하지 못했습니다: 글자 수를 확인해 주세요.</source>
        <translation>Not saved: please check the lengths.</translation>
    </message>
    <message>
        <source>언론사 목록 파일을 쓸 수 없습니다: %1</source>
        <translation>Cannot write the outlet list file: %1</translation>
    </message>
    <message>
        <source>저장했습니다.</source>
        <translation>Saved.</translation>
    </message>
    <message>
        <source>이 언론사를 목록과 이 프리셋에서 지울까요? 이 언론사를 쓰던 카드는 이름만 글자로 남습니다.</source>
        <translation>Remove this outlet from the list and this preset? Cards that used it keep only its name as text.</translation>
    </message>
    <message>
        <source>로고 그림</source>
        <translation>Logo picture</translation>
    </message>
    <message>
        <source>그림 (*.png *.jpg *.jpeg *.svg)</source>
        <translation>Pictures (*.png *.jpg *.jpeg *.svg)</translation>
    </message>
    <message>
        <source>그림을 읽을 수 없습니다.</source>
        <translation>The picture cannot be read.</translation>
    </message>
</context>
<context>
    <name>tolv::ui::NewsPeopleDialog</name>
    <message>
        <source>인물 목록</source>
        <translation>People</translation>
    </message>
    <message>
        <source>이름·소속 찾기</source>
        <translation>Find name or affiliation</translation>
    </message>
    <message>
        <source>새 인물</source>
        <translation>New Person</translation>
    </message>
    <message>
        <source>삭제</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>● = 이 프리셋에 있는 인물 (프리셋을 다른 PC에서 열어도 보입니다)</source>
        <translation>● = person in this preset (they show up when the preset opens on another PC too)</translation>
    </message>
    <message>
        <source>이름</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>10자까지</source>
        <translation>up to 10 characters</translation>
    </message>
    <message>
        <source>소속</source>
        <translation>Affiliation</translation>
    </message>
    <message>
        <source>예: </source>
        <translation>e.g. </translation>
    </message>
    <message>
        <source>미래정책연구원</source>
        <translation>Future Policy Institute</translation>
    </message>
    <message>
        <source> (16자까지)</source>
        <translation> (up to 16 characters)</translation>
    </message>
    <message>
        <source>직함</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>예: 소장 (12자까지)</source>
        <translation>e.g. Director (up to 12 characters)</translation>
    </message>
    <message>
        <source>이름표 표시</source>
        <translation>Name Tag Line</translation>
    </message>
    <message>
        <source>{affiliation}{title} = 소속과 직함 (&quot;연구소&quot; + &quot;소장&quot; = &quot;연구소장&quot;). 직접 적어도 됩니다.</source>
        <translation>{affiliation}{title} = affiliation and title (&quot;Institute&quot; + &quot;Director&quot; = &quot;Institute Director&quot;). May also be typed in.</translation>
    </message>
    <message>
        <source>짧은 표시</source>
        <translation>Short Line</translation>
    </message>
    <message>
        <source>좁은 상자용 (10자까지)</source>
        <translation>for narrow boxes (up to 10 characters)</translation>
    </message>
    <message>
        <source>인식 단어</source>
        <translation>Recognition Words</translation>
    </message>
    <message>
        <source>쉼표로 구분: 라이브 자막 인식 힌트</source>
        <translation>comma separated: hints for live caption recognition</translation>
    </message>
    <message>
        <source>SNS 계정</source>
        <translation>Social Media Account</translation>
    </message>
    <message>
        <source>예: 페이스북 홍길동 공식 계정</source>
        <translation>e.g. Hong Gildong&apos;s official Facebook account</translation>
    </message>
    <message>
        <source>SNS 플랫폼</source>
        <translation>SNS platform</translation>
    </message>
    <message>
        <source>예: 페이스북 (글자로만, 로고 없음)</source>
        <translation>e.g. Facebook (text only, no logo)</translation>
    </message>
    <message>
        <source>계정 표시 이름</source>
        <translation>Account display name</translation>
    </message>
    <message>
        <source>비우면 이름 (14자까지)</source>
        <translation>Empty = the name (up to 14 characters)</translation>
    </message>
    <message>
        <source>계정 아이디</source>
        <translation>Account ID</translation>
    </message>
    <message>
        <source>선택 (20자까지)</source>
        <translation>Optional (up to 20 characters)</translation>
    </message>
    <message>
        <source>기본 게시 시각</source>
        <translation>Default posting time</translation>
    </message>
    <message>
        <source>예: 11월 9일 오후 3:12</source>
        <translation>e.g. Nov 9, 3:12 PM</translation>
    </message>
    <message>
        <source>인증된 계정</source>
        <translation>Verified account</translation>
    </message>
    <message>
        <source>사진</source>
        <translation>Photo</translation>
    </message>
    <message>
        <source>사진 고르기...</source>
        <translation>Choose Photo...</translation>
    </message>
    <message>
        <source>사진 지우기</source>
        <translation>Remove Photo</translation>
    </message>
    <message>
        <source>정사각형으로 잘라 512 px까지 줄입니다. 사진을 눌러 얼굴 위치를 정합니다.</source>
        <translation>Cropped to a square and scaled to 512 px at most. Click the photo to mark the face.</translation>
    </message>
    <message>
        <source>이 프리셋에서 사용</source>
        <translation>Use in This Preset</translation>
    </message>
    <message>
        <source>저장</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>출연 연결 (입력 ↔ 인물): 화면 구성 이름표, 자동 연출, 라이브 자막 화자가 씁니다</source>
        <translation>Cast (input ↔ person): used by layout name tags, the auto director and the live caption speaker</translation>
    </message>
    <message>
        <source>입력</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>인물</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>(없음)</source>
        <translation>(None)</translation>
    </message>
    <message>
        <source>이름을 적어 주세요.</source>
        <translation>Please enter a name.</translation>
    </message>
    <message>
        <source>저장하지 못했습니다: 글자 수를 확인해 주세요.</source>
        <translation>Not saved: please check the lengths.</translation>
    </message>
    <message>
        <source>인물 목록 파일을 쓸 수 없습니다: %1</source>
        <translation>The people file cannot be written: %1</translation>
    </message>
    <message>
        <source>저장했습니다.</source>
        <translation>Saved.</translation>
    </message>
    <message>
        <source>이 인물을 인물 목록과 이 프리셋에서 지울까요? 출연 연결도 풀립니다.</source>
        <translation>Remove this person from the people list and from this preset? Their cast links go too.</translation>
    </message>
    <message>
        <source>삭제하지 못했습니다: %1</source>
        <translation>Could not delete: %1</translation>
    </message>
    <message>
        <source>사진 고르기</source>
        <translation>Choose Photo</translation>
    </message>
    <message>
        <source>사진 (*.png *.jpg *.jpeg)</source>
        <translation>Photos (*.png *.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>사진을 읽을 수 없습니다.</source>
        <translation>The photo cannot be read.</translation>
    </message>
    <message>
        <source>이름표: %1 | %2</source>
        <translation>Name tag: %1 | %2</translation>
    </message>
    <message>
        <source>사진 없음</source>
        <translation>No photo</translation>
    </message>
</context>
<context>
    <name>tolv::ui::NewsSourceTab</name>
    <message>
        <source>화면에 나가는 낱말은 한국어 그대로입니다 (뉴스 그래픽의 방송 언어).</source>
        <translation>The on-air words stay in Korean (the broadcast language of the news graphics).</translation>
    </message>
    <message>
        <source>종류</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>예: </source>
        <translation>e.g. </translation>
    </message>
    <message>
        <source>서울시청</source>
        <translation>Seoul City Hall</translation>
    </message>
    <message>
        <source> (16자까지)</source>
        <translation> (up to 16 characters)</translation>
    </message>
    <message>
        <source>제공처</source>
        <translation>Provider</translation>
    </message>
    <message>
        <source>절대 (2025. 3.)</source>
        <translation>Absolute (2025. 3.)</translation>
    </message>
    <message>
        <source>상대 (지난해 3월)</source>
        <translation>Relative (e.g. last March)</translation>
    </message>
    <message>
        <source>숨김</source>
        <translation>Hidden</translation>
    </message>
    <message>
        <source>직접 입력</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>상대 날짜는 방송일(뉴스 그래픽 창)을 기준으로 셉니다.</source>
        <translation>Relative dates count from the broadcast day (News Graphics window).</translation>
    </message>
    <message>
        <source>날짜</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>원문에 이름이 있으면 적습니다 (저작권법 제37조②).</source>
        <translation>Write the name when the original has one (Copyright Act, article 37②).</translation>
    </message>
    <message>
        <source>기자·작성자</source>
        <translation>Reporter / Author</translation>
    </message>
    <message>
        <source>기록용입니다. 화면에는 나가지 않습니다.</source>
        <translation>For the record only. It never appears on screen.</translation>
    </message>
    <message>
        <source>URL (기록용)</source>
        <translation>URL (record only)</translation>
    </message>
    <message>
        <source>자동 (종류가 있으면)</source>
        <translation>Auto (when there is a kind)</translation>
    </message>
    <message>
        <source>항상 표시</source>
        <translation>Always Show</translation>
    </message>
    <message>
        <source>출처 표시</source>
        <translation>Source Label</translation>
    </message>
    <message>
        <source>가림 (얼굴·이름표·차량 번호)</source>
        <translation>Masks (faces, name tags, number plates)</translation>
    </message>
    <message>
        <source>+ 사각형</source>
        <translation>+ Rectangle</translation>
    </message>
    <message>
        <source>+ 타원</source>
        <translation>+ Ellipse</translation>
    </message>
    <message>
        <source>삭제</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>모자이크</source>
        <translation>Mosaic</translation>
    </message>
    <message>
        <source>흐림 (가우시안)</source>
        <translation>Blur (Gaussian)</translation>
    </message>
    <message>
        <source>단색</source>
        <translation>Solid Colour</translation>
    </message>
    <message>
        <source>사각형</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>타원</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>방식</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>기본</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>모자이크 블록 / 흐림 반경 (1080줄 원본 기준). 기본: 모자이크 28, 흐림 24</source>
        <translation>Mosaic block / blur radius (pixels of a 1080-line source). Default: mosaic 28, blur 24</translation>
    </message>
    <message>
        <source>사용</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>세기</source>
        <translation>Strength</translation>
    </message>
    <message>
        <source>예: 얼굴</source>
        <translation>e.g. face</translation>
    </message>
    <message>
        <source>메모</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>아래 미리보기에서 끌어서 그립니다: 빈 곳은 새 사각형, 안쪽은 옮기기, Shift는 크기. 가림은 입력을 따라 모든 화면 구성·오버레이·출력에 나갑니다.</source>
        <translation>Draw on the preview below: drag on an empty spot for a new rectangle, inside one to move it, with Shift to size it. Masks follow the input into every layout, overlay and output.</translation>
    </message>
    <message>
        <source>화면에 나가는 글: %1</source>
        <translation>On air: %1</translation>
    </message>
    <message>
        <source>(화면에 출처 표시 없음)</source>
        <translation>(no source label on screen)</translation>
    </message>
    <message>
        <source>출처가 없습니다: 이 영상을 송출하면 상태 줄에 경고가 뜹니다.</source>
        <translation>No source: playing this video to Program shows a warning in the status bar.</translation>
    </message>
    <message>
        <source>AI 생성 표시를 숨겼습니다 (운영자 확인).</source>
        <translation>The AI-generated label is hidden (confirmed by the operator).</translation>
    </message>
    <message>
        <source>AI 생성 표시는 늘 보입니다. 숨기려면 확인을 거칩니다.</source>
        <translation>The AI-generated label always shows. Hiding it asks for confirmation.</translation>
    </message>
    <message>
        <source>흐림</source>
        <translation>Blur</translation>
    </message>
    <message>
        <source>꺼짐</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>날짜는 YYYY-MM-DD, YYYY-MM 또는 YYYY로 적습니다.</source>
        <translation>Write the date as YYYY-MM-DD, YYYY-MM or YYYY.</translation>
    </message>
    <message>
        <source>AI 생성 표시 숨기기</source>
        <translation>Hide the AI-Generated Label</translation>
    </message>
    <message>
        <source>AI로 만든 그림이라는 표시를 화면에서 숨길까요? 시청자에게 AI 생성임을 알리는 표시입니다.</source>
        <translation>Hide the mark that tells viewers this picture was made with AI?</translation>
    </message>
</context>
<context>
    <name>tolv::ui::OmtSourcePage</name>
    <message>
        <source>다른 PC 화면은 그 PC에 &apos;ZEVO 화면 보내기&apos;를 설치하면 여기 자동으로 보입니다.</source>
        <translation>Another PC&apos;s screen shows here by itself once &apos;ZEVO Screen Sender&apos; is installed on that PC.</translation>
    </message>
    <message>
        <source>주소로 추가</source>
        <translation>Add by address</translation>
    </message>
    <message>
        <source>목록에 나오지 않을 때(멀티캐스트 DNS가 막힌 네트워크) 보내는 PC의 주소와 포트를 적습니다.</source>
        <translation>When it is not listed (a network that blocks multicast DNS), enter the sending PC&apos;s address and port.</translation>
    </message>
    <message>
        <source>새로 고침</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>낮은 대역폭 모드</source>
        <translation>Low bandwidth mode</translation>
    </message>
    <message>
        <source>OMT 미리보기(가로세로 1/8 크기)를 받습니다. 대역폭이 크게 줄어듭니다.</source>
        <translation>Receives the OMT preview (1/8 the width and height). Uses far less bandwidth.</translation>
    </message>
    <message>
        <source>오디오만</source>
        <translation>Audio Only</translation>
    </message>
    <message>
        <source>버퍼 크기 늘리기</source>
        <translation>Larger buffer</translation>
    </message>
    <message>
        <source>불안정한 네트워크·무선에서 소리가 끊길 때: 지연이 100 ms 늘어납니다.</source>
        <translation>When sound breaks up on an unsteady or wireless network: adds 100 ms of delay.</translation>
    </message>
    <message>
        <source>네트워크 검색을 쓸 수 없습니다: %1. 주소로 추가할 수 있습니다.</source>
        <translation>Network discovery is not available: %1. You can add by address.</translation>
    </message>
    <message>
        <source>같은 네트워크에서 OMT 소스를 찾는 중입니다...</source>
        <translation>Looking for OMT sources on the same network...</translation>
    </message>
    <message numerus="yes">
        <source>OMT 소스 %n개</source>
        <translation>
            <numerusform>%n OMT source</numerusform>
            <numerusform>%n OMT sources</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>(다른 ZEVO용으로 지정된 소스 %n개는 숨김)</source>
        <translation>
            <numerusform>(%n source meant for another ZEVO is hidden)</numerusform>
            <numerusform>(%n sources meant for another ZEVO are hidden)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolv::ui::OpenGraphFetcher</name>
    <message>
        <source>시간이 초과되었습니다.</source>
        <translation>The request timed out.</translation>
    </message>
    <message>
        <source>페이지가 응답하지 않았습니다 (HTTP %1).</source>
        <translation>The page did not answer (HTTP %1).</translation>
    </message>
    <message>
        <source>페이지에 연결하지 못했습니다.</source>
        <translation>Could not connect to the page.</translation>
    </message>
    <message>
        <source>이 페이지에는 기사 정보(Open Graph)가 없습니다.</source>
        <translation>This page has no article information (Open Graph).</translation>
    </message>
</context>
<context>
    <name>tolv::ui::OutputNetDialog</name>
    <message>
        <source>출력 설정 - Output %1</source>
        <translation>Output Settings - Output %1</translation>
    </message>
    <message>
        <source>20 dB 증폭</source>
        <translation>20 dB boost</translation>
    </message>
    <message>
        <source>오디오 채널</source>
        <translation>Audio Channels</translation>
    </message>
    <message>
        <source>알파 채널</source>
        <translation>Alpha channel</translation>
    </message>
    <message>
        <source>해상도</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>OMT 설정</source>
        <translation>OMT Settings</translation>
    </message>
    <message>
        <source>품질</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>SRT 설정</source>
        <translation>SRT Settings</translation>
    </message>
    <message>
        <source>SRT 사용</source>
        <translation>Use SRT</translation>
    </message>
    <message>
        <source>유형</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>호스트 이름</source>
        <translation>Host name</translation>
    </message>
    <message>
        <source>포트</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>지연 (ms)</source>
        <translation>Latency (ms)</translation>
    </message>
    <message>
        <source>암호</source>
        <translation>Passphrase</translation>
    </message>
    <message>
        <source>키 길이</source>
        <translation>Key Length</translation>
    </message>
    <message>
        <source>스트림 ID</source>
        <translation>Stream ID</translation>
    </message>
    <message>
        <source>하드웨어 인코더 사용</source>
        <translation>Use the hardware encoder</translation>
    </message>
    <message>
        <source>저전력 인코더 사용</source>
        <translation>Use the low-power encoder</translation>
    </message>
    <message>
        <source>일부 Intel 그래픽의 저전력 인코더(VDENC). 이 설정은 저장만 됩니다</source>
        <translation>The low-power encoder (VDENC) of some Intel graphics. This setting is saved only</translation>
    </message>
</context>
<context>
    <name>tolv::ui::OutputUi</name>
    <message>
        <source>예</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>아니요</source>
        <translation>No</translation>
    </message>
    <message>
        <source>잠금 상태에서는 %1을(를) 멈출 수 없습니다</source>
        <translation>%1 cannot be stopped while locked</translation>
    </message>
    <message>
        <source>송출</source>
        <translation>Stream</translation>
    </message>
    <message>
        <source>송출을 중지할까요?</source>
        <translation>Stop streaming?</translation>
    </message>
    <message>
        <source>송출 설정...</source>
        <translation>Streaming Settings...</translation>
    </message>
    <message>
        <source>모든 송출 정지</source>
        <translation>Stop all streams</translation>
    </message>
    <message>
        <source>모든 송출 시작</source>
        <translation>Start all streams</translation>
    </message>
    <message>
        <source>모든 송출을 중지할까요?</source>
        <translation>Stop all streams?</translation>
    </message>
    <message>
        <source>송출 %1 정지</source>
        <translation>Stop stream %1</translation>
    </message>
    <message>
        <source>송출 %1을(를) 중지할까요?</source>
        <translation>Stop stream %1?</translation>
    </message>
    <message>
        <source>송출 %1 시작</source>
        <translation>Start stream %1</translation>
    </message>
    <message>
        <source>멀티코더</source>
        <translation>RazuzOvurov</translation>
    </message>
    <message>
        <source>멀티코더를 중지할까요?</source>
        <translation>Stop the multi-recorder?</translation>
    </message>
    <message>
        <source>외부 출력</source>
        <translation>External</translation>
    </message>
    <message>
        <source>외부 출력을 중지할까요?</source>
        <translation>Stop the external output?</translation>
    </message>
    <message>
        <source>외부 출력 설정</source>
        <translation>External output settings</translation>
    </message>
    <message>
        <source>%1 (사용 중) %2</source>
        <translation>%1 (in use) %2</translation>
    </message>
    <message>
        <source>%1 (사용 안 함)</source>
        <translation>%1 (not used)</translation>
    </message>
    <message>
        <source>출력 / NDI / OMT / SRT 설정</source>
        <translation>Outputs / NDI / OMT / SRT Settings</translation>
    </message>
    <message>
        <source>디스플레이 %1</source>
        <translation>Display %1</translation>
    </message>
    <message>
        <source>디스플레이 %1 (전체 화면 2)</source>
        <translation>Display %1 (fullscreen 2)</translation>
    </message>
    <message>
        <source>자동</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>디스플레이 설정...</source>
        <translation>Display settings...</translation>
    </message>
</context>
<context>
    <name>tolv::ui::OutputsSettingsPage</name>
    <message>
        <source>출처</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>오버레이</source>
        <translation>Overlay</translation>
    </message>
    <message>
        <source>설명</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>NDI  OMT  SRT</source>
        <translation>NDI  OMT  SRT</translation>
    </message>
    <message>
        <source>Output 1은 Program(메인 믹스)입니다</source>
        <translation>Output 1 is the Program (main mix)</translation>
    </message>
    <message>
        <source>NDI 출력은 라이선스 검토 뒤에 넣습니다</source>
        <translation>NDI output comes after the licence review</translation>
    </message>
    <message>
        <source>OMT 출력은 3단계</source>
        <translation>OMT output comes in phase 3</translation>
    </message>
    <message>
        <source>SRT 출력 켜기/끄기 (⚙에서 설정)</source>
        <translation>SRT output on/off (set up with ⚙)</translation>
    </message>
    <message>
        <source>출력 설정</source>
        <translation>Output settings</translation>
    </message>
    <message>
        <source>디스플레이 %1</source>
        <translation>Display %1</translation>
    </message>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
    <message>
        <source>자동</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>전체 화면 2를 띄울 디스플레이. 없음이면 전체 화면을 켜도 2는 나타나지 않습니다</source>
        <translation>The display for fullscreen 2. With None, fullscreen 2 does not appear when fullscreen is turned on</translation>
    </message>
    <message>
        <source>녹화 / 송출 / 외부 출력</source>
        <translation>Recording / Streaming / External Output</translation>
    </message>
    <message>
        <source>외부 출력 %1</source>
        <translation>External Output %1</translation>
    </message>
    <message>
        <source>추가 출력</source>
        <translation>Additional outputs</translation>
    </message>
    <message>
        <source>멀티뷰 레이아웃</source>
        <translation>Multiview layout</translation>
    </message>
    <message>
        <source>멀티뷰 %1</source>
        <translation>Multiview %1</translation>
    </message>
    <message>
        <source>레이아웃 사용자 정의</source>
        <translation>Custom layout</translation>
    </message>
    <message>
        <source>모두 켬 ▾</source>
        <translation>All on ▾</translation>
    </message>
    <message>
        <source>모두 끔 ▾</source>
        <translation>All off ▾</translation>
    </message>
    <message>
        <source>일부 켬 ▾</source>
        <translation>Some on ▾</translation>
    </message>
    <message>
        <source>오버레이 %1</source>
        <translation>Overlay %1</translation>
    </message>
    <message>
        <source>스팅어 %1</source>
        <translation>Stinger %1</translation>
    </message>
    <message>
        <source>모두 켜기</source>
        <translation>Turn all on</translation>
    </message>
    <message>
        <source>모두 끄기</source>
        <translation>All off</translation>
    </message>
    <message>
        <source>레이아웃 사용자 정의 - 멀티뷰 %1</source>
        <translation>Custom Layout - Multiview %1</translation>
    </message>
    <message>
        <source>아래</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>위</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>제목 위치</source>
        <translation>Title position</translation>
    </message>
    <message>
        <source>고정 문구 (Preview / Output)</source>
        <translation>Fixed words (Preview / Output)</translation>
    </message>
    <message>
        <source>입력 이름</source>
        <translation>Input name</translation>
    </message>
    <message>
        <source>Preview / Output 제목</source>
        <translation>Preview / Output titles</translation>
    </message>
    <message>
        <source>Output 오디오 미터 (Master)</source>
        <translation>Output audio meter (Master)</translation>
    </message>
    <message>
        <source>입력만 표시</source>
        <translation>Show inputs only</translation>
    </message>
    <message>
        <source>클릭으로 입력 선택</source>
        <translation>Choose an input by clicking</translation>
    </message>
    <message>
        <source>자동 (번호 순)</source>
        <translation>Automatic (by number)</translation>
    </message>
    <message>
        <source>칸 %1</source>
        <translation>Cell %1</translation>
    </message>
</context>
<context>
    <name>tolv::ui::OverlaySettingsDialog</name>
    <message>
        <source>프레임</source>
        <translation>frames</translation>
    </message>
    <message>
        <source>오버레이 설정</source>
        <translation>Overlay Settings</translation>
    </message>
    <message>
        <source>스팅어 %1</source>
        <translation>Stinger %1</translation>
    </message>
    <message>
        <source>번호</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>유형</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>효과</source>
        <translation>Effects</translation>
    </message>
    <message>
        <source>효과 시간</source>
        <translation>Effect Duration</translation>
    </message>
    <message>
        <source>자동 종료 시간</source>
        <translation>Auto Off After</translation>
    </message>
    <message>
        <source>(0 = 사용 안 함)</source>
        <translation>(0 = Off)</translation>
    </message>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
    <message>
        <source>오버레이 아래에 표시</source>
        <translation>Show Below Overlays</translation>
    </message>
    <message>
        <source>스팅어 입력</source>
        <translation>Stinger Input</translation>
    </message>
    <message>
        <source>스팅어 컷 지점</source>
        <translation>Stinger Cut Point</translation>
    </message>
    <message>
        <source>스팅어 입력은 이 슬롯에서 처음부터 재생되고, 컷 지점에서 Preview와 Output이 바뀝니다. 소요 시간(0이면 클립 길이) 뒤에 내려갑니다.</source>
        <translation>The stinger input plays from the start in this slot, and Preview and Output swap at the cut point. It goes off after the duration (0 = clip length).</translation>
    </message>
    <message>
        <source>알파</source>
        <translation>Alpha</translation>
    </message>
    <message>
        <source>화면 속 화면 위치</source>
        <translation>Picture in Picture Position</translation>
    </message>
    <message>
        <source>초기화</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>줌</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>줌 X</source>
        <translation>Zoom X</translation>
    </message>
    <message>
        <source>줌 Y</source>
        <translation>Zoom Y</translation>
    </message>
    <message>
        <source>팬 X</source>
        <translation>Pan X</translation>
    </message>
    <message>
        <source>팬 Y</source>
        <translation>Pan Y</translation>
    </message>
    <message>
        <source>회전 축 (Z → X → Y)</source>
        <translation>Rotation axis (Z → X → Y)</translation>
    </message>
    <message>
        <source>회전</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>자르기</source>
        <translation>Crop</translation>
    </message>
    <message>
        <source>왼쪽</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>위</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>오른쪽</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>아래</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>테두리</source>
        <translation>Border</translation>
    </message>
    <message>
        <source>둥근 모서리 (픽셀)</source>
        <translation>Rounded corners (pixels)</translation>
    </message>
    <message>
        <source>색상</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>두께</source>
        <translation>Thickness</translation>
    </message>
    <message>
        <source>반지름</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>tolv::ui::PathForm</name>
    <message>
        <source>폴더 고르기</source>
        <translation>Choose folder</translation>
    </message>
    <message>
        <source>파일 열기</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>폴더가 없습니다</source>
        <translation>No such folder</translation>
    </message>
    <message>
        <source>이 폴더에는 사진이 없습니다</source>
        <translation>There are no photos in this folder</translation>
    </message>
    <message>
        <source>파일이 없습니다</source>
        <translation>No such file</translation>
    </message>
    <message>
        <source>이 프로그램이 열 수 있는 소리 파일이 아닙니다</source>
        <translation>Not a sound file this program can open</translation>
    </message>
    <message>
        <source>이 프로그램이 열 수 있는 비디오나 그림 파일이 아닙니다</source>
        <translation>Not a video or picture file this program can open</translation>
    </message>
</context>
<context>
    <name>tolv::ui::PerformanceSettingsPage</name>
    <message>
        <source>사용 중: (렌더러 정보 없음)</source>
        <translation>In use: (no renderer information)</translation>
    </message>
    <message>
        <source>그래픽 어댑터 안내</source>
        <translation>Graphics adapter notes</translation>
    </message>
    <message>
        <source>그래픽 어댑터</source>
        <translation>Graphics adapter</translation>
    </message>
    <message>
        <source>%1의 화면 합성에 쓰는 그래픽 카드입니다. 모니터가 연결된 그래픽 카드와 같아야 가장 빠릅니다. 그래픽 카드가 둘인 노트북은 운영체제의 그래픽 설정에서 %1에 고성능 GPU를 지정하세요.</source>
        <translation>The graphics card %1 uses to compose the picture. It is fastest when it is the card the monitors are connected to. On a laptop with two graphics cards, assign the high-performance GPU to %1 in the operating system&apos;s graphics settings.</translation>
    </message>
    <message>
        <source>그래픽 어댑터:</source>
        <translation>Graphics Adapter:</translation>
    </message>
    <message>
        <source>낮은 지연 캡처</source>
        <translation>Low latency capture</translation>
    </message>
    <message>
        <source>카메라 입력 지연을 약 1프레임 줄이지만 GPU 부하가 크게 늘어납니다 (저장만: ZEVO 카메라 경로는 이미 최소 버퍼)</source>
        <translation>Cuts camera input delay by about one frame but adds a lot of GPU load (saved only: ZEVO&apos;s camera path already keeps the smallest buffer)</translation>
    </message>
    <message>
        <source>높은 입력 성능 모드</source>
        <translation>High input performance mode</translation>
    </message>
    <message>
        <source>카메라가 8대를 넘고 입력이 많을 때 (저장만)</source>
        <translation>For more than 8 cameras and many inputs (saved only)</translation>
    </message>
    <message>
        <source>3GB 이상 메모리 그래픽 카드 전용</source>
        <translation>For graphics cards with 3 GB of memory or more only</translation>
    </message>
    <message>
        <source>NDI 소스를 찾을 때 미리보기 썸네일 표시</source>
        <translation>Show preview thumbnails when looking for NDI sources</translation>
    </message>
    <message>
        <source>입력 추가 › NDI / OMT의 NDI® 목록에 소스마다 작은 그림을 보여 줍니다 (소스마다 낮은 대역폭으로 한 장)</source>
        <translation>Shows a small picture for each source in the NDI® list of Add Input › NDI / OMT (one at low bandwidth per source)</translation>
    </message>
    <message>
        <source>다른 서브넷에 있어 저절로 보이지 않는 컴퓨터의 IP 주소 (쉼표로 구분). 그 컴퓨터의 NDI 소스도 목록에 나옵니다.</source>
        <translation>IP addresses of computers on another subnet that do not show by themselves (comma separated). Their NDI sources are listed too.</translation>
    </message>
    <message>
        <source>NDI 소스를 더 찾을 주소:</source>
        <translation>More addresses to look for NDI sources:</translation>
    </message>
    <message>
        <source>NDI 그룹을 나눈 네트워크에서 찾을 그룹 (쉼표로 구분, 비우면 기본 그룹).</source>
        <translation>The groups to look in on a network with NDI groups (comma separated, empty for the default group).</translation>
    </message>
    <message>
        <source>NDI 그룹:</source>
        <translation>NDI groups:</translation>
    </message>
    <message>
        <source>%1 실행 중 Windows 업데이트 끄기</source>
        <translation>Turn off Windows Update while %1 runs</translation>
    </message>
    <message>
        <source>저장만: Windows 업데이트 서비스를 바꾸려면 관리자 권한이 필요해 %1은 시스템 설정을 바꾸지 않습니다</source>
        <translation>Saved only: changing the Windows Update service needs administrator rights, so %1 does not change system settings</translation>
    </message>
    <message>
        <source>GPU / CPU 경고 표시</source>
        <translation>Show GPU / CPU warnings</translation>
    </message>
    <message>
        <source>렌더 시간이 30 ms 또는 전체 CPU가 75 %를 5초 넘게 넘으면 상태 표시줄에 빨간 경고</source>
        <translation>A red warning on the status bar when the render time passes 30 ms or the total CPU passes 75 % for more than 5 seconds</translation>
    </message>
    <message>
        <source>상태 표시줄에 네트워크 표시</source>
        <translation>Show the network on the status bar</translation>
    </message>
    <message>
        <source>유선 LAN·Wi-Fi·모바일 연결마다 상태(빠진 케이블은 회색)와 받기/보내기 속도를 상태 표시줄 오른쪽에 표시. 클릭하면 연결별 그래프와 지연을 보는 네트워크 상태 창</source>
        <translation>Shows the state (a pulled cable in grey) and receive/send speed of every wired LAN, Wi-Fi and mobile connection at the right of the status bar. A click opens the network status window with graphs and latency per connection</translation>
    </message>
    <message>
        <source>Preview·Output·전체 화면 표시 방식 (녹화·송출에는 영향 없음; 저장만)</source>
        <translation>How Preview, Output and fullscreen are shown (no effect on recording or streaming; saved only)</translation>
    </message>
    <message>
        <source>표시 방법:</source>
        <translation>Display method:</translation>
    </message>
    <message>
        <source>마스터 시계와 외부 장비 시계의 차이 보정 (시계가 느리면 +, 빠르면 −; 저장만)</source>
        <translation>Corrects the difference between the master clock and an outside device&apos;s clock (+ when the clock is slow, − when fast; saved only)</translation>
    </message>
    <message>
        <source>시계 조정:</source>
        <translation>Clock adjustment:</translation>
    </message>
    <message>
        <source>ms (1시간당)</source>
        <translation>ms (per hour)</translation>
    </message>
    <message>
        <source>렌더 그래픽 어댑터:</source>
        <translation>Render graphics adapter:</translation>
    </message>
    <message>
        <source>출력 형식:</source>
        <translation>Output format:</translation>
    </message>
    <message>
        <source>비디오 렌더러:</source>
        <translation>Video renderer:</translation>
    </message>
    <message>
        <source>미리보기 프레임 건너뛰기:</source>
        <translation>Preview frame skipping:</translation>
    </message>
    <message>
        <source>%1 프로세스의 우선 순위 (확인을 누르면 바로 적용)</source>
        <translation>The priority of the %1 process (applies as soon as OK is pressed)</translation>
    </message>
    <message>
        <source>응용 프로그램 우선 순위:</source>
        <translation>Application priority:</translation>
    </message>
    <message>
        <source>YUV 입력의 16-235를 0-255로 자동 변환 (사용 중)</source>
        <translation>Converts 16-235 of YUV inputs to 0-255 automatically (in use)</translation>
    </message>
    <message>
        <source>입력 창에서 효과 끄기</source>
        <translation>Turn off effects in input windows</translation>
    </message>
    <message>
        <source>FlipEx (전체 화면)</source>
        <translation>FlipEx (fullscreen)</translation>
    </message>
    <message>
        <source>FlipEx (미리보기)</source>
        <translation>FlipEx (preview)</translation>
    </message>
    <message>
        <source>출력을 화면 주사율에 맞춤</source>
        <translation>Match the output to the screen refresh rate</translation>
    </message>
    <message>
        <source>GT 표면 잠금</source>
        <translation>GT surface lock</translation>
    </message>
    <message>
        <source>메모리 잠금</source>
        <translation>Memory lock</translation>
    </message>
    <message>
        <source>고성능 모드</source>
        <translation>High performance mode</translation>
    </message>
    <message>
        <source>Optimus 그래픽 호환</source>
        <translation>Optimus graphics compatibility</translation>
    </message>
    <message>
        <source>NDI 오류 인코더 격리 모드</source>
        <translation>NDI error encoder isolation mode</translation>
    </message>
    <message>
        <source>고급 항목은 응용 프로그램 우선 순위만 적용되고 나머지는 저장만 합니다 (DirectShow·VMR9 출력 경로가 없음).</source>
        <translation>Of the advanced items only the application priority applies; the rest are saved only (there is no DirectShow or VMR9 output path).</translation>
    </message>
    <message>
        <source>적용되는 항목: NDI 썸네일·찾을 주소·그룹, GPU / CPU 경고 표시, 상태 표시줄에 네트워크 표시. 나머지는 공장값으로 저장되며, 해당 기능(카메라 지연·표시 방식)과 함께 동작합니다.</source>
        <translation>What applies: NDI thumbnails, addresses and groups, GPU / CPU warnings, the network on the status bar. The rest are saved at their factory values and work together with their features (camera delay, display method).</translation>
    </message>
</context>
<context>
    <name>tolv::ui::PhotosForm</name>
    <message>
        <source>폴더 하나의 사진을 슬라이드쇼로 보여 줍니다.</source>
        <translation>Shows the photos of one folder as a slideshow.</translation>
    </message>
    <message>
        <source>썸네일 사용 안 함</source>
        <translation>No thumbnails</translation>
    </message>
</context>
<context>
    <name>tolv::ui::PickDialog</name>
    <message>
        <source>색 고르기</source>
        <translation>Choose colour</translation>
    </message>
    <message>
        <source>키로 뺄 색을 누르세요 (Esc = 취소)</source>
        <translation>Click the colour to key out (Esc = cancel)</translation>
    </message>
</context>
<context>
    <name>tolv::ui::PipPreview</name>
    <message>
        <source>드래그 = 이동, Shift+드래그 = 크기</source>
        <translation>Drag = move, Shift+drag = resize</translation>
    </message>
</context>
<context>
    <name>tolv::ui::PlayListWindow</name>
    <message>
        <source>재생목록</source>
        <translation>PlayList</translation>
    </message>
    <message>
        <source>새 재생목록</source>
        <translation>New PlayList</translation>
    </message>
    <message>
        <source>재생목록 삭제</source>
        <translation>Delete PlayList</translation>
    </message>
    <message>
        <source>사용 가능한 입력</source>
        <translation>Available Inputs</translation>
    </message>
    <message>
        <source>반복</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>선택한 항목부터 시작</source>
        <translation>Start from Selected</translation>
    </message>
    <message>
        <source>오버레이 지우기</source>
        <translation>Clear Overlays</translation>
    </message>
    <message>
        <source>수동 모드</source>
        <translation>Manual Mode</translation>
    </message>
    <message>
        <source>시작</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>이전</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>다음</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>닫기</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>입력 %1</source>
        <translation>Input %1</translation>
    </message>
    <message>
        <source>(없는 입력)</source>
        <translation>(missing input)</translation>
    </message>
    <message>
        <source>중지</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>시작 위치:</source>
        <translation>Starting Position:</translation>
    </message>
    <message>
        <source>00:00:00 = 입력 자체 길이</source>
        <translation>00:00:00 = length of the input itself</translation>
    </message>
    <message>
        <source>지속 시간:</source>
        <translation>Duration:</translation>
    </message>
    <message>
        <source>전환:</source>
        <translation>Transition:</translation>
    </message>
    <message>
        <source>전환 시간 (ms):</source>
        <translation>Transition Duration (ms):</translation>
    </message>
    <message>
        <source>표시 유형:</source>
        <translation>Display Type:</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>재생목록에 추가</source>
        <translation>Add to PlayList</translation>
    </message>
    <message>
        <source>재생목록에서 빼기</source>
        <translation>Remove from PlayList</translation>
    </message>
    <message>
        <source>위로</source>
        <translation>Move Up</translation>
    </message>
    <message>
        <source>아래로</source>
        <translation>Move Down</translation>
    </message>
</context>
<context>
    <name>tolv::ui::PlaybackBar</name>
    <message>
        <source>재생 / 일시 정지</source>
        <translation>Play / pause</translation>
    </message>
    <message>
        <source>다시 시작</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>재생 위치: 끌어서 이동</source>
        <translation>Playback position: drag to move</translation>
    </message>
    <message>
        <source>위치 / 길이, 남은 시간</source>
        <translation>Position / length, time left</translation>
    </message>
</context>
<context>
    <name>tolv::ui::PositionTab</name>
    <message>
        <source>복사</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>위치·자르기·테두리를 복사합니다 (다른 레이어·입력에 붙여넣기)</source>
        <translation>Copies position, crop and border (paste onto another layer or input)</translation>
    </message>
    <message>
        <source>붙여넣기</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>줌</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>줌 X</source>
        <translation>Zoom X</translation>
    </message>
    <message>
        <source>줌 Y</source>
        <translation>Zoom Y</translation>
    </message>
    <message>
        <source>팬 X</source>
        <translation>Pan X</translation>
    </message>
    <message>
        <source>팬 Y</source>
        <translation>Pan Y</translation>
    </message>
    <message>
        <source>회전</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>초기화</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>회전 축 (Z → X → Y)</source>
        <translation>Rotation axis (Z → X → Y)</translation>
    </message>
    <message>
        <source>소스 회전: 누를 때마다 시계 방향 90°, 화면에 맞게 줌 (세로 영상)</source>
        <translation>Rotate source: 90° clockwise with each press, zoomed to fit (portrait video)</translation>
    </message>
    <message>
        <source>자르기</source>
        <translation>Crop</translation>
    </message>
    <message>
        <source>자르기 X1</source>
        <translation>Crop X1</translation>
    </message>
    <message>
        <source>자르기 Y1</source>
        <translation>Crop Y1</translation>
    </message>
    <message>
        <source>자르기 X2</source>
        <translation>Crop X2</translation>
    </message>
    <message>
        <source>자르기 Y2</source>
        <translation>Crop Y2</translation>
    </message>
    <message>
        <source>테두리</source>
        <translation>Border</translation>
    </message>
    <message>
        <source>테두리 색</source>
        <translation>Border colour</translation>
    </message>
    <message>
        <source>색</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>두께</source>
        <translation>Thickness</translation>
    </message>
    <message>
        <source>반지름</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>모두 재설정</source>
        <translation>Reset all</translation>
    </message>
    <message>
        <source>메인</source>
        <translation>Main</translation>
    </message>
    <message>
        <source>끌기: 팬 · 모서리: 줌 (%2: 가로·세로 따로) · 변: 자르기 · Shift: 한 방향 · %1: 자석 끄기 · Esc: 되돌리기</source>
        <translation>Drag: pan · corner: zoom (%2: width and height apart) · edge: crop · Shift: one direction · %1: magnet off · Esc: undo</translation>
    </message>
    <message>
        <source>송출 중: 끌어서 옮기면 송출 화면도 바로 바뀝니다</source>
        <translation>On air: dragging changes the output picture at once</translation>
    </message>
</context>
<context>
    <name>tolv::ui::PowerPointForm</name>
    <message>
        <source>프레젠테이션 (*.pptx *.ppt *.pps *.ppsx *.key);;모든 파일 (*)</source>
        <translation>Presentations (*.pptx *.ppt *.pps *.ppsx *.key);;All files (*)</translation>
    </message>
    <message>
        <source>파일을 고르기 전에 열려 있는 PowerPoint 문서를 저장하고 닫으세요.</source>
        <translation>Save and close any open PowerPoint document before choosing the file.</translation>
    </message>
    <message>
        <source>Microsoft PowerPoint 또는 Keynote가 없어 슬라이드를 내보낼 수 없습니다.</source>
        <translation>Slides cannot be exported: there is no Microsoft PowerPoint or Keynote.</translation>
    </message>
</context>
<context>
    <name>tolv::ui::PreparedListPanel</name>
    <message>
        <source>복제</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>삭제</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>목록 파일</source>
        <translation>List file</translation>
    </message>
    <message>
        <source>실시간 기사</source>
        <translation>Live News</translation>
    </message>
    <message>
        <source>오른쪽에 오늘 기사 목록을 펼칩니다. 기사를 누르면 편집 중인 항목에 들어갑니다.</source>
        <translation>Opens today&apos;s articles on the right. Click an article to put it into the item being edited.</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>위로</source>
        <translation>Move Up</translation>
    </message>
    <message>
        <source>아래로</source>
        <translation>Move Down</translation>
    </message>
</context>
<context>
    <name>tolv::ui::PtzTab</name>
    <message>
        <source>장치 유형</source>
        <translation>Device Type</translation>
    </message>
    <message>
        <source>IP 주소</source>
        <translation>IP Address</translation>
    </message>
    <message>
        <source>연결</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>줌:</source>
        <translation>Zoom:</translation>
    </message>
    <message>
        <source>줌 속도</source>
        <translation>Zoom Speed</translation>
    </message>
    <message>
        <source>속도</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>이 위치에 입력 만들기</source>
        <translation>Create Input at This Position</translation>
    </message>
    <message>
        <source>입력 미리보기에 항상 미리보기 이미지 표시</source>
        <translation>Always Show Preview Image in Input Preview</translation>
    </message>
    <message>
        <source>웹 주소</source>
        <translation>Web Address</translation>
    </message>
    <message>
        <source>입력 %1 업데이트</source>
        <translation>Update Input %1</translation>
    </message>
    <message>
        <source>PTZ 가상 입력 (카메라: 입력 %1)</source>
        <translation>PTZ virtual input (camera: Input %1)</translation>
    </message>
    <message>
        <source>PTZ 제어를 쓸 수 없습니다.</source>
        <translation>PTZ control is not available.</translation>
    </message>
    <message>
        <source>연결됨</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>왼쪽 위로</source>
        <translation>Move Up Left</translation>
    </message>
    <message>
        <source>위로</source>
        <translation>Move Up</translation>
    </message>
    <message>
        <source>오른쪽 위로</source>
        <translation>Move Up Right</translation>
    </message>
    <message>
        <source>왼쪽으로</source>
        <translation>Move Left</translation>
    </message>
    <message>
        <source>오른쪽으로</source>
        <translation>Move Right</translation>
    </message>
    <message>
        <source>왼쪽 아래로</source>
        <translation>Move Down Left</translation>
    </message>
    <message>
        <source>아래로</source>
        <translation>Move Down</translation>
    </message>
    <message>
        <source>오른쪽 아래로</source>
        <translation>Move Down Right</translation>
    </message>
    <message>
        <source>홈 위치로</source>
        <translation>Go to Home Position</translation>
    </message>
    <message>
        <source>줌 인</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>줌 아웃</source>
        <translation>Zoom Out</translation>
    </message>
</context>
<context>
    <name>tolv::ui::QuoteEditor</name>
    <message>
        <source>인물 목록...</source>
        <translation>People...</translation>
    </message>
    <message>
        <source>입력 설정...</source>
        <translation>Input Settings...</translation>
    </message>
    <message>
        <source>이 입력의 일반 설정 (이름, 색, 위치, 레이어 …)</source>
        <translation>This input&apos;s general settings (name, colour, position, layers …)</translation>
    </message>
    <message>
        <source>모양</source>
        <translation>Shape</translation>
    </message>
    <message>
        <source>새 인용 버리기</source>
        <translation>Discard New Quote</translation>
    </message>
    <message>
        <source>기사를 누르면 편집 중인 인용에 들어갑니다 (언론사·헤드라인). 송출 중이면 [적용]을 눌러야 나갑니다.</source>
        <translation>Click an article to put it into the quote being edited (outlet · headline). On air, press [Apply] to send it out.</translation>
    </message>
    <message>
        <source>내용</source>
        <translation>Content</translation>
    </message>
    <message>
        <source>배경·크기</source>
        <translation>Background · size</translation>
    </message>
    <message>
        <source>+ 새 인용 ▾</source>
        <translation>+ New quote ▾</translation>
    </message>
    <message>
        <source>모양을 골라 새 인용을 만듭니다. [바로 송출] 또는 [목록에 넣기]로 마칠 때까지 송출 화면과 목록은 그대로입니다.</source>
        <translation>Choose a look to make a new quote. The output and the list stay as they are until it is finished with [Air Now] or [Add to List].</translation>
    </message>
    <message>
        <source>인용 목록 (%1)</source>
        <translation>Quote List (%1)</translation>
    </message>
    <message>
        <source>한 번 누르면 그 인용을 고치고 (송출 화면은 그대로), 두 번 누르면 그 인용을 내보냅니다. 끌어서 순서를 바꿉니다.</source>
        <translation>One click edits that quote (the output stays as it is), a double-click sends it out. Drag to change the order.</translation>
    </message>
    <message>
        <source>주소 붙여 넣기...</source>
        <translation>Paste Addresses...</translation>
    </message>
    <message>
        <source>기사 주소를 한 줄에 하나씩 붙여 넣으면 주소마다 기사 인용이 하나씩 생기고, 기사 정보(Open Graph)를 차례로 가져옵니다.</source>
        <translation>Paste article addresses, one a line: each address makes one article quote, and the article information (Open Graph) is fetched in turn.</translation>
    </message>
    <message>
        <source>인용 목록을 파일(.zevoquotes)로 저장하거나, 저장한 목록을 이 목록 끝에 불러옵니다.</source>
        <translation>Saves the quote list to a file (.zevoquotes), or loads a saved list onto the end of this one.</translation>
    </message>
    <message>
        <source>목록 저장...</source>
        <translation>Save List...</translation>
    </message>
    <message>
        <source>목록 불러오기...</source>
        <translation>Load List...</translation>
    </message>
    <message>
        <source>◀ 이전 인용</source>
        <translation>◀ Previous Quote</translation>
    </message>
    <message>
        <source>다음 인용 ▶</source>
        <translation>Next Quote ▶</translation>
    </message>
    <message>
        <source>이 인용으로</source>
        <translation>Show This Quote</translation>
    </message>
    <message>
        <source>목록의 이전 / 다음 인용을 화면에 냅니다 (송출 중이면 부드럽게 바뀝니다). 오른쪽 단계의 ◀ ▶는 한 인용 안의 쪽과 형광입니다.</source>
        <translation>Shows the previous / next quote of the list (changes smoothly while on air). The ◀ ▶ of the steps on the right are the pages and highlights within one quote.</translation>
    </message>
    <message>
        <source>고른 인용을 화면에 냅니다 (송출 중이면 부드럽게 바뀝니다).</source>
        <translation>Shows the chosen quote (changes smoothly while on air).</translation>
    </message>
    <message>
        <source>ZEVO 인용 목록 (*.zevoquotes)</source>
        <translation>ZEVO quote list (*.zevoquotes)</translation>
    </message>
    <message>
        <source>인용 목록 저장</source>
        <translation>Save quote list</translation>
    </message>
    <message>
        <source>인용 목록 불러오기</source>
        <translation>Load quote list</translation>
    </message>
    <message>
        <source>인용 목록을 저장했습니다 (%1개).</source>
        <translation>Quote list saved (%1).</translation>
    </message>
    <message>
        <source>인용 목록을 저장하지 못했습니다.</source>
        <translation>Failed to save the quote list.</translation>
    </message>
    <message>
        <source>목록 파일을 읽지 못했습니다: %1</source>
        <translation>Failed to read the list file: %1</translation>
    </message>
    <message>
        <source>(내용 없음)</source>
        <translation>(no content)</translation>
    </message>
    <message>
        <source>● 송출 중</source>
        <translation>● On air</translation>
    </message>
    <message>
        <source>● 지금</source>
        <translation>● Now</translation>
    </message>
    <message>
        <source>다음</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>새 인용 · 아직 목록에 없음</source>
        <translation>New quote · not in the list yet</translation>
    </message>
    <message>
        <source>[+ 새 인용]으로 모양이 다른 인용도 여러 개 준비해 두고, 눌러서 바꿉니다 (◀ 이전 인용 / 다음 인용 ▶).</source>
        <translation>Prepare several quotes, also of different looks, with [+ New Quote] and switch by clicking (◀ Previous quote / Next quote ▶).</translation>
    </message>
    <message>
        <source>인용 %1개 · 지금 %2번 · 다음 인용 ▶ = %3번. 한 번 눌러 고치고, 두 번 눌러 내보냅니다 (QuoteItemNext / QuoteItemPrevious로도 바꿉니다).</source>
        <translation>%1 quotes · now %2 · Next quote ▶ = %3. One click edits, a double-click sends it out (QuoteItemNext / QuoteItemPrevious switch too).</translation>
    </message>
    <message>
        <source>지금 송출 중인 인용을 지울까요? 다음 인용이 화면에 나갑니다.</source>
        <translation>Delete the quote now on air? The next quote goes on screen.</translation>
    </message>
    <message>
        <source>발언자 %1</source>
        <translation>Speaker %1</translation>
    </message>
    <message>
        <source>인물</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>이름</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>직함</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>발언</source>
        <translation>Words</translation>
    </message>
    <message>
        <source>발언 원문 (고치지 않고 그대로)</source>
        <translation>The words as said (unchanged)</translation>
    </message>
    <message>
        <source>형광펜</source>
        <translation>Highlighter</translation>
    </message>
    <message>
        <source>글을 골라 누르면 핵심 구절이 됩니다 (강조 글자색). 다시 누르면 풀립니다.</source>
        <translation>Select words and press to make them the key phrase (accent text colour). Press again to undo.</translation>
    </message>
    <message>
        <source>맥락</source>
        <translation>Context</translation>
    </message>
    <message>
        <source>11월 9일, 시민 토론회</source>
        <translation>Nov 9, citizens&apos; forum</translation>
    </message>
    <message>
        <source>기사 머리 (출처)</source>
        <translation>Article head (source)</translation>
    </message>
    <message>
        <source>주소</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>기사 주소 (기록용, 선택)</source>
        <translation>Article address (for the record, optional)</translation>
    </message>
    <message>
        <source>기사 정보 가져오기</source>
        <translation>Get article information</translation>
    </message>
    <message>
        <source>누를 때 한 번, 공개 페이지의 Open Graph 태그(매체·제목·사진 주소·입력 시각)만 읽습니다. 가져온 값은 고칠 수 있습니다.</source>
        <translation>Reads only the Open Graph tags of the public page (outlet, headline, picture address, published time), once, when pressed. What it fills in can be edited.</translation>
    </message>
    <message>
        <source>매체</source>
        <translation>Outlet</translation>
    </message>
    <message>
        <source>분야</source>
        <translation>Section</translation>
    </message>
    <message>
        <source>기자</source>
        <translation>Reporter</translation>
    </message>
    <message>
        <source>김하늘 기자</source>
        <translation>Reporter Kim Haneul</translation>
    </message>
    <message>
        <source>입력 날짜</source>
        <translation>Published date</translation>
    </message>
    <message>
        <source>시각</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>제목</source>
        <translation>Headline</translation>
    </message>
    <message>
        <source>기사 제목 카드</source>
        <translation>Headline card</translation>
    </message>
    <message>
        <source>기사 주소 (선택: 언론사 이름과 제목을 채웁니다)</source>
        <translation>Article address (optional: fills the outlet name and the headline)</translation>
    </message>
    <message>
        <source>누를 때 한 번, 공개 페이지의 Open Graph 태그(언론사·제목·대표 사진 주소·입력 시각)만 읽습니다. 비어 있는 칸만 채우고 줄은 바꾸지 않습니다.</source>
        <translation>Reads only the public page&apos;s Open Graph tags (outlet, title, main photo address, published time), once, when pressed. Fills only empty fields and does not change the line breaks.</translation>
    </message>
    <message>
        <source>언론사</source>
        <translation>Outlet</translation>
    </message>
    <message>
        <source>언론사 이름 (직접 입력)</source>
        <translation>Outlet name (typed)</translation>
    </message>
    <message>
        <source>언론사 목록...</source>
        <translation>Outlet list...</translation>
    </message>
    <message>
        <source>헤드라인</source>
        <translation>Headline</translation>
    </message>
    <message>
        <source>헤드라인 (Enter = 줄바꿈, 3줄까지). 글자 크기는 화면 폭에 맞게 줄어들기만 합니다.</source>
        <translation>Headline (Enter = new line, up to 3 lines). The type only gets smaller to fit the screen width.</translation>
    </message>
    <message>
        <source>짧은 이름</source>
        <translation>Short name</translation>
    </message>
    <message>
        <source>로고 없을 때 점 표시</source>
        <translation>Dot when there is no logo</translation>
    </message>
    <message>
        <source>날짜·기자 줄</source>
        <translation>Date · reporter line</translation>
    </message>
    <message>
        <source>날짜</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>폭</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>자동 (온라인 = 넓게, 방송 세이프 = 안전 폭)</source>
        <translation>Auto (online = wide, broadcast safe = safe width)</translation>
    </message>
    <message>
        <source>안전 폭 (x 96–1824)</source>
        <translation>Safe width (x 96–1824)</translation>
    </message>
    <message>
        <source>넓게 (x 30–1890)</source>
        <translation>Wide (x 30–1890)</translation>
    </message>
    <message>
        <source>넓게는 화면 양 끝 30 px까지 씁니다 (과주사가 없는 온라인 송출). 방송 송출은 안전 폭.</source>
        <translation>Wide uses the picture up to 30 px from both edges (online output without overscan). For broadcast, use the safe width.</translation>
    </message>
    <message>
        <source>배치</source>
        <translation>Placement</translation>
    </message>
    <message>
        <source>위</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>가운데</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>아래 (뉴스 바·수어 창 위)</source>
        <translation>Bottom (above the news bar and sign window)</translation>
    </message>
    <message>
        <source>언론사 줄과 헤드라인을 화면(상자) 위쪽, 가운데, 아래쪽에 둡니다. 화면 전체에서는 그래픽 세이프와 뉴스 바·수어 창 자리를 비웁니다.</source>
        <translation>Puts the outlet row and the headline at the top, in the middle or at the bottom of the screen (box). Full screen keeps the graphics safe area and the places of the news bar and the sign window free.</translation>
    </message>
    <message>
        <source>게시자</source>
        <translation>Poster</translation>
    </message>
    <message>
        <source>게시자 목록...</source>
        <translation>Poster list...</translation>
    </message>
    <message>
        <source>자주 나오는 게시자는 인물 목록에 SNS 플랫폼·계정과 함께 등록해 두면 여기에서 고릅니다.</source>
        <translation>Register frequent posters in People with their SNS platform and account, then pick them here.</translation>
    </message>
    <message>
        <source>계정 자세히</source>
        <translation>Account details</translation>
    </message>
    <message>
        <source>SNS 계정 (출처)</source>
        <translation>Social account (source)</translation>
    </message>
    <message>
        <source>플랫폼</source>
        <translation>Platform</translation>
    </message>
    <message>
        <source>페이스북</source>
        <translation>Facebook</translation>
    </message>
    <message>
        <source>플랫폼 이름은 글자로만 씁니다 (로고 없음).</source>
        <translation>Write the platform name as text only (no logo).</translation>
    </message>
    <message>
        <source>표시 이름</source>
        <translation>Display name</translation>
    </message>
    <message>
        <source>아이디</source>
        <translation>Handle</translation>
    </message>
    <message>
        <source>사진...</source>
        <translation>Picture...</translation>
    </message>
    <message>
        <source>인증된 계정</source>
        <translation>Verified account</translation>
    </message>
    <message>
        <source>계정 이름·사진 가리기</source>
        <translation>Cover the account name and picture</translation>
    </message>
    <message>
        <source>명예훼손·사생활 우려가 있을 때</source>
        <translation>When defamation or privacy is a concern</translation>
    </message>
    <message>
        <source>게시 시각</source>
        <translation>Posted</translation>
    </message>
    <message>
        <source>11월 9일 오후 3:12</source>
        <translation>Nov 9, 3:12 PM</translation>
    </message>
    <message>
        <source>계정 정식 명칭</source>
        <translation>Official account name</translation>
    </message>
    <message>
        <source>페이스북 박서준 계정</source>
        <translation>Park Seojun&apos;s Facebook account</translation>
    </message>
    <message>
        <source>계정의 정식 명칭 (&quot;SNS 캡처&quot; 같은 표시는 쓰지 않습니다)</source>
        <translation>The account&apos;s proper name (do not use a label such as &quot;SNS capture&quot;)</translation>
    </message>
    <message>
        <source>원문 (고치지 않습니다: 쪽 나누기와 형광만)</source>
        <translation>Source text (never changed: only split into pages and highlighted)</translation>
    </message>
    <message>
        <source>인용할 글을 붙여 넣으세요. 빈 줄 = 문단.</source>
        <translation>Paste the text to quote. A blank line = a new paragraph.</translation>
    </message>
    <message>
        <source>글을 골라 누르면 형광 표시가 됩니다. 이미 형광인 곳을 고르고 누르면 풀립니다.</source>
        <translation>Select words and press to highlight them. Select highlighted words and press to remove the highlight.</translation>
    </message>
    <message>
        <source>뽑아내기</source>
        <translation>Pull out</translation>
    </message>
    <message>
        <source>고른 글로 &apos;뽑아낸 상자&apos;를 만듭니다 (아래 목록에서 줄여 쓸 수 있습니다, 최대 3개).</source>
        <translation>Makes a pull-out box from the selected words (it can be shortened in the list below; at most 3).</translation>
    </message>
    <message>
        <source>형광 모두 지우기</source>
        <translation>Clear all highlights</translation>
    </message>
    <message>
        <source>뽑아낸 상자 (&quot;다음&quot; 한 번에 하나, 두 번 눌러 고치기)</source>
        <translation>Pulled-out boxes (one per &quot;Next&quot;, double-click to edit)</translation>
    </message>
    <message>
        <source>상자 지우기</source>
        <translation>Remove box</translation>
    </message>
    <message>
        <source>프로필 사진</source>
        <translation>Profile picture</translation>
    </message>
    <message>
        <source>그림 (*.png *.jpg *.jpeg)</source>
        <translation>Images (*.png *.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>(게시자 고르기)</source>
        <translation>(choose a poster)</translation>
    </message>
    <message>
        <source>%1 (인물 목록)</source>
        <translation>%1 (People)</translation>
    </message>
    <message>
        <source>(직접 입력)</source>
        <translation>(type it in)</translation>
    </message>
    <message>
        <source>%1 (언론사 목록)</source>
        <translation>%1 (outlet list)</translation>
    </message>
    <message>
        <source>크기</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>자동 (상자 안에서는 풀사이즈)</source>
        <translation>Auto (full size in a box)</translation>
    </message>
    <message>
        <source>기본 (여백 있음)</source>
        <translation>Standard (with margins)</translation>
    </message>
    <message>
        <source>풀사이즈 (여백 최소)</source>
        <translation>Full size (minimal margins)</translation>
    </message>
    <message>
        <source>풀사이즈: 화면 구성의 자료 상자처럼 작은 자리를 끝까지 채우고 글자를 키웁니다.</source>
        <translation>Full size: fills a small place, such as a layout&apos;s material box, edge to edge and makes the text larger.</translation>
    </message>
    <message>
        <source>단계 (&quot;다음&quot; 한 번 = 하나)</source>
        <translation>Steps (one &quot;Next&quot; = one)</translation>
    </message>
    <message>
        <source>처음</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>◀ 이전</source>
        <translation>◀ Previous</translation>
    </message>
    <message>
        <source>다음 ▶</source>
        <translation>Next ▶</translation>
    </message>
    <message>
        <source>설정</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>형광을 단계로 (따로 &quot;다음&quot;)</source>
        <translation>Highlights as steps (a &quot;Next&quot; each)</translation>
    </message>
    <message>
        <source>문장이 쪽에서 끊기면 &quot;…&quot; 표시</source>
        <translation>Show &quot;…&quot; when a sentence breaks at a page end</translation>
    </message>
    <message>
        <source>자동 넘김</source>
        <translation>Auto advance</translation>
    </message>
    <message>
        <source> 초</source>
        <translation> s</translation>
    </message>
    <message>
        <source>글 길이대로</source>
        <translation>By length</translation>
    </message>
    <message>
        <source>인용 배경 그리기</source>
        <translation>Draw the quote background</translation>
    </message>
    <message>
        <source>화면 전체로 나갈 때와 화면 구성 상자 안에서 인용 뒤에 [배경·크기]의 배경을 그립니다. 끄면 카드만 나오고 아래 화면이 비칩니다.</source>
        <translation>Draws the background of [Background · size] behind the quote, full screen and inside a layout box. Off: only the cards, with the picture below showing through.</translation>
    </message>
    <message>
        <source>애니메이션</source>
        <translation>Animations</translation>
    </message>
    <message>
        <source>목록 %1번에 넣었습니다. 송출 화면은 그대로입니다.</source>
        <translation>Added as number %1 of the list. The air stays as it is.</translation>
    </message>
    <message>
        <source>넣지 못했습니다: %1</source>
        <translation>Could not add it: %1</translation>
    </message>
    <message>
        <source>기다리던 변경을 송출했습니다.</source>
        <translation>The waiting changes are on air.</translation>
    </message>
    <message>
        <source>%1번 인용을 송출했습니다.</source>
        <translation>Quote %1 is on air.</translation>
    </message>
    <message>
        <source>송출 중이 아니어서 %1번을 지금 인용으로 했습니다 (송출 화면은 그대로).</source>
        <translation>Not on air, so number %1 is now the current quote (the air stays as it is).</translation>
    </message>
    <message>
        <source>송출 중이 아니어서 %1번을 지금 인용으로 하고 미리보기에 올렸습니다. 전환하면 나갑니다.</source>
        <translation>Not on air, so number %1 is now the current quote and on Preview. A transition takes it on air.</translation>
    </message>
    <message>
        <source>새 인용을 버렸습니다. 송출 화면과 목록은 그대로입니다.</source>
        <translation>New quote discarded. The air and the list stay as they are.</translation>
    </message>
    <message>
        <source>새 인용이 아직 목록에 없습니다. 목록에 넣을까요?</source>
        <translation>The new quote is not in the list yet. Add it to the list?</translation>
    </message>
    <message>
        <source>검증할 주장 (원문 그대로, 형광 = 검증한 부분)</source>
        <translation>Claim to check (as it is; highlight = the part checked)</translation>
    </message>
    <message>
        <source>설명 글 (원문 그대로)</source>
        <translation>Description (as it is)</translation>
    </message>
    <message>
        <source>발췌 (원문 그대로, 형광 = 강조할 줄)</source>
        <translation>Excerpt (as it is; highlight = lines to stress)</translation>
    </message>
    <message>
        <source>인용 편집 - %1</source>
        <translation>Edit Quote - %1</translation>
    </message>
    <message>
        <source>새 인용 (아직 목록에 없음): [바로 송출] 또는 [목록에 넣기]로 마칩니다. 그 전에는 송출 화면도 목록도 그대로입니다.</source>
        <translation>New quote (not in the list yet): finish with [Air Now] or [Add to List]. Until then the output and the list stay as they are.</translation>
    </message>
    <message>
        <source>%1번 인용을 고치는 중: 고친 것은 목록에 바로 저장되고, 송출 화면에는 나가지 않습니다.</source>
        <translation>Editing quote %1: edits are saved in the list at once and do not go to the output.</translation>
    </message>
    <message>
        <source>송출 중 · 변경 대기: [적용]을 누르면 송출 화면이 부드럽게 바뀝니다. Preview에는 바뀔 모습이 보입니다.</source>
        <translation>On air · changes waiting: with [Apply] the output changes smoothly. Preview shows how it will look.</translation>
    </message>
    <message>
        <source>송출 중: 고치는 내용은 바로 나가지 않고 [적용]을 기다립니다.</source>
        <translation>On air: edits do not go out at once but wait for [Apply].</translation>
    </message>
    <message>
        <source>변경 대기 (지금은 송출 중이 아닙니다)</source>
        <translation>Changes waiting (not on air now)</translation>
    </message>
    <message>
        <source>새 인용</source>
        <translation>New quote</translation>
    </message>
    <message>
        <source>%1번 인용</source>
        <translation>Quote %1</translation>
    </message>
    <message>
        <source>기사 주소를 넣으면 쓸 수 있습니다 (내용 탭 &gt; 주소).</source>
        <translation>Usable once an article address is entered (Content tab &gt; Address).</translation>
    </message>
    <message>
        <source>자리에 다 들어가지 않는 글이 있습니다 (미리보기에 빨간 테두리). 글을 줄이거나 쪽을 나누세요.</source>
        <translation>Some text does not fit its place (red border in the preview). Shorten the text or split it into pages.</translation>
    </message>
    <message>
        <source>[목록에 넣기] 송출 화면은 그대로 두고 목록 끝(%1번)에 넣습니다.</source>
        <translation>[Add to List] Puts it at the end of the list (number %1); the air stays as it is.</translation>
    </message>
    <message>
        <source>[바로 송출] 송출 화면이 이 새 인용으로 부드럽게 바뀝니다 (목록 %1번, 지금 인용 다음).</source>
        <translation>[Air Now] The air changes softly to this new quote (list number %1, after the current quote).</translation>
    </message>
    <message>
        <source>[바로 송출] 이 새 인용이 목록 %1번에 들어가 지금 인용이 됩니다 (송출 중이 아님).</source>
        <translation>[Air Now] This new quote goes in as list number %1 and becomes the current quote (not on air).</translation>
    </message>
    <message>
        <source>[목록에 넣기] 필요 없음: 이 인용은 목록에 있고, 고친 것은 바로 저장됩니다.</source>
        <translation>[Add to List] Not needed: this quote is in the list, and its edits are saved at once.</translation>
    </message>
    <message>
        <source>[바로 송출] 송출 화면이 %1번 인용으로 부드럽게 바뀝니다.</source>
        <translation>[Air Now] The air changes softly to quote %1.</translation>
    </message>
    <message>
        <source>[바로 송출] %1번 인용이 지금 인용이 됩니다 (송출 중이 아님).</source>
        <translation>[Air Now] Quote %1 becomes the current quote (not on air).</translation>
    </message>
    <message>
        <source>[목록에 넣기] 고친 것을 새 인용으로 목록 %1번에 넣고, 송출 화면은 그대로 둡니다.</source>
        <translation>[Add to List] Puts the edits in the list as a new quote (number %1); the air stays as it is.</translation>
    </message>
    <message>
        <source>[바로 송출] 기다리는 변경을 지금 송출합니다 ([적용]과 같습니다).</source>
        <translation>[Air Now] Puts the waiting changes on air now (the same as [Apply]).</translation>
    </message>
    <message>
        <source>[목록에 넣기] 송출 중인 인용을 고치면, 고친 것을 새 인용으로 목록에 넣을 수 있습니다.</source>
        <translation>[Add to List] Once you edit the quote on air, the edits can go in the list as a new quote.</translation>
    </message>
    <message>
        <source>[바로 송출] 이 인용은 지금 송출 중입니다. 고치면 [적용]을 기다립니다.</source>
        <translation>[Air Now] This quote is on air now. Edits wait for [Apply].</translation>
    </message>
    <message>
        <source>[목록에 넣기] 필요 없음: 지금 인용이고, 고친 것은 바로 반영됩니다.</source>
        <translation>[Add to List] Not needed: this is the current quote, and its edits go in at once.</translation>
    </message>
    <message>
        <source>[바로 송출] 이미 지금 인용입니다 (송출 중이 아님).</source>
        <translation>[Air Now] Already the current quote (not on air).</translation>
    </message>
    <message>
        <source>[바로 송출] 송출 중이 아닙니다: 이 인용을 미리보기에 올립니다 (전환하면 나갑니다).</source>
        <translation>[Air Now] Not on air: puts this quote on Preview (a transition takes it on air).</translation>
    </message>
    <message>
        <source>http:// 또는 https:// 주소가 아닙니다. 기사 정보는 직접 입력하세요.</source>
        <translation>This is not an http:// or https:// address. Type the article information yourself.</translation>
    </message>
    <message>
        <source>가져오는 중...</source>
        <translation>Fetching...</translation>
    </message>
    <message>
        <source>기사 정보를 가져오지 못했습니다: %1 직접 입력하세요.</source>
        <translation>Failed to get the article information: %1 Type it in yourself.</translation>
    </message>
    <message>
        <source>새로 채울 칸이 없습니다 (이미 입력한 값은 바꾸지 않습니다).</source>
        <translation>Nothing new to fill in (what you typed is never replaced).</translation>
    </message>
    <message>
        <source>이 기사 페이지에는 대표 사진(og:image)이 없습니다.</source>
        <translation>This article page has no main photo (og:image).</translation>
    </message>
    <message>
        <source>기사 주소 붙여 넣기</source>
        <translation>Paste article addresses</translation>
    </message>
    <message>
        <source>기사 주소 (한 줄에 하나)</source>
        <translation>Article addresses (one per line)</translation>
    </message>
    <message>
        <source>넣기</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>http:// 또는 https:// 주소가 없습니다.</source>
        <translation>No http:// or https:// address.</translation>
    </message>
    <message>
        <source>기사 사진을 받는 중...</source>
        <translation>Downloading the article photo...</translation>
    </message>
    <message>
        <source>기사 사진 주소가 http(s)가 아닙니다.</source>
        <translation>The article photo address is not http(s).</translation>
    </message>
    <message>
        <source>기사 주소를 넣고 [기사 정보 가져오기]를 먼저 누르세요.</source>
        <translation>Enter the article address and press [Get article information] first.</translation>
    </message>
    <message>
        <source>기사 사진을 받지 못했습니다: %1</source>
        <translation>Failed to get the article photo: %1</translation>
    </message>
    <message>
        <source>기사 사진을 읽을 수 없습니다.</source>
        <translation>The article photo cannot be read.</translation>
    </message>
    <message>
        <source>이 모양에는 기사 제목 칸이 없습니다. 모양을 ‘기사 제목 카드’로 바꾸거나 [+ 새 인용 ▾]에서 고르세요.</source>
        <translation>This shape has no headline field. Change the shape to ‘Headline card’ or choose one from [+ New Quote ▾].</translation>
    </message>
    <message>
        <source>넣었습니다: %1</source>
        <translation>Inserted: %1</translation>
    </message>
    <message numerus="yes">
        <source>가져왔습니다 (%n 칸). 헤드라인 줄은 Enter로 직접 나누세요.</source>
        <translation>
            <numerusform>Fetched (%n field). Break the headline lines yourself with Enter.</numerusform>
            <numerusform>Fetched (%n fields). Break the headline lines yourself with Enter.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>가져왔습니다 (%n 칸). 기사 사진은 별개 저작물이라 쓰지 않습니다.</source>
        <translation>
            <numerusform>Filled in (%n field). The article&apos;s photo is a separate work and is not used.</numerusform>
            <numerusform>Filled in (%n fields). The article&apos;s photo is a separate work and is not used.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>기사 %n개를 만들었습니다. 기사 정보를 가져오는 중...</source>
        <translation>
            <numerusform>Made %n article. Getting its information...</numerusform>
            <numerusform>Made %n articles. Getting their information...</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>기사 %n개를 목록 끝에 넣었습니다. 송출 화면은 그대로입니다.</source>
        <translation>
            <numerusform>Added %n article at the end of the list. The air does not change.</numerusform>
            <numerusform>Added %n articles at the end of the list. The air does not change.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>기사 %n개의 정보를 가져왔습니다. 가져오지 못한 칸은 직접 넣으세요.</source>
        <translation>
            <numerusform>Got the information of %n article. Fill in the fields that stayed empty.</numerusform>
            <numerusform>Got the information of %n articles. Fill in the fields that stayed empty.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>목록 파일의 인용 %n개를 목록 끝에 넣었습니다. 송출 화면은 그대로입니다.</source>
        <translation>
            <numerusform>Added the list file&apos;s %n quote at the end of the list. The air does not change.</numerusform>
            <numerusform>Added the list file&apos;s %n quotes at the end of the list. The air does not change.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolv::ui::QuoteForm</name>
    <message>
        <source>인용할 모양을 고르세요. 글·형광·출처는 추가하면 열리는 인용 편집 창에서 넣습니다.</source>
        <translation>Choose the look of the quote. Text, highlights and the source go in the Quote editor that opens after adding.</translation>
    </message>
    <message>
        <source>화면 전체로도, 화면 구성 상자 안에도 넣을 수 있습니다. 상자 안에서는 상자 크기에 맞춰 다시 배치하고 줄이지 않습니다.</source>
        <translation>It works full screen or inside a layout box. In a box it is laid out again at the box size, never scaled down.</translation>
    </message>
</context>
<context>
    <name>tolv::ui::QuoteLibraryFields</name>
    <message>
        <source>주장한 사람 (선택)</source>
        <translation>Who made the claim (optional)</translation>
    </message>
    <message>
        <source>인물</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>이름</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>직함</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>판정</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>화면의 판정 낱말은 한국어로 나갑니다. 판정 설명은 위 &quot;판정 설명&quot; 칸에.</source>
        <translation>The verdict word goes on air in Korean. The explanation goes in the “Explanation” field above.</translation>
    </message>
    <message>
        <source>상대 이름</source>
        <translation>Other party&apos;s name</translation>
    </message>
    <message>
        <source>이름·사진 가리기</source>
        <translation>Hide names and photos</translation>
    </message>
    <message>
        <source>일반인의 이름과 사진은 가리는 것이 기본입니다 (사생활).</source>
        <translation>Private people&apos;s names and photos are hidden by default (privacy).</translation>
    </message>
    <message>
        <source>반응 수 (비우면 숫자 없이)</source>
        <translation>Reaction counts (empty = no number)</translation>
    </message>
    <message>
        <source>댓글</source>
        <translation>Comments</translation>
    </message>
    <message>
        <source>재게시</source>
        <translation>Reposts</translation>
    </message>
    <message>
        <source>좋아요</source>
        <translation>Likes</translation>
    </message>
    <message>
        <source>조회</source>
        <translation>Views</translation>
    </message>
    <message>
        <source>사진</source>
        <translation>Photos</translation>
    </message>
    <message>
        <source>사진 파일...</source>
        <translation>Photo file...</translation>
    </message>
    <message>
        <source>사진 지우기</source>
        <translation>Remove Photo</translation>
    </message>
    <message>
        <source>좋아요 줄 (예: 좋아요 1,284개)</source>
        <translation>Likes line (e.g. 1,284 likes)</translation>
    </message>
    <message>
        <source>카드 머리 (출처)</source>
        <translation>Card head (source)</translation>
    </message>
    <message>
        <source>날짜</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>양쪽 (같은 크기·같은 색으로 나갑니다)</source>
        <translation>Both sides (on air at the same size and colour)</translation>
    </message>
    <message>
        <source>A (왼쪽 · 위)</source>
        <translation>A (left · top)</translation>
    </message>
    <message>
        <source>B (오른쪽 · 아래)</source>
        <translation>B (right · bottom)</translation>
    </message>
    <message>
        <source>요점 (한 줄에 하나, 4개까지)</source>
        <translation>Points (one per line, up to 4)</translation>
    </message>
    <message>
        <source>게시물 사진</source>
        <translation>Post picture</translation>
    </message>
    <message>
        <source>그림 (*.png *.jpg *.jpeg *.webp *.bmp)</source>
        <translation>Pictures (*.png *.jpg *.jpeg *.webp *.bmp)</translation>
    </message>
    <message>
        <source>사진을 읽을 수 없습니다.</source>
        <translation>The photo cannot be read.</translation>
    </message>
    <message>
        <source>(직접 입력)</source>
        <translation>(type it in)</translation>
    </message>
    <message>
        <source>%1 (인물 목록)</source>
        <translation>%1 (People)</translation>
    </message>
    <message>
        <source>대화 상대 · 가리기</source>
        <translation>Other party · hide</translation>
    </message>
    <message>
        <source>댓글 이름 가리기</source>
        <translation>Hide commenters&apos; names</translation>
    </message>
    <message>
        <source>말풍선 (위에서 아래로)</source>
        <translation>Bubbles (top to bottom)</translation>
    </message>
    <message>
        <source>단계</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>항목</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>사진 없음 (자리 표시가 나갑니다)</source>
        <translation>No picture (a placeholder goes on air)</translation>
    </message>
    <message>
        <source>사진 있음</source>
        <translation>Picture set</translation>
    </message>
    <message>
        <source>한 줄에 항목 하나, 칸은 | 로 나눕니다 (표의 칸 순서).</source>
        <translation>One item per line, columns separated by | (in the table&apos;s column order).</translation>
    </message>
    <message>
        <source>항목을 하나씩 (&quot;다음&quot;마다)</source>
        <translation>Items one at a time (each “Next”)</translation>
    </message>
    <message>
        <source>판정을 따로 (&quot;다음&quot;을 누르면 판정)</source>
        <translation>Verdict on its own step (shown on “Next”)</translation>
    </message>
    <message>
        <source>B를 따로 (&quot;다음&quot;을 누르면 B)</source>
        <translation>B on its own step (shown on “Next”)</translation>
    </message>
    <message>
        <source>%1개까지 · 화면에 안 들어가면 다음 쪽으로 이어집니다. 빈 줄은 나가지 않습니다.</source>
        <translation>Up to %1 · what does not fit goes on to the next page. Empty rows do not go on air.</translation>
    </message>
    <message>
        <source>%1개까지 · 빈 줄은 나가지 않습니다.</source>
        <translation>Up to %1 · empty rows do not go on air.</translation>
    </message>
    <message>
        <source>상대 (왼쪽)</source>
        <translation>Other party (left)</translation>
    </message>
    <message>
        <source>나 (오른쪽)</source>
        <translation>Me (right)</translation>
    </message>
    <message>
        <source>여러 줄 붙여 넣기</source>
        <translation>Paste lines</translation>
    </message>
    <message>
        <source>한 줄에 항목 하나 (칸은 | 로 나눕니다)</source>
        <translation>One item per line (columns separated by |)</translation>
    </message>
    <message>
        <source>출처</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>문서 제목</source>
        <translation>Document title</translation>
    </message>
    <message>
        <source>선택</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>문서 종류</source>
        <translation>Document type</translation>
    </message>
    <message>
        <source>보도자료 · 공문 · 판결문</source>
        <translation>Press release · official letter · ruling</translation>
    </message>
    <message>
        <source>발행 기관</source>
        <translation>Issued by</translation>
    </message>
    <message>
        <source>문서 번호</source>
        <translation>Document number</translation>
    </message>
    <message>
        <source>영상 제목</source>
        <translation>Video title</translation>
    </message>
    <message>
        <source>선택: 댓글이 달린 영상</source>
        <translation>Optional: the video the comments are under</translation>
    </message>
    <message>
        <source>댓글 수</source>
        <translation>Comment count</translation>
    </message>
    <message>
        <source>예: 1,204개</source>
        <translation>e.g. 1,204</translation>
    </message>
    <message>
        <source>제공</source>
        <translation>Provided by</translation>
    </message>
    <message>
        <source>누가 제공했는지 (예: 시청자 제공)</source>
        <translation>Who provided it (e.g. a viewer)</translation>
    </message>
    <message>
        <source>질문·제목</source>
        <translation>Question · title</translation>
    </message>
    <message>
        <source>조사 기관</source>
        <translation>Polling firm</translation>
    </message>
    <message>
        <source>조사 개요</source>
        <translation>Survey details</translation>
    </message>
    <message>
        <source>조사 기간 · 대상 · 방법 · 표본오차</source>
        <translation>Dates · sample · method · margin of error</translation>
    </message>
    <message>
        <source>근거 자료</source>
        <translation>Evidence</translation>
    </message>
    <message>
        <source>판정 설명</source>
        <translation>Explanation</translation>
    </message>
    <message>
        <source>판정의 근거를 한두 문장으로</source>
        <translation>The reason for the verdict in a sentence or two</translation>
    </message>
    <message>
        <source>주제</source>
        <translation>Topic</translation>
    </message>
    <message>
        <source>제목</source>
        <translation>Headline</translation>
    </message>
    <message>
        <source>분류</source>
        <translation>Section</translation>
    </message>
    <message>
        <source>안내 · 공지</source>
        <translation>Notice · announcement</translation>
    </message>
    <message>
        <source>주최</source>
        <translation>Organiser</translation>
    </message>
    <message>
        <source>안내 줄</source>
        <translation>Note line</translation>
    </message>
    <message>
        <source>화면 아래 출처 줄에 나갑니다</source>
        <translation>Goes on air in the source line at the bottom</translation>
    </message>
    <message>
        <source>숫자</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>값</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>단위 (비우면 %)</source>
        <translation>Unit (empty = %)</translation>
    </message>
    <message>
        <source>단위</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>글</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>설명</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>내용</source>
        <translation>Content</translation>
    </message>
    <message>
        <source>증감</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>시각</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>쪽</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>추가</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>삭제</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>여러 줄 붙여 넣기...</source>
        <translation>Paste lines...</translation>
    </message>
</context>
<context>
    <name>tolv::ui::QuoteTemplateButton</name>
    <message>
        <source>모양 고르기: 발언 · 기사 · SNS·메신저 · 데이터 · 기타</source>
        <translation>Choose the shape: speech · article · social · messenger · data · other</translation>
    </message>
</context>
<context>
    <name>tolv::ui::RazuzOvurovDialog</name>
    <message>
        <source>멀티코더</source>
        <translation>RazuzOvurov</translation>
    </message>
    <message>
        <source>고화질 AVI</source>
        <translation>High quality AVI</translation>
    </message>
    <message>
        <source>시작</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>비트레이트 (Mbps)</source>
        <translation>Bit rate (Mbps)</translation>
    </message>
    <message>
        <source>프로필</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>하드웨어 인코더 사용</source>
        <translation>Use the hardware encoder</translation>
    </message>
    <message>
        <source>오디오 비트레이트 (kbps)</source>
        <translation>Audio bit rate (kbps)</translation>
    </message>
    <message>
        <source>품질</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>Motion JPEG 4:2:2 + PCM 오디오 AVI로 녹화합니다.</source>
        <translation>Records Motion JPEG 4:2:2 with PCM audio in AVI.</translation>
    </message>
    <message>
        <source>코덱</source>
        <translation>Codec</translation>
    </message>
    <message>
        <source>비디오 품질 (Mbps / ProRes 단계)</source>
        <translation>Video quality (Mbps / ProRes level)</translation>
    </message>
    <message>
        <source>오디오</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>입력: 소스마다 그 입력 자체의 소리(페이더·음소거 앞). 출력 1~4 행은 출력 설정의 오디오 채널을 씁니다.</source>
        <translation>Inputs: each source&apos;s own sound (before fader and mute). The Output 1–4 rows use the audio channels of the output settings.</translation>
    </message>
    <message>
        <source>새 파일 분할 간격 (분)</source>
        <translation>Split into a new file every (minutes)</translation>
    </message>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
    <message>
        <source>멀티코더 새 파일 분할은 아직 지원하지 않습니다</source>
        <translation>The multi-recorder cannot split into new files yet</translation>
    </message>
    <message>
        <source>WAV 파일 녹음</source>
        <translation>Record WAV files</translation>
    </message>
    <message>
        <source>NDI를 원래 MOV 형식으로 녹화</source>
        <translation>Record NDI in its original MOV format</translation>
    </message>
    <message>
        <source>입력</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>시간</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>드롭 프레임</source>
        <translation>Dropped Frames</translation>
    </message>
    <message>
        <source>폴더</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>지원되지 않는 입력 표시</source>
        <translation>Show unsupported inputs</translation>
    </message>
    <message>
        <source>녹화 폴더 변경</source>
        <translation>Change the recording folder</translation>
    </message>
    <message>
        <source>정지</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>잠금 상태에서는 멀티코더를 멈출 수 없습니다</source>
        <translation>The multi-recorder cannot be stopped while locked</translation>
    </message>
    <message>
        <source>파일·이미지 입력의 ISO 녹화는 공식 지원 기능이 아니며 문제를 일으킬 수 있습니다. 목록에 보이게 할까요?</source>
        <translation>ISO recording of file and image inputs is not an officially supported feature and may cause problems. Show them in the list?</translation>
    </message>
</context>
<context>
    <name>tolv::ui::RecordingInfoDialog</name>
    <message>
        <source>녹화 정보</source>
        <translation>Recording Information</translation>
    </message>
    <message>
        <source>닫기</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>파일: %1
형식: MP3 %2 kb/s %3 (소리만, 영상 없음)
오디오: %4   오디오 지연: %5 밀리초
경과: %6   파일 크기: %7 KB
기록한 샘플: %8   버린 샘플: %9</source>
        <translation>File: %1
Format: MP3 %2 kb/s %3 (sound only, no video)
Audio: %4   Audio delay: %5 ms
Elapsed: %6   File size: %7 KB
Samples written: %8   Dropped samples: %9</translation>
    </message>
    <message>
        <source>모노(1채널)</source>
        <translation>Mono (1 channel)</translation>
    </message>
    <message>
        <source>스테레오(2채널)</source>
        <translation>Stereo (2 channels)</translation>
    </message>
    <message>
        <source>녹화 2</source>
        <translation>Recording 2</translation>
    </message>
    <message>
        <source>인코더 확인 중</source>
        <translation>Checking the encoder</translation>
    </message>
    <message>
        <source>파일: %1
크기: %2x%3   코덱: H264 (%4)
시스템: %5   경과: %6
기록한 프레임: %7   초당: %8
빠진 프레임: %9 (렌더 리드백 %10, 인코더 대기열 %11)
오디오: 마스터  샘플 %12, 버린 샘플 %13, 소리 끊김 %14 (%15초)</source>
        <translation>File: %1
Size: %2x%3   Codec: H264 (%4)
System: %5   Elapsed: %6
Frames written: %7   Per second: %8
Dropped frames: %9 (render read-back %10, encoder queue %11)
Audio: master  samples %12, dropped samples %13, sound gaps %14 (%15 s)</translation>
    </message>
</context>
<context>
    <name>tolv::ui::RecordingSetupDialog</name>
    <message>
        <source>녹화 설정</source>
        <translation>Recording Settings</translation>
    </message>
    <message>
        <source>WMV 스트리밍</source>
        <translation>WMV streaming</translation>
    </message>
    <message>
        <source>고화질 AVI</source>
        <translation>High quality AVI</translation>
    </message>
    <message>
        <source>MP3 (소리만)</source>
        <translation>MP3 (sound only)</translation>
    </message>
    <message>
        <source>영상 없이 소리만 MP3 파일로 녹음합니다 (LAME %1).</source>
        <translation>Records only sound, no video, to an MP3 file (LAME %1).</translation>
    </message>
    <message>
        <source>사용</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>녹화 2는 녹화 1과 함께 시작하고 멈춥니다</source>
        <translation>Recording 2 starts and stops with recording 1</translation>
    </message>
    <message>
        <source>찾아보기...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>파일 이름</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>예</source>
        <translation>Example</translation>
    </message>
    <message>
        <source>크기</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>프레임 속도</source>
        <translation>Frame rate</translation>
    </message>
    <message>
        <source>영상 없이 아래 오디오 선택의 소리만 MP3 파일로 녹음합니다. 영상 인코더는 쓰지 않습니다.</source>
        <translation>Records only the sound of the audio choice below to an MP3 file, without video. No video encoder is used.</translation>
    </message>
    <message>
        <source>비트레이트 (Mbps)</source>
        <translation>Bit rate (Mbps)</translation>
    </message>
    <message>
        <source>H264Baseline 고정(공장값). 다른 프로필은 다음 단계.</source>
        <translation>H264Baseline fixed (factory value). Other profiles come in a later phase.</translation>
    </message>
    <message>
        <source>프로필</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>하드웨어 인코더 사용</source>
        <translation>Use the hardware encoder</translation>
    </message>
    <message>
        <source>Windows: 하드웨어 H.264 인코더(NVIDIA NVENC 등)를 Media Foundation으로 씁니다. 이 경로의 AAC는 최대 192 kbps입니다. 끄면 소프트웨어 인코더.</source>
        <translation>Windows: uses a hardware H.264 encoder (NVIDIA NVENC and others) through Media Foundation. AAC on this path is at most 192 kbps. When off, the software encoder.</translation>
    </message>
    <message>
        <source>마지막 녹화의 인코더: %1</source>
        <translation>Encoder of the last recording: %1</translation>
    </message>
    <message>
        <source>장애 내성</source>
        <translation>Fault tolerance</translation>
    </message>
    <message>
        <source>조각난(fragmented) MP4로 저장해 정전·강제 종료 뒤에도 그때까지의 영상이 남습니다. 일부 재생기와 맞지 않을 수 있습니다. Windows 하드웨어 인코더 경로에서만 됩니다.</source>
        <translation>Saves as fragmented MP4, so the video up to that moment survives a power cut or a forced quit. Some players may not play it. Only on the Windows hardware encoder path.</translation>
    </message>
    <message>
        <source>녹화할 믹스: 마스터, 버스 하나 또는 버스 조합(MA = 마스터와 버스 A를 나란히 4채널). MP4·MKV·FFMPEG는 앞 2채널만 기록하고 AVI는 모든 채널을 기록합니다.</source>
        <translation>The mix to record: the master, one bus or a combination of buses (MA = master and bus A side by side, 4 channels). MP4, MKV and FFMPEG record only the first 2 channels; AVI records every channel.</translation>
    </message>
    <message>
        <source>오디오</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source> 밀리초</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>녹화의 소리를 그림보다 늦게(양수) 또는 빠르게(음수) 맞춥니다. 외부 믹서를 거친 소리는 보통 30p에서 -80, 25p에서 -100 정도입니다.</source>
        <translation>Moves the recording&apos;s sound later (positive) or earlier (negative) than the picture. Sound through an outside mixer is usually about -80 at 30p and -100 at 25p.</translation>
    </message>
    <message>
        <source>오디오 지연</source>
        <translation>Audio delay</translation>
    </message>
    <message>
        <source>오디오 비트레이트 (Kbps)</source>
        <translation>Audio bit rate (Kbps)</translation>
    </message>
    <message>
        <source>고정 비트레이트(CBR) MP3, 48 kHz. 말소리는 128, 음악은 192 이상을 권합니다.</source>
        <translation>Constant bit rate (CBR) MP3, 48 kHz. 128 is advised for speech, 192 or more for music.</translation>
    </message>
    <message>
        <source>MP3 비트레이트 (Kbps)</source>
        <translation>MP3 bit rate (Kbps)</translation>
    </message>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
    <message>
        <source>%1분</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>녹화를 끊지 않고 이 간격마다 새 파일로 나눕니다(파일 이름은 각 파일의 시작 시각).</source>
        <translation>Splits into a new file at each interval without stopping the recording (each file is named by its start time).</translation>
    </message>
    <message>
        <source>새 파일 분할 간격</source>
        <translation>Split into a new file every</translation>
    </message>
    <message>
        <source>파일 형식</source>
        <translation>File format</translation>
    </message>
    <message>
        <source>x264 계열은 LGPL 빌드에 없어 하드웨어/Media Foundation H.264로 인코딩합니다</source>
        <translation>The x264 family is not in the LGPL build, so encoding uses hardware/Media Foundation H.264</translation>
    </message>
    <message>
        <source>코덱</source>
        <translation>Codec</translation>
    </message>
    <message>
        <source>품질</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>WAV 파일 녹음</source>
        <translation>Record WAV files</translation>
    </message>
    <message>
        <source>MP3는 소리만 녹음하므로 오디오가 늘 켜져 있습니다</source>
        <translation>MP3 records sound only, so audio is always on</translation>
    </message>
    <message>
        <source>녹화 파일 이름</source>
        <translation>Recording file name</translation>
    </message>
</context>
<context>
    <name>tolv::ui::RemoteForm</name>
    <message>
        <source>&apos;%1 화면 보내기&apos; 앱 내려받기 (웹 사이트)</source>
        <translation>Download the &apos;%1 Screen Sender&apos; app (web site)</translation>
    </message>
    <message>
        <source>Android와 iOS 26 이하의 휴대폰: %1 앱이 필요합니다 (준비 중)</source>
        <translation>Android and iOS 26 or earlier: the %1 app is needed (coming soon)</translation>
    </message>
    <message>
        <source>Android의 브라우저(Chrome·삼성 인터넷·Firefox)와 iOS 26 이하의 Safari는 웹 페이지에서 화면 공유를 할 수 없어 &quot;화면 공유를 쓸 수 없습니다&quot;가 나옵니다. iPhone은 iOS 27 이상의 Safari로 이 링크를 열면 화면을 보낼 수 있습니다 (소리 없음). 앱이 나오면 앱에서 식별 코드를 넣거나 QR을 찍어 들어옵니다.</source>
        <translation>Browsers on Android (Chrome, Samsung Internet, Firefox) and Safari on iOS 26 or earlier cannot share the screen from a web page and show &quot;Screen sharing is not available&quot;. On iPhone, open this link in Safari on iOS 27 or later to send the screen (no sound). Once the app is out, join from the app with the code or by scanning the QR.</translation>
    </message>
    <message>
        <source>링크로 초대</source>
        <translation>Invite by Link</translation>
    </message>
    <message>
        <source>내 기기</source>
        <translation>My devices</translation>
    </message>
    <message>
        <source>휴대폰의 브라우저가 카메라가 됩니다. 앱을 설치하지 않아도 되고, 후면 카메라로 시작해 화면에서 전환합니다. 휴대폰에 방송 중(ON AIR)·프리뷰 표시가 나옵니다.</source>
        <translation>The phone&apos;s browser becomes a camera. Nothing to install; it starts with the rear camera and switches on screen. The phone shows ON AIR / Preview.</translation>
    </message>
    <message>
        <source>휴대폰을 가로로 들면 방송 화면에 꽉 찹니다. 화면이 꺼지지 않게 유지합니다.</source>
        <translation>Holding the phone sideways fills the broadcast picture. The screen is kept on.</translation>
    </message>
    <message>
        <source>카메라맨에게 PGM 보여 주기</source>
        <translation>Show PGM to the Camera Operator</translation>
    </message>
    <message>
        <source>휴대폰 화면 오른쪽 아래에 작게 나옵니다 (640×360 · 15fps · 약 600kbps). 누르면 커지고, ×로 숨깁니다.</source>
        <translation>Shown small in the bottom-right corner of the phone (640×360 · 15fps · about 600kbps). Tap to enlarge, × hides it.</translation>
    </message>
    <message>
        <source>다른 PC의 브라우저(Chrome·Edge·Firefox·Safari)로 링크를 열고 [화면 공유 시작]을 누르면 그 화면·창·탭이 입력이 됩니다. 설치할 것이 없어 인터넷 너머의 PC에 좋습니다.</source>
        <translation>Open the link in another PC&apos;s browser (Chrome, Edge, Firefox, Safari) and press [Start screen sharing]: that screen, window or tab becomes the input. Nothing to install, so it suits PCs across the internet.</translation>
    </message>
    <message>
        <source>같은 네트워크의 PC라면 그 PC에 &apos;%1 화면 보내기&apos; 앱(Windows·Mac)을 설치하는 방법이 더 선명하고 지연이 적습니다. 이 링크는 필요 없고, 앱에 기기 PIN을 넣으면 [내 기기]에, PIN 없이 [보내기 시작]을 누르면 입력 추가 › %2에 그 PC가 나타납니다.</source>
        <translation>For a PC on the same network, installing the &apos;%1 Screen Sender&apos; app (Windows, Mac) on that PC gives a sharper picture with less delay. No link is needed: with the device PIN entered in the app the PC appears under [My devices]; without a PIN, press [Start Sending] there and it appears in Add Input › %2.</translation>
    </message>
    <message>
        <source>탭·시스템 소리도 받기 (Chrome·Edge에서만)</source>
        <translation>Also receive tab / system sound (Chrome and Edge only)</translation>
    </message>
    <message>
        <source>휴대폰 화면을 그대로 보냅니다. iPhone(iOS 27 이상)은 Safari로 링크를 열어 화면 공유를 시작하고, Android와 iOS 26 이하는 %1 앱에서 이 입력의 식별 코드를 넣거나 QR을 찍습니다.</source>
        <translation>Sends the phone&apos;s screen as it is. On iPhone (iOS 27 or later), open the link in Safari and start screen sharing; on Android and iOS 26 or earlier, enter this input&apos;s connection code or scan its QR code in the %1 app.</translation>
    </message>
    <message>
        <source>보내는 쪽 화면에 PGM 보여 주기</source>
        <translation>Show PGM on the Sending Page</translation>
    </message>
    <message>
        <source>보내는 쪽 페이지 오른쪽 아래에 작게 나옵니다 (640×360 · 15fps · 약 600kbps).</source>
        <translation>Shown small in the bottom-right corner of the sending page (640×360 · 15fps · about 600kbps).</translation>
    </message>
    <message>
        <source>연결 방식</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>화질</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>휴대폰 카메라로 QR 코드를 찍거나 링크를 보내세요. 링크마다 비밀 토큰이 들어 있어, 링크를 가진 기기만 이 입력이 됩니다.</source>
        <translation>Scan the QR code with the phone&apos;s camera or send the link. Each link carries a secret token: only a device with the link becomes this input.</translation>
    </message>
    <message>
        <source>휴대폰이 처음 한 번 인증서 경고를 보이면 [고급] → [계속]을 누르세요 (이 컴퓨터가 만든 인증서입니다).</source>
        <translation>If the phone shows a certificate warning the first time, press [Advanced] → [Proceed] (this computer made the certificate).</translation>
    </message>
    <message>
        <source>통화 서버 없음</source>
        <translation>No call server</translation>
    </message>
    <message>
        <source>자동 (권장)</source>
        <translation>Automatic (recommended)</translation>
    </message>
    <message>
        <source>같은 네트워크만 (인터넷 없이)</source>
        <translation>Same network only (no internet)</translation>
    </message>
    <message>
        <source>외부 네트워크</source>
        <translation>External network</translation>
    </message>
    <message>
        <source>인터넷이 되면 중계 서버로 어디서나 연결합니다. 같은 와이파이·사내망이면 영상은 이 컴퓨터와 직접 오갑니다.</source>
        <translation>Connects through the relay server from anywhere when there is internet. On the same Wi-Fi / office network the video goes directly to this computer.</translation>
    </message>
    <message>
        <source>이 컴퓨터가 직접 페이지를 엽니다 (HTTPS). 인터넷이 없어도 되지만 같은 공유기·사내망의 기기만 연결됩니다.</source>
        <translation>This computer serves the page itself (HTTPS). No internet is needed, but only devices on the same router / office network can connect.</translation>
    </message>
    <message>
        <source>휴대폰 데이터처럼 다른 네트워크에서 연결할 때. 영상은 항상 중계 서버(TURN)를 거칩니다.</source>
        <translation>For connecting from another network, such as mobile data. The video always goes through the relay server (TURN).</translation>
    </message>
</context>
<context>
    <name>tolv::ui::SettingsDialog</name>
    <message>
        <source>설정</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>가져오기</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>내보내기</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>기본값</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>고급 설정 표시</source>
        <translation>Show Advanced Settings</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>설정 가져오기</source>
        <translation>Import Settings</translation>
    </message>
    <message>
        <source>ZEVO 설정 (*.ini)</source>
        <translation>ZEVO Settings (*.ini)</translation>
    </message>
    <message>
        <source>ZEVO 설정 파일이 아니거나 읽을 수 없습니다.</source>
        <translation>Not a ZEVO settings file, or it cannot be read.</translation>
    </message>
    <message>
        <source>설정 내보내기</source>
        <translation>Export Settings</translation>
    </message>
    <message>
        <source>설정 파일을 쓸 수 없습니다.</source>
        <translation>Cannot write the settings file.</translation>
    </message>
    <message>
        <source>모든 설정을 처음 설치한 상태로 되돌릴까요? (확인을 누르면 저장됩니다)</source>
        <translation>Reset all settings to their state after installation? (Saved when you click OK)</translation>
    </message>
    <message>
        <source>고급 설정은 문제 해결 안내를 받았을 때만 바꾸세요. 계속할까요?</source>
        <translation>Only change advanced settings when troubleshooting support tells you to. Continue?</translation>
    </message>
    <message>
        <source>API 키를 저장할 수 없습니다: %1</source>
        <translation>Cannot save the API key: %1</translation>
    </message>
    <message>
        <source>테마:</source>
        <translation>Theme:</translation>
    </message>
    <message>
        <source>미리보기</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>출력</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>색상:</source>
        <translation>Colours:</translation>
    </message>
    <message>
        <source>마스터 프레임 속도:</source>
        <translation>Master Frame Rate:</translation>
    </message>
    <message>
        <source>출력 크기:</source>
        <translation>Output Size:</translation>
    </message>
    <message>
        <source>출력 화면 비율:</source>
        <translation>Output Aspect Ratio:</translation>
    </message>
    <message>
        <source>전체 화면 1</source>
        <translation>Fullscreen 1</translation>
    </message>
    <message>
        <source>전체 화면 2</source>
        <translation>Fullscreen 2</translation>
    </message>
    <message>
        <source>전체 화면 2는 다음 단계</source>
        <translation>Fullscreen 2 comes in a later phase</translation>
    </message>
    <message>
        <source>전체 화면:</source>
        <translation>Fullscreen:</translation>
    </message>
    <message>
        <source>자동 (보조 모니터)</source>
        <translation>Auto (Secondary Monitor)</translation>
    </message>
    <message>
        <source>전체 화면 출력을 띄울 모니터. 자동 = 주 모니터가 아닌 첫 모니터(하나뿐이면 주 모니터)</source>
        <translation>The monitor that shows the fullscreen output. Automatic = the first monitor that is not the main one (the main one when there is only one)</translation>
    </message>
    <message>
        <source>디스플레이:</source>
        <translation>Display:</translation>
    </message>
    <message>
        <source>모니터 전체 대신 지정한 위치·크기로 띄웁니다(X·Y는 그 모니터 왼쪽 위 기준)</source>
        <translation>Shows at a set position and size instead of the whole monitor (X and Y from that monitor&apos;s top left)</translation>
    </message>
    <message>
        <source>위치:</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>커서 숨기기</source>
        <translation>Hide Cursor</translation>
    </message>
    <message>
        <source>맨 위</source>
        <translation>On Top</translation>
    </message>
    <message>
        <source>최소화</source>
        <translation>Minimise</translation>
    </message>
    <message>
        <source>메인 창을 최소화하면 전체 화면 출력도 함께 숨깁니다</source>
        <translation>Hides the fullscreen output too when the main window is minimised</translation>
    </message>
    <message>
        <source>입력 크기:</source>
        <translation>Input Size:</translation>
    </message>
    <message>
        <source>마스터 프레임 속도·출력 크기는 다시 시작하면 적용됩니다(인터레이스 항목은 프로그레시브로 처리). 테마·입력 크기·전체 화면 출력 설정은 확인을 누르면 바로 적용됩니다. 화면 비율은 2단계.</source>
        <translation>The master frame rate and output size apply after a restart (interlaced entries are handled as progressive). Theme, input size and fullscreen output settings apply as soon as OK is pressed. Aspect ratio comes in phase 2.</translation>
    </message>
    <message>
        <source>%1 (연결 안 됨)</source>
        <translation>%1 (not connected)</translation>
    </message>
    <message>
        <source>ZEVO를 다시 시작하면 적용됩니다</source>
        <translation>Applies when ZEVO restarts</translation>
    </message>
    <message>
        <source>언어:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>고급 모드로 시작</source>
        <translation>Start in Advanced Mode</translation>
    </message>
    <message>
        <source>전체 화면 디스플레이로 시작</source>
        <translation>Start with Fullscreen Display</translation>
    </message>
    <message>
        <source>최대화로 시작</source>
        <translation>Start Maximised</translation>
    </message>
    <message>
        <source>외부 출력 시작</source>
        <translation>Start External Output</translation>
    </message>
    <message>
        <source>SRT 출력 시작</source>
        <translation>Start SRT Output</translation>
    </message>
    <message>
        <source>창 위치 기억</source>
        <translation>Remember Window Position</translation>
    </message>
    <message>
        <source>녹화·외부 출력·송출·멀티코더 버튼에 확인 표시</source>
        <translation>Show Confirmation for Record, External, Stream and RazuzOvurov Buttons</translation>
    </message>
    <message>
        <source>입력 닫기 버튼에 확인 표시</source>
        <translation>Show Confirmation for Input Close Button</translation>
    </message>
    <message>
        <source>전환할 때 출력 입력을 자동으로 재생</source>
        <translation>Automatically Play Active Input with Transition</translation>
    </message>
    <message>
        <source>전환할 때 출력 입력을 자동으로 처음부터 재생</source>
        <translation>Automatically Restart Active Input with Transition</translation>
    </message>
    <message>
        <source>전환 뒤 미리보기 입력을 자동으로 일시정지</source>
        <translation>Automatically Pause Preview Input after Transition</translation>
    </message>
    <message>
        <source>전환 표시:</source>
        <translation>Show in Transition Area:</translation>
    </message>
    <message>
        <source>빠른 재생</source>
        <translation>RovodAvur</translation>
    </message>
    <message>
        <source>전환 2-4</source>
        <translation>Transitions 2-4</translation>
    </message>
    <message>
        <source>오버레이</source>
        <translation>Overlay</translation>
    </message>
    <message>
        <source>T-바</source>
        <translation>T-Bar</translation>
    </message>
    <message>
        <source>프로덕션 시계</source>
        <translation>Production Clocks</translation>
    </message>
    <message>
        <source>빠른 재생 전환:</source>
        <translation>RovodAvur Transition:</translation>
    </message>
    <message>
        <source>시간:</source>
        <translation>Duration:</translation>
    </message>
    <message>
        <source>페이드 투 블랙 시간:</source>
        <translation>Fade to Black Duration:</translation>
    </message>
    <message>
        <source>미리보기 창을 클릭하면 빠른 재생</source>
        <translation>RovodAvur on Preview Window Click</translation>
    </message>
    <message>
        <source>NDI로 Sony VISCA over IP 사용 (3단계)</source>
        <translation>Use Sony VISCA over IP via NDI (phase 3)</translation>
    </message>
    <message>
        <source>T-바 전환에서도 트리거 실행 (3단계)</source>
        <translation>Run Triggers on T-Bar Transitions Too (phase 3)</translation>
    </message>
    <message>
        <source>컨트롤 서피스 사용 (3단계)</source>
        <translation>Enable Control Surfaces (phase 3)</translation>
    </message>
    <message>
        <source>컨트롤러 플러그 앤 플레이 (3단계)</source>
        <translation>Controller Plug and Play (phase 3)</translation>
    </message>
    <message>
        <source>데이터 소스를 전역 설정에 저장</source>
        <translation>Save Data Sources in Global Settings</translation>
    </message>
    <message>
        <source>여러 인스턴스 사용</source>
        <translation>Allow Multiple Instances</translation>
    </message>
    <message>
        <source>미리보기 클릭 빠른 재생은 미리보기 모니터 동작과 함께 구현합니다. 전환 표시의 프로덕션 시계는 시계 기능(2단계)과 함께.</source>
        <translation>RovodAvur on a preview click comes with the preview monitor&apos;s actions. The production clock of the transition display comes with the clock feature (phase 2).</translation>
    </message>
    <message>
        <source>찾아보기...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>녹화 기본 폴더:</source>
        <translation>Default Recording Folder:</translation>
    </message>
    <message>
        <source>녹화 기본 폴더</source>
        <translation>Default Recording Folder</translation>
    </message>
    <message>
        <source>파일 이름 형식:</source>
        <translation>File Name Format:</translation>
    </message>
    <message>
        <source>예:</source>
        <translation>Example:</translation>
    </message>
    <message>
        <source> 프레임</source>
        <translation> frames</translation>
    </message>
    <message>
        <source>녹화 메모리 버퍼:</source>
        <translation>Recording Memory Buffer:</translation>
    </message>
    <message>
        <source>이전 설정으로 녹화를 자동 설정</source>
        <translation>Automatically Set Up Recording with Previous Settings</translation>
    </message>
    <message>
        <source>인터레이스 녹화</source>
        <translation>Interlaced Recording</translation>
    </message>
    <message>
        <source>코덱·비트레이트·파일 이름 줄기는 하단 바 녹화 ⚙(녹화 설정 창)에서 바꿉니다. 파일 이름 형식 편집·메모리 버퍼는 녹화 확장(2단계)과 함께.</source>
        <translation>Codec, bit rate and file name stem are changed with the footer&apos;s recording ⚙ (the recording settings window). Editing the file name format and the memory buffer come with the recording extensions (phase 2).</translation>
    </message>
    <message>
        <source>사용</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>포트:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>웹 사이트 주소:</source>
        <translation>Website Address:</translation>
    </message>
    <message>
        <source>같은 네트워크의 휴대 전화·태블릿 브라우저에서 이 주소를 열면 웹 컨트롤러(단축키·스위처·탈리)를 쓸 수 있습니다.</source>
        <translation>Open this address in a phone or tablet browser on the same network to use the web controller (shortcuts, switcher, tally).</translation>
    </message>
    <message>
        <source>사용자 이름:</source>
        <translation>Username:</translation>
    </message>
    <message>
        <source>암호:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>로그인 없이 허용할 페이지:</source>
        <translation>Pages Allowed Without Login:</translation>
    </message>
    <message>
        <source>이 컴퓨터의 프로그램은 로그인 없이 접근 허용</source>
        <translation>Allow Programs on This Computer Without Login</translation>
    </message>
    <message>
        <source>웹 및 TCP API 보안 강화 (3단계: 스크립트 기능과 함께)</source>
        <translation>Enhanced Web and TCP API Security (phase 3: with scripting)</translation>
    </message>
    <message>
        <source>LAN에서만 접근 허용</source>
        <translation>Allow Access from LAN Only</translation>
    </message>
    <message>
        <source>TCP 포트:</source>
        <translation>TCP Port:</translation>
    </message>
    <message>
        <source>웹 컨트롤러 페이지(/, /controller, /tally, %1 /livepen/)와 HTTP API(/api)가 이 포트로 열립니다. DuziVID은 아직 없습니다. HTTP 포트·사용 변경은 다시 시작하면, 로그인·LAN 제한·TCP API 변경은 확인을 누르면 바로 적용됩니다. TCP 포트도 바꿀 수 있습니다(호환 클라이언트의 기본값은 8099).</source>
        <translation>The web controller pages (/, /controller, /tally, %1 /livepen/) and the HTTP API (/api) open on this port. DuziVID is not there yet. HTTP port and on/off changes apply after a restart; sign-in, LAN limit and TCP API changes apply as soon as OK is pressed. The TCP port can be changed too (compatible clients default to 8099).</translation>
    </message>
    <message>
        <source>(없는 입력)</source>
        <translation>(missing input)</translation>
    </message>
    <message>
        <source>모두</source>
        <translation>All</translation>
    </message>
    <message>
        <source>키보드</source>
        <translation>Keyboard</translation>
    </message>
    <message>
        <source>컨트롤 서피스</source>
        <translation>Control Surface</translation>
    </message>
    <message>
        <source>조이스틱</source>
        <translation>Joystick</translation>
    </message>
    <message>
        <source>찾기</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>MIDI·게임 컨트롤러의 컨트롤을 누르면 그 컨트롤을 쓰는 단축키 줄을 고릅니다</source>
        <translation>Pressing a control on a MIDI device or game controller selects the shortcut row that uses it</translation>
    </message>
    <message>
        <source>키</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>기능</source>
        <translation>Function</translation>
    </message>
    <message>
        <source>입력</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>값</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>시간</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>범위</source>
        <translation>Scope</translation>
    </message>
    <message>
        <source>추가</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>편집</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>복제</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>삭제</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>MIDI 설정</source>
        <translation>MIDI Settings</translation>
    </message>
    <message>
        <source>템플릿</source>
        <translation>Templates</translation>
    </message>
    <message>
        <source>출하 상태에는 단축키가 없습니다. MIDI 장치는 &apos;MIDI 설정&apos;에서 켜고, 단축키 창의 &apos;찾기&apos;로 컨트롤을 지정합니다. X-Keys 채널 매핑과 템플릿은 아직 없습니다.</source>
        <translation>There are no shortcuts out of the box. Turn MIDI devices on in &apos;MIDI settings&apos; and assign controls with &apos;Find&apos; in the shortcut window. X-Keys channel mapping and templates are not there yet.</translation>
    </message>
    <message>
        <source>누르세요...</source>
        <translation>Press...</translation>
    </message>
    <message>
        <source>이 프리셋</source>
        <translation>This Preset</translation>
    </message>
    <message>
        <source>전역</source>
        <translation>Global</translation>
    </message>
    <message>
        <source>디스플레이</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>출력 / NDI / OMT / SRT</source>
        <translation>Outputs / NDI / OMT / SRT</translation>
    </message>
    <message>
        <source>옵션</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>성능</source>
        <translation>Performance</translation>
    </message>
    <message>
        <source>디코더</source>
        <translation>Decoder</translation>
    </message>
    <message>
        <source>녹화</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>외부 출력</source>
        <translation>External</translation>
    </message>
    <message>
        <source>오디오</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>오디오 출력</source>
        <translation>Audio Outputs</translation>
    </message>
    <message>
        <source>웹 컨트롤러</source>
        <translation>Web Controller</translation>
    </message>
    <message>
        <source>탈리 조명</source>
        <translation>Tally Lights</translation>
    </message>
    <message>
        <source>단축키</source>
        <translation>Shortcuts</translation>
    </message>
    <message>
        <source>액티베이터</source>
        <translation>Activators</translation>
    </message>
    <message>
        <source>스크립팅</source>
        <translation>Scripting</translation>
    </message>
    <message>
        <source>경고</source>
        <translation>Alerts</translation>
    </message>
    <message>
        <source>정보</source>
        <translation>About</translation>
    </message>
    <message>
        <source>영상 통화</source>
        <translation>Video Call</translation>
    </message>
    <message>
        <source>내 기기</source>
        <translation>My devices</translation>
    </message>
    <message>
        <source>AI 연결</source>
        <translation>AI Connections</translation>
    </message>
    <message>
        <source>위로</source>
        <translation>Move Up</translation>
    </message>
    <message>
        <source>아래로</source>
        <translation>Move Down</translation>
    </message>
    <message>
        <source>%1 (이 컴퓨터에서만)</source>
        <translation>%1 (this computer only)</translation>
    </message>
</context>
<context>
    <name>tolv::ui::ShortcutDialog</name>
    <message>
        <source>단축키</source>
        <translation>Shortcuts</translation>
    </message>
    <message>
        <source>찾기...</source>
        <translation>Find...</translation>
    </message>
    <message>
        <source>모든 값</source>
        <translation>Any Value</translation>
    </message>
    <message>
        <source>MIDI 값</source>
        <translation>MIDI Value</translation>
    </message>
    <message>
        <source>유형</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>(기능 선택...)</source>
        <translation>(Select Function...)</translation>
    </message>
    <message>
        <source>미리보기</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>입력 번호에 단축키 지정</source>
        <translation>Assign Shortcut to Input Number</translation>
    </message>
    <message>
        <source>이 프리셋에만 (로컬 단축키)</source>
        <translation>This Preset Only (Local Shortcut)</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>키:</source>
        <translation>Key:</translation>
    </message>
    <message>
        <source>컨트롤:</source>
        <translation>Control:</translation>
    </message>
    <message>
        <source>기능:</source>
        <translation>Function:</translation>
    </message>
    <message>
        <source>시간:</source>
        <translation>Duration:</translation>
    </message>
    <message>
        <source>입력:</source>
        <translation>Input:</translation>
    </message>
    <message>
        <source>값:</source>
        <translation>Value:</translation>
    </message>
    <message>
        <source>(키보드 키)</source>
        <translation>(keyboard key)</translation>
    </message>
    <message>
        <source>MIDI·게임 컨트롤러의 컨트롤을 누르세요...</source>
        <translation>Press a control on the MIDI device or game controller...</translation>
    </message>
    <message>
        <source>키와 기능을 지정하세요.</source>
        <translation>Specify a key and a function.</translation>
    </message>
</context>
<context>
    <name>tolv::ui::ShortcutPadDialog</name>
    <message>
        <source>단축키</source>
        <translation>Shortcuts</translation>
    </message>
    <message>
        <source>등록된 단축키가 없습니다. 편집을 눌러 설정 &gt; 단축키에서 추가하세요.</source>
        <translation>No shortcuts yet. Click Edit to add them in Settings &gt; Shortcuts.</translation>
    </message>
    <message>
        <source>웹 컨트롤러</source>
        <translation>Web Controller</translation>
    </message>
    <message>
        <source>편집</source>
        <translation>Edit</translation>
    </message>
</context>
<context>
    <name>tolv::ui::SourcePopup</name>
    <message>
        <source>제공처 (비우면 넣지 않음)</source>
        <translation>Provider (empty = none)</translation>
    </message>
    <message>
        <source>넣기</source>
        <translation>Bring in</translation>
    </message>
    <message numerus="yes">
        <source>새 입력 %n개 · 출처 (선택)</source>
        <translation>
            <numerusform>%n new input · source (optional)</numerusform>
            <numerusform>%n new inputs · source (optional)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolv::ui::SplashScreen</name>
    <message>
        <source>시작하는 중…</source>
        <translation>Starting…</translation>
    </message>
    <message>
        <source>라이브 방송 스위처</source>
        <translation>Live Production Switcher</translation>
    </message>
</context>
<context>
    <name>tolv::ui::StatisticsDialog</name>
    <message>
        <source>마스터</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>통계</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>입력</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>소스 드롭</source>
        <translation>Source Dropped</translation>
    </message>
    <message>
        <source>렌더러 드롭</source>
        <translation>Renderer Dropped</translation>
    </message>
    <message>
        <source>재동기</source>
        <translation>Resync</translation>
    </message>
    <message>
        <source>대기열</source>
        <translation>Queue</translation>
    </message>
    <message>
        <source>비디오</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>오디오</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>연결</source>
        <comment>SRT statistics column: the connection</comment>
        <translation>Connection</translation>
    </message>
    <message>
        <source>시간</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>대역폭</source>
        <translation>Bandwidth</translation>
    </message>
    <message>
        <source>패킷 손실</source>
        <translation>Packet Loss</translation>
    </message>
    <message>
        <source>총 데이터</source>
        <translation>Total Data</translation>
    </message>
    <message>
        <source>이름</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>소스</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>해상도</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>코덱</source>
        <translation>Codec</translation>
    </message>
    <message>
        <source>드롭 프레임</source>
        <translation>Dropped Frames</translation>
    </message>
    <message>
        <source>대역폭(mbps)</source>
        <translation>Bandwidth (Mbps)</translation>
    </message>
    <message>
        <source>프레임당 처리 시간</source>
        <translation>Processing Time per Frame</translation>
    </message>
    <message>
        <source>상태</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>방식</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>분석 fps</source>
        <translation>Analysis fps</translation>
    </message>
    <message>
        <source>프레임당 ms</source>
        <translation>ms per Frame</translation>
    </message>
    <message>
        <source>드롭</source>
        <translation>Dropped</translation>
    </message>
    <message>
        <source>사람</source>
        <translation>People</translation>
    </message>
    <message>
        <source>개요</source>
        <translation>Overview</translation>
    </message>
    <message>
        <source>인코더</source>
        <translation>Encoder</translation>
    </message>
    <message>
        <source>AI 비전</source>
        <translation>AI Vision</translation>
    </message>
    <message>
        <source>새로 고침</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>초기화</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>SRT 패킷 손실·RTT와 OMT는 아직 측정하지 않습니다.</source>
        <translation>SRT packet loss, RTT and OMT are not measured yet.</translation>
    </message>
    <message>
        <source>%1 fps · 렌더 %2 ms</source>
        <translation>%1 fps · render %2 ms</translation>
    </message>
    <message>
        <source>%1/%2 ms 드롭: %3/%4 리샘플: 0/0</source>
        <translation>%1/%2 ms Dropped: %3/%4 Resampled: 0/0</translation>
    </message>
    <message>
        <source>재생 중</source>
        <translation>Playing</translation>
    </message>
    <message>
        <source>일시정지</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>멀티코더</source>
        <translation>RazuzOvurov</translation>
    </message>
    <message>
        <source>녹화</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>송출 %1</source>
        <translation>Stream %1</translation>
    </message>
    <message>
        <source>SRT 출력 %1</source>
        <translation>SRT Output %1</translation>
    </message>
    <message>
        <source>AI 비전이 이 실행에 없습니다.</source>
        <translation>The AI vision is not part of this run.</translation>
    </message>
    <message>
        <source>디지털</source>
        <translation>Digital</translation>
    </message>
    <message>
        <source>AI 비전: 분석하는 입력 없음</source>
        <translation>AI vision: no inputs analysed</translation>
    </message>
    <message>
        <source>AI 비전: 준비 중…</source>
        <translation>AI vision: getting ready…</translation>
    </message>
    <message>
        <source>분석 시간</source>
        <translation>analysis time</translation>
    </message>
    <message>
        <source>GPU 사용 시간</source>
        <translation>GPU time</translation>
    </message>
    <message>
        <source>AI 비전을 쓸 수 없습니다: %1</source>
        <translation>The AI vision is not available: %1</translation>
    </message>
    <message>
        <source>꺼짐</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>준비 중</source>
        <translation>Coming soon</translation>
    </message>
    <message>
        <source>런타임 없음</source>
        <translation>No Runtime</translation>
    </message>
    <message>
        <source>사람 찾는 중</source>
        <translation>Looking for People</translation>
    </message>
    <message>
        <source>추적 중</source>
        <translation>Tracking</translation>
    </message>
    <message>
        <source>방송 중 고정</source>
        <translation>Held on Air</translation>
    </message>
    <message>
        <source>AI 일시정지</source>
        <translation>AI Paused</translation>
    </message>
    <message>
        <source>%1 (렌더 리드백 %2 · 렌더 타이밍 %3 · 인코더 대기열 %4)</source>
        <translation>%1 (render read-back %2 · render timing %3 · encoder queue %4)</translation>
    </message>
    <message>
        <source>AI 비전: %1 · CPU %2 · %3 %4 % · 프레임당 %5 ms · 드롭 %6</source>
        <translation>AI vision: %1 · CPU %2 · %3 %4 % · %5 ms a frame · dropped %6</translation>
    </message>
</context>
<context>
    <name>tolv::ui::StatusBarView</name>
    <message>
        <source>렌더러: %1</source>
        <translation>Renderer: %1</translation>
    </message>
    <message>
        <source>GPU 경고: 렌더 시간 %1 ms</source>
        <translation>GPU alert: render time %1 ms</translation>
    </message>
    <message>
        <source>CPU 경고: %1 %</source>
        <translation>CPU alert: %1 %</translation>
    </message>
    <message>
        <source>렌더 시간:</source>
        <translation>Render Time:</translation>
    </message>
    <message>
        <source>GPU 메모리:</source>
        <translation>GPU Memory:</translation>
    </message>
    <message>
        <source>전체:</source>
        <translation>Total:</translation>
    </message>
    <message>
        <source>네트워크 상태 창 열기</source>
        <translation>Open the Network Status window</translation>
    </message>
</context>
<context>
    <name>tolv::ui::StreamAlertBand</name>
    <message>
        <source>비트레이트 낮추기</source>
        <translation>Lower bitrate</translation>
    </message>
    <message>
        <source>자세히</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>이 송출 끄기</source>
        <translation>Stop this stream</translation>
    </message>
    <message>
        <source>이 목적지의 송출만 멈춥니다 (다른 송출·녹화는 그대로)</source>
        <translation>Stops only the stream to this destination (other streams and recording keep going)</translation>
    </message>
    <message>
        <source>이 경고 숨기기 (그 송출의 상태가 바뀌면 다시 보임)</source>
        <translation>Hide this warning (it comes back when that stream&apos;s state changes)</translation>
    </message>
    <message>
        <source>송출 중에는 비트레이트를 바꿀 수 없어 이 송출의 설정을 엽니다. 권장: 비디오 %1 kb/s (지금의 약 75%). 바꾼 값은 다음 연결부터 적용됩니다.</source>
        <translation>The bitrate cannot change while streaming, so this opens the stream&apos;s settings. Suggested: video %1 kb/s (about 75% of now). A new value applies from the next connection.</translation>
    </message>
    <message>
        <source>송출 경고</source>
        <translation>Stream alerts</translation>
    </message>
</context>
<context>
    <name>tolv::ui::StreamAlerts</name>
    <message>
        <source>%1초 뒤</source>
        <translation>in %1 s</translation>
    </message>
    <message>
        <source>%1 외 %2곳</source>
        <translation>%1 and %2 more</translation>
    </message>
    <message>
        <source>송출 불안정 · %1</source>
        <translation>Stream unstable · %1</translation>
    </message>
    <message>
        <source>전송률 %1 / 목표 %2</source>
        <translation>Bitrate %1 / target %2</translation>
    </message>
    <message>
        <source>대기열 %1/%2</source>
        <translation>Queue %1/%2</translation>
    </message>
    <message>
        <source>최근 10초 끊긴 프레임 %1</source>
        <translation>Dropped frames in the last 10 s: %1</translation>
    </message>
    <message>
        <source>송출 %1 · %2
판단 규칙: %3</source>
        <translation>Stream %1 · %2
Rule: %3</translation>
    </message>
    <message>
        <source>오류로 멈춤</source>
        <translation>Stopped with an error</translation>
    </message>
    <message>
        <source>다시 연결 중 (%1번째 시도)</source>
        <translation>Reconnecting (attempt %1)</translation>
    </message>
    <message>
        <source>송출 끊김 · %1 — %2</source>
        <translation>Stream down · %1 — %2</translation>
    </message>
    <message>
        <source>녹화와 다른 송출은 계속됩니다</source>
        <translation>Recording and the other streams continue</translation>
    </message>
    <message>
        <source>녹화는 계속됩니다</source>
        <translation>Recording continues</translation>
    </message>
    <message>
        <source>다른 송출은 계속됩니다</source>
        <translation>The other streams continue</translation>
    </message>
    <message>
        <source>끊긴 지 %1</source>
        <translation>down for %1</translation>
    </message>
    <message>
        <source>송출 %1 · %2</source>
        <translation>Stream %1 · %2</translation>
    </message>
    <message>
        <source>송출 %1 · %2
마지막 오류: %3</source>
        <translation>Stream %1 · %2
Last error: %3</translation>
    </message>
    <message>
        <source>연결 중</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>인터넷이 보내는 속도를 못 따라갑니다</source>
        <translation>The internet connection cannot keep up with the stream</translation>
    </message>
    <message>
        <source>프레임이 끊기고 있습니다</source>
        <translation>Frames are being dropped</translation>
    </message>
    <message>
        <source>데이터가 거의 나가지 않습니다</source>
        <translation>Almost no data is going out</translation>
    </message>
    <message>
        <source>전송률이 목표보다 낮습니다</source>
        <translation>Bitrate is below the target</translation>
    </message>
    <message>
        <source>다시 연결하는 중</source>
        <translation>Reconnecting</translation>
    </message>
    <message>
        <source>정상</source>
        <translation>Healthy</translation>
    </message>
    <message>
        <source>%1 다시 연결됨 · 끊겨 있던 시간 %2</source>
        <translation>%1 reconnected · down for %2</translation>
    </message>
    <message>
        <source>녹화가 밀리고 있습니다: 인코더가 따라가지 못합니다</source>
        <translation>The recording is falling behind: the encoder cannot keep up</translation>
    </message>
    <message>
        <source>녹화에서 프레임과 소리가 끊기고 있습니다</source>
        <translation>The recording is dropping frames and sound</translation>
    </message>
    <message>
        <source>녹화에서 프레임이 끊기고 있습니다</source>
        <translation>The recording is dropping frames</translation>
    </message>
    <message>
        <source>녹화에서 소리가 끊기고 있습니다</source>
        <translation>The recording&apos;s sound is breaking up</translation>
    </message>
    <message>
        <source>인코더 대기열 %1초 분량</source>
        <translation>Encoder queue: %1 s of pictures</translation>
    </message>
    <message>
        <source>최근 10초 소리 끊김 %1번</source>
        <translation>Sound gaps in the last 10 s: %1</translation>
    </message>
    <message>
        <source>녹화 · %1</source>
        <translation>Recording · %1</translation>
    </message>
    <message>
        <source>이 컴퓨터가 영상을 만드는 속도를 못 따라갑니다</source>
        <translation>This computer cannot keep up with encoding the stream</translation>
    </message>
</context>
<context>
    <name>tolv::ui::StreamChips</name>
    <message>
        <source>끊김</source>
        <translation>Drops</translation>
    </message>
    <message>
        <source>회선: -</source>
        <translation>Link: -</translation>
    </message>
    <message>
        <source>회선: %1</source>
        <translation>Link: %1</translation>
    </message>
    <message>
        <source>회선: %1 (보내기 %2)</source>
        <translation>Link: %1 (send %2)</translation>
    </message>
    <message>
        <source>연결 중</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>불안정</source>
        <translation>Unstable</translation>
    </message>
    <message>
        <source>다시 연결 중 %1</source>
        <translation>Reconnecting %1</translation>
    </message>
    <message>
        <source>오류로 멈춤</source>
        <translation>Stopped with an error</translation>
    </message>
    <message>
        <source>송출 %1 · %2</source>
        <translation>Stream %1 · %2</translation>
    </message>
    <message>
        <source>상태: %1</source>
        <translation>Status: %1</translation>
    </message>
    <message>
        <source>전송률 %1 / 목표 %2</source>
        <translation>Bitrate %1 / target %2</translation>
    </message>
    <message>
        <source>끊긴 프레임 %1 (최근 1분 %2)</source>
        <translation>Dropped frames %1 (last minute %2)</translation>
    </message>
    <message>
        <source>대기열 %1/%2</source>
        <translation>Queue %1/%2</translation>
    </message>
    <message>
        <source>다시 연결: %1번</source>
        <translation>Reconnects: %1</translation>
    </message>
    <message>
        <source>마지막 오류: %1</source>
        <translation>Last error: %1</translation>
    </message>
    <message>
        <source>클릭: 송출 상태 창</source>
        <translation>Click: Streaming Status window</translation>
    </message>
    <message>
        <source>송출 %1곳</source>
        <translation>%1 streams</translation>
    </message>
</context>
<context>
    <name>tolv::ui::StreamForm</name>
    <message>
        <source>FFmpeg(LGPL) 라이브러리로 RTSP·Transport Stream(UDP·TCP)·HTTP·HLS·RTMP·SRT 스트림을 엽니다.
스트림 유형(전송 방식)·버퍼·저지연 모드·SRT 지연 시간·디코더 지연·암호·하드웨어 디코더를 적용합니다.
FFmpeg 라이브러리를 불러올 수 없으면 SRT 외의 스트림은 내장 플레이어로 엽니다.</source>
        <translation>Opens RTSP, Transport Stream (UDP, TCP), HTTP, HLS, RTMP and SRT streams with the FFmpeg (LGPL) libraries.
Applies the stream type (transport), buffer, low latency mode, SRT latency, decoder delay, passphrase and hardware decoder.
When the FFmpeg libraries cannot be loaded, streams other than SRT open in the built-in player.</translation>
    </message>
    <message>
        <source>지우기</source>
        <translation>Clear</translation>
    </message>
</context>
<context>
    <name>tolv::ui::StreamHealthWindow</name>
    <message>
        <source>목표 %1</source>
        <translation>Target %1</translation>
    </message>
    <message>
        <source>60초 전</source>
        <translation>60 s ago</translation>
    </message>
    <message>
        <source>지금</source>
        <translation>Now</translation>
    </message>
    <message>
        <source>빨간 눈금 = 끊긴 프레임</source>
        <translation>Red ticks = dropped frames</translation>
    </message>
    <message>
        <source>송출 %1</source>
        <translation>Stream %1</translation>
    </message>
    <message>
        <source>비트레이트 (최근 60초)</source>
        <translation>Bitrate (last 60 s)</translation>
    </message>
    <message>
        <source>송출 상태</source>
        <translation>Streaming Status</translation>
    </message>
    <message>
        <source>송출하고 있지 않습니다. 송출을 시작하면 목적지마다 탭이 생깁니다.</source>
        <translation>Not streaming. Each destination gets a tab once streaming starts.</translation>
    </message>
    <message>
        <source>SRT 지연·손실 표시는 다음 단계</source>
        <translation>SRT latency / loss display comes in a later step</translation>
    </message>
    <message>
        <source>ZEVO에 들어 있는 FFmpeg의 SRT는 지연·패킷 손실 통계를 내보내지 않아 아직 보여 줄 수 없습니다.</source>
        <translation>The SRT of the FFmpeg inside ZEVO gives no latency or packet loss figures, so they cannot be shown yet.</translation>
    </message>
    <message>
        <source>기록</source>
        <translation>Events</translation>
    </message>
    <message>
        <source>송출 설정...</source>
        <translation>Streaming Settings...</translation>
    </message>
    <message>
        <source>송출 로그...</source>
        <translation>Streaming Log...</translation>
    </message>
    <message>
        <source>이 송출의 연결·FFmpeg 기록 (로그 파일 폴더도 거기서 엽니다)</source>
        <translation>This stream&apos;s connection and FFmpeg log (the log file folder opens from there too)</translation>
    </message>
    <message>
        <source>닫기</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>꺼짐</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>연결 중</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>다시 연결 중 (%1번째 시도)</source>
        <translation>Reconnecting (attempt %1)</translation>
    </message>
    <message>
        <source>%1초 뒤</source>
        <translation>in %1 s</translation>
    </message>
    <message>
        <source>불안정 · %1</source>
        <translation>Unsteady · %1</translation>
    </message>
    <message>
        <source>정상 · 송출 중</source>
        <translation>Healthy · streaming</translation>
    </message>
    <message>
        <source>지금 비트레이트</source>
        <translation>Bitrate now</translation>
    </message>
    <message>
        <source>끊긴 프레임 (최근 1분)</source>
        <translation>Dropped frames (last minute)</translation>
    </message>
    <message>
        <source>이번 송출 전체 %1</source>
        <translation>Whole stream %1</translation>
    </message>
    <message>
        <source>대기열</source>
        <translation>Queue</translation>
    </message>
    <message>
        <source>보내기를 기다리는 프레임</source>
        <translation>Frames waiting to be sent</translation>
    </message>
    <message>
        <source>다시 연결</source>
        <translation>Reconnects</translation>
    </message>
    <message>
        <source>%1번</source>
        <translation>No. %1</translation>
    </message>
    <message>
        <source>끊기면 5초마다 저절로 다시 연결</source>
        <translation>Reconnects by itself every 5 seconds when the connection drops</translation>
    </message>
    <message>
        <source>송출 시간</source>
        <translation>Streaming time</translation>
    </message>
    <message>
        <source>시작 %1</source>
        <translation>Started %1</translation>
    </message>
    <message>
        <source>회선</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>네트워크 정보 없음</source>
        <translation>No network information</translation>
    </message>
    <message>
        <source>보내기 -</source>
        <translation>Sending -</translation>
    </message>
    <message>
        <source>보내기 %1</source>
        <translation>Sending %1</translation>
    </message>
</context>
<context>
    <name>tolv::ui::StreamMonitor</name>
    <message>
        <source>연결 시작</source>
        <translation>Connection started</translation>
    </message>
    <message>
        <source>송출 시작</source>
        <translation>Streaming started</translation>
    </message>
    <message>
        <source>불안정: %1</source>
        <translation>Unstable: %1</translation>
    </message>
    <message>
        <source>다시 안정됨</source>
        <translation>Stable again</translation>
    </message>
    <message>
        <source>끊김 — 다시 연결 중</source>
        <translation>Dropped — reconnecting</translation>
    </message>
    <message>
        <source>끊김 — 다시 연결 중 (%1)</source>
        <translation>Dropped — reconnecting (%1)</translation>
    </message>
    <message>
        <source>다시 연결됨 · 끊겨 있던 시간 %1</source>
        <translation>Reconnected · down for %1</translation>
    </message>
    <message>
        <source>오류로 멈춤</source>
        <translation>Stopped with an error</translation>
    </message>
    <message>
        <source>오류로 멈춤 (%1)</source>
        <translation>Stopped with an error (%1)</translation>
    </message>
    <message>
        <source>송출 정지</source>
        <translation>Streaming stopped</translation>
    </message>
</context>
<context>
    <name>tolv::ui::StreamRows</name>
    <message>
        <source>전체</source>
        <translation>All</translation>
    </message>
    <message>
        <source>밀리초</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>저지연 모드</source>
        <translation>Low Latency Mode</translation>
    </message>
    <message>
        <source>하드웨어 디코더 사용</source>
        <translation>Use Hardware Decoder</translation>
    </message>
    <message>
        <source>모든 어댑터</source>
        <translation>All Adapters</translation>
    </message>
    <message>
        <source>수신하는 유형(SRT Listener, Transport Stream UDP / TCP)이 묶을 이 컴퓨터의 주소. 비우면 모든 어댑터</source>
        <translation>Address of this computer that the listening types (SRT Listener, Transport Stream UDP / TCP) bind to. Leave empty for all adapters</translation>
    </message>
    <message>
        <source>스트림 유형</source>
        <translation>Stream Type</translation>
    </message>
    <message>
        <source>버퍼</source>
        <translation>Buffer</translation>
    </message>
    <message>
        <source>호스트</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>포트</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>지연 시간 (ms)</source>
        <translation>Latency (ms)</translation>
    </message>
    <message>
        <source>디코더 지연 (ms)</source>
        <translation>Decoder Delay (ms)</translation>
    </message>
    <message>
        <source>스트림 ID</source>
        <translation>Stream ID</translation>
    </message>
    <message>
        <source>암호</source>
        <translation>Passphrase</translation>
    </message>
    <message>
        <source>키 길이</source>
        <translation>Key Length</translation>
    </message>
    <message>
        <source>오디오 트랙</source>
        <translation>Audio Track</translation>
    </message>
    <message>
        <source>수신 주소</source>
        <translation>Listen Address</translation>
    </message>
</context>
<context>
    <name>tolv::ui::StreamSettingsDialog</name>
    <message>
        <source>스트림 설정 - %1</source>
        <translation>Stream Settings - %1</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>tolv::ui::StreamStatusPanel</name>
    <message>
        <source>연결 중</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>재연결</source>
        <translation>Reconnecting</translation>
    </message>
    <message>
        <source>오류</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>송출 %1: %2</source>
        <translation>Stream %1: %2</translation>
    </message>
    <message>
        <source>상태: %1</source>
        <translation>Status: %1</translation>
    </message>
    <message>
        <source>주소: %1</source>
        <translation>Address: %1</translation>
    </message>
    <message>
        <source>인코더: %1</source>
        <translation>Encoder: %1</translation>
    </message>
    <message>
        <source>화면: %1x%2, %3 fps, 목표 %4 kb/s (영상 %5 + 오디오 %6)</source>
        <translation>Picture: %1x%2, %3 fps, target %4 kb/s (video %5 + audio %6)</translation>
    </message>
    <message>
        <source>재연결: %1번</source>
        <translation>Reconnects: %1</translation>
    </message>
    <message>
        <source>마지막 오류: %1</source>
        <translation>Last error: %1</translation>
    </message>
    <message>
        <source>클릭: 송출 설정 열기</source>
        <translation>Click: open the Streaming Settings</translation>
    </message>
    <message>
        <source>정상</source>
        <translation>Healthy</translation>
    </message>
    <message>
        <source>보내는 속도가 만드는 속도를 못 따라감 (대기열이 3초 넘게 쌓임)</source>
        <translation>Sending cannot keep up with encoding (the queue has been filling for over 3 s)</translation>
    </message>
    <message>
        <source>최근 5초 안에 버린 프레임이 있음</source>
        <translation>Frames dropped in the last 5 s</translation>
    </message>
    <message>
        <source>데이터가 나가지 않음 (4초 넘게 16 kb/s 미만)</source>
        <translation>No data is leaving (under 16 kb/s for over 4 s)</translation>
    </message>
    <message>
        <source>전송률이 목표의 80% 미만 (3초 넘게)</source>
        <translation>Bitrate under 80% of the target (for over 3 s)</translation>
    </message>
    <message>
        <source>다시 연결하는 중</source>
        <translation>Reconnecting</translation>
    </message>
    <message>
        <source>오류로 멈춤</source>
        <translation>Stopped with an error</translation>
    </message>
    <message>
        <source>송출 상태</source>
        <translation>Streaming Status</translation>
    </message>
    <message>
        <source>만드는 속도가 들어오는 프레임을 못 따라감 (대기열이 3초 넘게 쌓이고, 보내기에는 그 절반도 걸리지 않음)</source>
        <translation>Encoding cannot keep up with the frames coming in (the queue grew for over 3 s while sending took less than half the time)</translation>
    </message>
    <message numerus="yes">
        <source>전송률: %1 · 버린 프레임: %2 · 대기열: %n프레임</source>
        <translation>
            <numerusform>Bitrate: %1 · dropped frames: %2 · queue: %n frame</numerusform>
            <numerusform>Bitrate: %1 · dropped frames: %2 · queue: %n frames</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>송출 %n개</source>
        <translation>
            <numerusform>%n stream</numerusform>
            <numerusform>%n streams</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolv::ui::StreamToast</name>
    <message>
        <source>클릭하면 닫힙니다</source>
        <translation>Click to close</translation>
    </message>
    <message>
        <source>송출 복구 알림</source>
        <translation>Stream recovery alerts</translation>
    </message>
</context>
<context>
    <name>tolv::ui::StreamingQualityDialog</name>
    <message>
        <source>송출 품질</source>
        <translation>Streaming quality</translation>
    </message>
    <message>
        <source>비디오 비트레이트 (kbps)</source>
        <translation>Video bit rate (kbps)</translation>
    </message>
    <message>
        <source>인코딩 크기</source>
        <translation>Encoding size</translation>
    </message>
    <message>
        <source>오디오 비트레이트 (kbps)</source>
        <translation>Audio bit rate (kbps)</translation>
    </message>
    <message>
        <source>비디오 &gt; 소스</source>
        <translation>Video &gt; Source</translation>
    </message>
    <message>
        <source>이 컴퓨터에는 %1 인코더가 없습니다 (Apple silicon에는 AV1 하드웨어 인코더가 없음)</source>
        <translation>This computer has no %1 encoder (Apple silicon has no AV1 hardware encoder)</translation>
    </message>
    <message>
        <source>비디오 &gt; 형식</source>
        <translation>Video &gt; Format</translation>
    </message>
    <message>
        <source>비디오 &gt; 프로필</source>
        <translation>Video &gt; Profile</translation>
    </message>
    <message>
        <source>비디오 &gt; 레벨</source>
        <translation>Video &gt; Level</translation>
    </message>
    <message>
        <source>비디오 &gt; 프리셋</source>
        <translation>Video &gt; Preset</translation>
    </message>
    <message>
        <source>비디오 &gt; 화면 비율 / 자르기</source>
        <translation>Video &gt; Aspect ratio / crop</translation>
    </message>
    <message>
        <source>오디오 &gt; 형식</source>
        <translation>Audio &gt; Format</translation>
    </message>
    <message>
        <source>송출할 믹스: 마스터, 버스 하나 또는 버스 조합(채널을 나란히). 여러 채널을 받지 않는 서비스가 많으니 보통은 마스터나 버스 하나를 쓰세요.</source>
        <translation>The mix to stream: the master, one bus or a combination of buses (channels side by side). Many services do not take several channels, so usually use the master or one bus.</translation>
    </message>
    <message>
        <source>오디오 &gt; 채널</source>
        <translation>Audio &gt; Channels</translation>
    </message>
    <message>
        <source>모든 스트림 공통 설정</source>
        <translation>Settings for all streams</translation>
    </message>
    <message>
        <source>키프레임 간격 (초)</source>
        <translation>Keyframe interval (s)</translation>
    </message>
    <message>
        <source>송출 지연은 아직 적용되지 않습니다 (값만 저장)</source>
        <translation>The streaming delay is not applied yet (only the value is saved)</translation>
    </message>
    <message>
        <source>송출 지연 (초)</source>
        <translation>Streaming delay (s)</translation>
    </message>
    <message>
        <source>스레드</source>
        <translation>Threads</translation>
    </message>
    <message>
        <source>네트워크 버퍼 (초)</source>
        <translation>Network buffer (s)</translation>
    </message>
    <message>
        <source>엄격한 CBR</source>
        <translation>Strict CBR</translation>
    </message>
    <message>
        <source>NAL CBR</source>
        <translation>NAL CBR</translation>
    </message>
    <message>
        <source>키프레임 정렬</source>
        <translation>Keyframe alignment</translation>
    </message>
    <message>
        <source>저장</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>tolv::ui::StreamingSettingsDialog</name>
    <message>
        <source>송출 설정</source>
        <translation>Streaming Settings</translation>
    </message>
    <message>
        <source>프로필</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>추가</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>삭제</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>목적지</source>
        <translation>Destination</translation>
    </message>
    <message>
        <source>표시 이름</source>
        <translation>Display name</translation>
    </message>
    <message>
        <source>채널·페이지명 (선택, 송출 상태 줄에 표시)</source>
        <translation>Channel or page name (optional, shown on the streaming status line)</translation>
    </message>
    <message>
        <source>T-바 아래 송출 상태 줄에 서비스 이름과 함께 보입니다. 스트림 키로 보내는 목적지는 채널 이름을 알 수 없어 직접 적습니다.</source>
        <translation>Shown with the service name on the streaming status line under the T-bar. For a destination reached by a stream key the channel name is not known, so write it here.</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>고급</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>스트림 1 품질 사용</source>
        <translation>Use stream 1 quality</translation>
    </message>
    <message>
        <source>품질</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>품질 세부 설정</source>
        <translation>Quality details</translation>
    </message>
    <message>
        <source>응용 프로그램</source>
        <translation>Application</translation>
    </message>
    <message>
        <source>내장 FFmpeg(LGPL) 엔진 하나로 송출합니다. FMLE(외부 프로그램)는 지원하지 않습니다.</source>
        <translation>Streams with one built-in FFmpeg (LGPL) engine. FMLE (an outside program) is not supported.</translation>
    </message>
    <message>
        <source>하드웨어 인코더 사용</source>
        <translation>Use the hardware encoder</translation>
    </message>
    <message>
        <source>모두 시작</source>
        <translation>Start all</translation>
    </message>
    <message>
        <source>상태 보기</source>
        <translation>Show status</translation>
    </message>
    <message>
        <source>저장 후 닫기</source>
        <translation>Save and close</translation>
    </message>
    <message>
        <source>스트림 ID</source>
        <translation>Stream ID</translation>
    </message>
    <message>
        <source>스트림 이름 또는 키</source>
        <translation>Stream name or key</translation>
    </message>
    <message>
        <source>서비스 로그인형 목적지는 아직 지원하지 않습니다. 서비스가 주는 RTMP 주소와 키로 Custom RTMP Server를 쓰세요.</source>
        <translation>Destinations that need a service sign-in are not supported yet. Use Custom RTMP Server with the RTMP address and key the service gives.</translation>
    </message>
    <message>
        <source>SRT 송출 (Caller 모드, MPEG-TS)</source>
        <translation>SRT streaming (Caller mode, MPEG-TS)</translation>
    </message>
    <message>
        <source>스트림 사용자 이름</source>
        <translation>Stream user name</translation>
    </message>
    <message>
        <source>비밀번호</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>사용자 에이전트</source>
        <translation>User agent</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>모두 정지</source>
        <translation>Stop all</translation>
    </message>
    <message>
        <source>%1 정지</source>
        <translation>Stop %1</translation>
    </message>
    <message>
        <source>%1 시작</source>
        <translation>Start %1</translation>
    </message>
    <message>
        <source>잠금 상태에서는 %1을(를) 멈출 수 없습니다</source>
        <translation>%1 cannot be stopped while locked</translation>
    </message>
    <message>
        <source>송출</source>
        <translation>Stream</translation>
    </message>
    <message>
        <source>프로필 추가</source>
        <translation>Add profile</translation>
    </message>
    <message>
        <source>새 프로필 이름</source>
        <translation>New profile name</translation>
    </message>
</context>
<context>
    <name>tolv::ui::StreamingStatusDialog</name>
    <message>
        <source>송출 로그</source>
        <translation>Streaming log</translation>
    </message>
    <message>
        <source>로그 파일 보기</source>
        <translation>Show log file</translation>
    </message>
    <message>
        <source>닫기</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>스트림 %1: %2  %3  %4  %5 kbps  프레임 %6  드롭 %7  재연결 %8  %9</source>
        <translation>Stream %1: %2  %3  %4  %5 kbps  frames %6  dropped %7  reconnects %8  %9</translation>
    </message>
</context>
<context>
    <name>tolv::ui::TBar</name>
    <message>
        <source>T-바: 첫 번째 전환 버튼의 효과로 수동 전환</source>
        <translation>T-Bar: manual transition with the effect of the first transition button</translation>
    </message>
</context>
<context>
    <name>tolv::ui::TallyTab</name>
    <message>
        <source>아두이노 탈리 조명</source>
        <translation>Arduino Tally Lights</translation>
    </message>
    <message>
        <source>COM 포트</source>
        <translation>COM Port</translation>
    </message>
    <message>
        <source>탈리 번호</source>
        <translation>Tally Number</translation>
    </message>
    <message>
        <source>상태</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>기타 탈리 조명</source>
        <translation>Other Tally Lights</translation>
    </message>
    <message>
        <source>웹 탈리와 다른 탈리 조명 방식은 설정 &gt; 탈리 조명 탭을 보세요.</source>
        <translation>For Web Tally and other tally light types, see the Settings &gt; Tally Lights tab.</translation>
    </message>
    <message>
        <source>%1 (연결 안 됨)</source>
        <translation>%1 (not connected)</translation>
    </message>
</context>
<context>
    <name>tolv::ui::TickerSources</name>
    <message>
        <source>기사 서비스가 답하지 않습니다</source>
        <translation>The news service is not answering</translation>
    </message>
    <message>
        <source>ZEVO에 로그인하면 받습니다</source>
        <translation>Sign in to ZEVO to receive them</translation>
    </message>
    <message>
        <source>요청이 너무 많아 잠시 쉽니다</source>
        <translation>Too many requests; pausing for a moment</translation>
    </message>
    <message>
        <source>기사 서비스가 아직 준비되지 않았습니다</source>
        <translation>The news service is not ready yet</translation>
    </message>
</context>
<context>
    <name>tolv::ui::TitleEditor</name>
    <message>
        <source>타이틀 편집기: %1</source>
        <translation>Title Editor: %1</translation>
    </message>
    <message>
        <source>글꼴</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>글꼴 창</source>
        <translation>Font window</translation>
    </message>
    <message>
        <source>A−</source>
        <translation>A−</translation>
    </message>
    <message>
        <source>글자 작게</source>
        <translation>Smaller text</translation>
    </message>
    <message>
        <source>A+</source>
        <translation>A+</translation>
    </message>
    <message>
        <source>글자 크게</source>
        <translation>Larger text</translation>
    </message>
    <message>
        <source>색</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>글자 / 객체 색</source>
        <translation>Text / object colour</translation>
    </message>
    <message>
        <source>티커</source>
        <translation>Ticker</translation>
    </message>
    <message>
        <source>티커 설정</source>
        <translation>Ticker settings</translation>
    </message>
    <message>
        <source>데이터 소스</source>
        <translation>Data Sources</translation>
    </message>
    <message>
        <source>선택한 필드에 데이터 소스 연결</source>
        <translation>Connect a data source to the selected field</translation>
    </message>
    <message>
        <source>맞춤법</source>
        <translation>Spelling</translation>
    </message>
    <message>
        <source>맞춤법 검사 (사전이 없어 아직 쓸 수 없습니다)</source>
        <translation>Spell check (not available yet: no dictionary)</translation>
    </message>
    <message>
        <source>텍스트</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>이미지</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>색상</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>라이브</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>켜져 있으면 글자를 칠 때마다 바로 송출에 반영합니다. 끄면 다시 켤 때 반영합니다.</source>
        <translation>When on, every keystroke goes to air at once. When off, changes go out when it is turned on again.</translation>
    </message>
    <message>
        <source>타이틀 프리셋</source>
        <translation>Title presets</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>지금 내용을 프리셋으로 추가</source>
        <translation>Add the current content as a preset</translation>
    </message>
    <message>
        <source>−</source>
        <translation>−</translation>
    </message>
    <message>
        <source>고른 프리셋 지우기</source>
        <translation>Delete the chosen preset</translation>
    </message>
    <message>
        <source>지우기</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>프리셋 모두 지우기</source>
        <translation>Delete all presets</translation>
    </message>
    <message>
        <source>가져오기</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>CSV 파일에서 프리셋 가져오기</source>
        <translation>Import presets from a CSV file</translation>
    </message>
    <message>
        <source>내보내기</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>프리셋을 CSV 파일로 내보내기</source>
        <translation>Export presets to a CSV file</translation>
    </message>
    <message>
        <source>이 필드의 글자색</source>
        <translation>This field&apos;s text colour</translation>
    </message>
    <message>
        <source>시계</source>
        <translation>Clock</translation>
    </message>
    <message>
        <source>시각 24시간 00-24</source>
        <translation>Time 24-hour 00-24</translation>
    </message>
    <message>
        <source>시각 24시간 0-24</source>
        <translation>Time 24-hour 0-24</translation>
    </message>
    <message>
        <source>시각 12시간 00-12</source>
        <translation>Time 12-hour 00-12</translation>
    </message>
    <message>
        <source>시각 12시간 0-12</source>
        <translation>Time 12-hour 0-12</translation>
    </message>
    <message>
        <source>시각 12시간 0-12 오전/오후</source>
        <translation>Time 12-hour 0-12 AM/PM</translation>
    </message>
    <message>
        <source>정한 시각까지 카운트다운</source>
        <translation>Countdown to a set time</translation>
    </message>
    <message>
        <source>날짜 (일/월/년)</source>
        <translation>Date (day/month/year)</translation>
    </message>
    <message>
        <source>날짜 (월/일/년)</source>
        <translation>Date (month/day/year)</translation>
    </message>
    <message>
        <source>날짜와 시각</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <source>다른 서식...</source>
        <translation>Other format...</translation>
    </message>
    <message>
        <source>카운트다운</source>
        <translation>Countdown</translation>
    </message>
    <message>
        <source>▶</source>
        <translation>▶</translation>
    </message>
    <message>
        <source>카운트다운 시작</source>
        <translation>Start countdown</translation>
    </message>
    <message>
        <source>‖</source>
        <translation>‖</translation>
    </message>
    <message>
        <source>카운트다운 일시정지 / 다시 시작</source>
        <translation>Pause / resume countdown</translation>
    </message>
    <message>
        <source>■</source>
        <translation>■</translation>
    </message>
    <message>
        <source>카운트다운 정지</source>
        <translation>Stop countdown</translation>
    </message>
    <message>
        <source>설정</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>찾아보기</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>이미지 열기</source>
        <translation>Open image</translation>
    </message>
    <message>
        <source>이미지 (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp);;모든 파일 (*)</source>
        <translation>Images (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp);;All Files (*)</translation>
    </message>
    <message>
        <source>(이미지 없음)</source>
        <translation>(no image)</translation>
    </message>
    <message>
        <source>타이틀 프리셋을 모두 지울까요?</source>
        <translation>Delete all title presets?</translation>
    </message>
    <message>
        <source>출연진</source>
        <translation>Cast</translation>
    </message>
    <message>
        <source>출연자 고르기</source>
        <translation>Choose a cast member</translation>
    </message>
    <message>
        <source>인물 목록의 출연자: 고르면 이름과 직함이 바로 바뀝니다 (송출 중이면 화면에서 그대로 바뀜)</source>
        <translation>Cast members from the people list: choosing one changes the name and title at once (on screen too while on air)</translation>
    </message>
    <message>
        <source>이전 출연자</source>
        <translation>Previous cast member</translation>
    </message>
    <message>
        <source>다음 ▶</source>
        <translation>Next ▶</translation>
    </message>
    <message>
        <source>다음 출연자 (마지막 다음은 처음)</source>
        <translation>Next cast member (after the last comes the first)</translation>
    </message>
    <message>
        <source>인물 목록...</source>
        <translation>People...</translation>
    </message>
    <message>
        <source>방송 전에 출연자의 이름·소속·직함을 적어 두는 목록 (프리셋에 함께 저장)</source>
        <translation>The list where the cast&apos;s names, affiliations and titles are written down before the show (saved with the preset)</translation>
    </message>
    <message>
        <source>지금 이름 추가</source>
        <translation>Add the name now</translation>
    </message>
    <message>
        <source>지금 자막의 이름과 직함을 인물 목록에 출연자로 넣습니다</source>
        <translation>Puts the name and title of the current title into the people list as a cast member</translation>
    </message>
    <message>
        <source>인물 목록이 비어 있습니다</source>
        <translation>The people list is empty</translation>
    </message>
    <message>
        <source>이름을 먼저 적어 주세요.</source>
        <translation>Write the name first.</translation>
    </message>
    <message>
        <source>인물 목록의 이름은 %1자까지입니다.</source>
        <translation>A name in the people list has at most %1 characters.</translation>
    </message>
    <message>
        <source>속도</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>왼쪽</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>오른쪽</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>위</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>아래</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>방향</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>바꾸기 (처음부터 다시)</source>
        <translation>Replace (start again)</translation>
    </message>
    <message>
        <source>이어 붙이기</source>
        <translation>Append</translation>
    </message>
    <message>
        <source>종류</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>카운트다운 설정</source>
        <translation>Countdown Settings</translation>
    </message>
    <message>
        <source>길이</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>표시 형식</source>
        <translation>Display format</translation>
    </message>
    <message>
        <source>거꾸로 (카운트업)</source>
        <translation>Backwards (count up)</translation>
    </message>
    <message>
        <source>현재 시각</source>
        <translation>Current time</translation>
    </message>
    <message>
        <source>정지 중에 %1 표시</source>
        <translation>Show %1 while stopped</translation>
    </message>
    <message>
        <source>시작 시각</source>
        <translation>Start time</translation>
    </message>
    <message>
        <source>정지 시각</source>
        <translation>Stop time</translation>
    </message>
    <message>
        <source>프리셋 내보내기</source>
        <translation>Export presets</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>프리셋 파일을 쓰지 못했습니다: %1</source>
        <translation>Could not write the preset file: %1</translation>
    </message>
    <message>
        <source>프리셋 가져오기</source>
        <translation>Import presets</translation>
    </message>
    <message>
        <source>CSV (*.csv);;모든 파일 (*)</source>
        <translation>CSV (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>프리셋 파일을 읽지 못했습니다: %1</source>
        <translation>Could not read the preset file: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n명</source>
        <translation>
            <numerusform>%n person</numerusform>
            <numerusform>%n people</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolv::ui::TitleFontDialog</name>
    <message>
        <source>글꼴</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>템플릿 기본</source>
        <translation>Template default</translation>
    </message>
    <message>
        <source>가늘게 (ExtraLight)</source>
        <translation>Extra light (ExtraLight)</translation>
    </message>
    <message>
        <source>얇게 (Light)</source>
        <translation>Light (Light)</translation>
    </message>
    <message>
        <source>보통 (Normal)</source>
        <translation>Normal (Normal)</translation>
    </message>
    <message>
        <source>중간 (Medium)</source>
        <translation>Medium (Medium)</translation>
    </message>
    <message>
        <source>약간 굵게 (SemiBold)</source>
        <translation>Semi-bold (SemiBold)</translation>
    </message>
    <message>
        <source>굵게 (Bold)</source>
        <translation>Bold (Bold)</translation>
    </message>
    <message>
        <source>아주 굵게 (ExtraBold)</source>
        <translation>Extra bold (ExtraBold)</translation>
    </message>
    <message>
        <source>검게 (Black)</source>
        <translation>Black (Black)</translation>
    </message>
    <message>
        <source>굵기</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>보통</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>기울임</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>모양</source>
        <translation>Shape</translation>
    </message>
    <message>
        <source>밑줄</source>
        <translation>Underline</translation>
    </message>
    <message>
        <source>취소선</source>
        <translation>Strikethrough</translation>
    </message>
    <message>
        <source>크기</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>줄 간격</source>
        <translation>Line spacing</translation>
    </message>
    <message>
        <source>적용</source>
        <translation>Apply</translation>
    </message>
</context>
<context>
    <name>tolv::ui::TitleForm</name>
    <message>
        <source>텍스트</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>시계</source>
        <translation>Clock</translation>
    </message>
    <message>
        <source>티커</source>
        <translation>Ticker</translation>
    </message>
    <message>
        <source>소셜</source>
        <translation>Social</translation>
    </message>
    <message>
        <source>스팅어</source>
        <translation>Stinger</translation>
    </message>
    <message>
        <source>세로</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>스코어보드</source>
        <translation>Scoreboard</translation>
    </message>
    <message>
        <source>템플릿 찾기</source>
        <translation>Find a template</translation>
    </message>
    <message>
        <source>타이틀 템플릿 파일 (.tolvtitle)</source>
        <translation>Title template files (.tolvtitle)</translation>
    </message>
    <message>
        <source>찾아보기</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>전체</source>
        <translation>All</translation>
    </message>
    <message>
        <source>최근</source>
        <translation>Recent</translation>
    </message>
    <message>
        <source>타이틀 템플릿 열기</source>
        <translation>Open title template</translation>
    </message>
    <message>
        <source>타이틀 템플릿 (*.tolvtitle *.json);;모든 파일 (*)</source>
        <translation>Title templates (*.tolvtitle *.json);;All files (*)</translation>
    </message>
    <message>
        <source>타이틀</source>
        <translation>Title</translation>
    </message>
</context>
<context>
    <name>tolv::ui::TopBar</name>
    <message>
        <source>최근에 연 것</source>
        <translation>Open Recent</translation>
    </message>
    <message>
        <source>새로 만들기</source>
        <translation>New</translation>
    </message>
    <message>
        <source>새 프리셋</source>
        <translation>New Preset</translation>
    </message>
    <message>
        <source>열기...</source>
        <translation>Open...</translation>
    </message>
    <message>
        <source>프리셋 열기</source>
        <translation>Open Preset</translation>
    </message>
    <message>
        <source>마지막 자동 저장본 열기</source>
        <translation>Open Last Auto-Save</translation>
    </message>
    <message>
        <source>마지막으로 자동 저장된 프리셋 열기</source>
        <translation>Open the last auto-saved preset</translation>
    </message>
    <message>
        <source>저장</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>현재 프리셋 저장</source>
        <translation>Save the current preset</translation>
    </message>
    <message>
        <source>다른 이름으로 저장...</source>
        <translation>Save As...</translation>
    </message>
    <message>
        <source>다른 이름으로 저장</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>번들로 저장</source>
        <translation>Save as Bundle</translation>
    </message>
    <message>
        <source>준비 중</source>
        <translation>Coming soon</translation>
    </message>
    <message>
        <source>실행 취소: 방금 닫은 입력 되살리기</source>
        <translation>Undo: restore the input you just closed</translation>
    </message>
    <message>
        <source>디스플레이</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>전체 화면 출력 켜기/끄기</source>
        <translation>Turn fullscreen output on or off</translation>
    </message>
    <message>
        <source>입력 일시정지</source>
        <translation>Pause Inputs</translation>
    </message>
    <message>
        <source>재생 중인 모든 입력 일시정지</source>
        <translation>Pause all playing inputs</translation>
    </message>
    <message>
        <source>기본</source>
        <translation>Basic</translation>
    </message>
    <message>
        <source>기본 모드(간단한 화면)로 전환</source>
        <translation>Switch to Basic mode (simple layout)</translation>
    </message>
    <message>
        <source>설정</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>도움말</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>새 프로젝트</source>
        <translation>New Project</translation>
    </message>
    <message>
        <source>저장 안 됨</source>
        <translation>Not saved</translation>
    </message>
    <message>
        <source>아직 파일로 저장하지 않았습니다</source>
        <translation>Not saved to a file yet</translation>
    </message>
    <message>
        <source>고급</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>고급 모드(전체 화면 구성)로 전환</source>
        <translation>Switch to Advanced mode (full layout)</translation>
    </message>
    <message>
        <source>저장됨 · 방금</source>
        <translation>Saved · just now</translation>
    </message>
    <message>
        <source>저장됨 · %1시간 전</source>
        <translation>Saved · %1 h ago</translation>
    </message>
    <message>
        <source>저장됨 · %1분 전</source>
        <translation>Saved · %1 min ago</translation>
    </message>
    <message>
        <source>열었음 · %1</source>
        <translation>Opened · %1</translation>
    </message>
</context>
<context>
    <name>tolv::ui::TransitionColumn</name>
    <message>
        <source>빠른 재생</source>
        <translation>RovodAvur</translation>
    </message>
    <message>
        <source>빠른 재생: Preview를 Output으로 자동 전환 (효과·시간은 설정 &gt; 옵션)</source>
        <translation>RovodAvur: transitions Preview to Output automatically (effect and duration in Settings &gt; Options)</translation>
    </message>
    <message>
        <source>컷</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>컷: Preview와 Output을 즉시 교체</source>
        <translation>Cut: swaps Preview and Output immediately</translation>
    </message>
    <message>
        <source>페이드 투 블랙: 송출·녹화·외부 출력을 검은색으로</source>
        <translation>Fade to Black: takes streaming, recording and external output to black</translation>
    </message>
    <message>
        <source>전환 %1: %2, %3ms (▾ 효과·시간 변경)</source>
        <translation>Transition %1: %2, %3ms (▾ change effect and time)</translation>
    </message>
    <message>
        <source>오버레이 %1: 이 채널에서 마지막으로 쓴 입력을 켜거나 끕니다</source>
        <translation>Overlay %1: turns the input last used on this channel on or off</translation>
    </message>
    <message>
        <source>지속 시간 (ms)</source>
        <translation>Duration (ms)</translation>
    </message>
</context>
<context>
    <name>tolv::ui::TriggersManagerDialog</name>
    <message>
        <source>트리거 관리자</source>
        <translation>Trigger Manager</translation>
    </message>
    <message>
        <source>원본 입력</source>
        <translation>Source Input</translation>
    </message>
    <message>
        <source>트리거</source>
        <translation>Triggers</translation>
    </message>
    <message>
        <source>기능</source>
        <translation>Function</translation>
    </message>
    <message>
        <source>입력</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>시간</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>지연</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>값</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>믹스</source>
        <translation>Mix</translation>
    </message>
    <message>
        <source>입력 설정으로 이동</source>
        <translation>Go to Input Settings</translation>
    </message>
    <message>
        <source>닫기</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>%1 (꺼짐)</source>
        <translation>%1 (Off)</translation>
    </message>
</context>
<context>
    <name>tolv::ui::TriggersTab</name>
    <message>
        <source>트리거</source>
        <translation>Triggers</translation>
    </message>
    <message>
        <source>기능</source>
        <translation>Function</translation>
    </message>
    <message>
        <source>입력</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>시간</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>지연</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>값</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>믹스</source>
        <translation>Mix</translation>
    </message>
    <message>
        <source>지연 (ms, 최대 30000)</source>
        <translation>Delay (ms, max. 30000)</translation>
    </message>
    <message>
        <source>1 = 주 출력. Mix 입력(2~16)은 아직 지원하지 않습니다.</source>
        <translation>1 = main output. Mix inputs (2–16) are not supported yet.</translation>
    </message>
    <message>
        <source>시간 (ms)</source>
        <translation>Duration (ms)</translation>
    </message>
    <message>
        <source>추가</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>편집</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>삭제</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>%1 (%2 ms)</source>
        <translation>%1 (%2 ms)</translation>
    </message>
    <message>
        <source>이 이벤트는 해당 기능(타이틀 카운트다운·영상 통화·Zoom·리플레이)이 생기면 동작합니다.</source>
        <translation>This event works once its feature (title countdown, video call, Zoom, replay) is available.</translation>
    </message>
    <message>
        <source>위로</source>
        <translation>Move Up</translation>
    </message>
    <message>
        <source>아래로</source>
        <translation>Move Down</translation>
    </message>
</context>
<context>
    <name>tolv::ui::VideoDelayForm</name>
    <message>
        <source>출처:</source>
        <translation>Source:</translation>
    </message>
    <message>
        <source>카메라 입력을 출처로 쓰는 것은 다음 단계에서 구현합니다</source>
        <translation>Using a camera input as the source comes in a later step</translation>
    </message>
    <message>
        <source>해상도:</source>
        <translation>Resolution:</translation>
    </message>
    <message>
        <source>저장 방식:</source>
        <translation>Storage:</translation>
    </message>
    <message>
        <source>JPEG 메모리 버퍼</source>
        <translation>JPEG memory buffer</translation>
    </message>
    <message>
        <source>저장 코덱 대신 메모리 안 JPEG 프레임으로 지연을 만듭니다. 클립 저장은 아직 없습니다.</source>
        <translation>Builds the delay from JPEG frames in memory instead of a storage codec. Saving clips is not available yet.</translation>
    </message>
    <message>
        <source>초:</source>
        <translation>Seconds:</translation>
    </message>
    <message>
        <source>%1프레임, %2초 @ %3 FPS (약 %4 MB)</source>
        <translation>%1 frames, %2 s @ %3 FPS (about %4 MB)</translation>
    </message>
</context>
<context>
    <name>tolv::ui::VideoTab</name>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
</context>
<context>
    <name>tolv::ui::VirtualSetForm</name>
    <message>
        <source>가상 세트를 고르세요. 진행자(크로마 키 카메라)와 화면 입력은 추가한 뒤 입력 우클릭 &gt; 설정에서 정합니다.</source>
        <translation>Choose a virtual set. After adding it, assign the presenter (chroma key camera) and screen inputs in the input&apos;s right-click menu &gt; Settings.</translation>
    </message>
</context>
<context>
    <name>tolv::ui::WebBrowserForm</name>
    <message>
        <source>너비</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>높이</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>브라우저 버전</source>
        <translation>Browser version</translation>
    </message>
    <message>
        <source>GPU 가속 끄기</source>
        <translation>Disable GPU acceleration</translation>
    </message>
    <message>
        <source>WebView2는 항상 GPU 합성을 씁니다</source>
        <translation>The web view always composites on the GPU</translation>
    </message>
    <message>
        <source>지우기</source>
        <translation>Clear</translation>
    </message>
</context>
<context>
    <name>tolv::ui::YouTubeConnectDialog</name>
    <message>
        <source>선택한 채널 연결 끊기</source>
        <translation>Disconnect Selected Channel</translation>
    </message>
    <message>
        <source>저장</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>지우기</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>YouTube 데이터 모두 지우기...</source>
        <translation>Delete All YouTube Data...</translation>
    </message>
    <message>
        <source>닫기</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>YouTube 계정</source>
        <translation>YouTube Accounts</translation>
    </message>
    <message>
        <source>로그인한 채널</source>
        <translation>Signed-In Channels</translation>
    </message>
    <message>
        <source>Google에서 ZEVO의 권한을 바로 취소하고, 이 채널의 로그인 정보와 이 채널로 읽은 댓글 기록을 이 컴퓨터에서 지웁니다.</source>
        <translation>Revokes ZEVO&apos;s access at Google right away and deletes this channel&apos;s sign-in and the comment records read with it from this computer.</translation>
    </message>
    <message>
        <source>Google 계정의 &lt;a href=&quot;%1&quot; style=&quot;color:#7fb3ff&quot;&gt;보안 &gt; 서드파티 연결&lt;/a&gt;에서도 ZEVO의 권한을 취소할 수 있습니다.</source>
        <translation>You can also revoke ZEVO&apos;s access under &lt;a href=&quot;%1&quot; style=&quot;color:#7fb3ff&quot;&gt;Security &gt; Third-party connections&lt;/a&gt; of your Google Account.</translation>
    </message>
    <message>
        <source>송출 채널 연결 (댓글 입력이 이 채널이 라이브일 때 채팅을 읽습니다)</source>
        <translation>Stream channel links (a Comments input reads the chat while that channel is live)</translation>
    </message>
    <message>
        <source>API 키 (선택)</source>
        <translation>API Key (Optional)</translation>
    </message>
    <message>
        <source>공개 라이브의 채팅을 로그인 없이 주소로 읽습니다. 이 키의 Google Cloud 프로젝트 할당량을 씁니다.</source>
        <translation>Reads the chat of public live streams by URL, without signing in. Uses the quota of this key&apos;s Google Cloud project.</translation>
    </message>
    <message>
        <source>로그인한 채널(권한 취소), 송출 연결, 댓글 대기열 기록, 내려받은 프로필 사진을 이 컴퓨터에서 지웁니다. YouTube에 있는 데이터는 바뀌지 않습니다.</source>
        <translation>Deletes the signed-in channels (access revoked), the stream links, the comment queue records and the downloaded profile pictures from this computer. Data on YouTube is not changed.</translation>
    </message>
    <message>
        <source>%1 채널을 연결했습니다.</source>
        <translation>Channel %1 connected.</translation>
    </message>
    <message>
        <source>송출하는 YouTube 채널로 로그인하면 라이브가 시작될 때 채팅을 자동으로 찾습니다 (읽기 전용 권한).</source>
        <translation>Sign in with the YouTube channel you stream to, and the chat is found automatically when the live stream starts (read-only access).</translation>
    </message>
    <message>
        <source>YouTube 연결 준비 중: 이 빌드에는 Google 로그인 설정이 아직 없습니다. 공개 라이브는 API 키로 읽을 수 있습니다.</source>
        <translation>YouTube connection coming soon: this build does not have Google sign-in set up yet. Public live streams can be read with an API key.</translation>
    </message>
    <message>
        <source>로그인 취소</source>
        <translation>Cancel Sign-In</translation>
    </message>
    <message>
        <source>Google 계정으로 로그인...</source>
        <translation>Sign In with Google...</translation>
    </message>
    <message>
        <source>댓글 서비스가 없습니다.</source>
        <translation>The comment service is not available.</translation>
    </message>
    <message>
        <source>스트리밍 설정에 YouTube 송출이 없습니다.</source>
        <translation>There is no YouTube stream in Streaming Settings.</translation>
    </message>
    <message>
        <source>선택 안 함</source>
        <translation>None</translation>
    </message>
    <message>
        <source>브라우저에서 Google 계정을 고르고 허용을 누르세요.</source>
        <translation>In the browser, choose your Google account and click Allow.</translation>
    </message>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
    <message>
        <source>저장됨 (바꾸려면 새 키를 넣으세요)</source>
        <translation>Saved (enter a new key to change it)</translation>
    </message>
    <message>
        <source>API 키를 저장했습니다.</source>
        <translation>API key saved.</translation>
    </message>
    <message>
        <source>YouTube 데이터 모두 지우기</source>
        <translation>Delete All YouTube Data</translation>
    </message>
    <message>
        <source>이 컴퓨터에 있는 ZEVO의 YouTube 데이터를 모두 지울까요?

- 로그인한 채널은 Google에서 권한을 취소하고 로그인 정보를 지웁니다.
- 송출 채널 연결, 댓글 대기열 기록, 지금 보이는 댓글, 프로필 사진을 지웁니다.

YouTube에 있는 데이터(채널, 댓글, 슈퍼챗)는 바뀌지 않습니다.</source>
        <translation>Delete all of ZEVO&apos;s YouTube data on this computer?

- Signed-in channels have their permission revoked at Google and their sign-in deleted.
- Stream channel links, the comment queue record, the comments shown now and profile pictures are deleted.

The data on YouTube (channels, comments, Super Chats) does not change.</translation>
    </message>
    <message>
        <source>YouTube 데이터를 모두 지웠습니다.</source>
        <translation>All YouTube data was deleted.</translation>
    </message>
</context>
<context>
    <name>tolv::ui::YouTubeForm</name>
    <message>
        <source>붙여넣기</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>반복 재생</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>YouTube 링크를 붙여 넣으면 바로 입력이 됩니다. 영상·쇼츠·라이브·재생목록 링크를 받고, YouTube의 공식 플레이어로 재생합니다.</source>
        <translation>Paste a YouTube link and it becomes an input right away. Video, Shorts, live and playlist links are accepted and played with YouTube&apos;s official player.</translation>
    </message>
    <message>
        <source>링크</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>시작</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>끝</source>
        <translation>End</translation>
    </message>
    <message>
        <source>끝까지</source>
        <translation>To the end</translation>
    </message>
    <message>
        <source>90, 1m30s, 1:30 같은 형식</source>
        <translation>Formats like 90, 1m30s, 1:30</translation>
    </message>
    <message>
        <source>내 채널의 영상은 YouTube 스튜디오에서 내려받아 비디오 입력으로 넣을 수 있습니다(광고 없음).</source>
        <translation>Videos from your own channel can be downloaded in YouTube Studio and added as a Video input (no ads).</translation>
    </message>
    <message>
        <source>예: https://www.youtube.com/watch?v=dQw4w9WgXcQ · https://youtu.be/dQw4w9WgXcQ?t=1m30s · …/shorts/… · …/live/… · …/playlist?list=…</source>
        <translation>e.g. https://www.youtube.com/watch?v=dQw4w9WgXcQ · https://youtu.be/dQw4w9WgXcQ?t=1m30s · …/shorts/… · …/live/… · …/playlist?list=…</translation>
    </message>
    <message>
        <source>YouTube 영상·쇼츠·라이브·재생목록 링크가 아닙니다.</source>
        <translation>Not a YouTube video, Shorts, live or playlist link.</translation>
    </message>
    <message>
        <source>재생목록 %1</source>
        <translation>Playlist %1</translation>
    </message>
    <message>
        <source>YouTube에서 제목을 확인하는 중…</source>
        <translation>Checking the title on YouTube…</translation>
    </message>
    <message>
        <source>채널: %1</source>
        <translation>Channel: %1</translation>
    </message>
    <message>
        <source>라이브 링크입니다. 방송 중일 때 재생됩니다.</source>
        <translation>This is a live link. It plays while the stream is live.</translation>
    </message>
    <message>
        <source>추가할 수 있습니다.</source>
        <translation>Ready to add.</translation>
    </message>
    <message>
        <source>이 영상은 소유자가 퍼가기를 막아 ZEVO에서 재생되지 않습니다.</source>
        <translation>The owner has disabled embedding for this video, so it will not play in ZEVO.</translation>
    </message>
    <message>
        <source>영상을 찾을 수 없습니다. 삭제되었거나 비공개이거나 주소가 틀렸습니다.</source>
        <translation>Video not found. It was removed, is private, or the address is wrong.</translation>
    </message>
    <message>
        <source>YouTube가 이 영상의 정보를 주지 않습니다(비공개 또는 제한). 재생되지 않을 수 있습니다.</source>
        <translation>YouTube does not give this video&apos;s details (private or restricted). It may not play.</translation>
    </message>
    <message>
        <source>제목을 가져오지 못했습니다(네트워크). 그래도 추가할 수 있습니다.</source>
        <translation>Could not get the title (network). You can still add it.</translation>
    </message>
    <message>
        <source>아래 YouTube 약관에 동의하면 제목을 확인합니다.</source>
        <translation>Agree to the YouTube terms below to look up the title.</translation>
    </message>
    <message>
        <source>광고가 붙을 수 있고, 퍼가기를 막은 영상은 재생되지 않습니다. 방송에 쓸 권리는 사용자에게 있습니다.</source>
        <translation>Ads may be shown, and videos whose owner has disabled embedding will not play. You are responsible for the rights to use them in your broadcast.</translation>
    </message>
    <message>
        <source>YouTube 플레이어는 자르거나 가리지 않고 통째로 보내며, 소리는 화면이 송출될 때만 나갑니다.</source>
        <translation>The YouTube player is sent whole, never cropped or covered, and its sound goes out only while its picture is on air.</translation>
    </message>
    <message>
        <source>소리 끄기 (플레이어 음소거)</source>
        <translation>Sound off (mute the player)</translation>
    </message>
    <message>
        <source>미리보기(PVW)에 올리면 재생</source>
        <translation>Play when it goes to Preview (PVW)</translation>
    </message>
    <message>
        <source>송출(PGM)로 나가면 재생</source>
        <translation>Play when it goes to Program (PGM)</translation>
    </message>
    <message>
        <source>송출에서 빠지면 일시정지</source>
        <translation>Pause when it leaves Program</translation>
    </message>
    <message>
        <source>끄기</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>켜기</source>
        <translation>On</translation>
    </message>
    <message>
        <source>켜기: YouTube 플레이어가 화면에 자막을 보입니다(자동 생성 자막 포함).</source>
        <translation>On: the YouTube player shows captions on screen (automatic captions included).</translation>
    </message>
    <message>
        <source>끄기: 자막을 켜라고 하지 않을 뿐, 끄라고 할 수는 없습니다(YouTube가 그런 설정을 제공하지 않음). 그래도 자막이 보이면 입력 오른쪽 클릭 &gt; YouTube 플레이어 직접 조작...에서 플레이어의 자막(CC) 단추를 끄세요. 그 선택은 이 입력의 플레이어에 남아 다음 영상도 따릅니다.</source>
        <translation>Off: this only stops asking for captions; it cannot ask for them to be turned off (YouTube offers no such setting). If captions still show, right-click the input &gt; Control the YouTube player directly... and turn off the player&apos;s captions (CC) button. That choice stays with this input&apos;s player and carries to the next videos.</translation>
    </message>
    <message>
        <source>언어: YouTube가 고름</source>
        <translation>Language: YouTube&apos;s choice</translation>
    </message>
    <message>
        <source>자막 언어(그 언어의 자막이나 자동 번역이 있을 때)</source>
        <translation>Caption language (when the video has captions or an automatic translation in it)</translation>
    </message>
    <message>
        <source>자동 재생</source>
        <translation>Auto play</translation>
    </message>
    <message>
        <source>렌더 크기</source>
        <translation>Render size</translation>
    </message>
    <message>
        <source>자막 (YouTube)</source>
        <translation>Captions (YouTube)</translation>
    </message>
    <message>
        <source>한국어</source>
        <translation>Korean</translation>
    </message>
    <message>
        <source>영어</source>
        <translation>English</translation>
    </message>
    <message>
        <source>일본어</source>
        <translation>Japanese</translation>
    </message>
    <message>
        <source>중국어</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>독일어</source>
        <translation>German</translation>
    </message>
    <message>
        <source>프랑스어</source>
        <translation>French</translation>
    </message>
    <message>
        <source>스페인어</source>
        <translation>Spanish</translation>
    </message>
</context>
<context>
    <name>tolv::ui::YouTubeListForm</name>
    <message>
        <source>추가</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>목록 반복 (마지막 영상 다음에 처음부터)</source>
        <translation>Loop the list (after the last video, from the first)</translation>
    </message>
    <message>
        <source>영상이 끝나면 다음 영상</source>
        <translation>Next video when one ends</translation>
    </message>
    <message>
        <source>YouTube 영상 여러 개를 차례로 재생합니다. 영상이 끝나면 다음 영상으로 넘어가고, 링크 여러 줄을 한 번에 붙여 넣을 수 있습니다.</source>
        <translation>Plays several YouTube videos one after the other. When a video ends the next one starts, and you can paste several lines of links at once.</translation>
    </message>
    <message>
        <source>복사한 링크를 바로 목록에 넣습니다 (여러 줄이면 모두).</source>
        <translation>Adds the copied links to the list right away (every line, if there are several).</translation>
    </message>
    <message>
        <source>위로</source>
        <translation>Move Up</translation>
    </message>
    <message>
        <source>아래로</source>
        <translation>Move Down</translation>
    </message>
    <message>
        <source>제거</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>지우기</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>목록의 영상을 모두 뺍니다.</source>
        <translation>Removes every video from the list.</translation>
    </message>
    <message>
        <source>섞기</source>
        <translation>Shuffle</translation>
    </message>
    <message>
        <source>목록</source>
        <translation>List</translation>
    </message>
    <message>
        <source>끄면 영상마다 끝에서 멈추고, 다음 영상은 직접 고릅니다 (다음 영상 · SelectIndex).</source>
        <translation>When off, each video stops at its end and you choose the next one yourself (Next video · SelectIndex).</translation>
    </message>
    <message>
        <source>재생목록 링크는 목록에 넣을 수 없습니다. &apos;YouTube &gt; 단일 동영상&apos;으로 추가하세요.</source>
        <translation>A playlist link cannot go into the list. Add it with &apos;YouTube &gt; Single Video&apos;.</translation>
    </message>
    <message>
        <source>YouTube 영상 링크가 아닙니다: %1</source>
        <translation>Not a YouTube video link: %1</translation>
    </message>
    <message>
        <source>%1부터</source>
        <translation>from %1</translation>
    </message>
    <message>
        <source>찾을 수 없는 영상</source>
        <translation>video not found</translation>
    </message>
    <message>
        <source>퍼가기를 막은 영상: 재생되지 않습니다</source>
        <translation>embedding disabled: it will not play</translation>
    </message>
    <message>
        <source>YouTube 영상 링크를 넣고 [추가]를 누르세요. 위에서부터 차례로 재생합니다.</source>
        <translation>Enter a YouTube video link and press [Add]. The list plays from the top down.</translation>
    </message>
    <message>
        <source>위에서부터 차례로 재생합니다. 순서는 끌어 놓거나 [위로]·[아래로]로 바꿉니다.</source>
        <translation>Plays from the top down. Change the order by dragging, or with [Move Up] / [Move Down].</translation>
    </message>
</context>
<context>
    <name>tolv::ui::YouTubeTermsPanel</name>
    <message>
        <source>YouTube 서비스 약관과 ZEVO 개인정보처리방침에 동의합니다</source>
        <translation>I agree to the YouTube Terms of Service and the ZEVO Privacy Policy</translation>
    </message>
    <message>
        <source>동의는 이 컴퓨터에 한 번 기록되고, 방침이 바뀌면 다시 묻습니다. 동의하기 전에는 YouTube에 아무것도 요청하지 않습니다.</source>
        <translation>The agreement is recorded once on this computer and asked again when the policy changes. Before you agree, nothing is requested from YouTube.</translation>
    </message>
    <message>
        <source>ZEVO는 YouTube API 서비스를 씁니다. 쓰면 %1에 동의하는 것입니다. %2 · %3</source>
        <translation>ZEVO uses YouTube API Services. By using them you agree to the %1. %2 · %3</translation>
    </message>
    <message>
        <source>YouTube 서비스 약관</source>
        <translation>YouTube Terms of Service</translation>
    </message>
    <message>
        <source>Google 개인정보처리방침</source>
        <translation>Google Privacy Policy</translation>
    </message>
    <message>
        <source>ZEVO 개인정보처리방침 (YouTube)</source>
        <translation>ZEVO Privacy Policy (YouTube)</translation>
    </message>
</context>
<context>
    <name>tolv::ui::callui</name>
    <message>
        <source>없음 (반송 피드 없음)</source>
        <translation>None (no return feed)</translation>
    </message>
    <message>
        <source>마스터</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>헤드폰</source>
        <translation>Headphones</translation>
    </message>
    <message>
        <source>버스 %1</source>
        <translation>Bus %1</translation>
    </message>
    <message>
        <source>통화 고급 설정 - %1</source>
        <translation>Advanced Call Settings - %1</translation>
    </message>
    <message>
        <source>자동</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>게스트가 이 컴퓨터로 보내는 영상의 최대 대역폭. 브라우저가 바뀐 값에 맞추는 데 수십 초 걸릴 수 있습니다.</source>
        <translation>The highest bandwidth of the video guests send to this computer. The browser may take tens of seconds to follow a change.</translation>
    </message>
    <message>
        <source>원격 게스트 비디오 대역폭</source>
        <translation>Remote Guest Video Bandwidth</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>통화 관리자 열기</source>
        <translation>Open Call Manager</translation>
    </message>
    <message>
        <source>연결 끊기</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>다시 연결</source>
        <translation>Reconnect</translation>
    </message>
    <message>
        <source>비디오 소스</source>
        <translation>Video Source</translation>
    </message>
    <message>
        <source>오디오 소스</source>
        <translation>Audio Source</translation>
    </message>
    <message>
        <source>반송 비디오 대역폭 (게스트에게)</source>
        <translation>Return Video Bandwidth (to Guest)</translation>
    </message>
    <message>
        <source>게스트 링크 복사</source>
        <translation>Copy Guest Link</translation>
    </message>
    <message>
        <source>비밀번호 복사 (%1)</source>
        <translation>Copy Password (%1)</translation>
    </message>
    <message>
        <source>비밀번호 다시 만들기</source>
        <translation>Regenerate Password</translation>
    </message>
    <message>
        <source>새 비밀번호를 만들까요? 지금 연결된 게스트는 끊기고 새 링크로 다시 들어와야 합니다.</source>
        <translation>Make a new password? Guests connected now are cut off and must come in again by the new link.</translation>
    </message>
    <message>
        <source>고급 설정...</source>
        <translation>Advanced Settings...</translation>
    </message>
    <message>
        <source>직접 피어 투 피어 연결만 허용</source>
        <translation>Allow Only Direct Peer-to-Peer Connections</translation>
    </message>
    <message>
        <source>디버그 로깅 사용</source>
        <translation>Enable Debug Logging</translation>
    </message>
    <message>
        <source>저지연 모드</source>
        <translation>Low Latency Mode</translation>
    </message>
    <message>
        <source>연결이 끊기면 빈 화면 표시</source>
        <translation>Show Blank When Disconnected</translation>
    </message>
</context>
<context>
    <name>tolv::ui::fileopen</name>
    <message>
        <source>프리셋 열기</source>
        <translation>Open Preset</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>방송 중입니다. 이 프리셋을 열까요?</source>
        <translation>You are on air. Open this preset?</translation>
    </message>
    <message>
        <source>켜져 있는 출력: %1</source>
        <translation>Outputs on: %1</translation>
    </message>
    <message>
        <source>PGM에 화면이 나가고 있습니다.</source>
        <translation>The picture is going out on PGM.</translation>
    </message>
    <message>
        <source>%1 파일을 열면 지금 프로덕션의 입력·오버레이·전환이 모두 바뀌고, PGM과 출력에 나가는 화면도 바로 바뀝니다.</source>
        <translation>Opening %1 replaces every input, overlay and transition of the current production, and the picture on PGM and the outputs changes at once.</translation>
    </message>
    <message>
        <source>그래도 열기</source>
        <translation>Open Anyway</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ZEVO preset (.zevo) to open once ZEVO has started; handed to the ZEVO that already runs, if any.</source>
        <translation>ZEVO preset (.zevo) to open once ZEVO has started; handed to the ZEVO that already runs, if any.</translation>
    </message>
</context>
<context>
    <name>tolv::ui::layoutui</name>
    <message>
        <source>상자가 화면 끝까지 채웁니다.</source>
        <translation>The boxes fill the screen to its edges.</translation>
    </message>
    <message>
        <source>상자가 화면 안쪽에 모서리가 둥근 카드로 놓입니다.</source>
        <translation>The boxes sit inside the screen as cards with rounded corners.</translation>
    </message>
    <message>
        <source>상자가 위 띠와 헤드라인 사이(y 116–828)에만 있고 위아래로 배경이 보입니다. 큰 헤드라인과 붙은 티커에 맞춘 높이입니다. 단독·PiP는 없습니다.</source>
        <translation>The boxes sit only between the top band and the headline (y 116–828), with the background showing above and below. This height suits a big headline with the ticker attached. Not for Single or PiP.</translation>
    </message>
    <message>
        <source>상자가 위 띠와 헤드라인 사이(y 116–904)에만 있고 위아래로 배경이 보입니다. 기본 헤드라인에 맞춘 높이입니다. 단독·PiP는 없습니다.</source>
        <translation>The boxes sit only between the top band and the headline (y 116–904), with the background showing above and below. This height suits the default headline. Not for Single or PiP.</translation>
    </message>
</context>
<context>
    <name>tolv::ui::netui::NetworkWindow</name>
    <message>
        <source>네트워크 상태</source>
        <translation>Network Status</translation>
    </message>
    <message>
        <source>가상·루프백 어댑터도 표시 (VPN·Hyper-V·가상 머신·블루투스 등)</source>
        <translation>Also show virtual and loopback adapters (VPN, Hyper-V, virtual machines, Bluetooth and so on)</translation>
    </message>
    <message>
        <source>LAN 번호 다시 매기기</source>
        <translation>Renumber LAN Slots</translation>
    </message>
    <message>
        <source>상태 표시줄의 LAN 1~4 번호를 잊고, 지금 있는 유선 연결에 이름 순서대로 다시 매깁니다</source>
        <translation>Forgets the LAN 1–4 numbers of the status bar and numbers the wired connections there now again in name order</translation>
    </message>
    <message>
        <source>지연: %1에 TCP로 연결하는 데 걸린 시간 — 각 연결의 주소에서, 5초마다, 이 창이 열려 있을 때만 잽니다 (연결만 하고 바로 닫음, 다른 데이터는 보내지 않음). 실패하면 &quot;인터넷 안 됨&quot;.</source>
        <translation>Latency: the time taken to connect over TCP to %1 — from each connection&apos;s address, every 5 seconds, only while this window is open (it only connects and closes at once, sending no other data). &quot;No internet&quot; when it fails.</translation>
    </message>
</context>
<context>
    <name>tolv::ui::positiontool::Tool</name>
    <message>
        <source>위치 조정</source>
        <translation>Position adjustment</translation>
    </message>
    <message>
        <source>끌어서 옮기기 · Shift 한 방향 · %1 자석 끄기 · Esc 끄기</source>
        <translation>Drag to move · Shift one direction · %1 magnet off · Esc off</translation>
    </message>
    <message>
        <source>송출 화면에 나가기 시작해 옮기기를 멈췄습니다.</source>
        <translation>It started going to the output, so moving stopped.</translation>
    </message>
    <message>
        <source>오버레이 %1 · %2</source>
        <translation>Overlay %1 · %2</translation>
    </message>
    <message>
        <source>레이어 %1 · %2</source>
        <translation>Layer %1 · %2</translation>
    </message>
    <message>
        <source>%1 · 송출 중이라 옮길 수 없음</source>
        <translation>%1 · on air, cannot be moved</translation>
    </message>
    <message>
        <source>송출 화면에도 나오고 있어 PVW에서는 옮기지 않습니다. 송출에서 내린 뒤 옮기거나, 입력 설정 &gt; 위치에서 옮기세요.</source>
        <translation>It is on the output too, so it is not moved in PVW. Move it after taking it off air, or in Input Settings &gt; Position.</translation>
    </message>
    <message>
        <source>위치 조정 켜짐: PVW 화면의 자막·레이어·입력을 끌어 옮깁니다. 송출 중인 것은 옮기지 않습니다. 누르거나 Esc로 끕니다.</source>
        <translation>Position adjustment on: drag titles, layers and inputs on the PVW picture. What is on air is not moved. Press again or Esc to turn off.</translation>
    </message>
    <message>
        <source>위치 조정: 켜면 PVW 화면의 자막·레이어·입력을 끌어 옮깁니다 (송출 중인 것은 잠김).</source>
        <translation>Position adjustment: when on, drag titles, layers and inputs on the PVW picture (what is on air is locked).</translation>
    </message>
</context>
<context>
    <name>tolv::ui::titleui::ListEditorDialog</name>
    <message>
        <source>추가</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>제거</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>섞기</source>
        <translation>Shuffle</translation>
    </message>
    <message>
        <source>내보내기</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>송출</source>
        <comment>list editor: play the selected item and send the input to Output</comment>
        <translation>Play Out</translation>
    </message>
    <message>
        <source>고른 항목을 불러 재생하고, 이 입력이 출력에 없으면 출력으로 보냅니다</source>
        <translation>Loads and plays the selected item, and sends this input to Output if it is not already there</translation>
    </message>
    <message>
        <source>자동 다음</source>
        <translation>Auto Next</translation>
    </message>
    <message>
        <source>자동 처음</source>
        <translation>Auto First</translation>
    </message>
    <message>
        <source>반복</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>목록 편집: %1</source>
        <translation>Edit List: %1</translation>
    </message>
    <message>
        <source>목록에 추가</source>
        <translation>Add to List</translation>
    </message>
    <message>
        <source>목록 내보내기</source>
        <translation>Export List</translation>
    </message>
    <message>
        <source>재생목록 (*.m3u)</source>
        <translation>Playlist (*.m3u)</translation>
    </message>
    <message>
        <source>위로</source>
        <translation>Move Up</translation>
    </message>
    <message>
        <source>아래로</source>
        <translation>Move Down</translation>
    </message>
</context>
<context>
    <name>tolv::ui::titleui::SlideshowDialog</name>
    <message>
        <source>슬라이드쇼 설정: %1</source>
        <translation>Slideshow Settings: %1</translation>
    </message>
    <message>
        <source>사진</source>
        <translation>Photos</translation>
    </message>
    <message>
        <source> 초</source>
        <translation> s</translation>
    </message>
    <message>
        <source>자동으로 넘기지 않음</source>
        <translation>No auto-advance</translation>
    </message>
    <message>
        <source>넘김 간격</source>
        <translation>Slide Interval</translation>
    </message>
    <message>
        <source>전환 효과</source>
        <translation>Transition Effect</translation>
    </message>
    <message>
        <source> 밀리초</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>효과 시간</source>
        <translation>Effect Duration</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>tolv::update::AboutUpdateBox</name>
    <message>
        <source>확인 전</source>
        <translation>Not checked yet</translation>
    </message>
    <message>
        <source>업데이트 확인</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <source>지금 업데이트...</source>
        <translation>Update now...</translation>
    </message>
    <message>
        <source>시작할 때 업데이트 확인</source>
        <translation>Check for updates at start-up</translation>
    </message>
    <message>
        <source>끄면 선택 업데이트를 시작할 때 알리지 않습니다. 꼭 설치해야 하는 업데이트는 이 칸과 상관없이 시작할 때마다 확인합니다(인터넷이 없으면 확인하지 않고 그대로 시작).</source>
        <translation>When off, optional updates are not announced at start-up. Required updates are checked at every start-up whatever this box says (without internet it starts as it is, unchecked).</translation>
    </message>
    <message>
        <source>지금 버전:</source>
        <translation>Current version:</translation>
    </message>
    <message>
        <source>최신 버전:</source>
        <translation>Latest version:</translation>
    </message>
    <message>
        <source>확인하는 중...</source>
        <translation>Checking...</translation>
    </message>
    <message>
        <source>알 수 없음</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>에 연결할 수 없습니다 (%1)</source>
        <translation> cannot be reached (%1)</translation>
    </message>
    <message>
        <source>업데이트 목록을 읽을 수 없습니다 (%1)</source>
        <translation>The update list cannot be read (%1)</translation>
    </message>
    <message>
        <source>최신 버전입니다.</source>
        <translation>This is the latest version.</translation>
    </message>
    <message>
        <source>%1 (꼭 설치해야 함)</source>
        <translation>%1 (mandatory)</translation>
    </message>
    <message>
        <source>이 운영체제용 파일이 아직 없습니다.</source>
        <translation>There is no file for this operating system yet.</translation>
    </message>
    <message>
        <source>설치한 ZEVO가 아니라서(개발 빌드) 자동으로 바꾸지 않습니다.</source>
        <translation>Not an installed ZEVO (a development build), so it is not replaced automatically.</translation>
    </message>
    <message>
        <source>에서 내려받으세요.</source>
        <translation>: download it from there.</translation>
    </message>
    <message>
        <source>새 버전이 있습니다.</source>
        <translation>A new version is available.</translation>
    </message>
    <message>
        <source>%1 중에는 설치할 수 없습니다. 끝낸 뒤 다시 확인하세요.</source>
        <translation>Cannot install during %1. Stop it, then check again.</translation>
    </message>
</context>
<context>
    <name>tolv::update::UpdateDialog</name>
    <message>
        <source>ko</source>
        <translation>en</translation>
    </message>
    <message>
        <source>ZEVO 업데이트</source>
        <translation>ZEVO Update</translation>
    </message>
    <message>
        <source>ZEVO %1이(가) 나왔습니다</source>
        <translation>ZEVO %1 is available</translation>
    </message>
    <message>
        <source>지금 버전 %1 · 꼭 설치해야 하는 업데이트</source>
        <translation>Current version %1 · required update</translation>
    </message>
    <message>
        <source>지금 버전 %1 · 선택 업데이트</source>
        <translation>Current version %1 · optional update</translation>
    </message>
    <message>
        <source>바뀐 것</source>
        <translation>What&apos;s new</translation>
    </message>
    <message>
        <source>(안내 없음)</source>
        <translation>(no notes)</translation>
    </message>
    <message>
        <source>종료</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>나중에</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>이 업데이트를 설치해야 ZEVO를 쓸 수 있습니다. [지금 업데이트]를 누르면 내려받아 확인한 뒤 설치하고 새 버전으로 다시 엽니다.</source>
        <translation>This update must be installed to use ZEVO. [Update now] downloads and checks it, installs it and opens the new version.</translation>
    </message>
    <message>
        <source>[지금 업데이트]를 누르면 내려받아 확인한 뒤 설치하고 새 버전으로 다시 엽니다. [나중에]를 누르면 지금 버전으로 시작합니다.</source>
        <translation>[Update now] downloads and checks it, installs it and opens the new version. [Later] starts the current version.</translation>
    </message>
    <message>
        <source>내려받아 확인한 다음 ZEVO를 닫고 설치합니다. 설치가 끝나면 새 버전이 열립니다.</source>
        <translation>Downloads and checks it, then closes ZEVO and installs. The new version opens when the installation is done.</translation>
    </message>
    <message>
        <source>다음에 시작할 때는 이 업데이트를 꼭 설치해야 합니다.</source>
        <translation>At the next start this update must be installed.</translation>
    </message>
    <message>
        <source>지금 업데이트</source>
        <translation>Update now</translation>
    </message>
    <message>
        <source>내려받는 중...</source>
        <translation>Downloading...</translation>
    </message>
    <message>
        <source>취소하고 종료</source>
        <translation>Cancel and quit</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>내려받은 파일을 확인했습니다(크기·SHA-256). 설치를 준비하는 중...</source>
        <translation>The downloaded file was checked (size, SHA-256). Preparing the installation...</translation>
    </message>
    <message>
        <source>준비가 끝났습니다. [닫고 설치]를 누르면 ZEVO를 닫고 설치한 뒤 새 버전으로 다시 엽니다.</source>
        <translation>Ready. [Close and install] closes ZEVO, installs and opens the new version.</translation>
    </message>
    <message>
        <source>닫고 설치</source>
        <translation>Close and install</translation>
    </message>
    <message>
        <source>다시 시도</source>
        <translation>Try again</translation>
    </message>
    <message>
        <source>ZEVO가 디스크 이미지나 다운로드 폴더에서 바로 실행되고 있어 자동으로 바꿀 수 없습니다. 내려받은 패키지가 있는 폴더를 열었습니다: 패키지를 풀어 그 안의 &quot;ZEVO&quot; 폴더를 설치한 ZEVO 폴더 위에 덮어쓴 뒤, 그 폴더에서 ZEVO를 여세요. 그러면 다음부터 자동으로 업데이트됩니다.</source>
        <translation>ZEVO is running straight from a disk image or the download folder, so it cannot be replaced automatically. The folder with the downloaded package was opened: unpack the package, copy its &quot;ZEVO&quot; folder over the installed ZEVO folder, and open ZEVO from that folder. From then on it updates automatically.</translation>
    </message>
    <message>
        <source>ZEVO를 자동으로 바꾸지 못했습니다(폴더 권한 또는 설치하지 않은 복사본). 내려받은 패키지가 있는 폴더를 열었습니다: 패키지를 풀어 그 안의 &quot;ZEVO&quot; 폴더를 설치한 ZEVO 폴더 위에 덮어쓴 뒤 ZEVO를 다시 여세요.</source>
        <translation>ZEVO could not be replaced automatically (folder permissions, or a copy that is not installed). The folder with the downloaded package was opened: unpack the package, copy its &quot;ZEVO&quot; folder over the installed ZEVO folder, and open ZEVO again.</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>이 운영체제용 파일이 목록에 없습니다.</source>
        <translation>The list has no file for this operating system.</translation>
    </message>
    <message>
        <source>내려받은 파일이 손상되었습니다(SHA-256이 맞지 않음). 파일을 지웠습니다.</source>
        <translation>The downloaded file is damaged (SHA-256 does not match). The file was deleted.</translation>
    </message>
    <message>
        <source>내려받은 파일의 크기가 맞지 않습니다. 파일을 지웠습니다.</source>
        <translation>The downloaded file has the wrong size. The file was deleted.</translation>
    </message>
    <message>
        <source>허용되지 않은 주소입니다.</source>
        <translation>The address is not allowed.</translation>
    </message>
    <message>
        <source>의 https 주소만 받습니다.</source>
        <translation>: only its https addresses are accepted.</translation>
    </message>
    <message>
        <source>임시 폴더에 쓸 수 없습니다.</source>
        <translation>Cannot write to the temporary folder.</translation>
    </message>
    <message>
        <source>내려받지 못했습니다. 인터넷 연결을 확인하고 다시 시도하세요.</source>
        <translation>Could not download. Check the internet connection and try again.</translation>
    </message>
    <message>
        <source>설치를 준비하지 못했습니다.</source>
        <translation>Could not prepare the installation.</translation>
    </message>
</context>
<context>
    <name>tolv::vision::AiCameraManager</name>
    <message>
        <source>입력 %1: AI 일시정지 (%2)</source>
        <translation>Input %1: AI paused (%2)</translation>
    </message>
    <message>
        <source>입력 %1: AI 카메라 다시 시작</source>
        <translation>Input %1: AI camera restarted</translation>
    </message>
</context>
<context>
    <name>QWidget</name>
    <message>
        <source>영상 통화</source>
        <translation>Video Call</translation>
    </message>
    <message>
        <source>게스트는 브라우저로 링크를 열어 참가합니다. 같은 네트워크의 게스트는 이 컴퓨터가 여는 페이지로, 인터넷의 게스트는 중계 서버를 거쳐 들어옵니다.</source>
        <translation>Guests join by opening the link in a browser. Guests on the same network come in through the page this computer opens, guests on the internet through the relay server.</translation>
    </message>
    <message>
        <source>원격 카메라·화면 입력도 이 포트·HTTPS·중계 서버 설정을 함께 씁니다 (연결 방식은 입력마다 고릅니다).</source>
        <translation>Remote camera and screen inputs use these port, HTTPS and relay server settings too (the connection type is chosen per input).</translation>
    </message>
    <message>
        <source>서버 상태:</source>
        <translation>Server Status:</translation>
    </message>
    <message>
        <source>이 컴퓨터만 (127.0.0.1)</source>
        <translation>This Computer Only (127.0.0.1)</translation>
    </message>
    <message>
        <source>로컬 네트워크 (같은 공유기·사내망)</source>
        <translation>Local Network (same router / office LAN)</translation>
    </message>
    <message>
        <source>중계 서버 (인터넷 어디서나)</source>
        <translation>Relay Server (anywhere on the internet)</translation>
    </message>
    <message>
        <source>게스트 연결:</source>
        <translation>Guest Connection:</translation>
    </message>
    <message>
        <source>중계 서버의 주소입니다. 시험할 때는 사설 IP 주소(https://192.168.0.10:8443 처럼 포트를 붙인 HTTPS 주소)나 127.0.0.1의 터널도 됩니다. 자체 서명 인증서는 그런 주소에서만 받아들입니다.</source>
        <translation>The relay server&apos;s address. For testing, a private IP address (an HTTPS address with its port, such as https://192.168.0.10:8443) or a tunnel on 127.0.0.1 also works. A self-signed certificate is accepted only at such addresses.</translation>
    </message>
    <message>
        <source>중계 서버 주소:</source>
        <translation>Relay Server Address:</translation>
    </message>
    <message>
        <source>고급: 서버 관리자·시험용 설정 보기</source>
        <translation>Advanced: show settings for server administrators and tests</translation>
    </message>
    <message>
        <source>중계 서버의 환경 파일 zevo.env에 있는 OPERATOR_KEY 값을 넣으세요</source>
        <translation>Enter the OPERATOR_KEY value from the relay server&apos;s environment file zevo.env</translation>
    </message>
    <message>
        <source>보기</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>운영자 키:</source>
        <translation>Operator Key:</translation>
    </message>
    <message>
        <source>포트:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>링크에 쓸 주소:</source>
        <translation>Address for Links:</translation>
    </message>
    <message>
        <source>HTTPS 사용 (로컬 네트워크)</source>
        <translation>Use HTTPS (Local Network)</translation>
    </message>
    <message>
        <source>브라우저는 보안 연결(HTTPS)에서만 카메라와 마이크를 줍니다. 이 컴퓨터(127.0.0.1)는 HTTPS 없이도 됩니다.</source>
        <translation>Browsers give the camera and microphone only over a secure connection (HTTPS). This computer (127.0.0.1) works without HTTPS.</translation>
    </message>
    <message>
        <source>비우면 자체 서명 인증서를 만들어 씁니다</source>
        <translation>Leave empty to create and use a self-signed certificate</translation>
    </message>
    <message>
        <source>인증서 (PEM):</source>
        <translation>Certificate (PEM):</translation>
    </message>
    <message>
        <source>PEM 인증서 (*.pem *.crt *.cer);;모든 파일 (*)</source>
        <translation>PEM certificates (*.pem *.crt *.cer);;All files (*)</translation>
    </message>
    <message>
        <source>개인 키 (PEM):</source>
        <translation>Private Key (PEM):</translation>
    </message>
    <message>
        <source>PEM 키 (*.pem *.key);;모든 파일 (*)</source>
        <translation>PEM keys (*.pem *.key);;All files (*)</translation>
    </message>
    <message>
        <source>통화 입력 그림의 크기. 새로 추가하는 통화 입력부터 적용됩니다.</source>
        <translation>The picture size of call inputs. Applies to call inputs added from now on.</translation>
    </message>
    <message>
        <source>게스트 화면 크기:</source>
        <translation>Guest Video Size:</translation>
    </message>
    <message>
        <source>인터넷 너머의 게스트용 STUN·TURN 서버 (JSON, RTCIceServer 배열). 비워 두면 같은 네트워크(LAN)의 게스트만 연결됩니다.</source>
        <translation>STUN and TURN servers for guests across the internet (JSON, an RTCIceServer array). Left empty, only guests on the same network (LAN) connect.</translation>
    </message>
    <message>
        <source>ICE 서버 (인터넷 게스트):</source>
        <translation>ICE Servers (Internet Guests):</translation>
    </message>
    <message>
        <source>자동</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>자동 (%1)</source>
        <translation>Auto (%1)</translation>
    </message>
    <message>
        <source>게스트는 인터넷 어디서나 링크로 들어옵니다. 이 컴퓨터는 중계 서버로 밖으로만 연결하므로 포트를 열거나 방화벽을 설정할 필요가 없고, 게스트에게 인증서 경고도 나오지 않습니다. 영상과 소리는 직접 연결되고, 직접 연결이 안 되는 네트워크에서는 중계 서버의 TURN을 거칩니다.</source>
        <translation>Guests come in by the link from anywhere on the internet. This computer only connects out to the relay server, so no port needs opening and no firewall setting is needed, and guests see no certificate warning. Video and sound connect directly; on networks where a direct connection fails they go through the relay server&apos;s TURN.</translation>
    </message>
    <message>
        <source>같은 네트워크의 휴대폰·PC가 링크로 들어올 수 있습니다. 처음 켤 때 Windows 방화벽이 허용할지 물을 수 있습니다 (개인 네트워크만 허용을 권장). HTTPS 자체 서명 인증서면 게스트가 처음 한 번 브라우저 경고를 넘겨야 합니다.</source>
        <translation>Phones and PCs on the same network can come in by the link. At the first start Windows Firewall may ask whether to allow it (allowing private networks only is advised). With a self-signed HTTPS certificate, guests must get past a browser warning once.</translation>
    </message>
    <message>
        <source>게스트 페이지는 이 컴퓨터(127.0.0.1)에서만 열립니다. 다른 기기의 게스트를 받으려면 로컬 네트워크나 중계 서버를 고르세요.</source>
        <translation>The guest page opens on this computer (127.0.0.1) only. To take guests on other devices, choose the local network or a relay server.</translation>
    </message>
    <message>
        <source>통화 서버 없음</source>
        <translation>No call server</translation>
    </message>
    <message>
        <source>찾아보기</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>파일 고르기</source>
        <translation>Choose File</translation>
    </message>
</context>
<context>
    <name>tolv::ui::InputForm</name>
    <message>
        <source>%1: 출력 해상도의 투명한 그림판입니다. 오버레이로 다른 입력 위에 올리거나, 배경 입력을 정해 그 위에 그립니다.</source>
        <translation>%1: a transparent drawing layer at output resolution. Put it over other inputs as an overlay, or choose a background input and draw over it.</translation>
    </message>
    <message>
        <source>배경:</source>
        <translation>Background:</translation>
    </message>
    <message>
        <source>투명 (오버레이로 다른 입력 위에)</source>
        <translation>Transparent (over other inputs as an overlay)</translation>
    </message>
    <message>
        <source>이 입력 위에 그리기:</source>
        <translation>Draw over this input:</translation>
    </message>
    <message>
        <source>입력 </source>
        <translation>Input </translation>
    </message>
    <message>
        <source>색:</source>
        <translation>Colour:</translation>
    </message>
    <message>
        <source>굵기:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>1080줄 화면의 픽셀. 출력 해상도에 맞춰 커집니다.</source>
        <translation>Pixels of a 1080-line picture; it scales with the output resolution.</translation>
    </message>
    <message>
        <source>자동 지움:</source>
        <translation>Auto-fade:</translation>
    </message>
    <message>
        <source>끔 (지울 때까지 남음)</source>
        <translation>Off (stays until cleared)</translation>
    </message>
    <message>
        <source>%1초 뒤 지움</source>
        <translation>Fade after %1 s</translation>
    </message>
    <message>
        <source>그림을 프리셋에 저장</source>
        <translation>Save the drawing in the preset</translation>
    </message>
    <message>
        <source>끄면(기본) 프리셋에는 이 입력의 설정만 저장되고 그림은 저장되지 않습니다.</source>
        <translation>When off (the default), the preset keeps only this input's settings, not the drawing.</translation>
    </message>
    <message>
        <source>그리는 곳: Preview·Output 모니터(모니터 위 막대의 그리기 단추), 그리기 창(입력 메뉴, 다른 화면에서 전체 화면), 태블릿 브라우저(웹 컨트롤러의 %1 페이지: 펜으로 그리고 손가락으로 이동·확대).</source>
        <translation>Where to draw: the Preview and Output monitors (the draw button on the monitor's bar), the drawing window (input menu, full screen on another display), a tablet browser (the web controller's %1 page: draw with the pen, move and zoom with fingers).</translation>
    </message>
</context>
<context>
    <name>BuiltinTitles</name>
    <message>
        <source>김민준</source>
        <translation>Kim Min-jun</translation>
    </message>
    <message>
        <source>보도국 기자</source>
        <translation>News Reporter</translation>
    </message>
    <message>
        <source>ZEVO 뉴스</source>
        <translation>ZEVO News</translation>
    </message>
    <message>
        <source>하단 자막 - 파랑</source>
        <translation>Lower Third - Blue</translation>
    </message>
    <message>
        <source>이서연</source>
        <translation>Lee Seo-yeon</translation>
    </message>
    <message>
        <source>현장 기자</source>
        <translation>Field Reporter</translation>
    </message>
    <message>
        <source>생방송</source>
        <translation>LIVE</translation>
    </message>
    <message>
        <source>하단 자막 - 빨강</source>
        <translation>Lower Third - Red</translation>
    </message>
    <message>
        <source>사진</source>
        <translation>Photo</translation>
    </message>
    <message>
        <source>박지훈</source>
        <translation>Park Ji-hoon</translation>
    </message>
    <message>
        <source>경제부 기자</source>
        <translation>Economy Desk Reporter</translation>
    </message>
    <message>
        <source>사진 하단 자막</source>
        <translation>Lower Third with Photo</translation>
    </message>
    <message>
        <source>속보</source>
        <translation>BREAKING</translation>
    </message>
    <message>
        <source>오늘 오후 서울 전역에 강풍 주의보가 내려졌습니다</source>
        <translation>A strong wind advisory was issued for all of Seoul this afternoon</translation>
    </message>
    <message>
        <source>띠 자막</source>
        <translation>Caption Strip</translation>
    </message>
    <message>
        <source>2026 신년 특집</source>
        <translation>2026 New Year Special</translation>
    </message>
    <message>
        <source>함께 만드는 내일</source>
        <translation>Building Tomorrow Together</translation>
    </message>
    <message>
        <source>전체 화면 제목</source>
        <translation>Full-Screen Title</translation>
    </message>
    <message>
        <source>대한경제연구원 선임연구원</source>
        <translation>Senior Fellow, Korea Economic Institute</translation>
    </message>
    <message>
        <source>인터뷰</source>
        <translation>INTERVIEW</translation>
    </message>
    <message>
        <source>ZEVO</source>
        <translation>ZEVO</translation>
    </message>
    <message>
        <source>이름 자막 - 파랑</source>
        <translation>Name Lower Third - Blue</translation>
    </message>
    <message>
        <source>이름 자막 - 빨강</source>
        <translation>Name Lower Third - Red</translation>
    </message>
    <message>
        <source>이름 자막 - 청록</source>
        <translation>Name Lower Third - Teal</translation>
    </message>
    <message>
        <source>최유나</source>
        <translation>Choi Yu-na</translation>
    </message>
    <message>
        <source>대변인</source>
        <translation>Spokesperson</translation>
    </message>
    <message>
        <source>한국환경단체연합</source>
        <translation>Korea Federation of Environmental Groups</translation>
    </message>
    <message>
        <source>단독</source>
        <translation>EXCLUSIVE</translation>
    </message>
    <message>
        <source>이름·소속 자막</source>
        <translation>Name and Affiliation</translation>
    </message>
    <message>
        <source>인물 사진</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>정하늘</source>
        <translation>Jung Ha-neul</translation>
    </message>
    <message>
        <source>서울시립대 도시공학과 교수</source>
        <translation>Professor of Urban Engineering, University of Seoul</translation>
    </message>
    <message>
        <source>사진 이름 자막</source>
        <translation>Name with Photo</translation>
    </message>
    <message>
        <source>한지민</source>
        <translation>Han Ji-min</translation>
    </message>
    <message>
        <source>국회 보건복지위원</source>
        <translation>Member, Health and Welfare Committee</translation>
    </message>
    <message>
        <source>라이브</source>
        <translation>LIVE</translation>
    </message>
    <message>
        <source>이름 자막 - 오른쪽</source>
        <translation>Name Lower Third - Right</translation>
    </message>
    <message>
        <source>오세훈</source>
        <translation>Oh Se-hoon</translation>
    </message>
    <message>
        <source>시민</source>
        <translation>Citizen</translation>
    </message>
    <message>
        <source>간단 이름 자막</source>
        <translation>Simple Name</translation>
    </message>
    <message>
        <source>윤서준</source>
        <translation>Yoon Seo-jun</translation>
    </message>
    <message>
        <source>목격자</source>
        <translation>Eyewitness</translation>
    </message>
    <message>
        <source>간단 이름 자막 - 오른쪽</source>
        <translation>Simple Name - Right</translation>
    </message>
    <message>
        <source>강도윤</source>
        <translation>Kang Do-yoon</translation>
    </message>
    <message>
        <source>여당 대표</source>
        <translation>Ruling Party Leader</translation>
    </message>
    <message>
        <source>임하은</source>
        <translation>Lim Ha-eun</translation>
    </message>
    <message>
        <source>야당 대표</source>
        <translation>Opposition Leader</translation>
    </message>
    <message>
        <source>두 사람 이름 자막</source>
        <translation>Two Names</translation>
    </message>
    <message>
        <source>국민의 안전이 무엇보다 우선되어야 합니다</source>
        <translation>The safety of the people must come before everything else</translation>
    </message>
    <message>
        <source>— 김민준 장관</source>
        <translation>— Minister Kim Min-jun</translation>
    </message>
    <message>
        <source>인용 자막</source>
        <translation>Quote</translation>
    </message>
    <message>
        <source>뉴스</source>
        <translation>NEWS</translation>
    </message>
    <message>
        <source>정부, 내년 예산안 국회 제출</source>
        <translation>Government submits next year's budget to the National Assembly</translation>
    </message>
    <message>
        <source>총지출 역대 최대 규모</source>
        <translation>Total spending at a record high</translation>
    </message>
    <message>
        <source>헤드라인</source>
        <translation>Headline</translation>
    </message>
    <message>
        <source>동해안 지역 규모 4.2 지진 발생</source>
        <translation>Magnitude 4.2 earthquake strikes the east coast</translation>
    </message>
    <message>
        <source>LIVE</source>
        <translation>LIVE</translation>
    </message>
    <message>
        <source>속보 자막</source>
        <translation>Breaking News</translation>
    </message>
    <message>
        <source>부산 해운대</source>
        <translation>Haeundae, Busan</translation>
    </message>
    <message>
        <source>장소 자막</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>기자 사진</source>
        <translation>Reporter photo</translation>
    </message>
    <message>
        <source>송지우 기자</source>
        <translation>Reporter Song Ji-woo</translation>
    </message>
    <message>
        <source>jiwoo.song@zevo.kr</source>
        <translation>jiwoo.song@zevo.kr</translation>
    </message>
    <message>
        <source>현장</source>
        <translation>ON SITE</translation>
    </message>
    <message>
        <source>기자 자막</source>
        <translation>Reporter</translation>
    </message>
    <message>
        <source>진행자</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>장은비</source>
        <translation>Jang Eun-bi</translation>
    </message>
    <message>
        <source>진행</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>출연자</source>
        <translation>Guest</translation>
    </message>
    <message>
        <source>노태현</source>
        <translation>Noh Tae-hyun</translation>
    </message>
    <message>
        <source>정치평론가</source>
        <translation>Political Commentator</translation>
    </message>
    <message>
        <source>대담</source>
        <translation>TALK</translation>
    </message>
    <message>
        <source>대담 자막</source>
        <translation>Interview</translation>
    </message>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>오늘의 수다 주제: 첫 월급</source>
        <translation>Today's chat: our first paycheck</translation>
    </message>
    <message>
        <source>TALK</source>
        <translation>TALK</translation>
    </message>
    <message>
        <source>토크 주제</source>
        <translation>Talk Topic</translation>
    </message>
    <message>
        <source>게스트 사진</source>
        <translation>Guest photo</translation>
    </message>
    <message>
        <source>유재석</source>
        <translation>Yoo Jae-seok</translation>
    </message>
    <message>
        <source>오늘의 게스트</source>
        <translation>Today's Guest</translation>
    </message>
    <message>
        <source>NEW</source>
        <translation>NEW</translation>
    </message>
    <message>
        <source>토크 게스트</source>
        <translation>Talk Guest</translation>
    </message>
    <message>
        <source>MC</source>
        <translation>MC</translation>
    </message>
    <message>
        <source>하하</source>
        <translation>Haha</translation>
    </message>
    <message>
        <source>이름표</source>
        <translation>Name Tag</translation>
    </message>
    <message>
        <source>청팀</source>
        <translation>Blue Team</translation>
    </message>
    <message>
        <source>홍팀</source>
        <translation>Red Team</translation>
    </message>
    <message>
        <source>VS</source>
        <translation>VS</translation>
    </message>
    <message>
        <source>결승전</source>
        <translation>FINAL</translation>
    </message>
    <message>
        <source>대결</source>
        <translation>Versus</translation>
    </message>
    <message>
        <source>2026 한국 미디어 콘퍼런스</source>
        <translation>2026 Korea Media Conference</translation>
    </message>
    <message>
        <source>서울 코엑스 그랜드볼룸</source>
        <translation>COEX Grand Ballroom, Seoul</translation>
    </message>
    <message>
        <source>2026년 3월 12일 ~ 14일</source>
        <translation>12 to 14 March 2026</translation>
    </message>
    <message>
        <source>행사 제목</source>
        <translation>Event Title</translation>
    </message>
    <message>
        <source>세션 2</source>
        <translation>SESSION 2</translation>
    </message>
    <message>
        <source>생성형 AI와 방송의 미래</source>
        <translation>Generative AI and the Future of Broadcasting</translation>
    </message>
    <message>
        <source>제2 회의실</source>
        <translation>Conference Room 2</translation>
    </message>
    <message>
        <source>발표 한소희</source>
        <translation>Speaker Han So-hee</translation>
    </message>
    <message>
        <source>세션 안내</source>
        <translation>Session</translation>
    </message>
    <message>
        <source>연사 사진</source>
        <translation>Speaker photo</translation>
    </message>
    <message>
        <source>서지민 박사</source>
        <translation>Dr. Seo Ji-min</translation>
    </message>
    <message>
        <source>한국미디어연구소 소장</source>
        <translation>Director, Korea Media Institute</translation>
    </message>
    <message>
        <source>기조연설</source>
        <translation>Keynote</translation>
    </message>
    <message>
        <source>연사 소개</source>
        <translation>Speaker</translation>
    </message>
    <message>
        <source>오늘의 일정</source>
        <translation>Today's Agenda</translation>
    </message>
    <message>
        <source>10:00 개회식</source>
        <translation>10:00 Opening</translation>
    </message>
    <message>
        <source>11:00 기조연설</source>
        <translation>11:00 Keynote</translation>
    </message>
    <message>
        <source>13:30 패널 토론</source>
        <translation>13:30 Panel</translation>
    </message>
    <message>
        <source>15:00 네트워킹</source>
        <translation>15:00 Networking</translation>
    </message>
    <message>
        <source>17:00 폐회</source>
        <translation>17:00 Closing</translation>
    </message>
    <message>
        <source>장소: 그랜드볼룸</source>
        <translation>Venue: Grand Ballroom</translation>
    </message>
    <message>
        <source>행사 일정</source>
        <translation>Agenda</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>Q</translation>
    </message>
    <message>
        <source>지역 방송의 생존 전략은 무엇입니까?</source>
        <translation>What is the survival strategy for local broadcasters?</translation>
    </message>
    <message>
        <source>질문자: 대학생 이도현</source>
        <translation>Asked by: student Lee Do-hyun</translation>
    </message>
    <message>
        <source>질문 3</source>
        <translation>Question 3</translation>
    </message>
    <message>
        <source>질의응답</source>
        <translation>Q&amp;A</translation>
    </message>
    <message>
        <source>올해의 프로그램상</source>
        <translation>Programme of the Year</translation>
    </message>
    <message>
        <source>우리 동네 이야기</source>
        <translation>Our Neighbourhood Stories</translation>
    </message>
    <message>
        <source>제12회 지역방송대상</source>
        <translation>12th Local Broadcasting Awards</translation>
    </message>
    <message>
        <source>시상</source>
        <translation>Award</translation>
    </message>
    <message>
        <source>믿음으로 사는 삶</source>
        <translation>A Life Lived by Faith</translation>
    </message>
    <message>
        <source>김은혜 목사</source>
        <translation>Pastor Kim Eun-hye</translation>
    </message>
    <message>
        <source>설교 제목</source>
        <translation>Sermon Title</translation>
    </message>
    <message>
        <source>여호와는 나의 목자시니 내게 부족함이 없으리로다</source>
        <translation>The Lord is my shepherd; I shall not want</translation>
    </message>
    <message>
        <source>시편 23:1</source>
        <translation>Psalm 23:1</translation>
    </message>
    <message>
        <source>성경 구절</source>
        <translation>Bible Verse</translation>
    </message>
    <message>
        <source>수고하고 무거운 짐 진 자들아 다 내게로 오라 내가 너희를 쉬게 하리라</source>
        <translation>Come to me, all you who are weary and burdened, and I will give you rest</translation>
    </message>
    <message>
        <source>마태복음 11:28</source>
        <translation>Matthew 11:28</translation>
    </message>
    <message>
        <source>오늘의 말씀</source>
        <translation>Today's Word</translation>
    </message>
    <message>
        <source>성경 구절 - 전체 화면</source>
        <translation>Bible Verse - Full Screen</translation>
    </message>
    <message>
        <source>선수 사진</source>
        <translation>Player photo</translation>
    </message>
    <message>
        <source>손흥민</source>
        <translation>Son Heung-min</translation>
    </message>
    <message>
        <source>공격수 · 대한민국</source>
        <translation>Forward · Korea</translation>
    </message>
    <message>
        <source>토트넘</source>
        <translation>Tottenham</translation>
    </message>
    <message>
        <source>선수 소개</source>
        <translation>Player</translation>
    </message>
    <message>
        <source>IN  이강인</source>
        <translation>IN  Lee Kang-in</translation>
    </message>
    <message>
        <source>OUT  황희찬</source>
        <translation>OUT  Hwang Hee-chan</translation>
    </message>
    <message>
        <source>선수 교체 67'</source>
        <translation>Substitution 67'</translation>
    </message>
    <message>
        <source>선수 교체</source>
        <translation>Substitution</translation>
    </message>
    <message>
        <source>상품 사진</source>
        <translation>Product photo</translation>
    </message>
    <message>
        <source>무선 이어폰 프로</source>
        <translation>Wireless Earbuds Pro</translation>
    </message>
    <message>
        <source>89,000원</source>
        <translation>KRW 89,000</translation>
    </message>
    <message>
        <source>지금 주문하세요</source>
        <translation>Order now</translation>
    </message>
    <message>
        <source>129,000원</source>
        <translation>KRW 129,000</translation>
    </message>
    <message>
        <source>상품 소개</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>곧 시작합니다</source>
        <translation>Starting Soon</translation>
    </message>
    <message>
        <source>잠시만 기다려 주세요</source>
        <translation>Please stay with us</translation>
    </message>
    <message>
        <source>방송 시작 전</source>
        <translation>Starting Soon</translation>
    </message>
    <message>
        <source>잠시 후 돌아옵니다</source>
        <translation>Be Right Back</translation>
    </message>
    <message>
        <source>쉬는 시간 10분</source>
        <translation>10-minute break</translation>
    </message>
    <message>
        <source>15:30 재개</source>
        <translation>Back at 15:30</translation>
    </message>
    <message>
        <source>시청해 주셔서 감사합니다</source>
        <translation>Thanks for watching</translation>
    </message>
    <message>
        <source>다음 방송에서 만나요</source>
        <translation>See you next stream</translation>
    </message>
    <message>
        <source>구독과 좋아요</source>
        <translation>Subscribe &amp; like</translation>
    </message>
    <message>
        <source>@zevo_live</source>
        <translation>@zevo_live</translation>
    </message>
    <message>
        <source>방송 종료</source>
        <translation>Stream Ending</translation>
    </message>
    <message>
        <source>봄날</source>
        <translation>Spring Day</translation>
    </message>
    <message>
        <source>방탄소년단</source>
        <translation>BTS</translation>
    </message>
    <message>
        <source>정규 2집 〈YOU NEVER WALK ALONE〉</source>
        <translation>2nd album &lt;YOU NEVER WALK ALONE&gt;</translation>
    </message>
    <message>
        <source>곡 제목</source>
        <translation>Song Title</translation>
    </message>
    <message>
        <source>작사 김이나</source>
        <translation>Lyrics by Kim Eana</translation>
    </message>
    <message>
        <source>작곡 박진영</source>
        <translation>Music by Park Jin-young</translation>
    </message>
    <message>
        <source>편곡 이한별</source>
        <translation>Arranged by Lee Han-byeol</translation>
    </message>
    <message>
        <source>CREDITS</source>
        <translation>CREDITS</translation>
    </message>
    <message>
        <source>음악 크레디트</source>
        <translation>Music Credits</translation>
    </message>
    <message>
        <source>앨범 표지</source>
        <translation>Album cover</translation>
    </message>
    <message>
        <source>밤양갱</source>
        <translation>Bam Yang Gang</translation>
    </message>
    <message>
        <source>비비</source>
        <translation>BIBI</translation>
    </message>
    <message>
        <source>지금 재생 중</source>
        <translation>Now Playing</translation>
    </message>
    <message>
        <source>로고</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>로고 표시</source>
        <translation>Logo Bug</translation>
    </message>
    <message>
        <source>가운데 큰 자막</source>
        <translation>Big centred caption</translation>
    </message>
    <message>
        <source>가운데 자막</source>
        <translation>Centre Caption</translation>
    </message>
    <message>
        <source>배지</source>
        <translation>Badge</translation>
    </message>
    <message>
        <source>자료 화면</source>
        <translation>ARCHIVE</translation>
    </message>
    <message>
        <source>자료 화면 표시</source>
        <translation>Archive Footage</translation>
    </message>
    <message>
        <source>영상 제공: 시청자 제보</source>
        <translation>Video: viewer submission</translation>
    </message>
    <message>
        <source>영상 제공</source>
        <translation>Footage Credit</translation>
    </message>
    <message>
        <source>오늘 진짜 대박이다!</source>
        <translation>Today is absolutely amazing!</translation>
    </message>
    <message>
        <source>지수</source>
        <translation>Jisoo</translation>
    </message>
    <message>
        <source>말풍선 - 왼쪽</source>
        <translation>Speech Bubble - Left</translation>
    </message>
    <message>
        <source>나도 그렇게 생각해</source>
        <translation>I think so too</translation>
    </message>
    <message>
        <source>제니</source>
        <translation>Jennie</translation>
    </message>
    <message>
        <source>말풍선 - 오른쪽</source>
        <translation>Speech Bubble - Right</translation>
    </message>
    <message>
        <source>배고프다... 뭐 먹지?</source>
        <translation>So hungry... what should I eat?</translation>
    </message>
    <message>
        <source>생각 풍선</source>
        <translation>Thought Bubble</translation>
    </message>
    <message>
        <source>진짜 웃겨</source>
        <translation>So funny</translation>
    </message>
    <message>
        <source>강조 자막 - 노랑</source>
        <translation>Emphasis Caption - Yellow</translation>
    </message>
    <message>
        <source>강조 자막 - 분홍</source>
        <translation>Emphasis Caption - Pink</translation>
    </message>
    <message>
        <source>강조 자막 - 파랑</source>
        <translation>Emphasis Caption - Blue</translation>
    </message>
    <message>
        <source>주 하나님 지으신 모든 세계
내 마음 속에 그리어 볼 때</source>
        <translation>O Lord my God, when I in awesome wonder
Consider all the worlds thy hands have made</translation>
    </message>
    <message>
        <source>찬양</source>
        <translation>Praise</translation>
    </message>
    <message>
        <source>찬양 가사</source>
        <translation>Worship Lyrics</translation>
    </message>
    <message>
        <source>나 같은 죄인 살리신
그 은혜 놀라워
잃었던 생명 찾았고
광명을 얻었네</source>
        <translation>Amazing grace, how sweet the sound
That saved a wretch like me
I once was lost, but now am found
Was blind, but now I see</translation>
    </message>
    <message>
        <source>나 같은 죄인 살리신</source>
        <translation>Amazing Grace</translation>
    </message>
    <message>
        <source>찬양 가사 - 전체 화면</source>
        <translation>Worship Lyrics - Full Screen</translation>
    </message>
    <message>
        <source>코스피 2,700선 회복 · 내일 전국 맑음 · 프로야구 개막전 매진</source>
        <translation>KOSPI back above 2,700 · Clear skies nationwide tomorrow · Baseball opener sold out</translation>
    </message>
    <message>
        <source>티커 - 파랑</source>
        <translation>Ticker - Blue</translation>
    </message>
    <message>
        <source>티커 - 빨강</source>
        <translation>Ticker - Red</translation>
    </message>
    <message>
        <source>시계</source>
        <translation>Clock</translation>
    </message>
    <message>
        <source>카운트다운</source>
        <translation>Countdown</translation>
    </message>
    <message>
        <source>행사 시작까지</source>
        <translation>The event starts in</translation>
    </message>
    <message>
        <source>행사 카운트다운</source>
        <translation>Event Countdown</translation>
    </message>
    <message>
        <source>전반</source>
        <translation>1H</translation>
    </message>
    <message>
        <source>경기 시계</source>
        <translation>Match Clock</translation>
    </message>
    <message>
        <source>타임딜 종료까지</source>
        <translation>Time deal ends in</translation>
    </message>
    <message>
        <source>30%</source>
        <translation>30%</translation>
    </message>
    <message>
        <source>타임딜</source>
        <translation>Time Deal</translation>
    </message>
    <message>
        <source>디지털 시계</source>
        <translation>Digital Clock</translation>
    </message>
    <message>
        <source>날짜 시계</source>
        <translation>Date and Time</translation>
    </message>
    <message>
        <source>서울</source>
        <translation>SEOUL</translation>
    </message>
    <message>
        <source>부산</source>
        <translation>BUSAN</translation>
    </message>
    <message>
        <source>후반 32분</source>
        <translation>2H 32'</translation>
    </message>
    <message>
        <source>점수판</source>
        <translation>Scoreboard</translation>
    </message>
    <message>
        <source>울산</source>
        <translation>ULS</translation>
    </message>
    <message>
        <source>전북</source>
        <translation>JEO</translation>
    </message>
    <message>
        <source>스코어 버그</source>
        <translation>Score Bug</translation>
    </message>
    <message>
        <source>한국</source>
        <translation>KOR</translation>
    </message>
    <message>
        <source>일본</source>
        <translation>JPN</translation>
    </message>
    <message>
        <source>후반 12분</source>
        <translation>2H 12'</translation>
    </message>
    <message>
        <source>스코어 버그 - 사선</source>
        <translation>Score Bug - Slanted</translation>
    </message>
    <message>
        <source>LG</source>
        <translation>LG</translation>
    </message>
    <message>
        <source>두산</source>
        <translation>DOO</translation>
    </message>
    <message>
        <source>9회말</source>
        <translation>B9</translation>
    </message>
    <message>
        <source>2아웃</source>
        <translation>2 OUT</translation>
    </message>
    <message>
        <source>야구 점수판</source>
        <translation>Baseball Scoreboard</translation>
    </message>
    <message>
        <source>프로필</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>@zevo_official</source>
        <translation>@zevo_official</translation>
    </message>
    <message>
        <source>팔로우</source>
        <translation>Follow</translation>
    </message>
    <message>
        <source>소셜 계정</source>
        <translation>Social Handle</translation>
    </message>
    <message>
        <source>구독하기</source>
        <translation>Subscribe</translation>
    </message>
    <message>
        <source>구독자 12만 명</source>
        <translation>120K subscribers</translation>
    </message>
    <message>
        <source>구독 안내</source>
        <translation>Subscribe</translation>
    </message>
    <message>
        <source>하늘바라기</source>
        <translation>SkyGazer</translation>
    </message>
    <message>
        <source>오늘 방송 너무 재밌어요!</source>
        <translation>Today's stream is so much fun!</translation>
    </message>
    <message>
        <source>채팅 말풍선</source>
        <translation>Chat Message</translation>
    </message>
    <message>
        <source>아이콘</source>
        <translation>Icon</translation>
    </message>
    <message>
        <source>@zevo.tv</source>
        <translation>@zevo.tv</translation>
    </message>
    <message>
        <source>SNS 안내</source>
        <translation>Social Media</translation>
    </message>
    <message>
        <source>QR로 참여하세요</source>
        <translation>Scan to join</translation>
    </message>
    <message>
        <source>참여하기</source>
        <translation>Join in</translation>
    </message>
    <message>
        <source>QR 코드</source>
        <translation>QR Code</translation>
    </message>
    <message>
        <source>세
로
자
막</source>
        <translation>V
E
R
T</translation>
    </message>
    <message>
        <source>세로 자막</source>
        <translation>Vertical Caption</translation>
    </message>
    <message>
        <source>김
민
준</source>
        <translation>K
I
M</translation>
    </message>
    <message>
        <source>앵
커</source>
        <translation>A
N</translation>
    </message>
    <message>
        <source>세로 이름 자막</source>
        <translation>Vertical Name</translation>
    </message>
    <message>
        <source>작은 변화가 큰 차이를 만듭니다</source>
        <translation>Small changes make a big difference</translation>
    </message>
    <message>
        <source>— 이지은</source>
        <translation>— Lee Ji-eun</translation>
    </message>
    <message>
        <source>세로 인용</source>
        <translation>Vertical Quote</translation>
    </message>
    <message>
        <source>스팅어 - 스윕</source>
        <translation>Stinger - Sweep</translation>
    </message>
    <message>
        <source>Z</source>
        <translation>Z</translation>
    </message>
    <message>
        <source>스팅어 - 분할</source>
        <translation>Stinger - Split</translation>
    </message>
    <message>
        <source>{0:HH:mm:ss}</source>
        <translation>{0:HH:mm:ss}</translation>
    </message>
    <message>
        <source>{0:MM.dd}</source>
        <translation>{0:MM.dd}</translation>
    </message>
    <message>
        <source>{0:HH:mm}</source>
        <translation>{0:HH:mm}</translation>
    </message>
    <message>
        <source>{0:yyyy.MM.dd (ddd)}</source>
        <translation>{0:yyyy.MM.dd (ddd)}</translation>
    </message>
    <message>
        <source>“</source>
        <translation>“</translation>
    </message>
    <message>
        <source>14:00</source>
        <translation>14:00</translation>
    </message>
    <message>
        <source>{0:yyyy.MM.dd}</source>
        <translation>{0:yyyy.MM.dd}</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>{0:HH:mm} KST</source>
        <translation>{0:HH:mm} KST</translation>
    </message>
    <message>
        <source>05:00</source>
        <translation>05:00</translation>
    </message>
    <message>
        <source>45:00</source>
        <translation>45:00</translation>
    </message>
    <message>
        <source>+3</source>
        <translation>+3</translation>
    </message>
    <message>
        <source>{0:yyyy-MM-dd ddd}</source>
        <translation>{0:yyyy-MM-dd ddd}</translation>
    </message>
    <message>
        <source>{0:tt h:mm}</source>
        <translation>{0:tt h:mm}</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>67'</source>
        <translation>67'</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>https://zevo.kr/live</source>
        <translation>https://zevo.kr/live</translation>
    </message>
</context>
<context>
    <name>FunctionCatalogue</name>
    <message>
        <source>Activator 새로 고침</source>
        <translation>Refreshes Activator</translation>
    </message>
    <message>
        <source>Call Manager 표시/숨기기 전환</source>
        <translation>Shows or hides Call Manager</translation>
    </message>
    <message>
        <source>키 누름 보내기</source>
        <translation>Sends a key press</translation>
    </message>
    <message>
        <source>단축키를 실행할 키</source>
        <translation>The key whose shortcuts run</translation>
    </message>
    <message>
        <source>Keys 보내기</source>
        <translation>Sends Keys</translation>
    </message>
    <message>
        <source>Dynamic Value 1 설정</source>
        <translation>Sets Dynamic Value 1</translation>
    </message>
    <message>
        <source>동적 값 1(Dynamic1)에 담을 텍스트</source>
        <translation>The text that dynamic value 1 (Dynamic1) holds</translation>
    </message>
    <message>
        <source>Dynamic Value 2 설정</source>
        <translation>Sets Dynamic Value 2</translation>
    </message>
    <message>
        <source>동적 값 2(Dynamic2)에 담을 텍스트</source>
        <translation>The text that dynamic value 2 (Dynamic2) holds</translation>
    </message>
    <message>
        <source>Dynamic Value 3 설정</source>
        <translation>Sets Dynamic Value 3</translation>
    </message>
    <message>
        <source>동적 값 3(Dynamic3)에 담을 텍스트</source>
        <translation>The text that dynamic value 3 (Dynamic3) holds</translation>
    </message>
    <message>
        <source>Dynamic Value 4 설정</source>
        <translation>Sets Dynamic Value 4</translation>
    </message>
    <message>
        <source>동적 값 4(Dynamic4)에 담을 텍스트</source>
        <translation>The text that dynamic value 4 (Dynamic4) holds</translation>
    </message>
    <message>
        <source>Production Clock 1 Message 설정</source>
        <translation>Sets Production Clock 1 Message</translation>
    </message>
    <message>
        <source>Production Clock 1 Type 설정</source>
        <translation>Sets Production Clock 1 Type</translation>
    </message>
    <message>
        <source>Production Clock 2 Message 설정</source>
        <translation>Sets Production Clock 2 Message</translation>
    </message>
    <message>
        <source>Production Clock 2 Type 설정</source>
        <translation>Sets Production Clock 2 Type</translation>
    </message>
    <message>
        <source>마지막으로 닫은 입력 되살리기</source>
        <translation>Brings back the input closed last</translation>
    </message>
    <message>
        <source>Audio 실행</source>
        <translation>Runs Audio</translation>
    </message>
    <message>
        <source>소리를 바꿀 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose sound changes (empty: the preview input)</translation>
    </message>
    <message>
        <source>Audio AI 실행</source>
        <translation>Runs Audio AI</translation>
    </message>
    <message>
        <source>AI 오디오 설정을 바꿀 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose AI audio setting changes (empty: the preview input)</translation>
    </message>
    <message>
        <source>Audio AI 끄기</source>
        <translation>Turns off Audio AI</translation>
    </message>
    <message>
        <source>Audio AI 켜기</source>
        <translation>Turns on Audio AI</translation>
    </message>
    <message>
        <source>Audio 자동</source>
        <translation>Runs automatic Audio</translation>
    </message>
    <message>
        <source>Audio Auto 끄기</source>
        <translation>Turns off Audio Auto</translation>
    </message>
    <message>
        <source>Audio Auto 켜기</source>
        <translation>Turns on Audio Auto</translation>
    </message>
    <message>
        <source>Audio Bus 실행</source>
        <translation>Runs Audio Bus</translation>
    </message>
    <message>
        <source>버스 배정을 바꿀 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose bus assignment changes (empty: the preview input)</translation>
    </message>
    <message>
        <source>입력을 보내거나 뺄 버스 (비우면 마스터)</source>
        <translation>The bus the input is sent to or taken off (empty: the master)</translation>
    </message>
    <message>
        <source>Audio Bus 끄기</source>
        <translation>Turns off Audio Bus</translation>
    </message>
    <message>
        <source>Audio Bus 켜기</source>
        <translation>Turns on Audio Bus</translation>
    </message>
    <message>
        <source>Audio Mixer 표시/숨기기 전환</source>
        <translation>Shows or hides Audio Mixer</translation>
    </message>
    <message>
        <source>Audio 끄기</source>
        <translation>Turns off Audio</translation>
    </message>
    <message>
        <source>Audio 켜기</source>
        <translation>Turns on Audio</translation>
    </message>
    <message>
        <source>Bus A Audio 실행</source>
        <translation>Runs Bus A Audio</translation>
    </message>
    <message>
        <source>Bus A Audio 끄기</source>
        <translation>Turns off Bus A Audio</translation>
    </message>
    <message>
        <source>Bus A Audio 켜기</source>
        <translation>Turns on Bus A Audio</translation>
    </message>
    <message>
        <source>Bus A Audio Plugin 끄기</source>
        <translation>Turns off Bus A Audio Plugin</translation>
    </message>
    <message>
        <source>Bus A Audio Plugin 켜기</source>
        <translation>Turns on Bus A Audio Plugin</translation>
    </message>
    <message>
        <source>Bus A Audio Plugin 켜기/끄기 전환</source>
        <translation>Toggles Bus A Audio Plugin</translation>
    </message>
    <message>
        <source>Bus A Audio Plugin 표시</source>
        <translation>Shows Bus A Audio Plugin</translation>
    </message>
    <message>
        <source>Bus B Audio 실행</source>
        <translation>Runs Bus B Audio</translation>
    </message>
    <message>
        <source>Bus B Audio 끄기</source>
        <translation>Turns off Bus B Audio</translation>
    </message>
    <message>
        <source>Bus B Audio 켜기</source>
        <translation>Turns on Bus B Audio</translation>
    </message>
    <message>
        <source>Bus B Audio Plugin 끄기</source>
        <translation>Turns off Bus B Audio Plugin</translation>
    </message>
    <message>
        <source>Bus B Audio Plugin 켜기</source>
        <translation>Turns on Bus B Audio Plugin</translation>
    </message>
    <message>
        <source>Bus B Audio Plugin 켜기/끄기 전환</source>
        <translation>Toggles Bus B Audio Plugin</translation>
    </message>
    <message>
        <source>Bus B Audio Plugin 표시</source>
        <translation>Shows Bus B Audio Plugin</translation>
    </message>
    <message>
        <source>Bus X Audio 실행</source>
        <translation>Runs Bus X Audio</translation>
    </message>
    <message>
        <source>켜거나 끌 버스 (M: 마스터)</source>
        <translation>The bus to switch on or off (M: the master)</translation>
    </message>
    <message>
        <source>Bus X Audio 끄기</source>
        <translation>Turns off Bus X Audio</translation>
    </message>
    <message>
        <source>Bus X Audio 켜기</source>
        <translation>Turns on Bus X Audio</translation>
    </message>
    <message>
        <source>Bus X Send To Master 실행</source>
        <translation>Runs Bus X Send To Master</translation>
    </message>
    <message>
        <source>마스터로 보내기를 바꿀 버스</source>
        <translation>The bus whose send to the master changes</translation>
    </message>
    <message>
        <source>Bus X Send To Master 끄기</source>
        <translation>Turns off Bus X Send To Master</translation>
    </message>
    <message>
        <source>Bus X Send To Master 켜기</source>
        <translation>Turns on Bus X Send To Master</translation>
    </message>
    <message>
        <source>Bus X Solo 실행</source>
        <translation>Runs Bus X Solo</translation>
    </message>
    <message>
        <source>솔로를 바꿀 버스 (M: 마스터)</source>
        <translation>The bus whose solo changes (M: the master)</translation>
    </message>
    <message>
        <source>Bus X Solo 끄기</source>
        <translation>Turns off Bus X Solo</translation>
    </message>
    <message>
        <source>Bus X Solo 켜기</source>
        <translation>Turns on Bus X Solo</translation>
    </message>
    <message>
        <source>Master Audio 실행</source>
        <translation>Runs Master Audio</translation>
    </message>
    <message>
        <source>Master Audio 끄기</source>
        <translation>Turns off Master Audio</translation>
    </message>
    <message>
        <source>Master Audio 켜기</source>
        <translation>Turns on Master Audio</translation>
    </message>
    <message>
        <source>Master Audio Plugin 끄기</source>
        <translation>Turns off Master Audio Plugin</translation>
    </message>
    <message>
        <source>Master Audio Plugin 켜기</source>
        <translation>Turns on Master Audio Plugin</translation>
    </message>
    <message>
        <source>Master Audio Plugin 켜기/끄기 전환</source>
        <translation>Toggles Master Audio Plugin</translation>
    </message>
    <message>
        <source>Master Audio Plugin 표시</source>
        <translation>Shows Master Audio Plugin</translation>
    </message>
    <message>
        <source>Audio Input Channels 설정</source>
        <translation>Sets Audio Input Channels</translation>
    </message>
    <message>
        <source>장치 채널을 고를 카메라나 오디오 장치 입력 (비우면 미리보기 입력)</source>
        <translation>The camera or audio device input whose device channels are chosen (empty: the preview input)</translation>
    </message>
    <message>
        <source>입력이 받을 장치 채널 (한 쌍 또는 한 채널)</source>
        <translation>The device channels the input takes (a pair or one channel)</translation>
    </message>
    <message>
        <source>Audio Role 설정</source>
        <translation>Sets Audio Role</translation>
    </message>
    <message>
        <source>입력의 오디오 역할 (마이크 또는 배경 음악 종류)</source>
        <translation>The input&apos;s audio role (a microphone or a kind of background music)</translation>
    </message>
    <message>
        <source>Balance 설정</source>
        <translation>Sets Balance</translation>
    </message>
    <message>
        <source>좌우 균형 (-1: 왼쪽, 0: 가운데, 1: 오른쪽)</source>
        <translation>The left-right balance (-1: left, 0: centre, 1: right)</translation>
    </message>
    <message>
        <source>Browser Audio Capture 설정</source>
        <translation>Sets Browser Audio Capture</translation>
    </message>
    <message>
        <source>소리를 받을 곳을 바꿀 웹 브라우저 입력 (비우면 미리보기 입력)</source>
        <translation>The web browser input whose sound capture changes (empty: the preview input)</translation>
    </message>
    <message>
        <source>소리를 페이지 안에서 받을지 프로세스 루프백으로 받을지</source>
        <translation>Whether the sound is captured inside the page or by a process loopback</translation>
    </message>
    <message>
        <source>Bus A Gain 설정</source>
        <translation>Sets Bus A Gain</translation>
    </message>
    <message>
        <source>버스 A의 새 게인, dB</source>
        <translation>Bus A&apos;s new gain in dB</translation>
    </message>
    <message>
        <source>Bus A Volume 설정</source>
        <translation>Sets Bus A Volume</translation>
    </message>
    <message>
        <source>버스 A의 새 음량 (진행 중인 페이드는 멈춤)</source>
        <translation>Bus A&apos;s new volume (a running fade stops)</translation>
    </message>
    <message>
        <source>Bus A Volume Fade 설정</source>
        <translation>Sets Bus A Volume Fade</translation>
    </message>
    <message>
        <source>버스 A를 페이드할 목표 음량과 걸리는 시간</source>
        <translation>The volume to fade bus A to and how long the fade takes</translation>
    </message>
    <message>
        <source>Bus B Gain 설정</source>
        <translation>Sets Bus B Gain</translation>
    </message>
    <message>
        <source>버스 B의 새 게인, dB</source>
        <translation>Bus B&apos;s new gain in dB</translation>
    </message>
    <message>
        <source>Bus B Volume 설정</source>
        <translation>Sets Bus B Volume</translation>
    </message>
    <message>
        <source>버스 B의 새 음량 (진행 중인 페이드는 멈춤)</source>
        <translation>Bus B&apos;s new volume (a running fade stops)</translation>
    </message>
    <message>
        <source>Bus B Volume Fade 설정</source>
        <translation>Sets Bus B Volume Fade</translation>
    </message>
    <message>
        <source>버스 B를 페이드할 목표 음량과 걸리는 시간</source>
        <translation>The volume to fade bus B to and how long the fade takes</translation>
    </message>
    <message>
        <source>Bus C Gain 설정</source>
        <translation>Sets Bus C Gain</translation>
    </message>
    <message>
        <source>버스 C의 새 게인, dB</source>
        <translation>Bus C&apos;s new gain in dB</translation>
    </message>
    <message>
        <source>Bus C Volume 설정</source>
        <translation>Sets Bus C Volume</translation>
    </message>
    <message>
        <source>버스 C의 새 음량 (진행 중인 페이드는 멈춤)</source>
        <translation>Bus C&apos;s new volume (a running fade stops)</translation>
    </message>
    <message>
        <source>Bus C Volume Fade 설정</source>
        <translation>Sets Bus C Volume Fade</translation>
    </message>
    <message>
        <source>버스 C를 페이드할 목표 음량과 걸리는 시간</source>
        <translation>The volume to fade bus C to and how long the fade takes</translation>
    </message>
    <message>
        <source>Bus D Gain 설정</source>
        <translation>Sets Bus D Gain</translation>
    </message>
    <message>
        <source>버스 D의 새 게인, dB</source>
        <translation>Bus D&apos;s new gain in dB</translation>
    </message>
    <message>
        <source>Bus D Volume 설정</source>
        <translation>Sets Bus D Volume</translation>
    </message>
    <message>
        <source>버스 D의 새 음량 (진행 중인 페이드는 멈춤)</source>
        <translation>Bus D&apos;s new volume (a running fade stops)</translation>
    </message>
    <message>
        <source>Bus D Volume Fade 설정</source>
        <translation>Sets Bus D Volume Fade</translation>
    </message>
    <message>
        <source>버스 D를 페이드할 목표 음량과 걸리는 시간</source>
        <translation>The volume to fade bus D to and how long the fade takes</translation>
    </message>
    <message>
        <source>Bus E Gain 설정</source>
        <translation>Sets Bus E Gain</translation>
    </message>
    <message>
        <source>버스 E의 새 게인, dB</source>
        <translation>Bus E&apos;s new gain in dB</translation>
    </message>
    <message>
        <source>Bus E Volume 설정</source>
        <translation>Sets Bus E Volume</translation>
    </message>
    <message>
        <source>버스 E의 새 음량 (진행 중인 페이드는 멈춤)</source>
        <translation>Bus E&apos;s new volume (a running fade stops)</translation>
    </message>
    <message>
        <source>Bus E Volume Fade 설정</source>
        <translation>Sets Bus E Volume Fade</translation>
    </message>
    <message>
        <source>버스 E를 페이드할 목표 음량과 걸리는 시간</source>
        <translation>The volume to fade bus E to and how long the fade takes</translation>
    </message>
    <message>
        <source>Bus F Gain 설정</source>
        <translation>Sets Bus F Gain</translation>
    </message>
    <message>
        <source>버스 F의 새 게인, dB</source>
        <translation>Bus F&apos;s new gain in dB</translation>
    </message>
    <message>
        <source>Bus F Volume 설정</source>
        <translation>Sets Bus F Volume</translation>
    </message>
    <message>
        <source>버스 F의 새 음량 (진행 중인 페이드는 멈춤)</source>
        <translation>Bus F&apos;s new volume (a running fade stops)</translation>
    </message>
    <message>
        <source>Bus F Volume Fade 설정</source>
        <translation>Sets Bus F Volume Fade</translation>
    </message>
    <message>
        <source>버스 F를 페이드할 목표 음량과 걸리는 시간</source>
        <translation>The volume to fade bus F to and how long the fade takes</translation>
    </message>
    <message>
        <source>Bus G Gain 설정</source>
        <translation>Sets Bus G Gain</translation>
    </message>
    <message>
        <source>버스 G의 새 게인, dB</source>
        <translation>Bus G&apos;s new gain in dB</translation>
    </message>
    <message>
        <source>Bus G Volume 설정</source>
        <translation>Sets Bus G Volume</translation>
    </message>
    <message>
        <source>버스 G의 새 음량 (진행 중인 페이드는 멈춤)</source>
        <translation>Bus G&apos;s new volume (a running fade stops)</translation>
    </message>
    <message>
        <source>Bus G Volume Fade 설정</source>
        <translation>Sets Bus G Volume Fade</translation>
    </message>
    <message>
        <source>버스 G를 페이드할 목표 음량과 걸리는 시간</source>
        <translation>The volume to fade bus G to and how long the fade takes</translation>
    </message>
    <message>
        <source>Gain 설정</source>
        <translation>Sets Gain</translation>
    </message>
    <message>
        <source>소리 설정을 바꿀 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose audio setting changes (empty: the preview input)</translation>
    </message>
    <message>
        <source>입력의 새 게인, dB</source>
        <translation>The input&apos;s new gain in dB</translation>
    </message>
    <message>
        <source>Gain Channel 1 설정</source>
        <translation>Sets Gain Channel 1</translation>
    </message>
    <message>
        <source>원본 채널 1의 새 게인, dB</source>
        <translation>Source channel 1&apos;s new gain in dB</translation>
    </message>
    <message>
        <source>Gain Channel 2 설정</source>
        <translation>Sets Gain Channel 2</translation>
    </message>
    <message>
        <source>원본 채널 2의 새 게인, dB</source>
        <translation>Source channel 2&apos;s new gain in dB</translation>
    </message>
    <message>
        <source>Headphones Volume 설정</source>
        <translation>Sets Headphones Volume</translation>
    </message>
    <message>
        <source>헤드폰의 새 음량</source>
        <translation>The headphones&apos; new volume</translation>
    </message>
    <message>
        <source>Input Audio Property 설정</source>
        <translation>Sets Input Audio Property</translation>
    </message>
    <message>
        <source>바꿀 입력 오디오 처리 항목과 그 값</source>
        <translation>The input&apos;s audio processing setting to change and its value</translation>
    </message>
    <message>
        <source>Master Audio Property 설정</source>
        <translation>Sets Master Audio Property</translation>
    </message>
    <message>
        <source>바꿀 마스터 오디오 처리 항목과 그 값</source>
        <translation>The master&apos;s audio processing setting to change and its value</translation>
    </message>
    <message>
        <source>Master Gain 설정</source>
        <translation>Sets Master Gain</translation>
    </message>
    <message>
        <source>마스터의 새 게인, dB</source>
        <translation>The master&apos;s new gain in dB</translation>
    </message>
    <message>
        <source>Master Volume 설정</source>
        <translation>Sets Master Volume</translation>
    </message>
    <message>
        <source>마스터의 새 음량 (진행 중인 페이드는 멈춤)</source>
        <translation>The master&apos;s new volume (a running fade stops)</translation>
    </message>
    <message>
        <source>Master Volume Fade 설정</source>
        <translation>Sets Master Volume Fade</translation>
    </message>
    <message>
        <source>마스터를 페이드할 목표 음량과 걸리는 시간</source>
        <translation>The volume to fade the master to and how long the fade takes</translation>
    </message>
    <message>
        <source>Output Audio Property 설정</source>
        <translation>Sets Output Audio Property</translation>
    </message>
    <message>
        <source>출력, 바꿀 오디오 항목과 그 값</source>
        <translation>The output, the audio setting to change and its value</translation>
    </message>
    <message>
        <source>Volume 설정</source>
        <translation>Sets Volume</translation>
    </message>
    <message>
        <source>입력의 새 음량 (진행 중인 페이드는 멈춤)</source>
        <translation>The input&apos;s new volume (a running fade stops)</translation>
    </message>
    <message>
        <source>Volume Bus Mixer 설정</source>
        <translation>Sets Volume Bus Mixer</translation>
    </message>
    <message>
        <source>버스와 입력이 그 버스로 보내는 음량</source>
        <translation>The bus and the volume the input sends to it</translation>
    </message>
    <message>
        <source>Volume Bus Mixer A 설정</source>
        <translation>Sets Volume Bus Mixer A</translation>
    </message>
    <message>
        <source>입력이 버스 A로 보내는 음량</source>
        <translation>The volume the input sends to bus A</translation>
    </message>
    <message>
        <source>Volume Bus Mixer B 설정</source>
        <translation>Sets Volume Bus Mixer B</translation>
    </message>
    <message>
        <source>입력이 버스 B로 보내는 음량</source>
        <translation>The volume the input sends to bus B</translation>
    </message>
    <message>
        <source>Volume Bus Mixer C 설정</source>
        <translation>Sets Volume Bus Mixer C</translation>
    </message>
    <message>
        <source>입력이 버스 C로 보내는 음량</source>
        <translation>The volume the input sends to bus C</translation>
    </message>
    <message>
        <source>Volume Bus Mixer D 설정</source>
        <translation>Sets Volume Bus Mixer D</translation>
    </message>
    <message>
        <source>입력이 버스 D로 보내는 음량</source>
        <translation>The volume the input sends to bus D</translation>
    </message>
    <message>
        <source>Volume Bus Mixer E 설정</source>
        <translation>Sets Volume Bus Mixer E</translation>
    </message>
    <message>
        <source>입력이 버스 E로 보내는 음량</source>
        <translation>The volume the input sends to bus E</translation>
    </message>
    <message>
        <source>Volume Bus Mixer F 설정</source>
        <translation>Sets Volume Bus Mixer F</translation>
    </message>
    <message>
        <source>입력이 버스 F로 보내는 음량</source>
        <translation>The volume the input sends to bus F</translation>
    </message>
    <message>
        <source>Volume Bus Mixer G 설정</source>
        <translation>Sets Volume Bus Mixer G</translation>
    </message>
    <message>
        <source>입력이 버스 G로 보내는 음량</source>
        <translation>The volume the input sends to bus G</translation>
    </message>
    <message>
        <source>Volume Bus Mixer M 설정</source>
        <translation>Sets Volume Bus Mixer M</translation>
    </message>
    <message>
        <source>입력이 마스터로 보내는 음량</source>
        <translation>The volume the input sends to the master</translation>
    </message>
    <message>
        <source>Volume Channel 1 설정</source>
        <translation>Sets Volume Channel 1</translation>
    </message>
    <message>
        <source>원본 채널 1의 새 음량</source>
        <translation>Source channel 1&apos;s new volume</translation>
    </message>
    <message>
        <source>Volume Channel 2 설정</source>
        <translation>Sets Volume Channel 2</translation>
    </message>
    <message>
        <source>원본 채널 2의 새 음량</source>
        <translation>Source channel 2&apos;s new volume</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 설정</source>
        <translation>Sets Volume Channel Mixer</translation>
    </message>
    <message>
        <source>채널 믹서의 채널과 그 음량</source>
        <translation>The channel mixer&apos;s channel and its volume</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 1 설정</source>
        <translation>Sets Volume Channel Mixer 1</translation>
    </message>
    <message>
        <source>채널 믹서 채널 1의 음량</source>
        <translation>The volume of channel 1 of the channel mixer</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 10 설정</source>
        <translation>Sets Volume Channel Mixer 10</translation>
    </message>
    <message>
        <source>채널 믹서 채널 10의 음량</source>
        <translation>The volume of channel 10 of the channel mixer</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 11 설정</source>
        <translation>Sets Volume Channel Mixer 11</translation>
    </message>
    <message>
        <source>채널 믹서 채널 11의 음량</source>
        <translation>The volume of channel 11 of the channel mixer</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 12 설정</source>
        <translation>Sets Volume Channel Mixer 12</translation>
    </message>
    <message>
        <source>채널 믹서 채널 12의 음량</source>
        <translation>The volume of channel 12 of the channel mixer</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 13 설정</source>
        <translation>Sets Volume Channel Mixer 13</translation>
    </message>
    <message>
        <source>채널 믹서 채널 13의 음량</source>
        <translation>The volume of channel 13 of the channel mixer</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 14 설정</source>
        <translation>Sets Volume Channel Mixer 14</translation>
    </message>
    <message>
        <source>채널 믹서 채널 14의 음량</source>
        <translation>The volume of channel 14 of the channel mixer</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 15 설정</source>
        <translation>Sets Volume Channel Mixer 15</translation>
    </message>
    <message>
        <source>채널 믹서 채널 15의 음량</source>
        <translation>The volume of channel 15 of the channel mixer</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 16 설정</source>
        <translation>Sets Volume Channel Mixer 16</translation>
    </message>
    <message>
        <source>채널 믹서 채널 16의 음량</source>
        <translation>The volume of channel 16 of the channel mixer</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 2 설정</source>
        <translation>Sets Volume Channel Mixer 2</translation>
    </message>
    <message>
        <source>채널 믹서 채널 2의 음량</source>
        <translation>The volume of channel 2 of the channel mixer</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 3 설정</source>
        <translation>Sets Volume Channel Mixer 3</translation>
    </message>
    <message>
        <source>채널 믹서 채널 3의 음량</source>
        <translation>The volume of channel 3 of the channel mixer</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 4 설정</source>
        <translation>Sets Volume Channel Mixer 4</translation>
    </message>
    <message>
        <source>채널 믹서 채널 4의 음량</source>
        <translation>The volume of channel 4 of the channel mixer</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 5 설정</source>
        <translation>Sets Volume Channel Mixer 5</translation>
    </message>
    <message>
        <source>채널 믹서 채널 5의 음량</source>
        <translation>The volume of channel 5 of the channel mixer</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 6 설정</source>
        <translation>Sets Volume Channel Mixer 6</translation>
    </message>
    <message>
        <source>채널 믹서 채널 6의 음량</source>
        <translation>The volume of channel 6 of the channel mixer</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 7 설정</source>
        <translation>Sets Volume Channel Mixer 7</translation>
    </message>
    <message>
        <source>채널 믹서 채널 7의 음량</source>
        <translation>The volume of channel 7 of the channel mixer</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 8 설정</source>
        <translation>Sets Volume Channel Mixer 8</translation>
    </message>
    <message>
        <source>채널 믹서 채널 8의 음량</source>
        <translation>The volume of channel 8 of the channel mixer</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 9 설정</source>
        <translation>Sets Volume Channel Mixer 9</translation>
    </message>
    <message>
        <source>채널 믹서 채널 9의 음량</source>
        <translation>The volume of channel 9 of the channel mixer</translation>
    </message>
    <message>
        <source>Volume Fade 설정</source>
        <translation>Sets Volume Fade</translation>
    </message>
    <message>
        <source>페이드할 목표 음량과 걸리는 시간</source>
        <translation>The volume to fade to and how long the fade takes</translation>
    </message>
    <message>
        <source>Solo 실행</source>
        <translation>Runs Solo</translation>
    </message>
    <message>
        <source>Solo All 끄기</source>
        <translation>Turns off Solo All</translation>
    </message>
    <message>
        <source>Solo 끄기</source>
        <translation>Turns off Solo</translation>
    </message>
    <message>
        <source>Solo 켜기</source>
        <translation>Turns on Solo</translation>
    </message>
    <message>
        <source>Solo PFL 실행</source>
        <translation>Runs Solo PFL</translation>
    </message>
    <message>
        <source>PFL 솔로를 바꿀 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose PFL solo changes (empty: the preview input)</translation>
    </message>
    <message>
        <source>Solo PFL 끄기</source>
        <translation>Turns off Solo PFL</translation>
    </message>
    <message>
        <source>Solo PFL 켜기</source>
        <translation>Turns on Solo PFL</translation>
    </message>
    <message>
        <source>AlphaFade 효과로 전환</source>
        <translation>Transitions with the AlphaFade effect</translation>
    </message>
    <message>
        <source>전환 시간, 밀리초 (비우면 기본 전환 시간; 0이면 컷)</source>
        <translation>The transition&apos;s length in milliseconds (empty: the default transition duration; 0 cuts)</translation>
    </message>
    <message>
        <source>이 효과로 프로그램에 올릴 입력 (비우면 미리보기 입력)</source>
        <translation>The input to take to programme with this effect (empty: the preview input)</translation>
    </message>
    <message>
        <source>BarnDoor 효과로 전환</source>
        <translation>Transitions with the BarnDoor effect</translation>
    </message>
    <message>
        <source>CrossZoom 효과로 전환</source>
        <translation>Transitions with the CrossZoom effect</translation>
    </message>
    <message>
        <source>Cube 효과로 전환</source>
        <translation>Transitions with the Cube effect</translation>
    </message>
    <message>
        <source>CubeZoom 효과로 전환</source>
        <translation>Transitions with the CubeZoom effect</translation>
    </message>
    <message>
        <source>프로그램과 미리보기를 바로 맞바꿈</source>
        <translation>Swaps programme and preview at once</translation>
    </message>
    <message>
        <source>프로그램으로 컷할 입력 (비우면 프로그램과 미리보기를 맞바꿈)</source>
        <translation>The input to cut to programme (empty: programme and preview swap)</translation>
    </message>
    <message>
        <source>이 호출을 받을 Mix 입력의 번호 (비우거나 0이면 메인 믹스)</source>
        <translation>The number of the Mix input that takes the call (empty or 0: the main mix)</translation>
    </message>
    <message>
        <source>입력을 트랜지션 없이 바로 프로그램으로 컷</source>
        <translation>Cuts the input straight to programme without a transition</translation>
    </message>
    <message>
        <source>곧바로 프로그램에 올릴 입력 (미리보기는 그대로)</source>
        <translation>The input to put on programme at once (the preview stays)</translation>
    </message>
    <message>
        <source>Fade 효과로 전환</source>
        <translation>Transitions with the Fade effect</translation>
    </message>
    <message>
        <source>프로그램을 검은 화면으로 페이드 (다시 누르면 복귀)</source>
        <translation>Fades the programme to black (again to come back)</translation>
    </message>
    <message>
        <source>Fly 효과로 전환</source>
        <translation>Transitions with the Fly effect</translation>
    </message>
    <message>
        <source>FlyRotate 효과로 전환</source>
        <translation>Transitions with the FlyRotate effect</translation>
    </message>
    <message>
        <source>Merge 효과로 전환</source>
        <translation>Transitions with the Merge effect</translation>
    </message>
    <message>
        <source>RollerDoor 효과로 전환</source>
        <translation>Transitions with the RollerDoor effect</translation>
    </message>
    <message>
        <source>설정한 효과와 시간으로 미리보기를 프로그램으로 전환</source>
        <translation>Transitions preview to programme with the set effect and duration</translation>
    </message>
    <message>
        <source>빠른 재생 효과로 프로그램에 올릴 입력 (비우면 미리보기 입력)</source>
        <translation>The input to take to programme with the quick-play effect (empty: the preview input)</translation>
    </message>
    <message>
        <source>T-바 위치 설정 (0-255)</source>
        <translation>Sets the T-bar position (0-255)</translation>
    </message>
    <message>
        <source>T-바의 새 위치 (0: 처음, 255: 끝)</source>
        <translation>The T-bar&apos;s new position (0: start, 255: end)</translation>
    </message>
    <message>
        <source>Stinger GT Input 1 설정</source>
        <translation>Sets Stinger GT Input 1</translation>
    </message>
    <message>
        <source>Stinger GT Input 2 설정</source>
        <translation>Sets Stinger GT Input 2</translation>
    </message>
    <message>
        <source>Stinger GT Input 3 설정</source>
        <translation>Sets Stinger GT Input 3</translation>
    </message>
    <message>
        <source>Stinger GT Input 4 설정</source>
        <translation>Sets Stinger GT Input 4</translation>
    </message>
    <message>
        <source>Stinger GT Input 5 설정</source>
        <translation>Sets Stinger GT Input 5</translation>
    </message>
    <message>
        <source>Stinger GT Input 6 설정</source>
        <translation>Sets Stinger GT Input 6</translation>
    </message>
    <message>
        <source>Stinger GT Input 7 설정</source>
        <translation>Sets Stinger GT Input 7</translation>
    </message>
    <message>
        <source>Stinger GT Input 8 설정</source>
        <translation>Sets Stinger GT Input 8</translation>
    </message>
    <message>
        <source>Transition Duration 1 설정</source>
        <translation>Sets Transition Duration 1</translation>
    </message>
    <message>
        <source>전환 버튼 1의 새 시간, 밀리초 (Mix로 보내면 그 Mix 입력의 시간)</source>
        <translation>Transition button 1&apos;s new duration in milliseconds (sent with a Mix: that Mix input&apos;s duration)</translation>
    </message>
    <message>
        <source>Transition Duration 2 설정</source>
        <translation>Sets Transition Duration 2</translation>
    </message>
    <message>
        <source>전환 버튼 2의 새 시간, 밀리초</source>
        <translation>Transition button 2&apos;s new duration in milliseconds</translation>
    </message>
    <message>
        <source>Transition Duration 3 설정</source>
        <translation>Sets Transition Duration 3</translation>
    </message>
    <message>
        <source>전환 버튼 3의 새 시간, 밀리초</source>
        <translation>Transition button 3&apos;s new duration in milliseconds</translation>
    </message>
    <message>
        <source>Transition Duration 4 설정</source>
        <translation>Sets Transition Duration 4</translation>
    </message>
    <message>
        <source>전환 버튼 4의 새 시간, 밀리초</source>
        <translation>Transition button 4&apos;s new duration in milliseconds</translation>
    </message>
    <message>
        <source>Transition Effect 1 설정</source>
        <translation>Sets Transition Effect 1</translation>
    </message>
    <message>
        <source>전환 버튼 1의 새 효과 (Mix로 보내면 그 Mix 입력의 효과)</source>
        <translation>Transition button 1&apos;s new effect (sent with a Mix: that Mix input&apos;s effect)</translation>
    </message>
    <message>
        <source>Transition Effect 2 설정</source>
        <translation>Sets Transition Effect 2</translation>
    </message>
    <message>
        <source>전환 버튼 2의 새 효과</source>
        <translation>Transition button 2&apos;s new effect</translation>
    </message>
    <message>
        <source>Transition Effect 3 설정</source>
        <translation>Sets Transition Effect 3</translation>
    </message>
    <message>
        <source>전환 버튼 3의 새 효과</source>
        <translation>Transition button 3&apos;s new effect</translation>
    </message>
    <message>
        <source>Transition Effect 4 설정</source>
        <translation>Sets Transition Effect 4</translation>
    </message>
    <message>
        <source>전환 버튼 4의 새 효과</source>
        <translation>Transition button 4&apos;s new effect</translation>
    </message>
    <message>
        <source>Slide 효과로 전환</source>
        <translation>Transitions with the Slide effect</translation>
    </message>
    <message>
        <source>SlideReverse 효과로 전환</source>
        <translation>Transitions with the SlideReverse effect</translation>
    </message>
    <message>
        <source>Stinger 1 실행</source>
        <translation>Runs Stinger 1</translation>
    </message>
    <message>
        <source>스팅어 1 뒤로 프로그램에 올릴 입력 (비우면 미리보기 입력)</source>
        <translation>The input that goes to programme behind stinger 1 (empty: the preview input)</translation>
    </message>
    <message>
        <source>스팅어를 보여 줄 믹스 목록 (0: 메인 믹스, 1-15: Mix 입력에서 컷 지점에 컷)</source>
        <translation>The mixes that show the stinger (0: the main mix, 1-15: Mix inputs, cut at the cut point)</translation>
    </message>
    <message>
        <source>Stinger 2 실행</source>
        <translation>Runs Stinger 2</translation>
    </message>
    <message>
        <source>스팅어 2 뒤로 프로그램에 올릴 입력 (비우면 미리보기 입력)</source>
        <translation>The input that goes to programme behind stinger 2 (empty: the preview input)</translation>
    </message>
    <message>
        <source>Stinger 3 실행</source>
        <translation>Runs Stinger 3</translation>
    </message>
    <message>
        <source>스팅어 3 뒤로 프로그램에 올릴 입력 (비우면 미리보기 입력)</source>
        <translation>The input that goes to programme behind stinger 3 (empty: the preview input)</translation>
    </message>
    <message>
        <source>Stinger 4 실행</source>
        <translation>Runs Stinger 4</translation>
    </message>
    <message>
        <source>스팅어 4 뒤로 프로그램에 올릴 입력 (비우면 미리보기 입력)</source>
        <translation>The input that goes to programme behind stinger 4 (empty: the preview input)</translation>
    </message>
    <message>
        <source>Stinger 5 실행</source>
        <translation>Runs Stinger 5</translation>
    </message>
    <message>
        <source>스팅어 5 뒤로 프로그램에 올릴 입력 (비우면 미리보기 입력)</source>
        <translation>The input that goes to programme behind stinger 5 (empty: the preview input)</translation>
    </message>
    <message>
        <source>Stinger 6 실행</source>
        <translation>Runs Stinger 6</translation>
    </message>
    <message>
        <source>스팅어 6 뒤로 프로그램에 올릴 입력 (비우면 미리보기 입력)</source>
        <translation>The input that goes to programme behind stinger 6 (empty: the preview input)</translation>
    </message>
    <message>
        <source>Stinger 7 실행</source>
        <translation>Runs Stinger 7</translation>
    </message>
    <message>
        <source>스팅어 7 뒤로 프로그램에 올릴 입력 (비우면 미리보기 입력)</source>
        <translation>The input that goes to programme behind stinger 7 (empty: the preview input)</translation>
    </message>
    <message>
        <source>Stinger 8 실행</source>
        <translation>Runs Stinger 8</translation>
    </message>
    <message>
        <source>스팅어 8 뒤로 프로그램에 올릴 입력 (비우면 미리보기 입력)</source>
        <translation>The input that goes to programme behind stinger 8 (empty: the preview input)</translation>
    </message>
    <message>
        <source>Transition 1 실행</source>
        <translation>Runs Transition 1</translation>
    </message>
    <message>
        <source>전환 버튼 1의 효과와 시간으로 프로그램에 올릴 입력 (비우면 미리보기 입력)</source>
        <translation>The input to take to programme with the effect and duration of transition button 1 (empty: the preview input)</translation>
    </message>
    <message>
        <source>Transition 2 실행</source>
        <translation>Runs Transition 2</translation>
    </message>
    <message>
        <source>전환 버튼 2의 효과와 시간으로 프로그램에 올릴 입력 (비우면 미리보기 입력)</source>
        <translation>The input to take to programme with the effect and duration of transition button 2 (empty: the preview input)</translation>
    </message>
    <message>
        <source>Transition 3 실행</source>
        <translation>Runs Transition 3</translation>
    </message>
    <message>
        <source>전환 버튼 3의 효과와 시간으로 프로그램에 올릴 입력 (비우면 미리보기 입력)</source>
        <translation>The input to take to programme with the effect and duration of transition button 3 (empty: the preview input)</translation>
    </message>
    <message>
        <source>Transition 4 실행</source>
        <translation>Runs Transition 4</translation>
    </message>
    <message>
        <source>전환 버튼 4의 효과와 시간으로 프로그램에 올릴 입력 (비우면 미리보기 입력)</source>
        <translation>The input to take to programme with the effect and duration of transition button 4 (empty: the preview input)</translation>
    </message>
    <message>
        <source>VerticalSlide 효과로 전환</source>
        <translation>Transitions with the VerticalSlide effect</translation>
    </message>
    <message>
        <source>VerticalSlideReverse 효과로 전환</source>
        <translation>Transitions with the VerticalSlideReverse effect</translation>
    </message>
    <message>
        <source>VerticalWipe 효과로 전환</source>
        <translation>Transitions with the VerticalWipe effect</translation>
    </message>
    <message>
        <source>VerticalWipeReverse 효과로 전환</source>
        <translation>Transitions with the VerticalWipeReverse effect</translation>
    </message>
    <message>
        <source>Wipe 효과로 전환</source>
        <translation>Transitions with the Wipe effect</translation>
    </message>
    <message>
        <source>WipeReverse 효과로 전환</source>
        <translation>Transitions with the WipeReverse effect</translation>
    </message>
    <message>
        <source>Zoom 효과로 전환</source>
        <translation>Transitions with the Zoom effect</translation>
    </message>
    <message>
        <source>Fullscreen 실행</source>
        <translation>Runs Fullscreen</translation>
    </message>
    <message>
        <source>Fullscreen 끄기</source>
        <translation>Turns off Fullscreen</translation>
    </message>
    <message>
        <source>Fullscreen 켜기</source>
        <translation>Turns on Fullscreen</translation>
    </message>
    <message>
        <source>Output 2 설정</source>
        <translation>Sets Output 2</translation>
    </message>
    <message>
        <source>Input을 고를 때 출력 2가 보여 줄 입력 (Input 뒤의 번호보다 먼저)</source>
        <translation>The input Output 2 shows for the source Input (takes the place of the number after Input)</translation>
    </message>
    <message>
        <source>출력 2가 보여 줄 화면</source>
        <translation>What Output 2 shows</translation>
    </message>
    <message>
        <source>Output 3 설정</source>
        <translation>Sets Output 3</translation>
    </message>
    <message>
        <source>Input을 고를 때 출력 3이 보여 줄 입력 (Input 뒤의 번호보다 먼저)</source>
        <translation>The input Output 3 shows for the source Input (takes the place of the number after Input)</translation>
    </message>
    <message>
        <source>출력 3이 보여 줄 화면</source>
        <translation>What Output 3 shows</translation>
    </message>
    <message>
        <source>Output 4 설정</source>
        <translation>Sets Output 4</translation>
    </message>
    <message>
        <source>Input을 고를 때 출력 4가 보여 줄 입력 (Input 뒤의 번호보다 먼저)</source>
        <translation>The input Output 4 shows for the source Input (takes the place of the number after Input)</translation>
    </message>
    <message>
        <source>출력 4가 보여 줄 화면</source>
        <translation>What Output 4 shows</translation>
    </message>
    <message>
        <source>Output 5 설정</source>
        <translation>Sets Output 5</translation>
    </message>
    <message>
        <source>Output 6 설정</source>
        <translation>Sets Output 6</translation>
    </message>
    <message>
        <source>Output 7 설정</source>
        <translation>Sets Output 7</translation>
    </message>
    <message>
        <source>Output 8 설정</source>
        <translation>Sets Output 8</translation>
    </message>
    <message>
        <source>Output External 2 설정</source>
        <translation>Sets Output External 2</translation>
    </message>
    <message>
        <source>Output Fullscreen 설정</source>
        <translation>Sets Output Fullscreen</translation>
    </message>
    <message>
        <source>Input을 고를 때 전체 화면 출력 1이 보여 줄 입력 (Input 뒤의 번호보다 먼저)</source>
        <translation>The input full-screen output 1 shows for the source Input (takes the place of the number after Input)</translation>
    </message>
    <message>
        <source>전체 화면 출력 1이 보여 줄 화면</source>
        <translation>What full-screen output 1 shows</translation>
    </message>
    <message>
        <source>Output Fullscreen 2 설정</source>
        <translation>Sets Output Fullscreen 2</translation>
    </message>
    <message>
        <source>Input을 고를 때 전체 화면 출력 2가 보여 줄 입력 (Input 뒤의 번호보다 먼저)</source>
        <translation>The input full-screen output 2 shows for the source Input (takes the place of the number after Input)</translation>
    </message>
    <message>
        <source>전체 화면 출력 2가 보여 줄 화면</source>
        <translation>What full-screen output 2 shows</translation>
    </message>
    <message>
        <source>Output Property 설정</source>
        <translation>Sets Output Property</translation>
    </message>
    <message>
        <source>출력과 그 출력에 보일 오버레이 채널 마스크</source>
        <translation>The output and the mask of the overlay channels it shows</translation>
    </message>
    <message>
        <source>프로그램 화면을 사진으로 저장</source>
        <translation>Saves the programme picture as a photo</translation>
    </message>
    <message>
        <source>프로그램 화면을 저장할 파일 (비우면 자동 이름)</source>
        <translation>The file to save the programme picture to (empty: a name of its own)</translation>
    </message>
    <message>
        <source>Snapshot Input 실행</source>
        <translation>Runs Snapshot Input</translation>
    </message>
    <message>
        <source>화면을 저장할 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose picture is saved (empty: the preview input)</translation>
    </message>
    <message>
        <source>입력 화면을 저장할 파일 (비우면 자동 이름)</source>
        <translation>The file to save the input&apos;s picture to (empty: a name of its own)</translation>
    </message>
    <message>
        <source>External 시작</source>
        <translation>Starts External</translation>
    </message>
    <message>
        <source>Razuz Ovurov 시작</source>
        <translation>Starts Razuz Ovurov</translation>
    </message>
    <message>
        <source>녹화 시작</source>
        <translation>Starts recording</translation>
    </message>
    <message>
        <source>SRT Output 시작</source>
        <translation>Starts SRT Output</translation>
    </message>
    <message>
        <source>시작할 SRT 출력 번호 (비우면 0)</source>
        <translation>The number of the SRT output to start (empty: 0)</translation>
    </message>
    <message>
        <source>External 시작/중지 전환</source>
        <translation>Starts or stops External</translation>
    </message>
    <message>
        <source>Razuz Ovurov 시작/중지 전환</source>
        <translation>Starts or stops Razuz Ovurov</translation>
    </message>
    <message>
        <source>녹화 시작/중지 전환</source>
        <translation>Starts or stops recording</translation>
    </message>
    <message>
        <source>SRT Output 시작/중지 전환</source>
        <translation>Starts or stops SRT Output</translation>
    </message>
    <message>
        <source>시작하거나 멈출 SRT 출력 번호 (비우면 0)</source>
        <translation>The number of the SRT output to start or stop (empty: 0)</translation>
    </message>
    <message>
        <source>Streaming 시작/중지 전환</source>
        <translation>Starts or stops Streaming</translation>
    </message>
    <message>
        <source>시작하거나 멈출 스트림 번호 (비우면 모든 스트림)</source>
        <translation>The number of the stream to start or stop (empty: every stream)</translation>
    </message>
    <message>
        <source>Streaming 시작</source>
        <translation>Starts Streaming</translation>
    </message>
    <message>
        <source>시작할 스트림 번호 (비우면 설정된 모든 스트림)</source>
        <translation>The number of the stream to start (empty: every stream that is set up)</translation>
    </message>
    <message>
        <source>External 중지</source>
        <translation>Stops External</translation>
    </message>
    <message>
        <source>Razuz Ovurov 중지</source>
        <translation>Stops Razuz Ovurov</translation>
    </message>
    <message>
        <source>녹화 중지</source>
        <translation>Stops recording</translation>
    </message>
    <message>
        <source>SRT Output 중지</source>
        <translation>Stops SRT Output</translation>
    </message>
    <message>
        <source>멈출 SRT 출력 번호 (비우면 0)</source>
        <translation>The number of the SRT output to stop (empty: 0)</translation>
    </message>
    <message>
        <source>Streaming 중지</source>
        <translation>Stops Streaming</translation>
    </message>
    <message>
        <source>멈출 스트림 번호 (비우면 모든 스트림)</source>
        <translation>The number of the stream to stop (empty: every stream)</translation>
    </message>
    <message>
        <source>Streaming Set Key 실행</source>
        <translation>Runs Streaming Set Key</translation>
    </message>
    <message>
        <source>스트림 번호와 그 목적지의 새 스트림 키 (번호가 없으면 스트림 0)</source>
        <translation>The stream number and its destination&apos;s new stream key (without a number: stream 0)</translation>
    </message>
    <message>
        <source>Streaming Set Password 실행</source>
        <translation>Runs Streaming Set Password</translation>
    </message>
    <message>
        <source>스트림 번호와 그 목적지의 새 비밀번호 (번호가 없으면 스트림 0)</source>
        <translation>The stream number and its destination&apos;s new password (without a number: stream 0)</translation>
    </message>
    <message>
        <source>Streaming Set URL 실행</source>
        <translation>Runs Streaming Set URL</translation>
    </message>
    <message>
        <source>스트림 번호와 그 목적지의 새 주소 (번호가 없으면 스트림 0)</source>
        <translation>The stream number and its destination&apos;s new address (without a number: stream 0)</translation>
    </message>
    <message>
        <source>Streaming Set Username 실행</source>
        <translation>Runs Streaming Set Username</translation>
    </message>
    <message>
        <source>스트림 번호와 그 목적지의 새 사용자 이름 (번호가 없으면 스트림 0)</source>
        <translation>The stream number and its destination&apos;s new user name (without a number: stream 0)</translation>
    </message>
    <message>
        <source>Countdown 조정</source>
        <translation>Adjusts Countdown</translation>
    </message>
    <message>
        <source>카운트다운을 제어할 제목 입력 (비우면 미리보기 입력)</source>
        <translation>The title input whose countdown is controlled (empty: the preview input)</translation>
    </message>
    <message>
        <source>SelectedName이 없을 때 바꿀 카운트다운 필드의 순번 (비우면 첫 번째)</source>
        <translation>Without a SelectedName: the number of the countdown field to change, among the countdown fields (empty: the first)</translation>
    </message>
    <message>
        <source>바꿀 카운트다운 필드의 전체 이름 (SelectedIndex보다 먼저)</source>
        <translation>The full name of the countdown field to change (before SelectedIndex)</translation>
    </message>
    <message>
        <source>카운트다운에 더하거나 (음수면) 뺄 시간, 초</source>
        <translation>The seconds to add to the countdown (negative: to take away)</translation>
    </message>
    <message>
        <source>Title Preset 다음으로</source>
        <translation>Goes to the next Title Preset</translation>
    </message>
    <message>
        <source>제목 프리셋을 쓸 제목 입력 (비우면 미리보기 입력)</source>
        <translation>The title input whose title presets are used (empty: the preview input)</translation>
    </message>
    <message>
        <source>Countdown 일시정지</source>
        <translation>Pauses Countdown</translation>
    </message>
    <message>
        <source>Render 일시정지</source>
        <translation>Pauses Render</translation>
    </message>
    <message>
        <source>마지막 화면을 그대로 둘 제목 입력 (비우면 미리보기 입력)</source>
        <translation>The title input that keeps its last picture (empty: the preview input)</translation>
    </message>
    <message>
        <source>Title Preset 이전으로</source>
        <translation>Goes to the previous Title Preset</translation>
    </message>
    <message>
        <source>Resume Render 실행</source>
        <translation>Runs Resume Render</translation>
    </message>
    <message>
        <source>다시 그리기를 이어 갈 제목 입력 (비우면 미리보기 입력)</source>
        <translation>The title input that draws again (empty: the preview input)</translation>
    </message>
    <message>
        <source>Title Preset 선택</source>
        <translation>Selects Title Preset</translation>
    </message>
    <message>
        <source>적용할 제목 프리셋의 번호</source>
        <translation>The number of the title preset to apply</translation>
    </message>
    <message>
        <source>Colour 설정</source>
        <translation>Sets Colour</translation>
    </message>
    <message>
        <source>필드를 바꿀 제목 입력 (비우면 미리보기 입력)</source>
        <translation>The title input whose field changes (empty: the preview input)</translation>
    </message>
    <message>
        <source>SelectedName이 없을 때 바꿀 색 필드의 순번 (비우면 첫 번째)</source>
        <translation>Without a SelectedName: the number of the colour field to change, among the colour fields (empty: the first)</translation>
    </message>
    <message>
        <source>바꿀 색 필드의 전체 이름 (SelectedIndex보다 먼저)</source>
        <translation>The full name of the colour field to change (before SelectedIndex)</translation>
    </message>
    <message>
        <source>색 필드의 새 색</source>
        <translation>The colour field&apos;s new colour</translation>
    </message>
    <message>
        <source>Countdown 설정</source>
        <translation>Sets Countdown</translation>
    </message>
    <message>
        <source>필드 카운트다운의 길이 (0에서 멈춘 채로 시작)</source>
        <translation>The length of the field&apos;s countdown (it starts stopped at zero)</translation>
    </message>
    <message>
        <source>Image 설정</source>
        <translation>Sets Image</translation>
    </message>
    <message>
        <source>SelectedName이 없을 때 바꿀 그림 필드의 순번 (비우면 첫 번째)</source>
        <translation>Without a SelectedName: the number of the image field to change, among the image fields (empty: the first)</translation>
    </message>
    <message>
        <source>바꿀 그림 필드의 전체 이름 (SelectedIndex보다 먼저)</source>
        <translation>The full name of the image field to change (before SelectedIndex)</translation>
    </message>
    <message>
        <source>그림 필드에 넣을 그림 파일이나 주소 (비우면 그림 없음)</source>
        <translation>The picture file or address for the image field (empty: no picture)</translation>
    </message>
    <message>
        <source>Image Visible 설정</source>
        <translation>Sets Image Visible</translation>
    </message>
    <message>
        <source>그림 필드를 보이거나 숨길 제목 입력 (비우면 미리보기 입력)</source>
        <translation>The title input whose image field shows or hides (empty: the preview input)</translation>
    </message>
    <message>
        <source>Image Visible Off 설정</source>
        <translation>Sets Image Visible Off</translation>
    </message>
    <message>
        <source>Image Visible On 설정</source>
        <translation>Sets Image Visible On</translation>
    </message>
    <message>
        <source>Text 설정</source>
        <translation>Sets Text</translation>
    </message>
    <message>
        <source>SelectedName이 없을 때 바꿀 텍스트 필드의 순번 (비우면 첫 번째)</source>
        <translation>Without a SelectedName: the number of the text field to change, among the text fields (empty: the first)</translation>
    </message>
    <message>
        <source>바꿀 텍스트 필드의 전체 이름 (SelectedIndex보다 먼저)</source>
        <translation>The full name of the text field to change (before SelectedIndex)</translation>
    </message>
    <message>
        <source>필드의 새 텍스트 (+= 또는 -= 뒤의 숫자는 지금 값에 더하거나 뺌)</source>
        <translation>The field&apos;s new text (+= or -= followed by a number adds to or subtracts from the present value)</translation>
    </message>
    <message>
        <source>Text Colour 설정</source>
        <translation>Sets Text Colour</translation>
    </message>
    <message>
        <source>텍스트 필드의 새 글자 색</source>
        <translation>The text field&apos;s new text colour</translation>
    </message>
    <message>
        <source>Text Visible 설정</source>
        <translation>Sets Text Visible</translation>
    </message>
    <message>
        <source>텍스트 필드를 보이거나 숨길 제목 입력 (비우면 미리보기 입력)</source>
        <translation>The title input whose text field shows or hides (empty: the preview input)</translation>
    </message>
    <message>
        <source>Text Visible Off 설정</source>
        <translation>Sets Text Visible Off</translation>
    </message>
    <message>
        <source>Text Visible On 설정</source>
        <translation>Sets Text Visible On</translation>
    </message>
    <message>
        <source>Ticker Speed 설정</source>
        <translation>Sets Ticker Speed</translation>
    </message>
    <message>
        <source>텍스트 필드의 티커 속도</source>
        <translation>The text field&apos;s ticker speed</translation>
    </message>
    <message>
        <source>Title Data Source 설정</source>
        <translation>Sets Title Data Source</translation>
    </message>
    <message>
        <source>필드를 데이터 소스에 묶을 제목 입력 (비우면 미리보기 입력)</source>
        <translation>The title input whose field is bound to a data source (empty: the preview input)</translation>
    </message>
    <message>
        <source>데이터 소스에 묶거나 풀 제목 필드</source>
        <translation>The title field to bind or unbind</translation>
    </message>
    <message>
        <source>묶을 데이터 소스, 표, 열, 행과 형식 (비우면 묶음을 풂)</source>
        <translation>The data source, table, column, row and format to bind to (empty: unbinds)</translation>
    </message>
    <message>
        <source>Countdown 시작</source>
        <translation>Starts Countdown</translation>
    </message>
    <message>
        <source>Countdown 중지</source>
        <translation>Stops Countdown</translation>
    </message>
    <message>
        <source>Suspend Countdown 실행</source>
        <translation>Runs Suspend Countdown</translation>
    </message>
    <message>
        <source>Title Guest 다음으로</source>
        <translation>Goes to the next Title Guest</translation>
    </message>
    <message>
        <source>게스트로 채울 제목 입력 (비우면 미리보기 입력)</source>
        <translation>The title input that a guest fills (empty: the preview input)</translation>
    </message>
    <message>
        <source>Title Guest 이전으로</source>
        <translation>Goes to the previous Title Guest</translation>
    </message>
    <message>
        <source>Title Guest 선택</source>
        <translation>Selects Title Guest</translation>
    </message>
    <message>
        <source>제목을 채울 사람의 번호나 id (비우면 게스트 지움)</source>
        <translation>The number or id of the person who fills the title (empty: clears the guest)</translation>
    </message>
    <message>
        <source>Title Preset 추가</source>
        <translation>Adds Title Preset</translation>
    </message>
    <message>
        <source>Title Preset 지우기</source>
        <translation>Clears Title Preset</translation>
    </message>
    <message>
        <source>Title Preset 제거</source>
        <translation>Removes Title Preset</translation>
    </message>
    <message>
        <source>지울 제목 프리셋의 번호</source>
        <translation>The number of the title preset to remove</translation>
    </message>
    <message>
        <source>입력을 바로 프로그램으로 (Cut)</source>
        <translation>Takes the input to programme at once (Cut)</translation>
    </message>
    <message>
        <source>새 입력 추가</source>
        <translation>Adds a new input</translation>
    </message>
    <message>
        <source>추가할 입력의 설명: 종류와 &apos;|&apos;로 나눈 필드</source>
        <translation>The description of the input to add: its kind and &apos;|&apos;-separated fields</translation>
    </message>
    <message>
        <source>Input Effect 추가</source>
        <translation>Adds Input Effect</translation>
    </message>
    <message>
        <source>효과를 더할 입력 (비우면 미리보기 입력)</source>
        <translation>The input that gets the effect (empty: the preview input)</translation>
    </message>
    <message>
        <source>더할 효과의 종류와, 필요하면 그 파일</source>
        <translation>The kind of effect to add and, where it needs one, its file</translation>
    </message>
    <message>
        <source>AI Camera Match Box 실행</source>
        <translation>Runs AI Camera Match Box</translation>
    </message>
    <message>
        <source>AI 카메라를 레이아웃에 맞출 레이아웃 입력 (비우면 미리보기 입력)</source>
        <translation>The layout input whose boxes the AI cameras match (empty: the preview input)</translation>
    </message>
    <message>
        <source>레이어 번호, 눈높이, 머리 높이, 얼굴 가로 위치와 (필요하면) 시선 여유</source>
        <translation>The layer number, eye line, head height, face x and, where given, the look room</translation>
    </message>
    <message>
        <source>AI Camera Match Layout 실행</source>
        <translation>Runs AI Camera Match Layout</translation>
    </message>
    <message>
        <source>상자마다의 머리 크기, 눈높이와 (필요하면) 가로 중심과 시선 여유</source>
        <translation>The head size and eye line, and where given the centre and look room, as fractions of each box</translation>
    </message>
    <message>
        <source>AI Camera 끄기</source>
        <translation>Turns off AI Camera</translation>
    </message>
    <message>
        <source>AI 카메라를 제어할 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose AI camera is controlled (empty: the preview input)</translation>
    </message>
    <message>
        <source>AI Camera 켜기</source>
        <translation>Turns on AI Camera</translation>
    </message>
    <message>
        <source>AI Camera 켜기/끄기 전환</source>
        <translation>Toggles AI Camera</translation>
    </message>
    <message>
        <source>AI Camera 일시정지</source>
        <translation>Pauses AI Camera</translation>
    </message>
    <message>
        <source>AI Camera Resume 실행</source>
        <translation>Runs AI Camera Resume</translation>
    </message>
    <message>
        <source>Auto Pause 끄기</source>
        <translation>Turns off Auto Pause</translation>
    </message>
    <message>
        <source>자동 재생 설정을 바꿀 미디어 입력 (비우면 미리보기 입력)</source>
        <translation>The media input whose automatic playback setting changes (empty: the preview input)</translation>
    </message>
    <message>
        <source>Auto Pause 켜기</source>
        <translation>Turns on Auto Pause</translation>
    </message>
    <message>
        <source>Auto Play 끄기</source>
        <translation>Turns off Auto Play</translation>
    </message>
    <message>
        <source>Auto Play 켜기</source>
        <translation>Turns on Auto Play</translation>
    </message>
    <message>
        <source>Auto Restart 끄기</source>
        <translation>Turns off Auto Restart</translation>
    </message>
    <message>
        <source>Auto Restart 켜기</source>
        <translation>Turns on Auto Restart</translation>
    </message>
    <message>
        <source>Input Source 변경</source>
        <translation>Changes Input Source</translation>
    </message>
    <message>
        <source>키와 설정은 그대로 두고 소스만 바꿀 입력 (비우면 미리보기 입력)</source>
        <translation>The input that gets a new source and keeps its key and settings (empty: the preview input)</translation>
    </message>
    <message>
        <source>입력의 새 소스 (AddInput과 같은 형식, 종류가 없으면 지금 종류)</source>
        <translation>The input&apos;s new source (the AddInput form; without a kind: the input&apos;s present kind)</translation>
    </message>
    <message>
        <source>Colour Adjust 자동</source>
        <translation>Runs automatic Colour Adjust</translation>
    </message>
    <message>
        <source>지금 화면으로 밝기 범위를 자동으로 맞출 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose brightness range is set from its present picture (empty: the preview input)</translation>
    </message>
    <message>
        <source>Colour Adjust Auto White Balance 실행</source>
        <translation>Runs Colour Adjust Auto White Balance</translation>
    </message>
    <message>
        <source>지금 화면으로 화이트 밸런스를 자동으로 맞출 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose white balance is set from its present picture (empty: the preview input)</translation>
    </message>
    <message>
        <source>Colour Adjust 초기화</source>
        <translation>Resets Colour Adjust</translation>
    </message>
    <message>
        <source>색 조정을 기본값으로 돌릴 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose colour adjustment returns to its defaults (empty: the preview input)</translation>
    </message>
    <message>
        <source>Colour Correction 자동</source>
        <translation>Runs automatic Colour Correction</translation>
    </message>
    <message>
        <source>지금 화면으로 색 보정을 자동으로 맞출 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose colour correction is set from its present picture (empty: the preview input)</translation>
    </message>
    <message>
        <source>Colour Correction 초기화</source>
        <translation>Resets Colour Correction</translation>
    </message>
    <message>
        <source>색 보정을 기본값으로 돌릴 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose colour correction returns to its defaults (empty: the preview input)</translation>
    </message>
    <message>
        <source>Colour Key Auto Chroma 실행</source>
        <translation>Runs Colour Key Auto Chroma</translation>
    </message>
    <message>
        <source>지금 화면 가장자리에서 키 색을 고를 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose key colour is picked from its present picture&apos;s border (empty: the preview input)</translation>
    </message>
    <message>
        <source>키의 세기 (1: 약하게, 2: 보통, 3: 강하게)</source>
        <translation>The key&apos;s strength (1: low, 2: medium, 3: high)</translation>
    </message>
    <message>
        <source>Colour Key 초기화</source>
        <translation>Resets Colour Key</translation>
    </message>
    <message>
        <source>컬러 키의 허용치와 필터를 0으로 돌릴 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose colour key tolerances and filters return to zero (empty: the preview input)</translation>
    </message>
    <message>
        <source>Input Settings 복사</source>
        <translation>Copies Input Settings</translation>
    </message>
    <message>
        <source>설정을 받을 입력 (비우면 미리보기 입력)</source>
        <translation>The input that receives the settings (empty: the preview input)</translation>
    </message>
    <message>
        <source>설정을 가져올 입력과 복사할 설정 묶음</source>
        <translation>The input to copy from and the groups of settings to copy</translation>
    </message>
    <message>
        <source>Virtual Input 만들기</source>
        <translation>Creates Virtual Input</translation>
    </message>
    <message>
        <source>가상 입력으로 화면을 보여 줄 원본 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose picture the new virtual input shows (empty: the preview input)</translation>
    </message>
    <message>
        <source>Data Source 추가</source>
        <translation>Adds Data Source</translation>
    </message>
    <message>
        <source>더할 데이터 소스의 종류, 이름과 주소</source>
        <translation>The kind, name and address of the data source to add</translation>
    </message>
    <message>
        <source>Data Source 새로 고침</source>
        <translation>Refreshes Data Source</translation>
    </message>
    <message>
        <source>곧바로 다시 읽을 데이터 소스의 이름</source>
        <translation>The name of the data source to read again at once</translation>
    </message>
    <message>
        <source>Data Source 제거</source>
        <translation>Removes Data Source</translation>
    </message>
    <message>
        <source>지울 데이터 소스의 이름</source>
        <translation>The name of the data source to remove</translation>
    </message>
    <message>
        <source>Data Source All 제거</source>
        <translation>Removes Data Source All</translation>
    </message>
    <message>
        <source>Data Source 설정</source>
        <translation>Sets Data Source</translation>
    </message>
    <message>
        <source>데이터 소스, 바꿀 속성과 그 값</source>
        <translation>The data source, the property to change and its value</translation>
    </message>
    <message>
        <source>Deinterlace 끄기</source>
        <translation>Turns off Deinterlace</translation>
    </message>
    <message>
        <source>디인터레이스 블렌드를 켜거나 끌 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose deinterlace blending switches on or off (empty: the preview input)</translation>
    </message>
    <message>
        <source>Deinterlace 켜기</source>
        <translation>Turns on Deinterlace</translation>
    </message>
    <message>
        <source>Effect 1 실행</source>
        <translation>Runs Effect 1</translation>
    </message>
    <message>
        <source>효과를 바꿀 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose effects change (empty: the preview input)</translation>
    </message>
    <message>
        <source>Effect 1 끄기</source>
        <translation>Turns off Effect 1</translation>
    </message>
    <message>
        <source>Effect 1 켜기</source>
        <translation>Turns on Effect 1</translation>
    </message>
    <message>
        <source>Effect 2 실행</source>
        <translation>Runs Effect 2</translation>
    </message>
    <message>
        <source>Effect 2 끄기</source>
        <translation>Turns off Effect 2</translation>
    </message>
    <message>
        <source>Effect 2 켜기</source>
        <translation>Turns on Effect 2</translation>
    </message>
    <message>
        <source>Effect 3 실행</source>
        <translation>Runs Effect 3</translation>
    </message>
    <message>
        <source>Effect 3 끄기</source>
        <translation>Turns off Effect 3</translation>
    </message>
    <message>
        <source>Effect 3 켜기</source>
        <translation>Turns on Effect 3</translation>
    </message>
    <message>
        <source>Effect 4 실행</source>
        <translation>Runs Effect 4</translation>
    </message>
    <message>
        <source>Effect 4 끄기</source>
        <translation>Turns off Effect 4</translation>
    </message>
    <message>
        <source>Effect 4 켜기</source>
        <translation>Turns on Effect 4</translation>
    </message>
    <message>
        <source>Input Preview 표시/숨기기 전환</source>
        <translation>Shows or hides Input Preview</translation>
    </message>
    <message>
        <source>미리보기 창을 열거나 닫을 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose preview window opens or closes (empty: the preview input)</translation>
    </message>
    <message>
        <source>Layer 끄기</source>
        <translation>Turns off Layer</translation>
    </message>
    <message>
        <source>레이어를 바꿀 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose layers change (empty: the preview input)</translation>
    </message>
    <message>
        <source>숨길 레이어 번호</source>
        <translation>The number of the layer to hide</translation>
    </message>
    <message>
        <source>Layer 켜기</source>
        <translation>Turns on Layer</translation>
    </message>
    <message>
        <source>보이게 할 레이어 번호</source>
        <translation>The number of the layer to show</translation>
    </message>
    <message>
        <source>Layer 켜기/끄기 전환</source>
        <translation>Toggles Layer</translation>
    </message>
    <message>
        <source>보이거나 숨길 레이어 번호</source>
        <translation>The number of the layer to show or hide</translation>
    </message>
    <message>
        <source>List 추가</source>
        <translation>Adds List</translation>
    </message>
    <message>
        <source>동영상 목록, 사진 또는 프레젠테이션 입력 (비우면 첫 번째 동영상 목록, 없으면 미리보기 입력)</source>
        <translation>The video list, photos or presentation input (empty: the first video list, else the preview input)</translation>
    </message>
    <message>
        <source>목록 끝에 더할 파일 (동영상 목록에는 M3U 재생 목록도)</source>
        <translation>The file to append to the list (for a video list also an M3U playlist)</translation>
    </message>
    <message>
        <source>List 내보내기</source>
        <translation>Exports List</translation>
    </message>
    <message>
        <source>목록을 M3U로 써 넣을 파일</source>
        <translation>The file the list is written to as M3U</translation>
    </message>
    <message>
        <source>List Item Disable 실행</source>
        <translation>Runs List Item Disable</translation>
    </message>
    <message>
        <source>끌 항목의 번호</source>
        <translation>The number of the item to switch off</translation>
    </message>
    <message>
        <source>List Item Disable Highlighted 실행</source>
        <translation>Runs List Item Disable Highlighted</translation>
    </message>
    <message>
        <source>List Item Enable 실행</source>
        <translation>Runs List Item Enable</translation>
    </message>
    <message>
        <source>켤 항목의 번호</source>
        <translation>The number of the item to switch on</translation>
    </message>
    <message>
        <source>List Item Enable Highlighted 실행</source>
        <translation>Runs List Item Enable Highlighted</translation>
    </message>
    <message>
        <source>List Item Highlight 실행</source>
        <translation>Runs List Item Highlight</translation>
    </message>
    <message>
        <source>강조할 항목의 번호</source>
        <translation>The number of the item to highlight</translation>
    </message>
    <message>
        <source>List Item Highlight 다음으로</source>
        <translation>Goes to the next List Item Highlight</translation>
    </message>
    <message>
        <source>List Item Highlight 이전으로</source>
        <translation>Goes to the previous List Item Highlight</translation>
    </message>
    <message>
        <source>List Item Highlighted 선택</source>
        <translation>Selects List Item Highlighted</translation>
    </message>
    <message>
        <source>List Item Highlighted 전환</source>
        <translation>Toggles List Item Highlighted</translation>
    </message>
    <message>
        <source>List Item 이동</source>
        <translation>Moves List Item</translation>
    </message>
    <message>
        <source>옮길 항목의 번호와 옮겨 갈 번호</source>
        <translation>The number of the item to move and the number it moves to</translation>
    </message>
    <message>
        <source>List Out 재생</source>
        <translation>Plays List Out</translation>
    </message>
    <message>
        <source>List 제거</source>
        <translation>Removes List</translation>
    </message>
    <message>
        <source>목록에서 지울 항목의 번호</source>
        <translation>The number of the item to remove from the list</translation>
    </message>
    <message>
        <source>List All 제거</source>
        <translation>Removes List All</translation>
    </message>
    <message>
        <source>List Shuffle 실행</source>
        <translation>Runs List Shuffle</translation>
    </message>
    <message>
        <source>Loop 실행</source>
        <translation>Runs Loop</translation>
    </message>
    <message>
        <source>재생을 제어할 미디어 입력 (비우면 미리보기 입력)</source>
        <translation>The media input to control (empty: the preview input)</translation>
    </message>
    <message>
        <source>Loop 끄기</source>
        <translation>Turns off Loop</translation>
    </message>
    <message>
        <source>Loop 켜기</source>
        <translation>Turns on Loop</translation>
    </message>
    <message>
        <source>Mirror 끄기</source>
        <translation>Turns off Mirror</translation>
    </message>
    <message>
        <source>좌우 반전을 켜거나 끌 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose mirroring switches on or off (empty: the preview input)</translation>
    </message>
    <message>
        <source>Mirror 켜기</source>
        <translation>Turns on Mirror</translation>
    </message>
    <message>
        <source>Input 이동</source>
        <translation>Moves Input</translation>
    </message>
    <message>
        <source>옮길 입력</source>
        <translation>The input to move</translation>
    </message>
    <message>
        <source>입력이 옮겨 갈 번호</source>
        <translation>The number the input moves to</translation>
    </message>
    <message>
        <source>Input Effect 이동</source>
        <translation>Moves Input Effect</translation>
    </message>
    <message>
        <source>옮길 효과의 번호와 옮길 곳 (Up, Down 또는 새 번호)</source>
        <translation>The number of the effect to move and where to (Up, Down or a new number)</translation>
    </message>
    <message>
        <source>Layer 이동</source>
        <translation>Moves Layer</translation>
    </message>
    <message>
        <source>서로 맞바꿀 두 레이어 번호</source>
        <translation>The numbers of the two layers to exchange</translation>
    </message>
    <message>
        <source>Item 다음으로</source>
        <translation>Goes to the next Item</translation>
    </message>
    <message>
        <source>Picture 다음으로</source>
        <translation>Goes to the next Picture</translation>
    </message>
    <message>
        <source>Input Position 붙여넣기</source>
        <translation>Pastes Input Position</translation>
    </message>
    <message>
        <source>위치를 붙여 넣을 입력 (비우면 미리보기 입력)</source>
        <translation>The input the placement is pasted onto (empty: the preview input)</translation>
    </message>
    <message>
        <source>붙여 넣을 위치 번호, 복사해 올 입력과 그 위치 번호</source>
        <translation>The target position number, the input to copy from and its position number</translation>
    </message>
    <message>
        <source>Pause 실행</source>
        <translation>Runs Pause</translation>
    </message>
    <message>
        <source>Play 실행</source>
        <translation>Runs Play</translation>
    </message>
    <message>
        <source>Play List Item 추가</source>
        <translation>Adds Play List Item</translation>
    </message>
    <message>
        <source>플레이 리스트 항목으로 넣을 입력</source>
        <translation>The input that the new play list item plays</translation>
    </message>
    <message>
        <source>항목을 넣을 위치 (비우면 끝에)</source>
        <translation>The position to insert the item at (empty: at the end)</translation>
    </message>
    <message>
        <source>Play List 삭제</source>
        <translation>Deletes Play List</translation>
    </message>
    <message>
        <source>Play List Item 이동</source>
        <translation>Moves Play List Item</translation>
    </message>
    <message>
        <source>옮길 항목의 번호와 방향 (-1: 앞, 1: 뒤)</source>
        <translation>The number of the item to move and the direction (-1: earlier, 1: later)</translation>
    </message>
    <message>
        <source>List New 재생</source>
        <translation>Plays List New</translation>
    </message>
    <message>
        <source>새 플레이 리스트의 이름 (비우면 PlayList와 번호)</source>
        <translation>The new play list&apos;s name (empty: PlayList and a number)</translation>
    </message>
    <message>
        <source>Play List Item 제거</source>
        <translation>Removes Play List Item</translation>
    </message>
    <message>
        <source>지울 항목의 번호</source>
        <translation>The number of the item to remove</translation>
    </message>
    <message>
        <source>Play List Item 선택</source>
        <translation>Selects Play List Item</translation>
    </message>
    <message>
        <source>선택할 항목의 번호</source>
        <translation>The number of the item to select</translation>
    </message>
    <message>
        <source>Play List Item 설정</source>
        <translation>Sets Play List Item</translation>
    </message>
    <message>
        <source>바꿀 항목의 번호와 새 설정</source>
        <translation>The number of the item to change and its new settings</translation>
    </message>
    <message>
        <source>Play List Option 설정</source>
        <translation>Sets Play List Option</translation>
    </message>
    <message>
        <source>지금 플레이 리스트에서 켜거나 끌 옵션</source>
        <translation>The option of the current play list to switch on or off</translation>
    </message>
    <message>
        <source>Pause 재생</source>
        <translation>Plays Pause</translation>
    </message>
    <message>
        <source>입력을 미리보기에 올리기</source>
        <translation>Puts the input on preview</translation>
    </message>
    <message>
        <source>미리보기에 올릴 입력</source>
        <translation>The input to load into preview</translation>
    </message>
    <message>
        <source>Input Next 미리보기에 올리기</source>
        <translation>Puts on preview Input Next</translation>
    </message>
    <message>
        <source>Input Previous 미리보기에 올리기</source>
        <translation>Puts on preview Input Previous</translation>
    </message>
    <message>
        <source>Item 이전으로</source>
        <translation>Goes to the previous Item</translation>
    </message>
    <message>
        <source>Picture 이전으로</source>
        <translation>Goes to the previous Picture</translation>
    </message>
    <message>
        <source>입력 닫기</source>
        <translation>Closes the input</translation>
    </message>
    <message>
        <source>닫을 입력</source>
        <translation>The input to remove</translation>
    </message>
    <message>
        <source>Input Effect 제거</source>
        <translation>Removes Input Effect</translation>
    </message>
    <message>
        <source>지울 효과의 번호 (1: 목록 맨 위)</source>
        <translation>The number of the effect to remove (1: the top of the list)</translation>
    </message>
    <message>
        <source>Restart 실행</source>
        <translation>Runs Restart</translation>
    </message>
    <message>
        <source>Index 선택</source>
        <translation>Selects Index</translation>
    </message>
    <message>
        <source>목록, 사진, 프레젠테이션, YouTube 목록 또는 가상 세트 입력 (비우면 첫 번째 동영상 목록, 없으면 미리보기 입력)</source>
        <translation>The list, photos, presentation, YouTube list or virtual set input (empty: the first video list, else the preview input)</translation>
    </message>
    <message>
        <source>지금 항목으로 삼을 항목의 번호 (가상 세트에서는 카메라 샷 번호)</source>
        <translation>The number of the item to make current (for a virtual set: the camera shot&apos;s number)</translation>
    </message>
    <message>
        <source>AI Camera 설정</source>
        <translation>Sets AI Camera</translation>
    </message>
    <message>
        <source>바꿀 AI 카메라 설정과 그 값</source>
        <translation>The AI camera setting to change and its value</translation>
    </message>
    <message>
        <source>Alpha 설정</source>
        <translation>Sets Alpha</translation>
    </message>
    <message>
        <source>색 조정을 바꿀 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose colour adjustment changes (empty: the preview input)</translation>
    </message>
    <message>
        <source>입력의 불투명도 (0: 투명, 255: 불투명)</source>
        <translation>The input&apos;s opacity (0: transparent, 255: opaque)</translation>
    </message>
    <message>
        <source>Call Property 설정</source>
        <translation>Sets Call Property</translation>
    </message>
    <message>
        <source>바꿀 영상 통화 입력 (비우면 미리보기 입력)</source>
        <translation>The video call input to change (empty: the preview input)</translation>
    </message>
    <message>
        <source>바꿀 통화 설정과 그 값</source>
        <translation>The call setting to change and its value</translation>
    </message>
    <message>
        <source>CC Hue 설정</source>
        <translation>Sets CC Hue</translation>
    </message>
    <message>
        <source>색 보정을 바꿀 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose colour correction changes (empty: the preview input)</translation>
    </message>
    <message>
        <source>색 보정의 색조</source>
        <translation>The colour correction&apos;s hue</translation>
    </message>
    <message>
        <source>CC Saturation 설정</source>
        <translation>Sets CC Saturation</translation>
    </message>
    <message>
        <source>색 보정의 채도</source>
        <translation>The colour correction&apos;s saturation</translation>
    </message>
    <message>
        <source>Colour Adjust 설정</source>
        <translation>Sets Colour Adjust</translation>
    </message>
    <message>
        <source>바꿀 색 조정 항목과 그 값</source>
        <translation>The colour adjustment to change and its value</translation>
    </message>
    <message>
        <source>Colour Correction 설정</source>
        <translation>Sets Colour Correction</translation>
    </message>
    <message>
        <source>색 보정을 켜거나 끔</source>
        <translation>Switches the colour correction on or off</translation>
    </message>
    <message>
        <source>Colour Key 설정</source>
        <translation>Sets Colour Key</translation>
    </message>
    <message>
        <source>컬러 키를 바꿀 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose colour key changes (empty: the preview input)</translation>
    </message>
    <message>
        <source>바꿀 컬러 키 항목과 그 값</source>
        <translation>The colour key setting to change and its value</translation>
    </message>
    <message>
        <source>Crop 설정</source>
        <translation>Sets Crop</translation>
    </message>
    <message>
        <source>화면을 자를 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose picture is cropped (empty: the preview input)</translation>
    </message>
    <message>
        <source>자르기의 네 가장자리 (왼쪽, 위, 오른쪽, 아래)</source>
        <translation>The crop&apos;s four edges (left, top, right, bottom)</translation>
    </message>
    <message>
        <source>Crop X 1 설정</source>
        <translation>Sets Crop X 1</translation>
    </message>
    <message>
        <source>자르기의 왼쪽 가장자리</source>
        <translation>The crop&apos;s left edge</translation>
    </message>
    <message>
        <source>Crop X 2 설정</source>
        <translation>Sets Crop X 2</translation>
    </message>
    <message>
        <source>자르기의 오른쪽 가장자리</source>
        <translation>The crop&apos;s right edge</translation>
    </message>
    <message>
        <source>Crop Y 1 설정</source>
        <translation>Sets Crop Y 1</translation>
    </message>
    <message>
        <source>자르기의 위쪽 가장자리</source>
        <translation>The crop&apos;s top edge</translation>
    </message>
    <message>
        <source>Crop Y 2 설정</source>
        <translation>Sets Crop Y 2</translation>
    </message>
    <message>
        <source>자르기의 아래쪽 가장자리</source>
        <translation>The crop&apos;s bottom edge</translation>
    </message>
    <message>
        <source>Dynamic Input 1 설정</source>
        <translation>Sets Dynamic Input 1</translation>
    </message>
    <message>
        <source>동적 입력 1(Dynamic1)에 담을 텍스트</source>
        <translation>The text that dynamic input 1 (Dynamic1) holds</translation>
    </message>
    <message>
        <source>Dynamic Input 2 설정</source>
        <translation>Sets Dynamic Input 2</translation>
    </message>
    <message>
        <source>동적 입력 2(Dynamic2)에 담을 텍스트</source>
        <translation>The text that dynamic input 2 (Dynamic2) holds</translation>
    </message>
    <message>
        <source>Dynamic Input 3 설정</source>
        <translation>Sets Dynamic Input 3</translation>
    </message>
    <message>
        <source>동적 입력 3(Dynamic3)에 담을 텍스트</source>
        <translation>The text that dynamic input 3 (Dynamic3) holds</translation>
    </message>
    <message>
        <source>Dynamic Input 4 설정</source>
        <translation>Sets Dynamic Input 4</translation>
    </message>
    <message>
        <source>동적 입력 4(Dynamic4)에 담을 텍스트</source>
        <translation>The text that dynamic input 4 (Dynamic4) holds</translation>
    </message>
    <message>
        <source>Effect 1 Strength 설정</source>
        <translation>Sets Effect 1 Strength</translation>
    </message>
    <message>
        <source>효과 1의 세기</source>
        <translation>Effect 1&apos;s strength</translation>
    </message>
    <message>
        <source>Effect 2 Strength 설정</source>
        <translation>Sets Effect 2 Strength</translation>
    </message>
    <message>
        <source>효과 2의 세기</source>
        <translation>Effect 2&apos;s strength</translation>
    </message>
    <message>
        <source>Effect 3 Strength 설정</source>
        <translation>Sets Effect 3 Strength</translation>
    </message>
    <message>
        <source>효과 3의 세기</source>
        <translation>Effect 3&apos;s strength</translation>
    </message>
    <message>
        <source>Effect 4 Strength 설정</source>
        <translation>Sets Effect 4 Strength</translation>
    </message>
    <message>
        <source>효과 4의 세기</source>
        <translation>Effect 4&apos;s strength</translation>
    </message>
    <message>
        <source>Graphic 설정</source>
        <translation>Sets Graphic</translation>
    </message>
    <message>
        <source>바꿀 그래픽 입력 (비우면 미리보기, 아니면 프로그램의 그래픽 입력)</source>
        <translation>The graphic input to change (empty: the preview, else the programme graphic input)</translation>
    </message>
    <message>
        <source>그래픽의 스타일, 팔레트와 색</source>
        <translation>The graphic&apos;s style, palette and colours</translation>
    </message>
    <message>
        <source>Graphic Colour 설정</source>
        <translation>Sets Graphic Colour</translation>
    </message>
    <message>
        <source>바꿀 색 (비우면 주 색)</source>
        <translation>Which colour changes (empty: the primary)</translation>
    </message>
    <message>
        <source>그래픽의 새 색</source>
        <translation>The graphic&apos;s new colour</translation>
    </message>
    <message>
        <source>Graphic Palette 설정</source>
        <translation>Sets Graphic Palette</translation>
    </message>
    <message>
        <source>그래픽의 두 색을 정할 팔레트</source>
        <translation>The palette that gives the graphic&apos;s two colours</translation>
    </message>
    <message>
        <source>Input Collapsed 설정</source>
        <translation>Sets Input Collapsed</translation>
    </message>
    <message>
        <source>타일을 접거나 펼 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose tile folds or unfolds (empty: the preview input)</translation>
    </message>
    <message>
        <source>True 또는 1: 접기, False 또는 0: 펴기, 비우면 바꾸기</source>
        <translation>True or 1 folds, False or 0 unfolds, empty toggles</translation>
    </message>
    <message>
        <source>Input Effect 설정</source>
        <translation>Sets Input Effect</translation>
    </message>
    <message>
        <source>효과 번호, 바꿀 속성과 그 값</source>
        <translation>The effect number, the property to change and its value</translation>
    </message>
    <message>
        <source>Input Name 설정</source>
        <translation>Sets Input Name</translation>
    </message>
    <message>
        <source>이름을 바꿀 입력</source>
        <translation>The input to rename</translation>
    </message>
    <message>
        <source>입력의 새 제목</source>
        <translation>The input&apos;s new title</translation>
    </message>
    <message>
        <source>Input Position 설정</source>
        <translation>Sets Input Position</translation>
    </message>
    <message>
        <source>화면 위치를 바꿀 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose placement changes (empty: the preview input)</translation>
    </message>
    <message>
        <source>위치 번호(0: 입력 자체, 1-10: 레이어), 바꿀 속성과 그 값</source>
        <translation>The position number (0: the input itself, 1-10: a layer), the property to change and its value</translation>
    </message>
    <message>
        <source>Input Property 설정</source>
        <translation>Sets Input Property</translation>
    </message>
    <message>
        <source>설정을 바꿀 입력</source>
        <translation>The input whose setting changes</translation>
    </message>
    <message>
        <source>바꿀 설정과 그 값</source>
        <translation>The setting to change and its value</translation>
    </message>
    <message>
        <source>Layer 설정</source>
        <translation>Sets Layer</translation>
    </message>
    <message>
        <source>레이어 번호와 그 레이어가 보여 줄 입력 (비우거나 None이면 비움)</source>
        <translation>The layer number and the input that layer shows (empty or None: clears the layer)</translation>
    </message>
    <message>
        <source>Layer 10 Crop 설정</source>
        <translation>Sets Layer 10 Crop</translation>
    </message>
    <message>
        <source>레이어 10의 자르기의 네 가장자리 (자르기를 켬)</source>
        <translation>Layer 10&apos;s crop&apos;s four edges (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 10 Crop X 1 설정</source>
        <translation>Sets Layer 10 Crop X 1</translation>
    </message>
    <message>
        <source>레이어 10의 자르기 왼쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 10&apos;s crop&apos;s left edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 10 Crop X 2 설정</source>
        <translation>Sets Layer 10 Crop X 2</translation>
    </message>
    <message>
        <source>레이어 10의 자르기 오른쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 10&apos;s crop&apos;s right edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 10 Crop Y 1 설정</source>
        <translation>Sets Layer 10 Crop Y 1</translation>
    </message>
    <message>
        <source>레이어 10의 자르기 위쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 10&apos;s crop&apos;s top edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 10 Crop Y 2 설정</source>
        <translation>Sets Layer 10 Crop Y 2</translation>
    </message>
    <message>
        <source>레이어 10의 자르기 아래쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 10&apos;s crop&apos;s bottom edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 10 Height 설정</source>
        <translation>Sets Layer 10 Height</translation>
    </message>
    <message>
        <source>레이어 10의 높이, 픽셀</source>
        <translation>Layer 10&apos;s height in pixels</translation>
    </message>
    <message>
        <source>Layer 10 Pan X 설정</source>
        <translation>Sets Layer 10 Pan X</translation>
    </message>
    <message>
        <source>레이어 10의 가로 이동</source>
        <translation>Layer 10&apos;s horizontal pan</translation>
    </message>
    <message>
        <source>Layer 10 Pan Y 설정</source>
        <translation>Sets Layer 10 Pan Y</translation>
    </message>
    <message>
        <source>레이어 10의 세로 이동</source>
        <translation>Layer 10&apos;s vertical pan</translation>
    </message>
    <message>
        <source>Layer 10 Rectangle 설정</source>
        <translation>Sets Layer 10 Rectangle</translation>
    </message>
    <message>
        <source>레이어 10의 자리와 크기, 픽셀</source>
        <translation>Layer 10&apos;s place and size in pixels</translation>
    </message>
    <message>
        <source>Layer 10 Width 설정</source>
        <translation>Sets Layer 10 Width</translation>
    </message>
    <message>
        <source>레이어 10의 너비, 픽셀</source>
        <translation>Layer 10&apos;s width in pixels</translation>
    </message>
    <message>
        <source>Layer 10 X 설정</source>
        <translation>Sets Layer 10 X</translation>
    </message>
    <message>
        <source>레이어 10의 왼쪽 가장자리, 픽셀</source>
        <translation>Layer 10&apos;s left edge in pixels</translation>
    </message>
    <message>
        <source>Layer 10 Y 설정</source>
        <translation>Sets Layer 10 Y</translation>
    </message>
    <message>
        <source>레이어 10의 위쪽 가장자리, 픽셀</source>
        <translation>Layer 10&apos;s top edge in pixels</translation>
    </message>
    <message>
        <source>Layer 10 Zoom 설정</source>
        <translation>Sets Layer 10 Zoom</translation>
    </message>
    <message>
        <source>레이어 10의 확대 배율 (0은 1로 읽음)</source>
        <translation>Layer 10&apos;s zoom (0 reads as 1)</translation>
    </message>
    <message>
        <source>Layer 1 Crop 설정</source>
        <translation>Sets Layer 1 Crop</translation>
    </message>
    <message>
        <source>레이어 1의 자르기의 네 가장자리 (자르기를 켬)</source>
        <translation>Layer 1&apos;s crop&apos;s four edges (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 1 Crop X 1 설정</source>
        <translation>Sets Layer 1 Crop X 1</translation>
    </message>
    <message>
        <source>레이어 1의 자르기 왼쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 1&apos;s crop&apos;s left edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 1 Crop X 2 설정</source>
        <translation>Sets Layer 1 Crop X 2</translation>
    </message>
    <message>
        <source>레이어 1의 자르기 오른쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 1&apos;s crop&apos;s right edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 1 Crop Y 1 설정</source>
        <translation>Sets Layer 1 Crop Y 1</translation>
    </message>
    <message>
        <source>레이어 1의 자르기 위쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 1&apos;s crop&apos;s top edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 1 Crop Y 2 설정</source>
        <translation>Sets Layer 1 Crop Y 2</translation>
    </message>
    <message>
        <source>레이어 1의 자르기 아래쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 1&apos;s crop&apos;s bottom edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 1 Height 설정</source>
        <translation>Sets Layer 1 Height</translation>
    </message>
    <message>
        <source>레이어 1의 높이, 픽셀</source>
        <translation>Layer 1&apos;s height in pixels</translation>
    </message>
    <message>
        <source>Layer 1 Pan X 설정</source>
        <translation>Sets Layer 1 Pan X</translation>
    </message>
    <message>
        <source>레이어 1의 가로 이동</source>
        <translation>Layer 1&apos;s horizontal pan</translation>
    </message>
    <message>
        <source>Layer 1 Pan Y 설정</source>
        <translation>Sets Layer 1 Pan Y</translation>
    </message>
    <message>
        <source>레이어 1의 세로 이동</source>
        <translation>Layer 1&apos;s vertical pan</translation>
    </message>
    <message>
        <source>Layer 1 Rectangle 설정</source>
        <translation>Sets Layer 1 Rectangle</translation>
    </message>
    <message>
        <source>레이어 1의 자리와 크기, 픽셀</source>
        <translation>Layer 1&apos;s place and size in pixels</translation>
    </message>
    <message>
        <source>Layer 1 Width 설정</source>
        <translation>Sets Layer 1 Width</translation>
    </message>
    <message>
        <source>레이어 1의 너비, 픽셀</source>
        <translation>Layer 1&apos;s width in pixels</translation>
    </message>
    <message>
        <source>Layer 1 X 설정</source>
        <translation>Sets Layer 1 X</translation>
    </message>
    <message>
        <source>레이어 1의 왼쪽 가장자리, 픽셀</source>
        <translation>Layer 1&apos;s left edge in pixels</translation>
    </message>
    <message>
        <source>Layer 1 Y 설정</source>
        <translation>Sets Layer 1 Y</translation>
    </message>
    <message>
        <source>레이어 1의 위쪽 가장자리, 픽셀</source>
        <translation>Layer 1&apos;s top edge in pixels</translation>
    </message>
    <message>
        <source>Layer 1 Zoom 설정</source>
        <translation>Sets Layer 1 Zoom</translation>
    </message>
    <message>
        <source>레이어 1의 확대 배율 (0은 1로 읽음)</source>
        <translation>Layer 1&apos;s zoom (0 reads as 1)</translation>
    </message>
    <message>
        <source>Layer 2 Crop 설정</source>
        <translation>Sets Layer 2 Crop</translation>
    </message>
    <message>
        <source>레이어 2의 자르기의 네 가장자리 (자르기를 켬)</source>
        <translation>Layer 2&apos;s crop&apos;s four edges (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 2 Crop X 1 설정</source>
        <translation>Sets Layer 2 Crop X 1</translation>
    </message>
    <message>
        <source>레이어 2의 자르기 왼쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 2&apos;s crop&apos;s left edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 2 Crop X 2 설정</source>
        <translation>Sets Layer 2 Crop X 2</translation>
    </message>
    <message>
        <source>레이어 2의 자르기 오른쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 2&apos;s crop&apos;s right edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 2 Crop Y 1 설정</source>
        <translation>Sets Layer 2 Crop Y 1</translation>
    </message>
    <message>
        <source>레이어 2의 자르기 위쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 2&apos;s crop&apos;s top edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 2 Crop Y 2 설정</source>
        <translation>Sets Layer 2 Crop Y 2</translation>
    </message>
    <message>
        <source>레이어 2의 자르기 아래쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 2&apos;s crop&apos;s bottom edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 2 Height 설정</source>
        <translation>Sets Layer 2 Height</translation>
    </message>
    <message>
        <source>레이어 2의 높이, 픽셀</source>
        <translation>Layer 2&apos;s height in pixels</translation>
    </message>
    <message>
        <source>Layer 2 Pan X 설정</source>
        <translation>Sets Layer 2 Pan X</translation>
    </message>
    <message>
        <source>레이어 2의 가로 이동</source>
        <translation>Layer 2&apos;s horizontal pan</translation>
    </message>
    <message>
        <source>Layer 2 Pan Y 설정</source>
        <translation>Sets Layer 2 Pan Y</translation>
    </message>
    <message>
        <source>레이어 2의 세로 이동</source>
        <translation>Layer 2&apos;s vertical pan</translation>
    </message>
    <message>
        <source>Layer 2 Rectangle 설정</source>
        <translation>Sets Layer 2 Rectangle</translation>
    </message>
    <message>
        <source>레이어 2의 자리와 크기, 픽셀</source>
        <translation>Layer 2&apos;s place and size in pixels</translation>
    </message>
    <message>
        <source>Layer 2 Width 설정</source>
        <translation>Sets Layer 2 Width</translation>
    </message>
    <message>
        <source>레이어 2의 너비, 픽셀</source>
        <translation>Layer 2&apos;s width in pixels</translation>
    </message>
    <message>
        <source>Layer 2 X 설정</source>
        <translation>Sets Layer 2 X</translation>
    </message>
    <message>
        <source>레이어 2의 왼쪽 가장자리, 픽셀</source>
        <translation>Layer 2&apos;s left edge in pixels</translation>
    </message>
    <message>
        <source>Layer 2 Y 설정</source>
        <translation>Sets Layer 2 Y</translation>
    </message>
    <message>
        <source>레이어 2의 위쪽 가장자리, 픽셀</source>
        <translation>Layer 2&apos;s top edge in pixels</translation>
    </message>
    <message>
        <source>Layer 2 Zoom 설정</source>
        <translation>Sets Layer 2 Zoom</translation>
    </message>
    <message>
        <source>레이어 2의 확대 배율 (0은 1로 읽음)</source>
        <translation>Layer 2&apos;s zoom (0 reads as 1)</translation>
    </message>
    <message>
        <source>Layer 3 Crop 설정</source>
        <translation>Sets Layer 3 Crop</translation>
    </message>
    <message>
        <source>레이어 3의 자르기의 네 가장자리 (자르기를 켬)</source>
        <translation>Layer 3&apos;s crop&apos;s four edges (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 3 Crop X 1 설정</source>
        <translation>Sets Layer 3 Crop X 1</translation>
    </message>
    <message>
        <source>레이어 3의 자르기 왼쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 3&apos;s crop&apos;s left edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 3 Crop X 2 설정</source>
        <translation>Sets Layer 3 Crop X 2</translation>
    </message>
    <message>
        <source>레이어 3의 자르기 오른쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 3&apos;s crop&apos;s right edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 3 Crop Y 1 설정</source>
        <translation>Sets Layer 3 Crop Y 1</translation>
    </message>
    <message>
        <source>레이어 3의 자르기 위쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 3&apos;s crop&apos;s top edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 3 Crop Y 2 설정</source>
        <translation>Sets Layer 3 Crop Y 2</translation>
    </message>
    <message>
        <source>레이어 3의 자르기 아래쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 3&apos;s crop&apos;s bottom edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 3 Height 설정</source>
        <translation>Sets Layer 3 Height</translation>
    </message>
    <message>
        <source>레이어 3의 높이, 픽셀</source>
        <translation>Layer 3&apos;s height in pixels</translation>
    </message>
    <message>
        <source>Layer 3 Pan X 설정</source>
        <translation>Sets Layer 3 Pan X</translation>
    </message>
    <message>
        <source>레이어 3의 가로 이동</source>
        <translation>Layer 3&apos;s horizontal pan</translation>
    </message>
    <message>
        <source>Layer 3 Pan Y 설정</source>
        <translation>Sets Layer 3 Pan Y</translation>
    </message>
    <message>
        <source>레이어 3의 세로 이동</source>
        <translation>Layer 3&apos;s vertical pan</translation>
    </message>
    <message>
        <source>Layer 3 Rectangle 설정</source>
        <translation>Sets Layer 3 Rectangle</translation>
    </message>
    <message>
        <source>레이어 3의 자리와 크기, 픽셀</source>
        <translation>Layer 3&apos;s place and size in pixels</translation>
    </message>
    <message>
        <source>Layer 3 Width 설정</source>
        <translation>Sets Layer 3 Width</translation>
    </message>
    <message>
        <source>레이어 3의 너비, 픽셀</source>
        <translation>Layer 3&apos;s width in pixels</translation>
    </message>
    <message>
        <source>Layer 3 X 설정</source>
        <translation>Sets Layer 3 X</translation>
    </message>
    <message>
        <source>레이어 3의 왼쪽 가장자리, 픽셀</source>
        <translation>Layer 3&apos;s left edge in pixels</translation>
    </message>
    <message>
        <source>Layer 3 Y 설정</source>
        <translation>Sets Layer 3 Y</translation>
    </message>
    <message>
        <source>레이어 3의 위쪽 가장자리, 픽셀</source>
        <translation>Layer 3&apos;s top edge in pixels</translation>
    </message>
    <message>
        <source>Layer 3 Zoom 설정</source>
        <translation>Sets Layer 3 Zoom</translation>
    </message>
    <message>
        <source>레이어 3의 확대 배율 (0은 1로 읽음)</source>
        <translation>Layer 3&apos;s zoom (0 reads as 1)</translation>
    </message>
    <message>
        <source>Layer 4 Crop 설정</source>
        <translation>Sets Layer 4 Crop</translation>
    </message>
    <message>
        <source>레이어 4의 자르기의 네 가장자리 (자르기를 켬)</source>
        <translation>Layer 4&apos;s crop&apos;s four edges (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 4 Crop X 1 설정</source>
        <translation>Sets Layer 4 Crop X 1</translation>
    </message>
    <message>
        <source>레이어 4의 자르기 왼쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 4&apos;s crop&apos;s left edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 4 Crop X 2 설정</source>
        <translation>Sets Layer 4 Crop X 2</translation>
    </message>
    <message>
        <source>레이어 4의 자르기 오른쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 4&apos;s crop&apos;s right edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 4 Crop Y 1 설정</source>
        <translation>Sets Layer 4 Crop Y 1</translation>
    </message>
    <message>
        <source>레이어 4의 자르기 위쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 4&apos;s crop&apos;s top edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 4 Crop Y 2 설정</source>
        <translation>Sets Layer 4 Crop Y 2</translation>
    </message>
    <message>
        <source>레이어 4의 자르기 아래쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 4&apos;s crop&apos;s bottom edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 4 Height 설정</source>
        <translation>Sets Layer 4 Height</translation>
    </message>
    <message>
        <source>레이어 4의 높이, 픽셀</source>
        <translation>Layer 4&apos;s height in pixels</translation>
    </message>
    <message>
        <source>Layer 4 Pan X 설정</source>
        <translation>Sets Layer 4 Pan X</translation>
    </message>
    <message>
        <source>레이어 4의 가로 이동</source>
        <translation>Layer 4&apos;s horizontal pan</translation>
    </message>
    <message>
        <source>Layer 4 Pan Y 설정</source>
        <translation>Sets Layer 4 Pan Y</translation>
    </message>
    <message>
        <source>레이어 4의 세로 이동</source>
        <translation>Layer 4&apos;s vertical pan</translation>
    </message>
    <message>
        <source>Layer 4 Rectangle 설정</source>
        <translation>Sets Layer 4 Rectangle</translation>
    </message>
    <message>
        <source>레이어 4의 자리와 크기, 픽셀</source>
        <translation>Layer 4&apos;s place and size in pixels</translation>
    </message>
    <message>
        <source>Layer 4 Width 설정</source>
        <translation>Sets Layer 4 Width</translation>
    </message>
    <message>
        <source>레이어 4의 너비, 픽셀</source>
        <translation>Layer 4&apos;s width in pixels</translation>
    </message>
    <message>
        <source>Layer 4 X 설정</source>
        <translation>Sets Layer 4 X</translation>
    </message>
    <message>
        <source>레이어 4의 왼쪽 가장자리, 픽셀</source>
        <translation>Layer 4&apos;s left edge in pixels</translation>
    </message>
    <message>
        <source>Layer 4 Y 설정</source>
        <translation>Sets Layer 4 Y</translation>
    </message>
    <message>
        <source>레이어 4의 위쪽 가장자리, 픽셀</source>
        <translation>Layer 4&apos;s top edge in pixels</translation>
    </message>
    <message>
        <source>Layer 4 Zoom 설정</source>
        <translation>Sets Layer 4 Zoom</translation>
    </message>
    <message>
        <source>레이어 4의 확대 배율 (0은 1로 읽음)</source>
        <translation>Layer 4&apos;s zoom (0 reads as 1)</translation>
    </message>
    <message>
        <source>Layer 5 Crop 설정</source>
        <translation>Sets Layer 5 Crop</translation>
    </message>
    <message>
        <source>레이어 5의 자르기의 네 가장자리 (자르기를 켬)</source>
        <translation>Layer 5&apos;s crop&apos;s four edges (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 5 Crop X 1 설정</source>
        <translation>Sets Layer 5 Crop X 1</translation>
    </message>
    <message>
        <source>레이어 5의 자르기 왼쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 5&apos;s crop&apos;s left edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 5 Crop X 2 설정</source>
        <translation>Sets Layer 5 Crop X 2</translation>
    </message>
    <message>
        <source>레이어 5의 자르기 오른쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 5&apos;s crop&apos;s right edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 5 Crop Y 1 설정</source>
        <translation>Sets Layer 5 Crop Y 1</translation>
    </message>
    <message>
        <source>레이어 5의 자르기 위쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 5&apos;s crop&apos;s top edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 5 Crop Y 2 설정</source>
        <translation>Sets Layer 5 Crop Y 2</translation>
    </message>
    <message>
        <source>레이어 5의 자르기 아래쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 5&apos;s crop&apos;s bottom edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 5 Height 설정</source>
        <translation>Sets Layer 5 Height</translation>
    </message>
    <message>
        <source>레이어 5의 높이, 픽셀</source>
        <translation>Layer 5&apos;s height in pixels</translation>
    </message>
    <message>
        <source>Layer 5 Pan X 설정</source>
        <translation>Sets Layer 5 Pan X</translation>
    </message>
    <message>
        <source>레이어 5의 가로 이동</source>
        <translation>Layer 5&apos;s horizontal pan</translation>
    </message>
    <message>
        <source>Layer 5 Pan Y 설정</source>
        <translation>Sets Layer 5 Pan Y</translation>
    </message>
    <message>
        <source>레이어 5의 세로 이동</source>
        <translation>Layer 5&apos;s vertical pan</translation>
    </message>
    <message>
        <source>Layer 5 Rectangle 설정</source>
        <translation>Sets Layer 5 Rectangle</translation>
    </message>
    <message>
        <source>레이어 5의 자리와 크기, 픽셀</source>
        <translation>Layer 5&apos;s place and size in pixels</translation>
    </message>
    <message>
        <source>Layer 5 Width 설정</source>
        <translation>Sets Layer 5 Width</translation>
    </message>
    <message>
        <source>레이어 5의 너비, 픽셀</source>
        <translation>Layer 5&apos;s width in pixels</translation>
    </message>
    <message>
        <source>Layer 5 X 설정</source>
        <translation>Sets Layer 5 X</translation>
    </message>
    <message>
        <source>레이어 5의 왼쪽 가장자리, 픽셀</source>
        <translation>Layer 5&apos;s left edge in pixels</translation>
    </message>
    <message>
        <source>Layer 5 Y 설정</source>
        <translation>Sets Layer 5 Y</translation>
    </message>
    <message>
        <source>레이어 5의 위쪽 가장자리, 픽셀</source>
        <translation>Layer 5&apos;s top edge in pixels</translation>
    </message>
    <message>
        <source>Layer 5 Zoom 설정</source>
        <translation>Sets Layer 5 Zoom</translation>
    </message>
    <message>
        <source>레이어 5의 확대 배율 (0은 1로 읽음)</source>
        <translation>Layer 5&apos;s zoom (0 reads as 1)</translation>
    </message>
    <message>
        <source>Layer 6 Crop 설정</source>
        <translation>Sets Layer 6 Crop</translation>
    </message>
    <message>
        <source>레이어 6의 자르기의 네 가장자리 (자르기를 켬)</source>
        <translation>Layer 6&apos;s crop&apos;s four edges (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 6 Crop X 1 설정</source>
        <translation>Sets Layer 6 Crop X 1</translation>
    </message>
    <message>
        <source>레이어 6의 자르기 왼쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 6&apos;s crop&apos;s left edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 6 Crop X 2 설정</source>
        <translation>Sets Layer 6 Crop X 2</translation>
    </message>
    <message>
        <source>레이어 6의 자르기 오른쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 6&apos;s crop&apos;s right edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 6 Crop Y 1 설정</source>
        <translation>Sets Layer 6 Crop Y 1</translation>
    </message>
    <message>
        <source>레이어 6의 자르기 위쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 6&apos;s crop&apos;s top edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 6 Crop Y 2 설정</source>
        <translation>Sets Layer 6 Crop Y 2</translation>
    </message>
    <message>
        <source>레이어 6의 자르기 아래쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 6&apos;s crop&apos;s bottom edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 6 Height 설정</source>
        <translation>Sets Layer 6 Height</translation>
    </message>
    <message>
        <source>레이어 6의 높이, 픽셀</source>
        <translation>Layer 6&apos;s height in pixels</translation>
    </message>
    <message>
        <source>Layer 6 Pan X 설정</source>
        <translation>Sets Layer 6 Pan X</translation>
    </message>
    <message>
        <source>레이어 6의 가로 이동</source>
        <translation>Layer 6&apos;s horizontal pan</translation>
    </message>
    <message>
        <source>Layer 6 Pan Y 설정</source>
        <translation>Sets Layer 6 Pan Y</translation>
    </message>
    <message>
        <source>레이어 6의 세로 이동</source>
        <translation>Layer 6&apos;s vertical pan</translation>
    </message>
    <message>
        <source>Layer 6 Rectangle 설정</source>
        <translation>Sets Layer 6 Rectangle</translation>
    </message>
    <message>
        <source>레이어 6의 자리와 크기, 픽셀</source>
        <translation>Layer 6&apos;s place and size in pixels</translation>
    </message>
    <message>
        <source>Layer 6 Width 설정</source>
        <translation>Sets Layer 6 Width</translation>
    </message>
    <message>
        <source>레이어 6의 너비, 픽셀</source>
        <translation>Layer 6&apos;s width in pixels</translation>
    </message>
    <message>
        <source>Layer 6 X 설정</source>
        <translation>Sets Layer 6 X</translation>
    </message>
    <message>
        <source>레이어 6의 왼쪽 가장자리, 픽셀</source>
        <translation>Layer 6&apos;s left edge in pixels</translation>
    </message>
    <message>
        <source>Layer 6 Y 설정</source>
        <translation>Sets Layer 6 Y</translation>
    </message>
    <message>
        <source>레이어 6의 위쪽 가장자리, 픽셀</source>
        <translation>Layer 6&apos;s top edge in pixels</translation>
    </message>
    <message>
        <source>Layer 6 Zoom 설정</source>
        <translation>Sets Layer 6 Zoom</translation>
    </message>
    <message>
        <source>레이어 6의 확대 배율 (0은 1로 읽음)</source>
        <translation>Layer 6&apos;s zoom (0 reads as 1)</translation>
    </message>
    <message>
        <source>Layer 7 Crop 설정</source>
        <translation>Sets Layer 7 Crop</translation>
    </message>
    <message>
        <source>레이어 7의 자르기의 네 가장자리 (자르기를 켬)</source>
        <translation>Layer 7&apos;s crop&apos;s four edges (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 7 Crop X 1 설정</source>
        <translation>Sets Layer 7 Crop X 1</translation>
    </message>
    <message>
        <source>레이어 7의 자르기 왼쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 7&apos;s crop&apos;s left edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 7 Crop X 2 설정</source>
        <translation>Sets Layer 7 Crop X 2</translation>
    </message>
    <message>
        <source>레이어 7의 자르기 오른쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 7&apos;s crop&apos;s right edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 7 Crop Y 1 설정</source>
        <translation>Sets Layer 7 Crop Y 1</translation>
    </message>
    <message>
        <source>레이어 7의 자르기 위쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 7&apos;s crop&apos;s top edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 7 Crop Y 2 설정</source>
        <translation>Sets Layer 7 Crop Y 2</translation>
    </message>
    <message>
        <source>레이어 7의 자르기 아래쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 7&apos;s crop&apos;s bottom edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 7 Height 설정</source>
        <translation>Sets Layer 7 Height</translation>
    </message>
    <message>
        <source>레이어 7의 높이, 픽셀</source>
        <translation>Layer 7&apos;s height in pixels</translation>
    </message>
    <message>
        <source>Layer 7 Pan X 설정</source>
        <translation>Sets Layer 7 Pan X</translation>
    </message>
    <message>
        <source>레이어 7의 가로 이동</source>
        <translation>Layer 7&apos;s horizontal pan</translation>
    </message>
    <message>
        <source>Layer 7 Pan Y 설정</source>
        <translation>Sets Layer 7 Pan Y</translation>
    </message>
    <message>
        <source>레이어 7의 세로 이동</source>
        <translation>Layer 7&apos;s vertical pan</translation>
    </message>
    <message>
        <source>Layer 7 Rectangle 설정</source>
        <translation>Sets Layer 7 Rectangle</translation>
    </message>
    <message>
        <source>레이어 7의 자리와 크기, 픽셀</source>
        <translation>Layer 7&apos;s place and size in pixels</translation>
    </message>
    <message>
        <source>Layer 7 Width 설정</source>
        <translation>Sets Layer 7 Width</translation>
    </message>
    <message>
        <source>레이어 7의 너비, 픽셀</source>
        <translation>Layer 7&apos;s width in pixels</translation>
    </message>
    <message>
        <source>Layer 7 X 설정</source>
        <translation>Sets Layer 7 X</translation>
    </message>
    <message>
        <source>레이어 7의 왼쪽 가장자리, 픽셀</source>
        <translation>Layer 7&apos;s left edge in pixels</translation>
    </message>
    <message>
        <source>Layer 7 Y 설정</source>
        <translation>Sets Layer 7 Y</translation>
    </message>
    <message>
        <source>레이어 7의 위쪽 가장자리, 픽셀</source>
        <translation>Layer 7&apos;s top edge in pixels</translation>
    </message>
    <message>
        <source>Layer 7 Zoom 설정</source>
        <translation>Sets Layer 7 Zoom</translation>
    </message>
    <message>
        <source>레이어 7의 확대 배율 (0은 1로 읽음)</source>
        <translation>Layer 7&apos;s zoom (0 reads as 1)</translation>
    </message>
    <message>
        <source>Layer 8 Crop 설정</source>
        <translation>Sets Layer 8 Crop</translation>
    </message>
    <message>
        <source>레이어 8의 자르기의 네 가장자리 (자르기를 켬)</source>
        <translation>Layer 8&apos;s crop&apos;s four edges (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 8 Crop X 1 설정</source>
        <translation>Sets Layer 8 Crop X 1</translation>
    </message>
    <message>
        <source>레이어 8의 자르기 왼쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 8&apos;s crop&apos;s left edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 8 Crop X 2 설정</source>
        <translation>Sets Layer 8 Crop X 2</translation>
    </message>
    <message>
        <source>레이어 8의 자르기 오른쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 8&apos;s crop&apos;s right edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 8 Crop Y 1 설정</source>
        <translation>Sets Layer 8 Crop Y 1</translation>
    </message>
    <message>
        <source>레이어 8의 자르기 위쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 8&apos;s crop&apos;s top edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 8 Crop Y 2 설정</source>
        <translation>Sets Layer 8 Crop Y 2</translation>
    </message>
    <message>
        <source>레이어 8의 자르기 아래쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 8&apos;s crop&apos;s bottom edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 8 Height 설정</source>
        <translation>Sets Layer 8 Height</translation>
    </message>
    <message>
        <source>레이어 8의 높이, 픽셀</source>
        <translation>Layer 8&apos;s height in pixels</translation>
    </message>
    <message>
        <source>Layer 8 Pan X 설정</source>
        <translation>Sets Layer 8 Pan X</translation>
    </message>
    <message>
        <source>레이어 8의 가로 이동</source>
        <translation>Layer 8&apos;s horizontal pan</translation>
    </message>
    <message>
        <source>Layer 8 Pan Y 설정</source>
        <translation>Sets Layer 8 Pan Y</translation>
    </message>
    <message>
        <source>레이어 8의 세로 이동</source>
        <translation>Layer 8&apos;s vertical pan</translation>
    </message>
    <message>
        <source>Layer 8 Rectangle 설정</source>
        <translation>Sets Layer 8 Rectangle</translation>
    </message>
    <message>
        <source>레이어 8의 자리와 크기, 픽셀</source>
        <translation>Layer 8&apos;s place and size in pixels</translation>
    </message>
    <message>
        <source>Layer 8 Width 설정</source>
        <translation>Sets Layer 8 Width</translation>
    </message>
    <message>
        <source>레이어 8의 너비, 픽셀</source>
        <translation>Layer 8&apos;s width in pixels</translation>
    </message>
    <message>
        <source>Layer 8 X 설정</source>
        <translation>Sets Layer 8 X</translation>
    </message>
    <message>
        <source>레이어 8의 왼쪽 가장자리, 픽셀</source>
        <translation>Layer 8&apos;s left edge in pixels</translation>
    </message>
    <message>
        <source>Layer 8 Y 설정</source>
        <translation>Sets Layer 8 Y</translation>
    </message>
    <message>
        <source>레이어 8의 위쪽 가장자리, 픽셀</source>
        <translation>Layer 8&apos;s top edge in pixels</translation>
    </message>
    <message>
        <source>Layer 8 Zoom 설정</source>
        <translation>Sets Layer 8 Zoom</translation>
    </message>
    <message>
        <source>레이어 8의 확대 배율 (0은 1로 읽음)</source>
        <translation>Layer 8&apos;s zoom (0 reads as 1)</translation>
    </message>
    <message>
        <source>Layer 9 Crop 설정</source>
        <translation>Sets Layer 9 Crop</translation>
    </message>
    <message>
        <source>레이어 9의 자르기의 네 가장자리 (자르기를 켬)</source>
        <translation>Layer 9&apos;s crop&apos;s four edges (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 9 Crop X 1 설정</source>
        <translation>Sets Layer 9 Crop X 1</translation>
    </message>
    <message>
        <source>레이어 9의 자르기 왼쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 9&apos;s crop&apos;s left edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 9 Crop X 2 설정</source>
        <translation>Sets Layer 9 Crop X 2</translation>
    </message>
    <message>
        <source>레이어 9의 자르기 오른쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 9&apos;s crop&apos;s right edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 9 Crop Y 1 설정</source>
        <translation>Sets Layer 9 Crop Y 1</translation>
    </message>
    <message>
        <source>레이어 9의 자르기 위쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 9&apos;s crop&apos;s top edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 9 Crop Y 2 설정</source>
        <translation>Sets Layer 9 Crop Y 2</translation>
    </message>
    <message>
        <source>레이어 9의 자르기 아래쪽 가장자리 (자르기를 켬)</source>
        <translation>Layer 9&apos;s crop&apos;s bottom edge (switches the crop on)</translation>
    </message>
    <message>
        <source>Layer 9 Height 설정</source>
        <translation>Sets Layer 9 Height</translation>
    </message>
    <message>
        <source>레이어 9의 높이, 픽셀</source>
        <translation>Layer 9&apos;s height in pixels</translation>
    </message>
    <message>
        <source>Layer 9 Pan X 설정</source>
        <translation>Sets Layer 9 Pan X</translation>
    </message>
    <message>
        <source>레이어 9의 가로 이동</source>
        <translation>Layer 9&apos;s horizontal pan</translation>
    </message>
    <message>
        <source>Layer 9 Pan Y 설정</source>
        <translation>Sets Layer 9 Pan Y</translation>
    </message>
    <message>
        <source>레이어 9의 세로 이동</source>
        <translation>Layer 9&apos;s vertical pan</translation>
    </message>
    <message>
        <source>Layer 9 Rectangle 설정</source>
        <translation>Sets Layer 9 Rectangle</translation>
    </message>
    <message>
        <source>레이어 9의 자리와 크기, 픽셀</source>
        <translation>Layer 9&apos;s place and size in pixels</translation>
    </message>
    <message>
        <source>Layer 9 Width 설정</source>
        <translation>Sets Layer 9 Width</translation>
    </message>
    <message>
        <source>레이어 9의 너비, 픽셀</source>
        <translation>Layer 9&apos;s width in pixels</translation>
    </message>
    <message>
        <source>Layer 9 X 설정</source>
        <translation>Sets Layer 9 X</translation>
    </message>
    <message>
        <source>레이어 9의 왼쪽 가장자리, 픽셀</source>
        <translation>Layer 9&apos;s left edge in pixels</translation>
    </message>
    <message>
        <source>Layer 9 Y 설정</source>
        <translation>Sets Layer 9 Y</translation>
    </message>
    <message>
        <source>레이어 9의 위쪽 가장자리, 픽셀</source>
        <translation>Layer 9&apos;s top edge in pixels</translation>
    </message>
    <message>
        <source>Layer 9 Zoom 설정</source>
        <translation>Sets Layer 9 Zoom</translation>
    </message>
    <message>
        <source>레이어 9의 확대 배율 (0은 1로 읽음)</source>
        <translation>Layer 9&apos;s zoom (0 reads as 1)</translation>
    </message>
    <message>
        <source>Layer Animated 설정</source>
        <translation>Sets Layer Animated</translation>
    </message>
    <message>
        <source>레이어 번호, 그 레이어로 옮겨 올 입력과 움직이는 시간</source>
        <translation>The layer number, the input to move into it and the length of the move</translation>
    </message>
    <message>
        <source>Layer Positions 설정</source>
        <translation>Sets Layer Positions</translation>
    </message>
    <message>
        <source>레이어 위치를 적용할 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose layer positions are applied (empty: the preview input)</translation>
    </message>
    <message>
        <source>적용할 레이어 위치 목록 (나머지 레이어는 기본 위치로)</source>
        <translation>The layer positions to apply (the other layers return to the default position)</translation>
    </message>
    <message>
        <source>List Property 설정</source>
        <translation>Sets List Property</translation>
    </message>
    <message>
        <source>켜거나 끌 목록 옵션</source>
        <translation>The list option to switch on or off</translation>
    </message>
    <message>
        <source>OMT Audio Only 설정</source>
        <translation>Sets OMT Audio Only</translation>
    </message>
    <message>
        <source>바꿀 OMT 입력 (비우면 미리보기 입력)</source>
        <translation>The OMT input to change (empty: the preview input)</translation>
    </message>
    <message>
        <source>소리만 받기를 켜거나 끔 (비우면 바꾸기)</source>
        <translation>Switches audio-only receiving on or off (empty: toggles)</translation>
    </message>
    <message>
        <source>OMT Low Bandwidth 설정</source>
        <translation>Sets OMT Low Bandwidth</translation>
    </message>
    <message>
        <source>낮은 대역폭(미리보기 화질) 받기를 켜거나 끔 (비우면 바꾸기)</source>
        <translation>Switches low-bandwidth (preview quality) receiving on or off (empty: toggles)</translation>
    </message>
    <message>
        <source>OMT Suggested Quality 설정</source>
        <translation>Sets OMT Suggested Quality</translation>
    </message>
    <message>
        <source>보내는 쪽에 요청할 화질</source>
        <translation>The quality asked of the sender</translation>
    </message>
    <message>
        <source>Overlay Effect 설정</source>
        <translation>Sets Overlay Effect</translation>
    </message>
    <message>
        <source>효과 시간, 밀리초 (비우면 저장된 시간 유지)</source>
        <translation>The effect&apos;s length in milliseconds (empty: the stored length stays)</translation>
    </message>
    <message>
        <source>채널 번호와 그 채널이 들어오고 나갈 때의 효과</source>
        <translation>The channel number and the effect with which that channel comes in and goes out</translation>
    </message>
    <message>
        <source>Overlay Property 설정</source>
        <translation>Sets Overlay Property</translation>
    </message>
    <message>
        <source>채널 번호, 바꿀 설정과 그 값</source>
        <translation>The channel number, the setting to change and its value</translation>
    </message>
    <message>
        <source>Overlay Type 설정</source>
        <translation>Sets Overlay Type</translation>
    </message>
    <message>
        <source>채널 번호와 그 채널의 오버레이 유형</source>
        <translation>The channel number and that channel&apos;s overlay type</translation>
    </message>
    <message>
        <source>Pan X 설정</source>
        <translation>Sets Pan X</translation>
    </message>
    <message>
        <source>입력 화면의 가로 이동</source>
        <translation>The input picture&apos;s horizontal pan</translation>
    </message>
    <message>
        <source>Pan Y 설정</source>
        <translation>Sets Pan Y</translation>
    </message>
    <message>
        <source>입력 화면의 세로 이동</source>
        <translation>The input picture&apos;s vertical pan</translation>
    </message>
    <message>
        <source>Picture Effect 설정</source>
        <translation>Sets Picture Effect</translation>
    </message>
    <message>
        <source>사진이 바뀔 때의 효과</source>
        <translation>The effect with which the picture changes</translation>
    </message>
    <message>
        <source>Picture Effect Duration 설정</source>
        <translation>Sets Picture Effect Duration</translation>
    </message>
    <message>
        <source>사진이 바뀔 때의 효과 시간, 밀리초</source>
        <translation>The length of the picture change effect in milliseconds</translation>
    </message>
    <message>
        <source>Picture Transition 설정</source>
        <translation>Sets Picture Transition</translation>
    </message>
    <message>
        <source>다음 사진으로 넘어가기까지의 시간, 초 (0: 요청할 때만)</source>
        <translation>How long each picture shows, in seconds (0: next on demand only)</translation>
    </message>
    <message>
        <source>Position 설정</source>
        <translation>Sets Position</translation>
    </message>
    <message>
        <source>찾아갈 재생 위치, 밀리초</source>
        <translation>The playback position to seek to, in milliseconds</translation>
    </message>
    <message>
        <source>Rate 설정</source>
        <translation>Sets Rate</translation>
    </message>
    <message>
        <source>재생 속도 (1: 보통 속도)</source>
        <translation>The playback rate (1: normal speed)</translation>
    </message>
    <message>
        <source>Stream Property 설정</source>
        <translation>Sets Stream Property</translation>
    </message>
    <message>
        <source>설정을 바꿀 스트림 / SRT 입력 (비우면 미리보기 입력)</source>
        <translation>The Stream / SRT input whose setting changes (empty: the preview input)</translation>
    </message>
    <message>
        <source>바꿀 스트림 설정과 그 값</source>
        <translation>The stream setting to change and its value</translation>
    </message>
    <message>
        <source>Virtual Set Property 설정</source>
        <translation>Sets Virtual Set Property</translation>
    </message>
    <message>
        <source>바꿀 가상 세트 입력 (비우면 미리보기 입력)</source>
        <translation>The virtual set input to change (empty: the preview input)</translation>
    </message>
    <message>
        <source>바꿀 가상 세트 설정과 그 값</source>
        <translation>The virtual set setting to change and its value</translation>
    </message>
    <message>
        <source>You Tube Property 설정</source>
        <translation>Sets You Tube Property</translation>
    </message>
    <message>
        <source>바꿀 YouTube 입력 (비우면 미리보기 입력)</source>
        <translation>The YouTube input to change (empty: the preview input)</translation>
    </message>
    <message>
        <source>바꿀 플레이어 설정과 그 값</source>
        <translation>The player setting to change and its value</translation>
    </message>
    <message>
        <source>Zoom 설정</source>
        <translation>Sets Zoom</translation>
    </message>
    <message>
        <source>입력 화면의 확대 배율 (0은 1로 읽음)</source>
        <translation>The input picture&apos;s zoom (0 reads as 1)</translation>
    </message>
    <message>
        <source>Sharpen 끄기</source>
        <translation>Turns off Sharpen</translation>
    </message>
    <message>
        <source>선명하게 하기를 켜거나 끌 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose sharpening switches on or off (empty: the preview input)</translation>
    </message>
    <message>
        <source>Sharpen 켜기</source>
        <translation>Turns on Sharpen</translation>
    </message>
    <message>
        <source>Layer Animated 맞바꾸기</source>
        <translation>Swaps Layer Animated</translation>
    </message>
    <message>
        <source>움직이며 맞바꿀 두 레이어 번호와 움직이는 시간</source>
        <translation>The two layers to exchange with a move and the length of the move</translation>
    </message>
    <message>
        <source>Video Call Audio Source 실행</source>
        <translation>Runs Video Call Audio Source</translation>
    </message>
    <message>
        <source>통화 상대가 돌려받아 들을 소리</source>
        <translation>The sound the call&apos;s guests hear back</translation>
    </message>
    <message>
        <source>Video Call Bandwidth 실행</source>
        <translation>Runs Video Call Bandwidth</translation>
    </message>
    <message>
        <source>원격 카메라 / 화면 입력이 아닌 모든 통화 입력의 대역폭 설정</source>
        <translation>The bandwidth preset of every call input that is not a remote camera / screen input</translation>
    </message>
    <message>
        <source>Video Call Connect 실행</source>
        <translation>Runs Video Call Connect</translation>
    </message>
    <message>
        <source>다른 시스템의 통화에 참가할 &apos;통화에 연결&apos; 입력 (비우면 미리보기 입력)</source>
        <translation>The Connect to Call input that joins another system&apos;s call (empty: the preview input)</translation>
    </message>
    <message>
        <source>참가할 때 쓸 이름, 비밀번호와 (필요하면) 주소</source>
        <translation>The name and password to join with and, where needed, the address</translation>
    </message>
    <message>
        <source>Video Call Disconnect 실행</source>
        <translation>Runs Video Call Disconnect</translation>
    </message>
    <message>
        <source>통화를 끊을 영상 통화 입력 (비우면 미리보기 입력)</source>
        <translation>The video call input whose call is hung up (empty: the preview input)</translation>
    </message>
    <message>
        <source>Video Call Reconnect 실행</source>
        <translation>Runs Video Call Reconnect</translation>
    </message>
    <message>
        <source>다시 연결할 영상 통화 입력 또는 짝지은 기기의 OMT 입력 (비우면 미리보기 입력)</source>
        <translation>The video call input, or the OMT input of a paired device, to reconnect (empty: the preview input)</translation>
    </message>
    <message>
        <source>Video Call Code 초기화</source>
        <translation>Resets Video Call Code</translation>
    </message>
    <message>
        <source>참가 코드를 새로 받을 호스트 통화 입력 (비우면 미리보기 입력)</source>
        <translation>The host call input that gets a new join code (empty: the preview input)</translation>
    </message>
    <message>
        <source>Video Call Password 초기화</source>
        <translation>Resets Video Call Password</translation>
    </message>
    <message>
        <source>비밀번호를 바꿀 호스트 통화 입력 (비우면 미리보기 입력)</source>
        <translation>The host call input whose password changes (empty: the preview input)</translation>
    </message>
    <message>
        <source>새 비밀번호 (비우면 새로 만듦)</source>
        <translation>The new password (empty: a new one is generated)</translation>
    </message>
    <message>
        <source>Video Call Chat 보내기</source>
        <translation>Sends Video Call Chat</translation>
    </message>
    <message>
        <source>메시지를 보낼 영상 통화 입력 (비우면 모든 통화)</source>
        <translation>The video call input to send the message to (empty: every call)</translation>
    </message>
    <message>
        <source>보낼 채팅 메시지</source>
        <translation>The chat message to send</translation>
    </message>
    <message>
        <source>Video Call Video Source 실행</source>
        <translation>Runs Video Call Video Source</translation>
    </message>
    <message>
        <source>통화 상대가 돌려받아 볼 출력</source>
        <translation>The output the call&apos;s guests see back</translation>
    </message>
    <message>
        <source>Video Delay Recording 시작</source>
        <translation>Starts Video Delay Recording</translation>
    </message>
    <message>
        <source>녹화를 제어할 비디오 지연 입력 (비우면 미리보기 입력)</source>
        <translation>The video delay input whose recording is controlled (empty: the preview input)</translation>
    </message>
    <message>
        <source>Video Delay Recording 시작/중지 전환</source>
        <translation>Starts or stops Video Delay Recording</translation>
    </message>
    <message>
        <source>Video Delay Recording 중지</source>
        <translation>Stops Video Delay Recording</translation>
    </message>
    <message>
        <source>Multi View Overlay 이동</source>
        <translation>Moves Multi View Overlay</translation>
    </message>
    <message>
        <source>Multi View Overlay 실행</source>
        <translation>Runs Multi View Overlay</translation>
    </message>
    <message>
        <source>Multi View Overlay 끄기</source>
        <translation>Turns off Multi View Overlay</translation>
    </message>
    <message>
        <source>Multi View Overlay 켜기</source>
        <translation>Turns on Multi View Overlay</translation>
    </message>
    <message>
        <source>오버레이 1 켜기/끄기 전환</source>
        <translation>Toggles overlay 1</translation>
    </message>
    <message>
        <source>오버레이 채널 1에 들이거나 (이미 켜져 있으면) 내보낼 입력 (비우면 미리보기 입력)</source>
        <translation>The input to bring in on overlay channel 1, or to take out when it is on there already (empty: the preview input)</translation>
    </message>
    <message>
        <source>오버레이를 보여 줄 믹스 목록 (0: 메인 믹스, 1-15: Mix 입력; 비우면 메인 믹스만)</source>
        <translation>The mixes that show the overlay (0: the main mix, 1-15: Mix inputs; empty: the main mix only)</translation>
    </message>
    <message>
        <source>Overlay Input 1 들여오기</source>
        <translation>Brings in Overlay Input 1</translation>
    </message>
    <message>
        <source>오버레이 채널 1에 들일 입력 (비우면 미리보기 입력)</source>
        <translation>The input to bring in on overlay channel 1 (empty: the preview input)</translation>
    </message>
    <message>
        <source>Overlay Input 1 Last 실행</source>
        <translation>Runs Overlay Input 1 Last</translation>
    </message>
    <message>
        <source>Overlay Input 1 끄기</source>
        <translation>Turns off Overlay Input 1</translation>
    </message>
    <message>
        <source>Overlay Input 1 내보내기</source>
        <translation>Takes out Overlay Input 1</translation>
    </message>
    <message>
        <source>Overlay Input 1 Zoom 실행</source>
        <translation>Runs Overlay Input 1 Zoom</translation>
    </message>
    <message>
        <source>오버레이 2 켜기/끄기 전환</source>
        <translation>Toggles overlay 2</translation>
    </message>
    <message>
        <source>오버레이 채널 2에 들이거나 (이미 켜져 있으면) 내보낼 입력 (비우면 미리보기 입력)</source>
        <translation>The input to bring in on overlay channel 2, or to take out when it is on there already (empty: the preview input)</translation>
    </message>
    <message>
        <source>Overlay Input 2 들여오기</source>
        <translation>Brings in Overlay Input 2</translation>
    </message>
    <message>
        <source>오버레이 채널 2에 들일 입력 (비우면 미리보기 입력)</source>
        <translation>The input to bring in on overlay channel 2 (empty: the preview input)</translation>
    </message>
    <message>
        <source>Overlay Input 2 Last 실행</source>
        <translation>Runs Overlay Input 2 Last</translation>
    </message>
    <message>
        <source>Overlay Input 2 끄기</source>
        <translation>Turns off Overlay Input 2</translation>
    </message>
    <message>
        <source>Overlay Input 2 내보내기</source>
        <translation>Takes out Overlay Input 2</translation>
    </message>
    <message>
        <source>Overlay Input 2 Zoom 실행</source>
        <translation>Runs Overlay Input 2 Zoom</translation>
    </message>
    <message>
        <source>오버레이 3 켜기/끄기 전환</source>
        <translation>Toggles overlay 3</translation>
    </message>
    <message>
        <source>오버레이 채널 3에 들이거나 (이미 켜져 있으면) 내보낼 입력 (비우면 미리보기 입력)</source>
        <translation>The input to bring in on overlay channel 3, or to take out when it is on there already (empty: the preview input)</translation>
    </message>
    <message>
        <source>Overlay Input 3 들여오기</source>
        <translation>Brings in Overlay Input 3</translation>
    </message>
    <message>
        <source>오버레이 채널 3에 들일 입력 (비우면 미리보기 입력)</source>
        <translation>The input to bring in on overlay channel 3 (empty: the preview input)</translation>
    </message>
    <message>
        <source>Overlay Input 3 Last 실행</source>
        <translation>Runs Overlay Input 3 Last</translation>
    </message>
    <message>
        <source>Overlay Input 3 끄기</source>
        <translation>Turns off Overlay Input 3</translation>
    </message>
    <message>
        <source>Overlay Input 3 내보내기</source>
        <translation>Takes out Overlay Input 3</translation>
    </message>
    <message>
        <source>Overlay Input 3 Zoom 실행</source>
        <translation>Runs Overlay Input 3 Zoom</translation>
    </message>
    <message>
        <source>오버레이 4 켜기/끄기 전환</source>
        <translation>Toggles overlay 4</translation>
    </message>
    <message>
        <source>오버레이 채널 4에 들이거나 (이미 켜져 있으면) 내보낼 입력 (비우면 미리보기 입력)</source>
        <translation>The input to bring in on overlay channel 4, or to take out when it is on there already (empty: the preview input)</translation>
    </message>
    <message>
        <source>Overlay Input 4 들여오기</source>
        <translation>Brings in Overlay Input 4</translation>
    </message>
    <message>
        <source>오버레이 채널 4에 들일 입력 (비우면 미리보기 입력)</source>
        <translation>The input to bring in on overlay channel 4 (empty: the preview input)</translation>
    </message>
    <message>
        <source>Overlay Input 4 Last 실행</source>
        <translation>Runs Overlay Input 4 Last</translation>
    </message>
    <message>
        <source>Overlay Input 4 끄기</source>
        <translation>Turns off Overlay Input 4</translation>
    </message>
    <message>
        <source>Overlay Input 4 내보내기</source>
        <translation>Takes out Overlay Input 4</translation>
    </message>
    <message>
        <source>Overlay Input 4 Zoom 실행</source>
        <translation>Runs Overlay Input 4 Zoom</translation>
    </message>
    <message>
        <source>오버레이 5 켜기/끄기 전환</source>
        <translation>Toggles overlay 5</translation>
    </message>
    <message>
        <source>오버레이 채널 5에 들이거나 (이미 켜져 있으면) 내보낼 입력 (비우면 미리보기 입력)</source>
        <translation>The input to bring in on overlay channel 5, or to take out when it is on there already (empty: the preview input)</translation>
    </message>
    <message>
        <source>Overlay Input 5 들여오기</source>
        <translation>Brings in Overlay Input 5</translation>
    </message>
    <message>
        <source>오버레이 채널 5에 들일 입력 (비우면 미리보기 입력)</source>
        <translation>The input to bring in on overlay channel 5 (empty: the preview input)</translation>
    </message>
    <message>
        <source>Overlay Input 5 Last 실행</source>
        <translation>Runs Overlay Input 5 Last</translation>
    </message>
    <message>
        <source>Overlay Input 5 끄기</source>
        <translation>Turns off Overlay Input 5</translation>
    </message>
    <message>
        <source>Overlay Input 5 내보내기</source>
        <translation>Takes out Overlay Input 5</translation>
    </message>
    <message>
        <source>Overlay Input 5 Zoom 실행</source>
        <translation>Runs Overlay Input 5 Zoom</translation>
    </message>
    <message>
        <source>오버레이 6 켜기/끄기 전환</source>
        <translation>Toggles overlay 6</translation>
    </message>
    <message>
        <source>오버레이 채널 6에 들이거나 (이미 켜져 있으면) 내보낼 입력 (비우면 미리보기 입력)</source>
        <translation>The input to bring in on overlay channel 6, or to take out when it is on there already (empty: the preview input)</translation>
    </message>
    <message>
        <source>Overlay Input 6 들여오기</source>
        <translation>Brings in Overlay Input 6</translation>
    </message>
    <message>
        <source>오버레이 채널 6에 들일 입력 (비우면 미리보기 입력)</source>
        <translation>The input to bring in on overlay channel 6 (empty: the preview input)</translation>
    </message>
    <message>
        <source>Overlay Input 6 Last 실행</source>
        <translation>Runs Overlay Input 6 Last</translation>
    </message>
    <message>
        <source>Overlay Input 6 끄기</source>
        <translation>Turns off Overlay Input 6</translation>
    </message>
    <message>
        <source>Overlay Input 6 내보내기</source>
        <translation>Takes out Overlay Input 6</translation>
    </message>
    <message>
        <source>Overlay Input 6 Zoom 실행</source>
        <translation>Runs Overlay Input 6 Zoom</translation>
    </message>
    <message>
        <source>오버레이 7 켜기/끄기 전환</source>
        <translation>Toggles overlay 7</translation>
    </message>
    <message>
        <source>오버레이 채널 7에 들이거나 (이미 켜져 있으면) 내보낼 입력 (비우면 미리보기 입력)</source>
        <translation>The input to bring in on overlay channel 7, or to take out when it is on there already (empty: the preview input)</translation>
    </message>
    <message>
        <source>Overlay Input 7 들여오기</source>
        <translation>Brings in Overlay Input 7</translation>
    </message>
    <message>
        <source>오버레이 채널 7에 들일 입력 (비우면 미리보기 입력)</source>
        <translation>The input to bring in on overlay channel 7 (empty: the preview input)</translation>
    </message>
    <message>
        <source>Overlay Input 7 Last 실행</source>
        <translation>Runs Overlay Input 7 Last</translation>
    </message>
    <message>
        <source>Overlay Input 7 끄기</source>
        <translation>Turns off Overlay Input 7</translation>
    </message>
    <message>
        <source>Overlay Input 7 내보내기</source>
        <translation>Takes out Overlay Input 7</translation>
    </message>
    <message>
        <source>Overlay Input 7 Zoom 실행</source>
        <translation>Runs Overlay Input 7 Zoom</translation>
    </message>
    <message>
        <source>오버레이 8 켜기/끄기 전환</source>
        <translation>Toggles overlay 8</translation>
    </message>
    <message>
        <source>오버레이 채널 8에 들이거나 (이미 켜져 있으면) 내보낼 입력 (비우면 미리보기 입력)</source>
        <translation>The input to bring in on overlay channel 8, or to take out when it is on there already (empty: the preview input)</translation>
    </message>
    <message>
        <source>Overlay Input 8 들여오기</source>
        <translation>Brings in Overlay Input 8</translation>
    </message>
    <message>
        <source>오버레이 채널 8에 들일 입력 (비우면 미리보기 입력)</source>
        <translation>The input to bring in on overlay channel 8 (empty: the preview input)</translation>
    </message>
    <message>
        <source>Overlay Input 8 Last 실행</source>
        <translation>Runs Overlay Input 8 Last</translation>
    </message>
    <message>
        <source>Overlay Input 8 끄기</source>
        <translation>Turns off Overlay Input 8</translation>
    </message>
    <message>
        <source>Overlay Input 8 내보내기</source>
        <translation>Takes out Overlay Input 8</translation>
    </message>
    <message>
        <source>Overlay Input 8 Zoom 실행</source>
        <translation>Runs Overlay Input 8 Zoom</translation>
    </message>
    <message>
        <source>Overlay Input All 끄기</source>
        <translation>Turns off Overlay Input All</translation>
    </message>
    <message>
        <source>Overlay Input 1 미리보기에 올리기</source>
        <translation>Puts on preview Overlay Input 1</translation>
    </message>
    <message>
        <source>다음 전환과 함께 오버레이 채널 1에 나갈 입력 (비우면 미리보기 입력)</source>
        <translation>The input to load on overlay channel 1 for the next transition (empty: the preview input)</translation>
    </message>
    <message>
        <source>Overlay Input 2 미리보기에 올리기</source>
        <translation>Puts on preview Overlay Input 2</translation>
    </message>
    <message>
        <source>다음 전환과 함께 오버레이 채널 2에 나갈 입력 (비우면 미리보기 입력)</source>
        <translation>The input to load on overlay channel 2 for the next transition (empty: the preview input)</translation>
    </message>
    <message>
        <source>Overlay Input 3 미리보기에 올리기</source>
        <translation>Puts on preview Overlay Input 3</translation>
    </message>
    <message>
        <source>다음 전환과 함께 오버레이 채널 3에 나갈 입력 (비우면 미리보기 입력)</source>
        <translation>The input to load on overlay channel 3 for the next transition (empty: the preview input)</translation>
    </message>
    <message>
        <source>Overlay Input 4 미리보기에 올리기</source>
        <translation>Puts on preview Overlay Input 4</translation>
    </message>
    <message>
        <source>다음 전환과 함께 오버레이 채널 4에 나갈 입력 (비우면 미리보기 입력)</source>
        <translation>The input to load on overlay channel 4 for the next transition (empty: the preview input)</translation>
    </message>
    <message>
        <source>Overlay Input 5 미리보기에 올리기</source>
        <translation>Puts on preview Overlay Input 5</translation>
    </message>
    <message>
        <source>다음 전환과 함께 오버레이 채널 5에 나갈 입력 (비우면 미리보기 입력)</source>
        <translation>The input to load on overlay channel 5 for the next transition (empty: the preview input)</translation>
    </message>
    <message>
        <source>Overlay Input 6 미리보기에 올리기</source>
        <translation>Puts on preview Overlay Input 6</translation>
    </message>
    <message>
        <source>다음 전환과 함께 오버레이 채널 6에 나갈 입력 (비우면 미리보기 입력)</source>
        <translation>The input to load on overlay channel 6 for the next transition (empty: the preview input)</translation>
    </message>
    <message>
        <source>Overlay Input 7 미리보기에 올리기</source>
        <translation>Puts on preview Overlay Input 7</translation>
    </message>
    <message>
        <source>다음 전환과 함께 오버레이 채널 7에 나갈 입력 (비우면 미리보기 입력)</source>
        <translation>The input to load on overlay channel 7 for the next transition (empty: the preview input)</translation>
    </message>
    <message>
        <source>Overlay Input 8 미리보기에 올리기</source>
        <translation>Puts on preview Overlay Input 8</translation>
    </message>
    <message>
        <source>다음 전환과 함께 오버레이 채널 8에 나갈 입력 (비우면 미리보기 입력)</source>
        <translation>The input to load on overlay channel 8 for the next transition (empty: the preview input)</translation>
    </message>
    <message>
        <source>Multi View Overlay 설정</source>
        <translation>Sets Multi View Overlay</translation>
    </message>
    <message>
        <source>Play List Entry 다음으로</source>
        <translation>Goes to the next Play List Entry</translation>
    </message>
    <message>
        <source>Play List Entry 이전으로</source>
        <translation>Goes to the previous Play List Entry</translation>
    </message>
    <message>
        <source>Play List 선택</source>
        <translation>Selects Play List</translation>
    </message>
    <message>
        <source>지금 플레이 리스트로 삼을 플레이 리스트의 이름</source>
        <translation>The name of the play list to make current</translation>
    </message>
    <message>
        <source>Play List 시작</source>
        <translation>Starts Play List</translation>
    </message>
    <message>
        <source>Play List 중지</source>
        <translation>Stops Play List</translation>
    </message>
    <message>
        <source>Script 시작</source>
        <translation>Starts Script</translation>
    </message>
    <message>
        <source>시작할 스크립트의 이름</source>
        <translation>The name of the script to start</translation>
    </message>
    <message>
        <source>Script Dynamic 시작</source>
        <translation>Starts Script Dynamic</translation>
    </message>
    <message>
        <source>&apos;Dynamic&apos;이라는 이름으로 실행할 스크립트 코드</source>
        <translation>The script code to run as the script named &apos;Dynamic&apos;</translation>
    </message>
    <message>
        <source>Script 중지</source>
        <translation>Stops Script</translation>
    </message>
    <message>
        <source>멈출 스크립트의 이름</source>
        <translation>The name of the script to stop</translation>
    </message>
    <message>
        <source>Script All 중지</source>
        <translation>Stops Script All</translation>
    </message>
    <message>
        <source>Script Dynamic 중지</source>
        <translation>Stops Script Dynamic</translation>
    </message>
    <message>
        <source>Replay 실행</source>
        <translation>Runs Replay</translation>
    </message>
    <message>
        <source>Replay A Camera 1 실행</source>
        <translation>Runs Replay A Camera 1</translation>
    </message>
    <message>
        <source>Replay A Camera 10 실행</source>
        <translation>Runs Replay A Camera 10</translation>
    </message>
    <message>
        <source>Replay A Camera 11 실행</source>
        <translation>Runs Replay A Camera 11</translation>
    </message>
    <message>
        <source>Replay A Camera 12 실행</source>
        <translation>Runs Replay A Camera 12</translation>
    </message>
    <message>
        <source>Replay A Camera 13 실행</source>
        <translation>Runs Replay A Camera 13</translation>
    </message>
    <message>
        <source>Replay A Camera 14 실행</source>
        <translation>Runs Replay A Camera 14</translation>
    </message>
    <message>
        <source>Replay A Camera 15 실행</source>
        <translation>Runs Replay A Camera 15</translation>
    </message>
    <message>
        <source>Replay A Camera 16 실행</source>
        <translation>Runs Replay A Camera 16</translation>
    </message>
    <message>
        <source>Replay A Camera 2 실행</source>
        <translation>Runs Replay A Camera 2</translation>
    </message>
    <message>
        <source>Replay A Camera 3 실행</source>
        <translation>Runs Replay A Camera 3</translation>
    </message>
    <message>
        <source>Replay A Camera 4 실행</source>
        <translation>Runs Replay A Camera 4</translation>
    </message>
    <message>
        <source>Replay A Camera 5 실행</source>
        <translation>Runs Replay A Camera 5</translation>
    </message>
    <message>
        <source>Replay A Camera 6 실행</source>
        <translation>Runs Replay A Camera 6</translation>
    </message>
    <message>
        <source>Replay A Camera 7 실행</source>
        <translation>Runs Replay A Camera 7</translation>
    </message>
    <message>
        <source>Replay A Camera 8 실행</source>
        <translation>Runs Replay A Camera 8</translation>
    </message>
    <message>
        <source>Replay A Camera 9 실행</source>
        <translation>Runs Replay A Camera 9</translation>
    </message>
    <message>
        <source>Replay Last Event Text 덧붙이기</source>
        <translation>Appends Replay Last Event Text</translation>
    </message>
    <message>
        <source>마지막 이벤트의 글 뒤에 붙일 글</source>
        <translation>The text appended to the last event&apos;s text</translation>
    </message>
    <message>
        <source>Replay Last Event Text Camera 덧붙이기</source>
        <translation>Appends Replay Last Event Text Camera</translation>
    </message>
    <message>
        <source>마지막 이벤트의 앵글과 그 앵글의 글 뒤에 붙일 글</source>
        <translation>The angle of the last event and the text appended to that angle&apos;s text</translation>
    </message>
    <message>
        <source>Replay Selected Event Text 덧붙이기</source>
        <translation>Appends Replay Selected Event Text</translation>
    </message>
    <message>
        <source>선택한 이벤트의 글 뒤에 붙일 글</source>
        <translation>The text appended to the selected event&apos;s text</translation>
    </message>
    <message>
        <source>Replay Selected Event Text Camera 덧붙이기</source>
        <translation>Appends Replay Selected Event Text Camera</translation>
    </message>
    <message>
        <source>선택한 이벤트의 앵글과 그 앵글의 글 뒤에 붙일 글</source>
        <translation>The angle of the selected event and the text appended to that angle&apos;s text</translation>
    </message>
    <message>
        <source>Replay B Camera 1 실행</source>
        <translation>Runs Replay B Camera 1</translation>
    </message>
    <message>
        <source>Replay B Camera 10 실행</source>
        <translation>Runs Replay B Camera 10</translation>
    </message>
    <message>
        <source>Replay B Camera 11 실행</source>
        <translation>Runs Replay B Camera 11</translation>
    </message>
    <message>
        <source>Replay B Camera 12 실행</source>
        <translation>Runs Replay B Camera 12</translation>
    </message>
    <message>
        <source>Replay B Camera 13 실행</source>
        <translation>Runs Replay B Camera 13</translation>
    </message>
    <message>
        <source>Replay B Camera 14 실행</source>
        <translation>Runs Replay B Camera 14</translation>
    </message>
    <message>
        <source>Replay B Camera 15 실행</source>
        <translation>Runs Replay B Camera 15</translation>
    </message>
    <message>
        <source>Replay B Camera 16 실행</source>
        <translation>Runs Replay B Camera 16</translation>
    </message>
    <message>
        <source>Replay B Camera 2 실행</source>
        <translation>Runs Replay B Camera 2</translation>
    </message>
    <message>
        <source>Replay B Camera 3 실행</source>
        <translation>Runs Replay B Camera 3</translation>
    </message>
    <message>
        <source>Replay B Camera 4 실행</source>
        <translation>Runs Replay B Camera 4</translation>
    </message>
    <message>
        <source>Replay B Camera 5 실행</source>
        <translation>Runs Replay B Camera 5</translation>
    </message>
    <message>
        <source>Replay B Camera 6 실행</source>
        <translation>Runs Replay B Camera 6</translation>
    </message>
    <message>
        <source>Replay B Camera 7 실행</source>
        <translation>Runs Replay B Camera 7</translation>
    </message>
    <message>
        <source>Replay B Camera 8 실행</source>
        <translation>Runs Replay B Camera 8</translation>
    </message>
    <message>
        <source>Replay B Camera 9 실행</source>
        <translation>Runs Replay B Camera 9</translation>
    </message>
    <message>
        <source>Replay Camera 1 실행</source>
        <translation>Runs Replay Camera 1</translation>
    </message>
    <message>
        <source>Replay Camera 10 실행</source>
        <translation>Runs Replay Camera 10</translation>
    </message>
    <message>
        <source>Replay Camera 11 실행</source>
        <translation>Runs Replay Camera 11</translation>
    </message>
    <message>
        <source>Replay Camera 12 실행</source>
        <translation>Runs Replay Camera 12</translation>
    </message>
    <message>
        <source>Replay Camera 13 실행</source>
        <translation>Runs Replay Camera 13</translation>
    </message>
    <message>
        <source>Replay Camera 14 실행</source>
        <translation>Runs Replay Camera 14</translation>
    </message>
    <message>
        <source>Replay Camera 15 실행</source>
        <translation>Runs Replay Camera 15</translation>
    </message>
    <message>
        <source>Replay Camera 16 실행</source>
        <translation>Runs Replay Camera 16</translation>
    </message>
    <message>
        <source>Replay Camera 2 실행</source>
        <translation>Runs Replay Camera 2</translation>
    </message>
    <message>
        <source>Replay Camera 3 실행</source>
        <translation>Runs Replay Camera 3</translation>
    </message>
    <message>
        <source>Replay Camera 4 실행</source>
        <translation>Runs Replay Camera 4</translation>
    </message>
    <message>
        <source>Replay Camera 5 실행</source>
        <translation>Runs Replay Camera 5</translation>
    </message>
    <message>
        <source>Replay Camera 6 실행</source>
        <translation>Runs Replay Camera 6</translation>
    </message>
    <message>
        <source>Replay Camera 7 실행</source>
        <translation>Runs Replay Camera 7</translation>
    </message>
    <message>
        <source>Replay Camera 8 실행</source>
        <translation>Runs Replay Camera 8</translation>
    </message>
    <message>
        <source>Replay Camera 9 실행</source>
        <translation>Runs Replay Camera 9</translation>
    </message>
    <message>
        <source>Replay C Camera 1 실행</source>
        <translation>Runs Replay C Camera 1</translation>
    </message>
    <message>
        <source>Replay C Camera 10 실행</source>
        <translation>Runs Replay C Camera 10</translation>
    </message>
    <message>
        <source>Replay C Camera 11 실행</source>
        <translation>Runs Replay C Camera 11</translation>
    </message>
    <message>
        <source>Replay C Camera 12 실행</source>
        <translation>Runs Replay C Camera 12</translation>
    </message>
    <message>
        <source>Replay C Camera 13 실행</source>
        <translation>Runs Replay C Camera 13</translation>
    </message>
    <message>
        <source>Replay C Camera 14 실행</source>
        <translation>Runs Replay C Camera 14</translation>
    </message>
    <message>
        <source>Replay C Camera 15 실행</source>
        <translation>Runs Replay C Camera 15</translation>
    </message>
    <message>
        <source>Replay C Camera 16 실행</source>
        <translation>Runs Replay C Camera 16</translation>
    </message>
    <message>
        <source>Replay C Camera 2 실행</source>
        <translation>Runs Replay C Camera 2</translation>
    </message>
    <message>
        <source>Replay C Camera 3 실행</source>
        <translation>Runs Replay C Camera 3</translation>
    </message>
    <message>
        <source>Replay C Camera 4 실행</source>
        <translation>Runs Replay C Camera 4</translation>
    </message>
    <message>
        <source>Replay C Camera 5 실행</source>
        <translation>Runs Replay C Camera 5</translation>
    </message>
    <message>
        <source>Replay C Camera 6 실행</source>
        <translation>Runs Replay C Camera 6</translation>
    </message>
    <message>
        <source>Replay C Camera 7 실행</source>
        <translation>Runs Replay C Camera 7</translation>
    </message>
    <message>
        <source>Replay C Camera 8 실행</source>
        <translation>Runs Replay C Camera 8</translation>
    </message>
    <message>
        <source>Replay C Camera 9 실행</source>
        <translation>Runs Replay C Camera 9</translation>
    </message>
    <message>
        <source>Replay Direction 변경</source>
        <translation>Changes Replay Direction</translation>
    </message>
    <message>
        <source>동작할 리플레이 채널 (비우거나 Current면 지금 채널)</source>
        <translation>The replay channel that acts (empty or Current: the current channel)</translation>
    </message>
    <message>
        <source>Replay Speed 변경</source>
        <translation>Changes Replay Speed</translation>
    </message>
    <message>
        <source>채널의 재생 속도에 더할 값</source>
        <translation>The change added to the channel&apos;s playback speed</translation>
    </message>
    <message>
        <source>Replay Last Event 복사</source>
        <translation>Copies Replay Last Event</translation>
    </message>
    <message>
        <source>마지막 이벤트를 복사해 넣을 이벤트 목록</source>
        <translation>The event list the last event is copied into</translation>
    </message>
    <message>
        <source>Replay Selected Event 복사</source>
        <translation>Copies Replay Selected Event</translation>
    </message>
    <message>
        <source>선택한 이벤트를 복사해 넣을 이벤트 목록</source>
        <translation>The event list the selected events are copied into</translation>
    </message>
    <message>
        <source>Replay D Camera 1 실행</source>
        <translation>Runs Replay D Camera 1</translation>
    </message>
    <message>
        <source>Replay D Camera 10 실행</source>
        <translation>Runs Replay D Camera 10</translation>
    </message>
    <message>
        <source>Replay D Camera 11 실행</source>
        <translation>Runs Replay D Camera 11</translation>
    </message>
    <message>
        <source>Replay D Camera 12 실행</source>
        <translation>Runs Replay D Camera 12</translation>
    </message>
    <message>
        <source>Replay D Camera 13 실행</source>
        <translation>Runs Replay D Camera 13</translation>
    </message>
    <message>
        <source>Replay D Camera 14 실행</source>
        <translation>Runs Replay D Camera 14</translation>
    </message>
    <message>
        <source>Replay D Camera 15 실행</source>
        <translation>Runs Replay D Camera 15</translation>
    </message>
    <message>
        <source>Replay D Camera 16 실행</source>
        <translation>Runs Replay D Camera 16</translation>
    </message>
    <message>
        <source>Replay D Camera 2 실행</source>
        <translation>Runs Replay D Camera 2</translation>
    </message>
    <message>
        <source>Replay D Camera 3 실행</source>
        <translation>Runs Replay D Camera 3</translation>
    </message>
    <message>
        <source>Replay D Camera 4 실행</source>
        <translation>Runs Replay D Camera 4</translation>
    </message>
    <message>
        <source>Replay D Camera 5 실행</source>
        <translation>Runs Replay D Camera 5</translation>
    </message>
    <message>
        <source>Replay D Camera 6 실행</source>
        <translation>Runs Replay D Camera 6</translation>
    </message>
    <message>
        <source>Replay D Camera 7 실행</source>
        <translation>Runs Replay D Camera 7</translation>
    </message>
    <message>
        <source>Replay D Camera 8 실행</source>
        <translation>Runs Replay D Camera 8</translation>
    </message>
    <message>
        <source>Replay D Camera 9 실행</source>
        <translation>Runs Replay D Camera 9</translation>
    </message>
    <message>
        <source>Replay Last Event 삭제</source>
        <translation>Deletes Replay Last Event</translation>
    </message>
    <message>
        <source>Replay Selected Event 삭제</source>
        <translation>Deletes Replay Selected Event</translation>
    </message>
    <message>
        <source>Replay Last Event 복제</source>
        <translation>Duplicates Replay Last Event</translation>
    </message>
    <message>
        <source>Replay Selected Event 복제</source>
        <translation>Duplicates Replay Selected Event</translation>
    </message>
    <message>
        <source>Replay All Events 내보내기</source>
        <translation>Exports Replay All Events</translation>
    </message>
    <message>
        <source>목록의 모든 이벤트를 내보낼 폴더 (비우면 세션의 export 폴더)</source>
        <translation>The folder every event of the list go to (empty: the session&apos;s export folder)</translation>
    </message>
    <message>
        <source>Replay Last Event 내보내기</source>
        <translation>Exports Replay Last Event</translation>
    </message>
    <message>
        <source>마지막 이벤트를 내보낼 폴더 (비우면 세션의 export 폴더)</source>
        <translation>The folder the last event goes to (empty: the session&apos;s export folder)</translation>
    </message>
    <message>
        <source>Replay Selected Events 내보내기</source>
        <translation>Exports Replay Selected Events</translation>
    </message>
    <message>
        <source>선택한 이벤트를 내보낼 폴더 (비우면 세션의 export 폴더)</source>
        <translation>The folder the selected events go to (empty: the session&apos;s export folder)</translation>
    </message>
    <message>
        <source>Replay Fast Backward 실행</source>
        <translation>Runs Replay Fast Backward</translation>
    </message>
    <message>
        <source>뒤로 빨리 재생할 배속</source>
        <translation>The speed multiple to play fast backward at</translation>
    </message>
    <message>
        <source>Replay Fast Forward 실행</source>
        <translation>Runs Replay Fast Forward</translation>
    </message>
    <message>
        <source>앞으로 빨리 재생할 배속</source>
        <translation>The speed multiple to play fast forward at</translation>
    </message>
    <message>
        <source>Replay Frames 이동</source>
        <translation>Jumps Replay Frames</translation>
    </message>
    <message>
        <source>앞(+)이나 뒤(-)로 건너뛸 프레임 수</source>
        <translation>The number of frames to jump forward (+) or back (-)</translation>
    </message>
    <message>
        <source>Replay Frames Accelerated Fast 이동</source>
        <translation>Jumps Replay Frames Accelerated Fast</translation>
    </message>
    <message>
        <source>앞(+)이나 뒤(-)로 건너뛸 프레임 수 (거듭 누르면 빨라짐)</source>
        <translation>The number of frames to jump forward (+) or back (-); repeated jumps speed up</translation>
    </message>
    <message>
        <source>Replay Frames Accelerated Medium 이동</source>
        <translation>Jumps Replay Frames Accelerated Medium</translation>
    </message>
    <message>
        <source>Replay Frames Accelerated Slow 이동</source>
        <translation>Jumps Replay Frames Accelerated Slow</translation>
    </message>
    <message>
        <source>Replay Frames Fast Off 이동</source>
        <translation>Jumps Replay Frames Fast Off</translation>
    </message>
    <message>
        <source>Replay Frames Fast On 이동</source>
        <translation>Jumps Replay Frames Fast On</translation>
    </message>
    <message>
        <source>Replay To Now 이동</source>
        <translation>Jumps Replay To Now</translation>
    </message>
    <message>
        <source>Replay To Selected In Point 이동</source>
        <translation>Jumps Replay To Selected In Point</translation>
    </message>
    <message>
        <source>Replay To Selected Out Point 이동</source>
        <translation>Jumps Replay To Selected Out Point</translation>
    </message>
    <message>
        <source>Replay Last Event Camera 끄기</source>
        <translation>Turns off Replay Last Event Camera</translation>
    </message>
    <message>
        <source>마지막 이벤트에서 뺄 앵글</source>
        <translation>The angle taken off the last event</translation>
    </message>
    <message>
        <source>Replay Last Event Camera 켜기</source>
        <translation>Turns on Replay Last Event Camera</translation>
    </message>
    <message>
        <source>마지막 이벤트에 더할 앵글</source>
        <translation>The angle added to the last event</translation>
    </message>
    <message>
        <source>Replay Last Event Single Camera 켜기</source>
        <translation>Turns on Replay Last Event Single Camera</translation>
    </message>
    <message>
        <source>마지막 이벤트의 유일한 앵글이 될 앵글</source>
        <translation>The angle that becomes the last event&apos;s only angle</translation>
    </message>
    <message>
        <source>Replay Live 실행</source>
        <translation>Runs Replay Live</translation>
    </message>
    <message>
        <source>Replay Live Toggle 실행</source>
        <translation>Runs Replay Live Toggle</translation>
    </message>
    <message>
        <source>Replay Mark Cancel 실행</source>
        <translation>Runs Replay Mark Cancel</translation>
    </message>
    <message>
        <source>Replay Mark 들여오기</source>
        <translation>Brings in Replay Mark</translation>
    </message>
    <message>
        <source>Replay Mark In Live 실행</source>
        <translation>Runs Replay Mark In Live</translation>
    </message>
    <message>
        <source>Replay Mark In 내보내기</source>
        <translation>Takes out Replay Mark In</translation>
    </message>
    <message>
        <source>지금 시각원(라이브면 지금, 아니면 지금 채널)에서 끝나는 이벤트의 길이, 초</source>
        <translation>The length in seconds of the event that ends at the time source (now when live, else the current channel)</translation>
    </message>
    <message>
        <source>Replay Mark In Out Live 실행</source>
        <translation>Runs Replay Mark In Out Live</translation>
    </message>
    <message>
        <source>지금에서 끝나는 이벤트의 길이, 초</source>
        <translation>The length in seconds of the event that ends now</translation>
    </message>
    <message>
        <source>Replay Mark In Out Live Future 실행</source>
        <translation>Runs Replay Mark In Out Live Future</translation>
    </message>
    <message>
        <source>지금 시작해서 이어질 이벤트의 길이, 초</source>
        <translation>The length in seconds of the event that starts now</translation>
    </message>
    <message>
        <source>Replay Mark In Out Recorded 실행</source>
        <translation>Runs Replay Mark In Out Recorded</translation>
    </message>
    <message>
        <source>지금 채널의 위치에서 끝나는 이벤트의 길이, 초</source>
        <translation>The length in seconds of the event that ends at the current channel&apos;s position</translation>
    </message>
    <message>
        <source>Replay Mark In Recorded 실행</source>
        <translation>Runs Replay Mark In Recorded</translation>
    </message>
    <message>
        <source>Replay Mark In Recorded Now 실행</source>
        <translation>Runs Replay Mark In Recorded Now</translation>
    </message>
    <message>
        <source>Replay Mark 내보내기</source>
        <translation>Takes out Replay Mark</translation>
    </message>
    <message>
        <source>Replay Last Event 이동</source>
        <translation>Moves Replay Last Event</translation>
    </message>
    <message>
        <source>마지막 이벤트를 옮겨 넣을 이벤트 목록</source>
        <translation>The event list the last event moves into</translation>
    </message>
    <message>
        <source>Replay Selected Event 이동</source>
        <translation>Moves Replay Selected Event</translation>
    </message>
    <message>
        <source>선택한 이벤트를 옮겨 넣을 이벤트 목록</source>
        <translation>The event list the selected events move into</translation>
    </message>
    <message>
        <source>Replay Selected Event Down 이동</source>
        <translation>Moves Replay Selected Event Down</translation>
    </message>
    <message>
        <source>Replay Selected Event Up 이동</source>
        <translation>Moves Replay Selected Event Up</translation>
    </message>
    <message>
        <source>Replay Selected In Point 이동</source>
        <translation>Moves Replay Selected In Point</translation>
    </message>
    <message>
        <source>선택한 이벤트의 시작점을 옮길 프레임 수</source>
        <translation>The number of frames the selected event&apos;s in point moves</translation>
    </message>
    <message>
        <source>Replay Selected Out Point 이동</source>
        <translation>Moves Replay Selected Out Point</translation>
    </message>
    <message>
        <source>선택한 이벤트의 끝점을 옮길 프레임 수</source>
        <translation>The number of frames the selected event&apos;s out point moves</translation>
    </message>
    <message>
        <source>Replay 일시정지</source>
        <translation>Pauses Replay</translation>
    </message>
    <message>
        <source>Replay 재생</source>
        <translation>Plays Replay</translation>
    </message>
    <message>
        <source>Replay All Events 재생</source>
        <translation>Plays Replay All Events</translation>
    </message>
    <message>
        <source>Replay All Events To Output 재생</source>
        <translation>Plays Replay All Events To Output</translation>
    </message>
    <message>
        <source>Replay Backward 재생</source>
        <translation>Plays Replay Backward</translation>
    </message>
    <message>
        <source>Replay Event 재생</source>
        <translation>Plays Replay Event</translation>
    </message>
    <message>
        <source>재생할 이벤트가 최근에서 몇 번째인지 (0: 가장 최근)</source>
        <translation>Which recent event to play (0: the most recent)</translation>
    </message>
    <message>
        <source>Replay Events By ID 재생</source>
        <translation>Plays Replay Events By ID</translation>
    </message>
    <message>
        <source>재생할 이벤트의 id를 재생할 순서대로</source>
        <translation>The ids of the events to play, in playing order</translation>
    </message>
    <message>
        <source>Replay Events By ID To Output 재생</source>
        <translation>Plays Replay Events By ID To Output</translation>
    </message>
    <message>
        <source>재생할 이벤트의 id를 재생할 순서대로 (출력으로)</source>
        <translation>The ids of the events to play, in playing order (to the output)</translation>
    </message>
    <message>
        <source>Replay Event To Output 재생</source>
        <translation>Plays Replay Event To Output</translation>
    </message>
    <message>
        <source>재생할 이벤트가 최근에서 몇 번째인지 (출력으로) (0: 가장 최근)</source>
        <translation>Which recent event to play (to the output) (0: the most recent)</translation>
    </message>
    <message>
        <source>Replay Forward 재생</source>
        <translation>Plays Replay Forward</translation>
    </message>
    <message>
        <source>Replay Last Event 재생</source>
        <translation>Plays Replay Last Event</translation>
    </message>
    <message>
        <source>Replay Last Event To Output 재생</source>
        <translation>Plays Replay Last Event To Output</translation>
    </message>
    <message>
        <source>Replay Next 재생</source>
        <translation>Plays Replay Next</translation>
    </message>
    <message>
        <source>Replay 재생/일시정지 전환</source>
        <translation>Plays or pauses Replay</translation>
    </message>
    <message>
        <source>Replay Previous 재생</source>
        <translation>Plays Replay Previous</translation>
    </message>
    <message>
        <source>Replay Selected Event 재생</source>
        <translation>Plays Replay Selected Event</translation>
    </message>
    <message>
        <source>Replay Selected Event To Output 재생</source>
        <translation>Plays Replay Selected Event To Output</translation>
    </message>
    <message>
        <source>Replay Quad Mode 끄기</source>
        <translation>Turns off Replay Quad Mode</translation>
    </message>
    <message>
        <source>Replay Quad Mode 켜기</source>
        <translation>Turns on Replay Quad Mode</translation>
    </message>
    <message>
        <source>Replay Recorded 실행</source>
        <translation>Runs Replay Recorded</translation>
    </message>
    <message>
        <source>Replay Scroll Selected Event 실행</source>
        <translation>Runs Replay Scroll Selected Event</translation>
    </message>
    <message>
        <source>선택을 옮길 칸 수 (음수면 앞으로)</source>
        <translation>How many places the selection moves (negative: back)</translation>
    </message>
    <message>
        <source>Replay All Events 선택</source>
        <translation>Selects Replay All Events</translation>
    </message>
    <message>
        <source>Replay Channel A 선택</source>
        <translation>Selects Replay Channel A</translation>
    </message>
    <message>
        <source>Replay Channel AB 선택</source>
        <translation>Selects Replay Channel AB</translation>
    </message>
    <message>
        <source>Replay Channel B 선택</source>
        <translation>Selects Replay Channel B</translation>
    </message>
    <message>
        <source>Replay Selected Event Camera 끄기</source>
        <translation>Turns off Replay Selected Event Camera</translation>
    </message>
    <message>
        <source>선택한 이벤트에서 뺄 앵글</source>
        <translation>The angle taken off the selected event</translation>
    </message>
    <message>
        <source>Replay Selected Event Camera 켜기</source>
        <translation>Turns on Replay Selected Event Camera</translation>
    </message>
    <message>
        <source>선택한 이벤트에 더할 앵글</source>
        <translation>The angle added to the selected event</translation>
    </message>
    <message>
        <source>Replay Events 1 선택</source>
        <translation>Selects Replay Events 1</translation>
    </message>
    <message>
        <source>Replay Events 10 선택</source>
        <translation>Selects Replay Events 10</translation>
    </message>
    <message>
        <source>Replay Events 11 선택</source>
        <translation>Selects Replay Events 11</translation>
    </message>
    <message>
        <source>Replay Events 12 선택</source>
        <translation>Selects Replay Events 12</translation>
    </message>
    <message>
        <source>Replay Events 13 선택</source>
        <translation>Selects Replay Events 13</translation>
    </message>
    <message>
        <source>Replay Events 14 선택</source>
        <translation>Selects Replay Events 14</translation>
    </message>
    <message>
        <source>Replay Events 15 선택</source>
        <translation>Selects Replay Events 15</translation>
    </message>
    <message>
        <source>Replay Events 16 선택</source>
        <translation>Selects Replay Events 16</translation>
    </message>
    <message>
        <source>Replay Events 17 선택</source>
        <translation>Selects Replay Events 17</translation>
    </message>
    <message>
        <source>Replay Events 18 선택</source>
        <translation>Selects Replay Events 18</translation>
    </message>
    <message>
        <source>Replay Events 19 선택</source>
        <translation>Selects Replay Events 19</translation>
    </message>
    <message>
        <source>Replay Events 2 선택</source>
        <translation>Selects Replay Events 2</translation>
    </message>
    <message>
        <source>Replay Events 20 선택</source>
        <translation>Selects Replay Events 20</translation>
    </message>
    <message>
        <source>Replay Events 3 선택</source>
        <translation>Selects Replay Events 3</translation>
    </message>
    <message>
        <source>Replay Events 4 선택</source>
        <translation>Selects Replay Events 4</translation>
    </message>
    <message>
        <source>Replay Events 5 선택</source>
        <translation>Selects Replay Events 5</translation>
    </message>
    <message>
        <source>Replay Events 6 선택</source>
        <translation>Selects Replay Events 6</translation>
    </message>
    <message>
        <source>Replay Events 7 선택</source>
        <translation>Selects Replay Events 7</translation>
    </message>
    <message>
        <source>Replay Events 8 선택</source>
        <translation>Selects Replay Events 8</translation>
    </message>
    <message>
        <source>Replay Events 9 선택</source>
        <translation>Selects Replay Events 9</translation>
    </message>
    <message>
        <source>Replay Events By ID 선택</source>
        <translation>Selects Replay Events By ID</translation>
    </message>
    <message>
        <source>선택할 이벤트의 id 목록</source>
        <translation>The ids of the events to select</translation>
    </message>
    <message>
        <source>Replay First Event 선택</source>
        <translation>Selects Replay First Event</translation>
    </message>
    <message>
        <source>Replay Last Event 선택</source>
        <translation>Selects Replay Last Event</translation>
    </message>
    <message>
        <source>Replay Next Event 선택</source>
        <translation>Selects Replay Next Event</translation>
    </message>
    <message>
        <source>Replay Previous Event 선택</source>
        <translation>Selects Replay Previous Event</translation>
    </message>
    <message>
        <source>Replay Audio Source 설정</source>
        <translation>Sets Replay Audio Source</translation>
    </message>
    <message>
        <source>리플레이 재생에 쓸 소리</source>
        <translation>The sound that replay playback uses</translation>
    </message>
    <message>
        <source>Replay Channel A To B Timecode 설정</source>
        <translation>Sets Replay Channel A To B Timecode</translation>
    </message>
    <message>
        <source>Replay Channel A To B Timecode And Camera 설정</source>
        <translation>Sets Replay Channel A To B Timecode And Camera</translation>
    </message>
    <message>
        <source>Replay Channel B To A Timecode 설정</source>
        <translation>Sets Replay Channel B To A Timecode</translation>
    </message>
    <message>
        <source>Replay Channel B To A Timecode And Camera 설정</source>
        <translation>Sets Replay Channel B To A Timecode And Camera</translation>
    </message>
    <message>
        <source>Replay Direction Backward 설정</source>
        <translation>Sets Replay Direction Backward</translation>
    </message>
    <message>
        <source>Replay Direction Forward 설정</source>
        <translation>Sets Replay Direction Forward</translation>
    </message>
    <message>
        <source>Replay Event Cameras By ID 설정</source>
        <translation>Sets Replay Event Cameras By ID</translation>
    </message>
    <message>
        <source>이벤트 id와 그 이벤트의 앵글 전부</source>
        <translation>The event id and all of that event&apos;s angles</translation>
    </message>
    <message>
        <source>Replay Event Text Camera By ID 설정</source>
        <translation>Sets Replay Event Text Camera By ID</translation>
    </message>
    <message>
        <source>이벤트 id, 앵글과 그 앵글의 새 글</source>
        <translation>The event id, the angle and that angle&apos;s new text</translation>
    </message>
    <message>
        <source>Replay Last Event Text 설정</source>
        <translation>Sets Replay Last Event Text</translation>
    </message>
    <message>
        <source>마지막 이벤트의 새 글 (그대로 씀)</source>
        <translation>The last event&apos;s new text (taken as written)</translation>
    </message>
    <message>
        <source>Replay Last Event Text Camera 설정</source>
        <translation>Sets Replay Last Event Text Camera</translation>
    </message>
    <message>
        <source>마지막 이벤트의 앵글과 그 앵글의 새 글</source>
        <translation>The angle of the last event and that angle&apos;s new text</translation>
    </message>
    <message>
        <source>Replay Selected Event Text 설정</source>
        <translation>Sets Replay Selected Event Text</translation>
    </message>
    <message>
        <source>선택한 이벤트의 새 글 (그대로 씀)</source>
        <translation>The selected event&apos;s new text (taken as written)</translation>
    </message>
    <message>
        <source>Replay Selected Event Text Camera 설정</source>
        <translation>Sets Replay Selected Event Text Camera</translation>
    </message>
    <message>
        <source>선택한 이벤트의 앵글과 그 앵글의 새 글</source>
        <translation>The angle of the selected event and that angle&apos;s new text</translation>
    </message>
    <message>
        <source>Replay Speed 설정</source>
        <translation>Sets Replay Speed</translation>
    </message>
    <message>
        <source>채널의 재생 속도 (1: 보통 속도)</source>
        <translation>The channel&apos;s playback speed (1: normal speed)</translation>
    </message>
    <message>
        <source>Replay Timecode 설정</source>
        <translation>Sets Replay Timecode</translation>
    </message>
    <message>
        <source>채널이 찾아갈 리플레이 시각</source>
        <translation>The replay time the channel seeks to</translation>
    </message>
    <message>
        <source>Replay 표시/숨기기 전환</source>
        <translation>Shows or hides Replay</translation>
    </message>
    <message>
        <source>Replay Recording 시작</source>
        <translation>Starts Replay Recording</translation>
    </message>
    <message>
        <source>Replay Recording 시작/중지 전환</source>
        <translation>Starts or stops Replay Recording</translation>
    </message>
    <message>
        <source>Replay Events 중지</source>
        <translation>Stops Replay Events</translation>
    </message>
    <message>
        <source>Replay Recording 중지</source>
        <translation>Stops Replay Recording</translation>
    </message>
    <message>
        <source>Replay Channels 맞바꾸기</source>
        <translation>Swaps Replay Channels</translation>
    </message>
    <message>
        <source>Replay Last Event Camera 1 전환</source>
        <translation>Toggles Replay Last Event Camera 1</translation>
    </message>
    <message>
        <source>Replay Last Event Camera 10 전환</source>
        <translation>Toggles Replay Last Event Camera 10</translation>
    </message>
    <message>
        <source>Replay Last Event Camera 11 전환</source>
        <translation>Toggles Replay Last Event Camera 11</translation>
    </message>
    <message>
        <source>Replay Last Event Camera 12 전환</source>
        <translation>Toggles Replay Last Event Camera 12</translation>
    </message>
    <message>
        <source>Replay Last Event Camera 13 전환</source>
        <translation>Toggles Replay Last Event Camera 13</translation>
    </message>
    <message>
        <source>Replay Last Event Camera 14 전환</source>
        <translation>Toggles Replay Last Event Camera 14</translation>
    </message>
    <message>
        <source>Replay Last Event Camera 15 전환</source>
        <translation>Toggles Replay Last Event Camera 15</translation>
    </message>
    <message>
        <source>Replay Last Event Camera 16 전환</source>
        <translation>Toggles Replay Last Event Camera 16</translation>
    </message>
    <message>
        <source>Replay Last Event Camera 2 전환</source>
        <translation>Toggles Replay Last Event Camera 2</translation>
    </message>
    <message>
        <source>Replay Last Event Camera 3 전환</source>
        <translation>Toggles Replay Last Event Camera 3</translation>
    </message>
    <message>
        <source>Replay Last Event Camera 4 전환</source>
        <translation>Toggles Replay Last Event Camera 4</translation>
    </message>
    <message>
        <source>Replay Last Event Camera 5 전환</source>
        <translation>Toggles Replay Last Event Camera 5</translation>
    </message>
    <message>
        <source>Replay Last Event Camera 6 전환</source>
        <translation>Toggles Replay Last Event Camera 6</translation>
    </message>
    <message>
        <source>Replay Last Event Camera 7 전환</source>
        <translation>Toggles Replay Last Event Camera 7</translation>
    </message>
    <message>
        <source>Replay Last Event Camera 8 전환</source>
        <translation>Toggles Replay Last Event Camera 8</translation>
    </message>
    <message>
        <source>Replay Last Event Camera 9 전환</source>
        <translation>Toggles Replay Last Event Camera 9</translation>
    </message>
    <message>
        <source>Replay Quad Mode 전환</source>
        <translation>Toggles Replay Quad Mode</translation>
    </message>
    <message>
        <source>Replay Selected Event Camera 1 전환</source>
        <translation>Toggles Replay Selected Event Camera 1</translation>
    </message>
    <message>
        <source>Replay Selected Event Camera 10 전환</source>
        <translation>Toggles Replay Selected Event Camera 10</translation>
    </message>
    <message>
        <source>Replay Selected Event Camera 11 전환</source>
        <translation>Toggles Replay Selected Event Camera 11</translation>
    </message>
    <message>
        <source>Replay Selected Event Camera 12 전환</source>
        <translation>Toggles Replay Selected Event Camera 12</translation>
    </message>
    <message>
        <source>Replay Selected Event Camera 13 전환</source>
        <translation>Toggles Replay Selected Event Camera 13</translation>
    </message>
    <message>
        <source>Replay Selected Event Camera 14 전환</source>
        <translation>Toggles Replay Selected Event Camera 14</translation>
    </message>
    <message>
        <source>Replay Selected Event Camera 15 전환</source>
        <translation>Toggles Replay Selected Event Camera 15</translation>
    </message>
    <message>
        <source>Replay Selected Event Camera 16 전환</source>
        <translation>Toggles Replay Selected Event Camera 16</translation>
    </message>
    <message>
        <source>Replay Selected Event Camera 2 전환</source>
        <translation>Toggles Replay Selected Event Camera 2</translation>
    </message>
    <message>
        <source>Replay Selected Event Camera 3 전환</source>
        <translation>Toggles Replay Selected Event Camera 3</translation>
    </message>
    <message>
        <source>Replay Selected Event Camera 4 전환</source>
        <translation>Toggles Replay Selected Event Camera 4</translation>
    </message>
    <message>
        <source>Replay Selected Event Camera 5 전환</source>
        <translation>Toggles Replay Selected Event Camera 5</translation>
    </message>
    <message>
        <source>Replay Selected Event Camera 6 전환</source>
        <translation>Toggles Replay Selected Event Camera 6</translation>
    </message>
    <message>
        <source>Replay Selected Event Camera 7 전환</source>
        <translation>Toggles Replay Selected Event Camera 7</translation>
    </message>
    <message>
        <source>Replay Selected Event Camera 8 전환</source>
        <translation>Toggles Replay Selected Event Camera 8</translation>
    </message>
    <message>
        <source>Replay Selected Event Camera 9 전환</source>
        <translation>Toggles Replay Selected Event Camera 9</translation>
    </message>
    <message>
        <source>Replay Selected In Point 갱신</source>
        <translation>Updates Replay Selected In Point</translation>
    </message>
    <message>
        <source>Replay Selected Out Point 갱신</source>
        <translation>Updates Replay Selected Out Point</translation>
    </message>
    <message>
        <source>Replay Selected Speed 갱신</source>
        <translation>Updates Replay Selected Speed</translation>
    </message>
    <message>
        <source>Replay Selected Speed Default 갱신</source>
        <translation>Updates Replay Selected Speed Default</translation>
    </message>
    <message>
        <source>Replay Selected Speed From Value 갱신</source>
        <translation>Updates Replay Selected Speed From Value</translation>
    </message>
    <message>
        <source>선택한 이벤트의 재생 속도</source>
        <translation>The selected event&apos;s playback speed</translation>
    </message>
    <message>
        <source>NDI Command 실행</source>
        <translation>Runs NDI Command</translation>
    </message>
    <message>
        <source>NDI Source By Index 선택</source>
        <translation>Selects NDI Source By Index</translation>
    </message>
    <message>
        <source>바꿀 NDI 입력 (비우면 미리보기 입력)</source>
        <translation>The NDI input to change (empty: the preview input)</translation>
    </message>
    <message>
        <source>네트워크에서 찾은 NDI 소스 목록의 순번</source>
        <translation>The source&apos;s number in the list of NDI sources found on the network</translation>
    </message>
    <message>
        <source>NDI Source By Name 선택</source>
        <translation>Selects NDI Source By Name</translation>
    </message>
    <message>
        <source>입력이 받을 NDI 소스</source>
        <translation>The NDI source the input receives</translation>
    </message>
    <message>
        <source>NDI Recording 시작</source>
        <translation>Starts NDI Recording</translation>
    </message>
    <message>
        <source>NDI Recording 중지</source>
        <translation>Stops NDI Recording</translation>
    </message>
    <message>
        <source>NDI Audio 설정</source>
        <translation>Sets NDI Audio</translation>
    </message>
    <message>
        <source>소리 받기를 켜거나 끔 (비우면 바꾸기)</source>
        <translation>Switches receiving the sound on or off (empty: toggles)</translation>
    </message>
    <message>
        <source>NDI Audio Only 설정</source>
        <translation>Sets NDI Audio Only</translation>
    </message>
    <message>
        <source>NDI Low Bandwidth 설정</source>
        <translation>Sets NDI Low Bandwidth</translation>
    </message>
    <message>
        <source>낮은 대역폭 받기를 켜거나 끔 (비우면 바꾸기)</source>
        <translation>Switches low-bandwidth receiving on or off (empty: toggles)</translation>
    </message>
    <message>
        <source>NDI Low Latency 설정</source>
        <translation>Sets NDI Low Latency</translation>
    </message>
    <message>
        <source>낮은 지연 받기를 켜거나 끔 (비우면 바꾸기)</source>
        <translation>Switches low-latency receiving on or off (empty: toggles)</translation>
    </message>
    <message>
        <source>OMT Off 미리보기에 올리기</source>
        <translation>Puts on preview OMT Off</translation>
    </message>
    <message>
        <source>OMT On 미리보기에 올리기</source>
        <translation>Puts on preview OMT On</translation>
    </message>
    <message>
        <source>OMT Source By Index 선택</source>
        <translation>Selects OMT Source By Index</translation>
    </message>
    <message>
        <source>OMT Source By Name 선택</source>
        <translation>Selects OMT Source By Name</translation>
    </message>
    <message>
        <source>입력이 받을 OMT 소스</source>
        <translation>The OMT source the input receives</translation>
    </message>
    <message>
        <source>PTZ Virtual Input 만들기</source>
        <translation>Creates PTZ Virtual Input</translation>
    </message>
    <message>
        <source>지금 위치로 가상 입력을 만들 PTZ 카메라 입력 (비우면 미리보기 입력)</source>
        <translation>The PTZ camera input whose present position becomes a new virtual input (empty: the preview input)</translation>
    </message>
    <message>
        <source>PTZ Focus 자동</source>
        <translation>Runs automatic PTZ Focus</translation>
    </message>
    <message>
        <source>움직일 PTZ 카메라 입력 또는 그 가상 입력 (비우면 미리보기 입력)</source>
        <translation>The PTZ camera input, or one of its virtual inputs, to drive (empty: the preview input)</translation>
    </message>
    <message>
        <source>줌이나 초점이 움직일 속도 (비우면 입력에 설정된 줌 속도)</source>
        <translation>The speed of the zoom or focus move (empty: the zoom speed set on the input)</translation>
    </message>
    <message>
        <source>PTZ Focus Far 실행</source>
        <translation>Runs PTZ Focus Far</translation>
    </message>
    <message>
        <source>PTZ Focus Manual 실행</source>
        <translation>Runs PTZ Focus Manual</translation>
    </message>
    <message>
        <source>PTZ Focus Near 실행</source>
        <translation>Runs PTZ Focus Near</translation>
    </message>
    <message>
        <source>PTZ Focus 중지</source>
        <translation>Stops PTZ Focus</translation>
    </message>
    <message>
        <source>PTZ Home 실행</source>
        <translation>Runs PTZ Home</translation>
    </message>
    <message>
        <source>카메라가 움직일 속도 (비우면 입력에 설정된 속도)</source>
        <translation>The speed of the camera&apos;s move (empty: the speed set on the input)</translation>
    </message>
    <message>
        <source>PTZ Down 이동</source>
        <translation>Moves PTZ Down</translation>
    </message>
    <message>
        <source>PTZ Down Left 이동</source>
        <translation>Moves PTZ Down Left</translation>
    </message>
    <message>
        <source>PTZ Down Right 이동</source>
        <translation>Moves PTZ Down Right</translation>
    </message>
    <message>
        <source>PTZ Left 이동</source>
        <translation>Moves PTZ Left</translation>
    </message>
    <message>
        <source>PTZ Right 이동</source>
        <translation>Moves PTZ Right</translation>
    </message>
    <message>
        <source>PTZ Stop 이동</source>
        <translation>Moves PTZ Stop</translation>
    </message>
    <message>
        <source>PTZ To Virtual Input Position 이동</source>
        <translation>Moves PTZ To Virtual Input Position</translation>
    </message>
    <message>
        <source>카메라를 그 저장된 위치로 움직일 PTZ 가상 입력 (비우면 미리보기 입력)</source>
        <translation>The PTZ virtual input whose stored position the camera moves to (empty: the preview input)</translation>
    </message>
    <message>
        <source>PTZ To Virtual Input Position By Index 이동</source>
        <translation>Moves PTZ To Virtual Input Position By Index</translation>
    </message>
    <message>
        <source>카메라가 움직여 갈 가상 입력의 순번 (입력 목록 순서, 0부터)</source>
        <translation>The index of the virtual input whose position the camera moves to (in input list order, from 0)</translation>
    </message>
    <message>
        <source>PTZ Up 이동</source>
        <translation>Moves PTZ Up</translation>
    </message>
    <message>
        <source>PTZ Up Left 이동</source>
        <translation>Moves PTZ Up Left</translation>
    </message>
    <message>
        <source>PTZ Up Right 이동</source>
        <translation>Moves PTZ Up Right</translation>
    </message>
    <message>
        <source>PTZ Virtual Input 갱신</source>
        <translation>Updates PTZ Virtual Input</translation>
    </message>
    <message>
        <source>카메라의 지금 위치를 저장할 PTZ 가상 입력 (비우면 미리보기 입력)</source>
        <translation>The PTZ virtual input that stores its camera&apos;s present position (empty: the preview input)</translation>
    </message>
    <message>
        <source>PTZ Zoom 들여오기</source>
        <translation>Brings in PTZ Zoom</translation>
    </message>
    <message>
        <source>PTZ Zoom 내보내기</source>
        <translation>Takes out PTZ Zoom</translation>
    </message>
    <message>
        <source>PTZ Zoom 중지</source>
        <translation>Stops PTZ Zoom</translation>
    </message>
    <message>
        <source>Last Preset 실행</source>
        <translation>Runs Last Preset</translation>
    </message>
    <message>
        <source>Preset 열기</source>
        <translation>Opens Preset</translation>
    </message>
    <message>
        <source>열 프리셋 파일</source>
        <translation>The preset file to open</translation>
    </message>
    <message>
        <source>Preset 저장</source>
        <translation>Saves Preset</translation>
    </message>
    <message>
        <source>프리셋을 저장할 파일 (비우면 지금 열린 프리셋 파일)</source>
        <translation>The file to save the preset to (empty: the preset file now open)</translation>
    </message>
    <message>
        <source>Data Source Auto Next 끄기</source>
        <translation>Turns off Data Source Auto Next</translation>
    </message>
    <message>
        <source>자동 넘김을 끌 데이터 소스와 (필요하면) 표</source>
        <translation>The data source, and where given its table, whose automatic advance switches off</translation>
    </message>
    <message>
        <source>Data Source Auto Next 켜기</source>
        <translation>Turns on Data Source Auto Next</translation>
    </message>
    <message>
        <source>자동 넘김을 켤 데이터 소스와 (필요하면) 표</source>
        <translation>The data source, and where given its table, whose automatic advance switches on</translation>
    </message>
    <message>
        <source>Data Source Auto Next 켜기/끄기 전환</source>
        <translation>Toggles Data Source Auto Next</translation>
    </message>
    <message>
        <source>자동 넘김을 켜거나 끌 데이터 소스와 (필요하면) 표</source>
        <translation>The data source, and where given its table, whose automatic advance switches on or off</translation>
    </message>
    <message>
        <source>Data Source Row 다음으로</source>
        <translation>Goes to the next Data Source Row</translation>
    </message>
    <message>
        <source>다음 행을 고를 데이터 소스와 (필요하면) 표</source>
        <translation>The data source, and where given its table, whose next row is selected</translation>
    </message>
    <message>
        <source>Data Source 일시정지</source>
        <translation>Pauses Data Source</translation>
    </message>
    <message>
        <source>Data Source 재생</source>
        <translation>Plays Data Source</translation>
    </message>
    <message>
        <source>Data Source 재생/일시정지 전환</source>
        <translation>Plays or pauses Data Source</translation>
    </message>
    <message>
        <source>Data Source Row 이전으로</source>
        <translation>Goes to the previous Data Source Row</translation>
    </message>
    <message>
        <source>이전 행을 고를 데이터 소스와 (필요하면) 표</source>
        <translation>The data source, and where given its table, whose previous row is selected</translation>
    </message>
    <message>
        <source>Data Source Row 선택</source>
        <translation>Selects Data Source Row</translation>
    </message>
    <message>
        <source>데이터 소스, (필요하면) 표와 고를 행 번호</source>
        <translation>The data source, where given its table, and the number of the row to select</translation>
    </message>
    <message>
        <source>Browser Back 실행</source>
        <translation>Runs Browser Back</translation>
    </message>
    <message>
        <source>제어할 웹 브라우저 입력 (비우면 미리보기 입력)</source>
        <translation>The web browser input to control (empty: the preview input)</translation>
    </message>
    <message>
        <source>Browser Forward 실행</source>
        <translation>Runs Browser Forward</translation>
    </message>
    <message>
        <source>Browser Keyboard 사용 안 함</source>
        <translation>Disables Browser Keyboard</translation>
    </message>
    <message>
        <source>Browser Keyboard 사용</source>
        <translation>Enables Browser Keyboard</translation>
    </message>
    <message>
        <source>Browser Mouse 사용 안 함</source>
        <translation>Disables Browser Mouse</translation>
    </message>
    <message>
        <source>Browser Mouse 사용</source>
        <translation>Enables Browser Mouse</translation>
    </message>
    <message>
        <source>Browser Navigate 실행</source>
        <translation>Runs Browser Navigate</translation>
    </message>
    <message>
        <source>브라우저가 열 주소</source>
        <translation>The address the browser opens</translation>
    </message>
    <message>
        <source>Browser 다시 읽기</source>
        <translation>Reloads Browser</translation>
    </message>
    <message>
        <source>Comment Filter 실행</source>
        <translation>Runs Comment Filter</translation>
    </message>
    <message>
        <source>댓글 입력 (비우면 미리보기 입력)</source>
        <translation>The comments input (empty: the preview input)</translation>
    </message>
    <message>
        <source>채팅에 보일 메시지의 범위</source>
        <translation>Which messages the running chat shows</translation>
    </message>
    <message>
        <source>Comment 숨기기</source>
        <translation>Hides Comment</translation>
    </message>
    <message>
        <source>슈퍼챗 모드의 댓글 입력 (비우면 미리보기 입력)</source>
        <translation>The comments input in super chat mode (empty: the preview input)</translation>
    </message>
    <message>
        <source>Comment Hide Message 실행</source>
        <translation>Runs Comment Hide Message</translation>
    </message>
    <message>
        <source>채팅에서 숨기고 대기열에서 막을 메시지의 id</source>
        <translation>The id of the message to hide in the chat and block in the queue</translation>
    </message>
    <message>
        <source>Comment 다음으로</source>
        <translation>Goes to the next Comment</translation>
    </message>
    <message>
        <source>Comment 이전으로</source>
        <translation>Goes to the previous Comment</translation>
    </message>
    <message>
        <source>Comment 표시</source>
        <translation>Shows Comment</translation>
    </message>
    <message>
        <source>카드에 올릴 메시지의 id (비우면 숨겼던 메시지를 다시 보임)</source>
        <translation>The id of the message to put on the card (empty: shows the hidden message again)</translation>
    </message>
    <message>
        <source>Comment Skip 실행</source>
        <translation>Runs Comment Skip</translation>
    </message>
    <message>
        <source>건너뛸 메시지의 id (All: 기다리는 모든 메시지, 비우면 다음 메시지)</source>
        <translation>The id of the message to skip (All: every waiting one; empty: the next waiting one)</translation>
    </message>
    <message>
        <source>Comment Unhide Message 실행</source>
        <translation>Runs Comment Unhide Message</translation>
    </message>
    <message>
        <source>다시 보이게 할 메시지의 id</source>
        <translation>The id of the message to show again</translation>
    </message>
    <message>
        <source>Comment Property 설정</source>
        <translation>Sets Comment Property</translation>
    </message>
    <message>
        <source>바꿀 댓글 설정과 그 값</source>
        <translation>The comment setting to change and its value</translation>
    </message>
    <message>
        <source>Live Pen Background 실행</source>
        <translation>Runs Live Pen Background</translation>
    </message>
    <message>
        <source>라이브 펜 입력 (비우면 미리보기, 프로그램, 오버레이, 입력 목록 순으로 찾은 첫 라이브 펜 입력)</source>
        <translation>The live pen input (empty: the first live pen input found on preview, programme, the overlays or in the input list)</translation>
    </message>
    <message>
        <source>그림 아래에 보일 입력 (비우거나 None이면 없음)</source>
        <translation>The input shown under the drawing (empty or None: none)</translation>
    </message>
    <message>
        <source>Live Pen 지우기</source>
        <translation>Clears Live Pen</translation>
    </message>
    <message>
        <source>Live Pen Colour 실행</source>
        <translation>Runs Live Pen Colour</translation>
    </message>
    <message>
        <source>펜의 색</source>
        <translation>The pen&apos;s colour</translation>
    </message>
    <message>
        <source>Live Pen Draw 실행</source>
        <translation>Runs Live Pen Draw</translation>
    </message>
    <message>
        <source>그려 넣을 완성된 획 하나: 도구, 색, 굵기와 점들</source>
        <translation>One finished stroke to add: tool, colour, width and points</translation>
    </message>
    <message>
        <source>Live Pen Drawing 끄기</source>
        <translation>Turns off Live Pen Drawing</translation>
    </message>
    <message>
        <source>Live Pen Drawing 켜기</source>
        <translation>Turns on Live Pen Drawing</translation>
    </message>
    <message>
        <source>Live Pen Drawing 켜기/끄기 전환</source>
        <translation>Toggles Live Pen Drawing</translation>
    </message>
    <message>
        <source>Live Pen Fade 실행</source>
        <translation>Runs Live Pen Fade</translation>
    </message>
    <message>
        <source>획이 사라지기까지의 시간, 초 (0: 사라지지 않음)</source>
        <translation>How long strokes stay before they fade, in seconds (0: they stay)</translation>
    </message>
    <message>
        <source>Live Pen Freeze 실행</source>
        <translation>Runs Live Pen Freeze</translation>
    </message>
    <message>
        <source>멈춘 화면으로 잡을 입력 (비우면 배경, 아니면 프로그램이나 미리보기 입력)</source>
        <translation>The input whose picture is frozen (empty: the background, else the programme or preview input)</translation>
    </message>
    <message>
        <source>Live Pen Freeze Toggle 실행</source>
        <translation>Runs Live Pen Freeze Toggle</translation>
    </message>
    <message>
        <source>화면을 멈출 때 잡을 입력 (비우면 배경, 아니면 프로그램이나 미리보기 입력)</source>
        <translation>When freezing: the input whose picture is frozen (empty: the background, else the programme or preview input)</translation>
    </message>
    <message>
        <source>Live Pen Laser 실행</source>
        <translation>Runs Live Pen Laser</translation>
    </message>
    <message>
        <source>레이저 포인터를 켜거나 끔 (비우면 바꾸기)</source>
        <translation>Switches the laser pointer on or off (empty: toggles)</translation>
    </message>
    <message>
        <source>Live Pen Live 실행</source>
        <translation>Runs Live Pen Live</translation>
    </message>
    <message>
        <source>Live Pen Pressure 실행</source>
        <translation>Runs Live Pen Pressure</translation>
    </message>
    <message>
        <source>필압 쓰기를 켜거나 끔 (비우면 바꾸기)</source>
        <translation>Switches pen pressure on or off (empty: toggles)</translation>
    </message>
    <message>
        <source>Live Pen Redo 실행</source>
        <translation>Runs Live Pen Redo</translation>
    </message>
    <message>
        <source>Live Pen Drawing 저장</source>
        <translation>Saves Live Pen Drawing</translation>
    </message>
    <message>
        <source>그림 저장을 켜거나 끔 (비우면 바꾸기)</source>
        <translation>Switches saving the drawing on or off (empty: toggles)</translation>
    </message>
    <message>
        <source>Live Pen Smoothing 실행</source>
        <translation>Runs Live Pen Smoothing</translation>
    </message>
    <message>
        <source>획 다듬기를 켜거나 끔 (비우면 바꾸기)</source>
        <translation>Switches stroke smoothing on or off (empty: toggles)</translation>
    </message>
    <message>
        <source>Live Pen Tool 실행</source>
        <translation>Runs Live Pen Tool</translation>
    </message>
    <message>
        <source>쓸 그리기 도구</source>
        <translation>The drawing tool to use</translation>
    </message>
    <message>
        <source>Live Pen Undo 실행</source>
        <translation>Runs Live Pen Undo</translation>
    </message>
    <message>
        <source>Live Pen Width 실행</source>
        <translation>Runs Live Pen Width</translation>
    </message>
    <message>
        <source>펜의 굵기나 굵기의 변화</source>
        <translation>The pen&apos;s width, or a change of it</translation>
    </message>
    <message>
        <source>Live Pen Window 표시/숨기기 전환</source>
        <translation>Shows or hides Live Pen Window</translation>
    </message>
    <message>
        <source>Accent 설정</source>
        <translation>Sets Accent</translation>
    </message>
    <message>
        <source>테마의 강조 색 (default 또는 비우면 테마 기본)</source>
        <translation>The theme&apos;s accent colour (default or empty: the theme&apos;s own)</translation>
    </message>
    <message>
        <source>Channel Bug 설정</source>
        <translation>Sets Channel Bug</translation>
    </message>
    <message>
        <source>모양을 바꿀 뉴스 바 입력 (비우면 오버레이, 미리보기, 프로그램, 입력 목록 순으로 찾은 첫 뉴스 바 입력)</source>
        <translation>The news bar input whose look changes (empty: the first news bar input found on the overlays, preview, programme or in the input list)</translation>
    </message>
    <message>
        <source>채널 로고의 텍스트 (그대로 씀)</source>
        <translation>The channel bug&apos;s text (taken as written)</translation>
    </message>
    <message>
        <source>Clock Format 실행</source>
        <translation>Runs Clock Format</translation>
    </message>
    <message>
        <source>시계의 표시 형식</source>
        <translation>The clock&apos;s display format</translation>
    </message>
    <message>
        <source>Clock 설정</source>
        <translation>Sets Clock</translation>
    </message>
    <message>
        <source>티커·날씨·시계를 바꿀 뉴스 바 입력 (비우면 오버레이, 미리보기, 프로그램, 입력 목록 순으로 찾은 첫 뉴스 바 입력)</source>
        <translation>The news bar input whose ticker, weather or clock changes (empty: the first news bar input found on the overlays, preview, programme or in the input list)</translation>
    </message>
    <message>
        <source>시계를 켜거나 끄거나 고정할 시각</source>
        <translation>Switches the clock on or off, or the time it shows</translation>
    </message>
    <message>
        <source>Headline 추가</source>
        <translation>Adds Headline</translation>
    </message>
    <message>
        <source>헤드라인을 바꿀 뉴스 바 입력 (비우면 오버레이, 미리보기, 프로그램, 입력 목록 순으로 찾은 첫 뉴스 바 입력)</source>
        <translation>The news bar input whose headlines change (empty: the first news bar input found on the overlays, preview, programme or in the input list)</translation>
    </message>
    <message>
        <source>목록 끝에 더할 헤드라인</source>
        <translation>The headline to append to the list</translation>
    </message>
    <message>
        <source>Headline Breaking 끄기</source>
        <translation>Turns off Headline Breaking</translation>
    </message>
    <message>
        <source>Headline Breaking 켜기</source>
        <translation>Turns on Headline Breaking</translation>
    </message>
    <message>
        <source>Headline Breaking 켜기/끄기 전환</source>
        <translation>Toggles Headline Breaking</translation>
    </message>
    <message>
        <source>Headline 지우기</source>
        <translation>Clears Headline</translation>
    </message>
    <message>
        <source>Headline 들여오기</source>
        <translation>Brings in Headline</translation>
    </message>
    <message>
        <source>Headline In 내보내기</source>
        <translation>Takes out Headline In</translation>
    </message>
    <message>
        <source>Headline Insert 다음으로</source>
        <translation>Goes to the next Headline Insert</translation>
    </message>
    <message>
        <source>헤드라인을 넣을 뉴스 바 입력 (비우면 오버레이, 미리보기, 프로그램, 입력 목록 순으로 찾은 첫 뉴스 바 입력)</source>
        <translation>The news bar input that gets the headline (empty: the first news bar input found on the overlays, preview, programme or in the input list)</translation>
    </message>
    <message>
        <source>지금 헤드라인 바로 뒤에 넣을 헤드라인</source>
        <translation>The headline to insert right after the current one</translation>
    </message>
    <message>
        <source>Headline 다음으로</source>
        <translation>Goes to the next Headline</translation>
    </message>
    <message>
        <source>Headline 내보내기</source>
        <translation>Takes out Headline</translation>
    </message>
    <message>
        <source>Headline Placement 실행</source>
        <translation>Runs Headline Placement</translation>
    </message>
    <message>
        <source>헤드라인의 자리</source>
        <translation>Where the headline sits</translation>
    </message>
    <message>
        <source>Headline 이전으로</source>
        <translation>Goes to the previous Headline</translation>
    </message>
    <message>
        <source>Headline 제거</source>
        <translation>Removes Headline</translation>
    </message>
    <message>
        <source>지울 헤드라인의 번호</source>
        <translation>The number of the headline to remove</translation>
    </message>
    <message>
        <source>Headline 선택</source>
        <translation>Selects Headline</translation>
    </message>
    <message>
        <source>보여 줄 헤드라인의 번호</source>
        <translation>The number of the headline to show</translation>
    </message>
    <message>
        <source>Headline Text 설정</source>
        <translation>Sets Headline Text</translation>
    </message>
    <message>
        <source>글을 바꿀 헤드라인의 순번 (비우면 지금 헤드라인)</source>
        <translation>The index of the headline whose text changes (empty: the current headline)</translation>
    </message>
    <message>
        <source>헤드라인의 새 글 (그대로 씀)</source>
        <translation>The headline&apos;s new text (taken as written)</translation>
    </message>
    <message>
        <source>Headlines 설정</source>
        <translation>Sets Headlines</translation>
    </message>
    <message>
        <source>헤드라인 목록 전체 (줄마다 한 헤드라인)</source>
        <translation>The whole headline list (one headline per line)</translation>
    </message>
    <message>
        <source>Layout Background 실행</source>
        <translation>Runs Layout Background</translation>
    </message>
    <message>
        <source>배경이 바뀌는 페이드 시간, 밀리초 (비우면 레이아웃의 시간)</source>
        <translation>The background&apos;s fade in milliseconds (empty: the layout&apos;s own)</translation>
    </message>
    <message>
        <source>뉴스 레이아웃을 바꿀 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose news layout changes (empty: the preview input)</translation>
    </message>
    <message>
        <source>레이아웃의 배경과 (스튜디오면) 배경 입력</source>
        <translation>The layout&apos;s background and, for studio, the background input</translation>
    </message>
    <message>
        <source>Layout Background Colour 실행</source>
        <translation>Runs Layout Background Colour</translation>
    </message>
    <message>
        <source>배경의 단색 (theme 또는 비우면 테마 색)</source>
        <translation>The background&apos;s solid colour (theme or empty: the theme&apos;s colour)</translation>
    </message>
    <message>
        <source>Layout Box Focus 실행</source>
        <translation>Runs Layout Box Focus</translation>
    </message>
    <message>
        <source>상자 번호와 그 상자의 초점</source>
        <translation>The box number and that box&apos;s focus</translation>
    </message>
    <message>
        <source>Layout Box Person 실행</source>
        <translation>Runs Layout Box Person</translation>
    </message>
    <message>
        <source>상자 번호와 그 상자에 보일 사람의 id (비우면 지움)</source>
        <translation>The box number and the id of the person shown in it (empty: clears it)</translation>
    </message>
    <message>
        <source>Layout 지우기</source>
        <translation>Clears Layout</translation>
    </message>
    <message>
        <source>뉴스 레이아웃을 뗄 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose news layout is dropped (empty: the preview input)</translation>
    </message>
    <message>
        <source>Layout Framing 실행</source>
        <translation>Runs Layout Framing</translation>
    </message>
    <message>
        <source>사람 상자의 샷 크기</source>
        <translation>The shot size of the person boxes</translation>
    </message>
    <message>
        <source>Layout Gap 실행</source>
        <translation>Runs Layout Gap</translation>
    </message>
    <message>
        <source>레이아웃이 바뀌는 애니메이션 시간, 밀리초 (비우면 레이아웃의 시간)</source>
        <translation>The length of the layout&apos;s animation in milliseconds (empty: the layout&apos;s own)</translation>
    </message>
    <message>
        <source>상자 사이의 간격, 픽셀</source>
        <translation>The gap between the boxes in pixels</translation>
    </message>
    <message>
        <source>Layout Material 추가</source>
        <translation>Adds Layout Material</translation>
    </message>
    <message>
        <source>상자 번호, 그 상자의 자료 목록에 더할 입력과 (필요하면) 위치</source>
        <translation>The box number, the input to add to its material list and, where given, the position</translation>
    </message>
    <message>
        <source>Layout Material 지우기</source>
        <translation>Clears Layout Material</translation>
    </message>
    <message>
        <source>자료 목록을 비울 상자 번호</source>
        <translation>The number of the box whose material list is emptied</translation>
    </message>
    <message>
        <source>Layout Material 이동</source>
        <translation>Moves Layout Material</translation>
    </message>
    <message>
        <source>상자 번호, 옮길 자료의 번호와 옮겨 갈 번호</source>
        <translation>The box number, the entry to move and where it moves to</translation>
    </message>
    <message>
        <source>Layout Material 다음으로</source>
        <translation>Goes to the next Layout Material</translation>
    </message>
    <message>
        <source>상자 안 자료가 바뀌는 페이드 시간, 밀리초 (비우면 레이아웃의 자료 페이드)</source>
        <translation>The fade in the box in milliseconds (empty: the layout&apos;s material fade)</translation>
    </message>
    <message>
        <source>다음 자료를 보여 줄 상자 번호</source>
        <translation>The number of the box that shows its next entry</translation>
    </message>
    <message>
        <source>Layout Material Prev 실행</source>
        <translation>Runs Layout Material Prev</translation>
    </message>
    <message>
        <source>이전 자료를 보여 줄 상자 번호</source>
        <translation>The number of the box that shows its previous entry</translation>
    </message>
    <message>
        <source>Layout Material 제거</source>
        <translation>Removes Layout Material</translation>
    </message>
    <message>
        <source>상자 번호와 지울 자료의 번호</source>
        <translation>The box number and the number of the entry to remove</translation>
    </message>
    <message>
        <source>Layout Material 선택</source>
        <translation>Selects Layout Material</translation>
    </message>
    <message>
        <source>상자 번호와 보여 줄 자료의 번호</source>
        <translation>The box number and the number of the entry it shows</translation>
    </message>
    <message>
        <source>Layout Material 표시</source>
        <translation>Shows Layout Material</translation>
    </message>
    <message>
        <source>상자 번호와 그 상자에 보여 줄 입력</source>
        <translation>The box number and the input it shows</translation>
    </message>
    <message>
        <source>Layout Name Tags 끄기</source>
        <translation>Turns off Layout Name Tags</translation>
    </message>
    <message>
        <source>이름표를 끌 상자 번호 (비우면 레이아웃 전체)</source>
        <translation>The number of the box whose name tag to switch off (empty: the whole layout)</translation>
    </message>
    <message>
        <source>Layout Name Tags 켜기</source>
        <translation>Turns on Layout Name Tags</translation>
    </message>
    <message>
        <source>이름표를 켤 상자 번호 (비우면 레이아웃 전체)</source>
        <translation>The number of the box whose name tag to switch on (empty: the whole layout)</translation>
    </message>
    <message>
        <source>Layout Name Tags 켜기/끄기 전환</source>
        <translation>Toggles Layout Name Tags</translation>
    </message>
    <message>
        <source>이름표를 켜거나 끌 상자 번호 (비우면 레이아웃 전체)</source>
        <translation>The number of the box whose name tag to switch on or off (empty: the whole layout)</translation>
    </message>
    <message>
        <source>Layout Options 실행</source>
        <translation>Runs Layout Options</translation>
    </message>
    <message>
        <source>바꿀 레이아웃 옵션과 그 값</source>
        <translation>The layout options to change and their values</translation>
    </message>
    <message>
        <source>Layout 설정</source>
        <translation>Sets Layout</translation>
    </message>
    <message>
        <source>레이아웃을 주거나 프리셋을 바꿀 입력 (비우면 미리보기 입력)</source>
        <translation>The input that gets a layout or a new preset (empty: the preview input)</translation>
    </message>
    <message>
        <source>레이아웃 프리셋과 (필요하면) 상자 모양</source>
        <translation>The layout preset and, where given, the box style</translation>
    </message>
    <message>
        <source>Layout Box 설정</source>
        <translation>Sets Layout Box</translation>
    </message>
    <message>
        <source>상자 번호와 그 상자가 보여 줄 입력 (None이면 비움)</source>
        <translation>The box number and the input that box shows (None: clears the box)</translation>
    </message>
    <message>
        <source>Layout Size Guides 실행</source>
        <translation>Runs Layout Size Guides</translation>
    </message>
    <message>
        <source>크기 안내선을 켜거나 끔 (toggle 또는 비우면 바꾸기)</source>
        <translation>Switches the size guides on or off (toggle or empty: inverts them)</translation>
    </message>
    <message>
        <source>Layout Style 실행</source>
        <translation>Runs Layout Style</translation>
    </message>
    <message>
        <source>상자 모양과 여백 기준</source>
        <translation>The box style and the margins profile</translation>
    </message>
    <message>
        <source>Layout Boxes 맞바꾸기</source>
        <translation>Swaps Layout Boxes</translation>
    </message>
    <message>
        <source>보여 주는 것을 맞바꿀 두 상자 번호</source>
        <translation>The two boxes that exchange what they show</translation>
    </message>
    <message>
        <source>News Bar Apply 실행</source>
        <translation>Runs News Bar Apply</translation>
    </message>
    <message>
        <source>준비한 사본을 내보낼 뉴스 바 입력 (비우면 오버레이, 미리보기, 프로그램, 입력 목록 순으로 찾은 첫 뉴스 바 입력)</source>
        <translation>The news bar input whose staged copy goes live (empty: the first news bar input found on the overlays, preview, programme or in the input list)</translation>
    </message>
    <message>
        <source>News Bar Colour 실행</source>
        <translation>Runs News Bar Colour</translation>
    </message>
    <message>
        <source>색을 바꿀 뉴스 바 요소</source>
        <translation>The news bar element whose colour changes</translation>
    </message>
    <message>
        <source>요소의 새 색 (default: 기본 색)</source>
        <translation>The element&apos;s new colour (default: the default colour)</translation>
    </message>
    <message>
        <source>News Bar Colours Default 실행</source>
        <translation>Runs News Bar Colours Default</translation>
    </message>
    <message>
        <source>News Bar Composition 실행</source>
        <translation>Runs News Bar Composition</translation>
    </message>
    <message>
        <source>뉴스 바에 보일 부분</source>
        <translation>The parts the news bar shows</translation>
    </message>
    <message>
        <source>News Bar Palette 실행</source>
        <translation>Runs News Bar Palette</translation>
    </message>
    <message>
        <source>뉴스 바의 열여섯 색을 바꿀 팔레트</source>
        <translation>The palette that replaces the news bar&apos;s sixteen colours</translation>
    </message>
    <message>
        <source>News Bar Parts 실행</source>
        <translation>Runs News Bar Parts</translation>
    </message>
    <message>
        <source>바꿀 뉴스 바 입력 (비우면 오버레이, 미리보기, 프로그램, 입력 목록 순으로 찾은 첫 뉴스 바 입력)</source>
        <translation>The news bar input to change (empty: the first news bar input found on the overlays, preview, programme or in the input list)</translation>
    </message>
    <message>
        <source>켤 뉴스 바 부분 (나머지는 끔)</source>
        <translation>The parts of the news bar to switch on (the others switch off)</translation>
    </message>
    <message>
        <source>News Bar Revert 실행</source>
        <translation>Runs News Bar Revert</translation>
    </message>
    <message>
        <source>준비한 사본을 버릴 뉴스 바 입력 (비우면 오버레이, 미리보기, 프로그램, 입력 목록 순으로 찾은 첫 뉴스 바 입력)</source>
        <translation>The news bar input whose staged copy is dropped (empty: the first news bar input found on the overlays, preview, programme or in the input list)</translation>
    </message>
    <message>
        <source>News Bar Row 실행</source>
        <translation>Runs News Bar Row</translation>
    </message>
    <message>
        <source>뉴스 바가 붙을 줄</source>
        <translation>The row the news bar attaches to</translation>
    </message>
    <message>
        <source>News Bar 설정</source>
        <translation>Sets News Bar</translation>
    </message>
    <message>
        <source>뉴스 바의 바꿀 설정</source>
        <translation>The news bar settings to change</translation>
    </message>
    <message>
        <source>News Bar Template 실행</source>
        <translation>Runs News Bar Template</translation>
    </message>
    <message>
        <source>뉴스 바의 모양 (box 또는 bottom이면 아래쪽 상자)</source>
        <translation>The news bar&apos;s style (box or bottom: the bottom box)</translation>
    </message>
    <message>
        <source>News Date 실행</source>
        <translation>Runs News Date</translation>
    </message>
    <message>
        <source>상대 날짜의 기준이 되는 방송일</source>
        <translation>The broadcast day that relative source dates count from</translation>
    </message>
    <message>
        <source>News Guide Placeholders 실행</source>
        <translation>Runs News Guide Placeholders</translation>
    </message>
    <message>
        <source>안내선이 보일 때 그릴 자리 표시</source>
        <translation>The placeholders drawn while the guides show</translation>
    </message>
    <message>
        <source>News Guides 실행</source>
        <translation>Runs News Guides</translation>
    </message>
    <message>
        <source>미리보기의 뉴스 안내선을 켜거나 끔 (비우면 바꾸기)</source>
        <translation>Shows or hides the news guides on the preview (empty: toggles)</translation>
    </message>
    <message>
        <source>News Settings 실행</source>
        <translation>Runs News Settings</translation>
    </message>
    <message>
        <source>제작 뉴스 설정의 바꿀 항목 (사람 제외)</source>
        <translation>The keys of the production news settings to change (people excepted)</translation>
    </message>
    <message>
        <source>Outlet 추가</source>
        <translation>Adds Outlet</translation>
    </message>
    <message>
        <source>제작에 더할 매체</source>
        <translation>The outlet to add to the production</translation>
    </message>
    <message>
        <source>Outlet 제거</source>
        <translation>Removes Outlet</translation>
    </message>
    <message>
        <source>제작에서 지울 매체</source>
        <translation>The outlet to remove from the production</translation>
    </message>
    <message>
        <source>Outlet 갱신</source>
        <translation>Updates Outlet</translation>
    </message>
    <message>
        <source>바꿀 매체 (id)와 그 새 내용</source>
        <translation>The outlet (by id) and its new content</translation>
    </message>
    <message>
        <source>Person 추가</source>
        <translation>Adds Person</translation>
    </message>
    <message>
        <source>제작에 더할 사람</source>
        <translation>The person to add to the production</translation>
    </message>
    <message>
        <source>Person Assign 실행</source>
        <translation>Runs Person Assign</translation>
    </message>
    <message>
        <source>사람을 배정할 입력 (비우면 미리보기 입력)</source>
        <translation>The input the person is assigned to (empty: the preview input)</translation>
    </message>
    <message>
        <source>배정할 사람의 id (비우면 배정 해제)</source>
        <translation>The id of the person to assign (empty: unassigns)</translation>
    </message>
    <message>
        <source>Person 제거</source>
        <translation>Removes Person</translation>
    </message>
    <message>
        <source>제작에서 지울 사람의 id</source>
        <translation>The id of the person to remove from the production</translation>
    </message>
    <message>
        <source>Person 갱신</source>
        <translation>Updates Person</translation>
    </message>
    <message>
        <source>바꿀 사람 (id)과 바꿀 항목</source>
        <translation>The person (by id) and the keys to change</translation>
    </message>
    <message>
        <source>Program Bug 설정</source>
        <translation>Sets Program Bug</translation>
    </message>
    <message>
        <source>프로그램 로고의 텍스트 (그대로 씀)</source>
        <translation>The programme bug&apos;s text (taken as written)</translation>
    </message>
    <message>
        <source>Quote Highlight 추가</source>
        <translation>Adds Quote Highlight</translation>
    </message>
    <message>
        <source>글을 바꿀 인용 입력 (비우면 미리보기, 프로그램, 오버레이, 입력 목록 순으로 찾은 첫 인용 입력)</source>
        <translation>The quote input whose text changes (empty: the first quote input found on preview, programme, the overlays or in the input list)</translation>
    </message>
    <message>
        <source>강조할 글 (기본: text)</source>
        <translation>The text whose highlights change (default: text)</translation>
    </message>
    <message>
        <source>더할 강조 범위나 강조할 구절</source>
        <translation>The highlight spans or the phrase to add</translation>
    </message>
    <message>
        <source>Quote Pullout 추가</source>
        <translation>Adds Quote Pullout</translation>
    </message>
    <message>
        <source>상자가 붙을 본문 위치 (비우면 자동)</source>
        <translation>The position in the text the box belongs to (empty: found by itself)</translation>
    </message>
    <message>
        <source>더할 인용 상자의 글</source>
        <translation>The text of the pull-out box to add</translation>
    </message>
    <message>
        <source>Quote Apply 실행</source>
        <translation>Runs Quote Apply</translation>
    </message>
    <message>
        <source>준비한 사본을 내보낼 인용 입력 (비우면 미리보기, 프로그램, 오버레이, 입력 목록 순으로 찾은 첫 인용 입력)</source>
        <translation>The quote input whose staged copy goes live (empty: the first quote input found on preview, programme, the overlays or in the input list)</translation>
    </message>
    <message>
        <source>Quote 자동</source>
        <translation>Runs automatic Quote</translation>
    </message>
    <message>
        <source>단계를 넘길 인용 입력 (비우면 미리보기, 프로그램, 오버레이, 입력 목록 순으로 찾은 첫 인용 입력)</source>
        <translation>The quote input that steps (empty: the first quote input found on preview, programme, the overlays or in the input list)</translation>
    </message>
    <message>
        <source>자동 넘김을 켜거나 끄거나 쪽마다의 시간</source>
        <translation>Switches automatic stepping, or the seconds per page</translation>
    </message>
    <message>
        <source>Quote Background 실행</source>
        <translation>Runs Quote Background</translation>
    </message>
    <message>
        <source>모양을 바꿀 인용 입력 (비우면 미리보기, 프로그램, 오버레이, 입력 목록 순으로 찾은 첫 인용 입력)</source>
        <translation>The quote input whose look changes (empty: the first quote input found on preview, programme, the overlays or in the input list)</translation>
    </message>
    <message>
        <source>보이는 항목의 배경</source>
        <translation>The shown item&apos;s background</translation>
    </message>
    <message>
        <source>Quote Highlights 지우기</source>
        <translation>Clears Quote Highlights</translation>
    </message>
    <message>
        <source>Quote Pullouts 지우기</source>
        <translation>Clears Quote Pullouts</translation>
    </message>
    <message>
        <source>Quote Headline V Align 실행</source>
        <translation>Runs Quote Headline V Align</translation>
    </message>
    <message>
        <source>보이는 항목의 헤드라인 세로 정렬</source>
        <translation>The shown item&apos;s headline vertical alignment</translation>
    </message>
    <message>
        <source>Quote Headline Width 실행</source>
        <translation>Runs Quote Headline Width</translation>
    </message>
    <message>
        <source>보이는 항목의 헤드라인 폭</source>
        <translation>The shown item&apos;s headline width</translation>
    </message>
    <message>
        <source>Quote Item 추가</source>
        <translation>Adds Quote Item</translation>
    </message>
    <message>
        <source>항목을 더할 인용 입력 (비우면 미리보기, 프로그램, 오버레이, 입력 목록 순으로 찾은 첫 인용 입력)</source>
        <translation>The quote input that gets the item (empty: the first quote input found on preview, programme, the overlays or in the input list)</translation>
    </message>
    <message>
        <source>새 항목을 넣을 자리 (비우면 끝)</source>
        <translation>The place of the new item (empty: at the end)</translation>
    </message>
    <message>
        <source>더할 항목 (비우면 빈 항목)</source>
        <translation>The item to add (empty: an empty item)</translation>
    </message>
    <message>
        <source>Quote Item Staged 추가</source>
        <translation>Adds Quote Item Staged</translation>
    </message>
    <message>
        <source>Quote Item 복제</source>
        <translation>Duplicates Quote Item</translation>
    </message>
    <message>
        <source>항목을 고칠 인용 입력 (비우면 미리보기, 프로그램, 오버레이, 입력 목록 순으로 찾은 첫 인용 입력)</source>
        <translation>The quote input whose item changes (empty: the first quote input found on preview, programme, the overlays or in the input list)</translation>
    </message>
    <message>
        <source>바로 뒤에 복사할 항목의 번호 (비우면 지금 항목)</source>
        <translation>The number of the item copied right after itself (empty: the current item)</translation>
    </message>
    <message>
        <source>Quote Item 이동</source>
        <translation>Moves Quote Item</translation>
    </message>
    <message>
        <source>Quote Item New 실행</source>
        <translation>Runs Quote Item New</translation>
    </message>
    <message>
        <source>새 항목의 템플릿 (비우면 보이는 항목의 템플릿)</source>
        <translation>The new item&apos;s template (empty: the shown item&apos;s template)</translation>
    </message>
    <message>
        <source>Quote Item 다음으로</source>
        <translation>Goes to the next Quote Item</translation>
    </message>
    <message>
        <source>항목을 고를 인용 입력 (비우면 미리보기, 프로그램, 오버레이, 입력 목록 순으로 찾은 첫 인용 입력)</source>
        <translation>The quote input whose item is chosen (empty: the first quote input found on preview, programme, the overlays or in the input list)</translation>
    </message>
    <message>
        <source>Quote Item Prev 실행</source>
        <translation>Runs Quote Item Prev</translation>
    </message>
    <message>
        <source>Quote Item 이전으로</source>
        <translation>Goes to the previous Quote Item</translation>
    </message>
    <message>
        <source>Quote Item 제거</source>
        <translation>Removes Quote Item</translation>
    </message>
    <message>
        <source>지울 항목의 번호 (비우면 지금 항목)</source>
        <translation>The number of the item to remove (empty: the current item)</translation>
    </message>
    <message>
        <source>Quote Item 선택</source>
        <translation>Selects Quote Item</translation>
    </message>
    <message>
        <source>보여 줄 항목의 번호</source>
        <translation>The number of the item to show</translation>
    </message>
    <message>
        <source>Quote Item 설정</source>
        <translation>Sets Quote Item</translation>
    </message>
    <message>
        <source>바꿀 항목의 번호 (비우면 지금 항목)</source>
        <translation>The number of the item to change (empty: the current item)</translation>
    </message>
    <message>
        <source>항목의 바꿀 내용</source>
        <translation>The keys of the item&apos;s content to change</translation>
    </message>
    <message>
        <source>Quote 다음으로</source>
        <translation>Goes to the next Quote</translation>
    </message>
    <message>
        <source>Quote Step 다음으로</source>
        <translation>Goes to the next Quote Step</translation>
    </message>
    <message>
        <source>Quote Outlet 실행</source>
        <translation>Runs Quote Outlet</translation>
    </message>
    <message>
        <source>보이는 항목에 붙일 매체 (비우면 뗌)</source>
        <translation>The outlet shown with the item (empty: removes it)</translation>
    </message>
    <message>
        <source>Quote Poster 실행</source>
        <translation>Runs Quote Poster</translation>
    </message>
    <message>
        <source>보이는 항목의 게시자가 될 사람</source>
        <translation>The person who becomes the shown item&apos;s poster</translation>
    </message>
    <message>
        <source>Quote Post Image 실행</source>
        <translation>Runs Quote Post Image</translation>
    </message>
    <message>
        <source>게시물 그림을 바꿀 인용 입력 (비우면 미리보기, 프로그램, 오버레이, 입력 목록 순으로 찾은 첫 인용 입력)</source>
        <translation>The quote input whose post picture changes (empty: the first quote input found on preview, programme, the overlays or in the input list)</translation>
    </message>
    <message>
        <source>게시물 그림 파일 (비우면 그림 없음)</source>
        <translation>The post picture file (empty: no picture)</translation>
    </message>
    <message>
        <source>Quote 이전으로</source>
        <translation>Goes to the previous Quote</translation>
    </message>
    <message>
        <source>Quote Step 이전으로</source>
        <translation>Goes to the previous Quote Step</translation>
    </message>
    <message>
        <source>Quote Pullout 제거</source>
        <translation>Removes Quote Pullout</translation>
    </message>
    <message>
        <source>지울 인용 상자의 번호</source>
        <translation>The number of the pull-out box to remove</translation>
    </message>
    <message>
        <source>Quote Revert 실행</source>
        <translation>Runs Quote Revert</translation>
    </message>
    <message>
        <source>준비한 사본을 버릴 인용 입력 (비우면 미리보기, 프로그램, 오버레이, 입력 목록 순으로 찾은 첫 인용 입력)</source>
        <translation>The quote input whose staged copy is dropped (empty: the first quote input found on preview, programme, the overlays or in the input list)</translation>
    </message>
    <message>
        <source>Quote Row 추가</source>
        <translation>Adds Quote Row</translation>
    </message>
    <message>
        <source>목록 행을 바꿀 인용 입력 (비우면 미리보기, 프로그램, 오버레이, 입력 목록 순으로 찾은 첫 인용 입력)</source>
        <translation>The quote input whose rows change (empty: the first quote input found on preview, programme, the overlays or in the input list)</translation>
    </message>
    <message>
        <source>행을 넣을 자리 (비우면 마지막 행 뒤)</source>
        <translation>The place of the new row (empty: after the last row)</translation>
    </message>
    <message>
        <source>더할 행</source>
        <translation>The row to add</translation>
    </message>
    <message>
        <source>Quote Row 이동</source>
        <translation>Moves Quote Row</translation>
    </message>
    <message>
        <source>옮길 행의 번호와 옮겨 갈 번호</source>
        <translation>The number of the row to move and the number it moves to</translation>
    </message>
    <message>
        <source>Quote Row 제거</source>
        <translation>Removes Quote Row</translation>
    </message>
    <message>
        <source>지울 행의 번호</source>
        <translation>The number of the row to remove</translation>
    </message>
    <message>
        <source>Quote Rows 실행</source>
        <translation>Runs Quote Rows</translation>
    </message>
    <message>
        <source>보이는 항목의 모든 행 (줄마다 한 행)</source>
        <translation>All rows of the shown item (one row per line)</translation>
    </message>
    <message>
        <source>Quote Row 설정</source>
        <translation>Sets Quote Row</translation>
    </message>
    <message>
        <source>바꿀 행의 번호</source>
        <translation>The number of the row to change</translation>
    </message>
    <message>
        <source>행의 새 내용</source>
        <translation>The row&apos;s new content</translation>
    </message>
    <message>
        <source>Quote Row Steps 실행</source>
        <translation>Runs Quote Row Steps</translation>
    </message>
    <message>
        <source>행을 한 단계씩 보일지</source>
        <translation>Whether the rows are revealed one step at a time</translation>
    </message>
    <message>
        <source>Quote Page 선택</source>
        <translation>Selects Quote Page</translation>
    </message>
    <message>
        <source>첫 단계를 보여 줄 쪽의 번호</source>
        <translation>The number of the page whose first step shows</translation>
    </message>
    <message>
        <source>Quote 설정</source>
        <translation>Sets Quote</translation>
    </message>
    <message>
        <source>바꿀 인용 설정</source>
        <translation>The quote settings to replace</translation>
    </message>
    <message>
        <source>Quote Highlight 설정</source>
        <translation>Sets Quote Highlight</translation>
    </message>
    <message>
        <source>새 강조 범위나 강조할 구절</source>
        <translation>The new highlight spans or the phrase to highlight</translation>
    </message>
    <message>
        <source>Quote Template 설정</source>
        <translation>Sets Quote Template</translation>
    </message>
    <message>
        <source>지금 항목의 새 템플릿</source>
        <translation>The current item&apos;s new template</translation>
    </message>
    <message>
        <source>Quote Text 설정</source>
        <translation>Sets Quote Text</translation>
    </message>
    <message>
        <source>바꿀 글 필드</source>
        <translation>The text field to change</translation>
    </message>
    <message>
        <source>필드의 새 글</source>
        <translation>The field&apos;s new text</translation>
    </message>
    <message>
        <source>Quote Size 실행</source>
        <translation>Runs Quote Size</translation>
    </message>
    <message>
        <source>보이는 항목의 카드 크기</source>
        <translation>The shown item&apos;s card size</translation>
    </message>
    <message>
        <source>Quote Stage 실행</source>
        <translation>Runs Quote Stage</translation>
    </message>
    <message>
        <source>미리 준비할 인용 입력 (비우면 미리보기, 프로그램, 오버레이, 입력 목록 순으로 찾은 첫 인용 입력)</source>
        <translation>The quote input to stage (empty: the first quote input found on preview, programme, the overlays or in the input list)</translation>
    </message>
    <message>
        <source>미리보기에 준비해 둘 인용 카드 전체</source>
        <translation>The whole quote card to stage on the preview</translation>
    </message>
    <message>
        <source>Quote Step 실행</source>
        <translation>Runs Quote Step</translation>
    </message>
    <message>
        <source>보여 줄 단계</source>
        <translation>The step to show</translation>
    </message>
    <message>
        <source>Quote Verdict 실행</source>
        <translation>Runs Quote Verdict</translation>
    </message>
    <message>
        <source>판정을 바꿀 인용 입력 (비우면 미리보기, 프로그램, 오버레이, 입력 목록 순으로 찾은 첫 인용 입력)</source>
        <translation>The quote input whose verdict changes (empty: the first quote input found on preview, programme, the overlays or in the input list)</translation>
    </message>
    <message>
        <source>사실 확인 판정</source>
        <translation>The fact-check verdict</translation>
    </message>
    <message>
        <source>Safe Profile 실행</source>
        <translation>Runs Safe Profile</translation>
    </message>
    <message>
        <source>안전 영역 기준</source>
        <translation>The safe-area profile</translation>
    </message>
    <message>
        <source>Sign Input 실행</source>
        <translation>Runs Sign Input</translation>
    </message>
    <message>
        <source>수어 창이 보여 줄 입력</source>
        <translation>The input the sign window shows</translation>
    </message>
    <message>
        <source>None이면 수어 입력을 지움</source>
        <translation>None clears the sign input</translation>
    </message>
    <message>
        <source>Sign Mode 실행</source>
        <translation>Runs Sign Mode</translation>
    </message>
    <message>
        <source>수어 창과 헤드라인이 화면을 나누는 방식</source>
        <translation>How the sign window and the headlines share the screen</translation>
    </message>
    <message>
        <source>Sign 끄기</source>
        <translation>Turns off Sign</translation>
    </message>
    <message>
        <source>수어 창에 보여 줄 입력 (비우면 앞서 정한 수어 입력)</source>
        <translation>The input the sign window shows (empty: the sign input chosen before)</translation>
    </message>
    <message>
        <source>Sign 켜기</source>
        <translation>Turns on Sign</translation>
    </message>
    <message>
        <source>Sign 켜기/끄기 전환</source>
        <translation>Toggles Sign</translation>
    </message>
    <message>
        <source>Sign Shape 실행</source>
        <translation>Runs Sign Shape</translation>
    </message>
    <message>
        <source>수어 창의 모양</source>
        <translation>The sign window&apos;s shape</translation>
    </message>
    <message>
        <source>Sign Size 실행</source>
        <translation>Runs Sign Size</translation>
    </message>
    <message>
        <source>수어 창의 크기 (16: 1/16, 8: 1/8, custom: 직접 정한 사각형)</source>
        <translation>The sign window&apos;s size (16: 1/16, 8: 1/8, custom: a rectangle of its own)</translation>
    </message>
    <message>
        <source>Source 지우기</source>
        <translation>Clears Source</translation>
    </message>
    <message>
        <source>출처 표시와 가림을 지울 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose source label and masks are cleared (empty: the preview input)</translation>
    </message>
    <message>
        <source>Source 설정</source>
        <translation>Sets Source</translation>
    </message>
    <message>
        <source>출처 표시를 바꿀 입력 (비우면 미리보기 입력)</source>
        <translation>The input whose source label changes (empty: the preview input)</translation>
    </message>
    <message>
        <source>출처 표시의 바꿀 항목</source>
        <translation>The keys of the source label to change</translation>
    </message>
    <message>
        <source>Theme 설정</source>
        <translation>Sets Theme</translation>
    </message>
    <message>
        <source>뉴스 그래픽의 테마</source>
        <translation>The news graphics theme</translation>
    </message>
    <message>
        <source>Ticker 추가</source>
        <translation>Adds Ticker</translation>
    </message>
    <message>
        <source>티커 끝에 더할 항목</source>
        <translation>The item to append to the ticker</translation>
    </message>
    <message>
        <source>Ticker 지우기</source>
        <translation>Clears Ticker</translation>
    </message>
    <message>
        <source>Ticker Mode 실행</source>
        <translation>Runs Ticker Mode</translation>
    </message>
    <message>
        <source>티커가 움직이는 방식</source>
        <translation>How the ticker moves</translation>
    </message>
    <message>
        <source>Ticker 끄기</source>
        <translation>Turns off Ticker</translation>
    </message>
    <message>
        <source>Ticker 켜기</source>
        <translation>Turns on Ticker</translation>
    </message>
    <message>
        <source>Ticker 켜기/끄기 전환</source>
        <translation>Toggles Ticker</translation>
    </message>
    <message>
        <source>Topic 설정</source>
        <translation>Sets Topic</translation>
    </message>
    <message>
        <source>뉴스 바의 주제 (그대로 씀)</source>
        <translation>The news bar&apos;s topic (taken as written)</translation>
    </message>
    <message>
        <source>Weather 지우기</source>
        <translation>Clears Weather</translation>
    </message>
    <message>
        <source>Weather 설정</source>
        <translation>Sets Weather</translation>
    </message>
    <message>
        <source>날씨 설정 (도시 목록 또는 날씨 객체)</source>
        <translation>The weather settings (a list of cities or a weather object)</translation>
    </message>
    <message>
        <source>Weather Source 실행</source>
        <translation>Runs Weather Source</translation>
    </message>
    <message>
        <source>날씨를 가져올 곳</source>
        <translation>Where the weather comes from</translation>
    </message>
</context>
<context>
    <name>tolv::ui::InputSelectDialog</name>
    <message>
        <source>찾아보기</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>지우기</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>선택한 항목을 목록에서 지웁니다. 선택이 없으면 목록 전체를 지웁니다.</source>
        <translation>Removes the selected item from the list. With nothing selected the whole list is cleared.</translation>
    </message>
</context>
<context>
    <name>tolv::ui::LeaveQuestion</name>
    <message>
        <source>목록에 넣기</source>
        <translation>Add to List</translation>
    </message>
    <message>
        <source>버리기</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>tolv::ui::NewsBarEditor</name>
    <message>
        <source>자동 날씨: %1곳 중 %2곳 받음</source>
        <translation>Automatic weather: %2 of %1 places received</translation>
    </message>
    <message>
        <source> (%1곳은 지난 값)</source>
        <translation> (%1 places with earlier values)</translation>
    </message>
    <message>
        <source>자료: 기상청 %1곳</source>
        <translation>Source: KMA %1 places</translation>
    </message>
    <message>
        <source>MET Norway %1곳</source>
        <translation>MET Norway %1 places</translation>
    </message>
    <message>
        <source>피드 %1: 제목 %2개</source>
        <translation>Feed %1: %2 titles</translation>
    </message>
    <message>
        <source>%1: %2건</source>
        <translation>%1: %2 items</translation>
    </message>
</context>
<context>
    <name>tolv::ui::PathForm</name>
    <message>
        <source>찾아보기</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>지우기</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>선택한 항목을 목록에서 지웁니다. 선택이 없으면 목록 전체를 지웁니다.</source>
        <translation>Removes the selected item from the list. With nothing selected the whole list is cleared.</translation>
    </message>
</context>
<context>
    <name>tolv::ui::QuoteEditor</name>
    <message>
        <source>가져왔습니다 (%1 칸). 헤드라인 줄은 Enter로 직접 나누세요.</source>
        <translation>Fetched (%1 fields). Split the headline lines yourself with Enter.</translation>
    </message>
    <message>
        <source>가져왔습니다 (%1 칸). 기사 사진은 별개 저작물이라 쓰지 않습니다.</source>
        <translation>Fetched (%1 fields). The article photo is a separate work, so it is not used.</translation>
    </message>
    <message>
        <source>기사 %1개를 만들었습니다. 기사 정보를 가져오는 중...</source>
        <translation>%1 articles made. Fetching the article information...</translation>
    </message>
    <message>
        <source>기사 %1개를 목록 끝에 넣었습니다. 송출 화면은 그대로입니다.</source>
        <translation>%1 articles put at the end of the list. The output stays as it is.</translation>
    </message>
    <message>
        <source>기사 %1개의 정보를 가져왔습니다. 가져오지 못한 칸은 직접 넣으세요.</source>
        <translation>Article information of %1 articles fetched. Fill in the fields that could not be fetched.</translation>
    </message>
</context>
<context>
    <name>tolv::ui::fileopen</name>
    <message>
        <source>프리셋 파일을 찾을 수 없습니다.</source>
        <translation>The preset file cannot be found.</translation>
    </message>
    <message>
        <source>%1

옮겼거나 지웠을 수 있습니다. 지금 프로덕션은 그대로입니다.</source>
        <translation>%1

It may have been moved or deleted. The current production stays as it is.</translation>
    </message>
    <message>
        <source>프리셋 파일을 읽을 수 없습니다.</source>
        <translation>The preset file cannot be read.</translation>
    </message>
    <message>
        <source>%1

다른 프로그램이 쓰고 있거나 읽을 권한이 없습니다. 지금 프로덕션은 그대로입니다.</source>
        <translation>%1

Another program is using it, or it may not be read. The current production stays as it is.</translation>
    </message>
    <message>
        <source>ZEVO 프리셋이 아니거나 손상된 파일입니다.</source>
        <translation>This file is not a ZEVO preset, or it is damaged.</translation>
    </message>
    <message>
        <source>%1

지금 프로덕션은 그대로입니다.</source>
        <translation>%1

The current production stays as it is.</translation>
    </message>
    <message>
        <source>더 새로운 ZEVO에서 저장한 프리셋입니다.</source>
        <translation>This preset was saved by a newer ZEVO.</translation>
    </message>
    <message>
        <source>%1

ZEVO를 최신 버전으로 업데이트한 뒤 여세요. 지금 프로덕션은 그대로입니다.</source>
        <translation>%1

Update ZEVO to the latest version, then open it. The current production stays as it is.</translation>
    </message>
    <message>
        <source>잠금 상태에서는 프리셋을 열 수 없습니다.</source>
        <translation>A preset cannot be opened while ZEVO is locked.</translation>
    </message>
    <message>
        <source>%1

잠금을 풀고 파일을 다시 여세요.</source>
        <translation>%1

Unlock, then open the file again.</translation>
    </message>
    <message>
        <source>녹화 중에는 프리셋을 열 수 없습니다.</source>
        <translation>A preset cannot be opened while recording.</translation>
    </message>
    <message>
        <source>%1

녹화를 멈춘 뒤 파일을 다시 여세요.</source>
        <translation>%1

Stop the recording, then open the file again.</translation>
    </message>
</context>
</TS>
