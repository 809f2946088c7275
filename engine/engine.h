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
#include "engine/scene.h"
#include "engine/services.h"
#include "engine/settings/settings.h"
#include "engine/switcherstate.h"
#include "control/preset_control.h"
#include "datasources/preset_datasources.h"
#include "news/preset_news.h"
#include "video/scenevideo.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QUuid>
#include <array>
#include <memory>
#include <optional>

namespace tolv {

struct PresetData;
namespace preset {
struct MissingFile;
}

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

    // The display names of every function of a freshly built engine, sorted
    // without regard to case.
    static QStringList supportedFunctions();

    // --- scenes (scenes.cpp) ------------------------------------------------
    // What programme and preview show this frame, built fresh on every call.
    Scene programScene() const;
    Scene previewScene() const;
    // The layer of overlay channel index 0 to 15 showing key at progress.
    SceneLayer layerFor(int channel, const QUuid& key, double progress, const QString& effect) const;

    // --- dynamic slots: texts that shortcuts refer to, index 0 to 3 ---------
    static constexpr int kDynamicSlots = 4;
    QString dynamicInput(int index) const;
    QString dynamicValue(int index) const;

    FunctionResult addAiInput(const QString& value, Origin origin);
    QUuid lastAddedKey() const { return lastAddedKey_; }

    // --- adding and removing inputs (functions_inputs.cpp) -----------------
    // AddInput: builds the input that the call's Value describes and appends it.
    FunctionResult addInput(const FunctionCall& call);
    // RemoveInput: removes the call's Input and keeps a copy for Undo.
    FunctionResult removeInput(const FunctionCall& call);
    // Undo: puts the input removed last back at its old number.
    FunctionResult undo();
    // Drops preview, programme and overlay references to an input key.
    void forgetInput(const QUuid& key);
    static constexpr int kUndoLimit = 20;

    // --- the input list as a list (functions_inputlist.cpp) ----------------
    FunctionResult setInputName(const FunctionCall& call);
    FunctionResult moveInput(const FunctionCall& call);
    FunctionResult setInputProperty(const FunctionCall& call);

    // --- frame tick, transitions, fader and fade to black (tick.cpp) --------
    // Advances everything that moves with time by one frame; called once per
    // rendered frame by the render engine.
    void tick();
    // The one entry of every transition function: starts, queues, re-times or
    // ignores a transition to the call's Input (else the preview input).
    FunctionResult requestTransition(const FunctionCall& call, const QString& effect, int durationMs,
                                     const QString& source, int button);
    // Puts an input on programme at once; the old programme goes to preview.
    FunctionResult cutTo(const QUuid& key);
    // Hands over preview and programme at the end of a transition or a cut.
    void completeTransition(QUuid newPreview, QUuid newProgram);
    // Completes a running transition at once; nothing when none runs.
    void finishTransitionNow();
    // The T-bar: Value 0 to 255 moves, completes or cancels a manual transition.
    FunctionResult setFader(const FunctionCall& call);
    // Turns fade to black on or off; the tick fades from the level reached.
    void toggleFadeToBlack();
    static constexpr int kQueueLimit = 8;

    // --- overlay channels, index 0 to 15 (overlays.cpp) --------------------
    void overlayIn(int channel, const QUuid& key);
    void overlayOut(int channel);
    void overlayClear(int channel);
    void startOverlayAnim(int channel, OverlayAnim anim);
    FunctionResult overlayToggle(int channel, const FunctionCall& call);
    FunctionResult overlayInOnly(int channel, const FunctionCall& call);
    FunctionResult previewOverlay(int channel, const FunctionCall& call);
    FunctionResult overlayLast(int channel);
    FunctionResult overlayZoom(int channel);

