/*
 * Turns the health of the monitored streams, a recording alert and a list of call alerts into at
 * most one warning band, and draws that band and a short-lived toast. StreamAlerts re-evaluates
 * when the monitor updates or new recording or call data arrives, and emits bandChanged only if
 * the resulting AlertBand differs. StreamAlertBand keeps no copy of the alert: it reads band()
 * again when it syncs, paints or handles a click, and passes button presses on as signals, except
 * closing, which goes straight back to dismiss(). The compose functions build the wording from
 * their arguments alone, so evaluate() is where ranking, dismissals and timing are decided.
 * StreamToast is independent and shows whatever text it is handed.
 */
#include "ui/outputs/streamalerts.h"

#include "ui/kit/panelcontext.h"
#include "ui/kit/panels.h"
#include "ui/outputs/streamstatuspanel.h"
#include "ui/theme/theme.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <cmath>

namespace tolv::ui {

using streamhealth::Health;
using streamhealth::Issue;
using Kind = AlertBand::Kind;

namespace {

constexpr int kToastMs = 6000;
// Minimum time an unstable band stays up, counted from when it appeared, not from when the trouble
// ended. One that appears at 10000 ms and clears at 11000 stays until a refresh at 13000 or later;
// one that lasted five seconds goes at once.
constexpr qint64 kLingerMs = 3000;
const QColor kRed(0xff, 0x2d, 0x3d);
const QColor kAmber(0xee, 0x88, 0x0e);
const QColor kDark(0x0b, 0x0d, 0x0f);
const QColor kToastFill(0x12, 0x1b, 0x1c);
const QColor kTeal(0x2e, 0xc4, 0xb6);

QString dot()
{
    return QStringLiteral(" · ");
}

QString retryText(qint64 retryInMs)
{
    // Rounds up so the countdown never reads zero: 2500 ms gives 3, 1 ms gives 1, and 0 ms is
    // lifted to 1 by the max.
    const qint64 seconds = std::max<qint64>(1, (retryInMs + 999) / 1000);
    return StreamAlerts::tr("%1초 뒤").arg(seconds);
}

// Linear blend per channel: t = 0 gives from, t = 1 gives to. Alpha is not carried over, so the
// result is opaque.
QColor mix(const QColor& from, const QColor& to, double t)
{
    return QColor::fromRgbF(from.redF() * (1 - t) + to.redF() * t, from.greenF() * (1 - t) + to.greenF() * t,
                            from.blueF() * (1 - t) + to.blueF() * t);
}

QString buttonSheet(const QColor& background, const QColor& text, const QColor& border)
{
    return QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid %3;border-radius:2px;padding:0 10px;}"
                          "QPushButton:hover{background:%4;}QPushButton:pressed{background:%5;}")
        .arg(background.name(), text.name(), border.name(), background.lighter(118).name(),
             background.darker(115).name());
}

} // namespace

StreamAlerts::StreamAlerts(StreamMonitor& monitor, QObject* parent)
    : QObject(parent)
    , monitor_(monitor)
{
    // The monitor is held by reference and has to outlive this object. The closing evaluate()
    // picks up trouble that already exists instead of waiting for the next update.
    connect(&monitor, &StreamMonitor::updated, this, &StreamAlerts::evaluate);
    connect(&monitor, &StreamMonitor::recovered, this, [this](int slot, qint64 downMs) {
        emit recovered(slot, recoveredText(monitor_.slot(slot), downMs));
    });
    evaluate();
}

// Rank without regard to dismissals: 2 for down, 1 for unstable, 0 for nothing to report.
// Connecting carries Warning health but ranks 0, so a normal start raises no alarm.
int StreamAlerts::severity(const StreamMonitor::Slot& slot)
{
    if (slot.status == StreamStatus::Off)
        return 0;
    if (slot.verdict.health == Health::Bad)
        return 2;
    if (slot.verdict.health == Health::Warning && slot.verdict.issue != Issue::Connecting)
        return 1;
    return 0;
}

// The rank evaluate() chooses by. A dismissal silences only the warning level; a stream that goes
// Bad still returns 2.
int StreamAlerts::choiceSeverity(const StreamMonitor::Slot& slot) const
{
    if (slot.verdict.health == Health::Bad)
        return 2;
    if (slot.verdict.health == Health::Warning && slot.verdict.issue != Issue::Connecting
        && !dismissed_[slot.index].on)
        return 1;
    return 0;
}

