#pragma once
// tolv::ui::NdiInputDialog, the small settings window of an NDI input, and
// tolv::ui::ndiui::inputMenu, the NDI entries of the input's context menu.
// The window shows the source the input receives (with the sources NDI
// discovery lists to pick from), the receive state and figures its source
// publishes (ndi/ndistatus.h), and the four receive options. Every change
// is a named function for its input (NDISelectSourceByName and the four
// SetNDI... switches); what it shows is read back from the input after the
// engine's change signals and every 500 ms. One window per input; it is
// deleted when closed and holds a use of NDI discovery while it lives.
//
// Threads: GUI thread only (the published status is copied under its own
// mutex; discovery's signals arrive queued).

#include <QDialog>
#include <QString>
#include <QUuid>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QTimer;

namespace tolv {
class Engine;
struct InputItem;
} // namespace tolv

namespace tolv::ui {

class NdiInputDialog : public QDialog {
    Q_OBJECT

public:
    // Raises the input's open window, or makes one with parent (deleted on
    // close); either way shown, raised and activated.
    static NdiInputDialog* openFor(Engine& engine, const QUuid& key, QWidget* parent);

    NdiInputDialog(Engine& engine, const QUuid& key, QWidget* parent);
    ~NdiInputDialog() override;

    // The options, the source (when the box is empty and not being typed
    // in), the state line and the detail lines from the input and its
    // published status.
    void refresh();
    // The box's list: the discovered names, the input's current source
    // first when they lack it; the typed text is kept.
    void fillSources();
    // Sends NDISelectSourceByName with the box's text unless it is empty
    // or already the current source.
    void changeSource();
    // Sends function with "On" or "Off", then refreshes.
    void setOption(const QString& function, bool on);

    QString statusText() const;
    QString detailText() const;

private:
    Engine& engine_;
    QUuid key_;
    QComboBox* source_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* detail_ = nullptr;
    QCheckBox* lowBandwidth_ = nullptr;
    QCheckBox* audioOnly_ = nullptr;
    QCheckBox* audio_ = nullptr;
    QCheckBox* lowLatency_ = nullptr;
    QTimer* timer_ = nullptr;
    // Why the last source change was refused; it holds the state line
    // until the box's text is edited or another source is picked.
    QString refusal_;
};

namespace ndiui {

// "NDI® 설정...", the four switches (checked from item, each sending its
// SetNDI... function with an empty value, which toggles) and the NDI link;
// a child of parent, owned by the caller.
std::unique_ptr<QMenu> inputMenu(QWidget* parent, Engine& engine, const InputItem& item);

} // namespace ndiui

} // namespace tolv::ui
