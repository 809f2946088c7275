/*
 * Builds the settings page of one input's AI camera and keeps it in step with the engine. An edit
 * goes out as a function call, never straight into the input; the engine's change signals lead to
 * refresh(), which writes the input's settings into the controls. Meanwhile refreshing_ silences
 * the controls' own signals, so nothing is sent back. The status line has a lighter path:
 * refreshStatus() gathers facts from the input, the manager and the vision service, and
 * statusLine() turns them into text and colour. Analysis speed and GPU choice are stored for the
 * whole program, not per input.
 */
#include "ui/inputtabs/aicameratab.h"

#include "ai/vision/aicameramanager.h"
#include "ai/vision/visionservice.h"
#include "engine/engine.h"
#include "engine/model/aicamera.h"
#include "engine/model/inputitem.h"
#include "ui/kit/callfunction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace tolv::ui {

namespace {

QString aiText(const char* text)
{
    return QCoreApplication::translate("tolv::ui::AiCameraTab", text);
}

const QString kFpsKey = QStringLiteral("ai/visionFps");
const QString kGpuKey = QStringLiteral("ai/preferGpu");
constexpr int kAiTrackCategory = 7;

// The shortest decimal text of up to six significant digits.
QString decimal(double value)
{
    // QString::number() ignores the system locale, so 0.05 gives "0.05" everywhere. A decimal
    // comma would clash with the comma that set() puts between name and value.
    return QString::number(value, 'g', 6);
}

QString zoomText(double factor)
{
    return aiText("%1×").arg(factor, 0, 'f', 1);
}

QString resumeText(int seconds)
{
    return aiText("%1초 뒤 다시 시작").arg(seconds);
}

int percentOf(double fraction)
{
    // Rounded, not cut: 0.29 * 100 is slightly below 29 in floating point and would otherwise show
    // as 28.
    return int(std::lround(fraction * 100));
}

QLabel* rightLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

AiCameraTab::AiCameraTab(Engine& engine, const QUuid& key, QWidget* parent)
    : QWidget(parent)
    , engine_(engine)
    , key_(key)
{
    setFixedHeight(310);
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(16, 8, 16, 6);
    columns->setSpacing(24);

    // The left grid: the switch, the note and the framing rows.
    auto* left = new QGridLayout;
    left->setVerticalSpacing(4);
    int row = 0;
    // Adds one labelled row and moves row on, so the order of the calls is the order on the page.
    // Label and control also join usable_, which refresh() enables or greys out as a whole.
    auto addRow = [&](const QString& label, QWidget* control, const QString& tip) {
        QLabel* name = rightLabel(label, this);
        left->addWidget(name, row, 0, Qt::AlignRight);
        left->addWidget(control, row, 1, Qt::AlignLeft);
        if (!tip.isEmpty()) {
            name->setToolTip(tip);
            control->setToolTip(tip);
        }
        usable_ << name << control;
        ++row;
    };

    // Switch and note stay out of usable_: refresh() sets the switch by itself, and the note has
    // to stay readable when the rest is grey.
    enable_ = new QCheckBox(aiText("AI 카메라 사용"), this);
    enable_->setObjectName(QStringLiteral("aiCameraEnabled"));
    enable_->setToolTip(aiText("사람을 찾아 구도를 맞춥니다. PTZ 카메라는 카메라를 움직이고, 그 밖의 입력은 화면을 "
                               "잘라 확대합니다."));
    left->addWidget(enable_, row++, 0, 1, 2);
    note_ = new QLabel(aiText("AI트랙 카테고리의 카메라 입력은 이 상자를 켜지 않아도 AI 카메라가 동작합니다."), this);
    note_->setWordWrap(true);
    note_->setStyleSheet(QStringLiteral("color: #6b7480;"));
    // The note also takes the spare column: wrapped in the narrow label and
    // control columns alone, the longer note needs three lines, which the
    // fixed page height cuts.
    left->addWidget(note_, row++, 0, 1, 3);

    // The data strings serve twice: set() sends them as values, and select() looks up what
    // aicam::modeName() returns among them, so they must be spelled exactly like those names.
    mode_ = combo(QStringLiteral("Mode"), {{aiText("자동 (PTZ 장치가 있으면 PTZ)"), QStringLiteral("Auto")},
                                           {aiText("디지털 (잘라서 확대)"), QStringLiteral("Digital")},
                                           {aiText("PTZ 따라가기"), QStringLiteral("PTZ")}});
    addRow(aiText("방식"), mode_, aiText("PTZ 따라가기는 입력 설정 > PTZ의 장치를 움직입니다."));
    shot_ = combo(QStringLiteral("Shot"), {{aiText("클로즈업"), QStringLiteral("CloseUp")},
                                           {aiText("바스트"), QStringLiteral("Bust")},
                                           {aiText("미디엄"), QStringLiteral("Medium")},
                                           {aiText("전신"), QStringLiteral("Full")},
                                           {aiText("크기 맞춤 (레이아웃)"), QStringLiteral("Custom")}});
    addRow(aiText("구도"), shot_,
           aiText("크기 맞춤: 오른쪽의 머리 높이와 눈높이에 맞춥니다 (여러 박스 레이아웃에서 인물 크기를 같게)."));
    subject_ = combo(QStringLiteral("Subject"), {{aiText("가장 큰 사람"), QStringLiteral("Largest")},
                                                 {aiText("가운데 사람"), QStringLiteral("Centre")},
                                                 {aiText("모두 함께"), QStringLiteral("Group")}});
    addRow(aiText("대상"), subject_, QString());
    headroom_ = percent(QStringLiteral("Headroom"), -1, 40);
    // -1 stands for the default of the chosen framing. The special text shows at the minimum, so
    // the range has to start at -1.
    headroom_->setSpecialValueText(aiText("구도 기본값"));
    addRow(aiText("헤드룸"), headroom_, aiText("머리 위 여백 (화면 높이의 %)"));
    leadRoom_ = percent(QStringLiteral("LeadRoom"), 0, 30);
    addRow(aiText("리드룸"), leadRoom_, aiText("얼굴이 향한 쪽에 더 두는 여백 (화면 너비의 %)"));
    // Held as doubles: combo() formats by type, and refresh() searches with the input's own
    // factor. 0.0 means automatic.
    QList<std::pair<QString, QVariant>> zooms{{aiText("자동 (화질 유지)"), 0.0}};
    for (double factor : {1.0, 1.5, 2.0, 3.0, 4.0})
        zooms.append({zoomText(factor), factor});
    maxZoom_ = combo(QStringLiteral("MaxZoom"), zooms);
    addRow(aiText("최대 확대"), maxZoom_,
           aiText("디지털 확대의 한계. 자동은 원본 해상도까지만 확대합니다 (4K → 1080p는 2배, HD 원본은 1.5배)."));
    deadZone_ = percent(QStringLiteral("DeadZone"), 0, 30);
    addRow(aiText("데드존"), deadZone_, aiText("인물이 이만큼 벗어나기 전에는 움직이지 않습니다 (떨림 방지)."));
    response_ = new QDoubleSpinBox(this);
    response_->setRange(0.3, 4.0);
    response_->setSingleStep(0.1);
    response_->setDecimals(1);
    response_->setSuffix(aiText(" 초"));
    response_->setFixedWidth(90);
    // Without tracking, the value changes only on Enter, a step or loss of focus, so typing 1.5
    // does not first send 1.
    response_->setKeyboardTracking(false);
    connect(response_, &QDoubleSpinBox::valueChanged, this,
            [this](double seconds) { set(QStringLiteral("Response"), decimal(seconds)); });
    addRow(aiText("반응 시간"), response_, aiText("새 구도로 옮겨 가는 데 걸리는 시간. 길수록 부드럽습니다."));
    left->setColumnStretch(2, 1);
    left->setRowStretch(row, 1);
    columns->addLayout(left, 1);

    // The right column: the on-air rules, the layout targets, the status
    // and the analysis choices.
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    auto* rules = new QGridLayout;
    rules->setVerticalSpacing(4);
    rules->setColumnStretch(2, 1);
    QLabel* onAirLabel = rightLabel(aiText("방송 중(PGM)일 때"), this);
    onAirLabel->setToolTip(aiText("출력에 나가는 동안의 규칙. 구도를 크게 바꾸는 일은 출력에 없을 때(미리보기 포함) "
                                  "합니다."));
    onAir_ = combo(QStringLiteral("OnAir"), {{aiText("움직이지 않음"), QStringLiteral("Hold")},
                                             {aiText("데드존 밖에서만 천천히"), QStringLiteral("Slow")}});
    rules->addWidget(onAirLabel, 0, 0, Qt::AlignRight);
    rules->addWidget(onAir_, 0, 1);
    QLabel* resumeLabel = rightLabel(aiText("수동 조작 뒤"), this);
    resumeLabel->setToolTip(aiText("PTZ를 직접 움직이거나 위치·자르기를 바꾸거나 PTZ 위치를 불러오면 AI가 그 입력에서 "
                                   "멈춥니다."));
    QList<std::pair<QString, QVariant>> resumes{{aiText("일시정지한 채로 두기"), 0}};
    for (int seconds : {5, 10, 30, 60})
        resumes.append({resumeText(seconds), seconds});
    autoResume_ = combo(QStringLiteral("AutoResume"), resumes);
    rules->addWidget(resumeLabel, 1, 0, Qt::AlignRight);
    rules->addWidget(autoResume_, 1, 1);
    usable_ << onAirLabel << onAir_ << resumeLabel << autoResume_;
    right->addLayout(rules);

    auto* layoutBox = new QGroupBox(aiText("크기 맞춤 (레이아웃)"), this);
    auto* targets = new QGridLayout(layoutBox);
    targets->setVerticalSpacing(3);
    targetHead_ = percent(QStringLiteral("TargetHead"), 2, 90);
    targetHead_->setToolTip(aiText("정수리에서 턱까지의 높이 (화면 높이의 %)"));
    targetEyeLine_ = percent(QStringLiteral("TargetEyeLine"), 0, 95);
    targetEyeLine_->setSpecialValueText(aiText("헤드룸으로"));
    targetCentreX_ = percent(QStringLiteral("TargetCentreX"), 5, 95);
    targetLookRoom_ = percent(QStringLiteral("TargetLookRoom"), 0, 30);
    targetLookRoom_->setToolTip(aiText("얼굴이 향한 쪽으로 남기는 여백 (화면 너비의 %). 레이아웃에서는 화면 가운데를 "
                                       "보는 사람만"));
    targets->addWidget(rightLabel(aiText("머리 높이"), layoutBox), 0, 0);
    targets->addWidget(targetHead_, 0, 1);
    targets->addWidget(rightLabel(aiText("눈높이"), layoutBox), 0, 2);
    targets->addWidget(targetEyeLine_, 0, 3);
    targets->addWidget(rightLabel(aiText("가로 위치"), layoutBox), 1, 0);
    targets->addWidget(targetCentreX_, 1, 1);
    targets->addWidget(rightLabel(aiText("시선 여백"), layoutBox), 1, 2);
    targets->addWidget(targetLookRoom_, 1, 3);
    auto* targetNote = new QLabel(aiText("이 입력 화면 기준. 레이아웃 상자 기준 값은 AICameraMatchLayout·"
                                         "AICameraMatchBox 함수가 바꿔 넣습니다."),
                                  layoutBox);
    targetNote->setWordWrap(true);
    targetNote->setStyleSheet(QStringLiteral("color: #6b7480;"));
    targets->addWidget(targetNote, 2, 0, 1, 4);
    // Disabling the box disables everything in it, so its controls are not listed one by one.
    usable_ << layoutBox;
    right->addWidget(layoutBox);

    auto* statusRow = new QHBoxLayout;
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("aiCameraStatus"));
    // The text can hold error messages and pause reasons; as plain text, a "<" in them is shown
    // and not read as markup.
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    status_->setMinimumHeight(36);
    resume_ = new QPushButton(aiText("AI 다시 시작"), this);
    resume_->setToolTip(aiText("일시정지한 AI 카메라를 다시 시작합니다."));
    statusRow->addWidget(status_, 1);
    statusRow->addWidget(resume_);
    right->addLayout(statusRow);

