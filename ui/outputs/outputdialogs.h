#pragma once
// tolv::ui::OutputNetDialog ("출력 설정 - Output %1"): the modal dialog of one
// output's network record (tolv::OutputNetConfig), opened from the "⚙"
// button of an output row of the output routing page: its audio channels,
// 20 dB boost, alpha and resolution, the OMT quality (shown, never
// editable), and its SRT output: switch, mode, host, port, latency,
// passphrase (masked but while typed), key length, stream id, one quality
// choice for codec and both rates, and the encoder choices. It works on a
// copy and changes nothing itself; the caller reads result() after an
// accepted run. The fields it does not show (NDI and OMT switches, key
// frame interval, CBR, split stereo) pass through unchanged. It validates
// nothing: what the SRT output cannot use is reported when it starts.
//
// Threads: GUI thread only.

#include "engine/settings/outputconfig.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace tolv {

namespace ui {

class OutputNetDialog : public QDialog {
    Q_OBJECT

public:
    // index: the output, 0 to 3.
    OutputNetDialog(int index, const OutputNetConfig& record, QWidget* parent = nullptr);

    // The copy with every shown field taken from the controls.
    OutputNetConfig result() const;

    // The quality item of a record: "<codec> <video> AAC <audio>kbps", the
    // video rate in mbps (shortest form) above 999 kbps, else in kbps.
    static QString qualityText(const QString& codec, int videoKbps, int audioKbps);

private:
    OutputNetConfig record_;
    QComboBox* audioChannels_ = nullptr;
    QCheckBox* boost_ = nullptr;
    QComboBox* alpha_ = nullptr;
    QComboBox* resolution_ = nullptr;
    QComboBox* omtQuality_ = nullptr;
    QCheckBox* srt_ = nullptr;
    QComboBox* srtType_ = nullptr;
    QLineEdit* host_ = nullptr;
    QSpinBox* port_ = nullptr;
    QSpinBox* latency_ = nullptr;
    QLineEdit* passphrase_ = nullptr;
    QComboBox* keyLength_ = nullptr;
    QLineEdit* streamId_ = nullptr;
    QComboBox* quality_ = nullptr;
    QCheckBox* hardwareEncoder_ = nullptr;
    QCheckBox* lowPower_ = nullptr;
};

} // namespace ui
} // namespace tolv
