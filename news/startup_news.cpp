/*
 * Builds a QObject that takes two references but stores neither.
 */
#include "news/startup_news.h"

namespace tolv {

LayoutLayers::LayoutLayers(Engine&, MediaCache&, QObject* parent) : QObject(parent) {}
LayoutLayers::~LayoutLayers() = default;

} // namespace tolv

#include "moc_startup_news.cpp"
