/*
 * Paints one card per network link, and a total card below them, in a window that scrolls. Each
 * signal of the monitor leads to NetworkWindow::refresh, which has LinkCards::rebuild copy and
 * sort the visible links and then rewrites the note under the cards. Painting works from that
 * copy, but slot numbers, probe results and the time still come from the monitor, so the monitor
 * must be alive whenever the cards paint. The card sizes are fixed pixel numbers shared by
 * rebuild, paintEvent and the two card painters, and have to change together.
 */
#include "ui/outputs/networkwindow.h"

#include "platform/net/networkmonitor.h"
#include "platform/net/probe.h"
#include "platform/net/slotmap.h"
#include "ui/outputs/netchips.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>

namespace tolv::ui::netui {

using platform::net::Health;
using platform::net::Kind;
using platform::net::Link;
using platform::net::LinkState;
using platform::net::NetworkMonitor;

namespace {

const QColor kGreen(0x3c, 0xd2, 0x6e);
const QColor kProblem(0xff, 0x45, 0x3a);

QColor sendColour()
{
    // The HSV value 196 times 1.5 passes 255, and Qt takes the excess out of the saturation, so
    // the blue becomes paler as well as brighter.
    return QColor(0x1d, 0x6f, 0xc4).lighter(150);
}

qint64 nowOf(const NetworkMonitor& monitor)
{
    // Taking the tracker's own time keeps a repaint between two updates from changing a link's
    // health or state text; the clock only serves while lastUpdate is not above 0.
    return monitor.tracker.lastUpdate > 0 ? monitor.tracker.lastUpdate : platform::net::monotonicMsecs();
}

// Sort key of a card: the slot number 0 to 4, then 5 for a link that could hold a slot but has
// none, then 6. A slot number outside 0 to 4 counts as none.
int orderKey(const NetworkMonitor& monitor, const Link& link)
{
    const int slot = monitor.slotMap.slotOf(link.id);
    if (slot >= 0 && slot <= 4)
        return slot;
    return platform::net::slotCandidate(link) ? 5 : 6;
}

void drawLeft(QPainter& painter, const QRect& box, const QString& text)
{
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
}

// Summed histories aligned at their newest sample, oldest first.
QList<double> sumHistories(const QList<QList<double>>& histories)
{
    qsizetype longest = 0;
    for (const QList<double>& h : histories)
        longest = std::max(longest, h.size());
    // Lists of different length are lined up at their ends: {1, 2, 3} and {10, 20} give {1, 12,
    // 23}. Negative samples count as 0, and no histories at all give an empty list.
    QList<double> sum(longest, 0.0);
    for (const QList<double>& h : histories)
        for (qsizetype k = 0; k < h.size(); ++k)
            sum[longest - 1 - k] += std::max(0.0, h[h.size() - 1 - k]);
    return sum;
}

// Draws the send and the receive rate side by side, each in a field 118 px wide measured back from
// the card's right edge x2. When live is false both show "-" in the dim colour, whatever tx and rx
// hold.
void paintRates(QPainter& painter, int x2, int y1, bool live, double tx, double rx)
{
    painter.setFont(theme::uiFont(12, true));
    const QColor dim = theme::palette().textDim;
    painter.setPen(live ? sendColour() : dim);
    drawLeft(painter, QRect(QPoint(x2 - 246, y1 + 6), QPoint(x2 - 129, y1 + 23)),
             QStringLiteral("↑ %1").arg(live ? platform::net::singleRateText(tx) : QStringLiteral("-")));
    painter.setPen(live ? kGreen : dim);
    drawLeft(painter, QRect(QPoint(x2 - 128, y1 + 6), QPoint(x2 - 11, y1 + 23)),
             QStringLiteral("↓ %1").arg(live ? platform::net::singleRateText(rx) : QStringLiteral("-")));
}

void paintCardFrame(QPainter& painter, const QRect& card)
{
    const theme::Palette& colours = theme::palette();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colours.line, 1));
    painter.setBrush(colours.bar);
    // The half-pixel inset puts the 1 px pen on pixel centres, so the straight edges stay sharp
    // under antialiasing.
    painter.drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Without this, outlines drawn later with the same painter, such as the default-route badge,
    // could be filled with the card's colour.
    painter.setBrush(Qt::NoBrush);
}

} // namespace

