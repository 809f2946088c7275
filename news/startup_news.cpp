#include "news/startup_news.h"

namespace tolv {

NewsLayers::NewsLayers(Engine&, MediaCache&, QObject* parent) : QObject(parent) {}
NewsLayers::~NewsLayers() = default;

LayoutLayers::LayoutLayers(Engine&, MediaCache&, QObject* parent) : QObject(parent) {}
LayoutLayers::~LayoutLayers() = default;

} // namespace tolv

#include "moc_startup_news.cpp"
