#pragma once
// tolv::ui::SettingsDialog ("설정"): the one modal window in which the
// operator edits the application settings, on 19 pages picked from a list.
// It works on a copy of the settings it is built with and never writes the
// settings store: the caller runs it and, when it is accepted, saves
// result() and hands it and shortcuts() to the engine, so nothing is stored
// and nothing reaches the engine before OK. Import and Export read and write
// an INI file, Defaults loads the factory values into the pages; all three
// keep to the window until OK.
//
// The window builds the display, options, recording and web controller
// pages itself (settingspages.cpp) and makes the performance, decoder,
// alerts and About pages of this folder; the pages of other window folders
// come through the kit's settings parts (ui/kit/parts/settingspages.h), a page
// not installed being a titled page that leaves its fields as they are.
// Fields no page edits pass from the working copy into result() unchanged.
//
// A page is built when it is first shown (the window shares the GUI thread
// with the frame clock, and building every page at once held it for half a
// second): the window opens with only the shell and its first page. A page
// not built yet still takes part in load, result(), export, import and
// defaults: it keeps the value it was last loaded with and gives that
// value's fields (its carry) to result(). A hosted page whose part has no
// carry is built with the window, and so is the control pages object
// (tally, activators, scripting, the web controller's list of pages
// without login, the MIDI settings), which writes the control area's
// scripts and activators.
// The shortcuts page (shortcutspage.cpp) edits the window's own shortcut
// list; a "찾기" request still waiting when the window closes is withdrawn.
//
// Threads: GUI thread only.

#include "engine/settings/settings.h"
#include "engine/settings/shortcut.h"
#include "ui/kit/parts/settingspages.h"
#include "ui/settings/learnrequest.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QHostAddress;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;
class QSpinBox;
class QPushButton;
class QTableWidget;

namespace tolv {

class Engine;
struct SwitcherState;

namespace ui {

class AboutSettingsPage;
class PageStack;
class AlertsTab;
class ColourButton;
class DecodersSettingsPage;
class PerformanceSettingsPage;

class SettingsDialog : public QDialog {
    Q_OBJECT

public:
    // Loads the settings and shows the first page (the options page unless
    // another is given), built then, with the page list focused.
    SettingsDialog(const Settings& settings, Engine& engine, QWidget* parent = nullptr, int firstPage = 2);
    ~SettingsDialog() override;

    // "디스플레이", "출력 / NDI / OMT / SRT", "옵션", "성능", "디코더", "녹화",
    // "외부 출력", "오디오", "오디오 출력", "웹 컨트롤러", "탈리 조명", "단축키",
    // "액티베이터", "스크립팅", "경고", "정보", "영상 통화", "내 기기", "AI 연결".
    static QStringList tabNames();
    // The About page ("정보").
    static int aboutTab() { return 15; }

    // Selects that page in the list, which builds and shows it.
    void showTab(int index);
    int currentTab() const;
    // Whether the page was built (it was shown, or has no carry).
    bool pageBuilt(int index) const;
    // Shows or hides every advanced widget.
    void setAdvancedVisible(bool visible);
    // A new page with nothing of its own to show (its part is not
    // installed): the title in bold, the note under it.
    QWidget* pageLater(const QString& title, const QString& note);

    // Sets every page from the value; the shortcut list stays as it is.
    void load(const Settings& settings);
    // The working copy with every page's edits, and the global entries of the
    // shortcut list as its shortcuts.
    Settings result() const;
    // The whole shortcut list: the global entries, then this preset's.
    QList<Shortcut> shortcuts() const { return shortcuts_; }

    // The shortcuts page: the table of the window's shortcut list, rebuilt
    // whole and filtered; editShortcut runs the shortcut editor on one entry
    // (-1: a new one) and stores an accepted result with a key and a function.
    void refreshShortcutTable();
    void editShortcut(int index);

    // The master frame rate entries: their texts and the rate each writes.
    static QStringList frameRateTexts();
    static double frameRateOf(int entry);
    // The entry a stored rate selects.
    static int frameRateEntry(double rate);
    // The 35 output sizes.
    static QStringList outputSizes();
    // The web controller's address: the first IPv4 address of the list that
    // is neither loopback nor link-local, else 127.0.0.1.
    static QString controllerAddress(const QList<QHostAddress>& addresses);
    // Where this run's API is reached at: controllerAddress for an API on
    // every address (empty, 0.0.0.0, ::), else the one address it listens
    // on (127.0.0.1 for this computer only).
    static QString controllerHost(const QString& bindAddress, const QList<QHostAddress>& addresses);
    // What runs on air, joined by ", " in list order (empty: nothing): the
    // About page installs no update while it is not empty.
    static QString liveActivity(const SwitcherState& state);

private:
    void importSettings();
    void exportSettings();
    void resetToDefaults();
    void advancedToggled(bool on);
    void commitKeys();

