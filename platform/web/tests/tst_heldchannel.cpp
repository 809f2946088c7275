// The link to the held-page process: messages as written and read back,
// what is no message refused, and a socket pair carrying messages in order
// with shared memory beside them; a peer that sends what is no message is
// cut off.
#include "platform/web/heldchannel.h"

#include <QtCore/QtEndian>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace tolv::platform::web;

// The type column below is a HeldType; the declaration lets the test table store it and QFETCH
// take it out again.
Q_DECLARE_METATYPE(HeldType)

class HeldChannelTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls a slot ending in _data to fill a table, then the slot of the same name without
    // the suffix once for each row.
    void messagesReadBack_data();
    void messagesReadBack();
    void notMessages_data();
    void notMessages();
    void channelCarriesMessagesAndMemory();
    void peerSendingNoMessageIsCutOff();
    void sealedMemoryOnly();
};

void HeldChannelTest::messagesReadBack_data()
{
    QTest::addColumn<HeldType>("type");
    QTest::addColumn<int>("page");
    QTest::addColumn<QList<QByteArray>>("fields");
    QTest::newRow("no fields") << HeldType::Back << 7 << QList<QByteArray>();
    QTest::newRow("numbers and text") << HeldType::Frame << 1 << QList<QByteArray>{"0", "2", "1920", "1080", "7680"};
    // A field of length zero still counts as a field, and the one behind it must not move into its
    // place.
    QTest::newRow("an empty field") << HeldType::Open << 3 << QList<QByteArray>{"", "x"};
    QTest::newRow("a negative page") << HeldType::Close << -5 << QList<QByteArray>{"a"};
    // The highest count that is accepted; notMessages_data goes one past it, so the two rows hold
    // the limit from both sides.
    QTest::newRow("the most fields") << HeldType::Mouse << 9 << QList<QByteArray>(kMaxHeldFields, "1");
    // 300000 does not fit in 16 bits, so a shorter length field would show here. The "1" behind it
    // shows that reading goes on at the right byte.
    QTest::newRow("a large field") << HeldType::Script << 2 << QList<QByteArray>{QByteArray(300000, 'x'), "1"};
}

void HeldChannelTest::messagesReadBack()
{
    QFETCH(HeldType, type);
    QFETCH(int, page);
    QFETCH(QList<QByteArray>, fields);
    const HeldMessage written{type, page, fields};
    HeldMessage read;
    QVERIFY(readHeldMessage(writeHeldMessage(written), &read));
    QCOMPARE(read.type, type);
    QCOMPARE(read.page, page);
    QCOMPARE(read.fields, fields);
}

void HeldChannelTest::notMessages_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The rows below patch bytes in place and so rest on the written layout: the field count at
    // byte 5, the first field's length as a little-endian 32-bit number from byte 6.
    const QByteArray one = writeHeldMessage(HeldMessage{HeldType::Post, 1, {"text"}});
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut short") << one.left(one.size() - 1);
    // A message has to end exactly where its last field ends; bytes left over make it invalid.
    QTest::newRow("a byte more") << one + 'x';
    QByteArray many = writeHeldMessage(HeldMessage{HeldType::Post, 1, {}});
    many[5] = char(kMaxHeldFields + 1);
    QTest::newRow("too many fields") << many;
    QByteArray longer = one;
    // Read as a signed 32-bit number this length is -256, so a bounds check done in signed
    // arithmetic would let it through.
    qToLittleEndian<quint32>(0xffffff00u, longer.data() + 6);
    QTest::newRow("a field longer than the message") << longer;
}

void HeldChannelTest::notMessages()
{
    QFETCH(QByteArray, bytes);
    // Filled beforehand, so that a refused message which still wrote its page would show: the 42
    // has to survive.
    HeldMessage read{HeldType::Back, 42, {"kept"}};
    QVERIFY(!readHeldMessage(bytes, &read));
    QCOMPARE(read.page, 42);
}

