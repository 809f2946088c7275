#pragma once
// The news services the start-up builds, as stand-ins until news rendering
// lands: the news and layout layers keep no pictures, and the production news
// defaults stay the factory ones; a defaults file is not read (its reading
// fails with a message that says so).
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
// Resets *news to the built-in defaults. True when there is no defaults file;
// a file that exists cannot be read by this build yet: false with a message.
bool loadDefaults(ProductionNews* news, QString* error);
void setProductionDefaults(const ProductionNews& news);

} // namespace news
} // namespace tolv
