#include "ui/desk/streamsettingsdialog.h"

#include "engine/engine.h"
#include "ui/desk/virtualsetform.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/windowservices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

const QStringList& streamTypes()
{
    static const QStringList types{
        QStringLiteral("RTSP over UDP"),
        QStringLiteral("RTSP over TCP"),
        QStringLiteral("Transport Stream over UDP"),
        QStringLiteral("Transport Stream over TCP"),
        QStringLiteral("Transport Stream over TCP Pull"),
        QStringLiteral("URL"),
        QStringLiteral("SRT (Caller)"),
        QStringLiteral("SRT (Listener)"),
        QStringLiteral("SRT (Rendezvous)"),
    };
    return types;
}

QString truth(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

QSpinBox* spinBox(int low, int high, int value, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

// Makes the item with this text current; a text the box does not list is
// added as its last item, so that what is stored is shown and kept.
void chooseText(QComboBox* box, const QString& text)
{
    int index = box->findText(text);
    if (index < 0) {
        box->addItem(text);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

class InputWindows final : public DeskInputWindows {
public:
    QMenu* virtualSetMenu(QWidget* parent, Engine& engine, const InputItem& input) override
    {
        return ui::virtualSetMenu(parent, engine, input);
    }
    void runStreamSettings(Engine& engine, const QUuid& key, QWidget* parent) override
    {
        StreamSettingsDialog dialog(engine, key, parent);
        dialog.exec();
    }
};

} // namespace

DeskInputWindows& StreamSettingsDialog::inputWindows()
{
    static InputWindows windows;
    return windows;
}

StreamSettingsDialog::StreamSettingsDialog(Engine& engine, const QUuid& key, QWidget* parent)
    : QDialog(parent)
    , engine_(engine)
    , key_(key)
{
    const InputItem* item = engine.input(key);
    const SourceParams params = item ? item->sourceParams : SourceParams();
    setWindowTitle(tr("스트림 설정 - %1").arg(item ? item->title : QString()));

    auto* layout = new QVBoxLayout(this);
    form_ = new QFormLayout;
    layout->addLayout(form_);

    type_ = new QComboBox(this);
    type_->addItems(streamTypes());
    chooseText(type_, params.streamType);
    url_ = new QLineEdit(params.url, this);
    buffer_ = spinBox(0, 5000, params.bufferMs, this);
    buffer_->setSuffix(tr(" 밀리초"));
    lowLatency_ = new QCheckBox(tr("저지연 모드"), this);
    lowLatency_->setChecked(params.lowLatency);
    host_ = new QLineEdit(params.srtHost, this);
    port_ = spinBox(1, 65535, params.srtPort, this);
    latency_ = spinBox(0, 10000, params.srtLatencyMs, this);
    decoderDelay_ = spinBox(0, 10000, params.srtDecoderDelayMs, this);
    streamId_ = new QLineEdit(params.srtStreamId, this);
    passphrase_ = new QLineEdit(params.srtPassphrase, this);
    passphrase_->setEchoMode(QLineEdit::Password);
    keyLength_ = new QComboBox(this);
    keyLength_->addItems({QStringLiteral("16"), QStringLiteral("24"), QStringLiteral("32")});
    chooseText(keyLength_, QString::number(params.srtKeyLength));
    // "All" and the tracks the engine takes, 1 to 8; the index is the track.
    audioTrack_ = new QComboBox(this);
    audioTrack_->addItem(tr("전체"));
    for (int track = 1; track <= 8; ++track)
        audioTrack_->addItem(QString::number(track));
    if (params.audioTrack >= 0 && params.audioTrack <= 8) {
        audioTrack_->setCurrentIndex(params.audioTrack);
    } else {
        audioTrack_->addItem(QString::number(params.audioTrack), params.audioTrack);
        audioTrack_->setCurrentIndex(audioTrack_->count() - 1);
    }
    hardwareDecoder_ = new QCheckBox(tr("하드웨어 디코더 사용"), this);
    hardwareDecoder_->setChecked(params.hardwareDecoder);
    bindAddress_ = new QLineEdit(params.bindAddress, this);
    bindAddress_->setPlaceholderText(tr("모든 어댑터"));
    bindAddress_->setToolTip(tr("수신하는 유형(SRT Listener, Transport Stream UDP / TCP)이 묶을 이 컴퓨터의 주소. "
                                "비우면 모든 어댑터"));

    form_->addRow(tr("스트림 유형"), type_);
    form_->addRow(QStringLiteral("URL"), url_);
    form_->addRow(tr("버퍼"), buffer_);
    form_->addRow(lowLatency_);
    form_->addRow(tr("호스트"), host_);
    form_->addRow(tr("포트"), port_);
    form_->addRow(tr("지연 시간 (ms)"), latency_);
    form_->addRow(tr("디코더 지연 (ms)"), decoderDelay_);
    form_->addRow(tr("스트림 ID"), streamId_);
    form_->addRow(tr("암호"), passphrase_);
    form_->addRow(tr("키 길이"), keyLength_);
    form_->addRow(tr("오디오 트랙"), audioTrack_);
    form_->addRow(hardwareDecoder_);
    form_->addRow(tr("수신 주소"), bindAddress_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("확인"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("취소"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        apply();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    connect(type_, &QComboBox::currentIndexChanged, this, &StreamSettingsDialog::showRows);
    showRows();
    resize(520, sizeHint().height());
}

void StreamSettingsDialog::showRows()
{
    const QString type = type_->currentText();
    const bool srt = type.startsWith(QLatin1String("SRT"));
    for (QWidget* field : {static_cast<QWidget*>(url_), static_cast<QWidget*>(buffer_),
                           static_cast<QWidget*>(lowLatency_)})
        form_->setRowVisible(field, !srt);
    for (QWidget* field : {static_cast<QWidget*>(host_), static_cast<QWidget*>(port_),
                           static_cast<QWidget*>(latency_), static_cast<QWidget*>(decoderDelay_),
                           static_cast<QWidget*>(streamId_), static_cast<QWidget*>(passphrase_),
                           static_cast<QWidget*>(keyLength_)})
        form_->setRowVisible(field, srt);
    const bool listening = type == QLatin1String("Transport Stream over UDP")
                           || type == QLatin1String("Transport Stream over TCP")
                           || type == QLatin1String("SRT (Listener)");
    form_->setRowVisible(bindAddress_, listening);
}

void StreamSettingsDialog::apply()
{
    const InputItem* item = engine_.input(key_);
    if (!item)
        return;
    const SourceParams old = item->sourceParams;
    const QString input = key_.toString(QUuid::WithoutBraces);
    const int track = audioTrack_->currentData().isValid() ? audioTrack_->currentData().toInt()
                                                           : audioTrack_->currentIndex();
    const QList<std::array<QString, 3>> fields{
        {QStringLiteral("StreamType"), type_->currentText(), old.streamType},
        {QStringLiteral("Url"), url_->text().trimmed(), old.url},
        {QStringLiteral("Buffer"), QString::number(buffer_->value()), QString::number(old.bufferMs)},
        {QStringLiteral("LowLatency"), truth(lowLatency_->isChecked()), truth(old.lowLatency)},
        {QStringLiteral("Host"), host_->text().trimmed(), old.srtHost},
        {QStringLiteral("Port"), QString::number(port_->value()), QString::number(old.srtPort)},
        {QStringLiteral("Latency"), QString::number(latency_->value()), QString::number(old.srtLatencyMs)},
        {QStringLiteral("DecoderDelay"), QString::number(decoderDelay_->value()),
         QString::number(old.srtDecoderDelayMs)},
        {QStringLiteral("StreamId"), streamId_->text(), old.srtStreamId},
        {QStringLiteral("Passphrase"), passphrase_->text(), old.srtPassphrase},
        {QStringLiteral("KeyLength"), keyLength_->currentText(), QString::number(old.srtKeyLength)},
        {QStringLiteral("AudioTrack"), QString::number(track), QString::number(old.audioTrack)},
        {QStringLiteral("HardwareDecoder"), truth(hardwareDecoder_->isChecked()), truth(old.hardwareDecoder)},
        {QStringLiteral("BindAddress"), bindAddress_->text().trimmed(), old.bindAddress},
    };
    QStringList errors;
    for (const auto& [property, now, before] : fields) {
        if (now == before)
            continue;
        const FunctionResult result
            = callFunction(engine_, QStringLiteral("SetStreamProperty"), input, property + QLatin1Char(',') + now);
        if (!result.ok)
            errors << result.message;
    }
    if (!errors.isEmpty())
        QMessageBox::warning(this, windowTitle(), errors.join(QLatin1Char('\n')), QMessageBox::Ok);
}

} // namespace tolv::ui

#include "moc_streamsettingsdialog.cpp"
