<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ko">
<context>
    <name>tolv::update::UpdateDialog</name>
    <message>
        <source>ko</source>
        <extracomment>the language code of this catalogue, which picks the release notes of an update</extracomment>
        <translation>en</translation>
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
        <source>전체</source>
        <comment>camera shot: the whole set</comment>
        <translation>Wide</translation>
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
        <translation>When off (the default), the preset keeps only this input's settings, not the drawing.</translation>
    </message>
    <message>
        <source>그리는 곳: Preview·Output 모니터(모니터 위 막대의 그리기 단추), 그리기 창(입력 메뉴, 다른 화면에서 전체 화면), 태블릿 브라우저(웹 컨트롤러의 %1 페이지: 펜으로 그리고 손가락으로 이동·확대).</source>
        <translation>Where to draw: the Preview and Output monitors (the draw button on the monitor's bar), the drawing window (input menu, full screen on another display), a tablet browser (the web controller's %1 page: draw with the pen, move and zoom with fingers).</translation>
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
        <source>펜 압력으로 굵기 바꾸기</source>
        <translation>Pen Pressure Changes the Width</translation>
    </message>
    <message>
        <source>선을 부드럽게</source>
        <translation>Smooth Lines</translation>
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
    <name>NewsBarRender</name>
    <message>
        <source>초안</source>
        <translation>Draft</translation>
    </message>
    <message>
        <source>지난 값</source>
        <translation>Old value</translation>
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
    <name>YouTubeInput</name>
    <message>
        <source>%1 · 그래픽과 함께</source>
        <translation>%1 · with graphics</translation>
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
        <translation>Shows today's articles by how many comments they have (a ranking)</translation>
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
        <source>댓글 %1</source>
        <translation>%1 comments</translation>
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
        <source>%1 받음 · 오늘 %2건</source>
        <translation>Received at %1 · %2 articles today</translation>
    </message>
    <message>
        <source> (기사 서비스의 지난 목록)</source>
        <translation> (the news service's last list)</translation>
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
</context>
<context>
    <name>tolv::ui::OpenGraphFetcher</name>
    <message>
        <source>시간이 초과되었습니다.</source>
        <translation>The request timed out.</translation>
    </message>
    <message>
        <source>페이지에 연결하지 못했습니다.</source>
        <translation>Could not connect to the page.</translation>
    </message>
    <message>
        <source>페이지가 응답하지 않았습니다 (HTTP %1).</source>
        <translation>The page did not answer (HTTP %1).</translation>
    </message>
    <message>
        <source>이 페이지에는 기사 정보(Open Graph)가 없습니다.</source>
        <translation>This page has no article information (Open Graph).</translation>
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
    <name>QObject</name>
    <message>
        <source>이 효과로 전환</source>
        <translation>Transitions with this effect</translation>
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
        <source>함수의 값</source>
        <translation>The function's value</translation>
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
        <source>새 Dynamic Value 1 값</source>
        <translation>The new Dynamic Value 1 value</translation>
    </message>
    <message>
        <source>Dynamic Value 2 설정</source>
        <translation>Sets Dynamic Value 2</translation>
    </message>
    <message>
        <source>새 Dynamic Value 2 값</source>
        <translation>The new Dynamic Value 2 value</translation>
    </message>
    <message>
        <source>Dynamic Value 3 설정</source>
        <translation>Sets Dynamic Value 3</translation>
    </message>
    <message>
        <source>새 Dynamic Value 3 값</source>
        <translation>The new Dynamic Value 3 value</translation>
    </message>
    <message>
        <source>Dynamic Value 4 설정</source>
        <translation>Sets Dynamic Value 4</translation>
    </message>
    <message>
        <source>새 Dynamic Value 4 값</source>
        <translation>The new Dynamic Value 4 value</translation>
    </message>
    <message>
        <source>Production Clock 1 Message 설정</source>
        <translation>Sets Production Clock 1 Message</translation>
    </message>
    <message>
        <source>새 Production Clock 1 Message 값</source>
        <translation>The new Production Clock 1 Message value</translation>
    </message>
    <message>
        <source>Production Clock 1 Type 설정</source>
        <translation>Sets Production Clock 1 Type</translation>
    </message>
    <message>
        <source>새 Production Clock 1 Type 값</source>
        <translation>The new Production Clock 1 Type value</translation>
    </message>
    <message>
        <source>Production Clock 2 Message 설정</source>
        <translation>Sets Production Clock 2 Message</translation>
    </message>
    <message>
        <source>새 Production Clock 2 Message 값</source>
        <translation>The new Production Clock 2 Message value</translation>
    </message>
    <message>
        <source>Production Clock 2 Type 설정</source>
        <translation>Sets Production Clock 2 Type</translation>
    </message>
    <message>
        <source>새 Production Clock 2 Type 값</source>
        <translation>The new Production Clock 2 Type value</translation>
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
        <source>대상 입력 (번호, 이름 또는 키)</source>
        <translation>The target input (number, name or key)</translation>
    </message>
    <message>
        <source>Audio AI 실행</source>
        <translation>Runs Audio AI</translation>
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
        <source>오디오 채널</source>
        <translation>The audio channel</translation>
    </message>
    <message>
        <source>새 Audio Input Channels 값</source>
        <translation>The new Audio Input Channels value</translation>
    </message>
    <message>
        <source>Audio Role 설정</source>
        <translation>Sets Audio Role</translation>
    </message>
    <message>
        <source>새 Audio Role 값</source>
        <translation>The new Audio Role value</translation>
    </message>
    <message>
        <source>Balance 설정</source>
        <translation>Sets Balance</translation>
    </message>
    <message>
        <source>새 Balance 값</source>
        <translation>The new Balance value</translation>
    </message>
    <message>
        <source>Browser Audio Capture 설정</source>
        <translation>Sets Browser Audio Capture</translation>
    </message>
    <message>
        <source>새 Browser Audio Capture 값</source>
        <translation>The new Browser Audio Capture value</translation>
    </message>
    <message>
        <source>Bus A Gain 설정</source>
        <translation>Sets Bus A Gain</translation>
    </message>
    <message>
        <source>새 Bus A Gain 값</source>
        <translation>The new Bus A Gain value</translation>
    </message>
    <message>
        <source>Bus A Volume 설정</source>
        <translation>Sets Bus A Volume</translation>
    </message>
    <message>
        <source>새 Bus A Volume 값</source>
        <translation>The new Bus A Volume value</translation>
    </message>
    <message>
        <source>Bus A Volume Fade 설정</source>
        <translation>Sets Bus A Volume Fade</translation>
    </message>
    <message>
        <source>새 Bus A Volume Fade 값</source>
        <translation>The new Bus A Volume Fade value</translation>
    </message>
    <message>
        <source>Bus B Gain 설정</source>
        <translation>Sets Bus B Gain</translation>
    </message>
    <message>
        <source>새 Bus B Gain 값</source>
        <translation>The new Bus B Gain value</translation>
    </message>
    <message>
        <source>Bus B Volume 설정</source>
        <translation>Sets Bus B Volume</translation>
    </message>
    <message>
        <source>새 Bus B Volume 값</source>
        <translation>The new Bus B Volume value</translation>
    </message>
    <message>
        <source>Bus B Volume Fade 설정</source>
        <translation>Sets Bus B Volume Fade</translation>
    </message>
    <message>
        <source>새 Bus B Volume Fade 값</source>
        <translation>The new Bus B Volume Fade value</translation>
    </message>
    <message>
        <source>Bus C Gain 설정</source>
        <translation>Sets Bus C Gain</translation>
    </message>
    <message>
        <source>새 Bus C Gain 값</source>
        <translation>The new Bus C Gain value</translation>
    </message>
    <message>
        <source>Bus C Volume 설정</source>
        <translation>Sets Bus C Volume</translation>
    </message>
    <message>
        <source>새 Bus C Volume 값</source>
        <translation>The new Bus C Volume value</translation>
    </message>
    <message>
        <source>Bus C Volume Fade 설정</source>
        <translation>Sets Bus C Volume Fade</translation>
    </message>
    <message>
        <source>새 Bus C Volume Fade 값</source>
        <translation>The new Bus C Volume Fade value</translation>
    </message>
    <message>
        <source>Bus D Gain 설정</source>
        <translation>Sets Bus D Gain</translation>
    </message>
    <message>
        <source>새 Bus D Gain 값</source>
        <translation>The new Bus D Gain value</translation>
    </message>
    <message>
        <source>Bus D Volume 설정</source>
        <translation>Sets Bus D Volume</translation>
    </message>
    <message>
        <source>새 Bus D Volume 값</source>
        <translation>The new Bus D Volume value</translation>
    </message>
    <message>
        <source>Bus D Volume Fade 설정</source>
        <translation>Sets Bus D Volume Fade</translation>
    </message>
    <message>
        <source>새 Bus D Volume Fade 값</source>
        <translation>The new Bus D Volume Fade value</translation>
    </message>
    <message>
        <source>Bus E Gain 설정</source>
        <translation>Sets Bus E Gain</translation>
    </message>
    <message>
        <source>새 Bus E Gain 값</source>
        <translation>The new Bus E Gain value</translation>
    </message>
    <message>
        <source>Bus E Volume 설정</source>
        <translation>Sets Bus E Volume</translation>
    </message>
    <message>
        <source>새 Bus E Volume 값</source>
        <translation>The new Bus E Volume value</translation>
    </message>
    <message>
        <source>Bus E Volume Fade 설정</source>
        <translation>Sets Bus E Volume Fade</translation>
    </message>
    <message>
        <source>새 Bus E Volume Fade 값</source>
        <translation>The new Bus E Volume Fade value</translation>
    </message>
    <message>
        <source>Bus F Gain 설정</source>
        <translation>Sets Bus F Gain</translation>
    </message>
    <message>
        <source>새 Bus F Gain 값</source>
        <translation>The new Bus F Gain value</translation>
    </message>
    <message>
        <source>Bus F Volume 설정</source>
        <translation>Sets Bus F Volume</translation>
    </message>
    <message>
        <source>새 Bus F Volume 값</source>
        <translation>The new Bus F Volume value</translation>
    </message>
    <message>
        <source>Bus F Volume Fade 설정</source>
        <translation>Sets Bus F Volume Fade</translation>
    </message>
    <message>
        <source>새 Bus F Volume Fade 값</source>
        <translation>The new Bus F Volume Fade value</translation>
    </message>
    <message>
        <source>Bus G Gain 설정</source>
        <translation>Sets Bus G Gain</translation>
    </message>
    <message>
        <source>새 Bus G Gain 값</source>
        <translation>The new Bus G Gain value</translation>
    </message>
    <message>
        <source>Bus G Volume 설정</source>
        <translation>Sets Bus G Volume</translation>
    </message>
    <message>
        <source>새 Bus G Volume 값</source>
        <translation>The new Bus G Volume value</translation>
    </message>
    <message>
        <source>Bus G Volume Fade 설정</source>
        <translation>Sets Bus G Volume Fade</translation>
    </message>
    <message>
        <source>새 Bus G Volume Fade 값</source>
        <translation>The new Bus G Volume Fade value</translation>
    </message>
    <message>
        <source>Gain 설정</source>
        <translation>Sets Gain</translation>
    </message>
    <message>
        <source>새 Gain 값</source>
        <translation>The new Gain value</translation>
    </message>
    <message>
        <source>Gain Channel 1 설정</source>
        <translation>Sets Gain Channel 1</translation>
    </message>
    <message>
        <source>새 Gain Channel 1 값</source>
        <translation>The new Gain Channel 1 value</translation>
    </message>
    <message>
        <source>Gain Channel 2 설정</source>
        <translation>Sets Gain Channel 2</translation>
    </message>
    <message>
        <source>새 Gain Channel 2 값</source>
        <translation>The new Gain Channel 2 value</translation>
    </message>
    <message>
        <source>Headphones Volume 설정</source>
        <translation>Sets Headphones Volume</translation>
    </message>
    <message>
        <source>새 Headphones Volume 값</source>
        <translation>The new Headphones Volume value</translation>
    </message>
    <message>
        <source>Input Audio Property 설정</source>
        <translation>Sets Input Audio Property</translation>
    </message>
    <message>
        <source>새 Input Audio Property 값</source>
        <translation>The new Input Audio Property value</translation>
    </message>
    <message>
        <source>Master Audio Property 설정</source>
        <translation>Sets Master Audio Property</translation>
    </message>
    <message>
        <source>새 Master Audio Property 값</source>
        <translation>The new Master Audio Property value</translation>
    </message>
    <message>
        <source>Master Gain 설정</source>
        <translation>Sets Master Gain</translation>
    </message>
    <message>
        <source>새 Master Gain 값</source>
        <translation>The new Master Gain value</translation>
    </message>
    <message>
        <source>Master Volume 설정</source>
        <translation>Sets Master Volume</translation>
    </message>
    <message>
        <source>새 Master Volume 값</source>
        <translation>The new Master Volume value</translation>
    </message>
    <message>
        <source>Master Volume Fade 설정</source>
        <translation>Sets Master Volume Fade</translation>
    </message>
    <message>
        <source>새 Master Volume Fade 값</source>
        <translation>The new Master Volume Fade value</translation>
    </message>
    <message>
        <source>Output Audio Property 설정</source>
        <translation>Sets Output Audio Property</translation>
    </message>
    <message>
        <source>새 Output Audio Property 값</source>
        <translation>The new Output Audio Property value</translation>
    </message>
    <message>
        <source>Volume 설정</source>
        <translation>Sets Volume</translation>
    </message>
    <message>
        <source>새 Volume 값</source>
        <translation>The new Volume value</translation>
    </message>
    <message>
        <source>Volume Bus Mixer 설정</source>
        <translation>Sets Volume Bus Mixer</translation>
    </message>
    <message>
        <source>새 Volume Bus Mixer 값</source>
        <translation>The new Volume Bus Mixer value</translation>
    </message>
    <message>
        <source>Volume Bus Mixer A 설정</source>
        <translation>Sets Volume Bus Mixer A</translation>
    </message>
    <message>
        <source>새 Volume Bus Mixer A 값</source>
        <translation>The new Volume Bus Mixer A value</translation>
    </message>
    <message>
        <source>Volume Bus Mixer B 설정</source>
        <translation>Sets Volume Bus Mixer B</translation>
    </message>
    <message>
        <source>새 Volume Bus Mixer B 값</source>
        <translation>The new Volume Bus Mixer B value</translation>
    </message>
    <message>
        <source>Volume Bus Mixer C 설정</source>
        <translation>Sets Volume Bus Mixer C</translation>
    </message>
    <message>
        <source>새 Volume Bus Mixer C 값</source>
        <translation>The new Volume Bus Mixer C value</translation>
    </message>
    <message>
        <source>Volume Bus Mixer D 설정</source>
        <translation>Sets Volume Bus Mixer D</translation>
    </message>
    <message>
        <source>새 Volume Bus Mixer D 값</source>
        <translation>The new Volume Bus Mixer D value</translation>
    </message>
    <message>
        <source>Volume Bus Mixer E 설정</source>
        <translation>Sets Volume Bus Mixer E</translation>
    </message>
    <message>
        <source>새 Volume Bus Mixer E 값</source>
        <translation>The new Volume Bus Mixer E value</translation>
    </message>
    <message>
        <source>Volume Bus Mixer F 설정</source>
        <translation>Sets Volume Bus Mixer F</translation>
    </message>
    <message>
        <source>새 Volume Bus Mixer F 값</source>
        <translation>The new Volume Bus Mixer F value</translation>
    </message>
    <message>
        <source>Volume Bus Mixer G 설정</source>
        <translation>Sets Volume Bus Mixer G</translation>
    </message>
    <message>
        <source>새 Volume Bus Mixer G 값</source>
        <translation>The new Volume Bus Mixer G value</translation>
    </message>
    <message>
        <source>Volume Bus Mixer M 설정</source>
        <translation>Sets Volume Bus Mixer M</translation>
    </message>
    <message>
        <source>새 Volume Bus Mixer M 값</source>
        <translation>The new Volume Bus Mixer M value</translation>
    </message>
    <message>
        <source>Volume Channel 1 설정</source>
        <translation>Sets Volume Channel 1</translation>
    </message>
    <message>
        <source>새 Volume Channel 1 값</source>
        <translation>The new Volume Channel 1 value</translation>
    </message>
    <message>
        <source>Volume Channel 2 설정</source>
        <translation>Sets Volume Channel 2</translation>
    </message>
    <message>
        <source>새 Volume Channel 2 값</source>
        <translation>The new Volume Channel 2 value</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 설정</source>
        <translation>Sets Volume Channel Mixer</translation>
    </message>
    <message>
        <source>새 Volume Channel Mixer 값</source>
        <translation>The new Volume Channel Mixer value</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 1 설정</source>
        <translation>Sets Volume Channel Mixer 1</translation>
    </message>
    <message>
        <source>새 Volume Channel Mixer 1 값</source>
        <translation>The new Volume Channel Mixer 1 value</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 10 설정</source>
        <translation>Sets Volume Channel Mixer 10</translation>
    </message>
    <message>
        <source>새 Volume Channel Mixer 10 값</source>
        <translation>The new Volume Channel Mixer 10 value</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 11 설정</source>
        <translation>Sets Volume Channel Mixer 11</translation>
    </message>
    <message>
        <source>새 Volume Channel Mixer 11 값</source>
        <translation>The new Volume Channel Mixer 11 value</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 12 설정</source>
        <translation>Sets Volume Channel Mixer 12</translation>
    </message>
    <message>
        <source>새 Volume Channel Mixer 12 값</source>
        <translation>The new Volume Channel Mixer 12 value</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 13 설정</source>
        <translation>Sets Volume Channel Mixer 13</translation>
    </message>
    <message>
        <source>새 Volume Channel Mixer 13 값</source>
        <translation>The new Volume Channel Mixer 13 value</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 14 설정</source>
        <translation>Sets Volume Channel Mixer 14</translation>
    </message>
    <message>
        <source>새 Volume Channel Mixer 14 값</source>
        <translation>The new Volume Channel Mixer 14 value</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 15 설정</source>
        <translation>Sets Volume Channel Mixer 15</translation>
    </message>
    <message>
        <source>새 Volume Channel Mixer 15 값</source>
        <translation>The new Volume Channel Mixer 15 value</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 16 설정</source>
        <translation>Sets Volume Channel Mixer 16</translation>
    </message>
    <message>
        <source>새 Volume Channel Mixer 16 값</source>
        <translation>The new Volume Channel Mixer 16 value</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 2 설정</source>
        <translation>Sets Volume Channel Mixer 2</translation>
    </message>
    <message>
        <source>새 Volume Channel Mixer 2 값</source>
        <translation>The new Volume Channel Mixer 2 value</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 3 설정</source>
        <translation>Sets Volume Channel Mixer 3</translation>
    </message>
    <message>
        <source>새 Volume Channel Mixer 3 값</source>
        <translation>The new Volume Channel Mixer 3 value</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 4 설정</source>
        <translation>Sets Volume Channel Mixer 4</translation>
    </message>
    <message>
        <source>새 Volume Channel Mixer 4 값</source>
        <translation>The new Volume Channel Mixer 4 value</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 5 설정</source>
        <translation>Sets Volume Channel Mixer 5</translation>
    </message>
    <message>
        <source>새 Volume Channel Mixer 5 값</source>
        <translation>The new Volume Channel Mixer 5 value</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 6 설정</source>
        <translation>Sets Volume Channel Mixer 6</translation>
    </message>
    <message>
        <source>새 Volume Channel Mixer 6 값</source>
        <translation>The new Volume Channel Mixer 6 value</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 7 설정</source>
        <translation>Sets Volume Channel Mixer 7</translation>
    </message>
    <message>
        <source>새 Volume Channel Mixer 7 값</source>
        <translation>The new Volume Channel Mixer 7 value</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 8 설정</source>
        <translation>Sets Volume Channel Mixer 8</translation>
    </message>
    <message>
        <source>새 Volume Channel Mixer 8 값</source>
        <translation>The new Volume Channel Mixer 8 value</translation>
    </message>
    <message>
        <source>Volume Channel Mixer 9 설정</source>
        <translation>Sets Volume Channel Mixer 9</translation>
    </message>
    <message>
        <source>새 Volume Channel Mixer 9 값</source>
        <translation>The new Volume Channel Mixer 9 value</translation>
    </message>
    <message>
        <source>Volume Fade 설정</source>
        <translation>Sets Volume Fade</translation>
    </message>
    <message>
        <source>새 Volume Fade 값</source>
        <translation>The new Volume Fade value</translation>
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
        <source>전환 시간 (밀리초)</source>
        <translation>The transition duration in milliseconds</translation>
    </message>
    <message>
        <source>대상 믹스 (1: 메인 믹스, 2 이상: 추가 믹스)</source>
        <translation>The target mix (1: the main mix, 2 and up: the extra mixes)</translation>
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
        <source>입력을 트랜지션 없이 바로 프로그램으로 컷</source>
        <translation>Cuts the input straight to programme without a transition</translation>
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
        <source>T-바 위치 설정 (0-255)</source>
        <translation>Sets the T-bar position (0-255)</translation>
    </message>
    <message>
        <source>새 Fader 값</source>
        <translation>The new Fader value</translation>
    </message>
    <message>
        <source>Stinger GT Input 1 설정</source>
        <translation>Sets Stinger GT Input 1</translation>
    </message>
    <message>
        <source>새 Stinger GT Input 1 값</source>
        <translation>The new Stinger GT Input 1 value</translation>
    </message>
    <message>
        <source>Stinger GT Input 2 설정</source>
        <translation>Sets Stinger GT Input 2</translation>
    </message>
    <message>
        <source>새 Stinger GT Input 2 값</source>
        <translation>The new Stinger GT Input 2 value</translation>
    </message>
    <message>
        <source>Stinger GT Input 3 설정</source>
        <translation>Sets Stinger GT Input 3</translation>
    </message>
    <message>
        <source>새 Stinger GT Input 3 값</source>
        <translation>The new Stinger GT Input 3 value</translation>
    </message>
    <message>
        <source>Stinger GT Input 4 설정</source>
        <translation>Sets Stinger GT Input 4</translation>
    </message>
    <message>
        <source>새 Stinger GT Input 4 값</source>
        <translation>The new Stinger GT Input 4 value</translation>
    </message>
    <message>
        <source>Stinger GT Input 5 설정</source>
        <translation>Sets Stinger GT Input 5</translation>
    </message>
    <message>
        <source>새 Stinger GT Input 5 값</source>
        <translation>The new Stinger GT Input 5 value</translation>
    </message>
    <message>
        <source>Stinger GT Input 6 설정</source>
        <translation>Sets Stinger GT Input 6</translation>
    </message>
    <message>
        <source>새 Stinger GT Input 6 값</source>
        <translation>The new Stinger GT Input 6 value</translation>
    </message>
    <message>
        <source>Stinger GT Input 7 설정</source>
        <translation>Sets Stinger GT Input 7</translation>
    </message>
    <message>
        <source>새 Stinger GT Input 7 값</source>
        <translation>The new Stinger GT Input 7 value</translation>
    </message>
    <message>
        <source>Stinger GT Input 8 설정</source>
        <translation>Sets Stinger GT Input 8</translation>
    </message>
    <message>
        <source>새 Stinger GT Input 8 값</source>
        <translation>The new Stinger GT Input 8 value</translation>
    </message>
    <message>
        <source>Transition Duration 1 설정</source>
        <translation>Sets Transition Duration 1</translation>
    </message>
    <message>
        <source>새 Transition Duration 1 값</source>
        <translation>The new Transition Duration 1 value</translation>
    </message>
    <message>
        <source>Transition Duration 2 설정</source>
        <translation>Sets Transition Duration 2</translation>
    </message>
    <message>
        <source>새 Transition Duration 2 값</source>
        <translation>The new Transition Duration 2 value</translation>
    </message>
    <message>
        <source>Transition Duration 3 설정</source>
        <translation>Sets Transition Duration 3</translation>
    </message>
    <message>
        <source>새 Transition Duration 3 값</source>
        <translation>The new Transition Duration 3 value</translation>
    </message>
    <message>
        <source>Transition Duration 4 설정</source>
        <translation>Sets Transition Duration 4</translation>
    </message>
    <message>
        <source>새 Transition Duration 4 값</source>
        <translation>The new Transition Duration 4 value</translation>
    </message>
    <message>
        <source>Transition Effect 1 설정</source>
        <translation>Sets Transition Effect 1</translation>
    </message>
    <message>
        <source>새 Transition Effect 1 값</source>
        <translation>The new Transition Effect 1 value</translation>
    </message>
    <message>
        <source>Transition Effect 2 설정</source>
        <translation>Sets Transition Effect 2</translation>
    </message>
    <message>
        <source>새 Transition Effect 2 값</source>
        <translation>The new Transition Effect 2 value</translation>
    </message>
    <message>
        <source>Transition Effect 3 설정</source>
        <translation>Sets Transition Effect 3</translation>
    </message>
    <message>
        <source>새 Transition Effect 3 값</source>
        <translation>The new Transition Effect 3 value</translation>
    </message>
    <message>
        <source>Transition Effect 4 설정</source>
        <translation>Sets Transition Effect 4</translation>
    </message>
    <message>
        <source>새 Transition Effect 4 값</source>
        <translation>The new Transition Effect 4 value</translation>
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
        <source>Stinger 2 실행</source>
        <translation>Runs Stinger 2</translation>
    </message>
    <message>
        <source>Stinger 3 실행</source>
        <translation>Runs Stinger 3</translation>
    </message>
    <message>
        <source>Stinger 4 실행</source>
        <translation>Runs Stinger 4</translation>
    </message>
    <message>
        <source>Stinger 5 실행</source>
        <translation>Runs Stinger 5</translation>
    </message>
    <message>
        <source>Stinger 6 실행</source>
        <translation>Runs Stinger 6</translation>
    </message>
    <message>
        <source>Stinger 7 실행</source>
        <translation>Runs Stinger 7</translation>
    </message>
    <message>
        <source>Stinger 8 실행</source>
        <translation>Runs Stinger 8</translation>
    </message>
    <message>
        <source>Transition 1 실행</source>
        <translation>Runs Transition 1</translation>
    </message>
    <message>
        <source>Transition 2 실행</source>
        <translation>Runs Transition 2</translation>
    </message>
    <message>
        <source>Transition 3 실행</source>
        <translation>Runs Transition 3</translation>
    </message>
    <message>
        <source>Transition 4 실행</source>
        <translation>Runs Transition 4</translation>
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
        <source>새 Output 2 값</source>
        <translation>The new Output 2 value</translation>
    </message>
    <message>
        <source>Output 3 설정</source>
        <translation>Sets Output 3</translation>
    </message>
    <message>
        <source>새 Output 3 값</source>
        <translation>The new Output 3 value</translation>
    </message>
    <message>
        <source>Output 4 설정</source>
        <translation>Sets Output 4</translation>
    </message>
    <message>
        <source>새 Output 4 값</source>
        <translation>The new Output 4 value</translation>
    </message>
    <message>
        <source>Output 5 설정</source>
        <translation>Sets Output 5</translation>
    </message>
    <message>
        <source>새 Output 5 값</source>
        <translation>The new Output 5 value</translation>
    </message>
    <message>
        <source>Output 6 설정</source>
        <translation>Sets Output 6</translation>
    </message>
    <message>
        <source>새 Output 6 값</source>
        <translation>The new Output 6 value</translation>
    </message>
    <message>
        <source>Output 7 설정</source>
        <translation>Sets Output 7</translation>
    </message>
    <message>
        <source>새 Output 7 값</source>
        <translation>The new Output 7 value</translation>
    </message>
    <message>
        <source>Output 8 설정</source>
        <translation>Sets Output 8</translation>
    </message>
    <message>
        <source>새 Output 8 값</source>
        <translation>The new Output 8 value</translation>
    </message>
    <message>
        <source>Output External 2 설정</source>
        <translation>Sets Output External 2</translation>
    </message>
    <message>
        <source>새 Output External 2 값</source>
        <translation>The new Output External 2 value</translation>
    </message>
    <message>
        <source>Output Fullscreen 설정</source>
        <translation>Sets Output Fullscreen</translation>
    </message>
    <message>
        <source>새 Output Fullscreen 값</source>
        <translation>The new Output Fullscreen value</translation>
    </message>
    <message>
        <source>Output Fullscreen 2 설정</source>
        <translation>Sets Output Fullscreen 2</translation>
    </message>
    <message>
        <source>새 Output Fullscreen 2 값</source>
        <translation>The new Output Fullscreen 2 value</translation>
    </message>
    <message>
        <source>Output Property 설정</source>
        <translation>Sets Output Property</translation>
    </message>
    <message>
        <source>새 Output Property 값</source>
        <translation>The new Output Property value</translation>
    </message>
    <message>
        <source>프로그램 화면을 사진으로 저장</source>
        <translation>Saves the programme picture as a photo</translation>
    </message>
    <message>
        <source>Snapshot Input 실행</source>
        <translation>Runs Snapshot Input</translation>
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
        <source>스트림 번호 (비우면 모두)</source>
        <translation>The stream number (empty: all)</translation>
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
        <source>Streaming 시작/중지 전환</source>
        <translation>Starts or stops Streaming</translation>
    </message>
    <message>
        <source>Streaming 시작</source>
        <translation>Starts Streaming</translation>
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
        <source>Streaming 중지</source>
        <translation>Stops Streaming</translation>
    </message>
    <message>
        <source>Streaming Set Key 실행</source>
        <translation>Runs Streaming Set Key</translation>
    </message>
    <message>
        <source>Streaming Set Password 실행</source>
        <translation>Runs Streaming Set Password</translation>
    </message>
    <message>
        <source>Streaming Set URL 실행</source>
        <translation>Runs Streaming Set URL</translation>
    </message>
    <message>
        <source>Streaming Set Username 실행</source>
        <translation>Runs Streaming Set Username</translation>
    </message>
    <message>
        <source>Countdown 조정</source>
        <translation>Adjusts Countdown</translation>
    </message>
    <message>
        <source>Title Preset 다음으로</source>
        <translation>Goes to the next Title Preset</translation>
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
        <source>Title Preset 이전으로</source>
        <translation>Goes to the previous Title Preset</translation>
    </message>
    <message>
        <source>Resume Render 실행</source>
        <translation>Runs Resume Render</translation>
    </message>
    <message>
        <source>Title Preset 선택</source>
        <translation>Selects Title Preset</translation>
    </message>
    <message>
        <source>대상 항목 번호</source>
        <translation>The number of the target item</translation>
    </message>
    <message>
        <source>Colour 설정</source>
        <translation>Sets Colour</translation>
    </message>
    <message>
        <source>대상 필드 이름</source>
        <translation>The name of the target field</translation>
    </message>
    <message>
        <source>새 Colour 값</source>
        <translation>The new Colour value</translation>
    </message>
    <message>
        <source>Countdown 설정</source>
        <translation>Sets Countdown</translation>
    </message>
    <message>
        <source>새 Countdown 값</source>
        <translation>The new Countdown value</translation>
    </message>
    <message>
        <source>Image 설정</source>
        <translation>Sets Image</translation>
    </message>
    <message>
        <source>새 Image 값</source>
        <translation>The new Image value</translation>
    </message>
    <message>
        <source>Image Visible 설정</source>
        <translation>Sets Image Visible</translation>
    </message>
    <message>
        <source>새 Image Visible 값</source>
        <translation>The new Image Visible value</translation>
    </message>
    <message>
        <source>Image Visible Off 설정</source>
        <translation>Sets Image Visible Off</translation>
    </message>
    <message>
        <source>새 Image Visible Off 값</source>
        <translation>The new Image Visible Off value</translation>
    </message>
    <message>
        <source>Image Visible On 설정</source>
        <translation>Sets Image Visible On</translation>
    </message>
    <message>
        <source>새 Image Visible On 값</source>
        <translation>The new Image Visible On value</translation>
    </message>
    <message>
        <source>Text 설정</source>
        <translation>Sets Text</translation>
    </message>
    <message>
        <source>새 Text 값</source>
        <translation>The new Text value</translation>
    </message>
    <message>
        <source>Text Colour 설정</source>
        <translation>Sets Text Colour</translation>
    </message>
    <message>
        <source>새 Text Colour 값</source>
        <translation>The new Text Colour value</translation>
    </message>
    <message>
        <source>Text Visible 설정</source>
        <translation>Sets Text Visible</translation>
    </message>
    <message>
        <source>새 Text Visible 값</source>
        <translation>The new Text Visible value</translation>
    </message>
    <message>
        <source>Text Visible Off 설정</source>
        <translation>Sets Text Visible Off</translation>
    </message>
    <message>
        <source>새 Text Visible Off 값</source>
        <translation>The new Text Visible Off value</translation>
    </message>
    <message>
        <source>Text Visible On 설정</source>
        <translation>Sets Text Visible On</translation>
    </message>
    <message>
        <source>새 Text Visible On 값</source>
        <translation>The new Text Visible On value</translation>
    </message>
    <message>
        <source>Ticker Speed 설정</source>
        <translation>Sets Ticker Speed</translation>
    </message>
    <message>
        <source>새 Ticker Speed 값</source>
        <translation>The new Ticker Speed value</translation>
    </message>
    <message>
        <source>Title Data Source 설정</source>
        <translation>Sets Title Data Source</translation>
    </message>
    <message>
        <source>새 Title Data Source 값</source>
        <translation>The new Title Data Source value</translation>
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
        <source>Title Guest 이전으로</source>
        <translation>Goes to the previous Title Guest</translation>
    </message>
    <message>
        <source>Title Guest 선택</source>
        <translation>Selects Title Guest</translation>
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
        <source>입력을 바로 프로그램으로 (Cut)</source>
        <translation>Takes the input to programme at once (Cut)</translation>
    </message>
    <message>
        <source>새 입력 추가</source>
        <translation>Adds a new input</translation>
    </message>
    <message>
        <source>Input Effect 추가</source>
        <translation>Adds Input Effect</translation>
    </message>
    <message>
        <source>AI Camera Match Box 실행</source>
        <translation>Runs AI Camera Match Box</translation>
    </message>
    <message>
        <source>AI Camera Match Layout 실행</source>
        <translation>Runs AI Camera Match Layout</translation>
    </message>
    <message>
        <source>AI Camera 끄기</source>
        <translation>Turns off AI Camera</translation>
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
        <source>Colour Adjust 자동</source>
        <translation>Runs automatic Colour Adjust</translation>
    </message>
    <message>
        <source>Colour Adjust Auto White Balance 실행</source>
        <translation>Runs Colour Adjust Auto White Balance</translation>
    </message>
    <message>
        <source>Colour Adjust 초기화</source>
        <translation>Resets Colour Adjust</translation>
    </message>
    <message>
        <source>Colour Correction 자동</source>
        <translation>Runs automatic Colour Correction</translation>
    </message>
    <message>
        <source>Colour Correction 초기화</source>
        <translation>Resets Colour Correction</translation>
    </message>
    <message>
        <source>Colour Key Auto Chroma 실행</source>
        <translation>Runs Colour Key Auto Chroma</translation>
    </message>
    <message>
        <source>Colour Key 초기화</source>
        <translation>Resets Colour Key</translation>
    </message>
    <message>
        <source>Input Settings 복사</source>
        <translation>Copies Input Settings</translation>
    </message>
    <message>
        <source>Virtual Input 만들기</source>
        <translation>Creates Virtual Input</translation>
    </message>
    <message>
        <source>Data Source 추가</source>
        <translation>Adds Data Source</translation>
    </message>
    <message>
        <source>Data Source 새로 고침</source>
        <translation>Refreshes Data Source</translation>
    </message>
    <message>
        <source>Data Source 제거</source>
        <translation>Removes Data Source</translation>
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
        <source>Deinterlace 끄기</source>
        <translation>Turns off Deinterlace</translation>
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
        <source>Layer 끄기</source>
        <translation>Turns off Layer</translation>
    </message>
    <message>
        <source>Layer 켜기</source>
        <translation>Turns on Layer</translation>
    </message>
    <message>
        <source>Layer 켜기/끄기 전환</source>
        <translation>Toggles Layer</translation>
    </message>
    <message>
        <source>List 추가</source>
        <translation>Adds List</translation>
    </message>
    <message>
        <source>List 내보내기</source>
        <translation>Exports List</translation>
    </message>
    <message>
        <source>List Item Disable 실행</source>
        <translation>Runs List Item Disable</translation>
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
        <source>List Item Enable Highlighted 실행</source>
        <translation>Runs List Item Enable Highlighted</translation>
    </message>
    <message>
        <source>List Item Highlight 실행</source>
        <translation>Runs List Item Highlight</translation>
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
        <source>List Out 재생</source>
        <translation>Plays List Out</translation>
    </message>
    <message>
        <source>List 제거</source>
        <translation>Removes List</translation>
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
        <source>Mirror 켜기</source>
        <translation>Turns on Mirror</translation>
    </message>
    <message>
        <source>Input 이동</source>
        <translation>Moves Input</translation>
    </message>
    <message>
        <source>Input Effect 이동</source>
        <translation>Moves Input Effect</translation>
    </message>
    <message>
        <source>Layer 이동</source>
        <translation>Moves Layer</translation>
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
        <source>Play List 삭제</source>
        <translation>Deletes Play List</translation>
    </message>
    <message>
        <source>Play List Item 이동</source>
        <translation>Moves Play List Item</translation>
    </message>
    <message>
        <source>List New 재생</source>
        <translation>Plays List New</translation>
    </message>
    <message>
        <source>Play List Item 제거</source>
        <translation>Removes Play List Item</translation>
    </message>
    <message>
        <source>Play List Item 선택</source>
        <translation>Selects Play List Item</translation>
    </message>
    <message>
        <source>Play List Item 설정</source>
        <translation>Sets Play List Item</translation>
    </message>
    <message>
        <source>Play List Option 설정</source>
        <translation>Sets Play List Option</translation>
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
        <source>Input Effect 제거</source>
        <translation>Removes Input Effect</translation>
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
        <source>AI Camera 설정</source>
        <translation>Sets AI Camera</translation>
    </message>
    <message>
        <source>새 AI Camera 값</source>
        <translation>The new AI Camera value</translation>
    </message>
    <message>
        <source>Alpha 설정</source>
        <translation>Sets Alpha</translation>
    </message>
    <message>
        <source>새 Alpha 값</source>
        <translation>The new Alpha value</translation>
    </message>
    <message>
        <source>Call Property 설정</source>
        <translation>Sets Call Property</translation>
    </message>
    <message>
        <source>새 Call Property 값</source>
        <translation>The new Call Property value</translation>
    </message>
    <message>
        <source>CC Hue 설정</source>
        <translation>Sets CC Hue</translation>
    </message>
    <message>
        <source>새 CC Hue 값</source>
        <translation>The new CC Hue value</translation>
    </message>
    <message>
        <source>CC Saturation 설정</source>
        <translation>Sets CC Saturation</translation>
    </message>
    <message>
        <source>새 CC Saturation 값</source>
        <translation>The new CC Saturation value</translation>
    </message>
    <message>
        <source>Colour Adjust 설정</source>
        <translation>Sets Colour Adjust</translation>
    </message>
    <message>
        <source>새 Colour Adjust 값</source>
        <translation>The new Colour Adjust value</translation>
    </message>
    <message>
        <source>Colour Correction 설정</source>
        <translation>Sets Colour Correction</translation>
    </message>
    <message>
        <source>새 Colour Correction 값</source>
        <translation>The new Colour Correction value</translation>
    </message>
    <message>
        <source>Colour Key 설정</source>
        <translation>Sets Colour Key</translation>
    </message>
    <message>
        <source>새 Colour Key 값</source>
        <translation>The new Colour Key value</translation>
    </message>
    <message>
        <source>Crop 설정</source>
        <translation>Sets Crop</translation>
    </message>
    <message>
        <source>새 Crop 값</source>
        <translation>The new Crop value</translation>
    </message>
    <message>
        <source>Crop X 1 설정</source>
        <translation>Sets Crop X 1</translation>
    </message>
    <message>
        <source>새 Crop X 1 값</source>
        <translation>The new Crop X 1 value</translation>
    </message>
    <message>
        <source>Crop X 2 설정</source>
        <translation>Sets Crop X 2</translation>
    </message>
    <message>
        <source>새 Crop X 2 값</source>
        <translation>The new Crop X 2 value</translation>
    </message>
    <message>
        <source>Crop Y 1 설정</source>
        <translation>Sets Crop Y 1</translation>
    </message>
    <message>
        <source>새 Crop Y 1 값</source>
        <translation>The new Crop Y 1 value</translation>
    </message>
    <message>
        <source>Crop Y 2 설정</source>
        <translation>Sets Crop Y 2</translation>
    </message>
    <message>
        <source>새 Crop Y 2 값</source>
        <translation>The new Crop Y 2 value</translation>
    </message>
    <message>
        <source>Dynamic Input 1 설정</source>
        <translation>Sets Dynamic Input 1</translation>
    </message>
    <message>
        <source>새 Dynamic Input 1 값</source>
        <translation>The new Dynamic Input 1 value</translation>
    </message>
    <message>
        <source>Dynamic Input 2 설정</source>
        <translation>Sets Dynamic Input 2</translation>
    </message>
    <message>
        <source>새 Dynamic Input 2 값</source>
        <translation>The new Dynamic Input 2 value</translation>
    </message>
    <message>
        <source>Dynamic Input 3 설정</source>
        <translation>Sets Dynamic Input 3</translation>
    </message>
    <message>
        <source>새 Dynamic Input 3 값</source>
        <translation>The new Dynamic Input 3 value</translation>
    </message>
    <message>
        <source>Dynamic Input 4 설정</source>
        <translation>Sets Dynamic Input 4</translation>
    </message>
    <message>
        <source>새 Dynamic Input 4 값</source>
        <translation>The new Dynamic Input 4 value</translation>
    </message>
    <message>
        <source>Effect 1 Strength 설정</source>
        <translation>Sets Effect 1 Strength</translation>
    </message>
    <message>
        <source>새 Effect 1 Strength 값</source>
        <translation>The new Effect 1 Strength value</translation>
    </message>
    <message>
        <source>Effect 2 Strength 설정</source>
        <translation>Sets Effect 2 Strength</translation>
    </message>
    <message>
        <source>새 Effect 2 Strength 값</source>
        <translation>The new Effect 2 Strength value</translation>
    </message>
    <message>
        <source>Effect 3 Strength 설정</source>
        <translation>Sets Effect 3 Strength</translation>
    </message>
    <message>
        <source>새 Effect 3 Strength 값</source>
        <translation>The new Effect 3 Strength value</translation>
    </message>
    <message>
        <source>Effect 4 Strength 설정</source>
        <translation>Sets Effect 4 Strength</translation>
    </message>
    <message>
        <source>새 Effect 4 Strength 값</source>
        <translation>The new Effect 4 Strength value</translation>
    </message>
    <message>
        <source>Graphic 설정</source>
        <translation>Sets Graphic</translation>
    </message>
    <message>
        <source>새 Graphic 값</source>
        <translation>The new Graphic value</translation>
    </message>
    <message>
        <source>Graphic Colour 설정</source>
        <translation>Sets Graphic Colour</translation>
    </message>
    <message>
        <source>새 Graphic Colour 값</source>
        <translation>The new Graphic Colour value</translation>
    </message>
    <message>
        <source>Graphic Palette 설정</source>
        <translation>Sets Graphic Palette</translation>
    </message>
    <message>
        <source>새 Graphic Palette 값</source>
        <translation>The new Graphic Palette value</translation>
    </message>
    <message>
        <source>Input Collapsed 설정</source>
        <translation>Sets Input Collapsed</translation>
    </message>
    <message>
        <source>새 Input Collapsed 값</source>
        <translation>The new Input Collapsed value</translation>
    </message>
    <message>
        <source>Input Effect 설정</source>
        <translation>Sets Input Effect</translation>
    </message>
    <message>
        <source>새 Input Effect 값</source>
        <translation>The new Input Effect value</translation>
    </message>
    <message>
        <source>Input Name 설정</source>
        <translation>Sets Input Name</translation>
    </message>
    <message>
        <source>새 Input Name 값</source>
        <translation>The new Input Name value</translation>
    </message>
    <message>
        <source>Input Position 설정</source>
        <translation>Sets Input Position</translation>
    </message>
    <message>
        <source>새 Input Position 값</source>
        <translation>The new Input Position value</translation>
    </message>
    <message>
        <source>Input Property 설정</source>
        <translation>Sets Input Property</translation>
    </message>
    <message>
        <source>새 Input Property 값</source>
        <translation>The new Input Property value</translation>
    </message>
    <message>
        <source>Layer 설정</source>
        <translation>Sets Layer</translation>
    </message>
    <message>
        <source>새 Layer 값</source>
        <translation>The new Layer value</translation>
    </message>
    <message>
        <source>Layer 10 Crop 설정</source>
        <translation>Sets Layer 10 Crop</translation>
    </message>
    <message>
        <source>새 Layer 10 Crop 값</source>
        <translation>The new Layer 10 Crop value</translation>
    </message>
    <message>
        <source>Layer 10 Crop X 1 설정</source>
        <translation>Sets Layer 10 Crop X 1</translation>
    </message>
    <message>
        <source>새 Layer 10 Crop X 1 값</source>
        <translation>The new Layer 10 Crop X 1 value</translation>
    </message>
    <message>
        <source>Layer 10 Crop X 2 설정</source>
        <translation>Sets Layer 10 Crop X 2</translation>
    </message>
    <message>
        <source>새 Layer 10 Crop X 2 값</source>
        <translation>The new Layer 10 Crop X 2 value</translation>
    </message>
    <message>
        <source>Layer 10 Crop Y 1 설정</source>
        <translation>Sets Layer 10 Crop Y 1</translation>
    </message>
    <message>
        <source>새 Layer 10 Crop Y 1 값</source>
        <translation>The new Layer 10 Crop Y 1 value</translation>
    </message>
    <message>
        <source>Layer 10 Crop Y 2 설정</source>
        <translation>Sets Layer 10 Crop Y 2</translation>
    </message>
    <message>
        <source>새 Layer 10 Crop Y 2 값</source>
        <translation>The new Layer 10 Crop Y 2 value</translation>
    </message>
    <message>
        <source>Layer 10 Height 설정</source>
        <translation>Sets Layer 10 Height</translation>
    </message>
    <message>
        <source>새 Layer 10 Height 값</source>
        <translation>The new Layer 10 Height value</translation>
    </message>
    <message>
        <source>Layer 10 Pan X 설정</source>
        <translation>Sets Layer 10 Pan X</translation>
    </message>
    <message>
        <source>새 Layer 10 Pan X 값</source>
        <translation>The new Layer 10 Pan X value</translation>
    </message>
    <message>
        <source>Layer 10 Pan Y 설정</source>
        <translation>Sets Layer 10 Pan Y</translation>
    </message>
    <message>
        <source>새 Layer 10 Pan Y 값</source>
        <translation>The new Layer 10 Pan Y value</translation>
    </message>
    <message>
        <source>Layer 10 Rectangle 설정</source>
        <translation>Sets Layer 10 Rectangle</translation>
    </message>
    <message>
        <source>새 Layer 10 Rectangle 값</source>
        <translation>The new Layer 10 Rectangle value</translation>
    </message>
    <message>
        <source>Layer 10 Width 설정</source>
        <translation>Sets Layer 10 Width</translation>
    </message>
    <message>
        <source>새 Layer 10 Width 값</source>
        <translation>The new Layer 10 Width value</translation>
    </message>
    <message>
        <source>Layer 10 X 설정</source>
        <translation>Sets Layer 10 X</translation>
    </message>
    <message>
        <source>새 Layer 10 X 값</source>
        <translation>The new Layer 10 X value</translation>
    </message>
    <message>
        <source>Layer 10 Y 설정</source>
        <translation>Sets Layer 10 Y</translation>
    </message>
    <message>
        <source>새 Layer 10 Y 값</source>
        <translation>The new Layer 10 Y value</translation>
    </message>
    <message>
        <source>Layer 10 Zoom 설정</source>
        <translation>Sets Layer 10 Zoom</translation>
    </message>
    <message>
        <source>새 Layer 10 Zoom 값</source>
        <translation>The new Layer 10 Zoom value</translation>
    </message>
    <message>
        <source>Layer 1 Crop 설정</source>
        <translation>Sets Layer 1 Crop</translation>
    </message>
    <message>
        <source>새 Layer 1 Crop 값</source>
        <translation>The new Layer 1 Crop value</translation>
    </message>
    <message>
        <source>Layer 1 Crop X 1 설정</source>
        <translation>Sets Layer 1 Crop X 1</translation>
    </message>
    <message>
        <source>새 Layer 1 Crop X 1 값</source>
        <translation>The new Layer 1 Crop X 1 value</translation>
    </message>
    <message>
        <source>Layer 1 Crop X 2 설정</source>
        <translation>Sets Layer 1 Crop X 2</translation>
    </message>
    <message>
        <source>새 Layer 1 Crop X 2 값</source>
        <translation>The new Layer 1 Crop X 2 value</translation>
    </message>
    <message>
        <source>Layer 1 Crop Y 1 설정</source>
        <translation>Sets Layer 1 Crop Y 1</translation>
    </message>
    <message>
        <source>새 Layer 1 Crop Y 1 값</source>
        <translation>The new Layer 1 Crop Y 1 value</translation>
    </message>
    <message>
        <source>Layer 1 Crop Y 2 설정</source>
        <translation>Sets Layer 1 Crop Y 2</translation>
    </message>
    <message>
        <source>새 Layer 1 Crop Y 2 값</source>
        <translation>The new Layer 1 Crop Y 2 value</translation>
    </message>
    <message>
        <source>Layer 1 Height 설정</source>
        <translation>Sets Layer 1 Height</translation>
    </message>
    <message>
        <source>새 Layer 1 Height 값</source>
        <translation>The new Layer 1 Height value</translation>
    </message>
    <message>
        <source>Layer 1 Pan X 설정</source>
        <translation>Sets Layer 1 Pan X</translation>
    </message>
    <message>
        <source>새 Layer 1 Pan X 값</source>
        <translation>The new Layer 1 Pan X value</translation>
    </message>
    <message>
        <source>Layer 1 Pan Y 설정</source>
        <translation>Sets Layer 1 Pan Y</translation>
    </message>
    <message>
        <source>새 Layer 1 Pan Y 값</source>
        <translation>The new Layer 1 Pan Y value</translation>
    </message>
    <message>
        <source>Layer 1 Rectangle 설정</source>
        <translation>Sets Layer 1 Rectangle</translation>
    </message>
    <message>
        <source>새 Layer 1 Rectangle 값</source>
        <translation>The new Layer 1 Rectangle value</translation>
    </message>
    <message>
        <source>Layer 1 Width 설정</source>
        <translation>Sets Layer 1 Width</translation>
    </message>
    <message>
        <source>새 Layer 1 Width 값</source>
        <translation>The new Layer 1 Width value</translation>
    </message>
    <message>
        <source>Layer 1 X 설정</source>
        <translation>Sets Layer 1 X</translation>
    </message>
    <message>
        <source>새 Layer 1 X 값</source>
        <translation>The new Layer 1 X value</translation>
    </message>
    <message>
        <source>Layer 1 Y 설정</source>
        <translation>Sets Layer 1 Y</translation>
    </message>
    <message>
        <source>새 Layer 1 Y 값</source>
        <translation>The new Layer 1 Y value</translation>
    </message>
    <message>
        <source>Layer 1 Zoom 설정</source>
        <translation>Sets Layer 1 Zoom</translation>
    </message>
    <message>
        <source>새 Layer 1 Zoom 값</source>
        <translation>The new Layer 1 Zoom value</translation>
    </message>
    <message>
        <source>Layer 2 Crop 설정</source>
        <translation>Sets Layer 2 Crop</translation>
    </message>
    <message>
        <source>새 Layer 2 Crop 값</source>
        <translation>The new Layer 2 Crop value</translation>
    </message>
    <message>
        <source>Layer 2 Crop X 1 설정</source>
        <translation>Sets Layer 2 Crop X 1</translation>
    </message>
    <message>
        <source>새 Layer 2 Crop X 1 값</source>
        <translation>The new Layer 2 Crop X 1 value</translation>
    </message>
    <message>
        <source>Layer 2 Crop X 2 설정</source>
        <translation>Sets Layer 2 Crop X 2</translation>
    </message>
    <message>
        <source>새 Layer 2 Crop X 2 값</source>
        <translation>The new Layer 2 Crop X 2 value</translation>
    </message>
    <message>
        <source>Layer 2 Crop Y 1 설정</source>
        <translation>Sets Layer 2 Crop Y 1</translation>
    </message>
    <message>
        <source>새 Layer 2 Crop Y 1 값</source>
        <translation>The new Layer 2 Crop Y 1 value</translation>
    </message>
    <message>
        <source>Layer 2 Crop Y 2 설정</source>
        <translation>Sets Layer 2 Crop Y 2</translation>
    </message>
    <message>
        <source>새 Layer 2 Crop Y 2 값</source>
        <translation>The new Layer 2 Crop Y 2 value</translation>
    </message>
    <message>
        <source>Layer 2 Height 설정</source>
        <translation>Sets Layer 2 Height</translation>
    </message>
    <message>
        <source>새 Layer 2 Height 값</source>
        <translation>The new Layer 2 Height value</translation>
    </message>
    <message>
        <source>Layer 2 Pan X 설정</source>
        <translation>Sets Layer 2 Pan X</translation>
    </message>
    <message>
        <source>새 Layer 2 Pan X 값</source>
        <translation>The new Layer 2 Pan X value</translation>
    </message>
    <message>
        <source>Layer 2 Pan Y 설정</source>
        <translation>Sets Layer 2 Pan Y</translation>
    </message>
    <message>
        <source>새 Layer 2 Pan Y 값</source>
        <translation>The new Layer 2 Pan Y value</translation>
    </message>
    <message>
        <source>Layer 2 Rectangle 설정</source>
        <translation>Sets Layer 2 Rectangle</translation>
    </message>
    <message>
        <source>새 Layer 2 Rectangle 값</source>
        <translation>The new Layer 2 Rectangle value</translation>
    </message>
    <message>
        <source>Layer 2 Width 설정</source>
        <translation>Sets Layer 2 Width</translation>
    </message>
    <message>
        <source>새 Layer 2 Width 값</source>
        <translation>The new Layer 2 Width value</translation>
    </message>
    <message>
        <source>Layer 2 X 설정</source>
        <translation>Sets Layer 2 X</translation>
    </message>
    <message>
        <source>새 Layer 2 X 값</source>
        <translation>The new Layer 2 X value</translation>
    </message>
    <message>
        <source>Layer 2 Y 설정</source>
        <translation>Sets Layer 2 Y</translation>
    </message>
    <message>
        <source>새 Layer 2 Y 값</source>
        <translation>The new Layer 2 Y value</translation>
    </message>
    <message>
        <source>Layer 2 Zoom 설정</source>
        <translation>Sets Layer 2 Zoom</translation>
    </message>
    <message>
        <source>새 Layer 2 Zoom 값</source>
        <translation>The new Layer 2 Zoom value</translation>
    </message>
    <message>
        <source>Layer 3 Crop 설정</source>
        <translation>Sets Layer 3 Crop</translation>
    </message>
    <message>
        <source>새 Layer 3 Crop 값</source>
        <translation>The new Layer 3 Crop value</translation>
    </message>
    <message>
        <source>Layer 3 Crop X 1 설정</source>
        <translation>Sets Layer 3 Crop X 1</translation>
    </message>
    <message>
        <source>새 Layer 3 Crop X 1 값</source>
        <translation>The new Layer 3 Crop X 1 value</translation>
    </message>
    <message>
        <source>Layer 3 Crop X 2 설정</source>
        <translation>Sets Layer 3 Crop X 2</translation>
    </message>
    <message>
        <source>새 Layer 3 Crop X 2 값</source>
        <translation>The new Layer 3 Crop X 2 value</translation>
    </message>
    <message>
        <source>Layer 3 Crop Y 1 설정</source>
        <translation>Sets Layer 3 Crop Y 1</translation>
    </message>
    <message>
        <source>새 Layer 3 Crop Y 1 값</source>
        <translation>The new Layer 3 Crop Y 1 value</translation>
    </message>
    <message>
        <source>Layer 3 Crop Y 2 설정</source>
        <translation>Sets Layer 3 Crop Y 2</translation>
    </message>
    <message>
        <source>새 Layer 3 Crop Y 2 값</source>
        <translation>The new Layer 3 Crop Y 2 value</translation>
    </message>
    <message>
        <source>Layer 3 Height 설정</source>
        <translation>Sets Layer 3 Height</translation>
    </message>
    <message>
        <source>새 Layer 3 Height 값</source>
        <translation>The new Layer 3 Height value</translation>
    </message>
    <message>
        <source>Layer 3 Pan X 설정</source>
        <translation>Sets Layer 3 Pan X</translation>
    </message>
    <message>
        <source>새 Layer 3 Pan X 값</source>
        <translation>The new Layer 3 Pan X value</translation>
    </message>
    <message>
        <source>Layer 3 Pan Y 설정</source>
        <translation>Sets Layer 3 Pan Y</translation>
    </message>
    <message>
        <source>새 Layer 3 Pan Y 값</source>
        <translation>The new Layer 3 Pan Y value</translation>
    </message>
    <message>
        <source>Layer 3 Rectangle 설정</source>
        <translation>Sets Layer 3 Rectangle</translation>
    </message>
    <message>
        <source>새 Layer 3 Rectangle 값</source>
        <translation>The new Layer 3 Rectangle value</translation>
    </message>
    <message>
        <source>Layer 3 Width 설정</source>
        <translation>Sets Layer 3 Width</translation>
    </message>
    <message>
        <source>새 Layer 3 Width 값</source>
        <translation>The new Layer 3 Width value</translation>
    </message>
    <message>
        <source>Layer 3 X 설정</source>
        <translation>Sets Layer 3 X</translation>
    </message>
    <message>
        <source>새 Layer 3 X 값</source>
        <translation>The new Layer 3 X value</translation>
    </message>
    <message>
        <source>Layer 3 Y 설정</source>
        <translation>Sets Layer 3 Y</translation>
    </message>
    <message>
        <source>새 Layer 3 Y 값</source>
        <translation>The new Layer 3 Y value</translation>
    </message>
    <message>
        <source>Layer 3 Zoom 설정</source>
        <translation>Sets Layer 3 Zoom</translation>
    </message>
    <message>
        <source>새 Layer 3 Zoom 값</source>
        <translation>The new Layer 3 Zoom value</translation>
    </message>
    <message>
        <source>Layer 4 Crop 설정</source>
        <translation>Sets Layer 4 Crop</translation>
    </message>
    <message>
        <source>새 Layer 4 Crop 값</source>
        <translation>The new Layer 4 Crop value</translation>
    </message>
    <message>
        <source>Layer 4 Crop X 1 설정</source>
        <translation>Sets Layer 4 Crop X 1</translation>
    </message>
    <message>
        <source>새 Layer 4 Crop X 1 값</source>
        <translation>The new Layer 4 Crop X 1 value</translation>
    </message>
    <message>
        <source>Layer 4 Crop X 2 설정</source>
        <translation>Sets Layer 4 Crop X 2</translation>
    </message>
    <message>
        <source>새 Layer 4 Crop X 2 값</source>
        <translation>The new Layer 4 Crop X 2 value</translation>
    </message>
    <message>
        <source>Layer 4 Crop Y 1 설정</source>
        <translation>Sets Layer 4 Crop Y 1</translation>
    </message>
    <message>
        <source>새 Layer 4 Crop Y 1 값</source>
        <translation>The new Layer 4 Crop Y 1 value</translation>
    </message>
    <message>
        <source>Layer 4 Crop Y 2 설정</source>
        <translation>Sets Layer 4 Crop Y 2</translation>
    </message>
    <message>
        <source>새 Layer 4 Crop Y 2 값</source>
        <translation>The new Layer 4 Crop Y 2 value</translation>
    </message>
    <message>
        <source>Layer 4 Height 설정</source>
        <translation>Sets Layer 4 Height</translation>
    </message>
    <message>
        <source>새 Layer 4 Height 값</source>
        <translation>The new Layer 4 Height value</translation>
    </message>
    <message>
        <source>Layer 4 Pan X 설정</source>
        <translation>Sets Layer 4 Pan X</translation>
    </message>
    <message>
        <source>새 Layer 4 Pan X 값</source>
        <translation>The new Layer 4 Pan X value</translation>
    </message>
    <message>
        <source>Layer 4 Pan Y 설정</source>
        <translation>Sets Layer 4 Pan Y</translation>
    </message>
    <message>
        <source>새 Layer 4 Pan Y 값</source>
        <translation>The new Layer 4 Pan Y value</translation>
    </message>
    <message>
        <source>Layer 4 Rectangle 설정</source>
        <translation>Sets Layer 4 Rectangle</translation>
    </message>
    <message>
        <source>새 Layer 4 Rectangle 값</source>
        <translation>The new Layer 4 Rectangle value</translation>
    </message>
    <message>
        <source>Layer 4 Width 설정</source>
        <translation>Sets Layer 4 Width</translation>
    </message>
    <message>
        <source>새 Layer 4 Width 값</source>
        <translation>The new Layer 4 Width value</translation>
    </message>
    <message>
        <source>Layer 4 X 설정</source>
        <translation>Sets Layer 4 X</translation>
    </message>
    <message>
        <source>새 Layer 4 X 값</source>
        <translation>The new Layer 4 X value</translation>
    </message>
    <message>
        <source>Layer 4 Y 설정</source>
        <translation>Sets Layer 4 Y</translation>
    </message>
    <message>
        <source>새 Layer 4 Y 값</source>
        <translation>The new Layer 4 Y value</translation>
    </message>
    <message>
        <source>Layer 4 Zoom 설정</source>
        <translation>Sets Layer 4 Zoom</translation>
    </message>
    <message>
        <source>새 Layer 4 Zoom 값</source>
        <translation>The new Layer 4 Zoom value</translation>
    </message>
    <message>
        <source>Layer 5 Crop 설정</source>
        <translation>Sets Layer 5 Crop</translation>
    </message>
    <message>
        <source>새 Layer 5 Crop 값</source>
        <translation>The new Layer 5 Crop value</translation>
    </message>
    <message>
        <source>Layer 5 Crop X 1 설정</source>
        <translation>Sets Layer 5 Crop X 1</translation>
    </message>
    <message>
        <source>새 Layer 5 Crop X 1 값</source>
        <translation>The new Layer 5 Crop X 1 value</translation>
    </message>
    <message>
        <source>Layer 5 Crop X 2 설정</source>
        <translation>Sets Layer 5 Crop X 2</translation>
    </message>
    <message>
        <source>새 Layer 5 Crop X 2 값</source>
        <translation>The new Layer 5 Crop X 2 value</translation>
    </message>
    <message>
        <source>Layer 5 Crop Y 1 설정</source>
        <translation>Sets Layer 5 Crop Y 1</translation>
    </message>
    <message>
        <source>새 Layer 5 Crop Y 1 값</source>
        <translation>The new Layer 5 Crop Y 1 value</translation>
    </message>
    <message>
        <source>Layer 5 Crop Y 2 설정</source>
        <translation>Sets Layer 5 Crop Y 2</translation>
    </message>
    <message>
        <source>새 Layer 5 Crop Y 2 값</source>
        <translation>The new Layer 5 Crop Y 2 value</translation>
    </message>
    <message>
        <source>Layer 5 Height 설정</source>
        <translation>Sets Layer 5 Height</translation>
    </message>
    <message>
        <source>새 Layer 5 Height 값</source>
        <translation>The new Layer 5 Height value</translation>
    </message>
    <message>
        <source>Layer 5 Pan X 설정</source>
        <translation>Sets Layer 5 Pan X</translation>
    </message>
    <message>
        <source>새 Layer 5 Pan X 값</source>
        <translation>The new Layer 5 Pan X value</translation>
    </message>
    <message>
        <source>Layer 5 Pan Y 설정</source>
        <translation>Sets Layer 5 Pan Y</translation>
    </message>
    <message>
        <source>새 Layer 5 Pan Y 값</source>
        <translation>The new Layer 5 Pan Y value</translation>
    </message>
    <message>
        <source>Layer 5 Rectangle 설정</source>
        <translation>Sets Layer 5 Rectangle</translation>
    </message>
    <message>
        <source>새 Layer 5 Rectangle 값</source>
        <translation>The new Layer 5 Rectangle value</translation>
    </message>
    <message>
        <source>Layer 5 Width 설정</source>
        <translation>Sets Layer 5 Width</translation>
    </message>
    <message>
        <source>새 Layer 5 Width 값</source>
        <translation>The new Layer 5 Width value</translation>
    </message>
    <message>
        <source>Layer 5 X 설정</source>
        <translation>Sets Layer 5 X</translation>
    </message>
    <message>
        <source>새 Layer 5 X 값</source>
        <translation>The new Layer 5 X value</translation>
    </message>
    <message>
        <source>Layer 5 Y 설정</source>
        <translation>Sets Layer 5 Y</translation>
    </message>
    <message>
        <source>새 Layer 5 Y 값</source>
        <translation>The new Layer 5 Y value</translation>
    </message>
    <message>
        <source>Layer 5 Zoom 설정</source>
        <translation>Sets Layer 5 Zoom</translation>
    </message>
    <message>
        <source>새 Layer 5 Zoom 값</source>
        <translation>The new Layer 5 Zoom value</translation>
    </message>
    <message>
        <source>Layer 6 Crop 설정</source>
        <translation>Sets Layer 6 Crop</translation>
    </message>
    <message>
        <source>새 Layer 6 Crop 값</source>
        <translation>The new Layer 6 Crop value</translation>
    </message>
    <message>
        <source>Layer 6 Crop X 1 설정</source>
        <translation>Sets Layer 6 Crop X 1</translation>
    </message>
    <message>
        <source>새 Layer 6 Crop X 1 값</source>
        <translation>The new Layer 6 Crop X 1 value</translation>
    </message>
    <message>
        <source>Layer 6 Crop X 2 설정</source>
        <translation>Sets Layer 6 Crop X 2</translation>
    </message>
    <message>
        <source>새 Layer 6 Crop X 2 값</source>
        <translation>The new Layer 6 Crop X 2 value</translation>
    </message>
    <message>
        <source>Layer 6 Crop Y 1 설정</source>
        <translation>Sets Layer 6 Crop Y 1</translation>
    </message>
    <message>
        <source>새 Layer 6 Crop Y 1 값</source>
        <translation>The new Layer 6 Crop Y 1 value</translation>
    </message>
    <message>
        <source>Layer 6 Crop Y 2 설정</source>
        <translation>Sets Layer 6 Crop Y 2</translation>
    </message>
    <message>
        <source>새 Layer 6 Crop Y 2 값</source>
        <translation>The new Layer 6 Crop Y 2 value</translation>
    </message>
    <message>
        <source>Layer 6 Height 설정</source>
        <translation>Sets Layer 6 Height</translation>
    </message>
    <message>
        <source>새 Layer 6 Height 값</source>
        <translation>The new Layer 6 Height value</translation>
    </message>
    <message>
        <source>Layer 6 Pan X 설정</source>
        <translation>Sets Layer 6 Pan X</translation>
    </message>
    <message>
        <source>새 Layer 6 Pan X 값</source>
        <translation>The new Layer 6 Pan X value</translation>
    </message>
    <message>
        <source>Layer 6 Pan Y 설정</source>
        <translation>Sets Layer 6 Pan Y</translation>
    </message>
    <message>
        <source>새 Layer 6 Pan Y 값</source>
        <translation>The new Layer 6 Pan Y value</translation>
    </message>
    <message>
        <source>Layer 6 Rectangle 설정</source>
        <translation>Sets Layer 6 Rectangle</translation>
    </message>
    <message>
        <source>새 Layer 6 Rectangle 값</source>
        <translation>The new Layer 6 Rectangle value</translation>
    </message>
    <message>
        <source>Layer 6 Width 설정</source>
        <translation>Sets Layer 6 Width</translation>
    </message>
    <message>
        <source>새 Layer 6 Width 값</source>
        <translation>The new Layer 6 Width value</translation>
    </message>
    <message>
        <source>Layer 6 X 설정</source>
        <translation>Sets Layer 6 X</translation>
    </message>
    <message>
        <source>새 Layer 6 X 값</source>
        <translation>The new Layer 6 X value</translation>
    </message>
    <message>
        <source>Layer 6 Y 설정</source>
        <translation>Sets Layer 6 Y</translation>
    </message>
    <message>
        <source>새 Layer 6 Y 값</source>
        <translation>The new Layer 6 Y value</translation>
    </message>
    <message>
        <source>Layer 6 Zoom 설정</source>
        <translation>Sets Layer 6 Zoom</translation>
    </message>
    <message>
        <source>새 Layer 6 Zoom 값</source>
        <translation>The new Layer 6 Zoom value</translation>
    </message>
    <message>
        <source>Layer 7 Crop 설정</source>
        <translation>Sets Layer 7 Crop</translation>
    </message>
    <message>
        <source>새 Layer 7 Crop 값</source>
        <translation>The new Layer 7 Crop value</translation>
    </message>
    <message>
        <source>Layer 7 Crop X 1 설정</source>
        <translation>Sets Layer 7 Crop X 1</translation>
    </message>
    <message>
        <source>새 Layer 7 Crop X 1 값</source>
        <translation>The new Layer 7 Crop X 1 value</translation>
    </message>
    <message>
        <source>Layer 7 Crop X 2 설정</source>
        <translation>Sets Layer 7 Crop X 2</translation>
    </message>
    <message>
        <source>새 Layer 7 Crop X 2 값</source>
        <translation>The new Layer 7 Crop X 2 value</translation>
    </message>
    <message>
        <source>Layer 7 Crop Y 1 설정</source>
        <translation>Sets Layer 7 Crop Y 1</translation>
    </message>
    <message>
        <source>새 Layer 7 Crop Y 1 값</source>
        <translation>The new Layer 7 Crop Y 1 value</translation>
    </message>
    <message>
        <source>Layer 7 Crop Y 2 설정</source>
        <translation>Sets Layer 7 Crop Y 2</translation>
    </message>
    <message>
        <source>새 Layer 7 Crop Y 2 값</source>
        <translation>The new Layer 7 Crop Y 2 value</translation>
    </message>
    <message>
        <source>Layer 7 Height 설정</source>
        <translation>Sets Layer 7 Height</translation>
    </message>
    <message>
        <source>새 Layer 7 Height 값</source>
        <translation>The new Layer 7 Height value</translation>
    </message>
    <message>
        <source>Layer 7 Pan X 설정</source>
        <translation>Sets Layer 7 Pan X</translation>
    </message>
    <message>
        <source>새 Layer 7 Pan X 값</source>
        <translation>The new Layer 7 Pan X value</translation>
    </message>
    <message>
        <source>Layer 7 Pan Y 설정</source>
        <translation>Sets Layer 7 Pan Y</translation>
    </message>
    <message>
        <source>새 Layer 7 Pan Y 값</source>
        <translation>The new Layer 7 Pan Y value</translation>
    </message>
    <message>
        <source>Layer 7 Rectangle 설정</source>
        <translation>Sets Layer 7 Rectangle</translation>
    </message>
    <message>
        <source>새 Layer 7 Rectangle 값</source>
        <translation>The new Layer 7 Rectangle value</translation>
    </message>
    <message>
        <source>Layer 7 Width 설정</source>
        <translation>Sets Layer 7 Width</translation>
    </message>
    <message>
        <source>새 Layer 7 Width 값</source>
        <translation>The new Layer 7 Width value</translation>
    </message>
    <message>
        <source>Layer 7 X 설정</source>
        <translation>Sets Layer 7 X</translation>
    </message>
    <message>
        <source>새 Layer 7 X 값</source>
        <translation>The new Layer 7 X value</translation>
    </message>
    <message>
        <source>Layer 7 Y 설정</source>
        <translation>Sets Layer 7 Y</translation>
    </message>
    <message>
        <source>새 Layer 7 Y 값</source>
        <translation>The new Layer 7 Y value</translation>
    </message>
    <message>
        <source>Layer 7 Zoom 설정</source>
        <translation>Sets Layer 7 Zoom</translation>
    </message>
    <message>
        <source>새 Layer 7 Zoom 값</source>
        <translation>The new Layer 7 Zoom value</translation>
    </message>
    <message>
        <source>Layer 8 Crop 설정</source>
        <translation>Sets Layer 8 Crop</translation>
    </message>
    <message>
        <source>새 Layer 8 Crop 값</source>
        <translation>The new Layer 8 Crop value</translation>
    </message>
    <message>
        <source>Layer 8 Crop X 1 설정</source>
        <translation>Sets Layer 8 Crop X 1</translation>
    </message>
    <message>
        <source>새 Layer 8 Crop X 1 값</source>
        <translation>The new Layer 8 Crop X 1 value</translation>
    </message>
    <message>
        <source>Layer 8 Crop X 2 설정</source>
        <translation>Sets Layer 8 Crop X 2</translation>
    </message>
    <message>
        <source>새 Layer 8 Crop X 2 값</source>
        <translation>The new Layer 8 Crop X 2 value</translation>
    </message>
    <message>
        <source>Layer 8 Crop Y 1 설정</source>
        <translation>Sets Layer 8 Crop Y 1</translation>
    </message>
    <message>
        <source>새 Layer 8 Crop Y 1 값</source>
        <translation>The new Layer 8 Crop Y 1 value</translation>
    </message>
    <message>
        <source>Layer 8 Crop Y 2 설정</source>
        <translation>Sets Layer 8 Crop Y 2</translation>
    </message>
    <message>
        <source>새 Layer 8 Crop Y 2 값</source>
        <translation>The new Layer 8 Crop Y 2 value</translation>
    </message>
    <message>
        <source>Layer 8 Height 설정</source>
        <translation>Sets Layer 8 Height</translation>
    </message>
    <message>
        <source>새 Layer 8 Height 값</source>
        <translation>The new Layer 8 Height value</translation>
    </message>
    <message>
        <source>Layer 8 Pan X 설정</source>
        <translation>Sets Layer 8 Pan X</translation>
    </message>
    <message>
        <source>새 Layer 8 Pan X 값</source>
        <translation>The new Layer 8 Pan X value</translation>
    </message>
    <message>
        <source>Layer 8 Pan Y 설정</source>
        <translation>Sets Layer 8 Pan Y</translation>
    </message>
    <message>
        <source>새 Layer 8 Pan Y 값</source>
        <translation>The new Layer 8 Pan Y value</translation>
    </message>
    <message>
        <source>Layer 8 Rectangle 설정</source>
        <translation>Sets Layer 8 Rectangle</translation>
    </message>
    <message>
        <source>새 Layer 8 Rectangle 값</source>
        <translation>The new Layer 8 Rectangle value</translation>
    </message>
    <message>
        <source>Layer 8 Width 설정</source>
        <translation>Sets Layer 8 Width</translation>
    </message>
    <message>
        <source>새 Layer 8 Width 값</source>
        <translation>The new Layer 8 Width value</translation>
    </message>
    <message>
        <source>Layer 8 X 설정</source>
        <translation>Sets Layer 8 X</translation>
    </message>
    <message>
        <source>새 Layer 8 X 값</source>
        <translation>The new Layer 8 X value</translation>
    </message>
    <message>
        <source>Layer 8 Y 설정</source>
        <translation>Sets Layer 8 Y</translation>
    </message>
    <message>
        <source>새 Layer 8 Y 값</source>
        <translation>The new Layer 8 Y value</translation>
    </message>
    <message>
        <source>Layer 8 Zoom 설정</source>
        <translation>Sets Layer 8 Zoom</translation>
    </message>
    <message>
        <source>새 Layer 8 Zoom 값</source>
        <translation>The new Layer 8 Zoom value</translation>
    </message>
    <message>
        <source>Layer 9 Crop 설정</source>
        <translation>Sets Layer 9 Crop</translation>
    </message>
    <message>
        <source>새 Layer 9 Crop 값</source>
        <translation>The new Layer 9 Crop value</translation>
    </message>
    <message>
        <source>Layer 9 Crop X 1 설정</source>
        <translation>Sets Layer 9 Crop X 1</translation>
    </message>
    <message>
        <source>새 Layer 9 Crop X 1 값</source>
        <translation>The new Layer 9 Crop X 1 value</translation>
    </message>
    <message>
        <source>Layer 9 Crop X 2 설정</source>
        <translation>Sets Layer 9 Crop X 2</translation>
    </message>
    <message>
        <source>새 Layer 9 Crop X 2 값</source>
        <translation>The new Layer 9 Crop X 2 value</translation>
    </message>
    <message>
        <source>Layer 9 Crop Y 1 설정</source>
        <translation>Sets Layer 9 Crop Y 1</translation>
    </message>
    <message>
        <source>새 Layer 9 Crop Y 1 값</source>
        <translation>The new Layer 9 Crop Y 1 value</translation>
    </message>
    <message>
        <source>Layer 9 Crop Y 2 설정</source>
        <translation>Sets Layer 9 Crop Y 2</translation>
    </message>
    <message>
        <source>새 Layer 9 Crop Y 2 값</source>
        <translation>The new Layer 9 Crop Y 2 value</translation>
    </message>
    <message>
        <source>Layer 9 Height 설정</source>
        <translation>Sets Layer 9 Height</translation>
    </message>
    <message>
        <source>새 Layer 9 Height 값</source>
        <translation>The new Layer 9 Height value</translation>
    </message>
    <message>
        <source>Layer 9 Pan X 설정</source>
        <translation>Sets Layer 9 Pan X</translation>
    </message>
    <message>
        <source>새 Layer 9 Pan X 값</source>
        <translation>The new Layer 9 Pan X value</translation>
    </message>
    <message>
        <source>Layer 9 Pan Y 설정</source>
        <translation>Sets Layer 9 Pan Y</translation>
    </message>
    <message>
        <source>새 Layer 9 Pan Y 값</source>
        <translation>The new Layer 9 Pan Y value</translation>
    </message>
    <message>
        <source>Layer 9 Rectangle 설정</source>
        <translation>Sets Layer 9 Rectangle</translation>
    </message>
    <message>
        <source>새 Layer 9 Rectangle 값</source>
        <translation>The new Layer 9 Rectangle value</translation>
    </message>
    <message>
        <source>Layer 9 Width 설정</source>
        <translation>Sets Layer 9 Width</translation>
    </message>
    <message>
        <source>새 Layer 9 Width 값</source>
        <translation>The new Layer 9 Width value</translation>
    </message>
    <message>
        <source>Layer 9 X 설정</source>
        <translation>Sets Layer 9 X</translation>
    </message>
    <message>
        <source>새 Layer 9 X 값</source>
        <translation>The new Layer 9 X value</translation>
    </message>
    <message>
        <source>Layer 9 Y 설정</source>
        <translation>Sets Layer 9 Y</translation>
    </message>
    <message>
        <source>새 Layer 9 Y 값</source>
        <translation>The new Layer 9 Y value</translation>
    </message>
    <message>
        <source>Layer 9 Zoom 설정</source>
        <translation>Sets Layer 9 Zoom</translation>
    </message>
    <message>
        <source>새 Layer 9 Zoom 값</source>
        <translation>The new Layer 9 Zoom value</translation>
    </message>
    <message>
        <source>Layer Animated 설정</source>
        <translation>Sets Layer Animated</translation>
    </message>
    <message>
        <source>새 Layer Animated 값</source>
        <translation>The new Layer Animated value</translation>
    </message>
    <message>
        <source>Layer Positions 설정</source>
        <translation>Sets Layer Positions</translation>
    </message>
    <message>
        <source>새 Layer Positions 값</source>
        <translation>The new Layer Positions value</translation>
    </message>
    <message>
        <source>List Property 설정</source>
        <translation>Sets List Property</translation>
    </message>
    <message>
        <source>새 List Property 값</source>
        <translation>The new List Property value</translation>
    </message>
    <message>
        <source>OMT Audio Only 설정</source>
        <translation>Sets OMT Audio Only</translation>
    </message>
    <message>
        <source>새 OMT Audio Only 값</source>
        <translation>The new OMT Audio Only value</translation>
    </message>
    <message>
        <source>OMT Low Bandwidth 설정</source>
        <translation>Sets OMT Low Bandwidth</translation>
    </message>
    <message>
        <source>새 OMT Low Bandwidth 값</source>
        <translation>The new OMT Low Bandwidth value</translation>
    </message>
    <message>
        <source>OMT Suggested Quality 설정</source>
        <translation>Sets OMT Suggested Quality</translation>
    </message>
    <message>
        <source>새 OMT Suggested Quality 값</source>
        <translation>The new OMT Suggested Quality value</translation>
    </message>
    <message>
        <source>Overlay Effect 설정</source>
        <translation>Sets Overlay Effect</translation>
    </message>
    <message>
        <source>새 Overlay Effect 값</source>
        <translation>The new Overlay Effect value</translation>
    </message>
    <message>
        <source>Overlay Property 설정</source>
        <translation>Sets Overlay Property</translation>
    </message>
    <message>
        <source>새 Overlay Property 값</source>
        <translation>The new Overlay Property value</translation>
    </message>
    <message>
        <source>Overlay Type 설정</source>
        <translation>Sets Overlay Type</translation>
    </message>
    <message>
        <source>새 Overlay Type 값</source>
        <translation>The new Overlay Type value</translation>
    </message>
    <message>
        <source>Pan X 설정</source>
        <translation>Sets Pan X</translation>
    </message>
    <message>
        <source>새 Pan X 값</source>
        <translation>The new Pan X value</translation>
    </message>
    <message>
        <source>Pan Y 설정</source>
        <translation>Sets Pan Y</translation>
    </message>
    <message>
        <source>새 Pan Y 값</source>
        <translation>The new Pan Y value</translation>
    </message>
    <message>
        <source>Picture Effect 설정</source>
        <translation>Sets Picture Effect</translation>
    </message>
    <message>
        <source>새 Picture Effect 값</source>
        <translation>The new Picture Effect value</translation>
    </message>
    <message>
        <source>Picture Effect Duration 설정</source>
        <translation>Sets Picture Effect Duration</translation>
    </message>
    <message>
        <source>새 Picture Effect Duration 값</source>
        <translation>The new Picture Effect Duration value</translation>
    </message>
    <message>
        <source>Picture Transition 설정</source>
        <translation>Sets Picture Transition</translation>
    </message>
    <message>
        <source>새 Picture Transition 값</source>
        <translation>The new Picture Transition value</translation>
    </message>
    <message>
        <source>Position 설정</source>
        <translation>Sets Position</translation>
    </message>
    <message>
        <source>새 Position 값</source>
        <translation>The new Position value</translation>
    </message>
    <message>
        <source>Rate 설정</source>
        <translation>Sets Rate</translation>
    </message>
    <message>
        <source>새 Rate 값</source>
        <translation>The new Rate value</translation>
    </message>
    <message>
        <source>Stream Property 설정</source>
        <translation>Sets Stream Property</translation>
    </message>
    <message>
        <source>새 Stream Property 값</source>
        <translation>The new Stream Property value</translation>
    </message>
    <message>
        <source>Virtual Set Property 설정</source>
        <translation>Sets Virtual Set Property</translation>
    </message>
    <message>
        <source>새 Virtual Set Property 값</source>
        <translation>The new Virtual Set Property value</translation>
    </message>
    <message>
        <source>You Tube Property 설정</source>
        <translation>Sets You Tube Property</translation>
    </message>
    <message>
        <source>새 You Tube Property 값</source>
        <translation>The new You Tube Property value</translation>
    </message>
    <message>
        <source>Zoom 설정</source>
        <translation>Sets Zoom</translation>
    </message>
    <message>
        <source>새 Zoom 값</source>
        <translation>The new Zoom value</translation>
    </message>
    <message>
        <source>Sharpen 끄기</source>
        <translation>Turns off Sharpen</translation>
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
        <source>Video Call Audio Source 실행</source>
        <translation>Runs Video Call Audio Source</translation>
    </message>
    <message>
        <source>Video Call Bandwidth 실행</source>
        <translation>Runs Video Call Bandwidth</translation>
    </message>
    <message>
        <source>Video Call Connect 실행</source>
        <translation>Runs Video Call Connect</translation>
    </message>
    <message>
        <source>Video Call Disconnect 실행</source>
        <translation>Runs Video Call Disconnect</translation>
    </message>
    <message>
        <source>Video Call Reconnect 실행</source>
        <translation>Runs Video Call Reconnect</translation>
    </message>
    <message>
        <source>Video Call Code 초기화</source>
        <translation>Resets Video Call Code</translation>
    </message>
    <message>
        <source>Video Call Password 초기화</source>
        <translation>Resets Video Call Password</translation>
    </message>
    <message>
        <source>Video Call Chat 보내기</source>
        <translation>Sends Video Call Chat</translation>
    </message>
    <message>
        <source>Video Call Video Source 실행</source>
        <translation>Runs Video Call Video Source</translation>
    </message>
    <message>
        <source>Video Delay Recording 시작</source>
        <translation>Starts Video Delay Recording</translation>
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
        <source>Overlay Input 1 들여오기</source>
        <translation>Brings in Overlay Input 1</translation>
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
        <source>Overlay Input 2 들여오기</source>
        <translation>Brings in Overlay Input 2</translation>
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
        <source>Overlay Input 3 들여오기</source>
        <translation>Brings in Overlay Input 3</translation>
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
        <source>Overlay Input 4 들여오기</source>
        <translation>Brings in Overlay Input 4</translation>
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
        <source>Overlay Input 5 들여오기</source>
        <translation>Brings in Overlay Input 5</translation>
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
        <source>Overlay Input 6 들여오기</source>
        <translation>Brings in Overlay Input 6</translation>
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
        <source>Overlay Input 7 들여오기</source>
        <translation>Brings in Overlay Input 7</translation>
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
        <source>Overlay Input 8 들여오기</source>
        <translation>Brings in Overlay Input 8</translation>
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
        <source>Overlay Input 2 미리보기에 올리기</source>
        <translation>Puts on preview Overlay Input 2</translation>
    </message>
    <message>
        <source>Overlay Input 3 미리보기에 올리기</source>
        <translation>Puts on preview Overlay Input 3</translation>
    </message>
    <message>
        <source>Overlay Input 4 미리보기에 올리기</source>
        <translation>Puts on preview Overlay Input 4</translation>
    </message>
    <message>
        <source>Overlay Input 5 미리보기에 올리기</source>
        <translation>Puts on preview Overlay Input 5</translation>
    </message>
    <message>
        <source>Overlay Input 6 미리보기에 올리기</source>
        <translation>Puts on preview Overlay Input 6</translation>
    </message>
    <message>
        <source>Overlay Input 7 미리보기에 올리기</source>
        <translation>Puts on preview Overlay Input 7</translation>
    </message>
    <message>
        <source>Overlay Input 8 미리보기에 올리기</source>
        <translation>Puts on preview Overlay Input 8</translation>
    </message>
    <message>
        <source>Multi View Overlay 설정</source>
        <translation>Sets Multi View Overlay</translation>
    </message>
    <message>
        <source>새 Multi View Overlay 값</source>
        <translation>The new Multi View Overlay value</translation>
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
        <source>Script Dynamic 시작</source>
        <translation>Starts Script Dynamic</translation>
    </message>
    <message>
        <source>Script 중지</source>
        <translation>Stops Script</translation>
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
        <source>리플레이 채널</source>
        <translation>The replay channel</translation>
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
        <source>Replay Last Event Text Camera 덧붙이기</source>
        <translation>Appends Replay Last Event Text Camera</translation>
    </message>
    <message>
        <source>Replay Selected Event Text 덧붙이기</source>
        <translation>Appends Replay Selected Event Text</translation>
    </message>
    <message>
        <source>Replay Selected Event Text Camera 덧붙이기</source>
        <translation>Appends Replay Selected Event Text Camera</translation>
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
        <source>Replay Speed 변경</source>
        <translation>Changes Replay Speed</translation>
    </message>
    <message>
        <source>Replay Last Event 복사</source>
        <translation>Copies Replay Last Event</translation>
    </message>
    <message>
        <source>Replay Selected Event 복사</source>
        <translation>Copies Replay Selected Event</translation>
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
        <source>Replay Last Event 내보내기</source>
        <translation>Exports Replay Last Event</translation>
    </message>
    <message>
        <source>Replay Selected Events 내보내기</source>
        <translation>Exports Replay Selected Events</translation>
    </message>
    <message>
        <source>Replay Fast Backward 실행</source>
        <translation>Runs Replay Fast Backward</translation>
    </message>
    <message>
        <source>Replay Fast Forward 실행</source>
        <translation>Runs Replay Fast Forward</translation>
    </message>
    <message>
        <source>Replay Frames 이동</source>
        <translation>Jumps Replay Frames</translation>
    </message>
    <message>
        <source>Replay Frames Accelerated Fast 이동</source>
        <translation>Jumps Replay Frames Accelerated Fast</translation>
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
        <source>Replay Last Event Camera 켜기</source>
        <translation>Turns on Replay Last Event Camera</translation>
    </message>
    <message>
        <source>Replay Last Event Single Camera 켜기</source>
        <translation>Turns on Replay Last Event Single Camera</translation>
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
        <source>Replay Mark In Out Live 실행</source>
        <translation>Runs Replay Mark In Out Live</translation>
    </message>
    <message>
        <source>Replay Mark In Out Live Future 실행</source>
        <translation>Runs Replay Mark In Out Live Future</translation>
    </message>
    <message>
        <source>Replay Mark In Out Recorded 실행</source>
        <translation>Runs Replay Mark In Out Recorded</translation>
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
        <source>Replay Selected Event 이동</source>
        <translation>Moves Replay Selected Event</translation>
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
        <source>Replay Selected Out Point 이동</source>
        <translation>Moves Replay Selected Out Point</translation>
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
        <source>Replay Events By ID 재생</source>
        <translation>Plays Replay Events By ID</translation>
    </message>
    <message>
        <source>Replay Events By ID To Output 재생</source>
        <translation>Plays Replay Events By ID To Output</translation>
    </message>
    <message>
        <source>Replay Event To Output 재생</source>
        <translation>Plays Replay Event To Output</translation>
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
        <source>Replay Selected Event Camera 켜기</source>
        <translation>Turns on Replay Selected Event Camera</translation>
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
        <source>Replay Event Text Camera By ID 설정</source>
        <translation>Sets Replay Event Text Camera By ID</translation>
    </message>
    <message>
        <source>Replay Last Event Text 설정</source>
        <translation>Sets Replay Last Event Text</translation>
    </message>
    <message>
        <source>Replay Last Event Text Camera 설정</source>
        <translation>Sets Replay Last Event Text Camera</translation>
    </message>
    <message>
        <source>Replay Selected Event Text 설정</source>
        <translation>Sets Replay Selected Event Text</translation>
    </message>
    <message>
        <source>Replay Selected Event Text Camera 설정</source>
        <translation>Sets Replay Selected Event Text Camera</translation>
    </message>
    <message>
        <source>Replay Speed 설정</source>
        <translation>Sets Replay Speed</translation>
    </message>
    <message>
        <source>Replay Timecode 설정</source>
        <translation>Sets Replay Timecode</translation>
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
        <source>NDI Command 실행</source>
        <translation>Runs NDI Command</translation>
    </message>
    <message>
        <source>NDI Source By Index 선택</source>
        <translation>Selects NDI Source By Index</translation>
    </message>
    <message>
        <source>NDI Source By Name 선택</source>
        <translation>Selects NDI Source By Name</translation>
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
        <source>새 NDI Audio 값</source>
        <translation>The new NDI Audio value</translation>
    </message>
    <message>
        <source>NDI Audio Only 설정</source>
        <translation>Sets NDI Audio Only</translation>
    </message>
    <message>
        <source>새 NDI Audio Only 값</source>
        <translation>The new NDI Audio Only value</translation>
    </message>
    <message>
        <source>NDI Low Bandwidth 설정</source>
        <translation>Sets NDI Low Bandwidth</translation>
    </message>
    <message>
        <source>새 NDI Low Bandwidth 값</source>
        <translation>The new NDI Low Bandwidth value</translation>
    </message>
    <message>
        <source>NDI Low Latency 설정</source>
        <translation>Sets NDI Low Latency</translation>
    </message>
    <message>
        <source>새 NDI Low Latency 값</source>
        <translation>The new NDI Low Latency value</translation>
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
        <source>PTZ Virtual Input 만들기</source>
        <translation>Creates PTZ Virtual Input</translation>
    </message>
    <message>
        <source>PTZ Focus 자동</source>
        <translation>Runs automatic PTZ Focus</translation>
    </message>
    <message>
        <source>속도 (0부터 1까지)</source>
        <translation>The speed (0 to 1)</translation>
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
        <source>PTZ To Virtual Input Position By Index 이동</source>
        <translation>Moves PTZ To Virtual Input Position By Index</translation>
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
        <source>Preset 저장</source>
        <translation>Saves Preset</translation>
    </message>
    <message>
        <source>Data Source Auto Next 끄기</source>
        <translation>Turns off Data Source Auto Next</translation>
    </message>
    <message>
        <source>데이터 소스 이름</source>
        <translation>The name of the data source</translation>
    </message>
    <message>
        <source>Data Source Auto Next 켜기</source>
        <translation>Turns on Data Source Auto Next</translation>
    </message>
    <message>
        <source>Data Source Auto Next 켜기/끄기 전환</source>
        <translation>Toggles Data Source Auto Next</translation>
    </message>
    <message>
        <source>Data Source Row 다음으로</source>
        <translation>Goes to the next Data Source Row</translation>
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
        <source>Data Source Row 선택</source>
        <translation>Selects Data Source Row</translation>
    </message>
    <message>
        <source>Browser Back 실행</source>
        <translation>Runs Browser Back</translation>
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
        <source>Browser 다시 읽기</source>
        <translation>Reloads Browser</translation>
    </message>
    <message>
        <source>Comment Filter 실행</source>
        <translation>Runs Comment Filter</translation>
    </message>
    <message>
        <source>Comment 숨기기</source>
        <translation>Hides Comment</translation>
    </message>
    <message>
        <source>Comment Hide Message 실행</source>
        <translation>Runs Comment Hide Message</translation>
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
        <source>Comment Skip 실행</source>
        <translation>Runs Comment Skip</translation>
    </message>
    <message>
        <source>Comment Unhide Message 실행</source>
        <translation>Runs Comment Unhide Message</translation>
    </message>
    <message>
        <source>Comment Property 설정</source>
        <translation>Sets Comment Property</translation>
    </message>
    <message>
        <source>새 Comment Property 값</source>
        <translation>The new Comment Property value</translation>
    </message>
    <message>
        <source>Live Pen Background 실행</source>
        <translation>Runs Live Pen Background</translation>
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
        <source>Live Pen Draw 실행</source>
        <translation>Runs Live Pen Draw</translation>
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
        <source>Live Pen Freeze 실행</source>
        <translation>Runs Live Pen Freeze</translation>
    </message>
    <message>
        <source>Live Pen Freeze Toggle 실행</source>
        <translation>Runs Live Pen Freeze Toggle</translation>
    </message>
    <message>
        <source>Live Pen Laser 실행</source>
        <translation>Runs Live Pen Laser</translation>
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
        <source>Live Pen Redo 실행</source>
        <translation>Runs Live Pen Redo</translation>
    </message>
    <message>
        <source>Live Pen Drawing 저장</source>
        <translation>Saves Live Pen Drawing</translation>
    </message>
    <message>
        <source>Live Pen Smoothing 실행</source>
        <translation>Runs Live Pen Smoothing</translation>
    </message>
    <message>
        <source>Live Pen Tool 실행</source>
        <translation>Runs Live Pen Tool</translation>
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
        <source>Live Pen Window 표시/숨기기 전환</source>
        <translation>Shows or hides Live Pen Window</translation>
    </message>
    <message>
        <source>Accent 설정</source>
        <translation>Sets Accent</translation>
    </message>
    <message>
        <source>Channel Bug 설정</source>
        <translation>Sets Channel Bug</translation>
    </message>
    <message>
        <source>Clock Format 실행</source>
        <translation>Runs Clock Format</translation>
    </message>
    <message>
        <source>Clock 설정</source>
        <translation>Sets Clock</translation>
    </message>
    <message>
        <source>Headline 추가</source>
        <translation>Adds Headline</translation>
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
        <source>Headline 이전으로</source>
        <translation>Goes to the previous Headline</translation>
    </message>
    <message>
        <source>Headline 제거</source>
        <translation>Removes Headline</translation>
    </message>
    <message>
        <source>Headline 선택</source>
        <translation>Selects Headline</translation>
    </message>
    <message>
        <source>Headline Text 설정</source>
        <translation>Sets Headline Text</translation>
    </message>
    <message>
        <source>Headlines 설정</source>
        <translation>Sets Headlines</translation>
    </message>
    <message>
        <source>Layout Background 실행</source>
        <translation>Runs Layout Background</translation>
    </message>
    <message>
        <source>Layout Background Colour 실행</source>
        <translation>Runs Layout Background Colour</translation>
    </message>
    <message>
        <source>Layout Box Focus 실행</source>
        <translation>Runs Layout Box Focus</translation>
    </message>
    <message>
        <source>Layout Box Person 실행</source>
        <translation>Runs Layout Box Person</translation>
    </message>
    <message>
        <source>Layout 지우기</source>
        <translation>Clears Layout</translation>
    </message>
    <message>
        <source>Layout Framing 실행</source>
        <translation>Runs Layout Framing</translation>
    </message>
    <message>
        <source>Layout Gap 실행</source>
        <translation>Runs Layout Gap</translation>
    </message>
    <message>
        <source>Layout Material 추가</source>
        <translation>Adds Layout Material</translation>
    </message>
    <message>
        <source>Layout Material 지우기</source>
        <translation>Clears Layout Material</translation>
    </message>
    <message>
        <source>Layout Material 이동</source>
        <translation>Moves Layout Material</translation>
    </message>
    <message>
        <source>Layout Material 다음으로</source>
        <translation>Goes to the next Layout Material</translation>
    </message>
    <message>
        <source>Layout Material Prev 실행</source>
        <translation>Runs Layout Material Prev</translation>
    </message>
    <message>
        <source>Layout Material 제거</source>
        <translation>Removes Layout Material</translation>
    </message>
    <message>
        <source>Layout Material 선택</source>
        <translation>Selects Layout Material</translation>
    </message>
    <message>
        <source>Layout Material 표시</source>
        <translation>Shows Layout Material</translation>
    </message>
    <message>
        <source>Layout Name Tags 끄기</source>
        <translation>Turns off Layout Name Tags</translation>
    </message>
    <message>
        <source>Layout Name Tags 켜기</source>
        <translation>Turns on Layout Name Tags</translation>
    </message>
    <message>
        <source>Layout Name Tags 켜기/끄기 전환</source>
        <translation>Toggles Layout Name Tags</translation>
    </message>
    <message>
        <source>Layout Options 실행</source>
        <translation>Runs Layout Options</translation>
    </message>
    <message>
        <source>Layout 설정</source>
        <translation>Sets Layout</translation>
    </message>
    <message>
        <source>Layout Box 설정</source>
        <translation>Sets Layout Box</translation>
    </message>
    <message>
        <source>Layout Size Guides 실행</source>
        <translation>Runs Layout Size Guides</translation>
    </message>
    <message>
        <source>Layout Style 실행</source>
        <translation>Runs Layout Style</translation>
    </message>
    <message>
        <source>Layout Boxes 맞바꾸기</source>
        <translation>Swaps Layout Boxes</translation>
    </message>
    <message>
        <source>News Bar Apply 실행</source>
        <translation>Runs News Bar Apply</translation>
    </message>
    <message>
        <source>News Bar Colour 실행</source>
        <translation>Runs News Bar Colour</translation>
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
        <source>News Bar Palette 실행</source>
        <translation>Runs News Bar Palette</translation>
    </message>
    <message>
        <source>News Bar Parts 실행</source>
        <translation>Runs News Bar Parts</translation>
    </message>
    <message>
        <source>News Bar Revert 실행</source>
        <translation>Runs News Bar Revert</translation>
    </message>
    <message>
        <source>News Bar Row 실행</source>
        <translation>Runs News Bar Row</translation>
    </message>
    <message>
        <source>News Bar 설정</source>
        <translation>Sets News Bar</translation>
    </message>
    <message>
        <source>News Bar Template 실행</source>
        <translation>Runs News Bar Template</translation>
    </message>
    <message>
        <source>News Date 실행</source>
        <translation>Runs News Date</translation>
    </message>
    <message>
        <source>News Guide Placeholders 실행</source>
        <translation>Runs News Guide Placeholders</translation>
    </message>
    <message>
        <source>News Guides 실행</source>
        <translation>Runs News Guides</translation>
    </message>
    <message>
        <source>News Settings 실행</source>
        <translation>Runs News Settings</translation>
    </message>
    <message>
        <source>Outlet 추가</source>
        <translation>Adds Outlet</translation>
    </message>
    <message>
        <source>Outlet 제거</source>
        <translation>Removes Outlet</translation>
    </message>
    <message>
        <source>Outlet 갱신</source>
        <translation>Updates Outlet</translation>
    </message>
    <message>
        <source>Person 추가</source>
        <translation>Adds Person</translation>
    </message>
    <message>
        <source>Person Assign 실행</source>
        <translation>Runs Person Assign</translation>
    </message>
    <message>
        <source>Person 제거</source>
        <translation>Removes Person</translation>
    </message>
    <message>
        <source>Person 갱신</source>
        <translation>Updates Person</translation>
    </message>
    <message>
        <source>Program Bug 설정</source>
        <translation>Sets Program Bug</translation>
    </message>
    <message>
        <source>Quote Highlight 추가</source>
        <translation>Adds Quote Highlight</translation>
    </message>
    <message>
        <source>Quote Pullout 추가</source>
        <translation>Adds Quote Pullout</translation>
    </message>
    <message>
        <source>Quote Apply 실행</source>
        <translation>Runs Quote Apply</translation>
    </message>
    <message>
        <source>Quote 자동</source>
        <translation>Runs automatic Quote</translation>
    </message>
    <message>
        <source>Quote Background 실행</source>
        <translation>Runs Quote Background</translation>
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
        <source>Quote Headline Width 실행</source>
        <translation>Runs Quote Headline Width</translation>
    </message>
    <message>
        <source>Quote Item 추가</source>
        <translation>Adds Quote Item</translation>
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
        <source>Quote Item 이동</source>
        <translation>Moves Quote Item</translation>
    </message>
    <message>
        <source>Quote Item New 실행</source>
        <translation>Runs Quote Item New</translation>
    </message>
    <message>
        <source>Quote Item 다음으로</source>
        <translation>Goes to the next Quote Item</translation>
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
        <source>Quote Item 선택</source>
        <translation>Selects Quote Item</translation>
    </message>
    <message>
        <source>Quote Item 설정</source>
        <translation>Sets Quote Item</translation>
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
        <source>Quote Poster 실행</source>
        <translation>Runs Quote Poster</translation>
    </message>
    <message>
        <source>Quote Post Image 실행</source>
        <translation>Runs Quote Post Image</translation>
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
        <source>Quote Revert 실행</source>
        <translation>Runs Quote Revert</translation>
    </message>
    <message>
        <source>Quote Row 추가</source>
        <translation>Adds Quote Row</translation>
    </message>
    <message>
        <source>Quote Row 이동</source>
        <translation>Moves Quote Row</translation>
    </message>
    <message>
        <source>Quote Row 제거</source>
        <translation>Removes Quote Row</translation>
    </message>
    <message>
        <source>Quote Rows 실행</source>
        <translation>Runs Quote Rows</translation>
    </message>
    <message>
        <source>Quote Row 설정</source>
        <translation>Sets Quote Row</translation>
    </message>
    <message>
        <source>Quote Row Steps 실행</source>
        <translation>Runs Quote Row Steps</translation>
    </message>
    <message>
        <source>Quote Page 선택</source>
        <translation>Selects Quote Page</translation>
    </message>
    <message>
        <source>Quote 설정</source>
        <translation>Sets Quote</translation>
    </message>
    <message>
        <source>Quote Highlight 설정</source>
        <translation>Sets Quote Highlight</translation>
    </message>
    <message>
        <source>Quote Template 설정</source>
        <translation>Sets Quote Template</translation>
    </message>
    <message>
        <source>Quote Text 설정</source>
        <translation>Sets Quote Text</translation>
    </message>
    <message>
        <source>Quote Size 실행</source>
        <translation>Runs Quote Size</translation>
    </message>
    <message>
        <source>Quote Stage 실행</source>
        <translation>Runs Quote Stage</translation>
    </message>
    <message>
        <source>Quote Step 실행</source>
        <translation>Runs Quote Step</translation>
    </message>
    <message>
        <source>Quote Verdict 실행</source>
        <translation>Runs Quote Verdict</translation>
    </message>
    <message>
        <source>Safe Profile 실행</source>
        <translation>Runs Safe Profile</translation>
    </message>
    <message>
        <source>Sign Input 실행</source>
        <translation>Runs Sign Input</translation>
    </message>
    <message>
        <source>Sign Mode 실행</source>
        <translation>Runs Sign Mode</translation>
    </message>
    <message>
        <source>Sign 끄기</source>
        <translation>Turns off Sign</translation>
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
        <source>Sign Size 실행</source>
        <translation>Runs Sign Size</translation>
    </message>
    <message>
        <source>Source 지우기</source>
        <translation>Clears Source</translation>
    </message>
    <message>
        <source>Source 설정</source>
        <translation>Sets Source</translation>
    </message>
    <message>
        <source>Theme 설정</source>
        <translation>Sets Theme</translation>
    </message>
    <message>
        <source>Ticker 추가</source>
        <translation>Adds Ticker</translation>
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
        <source>Weather 지우기</source>
        <translation>Clears Weather</translation>
    </message>
    <message>
        <source>Weather 설정</source>
        <translation>Sets Weather</translation>
    </message>
    <message>
        <source>Weather Source 실행</source>
        <translation>Runs Weather Source</translation>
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
</context>
<context>
    <name>UvcPtz</name>
    <message>
        <source>UVC 카메라를 찾을 수 없습니다 (USB 카메라가 아니거나 연결되어 있지 않음)</source>
        <translation>No UVC camera found (not a USB camera, or not connected)</translation>
    </message>
    <message>
        <source>UVC 카메라의 USB 장치를 열 수 없습니다</source>
        <translation>Cannot open the UVC camera's USB device</translation>
    </message>
    <message>
        <source>이 카메라에는 UVC 카메라 제어(팬·틸트·줌)가 없습니다</source>
        <translation>This camera has no UVC camera controls (pan, tilt, zoom)</translation>
    </message>
    <message>
        <source>이 카메라는 팬·틸트·줌을 지원하지 않습니다</source>
        <translation>This camera supports no pan, tilt or zoom</translation>
    </message>
</context>
</TS>
