/*
 * Checks the text conversions of audio roles, channel picks and bus slots with tables of accepted
 * and refused texts. The parse tests start from a recognisable value, so a refused text must leave
 * exactly that value behind and an accepted one must replace it. Other tests turn values into text
 * and parse them back, which ties both directions together. The expected values come from small
 * helpers that fill the fields directly, so they do not rely on the functions under test.
 */
#include "engine/model/audio/audiotypes.h"

#include <QTest>

using tolv::AudioRole;
using tolv::AudioRoleKind;
using tolv::DeviceChannels;

// QTest::addColumn and QFETCH carry these types through the meta-type system. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(tolv::AudioRole)
Q_DECLARE_METATYPE(tolv::DeviceChannels)

namespace {

// Does not limit n, unlike AudioRole::micRole, so the limiting itself can be tested against it.
AudioRole mic(int n)
{
    AudioRole r;
    r.kind = AudioRoleKind::Mic;
    r.micNumber = n;
    return r;
}

AudioRole bgm(const QString& type)
{
    AudioRole r;
    r.kind = AudioRoleKind::Bgm;
    r.bgmType = type;
    return r;
}

// The argument is 0-based: pairAt(2) is the pair written "3+4".
DeviceChannels pairAt(int first)
{
    return DeviceChannels{first, false};
}

DeviceChannels single(int first)
{
    return DeviceChannels{first, true};
}

} // namespace

class TestAudioTypes : public QObject {
    Q_OBJECT

private slots:
    void roleParse_data();
    void roleParse();
    void roleText_data();
    void roleText();
    void micRoleIsLimited();
    void channelsParse_data();
    void channelsParse();
    void channelsText_data();
    void channelsText();
    void channelChoices_data();
    void channelChoices();
    void channelChoicesStopAt32();
    void busSlot_data();
    void busSlot();
    void busLetter_data();
    void busLetter();
    void busLetterReadsBack();
};

void TestAudioTypes::roleParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<AudioRole>("role");  // the result; the starting role when refused

    // Must equal the role that roleParse starts from, because refused rows expect it back
    // unchanged.
    const AudioRole start = bgm(QStringLiteral("keep"));

    QTest::newRow("MIC 3") << "MIC 3" << true << mic(3);
    QTest::newRow("mic:10") << "mic:10" << true << mic(10);
    // One colon may follow MIC, with or without blanks around it.
    QTest::newRow("Mic: 2") << "Mic: 2" << true << mic(2);
    QTest::newRow("MIC1 padded") << "  MIC1 " << true << mic(1);
    QTest::newRow("BGM:Music") << "BGM:Music" << true << bgm("Music");
    // The blanks on both sides of the colon go, while the one inside the type stays.
    QTest::newRow("bgm, colon and blanks") << "bgm :  Opening music " << true << bgm("Opening music");
    QTest::newRow("BGM with a blank") << "BGM closing" << true << bgm("closing");
    QTest::newRow("Off") << "Off" << true << AudioRole();
    QTest::newRow("OFF") << "OFF" << true << AudioRole();
    QTest::newRow("none") << "none" << true << AudioRole();
    // An empty text is a valid way to say no role, so it clears the old role instead of being
    // refused.
    QTest::newRow("empty") << "" << true << AudioRole();
    QTest::newRow("blanks") << "   " << true << AudioRole();

    QTest::newRow("MIC 0") << "MIC 0" << false << start;
    // These two rows fit the microphone pattern and fail on the range 1 to 10.
    QTest::newRow("MIC 11") << "MIC 11" << false << start;
    // Three digits do not fit the pattern, and the text is no BGM text either, so it reaches the
    // final refusal.
    QTest::newRow("MIC 100") << "MIC 100" << false << start;
    QTest::newRow("MIC alone") << "MIC" << false << start;
    QTest::newRow("MIC -1") << "MIC -1" << false << start;
    QTest::newRow("MIC 1 2") << "MIC 1 2" << false << start;
    QTest::newRow("MIC double colon") << "MIC::3" << false << start;
    QTest::newRow("BGM alone") << "BGM" << false << start;
    // Nothing is left after the colon, and a music role needs a type.
    QTest::newRow("BGM: nothing") << "BGM:  " << false << start;
    QTest::newRow("other word") << "Speaker" << false << start;
    QTest::newRow("number alone") << "3" << false << start;
}

void TestAudioTypes::roleParse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(AudioRole, role);

    // Accepted rows must also clear the old type "keep", since the comparison covers every field
    // of the role.
    AudioRole got = bgm(QStringLiteral("keep"));
    QCOMPARE(AudioRole::parse(text, &got), ok);
    QCOMPARE(got, role);
}

