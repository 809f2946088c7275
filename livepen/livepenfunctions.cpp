/*
 * Carries out the live pen functions and the live pen kind of AddInput. A call's input is found
 * first, then its value is parsed, and only then are the item's settings or its document in the
 * runtime changed, so a refused value leaves the settings as they were. Changes to settings and
 * drawings end in announce, which notifies the engine and then the runtime's listeners; drawing
 * mode and the window request go to the runtime without it. The handlers share one object that
 * holds references, so the context, runtime and picture provider must outlive them.
 */
#include "livepen/livepenfunctions.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/functiontable.h"
#include "engine/model/inputitem.h"
#include "engine/model/switcherstate.h"
#include "engine/settings/settings.h"
#include "engine/valuetext.h"
#include "livepen/runtime.h"

#include <algorithm>
#include <cmath>

namespace tolv::livepen {

namespace {

// AddInput and LivePenDraw refuse a width outside these limits, while LivePenWidth clamps to them.
constexpr double kMinWidth = 1;
constexpr double kMaxWidth = 64;
constexpr int kMaxFade = 60;

FunctionResult ok()
{
    return FunctionResult::success();
}

FunctionResult fail(const QString& message)
{
    return FunctionResult::failure(message);
}

// The pattern holds %1 for the minimum and %2 for the maximum: "Width must be %1-%2." becomes
// "Width must be 1-64."
QString widthRange(const char* pattern)
{
    return QString::fromLatin1(pattern).arg(kMinWidth).arg(kMaxWidth);
}

// Empty is the opposite of current; "True", "On", "1", "False", "Off", "0" in any case.
bool parseToggleValue(const QString& text, bool current, bool* out)
{
    if (text.trimmed().isEmpty()) {
        *out = !current;
        return true;
    }
    return parseBoolText(text, *out);
}

// A whole decimal number of seconds, 0 to 60.
bool parseFade(const QString& text, int* out)
{
    bool isNumber = false;
    // Empty text and fractions such as "2.5" are no whole number and fail. The output is written
    // only after the checks, so callers can pass the setting itself.
    const int seconds = text.trimmed().toInt(&isNumber, 10);
    if (!isNumber || seconds < 0 || seconds > kMaxFade)
        return false;
    *out = seconds;
    return true;
}

// Also decides which tools LivePenTool remembers as the one to return to.
bool drawsStrokes(Tool tool)
{
    return tool != Tool::Eraser && tool != Tool::Laser;
}

class Functions {
public:
    Functions(AreaContext& context, Runtime& runtime, const PictureProvider& pictures)
        : context_(context), runtime_(runtime), pictures_(pictures)
    {
    }

    FunctionResult addInput(const FunctionCall& call, const FunctionHandler& previous);

    // Runs change on the call's live pen input.
    FunctionResult withLivePenInput(const FunctionCall& call, const std::function<FunctionResult(InputItem&)>& change);

    // The input's drawing, made when missing, with the output's aspect.
    std::shared_ptr<Document> drawing(const InputItem& item)
    {
        const std::shared_ptr<Document> document = runtime_.document(item.key);
        const QSize size = context_.settings().display.outputSize;
        // Avoids a division by zero; without a usable height the document keeps the aspect it has.
        if (size.height() >= 1)
            document->setAspect(double(size.width()) / double(size.height()));
        return document;
    }

    FunctionResult announce(const InputItem& item)
    {
        // Copied first, so that nothing is read through item after changed() has run.
        const QUuid key = item.key;
        context_.changed(true);
        emit runtime_.changed(key);
        return ok();
    }

    // The call's stroke; an untrusted caller's is bounded as a hand draws.
    FunctionResult draw(InputItem& item, const FunctionCall& call);
    FunctionResult laser(InputItem& item, const QString& value);
    FunctionResult width(InputItem& item, const QString& value);
    FunctionResult background(InputItem& item, const QString& value);
    FunctionResult freeze(InputItem& item, const QString& value);
    FunctionResult unfreeze(InputItem& item);

    AreaContext& context() { return context_; }
    Runtime& runtime() { return runtime_; }

private:
    InputItem* findTarget(const QString& input, QString* error);

