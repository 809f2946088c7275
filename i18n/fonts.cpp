#include "i18n/fonts.h"

#include "i18n/languages.h"

#include <QtCore/QFile>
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

bool registerFaces()
{
    if (QFontDatabase::families().contains(notoFamily()))
        return true; // installed on the machine already
    bool added = false;
    for (const char *face : kFaces) {
        const QString path = QString::fromLatin1(face);
        if (QFile::exists(path) && QFontDatabase::addApplicationFont(path) != -1)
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
