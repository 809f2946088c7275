#pragma once
// tolv::replay::ReplaySessionForm: the form that describes one instant
// replay session. In its least form until the replay windows are built:
// an empty widget whose AddInput value is empty (so the add-input picker
// keeps OK disabled on its instant replay page) and which never emits
// changed. The picker reaches it through the kit's add-input parts
// (addInputPage).
//
// Threads: GUI thread only.

#include <QWidget>

#include <functional>

namespace tolv {

class Engine;

namespace ui {
struct ValuePage;
}

namespace replay {

class ReplaySessionForm : public QWidget {
    Q_OBJECT

public:
    // AddInputPage: the page of a new replay input; ConfigureTab: the
    // replay configuration's session tab.
    enum class Mode { AddInputPage = 0, ConfigureTab = 1 };

    ReplaySessionForm(Engine& engine, Mode mode, QWidget* parent = nullptr);

    Mode mode() const { return mode_; }
    // The AddInput value of the replay input ("Replay|..."); empty for now.
    QString addInputValue() const { return QString(); }

signals:
    void changed();

private:
    Mode mode_;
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
