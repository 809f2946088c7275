/*
 * Builds the widgets of the two colour pages and turns each user edit into a named engine function
 * with a "Word,value" text. Data runs in a loop: a control's signal handler sends through call,
 * and the control is set again only when refresh reads the input's stored values. The handlers of
 * check boxes and combo boxes test the refreshing flag, because setting those widgets in refresh
 * fires the same signals as a click. The key page gets its colour from the colour dialog or from
 * the picture picker, and both paths end in sendColour. The picker draws and samples its picture
 * with the same 800 x 450 mapping, so a change to one must be made to the other.
 */
#include "ui/inputtabs/colourtabs.h"

#include "engine/engine.h"
#include "render/mediacache.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tolv::ui {

namespace {

// A slider's value as the functions take it: the nearest integer, halves
// away from zero.
QString integerText(double v)
{
    // For example 12.5 gives "13" and -12.5 gives "-13". QString::number ignores the locale, so
    // the text has no group separators.
    return QString::number(std::lround(v));
}

// The on and off words used in values sent to the engine; they are not shown to the user and must
// stay untranslated.
QString truthText(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

QLabel* colouredLabel(const QString& text, const char* colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Leaves a slider alone while the user is editing it, so a refresh arriving in the middle of a
// drag does not pull it back to the stored value.
void setUnlessEditing(ValueSlider* slider, double v)
{
    if (!slider->isEditing())
        slider->setValue(v);
}

QIcon eyedropperIcon()
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x2a, 0x6d, 0xc0), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    painter.drawLine(QPointF(4, 16), QPointF(13, 7));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1d, 0x21, 0x26));
    painter.drawEllipse(QRectF(11, 2, 7, 7));
    return QIcon(pixmap);
}

QIcon paletteIcon()
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QColor colours[6] = {QColor(0xd9, 0x3b, 0x3b), QColor(0xe8, 0xa3, 0x2c), QColor(0x3b, 0xb0, 0x4f),
                               QColor(0x2a, 0x6d, 0xc0), QColor(0x8e, 0x4b, 0xc4), QColor(0x2a, 0xb3, 0xc2)};
    // Two rows of three 4-pixel squares with a 1-pixel gap. For i = 4 the square starts at x = 3 +
    // 5 * 1 = 8 and y = 10.
    for (int i = 0; i < 6; ++i)
        painter.fillRect(3 + 5 * (i % 3), i < 3 ? 5 : 10, 4, 4, colours[i]);
    return QIcon(pixmap);
}

} // namespace

// --- ColourAdjustTab -----------------------------------------------------------

