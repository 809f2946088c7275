/*
 * Builds the controls of the position page and keeps them in step with the engine. An edit leaves
 * as text through set(), and refresh() reads the model back into the widgets, so the page stores
 * no position values itself. The target list's index steers both directions: it leads each command
 * sent by set() and picks the position that refresh() shows. Filling the widgets fires their
 * change signals too, so the check boxes, spin boxes and target list do nothing while refreshing
 * is set. The designer overlay lives in the host widget but follows this page's showing, hiding
 * and destruction.
 */
#include "ui/inputtabs/positiontab.h"

#include "engine/engine.h"
#include "ui/inputtabs/positiondesigner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tolv::ui {

namespace {

// Index 0 is the input itself and 1 to kVideoLayers are its layers, so layer n is read from
// layers.at(n - 1) and 0 must be ruled out first.
constexpr int kTargets = kVideoLayers + 1;

// What the copy button took: an input and its target; shared by every
// position page of the run.
struct PositionClipboard {
    // Only a reference is kept, no position values: paste() hands this id and target to the
    // engine.
    QUuid input;
    // -1 means nothing has been copied yet; paste() then returns at once.
    int target = -1;
};

PositionClipboard& positionClipboard()
{
    static PositionClipboard clipboard;
    return clipboard;
}

// The digits count significant figures, not decimals. QString::number ignores the user's locale,
// so the decimal mark is always a point and can't clash with the commas that part a command's
// fields.
QString number(double v, int digits)
{
    return QString::number(v, 'g', digits);
}

// Indexed by rotationAxis_: 0 is Z, 1 is X, 2 is Y. refresh() picks the angle in the same order,
// so change both together.
const char* const kAxisLetters = "ZXY";

} // namespace

