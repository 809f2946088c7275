/*
 * Checks the bus entry functions against tables of setting texts, each test on a fresh Settings
 * value. Qt Test runs each function ending in _data first and then calls the test of the same name
 * once per row. The rows concentrate on lists that are too short, too long or padded with blanks,
 * and on slots outside 1 to 7. The write test also reads its result back through the getter.
 */
#include "engine/model/audio/audiobuses.h"
#include "engine/settings/settings.h"

#include <QTest>

using tolv::Settings;

class TestAudioBuses : public QObject {
    Q_OBJECT

private slots:
    void enabledAndDevices_data();
    void enabledAndDevices();
    void channelsRead_data();
    void channelsRead();
    void listsAreWrittenAsSevenEntries_data();
    void listsAreWrittenAsSevenEntries();
    void defaultBusSlot_data();
    void defaultBusSlot();
    void outputChannelChoices();
};

void TestAudioBuses::enabledAndDevices_data()
{
    QTest::addColumn<QString>("busDevices");
    QTest::addColumn<QString>("enabled");  // one letter per bus A to G: 1 enabled, 0 not
    QTest::addColumn<QString>("deviceB");

    QTest::newRow("empty setting") << "" << "0000000" << "";
    // Bus B has an empty entry, bus C says none and D to G have no entry at all, so only A is on.
    QTest::newRow("dev1||none") << "dev1||none" << "1000000" << "";
    // Bus B is off, yet its device text comes back as "None": the getter keeps the stored
    // spelling.
    QTest::newRow("none in any case") << "NONE|None| none |nOnE" << "0000000" << "None";
    // The blanks around "default" are trimmed, and the words enabled and default both count as on.
    QTest::newRow("enabled and default") << "enabled| default |x" << "1110000" << "default";
    QTest::newRow("nine entries") << "a|b|c|d|e|f|g|h|i" << "1111111" << "b";
}

void TestAudioBuses::enabledAndDevices()
{
    QFETCH(QString, busDevices);
    QFETCH(QString, enabled);
    QFETCH(QString, deviceB);
    Settings settings;
    settings.audio.busDevices = busDevices;
    // Slot 0 is the master and has no entry in the list, so it reads as off, just like slot 8 past
    // the end.
    QVERIFY(!tolv::audioBusEnabled(settings, 0));
    QVERIFY(!tolv::audioBusEnabled(settings, 8));
    QString got;
    for (int slot = 1; slot <= 7; ++slot)
        got += tolv::audioBusEnabled(settings, slot) ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(got, enabled);
    QCOMPARE(tolv::audioBusDevice(settings, 2), deviceB);
    QCOMPARE(tolv::audioBusDevice(settings, 0), QString());
}

void TestAudioBuses::channelsRead_data()
{
    QTest::addColumn<QString>("busChannels");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("channels");

    QTest::newRow("empty setting") << "" << 3 << "1 + 2";
    QTest::newRow("blank entry") << "3 + 4|  |5" << 2 << "1 + 2";
    QTest::newRow("trimmed entry") << "3 + 4| 7 |5" << 2 << "7";
    QTest::newRow("first entry") << "3 + 4|7" << 1 << "3 + 4";
    QTest::newRow("master") << "3 + 4" << 0 << "1 + 2";
    // The text does hold an eighth entry, but the slot check refuses 8 before the list is split.
    QTest::newRow("slot 8") << "1|2|3|4|5|6|7|8" << 8 << "1 + 2";
}

void TestAudioBuses::channelsRead()
{
    QFETCH(QString, busChannels);
    QFETCH(int, slot);
    QFETCH(QString, channels);
    Settings settings;
    settings.audio.busChannels = busChannels;
    QCOMPARE(tolv::audioBusChannels(settings, slot), channels);
}

