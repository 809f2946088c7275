/*
 * Shows and edits one input's colour correction. An edit on a wheel, bar or box goes out through
 * call() as a function name with a text value, such as "SetCCGainR" with "1.2", and refresh()
 * reads the engine's state back into the controls. ColourWheel and LevelBar signal only from mouse
 * presses and drags; their setters are silent, so refreshing them sends nothing back. Groups run
 * in the fixed order lift, gamma, gain and channels in the order R, G, B, Y, and these indexes tie
 * together the widgets, the function names and the preset keys. Presets are small JSON files that
 * are loaded by replaying the same function calls.
 */
#include "ui/inputtabs/colourcorrectiontab.h"

#include "engine/engine.h"
#include "platform/files.h"
#include "ui/kit/dialog.h"

#include <QConicalGradient>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tolv::ui {

namespace {

// The limit in bytes handed to readRegular when a preset is opened. A preset from savePreset holds
// only 14 numbers, far below it.
constexpr qint64 kPresetCap = 64 * 1024;
// Indexed like ColourCorrection::Channels: 0 to 2 are the colours, 3 is the brightness of all of
// them. The letters become part of function names and preset keys, so changing one breaks both.
const char* const kSuffixes[4] = {"R", "G", "B", "Y"};

// Three decimals are the step of the bars, the boxes and setChannel: 0.12349 becomes 0.123.
double round3(double v)
{
    return std::round(v * 1000.0) / 1000.0;
}

// Formats without regard to the system locale, so the decimal sign is always a point, and drops
// trailing zeros: 0.500 gives "0.5".
QString number6(double v)
{
    return QString::number(v, 'g', 6);
}

// A stored value as the boxes and labels show it.
QString shown(double v)
{
    // A small negative such as -0.0004 rounds to negative zero, which still compares equal to 0.0,
    // so it shows as "0" without a sign.
    const double r = round3(v);
    return r == 0.0 ? QStringLiteral("0") : number6(r);
}

// Returns a reference into cc, so cc must outlive its use. Group 0 is lift, 1 is gamma and any
// other index gives gain, in the order of kWords.
const ColourCorrection::Channels& channelsOf(const ColourCorrection& cc, int group)
{
    return group == 0 ? cc.lift : group == 1 ? cc.gamma : cc.gain;
}

// Used as they stand in function names ("SetCC" + "Lift" + "R") and object names, and in lower
// case in preset keys ("liftR").
const char* const kWords[3] = {"Lift", "Gamma", "Gain"};

// A channel box: 40 pixels with no side padding, where its widest value
// (a sign and three decimals, "-0.125") fits whole in its font and style;
// wider where a font needs more.
int boxWidth(QLineEdit* box)
{
    // The style sheets' padding and border count from the box's polish.
    box->ensurePolished();
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    // The line edit keeps 2 pixels either side of its text.
    const QSize text(box->fontMetrics().horizontalAdvance(QStringLiteral("-0.000")) + 4, box->fontMetrics().height());
    // sizeFromContents adds the style's frame and padding to the text size, so the result grows
    // with the style sheet and never falls below 40.
    return std::max(40, box->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, box).width());
}

} // namespace

// --- ColourWheel -----------------------------------------------------------------

ColourWheel::ColourWheel(double range, QWidget* parent)
    : QWidget(parent)
    , range_(range)
{
    setMinimumSize(120, 120);
    setCursor(Qt::CrossCursor);
}

// Takes offsets from the group's neutral value, not the stored values. It emits no signal, and
// unchanged offsets cause no repaint.
void ColourWheel::setOffsets(double r, double g, double b)
{
    if (r == r_ && g == g_ && b == b_)
        return;
    r_ = r;
    g_ = g;
    b_ = b;
    update();
}

