// The relay client's paired devices against a relay stand-in on loopback:
// the device record, the device table, previews, the device requests and
// the watch messages.
#include "call/relayclient.h"
#include "call/tests/fakerelay.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using tolv::call::RelayClient;
using tolv::call::RelayDevice;
using tolv::call::relayDeviceFromJson;

Q_DECLARE_METATYPE(QJsonObject)

namespace {

// The two flags are independent, so a test can pair "devices": false with "deviceOmt": true;
// relayWithoutDevices does that to show that the client then reports no OMT.
QJsonObject welcome(bool devices, bool omt = false)
{
    return QJsonObject{{"t", "welcome"}, {"boot", "b1"},     {"codes", false},
                       {"devices", devices}, {"deviceOmt", omt}, {"auth", "operator"}};
}

// The name follows from the id, so two objects with the same id differ only in battery. Tests use
// that to send either an unchanged record or a changed one.
QJsonObject deviceObject(const QString& id, int battery = 50)
{
    return QJsonObject{{"id", id}, {"name", "Phone " + id}, {"kind", "camera"}, {"battery", battery}};
}

QJsonObject devicesMessage(const QJsonArray& list)
{
    return QJsonObject{{"t", "devices"}, {"list", list}};
}

// QJsonObject keeps its keys sorted, so two messages with the same content give the same text
// whatever order a test writes the keys in.
QString text(const QJsonObject& message)
{
    return QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

} // namespace

// Each test makes its own relay and client, so no table or connection carries over; only the
// marker count does. The usual path is goOnline, listDevices to fill the table, the call under
// test, settle, then sent to compare what reached the relay.
class TestRelayDevices : public QObject {
    Q_OBJECT

    // A client Online at the relay after a welcome with the given flags.
    void goOnline(RelayClient& client, FakeRelay& relay, bool devices, bool omt = false)
    {
        // Counting from the present number of sockets lets the wait notice a new connection even
        // if the relay has already taken others.
        const int before = int(relay.sockets.size());
        client.start(relay.address(), "key");
        QTRY_COMPARE(relay.sockets.size(), before + 1);
        // The welcome must answer the client's first message, so it is held back until something
        // has arrived on the new connection.
        QTRY_VERIFY(!relay.received.last().isEmpty());
        relay.say(welcome(devices, omt));
        QTRY_COMPARE(client.state(), RelayClient::Online);
    }
    // Waits until everything the client sent so far has arrived: the relay
    // gets a marker message after it on the same connection.
    void settle(RelayClient& client, FakeRelay& relay)
    {
        // A fresh number for each call keeps a later settle from being satisfied by an earlier
        // marker: three calls in one test wait for three different inputs.
        const QString marker = QString::number(++markers_);
        // A stop request serves as the marker because it goes out for an id that is in no table.
        // It needs a relay that supports devices: otherwise stopDevice sends nothing and the wait
        // below would time out.
        client.stopDevice("pd_marker", marker);
        QTRY_VERIFY(!relay.received.last().isEmpty()
                    && relay.received.last().last().value("input").toString() == marker);
    }
    // The relay's messages of the last connection other than the hello and
    // the markers, as compact texts.
    QStringList sent(const FakeRelay& relay) const
    {
        QStringList result;
        for (const QJsonObject& message : relay.received.last()) {
            const QString type = message.value("t").toString();
            // Markers are recognised by their id and not by their type, so a real "device-stop"
            // stays in the result.
            if (type != "hello" && message.value("id").toString() != "pd_marker")
                result.append(text(message));
        }
        return result;
    }
    // Feeds the client a device table of its own and waits for it.
    void listDevices(RelayClient& client, FakeRelay& relay, const QJsonArray& list)
    {
        // The list must differ from the client's present table. An equal list is not announced, so
        // the wait would run out and fail.
        QSignalSpy changed(&client, &RelayClient::devicesChanged);
        relay.say(devicesMessage(list));
        QVERIFY(changed.wait());
    }

