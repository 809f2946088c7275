/*
 * Builds the settings of one card in two passes over a single QuoteSettings: a base story that
 * several templates share, then a switch on the card template that replaces or adds what that
 * template needs. The second pass relies on the first, since many cases change a few fields and
 * keep the rest: the Versus case swaps the two quotes but keeps the names and titles. Highlight
 * spans are searched for in the text just assigned, so they follow its wording. The shared names
 * are constants, and no call leaves state behind for the next.
 */
#include "news/quotes/quotesamples.h"

#include "news/core/sourcelabel.h"

namespace tolv::news {

namespace {

// The sample's invented names.
const QString kFirstSpeaker = QStringLiteral("서하준");
// The Post case reuses this name as its account and in its source line, so the post reads as the
// second speaker's own.
const QString kSecondSpeaker = QStringLiteral("문가은");
// Takes the first speaker's place in the FactCheck case.
const QString kCritic = QStringLiteral("남궁태오");
const QString kDaily = QStringLiteral("한빛일보");

// The span of the first occurrence of phrase in text; none when absent.
QList<TextSpan> highlightOf(const QString& text, const QString& phrase)
{
    // Positions count UTF-16 units, so a Hangul syllable and a space count one each. The cast
    // narrows Qt's wider index type to int.
    const int at = int(text.indexOf(phrase));
    if (at < 0)
        return {};
    // The second number is the end, one past the last unit. The FactCheck phrase starts at 18 and
    // is 8 long, which gives {18, 26}.
    return {TextSpan{at, at + int(phrase.size())}};
}

// A 2026 November date: with a day "2026-11-DD", else "2026-11".
SourceDate novemberDate(int day)
{
    // The day is padded to two digits with a zero, so 9 would give "2026-11-09". Zero or a
    // negative day selects the form without a day.
    const QString text = day > 0 ? QStringLiteral("%1-%2-%3").arg(2026).arg(11).arg(day, 2, 10, QLatin1Char('0'))
                                 : QStringLiteral("%1-%2").arg(2026).arg(11);
    SourceDate date;
    parseSourceDate(text, &date);
    return date;
}

// Writes the fields without looking at the template. Whatever a case in fillTemplate doesn't
// replace stays in the sample, such as the verified mark on a Post.
void fillBase(QuoteSettings& s)
{
    // A reference, so the writes below land in s itself; the same holds for the second speaker.
    QuoteSpeaker& first = s.speakers[0];
    first.name = kFirstSpeaker;
    first.title = QStringLiteral("정책연구소장");
    first.text = QStringLiteral("공급 일정 공개가 먼저입니다");
    first.context = QStringLiteral("11월 9일, 시의회");
    QuoteSpeaker& second = s.speakers[1];
    second.name = kSecondSpeaker;
    second.title = QStringLiteral("경제학과 교수");
    second.text = QStringLiteral("예산은 한정돼 있습니다");
    s.text = QStringLiteral("오늘 시의회 토론회에서 청년 주거 지원 예산을 두고 긴 이야기가 오갔습니다.");
    s.headline = QStringLiteral("도시철도 2호선 연장 착공 1년 연기");
    s.source.provider = kDaily;
    s.account = kFirstSpeaker;
    s.platform = QStringLiteral("페이스북");
    s.verified = true;
}

// Needs s.cardTemplate set and fillBase already run. The switch has no default, so a compiler that
// warns about unhandled enumerators can point out a template added later.
void fillTemplate(QuoteSettings& s)
{
    using T = QuoteTemplate;
    switch (s.cardTemplate) {
    case T::Headline:
        s.headline = QStringLiteral("한빛시 도시철도 2호선\n착공 1년 연기");
        break;
    case T::Portrait: {
        QuoteSpeaker& first = s.speakers[0];
        first.text = QStringLiteral("청년 주거 예산은 줄이는 것보다 제때 쓰는 것이 먼저입니다");
        // The search must come after the new text is assigned: offsets found in the base quote
        // would mark the wrong words.
        first.highlights = highlightOf(first.text, QStringLiteral("제때 쓰는 것이 먼저"));
        first.context = QStringLiteral("11월 9일, 시의회 토론회");
        break;
    }
    case T::Document:
        s.section = QStringLiteral("보도자료");
        s.source.provider = QStringLiteral("한빛시 교통정책과");
        // The base story carries no date; this one is complete, 2026-11-10.
        s.source.date = novemberDate(10);
        s.note = QStringLiteral("교통정책과-2481");
        s.headline = QStringLiteral("도시철도 2호선 연장 구간 착공 일정 조정");
        s.text = QStringLiteral("한빛시는 도시철도 2호선 연장 구간의 착공 시기를 2027년 하반기로 조정한다.\n\n"
                                "지반 조사 결과 예상보다 단단한 암반층이 확인돼 터널 공법을 바꾸기로 했다. "
                                "공법 변경에 따른 추가 예산은 다음 달 시의회에 보고할 예정이다.");
        s.highlights = highlightOf(s.text, QStringLiteral("착공 시기를 2027년 하반기로 조정한다"));
        break;
    case T::Post:
        s.account = kSecondSpeaker;
        s.handle = QStringLiteral("@gaeun_moon_econ");
        // The base story names a platform, which has to be removed here or it would stay in the
        // post.
        s.platform.clear();
        s.posted = QStringLiteral("오후 3:12 · 2026년 11월 9일");
        s.text = QStringLiteral("예산은 한정돼 있습니다. 속도와 대상을 함께 잡으려면 공급 일정부터 구 단위로 공개해야 합니다.");
        // Four counts in one string with vertical bars between them. A comma couldn't separate
        // them, as "2,104" contains one.
        s.note = QStringLiteral("128|342|2,104|5.1만");
        s.source.provider = kSecondSpeaker + QStringLiteral(" 교수 계정");
        break;
    case T::PhotoPost:
        s.account = QStringLiteral("hanbit_city_official");
        s.platform.clear();
        s.posted = QStringLiteral("11월 9일");
        s.note = QStringLiteral("좋아요 1,284개");
        s.text = QStringLiteral("한빛천 산책로 새 단장을 마쳤습니다. 이번 주말부터 야간 조명도 켭니다.");
        s.source.provider = QStringLiteral("한빛시 공식 계정");
        break;
    case T::Comments:
        s.headline = QStringLiteral("▶ 한빛시 예산 토론회 다시 보기");
        s.note = QStringLiteral("1,204개");
        // Rows are filled by position. The empty braces hold the third place, which the Number
        // case uses for a unit; without them the comment text would slide into it.
        s.items = {QuoteItem{QStringLiteral("산책하는고양이"), QStringLiteral("312"), {},
                       QStringLiteral("공급 일정을 구별로 공개하자는 제안 좋네요."), QStringLiteral("2일 전")},
                   QuoteItem{QStringLiteral("출근길버스"), QStringLiteral("88"), {},
                       QStringLiteral("대상 확대도 같이 논의됐으면 합니다."), QStringLiteral("1일 전")},
                   QuoteItem{QStringLiteral("한빛천러너"), QStringLiteral("41"), {},
                       QStringLiteral("착공이 늦어지면 버스 노선이라도 먼저 늘려 주세요."), QStringLiteral("5시간 전")}};
        s.source.provider = QStringLiteral("한빛방송 영상 댓글");
        // Set for Comments, Chat and FactCheck; the other templates keep the default of
        // QuoteSettings.
        s.itemSteps = 0;
        break;
    case T::Chat:
        s.account = QStringLiteral("박○○");
        // The last value alternates 0, 1, 0, 1 and tells the two sides of the conversation apart.
        s.items = {QuoteItem{{}, {}, {}, QStringLiteral("내일 회의 자료 받으셨어요?"), QStringLiteral("오후 2:10"), 0},
                   QuoteItem{{}, {}, {}, QStringLiteral("네, 방금 받았습니다"), QStringLiteral("오후 2:11"), 1},
                   QuoteItem{{}, {}, {}, QStringLiteral("예산 부분은 발표 전까지 공개하지 말아 주세요"),
                       QStringLiteral("오후 2:11"), 0},
                   QuoteItem{{}, {}, {}, QStringLiteral("알겠습니다"), QStringLiteral("오후 2:12"), 1}};
        s.source.provider = QStringLiteral("시청자");
        s.itemSteps = 0;
        break;
    case T::Number:
        s.headline = QStringLiteral("10월 한빛시 고용 동향");
        // Values are display text, not numbers: "52만 4천" mixes digits with Korean number words,
        // and the unit stands apart in the third place.
        s.items = {QuoteItem{QStringLiteral("취업자"), QStringLiteral("52만 4천"), QStringLiteral("명"),
                       QStringLiteral("1년 전보다 늘어"), QStringLiteral("▲ 1만 2천 명")},
                   QuoteItem{QStringLiteral("고용률"), QStringLiteral("62.8"), QStringLiteral("%"),
                       QStringLiteral("10월 기준 가장 높아"), QStringLiteral("▲ 0.6%p")}};
        s.source.provider = QStringLiteral("한빛시 통계과");
        // Day 0 leaves the month alone, "2026-11", which suits a monthly statistic.
        s.source.date = novemberDate(0);
        break;
    case T::Bars:
        s.headline = QStringLiteral("청년 주거 지원, 가장 먼저 할 일은?");
        // The shares run from largest to smallest and add up to 100: 42.5 + 31.2 + 18.4 + 7.9. An
        // edit to one needs a matching edit to another.
        s.items = {QuoteItem{QStringLiteral("공급 일정 공개"), QStringLiteral("42.5"), {}, {}, {}},
                   QuoteItem{QStringLiteral("대상 확대"), QStringLiteral("31.2"), {}, {}, {}},
                   QuoteItem{QStringLiteral("임대료 지원"), QStringLiteral("18.4"), {}, {}, {}},
                   QuoteItem{QStringLiteral("잘 모름"), QStringLiteral("7.9"), {}, {}, {}}};
        s.note = QStringLiteral("11월 7~8일 · 한빛시 18세 이상 1,002명 · 무선 전화 면접 · 표본오차 ±3.1%p (95% 신뢰수준)");
        s.source.provider = QStringLiteral("누리리서치(") + kDaily + QStringLiteral(")");
        break;
    case T::Timeline:
        s.headline = QStringLiteral("도시철도 2호선 연장 경과");
        s.items = {QuoteItem{QStringLiteral("2023. 3."), {}, {}, QStringLiteral("연장 계획 발표"), {}},
                   QuoteItem{QStringLiteral("2024. 9."), {}, {}, QStringLiteral("기본 설계 완료"), {}},
                   QuoteItem{QStringLiteral("2025. 11."), {}, {}, QStringLiteral("지반 조사 시작"), {}},
                   QuoteItem{QStringLiteral("2026. 11."), {}, {}, QStringLiteral("착공 1년 연기 발표"), {}}};
        s.source.provider = QStringLiteral("한빛시");
        break;
    case T::FactCheck:
        // Only the name and title change; the claim being checked goes in s.text, not in the
        // speaker's quote.
        s.speakers[0].name = kCritic;
        s.speakers[0].title = QStringLiteral("시사평론가");
        s.text = QStringLiteral("올해 청년 주거 예산이 지난해의 절반으로 줄었다");
        s.highlights = highlightOf(s.text, QStringLiteral("절반으로 줄었다"));
        s.verdict = QuoteVerdict::MostlyFalse;
        s.note = QStringLiteral("본예산 기준 18% 줄었고, 추가경정예산을 더하면 지난해와 비슷합니다.");
        s.source.provider = QStringLiteral("한빛시 2026년 예산서");
        s.itemSteps = 0;
        break;
    case T::Versus:
        s.headline = QStringLiteral("버스 요금 조정, 어떻게 보나");
        // Each side gives two arguments, one per line, under the names and titles of the base
        // story.
        s.speakers[0].text = QStringLiteral("운영 적자가 3년째 이어지고 있다\n노선을 지키려면 요금 조정이 필요하다");
        s.speakers[1].text = QStringLiteral("시민 부담이 먼저 늘어난다\n노선 효율화가 먼저다");
        s.source.provider = QStringLiteral("11월 9일 시의회 토론회");
        break;
    case T::Notice:
        s.section = QStringLiteral("안내");
        s.headline = QStringLiteral("청년 주거 지원 설명회");
        s.items = {QuoteItem{QStringLiteral("일시"), {}, {}, QStringLiteral("11월 20일(목) 오후 2시"), {}},
                   QuoteItem{QStringLiteral("장소"), {}, {}, QStringLiteral("rivu 별관 2층 대회의실"), {}},
                   QuoteItem{QStringLiteral("대상"), {}, {}, QStringLiteral("한빛시에 사는 만 19~39세"), {}},
                   QuoteItem{QStringLiteral("문의"), {}, {}, QStringLiteral("한빛시 주거정책과 000-0000"), {}}};
        s.note = QStringLiteral("사전 신청 없이 누구나 참석할 수 있습니다.");
        s.source.provider = QStringLiteral("한빛시");
        break;
    case T::Speech:
    case T::Speech2:
    case T::Article:
    case T::Sns:
    case T::Tablet:
    case T::Phone:
        break; // the base article as it is
    }
}

} // namespace

QuoteSettings quoteTemplateSample(QuoteTemplate t)
{
    QuoteSettings s;
    s.cardTemplate = t;
    // The base has to come first. Run after fillTemplate, it would put the first speaker back as
    // the account of a Post.
    fillBase(s);
    fillTemplate(s);
    return s;
}

} // namespace tolv::news
