// The monitor's header, cover band, fade-to-black marks and overlay menu
// (tolv::ui::MonitorView, declared in monitorview.h): what the monitor tells
// of the picture it shows and the clicks that act on it.
#include "ui/desk/monitorview.h"

#include "api/state/statexml.h"
#include "youtube/youtubewindows.h"
#include "engine/area.h"
#include "engine/engine.h"
#include "engine/model/overlaystatus.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/panelcontext.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QFontMetrics>
#include <QMenu>
#include <QPainter>

namespace tolv::ui {

namespace {

constexpr int kHeaderHeight = 24;
const QColor kAmber(0xee, 0x88, 0x0e);
const QColor kChipDark(0x0b, 0x0d, 0x0f);
const QColor kAlarmRed(0xff, 0x2d, 0x3d);
const QColor kButtonGrey(0x3a, 0x41, 0x48);

// White or the chip dark, whichever reads better on the face (white on ties).
QColor readableOn(const QColor& face)
{
    return theme::contrastRatio(kChipDark, face) > theme::contrastRatio(Qt::white, face) ? kChipDark : QColor(Qt::white);
}

icons::Icon iconOf(const QString& name)
{
    if (name == QLatin1String("settings"))
        return icons::Icon::Settings;
    if (name == QLatin1String("safeArea"))
        return icons::Icon::SafeArea;
    if (name == QLatin1String("position"))
        return icons::Icon::Move;
    // "waveform" ends up here, as would any name not tested above.
    return icons::Icon::ColourBars;
}

// A chip: a rounded face with a thin light outline, inset by half a pixel.
void paintChip(QPainter& painter, const QRect& rect, const QColor& face, int outlineAlpha)
{
    // A one pixel pen is centred on its path, so the half pixel inset makes the outline cover
    // whole pixels and stay inside rect.
    painter.setPen(QPen(QColor(255, 255, 255, outlineAlpha), 1));
    painter.setBrush(face);
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

// Switches an overlay channel off by the name of its function: channel 2 calls OverlayInput2Off.
// Channels count from 1.
void callOff(Engine& engine, int channel)
{
    callFunction(engine, QStringLiteral("OverlayInput%1Off").arg(channel));
}

} // namespace

// The order is the layout: index 0 sits at the right edge and each further name 24 pixels to its
// left. The names also serve as keys for the lit icons, the hovered icon and headerIconClicked.
QStringList MonitorView::iconNames() const
{
    if (role_ == Program)
        return {QStringLiteral("settings")};
    return {QStringLiteral("settings"), QStringLiteral("safeArea"), QStringLiteral("waveform"),
            QStringLiteral("position")};
}

// Both corners belong to the rectangle, so it is 18 by 18 pixels. At a width of 400, index 1 spans
// x 352 to 369.
QRect MonitorView::iconRect(int index) const
{
    const int w = width();
    return QRect(QPoint(w - 24 - 24 * index, 3), QPoint(w - 7 - 24 * index, 20));
}

// Larger than the icon, so that there is no dead gap between neighbours: at a width of 400, index
// 0 takes x 373 to 396 and index 1 takes 349 to 372, both over the full header height.
QRect MonitorView::iconHitRect(int index) const
{
    const int w = width();
    return QRect(QPoint(w - 27 - 24 * index, 0), QPoint(w - 4 - 24 * index, kHeaderHeight - 1));
}

// Gives an empty rectangle for an icon this role does not have.
QRect MonitorView::headerIconRect(const QString& name) const
{
    const int index = int(iconNames().indexOf(name));
    return index < 0 ? QRect() : iconRect(index);
}

void MonitorView::setHeaderIconLit(const QString& name, bool lit)
{
    // Leaving early when nothing changes also keeps a name from entering the list twice. The list
    // is part of headerSignature, which is how repaintHeader notices the change.
    if (litIcons_.contains(name) == lit)
        return;
    if (lit)
        litIcons_.append(name);
    else
        litIcons_.removeAll(name);
    repaintHeader();
}

// An empty name means that no icon is hovered.
void MonitorView::setHoverIcon(const QString& name)
{
    if (name == hoverIcon_)
        return;
    hoverIcon_ = name;
    repaintHeader();
}

QRect MonitorView::badgeRect() const
{
    const int a = QFontMetrics(theme::uiFont(11, true)).horizontalAdvance(role_ == Program ? "PGM" : "PVW");
    // The right corner is inclusive, so the badge is 12 pixels wider than its text, six on each
    // side when centred.
    return QRect(QPoint(0, 4), QPoint(a + 11, 19));
}

// The result can be null, so callers test it before they read the title or number.
const InputItem* MonitorView::busInput() const
{
    return engine_.input(role_ == Program ? engine_.state().program : engine_.state().preview);
}

QString MonitorView::inputLabel(const QUuid& key) const
{
    const InputItem* item = engine_.input(key);
    // Both values go into one arg call, which fills the places in a single pass; a title that
    // itself contains "%2" is therefore left as typed.
    return item ? QStringLiteral("%1 %2").arg(inputDisplayTitle(*item), QString::number(engine_.numberOf(key)))
                : QString();
}

QString MonitorView::headerText() const
{
    QString text = role_ == Program ? QStringLiteral("PGM") : QStringLiteral("PVW");
    const InputItem* item = busInput();
    const int number = item ? engine_.numberOf(item->key) : 0;
    // An input without a number of at least 1 is left out, and the text is then the role alone.
    // paintHeader applies the same rule.
    if (number >= 1)
        text += QStringLiteral("  %1  %2").arg(number).arg(inputDisplayTitle(*item));
    return text;
}

// The first x that chips and title may not use, counted from the icons and, when shown, the fade
// chip. At a width of 400 the preview with its four icons gets 400 - 96 - 10 = 294; the programme
// with one icon gets 366, or 310 during fade to black.
int MonitorView::headerLimit() const
{
    const int icons = int(iconNames().size());
    return width() - 24 * icons - (fadeToBlackShown() ? 66 : 10);
}

// Lies in the 66 pixels that headerLimit keeps free, so the offsets of both belong together. On a
// programme monitor 400 wide it spans x 316 to 367, six pixels after the limit of 310.
QRect MonitorView::ftbChipRect() const
{
    const int n = int(iconNames().size());
    return QRect(QPoint(width() - 24 * n - 60, 3), QPoint(width() - 24 * n - 9, 20));
}

// Channels 1 and 3 give "OVL 1 · 3". An empty text means that no plate is drawn.
QString MonitorView::overlayPlateText() const
{
    const QList<int>& channels = overlayStatus().channels;
    if (channels.isEmpty())
        return QString();
    QStringList numbers;
    for (int channel : channels)
        numbers << QString::number(channel);
    return QStringLiteral("OVL ") + numbers.join(QStringLiteral(" · "));
}

// Joins what paintHeader draws from into one key; the header is repainted only when this differs
// from the key of the last painting. Whatever paintHeader starts to depend on must be added here
// too, or the header will go stale. The separator keeps neighbouring parts apart, so that "1" and
// "12" do not read like "11" and "2".
QString MonitorView::headerSignature() const
{
    const theme::Palette& colours = theme::palette();
    const OverlayStatus& status = overlayStatus();
    QStringList parts;
    for (const QColor& colour : {colours.window, colours.text, colours.textDim, colours.buttonHover, tallyColour(),
                                 theme::programText(), theme::previewText()})
        parts << QString::number(colour.rgba(), 16);
    parts << QString::number(width()) << theme::uiFont(11, true).key() << theme::uiFont(12, true).key();
    if (role_ == Program) {
        bool nearEnd = false;
        // The flag is kept beside the text because it changes the chip's colour.
        parts << bar_.remainingText(&nearEnd) << QString::number(int(nearEnd));
    }
    parts << overlayPlateText() << QString::number(status.coverChannel);
    if (!status.heldChannels.isEmpty()) {
        const YouTubeNotices* notices = context_.service<YouTubeNotices>();
        // Both lengths of the notice count, as paintHeader picks one by the room it has.
        parts << QStringLiteral("held") << (notices ? notices->policyNotice() : QString())
              << (notices ? notices->policyNoticeShort() : QString());
    }
    if (const InputItem* item = busInput(); item && engine_.numberOf(item->key) >= 1)
        parts << QString::number(engine_.numberOf(item->key)) << inputDisplayTitle(*item);
    parts << litIcons_.join(QLatin1Char(',')) << hoverIcon_ << QString::number(int(fadeToBlackShown()));
    return parts.join(QChar(0x1f));
}

// Works from right to left: r is the exclusive right edge of the space still free, each chip moves
// it further left, and the input's title gets what remains. On the way it stores plateRect_ and
// youTubeRect_, which clicks and tooltips use later, so those areas are the ones last painted.
void MonitorView::paintHeader(QPainter& painter)
{
    const int w = width();
    const theme::Palette& colours = theme::palette();
    const OverlayStatus& status = overlayStatus();
    painter.save();
    painter.fillRect(QRect(0, 0, w, kHeaderHeight), colours.window);
    painter.setRenderHint(QPainter::Antialiasing);

    // The role's badge.
    const QFont small = theme::uiFont(11, true);
    const QFont bold = theme::uiFont(12, true);
    const QRect badge = badgeRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(tallyColour());
    painter.drawRoundedRect(badge, 2, 2);
    painter.setFont(small);
    painter.setPen(role_ == Program ? theme::programText() : theme::previewText());
    painter.drawText(badge, Qt::AlignCenter, role_ == Program ? QStringLiteral("PGM") : QStringLiteral("PVW"));

    int r = headerLimit();

    // What is left of the programme's input.
    if (role_ == Program) {
        bool nearEnd = false;
        const QString left = bar_.remainingText(&nearEnd);
        if (!left.isEmpty()) {
            // Measured on a fixed sample and not on the current time, so that the chip and all to
            // its left do not shift as the digits change.
            const int chipWidth = QFontMetrics(bold).horizontalAdvance(QStringLiteral("-00:00:00")) + 14;
            const QRect chip(QPoint(r - chipWidth, 3), QPoint(r - 1, 20));
            painter.setPen(Qt::NoPen);
            painter.setBrush(kChipDark);
            painter.drawRoundedRect(chip, 3, 3);
            painter.setFont(bold);
            painter.setPen(nearEnd ? kAmber : QColor(Qt::white));
            painter.drawText(chip, Qt::AlignCenter, left);
            r = chip.left() - 8;
        }
    }

    // The overlay channels on the bus.
    plateRect_ = QRect();
    const QString plate = overlayPlateText();
    // plateRect_ was emptied above, so without a plate there is no area left over that would still
    // take clicks.
    if (!plate.isEmpty()) {
        const int plateWidth = QFontMetrics(small).horizontalAdvance(plate) + 14;
        plateRect_ = QRect(QPoint(r - plateWidth, 3), QPoint(r - 1, 20));
        // Amber stands for a channel that covers the whole picture. A coverChannel of 0 or less
        // leaves the plate dark, with white text.
        const QColor face = status.coverChannel > 0 ? kAmber : kChipDark;
        paintChip(painter, plateRect_, face, 120);
        painter.setFont(small);
        painter.setPen(status.coverChannel < 1 ? QColor(Qt::white) : readableOn(face));
        painter.drawText(plateRect_, Qt::AlignCenter, plate);
        r = plateRect_.left() - 6;
    }

    // The YouTube rule holds channels back.
    youTubeRect_ = QRect();
    if (!status.heldChannels.isEmpty()) {
        const YouTubeNotices* notices = context_.service<YouTubeNotices>();
        const QFontMetrics metrics(small);
        // Keeps 129 pixels after the badge for the number and title. With r at 280 and the badge
        // ending at 36, the chip may take 280 - 36 - 129 = 115.
        const int room = r - badge.right() - 129;
        QString text = notices ? notices->policyNotice() : QString();
        if (metrics.horizontalAdvance(text) + 14 > room)
            text = notices ? notices->policyNoticeShort() : QString();
        // At least 40 wide, even when that eats into the title's share, and otherwise no wider
        // than room. With a room of 115, a text needing 150 gets 115 and is elided; with a room of
        // 10 the chip is 40.
        const int chipWidth = std::max(40, std::min(std::max(room, 40), metrics.horizontalAdvance(text) + 14));
        youTubeRect_ = QRect(QPoint(r - chipWidth, 3), QPoint(r - 1, 20));
        paintChip(painter, youTubeRect_, kAmber, 150);
        painter.setFont(small);
        painter.setPen(readableOn(kAmber));
        painter.drawText(youTubeRect_, Qt::AlignCenter, metrics.elidedText(text, Qt::ElideRight, chipWidth - 8));
        r = youTubeRect_.left() - 6;
    }

    // The bus input's number and title.
    const InputItem* item = busInput();
    const int number = item ? engine_.numberOf(item->key) : 0;
    if (number >= 1) {
        const QFontMetrics metrics(bold);
        const QString digits = QString::number(number);
        const int b = badge.right();
        const int a = metrics.horizontalAdvance(digits);
        painter.setFont(bold);
        painter.setPen(colours.text);
        painter.drawText(QRect(b + 9, 0, a + 2, kHeaderHeight), Qt::AlignLeft | Qt::AlignVCenter, digits);
        // The number starts nine pixels after the badge and the title eight pixels after the
        // number, hence 9 + 8 = 17.
        const int x = b + a + 17;
        // In a narrow header the chips can reach past the title's start; the clamp keeps the width
        // from going negative.
        const int room = std::max(r - x, 0);
        painter.drawText(QRect(x, 0, room, kHeaderHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(inputDisplayTitle(*item), Qt::ElideRight, room));
    }

    // The icons, lit while their tool is on.
    const QStringList icons = iconNames();
    // Repeats the positions of iconRect, from the right edge inwards, with a plate that reaches
    // two pixels past the icon on every side. Being lit wins over being hovered, in the plate as
    // well as in the icon's colour.
    for (int i = 0; i < icons.size(); ++i) {
        const bool lit = litIcons_.contains(icons[i]);
        const bool hovered = hoverIcon_ == icons[i];
        if (lit || hovered) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(lit ? tallyColour() : colours.buttonHover);
            painter.drawRoundedRect(QRectF(w - 26 - 24 * i, 1, 22, 22), 2, 2);
        }
        const QColor colour = lit        ? (role_ == Program ? theme::programText() : theme::previewText())
                              : hovered ? colours.text
                                        : colours.textDim;
        icons::draw(painter, iconOf(icons[i]), QRectF(w - 24 - 24 * i, 3, 18, 18), colour);
    }

    // Fade to black is on.
    if (fadeToBlackShown()) {
        const QRect chip = ftbChipRect();
        painter.setPen(Qt::NoPen);
        painter.setBrush(kAlarmRed);
        painter.drawRoundedRect(chip, 2, 2);
        painter.setFont(small);
        painter.setPen(theme::contrastRatio(Qt::white, kAlarmRed) >= 3.0 ? QColor(Qt::white) : kChipDark);
        painter.drawText(chip, Qt::AlignCenter, QStringLiteral("FTB"));
    }
    painter.restore();
}

// The chips are tested by their last painted areas, while the cover band is worked out anew. Areas
// not on show are empty rectangles, which contain no point, so those tests simply fail.
QString MonitorView::headerToolTipAt(const QPoint& position) const
{
    const OverlayStatus& status = overlayStatus();
    if (youTubeRect_.contains(position)) {
        const YouTubeNotices* notices = context_.service<YouTubeNotices>();
        return QStringList{notices ? notices->policyNotice() : QString(), notices ? notices->policyHelp() : QString(),
                           tr("누르면: 그래픽과 함께 쓰기로 바꾸기")}
            .join(QLatin1Char('\n'));
    }
    if (plateRect_.contains(position)) {
        QStringList lines{role_ == Program ? tr("송출 중인 오버레이:") : tr("미리보기에 올린 오버레이:")};
        // Channels count from 1 but the overlays array from 0, hence the minus one: channel 1
        // reads entry 0.
        for (int channel : status.channels) {
            QString line = tr("오버레이 %1: %2")
                               .arg(channel)
                               .arg(inputLabel(engine_.state().overlays[std::size_t(channel - 1)].key));
            if (status.heldChannels.contains(channel))
                line += QLatin1Char(' ') + tr("(YouTube 플레이어 앞이라 나가지 않음)");
            if (channel == status.coverChannel)
                line += QLatin1Char(' ') + tr("(화면 전체를 덮음)");
            lines << line;
        }
        lines << tr("누르면: 하나씩 또는 모두 끄기");
        return lines.join(QLatin1Char('\n'));
    }
    // The buttons lie inside the band, so they have to be tested before it.
    if (coverButtonRect(0).contains(position))
        return tr("오버레이 %1 끄기").arg(status.coverChannel);
    if (coverButtonRect(1).contains(position))
        return tr("이 화면의 오버레이 모두 끄기");
    if (coverBandRect().contains(position)) {
        return coverText() + QLatin1Char('\n')
            + tr("불투명한 화면 전체 크기의 입력이 오버레이에 있으면 그 아래(컷·미리보기로 고른 입력)는 보이지 "
                 "않습니다.");
    }
    // Empty tells event() to try the playback bar's tooltip next.
    return QString();
}

// Returns true when the click is used up, and mousePressEvent then stops. Clicks on the bare cover
// band are not taken here.
bool MonitorView::pressHeader(const QPoint& position)
{
    const OverlayStatus& status = overlayStatus();
    // With no protected player to open the dialog for, the click falls through to the tests below.
    // Once there is one, it counts as used even if the notices service is absent.
    if (youTubeRect_.contains(position) && !status.protectedPlayers.isEmpty()) {
        if (YouTubeNotices* notices = context_.service<YouTubeNotices>())
            notices->openGraphicsDialog(window(), engine_, status.protectedPlayers.first());
        return true;
    }
    if (plateRect_.contains(position)) {
        showOverlayMenu();
        return true;
    }
    if (coverButtonRect(0).contains(position) && status.coverChannel > 0) {
        callOff(engine_, status.coverChannel);
        return true;
    }
    if (coverButtonRect(1).contains(position)) {
        // status refers to the engine's current record, so the loop runs over a copy that the
        // calls cannot change under it.
        const QList<int> channels = status.channels;
        for (int channel : channels)
            callOff(engine_, channel);
        return true;
    }
    return false;
}

// Offers each channel that is on at this moment, and all of them at once. The list is copied
// because exec runs an event loop of its own, during which the overlay status may move on.
void MonitorView::showOverlayMenu()
{
    const QList<int> channels = overlayStatus().channels;
    if (channels.isEmpty())
        return;
    QMenu menu(this);
    for (int channel : channels) {
        const QString input = inputLabel(engine_.state().overlays[std::size_t(channel - 1)].key);
        // channel is captured by value, as the loop variable is gone by the time the action fires.
        connect(menu.addAction(tr("오버레이 %1 끄기 (%2)").arg(channel).arg(input)), &QAction::triggered, this,
                [this, channel] { callOff(engine_, channel); });
    }
    menu.addSeparator();
    connect(menu.addAction(tr("이 화면의 오버레이 모두 끄기")), &QAction::triggered, this, [this, channels] {
        for (int channel : channels)
            callOff(engine_, channel);
    });
    // Opens just below the plate as last painted. exec returns when the menu closes, so the menu
    // can live on the stack.
    menu.exec(mapToGlobal(plateRect_.bottomLeft()));
}

// coverChannel decides the message: below 0 nothing covers the picture, above 0 it is that overlay
// channel, and 0 is the edited copy of an input on air, which is reported in the preview alone. An
// empty text also means no band, no buttons and no cover tooltip.
QString MonitorView::coverText() const
{
    const OverlayStatus& status = overlayStatus();
    if (status.coverChannel < 0 || !engine_.input(status.coverInput))
        return QString();
    const QString name = inputLabel(status.coverInput);
    if (status.coverChannel > 0)
        return tr("오버레이 %1 (%2)이(가) 화면 전체를 덮고 있습니다 — 아래 화면이 보이지 않습니다")
            .arg(status.coverChannel)
            .arg(name);
    if (role_ == Program)
        return QString();
    return tr("송출 중인 %1의 수정본이 미리보기 전체를 덮고 있습니다 — 적용하거나 되돌리면 아래 화면이 보입니다")
        .arg(name);
}

// At the smallest frame that gets a band, 90 pixels high, its 30 pixels already take a third of
// the picture. A covering YouTube input gets no band at all, and with it no buttons.
QRect MonitorView::coverBandIn(const QRect& frame) const
{
    if (frame.height() < 90 || coverText().isEmpty())
        return QRect();
    const InputItem* covering = engine_.input(overlayStatus().coverInput);
    if (!covering || covering->type == InputType::YouTube)
        return QRect();
    return QRect(frame.left(), frame.top(), frame.width(), 30);
}

// Button 0 switches off the covering channel, button 1 all channels; button 1 exists from two
// channels up and then sits at the far right. With the band ending at x 639 and a text 60 wide, c
// is 80 and button 1 spans 554 to 633. Button 0 then ends at 639 - 80 - 12 = 547, six pixels
// before it.
QRect MonitorView::coverButtonIn(const QRect& frame, int button) const
{
    const QRect band = coverBandIn(frame);
    const OverlayStatus& status = overlayStatus();
    if (band.isNull() || status.coverChannel < 1)
        return QRect();
    const bool several = status.channels.size() >= 2;
    if (button == 1 && !several)
        return QRect();
    const QFontMetrics metrics(theme::uiFont(12, true));
    const int c = several ? metrics.horizontalAdvance(tr("모두 끄기")) + 20 : 0;
    const int top = band.top() + 4;
    const int bottom = band.bottom() - 4;
    if (button == 1)
        return QRect(QPoint(band.right() - 6 - c + 1, top), QPoint(band.right() - 6, bottom));
    if (button != 0)
        return QRect();
    // Without button 1, button 0 moves into its place at the right edge.
    const int right = c > 0 ? band.right() - c - 12 : band.right() - 6;
    const int d = metrics.horizontalAdvance(tr("끄기"));
    return QRect(QPoint(right - (d + 20) + 1, top), QPoint(right, bottom));
}

void MonitorView::paintCover(QPainter& painter, const QRect& frame) const
{
    const QRect band = coverBandIn(frame);
    if (band.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(band, QColor(0, 0, 0, 210));
    painter.fillRect(QRect(band.left(), band.top(), 4, band.height()), kAmber);
    painter.setFont(theme::uiFont(12, true));
    int limit = band.right() - 8;
    const QString labels[2] = {tr("끄기"), tr("모두 끄기")};
    for (int button = 0; button < 2; ++button) {
        // Uses the same rectangles that clicks are tested against, so what is drawn and what
        // reacts stay together.
        const QRect rect = coverButtonIn(frame, button);
        if (rect.isNull())
            continue;
        painter.setPen(QPen(QColor(255, 255, 255, 170), 1));
        painter.setBrush(button == 0 ? kAlarmRed : kButtonGrey);
        painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        painter.setPen(Qt::white);
        painter.drawText(rect, Qt::AlignCenter, labels[button]);
        // The text stops ten pixels before the leftmost button: a button starting at 498 lowers
        // the limit to 488.
        limit = std::min(limit, rect.left() - 10);
    }
    // The text starts 12 pixels in, after the amber edge. With the band at 0 and the limit at 488
    // it gets 476 pixels; the inner minimum of 12 keeps the width from going below zero.
    const int textWidth = std::max(limit - band.left(), 12) - 12;
    painter.setPen(kAmber);
    painter.drawText(QRect(band.left() + 12, band.top(), textWidth, band.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(coverText(), Qt::ElideRight, textWidth));
    painter.restore();
}

void MonitorView::paintFtbMarks(QPainter& painter, const QRect& frame) const
{
    if (!fadeToBlackShown())
        return;
    painter.save();
    painter.setPen(QPen(kAlarmRed, 3));
    painter.setBrush(Qt::NoBrush);
    // The pen is three pixels wide and drawRect reaches one pixel past the given size, so the
    // uneven inset keeps the whole outline inside the frame.
    painter.drawRect(frame.adjusted(1, 1, -2, -2));
    // Computed from top and height, so the 36 pixel band stays centred wherever the frame lies, in
    // the widget or in the overlay image.
    const int centre = frame.top() + frame.height() / 2;
    const QRect band(frame.left(), centre - 18, frame.width(), 36);
    painter.fillRect(band, QColor(0, 0, 0, 170));
    painter.setFont(theme::uiFont(18, true));
    painter.setPen(kAlarmRed.lighter(130));
    painter.drawText(band, Qt::AlignCenter, tr("페이드 투 블랙 (FTB) — 송출 화면이 검은색입니다"));
    painter.restore();
}

} // namespace tolv::ui
