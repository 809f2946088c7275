/*
 * Draws and operates the tile of one input: a strip with its number and title, its picture, and
 * two rows of cells below. The rectangles from cellRect serve painting, hit testing and tooltips
 * alike, so a click lands on what is drawn. Clicks become engine function calls that carry the
 * input's key, and the engine's signals bring the repaint. The input itself is looked up by key
 * through item() wherever it is needed, as it can move or vanish between events. Strip and cells
 * are kept as pictures and painted anew when stripKey or cellsKey gives a different key.
 */
#include "ui/inputs/inputtile.h"

#include "ai/aiwindows.h"
#include "api/state/statexml.h"
#include "audio/aiaudioconfig.h"
#include "call/callwindows.h"
#include "comments/commentwindows.h"
#include "youtube/youtubewindows.h"
#include "engine/engine.h"
#include "engine/model/audio/audiotypes.h"
#include "engine/model/effects.h"
#include "graphics/graphicwindows.h"
#include "livepen/livepenwindows.h"
#include "news/core/newswindows.h"
#include "render/compositor.h"
#include "render/mediacache.h"
#include "render/renderengine.h"
#include "titles/titlewindows.h"
#include "ui/inputs/ndiinputdialog.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/categories.h"
#include "ui/kit/inputkeydrag.h"
#include "ui/kit/inputsizes.h"
#include "ui/kit/padlock.h"
#include "ui/kit/panelcontext.h"
#include "ui/kit/windowservices.h"
#include "ui/theme/icons.h"
#include "ui/theme/panelbutton.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QDrag>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QToolTip>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>

namespace tolv::ui {

namespace {

// Width of a collapsed tile in pixels, whatever the width of the expanded one.
constexpr int kCollapsedWidth = 26;
const QColor kLitFace(46, 196, 182);
const QColor kLitText(6, 32, 27);
const QColor kErrorText(255, 45, 61);

// Halves go away from zero: 175.5 gives 176 and -2.5 gives -3. Sizes that must agree, such as the
// thumbnail asked for and the one announced to the compositor, all go through here.
int roundHalfAway(double v)
{
    return int(std::lround(v));
}

// The theme's colours by their place in the tile's painting: the cells'
// face and text, the area behind the cells, the strip of an input without
// category, the main and the dim text.
QColor cellFace() { return theme::palette().cell; }
QColor cellText() { return theme::palette().cellText; }
QColor cellArea() { return theme::palette().well; }
QColor plainStrip() { return theme::palette().strip; }
QColor mainText() { return theme::palette().text; }
QColor dimText() { return theme::palette().textDisabled; }

// Index is the cell number, from 1. Cell 1 is the master, which has its own flag; cell 2 and up
// test bit index - 2, so cell 4 tests 1 << 2 = 4. An index below 1 would shift by a negative
// count.
bool busRouted(const InputItem& item, int index)
{
    if (index == 1)
        return item.sendToMaster;
    return (item.audio.busses & (1u << (index - 2))) != 0;
}

} // namespace

// The same type the kit's key data uses, so code that knows either name recognises a dragged tile.
const char* const InputTile::kKeyMime = kInputKeyMime;

InputTile::InputTile(PanelContext& context, const QUuid& key, QWidget* parent, int tileWidth)
    : QWidget(parent)
    , context_(context)
    , engine_(context.engine())
    , cache_(context.service<MediaCache>())
    , render_(context.service<RenderEngine>())
    , key_(key)
{
    // Qt then skips erasing the background, so paintEvent has to cover every pixel of the widget
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&engine_, &Engine::stateChanged, this, qOverload<>(&QWidget::update));
    connect(&engine_, &Engine::overlayStatusChanged, this, qOverload<>(&QWidget::update));
    // Media cache and render engine are optional services: without them the tile still works, with
    // a black picture and no cache error.
    if (cache_)
        connect(cache_, &MediaCache::changed, this, qOverload<>(&QWidget::update));
    if (render_) {
        connect(render_, &RenderEngine::thumbnailsChanged, this, [this] {
            if (!collapsed_)
                update(thumbRect());
        });
    }
    // Meter ticks come often, so just the meter's rectangle is repainted, and nothing for a silent
    // or collapsed input.
    connect(&engine_, &Engine::metersChanged, this, [this] {
        const InputItem* input = item();
        if (input && input->hasAudio && !collapsed_)
            update(meterRect());
    });
    // The YouTube badge lies inside the Audio cell, so playback progress repaints that cell alone.
    connect(&engine_, &Engine::playbackProgress, this, [this] {
        const InputItem* input = item();
        if (input && input->type == InputType::YouTube && !collapsed_)
            update(cellRect(AudioCell));
    });
    w_ = -1;
    // Widths come first: syncCollapsed compares the widget's width with w_ + s_, which this call
    // sets.
    setTileWidth(tileWidth);
    syncCollapsed();
    // Attached last, when the tile has its final geometry and collapsed state.
    if (AiAudioTiles* ai = context_.service<AiAudioTiles>())
        ai->attachTile(this, engine_, key_);
}

// Turns a size name into a picture width by reading the digits before the "x": a listed name of
// the form "320x180" gives 320. A name that is not in the list gives the smallest width, 208.
int InputTile::widthForInputSize(const QString& name)
{
    if (!inputSizes().contains(name))
        return 208;
    return name.section(QLatin1Char('x'), 0, 0).toInt();
}

// Width of the whole widget, strip included, without needing a tile: 208 gives 208 + 22 = 230, 400
// gives 400 + 34 = 434, and widths outside that range are clamped first.
int InputTile::widgetWidthFor(int tileWidth, bool collapsed)
{
    if (collapsed)
        return kCollapsedWidth;
    const int clamped = std::clamp(tileWidth, 208, 400);
    return clamped + stripWidthFor(clamped);
}

// A 16:9 picture plus 41 pixels for the two rows of cells: width 208 gives 117 + 41 = 158. The
// width is not clamped here, so callers pass one that already is.
int InputTile::tileHeightForWidth(int width)
{
    return roundHalfAway(9.0 * width / 16.0) + 41;
}

// The strip grows one pixel for each full 16 pixels of width over 208: 208 gives 22, 304 gives 28
// and 400 gives 34.
int InputTile::stripWidthFor(int width)
{
    return (std::clamp(width, 208, 400) - 208) / 16 + 22;
}

// Null when the engine no longer has the input. The pointer leads into the engine's own list, so
// fetch it again after a call that may change the inputs instead of keeping it.
const InputItem* InputTile::item() const
{
    // Where the input was last found, tried first: the tiles look their
    // inputs up at every tick (meters, playback), and a search of a
    // thousand inputs for each of a thousand tiles held the frame tick.
    const QList<InputItem>& inputs = engine_.state().inputs;
    // Comparing the key makes an outdated place harmless: after a move or removal the slot holds
    // another key, or lies past the end, and the search below runs.
    if (place_ >= 0 && place_ < inputs.size() && inputs[place_].key == key_)
        return &inputs[place_];
    const int number = engine_.numberOf(key_);
    // Numbers count from 1 and places from 0, so input 3 is remembered as place 2. A number of 0
    // leaves -1, which fails the test above and forces a new search next time.
    place_ = number - 1;
    return number > 0 ? &inputs[number - 1] : nullptr;
}

