#pragma once
// The small picture of the 1920x1080 frame in the "그래픽과 함께 쓰기"
// dialog (youtubeui::graphicsDialog): the top band, the news bar zone with
// the A and B row lines, and the reduced player box of one graphics area.
//
// Threads: GUI thread only.

#include <QWidget>

namespace tolv::youtube {
enum class GraphicsArea : int;
}

namespace tolv::ui::youtubeui {

class GraphicsAreaView : public QWidget {
    Q_OBJECT

public:
    explicit GraphicsAreaView(QWidget* parent = nullptr);

    youtube::GraphicsArea area() const { return area_; }
    void setArea(youtube::GraphicsArea area);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    youtube::GraphicsArea area_;
};

} // namespace tolv::ui::youtubeui
