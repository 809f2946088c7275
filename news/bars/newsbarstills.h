#pragma once
// News bars that are not on air, for the editors and pickers: where a bar
// would sit on screen without an engine (newsBarRegions), one frame of it
// from a fresh renderer (renderNewsBarStill, so nothing fades in from an
// earlier frame), that frame over a background picture (renderNewsBarFrame),
// and demonstration settings that show every part of a bar in a given look
// (newsBarSample).
//
// Threads: the thread that may paint with fonts (the GUI thread, or a
// worker once the fonts are registered); each call uses its own renderer.

#include "engine/model/news/newsbarsettings.h"
#include "news/core/coordinator.h"
#include "news/core/library/people.h"
#include "news/core/newslook.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QTime>

namespace tolv::news {

// The regions of this bar alone on screen: the top band's elements only
// with the top part on (fixed widths in place of measured texts), the
// headline with its placement and row, two lines when the item asks for
// them or (but for the tag placement) when its text needs them.
RegionMap newsBarRegions(const NewsBarSettings& settings, const QList<Person>& people, SafeProfile profile);
// One frame of the bar at now with the regions as both the current and the
// settled ones. An invalid time is read from the clock text ("HH:mm"); an
// invalid date is 10 November 2026.
QImage renderNewsBarStill(const NewsBarSettings& settings, const QList<Person>& people, const Theme& theme,
                          const RegionMap& regions, QSize size, bool onAir, const QString& clockText, qint64 now,
                          QTime time, QDate date);
// The bar on air over the background stretched to size (transparent with
// a null background), at the clock "18:19", 100000 ms into its animations.
QImage renderNewsBarFrame(const NewsBarSettings& settings, const QList<Person>& people, const Theme& theme,
                          QSize size, const QImage& background, SafeProfile profile);
// Default settings with the look of settings (the parts, placement, row,
// style, colours, clock and language) and demonstration content in the
// interface language: programme bug, topic, channel bug with the live chip,
// one ranked headline, one ticker line and one weather city.
NewsBarSettings newsBarSample(const NewsBarSettings& settings);

} // namespace tolv::news
