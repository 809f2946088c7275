// The OMT and NDI source pages offscreen, over OMT discovery fed by the
// test, NDI discovery over a scripted backend and thumbnail receivers that
// deliver one picture: which sources are listed and in what order, the
// status lines, selection and typing, the values (each accepted by
// AddInput through an engine with the extras area), the thumbnail limit,
// time-out and refresh, the search addresses, and closing a page while its
// receivers run.
#include "engine/engine.h"
#include "i18n/languages.h"
#include "ndi/ndisource.h"
#include "omt/omtcontrol.h"
#include "ui/inputs/sourcepages.h"
#include "ui/inputs/tests/inputstest.h"
#include "ui/inputs/tests/netfakes.h"
#include "ui/kit/callfunction.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;
using ui::NdiSourcePage;
using ui::OmtSourcePage;

namespace {

// Discovery is one shared object that open pages listen to, so whatever a test feeds in here shows
// up in a page's list at once, with no event loop in between.
omt::OmtDiscovery& omtDiscovery()
{
    return *omt::OmtDiscovery::instance();
}

// An OMT source as DNS-SD would report it: announced, then resolved
// unless port is 0.
void announce(const QString& name, quint16 port = 6400, const QString& address = QStringLiteral("127.0.0.2"),
              const QMap<QString, QString>& txt = {}, const QString& host = QString())
{
    // The second argument says whether the name has gone: false adds it here, and forgetOmtSources
    // passes true to withdraw it. A source left at this stage is known by name but has no port or
    // address.
    omtDiscovery().onBrowsed(name, false);
    if (port == 0)
        return;
    // An empty address text leaves this list empty, so a test can report a source that has a port
    // but only a host name, or neither host nor address.
    QList<QHostAddress> addresses;
    if (!address.isEmpty())
        addresses << QHostAddress(address);
    omtDiscovery().onResolved(name, host, port, addresses, txt);
}

// Discovery outlives each test, so init calls this to stop one test's sources from appearing in
// the next test's page.
void forgetOmtSources()
{
    for (const omt::SourceInfo& info : omtDiscovery().sources())
        omtDiscovery().onBrowsed(info.name, true);
}

// Qt::UserRole holds the full source name, while the visible text is split and turned round ("a
// (B)" is shown as "B" above "a"). The names come in row order, so comparing the result checks the
// sorting as well as the content.
QStringList keys(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->data(Qt::UserRole).toString();
    return out;
}

// With no object name given, findChild takes whichever list it meets first. The OMT tests use
// this; the NDI tests look their widgets up by object name.
QListWidget* listOf(QWidget* page)
{
    return page->findChild<QListWidget*>();
}

QLineEdit* fieldOf(QWidget* page)
{
    return page->findChild<QLineEdit*>();
}

// Finds the box by its visible label, so the text given must be in the language the page is
// showing.
QCheckBox* box(QWidget* root, const QString& text)
{
    return test::withText<QCheckBox>(root, text);
}

QPushButton* button(QWidget* root, const QString& text)
{
    return test::withText<QPushButton>(root, text);
}

// Items are drawn on the viewport and visualItemRect is in viewport coordinates, so the click goes
// there and not to the list itself. The row must be laid out and in view, which is why callers
// resize and show the page first.
void clickItem(QListWidget* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// keyClicks inserts at the cursor and keeps what is already there, so the field is emptied first.
// Real key events take the same path as a user's typing.
void type(QLineEdit* field, const QString& text)
{
    field->clear();
    QTest::keyClicks(field, text);
}

// The colour in the middle of an item's icon.
QColor iconColour(const QListWidgetItem* item)
{
    // (64, 36) is the centre of the 128 x 72 icon. A fitted and centred picture covers that point
    // whatever its shape, so black bars cannot be read by mistake.
    return item->icon().pixmap(128, 72).toImage().pixelColor(64, 36);
}

// QImage's == compares size and pixels, not identity, so two separately made icons match when they
// look the same. Both are rendered at the same size for that reason.
bool isPlaceholder(const QListWidgetItem* item, const QIcon& placeholder)
{
    return item->icon().pixmap(128, 72).toImage() == placeholder.pixmap(128, 72).toImage();
}

QString omtPrefix(const QString& key)
{
    return QStringLiteral("OMT|") + key;
}

} // namespace

// QTest calls initTestCase once, then init and cleanup around each test and each data row. The
// discovery objects, the receiver log and the NDI script are shared by all tests, so init and
// cleanup must put back whatever a test may have changed there.
class SourcePagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The directory must exist before its path is handed over as the place for settings.
        QVERIFY(settings_.isValid());
        QVERIFY(test::prepareInputsTest(settings_.path()));
        test::installExtrasArea();
        // The script is kept because tests change through it what NDI discovery finds, before or
        // after a page is opened.
        script_ = test::installNetFakes();
    }

    void init()
    {
        // Removes settings left by an earlier test; ndiThumbnailsOff, for one, stores a value that
        // would stop thumbnails in the tests after it.
        QSettings().clear();
        forgetOmtSources();
        omtDiscovery().setStatus(QString());
        script_->set({});
        // Tests compare the number of logged requests with exact values such as 8 or 13, so the
        // log has to start empty.
        test::receiverLog().clear();
    }

    void cleanup()
    {
        // Waits for the receivers to end, since one still running would be counted in the next
        // test's alive figure. It also fails any test whose page leaves a receiver behind.
        QTRY_COMPARE(test::receiverLog().alive.load(), 0);
        // Added search addresses belong to discovery and not to the page, so they would otherwise
        // show in the status lines of later tests.
        ndi::Discovery::instance()->clearSessionIps();
    }

    // --- OMT page --------------------------------------------------------

    void omtNothingFound()
    {
        OmtSourcePage page(nullptr);
        QCOMPARE(listOf(&page)->count(), 0);
        QCOMPARE(page.statusText(), QStringLiteral("같은 네트워크에서 OMT 소스를 찾는 중입니다..."));
        QVERIFY(page.addInputValue().isEmpty());
        // An open page counts as one user of discovery; omtClosedWhileFetching checks that the
        // count returns to 0 when the page is deleted.
        QCOMPARE(omtDiscovery().users(), 1);
    }

    // Reserved for another machine: hidden and counted; for this one (in
    // any case) or for none: listed. Discovery's problem leads the line.
    void omtReservedSources()
    {
        // The page is opened before anything is announced, so the list and the status line have to
        // follow discovery without a call to refill.
        OmtSourcePage page(nullptr);
        announce(QStringLiteral("OTHER (Cam)"), 6400, QStringLiteral("127.0.0.2"),
                 {{QStringLiteral("zevo"), QStringLiteral(" SOMEWHERE-ELSE ")}});
        announce(QStringLiteral("MINE (Cam)"), 6400, QStringLiteral("127.0.0.3"),
                 {{QStringLiteral("zevo"), OmtSourcePage::thisZevoName().toLower()}});
        // A reservation made only of spaces counts as none, so this source is listed.
        announce(QStringLiteral("FREE (Cam)"), 6400, QStringLiteral("127.0.0.4"),
                 {{QStringLiteral("zevo"), QStringLiteral("  ")}});
        QCOMPARE(keys(listOf(&page)), (QStringList{"FREE (Cam)", "MINE (Cam)"}));
        QCOMPARE(page.statusText(), QStringLiteral("OMT 소스 2개  (다른 ZEVO용으로 지정된 소스 1개는 숨김)"));
        QCOMPARE(OmtSourcePage::thisZevoName(), omt::machineName());

        // A non-empty status takes the place of the count of sources, but the note on hidden
        // sources stays at the end and the list keeps its two items.
        omtDiscovery().setStatus(QStringLiteral("browsing refused"));
        QCOMPARE(page.statusText(), QStringLiteral("네트워크 검색을 쓸 수 없습니다: browsing refused. 주소로 추가할 수 "
                                                   "있습니다.  (다른 ZEVO용으로 지정된 소스 1개는 숨김)"));
        QCOMPARE(listOf(&page)->count(), 2);
    }

    // By machine, then source, ignoring case, whatever discovery's order
    // (it orders by the whole lower-case name, where "A  (z)" comes first).
    void omtSorting()
    {
        announce(QStringLiteral("beta (one)"));
        announce(QStringLiteral("A  (z)"));
        announce(QStringLiteral("a (B)"));
        announce(QStringLiteral("ALPHA (x)"));
        // Proves that discovery's order differs from the page's, so the next check really tests
        // the page's sorting. As whole names "a  (z)" comes before "a (b)", because at the third
        // character a space sorts before a bracket.
        QCOMPARE(omtDiscovery().sources().first().name, QStringLiteral("A  (z)"));
        OmtSourcePage page(nullptr);
        QCOMPARE(keys(listOf(&page)), (QStringList{"a (B)", "A  (z)", "ALPHA (x)", "beta (one)"}));
        QListWidgetItem* first = listOf(&page)->item(0);
        // The item shows the source above the machine, while the tool tip keeps the name as
        // discovered and adds address and port.
        QCOMPARE(first->text(), QStringLiteral("B\na"));
        QCOMPARE(first->toolTip(), QStringLiteral("a (B)\n127.0.0.2:6400"));
    }

    // Selecting clears the field; typing clears the selection; a refill
    // keeps the selected source selected and emits changed once.
    void omtSelectionAndTyping()
    {
        announce(QStringLiteral("HOST (Cam 1)"));
        announce(QStringLiteral("HOST (Cam 2)"));
        OmtSourcePage page(nullptr);
        // The click needs items that are laid out and visible, so the page gets a size and is
        // shown.
        page.resize(800, 500);
        page.show();
        QListWidget* list = listOf(&page);
        QLineEdit* field = fieldOf(&page);
        // Typed before the spy exists, so the signals counted below come from the click. The text
        // also gives the click something to clear.
        QTest::keyClicks(field, QStringLiteral("omt://127.0.0.2:6400"));
        QSignalSpy changed(&page, &OmtSourcePage::changed);
        clickItem(list, 1);
        QVERIFY(field->text().isEmpty());
        QVERIFY(changed.count() > 0);
        QCOMPARE(page.addInputValue(), omtPrefix("HOST (Cam 2)"));

        // "AAA" sorts ahead of "HOST", so the selected source moves from row 1 to row 2. The
        // selection has to follow the name; keeping the row would select "HOST (Cam 1)".
        announce(QStringLiteral("AAA (First)"));
        QCOMPARE(list->selectedItems().size(), 1);
        QCOMPARE(list->row(list->selectedItems().first()), 2);
        QCOMPARE(list->selectedItems().first()->data(Qt::UserRole).toString(), QStringLiteral("HOST (Cam 2)"));
        QVERIFY(field->text().isEmpty());
        // Drops the signals so far so that the count covers the refill alone. Rebuilding the list
        // and restoring the selection must together give one signal.
        changed.clear();
        page.refill();
        QCOMPARE(changed.count(), 1);

        // A single letter is enough to clear the selection, and as "o" is no address the page then
        // has no value at all.
        QTest::keyClicks(field, QStringLiteral("o"));
        QVERIFY(list->selectedItems().isEmpty());
        QVERIFY(page.addInputValue().isEmpty());

        field->clear();
        // The name is matched in any case, but the value carries the listed spelling.
        page.selectSource(QStringLiteral("host (cam 1)"));
        QCOMPARE(page.addInputValue(), omtPrefix("HOST (Cam 1)"));
        // On this page an unlisted name changes nothing, unlike the NDI page, which puts it into
        // the field.
        page.selectSource(QStringLiteral("NOT (Listed)"));
        QCOMPARE(page.addInputValue(), omtPrefix("HOST (Cam 1)"));

        QSignalSpy activated(&page, &OmtSourcePage::activated);
        const QPoint centre = list->visualItemRect(list->item(0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        // The plain click before this must not count as an activation, hence exactly one signal
        // for both.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
        QCOMPARE(activated.count(), 1);
    }

    // Typed addresses and the options, in their order; every non-empty
    // value is one AddInput takes.
    void omtValues_data()
    {
        // The values in each row below are streamed in the order of these columns. A row with an
        // empty value is text the page must refuse.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QString>("value");
        QTest::newRow("no port") << "omt://127.0.0.2" << QStringList() << "";
        QTest::newRow("port 0") << "omt://127.0.0.2:0" << QStringList() << "";
        QTest::newRow("other scheme") << "http://127.0.0.2:6400" << QStringList() << "";
        QTest::newRow("a name") << "HOST (Cam)" << QStringList() << "";
        // Outer spaces are dropped, but the scheme keeps the case in which it was typed.
        QTest::newRow("upper-case scheme") << " OMT://127.0.0.2:6400 " << QStringList()
                                           << "OMT|OMT://127.0.0.2:6400";
        // The boxes are clicked in the order buffer, bandwidth, audio, yet the value lists
        // LowBandwidth, AudioOnly, IncreaseBuffer: the order is fixed by the page and not by the
        // clicks.
        QTest::newRow("options") << "omt://127.0.0.2:6401"
                                 << QStringList{"버퍼 크기 늘리기", "낮은 대역폭 모드", "오디오만"}
                                 << "OMT|omt://127.0.0.2:6401|LowBandwidth|AudioOnly|IncreaseBuffer";
    }
    void omtValues()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, checked);
        QFETCH(QString, value);
        OmtSourcePage page(nullptr);
        page.show();
        for (const QString& text : checked)
            QTest::mouseClick(box(&page, text), Qt::LeftButton);
        QTest::keyClicks(fieldOf(&page), typed);
        QCOMPARE(page.addInputValue(), value);
        // Handing the value to a new engine checks that what the page writes and what AddInput
        // reads agree. Refused rows have nothing to hand over.
        if (!value.isEmpty()) {
            Engine engine;
            QVERIFY(ui::callFunction(engine, QStringLiteral("AddInput"), QString(), value).ok);
            QCOMPARE(engine.state().inputs.last().type, InputType::OMT);
        }
    }

    // "|Name=" carries the sender's own spelling where it differs from the
    // key; a discovered name that AddInput would cut is no value.
    void omtDisplayName()
    {
        // The "n" entry is the sender's own spelling. It differs from the key here, so "|Name=" is
        // added; for the next source both are equal and the value stays short.
        announce(QStringLiteral("STUDIO (Cam 1)"), 6400, QStringLiteral("127.0.0.2"),
                 {{QStringLiteral("n"), QStringLiteral("Studio (Cam 1)")}});
        announce(QStringLiteral("STUDIO (Cam 2)"), 6400, QStringLiteral("127.0.0.2"),
                 {{QStringLiteral("n"), QStringLiteral("STUDIO (Cam 2)")}});
        // "|" separates the parts of a value, so this name would be read as the source "STUDIO
        // (Cam" with the option "AudioOnly)". The page gives no value for it.
        announce(QStringLiteral("STUDIO (Cam|AudioOnly)"));
        OmtSourcePage page(nullptr);
        QListWidget* list = listOf(&page);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Cam 1\nStudio"));
        page.selectSource(QStringLiteral("STUDIO (Cam 1)"));
        const QString named = page.addInputValue();
        QCOMPARE(named, QStringLiteral("OMT|STUDIO (Cam 1)|Name=Studio (Cam 1)"));
        page.selectSource(QStringLiteral("STUDIO (Cam 2)"));
        QCOMPARE(page.addInputValue(), omtPrefix("STUDIO (Cam 2)"));
        page.selectSource(QStringLiteral("STUDIO (Cam|AudioOnly)"));
        QVERIFY(page.addInputValue().isEmpty());

        Engine engine;
        QVERIFY(ui::callFunction(engine, QStringLiteral("AddInput"), QString(), named).ok);
        // The name after "|Name=" becomes the title of the input, not the upper-case key.
        QCOMPARE(engine.state().inputs.last().title, QStringLiteral("Studio (Cam 1)"));
    }

    // 12 sources: 8 receivers at once, asked for the sender's preview
    // without sound; the pictures become the icons and the next refill
    // asks the other 4. Unresolved sources are never asked.
    void omtThumbnailLimit()
    {
        // Two digits with a leading zero make the sorted order equal the numeric one; without the
        // zero "Cam 10" would come before "Cam 2".
        for (int i = 0; i < 12; ++i)
            announce(QStringLiteral("HOST (Cam %1)").arg(i, 2, 10, QLatin1Char('0')));
        // Three sources test what can be asked: one without a port, one with a port but neither
        // address nor host, and one with only a host name. Only the last can be reached.
        announce(QStringLiteral("UNRESOLVED (Cam)"), 0);
        announce(QStringLiteral("NOWHERE (Cam)"), 6400, QString());
        announce(QStringLiteral("NAMED (Cam)"), 6400, QString(), {}, QStringLiteral("named.local"));
        OmtSourcePage page(nullptr);
        test::ReceiverLog& log = test::receiverLog();
        // The requests go out while the page is being built, so this holds before any event is
        // processed. The other sources wait, since 8 are already running.
        QCOMPARE(log.omt.size(), 8);
        QCOMPARE(page.pendingThumbnails().size(), 8);
        // This refers into the log's list, so it is read before the refill below, which adds
        // entries and may move them.
        const omt::ReceiverOptions& options = log.omt.first();
        QCOMPARE(options.source, QStringLiteral("HOST (Cam 00)"));
        QVERIFY(options.video && !options.audio && options.preview);
        QCOMPARE(options.quality, omt::Quality::Default);
        QCOMPARE(options.retryMs, 3000);
        QCOMPARE(options.connectTimeoutMs, 2000);
        QVERIFY(options.device.isEmpty());

        // Pictures reach the page through the event loop, so the test has to wait. Each one that
        // arrives takes its source off the pending list.
        QTRY_VERIFY(page.pendingThumbnails().isEmpty());
        QListWidget* list = listOf(&page);
        QCOMPARE(iconColour(list->item(0)), QColor(Qt::red));
        page.refill();
        // The first 8 have their pictures and are not asked again; the refill adds the remaining 4
        // numbered sources and "NAMED", which makes 13.
        QCOMPARE(log.omt.size(), 13);
        QStringList asked;
        // as_const keeps the loop from detaching, and so copying, the shared list.
        for (const omt::ReceiverOptions& o : std::as_const(log.omt))
            asked << o.source;
        QVERIFY(!asked.contains(QStringLiteral("UNRESOLVED (Cam)")));
        QVERIFY(!asked.contains(QStringLiteral("NOWHERE (Cam)")));
        QVERIFY(asked.contains(QStringLiteral("NAMED (Cam)")));
        // 13 different names in 13 requests mean that no source was asked twice.
        QCOMPARE(QSet<QString>(asked.begin(), asked.end()).size(), 13);
    }

    // A silent source's receiver goes at its time-out and the source is
    // asked again at the next refill; "새로 고침" replaces every thumbnail.
    void omtTimeOutAndRefresh()
    {
        announce(QStringLiteral("HOST (Quiet)"));
        announce(QStringLiteral("HOST (Shown)"));
        test::ReceiverLog& log = test::receiverLog();
        // Must be set before the page is made, because its constructor already starts the
        // receivers.
        log.silent.insert(QStringLiteral("HOST (Quiet)"));
        OmtSourcePage page(nullptr);
        page.show();
        // "Shown" leaves the pending list when its picture arrives, so only the silent source is
        // left.
        QTRY_COMPARE(page.pendingThumbnails(), QStringList{"HOST (Quiet)"});
        QListWidget* list = listOf(&page);
        QVERIFY(isPlaceholder(list->item(0), OmtSourcePage::placeholderIcon()));
        QCOMPARE(iconColour(list->item(1)), QColor(Qt::red));
        // Ends the wait directly, so the test does not have to sit through the real time-out.
        page.expireThumbnail(QStringLiteral("HOST (Quiet)"));
        QVERIFY(page.pendingThumbnails().isEmpty());
        QTRY_COMPARE(log.alive.load(), 0);
        page.refill();
        // Two requests from opening the page and one from this refill. "Shown" already has its
        // picture and is left alone.
        QCOMPARE(log.omt.size(), 3);
        QCOMPARE(log.omt.last().source, QStringLiteral("HOST (Quiet)"));
        // Ends the request just made, so the refresh below starts with nothing pending.
        page.expireThumbnail(QStringLiteral("HOST (Quiet)"));

        log.silent.clear();
        // The earlier picture was red, so blue proves that the icon was fetched again and not
        // kept.
        log.colour = Qt::blue;
        QTest::mouseClick(button(&page, QStringLiteral("새로 고침")), Qt::LeftButton);
        QTRY_COMPARE(iconColour(list->item(1)), QColor(Qt::blue));
        QTRY_COMPARE(iconColour(list->item(0)), QColor(Qt::blue));
    }

    // The thumbnail: 128 x 72, black bars, the picture fitted and centred.
    void thumbnailPicture()
    {
        // Fitting 100 x 200 into a height of 72 gives a width of 36, centred from x = 46 to 81.
        // The samples at 10 and 117 lie equally far from the two edges, so both bars are checked.
        QImage tall(100, 200, QImage::Format_RGB32);
        tall.fill(Qt::green);
        const QImage thumb = ui::SourcePageBase::thumbnailPicture(tall);
        QCOMPARE(thumb.size(), QSize(128, 72));
        QCOMPARE(thumb.pixelColor(64, 36), QColor(Qt::green));
        QCOMPARE(thumb.pixelColor(10, 36), QColor(Qt::black));
        QCOMPARE(thumb.pixelColor(117, 36), QColor(Qt::black));
        const QImage placeholder = OmtSourcePage::placeholderIcon().pixmap(128, 72).toImage();
        QCOMPARE(placeholder.pixelColor(2, 2), QColor(48, 53, 60));
        QCOMPARE(placeholder.pixelColor(64, 54), QColor(154, 161, 169));
        // The two pages have different placeholders, so an item without a picture still shows
        // which kind of source it is.
        QVERIFY(placeholder != NdiSourcePage::placeholderIcon().pixmap(128, 72).toImage());
    }

    // Closing the page while receivers run deletes them at once; the
    // pictures they posted find the page gone.
    void omtClosedWhileFetching()
    {
        // Ten sources against a limit of 8 mean the page is closed with some running and some
        // still waiting.
        for (int i = 0; i < 10; ++i)
            announce(QStringLiteral("HOST (Cam %1)").arg(i));
        // Made on the heap so that the test chooses the moment of destruction and can look at the
        // counts afterwards.
        auto* page = new OmtSourcePage(nullptr);
        QCOMPARE(test::receiverLog().alive.load(), 8);
        delete page;
        // A plain comparison without waiting: the receivers have to be gone by the time the
        // destructor returns.
        QCOMPARE(test::receiverLog().alive.load(), 0);
        QCOMPARE(omtDiscovery().users(), 0);
        // Runs the event loop for a moment so that anything posted before the deletion is
        // delivered now, inside this test, where use of the deleted page could show up.
        QTest::qWait(20);
    }

    // --- NDI page --------------------------------------------------------

    void ndiSearchButton_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("bare address") << "127.0.0.2" << true;
        // The first entry alone decides: this list enables the button although "studio" is no
        // address, and the same entries the other way round do not.
        QTest::newRow("first of a list") << " 127.0.0.2 ,studio" << true;
        QTest::newRow("second of a list") << "studio,127.0.0.2" << false;
        QTest::newRow("256") << "127.0.0.256" << false;
        QTest::newRow("a name") << "studio-pc" << false;
        // An address with a port names a source to add and not a machine to search. ndiValues
        // shows the reverse: it gives a value there, while the bare address gives none.
        QTest::newRow("with port") << "127.0.0.2:5961" << false;
    }
    void ndiSearchButton()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enabled);
        NdiSourcePage page(nullptr);
        page.show();
        auto* search = page.findChild<QPushButton*>(QStringLiteral("ndiSearchAddress"));
        QVERIFY(!search->isEnabled());
        QTest::keyClicks(page.findChild<QLineEdit*>(QStringLiteral("ndiAddress")), typed);
        QCOMPARE(search->isEnabled(), enabled);
    }

    // Return searches only while the button is enabled; a search empties
    // the field and the status line names the added addresses, also after
    // later refills.
    void ndiSearchAddresses()
    {
        NdiSourcePage page(nullptr);
        page.show();
        auto* field = page.findChild<QLineEdit*>(QStringLiteral("ndiAddress"));
        ndi::Discovery& discovery = *ndi::Discovery::instance();
        // NDI discovery reports in its own time, so the NDI tests wait for its results where the
        // OMT tests can compare at once.
        QTRY_COMPARE(page.statusText(), QStringLiteral("같은 네트워크에서 NDI 소스를 찾는 중입니다..."));
        QTest::keyClicks(field, QStringLiteral("127.0.0.256"));
        // The button is disabled for this text, as 256 is over the limit of 255, so Return must
        // leave both the field and the search list as they are.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(field->text(), QStringLiteral("127.0.0.256"));
        QVERIFY(discovery.sessionIps().isEmpty());

        type(field, QStringLiteral("127.0.0.2, 127.0.0.3;127.0.0.2"));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(field->text().isEmpty());
        QCOMPARE(discovery.sessionIps(), QStringLiteral("127.0.0.2,127.0.0.3"));
        const QString tail = QStringLiteral("  (더 찾는 주소: 127.0.0.2,127.0.0.3)");
        QVERIFY(page.statusText().endsWith(tail));
        // The new source changes the front of the status line, while the list of addresses stays
        // at its end.
        script_->set({{QStringLiteral("STUDIO (Cam 1)"), QString()}});
        QTRY_COMPARE(page.statusText(), QStringLiteral("NDI 소스 1개") + tail);

        // No clearing is needed, since the last search emptied the field. The new address is added
        // to the earlier ones and does not replace them.
        QTest::keyClicks(field, QStringLiteral("127.0.0.4"));
        QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("ndiSearchAddress")), Qt::LeftButton);
        QCOMPARE(discovery.sessionIps(), QStringLiteral("127.0.0.2,127.0.0.3,127.0.0.4"));
    }

    void ndiValues_data()
    {
        // The middle column lists clicks and not final states, so a label given twice is switched
        // on and off again.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("clicked");
        QTest::addColumn<QString>("value");
        QTest::newRow("name as typed") << " STUDIO-PC (Camera 1) " << QStringList() << "NDI|STUDIO-PC (Camera 1)";
        // The port is written back as a number, so "05961" becomes 5961.
        QTest::newRow("port normalised") << "127.0.0.2:05961" << QStringList() << "NDI|127.0.0.2:5961";
        QTest::newRow("host name and port") << "studio.local:5961" << QStringList{"낮은 지연"}
                                            << "NDI|studio.local:5961|LowLatency";
        // A bare address gives no value, because it does not say which source is meant; it can
        // only be searched.
        QTest::newRow("bare address") << "127.0.0.2" << QStringList() << "";
        QTest::newRow("neither") << "studio" << QStringList() << "";
        // The clicks come in the other order than the options in the value. NoAudio does not
        // appear, since audio only keeps the sound box checked.
        QTest::newRow("audio only") << "127.0.0.2:5961" << QStringList{"오디오만", "낮은 대역폭 모드"}
                                    << "NDI|127.0.0.2:5961|LowBandwidth|AudioOnly";
        QTest::newRow("no audio") << "127.0.0.2:5961" << QStringList{"소리 받기", "낮은 지연"}
                                  << "NDI|127.0.0.2:5961|NoAudio|LowLatency";
        QTest::newRow("audio only then off") << "127.0.0.2:5961" << QStringList{"오디오만", "오디오만"}
                                             << "NDI|127.0.0.2:5961";
    }
    void ndiValues()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, clicked);
        QFETCH(QString, value);
        NdiSourcePage page(nullptr);
        page.show();
        for (const QString& text : clicked)
            QTest::mouseClick(box(&page, text), Qt::LeftButton);
        QTest::keyClicks(page.findChild<QLineEdit*>(QStringLiteral("ndiAddress")), typed);
        QCOMPARE(page.addInputValue(), value);
        if (!value.isEmpty()) {
            Engine engine;
            QVERIFY(ui::callFunction(engine, QStringLiteral("AddInput"), QString(), value).ok);
            QCOMPARE(engine.state().inputs.last().type, InputType::NDI);
        }
    }

    // "오디오만" checks and disables "소리 받기"; unchecking it enables the
    // box again and leaves it checked.
    void ndiAudioOnlyBox()
    {
        NdiSourcePage page(nullptr);
        page.show();
        QCheckBox* audioOnly = box(&page, QStringLiteral("오디오만"));
        QCheckBox* audio = box(&page, QStringLiteral("소리 받기"));
        QVERIFY(audio->isChecked() && audio->isEnabled());
        // Starts from an unchecked box; otherwise the later check could not tell whether audio
        // only had set it.
        QTest::mouseClick(audio, Qt::LeftButton);
        QVERIFY(!audio->isChecked());
        // Created after the first click, so the signal counted comes from the audio only box.
        QSignalSpy changed(&page, &NdiSourcePage::changed);
        QTest::mouseClick(audioOnly, Qt::LeftButton);
        QVERIFY(audio->isChecked() && !audio->isEnabled());
        QVERIFY(changed.count() > 0);
        QTest::mouseClick(audioOnly, Qt::LeftButton);
        QVERIFY(audio->isChecked() && audio->isEnabled());
    }

    // In English the count of found sources reads in the singular for one
    // source and in the plural otherwise.
    void ndiCountInEnglish_data()
    {
        QTest::addColumn<int>("sources");
        QTest::addColumn<QString>("status");
        QTest::newRow("one") << 1 << "1 NDI source";
        QTest::newRow("two") << 2 << "2 NDI sources";
    }
    void ndiCountInEnglish()
    {
        QFETCH(int, sources);
        QVERIFY(i18n::install(QStringLiteral("en")));
        // A failed check returns from the function early, and the guard still brings Korean back
        // then. The other tests compare Korean texts and would fail without it.
        const auto korean = qScopeGuard([] { i18n::install(QStringLiteral("ko")); });
        QList<ndi::Source> found;
        for (int i = 1; i <= sources; ++i)
            found.append({QStringLiteral("STUDIO (Cam %1)").arg(i), QString()});
        script_->set(found);
        NdiSourcePage page(nullptr);
        page.show();
        QTRY_COMPARE(page.findChild<QListWidget*>(QStringLiteral("ndiSources"))->count(), sources);
        // QTEST compares with the "status" column of the current row, so that column needs no
        // QFETCH.
        QTEST(page.statusText(), "status");
    }

    // Listed sources: the item, its tool tip, selection by name in any
    // case; an unlisted name goes into the field, clearing the selection.
    void ndiSelectSource()
    {
        script_->set({{QStringLiteral("STUDIO (Cam 1)"), QStringLiteral("127.0.0.2:5961")},
                      {QStringLiteral("STUDIO (Cam 2)"), QString()}});
        NdiSourcePage page(nullptr);
        page.resize(800, 500);
        page.show();
        QListWidget* list = page.findChild<QListWidget*>(QStringLiteral("ndiSources"));
        QTRY_COMPARE(list->count(), 2);
        QCOMPARE(page.statusText(), QStringLiteral("NDI 소스 2개"));
        QCOMPARE(list->item(0)->text(), QStringLiteral("Cam 1\nSTUDIO"));
        QCOMPARE(list->item(0)->toolTip(), QStringLiteral("STUDIO (Cam 1)\n127.0.0.2:5961"));
        // With no address known the tool tip is the name alone, without an empty second line.
        QCOMPARE(list->item(1)->toolTip(), QStringLiteral("STUDIO (Cam 2)"));
        page.selectSource(QStringLiteral("studio (cam 2)"));
        QCOMPARE(page.addInputValue(), QStringLiteral("NDI|STUDIO (Cam 2)"));
        // The name has the form "machine (source)", so once in the field it gives a value although
        // no such source is listed.
        page.selectSource(QStringLiteral("OTHER (Cam 9)"));
        QVERIFY(list->selectedItems().isEmpty());
        QCOMPARE(page.findChild<QLineEdit*>(QStringLiteral("ndiAddress"))->text(), QStringLiteral("OTHER (Cam 9)"));
        QCOMPARE(page.addInputValue(), QStringLiteral("NDI|OTHER (Cam 9)"));
        clickItem(list, 0);
        QVERIFY(page.findChild<QLineEdit*>(QStringLiteral("ndiAddress"))->text().isEmpty());
        QCOMPARE(page.addInputValue(), QStringLiteral("NDI|STUDIO (Cam 1)"));
    }

    // Thumbnail receivers ask for the lowest bandwidth without sound at the
    // address discovery knows; a silent source keeps the placeholder after
    // its time-out and is not asked again until "새로 고침".
    void ndiThumbnails()
    {
        test::ReceiverLog& log = test::receiverLog();
        log.silent.insert(QStringLiteral("STUDIO (Quiet)"));
        // 1920 x 1080 has the same shape as the thumbnail: both sides are 15 times those of 128 x
        // 72.
        log.size = QSize(1920, 1080);
        script_->set({{QStringLiteral("STUDIO (Cam 1)"), QStringLiteral("127.0.0.2:5961")},
                      {QStringLiteral("STUDIO (Quiet)"), QString()}});
        NdiSourcePage page(nullptr);
        QListWidget* list = page.findChild<QListWidget*>(QStringLiteral("ndiSources"));
        // Both sources have to be asked before the log is read. The first entry is "Cam 1", the
        // first in the list.
        QTRY_COMPARE(log.ndi.size(), 2);
        const ndi::ReceiverOptions& options = log.ndi.first();
        QCOMPARE(options.name, QStringLiteral("STUDIO (Cam 1)"));
        QCOMPARE(options.url, QStringLiteral("127.0.0.2:5961"));
        QCOMPARE(options.bandwidth, 1);
        QVERIFY(options.video && !options.audio);
        QCOMPARE(options.receiverName, QCoreApplication::applicationName() + QStringLiteral(" (thumbnail)"));
        QCOMPARE(options.retryMs, 3000);
        QCOMPARE(options.noSourceMs, 4000);
        QTRY_COMPARE(iconColour(list->item(0)), QColor(Qt::red));

        QCOMPARE(page.pendingThumbnails(), QStringList{"STUDIO (Quiet)"});
        page.expireThumbnail(QStringLiteral("STUDIO (Quiet)"));
        // After its time-out the source counts as having a thumbnail, the placeholder, so the
        // refill below sends no new request. The OMT page asks again in the same case. The name is
        // matched in any case.
        QVERIFY(page.hasThumbnail(QStringLiteral("studio (quiet)")));
        QVERIFY(isPlaceholder(list->item(1), NdiSourcePage::placeholderIcon()));
        page.refill();
        QCOMPARE(log.ndi.size(), 2);

        QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("ndiRefresh")), Qt::LeftButton);
        // The refresh forgets pictures and placeholders alike, so both sources are asked again and
        // 2 requests become 4.
        QTRY_COMPARE(log.ndi.size(), 4);
        QTRY_COMPARE(list->count(), 2);
        // The second round goes in list order again, so index 3 is the silent source.
        QCOMPARE(log.ndi.at(3).name, QStringLiteral("STUDIO (Quiet)"));
    }

    void ndiThumbnailsOff()
    {
        // Stored before the page is opened; init clears it again before the next test.
        QSettings().setValue(QStringLiteral("performance/ndiThumbnails"), false);
        script_->set({{QStringLiteral("STUDIO (Cam 1)"), QString()}});
        NdiSourcePage page(nullptr);
        QListWidget* list = page.findChild<QListWidget*>(QStringLiteral("ndiSources"));
        QTRY_COMPARE(list->count(), 1);
        // Checked once the source is listed, since before that there would be nothing to ask and
        // the check would prove nothing.
        QVERIFY(test::receiverLog().ndi.isEmpty());
        QVERIFY(isPlaceholder(list->item(0), NdiSourcePage::placeholderIcon()));
    }

    // Without the runtime the line says why, not that it is searching; a
    // typed source still gives a value AddInput takes.
    void ndiRuntimeMissing()
    {
        const ndi::Problem missing{ndi::Problem::RuntimeMissing, QStringLiteral("../lib/libndi.so.6")};
        script_->set({}, missing);
        NdiSourcePage page(nullptr);
        page.show();
        const QString expected = QStringLiteral("NDI®를 쓸 수 없습니다: ") + media::ndiProblemText(missing);
        QTRY_COMPARE(page.statusText(), expected);
        // The expected text above comes from ndiProblemText itself, so this pins the actual
        // wording and the path in it.
        QVERIFY(expected.contains(QStringLiteral("NDI 런타임 파일이 없습니다 (../lib/libndi.so.6)")));
        QCOMPARE(page.findChild<QListWidget*>(QStringLiteral("ndiSources"))->count(), 0);
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("ndiStatus"))->text(), expected);
        QTest::keyClicks(page.findChild<QLineEdit*>(QStringLiteral("ndiAddress")), QStringLiteral("127.0.0.2:5961"));
        const QString value = page.addInputValue();
        QCOMPARE(value, QStringLiteral("NDI|127.0.0.2:5961"));
        Engine engine;
        // The option is added by hand to show that AddInput takes a value with options even while
        // discovery reports the missing runtime.
        QVERIFY(ui::callFunction(engine, QStringLiteral("AddInput"), QString(), value + QStringLiteral("|LowLatency")).ok);
    }

    void ndiClosedWhileFetching()
    {
        QList<ndi::Source> sources;
        for (int i = 0; i < 10; ++i) {
            sources.append({QStringLiteral("STUDIO (Cam %1)").arg(i), QString()});
            // Silent sources never finish, so exactly 8 stay pending however long the wait below
            // takes. With pictures arriving, that number would be passing.
            test::receiverLog().silent.insert(sources.last().name);
        }
        script_->set(sources);
        auto* page = new NdiSourcePage(nullptr);
        QTRY_COMPARE(page->pendingThumbnails().size(), 8);
        QCOMPARE(test::receiverLog().alive.load(), 8);
        delete page;
        QCOMPARE(test::receiverLog().alive.load(), 0);
        // The page must also give up its use of discovery when it is deleted; otherwise the count
        // would stay at 1.
        QCOMPARE(ndi::Discovery::instance()->users(), 0);
        QTest::qWait(20);
    }

private:
    // Holds the settings for the whole run and is removed together with the test object.
    QTemporaryDir settings_;
    // Empty until initTestCase fills it, which QTest does before the first init uses it.
    std::shared_ptr<test::NdiScript> script_;
};

// Supplies main with the application object that widgets need. The class is declared in a source
// file, so its moc output has to be included after it.
QTEST_MAIN(SourcePagesTest)
#include "tst_sourcepages.moc"
