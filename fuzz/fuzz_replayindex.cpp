// The replay reader on index files as found in a session's data folder: the
// bytes after the first are both a camera's video index and the master's
// sound index; the first byte says where the files stood at a first refresh
// (as if the recorder were still writing). What the reader takes in by parts
// is what a new reader takes in at once, and its answers keep their shapes.

#include "fuzz/fuzzsupport.h"
#include "replay/recordings/replayreader.h"
#include "replay/recordings/replaystorage.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>

namespace {

using namespace tolv;

QString session;

void write(const QString& name, const QByteArray& bytes)
{
    QFile file(replay::dataFolder(session) + u'/' + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fuzz::fail("cannot write the index file");
}

void writeBoth(const QByteArray& bytes)
{
    write(QStringLiteral("stream-20250302-140509-1.mjpg.vidx"), bytes);
    write(QStringLiteral("stream-20250302-140509-9.wav.aidx"), bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::quiet();
    new QCoreApplication(*argc, *argv);
    session = fuzz::privateUserFolders().filePath(QStringLiteral("session"));
    if (!QDir().mkpath(replay::dataFolder(session)))
        fuzz::fail("no session folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const QByteArray file = input.mid(1);
    const qsizetype cut = input.isEmpty() ? 0 : file.size() * quint8(input[0]) / 255;

    writeBoth(file.left(cut));
    replay::ReplayReader growing(session);
    growing.refresh();
    writeBoth(file);
    growing.refresh();
    replay::ReplayReader whole(session);
    whole.refresh();

    fuzz::check(growing.framesOf(1) == whole.framesOf(1), "records taken in by parts differ in number");
    fuzz::check(growing.files() == whole.files(), "files taken in by parts differ");
    fuzz::check(growing.audioChannels() == whole.audioChannels(), "sound channels taken in by parts differ");
    const int channels = whole.audioChannels();
    fuzz::check(channels >= 0 && channels <= 16, "sound channels outside 0 to 16");
    qint64 first = 0;
    qint64 last = 0;
    whole.range(&first, &last);
    for (const qint64 ms : {first - 1, first, (first / 2 + last / 2), last, last + 1}) {
        const replay::FrameRef ref = whole.frameAt(1, ms);
        fuzz::check(ref == growing.frameAt(1, ms), "a picture taken in by parts differs");
        fuzz::check((ref.segment < 0) == (whole.framesOf(1) == 0), "a picture without records, or none with them");
        fuzz::check(whole.readFrame(1, ref).size() <= qMax(ref.size, 0), "more picture bytes than the record says");
        for (const int frames : {0, 1, 480}) {
            const std::vector<float> sound = whole.readAudio(double(ms), frames);
            fuzz::check(sound.size() == size_t(frames > 0 ? qMax(channels, 1) * frames : 0),
                        "sound of another length than asked for");
        }
    }
    return 0;
}
