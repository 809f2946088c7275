#pragma once
// The virtual sets as data and as pictures. A tolv::VirtualSetDef is one
// studio the program paints itself: its layers in drawing order (static
// layers are painted parts of the set, dynamic ones show inputs at fixed
// places) and its named camera shots. tolv::render::virtualSetBackground
// paints a set's static layers in one of three looks ("studio", "news",
// "round"); tolv::render::virtualSetPreview adds placeholders where the
// dynamic layers go. The built-in table and the shot geometry are the
// extras' (extras/virtualsets.h).
//
// Threads: plain values and pure functions; any thread.

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace tolv {

// One layer of a set; rectangles and crops in fractions of the set picture
// (origin top left, y downwards).
struct VirtualSetLayer {
    QString name;  // "Background", "Screen", "Screen 1", "Screen 2", "Frame", "Talent", "Desk"
    bool dynamic = false;  // shows an input; false: a painted part of the set
    double x = 0.0, y = 0.0, w = 1.0, h = 1.0;
    double cropX = 0.0, cropY = 0.0, cropW = 1.0, cropH = 1.0;  // the shown part of the layer's picture
};

// One camera shot: the centre of the view and a zoom (1 shows the whole set;
// every use clamps it to 1 to 5).
struct VirtualSetShot {
    QString name;
    double x = 0.5, y = 0.5;
    double zoom = 1.0;
};

struct VirtualSetDef {
    QString id;
    QString name;
    QString style;  // "studio", "news" or "round"
    QList<VirtualSetLayer> layers;  // in drawing order
    QList<VirtualSetShot> shots;    // numbered from 1

    // The names of the dynamic layers in table order; the k-th shows on the
    // input's video layer k.
    QStringList dynamicLayers() const;
};

namespace render {

// The set's picture at `size` without the static layers named in `hidden`
// ("Background" hidden leaves it all transparent); ARGB32 premultiplied.
QImage virtualSetBackground(const VirtualSetDef& set, QSize size, const QList<QString>& hidden);

// The whole set with placeholders in its dynamic layers: gradients in the
// screens, a presenter figure elsewhere (behind the desk of the news look).
QImage virtualSetPreview(const VirtualSetDef& set, QSize size);

} // namespace render
} // namespace tolv
