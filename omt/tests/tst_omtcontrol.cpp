// The OMT control texts exactly as peers send them, how each is recognised,
// and the names and addresses of OMT sources.
#include "omt/omtcontrol.h"

#include <QTest>

using namespace tolv;
using omt::Quality;
using omt::Tally;

// Lets QVariant hold the enum, which the Quality column of qualityMessages_data needs.
Q_DECLARE_METATYPE(Quality)

class OmtControlTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the slots in this order. A slot ending in _data is not a test: it fills the
    // table for the slot of the same name, which then runs once for each row.
    void fixedTexts();
    void tallies_data();
    void tallies();
    void tallyLookalikes_data();
    void tallyLookalikes();
    void qualityNames();
    void qualityMessages_data();
    void qualityMessages();
    void senderInfo();
    void senderInfoRefusals();
    void machineNames_data();
    void machineNames();
    void fullNames();
    void splitFullNames_data();
    void splitFullNames();
    void unescape_data();
    void unescape();
    void urls_data();
    void urls();
    void makeUrls();
};

void OmtControlTest::fixedTexts()
{
    // The texts are spelled out here and not built from the constants, so a changed blank, quote
    // or letter case shows up as a failure.
    QCOMPARE(QByteArray(omt::cmd::SubscribeVideo), QByteArray("<OMTSubscribe Video=\"true\" />"));
    QCOMPARE(QByteArray(omt::cmd::SubscribeAudio), QByteArray("<OMTSubscribe Audio=\"true\" />"));
    QCOMPARE(QByteArray(omt::cmd::SubscribeMetadata), QByteArray("<OMTSubscribe Metadata=\"true\" />"));
    QCOMPARE(QByteArray(omt::cmd::PreviewOn), QByteArray("<OMTSettings Preview=\"true\" />"));
    QCOMPARE(QByteArray(omt::cmd::PreviewOff), QByteArray("<OMTSettings Preview=\"false\" />"));
    // The doubled equals sign after Program belongs to the text. tallyLookalikes checks that the
    // form with a single one is refused.
    QCOMPARE(QByteArray(omt::cmd::TallyNone), QByteArray("<OMTTally Preview=\"false\" Program==\"false\" />"));
    QCOMPARE(QByteArray(omt::cmd::TallyBoth), QByteArray("<OMTTally Preview=\"true\" Program==\"true\" />"));
    // sizeof counts the closing zero, hence the 1 taken off; it works only while the constants are
    // arrays and not pointers. Each "true" is one character shorter than "false", which gives 45,
    // 44, 44 and 43.
    QCOMPARE(int(sizeof omt::cmd::TallyNone) - 1, 45);
    QCOMPARE(int(sizeof omt::cmd::TallyPreview) - 1, 44);
    QCOMPARE(int(sizeof omt::cmd::TallyProgram) - 1, 44);
    QCOMPARE(int(sizeof omt::cmd::TallyBoth) - 1, 43);
    QCOMPARE(QByteArray(omt::kServiceType), QByteArray("_omt._tcp"));
    QCOMPARE(QByteArray(omt::kUrlPrefix), QByteArray("omt://"));
}

void OmtControlTest::tallies_data()
{
    // The four rows are all the combinations of two flags, so the table is complete.
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("program");
    QTest::addColumn<QString>("text");
    QTest::newRow("both") << true << true << QStringLiteral("<OMTTally Preview=\"true\" Program==\"true\" />");
    QTest::newRow("program") << false << true << QStringLiteral("<OMTTally Preview=\"false\" Program==\"true\" />");
    QTest::newRow("preview") << true << false << QStringLiteral("<OMTTally Preview=\"true\" Program==\"false\" />");
    QTest::newRow("none") << false << false << QStringLiteral("<OMTTally Preview=\"false\" Program==\"false\" />");
}

