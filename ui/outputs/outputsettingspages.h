#pragma once
// The output folder's pages of the settings window, each built with the
// engine and the settings window, which they apply themselves to when it is
// accepted; they take no part in the window's load or result. The window
// reaches them through the kit's settings parts (installed by start-up).
// Nothing reaches the engine while the window is open: each page edits
// copies taken when it is made, and on acceptance posts a function object
// holding only copies to the event loop (a zero-delay timer in the engine's
// context), so it runs after the window's owner has saved the settings and
// handed them to the engine, and after the page is gone. It replaces only
// the parts of the output configuration its page owns, in the engine and
// in the settings store (ui::storeOutputPart).
//
// - tolv::ui::OutputsSettingsPage ("출력 / NDI / OMT / SRT"): what the six
//   video outputs show (Fullscreen 1 and 2, Outputs 1 to 4; Output 1 is the
//   programme), their overlay channels, the four SRT outputs (switch, and
//   the whole record through the SRT output dialog), the display of the
//   second full-screen output and the two multiviews (layout, input tiles,
//   titles, meters). NDI, OMT and the additional outputs are disabled
//   placeholders. On acceptance a route or overlay mask that differs from
//   the engine's becomes a route function or "SetOutputProperty"; the SRT
//   records, multiviews and second full-screen record replace the engine's;
//   an SRT switch the operator changed starts or stops its output.
// - tolv::ui::ExternalSettingsPage ("외부 출력"): the four external output
//   records, one shown at a time: virtual output device (shared memory) and
//   renderer switches, their sizes, audio channels, alpha and delay. It
//   sends no function calls.
//
// Threads: GUI thread only.

#include "engine/model/outputstate.h"
#include "engine/settings/outputconfig.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QPushButton;
class QSpinBox;

namespace tolv {

class Engine;

namespace ui {

class OutputsSettingsPage : public QWidget {
    Q_OBJECT

public:
    // Rows in page order: Fullscreen 1, Fullscreen 2, Output 1 to 4.
    static constexpr int kRows = 6;

    OutputsSettingsPage(Engine& engine, QDialog* window);

    // A new source list of every choice, the route's current.
    QComboBox* sourceCombo(const OutputRoute& route);
    // The route the list's choice stands for, over the row's stored route
    // (whose overlay mask it keeps).
    static OutputRoute routeFrom(const QComboBox* combo, const OutputRoute& stored);
    void refreshOverlayButton(int row);
    void showOverlayMenu(int row);
    // The SRT output dialog of SRT output index (0 to 3).
    void editOutputSettings(int index);
    void selectMultiView(int index);
    // The tile and title dialog of the current multiview.
    void customiseLayout();
    // Runs on the window's accepted: posts the work described above.
    void apply();

private:
    void chooseLayout(int layout);

    Engine& engine_;
    std::array<OutputRoute, kRows> routes_;
    OutputConfig config_;
    // What each SRT switch showed when the page was made.
    std::array<bool, kSrtOutputs> srtShown_{};
    int multiView_ = 0;
    std::array<QComboBox*, kRows> sources_{};
    std::array<QPushButton*, kRows> overlays_{};
    std::array<QPushButton*, kSrtOutputs> srtSwitches_{};
    QComboBox* fullscreen2Display_ = nullptr;
    std::array<QPushButton*, 2> multiViewButtons_{};
    std::array<QPushButton*, 5> layoutButtons_{};
};

class ExternalSettingsPage : public QWidget {
    Q_OBJECT

public:
    ExternalSettingsPage(Engine& engine, QDialog* window);

    // Shows record index (0 to 3) and highlights its button.
    void load(int index);
    // Writes the controls into the record shown.
    void store();
    // Runs on the window's accepted: posts the work described above.
    void apply();

    // The frame-rate item of a master frame rate ("NTSC 59.94p", ...,
    // "%1p" for a rate with no name).
    static QString frameRateLabel(double rate);

private:
    void updateEnabled();

    Engine& engine_;
    OutputConfig config_;
    int index_ = 0;
    std::array<QPushButton*, 4> buttons_{};
    QCheckBox* virtualDevice_ = nullptr;
    QCheckBox* renderer_ = nullptr;
    QCheckBox* useStreaming_ = nullptr;
    QCheckBox* useDisplay_ = nullptr;
    QComboBox* virtualRate_ = nullptr;
    QComboBox* rendererRate_ = nullptr;
    QComboBox* virtualSize_ = nullptr;
    QComboBox* rendererSize_ = nullptr;
    QComboBox* device_ = nullptr;
    QComboBox* port_ = nullptr;
    QComboBox* audioDevice_ = nullptr;
    QComboBox* audioChannels_ = nullptr;
    QComboBox* alpha_ = nullptr;
    QSpinBox* delay_ = nullptr;
    QLabel* info_ = nullptr;
};

} // namespace ui
} // namespace tolv
