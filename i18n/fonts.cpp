#include "i18n/fonts.h"

#include "i18n/languages.h"

#include <QtCore/QFile>
#include <QtCore/QResource>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>

namespace tolv::fonts {

namespace {

const char *const kFaces[] = {
    ":/fonts/NotoSansKR-Regular.otf",
    ":/fonts/NotoSansKR-Medium.otf",
    ":/fonts/NotoSansKR-Bold.otf",
};

bool isGuiApplication()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

// A face's bytes where they lie: the resource is stored uncompressed, so the
// bytes compiled into the program serve as they are, else read once.
QByteArray faceBytes(const QString &path)
{
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression && resource.data())
        return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size());
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Registered from their bytes, not by their resource names: Qt's FreeType
// faces belong to a thread, and a face registered by a resource name is
// read whole (about 16 MB) by every thread that first draws with it, while
// that thread holds the font database's lock, which the GUI thread needs
// for every text it lays out. Registered from bytes, each thread's face
// reads the same bytes in place.
bool registerFaces()
{
    if (QFontDatabase::families().contains(notoFamily()))
        return true; // installed on the machine already
    bool added = false;
    for (const char *face : kFaces) {
        const QByteArray bytes = faceBytes(QString::fromLatin1(face));
        if (!bytes.isEmpty() && QFontDatabase::addApplicationFontFromData(bytes) != -1)
            added = true;
    }
    return added;
}

// Registers once per process, and only in a GUI application.
bool bundledAvailable()
{
    if (!isGuiApplication())
        return false;
    static const bool available = registerFaces();
    return available;
}

// The built-in family leads unless Japanese or Chinese faces come first.
bool notoLeads()
{
    return bundledAvailable() && !nationalFacesFirst();
}

} // namespace

QString notoFamily()
{
    return QStringLiteral("Noto Sans KR");
}

bool ensureBundled()
{
    return bundledAvailable();
}

bool nationalFacesFirst()
{
    const QString language = i18n::current();
    return language == QLatin1String("ja") || language == QLatin1String("zh_CN");
}

QStringList uiFamilies()
{
    QStringList families;
    if (notoLeads())
        families << notoFamily();
    else if (isGuiApplication())
        families << QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    return families + i18n::cjkFallbackFamilies();
}

QStringList monospaceFamilies(const QString &preferred)
{
    QStringList families{preferred.isEmpty() ? QStringLiteral("Menlo") : preferred};
    if (notoLeads())
        families << notoFamily();
    return families + i18n::cjkFallbackFamilies();
}

QString cssFamilies()
{
    const QString language = i18n::current();
    if (language == QLatin1String("zh_CN"))
        return QStringLiteral("'PingFang SC','Microsoft YaHei UI','Microsoft YaHei','Noto Sans KR',system-ui,sans-serif");
    if (language == QLatin1String("ja"))
        return QStringLiteral("'Hiragino Sans','Yu Gothic UI','Meiryo','Noto Sans KR',system-ui,sans-serif");
    return QStringLiteral("'Noto Sans KR','Malgun Gothic','Apple SD Gothic Neo',system-ui,sans-serif");
}

} // namespace tolv::fonts