// The unit is chosen from the whole number and only then is the value rounded: 999 gives "999 B",
// 1234567 gives "1.2 MB" and 2500000000 gives "2.50 GB".
QString byteText(quint64 bytes)
{
    const double b = double(bytes);
    if (bytes < 1000ULL)
        return QObject::tr("%1 B").arg(bytes);
    if (bytes < 1000000ULL)
        return QObject::tr("%1 kB").arg(b / 1e3, 0, 'f', 0);
    if (bytes < 1000000000ULL)
        return QObject::tr("%1 MB").arg(b / 1e6, 0, 'f', 1);
    if (bytes < 1000000000000ULL)
        return QObject::tr("%1 GB").arg(b / 1e9, 0, 'f', 2);
    return QObject::tr("%1 TB").arg(b / 1e12, 0, 'f', 2);
}

// The order of the tests decides the text: a result left in monitor.probes must not show while
// probing is off or the link is down, so the result is looked up last. colour must not be null; it
// is set on every path, so the caller need not initialise it.
QString latencyText(const NetworkMonitor& monitor, const Link& link, QColor* colour)
{
    *colour = theme::palette().textDim;
    if (!monitor.demanded(NetworkMonitor::Demand::Probes))
        return QObject::tr("지연: -");
    if (!link.present || link.state != LinkState::Up)
        return QObject::tr("지연: - (연결 안 됨)");
    // A build without a probe target measures nothing: the link is not
    // judged, neither measuring nor without internet.
    if (platform::net::probeTarget().isEmpty())
        return QObject::tr("지연: 확인 안 함");
    const auto it = monitor.probes.constFind(link.id);
    if (it == monitor.probes.constEnd())
        return QObject::tr("지연: 측정 중…");
    if (!it->ok) {
        *colour = kProblem;
        return QObject::tr("인터넷 안 됨 (%1)").arg(it->error);
    }
    *colour = QColor();
    const double ms = it->latencyMs;
    // One decimal below 10 ms, whole numbers from there on: 3.27 gives "3.3" and 12.6 gives "13".
    return QObject::tr("지연 %1 ms").arg(ms < 10 ? QString::number(ms, 'f', 1) : QString::number(qRound64(ms)));
}

// ---- cards

LinkCards::LinkCards(NetworkMonitor& monitor, QWidget* parent)
    : QWidget(parent)
    , monitor_(monitor)
{
    rebuild();
}

void LinkCards::rebuild()
{
    links_ = platform::net::visibleLinks(monitor_.tracker, monitor_.showVirtual);
    // The sort is stable, so links with the same key, as all those with 5 or 6 may be, keep the
    // order visibleLinks gave them and cards do not swap places between updates.
    std::stable_sort(links_.begin(), links_.end(), [this](const Link& a, const Link& b) {
        return orderKey(monitor_, a) < orderKey(monitor_, b);
    });
    // Each link takes 100 px, a 94 px card and a 6 px gap. The 82 px are the top margin of 8, the
    // total card of 66 and 8 below it, so three links need 382. The scroll area takes its vertical
    // range from this minimum.
    setMinimumHeight(int(links_.size()) * 100 + 82);
    setMinimumWidth(620);
    update();
}

void LinkCards::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), theme::palette().window);
    // One time for all cards, so that they are judged at the same moment.
    const qint64 now = nowOf(monitor_);
    const int W = width();
    for (int i = 0; i < links_.size(); ++i)
        paintLink(painter, links_[i], QRect(QPoint(8, 8 + 100 * i), QPoint(W - 9, 8 + 100 * i + 93)), now);
    const int n = int(links_.size());
    paintTotal(painter, QRect(QPoint(8, 8 + 100 * n), QPoint(W - 9, 8 + 100 * n + 65)));
}

