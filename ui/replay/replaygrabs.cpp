// The documentation pictures of the replay windows (the main window's
// screenshot mode): the panel wide and narrow, each tab of the configure
// dialog, the export and the play-by-ID dialog.
#include "engine/engine.h"
#include "ui/kit/panelcontext.h"
#include "ui/replay/replayconfiguredialog.h"
#include "ui/replay/replayexportdialog.h"
#include "ui/replay/replaypanel.h"
#include "ui/replay/replayplaybyiddialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>

#include <memory>

namespace tolv::replay {

namespace {

// Shows the widget, lets pending events run once and saves its whole area;
// a failed save is ignored.
void grabWidgetToFile(const QString& folder, QWidget* widget, const QString& name)
{
    widget->show();
    QCoreApplication::processEvents();
    widget->grab().save(QDir(folder).filePath(name));
}

} // namespace

void grabReplayWindows(ui::PanelContext& context, ReplayManager* manager, const QString& folder, QWidget* parent)
{
    Engine& engine = context.engine();
    if (!engine.state().replay.active) {
        const QString session = QDir(folder).filePath(QStringLiteral("replay_session"));
        context.dispatch(QStringLiteral("AddInput"), QString(),
                         QStringLiteral("Replay|%1|Camera1=Output1|Camera2=Output2").arg(session));
        if (!engine.state().replay.active)
            return;
    }
    {
        auto panel = std::make_unique<ReplayPanel>(context, parent);
        panel->setWindowFlag(Qt::Window);
        panel->manager = manager;
        panel->resize(1000, 340);
        grabWidgetToFile(folder, panel.get(), QStringLiteral("replay_panel.png"));
        panel->resize(300, 340);
        grabWidgetToFile(folder, panel.get(), QStringLiteral("replay_panel_narrow.png"));
        panel->close();
    }
    {
        ReplayConfigureDialog dialog(engine, manager, parent);
        for (int i = 0; i < ReplayConfigureDialog::tabNames().size(); ++i) {
            dialog.showTab(i);
            grabWidgetToFile(folder, &dialog, QStringLiteral("replay_configure_%1.png").arg(i + 1));
        }
        dialog.close();
    }
    {
        ReplayExportDialog dialog(engine, manager, parent);
        grabWidgetToFile(folder, &dialog, QStringLiteral("replay_export.png"));
        dialog.close();
    }
    {
        ReplayPlayByIdDialog dialog(engine, parent);
        grabWidgetToFile(folder, &dialog, QStringLiteral("replay_play_by_id.png"));
        dialog.close();
    }
}

} // namespace tolv::replay
