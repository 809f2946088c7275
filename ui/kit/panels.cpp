/*
 * Holds the installed panel kinds in one function static, which installPanels replaces as a whole
 * and the other two functions read.
 */
#include "ui/kit/panels.h"

namespace tolv::ui {

namespace {

QList<PanelKind>& installed()
{
    static QList<PanelKind> kinds;
    return kinds;
}

} // namespace

QStringList installPanels(QList<PanelKind> kinds)
{
    QList<PanelKind> fresh;
    QStringList errors;
    for (PanelKind& kind : kinds) {
        const bool listed
            = std::any_of(fresh.cbegin(), fresh.cend(), [&](const PanelKind& other) { return other.id == kind.id; });
        // The first kind with an id wins; a later one is reported and left out.
        if (listed) {
            errors << QStringLiteral("Panel %1 is listed twice.").arg(kind.id);
            continue;
        }
        fresh.append(std::move(kind));
    }
    // Pointers panelKind gave out earlier must not be used after this replacement.
    installed() = std::move(fresh);
    return errors;
}

const QList<PanelKind>& installedPanels()
{
    return installed();
}

const PanelKind* panelKind(const QString& id)
{
    for (const PanelKind& kind : installed()) {
        if (kind.id == id)
            return &kind;
    }
    return nullptr;
}

} // namespace tolv::ui
