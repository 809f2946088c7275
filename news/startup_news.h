#pragma once
// The news services the start-up builds, as stand-ins until news rendering
// lands: the news and layout layers keep no pictures, and the production news
// defaults stay the factory ones; no defaults file is read.
//
// Threads: GUI thread only.

#include "news/preset_news.h"

#include <QObject>
#include <QString>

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

namespace news {

// "newsgraphics.json" in the application's data folder.
QString defaultsPath();
// Nothing to read yet: the record keeps its defaults; always true.
bool loadDefaults(ProductionNews* news, QString* error);
void setProductionDefaults(const ProductionNews& news);

} // namespace news
} // namespace tolv
