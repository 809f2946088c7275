#pragma once
// tolv::Area: a feature area plugged into the engine, the way a module fills
// a table of callbacks. An area registers its functions, may take or refuse a
// call before the function table sees it and hears about each call after it
// ran, advances on the frame tick, adds its parts to the scenes, builds the
// inputs of the kinds it owns, reads and writes its parts of the preset and
// writes its parts of the state document. Every hook has a default that does
// nothing, so an area overrides only what it uses.
//
// An area reaches the engine only through its tolv::AreaContext (state,
// inputs, change marks, dispatch, clock, settings, and the engine's public
// operations); other areas it reaches through the hooks the engine runs over
// every area (AreaContext::areas()).
//
// Areas are made by factories that the application installs once
// (tolv::installAreas); every engine built afterwards makes its own areas, in
// the installed order, right after its own functions, and owns them. Engines
// are also made for a moment (a new production, the list of function names),
// so an area's constructor starts nothing and reaches no service. An area
// that is not built has no object: its functions answer "No suitable
// Function could be found." and its hooks are simply not run.
//
// Threads: areas live on the GUI thread with their engine; every hook is
// called there and takes no locks.

#include "engine/functiontable.h"
#include "engine/model/functioncall.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace tolv {

class AreaContext;
class Engine;
struct InputItem;
struct InputLook;
struct InputTrigger;
struct OverlayStatus;
struct PresetData;
struct Scene;

namespace preset {
class Section;
}

// The steps of building a scene, in the order the engine runs them; each step
// runs every area in area order.
enum class SceneStep {
    Looks,     // the looks of the inputs, Mix inputs, overlay looks, stinger order
    Layers,    // layers of the extra, live pen and layout inputs
    Morph,     // the Merge transition's morph of shared layers
    PlayerRules,  // the YouTube player rules, over everything the steps above added
    Graphics,  // news graphics; on preview also guides and staged pictures
};

// The steps of the frame tick that belong to the areas.
enum class TickStep {
    BeforeFade,  // after media: titles, video, replay
    AfterFade,   // after fade to black: extras, control, YouTube, AI, news graphics, news, layout
    Settled,     // after the render revision was raised: overlay status
};

// Where an area's text goes in the XML state document.
enum class StatePlace {
    InputAttributes,  // attributes of an input element, each with its leading blank
    InputChildren,    // child elements of an input element
    AfterTransitions, // elements after <transitions> (the Mix inputs)
    Production,       // elements after <audio>
};

class Area {
public:
    virtual ~Area() = default;

    // A short ASCII name: "video", "outputs", "extras", ...; also the key of
    // the area's part of a preset.
    virtual QString name() const = 0;

    // --- functions ------------------------------------------------------------
    // Called once, when the engine makes the area.
    virtual void registerFunctions(FunctionTable& table) {}

    // --- calls ----------------------------------------------------------------
    // Asked before the function table: an answer takes the call (a call aimed
    // at a Mix input) or refuses it; nullopt leaves it to the next area and
    // then to the table.
    virtual std::optional<FunctionResult> routeCall(const FunctionCall& call) { return std::nullopt; }
    // Around every dispatched call (not the calls run from the queue):
    // before it runs, and after it ran with its result, before the engine
    // reports it. previewBefore and programBefore are the keys at the start.
    virtual void beforeCall(const FunctionCall& call) {}
    virtual void afterCall(const FunctionCall& call, const FunctionResult& result, const QUuid& previewBefore,
                           const QUuid& programBefore) {}
    // After a call was reported, and after an input event: run what became due.
    virtual void runDue() {}

    // --- frame tick and scenes ------------------------------------------------
    // moved: the tick's shared flag; set it when a picture changed, never clear it.
    virtual void tick(TickStep step, qint64 nowMs, bool& moved) {}
    virtual void addToScene(SceneStep step, Scene& scene, bool programme) const {}
    // Adds what the area puts into one input's look (masks, an underlay).
    virtual void adjustLook(const InputItem& item, InputLook& look) const {}

