#include "ui/audio/audiodialogs.h"

namespace tolv::ui {

AudioEngineDialog::AudioEngineDialog(media::AudioEngine&, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("오디오 엔진"));
}

AudioBusManagerDialog::AudioBusManagerDialog(PanelContext& context, QWidget* parent)
    : Dialog(context, parent)
{
    setWindowTitle(tr("오디오 버스 관리자"));
}

void AudioSettingsWindow::openFor(Engine&, const QUuid&, QWidget*) {}

} // namespace tolv::ui

#include "moc_audiodialogs.cpp"
