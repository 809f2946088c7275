#include "platform/slideexport.h"

#include "platform/files.h"
#include "platform/slidedecks.h"

#include <QCollator>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QWaitCondition>

#include <algorithm>
#include <climits>
#include <limits>
#include <memory>
#include <vector>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tolv::platform {

namespace slides {

namespace {

QMutex toolsLock;
std::optional<Tools> toolsSet; // guarded by toolsLock

QString tr(const char* text)
{
    return QCoreApplication::translate("PowerPoint", text);
}

QString appName(App)
{
    // LibreOffice exports both kinds here.
    return QStringLiteral("LibreOffice");
}

QString findTool(const QString& name, const QStringList& places)
{
    const QString onPath = QStandardPaths::findExecutable(name);
    return onPath.isEmpty() ? QStandardPaths::findExecutable(name, places) : onPath;
}

// The last run of digits of a file's base name; -1 without one.
int slideNumber(const QFileInfo& file)
{
    static const QRegularExpression lastDigits(QStringLiteral("(\\d+)(?!.*\\d)"));
    const QRegularExpressionMatch match = lastDigits.match(file.completeBaseName());
    if (!match.hasMatch())
        return -1;
    bool ok = false;
    const int number = match.captured(1).toInt(&ok);
    return ok ? number : std::numeric_limits<int>::max();
}

} // namespace

Tools tools()
{
    {
        QMutexLocker locker(&toolsLock);
        if (toolsSet)
            return *toolsSet;
    }
    Tools found;
    found.soffice = findTool(QStringLiteral("soffice"),
                             {QStringLiteral("/usr/bin"), QStringLiteral("/usr/lib/libreoffice/program"),
                              QStringLiteral("/opt/libreoffice/program")});
    found.pdftoppm
        = findTool(QStringLiteral("pdftoppm"), {QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/bin")});
    return found;
}

void setTools(std::optional<Tools> tools)
{
    QMutexLocker locker(&toolsLock);
    toolsSet = std::move(tools);
}

App pickApp(const QString& path, bool powerPoint, bool keynote)
{
    const bool keynoteFile = QFileInfo(path).suffix().compare(QLatin1String("key"), Qt::CaseInsensitive) == 0;
    if (!keynoteFile && powerPoint)
        return App::PowerPoint;
    if (keynote)
        return App::Keynote;
    return App::None;
}

QString neededMessage(const QString& path)
{
    if (QFileInfo(path).suffix().compare(QLatin1String("key"), Qt::CaseInsensitive) == 0)
        return tr("Keynote 파일에는 LibreOffice가 필요합니다. 슬라이드를 PNG로 내보낸 뒤 사진 입력을 쓰세요.");
    return tr("LibreOffice가 필요합니다. 슬라이드를 PNG로 내보낸 뒤 사진 입력을 쓰세요.");
}

QString scriptError(App app, const QString& text)
{
    const QString name = appName(app);
    if (text.contains(QLatin1String("-1712")))
        return tr("%1이(가) 응답하지 않습니다 (시간 초과)").arg(name);
    if (text.contains(QLatin1String("-43")) || text.contains(QLatin1String("-10660")))
        return tr("%1이(가) 파일을 열거나 저장할 수 없습니다").arg(name);
    QString detail = failureLine(text);
    if (detail.isEmpty())
        detail = tr("알 수 없는 오류");
    return tr("%1에서 슬라이드를 내보내지 못했습니다: %2").arg(name, detail);
}

QString failureLine(const QString& text)
{
    // LibreOffice says what it could not do on a line of its own, often
    // after warnings of no consequence ("Warning: failed to launch javaldx
    // - java may not function correctly").
    static const QRegularExpression position(QStringLiteral("^\\d+:\\d+: "));
    static const QRegularExpression warning(QStringLiteral("^(warning|note|info)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression error(QStringLiteral("\\b(error|fatal|failed|cannot|could not|unable)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString firstOther;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        line.remove(position);
        line = line.trimmed();
        if (line.isEmpty() || warning.match(line).hasMatch())
            continue;
        if (error.match(line).hasMatch())
            return line;
        if (firstOther.isEmpty())
            firstOther = line;
    }
    return firstOther;
}

QStringList orderedSlides(const QString& folder)
{
    struct Slide {
        QString path;
        QString dir;
        int number;
    };
    const QDir root(folder);
    QList<Slide> found;
    QDirIterator it(folder, {QStringLiteral("*.png"), QStringLiteral("*.PNG")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (root.relativeFilePath(path).count(QLatin1Char('/')) > 1)
            continue;
        const QFileInfo info(path);
        found.append({path, info.path(), slideNumber(info)});
    }
    QCollator collator;
    collator.setNumericMode(true);
    std::sort(found.begin(), found.end(), [&collator](const Slide& a, const Slide& b) {
        if (a.dir != b.dir)
            return collator.compare(a.dir, b.dir) < 0;
        if (a.number != b.number)
            return a.number < b.number;
        return collator.compare(a.path, b.path) < 0;
    });
    QStringList paths;
    for (const Slide& slide : std::as_const(found))
        paths.append(slide.path);
    return paths;
}

QString exportFolder(const QString& path, bool held)
{
    const QFileInfo info(path);
    const QByteArray text = (info.absoluteFilePath() + info.lastModified().toString(Qt::ISODate)).toUtf8();
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex().left(12));
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation)
        + QStringLiteral("/%1-pptx-%2").arg(QCoreApplication::applicationName(), hash)
        + (held ? QStringLiteral("-held") : QString());
}

} // namespace slides

namespace {

using slides::App;

// The settings of the private profile of a held presentation's
// conversion: no content provider that reaches a network (http, https,
// WebDAV, FTP, CMIS), so that no linked picture, object, fill or sound of
// the file is fetched; links of files from untrusted places blocked; no
// macro runs.
const char kHeldProfile[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="BlockUntrustedRefererLinks" oor:op="fuse"><value>true</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="DisableMacrosExecution" oor:op="fuse"><value>true</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="MacroSecurityLevel" oor:op="fuse"><value>3</value></prop></item>
<item oor:path="/org.openoffice.ucb.Configuration/ContentProviders/Local/SecondaryKeys/Office/ProviderData"><node oor:name="Provider3" oor:op="remove"/></item>
<item oor:path="/org.openoffice.ucb.Configuration/ContentProviders/Local/SecondaryKeys/Office/ProviderData"><node oor:name="Provider4" oor:op="remove"/></item>
<item oor:path="/org.openoffice.ucb.Configuration/ContentProviders/Local/SecondaryKeys/Office/ProviderData"><node oor:name="Provider4a" oor:op="remove"/></item>
<item oor:path="/org.openoffice.ucb.Configuration/ContentProviders/Local/SecondaryKeys/Office/ProviderData"><node oor:name="Provider6" oor:op="remove"/></item>
<item oor:path="/org.openoffice.ucb.Configuration/ContentProviders/Local/SecondaryKeys/Office/ProviderData"><node oor:name="Provider12" oor:op="remove"/></item>
<item oor:path="/org.openoffice.ucb.Configuration/ContentProviders/Local/SecondaryKeys/Office/ProviderData"><node oor:name="Provider12a" oor:op="remove"/></item>
<item oor:path="/org.openoffice.ucb.Configuration/ContentProviders/Local/SecondaryKeys/Office/ProviderData"><node oor:name="Provider12b" oor:op="remove"/></item>
<item oor:path="/org.openoffice.ucb.Configuration/ContentProviders/Local/SecondaryKeys/Office/ProviderData"><node oor:name="Provider43" oor:op="remove"/></item>
</oor:items>
)";

// The largest presentation a held input converts.
constexpr qint64 kMaxHeldDeckBytes = qint64(512) * 1024 * 1024;

// Writes a decimal number and a character into buffer; the end.
char* decimal(char* at, unsigned long n, char after) noexcept
{
    char digits[24];
    int count = 0;
    do {
        digits[count++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (count > 0)
        *at++ = digits[--count];
    *at++ = after;
    return at;
}

bool writeProcFile(const char* path, const char* text, size_t size) noexcept
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text, size) == ssize_t(size);
    ::close(fd);
    return written;
}

// In the child (here and below only calls that are safe between fork and
// exec): maps the user to itself in the user namespace just made.
void mapUser(uid_t uid, gid_t gid) noexcept
{
    char map[64];
    writeProcFile("/proc/self/setgroups", "deny", 4);
    char* end = decimal(decimal(decimal(map, uid, ' '), uid, ' '), 1, '\n');
    writeProcFile("/proc/self/uid_map", map, size_t(end - map));
    end = decimal(decimal(decimal(map, gid, ' '), gid, ' '), 1, '\n');
    writeProcFile("/proc/self/gid_map", map, size_t(end - map));
}

// Namespaces of its own, directly or, for a user without the privilege,
// inside a user namespace of its own that maps the user to itself.
bool unshareOrAsUser(int flags, uid_t uid, gid_t gid) noexcept
{
    if (::unshare(flags) == 0)
        return true;
    if (::unshare(CLONE_NEWUSER | flags) != 0)
        return false;
    mapUser(uid, gid);
    return true;
}

// The file system a held conversion sees: an empty one of its own with the
// system's programs and libraries (read only), the few settings files the
// converter reads (fonts, the loader's cache, LibreOffice's registry),
// four devices, a /proc of its own processes, an empty /tmp and the export
// folder at its own path; nothing else of this computer, so that whatever
// the deck names (a linked object, picture or OLE link) reads nothing but
// the deck. Made in the parent; the child only walks it.
struct Sandbox {
    enum class Step : char {
        Folder,     // a folder made on the new root
        Link,       // a link on the new root to source's text
        BindRead,   // a folder of this computer, read only
        BindWrite,  // the export folder, writable
        BindDevice, // a device of this computer
        Proc,       // the process file system of its own processes
        Temporary,  // a folder anyone may write to (/tmp)
    };
    struct Action {
        Step step;
        int source; // into texts; -1 none
        int target; // into texts: a path on the new root
    };
    std::vector<QByteArray> texts;
    std::vector<Action> actions;
    int root = -1; // the empty folder the new root is mounted on
    int inside = -1; // the working folder inside
    // The conversion does not run without it (decks whose links cannot be
    // taken out).
    bool required = false;

    int text(const QByteArray& value)
    {
        texts.push_back(value);
        return int(texts.size() - 1);
    }
    QByteArray onRoot(const QByteArray& path) const { return texts.at(size_t(root)) + path; }
    // The folders leading to path (itself excluded) on the new root, made once each.
    void parents(const QByteArray& path)
    {
        for (qsizetype slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1)) {
            const QByteArray folder = onRoot(path.left(slash));
            if (std::none_of(actions.begin(), actions.end(), [&](const Action& a) {
                    return a.step == Step::Folder && texts.at(size_t(a.target)) == folder;
                }))
                actions.push_back({Step::Folder, -1, text(folder)});
        }
    }
    void add(Step step, const QByteArray& source, const QByteArray& path)
    {
        parents(path);
        if (step != Step::Link && step != Step::BindDevice)
            actions.push_back({Step::Folder, -1, text(onRoot(path))});
        actions.push_back({step, source.isNull() ? -1 : text(source), text(onRoot(path))});
    }
};

bool isUnder(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// The sandbox of a conversion in folder (which holds the empty folder
// "root" for the new root) with the converter at program.
Sandbox sandboxFor(const QString& folder, const QString& program)
{
    Sandbox box;
    box.root = box.text(QFile::encodeName(folder + QStringLiteral("/root")));
    box.inside = box.text(QFile::encodeName(folder));
    QStringList read{QStringLiteral("/usr")};
    for (const char* top : {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"}) {
        const QFileInfo info(QString::fromLatin1(top));
        char link[PATH_MAX];
        const ssize_t length = info.isSymLink() ? ::readlink(top, link, sizeof link - 1) : -1;
        if (length > 0)
            box.add(Sandbox::Step::Link, QByteArray(link, length), top); // as written: "usr/lib"
        else if (info.isDir())
            read.append(info.filePath());
    }
    // The converter's own folders where they lie elsewhere (LibreOffice
    // under /opt keeps its program folder beside its share folder).
    for (const QString& place : {QFileInfo(program).absolutePath(), QFileInfo(program).canonicalPath()}) {
        QString dir = place;
        if (QFileInfo(dir).fileName() == QLatin1String("program"))
            dir = QFileInfo(dir).absolutePath();
        if (!dir.isEmpty() && std::none_of(read.begin(), read.end(), [&](const QString& r) { return isUnder(dir, r); }))
            read.append(dir);
    }
    for (const char* settings : {"/etc/fonts", "/etc/ld.so.cache", "/etc/libreoffice", "/var/cache/fontconfig"}) {
        if (QFileInfo::exists(QString::fromLatin1(settings)))
            read.append(QString::fromLatin1(settings));
    }
    for (const QString& path : std::as_const(read)) {
        const QByteArray name = QFile::encodeName(path);
        if (QFileInfo(path).isDir())
            box.add(Sandbox::Step::BindRead, name, name);
        else
            box.add(Sandbox::Step::BindDevice, name, name); // a single file, bound read only below
    }
    for (const char* device : {"/dev/null", "/dev/zero", "/dev/random", "/dev/urandom"})
        box.add(Sandbox::Step::BindDevice, device, device);
    box.add(Sandbox::Step::Proc, QByteArray(), "/proc");
    box.add(Sandbox::Step::Temporary, QByteArray(), "/tmp");
    box.add(Sandbox::Step::BindWrite, QFile::encodeName(folder), QFile::encodeName(folder));
    return box;
}

// The flags of the mount at path that a bind mount of it must keep when it
// is made read only (a user namespace may not lift them).
unsigned long keptFlags(const char* path) noexcept
{
    struct statfs about;
    if (::statfs(path, &about) != 0)
        return 0;
    unsigned long flags = 0;
    if (about.f_flags & ST_NOSUID)
        flags |= MS_NOSUID;
    if (about.f_flags & ST_NODEV)
        flags |= MS_NODEV;
    if (about.f_flags & ST_NOEXEC)
        flags |= MS_NOEXEC;
    if (about.f_flags & ST_NOATIME)
        flags |= MS_NOATIME;
    if (about.f_flags & ST_NODIRATIME)
        flags |= MS_NODIRATIME;
    if (about.f_flags & ST_RELATIME)
        flags |= MS_RELATIME;
    return flags;
}

bool bindReadOnly(const char* source, const char* target, unsigned long more) noexcept
{
    if (::mount(source, target, nullptr, MS_BIND | more, nullptr) != 0)
        return false;
    return ::mount(nullptr, target, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | keptFlags(target), nullptr) == 0;
}

// Builds the sandbox's file system and makes it the root. Before the root
// changes a failure leaves the file system as it was.
bool enterSandbox(const Sandbox& box) noexcept
{
    const char* root = box.texts[size_t(box.root)].constData();
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    if (::mount("tmpfs", root, "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755,size=64m") != 0)
        return false;
    for (const Sandbox::Action& action : box.actions) {
        const char* target = box.texts[size_t(action.target)].constData();
        const char* source = action.source >= 0 ? box.texts[size_t(action.source)].constData() : nullptr;
        bool done = true;
        switch (action.step) {
        case Sandbox::Step::Folder:
            done = ::mkdir(target, 0755) == 0 || errno == EEXIST;
            break;
        case Sandbox::Step::Link:
            done = ::symlink(source, target) == 0;
            break;
        case Sandbox::Step::BindRead:
            done = bindReadOnly(source, target, MS_REC);
            break;
        case Sandbox::Step::BindWrite:
            done = ::mount(source, target, nullptr, MS_BIND, nullptr) == 0;
            break;
        case Sandbox::Step::BindDevice: {
            const int fd = ::open(target, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            done = fd >= 0 && ::close(fd) == 0 && ::mount(source, target, nullptr, MS_BIND, nullptr) == 0;
            // Devices stay writable (/dev/null); files are read only.
            struct stat kind;
            if (done && ::stat(source, &kind) == 0 && S_ISREG(kind.st_mode))
                done = ::mount(nullptr, target, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | keptFlags(target),
                               nullptr)
                    == 0;
            break;
        }
        case Sandbox::Step::Proc:
            done = ::mount("proc", target, "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) == 0;
            break;
        case Sandbox::Step::Temporary:
            done = ::chmod(target, 01777) == 0;
            break;
        }
        if (!done)
            return false;
    }
    // The new root: the old one goes, out of reach.
    if (::chdir(root) != 0 || ::syscall(SYS_pivot_root, ".", ".") != 0)
        return false;
    ::umount2(".", MNT_DETACH);
    return ::chdir(box.texts[size_t(box.inside)].constData()) == 0;
}

// In a pid namespace of its own the program runs in a child of this
// process: this one waits for it and ends as it ended. True in that child.
bool runBelow() noexcept
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0)
        return true;
    // The waiter keeps nothing open: the program's channels and the
    // report are its own.
    if (::close_range(3, ~0U, 0) != 0) {
        for (int fd = 3; fd < 4096; ++fd)
            ::close(fd);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        ::signal(WTERMSIG(status), SIG_DFL);
        ::kill(::getpid(), WTERMSIG(status));
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

// How the child of runTool was sealed, when it was asked to be.
struct Sealing {
    bool asked = false;
    const Sandbox* sandbox = nullptr; // a file system of its own too
    bool isolated = false; // a network of its own
    bool walled = false; // the sandbox's file system
    QString why; // when not isolated or not walled
};

// The exit status a child gives when a sandbox it required was not made.
constexpr int kNoSandbox = 126;

// In the child: a network of its own (loopback down), and with a sandbox
// also a mount, pid and IPC namespace and the sandbox's file system. Sends
// three bytes to fd: network 'y' or 'n', file system 'y' or 'n', then the
// failure's errno. Ends the child when the sandbox was required and not made.
void seal(int fd, const Sandbox* box, uid_t uid, gid_t gid) noexcept
{
    char answer[3] = {'n', 'n', 0};
    if (box && unshareOrAsUser(CLONE_NEWNS | CLONE_NEWNET | CLONE_NEWPID | CLONE_NEWIPC, uid, gid)) {
        answer[0] = 'y';
        if (!runBelow())
            ::_exit(kNoSandbox);
        if (enterSandbox(*box))
            answer[1] = 'y';
        else
            answer[2] = char(errno);
    } else if (unshareOrAsUser(CLONE_NEWNET, uid, gid)) {
        answer[0] = 'y';
    } else {
        answer[2] = char(errno);
    }
    [[maybe_unused]] const ssize_t sent = ::write(fd, answer, 3);
    // Nothing this process holds open reaches the program: no descriptor
    // leads outside the sandbox.
    if (box && ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        for (int open = 3; open < 4096; ++open)
            ::fcntl(open, F_SETFD, FD_CLOEXEC);
    }
    if (box && box->required && answer[1] != 'y')
        ::_exit(kNoSandbox);
}

// One program run to its end within the deadline. False with the message.
// With sealing->asked the program runs in a network of its own, with
// sealing->sandbox in the sandbox too (seal), which sealing then reports.
// *said (when given) gets what a program that ended well wrote on its
// standard error.
bool runTool(const QString& program, const QStringList& arguments, const slides::Tools& tools, App app,
             const QDeadlineTimer& deadline, QString* error, Sealing* sealing = nullptr,
             const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
             QString* said = nullptr)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());
    int report[2] = {-1, -1};
    const bool sealed = sealing && sealing->asked;
    if (sealed && ::pipe2(report, O_CLOEXEC) != 0) {
        *error = slides::scriptError(app, QStringLiteral("cannot make a pipe: %1").arg(qt_error_string(errno)));
        return false;
    }
    const int reportTo = report[1];
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    const Sandbox* box = sealed ? sealing->sandbox : nullptr;
    // A group of its own, so that a time-out ends the helpers it started
    // too; and a lower priority, so that the conversion yields to the frame
    // clock on a machine with few cores.
    process.setChildProcessModifier([sealed, box, reportTo, uid, gid] {
        ::setpgid(0, 0);
        [[maybe_unused]] const int niceness = ::nice(10);
        if (sealed)
            seal(reportTo, box, uid, gid);
    });
    process.start();
    const bool started = process.waitForStarted(tools.startMs);
    if (sealed) {
        // The child wrote before it started the program; its end of the
        // pipe closed with that start.
        ::close(report[1]);
        char answer[3] = {'n', 'n', 0};
        const bool heard = started && ::read(report[0], answer, 3) == 3;
        ::close(report[0]);
        sealing->isolated = heard && answer[0] == 'y';
        sealing->walled = heard && answer[1] == 'y';
        sealing->why = heard ? qt_error_string(int(uchar(answer[2]))) : QStringLiteral("no answer");
    }
    if (!started) {
        *error = QCoreApplication::translate("PowerPoint", "%1을(를) 시작할 수 없습니다: %2")
                     .arg(QFileInfo(program).fileName(), process.errorString());
        process.kill();
        process.waitForFinished(tools.killMs);
        return false;
    }
    const int left = int(std::clamp<qint64>(deadline.remainingTime(), 0, std::numeric_limits<int>::max()));
    if (!process.waitForFinished(left)) {
        if (process.processId() > 0)
            ::kill(-pid_t(process.processId()), SIGKILL);
        process.kill();
        process.waitForFinished(tools.killMs);
        *error = slides::scriptError(app, QStringLiteral("-1712"));
        return false;
    }
    if (box && box->required && !sealing->walled) {
        *error = slides::scriptError(
            app, QStringLiteral("this system gives the conversion of a presentation from the network no file "
                                "system of its own (%1)")
                     .arg(sealing->why));
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString text = QString::fromUtf8(process.readAllStandardError());
        // No line that says why: the exit status does.
        *error = slides::scriptError(app, process.exitStatus() == QProcess::NormalExit
                                              && slides::failureLine(text).isEmpty()
                                          ? QStringLiteral("exit status %1").arg(process.exitCode())
                                          : text);
        return false;
    }
    if (said)
        *said = QString::fromUtf8(process.readAllStandardError());
    return true;
}

// A staging folder is a real folder of this user's (never a link).
bool isOwnFolder(const QFileInfo& info)
{
    return !info.isSymLink() && info.isDir() && info.ownerId() == ::geteuid();
}

void removeOwnFolder(const QString& path)
{
    if (isOwnFolder(QFileInfo(path)))
        QDir(path).removeRecursively();
}

// The export folder may be used: it does not exist yet or is a folder of
// this user's. A name held by a link or by another user's file is left
// alone.
bool usableFolder(const QString& folder, QString* why)
{
    const QFileInfo info(folder);
    if (info.isSymLink() || (info.exists() && (!info.isDir() || info.ownerId() != ::geteuid()))) {
        *why = QStringLiteral("the export folder %1 is not this user's").arg(folder);
        return false;
    }
    return true;
}

// An export is built in a staging folder beside its export folder (so on
// the same file system), named after it: "<folder>.staging-<process id>-
// <random>". The earlier pictures stay in the export folder, untouched,
// until the new ones are all there.
QString stagingPrefix(const QString& folder)
{
    return QFileInfo(folder).fileName() + QStringLiteral(".staging-");
}

QString stagingName(const QString& folder)
{
    return folder + QStringLiteral(".staging-%1-%2")
                        .arg(qint64(::getpid()))
                        .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

// Removes the staging folders of folder that no export uses any more: this
// process's (it runs one export of a folder at a time, and that is the
// caller's) and those of processes that ended (a crash or a kill). A
// running process's stays, and so does anything that is no folder of this
// user's.
void removeStaleStaging(const QString& folder)
{
    const QString prefix = stagingPrefix(folder);
    const QDir parent(QFileInfo(folder).path());
    const QStringList names = parent.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!name.startsWith(prefix))
            continue;
        bool ok = false;
        const qint64 pid = name.mid(prefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
        if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max())
            continue;
        const bool running = pid != qint64(::getpid()) && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
        if (!running)
            removeOwnFolder(parent.filePath(name));
    }
}

// Makes a staging folder of folder with its sub-folder "slides", private to
// this user.
bool makeStaging(const QString& folder, QString* staging, QString* why)
{
    const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString name = stagingName(folder);
        if (!QDir().mkdir(name, owner))
            continue;
        *staging = name;
        if (QDir().mkdir(name + QStringLiteral("/slides"), owner))
            return true;
        break;
    }
    *why = QStringLiteral("the export folder %1 cannot be made").arg(folder);
    return false;
}

// Puts the staging folder in the export folder's place, in one step where
// the file system can (an exchange of the two), else by moving the export
// folder aside for a moment. staging then holds what the export folder held,
// or nothing, for the caller to remove. On failure the export folder is as
// it was.
bool moveIntoPlace(const QString& staging, const QString& folder, QString* why)
{
    const QByteArray from = QFile::encodeName(staging);
    const QByteArray to = QFile::encodeName(folder);
    struct stat there;
    if (::lstat(to.constData(), &there) != 0) {
        if (::rename(from.constData(), to.constData()) == 0)
            return true;
    } else if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
        return true;
    } else if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
        // No exchange on this file system.
        const QByteArray aside = QFile::encodeName(stagingName(folder));
        if (::rename(to.constData(), aside.constData()) == 0) {
            if (::rename(from.constData(), to.constData()) == 0) {
                removeOwnFolder(QFile::decodeName(aside));
                return true;
            }
            const int code = errno;
            ::rename(aside.constData(), to.constData());
            errno = code;
        }
    }
    *why = QStringLiteral("the slides cannot be moved into the export folder %1: %2")
               .arg(folder, qt_error_string(errno));
    return false;
}

