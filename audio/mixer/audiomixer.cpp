/*
 * Mixes all sources, block by block, into a master, seven buses and a headphones output, plus
 * mix-minus feeds and input captures. The setters store targets under the mutex; mixAll takes the
 * same mutex, ramps from the current values to the targets and then makes the targets current.
 * Sources add into shared sums first, then buses, master and headphones follow in that order,
 * because each adds to what the next one reads. Mix-minus comes last and subtracts an input's
 * recorded part from the sums. Meters are kept on the way and read through locked getters.
 */
#include "audio/mixer/audiomixer.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tolv::audio {

namespace {

constexpr int kRingCapacity = 96000; // 2 s
constexpr int kRingTarget = 2400; // 50 ms
constexpr int kRingHighWater = 12000; // 250 ms
constexpr int kDestinations = 8; // master direct, buses A to G
// The time constant of the fall: after 0.3 s without a louder peak a meter stands at about 37 % of
// its value.
constexpr double kMeterSeconds = 0.3;
constexpr float kMeterFloor = 0.000001f;

// The meter after one block: the decayed value (0 once it is negligible) or
// the block's peak, whichever is larger.
inline void ballistics(float& meter, float peak, float decay)
{
    float decayed = meter * decay;
    if (decayed < kMeterFloor)
        decayed = 0.0f;
    meter = std::max(decayed, peak);
}

inline void ballistics(MeterValues& meter, float left, float right, float decay)
{
    ballistics(meter.left, left, decay);
    ballistics(meter.right, right, decay);
}

inline float clampSample(float v)
{
    return std::clamp(v, -1.0f, 1.0f);
}

// The largest absolute sample of each channel of an interleaved block; a
// NaN sample counts as silence. On SSE2 four samples (two frames) go at once,
// as the compiler does not turn a float maximum into a vector one by itself.
void peaks(const float* block, int frames, float& left, float& right)
{
    const int count = 2 * frames;
    int i = 0;
    float l = 0.0f;
    float r = 0.0f;
#if defined(__SSE2__)
    // Clearing the sign bit of each lane gives the absolute value.
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    __m128 a = _mm_setzero_ps();
    __m128 b = _mm_setzero_ps();
    for (; i + 8 <= count; i += 8) {
        // The operand order matters: the instruction answers its second operand when either one is
        // NaN, so the running maximum must come second for a NaN sample to be dropped.
        a = _mm_max_ps(_mm_and_ps(_mm_loadu_ps(block + i), magnitude), a);
        b = _mm_max_ps(_mm_and_ps(_mm_loadu_ps(block + i + 4), magnitude), b);
    }
    // The aligned store needs a 16-byte boundary.
    alignas(16) float lane[4];
    _mm_store_ps(lane, _mm_max_ps(a, b)); // left, right, left, right
    l = std::max(lane[0], lane[2]);
    r = std::max(lane[1], lane[3]);
#endif
    // Takes the frames left over from the vector loop, or all of them without SSE2. std::max keeps
    // its first argument when the comparison with a NaN fails, so the running value must stay
    // first here.
    for (; i < count; i += 2) {
        l = std::max(l, std::abs(block[i]));
        r = std::max(r, std::abs(block[i + 1]));
    }
    left = l;
    right = r;
}

void zero(std::vector<float>& buffer, int frames)
{
    // Two samples per frame. With an unchanged block length the resize allocates nothing.
    buffer.resize(std::size_t(frames) * 2);
    std::fill(buffer.begin(), buffer.end(), 0.0f);
}

float sendOf(const MixParams& params, int destination)
{
    // Destination 0 is the master and 1 to 7 are the buses, so bus 3 reads busSend[2].
    return destination == 0 ? params.masterSend : params.busSend[std::size_t(destination - 1)];
}

} // namespace

// One input with its ring, processing and meters. target is what the setters ask for and current
// is where the last block ended; mixSource ramps between them and then makes them equal. ai stays
// null until the input's AI is first enabled.
struct AudioMixer::Source {
    QUuid key;
    QString name;
    std::shared_ptr<AudioRing> ring;
    MixParams current;
    MixParams target;
    DspChain chain;
    std::unique_ptr<AiChannel> ai;
    MeterValues meter;
    MeterValues level; // the raw block from the ring
    // Counts the addSource calls not yet matched by removeSource.
    int holders = 1;
    // Given up by its holders, but still mixed until mixAll finds it silent and erases it.
    bool removed = false;
    bool playing = false; // the last block was all its sound
    qint64 gap = -1; // frames of silence since its ring ran dry while playing; -1: none
};

// What one input named in the mix-minus list added to the sums of a block.
struct AudioMixer::Contribution {
    QUuid input;
    // Indexed like sums_, so sums[d] is this input's own part of sums_[d].
    std::array<std::vector<float>, kDestinations> sums;
    std::vector<float> headphones; // to the master direct sum, headphones-weighted
    std::vector<float> solo;
};

// The samples of one input at one tap point. A frames value of 0 tells readInputCapture that the
// last block brought nothing.
struct AudioMixer::Capture {
    QUuid input;
    InputTapPoint point = InputTapPoint::PreFader;
    std::vector<float> buffer;
    int frames = 0; // captured in the last block
};

