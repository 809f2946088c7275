#pragma once
// The audio folder's tool windows: tolv::ui::AudioEngineDialog, the audio
// engine's status, which reads the engine and its mixer once a second (its
// timer runs from construction to destruction, also while hidden) and sends
// nothing: the state, the fixed format, the mixing errors and one table row
// each for the mixer, every output device and every source; and
// tolv::ui::AudioBusManagerDialog, a grid of every input with sound against
// the master and the enabled buses, whose cells switch an assignment with
// "AudioBus" and whose last column opens the input's audio window on its bus
// mixer page. The grid is rebuilt whole on the engine's change signals; the
// dialog keeps no assignment of its own.
//
// Threads: GUI thread only.

#include "ui/kit/dialog.h"

#include <QList>

class QComboBox;
class QLabel;
class QTableWidget;
class QUuid;

namespace tolv {

class Engine;

namespace media {
class AudioEngine;
}

namespace ui {

class AudioEngineDialog : public QDialog {
    Q_OBJECT

public:
    explicit AudioEngineDialog(media::AudioEngine& audio, QWidget* parent = nullptr);

    // Rewrites the labels and the table from the engine's status.
    void refresh();

    QLabel* stateLabel() const { return state_; }
    QLabel* errorsLabel() const { return errors_; }
    QTableWidget* table() const { return table_; }

private:
    media::AudioEngine& audio_;
    QLabel* state_ = nullptr;
    QLabel* rate_ = nullptr;
    QLabel* depth_ = nullptr;
    QLabel* errors_ = nullptr;
    QTableWidget* table_ = nullptr;
};

class AudioBusManagerDialog : public Dialog {
    Q_OBJECT

public:
    explicit AudioBusManagerDialog(PanelContext& context, QWidget* parent = nullptr);

    QComboBox* filter() const { return filter_; }
    QTableWidget* table() const { return table_; }
    // The bus behind each bus column: 0 = M, 1 to 7 = A to G.
    QList<int> busColumns() const { return busColumns_; }

    // Rebuilds the columns and rows from the engine.
    void rebuild();
    // A click on a cell: a bus cell sends "AudioBus", the last column opens
    // the input's audio window on its bus mixer page.
    void cellClicked(int row, int column);

private:
    QComboBox* filter_ = nullptr;
    QTableWidget* table_ = nullptr;
    QList<int> busColumns_;
    bool rebuilding_ = false;
};

} // namespace ui
} // namespace tolv