// The private copy of a held presentation in its export folder: the bytes
// of the file opened, checked to be a presentation and converted as that
// kind, with its links to other files taken out where its kind allows.
struct HeldCopy {
    QString path; // the copy
    decks::Kind kind = decks::Kind::None;
    int dropped = 0; // links taken out
};

bool makeHeldCopy(const QString& path, const QString& folder, HeldCopy* copy, QString* why)
{
    QFile source;
    if (!files::openRegular(path, kMaxHeldDeckBytes, &source, why))
        return false;
    copy->kind = decks::kindOf(source);
    if (copy->kind == decks::Kind::None) {
        *why = QStringLiteral("not a presentation");
        return false;
    }
    copy->path = folder + QStringLiteral("/deck.") + decks::suffix(copy->kind);
    QFile target(copy->path);
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !target.setPermissions(QFile::ReadOwner | QFile::WriteOwner)) {
        *why = QStringLiteral("the private copy cannot be made");
        return false;
    }
    if (decks::canDropFileLinks(copy->kind))
        return decks::writeWithoutFileLinks(source, copy->kind, target, &copy->dropped, why);
    if (!source.seek(0)) {
        *why = QStringLiteral("the presentation cannot be read");
        return false;
    }
    char buffer[65536];
    for (;;) {
        const qint64 got = source.read(buffer, sizeof buffer);
        if (got < 0) {
            *why = QStringLiteral("the presentation cannot be read");
            return false;
        }
        if (got == 0)
            return true;
        if (target.write(buffer, got) != got) {
            *why = QStringLiteral("the private copy cannot be written");
            return false;
        }
    }
}

