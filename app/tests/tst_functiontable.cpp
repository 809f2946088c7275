// The whole function table of an engine with the application's areas, in
// table order: any change of order or of a name shows here, and so does a
// name registered twice; every function of it has its entry in the
// function catalogue the function picker lists (resources/spec/functions.json);
// and the fields of JSON Values that name files or addresses are declared.
#include "app/areas.h"
#include "engine/engine.h"
#include "engine/model/effects.h"
#include "engine/preset/presetdata.h"
#include "platform/tests/folderwatch.h"
#include "replay/tests/replaynames.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace tolv;

namespace {

// The switcher's core functions, registered first.
QStringList coreFunctions()
{
    QStringList names{"PreviewInput", "PreviewInputNext", "PreviewInputPrevious", "ActiveInput", "CutDirect", "Cut",
                      "RovodAvur", "Transition1", "Transition2", "Transition3", "Transition4"};
    // one function per effect but Cut, in the effect table's order (its
    // stored names are held by tst_effects)
    names << effects::menuEffects();
    names << "SetFader" << "FadeToBlack" << "Fullscreen" << "FullscreenOn" << "FullscreenOff";
    for (int n = 1; n <= 4; ++n)
        names << QStringLiteral("SetTransitionEffect%1").arg(n) << QStringLiteral("SetTransitionDuration%1").arg(n);
    for (int n = 1; n <= 8; ++n) {
        const QString base = QStringLiteral("OverlayInput%1").arg(n);
        names << base << base + "In" << base + "Out" << base + "Off" << base + "Last" << base + "Zoom"
              << QStringLiteral("PreviewOverlayInput%1").arg(n);
    }
    names << "OverlayInputAllOff" << "SetOverlayType" << "SetOverlayEffect" << "SetOverlayProperty" << "Snapshot"
          << "SnapshotInput" << "AddInput" << "RemoveInput" << "Undo" << "SetInputName" << "MoveInput"
          << "SetInputProperty";
    return names;
}

QStringList videoEffectFunctions()
{
    QStringList names;
    for (int n = 1; n <= 4; ++n) {
        names << QStringLiteral("Effect%1").arg(n) << QStringLiteral("Effect%1On").arg(n)
              << QStringLiteral("Effect%1Off").arg(n) << QStringLiteral("SetEffect%1Strength").arg(n);
    }
    names << "AddInputEffect" << "RemoveInputEffect" << "MoveInputEffect" << "SetInputEffect";
    return names;
}

QStringList stingerFunctions()
{
    QStringList names;
    for (int n = 1; n <= 8; ++n)
        names << QStringLiteral("Stinger%1").arg(n);
    return names;
}

// The video group's 238 registrations in their order: colour correction,
// colour adjustment, colour key and their analyses, picture switches, zoom,
// pan and crop, positions and layers, effects, virtual inputs, settings
// copies, stingers, and the wrapped AddInput and transition buttons.
QStringList videoFunctions()
{
    QStringList expected;
    for (const char* array : {"Lift", "Gamma", "Gain"}) {
        for (const char* channel : {"R", "G", "B", "RGB", "Y"})
            expected << QStringLiteral("SetCC%1%2").arg(QLatin1String(array), QLatin1String(channel));
    }
    expected << "SetCCHue" << "SetCCSaturation" << "ColourCorrectionReset" << "ColorCorrectionReset"
             << "ColourCorrectionAuto" << "ColorCorrectionAuto" << "SetColourCorrection" << "SetAlpha"
             << "SetColourAdjust" << "ColourAdjustReset" << "ColourAdjustAuto" << "ColourAdjustAutoWhiteBalance"
             << "SetColourKey" << "ColourKeyReset" << "ColourKeyAutoChroma" << "MirrorOn" << "MirrorOff"
             << "SharpenOn" << "SharpenOff" << "DeinterlaceOn" << "DeinterlaceOff" << "SetZoom" << "SetPanX"
             << "SetPanY" << "SetCropX1" << "SetCropY1" << "SetCropX2" << "SetCropY2" << "SetCrop"
             << "SetInputPosition" << "PasteInputPosition" << "SetLayer" << "SetMultiViewOverlay" << "LayerOn"
             << "LayerOff" << "LayerOnOff" << "MultiViewOverlayOn" << "MultiViewOverlayOff" << "MultiViewOverlay"
             << "MoveLayer" << "MoveMultiViewOverlay" << "SetLayerAnimated" << "SwapLayerAnimated";
    QStringList prefixes{"SetLayerDynamic"};
    for (int n = 1; n <= 10; ++n)
        prefixes << QStringLiteral("SetLayer%1").arg(n);
    for (const QString& prefix : prefixes) {
        for (const char* suffix : {"X", "Y", "Width", "Height", "Zoom", "PanX", "PanY", "CropX1", "CropX2", "CropY1",
                                   "CropY2", "Crop", "Rectangle"})
            expected << prefix + QLatin1String(suffix);
    }
    expected << "SetLayerDynamic" << "SetLayerPositions";
    expected += videoEffectFunctions();
    expected << "CreateVirtualInput" << "CopyInputSettings";
    expected += stingerFunctions();
    expected << "AddInput" << "Transition1" << "Transition2" << "Transition3" << "Transition4";
    return expected;
}

QStringList dynamicSlotFunctions()
{
    QStringList names;
    for (int n = 1; n <= 4; ++n)
        names << QStringLiteral("SetDynamicInput%1").arg(n) << QStringLiteral("SetDynamicValue%1").arg(n);
    return names;
}

} // namespace

class FunctionTableTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::installStandardAreas(); }
    void wholeTableInOrder();
    void transitionFlags();
    void videoFunctionsAndFlags();
    void catalogueEntries();
    void jsonFieldsThatNameFilesOrAddresses();
    void jsonFieldsOpenedAreDeclared();
};

void FunctionTableTest::wholeTableInOrder()
{
    QStringList expected = coreFunctions();
    // Media playback, input audio, master audio and recording.
    expected << "Play" << "Pause" << "PlayPause" << "Restart" << "Loop" << "LoopOn" << "LoopOff" << "SetPosition"
             << "SetRate" << "AutoPlayOn" << "AutoPlayOff" << "AutoPauseOn" << "AutoPauseOff" << "AutoRestartOn"
             << "AutoRestartOff" << "Audio" << "AudioOn" << "AudioOff" << "AudioAuto" << "AudioAutoOn"
             << "AudioAutoOff" << "SetVolume" << "SetVolumeFade" << "SetBalance" << "Solo" << "SoloOn" << "SoloOff"
             << "SetMasterVolume" << "SetMasterVolumeFade" << "SetMasterGain" << "MasterAudio" << "MasterAudioOn"
             << "MasterAudioOff" << "AudioMixerShowHide" << "StartRecording" << "StopRecording"
             << "StartStopRecording";
    // Audio: buses, solo, headphones, per-input gains, mixes and processing.
    expected << "AudioBus" << "AudioBusOn" << "AudioBusOff";
    for (const char* form : {"", "On", "Off"}) {
        for (const char* base : {"BusAAudio", "BusBAudio", "BusXAudio", "BusXSendToMaster", "BusXSolo"})
            expected << QLatin1String(base) + QLatin1String(form);
    }
    for (const char* bus : {"A", "B", "C", "D", "E", "F", "G"}) {
        expected << QStringLiteral("SetBus%1Volume").arg(QLatin1String(bus))
                 << QStringLiteral("SetBus%1VolumeFade").arg(QLatin1String(bus))
                 << QStringLiteral("SetBus%1Gain").arg(QLatin1String(bus));
    }
    expected << "SetHeadphonesVolume" << "SoloAllOff" << "SoloPFL" << "SoloPFLOn" << "SoloPFLOff" << "SetGain"
             << "SetGainChannel1" << "SetVolumeChannel1" << "SetGainChannel2" << "SetVolumeChannel2"
             << "SetVolumeBusMixer";
    for (const char* bus : {"M", "A", "B", "C", "D", "E", "F", "G"})
        expected << QStringLiteral("SetVolumeBusMixer%1").arg(QLatin1String(bus));
    expected << "SetVolumeChannelMixer";
    for (int n = 1; n <= 16; ++n)
        expected << QStringLiteral("SetVolumeChannelMixer%1").arg(n);
    expected << "SetInputAudioProperty" << "SetMasterAudioProperty";
    // Presets.
    expected << "OpenPreset" << "SavePreset" << "LastPreset" << "NewPreset";
    // Outputs.
    expected << "StartStreaming" << "StopStreaming" << "StartStopStreaming" << "StreamingSetURL" << "StreamingSetKey"
             << "StreamingSetUsername" << "StreamingSetPassword" << "StartRazuzOvurov" << "StopRazuzOvurov"
             << "StartStopRazuzOvurov" << "StartExternal" << "StopExternal" << "StartStopExternal"
             << "StartSRTOutput" << "StopSRTOutput" << "StartStopSRTOutput" << "SetOutput2" << "SetOutput3"
             << "SetOutput4" << "SetOutputExternal2" << "SetOutput5" << "SetOutput6" << "SetOutput7" << "SetOutput8"
             << "SetOutputFullscreen" << "SetOutputFullscreen2" << "SetOutputProperty"
             << "WriteDurationToRecordingLog";
    // Titles.
    expected << "SetText" << "SetTextColour" << "SetTextColor" << "SetTextVisible" << "SetTextVisibleOn"
             << "SetTextVisibleOff" << "SetImageVisible" << "SetImageVisibleOn" << "SetImageVisibleOff" << "SetImage"
             << "SetColor" << "SetColour" << "SetTickerSpeed" << "SetCountdown" << "StartCountdown"
             << "StopCountdown" << "PauseCountdown" << "SuspendCountdown" << "AdjustCountdown" << "ChangeCountdown"
             << "SelectTitlePreset" << "NextTitlePreset" << "PreviousTitlePreset" << "TitlePresetAdd"
             << "TitlePresetRemove" << "TitlePresetClear" << "TitleGuestSelect" << "TitleGuestNext"
             << "TitleGuestPrevious" << "TitlePresetImport" << "PauseRender" << "ResumeRender"
             << "TitleBeginAnimation" << "TitleReload" << "SetTitleProperty";
    // Functions of the extra input kinds.
    expected << "NextItem" << "PreviousItem" << "NextPicture" << "PreviousPicture" << "SelectIndex" << "ListAdd"
             << "ListRemove" << "ListRemoveAll" << "ListShuffle" << "ListExport" << "ListItemEnable"
             << "ListItemDisable" << "ListItemHighlight" << "ListItemHighlightNext" << "ListItemHighlightPrevious"
             << "ListItemSelectHighlighted" << "ListItemEnableHighlighted" << "ListItemDisableHighlighted"
             << "ListItemToggleHighlighted" << "ListPlayOut" << "ListMoveItem" << "SetListProperty"
             << "SetPictureTransition" << "SetPictureEffect" << "SetPictureEffectDuration"
             << "VideoDelayStartRecording" << "VideoDelayStopRecording" << "VideoDelayStartStopRecording"
             << "BrowserNavigate" << "BrowserBack" << "BrowserForward" << "BrowserReload" << "BrowserKeyboardEnabled"
             << "BrowserKeyboardDisabled" << "BrowserMouseEnabled" << "BrowserMouseDisabled" << "SetOMTLowBandwidth"
             << "SetOMTAudioOnly" << "SetOMTSuggestedQuality" << "OMTSelectSourceByName";
    // Data sources.
    expected << "DataSourceNextRow" << "DataSourcePreviousRow" << "DataSourceSelectRow" << "DataSourceAutoNextOn"
             << "DataSourceAutoNextOff" << "DataSourceAutoNextOnOff" << "DataSourcePlay" << "DataSourcePause"
             << "DataSourcePlayPause" << "DataSourceAdd" << "DataSourceSet" << "DataSourceRemove"
             << "DataSourceRemoveAll" << "DataSourceRefresh" << "SetTitleDataSource";
    // Control: scripts, keys, activators, triggers and control properties,
    // the play lists, the PTZ functions.
    expected << "ScriptStart" << "ScriptStop" << "ScriptStopAll" << "ScriptStartDynamic" << "ScriptStopDynamic"
             << "KeyPress" << "ActivatorRefresh" << "TriggerAdd" << "TriggerEdit" << "TriggerRemove" << "TriggerMove"
             << "SetInputControlProperty";
    expected << "StartPlayList" << "StopPlayList" << "NextPlayListEntry" << "PreviousPlayListEntry"
             << "SelectPlayList" << "PlayListNew" << "PlayListDelete" << "PlayListAddItem" << "PlayListRemoveItem"
             << "PlayListMoveItem" << "PlayListSetItem" << "PlayListSetOption" << "PlayListSelectItem";
    expected << "PTZMoveUp" << "PTZMoveDown" << "PTZMoveLeft" << "PTZMoveRight" << "PTZMoveUpLeft"
             << "PTZMoveUpRight" << "PTZMoveDownLeft" << "PTZMoveDownRight" << "PTZMoveStop" << "PTZZoomIn"
             << "PTZZoomOut" << "PTZZoomStop" << "PTZFocusNear" << "PTZFocusFar" << "PTZFocusStop" << "PTZFocusAuto"
             << "PTZFocusManual" << "PTZHome" << "PTZCreateVirtualInput" << "PTZUpdateVirtualInput"
             << "PTZMoveToVirtualInputPosition" << "PTZMoveToVirtualInputPositionByIndex";
    // Video (AddInput and Transition1 to Transition4 keep their places among
    // the core functions).
    for (const QString& name : videoFunctions()) {
        if (!coreFunctions().contains(name))
            expected << name;
    }
    // Extras: title data formats, stream properties, source changes and virtual sets.
    expected << "SetTitleDataFormatType" << "SetStreamProperty" << "ChangeInputSource" << "SetVirtualSetProperty";
    // The replay functions.
    expected += test::replayFunctionNames();
    // Audio properties of recordings and outputs.
    expected << "SetOutputAudioProperty";
    // Video calls.
    expected << "VideoCallAudioSource" << "VideoCallVideoSource" << "VideoCallConnect" << "VideoCallReconnect"
             << "VideoCallDisconnect" << "CallManagerShowHide" << "VideoCallResetPassword" << "VideoCallResetCode"
             << "VideoCallBandwidth" << "VideoCallSendChat" << "SetBrowserAudioCapture" << "SetCallProperty";
    // Comments.
    expected << "CommentNext" << "CommentPrevious" << "CommentShow" << "CommentHide" << "CommentSkip"
             << "CommentHideMessage" << "CommentUnhideMessage" << "CommentFilter" << "SetCommentProperty";
    // Shell.
    expected << "SetInputCollapsed" << "InputPreviewShowHide";
    // YouTube (its wrappers keep the places of the functions they wrap).
    expected << "SetYouTubeProperty" << "YouTubeWithGraphics";
    // The AI camera.
    expected << "AICameraOn" << "AICameraOff" << "AICameraOnOff" << "AICameraPause" << "AICameraResume"
             << "SetAICamera" << "AICameraMatchLayout" << "AICameraMatchBox";
    // AI audio.
    expected << "SetAudioRole" << "AudioAI" << "AudioAIOn" << "AudioAIOff" << "SetAudioInputChannels";
    // Live pen (AddInput keeps its place).
    expected << "LivePenClear" << "LivePenUndo" << "LivePenRedo" << "LivePenDraw" << "LivePenTool" << "LivePenLaser"
             << "LivePenColour" << "LivePenColor" << "LivePenWidth" << "LivePenFade" << "LivePenPressure"
             << "LivePenSmoothing" << "LivePenSaveDrawing" << "LivePenBackground" << "LivePenFreeze" << "LivePenLive"
             << "LivePenFreezeToggle" << "LivePenDrawingOn" << "LivePenDrawingOff" << "LivePenDrawingOnOff"
             << "LivePenWindowShowHide";
    // News: the look, the sign window, people, source labels, guides and the day.
    expected << "ThemeSet" << "AccentSet" << "SafeProfile" << "SignOn" << "SignOff" << "SignOnOff" << "SignInput"
             << "SignSize" << "SignShape" << "SignMode" << "PersonAdd" << "PersonUpdate" << "PersonRemove"
             << "PersonAssign" << "SourceSet" << "SourceClear" << "NewsGuides" << "NewsGuidePlaceholders"
             << "NewsDate" << "NewsSettings";
    // Layouts (AddInput and SetLayerPositions keep their places).
    expected << "LayoutSet" << "LayoutClear" << "LayoutStyle" << "LayoutGap" << "LayoutSetBox" << "LayoutSwapBoxes"
             << "LayoutMaterialAdd" << "LayoutMaterialRemove" << "LayoutMaterialMove" << "LayoutMaterialClear"
             << "LayoutMaterialNext" << "LayoutMaterialPrev" << "LayoutMaterialSelect" << "LayoutMaterialShow"
             << "LayoutNameTagsOn" << "LayoutNameTagsOff" << "LayoutNameTagsOnOff" << "LayoutBoxPerson"
             << "LayoutBackground" << "LayoutBackgroundColour" << "LayoutFraming" << "LayoutBoxFocus"
             << "LayoutOptions" << "LayoutSizeGuides";
    // News graphics: quote stepping and texts, then the headlines.
    expected << "QuoteNext" << "QuoteNextStep" << "QuotePrev" << "QuotePrevious" << "QuotePreviousStep"
             << "QuoteStep" << "QuoteSelectPage" << "QuoteSetText" << "QuoteSetTemplate" << "QuoteSet"
             << "QuoteSetHighlight" << "QuoteAddHighlight" << "QuoteClearHighlights" << "QuoteAddPullout"
             << "QuoteRemovePullout" << "QuoteClearPullouts" << "QuoteAuto";
    expected << "HeadlineNext" << "HeadlinePrevious" << "HeadlinePrev" << "HeadlineSelect" << "HeadlineSetText"
             << "HeadlineAdd" << "HeadlinesSet" << "HeadlineRemove" << "HeadlineClear" << "HeadlineIn"
             << "HeadlineOut" << "HeadlineInOut" << "HeadlineBreakingOn" << "HeadlineBreakingOff"
             << "HeadlineBreakingOnOff" << "HeadlinePlacement";
    // News graphics: the news bar look, ticker, weather, clock and staging.
    expected << "NewsBarRow" << "NewsBarComposition" << "NewsBarColour" << "NewsBarTemplate" << "NewsBarPalette"
             << "NewsBarColoursDefault" << "WeatherSource" << "ClockFormat" << "TopicSet" << "ProgramBugSet"
             << "ChannelBugSet" << "TickerAdd" << "TickerClear" << "TickerOn" << "TickerOff" << "TickerOnOff"
             << "TickerMode" << "WeatherSet" << "WeatherClear" << "ClockSet" << "NewsBarParts" << "NewsBarSet"
             << "NewsBarApply" << "NewsBarRevert" << "HeadlineInsertNext";
    // Quote cards: the look, staging, article and outlet functions, then the quote list functions.
    expected << "QuoteBackground" << "QuoteSize" << "QuoteHeadlineWidth" << "QuoteHeadlineVAlign" << "QuoteOutlet"
             << "QuotePoster";
    expected << "QuoteStage" << "QuoteApply" << "QuoteRevert";
    expected << "QuoteItemSelect" << "QuoteItemNext" << "QuoteItemPrevious" << "QuoteItemPrev" << "QuoteItemAdd"
             << "QuoteItemNew" << "QuoteItemAddStaged" << "QuoteItemDuplicate" << "QuoteItemRemove"
             << "QuoteItemMove" << "QuoteItemSet";
    expected << "OutletAdd" << "OutletUpdate" << "OutletRemove";
    expected << "QuoteRows" << "QuoteRowAdd" << "QuoteRowSet" << "QuoteRowRemove" << "QuoteRowMove"
             << "QuoteRowSteps" << "QuoteVerdict" << "QuotePostImage";
    // Graphic inputs.
    expected << "SetGraphic" << "SetGraphicPalette" << "SetGraphicColour";
    // NDI, the last group before the dynamic slots.
    expected << "NDISelectSourceByName" << "NDISelectSourceByIndex" << "SetNDILowBandwidth" << "SetNDIAudioOnly"
             << "SetNDIAudio" << "SetNDILowLatency";
    expected += dynamicSlotFunctions();

    const Engine engine(std::make_shared<ManualClock>());
    QCOMPARE(engine.registrationErrors(), QStringList());
    const QStringList names = engine.functionNames();
    // Compared name by name first, so a failure names the first difference.
    for (qsizetype i = 0; i < std::min(names.size(), expected.size()); ++i)
        QCOMPARE(names.at(i), expected.at(i));
    QCOMPARE(names.size(), expected.size());

    // One entry per name, whatever the case of the name.
    QSet<QString> keys;
    for (const QString& name : names)
        keys.insert(name.toLower());
    QCOMPARE(keys.size(), names.size());
    for (const QString& name : names)
        QCOMPARE(engine.findRegistryEntry(name.toLower())->name, name);
}

