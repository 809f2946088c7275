/*
 * Lays out the mixer's strips, decides which pixels need repainting and answers questions about
 * where controls sit and what levels they show. Engine signals, resizes and the scroll bar lead to
 * relayout(), which rebuilds the item list from the engine, shifts it by the scroll offset, stores
 * the region the meters occupy and compares view keys with those of the previous pass. geometry()
 * splits one strip's rectangle into control rectangles using the bus slots and show-all flag that
 * relayout() cached, so it must follow a layout. Meter ticks skip all of this and repaint the
 * stored region.
 */
#include "ui/audio/audiomixerpanel.h"

#include "ai/aiwindows.h"
#include "youtube/youtubewindows.h"
#include "engine/engine.h"
#include "engine/model/audio/audiobuses.h"
#include "ui/kit/panelcontext.h"
#include "ui/kit/panels.h"
#include "ui/kit/windowservices.h"
#include "ui/theme/theme.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tolv::ui {

namespace {

constexpr int kBand = 26;          // the band's height; strips start below
constexpr int kWideFrom = 740;     // a widget this wide lays out wide strips
constexpr int kWideStrip = 720;    // a strip this wide is painted wide
constexpr int kCollapsedHeight = 22;

// One 64-bit value from many, each step well mixed (splitmix64).
class KeyHasher {
public:
    // Folds the value into the running state, so the result depends on the order of the calls as
    // well as on the values. Both sides of a comparison must therefore add the same things in the
    // same sequence.
    void add(quint64 value)
    {
        quint64 z = (state_ ^ value) + 0x9e3779b97f4a7c15ULL;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        state_ = z ^ (z >> 31);
    }
    // Widening through qint64 keeps the sign, so a negative number hashes as its 64-bit two's
    // complement form.
    void add(int value) { add(quint64(qint64(value))); }
    void add(bool value) { add(quint64(value ? 1 : 2)); }
    // Hashes the exact bit pattern. 0.0 and -0.0 thus count as different, which costs at most a
    // needless repaint.
    void add(double value)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        add(bits);
    }
    void add(const QString& text) { add(quint64(qHash(text, 0x5eed))); }
    void add(const QUuid& key) { add(quint64(qHash(key, 0x5eed))); }
    void add(const QColor& colour) { add(quint64(colour.rgba64())); }
    quint64 value() const { return state_; }

private:
    quint64 state_ = 0x243f6a8885a308d3ULL;
};

// Builds a rectangle from inclusive edges: its width is right - left + 1. Passing right = left - 1
// gives an empty one, which the layout code uses where a control has no room.
QRect between(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Adapts the panel's static bar painter to the MeterPainter interface. The class name in the call
// is required: without it the method would call itself.
class LevelBars final : public MeterPainter {
public:
    void paintMeterBar(QPainter& painter, const QRect& rect, double fraction, bool muted) const override
    {
        AudioMixerPanel::paintMeterBar(painter, rect, fraction, muted);
    }
};

} // namespace

AudioMixerPanel::AudioMixerPanel(PanelContext& context, QWidget* parent)
    : QWidget(parent)
    , context_(context)
{
    // Qt no longer clears the background before a paint, so painting has to cover every pixel of
    // the region it is given.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The panel is the scroll bar's parent and deletes it. It must exist before the first
    // relayout(), which sets its range and reads its value.
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->hide();
    Engine& engine = context_.engine();
    connect(scrollBar_, &QScrollBar::valueChanged, this, &AudioMixerPanel::relayout);
    followState(engine, this, [this] { relayout(); });
    connect(&engine, &Engine::inputsChanged, this, &AudioMixerPanel::relayout);
    connect(&engine, &Engine::settingsChanged, this, &AudioMixerPanel::relayout);
    connect(&engine, &Engine::metersChanged, this, &AudioMixerPanel::meterTick);
    relayout();
}

// The filter takes effect only while the hideMixersByCategory setting is on and the category is
// above 0; otherwise inputs of every category are listed.
void AudioMixerPanel::setCategoryFilter(int category)
{
    categoryFilter_ = category;
    relayout();
}

// State is kept by strip id, not by position, because the items are rebuilt on each layout. An id
// without a strip on show stays remembered: a bus that is disabled and enabled again comes back
// collapsed.
void AudioMixerPanel::setStripCollapsed(const QString& stripId, bool collapsed)
{
    if (collapsed)
        collapsed_.insert(stripId);
    else
        collapsed_.remove(stripId);
    relayout();
}

