#include "engine/xmltext.h"

#include <algorithm>
#include <cstring>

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

// Whether the four UTF-16 units in v are printable ASCII (U+0020 to U+007E
// or U+007F): none below U+0020 (adding 0x60 to each sets its bit 7) and
// none above U+007F.
inline bool printableAscii(quint64 v)
{
    constexpr quint64 kHigh = 0xff80ff80ff80ff80ULL;
    constexpr quint64 kBit7 = 0x0080008000800080ULL;
    return (v & kHigh) == 0 && ((v + 0x0060006000600060ULL) & kBit7) == kBit7;
}

qsizetype firstForbidden(const QString& text)
{
    const QChar* data = text.constData();
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        // Four units at a time while they are printable ASCII (most of a
        // document).
        if (i + 4 <= size) {
            quint64 four;
            std::memcpy(&four, data + i, sizeof four);
            if (printableAscii(four)) {
                i += 4;
                continue;
            }
        }
        qsizetype step = 1;
        if (isForbidden(data, size, i, &step))
            return i;
        i += step;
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

namespace {

// For each ASCII unit: 0 copied as it is, 1 to 5 the entity written in its
// place (kXmlEntities), -1 dropped (a control character XML does not allow).
struct XmlAsciiClasses {
    signed char of[128] = {};
    constexpr XmlAsciiClasses()
    {
        for (int c = 0; c < 0x20; ++c)
            of[c] = (c == 0x09 || c == 0x0a || c == 0x0d) ? 0 : -1;
        of[int('"')] = 1;
        of[int('&')] = 2;
        of[int('\'')] = 3;
        of[int('<')] = 4;
        of[int('>')] = 5;
    }
};
constexpr XmlAsciiClasses kXmlAsciiClasses;
// The entities, each in six units (the longest), and their lengths.
constexpr char16_t kXmlEntities[6][6] = {{},
                                      {u'&', u'q', u'u', u'o', u't', u';'},
                                      {u'&', u'a', u'm', u'p', u';'},
                                      {u'&', u'a', u'p', u'o', u's', u';'},
                                      {u'&', u'l', u't', u';'},
                                      {u'&', u'g', u't', u';'}};
constexpr int kXmlEntityLength[6] = {1, 6, 5, 6, 4, 4};

} // namespace

void appendXmlEscaped(QString& out, const QString& text)
{
    const QChar* data = text.constData();
    const qsizetype size = text.size();
    // First the length of what is written, then the units written in place:
    // a text of many entities costs no append per entity.
    qsizetype length = size;
    bool plain = true; // every unit is copied as it is
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c < 0x80) {
            const int kind = kXmlAsciiClasses.of[c];
            if (kind == 0)
                continue;
            length += kind < 0 ? -1 : kXmlEntityLength[kind] - 1;
        } else if (c < 0xd800) {
            continue;
        } else {
            qsizetype step = 1;
            if (isForbidden(data, size, i, &step)) {
                length -= 1;
                plain = false;
            } else if (step == 2) {
                ++i;
            }
            continue;
        }
        plain = false;
    }
    if (plain) {
        out += text;
        return;
    }
    const qsizetype start = out.size();
    // Six units more, so that the last entity may be stored whole.
    out.resize(start + length + 6);
    char16_t* to = reinterpret_cast<char16_t*>(out.data()) + start;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c < 0x80) {
            const int kind = kXmlAsciiClasses.of[c];
            if (kind == 0) {
                *to++ = c;
            } else if (kind > 0) {
                std::memcpy(to, kXmlEntities[kind], sizeof kXmlEntities[kind]);
                to += kXmlEntityLength[kind];
            }
        } else if (c < 0xd800) {
            *to++ = c;
        } else {
            qsizetype step = 1;
            if (isForbidden(data, size, i, &step))
                continue;
            *to++ = c;
            if (step == 2)
                *to++ = data[++i].unicode();
        }
    }
    out.resize(start + length);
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
