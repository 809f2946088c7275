#include "ndi/ndistatus.h"

#include <QHash>
#include <QMutex>

namespace tolv::ndi {

namespace {
struct Table {
    QMutex lock;
    QHash<QUuid, InputStatus> entries;
};

Table& table()
{
    static Table instance;
    return instance;
}
} // namespace

void publishInputStatus(const QUuid& key, const InputStatus& status)
{
    Table& t = table();
    QMutexLocker lock(&t.lock);
    t.entries.insert(key, status);
}

void removeInputStatus(const QUuid& key)
{
    Table& t = table();
    QMutexLocker lock(&t.lock);
    t.entries.remove(key);
}

std::optional<InputStatus> inputStatus(const QUuid& key)
{
    Table& t = table();
    QMutexLocker lock(&t.lock);
    const auto it = t.entries.constFind(key);
    if (it == t.entries.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace tolv::ndi
