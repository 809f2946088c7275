/*
 * Lays out and paints a bar of buttons 30 pixels high, in which the output buttons light up in a
 * colour and show a short status beside their label. The status setters of the bar turn what they
 * are told into a colour and a text for a button; for recording, three setters each store their
 * part and showRecording picks the one state to show. The button then repaints itself and answers
 * tool tips separately for its body and its arrow strip. Positions are worked out only on a
 * resize, from widths measured with sample texts, so a running status never moves the buttons.
 */
#include "ui/shell/footerbar.h"

#include "ui/theme/theme.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace tolv::ui {

namespace {

// Width of the arrow strip at the right edge of an output button. The numbers in paintEvent go
// with it: the content ends at w - 15, and the 8 pixel icon at w - 11 leaves 3 pixels on either
// side. Change them together.
constexpr int kArrowArea = 14;
const QColor kRunning(0xff, 0x2d, 0x3d);
const QColor kWarning(0xee, 0x88, 0x0e);
const QColor kFinishing(0x8c, 0x1f, 0x28);

int advance(const QFont& font, const QString& text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

} // namespace

// --- OutputButton ------------------------------------------------------------

OutputButton::OutputButton(const QString& label, QWidget* parent)
    : PanelButton(label, parent)
{
    arrow = 1;
    bold = true;
}

// Repaints only on a change and never asks for a new layout: the room for the text was reserved
// through statusSamples.
void OutputButton::setStatus(const QString& text, const QString& detail)
{
    if (text == statusText && detail == statusDetail)
        return;
    statusText = text;
    statusDetail = detail;
    update();
}

// Reserves room for the widest sample whether or not the button is lit. A label of 30 and a widest
// sample of 60 give a status part of 67 and a width of 30 + 67 + 27 + 15 = 139; without samples it
// is 72.
int OutputButton::neededWidth() const
{
    const int label = advance(theme::uiFont(12, true), text());
    int samples = 0;
    const QFont font = theme::uiFont(12, false);
    for (const QString& sample : statusSamples)
        samples = std::max(samples, advance(font, sample));
    const int status = samples > 0 ? samples + 7 : 0;
    return std::max(label + 24, label + status + 27) + 15;
}

// The status detail is added only while the button is lit; the arrow strip has a tip of its own
// that never carries it.
QString OutputButton::toolTipAt(const QPoint& pos) const
{
    if (pos.x() >= width() - kArrowArea && pos.x() < width())
        return arrowToolTip;
    if (litColor.isValid() && !statusDetail.isEmpty())
        return toolTip() + QLatin1Char('\n') + statusDetail;
    return toolTip();
}

bool OutputButton::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return PanelButton::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = toolTipAt(help->pos());
    // An empty tip, such as an arrow strip without one, takes down the tip still showing.
    // Returning true keeps the default handling from showing the button's general tip instead.
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    // The tip stays only while the mouse stays in the area it was asked for.
    const QRect area = help->pos().x() >= width() - kArrowArea ? QRect(width() - kArrowArea, 0, kArrowArea, height())
                                                               : QRect(0, 0, width() - kArrowArea, height());
    QToolTip::showText(help->globalPos(), tip, this, area);
    return true;
}

void OutputButton::paintEvent(QPaintEvent*)
{
    const theme::Palette& pal = theme::palette();
    const int w = width();
    const int h = height();
    const bool enabled = isEnabled();
    const bool lit = litColor.isValid();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);

    // A lit button keeps its colour when hovered, pressed or disabled; only an unlit face follows
    // the mouse, and disabling changes just the ink.
    if (lit) {
        painter.setBrush(litColor);
        painter.setPen(litColor.lighter(130));
    } else {
        QColor face = pal.button;
        if (enabled && isDown())
            face = pal.buttonDown;
        else if (enabled && testAttribute(Qt::WA_UnderMouse))
            face = pal.buttonHover;
        painter.setBrush(face);
        painter.setPen(pal.border);
    }
    // The half pixel puts the one pixel outline on pixel centres; on whole coordinates
    // antialiasing would smear it over two pixels.
    painter.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 3, 3);

    QColor ink = lit ? theme::textOn(litColor) : pal.text;
    if (!enabled)
        ink = pal.textDisabled;

    // Antialiasing is off for the separator alone, so that it fills exactly one pixel column.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(lit ? litColor.darker(130) : pal.border);
    painter.drawLine(w - kArrowArea, 4, w - kArrowArea, h - 5);
    painter.setRenderHint(QPainter::Antialiasing, true);
    icons::draw(painter, icons::Icon::ArrowDown, QRectF(w - 11, 0, 8, h), ink);

    // A QRect made from two points includes both, so this covers columns 0 to w - 15 and stops
    // just before the separator at w - 14.
    const QRect content(QPoint(0, 0), QPoint(w - 15, h - 1));
    const QFont labelFont = theme::uiFont(12, true);
    const int label = advance(labelFont, text());
    if (!lit) {
        painter.setFont(labelFont);
        painter.setPen(ink);
        painter.drawText(content, Qt::AlignCenter | Qt::TextSingleLine,
                         QFontMetrics(labelFont).elidedText(text(), Qt::ElideRight, w - 20));
        return;
    }

    const QFont statusFont = theme::uiFont(12, false);
    const int status = statusText.isEmpty() ? 0 : advance(statusFont, statusText);
    // Centres dot, label and status left of the arrow strip, but never starts before pixel 6. With
    // w 139, label 30 and status 60 it is (139 - 15 - 30 - 10 - 67) / 2 = 8.
    const int offset = std::max((w - 15 - label - 10 - (status > 0 ? status + 7 : 0)) / 2, 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawEllipse(QRectF(offset, (h - 6) / 2.0, 6, 6));
    painter.setFont(labelFont);
    painter.setPen(ink);
    painter.drawText(QRect(offset + 11, 0, label + 2, h), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     text());
    if (status > 0) {
        // 18 is the 11 pixels from the dot's left edge to the label plus a gap of 7. In the
        // example above x is 56, which leaves 68 pixels for a status of 60. On a button too narrow
        // the width stops at 0 and the text is cut off.
        const int x = offset + label + 18;
        painter.setFont(statusFont);
        painter.drawText(QRect(x, 0, std::max(w - 15 - x, 0), h), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         statusText);
    }
}

