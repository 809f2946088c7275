/*
 * Creates the shared frame table along with the page and answers lookups from it under its lock.
 */
#include "livepen/startup_livepen.h"

#include <QMutexLocker>

namespace tolv::control {

LivePenWeb::LivePenWeb(ApiServer&, QObject* parent) : QObject(parent), store(std::make_shared<Store>()) {}

LivePenWeb::~LivePenWeb() = default;

QByteArray LivePenWeb::latestJpeg(const QUuid& input) const
{
    // Held until the return value is built, so the iterator stays valid while the JPEG is copied
    // out.
    const QMutexLocker lock(&store->mutex);
    const auto it = store->frames.constFind(input);
    return it == store->frames.constEnd() ? QByteArray() : it->jpeg;
}

} // namespace tolv::control

#include "moc_startup_livepen.cpp"
