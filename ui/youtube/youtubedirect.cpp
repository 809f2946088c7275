// The YouTube settings dialog, the direct control window and the YouTube
// input menu (youtubeui.h, youtubedirect.h).
#include "ui/youtube/youtubedirect.h"

#include "youtube/youtubearea.h"
#include "youtube/youtubelink.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/dialog.h"
#include "ui/theme/theme.h"
#include "ui/youtube/youtubeform.h"
#include "ui/youtube/youtubelistform.h"
#include "ui/youtube/youtubeui.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace tolv::ui::youtubeui {

namespace {

const QString kRuleStyle = QStringLiteral("color: #ffc04d;");
const QString kRefusedStyle = QStringLiteral("color: #ff8a80; font-weight: bold;");
// Engine function whose value is a setting name, a comma and the new state, as in "Size,720" or
// "DirectControl,Off". The direct control calls and the menu's player switches share it.
const QString kProperty = QStringLiteral("SetYouTubeProperty");

// The functions here are mostly free functions without a tr() of their own, so their strings share
// the context "YouTubeUi". The optional comment tells translators how a short word is meant, as
// with the pause and play commands.
QString tx(const char* text, const char* comment = nullptr)
{
    return QCoreApplication::translate("YouTubeUi", text, comment);
}

// One entry per input key. Closing a window does not remove its entry: the QPointer turns null
// once the window is destroyed, so a lookup then gives null and the next opening overwrites the
// entry.
QHash<QUuid, QPointer<DirectControlWindow>>& openWindows()
{
    static QHash<QUuid, QPointer<DirectControlWindow>> windows;
    return windows;
}

// Returned by reference so that setBrowserControls can assign through it. It stays null until
// then, and each user below tests for that; nothing here deletes the object.
BrowserControls*& browserControls()
{
    static BrowserControls* controls = nullptr;
    return controls;
}

// The engine calls below name their input by this text, so every sender has to build it here to
// get the same form.
QString keyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

// Null both for a key the engine does not know and for an input of another type, so callers need
// one test before they read the YouTube fields.
const InputItem* youtubeInput(const Engine& engine, const QUuid& key)
{
    const InputItem* input = engine.input(key);
    return input && input->type == InputType::YouTube ? input : nullptr;
}

} // namespace

// Has to run before a direct control window is built: the constructor asks for the page view once,
// and a window that is already open does not pick up a later change.
void setBrowserControls(BrowserControls* controls)
{
    browserControls() = controls;
}

// --- direct control window ----------------------------------------------------