// The equality test lets a caller push the same state repeatedly without triggering a new
// evaluation.
void StreamAlerts::setRecording(const RecordingAlert& recording)
{
    if (recording == recording_)
        return;
    recording_ = recording;
    evaluate();
}

void StreamAlerts::setCalls(const QList<CallAlert>& calls)
{
    if (calls == calls_)
        return;
    calls_ = calls;
    evaluate();
}

void StreamAlerts::evaluate()
{
    // Time is the monitor's last refresh, not the clock, so an evaluation caused by recording or
    // call data between refreshes sees the same moment as the stream figures.
    const qint64 now = monitor_.lastRefreshAt();
    for (int i = 0; i < StreamMonitor::kSlots; ++i) {
        const StreamMonitor::Slot& slot = monitor_.slot(i);
        // A dismissal lasts only while the slot stays on with the health it was dismissed at.
        // Warning to good and back to warning shows the band again; a change of issue within
        // Warning does not.
        if (dismissed_[i].on && (slot.status == StreamStatus::Off || slot.verdict.health != dismissed_[i].health))
            dismissed_[i] = Dismissal();
    }

    const QList<int> active = monitor_.activeSlots();
    int chosen = -1;
    int best = 0;
    for (int n : active) {
        const int s = choiceSeverity(monitor_.slot(n));
        if (s == 0)
            continue;
        // On a tie the slot already shown wins, otherwise the first in active order. With slots 0
        // and 2 both unstable and the band on 2, slot 0 is taken first and then replaced by 2, so
        // the band does not jump between equals.
        if (s > best || (s == best && n == band_.slot)) {
            best = s;
            chosen = n;
        }
    }

    // A stream that is down comes first; then a recording that loses what
    // it records; then a call that loses its guest's pictures; then an
    // unstable stream.
    AlertBand next;
    // best is 2 only when a stream is down, which skips both the recording and the call checks.
    // With best at 0 or 1 they go first and can displace an unstable stream.
    if (best < 2)
        next = composeRecording(recording_);
    if (best < 2 && next.kind == Kind::None)
        next = composeCalls(calls_);
    if (chosen >= 0 && next.kind == Kind::None) {
        // Counts only slots of the same rank as the chosen one: with one stream down and two
        // unstable, others is 0.
        int others = 0;
        for (int n : active)
            others += n != chosen && choiceSeverity(monitor_.slot(n)) == best;
        next = compose(monitor_, chosen, others);
    }
    // Keeps the old band, with its old figures, through the minimum display time so a brief dip
    // stays readable. It applies only when nothing else wants the band and the stream has not been
    // switched off.
    if (next.kind == Kind::None && band_.kind == Kind::Unstable && bandSince_ >= 0 && now - bandSince_ < kLingerMs
        && monitor_.slot(band_.slot).status != StreamStatus::Off)
        next = band_;

    // The start time moves only when the kind or slot changes. Updated figures in the same band
    // must not restart it, or the minimum display time would keep extending.
    if (next.kind != band_.kind || next.slot != band_.slot)
        bandSince_ = next.kind == Kind::None ? -1 : now;
    if (!(next == band_)) {
        band_ = next;
        emit bandChanged();
    }
}

void StreamAlerts::dismiss()
{
    if (band_.kind != Kind::Unstable)
        return;
    // Dismisses the warnings of all active slots, not just the one shown; otherwise closing the
    // band would immediately bring up the next unstable stream.
    for (int n : monitor_.activeSlots()) {
        const StreamMonitor::Slot& slot = monitor_.slot(n);
        if (slot.status != StreamStatus::Off && slot.verdict.health == Health::Warning
            && slot.verdict.issue != Issue::Connecting)
            dismissed_[n] = {true, Health::Warning};
    }
    // Switches off the minimum display time. Without this, a band closed within its first three
    // seconds would be kept by evaluate().
    bandSince_ = -1;
    evaluate();
}

