// The comment cards on pixels and values: the card set, names, amount
// labels and card data; the SuperChat frame through the card phases; the
// chat column (width, heights, the body's four lines, entry motion, paid
// colours, names with the verified mark, avatars, the top limit); the frame
// keys of both modes; the card preview.
#include "comments/commentrender.h"
#include "i18n/fonts.h"
#include "i18n/languages.h"
#include "titles/tests/titlefixture.h"
#include "titles/titlepictures.h"

#include <QFontMetricsF>
#include <QTest>

#include <cmath>

using namespace tolv;
using namespace tolv::commentrender;

namespace {

// Pixel positions in the tests are read at this size. Smaller outputs scale down with it: at 480 x
// 270 everything is a quarter, so the point (860, 960) becomes (215, 240).
const QSize kFull(1920, 1080);

using test::opaqueBox;

// Builds the plainest message a test can start from. Tier, amount, avatar and the verified mark
// keep their defaults, so a test sets just what it is about. The id should differ between the
// lines of one chat, since the chat frame key is a list of ids.
CommentMessage message(const QString& id, const QString& text = QStringLiteral("hello"),
                       CommentMessage::Kind kind = CommentMessage::Kind::Text)
{
    CommentMessage m;
    m.id = id;
    m.author = QStringLiteral("Kim");
    m.text = text;
    m.kind = kind;
    return m;
}

// A Chat-mode input holding the lines, all arrived at 0.
CommentSettings chat(const QList<CommentMessage>& messages, bool avatars = false, int width = 560)
{
    CommentSettings settings;
    settings.mode = CommentMode::Chat;
    settings.avatars = avatars;
    settings.width = width;
    // As many lines as the longest list in these tests, so that the column's height decides what
    // is left out and not this count.
    settings.lines = 30;
    for (const CommentMessage& m : messages)
        settings.chat.append(CommentLine{m, 0, false});
    return settings;
}

// Expected heights are computed from the font at run time instead of being written down as
// numbers. This holds only if the bundled fonts are loaded, which initTestCase() sees to.
double nameHeight()
{
    return QFontMetricsF(panelFont(24, 700)).height();
}

// Height of a single body line. Tests multiply it by the number of lines they expect, so spacing
// between body lines has to be the font's own.
double textLineHeight()
{
    return QFontMetricsF(panelFont(27, 500)).height();
}

// A card in SuperChat mode: `onAir` tier 4 (gold accent), `outgoing` tier 1
// (blue accent) when `withPrevious`.
CommentSettings superChat(qint32 phase, bool showing, bool withPrevious)
{
    CommentSettings settings;
    settings.onAir = message(QStringLiteral("now"), QStringLiteral("thanks"), CommentMessage::Kind::SuperChat);
    settings.onAir.tier = 4;
    settings.onAir.amount = QStringLiteral("10,000");
    // Without this, `outgoing` stays an empty message and a swap has nothing to take off first.
    if (withPrevious) {
        settings.outgoing = message(QStringLiteral("before"), QStringLiteral("hi"), CommentMessage::Kind::SuperChat);
        settings.outgoing.tier = 1;
    }
    settings.showing = showing;
    settings.transition = phase;
    // Every time in the SuperChat tests counts from here: a `now` of 1560 is 560 ms into the
    // phase, and 1240 is 240 ms into it.
    settings.transitionStart = 1000;
    return settings;
}

// Finds a field by its exact name and gives nullptr when there is none. The pointer goes into
// `data`, so it must not be used after that data is gone; callers that pass a temporary read the
// value within the same expression.
const TitleField* fieldOf(const TitleData& data, const char* name)
{
    for (const TitleField& f : data.fields) {
        if (f.name == QLatin1String(name))
            return &f;
    }
    return nullptr;
}

// Compares the three colour channels and ignores alpha. A pixel of a translucent card holds
// premultiplied values, so callers put it through qUnpremultiply() first or it would look darker
// than the colour it is compared with.
bool near(QRgb pixel, const QColor& colour, int slack = 6)
{
    return std::abs(qRed(pixel) - colour.red()) <= slack && std::abs(qGreen(pixel) - colour.green()) <= slack
           && std::abs(qBlue(pixel) - colour.blue()) <= slack;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row. The installed language and
// the store of remote images belong to the whole process and outlast a single test.
class CommentRenderTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before the other slots, and Qt Test runs none of them if it fails: text heights
    // measured with a substitute font would make the size checks meaningless.
    void initTestCase() { QVERIFY(fonts::ensureBundled()); }

    void theCardSet()
    {
        const QList<TitleTemplate>& cards = cardTemplates();
        QCOMPARE(cards.size(), 3);
        const QStringList ids{"zevo.comment.card", "zevo.comment.bar", "zevo.comment.bubble"};
        // Elements per card, in the order of `ids`. Adding or removing an element in a card needs
        // a change here too.
        const QList<int> elements{10, 5, 9};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(cards[i].id, ids[i]);
            QCOMPARE(cards[i].category, QStringLiteral("comment"));
            QCOMPARE(cards[i].canvas, kFull);
            QCOMPARE(cards[i].elements.size(), elements[i]);
            // Compares addresses, not contents: the lookup has to return the entry of the shared
            // list itself, not a copy of it.
            QCOMPARE(cardTemplate(ids[i]), &cards[i]);
        }
        // Exact ids only; anything else is the first card.
        QCOMPARE(cardTemplate(QStringLiteral("ZEVO.COMMENT.BAR")), &cards[0]);
        QCOMPARE(cardTemplate(QString()), &cards[0]);
        // In and out lengths: the card's slowest element.
        QCOMPARE(cards[0].inDurationMs(), 560);
        // The phase tests rest on these two lengths of the first card: in is done at 1000 + 560,
        // out at 1000 + 240, and a swap, which is out and then in, at 1000 + 240 + 560 = 1800.
        QCOMPARE(cards[0].outDurationMs(), 240);
        QCOMPARE(cards[1].outDurationMs(), 440);
        QCOMPARE(cards[2].inDurationMs(), 580);
    }

