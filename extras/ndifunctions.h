#pragma once
// The six functions of NDI inputs, in the NDI group: NDISelectSourceByName
// (a source name or host:port, by the source rule of ndiinputs.h; a title
// that named the old source follows the new one), NDISelectSourceByIndex
// (the 0-based number of a source the network lists, checked before the
// Input), SetNDILowBandwidth, SetNDIAudioOnly, SetNDIAudio and
// SetNDILowLatency (switch words). After each change audio only implies
// sound, and the input has sound exactly when it receives it.
//
// Threads: GUI thread only, like the engine; the source names are asked for
// at the moment of the call.

#include <QStringList>

#include <functional>

namespace tolv {

class AreaContext;
class FunctionTable;

namespace extras {

// The names of the NDI sources found on the network now ("MACHINE
// (Source)"); an empty function gives none.
using NdiSourceNames = std::function<QStringList()>;

// `names` is read at each call and must outlive the table.
void registerNdiFunctions(FunctionTable& table, AreaContext& context, const NdiSourceNames* names);

} // namespace extras
} // namespace tolv