bool makePrivateProfile(const QString& profile)
{
    const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QFile settings(profile + QStringLiteral("/user/registrymodifications.xcu"));
    return QDir().mkdir(profile, owner) && QDir().mkdir(profile + QStringLiteral("/user"), owner)
        && settings.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        && settings.write(kHeldProfile, qint64(sizeof kHeldProfile - 1)) == qint64(sizeof kHeldProfile - 1);
}

// One conversion in the staging work work (which holds the empty work
// "slides"), as exportPowerPointSlides describes: the pictures end as
// Slide001.png, Slide002.png, ... in work, and nothing else is left there.
bool convertInto(const QString& path, const QString& work, int width, bool held, QStringList* slides,
                 QString* error)
{
    QString message;
    auto fail = [&](const QString& text) {
        *error = text;
        return false;
    };
    const QFileInfo file(path);
    const slides::Tools tools = slides::tools();
    const App app = slides::pickApp(path, true, true);
    const QString slidesFolder = work + QStringLiteral("/slides");
    const QString profile = work + QStringLiteral("/profile");
    QString why;
    Sealing sealing;
    Sandbox box;
    QString converted = file.absoluteFilePath();
    QStringList filter;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    if (held) {
        HeldCopy copy;
        if (!makeHeldCopy(path, work, &copy, &why)) {
            if (why == QLatin1String("not a presentation"))
                return fail(QCoreApplication::translate("PowerPoint", "파워포인트 파일이 없습니다: %1").arg(path));
            return fail(slides::scriptError(app, why));
        }
        converted = copy.path;
        filter << QStringLiteral("--infilter=") + decks::importFilter(copy.kind);
        if (!makePrivateProfile(profile) || !QDir().mkdir(work + QStringLiteral("/root"), owner)
            || !QDir().mkdir(work + QStringLiteral("/tmp"), owner)) {
            return fail(slides::scriptError(app, QStringLiteral("the private profile cannot be made")));
        }
        box = sandboxFor(work, tools.soffice);
        box.required = !decks::canDropFileLinks(copy.kind);
        sealing.asked = true;
        sealing.sandbox = &box;
        environment.insert(QStringLiteral("HOME"), work);
        environment.insert(QStringLiteral("TMPDIR"), work + QStringLiteral("/tmp"));
        if (copy.dropped > 0)
            qInfo("ZEVO: a held presentation's %d links to other files were taken out before its conversion",
                  copy.dropped);
    }
    const QDeadlineTimer deadline(tools.runMs);
    QString said;
    const bool ran = runTool(tools.soffice,
                             QStringList{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                                         QStringLiteral("--headless"), QStringLiteral("--invisible"),
                                         QStringLiteral("--norestore"), QStringLiteral("--nolockcheck")}
                                 + filter
                                 + QStringList{QStringLiteral("--convert-to"),
                                               held ? QStringLiteral("pdf:impress_pdf_Export") : QStringLiteral("pdf"),
                                               QStringLiteral("--outdir"), slidesFolder, converted},
                             tools, app, deadline, &message, &sealing, environment, &said);
    QDir(profile).removeRecursively();
    if (held) {
        QFile::remove(converted);
        QDir(work + QStringLiteral("/root")).removeRecursively();
        QDir(work + QStringLiteral("/tmp")).removeRecursively();
    }
    if (held && sealing.walled)
        qInfo("ZEVO: a held presentation's conversion ran with no network and a file system of its own (its "
              "private copy and the system's programs only)");
    else if (held && sealing.isolated)
        qWarning("ZEVO: a held presentation's conversion ran with no network and its links to other files taken "
                 "out, but on this computer's file system: this system gives it none of its own (%s)",
                 qUtf8Printable(sealing.why));
    else if (held)
        qWarning("ZEVO: a held presentation's conversion ran with its links taken out, but with the network: this "
                 "system gives it no network namespace (%s)",
                 qUtf8Printable(sealing.why));
    if (!ran)
        return fail(message);
    const QString pdf = slidesFolder + QLatin1Char('/') + QFileInfo(converted).completeBaseName() + QStringLiteral(".pdf");
    if (!QFileInfo(pdf).isFile()) {
        // LibreOffice ends well also when it converted nothing; it then
        // says why on a line of its own.
        return fail(slides::scriptError(app, slides::failureLine(said).isEmpty() ? QStringLiteral("-43") : said));
    }
    QStringList drawArguments{QStringLiteral("-png")};
    if (width > 0)
        drawArguments << QStringLiteral("-scale-to-x") << QString::number(width) << QStringLiteral("-scale-to-y")
                      << QStringLiteral("-1");
    drawArguments << pdf << slidesFolder + QStringLiteral("/Slide");
    if (!runTool(tools.pdftoppm, drawArguments, tools, app, deadline, &message))
        return fail(message);

    const QStringList ordered = slides::orderedSlides(work);
    if (ordered.isEmpty())
        return fail(QCoreApplication::translate("PowerPoint", "내보낸 슬라이드가 없습니다."));
    QStringList list;
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        const QString target = work + QStringLiteral("/Slide%1.png").arg(i + 1, 3, 10, QLatin1Char('0'));
        list.append(QFile::rename(ordered.at(i), target) ? target : ordered.at(i));
    }
    QDir(slidesFolder).removeRecursively();
    list.erase(std::remove_if(list.begin(), list.end(), [](const QString& p) { return !QFileInfo::exists(p); }),
               list.end());
    if (list.isEmpty())
        return fail(QCoreApplication::translate("PowerPoint", "내보낸 슬라이드가 없습니다."));
    *slides = list;
    return true;
}

