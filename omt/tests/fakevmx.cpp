/*
 * Plays a codec by copying pixels. An encode call lays the head, the small picture and the full
 * picture into its instance, VMX_SaveTo copies them out, VMX_LoadFrom takes such bytes into an
 * instance and a decode call reads the pixels back. A save therefore needs an encode before it,
 * and a decode needs a load. One FakeVmxState, without a lock, serves all instances: the failures
 * set in it hit each of them.
 */
#include "omt/tests/fakevmx.h"

#include <cstring>
#include <vector>

namespace {

using VmxSize = FakeVmxSize;
using uchar = unsigned char;

constexpr uint32_t kMagic = 0x584D5646; // "FVMX"

// The encoded and the loaded bytes are kept apart, so one instance can do both without either
// disturbing the other.
struct Instance {
    VmxSize size;
    int quality;
    int threads;
    std::vector<uchar> frame; // what the last encode made
    std::vector<uchar> loaded; // what the last load took
};

// Made at the first call and kept while the library is loaded. Counts and failure switches carry
// over from one instance to the next until a test resets them.
FakeVmxState& state()
{
    static FakeVmxState s;
    return s;
}

// 1920x1080 gives 240x135. 1000x500 gives 124x62: 125 is made even and the half row is dropped. A
// width below 16 gives a preview without pixels.
VmxSize previewOf(VmxSize size)
{
    return VmxSize{(size.width / 8) & ~1, size.height / 8};
}

// Writes in the machine's own byte order, as get32 reads. The vector must already reach to at + 4,
// since nothing grows here.
void put32(std::vector<uchar>& out, size_t at, uint32_t v)
{
    std::memcpy(out.data() + at, &v, 4);
}

uint32_t get32(const std::vector<uchar>& in, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, in.data() + at, 4);
    return v;
}

// Bytes a pixel of the full picture: without alpha only blue, green and
// red are kept, so that a frame stays within the adapter's output buffer
// (4 bytes a pixel and some headroom) as a real VMX frame does.
size_t fullPixelBytes(bool alpha)
{
    return alpha ? 4 : 3;
}

// pixel(x, y) gives the 4 bytes of a source pixel.
template <typename Pixel> int encode(Instance* in, bool alpha, Pixel pixel)
{
    // Returns before the frame is touched, so after a failed encode the earlier frame can still be
    // saved.
    if (state().encodeError)
        return state().encodeError;
    const VmxSize full = in->size;
    const VmxSize small = previewOf(full);
    const size_t bytes = fullPixelBytes(alpha);
    // A 16x16 picture without alpha takes 16 + 2 * 2 * 4 + 16 * 16 * 3 = 800 bytes, with alpha
    // 1056. The order of the parts matters: decode() finds the full picture by skipping the
    // preview.
    in->frame.assign(16 + size_t(small.width) * small.height * 4 + size_t(full.width) * full.height * bytes, 0);
    put32(in->frame, 0, kMagic);
    put32(in->frame, 4, uint32_t(full.width));
    put32(in->frame, 8, uint32_t(full.height));
    put32(in->frame, 12, alpha ? 1 : 0);
    uchar* out = in->frame.data() + 16;
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x, out += 4)
            pixel(x * 8, y * 8, out);
    // pixel() writes 4 bytes, but without alpha the pixels lie 3 apart. Writing straight to the
    // frame would run one byte past its end at the last pixel.
    uchar four[4];
    for (int y = 0; y < full.height; ++y)
        for (int x = 0; x < full.width; ++x, out += bytes) {
            pixel(x, y, four);
            std::memcpy(out, four, bytes);
        }
    return 0;
}

int decode(Instance* in, uchar* dst, int stride, bool preview, bool alpha)
{
    if (state().decodeError)
        return state().decodeError;
    const VmxSize size = preview ? previewOf(in->size) : in->size;
    const size_t previewBytes = size_t(previewOf(in->size).width) * previewOf(in->size).height * 4;
    const size_t start = 16 + (preview ? 0 : previewBytes);
    // Preview pixels have 4 bytes in each frame. For the full picture the alpha mark in the loaded
    // head decides, not the format the caller wants.
    const size_t bytes = preview ? 4 : fullPixelBytes(get32(in->loaded, 12) != 0);
    // Only the part asked for has to be there. Of the 800 bytes of a 16x16 frame, the first 32 are
    // enough for the preview, while the full picture gives 1.
    if (in->loaded.size() < start + size_t(size.width) * size.height * bytes)
        return 1;
    const uchar* from = in->loaded.data() + start;
    for (int y = 0; y < size.height; ++y) {
        // Rows are placed by the caller's stride, and the bytes between a row's last pixel and the
        // next row stay as they were.
        uchar* row = dst + size_t(y) * stride;
        const uchar* source = from + size_t(y) * size.width * bytes;
        if (bytes == 4) {
            std::memcpy(row, source, size_t(size.width) * 4);
        } else {
            for (int x = 0; x < size.width; ++x)
                std::memcpy(row + x * 4, source + size_t(x) * 3, 3);
        }
        // Three-byte pixels leave the fourth byte unwritten and a caller without alpha must not
        // see the stored one, so both get an opaque value.
        if (!alpha || bytes == 3)
            for (int x = 0; x < size.width; ++x)
                row[x * 4 + 3] = 0xFF;
    }
    return 0;
}

} // namespace

// The tests find these functions by name in the loaded library: C linkage keeps the names plain,
// and default visibility exports them even when the build hides symbols.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

FAKE_EXPORT FakeVmxState* FakeVmx_State()
{
    return &state();
}

