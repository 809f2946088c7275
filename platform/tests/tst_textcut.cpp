// Cuts of outside text keep characters whole, and shown text keeps its
// graphemes whole.
#include "platform/textcut.h"

#include <QtTest>

using namespace tolv::platform;

namespace {

// Takes escaped UTF-8 bytes, so the test texts do not depend on how the compiler reads this source
// file.
QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

const QString kSmile = utf8("\xF0\x9F\x98\x80");                                      // one pair
const QString kFamily = utf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"); // 8 units
const QString kThumb = utf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");                       // with a skin tone, 4 units
const QString kAcute = utf8("e\xCC\x81");                                              // e and a combining accent
const QString kFlag = utf8("\xF0\x9F\x87\xB0\xF0\x9F\x87\xB7");                        // KR, 4 units
const QString kJamo = QString(QChar(0x1100)) + QChar(0x1161) + QChar(0x11A8);          // one syllable, 3 units

// Walks the units once: a high surrogate must be followed directly by a low one, and a low one met
// on its own has lost its high half.
bool hasLoneSurrogate(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return true;
            // Steps over the low half just checked; otherwise the next turn would report it as
            // lone.
            ++i;
        } else if (text.at(i).isLowSurrogate()) {
            return true;
        }
    }
    return false;
}

} // namespace

// Qt Test runs each _data slot first, then calls the slot of the same name once per row.
class TestTextCut : public QObject {
    Q_OBJECT
private slots:
    void cuts_data();
    void cuts();
    void everyLengthKeepsCharactersWhole_data();
    void everyLengthKeepsCharactersWhole();
    void utf8Cuts_data();
    void utf8Cuts();
};

void TestTextCut::cuts_data()
{
    QTest::addColumn<QString>("text");
    // The rows cast their numbers to qsizetype because Qt Test requires each value to have its
    // column's exact type, and a bare literal is an int.
    QTest::addColumn<qsizetype>("most");
    QTest::addColumn<QString>("whole");  // cutText
    QTest::addColumn<QString>("shown");  // cutShownText

    QTest::newRow("shorter") << QStringLiteral("Guest") << qsizetype(10) << QStringLiteral("Guest")
                             << QStringLiteral("Guest");
    QTest::newRow("exactly") << QStringLiteral("Guest") << qsizetype(5) << QStringLiteral("Guest")
                             << QStringLiteral("Guest");
    QTest::newRow("plain") << QStringLiteral("Guest 12") << qsizetype(5) << QStringLiteral("Guest")
                           << QStringLiteral("Guest");
    // QCOMPARE treats a null and an empty QString as equal, so these rows check only that no text
    // is left.
    QTest::newRow("nothing kept") << QStringLiteral("Guest") << qsizetype(0) << QString() << QString();
    QTest::newRow("below nothing") << QStringLiteral("Guest") << qsizetype(-3) << QString() << QString();
    QTest::newRow("empty") << QString() << qsizetype(4) << QString() << QString();
    // Three units cut at 2: unit 1 is a high half and unit 2 its low half, so the cut moves back
    // to 1.
    QTest::newRow("a pair across the cut") << (QStringLiteral("a") + kSmile) << qsizetype(2) << QStringLiteral("a")
                                           << QStringLiteral("a");
    QTest::newRow("a pair before the cut") << (kSmile + QStringLiteral("ab")) << qsizetype(3)
                                           << (kSmile + QStringLiteral("a")) << (kSmile + QStringLiteral("a"));
    // The family starts at unit 2 and its second person takes units 5 and 6. cutText steps from 6
    // back to 5, after the first joiner; the shown cut goes back to 2, where the whole family
    // begins.
    QTest::newRow("joined emoji") << (QStringLiteral("ab") + kFamily) << qsizetype(6)
                                  << (QStringLiteral("ab") + kFamily.left(3)) << QStringLiteral("ab");
    QTest::newRow("skin tone") << (QStringLiteral("a") + kThumb) << qsizetype(3) << (QStringLiteral("a") + kThumb.left(2))
                               << QStringLiteral("a");
    // The accent is a unit of its own, so cutText may leave a bare e while the shown cut drops the
    // letter too.
    QTest::newRow("combining accent") << (QStringLiteral("caf") + kAcute) << qsizetype(4) << QStringLiteral("cafe")
                                      << QStringLiteral("caf");
    // Each flag is two surrogate pairs. Unit 7 lies between the pairs of the second flag: fine for
    // cutText, but the shown cut returns to 5, the end of the first flag.
    QTest::newRow("flag") << (QStringLiteral("x") + kFlag + kFlag) << qsizetype(7)
                          << (QStringLiteral("x") + kFlag + kFlag.left(2)) << (QStringLiteral("x") + kFlag);
    QTest::newRow("hangul jamo") << (QStringLiteral("a") + kJamo) << qsizetype(3) << (QStringLiteral("a") + kJamo.left(2))
                                 << QStringLiteral("a");
    // The a and its 12 accents form one grapheme, so the boundary before 5 is 0. Rather than
    // return nothing, cutShownText falls back to cutText.
    QTest::newRow("a grapheme longer than the cut keeps characters")
        << (QStringLiteral("a") + QString(12, QChar(0x0301))) << qsizetype(5) << (QStringLiteral("a") + QString(4, QChar(0x0301)))
        << (QStringLiteral("a") + QString(4, QChar(0x0301)));
    QTest::newRow("a first emoji longer than the cut") << kFamily << qsizetype(5) << kFamily.left(5) << kFamily.left(5);
}

