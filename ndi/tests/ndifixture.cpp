// The stand-in NDI runtime of ndifixture.h.
#include "ndi/tests/ndifixture.h"

#include <chrono>
#include <utility>

namespace abi = tolv::ndi::runtime::abi;
using ndifixture::Capture;
using ndifixture::SourceEntry;
using ndifixture::Text;

#define FIXTURE_EXPORT extern "C" __attribute__((visibility("default")))
// The variant with a function left unexported keeps recv_get_queue's name
// inside the library.
#ifdef NDI_FIXTURE_UNEXPORTED
#define QUEUE_EXPORT extern "C" __attribute__((visibility("hidden")))
#else
#define QUEUE_EXPORT FIXTURE_EXPORT
#endif

namespace {

ndifixture::State state;

Text textOf(const char* text)
{
    return text ? Text(text) : std::nullopt;
}

const char* pointerOf(const Text& text)
{
    return text ? text->c_str() : nullptr;
}

struct FinderObject {
    int seenGeneration = -1;
    std::vector<SourceEntry> entries;
    std::vector<abi::SourceRecord> records;
};

struct ReceiverObject {
    Capture video;
    bool videoOut = false;
    Capture audio;
    bool audioOut = false;
};

} // namespace

// The runtime's functions under their exported names, which the backend
// checks the table against.

FIXTURE_EXPORT bool NDIlib_initialize()
{
    auto held = state.lock();
    ++state.initializes;
    return state.initializeOk;
}

FIXTURE_EXPORT const char* NDIlib_version()
{
    auto held = state.lock();
    return state.version.c_str();
}

FIXTURE_EXPORT bool NDIlib_is_supported_CPU()
{
    auto held = state.lock();
    return state.cpuSupported;
}

FIXTURE_EXPORT abi::FindHandle NDIlib_find_create_v2(const abi::FindCreate* settings)
{
    auto held = state.lock();
    ++state.findCreates;
    state.lastFinder = ndifixture::FinderCreate{settings->showLocalSources, textOf(settings->groups),
                                                textOf(settings->extraIps)};
    if (state.findCreateFails)
        return nullptr;
    return new FinderObject;
}

FIXTURE_EXPORT void NDIlib_find_destroy(abi::FindHandle handle)
{
    auto held = state.lock();
    ++state.findDestroys;
    delete static_cast<FinderObject*>(handle);
}

FIXTURE_EXPORT bool NDIlib_find_wait_for_sources(abi::FindHandle handle, std::uint32_t timeoutMs)
{
    auto* finder = static_cast<FinderObject*>(handle);
    auto held = state.lock();
    const bool changed = state.changed.wait_for(held, std::chrono::milliseconds(timeoutMs), [finder] {
        return state.sourcesGeneration != finder->seenGeneration;
    });
    finder->seenGeneration = state.sourcesGeneration;
    return changed;
}

FIXTURE_EXPORT const abi::SourceRecord* NDIlib_find_get_current_sources(abi::FindHandle handle, std::uint32_t* count)
{
    auto* finder = static_cast<FinderObject*>(handle);
    auto held = state.lock();
    finder->entries = state.sources;
    finder->records.clear();
    for (const SourceEntry& entry : finder->entries)
        finder->records.push_back(abi::SourceRecord{pointerOf(entry.name), pointerOf(entry.url)});
    *count = std::uint32_t(finder->records.size());
    return finder->records.empty() ? nullptr : finder->records.data();
}

FIXTURE_EXPORT abi::RecvHandle NDIlib_recv_create_v3(const abi::RecvCreateV3* settings)
{
    auto held = state.lock();
    ++state.recvCreates;
    state.lastReceiver = ndifixture::ReceiverCreate{textOf(settings->source.name), textOf(settings->source.url),
                                                    settings->colourFormat,        settings->bandwidth,
                                                    settings->allowVideoFields,    textOf(settings->receiverName)};
    state.changed.notify_all();
    if (state.recvCreateFailures != 0) {
        if (state.recvCreateFailures > 0)
            --state.recvCreateFailures;
        return nullptr;
    }
    return new ReceiverObject;
}

FIXTURE_EXPORT void NDIlib_recv_destroy(abi::RecvHandle handle)
{
    auto held = state.lock();
    ++state.recvDestroys;
    delete static_cast<ReceiverObject*>(handle);
}

FIXTURE_EXPORT void NDIlib_recv_connect(abi::RecvHandle, const abi::SourceRecord* source)
{
    auto held = state.lock();
    state.connects.push_back(SourceEntry{textOf(source->name), textOf(source->url)});
    state.changed.notify_all();
}

