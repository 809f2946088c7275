/*
 * Builds a menu whose entries are either disabled or wired to a window or a URL. Labels go through
 * toolsMenuText, so a caller can find an entry again by comparing its text with that function's
 * result. The two windows are held in function-local static pointers that outlast the menu, so
 * showOnce gets the same pointer at each opening.
 */
#include "ui/shell/toolsmenu.h"

#include "control/web/webcontroller.h"
#include "engine/engine.h"
#include "ui/audio/audiodialogs.h"
#include "ui/control/triggersmanager.h"
#include "ui/kit/dialog.h"
#include "ui/kit/display.h"
#include "ui/kit/panelcontext.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QUrl>

namespace tolv::ui {

namespace {

// The trigger overview and the bus assignment, one of each for the run.
QPointer<QWidget>& triggersWindow()
{
    // QPointer turns null when Qt deletes the window, so the static never dangles after a close.
    static QPointer<QWidget> window;
    return window;
}

QPointer<QWidget>& busWindow()
{
    static QPointer<QWidget> window;
    return window;
}

QAction* disabledEntry(QMenu* menu, const char* text)
{
    // The translation happens here; QT_TRANSLATE_NOOP at the callers only marks the source text.
    QAction* action = menu->addAction(toolsMenuText(text));
    action->setEnabled(false);
    return action;
}

} // namespace

QString toolsMenuText(const char* text)
{
    return QCoreApplication::translate("ToolsMenu", text);
}

QMenu* createToolsMenu(PanelContext& context, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    disabledEntry(menu, QT_TRANSLATE_NOOP("ToolsMenu", "데이터 소스 관리자"));
    QObject::connect(menu->addAction(toolsMenuText("트리거 관리자")), &QAction::triggered, parent, [&context, parent] {
        showOnce(triggersWindow(), [&] { return new TriggersManagerDialog(context, parent); });
    });
    QObject::connect(menu->addAction(toolsMenuText("오디오 버스 관리자")), &QAction::triggered, parent, [&context, parent] {
        showOnce(busWindow(), [&] { return new AudioBusManagerDialog(context, parent); });
    });
    disabledEntry(menu, QT_TRANSLATE_NOOP("ToolsMenu", "소셜"));
    disabledEntry(menu, QT_TRANSLATE_NOOP("ToolsMenu", "타이틀 디자이너"));
    disabledEntry(menu, QT_TRANSLATE_NOOP("ToolsMenu", "비디오 도구"));
    disabledEntry(menu, QT_TRANSLATE_NOOP("ToolsMenu", "미디어 변환기"));
    disabledEntry(menu, QT_TRANSLATE_NOOP("ToolsMenu", "진단"));
    // Read while the menu is built, so a later settings change shows in the next menu only.
    const Settings& settings = context.engine().settings();
    QAction* web = menu->addAction(toolsMenuText("브라우저에서 웹 컨트롤러 열기"));
    web->setEnabled(settings.api.enabled);
    web->setData(control::webControllerUrl(settings.api.bindAddress, settings.api.port));
    // The menu is the receiver because web, which the lambda reads the URL from, is its child.
    QObject::connect(web, &QAction::triggered, menu, [web, parent] {
        openInBrowser(web->data().toUrl(), parent, toolsMenuText("브라우저에서 웹 컨트롤러 열기"));
    });
    return menu;
}

} // namespace tolv::ui
