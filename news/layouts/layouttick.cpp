// LayoutArea::tickLayout: the layout's share of the frame tick.
#include "news/layouts/layoutarea.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/aicamera.h"
#include "engine/model/switcherstate.h"
#include "engine/settings/settings.h"
#include "news/core/newsarea.h"
#include "platform/textcut.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace tolv::news {

// What the coordinator gives one name-tag claim: whether it may show, where, and how strongly. The
// defaults mean no tag.
struct LayoutArea::Grant {
    bool granted = false;
    QRectF region;
    double level = 0.0;
};

namespace {

// Box rectangles, size targets and tag rooms are measured in this frame, whatever the output size;
// tickLayout scales where output pixels are needed.
constexpr double kFrameW = 1920.0;
constexpr double kFrameH = 1080.0;

// The person and the tag texts of what a layer slot shows.
struct TagIdentity {
    QString person;
    QString name;
    QString display;
    QString shortText;
};

// A person set on the box goes before the person of the input it shows. If the production knows
// that person, all three texts come from there. Otherwise a video call gives its guest's name, cut
// to 10, and other inputs give no text, which means no tag.
TagIdentity tagIdentity(const AreaContext& context, const NewsArea* news, const LayoutSettings& layout, int slot,
                        const VideoLayer& layer)
{
    TagIdentity id;
    const InputItem* shown = context.input(layer.input);
    if (!shown)
        return id;
    // The size test must come first: tickLayout asks for all ten slots, also those beyond the
    // layout's boxes.
    id.person = slot < layout.boxes.size() && !layout.boxes.at(slot).person.isEmpty() ? layout.boxes.at(slot).person
                                                                                      : shown->news.person;
    if (const Person* person = news ? news->production().person(id.person) : nullptr) {
        id.name = person->name;
        id.display = person->displayText();
        id.shortText = person->shortText();
        return id;
    }
    // An unknown person counts as none, so tickLayout sees a change when a person is removed from
    // the production while shown.
    id.person.clear();
    if (shown->type == InputType::VideoCall) {
        const QString guest = shown->call.runtime.guest.trimmed();
        id.name = platform::cutShownText(guest, 10);
    }
    return id;
}

// On the programme, in a running transition, in a visible layer of one of
// those, or on an overlay channel that is on and showing.
bool layoutOnAir(const AreaContext& context, const QUuid& key)
{
    const SwitcherState& state = context.state();
    QList<QUuid> buses{state.program};
    // Both ends of a running transition count, so a layout stays on air until the transition that
    // takes it off has ended.
    if (state.transition.running)
        buses << state.transition.from << state.transition.to;
    for (const QUuid& bus : std::as_const(buses)) {
        if (bus.isNull())
            continue;
        if (bus == key)
            return true;
        if (const InputItem* item = context.input(bus)) {
            for (const VideoLayer& layer : item->video.layers) {
                if (layer.visible && layer.input == key)
                    return true;
            }
        }
    }
    for (const OverlayChannel& channel : state.overlays) {
        if (channel.key == key && channel.state == OverlayChannel::On && channel.progress > 0.0)
            return true;
    }
    return false;
}

// Holds just the two theme values that borders use, so other theme changes leave the borders
// alone. A red accent with radius 12 gives "#ff000012".
QString themeKeyOf(const Theme& theme)
{
    return theme.accent.name() + QString::number(theme.radius, 'g', 6);
}

double unit(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

// The small tolerance absorbs floating-point differences; an exact comparison could ask for the
// same framing again in each frame.
bool sameTarget(const AiCameraSettings& stored, const aicam::SizeTarget& t)
{
    auto near = [](double a, double b) { return std::abs(a - b) <= 1e-6; };
    return near(stored.targetHead, t.head) && near(stored.targetEyeLine, t.eyeLine)
        && near(stored.targetCentreX, t.centreX) && near(stored.targetLookRoom, t.lookRoom)
        && stored.targetLookSide == t.lookSide;
}

} // namespace

// Acts in the AfterFade step alone and passes moved on, which tickLayout both reads and raises.
void LayoutArea::tick(TickStep step, qint64 nowMs, bool& moved)
{
    if (step == TickStep::AfterFade)
        tickLayout(nowMs, &moved);
}

// Keeps the last state and its regions for three users: 0 the programme, 1 the preview, 2 a layout
// on neither. Coordination runs again just when the state differs. The answer refers into this
// store, so a later call with the same number and another state overwrites it.
const RegionMap& LayoutArea::coordinated(int bus, const OnAirState& state)
{
    auto& [last, map] = coordinated_[std::size_t(bus)];
    // The flag is needed for the first call: a state equal to the default one would otherwise be
    // answered with a map that was never computed.
    if (!hasCoordinated_[std::size_t(bus)] || !(last == state)) {
        last = state;
        map = coordinate(state);
        hasCoordinated_[std::size_t(bus)] = true;
    }
    return map;
}

// Answers one grant for each claim, in the order of claims. The programme's regions come first,
// then the preview's, and a layout on neither bus is coordinated as if it were alone.
QList<LayoutArea::Grant> LayoutArea::grantsFor(const QUuid& key, const QList<Claim>& claims,
                                               const OnAirState& programme, const OnAirState& preview, bool* motion)
{
    // The claims of this input in a bus's state, in state order.
    auto positions = [&key](const OnAirState& state) {
        QList<int> at;
        for (int c = 0; c < state.claims.size(); ++c) {
            if (state.claims.at(c).input == key)
                at.append(c);
        }
        return at;
    };
    auto answer = [](const RegionMap& map, const QList<int>& at) {
        QList<Grant> grants;
        // The position of a claim in its state is the key of its region in the map.
        for (int c : at) {
            const Region region = map.nameTags.value(c);
            grants.append(Grant{region.visible, region.rect, region.opacity});
        }
        return grants;
    };

    *motion = false;
    // Grants are paired with claims by index, so a bus counts only if it holds as many claims of
    // this input as the caller has. With one of two present, the next source is tried.
    if (const QList<int> at = positions(programme); !at.isEmpty() && at.size() == claims.size()) {
        // The programme's regions of the moment (they glide and fade) when
        // the news area aims at this very state, else the state's own.
        const RegionMap& map = coordinated(0, programme);
        const NewsArea* news = newsAreaOf(context_.engine());
        if (!news)
            return answer(map, at);
        *motion = news->runtime().director.animating();
        return answer(news->runtime().director.target() == map ? news->runtime().director.current() : map, at);
    }
    if (const QList<int> at = positions(preview); !at.isEmpty() && at.size() == claims.size())
        return answer(coordinated(1, preview), at);
    // The claims are numbered from 0 here, so the positions are simply the list's own indexes.
    OnAirState alone;
    alone.safeProfile = newsSafeProfile(context_.engine());
    alone.claims = claims;
    QList<int> all;
    for (int c = 0; c < claims.size(); ++c)
        all.append(c);
    return answer(coordinated(2, alone), all);
}

// moving comes in true when something else already moves in this frame, which also forces new
// drawing state in step 6. It goes out true when the layouts need another frame, and is never
// reset here. It may be null.
void LayoutArea::tickLayout(qint64 now, bool* moving)
{
    if (!runtime_)
        return;
    LayoutRuntime& rt = *runtime_;
    bool motion = moving && *moving;
    NewsArea* news = newsAreaOf(context_.engine());

    // 1. Records of inputs that are gone or no longer have a layout.
    for (auto it = rt.states.begin(); it != rt.states.end();) {
        const InputItem* item = context_.input(it.key());
        // erase answers the next entry, so the iterator advances in just one of the two branches.
        if (!item || item->news.layout.preset.isEmpty())
            it = rt.states.erase(it);
        else
            ++it;
    }

    const QSize output = context_.settings().display.outputSize;
    const bool sized = output.width() >= 1 && output.height() >= 1;
    const double W = sized ? output.width() : kFrameW;
    const double H = sized ? output.height() : kFrameH;
    // Turns heights of the 1080-line frame into output pixels: at 720 lines it is 2/3.
    const double s = H / kFrameH;
    const Theme theme = newsTheme(context_.engine());
    const QString themeKey = themeKeyOf(theme);

    // 2-3. Per layout input in list order.
    struct Ranked {
        // Rank 0 is on air, 1 in preview, 2 neither.
        QUuid key;
        int rank = 2;
    };
    QList<Ranked> order;
    bool overlayChanged = false;
    const QUuid preview = context_.state().preview;
    for (InputItem& item : context_.mutableState().inputs) {
        LayoutSettings& layout = item.news.layout;
        if (layout.preset.isEmpty())
            continue;
        LayoutInputState& st = rt.stateFor(item.key);
        const int count = std::min(int(layout.boxes.size()), kLayoutSlots);
        bool changed = false;

        // Borders follow the theme; the first frame only learns the key.
        if (st.themeKey != themeKey) {
            if (!st.themeKey.isEmpty()) {
                for (int i = 0; i < count; ++i) {
                    VideoPosition& p = item.video.layers[std::size_t(i)].position;
                    if (!p.border)
                        continue;
                    // A border the box itself does not ask for keeps its colour; just its radius
                    // follows the theme.
                    if (layout.boxes.at(i).border)
                        p.borderColour = theme.accent;
                    // The border is scaled with the picture, so the radius is divided by the zoom:
                    // radius 12 at 1080 lines and zoom 0.5 is stored as 24. The lower bound keeps
                    // a zoom of 0 from dividing by zero.
                    p.borderRadius = s * theme.radius / std::max(p.zoomX, 0.001);
                    changed = true;
                }
            }
            st.themeKey = themeKey;
        }

        // Exits and the background cross-fade.
        st.leaving.removeIf([now](const LeavingBox& b) { return now - b.start >= b.durationMs; });
        if (!st.leaving.isEmpty())
            motion = true;
        // Motion is also reported in the frame that ends the fade, so the drawing state is built
        // once more without the old background.
        if (st.backgroundFadeStart >= 0) {
            motion = true;
            if (now - st.backgroundFadeStart >= st.backgroundFadeMs)
                st.backgroundFadeStart = -1;
        }

        // Going on air brings the tags in again.
        const bool onAir = layoutOnAir(context_, item.key);
        // Reacts to the change alone, not to being on air. The maximum keeps a later start that a
        // running move has set, such as 1600 while the clock shows 1000.
        if (onAir && !st.wasOnAir) {
            st.tagsSince = std::max(st.tagsSince, now);
            for (NameTagTimer& timer : st.tagTimers) {
                if (timer.on)
                    timer = NameTagTimer{true, now, 320, 160};
            }
        }
        st.wasOnAir = onAir;
        order.append(Ranked{item.key, onAir ? 0 : item.key == preview ? 1 : 2});

        // The name-tag rule.
        int people = 0;
        for (int i = 0; i < count; ++i) {
            const VideoLayer& layer = item.video.layers[std::size_t(i)];
            if (layout.boxes.at(i).role != BoxRole::Material && layer.visible && context_.input(layer.input))
                ++people;
        }
        // Off air the tags stay. With Auto they go away after a while for a single person but stay
        // with two or more, where viewers have to tell people apart.
        const bool timed = onAir
            && (layout.tagRule == NameTagRule::Timed || (layout.tagRule == NameTagRule::Auto && people < 2));
        // With 8 seconds and a start of 1000, tags are allowed up to 8999 and end at 9000. A start
        // of -1 sets no limit. The cast makes the product 64 bits wide.
        const bool tagsAllowed = !timed || st.tagsSince < 0 || now - st.tagsSince < qint64(layout.tagSeconds) * 1000;

        QList<BoxState> states;
        // Walks all ten slots, so the remembered inputs and persons stay current beyond the
        // layout's boxes too; a BoxState is made just for the boxes.
        for (int i = 0; i < kLayoutSlots; ++i) {
            const VideoLayer& layer = item.video.layers[std::size_t(i)];
            const TagIdentity id = tagIdentity(context_, news, layout, i, layer);
            // Another source or person starts the tag time afresh. An emptied slot is remembered
            // but starts nothing.
            if (layer.input != st.lastInputs[std::size_t(i)] || id.person != st.lastPersons[std::size_t(i)]) {
                st.lastInputs[std::size_t(i)] = layer.input;
                st.lastPersons[std::size_t(i)] = id.person;
                if (!layer.input.isNull())
                    st.tagsSince = std::max(st.tagsSince, now);
            }

            const double w = positionRect(layer.position).width();
            const bool inset = layout.style == BoxStyle::Card || (i < count && layout.boxes.at(i).role == BoxRole::Remote);
            // A bleed person box 956 wide leaves 908 for the tag, a card of that width 924. Very
            // narrow boxes still get 40.
            const double room = std::max(inset ? w - 32.0 : w - 48.0, 40.0);
            // Measuring is the dear part: a tag is laid out again only when
            // its texts or its room changed.
            NameTagLayout& tag = st.tagLayouts[std::size_t(i)];
            TagFit& fit = st.tagFits[std::size_t(i)];
            const TagFit want{id.name, id.display, id.shortText, room};
            if (!(fit == want)) {
                tag = layoutNameTag(id.name, id.display, id.shortText, room, rt.measurer);
                fit = want;
            }

            const bool movingNow = now < st.moveEnds[std::size_t(i)];
            if (movingNow)
                motion = true;
            // eligible stays true while the box moves, shown does not. The claim reported in
            // nameTagOn therefore survives the move, and the tag finds its place again afterwards.
            const bool eligible = layout.nameTags && i < count && layout.boxes.at(i).nameTag && layer.visible
                && context_.input(layer.input) && tagsAllowed && (!tag.name.isEmpty() || !tag.title.isEmpty());
            const bool shown = eligible && !movingNow;
            NameTagTimer& timer = st.tagTimers[std::size_t(i)];
            if (shown != timer.on) {
                timer.on = shown;
                timer.since = now;
                // The remembered flag tells whether a move had hidden the tag, so it must be read
                // before the last line of this block stores the new value. After a move the tag
                // returns with the move's own timing.
                timer.inMs = st.hiddenByMove[std::size_t(i)] ? st.tagInAfterMoveMs : 320;
                timer.outMs = movingNow ? st.tagOutAfterMoveMs : 160;
                st.hiddenByMove[std::size_t(i)] = movingNow;
            }
            // The longer of the two times covers both directions.
            if (timer.since >= 0 && now - timer.since < std::max(timer.inMs, timer.outMs))
                motion = true;

            if (i < count) {
                BoxState box;
                box.nameTagOn = eligible;
                box.nameTagWidth = tag.width;
                box.nameTagStacked = tag.stacked;
                if (news && !layer.input.isNull()) {
                    const SourceLabelLayout label = news->newsLabelLayout(layer.input);
                    box.sourceLabelOn = !label.kind.isEmpty() || !label.text.isEmpty();
                    box.sourceLabelWidth = label.width;
                }
                states.append(box);
            }
        }
        // The comparison keeps an unchanged layout from being announced in each frame.
        if (changed || states != layout.boxStates) {
            layout.boxStates = states;
            overlayChanged = true;
        }
    }

    // 4. The coordinator sees the new claims in this frame.
    if (overlayChanged) {
        context_.changed(false);
        if (news)
            news->tickNews(now, &motion);
    }

    // The sort must be stable: among layouts of equal rank the one earlier in the input list gets
    // a shared camera in the next step.
    std::stable_sort(order.begin(), order.end(), [](const Ranked& a, const Ranked& b) { return a.rank < b.rank; });

    // 5. Cameras in person boxes frame themselves for the first layout
    // (in layout order) that shows them.
    QList<FunctionCall> matches;
    QSet<QUuid> handled;
    for (const Ranked& r : std::as_const(order)) {
        const InputItem* item = context_.input(r.key);
        const LayoutSettings& layout = item->news.layout;
        const int count = std::min(int(layout.boxes.size()), kLayoutSlots);
        for (int i = 0; i < count; ++i) {
            const VideoLayer& layer = item->video.layers[std::size_t(i)];
            const InputItem* camera = layer.visible ? context_.input(layer.input) : nullptr;
            if (!camera || layout.boxes.at(i).role == BoxRole::Material || handled.contains(layer.input))
                continue;
            if (!aicam::active(*camera))
                continue;
            // Marked before the comparison below. A camera that already fits its first layout
            // would otherwise be framed for a later one and switch between the two.
            handled.insert(layer.input);
            const SizeTarget t = sizeTarget(layout.boxes.at(i).role, positionRect(layer.position), layout.style,
                                            layout.framing, int(layout.boxes.size()));
            // Heights scale with the output's height, horizontal values with its width: at 1280 x
            // 720 a faceY of 450 becomes 300.
            const double faceY = s * t.faceY;
            const double faceSize = s * t.faceSize;
            const double centreX = W / kFrameW * t.centreX;
            const double shift = W / kFrameW * t.shift;
            const aicam::SizeTarget target =
                aicam::targetForOutput(layer.position, QSizeF(W, H), faceY, faceSize, centreX, shift);
            // A camera that already holds this target needs no call; without the test one would go
            // out in each frame.
            if (camera->aiCamera.shot == AiShot::Custom && sameTarget(camera->aiCamera, target))
                continue;
            FunctionCall call;
            call.function = QStringLiteral("AICameraMatchBox");
            // The key still finds the layout if an earlier call changes the input list.
            call.input = r.key.toString(QUuid::WithoutBraces);
            call.value = QStringLiteral("%1,%2,%3,%4,%5")
                             .arg(i + 1)
                             .arg(faceY, 0, 'f', 3)
                             .arg(faceSize, 0, 'f', 3)
                             .arg(centreX, 0, 'f', 3)
                             .arg(shift, 0, 'f', 3);
            call.origin = Origin::Automatic;
            matches.append(call);
        }
    }
    // Run after the walk: a handler may change the input list. The answer
    // does not matter (without an AI camera area there is no such function).
    for (const FunctionCall& call : std::as_const(matches))
        context_.engine().execute(call);

    // 6. The drawing state.
    const qint64 renderRevision = qint64(context_.engine().renderRevision());
    if (rt.drawRevision != renderRevision || rt.drawDirty || motion) {
        rt.drawRevision = renderRevision;
        rt.drawDirty = false;
        const OnAirState programme = news ? news->newsOnAir(true) : OnAirState();
        std::optional<OnAirState> previewState;
        for (const Ranked& r : std::as_const(order)) {
            const InputItem* item = context_.input(r.key);
            // The calls of step 5 may have removed the input, so it is looked up again by key.
            if (!item)
                continue;
            const LayoutSettings& layout = item->news.layout;
            LayoutInputState& st = rt.stateFor(r.key);
            const QList<Claim> claims = layoutClaims(*item);
            // Fetched once, at the first layout, and shared by the rest.
            if (!previewState)
                previewState = news ? news->newsOnAir(false) : OnAirState();
            bool regionsMoving = false;
            const QList<Grant> grants = grantsFor(r.key, claims, programme, *previewState, &regionsMoving);

            LayoutDraw draw;
            draw.background = layout.background;
            draw.crossfading = st.backgroundFadeStart >= 0;
            draw.oldBackground = draw.crossfading ? st.oldBackground : LayoutBackground::None;
            draw.colour = layout.backgroundColour;
            draw.divider = layout.divider;
            for (const Claim& claim : claims) {
                draw.boxRects.append(claim.rect);
                draw.targets.append(
                    sizeTarget(claim.role, claim.rect, layout.style, layout.framing, int(layout.boxes.size())));
            }

            // The two lists run in parallel: grant c answers claim c, and box tells which slot's
            // timer and tag it concerns.
            for (int c = 0; c < claims.size() && c < grants.size(); ++c) {
                const int b = claims.at(c).box;
                if (b < 0 || b >= kLayoutSlots)
                    continue;
                const Grant& grant = grants.at(c);
                NameTagTimer& timer = st.tagTimers[std::size_t(b)];
                const double level = grant.granted && grant.level >= 0.0 ? std::min(grant.level, 1.0) : 0.0;
                const double before = st.grantLevels[std::size_t(b)];
                const bool falling = level < before - 1e-9;
                // The region has come back while the tag's timer was on, so the entrance plays
                // from its start instead of the tag appearing complete.
                if (level > 0.0 && before <= 0.0 && timer.on)
                    timer = NameTagTimer{true, now, 320, 160};
                // Stored before the early exits below, so the next frame compares with this level
                // even if nothing is drawn now.
                st.grantLevels[std::size_t(b)] = level;

                const NameTagLayout& tag = st.tagLayouts[std::size_t(b)];
                if ((tag.name.isEmpty() && tag.title.isEmpty()) || timer.since < 0)
                    continue;
                // A falling level fades the tag, while a rising one does not: 1 to 0.6 draws at
                // 0.6, but 0 to 0.2 draws at 1, since the reveals already bring the tag in.
                const double base = falling ? level : level > 0.0 ? 1.0 : 0.0;
                if (base <= 0.0)
                    continue;
                const double e = double(now - timer.since);
                NameTagDraw drawn;
                drawn.box = b;
                drawn.tag = tag;
                if (timer.on) {
                    // The reveals overlap and scale with inMs. At 320 the bar takes 0 to 160, the
                    // panel 0 to 240 and the text 120 to 320; at 200 these are 0 to 100, 0 to 150
                    // and 75 to 200.
                    const double k = std::max(timer.inMs, 1) / 320.0;
                    drawn.barReveal = unit(e / (160.0 * k));
                    drawn.panelReveal = unit(e / (240.0 * k));
                    drawn.textReveal = unit((e - 120.0 * k) / (200.0 * k));
                    drawn.opacity = base;
                    if (e < timer.inMs)
                        draw.animating = true;
                } else {
                    const double f = 1.0 - ease(Ease::In, e / std::max(timer.outMs, 1));
                    if (f <= 0.0)
                        continue;
                    drawn.opacity = base * f;
                    draw.animating = true;
                }
                if (base < 1.0)
                    draw.animating = true;
                if (drawn.opacity <= 0.0)
                    continue;
                const QRectF& region = grant.region;
                // The tag sits at the region's lower left corner: in a region at y 900 with height
                // 100, a tag 60 high starts at y 940.
                drawn.rect = QRectF(region.x(), region.y() + region.height() - tag.height, tag.width, tag.height);
                draw.tags.append(drawn);
                // addLayoutToScene places the picture of the tags by this common rectangle.
                draw.tagBounds = draw.tagBounds.isNull() ? drawn.rect : draw.tagBounds.united(drawn.rect);
                if (regionsMoving)
                    draw.animating = true;
            }
            // The dirty mark makes the next tick build the state again even if nothing else moves,
            // so the last step of an animation reaches its end values.
            if (draw.animating || draw.crossfading) {
                motion = true;
                rt.drawDirty = true;
            }
            st.draw = draw;
        }
    }

    if (motion && moving)
        *moving = true;
}

} // namespace tolv::news
