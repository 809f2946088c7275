// The "YouTube 계정" dialog offscreen over a real engine and comment
// service, with a loopback fake for the sign-in, token, channel and
// revocation addresses and a stand-in for the browser: the four sign-in
// states, consent ticked and unticked inside the dialog, cancelling a
// waiting sign-in, a whole sign-in through the loopback answer, the channel
// links of the stream destinations, disconnecting a channel, the own API
// key and deleting all YouTube data; and the dialog without a service.
#include "comments/commentsarea.h"
#include "comments/commentservice.h"
#include "comments/tests/chatrig.h"
#include "engine/engine.h"
#include "engine/settings/outputconfig.h"
#include "ui/comments/youtubeconnectdialog.h"
#include "ui/comments/tests/faketermspanels.h"
#include "ui/kit/serviceregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <memory>

using namespace tolv;
using comments::CommentService;
using comments::YouTubeAuth;
using test::FakeHttp;
using ui::YouTubeConnectDialog;

namespace {

// Registers a factory, not an area, so an area is made for whichever context asks for one.
// initMain() calls this before a test function runs, hence before init() builds the first Engine.
void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<comments::CommentsArea>(context); }});
}

// The two ids differ from each other throughout, so a link stored for the wrong channel shows up
// in a plain comparison.
const QString kChannelA = QStringLiteral("UCaaaaaaaaaaaaaaaaaaaaaa");
const QString kChannelB = QStringLiteral("UCbbbbbbbbbbbbbbbbbbbbbb");
// These texts are compared with the dialog's labels and buttons character by character, so a
// change of wording in the dialog has to be made here too.
const QString kSignInText = QStringLiteral("Google 계정으로 로그인...");
const QString kCancelText = QStringLiteral("로그인 취소");
const QString kBrowserText = QStringLiteral("브라우저에서 Google 계정을 고르고 허용을 누르세요.");
const QString kNone = QStringLiteral("선택 안 함");

// Works through focus and the Space key instead of setChecked(), because setChecked() emits
// toggled() but not clicked(), while a key press raises both as a user would.
void toggle(QCheckBox* box)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
}

// Answers the next message box with `button`; its text goes to *text.
void answerMessageBox(QMessageBox::StandardButton button, QString* title, QString* text)
{
    // Call this before the click that opens the box. That click blocks in the box's own event
    // loop, and the zero timer queued here fires inside that loop. The lambda copies the two
    // pointers, so the strings they point to must still exist when the timer fires.
    QTimer::singleShot(0, [=] {
        // With no message box open the cast gives null and both strings keep their old values. A
        // first call with empty strings then fails in the caller's comparison of the title.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        *title = box->windowTitle();
        *text = box->text();
        // The texts are read before this click, since the click ends the box.
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    });
}

// Every file under `folder` whose contents hold `needle`.
QStringList filesHolding(const QString& folder, const QByteArray& needle)
{
    // Returns paths instead of a bool, so that a failed comparison with an empty list names the
    // files that hold the bytes.
    QStringList found;
    // QDir::Hidden matters, as hidden files would otherwise be passed over and the search would
    // report too little.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // Looks for the exact byte sequence: a needle stored in an encoded or encrypted form is
        // not found, and a file that cannot be opened is skipped without a word.
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(needle))
            found.append(file.fileName());
    }
    return found;
}

} // namespace

// Qt Test runs initTestCase() once, and init() and cleanup() around each test function and each
// data row. Every row therefore gets a new engine, service, fake server and folder, while home_
// and the terms panels last for the whole run.
class YouTubeConnectTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test pairs this with signInStates() by the _data suffix, so the two must be renamed
    // together.
    void signInStates_data();
    void signInStates();
    void consentInsideTheDialog();
    void secondClickCancels();
    void noBrowser();
    void wholeSignIn();
    void destinationLinks();
    void disconnectRemovesLinks();
    void apiKey();
    void deleteAll();
    void withoutService();

