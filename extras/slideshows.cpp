#include "extras/slideshows.h"

#include "engine/areacontext.h"
#include "engine/model/inputitem.h"
#include "engine/model/switcherstate.h"
#include "extras/listfunctions.h"

namespace tolv::extras {

namespace {

// What the slide show of a photos or presentation input does this frame.
enum class Show { Nothing, Restart, Advance };

Show showStep(const InputItem& item, qint64 nowMs)
{
    if (item.playing != item.slidePlayingSeen)
        return Show::Restart;
    if (!item.playing || item.listItems.size() < 2 || item.slideSeconds <= 0
        || nowMs - item.listSelectedAt < qint64(item.slideSeconds) * 1000)
        return Show::Nothing;
    return Show::Advance;
}

// The next slide, the first again after the last when the input loops, else
// the show stops completed.
void advance(InputItem& item, qint64 nowMs)
{
    const qint64 next = qint64(item.listSelected) + 1;
    if (next < item.listItems.size()) {
        selectListItem(item, int(next), nowMs);
    } else if (item.loop) {
        selectListItem(item, 0, nowMs);
    } else {
        item.playing = false;
        item.completed = true;
    }
}

// The first item of a video list that is on; -1 when none is.
qsizetype firstOn(const InputItem& item)
{
    for (qsizetype i = 0; i < item.listItems.size(); ++i) {
        if (i >= item.listEnabled.size() || item.listEnabled.at(i))
            return i;
    }
    return -1;
}

} // namespace

bool SlideShows::tick(AreaContext& context, qint64 nowMs)
{
    // The input list is read as it is and written only where something
    // moves, so a frame without a change copies nothing.
    bool changed = false;
    QSet<QUuid> onAir;
    const QList<InputItem>& inputs = context.state().inputs;
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        const InputItem& item = inputs.at(i);
        if (item.type == InputType::Photos || item.type == InputType::PowerPoint) {
            const Show step = showStep(item, nowMs);
            if (step == Show::Nothing)
                continue;
            InputItem& show = context.mutableState().inputs[i];
            if (step == Show::Restart) {
                show.slidePlayingSeen = show.playing;
                show.listSelectedAt = nowMs;
            } else {
                advance(show, nowMs);
                changed = true;
            }
        } else if (item.type == InputType::VideoList && inputOnAir(context.state(), item.key)) {
            onAir.insert(item.key);
            if (!item.autoFirst || onAir_.contains(item.key))
                continue;
            const qsizetype first = firstOn(item);
            if (first >= 0 && first != item.listSelected) {
                selectListItem(context.mutableState().inputs[i], int(first), nowMs);
                changed = true;
            }
        }
    }
    onAir_ = std::move(onAir);
    if (changed)
        context.changed(true);
    return changed;
}

} // namespace tolv::extras
