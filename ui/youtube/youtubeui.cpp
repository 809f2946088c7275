#include "ui/youtube/youtubeui.h"

#include "comments/youtube/youtubelink.h"
#include "ui/theme/callfunction.h"
#include "ui/theme/inputform.h"
#include "ui/theme/windowservices.h"
#include "ui/youtube/youtubeform.h"
#include "ui/youtube/youtubelistform.h"
#include "ui/youtube/youtubeterms.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tolv::ui::youtubeui {

namespace {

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

bool channelBlocked(const Engine&, int)
{
    return false;
}

QString blockedTip(const Engine&, int)
{
    return QString();
}

QString policyNotice()
{
    return QString();
}

QString policyNoticeShort()
{
    return QString();
}

QString policyHelp()
{
    return QString();
}

void openGraphicsDialog(QWidget*, Engine&, const QUuid&)
{
}

QString firstTimeNotice(const Engine&)
{
    return QString();
}

YouTubeTileBadge tileBadge(const Engine&, const InputItem&)
{
    return {};
}

int tileBadgeMinWidth(const Engine&, const InputItem&, int)
{
    return 0;
}

void paintTileBadge(QPainter&, const QRect&, const Engine&, const InputItem&, const QColor&) {}

QString tileTooltip(const Engine&, const InputItem&)
{
    return QString();
}

bool soundHeldOffAir(const Engine&, const InputItem&)
{
    return false;
}

QString soundRuleText()
{
    return QString();
}

bool inputMenu(QWidget*, Engine&, const InputItem&, MenuSlot&)
{
    return false;
}

void drawIcon(QPainter& painter, const QRectF& rect, const QColor& colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(2, 2, -2, -2), 3, 3);
    painter.restore();
}

YouTubeNotices& notices()
{
    static Notices notices;
    return notices;
}

bool pasteLink(QWidget* window, Engine& engine, QKeyEvent* event)
{
    if (!event || !event->matches(QKeySequence::Paste) || event->isAutoRepeat())
        return false;
    if (QApplication::activeWindow() != window || QApplication::activeModalWidget())
        return false;
    // A paste into a text field stays the field's own.
    const QWidget* focus = QApplication::focusWidget();
    if (qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QTextEdit*>(focus)
        || qobject_cast<const QPlainTextEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus))
        return false;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString value = clipboard ? linkInputValue(clipboard->text()) : QString();
    if (value.isEmpty())
        return false;
    if (!ensureYouTubeConsent(window))
        return true;
    return callFunction(engine, QStringLiteral("AddInput"), QString(), value).ok;
}

void setStatusSink(std::function<void(const QString&, int)>) {}

QString linkInputValue(const QString& text)
{
    const QString link = text.trimmed();
    if (link.isEmpty() || link.contains(QLatin1Char('\n')) || link.contains(QLatin1Char('\r'))
        || youtube::isVideoId(link) || !youtube::parseLink(link).ok)
        return QString();
    QString escaped = link;
    escaped.replace(QLatin1Char('|'), QStringLiteral("%7C"));
    return QStringLiteral("YouTube|") + escaped;
}

InputForm* createForm(QWidget* parent)
{
    return new YouTubeForm(parent, false);
}

InputForm* createListForm(QWidget* parent)
{
    return new YouTubeListForm(parent, false);
}

} // namespace tolv::ui::youtubeui
