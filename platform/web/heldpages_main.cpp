// zevo-heldpages: the held-page process (heldpages.h). It runs the web
// hosts of the pages held to addresses elsewhere for the program that
// started it, over the socket pair it was given as descriptor 3, and sends
// everything through the guard proxy's held port it was given.
//
// Its sockets are limited here, below the web engine: the engine's own
// calls of socket, connect, sendto, sendmsg and sendmmsg (it calls them
// through the C library, and this program's definitions stand in for the C
// library's) may open no datagram or raw socket of the Internet families,
// and connect or send to no address but 127.0.0.1 at the proxy's port.
// Unix sockets and the kernel's netlink stay as they are.
//
// Threads: the GUI thread runs the pages and the link; each page's picture
// thread writes its pictures into the shared pictures.
#include "platform/sysinfo.h"
#include "platform/web/heldchannel.h"
#include "platform/web/heldpages.h"
#include "platform/web/webenginehost.h"

#include <QtCore/QDataStream>
#include <QtCore/QHash>
#include <QtCore/QLoggingCategory>
#include <QtCore/QMutex>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <arpa/inet.h>
#include <algorithm>
#include <map>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <netinet/in.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<unsigned> g_proxyPort{0};

bool internetFamily(int family)
{
    return family == AF_INET || family == AF_INET6;
}

// The one address this process may reach: the guard's held port on 127.0.0.1.
bool allowedTarget(const sockaddr* address, socklen_t length)
{
    if (!address || !internetFamily(address->sa_family))
        return true;
    if (address->sa_family != AF_INET || length < socklen_t(sizeof(sockaddr_in)))
        return false;
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    return v4->sin_addr.s_addr == htonl(INADDR_LOOPBACK) && ntohs(v4->sin_port) == g_proxyPort.load()
           && g_proxyPort.load() != 0;
}

long refused()
{
    errno = EACCES;
    return -1;
}

} // namespace

extern "C" {

int socket(int domain, int type, int protocol)
{
    if ((internetFamily(domain) && (type & 0xf) != SOCK_STREAM) || domain == AF_PACKET)
        return int(refused());
    return int(::syscall(SYS_socket, domain, type, protocol));
}

int connect(int descriptor, const sockaddr* address, socklen_t length)
{
    if (!allowedTarget(address, length))
        return int(refused());
    return int(::syscall(SYS_connect, descriptor, address, length));
}

ssize_t sendto(int descriptor, const void* bytes, size_t size, int flags, const sockaddr* address, socklen_t length)
{
    if (address && !allowedTarget(address, length))
        return refused();
    return ::syscall(SYS_sendto, descriptor, bytes, size, flags, address, length);
}

ssize_t sendmsg(int descriptor, const msghdr* message, int flags)
{
    if (message && message->msg_name
        && !allowedTarget(static_cast<const sockaddr*>(message->msg_name), message->msg_namelen))
        return refused();
    return ::syscall(SYS_sendmsg, descriptor, message, flags);
}

int sendmmsg(int descriptor, mmsghdr* messages, unsigned int count, int flags)
{
    for (unsigned int i = 0; messages && i < count; ++i) {
        const msghdr& message = messages[i].msg_hdr;
        if (message.msg_name && !allowedTarget(static_cast<const sockaddr*>(message.msg_name), message.msg_namelen))
            return int(refused());
    }
    return int(::syscall(SYS_sendmmsg, descriptor, messages, count, flags));
}

} // extern "C"