// Returns a band of kind None for a slot number out of range, a stream that is off, or a state
// that severity() ranks 0. others is the number of further affected streams and only changes the
// name, as in "name 외 2곳".
AlertBand StreamAlerts::compose(const StreamMonitor& monitor, int slotNumber, int others)
{
    AlertBand band;
    if (slotNumber < 0 || slotNumber >= StreamMonitor::kSlots)
        return band;
    const StreamMonitor::Slot& slot = monitor.slot(slotNumber);
    const Health health = slot.verdict.health;
    const Issue issue = slot.verdict.issue;
    if (slot.status == StreamStatus::Off
        || !(health == Health::Bad || (health == Health::Warning && issue != Issue::Connecting)))
        return band;
    const qint64 now = monitor.lastRefreshAt();
    band.slot = slotNumber;
    band.others = others;
    const QString name = others > 0 ? tr("%1 외 %2곳").arg(slot.name(), QString::number(others)) : slot.name();

    if (health == Health::Warning) {
        band.kind = Kind::Unstable;
        band.title = tr("송출 불안정 · %1").arg(name);
        QStringList parts{plainIssue(issue)};
        if (issue == Issue::NoData || issue == Issue::LowBitrate)
            parts << tr("전송률 %1 / 목표 %2")
                         .arg(StreamStatusPanel::bitrateText(slot.info.kbps),
                              StreamStatusPanel::bitrateText(slot.targetKbps));
        // The queue is also shown when another issue was named but frames are waiting, so a
        // secondary cause stays visible; dropped frames below work the same way.
        if (issue == Issue::Backlog || issue == Issue::EncoderBacklog || slot.info.queuedFrames > 0)
            parts << tr("대기열 %1/%2").arg(slot.info.queuedFrames).arg(10);
        const qint64 dropped = slot.droppedWithin(now, 10000);
        if (issue == Issue::DroppedFrames || dropped > 0)
            parts << tr("최근 10초 끊긴 프레임 %1").arg(dropped);
        band.detail = parts.join(dot());
        band.recommendedKbps = lowerKbps(slot.videoKbps);
        band.tooltip = tr("송출 %1 · %2\n판단 규칙: %3")
                           .arg(slotNumber + 1)
                           .arg(slot.name(), StreamStatusPanel::issueText(issue));
        return band;
    }

    band.kind = Kind::Down;
    QString state;
    if (issue == Issue::Error) {
        state = tr("오류로 멈춤");
    } else {
        // Bad health other than Error is worded as a reconnect attempt. A negative retryInMs means
        // there is no countdown to show.
        state = tr("다시 연결 중 (%1번째 시도)").arg(slot.attempt());
        if (slot.info.retryInMs >= 0)
            state += dot() + retryText(slot.info.retryInMs);
    }
    band.title = tr("송출 끊김 · %1 — %2").arg(name, state);
    bool otherLive = false;
    // Only streams with status Live count, so the reassurance below is not given on behalf of
    // another stream that is itself reconnecting.
    for (int n : monitor.activeSlots())
        otherLive = otherLive || (n != slotNumber && monitor.slot(n).status == StreamStatus::Live);
    QStringList parts;
    if (monitor.recordingOn() && otherLive)
        parts << tr("녹화와 다른 송출은 계속됩니다");
    else if (monitor.recordingOn())
        parts << tr("녹화는 계속됩니다");
    else if (otherLive)
        parts << tr("다른 송출은 계속됩니다");
    if (slot.downSince >= 0)
        parts << tr("끊긴 지 %1").arg(StreamMonitor::durationText(now - slot.downSince));
    band.detail = parts.join(dot());
    band.tooltip = slot.info.lastError.isEmpty()
                       ? tr("송출 %1 · %2").arg(slotNumber + 1).arg(slot.name())
                       : tr("송출 %1 · %2\n마지막 오류: %3").arg(slotNumber + 1).arg(slot.name(), slot.info.lastError);
    return band;
}

// Needs a running recording and at least one symptom. Falling behind takes the title over lost
// pictures or sound, while the detail line still lists each symptom present.
AlertBand StreamAlerts::composeRecording(const RecordingAlert& recording)
{
    AlertBand band;
    const bool behind = recording.queuedSeconds > RecordingAlert::kBehindSeconds;
    const bool pictures = recording.lostPictures > 0;
    const bool sound = recording.soundGaps > 0;
    if (!recording.recording || !(behind || pictures || sound))
        return band;
    band.kind = Kind::Recording;
    if (behind)
        band.title = tr("녹화가 밀리고 있습니다: 인코더가 따라가지 못합니다");
    else if (pictures && sound)
        band.title = tr("녹화에서 프레임과 소리가 끊기고 있습니다");
    else if (pictures)
        band.title = tr("녹화에서 프레임이 끊기고 있습니다");
    else
        band.title = tr("녹화에서 소리가 끊기고 있습니다");
    QStringList parts;
    if (behind)
        parts << tr("인코더 대기열 %1초 분량").arg(std::lround(recording.queuedSeconds));
    if (pictures)
        parts << tr("최근 10초 끊긴 프레임 %1").arg(recording.lostPictures);
    if (sound)
        parts << tr("최근 10초 소리 끊김 %1번").arg(recording.soundGaps);
    // Cuts at both separators, so a path with mixed slashes still yields the bare name:
    // "a\b/show.mp4" becomes "show.mp4". The tooltip keeps the full path.
    const QString file = recording.file.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    if (!file.isEmpty())
        parts << file;
    band.detail = parts.join(dot());
    band.tooltip = tr("녹화 · %1").arg(recording.file);
    return band;
}

