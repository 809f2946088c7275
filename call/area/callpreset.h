#pragma once
// The "call" element of preset files: an empty child of a video call
// input's "input" element that carries its call settings as attributes
// (never its live state). The reader checks every value and falls back to
// a sound one: a host input always gets a valid password or token, a remote
// input is always a host input without a return feed.
//
// The file never holds the password (a remote input's token) in the clear:
// it is kept in the secret store under a name made from the input's key and
// the "password" attribute is written empty. Reading, an empty attribute
// takes the stored password; a non-empty one (an older file) is read as it
// stands and goes to the store at the next save. A host input whose stored
// password is missing gets a new one, as for any invalid password.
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

// The secret store name of a video call input's password or token.
QString callPasswordSecretName(const InputItem& item);

// Writes the "call" element of a VideoCall input; nothing for other types.
// Stores or removes the input's password in `secrets`.
void writeInputCall(QXmlStreamWriter& writer, const InputItem& item, platform::secrets::SecretStore& secrets);
// Reads a "call" element into the item being read (its type, key and title
// already read); nothing when the item is not a VideoCall input.
void readInputCall(const QXmlStreamAttributes& attributes, InputItem& item,
                   const platform::secrets::SecretStore& secrets);

} // namespace preset
} // namespace tolv