PositionTab::PositionTab(Engine& engine, const QUuid& input, QWidget* host, QWidget* parent)
    : VideoTab(engine, input, parent)
{
    const QSize output = engine.settings().display.outputSize;
    // At least 1, because the crop sliders divide by these sizes.
    cropWidth_ = std::max(output.width(), 1);
    cropHeight_ = std::max(output.height(), 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 4, 16, 8);
    outer->setSpacing(2);

    auto* top = new QHBoxLayout;
    targets_ = new QComboBox(this);
    targets_->setObjectName(QStringLiteral("positionTarget"));
    targets_->setMinimumWidth(256);
    // Choosing another target sends nothing; it reloads the controls with that target's values.
    connect(targets_, &QComboBox::currentIndexChanged, this, [this] {
        if (!refreshing)
            doRefresh();
    });
    copy_ = new QPushButton(tr("복사"), this);
    copy_->setObjectName(QStringLiteral("positionCopy"));
    copy_->setToolTip(tr("위치·자르기·테두리를 복사합니다 (다른 레이어·입력에 붙여넣기)"));
    // Input and target are read at the click, so a later change of the target list doesn't alter
    // what was copied.
    connect(copy_, &QPushButton::clicked, this, [this] { positionClipboard() = {key(), target()}; });
    paste_ = new QPushButton(tr("붙여넣기"), this);
    paste_->setObjectName(QStringLiteral("positionPaste"));
    connect(paste_, &QPushButton::clicked, this, &PositionTab::paste);
    top->addWidget(targets_);
    top->addWidget(copy_);
    top->addWidget(paste_);
    top->addStretch(1);
    outer->addLayout(top);

    auto* grids = new QHBoxLayout;
    auto* left = new QGridLayout;
    left->setVerticalSpacing(3);
    left->setColumnStretch(1, 1);
    auto* right = new QGridLayout;
    right->setVerticalSpacing(3);
    right->setColumnStretch(1, 1);
    grids->addLayout(left, 1);
    grids->addSpacing(40);
    grids->addLayout(right, 1);
    outer->addLayout(grids);
    outer->addStretch(1);

    const auto label = [this](const QString& text) {
        auto* made = new QLabel(text, this);
        made->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return made;
    };

    // The slider rows of the left grid: the value goes out under the row's
    // property (the rotation row's follows the axis), its reset button
    // sends the reset value or the layer template's.
    struct SliderRow {
        // Points at the page's member, which the loop below fills in once the slider is made.
        ValueSlider** slider;
        const char* name;
        QString text;
        double minimum, maximum;
        int decimals;
        double spanLow, spanHigh;
        double reset;
        int row;
    };
    const QList<SliderRow> rows{
        {&zoom_, "Zoom", tr("줌"), 0, 5, 2, 0, 2, 1, 0},
        {&zoomX_, "ZoomX", tr("줌 X"), 0, 5, 2, 0, 2, 1, 1},
        {&zoomY_, "ZoomY", tr("줌 Y"), 0, 5, 2, 0, 2, 1, 2},
        {&panX_, "PanX", tr("팬 X"), -2, 2, 3, -2, 2, 0, 4},
        {&panY_, "PanY", tr("팬 Y"), -2, 2, 3, -2, 2, 0, 5},
        {&rotate_, "Rotate", tr("회전"), -360, 360, 1, -180, 180, 0, 6},
    };
    for (const SliderRow& row : rows) {
        ValueSlider* slider = addSlider(QLatin1String(row.name), row.minimum, row.maximum, row.decimals);
        slider->setSliderSpan(row.spanLow, row.spanHigh);
        *row.slider = slider;
        // Works only after the assignment above, which gives rotate_ its value in the rotation
        // row.
        const bool rotation = slider == rotate_;
        const QString name = QLatin1String(row.name);
        // Worked out at each edit or reset, not once here, so the rotation slider writes to the
        // axis chosen at that moment: with rotationAxis_ at 1, "Rotate" becomes "RotateX". The
        // name is captured by value because the lambda outlives the row.
        const auto property = [this, name, rotation] {
            return rotation ? name + QLatin1Char(kAxisLetters[rotationAxis_]) : name;
        };
        connect(slider, &ValueSlider::valueEdited, this, [this, property](double v) { set(property(), number(v, 6)); });
        auto* reset = new QPushButton(tr("초기화"), this);
        reset->setObjectName(QStringLiteral("positionReset") + name);
        reset->setFixedWidth(52);
        const double resetValue = row.reset;
        connect(reset, &QPushButton::clicked, this, [this, property, resetValue] { resetRow(property(), resetValue); });
        left->addWidget(label(row.text), row.row, 0);
        left->addWidget(slider, row.row, 1);
        left->addWidget(reset, row.row, 2);
    }
    // No slider uses row 3; the minimum height turns it into a gap between the zoom rows and the
    // pan rows.
    left->setRowMinimumHeight(3, 8);
    auto* rotationButtons = new QHBoxLayout;
    axis_ = new QPushButton(QStringLiteral("Z"), this);
    axis_->setObjectName(QStringLiteral("positionAxis"));
    axis_->setFixedWidth(30);
    axis_->setToolTip(tr("회전 축 (Z → X → Y)"));
    // Steps 0, 1, 2 and back to 0. Nothing goes to the engine; the refresh loads the new axis's
    // angle into the slider, which would otherwise still show the old axis's.
    connect(axis_, &QPushButton::clicked, this, [this] {
        rotationAxis_ = (rotationAxis_ + 1) % 3;
        axis_->setText(QString(QLatin1Char(kAxisLetters[rotationAxis_])));
        doRefresh();
    });
    rotate90_ = new QPushButton(QStringLiteral("90°"), this);
    rotate90_->setObjectName(QStringLiteral("positionRotate90"));
    rotate90_->setFixedWidth(40);
    rotate90_->setToolTip(tr("소스 회전: 누를 때마다 시계 방향 90°, 화면에 맞게 줌 (세로 영상)"));
    connect(rotate90_, &QPushButton::clicked, this, [this] { set(QStringLiteral("Rotate90")); });
    rotationButtons->addWidget(axis_);
    rotationButtons->addWidget(rotate90_);
    rotationButtons->addStretch(1);
    left->addLayout(rotationButtons, 7, 1);

    crop_ = new QCheckBox(tr("자르기"), this);
    crop_->setObjectName(QStringLiteral("positionCrop"));
    // toggled also fires when refresh() sets the box, so without the test a refresh would send the
    // value straight back as an edit.
    connect(crop_, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing)
            set(QStringLiteral("Crop"), on ? QStringLiteral("True") : QStringLiteral("False"));
    });
    right->addWidget(crop_, 0, 1);
    struct CropRow {
        ValueSlider** slider;
        const char* name;
        QString text;
        bool across;
    };
    const QList<CropRow> crops{
        {&cropX1_, "CropX1", tr("자르기 X1"), true},
        {&cropY1_, "CropY1", tr("자르기 Y1"), false},
        {&cropX2_, "CropX2", tr("자르기 X2"), true},
        {&cropY2_, "CropY2", tr("자르기 Y2"), false},
    };
    int cropRow = 1;
    for (const CropRow& row : crops) {
        const double extent = row.across ? cropWidth_ : cropHeight_;
        ValueSlider* slider = addSlider(QLatin1String(row.name), 0, extent, 0);
        *row.slider = slider;
        const QString name = QLatin1String(row.name);
        // The slider counts output pixels while the engine takes a fraction of the frame: 480 on a
        // 1920 wide output goes out as 0.25. Eight digits keep neighbouring pixels apart, since
        // one pixel there is about 0.00052.
        connect(slider, &ValueSlider::valueEdited, this,
                [this, name, extent](double v) { set(name, number(v / extent, 8)); });
        right->addWidget(label(row.text), cropRow, 0);
        right->addWidget(slider, cropRow, 1);
        ++cropRow;
    }

    // The border controls share one widget so that refresh() can hide them together for the main
    // target.
    borderRow_ = new QWidget(this);
    auto* borderLayout = new QHBoxLayout(borderRow_);
    borderLayout->setContentsMargins(0, 4, 0, 0);
    border_ = new QCheckBox(tr("테두리"), borderRow_);
    border_->setObjectName(QStringLiteral("positionBorder"));
    connect(border_, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing)
            set(QStringLiteral("Border"), on ? QStringLiteral("True") : QStringLiteral("False"));
    });
    borderColour_ = new QPushButton(borderRow_);
    borderColour_->setObjectName(QStringLiteral("positionBorderColour"));
    borderColour_->setFixedSize(26, 22);
    borderColour_->setToolTip(tr("테두리 색"));
    connect(borderColour_, &QPushButton::clicked, this, &PositionTab::chooseBorderColour);
    const auto spin = [this](const char* objectName, const QString& property) {
        auto* box = new QSpinBox(borderRow_);
        box->setObjectName(QLatin1String(objectName));
        box->setRange(0, 1000);
        connect(box, &QSpinBox::valueChanged, this, [this, property](int v) {
            if (!refreshing)
                set(property, QString::number(v));
        });
        return box;
    };
    thickness_ = spin("positionBorderThickness", QStringLiteral("BorderThickness"));
    radius_ = spin("positionBorderRadius", QStringLiteral("BorderRadius"));
    borderLayout->addWidget(border_);
    borderLayout->addWidget(new QLabel(tr("색"), borderRow_));
    borderLayout->addWidget(borderColour_);
    borderLayout->addWidget(new QLabel(tr("두께"), borderRow_));
    borderLayout->addWidget(thickness_);
    borderLayout->addWidget(new QLabel(tr("반지름"), borderRow_));
    borderLayout->addWidget(radius_);
    borderLayout->addStretch(1);
    right->addWidget(borderRow_, 5, 0, 1, 2);

    resetAll_ = new QPushButton(tr("모두 재설정"), this);
    resetAll_->setObjectName(QStringLiteral("positionResetAll"));
    resetAll_->setMinimumSize(158, 30);
    connect(resetAll_, &QPushButton::clicked, this, [this] { set(QStringLiteral("Reset")); });
    right->addWidget(resetAll_, 6, 1, Qt::AlignRight);

    // Without a host there is no overlay and designer() returns null.
    if (host) {
        designer_ = new PositionDesigner(*this, host);
        designer_->hide();
    }
}

