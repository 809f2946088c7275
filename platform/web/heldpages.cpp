#include "platform/web/heldpages.h"

#include "platform/net/guardproxy.h"
#include "platform/processtable.h"
#include "platform/web/heldchannel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDataStream>
#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QLoggingCategory>
#include <QtCore/QMutex>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QSet>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QImage>

#include <atomic>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <cerrno>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#ifndef ZEVO_HELD_PAGES_BUILT
#define ZEVO_HELD_PAGES_BUILT ""
#endif

namespace tolv::platform::web {

namespace {

Q_LOGGING_CATEGORY(lcHeld, "tolv.webhost.held")

std::atomic<qint64> g_processId{0};

// Restarts of the process within a minute before held pages fail instead.
constexpr int kRestartsAMinute = 3;
// The largest picture the process may hand over.
constexpr int kMaxSide = 16384;
constexpr qint64 kMaxSlotBytes = qint64(kMaxSide) * 4 * 4096;
constexpr int kMaxSlots = 4;

// How often the held pages' memory is read, and how long an end (a page
// closed, a process killed) is given to show in the next readings.
constexpr int kWatchMs = 100;
constexpr int kSettleMs = 2000;
// How often the processes of the held-page process's tree are looked for
// (its pages' own are told at once).
constexpr int kTreeMs = 2000;
// What a page's content process commits before its page takes anything
// (about 130 MB), allowed beside what all held pages may take.
constexpr qint64 kDataOfItsOwn = qint64(256) << 20;

QString cannotOpen(const QString& address)
{
    return QCoreApplication::translate("tolv::platform::web::WebEngineHost", "페이지를 열 수 없습니다: %1").arg(address);
}

QMutex g_limitsLock;
HeldPageLimits g_limits;

// Whether pid is a child or a grandchild of the held-page process (its
// content processes are the children of its zygote), read now: a process
// id read before is not taken for another that came after.
bool ofHeldProcess(qint64 pid, qint64 held)
{
    const qint64 parent = platform::parentProcess(pid);
    return held > 0 && parent > 0 && (parent == held || platform::parentProcess(parent) == held);
}

struct Region {
    int descriptor = -1;
    void* memory = nullptr;
    qint64 size = 0;

    void drop()
    {
        unmapShared(memory, size);
        if (descriptor >= 0)
            ::close(descriptor);
        *this = Region();
    }
};

struct Buffer {
    qint64 token = 0;
    Region region;
    QString metadata;
    bool pageWritable = false;
};

} // namespace

HeldPageLimits heldPageLimits()
{
    QMutexLocker lock(&g_limitsLock);
    return g_limits;
}

void setHeldPageLimits(const HeldPageLimits& limits)
{
    QMutexLocker lock(&g_limitsLock);
    g_limits = limits;
}

QString heldPageWaitingText()
{
    return QCoreApplication::translate("tolv::platform::web::WebEngineHost",
                                       "네트워크 호출자의 페이지는 한 번에 %1개까지 열립니다: 이 페이지는 다른 페이지가 닫히면 열립니다")
        .arg(heldPageLimits().mostPages);
}

QString heldPageOverMemoryText()
{
    return QCoreApplication::translate("tolv::platform::web::WebEngineHost",
                                       "네트워크 호출자의 페이지가 함께 쓸 수 있는 메모리(%1 MB)를 넘어 이 페이지를 닫았습니다")
        .arg(heldPageLimits().mostBytes >> 20);
}

qint64 HeldMemoryReading::total() const
{
    qint64 sum = 0;
    for (const qint64 b : bytes)
        sum += b;
    return sum;
}

HeldMemoryChoice chooseHeldToEnd(const HeldMemoryReading& reading, qint64 mostBytes)
{
    if (reading.total() <= mostBytes)
        return {};
    // The held-page process's own memory is the pages' pictures and their
    // drawing more than anything: shared by picture size.
    const qint64 own = reading.bytes.value(reading.heldProcess);
    qint64 allPixels = 0;
    QSet<qint64> pageProcesses;
    for (auto it = reading.pageProcesses.cbegin(); it != reading.pageProcesses.cend(); ++it) {
        allPixels += std::max<qint64>(0, reading.pagePixels.value(it.key()));
        if (it.value() > 0)
            pageProcesses.insert(it.value());
    }
    HeldMemoryChoice choice;
    qint64 most = -1;
    for (auto it = reading.pageProcesses.cbegin(); it != reading.pageProcesses.cend(); ++it) {
        const qint64 pixels = std::max<qint64>(0, reading.pagePixels.value(it.key()));
        const qint64 weight = (it.value() > 0 ? std::max<qint64>(0, reading.bytes.value(it.value())) : 0)
                              + (allPixels > 0 ? own / allPixels * pixels + own % allPixels * pixels / allPixels : 0);
        if (weight > most || (weight == most && it.key() > choice.page)) {
            most = weight;
            choice.page = it.key();
        }
    }
    // A content process of no page's (a frame of another site in a process
    // of its own) that takes more than any page.
    qint64 stray = 0;
    qint64 strayBytes = -1;
    for (auto it = reading.bytes.cbegin(); it != reading.bytes.cend(); ++it) {
        const qint64 parent = reading.parents.value(it.key());
        if (it.key() == reading.heldProcess || parent == reading.heldProcess || pageProcesses.contains(it.key())
            || parent <= 0 || reading.parents.value(parent) != reading.heldProcess)
            continue;
        if (it.value() > strayBytes) {
            strayBytes = it.value();
            stray = it.key();
        }
    }
    if (stray > 0 && strayBytes > most)
        return HeldMemoryChoice{0, stray};
    return choice;
}

struct HeldPageState {
    qint32 id = 0;
    QPointer<WebHost> host;
    // Closed for the memory the held pages took: it runs nothing more.
    std::atomic<bool> closed{false};
    WebHost* deliverTo = nullptr; // while alive, for the link's thread

