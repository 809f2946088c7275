/*
 * Edits the overlay channels on a copy of the engine's records taken at construction, so
 * cancelling leaves the engine as it was. load() fills the controls from the record that editing_
 * names, and store() reads them back into it; loading_ keeps the changes load() makes from being
 * stored. Changing the channel stores the old record before the new one is loaded. OK stores once
 * more, and then apply() sends the engine what differs from its present records. Drags in the
 * preview go through the spin boxes, so they take the same path as typed values.
 */
#include "ui/desk/overlaysettingsdialog.h"

#include "engine/engine.h"
#include "engine/model/effects.h"
#include "ui/desk/pippreview.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/panelcontext.h"
#include "ui/theme/colourbutton.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>
#include <climits>
#include <cmath>

namespace tolv::ui {

namespace {

// The controls carry object names, by which the tests find them.
QDoubleSpinBox* doubleBox(const char* name, double low, double high, double step)
{
    auto* box = new QDoubleSpinBox;
    box->setObjectName(QLatin1String(name));
    // The decimals are set before the range because QDoubleSpinBox rounds its limits to the
    // decimals in force.
    box->setDecimals(3);
    box->setRange(low, high);
    box->setSingleStep(step);
    return box;
}

QSpinBox* intBox(const char* name, int low, int high)
{
    auto* box = new QSpinBox;
    box->setObjectName(QLatin1String(name));
    box->setRange(low, high);
    return box;
}

QComboBox* comboBox(const char* name)
{
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(name));
    return box;
}

QComboBox* unitBox(const char* name)
{
    QComboBox* box = comboBox(name);
    box->addItem(QStringLiteral("ms"));
    // The order of the items matters: milliseconds() compares the index with kFrames. tr is called
    // through the class so that the text stays in the dialog's translation context.
    box->addItem(OverlaySettingsDialog::tr("프레임"));
    return box;
}

// A row of the form: the first widget takes the room, the others follow.
QHBoxLayout* row(QWidget* stretched, std::initializer_list<QWidget*> rest)
{
    auto* layout = new QHBoxLayout;
    layout->addWidget(stretched, 1);
    for (QWidget* widget : rest)
        layout->addWidget(widget);
    return layout;
}

QString real(double value)
{
    // QString::number ignores the locale and writes a point as the decimal mark. That matters
    // because apply() joins the value with commas, where 0,4 would read as two fields. Ten
    // significant digits also hide binary noise: 0.30000000000000004 becomes "0.3".
    return QString::number(value, 'g', 10);
}

// The unit boxes' second item.
constexpr int kFrames = 1;

} // namespace

