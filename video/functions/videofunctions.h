#pragma once
// The video functions: what the operator does to the look of an input, as
// named functions of the engine's function table (group Video). This header
// holds what every family of them shares (the readers of their value texts
// and the step that finds the input and edits it) and the registration of
// each family; the video area registers the families in table order.
//
// Every handler checks its whole value before it writes anything, so a
// failed call leaves the input as it was; a successful edit raises the
// engine's render and state revisions by one each.
//
// Threads: the readers are plain functions for any thread; registration and
// the handlers run on the GUI thread, inside the engine's dispatch.

#include "engine/functiontable.h"
#include "engine/model/functioncall.h"
#include "engine/model/inputvideo.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUuid>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <array>
#include <functional>
#include <optional>

namespace tolv {

class AreaContext;
struct InputItem;

namespace video {

// --- value readers -----------------------------------------------------------

// The text equals the word, compared without regard to case (no trimming).
inline bool isWord(const QString& text, const char* word)
{
    return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// A real number, read after trimming. A text with exactly one comma and no
// full stop reads the comma as the decimal point ("0,5" is 0.5); otherwise the
// plain notation with a full stop (exponents allowed). Infinite and
// not-a-number values do not read.
std::optional<double> parseRealText(const QString& text);

// The text as a real number from lower to upper, both included. Success
// without a message sets value; otherwise the failure
// "<name> must be <lower> to <upper>." (a text that is no number included).
FunctionResult parseRangedValue(const QString& text, const QString& name, double lower, double upper, double& value);

// A decimal integer that fits 32 bits signed, read after trimming.
std::optional<int> parseIntText(const QString& text);

// "<property>,<value>": the text before the first comma and everything after
// it (which may hold commas again), both trimmed. None for an empty text or a
// text without a comma.
struct PropertyValue {
    QString property;
    QString value;
};
std::optional<PropertyValue> splitPropertyValue(const QString& text);

// A colour text, trimmed: hash forms with 3, 6, 8 (alpha first), 9 or 12
// hexadecimal digits and the SVG colour names; 6 or 8 hexadecimal digits may
// come without the hash. Invalid for any other text.
QColor parseColourText(const QString& text);

// The message of a value without a comma in a property function.
QString propertyValueMessage();

// Exactly four comma-separated real numbers, each trimmed and read with a
// full stop as the decimal point (exponents allowed, no decimal comma), all
// finite.
std::optional<std::array<double, 4>> parseFourReals(const QString& text);

// --- the input edit step -------------------------------------------------------

using InputEdit = std::function<FunctionResult(InputItem& item)>;

// Finds the call's Input (empty = the preview input) and runs the edit on it.
// The lookup's failure ("No input in Output.", "No input in Preview.",
// "Input not found: %1") is the answer when nothing is found; an edit that
// succeeds marks the engine changed (render and state revision, stateChanged).
FunctionResult withVideoInput(AreaContext& context, const FunctionCall& call, const InputEdit& edit);

// --- positions -----------------------------------------------------------------

// Position n of an input: 0 its own position, 1 to 10 the position of that layer.
VideoPosition& positionOf(InputItem& item, int n);

// Sets one property of position n (0 to 10) from a property name (any case)
// and a value text, with its range check; writes nothing on failure. The
// pixel properties (X, Y, Width, Height) work in pixels of the output frame
// of the engine's settings.
FunctionResult setPositionProperty(AreaContext& context, InputItem& item, int n, const QString& property,
                                   const QString& value);

// "X1,Y1,X2,Y2", each 0 to 1 (parseFourReals), as the four crop edges, in
// that order and unordered; switchOn also sets the crop switch. Writes
// nothing on failure.
FunctionResult setCropRectangle(VideoPosition& position, const QString& text, bool switchOn);

// --- pictures -----------------------------------------------------------------

// An input's current source picture by key, before any of its own colour
// settings; a null image when there is none.
using InputPicture = std::function<QImage(const QUuid& key)>;

// --- the families, each registered in table order ------------------------------

// SetCCLiftR ... SetCCGainY, SetCCHue, SetCCSaturation, ColourCorrectionReset
// and ColorCorrectionReset.
void registerCorrectionFunctions(FunctionTable& table, AreaContext& context);
// SetColourCorrection, SetAlpha, SetColourAdjust and ColourAdjustReset.
void registerAdjustFunctions(FunctionTable& table, AreaContext& context);
// SetColourKey and ColourKeyReset.
void registerKeyFunctions(FunctionTable& table, AreaContext& context);

// The analyses of an input's picture, read through `pictures` (which may be
// empty, or set later: the handlers call it as it is when they run).
// ColourCorrectionAuto and ColorCorrectionAuto.
void registerCorrectionAuto(FunctionTable& table, AreaContext& context, const InputPicture& pictures);
// ColourAdjustAuto and ColourAdjustAutoWhiteBalance.
void registerAdjustAuto(FunctionTable& table, AreaContext& context, const InputPicture& pictures);
// ColourKeyAutoChroma.
void registerKeyAuto(FunctionTable& table, AreaContext& context, const InputPicture& pictures);

// MirrorOn ... DeinterlaceOff, SetZoom, SetPanX, SetPanY, SetCropX1 ...
// SetCropY2 and SetCrop.
void registerPositionFunctions(FunctionTable& table, AreaContext& context);
// SetInputPosition, PasteInputPosition, the layer functions and their
// MultiViewOverlay names, the per-layer property names, SetLayerDynamic and
// SetLayerPositions. The animated layer moves go into `animations`.
void registerLayerFunctions(FunctionTable& table, AreaContext& context, QList<LayerAnimation>& animations);
// Effect1 ... SetEffect4Strength, AddInputEffect, RemoveInputEffect,
// MoveInputEffect and SetInputEffect.
void registerEffectFunctions(FunctionTable& table, AreaContext& context);
// CreateVirtualInput and CopyInputSettings.
void registerCopyFunctions(FunctionTable& table, AreaContext& context);

// End times of stingers 1 to 8 on the engine clock; -1 = none.
using StingerEndTimes = std::array<qint64, 8>;
// Stinger1 ... Stinger8: each sets its end time in `endTimes`, which the
// video area's frame tick reads.
void registerStingerFunctions(FunctionTable& table, AreaContext& context, StingerEndTimes& endTimes);
// Transition1 ... Transition4 wrapped: a button whose effect is a stinger
// runs that stinger's function, any other the earlier handler.
void wrapTransitionButtons(FunctionTable& table, AreaContext& context);

} // namespace video
} // namespace tolv