AudioMixer::AudioMixer() = default;

AudioMixer::~AudioMixer() = default;

std::shared_ptr<AudioRing> AudioMixer::addSource(const QUuid& key, const QString& name)
{
    return add(key, name, kRingTarget, kRingHighWater, false);
}

std::shared_ptr<AudioRing> AudioMixer::addSource(const QUuid& key, const QString& name, int target, int highWater,
                                                 bool fixedResample)
{
    return add(key, name, target, highWater, fixedResample);
}

// Adds a holder to a known key or creates the source. For a known key the existing ring is
// returned as it is, and target, highWater and fixed have no effect; the newest name wins.
std::shared_ptr<AudioRing> AudioMixer::add(const QUuid& key, const QString& name, int target, int highWater, bool fixed)
{
    std::lock_guard lock(mutex_);
    for (const auto& source : sources_) {
        if (source->key != key)
            continue;
        source->name = name;
        if (source->removed) {
            // Taken back while fading out: the ring and the record stay.
            source->removed = false;
            // The count had reached 0 when the last holder left, so it starts again at one.
            source->holders = 1;
        } else {
            ++source->holders;
        }
        return source->ring;
    }
    auto source = std::make_unique<Source>();
    source->key = key;
    source->name = name;
    source->ring = std::make_shared<AudioRing>(kRingCapacity, target, highWater);
    if (fixed)
        source->ring->setResampleFixed(true);
    else
        source->ring->setResample(resample_);
    // Copied before the move, since source is null afterwards.
    auto ring = source->ring;
    sources_.push_back(std::move(source));
    return ring;
}

// Gives up one hold; only the last one starts the fade-out, and an unknown key changes nothing.
// With two holders the first call lowers the count to 1 and the input plays on.
void AudioMixer::removeSource(const QUuid& key)
{
    std::lock_guard lock(mutex_);
    for (const auto& source : sources_) {
        // Skipping removed sources keeps a surplus call from taking the count below zero.
        if (source->key != key || source->removed)
            continue;
        if (--source->holders > 0)
            continue;
        source->removed = true;
        // The processing settings survive the reset of the target; otherwise mixSource would see a
        // difference and reconfigure the chain in the middle of the fade.
        const DspSettings dsp = source->target.dsp;
        source->target = MixParams{};
        source->target.dsp = dsp;
    }
}

// An input that is still fading out counts as absent.
bool AudioMixer::hasSource(const QUuid& key) const
{
    std::lock_guard lock(mutex_);
    return std::any_of(sources_.begin(), sources_.end(),
                       [&key](const auto& source) { return source->key == key && !source->removed; });
}

void AudioMixer::setParams(const QHash<QUuid, MixParams>& params, const MasterParams& master)
{
    std::lock_guard lock(mutex_);
    for (const auto& source : sources_) {
        // A fading source keeps the target that removeSource gave it, even if params still names
        // its key.
        if (source->removed)
            continue;
        const auto found = params.constFind(source->key);
        // An input without an entry falls back to default parameters rather than keeping its old
        // ones.
        source->target = found != params.constEnd() ? found.value() : MixParams{};
        const AiMixParams& ai = source->target.ai;
        // Created on first need and kept when the AI is switched off, because the channel must
        // still run its glide back to unity.
        if (ai.enabled && !source->ai)
            source->ai = std::make_unique<AiChannel>();
        // A microphone channel gets its detector once, here and not during the mix. Since an
        // existing detector is kept, a factory set later serves only channels that have none yet.
        if (source->ai && ai.enabled && ai.role == AudioRoleKind::Mic && !source->ai->hasDetector())
            source->ai->setDetector(detectorFactory_ ? detectorFactory_(source->key) : createSpeechDetector());
    }
    masterTarget_ = master;
}

void AudioMixer::setBusParams(const std::array<BusParams, kAudioBuses>& buses, const HeadphonesParams& headphones)
{
    std::lock_guard lock(mutex_);
    busTarget_ = buses;
    headphonesTarget_ = headphones;
}

void AudioMixer::setResample(bool on)
{
    std::lock_guard lock(mutex_);
    if (resample_ == on)
        return;
    // Remembered as well as passed on, because add gives the value to rings created later.
    resample_ = on;
    for (const auto& source : sources_)
        source->ring->setResample(on);
}

void AudioMixer::setSpeechDetectorFactory(SpeechDetectorFactory factory)
{
    std::lock_guard lock(mutex_);
    detectorFactory_ = std::move(factory);
}