PositionTab::~PositionTab()
{
    // The overlay is the host's child, not this page's, so Qt would not delete it here, and it
    // holds a reference to this page that must not outlive it. If the host went first, the guarded
    // pointer is already null and the delete does nothing.
    delete designer_.data();
}

PositionDesigner* PositionTab::designer() const
{
    return designer_.data();
}

ValueSlider* PositionTab::addSlider(const QString& name, double minimum, double maximum, int decimals)
{
    auto* slider = new ValueSlider(minimum, maximum, decimals, this, false);
    slider->setObjectName(QStringLiteral("position") + name);
    return slider;
}

// Sends "target,name" or "target,name,value", such as "2,ZoomX,1.5". A null value, not merely an
// empty one, chooses the short form, which actions such as Reset and Rotate90 use. Name and value
// are filled in by one arg call, so a percent sign in the name can't be taken for a place marker.
FunctionResult PositionTab::set(const QString& name, const QString& value)
{
    const QString text = value.isNull() ? QStringLiteral("%1,%2").arg(target()).arg(name)
                                        : QStringLiteral("%1,%2,%3").arg(target()).arg(name, value);
    return call(QStringLiteral("SetInputPosition"), text);
}

int PositionTab::target() const
{
    // An empty list has index -1, which counts as the main target.
    return std::max(targets_->currentIndex(), 0);
}

