/*
 * Reduces the pictures a quote card can use to one 64-bit key, and paints a plain version of the
 * card. QuoteRenderer::render maps the layout's text area from reference units to the requested
 * size, fills that box and draws the first page's lines in it. The frame comes from the renderer's
 * own pool, so a call changes the renderer's state.
 */
#include "news/newsgraphics.h"

#include <QCryptographicHash>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace tolv::news {

namespace {

// The reference rectangle scaled to a picture of size.
QRectF toPicture(const QRectF& rect, QSize size)
{
    const double sx = size.width() / kReferenceWidth;
    const double sy = size.height() / kReferenceHeight;
    return QRectF(rect.x() * sx, rect.y() * sy, rect.width() * sx, rect.height() * sy);
}

} // namespace

quint64 quotePhotoKey(const QuoteSettings& settings, const QList<Person>& people, const QList<Outlet>& outlets)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(settings.photo);
    // The leading byte tells the kinds of picture apart, so the same bytes as card picture,
    // backdrop, person photo or outlet logo hash differently.
    hash.addData(QByteArray(1, '\2') + settings.imageData);
    hash.addData(QByteArray(1, '\3') + settings.backdrop.imageData);
    for (const Person& person : people)
        hash.addData(QByteArray(1, '\0') + person.photo);
    for (const Outlet& outlet : outlets)
        hash.addData(QByteArray(1, '\1') + outlet.logo);
    const QByteArray digest = hash.result();
    quint64 key = 0;
    // Keeps the first 8 of the digest's 20 bytes, in the machine's own byte order.
    std::memcpy(&key, digest.constData(), sizeof key);
    return key;
}

QImage QuoteRenderer::render(const QuoteFrameInput& input, QSize size, bool* animating)
{
    QImage& frame = pool_.next(size);
    frame.fill(Qt::transparent);
    // Without a layout the box is cut from the picture itself: at 1920 x 1080 it starts at (192,
    // 594) and measures 1536 x 324.
    const QRectF box = input.layout
        ? toPicture(input.layout->textArea, size)
        : QRectF(size.width() * 0.1, size.height() * 0.55, size.width() * 0.8, size.height() * 0.3);
    QPainter painter(&frame);
    painter.setOpacity(std::clamp(input.opacity, 0.0, 1.0));
    painter.fillRect(box, input.theme.accent);
    painter.setPen(Qt::white);
    QStringList lines;
    if (input.layout && !input.layout->pages.isEmpty()) {
        for (const QuoteLine& line : input.layout->pages.front().lines)
            lines.append(line.text);
    }
    const QString text = !lines.isEmpty() ? lines.join(QLatin1Char('\n')) : input.settings.bodyText(0);
    painter.drawText(box.adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
    painter.end();
    if (animating) {
        *animating = input.settings.animations && input.regionChangeMs >= 0
            && input.nowMs - input.regionChangeMs < kStandInAnimationMs;
    }
    return frame;
}

} // namespace tolv::news
