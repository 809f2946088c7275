#pragma once
// tolv::Engine: the production engine. It holds the switcher state, a copy of
// the settings and the function table through which every change of the
// production passes (tolv::Engine::dispatch).
//
// What the feature areas add (their functions, ticks, scene parts, input
// kinds, preset and state-document parts) comes from the tolv::Area objects
// the engine makes from the installed factories (engine/area.h); the engine
// runs their hooks at fixed points and knows nothing else of them.
//
// Threads: one engine lives on the GUI thread for the whole run. Every member
// function, the clock included, is called on that thread only and takes no
// locks; other threads bring their calls to the GUI thread with queued calls.

#include "engine/clock.h"
#include "engine/functiontable.h"
#include "engine/model/functioncall.h"
#include "engine/model/switcherstate.h"
#include "engine/scene.h"
#include "engine/services.h"
#include "engine/settings/settings.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QUuid>
#include <array>
#include <functional>
#include <future>
#include <memory>
#include <vector>

class QThreadPool;

namespace tolv {

class Area;
class AreaContext;
struct PresetData;
namespace platform {
class LowPriorityPool;
}
namespace preset {
struct MissingFile;
struct PresetRead;
class Section;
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
    // Adds a function to the table, in the group the engine registers at the
    // moment (after construction: the last group).
    // What its parameters carry is said on the answer (FunctionTable::Declaration).
    FunctionTable::Declaration reg(const QString& name, FunctionHandler handler, bool transition = false,
                                   FunctionTable::Registration registration = FunctionTable::New);
    const FunctionEntry* findRegistryEntry(const QString& lowerName) const { return functions_.find(lowerName); }
    // The names as first registered, in the table's group order.
    QStringList functionNames() const { return functions_.names(); }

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
    // The switcher's part of a bus: the base input (or the running
    // transition) and the overlay channels that show there, in channel
    // order; nothing of the areas, no fade to black.
    Scene switcherScene(bool programme) const;
    // What the areas add to a scene being built, step by step (scenes.cpp).
    void addAreasToScene(Scene& scene, bool programme) const;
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
    // No removed input is kept for Undo.
    bool undoListEmpty() const { return undoList_.isEmpty(); }
    // The removed inputs kept for Undo, oldest first; the pointers hold until
    // the list changes.
    QList<const InputItem*> undoListItems() const;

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
    // The inputs an input shows inside its picture, each once and never the
    // input itself: the inputs of its visible layers (of a news layout the
    // layer slots up to its number of boxes), a quote card's underlay, and
    // what those show in turn, at most 10 layers deep.
    QList<QUuid> shownInputs(const QUuid& key) const;
    // Prepares an input about to go on air (auto restart and auto play),
    // and every playable input it shows.
    void goingOnAir(const QUuid& key);
    // Applies auto pause and automatic audio to inputs whose on-air state
    // may have changed and to the inputs they show. An input counts as on
    // air when the on-air test says so or when an input on air (programme,
    // a running transition's target, an overlay that is on) shows it.
    void onAirSettled(const QList<QUuid>& keys);
    // Advances the input and master volume fades (the audio area advances the
    // bus fades right after, in its tick).
    void tickMedia(qint64 nowMs, bool& moved);
    // Reports of the media sources (GUI thread); -1 = not known.
    void reportPlayback(const QUuid& key, qint64 positionMs, qint64 durationMs);
    void reportMediaEnded(const QUuid& key);
    void reportMediaError(const QUuid& key, const QString& text);
    // Takes the mixer's meters into the state: every input's meter, input
    // level and AI live state (zeros for an input the snapshot lacks), the
    // master, master input, headphones and bus meters; then emits
    // metersChanged. The revisions stay as they are.
    void updateAudioMeters(const AudioMeterSnapshot& snapshot);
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

    // The device lookup of AddInput, set by the start-up code to the media
    // manager's: kind 4 (camera) or 5 (audio device), the text the call
    // gave; fills the device's id and name, or an error text. Without one a
    // device text becomes both id and name.
    using DeviceResolver =
        std::function<bool(int kind, const QString& text, QString& id, QString& name, QString& error)>;
    void setDeviceResolver(DeviceResolver resolver) { deviceResolver_ = std::move(resolver); }

