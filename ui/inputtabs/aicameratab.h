#pragma once
// tolv::ui::AiCameraTab: the AI camera page of the input settings window.
// It switches automatic framing on and off for one input and sets how it
// frames (by moving a PTZ camera or by cropping), always through the AI
// camera functions (AICameraOn, AICameraOff, AICameraResume, SetAICamera
// "<Property>,<value>"), and redraws from the engine's state. Fractions are
// shown as whole percents and go back as percent / 100. A live status line
// follows the AI camera manager and the vision service (both optional:
// without a manager it reads "preparing", without a service the unavailable
// text has an empty reason). Two process-wide choices of the analysis live
// in the settings store: "ai/visionFps" (default 10) and "ai/preferGpu"
// (default true; read at the next start).
//
// Texts are translated in the context "tolv::ui::AiCameraTab".
//
// Threads: GUI thread only.

#include "ai/vision/aicameramanager.h"

#include <QList>
#include <QUuid>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

namespace tolv {

class Engine;
struct InputItem;

namespace ui {

namespace aicameraui {
// What the tab knows of the vision service (present false: none).
struct VisionFacts {
    bool present = false;
    int state = 0;  // vision::VisionService::State
    QString error;
    QString backend;
    double msPerFrame = 0;
};
// The status line of the input and its colour ("#rrggbb").
struct StatusLine {
    QString text;
    QString colour;
};
StatusLine statusLine(const InputItem& input, const vision::AiCameraManager::Status& status,
                      const VisionFacts& vision);
} // namespace aicameraui

class AiCameraTab : public QWidget {
    Q_OBJECT

public:
    AiCameraTab(Engine& engine, const QUuid& key, QWidget* parent);

    // Sends SetAICamera "<property>,<value>" unless the tab is refreshing.
    void set(const QString& property, const QString& value);
    QString statusText() const;

public slots:
    // Reloads every control from the input and the settings store.
    void refresh();
    // Rebuilds the status line, its colour and the resume button.
    void refreshStatus();

private:
    QComboBox* combo(const QString& property, const QList<std::pair<QString, QVariant>>& items);
    QSpinBox* percent(const QString& property, int minimum, int maximum);
    static void select(QComboBox* box, const QVariant& data);

    Engine& engine_;
    QUuid key_;
    bool refreshing_ = false;
    QList<QWidget*> usable_;
    QCheckBox* enable_ = nullptr;
    QLabel* note_ = nullptr;
    QComboBox* mode_ = nullptr;
    QComboBox* shot_ = nullptr;
    QComboBox* subject_ = nullptr;
    QSpinBox* headroom_ = nullptr;
    QSpinBox* leadRoom_ = nullptr;
    QComboBox* maxZoom_ = nullptr;
    QSpinBox* deadZone_ = nullptr;
    QDoubleSpinBox* response_ = nullptr;
    QComboBox* onAir_ = nullptr;
    QComboBox* autoResume_ = nullptr;
    QSpinBox* targetHead_ = nullptr;
    QSpinBox* targetEyeLine_ = nullptr;
    QSpinBox* targetCentreX_ = nullptr;
    QSpinBox* targetLookRoom_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* resume_ = nullptr;
    QComboBox* rate_ = nullptr;
    QCheckBox* gpu_ = nullptr;
    QTimer* timer_ = nullptr;
};

} // namespace ui
} // namespace tolv