QString InputTile::keyText() const
{
    return key_.toString(QUuid::WithoutBraces);
}

QRect InputTile::thumbRect() const
{
    return QRect(s_, 0, w_, t_);
}

// Types whose Loop and Play cells belong to the tile itself; for the others those cells are
// offered to RemoteTileCells. Hit testing, clicks, tooltips, painting and the speed menu all ask
// here, so adding a type changes them together.
bool InputTile::playable() const
{
    const InputItem* input = item();
    if (!input)
        return false;
    switch (input->type) {
    case InputType::Video:
    case InputType::VideoList:
    case InputType::Photos:
    case InputType::ImageSequence:
    case InputType::PowerPoint:
    case InputType::YouTube:
        return true;
    default:
        return false;
    }
}

// Accepts a null input. A true answer also proves that the YouTubeNotices service exists, which
// tooltipFor relies on when it asks for the rule's text.
bool InputTile::soundHeldOffAir(const InputItem* input) const
{
    const YouTubeNotices* notices = context_.service<YouTubeNotices>();
    return input && notices && notices->soundHeldOffAir(engine_, *input);
}

// True when this input is on air or in preview on the overlay channel. Channels count from 1 to 8
// while the array counts from 0; other numbers answer false before the array is touched.
bool InputTile::channelHolds(int channel) const
{
    if (channel < 1 || channel > 8)
        return false;
    const OverlayChannel& overlay = engine_.state().overlays[size_t(channel - 1)];
    return overlay.key == key_ && (overlay.state == OverlayChannel::On || overlay.state == OverlayChannel::Preview);
}

int InputTile::collapsedWidthFor(bool collapsed) const
{
    return collapsed ? kCollapsedWidth : w_ + s_;
}

// Has to follow every change of collapsed_, w_ or s_, or the widget keeps its old size while the
// painting already uses the new one.
void InputTile::fixSize()
{
    setFixedSize(collapsedWidthFor(collapsed_), tileHeight());
}

// Derives the strip width and picture height from the clamped width, so w_, s_ and t_ always
// belong together: 208 gives strip 22 and picture height 117.
void InputTile::setTileWidth(int width)
{
    const int clamped = std::clamp(width, 208, 400);
    w_ = clamped;
    s_ = stripWidthFor(clamped);
    t_ = roundHalfAway(9.0 * clamped / 16.0);
    // The compositor is told the size in device pixels: at a ratio of 1.5 a 208 by 117 picture
    // becomes 312 by 176. paintEvent rounds the same way when it asks for the thumbnail, so both
    // sizes match.
    if (render_) {
        const qreal r = devicePixelRatioF();
        render_->compositor().setThumbnailSize(QSize(roundHalfAway(w_ * r), roundHalfAway(t_ * r)));
    }
    fixSize();
    update();
}

// Brings the widget in line with the collapsed flag in the engine's state; a missing input counts
// as expanded. stateChanged merely repaints the tile, so a changed flag takes effect when this
// runs.
void InputTile::syncCollapsed()
{
    const InputItem* input = item();
    const bool flag = input && input->collapsed;
    // The width is compared too, so a widget whose size does not fit its flag is corrected even
    // though the flag stayed the same.
    if (flag != collapsed_ || width() != collapsedWidthFor(flag)) {
        collapsed_ = flag;
        fixSize();
        update();
    }
}

void InputTile::setBasicMode(bool on)
{
    basic_ = on;
    update();
}

// Returns early when nothing changes, so repeated calls during a drag cost no repaint.
void InputTile::setDropHighlight(bool on)
{
    if (on == highlight_)
        return;
    highlight_ = on;
    update();
}

// x and w are given for a tile 208 wide and scaled to the real width, while y and h stay in
// pixels. Both edges are rounded, not the width, so neighbours keep their gap: at width 300, x 23
// with w 22 covers 33 up to 65, and the next cell at x 46 starts at 66.
QRect InputTile::scaledCell(int x, int y, int w, int h) const
{
    const double k = w_ / 208.0;
    const int left = s_ + roundHalfAway(k * x);
    const int width = std::max(roundHalfAway(k * (x + w)) - roundHalfAway(k * x), 1);
    return QRect(left, y, width, h);
}

// A QRect made from two points includes both corners, here and in the other rectangles below:
// columns w_ - 9 to w_ - 3 make 7 pixels, room for two bars of 2 pixels with one pixel around
// each.
QRect InputTile::meterRect() const
{
    return QRect(QPoint(s_ + w_ - 9, 3), QPoint(s_ + w_ - 3, t_ - 4));
}

// A square in both forms. Collapsed it is 18 pixels wide; expanded it is s_ - 8, thus 14 for a
// strip of 22, and ends at h - 24, just above the Close cell that starts at h - 20.
QRect InputTile::categoryMarkRect() const
{
    const int h = tileHeight();
    if (collapsed_)
        return QRect(QPoint(4, h - 22), QPoint(21, h - 5));
    return QRect(QPoint(4, h - 15 - s_), QPoint(s_ - 5, h - 24));
}

// The band between the number and whatever lies below it; e is the first row after it. For h 158
// and s_ 22, e is 117 above a category mark and 134 above the Close cell. paintStripTitle computes
// e by the same expression, so change both together.
QRect InputTile::stripTitleRect() const
{
    const int h = tileHeight();
    const bool mark = stripLook().mark.isValid();
    const int e = mark ? (collapsed_ ? h - 26 : h - 19 - s_) : (collapsed_ ? h - 6 : h - 24);
    if (e < 25)
        return {};
    return QRect(QPoint(0, 24), QPoint((collapsed_ ? kCollapsedWidth : s_) - 1, e - 1));
}

// Empty unless the input is an expanded YouTube input with a badge to show. A rectangle that is
// not empty therefore proves that the notices service exists, and paintFeatureCells uses it
// without asking again.
QRect InputTile::youtubeBadgeRect() const
{
    const InputItem* input = item();
    const YouTubeNotices* notices = context_.service<YouTubeNotices>();
    if (!input || input->type != InputType::YouTube || collapsed_ || !notices)
        return {};
    const YouTubeTileBadge badge = notices->tileBadge(engine_, *input);
    if (badge.text.isEmpty() && !badge.overlaysHidden)
        return {};
    const QRect audio = cellRect(AudioCell);
    const int b = audio.left();
    const int w = audio.width();
    // Sixteen pixels leave room for the speaker icon. At width 208 the Audio cell is 67 wide and
    // the badge gets 49; when it needs more, or in basic mode, it starts at 2 and gets 63, and the
    // icon is dropped.
    int left = b + 16;
    if (basic_ || w - 18 < notices->tileBadgeMinWidth(engine_, *input, 15))
        left = b + 2;
    return QRect(QPoint(left, t_ + 23), QPoint(b + w - 3, t_ + 37));
}