    // --- the outputs' status (outputs.cpp) ---------------------------------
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

    // --- audio buses, new inputs and placeholders -------------------------------
    // Bus slot 1 to 7 (A to G) is enabled: its output device setting is
    // neither empty nor "none".
    bool audioBusEnabled(int slot) const;
    // The audio defaults of a new input, from the settings: the default bus
    // when it names an enabled bus (then not the master), else the master;
    // the default delay, solo-PFL and meter point.
    void applyNewInputAudioDefaults(InputItem& item) const;
    bool hasPlaceholders() const { return !placeholders_.isEmpty(); }
    const QList<QUuid>& placeholders() const { return placeholders_; }
    // Called by dispatch after a successful call while placeholders exist:
    // the operator's added input takes a placeholder's place, and any other
    // call that acts on a placeholder (other than switching it) ends its status.
    void adoptPlaceholder(const QUuid& added);
    void notePlaceholderTouched(const FunctionCall& call);

    // --- feature areas (engine/area.h) -------------------------------------
    // The areas this engine made from the installed factories, in area order.
    const QList<Area*>& areas() const { return areaList_; }
    // The area of that class, or null when it is not built.
    template <class T>
    T* area() const
    {
        for (Area* a : areaList_) {
            if (T* found = dynamic_cast<T*>(a))
                return found;
        }
        return nullptr;
    }
    // What the areas put into the look of one input, in area order.
    void adjustLook(const InputItem& item, InputLook& look) const;
    // The input drawn under this one, as the areas say; null for none.
    QUuid underlayOf(const InputItem& item) const;
    // Tells the areas that something happened to an input ("OnCompletion"),
    // then lets them run what became due.
    void inputEvent(const QUuid& key, const QString& event);
    // Registrations that broke the function table's rule (a name registered
    // twice); start-up refuses to run when there is one.
    const QStringList& registrationErrors() const { return functions_.errors(); }

