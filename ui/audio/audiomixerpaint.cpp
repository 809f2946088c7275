// The audio mixer panel's painting: the full repaint (band, section lines,
// strips) and the meter-only repaint of the meter ticks.
#include "ui/audio/audiomixerpanel.h"

#include "engine/engine.h"
#include "engine/model/audio/audiobuses.h"
#include "ui/kit/panelcontext.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QPaintEvent>
#include <QPainter>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QStaticText>

#include <algorithm>
#include <functional>
#include <array>
#include <cmath>
#include <map>
#include <memory>

namespace tolv::ui {

namespace {

const QColor kTeal(0x2e, 0xc4, 0xb6);
const QColor kTealText(0x06, 0x20, 0x1b);
const QColor kRecordingChip(0xff, 0x2d, 0x3d);
const QColor kBusChip(0x2f, 0x6b, 0x70);
const QColor kSoloOn(0xee, 0x88, 0x0e);
const QColor kDarkText(0x0b, 0x0d, 0x0f);
const QColor kKnob(0xee, 0xf2, 0xf5);
const QColor kCentreLine(0x5a, 0x63, 0x6c);
const QColor kPeakMark(0xe8, 0xea, 0xed);
const QColor kMutedBar(0x2a, 0x7c, 0xdc);
const QColor kBarGround(0x0b, 0x0d, 0x0f);

struct Zone {
    double from;
    double to;
    QColor colour;
};

const std::array<Zone, 5>& zones()
{
    static const std::array<Zone, 5> list{{{0.0, 0.6, QColor(0x2f, 0xb3, 0x4f)},
                                           {0.6, 0.75, QColor(0x8b, 0xd1, 0x3c)},
                                           {0.75, 0.85, QColor(0xe8, 0xc5, 0x1a)},
                                           {0.85, 0.95, QColor(0xf0, 0x8c, 0x1a)},
                                           {0.95, 1.0, QColor(0xd9, 0x3a, 0x2f)}}};
    return list;
}

double clampedFraction(double fraction)
{
    return std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
}

QColor mixColour(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), 1.0f);
}