void OmtControlTest::tallies()
{
    QFETCH(bool, preview);
    QFETCH(bool, program);
    QFETCH(QString, text);
    QCOMPARE(omt::tallyCommand(Tally{preview, program}), text);
    // Starts with the opposite of both expected flags. A parser that sets only one of them, or
    // none, fails the comparison below.
    Tally parsed{!preview, !program};
    QVERIFY(omt::parseTally(text, &parsed));
    QCOMPARE(parsed, (Tally{preview, program}));
}

void OmtControlTest::tallyLookalikes_data()
{
    QTest::addColumn<QString>("text");
    // Blanks around the text are not trimmed: one extra character at either end is enough for a
    // refusal.
    QTest::newRow("trailing blank") << QString::fromLatin1(omt::cmd::TallyBoth) + QLatin1Char(' ');
    QTest::newRow("leading blank") << QLatin1Char(' ') + QLatin1String(omt::cmd::TallyNone);
    QTest::newRow("single equals") << QStringLiteral("<OMTTally Preview=\"true\" Program=\"true\" />");
    QTest::newRow("single equals, none") << QStringLiteral("<OMTTally Preview=\"false\" Program=\"false\" />");
    QTest::newRow("other case") << QStringLiteral("<omttally Preview=\"true\" Program==\"true\" />");
    // As long as the texts with one flag set, so a parser going by length alone would accept it.
    QTest::newRow("44 characters, neither") << QStringLiteral("<OMTTally Preview=\"xxxx\" Program==\"false\" />");
    QTest::newRow("empty") << QString();
}

void OmtControlTest::tallyLookalikes()
{
    QFETCH(QString, text);
    // The flags differ from each other and must both survive, since a refused text may not write
    // to the result.
    Tally parsed{true, false};
    QVERIFY(!omt::parseTally(text, &parsed));
    QCOMPARE(parsed, (Tally{true, false}));
}

void OmtControlTest::qualityNames()
{
    // The numbers are fixed as well as the names, so reordering the enum or adding a value without
    // a number cannot shift them unnoticed.
    QCOMPARE(int(Quality::Default), 0);
    QCOMPARE(int(Quality::Low), 1);
    QCOMPARE(int(Quality::Medium), 50);
    QCOMPARE(int(Quality::High), 100);
    QCOMPARE(omt::qualityName(Quality::Low), QStringLiteral("Low"));
    QCOMPARE(omt::qualityName(Quality::Medium), QStringLiteral("Medium"));
    QCOMPARE(omt::qualityName(Quality::High), QStringLiteral("High"));
    // 7 and 2 are no named qualities. They lie between Low and Medium, and the name is still
    // "Default" and not that of the nearest one.
    QCOMPARE(omt::qualityName(Quality(7)), QStringLiteral("Default"));
    QCOMPARE(omt::qualityName(Quality(2)), QStringLiteral("Default"));
    // Letter case is ignored. The second argument is what comes back for a name that is not known,
    // and it differs from the expected value here.
    QCOMPARE(omt::qualityFromName(QStringLiteral("hIgH"), Quality::Low), Quality::High);
    // "default" is a known name: it gives Default itself and not the fallback High.
    QCOMPARE(omt::qualityFromName(QStringLiteral("default"), Quality::High), Quality::Default);
    // The leading blank makes the name unknown, so the fallback comes back; an empty name is
    // treated the same way.
    QCOMPARE(omt::qualityFromName(QStringLiteral(" Low"), Quality::High), Quality::High);
    QCOMPARE(omt::qualityFromName(QString(), Quality::Medium), Quality::Medium);
    QCOMPARE(omt::qualityCommand(Quality::Medium), QStringLiteral("<OMTSettings Quality=\"Medium\" />"));
    // A value without a name still gives a well-formed command, through the same rule as
    // qualityName.
    QCOMPARE(omt::qualityCommand(Quality(3)), QStringLiteral("<OMTSettings Quality=\"Default\" />"));
}