    // --- presets (presets.cpp) ---------------------------------------------
    // The autosave file: the application's local data folder + "/LastPreset.zevo".
    static QString lastPresetPath();
    // The production as preset data.
    PresetData presetData() const;
    // Replaces the production by the data; path becomes presetPath(). The
    // data's input list is taken over (a moved value costs no copy of it).
    void loadPresetData(PresetData data, const QString& path);
    // Opens a preset file; the production is untouched when it fails.
    // untrustedPeer: a preset that is missing, unreadable or not a preset
    // answers one message, so that the answer tells nothing of the files
    // of this computer. With readAhead (readPresetAhead) of the same file
    // the file is not read again: what was read then is opened.
    FunctionResult openPreset(const QString& file, Origin origin, bool untrustedPeer = false,
                              const preset::PresetRead* readAhead = nullptr);
    // Reads and checks the file an OpenPreset call names (its XML, its
    // values, the preset value built from them, its missing media) off the
    // GUI thread, on a pool of one low-priority thread, and then, back on
    // the GUI thread, calls done with the call carrying what was read
    // (FunctionCall::readAhead), whose dispatch opens it without reading it
    // again. False, and done is never called, when the call is no OpenPreset
    // that would read a file (OpenPreset answers it without reading): it is
    // dispatched as it is. The roads that can hold a caller's answer back
    // (the HTTP and TCP APIs) read an untrusted caller's presets so; a read
    // that has not started when the engine goes is dropped.
    bool readPresetAhead(const FunctionCall& call, std::function<void(const FunctionCall&)> done);
    // The file OpenPreset of file reads: empty when it answers without
    // reading (no name, a name that names no file, a caller on the network
    // naming a file outside the documents folder).
    QString presetFileToOpen(const QString& file, bool untrustedPeer) const;
    // Replaces the production by two Blank placeholder inputs.
    void newProduction();
    // The preset bytes of the production without the fields that playing
    // media and automatic audio change (muted, position, duration).
    QByteArray presetContent() const;
    // Takes the production as it is now as the baseline presetDirty()
    // compares with. Its bytes are written on another thread (an open or a
    // save then holds the GUI thread no longer for them); presetDirty()
    // waits for them when asked before they are done.
    void resetPresetBaseline();
    // True when presetContent() differs from the content at the last open,
    // save or new production.
    bool presetDirty() const;
    // presetDirty() worked out on the baselines' thread (the production as
    // preset data is taken now): done gets it later on the GUI thread,
    // unless receiver is gone by then.
    void presetDirtyLater(QObject* receiver, std::function<void(bool dirty)> done);
    // Writes the production to lastPresetPath(); presetPath and the baseline
    // stay as they are.
    bool writeLastPreset(QString* error) const;
    // The bytes writeLastPreset writes, for a writer on another thread
    // (tolv::preset::writeFileBytes); the secrets go to the secret store now.
    QByteArray lastPresetBytes() const;
    // lastPresetBytes() and the SHA-1 of presetContent() made on the
    // baselines' thread (the production as preset data is taken now): done
    // gets them later on the GUI thread, unless receiver is gone by then.
    // When the digest is unlessDigest the bytes are not made (done gets
    // them empty) and no secret is kept. The secrets the bytes keep go to
    // the secret store on that thread; savePreset, writeLastPreset and
    // lastPresetBytes wait for them first, so that the store ends with the
    // newest production's.
    void lastPresetLater(const QByteArray& unlessDigest, QObject* receiver,
                         std::function<void(const QByteArray& digest, const QByteArray& bytes)> done);
    // SavePreset: writes the production to the Value's file, else to
    // presetPath(), which the file written becomes, with the production as
    // saved. For a caller on the network without the password
    // (fromNetwork) the file is written as platform::CallerWrites writes
    // such a caller's files: never over a file it did not write; and a
    // file other than presetPath() leaves presetPath() and the unsaved
    // changes as they were.
    FunctionResult savePreset(const QString& value, bool fromNetwork = false);
    // Absolute path of the file last opened or saved; empty for a new
    // production and for one opened from the autosave file.
    const QString& presetPath() const { return presetPath_; }
    // Installed by the main window: shows the missing media files, may fill
    // their found paths, and answers whether to go on. Called only for the
    // operator's own opens; without it missing files go offline.
    using MissingFilesHandler = std::function<bool(QList<preset::MissingFile>&)>;
    void setMissingFilesHandler(MissingFilesHandler handler) { missingFilesHandler_ = std::move(handler); }

signals:
    void stateChanged();
    void inputsChanged();
    void functionExecuted(const tolv::FunctionCall& call, const tolv::FunctionResult& result);
    // Snapshot and SnapshotInput: the trimmed path (empty for the
    // default), whether a caller on the network without the password asked
    // (its file is written as platform::CallerWrites writes such a caller's
    // files), the answer, which the receiver finishes once the file is
    // written or cannot be, and the caller's address (FunctionCall::peer),
    // whose place in the snapshot queue it takes.
    void snapshotRequested(const QString& path, bool fromNetwork, const std::shared_ptr<tolv::PendingResult>& answer,
                           const QString& peer);
    void inputSnapshotRequested(const QUuid& key, const QString& path, bool fromNetwork,
                                const std::shared_ptr<tolv::PendingResult>& answer, const QString& peer);
    void mediaSeekRequested(const QUuid& key, qint64 positionMs);
    void playbackProgress();
    void metersChanged();
    void audioMixerToggleRequested();
    void inputPreviewToggleRequested(const QUuid& key);
    void recordingChanged();
    // A production was opened or saved: it is its own baseline now
    // (presetDirty() is false until it changes).
    void presetChanged();
    void settingsChanged();
    void shortcutsChanged();
    void outputsChanged();
    // The data sources, scripts, activators and instant replay of the
    // production changed; their areas emit them.
    void dataSourcesChanged();
    void scriptsChanged();
    void activatorsChanged();
    void replayChanged();
    // A text of the instant replay for the operator's status bar, and the
    // request to show or hide the replay panel; the replay area emits them.
    void replayMessage(const QString& text);
    void replayShowHideRequested();
    // The play queue of a replay channel (0 A, 1 B) ended; the replay area
    // emits it.
    void replayEventsCompleted(int channel);
    // A call input's state entered (true) or left Connected, and the request
    // to show or hide the call manager; the calls area emits them.
    void callConnectionChanged(const QUuid& key, bool connected);
    void callManagerToggleRequested();
    void recordingLogNote(const QString& tag);
    // The overlay status of the programme or the preview bus
    // (engine/model/overlaystatus.h) differs from the one last reported;
    // emitted by the area that keeps it, from the tick's settled step.
    void overlayStatusChanged();
    // The comment data (settings, status, chat, queue, card) of a comment
    // input changed; the comments area emits it after the change notification.
    void commentsChanged(const QUuid& key);
    // One input's AI camera settings or run state changed; emitted by the AI
    // camera's functions and rules, heard by the AI camera manager.
    void aiCameraChanged(const QUuid& key);

private:
    // Tests reach the state directly through this accessor (defined in tests only).
    friend struct EngineTestAccess;
    friend class AreaContext;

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
    FunctionResult lastPreset(Origin origin, bool untrustedPeer);
    // openPreset of a file whose path is known (the autosave's too): named
    // is how a refusal names it.
    FunctionResult openPresetFile(const QString& path, const QString& named, Origin origin, bool untrustedPeer,
                                  const preset::PresetRead* readAhead = nullptr);
    FunctionResult newPreset();

