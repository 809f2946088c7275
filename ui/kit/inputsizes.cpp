/*
 * Gives the six tile sizes as text, smallest first, all of them 4:3.
 */
#include "ui/kit/inputsizes.h"

namespace tolv::ui {

QStringList inputSizes()
{
    return {QStringLiteral("208x156"), QStringLiteral("232x174"), QStringLiteral("240x180"),
            QStringLiteral("288x216"), QStringLiteral("320x240"), QStringLiteral("400x300")};
}

} // namespace tolv::ui