    // The page at that index, made by its builder, and loaded from the
    // value last loaded; a page with advanced widgets shows them as the
    // switch says.
    QWidget* buildPage(int index);
    void pageMade(int index);
    // Whether a page not built takes part through its carry (else it is
    // built with the window).
    bool carried(int index) const;
    // The pages this window builds, each once, in list order.
    QWidget* pageDisplay();
    QWidget* pageOptions();
    QWidget* pageRecording();
    QWidget* pageAudio();
    QWidget* pageAudioOutputs();
    QWidget* pageWebController();
    QWidget* pageShortcuts();
    AboutSettingsPage* pageAbout();
    // A page of another folder from the kit's settings parts, or a page
    // for it not built yet.
    QWidget* hostedPage(const SettingsPageParts::Page& part, SettingsPage& into, int index);
    QWidget* controlPage(const std::function<QWidget*()>& build, int index);
    // A page in a scroll area that resizes it and has no frame.
    static QScrollArea* inScrollArea(QWidget* page);

    // The conversions of this window's own pages, in load and result order.
    void loadDisplay(const Settings& settings);
    void applyDisplay(Settings& settings) const;
    void loadLanguage(const Settings& settings);
    void applyLanguage(Settings& settings) const;
    void loadOptions(const Settings& settings);
    void applyOptions(Settings& settings) const;
    void loadRecording(const Settings& settings);
    void applyRecording(Settings& settings) const;
    void loadWebController(const Settings& settings);
    void applyWebController(Settings& settings) const;
    void updateRecordingExample();
    // The web controller's address at the address and port this run's
    // HTTP API listens on, marked when that is this computer only.
    void updateControllerAddress(int port);

    Engine& engine_;
    Settings working_;
    // The value last loaded: the pages not built yet give its fields.
    Settings loaded_;
    QListWidget* list_ = nullptr;
    PageStack* stack_ = nullptr;
    QCheckBox* advanced_ = nullptr;
    QList<QWidget*> advancedWidgets_;
    bool advancedShown_ = false;

    // Display page.
    QComboBox* theme_ = nullptr;
    ColourButton* previewColour_ = nullptr;
    ColourButton* outputColour_ = nullptr;
    QComboBox* frameRate_ = nullptr;
    QComboBox* outputSize_ = nullptr;
    QComboBox* aspect_ = nullptr;
    QComboBox* fullscreenDisplay_ = nullptr;
    QCheckBox* positionOn_ = nullptr;
    QSpinBox* positionX_ = nullptr;
    QSpinBox* positionY_ = nullptr;
    QSpinBox* positionW_ = nullptr;
    QSpinBox* positionH_ = nullptr;
    QCheckBox* hideCursor_ = nullptr;
    QCheckBox* onTop_ = nullptr;
    QCheckBox* minimise_ = nullptr;
    QComboBox* inputSize_ = nullptr;
    // Options page: the language as loaded and as shown at load.
    QComboBox* language_ = nullptr;
    QString languageLoaded_;
    QString languageShown_;
    std::vector<std::pair<QCheckBox*, bool Settings::Options::*>> optionBoxes_;
    QComboBox* rovodAvurEffect_ = nullptr;
    QSpinBox* rovodAvurDuration_ = nullptr;
    QSpinBox* ftbDuration_ = nullptr;
    // Recording page.
    QLineEdit* recordingFolder_ = nullptr;
    QLabel* recordingExample_ = nullptr;
    QSpinBox* memoryBuffer_ = nullptr;
    QCheckBox* autoSetup_ = nullptr;
    // Web controller page.
    QCheckBox* apiEnabled_ = nullptr;
    QSpinBox* apiPort_ = nullptr;
    QLabel* apiPortInUse_ = nullptr;
    QLabel* apiAddress_ = nullptr;
    QLineEdit* apiUsername_ = nullptr;
    QLineEdit* apiPassword_ = nullptr;
    QCheckBox* localWithoutLogin_ = nullptr;
    QCheckBox* lanOnly_ = nullptr;
    QCheckBox* tcpEnabled_ = nullptr;
    QSpinBox* tcpPort_ = nullptr;
    QLabel* tcpPortInUse_ = nullptr;
    QCheckBox* tcpLanOnly_ = nullptr;

    // The pages of other folders and of this one.
    SettingsControlPages control_;
    SettingsPage outputs_;
    SettingsPage external_;
    SettingsPage audio_;
    SettingsPage audioOutputs_;
    SettingsPage videoCall_;
    SettingsPage devices_;
    SettingsPage ai_;
    PerformanceSettingsPage* performance_ = nullptr;
    DecodersSettingsPage* decoders_ = nullptr;
    AlertsTab* alerts_ = nullptr;
    AboutSettingsPage* about_ = nullptr;

    QList<Shortcut> shortcuts_;
    // Shortcuts page: 0 all, 1 keyboard, 2 MIDI, 3 control surface, 4 joystick.
    int shortcutFilter_ = 0;
    QTableWidget* shortcutTable_ = nullptr;
    QPushButton* findButton_ = nullptr;
    LearnRequest findRequest_;
};

} // namespace ui
} // namespace tolv
