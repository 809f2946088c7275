// The audio thread's per-block work, on one core: an audio ring written and
// read one 10 ms block at a time (plain and drift-resampled), the processing
// chain with every stage on, the sample converter on a 44.1 kHz block, and
// one second of time-stretched output at half speed. Targets: ring 2 us,
// resampled ring 5 us, chain 50 us, converter 5 us, time stretch 10 ms.
//
// The global operator new is replaced to count heap allocations inside the
// timed loops; each benchmark reports them per iteration as "allocs" (0 for
// everything but the time stretch, whose buffers grow and compact).

#include "audio/audioconverter.h"
#include "audio/audioring.h"
#include "audio/dspchain.h"
#include "audio/timestretch.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

// Atomic because a replaced operator new can be entered from whichever thread allocates. The
// constant initializer means the counter is ready before dynamic initializers run, and those may
// already allocate.
std::atomic<long long> allocations{0};

// Shared by the four unaligned forms of operator new below. The call is counted before malloc
// runs, so a failed request counts too. Relaxed order is enough for a plain tally that guards no
// other data.
void* allocate(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here. Asking for at least one
    // byte makes null mean out of memory only.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    // posix_memalign rejects alignments that are not a multiple of the pointer size, so small ones
    // are raised: with 8-byte pointers, 4 becomes 8 and 64 stays 64.
    const std::size_t a = std::max(std::size_t(alignment), sizeof(void*));
    void* p = nullptr;
    if (posix_memalign(&p, a, size ? size : 1) != 0)
        throw std::bad_alloc();
    return p;
}

