/*
 * Defines the recording router's constructor, which does nothing with its arguments.
 */
#include "media/startup_media.h"

namespace tolv::media {

RecordingRouter::RecordingRouter(Engine&, Recorder&, OutputManager&) {}

} // namespace tolv::media
