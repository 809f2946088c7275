#include "ui/kit/windowfocus.h"

#include "ui/kit/display.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace tolv::ui {

namespace {

// A window that takes the keyboard when it opens.
bool takesKeyboard(const QWidget* window)
{
    if (!window || !window->isWindow() || !window->isVisible())
        return false;
    switch (window->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        break;
    default:
        return false; // pop-ups, tool tips, the splash screen, drawers
    }
    return !window->testAttribute(Qt::WA_ShowWithoutActivating) && !window->testAttribute(Qt::WA_DontShowOnScreen)
           && !window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

// Whether the modal dialog shown now keeps input from the window: every
// window outside it for an application-modal one, its own ancestors for a
// window-modal one.
bool blocked(const QWidget* window)
{
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == window)
        return false;
    for (const QWidget* w = window; w; w = w->parentWidget()) {
        if (w == modal)
            return false; // opened from the modal dialog
    }
    if (modal->windowModality() == Qt::WindowModal) {
        for (const QWidget* w = modal->parentWidget(); w; w = w->parentWidget()) {
            if (w->window() == window)
                return true;
        }
        return false;
    }
    return true;
}

class WindowFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::WindowActivate:
            if (auto* window = qobject_cast<QWidget*>(watched); window && window->isWindow())
                used(window, event->type() == QEvent::Show);
            break;
        case QEvent::Hide:
            if (auto* window = qobject_cast<QWidget*>(watched); window && window->isWindow())
                settleSoon();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The window opened or was made active: it is the one used last.
    void used(QWidget* window, bool opened)
    {
        if (!takesKeyboard(window))
            return;
        order_.removeAll(window);
        order_.append(window);
        if (opened) {
            // In front of the window it was opened from, now (a window
            // manager would; without a display nothing stacks); active once
            // it is on the screen.
            if (hasDisplay())
                window->raise();
            settleSoon();
        }
    }

    // After the events of this change, so a window closed and another
    // opened at once end with the one opened.
    void settleSoon()
    {
        if (settling_)
            return;
        settling_ = true;
        QMetaObject::invokeMethod(this, [this] { settle(); }, Qt::QueuedConnection);
    }

    // The window used last that is still open and not blocked takes the keyboard.
    void settle()
    {
        settling_ = false;
        order_.removeIf([](const QPointer<QWidget>& w) { return !takesKeyboard(w); });
        for (auto it = order_.crbegin(); it != order_.crend(); ++it) {
            QWidget* window = *it;
            if (blocked(window))
                continue;
            if (QApplication::activeWindow() != window)
                window->activateWindow();
            return;
        }
    }

    QList<QPointer<QWidget>> order_; // the windows in the order they were last used
    bool settling_ = false;
};

} // namespace

void keepKeyboardWithWindows()
{
    static QPointer<WindowFocus> installed;
    if (installed || !qApp)
        return;
    installed = new WindowFocus(qApp);
    qApp->installEventFilter(installed);
}

} // namespace tolv::ui