void AudioMixer::prepare(int frames)
{
    // The ramp weights and the meter decay depend only on the block length, so they are rebuilt
    // when it changes.
    if (frames != blockFrames_) {
        blockFrames_ = frames;
        up_.resize(std::size_t(frames));
        down_.resize(std::size_t(frames));
        for (int i = 0; i < frames; ++i) {
            // Reaches exactly 1 on the last frame: with 480 frames the weights run from 1/480 to
            // 1. down_ is the complement, so both weights of a frame add up to one.
            up_[std::size_t(i)] = float(i + 1) / float(frames);
            down_[std::size_t(i)] = 1.0f - up_[std::size_t(i)];
        }
        // Makes the fall of the meters independent of the block length; a 10 ms block multiplies
        // by exp(-0.0333) = 0.967.
        decay_ = float(std::exp(-(double(frames) / kSampleRate) / kMeterSeconds));
    }
    // The sums and outputs must start at zero, since sources and buses add to them. This also
    // leaves the output of a skipped bus silent.
    for (auto& sum : sums_)
        zero(sum, frames);
    for (auto& sum : headphoneSums_)
        zero(sum, frames);
    zero(solo_, frames);
    for (auto& out : outputs_)
        zero(out, frames);
    block_.resize(std::size_t(frames) * 2);
    post_.resize(std::size_t(frames) * 2);
}

// Mixes one block into the internal outputs while holding the mutex throughout, so a setter takes
// effect between blocks and not inside one. Fewer than one frame changes nothing.
void AudioMixer::mixAll(int frames)
{
    if (frames < 1)
        return;
    std::lock_guard lock(mutex_);
    prepare(frames);
    beginCaptures();
    // A new mix-minus list is adopted before beginContributions, which sizes and clears the
    // records that the sources are about to fill.
    if (mixMinusChanged_)
        takeOverMixMinus();
    beginContributions(frames);
    // Kept because mixBuses, mixMaster and mixHeadphones overwrite the current values with the
    // targets, while mixMinusBlock runs after them and needs the same ramps.
    masterStart_ = masterCurrent_;
    busStart_ = busCurrent_;
    headphonesStart_ = headphonesCurrent_;

    for (const auto& source : sources_)
        mixSource(*source, frames);

    // Music reads next block what the microphones heard in this one.
    aiPrevious_ = aiCurrent_;
    // Microphones only raise maxima and add to sums in this record, so each block has to begin
    // with a fresh one.
    aiCurrent_ = AiBlockShared{};

    // Inputs given up by every holder leave once they have faded out.
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(),
                                  [](const auto& s) {
                                      // Comparing with exact zero works because mixSource copies
                                      // the target into current; no rounding is left from the
                                      // ramp.
                                      return s->removed && s->current.gainLeft == 0.0f && s->current.gainRight == 0.0f
                                          && s->current.audible == 0.0f && s->current.solo == 0.0f;
                                  }),
                   sources_.end());

    // Copied now, while solo_ holds inputs only. mixBuses and mixMaster add their own solo signals
    // to it, and an input's part could no longer be removed cleanly.
    if (!mixMinus_.empty())
        soloCopy_.assign(solo_.begin(), solo_.end());

    mixBuses(frames);
    mixMaster(frames);
    mixHeadphones(frames);
    mixMinusBlock(frames);
    mixedFrames_ += frames;
}

// Mixes one block and copies the master output, so out needs room for 2 x frames samples. With
// fewer than one frame out is left untouched.
void AudioMixer::mix(int frames, float* out)
{
    if (frames < 1)
        return;
    mixAll(frames);
    std::copy_n(outputs_[0].data(), std::size_t(frames) * 2, out);
}

AudioMixer::Gaps AudioMixer::programmeGaps() const
{
    // Read without the mutex. The two counters are loaded separately, so they can stem from
    // different moments.
    return {gapCount_.load(std::memory_order_relaxed), gapFrames_.load(std::memory_order_relaxed)};
}

// Counts interruptions in the sound of one input; real is the number of frames the ring delivered.
// With blocks of 480, reads of 480, 200, 0 and 480 open a gap of 280 frames, grow it to 760 and
// then count one gap of 760.
void AudioMixer::followGap(Source& source, int real, int frames)
{
    if (source.gap >= 0) {
        if (real > 0) {
            // Judged by the settings at the moment the sound returns: a gap counts only if the
            // input is audible, has a gain on either side and feeds at least one destination.
            const MixParams& p = source.target;
            bool sent = p.masterSend > 0.0f;
            for (float send : p.busSend)
                sent = sent || send > 0.0f;
            const bool heard = p.audible > 0.0f && (p.gainLeft > 0.0f || p.gainRight > 0.0f) && sent;
            if (heard) {
                gapCount_.fetch_add(1, std::memory_order_relaxed);
                gapFrames_.fetch_add(source.gap, std::memory_order_relaxed);
            }
            source.gap = -1;
        } else {
            source.gap += frames;
            // A silence this long is treated as an end and not as a gap. playing is false by then,
            // so further empty reads open no new one.
            if (source.gap > kLongestGapFrames)
                source.gap = -1; // it stopped
        }
    }
    // Runs after the part above, so a short block that ends one gap can open the next at once. A
    // source that has delivered nothing yet opens none.
    if (source.gap < 0 && real < frames && (source.playing || real > 0))
        source.gap = frames - real;
    source.playing = real == frames;
}