void FunctionTableTest::transitionFlags()
{
    const Engine engine(std::make_shared<ManualClock>());
    QStringList flagged;
    for (const QString& name : engine.functionNames()) {
        if (engine.findRegistryEntry(name.toLower())->transition)
            flagged.append(name);
    }
    // ActiveInput to the last effect function
    QStringList expected = coreFunctions().mid(3, 8 + effects::menuEffects().size());
    expected += stingerFunctions();
    QCOMPARE(flagged, expected);
}

// The video group's 238 names stay distinct without case, each reaches an
// entry, and only the stingers and the transition buttons start transitions.
void FunctionTableTest::videoFunctionsAndFlags()
{
    const QStringList names = videoFunctions();
    QCOMPARE(names.size(), 238);
    QSet<QString> keys;
    for (const QString& name : names)
        keys.insert(name.toLower());
    QCOMPARE(keys.size(), names.size());

    const Engine engine(std::make_shared<ManualClock>());
    for (const QString& name : names) {
        const FunctionEntry* entry = engine.findRegistryEntry(name.toLower());
        QVERIFY2(entry, qPrintable(name));
        QCOMPARE(entry->name, name);
        const bool starts = name.startsWith(QLatin1String("Stinger")) || name.startsWith(QLatin1String("Transition"));
        QVERIFY2(entry->transition == starts, qPrintable(name));
    }
}

