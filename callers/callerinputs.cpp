/*
 * Remembers in one process-wide map which network added which input, and answers questions about
 * it. Notes are written after inputs are added; the limit is then checked by walking the list of
 * inputs passed in and looking up each key. A note whose input is gone therefore never counts, and
 * removing an input needs no call here.
 */
#include "callers/callerinputs.h"

#include "engine/model/switcherstate.h"
#include "platform/net/networkparts.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QSet>

namespace tolv {

namespace {

struct CallersInputs {
    QMutex mutex;
    QHash<QUuid, QString> networks; // by input key
};

CallersInputs& callersInputs()
{
    static CallersInputs kept;
    return kept;
}

// The caller must hold the mutex, which is not recursive. An input without a note is skipped by
// the find, so it does not match even an empty network.
int countLocked(CallersInputs& kept, const QString& network, const QList<InputItem>& inputs)
{
    int count = 0;
    for (const InputItem& item : inputs) {
        const auto found = kept.networks.constFind(item.key);
        count += found != kept.networks.constEnd() && *found == network ? 1 : 0;
    }
    return count;
}

} // namespace

void noteCallersInputs(const QList<QUuid>& keys)
{
    if (keys.isEmpty())
        return;
    const QString network = platform::net::callerNetworkOnThisThread();
    CallersInputs& kept = callersInputs();
    QMutexLocker lock(&kept.mutex);
    // A key noted again takes the newer network.
    for (const QUuid& key : keys)
        kept.networks.insert(key, network);
}

bool callerMayAddInput(const QList<InputItem>& inputs)
{
    const QString network = platform::net::callerNetworkOnThisThread();
    CallersInputs& kept = callersInputs();
    QMutexLocker lock(&kept.mutex);
    // The notes of inputs gone go once they outnumber what a production holds.
    if (kept.networks.size() > 4 * kMaxInputs) {
        QSet<QUuid> held;
        for (const InputItem& item : inputs)
            held.insert(item.key);
        // erase returns the next iterator, so only the kept branch advances.
        for (auto it = kept.networks.begin(); it != kept.networks.end();) {
            if (held.contains(it.key()))
                ++it;
            else
                it = kept.networks.erase(it);
        }
    }
    // With 399 noted inputs one more may be added, with 400 none.
    return countLocked(kept, network, inputs) < kInputsPerNetwork;
}

int inputsAddedBy(const QString& network, const QList<InputItem>& inputs)
{
    CallersInputs& kept = callersInputs();
    QMutexLocker lock(&kept.mutex);
    return countLocked(kept, network, inputs);
}

QString networkOfCallersInput(const QUuid& key)
{
    CallersInputs& kept = callersInputs();
    QMutexLocker lock(&kept.mutex);
    return kept.networks.value(key);
}

QString inputsPerNetworkMessage()
{
    return QStringLiteral("Callers on the network add at most %1 inputs from one device, and this one's added as many: "
                          "remove some of them, or add it from this computer or with an API password.")
        .arg(kInputsPerNetwork);
}

} // namespace tolv
