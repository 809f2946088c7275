/*
 * Turns the state of the network links into a row of small chips, picks how much detail fits the
 * width at hand, and paints the result. chipsFor makes the data for the slots, layoutChips chooses
 * a level and gives the rectangles, and paintChip and paintUnit draw into them. The measuring
 * functions serve both layout and painting, so their pixel constants have to change together.
 * Nothing is kept between calls: the time, the links and the previous level come in from the
 * caller. The tooltip texts and the sparkline can be used on their own.
 */
#include "ui/outputs/netchips.h"

#include "platform/net/netmodel.h"
#include "platform/net/slotmap.h"
#include "ui/theme/theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tolv::ui::netui {

using platform::net::Health;
using platform::net::Kind;
using platform::net::Link;

namespace {

// Besides marking good health, this colours the first series of the sparkline.
const QColor kGood(0x3c, 0xd2, 0x6e);
const QColor kProblem(0xff, 0x45, 0x3a);
const QColor kSend(0x1d, 0x6f, 0xc4);

// The widest of the ten digits sets the cell, so a number keeps its width when its digits change,
// even in a font whose digits differ in width.
int digitCell(const QFontMetrics& metrics)
{
    int cell = 0;
    for (char c = '0'; c <= '9'; ++c)
        cell = std::max(cell, metrics.horizontalAdvance(QLatin1Char(c)));
    return cell;
}

// The width of one character as tabularAdvance counts it.
int cellOf(const QFontMetrics& metrics, QChar c, int cell)
{
    if (c.unicode() < 128)
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? cell : metrics.horizontalAdvance(c);
    // Decimal digits of other scripts take the same cell; other characters keep their own advance.
    return c.category() == QChar::Number_DecimalDigit ? cell : metrics.horizontalAdvance(c);
}

// The text starts with an empty line because chipsFor appends it straight to a chip's tooltip.
QString helpText()
{
    return QStringLiteral("\n\n") + QObject::tr("숫자: ↑ 보내기 / ↓ 받기, kb/s (M = Mb/s, G = Gb/s)") +
           QLatin1Char('\n') + QObject::tr("클릭: 네트워크 상태 창 (연결별 그래프·지연)");
}

// Gives the last row inside a chip, not the one after it. A height of 24 gives 21, so a chip from
// row 3 to row 21 is 19 pixels high; heights under 16 stay at row 12.
int vBottom(int height)
{
    return height < 16 ? 12 : height - 3;
}

} // namespace

// A negative percentage means no reading and stays apart from 0, as paintGlyph draws the two
// differently. 1 to 33 gives one bar, 34 to 66 two, and 67 upwards three.
int signalBars(int percent)
{
    if (percent < 0)
        return -1;
    if (percent == 0)
        return 0;
    if (percent <= 33)
        return 1;
    if (percent <= 66)
        return 2;
    return 3;
}

QString labelFor(const QString& linkId, const platform::net::SlotMap& slotMap, const platform::net::Adapter& adapter)
{
    const int slot = slotMap.slotOf(linkId);
    if (slot >= 0)
        return platform::net::slotLabel(slot, false);
    // This test comes after the slot lookup, so a link that holds a slot keeps its slot label
    // whatever the adapter is.
    if (!platform::net::slotCandidate(adapter))
        return QObject::tr("가상");
    // The plus sign marks a link that could take a slot but has none. Kinds other than Wi-Fi,
    // mobile included, are called LAN here.
    return adapter.kind == Kind::WiFi ? QStringLiteral("Wi-Fi +") : QStringLiteral("LAN +");
}

QString linkSpeedText(const platform::net::Adapter& link)
{
    using platform::net::speedText;
    // The empty text tells tooltipFor to leave the speed out.
    if (link.rxLinkSpeed == 0 && link.txLinkSpeed == 0)
        return QString();
    // One figure is enough when both directions are equal or sending is unknown (0). When
    // receiving is 0 and sending is not, both are written.
    return (link.txLinkSpeed == 0 || link.txLinkSpeed == link.rxLinkSpeed)
               ? speedText(link.rxLinkSpeed)
               : QStringLiteral("↓%1 ↑%2").arg(speedText(link.rxLinkSpeed), speedText(link.txLinkSpeed));
}

