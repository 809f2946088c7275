#pragma once
// tolv::ui::OverlaySettingsDialog: the modal dialog of the sixteen overlay
// channels' settings (channels 1 to 8 the overlays, 9 to 16 the stinger
// slots, shown as "스팅어 1" to "스팅어 8"). One channel at a time shows its
// type, effect and duration, auto-off time, the picture-in-picture box
// (zoom, pan, rotation, crop, border) beside a draggable preview, and for a
// stinger slot its input, cut point and layering.
//
// It edits a private copy of the sixteen records taken at construction;
// nothing reaches the engine before OK, which sends one function per field
// that differs from the engine's record at that moment (SetOverlayType,
// SetOverlayEffect with its duration, SetOverlayProperty), channel 1 first.
// Cancel and Escape send nothing. Alpha is shown and never sent. A value a
// control cannot hold comes back rounded or clamped once its channel was
// stored, and is then sent.
//
// The caller builds it with the main window as parent, runs exec() and
// drops it.
//
// Threads: GUI thread only; the engine is read and called directly.

#include "engine/model/switcherstate.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QPushButton;
class QSlider;
class QSpinBox;

namespace tolv::ui {

class ColourButton;
class PanelContext;
class PipPreview;

class OverlaySettingsDialog : public QDialog {
    Q_OBJECT

public:
    OverlaySettingsDialog(PanelContext& context, QWidget* parent = nullptr);

    // Fills the controls from the record of the channel chosen in the
    // channel box.
    void load();
    // The 0-based channel chosen in the channel box.
    int slot() const;
    // The stinger section, the type box, the picture-in-picture group and
    // the preview for the chosen channel.
    void updateEnabled();
    // Writes the controls into the record of the channel being edited
    // (nothing while loading).
    void store();
    // Sends one function per field that differs from the engine's record.
    void apply();

private:
    // The record of the channel being edited.
    OverlaySettings& current() { return records_[std::size_t(editing_)]; }
    // ms as the unit box names it: frames become ms at the settings' frame
    // rate (at least 1).
    int milliseconds(const QSpinBox* box, const QComboBox* unit) const;
    double& rotation(OverlaySettings& record) const;
    void cycleAxis();
    void sendPreview();

    PanelContext& context_;
    std::array<OverlaySettings, kOverlayChannels> records_;
    int editing_ = 0;
    bool loading_ = false;

    QComboBox* channelBox_ = nullptr;
    QComboBox* typeBox_ = nullptr;
    QComboBox* effectBox_ = nullptr;
    QComboBox* autoOffUnit_ = nullptr;
    QComboBox* stingerInput_ = nullptr;
    QComboBox* cutPointUnit_ = nullptr;
    QSpinBox* effectDuration_ = nullptr;
    QSpinBox* autoOff_ = nullptr;
    QSpinBox* cutPoint_ = nullptr;
    QSpinBox* borderThickness_ = nullptr;
    QSpinBox* borderRadius_ = nullptr;
    QCheckBox* underOverlays_ = nullptr;
    QSlider* alpha_ = nullptr;
    QDoubleSpinBox* zoom_ = nullptr;
    QDoubleSpinBox* zoomX_ = nullptr;
    QDoubleSpinBox* zoomY_ = nullptr;
    QDoubleSpinBox* panX_ = nullptr;
    QDoubleSpinBox* panY_ = nullptr;
    std::array<QDoubleSpinBox*, 4> crops_{};  // left, top, right, bottom
    ColourButton* borderColour_ = nullptr;
    QGroupBox* pipGroup_ = nullptr;
    QWidget* stingerSection_ = nullptr;
    PipPreview* preview_ = nullptr;
    QPushButton* axisButton_ = nullptr;
    QDoubleSpinBox* rotationBox_ = nullptr;
    int axis_ = 0;  // the axis the rotation box edits: 0 Z, 1 X, 2 Y
};

} // namespace tolv::ui