// The one source of the cells' places. The index counts for overlay and bus cells alone. A cell
// that does not exist gives an empty rectangle, which contains no point, so callers may test it
// without a check.
QRect InputTile::cellRect(Hit hit, int index) const
{
    const int h = tileHeight();
    const int row1 = t_ + 1;
    const int row2 = t_ + 21;
    switch (hit) {
    case Body:
        // Expanded, Body is the picture with the strip beside it; hitTest adds the rest of the
        // strip down to the Close cell.
        return collapsed_ ? rect() : QRect(0, 0, s_ + w_, t_);
    case Close:
        return collapsed_ ? QRect() : QRect(QPoint(0, h - 20), QPoint(s_ - 1, h - 1));
    case OverlayCell:
    case BusCell:
        if (index < 1 || index > 8)
            return {};
        // Four cells a row, 23 units apart: index 6 is column (6 - 1) % 4 = 1, so x is 23 in the
        // second row.
        return scaledCell(((index - 1) % 4) * 23, index <= 4 ? row1 : row2, 22, 19);
    case GoCell: return scaledCell(92, row1, 33, 19);
    case CutCell: return scaledCell(126, row1, 33, 19);
    case LoopCell: return scaledCell(160, row1, 24, 19);
    case PlayCell: return scaledCell(185, row1, 23, 19);
    case AudioCell: return scaledCell(92, row2, 67, 19);
    case MonitorCell: return scaledCell(160, row2, 24, 19);
    case SettingsCell: return scaledCell(185, row2, 23, 19);
    default: return {};
    }
}

// Looks a cell up by its word. Overlay and bus cells are not in the table because they need an
// index; an unknown word gives an empty rectangle.
QRect InputTile::namedCellRect(const QString& name) const
{
    static const QHash<QString, Hit> names{
        {QStringLiteral("go"), GoCell},       {QStringLiteral("cut"), CutCell},
        {QStringLiteral("loop"), LoopCell},   {QStringLiteral("play"), PlayCell},
        {QStringLiteral("audio"), AudioCell}, {QStringLiteral("monitor"), MonitorCell},
        {QStringLiteral("settings"), SettingsCell}, {QStringLiteral("close"), Close},
        {QStringLiteral("body"), Body}};
    const auto it = names.find(name);
    return it == names.end() ? QRect() : cellRect(*it);
}

// Inputs that are nothing but audio show the buses in the eight small cells, where other inputs
// show the overlay channels.
bool InputTile::busCells() const
{
    const InputItem* input = item();
    return input && input->hasAudio && isAudioOnlyInput(*input);
}

// Answers which part lies under a point. The index is set to 1 to 8 for a small cell and to 0
// otherwise, and its pointer may be null. The one-pixel gaps between cells and the cells that are
// blank at the moment give None, so they neither act nor show a tip.
InputTile::Hit InputTile::hitTest(const QPoint& point, int* index) const
{
    if (index)
        *index = 0;
    if (collapsed_)
        return rect().contains(point) ? Body : None;
    // Tested before the strip, as the Close cell lies inside it and would otherwise count as Body.
    if (cellRect(Close).contains(point))
        return Close;
    if (QRect(0, 0, s_ + w_, t_).contains(point) || QRect(0, 0, s_, tileHeight()).contains(point))
        return Body;
    const Hit small = busCells() ? BusCell : OverlayCell;
    // Basic mode keeps the first row of small cells; paintCells leaves 5 to 8 blank by the same
    // rule.
    for (int i = 1; i <= (basic_ ? 4 : 8); ++i) {
        if (cellRect(small, i).contains(point)) {
            if (index)
                *index = i;
            return small;
        }
    }
    // Collects just the cells that are in use now. The conditions mirror those in paintCells and
    // paintFeatureCells; if they drift apart, a blank cell reacts or a drawn one does not.
    QList<Hit> cells{GoCell, CutCell};
    const InputItem* input = item();
    if (input && !basic_) {
        if (playable()) {
            cells << LoopCell << PlayCell;
        } else if (const RemoteTileCells* remote = context_.service<RemoteTileCells>()) {
            // Other inputs' loop and play cells are the remote feature's
            // where it uses them.
            if (remote->tileCell(*input, 0))
                cells << LoopCell;
            if (remote->tileCell(*input, 1))
                cells << PlayCell;
        }
    }
    if (!basic_)
        cells << AudioCell;
    cells << MonitorCell;
    if (!basic_)
        cells << SettingsCell;
    for (Hit cell : cells) {
        if (cellRect(cell).contains(point))
            return cell;
    }
    return None;
}

// Chooses the strip's colours by rank: on air, then preview, then category, then plain. The mark
// holds the category's colour when program or preview has taken over the strip; a strip already in
// the category's colour needs no mark, and an invalid colour says so.
InputTile::StripLook InputTile::stripLook() const
{
    const InputItem* input = item();
    const SwitcherState& state = engine_.state();
    const QColor mark = input && input->category > 0 ? Categories::colour(input->category) : QColor();
    if (input && state.program == key_)
        return {theme::program(), theme::programText(), mark};
    if (input && state.preview == key_)
        return {theme::preview(), theme::previewText(), mark};
    if (input && input->category > 0) {
        const QColor background = Categories::colour(input->category);
        const QColor dark(11, 13, 15);
        // White or near-black text, whichever contrasts more with the category's colour; a tie
        // goes to white.
        const QColor text = theme::contrastRatio(Qt::white, background) >= theme::contrastRatio(dark, background)
                                ? QColor(Qt::white)
                                : dark;
        return {background, text, QColor()};
    }
    return {plainStrip(), mainText(), QColor()};
}

// The title runs along the strip's height, so it is shortened to the height of the band: h 158
// without a mark gives 134 - 24 = 110 pixels. The font has to be the one paintStripTitle draws
// with, or the cut falls in the wrong place.
QString InputTile::stripTitleText() const
{
    const InputItem* input = item();
    const QRect band = stripTitleRect();
    if (!input || band.isEmpty())
        return {};
    const int e = band.bottom() + 1;
    return QFontMetrics(theme::uiFont(12)).elidedText(inputDisplayTitle(*input), Qt::ElideRight, std::max(e - 24, 0));
}

QString InputTile::fullTitle() const
{
    const InputItem* input = item();
    if (!input)
        return {};
    return QStringLiteral("%1 %2").arg(engine_.numberOf(key_)).arg(inputDisplayTitle(*input));
}

// Program is asked before preview, as in stripLook, so the words fit the colour shown. Empty for
// an input that has neither state nor category.
QString InputTile::stripTip() const
{
    const InputItem* input = item();
    QStringList parts;
    if (input && engine_.state().program == key_)
        parts << tr("PGM: 송출 중");
    else if (input && engine_.state().preview == key_)
        parts << tr("PVW: 미리보기에 있음");
    if (input && input->category > 0)
        parts << tr("카테고리: %1").arg(Categories::name(input->category));
    return parts.join(QStringLiteral(" · "));
}