// Takes one block from the ring through the processing chain, the AI and the fader, then adds it
// to the sums, the solo signal and the captures. x holds the signal before the fader and post the
// one after it; both buffers are reused by the next source.
void AudioMixer::mixSource(Source& source, int frames)
{
    const int n = frames;
    float* x = block_.data();
    followGap(source, source.ring->read(x, n), n);

    float inL = 0.0f;
    float inR = 0.0f;
    // Measured before the chain, so this meter shows what the ring delivered.
    peaks(x, n, inL, inR);
    ballistics(source.level, inL, inR, decay_);

    MixParams& cur = source.current;
    const MixParams& tgt = source.target;
    // Configured only on a difference, not on each block.
    if (!(tgt.dsp == source.chain.settings()))
        source.chain.configure(tgt.dsp);
    source.chain.process(x, n);
    // Also called while the AI is disabled, as the channel may still be gliding to unity. It reads
    // the previous record and writes the current one.
    if (source.ai)
        source.ai->process(x, n, tgt.ai, aiPrevious_, aiCurrent_);

    // The post-fader signal.
    float* post = post_.data();
    const Ramp gainL{cur.gainLeft, tgt.gainLeft};
    const Ramp gainR{cur.gainRight, tgt.gainRight};
    // Steady gains are the usual case and need one multiplication per sample; only a change pays
    // for the ramp.
    if (gainL.flat() && gainR.flat()) {
        const float l = gainL.to;
        const float r = gainR.to;
        for (int i = 0; i < n; ++i) {
            post[2 * i] = x[2 * i] * l;
            post[2 * i + 1] = x[2 * i + 1] * r;
        }
    } else {
        for (int i = 0; i < n; ++i) {
            post[2 * i] = x[2 * i] * at(gainL, i);
            post[2 * i + 1] = x[2 * i + 1] * at(gainR, i);
        }
    }

    // Null unless a mix-minus entry names this input, and then nothing is recorded.
    Contribution* contribution = contributions_.empty() ? nullptr : contributionFor(source.key);

    // Sends: only destinations with a send, and nothing while the input is
    // held silent.
    const Ramp audible{cur.audible, tgt.audible};
    const Ramp headphones{cur.headphones, tgt.headphones};
    if (!audible.silent()) {
        for (int d = 0; d < kDestinations; ++d) {
            const Ramp send{sendOf(cur, d), sendOf(tgt, d)};
            if (send.silent())
                continue;
            float* sum = sums_[std::size_t(d)].data();
            float* hsum = headphoneSums_[std::size_t(d)].data();
            // Receives the very products that are added to the shared sum, so that mixMinusBlock
            // can subtract them again. The headphones part is recorded for the master direct sum
            // only, the one the headphones mix-minus reads.
            float* csum = contribution ? contribution->sums[std::size_t(d)].data() : nullptr;
            float* chsum = contribution && d == 0 ? contribution->headphones.data() : nullptr;
            if (audible.flat() && send.flat() && headphones.flat()) {
                const float k = audible.to * send.to;
                const float kh = k * headphones.to;
                for (int i = 0; i < 2 * n; ++i) {
                    sum[i] += post[i] * k;
                    hsum[i] += post[i] * kh;
                }
                if (csum) {
                    for (int i = 0; i < 2 * n; ++i)
                        csum[i] += post[i] * k;
                }
                if (chsum) {
                    for (int i = 0; i < 2 * n; ++i)
                        chsum[i] += post[i] * kh;
                }
            } else {
                // Same products as above with each factor ramped. A source with audible going from
                // 1 to 0 thus fades over the block instead of stopping with a click.
                for (int i = 0; i < n; ++i) {
                    const float k = at(audible, i) * at(send, i);
                    const float kh = k * at(headphones, i);
                    sum[2 * i] += post[2 * i] * k;
                    sum[2 * i + 1] += post[2 * i + 1] * k;
                    hsum[2 * i] += post[2 * i] * kh;
                    hsum[2 * i + 1] += post[2 * i + 1] * kh;
                    if (csum) {
                        csum[2 * i] += post[2 * i] * k;
                        csum[2 * i + 1] += post[2 * i + 1] * k;
                    }
                    if (chsum) {
                        chsum[2 * i] += post[2 * i] * kh;
                        chsum[2 * i + 1] += post[2 * i + 1] * kh;
                    }
                }
            }
        }
    }

    // Solo: before the fader with PFL, else after it.
    const Ramp solo{cur.solo, tgt.solo};
    // Stands outside the audible check, so an input held silent in the mix can still be heard in
    // solo.
    if (!solo.silent()) {
        const float* from = tgt.soloPFL ? x : post;
        float* s = solo_.data();
        float* cs = contribution ? contribution->solo.data() : nullptr;
        for (int i = 0; i < n; ++i) {
            const float g = at(solo, i);
            s[2 * i] += from[2 * i] * g;
            s[2 * i + 1] += from[2 * i + 1] * g;
            if (cs) {
                cs[2 * i] += from[2 * i] * g;
                cs[2 * i + 1] += from[2 * i + 1] * g;
            }
        }
    }

    // An input given up by its holders is no longer captured.
    if (!captures_.empty() && !source.removed)
        captureInput(source, x, n);

    float meterL = 0.0f;
    float meterR = 0.0f;
    peaks(tgt.metersPreFader ? x : post, n, meterL, meterR);
    // Has to follow the sends, the solo and captureInput, which all ramp from the old values. The
    // next block then starts where this one ended.
    cur = tgt;
    ballistics(source.meter, meterL, meterR, decay_);
}