void TestAudioTypes::roleText_data()
{
    QTest::addColumn<AudioRole>("role");
    QTest::addColumn<QString>("text");

    QTest::newRow("none") << AudioRole() << "None";
    QTest::newRow("mic 3") << mic(3) << "MIC3";
    QTest::newRow("mic 10") << mic(10) << "MIC10";
    QTest::newRow("bgm") << bgm("opening") << "BGM:opening";
    QTest::newRow("bgm with blank") << bgm("Opening music") << "BGM:Opening music";
}

void TestAudioTypes::roleText()
{
    QFETCH(AudioRole, role);
    QFETCH(QString, text);

    QCOMPARE(role.text(), text);
    // Differs from each role in the table, so equality proves that parse wrote the result.
    AudioRole back = bgm(QStringLiteral("other"));
    QVERIFY(AudioRole::parse(text, &back));
    QCOMPARE(back, role);
}

void TestAudioTypes::micRoleIsLimited()
{
    // Building a role limits the number, whereas parse refuses the same 0 and 11.
    QCOMPARE(AudioRole::micRole(0), mic(1));
    QCOMPARE(AudioRole::micRole(11), mic(10));
    QCOMPARE(AudioRole::micRole(4), mic(4));
    QCOMPARE(AudioRole::bgmRole(QStringLiteral("award")), bgm("award"));
}

void TestAudioTypes::channelsParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<DeviceChannels>("channels");  // the starting pick when refused

    // Channel 21 as a single pick, a value no accepted row produces; channelsParse starts from the
    // same one.
    const DeviceChannels start = single(20);

    QTest::newRow("Ch3+4") << "Ch3+4" << true << pairAt(2);
    QTest::newRow("1+2") << "1+2" << true << pairAt(0);
    // All blanks are removed first, leaving "ch31+32", then the prefix goes. 31+32 is the last
    // pair allowed.
    QTest::newRow("ch 31 + 32") << " ch 31 + 32 " << true << pairAt(30);
    QTest::newRow("CH5+6") << "CH5+6" << true << pairAt(4);
    QTest::newRow("single 3") << "3" << true << single(2);
    QTest::newRow("single 32") << "32" << true << single(31);
    QTest::newRow("Ch 1") << "Ch 1" << true << single(0);
    // Empty text selects the default pair and does not count as a failure.
    QTest::newRow("empty is the pair 1+2") << "" << true << pairAt(0);
    QTest::newRow("blanks are the pair 1+2") << "   " << true << pairAt(0);

    QTest::newRow("2+3 starts even") << "2+3" << false << start;
    QTest::newRow("1+3 not adjacent") << "1+3" << false << start;
    QTest::newRow("4+3 backwards") << "4+3" << false << start;
    // An odd start with the next channel, refused only because 34 is beyond the limit of 32.
    QTest::newRow("33+34 beyond 32") << "33+34" << false << start;
    QTest::newRow("33") << "33" << false << start;
    QTest::newRow("0") << "0" << false << start;
    // Channels in texts count from 1, so 0 is refused even as half of a pair.
    QTest::newRow("0+1") << "0+1" << false << start;
    QTest::newRow("100") << "100" << false << start;
    // Both sides of the plus are empty, and an empty run is not a number.
    QTest::newRow("plus alone") << "+" << false << start;
    QTest::newRow("1+") << "1+" << false << start;
    // The text is split at the first plus, so the right side is "2+3", which is too long for a
    // number.
    QTest::newRow("1+2+3") << "1+2+3" << false << start;
    QTest::newRow("-1") << "-1" << false << start;
    QTest::newRow("letters") << "Left" << false << start;
    // Only the two letters "Ch" are dropped; "annel3" remains and is no number.
    QTest::newRow("Channel 3") << "Channel 3" << false << start;
}

void TestAudioTypes::channelsParse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(DeviceChannels, channels);

    DeviceChannels got = single(20);
    QCOMPARE(DeviceChannels::parse(text, &got), ok);
    QCOMPARE(got, channels);
}

void TestAudioTypes::channelsText_data()
{
    QTest::addColumn<DeviceChannels>("channels");
    QTest::addColumn<QString>("text");

    QTest::newRow("default pair") << DeviceChannels() << "1+2";
    QTest::newRow("pair 3+4") << pairAt(2) << "3+4";
    QTest::newRow("pair 31+32") << pairAt(30) << "31+32";
    QTest::newRow("single 1") << single(0) << "1";
    QTest::newRow("single 32") << single(31) << "32";
}

void TestAudioTypes::channelsText()
{
    QFETCH(DeviceChannels, channels);
    QFETCH(QString, text);

    QCOMPARE(channels.text(), text);
    // Channel 10 alone is not in the table, so a parse that wrote nothing would show up.
    DeviceChannels back = single(9);
    QVERIFY(DeviceChannels::parse(text, &back));
    QCOMPARE(back, channels);
}