QRect between(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The user-interface fonts with their metrics, made once per size and
// weight for as long as the application font stays, each with the texts it
// has laid out (advance and prepared text) and elided: the strips paint the
// same few texts again and again, and shaping them is most of a paint.
class CachedFont {
public:
    explicit CachedFont(const QFont& font)
        : font(font)
        , metrics(font)
    {
    }

    int advance(const QString& text) const { return shaped(text).advance; }
    QString elided(const QString& text, int width) const
    {
        if (elided_.size() > kMaxTexts)
            elided_.clear();
        const QString key = text + QChar(0) + QString::number(width);
        auto found = elided_.constFind(key);
        if (found == elided_.constEnd())
            found = elided_.insert(key, metrics.elidedText(text, Qt::ElideRight, std::max(width, 0)));
        return *found;
    }
    // Draws one line with its top-left corner at point.
    void draw(QPainter& painter, const QPointF& point, const QString& text) const
    {
        painter.setFont(font);
        painter.drawStaticText(point, shaped(text).text);
    }

    const QFont font;
    const QFontMetrics metrics;

private:
    static constexpr qsizetype kMaxTexts = 4096;
    struct Shaped {
        int advance = 0;
        QStaticText text;
    };
    const Shaped& shaped(const QString& text) const
    {
        if (shaped_.size() > kMaxTexts)
            shaped_.clear();
        auto found = shaped_.constFind(text);
        if (found == shaped_.constEnd()) {
            Shaped entry{metrics.horizontalAdvance(text), QStaticText(text)};
            entry.text.setTextFormat(Qt::PlainText);
            entry.text.setPerformanceHint(QStaticText::AggressiveCaching);
            entry.text.prepare(QTransform(), font);
            found = shaped_.insert(text, entry);
        }
        return *found;
    }
    mutable QHash<QString, Shaped> shaped_;
    mutable QHash<QString, QString> elided_;
};

// Counts the application font's changes, so pictures with text can tell.
int fontGeneration = 0;

const CachedFont& cachedFont(int size, bool bold)
{
    static QFont base;
    static std::map<int, std::unique_ptr<CachedFont>> fonts;
    const QFont application = QGuiApplication::font();
    if (!(application == base) || application.family() != base.family()) {
        base = application;
        fonts.clear();
        ++fontGeneration;
    }
    std::unique_ptr<CachedFont>& font = fonts[size * 2 + (bold ? 1 : 0)];
    if (!font)
        font = std::make_unique<CachedFont>(theme::uiFont(size, bold));
    return *font;
}

// One line of text in rect: horizontally as align says (left, centre or
// right), vertically centred, unclipped.
void drawLine(QPainter& painter, const QRect& rect, const QString& text, const CachedFont& font, Qt::Alignment align)
{
    if (text.isEmpty())
        return;
    const int advance = font.advance(text);
    int x = rect.left();
    if (align & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - advance) / 2;
    else if (align & Qt::AlignRight)
        x = rect.right() + 1 - advance;
    font.draw(painter, QPointF(x, rect.top() + (rect.height() - font.metrics.height()) / 2), text);
}

void roundedFill(QPainter& painter, const QRectF& rect, double radius, const QColor& colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(rect, radius, radius);
    painter.restore();
}

// Paints through a picture cache: the picture named by key at rect's size
// is painted once by paint (into its own rectangle at the origin) on a
// transparent image, and copied from then on. The strips show the same few
// buttons and bases again and again; antialiased shapes cost far more than
// copying them.
void cached(QPainter& painter, const QRect& rect, const QString& key,
            const std::function<void(QPainter&, const QRect&)>& paint)
{
    if (rect.isEmpty())
        return;
    static QHash<QString, QImage> pictures;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QString name = QStringLiteral("%1|%2x%3@%4").arg(key).arg(rect.width()).arg(rect.height()).arg(ratio);
    auto found = pictures.constFind(name);
    if (found == pictures.constEnd()) {
        if (pictures.size() > 512)
            pictures.clear();
        QImage image((QSizeF(rect.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        {
            QPainter local(&image);
            paint(local, QRect(QPoint(0, 0), rect.size()));
        }
        found = pictures.insert(name, image);
    }
    painter.drawImage(rect.topLeft(), *found);
}

QString colourKey(const QColor& colour)
{
    return QString::number(colour.rgba(), 16);
}

void iconButtonDirect(QPainter& painter, const QRect& rect, const QColor& background, icons::Icon icon,
                      const QColor& colour, int margin)
{
    roundedFill(painter, rect, 3, background);
    icons::draw(painter, icon,
                QRectF(rect.left() + 1 + margin, rect.top() + margin, rect.width() - 2 - 2 * margin,
                       rect.height() - 2 * margin),
                colour);
}

void iconButton(QPainter& painter, const QRect& rect, const QColor& background, icons::Icon icon, const QColor& colour,
                int margin)
{
    cached(painter, rect,
           QStringLiteral("icon|%1|%2|%3|%4").arg(colourKey(background)).arg(int(icon)).arg(colourKey(colour)).arg(margin),
           [&](QPainter& local, const QRect& r) { iconButtonDirect(local, r, background, icon, colour, margin); });
}

void textButtonDirect(QPainter& painter, const QRect& rect, const QColor& background, const QColor& colour,
                      const QString& text, int size)
{
    roundedFill(painter, rect, 3, background);
    painter.setPen(colour);
    drawLine(painter, rect, text, cachedFont(size, true), Qt::AlignHCenter);
}

void textButton(QPainter& painter, const QRect& rect, const QColor& background, const QColor& colour,
                const QString& text, int size)
{
    cachedFont(size, true);
    cached(painter, rect,
           QStringLiteral("text|%1|%2|%3|%4|%5")
               .arg(colourKey(background), colourKey(colour), text)
               .arg(size)
               .arg(fontGeneration),
           [&](QPainter& local, const QRect& r) { textButtonDirect(local, r, background, colour, text, size); });
}

// Sound on, muted, or held off air.
void speakerButtonDirect(QPainter& painter, const QRect& rect, bool muted, bool held,
                         const theme::MixerColours& colours)
{
    const theme::Palette& palette = theme::palette();
    QColor background = kTeal;
    QColor icon = kTealText;
    if (held) {
        background = palette.buttonDown;
        icon = palette.textDisabled;
    } else if (muted) {
        background = colours.chip;
        icon = colours.label;
    }
    roundedFill(painter, rect, 3, background);
    icons::draw(painter, icons::Icon::Audio,
                QRectF(rect.left() + 4, rect.top() + 2, rect.width() - 8, rect.height() - 4), icon);
    if (muted && !held) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(colours.label, 1.6);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(rect.left() + 5, rect.bottom() - 3), QPointF(rect.right() - 4, rect.top() + 4));
        painter.restore();
    }
}

void speakerButton(QPainter& painter, const QRect& rect, bool muted, bool held, const theme::MixerColours& colours)
{
    cached(painter, rect,
           QStringLiteral("speaker|%1|%2|%3|%4|%5")
               .arg(int(muted) + 2 * int(held))
               .arg(colourKey(colours.chip), colourKey(colours.label), colourKey(theme::palette().buttonDown),
                    colourKey(theme::palette().textDisabled)),
           [&](QPainter& local, const QRect& r) { speakerButtonDirect(local, r, muted, held, colours); });
}

void soloButton(QPainter& painter, const QRect& rect, bool on, const theme::MixerColours& colours)
{
    textButton(painter, rect, on ? kSoloOn : colours.chip, on ? kDarkText : theme::palette().text, QStringLiteral("S"),
               12);
}

void followButtonDirect(QPainter& painter, const QRect& rect, bool on, const theme::MixerColours& colours)
{
    roundedFill(painter, rect, 3, on ? kTeal : colours.chip);
    const QRectF area(rect.left() + 4.5, rect.top() + 4, rect.width() - 9, rect.height() - 8);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(on ? kTealText : colours.label);
    constexpr double kHead = 3.6;
    constexpr double kBar = 1.6;
    for (const bool right : {true, false}) {
        const double y = area.top() + area.height() * (right ? 0.22 : 0.78);
        const double tip = right ? area.right() : area.left();
        const double back = right ? tip - kHead : tip + kHead;
        const double tail = right ? area.left() : area.right();
        painter.drawRect(QRectF(QPointF(std::min(tail, back), y - kBar / 2), QPointF(std::max(tail, back), y + kBar / 2)));
        const QPointF head[3]{{tip, y}, {back, y - 2.4}, {back, y + 2.4}};
        painter.drawPolygon(head, 3);
    }
    painter.restore();
}

void followButton(QPainter& painter, const QRect& rect, bool on, const theme::MixerColours& colours)
{
    cached(painter, rect, QStringLiteral("follow|%1|%2|%3").arg(int(on)).arg(colourKey(colours.chip), colourKey(colours.label)),
           [&](QPainter& local, const QRect& r) { followButtonDirect(local, r, on, colours); });
}

} // namespace

void AudioMixerPanel::paintMeterBar(QPainter& painter, const QRect& rect, double fraction, bool muted)
{
    painter.fillRect(rect, kBarGround);
    const double share = clampedFraction(fraction);
    const int height = rect.height();
    const int filled = int(std::lround(share * height));
    if (filled <= 0)
        return;
    if (muted) {
        painter.fillRect(between(rect.left(), rect.bottom() - filled + 1, rect.right(), rect.bottom()), kMutedBar);
        return;
    }
    for (const Zone& zone : zones()) {
        const double end = std::min(share, zone.to);
        if (zone.from >= end)
            continue;
        const int top = rect.bottom() + 1 - int(std::lround(end * height));
        const int bottom = rect.bottom() - int(std::lround(zone.from * height));
        if (bottom >= top)
            painter.fillRect(between(rect.left(), top, rect.right(), bottom), zone.colour);
    }
}

void AudioMixerPanel::paintMeterBarH(QPainter& painter, const QRect& rect, double fraction, bool muted)
{
    painter.fillRect(rect, theme::mixerColours().track);
    const double share = clampedFraction(fraction);
    const int width = rect.width();
    const int filled = int(std::lround(share * width));
    if (filled <= 0)
        return;
    if (muted) {
        painter.fillRect(between(rect.left(), rect.top(), rect.left() + filled - 1, rect.bottom()), kMutedBar);
        return;
    }
    for (const Zone& zone : zones()) {
        const double end = std::min(share, zone.to);
        if (zone.from >= end)
            continue;
        const int left = rect.left() + int(std::lround(zone.from * width));
        const int right = rect.left() + int(std::lround(end * width)) - 1;
        if (right >= left)
            painter.fillRect(between(left, rect.top(), right, rect.bottom()), zone.colour);
    }
}

void AudioMixerPanel::paintEvent(QPaintEvent* event)
{
    const QRegion exposed = event->region();
    QPainter painter(this);
    const QRect view = viewport();
    const theme::MixerColours colours = theme::mixerColours();

    if (!meterRegion_.isEmpty() && exposed.subtracted(meterRegion_).isEmpty()) {
        ++meterPaints_;
        painter.setClipRect(view);
        for (const Item& item : std::as_const(items_)) {
            if (item.kind < Master || !exposed.intersects(item.rect) || !item.rect.intersects(view))
                continue;
            const InputItem* input = inputOf(item);
            if (item.kind == Input && !input)
                continue;
            const RowGeo geo = geometry(item);
            paintStripMeters(painter, item, geo);
            if (input && input->aiAudio && exposed.intersects(geo.name)) {
                painter.fillRect(geo.name, colours.row);
                paintName(painter, item, geo);
            }
        }
        return;
    }

    ++fullPaints_;
    painter.fillRect(rect(), colours.panel);
    painter.fillRect(QRect(0, 0, 1, height()), theme::palette().line);
    painter.setClipRect(view);
    for (const Item& item : std::as_const(items_)) {
        if (!exposed.intersects(item.rect) || !item.rect.intersects(view))
            continue;
        if (item.kind < Master) {
            paintHeader(painter, item);
            continue;
        }
        const InputItem* input = inputOf(item);
        if (item.kind == Input && !input)
            continue;
        const RowGeo geo = geometry(item);
        paintRowBase(painter, item, geo);
        paintName(painter, item, geo);
        switch (item.kind) {
        case Master: paintMaster(painter, item, geo); break;
        case Recording: paintRecording(painter, item, geo); break;
        case Bus: paintBus(painter, item, geo, item.number); break;
        default: paintInput(painter, item, geo, *input); break;
        }
    }
    painter.setClipping(false);
    if (exposed.intersects(QRect(0, 0, width(), 26)))
        paintBand(painter);
}

void AudioMixerPanel::paintBand(QPainter& painter)
{
    const int w = width();
    const theme::MixerColours colours = theme::mixerColours();
    const theme::Palette& palette = theme::palette();
    painter.fillRect(between(0, 0, w - 1, 25), colours.panel);
    painter.fillRect(between(0, 25, w - 1, 25), colours.face);

    roundedFill(painter, QRectF(5, 3, 20, 20), 3, colours.chip);
    icons::draw(painter, icons::Icon::Stand, QRectF(8, 6, 14, 14), palette.text);
    if (w <= 50)
        return;

    const CachedFont& titleFont = cachedFont(11, true);
    painter.setPen(colours.label);
    const QString title = titleFont.elided(bandText(), w - 42);
    drawLine(painter, QRect(32, 0, std::max(w - 42, 0), 26), title, titleFont, Qt::AlignLeft);
    const int titleRight = 32 + titleFont.advance(title);

    // The dB scale over each column of unfolded strips.
    QList<std::pair<int, int>> columns;
    for (const Item& item : std::as_const(items_)) {
        if (item.kind < Master || item.kind == Recording || item.collapsed)
            continue;
        const std::pair<int, int> column{item.rect.left(), item.rect.width()};
        if (!columns.contains(column))
            columns.append(column);
    }
    const QList<int> marks = wide_ ? QList<int>{-48, -36, -24, -12, -6, 0} : QList<int>{-24, -12, 0};
    const CachedFont& labelFont = cachedFont(9, false);
    for (const auto& [left, stripWidth] : std::as_const(columns)) {
        const Item probe{Input, QRect(left, 26, stripWidth, wide_ ? 32 : 52), {}, 0, false};
        const QRect meter = geometry(probe).meter;
        if (meter.width() < 60)
            continue;
        int previousRight = titleRight + 8;
        bool first = true;
        for (const int db : marks) {
            const QString text = db == 0 ? QStringLiteral("0") : QString::number(-db).prepend(QChar(0x2212));
            const int textWidth = labelFont.advance(text);
            const int e = meter.left() + int(std::lround((db + 60) / 60.0 * meter.width()));
            const int labelLeft = db == 0 ? e - textWidth : e - textWidth / 2;
            const int labelRight = labelLeft + textWidth;
            const int gap = first ? 0 : 6;
            if (labelLeft < previousRight + gap || labelRight > w - 12)
                continue;
            drawLine(painter, QRect(labelLeft, 0, textWidth, 26), text, labelFont, Qt::AlignLeft);
            painter.fillRect(QRect(db == 0 ? e - 1 : e, 22, 1, 3), colours.label);
            previousRight = labelRight;
            first = false;
        }
    }
}

void AudioMixerPanel::paintHeader(QPainter& painter, const Item& item)
{
    const theme::MixerColours colours = theme::mixerColours();
    const bool header = item.kind == InputHeader;
    const QString text = header ? QStringLiteral("%1  %2").arg(tr("입력")).arg(item.number)
                                : tr("소리가 있는 입력이 여기에 나옵니다");
    const CachedFont& font = cachedFont(11, header);
    const QRect area = between(item.rect.left() + 2, item.rect.top(), item.rect.right(), item.rect.bottom());
    const QString shown = font.elided(text, item.rect.width() - 2);
    painter.setPen(colours.label);
    drawLine(painter, area, shown, font, Qt::AlignLeft);
    if (!header)
        return;
    const int start = area.left() + font.advance(shown) + 8;
    if (start < item.rect.right()) {
        const int y = (item.rect.top() + item.rect.bottom()) / 2;
        painter.fillRect(between(start, y, item.rect.right() - 1, y), colours.face);
    }
}

void AudioMixerPanel::paintRowBase(QPainter& painter, const Item& item, const RowGeo& geo)
{
    const theme::MixerColours colours = theme::mixerColours();
    const theme::Palette& palette = theme::palette();
    const SwitcherState& state = context_.engine().state();
    QColor chip = palette.strip;
    QColor chipText = palette.text;
    QString label;
    int category = 0;
    bool tally = false;
    switch (item.kind) {
    case Master:
        chip = kTeal;
        chipText = kTealText;
        label = QStringLiteral("M");
        break;
    case Recording:
        // Lit while a recording runs.
        chip = state.recording ? kRecordingChip : palette.strip;
        chipText = state.recording ? QColor(Qt::white) : palette.textDim;
        break;
    case Bus:
        chip = kBusChip;
        chipText = Qt::white;
        label = audioBusLetter(item.number);
        break;
    default: {
        const InputItem* input = inputOf(item);
        category = input ? input->category : 0;
        label = QString::number(context_.engine().numberOf(item.key));
        if (item.key == state.program) {
            chip = theme::program();
            chipText = theme::programText();
            tally = true;
        } else if (item.key == state.preview) {
            chip = theme::preview();
            chipText = theme::previewText();
            tally = true;
        } else if (category >= 1) {
            chip = theme::category(category);
            chipText = theme::contrastRatio(chip, Qt::white) >= theme::contrastRatio(chip, kDarkText) ? QColor(Qt::white)
                                                                                                      : kDarkText;
        }
        break;
    }
    }

    // The rounded shape in the row colour with the chip at its left end:
    // the shape in the chip colour, then again in the row colour right of
    // the chip (rectangle clips, cheaper than clipping to the shape).
    const QColor row = item.kind == Input ? colours.row : colours.rowActive;
    const bool tall = item.rect.height() >= 52;
    const int mark = tally && category >= 1 ? (tall ? 2 : 1) : 0;
    const QColor markColour = mark ? theme::category(category) : QColor();
    const int chipWidth = geo.chip.width();
    cached(painter, item.rect,
           QStringLiteral("base|%1|%2|%3|%4|%5|%6|%7")
               .arg(colourKey(chip), colourKey(chipText), colourKey(row), colourKey(colours.face))
               .arg(mark)
               .arg(colourKey(markColour))
               .arg(chipWidth),
           [&](QPainter& local, const QRect& r) {
               const QRectF shape(r.left() + 0.5, r.top() + 0.5, r.width() - 1, r.height() - 1);
               const QRect chipRect(r.left(), r.top(), chipWidth, r.height());
               local.setRenderHint(QPainter::Antialiasing);
               local.setPen(Qt::NoPen);
               local.setBrush(chip);
               local.drawRoundedRect(shape, 4, 4);
               local.save();
               local.setClipRect(between(chipRect.right() + 1, r.top(), r.right(), r.bottom()));
               local.setBrush(row);
               local.drawRoundedRect(shape, 4, 4);
               local.restore();
               if (mark == 1) {
                   local.save();
                   local.setClipRect(
                       between(chipRect.left(), chipRect.bottom() - 4, chipRect.left() + 21, chipRect.bottom()));
                   local.setBrush(markColour);
                   local.drawRoundedRect(shape, 4, 4);
                   local.restore();
               } else if (mark == 2) {
                   const QRect square = between(chipRect.left() + 5, chipRect.bottom() - 16, chipRect.left() + 16,
                                                chipRect.bottom() - 5);
                   local.setRenderHint(QPainter::Antialiasing, false);
                   local.fillRect(square, markColour);
                   local.setPen(chipText);
                   local.setBrush(Qt::NoBrush);
                   local.drawRect(square.adjusted(0, 0, -1, -1));
                   local.setRenderHint(QPainter::Antialiasing);
               }
               local.setPen(QPen(colours.face, 1));
               local.setBrush(Qt::NoBrush);
               local.drawRoundedRect(shape, 4, 4);
           });

    const QRect labelRect = tall ? between(geo.chip.left(), item.rect.top() + 3, geo.chip.left() + 21, item.rect.top() + 20)
                                 : geo.chip;
    if (item.kind == Recording) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(chipText);
        painter.drawEllipse(QRectF(labelRect).center(), 4, 4);
        painter.restore();
        return;
    }
    int size = 12;
    while (size > 8 && cachedFont(size, true).advance(label) > 19)
        --size;
    painter.setPen(chipText);
    drawLine(painter, labelRect, label, cachedFont(size, true), Qt::AlignHCenter);
}

