/*
 * Builds the table that says, for each input type, which manager keeps its source, how the source
 * is made and which extra text forces a new one. Building it opens nothing: the functions run
 * later, when a manager such as MediaManager finds the row for an input and calls create with
 * itself as parent. MediaManager passes over the rows marked for the other keeper.
 */
#include "sources/sourcekinds.h"

#include "audio/devices/deviceids.h"
#include "sources/audiodevicesource.h"
#include "sources/browsersource.h"
#include "sources/camerasource.h"
#include "sources/desktopcapturesource.h"
#include "sources/filesource.h"
#include "sources/imagesequencesource.h"
#include "sources/listsource.h"
#include "sources/photosource.h"
#include "sources/powerpointsource.h"
#include "sources/streamdecoder.h"
#include "sources/streamsource.h"
#include "sources/videodelaysource.h"

namespace tolv::media {

namespace {

// The signature is optional; the camera, audio, video delay and stream rows leave it empty because
// they add no text of their own.
template <class Make>
SourceKind kind(InputType type, SourceKind::Keeper keeper, Make make,
                std::function<QString(const InputItem&)> signature = {})
{
    return SourceKind{type, keeper, make, std::move(signature)};
}

// A held input's files open under the held rule: a source made before the
// mark came or went is made again.
QString held(const InputItem& item, const QString& signature = QString())
{
    // For a photos input with folder "/a" the text is "/a" while unheld and the parts "/a" and
    // "held" once marked, so either change of the mark shows as a different signature.
    return item.elsewhereOnly ? signatureParts({signature, QStringLiteral("held")}) : signature;
}

} // namespace

QList<SourceKind> standardSourceKinds()
{
    using Keeper = SourceKind::Keeper;
    using Item = const InputItem&;
    using Context = const MediaContext&;
    return {
        kind(InputType::Video, Keeper::Media,
             [](Item item, Context context, QObject* parent) -> MediaSource* {
                 // The clock comes before the parent here and after it in the list source's
                 // constructor.
                 return new FileSource(item, context, context.playClock, parent);
             },
             [](Item item) { return held(item); }),
        kind(InputType::Camera, Keeper::Media,
             [](Item item, Context context, QObject* parent) -> MediaSource* {
                 return new CameraSource(item, context, parent);
             }),
        kind(InputType::AudioInput, Keeper::Media,
             [](Item item, Context context, QObject* parent) -> MediaSource* {
                 // resolveDevice stores a loopback text unchanged as the device id, so the id
                 // alone tells the two kinds of source apart. The choice is made once, when the
                 // source is created.
                 if (extras::isLoopbackDevice(item.deviceId))
                     return createLoopbackSource(item, context, parent);
                 return new AudioDeviceSource(item, context, parent);
             }),
        kind(InputType::VideoList, Keeper::InputSources,
             [](Item item, Context context, QObject* parent) -> MediaSource* {
                 // The selected entry is not part of this row's signature: the list source changes
                 // files itself in apply, and a new source for each entry would defeat that.
                 return new ListSource(item, context, parent, context.playClock);
             },
             [](Item item) { return held(item); }),
        kind(
            InputType::Photos, Keeper::InputSources,
            [](Item item, Context context, QObject* parent) -> MediaSource* {
                return new PhotosSource(item, context, parent);
            },
            [](Item item) { return held(item, item.folder); }),
        kind(
            InputType::ImageSequence, Keeper::InputSources,
            [](Item item, Context context, QObject* parent) -> MediaSource* {
                return new ImageSequenceSource(item, context, parent);
            },
            [](Item item) { return held(item, item.folder); }),
        kind(
            InputType::DesktopCapture, Keeper::InputSources,
            [](Item item, Context context, QObject* parent) -> MediaSource* {
                return new DesktopCaptureSource(item, context, parent);
            },
            [](Item item) { return item.captureTarget; }),
        kind(InputType::VideoDelay, Keeper::InputSources,
             [](Item item, Context context, QObject* parent) -> MediaSource* {
                 return new VideoDelaySource(item, context, context.render, parent);
             }),
        kind(InputType::Stream, Keeper::InputSources,
             [](Item item, Context context, QObject* parent) -> MediaSource* {
                 // The fall-back plays through the platform player when FFmpeg cannot be loaded.
                 return createLibavStreamSource(item, context, parent,
                                                [item, context](QObject* fallbackParent) -> ExtraSource* {
                                                    // The item and context are captured as copies, since
                                                    // the references end with the outer call while this
                                                    // function may be kept longer. The fall-back
                                                    // therefore starts from the item as it was when the
                                                    // source was made.
                                                    return new StreamSource(item, context, fallbackParent);
                                                });
             }),
        kind(
            InputType::Browser, Keeper::InputSources,
            [](Item item, Context context, QObject* parent) -> MediaSource* {
                return new BrowserSource(item, context, parent);
            },
            // A page held to addresses elsewhere, or no longer, runs in a host of its own.
            [](Item item) {
                // The sound choice is always part of the text, so changing it makes the source
                // again even when the page is not held.
                const QString sound = signatureWord(item.audioCapture, "loopback", "page");
                return item.elsewhereOnly ? signatureParts({sound, QStringLiteral("elsewhere")}) : sound;
            }),
        kind(
            InputType::PowerPoint, Keeper::InputSources,
            [](Item item, Context context, QObject* parent) -> MediaSource* {
                return new PowerPointSource(item, context, parent);
            },
            // A held presentation converts another way.
            [](Item item) { return held(item, item.sourceFile); }),
    };
}

} // namespace tolv::media