OverlaySettingsDialog::OverlaySettingsDialog(PanelContext& context, QWidget* parent)
    : QDialog(parent)
    , context_(context)
    , records_(context.engine().state().overlaySettings)
{
    setWindowTitle(tr("오버레이 설정"));
    setObjectName(QStringLiteral("overlaySettings"));
    theme::applyLightPane(this);
    // styleSheet() is read after applyLightPane(), so the rules are added to whatever sheet the
    // dialog has by then instead of replacing it.
    setStyleSheet(styleSheet()
                  + QStringLiteral("QDialog#overlaySettings { background: %1; } QGroupBox { color: %2; }")
                        .arg(QColor(0xf3, 0xf4, 0xf6).name(), QColor(0x1d, 0x21, 0x26).name()));

    // The channel form.
    auto* form = new QFormLayout;
    channelBox_ = comboBox("channel");
    // Each item carries its channel number counted from 1, and slot() relies on that. The stingers
    // are labelled from 1 again but numbered on after the switched overlays, so the first stinger
    // carries kSwitchedOverlays + 1.
    for (int n = 1; n <= kSwitchedOverlays; ++n)
        channelBox_->addItem(QString::number(n), n);
    for (int n = 1; n <= kOverlayChannels - kSwitchedOverlays; ++n)
        channelBox_->addItem(tr("스팅어 %1").arg(n), kSwitchedOverlays + n);
    form->addRow(tr("번호"), channelBox_);

    typeBox_ = comboBox("type");
    typeBox_->addItems({QStringLiteral("Fullscreen"), QStringLiteral("PictureInPicture")});
    form->addRow(tr("유형"), typeBox_);

    effectBox_ = comboBox("effect");
    // The label is what the user sees; the name travels as item data, which load() searches for
    // and store() writes to the record.
    for (const QString& name : effects::all())
        effectBox_->addItem(effects::label(name), name);
    form->addRow(tr("효과"), effectBox_);

    effectDuration_ = intBox("effectDuration", 0, 60000);
    effectDuration_->setSingleStep(100);
    effectDuration_->setSuffix(QStringLiteral(" ms"));
    form->addRow(tr("효과 시간"), effectDuration_);

    autoOff_ = intBox("autoOff", 0, 3600000);
    autoOffUnit_ = unitBox("autoOffUnit");
    form->addRow(tr("자동 종료 시간"), row(autoOff_, {autoOffUnit_, new QLabel(tr("(0 = 사용 안 함)"))}));

    // The stinger section, shown for the stinger slots only.
    stingerSection_ = new QWidget;
    stingerSection_->setObjectName(QStringLiteral("stinger"));
    auto* stingerForm = new QFormLayout(stingerSection_);
    stingerForm->setContentsMargins(0, 0, 0, 0);
    stingerInput_ = comboBox("stingerInput");
    stingerInput_->addItem(tr("없음"), QString());
    const QList<InputItem>& inputs = context_.engine().state().inputs;
    // The list is read once, so it shows the inputs as they were when the dialog was made. The
    // keys are written without braces, and load() must search with the same format to find them.
    for (qsizetype i = 0; i < inputs.size(); ++i)
        stingerInput_->addItem(QStringLiteral("%1 %2").arg(i + 1).arg(inputs[i].title),
                               inputs[i].key.toString(QUuid::WithoutBraces));
    underOverlays_ = new QCheckBox(tr("오버레이 아래에 표시"));
    underOverlays_->setObjectName(QStringLiteral("underOverlays"));
    stingerForm->addRow(tr("스팅어 입력"), row(stingerInput_, {underOverlays_}));
    cutPoint_ = intBox("cutPoint", 0, 600000);
    cutPointUnit_ = unitBox("cutPointUnit");
    stingerForm->addRow(tr("스팅어 컷 지점"), row(cutPoint_, {cutPointUnit_}));
    auto* note = new QLabel(tr("스팅어 입력은 이 슬롯에서 처음부터 재생되고, 컷 지점에서 Preview와 Output이 "
                               "바뀝니다. 소요 시간(0이면 클립 길이) 뒤에 내려갑니다."));
    note->setWordWrap(true);
    stingerForm->addRow(QString(), note);
    form->addRow(stingerSection_);

    alpha_ = new QSlider(Qt::Horizontal);
    alpha_->setObjectName(QStringLiteral("alpha"));
    alpha_->setRange(0, 255);
    alpha_->setEnabled(false);
    form->addRow(tr("알파"), alpha_);

    // The picture-in-picture group.
    pipGroup_ = new QGroupBox(tr("화면 속 화면 위치"));
    pipGroup_->setObjectName(QStringLiteral("pip"));
    auto* grid = new QGridLayout(pipGroup_);
    // Adds one row with its label, field and reset button. The field and the box to reset are
    // passed separately because the rotation row wraps its box together with the axis button. A
    // reset goes through setValue(), so it is stored and previewed like a typed value.
    const auto addRow = [this, grid](int row, const QString& label, QWidget* field, QDoubleSpinBox* reset,
                                     double resetTo) {
        grid->addWidget(new QLabel(label), row, 0);
        grid->addWidget(field, row, 1);
        auto* button = new QPushButton(tr("초기화"));
        button->setObjectName(QStringLiteral("reset.") + reset->objectName());
        grid->addWidget(button, row, 2);
        connect(button, &QPushButton::clicked, this, [reset, resetTo] { reset->setValue(resetTo); });
    };
    zoom_ = doubleBox("zoom", 0, 4, 0.05);
    zoomX_ = doubleBox("zoomX", 0, 4, 0.05);
    zoomY_ = doubleBox("zoomY", 0, 4, 0.05);
    panX_ = doubleBox("panX", -2, 2, 0.05);
    panY_ = doubleBox("panY", -2, 2, 0.05);
    addRow(0, tr("줌"), zoom_, zoom_, 0.5);
    addRow(1, tr("줌 X"), zoomX_, zoomX_, 0.5);
    addRow(2, tr("줌 Y"), zoomY_, zoomY_, 0.5);
    addRow(3, tr("팬 X"), panX_, panX_, 0.4);
    addRow(4, tr("팬 Y"), panY_, panY_, 0.4);

    auto* rotationRow = new QWidget;
    auto* rotationLayout = new QHBoxLayout(rotationRow);
    rotationLayout->setContentsMargins(0, 0, 0, 0);
    axisButton_ = new QPushButton(QStringLiteral("Z"));
    axisButton_->setObjectName(QStringLiteral("axis"));
    axisButton_->setFixedWidth(30);
    axisButton_->setToolTip(tr("회전 축 (Z → X → Y)"));
    rotationBox_ = doubleBox("rotation", -360, 360, 1);
    rotationLayout->addWidget(axisButton_);
    rotationLayout->addWidget(rotationBox_, 1);
    // The reset sets the angle of the axis shown; the other two angles stay in the record.
    addRow(5, tr("회전"), rotationRow, rotationBox_, 0.0);

    grid->addWidget(new QLabel(tr("자르기")), 6, 0);
    auto* cropRow = new QHBoxLayout;
    const char* const cropNames[] = {"cropLeft", "cropTop", "cropRight", "cropBottom"};
    const QString cropLabels[] = {tr("왼쪽"), tr("위"), tr("오른쪽"), tr("아래")};
    // The order left, top, right, bottom is shared by the names, the labels, the sides array in
    // load() and the indexes in store(); change it in all of them together.
    for (std::size_t i = 0; i < crops_.size(); ++i) {
        crops_[i] = doubleBox(cropNames[i], 0, 1, 0.01);
        cropRow->addWidget(new QLabel(cropLabels[i]));
        cropRow->addWidget(crops_[i]);
    }
    grid->addLayout(cropRow, 6, 1, 1, 2);

    grid->addWidget(new QLabel(tr("테두리")), 7, 0);
    auto* borderRow = new QHBoxLayout;
    borderColour_ = new ColourButton;
    borderColour_->setObjectName(QStringLiteral("borderColour"));
    borderThickness_ = intBox("borderThickness", 0, 500);
    borderRadius_ = intBox("borderRadius", 0, 500);
    borderRadius_->setToolTip(tr("둥근 모서리 (픽셀)"));
    borderRow->addWidget(new QLabel(tr("색상")));
    borderRow->addWidget(borderColour_);
    borderRow->addWidget(new QLabel(tr("두께")));
    borderRow->addWidget(borderThickness_);
    borderRow->addWidget(new QLabel(tr("반지름")));
    borderRow->addWidget(borderRadius_);
    grid->addLayout(borderRow, 7, 1, 1, 2);

    preview_ = new PipPreview;
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(tr("확인"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("ok"));
    buttons->addButton(tr("취소"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancel"));

    auto* top = new QGridLayout(this);
    top->addLayout(form, 0, 0);
    top->addWidget(pipGroup_, 1, 0);
    top->addWidget(preview_, 0, 1, 2, 1);
    top->addWidget(buttons, 2, 0, 1, 2);
    top->setColumnStretch(1, 1);

    // store() has to come first: the effect, time, crop, border and stinger controls do not store
    // when edited, so their last values may still be only in the widgets.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        store();
        apply();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The box already shows the new channel here, but editing_ still names the old one until
    // load() moves it, so store() writes to the right record. The handlers are connected after the
    // boxes are filled, as adding the first item changes the current index and would run them on a
    // half-built dialog.
    connect(channelBox_, &QComboBox::currentIndexChanged, this, [this] {
        store();
        load();
    });
    connect(typeBox_, &QComboBox::currentIndexChanged, this, [this] {
        updateEnabled();
        store();
    });
    // The overall zoom drives both axes: entering 0.7 sets X and Y to 0.7, and their own handlers
    // store it. It does not work backwards, so X and Y can differ afterwards. During a load the
    // record's own X and Y count.
    connect(zoom_, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (loading_)
            return;
        zoomX_->setValue(value);
        zoomY_->setValue(value);
    });
    // These boxes store at once because the preview is drawn from the record, not from the
    // controls.
    for (QDoubleSpinBox* box : {zoomX_, zoomY_, panX_, panY_, rotationBox_}) {
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] {
            if (!loading_)
                store();
        });
    }
    connect(axisButton_, &QPushButton::clicked, this, &OverlaySettingsDialog::cycleAxis);
    // A drag writes to the boxes and not to the record, so the numbers shown, the record and the
    // preview stay in step, and the boxes' ranges and three decimals apply to a drag too.
    connect(preview_, &PipPreview::moved, this, [this](double x, double y) {
        panX_->setValue(x);
        panY_->setValue(y);
    });
    connect(preview_, &PipPreview::resized, this, [this](double w, double h) {
        zoomX_->setValue(w);
        zoomY_->setValue(h);
    });

    // Comes last, since it needs every control to exist; it also shows or hides the stinger
    // section for the first channel.
    load();
}

