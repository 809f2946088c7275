// The comment inputs' windows offscreen with real clicks and keys over an
// engine on a manual clock with the comments area: the add-input form's
// values (consent, sources, modes, banned words, presets, linked channels),
// the moderation window (one per input, the chat countdown, tags, counts,
// the card steps, selections, typed settings, refusals) and the context
// menu of a comments input with its badge.
#include "comments/commentqueue.h"
#include "comments/commentrender.h"
#include "comments/commentsarea.h"
#include "comments/commentservice.h"
#include "comments/tests/chatrig.h"
#include "engine/areacontext.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "engine/settings/outputconfig.h"
#include "engine/settings/settings.h"
#include "ui/comments/commentsform.h"
#include "ui/comments/commentui.h"
#include "ui/comments/commentwindow.h"
#include "ui/comments/tests/faketermspanels.h"
#include "ui/kit/serviceregistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>

#include <memory>

using namespace tolv;
using ui::CommentsForm;
using ui::CommentWindow;

namespace {

// Installs a factory, not an area: an engine made afterwards gets a CommentsArea of its own. Rig
// dereferences CommentsArea::of(engine) unchecked, so this has to run before the first Rig is
// built.
void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<comments::CommentsArea>(context); }});
}

// A bare video id of eleven characters. The form tests use it alone, in a watch link and in a
// youtu.be link.
const QString kVideo = QStringLiteral("dQw4w9WgXcQ");

// The author is derived from the id, so message("a", 1) lists as "Author a · ₩1,000" with the text
// "hello". The row texts expected in the window tests are built from these values.
CommentMessage message(const QString& id, qint64 published, CommentMessage::Kind kind = CommentMessage::Kind::SuperChat,
                       const QString& text = QStringLiteral("hello"))
{
    CommentMessage m;
    m.id = id;
    m.author = QStringLiteral("Author ") + id;
    m.published = published;
    m.text = text;
    m.kind = kind;
    // Amount and tier belong to Super Chats; a Text message leaves both at their defaults, and its
    // row is expected to show no amount.
    if (kind == CommentMessage::Kind::SuperChat) {
        m.amount = QStringLiteral("₩1,000");
        m.tier = 2;
    }
    return m;
}

// Stream slots 1 and 3 go to YouTube, slot 2 elsewhere, in the stored settings.
void storeYouTubeStreams(bool youtube)
{
    Settings settings = Settings::load();
    auto& streams = settings.outputs.config.streaming.streamSlots;
    // All slots are reset first, so no stream of an earlier call survives; with youtube false the
    // stored settings end up without any YouTube stream.
    for (auto& slot : streams)
        slot = StreamDestination();
    if (youtube) {
        // Two different YouTube destinations with another service between them: a form that lists
        // streams has to accept both names, leave out slot 2 and still call the last one stream 3,
        // not 2.
        streams[0].destination = QStringLiteral("YouTube - RTMPS");
        streams[0].label = QStringLiteral("Main");
        streams[1].destination = QStringLiteral("Twitch");
        streams[2].destination = QStringLiteral("YouTube HLS");
    }
    QVERIFY(settings.save());
}

