/*
 * Takes preset paths from the command line and from system events, gathers them into requests and
 * decides whether a file may replace the current production. OpenQueue collects entries from add()
 * and its event filter, and process() merges them into one request for the handler once setReady()
 * has been called and no modal window is open. check() judges the file and the engine's state
 * without changing either, and openFromShell() acts on that verdict. The queue relies on its
 * scheduler to call process() again, so each change that could unblock it schedules a run.
 */
#include "ui/fileopen/fileopen.h"

#include "engine/engine.h"
#include "engine/preset/presetdata.h"
#include "engine/preset/presetfiles.h"
#include "engine/preset/presetxml.h"
#include "platform/files.h"
#include "ui/kit/liveoutputs.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <QXmlStreamReader>

#include <algorithm>
#include <limits>

namespace tolv::ui::fileopen {

namespace {

constexpr char kContext[] = "tolv::ui::fileopen";

QString translate(const char* text, const char* comment = nullptr)
{
    return QCoreApplication::translate(kContext, text, comment);
}

// Whether one input of the engine shows a picture.
bool inputShowsPicture(const Engine& engine, const QUuid& key)
{
    // A null key or one the engine does not know counts as no picture.
    const InputItem* item = key.isNull() ? nullptr : engine.input(key);
    if (!item || item->type == InputType::Blank)
        return false;
    // Types other than Colour count as a picture whatever they currently contain.
    if (item->type != InputType::Colour)
        return true;
    const QColor c = item->colour;
    // A colour is treated as black when it is fully transparent or no channel exceeds 4: (4, 4, 4)
    // is black, (5, 0, 0) is a picture.
    return c.alpha() > 0 && std::max({c.red(), c.green(), c.blue()}) > 4;
}

// The version of a document whose first element is a preset root, else -1.
qint64 presetRootVersion(const QByteArray& bytes)
{
    // Only the first element is examined. Malformed XML ahead of it puts the reader at its end, so
    // the loop stops and the result is -1, as it is for a missing or non-numeric version.
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() != QLatin1String("zevoPreset") && reader.name() != QLatin1String("tolvPreset"))
            return -1;
        bool ok = false;
        const qint64 version = reader.attributes().value(QLatin1String("version")).toLongLong(&ok);
        return ok ? version : -1;
    }
    return -1;
}

} // namespace

void addFileArgument(QCommandLineParser& parser)
{
    parser.addPositionalArgument(
        QStringLiteral("preset"),
        translate("ZEVO preset (.zevo) to open once ZEVO has started; handed to the ZEVO that already runs, if any."),
        QStringLiteral("[preset.zevo]"));
}

QStringList presetFiles(const QStringList& arguments, const QString& folder)
{
    QStringList files;
    const QDir base(folder);
    for (const QString& argument : arguments) {
        if (argument.trimmed().isEmpty() || argument.startsWith(QLatin1String("-psn_")))
            continue;
        QString path = argument;
        if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
            // A "file:" argument that does not parse as a local URL keeps its raw text and is
            // treated as a path.
            const QUrl url(argument);
            if (url.isValid() && url.isLocalFile())
                path = url.toLocalFile();
        }
        // Order and duplicates are kept, which matters because the queue opens the last file. With
        // folder "/home/a", "x/../b.zevo" becomes "/home/a/b.zevo"; an absolute path ignores the
        // folder.
        files.append(QDir::cleanPath(base.absoluteFilePath(path)));
    }
    return files;
}

bool programShowsPicture(const Engine& engine)
{
    const Scene scene = engine.programScene();
    // A finished fade to black hides everything, overlays included, so it is tested first. The
    // threshold allows for rounding near 1; at 0.99 the picture still counts.
    if (scene.fadeToBlack >= 0.999)
        return false;
    if (inputShowsPicture(engine, scene.base))
        return true;
    // The target counts as soon as a transition has begun, so a move from black to a camera is
    // already a picture at its first step.
    if (scene.progress > 0.0 && inputShowsPicture(engine, scene.target))
        return true;
    for (const SceneLayer& layer : scene.layers) {
        if (layer.progress > 0.0 && inputShowsPicture(engine, layer.input))
            return true;
    }
    return false;
}

