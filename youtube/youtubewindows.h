#pragma once
// The YouTube windows (ui/youtube: youtubeui) tell the other window folders
// the player rules, draw a YouTube input's tile badge and build its menu
// through these.
//
// Threads: GUI thread only.

#include <QColor>
#include <QString>
#include <QStringList>

#include <memory>

class QMenu;
class QPainter;
class QRect;
class QUuid;
class QWidget;

namespace tolv {

class Engine;
struct InputItem;

namespace ui {

// The badge of a YouTube input on its tile: its fullest text (may be
// empty), the colour of its pill (invalid: plain text, no pill), whether
// YouTube's rules keep overlays from being drawn over the player, shorter
// forms of the text for narrow tiles (longest first), and whether the
// input is live (the text is bold).
struct YouTubeTileBadge {
    QString text;
    QColor colour;
    bool overlaysHidden = false;
    QStringList shorter;
    bool live = false;
};

// The YouTube player rules as the windows tell them (ui/youtube: youtubeui).
class YouTubeNotices {
public:
    virtual ~YouTubeNotices() = default;
    // True when overlay channel (1 based) is held back because it would
    // cover a YouTube player on air; the tool tip that says why.
    virtual bool channelBlocked(const Engine& engine, int channel) const = 0;
    virtual QString blockedTip(const Engine& engine, int channel) const = 0;
    // The notice that overlays are not drawn over a YouTube player on air,
    // its short form, and the help on the rule and the 'use with graphics'
    // layout.
    virtual QString policyNotice() const = 0;
    virtual QString policyNoticeShort() const = 0;
    virtual QString policyHelp() const = 0;
    // Opens the dialog that puts that YouTube input into a graphics area of
    // a new blank input.
    virtual void openGraphicsDialog(QWidget* parent, Engine& engine, const QUuid& input) = 0;
    // A notice naming the overlay channels the rule holds back on either
    // bus, given at most once per run; empty otherwise.
    virtual QString firstTimeNotice(const Engine& engine) = 0;

    // What a YouTube input's tile shows: its badge, the smallest width the
    // badge needs at that height, the badge painted into rect in colour, and
    // the tooltip lines (line feeds between them; the first may be the
    // input's display title).
    virtual YouTubeTileBadge tileBadge(const Engine& engine, const InputItem& input) const = 0;
    virtual int tileBadgeMinWidth(const Engine& engine, const InputItem& input, int height) const = 0;
    virtual void paintTileBadge(QPainter& painter, const QRect& rect, const Engine& engine, const InputItem& input,
                                const QColor& colour) const = 0;
    virtual QString tileTooltip(const Engine& engine, const InputItem& input) const = 0;
    // True for a YouTube input whose picture is not on air, so its sound is
    // held back; the text that explains the rule.
    virtual bool soundHeldOffAir(const Engine& engine, const InputItem& input) const = 0;
    virtual QString soundRuleText() const = 0;
    // Builds the whole context menu of a YouTube input into menu and
    // answers true; false, leaving menu as it is, for any other input.
    virtual bool inputMenu(QWidget* parent, Engine& engine, const InputItem& input, std::unique_ptr<QMenu>& menu) = 0;
};

} // namespace ui
} // namespace tolv