// Changes a copy of the engine's settings, hands the whole copy back, then stores the one value
// for later runs. There is no direct relayout() here; the layout is connected to settingsChanged.
void AudioMixerPanel::setShowAllBusButtons(bool show)
{
    Engine& engine = context_.engine();
    Settings settings = engine.settings();
    settings.audio.showAllBusButtons = show;
    engine.setSettings(settings);
    QSettings().setValue(QStringLiteral("audio/showAllBusButtons"), show);
}

// For a widget lower than the band, the bottom edge becomes kBand - 1 and the rectangle is empty,
// never inverted.
QRect AudioMixerPanel::viewport() const
{
    return between(0, kBand, width() - 1, std::max(height(), kBand) - 1);
}

QList<int> AudioMixerPanel::shownBusSlots() const
{
    const Engine& engine = context_.engine();
    const bool all = engine.settings().audio.showAllBusButtons;
    QList<int> shown{0};
    for (int bus = 1; bus <= kAudioBuses; ++bus) {
        if (engine.audioBusEnabled(bus) && (bus <= 2 || all))
            shown.append(bus);
    }
    return shown;
}

// Each button takes its width plus a 2-pixel gap (20 + 2, or 15 + 2 with all buttons shown), less
// the last gap: three slots need 3 * 22 - 2 = 64 pixels. The minimum of 42 equals two normal
// buttons and also holds the master strip's headphones button and knob. geometry() repeats this
// formula on the cached values, so change both together.
int AudioMixerPanel::busAreaWidth() const
{
    const int step = context_.engine().settings().audio.showAllBusButtons ? 17 : 22;
    return std::max(int(shownBusSlots().size()) * step - 2, 42);
}

QList<AudioMixerPanel::Item> AudioMixerPanel::layoutItems(int* contentHeight, int* inputHeaderY) const
{
    QList<Item> items;
    const int w = width();
    // The outputs are set before the width check, so a widget too narrow for any strip still
    // reports a height of 0, and the scroll bar stays hidden.
    if (contentHeight)
        *contentHeight = 0;
    if (inputHeaderY)
        *inputHeaderY = 0;
    if (w < 210)
        return items;

    const Engine& engine = context_.engine();
    const SwitcherState& state = engine.state();
    const bool wide = w >= kWideFrom;
    // Two columns begin where each can still have the least useful width. A wide layout needs w =
    // 1468, giving (1468 - 28) / 2 = 720, exactly kWideStrip; a narrow one starts at w = 528 with
    // strips of 250. With one column, w = 740 likewise gives a strip of 720. relayout() repeats
    // this test for columns_.
    const int columns = (wide ? w - 20 >= 1448 : w - 20 >= 508) ? 2 : 1;
    const int columnWidth = columns == 1 ? w - 20 : (w - 28) / 2;

    // Places a run of strips on the grid from y on, moving y past them.
    auto place = [&](QList<Item>& run, int& y) {
        int rowHeight = 0;
        // Strips fill the grid row by row. A row is as high as its tallest strip, so a collapsed
        // strip beside an expanded one leaves the space under it empty.
        for (qsizetype i = 0; i < run.size(); ++i) {
            const int column = int(i % columns);
            if (i > 0 && column == 0) {
                y += rowHeight + 3;
                rowHeight = 0;
            }
            Item& item = run[i];
            item.collapsed = collapsed_.contains(stripId(item));
            const int h = item.collapsed ? kCollapsedHeight : (wide ? 32 : 52);
            item.rect = QRect(6 + column * (columnWidth + 8), y, columnWidth, h);
            rowHeight = std::max(rowHeight, h);
        }
        if (!run.isEmpty())
            y += rowHeight + 3;
        items.append(run);
    };

    // y runs in content coordinates that include the band, without the scroll offset; relayout()
    // subtracts that afterwards.
    int y = 30;
    QList<Item> outputs;
    outputs.append(Item{Master, {}, {}, 0, false});
    for (int bus = 1; bus <= kAudioBuses; ++bus) {
        if (engine.audioBusEnabled(bus))
            outputs.append(Item{Bus, {}, {}, bus, false});
    }
    // The recording strip keeps its place whether or not a recording runs,
    // so no strip below it moves when one starts or stops.
    outputs.append(Item{Recording, {}, {}, 0, false});
    place(outputs, y);

    const bool byCategory = engine.settings().audio.hideMixersByCategory && categoryFilter_ > 0;
    QList<Item> inputs;
    for (const InputItem& input : state.inputs) {
        if (!input.hasAudio || !input.audio.visibleInMixer)
            continue;
        if (byCategory && input.category != categoryFilter_)
            continue;
        inputs.append(Item{Input, {}, input.key, 0, false});
    }
    if (inputHeaderY)
        *inputHeaderY = y;
    // The header's number carries the count of listed inputs. As viewKeys() hashes it, a changed
    // count leads to a full repaint.
    items.append(Item{InputHeader, between(6, y, w - 15, y + 19), {}, int(inputs.size()), false});
    y += 22;
    if (inputs.isEmpty()) {
        items.append(Item{Placeholder, between(6, y, w - 15, y + 27), {}, 0, false});
        y += 31;
    } else {
        place(inputs, y);
    }
    if (contentHeight)
        *contentHeight = y + 3;
    return items;
}