void AudioMixerPanel::paintName(QPainter& painter, const Item& item, const RowGeo& geo)
{
    if (geo.name.isEmpty())
        return;
    const theme::MixerColours colours = theme::mixerColours();
    const int e = geo.name.left();
    const int h = geo.name.top();
    const int f = geo.name.right();
    const int nw = f + 1 - e;
    const InputItem* input = inputOf(item);
    const SwitcherState& state = context_.engine().state();
    const QString ai = input ? aiText(*input) : QString();
    const bool twoLines = !item.collapsed && item.rect.width() >= 720 && !ai.isEmpty();
    const int d = twoLines ? 15 : geo.name.height();

    const CachedFont& nameFont = cachedFont(12, item.kind != Input);
    const QString text = name(item);
    int r = f + 1;
    const int reserved = std::min(nameFont.advance(text), 44);

    if (input) {
        QString badge;
        QColor face;
        QColor ink;
        if (item.key == state.program) {
            badge = QStringLiteral("PGM");
            face = theme::program();
            ink = theme::programText();
        } else if (item.key == state.preview) {
            badge = QStringLiteral("PVW");
            face = theme::preview();
            ink = theme::previewText();
        }
        if (!badge.isEmpty()) {
            const CachedFont& badgeFont = cachedFont(9, true);
            const int bw = badgeFont.advance(badge) + 8;
            if (bw > 0 && nw - bw - 4 >= reserved) {
                const int top = h + (d - 13) / 2;
                const QRect box = between(f + 1 - bw, top, f, top + 12);
                roundedFill(painter, box, 3, face);
                painter.setPen(ink);
                drawLine(painter, box, badge, badgeFont, Qt::AlignHCenter);
                r = box.left() - 4;
            }
        }
        if (!ai.isEmpty()) {
            const CachedFont& aiFont = cachedFont(10, true);
            const QColor aiColour = input->audioRole.kind != AudioRoleKind::None ? aiAccent().lighter(135) : colours.label;
            painter.setPen(aiColour);
            if (twoLines) {
                drawLine(painter, between(e, h + 15, f, h + 26), aiFont.elided(ai, nw), aiFont,
                         Qt::AlignLeft);
            } else if (r - e - reserved >= 30) {
                const QString shown = aiFont.elided(ai, r - e - reserved - 6);
                const int tw = aiFont.advance(shown);
                drawLine(painter, between(r - tw, h, r - 1, h + d - 1), shown, aiFont, Qt::AlignLeft);
                r -= tw + 6;
            }
        }
    }

    const int room = std::max(r - e, 0);
    painter.setPen(theme::palette().text);
    drawLine(painter, QRect(e, h, room, d), nameFont.elided(text, room), nameFont, Qt::AlignLeft);
}

