/*
 * Answers the other windows' questions about YouTube inputs and turns pasted links into new ones.
 * The rule functions keep no copy of on-air state: they read the engine's overlay status, or the
 * YouTube area for sound, at each call. Notices forwards the kit's interface to the free
 * functions, so both routes give the same answers. A paste runs through linkInputValue, then the
 * consent gate, then AddInput. Two function-local statics last for the whole run: the status sink
 * and the flag of the one-time notice.
 */
#include "ui/youtube/youtubeui.h"

#include "youtube/youtubearea.h"
#include "youtube/youtubelink.h"
#include "youtube/youtubeplayerlink.h"
#include "youtube/youtubewindows.h"
#include "engine/area.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "engine/model/overlaystatus.h"
#include "ui/kit/callfunction.h"
#include "ui/youtube/youtubeform.h"
#include "ui/youtube/youtubelistform.h"
#include "ui/youtube/youtubeterms.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

namespace tolv::ui::youtubeui {

namespace {

QString tx(const char* text)
{
    return QCoreApplication::translate("YouTubeUi", text);
}

// Returns a reference to a static built on first use, so setStatusSink can assign through it and
// showStatus sees the change.
std::function<void(const QString&, int)>& statusSink()
{
    static std::function<void(const QString&, int)> sink;
    return sink;
}

bool& noticeShown()
{
    static bool shown = false;
    return shown;
}

// Stateless adapter. The youtubeui:: prefix in each body is required: without it the name would
// resolve to the member itself and call it endlessly.
class Notices final : public YouTubeNotices {
public:
    bool channelBlocked(const Engine& engine, int channel) const override
    {
        return youtubeui::channelBlocked(engine, channel);
    }
    QString blockedTip(const Engine& engine, int channel) const override
    {
        return youtubeui::blockedTip(engine, channel);
    }
    QString policyNotice() const override { return youtubeui::policyNotice(); }
    QString policyNoticeShort() const override { return youtubeui::policyNoticeShort(); }
    QString policyHelp() const override { return youtubeui::policyHelp(); }
    void openGraphicsDialog(QWidget* parent, Engine& engine, const QUuid& input) override
    {
        youtubeui::openGraphicsDialog(parent, engine, input);
    }
    QString firstTimeNotice(const Engine& engine) override { return youtubeui::firstTimeNotice(engine); }
    YouTubeTileBadge tileBadge(const Engine& engine, const InputItem& input) const override
    {
        return youtubeui::tileBadge(engine, input);
    }
    int tileBadgeMinWidth(const Engine& engine, const InputItem& input, int height) const override
    {
        return youtubeui::tileBadgeMinWidth(engine, input, height);
    }
    void paintTileBadge(QPainter& painter, const QRect& rect, const Engine& engine, const InputItem& input,
                        const QColor& colour) const override
    {
        youtubeui::paintTileBadge(painter, rect, engine, input, colour);
    }
    QString tileTooltip(const Engine& engine, const InputItem& input) const override
    {
        return youtubeui::tileTooltip(engine, input);
    }
    bool soundHeldOffAir(const Engine& engine, const InputItem& input) const override
    {
        return youtubeui::soundHeldOffAir(engine, input);
    }
    QString soundRuleText() const override { return youtubeui::soundRuleText(); }
    bool inputMenu(QWidget* parent, Engine& engine, const InputItem& input, MenuSlot& menu) override
    {
        return youtubeui::inputMenu(parent, engine, input, menu);
    }
};

} // namespace

// --- status and forms ---------------------------------------------------------

void setStatusSink(std::function<void(const QString&, int)> sink)
{
    statusSink() = std::move(sink);
}

void showStatus(const QString& text, int ms)
{
    // An empty std::function tests false, so a text sent before start-up has set a sink is dropped
    // instead of throwing.
    if (const auto& sink = statusSink())
        sink(text, ms);
}

InputForm* createForm(QWidget* parent)
{
    return new YouTubeForm(parent, false);
}

InputForm* createListForm(QWidget* parent)
{
    // The false is inDialog: the page gets the margins of the add-input picker, not those of the
    // settings dialog.
    return new YouTubeListForm(parent, false);
}

// --- rules --------------------------------------------------------------------

QString policyNotice()
{
    return tx("YouTube 위에는 오버레이가 나가지 않습니다 (YouTube 정책)");
}

QString policyNoticeShort()
{
    return tx("오버레이 안 나감 · YouTube 정책");
}

QString policyHelp()
{
    return tx("YouTube 정책상 YouTube 플레이어 앞에는 오버레이·그래픽을 그릴 수 없어, 플레이어와 겹치는 오버레이는 "
              "나가지 않습니다.")
        + QLatin1Char('\n')
        + tx("뉴스 바·자막과 함께 쓰려면 '그래픽과 함께 쓰기'로 플레이어를 줄여 옆에 그래픽 자리를 만드세요 "
             "(YouTube 입력 오른쪽 클릭, 또는 PGM 머리띠의 안내를 누름).");
}

QString soundRuleText()
{
    return tx("YouTube 소리는 화면이 송출될 때만 나갑니다. 오디오 자동 믹스를 켜면 송출할 때 켜지고, 끄면 송출 중에 "
              "직접 켭니다.");
}

bool channelBlocked(const Engine& engine, int channel)
{
    // Channels count from 1 but the array from 0, so channel 3 reads overlays[2]. The range check
    // must stay ahead of that access.
    if (channel < 1 || channel > 8)
        return false;
    const OverlayChannel& overlay = engine.state().overlays[size_t(channel - 1)];
    // A channel that is off or has no input assigned shows nothing, so it cannot count as held.
    if (overlay.state == OverlayChannel::Off || overlay.key.isNull())
        return false;
    // The bus follows the channel's state: On asks for the programme status, anything else left
    // here for the preview status.
    const OverlayStatus& status = tolv::overlayStatus(engine, overlay.state == OverlayChannel::On);
    return status.heldChannels.contains(channel);
}

QString blockedTip(const Engine& engine, int channel)
{
    // Clamping keeps the index inside the eight channels, because this function has no early
    // return for an out-of-range number.
    const int state = engine.state().overlays[size_t(std::clamp(channel, 1, 8) - 1)].state;
    const QString bus = state == OverlayChannel::Preview ? QStringLiteral("PVW") : QStringLiteral("PGM");
    return tx("오버레이 %1: 켜져 있지만 %2에 나가지 않습니다. YouTube 플레이어 앞이기 때문입니다.").arg(channel).arg(bus)
        + QLatin1Char('\n') + policyHelp();
}

QString firstTimeNotice(const Engine& engine)
{
    if (noticeShown())
        return QString();
    QStringList channels;
    // Programme goes first, so its channels lead the list. With 2 held on programme and 2 and 4 on
    // preview, the text names "2, 4".
    for (const bool programme : {true, false}) {
        for (const int channel : tolv::overlayStatus(engine, programme).heldChannels) {
            const QString number = QString::number(channel);
            if (!channels.contains(number))
                channels << number;
        }
    }
    if (channels.isEmpty())
        return QString();
    // Set only once a held channel was found, so earlier calls with nothing to report do not use
    // up the notice. The caller should show the returned text, as later calls give an empty one.
    noticeShown() = true;
    return tx("YouTube 정책: 오버레이 %1은(는) YouTube 플레이어 앞이라 나가지 않습니다. 뉴스 바·자막과 함께 쓰려면 "
              "PGM 머리띠의 안내를 눌러 '그래픽과 함께 쓰기'로 바꾸세요.")
        .arg(channels.join(QStringLiteral(", ")));
}

bool overlaysHidden(const Engine& engine, const InputItem& input)
{
    if (input.type != InputType::YouTube)
        return false;
    for (const bool programme : {true, false}) {
        const OverlayStatus& status = tolv::overlayStatus(engine, programme);
        // Both conditions must hold on the same bus: a player protected on preview does not count
        // because of a channel held on programme.
        if (!status.heldChannels.isEmpty() && status.protectedPlayers.contains(input.key))
            return true;
    }
    return false;
}

bool soundHeldOffAir(const Engine& engine, const InputItem& input)
{
    if (input.type != InputType::YouTube)
        return false;
    const youtube::YouTubeArea* area = youtube::YouTubeArea::of(engine);
    // Without a YouTube area nothing can confirm that the picture is on air, so the sound counts
    // as held.
    return !(area && area->youtubePictureOnAir(input.key));
}

QString errorText(int code)
{
    return media::YouTubePlayerLink::errorText(code);
}

// --- links ----------------------------------------------------------------------

QString linkInputValue(const QString& text)
{
    // Trimming comes before the line-break test, so a link copied with its trailing line break
    // still passes, while two links on separate lines are refused.
    const QString link = text.trimmed();
    if (link.isEmpty() || link.contains(QLatin1Char('\n')) || link.contains(QLatin1Char('\r'))
        || youtube::isVideoId(link) || !youtube::parseLink(link).ok)
        return QString();
    QString escaped = link;
    // The bar separates the type from the link in the value, so one inside the link is encoded: a
    // part a|b becomes a%7Cb. This happens after parsing, which sees the link as it was pasted.
    escaped.replace(QLatin1Char('|'), QStringLiteral("%7C"));
    return QStringLiteral("YouTube|") + escaped;
}

bool pasteLink(QWidget* window, Engine& engine, QKeyEvent* event)
{
    if (!event || !event->matches(QKeySequence::Paste) || event->isAutoRepeat())
        return false;
    if (QApplication::activeWindow() != window || QApplication::activeModalWidget())
        return false;
    // A paste into a text field stays the field's own.
    const QWidget* focus = QApplication::focusWidget();
    // A null focus widget makes each cast null, so a paste with nothing focused goes on. Spin
    // boxes are listed because they take the focus for their inner line edit.
    if (qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QTextEdit*>(focus)
        || qobject_cast<const QPlainTextEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus))
        return false;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString value = clipboard ? linkInputValue(clipboard->text()) : QString();
    if (value.isEmpty())
        return false;
    // Asked after the clipboard has proved to hold a link, so an ordinary paste never opens the
    // consent dialog. True here marks the key as handled although nothing was added.
    if (!ensureYouTubeConsent(window))
        return true;
    // A failed AddInput answers false, which hands the key back to its usual handling.
    return callFunction(engine, QStringLiteral("AddInput"), QString(), value).ok;
}