// Paints one card in two columns: four lines of text on the left, and rates, sparkline and latency
// in the 246 px at the right. The first line is laid out by moving x past each piece by its
// measured width, so the pieces must be drawn in this order.
void LinkCards::paintLink(QPainter& painter, const Link& link, const QRect& card, qint64 now)
{
    const theme::Palette& colours = theme::palette();
    paintCardFrame(painter, card);
    const int x1 = card.left();
    const int x2 = card.right();
    const int y1 = card.top();
    // Width of the left text column, which begins at x1 + 46 and so ends at x2 - 258, 12 px before
    // the right column. At the minimum width of 620 it is 299.
    const int V = x2 - x1 - 304;
    const Health health = platform::net::healthOf(link, now);
    const bool up = link.state == LinkState::Up;
    // A signal strength only counts for a Wi-Fi or mobile link that is up; -1 makes the glyph do
    // without bars.
    const int bars = (link.kind == Kind::WiFi || link.kind == Kind::Mobile) && up ? signalBars(link.signalPercent) : -1;
    paintGlyph(painter, link.kind, health, bars, QRectF(x1 + 12, y1 + 12, 22, 22));

    // First line: label, name, state, default-route badge.
    const QFont labelFont = theme::uiFont(14, true);
    const QFont nameFont = theme::uiFont(13);
    const QFont stateFont = theme::uiFont(12, true);
    const QString label = labelFor(link.id, monitor_.slotMap, link);
    int x = x1 + 46;
    const int top = y1 + 6;
    const int lineH = 22;
    painter.setFont(labelFont);
    painter.setPen(colours.text);
    drawLeft(painter, QRect(x, top, QFontMetrics(labelFont).horizontalAdvance(label) + 1, lineH), label);
    x += QFontMetrics(labelFont).horizontalAdvance(label) + 8;
    // A long name is cut to half the column, but never below 40 px, to leave room for the state
    // and the badge after it.
    const QString name = QFontMetrics(nameFont).elidedText(link.name, Qt::ElideRight, std::max(V / 2, 40));
    painter.setFont(nameFont);
    painter.setPen(colours.textDim);
    drawLeft(painter, QRect(x, top, QFontMetrics(nameFont).horizontalAdvance(name) + 1, lineH), name);
    x += QFontMetrics(nameFont).horizontalAdvance(name) + 10;
    const QString state = platform::net::stateText(link, now);
    QColor stateColour = healthColour(health);
    // The colour for disabled text is replaced by the dim one, so the state reads no fainter than
    // the name beside it.
    if (stateColour == colours.textDisabled)
        stateColour = colours.textDim;
    painter.setFont(stateFont);
    painter.setPen(stateColour);
    drawLeft(painter, QRect(x, top, QFontMetrics(stateFont).horizontalAdvance(state) + 1, lineH), state);
    x += QFontMetrics(stateFont).horizontalAdvance(state) + 10;
    if (link.present && link.isDefaultRoute) {
        const QFont badgeFont = theme::uiFont(11, true);
        const QString badge = QObject::tr("기본 경로");
        const QRect box(x, y1 + 9, QFontMetrics(badgeFont).horizontalAdvance(badge) + 12, 17);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colours.textDim, 1));
        painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setFont(badgeFont);
        painter.setPen(colours.text);
        painter.drawText(box, Qt::AlignCenter, badge);
    }

    // Second to fourth lines.
    const QFont small = theme::uiFont(12);
    const QFontMetrics metrics(small);
    painter.setFont(small);
    QStringList second{platform::net::kindText(link.kind)};
    const QString speed = linkSpeedText(link);
    if (!speed.isEmpty())
        second << QObject::tr("링크 %1").arg(speed);
    // Skipped when it equals the name, which already stands in the first line.
    if (!link.description.isEmpty() && link.description != link.name)
        second << link.description;
    painter.setPen(colours.textDim);
    drawLeft(painter, QRect(QPoint(x1 + 46, y1 + 30), QPoint(x1 + 46 + V, y1 + 47)),
             metrics.elidedText(second.join(QStringLiteral(" · ")), Qt::ElideRight, V));
    painter.setPen(colours.text);
    // Cutting in the middle keeps both ends of the line: the first address and the MAC, which
    // comes last.
    drawLeft(painter, QRect(QPoint(x1 + 46, y1 + 49), QPoint(x1 + 46 + V, y1 + 66)),
             metrics.elidedText(addressText(link), Qt::ElideMiddle, V));
    QString fourth;
    // Wi-Fi details need a link that is up. A Wi-Fi link that is down shows that its radio is off
    // or, with the radio on, the byte totals, as a wired link does.
    if (link.hasWifi && up)
        fourth = wifiText(link);
    else if (link.hasWifi && link.wifiPowerOff)
        fourth = QObject::tr("Wi-Fi 꺼짐");
    else
        fourth = QObject::tr("총 받기 %1 · 총 보내기 %2").arg(byteText(link.rxBytes), byteText(link.txBytes));
    painter.setPen(colours.textDim);
    drawLeft(painter, QRect(QPoint(x1 + 46, y1 + 68), QPoint(x1 + 46 + V, y1 + 85)),
             metrics.elidedText(fourth, Qt::ElideRight, V));

    // A warning still counts as live when the link has a usable address. Otherwise the rates
    // become "-", while the sparkline below is drawn from the history in any case.
    const bool live = health == Health::Ok || (health == Health::Warning && platform::net::hasUsableAddress(link));
    paintRates(painter, x2, y1, live, link.txRate, link.rxRate);
    // The order differs from the call above: paintRates takes send before receive, paintSparkline
    // is given receive before send. The scale 0 fits the curve to this link's own peak.
    paintSparkline(painter, QRect(x2 - 246, y1 + 27, 236, 36), link.rxHistory, link.txHistory, 0);

    QColor latencyColour;
    const QString latency = latencyText(monitor_, link, &latencyColour);
    painter.setFont(theme::uiFont(12, true));
    // latencyText gives an invalid colour for a measured time, which stands for the normal text
    // colour.
    painter.setPen(latencyColour.isValid() ? latencyColour : colours.text);
    drawLeft(painter, QRect(QPoint(x2 - 246, y1 + 66), QPoint(x2 - 11, y1 + 83)), latency);
}