QString InputTile::tooltipFor(Hit hit, int index) const
{
    const InputItem* input = item();
    const YouTubeNotices* notices = context_.service<YouTubeNotices>();
    const bool youtube = input && notices && input->type == InputType::YouTube;
    switch (hit) {
    case Body: {
        if (collapsed_)
            return {};
        const QString click =
            tr("클릭 = %1, 더블클릭 = 입력 설정, 끌어서 다른 입력 위에 놓기 = 순서 이동, 제목 오른쪽 클릭 = 접기")
                .arg(input ? input->clickAction : QStringLiteral("Preview"));
        if (!youtube)
            return click;
        const QString about = notices->tileTooltip(engine_, *input);
        QStringList lines;
        if (!about.isEmpty())
            lines = about.split(QLatin1Char('\n'));
        // toolTipAt puts the title first itself, so a YouTube text that begins with the same title
        // loses that line.
        if (!lines.isEmpty() && lines.first() == inputDisplayTitle(*input))
            lines.removeFirst();
        lines << click;
        return lines.join(QLatin1Char('\n'));
    }
    case Close: return tr("입력 닫기 (실행 취소 가능)");
    case OverlayCell: {
        // Clamped so that an index of 0 still names a valid channel for the notices service.
        const int channel = std::clamp(index, 1, 8);
        if (notices && channelHolds(channel) && notices->channelBlocked(engine_, channel))
            return notices->blockedTip(engine_, channel);
        return tr("오버레이 %1: 클릭 = 켜기/끄기, 오른쪽 클릭 = Preview에서 먼저 확인").arg(index);
    }
    case BusCell:
        if (index == 1)
            return tr("M (마스터)로 보내기: 클릭 = 켜기/끄기");
        if (engine_.audioBusEnabled(index - 1))
            return tr("버스 %1로 보내기: 클릭 = 켜기/끄기").arg(audioBusLetter(index - 1));
        return tr("버스 %1: 쓰지 않는 버스 (설정 > 오디오 출력에서 켜면 보낼 수 있음)").arg(audioBusLetter(index - 1));
    case GoCell: return tr("GO: %1").arg(input ? input->goAction : QStringLiteral("RovodAvur"));
    case CutCell: return tr("컷: 이 입력을 즉시 송출");
    case LoopCell:
    case PlayCell: {
        if (!input || playable())
            return hit == LoopCell ? tr("반복 재생 켜기/끄기") : tr("재생/일시정지");
        const RemoteTileCells* remote = context_.service<RemoteTileCells>();
        return remote ? remote->tileTip(*input, hit == LoopCell ? 0 : 1) : QString();
    }
    case AudioCell: {
        QStringList lines;
        if (youtube) {
            const YouTubeTileBadge badge = notices->tileBadge(engine_, *input);
            if (!badge.text.isEmpty())
                lines << badge.text;
            if (badge.overlaysHidden)
                lines << notices->policyHelp();
        }
        // Asked first, since it outranks the on and off text: a held sound cannot be switched by a
        // click, and the tip gives the rule instead.
        if (soundHeldOffAir(input))
            lines << notices->soundRuleText();
        else if (input && input->hasAudio)
            lines << tr("이 입력 오디오 켜기/끄기");
        else
            lines << tr("이 입력 오디오 켜기/끄기 (오디오가 없는 입력)");
        return lines.join(QLatin1Char('\n'));
    }
    case MonitorCell: return tr("큰 미리보기 창 열기/닫기");
    case SettingsCell:
        if (const NewsContentEditors* editors = context_.service<NewsContentEditors>();
            editors && editors->hasContentEditor(engine_, key_))
            return tr("내용 편집 (입력 설정은 편집 창의 [입력 설정...])");
        if (input && input->category > 0)
            return tr("입력 설정 (카테고리: %1)").arg(Categories::name(input->category));
        return tr("입력 설정");
    default: return {};
    }
}

// On the body the title, the state and the click help are joined, leaving out empty ones so no
// blank lines appear. A collapsed tile has no click help, so it shows title and state.
QString InputTile::toolTipAt(const QPoint& point) const
{
    int index = 0;
    const Hit hit = hitTest(point, &index);
    if (hit != Body)
        return tooltipFor(hit, index);
    QStringList lines;
    for (const QString& line : {fullTitle(), stripTip(), tooltipFor(Body)}) {
        if (!line.isEmpty())
            lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

// Qt hides a tip once the mouse leaves the given area. Passing the cell's rectangle makes the tip
// go away at the cell's edge, so the next cell can show its own.
void InputTile::showTipAt(const QPoint& global, Hit hit, int index)
{
    const QPoint local = mapFromGlobal(global);
    QRect area = cellRect(hit, index);
    // Over the strip the area is cut down to the strip. Expanded, it ends at h - 21, one row above
    // the Close cell, which has a tip of its own.
    if (hit == Body && local.x() < (collapsed_ ? kCollapsedWidth : s_))
        area = collapsed_ ? QRect(0, 0, kCollapsedWidth, tileHeight()) : QRect(QPoint(0, 0), QPoint(s_ - 1, tileHeight() - 21));
    const QString text = hit == Body ? toolTipAt(local) : tooltipFor(hit, index);
    // An empty text also takes away a tip still standing from the cell before.
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(global, text, this, area);
}

bool InputTile::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        int index = 0;
        const Hit hit = hitTest(help->pos(), &index);
        showTipAt(help->globalPos(), hit, index);
        return true;
    }
    switch (event->type()) {
    // The painted parts' fonts, colours and words come from these.
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::StyleChange:
    case QEvent::LanguageChange:
        // The keys cover state, sizes and colours but not fonts or translated words, so the
        // pictures are dropped here. An empty part makes drawPart paint again.
        strip_ = {};
        cells_ = {};
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// Every call names the input by key, not by number, so it still reaches the right input after
// others have moved.
void InputTile::send(const QString& function, const QString& value)
{
    callFunction(engine_, function, keyText(), value);
}

// Runs an action the operator can set for the input. An action that yields no function is ignored;
// the others are dispatched as the operator's own.
void InputTile::runAction(const QString& action)
{
    FunctionCall call = inputActions::callFor(action, keyText());
    if (call.function.isEmpty())
        return;
    call.origin = Origin::Operator;
    engine_.dispatch(call);
}

void InputTile::closeInput()
{
    if (padlock())
        return;
    if (engine_.settings().options.confirmInputClose) {
        const InputItem* input = item();
        QMessageBox box(QMessageBox::Question, tr("입력 닫기"),
                        tr("%1 입력을 닫을까요?").arg(input ? input->title : QString()),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setDefaultButton(static_cast<QPushButton*>(nullptr));
        if (box.exec() != QMessageBox::Yes)
            return;
    }
    // The question runs its own event loop, in which the list of inputs may change. The removal
    // goes by key and does not touch the pointer fetched before.
    send(QStringLiteral("RemoveInput"));
}

// Cells act on the press, not on the release. Parts that treat both buttons are handled in the
// first switch and return; what follows is the Settings cell's menu for the right button and the
// left button's cells.
void InputTile::mousePressEvent(QMouseEvent* event)
{
    const Qt::MouseButton button = event->button();
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    const QPoint point = event->position().toPoint();
    int index = 0;
    const Hit hit = hitTest(point, &index);
    const InputItem* input = item();
    const bool left = button == Qt::LeftButton;
    switch (hit) {
    case Body: {
        if (left) {
            // The action may lead to this tile being deleted, so the members are touched
            // afterwards only if the guard still holds.
            QPointer<InputTile> self(this);
            runAction(input ? input->clickAction : QStringLiteral("Preview"));
            if (self) {
                dragArmed_ = true;
                pressPoint_ = point;
            }
        } else if (collapsed_) {
            // Right button on the body: a collapsed tile opens, the strip of an open one collapses
            // it, and the picture brings up the input's menu.
            send(QStringLiteral("SetInputCollapsed"), QStringLiteral("False"));
        } else if (point.x() < s_) {
            send(QStringLiteral("SetInputCollapsed"), QStringLiteral("True"));
        } else {
            showInputMenu(event->globalPosition().toPoint());
        }
        return;
    }
    case Close:
        // The Close cell is part of the strip, so the right button collapses the tile here as
        // well.
        if (left)
            closeInput();
        else
            send(QStringLiteral("SetInputCollapsed"), QStringLiteral("True"));
        return;
    case OverlayCell:
        // Cell 3 sends OverlayInput3 with the left button and PreviewOverlayInput3 with the right
        // one.
        send((left ? QStringLiteral("OverlayInput%1") : QStringLiteral("PreviewOverlayInput%1")).arg(index));
        return;
    case BusCell:
        if (!left)
            return;
        // The master, cell 1, can be switched at all times. A bus that is not enabled sends
        // nothing and shows the tip that tells why.
        if (index == 1 || engine_.audioBusEnabled(index - 1))
            send(QStringLiteral("AudioBus"), audioBusLetter(index - 1));
        else
            showTipAt(event->globalPosition().toPoint(), hit, index);
        return;
    default:
        break;
    }
    if (!left) {
        if (hit == SettingsCell) {
            QMenu* menu = createCogMenu();
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(event->globalPosition().toPoint());
        }
        return;
    }
    switch (hit) {
    case GoCell: runAction(input ? input->goAction : QStringLiteral("RovodAvur")); break;
    case CutCell: send(QStringLiteral("Cut")); break;
    case LoopCell:
    case PlayCell:
        if (!input || playable()) {
            send(hit == LoopCell ? QStringLiteral("Loop") : QStringLiteral("PlayPause"));
        } else if (RemoteTileCells* remote = context_.service<RemoteTileCells>()) {
            remote->tileClick(this, engine_, *input, hit == LoopCell ? 0 : 1);
        }
        break;
    case AudioCell:
        // A sound held off air is not switched; the click shows the rule at once instead of
        // waiting for the hover.
        if (soundHeldOffAir(input))
            showTipAt(event->globalPosition().toPoint(), hit, index);
        else if (input && input->hasAudio)
            send(QStringLiteral("Audio"));
        break;
    case MonitorCell: send(QStringLiteral("InputPreviewShowHide")); break;
    case SettingsCell: {
        // Opening an editor may delete the tile, hence the guard. Without an editor for this input
        // the settings window is asked for.
        QPointer<InputTile> self(this);
        NewsContentEditors* editors = context_.service<NewsContentEditors>();
        const bool opened = editors && editors->openContentEditor(engine_, key_, this);
        if (!opened && self)
            emit settingsRequested(key_);
        break;
    }
    default: break;
    }
}

void InputTile::mouseReleaseEvent(QMouseEvent*)
{
    dragArmed_ = false;
}

// Qt delivers the second press of a double click here instead of to mousePressEvent, so on the
// body the click action runs once, at the first press, before the settings are asked for.
void InputTile::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !collapsed_ && hitTest(event->position().toPoint()) == Body)
        emit settingsRequested(key_);
}

// A drag begins once the left button, pressed on the body, has moved by Qt's drag distance. A
// smaller movement stays a plain click.
void InputTile::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragArmed_ || !(event->buttons() & Qt::LeftButton))
        return;
    if ((event->position().toPoint() - pressPoint_).manhattanLength() < QApplication::startDragDistance())
        return;
    // Disarmed before the drag, because the drag takes over the mouse and the release may not
    // arrive here.
    dragArmed_ = false;
    startDrag();
}

