// The session log of every recorded part: a text file in the folder "logs"
// beside the recordings, named after the part's file with ".log" appended.
// Each line is a time stamp in the system locale, ", " and an entry. The
// header (settings at the start) truncates the file; notes and the footer
// (counters and the audio engine's state at the end) are appended. A log
// that cannot be opened is skipped: the recording never depends on it.
#include "outputs/recorder.h"

#include "audio/audioengine.h"
#include "engine/engine.h"
#include "render/renderengine.h"

#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QTextStream>

#include <algorithm>

namespace tolv::media {

namespace {

// With AP in the pattern, h counts in twelve hours: 15:04:05 becomes the locale's afternoon marker
// followed by 3:04:05.
QString stampOf(const QDateTime& time)
{
    return QLocale::system().toString(time, QStringLiteral("yyyy-MM-dd AP h:mm:ss"));
}

// Writes the entries, each on its own line with the time stamp.
void writeLines(const QString& path, QIODevice::OpenMode mode, const QDateTime& time, const QStringList& entries)
{
    // QFile does not create folders, so the log's folder must exist before the first call;
    // otherwise the open fails and the entries are dropped.
    QFile file(path);
    // WriteOnly alone also truncates in Qt, so it is the caller's Append that keeps the header
    // when notes and the footer are written.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | mode))
        return;
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    // One stamp serves the whole batch, so all lines of a header or footer carry the same time.
    const QString stamp = stampOf(time);
    for (const QString& entry : entries)
        out << stamp << QStringLiteral(", ") << entry << '\n';
}

// A frame rate with two decimals, trailing zeros and point removed.
QString rateText(double fps)
{
    QString text = QString::number(fps, 'f', 2);
    // The two decimals guarantee a point, which stops this loop before it reaches the zeros of the
    // whole number: 60.00 becomes "60." here and "60" below, 50.50 becomes "50.5", and 59.94
    // stays.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// A note is one line of the log whatever it holds.
QString oneLine(const QString& text)
{
    QString line = text;
    for (QChar& c : line) {
        // Line and paragraph separators are not in the control category, so they are tested by
        // name. Characters are replaced one for one: a carriage return with a line feed leaves two
        // spaces.
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return line;
}

} // namespace

// Integer division drops the part of a second, and only minutes and seconds wrap at 60: 3723456 ms
// gives 1, 62 % 60 = 2 and 3723 % 60 = 3, so "01:02:03", while 100 hours read "100:00:00".
QString Recorder::durationText(qint64 ms)
{
    const qint64 t = std::max<qint64>(ms, 0);
    return QStringLiteral("%1:%2:%3")
        .arg(t / 3600000, 2, 10, QLatin1Char('0'))
        .arg(t / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(t / 1000 % 60, 2, 10, QLatin1Char('0'));
}

// Needs the part's start time, feed and encoder name already set; switchToNext calls it after
// filling these in. Since it empties the file, it must come before any note or footer of the same
// part.
void Recorder::writeLogHeader(const Session& part) const
{
    const Settings::Recording& rec = settings.recording;
    const OutputConfig& outputs = engine_.settings().outputs.config;
    // The config alone is not enough: a part that fell back to the Qt path in nextWriterOpened
    // keeps its FFmpeg config, so the ffmpeg flag decides whether its codec counts.
    const bool hevc = part.ffmpeg && part.config.videoCodec == QLatin1String("HEVC");
    QStringList lines;
    lines << QStringLiteral("Version: ZEVO %1").arg(Settings::appVersion())
          << QStringLiteral("Size: %1x%2").arg(settings.display.outputSize.width()).arg(settings.display.outputSize.height())
          << QStringLiteral("System: %1p").arg(rateText(render_.fps()))
          << QStringLiteral("Codec: %1 (MP4, %2)").arg(hevc ? QStringLiteral("HEVC") : QStringLiteral("H264"), rec.profile)
          << QStringLiteral("Format: RGBX8888 (Program readback)")
          << QStringLiteral("AudioDevice: %1")
                 .arg(outputs.recordingAudioOn ? outputs.recordingAudio : QStringLiteral("None (silent track)"))
          << QStringLiteral("AudioFormat: 48000 Hz 32 Bit Float 2 Channels")
          << QStringLiteral("AudioDelay: %1").arg(part.feed.delayMs())
          << QStringLiteral("RestartInterval: %1").arg(rec.newFileEvery);
    // A recording kept in one file has part 1 and splitFrames 0 and gets no such line. The number
    // is the length planned at this moment; splitAt may lengthen the part later, and the header is
    // not rewritten.
    if (part.part > 1 || part.splitFrames > 0)
        lines << QStringLiteral("Part: %1 (every %2 frames)").arg(part.part).arg(part.splitFrames);
    // Fragmenting is reported only for the FFmpeg writer, so a Qt part logs False even with the
    // setting on.
    lines << QStringLiteral("FaultTolerant: %1")
                 .arg(rec.faultTolerant && part.ffmpeg ? QStringLiteral("True (fragmented MP4)") : QStringLiteral("False"))
          << QStringLiteral("Buffers: 10");
    // The pictures the encoder cannot take yet wait up to this bound.
    if (part.ffmpeg && part.config.queueBytes > 0)
        lines << QStringLiteral("BufferMemory: %1 MB").arg(part.config.queueBytes >> 20);
    lines << QStringLiteral("BitRate: %1 Mbps").arg(rec.bitrateMbps);
    if (part.ffmpeg) {
        lines << QStringLiteral("Encoder: %1").arg(part.stats.encoder)
              << QStringLiteral("Profile: %1").arg(hevc ? QStringLiteral("Main") : part.config.profile);
    }
    lines << QStringLiteral("AudioBitRate: %1 Kbps").arg(rec.audioKbps);
    if (!part.note.isEmpty())
        lines << QStringLiteral("Note: %1").arg(part.note);
    lines << QStringLiteral("StartRecording");
    writeLines(part.logPath, QIODevice::Truncate, part.startTime, lines);
}

void Recorder::addLogNote(const QString& note)
{
    // While the writer is still opening there is only pending_, and a note given then is dropped
    // too.
    if (!recording_ || !live_)
        return;
    // This is the recording's clock, which switchToNext leaves running: five minutes into the
    // second of two ten-minute parts a note reads 00:15:00, while that part's footer gives the
    // part's own duration.
    QString entry = QStringLiteral("Duration: ") + durationText(recordTimer_.elapsed());
    if (!note.isEmpty())
        entry += QLatin1Char(' ') + oneLine(note);
    writeLines(live_->logPath, QIODevice::Append, QDateTime::currentDateTime(), {entry});
}

// The writer's peak queue size is known only once the part is finalised, so the footer belongs
// after that.
void Recorder::writeLogFooter(const Session& part) const
{
    const Stats& s = part.stats;
    QStringList lines;
    // DroppedFrames is the sum of the three indented causes below it. Sound runs at 48 frames per
    // millisecond, so 240000 gap frames print as 5000 ms, and fewer than 48 as 0.
    lines << QStringLiteral("StopRecording") << QStringLiteral("File: %1").arg(part.path)
          << QStringLiteral("Encoder: %1").arg(s.encoder.isEmpty() ? QStringLiteral("(unknown)") : s.encoder)
          << QStringLiteral("Duration: %1").arg(durationText(part.durationMs))
          << QStringLiteral("Frames: %1").arg(s.framesWritten)
          << QStringLiteral("DroppedFrames: %1").arg(s.dropped())
          << QStringLiteral("  DueToRenderReadback: %1").arg(s.droppedRenderReadback)
          << QStringLiteral("  DueToRenderTiming: %1").arg(s.droppedRenderTiming)
          << QStringLiteral("  DueToEncoderQueue: %1").arg(s.droppedEncoderQueue)
          << QStringLiteral("SourceRepeats: %1").arg(s.sourceRepeats)
          << QStringLiteral("SourceSkips: %1").arg(s.sourceSkips)
          << QStringLiteral("SameSlots: %1 SourceRepeats and %2 SourceSkips are late slots DroppedFrames counts "
                            "(each filled once with the picture before it): do not add them")
                 .arg(s.sameSlotRepeats)
                 .arg(s.sameSlotSkips)
          << QStringLiteral("AudioSamples: %1").arg(s.audioSamples)
          << QStringLiteral("DroppedSamples: %1").arg(s.droppedSamples)
          << QStringLiteral("SoundGaps: %1 (%2 ms)").arg(s.soundGaps).arg(s.soundGapFrames / 48)
          << QStringLiteral("AudioOffset: %1").arg(part.feed.delayMs());
    // How near the writer's queue came to its bound (BufferMemory).
    if (part.ffmpeg)
        lines << QStringLiteral("BufferPeak: %1 MB").arg(s.queuePeakBytes >> 20);
    if (!s.error.isEmpty())
        lines << QStringLiteral("Error: %1").arg(s.error);

    // Taken as the footer is written and for the whole engine, so these figures are not limited to
    // this part as the counters above are.
    const AudioEngineStatus audio = audio_.status();
    lines << QStringLiteral("AudioEngine")
          << QStringLiteral("  Running: %1").arg(audio.running ? QStringLiteral("True") : QStringLiteral("False"))
          << QStringLiteral("  SampleRate: 48000hz 32 Bit Float")
          << QStringLiteral("  MixingErrors: %1").arg(audio.resets) << QStringLiteral("    Streams")
          << QStringLiteral("      Mixer") << QStringLiteral("        Samples: %1").arg(audio.mixedFrames)
          << QStringLiteral("        Dropped: Read 0 Write 0") << QStringLiteral("        Latency: 0 ms")
          << QStringLiteral("      Output (%1)").arg(audio.device.isEmpty() ? QStringLiteral("none") : audio.device)
          << QStringLiteral("        Samples: %1").arg(audio.writtenFrames)
          << QStringLiteral("        Dropped: Read 0 Write %1").arg(audio.droppedFrames)
          << QStringLiteral("        Latency: %1 ms").arg(audio.bufferMs);
    const QList<audio::AudioMixer::SourceStats> sources = audio_.mixer().sourceStats();
    // Source names pass through oneLine because a line break in one would leave a log line without
    // a time stamp.
    for (const audio::AudioMixer::SourceStats& source : sources) {
        lines << QStringLiteral("      %1").arg(oneLine(source.name))
              << QStringLiteral("        Samples: %1").arg(source.ring.written)
              << QStringLiteral("        Dropped: Read %1 Write %2").arg(source.ring.silence).arg(source.ring.dropped)
              << QStringLiteral("        Latency: %1 ms").arg(source.latencyMs);
    }
    // A switched part gets its end time at the switch, so its footer is stamped with the end of
    // recording even when the file was finalised later.
    const QDateTime end = part.endTime.isValid() ? part.endTime : QDateTime::currentDateTime();
    writeLines(part.logPath, QIODevice::Append, end, lines);
}

} // namespace tolv::media
