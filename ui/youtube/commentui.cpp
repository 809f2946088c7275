/*
 * Answers the comment hooks with a note form and an empty badge, and forwards the kit's interface
 * through one shared stateless object.
 */
#include "ui/youtube/commentui.h"

#include "ui/theme/inputform.h"

#include <QCoreApplication>

namespace tolv::ui::commentui {

namespace {

class Badges final : public CommentTileBadge {
public:
    QString tileBadge(const InputItem& input, QColor* colour) const override
    {
        return commentui::tileBadge(input, colour);
    }
};

} // namespace

InputForm* createForm(QWidget* parent)
{
    return makeNoteForm(QCoreApplication::translate("tolv::ui::commentui", "댓글: 준비 중"), parent);
}

// The colour is not written, so the caller's own value stands.
QString tileBadge(const InputItem&, QColor*)
{
    return QString();
}

CommentTileBadge& tileBadges()
{
    static Badges badges;
    return badges;
}

} // namespace tolv::ui::commentui
