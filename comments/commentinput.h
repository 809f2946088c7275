#pragma once
// A comment input's values outside the engine's state: the options that
// AddInput ("Comments|<fields>") and SetCommentProperty share, the AddInput
// value, the "comments" element of preset files and the comment attributes
// of the state document.
//
// Options (names in any case): Mode (SuperChat, SuperChats, Chat, LiveChat),
// Destination (0 to 5), Video (empty, or a text holding a video id), Template
// (a card template id, exact case), Filter (All, Major, SuperChat), Lines
// (1 to 30), Width (200 to 1920), Delay (0 to 30 seconds), Banned or
// BannedWords (words split at ",", ";" and line breaks), and the switches
// Stickers, Memberships and Avatars (True, False, 1 or 0). A refused value
// leaves the settings as they were and gives the option's English message.
//
// Presets: one empty "comments" element with the thirteen configuration
// attributes; numbers read back are held within their bounds, unknown words
// give the defaults. Runtime state is never stored.
//
// Threads: pure functions; any thread.

#include <QtCore/QString>

class QXmlStreamAttributes;
class QXmlStreamWriter;

namespace tolv {

struct CommentSettings;
enum class CommentMode : qint32;
struct InputItem;

namespace comments {

// The title of a new comment input: "YouTube Live Chat" in Chat mode,
// "YouTube Super Chats" in SuperChat mode.
QString defaultTitle(CommentMode mode);

// Applies one option to the settings. False with *error set when the name is
// unknown or the value refused (the settings then stay as they were);
// *sourceChanged is true after Destination or Video.
bool applyCommentOption(QString* error, CommentSettings& settings, const QString& name, const QString& value,
                        bool* sourceChanged);

// True for the AddInput kind words of comment inputs: "Comments", "Comment"
// and "YouTubeChat" in any case.
bool isCommentKind(const QString& kind);
// Fills a new comment input from the AddInput fields (the value after the
// kind word): "|"-separated pieces, each "Name=value" or a bare word read as
// the Mode. A Video without a Destination reads the video's chat
// (destination 0). False with *error set when a piece is refused or neither
// a destination nor a video is given; the item is then untouched.
bool fillCommentInput(const QString& fields, InputItem& item, QString* error);

} // namespace comments

namespace preset {

// The "comments" element of a comment input; nothing for other inputs.
void writeInputComments(QXmlStreamWriter& writer, const InputItem& item);
// Reads a "comments" element into a comment input: its whole comment record
// anew (defaults, then the attributes), NotConnected with empty runtime
// state. Nothing for inputs of other kinds.
void readInputComments(const QXmlStreamAttributes& attributes, InputItem& item);

} // namespace preset

// The state document's attributes of a comment input, each with its leading
// blank: mode, status, waiting and shown counts, card visibility, filter and
// delay. Empty for other inputs.
QString commentXmlAttributes(const InputItem& item);

} // namespace tolv