// Rebuilds all layout state and schedules the smallest repaint that covers what changed. The order
// matters: the cached bus values come before geometry(), the scroll range before the offset, and
// the final item list before the meter region and the keys.
void AudioMixerPanel::relayout()
{
    // setRange() below can clamp the scroll bar's value and emit valueChanged, which is connected
    // to this method. The flag makes that nested call return at once; the outer pass then reads
    // the clamped value itself.
    if (laying_)
        return;
    laying_ = true;
    // geometry() and busButtons() read these two copies instead of the engine, so hit areas and
    // painting agree with the current layout even if the settings change before the next one.
    busSlots_ = shownBusSlots();
    allBusButtons_ = context_.engine().settings().audio.showAllBusButtons;
    int contentHeight = 0;
    int headerY = 0;
    QList<Item> items = layoutItems(&contentHeight, &headerY);
    const int w = width();
    wide_ = w >= kWideFrom;
    columns_ = (wide_ ? w - 20 >= 1448 : w - 20 >= 508) ? 2 : 1;

    // contentHeight starts at the widget's top edge, band included, so it is compared with the
    // full height and not with the viewport's.
    const int overflow = contentHeight - height();
    scrollBar_->setRange(0, std::max(overflow, 0));
    // One page is the strip area's height; the max() keeps it at 1 or more.
    scrollBar_->setPageStep(std::max(height(), 27) - 26);
    scrollBar_->setSingleStep(40);
    scrollBar_->setGeometry(between(w - 10, kBand, w - 1, std::max(height(), kBand) - 1));
    scrollBar_->setVisible(overflow > 0);
    const int offset = overflow > 0 ? scrollBar_->value() : 0;

    inputStrips_ = 0;
    outputStrips_ = 0;
    for (Item& item : items) {
        item.rect.translate(0, -offset);
        // This relies on the order of Kind: section lines come first and strips start at Master.
        // Inputs have the highest value and are tested first, which leaves master, buses and
        // recording as outputs.
        if (item.kind == Input)
            ++inputStrips_;
        else if (item.kind >= Master)
            ++outputStrips_;
    }
    // Kept without the scroll offset, as bandText() adds the offset itself.
    inputHeaderY_ = headerY;
    items_ = std::move(items);

    const QRect view = viewport();
    QRegion region;
    for (const Item& item : std::as_const(items_)) {
        if (item.kind < Master || !item.rect.intersects(view))
            continue;
        const RowGeo geo = geometry(item);
        // Clipping to the viewport keeps meter ticks from repainting the band when a strip is
        // partly scrolled beneath it.
        region += geo.meter.intersected(view);
        if (item.kind == Input) {
            const InputItem* input = inputOf(item);
            if (input && input->aiAudio)
                region += geo.name.intersected(view);
        }
    }
    meterRegion_ = region;

    const QList<quint64> keys = viewKeys(items_);
    // The sizes are compared first: on the first pass viewKeys_ is empty, and calling first() on
    // it would be invalid. Equal sizes also make the index loop below valid for both lists.
    if (keys.size() != viewKeys_.size() || keys.first() != viewKeys_.first()) {
        update();
    } else {
        QRegion changed;
        for (qsizetype i = 1; i < keys.size(); ++i) {
            // Key 0 is the shared one, so key i belongs to item i - 1. The shared key covers all
            // rectangles; when it is unchanged, the strip still occupies the place it was last
            // painted in.
            if (keys[i] != viewKeys_[i])
                changed += items_[i - 1].rect.intersected(view);
        }
        if (!changed.isEmpty())
            update(changed);
    }
    viewKeys_ = keys;
    laying_ = false;
}