private:
    // Dereferences service_, so it must not be called once a test has reset the service, as
    // withoutService() does.
    YouTubeAuth& auth() const { return *service_->auth(); }
    // Stream slots 1 and 3 go to YouTube, slot 2 elsewhere.
    void youTubeStreams();
    // Presses Down or Up on the destination's combo box until it shows `text`.
    void choose(YouTubeConnectDialog& dialog, int number, const QString& text);

    // One home for the whole run. What a test leaves here is still there for the next one unless
    // init() or the test removes it.
    QTemporaryDir home_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<FakeHttp> fake_;
    // Declared before service_, which is built on a reference to it, so the default order of
    // destruction also takes the service down first.
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<CommentService> service_;
    QList<QUrl> opened_;
    bool browser_ = true;
};

void YouTubeConnectTest::initTestCase()
{
    QVERIFY(home_.isValid());
    test::keepToHome(home_);
    // Static because only its address is handed over: the dialogs of later tests still use it
    // after this function has returned.
    static test::FakeTermsPanels terms;
    ui::provideWindowService<youtubeconsent::TermsPanels>(&terms);
}

// The starting point for each test is consent given and no own API key. Tests that need something
// else change it before they build their dialog.
void YouTubeConnectTest::init()
{
    QSettings().clear();
    youtubeconsent::accept();
    comments::youtube::setUserApiKey(QString());
    folder_ = std::make_unique<QTemporaryDir>();
    fake_ = std::make_unique<FakeHttp>();
    // The fake goes in before the service is created, so the service has no chance to start with
    // other addresses. cleanup() puts them back.
    QVERIFY(test::useFake(*fake_));
    // An empty JSON object is enough as an answer here; disconnectRemovesLinks() counts the
    // requests to this path.
    fake_->set("/revoke", test::json({}));
    engine_ = std::make_unique<Engine>(std::make_shared<ManualClock>(1000));
    // The tests that call test::signIn() pass this same "secrets" path, so both places must change
    // together.
    service_ = std::make_unique<CommentService>(*engine_, folder_->filePath("state"), folder_->filePath("secrets"));
    opened_.clear();
    browser_ = true;
    // Takes the place of the real browser. browser_ is read at the time of the call, so a test can
    // still set it to false after init() has run.
    auth().openUrl = [this](const QUrl& url) {
        opened_.append(url);
        return browser_;
    };
}

// Tears down in the reverse order of init(): the service refers to the engine, and the fake stays
// until both are gone. The endpoints and the configuration are global, so without the resets one
// test's values would reach the next.
void YouTubeConnectTest::cleanup()
{
    service_.reset();
    engine_.reset();
    fake_.reset();
    comments::youtube::resetEndpoints();
    comments::youtube::resetConfigForTests();
    // Checked last, so that anything the service gives away while it shuts down counts as well. A
    // find fails the test that has just run.
    const QStringList leaked = test::leakedSecrets();
    QVERIFY2(leaked.isEmpty(), qPrintable(leaked.join('\n')));
}

// Edits a copy and hands the whole configuration back. Slot numbers are the index plus one:
// streamSlots[2] is destination 3. Only the first slot gets a label, so destinationLinks() sees a
// row text with a label and one without.
void YouTubeConnectTest::youTubeStreams()
{
    OutputConfig config = engine_->settings().outputs.config;
    auto& streams = config.streaming.streamSlots;
    streams[0].destination = QStringLiteral("YouTube - RTMPS");
    streams[0].label = QStringLiteral("Main");
    streams[1].destination = QStringLiteral("Twitch");
    streams[2].destination = QStringLiteral("YouTube HLS");
    engine_->setOutputConfig(config);
}

void YouTubeConnectTest::choose(YouTubeConnectDialog& dialog, int number, const QString& text)
{
    // Each choice rebuilds the rows on the next turn of the event loop, so
    // the combo box is looked up again after every key.
    for (int step = 0; step < 10; ++step) {
        // Null for a destination that has no row, such as slot 2 of youTubeStreams(). The checks
        // here leave only this helper when they fail; the calling test goes on to its next line.
        QComboBox* combo = dialog.destinationCombo(number);
        QVERIFY(combo);
        if (combo->currentText() == text)
            return;
        const int target = combo->findText(text);
        QVERIFY(target >= 0);
        combo->setFocus();
        // One key moves one entry. From "선택 안 함" at index 0 to "Channel B" at index 2 it takes two
        // Down keys, and the third pass finds the text and returns. The limit of ten passes ends
        // the loop if the keys have no effect.
        QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        QApplication::processEvents();
    }
    QFAIL("the entry was never chosen");
}

