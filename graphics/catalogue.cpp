/*
 * Keeps the fixed tables of graphic styles, palettes and groups, and turns a one-line text such as
 * "rings|red" into graphic settings and back. The constant tables are copied once, on first use,
 * into static lists, and the lookups hand out pointers into those lists. Names stay untranslated
 * in the lists and are translated each time one is asked for. parseSpec starts from a base look,
 * lays the style, the palette and then single colours over it, and derives the palette key from
 * the final colours. specOf writes a text that parseSpec reads back, while signature spells out
 * the colours whatever the palette.
 */
#include "graphics/catalogue.h"

#include "engine/valuetext.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace tolv::graphics {

namespace {

// Must equal the context written in the QT_TRANSLATE_NOOP entries of the tables below. With
// another context the lookup finds no translation and the source text is shown instead.
const char* const kContext = "Graphics";

struct StyleRow {
    // Stored in settings and written into spec texts, so changing a key makes texts saved with the
    // old one fail in parseSpec. It may not contain "|", which separates the parts there.
    const char* key;
    const char* name;
    const char* use;
    Group group;
};

// The catalogue, in the order every list built from it keeps.
constexpr StyleRow kStyles[] = {
    {"studio.beams", QT_TRANSLATE_NOOP("Graphics", "스튜디오 조명"),
     QT_TRANSLATE_NOOP("Graphics", "뉴스·토크 스튜디오: 위에서 내려오는 빛줄기와 바닥 반사"), Group::News},
    {"news.glass", QT_TRANSLATE_NOOP("Graphics", "유리 띠"),
     QT_TRANSLATE_NOOP("Graphics", "뉴스 오프닝·헤드라인 뒤: 비스듬한 유리 띠와 빛줄기"), Group::News},
    {"world.dots", QT_TRANSLATE_NOOP("Graphics", "세계 지도 점"),
     QT_TRANSLATE_NOOP("Graphics", "점으로 그린 세계 지도: 국제 뉴스·해외 연결"), Group::News},
    {"grid.floor", QT_TRANSLATE_NOOP("Graphics", "원근 격자"),
     QT_TRANSLATE_NOOP("Graphics", "지평선까지 뻗은 격자 바닥: 기술·데이터 코너"), Group::News},
    {"hex.mesh", QT_TRANSLATE_NOOP("Graphics", "육각 메시"),
     QT_TRANSLATE_NOOP("Graphics", "빛나는 육각형 망: 과학·IT·데이터 뉴스"), Group::News},
    {"rings", QT_TRANSLATE_NOOP("Graphics", "동심원"),
     QT_TRANSLATE_NOOP("Graphics", "번지는 원과 레이더 눈금: 속보·분석 화면"), Group::News},
    {"board.election", QT_TRANSLATE_NOOP("Graphics", "개표 보드"),
     QT_TRANSLATE_NOOP("Graphics", "유리판과 막대 칸: 선거 개표·여론조사 결과"), Group::News},
    {"board.weather", QT_TRANSLATE_NOOP("Graphics", "날씨 보드"),
     QT_TRANSLATE_NOOP("Graphics", "하늘과 구름, 오른쪽에 정보 판: 날씨·생활 정보"), Group::News},
    {"newsroom.depth", QT_TRANSLATE_NOOP("Graphics", "뉴스룸 깊이"),
     QT_TRANSLATE_NOOP("Graphics", "초점 밖으로 흐려진 뉴스룸: 모니터 벽과 조명, 앵커 책상"), Group::News},
    {"city.skyline", QT_TRANSLATE_NOOP("Graphics", "도시 스카이라인"),
     QT_TRANSLATE_NOOP("Graphics", "빌딩 윤곽선과 창 불빛: 지역·사회 뉴스, 저녁 뉴스"), Group::News},
    {"data.chart", QT_TRANSLATE_NOOP("Graphics", "데이터 차트"),
     QT_TRANSLATE_NOOP("Graphics", "모눈 위의 꺾은선과 막대: 경제·여론·통계 코너"), Group::News},
    {"globe.wire", QT_TRANSLATE_NOOP("Graphics", "선 지구본"),
     QT_TRANSLATE_NOOP("Graphics", "경선·위선으로 그린 지구본과 궤도: 국제·외교 뉴스"), Group::News},
    {"map.contour", QT_TRANSLATE_NOOP("Graphics", "등고선 지도"),
     QT_TRANSLATE_NOOP("Graphics", "지형 등고선과 위치 표시: 지역·재난·기상 뉴스"), Group::News},
    {"ticker.band", QT_TRANSLATE_NOOP("Graphics", "티커 띠"),
     QT_TRANSLATE_NOOP("Graphics", "가로로 겹친 띠와 속도선: 헤드라인·뉴스 속보 뒤"), Group::News},
    {"breaking.pulse", QT_TRANSLATE_NOOP("Graphics", "속보 펄스"),
     QT_TRANSLATE_NOOP("Graphics", "가운데서 퍼지는 굵은 빛 고리: 속보·긴급 화면 (레드 테마 색)"), Group::News},
    {"bokeh", QT_TRANSLATE_NOOP("Graphics", "보케"),
     QT_TRANSLATE_NOOP("Graphics", "흐릿한 빛망울: 인터뷰·토크 뒤의 부드러운 분위기"), Group::Talk},
    {"split.talk", QT_TRANSLATE_NOOP("Graphics", "투톤 분할"),
     QT_TRANSLATE_NOOP("Graphics", "두 색으로 나눈 화면: 대담·토론, 두 출연자"), Group::Talk},
    {"halftone", QT_TRANSLATE_NOOP("Graphics", "하프톤 점"),
     QT_TRANSLATE_NOOP("Graphics", "크기가 변하는 점 무늬: 예능·팝 스타일"), Group::Talk},
    {"soft.blobs", QT_TRANSLATE_NOOP("Graphics", "말랑한 도형"),
     QT_TRANSLATE_NOOP("Graphics", "둥근 곡선 도형이 겹친 그라데이션: 토크·브이로그"), Group::Talk},
    {"retro.stripes", QT_TRANSLATE_NOOP("Graphics", "레트로 줄무늬"),
     QT_TRANSLATE_NOOP("Graphics", "둥글게 휘는 색 띠와 줄 친 해: 예능·음악 코너"), Group::Talk},
    {"comic.burst", QT_TRANSLATE_NOOP("Graphics", "만화 폭발"),
     QT_TRANSLATE_NOOP("Graphics", "들쭉날쭉한 폭발 모양, 망점과 집중선: 예능·리액션"), Group::Talk},
    {"geo.tiles", QT_TRANSLATE_NOOP("Graphics", "기하 타일"),
     QT_TRANSLATE_NOOP("Graphics", "원·삼각형·반원 무늬의 색 타일: 예능·키즈·브랜드"), Group::Talk},
    {"spotlight", QT_TRANSLATE_NOOP("Graphics", "스포트라이트"),
     QT_TRANSLATE_NOOP("Graphics", "한 사람이나 한 물건을 비추는 무대 조명과 어두운 가장자리"), Group::Events},
    {"confetti", QT_TRANSLATE_NOOP("Graphics", "축하 색종이"),
     QT_TRANSLATE_NOOP("Graphics", "흩어진 색종이와 반짝임: 시상식·축하·이벤트"), Group::Events},
    {"sunburst", QT_TRANSLATE_NOOP("Graphics", "방사형 빛"),
     QT_TRANSLATE_NOOP("Graphics", "가운데서 퍼지는 빛살: 발표·당첨·오프닝"), Group::Events},
    {"stage.curtain", QT_TRANSLATE_NOOP("Graphics", "무대 커튼"),
     QT_TRANSLATE_NOOP("Graphics", "주름진 양쪽 커튼과 무대 조명: 공연·개막·시상식"), Group::Events},
    {"light.trails", QT_TRANSLATE_NOOP("Graphics", "빛 궤적"),
     QT_TRANSLATE_NOOP("Graphics", "길게 휘어 지나가는 빛줄기: 오프닝·하이라이트"), Group::Events},
    {"gold.particles", QT_TRANSLATE_NOOP("Graphics", "금빛 입자"),
     QT_TRANSLATE_NOOP("Graphics", "물결 따라 반짝이는 입자: 시상식·기념식·연말 (골드 테마 색)"), Group::Events},
    {"award.glow", QT_TRANSLATE_NOOP("Graphics", "시상대 빛"),
     QT_TRANSLATE_NOOP("Graphics", "위로 비추는 탐조등과 시상대: 시상·발표·수상자 소개"), Group::Events},
    {"rays.above", QT_TRANSLATE_NOOP("Graphics", "위에서 내리는 빛"),
     QT_TRANSLATE_NOOP("Graphics", "위에서 부드럽게 퍼져 내려오는 빛살: 예배·찬양·묵상"), Group::Worship},
    {"glass.mosaic", QT_TRANSLATE_NOOP("Graphics", "색유리 모자이크"),
     QT_TRANSLATE_NOOP("Graphics", "빛이 비쳐 드는 추상 색유리 조각: 예배·음악회"), Group::Worship},
    {"calm.light", QT_TRANSLATE_NOOP("Graphics", "고요한 빛"),
     QT_TRANSLATE_NOOP("Graphics", "잔잔한 그라데이션과 은은한 빛 띠: 기도·말씀·가사 자막"), Group::Worship},
    {"board.sports", QT_TRANSLATE_NOOP("Graphics", "스포츠 보드"),
     QT_TRANSLATE_NOOP("Graphics", "두 팀 색이 맞서는 사선 블록과 점수판 자리"), Group::Sports},
    {"diagonal.stripes", QT_TRANSLATE_NOOP("Graphics", "사선 줄무늬"),
     QT_TRANSLATE_NOOP("Graphics", "굵고 가는 사선 띠: 스포츠·예능 코너"), Group::Sports},
    {"stadium.lights", QT_TRANSLATE_NOOP("Graphics", "경기장 조명"),
     QT_TRANSLATE_NOOP("Graphics", "밤하늘의 조명탑과 빛 번짐: 중계 오프닝·경기 전후"), Group::Sports},
    {"field.lines", QT_TRANSLATE_NOOP("Graphics", "경기장 라인"),
     QT_TRANSLATE_NOOP("Graphics", "원근으로 본 잔디 줄무늬와 경기장 선: 경기 분석·선수 명단"), Group::Sports},
    {"led.board", QT_TRANSLATE_NOOP("Graphics", "LED 전광판"),
     QT_TRANSLATE_NOOP("Graphics", "촘촘한 LED 점이 켜진 전광판: 점수·기록 화면"), Group::Sports},
    {"pastel.shapes", QT_TRANSLATE_NOOP("Graphics", "파스텔 도형"),
     QT_TRANSLATE_NOOP("Graphics", "밝은 파스텔 바탕에 떠 있는 도형: 쇼핑 라이브·제품 소개"), Group::Commerce},
    {"neon.grid", QT_TRANSLATE_NOOP("Graphics", "네온 격자"),
     QT_TRANSLATE_NOOP("Graphics", "네온관 격자와 빛 테두리: 게임·유튜브 라이브·이벤트"), Group::Commerce},
    {"lower.dark", QT_TRANSLATE_NOOP("Graphics", "자막용 어두운 배경"),
     QT_TRANSLATE_NOOP("Graphics", "아래쪽이 더 어두워 하단 자막이 잘 읽히는 그라데이션"), Group::Basic},
    {"aurora", QT_TRANSLATE_NOOP("Graphics", "오로라"),
     QT_TRANSLATE_NOOP("Graphics", "두 색이 부드럽게 섞이는 그라데이션: 행사·브랜드 화면"), Group::Basic},
    {"wave.lines", QT_TRANSLATE_NOOP("Graphics", "흐르는 물결"),
     QT_TRANSLATE_NOOP("Graphics", "가는 선이 흐르는 리본: 경제·날씨·코너 사이"), Group::Basic},
    {"low.poly", QT_TRANSLATE_NOOP("Graphics", "로우 폴리"),
     QT_TRANSLATE_NOOP("Graphics", "삼각형 면으로 나눈 입체감 있는 바탕"), Group::Basic},
    {"paper", QT_TRANSLATE_NOOP("Graphics", "종이 질감"),
     QT_TRANSLATE_NOOP("Graphics", "밝은 종이 결: 인용·자료 화면, 차분한 코너"), Group::Basic},
    {"fabric", QT_TRANSLATE_NOOP("Graphics", "천 질감"),
     QT_TRANSLATE_NOOP("Graphics", "촘촘한 직물 결: 토크·교양 프로그램 바탕"), Group::Basic},
    {"blueprint", QT_TRANSLATE_NOOP("Graphics", "청사진"),
     QT_TRANSLATE_NOOP("Graphics", "청사진 모눈과 제도선: 강의·설명·기술 소개"), Group::Basic},
    {"whiteboard", QT_TRANSLATE_NOOP("Graphics", "화이트보드"),
     QT_TRANSLATE_NOOP("Graphics", "밝은 보드 면과 점 모눈: 강의·회의·교육"), Group::Basic},
};

struct PaletteRow {
    // May not be "custom": parseSpec takes that word to mean "no palette" and would skip the row's
    // colours.
    const char* key;
    const char* name;
    // Written as 0xRRGGBB without alpha; the QColor built from it in palettes() is opaque all the
    // same, since that constructor ignores the alpha byte.
    QRgb primary;
    QRgb secondary;
};

// The first row gives the default colours. Each pair of colours has to be unique, because
// paletteFor finds a palette by its pair and stops at the first match.
constexpr PaletteRow kPalettes[] = {
    {"navy", QT_TRANSLATE_NOOP("Graphics", "네이비"), 0x1B3F8B, 0x4FC3F7},
    {"red", QT_TRANSLATE_NOOP("Graphics", "레드"), 0xB81626, 0xFFC247},
    {"blue", QT_TRANSLATE_NOOP("Graphics", "블루"), 0x1565D8, 0x7FE3FF},
    {"green", QT_TRANSLATE_NOOP("Graphics", "그린"), 0x127A4A, 0xB8F26B},
    {"purple", QT_TRANSLATE_NOOP("Graphics", "퍼플"), 0x5B2A9E, 0xF07BD8},
    {"orange", QT_TRANSLATE_NOOP("Graphics", "오렌지"), 0xD9590F, 0xFFD166},
    {"gold", QT_TRANSLATE_NOOP("Graphics", "골드"), 0x7A5A12, 0xF5C84C},
    {"teal", QT_TRANSLATE_NOOP("Graphics", "틸"), 0x0E7C86, 0x8DF0E0},
    {"wine", QT_TRANSLATE_NOOP("Graphics", "와인"), 0x7A1238, 0xF2A1B8},
    {"redblue", QT_TRANSLATE_NOOP("Graphics", "레드·블루"), 0xD21F3C, 0x1F5BD8},
    {"mono", QT_TRANSLATE_NOOP("Graphics", "모노"), 0x4A4F57, 0xE6E8EB},
};

struct GroupRow {
    const char* id;
    const char* name;
};

// The groups by value, News to Basic.
constexpr GroupRow kGroups[] = {
    {"news", QT_TRANSLATE_NOOP("Graphics", "뉴스")},      {"talk", QT_TRANSLATE_NOOP("Graphics", "토크·예능")},
    {"events", QT_TRANSLATE_NOOP("Graphics", "행사")},    {"worship", QT_TRANSLATE_NOOP("Graphics", "예배")},
    {"sports", QT_TRANSLATE_NOOP("Graphics", "스포츠")},  {"commerce", QT_TRANSLATE_NOOP("Graphics", "커머스")},
    {"basic", QT_TRANSLATE_NOOP("Graphics", "기본")},
};

// Any value outside News .. Commerce is Basic.
const GroupRow& groupRow(Group group)
{
    // The enum value is the index into kGroups, so the rows must stay in the order of the enum.
    // The upper bound is Commerce, and whatever lies beyond it gets the Basic row; a group added
    // to the enum needs this bound and the table changed together.
    const int index = int(group);
    return kGroups[index >= 0 && index <= int(Group::Commerce) ? index : int(Group::Basic)];
}

// Only marked for translation here; paletteName translates it when colours match no palette.
const char* const kCustomName = QT_TRANSLATE_NOOP("Graphics", "직접 고른 색");
const char* const kGraphicName = QT_TRANSLATE_NOOP("Graphics", "그래픽");

QString translated(const char* text) { return QCoreApplication::translate(kContext, text); }

// Takes any list whose rows have a key; the error messages use it to show the user what could have
// been written.
QString joinedKeys(const auto& rows)
{
    QStringList keys;
    for (const auto& row : rows)
        keys << row.key;
    return keys.join(QStringLiteral(", "));
}

// A colour of the spec text: six or eight hexadecimal digits get their "#";
// then any form the toolkit reads (#RGB ... #RRRRGGGGBBBB, SVG names). Made
// opaque and kept to 8 bits a channel, as the state document, the presets
// and the signature write it, so that a look reads back as itself; invalid
// when the text is no colour.
QColor readColour(const QString& text)
{
    // Six digits read as RRGGBB and eight as AARRGGBB, so "801B3F8B" ends as the opaque 1B3F8B.
    // Three bare digits such as "fff" are not matched and need their own "#".
    static const QRegularExpression hexDigits(QStringLiteral("^([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"));
    const QString trimmed = text.trimmed();
    const QColor colour = QColor::fromString(hexDigits.match(trimmed).hasMatch() ? QLatin1Char('#') + trimmed : trimmed);
    // rgb() drops the alpha and rounds to 8 bits a channel, so the colour compares equal to a
    // palette's when paletteFor looks for it.
    return colour.isValid() ? QColor(colour.rgb()) : QColor();
}

// The row whose key equals the trimmed text, ignoring case; null for none.
template <class Row>
const Row* findByKey(const QList<Row>& rows, const QString& text)
{
    const QString key = text.trimmed();
    for (const Row& row : rows) {
        if (row.key.compare(key, Qt::CaseInsensitive) == 0)
            return &row;
    }
    return nullptr;
}

QString unknownWordMessage(const QString& word)
{
    // Both values go into one arg() call, which replaces them in a single pass. With chained calls
    // a "%2" typed by the user inside the word would be taken for a placeholder.
    return QStringLiteral("Unknown graphic option: %1 (a palette: %2, or a colour #RRGGBB)")
        .arg(word, joinedKeys(palettes()));
}

} // namespace

