#pragma once
// The performance and decoder pages of the settings window:
// tolv::ui::PerformanceSettingsPage ("성능": the graphics adapter, NDI
// discovery, the status bar's alerts and network display, display and
// render options, the application's priority) and
// tolv::ui::DecodersSettingsPage ("디코더": deinterlacing and decoder
// choices). Many of these describe a capture, render or decoder path this
// system does not have: the pages still show, load and save them (their
// tool tips say "저장만"), so settings files keep them. A combo selects the
// item whose text equals the stored text, else its first item.
//
// Threads: GUI thread only.

#include <QList>
#include <QScrollArea>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace tolv {

struct Settings;

namespace ui {

class PerformanceSettingsPage : public QScrollArea {
    Q_OBJECT

public:
    explicit PerformanceSettingsPage(QWidget* parent = nullptr);

    void load(const Settings& settings);
    void apply(Settings& settings) const;
    // The fields apply writes, from one value into another: what the page
    // gives before it is built (ui/kit/parts/settingspages.h).
    static void carry(const Settings& from, Settings& to);
    // The widgets shown only with advanced settings, in page order.
    QList<QWidget*> advancedWidgets() const { return advanced_; }

    static QStringList displayMethods();
    static QStringList priorities();
    // The process-wide graphics adapter text ("사용 중: ..."); a page built
    // afterwards shows it.
    static void setGraphicsAdapterText(const QString& text);
    static QString graphicsAdapterText();

private:
    QList<QWidget*> advanced_;
    QLineEdit* adapter_ = nullptr;
    QCheckBox* lowLatencyCapture_ = nullptr;
    QCheckBox* highInputMode_ = nullptr;
    QCheckBox* ndiThumbnails_ = nullptr;
    QLineEdit* ndiExtraIps_ = nullptr;
    QLineEdit* ndiGroups_ = nullptr;
    QCheckBox* disableWindowsUpdate_ = nullptr;
    QCheckBox* gpuCpuAlerts_ = nullptr;
    QCheckBox* statusNetwork_ = nullptr;
    QComboBox* displayMethod_ = nullptr;
    QSpinBox* clockAdjust_ = nullptr;
    QComboBox* renderAdapter_ = nullptr;
    QComboBox* outputFormat_ = nullptr;
    QComboBox* videoRenderer_ = nullptr;
    QComboBox* previewSkip_ = nullptr;
    QComboBox* priority_ = nullptr;
    QCheckBox* yuvRange_ = nullptr;
    QCheckBox* disableInputEffects_ = nullptr;
    QCheckBox* flipExFullscreen_ = nullptr;
    QCheckBox* flipExPreview_ = nullptr;
    QCheckBox* syncRefresh_ = nullptr;
    QCheckBox* gtSurfaceLock_ = nullptr;
    QCheckBox* memoryLock_ = nullptr;
    QCheckBox* highPower_ = nullptr;
    QCheckBox* optimus_ = nullptr;
    QCheckBox* feim_ = nullptr;
};

class DecodersSettingsPage : public QScrollArea {
    Q_OBJECT

public:
    explicit DecodersSettingsPage(QWidget* parent = nullptr);

    void load(const Settings& settings);
    void apply(Settings& settings) const;
    // The fields apply writes, from one value into another: what the page
    // gives before it is built (ui/kit/parts/settingspages.h).
    static void carry(const Settings& from, Settings& to);

    static QStringList deinterlaceModes();

private:
    QComboBox* deinterlaceCamera_ = nullptr;
    QComboBox* deinterlacePlayback_ = nullptr;
    QLineEdit* ffmpegExtensions_ = nullptr;
    QComboBox* mpeg2Video_ = nullptr;
    QComboBox* mpegAudio_ = nullptr;
    QComboBox* x264Video_ = nullptr;
    QCheckBox* useDeinterlacing_ = nullptr;
};

} // namespace ui
} // namespace tolv
