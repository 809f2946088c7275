/*
 * Picks the interface language, loads its catalogues and answers text lookups for it. The code
 * that resolve() settles on goes to install(), which replaces the two translators and sets
 * g_current; currentBcp47(), translateIn() and the fallback font order then follow that global.
 * ZevoTranslator sits in Qt's lookup chain and notes untranslated Korean texts in a store with its
 * own mutex, which install() empties. g_current and the translator pointers have no lock, so
 * install() has to be done before other threads read them.
 */
#include "i18n/languages.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QLibraryInfo>
#include <QtCore/QMutex>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QTranslator>

// The compiled-in catalogues live in a resource bundle of this library;
// registering it again is harmless.
static void registerCatalogues()
{
    // The macro declares a global function, so this helper has to stay outside every namespace.
    Q_INIT_RESOURCE(zevo_i18n);
}

namespace tolv::i18n {

namespace {

constexpr int kMaxMissing = 2000;

// `keys` answers whether a text was seen, `order` keeps the sequence of first sightings. Both
// change together under `mutex`, so they hold the same entries.
struct MissingStore {
    QMutex mutex;
    QSet<QString> keys;
    QStringList order;
};

MissingStore &missing()
{
    static MissingStore store;
    return store;
}

// A Korean character in UTF-8: Hangul syllables (lead bytes 0xEA to 0xED)
// or Hangul compatibility letters (0xE3 0x84 to 0xE3 0x86).
bool hasKorean(const char *text)
{
    // Continuation bytes lie in 0x80 to 0xBF and so never pass for a lead byte. "한" is ED 95 9C
    // and matches at once; "ㄱ" is E3 84 B1 and needs the second byte. Reading p[1] stays inside
    // the text: at worst it is the closing zero, which fails the range test.
    for (const auto *p = reinterpret_cast<const unsigned char *>(text); *p; ++p) {
        if (*p >= 0xEA && *p <= 0xED)
            return true;
        if (*p == 0xE3 && p[1] >= 0x84 && p[1] <= 0x86)
            return true;
    }
    return false;
}

// The application's translator: answers like the framework's and records
// the Korean source texts it has no translation for.
class ZevoTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        const QString answer = QTranslator::translate(context, sourceText, disambiguation, n);
        // The empty answer is handed on unchanged, since it makes Qt ask the next translator and
        // at last fall back to the source text.
        if (!sourceText || !answer.isEmpty() || !hasKorean(sourceText))
            return answer;
        const QString key = QString::fromUtf8(context ? context : "") + QStringLiteral(" | ")
                            + QString::fromUtf8(sourceText);
        MissingStore &store = missing();
        QMutexLocker lock(&store.mutex);
        // Once the store is full, new texts are dropped and the earliest ones stay.
        if (store.order.size() < kMaxMissing && !store.keys.contains(key)) {
            store.keys.insert(key);
            store.order.append(key);
        }
        return answer;
    }
};

// Korean needs no translator, so this value is right even before install() has run.
QString g_current = QStringLiteral("ko");
QTranslator *g_appTranslator = nullptr;
QTranslator *g_qtTranslator = nullptr;

QString catalogue(const QString &code)
{
    return QStringLiteral(":/i18n/zevo_%1.qm").arg(code);
}

// Taken by reference so that the global itself becomes null; a second call then does nothing.
void removeTranslator(QTranslator *&translator)
{
    if (!translator)
        return;
    QCoreApplication::removeTranslator(translator);
    delete translator;
    translator = nullptr;
}

QString escapeForScript(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\n': out += QLatin1String("\\n"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\'': out += QLatin1String("\\'"); break;
        case '\\': out += QLatin1String("\\\\"); break;
        // Keeps a "</script>" inside a translation from ending the page's script element.
        case '<': out += QLatin1String("\\u003c"); break;
        default: out += c; break;
        }
    }
    return out;
}

} // namespace

const QList<Language> &languages()
{
    static const QList<Language> table{
        {QStringLiteral("ko"), QStringLiteral("한국어"), QStringLiteral("ko")},
        {QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("en")},
        {QStringLiteral("ja"), QStringLiteral("日本語"), QStringLiteral("ja")},
        {QStringLiteral("zh_CN"), QStringLiteral("简体中文"), QStringLiteral("zh-CN")},
        {QStringLiteral("de"), QStringLiteral("Deutsch"), QStringLiteral("de")},
        {QStringLiteral("fr"), QStringLiteral("Français"), QStringLiteral("fr")},
        {QStringLiteral("es"), QStringLiteral("Español"), QStringLiteral("es")},
    };
    return table;
}

bool isSupported(const QString &code)
{
    for (const Language &l : languages()) {
        if (l.code == code)
            return true;
    }
    return false;
}

QString nativeName(const QString &code)
{
    for (const Language &l : languages()) {
        if (l.code == code)
            return l.name;
    }
    return code;
}

// Case and separator don't matter: "de_AT" becomes "de-at" and gives "de". For Chinese the script
// is tested before the region, so "zh-Hans-TW" gives "zh_CN" while "zh-TW" gives nothing, as
// Traditional Chinese has no catalogue here.
QString match(const QString &tag)
{
    QString t = tag.trimmed().toLower();
    t.replace(QLatin1Char('_'), QLatin1Char('-'));
    const QStringList parts = t.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    const QString &language = parts.first();
    if (language == QLatin1String("zh")) {
        const QStringList rest = parts.mid(1);
        if (rest.contains(QLatin1String("hant")))
            return {};
        if (rest.contains(QLatin1String("hans")))
            return QStringLiteral("zh_CN");
        if (rest.contains(QLatin1String("tw")) || rest.contains(QLatin1String("hk")) || rest.contains(QLatin1String("mo")))
            return {};
        return QStringLiteral("zh_CN");
    }
    for (const Language &l : languages()) {
        if (l.code == language)
            return l.code;
    }
    return {};
}

