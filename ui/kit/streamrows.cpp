/*
 * Adds the rows that edit a network stream source to a form layout and fills them from a
 * SourceParams. The type box drives the rest: each change of its index runs showRows, which shows
 * the rows that fit the type, and then emits typeChanged. A stored type, key length or audio track
 * that its box does not list is appended as an extra entry, so showing the form does not replace
 * it with another choice. Hidden fields keep their contents.
 */
#include "ui/kit/streamrows.h"

#include "engine/model/sourceparams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

namespace tolv::ui {

namespace {

// The types as shown and, where it differs, as stored.
const QList<QPair<QString, QString>>& streamTypes()
{
    // An empty second string means the label is also the stored word; only URL differs. srt() and
    // listening() compare these words, so changing one here also changes which rows show.
    static const QList<QPair<QString, QString>> types{
        {QStringLiteral("RTSP over UDP"), QString()},
        {QStringLiteral("RTSP over TCP"), QString()},
        {QStringLiteral("Transport Stream over UDP"), QString()},
        {QStringLiteral("Transport Stream over TCP"), QString()},
        {QStringLiteral("Transport Stream over TCP Pull"), QString()},
        {QStringLiteral("URL (HTTP / HLS / RTMP)"), QStringLiteral("URL")},
        {QStringLiteral("SRT (Caller)"), QString()},
        {QStringLiteral("SRT (Listener)"), QString()},
        {QStringLiteral("SRT (Rendezvous)"), QString()},
    };
    return types;
}

QSpinBox* spinBox(int low, int high, int value, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    // The range goes first because setValue clamps to it: under QSpinBox's default of 0 to 99, a
    // port of 9000 would become 99. Stored values outside the range are clamped too, so port 0
    // shows as 1.
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

QComboBox* makeTypeBox(const QString& stored, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    for (const auto& [shown, word] : streamTypes())
        box->addItem(shown, word.isEmpty() ? shown : word);
    // The lookup goes by stored word, not label: "URL" finds the sixth entry. An unknown word, the
    // empty one included, gets an entry of its own at the end.
    int index = box->findData(stored);
    if (index < 0) {
        box->addItem(stored, stored);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
    return box;
}

QComboBox* keyLengthBox(int stored, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->addItems({QStringLiteral("16"), QStringLiteral("24"), QStringLiteral("32")});
    const QString text = QString::number(stored);
    // A stored 24 selects index 1; a stored 20 is appended as index 3 and selected, so the box
    // still reads 20.
    int index = box->findText(text);
    if (index < 0) {
        box->addItem(text);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
    return box;
}

// "All" and the tracks the engine takes, 1 to 8; the index is the track.
QComboBox* audioTrackBox(int stored, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->addItem(StreamRows::tr("전체"));
    for (int track = 1; track <= 8; ++track)
        box->addItem(QString::number(track));
    if (stored >= 0 && stored <= 8) {
        box->setCurrentIndex(stored);
    } else {
        // Only this extra entry carries data, which is how audioTrack() tells it from the listed
        // ones: a stored 12 sits at index 9 with 12 as its data.
        box->addItem(QString::number(stored), stored);
        box->setCurrentIndex(box->count() - 1);
    }
    return box;
}

QLineEdit* lineEdit(const QString& text, QWidget* parent)
{
    return new QLineEdit(text, parent);
}

QCheckBox* checkBox(const QString& text, bool on, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setChecked(on);
    return box;
}

} // namespace

// The fields are made as children of parent, not of this object. The params are read only during
// construction, so later edits live in the widgets alone.
StreamRows::StreamRows(QFormLayout* form, const SourceParams& params, QWidget* parent)
    : QObject(parent)
    , typeBox(makeTypeBox(params.streamType, parent))
    , url(lineEdit(params.url, parent))
    , bufferSlider(new QSlider(Qt::Horizontal, parent))
    , buffer(spinBox(0, 5000, params.bufferMs, parent))
    , bufferUnit(new QLabel(tr("밀리초"), parent))
    , lowLatency(checkBox(tr("저지연 모드"), params.lowLatency, parent))
    , host(lineEdit(params.srtHost, parent))
    , port(spinBox(1, 65535, params.srtPort, parent))
    , latency(spinBox(0, 10000, params.srtLatencyMs, parent))
    , decoderDelay(spinBox(0, 10000, params.srtDecoderDelayMs, parent))
    , streamId(lineEdit(params.srtStreamId, parent))
    , passphrase(lineEdit(params.srtPassphrase, parent))
    , keyLength(keyLengthBox(params.srtKeyLength, parent))
    , audioTracks(audioTrackBox(params.audioTrack, parent))
    , hardwareDecoder(checkBox(tr("하드웨어 디코더 사용"), params.hardwareDecoder, parent))
    , listenAddress(lineEdit(params.bindAddress, parent))
    , form_(form)
{
    url->setPlaceholderText(QStringLiteral("rtsp://0.0.0.0/stream1"));
    bufferSlider->setFixedWidth(150);
    bufferSlider->setRange(0, 5000);
    // Taken from the spin box rather than from params, so both start from the same clamped value:
    // a stored 9000 gives 5000 in each.
    bufferSlider->setValue(buffer->value());
    passphrase->setEchoMode(QLineEdit::Password);
    listenAddress->setPlaceholderText(tr("모든 어댑터"));
    listenAddress->setToolTip(tr("수신하는 유형(SRT Listener, Transport Stream UDP / TCP)이 묶을 이 컴퓨터의 주소. "
                                 "비우면 모든 어댑터"));

    auto* row = new QHBoxLayout;
    row->addWidget(bufferSlider);
    row->addWidget(buffer);
    row->addWidget(bufferUnit);
    row->addStretch();
    // The buffer row is a layout, not one widget, so showRows needs this pointer to hide the
    // slider, box and unit together with their label.
    bufferRow_ = row;

    form->addRow(tr("스트림 유형"), typeBox);
    form->addRow(QStringLiteral("URL"), url);
    form->addRow(tr("버퍼"), row);
    form->addRow(lowLatency);
    form->addRow(tr("호스트"), host);
    form->addRow(tr("포트"), port);
    form->addRow(tr("지연 시간 (ms)"), latency);
    form->addRow(tr("디코더 지연 (ms)"), decoderDelay);
    form->addRow(tr("스트림 ID"), streamId);
    form->addRow(tr("암호"), passphrase);
    form->addRow(tr("키 길이"), keyLength);
    form->addRow(tr("오디오 트랙"), audioTracks);
    form->addRow(hardwareDecoder);
    form->addRow(tr("수신 주소"), listenAddress);

    // The two connections do not loop, because valueChanged is emitted only on a real change:
    // moving the slider to 300 sets the box to 300, whose signal sets the slider to the 300 it
    // already has. Both ranges must stay 0 to 5000, or one control would clamp the other.
    connect(bufferSlider, &QSlider::valueChanged, buffer, &QSpinBox::setValue);
    connect(buffer, &QSpinBox::valueChanged, bufferSlider, &QSlider::setValue);
    // The rows are updated before typeChanged goes out, so its receivers find the form already
    // laid out for the new type.
    connect(typeBox, &QComboBox::currentIndexChanged, this, [this] {
        showRows();
        emit typeChanged();
    });
    // The stored type was selected before the connection existed, so the first pass has to be made
    // by hand, and only after every row is in the form, since setRowVisible looks rows up there.
    showRows();
}

QString StreamRows::type() const
{
    return typeBox->currentData().toString();
}

bool StreamRows::srt() const
{
    // The prefix covers Caller, Listener and Rendezvous, and also an appended unknown type that
    // starts with SRT.
    return type().startsWith(QLatin1String("SRT"));
}

bool StreamRows::listening() const
{
    const QString t = type();
    // Whole words are compared, because a prefix test for Transport Stream over TCP would also
    // take in the Pull type, which is not counted as listening.
    return t == QLatin1String("Transport Stream over UDP") || t == QLatin1String("Transport Stream over TCP")
        || t == QLatin1String("SRT (Listener)");
}

int StreamRows::audioTrack() const
{
    // The extra entry answers its data, so 12 at index 9 gives 12; a listed entry has none and
    // answers its index, where 0 is all tracks and 3 is track 3.
    return audioTracks->currentData().isValid() ? audioTracks->currentData().toInt() : audioTracks->currentIndex();
}

void StreamRows::showRows()
{
    const bool isSrt = srt();
    // URL and buffer give way to the seven SRT fields and back; the type, low latency, audio track
    // and hardware decoder rows are not touched here and stay visible.
    form_->setRowVisible(url, !isSrt);
    form_->setRowVisible(bufferRow_, !isSrt);
    for (QWidget* field : {static_cast<QWidget*>(host), static_cast<QWidget*>(port), static_cast<QWidget*>(latency),
                           static_cast<QWidget*>(decoderDelay), static_cast<QWidget*>(streamId),
                           static_cast<QWidget*>(passphrase), static_cast<QWidget*>(keyLength)})
        form_->setRowVisible(field, isSrt);
    // Decided apart from the SRT switch: SRT (Listener) shows this row with the SRT fields,
    // Transport Stream over UDP shows it with URL and buffer, and SRT (Caller) hides it.
    form_->setRowVisible(listenAddress, listening());
}

} // namespace tolv::ui

#include "moc_streamrows.cpp"