// The registered functions the built-in catalogue has no entry for: the
// other spellings of functions it lists (SetColor beside SetColour), and
// functions of this system it does not describe. Each is checked to be
// registered and still without an entry, so the list holds no stale name.
namespace {
QStringList functionsWithoutEntry()
{
    QStringList names{"SetTextColor", "SetColor", "ColorCorrectionReset", "ColorCorrectionAuto", "LivePenColor",
                      "QuotePrev", "HeadlinePrev"};
    names << "NewPreset" << "WriteDurationToRecordingLog" << "ChangeCountdown" << "TitlePresetImport"
          << "TitleBeginAnimation" << "TitleReload" << "SetTitleProperty" << "TriggerAdd" << "TriggerEdit"
          << "TriggerRemove" << "TriggerMove" << "SetInputControlProperty" << "SetTitleDataFormatType"
          << "ReplaySelectedEventSingleCameraOn" << "SetReplayProperty" << "YouTubeWithGraphics";
    for (const char* array : {"Lift", "Gamma", "Gain"}) {
        for (const char* channel : {"R", "G", "B", "RGB", "Y"})
            names << QStringLiteral("SetCC%1%2").arg(QLatin1String(array), QLatin1String(channel));
    }
    for (const char* property : {"X", "Y", "Width", "Height", "Zoom", "PanX", "PanY", "CropX1", "CropX2", "CropY1",
                                 "CropY2", "Crop", "Rectangle", ""})
        names << QStringLiteral("SetLayerDynamic%1").arg(QLatin1String(property));
    return names;
}

// The functions whose Value the catalogue gives as JSON ("... JSON 객체"),
// in the catalogue's order.
QStringList jsonFunctions()
{
    QFile file(QStringLiteral(":/spec/functions.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject object = value.toObject();
        const QString format = object.value(QLatin1String("params"))
                                   .toObject()
                                   .value(QLatin1String("Value"))
                                   .toObject()
                                   .value(QLatin1String("format"))
                                   .toString();
        if (format.contains(QLatin1String("JSON")))
            names.append(object.value(QLatin1String("name")).toString());
    }
    return names;
}
} // namespace

// Every registered function has an entry of its name in the function
// catalogue the function picker lists, but for those above: a function
// added without its entry (a new effect's, say) fails here by its name.
void FunctionTableTest::catalogueEntries()
{
    QFile file(QStringLiteral(":/spec/functions.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QSet<QString> catalogue;
    for (const QJsonValue& value : document.array())
        catalogue.insert(value.toObject().value(QLatin1String("name")).toString());
    QVERIFY(!catalogue.isEmpty());

    const Engine engine(std::make_shared<ManualClock>());
    const QStringList names = engine.functionNames();
    const QStringList without = functionsWithoutEntry();
    QStringList missing;
    for (const QString& name : names) {
        if (!catalogue.contains(name) && !without.contains(name))
            missing << name;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no entry in resources/spec/functions.json for ")
                                           + missing.join(QStringLiteral(", "))));
    for (const QString& name : without) {
        QVERIFY2(names.contains(name), qPrintable(name + QStringLiteral(" is not registered")));
        QVERIFY2(!catalogue.contains(name), qPrintable(name + QStringLiteral(" has an entry now")));
    }
}

// The fields of JSON Values that the functions' readers hand to a file
// opener or a fetch, found by reading the readers, each with what it names:
// a picture the function opens (CarriesPath | CarriesPicture), a file it
// keeps by name (CarriesPath) or an address (CarriesAddress). The table must
// declare each (FunctionTable::Declaration::carriesField), so that the
// dispatch judges what a caller on the network names there, and nothing
// else: a reader that comes to open another field fails here once it is
// declared, and one that is added undeclared is missing from the table's
// rows the walk of tst_heldparameters cannot reach in JSON.
void FunctionTableTest::jsonFieldsThatNameFilesOrAddresses()
{
    struct Field {
        QString function;
        QString field;
        quint8 carries;
    };
    const quint8 picture = CarriesPath | CarriesPicture;
    QList<Field> expected{
        // personFromJson: normalizePhotoFile reads the file and copies it
        // into the production (and the people library).
        {"PersonAdd", "photoFile", picture},
        {"PersonUpdate", "photoFile", picture},
        // outletFromJson: normalizeLogoFile (the operator's calls only).
        {"OutletAdd", "logoFile", CarriesPath},
        {"OutletUpdate", "logoFile", CarriesPath},
        // A backdrop object: normalizeBackdropImageFile.
        {"QuoteBackground", "imageFile", CarriesPath},
        // newsBarFromJson: a ticker feed item's address, fetched.
        {"NewsBarSet", "ticker.items[].url", CarriesAddress},
    };
    // quoteFromJson and articleFromJson: the card's picture file (read
    // whole), its backdrop's (normalizeBackdropImageFile), and the source's
    // address the quote editor fetches; with the article list, each entry's.
    for (const QString function : {"QuoteStage", "QuoteSet", "QuoteItemAdd", "QuoteItemSet"}) {
        const bool list = function == QLatin1String("QuoteStage") || function == QLatin1String("QuoteSet");
        for (const QString prefix : {"", "articles[]."}) {
            if (!prefix.isEmpty() && !list)
                continue;
            expected.append({function, prefix + "imageFile", CarriesPath});
            expected.append({function, prefix + "backdrop.imageFile", CarriesPath});
            expected.append({function, prefix + "source.url", CarriesAddress});
        }
    }

    // The functions whose JSON Value names no file and no address; with the
    // rows above, every function the catalogue gives a JSON Value has its
    // say here, so a new one fails until it is written down.
    const QStringList withoutFiles{"SetLayerPositions", "LayoutOptions", "NewsSettings", "SourceSet", "WeatherSet"};
    QStringList unsaid;
    for (const QString& name : jsonFunctions()) {
        const bool said = withoutFiles.contains(name) || std::any_of(expected.cbegin(), expected.cend(), [&](const Field& f) {
                              return f.function == name;
                          });
        if (!said)
            unsaid.append(name);
    }
    QVERIFY2(unsaid.isEmpty(), qPrintable(QStringLiteral("a JSON Value whose fields are not listed: ")
                                          + unsaid.join(QStringLiteral(", "))));

    const Engine engine(std::make_shared<ManualClock>());
    QStringList missing;
    QSet<QString> listed;
    for (const Field& field : std::as_const(expected)) {
        listed.insert(field.function + u' ' + field.field);
        const FunctionEntry* entry = engine.findRegistryEntry(field.function.toLower());
        QVERIFY2(entry, qPrintable(field.function));
        const bool declared = std::any_of(entry->parameters.cbegin(), entry->parameters.cend(), [&](const ParameterKind& kind) {
            return kind.parameter == Parameter::Value && kind.field == field.field && kind.carries == field.carries;
        });
        if (!declared)
            missing.append(field.function + u' ' + field.field);
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not declared: ") + missing.join(QStringLiteral(", "))));
    QStringList unlisted;
    for (const QString& name : engine.functionNames()) {
        for (const ParameterKind& kind : engine.findRegistryEntry(name.toLower())->parameters) {
            if (!kind.field.isEmpty() && !listed.contains(name + u' ' + kind.field))
                unlisted.append(name + u' ' + kind.field);
        }
    }
    QVERIFY2(unlisted.isEmpty(), qPrintable(QStringLiteral("declared, not listed: ") + unlisted.join(QStringLiteral(", "))));
}

namespace {

// The names the tree's JSON code gives its fields: every name-shaped string
// literal of the production sources that use Qt's JSON classes, the readers
// of the functions' JSON Values among them (tests, vendored code, the fuzz
// targets, the benchmarks and build trees left out). A field a reader comes
// to read is named there, so the walk below probes it under its own name.
QStringList jsonNamesOfTheTree()
{
    static const QRegularExpression literal(QStringLiteral("\"([A-Za-z_][A-Za-z0-9_]{0,39})\""));
    const QDir root(QStringLiteral(ZEVO_SOURCE_ROOT));
    QSet<QString> names;
    QDirIterator files(root.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QStringList parts = root.relativeFilePath(path).split(u'/');
        if (parts.contains(QLatin1String("tests")) || parts.first().startsWith(u'.')
            || QStringList{"third_party", "fuzz", "bench", "cmake"}.contains(parts.first())
            || QFile::exists(root.filePath(parts.first() + QStringLiteral("/CMakeCache.txt"))))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        if (!text.contains(QLatin1String("QJson")))
            continue;
        for (const QRegularExpressionMatch& match : literal.globalMatch(text))
            names.insert(match.captured(1));
    }
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    return sorted;
}

} // namespace

// Every function the catalogue gives a JSON Value is called as the operator
// would, on a production of the inputs such functions work on, with each
// field name of the tree's JSON code naming a picture of a watched folder:
// at the top and, under each field the function reads (its answer changes
// with what the field holds), in an object and in a list of one object. A
// field whose file the function opens must be declared (carriesField) and
// so listed above: a function that comes to open a file a field of its
// JSON names, undeclared, fails here by that field, whatever it calls it.
// The names go in together and are parted in halves where that tells more:
// the fields that change an answer are found half by half, and a call the
// function refuses where the plain value is not refused is tried again in
// halves, so that a reader that refuses a name it does not know (or a value
// too long) still gets each of the others.
void FunctionTableTest::jsonFieldsOpenedAreDeclared()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QStringList keys = jsonNamesOfTheTree();
    // (the names of the readers' file fields are among them: the walk reads the tree)
    QVERIFY2(keys.size() > 200, qPrintable(QString::number(keys.size())));
    for (const char* known : {"photoFile", "logoFile", "imageFile", "backdrop", "articles", "source"})
        QVERIFY2(keys.contains(QLatin1String(known)), known);
    // Each name's own picture, named by it (the same file wherever the name
    // stands in a probe).
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    {
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
    }
    for (const QString& key : keys) {
        QFile file(folder.filePath(key + QStringLiteral(".png")));
        QVERIFY2(file.open(QIODevice::WriteOnly) && file.write(png) == png.size(), qPrintable(file.errorString()));
    }
    const auto pathOf = [&folder](const QString& key) { return QJsonValue(folder.filePath(key + QStringLiteral(".png"))); };
    tolv::testing::FolderWatch watch(folder.path());
    QVERIFY(watch.ok());

    Engine engine(std::make_shared<ManualClock>());
    QStringList targets{QString()};
    for (const char* kind : {"Quote", "NewsBar", "Layout", "Colour|#123456",
                             "VirtualSet", "Telestrator", "Comments", "Blank"}) {
        const FunctionResult added = engine.dispatch(QStringLiteral("AddInput"), QString(), QLatin1String(kind));
        QVERIFY2(added.ok, qPrintable(QLatin1String(kind) + u' ' + added.message));
        targets << engine.state().inputs.last().key.toString(QUuid::WithoutBraces);
    }
    // A person and an outlet by the id the probes may name (an update finds
    // what it changes first).
    const QString id = QStringLiteral("walk");
    for (const char* add : {"PersonAdd", "OutletAdd"}) {
        const FunctionResult added = engine.dispatch(QLatin1String(add), QString(),
                                                     QStringLiteral(R"({"id":"walk","name":"Walk"})"));
        QVERIFY2(added.ok, qPrintable(QLatin1String(add) + u' ' + added.message));
    }
    const PresetData production = engine.presetData();
    engine.loadPresetData(production, QString());
    watch.take();

    const QStringList functions = jsonFunctions();
    QVERIFY(functions.size() >= 10);
    QStringList undeclared;
    int calls = 0;
    using Make = std::function<QJsonValue(const QStringList&)>;
    for (const QString& name : functions) {
        const FunctionEntry* entry = engine.findRegistryEntry(name.toLower());
        QVERIFY2(entry, qPrintable(name));
        QString target;
        // The answer to a value, the production put back after a call that
        // went through; the fields whose pictures it opened noted, under the
        // field the probe puts them in (each name's picture is the same
        // file at every depth).
        QSet<QString> opened;
        QString under;
        const auto answer = [&](const QJsonValue& value) {
            FunctionCall call;
            call.function = name;
            call.input = target;
            call.value = value.isObject() ? QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact))
                                          : value.toString();
            ++calls;
            const FunctionResult result = engine.dispatch(call);
            if (result.ok)
                engine.loadPresetData(production, QString());
            for (const QString& file : watch.take()) {
                if (file.endsWith(QLatin1String(".png")))
                    opened.insert(under + file.chopped(4));
            }
            return QString::number(result.ok) + result.message;
        };
        // Every name of `names` offered the function together; again in
        // halves where it refused them but not the value without them.
        std::function<void(const QStringList&, const Make&, const QString&)> offer;
        offer = [&](const QStringList& names, const Make& make, const QString& plain) {
            const QString got = answer(make(names));
            if (names.size() > 1 && !got.startsWith(u'1') && got != plain) {
                offer(names.mid(0, names.size() / 2), make, plain);
                offer(names.mid(names.size() / 2), make, plain);
            }
        };
        // One target of each way of answering, and the probes with the id
        // of what is there too where it changes the answer.
        QSet<QString> ways;
        for (const QString& each : std::as_const(targets)) {
            target = each;
            const QString empty = answer(QJsonObject());
            const QString way = empty + u'\n' + answer(QStringLiteral("x"));
            if (ways.contains(way))
                continue;
            ways.insert(way);
            QList<QJsonObject> bases{QJsonObject()};
            if (answer(QJsonObject{{"id", id}}) != empty)
                bases.append(QJsonObject{{"id", id}});
            for (const QJsonObject& base : std::as_const(bases)) {
                const auto with = [&base](const QStringList& names, const std::function<QJsonValue(const QString&)>& of) {
                    QJsonObject object = base;
                    for (const QString& key : names)
                        object.insert(key, of(key));
                    return QJsonValue(object);
                };
                const QString plain = answer(base);
                const QStringList free = [&] {
                    QStringList left = keys;
                    for (const QString& key : base.keys())
                        left.removeAll(key);
                    return left;
                }();
                const auto holding = [&](const QJsonValue& held) {
                    return Make([&with, held](const QStringList& names) {
                        return with(names, [&held](const QString&) { return held; });
                    });
                };
                // A refusal that no field changes (an input of another kind) reads none.
                if (!plain.startsWith(u'1') && answer(holding(12345)(free)) == plain
                    && answer(holding(QStringLiteral("x"))(free)) == plain && answer(holding(QJsonObject())(free)) == plain)
                    continue;
                // The names it takes: a reader that refuses a name it does not
                // know answers each such name as it answers one no reader has.
                const QString nobody = QStringLiteral("zzNoReaderReadsThis");
                const QString unknown = answer(holding(12345)({nobody}));
                QStringList taken = free;
                if (unknown != plain) {
                    const QString refusal = QString(unknown).replace(nobody, QStringLiteral("%1"));
                    taken.clear();
                    for (const QString& key : free) {
                        if (answer(holding(12345)({key})).replace(key, QStringLiteral("%1")) != refusal)
                            taken.append(key);
                    }
                }
                offer(taken, [&](const QStringList& names) { return with(names, pathOf); }, plain);
                // The fields it reads: the answer changes with what they hold,
                // found half by half.
                std::function<void(const QStringList&, const Make&, QSet<QString>*)> changing;
                changing = [&](const QStringList& names, const Make& make, QSet<QString>* found) {
                    if (names.isEmpty() || answer(make(names)) == plain)
                        return;
                    if (names.size() == 1) {
                        found->insert(names.first());
                        return;
                    }
                    changing(names.mid(0, names.size() / 2), make, found);
                    changing(names.mid(names.size() / 2), make, found);
                };
                QSet<QString> read;
                for (const QJsonValue& held : {QJsonValue(12345), QJsonValue(QStringLiteral("x")),
                                               QJsonValue(QJsonObject()), QJsonValue(QJsonArray())})
                    changing(taken, holding(held), &read);
                QStringList containers(read.begin(), read.end());
                containers.sort();
                // Under each, the names in an object and in a list of one
                // object, against the answer to an empty one.
                for (const QString& container : std::as_const(containers)) {
                    for (const bool list : {false, true}) {
                        const Make inside = [&](const QStringList& names) {
                            QJsonObject inner;
                            for (const QString& key : names)
                                inner.insert(key, pathOf(key));
                            const QJsonValue held = list ? QJsonValue(QJsonArray{inner}) : QJsonValue(inner);
                            return with({container}, [&held](const QString&) { return held; });
                        };
                        under = container + (list ? QStringLiteral("[].") : QStringLiteral("."));
                        offer(keys, inside, answer(inside({})));
                        under.clear();
                    }
                }
            }
        }
        // (the walk reaches the readers: a picture a field at the top names
        // is opened, as the function opens it for the operator)
        for (const ParameterKind& kind : entry->parameters) {
            if (kind.parameter == Parameter::Value && (kind.carries & CarriesPicture) && !kind.field.contains(u'.'))
                QVERIFY2(opened.contains(kind.field), qPrintable(name + u' ' + kind.field + QStringLiteral(" not opened")));
        }
        for (const QString& field : std::as_const(opened)) {
            const bool declared = std::any_of(entry->parameters.cbegin(), entry->parameters.cend(), [&](const ParameterKind& kind) {
                return kind.parameter == Parameter::Value && kind.field == field && (kind.carries & CarriesPath);
            });
            if (!declared)
                undeclared.append(name + u' ' + field);
        }
    }
    qInfo("%d calls over %lld names", calls, qlonglong(keys.size()));
    QVERIFY2(undeclared.isEmpty(), qPrintable(QStringLiteral("a file its JSON names opened, the field not declared: ")
                                              + undeclared.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(FunctionTableTest)
#include "tst_functiontable.moc"