QMimeData* InputTile::dragData() const
{
    return inputKeyData(key_);
}

QPixmap InputTile::dragPicture() const
{
    // grab paints the widget and is not const, hence the cast. Expanded, the picture covers strip
    // and thumbnail without the cells.
    QPixmap picture = const_cast<InputTile*>(this)->grab(collapsed_ ? rect() : QRect(0, 0, s_ + w_, t_));
    // Wide pictures shrink to 160 pixels and keep their shape, so 230 by 117 becomes about 160 by
    // 81; narrow ones, such as a collapsed tile, stay as they are.
    if (picture.width() > 160)
        picture = picture.scaledToWidth(160, Qt::SmoothTransformation);
    return picture;
}

void InputTile::startDrag()
{
    auto* drag = new QDrag(this);
    drag->setMimeData(dragData());
    const QPixmap picture = dragPicture();
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
    // exec returns when the drag has ended, so the flag is set for exactly that time. Qt deletes
    // the QDrag object itself.
    dragging_ = true;
    drag->exec(Qt::MoveAction);
    dragging_ = false;
}

// Asks the features in turn. The first that claims the input sets whole and shuts out the later
// ones, including the speed menu; the AI and news features then add their entries to any menu. The
// caller owns the result, which is null for a missing input or when nothing was added.
QMenu* InputTile::createInputMenu()
{
    const InputItem* input = item();
    if (!input)
        return nullptr;
    MenuSlot menu;
    bool whole = false;
    if (TitleInputMenu* titles = context_.service<TitleInputMenu>())
        whole = titles->inputMenu(this, context_, *input, menu);
    if (CommentTileBadge* comments = context_.service<CommentTileBadge>();
        !whole && comments && input->type == InputType::Comments) {
        menu.reset(comments->inputMenu(this, engine_, *input));
        whole = true;
    }
    if (GraphicInputMenu* graphics = context_.service<GraphicInputMenu>();
        !whole && graphics && input->type == InputType::Graphic) {
        menu.reset(graphics->inputMenu(this, engine_, *input));
        whole = true;
    }
    if (LivePenTileStatus* livePen = context_.service<LivePenTileStatus>();
        !whole && livePen && input->type == InputType::LivePen) {
        menu.reset(livePen->livePenMenu(this, engine_, *input));
        whole = true;
    }
    if (!whole && input->type == InputType::NDI) {
        menu = ndiui::inputMenu(this, engine_, *input);
        whole = true;
    }
    if (CallInputMenu* calls = context_.service<CallInputMenu>(); !whole && calls)
        whole = calls->inputMenu(this, engine_, *input, menu);
    if (YouTubeNotices* youtube = context_.service<YouTubeNotices>(); !whole && youtube)
        whole = youtube->inputMenu(this, engine_, *input, menu);
    // The speed menu is the fallback for playable inputs that no feature has claimed.
    if (!whole && playable())
        menu.reset(createSpeedMenu(*input));
    if (AiAudioTiles* ai = context_.service<AiAudioTiles>())
        ai->appendRoleMenu(menu, this, engine_, key_);
    if (NewsLayoutMenu* layout = context_.service<NewsLayoutMenu>())
        layout->appendMenu(menu, this, engine_, key_);
    return menu.release();
}

void InputTile::showInputMenu(const QPoint& global)
{
    if (QMenu* menu = createInputMenu()) {
        // The menu is a child of the tile, so without this each opening would leave one more menu
        // behind until the tile goes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(global);
    }
}

