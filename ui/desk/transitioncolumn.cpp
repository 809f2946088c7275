/*
 * Builds the column of transition, fade and overlay buttons with a T-bar, a stream status panel
 * and a master level meter. A click sends a named function to the engine and changes nothing here;
 * refresh later reads the engine's state back into labels, tips and lit colours. The children are
 * placed by hand in layoutItems from the size and the show flags, so a resize and the setters of
 * those flags end there. It also stores the meter's top and bottom, which the repaint timer and
 * paintEvent both use through masterMeterRect.
 */
#include "ui/desk/transitioncolumn.h"

#include "youtube/youtubewindows.h"
#include "engine/engine.h"
#include "engine/model/effects.h"
#include "render/renderengine.h"
#include "ui/desk/tbar.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/panelcontext.h"
#include "ui/kit/panels.h"
#include "ui/kit/windowservices.h"
#include "ui/theme/panelbutton.h"
#include "ui/theme/theme.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>
#include <QWidgetAction>

#include <cmath>

namespace tolv::ui {

namespace {

constexpr int kWidth = 230;
constexpr int kBasicWidth = 130;
constexpr int kMargin = 8;
// One button row of 32 pixels plus a gap of 6.
constexpr int kRowPitch = 38;
constexpr int kRowHeight = 32;
// Width kept free of buttons at the right edge for the meter. At 230 wide the buttons end at 206
// and the first bar starts at 212.
constexpr int kMeterStrip = 16;
const QColor kLit(0xff, 0x2d, 0x3d);

// The bottom edge of the last row: three rows give 38 * 3 + 2 = 116, the same as 8 + 2 * 38 + 32.
// With no rows it is the top margin, so what follows starts there.
int stackBottom(qsizetype rows)
{
    return rows > 0 ? kRowPitch * int(rows) + 2 : kMargin;
}

// Sets a tool tip only when it differs: the column refreshes on every state
// change (each frame of a transition), and each new tool tip is an event.
void setToolTipOf(QWidget* widget, const QString& tip)
{
    if (widget->toolTip() != tip)
        widget->setToolTip(tip);
}

} // namespace

TransitionColumn::TransitionColumn(PanelContext& context, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , engine_(context.engine())
{
    setFixedWidth(kWidth);

    rovodAvur_ = makeButton(tr("빠른 재생"), QStringLiteral("RovodAvur"));
    rovodAvur_->setToolTip(tr("빠른 재생: Preview를 Output으로 자동 전환 (효과·시간은 설정 > 옵션)"));
    cut_ = makeButton(tr("컷"), QStringLiteral("Cut"));
    cut_->fontPixelSize = 14;
    cut_->faceColor = QColor(29, 111, 196);
    cut_->setToolTip(tr("컷: Preview와 Output을 즉시 교체"));
    for (int n = 1; n <= 4; ++n) {
        // Made without a text or tip, since refresh fills both from the engine's settings. The
        // function names count from 1, the array and showEffectMenu from 0.
        PanelButton* button = makeButton(QString(), QStringLiteral("Transition%1").arg(n));
        button->arrow = 1;
        connect(button, &PanelButton::arrowClicked, this, [this, n] { showEffectMenu(n - 1); });
        transitions_[std::size_t(n - 1)] = button;
    }
    ftb_ = makeButton(QStringLiteral("FTB"), QStringLiteral("FadeToBlack"));
    ftb_->setToolTip(tr("페이드 투 블랙: 송출·녹화·외부 출력을 검은색으로"));
    for (int n = 1; n <= 8; ++n)
        overlays_[std::size_t(n - 1)] = makeButton(QString::number(n), QStringLiteral("OverlayInput%1Last").arg(n));

    tbar_ = new TBar(engine_, this);
    // The service is optional; without it the T-bar gets no frame ticks.
    if (auto* render = context_.service<RenderEngine>())
        connect(render, &RenderEngine::frameTick, tbar_, &TBar::frameTicked);
    // With no such panel kind registered the pointer is not set here, so later uses test it first.
    if (const PanelKind* kind = panelKind(QStringLiteral("streamStatus")))
        streamStatus_ = kind->make(context_, this);

    // Comes after all the children are made, because it places the buttons and the T-bar without
    // testing for null.
    layoutItems();
    meterTimer_.setInterval(33);
    // About 30 times a second, and limited to the meter and a pixel around it so the rest of the
    // column isn't redrawn. The rectangle is asked for on each tick and so follows the layout.
    connect(&meterTimer_, &QTimer::timeout, this, [this] { update(masterMeterRect().adjusted(-1, -1, 1, 1)); });
    meterTimer_.start();
    followState(engine_, this, [this] { refresh(); });
    // Blocked channels are asked of YouTubeNotices, not read from the switcher state, so refresh
    // listens to this signal as well.
    connect(&engine_, &Engine::overlayStatusChanged, this, &TransitionColumn::refresh);
    refresh();
}

PanelButton* TransitionColumn::makeButton(const QString& text, const QString& function)
{
    auto* button = new PanelButton(text, this);
    button->bold = true;
    connect(button, &PanelButton::clicked, this, [this, function] { callFunction(engine_, function); });
    return button;
}

void TransitionColumn::setBasicMode(bool on)
{
    // Set before the width, because a resize that follows at once runs layoutItems, which reads
    // it. The explicit layout below covers the case where no resize event comes, such as an
    // unchanged width.
    basic_ = on;
    setFixedWidth(on ? kBasicWidth : kWidth);
    layoutItems();
}

void TransitionColumn::setDisplayOptions(bool showRovodAvur, bool showTransitions24, bool showFtb,
                                         bool showOverlayButtons, bool showTBar)
{
    showRovodAvur_ = showRovodAvur;
    showTransitions24_ = showTransitions24;
    showFtb_ = showFtb;
    showOverlayButtons_ = showOverlayButtons;
    showTBar_ = showTBar;
    layoutItems();
}

void TransitionColumn::setMasterMeterVisible(bool visible)
{
    // An unchanged value leaves the timer and layout alone. A real change needs a new layout,
    // because the buttons gain or give up the meter's 16 pixels.
    if (visible == meterVisible_)
        return;
    meterVisible_ = visible;
    if (visible)
        meterTimer_.start();
    else
        meterTimer_.stop();
    layoutItems();
}

// Lists the rows from top to bottom with one or two buttons each, which layoutItems relies on. It
// takes wide as an argument because stackHeight asks about the wide layout while the compact one
// may be in use. A first row with both its buttons switched off is left out, so the rows below
// move up.
QList<QList<QWidget*>> TransitionColumn::buttonRows(bool wide) const
{
    QList<QList<QWidget*>> rows;
    if (basic_) {
        if (showRovodAvur_)
            rows.append(QList<QWidget*>{rovodAvur_});
        return rows;
    }
    QList<QWidget*> first;
    if (showRovodAvur_)
        first.append(rovodAvur_);
    if (showFtb_)
        first.append(ftb_);
    if (!first.isEmpty())
        rows.append(first);
    if (wide) {
        rows.append(QList<QWidget*>{cut_});
        rows.append(QList<QWidget*>{transitions_[0], transitions_[1]});
        rows.append(QList<QWidget*>{transitions_[2], transitions_[3]});
    } else {
        rows.append(QList<QWidget*>{cut_, transitions_[0]});
    }
    return rows;
}

// Height of everything above the stream status. With all parts shown and wide: 4 rows give 154,
// the two overlay rows 8 + 26 + 22 = 56, the T-bar 8 + 52 = 60 and the margin 8, so 278.
int TransitionColumn::stackHeight(bool wide) const
{
    const bool asWide = wide && !basic_ && showTransitions24_;
    const int c = stackBottom(buttonRows(asWide).size());
    if (basic_)
        return c + kMargin;
    return c + (showOverlayButtons_ ? 56 : 0) + (showTBar_ ? 60 : 0) + kMargin;
}

QRect TransitionColumn::masterMeterRect() const
{
    // The 10 pixels hold two bars of 4 with a gap of 2.
    return QRect(width() - 18, meterTop_, 10, std::max(meterBottom_ - meterTop_, 1));
}

void TransitionColumn::layoutItems()
{
    const int W = width();
    const int H = height();

    // With all parts shown the limit is 278 + 69 = 347: at 346 the column turns compact and drops
    // transitions 2 to 4. It always measures the wide stack, so the result doesn't depend on the
    // current mode and can't flip back and forth. A height of 0, before the first real size,
    // doesn't count as too small.
    compact_ = !basic_ && showTransitions24_ && H > 0 && H < stackHeight(true) + 69;
    const bool wide = !basic_ && showTransitions24_ && !compact_;

    rovodAvur_->setVisible(showRovodAvur_);
    cut_->setVisible(!basic_);
    transitions_[0]->setVisible(!basic_);
    for (std::size_t i = 1; i < transitions_.size(); ++i)
        transitions_[i]->setVisible(wide);
    ftb_->setVisible(showFtb_ && !basic_);
    for (PanelButton* button : overlays_)
        button->setVisible(showOverlayButtons_ && !basic_);
    const bool tbarShown = showTBar_ && !basic_;
    tbar_->setVisible(tbarShown);
    if (streamStatus_)
        streamStatus_->setVisible(!basic_);

    const int right = W - kMargin - (meterVisible_ && !basic_ ? kMeterStrip : 0);
    const int inner = std::max(right, kMargin);

    const QList<QList<QWidget*>> rows = buttonRows(wide);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int top = kMargin + kRowPitch * int(i);
        const QList<QWidget*>& row = rows[i];
        if (row.size() == 1) {
            row[0]->setGeometry(kMargin, top, inner - kMargin, kRowHeight);
        } else {
            // At 230 wide with the meter, right is 206 and each button (206 - 14) / 2 = 96: one
            // from 8 to 104, the other from 110 to 206. The second is placed from the right edge,
            // so an odd pixel widens the gap instead of leaving the edge ragged.
            const int w = (inner - 14) / 2;
            row[0]->setGeometry(kMargin, top, w, kRowHeight);
            row[1]->setGeometry(right - w, top, w, kRowHeight);
        }
    }
    int R = stackBottom(rows.size());

    // The 20 is the margin of 8 and three gaps of 4. With inner at 206 a button is 46 wide; the
    // fourth is aligned to the right edge and takes up the pixels lost in the division.
    const int v = (inner - 20) / 4;
    for (int row = 0; row < 2; ++row) {
        const int top = R + 8 + 26 * row;
        for (int i = 0; i < 4; ++i) {
            const int left = i == 3 ? right - v : kMargin + i * (v + 4);
            overlays_[std::size_t(row * 4 + i)]->setGeometry(left, top, v, 22);
        }
    }
    // Hidden overlay buttons were still given a place above, but they take no height, so the T-bar
    // moves up.
    if (!basic_ && showOverlayButtons_)
        R += 56;

    meterTop_ = kMargin;
    meterBottom_ = std::max(R, 9);

    // Uses the full width without the meter strip, because the T-bar and the stream status lie
    // below the meter's end.
    const int barWidth = std::max(W, 16) - 2 * kMargin;
    tbar_->setGeometry(kMargin, R + 8, barWidth, 52);

    if (streamStatus_) {
        const int a = tbarShown ? R + 60 : R;
        // The lower bound of a + 5 makes the height at least 0 when the column is too short. With
        // H at 400 and everything shown, R is 210 and a is 270, so the panel runs from 276 to 391.
        const int bottom = std::max(H - 9, a + 5);
        streamStatus_->setGeometry(kMargin, a + 6, barWidth, bottom - (a + 6) + 1);
    }
    update();
}

PanelButton* TransitionColumn::button(const QString& id) const
{
    if (id == QLatin1String("rovodAvur"))
        return rovodAvur_;
    if (id == QLatin1String("cut"))
        return cut_;
    if (id == QLatin1String("ftb"))
        return ftb_;
    if (id.startsWith(QLatin1String("transition"))) {
        bool ok = false;
        // Skips the 10 letters of the prefix: \"transition3\" gives 3 and the button at index 2,
        // while \"transition5\" or a suffix that isn't a number falls through to null.
        const int n = id.mid(10).toInt(&ok);
        if (ok && n >= 1 && n <= 4)
            return transitions_[std::size_t(n - 1)];
    }
    return nullptr;
}

PanelButton* TransitionColumn::overlayButton(int channel) const
{
    return channel >= 1 && channel <= 8 ? overlays_[std::size_t(channel - 1)] : nullptr;
}

bool TransitionColumn::transitionLit(const QString& source, int button) const
{
    const RunningTransition& t = engine_.state().transition;
    if (!t.running)
        return false;
    // A button number above 0 decides alone and the source is ignored; with 0 the source text is
    // compared. The callers pass one or the other.
    return button > 0 ? t.button == button : t.source == source;
}

void TransitionColumn::refresh()
{
    const SwitcherState& state = engine_.state();
    // An invalid QColor means not lit, here and for the buttons below.
    rovodAvur_->setLitColor(transitionLit(QStringLiteral("RovodAvur"), 0) ? kLit : QColor());
    for (int n = 1; n <= 4; ++n) {
        PanelButton* button = transitions_[std::size_t(n - 1)];
        const TransitionButton& settings = state.transitionButtons[std::size_t(n - 1)];
        const QString label = effects::label(settings.effect);
        if (button->text() != label)
            button->setText(label);
        // Passing the three texts in one arg call fills them in a single pass, so a percent sign
        // and digit inside a label isn't taken for a placeholder.
        setToolTipOf(button, tr("전환 %1: %2, %3ms (▾ 효과·시간 변경)")
                                  .arg(QString::number(n), label, QString::number(settings.durationMs)));
        button->setLitColor(transitionLit(QString(), n) ? kLit : QColor());
    }
    ftb_->setLitColor(state.fadeToBlack ? kLit : QColor());

    YouTubeNotices* notices = context_.service<YouTubeNotices>();
    for (int n = 1; n <= 8; ++n) {
        PanelButton* button = overlays_[std::size_t(n - 1)];
        // Holds the channel's state, not its number; n is the number. Without the notices service
        // no channel counts as blocked.
        const int channel = state.overlays[std::size_t(n - 1)].state;
        button->setLitColor(channel == OverlayChannel::On        ? theme::program()
                            : channel == OverlayChannel::Preview ? theme::preview()
                                                                 : QColor());
        const bool blocked = notices && notices->channelBlocked(engine_, n);
        button->setBlocked(blocked);
        setToolTipOf(button, blocked ? notices->blockedTip(engine_, n)
                                     : tr("오버레이 %1: 이 채널에서 마지막으로 쓴 입력을 켜거나 끕니다").arg(n));
    }
}

void TransitionColumn::showEffectMenu(int index)
{
    if (index < 0 || index > 3)
        return;
    const int n = index + 1;
    PanelButton* anchor = transitions_[std::size_t(index)];
    // A copy, because the duration box can change the engine's settings while the menu is still
    // open.
    const TransitionButton current = engine_.state().transitionButtons[std::size_t(index)];

    QMenu menu(this);
    auto* group = new QActionGroup(&menu);
    group->setExclusive(true);
    const auto addEffect = [&](const QString& name) {
        QAction* action = menu.addAction(effects::label(name));
        action->setCheckable(true);
        // The name is what gets sent; the label is for display. The entry with the duration box
        // carries no data, which the check after exec uses to tell it from an effect.
        action->setData(name);
        action->setChecked(name == current.effect);
        group->addAction(action);
    };
    for (const QString& name : effects::menuEffects())
        addEffect(name);
    menu.addSeparator();
    for (int stinger = 1; stinger <= 8; ++stinger)
        addEffect(QStringLiteral("Stinger%1").arg(stinger));
    menu.addSeparator();

    auto* row = new QWidget(&menu);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(18, 4, 8, 4);
    layout->addWidget(new QLabel(tr("지속 시간 (ms)"), row));
    auto* duration = new QSpinBox(row);
    duration->setRange(0, 60000);
    duration->setSingleStep(100);
    // Set before the signal is connected, so filling in the current duration sends nothing.
    duration->setValue(current.durationMs);
    layout->addWidget(duration);
    // Sent at each change while the menu is open, so a new duration stays even if the menu is then
    // dismissed without choosing an effect.
    connect(duration, &QSpinBox::valueChanged, this, [this, n](int value) {
        callFunction(engine_, QStringLiteral("SetTransitionDuration%1").arg(n), QString(), QString::number(value));
    });
    auto* rowAction = new QWidgetAction(&menu);
    rowAction->setDefaultWidget(row);
    menu.addAction(rowAction);

    const QAction* chosen = menu.exec(anchor->mapToGlobal(QPoint(anchor->width() - 14, anchor->height())));
    // Null when the menu was dismissed.
    if (chosen && chosen->data().isValid())
        callFunction(engine_, QStringLiteral("SetTransitionEffect%1").arg(n), QString(), chosen->data().toString());
}

double TransitionColumn::meterFraction(double level)
{
    // Written as a negation so that NaN ends here too, along with zero and below, for which the
    // logarithm has no usable value.
    if (!(level > 0.0))
        return 0.0;
    // Maps -60 dB to 0 and 0 dB to 1: a level of 0.1 is -20 dB and gives 40 / 60, about 0.67.
    // Levels above 1 stay at 1.
    return std::clamp((20.0 * std::log10(level) + 60.0) / 60.0, 0.0, 1.0);
}

void TransitionColumn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int W = width();
    const int H = height();
    painter.fillRect(rect(), theme::mixerColours(theme::currentTheme()).panel);
    painter.setPen(theme::palette().line);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws a rectangle one pixel beyond its size, so this puts the outline on the
    // last column and row of the widget.
    painter.drawRect(QRect(QPoint(0, 0), QPoint(W - 2, H - 2)));

    if (!meterVisible_ || basic_)
        return;
    const MeterPainter* meters = context_.service<MeterPainter>();
    if (!meters)
        return;
    const SwitcherState& state = engine_.state();
    const QRect meter = masterMeterRect();
    meters->paintMeterBar(painter, QRect(W - 18, meter.top(), 4, meter.height()),
                          meterFraction(state.masterMeters.left), state.masterMuted);
    meters->paintMeterBar(painter, QRect(W - 12, meter.top(), 4, meter.height()),
                          meterFraction(state.masterMeters.right), state.masterMuted);
}

void TransitionColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Height counts as well as width: crossing the compact limit changes which buttons are shown.
    layoutItems();
}

} // namespace tolv::ui

#include "moc_transitioncolumn.cpp"