// The order of tests decides which reason is reported: file problems come before the lock, and the
// lock before recording. A damaged file is therefore called damaged even while recording.
Check check(const Engine& engine, const QString& path, bool locked, bool atStartup)
{
    Check result;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        result.status = Check::NotFound;
        return result;
    }
    if (!info.isFile()) {
        result.status = Check::NotPreset;
        result.detail = QStringLiteral("Not a file: %1").arg(QDir::toNativeSeparators(path));
        return result;
    }
    // Only a preset-sized regular file is read into memory; the check is made
    // on the file opened, so a path swapped in the meantime is refused too.
    const qint64 size = info.size();
    QByteArray bytes;
    QString reason;
    if (size > preset::kMaxPresetFileBytes) {
        result.status = Check::Unreadable;
        result.detail = QStringLiteral("File is larger than %1 bytes.").arg(preset::kMaxPresetFileBytes);
        return result;
    }
    if (!platform::files::readRegular(path, preset::kMaxPresetFileBytes, &bytes, &reason)) {
        result.status = Check::Unreadable;
        result.detail = reason;
        return result;
    }

    // The preset is parsed into a throwaway object, so a file that fails halfway leaves the
    // production untouched.
    PresetData scratch;
    QString error;
    if (!preset::read(bytes, &scratch, &error)) {
        const qint64 version = presetRootVersion(bytes);
        // Reached only when the reader has refused the file. A preset root with version 2 up to
        // 2147483647 is reported as newer; version 1, no usable version or a larger number means
        // not a preset or damaged.
        result.status = version >= 2 && version <= std::numeric_limits<qint32>::max() ? Check::Newer : Check::NotPreset;
        result.detail = error;
        return result;
    }
    if (locked) {
        result.status = Check::Locked;
        return result;
    }
    if (engine.state().recording) {
        result.status = Check::Recording;
        return result;
    }
    result.liveOutputs = runningOutputKeys(engine.state());
    result.programPicture = programShowsPicture(engine);
    // At start-up no confirmation is asked for, even with outputs running or a picture on the
    // programme.
    result.confirm = !atStartup && (!result.liveOutputs.isEmpty() || result.programPicture);
    return result;
}

// Uses the same check() as the interactive path, but a verdict that needs confirming ends here
// with false, since this function has no one to ask.
bool openFromShell(Engine& engine, const ShellRequest& request, bool locked)
{
    if (request.file.isEmpty())
        return false;
    const QByteArray name = QDir::toNativeSeparators(request.file).toUtf8();
    const Check verdict = check(engine, request.file, locked, request.atStartup);
    if (verdict.status != Check::CanOpen) {
        qInfo("Open %s from the system: not opened (problem %d: %s)", name.constData(), verdict.status,
              qPrintable(verdict.detail));
        return false;
    }
    if (verdict.confirm) {
        qInfo("Open %s from the system: on air (%s%s), asking", name.constData(),
              qPrintable(verdict.liveOutputs.join(QStringLiteral(", "))),
              verdict.programPicture ? " PGM picture" : "");
        qInfo("Open %s from the system: cancelled on air", name.constData());
        return false;
    }
    const FunctionResult result = engine.openPreset(request.file, Origin::Operator);
    qInfo("Open %s from the system%s: %s", name.constData(), request.atStartup ? " (start-up)" : "",
          result.ok ? "opened" : "not opened");
    if (!result.ok)
        qInfo("%s", qPrintable(result.message));
    // skipped leaves out the opened file, hence the 1 added: two skipped files are logged as three
    // presets.
    if (result.ok && request.skipped > 0)
        qInfo("Only the last of %d presets was opened: %s", request.skipped + 1,
              qPrintable(QFileInfo(request.file).fileName()));
    return result.ok;
}

// --- the queue ----------------------------------------------------------------