void AudioMixerPanel::paintStripMeters(QPainter& painter, const Item& item, const RowGeo& geo)
{
    const SwitcherState& state = context_.engine().state();
    switch (item.kind) {
    case Master:
        paintMeters(painter, geo.meter, state.masterMeters.left, state.masterMeters.right, state.masterMuted,
                    QStringLiteral("master"));
        break;
    case Recording: {
        float left = 0.0f;
        float right = 0.0f;
        bool muted = false;
        recordingLevel(&left, &right, &muted);
        paintMeters(painter, geo.meter, left, right, muted, QStringLiteral("recording"));
        break;
    }
    case Bus: {
        if (item.number < 1 || item.number > kAudioBuses)
            break;
        const AudioBusState& bus = state.audioMix.buses[std::size_t(item.number - 1)];
        paintMeters(painter, geo.meter, bus.meters.left, bus.meters.right, bus.muted,
                    QStringLiteral("bus%1").arg(item.number));
        break;
    }
    case Input:
        if (const InputItem* input = inputOf(item))
            paintMeters(painter, geo.meter, input->meterF1, input->meterF2, input->muted, stripId(item));
        break;
    default:
        break;
    }
}

void AudioMixerPanel::paintMeters(QPainter& painter, const QRect& rect, float left, float right, bool muted,
                                  const QString& meterId)
{
    if (rect.width() < 1)
        return;
    painter.fillRect(rect, theme::mixerColours().track);
    const int half = (rect.bottom() - rect.top()) / 2;
    const int t = half < 2 ? 0 : half - 1;
    const int k = half < 2 ? 2 : half + 1;
    const qint64 now = nowMs();
    const std::array<std::pair<QRect, float>, 2> bars{
        {{between(rect.left(), rect.top(), rect.right(), rect.top() + t), left},
         {between(rect.left(), rect.top() + k, rect.right(), rect.top() + k + t), right}}};
    for (int channel = 0; channel < 2; ++channel) {
        const auto& [bar, level] = bars[std::size_t(channel)];
        paintMeterBarH(painter, bar, meterFraction(level), muted);
        PeakHold& hold = peaks_[meterId + QChar(u'0' + channel)];
        if (level >= hold.level || now - hold.setMs > 2000) {
            hold.level = level;
            hold.setMs = now;
        }
        const double held = meterFraction(hold.level);
        if (held > 0.0) {
            const int x = std::max(bar.left(), bar.left() + int(std::lround(held * bar.width())) - 1);
            painter.fillRect(between(x, bar.top(), x, bar.bottom()), kPeakMark);
        }
    }
}