    void names()
    {
        QCOMPARE(cardTemplateName(QStringLiteral("zevo.comment.bubble")), QStringLiteral("말풍선"));
        QCOMPARE(cardTemplateName(QStringLiteral("zevo.comment.bar")), QStringLiteral("띠"));
        QCOMPARE(cardTemplateName(QStringLiteral("zevo.comment.card")), QStringLiteral("카드"));
        // An unknown id takes the name of the first card, in step with cardTemplate(), which falls
        // back to the same card.
        QCOMPARE(cardTemplateName(QStringLiteral("no.such.card")), QStringLiteral("카드"));
    }

    // The English catalogue of the context "CommentCards".
    void inEnglish()
    {
        QVERIFY(i18n::install(QStringLiteral("en")));
        QCOMPARE(cardTemplateName(QStringLiteral("zevo.comment.bubble")), QStringLiteral("Speech Bubble"));
        QCOMPARE(cardTemplateName(QStringLiteral("zevo.comment.bar")), QStringLiteral("Bar"));
        QCOMPARE(cardTemplateName(QStringLiteral("x")), QStringLiteral("Card"));
        CommentMessage m = message(QStringLiteral("a"));
        m.kind = CommentMessage::Kind::Gift;
        // The message has no amount here, and a gift without one counts as a single membership.
        QCOMPARE(amountLabel(m), QStringLiteral("Gifted 1 memberships"));
        m.kind = CommentMessage::Kind::Milestone;
        m.amount = QStringLiteral("6");
        QCOMPARE(amountLabel(m), QStringLiteral("Member for 6 months"));
        m.kind = CommentMessage::Kind::Membership;
        // The "6" of the milestone must go first. For a membership a non-empty amount is the
        // level's name and would itself become the label.
        m.amount.clear();
        QCOMPARE(amountLabel(m), QStringLiteral("New member"));
        // Drawn while English is installed, because the preview takes its sample text in the
        // language of the moment.
        const QImage english = cardPreview(QStringLiteral("zevo.comment.card"), QSize(480, 270));
        // The language is process-wide and the label tests that follow expect Korean, so it has to
        // be put back here.
        QVERIFY(i18n::install(QStringLiteral("ko")));
        QCOMPARE(cardTemplateName(QStringLiteral("x")), QStringLiteral("카드"));
        // The sample message is translated too.
        QVERIFY(english != cardPreview(QStringLiteral("zevo.comment.card"), QSize(480, 270)));
    }

