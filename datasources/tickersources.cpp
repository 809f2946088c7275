/*
 * Stores the token function without calling it; the engine and the address passed in are not kept.
 */
#include "datasources/tickersources.h"

#include <QUrl>

namespace tolv::ui {

TickerSources::TickerSources(Engine&, QObject* parent)
    : QObject(parent)
{
}

TickerSources::~TickerSources() = default;

void TickerSources::setZevoService(const QUrl&, std::function<QByteArray()> token)
{
    token_ = std::move(token);
}

} // namespace tolv::ui

#include "moc_tickersources.cpp"