// Reports the worst call by name and the rest as a count. More lost pictures ranks worse, then
// more freezes, then the earlier place in the list: of 5 lost with 2 freezes and 5 lost with 3,
// the second is named.
AlertBand StreamAlerts::composeCalls(const QList<CallAlert>& calls)
{
    AlertBand band;
    const CallAlert* worst = nullptr;
    int alerting = 0;
    for (const CallAlert& call : calls) {
        // Either symptom is enough: a call below the lost-picture limit still alerts if it froze
        // at least once.
        if (call.lostPictures < CallAlert::kLostPictures && call.freezes <= 0)
            continue;
        ++alerting;
        if (!worst || call.lostPictures > worst->lostPictures
            || (call.lostPictures == worst->lostPictures && call.freezes > worst->freezes))
            worst = &call;
    }
    if (!worst)
        return band;
    band.kind = Kind::Call;
    band.others = alerting - 1;
    const QString name = band.others > 0 ? tr("%1 외 %2곳").arg(worst->name, QString::number(band.others)) : worst->name;
    band.title = tr("통화 그림이 끊기고 있습니다 · %1").arg(name);
    QStringList parts;
    parts << tr("최근 10초 잃은 그림 %1").arg(worst->lostPictures);
    if (worst->freezes > 0)
        parts << tr("최근 10초 멈춤 %1번").arg(worst->freezes);
    band.detail = parts.join(dot());
    band.tooltip = tr("통화 · %1\n게스트가 보낸 그림 가운데 방송 화면에 오지 못한 것").arg(worst->name);
    return band;
}

// Takes 75% and rounds to the nearest 500, with 500 as the floor. 6000 gives 9 steps, 4500; 2500
// gives 3.75, rounded to 4 steps, 2000.
int StreamAlerts::lowerKbps(int videoKbps)
{
    const long steps = std::lround(videoKbps * 0.75 / 500.0);
    return int(std::max(1L, steps) * 500);
}

// An issue without its own case reads as normal, so a new one needs a case here before a band can
// describe it.
QString StreamAlerts::plainIssue(Issue issue)
{
    switch (issue) {
    case Issue::Connecting:
        return tr("연결 중");
    case Issue::Backlog:
        return tr("인터넷이 보내는 속도를 못 따라갑니다");
    case Issue::EncoderBacklog:
        return tr("이 컴퓨터가 영상을 만드는 속도를 못 따라갑니다");
    case Issue::DroppedFrames:
        return tr("프레임이 끊기고 있습니다");
    case Issue::NoData:
        return tr("데이터가 거의 나가지 않습니다");
    case Issue::LowBitrate:
        return tr("전송률이 목표보다 낮습니다");
    case Issue::Reconnecting:
        return tr("다시 연결하는 중");
    case Issue::Error:
        return tr("오류로 멈춤");
    default:
        return tr("정상");
    }
}

QString StreamAlerts::recoveredText(const StreamMonitor::Slot& slot, qint64 downMs)
{
    return tr("%1 다시 연결됨 · 끊겨 있던 시간 %2").arg(slot.name(), StreamMonitor::durationText(downMs));
}

// ---- band

