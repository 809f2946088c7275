#pragma once
// tolv::ui::CategoryBar: the bar of input categories between the monitors
// and the input strip, also the grip that drags the monitors' height. In its
// least form until the input list is built: a 24-pixel bar painted in the
// theme's bar colour with no chips, which keeps its replay tab flags and
// search text and never emits its signals. The main window makes it
// through the kit's panel registry (categoryBarPanelKind, id
// "categoryBar").
//
// Threads: GUI thread only.

#include <QList>
#include <QString>
#include <QUuid>
#include <QWidget>

namespace tolv::ui {

struct PanelKind;

class CategoryBar : public QWidget {
    Q_OBJECT

public:
    explicit CategoryBar(QWidget* parent = nullptr);

    // The replay tab: shown, and lit while the replay panel shows.
    void setReplayTab(bool shown, bool lit);
    bool replayTabShown() const { return replayShown_; }
    bool replayTabLit() const { return replayLit_; }
    void setSearchText(const QString& text);
    QString searchText() const { return search_; }

signals:
    // The bar dragged vertically by dy pixels since the previous signal,
    // and the end of that drag.
    void resizeDragged(int dy);
    void resizeDragFinished();
    void categoryNamesChanged(const QList<QString>& names);
    void inputDroppedOnCategory(const QUuid& input, int category);
    void searchRequested();
    void categorySelected(int category);
    void replayTabClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool replayShown_ = false;
    bool replayLit_ = false;
    QString search_;
};

// The bar as the registry's kind "categoryBar".
PanelKind categoryBarPanelKind();

} // namespace tolv::ui
