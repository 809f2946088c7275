#pragma once
// tolv::audio::AudioMixer: sums the sound of every input into nine stereo
// outputs, 0 the master, 1 to 7 the buses A to G and 8 the headphones.
//
// Each audio source registers under its input key and gets an AudioRing to
// write into. Per 480-frame block (10 ms at 48 kHz) mixAll reads one block
// from every ring, runs the input's processing chain and AI channel, and sends
// the result through the input's fader to the master, the buses, the
// headphones and the solo path, with meters on every stage; the buses feed the
// master and the headphones, the master runs its own processing chain. Every
// parameter change ramps linearly across one block. The same block also
// yields the mix-minus outputs (an output without one input's own sound) and
// the input captures (one input's sound at a point of its strip).
//
// Several source objects may hold one input's ring at a time (a source that
// is rebuilt registers before the old one goes): addSource on a key that is
// registered counts one more holder and hands out the same ring, removeSource
// counts one fewer, and the input fades out and leaves the mixer only when no
// holder is left.
//
// Threads: one mutex guards the mixer. mixAll and mix run on the audio thread
// and hold the mutex for the whole block, reading the rings inside it (lock
// order: mixer, then ring; ring writers never take the mixer's mutex). Every
// other member but output and mixMinusOutput may be called from any thread
// (the GUI thread in practice) and takes the mutex briefly. output and
// mixMinusOutput take no lock: they are for the audio thread between two
// blocks. The speech detector factory is called with the mutex held and must
// not call back into the mixer.

#include "audio/mixer/aimix.h"
#include "audio/audioring.h"
#include "audio/mixer/dspchain.h"
#include "engine/model/audio/audiotypes.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace tolv {

namespace audio {

constexpr int kMixerOutputs = 9; // master, buses A to G, headphones
constexpr int kHeadphonesOutput = 8;
constexpr int kMixBlockFrames = 480;

// Where an input capture reads the input's strip.
enum class InputTapPoint : qint32 {
    PreFader = 0, // after the processing chain and AI channel
    PostFader = 1, // after the fader and balance gains
    PostMute = 2, // after the gains and the automatic-audio and mute factor
};

// The per-input parameters. The defaults are silent.
struct MixParams {
    float gainLeft = 0.0f; // fader and balance
    float gainRight = 0.0f;
    float audible = 0.0f; // automatic audio and mute: scales every send, not the meter
    float masterSend = 1.0f;
    std::array<float, kAudioBuses> busSend{}; // A to G
    float headphones = 1.0f; // the headphones level, on top of the sends
    float solo = 0.0f; // 0 or 1
    bool soloPFL = false; // solo before the fader
    bool metersPreFader = false; // the meter reads before the fader
    DspSettings dsp;
    AiMixParams ai;

    bool operator==(const MixParams&) const = default;
};

struct MasterParams {
    float gain = 1.0f;
    float on = 1.0f; // 0 when muted
    DspSettings dsp; // run by the master processing chain

    bool operator==(const MasterParams&) const = default;
};

struct BusParams {
    float gain = 1.0f;
    float on = 1.0f; // 0 when muted
    float sendToMaster = 0.0f; // 1 or 0
    float solo = 0.0f; // 1 or 0
    bool enabled = false;

    bool operator==(const BusParams&) const = default;
};

struct HeadphonesParams {
    float gain = 1.0f;
    float postMasterFader = 0.0f; // 1: the headphones follow the master fader and mute
    float masterSolo = 0.0f; // 1: the master is soloed
    float soloActive = 0.0f; // 1: something is soloed, the headphones play the solo path

    bool operator==(const HeadphonesParams&) const = default;
};

class AudioMixer {
public:
    // One mix-minus output: `output` (1..7 bus A..G, 8 headphones, any other
    // value the master) without the sound of `input`.
    struct MixMinus {
        int id = 0;
        QUuid input;
        int output = 0;
    };

    struct InputCapture {
        QUuid input;
        InputTapPoint point = InputTapPoint::PreFader;
    };

    struct SourceStats {
        QUuid key;
        QString name;
        AudioRing::Stats ring;
        qint64 latencyMs = 0; // processing delay plus what the ring holds
    };

    using SpeechDetectorFactory = std::function<std::unique_ptr<SpeechDetector>(const QUuid& input)>;

    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Registers an input with a ring of 2 s, a start level of 50 ms and a
    // high-water level of 250 ms that follows the mixer's resample switch.
    // A key that is registered (or fading out) gets one more holder, its new
    // name and its existing ring.
    std::shared_ptr<AudioRing> addSource(const QUuid& key, const QString& name);
    // The same with the ring's own start and high-water levels; with
    // fixedResample the ring always resamples. The levels apply only to a
    // new ring.
    std::shared_ptr<AudioRing> addSource(const QUuid& key, const QString& name, int target, int highWater,
                                         bool fixedResample);
    // One holder fewer; when none is left the input fades to silence during
    // the next block and leaves the mixer at its end. Other holders of the
    // ring keep a valid ring.
    void removeSource(const QUuid& key);
    bool hasSource(const QUuid& key) const;

    // The new targets of every registered input (the silent defaults for one
    // without an entry) and of the master. Creates the AI channels and speech
    // detectors the parameters ask for.
    void setParams(const QHash<QUuid, MixParams>& params, const MasterParams& master);
    void setBusParams(const std::array<BusParams, kAudioBuses>& buses, const HeadphonesParams& headphones);
    void setResample(bool on);
    // Makes the speech detectors of microphones; without one the built-in
    // detector is used.
    void setSpeechDetectorFactory(SpeechDetectorFactory factory);

