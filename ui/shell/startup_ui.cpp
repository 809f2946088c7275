/*
 * Connects the live pen to the main window: the monitor tools' window buttons and the runtime's
 * requests end in the same lambda, which toggles the drawing window of the given key. The two
 * accessors each return one function-local static that holds no state, so the engine comes in with
 * the call and one object can serve several engines.
 */
#include "ui/shell/startup_ui.h"

#include "livepen/livepenarea.h"
#include "ui/livepen/drawingwindow.h"
#include "ui/livepen/monitortool.h"
#include "ui/theme/inputform.h"
#include "ui/theme/panelcontext.h"

#include <QCoreApplication>

namespace tolv {
namespace ui {

namespace livepenui {
void attach(QWidget* window, PanelContext& context, MonitorSurface* preview, MonitorSurface* program)
{
    QPointer<QWidget> parent(window);
    // The lambda keeps context by reference, so context must outlive window's connections; window
    // is the receiver, so they end when it is destroyed.
    auto open = [&context, parent](const QUuid& key) { DrawingWindow::toggle(context, key, parent.data()); };
    QList<MonitorTool*> tools;
    if (preview)
        tools << new MonitorTool(preview, preview == program, context.engine(), preview->monitorWidget());
    if (program)
        tools << new MonitorTool(program, true, context.engine(), program->monitorWidget());
    for (MonitorTool* tool : std::as_const(tools))
        QObject::connect(tool, &MonitorTool::windowRequested, window, open);
    if (livepen::Runtime* runtime = livepen::runtimeOf(context.engine()))
        QObject::connect(runtime, &livepen::Runtime::windowToggleRequested, window, open);
}

InputForm* createForm(QWidget* parent)
{
    return makeNoteForm(QCoreApplication::translate("tolv::ui::livepenui", "%1: 준비 중").arg(livepen::displayName()),
                        parent);
}

void paintTileStatus(QPainter&, const QRect&, const Engine&, const InputItem&) {}

LivePenTileStatus& tileStatus()
{
    class Status final : public LivePenTileStatus {
    public:
        void paintTileStatus(QPainter& painter, const QRect& thumbnail, const Engine& engine,
                             const InputItem& input) const override
        {
            // The qualified name is needed: inside the class a plain paintTileStatus finds the
            // member first, which would call itself without end.
            livepenui::paintTileStatus(painter, thumbnail, engine, input);
        }
    };
    static Status status;
    return status;
}

LivePenDrawing& drawing()
{
    class Drawing final : public LivePenDrawing {
    public:
        bool drawingOn(const Engine& engine, bool programme) const override
        {
            const QUuid key = penOnBus(engine, programme);
            const livepen::Runtime* runtime = livepen::runtimeOf(engine);
            // Without a pen on the bus (null key) or without a runtime the answer is false.
            return !key.isNull() && runtime && runtime->inDrawingMode(key);
        }
    };
    static Drawing drawing;
    return drawing;
}
} // namespace livepenui

} // namespace ui

} // namespace tolv