int OverlaySettingsDialog::slot() const
{
    // Turns the channel number into an index from 0. Without a current item the data converts to 0
    // and the result is -1, which load() clamps.
    return channelBox_->currentData().toInt() - 1;
}

double& OverlaySettingsDialog::rotation(OverlaySettings& record) const
{
    // Returns a reference so that load() can read and store() can write the same angle. axis_ is 0
    // for Z, 1 for X and 2 for Y, the order of the letters in cycleAxis().
    return axis_ == 1 ? record.rotateX : axis_ == 2 ? record.rotateY : record.rotateZ;
}

void OverlaySettingsDialog::load()
{
    // Setting the controls fires their handlers. Without this flag the first one would run store()
    // and overwrite the record with controls that still hold the previous channel's values.
    loading_ = true;
    // Must be set before current() is called, which from here on gives the new channel's record.
    editing_ = std::clamp(slot(), 0, kOverlayChannels - 1);
    const OverlaySettings& record = current();
    typeBox_->setCurrentIndex(record.type == 1 ? 1 : 0);
    // findData() gives -1 for an effect that is not in the list; the first effect is selected
    // then.
    effectBox_->setCurrentIndex(std::max(0, effectBox_->findData(record.effect)));
    effectDuration_->setValue(record.effectDuration);
    // Records hold milliseconds, so the unit goes back to ms along with the value. A time entered
    // as 50 frames at 25 frames per second comes back as 2000 ms.
    autoOffUnit_->setCurrentIndex(0);
    autoOff_->setValue(record.autoOff);
    // An input that is not in the list falls back to item 0, "없음", as a null key does.
    const int input = record.stingerInput.isNull()
        ? 0
        : std::max(0, stingerInput_->findData(record.stingerInput.toString(QUuid::WithoutBraces)));
    stingerInput_->setCurrentIndex(input);
    underOverlays_->setChecked(record.stingerUnderOverlays);
    cutPointUnit_->setCurrentIndex(0);
    cutPoint_->setValue(record.stingerCutPoint);
    // 0.5 gives 127.5, which lround takes to 128. store() does not read the slider, so this
    // rounding never reaches the record.
    alpha_->setValue(int(std::lround(record.alpha * 255)));
    zoom_->setValue(record.zoom);
    zoomX_->setValue(record.zoomX);
    zoomY_->setValue(record.zoomY);
    panX_->setValue(record.panX);
    panY_->setValue(record.panY);
    const double sides[] = {record.cropLeft, record.cropTop, record.cropRight, record.cropBottom};
    for (std::size_t i = 0; i < crops_.size(); ++i)
        crops_[i]->setValue(sides[i]);
    borderColour_->setColour(record.borderColour);
    borderThickness_->setValue(int(std::lround(record.borderThickness)));
    borderRadius_->setValue(int(std::lround(record.borderRadius)));
    rotationBox_->setValue(rotation(current()));
    loading_ = false;
    // Needed even though the type box's handler calls it: that handler runs only when the index
    // changes, and two channels of the same type can differ in being a stinger or not.
    updateEnabled();
}