// One export into its folder: built in a staging folder beside it, which
// takes the folder's place only once the export succeeded, so that the
// pictures of an earlier export stay in place, untouched, while it runs and
// when it fails; after a success the folder holds the new pictures only.
bool exportInto(const QString& path, const QString& folder, int width, bool held, QStringList* slides,
                QString* error)
{
    const App app = slides::pickApp(path, true, true);
    QString why;
    if (!usableFolder(folder, &why)) {
        *error = slides::scriptError(app, why);
        return false;
    }
    removeStaleStaging(folder);
    QString staging;
    if (!makeStaging(folder, &staging, &why)) {
        *error = slides::scriptError(app, why);
        return false;
    }
    // Whatever the staging folder holds at the end goes: a failed
    // conversion's work, or after the move what the export folder held.
    struct Remove {
        QString path;
        ~Remove() { removeOwnFolder(path); }
    } remove{staging};
    QStringList built;
    if (!convertInto(path, staging, width, held, &built, error))
        return false;
    if (!moveIntoPlace(staging, folder, &why)) {
        *error = slides::scriptError(app, why);
        return false;
    }
    QStringList list;
    for (const QString& picture : std::as_const(built)) {
        const QString placed = folder + picture.mid(staging.size());
        if (QFileInfo::exists(placed))
            list.append(placed);
    }
    if (list.isEmpty()) {
        *error = QCoreApplication::translate("PowerPoint", "내보낸 슬라이드가 없습니다.");
        return false;
    }
    *slides = list;
    return true;
}

