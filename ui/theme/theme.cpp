#include "ui/theme/theme.h"

#include <QColor>

namespace tolv::theme {

namespace {

QString& themeId()
{
    static QString id;
    return id;
}

} // namespace

void setTheme(const QString& id)
{
    themeId() = id;
}

QString currentTheme()
{
    return themeId();
}

void apply(QApplication&) { }

void setMonitorColours(const QColor&, const QColor&) { }

} // namespace tolv::theme
