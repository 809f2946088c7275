/*
 * Holds a borrowed panel in a window of its own and turns closing or minimising into a request to
 * dock it. panel_ decides how the handlers act: take sets it, giveBack clears it, and without it a
 * close goes through as usual and minimising asks for nothing.
 */
#include "ui/desk/mixerwindow.h"

#include "ui/kit/panelcontext.h"
#include "ui/kit/windowservices.h"

#include <QCloseEvent>
#include <QTimer>

namespace tolv::ui {

MixerWindow::MixerWindow(PanelContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(tr("오디오 믹서"));
    setAutoFillBackground(true);
    if (const WindowMemory* memory = context.service<WindowMemory>())
        memory->track(this, QStringLiteral("MixerWindow"));
}

void MixerWindow::take(QWidget* panel, const QSize& size)
{
    panel_ = panel;
    if (panel)
        panel->setParent(this);
    if (!isVisible() && size.isValid())
        resize(size);
    if (panel) {
        panel->setGeometry(rect());
        // setParent hides the widget it moves, so the panel has to be shown again.
        panel->show();
    }
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void MixerWindow::giveBack()
{
    panel_ = nullptr;
    hide();
}

void MixerWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (panel_)
        panel_->setGeometry(rect());
}

void MixerWindow::closeEvent(QCloseEvent* event)
{
    if (!panel_) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    emit dockRequested();
}

void MixerWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !panel_ || !isMinimized() || dockPending_)
        return;
    // Minimising docks the mixer; the window does not stay minimised.
    dockPending_ = true;
    // The wait keeps the state from being changed inside its own change event, and dockPending_
    // drops repeats until then. The panel may have gone meanwhile, hence the second test.
    QTimer::singleShot(0, this, [this] {
        dockPending_ = false;
        setWindowState(windowState() & ~Qt::WindowMinimized);
        if (panel_)
            emit dockRequested();
    });
}

} // namespace tolv::ui

#include "moc_mixerwindow.cpp"