QMenu* InputTile::createSpeedMenu(const InputItem& input)
{
    auto* menu = new QMenu(this);
    auto* row = new QWidget(menu);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(18, 4, 10, 4);
    layout->addWidget(new QLabel(tr("재생 속도"), row));
    auto* speed = new QDoubleSpinBox(row);
    speed->setRange(0.1, 4.0);
    speed->setSingleStep(0.05);
    speed->setDecimals(2);
    speed->setSuffix(QStringLiteral(" x"));
    // Set before the signal is connected, so opening the menu does not itself send a SetRate.
    speed->setValue(input.rate);
    layout->addWidget(speed);
    // Sends at each change of the box, with two decimals and a point whatever the locale: 1.5 goes
    // out as "1.50".
    connect(speed, &QDoubleSpinBox::valueChanged, this,
            [this](double rate) { send(QStringLiteral("SetRate"), QString::number(rate, 'f', 2)); });
    auto* rowAction = new QWidgetAction(menu);
    rowAction->setDefaultWidget(row);
    menu->addAction(rowAction);
    menu->addSeparator();
    for (double rate : {0.25, 0.5, 0.75, 1.0, 1.5, 2.0}) {
        QAction* action = menu->addAction(tr("%1 x").arg(QString::number(rate, 'g', 3)));
        action->setCheckable(true);
        // Compared with a small tolerance because rates are floating point: 0.5004 still ticks
        // 0.5, while 0.55 ticks none of the entries.
        action->setChecked(std::abs(rate - input.rate) < 0.001);
        connect(action, &QAction::triggered, this,
                [this, rate] { send(QStringLiteral("SetRate"), QString::number(rate, 'f', 2)); });
    }
    return menu;
}

QMenu* InputTile::createCogMenu()
{
    auto* menu = new QMenu(this);
    connect(menu->addAction(tr("가상 입력 만들기")), &QAction::triggered, this,
            [this] { send(QStringLiteral("CreateVirtualInput")); });
    const InputItem* input = item();
    if (MixControls* mix = context_.service<MixControls>(); mix && input && input->type == InputType::Mix) {
        connect(menu->addAction(tr("믹스 제어...")), &QAction::triggered, this,
                [this, mix] { mix->openFor(engine_, key_, window()); });
    }
    connect(menu->addAction(tr("스냅샷 만들기")), &QAction::triggered, this,
            [this] { send(QStringLiteral("SnapshotInput")); });
    // Lists the positions there are when the menu opens. The input's own position is ticked and
    // disabled, as moving there would change nothing.
    QMenu* move = menu->addMenu(tr("이동"));
    const int own = engine_.numberOf(key_);
    const int count = int(engine_.state().inputs.size());
    for (int p = 1; p <= count; ++p) {
        QAction* action = move->addAction(QString::number(p));
        action->setCheckable(true);
        action->setChecked(p == own);
        action->setEnabled(p != own);
        connect(action, &QAction::triggered, this,
                [this, p] { send(QStringLiteral("MoveInput"), QString::number(p)); });
    }
    return menu;
}

void InputTile::paintStripNumber(QPainter& painter, const QRect& box, const QColor& colour) const
{
    const QString number = QString::number(engine_.numberOf(key_));
    QFont font = theme::uiFont(12, true);
    // Shrinks the font from 12 through 11 and 10 down to 9 until the number leaves 4 pixels free.
    // At 9 it is drawn whether it fits or not.
    for (int size = 11; size >= 9 && QFontMetrics(font).horizontalAdvance(number) > box.width() - 4; --size)
        font = theme::uiFont(size, true);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, number);
}

void InputTile::paintStripTitle(QPainter& painter, const QColor& colour, bool mark) const
{
    const int h = tileHeight();
    const int e = mark ? (collapsed_ ? h - 26 : h - 19 - s_) : (collapsed_ ? h - 6 : h - 24);
    // The band starts at 24, so this leaves the title out when it would get fewer than 8 pixels.
    if (e < 32)
        return;
    const int stripW = collapsed_ ? kCollapsedWidth : s_;
    painter.save();
    // The clip is set before the rotation and thus in the tile's own coordinates. After moving to
    // the band's lower end and turning by -90 degrees, x runs upwards and y to the right, so the
    // title reads from bottom to top.
    painter.setClipRect(QRect(0, 24, stripW, e - 24));
    painter.translate(0, e);
    painter.rotate(-90);
    painter.setFont(theme::uiFont(12));
    painter.setPen(colour);
    painter.drawText(QRect(0, 0, e - 24, stripW), Qt::AlignLeft | Qt::AlignVCenter, stripTitleText());
    painter.restore();
}

void InputTile::paintCollapsed(QPainter& painter, const StripLook& look) const
{
    const int h = tileHeight();
    painter.fillRect(rect(), look.background);
    paintStripNumber(painter, QRect(0, 0, kCollapsedWidth, 22), look.text);
    QColor line = look.text;
    line.setAlpha(70);
    painter.fillRect(QRect(QPoint(5, 21), QPoint(20, 21)), line);
    if (look.mark.isValid()) {
        const QRect mark = categoryMarkRect();
        painter.fillRect(mark, look.mark);
        painter.setPen(look.text);
        // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's size, so it
        // is made smaller to stay on the mark's edge.
        painter.drawRect(mark.adjusted(0, 0, -1, -1));
    }
    paintStripTitle(painter, look.text, look.mark.isValid());
    Q_UNUSED(h);
}

