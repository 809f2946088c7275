#include "callers/heldinputs.h"

#include "platform/files.h"
#include "platform/net/outsidefetch.h"
#include "platform/net/thiscomputer.h"
#include "platform/slidedecks.h"

#include <QFile>
#include <QUrl>

#include <mutex>

namespace tolv {

namespace {

// The host of "host:port", "[v6]:port", a bare host or address, or a URL
// (read with a scheme in front when it has none).
QString hostOf(const QString& address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return QString();
    if (text.contains(QLatin1String("://")))
        return QUrl(text, QUrl::TolerantMode).host();
    // A bare IPv6 address has colons of its own and no port.
    if (text.count(QLatin1Char(':')) > 1 && !text.startsWith(QLatin1Char('[')))
        return text;
    return QUrl(QStringLiteral("tcp://") + text, QUrl::TolerantMode).host();
}

void add(QStringList& hosts, const QString& host)
{
    if (!host.isEmpty() && !hosts.contains(host))
        hosts.append(host);
}

} // namespace

QStringList connectedHosts(const InputItem& item)
{
    QStringList hosts;
    switch (item.type) {
    case InputType::Stream:
        hosts = namedHosts(item.sourceParams);
        break;
    case InputType::OMT:
        if (item.omtSource.trimmed().startsWith(QLatin1String("omt://"), Qt::CaseInsensitive))
            add(hosts, hostOf(item.omtSource));
        break;
    case InputType::NDI:
        add(hosts, hostOf(item.ndiUrl));
        break;
    case InputType::VideoCall:
        if (item.call.mode)
            add(hosts, hostOf(item.call.connectAddress));
        break;
    default:
        break;
    }
    add(hosts, hostOf(item.ptzAddress));
    return hosts;
}

void noteTitlePictures(const TitleData& title)
{
    for (const TitleField& field : title.fields) {
        if (field.kind == TitleFieldKind::Image)
            noteCallersPicture(field.text);
    }
    notePresetPictures(title.presets);
}

void notePresetPictures(const QList<QStringList>& presets)
{
    // A title preset's value goes to a text or a picture field alike: every
    // one that is an address may be a picture.
    for (const QStringList& values : presets) {
        for (const QString& value : values)
            noteCallersPicture(value);
    }
}

void noteCallersPicture(const QString& text)
{
    if (text.contains(QLatin1String("://")))
        platform::net::noteCallerAddress(text.trimmed());
}

bool isCallersPicture(const QString& text)
{
    return text.contains(QLatin1String("://")) && platform::net::isCallerAddress(text.trimmed());
}

bool namesThisComputer(const InputItem& item)
{
    for (const QString& host : connectedHosts(item)) {
        if (!platform::net::mayBeElsewhere(host))
            return true;
    }
    return false;
}

namespace {

// The largest picture a held input's check reads the head of, and the
// largest presentation it looks into (as the sources and the export read them).
constexpr qint64 kMaxPictureBytes = qint64(256) * 1024 * 1024;
constexpr qint64 kMaxDeckBytes = qint64(512) * 1024 * 1024;

std::mutex mediaCheckLock;
HeldMediaCheck mediaCheck; // guarded by mediaCheckLock

} // namespace

void installHeldMediaCheck(HeldMediaCheck check)
{
    std::lock_guard lock(mediaCheckLock);
    mediaCheck = std::move(check);
}

bool heldFileOpens(const QString& path, HeldFile kind)
{
    switch (kind) {
    case HeldFile::Media: {
        HeldMediaCheck check;
        {
            std::lock_guard lock(mediaCheckLock);
            check = mediaCheck;
        }
        return check && check(path);
    }
    case HeldFile::Picture:
        return platform::files::isHeldPicture(path, kMaxPictureBytes);
    case HeldFile::Presentation: {
        QFile file;
        return platform::files::openRegular(path, kMaxDeckBytes, &file)
            && platform::decks::kindOf(file) != platform::decks::Kind::None;
    }
    }
    return false;
}

QString holdInputFiles(InputItem& item)
{
    switch (item.type) {
    case InputType::Video:
        return heldFileOpens(item.file, HeldFile::Media) ? QString() : item.file;
    case InputType::Image:
        return heldFileOpens(item.file, HeldFile::Picture) ? QString() : item.file;
    case InputType::VideoList:
        for (const QString& entry : std::as_const(item.listItems)) {
            if (!heldFileOpens(entry, HeldFile::Picture) && !heldFileOpens(entry, HeldFile::Media))
                return entry;
        }
        return QString();
    case InputType::ImageSequence:
        // Every picture is judged again as it is decoded.
        return item.listItems.isEmpty() || heldFileOpens(item.listItems.first(), HeldFile::Picture)
            ? QString()
            : item.listItems.first();
    case InputType::Photos: {
        QStringList pictures;
        for (const QString& entry : std::as_const(item.listItems)) {
            if (heldFileOpens(entry, HeldFile::Picture))
                pictures.append(entry);
        }
        if (pictures.isEmpty())
            return item.folder.isEmpty() ? QStringLiteral(".") : item.folder;
        if (pictures.size() != item.listItems.size()) {
            item.listItems = pictures;
            item.listEnabled = QList<bool>(pictures.size(), true);
            item.duration = pictures.size() - 1;
        }
        return QString();
    }
    case InputType::PowerPoint:
        return heldFileOpens(item.sourceFile, HeldFile::Presentation) ? QString() : item.sourceFile;
    default:
        return QString();
    }
}

} // namespace tolv