namespace tolv::platform::web {

namespace {

Q_LOGGING_CATEGORY(lcHeldProcess, "tolv.webhost.held")

constexpr int kSlots = 3;
// How often the pages' content processes are looked at.
constexpr int kRenderersMs = 250;

// A page's picture pictures in shared memory, written on its picture thread.
struct Slots {
    QMutex lock;
    void* memory = nullptr;
    qint64 slotBytes = 0;
    qint64 generation = -1;
    bool busy[kSlots] = {};
    qint64 dropped = 0;
};

struct Page {
    std::unique_ptr<WebEngineHost> host;
    std::shared_ptr<Slots> pictures = std::make_shared<Slots>();
    // Buffers of the program's memory waiting for the page to exist.
    struct Pending {
        qint64 token = 0;
        std::shared_ptr<char> block;
        qint64 size = 0;
        QString metadata;
        bool pageWritable = false;
    };
    QList<Pending> pending;
    QHash<qint64, void*> buffers; // by token
    qint64 renderer = 0; // the content process last told
    int ends = 0;        // and how often one had ended other than normally
};

WebHostOptions readOptions(const QByteArray& bytes)
{
    WebHostOptions options;
    QDataStream in(bytes);
    in >> options.dataFolder >> options.browserArguments >> options.disabledFeatures >> options.mediaDevices
        >> options.muted >> options.documentScripts;
    // Every page here is held.
    options.elsewhereOnly = true;
    options.ownPages = false;
    options.localPagesAsHttps = false;
    return options;
}

class HeldPageServer : public QObject {
public:
    explicit HeldPageServer(int descriptor)
        : channel_(new HeldChannel(descriptor, this))
    {
        connect(channel_, &HeldChannel::received, this, &HeldPageServer::received);
        connect(channel_, &HeldChannel::closed, qApp, &QCoreApplication::quit);
        adopting_.setInterval(50);
        connect(&adopting_, &QTimer::timeout, this, &HeldPageServer::adoptPending);
        renderers_.setInterval(kRenderersMs);
        connect(&renderers_, &QTimer::timeout, this, &HeldPageServer::tellRenderers);
        renderers_.start();
    }

    ~HeldPageServer() override
    {
        for (auto& [id, page] : pages_)
            page.host.reset();
    }

private:
    void send(HeldType type, qint32 page, QList<QByteArray> fields, int descriptor = -1)
    {
        channel_->send(HeldMessage{type, page, std::move(fields)}, descriptor);
    }

    void received(const HeldMessage& m, int descriptor)
    {
        const auto found = pages_.find(m.page);
        if (m.type == HeldType::Open) {
            if (found == pages_.end())
                open(m);
        } else if (found != pages_.end()) {
            handle(m.page, found->second, m, descriptor);
            descriptor = -1;
        } else if (m.type == HeldType::Script) {
            // A page not open (yet, or any more) runs nothing, but its
            // caller still hears that the script failed.
            send(HeldType::ScriptResult, m.page, {heldNumber(m.number(1)), QByteArray(), heldNumber(0)});
        }
        if (descriptor >= 0)
            ::close(descriptor);
    }

    void open(const HeldMessage& m)
    {
        const qint32 id = m.page;
        Page& page = pages_[id];
        page.host = std::make_unique<WebEngineHost>();
        WebEngineHost* host = page.host.get();
        host->setOptions(readOptions(m.fields.value(0)));
        const std::shared_ptr<Slots> pictures = page.pictures;
        HeldChannel* channel = channel_;
        host->onFrame = [pictures, channel, host, id](const QImage& frame) { handOver(*pictures, *channel, *host, id, frame); };
        connect(host, &WebHost::messageReceived, this,
                [this, id](const QString& text) { send(HeldType::Message, id, {text.toUtf8()}); });
        connect(host, &WebHost::scriptResult, this, [this, id](int script, const QString& result, bool ok) {
            send(HeldType::ScriptResult, id, {heldNumber(script), result.toUtf8(), heldNumber(ok ? 1 : 0)});
        });
        connect(host, &WebHost::loadStarted, this, [this, id] {
            send(HeldType::LoadStarted, id, {});
            tellRenderers();
        });
        connect(host, &WebHost::loadFinished, this, [this, id](bool ok, const QString& address) {
            send(HeldType::Loaded, id, {heldNumber(ok ? 1 : 0), address.toUtf8()});
            adoptPending();
        });
        connect(host, &WebHost::failed, this,
                [this, id](const QString& text) { send(HeldType::Failed, id, {text.toUtf8()}); });

        host->start(QSize(int(m.number(1, -1)), int(m.number(2, -1))), m.text(3), m.text(4));
    }

