// NDI discovery over the stand-in runtime of ndifixture.h: users, restarts
// on changed settings and session addresses, the finder's settings, the
// sorted list and its look-ups, and the problems it reports.
#include "ndi/ndidiscovery.h"
#include "ndi/tests/ndifixturetest.h"

#include <QSignalSpy>
#include <QTest>

using namespace tolv;
using ndifixture::Text;

namespace {

// Each test works on the one object behind instance(), so users, settings and session addresses
// left by one test would reach the next. cleanup() takes them back for this reason.
ndi::Discovery& discovery()
{
    return *ndi::Discovery::instance();
}

// The static initialiser runs once, on the first init(), and later tests share its backend. The
// expected message is registered before status(), which brings it about, because Qt Test only
// matches messages that come after the call and fails a test whose expected message never arrives.
std::shared_ptr<ndi::Backend> fixtureBackend()
{
    static const std::shared_ptr<ndi::Backend> backend = [] {
        auto made = ndifixture::backend();
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^NDI: runtime 6.0.1 fixture from ")));
        made->status(nullptr);
        return made;
    }();
    return backend;
}

// Replaces the whole list. The generation goes up even when the new list holds the same sources,
// so a waiting finder wakes up either way; sortedPublicationAndLookUps() depends on that for its
// last step.
void listSources(std::vector<ndifixture::SourceEntry> sources)
{
    auto held = ndifixture::state()->lock();
    ndifixture::state()->sources = std::move(sources);
    ++ndifixture::state()->sourcesGeneration;
    ndifixture::state()->changed.notify_all();
}

// Counts the finders made since reset() in init(). The lock ends with the call, so a QTRY_COMPARE
// that polls this does not keep the fixture locked between its tries.
int finderCreates()
{
    auto held = ndifixture::state()->lock();
    return ndifixture::state()->findCreates;
}

// Returns a copy taken under the lock, so the caller can compare its fields while a finder runs.
ndifixture::FinderCreate lastFinder()
{
    auto held = ndifixture::state()->lock();
    return ndifixture::state()->lastFinder;
}

} // namespace

class NdiDiscoveryTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function, also when that function
    // failed half way.
    void init();
    void cleanup();
    void usersStartAndStopTheFinder();
    void equalSettingsDoNotRestart();
    void sessionAddressesAreAddedOnce();
    void effectiveSettings();
    void sortedPublicationAndLookUps();
    void refresh();
    void problems();
};

void NdiDiscoveryTest::init()
{
    // The counts of creates and destroys start from zero here, which lets the tests compare them
    // with fixed numbers.
    ndifixture::state()->reset();
    // Set anew for each test because problems() puts a null backend in its place and may end early
    // on a failed check.
    ndi::setBackend(fixtureBackend());
}

void NdiDiscoveryTest::cleanup()
{
    // A failed QCOMPARE returns from the test before its own release() calls, so the users still
    // counted are let go here. With none left, the resets below start no finder.
    while (discovery().users() > 0)
        discovery().release();
    discovery().setSettings(ndi::FinderSettings{});
    discovery().clearSessionIps();
    // Takes back the 0 that problems() may have left.
    ndi::setBuiltWithSdkForTesting(-1);
    // Delivers announcements still queued for this thread, so that the spies of the next test do
    // not count them.
    QCoreApplication::processEvents();
}

void NdiDiscoveryTest::usersStartAndStopTheFinder()
{
    listSources({{"PC1 (Cam)", "10.0.0.2:5961"}});
    QSignalSpy changed(&discovery(), &ndi::Discovery::sourcesChanged);
    discovery().release(); // without users: nothing
    QCOMPARE(changed.size(), 0);
    QVERIFY(!discovery().running());

    discovery().acquire();
    QVERIFY(discovery().running());
    QTRY_COMPARE(discovery().names(), QStringList{QStringLiteral("PC1 (Cam)")});
    // A second user joins the running finder: the count of creates stays at 1, and the first
    // release() below leaves the finder and its list alone.
    discovery().acquire();
    QCOMPARE(finderCreates(), 1);
    discovery().release();
    QVERIFY(discovery().running());
    QCOMPARE(discovery().names(), QStringList{QStringLiteral("PC1 (Cam)")});

    // Queued announcements are delivered before the count is taken, so the one signal expected
    // below can only come from the last release().
    QCoreApplication::processEvents();
    const int before = changed.size();
    discovery().release();
    QVERIFY(!discovery().running());
    // No events are processed since release(), so the signal must have been emitted during that
    // call, with the list already emptied.
    QCOMPARE(changed.size(), before + 1);
    QVERIFY(discovery().sources().isEmpty());
    QCOMPARE(discovery().problem(), ndi::Problem{});
    auto held = ndifixture::state()->lock();
    // Checked without waiting: the finder is destroyed by the time the last release() returns.
    QCOMPARE(ndifixture::state()->findDestroys, 1);
}

