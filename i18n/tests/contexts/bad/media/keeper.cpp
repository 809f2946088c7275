/*
 * Looks up three Korean texts, two through tr(), one under the literal context "Keeper".
 */
#include "media/keeper.h"

#include <QCoreApplication>

namespace tolv::media {

QString Keeper::state() const
{
    return tr("켜짐");
}

QString Ghost::state() const
{
    return tr("유령");
}

QString keeperNote()
{
    return QCoreApplication::translate("Keeper", "메모");
}

} // namespace tolv::media
