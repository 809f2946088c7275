/*
 * Checks how a language is chosen and installed, how missing translations are recorded, how page
 * markers are filled and which font families a language gets. i18n::install changes state for the
 * whole process: afterwards i18n::current, QCoreApplication::translate, the missing record and the
 * family lists answer for that language, so tests that depend on it install their own first. Two
 * tests read the English catalogue's XML through englishEntries and look its messages up in the
 * compiled catalogue, so source and compiled form are checked against each other. Everything runs
 * without a GUI application.
 */
#include "i18n/fonts.h"
#include "i18n/languages.h"

#include <QtCore/QFile>
#include <QtCore/QLibraryInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTranslator>
#include <QtCore/QXmlStreamReader>
#include <QtTest/QtTest>

using namespace tolv;

namespace {

// The Korean text is itself the lookup key, so it must match the catalogues' source text byte for
// byte. No argument is ever filled in, which is why %1 still stands in the expected translations.
const char kSharedBlockText[] = "공유 메모리 %1이(가) 이미 있고 더 작습니다 (다른 실행 중인 인스턴스?)";

// Answers fixed translations for the context "Page", like a catalogue would.
class PageTranslator : public QTranslator
{
public:
    // A null string means "not known here": Qt then asks the next installed translator and in the
    // end falls back to the source text.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "Page") != 0)
            return {};
        const QString s = QString::fromUtf8(source);
        if (s == QStringLiteral("제목"))
            return QStringLiteral("Title");
        // This answer holds a line break, double and single quotes, an ampersand, a tag and a
        // backslash, so one text exercises both the HTML and the script escaping in fillMarkers.
        if (s == QStringLiteral("위험"))
            return QStringLiteral("line one\nsay \"hi\" & <b>'x'\\ end");
        return {};
    }
    // A QTranslator without a loaded catalogue counts as empty. This one answers from code, so it
    // has to say otherwise.
    bool isEmpty() const override { return false; }
};

// One message of the English catalogue.
struct Entry {
    // Kept as UTF-8 bytes because QCoreApplication::translate takes char pointers; constData() can
    // be passed on directly while the entry lives.
    QByteArray context, source, comment;
    // True for a text with a count, which has a separate translation for each plural form.
    bool numerus = false;
};

// Every message of the English catalogue's source file, in file order;
// empty with *error set when it cannot be read.
QList<Entry> englishEntries(QString* error)
{
    // The macro must expand to a string literal, since QStringLiteral accepts nothing else.
    QFile file(QStringLiteral(ZEVO_EN_CATALOGUE));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.fileName();
        return {};
    }
    QList<Entry> entries;
    QXmlStreamReader xml(&file);
    // A context's name comes before its messages in the file, so the last name read applies to
    // every message until the next one.
    QByteArray context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText().toUtf8();
        } else if (xml.name() == QLatin1String("message")) {
            // The attributes have to be read here, before the reader moves on to the child
            // elements and they are gone.
            Entry entry{context, {}, {}, xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes")};
            // Visits the direct children of the message and ends at its closing tag. Children
            // other than source and comment must be skipped whole; otherwise the loop would step
            // into nested elements and end at the wrong closing tag.
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("source"))
                    entry.source = xml.readElementText().toUtf8();
                else if (xml.name() == QLatin1String("comment"))
                    entry.comment = xml.readElementText().toUtf8();
                else
                    xml.skipCurrentElement();
            }
            entries.append(entry);
        }
    }
    // A syntax error also ends the loop above. The entries read so far are dropped, so a caller
    // never mistakes part of the catalogue for all of it.
    if (xml.hasError()) {
        *error = xml.errorString();
        return {};
    }
    return entries;
}

} // namespace