    auto* analysis = new QHBoxLayout;
    analysis->addWidget(new QLabel(aiText("분석 속도 (모든 입력)"), this));
    rate_ = new QComboBox(this);
    for (int fps : {5, 10, 15})
        rate_->addItem(aiText("%1 fps").arg(fps), fps);
    analysis->addWidget(rate_);
    gpu_ = new QCheckBox(aiText("GPU로 분석"), this);
    gpu_->setToolTip(aiText("Windows는 DirectML, macOS는 CoreML. 끄면 CPU로 분석합니다. ZEVO를 다시 시작하면 "
                            "적용됩니다."));
    analysis->addWidget(gpu_);
    analysis->addStretch(1);
    right->addLayout(analysis);
    right->addStretch(1);
    columns->addLayout(right, 1);

    const QString input = key_.toString(QUuid::WithoutBraces);
    // setChecked() in refresh() also emits toggled; the guard keeps that from calling the function
    // again.
    connect(enable_, &QCheckBox::toggled, this, [this, input](bool on) {
        if (!refreshing_)
            callFunction(engine_, on ? QStringLiteral("AICameraOn") : QStringLiteral("AICameraOff"), input);
    });
    connect(resume_, &QPushButton::clicked, this,
            [this, input] { callFunction(engine_, QStringLiteral("AICameraResume"), input); });
    connect(rate_, &QComboBox::currentIndexChanged, this, [this] {
        if (refreshing_)
            return;
        const int fps = rate_->currentData().toInt();
        // Stored for later runs and, if the manager exists, applied at once; the GPU choice below
        // is only stored.
        QSettings().setValue(kFpsKey, fps);
        if (vision::AiCameraManager* manager = vision::AiCameraManager::instance())
            manager->setAnalysisFps(fps);
    });
    connect(gpu_, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing_)
            QSettings().setValue(kGpuKey, on);
    });

    connect(&engine_, &Engine::stateChanged, this, &AiCameraTab::refresh);
    connect(&engine_, &Engine::aiCameraChanged, this, [this](const QUuid& changed) {
        if (changed == key_)
            refresh();
    });
    // Without a manager at this point only its signal is left out; the timer still brings the
    // status.
    if (vision::AiCameraManager* manager = vision::AiCameraManager::instance()) {
        connect(manager, &vision::AiCameraManager::statusChanged, this, [this](const QUuid& changed) {
            if (changed == key_)
                refreshStatus();
        });
    }
    // Backend, error and time per frame come with no signal connected here, so they are polled
    // twice a second.
    timer_ = new QTimer(this);
    timer_->setInterval(500);
    connect(timer_, &QTimer::timeout, this, &AiCameraTab::refreshStatus);
    timer_->start();
    refresh();
}

