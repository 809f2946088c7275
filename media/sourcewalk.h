#pragma once
// What the source managers share: the walk over their sources, each source
// with its input's current item, skipping sources whose input the engine no
// longer has (between an input's removal and the next sync); and the steps
// of their sync that keep a source while its signature holds and delete
// those whose input went.
//
// Threads: GUI thread, with the engine.

#include "engine/engine.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

namespace tolv::media {

// Calls call(source, item) for every source in sources. A call may change
// the engine's state and so reach the manager again: the walk goes over a
// copy of the keys and looks each source up anew. The inputs' places are
// taken once, so that a walk over many inputs does not search them all for
// each; a place is checked before it is used, and searched for again when a
// call moved the inputs.
template <typename Source, typename Call>
void forEachSource(const Engine& engine, const QHash<QUuid, Source*>& sources, Call call)
{
    QHash<QUuid, qsizetype> places;
    places.reserve(engine.state().inputs.size());
    for (qsizetype i = 0; i < engine.state().inputs.size(); ++i)
        places.insert(engine.state().inputs[i].key, i);
    const QList<QUuid> keys = sources.keys();
    for (const QUuid& key : keys) {
        Source* source = sources.value(key);
        if (!source)
            continue;
        const QList<InputItem>& inputs = engine.state().inputs;
        const qsizetype at = places.value(key, -1);
        const InputItem* item = at >= 0 && at < inputs.size() && inputs[at].key == key ? &inputs[at] : engine.input(key);
        if (item)
            call(*source, *item);
    }
}

// The dynamic property in which each source carries the source signature it
// was built for.
inline constexpr const char* kSourceSignature = "tolvSource";

// True when sources holds a source for key built for signature. A source
// built for another signature is deleted and removed first, so what it holds
// (a device, a file) is let go before a replacement is made.
template <typename Source> bool keepSource(QHash<QUuid, Source*>& sources, const QUuid& key, const QString& signature)
{
    Source* existing = sources.value(key);
    if (!existing)
        return false;
    if (existing->property(kSourceSignature).toString() == signature)
        return true;
    sources.remove(key);
    delete existing;
    return false;
}

// Deletes and removes every source whose key is not in seen.
template <typename Source> void deleteUnseen(QHash<QUuid, Source*>& sources, const QSet<QUuid>& seen)
{
    for (auto it = sources.begin(); it != sources.end();) {
        if (seen.contains(it.key())) {
            ++it;
            continue;
        }
        Source* gone = it.value();
        it = sources.erase(it);
        delete gone;
    }
}

} // namespace tolv::media
