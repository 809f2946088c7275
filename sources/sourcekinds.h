#pragma once
// The source kinds of this folder's sources (media/sourcekinds.h): media
// files, cameras and audio devices for the media manager; video lists,
// photos, image sequences, desktop captures, video delays, network streams,
// browser pages and presentations for the input source manager. The
// application puts them into its one list of kinds (app/sourcekinds.cpp).
//
// Threads: GUI thread.

#include "media/sourcekinds.h"

#include <QList>

namespace tolv::media {

QList<SourceKind> standardSourceKinds();

} // namespace tolv::media