QList<Group> groups()
{
    // Listed by hand, in the order callers get the groups, so a new enum value has to be added
    // here as well as to kGroups.
    return {Group::News, Group::Talk, Group::Events, Group::Worship, Group::Sports, Group::Commerce, Group::Basic};
}

// The untranslated id, the same in every language, unlike groupName.
QString groupId(Group group) { return QString::fromLatin1(groupRow(group).id); }

QString groupName(Group group) { return translated(groupRow(group).name); }

const QList<Style>& styles()
{
    // Built on the first call and const from then on, so its elements do not move and pointers to
    // them hold until the process ends. The language runs this initialisation once even if several
    // threads arrive together.
    static const QList<Style> list = [] {
        QList<Style> rows;
        rows.reserve(std::size(kStyles));
        // The name and use pointers refer to string literals and are kept untranslated, so a
        // change of language shows at the next styleName or styleUse without rebuilding the list.
        for (const StyleRow& row : kStyles)
            rows.append(Style{QString::fromLatin1(row.key), row.name, row.use, row.group});
        return rows;
    }();
    return list;
}

// The pointers refer to elements of the static list, not to copies, and follow the order of the
// table.
QList<const Style*> stylesIn(Group group)
{
    QList<const Style*> result;
    for (const Style& style : styles()) {
        if (style.group == group)
            result.append(&style);
    }
    return result;
}

