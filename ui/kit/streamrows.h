#pragma once
// tolv::ui::StreamRows: the rows of a network stream's receiving settings,
// which the add-input form of a stream (ui/inputs) and the stream settings
// dialog of an input (ui/desk) both show: the stream type, the URL, the
// buffer (a slider and its box), low latency, the SRT host, port,
// latencies, stream id, passphrase (masked) and key length, the audio
// track, the hardware decoder and the listen address.
//
// The rows follow the type (showRows, run on every type change): the URL
// and the buffer for every type but SRT, the SRT rows for the SRT types,
// the listen address for the listening types; the rest always. Hidden rows
// keep their values. A stored type, key length or audio track the lists do
// not offer is shown as an extra last item, so that it is kept.
//
// The fields are the parent's direct children, made in the order they are
// listed below; the host reads them and composes its own call.
//
// Threads: GUI thread only.

#include <QObject>
#include <QString>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QSlider;
class QSpinBox;
class QWidget;

namespace tolv {

struct SourceParams;

namespace ui {

class StreamRows : public QObject {
    Q_OBJECT

public:
    // Adds the rows to form, the fields made over parent and showing params.
    StreamRows(QFormLayout* form, const SourceParams& params, QWidget* parent);

    // The stream type as stored ("URL" for the URL item).
    QString type() const;
    // Whether the type is an SRT one.
    bool srt() const;
    // The chosen audio track (0 = all).
    int audioTrack() const;
    // Whether the listen address row shows (the listening types).
    bool listening() const;
    // Shows the rows the type uses.
    void showRows();

    QComboBox* const typeBox;
    QLineEdit* const url;
    QSlider* const bufferSlider;
    QSpinBox* const buffer;
    QLabel* const bufferUnit;
    QCheckBox* const lowLatency;
    QLineEdit* const host;
    QSpinBox* const port;
    QSpinBox* const latency;
    QSpinBox* const decoderDelay;
    QLineEdit* const streamId;
    QLineEdit* const passphrase;
    QComboBox* const keyLength;
    QComboBox* const audioTracks;
    QCheckBox* const hardwareDecoder;
    QLineEdit* const listenAddress;

signals:
    // The type changed (after showRows).
    void typeChanged();

private:
    QFormLayout* form_;
    QLayout* bufferRow_;
};

} // namespace ui
} // namespace tolv
