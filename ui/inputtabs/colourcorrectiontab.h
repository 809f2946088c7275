#pragma once
// The colour correction page of the input settings window and its two
// controls.
//
// tolv::ui::ColourCorrectionTab: lift, gamma and gain, each as a colour
// balance wheel with a brightness bar or as three channel bars, with three
// number boxes; hue and saturation bars; the on switch; the engine's
// automatic correction; presets saved to and opened from small JSON files
// (written atomically, read as regular files up to 64 KiB). Every control
// sends a SetCC... function or one of the correction's own functions; the
// page shows the input's stored correction (VideoTab refresh).
//
// tolv::ui::ColourWheel: a hue ring around a dark disc with a dot for three
// offsets; a drag moves the colour balance (the offsets' mean stays) and
// emits offsetsEdited.
//
// tolv::ui::LevelBar: a bar with one marker line from minimum to maximum; a
// drag sets the value rounded to 3 decimals and emits valueEdited when it
// changed.
//
// Threads: GUI thread only.

#include "ui/inputtabs/videotab.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace tolv {
struct ColourCorrection;
}

namespace tolv::ui {

class ColourWheel : public QWidget {
    Q_OBJECT

public:
    // range: the largest amount one drag applies.
    explicit ColourWheel(double range, QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(140, 140); }
    // Stores the offsets and repaints, without a signal.
    void setOffsets(double r, double g, double b);
    double red() const { return r_; }
    double green() const { return g_; }
    double blue() const { return b_; }
    // Applies a drag to point: the angle picks the balance, the distance
    // from the centre (full at the inner disc's rim) its amount.
    void dragTo(const QPointF& point);

signals:
    void offsetsEdited(double r, double g, double b);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double range_;
    double r_ = 0.0;
    double g_ = 0.0;
    double b_ = 0.0;
};

class LevelBar : public QWidget {
    Q_OBJECT

public:
    LevelBar(Qt::Orientation orientation, double minimum, double maximum, const QColor& marker,
             QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // Clamps, stores and repaints, without a signal.
    void setValue(double v);
    double value() const { return value_; }
    void dragTo(const QPointF& point);

signals:
    void valueEdited(double value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation orientation_;
    double minimum_;
    double maximum_;
    double value_ = 0.0;
    QColor marker_;
};

class ColourCorrectionTab : public VideoTab {
    Q_OBJECT

public:
    ColourCorrectionTab(Engine& engine, const QUuid& input, QWidget* parent = nullptr);

    // One tonal range: lift, gamma or gain.
    struct Group {
        QString word;  // "Lift", "Gamma", "Gain"
        double neutral = 0.0;
        double minimum = 0.0;
        double maximum = 0.0;
        ColourWheel* wheel = nullptr;
        LevelBar* brightness = nullptr;
        LevelBar* bars[3] = {};
        QLineEdit* boxes[3] = {};
        QStackedWidget* pages = nullptr;
    };

    // Sends the group's channel (0 R, 1 G, 2 B, 3 Y) function with v clamped
    // into the group's range and rounded to 3 decimals.
    void setChannel(const Group& group, int channel, double v);
    // Asks for a preset file and sends its values (on state unchanged).
    void openPreset();
    // Asks for a file name and writes the stored correction there.
    void savePreset();
    // The preset of a correction as a JSON document (14 members).
    static QByteArray presetJson(const ColourCorrection& correction);

protected:
    void refresh() override;

private:
    // A number typed into group index's channel box: sent, or the stored
    // value put back when it is no number.
    void boxEdited(int index, int channel);
    void toggleView();

    Group groups_[3];
    QPushButton* onOff_ = nullptr;
    QPushButton* view_ = nullptr;
    bool bars_ = false;
    LevelBar* hue_ = nullptr;
    LevelBar* saturation_ = nullptr;
    QLabel* hueText_ = nullptr;
    QLabel* saturationText_ = nullptr;
};

} // namespace tolv::ui