const Style* findStyle(const QString& text) { return findByKey(styles(), text); }

QString styleName(const QString& key)
{
    const Style* style = findStyle(key);
    // An unknown key gives an empty text; defaultTitle relies on that to choose its general title.
    return style ? translated(style->name) : QString();
}

QString styleUse(const QString& key)
{
    const Style* style = findStyle(key);
    return style ? translated(style->use) : QString();
}

const QList<Palette>& palettes()
{
    static const QList<Palette> list = [] {
        QList<Palette> rows;
        rows.reserve(std::size(kPalettes));
        for (const PaletteRow& row : kPalettes)
            rows.append(Palette{QString::fromLatin1(row.key), row.name, QColor(row.primary), QColor(row.secondary)});
        return rows;
    }();
    return list;
}

const Palette* findPalette(const QString& text) { return findByKey(palettes(), text); }

// Any key that names no palette, "custom" included, gets the name for hand-picked colours, so the
// result is not empty for an unknown key.
QString paletteName(const QString& key)
{
    const Palette* palette = findPalette(key);
    return translated(palette ? palette->name : kCustomName);
}

// Both colours must match in their roles: 1B3F8B with 4FC3F7 is "navy", the same two swapped are
// "custom". Alpha is not compared.
QString paletteFor(const QColor& primary, const QColor& secondary)
{
    for (const Palette& palette : palettes()) {
        if (palette.primary.rgb() == primary.rgb() && palette.secondary.rgb() == secondary.rgb()
            && primary.isValid() && secondary.isValid())
            return palette.key;
    }
    return QStringLiteral("custom");
}