    // What the process is told again when it starts anew; under lock.
    // The network of the caller that gave it (WebHostOptions::network),
    // set once when it is made.
    QString network;
    mutable QMutex lock;
    bool alive = true;
    WebHostOptions options;
    bool started = false;
    QSize size;
    QString address;
    QString styleSheet;
    std::vector<Buffer> buffers;
    qint64 nextToken = 1;

    // The pictures (the link's thread), under lock.
    Region frames;
    qint64 generation = -1;
    qint64 slotBytes = 0;
    int slotCount = 0;
    QImage latest;
    double fps = 0;
    qint64 replaced = 0;
    qint64 delivered = 0;
};

namespace {

QByteArray optionsBytes(const WebHostOptions& o)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << o.dataFolder << o.browserArguments << o.disabledFeatures << o.mediaDevices << o.muted << o.documentScripts;
    return bytes;
}

HeldMessage message(HeldType type, qint32 page, QList<QByteArray> fields = {})
{
    return HeldMessage{type, page, std::move(fields)};
}

QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

// The link to the held-page process, on its own thread.
class HeldPageLink : public QObject {
public:
    static HeldPageLink* instance()
    {
        static HeldPageLink* link = [] {
            auto* made = new HeldPageLink();
            auto* thread = new QThread();
            thread->setObjectName(QStringLiteral("zevo.heldpages"));
            made->moveToThread(thread);
            thread->start();
            // The process goes with the program.
            qAddPostRoutine([] {
                HeldPageLink* self = HeldPageLink::instance();
                QThread* running = self->thread();
                QMetaObject::invokeMethod(self, [self] { self->end(); }, Qt::BlockingQueuedConnection);
                running->quit();
                running->wait();
            });
            return made;
        }();
        return link;
    }

    void attach(const std::shared_ptr<HeldPageState>& page)
    {
        {
            QMutexLocker lock(&pagesLock_);
            pages_.insert(page->id, page);
        }
        QMetaObject::invokeMethod(this, [this, page] { admit(page); }, Qt::QueuedConnection);
    }

    void detach(qint32 id)
    {
        {
            QMutexLocker lock(&pagesLock_);
            pages_.remove(id);
        }
        send(message(HeldType::Close, id));
        QMetaObject::invokeMethod(this, [this, id] { forget(id); }, Qt::QueuedConnection);
    }