// Works from the strip's own width, not the widget's, and keeps its edges inclusive. Rectangles
// that are not assigned stay null, which marks the control as absent; section lines get none at
// all.
AudioMixerPanel::RowGeo AudioMixerPanel::geometry(const Item& item) const
{
    RowGeo geo;
    if (item.kind < Master)
        return geo;
    const int t = item.rect.left();
    const int l = item.rect.top();
    const int m = item.rect.right();
    const int o = item.rect.bottom();
    const int w = m - t + 1;
    geo.chip = between(t, l, t + 21, o);

    if (item.collapsed) {
        // Wide strips give the name 150 pixels; narrow ones two fifths of the free width, at most
        // 110. A strip of 250 gives 2 * 217 / 5 = 86. The meter takes the rest, or stays null if
        // nothing is left.
        const int n = w >= kWideStrip ? 150 : std::min(2 * (w - 33) / 5, 110);
        geo.name = between(t + 28, l + 2, t + 27 + n, o - 2);
        const int top = l + (o - l - 6) / 2;
        if (m - 5 >= t + 36 + n)
            geo.meter = between(t + 36 + n, top, m - 5, top + 6);
        return geo;
    }

    const int busArea = std::max(int(busSlots_.size()) * (allBusButtons_ ? 17 : 22) - 2, 42);
    int f = 0;
    int g = 0;
    int lineTop = 0;
    int lineBottom = 0;
    int e = 0;
    if (w >= kWideStrip) {
        f = l + (o - l - 17) / 2;
        g = f + 17;
        const int mid = l + (o - l + 1) / 2;
        e = m - busArea - 128;
        geo.name = between(t + 28, l + 2, t + 177, o - 2);
        // The meter gets 45 % of what e - t exceeds 324 by, since 2916 = 324 * 9, and the fader
        // takes the remainder. For a strip of 720 with a bus area of 64, e - t is 527: the meter
        // is (4743 - 2916) / 20 = 91 pixels wide and the fader 527 - 188 - 91 - 162 = 86.
        const int h = std::max(((e - t) * 9 - 2916) / 20, 0);
        geo.meter = between(t + 188, mid - 6, item.kind == Recording ? m - 5 : t + 187 + h, mid + 2);
        const int faderLeft = t + 188 + h;
        const int faderWidth = std::max(e - faderLeft - 162, 0);
        geo.fader = between(faderLeft + 21, mid - 2, faderLeft + 20 + faderWidth, mid + 1);
        geo.db = between(m - busArea - 256, f, m - busArea - 201, g);
        geo.balance = between(e - 64, mid - 5, e - 11, mid + 4);
        geo.buses = between(e, f, m - 129, g);
        lineTop = f;
        lineBottom = g;
    } else {
        f = l + 3;
        g = l + 20;
        e = m - 4 - busArea;
        geo.name = between(t + 28, l + 3, std::max(m - 125, t + 27), l + 20);
        const int x = item.kind == Recording ? m - 4 : m - busArea - 52;
        // The recording strip has no balance or buses, so its meter may run to the right edge.
        // Others stop 53 pixels left of the bus area; with too little room the width falls to 0.
        geo.meter = between(t + 28, l + 24, t + 27 + std::max(x - t - 28, 0), l + 30);
        geo.balance = between(m - 76, l + 23, m - 5, l + 32);
        // The lower limit of 12 puts the right edge at t + 33, one before the left edge, so a
        // fader without room is empty rather than inverted.
        geo.fader = between(t + 34, l + 40, t + 21 + std::max(m - busArea - t - 80, 12), l + 43);
        geo.db = between(m - busArea - 44, l + 34, m - busArea - 9, l + 49);
        geo.buses = between(e, l + 34, m - 5, l + 49);
        lineTop = l + 34;
        lineBottom = l + 49;
    }

    // Switches sit on the line from f to g: the name line of a narrow strip, the centre line of a
    // wide one. lineTop and lineBottom mark the bus button line, which is a different one in
    // narrow strips.
    auto onLine = [&](int left, int right) { return between(left, f, right, g); };
    switch (item.kind) {
    case Master: {
        geo.speaker = onLine(m - 118, m - 97);
        geo.info = onLine(m - 48, m - 27);
        geo.gear = onLine(m - 24, m - 5);
        const int y = lineTop + (lineBottom - lineTop - 17) / 2;
        // The headphones button and knob take the place where an input has its bus buttons, so the
        // shared balance and buses rectangles are cleared below.
        geo.hp = between(e, y, e + 19, y + 17);
        geo.knob = QPointF(e + 32, lineTop + (lineBottom - lineTop + 1) / 2);
        geo.balance = QRect();
        geo.buses = QRect();
        break;
    }
    case Recording:
        geo.fader = geo.db = geo.balance = geo.buses = QRect();
        break;
    case Bus: {
        geo.speaker = onLine(m - 118, m - 97);
        geo.solo = onLine(m - 94, m - 75);
        geo.gear = onLine(m - 24, m - 5);
        const int buttonWidth = allBusButtons_ ? 15 : 20;
        // Same left edge and width as the slot 0 button that busButtons() gives an input, so the
        // master routes line up within a column.
        geo.sendMaster = between(e, lineTop, e + buttonWidth - 1, lineBottom);
        geo.balance = QRect();
        geo.buses = QRect();
        break;
    }
    // Only inputs arrive here, since section lines returned at the top.
    default:
        geo.speaker = onLine(m - 118, m - 97);
        geo.solo = onLine(m - 94, m - 75);
        geo.follow = onLine(m - 72, m - 53);
        geo.ai = onLine(m - 48, m - 27);
        geo.gear = onLine(m - 24, m - 5);
        break;
    }
    return geo;
}