    // --- inputs ---------------------------------------------------------------
    // AddInput of a kind word the core does not know: true when the area took
    // the kind and filled the item (an error text set fails the call).
    virtual bool buildInput(const QString& kind, const QString& fields, InputItem& item, QString& error) { return false; }
    // AddInput of a kind that adds inputs its own way (several at once).
    // held: a caller on the network without the API password asked
    // (FunctionCall::untrustedPeer); the engine holds what it adds.
    virtual std::optional<FunctionResult> addInputs(const QString& kind, const QString& fields, bool held)
    {
        return std::nullopt;
    }
    // RemoveInput of an input the area removes its own way.
    virtual std::optional<FunctionResult> removeInput(const QUuid& key) { return std::nullopt; }
    // A playback function on an input whose transport the area drives.
    virtual std::optional<FunctionResult> playback(const FunctionCall& call, InputItem& item) { return std::nullopt; }
    // The media of a list input ended: true when the area moved the list on
    // (or stopped it) itself.
    virtual bool mediaEnded(InputItem& item) { return false; }
    // True when another input's picture shows this input on air.
    virtual bool shownElsewhere(const QUuid& key) const { return false; }
    // The input drawn under this one (a quote card's staged underlay); null for none.
    virtual QUuid underlayOf(const InputItem& item) const { return QUuid(); }
    // Something happened to an input ("OnCompletion", ...).
    virtual void inputEvent(const QUuid& key, const QString& event) {}
    // One trigger of an input fell due by another area's rule (a countdown
    // passed the trigger's time): the area that runs triggers queues it, due
    // at nowMs plus its delay, as fired by event.
    virtual void queueTrigger(const QUuid& key, const QString& event, const InputTrigger& trigger, qint64 nowMs) {}

    // --- switching events -----------------------------------------------------
    virtual void transitionStarted(const QUuid& from, const QUuid& to) {}
    virtual void overlaysChanged() {}
    // An input goes in on an overlay channel.
    virtual void overlayIn(const QUuid& key) {}
    // A channel goes out: true when the area plays the out animation itself.
    virtual bool overlayOut(int channel) { return false; }

    // --- overlay status -------------------------------------------------------
    // The overlay status of the programme bus (true) or the preview bus, from
    // the area that keeps it (engine/model/overlaystatus.h); null from every
    // other area. The pointer stays valid until the next call for that bus.
    virtual const OverlayStatus* overlayStatus(bool programme) const { return nullptr; }

    // --- presets --------------------------------------------------------------
    // The area's elements of the preset file; null when it has none.
    virtual const preset::Section* presetSection() const { return nullptr; }
    // Puts the area's production-wide part into the preset value.
    virtual void savePreset(PresetData& data) const {}
    // Takes the area's part from an opened preset (its defaults when absent).
    virtual void loadPreset(const PresetData& data) {}
    // A preset a caller on the network without the API password opens, before
    // it is taken: it points no secret of the operator's at another
    // destination (callers/secretdestination.h). An input of the area's
    // kinds that the production in force holds too (the same key), that keeps
    // such a secret there or brings one from the secret store, and that the
    // preset would point elsewhere keeps the destination in force. Answers
    // how many inputs did.
    virtual int keepSecretDestinations(PresetData& data) const { return 0; }

    // --- state document -------------------------------------------------------
    // item is the input being written, null for AfterTransitions and
    // Production. The text pieces are in engine/xmltext.h.
    virtual void writeState(StatePlace place, const InputItem* item, QString& out) const {}
};

// Makes one area for an engine.
using AreaFactory = std::function<std::unique_ptr<Area>(AreaContext& context)>;

// The factories every engine built from now on uses, in area order; the
// application installs its list once at start-up, tests install what they
// test. Replaces the earlier list.
void installAreas(QList<AreaFactory> factories);
const QList<AreaFactory>& installedAreas();

// The overlay status of the programme bus (true) or the preview bus, from
// the first of the engine's areas that keeps one (Area::overlayStatus); an
// empty status when none does. The reference stays valid until the next
// call for that bus.
const OverlayStatus& overlayStatus(const Engine& engine, bool programme);

} // namespace tolv