void OmtControlTest::qualityMessages_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("recognised");
    QTest::addColumn<Quality>("quality");
    QTest::newRow("high") << QStringLiteral("<OMTSettings Quality=\"high\" />") << true << Quality::High;
    QTest::newRow("Low") << QStringLiteral("<OMTSettings Quality=\"Low\" />") << true << Quality::Low;
    // An unknown value does not make the message unknown: it is recognised and means Default.
    QTest::newRow("Ultra") << QStringLiteral("<OMTSettings Quality=\"Ultra\" />") << true << Quality::Default;
    // Apostrophes and a missing blank before the slash are both valid XML, so the message is read
    // as XML and not compared as fixed text.
    QTest::newRow("apostrophes") << QStringLiteral("<OMTSettings Quality='Medium'/>") << true << Quality::Medium;
    // The character reference 72 is "H", which must be resolved before the name is looked up.
    QTest::newRow("entity") << QStringLiteral("<OMTSettings Quality=\"&#72;igh\" />") << true << Quality::High;
    // The right element, but without a Quality attribute. It is not a quality message, and the
    // result keeps the Low that qualityMessages puts there first; the rows below expect the same.
    QTest::newRow("PreviewOn") << QString::fromLatin1(omt::cmd::PreviewOn) << false << Quality::Low;
    // XML would allow neither this message's refusal nor a reason for it by itself: the text has
    // to begin with the element, without a blank before it.
    QTest::newRow("leading blank") << QStringLiteral(" <OMTSettings Quality=\"High\" />") << false << Quality::Low;
    QTest::newRow("not closed") << QStringLiteral("<OMTSettings Quality=\"High\"") << false << Quality::Low;
    QTest::newRow("bad XML") << QStringLiteral("<OMTSettings Quality=High />") << false << Quality::Low;
}

void OmtControlTest::qualityMessages()
{
    QFETCH(QString, text);
    QFETCH(bool, recognised);
    QFETCH(Quality, quality);
    // The value that refused rows expect to find again, since parseQuality must not touch the
    // result when it returns false.
    Quality parsed = Quality::Low;
    QCOMPARE(omt::parseQuality(text, &parsed), recognised);
    QCOMPARE(parsed, quality);
}

void OmtControlTest::senderInfo()
{
    // Together the three fields hold the five characters that XML escapes, and a text outside
    // ASCII, which must pass unescaped.
    omt::SenderInfo info{QStringLiteral("Tom's <Cam>"), QStringLiteral("A & \"B\""), QStringLiteral("1.0 '베타'")};
    const QString xml = omt::senderInfoXml(info);
    // The whole text is compared, so the order of the attributes and the form of each escape are
    // fixed too: an apostrophe becomes a number, a double quote a name.
    QCOMPARE(xml,
             QStringLiteral("<OMTInfo ProductName=\"Tom&#39;s &lt;Cam&gt;\" Manufacturer=\"A &amp; &quot;B&quot;\" "
                            "Version=\"1.0 &#39;베타&#39;\" />"));
    omt::SenderInfo back;
    QVERIFY(omt::parseSenderInfo(xml, &back));
    QCOMPARE(back.productName, info.productName);
    QCOMPARE(back.manufacturer, info.manufacturer);
    QCOMPARE(back.version, info.version);

    // Missing attributes are empty; a sibling's subtree is never searched.
    QVERIFY(omt::parseSenderInfo(QStringLiteral("<OMTInfo Version=\"2\"/>"), &back));
    // `back` still holds the product name of the first parse. Finding it empty shows that a
    // missing attribute clears the field and does not leave the old value.
    QCOMPARE(back.productName, QString());
    QCOMPARE(back.version, QStringLiteral("2"));
}

void OmtControlTest::senderInfoRefusals()
{
    // One record goes through all the refusals, and the check at the end shows that none of them
    // wrote to it.
    omt::SenderInfo info{QStringLiteral("kept"), QString(), QString()};
    QVERIFY(!omt::parseSenderInfo(QStringLiteral("<OMTTally />"), &info));
    // This is good XML apart from the blank in front, and the next one lacks only its end. Each
    // fails for that single reason.
    QVERIFY(!omt::parseSenderInfo(QStringLiteral(" <OMTInfo ProductName=\"x\" />"), &info));
    QVERIFY(!omt::parseSenderInfo(QStringLiteral("<OMTInfo ProductName=\"x\""), &info));
    // Starts with the prefix but names another element: the subtree of
    // OMTInfoX is skipped, so the OMTInfo inside it is not found.
    QVERIFY(!omt::parseSenderInfo(QStringLiteral("<OMTInfoX><OMTInfo ProductName=\"x\"/></OMTInfoX>"), &info));
    QCOMPARE(info.productName, QStringLiteral("kept"));
}

