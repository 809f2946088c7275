#include "api/statecache.h"

#include "api/statexml.h"
#include "engine/engine.h"

namespace tolv {

SharedStateDocument::SharedStateDocument(const Engine& engine, QObject* parent)
    : QObject(parent)
    , engine_(engine)
{
    // What the document shows that may change without a revision.
    for (auto signal : {&Engine::stateChanged, &Engine::inputsChanged, &Engine::metersChanged,
                        &Engine::playbackProgress, &Engine::recordingChanged, &Engine::outputsChanged,
                        &Engine::overlayStatusChanged, &Engine::presetChanged, &Engine::settingsChanged,
                        &Engine::replayChanged, &Engine::dataSourcesChanged})
        connect(&engine_, signal, this, &SharedStateDocument::forget);
    connect(&engine_, &Engine::functionExecuted, this, &SharedStateDocument::forget);
}

bool SharedStateDocument::fresh() const
{
    return built_ && stateRevision_ == engine_.stateRevision() && renderRevision_ == engine_.renderRevision()
        && engine_.clock()->now() - builtAt_ < kFreshMs;
}

void SharedStateDocument::forget()
{
    built_ = false;
    text_.clear();
    bytes_.clear();
}

const QString& SharedStateDocument::text()
{
    if (!fresh()) {
        forget();
        text_ = buildStateXml(engine_);
        built_ = true;
        stateRevision_ = engine_.stateRevision();
        renderRevision_ = engine_.renderRevision();
        builtAt_ = engine_.clock()->now();
    }
    return text_;
}

const QByteArray& SharedStateDocument::bytes()
{
    const QString& document = text();
    if (bytes_.isNull())
        bytes_ = document.toUtf8();
    return bytes_;
}

} // namespace tolv

#include "moc_statecache.cpp"