// "click" says whether the row presses the button before the state is checked. The other columns
// after "consent" are what the dialog must then show.
void YouTubeConnectTest::signInStates_data()
{
    QTest::addColumn<QString>("clientId");
    QTest::addColumn<bool>("consent");
    QTest::addColumn<bool>("click");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("info");
    const QString ready = QStringLiteral("송출하는 YouTube 채널로 로그인하면 라이브가 시작될 때 채팅을 자동으로 찾습니다 "
                                         "(읽기 전용 권한).");
    const QString notReady = QStringLiteral("YouTube 연결 준비 중: 이 빌드에는 Google 로그인 설정이 아직 없습니다. "
                                            "공개 라이브는 API 키로 읽을 수 있습니다.");
    QTest::newRow("not configured") << QString() << true << false << false << kSignInText << notReady;
    // The info text follows the client id alone: without consent the button is disabled, yet the
    // text is the same as in the ready state.
    QTest::newRow("consent missing") << test::kClientId << false << false << false << kSignInText << ready;
    QTest::newRow("ready") << test::kClientId << true << false << true << kSignInText << ready;
    // The button stays enabled while a sign-in waits, because it is then the way to cancel it.
    QTest::newRow("waiting for the browser") << test::kClientId << true << true << true << kCancelText << ready;
}

void YouTubeConnectTest::signInStates()
{
    QFETCH(QString, clientId);
    QFETCH(bool, consent);
    QFETCH(bool, click);
    QFETCH(bool, enabled);
    QFETCH(QString, text);
    QFETCH(QString, info);
    // The client id and the consent are settled before the dialog is built, so the rows check the
    // state it opens with, not a later update.
    comments::youtube::setConfigForTests({clientId, QString(), QString()});
    if (!consent)
        youtubeconsent::withdraw();
    YouTubeConnectDialog dialog(nullptr);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("YouTube 계정"));
    QCOMPARE(dialog.size(), QSize(600, 600));
    if (click) {
        QTest::mouseClick(dialog.signInButton(), Qt::LeftButton);
        QCOMPARE(dialog.statusLabel()->text(), kBrowserText);
        QCOMPARE(opened_.size(), 1);
        QVERIFY(auth().isSigningIn());
    }
    QCOMPARE(dialog.signInButton()->isEnabled(), enabled);
    QCOMPARE(dialog.signInButton()->text(), text);
    QCOMPARE(dialog.infoLabel()->text(), info);
    QCOMPARE(test::termsBox(dialog.termsPanel())->isChecked(), consent);
    // A disabled button starts nothing.
    if (!enabled) {
        // Reached only by rows that did not click above, so opened_ and the status must still be
        // empty afterwards.
        QTest::mouseClick(dialog.signInButton(), Qt::LeftButton);
        QVERIFY(opened_.isEmpty());
        QVERIFY(dialog.statusLabel()->text().isEmpty());
    }
    // Ends the sign-in that the last row leaves waiting, before the dialog goes out of scope. The
    // service itself lives on until cleanup(). In the other rows there is nothing to cancel.
    auth().cancelSignIn();
}

void YouTubeConnectTest::consentInsideTheDialog()
{
    youtubeconsent::withdraw();
    YouTubeConnectDialog dialog(nullptr);
    // The box of another open page (a comments page, say).
    test::FakeTermsPanels panels;
    // This page comes from a provider object of its own, not the one given to the dialog, so the
    // two boxes can agree only through the shared consent. It is declared after its provider and
    // is therefore destroyed first.
    std::unique_ptr<QWidget> page(panels.create(nullptr, false, {}));
    dialog.show();
    page->show();
    QVERIFY(!dialog.signInButton()->isEnabled());
    // The checks below run without a turn of the event loop, so the consent, the button and the
    // other page's box must all follow within the key press.
    toggle(test::termsBox(dialog.termsPanel()));
    QVERIFY(youtubeconsent::accepted());
    QVERIFY(dialog.signInButton()->isEnabled());
    QVERIFY(test::termsBox(page.get())->isChecked());

    // The same chain backwards: taking the tick away withdraws the consent and blocks signing in
    // again.
    toggle(test::termsBox(dialog.termsPanel()));
    QVERIFY(!youtubeconsent::accepted());
    QVERIFY(!test::termsBox(page.get())->isChecked());
    QVERIFY(!dialog.signInButton()->isEnabled());
}