void AudioMixerPanel::paintTicks(QPainter& painter, const Item& item, const QRect& meter)
{
    const int w = meter.width();
    if (item.collapsed || w < 40)
        return;
    const theme::MixerColours colours = theme::mixerColours();
    const QColor colour = mixColour(colours.label, item.kind == Input ? colours.row : colours.rowActive, 0.45);
    for (const double share : {0.2, 0.4, 0.6, 0.8, 0.9}) {
        const int x = meter.left() + int(std::lround(share * w));
        painter.fillRect(QRect(x, meter.bottom() + 1, 1, 2), colour);
    }
    painter.fillRect(QRect(meter.left() + w - 1, meter.bottom() + 1, 1, 2), colour);
}

void AudioMixerPanel::paintFader(QPainter& painter, const QRect& rect, double position, bool muted)
{
    if (rect.width() < 1)
        return;
    const theme::MixerColours colours = theme::mixerColours();
    roundedFill(painter, rect, 2, colours.track);
    const int cx = rect.left() + int(std::lround(std::clamp(position, 0.0, 100.0) * rect.width() / 100.0));
    const int cy = (rect.top() + rect.bottom()) / 2;
    const int fill = std::max(cx - 1 - rect.left(), 0);
    if (fill > 0)
        roundedFill(painter, QRectF(rect.left(), rect.top(), fill, rect.height()), 2,
                    muted ? mixColour(kTeal, colours.track, 0.6) : kTeal);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 110), 1));
    painter.setBrush(kKnob);
    painter.drawRoundedRect(QRectF(cx - 5 + 0.5, cy - 7 + 0.5, 9, 15), 3, 3);
    painter.setPen(QPen(kCentreLine, 1));
    painter.drawLine(QPointF(cx - 0.5, cy - 3), QPointF(cx - 0.5, cy + 5));
    painter.restore();
}

