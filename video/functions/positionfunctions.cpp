// Position properties and picture switches: one property of an input's own
// position or of a layer's position by name, the crop rectangle, the
// functions that set the input's own zoom, pan and crop, and the mirror,
// sharpen and deinterlace switches of the input item.
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "engine/settings/settings.h"
#include "engine/valuetext.h"
#include "video/positionmath.h"
#include "video/functions/videofunctions.h"

#include <algorithm>
#include <functional>

namespace tolv::video {

namespace {

// All registrations in this file pass through here, so every function lands in the Video group.
// The handler is taken by value and moved on into the table, which keeps it for later calls.
void add(FunctionTable& table, const QString& name, FunctionHandler handler)
{
    table.add(FunctionGroup::Video, name, std::move(handler));
}

// The value as a real number from lower to upper, else the message.
FunctionResult realIn(const std::optional<double>& value, double lower, double upper, const QString& message,
                      const std::function<void(double)>& write)
{
    // Unreadable text and a number out of range end the same way: the message is returned and
    // write is not called, so the property keeps its old value. Both bounds themselves are
    // accepted. A not-a-number would pass both comparisons, so the value has to come from
    // parseRealText, which lets only finite numbers through.
    if (!value || *value < lower || *value > upper)
        return FunctionResult::failure(message);
    write(*value);
    return FunctionResult::success();
}

// A position back to its default: the input's own position crops, a layer's
// does not.
VideoPosition defaultPosition(int n)
{
    return n == 0 ? VideoPosition() : defaultLayerPosition();
}

} // namespace

// Position 0 is the input's own and n from 1 up is a layer, stored one place lower: n = 1 gives
// layers[0]. The index is used as it comes, so n must be 0 to the number of layers. The reference
// points into the item, so writing through it changes the item directly.
VideoPosition& positionOf(InputItem& item, int n)
{
    return n == 0 ? item.video.position : item.video.layers[std::size_t(n - 1)].position;
}

// Tries the names group by group; the first match checks its value, writes and returns, so one
// call handles one property. Every failure returns before anything is written. withVideoInput
// depends on that, since it reports no change after a failed edit.
FunctionResult setPositionProperty(AreaContext& context, InputItem& item, int n, const QString& property,
                                   const QString& value)
{
    VideoPosition& p = positionOf(item, n);
    const bool layer = n != 0;
    // Read once for all the numeric properties. Text that is no number is not yet an error here:
    // Crop, Border, the colours and Reset do not use v, and only realIn turns the missing value
    // into a message.
    const std::optional<double> v = parseRealText(value);
    // Puts the name as the caller gave it into the message, so Rotate and RotateZ, which write the
    // same field, are each reported under their own name.
    const auto named = [&property](const char* text) { return QString::fromLatin1(text).arg(property); };

    if (isWord(property, "Zoom")) {
        return realIn(v, 0.0, 5.0, QStringLiteral("Zoom must be 0 to 5."), [&p](double z) {
            // 0 stands for the full size here.
            p.zoomX = p.zoomY = z == 0.0 ? 1.0 : z;
        });
    }
    // A single axis is stored as given: 0 stays 0 here, while Zoom above turns 0 into 1 for both
    // axes.
    const std::pair<const char*, double VideoPosition::*> zooms[]
        = {{"ZoomX", &VideoPosition::zoomX}, {"ZoomY", &VideoPosition::zoomY}};
    for (const auto& [word, field] : zooms) {
        if (isWord(property, word))
            return realIn(v, 0.0, 5.0, named("%1 must be 0 to 5."), [&p, f = field](double z) { p.*f = z; });
    }
    const std::pair<const char*, double VideoPosition::*> pans[]
        = {{"PanX", &VideoPosition::panX}, {"PanY", &VideoPosition::panY}};
    for (const auto& [word, field] : pans) {
        if (isWord(property, word))
            return realIn(v, -2.0, 2.0, named("%1 must be -2 to 2."), [&p, f = field](double x) { p.*f = x; });
    }
    const std::pair<const char*, double VideoPosition::*> rotations[] = {{"RotateX", &VideoPosition::rotateX},
                                                                         {"RotateY", &VideoPosition::rotateY},
                                                                         {"RotateZ", &VideoPosition::rotateZ},
                                                                         {"Rotate", &VideoPosition::rotateZ}};
    for (const auto& [word, field] : rotations) {
        if (isWord(property, word)) {
            return realIn(v, -360.0, 360.0, named("%1 must be -360 to 360 degrees."),
                          [&p, f = field](double x) { p.*f = x; });
        }
    }
    const std::pair<const char*, double VideoPosition::*> edges[] = {{"CropX1", &VideoPosition::cropX1},
                                                                     {"CropY1", &VideoPosition::cropY1},
                                                                     {"CropX2", &VideoPosition::cropX2},
                                                                     {"CropY2", &VideoPosition::cropY2}};
    for (const auto& [word, field] : edges) {
        if (isWord(property, word)) {
            // A layer's crop is switched on with its edge; the input's own stays as it is.
            return realIn(v, 0.0, 1.0, named("%1 must be 0 to 1."), [&p, layer, f = field](double x) {
                p.*f = x;
                // Any accepted edge switches the crop on, 0 and 1 included. A rejected one leaves
                // the switch alone, because realIn does not run this function then.
                if (layer)
                    p.crop = true;
            });
        }
    }
    if (isWord(property, "Crop")) {
        bool on = false;
        if (!parseBoolText(value, on))
            return FunctionResult::failure(QStringLiteral("Crop must be True or False."));
        p.crop = on;
        return FunctionResult::success();
    }
    // Layers are turned away before the value is looked at, so a layer gets this message even when
    // its value is wrong too.
    if (isWord(property, "SourceRotation") || isWord(property, "Rotate90")) {
        if (layer)
            return FunctionResult::failure(QStringLiteral("Source rotation belongs to the Main position."));
        if (isWord(property, "Rotate90")) {
            // The value is ignored; each call adds a quarter turn. The remainder wraps the last
            // step, 270 + 90 = 360, back to 0, which keeps the field among the four angles
            // SourceRotation accepts.
            p.sourceRotation = (p.sourceRotation + 90) % 360;
            return FunctionResult::success();
        }
        const std::optional<int> degrees = parseIntText(value);
        // Only these four exact angles pass: -90 and 360 are refused rather than wrapped round.
        if (!degrees || (*degrees != 0 && *degrees != 90 && *degrees != 180 && *degrees != 270))
            return FunctionResult::failure(QStringLiteral("SourceRotation must be 0, 90, 180 or 270."));
        p.sourceRotation = *degrees;
        return FunctionResult::success();
    }
    if (isWord(property, "Border")) {
        // The reverse of source rotation: here the input's own position is refused and layers are
        // accepted.
        if (!layer)
            return FunctionResult::failure(QStringLiteral("Borders belong to layers 1-10."));
        bool on = false;
        if (!parseBoolText(value, on))
            return FunctionResult::failure(QStringLiteral("Border must be True or False."));
        p.border = on;
        return FunctionResult::success();
    }
    if (isWord(property, "BorderColour") || isWord(property, "BorderColor")) {
        const QColor c = parseColourText(value);
        if (!c.isValid())
            return FunctionResult::failure(QStringLiteral("Invalid colour: %1").arg(value));
        p.borderColour = c;
        return FunctionResult::success();
    }
    const std::pair<const char*, double VideoPosition::*> borders[]
        = {{"BorderThickness", &VideoPosition::borderThickness}, {"BorderRadius", &VideoPosition::borderRadius}};
    for (const auto& [word, field] : borders) {
        if (isWord(property, word)) {
            return realIn(v, 0.0, 1000.0, named("%1 must be 0 to 1000 pixels."),
                          [&p, f = field](double x) { p.*f = x; });
        }
    }
    // One side of the pixel rectangle; the others stay where they are.
    const std::pair<const char*, int> pixels[] = {{"X", 0}, {"Y", 1}, {"Width", 2}, {"Height", 3}};
    for (const auto& [word, side] : pixels) {
        if (!isWord(property, word))
            continue;
        // These four properties are given in pixels of the output, so the current position is
        // turned into a rectangle at this frame size, one side is changed, and setPixelRect writes
        // the result back at the same size.
        const QSize frame = context.settings().display.outputSize;
        return realIn(v, -4096.0, 4096.0, named("%1 must be -4096 to 4096 pixels."),
                      [&p, frame, side = side](double x) {
                          const double w = frame.width(), h = frame.height();
                          QRectF rect = pixelRect(p, w, h);
                          // The move functions keep the size and the set functions keep the left
                          // or top edge. With a rectangle from 100 to 500 across, X = 50 gives 50
                          // to 450, while Width = 200 gives 100 to 300.
                          if (side == 0)
                              rect.moveLeft(x);
                          else if (side == 1)
                              rect.moveTop(x);
                          else if (side == 2)
                              rect.setWidth(x);
                          else
                              rect.setHeight(x);
                          setPixelRect(p, rect, w, h);
                      });
    }
    if (isWord(property, "Reset")) {
        // Only layers can carry a template position, so the record stays null for the input's own
        // position and the test below falls through to the default.
        const VideoLayer* record = layer ? &item.video.layers[std::size_t(n - 1)] : nullptr;
        // Replaces the whole position, not just zoom and pan: crop, rotation and border settings
        // go back as well. A layer with a template position returns to that one, others to the
        // plain default.
        p = record && record->templatePosition ? *record->templatePosition : defaultPosition(n);
        return FunctionResult::success();
    }
    return FunctionResult::failure(QStringLiteral("Unknown position property: %1").arg(property));
}

FunctionResult setCropRectangle(VideoPosition& position, const QString& text, bool switchOn)
{
    const std::optional<std::array<double, 4>> edges = parseFourReals(text);
    // All four edges are checked before the first is stored, so a text such as 0,0,1.2,1 leaves
    // the old rectangle whole instead of half replaced.
    if (!edges || std::any_of(edges->cbegin(), edges->cend(), [](double e) { return e < 0.0 || e > 1.0; }))
        return FunctionResult::failure(QStringLiteral("Value must be X1,Y1,X2,Y2 (each 0 to 1)."));
    position.cropX1 = (*edges)[0];
    position.cropY1 = (*edges)[1];
    position.cropX2 = (*edges)[2];
    position.cropY2 = (*edges)[3];
    // When switchOn is false the crop switch keeps its state, whether on or off; only the edges
    // change.
    if (switchOn)
        position.crop = true;
    return FunctionResult::success();
}

// The handlers keep a pointer to the context and use it on every call, so the context must outlive
// the table's handlers.
void registerPositionFunctions(FunctionTable& table, AreaContext& context)
{
    AreaContext* ctx = &context;
    // The picture switches belong to the input item; they cannot fail once
    // the input is found.
    const std::pair<const char*, bool InputItem::*> switches[] = {{"Mirror", &InputItem::mirror},
                                                                  {"Sharpen", &InputItem::sharpen},
                                                                  {"Deinterlace", &InputItem::deinterlaceBlend}};
    // Three words with two states each make six functions, from MirrorOn to DeinterlaceOff. The
    // field and the state are copied into each handler, because the loop variables are gone by the
    // time it runs.
    for (const auto& [word, field] : switches) {
        for (const bool on : {true, false}) {
            add(table, QLatin1String(word) + (on ? QLatin1String("On") : QLatin1String("Off")),
                [ctx, f = field, on](const FunctionCall& call) {
                    return withVideoInput(*ctx, call, [f, on](InputItem& item) {
                        item.*f = on;
                        return FunctionResult::success();
                    });
                });
        }
    }

    // The input's own position; the value is read once the input is found.
    for (const char* property : {"Zoom", "PanX", "PanY", "CropX1", "CropY1", "CropX2", "CropY2"}) {
        const QString name = QLatin1String(property);
        // The outer handler owns a copy of the name since it runs long after this loop. The inner
        // one may hold references, because withVideoInput runs it before returning.
        add(table, QStringLiteral("Set") + name, [ctx, name](const FunctionCall& call) {
            return withVideoInput(*ctx, call, [ctx, &name, &call](InputItem& item) {
                return setPositionProperty(*ctx, item, 0, name, call.value);
            });
        });
    }
    // Passes false, so SetCrop stores the rectangle without switching the crop on, in line with
    // the single edge functions for the input's own position.
    add(table, QStringLiteral("SetCrop"), [ctx](const FunctionCall& call) {
        return withVideoInput(
            *ctx, call, [&call](InputItem& item) { return setCropRectangle(item.video.position, call.value, false); });
    });
}

} // namespace tolv::video
