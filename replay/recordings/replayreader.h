#pragma once
// tolv::replay::ReplayReader: random access by time to the recordings of one
// replay session while they are still being written (the files of
// replaystorage.h). It finds the index files in the session's data folder,
// keeps every index record in memory and on each refresh reads only what
// was appended since the last one (whole records only; a record still being
// written waits for the next refresh). It answers which picture a camera
// shows at a time, reads and decodes that picture, reads the master's or a
// camera's sound from a time, and lists the session's files. It never
// writes, and reports no errors: what cannot be read is empty bytes, a null
// picture, silence or the invalid reference.
//
// Only regular files are read, each within a size cap; an index header whose
// path is longer than 4096 bytes is refused.
//
// Threads: every operation may be called from any thread; each takes the
// reader's one mutex (refresh for its whole scan; readFrame and readAudio
// only to look up the segment, reading the data files after releasing it;
// decode decodes outside it).

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <memory>
#include <vector>

namespace tolv::replay {

// A recorded picture; segment -1 when nothing was found.
struct FrameRef {
    int segment = -1; // index in the camera's segment list
    qint64 offset = 0;
    int size = 0;
    qint64 ms = 0;

    bool operator==(const FrameRef&) const = default;
};

class ReplayReader {
public:
    struct Segment {
        QString dataPath; // from the index header; empty until it was read
        QString indexPath;
        qint64 readPos = 0; // index bytes taken in; 0: header unread
        std::vector<qint64> times; // ms
        std::vector<qint64> offsets;
        std::vector<int> sizes;
    };
    struct AudioSegment {
        QString dataPath;
        QString indexPath;
        qint64 readPos = 0;
        int channels = 2;
        std::vector<double> times; // ms
        std::vector<qint64> framePositions;
    };

    explicit ReplayReader(const QString& folder = QString());
    ReplayReader(const ReplayReader&) = delete;
    ReplayReader& operator=(const ReplayReader&) = delete;

    // Sets the session folder and forgets every segment and known file.
    void setFolder(const QString& folder);
    QString folder() const;
    // Takes in new index files and new records.
    void refresh();

    // The picture the camera shows at ms: the last record at or before it,
    // the first record before the whole recording.
    FrameRef frameAt(int camera, qint64 ms) const;
    // The earliest and the latest picture time over all cameras; 0 and 0
    // without pictures.
    void range(qint64* first, qint64* last) const;
    bool hasCamera(int camera) const;
    // Records of the camera over all its segments, repeats included.
    qint64 framesOf(int camera) const;
    // The JPEG bytes of a reference; empty when unavailable.
    QByteArray readFrame(int camera, const FrameRef& ref) const;
    // The decoded picture, decoded straight to `scaled` when both its sides
    // are 0 or more; null when unavailable.
    QImage decode(int camera, const FrameRef& ref, QSize scaled = QSize()) const;
    // `frames` interleaved frames of a source (9 the master, 1 to 8 a
    // camera's sound) from ms; silence where nothing is recorded. Empty for
    // frames < 1; max(channels, 1) x frames floats otherwise.
    std::vector<float> readAudio(double ms, int frames, int source) const;
    std::vector<float> readAudio(double ms, int frames) const;
    // The channels of the first segment with records of the master or a
    // source, 0 when none.
    int audioChannels() const;
    int audioChannels(int source) const;
    // Data and index paths of every known segment (empty ones left out).
    QStringList files() const;
    // The sizes of files() now; missing files count 0.
    qint64 bytesOnDisk() const;

private:
    using SegmentList = QList<std::shared_ptr<Segment>>;
    using AudioList = QList<std::shared_ptr<AudioSegment>>;

    const AudioList* audioListLocked(int source) const;
    QStringList filesLocked() const;

    mutable QMutex mutex_;
    QString folder_;
    QStringList knownFiles_;
    QHash<int, SegmentList> videoSegments_;
    AudioList masterAudio_;
    QHash<int, AudioList> cameraAudio_;
};

} // namespace tolv::replay
