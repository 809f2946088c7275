#include "news/startup_news.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace tolv {

NewsLayers::NewsLayers(Engine&, MediaCache&, QObject* parent) : QObject(parent) {}
NewsLayers::~NewsLayers() = default;

LayoutLayers::LayoutLayers(Engine&, MediaCache&, QObject* parent) : QObject(parent) {}
LayoutLayers::~LayoutLayers() = default;

namespace news {

QString defaultsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/newsgraphics.json");
}

bool loadDefaults(ProductionNews* news, QString* error)
{
    *news = ProductionNews();
    // Without a file the built-in defaults are the defaults.
    if (!QFileInfo::exists(defaultsPath()))
        return true;
    // The file's JSON form belongs to the news graphics, which this build
    // does not read yet: say so rather than pretend it was read.
    if (error)
        *error = QStringLiteral("news graphics settings are not read by this build");
    return false;
}

void setProductionDefaults(const ProductionNews&) {}

} // namespace news
} // namespace tolv

#include "moc_startup_news.cpp"