// Returns the position on the fader's 0 to 100 scale. An input the engine no longer knows, a bus
// number out of range and kinds without a fader give 0.
double AudioMixerPanel::faderValue(const Item& item) const
{
    const SwitcherState& state = context_.engine().state();
    switch (item.kind) {
    case Master:
        return state.masterVolume;
    case Bus:
        return item.number >= 1 && item.number <= kAudioBuses ? state.audioMix.buses[std::size_t(item.number - 1)].volume
                                                               : 0.0;
    case Input:
        if (const InputItem* input = inputOf(item))
            return input->volume;
        return 0.0;
    default:
        return 0.0;
    }
}

// The handle is 10 by 16 pixels around the position's point. On a fader 86 pixels wide, position
// 50 lies 43 pixels from the left edge.
QRect AudioMixerPanel::handleRect(const QRect& fader, double position)
{
    const int cx = fader.left() + int(std::lround(std::clamp(position, 0.0, 100.0) * fader.width() / 100.0));
    const int cy = (fader.top() + fader.bottom()) / 2;
    return between(cx - 5, cy - 7, cx + 4, cy + 8);
}

// The inverse of handleRect(): 43 pixels into a fader 86 wide gives 50. Points beyond either end
// clamp to 0 or 100, and max() prevents a division by zero on an empty fader.
int AudioMixerPanel::volumeAt(const QRect& fader, int x)
{
    return std::clamp(int(std::lround((x - fader.left()) * 100.0 / std::max(fader.width(), 1))), 0, 100);
}

// Pairs each shown slot with its rectangle. A temporary, expanded input item is enough, because
// geometry() looks only at kind, rectangle and collapsed state. Width and step must match the 20 +
// 2 and 15 + 2 pixels used for the bus area.
QList<std::pair<int, QRect>> AudioMixerPanel::busButtons(const QRect& stripRect, const InputItem&) const
{
    const Item strip{Input, stripRect, {}, 0, false};
    const QRect area = geometry(strip).buses;
    const int w = allBusButtons_ ? 15 : 20;
    const int step = allBusButtons_ ? 17 : 22;
    QList<std::pair<int, QRect>> out;
    const QList<int>& shown = busSlots_;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const int left = area.left() + int(i) * step;
        out.append({shown.at(i), between(left, area.top(), left + w - 1, area.bottom())});
    }
    return out;
}

