// The context menus of the inputs the title windows serve. Every entry
// keeps copies of what it needs (the engine, the input key, an index, the
// state of a toggle when the menu was built), never a reference into the
// input item, so an entry chosen after the input changed acts on the
// input's state in the engine. Function results are not shown: the main
// window reports failures.
#include "ui/titles/titleui.h"

#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "news/core/newswindows.h"
#include "platform/textcut.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/panelcontext.h"
#include "ui/titles/titleeditor.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QPointer>

namespace tolv::ui {

namespace {

// Looks text up under the "TitleUi" context, since free functions have no class context of their
// own. The QT_TRANSLATE_NOOP strings in omtEntries name the same context, so the two must change
// together.
QString tr(const char* text, const char* disambiguation = nullptr)
{
    return QCoreApplication::translate("TitleUi", text, disambiguation);
}

constexpr int kMaxItemEntries = 100;
// Limits the label of a preset entry, not the preset: the entry sends the index, so a cut label
// still selects the whole preset.
constexpr int kMaxPresetText = 60;

// The entry sends function for the input with value (copies, bound to
// context's life).
void sendOn(QAction* action, QObject* context, Engine& engine, const QString& key, const QString& function,
            const QString& value = QString())
{
    // The engine is captured by reference and must outlive context; the strings are copies. The
    // checked flag of triggered is dropped, so a toggle entry must get its target through function
    // or value when it is built.
    QObject::connect(action, &QAction::triggered, context,
                     [&engine, key, function, value] { callFunction(engine, function, key, value); });
}

// Adds an entry with its mark already set. Setting the mark does not emit triggered, so building a
// menu sends nothing.
QAction* checkable(QMenu* menu, const QString& text, bool checked)
{
    QAction* action = menu->addAction(text);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

// The context object of the entries: the tile, else the menu.
QObject* contextOf(QWidget* parent, QMenu* menu)
{
    // The object returned is the receiver of the connections, so destroying it disconnects the
    // entries.
    return parent ? static_cast<QObject*>(parent) : static_cast<QObject*>(menu);
}

// The key as text without braces, the form in which the entries here name their input to
// callFunction.
QString keyText(const InputItem& input)
{
    return input.key.toString(QUuid::WithoutBraces);
}

// Adds the editor, reload and the two animations, then one entry per preset. The editor gets the
// QUuid, while the function entries send the key as text.
void titleEntries(QMenu* menu, QWidget* parent, PanelContext& context, const InputItem& input)
{
    QObject* owner = contextOf(parent, menu);
    Engine& engine = context.engine();
    const QString key = keyText(input);
    const QUuid uuid = input.key;
    // The window can be destroyed while the menu still exists; the QPointer then turns null
    // instead of dangling.
    QPointer<QWidget> window = parent ? parent->window() : nullptr;
    QObject::connect(menu->addAction(tr("타이틀 편집기")), &QAction::triggered, owner,
                     [&context, uuid, window] { TitleEditor::openFor(context, uuid, window); });
    sendOn(menu->addAction(tr("다시 읽기")), owner, engine, key, QStringLiteral("TitleReload"));
    menu->addSeparator();
    // The animation name is both the label and the value sent, so it stays untranslated.
    for (const QString& animation : {QStringLiteral("TransitionIn"), QStringLiteral("TransitionOut")})
        sendOn(menu->addAction(animation), owner, engine, key, QStringLiteral("TitleBeginAnimation"), animation);
    const QList<QStringList>& presets = input.titleData.presets;
    // Returning before the separator keeps a title without presets from ending its menu in an
    // empty section.
    if (presets.isEmpty())
        return;
    menu->addSeparator();
    for (int i = 0; i < presets.size(); ++i) {
        // The text is cut before "&" is doubled, so the limit applies to the text as shown and a
        // cut cannot split a "&&" pair. A preset "R&D" becomes the label "R&&D", which the menu
        // draws as "R&D".
        const QString text = platform::cutShownText(presets[i].join(QStringLiteral(", ")), kMaxPresetText);
        // A menu entry text treats "&" as a mnemonic marker.
        QString shown = text;
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Presets are numbered from 0, so the first one sends "0". SelectIndex in itemEntries
        // counts from 1 instead.
        sendOn(menu->addAction(shown), owner, engine, key, QStringLiteral("SelectTitlePreset"), QString::number(i));
    }
}

// The first 100 list entries as checkable entries choosing their entry.
void itemEntries(QMenu* menu, Engine& engine, const InputItem& input)
{
    menu->addSeparator();
    const QString key = keyText(input);
    // The limit also hides the mark of a selection beyond it: with 250 items and listSelected 120,
    // entries 0 to 99 are built and none is checked.
    const int count = std::min<int>(int(input.listItems.size()), kMaxItemEntries);
    for (int i = 0; i < count; ++i) {
        QString name = QFileInfo(input.listItems[i]).fileName();
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* action = checkable(menu, name, i == input.listSelected);
        // listSelected and i count from 0, SelectIndex from 1, so the first item sends "1". The
        // receiver is the menu itself, as no tile is passed in here.
        sendOn(action, menu, engine, key, QStringLiteral("SelectIndex"), QString::number(i + 1));
    }
}

// Adds navigation, the control window and three toggles. The toggles read their state while the
// menu is built and fix the call they will send, so they set a definite state rather than flip
// whatever is current at the click.
void browserEntries(QMenu* menu, QWidget* parent, PanelContext& context, const InputItem& input)
{
    QObject* owner = contextOf(parent, menu);
    Engine& engine = context.engine();
    const QString key = keyText(input);
    const QUuid uuid = input.key;
    QPointer<QWidget> window = parent ? parent->window() : nullptr;
    sendOn(menu->addAction(tr("새로 고침")), owner, engine, key, QStringLiteral("BrowserReload"));
    sendOn(menu->addAction(tr("뒤로")), owner, engine, key, QStringLiteral("BrowserBack"));
    sendOn(menu->addAction(tr("앞으로")), owner, engine, key, QStringLiteral("BrowserForward"));
    // Copied now because input may be gone by the click; the address prompt therefore starts with
    // the address from when the menu was built.
    const QString address = input.sourceParams.url;
    QObject::connect(menu->addAction(tr("주소 바꾸기...")), &QAction::triggered, owner,
                     [&engine, key, address, window] {
                         bool ok = false;
                         const QString text = QInputDialog::getText(window, tr("웹 브라우저"), QStringLiteral("URL"),
                                                                    QLineEdit::Normal, address, &ok)
                                                  .trimmed();
                         // Cancelling, or entering nothing but spaces, leaves the page where it
                         // is. The text was trimmed above, so a pasted address loses its
                         // surrounding blanks.
                         if (ok && !text.isEmpty())
                             callFunction(engine, QStringLiteral("BrowserNavigate"), key, text);
                     });
    menu->addSeparator();
    QAction* control = menu->addAction(tr("조작 창..."));
    // The control window comes from an optional service. Without it the entry stays visible but
    // disabled, so the menu keeps its layout.
    if (BrowserControls* controls = context.service<BrowserControls>()) {
        QObject::connect(control, &QAction::triggered, owner,
                         [controls, &engine, uuid, window] { controls->openFor(engine, uuid, window); });
    } else {
        control->setEnabled(false);
    }
    // The function is the opposite of the state shown: a checked entry sends
    // BrowserKeyboardDisabled, an unchecked one BrowserKeyboardEnabled. The mouse entry below
    // works the same way.
    const bool keyboard = input.keyboard;
    sendOn(checkable(menu, tr("키보드 사용"), keyboard), owner, engine, key,
           keyboard ? QStringLiteral("BrowserKeyboardDisabled") : QStringLiteral("BrowserKeyboardEnabled"));
    const bool mouse = input.mouse;
    sendOn(checkable(menu, tr("마우스 사용"), mouse), owner, engine, key,
           mouse ? QStringLiteral("BrowserMouseDisabled") : QStringLiteral("BrowserMouseEnabled"));
    // Here one function takes the target mode as its value: "Page" when loopback is on now,
    // "Loopback" when it is off.
    const bool loopback = input.audioCapture;
    QAction* capture = checkable(menu, tr("소리를 프로세스 루프백으로 잡기 (기본 재생 장치에도 나감)"), loopback);
    capture->setToolTip(tr("페이지 안에서 잡을 수 없는 소리(CORS 없는 다른 출처의 미디어, 음성 합성, 플러그인)가 있을 때만 켜세요."));
    // QMenu does not show the tooltips of its actions by default, so without this the hint on the
    // capture entry would stay hidden.
    menu->setToolTipsVisible(true);
    sendOn(capture, owner, engine, key, QStringLiteral("SetBrowserAudioCapture"),
           loopback ? QStringLiteral("Page") : QStringLiteral("Loopback"));
}

// Adds the two receive modes, the suggested quality as a submenu and, for an input with a device,
// the reconnect entry. Unlike the browser toggles, the two modes send the same call without a
// value whether checked or not.
void omtEntries(QMenu* menu, QWidget* parent, Engine& engine, const InputItem& input)
{
    QObject* owner = contextOf(parent, menu);
    const QString key = keyText(input);
    sendOn(checkable(menu, tr("미리보기 모드 (낮은 대역폭)"), input.omtLowBandwidth), owner, engine, key,
           QStringLiteral("SetOMTLowBandwidth"));
    sendOn(checkable(menu, tr("오디오만"), input.omtAudioOnly), owner, engine, key,
           QStringLiteral("SetOMTAudioOnly"));
    QMenu* quality = menu->addMenu(tr("제안 화질 (OMT)"));
    quality->setToolTipsVisible(true);
    quality->menuAction()->setToolTip(
        tr("보내는 쪽 화질이 '기본'일 때만 반영됩니다 (받는 쪽 제안 중 가장 높은 값)."));
    // The quality hint sits on the submenu's menuAction, which is an entry of this menu, so this
    // menu has to show tooltips as well as the submenu.
    menu->setToolTipsVisible(true);
    struct Quality {
        const char* text;
        const char* value;
    };
    // The labels reach tr through a variable, where the translation tools cannot see them;
    // QT_TRANSLATE_NOOP marks the literals for extraction. The second member is the function value
    // and is not translated.
    for (const Quality& q : {Quality{QT_TRANSLATE_NOOP("TitleUi", "기본"), "Default"},
                             Quality{QT_TRANSLATE_NOOP("TitleUi", "낮음"), "Low"},
                             Quality{QT_TRANSLATE_NOOP("TitleUi", "보통"), "Medium"},
                             Quality{QT_TRANSLATE_NOOP("TitleUi", "높음"), "High"}}) {
        const QString value = QLatin1String(q.value);
        // Case is ignored, so a stored "high" marks the "High" entry. A quality that matches none
        // of the four leaves all of them unchecked.
        QAction* action = checkable(quality, tr(q.text, "OMT quality"),
                                    input.omtQuality.compare(value, Qt::CaseInsensitive) == 0);
        sendOn(action, owner, engine, key, QStringLiteral("SetOMTSuggestedQuality"), value);
    }
    // Reconnecting is offered for an input that carries a device, and the separator is added with
    // it so that the menu does not end in one.
    if (!input.omtDevice.isEmpty()) {
        menu->addSeparator();
        sendOn(menu->addAction(tr("PC 다시 부르기 (내 기기)")), owner, engine, key,
               QStringLiteral("VideoCallReconnect"));
    }
}

} // namespace

// Returns whether the input type is handled here, not whether there is a menu: true can come with
// an empty slot. The caller owns what ends up in menu. Menus built here are completed in a local
// unique_ptr and moved into the slot last.
bool titleui::inputMenu(QWidget* parent, PanelContext& context, const InputItem& input, MenuSlot& menu)
{
    Engine& engine = context.engine();
    const QUuid uuid = input.key;
    const QString key = keyText(input);
    QPointer<QWidget> window = parent ? parent->window() : nullptr;
    switch (input.type) {
    // These types count as handled but have no entries; the slot is left as the caller passed it.
    case InputType::ColourBars:
    case InputType::ImageSequence:
    case InputType::DesktopCapture:
        return true;
    case InputType::Title: {
        auto built = std::make_unique<QMenu>(parent);
        titleEntries(built.get(), parent, context, input);
        menu = std::move(built);
        return true;
    }
    case InputType::VideoList: {
        auto built = std::make_unique<QMenu>(parent);
        QObject* owner = contextOf(parent, built.get());
        // The editor opens without blocking and deletes itself on closing, so nothing here holds
        // on to it.
        QObject::connect(built->addAction(tr("항목 편집...")), &QAction::triggered, owner,
                         [&engine, uuid, window] { openListEditor(engine, uuid, window); });
        itemEntries(built.get(), engine, input);
        menu = std::move(built);
        return true;
    }
    case InputType::Photos:
    case InputType::PowerPoint: {
        auto built = std::make_unique<QMenu>(parent);
        QObject* owner = contextOf(parent, built.get());
        QObject::connect(built->addAction(tr("슬라이드쇼 설정...")), &QAction::triggered, owner,
                         [&engine, uuid, window] {
                             // createSlideshowDialog only builds the dialog. exec blocks until it
                             // is closed, and the unique_ptr then deletes it, as the dialog does
                             // not delete itself.
                             std::unique_ptr<QDialog> dialog(createSlideshowDialog(engine, uuid, window));
                             dialog->exec();
                         });
        itemEntries(built.get(), engine, input);
        menu = std::move(built);
        return true;
    }
    case InputType::Stream: {
        auto built = std::make_unique<QMenu>(parent);
        QObject* owner = contextOf(parent, built.get());
        QAction* settings = built->addAction(tr("스트림 설정..."));
        // As with the browser's control window, a missing service disables the entry instead of
        // removing it.
        if (DeskInputWindows* desk = context.service<DeskInputWindows>()) {
            QObject::connect(settings, &QAction::triggered, owner,
                             [desk, &engine, uuid, window] { desk->runStreamSettings(engine, uuid, window); });
        } else {
            settings->setEnabled(false);
        }
        menu = std::move(built);
        return true;
    }
    case InputType::VideoDelay: {
        auto built = std::make_unique<QMenu>(parent);
        QObject* owner = contextOf(parent, built.get());
        // One function both starts and stops the recording, so the same call is sent in either
        // state; the mark shows delayRecording as it was when the menu was built.
        sendOn(checkable(built.get(), tr("버퍼 기록 (REC)"), input.delayRecording), owner, engine, key,
               QStringLiteral("VideoDelayStartStopRecording"));
        menu = std::move(built);
        return true;
    }
    case InputType::Browser: {
        auto built = std::make_unique<QMenu>(parent);
        browserEntries(built.get(), parent, context, input);
        menu = std::move(built);
        return true;
    }
    case InputType::OMT: {
        auto built = std::make_unique<QMenu>(parent);
        omtEntries(built.get(), parent, engine, input);
        menu = std::move(built);
        return true;
    }
    case InputType::VirtualSet: {
        DeskInputWindows* desk = context.service<DeskInputWindows>();
        // The service builds the whole menu and the slot takes ownership of it. Without the
        // service the slot is cleared and the type still counts as handled; the news types below
        // do the same.
        menu.reset(desk ? desk->virtualSetMenu(parent, engine, input) : nullptr);
        return true;
    }
    case InputType::Quote:
    case InputType::NewsBar: {
        NewsInputMenu* news = context.service<NewsInputMenu>();
        menu.reset(news ? news->inputMenu(parent, engine, input) : nullptr);
        return true;
    }
    // Tells the caller that this function has no menu for the type; the slot is not touched.
    default:
        return false;
    }
}

} // namespace tolv::ui