// QtTest runs each private slot as a test. A slot with the suffix _data is run first to fill a
// table, and the slot without the suffix is then called once per row, fetching the columns by
// name.
class TstI18n : public QObject
{
    Q_OBJECT

private slots:
    void table()
    {
        QStringList codes;
        for (const i18n::Language &l : i18n::languages())
            codes << l.code;
        // Comparing whole lists pins the order as well as the set of languages.
        QCOMPARE(codes, (QStringList{"ko", "en", "ja", "zh_CN", "de", "fr", "es"}));
        QCOMPARE(i18n::nativeName(QStringLiteral("zh_CN")), QStringLiteral("简体中文"));
        // A code that is not in the table comes back unchanged as its own name.
        QCOMPARE(i18n::nativeName(QStringLiteral("pt")), QStringLiteral("pt"));
        QVERIFY(i18n::isSupported(QStringLiteral("zh_CN")));
        // Codes are matched exactly here, by case and by underscore. The lenient reading of tags
        // is left to i18n::match.
        QVERIFY(!i18n::isSupported(QStringLiteral("zh_cn")));
        QVERIFY(!i18n::isSupported(QStringLiteral("zh-CN")));
    }

    // An empty expected code means that no supported language fits the tag.
    void match_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("code");
        QTest::newRow("en-US") << "en-US" << "en";
        QTest::newRow("ko_KR") << "ko_KR" << "ko";
        // The script decides before the region: Hans gives simplified Chinese even with TW, while
        // Hant gives no match. Without a script the region decides, so TW, HK and MO find nothing
        // but CN and SG give zh_CN.
        QTest::newRow("zh-Hans-TW") << "zh-Hans-TW" << "zh_CN";
        QTest::newRow("zh-TW") << "zh-TW" << "";
        // Bare Chinese, with neither script nor region, counts as simplified, and the case of the
        // letters does not matter.
        QTest::newRow("ZH") << "ZH" << "zh_CN";
        QTest::newRow("pt-BR") << "pt-BR" << "";
        QTest::newRow("zh-Hant-HK") << "zh-Hant-HK" << "";
        QTest::newRow("zh_TW") << "zh_TW" << "";
        QTest::newRow("zh-CN") << "zh-CN" << "zh_CN";
        QTest::newRow("zh-HK") << "zh-HK" << "";
        QTest::newRow("zh-MO") << "zh-MO" << "";
        QTest::newRow("zh-SG") << "zh-SG" << "zh_CN";
        QTest::newRow("padded fr-CA") << "  fr-CA " << "fr";
        // The empty part between the two separators must not hide the language in front of it.
        QTest::newRow("doubled separators") << "de--AT" << "de";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("only separators") << "-_-" << "";
        // The language part has to match as a whole; sharing the first two letters with "ko" is
        // not enough.
        QTest::newRow("three letters") << "kor" << "";
        QTest::newRow("region alone") << "CN" << "";
    }
    void match()
    {
        QFETCH(QString, tag);
        QFETCH(QString, code);
        QCOMPARE(i18n::match(tag), code);
    }

    // The rows fix the order of choice: the setting if it matches, then the first preferred tag
    // that matches, then English.
    void resolve_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("code");
        QTest::newRow("empty follows the system") << "" << QStringList{"fr-CA", "en-US"} << "fr";
        QTest::newRow("exact code") << "zh_CN" << QStringList{} << "zh_CN";
        QTest::newRow("unknown setting, no system") << "xx" << QStringList{} << "en";
        QTest::newRow("unknown setting, system ko") << "xx" << QStringList{"ko-KR"} << "ko";
        QTest::newRow("trimmed code") << " ja " << QStringList{"en"} << "ja";
        QTest::newRow("setting as a tag") << "de-CH" << QStringList{"en"} << "de";
        QTest::newRow("setting wins over system") << "es" << QStringList{"ko"} << "es";
        // Neither pt-BR nor zh-Hant has a supported language, so the third tag wins, and "en"
        // behind it is not reached.
        QTest::newRow("first matching system tag") << "" << QStringList{"pt-BR", "zh-Hant", "de-AT", "en"} << "de";
        QTest::newRow("no match anywhere") << "" << QStringList{"pt-BR", "it"} << "en";
        QTest::newRow("nothing at all") << "" << QStringList{} << "en";
    }
    void resolve()
    {
        QFETCH(QString, setting);
        QFETCH(QStringList, preferred);
        QFETCH(QString, code);
        QCOMPARE(i18n::resolve(setting, preferred), code);
    }

    void fromPreferred()
    {
        // English is the answer even when there is nothing to choose from.
        QCOMPARE(i18n::fromPreferred({}), QStringLiteral("en"));
        QCOMPARE(i18n::fromPreferred({QStringLiteral("xx"), QStringLiteral("ja-JP")}), QStringLiteral("ja"));
    }

    void qtTranslationDirs()
    {
        const QStringList dirs = i18n::qtTranslationDirs();
        const QString exeDir = QCoreApplication::applicationDirPath();
        // The order matters as much as the entries: the directory beside the program comes first
        // and Qt's own last. value() gives an empty string for a missing index, so a short list
        // fails a comparison instead of stopping the program.
        QCOMPARE(dirs.value(0), exeDir + QStringLiteral("/translations"));
        // cleanPath resolves the step upwards: /a/bin/../Resources/translations becomes
        // /a/Resources/translations.
        QCOMPARE(dirs.value(1), QDir::cleanPath(exeDir + QStringLiteral("/../Resources/translations")));
        QCOMPARE(dirs.value(2), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        QCOMPARE(dirs.size(), 3);
    }

    // Korean needs no application catalogue but still looks for qt_ko.
    void installKorean()
    {
        // Whether Qt's Korean catalogue is present depends on the machine, so its absence only
        // skips the last check. When it is there, the message must be announced before install,
        // and the test fails if the message never comes.
        const bool haveQtKo = QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qt_ko.qm");
        if (haveQtKo)
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Qt translations: .*/qt_ko\\.qm$")));
        QVERIFY(i18n::install(QStringLiteral("ko")));
        QCOMPARE(i18n::current(), QStringLiteral("ko"));
        QCOMPARE(i18n::currentBcp47(), QStringLiteral("ko"));
        // Without an application catalogue the lookup falls through to the source text, which is
        // already Korean.
        QCOMPARE(QCoreApplication::translate("SharedBlock", kSharedBlockText), QString::fromUtf8(kSharedBlockText));
        // The skip comes this late so that the checks above still count on a machine without the
        // file.
        if (!haveQtKo)
            QSKIP("Qt's Korean catalogue is not installed (qt6-translations-l10n)");
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("취소"));
    }

    // Only the beginning of each translation is compared, enough to tell the languages apart
    // without pinning the whole sentence.
    void installEachCatalogue_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expectedStart");
        QTest::newRow("en") << "en" << "Shared memory %1 already exists and is smaller";
        QTest::newRow("ja") << "ja" << "共有メモリ %1";
        QTest::newRow("zh_CN") << "zh_CN" << "共享内存 %1";
        QTest::newRow("de") << "de" << "Gemeinsamer Speicher %1";
        QTest::newRow("fr") << "fr" << "La mémoire partagée %1";
        QTest::newRow("es") << "es" << "La memoria compartida %1";
    }
    void installEachCatalogue()
    {
        QFETCH(QString, code);
        QFETCH(QString, expectedStart);
        // From here to the end of the row any warning fails the test, so install must find and
        // load its catalogue without complaint.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        QVERIFY(i18n::install(code));
        QCOMPARE(i18n::current(), code);
        QVERIFY(QCoreApplication::translate("SharedBlock", kSharedBlockText).startsWith(expectedStart));
    }

    // Every English text, as the compiled catalogue answers it, keeps the
    // leading and trailing blanks of its Korean source: " 초" after a number
    // is " s", "예: " before an example is "e.g. ". English may add blanks
    // of its own. A text with a count is checked in each of its forms.
    void englishKeepsTheSourceBlanks()
    {
        // The error is checked before the list, since an unreadable file also gives an empty list.
        QString error;
        const QList<Entry> entries = englishEntries(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Guards against passing on next to nothing, as would happen if the wrong file were read.
        QVERIFY(entries.size() > 1000);
        QVERIFY(i18n::install(QStringLiteral("en")));
        // Returns the run of blanks at one end of a text, as text and not as a count, so that the
        // kind of blank is compared too. For " 초" the leading run is one space and the trailing
        // run is empty; a text of blanks alone is returned whole from either side.
        const auto blanks = [](const QString& text, bool leading) {
            qsizetype n = 0;
            if (leading) {
                while (n < text.size() && text.at(n).isSpace())
                    ++n;
                return text.left(n);
            }
            while (n < text.size() && text.at(text.size() - 1 - n).isSpace())
                ++n;
            return text.right(n);
        };
        int withBlanks = 0;
        // Every failing text is collected and shown at once, instead of stopping at the first.
        QStringList lost;
        for (const Entry& entry : std::as_const(entries)) {
            const QString source = QString::fromUtf8(entry.source);
            const QString lead = blanks(source, true);
            const QString trail = blanks(source, false);
            if (lead.isEmpty() && trail.isEmpty())
                continue;
            ++withBlanks;
            // The counts 1 and 2 ask for the English singular and plural. For texts without a
            // count, -1 is the value translate itself uses by default.
            for (int n : entry.numerus ? QList<int>{1, 2} : QList<int>{-1}) {
                const QString english = QCoreApplication::translate(
                    entry.context.constData(), entry.source.constData(),
                    entry.comment.isEmpty() ? nullptr : entry.comment.constData(), n);
                // A prefix and suffix test lets English have more blanks than the source. An empty
                // lead or trail matches anything, so only the side that has blanks is really
                // tested.
                if (!english.startsWith(lead) || !english.endsWith(trail))
                    lost << QStringLiteral("%1 | \"%2\" -> \"%3\"")
                                .arg(QString::fromUtf8(entry.context), source, english);
            }
        }
        // Fails if no source had blanks at all, in which case the loop would have proved nothing.
        QVERIFY(withBlanks > 0);
        QVERIFY2(lost.isEmpty(), qPrintable(lost.join(QLatin1Char('\n'))));
    }

    // The file windows' filter for any file reads one way in English, as
    // often as its source holds it.
    void allFilesFilterReadsOneWay()
    {
        QString error;
        const QList<Entry> entries = englishEntries(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(i18n::install(QStringLiteral("en")));
        const QString korean = QStringLiteral("모든 파일 (*)");
        const QString english = QStringLiteral("All Files (*)");
        int filters = 0;
        QStringList other;
        for (const Entry& entry : entries) {
            const QString source = QString::fromUtf8(entry.source);
            if (!source.contains(korean))
                continue;
            ++filters;
            const QString shown
                = QCoreApplication::translate(entry.context.constData(), entry.source.constData(),
                                              entry.comment.isEmpty() ? nullptr : entry.comment.constData());
            // Occurrences are counted, not just found: a source that holds the filter twice must
            // show the English wording twice.
            if (shown.count(english) != source.count(korean))
                other << QStringLiteral("%1 | %2").arg(QString::fromUtf8(entry.context), shown);
        }
        // A lower bound, so that the test cannot pass because the Korean wording changed and
        // nothing matched any more.
        QVERIFY(filters >= 10);
        QVERIFY2(other.isEmpty(), qPrintable(other.join(QLatin1Char('\n'))));
    }

    void unknownCodeInstallsEnglish()
    {
        // Installing an unsupported code still succeeds; what becomes current is English, not the
        // code that was asked for.
        QVERIFY(i18n::install(QStringLiteral("pt")));
        QCOMPARE(i18n::current(), QStringLiteral("en"));
        QCOMPARE(i18n::currentBcp47(), QStringLiteral("en"));
    }

    // Missing Korean texts are recorded once each; English sources and found
    // translations are not; a new install starts a fresh record.
    void missingLookups()
    {
        QVERIFY(i18n::install(QStringLiteral("en")));
        QVERIFY(i18n::missingLookups().isEmpty());
        // The same lookup is made twice on purpose: the expected list below holds it once.
        QCOMPARE(QCoreApplication::translate("Ctx", "없는 문장"), QStringLiteral("없는 문장"));
        QCOMPARE(QCoreApplication::translate("Ctx", "없는 문장"), QStringLiteral("없는 문장"));
        // A null context is recorded as an empty one, hence the entry that begins with a blank and
        // a bar.
        QCOMPARE(QCoreApplication::translate(nullptr, "ㅋ 자모"), QStringLiteral("ㅋ 자모"));
        QCOMPARE(QCoreApplication::translate("Ctx", "English only"), QStringLiteral("English only"));
        // Japanese text stays out of the record just as English does; only texts with Korean
        // letters count as missing.
        QCOMPARE(QCoreApplication::translate("Ctx", "日本語だけ"), QStringLiteral("日本語だけ"));
        QCOMPARE(QCoreApplication::translate("SharedBlock", kSharedBlockText).left(13), QStringLiteral("Shared memory"));
        // Entries are in the order of their first lookup.
        QCOMPARE(i18n::missingLookups(), (QStringList{"Ctx | 없는 문장", " | ㅋ 자모"}));

        QVERIFY(i18n::install(QStringLiteral("de")));
        QVERIFY(i18n::missingLookups().isEmpty());
        QCOMPARE(QCoreApplication::translate("X", "가"), QStringLiteral("가"));
        QCOMPARE(i18n::missingLookups().size(), 1);
        i18n::clearMissingLookups();
        QVERIFY(i18n::missingLookups().isEmpty());
    }

    void missingLookupsAreBounded()
    {
        QVERIFY(i18n::install(QStringLiteral("en")));
        // Makes 2100 different keys, 100 more than the record holds. The first 2000 stay and later
        // ones are dropped, so the last key kept is number 1999.
        for (int i = 0; i < 2100; ++i)
            QCoreApplication::translate("Bound", QStringLiteral("한 %1").arg(i).toUtf8().constData());
        const QStringList keys = i18n::missingLookups();
        QCOMPARE(keys.size(), 2000);
        QCOMPARE(keys.first(), QStringLiteral("Bound | 한 0"));
        QCOMPARE(keys.last(), QStringLiteral("Bound | 한 1999"));
    }

    // Korean source text is never recorded in a Korean run: no catalogue.
    void nothingRecordedInKoreanRun()
    {
        QVERIFY(i18n::install(QStringLiteral("ko")));
        QCoreApplication::translate("Ctx", "한국어 원문");
        QVERIFY(i18n::missingLookups().isEmpty());
    }

    void translateIn()
    {
        // English stays installed throughout; translateIn must answer for the language it is
        // given, not for this one.
        QVERIFY(i18n::install(QStringLiteral("en")));
        QVERIFY(i18n::translateIn(QStringLiteral("de"), "SharedBlock", kSharedBlockText)
                    .startsWith(QStringLiteral("Gemeinsamer Speicher")));
        QVERIFY(i18n::translateIn(QStringLiteral("en"), "SharedBlock", kSharedBlockText)
                    .startsWith(QStringLiteral("Shared memory")));
        QCOMPARE(i18n::translateIn(QStringLiteral("ko"), "SharedBlock", kSharedBlockText),
                 QString::fromUtf8(kSharedBlockText));
        QCOMPARE(i18n::translateIn(QStringLiteral("fr"), "Nowhere", "번역 없음"), QStringLiteral("번역 없음"));
        // An unknown code gives the source text here, unlike install, which turns to English.
        QCOMPARE(i18n::translateIn(QStringLiteral("xx"), "SharedBlock", kSharedBlockText),
                 QString::fromUtf8(kSharedBlockText));
        QCOMPARE(i18n::current(), QStringLiteral("en")); // nothing installed by the way
    }

    // A language's own faces come first and the others follow in the order Korean, Japanese,
    // Chinese. Many ideographs share one code point across these languages, so the first family
    // that has a glyph decides its regional shape.
    void cjkFallbackOrder_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("families");
        const QStringList kr{"Apple SD Gothic Neo"};
        const QStringList ja{"Hiragino Sans", "Hiragino Kaku Gothic ProN"};
        const QStringList zh{"PingFang SC", "Hiragino Sans GB"};
        QTest::newRow("ko") << "ko" << kr + ja + zh;
        QTest::newRow("de") << "de" << kr + ja + zh;
        QTest::newRow("ja") << "ja" << ja + kr + zh;
        QTest::newRow("zh_CN") << "zh_CN" << zh + kr + ja;
    }
    void cjkFallbackOrder()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, families);
        i18n::install(code);
        QCOMPARE(i18n::cjkFallbackFamilies(), families);
    }

    void pageWithoutMarkersIsUntouched()
    {
        // The two bytes that are not UTF-8 would be lost if the page were decoded and encoded
        // again, so equality shows it is passed through as bytes. Single or separated braces do
        // not make a marker.
        const QByteArray page("<html>\xff\xfe not UTF-8 {LANG} { {tr:x}</html>");
        QCOMPARE(i18n::fillMarkers(page, "Page"), page);
    }

    void fillMarkers()
    {
        QVERIFY(i18n::install(QStringLiteral("zh_CN")));
        PageTranslator page;
        // Installed after the catalogue, so Qt asks it first; for other contexts its null answer
        // passes the lookup on.
        QCoreApplication::installTranslator(&page);
        const QByteArray in = QByteArrayLiteral(
            "<html lang=\"{{LANG}}\"><h1>{{tr:제목}}</h1><p>{{tr:위험}}</p>"
            "<script>var s = \"{{trjs:위험}}\"; var l = '{{LANG}}';</script>"
            "{{tr:없는 말}}|{{trjs:}}|{{tr:plain <b>}}|{{other:x}}</html>");
        const QByteArray out = i18n::fillMarkers(in, "Page");
        // Removed before the first comparison, because a failing QCOMPARE leaves the function at
        // once.
        QCoreApplication::removeTranslator(&page);

        // The language marker gives the form with a hyphen, zh-CN. An untranslated text is filled
        // in as its source, still escaped; an empty trjs marker yields nothing, and a marker of an
        // unknown kind is left as it stands.
        const QString expected = QStringLiteral(
            "<html lang=\"zh-CN\"><h1>Title</h1><p>line one\nsay &quot;hi&quot; &amp; &lt;b&gt;'x'\\ end</p>"
            "<script>var s = \"line one\\nsay \\\"hi\\\" & \\u003cb>\\'x\\'\\\\ end\"; var l = 'zh-CN';</script>"
            "없는 말||plain &lt;b&gt;|{{other:x}}</html>");
        QCOMPARE(QString::fromUtf8(out), expected);
        // "plain <b>" was not translated either, but it has no Korean letters and so is not
        // recorded.
        QCOMPARE(i18n::missingLookups(), QStringList{QStringLiteral("Page | 없는 말")});
    }

    void langMarkerFollowsInstall()
    {
        QVERIFY(i18n::install(QStringLiteral("ko")));
        // The marker follows the language installed at the time of the call, so a page has to be
        // filled again after a change of language.
        QCOMPARE(i18n::fillMarkers("{{LANG}}", "Page"), QByteArray("ko"));
        QVERIFY(i18n::install(QStringLiteral("es")));
        QCOMPARE(i18n::fillMarkers("<{{LANG}}>", "Page"), QByteArray("<es>"));
    }

    // Without a GUI application the built-in family is never registered.
    void fontsWithoutGui()
    {
        QVERIFY(i18n::install(QStringLiteral("ko")));
        // With nothing registered, the interface families must be exactly the fallback list, and
        // the monospace list the same behind its fixed face.
        QVERIFY(!fonts::ensureBundled());
        QVERIFY(!fonts::uiFamilies().contains(fonts::notoFamily()));
        QCOMPARE(fonts::uiFamilies(), i18n::cjkFallbackFamilies());
        QCOMPARE(fonts::monospaceFamilies(), (QStringList{"Menlo"} + i18n::cjkFallbackFamilies()));
        // A family passed in goes to the front of the list.
        QCOMPARE(fonts::monospaceFamilies(QStringLiteral("DejaVu Sans Mono")).first(),
                 QStringLiteral("DejaVu Sans Mono"));
    }

    void cssFamilies_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("css");
        QTest::addColumn<bool>("nationalFirst");
        // Korean and the languages without faces of their own share this list; only Japanese and
        // Chinese put national faces ahead of the Korean ones.
        const QString korean = "'Noto Sans KR','Malgun Gothic','Apple SD Gothic Neo',system-ui,sans-serif";
        QTest::newRow("ko") << "ko" << korean << false;
        QTest::newRow("fr") << "fr" << korean << false;
        QTest::newRow("ja") << "ja"
                            << "'Hiragino Sans','Yu Gothic UI','Meiryo','Noto Sans KR',system-ui,sans-serif" << true;
        QTest::newRow("zh_CN")
            << "zh_CN" << "'PingFang SC','Microsoft YaHei UI','Microsoft YaHei','Noto Sans KR',system-ui,sans-serif"
            << true;
    }
    void cssFamilies()
    {
        QFETCH(QString, code);
        QFETCH(QString, css);
        QFETCH(bool, nationalFirst);
        i18n::install(code);
        QCOMPARE(fonts::cssFamilies(), css);
        QCOMPARE(fonts::nationalFacesFirst(), nationalFirst);
    }
};

// Creates a QCoreApplication only, the condition fontsWithoutGui relies on.
QTEST_GUILESS_MAIN(TstI18n)
#include "tst_i18n.moc"
