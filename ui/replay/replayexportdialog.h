#pragma once
// tolv::replay::ReplayExportDialog ("리플레이 이벤트 내보내기"): writes the
// selected or all events of the selected channel's current list to video
// files. It is filled once from the replay state (session folder, stored
// export name, quality, audio source, channels, separate flag, the counts),
// stores its choices through "SetReplayProperty" (all five each time) and
// starts the export through "ReplayExportSelectedEvents" or
// "ReplayExportAllEvents"; with a replay manager it follows the export's
// progress and result, and Cancel asks a running export to stop.
//
// The replay panel's export button makes a new one on every click.
//
// Threads: GUI thread only.

#include "ui/replay/replayask.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace tolv {

class Engine;

namespace replay {

class ReplayManager;

class ReplayExportDialog : public QDialog {
    Q_OBJECT

public:
    ReplayExportDialog(Engine& engine, ReplayManager* manager, QWidget* parent = nullptr);

    // The folder question of Browse (default: the platform's).
    ReplayAsk ask = platformAsk();

    // Stores the choices and starts the export (the Export button).
    void startExport();

private:
    void browse();
    void cancel();
    void progress(int done, int total);
    void finished(bool ok, const QString& text);

    Engine& engine_;
    ReplayManager* manager_ = nullptr;
    QLineEdit* folder_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* quality_ = nullptr;
    QComboBox* audioSource_ = nullptr;
    QComboBox* channels_ = nullptr;
    QRadioButton* selected_ = nullptr;
    QRadioButton* all_ = nullptr;
    QCheckBox* separate_ = nullptr;
    QPushButton* export_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace replay
} // namespace tolv
