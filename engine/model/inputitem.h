#pragma once
// tolv::InputItem: one input of a production as a single value record, and
// tolv::InputType: the input kinds with their type words.
//
// The engine keeps the production's inputs as an ordered list of these
// records; presets, the state document, the undo list and every input source
// work on copies. Each feature keeps its settings in its own sub-record here;
// what a feature does with them belongs to that feature.
//
// Threads: a plain value with no pointers back to the engine. The engine's
// list is changed on the GUI thread only; any thread may read and change its
// own copy. The type word functions are pure and may be called anywhere.

#include "engine/model/aicamerasettings.h"
#include "engine/model/audio/audiotypes.h"
#include "engine/model/callsettings.h"
#include "engine/model/commentsettings.h"
#include "engine/model/graphicsettings.h"
#include "engine/model/inputtrigger.h"
#include "engine/model/inputvideo.h"
#include "engine/model/livepensettings.h"
#include "engine/model/news/newsinput.h"
#include "engine/model/news/quotecard.h"
#include "engine/model/ptzposition.h"
#include "engine/model/sourceparams.h"
#include "engine/model/titles/titledata.h"
#include "engine/model/youtubeparams.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace tolv {

// The input kinds, stored as a 32-bit integer.
enum class InputType : qint32 {
    Blank = 0,
    Colour = 1,
    Image = 2,
    Video = 3,           // media file, audio files included
    Camera = 4,          // video capture device
    AudioInput = 5,      // audio device
    Title = 6,
    ColourBars = 7,
    VideoList = 8,
    Photos = 9,
    ImageSequence = 10,
    DesktopCapture = 11,
    Stream = 12,
    VideoDelay = 13,
    PowerPoint = 14,
    Browser = 15,
    Virtual = 16,
    Mix = 17,
    Replay = 18,
    ReplayPreview = 19,
    VideoCall = 20,
    VirtualSet = 21,
    Comments = 22,
    LivePen = 23,
    OMT = 24,
    YouTube = 25,
    Quote = 26,
    NewsBar = 27,
    Graphic = 28,        // a painted graphic backdrop
    NDI = 29,
};

constexpr int kInputTypeCount = 30;

// The type word of the XML state document: "Capture" for cameras, "Audio" for
// audio devices, "GT" for titles, "Telestrator" for the live pen, "Colour" for
// colours, colour bars and graphics; "Blank" for 0 and any number outside
// 1 to 29.
QString inputTypeXmlName(InputType type);

// The type word of preset files. Graphic inputs share "Colour" with Colour
// inputs. An empty text for a number outside 0 to 29.
QString inputTypePresetName(InputType type);

// Reads the preset type words of the kinds the engine core writes itself
// ("Blank", "Colour", "Image", "Video", "Camera", "AudioInput", "Virtual",
// "Mix", "Replay", "ReplayPreview", "VideoCall", "YouTube", "Comments",
// "LivePen", "Quote", "NewsBar"), plus "Layout", which reads as Blank. Exact,
// case-sensitive comparison; "Colour" always reads as Colour (1). Answers
// false and leaves *type unchanged for any other word: the words of the extra
// kinds are read by tolv::preset::parseExtraType (engine/preset/presetxml.h).
bool inputTypeFromPresetName(const QString& word, InputType* type);

// Kinds whose media the engine starts, pauses and positions: Video,
// VideoList, Photos, ImageSequence, PowerPoint and YouTube.
bool isPlayableType(InputType type);
// The playable kinds without YouTube: media the system plays from files.
bool isFileMediaType(InputType type);
// Live kinds: sources that run by themselves as long as they exist (Camera,
// AudioInput, DesktopCapture, Stream, VideoDelay, Browser, VideoCall, OMT,
// NDI). Their state word is always "Running"; the multi-recorder lists them.
bool isLiveType(InputType type);

struct InputItem {
    // --- identity and source ---------------------------------------------
    QUuid key;  // null until the creator gives it one
    InputType type = InputType::Blank;
    QString title;
    QColor colour;  // of a Colour input
    QString file;   // absolute path of the media or image file
    QString deviceId;
    QString deviceName;
    int width = -1;   // requested capture size; -1 = not set
    int height = -1;
    double fps = 0.0;  // requested capture frame rate; 0 = not set
    QString audioDeviceId;  // the audio device of a camera input

    // --- playback -----------------------------------------------------------
    bool playing = false;    // not saved
    bool completed = false;  // not saved
    bool loop = false;
    qint64 position = 0;  // ms
    qint64 duration = 0;  // ms
    double rate = 1.0;
    bool autoPlay = true;
    bool autoRestart = false;
    bool autoPause = true;

    // --- audio --------------------------------------------------------------
    bool hasAudio = false;
    double volume = 100.0;  // 0 to 100
    bool muted = false;
    bool audioAuto = true;  // muted follows the on-air state
    double balance = 0.0;   // -1 to 1
    bool sendToMaster = true;
    bool solo = false;
    float meterF1 = 0.0f;  // left level, written by the audio engine; not saved
    float meterF2 = 0.0f;  // right level
    VolumeFade volumeFade;  // not saved
    InputAudioSettings audio;
    bool aiAudio = false;
    AudioRole audioRole;
    DeviceChannels deviceChannels;
    tolv::audio::AiLiveState aiLive;  // written by the audio engine; not saved