    void send(const HeldMessage& m, int descriptor = -1)
    {
        QMutexLocker lock(&channelLock_);
        if (channel_)
            channel_->send(m, descriptor);
    }

private:
    // On the link's thread from here on.

    // The page opens when there is a place for it; else it waits.
    void admit(const std::shared_ptr<HeldPageState>& page)
    {
        {
            QMutexLocker lock(&pagesLock_);
            if (!pages_.contains(page->id))
                return; // gone before it came to this
        }
        if (fits(*page)) {
            open_.append(page->id);
            openNetworks_.insert(page->id, page->network);
            open(*page);
            return;
        }
        waiting_.append(page->id);
        emitOnHost(page, [](WebHost* host) { emit host->failed(heldPageWaitingText()); });
    }

    // The page is gone: its place goes to the first that waits.
    void forget(qint32 id)
    {
        waiting_.removeAll(id);
        renderers_.remove(id);
        renderEnds_.remove(id);
        openNetworks_.remove(id);
        if (open_.removeAll(id) > 0)
            openWaiting();
    }

    // A place for the page: within the whole, and within its network's
    // part when it has one.
    bool fits(const HeldPageState& page) const
    {
        const HeldPageLimits limits = heldPageLimits();
        if (open_.size() >= limits.mostPages)
            return false;
        if (page.network.isEmpty())
            return true;
        int same = 0;
        for (const QString& network : openNetworks_)
            same += network == page.network ? 1 : 0;
        return same < limits.pagesPerNetwork;
    }

    // The pages that wait, in order, each that fits now.
    void openWaiting()
    {
        for (qsizetype i = 0; i < waiting_.size() && open_.size() < heldPageLimits().mostPages;) {
            std::shared_ptr<HeldPageState> page;
            {
                QMutexLocker lock(&pagesLock_);
                page = pages_.value(waiting_.at(i));
            }
            if (!page) {
                waiting_.removeAt(i);
                continue;
            }
            if (!fits(*page)) {
                ++i;
                continue;
            }
            waiting_.removeAt(i);
            open_.append(page->id);
            openNetworks_.insert(page->id, page->network);
            open(*page);
        }
    }

    // Starts the process when none runs, else tells it of the page.
    void open(const HeldPageState& page)
    {
        if (!process_) {
            startProcess();
            return;
        }
        tell(page);
    }

    void tell(const HeldPageState& page)
    {
        QMutexLocker lock(&page.lock);
        if (!page.alive || !page.started)
            return;
        send(message(HeldType::Open, page.id,
                     {optionsBytes(page.options), heldNumber(page.size.width()), heldNumber(page.size.height()),
                      utf8(page.address), utf8(page.styleSheet)}));
        for (const Buffer& buffer : page.buffers)
            send(message(HeldType::Buffer, page.id,
                         {heldNumber(buffer.token), heldNumber(buffer.region.size), utf8(buffer.metadata),
                          heldNumber(buffer.pageWritable ? 1 : 0)}),
                 buffer.region.descriptor);
    }

    QList<std::shared_ptr<HeldPageState>> pages() const
    {
        QMutexLocker lock(&pagesLock_);
        return pages_.values();
    }

    void failAll()
    {
        for (const auto& page : pages()) {
            QString address;
            {
                QMutexLocker lock(&page->lock);
                address = page->address;
            }
            // On the GUI thread, where the host lives (and may be gone by then).
            QMetaObject::invokeMethod(
                qApp,
                [host = page->host, address] {
                    if (host)
                        emit host->failed(cannotOpen(address));
                },
                Qt::QueuedConnection);
        }
    }

