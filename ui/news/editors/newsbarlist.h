#pragma once
// The news bar editor's pictures and row texts that need no window: the
// still of a bar over the sample background (thumbnails and the preview),
// the copy of a bar's settings a still is painted from (a settled bar with
// its headline in, the engine's latest ticker and weather content kept) and
// the text a headline's list row shows.
//
// Threads: GUI thread only (painting with fonts; the sample backgrounds are
// made once per size and only touched from the GUI thread).

#include "engine/model/news/newsbarsettings.h"
#include "news/core/newsgrid.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

namespace tolv::news {
struct Person;
struct Theme;
} // namespace tolv::news

namespace tolv::ui {

// The bar of settings over the sample background of size, its clock at
// 18:19 and 100000 ms into its animations.
QImage newsBarPicture(const news::NewsBarSettings& settings, const QList<news::Person>& people,
                      const news::Theme& theme, QSize size, news::SafeProfile profile);
// A copy with the runtime state of a fresh bar but for the resolved ticker
// lines and weather, and the headline taken in.
news::NewsBarSettings stillSettings(const news::NewsBarSettings& settings);
// The headline's shown text, whitespace simplified; "(내용 없음)" when blank.
QString rowHeadlineText(const QList<news::Person>& people, const news::HeadlineItem& item);

} // namespace tolv::ui
