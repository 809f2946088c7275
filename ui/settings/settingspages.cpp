// The settings window's own pages: display, options, recording and web
// controller, each a plain widget in a scroll area, with the conversions
// their load and result make.
#include "ui/settings/settingsdialog.h"

#include "engine/engine.h"
#include "engine/model/effects.h"
#include "i18n/languages.h"
#include "livepen/livepenarea.h"
#include "ui/kit/display.h"
#include "ui/kit/inputsizes.h"
#include "ui/kit/outputformats.h"
#include "ui/theme/colourbutton.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QNetworkInterface>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace tolv::ui {

namespace {

// These two numbers and the ones in frameRateEntry's chain are positions in the list that
// frameRateTexts() returns. They must change together with the order of that list, or a stored
// rate selects the wrong entry.
constexpr int kFilm23976p = 12;
constexpr int kNtsc5994p = 7;

// The grey note of a page, as a form row without a label.
void addNote(QFormLayout* form, const QString& text)
{
    form->addRow(makeSettingsNote(text));
}

// The new layout installs itself on the page and belongs to it, so callers just add rows to the
// returned form.
QFormLayout* pageForm(QWidget* page)
{
    auto* form = new QFormLayout(page);
    form->setContentsMargins(24, 18, 24, 18);
    return form;
}

// The box has no parent until a layout takes it in. Its range also limits what load can show:
// QSpinBox pulls a value outside it to the nearest end, so with a range of 1 to 60 a stored 75
// shows as 60 and is written back as 60.
QSpinBox* spinBox(int minimum, int maximum, const QString& suffix = QString())
{
    auto* box = new QSpinBox;
    box->setRange(minimum, maximum);
    box->setSuffix(suffix);
    return box;
}

// The item whose text equals text exactly, else the first.
void selectText(QComboBox* box, const QString& text)
{
    // findText gives -1 for a text that is not in the list, and the max turns that into entry 0.
    // When the result is applied, such an unknown text is therefore replaced by the first entry.
    box->setCurrentIndex(std::max(0, box->findText(text)));
}

// A decimal integer that fits 32 bits, else 0.
int sizePart(const QString& text)
{
    // "1080" gives 1080, while an empty text, letters or a number too large for an int give 0.
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

} // namespace

QStringList SettingsDialog::frameRateTexts()
{
    // The ui:: is needed: without it the name would find this member function first and the call
    // would never end.
    return ui::frameRateTexts();
}

double SettingsDialog::frameRateOf(int entry)
{
    return ui::frameRateOf(entry);
}

// Maps a rate to its list position within a small tolerance, so computed rates match the rounded
// ones: 60000/1001 is about 59.94006, 0.00006 away from 59.94, and selects 7. The 23.976 test is
// the tighter one: 24000/1001 passes it and gives 12, while 23.98 is 0.004 away, fails it and
// reaches entry 13 in the chain.
int SettingsDialog::frameRateEntry(double rate)
{
    // 23.976 lies within 0.005 of 23.98, so it is told apart first and
    // keeps its own entry.
    if (std::abs(rate - 23.976) < 0.001)
        return kFilm23976p;
    // The rates lie further apart than twice the tolerance (the closest pair, 23.98 and 24,
    // differs by 0.02), so at most one pair matches and their order is free. Settings keep the
    // rate and not the entry, so an entry missing from this chain is shown after the next load as
    // the entry the chain gives for its rate.
    static const std::pair<double, int> chain[]
        = {{59.94, 7},  {60, 8},  {50, 2},   {25, 1},   {29.97, 4}, {30, 6},   {24, 14},
           {23.98, 13}, {90, 15}, {100, 16}, {120, 17}, {144, 18},  {200, 19}, {240, 20}};
    for (const auto& [value, entry] : chain) {
        if (std::abs(rate - value) < 0.005)
            return entry;
    }
    // A rate that matches nothing, such as 48 or 0, selects the 59.94 entry, and applying the page
    // then stores that entry's rate.
    return kNtsc5994p;
}

QStringList SettingsDialog::outputSizes()
{
    return ui::outputSizes();
}

QScrollArea* SettingsDialog::inScrollArea(QWidget* page)
{
    // The area takes ownership of the page. The page builders call this last because QScrollArea
    // expects the widget to have its layout before setWidget.
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(page);
    return area;
}

// --- display page ------------------------------------------------------------

QWidget* SettingsDialog::pageDisplay()
{
    auto* page = new QWidget;
    QFormLayout* form = pageForm(page);

    // The item text is the display name and the item data is the theme id. loadDisplay and
    // applyDisplay go by the data, so a translated or changed name does not affect what is stored.
    theme_ = new QComboBox;
    theme_->setObjectName(QStringLiteral("displayTheme"));
    for (const QString& id : theme::themeIds())
        theme_->addItem(theme::themeDisplayName(id), id);
    form->addRow(tr("테마:"), theme_);

    auto* colours = new QHBoxLayout;
    previewColour_ = new ColourButton;
    previewColour_->setObjectName(QStringLiteral("previewColour"));
    outputColour_ = new ColourButton;
    outputColour_->setObjectName(QStringLiteral("outputColour"));
    colours->addWidget(new QLabel(tr("미리보기")));
    colours->addWidget(previewColour_);
    colours->addSpacing(16);
    colours->addWidget(new QLabel(tr("출력")));
    colours->addWidget(outputColour_);
    colours->addStretch(1);
    form->addRow(tr("색상:"), colours);

    // applyDisplay hands the selected index straight to frameRateOf, so this box must hold exactly
    // these texts in this order, with nothing sorted in or added.
    frameRate_ = new QComboBox;
    frameRate_->setObjectName(QStringLiteral("frameRate"));
    frameRate_->addItems(frameRateTexts());
    form->addRow(tr("마스터 프레임 속도:"), frameRate_);
    outputSize_ = new QComboBox;
    outputSize_->setObjectName(QStringLiteral("outputSize"));
    outputSize_->addItems(outputSizes());
    form->addRow(tr("출력 크기:"), outputSize_);
    aspect_ = new QComboBox;
    aspect_->setObjectName(QStringLiteral("aspect"));
    aspect_->addItems({QStringLiteral("Normal"), QStringLiteral("Widescreen"), QStringLiteral("Anamorphic")});
    // A disabled control still takes part in load and apply, so the stored aspect passes through
    // as long as it is one of the three texts. Anything else becomes "Normal".
    aspect_->setEnabled(false);
    form->addRow(tr("출력 화면 비율:"), aspect_);
    form->addItem(new QSpacerItem(0, 8));

    auto* fullscreens = new QHBoxLayout;
    auto* first = new QPushButton(tr("전체 화면 1"));
    auto* second = new QPushButton(tr("전체 화면 2"));
    for (QPushButton* button : {first, second}) {
        button->setMinimumSize(138, 28);
        button->setCheckable(true);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field
        // could then press one of these in place of OK.
        button->setAutoDefault(false);
        fullscreens->addWidget(button);
    }
    first->setChecked(true);
    first->setFocusPolicy(Qt::NoFocus);
    // A click on a checkable button would switch it off, so the handler switches it on again at
    // once and the button stays lit. Having the button as the context ends the connection together
    // with it.
    connect(first, &QPushButton::clicked, first, [first] { first->setChecked(true); });
    second->setEnabled(false);
    second->setToolTip(tr("전체 화면 2는 다음 단계"));
    fullscreens->addStretch(1);
    form->addRow(tr("전체 화면:"), fullscreens);

    fullscreenDisplay_ = new QComboBox;
    fullscreenDisplay_->setObjectName(QStringLiteral("fullscreenDisplay"));
    // The item data is what gets stored: 0 for the automatic choice, otherwise the display's
    // number.
    fullscreenDisplay_->addItem(tr("자동 (보조 모니터)"), 0);
    for (const Display& display : displays())
        fullscreenDisplay_->addItem(displayLabel(display), display.number);
    fullscreenDisplay_->setToolTip(
        tr("전체 화면 출력을 띄울 모니터. 자동 = 주 모니터가 아닌 첫 모니터(하나뿐이면 주 모니터)"));
    form->addRow(tr("디스플레이:"), fullscreenDisplay_);

    auto* position = new QHBoxLayout;
    positionOn_ = new QCheckBox;
    positionOn_->setObjectName(QStringLiteral("positionOn"));
    positionOn_->setToolTip(tr("모니터 전체 대신 지정한 위치·크기로 띄웁니다(X·Y는 그 모니터 왼쪽 위 기준)"));
    position->addWidget(positionOn_);
    // X and Y may be negative, which places the output left of or above the monitor's top left
    // corner. Width and height start at 1 so that the window cannot be empty.
    positionX_ = spinBox(-16384, 16384);
    positionY_ = spinBox(-16384, 16384);
    positionW_ = spinBox(1, 16384);
    positionH_ = spinBox(1, 16384);
    const std::pair<QSpinBox*, const char*> boxes[]
        = {{positionX_, "X "}, {positionY_, "Y "}, {positionW_, "W "}, {positionH_, "H "}};
    // Each prefix serves twice: "X " is shown in front of the value and, trimmed, completes the
    // object name positionX.
    for (const auto& [box, prefix] : boxes) {
        box->setObjectName(QStringLiteral("position") + QLatin1String(prefix).trimmed());
        box->setPrefix(QLatin1String(prefix));
        box->setFixedWidth(76);
        // The boxes start disabled to match the check box, which starts unchecked; from then on
        // its toggled signal switches them.
        box->setEnabled(false);
        position->addWidget(box);
        connect(positionOn_, &QCheckBox::toggled, box, &QWidget::setEnabled);
    }
    position->addStretch(1);
    form->addRow(tr("위치:"), position);

    auto* window = new QHBoxLayout;
    hideCursor_ = new QCheckBox(tr("커서 숨기기"));
    onTop_ = new QCheckBox(tr("맨 위"));
    minimise_ = new QCheckBox(tr("최소화"));
    minimise_->setToolTip(tr("메인 창을 최소화하면 전체 화면 출력도 함께 숨깁니다"));
    for (QCheckBox* box : {hideCursor_, onTop_, minimise_})
        window->addWidget(box);
    window->addStretch(1);
    form->addRow(window);
    form->addItem(new QSpacerItem(0, 8));

    inputSize_ = new QComboBox;
    inputSize_->setObjectName(QStringLiteral("inputSize"));
    inputSize_->addItems(inputSizes());
    form->addRow(tr("입력 크기:"), inputSize_);
    addNote(form,
            tr("마스터 프레임 속도·출력 크기는 다시 시작하면 적용됩니다(인터레이스 항목은 프로그레시브로 "
               "처리). 테마·입력 크기·전체 화면 출력 설정은 확인을 누르면 바로 적용됩니다. 화면 비율은 2단계."));
    return inScrollArea(page);
}

// Writes to the widgets without testing them, so pageDisplay must have run first.
void SettingsDialog::loadDisplay(const Settings& settings)
{
    const Settings::Display& d = settings.display;
    // An id that is not in the list gives -1 from findData and falls back to the first theme.
    theme_->setCurrentIndex(std::max(0, theme_->findData(theme::themeId(d.theme))));
    previewColour_->setColour(d.previewColour);
    outputColour_->setColour(d.outputColour);
    frameRate_->setCurrentIndex(frameRateEntry(d.frameRate));
    // A stored size the list does not offer is added as it is, so that OK
    // writes back what the operator did not touch.
    const QString size = QStringLiteral("%1x%2").arg(d.outputSize.width()).arg(d.outputSize.height());
    if (outputSize_->findText(size) < 0)
        outputSize_->addItem(size);
    // The text is present by now, so the index is valid. An added size stays in the list, and
    // loading the same value again finds it and adds no second copy. For example 1234 by 700
    // becomes the item "1234x700", which applyDisplay splits back into the same size.
    outputSize_->setCurrentIndex(outputSize_->findText(size));
    selectText(aspect_, d.aspect);
    int display = fullscreenDisplay_->findData(d.fullscreenDisplay);
    // A stored display that is not attached gets an entry of its own carrying its number. With
    // display 3 unplugged, the new last item has the data 3, and applying the page stores 3 again
    // instead of falling back to automatic.
    if (display < 0) {
        fullscreenDisplay_->addItem(tr("%1 (연결 안 됨)").arg(d.fullscreenDisplay), d.fullscreenDisplay);
        display = fullscreenDisplay_->count() - 1;
    }
    fullscreenDisplay_->setCurrentIndex(display);
    positionOn_->setChecked(d.fullscreenPositionOn);
    positionX_->setValue(d.fullscreenX);
    positionY_->setValue(d.fullscreenY);
    positionW_->setValue(d.fullscreenW);
    positionH_->setValue(d.fullscreenH);
    // toggled is emitted only when the check state changes, so the boxes are also set here and
    // match the loaded value whatever the state was before.
    for (QSpinBox* box : {positionX_, positionY_, positionW_, positionH_})
        box->setEnabled(d.fullscreenPositionOn);
    hideCursor_->setChecked(d.fullscreenHideCursor);
    onTop_->setChecked(d.fullscreenOnTop);
    minimise_->setChecked(d.fullscreenMinimise);
    selectText(inputSize_, d.inputSize);
}

void SettingsDialog::applyDisplay(Settings& settings) const
{
    Settings::Display& d = settings.display;
    d.theme = theme_->currentData().toString();
    d.previewColour = previewColour_->colour();
    d.outputColour = outputColour_->colour();
    d.frameRate = frameRateOf(frameRate_->currentIndex());
    // The text has the form "1280x720" with a lower case x: the split gives "1280" and "720", and
    // so QSize(1280, 720). A part that is missing or not a number counts as 0.
    const QStringList parts = outputSize_->currentText().split(QLatin1Char('x'));
    d.outputSize = QSize(sizePart(parts.value(0)), parts.size() > 1 ? sizePart(parts.at(1)) : 0);
    d.aspect = aspect_->currentText();
    d.fullscreenDisplay = fullscreenDisplay_->currentData().toInt();
    d.fullscreenPositionOn = positionOn_->isChecked();
    // The position values are stored even while the check box is off, so switching it on later
    // brings back the earlier numbers.
    d.fullscreenX = positionX_->value();
    d.fullscreenY = positionY_->value();
    d.fullscreenW = positionW_->value();
    d.fullscreenH = positionH_->value();
    d.fullscreenHideCursor = hideCursor_->isChecked();
    d.fullscreenOnTop = onTop_->isChecked();
    d.fullscreenMinimise = minimise_->isChecked();
    d.inputSize = inputSize_->currentText();
}

// --- options page ------------------------------------------------------------

QWidget* SettingsDialog::pageOptions()
{
    using O = Settings::Options;
    auto* page = new QWidget;
    // Together with the zero layout spacing this holds the check boxes to a fixed, low row height,
    // which keeps the long list compact.
    page->setStyleSheet(QStringLiteral("QCheckBox { padding: 0px; min-height: 18px; max-height: 20px; }"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 10, 24, 10);
    layout->setSpacing(0);

    auto* languageRow = new QHBoxLayout;
    language_ = new QComboBox;
    language_->setObjectName(QStringLiteral("language"));
    // The language's name is shown and its code is kept as item data, which is what loadLanguage
    // searches and applyLanguage reads.
    for (const i18n::Language& language : i18n::languages())
        language_->addItem(language.name, language.code);
    language_->setToolTip(tr("ZEVO를 다시 시작하면 적용됩니다"));
    languageRow->addWidget(new QLabel(tr("언어:")));
    languageRow->addWidget(language_, 1);
    layout->addLayout(languageRow);

    // Makes a check box and pairs it with the settings field it edits. loadOptions and
    // applyOptions just walk these pairs, so a new option needs one line here and nothing in
    // either of them. Disabled boxes are paired as well, which carries their stored values through
    // unchanged.
    const auto option = [this, layout](const QString& text, bool O::*field, bool enabled = true) {
        auto* box = new QCheckBox(text);
        box->setEnabled(enabled);
        layout->addWidget(box);
        optionBoxes_.emplace_back(box, field);
        return box;
    };
    option(tr("고급 모드로 시작"), &O::startAdvanced);
    option(tr("전체 화면 디스플레이로 시작"), &O::startFullscreen);
    option(tr("최대화로 시작"), &O::startMaximised);
    option(tr("외부 출력 시작"), &O::startExternal);
    option(tr("SRT 출력 시작"), &O::startSrt);
    option(tr("창 위치 기억"), &O::rememberWindowPosition);
    option(tr("녹화·외부 출력·송출·멀티코더 버튼에 확인 표시"), &O::confirmRecording);
    option(tr("입력 닫기 버튼에 확인 표시"), &O::confirmInputClose);
    layout->addSpacing(6);
    option(tr("전환할 때 출력 입력을 자동으로 재생"), &O::autoPlayActive);
    option(tr("전환할 때 출력 입력을 자동으로 처음부터 재생"), &O::autoRestartActive);
    option(tr("전환 뒤 미리보기 입력을 자동으로 일시정지"), &O::autoPausePreview);
    layout->addSpacing(6);

    auto* show = new QHBoxLayout;
    show->setSpacing(14);
    show->addWidget(new QLabel(tr("전환 표시:")));
    const std::pair<QString, bool O::*> shown[]
        = {{tr("빠른 재생"), &O::showRovodAvur}, {tr("전환 2-4"), &O::showTransitions24},
           {QStringLiteral("FTB"), &O::showFtb}, {tr("오버레이"), &O::showOverlayButtons},
           {tr("T-바"), &O::showTBar},           {tr("프로덕션 시계"), &O::showProductionClocks}};
    // These boxes sit side by side in one row, so they do not go through option(), but they join
    // the same list of pairs and are loaded and applied with the rest.
    for (const auto& [text, field] : shown) {
        auto* box = new QCheckBox(text);
        show->addWidget(box);
        optionBoxes_.emplace_back(box, field);
    }
    // The last pair at this point is the production clocks box. That entry must stay last in the
    // array above, and this line must come before the next option() call, or a different box is
    // disabled.
    optionBoxes_.back().first->setEnabled(false);
    show->addStretch(1);
    layout->addLayout(show);

    auto* grid = new QGridLayout;
    rovodAvurEffect_ = new QComboBox;
    rovodAvurEffect_->setObjectName(QStringLiteral("rovodAvurEffect"));
    rovodAvurEffect_->addItems(effects::all());
    // Both durations are in milliseconds and reach from 0 to one minute.
    rovodAvurDuration_ = spinBox(0, 60000, QStringLiteral(" ms"));
    ftbDuration_ = spinBox(0, 60000, QStringLiteral(" ms"));
    grid->addWidget(new QLabel(tr("빠른 재생 전환:")), 0, 0);
    grid->addWidget(rovodAvurEffect_, 0, 1);
    grid->addWidget(new QLabel(tr("시간:")), 0, 2);
    grid->addWidget(rovodAvurDuration_, 0, 3);
    grid->addWidget(new QLabel(tr("페이드 투 블랙 시간:")), 1, 0);
    grid->addWidget(ftbDuration_, 1, 1);
    grid->setColumnStretch(4, 1);
    layout->addLayout(grid);

    option(tr("미리보기 창을 클릭하면 빠른 재생"), &O::rovodAvurOnPreviewClick, false);
    option(tr("NDI로 Sony VISCA over IP 사용 (3단계)"), &O::viscaOverNdi, false);
    option(tr("T-바 전환에서도 트리거 실행 (3단계)"), &O::tbarTriggers, false);
    option(tr("컨트롤 서피스 사용 (3단계)"), &O::controlSurface, false);
    option(tr("컨트롤러 플러그 앤 플레이 (3단계)"), &O::controllerPlugAndPlay, false);
    option(tr("데이터 소스를 전역 설정에 저장"), &O::dataSourcesGlobal);
    QCheckBox* instances = option(tr("여러 인스턴스 사용"), &O::multipleInstances, false);
    instances->setObjectName(QStringLiteral("multipleInstances"));
    // Being in this list makes the box follow the advanced switch. Hidden or not, it is still
    // loaded and applied through its pair.
    advancedWidgets_ << instances;
    layout->addWidget(makeSettingsNote(tr("미리보기 클릭 빠른 재생은 미리보기 모니터 동작과 함께 구현합니다. 전환 "
                                          "표시의 프로덕션 시계는 시계 기능(2단계)과 함께.")));
    layout->addStretch(1);
    return inScrollArea(page);
}

void SettingsDialog::loadLanguage(const Settings& settings)
{
    // Two values are remembered: the stored code, and the code the list shows for it. They differ
    // when the stored code is not supported. With "xx" stored and the program running in "ko", the
    // list shows "ko"; left alone, applyLanguage sees "ko" unchanged and returns "xx", while
    // picking "en" returns "en".
    languageLoaded_ = settings.ui.language;
    languageShown_ = i18n::isSupported(settings.ui.language) ? settings.ui.language : i18n::current();
    language_->setCurrentIndex(std::max(0, language_->findData(languageShown_)));
}

void SettingsDialog::applyLanguage(Settings& settings) const
{
    const QString code = language_->currentData().toString();
    // Picking nothing new keeps the stored value, so "follow the system"
    // (empty) stays until another language is chosen.
    settings.ui.language = code == languageShown_ ? languageLoaded_ : code;
}

void SettingsDialog::loadOptions(const Settings& settings)
{
    for (const auto& [box, field] : optionBoxes_)
        box->setChecked(settings.options.*field);
    // An effect name that is not in the list falls back to the first effect, which is then what
    // applyOptions stores.
    rovodAvurEffect_->setCurrentIndex(std::max(0, rovodAvurEffect_->findText(settings.options.rovodAvurEffect)));
    rovodAvurDuration_->setValue(settings.options.rovodAvurDuration);
    ftbDuration_->setValue(settings.options.ftbDuration);
}

void SettingsDialog::applyOptions(Settings& settings) const
{
    for (const auto& [box, field] : optionBoxes_)
        settings.options.*field = box->isChecked();
    settings.options.rovodAvurEffect = rovodAvurEffect_->currentText();
    settings.options.rovodAvurDuration = rovodAvurDuration_->value();
    settings.options.ftbDuration = ftbDuration_->value();
}

// --- recording page ----------------------------------------------------------

QWidget* SettingsDialog::pageRecording()
{
    auto* page = new QWidget;
    QFormLayout* form = pageForm(page);

    auto* folderRow = new QHBoxLayout;
    recordingFolder_ = new QLineEdit;
    recordingFolder_->setObjectName(QStringLiteral("recordingFolder"));
    // The placeholder shows the folder that a default-made Settings value gives, visible while the
    // field is empty.
    recordingFolder_->setPlaceholderText(QDir::toNativeSeparators(Settings().recordingDirectory()));
    auto* browse = new QPushButton(tr("찾아보기..."));
    browse->setAutoDefault(false);
    folderRow->addWidget(recordingFolder_, 1);
    folderRow->addWidget(browse);
    form->addRow(tr("녹화 기본 폴더:"), folderRow);
    // Typing, loading and browsing all change the field's text, so this one connection keeps the
    // example in step with each of them.
    connect(recordingFolder_, &QLineEdit::textChanged, this, &SettingsDialog::updateRecordingExample);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, tr("녹화 기본 폴더"), recordingFolder_->text(),
                                                                 QFileDialog::ShowDirsOnly);
        // The dialog returns an empty string when it is cancelled, and the field then keeps its
        // text.
        if (!folder.isEmpty())
            recordingFolder_->setText(QDir::toNativeSeparators(folder));
    });

    auto* format = new QLineEdit(QStringLiteral("{0} - {1:dd MMMM yyyy - hh-mm-ss tt}"));
    format->setEnabled(false);
    form->addRow(tr("파일 이름 형식:"), format);
    recordingExample_ = new QLabel;
    recordingExample_->setObjectName(QStringLiteral("recordingExample"));
    form->addRow(tr("예:"), recordingExample_);
    // The buffer and the automatic setup box are disabled but still loaded and applied, so their
    // stored values survive, the buffer within 1 to 60.
    memoryBuffer_ = spinBox(1, 60, tr(" 프레임"));
    memoryBuffer_->setEnabled(false);
    form->addRow(tr("녹화 메모리 버퍼:"), memoryBuffer_);
    autoSetup_ = new QCheckBox(tr("이전 설정으로 녹화를 자동 설정"));
    autoSetup_->setEnabled(false);
    form->addRow(autoSetup_);
    auto* interlaced = new QCheckBox(tr("인터레이스 녹화"));
    interlaced->setObjectName(QStringLiteral("interlacedRecording"));
    interlaced->setEnabled(false);
    form->addRow(interlaced);
    advancedWidgets_ << interlaced;
    addNote(form,
            tr("코덱·비트레이트·파일 이름 줄기는 하단 바 녹화 ⚙(녹화 설정 창)에서 바꿉니다. 파일 이름 형식 "
               "편집·메모리 버퍼는 녹화 확장(2단계)과 함께."));
    return inScrollArea(page);
}

