#pragma once
// Pictures the news setup windows show without any input: a painted stand-in
// for a camera picture (a person before a blue backdrop with light stripes)
// to put under graphics, and a whole demonstration screen of a news theme
// (bug, topic tag, logo, live badge, source label, quote card, name tag,
// headline and ticker) over that picture or over the theme's backdrop
// colour. Both are drawn in 1920x1080 reference units onto a picture of any
// size; the sample's names and texts are made up.
//
// Threads: painting functions; the windows call them on the user interface
// thread once the news fonts are registered.

#include <QImage>
#include <QSize>

namespace tolv::news {

struct Theme;

// Every pixel painted, none transparent; scene 0 is the only scene. Null for
// a size below 1x1.
QImage samplePicture(QSize size, int scene);
// The demonstration screen; overPicture puts it over samplePicture(size, 0),
// else over the theme's backdropA. Null for a size below 1x1.
QImage renderThemeSample(const Theme& theme, QSize size, bool overPicture);

} // namespace tolv::news
