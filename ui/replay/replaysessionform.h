#pragma once
// tolv::replay::ReplaySessionForm: the form that describes one instant
// replay session. In its least form until it is built: an empty widget
// whose AddInput value is empty (so the add-input picker keeps OK disabled
// on its instant replay page), which never emits changed, keeps the
// configuration setConfig gave it and, having no control to change it,
// has nothing to apply. The picker reaches it through the kit's add-input
// parts (addInputPage); the configure dialog shows it as its session tab.
//
// Threads: GUI thread only.

#include "engine/model/replaystate.h"

#include <QWidget>

#include <functional>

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

    ReplaySessionForm(Engine& engine, Mode mode, QWidget* parent = nullptr);

    Mode mode() const { return mode_; }
    // Set by the configure dialog right after construction; may stay null.
    ReplayManager* manager = nullptr;
    // Shows a configuration and keeps it as the reference of apply.
    void setConfig(const ReplaySessionConfig& config) { config_ = config; }
    ReplaySessionConfig config() const { return config_; }
    // Sends the changed settings to the open session; the first failure's
    // message, empty on success. The least form changes nothing, so it
    // sends nothing.
    QString apply(Engine& engine) const;
    // The AddInput value of the replay input ("Replay|..."); empty for now.
    QString addInputValue() const { return QString(); }

signals:
    void changed();

private:
    Mode mode_;
    ReplaySessionConfig config_;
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