void SettingsDialog::loadRecording(const Settings& settings)
{
    // The field shows the platform's separators while the settings keep forward slashes. On
    // Windows a stored D:/Rec appears as D:\Rec, and applyRecording turns it back.
    recordingFolder_->setText(QDir::toNativeSeparators(settings.recording.folder));
    memoryBuffer_->setValue(settings.recording.memoryBuffer);
    autoSetup_->setChecked(settings.recording.autoSetup);
}

void SettingsDialog::applyRecording(Settings& settings) const
{
    // Surrounding blanks are dropped, so a field holding nothing but spaces is stored as an empty
    // folder.
    settings.recording.folder = QDir::fromNativeSeparators(recordingFolder_->text().trimmed());
    settings.recording.memoryBuffer = memoryBuffer_->value();
    settings.recording.autoSetup = autoSetup_->isChecked();
}

void SettingsDialog::updateRecordingExample()
{
    // The signal that calls this is connected before the example label is created, so either
    // widget may still be missing.
    if (!recordingExample_ || !recordingFolder_)
        return;
    // The typed folder goes into a copy, so that recordingDirectory() itself decides which folder
    // results, also for an empty field, while the working copy stays untouched until the result is
    // taken.
    Settings copy = working_;
    copy.recording.folder = recordingFolder_->text().trimmed();
    const QString folder = copy.recordingDirectory();
    // AP makes hh count in twelve hours and adds the system locale's morning or afternoon text, so
    // 15:04:05 reads 03-04-05 PM in English. The time is that of the call: the example changes
    // with the folder text and does not tick.
    const QString stamp
        = QLocale::system().toString(QDateTime::currentDateTime(), QStringLiteral("dd MMMM yyyy - hh-mm-ss AP"));
    // Passing both texts in one arg call replaces them in a single pass, so a stem that itself
    // contains "%2" is left as typed.
    const QString name = QStringLiteral("%1 - %2.mp4").arg(working_.recording.stem, stamp);
    // filePath merely joins the names; no folder or file is created for the example.
    recordingExample_->setText(QDir::toNativeSeparators(QDir(folder).filePath(name)));
}

