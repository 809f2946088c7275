#include "platform/textcut.h"

#include <QtCore/QTextBoundaryFinder>

#include <algorithm>

namespace tolv::platform {

QString cutText(const QString& text, qsizetype most)
{
    if (text.size() <= most)
        return text;
    qsizetype end = std::max<qsizetype>(0, most);
    if (end > 0 && text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate())
        --end;
    return text.left(end);
}

QString cutShownText(const QString& text, qsizetype most)
{
    if (text.size() <= most)
        return text;
    if (most <= 0)
        return QString();
    // Whether `most` is a boundary depends on what comes before it and on
    // the one character after it (two code units at most): the finder need
    // not read a long text to its end.
    const QString head = text.left(most + 2);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, head);
    graphemes.setPosition(most);
    const qsizetype end = graphemes.isAtBoundary() ? most : graphemes.toPreviousBoundary();
    if (end <= 0)
        return cutText(text, most);
    return text.left(end);
}

QByteArray cutUtf8(const QString& text, qsizetype most)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= most)
        return bytes;
    qsizetype end = std::max<qsizetype>(0, most);
    // Back over the continuation bytes (10xxxxxx) of a character cut short.
    while (end > 0 && (uchar(bytes.at(end)) & 0xC0) == 0x80)
        --end;
    bytes.truncate(end);
    return bytes;
}

} // namespace tolv::platform