// Repeats the speaker placement geometry() uses for an expanded strip, so that it works without a
// panel; keep the two in step.
QRect AudioMixerPanel::speakerRect(const QRect& stripRect)
{
    const int m = stripRect.right();
    if (stripRect.width() < kWideStrip)
        return between(m - 118, stripRect.top() + 3, m - 97, stripRect.top() + 20);
    const int f = stripRect.top() + (stripRect.bottom() - stripRect.top() - 17) / 2;
    return between(m - 118, f, m - 97, f + 17);
}

// Strips scrolled under the band keep their rectangles there, so points on the band are refused
// first. The pointer leads into items_ and is valid only until the next relayout() replaces the
// list.
const AudioMixerPanel::Item* AudioMixerPanel::itemAt(const QPoint& point) const
{
    if (point.y() <= kBand - 1)
        return nullptr;
    for (const Item& item : items_) {
        if (item.kind >= Master && item.rect.contains(point))
            return &item;
    }
    return nullptr;
}

QString AudioMixerPanel::name(const Item& item) const
{
    switch (item.kind) {
    case Master:
        return tr("마스터");
    case Recording:
        return tr("녹화");
    case Bus:
        return tr("버스 %1").arg(audioBusLetter(item.number));
    case Input:
        if (const InputItem* input = inputOf(item))
            return input->title;
        return QString();
    default:
        return QString();
    }
}

// Names the section at the top of the strip area, with its strip count. It changes to the inputs
// once their header starts to slide under the band: with the header at y = 140 that is from offset
// 115 on, as 140 < 115 + 26. A header position of 0 means there was no layout.
QString AudioMixerPanel::bandText() const
{
    const int offset = scrollBar_->isVisible() ? scrollBar_->value() : 0;
    if (inputHeaderY_ > 0 && inputHeaderY_ < offset + kBand)
        return QStringLiteral("%1  %2").arg(tr("입력")).arg(inputStrips_);
    return QStringLiteral("%1  %2").arg(tr("출력")).arg(outputStrips_);
}

// Only the first letter after an optional "bus" prefix counts, in either case: "busC" and "c" both
// select index 2. Empty text or a letter outside A to G selects the master mix. With recording
// audio off, the result is silence and not muted. Each pointer may be null.
void AudioMixerPanel::recordingLevel(float* left, float* right, bool* muted) const
{
    float l = 0.0f;
    float r = 0.0f;
    bool m = false;
    const Engine& engine = context_.engine();
    const OutputConfig& config = engine.settings().outputs.config;
    if (config.recordingAudioOn) {
        QString mix = config.recordingAudio.trimmed();
        if (mix.startsWith(QLatin1String("bus"), Qt::CaseInsensitive))
            mix = mix.mid(3);
        const QChar first = mix.isEmpty() ? QChar() : mix.at(0).toUpper();
        const SwitcherState& state = engine.state();
        if (first >= QLatin1Char('A') && first <= QLatin1Char('G')) {
            const AudioBusState& bus = state.audioMix.buses[std::size_t(first.unicode() - 'A')];
            l = bus.meters.left;
            r = bus.meters.right;
            m = bus.muted;
        } else {
            l = state.masterMeters.left;
            r = state.masterMeters.right;
            m = state.masterMuted;
        }
    }
    if (left)
        *left = l;
    if (right)
        *right = r;
    if (muted)
        *muted = m;
}