void OverlaySettingsDialog::updateEnabled()
{
    const int n = slot() + 1;
    stingerSection_->setVisible(n > kSwitchedOverlays);
    typeBox_->setEnabled(n <= kSwitchedOverlays);
    // Position settings apply to a switched overlay of type PictureInPicture only. The group is
    // set before sendPreview(), which passes its enabled state on to the preview.
    pipGroup_->setEnabled(n <= kSwitchedOverlays && typeBox_->currentIndex() == 1);
    sendPreview();
}

void OverlaySettingsDialog::sendPreview()
{
    const OverlaySettings& record = current();
    preview_->setBox(record.zoomX, record.zoomY, record.panX, record.panY, pipGroup_->isEnabled());
}

// Reads a time in the unit chosen beside it. Frames are converted at the engine's display rate and
// rounded: 10 frames at 29.97 give 333.67, so 334 ms.
int OverlaySettingsDialog::milliseconds(const QSpinBox* box, const QComboBox* unit) const
{
    if (unit->currentIndex() != kFrames)
        return box->value();
    // Rates below 1 count as 1, which also rules out a division by zero.
    const double rate = std::max(context_.engine().settings().display.frameRate, 1.0);
    const double ms = std::round(box->value() * 1000.0 / rate);
    // The limit is applied while the value is still a double: 3600000 frames at a rate of 1 make
    // 3.6 billion ms, more than an int holds.
    return int(std::min(ms, double(INT_MAX)));
}

