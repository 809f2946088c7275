#pragma once
// The news editors' leave question, asked when an editor window closes while
// its new item is not yet in its list: add it, discard it or stay. The
// editors take the question as a function object, which tests answer.
//
// Threads: GUI thread only.

#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace tolv::ui {

enum class LeaveAnswer { AddToList, Discard, Cancel };
using LeaveAsk = std::function<LeaveAnswer(QWidget* parent, const QString& title, const QString& text)>;

// The default question: a box with "목록에 넣기", "버리기" and "취소"; closing
// the box answers Cancel.
LeaveAnswer askLeave(QWidget* parent, const QString& title, const QString& text);

// Acts on the answer for a window's unlisted draft: AddToList edits the
// draft and runs addToList, Discard drops it, Cancel keeps it. True when the
// window may close, so after AddToList only once the draft went into the list.
template <class Draft, class Add>
bool settleDraft(LeaveAnswer answer, std::optional<Draft>& draft, bool& editingDraft, Add&& addToList)
{
    switch (answer) {
    case LeaveAnswer::AddToList:
        editingDraft = true;
        std::forward<Add>(addToList)();
        return !draft;
    case LeaveAnswer::Discard:
        draft.reset();
        editingDraft = false;
        return true;
    case LeaveAnswer::Cancel:
        break;
    }
    return false;
}

} // namespace tolv::ui