    // --- media playback and audio state (media.cpp) ------------------------
    // A writable input, or none; the caller calls changed() itself.
    InputItem* mutableInput(const QUuid& key);
    // Positions a playable item (clamped to 0..duration) and asks its source to seek.
    void seek(InputItem& item, qint64 ms);
    // Starts an item, from 0 when it had completed.
    void play(InputItem& item);
    // Prepares an input about to go on air (auto restart and auto play).
    void goingOnAir(const QUuid& key);
    // Applies auto pause and automatic audio to inputs whose on-air state may have changed.
    void onAirSettled(const QList<QUuid>& keys);
    // Advances the input and master volume fades, then the bus fades.
    void tickMedia(qint64 nowMs, bool& moved);
    // Reports of the media sources (GUI thread); -1 = not known.
    void reportPlayback(const QUuid& key, qint64 positionMs, qint64 durationMs);
    void reportMediaEnded(const QUuid& key);
    void reportMediaError(const QUuid& key, const QString& text);
    void updateMeters(const QHash<QUuid, MeterValues>& meters, const MeterValues& master);
    void setRecordingStatus(bool recording, const QString& text);
    qint64 recordingSeconds() const;

    // --- shortcuts (shortcuts.cpp) -----------------------------------------
    const QList<Shortcut>& shortcuts() const { return shortcuts_; }
    // Replaces the whole list and emits shortcutsChanged.
    void setShortcuts(const QList<Shortcut>& shortcuts);
    // Runs the entries bound to the key text (case sensitive); when any of
    // them is preset-only, only those. Answers how many ran.
    int runShortcut(const QString& text);
    // Runs one entry as an operator's call, with "Dynamic1".."Dynamic4" in
    // Input or Value replaced by the dynamic slots.
    FunctionResult runShortcutEntry(const Shortcut& entry);

    // --- guards and recording of the media functions (functions_media.cpp) --
    // Runs change on the call's Input (empty = preview) when it can play, then
    // marks the state changed; answers the lookup or "not a media file" failure.
    FunctionResult withPlayable(const FunctionCall& call, const std::function<void(InputItem&)>& change);
    // Runs handler on the call's Input (empty = preview) when it has sound and
    // marks the state changed when the handler succeeds.
    FunctionResult withAudio(const FunctionCall& call, const std::function<FunctionResult(InputItem&)>& handler);
    // Asks the recording service to start or stop; see StartRecording/StopRecording.
    FunctionResult startRecording();
    FunctionResult stopRecording();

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

    // --- timed video state, advanced by tickVideo (video/engine_video.cpp) ---
    // Running layer animations, in the order they were started.
    QList<LayerAnimation> layerAnimations;
    // Running Mix input transitions, in the order they were started.
    QList<MixTransition> mixTransitions;
    // End time of stinger 1 to 8 on the engine clock; -1 = none.
    std::array<qint64, 8> stingerEndTimes{-1, -1, -1, -1, -1, -1, -1, -1};
    // The alert on show: 0 none, 1 low volume, 2 fade to black, 3 not recording.
    int alert = 0;

    // Optional device lookup filled by the start-up code (kind, text -> id, name).
    std::function<bool(int kind, const QString& text, QString& id, QString& name, QString& error)> deviceResolver;

    // --- hooks of the feature areas (each defined in its owner's folder) ----
    FunctionResult executeMix(const FunctionCall& call);
    // Status reports of the outputs; each marks the state changed and, where
    // the output's status changed, emits outputsChanged.
    void setStreamStatus(int slot, StreamStatus status, const QString& message);
    void setRazuzOvurovStatus(bool on);
    void setSrtOutputStatus(int index, bool on, const QString& message);
    void setExternalStatus(bool on);
    void setRecording2Status(bool on, const QString& path);
    // Makes the full-screen output's source word follow full-screen route 1;
    // signals nothing.
    void syncFullscreenSource();
    // Replaces the output configuration when it differs; then emits
    // outputsChanged only.
    void setOutputConfig(const OutputConfig& config);
    // Reads the route of an output setter from the call's Value (and Input,
    // Mix) into *route; on failure *route is untouched.
    FunctionResult parseRoute(const FunctionCall& call, OutputRoute* route) const;

