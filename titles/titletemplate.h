#pragma once
// tolv::TitleTemplate: a parsed title template, a list of drawn elements
// (shapes, texts, pictures, a ticker, a QR code) on a canvas, each element
// optionally fed by a named title field and moving in and out with the
// title; and tolv::titles::parseTemplate, the reader of the template JSON
// format.
//
// A loaded template is shared read-only and never changes (the look-up in
// titles/titlelibrary.h keeps every template it hands out for the run).
//
// Threads: plain values and pure functions; any thread.

#include "engine/model/titles/titledata.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

namespace tolv {

enum class TitleElementType : qint32 { Shape = 0, Text = 1, Image = 2, Ticker = 3, Qr = 4 };

// One element's in or out motion.
struct TitleElementAnim {
    QString anim = QStringLiteral("none"); // "fade", "slideUp", "wipeLeft", "zoom", ...
    qint32 delay = 0;   // ms after the title's animation began; may be negative
    qint32 ms = 0;      // length of the motion; 0 for "none"
    double distance = 0; // travel of a slide in canvas units; 0 = the renderer's default

    bool operator==(const TitleElementAnim&) const = default;
};

struct TitleElement {
    TitleElementType type = TitleElementType::Shape;
    QString field; // the title field that feeds it; empty = fixed content
    QRectF rect;   // canvas units
    QColor fill = Qt::white;
    QColor fill2;  // valid: a vertical gradient from fill to fill2
    double radius = 0;
    bool ellipse = false;
    QList<QPointF> points; // polygon corners, canvas units
    double opacity = 1;
    QString text; // text of texts, tickers and QR codes; path or URL of a picture
    QString font; // family; empty = the user-interface families
    qint32 size = 40;
    qint32 weight = 400;
    bool italic = false;
    bool upper = false;
    QColor color = Qt::white; // black for QR codes
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool shrink = true;
    bool wrap = false;
    bool shadow = false;
    double outline = 0;
    QColor outlineColor = Qt::black;
    QString outlineField;
    bool strike = false;
    double softShadow = 0;
    QPointF shadowOffset{0, 2};
    QColor shadowColor = QColor(0, 0, 0, 170);
    QString shadowField;
    QString bar; // "start", "end" or empty
    double barWidth = 3;
    double barGap = 12;
    double barSpan[2] = {0.62, -0.06};
    QColor barColor;
    QString barField;
    QString countdown; // "hh:mm:ss" starting countdown of the text field
    QString countdownFormat = QStringLiteral("mm:ss");
    bool countdownReverse = false;
    bool circle = false;
    bool cover = false;
    QString placeholder;
    TitleElementAnim in;
    TitleElementAnim out;
};

struct TitleTemplate {
    QString id;
    QString name;
    QString category = QStringLiteral("title");
    QString family;
    QString sourcePath; // absolute path of its file; empty for built-in templates
    QSize canvas{1920, 1080};
    QList<TitleElement> elements; // drawn in order, the first at the back

    // The longest delay plus length over the elements whose in (out) motion
    // has a length; 0 when nothing moves.
    int inDurationMs() const;
    int outDurationMs() const;
    // The fields of a new input: texts, then pictures, then colours, each in
    // the order first named; a name counts once, in any letter case.
    QList<TitleField> defaultFields() const;
    // The file name of sourcePath (with its extension), else the name.
    QString inputTitle() const;
};

namespace titles {

// What a template may ask the renderer to draw, so that a hostile file
// cannot make a picture cost seconds: the first kMaxElements elements are
// read, the first kMaxPolygonPoints corners of a polygon, texts (and names,
// fonts, placeholders) cut at kMaxText characters; text sizes, outlines and
// soft shadows are held within their bounds, coordinates within
// +-kMaxCoordinate and a canvas side outside 16 to kMaxCanvasSide falls back
// to the default.
constexpr int kMaxElements = 100;
constexpr int kMaxPolygonPoints = 256;
constexpr int kMaxText = 2000;
constexpr int kMaxTextSize = 1000;
constexpr double kMaxOutline = 100;
constexpr double kMaxSoftShadow = 100;
constexpr double kMaxCoordinate = 100000;
constexpr int kMaxCanvasSide = 16384;

// Reads the template JSON format from UTF-8 bytes into *tpl (sourcePath
// left empty), within the bounds above. False with "Title template is not valid JSON: %1" or "Title
// template needs an id and at least one element." in *error (when given),
// *tpl untouched.
bool parseTemplate(const QByteArray& bytes, TitleTemplate* tpl, QString* error);

} // namespace titles
} // namespace tolv
