// The audio thread's per-block work, on one core: an audio ring written and
// read one 10 ms block at a time (plain and drift-resampled), the processing
// chain with every stage on, the sample converter on a 44.1 kHz block, and
// one second of time-stretched output at half speed. Targets: ring 2 us,
// resampled ring 5 us, chain 50 us, converter 5 us, time stretch 10 ms.
//
// The mixer: one 480-frame block of 32 inputs, each sent to the master and
// two buses with seven buses enabled, the headphones and one mix-minus, at
// default processing (mixAllIdentity, 0.2 ms) and with the whole chain on
// every input, eight AI microphones on the built-in speech detector and two
// AI music inputs (mixAllFull, 2.5 ms); each iteration also writes the block
// into the 32 rings. One AI microphone block with a scripted detector
// (aiMicBlock, 15 us) and the built-in detector on one 10 ms frame
// (speechDetector, 100 us).
//
// The mixer parameters of one frame tick (mixerParameters/64, 50 us):
// mixParams, masterParams, busParams and headphonesParams for 64 inputs with
// the whole chain set, eight AI microphones (so eight output-reach answers,
// each through a bus that only an output's audio layout could take) and two
// AI music inputs, a transition running and four buses enabled.
//
// The audio engine's block (engineBlock/32, 0.3 ms CPU): what process does for
// one block of 32 inputs, run on the audio thread with the clock moved one
// block per iteration: the mix, two device plans (the master on a float
// device, bus A on a 16-bit one), an output tap, a layout tap (MAB), an input
// tap and a mix-minus tap. Its time is the process's CPU time.
// The delay line of a routed tap (delayLine, 20 us): one 480-frame block of
// 16 channels through a 2000 ms delay.
// The capture hub's fan-out (hubFanout, 10 us): one 10 ms block of a
// four-channel Int16 device at 44.1 kHz converted, resampled to 48 kHz and
// written to four leases (1+2, 3+4, mono 1, mono 4).
// The network receivers' sound (built with the media library): a 1024-sample
// planar stereo block interleaved at 48 kHz (omtInterleave48k, 5 us) and
// resampled from 44.1 kHz (omtResample44k, 20 us), and a four-channel NDI
// block at 44.1 kHz with padded planes (ndiResample44k); no allocation after
// the first block.
//
// The global operator new is replaced to count heap allocations inside the
// timed loops; each benchmark reports them per iteration as "allocs" (0 for
// everything but the time stretch, whose buffers grow and compact).

#include "audio/mixer/aimix.h"
#include "audio/devices/audioconverter.h"
#include "audio/audioengine.h"
#include "audio/mixer/audiomixer.h"
#include "audio/audioring.h"
#include "audio/devices/channelfanout.h"
#include "audio/delayline.h"
#include "audio/mixer/dspchain.h"
#include "audio/mixer/mixerparams.h"
#include "audio/outputrouting.h"
#include "audio/mixer/timestretch.h"
#include "engine/model/inputitem.h"
#include "engine/model/switcherstate.h"
#include "engine/settings/settings.h"
#include "media/receivedinput.h"
#include "ndi/ndisource.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

