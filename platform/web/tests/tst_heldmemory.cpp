// What ends when the held pages take more memory than they may, from one
// reading of the held-page process's tree: nothing within the limit; past
// it, the page that takes most (its content process, and a share of the
// held-page process's own by picture size; the newest of equals), or a
// content process of no page's that takes more than any page, never the
// held-page process itself or one of its own children.
#include "platform/web/heldpages.h"

#include <QtTest/QtTest>

using tolv::platform::web::chooseHeldToEnd;
using tolv::platform::web::HeldMemoryChoice;
using tolv::platform::web::HeldMemoryReading;

namespace {

constexpr qint64 kMb = qint64(1) << 20;
constexpr qint64 kHeld = 100;   // the held-page process
constexpr qint64 kZygote = 101; // its child, the content processes' parent
constexpr qint64 kHd = 1920 * 1080;

struct Page {
    qint32 id;
    qint64 process; // 0: not known yet
    qint64 mb;      // of its process
    qint64 pixels;
};

HeldMemoryReading reading(qint64 heldMb, const QList<Page>& pages, const QList<std::pair<qint64, qint64>>& others = {})
{
    HeldMemoryReading r;
    r.heldProcess = kHeld;
    r.bytes.insert(kHeld, heldMb * kMb);
    r.parents.insert(kHeld, 1);
    r.bytes.insert(kZygote, 10 * kMb);
    r.parents.insert(kZygote, kHeld);
    for (const Page& page : pages) {
        r.pageProcesses.insert(page.id, page.process);
        r.pagePixels.insert(page.id, page.pixels);
        if (page.process > 0) {
            r.bytes.insert(page.process, page.mb * kMb);
            r.parents.insert(page.process, kZygote);
        }
    }
    // Others: (process, MB), content processes of no page's.
    for (const auto& [process, mb] : others) {
        r.bytes.insert(process, mb * kMb);
        r.parents.insert(process, kZygote);
    }
    return r;
}

} // namespace

Q_DECLARE_METATYPE(HeldMemoryReading)

class HeldMemoryTest : public QObject {
    Q_OBJECT

private slots:
    void choice_data()
    {
        QTest::addColumn<HeldMemoryReading>("reading");
        QTest::addColumn<qint64>("mostMb");
        QTest::addColumn<qint32>("page");
        QTest::addColumn<qint64>("process");
        const QList<Page> two = {{1, 201, 20, kHd}, {2, 202, 600, kHd}};
        QTest::newRow("within the limit") << reading(300, two) << qint64(1024) << 0 << qint64(0);
        QTest::newRow("just at the limit") << reading(394, two) << qint64(1024) << 0 << qint64(0);
        QTest::newRow("the page whose process takes most") << reading(500, two) << qint64(1024) << 2 << qint64(0);
        QTest::newRow("the held process's share by picture size")
            << reading(900, {{1, 201, 20, kHd}, {2, 202, 20, 4 * kHd}, {3, 203, 150, kHd}}) << qint64(1024) << 2
            << qint64(0);
        QTest::newRow("the newest of equals")
            << reading(900, {{3, 203, 20, kHd}, {5, 205, 20, kHd}, {4, 204, 20, kHd}}) << qint64(512) << 5 << qint64(0);
        QTest::newRow("a page whose process is not known yet")
            << reading(1200, {{1, 201, 20, kHd}, {2, 0, 0, 4 * kHd}}) << qint64(1024) << 2 << qint64(0);
        QTest::newRow("a content process of no page's that takes more")
            << reading(200, two, {{300, 900}}) << qint64(1024) << 0 << qint64(300);
        QTest::newRow("one that takes less than a page") << reading(200, two, {{300, 300}}) << qint64(1024) << 2
                                                         << qint64(0);
        QTest::newRow("no page, a content process") << reading(200, {}, {{300, 900}}) << qint64(1024) << 0
                                                    << qint64(300);
        QTest::newRow("no page, only the process itself") << reading(2000, {}) << qint64(1024) << 0 << qint64(0);
    }

    void choice()
    {
        QFETCH(HeldMemoryReading, reading);
        QFETCH(qint64, mostMb);
        QFETCH(qint32, page);
        QFETCH(qint64, process);
        const HeldMemoryChoice choice = chooseHeldToEnd(reading, mostMb * kMb);
        QCOMPARE(choice.page, page);
        QCOMPARE(choice.process, process);
    }

    void theTotalCountsEveryProcessOnce()
    {
        const HeldMemoryReading r = reading(300, {{1, 201, 20, kHd}, {2, 0, 0, kHd}}, {{300, 5}});
        QCOMPARE(r.total(), (300 + 10 + 20 + 5) * kMb);
        QCOMPARE(HeldMemoryReading().total(), qint64(0));
    }
};

QTEST_GUILESS_MAIN(HeldMemoryTest)
#include "tst_heldmemory.moc"