void YouTubeConnectTest::secondClickCancels()
{
    YouTubeConnectDialog dialog(nullptr);
    dialog.show();
    QTest::mouseClick(dialog.signInButton(), Qt::LeftButton);
    QCOMPARE(dialog.signInButton()->text(), kCancelText);
    // Created after the first click, so it counts only what the cancelling emits. A cancelled
    // sign-in is not a failed one, and the signal must stay silent.
    QSignalSpy failed(&auth(), &YouTubeAuth::signInFailed);
    QTest::mouseClick(dialog.signInButton(), Qt::LeftButton);
    QVERIFY(!auth().isSigningIn());
    QCOMPARE(dialog.signInButton()->text(), kSignInText);
    QVERIFY(dialog.signInButton()->isEnabled());
    // Cancelling leaves the status line as it was; only the button goes back to its first text.
    QCOMPARE(dialog.statusLabel()->text(), kBrowserText);
    QCOMPARE(failed.size(), 0);
    // Still one address: the second click cancelled and did not open another page.
    QCOMPARE(opened_.size(), 1);
}

void YouTubeConnectTest::noBrowser()
{
    browser_ = false;
    YouTubeConnectDialog dialog(nullptr);
    dialog.show();
    QTest::mouseClick(dialog.signInButton(), Qt::LeftButton);
    QCOMPARE(dialog.statusLabel()->text(), QStringLiteral("브라우저를 열 수 없습니다."));
    QVERIFY(!auth().isSigningIn());
    QCOMPARE(dialog.signInButton()->text(), kSignInText);
    QVERIFY(dialog.signInButton()->isEnabled());
}