    // Transport functions on a Replay or ReplayPreview input.
    FunctionResult replayInputPlayback(const FunctionCall& call, InputItem& item);
    QString youtubeDirectRefusal(const FunctionCall& call) const;
    void noteAiOverride(const FunctionCall& call, const QUuid& preview, const QUuid& program, bool before);
    void runDueTriggers();
    void fireTrigger(const QUuid& key, const QString& event);
    void controlTransition(const QUuid& from, const QUuid& to);
    void controlOverlays();
    void titleOverlayIn(const QUuid& key);
    bool titleOverlayOut(int channel);
    bool youtubeShownByOthers(const QUuid& key) const;
    bool youtubePictureOnAir(const QUuid& key) const;
    QUuid quoteUnderlay(const QUuid& key, const news::QuoteSettings* settings = nullptr) const;
    bool listMediaEnded(InputItem& item);
    void applyNewInputAudioDefaults(InputItem& item);
    // Input kinds of other areas: true when the area took the kind word; an
    // error text set by it fails the AddInput call.
    bool addInputExtra(const QString& kind, const QString& fields, InputItem& item, QString& error);
    bool addInputNdi(const QString& kind, const QString& fields, InputItem& item, QString& error);
    bool addInputCall(const QString& kind, const QString& fields, InputItem& item, QString& error);
    bool addInputComments(const QString& kind, const QString& fields, InputItem& item, QString& error);
    FunctionResult addReplayInput(const QString& fields);
    // True for the two inputs of an open instant-replay session.
    bool isReplayPairInput(const QUuid& key) const;
    // The parts of the scenes that the feature areas add.
    void addVideoToScene(Scene& scene) const;
    // Called only by addVideoToScene: the morph of shared layers during a Merge transition.
    void addMergeMorph(Scene& scene) const;
    // What the extras, the live pen and the news layout add (addVideoToScene
    // calls them in this order), and the news source masks of one input's look.
    void addExtrasToScene(Scene& scene) const;
    void addLivePenToScene(Scene& scene) const;
    void addLayoutToScene(Scene& scene) const;
    void addNewsMasks(const InputItem& item, InputLook& look) const;
    void addNewsToScene(Scene& scene, bool programme) const;
    void addLayoutGuides(Scene& scene) const;
    void substituteStagedQuotes(Scene& scene) const;
    void addNewsStagedToScene(Scene& scene) const;
    FunctionResult removeReplayPair();
    bool hasPlaceholders() const { return !placeholders_.isEmpty(); }
    const QList<QUuid>& placeholders() const { return placeholders_; }
    // Called by dispatch after a successful call while placeholders exist:
    // the operator's added input takes a placeholder's place, and any other
    // call that acts on a placeholder (other than switching it) ends its status.
    void adoptPlaceholder(const QUuid& added);
    void notePlaceholderTouched(const FunctionCall& call);

    // --- presets (presets.cpp) ---------------------------------------------
    // The autosave file: the application's local data folder + "/LastPreset.zevo".
    static QString lastPresetPath();
    // The production as preset data.
    PresetData presetData() const;
    // Replaces the production by the data; path becomes presetPath().
    void loadPresetData(const PresetData& data, const QString& path);
    // Opens a preset file; the production is untouched when it fails.
    FunctionResult openPreset(const QString& file, Origin origin);
    // Replaces the production by two Blank placeholder inputs.
    void newProduction();
    // The preset bytes of the production without the fields that playing
    // media and automatic audio change (muted, position, duration).
    QByteArray presetContent() const;
    void resetPresetBaseline();
    // True when presetContent() differs from the content at the last open,
    // save or new production.
    bool presetDirty() const;
    // Writes the production to lastPresetPath(); presetPath and the baseline
    // stay as they are.
    bool writeLastPreset(QString* error) const;
    // SavePreset: writes the production to the Value's file, else to presetPath().
    FunctionResult savePreset(const QString& value);
    // Absolute path of the file last opened or saved; empty for a new
    // production and for one opened from the autosave file.
    const QString& presetPath() const { return presetPath_; }
    // Installed by the main window: shows the missing media files, may fill
    // their found paths, and answers whether to go on. Called only for the
    // operator's own opens; without it missing files go offline.
    std::function<bool(QList<preset::MissingFile>&)> missingFilesHandler;

