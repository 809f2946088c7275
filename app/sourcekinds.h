#pragma once
// The input kinds of the application that have a source, in one list: the
// core's sources (sources/), then the feature folders' (titles, news
// graphics, virtual sets, comments, live pen, OMT, NDI, YouTube). Start-up
// installs it before the source managers are made, as it installs the
// feature areas; an input kind with a source of its own gets a line here.
//
// Threads: GUI thread, before the first source manager is made.

#include "media/sourcekinds.h"

#include <QList>
#include <QStringList>

namespace tolv::app {

QList<media::SourceKind> standardSourceKinds();
// Installs standardSourceKinds(); the answer names a type listed twice.
QStringList installStandardSourceKinds();

} // namespace tolv::app