// Turns a point into three offsets: the angle chooses the hue and the distance from the centre its
// strength, up to range_ at the inner edge and beyond. In a 120 by 120 wheel with range 1 the
// inner radius is 46, so a point 23 pixels straight above the centre gives amount 0.5, and offsets
// of 0, 0, 0 become 0.5, -0.25, -0.25.
void ColourWheel::dragTo(const QPointF& point)
{
    const double w = width();
    const double h = height();
    // The y axis is flipped so that up is positive, as atan2 expects.
    const QPointF p(point.x() - w / 2, h / 2 - point.y());
    const double deg = std::numbers::pi / 180.0;
    // Subtracting 90 degrees puts theta 0, pure red, at the top; angles grow anticlockwise, as on
    // the painted ring.
    const double theta = std::atan2(p.y(), p.x()) - 90.0 * deg;
    // The same inner radius as in paintEvent, kept at 1 or more so that the division below cannot
    // be by zero. Change both together, or the marker leaves the pointer.
    const double inner = std::max((std::min(w, h) - 4) / 2 - 12, 1.0);
    const double amount = range_ * std::min(std::hypot(p.x(), p.y()) / inner, 1.0);
    // Three cosines 120 degrees apart add up to zero, so adding the old mean keeps the average of
    // the offsets: a drag changes the tint and not the common level.
    const double mean = (r_ + g_ + b_) / 3.0;
    r_ = mean + amount * std::cos(theta);
    g_ = mean + amount * std::cos(theta - 120.0 * deg);
    b_ = mean + amount * std::cos(theta - 240.0 * deg);
    update();
    emit offsetsEdited(r_, g_, b_);
}

void ColourWheel::mousePressEvent(QMouseEvent* event)
{
    dragTo(event->position());
}

void ColourWheel::mouseMoveEvent(QMouseEvent* event)
{
    // In a move event button() is always NoButton, so the held buttons are tested instead.
    if (event->buttons() & Qt::LeftButton)
        dragTo(event->position());
}

void ColourWheel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c(width() / 2.0, height() / 2.0);
    const double R = (std::min(width(), height()) - 4) / 2.0;
    const double inner = R - 12;
    // A conical gradient runs anticlockwise from its start angle, so 90 puts red at the top, green
    // at the lower left and blue at the lower right, matching dragTo.
    QConicalGradient ring(c, 90);
    for (int i = 0; i < 6; ++i)
        ring.setColorAt(i / 6.0, QColor::fromHsvF(i / 6.0, 1, 1));
    // Repeats red at the end so that the ring closes without a seam.
    ring.setColorAt(1, QColor::fromHsvF(0, 1, 1));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ring);
    painter.drawEllipse(c, R, R);
    // The dark disc covers the middle of the gradient and leaves a ring 12 pixels wide.
    painter.setBrush(QColor(0x1d, 0x21, 0x26));
    painter.drawEllipse(c, inner, inner);
    painter.setPen(QPen(QColor(0x8d, 0x95, 0x9e), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawLine(QPointF(c.x() - inner, c.y()), QPointF(c.x() + inner, c.y()));
    painter.drawLine(QPointF(c.x(), c.y() - inner), QPointF(c.x(), c.y() + inner));
    // Reverses dragTo. For offsets made with amount a and angle theta, x and y come to 1.5 * a
    // times the cosine and sine of theta, hence the division by 1.5 below. Offsets 0.5, -0.25,
    // -0.25 give x 0.75 and y 0, so with range 1 the marker sits halfway up. Three equal offsets
    // cancel out and put it in the centre.
    const double x = r_ - (g_ + b_) / 2;
    const double y = (g_ - b_) * std::sqrt(3.0) / 2;
    const double phi = std::atan2(y, x);
    // Offsets stronger than the range leave the marker on the inner edge, and the floor of 1e-9
    // prevents a division by zero.
    const double d = inner * std::min(std::hypot(x, y) / 1.5 / std::max(range_, 1e-9), 1.0);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 2.5));
    painter.drawEllipse(QPointF(c.x() - d * std::sin(phi), c.y() - d * std::cos(phi)), 7, 7);
}

// --- LevelBar ---------------------------------------------------------------------

LevelBar::LevelBar(Qt::Orientation orientation, double minimum, double maximum, const QColor& marker, QWidget* parent)
    : QWidget(parent)
    , orientation_(orientation)
    , minimum_(minimum)
    , maximum_(maximum)
    , marker_(marker)
{
    setCursor(orientation == Qt::Vertical ? Qt::SizeVerCursor : Qt::SizeHorCursor);
}

QSize LevelBar::sizeHint() const
{
    return orientation_ == Qt::Vertical ? QSize(20, 136) : QSize(110, 20);
}

// Clamps to the bar's range, so a stored value outside it shows at the nearest end. No signal is
// emitted, which lets refresh() call this freely.
void LevelBar::setValue(double v)
{
    const double clamped = std::clamp(v, minimum_, maximum_);
    if (clamped == value_)
        return;
    value_ = clamped;
    update();
}

