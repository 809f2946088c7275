#pragma once
// tolv::comments::CommentsArea: the engine side of the live chat and
// YouTube features.
//
// Comment inputs (type Comments): AddInput "Comments", "Comment" or
// "YouTubeChat" followed by "|"-separated options (commentinput.h); the nine
// comment functions (CommentNext, CommentPrevious, CommentShow, CommentHide,
// CommentSkip, CommentHideMessage, CommentUnhideMessage, CommentFilter,
// SetCommentProperty) that walk the super chat queue onto the card and off
// it, skip and hide messages, pick the running chat's filter and change any
// option of a running input; and the report operations through which the
// comment service feeds each input its status and messages. Every change of
// an input's comment state raises its `revision`, marks the change
// (changed(true), or inputsDirty when the input's source or mode changed)
// and then emits Engine::commentsChanged with the input's key.
//
// YouTube player inputs: AddInput "YouTube|<link or id>|<options>" and
// YouTube lists "YouTubeList|<video links>|<options>" (youtube/youtubelink.h);
// their functions and on-air rules are the YouTube area's
// (youtube/youtubearea.h).
//
// Presets: the "youtube" and "youtubeEntry" elements (youtube/youtubepreset.h)
// and the "comments" element (commentinput.h). State document: the YouTube
// attributes and list, and the comment attributes.
//
// Threads: GUI thread only, like its engine; the comment service delivers
// its reports there.

#include "engine/area.h"
#include "engine/model/commentsettings.h"
#include "engine/preset/presetsection.h"

#include <functional>

namespace tolv {

class Engine;

namespace comments {

// The YouTube and comment elements of an input in preset files; the
// comment element follows the AI camera's.
class PresetSection final : public preset::Section {
public:
    void writeInput(QXmlStreamWriter& writer, const InputItem& item) const override;
    void writeInputTail(QXmlStreamWriter& writer, const InputItem& item) const override;
    bool readElement(QXmlStreamReader& reader, InputItem* item, PresetData& data) const override;
};

class CommentsArea final : public Area {
public:
    explicit CommentsArea(AreaContext& context) : context_(context) {}

    // The engine's comments area; null when the engine has none.
    static CommentsArea* of(const Engine& engine);

    QString name() const override { return QStringLiteral("comments"); }
    void registerFunctions(FunctionTable& table) override;
    // "YouTube" in any case: the value after it is read by tolv::youtube::fillInput;
    // "YouTubeList": by tolv::youtube::fillListInput; "Comments", "Comment"
    // and "YouTubeChat": comments::fillCommentInput.
    bool buildInput(const QString& kind, const QString& fields, InputItem& item, QString& error) override;
    const preset::Section* presetSection() const override { return &presetSection_; }
    // A YouTube input's attributes and list, a comment input's attributes.
    void writeState(StatePlace place, const InputItem* item, QString& out) const override;

    // --- changes of comment inputs ------------------------------------------
    // Announces a change made to the item's comment settings: raises the
    // revision, marks the change (inputsDirty when `inputs`, else
    // changed(true)) and emits commentsChanged.
    void commentsDirty(InputItem& item, bool inputs);

    // The comment service's reports. Keys of other inputs are ignored;
    // reports that change nothing notify nobody.
    //
    // A status, with the chat id and channel title found: a chat id other
    // than the stored one empties the queue and the chat lines (the card's
    // message stays); an empty id or title keeps the stored one.
    void reportCommentStatus(const QUuid& key, CommentStatus status, const QString& statusText,
                             const QString& liveChatId, const QString& channelTitle);
    // A batch of messages: in Chat mode new ids become chat lines (the
    // latest 200 kept); in SuperChat mode the queue takes what it accepts.
    void reportComments(const QUuid& key, const QList<CommentMessage>& messages);
    // A stored queue of the input's present chat: it takes the present
    // queue's messages and becomes the input's queue.
    void restoreCommentQueue(const QUuid& key, const QString& liveChatId, const CommentQueue& queue);
    // Drops the content of messages published before `before` from every
    // comment input: queue entries become id records (the current one kept),
    // chat lines go, and so does the card's leaving message while the card
    // is off. The card's own message stays.
    void expireCommentData(qint64 before);
    // Empties the input's chat, queue, card and chat id; its configuration
    // and status stay.
    void resetCommentData(const QUuid& key);

private:
    using CommentBody = std::function<FunctionResult(InputItem& item)>;
    // Resolves the call's input (empty: the preview), checks that it is a
    // comment input (in SuperChat mode when superChatOnly) and runs body.
    FunctionResult withCommentInput(const FunctionCall& call, bool superChatOnly, const CommentBody& body);
    // The end of a body that changed something: commentsDirty, success.
    FunctionResult finish(InputItem& item);
    // The writable comment input with that key, or null.
    InputItem* commentInput(const QUuid& key) const;

    FunctionResult setCommentProperty(const FunctionCall& call);

    AreaContext& context_;
    PresetSection presetSection_;
};

} // namespace comments
} // namespace tolv