void TestAudioTypes::channelChoices_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("choices");  // the texts joined by ", "

    QTest::newRow("one channel") << 1 << "1+2, 1";
    // A count of 0 is raised to 1, and the pair 1+2 is offered even then.
    QTest::newRow("none is one") << 0 << "1+2, 1";
    QTest::newRow("two") << 2 << "1+2, 1, 2";
    // Channel 5 has no partner, so it appears only as a single channel.
    QTest::newRow("five") << 5 << "1+2, 3+4, 1, 2, 3, 4, 5";
    QTest::newRow("six") << 6 << "1+2, 3+4, 5+6, 1, 2, 3, 4, 5, 6";
}

void TestAudioTypes::channelChoices()
{
    QFETCH(int, count);
    QFETCH(QString, choices);
    QStringList texts;
    for (const DeviceChannels& c : tolv::deviceChannelChoices(count))
        texts.append(c.text());
    QCOMPARE(texts.join(QStringLiteral(", ")), choices);

    // Every choice reads back as itself.
    for (const DeviceChannels& c : tolv::deviceChannelChoices(count)) {
        // The counts in the table stop at 6, so channel 21 never equals a choice by chance.
        DeviceChannels back = single(20);
        QVERIFY(DeviceChannels::parse(c.text(), &back));
        QCOMPARE(back, c);
    }
}

void TestAudioTypes::channelChoicesStopAt32()
{
    // 99 channels are limited to 32: sixteen pairs, then 32 single channels.
    const QList<DeviceChannels> many = tolv::deviceChannelChoices(99);
    QCOMPARE(many.size(), 48);
    // The last pair starts at 0-based channel 30, which is channels 31 and 32.
    QCOMPARE(many.at(15), pairAt(30));
    QCOMPARE(many.last(), single(31));
}

void TestAudioTypes::busSlot_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("slot");

    QTest::newRow("Master") << "Master" << 0;
    QTest::newRow("MASTER") << "MASTER" << 0;
    QTest::newRow("M") << "M" << 0;
    QTest::newRow("m") << "m" << 0;
    QTest::newRow("A padded") << " A " << 1;
    QTest::newRow("c") << "c" << 3;
    QTest::newRow("G") << "G" << 7;
    QTest::newRow("BusC") << "BusC" << 3;
    // The prefix works with the master's letter too, giving 0 like "M" alone.
    QTest::newRow("BusM") << "BusM" << 0;
    QTest::newRow("busc") << "busc" << 3;
    QTest::newRow("busg") << "busg" << 7;
    QTest::newRow("BUSA padded") << "  BUSA " << 1;
    // Only outer blanks are trimmed here, while the channel texts lose inner blanks as well.
    QTest::newRow("bus c, blank inside") << "bus c" << -1;
    QTest::newRow("Bus C, blank inside") << "Bus C" << -1;
    QTest::newRow("MA") << "MA" << -1;
    QTest::newRow("H") << "H" << -1;
    // The prefix is cut off, then H fails because the letters end at G.
    QTest::newRow("BusH") << "BusH" << -1;
    // Three characters are too few for the prefix rule and too many for a single letter.
    QTest::newRow("Bus alone") << "Bus" << -1;
    QTest::newRow("BusAB") << "BusAB" << -1;
    QTest::newRow("Bus1") << "Bus1" << -1;
    QTest::newRow("AB") << "AB" << -1;
    QTest::newRow("digit") << "1" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("Headphones") << "Headphones" << -1;
}

void TestAudioTypes::busSlot()
{
    QFETCH(QString, text);
    QFETCH(int, slot);
    QCOMPARE(tolv::audioBusSlot(text), slot);
}

void TestAudioTypes::busLetter_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("letter");

    QTest::newRow("-5") << -5 << "M";
    // Slots below 1 all give the master's letter, so a letter does not always lead back to the
    // slot it came from.
    QTest::newRow("0") << 0 << "M";
    QTest::newRow("1") << 1 << "A";
    QTest::newRow("3") << 3 << "C";
    // The last letter that is calculated, A plus 5; slot 7 and above take the fixed G.
    QTest::newRow("6") << 6 << "F";
    QTest::newRow("7") << 7 << "G";
    QTest::newRow("100") << 100 << "G";
}

void TestAudioTypes::busLetter()
{
    QFETCH(int, slot);
    QFETCH(QString, letter);
    QCOMPARE(tolv::audioBusLetter(slot), letter);
}

void TestAudioTypes::busLetterReadsBack()
{

    // Letters and slots match one to one only within 0 to 7, so the loop stays there: slot 100
    // would give G and read back as 7.
    for (int slot = 0; slot <= 7; ++slot)
        QCOMPARE(tolv::audioBusSlot(tolv::audioBusLetter(slot)), slot);
    // Starts at 1 because the loop covers the buses; "BusM" has its own row in the slot table.
    for (int slot = 1; slot <= 7; ++slot)
        QCOMPARE(tolv::audioBusSlot(QStringLiteral("Bus") + tolv::audioBusLetter(slot)), slot);
}

QTEST_APPLESS_MAIN(TestAudioTypes)
#include "tst_audiotypes.moc"