// CommentWindow::button() gives null for an unknown text, which is caught here before it is
// dereferenced. QVERIFY returns from this helper alone: the test is marked as failed, but its
// caller carries on with the next line.
void click(QAbstractButton* button)
{
    QVERIFY(button);
    QVERIFY(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

// A check box takes the space key wherever its label ends.
void toggle(QCheckBox* box)
{
    QVERIFY(box->isVisible());
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
}

// Replaces the text by key events. Unlike setText, this emits textEdited, as a user's typing does.
// An empty text leaves the field cleared.
void type(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

QStringList rows(const QListWidget* list)
{
    QStringList out;
    for (int row = 0; row < list->count(); ++row)
        out << list->item(row)->text();
    return out;
}

// Separators come out as "-", so comparing against an expected list checks the grouping of the
// menu as well as its order.
QStringList entries(const QMenu* menu)
{
    QStringList out;
    for (const QAction* action : menu->actions())
        out << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return out;
}

// Matches the whole text and gives null when the menu has no such entry. menuByMode relies on the
// null to tell the modes apart; the other callers trigger the result unchecked.
QAction* entry(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// An engine on a manual clock with the comments area.
struct Rig {
    // Members are built in the order they are declared: the engine needs the clock, and the area
    // and the context need the engine. Time is in milliseconds and moves only when a test calls
    // advance().
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(100000);
    Engine engine{clock};
    comments::CommentsArea& area = *comments::CommentsArea::of(engine);
    AreaContext context{engine};

    // Gives a null id when the engine refuses the value. The key is read right after the dispatch,
    // before another AddInput can replace it.
    QUuid add(const QString& value)
    {
        const FunctionResult result = engine.dispatch(QStringLiteral("AddInput"), QString(), value);
        return result.ok ? engine.lastAddedKey() : QUuid();
    }
    FunctionResult call(const QString& function, const QUuid& key, const QString& value = QString())
    {
        return engine.dispatch(function, key.toString(QUuid::WithoutBraces), value);
    }
    // Dereferences the engine's input unchecked, so the key must belong to an existing input.
    // Tests call this again after each action to read the current state instead of keeping the
    // reference.
    const CommentSettings& comments(const QUuid& key) const { return engine.input(key)->comments; }
    // A connected Super Chat input whose queue holds a, b and c.
    QUuid superChats()
    {
        // "Comments" without a Mode part makes a Super Chat input. The publish times 1, 2 and 3
        // put a first, so the first CommentNext shows a, then b and c are waiting.
        const QUuid key = add(QStringLiteral("Comments"));
        area.reportCommentStatus(key, CommentStatus::Connected, QString(), QStringLiteral("chat1"), QString());
        area.reportComments(key, {message("a", 1), message("b", 2), message("c", 3)});
        return key;
    }
    // A connected chat input with the delay; lines come with chat().
    QUuid chatInput(int delay)
    {
        // Delay is in seconds. No message is reported here, so a test decides at which clock time
        // its lines arrive. "My Channel" is the title that later shows in the window's status
        // label.
        const QUuid key = add(QStringLiteral("Comments|Mode=Chat|Delay=%1").arg(delay));
        area.reportCommentStatus(key, CommentStatus::Connected, QString(), QStringLiteral("chat2"),
                                 QStringLiteral("My Channel"));
        return key;
    }
    void chat(const QUuid& key, const QList<CommentMessage>& messages) { area.reportComments(key, messages); }
};

} // namespace

class CommentWindowsTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // The add-input form.
    void formNeedsConsent();
    void formWithoutYouTubeStream();
    void formValues_data();
    void formValues();
    void formModeSwitchKeepsWidgets();
    void formPresetTexts();
    void formLinkedChannel();

    // The moderation window.
    void windowPerInput();
    void chatCountdown();
    void tagsByMode();
    void chatCount();
    void currentCard();
    void skipValue();
    void selectionAndNewestLine();
    void typedSettings();
    void unknownTemplate();
    void refusalShown();

    // The context menu and the badge.
    void menuByMode_data();
    void menuByMode();
    void menuFilterAndBadge();
    void menuRaisesWindow();

private:
    // A member, so the folder lasts as long as the test object; QTemporaryDir removes it when
    // destroyed.
    QTemporaryDir home_;
};

void CommentWindowsTest::initTestCase()
{
    QVERIFY(home_.isValid());
    test::keepToHome(home_);
    // The service is handed over by address, so it is static and outlives this function and the
    // forms that later tests build.
    static test::FakeTermsPanels terms;
    ui::provideWindowService<youtubeconsent::TermsPanels>(&terms);
}

void CommentWindowsTest::init()
{
    // Clearing comes first so that it cannot wipe what follows. Each test then starts with consent
    // given and YouTube on streams 1 and 3; a test that needs another state changes it before
    // building its form.
    QSettings().clear();
    youtubeconsent::accept();
    comments::youtube::setConfigForTests({});
    storeYouTubeStreams(true);
}

void CommentWindowsTest::cleanup()
{
    // Windows opened with a null parent are owned by nobody and would leak into the next test. By
    // now the test function has returned and its Rig is destroyed, so the engine reference these
    // windows hold is dangling: the destructor of CommentWindow must not use it. topLevelWidgets()
    // returns a copy, so deleting inside the loop is fine.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<CommentWindow*>(widget))
            delete widget;
    }
}

// Without consent no combination gives a value; ticking the page's own
// consent box makes it appear at once.
void CommentWindowsTest::formNeedsConsent()
{
    // init() has given consent, so it is taken back before the form is built and the page starts
    // without it.
    youtubeconsent::withdraw();
    CommentsForm form(nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QSignalSpy changed(&form, &ui::InputForm::changed);
    click(form.addressOption());
    type(form.addressField(), kVideo);
    // Tries all four pairs of mode and source. Streams are stored and a video id is typed, so
    // nothing but the missing consent can explain the empty value. The last pass leaves Chat mode
    // with the address option, which is what the final value shows.
    for (int mode : {0, 1}) {
        click(form.modeButtons()->button(mode));
        for (QRadioButton* source : {form.streamOption(), form.addressOption()}) {
            click(source);
            QCOMPARE(form.addInputValue(), QString());
        }
    }
    // Drops the signals caused by the clicks above, so the count below belongs to the consent box
    // alone.
    changed.clear();
    QCheckBox* box = test::termsBox(form.termsPanel());
    QVERIFY(box);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    QVERIFY(youtubeconsent::accepted());
    QVERIFY(changed.count() >= 1);
    // Nothing was clicked after the consent, so the value comes from the choices already made:
    // button 1 gives Mode=Chat, and the address option gives Destination=0 with the typed id as
    // Video.
    QCOMPARE(form.addInputValue(), QStringLiteral("Comments|Mode=Chat|Destination=0|Video=%1|Filter=All|Lines=8|"
                                                  "Width=560|Avatars=True|Delay=0")
                                       .arg(kVideo));
}

void CommentWindowsTest::formWithoutYouTubeStream()
{
    storeYouTubeStreams(false);
    CommentsForm form(nullptr);
    form.show();
    // With no YouTube stream the box still holds one entry, a notice. The stream option is
    // disabled and the address option starts checked, so the page does not open on a choice that
    // cannot work.
    QCOMPARE(form.streamBox()->count(), 1);
    QCOMPARE(form.streamBox()->itemText(0), QStringLiteral("YouTube 송출 없음 (스트리밍 설정)"));
    QVERIFY(!form.streamOption()->isEnabled());
    QVERIFY(form.addressOption()->isChecked());
    QVERIFY(form.addressField()->isEnabled());
    // Consent is given and the address option is checked, yet an empty address yields no value.
    QCOMPARE(form.addInputValue(), QString());
    QCOMPARE(form.availabilityNote()->text(), QStringLiteral("YouTube 연결 준비 중"));
    type(form.addressField(), QStringLiteral("https://www.youtube.com/watch?v=") + kVideo);
    // The link goes into Video as typed; it is not cut down to the id. No mode was clicked, so
    // this also shows that a new form starts in Super Chat mode.
    QCOMPARE(form.addInputValue(),
             QStringLiteral("Comments|Mode=SuperChat|Destination=0|Video=https://www.youtube.com/watch?v=%1|"
                            "Template=zevo.comment.card|Stickers=False|Memberships=False")
                 .arg(kVideo));
}

void CommentWindowsTest::formValues_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("stream"); // 0: the live address option
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("banned");
    QTest::addColumn<QString>("value");
    const QString caption = QStringLiteral("Template=zevo.comment.card|Stickers=False|Memberships=False");
    QTest::newRow("caption of a video id")
        << 0 << 0 << kVideo << QString()
        << QStringLiteral("Comments|Mode=SuperChat|Destination=0|Video=%1|%2").arg(kVideo, caption);
    // Text without a video id gives an empty value, not a value that lacks its Video part.
    QTest::newRow("no video id") << 0 << 0 << QStringLiteral("hello there") << QString() << QString();
    QTest::newRow("chat of stream 3")
        << 1 << 3 << QString() << QString()
        << QStringLiteral("Comments|Mode=Chat|Destination=3|Filter=All|Lines=8|Width=560|Avatars=True|Delay=0");
    // Commas, line breaks and semicolons all separate: the text splits into a, b, A, an empty
    // piece and c. Spaces are trimmed, the empty piece is dropped and A repeats a when case is
    // ignored, which leaves a;b;c.
    QTest::newRow("banned words") << 0 << 1 << QString() << QStringLiteral("a, b\nA;;c")
                                  << QStringLiteral("Comments|Mode=SuperChat|Destination=1|%1|Banned=a;b;c").arg(caption);
    // Nothing is left after splitting, so the whole Banned part is missing instead of standing
    // there empty.
    QTest::newRow("only separators") << 0 << 1 << QString() << QStringLiteral(" , ;; ,")
                                     << QStringLiteral("Comments|Mode=SuperChat|Destination=1|%1").arg(caption);
    // A bar separates the parts of the value, so it is taken out of a banned word: "a|b" becomes
    // "ab".
    QTest::newRow("a bar in a word") << 0 << 1 << QString() << QStringLiteral("a|b, c")
                                     << QStringLiteral("Comments|Mode=SuperChat|Destination=1|%1|Banned=ab;c").arg(caption);
    // In an address the bar is not removed; the form gives no value at all. Passed on, the text
    // after it would read as a second Mode part.
    QTest::newRow("a bar in the address") << 0 << 0 << kVideo + QStringLiteral("|Mode=Chat") << QString() << QString();
}

void CommentWindowsTest::formValues()
{
    QFETCH(int, mode);
    QFETCH(int, stream);
    QFETCH(QString, address);
    QFETCH(QString, banned);
    QFETCH(QString, value);
    CommentsForm form(nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Streams 1 and 3 are listed; a new page starts on the stream option.
    QCOMPARE(form.streamBox()->count(), 2);
    QVERIFY(form.streamOption()->isChecked());
    QCOMPARE(form.streamBox()->itemText(0), QStringLiteral("송출 1 · Main"));
    click(form.modeButtons()->button(mode));
    if (stream == 0) {
        click(form.addressOption());
        QVERIFY(!form.streamBox()->isEnabled());
        type(form.addressField(), address);
    } else {
        form.streamBox()->setFocus();
        // The item data is the stream number, not the row: stream 3 sits in row 1. The Down key
        // stops at the last row, so a table row naming an unlisted stream would loop here forever.
        while (form.streamBox()->currentData().toInt() != stream)
            QTest::keyClick(form.streamBox(), Qt::Key_Down);
    }
    // A line break cannot be typed into a one-line field; it is pasted.
    form.bannedField()->setText(banned);
    QCOMPARE(form.addInputValue(), value);
}

void CommentWindowsTest::formModeSwitchKeepsWidgets()
{
    CommentsForm form(nullptr);
    form.show();
    // The stickers box and the card list are set while their mode is showing, since toggle() needs
    // a visible box. The test then checks that both choices survive a visit to the other mode.
    toggle(form.stickersBox());
    form.cardList()->setCurrentRow(2);
    click(form.modeButtons()->button(1));
    QCOMPARE(form.modeText()->text(),
             QStringLiteral("실시간 채팅을 화면 오른쪽에 보여 줍니다 (투명 배경, 카메라 위 레이어·오버레이로)."));
    form.delayBox()->setValue(5);
    toggle(form.avatarsBox());
    // A value carries the fields of its own mode: the ticked stickers box leaves no trace here,
    // and the delay of 5 is absent again after the switch back.
    QCOMPARE(form.addInputValue(),
             QStringLiteral("Comments|Mode=Chat|Destination=1|Filter=All|Lines=8|Width=560|Avatars=False|Delay=5"));
    click(form.modeButtons()->button(0));
    // Stickers=True and the bubble card, chosen as row 2, come back from the widgets without being
    // set again.
    QCOMPARE(form.addInputValue(),
             QStringLiteral("Comments|Mode=SuperChat|Destination=1|Template=zevo.comment.bubble|Stickers=True|"
                            "Memberships=False"));
    QCOMPARE(form.modeText()->text(), QStringLiteral("YouTube 슈퍼챗을 자막 카드 하나로 받아 차례로 넘깁니다."));
}

void CommentWindowsTest::formPresetTexts()
{
    CommentsForm form(nullptr);
    form.show();
    // setValue also takes the name of a preset. "LiveChat" selects Chat mode on the first listed
    // stream, which the Destination=1 below confirms.
    form.setValue(QStringLiteral("LiveChat"));
    QCOMPARE(form.modeButtons()->checkedId(), 1);
    QVERIFY(form.streamOption()->isChecked());
    QVERIFY(form.addInputValue().startsWith(QStringLiteral("Comments|Mode=Chat|Destination=1|")));
    const QString link = QStringLiteral("https://youtu.be/") + kVideo;
    // Any text with a link moves the form from the stream to the address option and fills the
    // field, so the value changes from Destination=1 to Destination=0 with a Video part.
    form.setValue(link);
    QVERIFY(form.addressOption()->isChecked());
    QVERIFY(form.addressField()->isEnabled());
    QCOMPARE(form.addressField()->text(), link);
    QVERIFY(form.addInputValue().contains(QStringLiteral("|Destination=0|Video=") + link + QLatin1Char('|')));
}

// With a comment service, the entries name the linked channel, and a new
// link renames them keeping the chosen stream.
void CommentWindowsTest::formLinkedChannel()
{
    QTemporaryDir folder;
    // The order of these locals matters: the service holds on to the engine and is declared after
    // it, and the form comes last, so destruction runs form, service, engine, folder.
    Engine engine(std::make_shared<ManualClock>(1000));
    OutputConfig config = engine.settings().outputs.config;
    config.streaming.streamSlots[0].destination = QStringLiteral("YouTube - RTMPS");
    config.streaming.streamSlots[2].destination = QStringLiteral("YouTube HLS");
    config.streaming.streamSlots[2].label = QStringLiteral("Backup");
    engine.setOutputConfig(config);
    comments::CommentService service(engine, folder.filePath("state"), folder.filePath("secrets"));
    // Signing in links no stream yet, so the entries still say that no channel is linked. The
    // markup in the channel name is there to check that the entry shows it literally.
    test::signIn(*service.auth(), folder.filePath("secrets"), QStringLiteral("UCaaaaaaaaaaaaaaaaaaaaaa"),
                 QStringLiteral("Channel <b>A</b>"));
    CommentsForm form(nullptr);
    form.show();
    QCOMPARE(form.streamBox()->itemText(1), QStringLiteral("송출 3 · Backup · 채널 연결 안 됨"));
    form.streamBox()->setFocus();
    // Moves off the first entry, so that keeping stream 3 after the renaming cannot be confused
    // with falling back to the default row.
    QTest::keyClick(form.streamBox(), Qt::Key_Down);
    QCOMPARE(form.streamBox()->currentData().toInt(), 3);
    // The service announces a new link with destinationsChanged once started.
    service.auth()->setLinkedChannel(3, QStringLiteral("UCaaaaaaaaaaaaaaaaaaaaaa"));
    emit service.destinationsChanged();
    QCOMPARE(form.streamBox()->itemText(1), QStringLiteral("송출 3 · Backup · Channel <b>A</b>"));
    QCOMPARE(form.streamBox()->currentData().toInt(), 3);
    // The link was made for stream 3 alone; the entry of stream 1 must not take over the channel
    // name.
    QCOMPARE(form.streamBox()->itemText(0), QStringLiteral("송출 1 · 채널 연결 안 됨"));
}

void CommentWindowsTest::windowPerInput()
{
    Rig rig;
    const QUuid first = rig.superChats();
    const QUuid second = rig.add(QStringLiteral("Comments|Mode=Chat"));
    CommentWindow* window = CommentWindow::openFor(rig.engine, first, nullptr);
    // The title starts with the number of the input, 1 for the first one added, followed by its
    // own title.
    QCOMPARE(window->windowTitle(), QStringLiteral("댓글 관리: 1 %1").arg(rig.engine.input(first)->title));
    QCOMPARE(CommentWindow::openFor(rig.engine, first, nullptr), window);
    CommentWindow* other = CommentWindow::openFor(rig.engine, second, nullptr);
    QVERIFY(other != window);
    // Page 1 holds the chat actions and page 0 the Super Chat actions; the mode of the input picks
    // the page.
    QCOMPARE(other->actionPages()->currentIndex(), 1);
    QCOMPARE(window->actionPages()->currentIndex(), 0);
    // The window may be deleted later by the event loop, hence QTRY_VERIFY on a QPointer, which
    // turns null at that moment. The plain pointer must not be used after the input is removed.
    QPointer<CommentWindow> gone(window);
    QVERIFY(rig.call(QStringLiteral("RemoveInput"), first).ok);
    QTRY_VERIFY(gone.isNull());
    QVERIFY(other->isVisible());
}

void CommentWindowsTest::chatCountdown()
{
    Rig rig;
    const QUuid none = rig.chatInput(0);
    rig.chat(none, {message("x", 1, CommentMessage::Kind::Text)});
    CommentWindow* plain = CommentWindow::openFor(rig.engine, none, nullptr);
    // Without a delay nothing counts down, so the timer stays idle and the row has no countdown
    // tag.
    QVERIFY(!plain->refreshTimer()->isActive());
    QCOMPARE(rows(plain->messageList()), QStringList{QStringLiteral("Author x: hello")});
    QCOMPARE(plain->statusLabel()->text(), QStringLiteral("연결됨 · My Channel"));

    const QUuid delayed = rig.chatInput(5);
    rig.chat(delayed, {message("y", 1, CommentMessage::Kind::Text)});
    // Of the 5000 ms delay 3800 are left, which rounds up to 4 seconds. The delay counts from the
    // arrival at 100000, not from the publish time 1, which would be long past.
    rig.clock->advance(1200);
    CommentWindow* window = CommentWindow::openFor(rig.engine, delayed, nullptr);
    QVERIFY(window->refreshTimer()->isActive());
    QCOMPARE(window->refreshTimer()->interval(), 500);
    QCOMPARE(rows(window->messageList()), QStringList{QStringLiteral("Author y: hello   [4초 뒤 방송]")});
    QCOMPARE(window->countLabel()->text(), QStringLiteral("메시지 1개 · 화면에 0개까지"));
    // 1200 + 3800 is exactly 5000: the line goes on air at the end of the delay, not a moment
    // after it. The timer runs on real time and the manual clock does not drive it, so the test
    // calls refresh() itself.
    rig.clock->advance(3800);
    window->refresh(); // what the refresh timer runs
    QCOMPARE(rows(window->messageList()), QStringList{QStringLiteral("Author y: hello")});
    QCOMPARE(window->countLabel()->text(), QStringLiteral("메시지 1개 · 화면에 1개까지"));
    // A delay set to 0 stops the countdown.
    QVERIFY(rig.call(QStringLiteral("SetCommentProperty"), delayed, QStringLiteral("Delay,0")).ok);
    // No refresh() is called here: the window learns of the new delay from the engine's signal and
    // stops the timer itself.
    QVERIFY(!window->refreshTimer()->isActive());
}

// A message both hidden and holding a banned word: "숨김" in the chat,
// "금지어" in the queue.
void CommentWindowsTest::tagsByMode()
{
    Rig rig;
    const QUuid chat = rig.chatInput(0);
    rig.chat(chat, {message("m1", 1, CommentMessage::Kind::Text, QStringLiteral("spam here")),
                    message("m2", 2, CommentMessage::Kind::Text, QStringLiteral("spam too")),
                    message("m3", 3, CommentMessage::Kind::Text, QStringLiteral("fine"))});
    QVERIFY(rig.call(QStringLiteral("SetCommentProperty"), chat, QStringLiteral("BannedWords,spam")).ok);
    QVERIFY(rig.call(QStringLiteral("CommentHideMessage"), chat, QStringLiteral("m1")).ok);
    // All three lines are plain text and so outside this filter, yet only m3 is tagged that way.
    // The order of tags in the chat is hidden, banned word, then filter.
    QVERIFY(rig.call(QStringLiteral("CommentFilter"), chat, QStringLiteral("SuperChat")).ok);
    CommentWindow* window = CommentWindow::openFor(rig.engine, chat, nullptr);
    QCOMPARE(rows(window->messageList()),
             (QStringList{"Author m1: spam here   [숨김]", "Author m2: spam too   [금지어]", "Author m3: fine   [필터 밖]"}));
    QCOMPARE(window->messageList()->item(0)->foreground().color(), QColor(138, 145, 153));

    const QUuid queue = rig.superChats();
    // Each of the three cards has the text "hello", so the word catches them all; a is then hidden
    // as well, and its tag still names the banned word.
    QVERIFY(rig.call(QStringLiteral("SetCommentProperty"), queue, QStringLiteral("BannedWords,hello")).ok);
    QVERIFY(rig.call(QStringLiteral("CommentHideMessage"), queue, QStringLiteral("a")).ok);
    CommentWindow* cards = CommentWindow::openFor(rig.engine, queue, nullptr);
    QCOMPARE(rows(cards->messageList()).first(), QStringLiteral("Author a · ₩1,000   [금지어]\nhello"));
    // A Super Chat in the chat is drawn on its tier's colour.
    rig.chat(chat, {message("m4", 4)});
    // The window was opened before m4 arrived, so the new row also proves that it redraws on its
    // own. m4 follows m1 to m3 and is row 3; message() gives it tier 2.
    QCOMPARE(window->messageList()->item(3)->background().color(), commentrender::tierColour(2, false).darker(220));
}

// At most `lines` on screen, and none when every line is held.
void CommentWindowsTest::chatCount()
{
    Rig rig;
    const QUuid key = rig.add(QStringLiteral("Comments|Mode=Chat|Lines=2"));
    rig.chat(key, {message("1", 1, CommentMessage::Kind::Text), message("2", 2, CommentMessage::Kind::Text),
                   message("3", 3, CommentMessage::Kind::Text)});
    CommentWindow* window = CommentWindow::openFor(rig.engine, key, nullptr);
    // Three lines are held and Lines is 2, so the smaller number, 2, is announced as the limit on
    // screen.
    QCOMPARE(window->countLabel()->text(), QStringLiteral("메시지 3개 · 화면에 2개까지"));
    for (const char* id : {"1", "2", "3"})
        QVERIFY(rig.call(QStringLiteral("CommentHideMessage"), key, QLatin1String(id)).ok);
    // Hidden lines stay in the list and in its total of 3; just the number that can go on screen
    // drops to 0.
    QCOMPARE(window->countLabel()->text(), QStringLiteral("메시지 3개 · 화면에 0개까지"));
}

void CommentWindowsTest::currentCard()
{
    Rig rig;
    const QUuid key = rig.superChats();
    CommentWindow* window = CommentWindow::openFor(rig.engine, key, nullptr);
    QCOMPARE(window->countLabel()->text(), QStringLiteral("3개 대기 · 0개 소개함"));
    // As the default button of the dialog, it is the one the Enter key presses.
    QVERIFY(window->button(QStringLiteral("다음 ▶"))->isDefault());
    click(window->button(QStringLiteral("다음 ▶")));
    QCOMPARE(rig.comments(key).queue.current, QStringLiteral("a"));
    QCOMPARE(rows(window->messageList()).first(), QStringLiteral("Author a · ₩1,000   [화면에 나가는 중]\nhello"));
    click(window->button(QStringLiteral("카드 숨기기")));
    // Hiding takes the card off the screen but not out of its place: a stays the current entry,
    // which is why its row keeps the highlight and is tagged as current but hidden.
    QVERIFY(!rig.comments(key).showing);
    QListWidgetItem* current = window->messageList()->item(0);
    QCOMPARE(current->text(), QStringLiteral("Author a · ₩1,000   [현재 카드 (숨김)]\nhello"));
    QCOMPARE(current->foreground().color(), QColor(Qt::white));
    QCOMPARE(current->background().color(), QColor(113, 50, 245).darker(130));
    QCOMPARE(current->font().weight(), QFont::Bold);
    // "다시 보이기" needs a selection; with "a" selected it shows the card again.
    click(window->button(QStringLiteral("다시 보이기")));
    QVERIFY(!rig.comments(key).showing);
    QTest::mouseClick(window->messageList()->viewport(), Qt::LeftButton, {},
                      window->messageList()->visualItemRect(current).center());
    QCOMPARE(window->selectedId(), QStringLiteral("a"));
    click(window->button(QStringLiteral("다시 보이기")));
    QVERIFY(rig.comments(key).showing);
    QCOMPARE(rows(window->messageList()).first(), QStringLiteral("Author a · ₩1,000   [화면에 나가는 중]\nhello"));
    // a counts as introduced from its first showing. Hiding it and showing it again changes
    // neither number, so 3 and 0 have become 2 and 1.
    QCOMPARE(window->countLabel()->text(), QStringLiteral("2개 대기 · 1개 소개함"));
}

// "건너뛰기" skips a selected waiting entry, else the next waiting one.
void CommentWindowsTest::skipValue()
{
    Rig rig;
    const QUuid key = rig.superChats();
    QVERIFY(rig.call(QStringLiteral("CommentNext"), key).ok); // a is shown
    CommentWindow* window = CommentWindow::openFor(rig.engine, key, nullptr);
    QListWidget* list = window->messageList();
    // Clicks the middle of a row. Item views receive their mouse events on the viewport, and
    // visualItemRect is given in its coordinates.
    auto select = [&](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    };
    select(2);
    click(window->button(QStringLiteral("건너뛰기")));
    // c was selected and waiting, so it is the one skipped, although b comes before it in the
    // queue.
    QCOMPARE(commentqueue::find(rig.comments(key).queue, QStringLiteral("c"))->state, CommentQueue::State::Skipped);
    QCOMPARE(commentqueue::find(rig.comments(key).queue, QStringLiteral("b"))->state, CommentQueue::State::Pending);
    select(0);
    QCOMPARE(window->selectedId(), QStringLiteral("a"));
    // a is selected but already shown, so the button falls back to the next waiting entry. That is
    // b, as c is skipped; a keeps its Shown state.
    click(window->button(QStringLiteral("건너뛰기")));
    QCOMPARE(commentqueue::find(rig.comments(key).queue, QStringLiteral("b"))->state, CommentQueue::State::Skipped);
    QCOMPARE(commentqueue::find(rig.comments(key).queue, QStringLiteral("a"))->state, CommentQueue::State::Shown);
}

void CommentWindowsTest::selectionAndNewestLine()
{
    Rig rig;
    const QUuid key = rig.chatInput(0);
    // Each id equals its index, so the line with id 38 can be looked up as chat.at(38) further
    // down.
    QList<CommentMessage> many;
    for (int i = 0; i < 40; ++i)
        many << message(QString::number(i), i + 1, CommentMessage::Kind::Text);
    rig.chat(key, many);
    CommentWindow* window = CommentWindow::openFor(rig.engine, key, nullptr);
    QListWidget* list = window->messageList();
    // Without a selection the newest line is in view.
    QTRY_VERIFY(list->viewport()->rect().intersects(list->visualItemRect(list->item(list->count() - 1))));
    // Picks the last but one line, row 38 of 40. If a redraw moved the selection to the newest
    // line, the id checked after the next message would differ.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(list->count() - 2)).center());
    QCOMPARE(window->selectedId(), QStringLiteral("38"));
    rig.chat(key, {message("new", 100, CommentMessage::Kind::Text)});
    QCOMPARE(list->count(), 41);
    QCOMPARE(window->selectedId(), QStringLiteral("38"));
    click(window->button(QStringLiteral("이 메시지 숨기기")));
    // The new message was added behind the others, so index 38 still means the selected line. The
    // selection also has to survive this redraw, because the next button acts on it again.
    QVERIFY(rig.comments(key).chat.at(38).hidden);
    click(window->button(QStringLiteral("다시 보이게")));
    QVERIFY(!rig.comments(key).chat.at(38).hidden);
}

// A value typed while the countdown refreshes stays, and goes to the engine
// when editing finishes; refreshing never sends settings back.
void CommentWindowsTest::typedSettings()
{
    Rig rig;
    const QUuid key = rig.chatInput(5);
    CommentWindow* window = CommentWindow::openFor(rig.engine, key, nullptr);
    window->activateWindow();
    // Key focus, and with it the end of editing, depends on the window being active, so the test
    // waits for that before typing.
    QVERIFY(QTest::qWaitForWindowActive(window));
    QSpinBox* delay = window->delayBox();
    QCOMPARE(delay->value(), 5);
    QVERIFY(!window->templateBox()->isVisible());
    QVERIFY(delay->isEnabled());
    // Created after the window has opened and filled its fields, so it counts what is sent from
    // here on.
    QSignalSpy executed(&rig.engine, &Engine::functionExecuted);
    delay->setFocus();
    delay->selectAll();
    QTest::keyClicks(delay, QStringLiteral("12"));
    // The engine still has 5, and a refresh that wrote it into the focused box would undo the
    // typing. The 12 stays in the widget, and no function is sent until editing ends.
    window->refresh(); // what the refresh timer runs
    QCOMPARE(delay->value(), 12);
    QCOMPARE(rig.comments(key).delay, 5);
    QCOMPARE(executed.count(), 0);
    // Return finishes the editing, and this is the moment the value is sent.
    QTest::keyClick(delay, Qt::Key_Return);
    QCOMPARE(rig.comments(key).delay, 12);
    // Banned words go on editing finished, as typed.
    type(window->bannedField(), QStringLiteral("foo; bar"));
    QTest::keyClick(window->bannedField(), Qt::Key_Return);
    QCOMPARE(rig.comments(key).banned, (QStringList{"foo", "bar"}));
    // With the focus moved away the field is no longer being edited, so a change made elsewhere
    // must now reach it; while it is being edited, the typed text has priority.
    window->messageList()->setFocus();
    QVERIFY(rig.call(QStringLiteral("SetCommentProperty"), key, QStringLiteral("BannedWords,x")).ok);
    QCOMPARE(window->bannedField()->text(), QStringLiteral("x"));
}

void CommentWindowsTest::unknownTemplate()
{
    Rig rig;
    const QUuid key = rig.superChats();
    QVERIFY(rig.call(QStringLiteral("SetCommentProperty"), key, QStringLiteral("Template,zevo.comment.bar")).ok);
    CommentWindow* window = CommentWindow::openFor(rig.engine, key, nullptr);
    // The box keeps the template id as item data and shows a readable name; the id is what the
    // engine stores.
    QCOMPARE(window->templateBox()->currentData().toString(), QStringLiteral("zevo.comment.bar"));
    QCOMPARE(window->templateBox()->currentText(), QStringLiteral("띠"));
    QSignalSpy executed(&rig.engine, &Engine::functionExecuted);
    // Writes the id straight into the model, past the engine's functions, to get a template that
    // the box does not list; refresh() is then called by hand.
    rig.context.mutableInput(key)->comments.cardTemplate = QStringLiteral("zevo.comment.unknown");
    window->refresh();
    // The box falls back to its first entry for display alone. Setting that index must not count
    // as a choice: nothing is sent and the stored id stays as it is.
    QCOMPARE(window->templateBox()->currentIndex(), 0);
    QCOMPARE(executed.count(), 0);
    QCOMPARE(rig.comments(key).cardTemplate, QStringLiteral("zevo.comment.unknown"));
    // Choosing a card with the keyboard sends it.
    window->templateBox()->setFocus();
    // From entry 0 the Down key goes to entry 1, the bar card. This time the change comes from the
    // user, so it is sent and replaces the unknown id.
    QTest::keyClick(window->templateBox(), Qt::Key_Down);
    QCOMPARE(rig.comments(key).cardTemplate, QStringLiteral("zevo.comment.bar"));
}

void CommentWindowsTest::refusalShown()
{
    Rig rig;
    const QUuid key = rig.add(QStringLiteral("Comments"));
    CommentWindow* window = CommentWindow::openFor(rig.engine, key, nullptr);
    click(window->button(QStringLiteral("다음 ▶")));
    // The queue is empty, so the engine refuses the step. Its message appears unchanged in the
    // label that otherwise shows the counts.
    QCOMPARE(window->countLabel()->text(), QStringLiteral("No super chat is waiting."));
}

void CommentWindowsTest::menuByMode_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("super chat") << QStringLiteral("Comments")
                                << QStringList{"댓글 관리...", "-", "다음 (넘기기)", "이전", "카드 보이기",
                                               "카드 숨기기", "다음 것 건너뛰기", "-", "YouTube 계정..."};
    QTest::newRow("chat") << QStringLiteral("Comments|Mode=Chat|Filter=Major")
                          << QStringList{"댓글 관리...", "-", "전체", "주요", "슈퍼챗", "-", "YouTube 계정..."};
}

void CommentWindowsTest::menuByMode()
{
    QFETCH(QString, value);
    QFETCH(QStringList, expected);
    Rig rig;
    const QUuid key = rig.add(value);
    QWidget parent;
    // The menu has both a Qt parent and a unique_ptr. It is declared after the parent and so
    // destroyed first, which takes it off the parent's child list and avoids a second delete.
    std::unique_ptr<QMenu> menu(ui::commentui::inputMenu(&parent, rig.engine, *rig.engine.input(key)));
    QCOMPARE(menu->parent(), &parent);
    QCOMPARE(entries(menu.get()), expected);
    // The Super Chat row has no such entry and skips this block; in the chat row exactly the
    // filter set by the input's value may be checked.
    if (QAction* major = entry(menu.get(), QStringLiteral("주요"))) {
        QVERIFY(major->isChecked());
        QCOMPARE(major->toolTip(), ui::commentui::majorRuleText());
        QVERIFY(!entry(menu.get(), QStringLiteral("전체"))->isChecked());
    }
}

void CommentWindowsTest::menuFilterAndBadge()
{
    Rig rig;
    const QUuid chat = rig.add(QStringLiteral("Comments|Mode=Chat|Filter=Major"));
    rig.area.reportCommentStatus(chat, CommentStatus::Connected, QString(), QStringLiteral("c"), QString());
    QColor colour;
    QCOMPARE(ui::commentui::tileBadge(*rig.engine.input(chat), &colour), QStringLiteral("실시간 · 주요"));
    QWidget parent;
    std::unique_ptr<QMenu> menu(ui::commentui::inputMenu(&parent, rig.engine, *rig.engine.input(chat)));
    // trigger() runs the action without the menu being opened on screen. The filter and the badge
    // are then read afresh from the engine.
    entry(menu.get(), QStringLiteral("슈퍼챗"))->trigger();
    QCOMPARE(rig.comments(chat).filter, CommentFilter::SuperChat);
    QCOMPARE(ui::commentui::tileBadge(*rig.engine.input(chat), &colour), QStringLiteral("실시간 · 슈퍼챗"));
    QCOMPARE(colour, QColor(60, 210, 110));

    // The card steps; a refusal on an empty queue changes nothing.
    const QUuid cards = rig.superChats();
    menu.reset(ui::commentui::inputMenu(&parent, rig.engine, *rig.engine.input(cards)));
    entry(menu.get(), QStringLiteral("다음 (넘기기)"))->trigger();
    QCOMPARE(rig.comments(cards).queue.current, QStringLiteral("a"));
    // a is on screen and no longer waiting, which leaves b and c.
    QCOMPARE(ui::commentui::tileBadge(*rig.engine.input(cards), &colour), QStringLiteral("2개 대기"));
    entry(menu.get(), QStringLiteral("카드 숨기기"))->trigger();
    QVERIFY(!rig.comments(cards).showing);
    entry(menu.get(), QStringLiteral("카드 보이기"))->trigger();
    QVERIFY(rig.comments(cards).showing);
    entry(menu.get(), QStringLiteral("다음 것 건너뛰기"))->trigger();
    QCOMPARE(commentqueue::find(rig.comments(cards).queue, QStringLiteral("b"))->state, CommentQueue::State::Skipped);
    // a is the first card of the queue, so a step back leaves it current.
    entry(menu.get(), QStringLiteral("이전"))->trigger();
    QCOMPARE(rig.comments(cards).queue.current, QStringLiteral("a"));
}

void CommentWindowsTest::menuRaisesWindow()
{
    Rig rig;
    const QUuid key = rig.superChats();
    QWidget parent;
    std::unique_ptr<QMenu> menu(ui::commentui::inputMenu(&parent, rig.engine, *rig.engine.input(key)));
    entry(menu.get(), QStringLiteral("댓글 관리..."))->trigger();
    // The window is a child of the menu's parent, not of the menu: replacing the menu below leaves
    // it open, and it is destroyed with the parent, before the rig.
    QList<CommentWindow*> windows = parent.findChildren<CommentWindow*>();
    QCOMPARE(windows.size(), 1);
    QVERIFY(windows.first()->isVisible());
    QCOMPARE(windows.first()->input(), key);
    menu.reset(ui::commentui::inputMenu(&parent, rig.engine, *rig.engine.input(key)));
    entry(menu.get(), QStringLiteral("댓글 관리..."))->trigger();
    // The second trigger comes from a new menu but finds the window already open for this input,
    // so the count stays at 1.
    QCOMPARE(parent.findChildren<CommentWindow*>().size(), 1);
}

QTEST_MAIN(CommentWindowsTest)
#include "tst_commentwindows.moc"
