#pragma once
// The sign-language window (a camera input cut out as a rectangle or a circle
// in the lower right of the frame): its settings with their ids, accepted
// aliases and JSON form, its sizes on the 1920x1080 reference frame and the
// size guideline (one sixteenth of the frame). Also the two attach rows of
// news bars whose headline sits directly on the ticker, with the bands each
// row gives the headline, the ticker and the floor below it.
//
// Threads: plain values and pure functions; any thread.

#include "engine/model/news/newsbarsettings.h" // AttachRow
#include "news/core/newsgrid.h"

#include <QJsonObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUuid>

namespace tolv::news {

enum class SignSize : qint32 { Sixteenth = 0, Eighth = 1, Custom = 2 };
enum class SignShape : qint32 { Rect = 0, Circle = 1 };
enum class SignMode : qint32 {
    Shrink = 0, // a bottom headline beside the window is narrowed to end 24 pixels before it
    Above = 1, // the window stands on top of the headline
};

struct SignSettings {
    bool on = false;
    QUuid input; // the input shown in the window; null for none
    SignSize size = SignSize::Sixteenth;
    SignShape shape = SignShape::Rect;
    SignMode mode = SignMode::Shrink;
    QRectF rect; // place and size for Custom, reference pixels; kept for the others

    // The custom rectangle's size when it has one, else the table's size for
    // the shape (Custom without one counts as a sixteenth).
    QSizeF boxSize() const;
    // The window's area (a circle's width taken as its diameter) is below a
    // sixteenth of the frame; only a custom window can be.
    bool smallerThanGuideline() const;

    bool operator==(const SignSettings&) const = default;
};

// "16", "8", "custom"; "rect", "circle"; "shrink", "above"; a value outside
// a table gives the id of its value 0.
QString signSizeId(SignSize size);
QString signShapeId(SignShape shape);
QString signModeId(SignMode mode);
// Trimmed, any case, one of the accepted texts ("1/16", "round", "b" ...);
// *out is written only on success.
bool parseSignSize(const QString& text, SignSize* out);
bool parseSignShape(const QString& text, SignShape* out);
bool parseSignMode(const QString& text, SignMode* out);

QJsonObject signToJson(const SignSettings& settings);
// Reads over *settings and writes them only on success; false with the
// first problem in *error (when given).
bool signFromJson(const QJsonObject& json, SignSettings* settings, QString* error);

// The bands of an attached headline, in reference pixels; floor is empty
// when there is none.
struct AttachedRects {
    QRectF headline;
    QRectF ticker;
    QRectF floor;

    bool operator==(const AttachedRects&) const = default;
};

// "B" for B, "A" for every other value.
QString attachRowId(AttachRow row);
// "A", "b", "Type A", "typeb" (blanks, case and a leading "type" do not
// count); *out is written only on success.
bool parseAttachRow(const QString& text, AttachRow* out);
AttachedRects attachedRects(AttachRow row, SafeProfile profile);

} // namespace tolv::news