// --- web controller page -----------------------------------------------------

QWidget* SettingsDialog::pageWebController()
{
    auto* page = new QWidget;
    QFormLayout* form = pageForm(page);

    apiEnabled_ = new QCheckBox(tr("사용"));
    apiEnabled_->setObjectName(QStringLiteral("apiEnabled"));
    form->addRow(apiEnabled_);
    // The range leaves out port 0, which would let the system choose a port that nobody could be
    // told in advance.
    apiPort_ = spinBox(1, 65535);
    apiPort_->setObjectName(QStringLiteral("apiPort"));
    apiPortInUse_ = new QLabel;
    apiPortInUse_->setObjectName(QStringLiteral("apiPortInUse"));
    form->addRow(tr("포트:"), portRow(apiPort_, apiPortInUse_));
    apiAddress_ = new QLabel;
    apiAddress_->setObjectName(QStringLiteral("apiAddress"));
    // The address can be selected for copying as well as clicked, and the next call makes a click
    // open it in the system's browser.
    apiAddress_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    apiAddress_->setOpenExternalLinks(true);
    form->addRow(tr("웹 사이트 주소:"), apiAddress_);
    addNote(form,
            tr("같은 네트워크의 휴대 전화·태블릿 브라우저에서 이 주소를 열면 웹 컨트롤러(단축키·스위처·탈리)를 "
               "쓸 수 있습니다."));
    apiUsername_ = new QLineEdit;
    apiUsername_->setObjectName(QStringLiteral("apiUsername"));
    form->addRow(tr("사용자 이름:"), apiUsername_);
    apiPassword_ = new QLineEdit;
    apiPassword_->setObjectName(QStringLiteral("apiPassword"));
    apiPassword_->setEchoMode(QLineEdit::Password);
    form->addRow(tr("암호:"), apiPassword_);
    // The list comes from the control pages part and may be absent, in which case the row is left
    // out. The test is made once, so control_ must be filled before this page is built.
    if (control_.noLoginList)
        form->addRow(tr("로그인 없이 허용할 페이지:"), control_.noLoginList(page));
    localWithoutLogin_ = new QCheckBox(tr("이 컴퓨터의 프로그램은 로그인 없이 접근 허용"));
    form->addRow(localWithoutLogin_);
    auto* security = new QCheckBox(tr("웹 및 TCP API 보안 강화 (3단계: 스크립트 기능과 함께)"));
    security->setEnabled(false);
    form->addRow(security);
    lanOnly_ = new QCheckBox(tr("LAN에서만 접근 허용"));
    form->addRow(lanOnly_);
    form->addRow(new QLabel(QStringLiteral("<b>TCP API</b>")));
    tcpEnabled_ = new QCheckBox(tr("사용"));
    form->addRow(tcpEnabled_);
    tcpPort_ = spinBox(1, 65535);
    tcpPort_->setObjectName(QStringLiteral("tcpPort"));
    tcpPortInUse_ = new QLabel;
    tcpPortInUse_->setObjectName(QStringLiteral("tcpPortInUse"));
    form->addRow(tr("TCP 포트:"), portRow(tcpPort_, tcpPortInUse_));
    tcpLanOnly_ = new QCheckBox(tr("LAN에서만 접근 허용"));
    form->addRow(tcpLanOnly_);
    addNote(form,
            tr("웹 컨트롤러 페이지(/, /controller, /tally, %1 /livepen/)와 HTTP API(/api)가 이 포트로 열립니다. "
               "DuziVID은 아직 없습니다. HTTP 포트·사용 변경은 다시 시작하면, 로그인·LAN 제한·TCP API 변경은 "
               "확인을 누르면 바로 적용됩니다. TCP 포트도 바꿀 수 있습니다(호환 클라이언트의 기본값은 8099).")
                .arg(livepen::displayName()));
    return inScrollArea(page);
}

