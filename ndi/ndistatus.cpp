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

bool inputStatus(const QUuid& key, InputStatus* status)
{
    Table& t = table();
    QMutexLocker lock(&t.lock);
    const auto it = t.entries.constFind(key);
    if (it == t.entries.constEnd())
        return false;
    if (status)
        *status = *it;
    return true;
}

} // namespace tolv::ndi
