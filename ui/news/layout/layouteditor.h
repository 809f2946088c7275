#pragma once
// tolv::ui::LayoutWindow, the layout editor window of one news layout
// input ("화면 구성 - %1", at most one per input), and the
// tolv::ui::LayoutEditor it holds: a grid of live preset thumbnails by
// style group (a click runs LayoutSet), the box map of the current screen
// in the middle (layoutboxmap.h) on which inputs dragged from the input
// list or from input tiles are dropped, the selected box's input, person,
// name tag and focus on the right, and the layout-wide options under them
// (layoutoptions.h). Every edit is one layout function on the input; the
// editor redraws from the engine on inputsChanged and the news area's
// newsChanged (deferred to the next pass of the event loop) and every
// 400 ms while shown repaints the visible preset tiles and the map, so they
// follow the live inputs. A window closes itself when its input is
// removed.
//
// Threads: GUI thread only; the preset tiles are painted on the picture
// pool (ui/kit/picturejobs.h) and set when they come.

#include "engine/model/news/newsinput.h"

#include <QDialog>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QUuid>

#include <vector>

class QCheckBox;
class QComboBox;
class QImage;
class QLabel;

namespace tolv {
class Engine;
}

namespace tolv::ui {

class LayoutBoxMap;
class LayoutOptions;

// The editor's input list: drags carry the key of the first dragged item
// (Qt::UserRole) in the input key drag format.
class InputDragList : public QListWidget {
    Q_OBJECT

public:
    using QListWidget::QListWidget;

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
};

class LayoutEditor : public QWidget {
    Q_OBJECT

public:
    LayoutEditor(Engine& engine, const QUuid& input, QWidget* parent = nullptr);
    ~LayoutEditor() override;

    Engine& engine() const { return engine_; }
    const QUuid& input() const { return key_; }
    // A copy of the input's layout; the default value when it is gone.
    news::LayoutSettings settings() const;
    // The key of box i's input (layer i + 1); null past the tenth box or
    // without the input.
    QUuid boxInput(int box) const;
    // "%1  %2" with the input's number and title; empty for an unknown key.
    QString inputName(const QUuid& key) const;
    int selectedBox() const { return selected_; }

    // Runs function with value on the input, then refreshes and emits
    // changed(); the result is not shown.
    void apply(const QString& function, const QString& value);
    // "<preset>,<style value>": LayoutSet when the preset is known.
    void choosePreset(const QString& text);
    // LayoutSetBox for a valid 0-based box; "None" for a null key.
    void assign(int box, const QUuid& key);
    void selectBox(int box);

    void refresh();
    void refreshInputs();
    // Repaints the preset tiles (only those on screen when onScreenOnly)
    // and selects the current one. The selection is made at once; the
    // tiles' pictures are painted on the picture pool and set when they
    // come (the pictures of the inputs they show are taken here).
    void refreshPresets(bool onScreenOnly);
    void buildPresets();
    void refreshBox();

    QListWidget* presetGrid() const { return presets_; }
    LayoutBoxMap* boxMap() const { return map_; }
    LayoutOptions* options() const { return options_; }
    // How often buildPresets ran (the grid is rebuilt only when its column
    // count changes).
    int presetBuilds() const { return builds_; }
    // One periodic repaint, as the 400 ms timer does it.
    void tick();

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PresetTile;

    void build();
    void queueRefresh();
    void paintWaitingTiles();
    static QImage paintPresetTile(const PresetTile& tile);

    Engine& engine_;
    QUuid key_;
    int selected_ = 0;
    bool applying_ = false;
    bool queued_ = false;
    bool rebuildQueued_ = false;
    int columns_ = 0;
    int builds_ = 0;
    QString presetKey_;
    std::vector<PresetTile> waitingTiles_; // asked while a batch was on its way
    bool painting_ = false;

    QListWidget* presets_ = nullptr;
    InputDragList* inputs_ = nullptr;
    LayoutBoxMap* map_ = nullptr;
    QLabel* caption_ = nullptr;
    QComboBox* boxInput_ = nullptr;
    QComboBox* person_ = nullptr;
    QComboBox* focus_ = nullptr;
    QCheckBox* tag_ = nullptr;
    LayoutOptions* options_ = nullptr;
    QTimer timer_;
};

class LayoutWindow : public QDialog {
    Q_OBJECT

public:
    LayoutWindow(Engine& engine, const QUuid& input, QWidget* parent = nullptr);
    ~LayoutWindow() override;

    // The open window of the input, or null.
    static LayoutWindow* find(const QUuid& input);
    LayoutEditor* editor() const { return editor_; }

private:
    Engine& engine_;
    QUuid key_;
    LayoutEditor* editor_ = nullptr;
};

} // namespace tolv::ui
