#include "news/newsgraphics.h"

#include "news/headlines.h"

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

// The page of the entries of one kind shown at nowMs; -1 without one.
int pageIndex(const NewsBarSettings& settings, TickerKind kind, qint64 nowMs)
{
    const auto count = std::count_if(settings.tickerItems.cbegin(), settings.tickerItems.cend(),
                                     [kind](const TickerItem& item) { return item.kind == kind; });
    if (count == 0)
        return -1;
    return int((std::max<qint64>(nowMs, 0) / NewsBarRenderer::kPageMs) % count);
}

// The text of the n-th entry of a kind; empty when there is none.
QString entryText(const NewsBarSettings& settings, TickerKind kind, int n)
{
    for (const TickerItem& item : settings.tickerItems) {
        if (item.kind == kind && n-- == 0)
            return item.text;
    }
    return QString();
}

} // namespace

quint64 quotePhotoKey(const QuoteSettings& settings, const QList<Person>& people, const QList<Outlet>& outlets)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(settings.photo);
    hash.addData(QByteArray(1, '\2') + settings.imageData);
    hash.addData(QByteArray(1, '\3') + settings.backdrop.imageData);
    for (const Person& person : people)
        hash.addData(QByteArray(1, '\0') + person.photo);
    for (const Outlet& outlet : outlets)
        hash.addData(QByteArray(1, '\1') + outlet.logo);
    const QByteArray digest = hash.result();
    quint64 key = 0;
    std::memcpy(&key, digest.constData(), sizeof key);
    return key;
}

QImage QuoteRenderer::render(const QuoteFrameInput& input, QSize size, bool* animating)
{
    QImage& frame = pool_.next(size);
    frame.fill(Qt::transparent);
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

QImage NewsBarRenderer::render(const NewsBarFrameInput& input, QSize size, bool* animating)
{
    // The first picture shows the content as it is; later changes animate.
    if (revision_ && input.settings.revision != *revision_)
        contentChangedMs_ = input.nowMs;
    revision_ = input.settings.revision;
    QImage& frame = pool_.next(size);
    frame.fill(Qt::transparent);
    const Region& band = input.regions.headline.visible ? input.regions.headline : input.regions.ticker;
    QRectF strip = band.visible ? toPicture(band.rect, size)
                                : QRectF(0.0, size.height() * 0.89, size.width(), size.height() * 0.11);
    QPainter painter(&frame);
    painter.fillRect(strip, input.theme.accent);
    painter.setPen(Qt::white);
    strip.adjust(8, 0, -8, 0);
    const int page = tickerIndex(input.settings, input.nowMs);
    const HeadlineItem* headline = input.settings.currentItem();
    QString text = headline ? headlineText(*headline, input.people).text : QString();
    if (page >= 0)
        text += QStringLiteral("  ") + entryText(input.settings, TickerKind::Text, page);
    painter.drawText(strip, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.drawText(strip, Qt::AlignRight | Qt::AlignVCenter, input.clockText);
    painter.end();
    if (animating)
        *animating = contentChangedMs_ && input.nowMs - *contentChangedMs_ < kStandInAnimationMs;
    return frame;
}

int NewsBarRenderer::tickerIndex(const NewsBarSettings& settings, qint64 nowMs)
{
    return pageIndex(settings, TickerKind::Text, nowMs);
}

int NewsBarRenderer::weatherIndex(const NewsBarSettings& settings, qint64 nowMs)
{
    return pageIndex(settings, TickerKind::Weather, nowMs);
}

} // namespace tolv::news
