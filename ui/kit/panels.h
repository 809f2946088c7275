#pragma once
// The panel registry: how the window folders hand their panels to the main
// window's shell without the shell, or each other, including them. Each
// window folder describes its panels as tolv::ui::PanelKind values (an id,
// a title and a factory that builds the panel for a context); the
// application installs its ordered list once at start-up (installPanels),
// as it installs the feature areas, and the shell builds what it shows from
// that list.
//
// Threads: GUI thread only; install before the main window is made.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace tolv::ui {

class PanelContext;

struct PanelKind {
    QString id; // a short ASCII name: "monitors", "inputs", "mixer", ...
    QString title; // the operator's name for it (Korean, translated)
    // A new panel under parent, owned by it.
    std::function<QWidget*(PanelContext& context, QWidget* parent)> make;
};

// Installs the panels every main window made from now on shows, replacing
// the earlier list. An id listed twice keeps its first kind; the answer
// names every such id ("Panel monitors is listed twice."), empty when the
// list holds.
QStringList installPanels(QList<PanelKind> kinds);
// The installed panels, in their order.
const QList<PanelKind>& installedPanels();
// The installed panel with that id; null for none.
const PanelKind* panelKind(const QString& id);

} // namespace tolv::ui
