#pragma once
// tolv::Engine: the production engine. It holds the switcher state, a copy of
// the settings and the function table through which every change of the
// production passes (tolv::Engine::dispatch).
//
// Threads: one engine lives on the GUI thread for the whole run. Every member
// function, the clock included, is called on that thread only and takes no
// locks; other threads bring their calls to the GUI thread with queued calls.

#include "engine/clock.h"
#include "engine/functioncall.h"
#include "engine/services.h"
#include "engine/settings/settings.h"
#include "engine/switcherstate.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QUuid>
#include <memory>
#include <optional>

namespace tolv {

class Engine : public QObject {
    Q_OBJECT

public:
    explicit Engine(std::shared_ptr<Clock> clock = nullptr, const Settings& settings = Settings(),
                    QObject* parent = nullptr);
    ~Engine() override;

    // --- settings, state, revisions ---------------------------------------
    const Settings& settings() const { return settings_; }
    void setSettings(const Settings& settings);
    const SwitcherState& state() const { return state_; }
    quint64 renderRevision() const { return renderRevision_; }
    quint64 stateRevision() const { return stateRevision_; }
    const std::shared_ptr<Clock>& clock() const { return clock_; }

    // Raises renderRevision; with stateToo also stateRevision and stateChanged.
    void changed(bool stateToo);
    // The input list or an input's settings changed.
    void inputsDirty();

    // --- function table and dispatch -------------------------------------
    void reg(const QString& name, FunctionHandler handler, bool transition = false);
    const FunctionEntry* findRegistryEntry(const QString& lowerName) const;
    // Names in registration order, as registered (the table's own order is a hash).
    QStringList functionNames() const { return registrationOrder_; }

    FunctionResult dispatch(const FunctionCall& call);
    FunctionResult dispatch(const QString& function, const QString& input = QString(),
                            const QString& value = QString(), const QString& duration = QString(),
                            const QString& selectedName = QString(), const QString& mix = QString(),
                            Origin origin = Origin::External);
    // Lookup and run only, without the bookkeeping of dispatch.
    FunctionResult execute(const FunctionCall& call);
    // Runs the calls deferred while a transition ran.
    void processQueue();
    int queuedCallCount() const { return int(queue_.size()); }

    // --- input lookup -----------------------------------------------------
    int numberOf(const QUuid& key) const;
    const InputItem* input(const QUuid& key) const;
    const InputItem* inputAt(int number) const;
    QUuid resolveInput(const QString& text, QString* error = nullptr) const;
    QUuid resolveOrPreview(const QString& text, QString* error = nullptr) const;

    FunctionResult addAiInput(const QString& value, Origin origin);
    QUuid lastAddedKey() const { return lastAddedKey_; }

    // --- services the engine does not own ----------------------------------
    void setOutputControl(OutputControl* s) { outputControl_ = s; }
    void setRecordingControl(RecordingControl* s) { recordingControl_ = s; }
    void setReplayControl(ReplayControl* s) { replayControl_ = s; }
    void setCallControl(CallControl* s) { callControl_ = s; }
    void setControlDevices(ControlDevices* s) { controlDevices_ = s; }
    void setScriptRunner(ScriptRunner* s) { scriptRunner_ = s; }
    OutputControl* outputControl() const { return outputControl_; }
    RecordingControl* recordingControl() const { return recordingControl_; }
    ReplayControl* replayControl() const { return replayControl_; }
    CallControl* callControl() const { return callControl_; }
    ControlDevices* controlDevices() const { return controlDevices_; }
    ScriptRunner* scriptRunner() const { return scriptRunner_; }

    // Optional device lookup filled by the start-up code (kind, text -> id, name).
    std::function<bool(int kind, const QString& text, QString& id, QString& name, QString& error)> deviceResolver;

    // --- hooks of the feature areas (each defined in its owner's folder) ----
    FunctionResult executeMix(const FunctionCall& call);
    QString youtubeDirectRefusal(const FunctionCall& call) const;
    void noteAiOverride(const FunctionCall& call, const QUuid& preview, const QUuid& program, bool before);
    void runDueTriggers();
    bool hasPlaceholders() const { return !placeholders_.isEmpty(); }
    void adoptPlaceholder(const QUuid& added);
    void notePlaceholderTouched(const FunctionCall& call);

signals:
    void stateChanged();
    void inputsChanged();
    void functionExecuted(const tolv::FunctionCall& call, const tolv::FunctionResult& result);
    void snapshotRequested(const QString& path);
    void inputSnapshotRequested(const QUuid& key, const QString& path);
    void mediaSeekRequested(const QUuid& key, qint64 positionMs);
    void playbackProgress();
    void metersChanged();
    void audioMixerToggleRequested();
    void inputPreviewToggleRequested(const QUuid& key);
    void recordingChanged();
    void presetChanged();
    void settingsChanged();
    void shortcutsChanged();
    void outputsChanged();
    void recordingLogNote(const QString& tag);
    void dataSourceFetchRequested(const QString& name, const QString& url);
    void dataSourcesChanged();
    void scriptsChanged();
    void activatorsChanged();
    void triggerExecuted(const QUuid& source, const QString& event, const tolv::FunctionCall& call,
                         const tolv::FunctionResult& result);
    void replayChanged();
    void replayShowHideRequested();
    void replayEventsCompleted(int channel);
    void replayMessage(const QString& text);
    void callManagerToggleRequested();
    void callConnectionChanged(const QUuid& input, bool connected);
    void aiCameraChanged(const QUuid& input);
    void commentsChanged(const QUuid& input);
    void newsChanged();
    void overlayStatusChanged();

private:
    // Tests reach the state directly through this accessor (defined in tests only).
    friend struct EngineTestAccess;

    // Fills the function table in its fixed order.
    void registerFunctions();
    void registerCoreFunctions();
    void registerDynamicSlotFunctions();

    // The register methods of the feature areas, called in this order.
    void registerMediaFunctions();
    void registerAudioFunctions();
    void registerPresetFunctions();
    void registerOutputFunctions();
    void registerTitleFunctions();
    void registerInputTypeFunctions();
    void registerDataSourceFunctions();
    void registerControlFunctions();
    void registerVideoFunctions();
    void registerExtrasFunctions();
    void registerReplayFunctions();
    void registerAudio2Functions();
    void registerCallFunctions();
    void registerCommentFunctions();
    void registerShellFunctions();
    void registerYouTubeFunctions();
    void registerAiFunctions();
    void registerAiAudioFunctions();
    void registerLivePenFunctions();
    void registerNewsFunctions();
    void registerLayoutFunctions();
    void registerNewsGfxFunctions();
    void registerQuoteCardFunctions();
    void registerQuoteLibraryFunctions();
    void registerGraphicFunctions();
    void registerNdiFunctions();

    quint64 stateRevision_ = 1;
    std::shared_ptr<Clock> clock_;
    Settings settings_;
    SwitcherState state_;
    QHash<QString, FunctionEntry> functions_;
    QStringList registrationOrder_;
    QList<FunctionCall> queue_;
    qint64 fadeStartMs_ = 0;
    double fadeStartLevel_ = 0.0;
    quint64 renderRevision_ = 1;
    QUuid lastAddedKey_;
    QList<QUuid> placeholders_;
    bool processingQueue_ = false;

    OutputControl* outputControl_ = nullptr;
    RecordingControl* recordingControl_ = nullptr;
    ReplayControl* replayControl_ = nullptr;
    CallControl* callControl_ = nullptr;
    ControlDevices* controlDevices_ = nullptr;
    ScriptRunner* scriptRunner_ = nullptr;
};

} // namespace tolv