QString addressText(const platform::net::Adapter& link)
{
    QStringList addresses;
    if (!link.ipv4.isEmpty())
        addresses << QStringLiteral("IPv4 %1").arg(link.ipv4.join(QStringLiteral(", ")));
    // At most two IPv6 addresses are listed, to keep the line short; the IPv4 list is given whole.
    if (!link.ipv6.isEmpty())
        addresses << QStringLiteral("IPv6 %1").arg(link.ipv6.mid(0, 2).join(QStringLiteral(", ")));
    if (!link.mac.isEmpty())
        addresses << QStringLiteral("MAC %1").arg(link.mac);
    return addresses.isEmpty() ? QObject::tr("주소 없음") : addresses.join(QStringLiteral(" · "));
}

QString wifiText(const platform::net::Adapter& link)
{
    QStringList wifi;
    wifi << (link.ssidHidden || link.ssid.isEmpty() ? QObject::tr("이름 숨김") : QStringLiteral("SSID %1").arg(link.ssid));
    // A negative percentage drops the signal part. An rssi of 0 counts as not known, so the dBm
    // figure is left out and the percentage stays.
    if (link.signalPercent >= 0)
        wifi << (link.rssi != 0 ? QObject::tr("신호 %1 % (%2 dBm)").arg(link.signalPercent).arg(link.rssi)
                                : QObject::tr("신호 %1 %").arg(link.signalPercent));
    if (link.channel > 0)
        wifi << QObject::tr("채널 %1").arg(link.channel);
    if (!link.band.isEmpty())
        wifi << link.band;
    return wifi.join(QStringLiteral(" · "));
}

QString tooltipFor(const Link& link, const QString& label, qint64 now)
{
    using namespace platform::net;
    QStringList lines;
    QString first = QStringLiteral("%1 — %2").arg(label, link.name);
    // The mark needs both flags, so a link that is gone does not show as the default route.
    if (link.present && link.isDefaultRoute)
        first += QStringLiteral("   ◆ ") + QObject::tr("기본 경로") + QStringLiteral(" (") +
                 QObject::tr("송출과 화상 통화가 쓰는 연결") + QLatin1Char(')');
    lines << first;
    if (!link.description.isEmpty() && link.description != link.name)
        lines << link.description;

    QString state = QStringLiteral("%1 · %2").arg(kindText(link.kind), stateText(link, now));
    const QString speed = linkSpeedText(link);
    if (!speed.isEmpty())
        state += QStringLiteral(" · ") + QObject::tr("링크 %1").arg(speed);
    lines << state;
    lines << addressText(link);
    // Name, signal and channel are given for a connected link; in other states they are left out.
    if (link.hasWifi && link.state == LinkState::Up)
        lines << wifiText(link);

    const Health health = healthOf(link, now);
    const QString rates =
        QObject::tr("보내기 %1 · 받기 %2").arg(singleRateText(link.txRate), singleRateText(link.rxRate));
    if (health == Health::Ok) {
        lines << rates;
    } else if (health == Health::Warning && hasUsableAddress(link)) {
        // A warning by itself does not lead here: without a usable address neither rates nor error
        // counts are written, and the state line has to explain the trouble.
        lines << rates;
        lines << QObject::tr("오류 수가 늘고 있음 (최근 5초, 받기 %1 · 보내기 %2개 누적)")
                     .arg(link.rxErrors)
                     .arg(link.txErrors);
    }
    if (link.isVirtual || link.isLoopback)
        lines << QObject::tr("가상 어댑터");
    return lines.join(QLatin1Char('\n'));
}

