/*
 * Fills a title input from a template found through the caller's look-up, and sets the state that
 * starts or stops its animation. The input keeps the template's reference but not its durations;
 * titleTemplateOf reads the template again through that reference.
 */
#include "extras/titleinputs.h"

#include "engine/model/inputitem.h"

namespace tolv::extras {

bool isTitleKind(const QString& kind)
{
    for (const char* word : {"Title", "GT", "Xaml"}) {
        if (kind.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The look-up must be set, as it is called here without a check. The item is written after the
// template is found, so a failure leaves it as it was.
void buildTitle(const TemplateLookup& lookup, const QString& reference, qint64 nowMs, InputItem& item, QString& error)
{
    const QString wanted = reference.trimmed().isEmpty() ? QStringLiteral("tolv.lowerthird.blue") : reference.trimmed();
    QString reason;
    const std::optional<TitleTemplateInfo> found = lookup(wanted, item.elsewhereOnly, &reason);
    if (!found) {
        error = reason.isEmpty() ? QStringLiteral("Title template not found: %1").arg(wanted) : reason;
        return;
    }
    item.type = InputType::Title;
    item.title = found->inputTitle;
    item.titleData.templateId = found->sourceFile.isEmpty() ? found->id : found->sourceFile;
    item.titleData.fields = found->defaultFields;
    for (TitleField& field : item.titleData.fields)
        field.textChangedAt = nowMs;
}

std::optional<TitleTemplateInfo> titleTemplateOf(const TemplateLookup& lookup, const InputItem* title)
{
    if (!lookup || !title || title->type != InputType::Title)
        return std::nullopt;
    std::optional<TitleTemplateInfo> found = lookup(title->titleData.templateId, title->elsewhereOnly, nullptr);
    return found;
}

void startTitleAnimation(InputItem& title, TitleAnim anim, qint32 durationMs, qint64 nowMs, int channel)
{
    TitleData& data = title.titleData;
    // Any other kind of animation leaves the recorded channel alone.
    if (anim == TitleAnim::In)
        data.animChannel = -1;
    else if (anim == TitleAnim::Out)
        data.animChannel = channel;
    // Below 1 ms the animation is cleared, but the channel set above stays.
    if (durationMs >= 1) {
        data.anim = anim;
        data.animStart = nowMs;
        data.animDuration = durationMs;
    } else {
        data.anim = TitleAnim::None;
        data.animDuration = 0;
    }
    // Raised even when no animation starts, since the fields above were written.
    ++data.revision;
}

} // namespace tolv::extras