// Counts the allocations of a timed loop.
class AllocationCount {
public:
    // Takes the baseline, so allocations made before this point, such as those of buffers and
    // warm-up, are left out. Construct it right before the loop.
    explicit AllocationCount(benchmark::State& state)
        : state_(state)
        , start_(allocations.load())
    {
    }
    ~AllocationCount()
    {
        // Read the total before touching the counters map, since inserting the "allocs" entry can
        // itself allocate. kAvgIterations then divides by the iteration count: 300 allocations
        // over 100 iterations report 3.
        const double counted = double(allocations.load() - start_);
        state_.counters["allocs"] = benchmark::Counter(counted, benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& state_;
    long long start_;
};

// Frames per block: 480 at 48 kHz are 10 ms. A stereo buffer holds twice as many floats.
constexpr int kBlock = 480;
constexpr double kPi = 3.14159265358979323846;

// Returns interleaved stereo at 48 kHz, with the right channel at half the level of the left so
// that the two differ. Frame 3 lands at indexes 6 and 7, and 480 frames give 960 floats.
std::vector<float> stereoSine(int frames, double frequency, float amplitude)
{
    std::vector<float> out(std::size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const float v = amplitude * float(std::sin(2.0 * kPi * frequency * i / 48000.0));
        out[std::size_t(2 * i)] = v;
        out[std::size_t(2 * i + 1)] = 0.5f * v;
    }
    return out;
}

// Body of both ring benchmarks. Each iteration writes and reads one block, so the frames offered
// and requested stay in balance however long the loop runs.
void ringBlocks(benchmark::State& state, bool resample)
{
    tolv::audio::AudioRing ring(96000, 2400, 12000);
    ring.setResample(resample);
    const std::vector<float> in = stereoSine(kBlock, 440, 0.5f);
    std::vector<float> out(std::size_t(kBlock) * 2);
    // Fills the ring before timing starts: five writes offer 2400 frames and the read asks for 480
    // of them back.
    for (int i = 0; i < 5; ++i)
        ring.write(in.data(), kBlock);
    ring.read(out.data(), kBlock);
    {
        // The inner scope ends the count before SetItemsProcessed runs. The other benchmarks use
        // the same arrangement.
        AllocationCount count(state);
        for (auto _ : state) {
            ring.write(in.data(), kBlock);
            benchmark::DoNotOptimize(ring.read(out.data(), kBlock));
            benchmark::ClobberMemory();
        }
    }
    // Items are frames, so the reported rate divided by 48000 tells how many times faster than
    // real time this ran.
    state.SetItemsProcessed(state.iterations() * kBlock);
}

void ringWriteRead(benchmark::State& state)
{
    ringBlocks(state, false);
}

void ringResampledRead(benchmark::State& state)
{
    ringBlocks(state, true);
}

void dspChainFull(benchmark::State& state)
{
    tolv::InputAudioSettings audio;
    audio.delayMs = 120;
    audio.channelMode = tolv::InputAudioSettings::kChannelModeSeparateMono;
    audio.channelVolume = {90, 80};
    audio.eq = true;
    audio.eqDb = {3, -2, 4, -5, 1.5, 2, -3, 6, -1, 2.5}; // ten active bands
    audio.compressor = true;
    audio.compressorRatio = 4;
    audio.compressorThresholdDb = -24;
    audio.gainDb = 6;
    audio.autoGain = true;
    audio.gate = true;
    audio.gateThresholdDb = -60;
    tolv::audio::DspChain chain;
    // Configured once outside the loop, so the timing covers process() alone plus the block copy.
    chain.configure(tolv::audio::dspSettingsFor(audio));
    const std::vector<float> in = stereoSine(kBlock, 997, 0.3f);
    std::vector<float> block(in.size());
    {
        AllocationCount count(state);
        for (auto _ : state) {
            // process() gets a writable block, so the input is restored each time. Otherwise one
            // iteration's output could become the next one's input and the level would drift.
            std::copy(in.begin(), in.end(), block.begin());
            chain.process(block.data(), kBlock);
            benchmark::DoNotOptimize(block.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}

void converter44k(benchmark::State& state)
{
    tolv::media::AudioConverter converter;
    converter.setFormat({tolv::media::AudioConverter::SampleFormat::Int16, 2, 44100});
    // 441 stereo frames are 10 ms at 44.1 kHz: 882 samples, or 1764 bytes, which is the size
    // convert() is given.
    std::vector<qint16> in(441 * 2);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = qint16(10000.0 * std::sin(double(i) * 0.05));
    std::vector<float> out;
    out.reserve(2048);
    // An untimed first call keeps one-time setup work out of the measurement.
    converter.convert(in.data(), qint64(in.size() * sizeof(qint16)), out);
    {
        AllocationCount count(state);
        for (auto _ : state) {
            // clear() keeps the capacity, so the vector need not allocate again while the output
            // fits.
            out.clear();
            converter.convert(in.data(), qint64(in.size() * sizeof(qint16)), out);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * 441);
}

void timeStretchHalf(benchmark::State& state)
{
    tolv::audio::TimeStretch stretch;
    stretch.setRate(0.5);
    // Half a second of input makes one second of output.
    const std::vector<float> in = stereoSine(24000, 220, 0.4f);
    std::vector<float> out(std::size_t(kBlock) * 2);
    // One round pushes 24000 frames and pulls 48000 / 480 = 100 blocks, which matches the half
    // rate: 24000 / 0.5 = 48000. The stretcher is shared by all rounds, so its state carries over.
    auto second = [&] {
        stretch.push(in.data(), 24000);
        for (int i = 0; i < 48000 / kBlock; ++i)
            benchmark::DoNotOptimize(stretch.pull(out.data(), kBlock));
    };
    // Runs one round untimed, so the loop starts on a stretcher that has already been fed.
    second();
    {
        AllocationCount count(state);
        for (auto _ : state) {
            second();
            benchmark::ClobberMemory();
        }
    }
    // Counts output frames, not the 24000 pushed in.
    state.SetItemsProcessed(state.iterations() * 48000);
}

} // namespace

// These replacements apply to the whole program. Memory comes from malloc or posix_memalign, so
// each operator delete below must release it with free; change the two sides together.
void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // allocate() reports failure by throwing, and an exception leaving a noexcept function would
    // terminate the program. The nothrow form returns null instead.
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocateAligned(size, alignment);
}
// free accepts null, as delete requires.
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
// The sized forms ignore the size, because free finds the block from its pointer alone.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
// Memory from posix_memalign is also released with free, so the alignment is not needed here.
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

BENCHMARK(ringWriteRead);
BENCHMARK(ringResampledRead);
BENCHMARK(dspChainFull);
BENCHMARK(converter44k);
// Reported in milliseconds because one iteration produces a full second of audio, not a 10 ms
// block.
BENCHMARK(timeStretchHalf)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