QComboBox* AiCameraTab::combo(const QString& property, const QList<std::pair<QString, QVariant>>& items)
{
    auto* box = new QComboBox(this);
    for (const auto& [text, data] : items)
        box->addItem(text, data);
    // Connected after the items are in: adding the first one moves the index from -1 to 0 and
    // would send a setting nobody chose. The same order holds in percent(), where setRange() can
    // move the value, from 0 to 2 for TargetHead.
    connect(box, &QComboBox::currentIndexChanged, this, [this, box, property] {
        const QVariant data = box->currentData();
        set(property, data.typeId() == QMetaType::Double ? decimal(data.toDouble()) : data.toString());
    });
    return box;
}

QSpinBox* AiCameraTab::percent(const QString& property, int minimum, int maximum)
{
    auto* box = new QSpinBox(this);
    box->setRange(minimum, maximum);
    box->setSuffix(QStringLiteral(" %"));
    box->setFixedWidth(90);
    box->setKeyboardTracking(false);
    // Turns percent into a fraction: 12 sends "0.12". Below zero the exact marker "-1" goes out,
    // not -0.01.
    connect(box, &QSpinBox::valueChanged, this, [this, property](int value) {
        set(property, value < 0 ? QStringLiteral("-1") : decimal(value / 100.0));
    });
    return box;
}