void NdiDiscoveryTest::equalSettingsDoNotRestart()
{
    // Settings given while idle apply to the next start.
    discovery().setSettings(ndi::FinderSettings{false, QStringLiteral("studio"), QString()});
    QVERIFY(!discovery().running());
    discovery().acquire();
    // The finder is not necessarily made when acquire() returns, so the test waits for the count
    // and reads lastFinder() only afterwards.
    QTRY_COMPARE(finderCreates(), 1);
    QCOMPARE(lastFinder().showLocalSources, false);
    QCOMPARE(lastFinder().groups, Text("studio"));

    discovery().setSettings(ndi::FinderSettings{false, QStringLiteral("studio"), QString()});
    QCOMPARE(finderCreates(), 1);
    // Only the extra address differs from the settings in use, and that is enough for a new
    // finder.
    discovery().setSettings(ndi::FinderSettings{false, QStringLiteral("studio"), QStringLiteral("10.0.0.9")});
    QTRY_COMPARE(finderCreates(), 2);
    QCOMPARE(lastFinder().extraIps, Text("10.0.0.9"));
    auto held = ndifixture::state()->lock();
    // Two creates against one destroy: the first finder is gone once the second is counted, so the
    // two do not pile up.
    QCOMPARE(ndifixture::state()->findDestroys, 1);
}

void NdiDiscoveryTest::sessionAddressesAreAddedOnce()
{
    discovery().acquire();
    QTRY_COMPARE(finderCreates(), 1);
    QCOMPARE(lastFinder().extraIps, Text());

    discovery().addSessionIps(QStringLiteral("10.0.0.5; 10.0.0.6,10.0.0.5"));
    QCOMPARE(discovery().sessionIps(), QStringLiteral("10.0.0.5,10.0.0.6"));
    QTRY_COMPARE(finderCreates(), 2);
    QCOMPARE(lastFinder().extraIps, Text("10.0.0.5,10.0.0.6"));
    // Both addresses are known already, so the joined text stays the same and the finder keeps
    // running.
    discovery().addSessionIps(QStringLiteral("10.0.0.5; 10.0.0.6,10.0.0.5"));
    QCOMPARE(discovery().sessionIps(), QStringLiteral("10.0.0.5,10.0.0.6"));
    QCOMPARE(finderCreates(), 2);

    discovery().clearSessionIps();
    QTRY_COMPARE(finderCreates(), 3);
    QCOMPARE(lastFinder().extraIps, Text());
    // Clearing an empty list changes nothing and so makes no fourth finder.
    discovery().clearSessionIps();
    QCOMPARE(finderCreates(), 3);
}

void NdiDiscoveryTest::effectiveSettings()
{
    // Groups are trimmed and compared without case, the first spelling winning: " studio;
    // news,STUDIO " becomes "studio,news".
    discovery().setSettings(ndi::FinderSettings{false, QStringLiteral(" studio; news,STUDIO "), QStringLiteral("10.0.0.5")});
    discovery().addSessionIps(QStringLiteral("10.0.0.5 10.0.0.7"));
    QVERIFY(!discovery().running()); // nothing starts without users
    const ndi::FinderSettings effective = discovery().effectiveSettings();
    QCOMPARE(effective.showLocalSources, false);
    QCOMPARE(effective.groups, QStringLiteral("studio,news"));
    QCOMPARE(effective.extraIps, QStringLiteral("10.0.0.5,10.0.0.7"));

    // The finder must be given the same texts that effectiveSettings() reported while idle.
    discovery().acquire();
    QTRY_COMPARE(finderCreates(), 1);
    QCOMPARE(lastFinder().groups, Text("studio,news"));
    QCOMPARE(lastFinder().extraIps, Text("10.0.0.5,10.0.0.7"));
}

