#pragma once
// The "call" element of preset files: an empty child of a video call
// input's "input" element that carries its call settings as attributes
// (never its live state). The reader checks every value and falls back to
// a sound one: a host input always gets a valid password or token, a remote
// input is always a host input without a return feed.
//
// The password (a remote input's token, the other room's password of a
// Connect input) is written as stored, with "passwordInFile" "True": a
// room's code that its guest links carry travels with the show. Reading,
// such a file's password is taken as it stands, an empty one as none. A file
// written while the password was kept in the secret store (under a name
// made from the input's key) holds an empty attribute without
// "passwordInFile": it takes the stored password, a Connect input's only
// under the stored secrets' rule (engine/preset/presetsecrets.h), and the
// store keeps it for such files. A host input without a valid password gets
// a new one.
//
// Threads: pure functions over the values and the secret store's files;
// any thread.

#include <QtCore/QString>

class QXmlStreamAttributes;
class QXmlStreamWriter;

namespace tolv {

struct InputItem;

namespace platform::secrets {
class SecretStore;
}

namespace preset {

// The secret store name of a video call input's password or token, as files
// written while it was kept there read it.
QString callPasswordSecretName(const InputItem& item);

// Writes the "call" element of a VideoCall input; nothing for other types.
void writeInputCall(QXmlStreamWriter& writer, const InputItem& item);
// Reads a "call" element into the item being read (its type, key and title
// already read); nothing when the item is not a VideoCall input.
void readInputCall(const QXmlStreamAttributes& attributes, InputItem& item,
                   const platform::secrets::SecretStore& secrets);

} // namespace preset
} // namespace tolv