ColourAdjustTab::ColourAdjustTab(Engine& engine, const QUuid& input, QWidget* parent)
    : VideoTab(engine, input, parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(60, 28, 20, 16);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    // Columns 1 and 4 hold the controls and share the spare width equally; column 2 is an empty
    // gap between the two halves.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    grid->setColumnMinimumWidth(2, 40);
    // Row 5 stays empty and takes the spare height, which keeps rows 0 to 4 together at the top.
    grid->setRowStretch(5, 1);

    // One slider of the page: its grid cell, its label and range, and the property word, which is
    // sent to the engine and also ends the slider's object name.
    struct Row {
        int row;
        int column;
        const char* label;
        const char* colour;
        double minimum;
        double maximum;
        const char* property;
    };
    // The order here fixes the order of sliders_, and refresh pairs sliders with values by index
    // alone, so a row added or moved here needs the same change there. Cell (2, 3) is left free,
    // as the stretch buttons take row 2 of the right half. The labels are only marked for
    // translation here; tr looks them up in the loop.
    const Row rows[] = {
        {0, 0, QT_TR_NOOP("빨강"), "#d01010", -255, 255, "Red"},
        {1, 0, QT_TR_NOOP("초록"), "#108a10", -255, 255, "Green"},
        {2, 0, QT_TR_NOOP("파랑"), "#1030d0", -255, 255, "Blue"},
        {3, 0, QT_TR_NOOP("채도"), "#9a10b0", -100, 400, "Saturation"},
        {0, 3, QT_TR_NOOP("블랙 스트레치"), "#1d2126", 0, 255, "BlackStretch"},
        {1, 3, QT_TR_NOOP("화이트 스트레치"), "#1d2126", 0, 255, "WhiteStretch"},
        {3, 3, QT_TR_NOOP("알파"), "#3d5a80", 0, 255, "Alpha"},
    };
    for (const Row& r : rows) {
        grid->addWidget(colouredLabel(tr(r.label), r.colour, this), r.row, r.column);
        auto* slider = new ValueSlider(r.minimum, r.maximum, 0, this, true);
        slider->setObjectName(QStringLiteral("adjust") + QLatin1String(r.property));
        const QString property = QLatin1String(r.property);
        // The word is captured as its own string because the rows array is gone once the
        // constructor returns. Moving the saturation slider to 149.6 sends "Saturation,150".
        connect(slider, &ValueSlider::valueEdited, this, [this, property](double v) {
            call(QStringLiteral("SetColourAdjust"), property + QLatin1Char(',') + integerText(v));
        });
        grid->addWidget(slider, r.row, r.column + 1);
        sliders_.append(slider);
    }

    const auto button = [this](const QString& text, const QString& tip, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setToolTip(tip);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    // Connects a button to one fixed function and value. The handler changes no widget itself; the
    // sliders follow when refresh reads the new values.
    const auto sender = [this](QPushButton* b, const QString& function, const QString& value) {
        connect(b, &QPushButton::clicked, this, [this, function, value] { call(function, value); });
    };

    auto* row4 = new QHBoxLayout;
    row4->addStretch(1);
    QPushButton* white = button(tr("자동 화이트 밸런스"),
                                tr("지금 그림의 R·G·B 평균이 같아지도록 빨강·초록·파랑을 맞춥니다"), "adjustAutoWhite");
    sender(white, QStringLiteral("ColourAdjustAutoWhiteBalance"), QString());
    row4->addWidget(white);
    row4->addSpacing(60);
    QPushButton* reset = button(tr("재설정"), QString(), "adjustReset");
    sender(reset, QStringLiteral("ColourAdjustReset"), QString());
    row4->addWidget(reset);
    grid->addLayout(row4, 4, 1);

    auto* row2 = new QHBoxLayout;
    QPushButton* automatic
        = button(tr("자동"), tr("지금 그림의 가장 어두운·밝은 부분에 블랙·화이트 스트레치를 맞춥니다"), "adjustAuto");
    automatic->setMinimumWidth(128);
    sender(automatic, QStringLiteral("ColourAdjustAuto"), QString());
    row2->addWidget(automatic);
    row2->addStretch(1);
    QPushButton* full = button(QStringLiteral("0-255"), tr("전체 범위 (스트레치 없음)"), "adjustFull");
    // The range buttons use the same function as the sliders, with the property word Range and a
    // span in place of a number.
    sender(full, QStringLiteral("SetColourAdjust"), QStringLiteral("Range,0-255"));
    row2->addWidget(full);
    QPushButton* video = button(QStringLiteral("16-235"), tr("비디오 범위(16~235)를 전체 범위로 늘립니다"), "adjustVideo");
    sender(video, QStringLiteral("SetColourAdjust"), QStringLiteral("Range,16-235"));
    row2->addWidget(video);
    grid->addLayout(row2, 2, 4);

    auto* checks = new QHBoxLayout;
    premultiplied_ = new QCheckBox(tr("프리멀티플라이드 알파"), this);
    premultiplied_->setObjectName(QStringLiteral("adjustPremultiplied"));
    premultiplied_->setToolTip(tr("알파가 미리 곱해진 소스(알파 채널이 있는 MOV 등)일 때 켭니다"));
    rec601_ = new QCheckBox(tr("Rec.601 → 709 변환"), this);
    rec601_->setObjectName(QStringLiteral("adjustRec601"));
    rec601_->setToolTip(tr("BT.601로 디코딩된 소스를 BT.709 색으로 바꿉니다"));
    checks->addWidget(premultiplied_);
    checks->addStretch(1);
    checks->addWidget(rec601_);
    grid->addLayout(checks, 4, 4);
    // The word is copied into a local string before the lambda, which then owns its copy. The
    // toggled signal also fires when refresh calls setChecked, so without the refreshing test a
    // value just read from the engine would be sent straight back.
    for (const auto& [box, property] : {std::pair{premultiplied_, "Premultiplied"}, std::pair{rec601_, "Rec601To709"}}) {
        const QString word = QLatin1String(property);
        connect(box, &QCheckBox::toggled, this, [this, word](bool on) {
            if (!refreshing)
                call(QStringLiteral("SetColourAdjust"), word + QLatin1Char(',') + truthText(on));
        });
    }
}

// Copies the stored adjustment into the widgets. The input is used without a null check, so this
// may run only while the engine still has an input for key().
void ColourAdjustTab::refresh()
{
    const ColourAdjust& a = engine().input(key())->video.adjust;
    // Must have the same order as the rows in the constructor and at least as many entries as
    // sliders_, since the loop below is bounded by the slider count and not by this array.
    const int values[] = {a.red, a.green, a.blue, a.saturation, a.blackStretch, a.whiteStretch, a.alpha};
    for (int i = 0; i < sliders_.size(); ++i)
        setUnlessEditing(sliders_.at(i), values[i]);
    // These calls emit toggled when the state changes, so they rely on refreshing being set while
    // this function runs.
    premultiplied_->setChecked(a.premultiplied);
    rec601_->setChecked(a.rec601to709);
}

// --- ColourKeyTab --------------------------------------------------------------

ColourKeyTab::ColourKeyTab(Engine& engine, MediaCache* cache, const QUuid& input, QWidget* parent)
    : VideoTab(engine, input, parent)
    , cache_(cache)
{
    // Captures only the page pointer and is copied into the handlers below, so it stays usable
    // after the constructor has returned.
    const auto keyCall = [this](const QString& value) { call(QStringLiteral("SetColourKey"), value); };
    // Makes a slider from 0 to maximum that sends its property word with the rounded value, for
    // example "Chroma,40".
    const auto slider = [this, keyCall](double maximum, const char* property, const char* name) {
        auto* s = new ValueSlider(0, maximum, 0, this);
        s->setObjectName(QLatin1String(name));
        const QString word = QLatin1String(property);
        connect(s, &ValueSlider::valueEdited, this,
                [keyCall, word](double v) { keyCall(word + QLatin1Char(',') + integerText(v)); });
        return s;
    };
    // Makes a check box that sends "Word,True" or "Word,False" when the user toggles it, and sends
    // nothing when refresh sets it.
    const auto check = [this, keyCall](const QString& text, const char* property, const char* name) {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(QLatin1String(name));
        const QString word = QLatin1String(property);
        connect(box, &QCheckBox::toggled, this, [this, keyCall, word](bool on) {
            if (!refreshing)
                keyCall(word + QLatin1Char(',') + truthText(on));
        });
        return box;
    };

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 12);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    // The header row sits outside keyGroup_, so the switch and the colour buttons still work while
    // the key is off and the group is disabled.
    enabled_ = check(tr("컬러 키"), "Enabled", "keyEnabled");
    header->addWidget(enabled_);
    header->addSpacing(40);
    swatch_ = new QPushButton(this);
    swatch_->setObjectName(QStringLiteral("keySwatch"));
    swatch_->setFixedSize(32, 32);
    swatch_->setToolTip(tr("투명하게 만들 색"));
    connect(swatch_, &QPushButton::clicked, this, &ColourKeyTab::chooseColour);
    header->addWidget(swatch_);
    header->addSpacing(12);
    auto* dropper = new QToolButton(this);
    dropper->setObjectName(QStringLiteral("keyPick"));
    dropper->setFixedSize(30, 30);
    dropper->setToolTip(tr("자동 컬러 키: 그림에서 색 고르기"));
    dropper->setIcon(eyedropperIcon());
    connect(dropper, &QToolButton::clicked, this, &ColourKeyTab::pickFromPicture);
    header->addWidget(dropper);
    auto* palette = new QToolButton(this);
    palette->setObjectName(QStringLiteral("keyChoose"));
    palette->setFixedSize(30, 30);
    palette->setToolTip(tr("색 직접 고르기"));
    palette->setIcon(paletteIcon());
    connect(palette, &QToolButton::clicked, this, &ColourKeyTab::chooseColour);
    header->addWidget(palette);
    header->addStretch(1);
    column->addLayout(header);

    keyGroup_ = new QWidget(this);
    keyGroup_->setObjectName(QStringLiteral("keyGroup"));
    // The object name in the selector keeps the border on the group itself; a bare QWidget
    // selector would also put it around every child.
    keyGroup_->setStyleSheet(QStringLiteral("QWidget#keyGroup { border: 1px solid #c3c8ce; }"));
    // Lets a plain QWidget paint the background and border of its style sheet.
    keyGroup_->setAttribute(Qt::WA_StyledBackground);
    auto* keyGrid = new QGridLayout(keyGroup_);
    keyGrid->setContentsMargins(12, 8, 12, 8);
    keyGrid->setVerticalSpacing(6);
    keyGrid->setColumnStretch(1, 1);
    keyGrid->setColumnStretch(4, 1);
    keyGrid->setColumnMinimumWidth(2, 50);
    auto* chromaLabel = new QLabel(tr("크로마 키"), keyGroup_);
    keyGrid->addWidget(chromaLabel, 0, 0, Qt::AlignRight);
    // The slider is created as a child of the page, but adding it to the grid makes keyGroup_ its
    // parent. That is what lets refresh disable it together with the group; the same holds for the
    // other controls placed in this grid.
    chroma_ = slider(100, "Chroma", "keyChroma");
    keyGrid->addWidget(chroma_, 0, 1);
    filter_ = check(tr("크로마 키 필터"), "ChromaFilter", "keyFilter");
    filter_->setToolTip(tr("초록·파랑 번짐을 지우고, 슬라이더를 올리면 그 색 부분이 더 투명해집니다"));
    keyGrid->addWidget(filter_, 1, 0, Qt::AlignRight);
    filterAmount_ = slider(100, "ChromaFilterAmount", "keyFilterAmount");
    keyGrid->addWidget(filterAmount_, 1, 1);

    auto* smoothingRow = new QHBoxLayout;
    smoothingRow->addStretch(1);
    smoothing_ = check(tr("앤티 앨리어싱"), "AntiAliasing", "keySmoothing");
    smoothingRow->addWidget(smoothing_);
    level_ = new QComboBox(this);
    level_->setObjectName(QStringLiteral("keyLevel"));
    level_->setMinimumWidth(116);
    // The shown text is translated, while the item data holds the word that is sent. The row order
    // must match the stored level: 0 Low, 1 Medium, 2 High.
    level_->addItem(tr("낮음"), QStringLiteral("Low"));
    level_->addItem(tr("중간"), QStringLiteral("Medium"));
    level_->addItem(tr("높음"), QStringLiteral("High"));
    // Connected after the items are added, because adding the first item to an empty combo box
    // changes the current index from -1 to 0 and would send a level nobody chose.
    connect(level_, &QComboBox::currentIndexChanged, this, [this, keyCall](int index) {
        if (!refreshing && index >= 0)
            keyCall(QStringLiteral("AntiAliasingLevel,") + level_->itemData(index).toString());
    });
    smoothingRow->addWidget(level_);
    smoothingRow->addStretch(2);
    keyGrid->addLayout(smoothingRow, 2, 0, 1, 2);

    auto* presetRow = new QHBoxLayout;
    presetRow->addWidget(new QLabel(tr("자동 크로마 키 프리셋"), keyGroup_));
    for (int n = 1; n <= 3; ++n) {
        auto* preset = new QPushButton(QString::number(n), this);
        preset->setObjectName(QStringLiteral("keyPreset%1").arg(n));
        preset->setFixedWidth(34);
        preset->setToolTip(tr("그림 가장자리의 배경색으로 크로마 키를 맞춥니다 (프리셋 %1)").arg(n));
        // n is captured by value, so each button keeps its own number after the loop has moved on.
        connect(preset, &QPushButton::clicked, this,
                [this, n] { call(QStringLiteral("ColourKeyAutoChroma"), QString::number(n)); });
        presetRow->addWidget(preset);
    }
    presetRow->addSpacing(40);
    auto* reset = new QPushButton(tr("재설정"), this);
    reset->setObjectName(QStringLiteral("keyReset"));
    reset->setMinimumWidth(84);
    connect(reset, &QPushButton::clicked, this, [this] { call(QStringLiteral("ColourKeyReset"), QString()); });
    presetRow->addWidget(reset);
    presetRow->addStretch(1);
    keyGrid->addLayout(presetRow, 3, 0, 1, 2);

    const char* const toleranceLabels[3] = {QT_TR_NOOP("빨강"), QT_TR_NOOP("초록"), QT_TR_NOOP("파랑")};
    const char* const toleranceWords[3] = {"ToleranceR", "ToleranceG", "ToleranceB"};
    // Appended in the order red, green, blue, which refresh relies on when it addresses the
    // sliders by index. The property word also serves as the object name here.
    for (int i = 0; i < 3; ++i) {
        keyGrid->addWidget(colouredLabel(tr(toleranceLabels[i]), "#1d2126", keyGroup_), i, 3);
        ValueSlider* tolerance = slider(255, toleranceWords[i], toleranceWords[i]);
        tolerance->setToolTip(tr("허용 범위: 맨 왼쪽 = 정확히 같은 색만"));
        keyGrid->addWidget(tolerance, i, 4);
        tolerances_.append(tolerance);
    }
    column->addWidget(keyGroup_);

    // A group of its own, so the luma key and the key/fill input stay usable when the colour key
    // is off; refresh disables only keyGroup_.
    lumaGroup_ = new QWidget(this);
    lumaGroup_->setObjectName(QStringLiteral("lumaGroup"));
    lumaGroup_->setStyleSheet(QStringLiteral("QWidget#lumaGroup { border: 1px solid #c3c8ce; }"));
    lumaGroup_->setAttribute(Qt::WA_StyledBackground);
    auto* lumaGrid = new QGridLayout(lumaGroup_);
    lumaGrid->setContentsMargins(12, 8, 12, 8);
    lumaGrid->setColumnStretch(2, 1);
    lumaGrid->setColumnMinimumWidth(1, 270);
    lumaGrid->addWidget(new QLabel(tr("루마 키"), lumaGroup_), 0, 0, Qt::AlignRight);
    luma_ = slider(255, "LumaKey", "keyLuma");
    luma_->setToolTip(tr("밝기로 배경을 뺍니다 (예: 검은 바탕의 흰 글자)"));
    lumaGrid->addWidget(luma_, 0, 1);
    lumaGrid->addWidget(new QLabel(tr("키/필 입력"), lumaGroup_), 1, 0, Qt::AlignRight);
    keyFill_ = new QComboBox(this);
    keyFill_->setObjectName(QStringLiteral("keyFill"));
    keyFill_->setMinimumWidth(270);
    keyFill_->setToolTip(tr("이 입력의 투명도로 쓸 흑백 키 입력 (검정 = 투명, 흰색 = 불투명)"));
    connect(keyFill_, &QComboBox::currentIndexChanged, this, [this, keyCall](int index) {
        if (refreshing || index < 0)
            return;
        const QString fill = keyFill_->itemData(index).toString();
        // The first row is sent as None whatever its data holds, and so is a row with empty data;
        // other rows send their item data unchanged.
        keyCall(QStringLiteral("KeyFillInput,") + (index == 0 || fill.isEmpty() ? QStringLiteral("None") : fill));
    });
    lumaGrid->addWidget(keyFill_, 1, 1, Qt::AlignLeft);
    column->addWidget(lumaGroup_);
    column->addStretch(1);
}