    void startProcess()
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        starts_.removeIf([now](qint64 at) { return now - at > 60000; });
        if (starts_.size() > kRestartsAMinute) {
            qCWarning(lcHeld, "Held pages: their process ended %d times within a minute; held pages are not shown",
                      int(starts_.size()));
            failAll();
            return;
        }
        starts_.append(now);
        const QString program = heldPageProgram();
        const QString proxy = net::GuardProxy::heldProxyUrl();
        const int port = QUrl(proxy).port();
        if (program.isEmpty() || port <= 0) {
            qCWarning(lcHeld, "Held pages: %s; held pages are not shown",
                      program.isEmpty() ? "the held-page program is missing" : "the guard proxy does not run");
            failAll();
            return;
        }
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
            failAll();
            return;
        }
        process_ = new QProcess(this);
        process_->setProgram(program);
        process_->setArguments({QStringLiteral("--channel=3"), QStringLiteral("--proxy-port=%1").arg(port),
                                QStringLiteral("--application=%1").arg(QCoreApplication::applicationName()),
                                QStringLiteral("--organization=%1").arg(QCoreApplication::organizationName())});
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process_->setProcessEnvironment(environment);
        process_->setProcessChannelMode(QProcess::ForwardedChannels);
        process_->setInputChannelMode(QProcess::ForwardedInputChannel);
        const int child = pair[1];
        process_->setChildProcessModifier([child] {
            // The process's end of the pair becomes its descriptor 3, kept
            // across exec; the process ends with the thread that made it.
            if (child == 3)
                ::fcntl(3, F_SETFD, 0);
            else
                ::dup2(child, 3);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        });
        connect(process_, &QProcess::finished, this, [this] { gone(); });
        connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                gone();
        });
        QProcess* const starting = process_;
        process_->start();
        ::close(pair[1]);
        // A start that failed at once has been told already (gone), which
        // may have started another process with a pair of its own.
        if (process_ != starting) {
            ::close(pair[0]);
            return;
        }
        g_processId = process_->processId();
        auto* channel = new HeldChannel(pair[0], this);
        connect(channel, &HeldChannel::received, this, &HeldPageLink::received);
        connect(channel, &HeldChannel::closed, this, [this] {
            if (process_)
                process_->kill();
        });
        {
            QMutexLocker lock(&channelLock_);
            channel_ = channel;
        }
        for (const auto& page : pages()) {
            if (!open_.contains(page->id))
                continue;
            {
                QMutexLocker lock(&page->lock);
                page->frames.drop();
                page->generation = -1;
            }
            tell(*page);
        }
        renderers_.clear();
        renderEnds_.clear();
        tree_.clear();
        treeRead_.invalidate();
        if (!watch_) {
            watch_ = new QTimer(this);
            watch_->setInterval(kWatchMs);
            connect(watch_, &QTimer::timeout, this, [this] { watch(); });
        }
        watch_->start();
    }

    // The held pages' memory, read: past the limit, the page (or process)
    // that takes most is ended, and the next end waits until this one shows.
    void watch()
    {
        const qint64 held = g_processId.load();
        if (held <= 0 || open_.isEmpty())
            return;
        if (!settling_.isEmpty() || settle_.isValid()) {
            settling_.removeIf([](qint64 pid) { return platform::processMemory(pid) < 0; });
            if (settle_.isValid() && settle_.elapsed() < kSettleMs && (!settling_.isEmpty() || settle_.elapsed() < 300))
                return;
            settling_.clear();
            settle_.invalidate();
        }
        if (!treeRead_.isValid() || treeRead_.elapsed() >= kTreeMs) {
            const platform::ProcessTable table = platform::ProcessTable::snapshot();
            tree_.clear();
            for (const qint64 pid : table.tree(held))
                tree_.insert(pid, table.parents.value(pid));
            treeRead_.start();
        }
        HeldMemoryReading reading;
        reading.heldProcess = held;
        reading.parents = tree_;
        for (const qint32 id : std::as_const(open_)) {
            const qint64 renderer = renderers_.value(id);
            reading.pageProcesses.insert(id, renderer);
            if (renderer > 0 && !reading.parents.contains(renderer))
                reading.parents.insert(renderer, platform::parentProcess(renderer));
            std::shared_ptr<HeldPageState> page;
            {
                QMutexLocker lock(&pagesLock_);
                page = pages_.value(id);
            }
            if (page) {
                QMutexLocker lock(&page->lock);
                reading.pagePixels.insert(id, qint64(page->size.width()) * page->size.height());
            }
        }
        for (auto it = reading.parents.cbegin(); it != reading.parents.cend(); ++it) {
            const qint64 bytes = platform::processMemory(it.key());
            if (bytes >= 0)
                reading.bytes.insert(it.key(), bytes);
        }
        QHash<qint64, qint64> peaks;
        for (const qint64 renderer : std::as_const(renderers_))
            peaks.insert(renderer, std::max(peakBytes_.value(renderer), reading.bytes.value(renderer)));
        peakBytes_ = peaks;
        const HeldPageLimits limits = heldPageLimits();
        const HeldMemoryChoice choice = chooseHeldToEnd(reading, limits.mostBytes);
        if (choice.page)
            closeForMemory(choice.page, reading);
        else if (choice.process)
            endProcess(choice.process, held);
        else
            return;
        settle_.start();
    }

    // The page's content process as the process told, and whether one of
    // the page's ended other than normally since it last told. A new one
    // may commit no more than all held pages may take and what such a
    // process commits before its page takes anything (its data limit, set
    // from here): a page that allocates faster than the readings come
    // meets it first. A page whose process crashed or was killed after it
    // held half of what all may take or more is closed, not opened again
    // and again. A process the page only left for another site's is
    // counted as any process of the tree, and its page goes on.
    void newRenderer(qint32 id, qint64 pid, bool ended)
    {
        const qint64 before = renderers_.value(id);
        if (pid == before && !ended)
            return;
        const qint64 peak = peakBytes_.take(before);
        if (ended && before > 0 && peak >= heldPageLimits().mostBytes / 2) {
            HeldMemoryReading reading;
            reading.heldProcess = g_processId.load();
            reading.bytes.insert(before, peak);
            closeForMemory(id, reading);
            settle_.start();
            return;
        }
        if (pid == before)
            return;
        renderers_.insert(id, pid);
        const qint64 held = g_processId.load();
        if (pid <= 0 || !ofHeldProcess(pid, held))
            return;
        rlimit limit{};
        if (::prlimit(pid_t(pid), RLIMIT_DATA, nullptr, &limit) != 0)
            return;
        const rlim_t most = rlim_t(heldPageLimits().mostBytes + kDataOfItsOwn);
        if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < most)
            return;
        limit.rlim_cur = most;
        if (::prlimit(pid_t(pid), RLIMIT_DATA, &limit, nullptr) != 0)
            qCWarning(lcHeld, "Held pages: a page's data limit could not be set (%s)", std::strerror(errno));
    }

    // Kills one of the held-page process's children or grandchildren.
    void endProcess(qint64 pid, qint64 held)
    {
        if (pid <= 0 || !ofHeldProcess(pid, held))
            return;
        ::kill(pid_t(pid), SIGKILL);
        settling_.append(pid);
    }

    void closeForMemory(qint32 id, const HeldMemoryReading& reading)
    {
        std::shared_ptr<HeldPageState> page;
        {
            QMutexLocker lock(&pagesLock_);
            page = pages_.take(id);
        }
        if (page)
            page->closed = true;
        open_.removeAll(id);
        openNetworks_.remove(id);
        const qint64 renderer = renderers_.take(id);
        renderEnds_.remove(id);
        send(message(HeldType::Close, id));
        // Its content process goes at once, whatever the process is busy with.
        endProcess(renderer, reading.heldProcess);
        qCWarning(lcHeld, "Held pages: a page was closed, the held pages took %lld MB (at most %lld)",
                  reading.total() >> 20, heldPageLimits().mostBytes >> 20);
        if (page)
            emitOnHost(page, [](WebHost* host) { emit host->failed(heldPageOverMemoryText()); });
        openWaiting();
    }

    void gone()
    {
        if (!process_)
            return;
        process_->disconnect(this);
        process_->deleteLater();
        process_ = nullptr;
        g_processId = 0;
        if (watch_)
            watch_->stop();
        {
            QMutexLocker lock(&channelLock_);
            if (channel_)
                channel_->deleteLater();
            channel_ = nullptr;
        }
        if (ending_)
            return;
        qCWarning(lcHeld, "Held pages: their process ended; it starts again with every held page");
        if (!pages().isEmpty())
            startProcess();
    }

    void end()
    {
        ending_ = true;
        if (process_) {
            process_->kill();
            process_->waitForFinished(2000);
        }
        gone();
    }

    void received(const HeldMessage& m, int descriptor)
    {
        std::shared_ptr<HeldPageState> page;
        {
            QMutexLocker lock(&pagesLock_);
            page = pages_.value(m.page);
        }
        if (!page) {
            if (descriptor >= 0)
                ::close(descriptor);
            return;
        }
        switch (m.type) {
        case HeldType::Frames:
            takeFrames(*page, m, descriptor);
            return;
        case HeldType::Frame:
            deliver(*page, m);
            break;
        case HeldType::Message:
            emitOnHost(page, [text = m.text(0)](WebHost* host) { emit host->messageReceived(text); });
            break;
        case HeldType::ScriptResult:
            emitOnHost(page, [id = int(m.number(0)), result = m.text(1), ok = m.number(2) != 0](WebHost* host) {
                emit host->scriptResult(id, result, ok);
            });
            break;
        case HeldType::LoadStarted:
            emitOnHost(page, [](WebHost* host) { emit host->loadStarted(); });
            break;
        case HeldType::Renderer:
            if (open_.contains(m.page)) {
                const qint64 ends = m.number(1);
                const bool ended = ends > renderEnds_.value(m.page);
                renderEnds_.insert(m.page, ends);
                newRenderer(m.page, std::max<qint64>(0, m.number(0)), ended);
            }
            break;
        case HeldType::Loaded:
            emitOnHost(page, [ok = m.number(0) != 0, address = m.text(1)](WebHost* host) {
                emit host->loadFinished(ok, address);
            });
            break;
        case HeldType::Failed: {
            // The process has no translations: a page it cannot open is
            // told in this program's language.
            static const QString untranslated = QStringLiteral("페이지를 열 수 없습니다: ");
            QString text = m.text(0);
            if (text.startsWith(untranslated))
                text = cannotOpen(text.mid(untranslated.size()));
            emitOnHost(page, [text](WebHost* host) { emit host->failed(text); });
            break;
        }
        default:
            break;
        }
        if (descriptor >= 0)
            ::close(descriptor);
    }

    template <typename Emit>
    void emitOnHost(const std::shared_ptr<HeldPageState>& page, Emit emitter)
    {
        QMetaObject::invokeMethod(
            qApp,
            [host = page->host, emitter] {
                if (host)
                    emitter(host.data());
            },
            Qt::QueuedConnection);
    }

    void takeFrames(HeldPageState& page, const HeldMessage& m, int descriptor)
    {
        const qint64 generation = m.number(0, -1);
        const qint64 slotBytes = m.number(1);
        const qint64 slotCount = m.number(2);
        QMutexLocker lock(&page.lock);
        page.frames.drop();
        if (generation < 0 || slotBytes < 4 || slotBytes > kMaxSlotBytes || slotCount < 1 || slotCount > kMaxSlots) {
            if (descriptor >= 0)
                ::close(descriptor);
            return;
        }
        void* memory = mapShared(descriptor, slotBytes * slotCount);
        if (!memory) {
            if (descriptor >= 0)
                ::close(descriptor);
            return;
        }
        page.frames = Region{descriptor, memory, slotBytes * slotCount};
        page.generation = generation;
        page.slotBytes = slotBytes;
        page.slotCount = int(slotCount);
    }

    void deliver(HeldPageState& page, const HeldMessage& m)
    {
        const qint64 generation = m.number(0, -1);
        const qint64 slot = m.number(1, -1);
        const qint64 width = m.number(2);
        const qint64 height = m.number(3);
        const qint64 stride = m.number(4);
        QMutexLocker lock(&page.lock);
        if (!page.alive || generation != page.generation || slot < 0 || slot >= page.slotCount || width < 1
            || height < 1 || width > kMaxSide || height > kMaxSide || stride < width * 4 || stride > width * 4 + 64
            || stride * height > page.slotBytes)
            return;
        QImage picture(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
        if (picture.isNull())
            return;
        const auto* from = static_cast<const uchar*>(page.frames.memory) + slot * page.slotBytes;
        for (int y = 0; y < int(height); ++y)
            std::memcpy(picture.scanLine(y), from + y * stride, size_t(width) * 4);
        send(message(HeldType::FrameDone, page.id, {heldNumber(generation), heldNumber(slot)}));
        page.fps = double(m.number(5)) / 1000.0;
        page.replaced = m.number(6);
        page.latest = picture;
        ++page.delivered;
        WebHost* host = page.deliverTo;
        if (!host)
            return;
        if (host->onFrame)
            host->onFrame(picture);
        emit host->frameReady(picture);
    }

    mutable QMutex pagesLock_;
    QHash<qint32, std::shared_ptr<HeldPageState>> pages_;
    QMutex channelLock_;
    HeldChannel* channel_ = nullptr;
    QProcess* process_ = nullptr;
    QList<qint64> starts_;
    bool ending_ = false;
    // The pages open in the process, oldest first, and those waiting for a
    // place, first come first.
    QList<qint32> open_;
    QHash<qint32, QString> openNetworks_; // the network of each page open
    QList<qint32> waiting_;
    // Each open page's content process, as the process told, and the most
    // each held at a reading.
    QHash<qint32, qint64> renderers_;
    QHash<qint64, qint64> peakBytes_;
    // How often each open page's content process had ended other than
    // normally, as the process last told.
    QHash<qint32, qint64> renderEnds_;
    // The processes of the held-page process's tree with their parents, as
    // last looked for.
    QHash<qint64, qint64> tree_;
    QElapsedTimer treeRead_;
    QTimer* watch_ = nullptr;
    // Since the last end, and the processes ended that have not gone yet.
    QElapsedTimer settle_;
    QList<qint64> settling_;
};