FAKE_EXPORT void* VMX_Create(VmxSize size, int profile, int colorSpace)
{
    FakeVmxState& s = state();
    // A refused creation is not counted and leaves the last size, profile and instance as they
    // were.
    if (s.failCreate)
        return nullptr;
    ++s.creates;
    s.lastSize = size;
    s.lastProfile = profile;
    s.lastColorSpace = colorSpace;
    // Quality and threads are taken from the state at this moment; changing the state later does
    // not reach instances already made.
    auto* in = new Instance{size, s.startQuality, s.defaultThreads, {}, {}};
    s.lastInstance = in;
    return in;
}

FAKE_EXPORT void VMX_Destroy(void* instance)
{
    ++state().destroys;
    // Cleared only for the newest instance. Destroying an older one leaves the pointer on the
    // newer.
    if (state().lastInstance == instance)
        state().lastInstance = nullptr;
    delete static_cast<Instance*>(instance);
}

FAKE_EXPORT int VMX_GetQuality(void* instance)
{
    return static_cast<Instance*>(instance)->quality;
}

FAKE_EXPORT void VMX_SetQuality(void* instance, int quality)
{
    static_cast<Instance*>(instance)->quality = quality;
}

FAKE_EXPORT int VMX_GetThreads(void* instance)
{
    return static_cast<Instance*>(instance)->threads;
}

FAKE_EXPORT void VMX_SetThreads(void* instance, int threads)
{
    // Zero and negative counts are ignored and the old count stays. The number is only remembered,
    // since the work is done on the calling thread.
    if (threads > 0)
        static_cast<Instance*>(instance)->threads = threads;
}

FAKE_EXPORT int VMX_EncodeBGRA(void* instance, uchar* src, int stride, int interlaced)
{
    if (interlaced != 0)
        return 6;
    return encode(static_cast<Instance*>(instance), true,
                  [&](int x, int y, uchar* out) { std::memcpy(out, src + size_t(y) * stride + x * 4, 4); });
}

FAKE_EXPORT int VMX_EncodeBGRX(void* instance, uchar* src, int stride, int interlaced)
{
    if (interlaced != 0)
        return 6;
    // The source's fourth byte is not read; the preview, which has room for it, stores 0xFF in its
    // place.
    return encode(static_cast<Instance*>(instance), false, [&](int x, int y, uchar* out) {
        std::memcpy(out, src + size_t(y) * stride + x * 4, 3);
        out[3] = 0xFF;
    });
}

FAKE_EXPORT int VMX_EncodeNV12(void* instance, uchar* luma, int lumaStride, uchar* chroma, int chromaStride,
                               int interlaced)
{
    if (interlaced != 0 || !chroma)
        return 6;
    // The strides are noted before encoding, so a test can read them even when encodeError is set.
    state().lumaStride = lumaStride;
    state().chromaStride = chromaStride;
    // Only the luma is used, as a grey: 100 becomes 100, 100, 100, 255. The chroma plane has to be
    // given but its content does not count.
    return encode(static_cast<Instance*>(instance), false, [&](int x, int y, uchar* out) {
        const uchar v = luma[size_t(y) * lumaStride + x];
        out[0] = out[1] = out[2] = v;
        out[3] = 0xFF;
    });
}

FAKE_EXPORT int VMX_SaveTo(void* instance, uchar* dst, int maxLength)
{
    auto* in = static_cast<Instance*>(instance);
    // The limit is noted first, so it can be read after a failed save too. A frame that does not
    // fit is not cut: nothing is copied and the result is 0.
    state().lastSaveLimit = maxLength;
    if (state().failSave || in->frame.empty() || in->frame.size() > size_t(maxLength))
        return 0;
    std::memcpy(dst, in->frame.data(), in->frame.size());
    return int(in->frame.size());
}

FAKE_EXPORT int VMX_GetEncodedPreviewLength(void* instance)
{
    // Worked out from the size alone, without an encoded frame: 16 + 240 * 135 * 4 = 129616 for
    // 1920x1080. That many bytes from a frame's start are enough for a preview decode.
    const VmxSize small = previewOf(static_cast<Instance*>(instance)->size);
    return 16 + small.width * small.height * 4;
}

FAKE_EXPORT int VMX_LoadFrom(void* instance, uchar* data, int length)
{
    if (state().loadError)
        return state().loadError;
    auto* in = static_cast<Instance*>(instance);
    // The head must be complete before its fields are read below. Missing pixels are not noticed
    // here but by decode().
    if (length < 16)
        return 2;
    in->loaded.assign(data, data + length);
    if (get32(in->loaded, 0) != kMagic || int(get32(in->loaded, 4)) != in->size.width
        || int(get32(in->loaded, 8)) != in->size.height)
        return 2;
    return 0;
}

FAKE_EXPORT int VMX_DecodeBGRA(void* instance, uchar* dst, int stride)
{
    return decode(static_cast<Instance*>(instance), dst, stride, false, true);
}

FAKE_EXPORT int VMX_DecodeBGRX(void* instance, uchar* dst, int stride)
{
    return decode(static_cast<Instance*>(instance), dst, stride, false, false);
}

FAKE_EXPORT int VMX_DecodePreviewBGRA(void* instance, uchar* dst, int stride)
{
    // Writes a picture of the preview's size: for 1920x1080 that is 135 rows of 960 bytes, each at
    // the caller's stride.
    return decode(static_cast<Instance*>(instance), dst, stride, true, true);
}

FAKE_EXPORT int VMX_DecodePreviewBGRX(void* instance, uchar* dst, int stride)
{
    return decode(static_cast<Instance*>(instance), dst, stride, true, false);
}