// Applies gain and switch of each bus, writes its output and passes it on to the master, the
// headphones and the solo signal. Bus k uses sums_[k] but parameter index k - 1, because sum 0
// belongs to the master.
void AudioMixer::mixBuses(int frames)
{
    const int n = frames;
    zero(busToMaster_, n);
    float* toMaster = busToMaster_.data();
    float* phones = outputs_[kHeadphonesOutput].data();
    float* solo = solo_.data();
    for (int k = 1; k <= kAudioBuses; ++k) {
        BusParams& cur = busCurrent_[std::size_t(k - 1)];
        const BusParams& tgt = busTarget_[std::size_t(k - 1)];
        MeterValues& meter = busMeters_[std::size_t(k - 1)];
        float peakL = 0.0f;
        float peakR = 0.0f;
        // A bus that was disabled still fades out over one block.
        if (cur.enabled || tgt.enabled || cur.gain != 0.0f) {
            const Ramp gain{cur.gain, tgt.gain};
            const Ramp on{cur.on, tgt.on};
            const Ramp send{cur.sendToMaster, tgt.sendToMaster};
            const Ramp soloed{cur.solo, tgt.solo};
            const float* sum = sums_[std::size_t(k)].data();
            const float* hsum = headphoneSums_[std::size_t(k)].data();
            float* out = outputs_[std::size_t(k)].data();
            const bool toMasterToo = !send.silent();
            const bool toSolo = !soloed.silent();
            for (int i = 0; i < n; ++i) {
                const float g = at(gain, i);
                const float o = at(on, i);
                // After the gain but before the on switch. Solo and meter use this value, so a bus
                // that is switched off can still be soloed and metered.
                const float vl = sum[2 * i] * g;
                const float vr = sum[2 * i + 1] * g;
                // Only the bus's own output is clamped. The master receives the unclamped value,
                // so a sum of 1.5 stays 1.5 there and a lower master gain can bring it back into
                // range.
                out[2 * i] = clampSample(vl * o);
                out[2 * i + 1] = clampSample(vr * o);
                if (toMasterToo) {
                    const float m = at(send, i);
                    toMaster[2 * i] += vl * o * m;
                    toMaster[2 * i + 1] += vr * o * m;
                    // Built from the headphones-weighted sum, so an input's headphones level also
                    // holds on its way through a bus. mixMaster picks this up from the same
                    // buffer.
                    phones[2 * i] += hsum[2 * i] * g * o * m;
                    phones[2 * i + 1] += hsum[2 * i + 1] * g * o * m;
                }
                if (toSolo) {
                    const float s = at(soloed, i);
                    solo[2 * i] += vl * s;
                    solo[2 * i + 1] += vr * s;
                }
                peakL = std::max(peakL, std::abs(vl));
                peakR = std::max(peakR, std::abs(vr));
            }
        }
        // Runs for a skipped bus too, with peaks of zero, so its meter falls instead of freezing.
        ballistics(meter, peakL, peakR, decay_);
        cur = tgt;
    }
}

// Adds the direct sum and the buses, runs the master chain and applies the master fader. It also
// completes the headphones signal and adds the master's solo, so it must run after mixBuses and
// before mixHeadphones.
void AudioMixer::mixMaster(int frames)
{
    const int n = frames;
    masterWork_.resize(std::size_t(n) * 2);
    float* in = masterWork_.data();
    const float* direct = sums_[0].data();
    const float* buses = busToMaster_.data();
    for (int i = 0; i < 2 * n; ++i)
        in[i] = direct[i] + buses[i];
    float inL = 0.0f;
    float inR = 0.0f;
    peaks(in, n, inL, inR);
    // Metered before the master chain and fader.
    ballistics(masterInputMeter_, inL, inR, decay_);

    if (!(masterTarget_.dsp == masterChain_.settings()))
        masterChain_.configure(masterTarget_.dsp);
    masterChain_.process(in, n);

    const Ramp gain{masterCurrent_.gain, masterTarget_.gain};
    const Ramp on{masterCurrent_.on, masterTarget_.on};
    // These ramps start from headphonesCurrent_, which stays unchanged here because mixHeadphones
    // still has to ramp from it.
    const Ramp post{headphonesCurrent_.postMasterFader, headphonesTarget_.postMasterFader};
    const Ramp soloed{headphonesCurrent_.masterSolo, headphonesTarget_.masterSolo};
    const float* hsum = headphoneSums_[0].data();
    float* out = outputs_[0].data();
    float* phones = outputs_[kHeadphonesOutput].data();
    float* solo = solo_.data();
    float peakL = 0.0f;
    float peakR = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float g = at(gain, i);
        const float o = at(on, i);
        const float p = at(post, i);
        const float q = at(soloed, i);
        const float vl = in[2 * i] * g;
        const float vr = in[2 * i + 1] * g;
        out[2 * i] = clampSample(vl * o);
        out[2 * i + 1] = clampSample(vr * o);
        // Blends between a headphones mix that ignores the master fader (p = 0, weight 1) and one
        // that follows it (p = 1, weight g x o). With p = 0.5, g = 0.5 and o = 1 the weight is
        // 0.75.
        const float w = (1.0f - p) + p * g * o;
        // phones already holds what the buses added; the direct inputs join here. This signal does
        // not pass through the master chain.
        phones[2 * i] = w * (hsum[2 * i] + phones[2 * i]);
        phones[2 * i + 1] = w * (hsum[2 * i + 1] + phones[2 * i + 1]);
        // Taken before the on switch, as for the buses, so a muted master can still be soloed.
        solo[2 * i] += vl * q;
        solo[2 * i + 1] += vr * q;
        peakL = std::max(peakL, std::abs(vl));
        peakR = std::max(peakR, std::abs(vr));
    }
    masterCurrent_ = masterTarget_;
    ballistics(masterMeter_, peakL, peakR, decay_);
}