    void handle(qint32 id, Page& page, const HeldMessage& m, int descriptor)
    {
        WebEngineHost* host = page.host.get();
        switch (m.type) {
        case HeldType::Navigate:
            host->navigate(m.text(0));
            break;
        case HeldType::Back:
            host->goBack();
            break;
        case HeldType::Forward:
            host->goForward();
            break;
        case HeldType::Reload:
            host->reload();
            break;
        case HeldType::Resize:
            host->resize(QSize(int(m.number(0, -1)), int(m.number(1, -1))));
            break;
        case HeldType::Script:
            host->runScript(m.text(0), int(m.number(1)));
            break;
        case HeldType::Post:
            host->postMessage(m.text(0));
            break;
        case HeldType::Mouse:
            host->sendMouse(int(m.number(0)), QPoint(int(m.number(1)), int(m.number(2))),
                            Qt::MouseButtons(int(m.number(3))), Qt::KeyboardModifiers(int(m.number(4))),
                            int(m.number(5)));
            break;
        case HeldType::Key:
            host->sendKey(m.number(0) != 0, quint32(m.number(1)), m.text(2), Qt::KeyboardModifiers(int(m.number(3))),
                          m.number(4) != 0);
            break;
        case HeldType::Buffer: {
            const qint64 size = m.number(1);
            void* memory = mapShared(descriptor, size);
            if (descriptor >= 0)
                ::close(descriptor);
            if (!memory)
                break;
            std::shared_ptr<char> block(static_cast<char*>(memory), [size](char* bytes) { unmapShared(bytes, size); });
            page.pending.append(Page::Pending{m.number(0), block, size, m.text(2), m.number(3) != 0});
            adoptPending();
            return;
        }
        case HeldType::Release: {
            const qint64 token = m.number(0);
            page.pending.removeIf([token](const Page::Pending& p) { return p.token == token; });
            if (void* memory = page.buffers.take(token))
                host->releaseSharedBuffer(memory);
            break;
        }
        case HeldType::ReleaseAll:
            page.pending.clear();
            page.buffers.clear();
            host->releaseSharedBuffers();
            break;
        case HeldType::FrameDone: {
            QMutexLocker lock(&page.pictures->lock);
            const qint64 slot = m.number(1, -1);
            if (m.number(0, -2) == page.pictures->generation && slot >= 0 && slot < kSlots)
                page.pictures->busy[slot] = false;
            break;
        }
        case HeldType::Close:
            page.host.reset();
            pages_.erase(id);
            // What the page took goes back to the system, where the
            // program counts the pages' memory.
            platform::releaseFreeMemory();
            return;
        default:
            break;
        }
        if (descriptor >= 0)
            ::close(descriptor);
    }

    // The program counts each page's memory from its content process: told
    // whenever it changed, or one ended other than normally (crashed or
    // killed, where a page that changes site only leaves one for another).
    void tellRenderers()
    {
        for (auto& [id, page] : pages_) {
            const qint64 pid = page.host ? page.host->renderProcessId() : 0;
            const int ends = page.host ? page.host->renderProcessEnds() : page.ends;
            if (pid == page.renderer && ends == page.ends)
                continue;
            page.renderer = pid;
            page.ends = ends;
            send(HeldType::Renderer, id, {heldNumber(pid), heldNumber(ends)});
        }
    }