void AiCameraTab::select(QComboBox* box, const QVariant& data)
{
    // A value the box does not hold gives -1 and leaves the selection as it was; setting -1 would
    // blank the box.
    const int index = box->findData(data);
    if (index >= 0)
        box->setCurrentIndex(index);
}

// The one way out for the boxes that hold the input's settings. Name and value travel as one
// argument, such as "Headroom,0.12".
void AiCameraTab::set(const QString& property, const QString& value)
{
    if (refreshing_)
        return;
    callFunction(engine_, QStringLiteral("SetAICamera"), key_.toString(QUuid::WithoutBraces),
                 property + QLatin1Char(',') + value);
}

QString AiCameraTab::statusText() const
{
    return status_->text();
}

// Runs on every state change the engine reports, also those that this page's own calls bring
// about. If the input is gone, the page keeps its last contents.
void AiCameraTab::refresh()
{
    const InputItem* input = engine_.input(key_);
    if (!input)
        return;
    // Without the flag the setters below would send their values back, and rounding would alter
    // them: a stored 0.125 shows as 13 % and would return as 0.13.
    refreshing_ = true;
    const AiCameraSettings& ai = input->aiCamera;
    // An input with ptzVirtualOf set is refused even if it can be framed.
    const bool usable = aicam::canFrame(*input) && input->ptzVirtualOf.isNull();
    enable_->setEnabled(usable);
    enable_->setChecked(ai.enabled);
    // Two messages share the label: why the page is greyed out, or that the category turns the
    // camera on by itself.
    note_->setVisible(!usable || input->category == kAiTrackCategory);
    note_->setText(usable ? aiText("AI트랙 카테고리의 카메라 입력은 이 상자를 켜지 않아도 AI 카메라가 동작합니다.")
                          : aiText("이 입력은 AI 카메라를 쓸 수 없습니다 (카메라·영상·이미지·스트림·통화 입력에서 "
                                   "동작)."));
    for (QWidget* widget : std::as_const(usable_))
        widget->setEnabled(usable);

    select(mode_, aicam::modeName(ai.mode));
    select(shot_, aicam::shotName(ai.shot));
    select(subject_, aicam::subjectName(ai.subject));
    select(onAir_, aicam::onAirName(ai.onAir));
    // A value set by other means, say 45 seconds, is added as an entry; otherwise select() would
    // find nothing and the box would go on showing the old choice. The zoom below works the same
    // way.
    if (autoResume_->findData(ai.autoResume) < 0)
        autoResume_->addItem(resumeText(ai.autoResume), ai.autoResume);
    select(autoResume_, ai.autoResume);
    if (maxZoom_->findData(ai.maxZoom) < 0)
        maxZoom_->addItem(zoomText(ai.maxZoom), ai.maxZoom);
    select(maxZoom_, ai.maxZoom);

    // Any negative headroom becomes -1, the spin box minimum, which shows the default text.
    headroom_->setValue(ai.headroom < 0 ? -1 : percentOf(ai.headroom));
    leadRoom_->setValue(percentOf(ai.leadRoom));
    deadZone_->setValue(percentOf(ai.deadZone));
    targetHead_->setValue(percentOf(ai.targetHead));
    targetEyeLine_->setValue(percentOf(ai.targetEyeLine));
    targetCentreX_->setValue(percentOf(ai.targetCentreX));
    targetLookRoom_->setValue(percentOf(ai.targetLookRoom));
    response_->setValue(ai.response);

    QSettings store;
    // The entries hold integers, so the stored number is rounded to one. 10 applies if nothing is
    // stored; a rate not offered leaves the box unchanged.
    select(rate_, int(std::lround(store.value(kFpsKey, 10).toDouble())));
    gpu_->setChecked(store.value(kGpuKey, true).toBool());
    refreshing_ = false;
    refreshStatus();
}

