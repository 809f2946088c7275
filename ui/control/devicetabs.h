#pragma once
// The input settings window's device pages for one input:
// - tolv::ui::TallyTab ("탈리 조명"): ties the input to a lamp of a serial
//   tally board by port and tally number (SetInputControlProperty
//   "TallyPort", "TallyNumber") and shows the tally manager's status of
//   the input ("Disabled" without a control hub). A stored port the system
//   no longer has stays listed last as "%1 (연결 안 됨)". The system's
//   ports are looked up off the GUI thread (the device scan takes tens of
//   milliseconds, and the frame clock shares that thread): each rebuild
//   lists the ports last found (by any tally tab) at once and asks for a
//   new scan (one at a time), whose result is listed when it comes, if it
//   differs.
// - tolv::ui::PtzTab ("PTZ"): ties the input to a pan-tilt-zoom camera
//   (device type, address, speeds, the preview image flag), connects it
//   through the control hub's PTZ manager, moves, zooms and homes it by hand
//   with the PTZ functions, and makes and updates PTZ virtual inputs.
// Both send every change as a named function and rebuild themselves on the
// engine's inputsChanged; a loading flag keeps a rebuild from sending what
// it loads.
//
// Threads: GUI thread only (the port scan runs on a pool thread and is
// handed back to the GUI thread).

#include <QStringList>
#include <QUuid>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace tolv {

class Engine;

namespace ui {

class TallyTab : public QWidget {
    Q_OBJECT

public:
    TallyTab(Engine& engine, const QUuid& input, QWidget* parent);
    ~TallyTab() override;

    void refresh();
    // True while a scan of the system's ports is in hand.
    bool scanningPorts() const { return scanning_; }

    // What lists the system's serial ports (any thread); the tally
    // manager's list unless a test gives another. An empty function
    // restores it. Either forgets the ports last found.
    using PortLister = std::function<QStringList()>;
    static void setPortLister(PortLister lister);

private:
    void sendProperty(const QString& name, const QString& value);
    // Fills the port list from the ports last found and the input.
    void fillPorts();
    void scanPorts();

    Engine& engine_;
    QUuid key_;
    bool loading_ = false;
    bool scanning_ = false;
    bool scanAgain_ = false;
    QComboBox* port_ = nullptr;
    QComboBox* number_ = nullptr;
    QLabel* status_ = nullptr;
};

class PtzTab : public QWidget {
    Q_OBJECT

public:
    PtzTab(Engine& engine, const QUuid& input, QWidget* parent);
    ~PtzTab() override;

    void refresh();
    // Runs the function for the tab's input; a refusal's message goes into
    // the status label.
    void call(const QString& function, const QString& value);

private:
    void sendProperty(const QString& name, const QString& value);
    void connectCamera();

    Engine& engine_;
    QUuid key_;
    bool loading_ = false;
    QComboBox* device_ = nullptr;
    QLabel* addressLabel_ = nullptr;
    QLineEdit* address_ = nullptr;
    QPushButton* connect_ = nullptr;
    QLabel* status_ = nullptr;
    QWidget* pad_ = nullptr;
    QSlider* speed_ = nullptr;
    QSlider* zoomSpeed_ = nullptr;
    QPushButton* create_ = nullptr;
    QPushButton* update_ = nullptr;
    QCheckBox* previewImage_ = nullptr;
};

} // namespace ui
} // namespace tolv