void NdiDiscoveryTest::sortedPublicationAndLookUps()
{
    listSources({{"b (x)", "10.0.0.3:5961"}, {"A (y)", "10.0.0.2:5961"}, {"a (x)", "10.0.0.1:5961"}, {"zeta", ""}});
    discovery().acquire();
    // The order expected compares the part before the brackets without case, then the part inside
    // them: "a (x)" and "A (y)" tie on the first, and x comes before y. "zeta" has no brackets and
    // goes ahead of them all.
    const QStringList sorted{QStringLiteral("zeta"), QStringLiteral("a (x)"), QStringLiteral("A (y)"),
                             QStringLiteral("b (x)")};
    QTRY_COMPARE(discovery().names(), sorted);
    QCOMPARE(discovery().sources().at(1), (ndi::Source{QStringLiteral("a (x)"), QStringLiteral("10.0.0.1:5961")}));
    // The look-up ignores case, so "B (X)" finds "b (x)"; an unknown name gives an empty text.
    QCOMPARE(discovery().urlOf(QStringLiteral("B (X)")), QStringLiteral("10.0.0.3:5961"));
    QCOMPARE(discovery().urlOf(QStringLiteral("c (x)")), QString());

    // The same names in other cases differ only in the whole name.
    QSignalSpy changed(&discovery(), &ndi::Discovery::sourcesChanged);
    listSources({{"PC (Cam)", "10.0.0.4:5961"}, {"pc (cam)", "10.0.0.5:5961"}});
    QTRY_COMPARE(discovery().names(), (QStringList{QStringLiteral("PC (Cam)"), QStringLiteral("pc (cam)")}));
    // "Pc (CAM)" matches neither spelling exactly and both without case. The first in sorted order
    // is taken, "PC (Cam)", as a capital P sorts before a small one.
    QCOMPARE(discovery().urlOf(QStringLiteral("Pc (CAM)")), QStringLiteral("10.0.0.4:5961"));
    // The list can be read before its announcement reaches this thread.
    QTRY_VERIFY(!changed.isEmpty());

    // A wake-up without a change publishes nothing.
    changed.clear();
    // The same two sources in reverse order: once sorted, the list equals the published one.
    listSources({{"pc (cam)", "10.0.0.5:5961"}, {"PC (Cam)", "10.0.0.4:5961"}});
    // qWait() runs the event loop, so an announcement made in this time would be delivered and
    // counted.
    QTest::qWait(300);
    QCOMPARE(changed.size(), 0);
}

void NdiDiscoveryTest::refresh()
{
    QSignalSpy changed(&discovery(), &ndi::Discovery::sourcesChanged);
    discovery().refresh(); // without users: nothing
    QCOMPARE(changed.size(), 0);
    QCOMPARE(finderCreates(), 0);

    listSources({{"PC1 (Cam)", "10.0.0.2:5961"}});
    discovery().acquire();
    QTRY_COMPARE(discovery().names().size(), 1);
    QCoreApplication::processEvents();
    const int before = changed.size();
    discovery().refresh();
    // refresh() announces the change before it returns; the new finder's list is announced later,
    // through the event loop.
    QCOMPARE(changed.size(), before + 1);
    // The new finder may or may not have found the source again by now, so both an empty list and
    // one name are right here.
    QVERIFY(discovery().names().size() <= 1);
    QTRY_COMPARE(discovery().names(), QStringList{QStringLiteral("PC1 (Cam)")});
    QCOMPARE(finderCreates(), 2);
}

void NdiDiscoveryTest::problems()
{
    QSignalSpy problemChanged(&discovery(), &ndi::Discovery::problemChanged);

    // The null backend: kind 2, or 1 when the build has no NDI support.
    ndi::setBackend(nullptr);
    // The fixture has a source to offer, so the empty list checked below is due to the null
    // backend.
    listSources({{"PC1 (Cam)", "10.0.0.2:5961"}});
    discovery().acquire();
    QTRY_COMPARE(discovery().problem().kind, int(ndi::Problem::NotEnabled));
    QTRY_COMPARE(problemChanged.size(), 1);
    QVERIFY(discovery().sources().isEmpty());
    ndi::setBuiltWithSdkForTesting(0);
    // A changed backend state is seen at a new start, which refresh() brings about while a user is
    // held.
    discovery().refresh();
    QTRY_COMPARE(discovery().problem().kind, int(ndi::Problem::NotBuilt));
    // With the last user gone the problem is cleared at once, without waiting.
    discovery().release();
    QCOMPARE(discovery().problem(), ndi::Problem{});
    ndi::setBuiltWithSdkForTesting(-1);

    // The runtime makes no finder: kind 6 naming the call.
    ndi::setBackend(fixtureBackend());
    {
        // The inner block frees the lock before acquire(), whose finder start works on the same
        // fixture state.
        auto held = ndifixture::state()->lock();
        ndifixture::state()->findCreateFails = true;
    }
    // This user stays counted although the start fails. The refresh() further down needs that, as
    // it does nothing without users.
    discovery().acquire();
    QTRY_COMPARE(discovery().problem(),
                 (ndi::Problem{ndi::Problem::CannotStart, QStringLiteral("NDIlib_find_create_v2")}));
    QVERIFY(discovery().sources().isEmpty());

    // A start that works clears it, and says so.
    {
        auto held = ndifixture::state()->lock();
        ndifixture::state()->findCreateFails = false;
    }
    // Pending problem signals are delivered first, so that clearing the problem accounts for
    // exactly one more.
    QCoreApplication::processEvents();
    const int before = problemChanged.size();
    discovery().refresh();
    QTRY_COMPARE(discovery().problem(), ndi::Problem{});
    QTRY_COMPARE(problemChanged.size(), before + 1);
    QTRY_COMPARE(discovery().names(), QStringList{QStringLiteral("PC1 (Cam)")});
}

// A QCoreApplication is enough: the tests need an event loop for queued signals, but no windows.
QTEST_GUILESS_MAIN(NdiDiscoveryTest)
#include "tst_ndidiscovery.moc"