// Returns one shared key followed by one key per item, in item order. Any new value a strip
// displays has to be added here, or its change will not trigger a repaint. Meter levels are left
// out on purpose: they would change the keys constantly, and meterTick() repaints them.
QList<quint64> AudioMixerPanel::viewKeys(const QList<Item>& items) const
{
    const Engine& engine = context_.engine();
    const SwitcherState& state = engine.state();
    // The first key covers what every strip and the band show (sizes, theme,
    // texts, the strips' places); each strip's own key follows, so a change
    // of one strip's values repaints that strip alone.
    KeyHasher hash;
    hash.add(height());
    hash.add(width());
    hash.add(theme::currentTheme());
    // A change of interface language changes this text and so forces a full repaint.
    hash.add(tr("출력"));
    hash.add(theme::program());
    hash.add(theme::preview());
    hash.add(engine.settings().audio.showAllBusButtons);
    hash.add(scrollBar_->isVisible());
    // Slot 0 is reserved now and filled at the end, when the shared hash has seen every item.
    QList<quint64> keys{0};
    keys.reserve(items.size() + 1);
    for (const Item& item : items) {
        hash.add(item.kind);
        hash.add(item.rect.left());
        hash.add(item.rect.top());
        hash.add(item.rect.width());
        hash.add(item.rect.height());
        hash.add(item.collapsed);
        hash.add(item.number);
        KeyHasher own;
        if (item.kind == Master) {
            own.add(state.masterVolume);
            own.add(state.masterMuted);
            own.add(state.headphonesVolume);
        } else if (item.kind == Input) {
            // The input's identity goes into the shared key, so reordering inputs repaints
            // everything even if the rectangles stay the same.
            hash.add(item.key);
            const InputItem* input = inputOf(item);
            if (input) {
                own.add(state.program == item.key);
                own.add(state.preview == item.key);
                own.add(input->title);
                own.add(engine.numberOf(item.key));
                own.add(input->volume);
                own.add(input->balance);
                own.add(input->muted);
                own.add(input->solo);
                own.add(input->audioAuto);
                own.add(input->sendToMaster);
                own.add(int(input->audio.busses));
                own.add(input->aiAudio);
                own.add(input->category);
                own.add(heldOffAir(*input));
                own.add(aiText(*input));
            }
        } else if (item.kind == Bus && item.number >= 1 && item.number <= kAudioBuses) {
            const AudioBusState& bus = state.audioMix.buses[std::size_t(item.number - 1)];
            own.add(bus.volume);
            own.add(bus.muted);
            own.add(bus.solo);
            own.add(bus.sendToMaster);
        } else if (item.kind == Recording) {
            own.add(state.recording);
        }
        keys.append(own.value());
    }
    keys[0] = hash.value();
    return keys;
}

// Ids stay the same across layouts, which lets collapsed_ and findStrip() refer to strips while
// the items are being replaced.
QString AudioMixerPanel::stripId(const Item& item)
{
    switch (item.kind) {
    case Master:
        return QStringLiteral("master");
    case Recording:
        return QStringLiteral("recording");
    case Bus:
        return QStringLiteral("bus") + audioBusLetter(item.number);
    case Input:
        return item.key.toString(QUuid::WithoutBraces);
    default:
        return QString();
    }
}

QString AudioMixerPanel::dbText(double position, bool withUnit)
{
    QString text;
    // Written as a negation so that NaN also ends up here and never reaches the logarithm.
    if (!(position > 0.0)) {
        text = QStringLiteral("\u2212\u221e");
    } else {
        // 80 * log10(p) equals 20 * log10(p^4): the gain is the fourth power of the position.
        // Position 50 gives -24.1, and 100 or more gives 0.0.
        text = QString::number(80.0 * std::log10(std::min(position, 100.0) / 100.0), 'f', 1);
        // Values just under 100 round to a negative zero: 99.9 gives -0.03, printed as "-0.0". The
        // check has to run before the hyphen is replaced by the minus sign.
        if (text == QLatin1String("-0.0"))
            text = QStringLiteral("0.0");
        text.replace(QLatin1Char('-'), QChar(0x2212));
    }
    if (withUnit)
        text += QStringLiteral(" dB");
    return text;
}

// Level 1.0 is 0 dB and fills the bar; 0.1 is -20 dB and gives 40 / 60 = 0.67; 0.001 and below
// give 0. Levels over 1.0 clamp to a full bar, and NaN counts as no level.
double AudioMixerPanel::meterFraction(double level)
{
    if (!(level > 0.0))
        return 0.0;
    return std::clamp((20.0 * std::log10(level) + 60.0) / 60.0, 0.0, 1.0);
}

// One shared instance, built at the first call and kept until the program ends; callers must not
// delete it.
MeterPainter& AudioMixerPanel::meterPainter()
{
    static LevelBars bars;
    return bars;
}

QList<std::pair<int, int>> AudioMixerPanel::stripsForTest() const
{
    QList<std::pair<int, int>> out;
    for (const Item& item : items_) {
        switch (item.kind) {
        case Master: out.append({0, 0}); break;
        case Recording: out.append({1, 0}); break;
        case Bus: out.append({2, item.number}); break;
        case Input: out.append({3, context_.engine().numberOf(item.key)}); break;
        default: break;
        }
    }
    return out;
}

