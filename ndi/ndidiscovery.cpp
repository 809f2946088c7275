/*
 * Keeps one shared, sorted list of NDI sources by polling a finder on a thread of its own while
 * somebody uses it. The public methods count users and hold the settings; startThread hands a copy
 * of the effective settings to run, which polls, sorts, compares and publishes. Results come back
 * through sources_ and problem_ under mutex_, with the change signals queued to the object's
 * thread. A restart is a full stopThread followed by startThread, so two finder threads never run
 * at once.
 */
#include "ndi/ndidiscovery.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>

namespace tolv::ndi {

namespace {

constexpr int kWaitMs = 200;

// Address and group lists: split at runs of commas, semicolons and blanks,
// each part trimmed, later parts equal to an earlier one (ignoring case) dropped.
QStringList splitList(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    QStringList parts;
    // Separators in a row or at either end give no empty parts, and the first spelling is kept:
    // "a, b;;A" becomes a and b.
    for (const QString& part : text.split(separators, Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty() && !parts.contains(trimmed, Qt::CaseInsensitive))
            parts.append(trimmed);
    }
    return parts;
}

struct SortKey {
    QString machine;
    QString source;
};

SortKey sortKey(const QString& name)
{
    SortKey key;
    if (!splitName(name, &key.machine, &key.source)) {
        // Both parts are set anew, so nothing a failed split left in them affects the order. The
        // empty machine puts such names before those that have one.
        key.machine.clear();
        key.source = name;
    }
    return key;
}

// By machine part, then source part (a name that does not split is all
// source), ignoring case, then by the whole name.
void sortSources(QList<Source>& sources)
{
    std::stable_sort(sources.begin(), sources.end(), [](const Source& a, const Source& b) {
        const SortKey ka = sortKey(a.name);
        const SortKey kb = sortKey(b.name);
        if (const int c = ka.machine.compare(kb.machine, Qt::CaseInsensitive))
            return c < 0;
        if (const int c = ka.source.compare(kb.source, Qt::CaseInsensitive))
            return c < 0;
        // Names that differ only in case still get a fixed order, "CAM" before "cam", whichever
        // the finder reports first. Otherwise a mere change of order would look like a new list to
        // run.
        return a.name.compare(b.name, Qt::CaseSensitive) < 0;
    });
}

} // namespace

Discovery::Discovery()
{
    // The first call of instance() may come from another thread. Queued signals are delivered on
    // the thread the object belongs to, so it has to move to the application's.
    if (QCoreApplication* app = QCoreApplication::instance())
        moveToThread(app->thread());
}

Discovery* Discovery::instance()
{
    static Discovery* const discovery = new Discovery;
    return discovery;
}

void Discovery::acquire()
{
    if (++users_ == 1)
        startThread();
}

void Discovery::release()
{
    if (users_ <= 0)
        return;
    if (--users_ > 0)
        return;
    // The finder must have ended before the list is emptied, or it could publish into it
    // afterwards.
    stopThread();
    {
        QMutexLocker lock(&mutex_);
        sources_.clear();
        problem_ = Problem{};
    }
    // Emitted after the lock is gone: a directly connected slot may call sources(), which locks
    // the same non-recursive mutex.
    emit sourcesChanged();
}

void Discovery::setSettings(const FinderSettings& settings)
{
    if (settings == settings_)
        return;
    // Stored without users too; the next first acquire starts the finder with it.
    settings_ = settings;
    restartIfRunning();
}

void Discovery::addSessionIps(const QString& text)
{
    // With "a,b" stored, the text "B;c" adds only c and restarts the finder once, however many
    // addresses are new.
    QStringList stored = splitList(sessionIps_);
    bool added = false;
    for (const QString& address : splitList(text)) {
        if (!stored.contains(address, Qt::CaseInsensitive)) {
            stored.append(address);
            added = true;
        }
    }
    if (!added)
        return;
    sessionIps_ = stored.join(QLatin1Char(','));
    restartIfRunning();
}

void Discovery::clearSessionIps()
{
    if (sessionIps_.isEmpty())
        return;
    sessionIps_.clear();
    restartIfRunning();
}

// startThread calls this before the thread exists, so the finder works on a fixed copy and never
// reads settings_ or sessionIps_, which have no lock.
FinderSettings Discovery::effectiveSettings() const
{
    FinderSettings effective;
    effective.showLocalSources = settings_.showLocalSources;
    effective.groups = splitList(settings_.groups).join(QLatin1Char(','));
    QStringList extra = splitList(settings_.extraIps);
    for (const QString& address : splitList(sessionIps_)) {
        if (!extra.contains(address, Qt::CaseInsensitive))
            extra.append(address);
    }
    effective.extraIps = extra.join(QLatin1Char(','));
    return effective;
}

void Discovery::refresh()
{
    if (users_ <= 0)
        return;
    stopThread();
    clearList();
    emit sourcesChanged();
    startThread();
}

QList<Source> Discovery::sources() const
{
    QMutexLocker lock(&mutex_);
    return sources_;
}

QStringList Discovery::names() const
{
    QMutexLocker lock(&mutex_);
    QStringList list;
    for (const Source& source : sources_)
        list.append(source.name);
    return list;
}

QString Discovery::urlOf(const QString& name) const
{
    QMutexLocker lock(&mutex_);
    for (const Source& source : sources_) {
        if (source.name.compare(name, Qt::CaseInsensitive) == 0)
            return source.url;
    }
    return QString();
}

Problem Discovery::problem() const
{
    QMutexLocker lock(&mutex_);
    return problem_;
}

void Discovery::startThread()
{
    // stopThread leaves the flag true; without this reset the new finder would leave its loop at
    // once.
    stop_.store(false);
    thread_ = QThread::create([this, ndi = backend(), settings = effectiveSettings()] { run(ndi, settings); });
    thread_->setObjectName(QStringLiteral("NDI finder"));
    thread_->start();
}

void Discovery::stopThread()
{
    if (!thread_)
        return;
    stop_.store(true);
    // Blocks the caller until run returns, which can take a whole 200 ms wait, as stop_ is read
    // only between finder calls. So run must never wait for the calling thread.
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
}

void Discovery::restartIfRunning()
{
    if (users_ <= 0)
        return;
    stopThread();
    startThread();
}

void Discovery::clearList()
{
    QMutexLocker lock(&mutex_);
    sources_.clear();
}

void Discovery::run(const std::shared_ptr<Backend>& ndi, const FinderSettings& settings)
{
    Problem problem;
    if (!ndi->status(&problem)) {
        setProblem(problem);
        // Ends the thread, but thread_ stays set until stopThread. The backend is asked again only
        // at the next start.
        return;
    }
    std::unique_ptr<Finder> finder = ndi->createFinder(settings);
    if (!finder) {
        setProblem(Problem{Problem::CannotStart, QStringLiteral("NDIlib_find_create_v2")});
        return;
    }
    setProblem(Problem{});
    QList<Source> published;
    // Makes the first pass publish even an empty list. After a restart sources_ may still hold the
    // former finder's list, and an empty result would equal the empty published one.
    bool first = true;
    while (!stop_.load()) {
        finder->waitForSources(kWaitMs);
        if (stop_.load())
            break;
        QList<Source> current = finder->currentSources();
        sortSources(current);
        if (first || current != published) {
            first = false;
            published = current;
            publish(current);
        }
    }
}

void Discovery::publish(const QList<Source>& sources)
{
    {
        QMutexLocker lock(&mutex_);
        sources_ = sources;
    }
    // Queued, so a slot may already find a newer list than the one that caused the signal.
    QMetaObject::invokeMethod(this, [this] { emit sourcesChanged(); }, Qt::QueuedConnection);
}

void Discovery::setProblem(const Problem& problem)
{
    {
        QMutexLocker lock(&mutex_);
        if (problem == problem_)
            return;
        problem_ = problem;
    }
    QMetaObject::invokeMethod(this, [this] { emit problemChanged(); }, Qt::QueuedConnection);
}

} // namespace tolv::ndi

#include "moc_ndidiscovery.cpp"
