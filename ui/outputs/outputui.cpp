/*
 * Turns clicks on the footer's output buttons and choices in their menus into named engine
 * functions, and turns engine state back into the footer's lights. Start, stop and route requests
 * leave through send, and a stop asked for here first goes through confirmStop unless the stream
 * has already ended in error. No running state is cached: each handler reads engine_.state() or
 * engine_.settings() when it runs, and refresh sums up the same state when the engine signals a
 * change. Menus are built on the stack and run modally, while the two dialogs are held through
 * QPointers that become null once a dialog is deleted.
 */
#include "ui/outputs/outputui.h"

#include "engine/engine.h"
#include "outputs/outputmanager.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/dialog.h"
#include "ui/kit/display.h"
#include "ui/kit/padlock.h"
#include "ui/outputs/razuzovurovdialog.h"
#include "ui/outputs/streamingsettingsdialog.h"
#include "ui/theme/panelbutton.h"

#include <QCursor>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace tolv::ui {

OutputUi::OutputUi(Engine& engine, media::OutputManager* outputs, OutputFrames*, const OutputButtons& buttons,
                   QWidget* parent)
    : QObject(parent)
    , engine_(engine)
    , outputs_(outputs)
    , buttons_(buttons)
    , parentWidget_(parent)
{
    // Headless nobody answers: the output goes on.
    askStop = [](QWidget* parent, const QString& title, const QString& text) {
        return hasDisplay() && questionBox(parent, title, text);
    };
    // A null button must be skipped here, since connecting from it would dereference nothing
    // useful and only warn at run time.
    if (buttons.streaming) {
        connect(buttons.streaming, &QAbstractButton::clicked, this, &OutputUi::toggleStreaming);
        connect(buttons.streaming, &PanelButton::arrowClicked, this, &OutputUi::showStreamMenu);
    }
    if (buttons.razuzOvurov) {
        connect(buttons.razuzOvurov, &PanelButton::arrowClicked, this, &OutputUi::openRazuzOvurov);
        connect(buttons.razuzOvurov, &QAbstractButton::clicked, this, &OutputUi::toggleRazuzOvurov);
    }
    if (buttons.external) {
        connect(buttons.external, &PanelButton::arrowClicked, this, &OutputUi::showExternalMenu);
        connect(buttons.external, &QAbstractButton::clicked, this, &OutputUi::toggleExternal);
    }
    connect(&engine, &Engine::outputsChanged, this, &OutputUi::refresh);
    connect(&engine, &Engine::stateChanged, this, &OutputUi::refresh);
    // The manager is optional; without one no messages are forwarded, and the dialogs receive a
    // null pointer.
    if (outputs)
        connect(outputs, &media::OutputManager::message, this, &OutputUi::statusMessage);
    refresh();
}