namespace {

std::atomic<long long> allocations{0};

void* allocate(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = std::max(std::size_t(alignment), sizeof(void*));
    void* p = nullptr;
    if (posix_memalign(&p, a, size ? size : 1) != 0)
        throw std::bad_alloc();
    return p;
}

// Counts the allocations of a timed loop.
class AllocationCount {
public:
    explicit AllocationCount(benchmark::State& state)
        : state_(state)
        , start_(allocations.load())
    {
    }
    ~AllocationCount()
    {
        const double counted = double(allocations.load() - start_);
        state_.counters["allocs"] = benchmark::Counter(counted, benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& state_;
    long long start_;
};

constexpr int kBlock = 480;
constexpr double kPi = 3.14159265358979323846;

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

void ringBlocks(benchmark::State& state, bool resample)
{
    tolv::audio::AudioRing ring(96000, 2400, 12000);
    ring.setResample(resample);
    const std::vector<float> in = stereoSine(kBlock, 440, 0.5f);
    std::vector<float> out(std::size_t(kBlock) * 2);
    for (int i = 0; i < 5; ++i)
        ring.write(in.data(), kBlock);
    ring.read(out.data(), kBlock);
    {
        AllocationCount count(state);
        for (auto _ : state) {
            ring.write(in.data(), kBlock);
            benchmark::DoNotOptimize(ring.read(out.data(), kBlock));
            benchmark::ClobberMemory();
        }
    }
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

tolv::InputAudioSettings fullChainSettings()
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
    return audio;
}

void dspChainFull(benchmark::State& state)
{
    tolv::audio::DspChain chain;
    chain.configure(tolv::audio::dspSettingsFor(fullChainSettings()));
    const std::vector<float> in = stereoSine(kBlock, 997, 0.3f);
    std::vector<float> block(in.size());
    {
        AllocationCount count(state);
        for (auto _ : state) {
            std::copy(in.begin(), in.end(), block.begin());
            chain.process(block.data(), kBlock);
            benchmark::DoNotOptimize(block.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}

// A planar block of 1024 samples per channel at a rate: the OMT and NDI
// receivers' sound through their converters.
void netConverter(benchmark::State& state, int rate, int channels, int strideFloats, bool ndi)
{
    constexpr int kSamples = 1024;
    std::vector<float> planes(std::size_t(channels) * std::size_t(strideFloats));
    for (std::size_t i = 0; i < planes.size(); ++i)
        planes[i] = float(0.5 * std::sin(double(i) * 0.01));
    tolv::media::ReceivedAudioConverter omt;
    tolv::media::NdiAudioConverter ndiConverter;
    std::vector<float> out;
    auto run = [&] {
        if (ndi)
            ndiConverter.convert(planes.data(), channels, kSamples, strideFloats * int(sizeof(float)), rate, out);
        else
            omt.convert(planes.data(), channels, kSamples, rate, out);
    };
    run(); // the first block sizes the lists
    {
        AllocationCount count(state);
        for (auto _ : state) {
            run();
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}

void omtInterleave48k(benchmark::State& state)
{
    netConverter(state, 48000, 2, 1024, false);
}

void omtResample44k(benchmark::State& state)
{
    netConverter(state, 44100, 2, 1024, false);
}

void ndiResample44k(benchmark::State& state)
{
    netConverter(state, 44100, 4, 1040, true);
}

void converter44k(benchmark::State& state)
{
    tolv::media::AudioConverter converter;
    converter.setFormat({tolv::media::AudioConverter::SampleFormat::Int16, 2, 44100});
    std::vector<qint16> in(441 * 2);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = qint16(10000.0 * std::sin(double(i) * 0.05));
    std::vector<float> out;
    out.reserve(2048);
    converter.convert(in.data(), qint64(in.size() * sizeof(qint16)), out);
    {
        AllocationCount count(state);
        for (auto _ : state) {
            out.clear();
            converter.convert(in.data(), qint64(in.size() * sizeof(qint16)), out);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * 441);
}

void hubFanout(benchmark::State& state)
{
    tolv::media::ChannelFanout fanout;
    QAudioFormat format;
    format.setSampleFormat(QAudioFormat::Int16);
    format.setChannelCount(4);
    format.setSampleRate(44100);
    fanout.setFormat(format);
    std::vector<std::shared_ptr<tolv::audio::AudioRing>> rings;
    const tolv::DeviceChannels picks[] = {{0, false}, {2, false}, {0, true}, {3, true}};
    for (const tolv::DeviceChannels& pick : picks) {
        rings.push_back(std::make_shared<tolv::audio::AudioRing>(9600, 2400, 9600));
        fanout.addTap(rings.back(), pick);
    }
    std::vector<qint16> in(441 * 4);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = qint16(10000.0 * std::sin(double(i) * 0.05));
    const auto* bytes = reinterpret_cast<const char*>(in.data());
    const auto size = qint64(in.size() * sizeof(qint16));
    // Two blocks grow the buffers: the second carries a frame from the first.
    fanout.push(bytes, size);
    fanout.push(bytes, size);
    {
        AllocationCount count(state);
        for (auto _ : state) {
            fanout.push(bytes, size);
            // The mixer takes what was written; here the rings just start over.
            for (const auto& ring : rings)
                ring->clear();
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
    auto second = [&] {
        stretch.push(in.data(), 24000);
        for (int i = 0; i < 48000 / kBlock; ++i)
            benchmark::DoNotOptimize(stretch.pull(out.data(), kBlock));
    };
    second();
    {
        AllocationCount count(state);
        for (auto _ : state) {
            second();
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * 48000);
}

// 32 inputs on the master and two buses each, seven buses, the headphones
// and one mix-minus; `full` adds the whole chain on every input, eight AI
// microphones and two AI music inputs.
// Inputs of a mixer, each with its ring and a tone of its own to write in.
struct MixerInputs {
    QHash<QUuid, tolv::audio::MixParams> params;
    std::vector<std::shared_ptr<tolv::audio::AudioRing>> rings;
    std::vector<std::vector<float>> tones;
    QUuid first;

    // count inputs on the master and one bus each; more settings by adjust.
    MixerInputs(tolv::audio::AudioMixer& mixer, int count,
                const std::function<void(int k, tolv::audio::MixParams&)>& adjust = {})
    {
        for (int k = 0; k < count; ++k) {
            const QUuid key = QUuid::createUuid();
            if (k == 0)
                first = key;
            rings.push_back(mixer.addSource(key, QStringLiteral("input %1").arg(k), kBlock, 96000, false));
            tones.push_back(stereoSine(kBlock, 200.0 + 37.0 * k, 0.05f));
            tolv::audio::MixParams p;
            p.gainLeft = p.gainRight = 0.8f;
            p.audible = 1.0f;
            p.masterSend = 1.0f;
            p.busSend[std::size_t(k % tolv::kAudioBuses)] = 0.7f;
            if (adjust)
                adjust(k, p);
            params.insert(key, p);
        }
    }
    // One block into every ring.
    void write()
    {
        for (std::size_t k = 0; k < rings.size(); ++k)
            rings[k]->write(tones[k].data(), kBlock);
    }
};

void mixBlocks(benchmark::State& state, bool full)
{
    using namespace tolv::audio;
    const int inputs = int(state.range(0));
    AudioMixer mixer;
    const DspSettings chain = dspSettingsFor(fullChainSettings());
    MixerInputs in(mixer, inputs, [&](int k, MixParams& p) {
        p.busSend[std::size_t((k + 3) % tolv::kAudioBuses)] = 0.5f;
        p.headphones = 0.9f;
        if (full) {
            p.dsp = chain;
            if (k < 8 || k >= inputs - 2) {
                p.ai.enabled = true;
                p.ai.role = k < 8 ? tolv::AudioRoleKind::Mic : tolv::AudioRoleKind::Bgm;
                p.ai.audible = true;
                p.ai.automix = true;
            }
        }
    });
    std::array<BusParams, tolv::kAudioBuses> buses{};
    for (BusParams& bus : buses) {
        bus.enabled = true;
        bus.gain = 0.9f;
        bus.sendToMaster = 1.0f;
    }
    HeadphonesParams phones;
    phones.gain = 0.8f;
    MasterParams master;
    master.gain = 0.9f;
    mixer.setParams(in.params, master); // the AI channels and speech detectors are made here
    mixer.setBusParams(buses, phones);
    mixer.setMixMinus({{1, in.first, 0}});
    auto block = [&] {
        in.write();
        mixer.mixAll(kBlock);
    };
    for (int i = 0; i < 3; ++i) // buffers grow, the delay memory is made
        block();
    {
        AllocationCount count(state);
        for (auto _ : state) {
            block();
            benchmark::DoNotOptimize(mixer.output(0));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}

void mixAllIdentity(benchmark::State& state)
{
    mixBlocks(state, false);
}

void mixAllFull(benchmark::State& state)
{
    mixBlocks(state, true);
}

// Output devices that take every block: "float" any format, "pcm" only
// 16-bit samples.
class BenchOutputs final : public tolv::audio::AudioOutputs {
public:
    QList<tolv::audio::AudioOutputDevice> devices() override
    {
        return {{"float", QStringLiteral("Float Out")}, {"pcm", QStringLiteral("PCM Out")}};
    }
    tolv::audio::AudioOutputDevice defaultDevice() override { return {"float", QStringLiteral("Float Out")}; }
    bool supports(const tolv::audio::AudioOutputDevice& device, const QAudioFormat& format) override
    {
        return device.id == "float" || format.sampleFormat() == QAudioFormat::Int16;
    }
    std::unique_ptr<tolv::audio::AudioOutputSink> open(const tolv::audio::AudioOutputDevice&, const QAudioFormat&,
                                                       qint64 bufferBytes) override
    {
        return std::make_unique<Sink>(bufferBytes);
    }

private:
    class Sink final : public tolv::audio::AudioOutputSink {
    public:
        explicit Sink(qint64 buffer)
            : buffer_(buffer)
        {
        }
        bool started() const override { return true; }
        qint64 bytesFree() const override { return buffer_; }
        qint64 write(const char* data, qint64 bytes) override
        {
            benchmark::DoNotOptimize(data);
            return bytes;
        }
        qint64 bufferSize() const override { return buffer_; }

    private:
        qint64 buffer_;
    };
};

void engineBlock(benchmark::State& state)
{
    using namespace tolv::audio;
    using tolv::media::AudioEngine;
    const int inputs = int(state.range(0));
    std::atomic<qint64> nowNs{0};
    AudioEngine engine(std::make_shared<BenchOutputs>(), [&nowNs] { return nowNs.load(); });
    AudioMixer& mixer = engine.mixer();
    MixerInputs in(mixer, inputs);
    std::array<BusParams, tolv::kAudioBuses> buses{};
    for (BusParams& bus : buses) {
        bus.enabled = true;
        bus.sendToMaster = 1.0f;
    }
    mixer.setParams(in.params, MasterParams());
    mixer.setBusParams(buses, HeadphonesParams());

    float sink = 0.0f;
    engine.addTap([&sink](const float* data, int, qint64) { sink += data[0]; }, 0);
    engine.addLayoutTap(audioLayoutOutputs(QStringLiteral("MAB")),
                        [&sink](const float* data, int channels, int, qint64) { sink += data[channels - 1]; });
    engine.addInputTap(
        in.first, [&sink](const float* data, int, qint64) { sink += data[1]; }, InputTapPoint::PostFader);
    engine.addMixMinusTap(in.first, 0, [&sink](const float* data, int, qint64) { sink += data[2]; });

    OutputRouting routing;
    routing[0] = {QStringLiteral("float"), QStringLiteral("1 + 2")};
    routing[1] = {QStringLiteral("pcm"), QStringLiteral("1 + 2")};
    engine.start(QStringLiteral("float"));
    engine.setOutputRouting(routing);

    // The loop runs on the audio thread, so the engine's own timer waits.
    QObject driver;
    driver.moveToThread(engine.audioThread());
    qint64 frames = 0;
    auto block = [&] {
        in.write();
        frames += kBlock;
        nowNs.store((frames * 1000000000 + 47999) / 48000);
        engine.process();
    };
    QMetaObject::invokeMethod(
        &driver,
        [&] {
            for (int i = 0; i < 3; ++i) // buffers grow, the delay memory is made
                block();
            AllocationCount count(state);
            for (auto _ : state) {
                block();
                benchmark::ClobberMemory();
            }
        },
        Qt::BlockingQueuedConnection);
    engine.stop();
    benchmark::DoNotOptimize(sink);
    if (engine.status().devices.size() != 2 || engine.status().resets != 0)
        state.SkipWithError("the engine did not open both devices or lost blocks");
    state.SetItemsProcessed(state.iterations() * kBlock);
}

void mixerParameters(benchmark::State& state)
{
    using namespace tolv::audio;
    const int inputs = int(state.range(0));
    tolv::Settings settings;
    settings.audio.busDevices = QStringLiteral("enabled|enabled|dev1|enabled");
    settings.outputs.config.razuzOvurov.audio = QStringLiteral("CD");
    tolv::SwitcherState production;
    for (int k = 0; k < inputs; ++k) {
        tolv::InputItem item;
        item.key = QUuid::createUuid();
        item.type = tolv::InputType::AudioInput;
        item.hasAudio = true;
        item.audioAuto = true;
        item.muted = k != 0;
        item.volume = 60.0 + k % 40;
        item.balance = (k % 5 - 2) * 0.25;
        item.audio = fullChainSettings();
        item.audio.busses = quint8(1u << (k % 4));
        item.sendToMaster = k % 3 != 0;
        if (k < 8) {
            // Microphones on bus B alone: the reach asks the outputs' layouts.
            item.aiAudio = true;
            item.audioRole = tolv::AudioRole::micRole(k + 1);
            item.sendToMaster = false;
            item.audio.busses = 0b10;
            item.muted = false;
        } else if (k >= inputs - 2) {
            item.aiAudio = true;
            item.audioRole = tolv::AudioRole::bgmRole(QStringLiteral("background"));
        }
        production.inputs.append(item);
    }
    production.program = production.inputs[8].key;
    production.transition.running = true;
    production.transition.from = production.inputs[8].key;
    production.transition.to = production.inputs[9].key;
    production.transition.progress = 0.4;
    production.overlays[2].key = production.inputs[10].key;
    production.overlays[2].state = tolv::OverlayChannel::On;
    production.fadeLevel = 0.2;
    production.audioMix.master = fullChainSettings();
    production.audioMix.buses[1].solo = true;
    {
        AllocationCount count(state);
        for (auto _ : state) {
            const QHash<QUuid, MixParams> mix = mixParams(production, settings);
            const MasterParams master = masterParams(production, settings.audio.ftbIncludesAudio);
            const std::array<BusParams, tolv::kAudioBuses> buses = busParams(production, settings);
            const HeadphonesParams phones = headphonesParams(production, settings);
            benchmark::DoNotOptimize(mix);
            benchmark::DoNotOptimize(master);
            benchmark::DoNotOptimize(buses);
            benchmark::DoNotOptimize(phones);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * inputs);
}

// Always hears speech, so the whole microphone law runs.
class SpeakingDetector final : public tolv::audio::SpeechDetector {
public:
    float speechProbability(const float*) override { return 0.9f; }
};

void aiMicBlock(benchmark::State& state)
{
    using namespace tolv::audio;
    AiChannel channel;
    channel.setDetector(std::make_unique<SpeakingDetector>());
    AiMixParams params;
    params.enabled = true;
    params.role = tolv::AudioRoleKind::Mic;
    params.audible = true;
    params.automix = true;
    AiBlockShared previous;
    previous.sharing = 2;
    previous.powerSum = 0.01;
    AiBlockShared current;
    const std::vector<float> in = stereoSine(kBlock, 220, 0.05f);
    std::vector<float> block(in.size());
    {
        AllocationCount count(state);
        for (auto _ : state) {
            std::copy(in.begin(), in.end(), block.begin());
            current = AiBlockShared{};
            channel.process(block.data(), kBlock, params, previous, current);
            benchmark::DoNotOptimize(block.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}

void speechDetector(benchmark::State& state)
{
    auto detector = tolv::audio::createSpeechDetector();
    // Ten different frames of a wandering tone, so the detector keeps adapting.
    std::vector<float> frames(std::size_t(10 * kBlock));
    for (std::size_t i = 0; i < frames.size(); ++i)
        frames[i] = float(0.2 * std::sin(2.0 * kPi * (180.0 + 0.01 * double(i)) * double(i) / 48000.0));
    int at = 0;
    {
        AllocationCount count(state);
        for (auto _ : state) {
            benchmark::DoNotOptimize(detector->speechProbability(frames.data() + std::size_t(at) * kBlock));
            at = (at + 1) % 10;
        }
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}

void delayLine(benchmark::State& state)
{
    constexpr int kChannels = 16;
    tolv::audio::AudioDelayLine line;
    line.configure(kChannels, 2000 * 48);
    std::vector<float> block(std::size_t(kChannels) * kBlock);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = float(i % 97) * 0.01f;
    {
        AllocationCount count(state);
        for (auto _ : state) {
            line.process(block.data(), kBlock);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}

} // namespace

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
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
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
BENCHMARK(timeStretchHalf)->Unit(benchmark::kMillisecond);
BENCHMARK(mixAllIdentity)->Arg(32);
BENCHMARK(mixAllFull)->Arg(32);
BENCHMARK(engineBlock)->Arg(32)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(aiMicBlock);
BENCHMARK(speechDetector);
BENCHMARK(mixerParameters)->Arg(64);
BENCHMARK(delayLine);
BENCHMARK(hubFanout);
BENCHMARK(omtInterleave48k);
BENCHMARK(omtResample44k);
BENCHMARK(ndiResample44k);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the audio engine's thread runs an event loop
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
