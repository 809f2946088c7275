#pragma once
// What the start-up uses of the shell that is not built yet, as stand-ins:
// the splash screen and the layout thumbnail and live pen background hooks
// (which move to their window folders when those land) keep what they are
// given and draw nothing.
//
// Threads: GUI thread only.

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUuid>
#include <functional>

namespace tolv {

class Engine;
class MediaCache;

namespace ui {

class SplashScreen : public QObject {
    Q_OBJECT

public:
    // No splash can be drawn without the main window shell: always false.
    static bool wanted(bool benchmark);

    explicit SplashScreen(const QString& version);
    ~SplashScreen() override;

    void showStep(const QString& text, double progress);
    void resume() {}
    void finish(QObject* window);
    double progress() const { return progress_; }

private:
    double progress_ = 0.0;
};

namespace layoutui {
using ThumbnailProvider = std::function<QImage(const QUuid&, QSize)>;
void setThumbnails(ThumbnailProvider provider);
ThumbnailProvider thumbnails();
} // namespace layoutui

namespace livepenui {
// The background picture of a live pen input: none exists yet.
QImage backgroundFor(const Engine& engine, const MediaCache& cache, const QUuid& key, quint64* revision);
} // namespace livepenui

} // namespace ui
} // namespace tolv
