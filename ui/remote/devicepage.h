#pragma once
// The operator's registered (paired) phones and computers in two windows:
// tolv::ui::DevicePage, the "내 기기" page of the remote source add-input
// form, a grid of live tiles of one device kind ("camera", "phonescreen",
// "screen") that turns the chosen tile into the AddInput value of an input
// bound to that device; and tolv::ui::DevicesSettingsPage, the settings
// window's page "내 기기" with the account's device PIN, a new PIN, the list
// of registered devices, reload and revoke. Both read the call service's
// device directory (else the process's directory), held through a guarded
// pointer: without one there is no call server. Device and app names come
// from outside and are always shown as plain text.
//
// tolv::ui::devicesui: install keeps the engine for every page (a page
// built before it does not follow the inputs) and shows a notice when the
// directory announces a newly registered device.
//
// Threads: GUI thread only.

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QListWidget;
class QPixmap;
class QPushButton;
class QTreeWidget;

namespace tolv {

class Engine;

namespace call {
class DeviceDirectory;
struct DeviceInfo;
} // namespace call

namespace ui {

class DevicePage : public QWidget {
    Q_OBJECT

public:
    // A page of that kind; any kind but "screen" and "phonescreen" reads
    // as "camera".
    DevicePage(const QString& kind, QWidget* parent);
    ~DevicePage() override;

    // The device id of the first selected tile; empty when none.
    QString selectedDevice() const;
    // Selects every tile of that device id.
    void selectDevice(const QString& id);
    // The number of the input already bound to the device; empty when none.
    QString boundInput(const QString& id) const;
    // The AddInput value of the selected tile; empty when nothing usable is.
    QString addInputValue() const;
    // One 224 x 126 tile at that device pixel ratio.
    static QPixmap tilePixmap(const call::DeviceInfo& device, const QString& bound, double ratio);

public slots:
    // Refills the grid and its labels from the directory.
    void rebuild();
    // Redraws the picture of that device's tiles only.
    void updatePreview(const QString& id);

signals:
    // The selection changed, and once at the end of every rebuild.
    void changed();
    // A double click on a choosable tile.
    void activated();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void stopWatching();

    QString kind_;
    QPointer<call::DeviceDirectory> directory_;
    bool watching_ = false;
    QLabel* intro_ = nullptr;
    QLabel* pin_ = nullptr;
    QListWidget* grid_ = nullptr;
    QLabel* empty_ = nullptr;
    QLabel* note_ = nullptr;
    QLabel* status_ = nullptr;
};

class DevicesSettingsPage : public QWidget {
    Q_OBJECT

public:
    explicit DevicesSettingsPage(QWidget* parent = nullptr);
    ~DevicesSettingsPage() override;

public slots:
    void rebuild();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Yes/No with No as the default; true for Yes.
    bool confirm(const QString& title, const QString& question);
    void askNewPin();
    void askRevoke();

    QPointer<call::DeviceDirectory> directory_;
    QLabel* pin_ = nullptr;
    QLabel* count_ = nullptr;
    QTreeWidget* table_ = nullptr;
    QPushButton* newPin_ = nullptr;
    QPushButton* revoke_ = nullptr;
    QLabel* status_ = nullptr;
};

namespace devicesui {
// Keeps the engine for every device page and, with a window and a
// directory, shows the notice of a newly registered device over window.
void install(QWidget* window, Engine& engine);
// The reach badge: "꺼짐", "로컬", "외부" or "확인 중".
QString reachLabel(const call::DeviceInfo& device);
// "새 기기가 등록되었습니다: %1".
QString registeredText(const QString& name);
// The add-input picker's entry of a remote kind (0 "%1 모바일 카메라", 1
// "%1 PC 캡처", 2 "%1 모바일 캡처", with the application's name).
QString pickerName(int kind);
} // namespace devicesui

} // namespace ui
} // namespace tolv
