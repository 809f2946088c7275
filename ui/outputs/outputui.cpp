#include "ui/outputs/outputui.h"

#include "engine/engine.h"
#include "outputs/outputmanager.h"
#include "ui/outputs/razuzovurovdialog.h"
#include "ui/outputs/streamingsettingsdialog.h"
#include "ui/theme/callfunction.h"
#include "ui/theme/padlock.h"

namespace tolv::ui {

OutputUi::OutputUi(Engine& engine, media::OutputManager* outputs, OutputFrames*, QObject* parent)
    : QObject(parent)
    , engine_(engine)
    , outputs_(outputs)
{
    connect(&engine, &Engine::outputsChanged, this, &OutputUi::refresh);
    connect(&engine, &Engine::stateChanged, this, &OutputUi::refresh);
}

void OutputUi::refresh()
{
    const OutputState& outputs = engine_.state().outputs;
    bool connecting = false;
    int live = 0;
    for (const StreamState& stream : outputs.streams) {
        connecting = connecting || stream.status == StreamStatus::Connecting
                     || stream.status == StreamStatus::Reconnecting;
        live += stream.status == StreamStatus::Live;
    }
    const QColor colour = connecting ? QColor(0xe0, 0x8a, 0x1a) : live > 0 ? QColor(0xff, 0x2d, 0x3d) : QColor();
    emit footerStatus(colour, live, outputs.razuzOvurovOn, outputs.externalOn);
}

void OutputUi::openStreamingSettings(int slot)
{
    if (!streamingSettings_) {
        auto* dialog = new StreamingSettingsDialog(engine_, outputs_, qobject_cast<QWidget*>(parent()));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->statusWindowOpener = statusWindowOpener_;
        streamingSettings_ = dialog;
    }
    streamingSettings_->selectSlot(slot);
    streamingSettings_->show();
    streamingSettings_->raise();
}

StreamingSettingsDialog* OutputUi::streamingSettings() const
{
    return streamingSettings_;
}

void OutputUi::setStatusWindowOpener(std::function<void(int)> opener)
{
    statusWindowOpener_ = std::move(opener);
    if (streamingSettings_) {
        streamingSettings_->statusWindowOpener = statusWindowOpener_;
        streamingSettings_->refreshButtons();
    }
}

void OutputUi::openRazuzOvurov()
{
    if (!razuzOvurov_) {
        auto* dialog = new RazuzOvurovDialog(engine_, outputs_, qobject_cast<QWidget*>(parent()));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        razuzOvurov_ = dialog;
    }
    razuzOvurov_->show();
    razuzOvurov_->raise();
}

RazuzOvurovDialog* OutputUi::razuzOvurov() const
{
    return razuzOvurov_;
}

void OutputUi::stopStream(int slot)
{
    if (padlock()) {
        emit statusMessage(tr("잠금 상태에서는 송출을 멈출 수 없습니다"));
        return;
    }
    callFunction(engine_, QStringLiteral("StopStreaming"), QString(), QString::number(slot));
}

} // namespace tolv::ui

#include "moc_outputui.cpp"