    // --- tile and picture switches -----------------------------------------
    int category = 0;  // 0 = none, 1 to 7
    QString clickAction = QStringLiteral("Preview");
    QString goAction = QStringLiteral("RovodAvur");
    QString aspectRatio = QStringLiteral("Source");
    bool deinterlaceBlend = false;
    bool sharpen = false;
    bool mirror = false;
    bool flattenLayers = false;
    bool fileMissing = false;  // the file was not found when the preset was read

    // --- triggers, tally and camera control --------------------------------
    QList<InputTrigger> triggers;
    QString tallyPort;  // empty = no tally light
    int tallyNumber = 1;
    QString ptzDevice = QStringLiteral("None");
    QString ptzAddress;
    double ptzSpeed = 0.5;
    double ptzZoomSpeed = 0.5;
    bool ptzAlwaysShowPreviewImage = false;
    QUuid ptzVirtualOf;  // the camera input of a PTZ virtual input
    PtzPosition ptzPosition;

    // --- picture, media error, title ---------------------------------------
    InputVideo video;
    QString mediaError;
    TitleData titleData;

    // --- lists: VideoList, Photos, ImageSequence, PowerPoint ---------------
    QStringList listItems;
    QList<bool> listEnabled;  // an item without a flag counts as enabled
    QList<int> listHighlighted;
    int listSelected = 0;
    bool autoNext = true;
    bool autoFirst = false;
    bool disableThumbnails = false;
    int slideSeconds = 2;
    QString slideEffect = QStringLiteral("Fade");
    int slideEffectMs = 500;
    qint64 listSelectedAt = 0;    // engine clock ms of the last selection; not saved
    bool slidePlayingSeen = false;  // `playing` as the last frame saw it; not saved
    bool listOnAirSeen = false;     // on air as the last frame saw it; not saved
    int slideShownIndex = -1;     // not saved
    QString folder;
    QString audioFile;
    QString sourceFile;

    // --- sources -------------------------------------------------------------
    // The held mark: what this input connects to came from a caller on the
    // network without the API password (FunctionCall::untrustedPeer), or
    // the input came in a preset such a caller opened. Whatever it connects
    // to, by any road (its stream, page, sender, camera control, call,
    // pictures, feeds), lies elsewhere, none of this computer's addresses
    // (platform/net/thiscomputer.h); its pages go through the guard proxy
    // and open no file: address; a presentation of it is converted with no
    // network. Every input kind carries it. Kept until a trusted caller
    // gives the input its own source; stored in presets (the input
    // element's "elsewhereOnly") only when set.
    bool elsewhereOnly = false;
    SourceParams sourceParams;  // network stream; also a browser's address
    QString captureTarget;
    QString captureMethod = QStringLiteral("Default");
    QString delaySource = QStringLiteral("Output");
    int delaySeconds = 20;
    bool delayRecording = true;
    double delaySpeed = 1.0;
    int delaySaveSeconds = 10;
    int browserWidth = 1920;
    int browserHeight = 1080;
    QString css;
    bool keyboard = false;
    bool mouse = true;
    int backRequests = 0;  // request counters; not saved
    int forwardRequests = 0;
    int reloadRequests = 0;
    bool audioCapture = false;  // browser sound by loopback capture
    QString virtualSet;
    int virtualShot = 1;
    QString virtualSpeed = QStringLiteral("S");
    QStringList virtualHidden;
    youtube::Params youtube;
    QString omtSource;
    bool omtLowBandwidth = false;
    bool omtAudioOnly = false;
    bool omtIncreaseBuffer = false;
    QString omtQuality = QStringLiteral("Default");
    QString omtDevice;
    QString omtDeviceName;
    QString ndiSource;
    QString ndiUrl;
    bool ndiLowBandwidth = false;
    bool ndiAudioOnly = false;
    bool ndiAudio = true;
    bool ndiLowLatency = false;

    // --- call, tile, AI camera ----------------------------------------------
    CallSettings call;
    bool collapsed = false;
    AiCameraSettings aiCamera;
    bool aiPaused = false;  // AI camera run state; not saved
    QString aiPauseReason;
    qint64 aiPausedAtMs = -1;
    bool aiPausedForRecall = false;
    bool aiFramed = false;
    VideoPosition aiSavedPosition;  // the input's own position while aiFramed

    // --- comments, live pen, news, graphic ----------------------------------
    CommentSettings comments;
    livepen::Settings livePen;
    news::InputNews news;
    tolv::news::QuoteSettings quote;
    tolv::news::NewsBarSettings newsBar;
    graphics::GraphicSettings graphic;

    bool operator==(const InputItem&) const = default;
};

} // namespace tolv
