/*
 * Translates stage texts from a marked table, and three fixed texts through tr().
 */
#include "media/stages.h"

#include <QCoreApplication>

namespace tolv::media {

namespace {

const char* const kStages[] = {QT_TRANSLATE_NOOP("main", "준비 중…"), QT_TRANSLATE_NOOP("main", "여는 중…")};

} // namespace

// `stage` must be 0 or 1, an index into kStages.
QString stageText(int stage)
{
    return QCoreApplication::translate("main", kStages[stage]);
}

QString Stages::state() const
{
    return tr("켜짐");
}

QString Stages::ready() const
{
    return tr("준비됨");
}

QString Stages::off() const
{
    return tr("꺼짐");
}

} // namespace tolv::media
