#pragma once
// tolv::replay::ReplaySessionForm: the form that describes one instant
// replay session: its folder (with a recent list in the settings store key
// "replay/recentFolders"), recording format, auto delete, buffer, eight
// cameras with their storage drives, playback audio, the three replay
// transitions, a free-time and a disk-use read-out and Delete All.
//
// In AddInputPage mode it is the add-input picker's instant replay page
// (addInputPage): its value is the AddInput value of the replay input. In
// ConfigureTab mode it is the configure dialog's session tab: setConfig
// shows the running session's configuration and apply sends what the
// operator changed as "SetReplayProperty" calls; folder, resolution and
// frame rate cannot change there.
//
// On the add-input page the folder box is editable: a folder is typed there
// or chosen from the recent ones or with Browse, and what the box shows is
// the folder. A folder or storage root holding "|" is refused (the AddInput
// value joins its pieces with "|"), a typed folder also while it is not an
// absolute path: the page has no value then. A stored camera source the
// camera list lacks is kept as an item of its own, so apply sends only
// what the operator changed.
//
// The bars change only through refreshBars (construction, setConfig,
// setFolder, a folder change, Delete All). Without the replay manager's
// byte count (the add-input page) the disk bar needs a scan of the folder's
// index files: it runs on the global thread pool and the bar fills when it
// ends.
//
// Threads: GUI thread only (the scan posts its result back to it).

#include "engine/model/replaystate.h"
#include "ui/replay/replayask.h"

#include <QList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace tolv {

class Engine;

namespace ui {
struct ValuePage;
}

namespace replay {

class ReplayManager;

class ReplaySessionForm : public QWidget {
    Q_OBJECT

public:
    // AddInputPage: the page of a new replay input; ConfigureTab: the
    // replay configuration's session tab.
    enum class Mode { AddInputPage = 0, ConfigureTab = 1 };

    // A mounted volume the storage dialog may offer.
    struct Volume {
        QString root;
        qint64 availableBytes = 0;
        bool valid = true;
        bool ready = true;
        bool readOnly = false;
        QString fileSystem;
    };

    ReplaySessionForm(Engine& engine, Mode mode, QWidget* parent = nullptr);

    Mode mode() const { return mode_; }
    // Set by the configure dialog right after construction; may stay null.
    ReplayManager* manager = nullptr;
    // The operator's questions (default: the platform's dialogs).
    ReplayAsk ask = platformAsk();
    // The mounted volumes (default: the platform's).
    std::function<QList<Volume>()> volumes;
    // Recording seconds that fit beside a folder for the time bar (default:
    // the free space of its volume for 4 cameras at 288 Mbit/s).
    std::function<qint64(const QString& folder)> estimate;

    // Shows a configuration and keeps it as the reference of apply.
    void setConfig(const ReplaySessionConfig& config);
    // The configuration the widgets describe.
    ReplaySessionConfig config() const;
    // Selects a session folder, adding it to the folder box when missing.
    void setFolder(const QString& path);
    // A usable folder is chosen or typed.
    bool isComplete() const;
    // The AddInput value of the replay input ("Replay|..."); empty while no
    // usable folder is chosen or typed.
    QString addInputValue() const;
    // Sends the changed settings to the open session; the first failure's
    // message (the rest unsent), empty on success.
    QString apply(Engine& engine) const;
    // The time bar, the disk bar and whether Delete All is enabled.
    void refreshBars();

    // The volumes the storage dialog lists: valid, ready, writable, real
    // file systems.
    static QList<Volume> usableVolumes(const QList<Volume>& all);

public slots:
    void browse();
    void deleteAll();
    void configureStorage();

signals:
    void changed();

private:
    QComboBox* transitionEffect();
    QComboBox* transitionDuration();
    QString folder() const;
    static bool folderUsable(const QString& folder);
    void showRequirements();
    void showDiskBytes(qint64 bytes);

    Engine& engine_;
    Mode mode_;
    ReplaySessionConfig stored_;
    std::array<QString, kReplayCameras> storageRoots_;
    QComboBox* folder_ = nullptr;
    QPushButton* browse_ = nullptr;
    QComboBox* resolution_ = nullptr;
    QComboBox* frameRate_ = nullptr;
    QComboBox* quality_ = nullptr;
    QLabel* timeBar_ = nullptr;
    QLabel* diskBar_ = nullptr;
    QPushButton* deleteAll_ = nullptr;
    QCheckBox* autoDelete_ = nullptr;
    QComboBox* buffer_ = nullptr;
    QList<QComboBox*> cameras_;
    QComboBox* audioSource_ = nullptr;
    QComboBox* masterChannels_ = nullptr;
    std::array<QComboBox*, 3> effects_{};
    std::array<QComboBox*, 3> durations_{};
    QCheckBox* matchSpeed_ = nullptr;
    int diskScan_ = 0; // the newest disk scan; older results are dropped
};

// The display label of a replay audio source id ("Camera3" "카메라 3",
// "Master", "Follow"); another id unchanged.
QString audioSourceLabel(const QString& id);
// The display label of a master channels id ("MA", "Master", "BusC", "AB");
// another id unchanged.
QString masterChannelsLabel(const QString& id);

// The form in its add-input mode as the picker's instant replay page;
// changed runs on the form's changed.
ui::ValuePage addInputPage(Engine& engine, QWidget* parent, std::function<void()> changed);

} // namespace replay
} // namespace tolv