FIXTURE_EXPORT int NDIlib_recv_capture_v2(abi::RecvHandle handle, abi::VideoFrameV2* video, abi::AudioFrameV2* audio,
                                          void*, std::uint32_t timeoutMs)
{
    auto* receiver = static_cast<ReceiverObject*>(handle);
    auto held = state.lock();
    ++state.captureCalls;
    state.changed.notify_all();
    if (state.gated) {
        state.waiting = true;
        state.changed.notify_all();
        state.changed.wait(held, [] { return state.permits > 0 || !state.gated; });
        state.waiting = false;
        if (state.permits > 0)
            --state.permits;
        state.changed.notify_all();
    } else {
        state.changed.wait_for(held, std::chrono::milliseconds(timeoutMs), [] { return !state.captures.empty(); });
    }
    if (state.captures.empty())
        return abi::kFrameNone;
    Capture next = std::move(state.captures.front());
    state.captures.pop_front();
    const int answer = next.answer;
    if (answer == abi::kFrameVideo && video) {
        receiver->video = std::move(next);
        receiver->videoOut = true;
        *video = receiver->video.video;
        video->data = receiver->video.pixels.empty() ? nullptr : receiver->video.pixels.data();
    } else if (answer == abi::kFrameAudio && audio) {
        receiver->audio = std::move(next);
        receiver->audioOut = true;
        *audio = receiver->audio.audio;
        audio->data = receiver->audio.samples.empty() ? nullptr : receiver->audio.samples.data();
    }
    return answer;
}

FIXTURE_EXPORT void NDIlib_recv_free_video_v2(abi::RecvHandle handle, const abi::VideoFrameV2* frame)
{
    auto* receiver = static_cast<ReceiverObject*>(handle);
    auto held = state.lock();
    const std::uint8_t* out = receiver->video.pixels.empty() ? nullptr : receiver->video.pixels.data();
    if (frame && receiver->videoOut && frame->data == out) {
        receiver->videoOut = false;
        ++state.videoFrees;
    } else {
        ++state.strayFrees;
    }
}

FIXTURE_EXPORT void NDIlib_recv_free_audio_v2(abi::RecvHandle handle, const abi::AudioFrameV2* frame)
{
    auto* receiver = static_cast<ReceiverObject*>(handle);
    auto held = state.lock();
    const float* out = receiver->audio.samples.empty() ? nullptr : receiver->audio.samples.data();
    if (frame && receiver->audioOut && frame->data == out) {
        receiver->audioOut = false;
        ++state.audioFrees;
    } else {
        ++state.strayFrees;
    }
}

FIXTURE_EXPORT bool NDIlib_recv_set_tally(abi::RecvHandle, const abi::Tally* tally)
{
    auto held = state.lock();
    state.tallies.emplace_back(tally->program, tally->preview);
    state.changed.notify_all();
    return true;
}

FIXTURE_EXPORT void NDIlib_recv_get_performance(abi::RecvHandle, abi::FrameCounts* total, abi::FrameCounts* dropped)
{
    auto held = state.lock();
    *total = abi::FrameCounts{state.captureCalls, 0, 0};
    *dropped = abi::FrameCounts{state.droppedVideo, 0, 0};
}

QUEUE_EXPORT void NDIlib_recv_get_queue(abi::RecvHandle, abi::QueueCounts* queue)
{
    auto held = state.lock();
    *queue = abi::QueueCounts{state.queuedVideo, 0, 0};
}

FIXTURE_EXPORT int NDIlib_recv_get_no_connections(abi::RecvHandle)
{
    auto held = state.lock();
    return state.connections;
}

namespace {

abi::Table table;

} // namespace

FIXTURE_EXPORT ndifixture::State* NdiFixture_State()
{
    return &state;
}

// The variant without the entry point keeps the loader under another name.
#ifdef NDI_FIXTURE_NO_ENTRY
#define FIXTURE_LOAD NdiFixture_Load
#else
#define FIXTURE_LOAD NDIlib_v6_load
#endif

FIXTURE_EXPORT const abi::Table* FIXTURE_LOAD()
{
    auto held = state.lock();
    ++state.loads;
    if (state.loadReturnsNull)
        return nullptr;
    table = abi::Table{NDIlib_initialize,
                       NDIlib_version,
                       NDIlib_is_supported_CPU,
                       NDIlib_find_create_v2,
                       NDIlib_find_destroy,
                       NDIlib_find_wait_for_sources,
                       NDIlib_find_get_current_sources,
                       NDIlib_recv_create_v3,
                       NDIlib_recv_destroy,
                       NDIlib_recv_connect,
                       NDIlib_recv_capture_v2,
                       NDIlib_recv_free_video_v2,
                       NDIlib_recv_free_audio_v2,
                       NDIlib_recv_set_tally,
                       NDIlib_recv_get_performance,
                       NDIlib_recv_get_queue,
                       NDIlib_recv_get_no_connections};
#ifdef NDI_FIXTURE_SWAPPED
    // A runtime laid out otherwise: two slots of one type change places.
    std::swap(table.find_destroy, table.recv_destroy);
#endif
    if (!state.withVersion)
        table.version = nullptr;
    if (!state.withCpuCheck)
        table.is_supported_CPU = nullptr;
    if (state.withoutCapture)
        table.recv_capture_v2 = nullptr;
    return &table;
}