int AudioMixerPanel::stripWidthForTest(const QString& id) const
{
    const Item* item = findStrip(id);
    return item ? item->rect.width() : -1;
}

QRect AudioMixerPanel::stripRectForTest(const QString& id) const
{
    const Item* item = findStrip(id);
    return item ? item->rect : QRect();
}

// A null rectangle means an unknown strip, an unknown control name or a control this strip lacks,
// such as the fader of a collapsed one.
QRect AudioMixerPanel::controlRectForTest(const QString& id, const QString& control) const
{
    const Item* item = findStrip(id);
    if (!item)
        return QRect();
    const RowGeo geo = geometry(*item);
    if (control == QLatin1String("knob")) {
        if (geo.knob.isNull())
            return QRect();
        return QRect(int(geo.knob.x()) - 8, int(geo.knob.y()) - 8, 16, 16);
    }
    if (control == QLatin1String("handle"))
        return geo.fader.isNull() ? QRect() : handleRect(geo.fader, faderValue(*item));
    const QHash<QString, QRect> named{
        {QStringLiteral("chip"), geo.chip},       {QStringLiteral("name"), geo.name},
        {QStringLiteral("meter"), geo.meter},     {QStringLiteral("fader"), geo.fader},
        {QStringLiteral("db"), geo.db},           {QStringLiteral("balance"), geo.balance},
        {QStringLiteral("buses"), geo.buses},     {QStringLiteral("speaker"), geo.speaker},
        {QStringLiteral("solo"), geo.solo},       {QStringLiteral("follow"), geo.follow},
        {QStringLiteral("ai"), geo.ai},           {QStringLiteral("gear"), geo.gear},
        {QStringLiteral("info"), geo.info},       {QStringLiteral("hp"), geo.hp},
        {QStringLiteral("sendMaster"), geo.sendMaster}};
    return named.value(control);
}

void AudioMixerPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// Null for other kinds and for an input the engine cannot find, so callers must check the result.
const InputItem* AudioMixerPanel::inputOf(const Item& item) const
{
    return item.kind == Input ? context_.engine().input(item.key) : nullptr;
}

const AudioMixerPanel::Item* AudioMixerPanel::findStrip(const QString& id) const
{
    // Section lines have an empty id, so an empty one can never name a strip.
    if (id.isEmpty())
        return nullptr;
    for (const Item& item : items_) {
        if (item.kind >= Master && stripId(item) == id)
            return &item;
    }
    return nullptr;
}

// Does no layout and computes no keys, which keeps it cheap at the meters' rate. It depends on
// relayout() having refreshed the region after each move.
void AudioMixerPanel::meterTick()
{
    if (!meterRegion_.isEmpty())
        update(meterRegion_);
}

qint64 AudioMixerPanel::nowMs() const
{
    return context_.engine().clock()->now();
}

// The service is optional: without it the text is empty. viewKeys() hashes the result, so a new
// text repaints its strip at the next relayout().
QString AudioMixerPanel::aiText(const InputItem& input) const
{
    const AiAudioStrips* strips = context_.service<AiAudioStrips>();
    return strips ? strips->stripText(input) : QString();
}

QColor AudioMixerPanel::aiAccent() const
{
    const AiAudioStrips* strips = context_.service<AiAudioStrips>();
    return strips ? strips->accent() : QColor(0x2e, 0xc4, 0xb6);
}

// Without the service, no input counts as held. The null check must stay ahead of the call.
bool AudioMixerPanel::heldOffAir(const InputItem& input) const
{
    const YouTubeNotices* notices = context_.service<YouTubeNotices>();
    return notices && notices->soundHeldOffAir(context_.engine(), input);
}

// A free function has no tr(), so the title names the class's translation context explicitly. The
// factory gives the new panel to its parent, which then owns it.
PanelKind audioMixerPanelKind()
{
    return {QStringLiteral("audioMixer"), QCoreApplication::translate("tolv::ui::AudioMixerPanel", "오디오 믹서"),
            [](PanelContext& context, QWidget* parent) -> QWidget* { return new AudioMixerPanel(context, parent); }};
}

} // namespace tolv::ui

#include "moc_audiomixerpanel.cpp"