// --- FooterBar ---------------------------------------------------------------

FooterBar::FooterBar(QWidget* parent)
    : QWidget(parent)
{
    addInputButton = new PanelButton(tr("입력 추가"), this);
    addInputButton->setToolTip(tr("입력 추가 (▴ 입력 종류)"));
    addInputButton->arrow = 2;

    // Each button made here also joins advancedWidgets, which is what makes setBasicMode hide it.
    auto output = [this](const QString& label, const QString& tip, const QString& arrowTip) {
        auto* button = new OutputButton(label, this);
        button->setToolTip(tip);
        button->arrowToolTip = arrowTip;
        advancedWidgets.append(button);
        return button;
    };
    recordButton = output(tr("녹화"), tr("녹화 시작/중지"), tr("녹화 설정, 녹화 정보"));
    // The samples mirror the texts showRecording sets, with two-digit counts. A new or longer
    // format there needs a sample here, as the button does not grow with its status.
    recordButton->statusSamples = {QStringLiteral("00:00:00"), tr("%1 손실 %2").arg(QStringLiteral("00:00:00")).arg(99),
                                   tr("마무리 %1초").arg(99)};
    externalButton = output(tr("외부 출력"), tr("외부 출력 시작/중지"), tr("외부 출력 설정"));
    streamButton = output(tr("송출"), tr("송출 시작/중지"), tr("송출 설정, 모든 송출 시작/정지"));
    streamButton->statusSamples = {tr("LIVE %1곳").arg(9), tr("연결 중")};
    razuzOvurovButton = output(tr("멀티코더"), tr("멀티코더 시작/중지"), tr("멀티코더 설정"));
    playListButton = output(tr("재생목록"), tr("재생목록 시작/중지"), tr("재생목록 설정"));

    overlayButton = new PanelButton(tr("오버레이"), this);
    overlayButton->setToolTip(tr("오버레이 채널 설정"));
    advancedWidgets.append(overlayButton);

    auto iconButton = [this](icons::Icon icon, const QString& tip) {
        auto* button = new PanelButton(QString(), this);
        button->icon = icon;
        button->flat = true;
        button->setToolTip(tip);
        return button;
    };
    toolsButton = iconButton(icons::Icon::Menu, tr("도구 메뉴"));
    statisticsButton = iconButton(icons::Icon::Statistics, tr("통계"));
    shortcutsButton = iconButton(icons::Icon::Grid, tr("단축키"));
    snapshotButton = iconButton(icons::Icon::Camera, tr("스냅샷: 송출 화면을 이미지로 저장"));
    lockButton = iconButton(icons::Icon::Lock, tr("잠금: 닫기·녹화 같은 버튼 잠금/해제"));
    // The lock button is left out of the list and so, like the add button, stays visible in basic
    // mode.
    advancedWidgets << toolsButton << statisticsButton << shortcutsButton << snapshotButton;

    setFixedHeight(30);
}

// The repaint is needed because paintEvent leaves out the divider and the caption in basic mode.
void FooterBar::setBasicMode(bool on)
{
    basicMode_ = on;
    for (QWidget* widget : std::as_const(advancedWidgets))
        widget->setVisible(!on);
    update();
}

// The text is a list separated by spaces, of which showRecording reads the first three words:
// time, frame rate and dropped frames.
void FooterBar::setRecordingStatus(bool recording, const QString& text, const QString& detail)
{
    recording_ = recording;
    recordingText_ = text;
    recordingDetail_ = detail;
    showRecording();
}

void FooterBar::setRecordingLosses(qint64 losses, const QString& detail)
{
    losses_ = std::max<qint64>(losses, 0);
    lossDetail_ = detail;
    showRecording();
}

