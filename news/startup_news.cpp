#include "news/startup_news.h"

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

bool loadDefaults(ProductionNews*, QString*)
{
    return true;
}

void setProductionDefaults(const ProductionNews&) {}

} // namespace news
} // namespace tolv

#include "moc_startup_news.cpp"
