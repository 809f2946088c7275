#pragma once
// The settings of the extra input kinds in preset files: inside each "input"
// element, after its "audio" element, at most one element carries them:
// - "title" for title inputs: the template and guest, one "field" per title
//   field (a countdown field without its text, with a "countdown" child; a
//   bound field with a "binding" child), then one "titlePreset" of "v"
//   texts per title preset. The element is read whole, up to its end: a
//   "countdown" or "binding" belongs to the field before it and a "v" to
//   the title preset before it; one without is passed over;
//   presentations, with one "item" child per entry of a video list or photo
//   folder (an image sequence keeps only its first file and is scanned again
//   when read; a presentation exports its slides again);
// - "source" for desktop captures, network streams, video delays and
//   browser pages;
// - "omt", "ndi" and "virtualSet" for those kinds;
// - "graphic" for graphic inputs, which the file's frame writes as Colour
//   inputs: read on a Colour input, it makes it a graphic input again (a
//   style the catalogue does not know gives the default style, the input's
//   colour stands in for a missing primary, the palette follows from the
//   two colours).
//
// A preset never holds a stream input's secrets in the clear: the SRT
// passphrase and a password inside the stream address are kept in the
// secret store under names made from the input's key, for the address the
// input connects to (media::planStream), the file gets the address without
// them and an empty "srtPassphrase", and reading puts them back where the
// file names that same destination (engine/preset/presetsecrets.h). A file
// that does carry them in the clear is read as it stands.
//
// Threads: pure functions over the values and the secret store's files;
// any thread.

#include <QtCore/QString>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace tolv {

struct InputItem;

namespace platform::secrets {
class SecretStore;
}

namespace preset {

// Writes the element of the input's kind; nothing for other kinds. Stores or
// removes the stream input's secrets in `secrets`.
void writeInputExtras(QXmlStreamWriter& writer, const InputItem& item, platform::secrets::SecretStore& secrets);

// Reads the element the reader stands on into the input being read; false
// (nothing read) for an element that is not one of these or without an input.
bool readInputExtras(QXmlStreamReader& reader, InputItem* item, const platform::secrets::SecretStore& secrets);

// The secret store names of a stream input's SRT passphrase and of the
// password inside its address.
QString passphraseSecretName(const InputItem& item);
QString addressPasswordSecretName(const InputItem& item);
// Notes the stream input's secrets as a preset keeps them (its passphrase,
// else the one in its address; the password in its address) as those of a
// caller on the network without the API password that gave its source
// (callers/secretdestination.h): kept for the run only, while the input is
// in the production. False, and nothing noted, when that caller's part of
// the notes is full: the call is then refused.
[[nodiscard]] bool noteCallerStreamSecrets(const InputItem& item);
// Notes one secret of the stream input under name, as above.
[[nodiscard]] bool noteCallerStreamSecret(const QString& name, const QString& secret, const InputItem& item);

} // namespace preset
} // namespace tolv