// What this reads goes into cellsKey.
void InputTile::paintCells(QPainter& painter, const InputItem* input) const
{
    const QFont cellFont = theme::uiFont(11);
    painter.setFont(cellFont);
    const SwitcherState& state = engine_.state();
    const YouTubeNotices* notices = context_.service<YouTubeNotices>();
    const bool buses = busCells();
    for (int i = 1; i <= 8; ++i) {
        const QRect cell = cellRect(OverlayCell, i);
        // Basic mode paints the second row blank, matching hitTest, which ignores these cells.
        if (basic_ && i >= 5) {
            painter.fillRect(cell, cellFace());
            continue;
        }
        if (buses) {
            const bool enabled = i == 1 || engine_.audioBusEnabled(i - 1);
            // A bus that is switched off is never shown as lit, even if the input is still routed
            // to it.
            const bool routed = input && busRouted(*input, i) && enabled;
            painter.fillRect(cell, routed ? kLitFace : cellFace());
            painter.setFont(theme::uiFont(11, true));
            painter.setPen(routed ? kLitText : (enabled ? cellText() : dimText()));
            painter.drawText(cell, Qt::AlignCenter, audioBusLetter(i - 1));
            // Bus letters are bold; the plain font returns for the cells that follow.
            painter.setFont(cellFont);
            continue;
        }
        const OverlayChannel& channel = state.overlays[size_t(i - 1)];
        QColor face = cellFace();
        QColor text = cellText();
        // The channel's state counts only while it holds this input; a channel showing another
        // input looks idle here.
        if (channel.key == key_ && channel.state == OverlayChannel::On) {
            face = theme::program();
            text = theme::programText();
        } else if (channel.key == key_ && channel.state == OverlayChannel::Preview) {
            face = theme::preview();
            text = theme::previewText();
        }
        painter.fillRect(cell, face);
        painter.setPen(text);
        painter.drawText(cell, Qt::AlignCenter, QString::number(i));
        // The marks cover the number, so it is drawn once more on top.
        if (channelHolds(i) && notices && notices->channelBlocked(engine_, i)) {
            PanelButton::paintBlockedMarks(painter, cell);
            painter.setPen(text);
            painter.drawText(cell, Qt::AlignCenter, QString::number(i));
        }
    }
    for (const auto& [hit, label] : {std::pair{GoCell, QStringLiteral("GO")}, std::pair{CutCell, tr("컷")}}) {
        const QRect cell = cellRect(hit);
        painter.fillRect(cell, cellFace());
        painter.setPen(cellText());
        painter.drawText(cell, Qt::AlignCenter, label);
    }
    const double k = w_ / 208.0;
    const QRect loop = cellRect(LoopCell);
    const QRect play = cellRect(PlayCell);
    if (input && playable() && !basic_) {
        painter.fillRect(loop, input->loop ? kLitFace : cellFace());
        painter.fillRect(play, input->playing ? kLitFace : cellFace());
        icons::draw(painter, icons::Icon::Loop,
                    QRectF(s_ + roundHalfAway(k * 160) + 3, t_ + 2, loop.width() - 6, 17),
                    input->loop ? kLitText : mainText());
        // The icon shows what a click will do, Pause while playing; the lit face shows the present
        // state.
        icons::draw(painter, input->playing ? icons::Icon::Pause : icons::Icon::Play,
                    QRectF(s_ + roundHalfAway(k * 185) + 4, t_ + 4, play.width() - 8, 13),
                    input->playing ? kLitText : mainText());
    } else {
        painter.fillRect(loop, cellFace());
        painter.fillRect(play, cellFace());
    }
    const QRect audio = cellRect(AudioCell);
    const QRect settings = cellRect(SettingsCell);
    if (basic_) {
        painter.fillRect(audio, cellFace());
        painter.fillRect(settings, cellFace());
    } else {
        // Three looks: dim text for an input without sound or with its sound held back, white text
        // when muted, and a lit face when the sound is on.
        const bool live = input && input->hasAudio && !soundHeldOffAir(input);
        QColor face = cellFace();
        QColor text = dimText();
        if (live && input->muted) {
            text = Qt::white;
        } else if (live) {
            face = kLitFace;
            text = kLitText;
        }
        painter.fillRect(audio, face);
        // With a YouTube badge the cell has no text, and the speaker where
        // the badge leaves room; the badge itself is drawn over the picture.
        const QRect badge = youtubeBadgeRect();
        if (badge.isEmpty()) {
            painter.setPen(text);
            painter.drawText(audio, Qt::AlignCenter, tr("오디오"));
        } else if (badge.left() > audio.left() + 2) {
            icons::draw(painter, icons::Icon::Audio,
                        QRectF(audio.left() + 3, audio.top() + (audio.height() - 11) / 2.0, 11, 11), text);
        }
        painter.fillRect(settings, cellFace());
        icons::draw(painter, icons::Icon::Settings,
                    QRectF(s_ + roundHalfAway(k * 185) + 4, t_ + 23, settings.width() - 8, 15), mainText());
    }
    const QRect monitor = cellRect(MonitorCell);
    painter.fillRect(monitor, cellFace());
    icons::draw(painter, icons::Icon::Display, QRectF(s_ + roundHalfAway(k * 160) + 4, t_ + 23, monitor.width() - 8, 15),
                mainText());
}

void InputTile::paintFeatureCells(QPainter& painter, const InputItem* input) const
{
    // These parts are painted afresh at each repaint, over the stored cells, because cellsKey does
    // not cover what the services show, such as the badge's text.
    if (!input)
        return;
    // Their painters may leave the painter in any state.
    painter.save();
    const auto restore = qScopeGuard([&painter] { painter.restore(); });
    if (!playable() && !basic_) {
        if (const RemoteTileCells* remote = context_.service<RemoteTileCells>()) {
            remote->paintTileCell(painter, *input, 0, cellRect(LoopCell));
            remote->paintTileCell(painter, *input, 1, cellRect(PlayCell));
        }
    }
    const QRect badge = youtubeBadgeRect();
    if (badge.isEmpty())
        return;
    // The badge's colour follows the Audio cell's face, lit while the input
    // carries audio that is on and not held back.
    const bool lit = !basic_ && input->hasAudio && !input->muted && !soundHeldOffAir(input);
    context_.service<YouTubeNotices>()->paintTileBadge(painter, badge, engine_, *input, lit ? kLitText : cellText());
}

void InputTile::paintCommentsBadge(QPainter& painter, const InputItem& input) const
{
    const CommentTileBadge* comments = context_.service<CommentTileBadge>();
    if (!comments)
        return;
    QColor colour;
    const QString text = comments->tileBadge(input, &colour);
    if (text.isEmpty())
        return;
    const QFont font = theme::uiFont(11, true);
    const QFontMetrics metrics(font);
    // Six pixels of margin on each side, limited to the picture's width less 8. A text 40 pixels
    // wide gives a badge of 52; a longer one is shortened when drawn.
    const int l = std::min(metrics.horizontalAdvance(text) + 12, w_ - 8);
    const QRect badge(QPoint(s_ + 4, t_ - 22), QPoint(s_ + l + 3, t_ - 5));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 190));
    painter.drawRoundedRect(badge, 4, 4);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(badge, Qt::AlignCenter, metrics.elidedText(text, Qt::ElideRight, l - 6));
    painter.restore();
}

void InputTile::paintStrip(QPainter& painter, const StripLook& look) const
{
    const int h = tileHeight();
    painter.fillRect(QRect(0, 0, s_, h), look.background);
    paintStripNumber(painter, QRect(0, 0, s_, 22), look.text);
    QColor line = look.text;
    line.setAlpha(70);
    painter.fillRect(QRect(QPoint(5, 21), QPoint(s_ - 6, 21)), line);
    paintStripTitle(painter, look.text, look.mark.isValid());
    if (look.mark.isValid()) {
        const QRect mark = categoryMarkRect();
        painter.fillRect(mark, look.mark);
        painter.setPen(look.text);
        painter.drawRect(mark.adjusted(0, 0, -1, -1));
    }
    painter.fillRect(QRect(QPoint(5, h - 20), QPoint(s_ - 6, h - 20)), line);
    icons::draw(painter, icons::Icon::Close, QRectF((s_ - 16) / 2.0, h - 17.5, 16, 16), look.text);
}

namespace {

// Appends the value's raw bytes. Use it for plain numbers, flags and enums: padding would make
// equal values differ, and a pointer inside would compare addresses instead of contents.
template <class T> void putKey(QByteArray& key, const T& value)
{
    key.append(reinterpret_cast<const char*>(&value), qsizetype(sizeof value));
}

void putKey(QByteArray& key, const QString& text)
{
    // The length goes first, so neighbouring texts cannot run together: "ab", "c" and "a", "bc"
    // give different keys.
    putKey(key, text.size());
    key.append(reinterpret_cast<const char*>(text.constData()), text.size() * qsizetype(sizeof(QChar)));
}

void putKey(QByteArray& key, const QColor& colour)
{
    putKey(key, colour.isValid() ? colour.rgba() : 0u);
    // Without the flag an invalid colour and a fully transparent black would give the same key, as
    // both store 0.
    putKey(key, colour.isValid());
}

} // namespace

// Everything paintStrip and paintCollapsed show.
QByteArray InputTile::stripKey(const StripLook& look, const InputItem* input) const
{
    // Whatever the strip's painting reads has to be added here as well, or the strip keeps showing
    // the old picture. The full title is enough, since its shortened form follows from it and the
    // sizes.
    QByteArray key;
    putKey(key, collapsed_);
    putKey(key, s_);
    putKey(key, t_);
    putKey(key, look.background);
    putKey(key, look.text);
    putKey(key, look.mark);
    putKey(key, engine_.numberOf(key_));
    putKey(key, input ? inputDisplayTitle(*input) : QString());
    return key;
}

