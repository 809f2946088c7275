#pragma once
// A stand-in NDI runtime, built as a loadable library from the runtime's
// table declaration (ndi/ndiruntime.h) so that the backend, the receiver and
// discovery run over the real loading path. It exports "NDIlib_v6_load"
// (named otherwise in the variant built with NDI_FIXTURE_NO_ENTRY), each
// of the table's functions under its name ("NDIlib_initialize", ...; the
// variant built with NDI_FIXTURE_UNEXPORTED keeps "NDIlib_recv_get_queue"
// unexported, the one built with NDI_FIXTURE_SWAPPED swaps the table's
// find_destroy and recv_destroy) and "NdiFixture_State", which hands the
// tests the one control record below:
// how loading goes, the sources a finder lists, what a receiver's captures
// answer, and everything the backend asked of it.
//
// Threads: the record's mutex guards every field; the runtime's functions
// take it, and the tests take it through lock() (the receiver and finder
// threads call the runtime at the same time).

#include "ndi/ndiruntime.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ndifixture {

// A text the runtime was given: nullopt for a null pointer.
using Text = std::optional<std::string>;

struct SourceEntry {
    Text name;
    Text url;
};

// One scripted capture answer; the frame's bytes live in the entry.
struct Capture {
    int answer = tolv::ndi::runtime::abi::kFrameNone;
    tolv::ndi::runtime::abi::VideoFrameV2 video{};
    std::vector<std::uint8_t> pixels;
    tolv::ndi::runtime::abi::AudioFrameV2 audio{};
    std::vector<float> samples;
};

struct ReceiverCreate {
    Text name;
    Text url;
    int colourFormat = -1;
    int bandwidth = -1;
    bool allowVideoFields = true;
    Text receiverName;
};

struct FinderCreate {
    bool showLocalSources = false;
    Text groups;
    Text extraIps;
};

struct State {
    std::mutex mutex;
    std::condition_variable changed;

    // Loading.
    bool loadReturnsNull = false;
    bool withVersion = true;
    std::string version = "6.0.1 fixture";
    bool withCpuCheck = true;
    bool cpuSupported = true;
    bool initializeOk = true;
    bool withoutCapture = false; // the table lacks recv_capture_v2
    int loads = 0;
    int initializes = 0;

    // Finders.
    bool findCreateFails = false;
    int findCreates = 0;
    int findDestroys = 0;
    FinderCreate lastFinder;
    std::vector<SourceEntry> sources;
    int sourcesGeneration = 0; // a finder's wait returns at once when it changed

    // Receivers.
    int recvCreateFailures = 0; // creations still to fail; negative: all
    int recvCreates = 0;
    int recvDestroys = 0;
    ReceiverCreate lastReceiver;
    int connections = 0;
    std::vector<SourceEntry> connects;
    std::vector<std::pair<bool, bool>> tallies; // programme, preview
    int queuedVideo = 0;
    std::int64_t droppedVideo = 0;
    std::deque<Capture> captures; // answered in order, then kFrameNone
    int captureCalls = 0;
    int videoFrees = 0; // of the frame the last capture handed out
    int audioFrees = 0;
    int strayFrees = 0; // of anything else
    // With gated set each capture waits for a permit; waiting tells that
    // one does.
    bool gated = false;
    int permits = 0;
    bool waiting = false;

    std::unique_lock<std::mutex> lock() { return std::unique_lock<std::mutex>(mutex); }
    // Everything back to its start, under the mutex.
    void reset()
    {
        auto held = lock();
        loadReturnsNull = false;
        withVersion = true;
        version = "6.0.1 fixture";
        withCpuCheck = true;
        cpuSupported = true;
        initializeOk = true;
        withoutCapture = false;
        loads = initializes = 0;
        findCreateFails = false;
        findCreates = findDestroys = 0;
        lastFinder = FinderCreate{};
        sources.clear();
        ++sourcesGeneration;
        recvCreateFailures = 0;
        recvCreates = recvDestroys = 0;
        lastReceiver = ReceiverCreate{};
        connections = 0;
        connects.clear();
        tallies.clear();
        queuedVideo = 0;
        droppedVideo = 0;
        captures.clear();
        captureCalls = videoFrees = audioFrees = strayFrees = 0;
        gated = false;
        permits = 0;
        waiting = false;
        changed.notify_all();
    }
};

using StateFunction = State* (*)();

} // namespace ndifixture