    AreaContext& context_;
    Runtime& runtime_;
    // A reference, so a provider set after registration is used as well.
    const PictureProvider& pictures_;
};

// Finds the input a call means. A named input is taken or refused, with no fallback. Without a
// name the search goes through preview, program, the overlay channels from the highest index down,
// and last the input list. With live pens On at overlay indexes 0 and 2, and none in preview or
// program, index 2 is taken.
InputItem* Functions::findTarget(const QString& input, QString* error)
{
    const QString text = input.trimmed();
    if (!text.isEmpty()) {
        const QUuid key = context_.resolveInput(text, error);
        InputItem* item = key.isNull() ? nullptr : context_.mutableInput(key);
        if (!item)
            return nullptr;
        if (item->type != InputType::LivePen) {
            *error = QStringLiteral("Input %1 is not a Telestrator (Live Pen) input.").arg(text);
            return nullptr;
        }
        return item;
    }
    const SwitcherState& state = context_.state();
    // Gives null for an input of another kind too, so the search moves on instead of failing.
    const auto livePen = [this](const QUuid& key) -> InputItem* {
        InputItem* item = key.isNull() ? nullptr : context_.mutableInput(key);
        return item && item->type == InputType::LivePen ? item : nullptr;
    };
    if (InputItem* item = livePen(state.preview))
        return item;
    if (InputItem* item = livePen(state.program))
        return item;
    for (int channel = kOverlayChannels - 1; channel >= 0; --channel) {
        const OverlayChannel& overlay = state.overlays[std::size_t(channel)];
        // A channel in any other state is passed over, even if it holds a live pen input.
        if (overlay.state != OverlayChannel::On)
            continue;
        if (InputItem* item = livePen(overlay.key))
            return item;
    }
    // The last resort is the first live pen input of the list, whether or not it is shown.
    for (InputItem& item : context_.mutableState().inputs) {
        if (item.type == InputType::LivePen)
            return &item;
    }
    *error = QStringLiteral("There is no Telestrator (Live Pen) input.");
    return nullptr;
}

FunctionResult Functions::withLivePenInput(const FunctionCall& call,
                                           const std::function<FunctionResult(InputItem&)>& change)
{
    QString error;
    InputItem* item = findTarget(call.input, &error);
    if (!item)
        return fail(error);
    // The reference is into the engine's mutable state: change must use it during the call and not
    // keep it.
    return change(*item);
}

FunctionResult Functions::addInput(const FunctionCall& call, const FunctionHandler& previous)
{
    // split() gives at least one part even for an empty value, so constFirst() below is valid.
    const QStringList parts = call.value.trimmed().split(QLatin1Char('|'));
    if (!isApiType(parts.constFirst()))
        return previous(call);

    // Built apart from the list and appended only at the end, so a bad option leaves no half-made
    // input behind.
    InputItem item;
    item.key = QUuid::createUuid();
    item.type = InputType::LivePen;
    item.title = displayName();
    Settings& pen = item.livePen;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString part = parts.at(i).trimmed();
        if (part.isEmpty())
            continue;
        // Only the first "=" separates, so "Title=A=B" gives the title "A=B". A part without one
        // is a name with an empty value.
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        const QString name = (equals < 0 ? part : part.left(equals)).trimmed();
        const QString value = equals < 0 ? QString() : part.mid(equals + 1).trimmed();
        if (isAnyWord(name, {"Background"})) {
            if (value.isEmpty() || isAnyWord(value, {"None"}))
                continue;
            QString error;
            const QUuid key = context_.resolveInput(value, &error);
            if (key.isNull())
                return fail(error);
            // Needs no test for being its own background: the new input is not in the list yet.
            pen.background = key;
        } else if (isAnyWord(name, {"Name", "Title"})) {
            if (!value.isEmpty())
                item.title = value;
        } else if (isAnyWord(name, {"Tool"})) {
            if (!parseTool(value, &pen.tool))
                return fail(QStringLiteral("Unknown tool: %1").arg(value));
        } else if (isAnyWord(name, {"Colour", "Color"})) {
            if (!parseColour(value, &pen.colour))
                return fail(QStringLiteral("Invalid colour: %1").arg(value));
        } else if (isAnyWord(name, {"Width"})) {
            const std::optional<double> width = parseDecimalIn(value, kMinWidth, kMaxWidth);
            if (!width)
                return fail(widthRange("Width must be %1-%2."));
            pen.width = *width;
        } else if (isAnyWord(name, {"Fade"})) {
            if (!parseFade(value, &pen.fade))
                return fail(QStringLiteral("Fade must be 0-60 seconds."));
        } else if (isAnyWord(name, {"SaveDrawing"})) {
            // Empty is refused here, whereas LivePenSaveDrawing reads it as a toggle.
            if (value.isEmpty() || !parseBoolText(value, pen.saveDrawing))
                return fail(QStringLiteral("SaveDrawing must be True or False."));
        } else {
            // A misspelt option fails the whole call rather than being passed over.
            return fail(QStringLiteral("Unknown Telestrator option: %1").arg(name));
        }
    }

