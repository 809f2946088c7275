#pragma once
// The news services the start-up builds, as stand-ins until they land: the
// layout layers keep no pictures. (The news layers are newslayerpictures.h.)
//
// Threads: GUI thread only.

#include <QObject>

namespace tolv {

class Engine;
class MediaCache;

class LayoutLayers : public QObject {
    Q_OBJECT

public:
    LayoutLayers(Engine& engine, MediaCache& cache, QObject* parent = nullptr);
    ~LayoutLayers() override;

public slots:
    void onFrame() {}
};

} // namespace tolv