std::atomic<qint32> g_nextPage{1};

} // namespace

qint64 heldPageProcessId()
{
    return g_processId.load();
}

QString heldPageProgram()
{
    const QString given = qEnvironmentVariable("ZEVO_HELD_PAGES_PROGRAM");
    if (!given.isEmpty())
        return given;
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/zevo-heldpages");
    if (QFileInfo(beside).isExecutable())
        return beside;
    const QString built = QStringLiteral(ZEVO_HELD_PAGES_BUILT);
    return QFileInfo(built).isExecutable() ? built : QString();
}

HeldPage::HeldPage(WebHost* host, const WebHostOptions& options)
    : state_(std::make_shared<HeldPageState>())
{
    state_->id = g_nextPage++;
    state_->host = host;
    state_->deliverTo = host;
    state_->options = options;
    state_->network = options.network;
}

HeldPage::~HeldPage()
{
    if (state_->started)
        HeldPageLink::instance()->detach(state_->id);
    QMutexLocker lock(&state_->lock);
    state_->alive = false;
    state_->deliverTo = nullptr;
    state_->frames.drop();
    for (Buffer& buffer : state_->buffers)
        buffer.region.drop();
    state_->buffers.clear();
}

void HeldPage::start(const QSize& size, const QString& address, const QString& styleSheet)
{
    {
        QMutexLocker lock(&state_->lock);
        if (state_->started)
            return;
        state_->started = true;
        state_->size = (size.width() < 0 || size.height() < 0) ? QSize(1920, 1080) : size;
        if (!address.isEmpty())
            state_->address = address;
        state_->styleSheet = styleSheet;
    }
    HeldPageLink::instance()->attach(state_);
}