    int markers_ = 0;

private slots:
    // An empty expected id means that the whole record is refused, and fromJson then ignores the
    // other columns.
    void fromJson_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("battery");
        QTest::addColumn<int>("omtPort");
        QTest::addColumn<QStringList>("addrs");
        // The prefix counts towards the limit: 3 + 45 = 48 characters is the longest id accepted,
        // and 3 + 46 = 49 is refused.
        const QString id48 = "pd_" + QString(45, 'a');
        const QString id49 = "pd_" + QString(46, 'a');
        QTest::newRow("48 characters") << QJsonObject{{"id", id48}, {"name", "Cam"}} << id48 << "Cam" << -1 << 0 << QStringList();
        QTest::newRow("49 characters") << QJsonObject{{"id", id49}, {"name", "Cam"}} << "" << "" << -1 << 0 << QStringList();
        QTest::newRow("upper-case prefix") << QJsonObject{{"id", "PD_abcdefgh"}, {"name", "Cam"}} << "" << "" << -1 << 0
                                           << QStringList();
        QTest::newRow("no id") << QJsonObject{{"name", "Cam"}, {"battery", 40}} << "" << "" << -1 << 0 << QStringList();
        // The two ends are treated differently: a value above 100 is lowered to 100, while a
        // negative one becomes -1, the same as no battery at all. With no name and no app, the id
        // serves as the name.
        QTest::newRow("battery 250") << QJsonObject{{"id", "pd_a"}, {"battery", 250}} << "pd_a" << "pd_a" << 100 << 0 << QStringList();
        QTest::newRow("battery -7") << QJsonObject{{"id", "pd_a"}, {"battery", -7}} << "pd_a" << "pd_a" << -1 << 0 << QStringList();
        // Zero is a real level and must stay distinct from -1.
        QTest::newRow("battery 0") << QJsonObject{{"id", "pd_a"}, {"battery", 0}} << "pd_a" << "pd_a" << 0 << 0 << QStringList();
        QTest::newRow("battery text") << QJsonObject{{"id", "pd_a"}, {"battery", "80"}} << "pd_a" << "pd_a" << -1 << 0
                                      << QStringList();
        // Both edges of the accepted range, 1024 to 65535, and the first value beyond each. A port
        // outside it reads as 0, but the OMT name is still kept.
        for (const int port : {1023, 1024, 65535, 65536}) {
            QTest::addRow("OMT port %d", port)
                << QJsonObject{{"id", "pd_a"}, {"omt", QJsonObject{{"port", port}, {"name", "  Desk   PC "}}}} << "pd_a"
                << "pd_a" << -1 << (port >= 1024 && port <= 65535 ? port : 0) << QStringList();
        }
        // A name of spaces alone counts as missing, so the app's name takes its place before the
        // id would.
        QTest::newRow("name from app") << QJsonObject{{"id", "pd_a"}, {"name", "   "}, {"app", "ZEVO Cam"}} << "pd_a"
                                       << "ZEVO Cam" << -1 << 0 << QStringList();
        // Spaces are simplified before the cut: "My phone " is 9 characters, and 31 of the 50 x's
        // fill the name up to its limit of 40.
        QTest::newRow("name simplified and cut")
            << QJsonObject{{"id", "pd_a"}, {"name", "  My\t phone " + QString(50, 'x')}} << "pd_a"
            << ("My phone " + QString(31, 'x')) << -1 << 0 << QStringList();
        // The limit counts elements, not usable addresses. The number 5 becomes an empty string
        // and keeps its place, so the fifth element is dropped although only three real addresses
        // remain.
        QTest::newRow("first four probe addresses")
            << QJsonObject{{"id", "pd_a"},
                           {"probe", QJsonObject{{"port", 7000},
                                                 {"addrs", QJsonArray{"10.0.0.1", 5, "10.0.0.3", "10.0.0.4", "10.0.0.5"}}}}}
            << "pd_a" << "pd_a" << -1 << 0 << QStringList{"10.0.0.1", "", "10.0.0.3", "10.0.0.4"};
    }
    void fromJson()
    {
        QFETCH(QJsonObject, object);
        QFETCH(QString, id);
        const RelayDevice device = relayDeviceFromJson(object);
        QCOMPARE(device.id, id);
        if (id.isEmpty()) {
            // A refused object must leave nothing behind: the "no id" row carries a battery of 40,
            // which must not show up in the record.
            QVERIFY(device == RelayDevice());
            return;
        }
        QTEST(device.name, "name");
        QTEST(device.battery, "battery");
        QTEST(device.omtPort, "omtPort");
        QTEST(device.probeAddrs, "addrs");
        // The OMT name has no column, because the rows with an "omt" object share one name; its
        // outer and repeated spaces must go.
        if (object.contains("omt"))
            QCOMPARE(device.omtName, QString("Desk PC"));
    }

