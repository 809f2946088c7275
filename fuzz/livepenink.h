#pragma once
// What both live pen fuzz targets measure a freehand stroke with: its
// length in pixels of a picture InkBounds::kReferenceHeight pixels high of
// the drawing's aspect, worked out here apart from the bound's own code, so
// that the targets check that code rather than repeat it.
//
// Threads: any.

#include "livepen/inkbounds.h"
#include "livepen/model.h"

#include <cmath>

namespace tolv::fuzz {

inline double inkLength(const livepen::Stroke& stroke, double aspect)
{
    constexpr double height = livepen::InkBounds::kReferenceHeight;
    double length = 0;
    for (qsizetype i = 1; i < stroke.points.size(); ++i) {
        const livepen::Point& a = stroke.points.at(i - 1);
        const livepen::Point& b = stroke.points.at(i);
        length += std::hypot((double(b.x) - a.x) * height * aspect, (double(b.y) - a.y) * height);
    }
    return length;
}

} // namespace tolv::fuzz
