#pragma once
// tolv::media::PowerPointSource: a presentation input. It shows the selected
// slide picture exactly as a photos input shows its photos. When it is made
// for an input whose list is still empty it exports the presentation's
// slides once (platform/slideexport.h) on a thread of its own, never on the
// global thread pool, whose few threads image sequences and video delays
// need: an export can take minutes. The slides then reach the input's list
// through the engine function ListAdd, one call per slide in slide order,
// and come back to this source as list changes; a failed export becomes the
// input's message. An input whose list is filled (an earlier export, kept in
// the preset) never exports again. A held input's presentation (a caller on
// the network without the password gave it, InputItem::elsewhereOnly) is
// converted only when it is a presentation, with no network and out of
// reach of every other file, so that nothing it links to is read or
// fetched (platform/slideexport.h). Two inputs of one file share one export.
//
// Threads: made, called and destroyed on the GUI thread. The export thread
// holds only copies and guarded pointers; its result comes back to the GUI
// thread as a queued call that does nothing once the source or the engine is
// gone, so deleting the input while the export runs changes nothing later.

#include "sources/photosource.h"

namespace tolv::media {

class PowerPointSource : public PhotosSource {
    Q_OBJECT

public:
    PowerPointSource(const InputItem& item, const MediaContext& context, QObject* parent = nullptr);
};

// How many slide exports are running now, in every source. Any thread.
int powerPointExportsRunning();

} // namespace tolv::media