void OmtControlTest::machineNames_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("machine");
    // The name is cut at the first dot and put in upper case; "a.b.c" below therefore gives "A"
    // and not "A.B".
    QTest::newRow("domain cut") << QStringLiteral("studio.local") << QStringLiteral("STUDIO");
    // A dot in first place does not cut, as nothing would be left of the name.
    QTest::newRow("leading dot") << QStringLiteral(".hidden") << QStringLiteral(".HIDDEN");
    QTest::newRow("no dot") << QStringLiteral("Booth-2") << QStringLiteral("BOOTH-2");
    QTest::newRow("two dots") << QStringLiteral("a.b.c") << QStringLiteral("A");
    // An empty host still gets a name, a fixed one, so the machine part of a full name is not
    // empty.
    QTest::newRow("empty") << QString() << QStringLiteral("ZEVO");
}

void OmtControlTest::machineNames()
{
    QFETCH(QString, host);
    QFETCH(QString, machine);
    QCOMPARE(omt::machineNameOf(host), machine);
}

void OmtControlTest::fullNames()
{
    // Blanks around the source name are dropped before the name is put together.
    QCOMPARE(omt::fullName(QStringLiteral("STUDIO"), QStringLiteral("  Program ")), QStringLiteral("STUDIO (Program)"));

    const QString machine(20, QLatin1Char('M'));
    const QString source = QString(38, QLatin1Char('s')) + QStringLiteral("  ") + QString(10, QLatin1Char('t'));
    // Checks the test's own input. 20 for the machine, 2 for " (", 50 for the source and 1 for ")"
    // make the 73 that the next step counts on.
    QCOMPARE(source.size(), 50);
    const QString name = omt::fullName(machine, source);
    // 73 characters, 10 too many: the source loses its last 10 and the
    // blanks the cut left at its end.
    QCOMPARE(name, machine + QStringLiteral(" (") + QString(38, QLatin1Char('s')) + QLatin1Char(')'));

    const QString plain = QString(40, QLatin1Char('x')) + QString(10, QLatin1Char('y'));
    // The same 73 characters without blanks at the cut: 10 go, 40 of the source stay, and the name
    // is exactly 63 long. In the case above the two blanks go too, which leaves 61.
    QCOMPARE(omt::fullName(machine, plain).size(), 63);
    QCOMPARE(omt::fullName(machine, plain), machine + QStringLiteral(" (") + QString(40, QLatin1Char('x')) + ')');

    // Exactly 63 stays whole.
    const QString fits(40, QLatin1Char('f'));
    // 20 + 2 + 40 + 1 is the limit itself, so an off-by-one in the comparison would show here.
    QCOMPARE(omt::fullName(machine, fits).size(), 63);
    QCOMPARE(omt::fullName(machine, fits), machine + QStringLiteral(" (") + fits + QLatin1Char(')'));

    // When the excess is as long as the source, the name stays as built;
    // the machine part is never shortened.
    const QString longMachine(70, QLatin1Char('L'));
    // 70 + 2 + 3 + 1 = 76 is 13 too many, more than the 3 characters the source could give up. The
    // result is longer than 63, so callers cannot count on the limit with long machine names.
    QCOMPARE(omt::fullName(longMachine, QStringLiteral("Cam")), longMachine + QStringLiteral(" (Cam)"));

    // A character the cut would split goes whole.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The smile takes two UTF-16 units, so the source has 43 and the name 66. Taking off 3 would
    // leave 39 letters and half of the smile; that half goes as well, and the name ends up 62
    // long.
    QCOMPARE(omt::fullName(machine, QString(39, QLatin1Char('x')) + smile + QStringLiteral("yy")),
             machine + QStringLiteral(" (") + QString(39, QLatin1Char('x')) + QLatin1Char(')'));

    // Lengths count UTF-16 units.
    const QString korean = QString::fromUtf8("카메라") + QString(57, QLatin1Char('k'));
    // 2 + 2 + 60 + 1 = 65 units, so 2 are cut. Counted in UTF-8 bytes the three Korean letters
    // would weigh 9 and the cut would come earlier.
    QCOMPARE(omt::fullName(QStringLiteral("AB"), korean).size(), 63);
}