DirectControlWindow::DirectControlWindow(Engine& engine, const QUuid& key, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , engine_(engine)
    , key_(key)
{
    // Nothing calls delete on this window. Closing it is what frees it, and that in turn clears
    // its entry in openWindows().
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("youtubeDirectControl"));
    const InputItem* input = engine.input(key);
    setWindowTitle(tx("YouTube 플레이어 직접 조작 - %1").arg(input ? input->title : QString()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    auto* intro = new QLabel(tx("그림 안의 YouTube 플레이어 단추를 직접 누르세요: 자막(CC) 켬/끔, 설정(톱니바퀴)의 자막 "
                                "언어·화질. YouTube가 이 입력의 플레이어 저장소에 그 선택을 기억해 다음 영상도 "
                                "따릅니다."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    note_ = new QLabel(tx("송출 중이 아닐 때만 열 수 있습니다. 이 창이 열린 동안에는 이 입력을 송출할 수 없고, 닫으면 "
                          "플레이어가 조작부 없는 보통 모드로 다시 열립니다(재생 자리는 그대로)."),
                       this);
    note_->setObjectName(QStringLiteral("youtubeDirectNote"));
    note_->setWordWrap(true);
    note_->setStyleSheet(kRuleStyle);
    layout->addWidget(note_);
    // Without installed controls the window still opens, with view_ left null; the stretch then
    // takes the view's place and keeps the close button at the bottom.
    if (BrowserControls* controls = browserControls()) {
        view_ = controls->createView(engine, key, this);
        view_->setMinimumSize(640, 384);
        layout->addWidget(view_, 1);
    } else {
        layout->addStretch(1);
    }
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* close = new QPushButton(tx("닫기 (보통 모드로)"), this);
    close->setObjectName(QStringLiteral("youtubeDirectClose"));
    // The button goes through close() like the window frame does, so closeEvent is the single
    // place that switches direct control off.
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    row->addWidget(close);
    layout->addLayout(row);

    connect(&engine, &Engine::stateChanged, this, [this] { stateChanged(); });
    connect(&engine, &Engine::functionExecuted, this,
            [this](const FunctionCall& call, const FunctionResult& result) { functionExecuted(call, result); });
    resize(1000, 700);
}

void DirectControlWindow::stateChanged()
{
    const InputItem* input = engine_.input(key_);
    if (!input) {
        // The input is gone, so there is nothing left to switch off. Setting the flag first keeps
        // closeEvent from sending a call for a key that no longer exists.
        offSent_ = true;
        close();
        return;
    }
    // Direct control still on means the change was about something else. The closing_ test covers
    // the window's own "DirectControl,Off": the state change it causes would otherwise be reported
    // as the input having gone on air, and close() would be entered again.
    if (input->youtube.directControl || closing_)
        return;
    // The engine has already ended direct control here, so closeEvent must not send
    // "DirectControl,Off" a second time.
    offSent_ = true;
    showStatus(tx("YouTube 입력이 송출되어 직접 조작 창을 닫았습니다. 플레이어는 조작부 없는 보통 모드로 다시 "
                  "열렸습니다."),
               10000);
    close();
}

void DirectControlWindow::functionExecuted(const FunctionCall& call, const FunctionResult& result)
{
    // The refusal is recognised by this phrase in the engine's message, not by a code. If the
    // engine's wording changes or is translated, the window stops reacting to refusals.
    if (result.ok || !result.message.contains(QStringLiteral("YouTube direct control")))
        return;
    // Only the refusal of a call about this window's own input: with two
    // windows open, each answers for its own.
    if (engine_.resolveOrPreview(call.input) != key_)
        return;
    // The note keeps this text and the red style until the window closes; no code sets it back.
    note_->setText(tx("이 창이 열려 있는 동안에는 이 입력을 송출(PGM·오버레이)할 수 없습니다. 닫은 뒤 송출하세요."));
    note_->setStyleSheet(kRefusedStyle);
    raise();
    showStatus(tx("YouTube 플레이어 직접 조작 창이 열려 있어 송출하지 않았습니다. 창을 닫은 뒤 다시 하세요."), 10000);
}

void DirectControlWindow::closeEvent(QCloseEvent* event)
{
    // Both flags are set before the call, because the engine may emit stateChanged while
    // callFunction is still running and the handler has to see that the window is already closing.
    closing_ = true;
    if (!offSent_) {
        offSent_ = true;
        callFunction(engine_, kProperty, keyText(key_), QStringLiteral("DirectControl,Off"));
    }
    QWidget::closeEvent(event);
}

// Returns the input's window, new or already open, or null when it cannot be opened. The error
// text is optional and is written only for an on-air input or a refused call; a key that is no
// YouTube input gives null with the error untouched.
QWidget* openDirectControl(QWidget* parent, Engine& engine, const QUuid& key, QString* error)
{
    const InputItem* input = youtubeInput(engine, key);
    if (!input)
        return nullptr;
    // Tested before anything is sent: an open window means direct control is already on, so it is
    // only brought forward.
    if (DirectControlWindow* open = openWindows().value(key)) {
        showActive(open);
        return open;
    }
    const youtube::YouTubeArea* area = youtube::YouTubeArea::of(engine);
    // Asked before the engine call so that the operator gets a message saying what to do. With no
    // YouTubeArea this test is skipped and the engine's own answer below decides.
    if (area && area->youtubePictureOnAir(key)) {
        if (error)
            *error = tx("송출 중인 YouTube 입력은 직접 조작할 수 없습니다: 플레이어의 조작부가 방송 화면에 보이게 "
                        "됩니다. 송출에서 뺀 뒤(미리보기나 대기 상태에서) 여세요.");
        return nullptr;
    }
    // The engine has to accept first. A window built earlier could get a stateChanged while
    // directControl is still off, and would close itself with the on-air message.
    const FunctionResult result = callFunction(engine, kProperty, keyText(key), QStringLiteral("DirectControl,On"));
    if (!result.ok) {
        if (error)
            *error = result.message;
        return nullptr;
    }
    auto* window = new DirectControlWindow(engine, key, parent);
    openWindows().insert(key, window);
    showActive(window);
    return window;
}

QWidget* directControlWindow(const QUuid& key)
{
    return openWindows().value(key);
}

QWidget* directControlView(QWidget* window)
{
    // DirectControlWindow has no Q_OBJECT macro, so qobject_cast cannot be used on it. Null or any
    // other kind of widget gives null.
    auto* direct = dynamic_cast<DirectControlWindow*>(window);
    return direct ? direct->view() : nullptr;
}

void openDirectControlOrExplain(QWidget* parent, Engine& engine, const QUuid& key)
{
    QString error;
    // A failure without a text stays silent, for example when the input was removed while the menu
    // was open.
    if (!openDirectControl(parent, engine, key, &error) && !error.isEmpty())
        QMessageBox::information(parent, tx("YouTube 플레이어 직접 조작"), error, QMessageBox::Ok);
}

// --- settings dialog ----------------------------------------------------------

QDialog* settingsDialog(QWidget* parent, Engine& engine, const QUuid& key, YouTubeForm** videoForm)
{
    const InputItem* input = youtubeInput(engine, key);
    if (!input)
        return nullptr;
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle(tx("YouTube 설정 - %1").arg(input->title));
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The kind of input picks the page: a list gets YouTubeListForm and a single link YouTubeForm.
    // The videoForm pointer is written in both cases, null for a list, so that the caller can tell
    // them apart.
    const bool list = youtube::isList(input->youtube);
    InputForm* form = nullptr;
    if (list) {
        auto* page = new YouTubeListForm(dialog, true);
        page->load(*input);
        form = page;
        if (videoForm)
            *videoForm = nullptr;
    } else {
        auto* page = new YouTubeForm(dialog, true);
        page->load(*input);
        form = page;
        if (videoForm)
            *videoForm = page;
    }
    theme::applyLightPane(form);
    layout->addWidget(form, 1);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 8, 10, 10);
    auto* graphics = new QPushButton(tx("그래픽과 함께 쓰기..."), dialog);
    graphics->setObjectName(QStringLiteral("youtubeGraphics"));
    graphics->setToolTip(policyHelp());
    // The dialog's results are 0 for cancel, 1 for OK, 2 for graphics and 3 for direct control.
    // The button only ends the dialog, which lets openSettings send the edits before it opens the
    // next window.
    QObject::connect(graphics, &QPushButton::clicked, dialog, [dialog] { dialog->done(2); });
    auto* direct = new QPushButton(tx("플레이어 직접 조작..."), dialog);
    direct->setObjectName(QStringLiteral("youtubeDirect"));
    direct->setToolTip(tx("YouTube 플레이어의 자막(CC)·설정 단추를 직접 누르는 창 (송출 중이 아닐 때)"));
    QObject::connect(direct, &QPushButton::clicked, dialog, [dialog] { dialog->done(3); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    // An empty add value is the form's sign that its content cannot be used, such as a bad link or
    // time, so it doubles as the test for OK. The value itself is not sent from here.
    QObject::connect(form, &InputForm::changed, ok, [ok, form] { ok->setEnabled(!form->addInputValue().isEmpty()); });
    row->addWidget(graphics);
    row->addWidget(direct);
    row->addStretch();
    row->addWidget(buttons);
    layout->addLayout(row);
    dialog->resize(760, list ? 720 : 600);
    return dialog;
}

void openSettings(QWidget* parent, Engine& engine, const QUuid& key)
{
    YouTubeForm* video = nullptr;
    // The unique_ptr frees the dialog on every return path; without it the dialog would live on as
    // a child of parent after each use.
    std::unique_ptr<QDialog> dialog(settingsDialog(parent, engine, key, &video));
    if (!dialog)
        return;
    InputForm* form = video;
    // No video form means a list input, whose page is found by type among the dialog's children.
    // From here on, form is either video or a YouTubeListForm.
    if (!form)
        form = dialog->findChild<YouTubeListForm*>();
    if (!form)
        return;
    const int result = dialog->exec();
    if (result == 0)
        return;
    // Fetched again because exec() runs an event loop in which the input may have changed or been
    // removed. The differences are taken against its present state.
    if (const InputItem* input = engine.input(key)) {
        // The other two buttons stay usable while the form is invalid. With start 1:00 and end
        // 0:30 the add value is empty, so result 2 or 3 drops the edits and still goes on to its
        // window.
        if (result == 1 || !form->addInputValue().isEmpty()) {
            const auto* list = qobject_cast<YouTubeListForm*>(form);
            // The whole list is built before the first call, since each call may alter the input
            // it is compared with.
            const QList<QPair<QString, QString>> changes = list ? list->changesFrom(*input) : video->changesFrom(*input);
            for (const auto& [function, value] : changes) {
                const FunctionResult done = callFunction(engine, function, keyText(key), value);
                if (!done.ok) {
                    QMessageBox::warning(dialog.get(), tx("YouTube 설정"), done.message, QMessageBox::Ok);
                    // Stops at the first refusal. Calls that already succeeded stay in effect, and
                    // the window asked for by result 2 or 3 is not opened.
                    return;
                }
            }
        }
    }
    if (result == 3)
        openDirectControlOrExplain(parent, engine, key);
    else if (result == 2)
        openGraphicsDialog(parent, engine, key);
}

// --- input menu ---------------------------------------------------------------

bool inputMenu(QWidget* parent, Engine& engine, const InputItem& input, MenuSlot& slot)
{
    if (input.type != InputType::YouTube)
        return false;
    const youtube::Params& params = input.youtube;
    // The actions run after this function has returned, so they hold copies of the key and texts
    // and never the InputItem reference. The engine is held by pointer and has to outlive the
    // menu; the window is a QPointer and reads null if it goes first.
    const QUuid key = input.key;
    const QString id = keyText(key);
    const bool list = youtube::isList(params);
    Engine* engineRef = &engine;
    QPointer<QWidget> window = parent ? parent->window() : nullptr;
    auto menu = std::make_unique<QMenu>(parent);

    // Builds the handler for one menu entry. Function and value are fixed when the menu is built,
    // not when the entry is clicked.
    const auto send = [engineRef, id](const QString& function, const QString& value = QString()) {
        return [engineRef, id, function, value] { callFunction(*engineRef, function, id, value); };
    };
    const auto checkable = [](QAction* action, bool on) {
        action->setCheckable(true);
        action->setChecked(on);
        return action;
    };

    menu->addAction(input.playing ? tx("일시정지", "menu command: pause the player") : tx("재생", "menu command: play"),
                    send(QStringLiteral("PlayPause")));
    // Stop is made of two engine calls, and their order matters: Pause goes first, then Restart.
    menu->addAction(tx("정지"), [engineRef, id] {
        callFunction(*engineRef, QStringLiteral("Pause"), id);
        callFunction(*engineRef, QStringLiteral("Restart"), id);
    });
    menu->addAction(tx("처음부터"), send(QStringLiteral("Restart")));
    checkable(menu->addAction(list ? tx("목록 반복") : tx("반복 재생"), send(QStringLiteral("Loop"))), input.loop);
    // Also offered for a single link that carries a playlist id, not only for an input with its
    // own entries.
    if (list || !params.list.isEmpty()) {
        menu->addSeparator();
        menu->addAction(tx("다음 영상"), send(QStringLiteral("NextItem")));
        menu->addAction(tx("이전 영상"), send(QStringLiteral("PreviousItem")));
    }
    if (list) {
        QMenu* entries = menu->addMenu(tx("목록 (%1개)").arg(params.entries.size()));
        entries->setObjectName(QStringLiteral("youtubeListMenu"));
        const int current = std::clamp(params.entry, 0, int(params.entries.size()) - 1);
        for (int i = 0; i < params.entries.size(); ++i) {
            const QString number = QString::number(i + 1);
            // The same number, counted from 1, labels the entry and selects it: index 0 shows as
            // "1." and sends SelectIndex with 1. Passing both texts to one arg() call keeps a
            // title containing "%1" from being substituted.
            checkable(entries->addAction(QStringLiteral("%1. %2").arg(number, youtube::entryTitle(params.entries.at(i))),
                                         send(QStringLiteral("SelectIndex"), number)),
                      i == current);
        }
        // Switches like this one send the opposite of the state seen when the menu was built: with
        // autoNext on, the entry is ticked and sends "AutoNext,False".
        checkable(menu->addAction(tx("영상이 끝나면 다음 영상"),
                                  send(QStringLiteral("SetListProperty"),
                                       params.autoNext ? QStringLiteral("AutoNext,False")
                                                       : QStringLiteral("AutoNext,True"))),
                  params.autoNext);
    }
    menu->addSeparator();
    checkable(menu->addAction(tx("플레이어 음소거"),
                              send(kProperty, params.playerMuted ? QStringLiteral("Mute,False")
                                                                 : QStringLiteral("Mute,True"))),
              params.playerMuted);
    checkable(menu->addAction(tx("자막 보이기 (YouTube)"),
                              send(kProperty, params.captions ? QStringLiteral("Captions,Off")
                                                              : QStringLiteral("Captions,On"))),
              params.captions);
    checkable(menu->addAction(tx("미리보기(PVW)에 올리면 재생"),
                              send(kProperty, params.playOnPreview ? QStringLiteral("PlayOnPreview,False")
                                                                   : QStringLiteral("PlayOnPreview,True"))),
              params.playOnPreview);
    QMenu* size = menu->addMenu(tx("렌더 크기"));
    // The tick compares the stored height, so any height other than 720 or 1080 leaves both
    // entries unticked.
    checkable(size->addAction(QStringLiteral("720p (1280x720)"), send(kProperty, QStringLiteral("Size,720"))),
              params.height == 720);
    checkable(size->addAction(QStringLiteral("1080p (1920x1080)"), send(kProperty, QStringLiteral("Size,1080"))),
              params.height == 1080);
    menu->addSeparator();
    menu->addAction(tx("조작 창... (광고 건너뛰기 등 플레이어 클릭)"), [engineRef, key, window] {
        // The controls are looked up at the click; the entry is shown without them too and then
        // does nothing.
        if (BrowserControls* controls = browserControls())
            controls->openFor(*engineRef, key, window);
    });
    menu->addAction(tx("YouTube 플레이어 직접 조작... (자막·설정 단추, 송출 중이 아닐 때)"),
                    [engineRef, key, window] { openDirectControlOrExplain(window, *engineRef, key); });
    menu->addAction(tx("그래픽과 함께 쓰기... (뉴스 바·자막 옆에 플레이어)"),
                    [engineRef, key, window] { openGraphicsDialog(window, *engineRef, key); });
    menu->addAction(tx("YouTube 설정..."), [engineRef, key, window] { openSettings(window, *engineRef, key); });
    const QString url = params.url;
    menu->addAction(tx("링크 복사"), [url] {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(url);
    });
    // Ownership passes to the caller only here, so a false return leaves the slot as it was.
    slot = std::move(menu);
    return true;
}

} // namespace tolv::ui::youtubeui