    // The production's records that presets carry: scripts and activators
    // (only those marked local belong to the production), play lists, data
    // sources and the news graphics settings.
    const QList<ScriptDef>& scripts() const { return scripts_; }
    void setScripts(const QList<ScriptDef>& scripts);
    const QList<ActivatorDef>& activators() const { return activators_; }
    void setActivators(const QList<ActivatorDef>& activators);
    const QList<PlayListDef>& playLists() const { return playLists_; }
    const DataSourceSet& dataSources() const { return dataSources_; }
    const news::ProductionNews& productionNews() const { return productionNews_; }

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
    void registerSelectionFunctions();    // functions_switching.cpp
    void registerTransitionFunctions();   // functions_switching.cpp
    void registerFadeFunctions();         // functions_fade.cpp
    void registerTransitionButtonFunctions();  // functions_buttons.cpp
    void registerOverlayFunctions();      // functions_overlays.cpp
    void registerOverlaySettingsFunctions();  // functions_overlays.cpp
    void registerSnapshotFunctions();     // functions_buttons.cpp
    void registerAddRemoveFunctions();
    void registerInputListFunctions();    // functions_inputlist.cpp
    void registerPlaybackFunctions();     // functions_media.cpp
    void registerInputAudioFunctions();   // functions_media.cpp
    void registerMasterAudioFunctions();  // functions_media.cpp
    void registerDynamicSlotFunctions();
    // Preset functions that answer before anything is read (functions_presets.cpp).
    FunctionResult lastPreset(Origin origin);
    FunctionResult newPreset();

    // Per-frame ticks of the feature areas, called by tick() in its order.
    void tickTitles(qint64 nowMs, bool& changed);
    void tickVideo(qint64 nowMs, bool& changed);
    void tickReplay(qint64 nowMs, bool& changed);
    void tickExtras(qint64 nowMs, bool& changed);
    void tickControl(qint64 nowMs);
    void tickYouTube();
    void tickAi(qint64 nowMs);
    void tickNewsGfx(qint64 nowMs);
    void tickNews(qint64 nowMs, bool& changed);
    void tickLayout(qint64 nowMs, bool& changed);
    void tickAudio(qint64 nowMs, bool& moved);
    void tickOverlayStatus();

    // Auto restart and auto play of one playable item going on air.
    void prepareForAir(InputItem& item);
    // The device lookup of AddInput (deviceResolver, else the text itself).
    bool resolveDevice(int kind, const QString& text, QString& id, QString& name, QString& error) const;
    // Appends a new input with the defaults of new inputs.
    FunctionResult insertNewInput(InputItem item);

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
    // A removed input and its 0-based position in the list at removal.
    struct RemovedInput {
        InputItem item;
        int position = 0;
    };
    QList<RemovedInput> undoList_;  // oldest first, at most kUndoLimit
    qint64 fadeStartMs_ = 0;
    double fadeStartLevel_ = 0.0;
    quint64 renderRevision_ = 1;
    QUuid lastAddedKey_;
    QList<QUuid> placeholders_;
    QString presetPath_;
    QByteArray presetBaseline_;
    QList<ScriptDef> scripts_;
    QList<ActivatorDef> activators_;
    QList<PlayListDef> playLists_{PlayListDef{}};
    DataSourceSet dataSources_;
    news::ProductionNews productionNews_ = news::productionDefaults();
    std::array<QString, kDynamicSlots> dynamicInputs_;
    std::array<QString, kDynamicSlots> dynamicValues_;
    QList<Shortcut> shortcuts_;  // in the order set; a key may occur more than once
    bool processingQueue_ = false;

    OutputControl* outputControl_ = nullptr;
    RecordingControl* recordingControl_ = nullptr;
    ReplayControl* replayControl_ = nullptr;
    CallControl* callControl_ = nullptr;
    ControlDevices* controlDevices_ = nullptr;
    ScriptRunner* scriptRunner_ = nullptr;
};

} // namespace tolv
