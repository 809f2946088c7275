// The nine comment functions of the comments area.
#include "comments/commentinput.h"
#include "comments/commentqueue.h"
#include "comments/commentsarea.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"

namespace tolv::comments {

namespace {

const QString kNoneWaiting = QStringLiteral("No super chat is waiting.");

// Puts a message on the card: a swap when the card shows another message, in
// when it is off, a steady refresh when it shows the same one.
void presentComment(CommentSettings& c, const CommentMessage& message, qint64 now)
{
    // Ids alone tell messages apart, so while the card is on, a message without an id counts as a
    // refresh, not a swap.
    if (c.showing && !message.id.isEmpty() && c.onAir.id != message.id) {
        // The old message must be saved before onAir is overwritten, since the swap needs both.
        c.outgoing = c.onAir;
        c.onAir = message;
        c.transition = 3;
        c.transitionStart = now;
    } else if (!c.showing) {
        c.outgoing = CommentMessage();
        // CommentShow passes c.onAir itself as the message, so onAir must not be cleared before
        // this assignment.
        c.onAir = message;
        c.transition = 1;
        c.transitionStart = now;
        c.showing = true;
    } else {
        c.outgoing = CommentMessage();
        c.onAir = message;
        // The start time stays as it was, since no animation begins.
        c.transition = 0;
    }
}

// Takes the card off air with its out animation.
void hideCard(CommentSettings& c, qint64 now)
{
    // onAir keeps its message, which lets CommentShow without an id bring the same card back.
    c.showing = false;
    c.transition = 2;
    c.transitionStart = now;
}

} // namespace

// The common gate of the nine functions: it resolves the input, checks that it is a comments input
// and, for superChatOnly, that it is not in Chat mode, and only then runs the body. The body runs
// before this returns, so it may capture the caller's locals by reference.
FunctionResult CommentsArea::withCommentInput(const FunctionCall& call, bool superChatOnly, const CommentBody& body)
{
    QString error;
    const QUuid key = context_.engine().resolveOrPreview(call.input, &error);
    if (key.isNull())
        return FunctionResult::failure(error);
    InputItem* item = commentInput(key);
    if (!item)
        return FunctionResult::failure(
            QStringLiteral("Input %1 is not a comments input.").arg(context_.engine().numberOf(key)));
    if (superChatOnly && item->comments.mode == CommentMode::Chat)
        return FunctionResult::failure(QStringLiteral("Input %1 shows the live chat; %2 is for super chat inputs.")
                                           .arg(context_.engine().numberOf(key))
                                           .arg(call.function));
    return body(*item);
}

// Ends a change that leaves mode and source alone, hence the false. setCommentProperty can change
// both, so it calls commentsDirty itself.
FunctionResult CommentsArea::finish(InputItem& item)
{
    commentsDirty(item, false);
    return FunctionResult::success();
}

void CommentsArea::registerFunctions(FunctionTable& table)
{
    // Answers what the table's add returns, so that SetCommentProperty can chain its carries calls
    // on it.
    const auto add = [&table](const char* name, FunctionHandler handler) {
        return table.add(FunctionGroup::Comments, QLatin1String(name), std::move(handler));
    };

    add("CommentNext", [this](const FunctionCall& call) {
        return withCommentInput(call, true, [this](InputItem& item) {
            CommentSettings& c = item.comments;
            // The empty id has to be ruled out before find's result is dereferenced below; that
            // step relies on next() answering an id the queue still holds.
            const QString id = commentqueue::next(c.queue);
            if (id.isEmpty())
                return FunctionResult::failure(kNoneWaiting);
            presentComment(c, commentqueue::find(c.queue, id)->message, context_.now());
            return finish(item);
        });
    });

    add("CommentPrevious", [this](const FunctionCall& call) {
        return withCommentInput(call, true, [this](InputItem& item) {
            CommentSettings& c = item.comments;
            // Works as CommentNext does, but a failure means there is nothing earlier to go back
            // to.
            const QString id = commentqueue::previous(c.queue);
            if (id.isEmpty())
                return FunctionResult::failure(QStringLiteral("There is no earlier super chat to show."));
            presentComment(c, commentqueue::find(c.queue, id)->message, context_.now());
            return finish(item);
        });
    });

    add("CommentShow", [this](const FunctionCall& call) {
        const QString id = call.value.trimmed();
        return withCommentInput(call, true, [this, id](InputItem& item) {
            CommentSettings& c = item.comments;
            // With an id the message comes from the queue; without one the last card returns, and
            // the queue is not touched.
            if (!id.isEmpty()) {
                if (commentqueue::show(c.queue, id).isEmpty())
                    return FunctionResult::failure(QStringLiteral("No super chat with id %1.").arg(id));
                presentComment(c, commentqueue::find(c.queue, id)->message, context_.now());
                return finish(item);
            }
            if (c.onAir.id.isEmpty())
                return FunctionResult::failure(
                    QStringLiteral("Nothing to show yet (CommentNext shows the first super chat)."));
            // Nothing changes, so the input is not marked dirty.
            if (c.showing)
                return FunctionResult::success();
            // The card is off here, so this takes the "in" branch with transition 1.
            presentComment(c, c.onAir, context_.now());
            return finish(item);
        });
    });

    add("CommentHide", [this](const FunctionCall& call) {
        return withCommentInput(call, true, [this](InputItem& item) {
            // Hiding a hidden card succeeds without restarting the out animation.
            if (!item.comments.showing)
                return FunctionResult::success();
            hideCard(item.comments, context_.now());
            return finish(item);
        });
    });

    add("CommentSkip", [this](const FunctionCall& call) {
        const QString value = call.value.trimmed();
        return withCommentInput(call, true, [this, value](InputItem& item) {
            CommentQueue& queue = item.comments.queue;
            // The value is "All" in any letter case, a message id, or empty. Skipping changes only
            // the queue; a card on air stays there.
            if (value.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0) {
                if (commentqueue::skipAll(queue) == 0)
                    return FunctionResult::failure(kNoneWaiting);
                return finish(item);
            }
            // An empty value goes to skip() too; if that fails, the error says that none is
            // waiting instead of naming an id.
            if (commentqueue::skip(queue, value).isEmpty())
                return FunctionResult::failure(
                    value.isEmpty() ? kNoneWaiting : QStringLiteral("No waiting super chat with id %1.").arg(value));
            return finish(item);
        });
    });

    // Builds the handler for both hiding and unhiding. The handler outlives this call, so it holds
    // the flag by value. Inputs in Chat mode are accepted as well, since their chat lines can be
    // hidden.
    const auto hideMessage = [this](bool hide) {
        return [this, hide](const FunctionCall& call) {
            const QString id = call.value.trimmed();
            return withCommentInput(call, false, [this, hide, id](InputItem& item) {
                if (id.isEmpty())
                    return FunctionResult::failure(QStringLiteral("Value (message id) is required."));
                CommentSettings& c = item.comments;
                bool found = false;
                // No early exit: each line with this id gets the flag.
                for (CommentLine& line : c.chat) {
                    if (line.message.id == id) {
                        line.hidden = hide;
                        found = true;
                    }
                }
                // A message may be in the chat, in the queue or in both, so the queue is tried
                // even after a match in the chat; one match is enough for success.
                if (commentqueue::setBlocked(c.queue, id, hide)) {
                    found = true;
                    // Blocking the message on air also takes its card off. Unhiding does not bring
                    // the card back.
                    if (hide && c.showing && c.onAir.id == id)
                        hideCard(c, context_.now());
                }
                if (!found)
                    return FunctionResult::failure(QStringLiteral("No message with id %1.").arg(id));
                return finish(item);
            });
        };
    };
    add("CommentHideMessage", hideMessage(true));
    add("CommentUnhideMessage", hideMessage(false));

    add("CommentFilter", [this](const FunctionCall& call) {
        CommentFilter filter = CommentFilter::All;
        // Checked before the input is resolved, so a bad value fails with this error whatever the
        // input.
        if (!parseFilter(call.value, &filter))
            return FunctionResult::failure(QStringLiteral("Value must be All, Major or SuperChat."));
        return withCommentInput(call, false, [this, filter](InputItem& item) {
            item.comments.filter = filter;
            return finish(item);
        });
    });

    // "Video,<live address or id>" among others.
    // Only Video is an address; the banned words are free text.
    add("SetCommentProperty", [this](const FunctionCall& call) {
        return setCommentProperty(call);
    })
        .carries(Parameter::Value, CarriesText)
        .carriesFor({QStringLiteral("Video")}, Parameter::Value, CarriesAddress);
}

// Splits the value at its first comma and applies the option to a copy of the settings, which
// replaces the input's own only after the checks pass. "Video, a,b" gives the property "Video" and
// the value "a,b", so values may hold commas.
FunctionResult CommentsArea::setCommentProperty(const FunctionCall& call)
{
    const qsizetype comma = call.value.indexOf(QLatin1Char(','));
    if (comma < 0)
        return FunctionResult::failure(QStringLiteral("Value must be \"<Property>,<value>\"."));
    const QString property = call.value.left(comma).trimmed();
    const QString value = call.value.mid(comma + 1).trimmed();
    return withCommentInput(call, false, [this, &property, &value](InputItem& item) {
        // A failure below drops this copy and leaves the input as it was.
        CommentSettings changed = item.comments;
        QString error;
        bool sourceChanged = false;
        if (!applyCommentOption(&error, changed, property, value, &sourceChanged))
            return FunctionResult::failure(error);
        // Tests the settings as they would become, so an option that leaves neither a destination
        // nor a video is refused.
        if (changed.destination == 0 && changed.video.isEmpty())
            return FunctionResult::failure(
                QStringLiteral("Comments need Destination=1-5 or Video=<live URL or video id>."));
        // Read before the settings are replaced below, because both the title and the dirty call
        // depend on the change.
        const CommentMode oldMode = item.comments.mode;
        const bool modeChanged = changed.mode != oldMode;
        // The title follows the mode only while it is still the old mode's default; a title of the
        // user's own stays.
        if (modeChanged && item.title == defaultTitle(oldMode))
            item.title = defaultTitle(changed.mode);
        // Runs after whichever property was set, so that the queue agrees with the banned words
        // before the copy is stored.
        commentqueue::applyBannedWords(changed.queue, changed.banned);
        item.comments = std::move(changed);
        // Comes after the new settings are in place; true tells it that the mode or the source
        // changed.
        commentsDirty(item, modeChanged || sourceChanged);
        return FunctionResult::success();
    });
}

} // namespace tolv::comments
