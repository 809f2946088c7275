/*
 * Binds the functions of libvmx at run time and runs the VMX encoder and decoder through the
 * resulting table. The process-wide table is loaded on first use; if that fails it is null, and
 * encoders answer false and decoders a null picture. An encode call passes through prepare(),
 * which keeps or remakes the codec instance and sizes the buffer, then the codec's encode
 * function, then finish(), which copies the payload out. Decoding loads the payload into a kept
 * instance and then fills a picture. Neither class takes a lock, so calls on one object must not
 * overlap.
 */
#include "omt/vmxcodec.h"

#include "platform/runtimelibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>

#include <cmath>

namespace tolv::omt {

namespace {

// The output buffer holds a frame of up to 4 bytes a pixel plus the codec's
// headroom, and never more than the largest frame an OMT reader accepts.
constexpr qsizetype kOutputHeadroom = 65536;
// A number of bytes: with the headroom added back, the buffer comes to exactly kMaxDataLength at
// most.
constexpr qsizetype kOutputMaxPixels = kMaxDataLength - kOutputHeadroom;

#ifdef Q_OS_MACOS
const char kLibraryFile[] = "libvmx.dylib";
#else
const char kLibraryFile[] = "libvmx.so";
#endif

// The functions of a bound library are used for the rest of the process:
// it is never unloaded (destroying a QLibrary leaves its library loaded).
void keepLoaded(std::unique_ptr<QLibrary> library)
{
    static QMutex mutex;
    static std::vector<std::unique_ptr<QLibrary>> kept;
    QMutexLocker lock(&mutex);
    kept.push_back(std::move(library));
}

// The table is filled only if ok is true; otherwise reason says why.
struct Process {
    VmxLibrary table;
    bool ok = false;
    QString reason;
};

// The returned reference is read without the lock. That works because the one write happens under
// the lock before any caller gets the reference.
const Process& process()
{
    static QMutex mutex;
    static Process loaded;
    static bool tried = false;
    QMutexLocker lock(&mutex);
    if (!tried) {
        // Set before the attempt, so a failure is remembered too: a library installed later is not
        // noticed until the process starts again.
        tried = true;
        QString file = QLatin1String(kLibraryFile);
        // The program's directory is known only once the application object exists. A first call
        // made earlier settles for the bare name, which leaves the search to the system's loader.
        if (QCoreApplication::instance()) {
            const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(file);
            if (QFileInfo(beside).isFile())
                file = beside;
        }
        loaded.ok = loadVmxLibrary(file, &loaded.table, &loaded.reason);
    }
    return loaded;
}

// Both ends are inclusive. Encoder and decoder share this check, so a size that can be encoded can
// also be decoded.
bool withinLimits(int width, int height)
{
    return width >= kVmxMinSize && width <= kVmxMaxWidth && height >= kVmxMinSize && height <= kVmxMaxHeight;
}

} // namespace

bool loadVmxLibrary(const QString& file, VmxLibrary* table, QString* reason)
{
    auto library = std::make_unique<QLibrary>(file);
    if (!library->load()) {
        // Only an absolute path can be checked for a file, so a bare name is reported as not found
        // whatever the loader's reason was.
        if (reason)
            *reason = QFileInfo(file).isAbsolute() && QFileInfo(file).exists()
                ? QStringLiteral("libvmx could not be loaded: %1").arg(library->errorString())
                : QStringLiteral("libvmx not found");
        return false;
    }
    // Filled locally and copied out at the end, so the caller's table is either complete or
    // unchanged.
    VmxLibrary t;
    QStringList missing;
    platform::bindFunction(*library, "VMX_Create", &t.create, &missing);
    platform::bindFunction(*library, "VMX_Destroy", &t.destroy, &missing);
    platform::bindFunction(*library, "VMX_GetQuality", &t.getQuality, &missing);
    platform::bindFunction(*library, "VMX_SetQuality", &t.setQuality, &missing);
    platform::bindFunction(*library, "VMX_GetThreads", &t.getThreads, &missing);
    platform::bindFunction(*library, "VMX_SetThreads", &t.setThreads, &missing);
    platform::bindFunction(*library, "VMX_EncodeBGRA", &t.encodeBgra, &missing);
    platform::bindFunction(*library, "VMX_EncodeBGRX", &t.encodeBgrx, &missing);
    platform::bindFunction(*library, "VMX_EncodeNV12", &t.encodeNv12, &missing);
    platform::bindFunction(*library, "VMX_SaveTo", &t.saveTo, &missing);
    platform::bindFunction(*library, "VMX_GetEncodedPreviewLength", &t.encodedPreviewLength, &missing);
    platform::bindFunction(*library, "VMX_LoadFrom", &t.loadFrom, &missing);
    platform::bindFunction(*library, "VMX_DecodeBGRA", &t.decodeBgra, &missing);
    platform::bindFunction(*library, "VMX_DecodeBGRX", &t.decodeBgrx, &missing);
    platform::bindFunction(*library, "VMX_DecodePreviewBGRA", &t.decodePreviewBgra, &missing);
    platform::bindFunction(*library, "VMX_DecodePreviewBGRX", &t.decodePreviewBgrx, &missing);
    if (!missing.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("libvmx (%1) lacks %2")
                          .arg(QDir::toNativeSeparators(library->fileName()), missing.join(QStringLiteral(", ")));
        // Unloaded explicitly, since destroying the QLibrary would leave the refused library in
        // the process.
        library->unload();
        return false;
    }
    *table = t;
    keepLoaded(std::move(library));
    return true;
}

// The table is a static of the process, so callers may keep the pointer.
const VmxLibrary* vmxLibrary()
{
    const Process& loaded = process();
    return loaded.ok ? &loaded.table : nullptr;
}

bool vmxAvailable(QString* reason)
{
    const Process& loaded = process();
    if (!loaded.ok && reason)
        *reason = loaded.reason;
    return loaded.ok;
}

// Default and Medium share a profile, so a change between them does not make prepare() build a new
// instance.
int vmxProfileFor(Quality quality)
{
    switch (quality) {
    case Quality::Low:
        return 133;
    case Quality::High:
        return 199;
    default:
        return 166;
    }
}

// The width is cut to an even number and the height is not: 648 x 364 gives 81 x 45 and then 80 x
// 45.
QSize vmxPreviewSize(int width, int height)
{
    return QSize((width / 8) & ~1, height / 8);
}

VmxEncoder::VmxEncoder()
    : VmxEncoder(vmxLibrary())
{
}

// The table is borrowed, not owned, and must outlive the encoder, whose destructor still calls
// through it.
VmxEncoder::VmxEncoder(const VmxLibrary* library)
    : library_(library)
{
}

VmxEncoder::~VmxEncoder()
{
    if (instance_)
        library_->destroy(instance_);
}

bool VmxEncoder::prepare(int width, int height, Quality quality, int frameRate)
{
    if (!library_ || !withinLimits(width, height))
        return false;
    const int profile = vmxProfileFor(quality);
    // Any difference in size, profile or frame rate makes a new instance, even a change from 30 to
    // 60 that leaves the threads alone.
    if (instance_ && width == width_ && height == height_ && profile == profile_ && frameRate == frameRate_)
        return true;
    int runningQuality = -1;
    if (instance_) {
        // Must come before the destroy. The codec adjusts its quality while it runs, and a new
        // instance would otherwise start over from its own default.
        runningQuality = library_->getQuality(instance_);
        library_->destroy(instance_);
        instance_ = nullptr;
    }
    instance_ = library_->create(VmxSize{width, height}, profile, 0);
    // The remembered size and profile are still the old ones here, but a null instance makes the
    // next call try again.
    if (!instance_)
        return false;
    // Doubling starts from a fresh instance's own count, so it cannot add up over several calls: 3
    // becomes 6 each time.
    if (frameRate > 60)
        library_->setThreads(instance_, library_->getThreads(instance_) * 2);
    if (runningQuality >= 0)
        library_->setQuality(instance_, runningQuality);
    width_ = width;
    height_ = height;
    profile_ = profile;
    frameRate_ = frameRate;
    // 1920 x 1080 gets 8359936 bytes; 3840 x 2160 would need more than the cap and gets 10485760.
    output_.resize(qMin(qsizetype(width) * height * 4, kOutputMaxPixels) + kOutputHeadroom);
    return true;
}

bool VmxEncoder::encodeBgra(const uchar* pixels, int stride, int width, int height, bool alpha, Quality quality,
                            int frameRate, QByteArray* out, int* previewLength)
{
    if (!pixels || !prepare(width, height, quality, frameRate))
        return false;
    uchar* source = const_cast<uchar*>(pixels); // the codec only reads it
    const int error = alpha ? library_->encodeBgra(instance_, source, stride, 0)
                            : library_->encodeBgrx(instance_, source, stride, 0);
    // finish() runs only after a successful encode, so on any failure the caller's output and
    // preview length stay as they were.
    return error == 0 && finish(out, previewLength);
}

bool VmxEncoder::encodeNv12(const uchar* luma, int lumaStride, const uchar* chroma, int chromaStride, int width,
                            int height, Quality quality, int frameRate, QByteArray* out, int* previewLength)
{
    if (!luma || !chroma || !prepare(width, height, quality, frameRate))
        return false;
    const int error = library_->encodeNv12(instance_, const_cast<uchar*>(luma), lumaStride, const_cast<uchar*>(chroma),
                                           chromaStride, 0);
    return error == 0 && finish(out, previewLength);
}

// Saves the frame last encoded on this instance, so it belongs directly after a successful encode
// call.
bool VmxEncoder::finish(QByteArray* out, int* previewLength)
{
    if (!instance_ || !out)
        return false;
    uchar* buffer = reinterpret_cast<uchar*>(output_.data()); // detaches a shared buffer
    const int written = library_->saveTo(instance_, buffer, int(output_.size()));
    // A length above the capacity is refused as well, because the copy below would read past the
    // buffer. That copy is needed since the next frame reuses the buffer.
    if (written <= 0 || written > output_.size())
        return false;
    *out = QByteArray(output_.constData(), written);
    if (previewLength)
        *previewLength = library_->encodedPreviewLength(instance_);
    return true;
}

VmxDecoder::VmxDecoder()
    : VmxDecoder(vmxLibrary())
{
}

VmxDecoder::VmxDecoder(const VmxLibrary* library)
    : library_(library)
{
}

VmxDecoder::~VmxDecoder()
{
    if (instance_)
        library_->destroy(instance_);
}

QImage VmxDecoder::decode(const QByteArray& payload, const VideoHeader& header)
{
    // These checks come before the instance is touched, so a header that is refused leaves the
    // current one in place.
    if (!library_ || header.codec != kCodecVmx1 || !withinLimits(header.width, header.height) || payload.isEmpty())
        return QImage();
    // The flags are not compared: full, preview and alpha frames of one stream share an instance.
    if (!instance_ || header.width != width_ || header.height != height_ || header.colorSpace != colorSpace_) {
        if (instance_)
            library_->destroy(instance_);
        instance_ = library_->create(VmxSize{header.width, header.height}, vmxProfileFor(Quality::Default),
                                     header.colorSpace);
        if (!instance_)
            return QImage();
        // Stored after the creation succeeded, so these values describe an instance that exists.
        width_ = header.width;
        height_ = header.height;
        colorSpace_ = header.colorSpace;
    }
    // The codec reads the payload only; a shared payload is not copied.
    uchar* data = reinterpret_cast<uchar*>(const_cast<char*>(payload.constData()));
    // Loading comes first; the decode calls below take no payload and work on what was loaded
    // here.
    if (library_->loadFrom(instance_, data, int(payload.size())) != 0)
        return QImage();

    const bool alpha = header.flags & kVideoAlpha;
    const bool preview = header.flags & kVideoPreview;
    const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    QSize size(header.width, header.height);
    QSize room = size;
    if (preview) {
        size = vmxPreviewSize(header.width, header.height);
        // Room for an eighth rounded up on both sides, so the codec never
        // writes past the picture whichever way it rounds.
        room = QSize(((header.width + 7) / 8 + 1) & ~1, (header.height + 7) / 8);
    }
    // A null picture means the memory could not be had, and bits() would then give the codec
    // nothing to write to.
    QImage picture(room, format);
    if (picture.isNull())
        return QImage();
    const int stride = int(picture.bytesPerLine());
    int error = 0;
    if (preview)
        error = alpha ? library_->decodePreviewBgra(instance_, picture.bits(), stride)
                      : library_->decodePreviewBgrx(instance_, picture.bits(), stride);
    else
        error = alpha ? library_->decodeBgra(instance_, picture.bits(), stride)
                      : library_->decodeBgrx(instance_, picture.bits(), stride);
    if (error != 0)
        return QImage();
    // For 648 x 364 the room is 82 x 46 and is cropped to 80 x 45; for 640 x 360 both are 80 x 45
    // and no copy is made.
    if (room != size)
        picture = picture.copy(QRect(QPoint(0, 0), size));
    // Both ways end in the premultiplied format. Relabelling leaves the bytes alone, while
    // conversion multiplies them: 200 at alpha 128 becomes about 100.
    if (alpha) {
        if (header.flags & kVideoPremultiplied)
            picture.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
        else
            picture.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    return picture;
}

double psnr(const QImage& a, const QImage& b)
{
    // With a not null and the sizes equal, b cannot be null either.
    if (a.isNull() || a.size() != b.size())
        return 0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int col = 0; col < x.width(); ++col) {
            // The fourth byte is skipped, so alpha does not count towards the error.
            for (int c = 0; c < 3; ++c) {
                const double d = double(p[col * 4 + c]) - double(q[col * 4 + c]);
                sum += d * d;
            }
        }
    }
    const double error = sum / (3.0 * double(x.width()) * double(x.height()));
    // Equal pictures would divide by zero below; 99 stands for no difference.
    if (error <= 1e-12)
        return 99;
    // 65025 is 255 squared, the largest error a byte can have, so a mean error of 1 gives about
    // 48.13 dB.
    return 10.0 * std::log10(65025.0 / error);
}

} // namespace tolv::omt