void AudioMixerPanel::paintDb(QPainter& painter, const QRect& rect, double position)
{
    if (rect.isEmpty())
        return;
    const QString text = dbText(position, rect.width() > 55);
    const CachedFont& regular = cachedFont(11, false);
    const CachedFont& font = regular.advance(text) > rect.width() ? cachedFont(10, false) : regular;
    painter.setPen(theme::mixerColours().label);
    drawLine(painter, rect, text, font, Qt::AlignRight);
}

void AudioMixerPanel::paintBalance(QPainter& painter, const QRect& rect, double balance)
{
    if (rect.isEmpty())
        return;
    const theme::MixerColours colours = theme::mixerColours();
    const int cy = (rect.top() + rect.bottom()) / 2;
    const int cx = (rect.left() + rect.right()) / 2;
    painter.fillRect(between(rect.left(), cy - 1, rect.right(), cy + 1), colours.track);
    painter.fillRect(between(cx, cy - 3, cx, cy + 3), colours.label);
    const int p = rect.left() + int(std::lround((std::clamp(balance, -1.0, 1.0) + 1.0) / 2.0 * rect.width()));
    roundedFill(painter, QRectF(p - 3, rect.top(), 7, rect.height()), 2, kKnob);
}

void AudioMixerPanel::paintMaster(QPainter& painter, const Item& item, const RowGeo& geo)
{
    paintStripMeters(painter, item, geo);
    if (item.collapsed)
        return;
    const theme::MixerColours colours = theme::mixerColours();
    const theme::Palette& palette = theme::palette();
    const SwitcherState& state = context_.engine().state();
    paintTicks(painter, item, geo.meter);
    speakerButton(painter, geo.speaker, state.masterMuted, false, colours);
    iconButton(painter, geo.info, colours.chip, icons::Icon::Info, palette.text, 4);
    iconButton(painter, geo.gear, colours.chip, icons::Icon::Settings, palette.text, 3);
    paintFader(painter, geo.fader, state.masterVolume, state.masterMuted);
    paintDb(painter, geo.db, state.masterVolume);
    iconButton(painter, geo.hp, colours.chip, icons::Icon::Headphones,
               state.headphonesVolume >= 1 ? kTeal : colours.label, 2);

    // The headphones knob: 0 points down and left, 50 up, 100 down and right.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(mixColour(colours.chip, palette.text, 0.35), 1));
    painter.setBrush(colours.chip);
    painter.drawEllipse(geo.knob, 8, 8);
    const double angle = (std::clamp(state.headphonesVolume, 0, 100) * 270.0 / 100.0 - 135.0) * M_PI / 180.0;
    QPen pointer(palette.text, 2);
    pointer.setCapStyle(Qt::RoundCap);
    painter.setPen(pointer);
    painter.drawLine(geo.knob, geo.knob + QPointF(6 * std::sin(angle), -6 * std::cos(angle)));
    painter.restore();
}