void OmtControlTest::splitFullNames_data()
{
    QTest::addColumn<QString>("full");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("source");
    QTest::newRow("plain") << QStringLiteral("STUDIO (Program)") << true << QStringLiteral("STUDIO")
                           << QStringLiteral("Program");
    // The split is at the first opening parenthesis, and only the closing one at the very end is
    // taken off, so the inner ones stay in the source.
    QTest::newRow("nested") << QStringLiteral("LEFT (ONE) (TWO)") << true << QStringLiteral("LEFT")
                            << QStringLiteral("ONE) (TWO");
    // A closing parenthesis must follow but need not come last. If it does not, everything after
    // the opening one is the source.
    QTest::newRow("no closing at end") << QStringLiteral("A (b) c") << true << QStringLiteral("A")
                                       << QStringLiteral("b) c");
    // The machine is trimmed and the source is not, unlike in fullName, which trims the source.
    QTest::newRow("source blanks kept") << QStringLiteral(" PC  ( Cam )") << true << QStringLiteral("PC")
                                        << QStringLiteral(" Cam ");
    // With nothing before the parenthesis there is no machine, and the name is refused.
    QTest::newRow("leading parenthesis") << QStringLiteral("(Program)") << false << QString() << QString();
    QTest::newRow("no parenthesis") << QStringLiteral("STUDIO Program") << false << QString() << QString();
    QTest::newRow("no closing") << QStringLiteral("STUDIO (Program") << false << QString() << QString();
    QTest::newRow("empty") << QString() << false << QString() << QString();
}

void OmtControlTest::splitFullNames()
{
    QFETCH(QString, full);
    QFETCH(bool, ok);
    QFETCH(QString, machine);
    QFETCH(QString, source);
    // A marker no row expects, so a write to either result on a refused name is noticed.
    QString m = QStringLiteral("untouched");
    QString s = QStringLiteral("untouched");
    QCOMPARE(omt::splitFullName(full, &m, &s), ok);
    QCOMPARE(m, ok ? machine : QStringLiteral("untouched"));
    QCOMPARE(s, ok ? source : QStringLiteral("untouched"));
    // Both results may be null: a caller can ask only whether the name splits.
    QCOMPARE(omt::splitFullName(full, nullptr, nullptr), ok);
}

void OmtControlTest::unescape_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("plain");
    // The three digits are decimal, not octal: 32 is a blank, 40 and 41 are the parentheses.
    QTest::newRow("decimal escapes") << QStringLiteral("STUDIO\\032\\040Cam\\041") << QStringLiteral("STUDIO (Cam)");
    QTest::newRow("escaped dot") << QStringLiteral("a\\.b") << QStringLiteral("a.b");
    // Two digits are no complete escape. The backslash is dropped and the digits stay as plain
    // characters, as in the row with "1a2".
    QTest::newRow("two digits at end") << QStringLiteral("Cam\\12") << QStringLiteral("Cam12");
    // With nothing after it to escape, the backslash is kept.
    QTest::newRow("backslash last") << QStringLiteral("Cam\\") << QStringLiteral("Cam\\");
    QTest::newRow("escaped backslash") << QStringLiteral("a\\\\b") << QStringLiteral("a\\b");
    QTest::newRow("not all digits") << QStringLiteral("\\1a2") << QStringLiteral("1a2");
    // 321 does not fit a byte: 321 - 256 = 65, which is "A".
    QTest::newRow("modulo 256") << QStringLiteral("\\321") << QStringLiteral("A");
    // Three escapes make one Korean letter, so the bytes have to be gathered first and decoded as
    // UTF-8 together, not turned into characters one by one.
    QTest::newRow("UTF-8 bytes") << QStringLiteral("\\236\\185\\180\\235\\169\\148\\235\\157\\188")
                                 << QString::fromUtf8("카메라");
    // Text that is not escaped passes through whole, also next to nothing but plain characters
    // outside ASCII.
    QTest::newRow("UTF-8 kept") << QString::fromUtf8("스튜디오 (캠)") << QString::fromUtf8("스튜디오 (캠)");
}