// Takes the first row of each table, now "studio.beams" with "navy"; moving another row to the top
// changes the default look and the fallbacks of parseSpec.
GraphicSettings defaults()
{
    const Palette& palette = palettes().first();
    return GraphicSettings{styles().first().key, palette.key, palette.primary, palette.secondary};
}

// Reads all parts first, then resolves style, palette and colours, and writes out and title only
// after the last check. A failed call therefore leaves both as they were. base is copied before
// out is written, so the two may be the same object.
bool parseSpec(const QString& text, GraphicSettings& out, QString* title, QString* error, const GraphicSettings& base)
{
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };

    // Kept apart from the text so that an option with an empty value is still looked up and
    // refused, rather than ignored like an option that was not given.
    bool styleGiven = false;
    QString styleText;
    bool paletteGiven = false;
    QString paletteText;
    QColor primary;  // given by option
    QColor secondary;
    QList<QColor> loose;
    QString titleText;

    const QStringList parts = text.split(QLatin1Char('|'));
    // Empty parts are skipped but still counted: in "|red" the word has index 1, so it is read as
    // a palette and the style stays that of base.
    for (qsizetype index = 0; index < parts.size(); ++index) {
        const QString part = parts[index].trimmed();
        if (part.isEmpty())
            continue;
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        // A part that begins with "=" has no key and is read as a plain word. Only the first "="
        // splits, so "Title=a=b" gives the title "a=b". When an option is repeated, the last one
        // counts.
        if (equals >= 1) {
            const QString key = part.left(equals).trimmed();
            const QString value = part.mid(equals + 1).trimmed();
            if (isAnyWord(key, {"Style", "Graphic"})) {
                styleGiven = true;
                styleText = value;
            } else if (isAnyWord(key, {"Palette", "Theme"})) {
                paletteGiven = true;
                paletteText = value;
            } else if (isAnyWord(key, {"Primary", "Colour1", "Color1"})) {
                primary = readColour(value);
                if (!primary.isValid())
                    return fail(QStringLiteral("Invalid colour: %1").arg(value));
            } else if (isAnyWord(key, {"Secondary", "Colour2", "Color2", "Accent"})) {
                secondary = readColour(value);
                if (!secondary.isValid())
                    return fail(QStringLiteral("Invalid colour: %1").arg(value));
            } else if (isAnyWord(key, {"Name", "Title"})) {
                titleText = value;
            } else {
                return fail(QStringLiteral("Unknown graphic option: %1").arg(key));
            }
            continue;
        }
        if (index == 0) {
            // The first part names the style, whatever it says.
            styleGiven = true;
            styleText = part;
        } else if (findPalette(part) || part.compare(QLatin1String("custom"), Qt::CaseInsensitive) == 0) {
            paletteGiven = true;
            paletteText = part;
        } else if (const QColor colour = readColour(part); colour.isValid()) {
            loose.append(colour);
        } else {
            return fail(unknownWordMessage(part));
        }
    }

    GraphicSettings result = base;
    // An unknown style in base is quietly replaced by the default, whereas an unknown style in the
    // text makes the call fail.
    if (!findStyle(result.style))
        result.style = defaults().style;
    if (styleGiven) {
        const Style* style = findStyle(styleText);
        if (!style)
            return fail(QStringLiteral("Unknown graphic: %1. Graphics: %2").arg(styleText, joinedKeys(styles())));
        // Stores the table's spelling, so "RINGS" becomes "rings".
        result.style = style->key;
    }

    // Loose colours fill the roles no option gave, primary first.
    qsizetype next = 0;
    // In "rings|Primary=#112233|#445566" the primary is taken, so the loose colour becomes the
    // secondary. A single loose colour without options becomes the primary, and the secondary
    // comes from the palette or base.
    if (!primary.isValid() && next < loose.size())
        primary = loose[next++];
    if (!secondary.isValid() && next < loose.size())
        secondary = loose[next++];
    // Colours left over have no role to fill: a third loose one, or a second when an option
    // already gave one of the roles.
    if (next < loose.size())
        return fail(QStringLiteral("A graphic has two colours (primary, secondary)."));

    // The palette goes in before the single colours, so these override it in any order of writing:
    // "rings|red|#112233" keeps FFC247 as secondary and ends as "custom". The word "custom" itself
    // leaves the colours of base in place.
    if (paletteGiven && paletteText.compare(QLatin1String("custom"), Qt::CaseInsensitive) != 0) {
        // A palette option that names no palette is refused like a word.
        const Palette* palette = findPalette(paletteText);
        if (!palette)
            return fail(unknownWordMessage(paletteText));
        result.primary = palette->primary;
        result.secondary = palette->secondary;
    }
    if (primary.isValid())
        result.primary = primary;
    if (secondary.isValid())
        result.secondary = secondary;
    const GraphicSettings fallback = defaults();
    // Reached with an invalid colour only when base had one and the text did not replace it.
    if (!result.primary.isValid())
        result.primary = fallback.primary;
    if (!result.secondary.isValid())
        result.secondary = fallback.secondary;
    // Colours from the text are opaque already; this is for those taken over from base.
    result.primary.setAlpha(255);
    result.secondary.setAlpha(255);
    // The stored palette always follows from the colours.
    result.palette = paletteFor(result.primary, result.secondary);

    out = result;
    if (title)
        *title = titleText;
    return true;
}

QString specOf(const GraphicSettings& settings)
{
    // The palette is written only while it still matches the colours; after a change of colour the
    // colours win over a stale key. The findPalette test keeps out "custom", which paletteFor also
    // returns and which would lose the colours in the text.
    if (findPalette(settings.palette) && paletteFor(settings.primary, settings.secondary) == settings.palette)
        return settings.style + QLatin1Char('|') + settings.palette;
    return QStringLiteral("%1|%2|%3").arg(settings.style, settings.primary.name(), settings.secondary.name());
}

QString defaultTitle(const GraphicSettings& settings)
{
    const QString name = styleName(settings.style);
    return name.isEmpty() ? translated(kGraphicName) : name;
}

QString signature(const GraphicSettings& settings)
{
    // Leaves out the palette key, so two settings with the same style and colours give the same
    // text even if their palette fields differ. name() writes #rrggbb without alpha.
    return QStringLiteral("%1|%2|%3").arg(settings.style, settings.primary.name(), settings.secondary.name());
}

} // namespace tolv::graphics