void YouTubeConnectTest::wholeSignIn()
{
    // Without a YouTube destination there would be no combo box in which to look for the new
    // channel.
    youTubeStreams();
    // The answers for the code exchange and the channel lookup are in place before the click, as
    // both requests follow once the browser's answer arrives.
    fake_->set("/token", test::json({{"access_token", test::kAccessToken},
                                     {"refresh_token", test::kRefreshToken},
                                     {"expires_in", 3600}}));
    fake_->set("/channels", test::json({{"items", QJsonArray{QJsonObject{
                                                      {"id", kChannelA},
                                                      {"snippet", QJsonObject{{"title", "My Channel"}}}}}}}));
    YouTubeConnectDialog dialog(nullptr);
    dialog.show();
    QTest::mouseClick(dialog.signInButton(), Qt::LeftButton);
    QCOMPARE(opened_.size(), 1);
    const QUrlQuery query(opened_.first());
    // The redirect address is itself percent-encoded inside the query. Fully decoded, it parses as
    // an address of its own and gives the port of the listener.
    const QUrl redirect(query.queryItemValue("redirect_uri", QUrl::FullyDecoded));

    // The browser brings the answer back to the loopback listener.
    QTcpSocket browser;
    browser.connectToHost(QHostAddress::LocalHost, quint16(redirect.port()));
    QVERIFY(browser.waitForConnected(5000));
    // The state must come back unchanged, so it is decoded from the query and encoded again for
    // this one. The code is sent encoded too: "4%2F0abc" stands for "4/0abc". The empty line ends
    // the request.
    browser.write("GET /?state=" + QUrl::toPercentEncoding(query.queryItemValue("state", QUrl::FullyDecoded))
                  + "&code=4%2F0abc HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    // Runs the event loop until the token and channel requests have finished; the text appears
    // only after both.
    QTRY_COMPARE(dialog.statusLabel()->text(), QStringLiteral("My Channel 채널을 연결했습니다."));
    QCOMPARE(dialog.signInButton()->text(), kSignInText);
    QCOMPARE(dialog.accountList()->count(), 1);
    QCOMPARE(dialog.accountList()->item(0)->text(), QStringLiteral("My Channel"));
    // The list shows the title, but the id under Qt::UserRole identifies the channel.
    QCOMPARE(dialog.accountList()->item(0)->data(Qt::UserRole).toString(), kChannelA);
    // Two entries are "선택 안 함" and the new channel. The rows are rebuilt later than the list,
    // hence the waiting comparison.
    QTRY_COMPARE(dialog.destinationCombo(1)->count(), 2);
    QCOMPARE(dialog.destinationCombo(1)->itemText(1), QStringLiteral("My Channel"));
    // The token never reaches a label.
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        QVERIFY(!label->text().contains(test::kRefreshToken) && !label->text().contains(test::kAccessToken));
}

void YouTubeConnectTest::destinationLinks()
{
    YouTubeConnectDialog empty(nullptr);
    // Without YouTube destinations the form holds one row with a note across both columns.
    QCOMPARE(empty.destinationRows()->rowCount(), 1);
    auto* note = qobject_cast<QLabel*>(empty.destinationRows()->itemAt(0, QFormLayout::SpanningRole)->widget());
    QVERIFY(note);
    QCOMPARE(note->text(), QStringLiteral("스트리밍 설정에 YouTube 송출이 없습니다."));

    youTubeStreams();
    test::signIn(auth(), folder_->filePath("secrets"), kChannelA, QStringLiteral("Channel A"));
    test::signIn(auth(), folder_->filePath("secrets"), kChannelB, QStringLiteral("Channel B"));
    YouTubeConnectDialog dialog(nullptr);
    dialog.show();
    // The Twitch slot gets no row. Row index and destination number therefore differ: row 1
    // belongs to destination 3, and destinationCombo() takes the destination number.
    QCOMPARE(dialog.destinationRows()->rowCount(), 2);
    auto* label = qobject_cast<QLabel*>(dialog.destinationRows()->itemAt(0, QFormLayout::LabelRole)->widget());
    QCOMPARE(label->text(), QStringLiteral("송출 1 · Main (YouTube - RTMPS)"));
    label = qobject_cast<QLabel*>(dialog.destinationRows()->itemAt(1, QFormLayout::LabelRole)->widget());
    QCOMPARE(label->text(), QStringLiteral("송출 3 (YouTube HLS)"));
    QVERIFY(!dialog.destinationCombo(2));
    // Good only until the next choice, which rebuilds the rows. The checks after that look the box
    // up again.
    QComboBox* combo = dialog.destinationCombo(1);
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(0), kNone);
    QCOMPARE(combo->itemText(2), QStringLiteral("Channel B"));
    QCOMPARE(combo->currentIndex(), 0);

    // One channel on two destinations.
    choose(dialog, 1, QStringLiteral("Channel B"));
    choose(dialog, 3, QStringLiteral("Channel B"));
    QCOMPARE(auth().linkedChannel(1), kChannelB);
    QCOMPARE(auth().linkedChannel(3), kChannelB);
    QCOMPARE(dialog.destinationCombo(1)->currentText(), QStringLiteral("Channel B"));
    QCOMPARE(dialog.destinationCombo(3)->currentText(), QStringLiteral("Channel B"));

    // "선택 안 함" removes that destination's link only.
    choose(dialog, 1, kNone);
    QCOMPARE(auth().linkedChannel(1), QString());
    QCOMPARE(auth().linkedChannel(3), kChannelB);
    QCOMPARE(dialog.destinationCombo(1)->currentText(), kNone);

    // A link to a channel no longer signed in shows "선택 안 함" and stays stored.
    auth().setLinkedChannel(1, QStringLiteral("UCgone"));
    // Gives the dialog the turn of the event loop in which it rebuilds its rows after the link
    // changed.
    QApplication::processEvents();
    QCOMPARE(dialog.destinationCombo(1)->currentText(), kNone);
    QCOMPARE(auth().linkedChannel(1), QStringLiteral("UCgone"));
}