// The result has one chip per slot in slot order, whether or not a link is there, so its size does
// not depend on the links. Empty slots still get a tooltip, and paintChip leaves inactive chips
// undrawn.
QList<Chip> chipsFor(const QList<Link>& links, const platform::net::SlotMap& slotMap, qint64 now)
{
    QList<Chip> chips;
    chips.reserve(platform::net::SlotMap::kSlotCount);
    for (int slot = 0; slot < platform::net::SlotMap::kSlotCount; ++slot) {
        Chip chip;
        chip.slot = slot;
        // This kind stands for an empty slot; a link found below replaces it with its own.
        chip.kind = slot == platform::net::SlotMap::kWifiSlot ? Kind::WiFi : Kind::Wired;
        chip.label = platform::net::slotLabel(slot, false);
        chip.shortLabel = platform::net::slotLabel(slot, true);
        chip.linkId = slotMap.idAt(slot);
        const Link* link = nullptr;
        if (!chip.linkId.isEmpty()) {
            // The pointer goes into the caller's list, which does not change during the call.
            // Should two links have the same id, the later one is used.
            for (const Link& candidate : links) {
                if (candidate.id == chip.linkId)
                    link = &candidate;
            }
        }
        if (link) {
            chip.kind = link->kind;
            chip.health = platform::net::healthOf(*link, now);
            // paintChip draws nothing unless this is set: the link must be present and up.
            chip.active = link->present && link->state == platform::net::LinkState::Up;
            chip.up = platform::net::rateField(link->txRate);
            chip.down = platform::net::rateField(link->rxRate);
            if (chip.active) {
                chip.defaultRoute = link->isDefaultRoute;
                if (link->kind == Kind::WiFi || link->kind == Kind::Mobile)
                    chip.bars = signalBars(link->signalPercent);
            }
            chip.tooltip = tooltipFor(*link, chip.label, now);
        } else if (slot == platform::net::SlotMap::kWifiSlot) {
            chip.tooltip = QObject::tr("Wi-Fi — 무선 어댑터 없음");
        } else {
            // A wired slot also gets this text when the slot map holds an id for it but no such
            // link is in the list.
            chip.tooltip =
                QObject::tr("%1 — 비어 있음 (유선 연결을 꽂으면 빈 LAN 칸을 차례로 받고, 그 번호를 기억합니다)")
                    .arg(chip.label);
        }
        chip.tooltip += helpText();
        chips.append(chip);
    }
    return chips;
}

// paintChip measures with this font itself, so the metrics given to layoutChips must be made from
// it too, or text and rectangles no longer match. The same goes for digitFont.
QFont labelFont()
{
    return theme::uiFont(12, true);
}

QFont digitFont()
{
    return theme::uiFont(12);
}

QString unitText()
{
    return QStringLiteral("kb/s");
}

// Sums the cells that drawTabular will use: "99.9M" is three digit cells plus the advances of the
// point and the M.
int tabularAdvance(const QFontMetrics& metrics, const QString& text)
{
    if (text.isEmpty())
        return 0;
    const int cell = digitCell(metrics);
    int width = 0;
    for (const QChar c : text)
        width += cellOf(metrics, c, cell);
    return width;
}