void SettingsDialog::loadWebController(const Settings& settings)
{
    const Settings::Api& api = settings.api;
    apiEnabled_->setChecked(api.enabled);
    apiPort_->setValue(api.port);
    // The fields keep the stored ports; beside them the ports of this run
    // (a command line's port, or a stored port changed since the start,
    // differs from the one loaded here), and the address is where the
    // controller is now.
    const Settings::Api& running = engine_.settings().api;
    showPortInUse(apiPortInUse_, api.port, running.port);
    updateControllerAddress(running.port);
    apiUsername_->setText(api.username);
    apiPassword_->setText(api.password);
    localWithoutLogin_->setChecked(api.localWithoutLogin);
    lanOnly_->setChecked(api.lanOnly);
    tcpEnabled_->setChecked(api.tcpEnabled);
    tcpPort_->setValue(api.tcpPort);
    showPortInUse(tcpPortInUse_, api.tcpPort, running.tcpPort);
    tcpLanOnly_->setChecked(api.tcpLanOnly);
}

// The ports written are those in the fields, not those of the current run. If 8088 is stored and
// the program was started on 9000, the field shows 8088 and applying the page stores 8088, so a
// port given for one run does not become permanent.
void SettingsDialog::applyWebController(Settings& settings) const
{
    Settings::Api& api = settings.api;
    api.enabled = apiEnabled_->isChecked();
    api.port = apiPort_->value();
    const QString username = apiUsername_->text().trimmed();
    // The user name is never stored empty: a blank field becomes "admin", and " op " becomes "op".
    api.username = username.isEmpty() ? QStringLiteral("admin") : username;
    // Unlike the user name the password is taken exactly as typed, because blanks can be part of
    // it.
    api.password = apiPassword_->text();
    api.localWithoutLogin = localWithoutLogin_->isChecked();
    api.lanOnly = lanOnly_->isChecked();
    api.tcpEnabled = tcpEnabled_->isChecked();
    api.tcpPort = tcpPort_->value();
    api.tcpLanOnly = tcpLanOnly_->isChecked();
}

void SettingsDialog::updateControllerAddress(int port)
{
    // The machine's addresses are read anew on each call, so the shown address fits the network as
    // it is at load.
    const QString host = controllerHost(engine_.settings().api.bindAddress, QNetworkInterface::allAddresses());
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host);
    url.setPort(port);
    // Both places of %1 are filled by the one arg call, as link target and as visible text. The
    // escaping is needed because the label reads the string as rich text. The loopback mark below
    // also appears when no other IPv4 address was found, since controllerAddress then returns
    // 127.0.0.1.
    const QString link = QStringLiteral("<a href=\"%1\">%1</a>").arg(url.toString().toHtmlEscaped());
    // Nothing else on the network reaches an API that listens on loopback.
    apiAddress_->setText(QHostAddress(host).isLoopback() ? tr("%1 (이 컴퓨터에서만)").arg(link) : link);
}

} // namespace tolv::ui
