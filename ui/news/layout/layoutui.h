#pragma once
// tolv::ui::layoutui: how the rest of the user interface reaches the news
// layouts: the news layout entries of an input's context menu (appendMenu,
// and the same as the kit's NewsLayoutMenu for the window's context), the
// one process-wide provider of input pictures the layout windows draw with,
// opening an input's layout editor and making the layers tab's options
// panel. The tile grid helpers the layout lists share (gridColumns,
// groupLabelIcon, styleGroupAbout) are the kit's (ui/kit/layoutgrid.h).
// Menu texts are translated in the context "LayoutUi".
//
// Threads: GUI thread only; the provider is installed at start-up before
// any window that uses it is made.

#include "news/core/newswindows.h"
#include "ui/kit/windowservices.h"

#include <QImage>
#include <QSize>
#include <QUuid>

#include <functional>

class QWidget;

namespace tolv {
class Engine;
}

namespace tolv::ui::layoutui {

using ThumbnailProvider = std::function<QImage(const QUuid& key, QSize size)>;
// Installs the provider, replacing any earlier one.
void setThumbnails(ThumbnailProvider provider);
// The input's picture at the size from the provider; a null image for a
// null key or before a provider is installed (the provider is then not
// asked).
QImage thumbnail(const QUuid& key, QSize size);

// Appends the news layout entries of a layout input: into a new submenu
// "뉴스 화면 구성" after a separator when menu holds a menu, else into a
// new menu under parent stored in menu. Nothing for a missing input or one
// without a layout (an empty slot then stays empty). The entries run their
// functions when triggered; their results are not shown.
void appendMenu(MenuSlot& menu, QWidget* parent, Engine& engine, const QUuid& input);
// appendMenu as the kit's service.
NewsLayoutMenu& menus();

// Opens the input's layout editor window over the top-level window of from
// (no parent for null), or shows, raises and activates the one that is
// open.
void openEditor(Engine& engine, const QUuid& input, QWidget* from);
// A new layers tab options panel of the input (LayoutLayersPanel).
QWidget* createLayersPanel(Engine& engine, const QUuid& input, QWidget* parent);

// Whether the production-wide person size guides are on.
bool sizeGuidesOn(const Engine& engine);
// "%1  %2": the input's number and title; empty for a null key or a
// missing input.
QString inputLabel(const Engine& engine, const QUuid& key);

} // namespace tolv::ui::layoutui
