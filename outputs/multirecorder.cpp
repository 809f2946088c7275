// The output manager's multi-recorder: one file per source, a WAV file beside
// each when asked for, and the timeline document of each run.
#include "outputs/outputmanager.h"

#include "audio/outputaudiochoices.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "engine/settings/outputchoices.h"
#include "engine/settings/settings.h"
#include "media/encode/encodesession.h"
#include "media/encode/libavoutput.h"
#include "media/libav.h"
#include "outputs/freefile.h"
#include "outputs/wavfilerecorder.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QSaveFile>
#include <QtCore/QUrl>
#include <QtCore/QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace tolv::media {

namespace {

// Formats in the system's locale, with the month in words and a 12-hour clock: 14:05:09 gives
// "02-05-09" and the afternoon mark. Hyphens stand between the time's parts because the text goes
// into file names, where a colon may not stand.
QString stampOf(const QDateTime& time)
{
    return QLocale::system().toString(time, QStringLiteral("dd MMMM yyyy - hh-mm-ss AP"));
}

// The output number of an "Output<n>" text: 1 for no number or one below 1,
// 4 for one above 4; 0 when the text names no output.
int outputOf(const QString& text)
{
    // The match is case-sensitive. A text that fails it gives 0, which startRazuzOvurov takes as
    // the sign to read the text as an input's id.
    if (!text.startsWith(QLatin1String("Output")))
        return 0;
    bool ok = false;
    const int n = text.mid(6).trimmed().toInt(&ok);
    return ok ? std::clamp(n, 1, 4) : 1;
}

// A name as part of a file name: the characters no file name may hold
// become "_".
QString fileSafe(const QString& name)
{
    QString safe = name;
    // Each forbidden character is replaced by one "_", so the length stays the same: "A/B: 1"
    // becomes "A_B_ 1".
    for (QChar& c : safe) {
        if (QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    return safe;
}

} // namespace

// Picks the sound for one source, first match wins: no sound at all, then the layout of the output
// being recorded, then the input's own sound, then the layout text of the configuration. An empty
// route means silence. An input source comes with output 0 and its id, an output source with 1 to
// 4 and a null id.
audio::AudioRoute OutputManager::razuzOvurovRoute(const RazuzOvurovConfig& config, int output, const QUuid& input) const
{
    const int limit = recordingChannelLimit(config.format);
    if (config.audio.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0)
        return audio::AudioRoute();
    // Outputs count from 1 and the net settings from 0, so Output 1 reads net[0]. The range check
    // also keeps the index inside the settings.
    if (output >= 1 && output <= 4)
        return audio::audioRouteFor(engine_.settings().outputs.config.net[size_t(output - 1)].audioChannels, limit);
    // Taken before the fader, so moving the input's fader does not change what is recorded.
    if (config.audio.compare(QLatin1String("Input"), Qt::CaseInsensitive) == 0 && !input.isNull())
        return audio::inputRoute(input, audio::InputTapPoint::PreFader);
    return audio::audioRouteFor(config.audio, limit);
}

// Builds the whole run in a local object and stores it in mcRunning_ only once at least one source
// is in it. True means that the sessions were started, not that their files are open: each session
// reports that later through opened(), and one that fails does not end the others.
bool OutputManager::startRazuzOvurov(QString& error)
{
    QString why;
    if (!libav::available(&why)) {
        error = tr("멀티코더에 필요한 FFmpeg(LGPL) 라이브러리를 불러올 수 없습니다: %1").arg(why);
        return false;
    }
    const RazuzOvurovConfig& config = engine_.settings().outputs.config.razuzOvurov;
    if (config.sources.isEmpty()) {
        error = tr("멀티코더에서 녹화할 소스를 고르세요");
        return false;
    }
    // A folder of blanks counts as none and falls back to the general recording directory.
    QString folder = config.folder.trimmed();
    if (folder.isEmpty())
        folder = engine_.settings().recordingDirectory();
    if (!QDir().mkpath(folder)) {
        error = tr("녹화 폴더를 만들 수 없습니다: %1").arg(folder);
        return false;
    }

    // Shared, because the run outlives its time in mcRunning_: after a stop the finishing list and
    // the sessions' callbacks hold it until the last file is done.
    auto run = std::make_shared<McRun>();
    run->start = QDateTime::currentDateTime();
    // Taken once, so all files of the run carry the same time. finishRazuzOvurov formats the same
    // start again for the timeline's name.
    const QString stamp = stampOf(run->start);
    const QString ext = outputs::recordingExtension(config.format, config.codec);
    const bool audioOn = config.audio != QLatin1String("None");
    int number = 0;
    for (const QString& text : config.sources) {
        auto source = std::make_shared<McSource>();
        source->source = text;
        int output = outputOf(text);
        QUuid key;
        if (output > 0) {
            source->name = QStringLiteral("Output %1").arg(output);
        } else {
            key = QUuid::fromString(text.trimmed());
            // A text that is no id, or the id of an input that no longer exists, is passed over
            // without a message; the other sources still record.
            const InputItem* item = key.isNull() ? nullptr : engine_.input(key);
            if (!item)
                continue;
            source->name = item->title;
        }
        // Counted after the source was found, so a vanished input leaves no gap: Output 1, a
        // removed input and Output 3 become numbers 1 and 2.
        ++number;
        const QString base = QStringLiteral("RazuzOvurov%1 - %2 - %3").arg(number).arg(fileSafe(source->name), stamp);
        source->path = uniquePath(folder, base, ext);
        // Without a usable name this source alone is given up, with a message. Its number stays
        // used.
        if (source->path.isEmpty()) {
            emit message(
                tr("멀티코더 %1을(를) 시작할 수 없습니다: %2").arg(source->name, tr("파일을 만들 수 없습니다")));
            continue;
        }
        EncodeConfig encode
            = fileConfig(config.format, config.codec, config.quality, config.videoBitrateMbps, config.profile,
                         config.hardwareEncoder, config.audioKbps, audioOn, masterSize(), fps());
        encode.url = QDir::fromNativeSeparators(source->path);
        if (engine_.settings().recording.faultTolerant)
            makeFaultTolerant(&encode);

        auto* session = new EncodeSession(render_, audio_, frames_, this);
        // The route is set before start(), which gets the session going.
        session->route = razuzOvurovRoute(config, output, key);
        source->session = session;
        // The callback holds the source by shared pointer, so it stays valid whenever the result
        // arrives. A failed opening marks the source as done, which tells stopRazuzOvurov not to
        // wait for a finished() from it.
        connect(session, &EncodeSession::opened, this, [this, source](bool ok, const QString& text) {
            if (!ok) {
                source->done = true;
                emit message(tr("멀티코더 %1을(를) 시작할 수 없습니다: %2").arg(source->name, text));
            }
            emit razuzOvurovChanged();
        });
        // An error after the opening is only reported. The source is not marked done, so the stop
        // still lets its session finish the file.
        connect(session, &EncodeSession::failed, this, [this, source](const QString& text) {
            emit message(tr("멀티코더 %1 오류: %2").arg(source->name, text));
        });
        session->start(encode, output, key);

        if (config.wav) {
            audio::AudioRoute route = razuzOvurovRoute(config, output, key);
            // The route above is cut to the channels the chosen file format can hold. The WAV file
            // does not share that limit, so a route made of outputs is built again from the same
            // layout text with up to 16 channels. An input's route is kept as it is, and an empty
            // one stays empty, so no WAV file is made.
            if (route.input.isNull() && !route.outputs.isEmpty()) {
                const QString layout = output > 0
                    ? engine_.settings().outputs.config.net[size_t(output - 1)].audioChannels
                    : config.audio;
                route = audio::audioRouteFor(layout, 16);
            }
            if (!route.isEmpty()) {
                auto wav = std::make_shared<WavFileRecorder>(audio_);
                if (wav->start(WavFileRecorder::pathFor(source->path), route, nullptr)) {
                    WavFileRecorder* recorder = wav.get();
                    connect(recorder, &WavFileRecorder::failed, this, [this, source, recorder](const QString& text) {
                        emit message(tr("멀티코더 %1 오류: %2").arg(source->name, text));
                        if (source->wav.get() == recorder)
                            source->wav.reset();
                    });
                    source->wav = std::move(wav);
                }
            }
        }
        run->sources.append(source);
    }

    // Reached when every source was passed over. mcRunning_ and the engine's status have not been
    // touched yet, so there is nothing to undo.
    if (run->sources.isEmpty()) {
        error = tr("멀티코더에서 녹화할 소스가 없습니다");
        return false;
    }
    mcRunning_ = run;
    // Ticks each second while the run lasts and emits razuzOvurovChanged, so that a view can read
    // the elapsed times again.
    mcTimer_.start();
    engine_.setRazuzOvurovStatus(true);
    emit razuzOvurovChanged();
    return true;
}

// Moves the run from mcRunning_ to mcFinishing_ and asks each open session to finish its file. The
// files are completed later: each finished() calls finishRazuzOvurov, and the call that finds all
// sources done writes the timeline. A new run can be started meanwhile.
void OutputManager::stopRazuzOvurov()
{
    if (!mcRunning_) {
        engine_.setRazuzOvurovStatus(false);
        return;
    }
    std::shared_ptr<McRun> run = std::move(mcRunning_);
    mcRunning_.reset();
    mcTimer_.stop();
    // On the list before any session is stopped, because finishRazuzOvurov ignores a run that is
    // not on it; a session that ends at once would otherwise go unnoticed.
    mcFinishing_.append(run);
    for (const std::shared_ptr<McSource>& source : std::as_const(run->sources)) {
        // Moving the recorder out of the source releases it at the end of this statement, right
        // after its file is finished.
        if (std::shared_ptr<WavFileRecorder> wav = std::move(source->wav))
            wav->stop();
        EncodeSession* session = source->session;
        if (!session || source->done) {
            // Its output never opened: nothing to finish.
            source->done = true;
            if (session)
                session->deleteLater();
            continue;
        }
        // Kept in the source because the session is deleted once it has finished, while
        // razuzOvurovRows still shows the time.
        source->elapsedMs = session->elapsedMs();
        source->frames = session->output.stats().framesWritten;
        // Connected before stop(), so an end reported from within stop() is not missed.
        connect(session, &EncodeSession::finished, this, [this, run, source, session](bool ok, const QString& text) {
            // Read again, since the pictures still queued at the stop were written after the first
            // reading.
            source->frames = session->output.stats().framesWritten;
            source->done = true;
            if (!ok)
                emit message(tr("멀티코더 %1 마무리 오류: %2").arg(source->name, text));
            // Deleted later, not here: this runs inside the session's own signal.
            session->deleteLater();
            finishRazuzOvurov(run);
        });
        session->stop(true);
    }
    engine_.setRazuzOvurovStatus(false);
    emit razuzOvurovChanged();
    // Needed when no source had an open session: then no finished() follows, and this call is the
    // one that closes the run.
    finishRazuzOvurov(run);
}

// Called once by the stop and once by each session that ends. It returns until all sources are
// done, and after that the run is off the list, so the summary and the timeline are made a single
// time.
void OutputManager::finishRazuzOvurov(const std::shared_ptr<McRun>& run)
{
    if (!mcFinishing_.contains(run))
        return;
    for (const std::shared_ptr<McSource>& source : std::as_const(run->sources)) {
        if (!source->done)
            return;
    }
    QList<QString> files;
    qint64 duration = 0;
    for (const std::shared_ptr<McSource>& source : std::as_const(run->sources)) {
        if (!QFileInfo::exists(source->path))
            continue;
        files.append(source->path);
        // The longest file sets the length of the whole timeline: with 1500 and 1498 frames, all
        // clips are given 1500.
        duration = std::max(duration, source->frames);
    }
    mcFinishing_.removeAll(run);
    if (!files.isEmpty()) {
        const QString name = QStringLiteral("RazuzOvurov - Timeline - %1").arg(stampOf(run->start));
        // The timeline takes a free name: it never replaces a file.
        const QString path = uniquePath(QFileInfo(files.first()).absolutePath(), name, QStringLiteral("xml"));
        // QSaveFile writes to a temporary file and puts it under the final name at commit(), so a
        // half-written timeline does not appear there.
        QSaveFile file(path);
        if (!path.isEmpty() && file.open(QIODevice::WriteOnly)) {
            file.write(timelineXml(name, files, duration, fps()));
            if (!file.commit()) {
                qWarning("RazuzOvurov: the timeline cannot be written: %s", qPrintable(file.errorString()));
                QFile::remove(path); // the name it had reserved
            }
        } else if (!path.isEmpty()) {
            // The file could not be opened for writing, so the name taken for it is given back.
            QFile::remove(path);
        }
        emit message(tr("멀티코더 파일 %1개를 저장했습니다").arg(files.size()));
    }
    emit razuzOvurovChanged();
}

// Shows the running run or, when none runs, the one stopped last, as long as it is still
// finishing. With neither, the list is empty.
QList<OutputManager::McRow> OutputManager::razuzOvurovRows() const
{
    QList<McRow> rows;
    const bool running = mcRunning_ != nullptr;
    const std::shared_ptr<McRun> run = running ? mcRunning_ : (mcFinishing_.isEmpty() ? nullptr : mcFinishing_.last());
    if (!run)
        return rows;
    for (const std::shared_ptr<McSource>& source : std::as_const(run->sources)) {
        McRow row;
        row.source = source->source;
        row.name = source->name;
        row.path = source->path;
        row.running = running && !source->done;
        // Live figures come from the session. A source that is done or finishing shows the time
        // saved at the stop, and its dropped count is not filled in.
        if (row.running && source->session) {
            row.elapsedMs = source->session->elapsedMs();
            row.dropped = source->session->lost().total();
        } else {
            row.elapsedMs = source->elapsedMs;
        }
        rows.append(row);
    }
    return rows;
}

// Writes an xmeml version 5 sequence in which all files lie on top of each other from frame 0,
// each on a video track and two audio tracks of its own. All times are counts of frames at the
// rate given.
QByteArray OutputManager::timelineXml(const QString& name, const QList<QString>& files, qint64 duration, double fps)
{
    // The timebase is a whole number, and the flag tells of the fractional rates: 29.97 gives 30
    // and TRUE (0.03 apart), 25 gives 25 and FALSE.
    const long long base = std::llround(fps);
    const QString ntsc = std::abs(fps - double(base)) > 0.01 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    const QString frames = QString::number(duration);
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE xmeml>"));
    const auto rate = [&] {
        xml.writeStartElement(QStringLiteral("rate"));
        xml.writeTextElement(QStringLiteral("timebase"), QString::number(base));
        xml.writeTextElement(QStringLiteral("ntsc"), ntsc);
        xml.writeEndElement();
    };
    // Writes one clip of file k: channel 0 is its picture, 1 and up a sound channel. The ids
    // follow from that, such as "clip-2-v" and "clip-2-a1", and stay unique within the document.
    const auto clip = [&](int k, const QString& path, int channel) {
        const QString fileName = QFileInfo(path).fileName();
        xml.writeStartElement(QStringLiteral("clipitem"));
        xml.writeAttribute(QStringLiteral("id"),
                           QStringLiteral("clip-%1-%2")
                               .arg(k)
                               .arg(channel == 0 ? QStringLiteral("v") : QStringLiteral("a%1").arg(channel)));
        xml.writeTextElement(QStringLiteral("name"), fileName);
        xml.writeTextElement(QStringLiteral("duration"), frames);
        rate();
        // "start" and "end" place the clip on the timeline, "in" and "out" cut it from the file;
        // both pairs cover the full length.
        xml.writeTextElement(QStringLiteral("start"), QStringLiteral("0"));
        xml.writeTextElement(QStringLiteral("end"), frames);
        xml.writeTextElement(QStringLiteral("in"), QStringLiteral("0"));
        xml.writeTextElement(QStringLiteral("out"), frames);
        xml.writeStartElement(QStringLiteral("file"));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("file-%1").arg(k));
        // The clips of a file share the id "file-k", and only the picture clip describes the file;
        // the sound clips refer to it by id. The video section must therefore be written before
        // the audio section.
        if (channel == 0) {
            xml.writeTextElement(QStringLiteral("name"), fileName);
            const QString forward = QDir::fromNativeSeparators(path);
            // Encodes the path but leaves "/" and ":" alone, so folders and a drive letter stay
            // readable: "A b.mp4" becomes "A%20b.mp4".
            xml.writeTextElement(QStringLiteral("pathurl"),
                                 QStringLiteral("file://localhost/")
                                     + QString::fromLatin1(QUrl::toPercentEncoding(forward, "/:")));
            rate();
            xml.writeTextElement(QStringLiteral("duration"), frames);
        }
        xml.writeEndElement(); // file
        // Tells which sound channel of the file this track plays.
        if (channel > 0) {
            xml.writeStartElement(QStringLiteral("sourcetrack"));
            xml.writeTextElement(QStringLiteral("mediatype"), QStringLiteral("audio"));
            xml.writeTextElement(QStringLiteral("trackindex"), QString::number(channel));
            xml.writeEndElement();
        }
        xml.writeEndElement(); // clipitem
    };

    xml.writeStartElement(QStringLiteral("xmeml"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("5"));
    xml.writeStartElement(QStringLiteral("sequence"));
    xml.writeTextElement(QStringLiteral("name"), name);
    xml.writeTextElement(QStringLiteral("duration"), frames);
    rate();
    xml.writeStartElement(QStringLiteral("media"));
    xml.writeStartElement(QStringLiteral("video"));
    for (int k = 1; k <= files.size(); ++k) {
        xml.writeStartElement(QStringLiteral("track"));
        clip(k, files.at(k - 1), 0);
        xml.writeEndElement();
    }
    xml.writeEndElement(); // video
    xml.writeStartElement(QStringLiteral("audio"));
    for (int k = 1; k <= files.size(); ++k) {
        // Two tracks per file, whatever the file holds: three files give three video tracks and
        // six audio tracks.
        for (int channel = 1; channel <= 2; ++channel) {
            xml.writeStartElement(QStringLiteral("track"));
            clip(k, files.at(k - 1), channel);
            xml.writeEndElement();
        }
    }
    xml.writeEndElement(); // audio
    xml.writeEndElement(); // media
    xml.writeEndElement(); // sequence
    xml.writeEndElement(); // xmeml
    xml.writeEndDocument();
    return out;
}

} // namespace tolv::media
