#include "platform/slideexport.h"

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
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <limits>

#include <cerrno>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/types.h>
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
    static const QRegularExpression position(QStringLiteral("^\\d+:\\d+: "));
    QString detail = text.trimmed().section(QLatin1Char('\n'), 0, 0);
    detail.remove(position);
    detail = detail.trimmed();
    if (detail.isEmpty())
        detail = tr("알 수 없는 오류");
    return tr("%1에서 슬라이드를 내보내지 못했습니다: %2").arg(name, detail);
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

QString exportFolder(const QString& path)
{
    const QFileInfo info(path);
    const QByteArray text = (info.absoluteFilePath() + info.lastModified().toString(Qt::ISODate)).toUtf8();
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex().left(12));
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation)
        + QStringLiteral("/%1-pptx-%2").arg(QCoreApplication::applicationName(), hash);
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

// In the child, between fork and exec (only calls that are safe there): a
// network namespace of its own, whose only interface, loopback, is down,
// so that nothing it starts reaches any address; made directly or, for a
// user without the privilege, inside a user namespace of its own that maps
// the user to itself. Sends two bytes to fd: 'y' or 'n', then the failure's
// errno.
void leaveTheNetwork(int fd, uid_t uid, gid_t gid) noexcept
{
    char answer[2] = {'y', 0};
    if (::unshare(CLONE_NEWNET) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0) {
            char map[64];
            writeProcFile("/proc/self/setgroups", "deny", 4);
            char* end = decimal(decimal(decimal(map, uid, ' '), uid, ' '), 1, '\n');
            writeProcFile("/proc/self/uid_map", map, size_t(end - map));
            end = decimal(decimal(decimal(map, gid, ' '), gid, ' '), 1, '\n');
            writeProcFile("/proc/self/gid_map", map, size_t(end - map));
        } else {
            answer[0] = 'n';
            answer[1] = char(errno);
        }
    }
    [[maybe_unused]] const ssize_t sent = ::write(fd, answer, 2);
}

// How the child of runTool left the network, when it was asked to.
struct Sealing {
    bool asked = false;
    bool isolated = false;
    QString why; // when not isolated
};

// One program run to its end within the deadline. False with the message.
// With sealing->asked the program runs in a network of its own
// (leaveTheNetwork), which sealing then reports.
bool runTool(const QString& program, const QStringList& arguments, const slides::Tools& tools, App app,
             const QDeadlineTimer& deadline, QString* error, Sealing* sealing = nullptr)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());
    int report[2] = {-1, -1};
    const bool seal = sealing && sealing->asked;
    if (seal && ::pipe2(report, O_CLOEXEC) != 0) {
        *error = slides::scriptError(app, QStringLiteral("cannot make a pipe: %1").arg(qt_error_string(errno)));
        return false;
    }
    const int reportTo = report[1];
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    // A group of its own, so that a time-out ends the helpers it started
    // too; and a lower priority, so that the conversion yields to the frame
    // clock on a machine with few cores.
    process.setChildProcessModifier([seal, reportTo, uid, gid] {
        ::setpgid(0, 0);
        [[maybe_unused]] const int niceness = ::nice(10);
        if (seal)
            leaveTheNetwork(reportTo, uid, gid);
    });
    process.start();
    const bool started = process.waitForStarted(tools.startMs);
    if (seal) {
        // The child wrote before it started the program; its end of the
        // pipe closed with that start.
        ::close(report[1]);
        char answer[2] = {'n', 0};
        const bool heard = started && ::read(report[0], answer, 2) == 2;
        ::close(report[0]);
        sealing->isolated = heard && answer[0] == 'y';
        sealing->why = heard ? qt_error_string(int(uchar(answer[1]))) : QStringLiteral("no answer");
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
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = slides::scriptError(app, QString::fromUtf8(process.readAllStandardError()));
        return false;
    }
    return true;
}