void drawTabular(QPainter& painter, const QRect& rect, const QString& text)
{
    if (text.isEmpty())
        return;
    // Characters whose own advance is their cell are drawn in runs, without
    // kerning, so that they sit where cell by cell drawing would put them;
    // a digit narrower than the cell is centred in it on its own.
    painter.save();
    QFont font = painter.font();
    // Kerning would pull the characters of a run together and away from the widths summed one by
    // one. The metrics are therefore made after this change.
    font.setKerning(false);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int cell = digitCell(metrics);
    // The text is set against the right edge. QRect::right() is the last column inside, hence the
    // + 1: with right at 39 and a width of 30, the text starts at 10 and fills 10 to 39.
    int x = rect.right() - tabularAdvance(metrics, text) + 1;
    qsizetype runStart = 0;
    int runX = x;
    // Draws the characters from runStart up to end in the space between runX and x, so it has to
    // be called before x moves past the next character.
    auto flush = [&](qsizetype end) {
        if (end > runStart)
            painter.drawText(QRect(runX, rect.top(), x - runX, rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                             text.mid(runStart, end - runStart));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const int w = cellOf(metrics, c, cell);
        // Such a character joins the run; x moves on and the drawing waits for the next flush.
        if (w == metrics.horizontalAdvance(c)) {
            x += w;
            continue;
        }
        flush(i);
        painter.drawText(QRect(x, rect.top(), w, rect.height()), Qt::AlignCenter, QString(c));
        x += w;
        // The next run starts after the character just drawn. If the 1 in "1.5M" is narrow, it is
        // drawn alone and ".5M" becomes the run.
        runStart = i + 1;
        runX = x;
    }
    // Draws the run still open at the end, which is the whole text when no digit needed centring.
    flush(text.size());
    painter.restore();
}

// The samples stand for the widest rate texts, so the field does not change with the traffic. A
// new, wider form of rate needs a sample here; otherwise drawTabular would start it left of the
// field.
int fieldWidth(const QFontMetrics& digit)
{
    int width = 0;
    for (const char* text : {"9999", "99.9M", "9999M", "99.9G", "999G", "-"})
        width = std::max(width, tabularAdvance(digit, QString::fromLatin1(text)));
    return width;
}

// Taking the widest label over the slots gives chips of equal width, with their arrows at the same
// offset.
int labelWidth(Level level, const QFontMetrics& label)
{
    int width = 0;
    for (int slot = 0; slot < platform::net::SlotMap::kSlotCount; ++slot)
        width = std::max(width, label.horizontalAdvance(platform::net::slotLabel(slot, level != Level::Full)));
    return width;
}

int chipWidth(Level level, const QFontMetrics& label, const QFontMetrics& digit)
{
    switch (level) {
    case Level::Full:
    case Level::Compact:
        // The 41 follows the steps in paintChip: 29 up to the first arrow, 1 after it, 6 between
        // the fields and 1 after the second arrow make 37, which leaves 4 at the right edge.
        return labelWidth(level, label) + digit.horizontalAdvance(QStringLiteral("↑")) +
               digit.horizontalAdvance(QStringLiteral("↓")) + 2 * fieldWidth(digit) + 41;
    case Level::Label:
        // The label starts at 23, so 28 leaves 5 pixels behind the widest one.
        return labelWidth(Level::Label, label) + 28;
    case Level::Glyph:
        // A 14-pixel glyph with 5 pixels on both sides.
        return 24;
    case Level::Hidden:
        break;
    }
    return 0;
}

int groupWidth(Level level, int count, const QFontMetrics& label, const QFontMetrics& digit)
{
    if (level == Level::Hidden || count < 1)
        return 0;
    // The gap of 4 lies between chips, so the last one is taken off: three glyph chips need 3 * 28
    // - 4 = 80.
    int width = count * (chipWidth(level, label, digit) + 4) - 4;
    if (level == Level::Full || level == Level::Compact)
        width += digit.horizontalAdvance(unitText()) + 1;
    return width;
}

ChipLayout layoutChips(int count, int width, int height, const QFontMetrics& label, const QFontMetrics& digit,
                       Level previous)
{
    ChipLayout result;
    if (count <= 0)
        return result;
    Level fitting = Level::Hidden;
    // Goes from the most detail to the least and stops at the first level that fits.
    for (Level level : {Level::Full, Level::Compact, Level::Label, Level::Glyph}) {
        if (groupWidth(level, count, label, digit) <= width) {
            fitting = level;
            break;
        }
    }
    if (fitting == Level::Hidden)
        return result;
    Level chosen = fitting;
    // Holds on to the poorer level until the richer one has 40 pixels to spare, so that a small
    // change of width does not flip the chips to and fro. If Full needs 500 and Compact was shown,
    // 530 stays Compact and 540 goes to Full. Shrinking takes effect at once. The comparison
    // relies on Level being numbered from most to least detail.
    if (int(previous) > int(fitting) && previous != Level::Hidden &&
        groupWidth(previous, count, label, digit) <= width &&
        width < groupWidth(fitting, count, label, digit) + 40)
        chosen = previous;
    result.level = chosen;
    result.chipWidth = chipWidth(chosen, label, digit);
    result.width = groupWidth(chosen, count, label, digit);
    const int y2 = vBottom(height);
    for (int i = 0; i < count; ++i)
        result.chips.append(QRect(i * (result.chipWidth + 4), 3, result.chipWidth, y2 - 3 + 1));
    if (chosen == Level::Full || chosen == Level::Compact) {
        // right() is the chip's last column, so + 2 leaves one column free. That is the extra
        // pixel in groupWidth, and the rectangle comes out exactly as wide as the unit text.
        const int left = result.chips.last().right() + 2;
        result.unit = QRect(QPoint(left, 3), QPoint(result.width - 1, y2));
    }
    return result;
}

QColor healthColour(Health health)
{
    switch (health) {
    case Health::Ok:
        return kGood;
    case Health::Off:
        return theme::palette().textDisabled;
    case Health::Warning:
        return kProblem;
    case Health::Down:
        break;
    }
    // Down ends here, as would a value outside the enum; it is dim, but not the disabled colour
    // that Off has.
    return theme::palette().textDim;
}

void paintGlyph(QPainter& painter, Kind kind, Health health, int bars, const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(rect.topLeft());
    // The shapes below are drawn on a grid of 14 by 14 and scaled to the rectangle; pen widths
    // grow with it.
    painter.scale(rect.width() / 14.0, rect.height() / 14.0);
    const QColor full = healthColour(health);
    QColor dim = full;
    dim.setAlpha(70);
    switch (kind) {
    case Kind::Wired: {
        const QPolygonF outline({{2, 3}, {12, 3}, {12, 10}, {9.5, 10}, {9.5, 12}, {4.5, 12}, {4.5, 10}, {2, 10}});
        painter.setPen(QPen(full, 1.3));
        // The plug is filled for Ok and Warning, and a bare outline for the other states.
        painter.setBrush(health == Health::Ok || health == Health::Warning ? QBrush(dim) : Qt::NoBrush);
        painter.drawPolygon(outline);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(full, 1.1, Qt::SolidLine, Qt::FlatCap));
        for (double x : {4.6, 7.0, 9.4})
            painter.drawLine(QPointF(x, 4.6), QPointF(x, 6.8));
        break;
    }
    case Kind::WiFi: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(full);
        painter.drawEllipse(QRectF(5.6, 10.4, 2.8, 2.8));
        painter.setBrush(Qt::NoBrush);
        // Without a reading the arcs are drawn as if at full strength, not as a weak signal.
        const int n = bars == -1 ? 3 : bars;
        // The three circles share the centre (7, 11.8) with the dot above, for example 3.2 + 7.6 /
        // 2 = 7. Changing one box without the others would break the fan.
        const QRectF arcs[3] = {{3.2, 8, 7.6, 7.6}, {0.2, 5, 13.6, 13.6}, {-2.8, 2, 19.6, 19.6}};
        for (int k = 0; k < 3; ++k) {
            painter.setPen(QPen(n >= k + 1 ? full : dim, 1.5, Qt::SolidLine, Qt::RoundCap));
            // Qt counts angles in sixteenths of a degree, so this is the quarter from 45 to 135
            // degrees, open upwards.
            painter.drawArc(arcs[k], 45 * 16, 90 * 16);
        }
        break;
    }
    case Kind::Mobile: {
        painter.setPen(Qt::NoPen);
        // signalBars goes from 0 to 3 and there are four columns, so one is added: a signal of 0
        // still lights the first column. No reading lights the four of them.
        const int n = bars == -1 ? 4 : bars + 1;
        // Top plus height is 13 for the four columns, which puts them on one base line.
        const QRectF rects[4] = {{1.3, 9.5, 2.3, 3.5}, {4.5, 7, 2.3, 6}, {7.7, 4.5, 2.3, 8.5}, {10.9, 2, 2.3, 11}};
        for (int k = 0; k < 4; ++k) {
            painter.setBrush(n >= k + 1 ? full : dim);
            painter.drawRoundedRect(rects[k], 0.6, 0.6);
        }
        break;
    }
    case Kind::Other:
        painter.setPen(QPen(full, 1.2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(1.5, 2, 11, 11));
        painter.drawEllipse(QRectF(4.6, 2, 4.8, 11));
        painter.drawLine(QPointF(1.5, 7.5), QPointF(12.5, 7.5));
        break;
    }
    painter.restore();
}

