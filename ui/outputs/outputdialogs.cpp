/*
 * Builds a form from one output's network record and turns the widgets back into a record. The
 * constructor fills every widget from the record and keeps a copy; result() starts from that copy
 * and overwrites what the form shows, and can be called at any time without changing the dialog.
 * Choices travel as their displayed text, so the item texts are also the stored values and must
 * not be translated. The stream quality goes through one text that qualityText composes and
 * result() takes apart, and both have to keep the same format.
 */
#include "ui/outputs/outputdialogs.h"

#include "audio/outputaudiochoices.h"
#include "ui/kit/dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace tolv::ui {

namespace {

// The search is exact and case-sensitive. When it fails, findText gives -1, which becomes index 0,
// and result() will then return the first item in place of the stored text.
QComboBox* choiceBox(const QStringList& items, const QString& current, const char* name)
{
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    // A stored text that is no item leaves the first item.
    box->setCurrentIndex(std::max(0, box->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive)));
    return box;
}

QSpinBox* spinBox(int minimum, int maximum, int value, const char* name)
{
    auto* box = new QSpinBox;
    box->setObjectName(QLatin1String(name));
    // The range has to come before the value: a new spin box ends at 99 and would cut a port such
    // as 9000 down to it. A value outside the range is moved to the nearest limit.
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
}

QLineEdit* lineEdit(const QString& text, const char* name)
{
    auto* line = new QLineEdit(text);
    line->setObjectName(QLatin1String(name));
    return line;
}

QCheckBox* checkBox(const QString& text, bool checked, const char* name)
{
    auto* box = new QCheckBox(text);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    return box;
}

// The text less its last four characters (the unit) as a number.
double leadingNumber(const QString& text, bool* ok)
{
    // Both units, "mbps" and "kbps", have four letters: "1.5mbps" gives 1.5. A text of four
    // characters or fewer leaves nothing to convert, and ok becomes false.
    return text.left(std::max(0, int(text.size()) - 4)).toDouble(ok);
}

} // namespace

// Rates above 999 are written in mbps without trailing zeros: 2000 gives "2mbps", 1500 "1.5mbps"
// and 800 "800kbps". The spelling must match the items of the quality box exactly, because the
// constructor looks the stored quality up by this text.
QString OutputNetDialog::qualityText(const QString& codec, int videoKbps, int audioKbps)
{
    const QString video = videoKbps > 999 ? QString::number(videoKbps / 1000.0, 'g', 6) + QLatin1String("mbps")
                                          : QString::number(videoKbps) + QLatin1String("kbps");
    return QStringLiteral("%1 %2 AAC %3kbps").arg(codec, video).arg(audioKbps);
}