// Adds up the links of the copy and paints the sum. Absent links add neither rates nor history,
// but they still count in the number of links shown.
void LinkCards::paintTotal(QPainter& painter, const QRect& card)
{
    const theme::Palette& colours = theme::palette();
    paintCardFrame(painter, card);
    const int x1 = card.left();
    const int x2 = card.right();
    const int y1 = card.top();
    int inUse = 0;
    double rx = 0;
    double tx = 0;
    QList<QList<double>> rxHistories;
    QList<QList<double>> txHistories;
    for (const Link& link : links_) {
        if (!link.present)
            continue;
        inUse += link.state == LinkState::Up;
        rx += std::max(0.0, link.rxRate);
        tx += std::max(0.0, link.txRate);
        rxHistories << link.rxHistory;
        txHistories << link.txHistory;
    }
    painter.setFont(theme::uiFont(14, true));
    painter.setPen(colours.text);
    drawLeft(painter, QRect(QPoint(x1 + 46, y1 + 8), QPoint(x1 + 245, y1 + 29)), QObject::tr("합계"));
    painter.setFont(theme::uiFont(12));
    painter.setPen(colours.textDim);
    // tr fills %n with the number of links, then each arg takes the lowest number left: %2 the
    // links in use, %3 the rates. With five links, three of them up, the text says 3 of 5.
    drawLeft(painter, QRect(QPoint(x1 + 46, y1 + 32), QPoint(x2 - 259, y1 + 49)),
             QObject::tr("연결 %n개 중 %2개 사용 중 · %3", nullptr, int(links_.size()))
                 .arg(inUse)
                 .arg(platform::net::rateText(rx, tx)));
    paintRates(painter, x2, y1, true, tx, rx);
    paintSparkline(painter, QRect(x2 - 246, y1 + 27, 236, 32), sumHistories(rxHistories), sumHistories(txHistories),
                   0);
}

// ---- window

