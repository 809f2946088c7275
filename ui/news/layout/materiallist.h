#pragma once
// The material list of a news layout input's boxes, from two places:
// - tolv::ui::MaterialListWindow ("자료 목록 - %1"): one non-modal window per
//   layout input (materialui::openListWindow) listing one box's material
//   with thumbnails; rows are reordered by dragging, files and input tiles
//   dropped on the list or chosen with "파일 추가..." / "입력 추가" join the
//   end (new inputs are offered a source label), "빼기" takes the current
//   row out, a double click shows a row in the box, the arrows step; the
//   change time (the layout's materialFade) and the programme-drop setting
//   are set here. It closes itself once its input is gone or has no layout.
// - tolv::ui::MaterialBar: the one-line bar of the layers tab (box, ◀,
//   position, ▶, "자료 목록..."), shown only while the input has a layout.
// Both read the engine and change it only through tolv::ui::callFunction;
// engine and news changes redraw them at the next pass of the event loop,
// and a redraw never sends a call.
//
// Threads: GUI thread only.

#include <QDialog>
#include <QUuid>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMimeData;
class QPushButton;
class QSpinBox;

namespace tolv {
class Engine;
}

namespace tolv::ui {

class MaterialListWindow : public QDialog {
    Q_OBJECT

public:
    MaterialListWindow(Engine& engine, const QUuid& layout, int box, QWidget* parent);
    ~MaterialListWindow() override;

    // The open window of the layout input, or null.
    static MaterialListWindow* find(const QUuid& layout);

    // Shows box (0 based; the first box when the layout has no such box).
    void selectBox(int box);
    // The chosen box, 0 based (0 when none).
    int box() const;
    // Redraws from the engine; closes the window when its input is gone or
    // has no layout.
    void refresh();
    // The function on the layout input with value, then refresh().
    void call(const QString& function, const QString& value);
    // Rows dragged from row from to row to (0 based, where they ended up).
    void moved(int from, int to);
    // Asks for picture and video files and adds them.
    void addFiles();
    // Adds the data's input key and files to the end of the chosen box's
    // list (creating inputs for the files; no showing): true when at least
    // one entry joined.
    bool addFrom(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString boxText() const;
    void scheduleRefresh();

    Engine& engine_;
    QUuid key_;
    bool refreshing_ = false;
    bool queued_ = false;
    QComboBox* box_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* position_ = nullptr;
    QPushButton* prev_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* remove_ = nullptr;
    QSpinBox* fade_ = nullptr;
    QCheckBox* programAsks_ = nullptr;
};

class MaterialBar : public QWidget {
    Q_OBJECT

public:
    MaterialBar(Engine& engine, const QUuid& layout, QWidget* parent);

    void refresh();
    // The chosen box, 0 based (0 when none).
    int box() const;

private:
    Engine& engine_;
    QUuid key_;
    bool queued_ = false;
    QComboBox* box_ = nullptr;
    QPushButton* prev_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* open_ = nullptr;
    QLabel* position_ = nullptr;
};

} // namespace tolv::ui
