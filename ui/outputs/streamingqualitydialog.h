#pragma once
// tolv::ui::StreamingQualityDialog ("송출 품질"): the modal dialog behind the
// streaming settings' "⚙" button. It edits a copy of one stream slot's
// encoding quality and shows the values all streams share; the caller takes
// quality() and storeShared() after an accepted run, nothing is written by
// the dialog itself. Input is never refused: a size that cannot be read
// keeps the size, a video bit rate that cannot be read or is 50 or less
// becomes 50, and a stored value a fixed list does not offer shows (and
// saves) the list's first choice. A quality that comes out different from
// the given one takes the custom name "Custom <format> <height>p
// <video>kbps AAC <audio>kbps".
//
// Threads: GUI thread only.

#include "engine/settings/outputconfig.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace tolv::ui {

class StreamingQualityDialog : public QDialog {
    Q_OBJECT

public:
    StreamingQualityDialog(const StreamQuality& quality, const StreamingConfig& streaming, QWidget* parent = nullptr);

    StreamQuality quality() const;
    // Writes keyframeSec, delaySec, threads, networkBufferSec, strictCbr,
    // nalCbr and keyframeAligned into config; nothing else of it changes.
    void storeShared(StreamingConfig* config) const;

private:
    StreamQuality given_;
    QComboBox* videoKbps_;
    QLineEdit* size_;
    QComboBox* audioKbps_;
    QComboBox* source_;
    QComboBox* format_;
    QComboBox* profile_;
    QComboBox* level_;
    QComboBox* preset_;
    QComboBox* crop_;
    QComboBox* audioChannels_;
    QComboBox* keyframe_;
    QComboBox* delay_;
    QComboBox* threads_;
    QComboBox* networkBuffer_;
    QCheckBox* strictCbr_;
    QCheckBox* nalCbr_;
    QCheckBox* keyframeAligned_;
};

} // namespace tolv::ui
