#pragma once
// tolv::ui::createToolsMenu: the footer's Tools menu, built anew each time
// it opens, with its entries in this order: "데이터 소스 관리자", "트리거 관리자",
// "오디오 버스 관리자", "소셜", the title designer, "비디오 도구", "미디어 변환기",
// "진단" and "브라우저에서 웹 컨트롤러 열기" (translated in the context
// "ToolsMenu"). The trigger overview and the bus assignment each exist once
// for the whole run (raised when chosen again, new after a close); the web
// controller's entry, enabled only while the engine's settings switch the
// HTTP API on, opens "http://127.0.0.1:<api/port>/" in the default browser
// (its address is the action's data) where there is a display. The other
// six entries are disabled; the caller enables and serves the data sources
// and diagnostics entries.
//
// Threads: GUI thread only.

#include <QString>

class QMenu;
class QWidget;

namespace tolv::ui {

class PanelContext;

// A new menu under parent; the caller owns it.
QMenu* createToolsMenu(PanelContext& context, QWidget* parent);
// An entry's text as the menu shows it ("ToolsMenu" context).
QString toolsMenuText(const char* text);

} // namespace tolv::ui