void OmtControlTest::unescape()
{
    QFETCH(QString, name);
    QFETCH(QString, plain);
    QCOMPARE(omt::unescapeInstanceName(name), plain);
}

void OmtControlTest::urls_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("IPv4") << QStringLiteral("omt://192.168.1.20:6400") << true << QStringLiteral("192.168.1.20")
                          << 6400;
    // Blanks around the address and the case of the scheme do not matter. The brackets only keep
    // the colons of the host apart from that of the port and are not part of the host.
    QTest::newRow("IPv6, blanks, upper case")
        << QStringLiteral("  OMT://[fe80::1]:6400 ") << true << QStringLiteral("fe80::1") << 6400;
    // One slash after the port is allowed.
    QTest::newRow("name") << QStringLiteral("omt://studio.local:6401/") << true << QStringLiteral("studio.local")
                          << 6401;
    QTest::newRow("no port") << QStringLiteral("omt://host") << false << QString() << 0;
    QTest::newRow("port 0") << QStringLiteral("omt://host:0") << false << QString() << 0;
    // One more than a 16-bit port can hold. Narrowed without a check it would turn into 0.
    QTest::newRow("port too big") << QStringLiteral("omt://host:65536") << false << QString() << 0;
    QTest::newRow("no host") << QStringLiteral("omt://:6400") << false << QString() << 0;
    QTest::newRow("wrong scheme") << QStringLiteral("tcp://host:6400") << false << QString() << 0;
    QTest::newRow("no scheme") << QStringLiteral("host:6400") << false << QString() << 0;
    QTest::newRow("empty") << QString() << false << QString() << 0;
}

void OmtControlTest::urls()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, host);
    QFETCH(int, port);
    // The host and the port 7 are markers: a refused address must leave both as they are, and no
    // row has 7 as its port.
    QString h = QStringLiteral("untouched");
    quint16 p = 7;
    QCOMPARE(omt::parseUrl(text, &h, &p), ok);
    QCOMPARE(h, ok ? host : QStringLiteral("untouched"));
    // Compared as int because QCOMPARE wants both sides to have the same type and the column holds
    // an int.
    QCOMPARE(int(p), ok ? port : 7);
    // The results may be null here as well, and the answer must be the same as with them.
    QCOMPARE(omt::parseUrl(text, nullptr, nullptr), ok);
}

void OmtControlTest::makeUrls()
{
    // A host with colons gets brackets, as its last colon could otherwise not be told from the one
    // before the port.
    QCOMPARE(omt::makeUrl(QStringLiteral("fe80::1"), 6400), QStringLiteral("omt://[fe80::1]:6400"));
    QCOMPARE(omt::makeUrl(QStringLiteral("studio.local"), 6400), QStringLiteral("omt://studio.local:6400"));
    // A link-local address with its zone is written whole.
    QCOMPARE(omt::makeUrl(QStringLiteral("fe80::1%2"), 6400), QStringLiteral("omt://[fe80::1%2]:6400"));
    QString host;
    quint16 port = 0;
    // Writes an address and reads it back, with the highest port there is: the brackets added by
    // makeUrl must be gone again after parseUrl.
    QVERIFY(omt::parseUrl(omt::makeUrl(QStringLiteral("2001:db8::5"), 65535), &host, &port));
    QCOMPARE(host, QStringLiteral("2001:db8::5"));
    QCOMPARE(port, quint16(65535));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(OmtControlTest)
#include "tst_omtcontrol.moc"
