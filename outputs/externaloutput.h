#pragma once
// External outputs: the pictures of one of the four outputs and the sound
// of an audio route, handed to a device outside the switcher through an
// ExternalBackend. The one backend is SharedMemoryExternal, the virtual
// output device: a named shared memory block "ZEVO_External<n>" (POSIX
// shared memory "/ZEVO_External<n>", mode 0600) that other programs on the
// machine read without any driver.
//
// The block's layout is an interface other programs depend on. All numbers
// little-endian, offsets in bytes:
//   0 magic "TOLVEXT\0"          8 u32 layout version 1
//  12 u32 video offset 4096      16 u32 width      20 u32 height
//  24 u32 stride (width x 4)     28 u32 pixel format 1 (R, G, B, A bytes)
//  32 u32 frame-rate numerator   36 u32 frame-rate denominator (1000, 1001)
//  40 u32 sample rate 48000      44 u32 channels   48 u32 ring length 48000
//  52 u32 active (1 while open)  64 u64 video sequence (odd while writing)
//  72 u64 frames written         80 s64 frame time (ns, render clock)
//  88 u64 audio position (frames written since open)
//  4096: the picture, rows top to bottom; then the audio ring of 48000
//  frames of `channels` interleaved floats, frame k at index k mod 48000.
// Readers synchronise through the video sequence (even and unchanged across
// a copy means a whole picture) and the audio position (stored with release
// after the samples; read it with acquire).
//
// Threads: open, close and pushVideo on the GUI thread; pushAudio on the
// audio thread, at the same time as pushVideo; a writer thread per open
// backend copies the pictures. readFrame and counts may be called from any
// thread.

#include "engine/settings/outputconfig.h"

#include <QtCore/QList>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <atomic>
#include <memory>

namespace tolv::platform {
class SharedBlock;
}

namespace tolv::media {

class ExternalBackend {
public:
    virtual ~ExternalBackend() = default;
    // A short id of the backend kind.
    virtual QString kind() const = 0;
    virtual QString name() const = 0;
    virtual QList<QString> devices() const = 0;
    // Opens external output `number` for pictures of `size` at `fps`;
    // false with *error set when it cannot.
    virtual bool open(int number, const ExternalConfig& config, QSize size, double fps, QString* error) = 0;
    // Hands in a picture stamped `timeNs`; returns at once.
    virtual void pushVideo(const QImage& picture, qint64 timeNs) = 0;
    // Hands in `frames` frames of interleaved samples, as many channels a
    // frame as the opened configuration's audio route carries.
    virtual void pushAudio(const float* samples, int frames) = 0;
    virtual void close() = 0;

    // What became of the programme's frames since open (they stay readable
    // after close): the frames written, and the frame clock's slots not
    // written, of two kinds: a frame handed in that a newer one replaced
    // before it was written (or that still waited when the output closed),
    // and a slot no frame was handed in for (by the
    // frames' times: a frame the programme dropped, a tick it skipped).
    struct Counts {
        quint64 written = 0;
        quint64 replaced = 0;
        quint64 missed = 0;
        quint64 notWritten() const { return replaced + missed; }
    };
    virtual Counts counts() const { return {}; }
};

class SharedMemoryExternal final : public ExternalBackend {
public:
    static constexpr quint32 kVersion = 1;
    static constexpr quint32 kVideoOffset = 4096;
    static constexpr quint32 kPixelFormatRgba = 1;
    static constexpr quint32 kSampleRate = 48000;
    static constexpr quint32 kRingFrames = 48000;

    SharedMemoryExternal();
    // Closes the block.
    ~SharedMemoryExternal() override;
    SharedMemoryExternal(const SharedMemoryExternal&) = delete;
    SharedMemoryExternal& operator=(const SharedMemoryExternal&) = delete;

    QString kind() const override;
    QString name() const override;
    QList<QString> devices() const override;
    // Closes whatever is open, creates the block and starts the writer
    // thread; false with the platform's text when the block cannot be made.
    bool open(int number, const ExternalConfig& config, QSize size, double fps, QString* error) override;
    // The newest picture wins: one not yet written is replaced (counted).
    // timeNs places it in its slot of the frame clock (the frame rate given
    // to open): slots passed over since the last picture are counted too.
    void pushVideo(const QImage& picture, qint64 timeNs) override;
    // Writes straight into the audio ring, without a lock.
    void pushAudio(const float* samples, int frames) override;
    // Stops the writer thread, sets active to 0 and releases the block,
    // which removes its name. Closing a closed backend does nothing.
    void close() override;
    Counts counts() const override;

    // "ZEVO_External<n>", or the base set and n.
    static QString keyFor(int n);
    // Tests: a base of the names in place of "ZEVO_External", so that test
    // programs running at once on one machine do not share blocks; empty
    // for the real names. Set before any block is opened or read.
    static void setKeyBase(const QString& base);
    // The header's frame-rate fraction of a frame rate.
    static void rateFraction(double fps, quint32* num, quint32* den);
    // Audio channels of an external output's audio route text.
    static int channelsFor(const QString& audioChannels);
    // The reader's side: the newest whole picture of external output n, and
    // its frames-written count in *frameNumber; null when there is no block,
    // it is not a valid block, or no consistent copy was made in 50 tries.
    static QImage readFrame(int n, quint64* frameNumber = nullptr);

private:
    struct Worker;
    void writePicture(const QImage& picture, qint64 timeNs);

    std::unique_ptr<platform::SharedBlock> block_;
    QSize size_;
    double fps_ = 0.0;
    std::unique_ptr<Worker> worker_;
    // The slot of the last picture handed in, -1 before the first (GUI
    // thread); the counts, written by the GUI and the writer thread.
    qint64 lastSlot_ = -1;
    std::atomic<quint64> written_{0};
    std::atomic<quint64> replaced_{0};
    std::atomic<quint64> missed_{0};
};

// The backend kinds there are: one new SharedMemoryExternal.
QList<std::shared_ptr<ExternalBackend>> externalBackends();

} // namespace tolv::media
