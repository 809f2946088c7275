#pragma once
// The NDI runtime's side of the program: the entry point "NDIlib_v6_load"
// that the runtime library exports and the function table it returns, with
// the C records the table's functions take. Only what the runtime backend
// (ndibackend.cpp) calls is declared, under this program's own names; the
// records follow the runtime's conventions (UTF-8 texts, null for "none",
// FourCC codes with the first letter in the low byte, 100 ns time stamps).
//
// The order of the table's slots is this program's own and not known to
// match the vendor's runtime. The runtime also exports each function under
// its plain C name, kExportPrefix and the slot's name ("NDIlib_initialize"
// for initialize): the backend uses the table only when every slot it calls
// holds the function the library exports under that slot's name, so a
// runtime laid out otherwise is refused before any slot is called. The
// tests build a stand-in runtime from this header (tests/ndifixture.cpp),
// which also exports those names (see README.md).
//
// Threads: a plain declaration; the runtime is called as ndibackend.h says.

#include <cstdint>

namespace tolv::ndi::runtime::abi {

inline constexpr char kEntryPoint[] = "NDIlib_v6_load";
// What the runtime puts before a slot's name to export its function.
inline constexpr char kExportPrefix[] = "NDIlib_";

// What a capture answers.
enum CaptureAnswer : int {
    kFrameNone = 0,
    kFrameVideo = 1,
    kFrameAudio = 2,
    kFrameMetadata = 3,
    kFrameError = 4,
    kFrameStatusChange = 100,
    kFrameSourceChange = 101,
};

// Receiver creation: colour format and bandwidth values.
inline constexpr int kColourBgrxBgra = 0;
inline constexpr int kBandwidthAudioOnly = 10;
inline constexpr int kBandwidthLowest = 0;
inline constexpr int kBandwidthHighest = 100;

// A video frame's frame format type for progressive pictures.
inline constexpr int kFormatProgressive = 1;

struct SourceRecord {
    const char* name;
    const char* url;
};

struct FindCreate {
    bool showLocalSources;
    const char* groups;
    const char* extraIps;
};

struct RecvCreateV3 {
    SourceRecord source;
    int colourFormat;
    int bandwidth;
    bool allowVideoFields;
    const char* receiverName;
};

struct VideoFrameV2 {
    int width;
    int height;
    std::uint32_t fourcc;
    int frameRateN;
    int frameRateD;
    float aspect;
    int formatType;
    std::int64_t timecode;
    std::uint8_t* data;
    int lineStride;
    const char* metadata;
    std::int64_t timestamp;
};

struct AudioFrameV2 {
    int sampleRate;
    int channels;
    int samples;
    std::int64_t timecode;
    float* data;
    int channelStride;
    const char* metadata;
    std::int64_t timestamp;
};

struct Tally {
    bool program;
    bool preview;
};

struct FrameCounts {
    std::int64_t video;
    std::int64_t audio;
    std::int64_t metadata;
};

struct QueueCounts {
    int video;
    int audio;
    int metadata;
};

using FindHandle = void*;
using RecvHandle = void*;

struct Table {
    bool (*initialize)();
    const char* (*version)();
    bool (*is_supported_CPU)();
    FindHandle (*find_create_v2)(const FindCreate* settings);
    void (*find_destroy)(FindHandle finder);
    bool (*find_wait_for_sources)(FindHandle finder, std::uint32_t timeoutMs);
    const SourceRecord* (*find_get_current_sources)(FindHandle finder, std::uint32_t* count);
    RecvHandle (*recv_create_v3)(const RecvCreateV3* settings);
    void (*recv_destroy)(RecvHandle receiver);
    void (*recv_connect)(RecvHandle receiver, const SourceRecord* source);
    int (*recv_capture_v2)(RecvHandle receiver, VideoFrameV2* video, AudioFrameV2* audio, void* metadata,
                           std::uint32_t timeoutMs);
    void (*recv_free_video_v2)(RecvHandle receiver, const VideoFrameV2* frame);
    void (*recv_free_audio_v2)(RecvHandle receiver, const AudioFrameV2* frame);
    bool (*recv_set_tally)(RecvHandle receiver, const Tally* tally);
    void (*recv_get_performance)(RecvHandle receiver, FrameCounts* total, FrameCounts* dropped);
    void (*recv_get_queue)(RecvHandle receiver, QueueCounts* queue);
    int (*recv_get_no_connections)(RecvHandle receiver);
};

// The entry point: the table, or null when the runtime cannot serve.
using LoadFunction = const Table* (*)();

} // namespace tolv::ndi::runtime::abi