void HeldPage::navigate(const QString& address)
{
    bool started = false;
    {
        QMutexLocker lock(&state_->lock);
        state_->address = address;
        started = state_->started;
    }
    if (started)
        HeldPageLink::instance()->send(message(HeldType::Navigate, state_->id, {utf8(address)}));
}

void HeldPage::goBack()
{
    if (state_->started)
        HeldPageLink::instance()->send(message(HeldType::Back, state_->id));
}

void HeldPage::goForward()
{
    if (state_->started)
        HeldPageLink::instance()->send(message(HeldType::Forward, state_->id));
}

void HeldPage::reload()
{
    if (state_->started)
        HeldPageLink::instance()->send(message(HeldType::Reload, state_->id));
}

void HeldPage::resize(const QSize& size)
{
    if (size.width() < 0 || size.height() < 0)
        return;
    {
        QMutexLocker lock(&state_->lock);
        if (size == state_->size)
            return;
        state_->size = size;
    }
    if (state_->started)
        HeldPageLink::instance()->send(
            message(HeldType::Resize, state_->id, {heldNumber(size.width()), heldNumber(size.height())}));
}

void HeldPage::runScript(const QString& script, int id)
{
    if (!state_->started || state_->closed) {
        emit state_->host->scriptResult(id, QString(), false);
        return;
    }
    HeldPageLink::instance()->send(message(HeldType::Script, state_->id, {utf8(script), heldNumber(id)}));
}

