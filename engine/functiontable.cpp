/*
 * Rows live in a hash keyed by the lower-cased name, and add() hands back a small handle through
 * which a caller chains what the parameters carry onto that same row. A registration that breaks
 * the rule leaves the rows alone, adds a line to the error list and returns an empty handle, whose
 * chained calls do nothing. The group and running sequence number kept with each row give names()
 * its order, since the hash has none of its own.
 */
#include "engine/functiontable.h"

#include <algorithm>

namespace tolv {

FunctionTable::Declaration& FunctionTable::Declaration::carries(Parameter parameter, quint8 kinds,
                                                                const QStringList& whenNamed, const QString& refusal)
{
    // entry_ is null after a refused add() or a declared() of an unknown name, so a chain written
    // behind either needs no check.
    if (entry_)
        entry_->parameters.append(ParameterKind{parameter, kinds, whenNamed, refusal, {}, {}});
    return *this;
}

FunctionTable::Declaration& FunctionTable::Declaration::carriesFor(const QStringList& properties, Parameter parameter,
                                                                  quint8 kinds, const QString& refusal)
{
    if (entry_)
        entry_->parameters.append(ParameterKind{parameter, kinds, {}, refusal, properties, {}});
    return *this;
}

FunctionTable::Declaration& FunctionTable::Declaration::carriesField(Parameter parameter, const QString& field,
                                                                    quint8 kinds, const QString& refusal)
{
    if (entry_)
        entry_->parameters.append(ParameterKind{parameter, kinds, {}, refusal, {}, field});
    return *this;
}

FunctionTable::Declaration FunctionTable::add(FunctionGroup group, const QString& name, FunctionHandler handler,
                                              bool transition, Registration registration)
{
    const QString key = name.toLower();
    auto it = slots_.find(key);
    if (registration == New) {
        if (it != slots_.end()) {
            errors_.append(QStringLiteral("Function %1 is registered twice.").arg(name));
            return Declaration();
        }
        it = slots_.insert(key, Slot{FunctionEntry{name, std::move(handler), transition, {}}, group, nextSequence_++});
        return Declaration(&it->entry);
    }
    if (it == slots_.end()) {
        errors_.append(QStringLiteral("Function %1 replaces a function that does not exist.").arg(name));
        return Declaration();
    }
    // The name keeps its spelling and place, and what its parameters carry;
    // the handler and flag are new.
    it->entry.handler = std::move(handler);
    it->entry.transition = transition;
    return Declaration(&it->entry);
}

FunctionTable::Declaration FunctionTable::declared(const QString& name)
{
    auto it = slots_.find(name.toLower());
    return Declaration(it == slots_.end() ? nullptr : &it->entry);
}

// The caller lower-cases the name first: unlike declared(), this looks the text up as given, so
// "Fade" would miss the key "fade".
const FunctionEntry* FunctionTable::find(const QString& lowerName) const
{
    auto it = slots_.constFind(lowerName);
    return it == slots_.constEnd() ? nullptr : &it->entry;
}

QStringList FunctionTable::names() const
{
    QList<const Slot*> ordered;
    ordered.reserve(slots_.size());
    for (const Slot& slot : slots_)
        ordered.append(&slot);
    // Sequence numbers are unique across the table, so no two rows tie: group 0 with sequence 9
    // still comes before group 1 with sequence 2.
    std::sort(ordered.begin(), ordered.end(), [](const Slot* a, const Slot* b) {
        if (a->group != b->group)
            return int(a->group) < int(b->group);
        return a->sequence < b->sequence;
    });
    QStringList out;
    out.reserve(ordered.size());
    for (const Slot* slot : ordered)
        out.append(slot->entry.name);
    return out;
}

} // namespace tolv