// Works on its arguments and touches no widget. The cases go by precedence: off, then the input's
// own pause, then the manager's state.
aicameraui::StatusLine aicameraui::statusLine(const InputItem& input, const vision::AiCameraManager::Status& status,
                                              const VisionFacts& vision)
{
    using S = vision::AiCameraManager::Status;
    const bool active = aicam::active(input);
    StatusLine line{QString(), QStringLiteral("#3a434e")};
    QString& text = line.text;
    if (!active) {
        text = aiText("상태: 꺼짐");
    } else if (input.aiPaused) {
        text = aiText("AI 일시정지 (수동 조작: %1)").arg(input.aiPauseReason);
        line.colour = QStringLiteral("#c25e00");
    } else {
        switch (status.state) {
        // Off can reach this point only for an active input, so it reads as still preparing.
        case S::Off:
        case S::Starting: text = aiText("상태: AI 비전을 준비하는 중…"); break;
        case S::NoRuntime:
            text = aiText("상태: AI 비전을 쓸 수 없습니다 (%1)").arg(vision.present ? vision.error : QString());
            line.colour = QStringLiteral("#b00020");
            break;
        case S::Searching: text = aiText("상태: 사람을 찾는 중"); break;
        case S::Tracking:
            text = status.ptz ? aiText("상태: 따라가는 중 (PTZ)")
                              : aiText("상태: 구도 맞추는 중 (디지털, %1배)").arg(status.zoom, 0, 'f', 2);
            line.colour = QStringLiteral("#1e7d32");
            break;
        case S::Holding: text = aiText("상태: 방송 중이라 움직이지 않음"); break;
        case S::Paused: text = aiText("AI 일시정지 (수동 조작: %1)").arg(status.text); break;
        default: break;
        }
        // Only these states come with a person count and the on-air and zoom-limit notes.
        if (status.state == S::Searching || status.state == S::Tracking || status.state == S::Holding) {
            // %n picks the plural form by the count, which aiText() cannot pass on.
            text += QCoreApplication::translate("tolv::ui::AiCameraTab", " · 사람 %n명", nullptr, status.people);
            if (status.onAir)
                text += aiText(" · 방송 중");
            if (status.limited)
                text += aiText(" · 확대 한계");
        }
    }
    // Added while paused too, as it depends only on the service being ready and the input being
    // active.
    if (vision.present && vision.state == vision::VisionService::Ready && active)
        text += QLatin1Char('\n') + aiText("분석: %1, 프레임당 %2 ms").arg(vision.backend).arg(vision.msPerFrame, 0, 'f', 1);
    return line;
}

// Called by the timer, the manager's signal and refresh(), so it changes only the status label and
// the button, none of the controls that send settings.
void AiCameraTab::refreshStatus()
{
    const InputItem* input = engine_.input(key_);
    if (!input)
        return;
    // Without a manager a default-made status stands in; without a service facts.present stays
    // false and the other facts go unused.
    const vision::AiCameraManager* manager = vision::AiCameraManager::instance();
    const vision::AiCameraManager::Status status =
        manager ? manager->status(key_) : vision::AiCameraManager::Status();
    aicameraui::VisionFacts facts;
    if (const vision::VisionService* service = vision::VisionService::instance()) {
        facts.present = true;
        facts.state = service->state();
        facts.error = service->error();
        facts.backend = service->backend();
        facts.msPerFrame = service->stats().msPerFrame;
    }
    const aicameraui::StatusLine line = aicameraui::statusLine(*input, status, facts);
    status_->setText(line.text);
    status_->setStyleSheet(QStringLiteral("color: %1;").arg(line.colour));
    resume_->setVisible(input->aiPaused);
}

} // namespace tolv::ui

#include "moc_aicameratab.cpp"