// Everything paintCells shows, with the area behind the cells.
QByteArray InputTile::cellsKey(const InputItem* input) const
{
    // Follows paintCells step by step; a value it reads that is not put in here would leave an
    // outdated picture on screen.
    QByteArray key;
    putKey(key, w_);
    putKey(key, s_);
    putKey(key, t_);
    putKey(key, basic_);
    for (const QColor& colour : {cellFace(), cellText(), cellArea(), mainText(), dimText(), theme::program(),
                                 theme::programText(), theme::preview(), theme::previewText()})
        putKey(key, colour);
    const bool buses = busCells();
    putKey(key, buses);
    const SwitcherState& state = engine_.state();
    const YouTubeNotices* notices = context_.service<YouTubeNotices>();
    for (int i = 1; i <= 8; ++i) {
        if (buses) {
            const bool enabled = i == 1 || engine_.audioBusEnabled(i - 1);
            putKey(key, enabled);
            putKey(key, input && busRouted(*input, i));
        } else {
            const OverlayChannel& channel = state.overlays[size_t(i - 1)];
            // A channel held by another input is stored as -1 whatever its state, so overlay
            // changes elsewhere do not repaint this tile's cells.
            putKey(key, channel.key == key_ ? int(channel.state) : -1);
            putKey(key, channelHolds(i) && notices && notices->channelBlocked(engine_, i));
        }
    }
    const QRect badge = youtubeBadgeRect();
    // The badge's left edge suffices: it decides between text, speaker and neither, while the
    // badge itself is drawn later by paintFeatureCells.
    putKey(key, badge.isEmpty() ? -1 : badge.left());
    putKey(key, input != nullptr);
    if (input) {
        putKey(key, playable());
        putKey(key, input->loop);
        putKey(key, input->playing);
        putKey(key, input->hasAudio);
        putKey(key, input->muted);
        putKey(key, soundHeldOffAir(input));
    }
    return key;
}

// Shows one part of the tile from its stored picture and calls paint when there is none or the key
// has changed. paint draws in the tile's coordinates in either case, so the same code serves the
// picture and the direct way.
template <class Paint>
void InputTile::drawPart(QPainter& painter, PaintedPart& part, const QRect& area, const QByteArray& key, Paint&& paint)
{
    const qreal ratio = devicePixelRatioF();
    // A fractional ratio puts the part's edges between device pixels: such
    // parts are painted in place.
    if (ratio != std::round(ratio)) {
        paint(painter);
        return;
    }
    if (part.picture.isNull() || part.key != key) {
        const int scale = int(ratio);
        // The picture has the screen's full resolution: at a ratio of 2, a strip of 22 by 158 is
        // stored as 44 by 316 pixels and still drawn at 22 by 158.
        QImage picture(area.size() * scale, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter onto(&picture);
        // Moves the area's corner to the picture's origin, so paint can go on using the tile's
        // coordinates.
        onto.translate(-area.topLeft());
        paint(onto);
        // Ended before the picture is stored, as copying an image that is still being painted on
        // makes Qt duplicate its pixels.
        onto.end();
        part.picture = picture;
        part.key = key;
    }
    painter.drawImage(area.topLeft(), part.picture);
}

// Paints from back to front: strip, picture, what lies on the picture, stored cells, feature cells
// and the drop frame. An update of a small rectangle also runs through here, with Qt clipping the
// drawing, so the stored parts keep meter ticks cheap.
void InputTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const StripLook look = stripLook();
    const InputItem* input = item();
    const int h = tileHeight();
    if (collapsed_) {
        drawPart(painter, strip_, rect(), stripKey(look, input), [&](QPainter& p) { paintCollapsed(p, look); });
    } else {
        drawPart(painter, strip_, QRect(0, 0, s_, h), stripKey(look, input),
                 [&](QPainter& p) { paintStrip(p, look); });

        const QRect thumb = thumbRect();
        const qreal r = devicePixelRatioF();
        const QImage picture =
            render_ ? render_->thumbnail(key_, QSize(roundHalfAway(w_ * r), roundHalfAway(t_ * r))) : QImage();
        if (picture.isNull())
            theme::fillInBands(painter, thumb, Qt::black);
        else
            painter.drawImage(thumb, picture);
        if (input && input->type == InputType::LivePen) {
            if (const LivePenTileStatus* livePen = context_.service<LivePenTileStatus>()) {
                // Another feature draws here and may change pen, font or clip, so the painter's
                // state is put back afterwards.
                painter.save();
                livePen->paintTileStatus(painter, thumb, engine_, *input);
                painter.restore();
            }
        }

        const bool cacheError = cache_ && cache_->hasError(key_);
        const bool ownError = input && !input->mediaError.isEmpty();
        const bool youtubeLoaded = input && input->type == InputType::YouTube && input->youtube.status.ready;
        // An error is not shown over a YouTube input that reports ready. The input's own message
        // comes before the general text for a cache error.
        if ((cacheError || ownError) && !youtubeLoaded) {
            painter.setPen(kErrorText);
            painter.setFont(theme::uiFont(12));
            painter.drawText(QRect(QPoint(s_ + 4, 0), QPoint(s_ + w_ - 13, t_ - 1)),
                             Qt::AlignCenter | Qt::TextWordWrap,
                             ownError ? input->mediaError : tr("파일을 열 수 없음"));
        }
        if (input && input->type == InputType::Comments)
            paintCommentsBadge(painter, *input);
        if (input && input->hasAudio && engine_.settings().audio.showInputMeters) {
            const QRect meter = meterRect();
            theme::fillInBands(painter, meter, QColor(0, 0, 0, 170));
            const QColor bar = input->muted ? QColor(42, 124, 220) : QColor(47, 192, 85);
            const int y1 = meter.top();
            const int y2 = meter.bottom();
            int column = meter.left() + 1;
            for (float level : {input->meterF1, input->meterF2}) {
                // Maps -60 to 0 dB onto the bar: a level of 0.1 is -20 dB and gives 40 / 60 =
                // 0.667. In a meter from row 3 to 113 that is 73 rows, so the bar starts at row
                // 40. Zero is kept away from the logarithm, and 0.001 or less draws nothing.
                const double d = level > 0 ? std::clamp((20.0 * std::log10(level) + 60.0) / 60.0, 0.0, 1.0) : 0.0;
                const int top = y2 - roundHalfAway(d * (y2 - y1 - 1));
                if (top <= y2 - 1)
                    theme::fillInBands(painter, QRect(QPoint(column, top), QPoint(column + 1, y2 - 1)), bar);
                // Two pixels for a bar and one for the gap.
                column += 3;
            }
        }
        const QRect cellRows(s_, t_, w_, 41);
        drawPart(painter, cells_, cellRows, cellsKey(input), [&](QPainter& p) {
            p.fillRect(cellRows, cellArea());
            paintCells(p, input);
        });
        // Follows the stored cells, which would otherwise cover the remote cells and the badge.
        paintFeatureCells(painter, input);
    }
    // Drawn last so that the frame of a drop target lies over strip, picture and cells, collapsed
    // or not.
    if (highlight_) {
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(QPointF(1.5, 1.5), QPointF(width() - 1.5, h - 1.5)));
    }
}

} // namespace tolv::ui

#include "moc_inputtile.cpp"
