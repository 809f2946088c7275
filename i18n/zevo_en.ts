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
</TS>