// Reads the controls into the record being edited, whichever of them changed, and refreshes the
// preview. It does not touch the engine.
void OverlaySettingsDialog::store()
{
    if (loading_)
        return;
    OverlaySettings& record = current();
    record.type = typeBox_->currentIndex() == 1 ? 1 : 0;
    record.effect = effectBox_->currentData().toString();
    record.effectDuration = effectDuration_->value();
    record.autoOff = milliseconds(autoOff_, autoOffUnit_);
    record.stingerCutPoint = milliseconds(cutPoint_, cutPointUnit_);
    record.stingerInput = QUuid::fromString(stingerInput_->currentData().toString());
    record.stingerUnderOverlays = underOverlays_->isChecked();
    record.zoom = zoom_->value();
    record.zoomX = zoomX_->value();
    record.zoomY = zoomY_->value();
    record.panX = panX_->value();
    record.panY = panY_->value();
    record.cropLeft = crops_[0]->value();
    record.cropTop = crops_[1]->value();
    record.cropRight = crops_[2]->value();
    record.cropBottom = crops_[3]->value();
    record.borderColour = borderColour_->colour();
    record.borderThickness = borderThickness_->value();
    record.borderRadius = borderRadius_->value();
    // Only the angle of the axis shown is written; the box says nothing about the other two.
    rotation(record) = rotationBox_->value();
    sendPreview();
}

// Steps Z, X, Y and back to Z. The angle of the axis being left is already in the record, because
// the rotation box stores on each change.
void OverlaySettingsDialog::cycleAxis()
{
    axis_ = (axis_ + 1) % 3;
    axisButton_->setText(QString(QStringLiteral("ZXY").at(axis_)));
    // Showing another axis's angle is not an edit, so the box's handler must not store it.
    loading_ = true;
    rotationBox_->setValue(rotation(current()));
    loading_ = false;
}

