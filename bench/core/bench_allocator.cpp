// The heap under the frame path: each frame a recording's 1080p 4:2:0
// planes (Y 2 MiB, U and V 512 KiB each, as av_frame_get_buffer asks for
// them) are taken on a converter thread, written whole and freed on the
// encoder thread three frames later, as a recording does, beside one 1080p
// BGRA picture of 8 MiB taken, written and freed on the converter thread.
// Three allocator settings, each in a process of its own (a setting
// cannot be undone): the allocator left to itself, the mapping of large
// blocks alone (mallopt M_MMAP_THRESHOLD, which also fixes the trim
// threshold at its 128 KiB default), and start-up's setting
// (platform::mapLargeBlocks). Prints per setting the minor page faults and
// the milliseconds of a frame; goal: start-up's setting within the faults
// of the allocator left to itself, plus the 8 MiB picture's own mapping.
//
// bench_allocator [FRAMES]

#include "platform/sysinfo.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <malloc.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace {

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

struct Planes {
    void* y = nullptr;
    void* u = nullptr;
    void* v = nullptr;
};

void* taken(std::size_t bytes)
{
    void* block = nullptr;
    if (posix_memalign(&block, 64, bytes) != 0)
        std::abort();
    std::memset(block, 0x40, bytes);
    return block;
}

void run(const char* name, int frames)
{
    constexpr std::size_t kLuma = 1920 * 1080;
    constexpr std::size_t kChroma = kLuma / 4;
    constexpr std::size_t kPicture = kLuma * 4;
    constexpr std::size_t kQueue = 3;
    std::mutex mutex;
    std::condition_variable moved;
    std::deque<Planes> queue;
    bool done = false;
    // The encoder: frees each frame's planes once three more wait.
    std::thread encoder([&] {
        std::unique_lock lock(mutex);
        for (;;) {
            moved.wait(lock, [&] { return done || queue.size() > kQueue; });
            while (queue.size() > kQueue || (done && !queue.empty())) {
                const Planes planes = queue.front();
                queue.pop_front();
                std::free(planes.y);
                std::free(planes.u);
                std::free(planes.v);
            }
            moved.notify_all();
            if (done && queue.empty())
                return;
        }
    });
    const auto frame = [&] {
        void* picture = taken(kPicture);
        const Planes planes{taken(kLuma), taken(kChroma), taken(kChroma)};
        std::free(picture);
        std::unique_lock lock(mutex);
        moved.wait(lock, [&] { return queue.size() <= kQueue; });
        queue.push_back(planes);
        moved.notify_all();
    };
    std::thread converter([&] {
        for (int i = 0; i < 30; ++i)
            frame(); // the heaps as a running program has them
        const long faults = minorFaults();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i)
            frame();
        const double ms
            = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("%-22s minor faults a frame %8.1f, ms a frame %6.3f\n", name,
                    double(minorFaults() - faults) / frames, ms / frames);
    });
    converter.join();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    moved.notify_all();
    encoder.join();
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
    const struct {
        const char* name;
        void (*setting)();
    } settings[] = {
        {"allocator alone", [] {}},
        {"large blocks mapped", [] { ::mallopt(M_MMAP_THRESHOLD, tolv::platform::kMappedBlockBytes); }},
        {"start-up's setting", [] { tolv::platform::mapLargeBlocks(); }},
    };
    for (const auto& setting : settings) {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            setting.setting();
            run(setting.name, frames);
            std::fflush(stdout);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
    }
    return 0;
}