bool OutputUi::questionBox(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    // Only the texts change: the buttons keep their standard codes, so the comparison with Yes
    // below holds in any language. Closing the box with Escape counts as No, which leaves the
    // output running.
    box.button(QMessageBox::Yes)->setText(tr("예"));
    box.button(QMessageBox::No)->setText(tr("아니요"));
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void OutputUi::refresh()
{
    const OutputState& outputs = engine_.state().outputs;
    bool connecting = false;
    int live = 0;
    for (const StreamState& stream : outputs.streams) {
        // A reconnecting stream counts as connecting, not as live, so it colours the button
        // without adding to the count.
        connecting = connecting || stream.status == StreamStatus::Connecting
                     || stream.status == StreamStatus::Reconnecting;
        live += stream.status == StreamStatus::Live;
    }
    // Connecting outranks live. With one slot reconnecting and two live the colour is orange and
    // the count 2; with neither, the default QColor is invalid, meaning no light.
    const QColor colour = connecting ? QColor(0xe0, 0x8a, 0x1a) : live > 0 ? QColor(0xff, 0x2d, 0x3d) : QColor();
    emit footerStatus(colour, live, outputs.razuzOvurovOn, outputs.externalOn);
}

bool OutputUi::anyActive() const
{
    return anyStreamingActive(engine_.state().outputs.streams);
}

void OutputUi::send(const QString& function, const QString& input, const QString& value)
{
    // Functions are addressed by name, so the compiler does not catch a misspelt one. An empty
    // value on a streaming function addresses all slots, a number a single slot.
    callFunction(engine_, function, input, value);
}

bool OutputUi::confirmStop(const QString& title, const QString& text)
{
    // The lock is tested before the option, so switching the question off does not let a stop
    // through while the lock is on.
    if (padlock()) {
        emit statusMessage(tr("잠금 상태에서는 %1을(를) 멈출 수 없습니다").arg(title));
        return false;
    }
    if (!engine_.settings().options.confirmRecording)
        return true;
    // An empty askStop counts as a refusal, so the output keeps running.
    return askStop && askStop(parentWidget_, title, text);
}

void OutputUi::toggleStreaming()
{
    if (!anyActive()) {
        const StreamDestination& first = engine_.settings().outputs.config.streaming.streamSlots[0];
        // An empty address is enough when the destination has a default one; the settings open
        // only if both are missing. Slot 0 alone decides this, whatever the other slots hold.
        if (first.url.isEmpty() && outputs::defaultUrl(first.destination).isEmpty()) {
            openStreamingSettings(0);
            return;
        }
        send(QStringLiteral("StartStreaming"));
        return;
    }
    if (confirmStop(tr("송출"), tr("송출을 중지할까요?")))
        send(QStringLiteral("StopStreaming"));
}

void OutputUi::showStreamMenu()
{
    QMenu menu(parentWidget_);
    connect(menu.addAction(tr("송출 설정...")), &QAction::triggered, this, [this] { openStreamingSettings(0); });
    menu.addSeparator();
    // Taken once for the labels and the slot entries, so the menu stays consistent with itself
    // while it is open.
    const bool active = anyActive();
    connect(menu.addAction(active ? tr("모든 송출 정지") : tr("모든 송출 시작")), &QAction::triggered, this, [this] {
        // The state may have moved while the menu was open.
        if (!anyActive())
            send(QStringLiteral("StartStreaming"));
        else if (confirmStop(tr("송출"), tr("모든 송출을 중지할까요?")))
            send(QStringLiteral("StopStreaming"));
    });
    if (active) {
        menu.addSeparator();
        const auto& destinations = engine_.settings().outputs.config.streaming.streamSlots;
        const auto& streams = engine_.state().outputs.streams;
        for (int slot = 0; slot < kStreamSlots; ++slot) {
            if (destinations[size_t(slot)].destination == QLatin1String("None"))
                continue;
            // The engine gets the zero-based slot while the operator sees it counted from one:
            // slot 2 reads as stream 3 and sends "2".
            const QString value = QString::number(slot);
            if (isStreamRunning(streams[size_t(slot)].status)) {
                // The slot and its value are captured by copy because the action fires inside
                // execAbove, after this loop has ended.
                connect(menu.addAction(tr("송출 %1 정지").arg(slot + 1)), &QAction::triggered, this, [this, slot, value] {
                    if (confirmStop(tr("송출"), tr("송출 %1을(를) 중지할까요?").arg(slot + 1)))
                        send(QStringLiteral("StopStreaming"), QString(), value);
                });
            } else {
                connect(menu.addAction(tr("송출 %1 시작").arg(slot + 1)), &QAction::triggered, this,
                        [this, value] { send(QStringLiteral("StartStreaming"), QString(), value); });
            }
        }
    }
    execAbove(menu, buttons_.streaming);
}

void OutputUi::execAbove(QMenu& menu, QWidget* button)
{
    if (!button) {
        menu.exec(QCursor::pos());
        return;
    }
    // Measure the menu only after its last entry is added, as its height sets the position. For a
    // button 120 px wide and a menu 90 px high, the menu's top left lands 106 px from the button's
    // left edge and 90 px above its top.
    const QPoint corner = button->mapToGlobal(QPoint(button->width() - 14, 0));
    menu.exec(corner - QPoint(0, menu.sizeHint().height()));
}

void OutputUi::stopStream(int slot)
{
    // The range check must come before the status lookup, which indexes the array directly.
    if (slot < 0 || slot >= kStreamSlots)
        return;
    const StreamStatus status = engine_.state().outputs.streams[size_t(slot)].status;
    if (status == StreamStatus::Off)
        return;
    // Error: stopped already, so no question.
    if (status != StreamStatus::Error && !confirmStop(tr("송출"), tr("송출 %1을(를) 중지할까요?").arg(slot + 1)))
        return;
    send(QStringLiteral("StopStreaming"), QString(), QString::number(slot));
}

void OutputUi::toggleRazuzOvurov()
{
    // Running is tested before the source list, so a running multi-recorder can be stopped even
    // after its sources were cleared.
    if (engine_.state().outputs.razuzOvurovOn) {
        if (confirmStop(tr("멀티코더"), tr("멀티코더를 중지할까요?")))
            send(QStringLiteral("StopRazuzOvurov"));
        return;
    }
    if (engine_.settings().outputs.config.razuzOvurov.sources.isEmpty())
        openRazuzOvurov();
    else
        send(QStringLiteral("StartRazuzOvurov"));
}

void OutputUi::openRazuzOvurov()
{
    showOnce(razuzOvurov_, [this] { return new RazuzOvurovDialog(engine_, outputs_, parentWidget_); });
}

RazuzOvurovDialog* OutputUi::razuzOvurov() const
{
    // The cast is sound because openRazuzOvurov alone fills this pointer, and with that type.
    // After the dialog is deleted the result is null.
    return static_cast<RazuzOvurovDialog*>(razuzOvurov_.data());
}

void OutputUi::toggleExternal()
{
    if (engine_.state().outputs.externalOn) {
        if (confirmStop(tr("외부 출력"), tr("외부 출력을 중지할까요?")))
            send(QStringLiteral("StopExternal"));
        return;
    }
    send(QStringLiteral("StartExternal"));
}

void OutputUi::showExternalMenu()
{
    QMenu menu(parentWidget_);
    connect(menu.addAction(tr("외부 출력 설정")), &QAction::triggered, this, [this] { emit openSettingsTab(6); });
    menu.addSeparator();
    // Routes are stored from index 0, so output 2 sends SetOutput2 and reads route 1. Output 1 is
    // left out of this menu.
    for (int n = 2; n <= 4; ++n)
        fillRouteMenu(menu.addMenu(QStringLiteral("Output %1").arg(n)), QStringLiteral("SetOutput%1").arg(n), n - 1);
    QMenu* srt = menu.addMenu(QStringLiteral("SRT"));
    const auto& outputs = engine_.state().outputs.srtOutputs;
    for (int n = 1; n <= kSrtOutputs; ++n) {
        const SrtOutputState& output = outputs[size_t(n - 1)];
        // These entries only show state, so they are disabled and have no handler.
        srt->addAction(output.on ? tr("%1 (사용 중) %2").arg(n).arg(output.message) : tr("%1 (사용 안 함)").arg(n))
            ->setEnabled(false);
    }
    connect(menu.addAction(tr("출력 / NDI / OMT / SRT 설정")), &QAction::triggered, this,
            [this] { emit openSettingsTab(1); });
    execAbove(menu, buttons_.external);
}

void OutputUi::fillRouteMenu(QMenu* menu, const QString& function, int route)
{
    const SwitcherState& state = engine_.state();
    const OutputRoute& current = state.outputs.outputRoutes[size_t(route)];
    // The Replay source can be chosen only while at least one input is of that type; otherwise its
    // entry is shown greyed.
    const bool replay = std::any_of(state.inputs.begin(), state.inputs.end(),
                                    [](const InputItem& input) { return input.type == InputType::Replay; });
    auto entry = [this, menu, &function](const QString& label, const QString& value, const QString& input,
                                         bool checked, bool enabled) {
        QAction* action = menu->addAction(label);
        action->setCheckable(true);
        action->setChecked(checked);
        action->setEnabled(enabled);
        // The function name has to be copied into the handler: callers pass a temporary string
        // that is gone before the menu runs.
        connect(action, &QAction::triggered, this,
                [this, function, value, input] { send(function, input, value); });
    };
    // Label and sent value are kept apart because they can differ: "Mix1" in the menu sends "Mix".
    const struct {
        const char* label;
        const char* value;
        OutputSource source;
    } fixed[] = {{"Output", "Output", OutputSource::Output},
                 {"Preview", "Preview", OutputSource::Preview},
                 {"MultiView", "MultiView", OutputSource::MultiView},
                 {"MultiView2", "MultiView2", OutputSource::MultiView2},
                 {"Replay", "Replay", OutputSource::Replay},
                 {"Mix1", "Mix", OutputSource::Mix}};
    for (const auto& item : fixed) {
        entry(QLatin1String(item.label), QLatin1String(item.value), QString(), current.source == item.source,
              item.source != OutputSource::Replay || replay);
    }
    for (int i = 0; i < state.inputs.size(); ++i) {
        const InputItem& input = state.inputs[i];
        // The tick compares input keys, while the request carries the position counted from one.
        // The third input sends the value "Input" with the input "3".
        entry(QStringLiteral("Input%1  %2").arg(i + 1).arg(input.title), QStringLiteral("Input"), QString::number(i + 1),
              current.source == OutputSource::Input && current.input == input.key, true);
    }
}

void OutputUi::showFullscreenMenu(QWidget* anchor, int display, const std::function<void()>& openDisplaySettings)
{
    QMenu menu(parentWidget_);
    fillRouteMenu(menu.addMenu(tr("디스플레이 %1").arg(display)), QStringLiteral("SetOutputFullscreen"),
                  kFullscreenRoute1);
    const int second = engine_.settings().outputs.config.fullscreen2.display;
    // Zero is a valid setting here, labelled as automatic, so only a negative number hides the
    // second submenu.
    if (second >= 0) {
        fillRouteMenu(menu.addMenu(tr("디스플레이 %1 (전체 화면 2)").arg(second == 0 ? tr("자동") : QString::number(second))),
                      QStringLiteral("SetOutputFullscreen2"), kFullscreenRoute2);
    }
    menu.addSeparator();
    QAction* settings = menu.addAction(tr("디스플레이 설정..."));
    // An empty std::function would throw when called, so without a handler the entry stays
    // unconnected.
    if (openDisplaySettings)
        connect(settings, &QAction::triggered, this, openDisplaySettings);
    menu.exec(anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QCursor::pos());
}

void OutputUi::openStreamingSettings(int slot)
{
    if (!streamingSettings_) {
        auto* dialog = new StreamingSettingsDialog(engine_, outputs_, parentWidget_);
        // Closing deletes the dialog and thereby clears streamingSettings_, so the next call
        // builds a new one. Without this a closed dialog would linger and be reused.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->statusWindowOpener = statusWindowOpener_;
        streamingSettings_ = dialog;
    }
    // Runs for a new dialog and for one already open, so a second request switches the slot
    // instead of opening another window.
    streamingSettings_->selectSlot(slot);
    showActive(streamingSettings_);
}

StreamingSettingsDialog* OutputUi::streamingSettings() const
{
    return streamingSettings_;
}

void OutputUi::setStatusWindowOpener(std::function<void(int)> opener)
{
    statusWindowOpener_ = std::move(opener);
    // The stored copy is handed on, since opener has been moved from. With no dialog open the copy
    // waits for openStreamingSettings, which gives it to the next one.
    if (streamingSettings_) {
        streamingSettings_->statusWindowOpener = statusWindowOpener_;
        streamingSettings_->refreshButtons();
    }
}

} // namespace tolv::ui

#include "moc_outputui.cpp"