    // Every field with its limit, from one full object.
    void fromJsonFields()
    {
        const QJsonObject object{
            {"id", "pd_full"},
            {"name", "Full"},
            {"kind", QString(100, 'k')},
            {"platform", QString(20, 'p')},
            {"app", QString(40, 'a')},
            {"version", QString(40, 'v')},
            {"charging", true},
            {"net", QString(20, 'n')},
            {"preview", true},
            {"probe", QJsonObject{{"port", 99999}, {"id", QString(70, 'i')}}},
            {"sending", QString(20, 's')},
            {"input", QString(70, 'u')},
            {"since", 1767225600123LL},
        };
        const RelayDevice device = relayDeviceFromJson(object);
        // The kind is not cut, unlike the texts below: platform and net go from 20 to 16, app and
        // version from 40 to 32, the probe id from 70 to 64.
        QCOMPARE(device.kind.size(), 100);
        QCOMPARE(device.platform.size(), 16);
        QCOMPARE(device.app.size(), 32);
        QCOMPARE(device.version.size(), 32);
        QVERIFY(device.charging);
        QCOMPARE(device.net.size(), 16);
        QVERIFY(device.preview);
        // The probe port is passed on as it came, without the range check that the OMT port gets.
        QCOMPARE(device.probePort, 99999);
        QCOMPARE(device.probeId.size(), 64);
        QCOMPARE(device.sending.size(), 16);
        QCOMPARE(device.input.size(), 64);
        // The value does not fit in 32 bits, so this also fails if the field is narrowed on the
        // way.
        QCOMPARE(device.since, 1767225600123LL);
    }

    // The table follows "devices", "device" and "device-gone"; only real
    // changes are announced; welcome, loss and stop empty it.
    void deviceTable()
    {
        FakeRelay relay;
        RelayClient client;
        client.setTimings(60000, 60000, 25000, 3000);
        goOnline(client, relay, true);
        QSignalSpy changed(&client, &RelayClient::devicesChanged);
        // Five elements leave two devices: the text and the id without the "pd_" prefix are
        // skipped, and the two entries for pd_a become one.
        const QJsonArray list{deviceObject("pd_a"), "not an object", deviceObject("pd_b"), deviceObject("bad"),
                              deviceObject("pd_a", 70)};
        listDevices(client, relay, list);
        QCOMPARE(client.devices().size(), 2);
        QCOMPARE(client.devices().value("pd_a").battery, 70); // the later element wins

        // The same list, also in another order, and an unchanged record.
        relay.say(devicesMessage(QJsonArray{deviceObject("pd_b"), deviceObject("pd_a", 70)}));
        relay.say(QJsonObject{{"t", "device"}, {"device", deviceObject("pd_b")}});
        relay.say(QJsonObject{{"t", "device-gone"}, {"id", "pd_unknown"}});
        relay.say(QJsonObject{{"t", "device"}, {"device", deviceObject("PD_c")}});
        relay.say(QJsonObject{{"t", "device"}, {"device", deviceObject("pd_b", 10)}});
        // One signal for the first list and one for the last message above; the four messages
        // between them change nothing. The battery check on the next line shows that the second
        // signal does belong to that last message.
        QTRY_COMPARE(changed.count(), 2);
        QCOMPARE(client.devices().value("pd_b").battery, 10);
        // A "device" message with an id not yet listed adds it, where the same message for a
        // listed id replaces the record.
        relay.say(QJsonObject{{"t", "device"}, {"device", deviceObject("pd_c")}});
        QTRY_COMPARE(changed.count(), 3);
        QCOMPARE(client.devices().size(), 3);
        relay.say(QJsonObject{{"t", "device-gone"}, {"id", "pd_a"}});
        QTRY_COMPARE(changed.count(), 4);
        QVERIFY(!client.devices().contains("pd_a"));

        // A new welcome starts from an empty table.
        relay.say(welcome(true));
        QTRY_COMPARE(changed.count(), 5);
        QVERIFY(client.devices().isEmpty());

        // A lost connection empties it as well.
        listDevices(client, relay, QJsonArray{deviceObject("pd_a")});
        const int before = int(changed.count());
        relay.last()->close();
        QTRY_COMPARE(client.state(), RelayClient::Offline);
        // No waiting here: the table must already be empty, and announced once, when the state
        // reads Offline.
        QCOMPARE(changed.count(), before + 1);
        QVERIFY(client.devices().isEmpty());
        // A lost connection keeps what the last welcome said about support; only stop clears it.
        QVERIFY(client.devicesSupported());

        // stop forgets what the relay said.
        client.stop();
        QVERIFY(!client.devicesSupported());
        QVERIFY(!client.deviceOmt());
        QVERIFY(client.authMode().isEmpty());
        // The table was already empty, so stop announces no further change.
        QCOMPARE(changed.count(), before + 1);
    }