// A tag without a match is passed over: "zh-TW", "ja-JP" gives "ja".
QString fromPreferred(const QStringList &tags)
{
    for (const QString &tag : tags) {
        const QString code = match(tag);
        if (!code.isEmpty())
            return code;
    }
    return QStringLiteral("en");
}

QString resolve(const QString &setting, const QStringList &preferred)
{
    const QString trimmed = setting.trimmed();
    if (isSupported(trimmed))
        return trimmed;
    const QString matched = match(trimmed);
    if (!matched.isEmpty())
        return matched;
    // Reached with an empty setting too, since match() finds nothing in it.
    return fromPreferred(preferred);
}

QStringList qtTranslationDirs()
{
    QStringList dirs;
    // applicationDirPath() needs an application object. The order counts, because install() stops
    // at the first folder whose catalogue loads.
    if (QCoreApplication::instance()) {
        const QString exeDir = QCoreApplication::applicationDirPath();
        dirs << exeDir + QStringLiteral("/translations")
             << QDir::cleanPath(exeDir + QStringLiteral("/../Resources/translations"));
    }
    dirs << QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    dirs.removeDuplicates();
    return dirs;
}

bool install(const QString &code)
{
    const QString language = isSupported(code) ? code : QStringLiteral("en");

    // The old translators go first, so that no text of the former language shows through where the
    // new catalogue has a gap.
    removeTranslator(g_appTranslator);
    removeTranslator(g_qtTranslator);
    clearMissingLookups();
    registerCatalogues();

    bool ok = true;
    if (language != QLatin1String("ko")) {
        auto *translator = new ZevoTranslator;
        if (translator->load(catalogue(language))) {
            QCoreApplication::installTranslator(translator);
            g_appTranslator = translator;
        } else {
            // The language still becomes current below; its application texts then appear in
            // Korean.
            delete translator;
            ok = false;
        }
    }

    // Qt asks the translator installed last first, so this catalogue answers before the
    // application's. Finding none leaves the result unchanged.
    for (const QString &dir : qtTranslationDirs()) {
        auto *translator = new QTranslator;
        if (translator->load(QStringLiteral("qt_") + language, dir)) {
            QCoreApplication::installTranslator(translator);
            g_qtTranslator = translator;
            qInfo("Qt translations: %s", qUtf8Printable(translator->filePath()));
            break;
        }
        delete translator;
    }

    g_current = language;
    return ok;
}

QString current()
{
    return g_current;
}

QString currentBcp47()
{
    for (const Language &l : languages()) {
        if (l.code == g_current)
            return l.tag;
    }
    return QStringLiteral("en");
}

QString translateIn(const QString &code, const char *context, const char *source)
{
    if (code == g_current)
        return QCoreApplication::translate(context, source);
    // A plain, never installed translator serves this one lookup, so the current language stays
    // and a gap isn't recorded as missing.
    if (code != QLatin1String("ko")) {
        registerCatalogues();
        QTranslator translator;
        if (translator.load(catalogue(code))) {
            const QString text = translator.translate(context, source);
            return text.isEmpty() ? QString::fromUtf8(source) : text;
        }
    }
    return QString::fromUtf8(source);
}

// All five families appear in each order. Japanese and Chinese share code points for many
// characters, so the family named first decides which national shapes are drawn.
QStringList cjkFallbackFamilies()
{
    const QStringList japanese{QStringLiteral("Hiragino Sans"), QStringLiteral("Hiragino Kaku Gothic ProN")};
    const QStringList chinese{QStringLiteral("PingFang SC"), QStringLiteral("Hiragino Sans GB")};
    const QString korean = QStringLiteral("Apple SD Gothic Neo");
    if (g_current == QLatin1String("zh_CN"))
        return chinese + QStringList{korean} + japanese;
    if (g_current == QLatin1String("ja"))
        return japanese + QStringList{korean} + chinese;
    return QStringList{korean} + japanese + chinese;
}

QStringList missingLookups()
{
    MissingStore &store = missing();
    QMutexLocker lock(&store.mutex);
    // The copy is made before the lock is released.
    return store.order;
}

void clearMissingLookups()
{
    MissingStore &store = missing();
    QMutexLocker lock(&store.mutex);
    store.keys.clear();
    store.order.clear();
}

QByteArray fillMarkers(QByteArray page, const char *context)
{
    if (!page.contains("{{"))
        return page;
    // The text ends at the first "}", so a source text can't contain one.
    static const QRegularExpression marker(QStringLiteral("\\{\\{(tr|trjs):([^}]*)\\}\\}"));
    const QString text = QString::fromUtf8(page);
    QString out;
    out.reserve(text.size());
    // `last` is the end of the previous marker. In "<b>{{tr:저장}}</b>" the marker spans 3 to 12:
    // "<b>" is copied, then the translation, and "</b>" after the loop.
    qsizetype last = 0;
    for (auto it = marker.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        const QByteArray source = m.captured(2).toUtf8();
        const QString translated = QCoreApplication::translate(context, source.constData());
        out += m.captured(1) == QLatin1String("tr") ? translated.toHtmlEscaped() : escapeForScript(translated);
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    // Done last, so a {{LANG}} inside a translation is filled as well.
    out.replace(QStringLiteral("{{LANG}}"), currentBcp47());
    return out.toUtf8();
}

} // namespace tolv::i18n
