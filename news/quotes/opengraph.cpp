/*
 * Reads article details out of a page's meta tags and fills a quote card's empty fields with them.
 * parseOpenGraph works in stages: cut the bytes to the head, settle the charset, decode, then scan
 * the meta tags and their attributes with the patterns below, cleaning the values it keeps.
 * applyOpenGraph takes the finished record, writes into blank fields and reports their names. The
 * two share no state beyond the record.
 */
#include "news/quotes/opengraph.h"

#include "news/core/sourcelabel.h"
#include "news/quotes/quotemodel.h"
#include "platform/textcut.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace tolv::news {

namespace {

const QRegularExpression& charsetPattern()
{
    // Matches both a charset attribute and the older form in which the charset stands inside the
    // content text, as in content="text/html; charset=euc-kr", because the quote before the name
    // is optional.
    static const QRegularExpression re(QStringLiteral(R"re(<meta[^>]+charset\s*=\s*["']?([A-Za-z0-9_\-]+))re"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& metaPattern()
{
    static const QRegularExpression re(QStringLiteral(R"re(<meta\b([^>]*)>)re"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& attributePattern()
{
    // Group 1 is the name. The value lands in group 3 when double-quoted, 4 when single-quoted and
    // 5 when bare; group 2 still has the quotes on it.
    static const QRegularExpression re(QStringLiteral(R"re(([A-Za-z_:\-]+)\s*=\s*("([^"]*)"|'([^']*)'|([^\s"'>]+)))re"));
    return re;
}

const QRegularExpression& referencePattern()
{
    static const QRegularExpression re(QStringLiteral(R"re(&#(x[0-9A-Fa-f]+|[0-9]+);)re"));
    return re;
}

const QRegularExpression& publishedPattern()
{
    // The time part is optional: a bare date leaves groups 4 and 5 uncaptured. Seconds and zone
    // offset are not read, so T09:30:00+09:00 gives 09 and 30, the clock time as the page wrote
    // it.
    static const QRegularExpression re(QStringLiteral(R"re(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2}))?)re"));
    return re;
}

QString decodePage(const QByteArray& bytes, const QString& charset)
{
    // UTF-8 needs no decoder. A charset name that QStringDecoder does not know falls through to
    // UTF-8 as well, so a page still gives text.
    if (!charset.isEmpty() && charset.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) != 0
        && charset.compare(QLatin1String("utf8"), Qt::CaseInsensitive) != 0) {
        QStringDecoder decoder(charset.toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return QString::fromUtf8(bytes);
}

// Numeric character references (1 to U+10FFFF; any other disappears), then
// the named ones, "&amp;" last, then white space simplified.
QString cleaned(const QString& content)
{
    QString out;
    qsizetype from = 0;
    auto it = referencePattern().globalMatch(content);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Copies the plain text between the previous reference and this one; the tail after the
        // last reference follows the loop.
        out += QStringView(content).mid(from, m.capturedStart() - from);
        const QString digits = m.captured(1);
        bool ok = false;
        // A leading x means hexadecimal: "x41" and "65" both give the letter A. A number too large
        // for uint clears ok, and the reference is dropped.
        const uint code = digits.startsWith(u'x') ? digits.mid(1).toUInt(&ok, 16) : digits.toUInt(&ok, 10);
        if (ok && code >= 1 && code <= 0x10FFFF) {
            const char32_t c = code;
            out += QString::fromUcs4(&c, 1);
        }
        from = m.capturedEnd();
    }
    out += QStringView(content).mid(from);
    out.replace(QLatin1String("&quot;"), QLatin1String("\""));
    out.replace(QLatin1String("&apos;"), QLatin1String("'"));
    out.replace(QLatin1String("&lt;"), QLatin1String("<"));
    out.replace(QLatin1String("&gt;"), QLatin1String(">"));
    out.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    // Done last so that an escaped reference is decoded once: "&amp;lt;" ends as the text "&lt;",
    // not as "<".
    out.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return out.simplified();
}

bool blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

bool hasArticleInfo(const OpenGraph& og)
{
    return !og.siteName.isEmpty() || !og.title.isEmpty() || !og.image.isEmpty() || !og.publishedTime.isEmpty();
}

OpenGraph parseOpenGraph(const QByteArray& page, const QString& charset)
{
    // Cut while still bytes, before the charset is known; the limit is therefore in bytes, not
    // characters.
    QByteArray head = page.left(kOpenGraphPageBytes);
    if (const qsizetype end = head.indexOf("</head"); end >= 0)
        head.truncate(end);
    QString named = charset.trimmed();
    // Latin-1 maps each byte to one character, so the ASCII charset tag can be searched before the
    // real encoding is known. A charset given by the caller wins over the tag.
    if (named.isEmpty())
        named = charsetPattern().match(QString::fromLatin1(head)).captured(1);
    const QString text = decodePage(head, named);

    OpenGraph og;
    auto it = metaPattern().globalMatch(text);
    while (it.hasNext()) {
        const QString tag = it.next().captured(1);
        QString key;
        QString content;
        auto attributes = attributePattern().globalMatch(tag);
        while (attributes.hasNext()) {
            const QRegularExpressionMatch a = attributes.next();
            const QString name = a.captured(1).toLower();
            // The start position tells an unmatched group (-1) from a matched empty one, so
            // content="" gives an empty value instead of falling through to the next group.
            const QString value = a.capturedStart(3) >= 0 ? a.captured(3)
                                  : a.capturedStart(4) >= 0 ? a.captured(4)
                                                            : a.captured(5);
            if (name == QLatin1String("content"))
                content = value;
            else if (name == QLatin1String("property") || name == QLatin1String("name"))
                key = value.trimmed().toLower();
        }
        if (key.isEmpty())
            continue;
        QString* field = nullptr;
        if (key == QLatin1String("og:site_name"))
            field = &og.siteName;
        else if (key == QLatin1String("og:title"))
            field = &og.title;
        else if (key == QLatin1String("og:image") || key == QLatin1String("og:image:url"))
            field = &og.image;
        else if (key == QLatin1String("article:published_time"))
            field = &og.publishedTime;
        else if (key == QLatin1String("article:author"))
            field = &og.author;
        else if (key == QLatin1String("article:section"))
            field = &og.section;
        // The first non-empty value wins. A tag whose content was empty leaves the field open for
        // a later tag with the same key.
        if (!field || !field->isEmpty())
            continue;
        const QString value = cleaned(content);
        // Some pages name the author by a profile address; skipping it lets a later tag supply a
        // real name.
        if (field == &og.author && value.startsWith(QLatin1String("http"), Qt::CaseInsensitive))
            continue;
        *field = value;
    }
    return og;
}

QStringList applyOpenGraph(const OpenGraph& og, QuoteSettings& s)
{
    QStringList filled;
    // White space alone counts as blank, so such a field is filled too.
    if (blank(s.source.provider) && !og.siteName.isEmpty()) {
        s.source.provider = platform::cutShownText(og.siteName, 16);
        filled << QStringLiteral("outlet");
    }
    if (blank(s.headline) && !og.title.isEmpty()) {
        s.headline = og.title;
        filled << QStringLiteral("headline");
    }
    if (blank(s.section) && !og.section.isEmpty()) {
        s.section = og.section;
        filled << QStringLiteral("section");
    }
    if (blank(s.source.author) && !og.author.isEmpty()) {
        // The source label keeps at most 20 characters of an author.
        s.source.author = platform::cutShownText(og.author, 20);
        filled << QStringLiteral("reporter");
    }
    // Date and time come from one match but are filled independently: a card that has a date can
    // still gain the time, and the other way round.
    const QRegularExpressionMatch m = publishedPattern().match(og.publishedTime.trimmed());
    if (m.hasMatch()) {
        SourceDate date;
        // A year below 1 stands for no date. Digits that parseSourceDate refuses leave the date as
        // it was.
        if (s.source.date.year < 1
            && parseSourceDate(QStringLiteral("%1-%2-%3").arg(m.captured(1), m.captured(2), m.captured(3)), &date)) {
            s.source.date = date;
            filled << QStringLiteral("date");
        }
        if (blank(s.time) && m.capturedStart(4) >= 0) {
            s.time = m.captured(4) + u':' + m.captured(5);
            filled << QStringLiteral("time");
        }
    }
    // The current article's stored copy in the list follows it.
    if (!filled.isEmpty())
        syncArticle(s);
    return filled;
}

} // namespace tolv::news