    void stopEmptiesTable()
    {
        FakeRelay relay;
        RelayClient client;
        goOnline(client, relay, true, true);
        QVERIFY(client.deviceOmt());
        QCOMPARE(client.authMode(), QStringLiteral("operator"));
        listDevices(client, relay, QJsonArray{deviceObject("pd_a")});
        QSignalSpy changed(&client, &RelayClient::devicesChanged);
        client.stop();
        // The spy was made after the table was filled, so it counts only the signal from stop,
        // which must come before stop returns.
        QCOMPARE(changed.count(), 1);
        QVERIFY(client.devices().isEmpty());
    }

    void previews_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("jpeg");
        QTest::addColumn<int>("size");
        // The limit applies to the decoded bytes: 65,536 of them pass although their base64 text
        // is 87,384 characters long. A size of -1 in the table means that no preview may be
        // announced.
        const QByteArray full(65536, 'j');
        QTest::newRow("65,536 bytes") << "pd_a" << QString::fromLatin1(full.toBase64()) << 65536;
        QTest::newRow("small") << "pd_a" << QString::fromLatin1(QByteArray("xyz").toBase64()) << 3;
        QTest::newRow("65,537 bytes") << "pd_a" << QString::fromLatin1((full + 'j').toBase64()) << -1;
        QTest::newRow("unknown id") << "pd_other" << QString::fromLatin1(QByteArray("xyz").toBase64()) << -1;
        // A lenient decoder would skip the star and still deliver bytes; here one bad character
        // must drop the whole preview.
        QTest::newRow("bad base64") << "pd_a" << "eHl6*eHl6" << -1;
        QTest::newRow("empty") << "pd_a" << "" << -1;
    }
    void previews()
    {
        QFETCH(QString, id);
        QFETCH(QString, jpeg);
        QFETCH(int, size);
        FakeRelay relay;
        RelayClient client;
        goOnline(client, relay, true);
        listDevices(client, relay, QJsonArray{deviceObject("pd_a")});
        QSignalSpy previews(&client, &RelayClient::devicePreview);
        relay.say(QJsonObject{{"t", "preview"}, {"id", id}, {"jpeg", jpeg}});
        // A second, good preview shows that the first was handled.
        relay.say(QJsonObject{{"t", "preview"}, {"id", "pd_a"}, {"jpeg", "bWFyaw=="}});
        // Messages on one connection are handled in order, so once "mark" is here the preview
        // under test has been either announced or dropped. The count then tells which: 2 or 1.
        QTRY_VERIFY(!previews.isEmpty() && previews.last().at(1).toByteArray() == "mark");
        if (size < 0) {
            QCOMPARE(previews.count(), 1);
        } else {
            QCOMPARE(previews.count(), 2);
            QCOMPARE(previews.first().at(0).toString(), id);
            QCOMPARE(previews.first().at(1).toByteArray().size(), size);
        }
    }

    // startDevice asks only a listed device, for an open room with its own
    // password; startScreenDevice needs OMT at the relay.
    void startDevice()
    {
        FakeRelay relay;
        RelayClient client;
        client.setRooms({{"room1", "secret"}});
        goOnline(client, relay, true);
        QTRY_COMPARE(relay.of("open").size(), 1);
        listDevices(client, relay, QJsonArray{deviceObject("pd_a")});
        // This call and the next three each spoil one condition of the accepted call below: a
        // wrong password, an empty one, a room that is not open, and a device that is not listed.
        QVERIFY(!client.startDevice("pd_a", "in1", "room1", "other", "camera"));
        QVERIFY(!client.startDevice("pd_a", "in1", "room1", "", "camera"));
        QVERIFY(!client.startDevice("pd_a", "in1", "room2", "secret", "camera"));
        QVERIFY(!client.startDevice("pd_b", "in1", "room1", "secret", "camera"));
        QVERIFY(!client.startScreenDevice("pd_a", "in1")); // no OMT at this relay
        QVERIFY(client.startDevice("pd_a", "in1", "room1", "secret", "phonescreen"));
        client.stopDevice("pd_a", "in1");
        settle(client, relay);
        // Comparing the full list also proves that the refused calls sent nothing. The kind goes
        // out as it was given.
        QCOMPARE(sent(relay),
                 QStringList({text({{"t", "open"}, {"room", "room1"}, {"password", "secret"}}),
                              text({{"t", "device-start"}, {"id", "pd_a"}, {"input", "in1"}, {"room", "room1"},
                                    {"password", "secret"}, {"kind", "phonescreen"}}),
                              text({{"t", "device-stop"}, {"id", "pd_a"}, {"input", "in1"}})}));

        // With OMT.
        relay.say(welcome(true, true));
        // The second welcome emptied the table, so a device has to be listed again before it can
        // be started.
        listDevices(client, relay, QJsonArray{deviceObject("pd_s")});
        QVERIFY(!client.startScreenDevice("pd_s", ""));
        QVERIFY(!client.startScreenDevice("pd_x", "in2"));
        QVERIFY(client.startScreenDevice("pd_s", "in2"));
        settle(client, relay);
        // A screen start names no room and no password, only the OMT transport. The test looks for
        // this one message and leaves open what else the second welcome led the client to send.
        QVERIFY(sent(relay).contains(
            text({{"t", "device-start"}, {"id", "pd_s"}, {"input", "in2"}, {"kind", "screen"}, {"transport", "omt"}})));
    }

    // A relay whose welcome says "devices": false gets no device request,
    // even with a device table.
    void relayWithoutDevices()
    {
        FakeRelay relay;
        RelayClient client;
        client.setRooms({{"room1", "secret"}});
        // With a relay that supports devices, these two wishes would send "devices" and "watch"
        // right after the welcome; here they must stay silent.
        client.setDevicesWanted(true);
        client.setDeviceWatch(true);
        goOnline(client, relay, false, true);
        QVERIFY(!client.deviceOmt());
        // The table is filled all the same, so the refusals below come from the relay's flag and
        // not from a missing device.
        listDevices(client, relay, QJsonArray{deviceObject("pd_a")});
        QVERIFY(!client.startDevice("pd_a", "in1", "room1", "secret", "camera"));
        QVERIFY(!client.startScreenDevice("pd_a", "in1"));
        client.stopDevice("pd_a", "in1");
        client.revokeDevice("pd_a");
        // revokeDevice still removes the device locally, although no request goes out.
        QVERIFY(client.devices().isEmpty());
        // A second room marks the end: nothing but the rooms went out.
        client.setRooms({{"room1", "secret"}, {"room2", "other"}});
        // settle cannot be used here, since its marker is itself a device request. The total of
        // two also shows that room1 is not opened a second time.
        QTRY_COMPARE(relay.of("open").size(), 2);
        QCOMPARE(sent(relay), QStringList({text({{"t", "open"}, {"room", "room1"}, {"password", "secret"}}),
                                           text({{"t", "open"}, {"room", "room2"}, {"password", "other"}})}));
    }

    // The device list and the watch messages after a welcome and on change.
    void watchMessages_data()
    {
        QTest::addColumn<bool>("wanted");
        QTest::addColumn<bool>("watchBefore");
        QTest::addColumn<QStringList>("afterWelcome");
        QTest::addColumn<QStringList>("watchOn");
        const QString devices = text({{"t", "devices"}});
        const QString on = text({{"t", "watch"}, {"on", true}});
        QTest::newRow("wanted") << true << false << QStringList{devices} << QStringList{on};
        // Turning the watch on asks for the list first if it has not been requested since the
        // welcome; in the "wanted" row it has, so only "watch" is sent.
        QTest::newRow("not wanted") << false << false << QStringList() << QStringList{devices, on};
        QTest::newRow("watched") << false << true << QStringList{devices, on} << QStringList();
        QTest::newRow("wanted and watched") << true << true << QStringList{devices, on} << QStringList();
    }
    void watchMessages()
    {
        QFETCH(bool, wanted);
        QFETCH(bool, watchBefore);
        QFETCH(QStringList, afterWelcome);
        QFETCH(QStringList, watchOn);
        FakeRelay relay;
        RelayClient client;
        client.setDevicesWanted(wanted);
        client.setDeviceWatch(watchBefore);
        goOnline(client, relay, true);
        settle(client, relay);
        QCOMPARE(sent(relay), afterWelcome);
        client.setDeviceWatch(true);
        // Repeating the same setting must send nothing, so watchOn is expected once only.
        client.setDeviceWatch(true);
        settle(client, relay);
        QCOMPARE(sent(relay), afterWelcome + watchOn);
        client.setDeviceWatch(false);
        settle(client, relay);
        QCOMPARE(sent(relay), afterWelcome + watchOn + QStringList{text({{"t", "watch"}, {"on", false}})});
    }

    // Wanting the list later asks for it at once, unless the watch has.
    void devicesWantedLater()
    {
        FakeRelay relay;
        RelayClient client;
        goOnline(client, relay, true);
        client.setDevicesWanted(true);
        client.setDevicesWanted(true);
        // Neither the repeated wish nor its withdrawal sends anything, so three calls leave one
        // request.
        client.setDevicesWanted(false);
        settle(client, relay);
        QCOMPARE(sent(relay), QStringList{text({{"t", "devices"}})});
    }

    void revokeDevice()
    {
        // Offline: nothing is sent, the device still leaves the table.
        RelayClient offline;
        // The message is handed straight to the client, which fills its table without any
        // connection.
        offline.onText(text(devicesMessage(QJsonArray{deviceObject("pd_a"), deviceObject("pd_b")})));
        QSignalSpy changed(&offline, &RelayClient::devicesChanged);
        offline.revokeDevice("pd_a");
        // The device has already left the table, so the second call must not announce a change.
        offline.revokeDevice("pd_a");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(offline.devices().keys(), QStringList{"pd_b"});

        FakeRelay relay;
        RelayClient client;
        goOnline(client, relay, true);
        listDevices(client, relay, QJsonArray{deviceObject("pd_a")});
        client.revokeDevice("pd_a");
        settle(client, relay);
        QCOMPARE(sent(relay), QStringList{text({{"t", "device-revoke"}, {"id", "pd_a"}})});
        // The device leaves the table on the call itself; the test sends no "device-gone" for it.
        QVERIFY(client.devices().isEmpty());
    }

    void startFailed()
    {
        FakeRelay relay;
        RelayClient client;
        goOnline(client, relay, true);
        QSignalSpy failed(&client, &RelayClient::deviceStartFailed);
        QSignalSpy state(&client, &RelayClient::stateChanged);
        // The device was never listed, yet the failure must still be reported with its id, input
        // and reason. An error with the code "device" concerns that one request and must leave the
        // connection's state alone.
        relay.say(QJsonObject{{"t", "error"}, {"code", "device"}, {"id", "pd_a"}, {"input", "in1"}, {"reason", "offline"}});
        QVERIFY(failed.wait());
        QCOMPARE(failed.first(), QVariantList({"pd_a", "in1", "offline"}));
        QCOMPARE(state.count(), 0);
        QCOMPARE(client.state(), RelayClient::Online);
    }
};

QTEST_GUILESS_MAIN(TestRelayDevices)
#include "tst_relaydevices.moc"
