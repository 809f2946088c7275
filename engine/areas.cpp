// The feature areas of an engine: the installed factories, the context they
// get, and the hooks the engine runs over every area.
#include "engine/area.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/overlaystatus.h"

namespace tolv {

namespace {

QList<AreaFactory>& factories()
{
    // Built on first use, so a call from another file's static initialiser still finds a ready
    // list.
    static QList<AreaFactory> list;
    return list;
}

} // namespace

void installAreas(QList<AreaFactory> list)
{
    factories() = std::move(list);
}

const QList<AreaFactory>& installedAreas()
{
    return factories();
}

const OverlayStatus& overlayStatus(const Engine& engine, bool programme)
{
    for (const Area* area : engine.areas()) {
        if (const OverlayStatus* status = area->overlayStatus(programme))
            return *status;
    }
    // Static because the caller gets a reference; both buses and all engines share it.
    static const OverlayStatus empty;
    return empty;
}

// --- the context ---------------------------------------------------------------

const SwitcherState& AreaContext::state() const { return engine_.state_; }
SwitcherState& AreaContext::mutableState() const { return engine_.state_; }
const InputItem* AreaContext::input(const QUuid& key) const { return engine_.input(key); }
InputItem* AreaContext::mutableInput(const QUuid& key) const { return engine_.mutableInput(key); }
QUuid AreaContext::resolveInput(const QString& text, QString* error) const
{
    return engine_.resolveInput(text, error);
}
void AreaContext::changed(bool stateToo) const { engine_.changed(stateToo); }
void AreaContext::inputsDirty() const { engine_.inputsDirty(); }
FunctionResult AreaContext::appendInput(InputItem item) const
{
    // Checked before anything changes, so a refused input leaves the list and lastAddedKey_ as
    // they were.
    if (engine_.state_.inputs.size() >= kMaxInputs)
        return FunctionResult::failure(tooManyInputsMessage());
    // Copied out first, since item is moved into the list before the key is needed.
    const QUuid key = item.key;
    item.title = cutName(item.title);
    engine_.state_.inputs.append(std::move(item));
    engine_.lastAddedKey_ = key;
    // Comes last, so a slot connected directly already finds the input in the list and its key in
    // lastAddedKey_.
    engine_.inputsDirty();
    return FunctionResult::success();
}
FunctionResult AreaContext::appendNewInput(InputItem item, NewInputSound sound) const
{
    return engine_.insertNewInput(std::move(item), sound == NewInputSound::Defaults);
}
void AreaContext::setLastAddedKey(const QUuid& key) const { engine_.lastAddedKey_ = key; }
FunctionResult AreaContext::dispatch(const FunctionCall& call) const { return engine_.dispatch(call); }
qint64 AreaContext::now() const { return engine_.clock_->now(); }
const Settings& AreaContext::settings() const { return engine_.settings_; }
const QList<Area*>& AreaContext::areas() const { return engine_.areaList_; }

// --- the engine's side -------------------------------------------------------------

void Engine::makeAreas()
{
    // Made before the factories run, since each of them is handed a reference to it.
    context_ = std::make_unique<AreaContext>(*this);
    for (const AreaFactory& make : installedAreas()) {
        std::unique_ptr<Area> area = make(*context_);
        // A factory may answer null to leave its area out of this engine: nothing is registered
        // and no hook runs for it.
        if (!area)
            continue;
        area->registerFunctions(functions_);
        // areaList_ holds plain pointers for the hook loops, while areas_ owns the objects. The
        // pointer is taken before the move empties area.
        areaList_.append(area.get());
        areas_.push_back(std::move(area));
    }
}

std::optional<FunctionResult> Engine::routeToAreas(const FunctionCall& call)
{
    // The first answer ends the search, so an area installed earlier can keep a call from the
    // later ones. as_const keeps the loop from detaching the shared list.
    for (Area* area : std::as_const(areaList_)) {
        if (std::optional<FunctionResult> answer = area->routeCall(call))
            return answer;
    }
    return std::nullopt;
}

void Engine::adjustLook(const InputItem& item, InputLook& look) const
{
    // The areas work on the same look in turn, so a later one sees what the earlier ones put in.
    for (const Area* area : areaList_)
        area->adjustLook(item, look);
}

QUuid Engine::underlayOf(const InputItem& item) const
{
    for (const Area* area : areaList_) {
        // A null key means this area has no underlay for the item; the first real key wins.
        const QUuid key = area->underlayOf(item);
        if (!key.isNull())
            return key;
    }
    return QUuid();
}

void Engine::transitionStarted(const QUuid& from, const QUuid& to)
{
    for (Area* area : std::as_const(areaList_))
        area->transitionStarted(from, to);
}

void Engine::overlaysChanged()
{
    for (Area* area : std::as_const(areaList_))
        area->overlaysChanged();
}

bool Engine::shownElsewhere(const QUuid& key) const
{
    for (const Area* area : areaList_) {
        if (area->shownElsewhere(key))
            return true;
    }
    return false;
}

void Engine::inputEvent(const QUuid& key, const QString& event)
{
    for (Area* area : std::as_const(areaList_))
        area->inputEvent(key, event);
    // A second pass, so that every area has heard the event before any runs its due work. Work
    // that a later area queues with an earlier one during the first pass is then still picked up
    // here.
    for (Area* area : std::as_const(areaList_))
        area->runDue();
}

} // namespace tolv