    // Auto restart and auto play of one playable item going on air.
    void prepareForAir(InputItem& item);
    // The device lookup of AddInput (the resolver, else the text itself).
    bool resolveDevice(int kind, const QString& text, QString& id, QString& name, QString& error) const;
    // Appends a new input with the defaults of new inputs; without
    // soundDefaults its sound settings stay as given.
    FunctionResult insertNewInput(InputItem item, bool soundDefaults = true);
    // insertNewInput for the input an AddInput call built from fields,
    // refusing it when a caller on the network without the password names
    // a file of the program's own in it.
    FunctionResult insertCallersInput(const FunctionCall& call, InputItem item, const QString& fields);

    // The engine's own groups of functions registered outside registerCoreFunctions.
    void registerMediaFunctions();   // functions_media.cpp
    void registerPresetFunctions();  // functions_presets.cpp
    void registerShellFunctions();   // functions_shell.cpp

    // The preset sections of the areas, in area order (presets.cpp).
    QList<const preset::Section*> presetSections() const;
    // Makes the areas from the installed factories and registers their functions.
    void makeAreas();
    // Hooks run over every area (areas.cpp).
    void transitionStarted(const QUuid& from, const QUuid& to);
    void overlaysChanged();
    bool shownElsewhere(const QUuid& key) const;
    // The first area's answer to a call before the function table; nullopt when none takes it.
    std::optional<FunctionResult> routeToAreas(const FunctionCall& call);

    quint64 stateRevision_ = 1;
    std::shared_ptr<Clock> clock_;
    Settings settings_;
    SwitcherState state_;
    FunctionTable functions_;
    FunctionGroup registering_ = FunctionGroup::Core;  // the group reg() adds to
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
    // The baseline's bytes (resetPresetBaseline), written on presetBaselines_.
    std::shared_future<QByteArray> presetBaseline_;
    // Ready once the last lastPresetLater's bytes (and the secrets they
    // keep) are made; invalid before the first.
    std::shared_future<void> lastPresetMade_;
    // Waits for lastPresetMade_: a write that keeps secrets on this thread
    // comes after the baselines' thread kept those of an older production.
    void waitForLastPresetMade() const;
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
    DeviceResolver deviceResolver_;
    MissingFilesHandler missingFilesHandler_;

    // The areas' context comes first: the areas hold a reference to it.
    std::unique_ptr<AreaContext> context_;
    std::vector<std::unique_ptr<Area>> areas_;
    QList<Area*> areaList_;  // the same areas, for iteration
    // The presets read ahead (readPresetAhead), made at the first; last, so
    // that it goes first: a read under way reads the areas' sections.
    std::unique_ptr<platform::LowPriorityPool> presetReads_;
    // The one thread that writes the baselines' bytes, the later dirty
    // tests and the later last presets' bytes, at normal priority:
    // presetDirty() may wait for it. Made at the first; last, as
    // presetReads_.
    std::unique_ptr<QThreadPool> presetBaselines_;
    QThreadPool& baselineThread();
};

} // namespace tolv