StreamAlertBand::StreamAlertBand(StreamAlerts& alerts, QWidget* parent)
    : QWidget(parent)
    , alerts_(alerts)
{
    const auto makeButton = [this](const QString& text, const char* name) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(name));
        button->setFont(theme::uiFont(12, true));
        button->setFixedHeight(26);
        button->setCursor(Qt::PointingHandCursor);
        // Without focus, a click on the band leaves the keyboard focus where the user was working.
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        return button;
    };
    lower_ = makeButton(tr("비트레이트 낮추기"), "streamBandLower");
    details_ = makeButton(tr("자세히"), "streamBandDetails");
    stop_ = makeButton(tr("이 송출 끄기"), "streamBandStop");
    stop_->setToolTip(tr("이 목적지의 송출만 멈춥니다 (다른 송출·녹화는 그대로)"));
    close_ = makeButton(QStringLiteral("×"), "streamBandClose");
    close_->setToolTip(tr("이 경고 숨기기 (그 송출의 상태가 바뀌면 다시 보임)"));
    close_->setFixedWidth(26);
    // The slot is read at the moment of the click, because the same buttons serve whichever stream
    // the band currently shows.
    connect(lower_, &QPushButton::clicked, this, [this] { emit lowerBitrateClicked(alerts_.band().slot); });
    connect(details_, &QPushButton::clicked, this, [this] {
        // A recording band belongs to no stream slot, so its details go out through a signal
        // without one.
        if (alerts_.band().kind == Kind::Recording)
            emit recordingDetailsClicked();
        else
            emit detailsClicked(alerts_.band().slot);
    });
    connect(stop_, &QPushButton::clicked, this, [this] { emit stopClicked(alerts_.band().slot); });
    connect(close_, &QPushButton::clicked, &alerts_, &StreamAlerts::dismiss);
    connect(&alerts_, &StreamAlerts::bandChanged, this, &StreamAlertBand::sync);
    sync();
}

QColor StreamAlertBand::accent(Kind kind)
{
    return kind == Kind::Down ? kRed : kAmber;
}

QColor StreamAlertBand::tint(Kind kind)
{
    return mix(theme::palette().window, accent(kind), kind == Kind::Down ? 0.22 : 0.16);
}

void StreamAlertBand::restyle(Kind kind)
{
    const QColor light = tint(kind).lighter(135);
    const QColor line = accent(kind);
    const QString plain = buttonSheet(light, theme::palette().text, line);
    details_->setStyleSheet(plain);
    close_->setStyleSheet(plain);
    lower_->setStyleSheet(buttonSheet(kAmber, kDark, kAmber));
    stop_->setStyleSheet(buttonSheet(light, kRed.lighter(135), kRed));
}

// The order matters: visibility and style are set before placeButtons(), which skips hidden
// buttons and takes widths from size hints that depend on the style sheet's padding.
void StreamAlertBand::sync()
{
    const AlertBand& band = alerts_.band();
    lower_->setVisible(band.kind == Kind::Unstable);
    details_->setVisible(band.kind != Kind::None && band.kind != Kind::Call);
    stop_->setVisible(band.kind == Kind::Down);
    // Matches dismiss(), which ignores every kind but Unstable.
    close_->setVisible(band.kind == Kind::Unstable);
    // Style sheets are rebuilt only when the kind changes, since bandChanged also arrives for a
    // mere change of figures.
    if (int(band.kind) != styledKind_) {
        styledKind_ = int(band.kind);
        restyle(band.kind);
    }
    if (band.kind == Kind::Unstable)
        lower_->setToolTip(tr("송출 중에는 비트레이트를 바꿀 수 없어 이 송출의 설정을 엽니다. 권장: 비디오 %1 kb/s (지금의 약 "
                              "75%). 바꾼 값은 다음 연결부터 적용됩니다.")
                               .arg(band.recommendedKbps));
    setToolTip(band.tooltip);
    placeButtons();
    update();
    const bool shown = band.kind != Kind::None;
    // The widget does not show or hide itself here; it only announces the transition, once per
    // change, for its owner to act on.
    if (shown != shown_) {
        shown_ = shown;
        emit shownChanged(shown);
    }
}

void StreamAlertBand::placeButtons()
{
    // Lays buttons out from the right edge with 6 pixel gaps. At width 800 the close button starts
    // at 764 and the next one ends at 758; if that is 70 wide it starts at 688, edge becomes 682
    // and text may run to 676.
    int edge = width() - 1;
    // isHidden: the band itself may be hidden while its buttons are placed.
    if (!close_->isHidden()) {
        close_->setGeometry(edge - 35, 8, 26, 26);
        edge -= 41;
    } else {
        edge -= 9;
    }
    for (QPushButton* button : {details_, stop_, lower_}) {
        if (button->isHidden())
            continue;
        const int w = button->sizeHint().width();
        button->setGeometry(edge - w, 8, w, 26);
        edge -= w + 6;
    }
    textRight_ = edge - 6;
}

void StreamAlertBand::resizeEvent(QResizeEvent*)
{
    placeButtons();
}