// Shows the stored key and derives which controls are enabled from it. As on the adjust page, the
// input must exist, and refreshing must be set, because the check boxes and combo boxes emit their
// signals when changed here.
void ColourKeyTab::refresh()
{
    const ColourKey& k = engine().input(key())->video.key;
    enabled_->setChecked(k.enabled);
    // The swatch turns white while the key is off. The stored colour is untouched, and the colour
    // dialog still opens at it.
    const QColor shown = k.enabled ? k.colour : QColor(Qt::white);
    // A new style sheet repolishes the button: only when the colour changed.
    const QString swatch
        = QStringLiteral("QPushButton { background: %1; border: 1px solid #6b737c; }").arg(shown.name(QColor::HexRgb));
    if (swatch_->styleSheet() != swatch)
        swatch_->setStyleSheet(swatch);
    keyGroup_->setEnabled(k.enabled);
    setUnlessEditing(chroma_, k.chroma);
    setUnlessEditing(filterAmount_, k.chromaFilterAmount);
    setUnlessEditing(tolerances_.at(0), k.toleranceR);
    setUnlessEditing(tolerances_.at(1), k.toleranceG);
    setUnlessEditing(tolerances_.at(2), k.toleranceB);
    setUnlessEditing(luma_, k.lumaKey);
    filter_->setChecked(k.chromaFilter);
    // The amount matters only with the filter on. It also needs the surrounding group enabled, so
    // with the key off it stays disabled either way.
    filterAmount_->setEnabled(k.chromaFilter);
    smoothing_->setChecked(k.antiAliasing);
    // Keeps a level outside the three rows from clearing the selection: 5 shows High and -1 shows
    // Low.
    level_->setCurrentIndex(std::clamp(k.antiAliasingLevel, 0, 2));
    level_->setEnabled(k.antiAliasing);
    fillInputs(keyFill_, k.keyFillInput, false);
}

