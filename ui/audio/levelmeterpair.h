#pragma once
// tolv::ui::LevelMeterPair: four level meters side by side over a dB scale
// from 0 down to -60: an input's pre-fader left and right ("프리") and its
// post-fader left and right ("포스트"). It knows no input or engine: its
// owner hands it a function giving the four linear levels and one telling
// whether the channel is muted (which only the post-fader bars show), and
// repaints it when new meter values exist; each paint asks both once. An
// empty levels function counts as four zeros, an empty muted function as
// not muted. 92 pixels wide, at least 200 tall.
//
// Threads: GUI thread only.

#include <QWidget>

#include <array>
#include <functional>

namespace tolv::ui {

class LevelMeterPair : public QWidget {
    Q_OBJECT

public:
    using Levels = std::function<std::array<float, 4>()>;
    using Muted = std::function<bool()>;

    LevelMeterPair(Levels levels, Muted muted, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Levels levels_;
    Muted muted_;
};

} // namespace tolv::ui
