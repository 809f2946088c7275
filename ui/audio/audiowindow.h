#pragma once
// tolv::ui::AudioSettingsWindow: the sound processing of one input, or of
// the master mix, in one modeless window: gain, automatic gain, delay and
// channel levels (general page), a ten-band equaliser, compressor and gate,
// and for an input also the channel mixer, the send level and assignment of
// every enabled bus and the AI page; under the tabs the headphone send and
// the mixer options. At most one window per input and one master window
// (openFor, openMaster); a window closes itself when its input goes or
// loses its sound.
//
// It keeps no audio state: every control sends a named function (the
// properties through "SetInputAudioProperty" or "SetMasterAudioProperty"),
// and refresh, run on the engine's change signals, sets every control from
// the engine with the refreshing flag up, so that nothing set from the
// engine echoes back as a call. The bus rows are rebuilt only when the set
// of enabled buses changed.
//
// Threads: GUI thread only.

#include "ui/kit/dialog.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QUuid>

class QAbstractSlider;
class QCheckBox;
class QComboBox;
class QDial;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;

namespace tolv {

class Engine;
struct InputAudioSettings;
struct InputItem;

namespace ui {

class LevelMeterPair;

class AudioSettingsWindow : public Dialog {
    Q_OBJECT

public:
    // The window of an input, shown and raised when it is open; null (and
    // nothing opened) for an input the engine lacks or one without sound.
    static AudioSettingsWindow* openFor(PanelContext& context, const QUuid& key, QWidget* parent);
    // The master window, likewise.
    static AudioSettingsWindow* openMaster(PanelContext& context, QWidget* parent);

    // A null key makes the master window.
    AudioSettingsWindow(PanelContext& context, const QUuid& key, QWidget* parent = nullptr);

    // The nine tab titles in order (the master window has the first five).
    static QStringList tabNames();

    QUuid key() const { return key_; }
    QTabWidget* tabs() const { return tabs_; }
    // The bus numbers whose rows were last built (0 = M).
    QList<int> busRows() const { return busList_; }

    void refresh();

    const InputItem* input() const;
    // The input's record (null once the input is gone), or the master's.
    const InputAudioSettings* settings() const;
    // Sends one function for the window's input (the master window: an
    // empty input, and "SetGain" as "SetMasterGain"); nothing while
    // refreshing.
    void call(const QString& function, const QString& value);
    // "SetInputAudioProperty" (master: "SetMasterAudioProperty") with
    // name + "," + value.
    void property(const QString& name, const QString& value);

private:
    struct BusRow {
        QPushButton* button = nullptr;
        QSlider* slider = nullptr;
        QLabel* label = nullptr;
    };

    bool master() const { return key_.isNull(); }
    Engine& engine() const;
    QWidget* pageGeneral();
    QWidget* pagePlugins();
    QWidget* pageEq();
    QWidget* pageCompressor();
    QWidget* pageGate();
    QWidget* pageChannelMixer();
    QWidget* pageChannelMatrix();
    QWidget* pageBusMixer();
    void rebuildBusMixer();
    QWidget* bottomBar();
    void inputsChanged();

    QUuid key_;
    bool refreshing_ = false;
    QTabWidget* tabs_ = nullptr;
    LevelMeterPair* meters_ = nullptr;

    QComboBox* channelMode_ = nullptr;
    QSlider* gain_ = nullptr;
    QLabel* gainLabel_ = nullptr;
    QCheckBox* autoGain_ = nullptr;
    QSlider* delay_ = nullptr;
    QSpinBox* delaySpin_ = nullptr;
    QWidget* channelGroup_ = nullptr;
    QSlider* channelVolume_[2] = {};
    QLabel* channelVolumeLabel_[2] = {};
    QSlider* channelGain_[2] = {};
    QLabel* channelGainLabel_[2] = {};

    QCheckBox* eqOn_ = nullptr;
    QSlider* eqBand_[10] = {};
    QLabel* eqLabel_[10] = {};
    QCheckBox* compressorOn_ = nullptr;
    QSlider* ratio_ = nullptr;
    QLabel* ratioLabel_ = nullptr;
    QSlider* threshold_ = nullptr;
    QLabel* thresholdLabel_ = nullptr;
    QCheckBox* gateOn_ = nullptr;
    QSlider* gateThreshold_ = nullptr;
    QLabel* gateLabel_ = nullptr;

    QSlider* channelMixer_[2] = {};
    QVBoxLayout* busRowsLayout_ = nullptr;
    QList<int> busList_;
    QHash<int, BusRow> busRowsByBus_;

    QDial* headphones_ = nullptr;
    QCheckBox* visibleInMixer_ = nullptr;
    QCheckBox* soloPfl_ = nullptr;
    QCheckBox* metersPreFader_ = nullptr;
    QCheckBox* postMasterFader_ = nullptr;
};

} // namespace ui
} // namespace tolv
