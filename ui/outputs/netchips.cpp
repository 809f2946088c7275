#include "ui/outputs/netchips.h"

#include "platform/net/netmodel.h"
#include "platform/net/slotmap.h"
#include "ui/theme/theme.h"

namespace tolv::ui::netui {

QList<Chip> chipsFor(const QList<platform::net::Link>&, const platform::net::SlotMap&, qint64)
{
    return {};
}

QFont labelFont()
{
    return theme::uiFont(11, true);
}

QFont digitFont()
{
    return theme::uiFont(12);
}

Layout layoutChips(int, int, int, const QFontMetrics&, const QFontMetrics&, int)
{
    return Layout();
}

void paintChip(QPainter&, const Chip&, const QRect&, int, bool)
{
}

void paintUnit(QPainter&, const QRect&)
{
}

} // namespace tolv::ui::netui