void FooterBar::setRecordingFinishing(int seconds, const QString& detail)
{
    // Any negative value is stored as -1, meaning not finishing; 0 still counts as finishing and
    // shows 0 seconds.
    finishing_ = std::max(seconds, -1);
    finishingDetail_ = detail;
    showRecording();
}

// Recording wins over finishing, and finishing over the unlit state. Losses and finishing seconds
// set in a state that does not show them are kept and appear once it does.
void FooterBar::showRecording()
{
    // Set only what changed: the same state again repaints nothing.
    if (recording_) {
        // "00:01:05 60 0" without a detail shows 00:01:05 on the button and all three values in
        // the tip. With fewer than three words the tip gets no detail, and value(0) gives an empty
        // string when there is no word at all.
        const QStringList words = recordingText_.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString shown = recordingDetail_;
        if (shown.isEmpty() && words.size() >= 3)
            shown = tr("녹화 중 %1 · %2 fps · 드롭 프레임 %3").arg(words[0], words[1], words[2]);
        if (losses_ > 0) {
            recordButton->setLitColor(kWarning);
            recordButton->setStatus(tr("%1 손실 %2").arg(words.value(0)).arg(losses_),
                                    lossDetail_.isEmpty() ? shown : lossDetail_);
        } else {
            recordButton->setLitColor(kRunning);
            recordButton->setStatus(words.value(0), shown);
        }
    } else if (finishing_ >= 0) {
        recordButton->setLitColor(kFinishing);
        recordButton->setStatus(tr("마무리 %1초").arg(finishing_), finishingDetail_);
    } else {
        recordButton->setLitColor(QColor());
        recordButton->setStatus(QString(), QString());
    }
}

// An invalid colour means not streaming: the button goes dark and liveCount is ignored. With a
// valid one, a count of 0 reads as still connecting.
void FooterBar::setStreamingStatus(const QColor& colour, int liveCount)
{
    streamButton->setLitColor(colour.isValid() ? colour : QColor());
    QString text;
    if (colour.isValid())
        text = liveCount > 0 ? tr("LIVE %1곳").arg(liveCount) : tr("연결 중");
    streamButton->setStatus(text, QString());
}

void FooterBar::setRazuzOvurovStatus(bool running)
{
    razuzOvurovButton->setLitColor(running ? kRunning : QColor());
}

void FooterBar::setExternalStatus(bool running)
{
    externalButton->setLitColor(running ? kRunning : QColor());
}

// Places the left group from left to right and the right group by distance from the right edge. It
// also stores the divider and caption positions that paintEvent draws at.
void FooterBar::relayout()
{
    const int w = width();
    const int h = height();
    const int addW = std::max(addInputButton->fullTextWidth(), 118);
    addInputButton->setGeometry(2, 1, addW, h - 2);
    dividerX_ = addW + 12;
    const int label = advance(theme::uiFont(11, false), tr("출력"));
    outputsLabelRect_ = QRect(addW + 21, 0, label + 2, h);

    // With an add button of 118 and a caption of 20, the divider is at 130, the caption starts at
    // 139 and the first output button at 169.
    int x = addW + label + 31;
    const std::pair<OutputButton*, int> outputs[] = {
        {recordButton, 96}, {externalButton, 100}, {streamButton, 96}, {razuzOvurovButton, 108}, {playListButton, 96}};
    for (const auto& [button, minimum] : outputs) {
        const int bw = std::max({button->neededWidth(), button->fullTextWidth(), minimum});
        button->setGeometry(x, 1, bw, h - 2);
        x += bw + 6;
    }

    // The right group hangs from the right edge; in a narrow window the two
    // groups overlap.
    const int overlayW = std::max(overlayButton->fullTextWidth(), 68);
    // Ends at w - 155, 6 pixels before the tools button at w - 149.
    overlayButton->setGeometry(w - 155 - overlayW, 1, overlayW, h - 2);
    const std::pair<PanelButton*, int> icons[] = {
        {toolsButton, 149}, {statisticsButton, 120}, {shortcutsButton, 91}, {snapshotButton, 62}, {lockButton, 32}};
    for (const auto& [button, fromRight] : icons)
        button->setGeometry(w - fromRight, 3, 26, h - 6);
}

void FooterBar::paintEvent(QPaintEvent*)
{
    const theme::Palette& pal = theme::palette();
    const int h = height();
    QPainter painter(this);
    painter.fillRect(rect(), pal.bar);
    if (basicMode_)
        return;
    painter.setPen(pal.line);
    painter.drawLine(dividerX_, 6, dividerX_, h - 7);
    painter.setFont(theme::uiFont(11, false));
    painter.setPen(pal.textDim);
    painter.drawText(outputsLabelRect_, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, tr("출력"));
}

void FooterBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The only call of relayout: Qt sends a resize event before a widget is first shown, so the
    // first layout comes from here too.
    relayout();
}

} // namespace tolv::ui

#include "moc_footerbar.cpp"