void YouTubeConnectTest::disconnectRemovesLinks()
{
    youTubeStreams();
    test::signIn(auth(), folder_->filePath("secrets"), kChannelA, QStringLiteral("Channel A"));
    test::signIn(auth(), folder_->filePath("secrets"), kChannelB, QStringLiteral("Channel B"));
    // Both destinations point to the same channel, so disconnecting it has to clear more than one
    // link.
    auth().setLinkedChannel(1, kChannelA);
    auth().setLinkedChannel(3, kChannelA);
    YouTubeConnectDialog dialog(nullptr);
    dialog.show();
    QCOMPARE(dialog.destinationCombo(3)->currentText(), QStringLiteral("Channel A"));

    // Nothing chosen: nothing happens.
    QTest::mouseClick(dialog.disconnectButton(), Qt::LeftButton);
    QCOMPARE(auth().accounts().size(), 2);

    QListWidget* list = dialog.accountList();
    QCOMPARE(list->count(), 2);
    // Item views take mouse events on their viewport, and visualItemRect() is in viewport
    // coordinates, so the click goes there and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Channel A"));
    QTest::mouseClick(dialog.disconnectButton(), Qt::LeftButton);
    // The list pointer stays usable here: the list is refilled, while the combo boxes are looked
    // up anew below.
    QTRY_COMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Channel B"));
    QCOMPARE(auth().linkedChannel(1), QString());
    QCOMPARE(auth().linkedChannel(3), QString());
    QCOMPARE(dialog.destinationCombo(1)->currentText(), kNone);
    QCOMPARE(dialog.destinationCombo(3)->currentText(), kNone);
    // "선택 안 함" and "Channel B" remain; the disconnected channel is no longer on offer.
    QCOMPARE(dialog.destinationCombo(3)->count(), 2);
    // Revoked at the service.
    QTRY_COMPARE(fake_->count("/revoke"), 1);
    // Disconnecting without trouble leaves no message.
    QVERIFY(dialog.statusLabel()->text().isEmpty());
}

void YouTubeConnectTest::apiKey()
{
    YouTubeConnectDialog dialog(nullptr);
    dialog.show();
    QLineEdit* field = dialog.keyField();
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    QCOMPARE(field->placeholderText(), QStringLiteral("없음"));

    // Only spaces: nothing happens.
    QTest::keyClicks(field, QStringLiteral("   "));
    QTest::mouseClick(dialog.saveKeyButton(), Qt::LeftButton);
    QVERIFY(comments::youtube::userApiKey().isEmpty());
    QVERIFY(dialog.statusLabel()->text().isEmpty());
    // Input that is blank after trimming is left in the field, unlike a saved key, which empties
    // it.
    QCOMPARE(field->text(), QStringLiteral("   "));

    field->clear();
    // Two spaces in front and one behind must be trimmed, as the stored key is compared with the
    // bare one.
    QTest::keyClicks(field, QStringLiteral("  ") + test::kApiKey + QStringLiteral(" "));
    QTest::mouseClick(dialog.saveKeyButton(), Qt::LeftButton);
    QCOMPARE(comments::youtube::userApiKey(), test::kApiKey);
    QCOMPARE(dialog.statusLabel()->text(), QStringLiteral("API 키를 저장했습니다."));
    QVERIFY(field->text().isEmpty());
    QCOMPARE(field->placeholderText(), QStringLiteral("저장됨 (바꾸려면 새 키를 넣으세요)"));
    // Neither the settings nor any label holds it; the log is checked at cleanup.
    QSettings().sync();
    // The sync() above writes pending settings to disk; without it the search could miss a key
    // still held in memory. It covers just the settings folder, as the key is stored at this
    // point.
    QCOMPARE(filesHolding(home_.filePath("settings"), test::kApiKey.toUtf8()), QStringList());
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        QVERIFY(!label->text().contains(test::kApiKey));
    // A new dialog says a key is stored without showing it.
    YouTubeConnectDialog again(nullptr);
    QVERIFY(again.keyField()->text().isEmpty());
    QCOMPARE(again.keyField()->placeholderText(), QStringLiteral("저장됨 (바꾸려면 새 키를 넣으세요)"));

    QTest::mouseClick(dialog.clearKeyButton(), Qt::LeftButton);
    QVERIFY(comments::youtube::userApiKey().isEmpty());
    QCOMPARE(field->placeholderText(), QStringLiteral("없음"));
    // Now the whole home is searched: once cleared, the key may not remain in plain form in any
    // readable file there.
    QCOMPARE(filesHolding(home_.path(), test::kApiKey.toUtf8()), QStringList());
}