void PositionTab::selectTarget(int n)
{
    // refresh() fills the list, and setting an index on an empty one would have no effect. A
    // number out of range is clamped to the nearest target.
    if (targets_->count() == 0)
        doRefresh();
    targets_->setCurrentIndex(std::clamp(n, 0, kVideoLayers));
}

void PositionTab::showEvent(QShowEvent* event)
{
    VideoTab::showEvent(event);
    if (designer_) {
        designer_->show();
        // Raised at each showing so that it lies above the host's other children.
        designer_->raise();
    }
}

void PositionTab::hideEvent(QHideEvent* event)
{
    VideoTab::hideEvent(event);
    if (designer_)
        designer_->hide();
}

// A layer with a template position goes back to the template's value, anything else to resetValue.
// "Zoom" has no single template field, so both axes are sent: a template of 0.5 by 0.25 sends
// ZoomX 0.5, then ZoomY 0.25, and keeps its proportions.
void PositionTab::resetRow(const QString& property, double resetValue)
{
    const InputItem* input = engine().input(key());
    const int n = target();
    if (input && n > 0 && input->video.layers.at(n - 1).templatePosition) {
        const VideoPosition& t = *input->video.layers.at(n - 1).templatePosition;
        if (property == QLatin1String("Zoom")) {
            set(QStringLiteral("ZoomX"), number(t.zoomX, 10));
            set(QStringLiteral("ZoomY"), number(t.zoomY, 10));
            return;
        }
        // Holds each slider property besides Zoom, including the three rotation names, so a layer
        // with a template never falls through to the fixed value.
        const QList<std::pair<const char*, double>> fields{
            {"ZoomX", t.zoomX},     {"ZoomY", t.zoomY},     {"PanX", t.panX},      {"PanY", t.panY},
            {"RotateX", t.rotateX}, {"RotateY", t.rotateY}, {"RotateZ", t.rotateZ},
        };
        for (const auto& [name, value] : fields) {
            if (property == QLatin1String(name)) {
                set(property, number(value, 10));
                return;
            }
        }
    }
    set(property, number(resetValue, 6));
}

void PositionTab::chooseBorderColour()
{
    const int n = target();
    const InputItem* input = engine().input(key());
    // The main target has no border controls, and 0 would index layers at -1.
    if (n == 0 || !input)
        return;
    // A cancelled dialog gives an invalid colour and nothing is sent. A chosen one goes out as
    // #rrggbb, without alpha.
    const QColor chosen =
        VideoTab::chooseColour(input->video.layers.at(n - 1).position.borderColour, this, tr("테두리 색"));
    if (chosen.isValid())
        set(QStringLiteral("BorderColour"), chosen.name(QColor::HexRgb));
}