void TestAudioBuses::listsAreWrittenAsSevenEntries_data()
{
    QTest::addColumn<bool>("channels");  // false: the device list
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");

    QTest::newRow("channels of bus C on an empty setting")
        << true << "" << 3 << "5 + 6" << "1 + 2|1 + 2|5 + 6|1 + 2|1 + 2|1 + 2|1 + 2";
    // Only the written slot is trimmed; " 3 + 4 " keeps its blanks, and the missing entries in
    // between become "1 + 2".
    QTest::newRow("channels keep other entries untrimmed")
        << true << " 3 + 4 |9" << 7 << " 11 " << " 3 + 4 |9|1 + 2|1 + 2|1 + 2|1 + 2|11";
    // The default is filled into the other slots only, so the first entry is empty in the stored
    // text.
    QTest::newRow("empty channel text stays empty")
        << true << "" << 1 << "  " << "|1 + 2|1 + 2|1 + 2|1 + 2|1 + 2|1 + 2";
    QTest::newRow("nine channel entries cut to seven")
        << true << "1|2|3|4|5|6|7|8|9" << 1 << "3 + 4" << "3 + 4|2|3|4|5|6|7";
    QTest::newRow("channels of slot 0 ignored") << true << "7" << 0 << "3 + 4" << "7";
    // Missing device entries stay empty, unlike channel entries: seven entries need six
    // separators.
    QTest::newRow("device of bus B on an empty setting") << false << "" << 2 << "  X " << "|X|||||";
    QTest::newRow("nine device entries cut to seven")
        << false << "a|b|c|d|e|f|g|h|i" << 7 << "none" << "a|b|c|d|e|f|none";
    // A refused slot leaves the text exactly as it was, without even padding it to seven.
    QTest::newRow("device of slot 8 ignored") << false << "a" << 8 << "x" << "a";
}

void TestAudioBuses::listsAreWrittenAsSevenEntries()
{
    QFETCH(bool, channels);
    QFETCH(QString, before);
    QFETCH(int, slot);
    QFETCH(QString, text);
    QFETCH(QString, after);
    Settings settings;
    // A reference into the settings, so the comparison after the call sees what the setter stored.
    QString& stored = channels ? settings.audio.busChannels : settings.audio.busDevices;
    stored = before;
    if (channels)
        tolv::setAudioBusChannels(settings, slot, text);
    else
        tolv::setAudioBusDevice(settings, slot, text);
    QCOMPARE(stored, after);
    // A blank text is left out because it reads back as "1 + 2" and not as itself; a refused slot
    // has nothing to read back.
    if (channels && slot >= 1 && slot <= 7 && !text.trimmed().isEmpty())
        QCOMPARE(tolv::audioBusChannels(settings, slot), text.trimmed());
}

void TestAudioBuses::defaultBusSlot_data()
{
    QTest::addColumn<QString>("defaultBus");
    QTest::addColumn<int>("slot");
    QTest::newRow("M") << "M" << 0;
    QTest::newRow("busb") << "busb" << 2;
    QTest::newRow("G") << " G " << 7;
    // No bus has this letter, so the result falls back to the master, the same as for an empty
    // text.
    QTest::newRow("Z") << "Z" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestAudioBuses::defaultBusSlot()
{
    QFETCH(QString, defaultBus);
    QFETCH(int, slot);
    Settings settings;
    settings.audio.defaultBus = defaultBus;
    QCOMPARE(tolv::defaultAudioBusSlot(settings), slot);
}

void TestAudioBuses::outputChannelChoices()
{
    const QStringList choices = tolv::audioOutputChannelChoices();
    QCOMPARE(choices.size(), 48);
    QCOMPARE(choices.first(), QStringLiteral("1 + 2"));
    QCOMPARE(choices.at(1), QStringLiteral("3 + 4"));
    // Sixteen pairs fill places 0 to 15; the single channels start at 16.
    QCOMPARE(choices.at(15), QStringLiteral("31 + 32"));
    QCOMPARE(choices.at(16), QStringLiteral("1"));
    QCOMPARE(choices.last(), QStringLiteral("32"));
    QStringList unique = choices;
    // removeDuplicates works in place and answers how many entries it removed, hence the copy.
    QCOMPARE(unique.removeDuplicates(), qsizetype(0));
}

// Supplies a main function without an application object. The moc file is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_APPLESS_MAIN(TestAudioBuses)
#include "tst_audiobuses.moc"