// Maps the point to the range with a margin of 2 pixels at each end, the top of a vertical bar
// being the maximum. In a bar 140 high with range 0 to 2, y = 70 gives f = 1 - 68 / 136 = 0.5 and
// the value 1. The size is taken as at least 5, so the divisor is never below 1.
void LevelBar::dragTo(const QPointF& point)
{
    double f = orientation_ == Qt::Vertical ? 1.0 - (point.y() - 2) / (std::max(height(), 5) - 4)
                                            : (point.x() - 2) / (std::max(width(), 5) - 4);
    f = std::clamp(f, 0.0, 1.0);
    const double v = round3(minimum_ + f * (maximum_ - minimum_));
    // Moves that stay within the same thousandth send nothing, which keeps a slow drag from
    // repeating the same call.
    if (v == value_)
        return;
    value_ = v;
    update();
    emit valueEdited(v);
}

void LevelBar::mousePressEvent(QMouseEvent* event)
{
    dragTo(event->position());
}

void LevelBar::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        dragTo(event->position());
}

void LevelBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x0e, 0x10, 0x13));
    // The inverse of dragTo with the same 2 pixel margins, so the line is drawn where the pointer
    // set it. The floor of 1e-9 covers an empty range.
    const double f = (value_ - minimum_) / std::max(maximum_ - minimum_, 1e-9);
    painter.setPen(QPen(marker_, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    if (orientation_ == Qt::Vertical) {
        const int y = int(std::lround((1 - f) * (height() - 4))) + 2;
        painter.drawLine(4, y, width() - 4, y);
    } else {
        const int x = int(std::lround(f * (width() - 4))) + 2;
        painter.drawLine(x, 3, x, height() - 3);
    }
}

// --- ColourCorrectionTab --------------------------------------------------------

ColourCorrectionTab::ColourCorrectionTab(Engine& engine, const QUuid& input, QWidget* parent)
    : VideoTab(engine, input, parent)
{
    setObjectName(QStringLiteral("darkTab"));
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(videoDarkSheet());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(176, 6, 176, 8);
    column->setSpacing(6);

    auto* top = new QHBoxLayout;
    onOff_ = new QPushButton(QStringLiteral("ON"), this);
    onOff_->setObjectName(QStringLiteral("ccOnOff"));
    onOff_->setCheckable(true);
    onOff_->setFixedWidth(44);
    onOff_->setToolTip(tr("색 보정 전체 켜기/끄기"));
    // toggled also fires when refresh() calls setChecked, so nothing is sent while refreshing is
    // set; otherwise showing the state would send it back as an edit.
    connect(onOff_, &QPushButton::toggled, this, [this](bool on) {
        if (!refreshing)
            call(QStringLiteral("SetColourCorrection"), on ? QStringLiteral("Enabled,True") : QStringLiteral("Enabled,False"));
    });
    top->addWidget(onOff_);
    view_ = new QPushButton(tr("표시: 컬러 휠"), this);
    view_->setObjectName(QStringLiteral("ccView"));
    connect(view_, &QPushButton::clicked, this, &ColourCorrectionTab::toggleView);
    top->addWidget(view_, 1);
    auto* presets = new QPushButton(tr("프리셋"), this);
    presets->setObjectName(QStringLiteral("ccPresets"));
    presets->setFixedWidth(116);
    auto* menu = new QMenu(presets);
    connect(menu->addAction(tr("열기...")), &QAction::triggered, this, &ColourCorrectionTab::openPreset);
    connect(menu->addAction(tr("저장...")), &QAction::triggered, this, &ColourCorrectionTab::savePreset);
    connect(menu->addAction(tr("지우기")), &QAction::triggered, this,
            [this] { call(QStringLiteral("ColourCorrectionReset"), QString()); });
    // Unlike the entry above, this one also switches the correction on. Enabling comes last, so it
    // holds whatever the reset does to the switch.
    connect(menu->addAction(tr("재설정")), &QAction::triggered, this, [this] {
        call(QStringLiteral("ColourCorrectionReset"), QString());
        call(QStringLiteral("SetColourCorrection"), QStringLiteral("Enabled,True"));
    });
    presets->setMenu(menu);
    top->addWidget(presets);
    column->addLayout(top);

    // QT_TR_NOOP only marks the literals for the translation tools; the text is translated by
    // tr(labels[i]) in the loop.
    const char* const labels[3] = {QT_TR_NOOP("리프트"), QT_TR_NOOP("감마"), QT_TR_NOOP("게인")};
    // Each group's limits below are its neutral value minus and plus 1, which agrees with the
    // range of 1 given to the wheels.
    const double neutrals[3] = {0, 0, 1};
    const double minima[3] = {-1, -1, 0};
    const double maxima[3] = {1, 1, 2};
    const QColor markers[3] = {QColor(0xe0, 0x40, 0x40), QColor(0x40, 0xc0, 0x50), QColor(0x40, 0x80, 0xe8)};
    auto* groupsRow = new QHBoxLayout;
    groupsRow->setSpacing(24);
    for (int i = 0; i < 3; ++i) {
        Group& g = groups_[i];
        g.word = QLatin1String(kWords[i]);
        g.neutral = neutrals[i];
        g.minimum = minima[i];
        g.maximum = maxima[i];
        auto* groupColumn = new QVBoxLayout;
        auto* header = new QHBoxLayout;
        header->addStretch(1);
        auto* label = new QLabel(tr(labels[i]), this);
        label->setStyleSheet(QStringLiteral("font-weight: bold;"));
        header->addWidget(label);
        header->addStretch(1);
        auto* reset = new QToolButton(this);
        reset->setText(QStringLiteral("↺"));
        reset->setObjectName(QStringLiteral("ccReset") + g.word);
        reset->setToolTip(tr("%1 초기화").arg(tr(labels[i])));
        // Sends one call for each channel, brightness included. For gain that is the value 1 four
        // times, for lift and gamma 0.
        connect(reset, &QToolButton::clicked, this, [this, i] {
            for (int channel = 0; channel < 4; ++channel)
                setChannel(groups_[i], channel, groups_[i].neutral);
        });
        header->addWidget(reset);
        groupColumn->addLayout(header);

        // The order of the pages matters: toggleView() takes index 0 as the wheel page and 1 as
        // the bars page.
        g.pages = new QStackedWidget(this);
        g.pages->setFixedHeight(140);
        auto* wheelPage = new QWidget(g.pages);
        auto* wheelRow = new QHBoxLayout(wheelPage);
        wheelRow->setContentsMargins(0, 0, 0, 0);
        g.wheel = new ColourWheel(1, wheelPage);
        g.wheel->setObjectName(QStringLiteral("ccWheel") + g.word);
        // The wheel works in offsets around zero, so the neutral value is added back: a gain
        // offset of 0.25 is sent as 1.25. The three values arrive as copies, so a refresh of the
        // wheel between the calls cannot change those still to be sent. Brightness, channel 3, is
        // not touched.
        connect(g.wheel, &ColourWheel::offsetsEdited, this, [this, i](double r, double gr, double b) {
            const Group& group = groups_[i];
            setChannel(group, 0, r + group.neutral);
            setChannel(group, 1, gr + group.neutral);
            setChannel(group, 2, b + group.neutral);
        });
        wheelRow->addWidget(g.wheel, 1);
        g.brightness = new LevelBar(Qt::Vertical, g.minimum, g.maximum, Qt::white, wheelPage);
        g.brightness->setObjectName(QStringLiteral("ccBright") + g.word);
        g.brightness->setToolTip(tr("모든 색을 함께 (밝기)"));
        connect(g.brightness, &LevelBar::valueEdited, this, [this, i](double v) { setChannel(groups_[i], 3, v); });
        wheelRow->addWidget(g.brightness);
        g.pages->addWidget(wheelPage);
        auto* barsPage = new QWidget(g.pages);
        auto* barsRow = new QHBoxLayout(barsPage);
        barsRow->setContentsMargins(10, 0, 10, 0);
        for (int c = 0; c < 3; ++c) {
            g.bars[c] = new LevelBar(Qt::Vertical, g.minimum, g.maximum, markers[c], barsPage);
            g.bars[c]->setObjectName(QStringLiteral("ccBar%1%2").arg(g.word, QLatin1String(kSuffixes[c])));
            connect(g.bars[c], &LevelBar::valueEdited, this, [this, i, c](double v) { setChannel(groups_[i], c, v); });
            barsRow->addWidget(g.bars[c]);
        }
        g.pages->addWidget(barsPage);
        groupColumn->addWidget(g.pages);

        auto* boxes = new QHBoxLayout;
        for (int c = 0; c < 3; ++c) {
            g.boxes[c] = new QLineEdit(this);
            g.boxes[c]->setObjectName(QStringLiteral("ccBox%1%2").arg(g.word, QLatin1String(kSuffixes[c])));
            g.boxes[c]->setStyleSheet(QStringLiteral("QLineEdit { padding-left: 0px; padding-right: 0px; }"));
            // The style sheet must be set before this, because boxWidth measures the box with its
            // padding.
            g.boxes[c]->setFixedWidth(boxWidth(g.boxes[c]));
            g.boxes[c]->setAlignment(Qt::AlignCenter);
            g.boxes[c]->setToolTip(QLatin1String(kSuffixes[c]));
            connect(g.boxes[c], &QLineEdit::editingFinished, this, [this, i, c] { boxEdited(i, c); });
            boxes->addWidget(g.boxes[c]);
        }
        groupColumn->addLayout(boxes);
        groupsRow->addLayout(groupColumn);
    }
    column->addLayout(groupsRow);

    auto* toneRow = new QHBoxLayout;
    // Builds the label, bar, value text and reset button of one tone setting and hands the bar and
    // the value text back through the two pointers, for refresh() to fill. The connected lambdas
    // outlive this call, so they hold their own copy of function.
    const auto tone = [this, toneRow](const QString& text, const QString& function, const char* name,
                                      LevelBar** bar, QLabel** valueText) {
        auto* label = new QLabel(text, this);
        label->setStyleSheet(QStringLiteral("font-weight: bold;"));
        toneRow->addWidget(label);
        *bar = new LevelBar(Qt::Horizontal, -1, 1, Qt::white, this);
        (*bar)->setObjectName(QStringLiteral("cc") + QLatin1String(name));
        (*bar)->setMinimumWidth(110);
        // The bar has already clamped and rounded the value, so it needs no further step as in
        // setChannel.
        connect(*bar, &LevelBar::valueEdited, this, [this, function](double v) { call(function, number6(v)); });
        toneRow->addWidget(*bar, 1);
        *valueText = new QLabel(QStringLiteral("0"), this);
        (*valueText)->setFixedWidth(40);
        (*valueText)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        toneRow->addWidget(*valueText);
        auto* reset = new QToolButton(this);
        reset->setText(QStringLiteral("↺"));
        reset->setObjectName(QStringLiteral("ccReset") + QLatin1String(name));
        reset->setToolTip(tr("%1 초기화").arg(text));
        connect(reset, &QToolButton::clicked, this, [this, function] { call(function, QStringLiteral("0")); });
        toneRow->addWidget(reset);
        toneRow->addSpacing(8);
    };
    tone(tr("색조"), QStringLiteral("SetCCHue"), "Hue", &hue_, &hueText_);
    tone(tr("채도"), QStringLiteral("SetCCSaturation"), "Saturation", &saturation_, &saturationText_);
    auto* automatic = new QPushButton(tr("기본 자동 보정"), this);
    automatic->setObjectName(QStringLiteral("ccAuto"));
    automatic->setToolTip(tr("리프트와 게인을 지금 그림에 맞춥니다 (감마는 그대로)"));
    connect(automatic, &QPushButton::clicked, this, [this] { call(QStringLiteral("ColourCorrectionAuto"), QString()); });
    toneRow->addWidget(automatic);
    column->addLayout(toneRow);
    column->addStretch(1);
}

// The common way out for the wheels, bars, boxes and group resets: clamps to the group's limits,
// rounds and sends. Gain, channel 0 and 2.3 become "SetCCGainR" with "2". It changes no control
// itself; they follow on refresh.
void ColourCorrectionTab::setChannel(const Group& group, int channel, double v)
{
    const double value = round3(std::clamp(v, group.minimum, group.maximum));
    call(QStringLiteral("SetCC") + group.word + QLatin1String(kSuffixes[channel]), number6(value));
}

// A readable number goes to setChannel; empty or unreadable text is replaced by the stored value
// and nothing is sent.
void ColourCorrectionTab::boxEdited(int index, int channel)
{
    const Group& group = groups_[index];
    QString typed = group.boxes[channel]->text().trimmed();
    // A decimal comma is taken as a point, so "0,25" and "0.25" both give 0.25 whatever the system
    // locale is.
    typed.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(typed, &ok);
    if (ok && std::isfinite(v)) {
        setChannel(group, channel, v);
        return;
    }
    // The box has the focus, which a refresh leaves alone: put the stored
    // value back first.
    if (const InputItem* input = engine().input(key()))
        group.boxes[channel]->setText(shown(channelsOf(input->video.colourCorrection, index)[channel]));
    doRefresh();
}

// Switches all three groups together. It only changes what is visible: refresh() fills the hidden
// page too, so no reload is needed. The button names the view now shown.
void ColourCorrectionTab::toggleView()
{
    bars_ = !bars_;
    for (Group& g : groups_)
        g.pages->setCurrentIndex(bars_ ? 1 : 0);
    view_->setText(bars_ ? tr("표시: 컬러 막대") : tr("표시: 컬러 휠"));
}

// Copies the engine's state into the controls on both pages. The input of key() must exist, as its
// pointer is used at once.
void ColourCorrectionTab::refresh()
{
    const ColourCorrection& cc = engine().input(key())->video.colourCorrection;
    onOff_->setChecked(cc.enabled);
    const QString onText = cc.enabled ? QStringLiteral("ON") : QStringLiteral("OFF");
    if (onOff_->text() != onText)
        onOff_->setText(onText);
    for (int i = 0; i < 3; ++i) {
        Group& g = groups_[i];
        const ColourCorrection::Channels& a = channelsOf(cc, i);
        // Stored values become offsets from neutral: a gain of 1.2, 1, 1 reaches the wheel as 0.2,
        // 0, 0.
        g.wheel->setOffsets(a[0] - g.neutral, a[1] - g.neutral, a[2] - g.neutral);
        g.brightness->setValue(a[3]);
        for (int c = 0; c < 3; ++c) {
            g.bars[c]->setValue(a[c]);
            // A box with the focus is left alone, so a refresh does not overwrite what is being
            // typed.
            if (!g.boxes[c]->hasFocus() && g.boxes[c]->text() != shown(a[c]))
                g.boxes[c]->setText(shown(a[c]));
        }
    }
    hue_->setValue(cc.hue);
    saturation_->setValue(cc.saturation);
    // The texts show the stored value even where the bar beside them had to clamp it.
    hueText_->setText(shown(cc.hue));
    saturationText_->setText(shown(cc.saturation));
}

// Writes the twelve channel values under keys such as "liftR" and "gainY", plus hue and
// saturation, unrounded. The enabled switch is not part of a preset, so opening one does not turn
// the correction on or off.
QByteArray ColourCorrectionTab::presetJson(const ColourCorrection& cc)
{
    QJsonObject object;
    for (int i = 0; i < 3; ++i) {
        const ColourCorrection::Channels& a = channelsOf(cc, i);
        for (int c = 0; c < 4; ++c)
            object.insert(QLatin1String(kWords[i]).toString().toLower() + QLatin1String(kSuffixes[c]), a[c]);
    }
    object.insert(QStringLiteral("hue"), cc.hue);
    object.insert(QStringLiteral("saturation"), cc.saturation);
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

void ColourCorrectionTab::savePreset()
{
    const QString title = tr("색 보정 프리셋 저장");
    const QString path = withSaveSuffix(
        this, title, chooseFile(this, title, QString(), tr("색 보정 프리셋 (*.json)"), true), {".json"});
    if (path.isEmpty())
        return;
    // The input is looked up after the dialog has closed, since it may have gone while the dialog
    // was open; a pointer taken earlier could be stale.
    const InputItem* input = engine().input(key());
    if (!input)
        return;
    QString error;
    // A failed write is reported only as the tab's tooltip.
    if (!platform::files::writeAtomic(path, presetJson(input->video.colourCorrection), &error))
        setToolTip(error);
}

void ColourCorrectionTab::openPreset()
{
    const QString path = chooseFile(this, tr("색 보정 프리셋 열기"), QString(), tr("색 보정 프리셋 (*.json)"), false);
    if (path.isEmpty())
        return;
    QByteArray bytes;
    if (!platform::files::readRegular(path, kPresetCap, &bytes))
        return;
    // Text that is not a JSON object gives an empty object here, so none of the calls below is
    // made.
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    // Only members that are present are sent, so a partial preset leaves the other settings as
    // they are. With channels in the outer loop, the R values of all groups go first and the Y
    // values last. A member that is not a number is read as 0.
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i < 3; ++i) {
            const QString member = QLatin1String(kWords[i]).toString().toLower() + QLatin1String(kSuffixes[c]);
            if (object.contains(member))
                call(QStringLiteral("SetCC") + QLatin1String(kWords[i]) + QLatin1String(kSuffixes[c]),
                     number6(object.value(member).toDouble()));
        }
    }
    if (object.contains(QLatin1String("hue")))
        call(QStringLiteral("SetCCHue"), number6(object.value(QLatin1String("hue")).toDouble()));
    if (object.contains(QLatin1String("saturation")))
        call(QStringLiteral("SetCCSaturation"), number6(object.value(QLatin1String("saturation")).toDouble()));
}

} // namespace tolv::ui

#include "moc_colourcorrectiontab.cpp"