    // Mixes one block; frames < 1 does nothing. Audio thread.
    void mixAll(int frames);
    // mixAll, then copies the master output (frames x 2 floats) to out.
    void mix(int frames, float* out);
    // The block of an output (index limited to 0..8) of the last mixAll;
    // null before the first one. No lock: audio thread only.
    const float* output(int index) const;

    // Gaps in the programme's sound: an input heard in the master (audible,
    // with a level and a send) whose ring ran dry while it played and whose
    // sound came back within a second, so the mix carried silence where
    // its sound belonged: the mixer ran late and caught up, or the source
    // fell behind. A silence of more than a second is the input stopping,
    // not a gap. Counted since the mixer was made; any thread, no lock.
    struct Gaps {
        qint64 count = 0;
        qint64 frames = 0; // of silence in all gaps
    };
    static constexpr qint64 kLongestGapFrames = 48000;
    Gaps programmeGaps() const;

    AudioMeterSnapshot meterSnapshot() const;
    QHash<QUuid, MeterValues> inputMeters() const;
    MeterValues masterMeter() const;
    QList<SourceStats> sourceStats() const;
    qint64 mixedFrames() const;

    // Mix-minus: the list takes effect at the start of the next block.
    void setMixMinus(const QList<MixMinus>& list);
    // The block of entry `id` of the last mixAll, or null. No lock: audio
    // thread only.
    const float* mixMinusOutput(int id) const;

    // Input captures: one entry per distinct (input, point); entries kept
    // from the last table keep their buffers.
    void setInputCaptures(const QList<InputCapture>& captures);
    // Copies the last block's capture (the rest of `out` zeroed); false when
    // there is no such capture or it captured nothing in the last block.
    bool readInputCapture(const QUuid& input, InputTapPoint point, float* out, int frames) const;

private:
    struct Source;
    struct Contribution;
    struct Capture;

    // A linear ramp across the block from the current to the target value.
    struct Ramp {
        float from = 0.0f;
        float to = 0.0f;
        bool flat() const { return from == to; }
        bool silent() const { return from == 0.0f && to == 0.0f; }
    };

    std::shared_ptr<AudioRing> add(const QUuid& key, const QString& name, int target, int highWater, bool fixed);
    void prepare(int frames);
    void mixSource(Source& source, int frames);
    // Follows the source's ring across a block of which `real` frames were
    // its sound, counting a gap when the sound comes back.
    void followGap(Source& source, int real, int frames);
    void mixBuses(int frames);
    void mixMaster(int frames);
    void mixHeadphones(int frames);

    // Mix-minus and captures.
    void takeOverMixMinus();
    void beginContributions(int frames);
    Contribution* contributionFor(const QUuid& key);
    void beginCaptures();
    void captureInput(const Source& source, const float* block, int frames);
    void mixMinusBlock(int frames);

    float at(const Ramp& ramp, int frame) const
    {
        return ramp.from * down_[std::size_t(frame)] + ramp.to * up_[std::size_t(frame)];
    }

    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Source>> sources_;

    MasterParams masterCurrent_;
    MasterParams masterTarget_;
    std::array<BusParams, kAudioBuses> busCurrent_{};
    std::array<BusParams, kAudioBuses> busTarget_{};
    HeadphonesParams headphonesCurrent_;
    HeadphonesParams headphonesTarget_;
    // The values the block started from, for the mix-minus outputs.
    MasterParams masterStart_;
    std::array<BusParams, kAudioBuses> busStart_{};
    HeadphonesParams headphonesStart_;
    DspChain masterChain_;

    MeterValues masterMeter_;
    MeterValues masterInputMeter_;
    std::array<MeterValues, kAudioBuses> busMeters_{};
    MeterValues headphonesMeter_;

    bool resample_ = false;
    qint64 mixedFrames_ = 0;
    std::atomic<qint64> gapCount_{0};
    std::atomic<qint64> gapFrames_{0};
    SpeechDetectorFactory detectorFactory_;
    AiBlockShared aiPrevious_;
    AiBlockShared aiCurrent_;

    // Work buffers, frames x 2 floats each.
    int blockFrames_ = 0;
    std::vector<float> up_; // (i + 1) / n: the share of the target at frame i
    std::vector<float> down_; // 1 - up_
    float decay_ = 0.0f; // meter decay per block
    std::array<std::vector<float>, 8> sums_; // destination sums: master direct, buses A to G
    std::array<std::vector<float>, 8> headphoneSums_; // the same weighted by each input's headphones level
    std::vector<float> solo_;
    std::array<std::vector<float>, kMixerOutputs> outputs_;
    std::vector<float> masterWork_;
    std::vector<float> block_; // the source being mixed
    std::vector<float> post_; // its post-fader signal
    std::vector<float> busToMaster_;

    // Mix-minus.
    QList<MixMinus> pendingMixMinus_;
    bool mixMinusChanged_ = false;
    std::vector<MixMinus> mixMinus_;
    std::vector<std::pair<int, std::vector<float>>> mixMinusOutputs_;
    std::vector<std::unique_ptr<Contribution>> contributions_;
    std::vector<float> soloCopy_;

    std::vector<std::unique_ptr<Capture>> captures_;
};

} // namespace audio
} // namespace tolv