void TestTextCut::cuts()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, most);
    QFETCH(QString, whole);
    QFETCH(QString, shown);
    QCOMPARE(cutText(text, most), whole);
    QCOMPARE(cutShownText(text, most), shown);
}

void TestTextCut::everyLengthKeepsCharactersWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("emoji names") << (kSmile + QStringLiteral("Guest") + kFamily + kThumb + kSmile);
    QTest::newRow("mixed") << (kAcute + kFlag + kJamo + QStringLiteral("x") + kSmile + kSmile);
}

// At every length: no lone half of a pair, never longer than asked, and a
// shown cut is a start of the text that ends where a grapheme ends.
void TestTextCut::everyLengthKeepsCharactersWhole()
{
    QFETCH(QString, text);
    // Holds every grapheme end except 0, because the finder starts there and moves on before the
    // first value is stored; toNextBoundary gives -1 once past the end.
    QList<qsizetype> ends;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = graphemes.toNextBoundary(); at >= 0; at = graphemes.toNextBoundary())
        ends << at;
    for (qsizetype most = 0; most <= text.size(); ++most) {
        const QString whole = cutText(text, most);
        const QString shown = cutShownText(text, most);
        QVERIFY2(!hasLoneSurrogate(whole), qPrintable(QString::number(most)));
        QVERIFY2(!hasLoneSurrogate(shown), qPrintable(QString::number(most)));
        QVERIFY(whole.size() <= most && shown.size() <= most);
        QVERIFY(text.startsWith(whole) && text.startsWith(shown));
        // A surrogate pair can cost one unit at most, so a cut that drops more than it must fails
        // here.
        QVERIFY(most - whole.size() <= 1);
        // The last alternative is for the fallback: the mixed text begins with an e and its
        // accent, so at length 1 the shown cut is the bare e, which is no grapheme end but equals
        // cutText's result.
        QVERIFY2(shown.isEmpty() || ends.contains(shown.size()) || shown.size() == whole.size(),
                 qPrintable(QString::number(most)));
    }
}

void TestTextCut::utf8Cuts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("most");
    QTest::addColumn<QByteArray>("cut");
    QTest::newRow("shorter") << QStringLiteral("studio") << qsizetype(10) << QByteArray("studio");
    QTest::newRow("plain") << QStringLiteral("studio") << qsizetype(3) << QByteArray("stu");
    QTest::newRow("two bytes across") << utf8("ab\xC3\xA9") << qsizetype(3) << QByteArray("ab");
    // The limit of 3 falls on the syllable's last byte; cutUtf8 steps back over two continuation
    // bytes to its lead byte at 1 and keeps only the a.
    QTest::newRow("three bytes across") << utf8("a\xED\x95\x9C") << qsizetype(3) << QByteArray("a");
    QTest::newRow("four bytes across") << (QStringLiteral("a") + kSmile) << qsizetype(4) << QByteArray("a");
    // The byte at the limit is the b, not a continuation byte, so the emoji ending just before it
    // stays.
    QTest::newRow("four bytes whole") << (QStringLiteral("a") + kSmile + QStringLiteral("b")) << qsizetype(5)
                                      << (QByteArray("a") + kSmile.toUtf8());
    QTest::newRow("nothing") << utf8("\xC3\xA9") << qsizetype(0) << QByteArray();
}

void TestTextCut::utf8Cuts()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, most);
    QFETCH(QByteArray, cut);
    QCOMPARE(cutUtf8(text, most), cut);
}

// Runs with a QCoreApplication, so no display is needed; the .moc include below is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestTextCut)
#include "tst_textcut.moc"