void AudioMixerPanel::paintRecording(QPainter& painter, const Item& item, const RowGeo& geo)
{
    paintStripMeters(painter, item, geo);
    paintTicks(painter, item, geo.meter);
}

void AudioMixerPanel::paintBus(QPainter& painter, const Item& item, const RowGeo& geo, int bus)
{
    paintStripMeters(painter, item, geo);
    if (item.collapsed || bus < 1 || bus > kAudioBuses)
        return;
    const theme::MixerColours colours = theme::mixerColours();
    const AudioBusState& state = context_.engine().state().audioMix.buses[std::size_t(bus - 1)];
    paintTicks(painter, item, geo.meter);
    speakerButton(painter, geo.speaker, state.muted, false, colours);
    soloButton(painter, geo.solo, state.solo, colours);
    iconButton(painter, geo.gear, colours.chip, icons::Icon::Settings, colours.label, 3);
    textButton(painter, geo.sendMaster, state.sendToMaster ? kTeal : colours.chip,
               state.sendToMaster ? kTealText : colours.label, QStringLiteral("M"), geo.sendMaster.height() < 18 ? 9 : 11);
    paintFader(painter, geo.fader, state.volume, state.muted);
    paintDb(painter, geo.db, state.volume);
}

void AudioMixerPanel::paintInput(QPainter& painter, const Item& item, const RowGeo& geo, const InputItem& input)
{
    paintStripMeters(painter, item, geo);
    if (item.collapsed)
        return;
    const theme::MixerColours colours = theme::mixerColours();
    paintTicks(painter, item, geo.meter);
    speakerButton(painter, geo.speaker, input.muted, heldOffAir(input), colours);
    soloButton(painter, geo.solo, input.solo, colours);
    followButton(painter, geo.follow, input.audioAuto, colours);
    textButton(painter, geo.ai, input.aiAudio ? aiAccent() : colours.chip, input.aiAudio ? QColor(Qt::white) : colours.label,
               QStringLiteral("AI"), 10);
    iconButton(painter, geo.gear, colours.chip, icons::Icon::Settings, theme::palette().text, 3);
    for (const auto& [slot, rect] : busButtons(item.rect, input)) {
        const bool on = slot == 0 ? input.sendToMaster : (input.audio.busses & (1u << (slot - 1))) != 0;
        textButton(painter, rect, on ? kTeal : colours.chip, on ? kTealText : colours.label, audioBusLetter(slot),
                   rect.height() < 18 ? 9 : 11);
    }
    paintBalance(painter, geo.balance, input.balance);
    paintFader(painter, geo.fader, input.volume, input.muted);
    paintDb(painter, geo.db, input.volume);
}

} // namespace tolv::ui
