#pragma once
// tolv::ui::PlayListWindow: the operator's window onto the engine's play
// lists ("재생목록"). The production's inputs on the left, the entries of
// the current play list on the right; the operator adds, removes, reorders
// and edits entries, switches, creates and deletes lists, sets the list's
// four options and starts, stops and steps the running list. Every action
// is a named function through the window function call; the window keeps
// nothing of the play lists and rebuilds itself from the engine on every
// state and input change (nothing it rebuilds sends a call back).
//
// One window at a time, non-modal, with the main window as parent: openFor
// builds it on first use and raises the one that is open; it deletes itself
// when closed, so the next openFor builds a fresh one.
//
// The entry editor's time fields show hours without a 24-hour cap, so an
// entry's own start and duration go back unchanged however long they are;
// the list shows them as "hh:mm:ss" of one day at most.
//
// Threads: GUI thread only.

#include "ui/kit/dialog.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

namespace tolv::ui {

class PlayListWindow : public Dialog {
    Q_OBJECT

public:
    // Shows the one window (built with this context and parent when none
    // is open), raised and active.
    static void openFor(PanelContext& context, QWidget* parent);
    // The open window; null when none is.
    static PlayListWindow* current();

    PlayListWindow(PanelContext& context, QWidget* parent = nullptr);

    // Rebuilds the combo, both lists, the options and the buttons from the
    // engine.
    void refresh();
    // The modal editor of entry row of the current list; sends
    // PlayListSetItem when accepted.
    void editItem(int row);

protected:
    // A double click on an input adds it, on an entry edits it. Read from
    // the lists' viewports, since the press before it may have rebuilt the
    // list (choosing an entry changes the engine), which a list's own
    // double-click signal does not survive.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void send(const QString& function, const QString& value = QString(), const QString& input = QString());
    void moveCurrent(int delta);

    bool updating_ = false;
    QComboBox* playLists_ = nullptr;
    QListWidget* inputs_ = nullptr;
    QListWidget* entries_ = nullptr;
    QCheckBox* loop_ = nullptr;
    QCheckBox* beginFromSelected_ = nullptr;
    QCheckBox* clearOverlays_ = nullptr;
    QCheckBox* manual_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* newList_ = nullptr;
    QPushButton* deleteList_ = nullptr;
};

} // namespace tolv::ui