namespace {

// The modal window that blocks the program, if any.
QWindow* activeModalWindow()
{
    // A program running on a plain QCoreApplication has no windows, so the cast fails and the
    // answer is null.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::modalWindow() : nullptr;
}

} // namespace

OpenQueue::OpenQueue(QObject* parent) : QObject(parent)
{
    // The queue is the timer's context object, so a run still waiting when the queue is destroyed
    // is dropped.
    scheduler_ = [this](int ms) { QTimer::singleShot(ms, this, &OpenQueue::process); };
}

void OpenQueue::setHandler(Handler handler)
{
    handler_ = std::move(handler);
    schedule(0);
}

void OpenQueue::add(const QStringList& files)
{
    // An empty list is queued too: it stands for a request only to come to the front. The entry
    // remembers whether it arrived before setReady(), which later decides atStartup.
    entries_.append(Entry{files, !ready_});
    if (!ready_) {
        if (QWindow* modal = activeModalWindow()) {
            modal->raise();
            modal->requestActivate();
        }
    }
    schedule(0);
}

void OpenQueue::setReady()
{
    ready_ = true;
    schedule(0);
}

void OpenQueue::schedule(int ms)
{
    // One pending run serves all callers, so files added in quick succession end up in one
    // request. A run already waiting is not moved forward: files added during a modal retry wait
    // for that retry.
    if (scheduled_)
        return;
    // Set before the call because a replaced scheduler may run process() at once; setting it
    // afterwards would leave the flag on with no run pending and block later ones.
    scheduled_ = true;
    scheduler_(ms);
}

void OpenQueue::process()
{
    scheduled_ = false;
    // Entries stay queued here. setReady() schedules a run for the first case, and the end of the
    // running dispatch does so for the second.
    if (!ready_ || dispatching_ || entries_.isEmpty())
        return;
    if (!handler_) {
        entries_.clear();
        return;
    }

    if (QWindow* modal = activeModalWindow()) {
        // Each modal window is raised once, not on every 400 ms retry, so the queue does not keep
        // pulling focus back to it.
        if (modal != lastModal_) {
            lastModal_ = modal;
            modal->raise();
            modal->requestActivate();
        }
        bool anyFiles = false;
        for (const Entry& entry : std::as_const(entries_))
            anyFiles = anyFiles || !entry.files.isEmpty();
        // Files wait for the modal window to close. Entries without files are finished, as there
        // is nothing to open later.
        if (anyFiles)
            schedule(kModalRetryMs);
        else
            entries_.clear();
        return;
    }

    ShellRequest request;
    request.atStartup = true;
    // The last file wins. Entries {a, b} from before ready and {c} from after it give file c,
    // skipped 2 and atStartup false, because a single late entry clears that flag.
    for (const Entry& entry : std::as_const(entries_)) {
        for (const QString& file : entry.files) {
            if (!request.file.isEmpty())
                ++request.skipped;
            request.file = file;
        }
        request.atStartup = request.atStartup && entry.beforeReady;
    }
    // Cleared before the handler runs, so entries added while it works are kept for the next
    // request.
    entries_.clear();

    // The handler may show a dialog with its own event loop, from which process() can be called
    // again; the flag keeps a second request from starting inside the first.
    dispatching_ = true;
    // A copy: the handler may replace itself while it runs.
    const Handler handler = handler_;
    handler(request);
    dispatching_ = false;
    if (!entries_.isEmpty())
        schedule(0);
}

bool OpenQueue::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FileOpen) {
        const auto* open = static_cast<QFileOpenEvent*>(event);
        QString path = open->file();
        // Some events carry only a URL. If that gives no local path either, the event goes on to
        // the base class instead of being consumed.
        if (path.isEmpty())
            path = open->url().toLocalFile();
        if (!path.isEmpty()) {
            qInfo("Open from the system: %s", qPrintable(QDir::toNativeSeparators(path)));
            add({path});
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tolv::ui::fileopen

#include "moc_fileopen.cpp"
