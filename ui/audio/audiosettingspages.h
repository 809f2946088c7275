#pragma once
// The audio folder's pages of the settings window, which the settings window
// shows in scroll areas and reaches through the kit's settings parts
// (installed by start-up). Neither page talks to the engine: load fills the
// controls from a settings value, apply writes them into one.
// - tolv::ui::AudioSettingsPage ("오디오"): the mixing defaults, the meters,
//   fade to black, gap handling, the solo defaults of new inputs, the
//   voice shortcut controls (shown, disabled), four advanced rows of fixed
//   values, and under them a group of another window folder (start-up adds
//   the AI audio group of ui/ai with addGroup, and loads and applies it
//   after the page).
// - tolv::ui::AudioOutputsPage ("오디오 출력"): the output device and
//   channels of the master, the headphones and the buses A to G, the bus of
//   new inputs and the mixer's bus buttons. The device lists are the
//   platform's audio outputs when the page is made; a stored device that is
//   not connected is kept as "<id> (연결 안 됨)" and written back unchanged.
//
// Threads: GUI thread only.

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QSlider;
class QSpinBox;
class QString;

namespace tolv {

struct Settings;

namespace ui {

class AudioSettingsPage : public QWidget {
public:
    explicit AudioSettingsPage(QWidget* parent = nullptr);

    void load(const Settings& settings);
    void apply(Settings& settings) const;
    // The fields apply writes, from one value into another: what the page
    // gives before it is built (ui/kit/parts/settingspages.h).
    static void carry(const Settings& from, Settings& to);
    // Puts a group of another window folder under the page's fields, over
    // the whole width (the AI audio group); whoever adds it loads and
    // applies it after the page.
    void addGroup(QWidget* group);
    // The labels and controls of the advanced rows, hidden after
    // construction; the settings window shows them with its advanced switch.
    QList<QWidget*> advancedWidgets() const { return advanced_; }

private:
    QGridLayout* grid_ = nullptr;
    QCheckBox* autoMixing_ = nullptr;
    QCheckBox* masterMeter_ = nullptr;
    QCheckBox* inputMeters_ = nullptr;
    QCheckBox* hideByCategory_ = nullptr;
    QCheckBox* noScrollWheel_ = nullptr;
    QCheckBox* ftbAudio_ = nullptr;
    QCheckBox* notificationSounds_ = nullptr;
    QSpinBox* defaultDelay_ = nullptr;
    QComboBox* gapHandling_ = nullptr;
    QCheckBox* soloPfl_ = nullptr;
    QCheckBox* metersPreFader_ = nullptr;
    QCheckBox* voiceShortcuts_ = nullptr;
    QComboBox* voiceSource_ = nullptr;
    QSlider* voiceConfidence_ = nullptr;
    QLabel* confidenceText_ = nullptr;
    QList<QWidget*> advanced_;
    int groupRow_ = 0;
};

class AudioOutputsPage : public QWidget {
public:
    explicit AudioOutputsPage(QWidget* parent = nullptr);

    void load(const Settings& settings);
    void apply(Settings& settings) const;
    // The fields apply writes, from one value into another: what the page
    // gives before it is built (ui/kit/parts/settingspages.h).
    static void carry(const Settings& from, Settings& to);

private:
    // Selects the item whose data is id (exactly); an id not listed is
    // appended as "<id> (연결 안 됨)" and selected; an empty id not listed
    // selects the first item.
    static void selectDevice(QComboBox* combo, const QString& id);
    // Selects the item of the trimmed text ("1 + 2" when empty), else the
    // first item.
    static void selectChannels(QComboBox* combo, const QString& text);

    struct Row {
        QComboBox* device = nullptr;
        QComboBox* channels = nullptr;
    };

    Row master_;
    Row headphones_;
    Row buses_[7];
    QComboBox* defaultBus_ = nullptr;
    QCheckBox* allBusButtons_ = nullptr;
};

} // namespace ui
} // namespace tolv
