/*
 * The file's own tr() looks up under "KeeperFile"; inside a class, a member tr() hides it.
 */
#include "media/keeper.h"

#include <QCoreApplication>

namespace tolv::media {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("KeeperFile", text);
}

} // namespace

QString Keeper::state() const
{
    return tr("켜짐");
}

QString Plain::text() const
{
    return tr("꺼짐");
}

} // namespace tolv::media