// Crossfades the headphones from the normal mix to the solo signal and applies their gain, in
// place. It needs the finished solo_ and phones buffers, so it runs after mixMaster.
void AudioMixer::mixHeadphones(int frames)
{
    const int n = frames;
    const Ramp active{headphonesCurrent_.soloActive, headphonesTarget_.soloActive};
    const Ramp gain{headphonesCurrent_.gain, headphonesTarget_.gain};
    float* phones = outputs_[kHeadphonesOutput].data();
    const float* solo = solo_.data();
    float peakL = 0.0f;
    float peakR = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float s = at(active, i);
        const float g = at(gain, i);
        // With s = 0.25 the listener gets a quarter of the solo signal and three quarters of the
        // mix.
        const float hl = (solo[2 * i] * s + phones[2 * i] * (1.0f - s)) * g;
        const float hr = (solo[2 * i + 1] * s + phones[2 * i + 1] * (1.0f - s)) * g;
        // Peaks are taken before the clamp, so the meter can show values above 1.
        peakL = std::max(peakL, std::abs(hl));
        peakR = std::max(peakR, std::abs(hr));
        phones[2 * i] = clampSample(hl);
        phones[2 * i + 1] = clampSample(hr);
    }
    headphonesCurrent_ = headphonesTarget_;
    ballistics(headphonesMeter_, peakL, peakR, decay_);
}

// Index 0 is the master, followed by the buses; an index out of range is moved to the nearest
// valid one. The answer is null before the first block. It points into the mixer's own buffer
// without taking the mutex, and the next block overwrites the samples.
const float* AudioMixer::output(int index) const
{
    const auto& out = outputs_[std::size_t(std::clamp(index, 0, kMixerOutputs - 1))];
    return out.empty() ? nullptr : out.data();
}

// Holds the mutex throughout, so all values belong to the same block. Sources that are fading out
// are left out.
AudioMeterSnapshot AudioMixer::meterSnapshot() const
{
    std::lock_guard lock(mutex_);
    AudioMeterSnapshot snapshot;
    for (const auto& source : sources_) {
        if (source->removed)
            continue;
        snapshot.inputs.insert(source->key,
                               {source->meter.left, source->meter.right, source->level.left, source->level.right});
        // Present for an input whose AI has ever been enabled; live answers the default state
        // while the channel is not active.
        if (source->ai)
            snapshot.ai.insert(source->key, source->ai->live());
    }
    snapshot.master = masterMeter_;
    snapshot.masterInput = masterInputMeter_;
    for (int k = 0; k < kAudioBuses; ++k) {
        snapshot.busLeft[std::size_t(k)] = busMeters_[std::size_t(k)].left;
        snapshot.busRight[std::size_t(k)] = busMeters_[std::size_t(k)].right;
    }
    snapshot.headphones = headphonesMeter_;
    return snapshot;
}

QHash<QUuid, MeterValues> AudioMixer::inputMeters() const
{
    std::lock_guard lock(mutex_);
    QHash<QUuid, MeterValues> meters;
    for (const auto& source : sources_) {
        if (!source->removed)
            meters.insert(source->key, source->meter);
    }
    return meters;
}

MeterValues AudioMixer::masterMeter() const
{
    std::lock_guard lock(mutex_);
    return masterMeter_;
}

QList<AudioMixer::SourceStats> AudioMixer::sourceStats() const
{
    std::lock_guard lock(mutex_);
    QList<SourceStats> stats;
    for (const auto& source : sources_) {
        if (source->removed)
            continue;
        SourceStats s;
        s.key = source->key;
        s.name = source->name;
        s.ring = source->ring->stats();
        // Delay of the processing plus the sound waiting in the ring. At 48 kHz, 4800 delay frames
        // and 2400 buffered frames give 100 + 50 = 150 ms.
        s.latencyMs = source->target.dsp.delayFrames / (kSampleRate / 1000)
            + std::llround(double(s.ring.buffered) * 1000.0 / kSampleRate);
        stats.append(s);
    }
    return stats;
}

qint64 AudioMixer::mixedFrames() const
{
    std::lock_guard lock(mutex_);
    return mixedFrames_;
}

// Mix-minus and input captures.

void AudioMixer::setMixMinus(const QList<MixMinus>& list)
{
    std::lock_guard lock(mutex_);
    pendingMixMinus_ = list;
    // The list is only stored here. mixAll adopts it at the start of the next block, so a new id
    // has no output before then.
    mixMinusChanged_ = true;
}

