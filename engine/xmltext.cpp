#include "engine/xmltext.h"

namespace tolv {

namespace {

// Whether XML 1.0 forbids the UTF-16 unit at position i of data (surrogates
// are allowed only as a complete pair); *pairLength tells how many units it takes.
bool isForbidden(const QChar* data, qsizetype size, qsizetype i, qsizetype* pairLength)
{
    const char16_t c = data[i].unicode();
    *pairLength = 1;
    if (c < 0x20)
        return c != 0x09 && c != 0x0a && c != 0x0d;
    if (c < 0xd800)
        return false;
    if (c <= 0xdbff) {
        if (i + 1 < size && QChar::isLowSurrogate(data[i + 1].unicode())) {
            *pairLength = 2;
            return false;
        }
        return true;
    }
    if (c <= 0xdfff)
        return true; // a low surrogate without its high half
    return c == 0xfffe || c == 0xffff;
}

qsizetype firstForbidden(const QString& text)
{
    const QChar* data = text.constData();
    const qsizetype size = text.size();
    qsizetype step = 1;
    for (qsizetype i = 0; i < size; i += step) {
        if (isForbidden(data, size, i, &step))
            return i;
    }
    return -1;
}

} // namespace

QString xmlClean(const QString& text)
{
    const qsizetype first = firstForbidden(text);
    if (first < 0)
        return text;
    QString out;
    out.reserve(text.size());
    out.append(text.constData(), first);
    const QChar* data = text.constData();
    const qsizetype size = text.size();
    qsizetype step = 1;
    for (qsizetype i = first; i < size; i += step) {
        if (!isForbidden(data, size, i, &step))
            out.append(data + i, step);
    }
    return out;
}

void appendXmlEscaped(QString& out, const QString& text)
{
    const QChar* data = text.constData();
    const qsizetype size = text.size();
    qsizetype step = 1;
    for (qsizetype i = 0; i < size; i += step) {
        if (isForbidden(data, size, i, &step))
            continue;
        if (step == 2) {
            out.append(data + i, 2);
            continue;
        }
        switch (data[i].unicode()) {
        case u'"': out += QLatin1String("&quot;"); break;
        case u'&': out += QLatin1String("&amp;"); break;
        case u'\'': out += QLatin1String("&apos;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        default: out += data[i];
        }
    }
}

QString xmlEscape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    appendXmlEscaped(out, text);
    return out;
}

void appendTruth(QString& out, bool value)
{
    out += value ? QLatin1String("True") : QLatin1String("False");
}

void appendAttribute(QString& out, QLatin1StringView name, const QString& value)
{
    out += u' ';
    out += name;
    out += QLatin1String("=\"");
    out += value;
    out += u'"';
}

} // namespace tolv
