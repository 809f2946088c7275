/*
 * Paints comment lines as text on one dark card near the bottom left of a transparent picture, and
 * builds a string key for that picture. Both public functions take their text from the same
 * helper, so a change in the lines shown also changes the key. Neither reads the time it is given.
 */
#include "titles/commentrender.h"

#include "titles/titlerender.h"

#include <QPainter>
#include <QStringList>

namespace tolv::commentrender {

namespace {

// The lines the card shows: "author: text" each, oldest first.
QStringList shownLines(const CommentSettings& settings)
{
    QStringList lines;
    if (settings.mode == CommentMode::Chat) {
        for (const CommentLine& line : settings.chat) {
            if (!line.hidden)
                lines.append(line.message.author + QStringLiteral(": ") + line.message.text);
        }
        // A negative count is taken as 0, which shows no lines. With 10 visible lines and a count
        // of 4, mid(6) keeps the last four.
        const qsizetype keep = qMax(settings.lines, 0);
        if (lines.size() > keep)
            lines = lines.mid(lines.size() - keep);
    } else if (settings.showing) {
        lines.append(settings.onAir.author + QStringLiteral(": ") + settings.onAir.text);
    }
    return lines;
}

} // namespace

QString frameKey(const CommentSettings& settings, qint64, bool* animating)
{
    if (animating)
        *animating = false;
    QStringList parts{QString::number(int(settings.mode)), QString::number(settings.width),
                      QString::number(titlerender::remoteImageGeneration())};
    parts += shownLines(settings);
    // Each part's length first, so no text can pass for a separator.
    QString key;
    // The parts "ab", "c" give 2:ab1:c, while "a", "bc" give 1:a2:bc.
    for (const QString& part : std::as_const(parts))
        key += QString::number(part.size()) + QLatin1Char(':') + part;
    return key;
}

QImage render(const CommentSettings& settings, QSize size, qint64)
{
    if (size.isEmpty())
        return QImage();
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    const QStringList lines = shownLines(settings);
    if (lines.isEmpty())
        return picture;
    QPainter painter(&picture);
    QFont font = painter.font();
    // A picture 1080 high gets 30 pixel text; below 288 high the size stays at 8.
    font.setPixelSize(qMax(size.height() / 36, 8));
    painter.setFont(font);
    const int lineHeight = painter.fontMetrics().height();
    const int margin = lineHeight;
    const int width = qMin(qMax(settings.width, 1), size.width() - 2 * margin);
    // The extra margin is split, half above and half below the text.
    const int height = lineHeight * int(lines.size()) + margin;
    const QRect card(margin, size.height() - margin - height, width, height);
    painter.fillRect(card, QColor(20, 20, 30, 220));
    painter.setPen(Qt::white);
    QRect text = card.adjusted(margin / 2, margin / 2, -margin / 2, -margin / 2);
    for (const QString& line : lines) {
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
        text.translate(0, lineHeight);
    }
    painter.end();
    return picture;
}

} // namespace tolv::commentrender