// Rebuilds the output blocks and the contribution records for the stored list. The caller holds
// the mutex.
void AudioMixer::takeOverMixMinus()
{
    mixMinus_.assign(pendingMixMinus_.begin(), pendingMixMinus_.end());
    mixMinusChanged_ = false;

    // One output block per id, keeping the block an id already had.
    std::vector<std::pair<int, std::vector<float>>> outputs;
    for (const MixMinus& entry : mixMinus_) {
        // Entries with the same id share one block. mixMinusBlock writes it once per entry, so the
        // last one stands.
        if (std::any_of(outputs.begin(), outputs.end(), [&entry](const auto& o) { return o.first == entry.id; }))
            continue;
        std::vector<float> block;
        for (auto& old : mixMinusOutputs_) {
            if (old.first == entry.id) {
                // Moving keeps the samples and their storage, so mixMinusOutput still answers the
                // last block for this id.
                block = std::move(old.second);
                break;
            }
        }
        outputs.emplace_back(entry.id, std::move(block));
    }
    mixMinusOutputs_ = std::move(outputs);

    // One contribution record per distinct input, in list order.
    std::vector<std::unique_ptr<Contribution>> contributions;
    for (const MixMinus& entry : mixMinus_) {
        if (std::any_of(contributions.begin(), contributions.end(),
                        [&entry](const auto& c) { return c->input == entry.input; }))
            continue;
        // New records are empty; beginContributions must size and clear them before a source adds
        // to them.
        auto record = std::make_unique<Contribution>();
        record->input = entry.input;
        contributions.push_back(std::move(record));
    }
    contributions_ = std::move(contributions);
}

// Clears the records for the block. An input that is listed but not mixed leaves zeros, and its
// mix-minus is then simply the full mix.
void AudioMixer::beginContributions(int frames)
{
    for (const auto& record : contributions_) {
        for (auto& sum : record->sums)
            zero(sum, frames);
        zero(record->headphones, frames);
        zero(record->solo, frames);
    }
}

AudioMixer::Contribution* AudioMixer::contributionFor(const QUuid& key)
{
    for (const auto& record : contributions_) {
        if (record->input == key)
            return record.get();
    }
    return nullptr;
}

// Computes each mix-minus feed as the sum without one input, with the gains of the chosen output.
// It runs last and ramps from the saved start values, since the current ones have already moved on
// to the targets.
void AudioMixer::mixMinusBlock(int frames)
{
    const int n = frames;
    for (const MixMinus& entry : mixMinus_) {
        auto found = std::find_if(mixMinusOutputs_.begin(), mixMinusOutputs_.end(),
                                  [&entry](const auto& o) { return o.first == entry.id; });
        // Neither the search nor contributionFor is checked, because takeOverMixMinus creates an
        // output block and a record for each entry of the list. Changing one without the other
        // would break this.
        std::vector<float>& block = found->second;
        block.resize(std::size_t(n) * 2);
        float* out = block.data();
        const Contribution* c = contributionFor(entry.input);

        if (entry.output >= 1 && entry.output <= kAudioBuses) {
            const std::size_t k = std::size_t(entry.output);
            const Ramp gain{busStart_[k - 1].gain, busTarget_[k - 1].gain};
            const Ramp on{busStart_[k - 1].on, busTarget_[k - 1].on};
            const float* sum = sums_[k].data();
            const float* own = c->sums[k].data();
            for (int i = 0; i < n; ++i) {
                const float g = at(gain, i) * at(on, i);
                // The input's part is removed before the gain and the clamp: a sum of 0.8, an own
                // part of 0.3 and g = 0.5 give 0.25. Subtracting from the clamped output would
                // leave a remainder of the input on overload.
                out[2 * i] = clampSample(g * (sum[2 * i] - own[2 * i]));
                out[2 * i + 1] = clampSample(g * (sum[2 * i + 1] - own[2 * i + 1]));
            }
        } else if (entry.output == kHeadphonesOutput) {
            const Ramp gain{masterStart_.gain, masterTarget_.gain};
            const Ramp on{masterStart_.on, masterTarget_.on};
            const Ramp post{headphonesStart_.postMasterFader, headphonesTarget_.postMasterFader};
            const Ramp soloed{headphonesStart_.masterSolo, headphonesTarget_.masterSolo};
            const Ramp active{headphonesStart_.soloActive, headphonesTarget_.soloActive};
            const Ramp phones{headphonesStart_.gain, headphonesTarget_.gain};
            const float* direct = sums_[0].data();
            const float* ownDirect = c->sums[0].data();
            const float* hsum = headphoneSums_[0].data();
            const float* ownH = c->headphones.data();
            const float* solo = soloCopy_.data();
            const float* ownSolo = c->solo.data();
            for (int i = 0; i < n; ++i) {
                const float g = at(gain, i);
                const float o = at(on, i);
                const float p = at(post, i);
                const float q = at(soloed, i);
                const float s = at(active, i);
                // The same weight as in mixMaster; the two must change together.
                const float w = (1.0f - p) + p * g * o;
                const float h = at(phones, i);
                for (int ch = 0; ch < 2; ++ch) {
                    const int j = 2 * i + ch;
                    const float heard = (1.0f - s) * w * (hsum[j] - ownH[j]);
                    // Follows the way the master's solo and the input solos reach the headphones,
                    // each without the input's own part. soloCopy_ carries no bus or master solo.
                    const float soloPath = s * (g * (direct[j] - ownDirect[j]) * q + (solo[j] - ownSolo[j]));
                    out[j] = clampSample(h * (heard + soloPath));
                }
            }
        } else {
            // Any other output number means the master. The feed is built from the inputs sent
            // directly to it; buses and the master chain do not enter.
            const Ramp gain{masterStart_.gain, masterTarget_.gain};
            const Ramp on{masterStart_.on, masterTarget_.on};
            const float* direct = sums_[0].data();
            const float* own = c->sums[0].data();
            for (int i = 0; i < n; ++i) {
                const float g = at(gain, i) * at(on, i);
                out[2 * i] = clampSample(g * (direct[2 * i] - own[2 * i]));
                out[2 * i + 1] = clampSample(g * (direct[2 * i + 1] - own[2 * i + 1]));
            }
        }
    }
}