void drawIcon(QPainter& painter, const QRectF& r, const QColor& colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // All sizes scale with r. For a 100 by 100 rectangle at the origin the body starts at (6, 20)
    // and measures 88 by 60, with a corner radius of 16.8.
    const QRectF body(r.x() + 0.06 * r.width(), r.y() + 0.2 * r.height(), 0.88 * r.width(), 0.6 * r.height());
    const double radius = 0.28 * body.height();
    // A fourteenth of the width, but at least 1.2, so the outline stays visible in small icons;
    // the minimum applies below a width of 16.8.
    painter.setPen(QPen(colour, std::max(r.width() / 14.0, 1.2)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(body, radius, radius);
    const double s = 0.46 * body.height();
    const QPointF c = body.center();
    QPainterPath triangle;
    // The triangle is s wide and s high, reaching 0.42 s left and 0.58 s right of the centre. In
    // the 100 by 100 case s is 27.6, so it spans about 38.4 to 66 across and 36.2 to 63.8 down.
    triangle.moveTo(c.x() - 0.42 * s, c.y() - 0.5 * s);
    triangle.lineTo(c.x() + 0.58 * s, c.y());
    triangle.lineTo(c.x() - 0.42 * s, c.y() + 0.5 * s);
    triangle.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(triangle);
    painter.restore();
}

YouTubeNotices& notices()
{
    // One shared object, built on first use and kept for the run, so callers may hold the
    // reference but must not delete it.
    static Notices notices;
    return notices;
}

} // namespace tolv::ui::youtubeui