    // Buffers become the page's once it exists.
    void adoptPending()
    {
        bool waiting = false;
        for (auto& [id, page] : pages_) {
            if (page.pending.isEmpty())
                continue;
            if (!page.host->hasPage()) {
                waiting = true;
                continue;
            }
            for (const Page::Pending& p : std::as_const(page.pending)) {
                if (void* memory = page.host->adoptSharedBuffer(p.block, p.size, p.metadata, p.pageWritable))
                    page.buffers.insert(p.token, memory);
            }
            page.pending.clear();
        }
        if (waiting && !adopting_.isActive())
            adopting_.start();
        else if (!waiting)
            adopting_.stop();
    }

    // On the page's picture thread: the picture into a free slot (made
    // anew, larger, when it does not fit), told to the program; dropped
    // when every slot is still being read.
    static void handOver(Slots& pictures, HeldChannel& channel, WebEngineHost& host, qint32 id, const QImage& frame)
    {
        const QImage picture =
            frame.format() == QImage::Format_ARGB32_Premultiplied ? frame : frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const qint64 bytes = picture.sizeInBytes();
        if (bytes < 1)
            return;
        QMutexLocker lock(&pictures.lock);
        if (bytes > pictures.slotBytes) {
            unmapShared(pictures.memory, pictures.slotBytes * kSlots);
            pictures.memory = nullptr;
            pictures.slotBytes = 0;
            const int descriptor = makeSharedMemory(bytes * kSlots);
            void* memory = mapShared(descriptor, bytes * kSlots);
            if (!memory) {
                if (descriptor >= 0)
                    ::close(descriptor);
                return;
            }
            pictures.memory = memory;
            pictures.slotBytes = bytes;
            ++pictures.generation;
            std::fill(std::begin(pictures.busy), std::end(pictures.busy), false);
            channel.send(HeldMessage{HeldType::Frames, id,
                                     {heldNumber(pictures.generation), heldNumber(bytes), heldNumber(kSlots)}},
                         descriptor);
            ::close(descriptor);
        }
        int slot = 0;
        while (slot < kSlots && pictures.busy[slot])
            ++slot;
        if (slot == kSlots) {
            ++pictures.dropped;
            return;
        }
        std::memcpy(static_cast<char*>(pictures.memory) + slot * pictures.slotBytes, picture.constBits(), size_t(bytes));
        pictures.busy[slot] = true;
        channel.send(HeldMessage{HeldType::Frame, id,
                                 {heldNumber(pictures.generation), heldNumber(slot), heldNumber(picture.width()),
                                  heldNumber(picture.height()), heldNumber(picture.bytesPerLine()),
                                  heldNumber(qint64(host.framesPerSecond() * 1000)),
                                  heldNumber(host.framesReplaced() + pictures.dropped)}});
    }

    HeldChannel* channel_;
    std::map<qint32, Page> pages_;
    QTimer adopting_;
    QTimer renderers_;
};

} // namespace

} // namespace tolv::platform::web

int main(int argc, char** argv)
{
    int channel = -1;
    unsigned port = 0;
    QString application;
    QString organization;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument.startsWith("--channel="))
            channel = argument.mid(10).toInt();
        else if (argument.startsWith("--proxy-port="))
            port = argument.mid(13).toUInt();
        else if (argument.startsWith("--application="))
            application = QString::fromUtf8(argument.mid(14));
        else if (argument.startsWith("--organization="))
            organization = QString::fromUtf8(argument.mid(15));
    }
    if (channel < 0 || port == 0 || port > 65535)
        return 2;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    g_proxyPort = port;
    tolv::platform::web::prepareHeldPageProcess(quint16(port));
    // The pages' stored data lies where the program's own would.
    if (!application.isEmpty())
        QCoreApplication::setApplicationName(application);
    if (!organization.isEmpty())
        QCoreApplication::setOrganizationName(organization);
    QApplication app(argc, argv);
    qCInfo(tolv::platform::web::lcHeldProcess,
           "Held pages: their sockets reach only the guard proxy at 127.0.0.1:%u; no datagram socket", port);
    tolv::platform::web::HeldPageServer server(channel);
    return app.exec();
}