OutputNetDialog::OutputNetDialog(int index, const OutputNetConfig& record, QWidget* parent)
    : QDialog(parent)
    , record_(record)
{
    // index counts from 0, the title from 1.
    setWindowTitle(tr("출력 설정 - Output %1").arg(index + 1));
    auto* layout = new QVBoxLayout(this);

    auto* form = new QFormLayout;
    const QStringList audioChoices = outputAudioChoices();
    // The list comes from outputAudioChoices at the time the dialog opens, so the stored text is
    // first matched against it.
    audioChannels_ = choiceBox(audioChoices, matchAudioChoice(audioChoices, record.audioChannels), "audioChannels");
    boost_ = checkBox(tr("20 dB 증폭"), record.boost20dB, "boost20dB");
    auto* audioRow = new QHBoxLayout;
    audioRow->addWidget(audioChannels_, 1);
    audioRow->addWidget(boost_);
    form->addRow(tr("오디오 채널"), audioRow);
    alpha_ = choiceBox({QStringLiteral("None"), QStringLiteral("Premultiplied"), QStringLiteral("Straight")},
                       record.alpha, "alpha");
    form->addRow(tr("알파 채널"), alpha_);
    resolution_ = choiceBox(
        {QStringLiteral("Default"), QStringLiteral("SD"), QStringLiteral("HD720"), QStringLiteral("HD1080")},
        record.resolution, "resolution");
    form->addRow(tr("해상도"), resolution_);
    layout->addLayout(form);

    auto* omt = new QGroupBox(tr("OMT 설정"));
    auto* omtForm = new QFormLayout(omt);
    omtQuality_ = choiceBox(
        {QStringLiteral("Default"), QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High")},
        record.omtQuality, "omtQuality");
    // Shown but not editable; result() still reads it, so a stored value that is in the list
    // survives.
    omtQuality_->setEnabled(false);
    omtForm->addRow(tr("품질"), omtQuality_);
    layout->addWidget(omt);

    auto* srt = new QGroupBox(tr("SRT 설정"));
    auto* srtForm = new QFormLayout(srt);
    srt_ = checkBox(tr("SRT 사용"), record.srt, "srt");
    srtForm->addRow(srt_);
    srtType_ = choiceBox({QStringLiteral("Caller"), QStringLiteral("Listener"), QStringLiteral("Rendezvous")},
                         record.srtType, "srtType");
    srtForm->addRow(tr("유형"), srtType_);
    host_ = lineEdit(record.srtHost, "srtHost");
    srtForm->addRow(tr("호스트 이름"), host_);
    port_ = spinBox(1, 65535, record.srtPort, "srtPort");
    srtForm->addRow(tr("포트"), port_);
    latency_ = spinBox(20, 8000, record.srtLatencyMs, "srtLatencyMs");
    srtForm->addRow(tr("지연 (ms)"), latency_);
    passphrase_ = lineEdit(record.srtPassphrase, "srtPassphrase");
    // The text is readable while it is being edited and masked otherwise.
    passphrase_->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    srtForm->addRow(tr("암호"), passphrase_);
    // The number is looked up as text; a length that is not offered, such as 0, selects "32".
    keyLength_ = choiceBox({QStringLiteral("32"), QStringLiteral("24"), QStringLiteral("16")},
                           QString::number(record.srtKeyLength), "srtKeyLength");
    srtForm->addRow(tr("키 길이"), keyLength_);
    streamId_ = lineEdit(record.srtStreamId, "srtStreamId");
    srtForm->addRow(tr("스트림 ID"), streamId_);
    // Not made with choiceBox, which would replace a quality outside the list by the first item.
    quality_ = new QComboBox;
    quality_->setObjectName(QStringLiteral("srtQuality"));
    quality_->addItems({QStringLiteral("H264 2mbps AAC 128kbps"), QStringLiteral("HEVC 8mbps AAC 384kbps"),
                        QStringLiteral("HEVC 4mbps AAC 128kbps"), QStringLiteral("HEVC 2mbps AAC 128kbps"),
                        QStringLiteral("HEVC 1.5mbps AAC 128kbps"), QStringLiteral("HEVC 800kbps AAC 64kbps"),
                        QStringLiteral("HEVC 500kbps AAC 64kbps"), QStringLiteral("H264 10mbps AAC 384kbps"),
                        QStringLiteral("H264 8mbps AAC 384kbps"), QStringLiteral("H264 6mbps AAC 128kbps"),
                        QStringLiteral("H264 4mbps AAC 128kbps"), QStringLiteral("H264 2.5mbps AAC 128kbps"),
                        QStringLiteral("H264 1.5mbps AAC 128kbps")});
    // A record made elsewhere keeps its own quality as an item of its own.
    const QString stored = qualityText(record.srtCodec, record.srtVideoKbps, record.srtAudioKbps);
    // For example H264 with 3000 and 192 kbps gives "H264 3mbps AAC 192kbps", which is not listed
    // and is added at the end. The search below therefore always finds an item.
    if (quality_->findText(stored, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        quality_->addItem(stored);
    quality_->setCurrentIndex(quality_->findText(stored, Qt::MatchExactly | Qt::MatchCaseSensitive));
    srtForm->addRow(tr("품질"), quality_);
    hardwareEncoder_ = checkBox(tr("하드웨어 인코더 사용"), record.srtHardwareEncoder, "srtHardwareEncoder");
    srtForm->addRow(hardwareEncoder_);
    lowPower_ = checkBox(tr("저전력 인코더 사용"), record.srtLowPower, "srtLowPower");
    lowPower_->setToolTip(tr("일부 Intel 그래픽의 저전력 인코더(VDENC). 이 설정은 저장만 됩니다"));
    srtForm->addRow(lowPower_);
    layout->addWidget(srt);

    layout->addWidget(okCancelButtons(this));
}

// Starting from record_ keeps the fields that have no widget here.
OutputNetConfig OutputNetDialog::result() const
{
    OutputNetConfig out = record_;
    out.audioChannels = audioChannels_->currentText();
    out.alpha = alpha_->currentText();
    out.resolution = resolution_->currentText();
    out.omtQuality = omtQuality_->currentText();
    out.srtType = srtType_->currentText();
    out.boost20dB = boost_->isChecked();
    out.srt = srt_->isChecked();
    out.srtHardwareEncoder = hardwareEncoder_->isChecked();
    out.srtLowPower = lowPower_->isChecked();
    // Trimmed before the comparison with record_ below, so that spaces typed around the same host
    // do not count as a new destination.
    out.srtHost = host_->text().trimmed();
    out.srtStreamId = streamId_->text().trimmed();
    // Not trimmed, unlike the host and the stream ID: spaces can belong to a passphrase.
    out.srtPassphrase = passphrase_->text();
    out.srtPort = port_->value();
    out.srtLatencyMs = latency_->value();
    bool ok = false;
    const int keyLength = keyLength_->currentText().toInt(&ok, 10);
    out.srtKeyLength = ok ? keyLength : 0;
    // Where the operator sends it is the operator's own.
    if (out.srtHost != record_.srtHost || out.srtPort != record_.srtPort || out.srtType != record_.srtType)
        out.srtElsewhereOnly = false;

    // "H264 2mbps AAC 128kbps" splits into codec, video rate, "AAC" and audio rate. Empty parts
    // are kept so that an empty codec does not shift the others. With fewer than four parts the
    // codec and both rates stay as in the record.
    const QStringList parts = quality_->currentText().split(QLatin1Char(' '), Qt::KeepEmptyParts);
    if (parts.size() > 3) {
        out.srtCodec = parts.at(0);
        const QString& video = parts.at(1);
        const double rate = leadingNumber(video, &ok);
        // "1.5mbps" becomes 1500 and "800kbps" stays 800. Rounding keeps a product just below a
        // whole number from losing 1; a rate that cannot be read becomes 0.
        out.srtVideoKbps = ok ? int(std::lround(video.endsWith(QLatin1String("mbps")) ? rate * 1000 : rate)) : 0;
        const QString& audio = parts.at(3);
        const int audioKbps = audio.left(std::max(0, int(audio.size()) - 4)).toInt(&ok, 10);
        out.srtAudioKbps = ok ? audioKbps : 0;
    }
    return out;
}

} // namespace tolv::ui

#include "moc_outputdialogs.cpp"
