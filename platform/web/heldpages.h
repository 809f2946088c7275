#pragma once
// tolv::platform::web::HeldPage: the page of a web host held to addresses
// elsewhere (WebHostOptions::elsewhereOnly: a Browser input a caller on the
// network gave), run in the held-page process.
//
// Why a process of its own: the web engine sends a page's real-time
// connections (WebRTC's STUN and TURN, over UDP and TCP, to whatever
// addresses the page names) from its own network code, around any proxy,
// and its switches that stop that hold for every page of a process, the
// call pages' too, which need them as they are. So held pages run in the
// program `zevo-heldpages` (heldpages_main.cpp): its engine sends real-time
// media only through a proxy (and has none it could use), looks up no
// names and sends everything through the held port of the program's guard
// proxy (platform/net/guardproxy.h), and its sockets are limited to that:
// no other socket of the Internet families can be opened, connected or sent
// from there. Whatever a held page's script does, its packets reach this
// computer only through the guard.
//
// HeldPageLink starts the process with the first held page and talks to it
// over a socket pair (heldchannel.h). The held pages share what they may
// take (HeldPageLimits): so many open at once, and so many of one network
// of callers (a page past either waits, its host's `failed` saying so, and
// opens when another closes that makes room for it) and so much
// memory, counted ten times a second from the process and every process it
// started (processMemory, platform/processtable.h): past that, the page
// that takes the most is closed, its host's `failed` saying why, and does
// not open again. The program's own pages run in the program and are not
// counted. A page's pictures come through shared
// memory (three slots, made there and sealed at their size); its shared
// buffers (the page's sound ring) are made here in shared memory and mapped
// there as well. When the process ends it is started again and every held
// page opened again in it (a few times a minute at most; past that they
// fail).
//
// Threads: a HeldPage is made, used and destroyed on the GUI thread, as its
// host. The link lives on its own thread "zevo.heldpages", which reads the
// process's messages and is the held pages' picture thread: onFrame and
// frameReady are called there; the host's other signals are emitted on the
// GUI thread.

#include "platform/web/webhost.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <memory>

namespace tolv::platform::web {

struct HeldPageState;

struct HeldPageLimits {
    int mostPages = 8;
    qint64 mostBytes = qint64(1) << 30;
    // Of those pages, the most one network's (WebHostOptions::network) open
    // at once: a page past its network's part waits as one past mostPages
    // does, and opens when one of its network's closes.
    int pagesPerNetwork = 2;
};
// Any thread. New limits hold from the next page and the next reading on
// (tests lower them).
HeldPageLimits heldPageLimits();
void setHeldPageLimits(const HeldPageLimits& limits);
// The texts a held page's host fails with: it waits for a place, or it was
// closed for the memory it took (in the program's language).
QString heldPageWaitingText();
QString heldPageOverMemoryText();

// One reading of the held pages' memory: every process of the held-page
// process's tree with its memory and parent, and each open page's content
// process and picture size.
struct HeldMemoryReading {
    qint64 heldProcess = 0;
    QHash<qint64, qint64> bytes;   // by process
    QHash<qint64, qint64> parents; // by process
    QHash<qint32, qint64> pageProcesses; // by page: its content process (0: not known yet)
    QHash<qint32, qint64> pagePixels;    // by page: width x height
    qint64 total() const;
};
// What to end when a reading is past mostBytes: the page that takes the
// most (its content process's memory and a share of the held-page
// process's own, by picture size; the newest of equals), or a content
// process that is no page's own (a frame of another site) when it takes
// more than any page. Nothing (both 0) within mostBytes.
struct HeldMemoryChoice {
    qint32 page = 0;
    qint64 process = 0;
};
HeldMemoryChoice chooseHeldToEnd(const HeldMemoryReading& reading, qint64 mostBytes);

// Whether this process is the held-page process (prepareHeldPageProcess).
bool isHeldPageProcess();
// Prepares the held-page process, in its main() before the application
// object exists, in place of prepareWebHosts: the host scheme, and the
// engine's switches that send everything through the guard proxy's held
// port on 127.0.0.1 (proxyPort), real-time media only through a proxy and
// look up no name.
void prepareHeldPageProcess(quint16 proxyPort);

// The held-page process's id, 0 while none runs (tests, status).
qint64 heldPageProcessId();

// The held-page program: ZEVO_HELD_PAGES_PROGRAM when set, else
// "zevo-heldpages" beside this program, else the one the build made.
QString heldPageProgram();

class HeldPage {
public:
    // host: the web host the page is for (its signals are emitted, its
    // onFrame called).
    HeldPage(WebHost* host, const WebHostOptions& options);
    ~HeldPage();
    HeldPage(const HeldPage&) = delete;
    HeldPage& operator=(const HeldPage&) = delete;

    void start(const QSize& size, const QString& address, const QString& styleSheet);
    void navigate(const QString& address);
    void goBack();
    void goForward();
    void reload();
    void resize(const QSize& size);
    void runScript(const QString& script, int id);
    void postMessage(const QString& text);
    void sendMouse(int kind, const QPoint& point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                   int wheelDelta);
    void sendKey(bool pressed, quint32 nativeKey, const QString& text, Qt::KeyboardModifiers modifiers,
                 bool autoRepeat);
    // Null before start.
    void* createSharedBuffer(qint64 size, const QString& metadata, bool pageWritable);
    void releaseSharedBuffer(void* memory);
    void releaseSharedBuffers();

    double framesPerSecond() const;
    qint64 framesReplaced() const;
    qint64 framesDelivered() const;
    QImage latestFrame() const;
    QSize pageSize() const;

private:
    std::shared_ptr<HeldPageState> state_;
};

} // namespace tolv::platform::web
