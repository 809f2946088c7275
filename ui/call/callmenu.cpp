// The context menu of a video-call input, its advanced dialog and the
// documentation pictures of the call windows.
#include "call/area/callchoices.h"
#include "call/callservice.h"
#include "call/callwindows.h"
#include "call/joincodewindows.h"
#include "engine/engine.h"
#include "engine/model/callsettings.h"
#include "engine/model/inputitem.h"
#include "engine/settings/settings.h"
#include "ui/call/callsettingspages.h"
#include "ui/call/callui.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/dialog.h"
#include "ui/kit/panelcontext.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

namespace tolv::ui {

namespace {

QString trc(const char* text)
{
    return QCoreApplication::translate("tolv::ui::callui", text);
}

// The spelling in which commit sends a switch to SetCallProperty.
QString truth(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

QString keyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

// Edits a copy of the input's call settings: the controls are filled once in the constructor, and
// nothing reaches the engine before commit runs on OK. Cancel therefore has nothing to undo.
class AdvancedDialog final : public QDialog {
public:
    AdvancedDialog(Engine& engine, const QUuid& key, QWidget* parent)
        : QDialog(parent)
        , engine_(engine)
        , key_(key)
    {
        setObjectName(QStringLiteral("callAdvanced"));
        const InputItem* input = engine.input(key);
        setWindowTitle(trc("통화 고급 설정 - %1").arg(input ? input->title : QString()));
        auto* form = new QFormLayout(this);
        bandwidth_ = new QComboBox(this);
        bandwidth_->setObjectName(QStringLiteral("callRemoteBandwidth"));
        // Each entry carries its rate as data, and 0 stands for automatic; commit reads that
        // number, not the label.
        bandwidth_->addItem(trc("자동"), 0);
        for (int kbps : {300, 500, 800, 1200, 2000, 4000})
            bandwidth_->addItem(QStringLiteral("%1 Kbps").arg(kbps), kbps);
        bandwidth_->setToolTip(trc("게스트가 이 컴퓨터로 보내는 영상의 최대 대역폭. 브라우저가 바뀐 값에 맞추는 데 "
                                   "수십 초 걸릴 수 있습니다."));
        form->addRow(trc("원격 게스트 비디오 대역폭"), bandwidth_);
        // The order here must match states below and names in commit, as the three are tied by
        // index alone: index 2 is the low-latency label, c.lowLatency and "LowLatency". The macro
        // only marks the strings for translation; trc translates them when the boxes are made.
        const char* labels[]
            = {QT_TRANSLATE_NOOP("tolv::ui::callui", "직접 피어 투 피어 연결만 허용"), QT_TRANSLATE_NOOP("tolv::ui::callui", "디버그 로깅 사용"), QT_TRANSLATE_NOOP("tolv::ui::callui", "저지연 모드"), QT_TRANSLATE_NOOP("tolv::ui::callui", "연결이 끊기면 빈 화면 표시")};
        for (int i = 0; i < 4; ++i) {
            boxes_[i] = new QCheckBox(trc(labels[i]), this);
            form->addRow(boxes_[i]);
        }
        if (input) {
            const CallSettings& c = input->call;
            int index = bandwidth_->findData(c.remoteBandwidth);
            // A stored rate outside the presets gets an entry of its own, or pressing OK would
            // replace it with another. For example 1500 is not among the seven entries, so it is
            // added as the eighth and selected at index 7.
            if (index < 0) {
                bandwidth_->addItem(QStringLiteral("%1 Kbps").arg(c.remoteBandwidth), c.remoteBandwidth);
                index = bandwidth_->count() - 1;
            }
            bandwidth_->setCurrentIndex(index);
            const bool states[] = {c.p2pOnly, c.debugLogging, c.lowLatency, c.blankOnDisconnect};
            for (int i = 0; i < 4; ++i)
                boxes_[i]->setChecked(states[i]);
        }
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Ok)->setText(trc("확인"));
        buttons->button(QDialogButtonBox::Cancel)->setText(trc("취소"));
        form->addRow(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, [this] { commit(); });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }

private:
    // Sends all five values, changed or not, as separate calls, then closes the dialog.
    void commit()
    {
        const int kbps = bandwidth_->currentData().toInt();
        const QString names[] = {QStringLiteral("P2POnly"), QStringLiteral("DebugLogging"),
                                 QStringLiteral("LowLatency"), QStringLiteral("BlankOnDisconnect")};
        const QString key = keyText(key_);
        const QString property = QStringLiteral("SetCallProperty");
        // A property travels as name, comma, value: 800 gives "RemoteBandwidth,800" and 0 gives
        // "RemoteBandwidth,Auto".
        callFunction(
            engine_, property, key,
            QStringLiteral("RemoteBandwidth,%1").arg(kbps == 0 ? QStringLiteral("Auto") : QString::number(kbps)));
        // With the third box checked this sends "LowLatency,True".
        for (int i = 0; i < 4; ++i)
            callFunction(engine_, property, key, names[i] + QLatin1Char(',') + truth(boxes_[i]->isChecked()));
        accept();
    }

    Engine& engine_;
    QUuid key_;
    QComboBox* bandwidth_ = nullptr;
    QCheckBox* boxes_[4] = {};
};

// One checkable entry per value, the current one checked; choosing one
// calls function with input and the entry's value.
void addChoices(QMenu* menu, Engine& engine, const QString& function, const QString& input,
                const QList<std::pair<QString, QString>>& entries, const QString& current)
{
    for (const auto& [value, label] : entries) {
        QAction* action = menu->addAction(label);
        action->setCheckable(true);
        // A current value that is not among the entries leaves all of them unchecked.
        action->setChecked(value == current);
        // The strings are copied because the caller's list is gone by the time an entry is chosen;
        // value = value makes a copy of the structured binding. The engine is held by reference
        // and must outlive the menu.
        QObject::connect(action, &QAction::triggered, menu,
                         [&engine, function, input, value = value] { callFunction(engine, function, input, value); });
    }
}

// Lets code that works with the CallInputMenu interface reach the free function callui::inputMenu.
// It holds no state, so one shared object is enough.
class Menus final : public CallInputMenu {
public:
    bool inputMenu(QWidget* parent, Engine& engine, const InputItem& input, MenuSlot& menu) override
    {
        return callui::inputMenu(parent, engine, input, menu);
    }
};

// The remote sources' menu install took from the window's context.
RemoteInputMenu* gRemoteMenu = nullptr;

} // namespace

// Keeps a borrowed pointer, which must stay valid until it is replaced. Null is allowed and makes
// inputMenu skip the remote sources.
void callui::setRemoteMenu(RemoteInputMenu* menu)
{
    gRemoteMenu = menu;
}

// Builds the menu into slot and returns true, or returns false when the input is neither claimed
// by the remote menu nor a video call. The checks and labels are a snapshot of the settings at
// this moment, while the actions go through callFunction when chosen.
bool callui::inputMenu(QWidget* parent, Engine& engine, const InputItem& input, MenuSlot& slot)
{
    // Remote camera and screen inputs share the type; their menu is the
    // remote sources' own.
    if (gRemoteMenu && gRemoteMenu->inputMenu(parent, engine, input, slot))
        return true;
    if (input.type != InputType::VideoCall)
        return false;
    const CallSettings& c = input.call;
    // The actions capture copies of the key and its text, never the input itself, since the
    // reference may no longer be valid when an entry is chosen.
    const QUuid key = input.key;
    const QString input_ = keyText(key);
    auto* menu = new QMenu(parent);
    slot.reset(menu);
    // The manager and the advanced dialog get the top-level window as parent rather than the
    // widget that was clicked. Without a parent they get none.
    QWidget* top = parent ? parent->window() : nullptr;
    QObject::connect(menu->addAction(trc("통화 관리자 열기")), &QAction::triggered, menu,
                     [top, &engine] { toggleCallManager(top, engine); });
    menu->addSeparator();
    QObject::connect(menu->addAction(trc("연결 끊기")), &QAction::triggered, menu,
                     [&engine, input_] { callFunction(engine, QStringLiteral("VideoCallDisconnect"), input_); });
    QObject::connect(menu->addAction(trc("다시 연결")), &QAction::triggered, menu,
                     [&engine, input_] { callFunction(engine, QStringLiteral("VideoCallReconnect"), input_); });
    menu->addSeparator();

    QList<std::pair<QString, QString>> video;
    for (const QString& value : returnVideoSources(false))
        video.append({value, returnVideoLabel(value)});
    QMenu* videoMenu = menu->addMenu(trc("비디오 소스"));
    addChoices(videoMenu, engine, QStringLiteral("VideoCallVideoSource"), input_, video, c.videoSource);
    // While the source is "None" the submenu is greyed out, so no other source can be picked from
    // here.
    videoMenu->setEnabled(c.videoSource != QLatin1String("None"));
    QList<std::pair<QString, QString>> audio;
    for (const QString& value : returnAudioSources(&engine))
        audio.append({value, returnAudioLabel(value)});
    addChoices(menu->addMenu(trc("오디오 소스")), engine, QStringLiteral("VideoCallAudioSource"), input_, audio,
               c.audioSource);
    QList<std::pair<QString, QString>> bandwidths;
    // The preset's name is what gets sent and compared with the current setting; its label is only
    // displayed.
    for (const call::BandwidthPreset& preset : call::bandwidthPresets())
        bandwidths.append({preset.name, preset.label});
    // One bandwidth serves every guest: the call names no input.
    addChoices(menu->addMenu(trc("반송 비디오 대역폭 (게스트에게)")), engine, QStringLiteral("VideoCallBandwidth"),
               QString(), bandwidths, c.bandwidth);
    menu->addSeparator();

    // The link, password and join code entries belong to the hosting side, so an input that
    // connects to an address does not get them.
    if (!c.mode) {
        QObject::connect(menu->addAction(trc("게스트 링크 복사")), &QAction::triggered, menu, [key] {
            // The link is asked for at the click, so it is the one the service gives then. Without
            // a service the clipboard is left as it was.
            if (const call::CallService* service = call::CallService::instance())
                QGuiApplication::clipboard()->setText(service->guestLink(key));
        });
        // One copy serves both the label and the clipboard, so what is copied is the password the
        // entry shows.
        const QString password = c.password;
        QObject::connect(menu->addAction(trc("비밀번호 복사 (%1)").arg(password)), &QAction::triggered, menu,
                         [password] { QGuiApplication::clipboard()->setText(password); });
        QObject::connect(menu->addAction(trc("비밀번호 다시 만들기")), &QAction::triggered, menu,
                         [parent, &engine, input_] {
                             // A new password cuts off the connected guests, so the call is made
                             // only on an explicit Yes; another answer changes nothing.
                             if (QMessageBox::question(parent, trc("비밀번호 다시 만들기"),
                                                       trc("새 비밀번호를 만들까요? 지금 연결된 게스트는 끊기고 새 "
                                                           "링크로 다시 들어와야 합니다."),
                                                       QMessageBox::Yes | QMessageBox::No)
                                 == QMessageBox::Yes)
                                 callFunction(engine, QStringLiteral("VideoCallResetPassword"), input_);
                         });
        // The join code entries are optional: without that service the menu just lacks them.
        if (auto* joinCodes = windowService<call::JoinCodeWindows>())
            joinCodes->addCodeActions(menu, parent, engine, input);
    }
    QObject::connect(menu->addAction(trc("고급 설정...")), &QAction::triggered, menu,
                     [top, &engine, key] { openAdvanced(top, engine, key); });
    return true;
}

// Blocks in exec until the dialog is closed, so the dialog can live on the stack. The dialog looks
// the input up by key again, and picks up settings changed since the menu was built.
void callui::openAdvanced(QWidget* parent, Engine& engine, const QUuid& key)
{
    AdvancedDialog dialog(engine, key, parent);
    dialog.exec();
}

// The object is made on the first call and lives to the end of the program; callers must not
// delete it.
CallInputMenu& callui::inputMenus()
{
    static Menus menus;
    return menus;
}

// Takes the pictures in a fixed order: menu, advanced dialog, manager, settings page. The first
// three need a call input, so one is added for them and removed afterwards. If it cannot be added,
// only the settings page is taken.
void callui::grab(const QString& folder, PanelContext& context, QWidget* parent)
{
    QDir().mkpath(folder);
    Engine& engine = context.engine();
    if (callFunction(engine, QStringLiteral("AddInput"), QString(), QStringLiteral("VideoCall")).ok
        && !engine.state().inputs.isEmpty()) {
        // Takes the last input as the one just added. It is a copy, so its key stays usable for
        // the removal below however the engine's list changes meanwhile.
        const InputItem input = engine.state().inputs.last();
        // Turns false at the first picture that fails; the later ones are then skipped, but the
        // added input is still removed.
        bool going = true;
        MenuSlot menu;
        if (inputMenu(parent, engine, input, menu))
            going = grabToFile(menu.get(), folder, QStringLiteral("menu_call.png"));
        if (going) {
            AdvancedDialog dialog(engine, input.key, parent);
            going = grabToFile(&dialog, folder, QStringLiteral("call_advanced.png"));
        }
        if (going) {
            // makeCallManager hands over a window that does not delete itself, so it is owned
            // here. It is gone at the end of this block, before removing the input could make it
            // rebuild its cards.
            std::unique_ptr<QDialog> manager(makeCallManager(engine, parent));
            going = grabToFile(manager.get(), folder, QStringLiteral("call_manager.png"));
        }
        // Runs before the early return, so a failed picture does not leave the extra input behind
        // in the engine.
        callFunction(engine, QStringLiteral("RemoveInput"), keyText(input.key));
        if (!going)
            return;
    }
    // This page shows the engine's general settings and needs no input, which is why it stands
    // outside the block above.
    CallSettingsPage page;
    page.load(engine.settings());
    page.resize(720, 520);
    theme::applyLightPane(&page);
    grabToFile(&page, folder, QStringLiteral("settings_call_page.png"));
}

} // namespace tolv::ui
