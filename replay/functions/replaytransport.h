#pragma once
// The replay functions that drive the channels like a tape deck, and the
// ones that choose cameras, the operator's channel and quad mode. They only
// set fields of the replay state; the frame tick (replayplayback.cpp) moves
// the channels.
//
// Transport (per channel, through channelFunction):
// - ReplayPlay, ReplayPause, ReplayPlayPause (fast wind off), ReplayPlayForward,
//   ReplayPlayBackward, ReplayChangeDirection, ReplaySetDirectionForward,
//   ReplaySetDirectionBackward, ReplayJumpFramesFastOn and ...Off, which take
//   no Value and cannot fail;
// - ReplayFastForward and ReplayFastBackward (a multiple 1 to 30),
//   ReplaySetSpeed (0 to 1, fast wind off), ReplayChangeSpeed (-1 to 1 added
//   to the speed that plays, kept within 0 to 1); both set the channel's
//   speed and, while the channel plays an event of its queue, that event's
//   item too, which would otherwise keep its own speed;
// - ReplayJumpFrames and its accelerated forms (Fast: factor 2 up to 32,
//   Medium 1.5 up to 16, Slow 1.2 up to 8): a whole number of frames (whole
//   seconds with jumpFast) from the position, or from the newest recorded
//   time when there is none, kept within the recorded range; jumps less than
//   250 ms apart on the engine clock multiply the shared factor, a longer
//   pause starts again at 1;
// - ReplaySetTimecode: a replay timecode (not time 0), kept within the
//   recorded range.
// Jumps and timecodes leave live mode; the play state stays.
//
// Cameras, channels and quad mode (no Channel or Value read):
// - ReplayCamera<k> (the current channel) and Replay<A|B|C|D>Camera<k> for
//   k = 1 to 16: cameras above 8 do not exist; C and D only in quad mode;
// - ReplaySelectChannelAB, ...A, ...B; ReplaySwapChannels (whole records,
//   in "AB" mode both at A's old position); ReplaySetChannelAToBTimecode,
//   ...BToA... and their AndCamera forms (in "AB" mode B's position is A's);
// - ReplayQuadModeOn, ...Off, ReplayToggleQuadMode, which also emit
//   Engine::replayChanged.
//
// Threads: GUI thread, with the engine.

#include "replay/functions/replayfunctions.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <utility>

namespace tolv::replay {

// The transport functions' inner functions, in table order.
QList<std::pair<QString, ChannelBody>> transportFunctions(ReplayArea& area);
// The camera, channel and quad functions, in table order.
QList<std::pair<QString, FunctionHandler>> cameraFunctions(ReplayArea& area);

} // namespace tolv::replay
