#pragma once
// tolv::ui::StreamSettingsDialog ("스트림 설정"): the modal dialog in which
// the operator edits the receiving settings of one stream input: its type,
// address, buffer and low latency, the SRT host, port, latencies, stream
// id, passphrase (masked) and key length, the audio track, the hardware
// decoder and the listen address. The rows follow the stream type (SRT
// types show the SRT rows, the others the URL rows; the listen address
// only for the listening types); hidden rows keep their values.
//
// It shows a snapshot taken when it is built. OK compares every field with
// the input's settings at that moment and sends one SetStreamProperty per
// changed field, in a fixed order; the refusals of one OK appear together
// in one warning box, the accepted calls stay. A stored type, key length or
// audio track the lists do not offer is shown as an extra last item, so an
// untouched OK sends nothing. Cancel sends nothing.
//
// Threads: GUI thread only.

#include <QDialog>
#include <QUuid>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QSpinBox;

namespace tolv {

class Engine;

namespace ui {

class DeskInputWindows;

class StreamSettingsDialog : public QDialog {
    Q_OBJECT

public:
    StreamSettingsDialog(Engine& engine, const QUuid& key, QWidget* parent);

    // The desk's input windows for the other window folders: this dialog
    // run modally and the virtual set menu (virtualsetform.h).
    static DeskInputWindows& inputWindows();

    // Sends the changed fields (nothing when the input is gone).
    void apply();

private:
    void showRows();

    Engine& engine_;
    QUuid key_;
    QFormLayout* form_ = nullptr;
    QComboBox* type_ = nullptr;
    QLineEdit* url_ = nullptr;
    QSpinBox* buffer_ = nullptr;
    QCheckBox* lowLatency_ = nullptr;
    QLineEdit* host_ = nullptr;
    QSpinBox* port_ = nullptr;
    QSpinBox* latency_ = nullptr;
    QSpinBox* decoderDelay_ = nullptr;
    QLineEdit* streamId_ = nullptr;
    QLineEdit* passphrase_ = nullptr;
    QComboBox* keyLength_ = nullptr;
    QComboBox* audioTrack_ = nullptr;
    QCheckBox* hardwareDecoder_ = nullptr;
    QLineEdit* bindAddress_ = nullptr;
};

} // namespace ui
} // namespace tolv
