/*
 * Turns the choices made in two forms into the "|"-separated text that adds a camera or sound
 * input. The combo box items carry their machine value as item data beside the visible label, so
 * addInputValue() joins the data of the current items and looks nothing up again. In the camera
 * form a change of camera refills the formats. In the audio form a change of device or application
 * ends in refreshChannels(), which brings the rows, the OK button, the format text and the channel
 * choices into step. Audio devices, channel counts and applications are read through small helpers
 * that prefer the installed lists to the platform's.
 */
#include "ui/inputs/devicedialogs.h"

#include "engine/model/audio/audiotypes.h"
#include "media/cameradevices.h"
#include "media/capturehub.h"
#include "ui/kit/dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QMediaDevices>

#include <cmath>

namespace tolv::ui {

namespace {

// These stand as item data in the device box beside real device ids, and device() is compared with
// them. addInputValue() spells the application text out again in its result, so the two must stay
// alike.
const QString applicationAudio = QStringLiteral("Application Audio");
const QString systemAudio = QStringLiteral("System Audio");

// The audio dialog's form rows.
enum AudioRow { DeviceRow, ApplicationRow, FormatRow, ChannelsRow };

AudioDeviceLists& installedLists()
{
    // Built on the first call and shared by the dialogs; handed out by reference so that
    // setAudioDeviceLists() can replace it.
    static AudioDeviceLists lists;
    return lists;
}

QList<AudioInputInfo> audioInputs()
{
    if (installedLists().inputs)
        return installedLists().inputs();
    QList<AudioInputInfo> out;
    for (const QAudioDevice& device : QMediaDevices::audioInputs()) {
        const QAudioFormat format = device.preferredFormat();
        out.append({device.id(), device.description(), format.sampleRate(), format.channelCount()});
    }
    return out;
}

int deviceChannels(const QString& id)
{
    return installedLists().channels ? installedLists().channels(id) : media::captureDeviceChannels(id);
}

QList<platform::AudioApplication> applications()
{
    return installedLists().applications ? installedLists().applications() : platform::audioApplications();
}

// Rounded to two decimals, without trailing zeros or point: 30, 29.97, 7.5.
QString rateText(double rate)
{
    // 30000/1001 is 29.97003; times 100 and rounded it is 2997, which gives 29.97. The g format
    // drops trailing zeros, and 12 digits are few enough to hide the binary remainder of the
    // division.
    return QString::number(std::round(rate * 100.0) / 100.0, 'g', 12);
}

// A plain child widget when embedded: the window flags are cleared.
void embed(QDialog* dialog, bool embedded)
{
    // A QDialog is a window of its own even with a parent; with this flag it can sit in the
    // parent's layout instead.
    if (embedded)
        dialog->setWindowFlags(Qt::Widget);
}

} // namespace

void setAudioDeviceLists(AudioDeviceLists lists)
{
    // Replaces all three functions at once. They are looked up at each call, so an audio dialog
    // that is already open reads the new ones at its next refresh.
    installedLists() = std::move(lists);
}

void fillAudioDeviceChoices(QComboBox* box, const QString& first)
{
    // The empty data is what later reads as "no device". This item must stay at index 0, because
    // the audio dialog inserts its application entry right after it.
    box->addItem(first, QString());
    for (const AudioInputInfo& device : audioInputs())
        box->addItem(device.description, QString::fromUtf8(device.id));
}

// --- the camera dialog ---

CameraInputDialog::CameraInputDialog(QWidget* parent, bool embedded)
    : QDialog(parent)
{
    embed(this, embedded);
    setWindowTitle(tr("입력 추가 - 카메라"));

    camera_ = new QComboBox(this);
    format_ = new QComboBox(this);
    audio_ = new QComboBox(this);
    message_ = new QLabel(this);
    message_->setWordWrap(true);

    for (const media::CameraDevice& device : media::cameraDevices()->videoInputs())
        camera_->addItem(device.description(), QString::fromUtf8(device.id()));
    // Counted before the placeholder below goes in, which would otherwise pass for a camera.
    hasCamera = camera_->count() > 0;
    if (!hasCamera) {
        camera_->addItem(tr("(카메라 없음)"), QString());
        camera_->setEnabled(false);
        format_->setEnabled(false);
        message_->setText(tr("이 컴퓨터에서 카메라·캡처 장치를 찾지 못했습니다. 장치를 연결한 뒤 다시 여세요."));
    }
    fillAudioDeviceChoices(audio_, tr("없음"));

    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(tr("카메라"), camera_);
    form->addRow(tr("해상도 / 프레임 속도"), format_);
    form->addRow(tr("오디오 장치"), audio_);
    column->addLayout(form);
    column->addWidget(message_);
    if (embedded) {
        column->addStretch();
    } else {
        QDialogButtonBox* buttons = okCancelButtons(this);
        buttons->button(QDialogButtonBox::Ok)->setEnabled(hasCamera);
        column->addWidget(buttons);
    }

    // Connected after the camera box is filled, so that adding its first item does not refill the
    // formats; the direct call makes the first fill.
    connect(camera_, &QComboBox::currentIndexChanged, this, &CameraInputDialog::fillFormats);
    fillFormats();
    if (!embedded)
        resize(460, sizeHint().height());
}

void CameraInputDialog::fillFormats()
{
    format_->clear();
    // The default comes first with empty data. It stays the sole entry when the camera id matches
    // no listed device, as with the placeholder.
    format_->addItem(tr("기본값"), QString());
    const QString id = camera_->currentData().toString();
    for (const media::CameraDevice& device : media::cameraDevices()->videoInputs()) {
        // Compared in the decoded form, since that is how the item data holds the id.
        if (QString::fromUtf8(device.id()) != id)
            continue;
        for (const media::CameraFormat& format : device.formats) {
            const int w = format.resolution.width();
            const int h = format.resolution.height();
            const double rate = format.maxFrameRate;
            // The label and the data round differently: 59.94006 reads 59.94 in the label but goes
            // into the data with six digits, as in "1920x1080|59.9401".
            format_->addItem(QStringLiteral("%1x%2  %3p  %4")
                                 .arg(w)
                                 .arg(h)
                                 .arg(rateText(rate), QVideoFrameFormat::pixelFormatToString(format.pixelFormat)),
                             QStringLiteral("%1x%2|%3").arg(w).arg(h).arg(QString::number(rate, 'g', 6)));
        }
        break;
    }
    format_->setCurrentIndex(0);
}

QString CameraInputDialog::addInputValue() const
{
    // The format data brings its own separator, so the default needs a lone "|" to keep the field
    // count: "Camera|id|1280x720|30|mic" against "Camera|id|||mic". Filling all three places in
    // one arg() call keeps a "%2" inside a device id from being replaced.
    const QString format = format_->currentData().toString();
    return QStringLiteral("Camera|%1|%2|%3")
        .arg(camera_->currentData().toString(), format.isEmpty() ? QStringLiteral("|") : format,
             audio_->currentData().toString());
}

// --- the audio dialog ---

AudioInputDialog::AudioInputDialog(QWidget* parent, bool embedded)
    : QDialog(parent)
{
    embed(this, embedded);
    setWindowTitle(tr("입력 추가 - 오디오 입력"));

    device_ = new QComboBox(this);
    fillAudioDeviceChoices(device_, tr("없음"));
    // Gives the order none, application audio, the devices, system audio.
    device_->insertItem(1, tr("응용 프로그램 오디오"), applicationAudio);
    device_->addItem(tr("시스템 오디오 (이 프로그램 소리 제외)"), systemAudio);

    application_ = new QComboBox(this);
    application_->setMinimumWidth(320);
    auto* refresh = new QPushButton(tr("새로 고침"), this);
    auto* applicationRow = new QHBoxLayout;
    applicationRow->setContentsMargins(0, 0, 0, 0);
    applicationRow->addWidget(application_, 1);
    applicationRow->addWidget(refresh);

    format_ = new QLabel(this);
    channels_ = new QComboBox(this);
    channels_->setObjectName(QStringLiteral("deviceChannels"));
    channels_->setToolTip(tr("여러 채널 장치(오디오 인터페이스)에서 이 입력이 받을 채널. 마이크 하나는 채널 "
                             "하나(양쪽으로), 스테레오는 두 채널."));
    auto* headphones = new QCheckBox(tr("헤드폰에서 음소거"), this);
    headphones->setEnabled(false);

    auto* column = new QVBoxLayout(this);
    form_ = new QFormLayout;
    form_->addRow(tr("오디오 장치"), device_);
    form_->addRow(tr("애플리케이션"), applicationRow);
    form_->addRow(tr("오디오 포맷"), format_);
    form_->addRow(tr("채널"), channels_);
    form_->addRow(QString(), headphones);
    column->addLayout(form_);
    if (embedded) {
        column->addStretch();
    } else {
        QDialogButtonBox* buttons = okCancelButtons(this);
        // Stays null when embedded, which refreshChannels() tests for.
        ok_ = buttons->button(QDialogButtonBox::Ok);
        column->addWidget(buttons);
    }

    connect(refresh, &QPushButton::clicked, this, &AudioInputDialog::refreshApplications);
    // The applications are first listed when application audio is first chosen.
    // refreshApplications() leaves at least one item behind, so the count is 0 just that once;
    // afterwards the refresh button renews the list.
    connect(device_, &QComboBox::currentIndexChanged, this, [this] {
        if (device() == applicationAudio && application_->count() == 0)
            refreshApplications();
        refreshChannels();
    });
    connect(application_, &QComboBox::currentIndexChanged, this, &AudioInputDialog::refreshChannels);
    // Sets the rows and OK for the initial choice. Nobody can be connected to deviceChanged() yet,
    // so an owner has to ask hasDevice() itself at the start.
    refreshChannels();
    if (!embedded)
        resize(460, sizeHint().height());
}

QString AudioInputDialog::device() const
{
    return device_->currentData().toString();
}

void AudioInputDialog::refreshApplications()
{
    // Clearing and filling the box move its current index, which would run refreshChannels() on a
    // half-built list; it runs once at the end instead.
    const QSignalBlocker blocker(application_);
    application_->clear();
    for (const platform::AudioApplication& app : applications()) {
        QString detail = app.detail;
        // "|" separates the fields of the item data, so "a|b" becomes "a/b" here and remains one
        // field.
        detail.replace(QLatin1Char('|'), QLatin1Char('/'));
        application_->addItem(app.display(), QStringLiteral("%1|%2|%3").arg(app.pid).arg(app.name, detail));
    }
    // The placeholder's empty data keeps hasDevice() false.
    if (application_->count() == 0)
        application_->addItem(tr("(소리를 내는 응용 프로그램 없음)"), QString());
    refreshChannels();
}

void AudioInputDialog::refreshChannels()
{
    const QString d = device();
    // Application and system sound have no device format or channels to pick, so both rows go;
    // with no device chosen the channel row goes too.
    const bool loopback = d == applicationAudio || d == systemAudio;
    form_->setRowVisible(ApplicationRow, d == applicationAudio);
    form_->setRowVisible(FormatRow, !loopback);
    form_->setRowVisible(ChannelsRow, !loopback && !d.isEmpty());
    if (ok_)
        ok_->setEnabled(hasDevice());
    // Sent at each refresh, whether or not the choice changed; hasDevice() already answers for the
    // current one.
    emit deviceChanged();

    format_->clear();
    for (const AudioInputInfo& input : audioInputs()) {
        if (QString::fromUtf8(input.id) == d) {
            format_->setText(tr("%1 Hz %n채널 (엔진: 48000 Hz 32비트 부동소수 스테레오)", nullptr, input.channelCount)
                                 .arg(input.sampleRate));
            break;
        }
    }

    // Remembered by its text, since the refill changes the indexes. If the new device does not
    // offer it, the first choice is taken.
    const QString kept = channels_->currentData().toString();
    // An unknown count (0) and a mono device (1) are both handled as 2; a count of 8 stays 8.
    int count = deviceChannels(d);
    if (count < 3)
        count = 2;
    channels_->clear();
    for (const DeviceChannels& choice : deviceChannelChoices(count))
        channels_->addItem(tr("채널 %1").arg(choice.text()), choice.text());
    const int again = channels_->findData(kept, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    channels_->setCurrentIndex(again >= 0 ? again : 0);
}

QString AudioInputDialog::addInputValue() const
{
    const QString d = device();
    // The application's data already holds pid, name and detail with their separators and is
    // appended as it is.
    if (d == applicationAudio)
        return QStringLiteral("AudioInput|Application Audio|") + application_->currentData().toString();
    const QString channels = channels_->currentData().toString();
    // The box is filled even while its row is hidden, so visibility decides whether its value
    // counts. isVisibleTo() asks about the row within this dialog and so also works before the
    // dialog is on screen. Channels 1+2 are left out: "AudioInput|mic", but
    // "AudioInput|mic|Channels=3+4".
    if (channels_->isVisibleTo(this) && !channels.isEmpty() && channels != QLatin1String("1+2"))
        return QStringLiteral("AudioInput|") + d + QStringLiteral("|Channels=") + channels;
    return QStringLiteral("AudioInput|") + d;
}

bool AudioInputDialog::hasDevice() const
{
    // An application box that is still empty or shows its placeholder yields empty text, so
    // application audio alone does not count as a source.
    const QString d = device();
    return !d.isEmpty() && (d != applicationAudio || !application_->currentData().toString().isEmpty());
}

} // namespace tolv::ui

#include "moc_devicedialogs.cpp"
