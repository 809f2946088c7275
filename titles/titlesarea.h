#pragma once
// tolv::titles::TitlesArea: title inputs in the engine. It answers the 35
// title functions (titlefunctions.h, titlepresets.h), plays a title's in and
// out animation when it goes on or off an overlay channel, and runs the
// title step of the frame tick before the fade:
// - photo and presentation inputs that play advance every `slideSeconds`
//   (a change of `playing` restarts the interval), the first again after the
//   last when they loop, else they stop completed;
// - a video list with AutoFirst that goes on air takes its first item that
//   is on;
// - countdowns run and end (latched once), and a field's text follows its
//   countdown; an animation that ended returns the title to rest, and an out
//   animation started by an overlay channel switches that channel off when it
//   still holds the title;
// - a title's `running` flag: some countdown runs, or (with none) its
//   template has a ticker and the title is on air.
// The step calls changed(true) at most once per frame.
//
// Every title function finds its input and field through withTitleField or
// withTitleInput: a success raises the title's revision and calls
// changed(true) once; a failure changes nothing of what they guard.
//
// Threads: GUI thread only, with its engine.

#include "engine/area.h"
#include "engine/model/titles/titledata.h"

#include <functional>

namespace tolv::titles {

class TitlesArea final : public Area {
public:
    explicit TitlesArea(AreaContext& context) : context_(context) {}

    QString name() const override { return QStringLiteral("titles"); }
    void registerFunctions(FunctionTable& table) override;
    void tick(TickStep step, qint64 nowMs, bool& moved) override;
    // A title put on an overlay channel plays its in animation.
    void overlayIn(const QUuid& key) override;
    // A title taken off an overlay channel plays its out animation first:
    // true while it runs (the channel stays on until the step ends it).
    bool overlayOut(int channel) override;

    // Starts the template's in (In) or out (Out) animation on a title input:
    // None when the template is missing or has no such motion. The channel
    // of an out animation is kept; an in animation forgets it. Raises the
    // revision; the caller marks the change.
    void startTitleAnim(InputItem& item, TitleAnim anim) const;

    // The frame step at nowMs; sets animating while a title animation runs.
    void tickTitles(qint64 nowMs, bool& animating);

    using FieldAction = std::function<FunctionResult(InputItem& item, TitleField& field)>;
    using InputAction = std::function<FunctionResult(InputItem& item)>;
    // Runs fn on the title input and the field the call addresses (Input,
    // SelectedName, else SelectedIndex among the fields of `kind`; a Text
    // field named for a Colour function counts).
    FunctionResult withTitleField(const FunctionCall& call, TitleFieldKind kind, const FieldAction& fn);
    // Runs fn on the title input the call addresses.
    FunctionResult withTitleInput(const FunctionCall& call, const InputAction& fn);

    // The title input a call addresses (empty Input: the preview), or null
    // with the message in *error.
    InputItem* titleInput(const FunctionCall& call, QString* error) const;

    AreaContext& context() const { return context_; }

private:
    // Raises the title's revision and marks the change of a successful call.
    FunctionResult finish(InputItem& item, const FunctionResult& result) const;
    // The frame step of the title input at that index; true when it changed.
    bool tickTitle(qsizetype index, qint64 nowMs, bool& animating);

    AreaContext& context_;
};

} // namespace tolv::titles