void StreamAlertBand::paintEvent(QPaintEvent*)
{
    const AlertBand& band = alerts_.band();
    QPainter painter(this);
    const int W = width();
    const int H = height();
    painter.fillRect(rect(), tint(band.kind));
    if (band.kind == Kind::None)
        return;
    const QColor colour = accent(band.kind);
    painter.fillRect(0, 0, 4, H, colour);
    painter.fillRect(0, H - 1, W, 1, colour);

    painter.setRenderHint(QPainter::Antialiasing);
    const double F = (H - 19) / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    int G = 0;
    if (band.kind != Kind::Down) {
        QPainterPath triangle;
        triangle.moveTo(24, F + 1);
        triangle.lineTo(34, F + 19);
        triangle.lineTo(14, F + 19);
        triangle.closeSubpath();
        painter.drawPath(triangle);
        // The triangle is widest at its base, so its exclamation mark is pushed 3 pixels down to
        // look centred; in the circle it stays at the middle.
        G = 3;
    } else {
        painter.drawEllipse(QRectF(15, F + 1, 18, 18));
    }
    painter.setFont(theme::uiFont(13, true));
    painter.setPen(band.kind != Kind::Down ? kDark : QColor(Qt::white));
    painter.drawText(QRectF(14, F + G, 20, 20 - G), Qt::AlignCenter, QStringLiteral("!"));

    // Text starts at x = 44, right of the icon. If the buttons leave less than one pixel, only the
    // background, icon and buttons remain.
    const int room = textRight_ - 44;
    if (textRight_ < 45)
        return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QFont titleFont = theme::uiFont(13, true);
    painter.setFont(titleFont);
    painter.setPen(colour.lighter(band.kind != Kind::Down ? 125 : 135));
    painter.drawText(QRect(44, 3, room, 18), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(titleFont).elidedText(band.title, Qt::ElideRight, room));
    const QFont detailFont = theme::uiFont(12);
    painter.setFont(detailFont);
    painter.setPen(theme::palette().text);
    painter.drawText(QRect(44, 21, room, 16), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(detailFont).elidedText(band.detail, Qt::ElideRight, room));
}

// ---- toast

StreamToast::StreamToast(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setToolTip(tr("클릭하면 닫힙니다"));
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(kToastMs);
    connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

void StreamToast::showText(const QString& text)
{
    // The text must be stored before resizing, because sizeHint() measures it. A second call
    // replaces the first text, and restarting the timer gives it the full six seconds.
    text_ = text;
    resize(sizeHint());
    show();
    raise();
    update();
    hideTimer_.start(kToastMs);
}

QSize StreamToast::sizeHint() const
{
    // 54 covers the 38 pixels before the text for the check mark, 10 after it, and 6 spare so the
    // text is not clipped.
    return {QFontMetrics(theme::uiFont(13, true)).horizontalAdvance(text_) + 54, 34};
}

void StreamToast::mousePressEvent(QMouseEvent* event)
{
    hideTimer_.stop();
    hide();
    // Accepting the press keeps the click from travelling on to the parent widget.
    event->accept();
}

void StreamToast::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kToastFill);
    painter.setPen(kTeal);
    // An outline drawn with a one-pixel pen extends one pixel beyond the rectangle's size, so
    // without the adjustment the right and bottom edges would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(kTeal, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    const double c = height() / 2.0;
    const QPointF check[] = {{15, c}, {19.5, c + 4.5}, {28, c - 5}};
    painter.drawPolyline(check, 3);
    painter.setFont(theme::uiFont(13, true));
    painter.setPen(kTeal);
    painter.drawText(QRect(38, 0, width() - 48, height()), Qt::AlignLeft | Qt::AlignVCenter, text_);
}

PanelKind streamAlertBandPanelKind()
{
    // Outside a class there is no tr(), so the context is spelled out and has to match the class
    // name for the translation to be found.
    return {QStringLiteral("streamAlertBand"), QCoreApplication::translate("tolv::ui::StreamAlertBand", "송출 경고"),
            [](PanelContext& context, QWidget* parent) -> QWidget* {
                StreamAlerts* alerts = context.service<StreamAlerts>();
                // The band cannot exist without its alerts, so a context that lacks the service
                // gets a null widget.
                return alerts ? new StreamAlertBand(*alerts, parent) : nullptr;
            }};
}

PanelKind streamToastPanelKind()
{
    return {QStringLiteral("streamToast"), QCoreApplication::translate("tolv::ui::StreamToast", "송출 복구 알림"),
            [](PanelContext&, QWidget* parent) -> QWidget* { return new StreamToast(parent); }};
}

} // namespace tolv::ui

#include "moc_streamalerts.cpp"
