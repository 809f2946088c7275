#include "ui/inputs/inputtile.h"

#include <cmath>

namespace tolv::ui {

QStringList InputTile::inputSizes()
{
    return {QStringLiteral("208x156"), QStringLiteral("232x174"), QStringLiteral("240x180"),
            QStringLiteral("288x216"), QStringLiteral("320x240"), QStringLiteral("400x300")};
}

int InputTile::widthForInputSize(const QString& name)
{
    if (!inputSizes().contains(name))
        return 208;
    return name.section(QLatin1Char('x'), 0, 0).toInt();
}

int InputTile::tileHeightForWidth(int width)
{
    return int(std::lround(9.0 * width / 16.0)) + 41;
}

} // namespace tolv::ui
