#pragma once
// The rule for what a caller on the network without the API password
// (FunctionCall::untrustedPeer) gives an input, at the call: no address of
// this computer as written. What the input connects to later is judged
// again where it connects (the held mark, InputItem::elsewhereOnly;
// callers/README.md has every road).
//
// - connectedHosts: the hosts, as written, that the input connects to by
//   its source and its camera control: a stream's (namedHosts, where an
//   unspecified host only says where to listen), an OMT address's
//   ("omt://host:port"), an NDI address's ("host:port"), a Connect to Call
//   input's address (the other system's "host[:port]", or a web address of
//   it or of a relay) and the PTZ address's (an address, "host:port" or a
//   web address). Discovered names ("MACHINE (Source)") name no host.
// - namesThisComputer: one of them may not lead elsewhere
//   (platform::net::mayBeElsewhere: loopback, link-local, the unspecified
//   address, this computer's names and addresses, in any spelling).
// - noteTitlePictures, notePresetPictures: the picture addresses of a title
//   (its fields and the values of its title presets) that such a caller
//   gave, noted as that caller's (platform::net::noteCallerAddress), so that
//   whoever shows them later, they are fetched only from elsewhere; a preset
//   keeps the mark (elsewhereOnly on the field or the value) for every
//   opening after (the autosave, the last preset at start, OpenPreset).
//
// And no file that is not what its input shows: a held input opens only
// media, pictures or presentations, judged by their bytes.
// - heldFileOpens: whether a held input may open the file at path as that
//   kind of file: media (what FFmpeg opens under the held rule as audio,
//   video or a picture container, media/files/filedecoder.h), a picture
//   (platform::files::isHeldPicture) or a presentation
//   (platform/slidedecks.h). Media are judged by the check start-up installs
//   (installHeldMediaCheck, which the media files' library gives); with
//   none installed no file is media.
// - holdInputFiles: the first file a new input of such a caller names that
//   its kind may not open (a Video input's file, an Image input's picture,
//   a list's entries, which may be media or pictures, a presentation, an
//   image sequence's first picture); empty when there is none. A Photos
//   input keeps the pictures of its folder that are pictures, and names
//   its folder when none is.
// The sources judge again when they open the file (the held mark,
// InputItem::elsewhereOnly), so a file swapped after the call is judged as
// it is then. A held title reads no template file at all: its template is a
// built-in one, by id (titles/titlelibrary.h, templateOf).
//
// Threads: pure functions of a value; any thread (the installed check too).
// installHeldMediaCheck once at start-up, before any call.

#include "engine/model/inputitem.h"

#include <QStringList>

#include <functional>

namespace tolv {

QStringList connectedHosts(const InputItem& item);
bool namesThisComputer(const InputItem& item);
void noteTitlePictures(const TitleData& title);
void notePresetPictures(const QList<QStringList>& presets);
// One picture text of a title: noted when it is an address.
void noteCallersPicture(const QString& text);
// Whether a picture text of a title is an address such a caller gave.
bool isCallersPicture(const QString& text);

enum class HeldFile { Media, Picture, Presentation };
using HeldMediaCheck = std::function<bool(const QString& path)>;
void installHeldMediaCheck(HeldMediaCheck check);
bool heldFileOpens(const QString& path, HeldFile kind);
QString holdInputFiles(InputItem& item);

} // namespace tolv