// Makes the export folder afresh, private to this user. A name held by a
// link or by another user's file is left alone.
bool freshFolder(const QString& folder, QString* why)
{
    const QFileInfo info(folder);
    if (info.isSymLink() || (info.exists() && (!info.isDir() || info.ownerId() != ::geteuid()))) {
        *why = QStringLiteral("the export folder %1 is not this user's").arg(folder);
        return false;
    }
    if (info.exists() && !QDir(folder).removeRecursively()) {
        *why = QStringLiteral("the export folder %1 cannot be cleared").arg(folder);
        return false;
    }
    const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    if (!QDir().mkdir(folder, owner) || !QDir().mkdir(folder + QStringLiteral("/slides"), owner)) {
        *why = QStringLiteral("the export folder %1 cannot be made").arg(folder);
        return false;
    }
    return true;
}

} // namespace

bool powerPointInstalled()
{
    const slides::Tools tools = slides::tools();
    return !tools.soffice.isEmpty() && !tools.pdftoppm.isEmpty();
}

bool exportPowerPointSlides(const QString& path, int width, QStringList* slides, QString* error, bool held)
{
    QString message;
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
    const App app = slides::pickApp(path, found, found);
    if (app == App::None)
        return fail(slides::neededMessage(path));

    const QString folder = slides::exportFolder(path);
    const QString slidesFolder = folder + QStringLiteral("/slides");
    const QString profile = folder + QStringLiteral("/profile");
    QString why;
    if (!freshFolder(folder, &why))
        return fail(slides::scriptError(app, why));

    Sealing sealing;
    if (held) {
        sealing.asked = true;
        const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        QFile settings(profile + QStringLiteral("/user/registrymodifications.xcu"));
        if (!QDir().mkdir(profile, owner) || !QDir().mkdir(profile + QStringLiteral("/user"), owner)
            || !settings.open(QIODevice::WriteOnly | QIODevice::NewOnly)
            || settings.write(kHeldProfile, qint64(sizeof kHeldProfile - 1)) != qint64(sizeof kHeldProfile - 1)) {
            QDir(profile).removeRecursively();
            return fail(slides::scriptError(app, QStringLiteral("the private profile cannot be made")));
        }
        settings.close();
    }
    const QDeadlineTimer deadline(tools.runMs);
    const bool converted
        = runTool(tools.soffice,
                  {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                   QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--norestore"),
                   QStringLiteral("--nolockcheck"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                   QStringLiteral("--outdir"), slidesFolder, file.absoluteFilePath()},
                  tools, app, deadline, &message, &sealing);
    QDir(profile).removeRecursively();
    if (held && sealing.isolated)
        qInfo("ZEVO: a held presentation's conversion ran with no network (a network namespace of its own) and its "
              "linked content blocked");
    else if (held)
        qWarning("ZEVO: a held presentation's conversion ran with its linked content blocked, but with the network: "
                 "this system gives it no network namespace (%s)",
                 qUtf8Printable(sealing.why));
    if (!converted)
        return fail(message);
    const QString pdf = slidesFolder + QLatin1Char('/') + file.completeBaseName() + QStringLiteral(".pdf");
    if (!QFileInfo(pdf).isFile())
        return fail(slides::scriptError(app, QStringLiteral("-43")));
    QStringList drawArguments{QStringLiteral("-png")};
    if (width > 0)
        drawArguments << QStringLiteral("-scale-to-x") << QString::number(width) << QStringLiteral("-scale-to-y")
                      << QStringLiteral("-1");
    drawArguments << pdf << slidesFolder + QStringLiteral("/Slide");
    if (!runTool(tools.pdftoppm, drawArguments, tools, app, deadline, &message))
        return fail(message);

    const QStringList ordered = slides::orderedSlides(folder);
    if (ordered.isEmpty())
        return fail(QCoreApplication::translate("PowerPoint", "내보낸 슬라이드가 없습니다."));
    QStringList list;
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        const QString target = folder + QStringLiteral("/Slide%1.png").arg(i + 1, 3, 10, QLatin1Char('0'));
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

} // namespace tolv::platform