// The exports running now, one a folder: a second export of a folder waits
// for the one running and takes its outcome, so that two inputs of one
// file never clear each other's folder.
struct Run {
    bool finished = false; // guarded by Runs::lock, as are the rest
    bool ok = false;
    QStringList slides;
    QString error;
};

struct Runs {
    QMutex lock;
    QWaitCondition ended;
    QHash<QString, std::shared_ptr<Run>> running; // by export folder
    int waiting = 0;
};

Runs& runs()
{
    static Runs all;
    return all;
}

} // namespace

int slides::exportsWaiting()
{
    Runs& all = runs();
    QMutexLocker locker(&all.lock);
    return all.waiting;
}

bool powerPointInstalled()
{
    const slides::Tools tools = slides::tools();
    return !tools.soffice.isEmpty() && !tools.pdftoppm.isEmpty();
}

bool exportPowerPointSlides(const QString& path, int width, QStringList* slides, QString* error, bool held)
{
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    const QFileInfo file(path);
    if (!file.isFile())
        return fail(QCoreApplication::translate("PowerPoint", "파워포인트 파일이 없습니다: %1").arg(path));
    const slides::Tools tools = slides::tools();
    const bool found = !tools.soffice.isEmpty() && !tools.pdftoppm.isEmpty();
    if (slides::pickApp(path, found, found) == App::None)
        return fail(slides::neededMessage(path));

    const QString folder = slides::exportFolder(path, held);
    Runs& all = runs();
    std::shared_ptr<Run> run;
    {
        QMutexLocker locker(&all.lock);
        if (const std::shared_ptr<Run> other = all.running.value(folder)) {
            ++all.waiting;
            while (!other->finished)
                all.ended.wait(&all.lock);
            --all.waiting;
            if (!other->ok)
                return fail(other->error);
            *slides = other->slides;
            return true;
        }
        run = std::make_shared<Run>();
        all.running.insert(folder, run);
    }
    QStringList list;
    QString message;
    const bool ok = exportInto(path, folder, width, held, &list, &message);
    {
        QMutexLocker locker(&all.lock);
        run->finished = true;
        run->ok = ok;
        run->slides = list;
        run->error = message;
        all.running.remove(folder);
        all.ended.wakeAll();
    }
    if (!ok)
        return fail(message);
    *slides = list;
    return true;
}

} // namespace tolv::platform