void HeldPage::postMessage(const QString& text)
{
    if (state_->started)
        HeldPageLink::instance()->send(message(HeldType::Post, state_->id, {utf8(text)}));
}

void HeldPage::sendMouse(int kind, const QPoint& point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                         int wheelDelta)
{
    if (state_->started)
        HeldPageLink::instance()->send(message(HeldType::Mouse, state_->id,
                                               {heldNumber(kind), heldNumber(point.x()), heldNumber(point.y()),
                                                heldNumber(int(buttons)), heldNumber(int(modifiers)),
                                                heldNumber(wheelDelta)}));
}

void HeldPage::sendKey(bool pressed, quint32 nativeKey, const QString& text, Qt::KeyboardModifiers modifiers,
                       bool autoRepeat)
{
    if (state_->started)
        HeldPageLink::instance()->send(message(HeldType::Key, state_->id,
                                               {heldNumber(pressed ? 1 : 0), heldNumber(nativeKey), utf8(text),
                                                heldNumber(int(modifiers)), heldNumber(autoRepeat ? 1 : 0)}));
}

void* HeldPage::createSharedBuffer(qint64 size, const QString& metadata, bool pageWritable)
{
    if (!state_->started || size < 1)
        return nullptr;
    const int descriptor = makeSharedMemory(size);
    void* memory = mapShared(descriptor, size);
    if (!memory) {
        if (descriptor >= 0)
            ::close(descriptor);
        return nullptr;
    }
    Buffer buffer{0, Region{descriptor, memory, size}, metadata, pageWritable};
    {
        QMutexLocker lock(&state_->lock);
        buffer.token = state_->nextToken++;
        state_->buffers.push_back(buffer);
    }
    HeldPageLink::instance()->send(message(HeldType::Buffer, state_->id,
                                           {heldNumber(buffer.token), heldNumber(size), utf8(metadata),
                                            heldNumber(pageWritable ? 1 : 0)}),
                                   descriptor);
    return memory;
}