void paintChip(QPainter& painter, const Chip& chip, const QRect& rect, Level level, bool hovered)
{
    // An inactive chip leaves its place empty, without even the hover ground.
    if (level == Level::Hidden || !chip.active)
        return;
    const theme::Palette& colours = theme::palette();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Half a pixel inwards puts a line of width 1 on the middle of the pixels, so it stays sharp
    // and inside the chip.
    const QRectF frame = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    if (hovered) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 22));
        painter.drawRoundedRect(frame, 3, 3);
    }
    if (chip.defaultRoute) {
        QColor outline = colours.textDim;
        outline.setAlpha(150);
        painter.setPen(QPen(outline, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame, 3, 3);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int x = rect.left();
    const int y1 = rect.top();
    const int y2 = rect.bottom();
    // The centre is rounded down to a whole pixel before the half is added. Rows 3 to 21 give 12 -
    // 7 + 0.5 = 5.5 as the top.
    paintGlyph(painter, chip.kind, chip.health, chip.bars, QRectF(x + 5, (y1 + y2) / 2 - 7 + 0.5, 14, 14));
    if (level == Level::Glyph) {
        // This early way out has to undo the save() above as well.
        painter.restore();
        return;
    }
    painter.setFont(labelFont());
    painter.setPen(chip.health == Health::Warning ? kProblem : colours.text);
    // The text starts 4 pixels behind the glyph, which ends at 5 + 14 = 19.
    painter.drawText(QRect(QPoint(x + 23, y1), QPoint(rect.right() - 1, y2)), Qt::AlignLeft | Qt::AlignVCenter,
                     level == Level::Full ? chip.label : chip.shortLabel);
    if (level == Level::Full || level == Level::Compact) {
        const QFontMetrics label(labelFont());
        const QFont font = digitFont();
        const QFontMetrics digit(font);
        // This is the width of the widest label, not of this chip's own, as in chipWidth.
        const int L = labelWidth(level, label);
        const int F = fieldWidth(digit);
        painter.setFont(font);
        // The steps from here to the last field must add up to the sum in chipWidth; a change to
        // one gap needs the same change there.
        int at = x + L + 29;
        const int h = y2 - y1 + 1;
        const int upArrow = digit.horizontalAdvance(QStringLiteral("↑"));
        const int downArrow = digit.horizontalAdvance(QStringLiteral("↓"));
        painter.setPen(colours.textDim);
        painter.drawText(QRect(at, y1, upArrow, h), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("↑"));
        at += upArrow + 1;
        painter.setPen(colours.text);
        drawTabular(painter, QRect(at, y1, F, h), chip.up);
        at += F + 6;
        painter.setPen(colours.textDim);
        painter.drawText(QRect(at, y1, downArrow, h), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("↓"));
        at += downArrow + 1;
        painter.setPen(colours.text);
        drawTabular(painter, QRect(at, y1, F, h), chip.down);
    }
    painter.restore();
}

void paintUnit(QPainter& painter, const QRect& rect)
{
    // layoutChips sets a unit rectangle for Full and Compact. At other levels it is left as it was
    // constructed, and a default QRect has right -1 and left 0, which ends the call here.
    if (rect.right() < rect.left() || rect.bottom() < rect.top())
        return;
    painter.save();
    painter.setFont(digitFont());
    painter.setPen(theme::palette().textDim);
    painter.drawText(rect, Qt::AlignRight | Qt::AlignVCenter, unitText());
    painter.restore();
}

void paintSparkline(QPainter& painter, const QRect& rect, const QList<double>& first, const QList<double>& second,
                    double scale)
{
    const theme::Palette& colours = theme::palette();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect, colours.base);
    painter.setPen(QPen(colours.line, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5));
    // A scale of 0 or less asks for one fitted to both series, with 15 % of room at the top and at
    // least 8000. A peak of 20000 gives 23000; a peak of 1000 gives 8000, so that slight traffic
    // does not look like a full load.
    if (scale <= 0) {
        double top = 0;
        for (double v : first)
            top = std::max(top, v);
        for (double v : second)
            top = std::max(top, v);
        scale = std::max(8000.0, top * 1.15);
    }
    const double w = rect.width();
    const double h = rect.height();
    // The width holds 60 points, or 59 steps.
    const double d = w / 59.0;
    auto pointOf = [&](const QList<double>& series, qsizetype i) {
        // Points are counted back from the right edge, where the newest sits. A series of 30
        // starts 29 steps left of it; one longer than 60 would start outside the rectangle, as no
        // clip is set.
        const double x = (rect.x() + w) - double(series.size() - 1 - i) * d;
        // Zero lies on the last row and the full scale on the third: with a height of 40 the
        // offsets run from 39 to 2. Values above the scale are held at the top.
        const double y = (rect.y() + h - 1) - std::clamp(series[i] / scale, 0.0, 1.0) * (h - 3);
        return QPointF(x, y);
    };
    auto lineOf = [&](const QList<double>& series) {
        // The path starts at point 0, so the series must not be empty; both callers ask for two
        // points or more.
        QPainterPath path(pointOf(series, 0));
        for (qsizetype i = 1; i < series.size(); ++i)
            path.lineTo(pointOf(series, i));
        return path;
    };
    if (first.size() >= 2) {
        const QPainterPath line = lineOf(first);
        QPainterPath area = line;
        // Runs down from the last point, back along the bottom and up to the first, which closes
        // the shape under the line. The fill comes before the stroke so that the line stays clear.
        area.lineTo(pointOf(first, first.size() - 1).x(), rect.y() + h);
        area.lineTo(pointOf(first, 0).x(), rect.y() + h);
        area.closeSubpath();
        QColor fill = kGood;
        fill.setAlpha(55);
        painter.fillPath(area, fill);
        painter.strokePath(line, QPen(kGood, 1.3));
    }
    if (second.size() >= 2)
        painter.strokePath(lineOf(second), QPen(kSend.lighter(150), 1.3));
    painter.setFont(theme::uiFont(10));
    painter.setPen(colours.textDim);
    // Drawn last, over the lines. It names the value at the top of the graph, which is the scale
    // in use and not the peak.
    painter.drawText(rect.adjusted(4, 1, -4, -1), Qt::AlignLeft | Qt::AlignTop, platform::net::singleRateText(scale));
    painter.restore();
}

} // namespace tolv::ui::netui
