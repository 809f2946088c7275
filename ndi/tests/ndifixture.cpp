// The stand-in NDI runtime of ndifixture.h.
#include "ndi/tests/ndifixture.h"

#include <chrono>

namespace abi = tolv::ndi::runtime::abi;
using ndifixture::Capture;
using ndifixture::SourceEntry;
using ndifixture::Text;

#define FIXTURE_EXPORT extern "C" __attribute__((visibility("default")))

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

bool initialize()
{
    auto held = state.lock();
    ++state.initializes;
    return state.initializeOk;
}

const char* version()
{
    auto held = state.lock();
    return state.version.c_str();
}

bool supportedCpu()
{
    auto held = state.lock();
    return state.cpuSupported;
}

abi::FindHandle findCreate(const abi::FindCreate* settings)
{
    auto held = state.lock();
    ++state.findCreates;
    state.lastFinder = ndifixture::FinderCreate{settings->showLocalSources, textOf(settings->groups),
                                                textOf(settings->extraIps)};
    if (state.findCreateFails)
        return nullptr;
    return new FinderObject;
}

void findDestroy(abi::FindHandle handle)
{
    auto held = state.lock();
    ++state.findDestroys;
    delete static_cast<FinderObject*>(handle);
}

bool findWait(abi::FindHandle handle, std::uint32_t timeoutMs)
{
    auto* finder = static_cast<FinderObject*>(handle);
    auto held = state.lock();
    const bool changed = state.changed.wait_for(held, std::chrono::milliseconds(timeoutMs), [finder] {
        return state.sourcesGeneration != finder->seenGeneration;
    });
    finder->seenGeneration = state.sourcesGeneration;
    return changed;
}

const abi::SourceRecord* findSources(abi::FindHandle handle, std::uint32_t* count)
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

abi::RecvHandle recvCreate(const abi::RecvCreateV3* settings)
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

void recvDestroy(abi::RecvHandle handle)
{
    auto held = state.lock();
    ++state.recvDestroys;
    delete static_cast<ReceiverObject*>(handle);
}

void recvConnect(abi::RecvHandle, const abi::SourceRecord* source)
{
    auto held = state.lock();
    state.connects.push_back(SourceEntry{textOf(source->name), textOf(source->url)});
    state.changed.notify_all();
}

int recvCapture(abi::RecvHandle handle, abi::VideoFrameV2* video, abi::AudioFrameV2* audio, void*,
                std::uint32_t timeoutMs)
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

void recvFreeVideo(abi::RecvHandle handle, const abi::VideoFrameV2* frame)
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

void recvFreeAudio(abi::RecvHandle handle, const abi::AudioFrameV2* frame)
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

bool recvSetTally(abi::RecvHandle, const abi::Tally* tally)
{
    auto held = state.lock();
    state.tallies.emplace_back(tally->program, tally->preview);
    state.changed.notify_all();
    return true;
}

void recvPerformance(abi::RecvHandle, abi::FrameCounts* total, abi::FrameCounts* dropped)
{
    auto held = state.lock();
    *total = abi::FrameCounts{state.captureCalls, 0, 0};
    *dropped = abi::FrameCounts{state.droppedVideo, 0, 0};
}

void recvQueue(abi::RecvHandle, abi::QueueCounts* queue)
{
    auto held = state.lock();
    *queue = abi::QueueCounts{state.queuedVideo, 0, 0};
}

int recvConnections(abi::RecvHandle)
{
    auto held = state.lock();
    return state.connections;
}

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
    table = abi::Table{initialize,  version,        supportedCpu,  findCreate,    findDestroy,   findWait,
                       findSources, recvCreate,     recvDestroy,   recvConnect,   recvCapture,   recvFreeVideo,
                       recvFreeAudio, recvSetTally, recvPerformance, recvQueue, recvConnections};
    if (!state.withVersion)
        table.version = nullptr;
    if (!state.withCpuCheck)
        table.is_supported_CPU = nullptr;
    if (state.withoutCapture)
        table.recv_capture_v2 = nullptr;
    return &table;
}