// The common end of both ways to choose a colour. It looks the input up again, since the input may
// have been removed while a dialog was open, and then sends nothing.
void ColourKeyTab::sendColour(const QColor& colour)
{
    const InputItem* input = engine().input(key());
    if (!input)
        return;
    // Switches the key on before the colour is sent. The input pointer is not used after this
    // call, so nothing here depends on it surviving the change.
    if (!input->video.key.enabled)
        call(QStringLiteral("SetColourKey"), QStringLiteral("Enabled,True"));
    // HexRgb drops any alpha: pure green is sent as "Colour,#00ff00".
    call(QStringLiteral("SetColourKey"), QStringLiteral("Colour,") + colour.name(QColor::HexRgb));
}

void ColourKeyTab::chooseColour()
{
    const InputItem* input = engine().input(key());
    if (!input)
        return;
    // The qualified name is needed because this class's own chooseColour hides the base function.
    // A cancelled dialog gives an invalid colour, and nothing is sent.
    const QColor chosen = VideoTab::chooseColour(input->video.key.colour, this, tr("키 색"));
    if (chosen.isValid())
        sendColour(chosen);
}

void ColourKeyTab::pickFromPicture()
{
    if (!cache_)
        return;
    const QImage& picture = cache_->frame(key());
    if (picture.isNull())
        return;
    // The dialog keeps its own image, so picking goes on from the same picture even if the cached
    // frame changes while exec runs its event loop.
    PickDialog dialog(picture, this);
    if (dialog.exec() == QDialog::Accepted && dialog.picked().isValid())
        sendColour(dialog.picked());
}

