#pragma once
// The VMX codec of OMT video (libvmx) behind two small wrappers: VmxEncoder
// turns BGRA/BGRX or NV12 pictures into VMX1 payloads, VmxDecoder turns a
// VMX1 payload and its video header back into a picture. They pick the
// codec profile from the OMT quality, remake the codec instance only when
// the geometry or its parameters change, size the output buffer and handle
// alpha and preview frames.
//
// libvmx is not linked: it is loaded at run time ("libvmx.so" beside the
// executable, then from the library path) through a table of the
// operations used. Without it every encode and decode fails and
// vmxAvailable says why; nothing is ever pretended to be encoded. Tests give
// the wrappers a table of their own.
//
// Threads: the process-wide table is loaded once under a lock and may be
// asked for from any thread. Each wrapper is used by one thread at a time
// (a sender under its video lock, a receiver on its network thread);
// separate wrappers may run at once.

#include "omt/omtcontrol.h"
#include "omt/omtframe.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace tolv::omt {

// The codec's picture size record, passed by value.
struct VmxSize {
    int width = 0;
    int height = 0;
};

// The libvmx operations the wrappers use, by their exported names
// (VMX_Create, ...). The encode, load and decode operations answer 0 for
// success; SaveTo answers the bytes written.
struct VmxLibrary {
    using Instance = void*;
    Instance (*create)(VmxSize size, int profile, int colorSpace) = nullptr;
    void (*destroy)(Instance) = nullptr;
    int (*getQuality)(Instance) = nullptr;
    void (*setQuality)(Instance, int quality) = nullptr;
    int (*getThreads)(Instance) = nullptr;
    void (*setThreads)(Instance, int threads) = nullptr;
    int (*encodeBgra)(Instance, uchar* pixels, int stride, int interlaced) = nullptr;
    int (*encodeBgrx)(Instance, uchar* pixels, int stride, int interlaced) = nullptr;
    int (*encodeNv12)(Instance, uchar* luma, int lumaStride, uchar* chroma, int chromaStride, int interlaced) = nullptr;
    int (*saveTo)(Instance, uchar* out, int maxLength) = nullptr;
    int (*encodedPreviewLength)(Instance) = nullptr;
    int (*loadFrom)(Instance, uchar* data, int length) = nullptr;
    int (*decodeBgra)(Instance, uchar* out, int stride) = nullptr;
    int (*decodeBgrx)(Instance, uchar* out, int stride) = nullptr;
    int (*decodePreviewBgra)(Instance, uchar* out, int stride) = nullptr;
    int (*decodePreviewBgrx)(Instance, uchar* out, int stride) = nullptr;
};

// Loads a libvmx file (a path, or a bare name looked up in the library
// path) and binds every operation into *table; the library then stays
// loaded for the process. False with *reason when it cannot be loaded or
// lacks an operation.
bool loadVmxLibrary(const QString& file, VmxLibrary* table, QString* reason);
// The process's table, loaded on first use ("libvmx.so" beside the
// executable, else from the library path); null without a usable libvmx.
const VmxLibrary* vmxLibrary();
// True when libvmx is loaded; otherwise *reason says why ("libvmx not found").
bool vmxAvailable(QString* reason = nullptr);

// The size limits of both wrappers, ends included.
inline constexpr int kVmxMinSize = 16;
inline constexpr int kVmxMaxWidth = 7680;
inline constexpr int kVmxMaxHeight = 4320;

// Low 133, High 199, every other quality 166.
int vmxProfileFor(Quality quality);
// The size of the codec's preview picture of a frame of the given size: an
// eighth of each side, the width made even.
QSize vmxPreviewSize(int width, int height);

class VmxEncoder {
public:
    VmxEncoder(); // over the process's table
    explicit VmxEncoder(const VmxLibrary* library);
    ~VmxEncoder();
    VmxEncoder(const VmxEncoder&) = delete;
    VmxEncoder& operator=(const VmxEncoder&) = delete;

    // Whether an instance for these parameters is ready; a new size,
    // profile or rate remakes it, keeping the codec's running quality.
    bool prepare(int width, int height, Quality quality, int frameRate);
    // 32-bit pixels in memory order B, G, R, A (or an ignored fourth byte).
    bool encodeBgra(const uchar* pixels, int stride, int width, int height, bool alpha, Quality quality, int frameRate,
                    QByteArray* out, int* previewLength);
    bool encodeNv12(const uchar* luma, int lumaStride, const uchar* chroma, int chromaStride, int width, int height,
                    Quality quality, int frameRate, QByteArray* out, int* previewLength);
    // Saves the frame just encoded into *out; *previewLength (when given) is
    // how many of its first bytes make the preview.
    bool finish(QByteArray* out, int* previewLength);

    // The output buffer's size (tests).
    qsizetype outputCapacity() const { return output_.size(); }

private:
    const VmxLibrary* library_;
    VmxLibrary::Instance instance_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int profile_ = 0;
    int frameRate_ = 0;
    QByteArray output_;
};

class VmxDecoder {
public:
    VmxDecoder(); // over the process's table
    explicit VmxDecoder(const VmxLibrary* library);
    ~VmxDecoder();
    VmxDecoder(const VmxDecoder&) = delete;
    VmxDecoder& operator=(const VmxDecoder&) = delete;

    // The picture of a VMX1 payload (premultiplied ARGB with alpha, else
    // RGB32), or a null picture on any failure.
    QImage decode(const QByteArray& payload, const VideoHeader& header);

private:
    const VmxLibrary* library_;
    VmxLibrary::Instance instance_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int colorSpace_ = 0;
};

// Peak signal-to-noise ratio of b against a in dB over the blue, green and
// red bytes: 0 for different sizes or a null a, 99 for equal pictures.
double psnr(const QImage& a, const QImage& b);

} // namespace tolv::omt
