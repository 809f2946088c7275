#include "ui/outputs/recordingdialogs.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolv::ui {

RecordingSetupDialog::RecordingSetupDialog(const Settings& settings, const QString& encoder, QWidget* parent)
    : QDialog(parent)
    , settings_(settings)
    , encoder_(encoder)
{
    setWindowTitle(tr("녹화 설정"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

Settings RecordingSetupDialog::result() const
{
    Settings out = settings_;
    out.recording.configured = true;
    return out;
}

RecordingInfoDialog::RecordingInfoDialog(media::Recorder&, media::OutputManager*, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("녹화 정보"));
}

} // namespace tolv::ui

#include "moc_recordingdialogs.cpp"
