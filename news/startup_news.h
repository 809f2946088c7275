#pragma once
// The news services the start-up builds, as stand-ins until news rendering
// lands: the news and layout layers keep no pictures, and the production news
// defaults stay the factory ones; no defaults file is read.
//
// Threads: GUI thread only.

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>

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

// The production-wide news graphics settings.
struct ProductionNews {
    QString themeId = QStringLiteral("zevo.navy");
    QColor accent;  // invalid: the theme's own accent
    bool typography = true;
    bool warnNoSource = true;
    bool guides = false;            // run-time only; not stored
    QStringList guidePlaceholders;  // run-time only; not stored

    bool operator==(const ProductionNews&) const = default;
};

// "newsgraphics.json" in the application's data folder.
QString defaultsPath();
// Nothing to read yet: the record keeps its defaults; always true.
bool loadDefaults(ProductionNews* news, QString* error);
void setProductionDefaults(const ProductionNews& news);

} // namespace news
} // namespace tolv
