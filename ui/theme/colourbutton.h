#pragma once
// tolv::ui::ColourButton: the small colour swatch of the windows, 46 × 20
// with the pointing-hand cursor, its colour outlined in the theme's border
// colour. A press on an enabled swatch opens the standard colour picker with
// the current colour; a colour picked there replaces it, a cancelled picker
// changes nothing. It emits nothing: its owner reads colour() when it needs
// the value. The colour is invalid until set.
//
// Threads: GUI thread only.

#include <QColor>
#include <QWidget>

namespace tolv::ui {

class ColourButton : public QWidget {
    Q_OBJECT

public:
    explicit ColourButton(QWidget* parent = nullptr);

    void setColour(const QColor& colour);
    QColor colour() const { return colour_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
};

} // namespace tolv::ui