// --- PickDialog ----------------------------------------------------------------

PickDialog::PickDialog(const QImage& picture, QWidget* parent)
    : QDialog(parent)
    , picture_(picture.convertToFormat(QImage::Format_ARGB32))
{
    setWindowTitle(tr("색 고르기"));
    // 450 rows of picture plus the 30-pixel hint strip. The size is fixed because colourAt and
    // paintEvent use these numbers directly.
    setFixedSize(800, 480);
    setCursor(Qt::CrossCursor);
    // Without tracking, move events arrive only while a button is held, and the hover colour would
    // not follow the pointer.
    setMouseTracking(true);
}

// Maps a dialog position back to the picture pixel drawn there. With a 1920 x 1080 picture, (400,
// 225) gives column 400 * 1920 / 800 = 960 and row 225 * 1080 / 450 = 540.
QColor PickDialog::colourAt(const QPointF& position) const
{
    const int x = int(std::lround(position.x()));
    const int y = int(std::lround(position.y()));
    // The null test must come before the clamps, whose upper bound would be -1 for an empty
    // picture. A y of 449.5 rounds to 450 and already counts as the strip.
    if (picture_.isNull() || y >= 450)
        return QColor();
    // Clamping covers positions outside the picture: x = 800, reached by rounding 799.6, would
    // give column 1920 of a picture 1920 wide and becomes 1919, while negative positions during a
    // drag become 0.
    const int column = std::clamp(x * picture_.width() / 800, 0, picture_.width() - 1);
    const int row = std::clamp(y * picture_.height() / 450, 0, picture_.height() - 1);
    const QRgb pixel = picture_.pixel(column, row);
    return QColor(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

// Any mouse button picks. A press in the hint strip stores an invalid colour and leaves the dialog
// open.
void PickDialog::mousePressEvent(QMouseEvent* event)
{
    picked_ = colourAt(event->position());
    if (picked_.isValid())
        accept();
}

void PickDialog::mouseMoveEvent(QMouseEvent* event)
{
    const QColor colour = colourAt(event->position());
    // Over the hint strip the last colour from the picture stays in the preview square.
    if (colour.isValid()) {
        hover_ = colour;
        update();
    }
}

void PickDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x13, 0x16, 0x19));
    // Stretches the picture to the full area without keeping its aspect ratio, which is why
    // colourAt scales columns and rows separately.
    painter.drawImage(QRect(0, 0, 800, 450), picture_);
    painter.setPen(theme::palette().text);
    painter.fillRect(QRect(8, 456, 18, 18), hover_);
    painter.drawText(QRect(34, 450, 760, 30), Qt::AlignLeft | Qt::AlignVCenter,
                     tr("키로 뺄 색을 누르세요 (Esc = 취소)"));
}

} // namespace tolv::ui

#include "moc_colourtabs.cpp"