    // The switches of new inputs; a live pen input has no sound, so the
    // sound defaults of other new inputs do not apply.
    if (FunctionResult added = context_.appendNewInput(std::move(item), NewInputSound::None); !added.ok)
        return added;
    return ok();
}

FunctionResult Functions::draw(InputItem& item, const FunctionCall& call)
{
    const QStringList parts = call.value.split(QLatin1Char(';'));
    // Tool, colour and width may be empty but keep their places: "Pen;;8;0.1,0.2;0.6,0.7" draws a
    // two-point stroke 8 wide in the input's own colour.
    if (parts.size() < 4)
        return fail(QStringLiteral("Value must be \"Tool;Colour;Width;x,y;x,y;...\"."));
    // A copy, so the tool, colour and width of this stroke do not become the input's settings.
    Settings pen = item.livePen;
    const QString tool = parts.at(0).trimmed();
    if (!tool.isEmpty() && !parseTool(tool, &pen.tool))
        return fail(QStringLiteral("Unknown tool: %1").arg(tool));
    // Tested on the resulting tool: an empty first part is refused as well while the input itself
    // is set to the eraser or the laser.
    if (!drawsStrokes(pen.tool))
        return fail(QStringLiteral("LivePenDraw draws strokes and shapes (not the eraser or the laser)."));
    const QString colour = parts.at(1).trimmed();
    if (!colour.isEmpty() && !parseColour(colour, &pen.colour))
        return fail(QStringLiteral("Invalid colour: %1").arg(colour));
    const QString widthText = parts.at(2).trimmed();
    if (!widthText.isEmpty()) {
        const std::optional<double> width = parseDecimalIn(widthText, kMinWidth, kMaxWidth);
        if (!width)
            return fail(widthRange("Width must be %1-%2."));
        pen.width = *width;
    }

    QList<Point> points;
    for (qsizetype i = 3; i < parts.size(); ++i) {
        const QString text = parts.at(i).trimmed();
        if (text.isEmpty())
            continue;
        const QStringList fields = text.split(QLatin1Char(','));
        // value() instead of at(), because the number of fields is checked only below: "0.5" has
        // no second field.
        const std::optional<double> x = parseDecimalIn(fields.value(0), -0.5, 1.5);
        const std::optional<double> y = parseDecimalIn(fields.value(1), -0.5, 1.5);
        // With two fields there is no pressure to parse, so it counts as read and the point
        // carries -1. With three, toFloat() decides.
        bool pressureRead = fields.size() == 2;
        const float pressure = fields.size() == 3 ? fields.at(2).trimmed().toFloat(&pressureRead) : -1.0f;
        if (fields.size() < 2 || fields.size() > 3 || !x || !y || !pressureRead)
            return fail(QStringLiteral("Invalid point: %1 (x,y[,pressure], 0..1)").arg(text));
        points.append({float(*x), float(*y), pressure, 0});
    }
    // Blank parts were skipped, so the count of parts above is not enough: "Pen;;;;" has five
    // parts but no point.
    const qsizetype needed = isShape(pen.tool) ? 2 : 1;
    if (points.size() < needed)
        return fail(QStringLiteral("Not enough points for %1.").arg(toolName(pen.tool)));
    // Taken before a shape is reduced to its two ends: one given with 50 points stores 2 but costs
    // the caller's pace 50.
    const qsizetype given = points.size();
    if (isShape(pen.tool))
        points = {points.constFirst(), points.constLast()};

    // Fetched only once the value has been parsed, so a malformed call does not create a document.
    // Its aspect is needed for the length below.
    const std::shared_ptr<Document> document = drawing(item);
    const qint64 now = context_.now();
    // What comes from a caller on the network without a password enters
    // as a page's strokes do: a whole stroke within a page stroke's bounds
    // and the caller's pace, or nothing.
    if (call.untrustedPeer) {
        // The checks that cost nothing come first and the pace last, so a stroke refused for its
        // size or length takes no points from the caller.
        if (points.size() > InkBounds::kMaxPointsPerStroke)
            return fail(InkBounds::strokeFullText());
        // Shapes need no length check: at 16:9, two points within -0.5 ... 1.5 are at most about
        // 4,406 pixels apart.
        if (!isShape(pen.tool)) {
            // Starts on the first point, so the first round of the loop measures it against itself
            // and adds 0.
            InkBounds::Ink ink{InkBounds::kept(QPointF(points.constFirst().x, points.constFirst().y)), 0};
            for (const Point& point : std::as_const(points)) {
                if (!ink.extend(QPointF(point.x, point.y), document->aspect))
                    return fail(InkBounds::strokeLongText());
            }
        }
        if (!runtime_.inkBounds().take(call.peer, given, now))
            return fail(InkBounds::tooFastText());
    }
    // Zero means that the document took no stroke; nothing is announced then.
    if (document->addStroke(pen, points, now) == 0)
        return fail(QStringLiteral("The drawing is full."));
    return announce(item);
}

FunctionResult Functions::laser(InputItem& item, const QString& value)
{
    Settings& pen = item.livePen;
    bool on = false;
    // The toggle is relative to the laser alone: with any other tool chosen, an empty value
    // switches the laser on.
    if (!parseToggleValue(value, pen.tool == Tool::Laser, &on))
        return fail(QStringLiteral("Value must be True or False (empty = toggle)."));
    // When the laser is already as asked, neither branch runs and the tools stay as they are.
    // Saving the tool again while the laser is on would overwrite lastTool with the laser itself.
    if (on && pen.tool != Tool::Laser) {
        // The eraser leaves lastTool as it was: the laser returns to the
        // drawing tool used before the eraser.
        if (pen.tool != Tool::Eraser)
            pen.lastTool = pen.tool;
        pen.tool = Tool::Laser;
    } else if (!on && pen.tool == Tool::Laser) {
        // A lastTool that is itself the laser would leave the laser on, so the pen takes its
        // place.
        pen.tool = pen.lastTool == Tool::Laser ? Tool::Pen : pen.lastTool;
    }
    return announce(item);
}

FunctionResult Functions::width(InputItem& item, const QString& value)
{
    const QString text = value.trimmed();
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    // A leading sign makes the number a change. From a width of 8, "+4" gives 12 and "-10" gives
    // -2, which is clamped to 1; a plain "100" is clamped to 64.
    const bool change = text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'));
    const double result = change ? item.livePen.width + number : number;
    if (!isNumber || !std::isfinite(result))
        return fail(widthRange("Value must be a width %1-%2 or +n / -n."));
    item.livePen.width = std::clamp(result, kMinWidth, kMaxWidth);
    return announce(item);
}

FunctionResult Functions::background(InputItem& item, const QString& value)
{
    const QString text = value.trimmed();
    // Stays null for empty text and "None", which removes the background.
    QUuid key;
    if (!text.isEmpty() && !isAnyWord(text, {"None"})) {
        QString error;
        key = context_.resolveInput(text, &error);
        if (key.isNull())
            return fail(error);
        if (key == item.key)
            return fail(QStringLiteral("A Telestrator input cannot be its own background."));
    }
    item.livePen.background = key;
    return announce(item);
}

// Takes a still picture of another input into the drawing's document. The source is the named
// input, else the background, else program, else preview, skipping this input in the last two. A
// name that does not resolve fails instead of falling back.
FunctionResult Functions::freeze(InputItem& item, const QString& value)
{
    const Engine& engine = context_.engine();
    const SwitcherState& state = context_.state();
    const QString text = value.trimmed();
    QUuid source;
    if (!text.isEmpty()) {
        QString error;
        source = context_.resolveInput(text, &error);
        if (source.isNull())
            return fail(error);
    } else if (!item.livePen.background.isNull() && engine.input(item.livePen.background)) {
        // Reached only while the background input still exists; a key left from a removed one
        // falls through to program.
        source = item.livePen.background;
    } else if (!state.program.isNull() && state.program != item.key) {
        source = state.program;
    } else if (!state.preview.isNull() && state.preview != item.key) {
        source = state.preview;
    } else {
        return fail(QStringLiteral("Value must name the input to freeze."));
    }
    if (source == item.key)
        return fail(QStringLiteral("A Telestrator input cannot freeze itself."));

    // The runtime's grabber is asked first and the provider only when that gives no picture.
    // Either may be unset.
    QImage picture = runtime_.frameGrabber ? runtime_.frameGrabber(source) : QImage();
    if (picture.isNull() && pictures_)
        picture = pictures_(source);
    if (picture.isNull())
        return fail(QStringLiteral("Input %1 has no picture to freeze.").arg(engine.numberOf(source)));
    // Stretched to fill the output, so a 4:3 picture loses its proportions on a 16:9 output.
    // Without a usable output size the picture keeps its own.
    const QSize size = context_.settings().display.outputSize;
    if (size.width() >= 1 && size.height() >= 1 && picture.size() != size)
        picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    drawing(item)->setFrozen(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    item.livePen.frozen = true;
    item.livePen.freezeSource = source;
    return announce(item);
}

// A null image takes the picture out of the document. freezeSource keeps naming the input that was
// frozen last.
FunctionResult Functions::unfreeze(InputItem& item)
{
    drawing(item)->setFrozen(QImage());
    item.livePen.frozen = false;
    return announce(item);
}

} // namespace

void registerLivePenFunctions(FunctionTable& table, AreaContext& context, Runtime& runtime,
                              const PictureProvider& pictures)
{
    // Shared by the handlers below, which keep it alive after this function has returned.
    const auto f = std::make_shared<Functions>(context, runtime, pictures);
    const auto reg = [&table](const char* name, FunctionHandler handler) {
        table.add(FunctionGroup::LivePen, QLatin1String(name), std::move(handler));
    };
    // A function on the call's live pen input.
    const auto on = [f](std::function<FunctionResult(Functions&, InputItem&, const QString& value)> change) {
        return [f, change](const FunctionCall& call) {
            // The inner lambda captures call by reference, which holds because withLivePenInput
            // runs it before returning.
            return f->withLivePenInput(call, [&](InputItem& item) { return change(*f, item, call.value); });
        };
    };
    // A switch of the input's live pen settings.
    const auto toggle = [on](bool Settings::*field) {
        return on([field](Functions& f, InputItem& item, const QString& value) {
            bool result = false;
            // Parsed into a local, so the setting changes only when the text was understood.
            if (!parseToggleValue(value, item.livePen.*field, &result))
                return fail(QStringLiteral("Value must be True or False (empty = toggle)."));
            item.livePen.*field = result;
            return f.announce(item);
        });
    };
    const auto drawingMode = [on](int mode) {
        return on([mode](Functions& f, InputItem& item, const QString&) {
            // A mode of 1 switches on, 0 switches off, and a negative one gives the opposite of
            // the runtime's present mode.
            const bool active = mode < 0 ? !f.runtime().inDrawingMode(item.key) : mode == 1;
            f.runtime().setDrawingMode(item.key, active);
            f.context().changed(true);
            return ok();
        });
    };

    // Live pen inputs come first; every other kind goes to the AddInput
    // registered before (the engine's, or an earlier area's wrapper).
    if (const FunctionEntry* entry = table.find(QStringLiteral("addinput")); entry && entry->handler) {
        // The earlier handler is copied into the new one, which passes on calls for other kinds;
        // name and transition are carried over. AddInput must therefore be in the table before
        // this runs, or live pen inputs cannot be added through it.
        table.add(
            FunctionGroup::LivePen, entry->name,
            [f, previous = entry->handler](const FunctionCall& call) { return f->addInput(call, previous); },
            entry->transition, FunctionTable::Replaces);
    }

    reg("LivePenClear", on([](Functions& f, InputItem& item, const QString&) {
            f.drawing(item)->clear();
            return f.announce(item);
        }));
    reg("LivePenUndo", on([](Functions& f, InputItem& item, const QString&) {
            // With nothing to undo the call fails without a notice, as the drawing is unchanged.
            if (!f.drawing(item)->undo())
                return fail(QStringLiteral("Nothing to undo."));
            return f.announce(item);
        }));
    reg("LivePenRedo", on([](Functions& f, InputItem& item, const QString&) {
            if (!f.drawing(item)->redo())
                return fail(QStringLiteral("Nothing to redo."));
            return f.announce(item);
        }));
    // Registered without the helper above, because draw needs the whole call: its peer and whether
    // that peer is untrusted, not just the value.
    reg("LivePenDraw", [f](const FunctionCall& call) {
        return f->withLivePenInput(call, [&](InputItem& item) { return f->draw(item, call); });
    });
    reg("LivePenTool", on([](Functions& f, InputItem& item, const QString& value) {
            Tool tool = Tool::Pen;
            if (!parseTool(value, &tool))
                return fail(QStringLiteral(
                    "Value must be Pen, Highlighter, Arrow, Line, Ellipse, Rectangle, Eraser or Laser."));
            item.livePen.tool = tool;
            // The eraser and the laser are not remembered, so lastTool keeps a tool that draws for
            // the return from them.
            if (drawsStrokes(tool))
                item.livePen.lastTool = tool;
            return f.announce(item);
        }));
    reg("LivePenLaser", on([](Functions& f, InputItem& item, const QString& value) { return f.laser(item, value); }));
    // Kept in a variable because it is registered under both spellings.
    const FunctionHandler colour = on([](Functions& f, InputItem& item, const QString& value) {
        QColor chosen;
        if (!parseColour(value, &chosen))
            return fail(QStringLiteral("Value must be #RRGGBB, a palette number 1-9 or a palette name."));
        item.livePen.colour = chosen;
        // Choosing a colour while erasing goes back to drawing with the last drawing tool; the
        // laser stays chosen.
        if (item.livePen.tool == Tool::Eraser)
            item.livePen.tool = item.livePen.lastTool;
        return f.announce(item);
    });
    reg("LivePenColour", colour);
    reg("LivePenColor", colour);
    reg("LivePenWidth", on([](Functions& f, InputItem& item, const QString& value) { return f.width(item, value); }));
    reg("LivePenFade", on([](Functions& f, InputItem& item, const QString& value) {
            if (!parseFade(value, &item.livePen.fade))
                return fail(QStringLiteral("Value must be 0-60 seconds (0 = off)."));
            return f.announce(item);
        }));
    reg("LivePenPressure", toggle(&Settings::pressure));
    reg("LivePenSmoothing", toggle(&Settings::smoothing));
    reg("LivePenSaveDrawing", toggle(&Settings::saveDrawing));
    reg("LivePenBackground",
        on([](Functions& f, InputItem& item, const QString& value) { return f.background(item, value); }));
    reg("LivePenFreeze", on([](Functions& f, InputItem& item, const QString& value) { return f.freeze(item, value); }));
    reg("LivePenLive", on([](Functions& f, InputItem& item, const QString&) { return f.unfreeze(item); }));
    reg("LivePenFreezeToggle", on([](Functions& f, InputItem& item, const QString& value) {
            // The value names a source and matters only when freezing; it is ignored on the way
            // back to live.
            return item.livePen.frozen ? f.unfreeze(item) : f.freeze(item, value);
        }));
    reg("LivePenDrawingOn", drawingMode(1));
    reg("LivePenDrawingOff", drawingMode(0));
    reg("LivePenDrawingOnOff", drawingMode(-1));
    // Only sends a request to whoever listens to the signal. No setting or stroke changes, so
    // nothing is announced.
    reg("LivePenWindowShowHide", on([](Functions& f, InputItem& item, const QString&) {
            emit f.runtime().windowToggleRequested(item.key);
            return ok();
        }));
}

} // namespace tolv::livepen
