#pragma once
// tolv::ui::PositionTab: the Position page of the input settings window. It
// places the input (target 0, "메인") or one of its layers 1 to 10: zoom,
// pan, rotation (one slider for the axis Z, X or Y the axis button picks)
// and crop, and for a layer its crop switch and its border; the 90° button
// turns the input's source. Every control sends SetInputPosition for the
// picked target ("target,Property,value"), copy and paste PasteInputPosition
// through a process-wide clipboard of (input, target). What it shows is the
// engine's position of the target (VideoTab refresh).
//
// Built with a host (the settings window's live picture), it owns a
// PositionDesigner over that picture, shown and raised with the page,
// hidden with it and deleted with it.
//
// Threads: GUI thread only.

#include "ui/inputtabs/videotab.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace tolv::ui {

class PositionDesigner;

class PositionTab : public VideoTab {
    Q_OBJECT

public:
    PositionTab(Engine& engine, const QUuid& input, QWidget* host, QWidget* parent = nullptr);
    ~PositionTab() override;

    // Sends SetInputPosition for the current target: "target,name,value",
    // or "target,name" for a null value.
    FunctionResult set(const QString& name, const QString& value = QString());
    // The picked target, at least 0.
    int target() const;
    // Picks target n clamped to 0..10 (a picker never filled is filled
    // first).
    void selectTarget(int n);
    // The designer while it exists (null without a host).
    PositionDesigner* designer() const;
    // 0 Z, 1 X, 2 Y.
    int rotationAxis() const { return rotationAxis_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void refresh() override;

private:
    ValueSlider* addSlider(const QString& name, double minimum, double maximum, int decimals);
    void resetRow(const QString& property, double resetValue);
    void chooseBorderColour();
    void paste();

    QComboBox* targets_ = nullptr;
    ValueSlider* zoom_ = nullptr;
    ValueSlider* zoomX_ = nullptr;
    ValueSlider* zoomY_ = nullptr;
    ValueSlider* panX_ = nullptr;
    ValueSlider* panY_ = nullptr;
    ValueSlider* rotate_ = nullptr;
    ValueSlider* cropX1_ = nullptr;
    ValueSlider* cropY1_ = nullptr;
    ValueSlider* cropX2_ = nullptr;
    ValueSlider* cropY2_ = nullptr;
    int rotationAxis_ = 0;
    QPushButton* axis_ = nullptr;
    QPushButton* rotate90_ = nullptr;
    QCheckBox* crop_ = nullptr;
    QWidget* borderRow_ = nullptr;
    QCheckBox* border_ = nullptr;
    QPushButton* borderColour_ = nullptr;
    QSpinBox* thickness_ = nullptr;
    QSpinBox* radius_ = nullptr;
    QPushButton* resetAll_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* paste_ = nullptr;
    // The output size the crop sliders' ranges were read from.
    double cropWidth_ = 1920;
    double cropHeight_ = 1080;
    QPointer<PositionDesigner> designer_;
};

} // namespace tolv::ui