void PositionTab::paste()
{
    const PositionClipboard clipboard = positionClipboard();
    // The copied input may have been removed since the copy was taken.
    if (clipboard.target < 0 || !engine().input(clipboard.input))
        return;
    // The destination target comes first, then the source's id and target. The destination input
    // isn't in this text.
    call(QStringLiteral("PasteInputPosition"), QStringLiteral("%1,%2,%3")
                                                   .arg(target())
                                                   .arg(clipboard.input.toString(QUuid::WithoutBraces))
                                                   .arg(clipboard.target));
}

// Needs the page's input to be present in the engine, as its layers and position are read
// directly.
void PositionTab::refresh()
{
    const InputItem* input = engine().input(key());
    {
        // Clearing and refilling the list moves its index, which would otherwise run the change
        // handler in the middle of this refresh. The old index is saved first because clear()
        // drops it.
        const QSignalBlocker blocker(targets_);
        const int previous = std::max(targets_->currentIndex(), 0);
        // Entries are made once; later refreshes only rewrite their texts.
        if (targets_->count() != kTargets) {
            targets_->clear();
            for (int i = 0; i < kTargets; ++i)
                targets_->addItem(QString());
        }
        targets_->setItemText(0, tr("메인"));
        for (int n = 1; n < kTargets; ++n) {
            // A layer whose input isn't found is listed by its number alone.
            const InputItem* shown = engine().input(input->video.layers.at(n - 1).input);
            targets_->setItemText(n, shown ? QStringLiteral("%1 - %2").arg(n).arg(shown->title) : QString::number(n));
        }
        targets_->setCurrentIndex(previous);
    }
    const int n = target();
    const VideoPosition& p = n == 0 ? input->video.position : input->video.layers.at(n - 1).position;
    const QSize output = engine().settings().display.outputSize;
    // A slider in use is skipped, so a refresh caused by its own edit doesn't pull the value from
    // under the user.
    const auto show = [](ValueSlider* slider, double v) {
        if (!slider->isEditing())
            slider->setValue(v);
    };
    // The joint zoom slider shows the X zoom, even where the Y zoom differs.
    show(zoom_, p.zoomX);
    show(zoomX_, p.zoomX);
    show(zoomY_, p.zoomY);
    show(panX_, p.panX);
    show(panY_, p.panY);
    show(rotate_, rotationAxis_ == 1 ? p.rotateX : rotationAxis_ == 2 ? p.rotateY : p.rotateZ);
    // Fractions back to pixels, the reverse of the crop sliders' edit: 0.25 of 1920 shows 480.
    show(cropX1_, p.cropX1 * output.width());
    show(cropX2_, p.cropX2 * output.width());
    show(cropY1_, p.cropY1 * output.height());
    show(cropY2_, p.cropY2 * output.height());

    const bool layer = n > 0;
    crop_->setVisible(layer);
    crop_->setChecked(p.crop);
    // The main target has no crop switch, so its crop sliders stay enabled; a layer's follow its
    // check box.
    const bool cropping = !layer || p.crop;
    for (ValueSlider* slider : {cropX1_, cropY1_, cropX2_, cropY2_})
        slider->setEnabled(cropping);

    borderRow_->setVisible(layer);
    border_->setChecked(p.border);
    const QString swatch = QStringLiteral("QPushButton { background: %1; border: 1px solid #6b737c; }")
                               .arg(p.borderColour.name(QColor::HexRgb));
    // A new style sheet polishes the button again; only a new colour needs it.
    if (borderColour_->styleSheet() != swatch)
        borderColour_->setStyleSheet(swatch);
    // Left alone while focused so that a number being typed isn't overwritten. The engine's value
    // is rounded to whole units for the spin box.
    if (!thickness_->hasFocus())
        thickness_->setValue(int(std::lround(p.borderThickness)));
    if (!radius_->hasFocus())
        radius_->setValue(int(std::lround(p.borderRadius)));
    // The quarter turn is offered for the main target only.
    rotate90_->setEnabled(!layer);
    if (designer_)
        designer_->refreshView();
}

} // namespace tolv::ui

#include "moc_positiontab.cpp"