// Goes through the channels in order and sends a command for each setting that differs from the
// engine's record, so a channel without differences sends none.
void OverlaySettingsDialog::apply()
{
    Engine& engine = context_.engine();
    for (int i = 0; i < kOverlayChannels; ++i) {
        const OverlaySettings& mine = records_[std::size_t(i)];
        // The engine's record as it is now: earlier calls of this loop only
        // touched earlier channels.
        const OverlaySettings theirs = engine.state().overlaySettings[std::size_t(i)];
        // Commands count channels from 1, the records from 0.
        const QString n = QString::number(i + 1);
        // Builds the command's value as channel, property and value, for example "1,PanX,0.25".
        const auto property = [&](const char* name, const QString& value) {
            callFunction(engine, QStringLiteral("SetOverlayProperty"), QString(),
                         QStringLiteral("%1,%2,%3").arg(n, QLatin1String(name), value));
        };
        // The comparison is exact on purpose: both sides start from the same stored double, so a
        // value nobody changed compares equal without a tolerance.
        const auto realProperty = [&](const char* name, double value, double was) {
            if (value != was)
                property(name, real(value));
        };
        const bool stinger = i >= kSwitchedOverlays;
        // Stingers are left out, matching the type box, which is disabled for them.
        if (!stinger && mine.type != theirs.type)
            callFunction(engine, QStringLiteral("SetOverlayType"), QString(),
                         n + (mine.type == 1 ? QStringLiteral(",PictureInPicture") : QStringLiteral(",Fullscreen")));
        // Effect and duration travel in one command, so a change to either sends both.
        if (mine.effect != theirs.effect || mine.effectDuration != theirs.effectDuration)
            engine.dispatch(QStringLiteral("SetOverlayEffect"), QString(), n + QLatin1Char(',') + mine.effect,
                            QString::number(mine.effectDuration), QString(), QString(), Origin::Operator);
        if (mine.autoOff != theirs.autoOff)
            property("AutoOff", QString::number(mine.autoOff));
        // A change to any of the three sends them all, with the axis zooms last so that they are
        // written after the overall zoom.
        if (mine.zoom != theirs.zoom || mine.zoomX != theirs.zoomX || mine.zoomY != theirs.zoomY) {
            property("Zoom", real(mine.zoom));
            property("ZoomX", real(mine.zoomX));
            property("ZoomY", real(mine.zoomY));
        }
        realProperty("PanX", mine.panX, theirs.panX);
        realProperty("PanY", mine.panY, theirs.panY);
        realProperty("CropLeft", mine.cropLeft, theirs.cropLeft);
        realProperty("CropTop", mine.cropTop, theirs.cropTop);
        realProperty("CropRight", mine.cropRight, theirs.cropRight);
        realProperty("CropBottom", mine.cropBottom, theirs.cropBottom);
        if (mine.borderColour != theirs.borderColour)
            property("BorderColour", mine.borderColour.name());
        realProperty("BorderThickness", mine.borderThickness, theirs.borderThickness);
        realProperty("BorderRadius", mine.borderRadius, theirs.borderRadius);
        realProperty("RotateX", mine.rotateX, theirs.rotateX);
        realProperty("RotateY", mine.rotateY, theirs.rotateY);
        realProperty("RotateZ", mine.rotateZ, theirs.rotateZ);
        // What follows exists for stinger slots only; the section with these controls is hidden
        // for the other channels.
        if (!stinger)
            continue;
        if (mine.stingerInput != theirs.stingerInput)
            property("StingerInput",
                     mine.stingerInput.isNull() ? QString() : mine.stingerInput.toString(QUuid::WithoutBraces));
        if (mine.stingerCutPoint != theirs.stingerCutPoint)
            property("StingerCutPoint", QString::number(mine.stingerCutPoint));
        if (mine.stingerUnderOverlays != theirs.stingerUnderOverlays)
            property("StingerUnderOverlays",
                     mine.stingerUnderOverlays ? QStringLiteral("True") : QStringLiteral("False"));
    }
}

} // namespace tolv::ui

#include "moc_overlaysettingsdialog.cpp"