void YouTubeConnectTest::deleteAll()
{
    youTubeStreams();
    test::signIn(auth(), folder_->filePath("secrets"), kChannelA, QStringLiteral("Channel A"));
    auth().setLinkedChannel(1, kChannelA);
    QVERIFY(comments::youtube::setUserApiKey(test::kApiKey));
    YouTubeConnectDialog dialog(nullptr);
    dialog.show();

    QString title;
    QString text;
    answerMessageBox(QMessageBox::No, &title, &text);
    // Returns only after the box has been answered, so title and text are filled in on the next
    // line.
    QTest::mouseClick(dialog.deleteAllButton(), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("YouTube 데이터 모두 지우기"));
    QVERIFY(text.startsWith(QStringLiteral("이 컴퓨터에 있는 ZEVO의 YouTube 데이터를 모두 지울까요?\n\n- ")));
    QVERIFY(text.endsWith(QStringLiteral("\n\nYouTube에 있는 데이터(채널, 댓글, 슈퍼챗)는 바뀌지 않습니다.")));
    // Answering No must leave the account, the link and the status line untouched.
    QCOMPARE(auth().accounts().size(), 1);
    QCOMPARE(auth().linkedChannel(1), kChannelA);
    QVERIFY(dialog.statusLabel()->text().isEmpty());

    // Set up after the refused attempt, so the single signal belongs to the confirmed one.
    QSignalSpy cleared(service_.get(), &CommentService::dataCleared);
    answerMessageBox(QMessageBox::Yes, &title, &text);
    QTest::mouseClick(dialog.deleteAllButton(), Qt::LeftButton);
    QCOMPARE(dialog.statusLabel()->text(), QStringLiteral("YouTube 데이터를 모두 지웠습니다."));
    QCOMPARE(cleared.size(), 1);
    QVERIFY(auth().accounts().isEmpty());
    QCOMPARE(auth().linkedChannel(1), QString());
    QTRY_COMPARE(dialog.accountList()->count(), 0);
    // The row itself stays, because the stream settings are not deleted; only "선택 안 함" is left to
    // choose.
    QCOMPARE(dialog.destinationCombo(1)->count(), 1);
    // The own key and the consent survive.
    QCOMPARE(comments::youtube::userApiKey(), test::kApiKey);
    QVERIFY(youtubeconsent::accepted());
    QVERIFY(test::termsBox(dialog.termsPanel())->isChecked());
    // Deleting all data keeps the own key, so the test has to remove it itself.
    comments::youtube::setUserApiKey(QString());
}

void YouTubeConnectTest::withoutService()
{
    // From here on auth() must not be used. cleanup() resets the pointer again, which does nothing
    // when it is already empty.
    service_.reset();
    QVERIFY(!CommentService::instance());
    YouTubeConnectDialog dialog(nullptr);
    dialog.show();
    QVERIFY(!dialog.signInButton()->isEnabled());
    QCOMPARE(dialog.accountList()->count(), 0);
    // The same single row across both columns as without YouTube destinations, but with another
    // note.
    QCOMPARE(dialog.destinationRows()->rowCount(), 1);
    auto* note = qobject_cast<QLabel*>(dialog.destinationRows()->itemAt(0, QFormLayout::SpanningRole)->widget());
    QCOMPARE(note->text(), QStringLiteral("댓글 서비스가 없습니다."));
    // The button is disabled, so the click must neither start anything nor write a status.
    QTest::mouseClick(dialog.signInButton(), Qt::LeftButton);
    QVERIFY(dialog.statusLabel()->text().isEmpty());

    // The key and the deletion still work.
    QTest::keyClicks(dialog.keyField(), test::kApiKey);
    QTest::mouseClick(dialog.saveKeyButton(), Qt::LeftButton);
    QCOMPARE(comments::youtube::userApiKey(), test::kApiKey);
    QString title;
    QString text;
    // The confirmation is asked for without a service too, so the answer has to be queued before
    // the click here as well.
    answerMessageBox(QMessageBox::Yes, &title, &text);
    QTest::mouseClick(dialog.deleteAllButton(), Qt::LeftButton);
    QCOMPARE(dialog.statusLabel()->text(), QStringLiteral("YouTube 데이터를 모두 지웠습니다."));
    QCOMPARE(comments::youtube::userApiKey(), test::kApiKey);
    comments::youtube::setUserApiKey(QString());
}

QTEST_MAIN(YouTubeConnectTest)
#include "tst_youtubeconnect.moc"