    // The kinds are plain numbers cast to the enum in the test: 0 chat, 1 super chat, 3
    // membership, 4 milestone, 5 gift. Reordering the enum breaks these rows. A missing amount
    // reads differently by kind: 1 for a gift, "?" for a milestone, the new member text for a
    // membership, and nothing for chat.
    void amountLabels_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("label");
        QTest::newRow("gift") << 5 << "5" << "멤버십 선물 5개";
        QTest::newRow("gift without amount") << 5 << "" << "멤버십 선물 1개";
        QTest::newRow("milestone") << 4 << "12" << "멤버 12개월";
        QTest::newRow("milestone without months") << 4 << "" << "멤버 ?개월";
        QTest::newRow("new member with level") << 3 << "Gold" << "Gold";
        QTest::newRow("new member") << 3 << "" << "새 멤버";
        QTest::newRow("super chat") << 1 << "₩10,000" << "₩10,000";
        QTest::newRow("chat, empty") << 0 << "" << "";
    }
    void amountLabels()
    {
        QFETCH(int, kind);
        QFETCH(QString, amount);
        QFETCH(QString, label);
        CommentMessage m = message(QStringLiteral("a"));
        m.kind = CommentMessage::Kind(kind);
        m.amount = amount;
        QCOMPARE(amountLabel(m), label);
    }

    // Tiers above 7 are held at 7. Zero and negative tiers mean no tier and give a neutral colour,
    // gold in general and orange for a sticker. The fourth row sets the sticker flag along with a
    // tier to show that the tier then wins.
    void tierColours_data()
    {
        QTest::addColumn<int>("tier");
        QTest::addColumn<bool>("sticker");
        QTest::addColumn<QString>("colour");
        QTest::newRow("1") << 1 << false << "#2a6fdb";
        QTest::newRow("2") << 2 << false << "#1fa8d6";
        QTest::newRow("3") << 3 << false << "#1eb57a";
        QTest::newRow("4") << 4 << true << "#e0b01e";
        QTest::newRow("5") << 5 << false << "#ec7c1a";
        QTest::newRow("6") << 6 << false << "#d92f86";
        QTest::newRow("7") << 7 << false << "#c8222b";
        QTest::newRow("99 takes the seventh") << 99 << false << "#c8222b";
        QTest::newRow("none") << 0 << false << "#e0b01e";
        QTest::newRow("none, sticker") << -3 << true << "#ec7c1a";
    }
    void tierColours()
    {
        QFETCH(int, tier);
        QFETCH(bool, sticker);
        QFETCH(QString, colour);
        const QColor c = tierColour(tier, sticker);
        QCOMPARE(c.name(), colour);
        // QColor::name() leaves alpha out of its text, so opacity needs a check of its own.
        QCOMPARE(c.alpha(), 255);
    }

    // The picture and the initial are never shown together. The choice rests on the address alone:
    // the last row hides the initial although this test puts no picture for that address in the
    // store.
    void cardDataFills_data()
    {
        QTest::addColumn<bool>("avatars");
        QTest::addColumn<QString>("avatar");
        QTest::addColumn<bool>("pictureShown");
        QTest::addColumn<bool>("initialShown");
        QTest::newRow("avatars off") << false << "https://img.example/a.png" << false << false;
        QTest::newRow("avatars on, no address") << true << "" << false << true;
        QTest::newRow("avatars on, address") << true << "https://img.example/a.png" << true << true;
    }
    void cardDataFills()
    {
        QFETCH(bool, avatars);
        QFETCH(QString, avatar);
        QFETCH(bool, pictureShown);
        QFETCH(bool, initialShown);
        const TitleTemplate& card = cardTemplates().at(0);
        CommentMessage m = message(QStringLiteral("a"), QStringLiteral("great show"), CommentMessage::Kind::SuperChat);
        // The leading spaces and the small letter are deliberate input: the name field must keep
        // both, while the initial skips the spaces and is raised to "K".
        m.author = QStringLiteral("  kim");
        m.avatar = avatar;
        m.tier = 1;
        m.amount = QStringLiteral("$5.00");
        const TitleData data = cardData(card, m, avatars);
        QCOMPARE(data.templateId, card.id);
        QCOMPARE(fieldOf(data, "Name.Text")->text, m.author);
        QCOMPARE(fieldOf(data, "Message.Text")->text, m.text);
        QCOMPARE(fieldOf(data, "Amount.Text")->text, m.amount);
        QVERIFY(fieldOf(data, "Amount.Text")->visible);
        QVERIFY(fieldOf(data, "Badge.Fill")->visible);
        QCOMPARE(fieldOf(data, "Initial.Text")->text, QStringLiteral("K"));
        // With avatars off the address is dropped from the data as well, not just hidden.
        QCOMPARE(fieldOf(data, "Avatar.Source")->text, avatars ? avatar : QString());
        QCOMPARE(fieldOf(data, "Avatar.Source")->visible, pictureShown);
        QCOMPARE(fieldOf(data, "Initial.Text")->visible, initialShown);
        QCOMPARE(fieldOf(data, "AvatarBg.Fill")->visible, initialShown);
        // Accent and badge take the same tier colour, so both have to change together.
        QCOMPARE(fieldOf(data, "Accent.Fill")->colour, commentrender::tierColour(1, false));
        QCOMPARE(fieldOf(data, "Badge.Fill")->colour, commentrender::tierColour(1, false));
    }

    // The accent of memberships is green; a plain chat message has no badge;
    // a sticker takes the sticker's neutral colour; initials take a
    // surrogate pair whole.
    void cardDataAccentsAndInitials()
    {
        const TitleTemplate& card = cardTemplates().at(0);
        CommentMessage gift = message(QStringLiteral("g"), QString(), CommentMessage::Kind::Gift);
        gift.tier = 3;
        TitleData data = cardData(card, gift, true);
        QCOMPARE(fieldOf(data, "Accent.Fill")->colour, QColor(0x1E, 0xB5, 0x7A));
        QCOMPARE(fieldOf(data, "Amount.Text")->text, QStringLiteral("멤버십 선물 1개"));

        CommentMessage plain = message(QStringLiteral("p"));
        // An empty author still needs something inside the circle, and "?" stands in for the
        // initial.
        plain.author = QString();
        data = cardData(card, plain, true);
        QVERIFY(!fieldOf(data, "Amount.Text")->visible);
        QVERIFY(!fieldOf(data, "Badge.Fill")->visible);
        QCOMPARE(fieldOf(data, "Initial.Text")->text, QStringLiteral("?"));

        CommentMessage sticker = message(QStringLiteral("s"), QString(), CommentMessage::Kind::SuperSticker);
        // This emoji takes two UTF-16 units. Cutting the name after one QChar would leave half a
        // pair, which is no valid character.
        sticker.author = QStringLiteral("\U0001F600 smile");
        data = cardData(card, sticker, true);
        QCOMPARE(fieldOf(data, "Accent.Fill")->colour, QColor(0xEC, 0x7C, 0x1A));
        QCOMPARE(fieldOf(data, "Initial.Text")->text, QStringLiteral("\U0001F600"));
    }

    // The palette entry is the string hash with seed 0 modulo 7; written
    // down here so that a change of hash (and of everyone's colour) shows.
    void avatarColoursAreStable()
    {
        const TitleTemplate& card = cardTemplates().at(0);
        const auto colourOf = [&](const QString& name) {
            CommentMessage m = message(QStringLiteral("a"));
            m.author = name;
            // The data is a temporary that lives to the end of this expression, so the colour's
            // name has to be taken here rather than keeping the pointer.
            return fieldOf(cardData(card, m, true), "AvatarBg.Fill")->colour.name();
        };
        QCOMPARE(colourOf(QStringLiteral("시청자")), QStringLiteral("#5b6b7d"));
        QCOMPARE(colourOf(QStringLiteral("Kim")), QStringLiteral("#a85c3d"));
        QCOMPARE(colourOf(QStringLiteral("Kim")), colourOf(QStringLiteral("Kim")));
    }

    // The phases of the card, told apart by the accent bar: gold for the
    // card on air, blue for the one leaving.
    void cardPhases_data()
    {
        // Phase 0 is idle, 1 in, 2 out and 3 swap. `showing` decides the idle rows. A swap first
        // takes 240 ms for the card leaving, then 560 ms for the new one. With no previous card
        // the wait is kept: at 1239, which is 239 ms in, the frame is still empty.
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("showing");
        QTest::addColumn<bool>("withPrevious");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<QString>("accent"); // "", "gold" or "blue"
        QTest::newRow("idle, showing") << 0 << true << false << qint64(5000) << "gold";
        QTest::newRow("idle, hidden") << 0 << false << false << qint64(5000) << "";
        QTest::newRow("in, at the start") << 1 << true << false << qint64(1000) << "";
        QTest::newRow("in, done") << 1 << true << false << qint64(1560) << "gold";
        QTest::newRow("out, at the start") << 2 << false << false << qint64(1000) << "gold";
        QTest::newRow("out, done") << 2 << false << false << qint64(1240) << "";
        QTest::newRow("swap, previous leaving") << 3 << true << true << qint64(1000) << "blue";
        QTest::newRow("swap, current done") << 3 << true << true << qint64(1800) << "gold";
        QTest::newRow("swap without previous, waiting") << 3 << true << false << qint64(1239) << "";
        QTest::newRow("swap without previous, done") << 3 << true << false << qint64(1800) << "gold";
    }
    void cardPhases()
    {
        QFETCH(int, phase);
        QFETCH(bool, showing);
        QFETCH(bool, withPrevious);
        QFETCH(qint64, now);
        QFETCH(QString, accent);
        const QImage frame = render(superChat(phase, showing, withPrevious), kFull, now);
        QCOMPARE(frame.size(), kFull);
        // A point on the accent bar of the first card once the card is in place. Moving or
        // resizing that bar in the template moves this point too.
        const QRgb bar = frame.pixel(150, 870);
        if (accent.isEmpty()) {
            // Invisible phases are checked over the whole frame, so that a leftover shadow or text
            // anywhere would fail, not just one under the bar.
            QCOMPARE(opaqueBox(frame), QRect());
            return;
        }
        QCOMPARE(qAlpha(bar), 255);
        QVERIFY(near(bar, accent == QLatin1String("gold") ? QColor(0xE0, 0xB0, 0x1E) : QColor(0x2A, 0x6F, 0xDB)));
        // A point on the card's white body, away from the bar: it shows that the card is fully
        // opaque and not caught in the middle of a fade.
        QCOMPARE(frame.pixel(860, 960), qRgba(255, 255, 255, 255));
    }

    void noCardNoFrame()
    {
        CommentSettings settings = superChat(0, true, false);
        // An empty message counts as no card even while `showing` is set. The frame then has the
        // full size but is transparent, whereas an empty output size gives a null image.
        settings.onAir = CommentMessage();
        QCOMPARE(opaqueBox(render(settings, kFull, 5000)), QRect());
        QVERIFY(render(settings, QSize(), 5000).isNull());
        // A card id that names no card draws the first card.
        settings = superChat(0, true, false);
        settings.cardTemplate = QStringLiteral("no.such.card");
        QCOMPARE(render(settings, kFull, 5000).pixel(860, 960), qRgba(255, 255, 255, 255));
    }

    // The frame counts as moving for the phase's length plus 20 ms, the last millisecond included.
    // In: 560 + 20, so 1580 still moves and 1581 does not. Out: 240 + 20 gives 1260. Swap: 800 +
    // 20 gives 1820.
    void superChatFrameKeys_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<bool>("animating");
        QTest::newRow("in, running") << 1 << qint64(1300) << true;
        QTest::newRow("in, 20 ms tail") << 1 << qint64(1580) << true;
        QTest::newRow("in, after the tail") << 1 << qint64(1581) << false;
        QTest::newRow("out, tail") << 2 << qint64(1260) << true;
        QTest::newRow("out, after") << 2 << qint64(1261) << false;
        QTest::newRow("swap, tail") << 3 << qint64(1820) << true;
        QTest::newRow("swap, after") << 3 << qint64(1821) << false;
        QTest::newRow("idle") << 0 << qint64(1000) << false;
    }
    void superChatFrameKeys()
    {
        QFETCH(int, phase);
        QFETCH(qint64, now);
        QFETCH(bool, animating);
        CommentSettings settings = superChat(phase, true, true);
        settings.revision = 7;
        // Starts at the opposite of the expected value, so a frameKey() that leaves it unwritten
        // fails in every row.
        bool moving = !animating;
        const QString key = frameKey(settings, now, &moving);
        QCOMPARE(moving, animating);
        // The key is made of the mode, the generation of the remote images, the settings' revision
        // and the moving flag. It holds no time, so two moments of one movement share a key, and
        // `moving` is what tells that the picture still changes.
        QCOMPARE(key, QStringLiteral("A:%1:7:%2").arg(titlerender::remoteImageGeneration()).arg(animating ? 1 : 0));
    }

    void chatFrameKeys()
    {
        CommentSettings settings = chat({message(QStringLiteral("a")), message(QStringLiteral("b"))});
        // The arrival is in milliseconds but the delay in seconds: 1000 + 2 * 1000 makes line b
        // due at 3000. Line a, arrived at 0, is due at 2000 and has been at rest since 2260, so b
        // alone decides about `moving`.
        settings.chat[1].arrived = 1000;
        settings.delay = 2;
        settings.revision = 3;
        const QString prefix = QStringLiteral("B:%1:3:").arg(titlerender::remoteImageGeneration());
        bool moving = false;
        // Line b is due at 3000 and moves until 3259.
        QCOMPARE(frameKey(settings, 2999, &moving), prefix + QStringLiteral("a,"));
        QVERIFY(!moving);
        QCOMPARE(frameKey(settings, 3259, &moving), prefix + QStringLiteral("a,b,"));
        QVERIFY(moving);
        QCOMPARE(frameKey(settings, 3260, &moving), prefix + QStringLiteral("a,b,"));
        QVERIFY(!moving);
        // A caller that needs only the key may pass no flag.
        QCOMPARE(frameKey(settings, 3260, nullptr), prefix + QStringLiteral("a,b,"));
    }

    // The column is W wide with its right edge 48 from the frame's edge; W
    // is held within 200 and 1920.
    void chatWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("drawn");
        QTest::newRow("150") << 150 << 200;
        QTest::newRow("560") << 560 << 560;
        QTest::newRow("3000") << 3000 << 1920;
    }
    void chatWidth()
    {
        QFETCH(int, width);
        QFETCH(int, drawn);
        const QRect box = opaqueBox(render(chat({message(QStringLiteral("a"))}, true, width), kFull, 1000));
        // Antialiased edges may touch one more pixel.
        QVERIFY(std::abs(box.right() + 1 - 1872) <= 1);
        // With 1920, the left edge at 1872 - 1920 lies off the frame.
        QVERIFY2(std::abs(box.left() - std::max(1872 - drawn, 0)) <= 1, qPrintable(QString::number(box.left())));
    }

    // Card heights: avatars off, max(N, N + 4 + lines) + 28; avatars on, at
    // least 44 + 28; the body shows four lines at most.
    void chatCardHeights_data()
    {
        QTest::addColumn<bool>("avatars");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        // Sixty words are far more than four lines hold at the width of 300, so the limit on lines
        // is sure to apply.
        const QString tenLines = QStringLiteral("word ").repeated(60);
        QTest::newRow("one line, avatars off") << false << "hello" << 1;
        QTest::newRow("one line, avatars on") << true << "hello" << 1;
        QTest::newRow("no text, avatars off") << false << "" << 0;
        QTest::newRow("no text, avatars on") << true << "" << 0;
        QTest::newRow("ten lines show four") << false << tenLines << 4;
    }
    void chatCardHeights()
    {
        QFETCH(bool, avatars);
        QFETCH(QString, text);
        QFETCH(int, lines);
        const QRect box = opaqueBox(render(chat({message(QStringLiteral("a"), text)}, avatars, 300), kFull, 1000));
        const double body = lines * textLineHeight();
        // The gap of 4 belongs to the body: a message without text is as high as its name, with no
        // gap below it.
        const double inner = lines > 0 ? nameHeight() + body + 4 : nameHeight();
        // 28 is the padding of 14 above and below. The avatar's 44 is a minimum, so it sets the
        // height only where name and text together are lower.
        const double height = std::max(avatars ? 44.0 : 0.0, inner) + 28;
        QVERIFY2(std::abs(box.height() - height) <= 1.5, qPrintable(QStringLiteral("%1 vs %2").arg(box.height()).arg(height)));
        // The newest card stands on 1080 - 60 = 1020 whatever its height; cards grow upwards from
        // there.
        QVERIFY(std::abs(box.bottom() + 1 - 1020) <= 1);
    }

    // A line due at 5 s (or 30 s for a delay of 45) comes in over 260 ms:
    // invisible and 16 lower at first, a quarter of that lower half way.
    void chatEntryMotion_data()
    {
        // Half way is 130 of 260 ms. The part left is squared: 0.5 * 0.5 = 0.25, so the card is 16
        // * 0.25 = 4 lower and its opacity is 1 - 0.25 = 0.75. At the very moment it is due the
        // opacity is still 0, which is why that row expects nothing drawn. Delays above 30 s are
        // held at 30.
        QTest::addColumn<int>("delay");
        QTest::addColumn<qint64>("sinceArrival");
        QTest::addColumn<double>("lower");   // -1: nothing drawn
        QTest::addColumn<double>("opacity");
        QTest::newRow("5 s, not due") << 5 << qint64(4999) << -1.0 << 0.0;
        QTest::newRow("5 s, due") << 5 << qint64(5000) << -1.0 << 0.0;
        QTest::newRow("5 s, half way") << 5 << qint64(5130) << 4.0 << 0.75;
        QTest::newRow("5 s, in place") << 5 << qint64(5260) << 0.0 << 1.0;
        QTest::newRow("45 s counts as 30") << 45 << qint64(30260) << 0.0 << 1.0;
    }
    void chatEntryMotion()
    {
        QFETCH(int, delay);
        QFETCH(qint64, sinceArrival);
        QFETCH(double, lower);
        QFETCH(double, opacity);
        CommentSettings settings = chat({message(QStringLiteral("a"))});
        settings.delay = delay;
        settings.chat[0].arrived = 10000;
        const QImage frame = render(settings, kFull, 10000 + sinceArrival);
        const QRect box = opaqueBox(frame);
        if (lower < 0) {
            QCOMPARE(box, QRect());
            return;
        }
        // The reference for the resting place: 60 s after arrival is beyond the longest delay of
        // 30 s and the 260 ms of motion in every row.
        const QRect inPlace = opaqueBox(render(settings, kFull, 10000 + 60000));
        QVERIFY2(std::abs(box.top() - inPlace.top() - lower) <= 1, qPrintable(QString::number(box.top())));
        // The card's fill (#0C0E12 at 160) at the opacity, left of its text.
        const QPoint fill(inPlace.left() + 20, inPlace.bottom() - 4);
        // At opacity 0.75 the expected alpha is 160 * 0.75 = 120. The slack of 3 takes up
        // rounding.
        QVERIFY(std::abs(qAlpha(frame.pixel(fill)) - 160 * opacity) <= 3);
    }

    // Paid lines: tier colour at 235; dark texts on a light tier, white on a
    // dark one. The name's pixels tell.
    void chatPaidColours_data()
    {
        QTest::addColumn<int>("tier");
        QTest::addColumn<bool>("darkText");
        QTest::newRow("tier 4, light") << 4 << true;
        QTest::newRow("tier 1, dark") << 1 << false;
        QTest::newRow("tier 3, dark") << 3 << false;
    }
    void chatPaidColours()
    {
        QFETCH(int, tier);
        QFETCH(bool, darkText);
        CommentMessage m = message(QStringLiteral("a"), QStringLiteral("thanks"), CommentMessage::Kind::SuperChat);
        // Wide letters with thick strokes give enough pixels of pure text colour to count, since
        // antialiased edges match neither colour.
        m.author = QStringLiteral("MMMMMMMM");
        m.tier = tier;
        m.amount = QStringLiteral("$5");
        const QImage frame = render(chat({m}, false), kFull, 1000);
        const QRect box = opaqueBox(frame);
        const QColor tierColour = commentrender::tierColour(tier, false);
        // Six pixels above the bottom is inside the padding of 14, so the point hits the bare fill
        // and no text.
        const QRgb card = frame.pixel(box.left() + 20, box.bottom() - 6);
        QCOMPARE(qAlpha(card), 235);
        QVERIFY(near(qUnpremultiply(card), tierColour, 2));
        // The name box: N high at the content start.
        int dark = 0, light = 0;
        for (int y = box.top() + 14; y < box.top() + 14 + int(nameHeight()); ++y) {
            for (int x = box.left() + 14; x < box.left() + 120; ++x) {
                const QRgb p = frame.pixel(x, y);
                // near() gives a bool, which adds 1 for a match and 0 otherwise.
                dark += near(p, QColor(0x13, 0x17, 0x1C), 10);
                light += near(p, QColor(Qt::white), 10);
            }
        }
        // Needs both halves: plenty of pixels in the expected colour and none in the other, so a
        // name drawn partly in the wrong colour fails too.
        QVERIFY2(darkText ? dark > 50 && light == 0 : light > 50 && dark == 0,
                 qPrintable(QStringLiteral("dark %1 light %2").arg(dark).arg(light)));
    }

    // " ✓" goes behind a verified name before the name is cut: a short
    // name grows by the mark, a long one is cut the same with or without.
    void chatVerifiedName()
    {
        const auto drawn = [](const QString& author, bool verified) {
            CommentMessage m = message(QStringLiteral("a"), QString());
            m.author = author;
            m.verified = verified;
            // A width of 300 without avatars leaves at most 300 - 28 = 272 for the name: ample for
            // the short one with its mark, too little for the long one. The text is empty, so the
            // images can differ in the name line only.
            return render(chat({m}, false, 300), kFull, 1000);
        };
        const QString shortName = QStringLiteral("Kim");
        QVERIFY(drawn(shortName, true) != drawn(shortName, false));
        const QString longName = QStringLiteral("Kim the very long display name of someone");
        QCOMPARE(drawn(longName, true), drawn(longName, false));
    }

    // Avatars: the picture from the store covers the circle; without one,
    // the palette colour with the initial.
    void chatAvatars()
    {
        const QString url = QStringLiteral("https://img.example/avatar-red.png");
        // Twice as wide as high, so that filling a circle 44 across means scaling to 88 x 44 and
        // cutting the sides.
        QImage red(64, 32, QImage::Format_ARGB32);
        red.fill(Qt::red);
        titlerender::setRemoteImage(url, red);
        CommentMessage with = message(QStringLiteral("a"), QStringLiteral("hello"));
        with.avatar = url;
        const QImage frame = render(chat({with}, true), kFull, 1000);
        const QRect box = opaqueBox(frame);
        // The avatar starts after the padding of 14 and has a radius of 22. The same point serves
        // for the second drawing, because the message without an address has the same layout.
        const QPoint centre(box.left() + 14 + 22, box.top() + 14 + 22);
        QVERIFY(near(frame.pixel(centre), QColor(Qt::red), 2));
        // Just inside the circle's left edge, still the picture (covered).
        QVERIFY(near(frame.pixel(centre.x() - 19, centre.y()), QColor(Qt::red), 8));

        CommentMessage without = with;
        without.avatar.clear();
        const TitleTemplate& card = cardTemplates().at(0);
        // The expected colour comes from the card's data, which ties the two modes together: an
        // author has the same palette colour in the chat and on the card.
        const QColor palette = fieldOf(cardData(card, without, true), "AvatarBg.Fill")->colour;
        const QImage plain = render(chat({without}, true), kFull, 1000);
        // 17 left of the centre is still inside the radius of 22 but clear of the initial in the
        // middle.
        QVERIFY(near(plain.pixel(centre.x() - 17, centre.y()), palette, 8));
    }

    // The column starts no higher than 60: older lines that do not fit are
    // left out whole.
    // A chat column drawn at every tick over two pictures by turns (the one
    // shown stays with the cache for a tick), as the comment source draws
    // it, while lines come in, at two widths and with the card in between:
    // each frame is the frame drawn into a new picture, and nothing of it
    // reaches the edge of the area the next drawing over it clears.
    void chatDrawnOverItsPictures()
    {
        QList<CommentMessage> messages;
        for (int i = 0; i < 12; ++i)
            messages.append(message(QString::number(i), i % 3 ? QStringLiteral("가나다라 Ågy long line of text %1 %1 %1 %1").arg(i)
                                                              : QStringLiteral("hi"),
                                    i == 4 ? CommentMessage::Kind::SuperChat : CommentMessage::Kind::Text));
        const QSize size(480, 270);
        // Both start as null images, so renderInto() must also be able to set up a picture. They
        // are kept when the width changes, so the wide column is first drawn over what the narrow
        // one left.
        QImage pictures[2];
        int drawn = 0;
        int shown = 0;
        for (const int width : {560, 1920}) {
            CommentSettings settings = chat(messages, true, width);
            for (qint64 t = 0; t < 1600; t += 40) {
                // The last line arrives anew every 400 ms: at t = 520 it arrived at 400 and is 120
                // ms into its entry. Of each ten ticks the first seven fall within the 260 ms of
                // motion and the last three show it at rest.
                settings.chat.last().arrived = t - t % 400;
                // At 760 and 1560 the tick is drawn in the other mode, so the chat drawing at 840
                // gets a picture whose last frame was not a chat.
                settings.mode = t % 800 == 760 ? CommentMode::SuperChat : CommentMode::Chat;
                // Taking turns means that each picture holds the frame of two ticks, or 80 ms,
                // ago. What moved since then has to be cleared, not just what the previous tick
                // changed.
                QImage& picture = pictures[drawn++ % 2];
                renderInto(picture, settings, size, t);
                const QImage fresh = render(settings, size, t);
                QVERIFY2(picture == fresh, qPrintable(QStringLiteral("width %1 at %2").arg(width).arg(t)));
                if (settings.mode != CommentMode::Chat)
                    continue;
                const QRect box = opaqueBox(fresh);
                const QRect area = chatArea(settings, size);
                shown += box.isEmpty() ? 0 : 1;
                // A border of one pixel must stay empty, as drawing that touches it might also
                // reach past the area and be left behind later. On the left, right and bottom the
                // border is dropped where the area ends at the frame's own edge, since nothing can
                // lie beyond it.
                const QRect inside = area.adjusted(area.left() > 0 ? 1 : 0, 1, area.right() < size.width() - 1 ? -1 : 0,
                                                   area.bottom() < size.height() - 1 ? -1 : 0);
                QVERIFY2(box.isEmpty() || inside.contains(box),
                         qPrintable(QStringLiteral("width %1 at %2").arg(width).arg(t)));
            }
        }
        // Guards against passing on blank frames. There are 2 * 40 ticks, of which 4 are in the
        // other mode, so 76 could show something.
        QVERIFY(shown > 50);
    }

    void chatStopsAboveTheTop()
    {
        QList<CommentMessage> many;
        for (int i = 0; i < 30; ++i)
            many.append(message(QString::number(i), QStringLiteral("word ").repeated(60)));
        const QRect box = opaqueBox(render(chat(many, false, 300), kFull, 1000));
        // All cards are equally high: name, gap of 4, four lines of text and padding of 28.
        const double height = nameHeight() + 4 * textLineHeight() + 4 + 28;
        int fitting = 0;
        double bottom = 1020;
        // Counts the cards whose top stays at 60 or below it, with gaps of 10. For a height of 200
        // the tops are 820, 610, 400 and 190; the next would be at -20, so four fit.
        while (bottom - height >= 60) {
            bottom -= height + 10;
            ++fitting;
        }
        QVERIFY(fitting >= 2);
        // There is one gap less than there are cards. With four cards of 200 the column's top is
        // 1020 - 800 - 30 = 190.
        const double top = 1020 - fitting * height - (fitting - 1) * 10;
        QVERIFY2(std::abs(box.top() - top) <= 1.5, qPrintable(QStringLiteral("%1 vs %2").arg(box.top()).arg(top)));
        QVERIFY(box.top() >= 60);
    }

    void previews()
    {
        const QImage card = cardPreview(QStringLiteral("zevo.comment.card"), kFull);
        QCOMPARE(card.size(), kFull);
        // The same point as in the live frame: the preview shows the card at rest, fully in place.
        QCOMPARE(card.pixel(860, 960), qRgba(255, 255, 255, 255));
        const QImage bar = cardPreview(QStringLiteral("zevo.comment.bar"), kFull);
        QCOMPARE(qAlpha(bar.pixel(1900, 1000)), 240);
        // The bar is translucent at 240, so its colour is compared after undoing the
        // premultiplication.
        QVERIFY(near(qUnpremultiply(bar.pixel(1900, 1000)), QColor(0x13, 0x17, 0x1C), 1));
        // Scaled to the whole picture; an unknown id draws the first card.
        const QImage small = cardPreview(QStringLiteral("nothing"), QSize(480, 270));
        QCOMPARE(small.pixel(215, 240), qRgba(255, 255, 255, 255));
    }
};

// Supplies main() with the application object that fonts and images need. The .moc include has to
// follow the class, because a Q_OBJECT class defined in a .cpp file gets its meta-object code that
// way.
QTEST_MAIN(CommentRenderTest)
#include "tst_commentrender.moc"