NetworkWindow::NetworkWindow(NetworkMonitor& monitor, QWidget* parent)
    : QDialog(parent)
    , monitor_(monitor)
    , alive_(&monitor)
{
    const theme::Palette& colours = theme::palette();
    setWindowTitle(tr("네트워크 상태"));
    setModal(false);
    setAutoFillBackground(true);
    QPalette own = palette();
    own.setColor(QPalette::Window, colours.window);
    setPalette(own);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    scroll_ = new QScrollArea(this);
    // The cards are stretched to the width of the view, and their minimum height decides when the
    // vertical bar appears.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cards_ = new LinkCards(monitor, scroll_);
    scroll_->setWidget(cards_);
    layout->addWidget(scroll_, 1);

    auto* row = new QHBoxLayout;
    virtualBox_ = new QCheckBox(tr("가상·루프백 어댑터도 표시 (VPN·Hyper-V·가상 머신·블루투스 등)"), this);
    // Set before toggled is connected, so that opening the window neither writes the setting nor
    // calls refresh while note_ is still null.
    virtualBox_->setChecked(monitor.showVirtual);
    auto* renumber = new QPushButton(tr("LAN 번호 다시 매기기"), this);
    renumber->setToolTip(tr("상태 표시줄의 LAN 1~4 번호를 잊고, 지금 있는 유선 연결에 이름 순서대로 다시 매깁니다"));
    row->addWidget(virtualBox_);
    row->addStretch(1);
    row->addWidget(renumber);
    layout->addLayout(row);
    connect(virtualBox_, &QCheckBox::toggled, this, [this](bool on) {
        // The monitor must have the new choice before refresh, because rebuild reads showVirtual
        // from it.
        monitor_.setShowVirtual(on);
        QSettings().setValue(QStringLiteral("network/showVirtual"), on);
        refresh();
    });
    connect(renumber, &QPushButton::clicked, this, [this] { monitor_.resetSlots(); });

    note_ = new QLabel(this);
    note_->setWordWrap(true);
    note_->setStyleSheet(QStringLiteral("color: %1;").arg(colours.textDim.name()));
    layout->addWidget(note_);
    connect(&monitor, &NetworkMonitor::updated, this, &NetworkWindow::refresh);
    connect(&monitor, &NetworkMonitor::probesUpdated, this, &NetworkWindow::refresh);

    refresh();
    // Needs the cards filled, since the height follows their number: 524 for three links, 324 for
    // none or one, and 720 at most, which five links reach.
    resize(760, std::min(std::max(cardCount(), 1) * 100 + 224, 720));
}

// When the base class hides the window during destruction, this class's hideEvent no longer runs,
// so the demand is withdrawn here. alive_ becomes null once the monitor is destroyed; monitor_
// would then refer to a dead object.
NetworkWindow::~NetworkWindow()
{
    if (alive_)
        monitor_.setDemand(NetworkMonitor::Demand::Probes, false);
}

int NetworkWindow::cardCount() const
{
    return int(cards_->links().size());
}

// Rebuilds the cards, then the note: the line on how latency is measured always comes first,
// followed by the monitor's notice and message where they are not empty.
void NetworkWindow::refresh()
{
    cards_->rebuild();
    QStringList lines;
    const QString target = platform::net::probeTarget();
    if (target.isEmpty())
        lines << tr(
            "지연을 잴 대상이 설정되어 있지 않아 인터넷 연결은 확인하지 않습니다. 각 연결의 상태와 속도만 보입니다.");
    else
        lines << tr("지연: %1에 TCP로 연결하는 데 걸린 시간 — 각 연결의 주소에서, 5초마다, 이 창이 열려 있을 때만 "
                    "잽니다 (연결만 "
                    "하고 바로 닫음, 다른 데이터는 보내지 않음). 실패하면 \"인터넷 안 됨\".")
                     .arg(target);
    if (!monitor_.notice.isEmpty())
        lines << monitor_.notice;
    if (!monitor_.message.isEmpty())
        lines << monitor_.message;
    note_->setText(lines.join(QLatin1Char('\n')));
}

void NetworkWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    monitor_.setDemand(NetworkMonitor::Demand::Probes, true);
    // latencyText depends on the demand, so the cards are repainted to go from "-" to measuring or
    // to a result.
    cards_->update();
}

void NetworkWindow::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    monitor_.setDemand(NetworkMonitor::Demand::Probes, false);
    cards_->update();
}

} // namespace tolv::ui::netui

#include "moc_networkwindow.cpp"
