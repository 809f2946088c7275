/*
 * Applies title function calls to title inputs and moves titles, slide shows and video lists on by
 * one step per frame. A call goes from titleInput, through the choice of a field where one is
 * needed, to the caller's action, and finish then marks the change if the action succeeded. The
 * frame path runs from tick through tickTitles to tickTitle, reading the shared engine state and
 * taking it for writing only where a value differs. The two paths meet in the title data:
 * overlayOut records a channel there, and tickTitle reads it when the animation ends to clear that
 * channel.
 */
#include "titles/titlesarea.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "engine/model/switcherstate.h"
#include "engine/model/titles/titletext.h"
#include "extras/listfunctions.h"
#include "extras/titleinputs.h"
#include "titles/titlefunctions.h"
#include "titles/titlelibrary.h"
#include "titles/titlepresets.h"

#include <algorithm>

namespace tolv::titles {

namespace {

// The word is put into the error messages of withTitleField. Text leaves the switch for the last
// return, so a value outside the enum also gets a word.
QString kindWord(TitleFieldKind kind)
{
    switch (kind) {
    case TitleFieldKind::Image:
        return QStringLiteral("image");
    case TitleFieldKind::Colour:
        return QStringLiteral("colour");
    case TitleFieldKind::Text:
        break;
    }
    return QStringLiteral("text");
}

// Looks at element types alone, whatever text the ticker holds.
bool hasTicker(const TitleTemplate& tpl)
{
    return std::any_of(tpl.elements.cbegin(), tpl.elements.cend(),
                       [](const TitleElement& e) { return e.type == TitleElementType::Ticker; });
}

// The first item of a list that is on (an item beyond the flag list counts
// as on); -1 when none is.
qsizetype firstEnabled(const InputItem& item)
{
    for (qsizetype i = 0; i < item.listItems.size(); ++i) {
        // The size test must come first, as it keeps at() within the flag list. With three items
        // and the single flag false, item 0 is skipped and item 1 is returned.
        if (i >= item.listEnabled.size() || item.listEnabled.at(i))
            return i;
    }
    return -1;
}

// The step of a photos or presentation input; true when its picture changed.
bool stepSlides(InputItem& item, qint64 nowMs)
{
    // With three items, selection 1 steps to 2; from 2 the next would be 3, which is past the end,
    // so the show goes to 0 or stops. The sum is made in 64 bits so that it cannot overflow an
    // int.
    const qint64 next = qint64(item.listSelected) + 1;
    if (next < item.listItems.size())
        extras::selectListItem(item, int(next), nowMs);
    else if (item.loop)
        extras::selectListItem(item, 0, nowMs);
    else {
        // The selection stays on the last item. The next frame finds playing different from
        // slidePlayingSeen and notes the stop.
        item.playing = false;
        item.completed = true;
    }
    // Stopping counts as a change too, because playing and completed were written even though the
    // selection stayed.
    return true;
}

// Whether a field of that kind serves where `wanted` is asked for (a
// colour function also sets a text's colour).
bool servesAs(TitleFieldKind actual, TitleFieldKind wanted)
{
    // The exception works one way: a colour field does not serve for a text, and an image field
    // serves only as an image.
    return actual == wanted || (wanted == TitleFieldKind::Colour && actual == TitleFieldKind::Text);
}

// "Title field not found: %1", with a hint that names one of the title's
// own fields: the one the name starts ("Headline.Text" for "Headline"),
// else the first of the kind asked for, else the first that serves for it
// (a text for a colour), else the first; without fields, that the title has
// none.
QString fieldNotFound(const QList<TitleField>& fields, const QString& name, TitleFieldKind kind)
{
    const QString message = QStringLiteral("Title field not found: %1").arg(name);
    if (fields.isEmpty())
        return message + QStringLiteral(" (this title has no fields).");
    const TitleField* hint = nullptr;
    // The dot keeps a name from matching in the middle of a word: "Head" becomes "Head." and does
    // not hint at "Headline.Text".
    const QString stem = name + QLatin1Char('.');
    for (const TitleField& field : fields) {
        if (field.name.startsWith(stem, Qt::CaseInsensitive) && servesAs(field.kind, kind)) {
            hint = &field;
            break;
        }
    }
    // The !hint condition lets each later search run only when the earlier ones found nothing. For
    // a colour asked of an image and a text field, this loop finds none and the next one takes the
    // text.
    for (qsizetype i = 0; !hint && i < fields.size(); ++i) {
        if (fields.at(i).kind == kind)
            hint = &fields.at(i);
    }
    for (qsizetype i = 0; !hint && i < fields.size(); ++i) {
        if (servesAs(fields.at(i).kind, kind))
            hint = &fields.at(i);
    }
    // The list is not empty here, so first() is valid and hint is set before it is read below.
    if (!hint)
        hint = &fields.first();
    return message + QStringLiteral(" (use the full name, e.g. %1).").arg(hint->name);
}

} // namespace

void TitlesArea::registerFunctions(FunctionTable& table)
{
    addFieldFunctions(*this, table);
    addWholeTitleFunctions(*this, table);
    addTitlePropertyFunction(*this, table);
}

void TitlesArea::tick(TickStep step, qint64 nowMs, bool& moved)
{
    // The other steps do nothing here. The moved flag is only ever set to true further down, so a
    // true from elsewhere survives.
    if (step == TickStep::BeforeFade)
        tickTitles(nowMs, moved);
}

// --- targeting -----------------------------------------------------------------

InputItem* TitlesArea::titleInput(const FunctionCall& call, QString* error) const
{
    // A null key returns with whatever message resolveOrPreview left. The error pointer must not
    // be null, since the later failures write through it unchecked.
    const QUuid key = context_.engine().resolveOrPreview(call.input, error);
    if (key.isNull())
        return nullptr;
    InputItem* item = context_.mutableInput(key);
    if (!item) {
        *error = QStringLiteral("Input not found: %1").arg(call.input.trimmed());
        return nullptr;
    }
    if (item->type != InputType::Title) {
        *error = QStringLiteral("Input %1 is not a title.").arg(context_.engine().numberOf(key));
        return nullptr;
    }
    return item;
}

FunctionResult TitlesArea::finish(InputItem& item, const FunctionResult& result) const
{
    // A failed result passes through without a new revision, but nothing the action already wrote
    // is undone, so an action has to check its arguments before it writes.
    if (result.ok) {
        ++item.titleData.revision;
        context_.changed(true);
    }
    return result;
}

FunctionResult TitlesArea::withTitleField(const FunctionCall& call, TitleFieldKind kind, const FieldAction& fn)
{
    QString error;
    InputItem* item = titleInput(call, &error);
    if (!item)
        return FunctionResult::failure(error);
    QList<TitleField>& fields = item->titleData.fields;

    const QString name = call.selectedName.trimmed();
    qsizetype found = -1;
    // A name wins over an index, which is then not even read. The whole name must match apart from
    // case, and the first of several equal names is taken.
    if (!name.isEmpty()) {
        for (qsizetype i = 0; i < fields.size() && found < 0; ++i) {
            if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                found = i;
        }
        if (found < 0)
            return FunctionResult::failure(fieldNotFound(fields, name, kind));
        if (!servesAs(fields.at(found).kind, kind))
            return FunctionResult::failure(QStringLiteral("Title field %1 is not a %2 field.").arg(name, kindWord(kind)));
    } else {
        // Without a name and an index, the call addresses field 0 of the kind.
        const QString indexText = call.selectedIndex.trimmed();
        int index = 0;
        if (!indexText.isEmpty()) {
            bool ok = false;
            index = indexText.toInt(&ok);
            // toInt alone would accept a sign, so "+1" is refused by the digit test, while a
            // number too large for an int, such as 99999999999, is refused by ok.
            const bool digits = std::all_of(indexText.cbegin(), indexText.cend(),
                                            [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
            if (!ok || !digits)
                return FunctionResult::failure(QStringLiteral("SelectedIndex must be a field number from 0."));
        }
        int seen = 0;
        for (qsizetype i = 0; i < fields.size() && found < 0; ++i) {
            // The kind is tested first, so seen counts only fields of that kind. For text index 1
            // among text, image, text, the first has number 0, the image is passed over and
            // position 2 is found. A colour index does not count text fields, unlike a colour
            // name.
            if (fields.at(i).kind == kind && seen++ == index)
                found = i;
        }
        if (found < 0)
            return FunctionResult::failure(QStringLiteral("Title has no %1 field %2.").arg(kindWord(kind)).arg(index));
    }
    // The field reference points into the item's list, so an action that adds or removes fields
    // must not use it afterwards.
    return finish(*item, fn(*item, fields[found]));
}

FunctionResult TitlesArea::withTitleInput(const FunctionCall& call, const InputAction& fn)
{
    QString error;
    InputItem* item = titleInput(call, &error);
    if (!item)
        return FunctionResult::failure(error);
    return finish(*item, fn(*item));
}

// --- animations and overlays ------------------------------------------------------

void TitlesArea::startTitleAnim(InputItem& item, TitleAnim anim) const
{
    const TitleTemplate* tpl = templateOf(item, nullptr);
    // A missing template gives a duration of 0.
    const int duration = !tpl ? 0 : anim == TitleAnim::In ? tpl->inDurationMs() : tpl->outDurationMs();
    // An out animation keeps the channel its caller recorded.
    extras::startTitleAnimation(item, anim, duration, context_.now(), item.titleData.animChannel);
}

void TitlesArea::overlayIn(const QUuid& key)
{
    const InputItem* item = context_.input(key);
    if (!item || item->type != InputType::Title)
        return;
    startTitleAnim(*context_.mutableInput(key), TitleAnim::In);
}

bool TitlesArea::overlayOut(int channel)
{
    // The range is checked before the channel is used as an array index.
    if (channel < 0 || channel >= kOverlayChannels)
        return false;
    const QUuid key = context_.state().overlays[std::size_t(channel)].key;
    const InputItem* item = key.isNull() ? nullptr : context_.input(key);
    if (!item || item->type != InputType::Title)
        return false;
    const TitleData& data = item->titleData;
    // A repeated call for the same channel keeps the first start time, so it does not prolong the
    // animation.
    if (data.anim == TitleAnim::Out && data.animChannel == channel)
        return true;
    const TitleTemplate* tpl = templateOf(*item, nullptr);
    // Without an out motion nothing is written, and false tells the caller that there is no
    // animation to wait for.
    if (!tpl || tpl->outDurationMs() <= 0)
        return false;
    TitleData& title = context_.mutableInput(key)->titleData;
    title.anim = TitleAnim::Out;
    title.animStart = context_.now();
    title.animDuration = tpl->outDurationMs();
    // tickTitle reads this channel when the animation ends, to know which overlay to clear.
    title.animChannel = channel;
    ++title.revision;
    return true;
}

// --- the frame step ------------------------------------------------------------

void TitlesArea::tickTitles(qint64 nowMs, bool& animating)
{
    // The input list is read as it is and written only where something
    // moves, so a frame without a change copies nothing.
    bool changedAny = false;
    const QList<InputItem>& inputs = context_.state().inputs;
    // Looks the item up by index on each use, because write access may detach the list and move
    // its elements.
    auto writable = [this](qsizetype i) -> InputItem& { return context_.mutableState().inputs[i]; };
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        const InputItem& item = inputs.at(i);
        switch (item.type) {
        case InputType::Photos:
        case InputType::PowerPoint:
            // Any change of playing sets the interval's start to this frame. A show of 5 seconds a
            // slide, started at 10000, first steps on the first frame at or after 15000.
            if (item.playing != item.slidePlayingSeen) {
                InputItem& show = writable(i);
                show.slidePlayingSeen = show.playing;
                show.listSelectedAt = nowMs;
            } else if (item.playing && item.listItems.size() >= 2 && item.slideSeconds >= 1
                       && nowMs - item.listSelectedAt >= qint64(item.slideSeconds) * 1000) {
                changedAny |= stepSlides(writable(i), nowMs);
            }
            break;
        case InputType::VideoList: {
            const bool onAir = inputOnAir(context_.state(), item.key);
            // Acts only on the frame where the list goes on air, so an item selected later while
            // on air is not overridden.
            if (onAir && !item.listOnAirSeen && item.autoFirst && !item.listItems.isEmpty()) {
                const qsizetype first = firstEnabled(item);
                if (first >= 0 && first != item.listSelected) {
                    extras::selectListItem(writable(i), int(first), nowMs);
                    changedAny = true;
                }
            }
            // Read again through the list, since the selection above may have detached it and left
            // item at the old element. The flag is kept even without autoFirst, so switching that
            // on while on air waits for the next time.
            if (inputs.at(i).listOnAirSeen != onAir)
                writable(i).listOnAirSeen = onAir;
            break;
        }
        case InputType::Title:
            changedAny |= tickTitle(i, nowMs, animating);
            break;
        default:
            break;
        }
    }
    if (changedAny)
        context_.changed(true);
}

bool TitlesArea::tickTitle(qsizetype index, qint64 nowMs, bool& animating)
{
    const QList<InputItem>& inputs = context_.state().inputs;
    auto writable = [this, index]() -> InputItem& { return context_.mutableState().inputs[index]; };
    bool changedAny = false;

    // Countdowns: an end is latched once, the text follows the countdown.
    bool counting = false;
    const QList<TitleField>& fields = inputs.at(index).titleData.fields;
    for (qsizetype f = 0; f < fields.size(); ++f) {
        const CountdownState& cd = fields.at(f).countdown;
        // A field without an enabled countdown keeps its text untouched.
        if (!cd.enabled)
            continue;
        // Stopping the countdown makes this condition false on the next frame, which is what
        // latches the end. It comes before the text is made, so the text of this same frame
        // already shows the full duration as elapsed.
        if (cd.runState == CountdownState::kRunning && titletext::countdownFinished(cd, nowMs)) {
            CountdownState& w = writable().titleData.fields[f].countdown;
            w.elapsedBefore = w.duration;
            w.runState = CountdownState::kStopped;
            w.finished = true;
            changedAny = true;
        }
        // Fetched anew because cd may still refer to the state before the end was written.
        const TitleField& field = inputs.at(index).titleData.fields.at(f);
        counting |= field.countdown.runState == CountdownState::kRunning;
        const QString text = titletext::countdownText(field.countdown, nowMs);
        // Frames that give the same text write nothing and leave the revision alone.
        if (text != field.text) {
            TitleData& data = writable().titleData;
            data.fields[f].text = text;
            ++data.revision;
            changedAny = true;
        }
    }

    // Animation.
    const TitleData& data = inputs.at(index).titleData;
    if (data.anim != TitleAnim::None) {
        // An animation of 500 ms started at 1000 still runs at 1499 and ends at 1500; one with
        // duration 0 ends on its first frame.
        if (nowMs - data.animStart < data.animDuration) {
            animating = true;
        } else {
            TitleData& w = writable().titleData;
            // Both values are copied before the reset below overwrites them.
            const TitleAnim ended = w.anim;
            const int channel = w.animChannel;
            w.anim = TitleAnim::None;
            w.animChannel = -1;
            ++w.revision;
            changedAny = true;
            const QUuid key = inputs.at(index).key;
            // A channel of -1 means no overlay waits for this animation. The key is compared
            // because the channel may hold another input by now. The title is already at rest when
            // overlayClear runs.
            if (ended == TitleAnim::Out && channel >= 0 && channel < kOverlayChannels
                && context_.state().overlays[std::size_t(channel)].key == key)
                context_.engine().overlayClear(channel);
        }
    }

    // Running: a countdown runs, else a ticker runs while the title is on air.
    const InputItem& item = inputs.at(index);
    bool running = counting;
    if (!running) {
        const TitleTemplate* tpl = templateOf(item, nullptr);
        // The on-air lookup comes last, so it is made only for templates with a ticker.
        running = tpl && hasTicker(*tpl) && inputOnAir(context_.state(), item.key);
    }
    // Written only when it flips, so a steady title does not report a change on each frame.
    if (running != item.titleData.running) {
        writable().titleData.running = running;
        changedAny = true;
    }
    return changedAny;
}

} // namespace tolv::titles
