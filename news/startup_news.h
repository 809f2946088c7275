#pragma once
// The news services the start-up builds, as stand-ins until news rendering
// lands: the news and layout layers keep no pictures.
//
// Threads: GUI thread only.

#include <QObject>

namespace tolv {

class Engine;
class MediaCache;

class NewsLayers : public QObject {
    Q_OBJECT

public:
    NewsLayers(Engine& engine, MediaCache& cache, QObject* parent = nullptr);
    ~NewsLayers() override;

public slots:
    void onFrame() {}
};

class LayoutLayers : public QObject {
    Q_OBJECT

public:
    LayoutLayers(Engine& engine, MediaCache& cache, QObject* parent = nullptr);
    ~LayoutLayers() override;

public slots:
    void onFrame() {}
};

} // namespace tolv
