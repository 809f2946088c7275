#pragma once
// tolv::ui::RazuzOvurovDialog ("멀티코더"), the modeless multi-recorder
// dialog: the file format with its encoding choices, the audio source, the
// WAV side file, the recording folder and the sources to record (the four
// outputs and the live inputs, every input after a warning), ticked in a
// table that shows each source's running time, drops and folder while the
// multi-recorder runs. Opening it stores nothing; every change goes at
// once into the engine and the stored output configuration (only its
// multi-recorder part); start and stop go through "StartRazuzOvurov" and
// "StopRazuzOvurov", and the lock refuses the stop.
//
// Threads: GUI thread only.

#include "engine/settings/outputconfig.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTableWidgetItem;
class QTimer;

namespace tolv {

class Engine;

namespace media {
class OutputManager;
}

namespace ui {

class RazuzOvurovDialog : public QDialog {
    Q_OBJECT

public:
    RazuzOvurovDialog(Engine& engine, media::OutputManager* manager, QWidget* parent = nullptr);

    void selectFormat(const QString& format);
    void applyConfig();
    void refreshStatus();
    void rebuildRows();
    const RazuzOvurovConfig& config() const { return config_; }

    // The folder chooser of "녹화 폴더 변경" (title, start folder); tests
    // replace it.
    std::function<QString(QWidget*, const QString&, const QString&)> chooseFolder;

private:
    void itemChanged(QTableWidgetItem* item);
    void unsupportedToggled(bool on);
    void startClicked();
    void changeFolder();
    QString shownFolder() const;

    Engine& engine_;
    QPointer<media::OutputManager> manager_;
    RazuzOvurovConfig config_;
    QList<QPushButton*> formatButtons_;
    bool loading_ = false;

    QPushButton* start_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QComboBox* bitrate_ = nullptr;
    QComboBox* profile_ = nullptr;
    QCheckBox* hardware_ = nullptr;
    QComboBox* audioKbps_ = nullptr;
    QComboBox* quality_ = nullptr;
    QComboBox* codec_ = nullptr;
    QComboBox* videoQuality_ = nullptr;
    QComboBox* audio_ = nullptr;
    QComboBox* newFile_ = nullptr;
    QPushButton* wav_ = nullptr;
    QCheckBox* ndi_ = nullptr;
    QTableWidget* table_ = nullptr;
    QCheckBox* unsupported_ = nullptr;
    QPushButton* folder_ = nullptr;
    QTimer* timer_ = nullptr;
    QMetaObject::Connection itemConnection_;
};

} // namespace ui
} // namespace tolv
