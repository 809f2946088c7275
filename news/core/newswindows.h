#pragma once
// The news graphics windows (ui/news) open their editors, menus and people
// window for the add-input dialog, the input tile and the title windows
// through these.
//
// Threads: GUI thread only.

#include <QString>

#include <memory>

class QMenu;
class QUuid;
class QWidget;

namespace tolv {

class Engine;
struct InputItem;

namespace ui {

// What the news graphics windows do after the add-input dialog added an
// input that is not a title (ui/news): quote and news bar inputs get their
// editor; the AddInput value that was sent tells which.
class NewsInputAdded {
public:
    virtual ~NewsInputAdded() = default;
    virtual void afterInputAdded(Engine& engine, const QString& addInputValue, QWidget* parent) = 0;
};

// The content editors of news inputs (ui/news: newsgfxui): whether the
// input has one, and opening it (false when it has none).
class NewsContentEditors {
public:
    virtual ~NewsContentEditors() = default;
    virtual bool hasContentEditor(const Engine& engine, const QUuid& key) const = 0;
    virtual bool openContentEditor(Engine& engine, const QUuid& key, QWidget* parent) = 0;
};

// The context menu of a quote card or news bar input (ui/news: newsgfxui::
// inputMenu): a new menu under parent, which the caller takes over.
class NewsInputMenu {
public:
    virtual ~NewsInputMenu() = default;
    virtual QMenu* inputMenu(QWidget* parent, Engine& engine, const InputItem& input) = 0;
};

// The news screen layout entries of an input's context menu (layoutui::
// appendMenu): appended after a separator, creating the menu when the slot
// is empty; nothing for inputs it does not serve.
class NewsLayoutMenu {
public:
    virtual ~NewsLayoutMenu() = default;
    virtual void appendMenu(std::unique_ptr<QMenu>& menu, QWidget* parent, Engine& engine, const QUuid& key) = 0;
};

// The people window of the production's people list (ui/news:
// NewsPeopleDialog::open): opens it over parent, or raises the open one.
class PeopleWindow {
public:
    virtual ~PeopleWindow() = default;
    virtual void open(Engine& engine, QWidget* parent) = 0;
};

} // namespace ui
} // namespace tolv
