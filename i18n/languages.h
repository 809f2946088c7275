#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The seven user-interface languages. Every user-visible text is Korean in
// the source and translated at run time through the compiled-in catalogues
// ":/i18n/zevo_<code>.qm" (none for Korean) and the framework's own "qt_<code>"
// catalogue. Korean texts without a translation in the current catalogue
// are recorded for diagnostics.
//
// Threads: resolve, install and translateIn are called on the GUI thread;
// install runs once at start-up, before other threads read current().
// Translation, fillMarkers and the missing-lookup record work from any
// thread.
namespace tolv::i18n {

struct Language {
    QString code; // "ko", "en", "ja", "zh_CN", "de", "fr", "es"
    QString name; // native name, e.g. "한국어"
    QString tag;  // BCP 47 tag, e.g. "zh-CN"
};

// The seven languages in their fixed order.
const QList<Language> &languages();

bool isSupported(const QString &code);

// The native name, or the code itself for an unknown code.
QString nativeName(const QString &code);

// The language code for a locale tag ("en-US" -> "en", "zh-Hans-TW" ->
// "zh_CN"), or an empty text.
QString match(const QString &tag);

// The first code `match` finds in the tags, else "en".
QString fromPreferred(const QStringList &tags);

// The language of this run: the setting when it is one of the codes or
// matches one, else the first preferred system language that matches, else
// "en".
QString resolve(const QString &setting, const QStringList &preferred);

// Folders searched for the framework's "qt_<code>" catalogues.
QStringList qtTranslationDirs();

// Installs the catalogues of `code` ("en" for an unknown code); false when
// the application catalogue of a non-Korean language does not load.
bool install(const QString &code);

QString current();
QString currentBcp47();

// `source` translated into `code`, which need not be the current language
// (one catalogue load per call).
QString translateIn(const QString &code, const char *context, const char *source);

// Font families that cover Korean, Japanese and Chinese, national faces of
// the current language first.
QStringList cjkFallbackFamilies();

// Keys "context | source" of Korean texts that had no translation, in the
// order first seen, at most 2000.
QStringList missingLookups();
void clearMissingLookups();

// Fills {{tr:TEXT}} (HTML-escaped translation), {{trjs:TEXT}} (escaped for
// a JavaScript string literal) and {{LANG}} (current BCP 47 tag) in a UTF-8
// page, translating in `context`.
QByteArray fillMarkers(QByteArray page, const char *context);

} // namespace tolv::i18n