void HeldPage::releaseSharedBuffer(void* memory)
{
    qint64 token = 0;
    {
        QMutexLocker lock(&state_->lock);
        for (auto it = state_->buffers.begin(); it != state_->buffers.end(); ++it) {
            if (it->region.memory == memory) {
                token = it->token;
                it->region.drop();
                state_->buffers.erase(it);
                break;
            }
        }
    }
    if (token)
        HeldPageLink::instance()->send(message(HeldType::Release, state_->id, {heldNumber(token)}));
}

void HeldPage::releaseSharedBuffers()
{
    {
        QMutexLocker lock(&state_->lock);
        for (Buffer& buffer : state_->buffers)
            buffer.region.drop();
        state_->buffers.clear();
    }
    if (state_->started)
        HeldPageLink::instance()->send(message(HeldType::ReleaseAll, state_->id));
}

double HeldPage::framesPerSecond() const
{
    QMutexLocker lock(&state_->lock);
    return state_->fps;
}

qint64 HeldPage::framesReplaced() const
{
    QMutexLocker lock(&state_->lock);
    return state_->replaced;
}

qint64 HeldPage::framesDelivered() const
{
    QMutexLocker lock(&state_->lock);
    return state_->delivered;
}

QImage HeldPage::latestFrame() const
{
    QMutexLocker lock(&state_->lock);
    return state_->latest;
}

QSize HeldPage::pageSize() const
{
    QMutexLocker lock(&state_->lock);
    return state_->size;
}

} // namespace tolv::platform::web