// Null for an unknown id and for one whose first block has not been mixed yet. Like output, it
// points into a buffer that later blocks overwrite.
const float* AudioMixer::mixMinusOutput(int id) const
{
    for (const auto& entry : mixMinusOutputs_) {
        if (entry.first == id)
            return entry.second.empty() ? nullptr : entry.second.data();
    }
    return nullptr;
}

// Replaces the set of captures. A pair of input and point that was already captured keeps its
// record with the last block, so a reader sees no break; repeated pairs are taken once.
void AudioMixer::setInputCaptures(const QList<InputCapture>& list)
{
    std::lock_guard lock(mutex_);
    std::vector<std::unique_ptr<Capture>> captures;
    for (const InputCapture& wanted : list) {
        // The null check is needed because a kept record is moved out of captures_ and leaves an
        // empty pointer behind, which later searches pass over.
        auto same = [&wanted](const auto& c) { return c && c->input == wanted.input && c->point == wanted.point; };
        if (std::any_of(captures.begin(), captures.end(), same))
            continue;
        auto kept = std::find_if(captures_.begin(), captures_.end(), same);
        if (kept != captures_.end()) {
            captures.push_back(std::move(*kept));
        } else {
            auto entry = std::make_unique<Capture>();
            entry->input = wanted.input;
            entry->point = wanted.point;
            captures.push_back(std::move(entry));
        }
    }
    captures_ = std::move(captures);
}

void AudioMixer::beginCaptures()
{
    // An input that does not take part in the coming block then reads as missing instead of
    // repeating old sound.
    for (const auto& capture : captures_)
        capture->frames = 0;
}

// Copies a block, already past the chain and the AI, for each capture of this source. It must run
// before mixSource moves current to the target, or the fader ramps would be flat.
void AudioMixer::captureInput(const Source& source, const float* block, int frames)
{
    const MixParams& cur = source.current;
    const MixParams& tgt = source.target;
    const Ramp gainL{cur.gainLeft, tgt.gainLeft};
    const Ramp gainR{cur.gainRight, tgt.gainRight};
    const Ramp audible{cur.audible, tgt.audible};
    for (const auto& capture : captures_) {
        if (capture->input != source.key)
            continue;
        capture->buffer.resize(std::size_t(frames) * 2);
        float* out = capture->buffer.data();
        switch (capture->point) {
        case InputTapPoint::PreFader:
            std::copy_n(block, std::size_t(frames) * 2, out);
            break;
        case InputTapPoint::PostFader:
            for (int i = 0; i < frames; ++i) {
                out[2 * i] = block[2 * i] * at(gainL, i);
                out[2 * i + 1] = block[2 * i + 1] * at(gainR, i);
            }
            break;
        case InputTapPoint::PostMute:
            for (int i = 0; i < frames; ++i) {
                // The fader ramp times the audible ramp; the sends to the destinations play no
                // part.
                const float a = at(audible, i);
                out[2 * i] = block[2 * i] * at(gainL, i) * a;
                out[2 * i + 1] = block[2 * i + 1] * at(gainR, i) * a;
            }
            break;
        }
        capture->frames = frames;
    }
}

// Copies the last captured block, and answers false with out untouched if there is none.
bool AudioMixer::readInputCapture(const QUuid& input, InputTapPoint point, float* out, int frames) const
{
    std::lock_guard lock(mutex_);
    for (const auto& capture : captures_) {
        if (capture->input != input || capture->point != point)
            continue;
        if (capture->frames < 1)
            return false;
        // A request for 480 frames from a capture of 256 gets those 256 and 224 frames of silence.
        // A negative count copies nothing.
        const int copied = std::clamp(frames, 0, capture->frames);
        std::copy_n(capture->buffer.data(), std::size_t(copied) * 2, out);
        if (frames > copied)
            std::fill_n(out + std::size_t(copied) * 2, std::size_t(frames - copied) * 2, 0.0f);
        return true;
    }
    return false;
}

} // namespace tolv::audio