void HeldChannelTest::channelCarriesMessagesAndMemory()
{
    int pair[2];
    QVERIFY(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) == 0);
    HeldChannel a(pair[0]);
    HeldChannel b(pair[1]);
    QList<HeldMessage> got;
    QList<int> descriptors;
    connect(&b, &HeldChannel::received, this, [&](const HeldMessage& m, int descriptor) {
        got << m;
        // The descriptor is -1 for a message that brought no memory; otherwise it is the
        // receiver's to close, as the end of this test does.
        descriptors << descriptor;
    });
    const int memory = makeSharedMemory(4096);
    QVERIFY(memory >= 0);
    void* mine = mapShared(memory, 4096);
    QVERIFY(mine);
    std::memcpy(mine, "shared", 7);
    // More than the socket holds at once, then memory with the next.
    const QByteArray large(3 * 1024 * 1024, 'z');
    // Both ends live on this thread, so a send that waited for the reader to make room would never
    // return.
    a.send(HeldMessage{HeldType::Post, 1, {large}});
    // The caller closes its descriptor right after these sends, so delivery must not depend on
    // that descriptor staying open.
    a.send(HeldMessage{HeldType::Buffer, 2, {"1", "4096"}}, memory);
    a.send(HeldMessage{HeldType::Back, 3, {}});
    ::close(memory);
    // Waiting here runs the event loop, which the channels need to move the bytes.
    QTRY_COMPARE(got.size(), 3);
    QCOMPARE(got[0].fields.value(0), large);
    QCOMPARE(descriptors[0], -1);
    QCOMPARE(got[1].page, 2);
    QVERIFY(descriptors[1] >= 0);
    QCOMPARE(got[2].type, HeldType::Back);
    QCOMPARE(descriptors[2], -1);
    // The same memory on the other side.
    void* theirs = mapShared(descriptors[1], 4096);
    QVERIFY(theirs);
    QCOMPARE(QByteArray(static_cast<const char*>(theirs)), QByteArray("shared"));
    // Five bytes, the terminator included, so the other mapping reads "back" and not "backed".
    // Seeing them there proves one memory and not a copy.
    std::memcpy(theirs, "back", 5);
    QCOMPARE(QByteArray(static_cast<const char*>(mine)), QByteArray("back"));
    unmapShared(theirs, 4096);
    unmapShared(mine, 4096);
    ::close(descriptors[1]);

    // The other end going closes this one.
    QSignalSpy closed(&b, &HeldChannel::closed);
    a.close();
    QVERIFY(closed.wait(5000));
    QVERIFY(!b.isOpen());
}

void HeldChannelTest::peerSendingNoMessageIsCutOff()
{
    int pair[2];
    QVERIFY(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) == 0);
    HeldChannel b(pair[1]);
    QSignalSpy received(&b, &HeldChannel::received);
    QSignalSpy closed(&b, &HeldChannel::closed);
    // A frame of 3 bytes whose message is none, then a good one.
    const QByteArray bad("\x03\x00\x00\x00\x00xy", 7);
    QByteArray good;
    const QByteArray body = writeHeldMessage(HeldMessage{HeldType::Back, 1, {}});
    good.resize(5);
    // A frame is a little-endian 32-bit length, a flag byte and the message; the length counts the
    // flag byte too, hence the + 1.
    qToLittleEndian<quint32>(quint32(body.size() + 1), good.data());
    good[4] = '\0';
    good += body;
    // Both frames go out in one write, so the good one may already have arrived when the bad one
    // is met; it must still not be delivered.
    QCOMPARE(::write(pair[0], (bad + good).constData(), size_t(bad.size() + good.size())), ssize_t(bad.size() + good.size()));
    QVERIFY(closed.wait(5000));
    QCOMPARE(received.size(), 0);
    // A frame that says it carries memory and carries none.
    int second[2];
    QVERIFY(::socketpair(AF_UNIX, SOCK_STREAM, 0, second) == 0);
    HeldChannel c(second[1]);
    QSignalSpy closedToo(&c, &HeldChannel::closed);
    // The flag now announces a descriptor, but a plain write cannot pass one along.
    good[4] = '\1';
    QCOMPARE(::write(second[0], good.constData(), size_t(good.size())), ssize_t(good.size()));
    QVERIFY(closedToo.wait(5000));
    ::close(pair[0]);
    ::close(second[0]);
}

// Memory the other side could cut short under a mapping is not mapped.
void HeldChannelTest::sealedMemoryOnly()
{
    // Made without MFD_ALLOW_SEALING, so no seal against shrinking can be put on it.
    const int unsealed = ::memfd_create("test", MFD_CLOEXEC);
    QVERIFY(unsealed >= 0);
    QVERIFY(::ftruncate(unsealed, 4096) == 0);
    QVERIFY(!mapShared(unsealed, 4096));
    ::close(unsealed);
    const int sealed = makeSharedMemory(4096);
    QVERIFY(::ftruncate(sealed, 1024) != 0);
    // Pages past the end of the memory would raise SIGBUS when touched, so a size beyond the real
    // 4096 is refused up front.
    QVERIFY(!mapShared(sealed, 8192));
    void* memory = mapShared(sealed, 4096);
    QVERIFY(memory);
    QCOMPARE(static_cast<const char*>(memory)[4095], '\0');
    unmapShared(memory, 4096);
    ::close(sealed);
}

QTEST_GUILESS_MAIN(HeldChannelTest)
#include "tst_heldchannel.moc"
