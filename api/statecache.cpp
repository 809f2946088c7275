/*
 * Keeps one built state document for an engine and shares its text, UTF-8 bytes and query tree
 * among those who ask. Engine signals either drop it or mark it as moved, and text() decides
 * whether it still holds or must be built again. The bytes and the query tree derive from that
 * text, so both go through text() first. The references handed out lead to members that a later
 * rebuild or signal changes.
 */
#include "api/statecache.h"

#include "api/statexml.h"
#include "api/xpath.h"
#include "engine/engine.h"

namespace tolv {

SharedStateDocument::SharedStateDocument(const Engine& engine, QObject* parent)
    : QObject(parent)
    , engine_(engine)
{
    // What the document shows that may change without a revision.
    for (auto signal : {&Engine::stateChanged, &Engine::inputsChanged, &Engine::recordingChanged,
                        &Engine::outputsChanged, &Engine::overlayStatusChanged, &Engine::presetChanged,
                        &Engine::settingsChanged, &Engine::replayChanged, &Engine::dataSourcesChanged})
        connect(&engine_, signal, this, &SharedStateDocument::forget);
    connect(&engine_, &Engine::functionExecuted, this, &SharedStateDocument::forget);
    // Meters and playback only mark the document, so that it can be held for a while as they move.
    connect(&engine_, &Engine::metersChanged, this, &SharedStateDocument::metersMoved);
    connect(&engine_, &Engine::playbackProgress, this, &SharedStateDocument::playbackMoved);
}

SharedStateDocument::~SharedStateDocument() = default;

SharedStateDocument& SharedStateDocument::of(const Engine& engine)
{
    auto* shared = engine.findChild<SharedStateDocument*>(QString(), Qt::FindDirectChildrenOnly);
    // The engine becomes the parent and so deletes the object; later calls find it among the
    // children.
    if (!shared)
        shared = new SharedStateDocument(engine, const_cast<Engine*>(&engine));
    return *shared;
}

bool SharedStateDocument::fresh() const
{
    if (!built_ || stateRevision_ != engine_.stateRevision() || renderRevision_ != engine_.renderRevision())
        return false;
    const qint64 age = engine_.clock()->now() - builtAt_;
    // A moved document is held in proportion to its build time, so one that took twice as long is
    // kept twice as long, within the kFreshMs limit. A build measured as 0 gives no hold.
    return age < kFreshMs && !(moved_ && age >= kMovingHold * buildMs_);
}

// The last text and bytes and the revisions stay, as the next build compares against them.
void SharedStateDocument::forget()
{
    built_ = false;
    moved_ = false;
    text_.clear();
    bytes_.clear();
    queries_.reset();
    meters_.clear();
}

void SharedStateDocument::metersMoved()
{
    // Levels that stay (silence stays silence) change nothing the document shows.
    if (built_ && !moved_ && meterLevels() != meters_)
        moved_ = true;
}

void SharedStateDocument::playbackMoved()
{
    if (built_)
        moved_ = true;
}

std::vector<float> SharedStateDocument::meterLevels() const
{
    const SwitcherState& state = engine_.state();
    std::vector<float> levels;
    // Nine values per input, six for master and headphones, two per bus.
    levels.reserve(size_t(state.inputs.size()) * 9 + 6 + 2 * size_t(kAudioBuses));
    for (const InputItem& item : state.inputs) {
        levels.insert(levels.end(), {item.meterF1, item.meterF2, item.audio.meters.left, item.audio.meters.right,
                                     item.aiLive.aiGainDb, float(item.aiLive.active), float(item.aiLive.talking),
                                     float(item.aiLive.heard), float(item.aiLive.ducking)});
    }
    levels.insert(levels.end(), {state.masterMeters.left, state.masterMeters.right, state.audioMix.master.meters.left,
                                 state.audioMix.master.meters.right, state.headphonesMeters.left,
                                 state.headphonesMeters.right});
    for (const AudioBusState& bus : state.audioMix.buses)
        levels.insert(levels.end(), {bus.meters.left, bus.meters.right});
    return levels;
}

const QString& SharedStateDocument::text()
{
    if (!fresh()) {
        // Must precede the isDetached() test: it gives up bytes_, so lastBytes_ counts as shared
        // only if a copy is held elsewhere.
        forget();
        const qint64 start = engine_.clock()->now();
        // The same moment as the build before (time or the moving parts
        // moved on, nothing else): its words are likely the same, and worth
        // comparing while answers still hold that document.
        const bool sameRevisions = builds_ > 0 && stateRevision_ == engine_.stateRevision()
            && renderRevision_ == engine_.renderRevision() && !lastBytes_.isNull() && !lastBytes_.isDetached();
        text_ = buildStateXml(engine_);
        ++builds_;
        built_ = true;
        stateRevision_ = engine_.stateRevision();
        renderRevision_ = engine_.renderRevision();
        builtAt_ = engine_.clock()->now();
        buildMs_ = builtAt_ - start;
        meters_ = meterLevels();
        // The same words as before: the readers of the one before share it.
        if (sameRevisions && text_ == lastText_) {
            text_ = lastText_;
            // With the bytes taken over too, bytes() has nothing to convert.
            bytes_ = lastBytes_;
        } else {
            lastText_ = text_;
            // These bytes belong to the older text and must not be paired with the new one.
            lastBytes_.clear();
        }
    }
    return text_;
}

const QByteArray& SharedStateDocument::bytes()
{
    // Comes before the null test, because a rebuild clears or replaces bytes_.
    const QString& document = text();
    if (bytes_.isNull()) {
        bytes_ = document.toUtf8();
        lastBytes_ = bytes_;
    }
    return bytes_;
}

std::shared_ptr<XPathDocument> SharedStateDocument::queries()
{
    const QString& document = text();
    // Callers share ownership, so a query tree in use outlives forget().
    if (!queries_)
        queries_ = std::make_shared<XPathDocument>(document);
    return queries_;
}

} // namespace tolv

#include "moc_statecache.cpp"
