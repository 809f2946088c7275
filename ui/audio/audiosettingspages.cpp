/*
 * Builds two settings pages and moves values between their controls and a Settings value. The
 * constructors make the widgets, load copies settings into them, and apply reads them back out.
 * Editing a control changes no setting by itself; the edit stays in the widget until apply runs.
 * The static carry copies the fields that apply writes straight from one Settings to another, so
 * it needs no page. A new setting therefore has to go into load, apply and carry together, or it
 * is lost on one of those paths.
 */
#include "ui/audio/audiosettingspages.h"

#include "engine/model/audio/audiobuses.h"
#include "engine/model/audio/audiotypes.h"
#include "engine/settings/settings.h"
#include "ui/kit/parts/settingspages.h"

#include <QAudioDevice>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaDevices>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

namespace tolv::ui {

namespace {

// A free function has no tr of its own, so the translation context is written out. It must stay
// equal to the context the translations are filed under; when no translation matches, translate
// returns the source text, here the Korean literal.
QString audioTr(const char* text)
{
    return QCoreApplication::translate("tolv::ui::AudioSettingsPage", text);
}

QString outputsTr(const char* text)
{
    return QCoreApplication::translate("tolv::ui::AudioOutputsPage", text);
}

// The grid both pages lay out on: column 0 holds the labels, column 3
// takes the spare width.
QGridLayout* pageGrid(QWidget* page)
{
    // Passing the page to the constructor installs the grid as the page's layout. The page then
    // owns it, and grid->parentWidget() gives the page back, which checkRow relies on.
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(12, 14, 24, 14);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(5);
    grid->setColumnMinimumWidth(0, 220);
    grid->setColumnStretch(3, 1);
    return grid;
}

// A field row's label: right-aligned, word-wrapped, at least 220 wide.
// Controls are made inside their page: a widget made without a parent is
// polished once more when it moves in.
QLabel* fieldLabel(const QString& text, QWidget* page)
{
    auto* label = new QLabel(text, page);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(220);
    label->setWordWrap(true);
    return label;
}

// Takes the parent for the box from the grid, so the grid must already be installed on a page, as
// pageGrid does. The box spans columns 0 to 2 and leaves the stretching column 3 free. The caller
// advances the row number.
QCheckBox* checkRow(QGridLayout* grid, int row, const QString& text, const char* name)
{
    auto* box = new QCheckBox(text, grid->parentWidget());
    box->setObjectName(QLatin1String(name));
    grid->addWidget(box, row, 0, 1, 3);
    return box;
}

// Fills a device list: the default playback device, none, every audio
// output the platform lists, and for a bus "사용 (장치 없음)". For a bus an
// empty value is off, "default" the default device, "enabled" on without a
// device; for the master and the headphones an empty value is the default
// device and "none" no device.
void fillDeviceList(QComboBox* combo, bool bus, const QList<QAudioDevice>& devices)
{
    // The first two items swap their empty data between the two kinds of list. An empty stored
    // value therefore selects index 1 on a bus and index 0 on the master or the headphones,
    // through the same lookup in selectDevice.
    combo->addItem(outputsTr("기본 재생 장치"), bus ? QStringLiteral("default") : QString());
    combo->addItem(outputsTr("없음"), bus ? QString() : QStringLiteral("none"));
    // The device id, decoded as UTF-8, becomes the item data and is what apply stores. The
    // description is for display, so two devices with equal descriptions still stay apart by id.
    for (const QAudioDevice& device : devices)
        combo->addItem(device.description(), QString::fromUtf8(device.id()));
    // This item comes after a varying number of devices, so its index is not fixed. Code that
    // needs it has to look for the data "enabled", as selectDevice does.
    if (bus)
        combo->addItem(outputsTr("사용 (장치 없음)"), QStringLiteral("enabled"));
}

} // namespace

// --- 오디오 ------------------------------------------------------------------

AudioSettingsPage::AudioSettingsPage(QWidget* parent)
    : QWidget(parent)
{
    grid_ = pageGrid(this);
    // One running counter places every row below. It is raised by the last widget of a row, so
    // rows can be inserted or moved without renumbering the others.
    int row = 0;
    autoMixing_ = checkRow(grid_, row++, audioTr("오디오 자동 믹스"), "autoMixing");
    autoMixing_->setToolTip(audioTr("새 입력의 소리가 출력(Program)을 따라 켜지고 꺼집니다."));
    masterMeter_ = checkRow(grid_, row++, audioTr("메인 창에 마스터 오디오 미터 표시"), "showMasterMeter");
    inputMeters_ = checkRow(grid_, row++, audioTr("입력 옆에 오디오 미터 표시"), "showInputMeters");
    hideByCategory_ = checkRow(grid_, row++, audioTr("선택한 카테고리에 따라 오디오 믹서 숨기기"), "hideMixersByCategory");
    noScrollWheel_ = checkRow(grid_, row++, audioTr("오디오 믹서에서 마우스 휠 사용 안 함"), "disableMixerScrollWheel");
    // An empty grid row with a minimum height serves as a gap between groups; it uses up a row
    // number like any other.
    grid_->setRowMinimumHeight(row++, 8);
    ftbAudio_ = checkRow(grid_, row++, audioTr("페이드 투 블랙에 오디오 포함"), "ftbIncludesAudio");
    grid_->setRowMinimumHeight(row++, 8);
    notificationSounds_ = checkRow(grid_, row++, audioTr("알림 소리 사용 (영상 통화 메시지 등)"), "notificationSounds");
    // Disabling stops the user, not the code: load still sets the box and apply still reads it, so
    // the stored choice passes through the page unchanged.
    notificationSounds_->setEnabled(false);
    notificationSounds_->setToolTip(audioTr("영상 통화(3단계)와 함께 동작합니다."));

    grid_->addWidget(fieldLabel(audioTr("기본 입력 오디오 지연:"), this), row, 0);
    defaultDelay_ = new QSpinBox(this);
    defaultDelay_->setObjectName(QStringLiteral("defaultDelayMs"));
    // The spin box limits what load can set. A stored 2500 would show as 2000, and apply would
    // then write 2000.
    defaultDelay_->setRange(0, 2000);
    defaultDelay_->setMinimumWidth(200);
    grid_->addWidget(defaultDelay_, row, 1);
    grid_->addWidget(new QLabel(audioTr("밀리초"), this), row++, 2);

    grid_->addWidget(fieldLabel(audioTr("오디오 갭 처리:"), this), row, 0);
    gapHandling_ = new QComboBox(this);
    gapHandling_->setObjectName(QStringLiteral("gapHandling"));
    gapHandling_->setMinimumWidth(300);
    // Text and data are the same word, and the order matters: load picks index 0 for Drop and
    // index 1 for Resample. The words are not translated because apply stores them.
    for (const QString& item : {QStringLiteral("Drop"), QStringLiteral("Resample")})
        gapHandling_->addItem(item, item);
    gapHandling_->setToolTip(audioTr("Drop: 모자라면 무음을 넣고 넘치면 버립니다. Resample: 소리를 최대 0.5 % 늘이거나 "
                                     "줄여 끊김 없이 맞춥니다(아주 작은 음높이 변화)."));
    grid_->addWidget(gapHandling_, row++, 1, 1, 2);

    grid_->addWidget(fieldLabel(audioTr("기본 입력 솔로 모드:"), this), row, 0);
    auto* solo = new QHBoxLayout;
    soloPfl_ = new QCheckBox(QStringLiteral("PFL"), this);
    soloPfl_->setObjectName(QStringLiteral("defaultSoloPFL"));
    metersPreFader_ = new QCheckBox(audioTr("미터 프리페이더"), this);
    metersPreFader_->setObjectName(QStringLiteral("defaultMetersPreFader"));
    solo->addWidget(soloPfl_);
    solo->addSpacing(16);
    solo->addWidget(metersPreFader_);
    solo->addStretch(1);
    grid_->addLayout(solo, row++, 1, 1, 3);
    grid_->setRowMinimumHeight(row++, 10);

    // The voice shortcuts are shown for what they will be, and kept as stored.
    const QString voiceTip = audioTr("음성 단축키는 3단계입니다.");
    grid_->addWidget(fieldLabel(audioTr("음성 단축키:"), this), row, 0);
    voiceShortcuts_ = new QCheckBox(audioTr("사용"), this);
    voiceShortcuts_->setObjectName(QStringLiteral("voiceShortcuts"));
    grid_->addWidget(voiceShortcuts_, row++, 1);
    grid_->addWidget(fieldLabel(audioTr("오디오 소스:"), this), row, 0);
    voiceSource_ = new QComboBox(this);
    voiceSource_->setObjectName(QStringLiteral("voiceSource"));
    // These texts are the stored names themselves: load searches for them with findText and apply
    // writes currentText. Translating or rewording one would change the value in the settings.
    voiceSource_->addItems({QStringLiteral("SystemMicrophone"), QStringLiteral("Master"), QStringLiteral("Headphones"),
                            QStringLiteral("BusA"), QStringLiteral("BusB"), QStringLiteral("BusC"),
                            QStringLiteral("BusD"), QStringLiteral("BusE"), QStringLiteral("BusF"),
                            QStringLiteral("BusG")});
    grid_->addWidget(voiceSource_, row, 1, 1, 2);
    auto* voiceTest = new QPushButton(audioTr("테스트"), this);
    voiceTest->setObjectName(QStringLiteral("voiceTest"));
    grid_->addWidget(voiceTest, row++, 3, Qt::AlignLeft);
    grid_->addWidget(fieldLabel(audioTr("신뢰도:"), this), row, 0);
    voiceConfidence_ = new QSlider(Qt::Horizontal, this);
    voiceConfidence_->setObjectName(QStringLiteral("voiceConfidence"));
    voiceConfidence_->setRange(0, 100);
    grid_->addWidget(voiceConfidence_, row, 1, 1, 2);
    confidenceText_ = new QLabel(this);
    confidenceText_->setObjectName(QStringLiteral("voiceConfidenceText"));
    grid_->addWidget(confidenceText_, row++, 3);
    // The slider's own signal keeps the text in step, so load sets just the slider. A move to 80
    // shows "80 %".
    connect(voiceConfidence_, &QSlider::valueChanged, confidenceText_,
            [this](int value) { confidenceText_->setText(QStringLiteral("%1 %").arg(value)); });
    for (QWidget* widget : std::initializer_list<QWidget*>{voiceShortcuts_, voiceSource_, voiceTest, voiceConfidence_}) {
        // The voice controls still take values from load while disabled, and apply reads them
        // back. The test button is in the list too, but holds no value.
        widget->setEnabled(false);
        widget->setToolTip(voiceTip);
    }

    // Advanced rows: fixed values, tied to no setting.
    auto advancedRow = [this, &row](const QString& label, QWidget* control) {
        // The lambda captures row by reference, so each call takes the next grid row and moves the
        // constructor's counter on. The reference is to a local variable, so the lambda must not
        // outlive the constructor.
        QLabel* text = fieldLabel(label, this);
        control->setEnabled(false);
        grid_->addWidget(text, row, 0);
        grid_->addWidget(control, row++, 1, 1, 2);
        // Label and control are both recorded, so whoever shows or hides the advanced rows can
        // treat the list as whole rows.
        advanced_ << text << control;
    };
    auto* rate = new QComboBox(this);
    rate->setObjectName(QStringLiteral("masterSampleRate"));
    rate->addItems({QStringLiteral("44100"), QStringLiteral("48000")});
    // Index 1 is "48000". Neither load nor apply touches this box, so the choice made here is what
    // the page shows.
    rate->setCurrentIndex(1);
    advancedRow(audioTr("마스터 샘플 속도:"), rate);
    auto* depth = new QComboBox(this);
    depth->setObjectName(QStringLiteral("masterBitDepth"));
    depth->addItems({audioTr("16비트 PCM"), audioTr("32비트 부동소수")});
    advancedRow(audioTr("마스터 비트 깊이:"), depth);
    auto* recording = new QComboBox(this);
    recording->setObjectName(QStringLiteral("recordingAudio"));
    recording->addItem(audioTr("마스터"));
    advancedRow(audioTr("녹화 오디오:"), recording);
    auto* format = new QLabel(audioTr("48000 Hz 16비트 2채널"), this);
    format->setObjectName(QStringLiteral("audioFormat"));
    advancedRow(audioTr("형식:"), format);
    // An explicit hide holds when the page itself is shown later; without it the children would
    // appear with their parent. as_const keeps the loop from detaching the list.
    for (QWidget* widget : std::as_const(advanced_))
        widget->hide();

    grid_->addWidget(makeSettingsNote(audioTr("새 입력은 기본 지연·솔로 모드를 받습니다. 녹화·송출 오디오 소스 선택과 "
                                              "버스 조합은 출력 기능과 함께 정해집니다."),
                                      this),
                     row++, 1, 1, 3);
    grid_->setRowMinimumHeight(row++, 8);
    // Reserves one row for addGroup, and the row after it takes the spare height. That keeps the
    // fields at the top whether or not a group is added; an unused group row stays empty and takes
    // up no height of its own.
    groupRow_ = row++;
    grid_->setRowStretch(row, 1);
}

// Adding the group to the grid also makes it a child of the page, which then owns it. The place is
// one fixed cell range, so the page has room for a single group.
void AudioSettingsPage::addGroup(QWidget* group)
{
    grid_->addWidget(group, groupRow_, 0, 1, 4);
}

// Sets every control that apply reads. The order is free, since no control here changes another
// setting's control. Calling it again overwrites edits that have not been applied.
void AudioSettingsPage::load(const Settings& settings)
{
    const Settings::Audio& audio = settings.audio;
    autoMixing_->setChecked(audio.autoMixing);
    masterMeter_->setChecked(audio.showMasterMeter);
    inputMeters_->setChecked(audio.showInputMeters);
    hideByCategory_->setChecked(audio.hideMixersByCategory);
    noScrollWheel_->setChecked(audio.disableMixerScrollWheel);
    ftbAudio_->setChecked(audio.ftbIncludesAudio);
    notificationSounds_->setChecked(audio.notificationSounds);
    defaultDelay_->setValue(audio.defaultDelayMs);
    // The comparison ignores case, and a value other than Resample, the empty one included,
    // selects Drop. A stored "resample" is thus shown correctly and written back by apply as
    // "Resample".
    const bool resample = audio.gapHandling.compare(QLatin1String("Resample"), Qt::CaseInsensitive) == 0;
    gapHandling_->setCurrentIndex(resample ? 1 : 0);
    soloPfl_->setChecked(audio.defaultSoloPFL);
    metersPreFader_->setChecked(audio.defaultMetersPreFader);
    voiceShortcuts_->setChecked(audio.voiceShortcuts);
    // findText returns -1 for a name that is not in the list, and the box then keeps its current
    // item instead of being cleared to no selection.
    if (const int at = voiceSource_->findText(audio.voiceSource); at >= 0)
        voiceSource_->setCurrentIndex(at);
    voiceConfidence_->setValue(audio.voiceConfidence);
}

// Writes just this page's fields and leaves the rest of settings as it was, so several pages can
// apply into one value in turn. The advanced rows are not read.
void AudioSettingsPage::apply(Settings& settings) const
{
    Settings::Audio& audio = settings.audio;
    audio.autoMixing = autoMixing_->isChecked();
    audio.showMasterMeter = masterMeter_->isChecked();
    audio.showInputMeters = inputMeters_->isChecked();
    audio.hideMixersByCategory = hideByCategory_->isChecked();
    audio.disableMixerScrollWheel = noScrollWheel_->isChecked();
    audio.ftbIncludesAudio = ftbAudio_->isChecked();
    audio.notificationSounds = notificationSounds_->isChecked();
    audio.defaultDelayMs = defaultDelay_->value();
    audio.gapHandling = gapHandling_->currentData().toString();
    audio.defaultSoloPFL = soloPfl_->isChecked();
    audio.defaultMetersPreFader = metersPreFader_->isChecked();
    audio.voiceShortcuts = voiceShortcuts_->isChecked();
    audio.voiceSource = voiceSource_->currentText();
    audio.voiceConfidence = voiceConfidence_->value();
}

// Must name the same fields as apply. It copies raw values, so nothing is clamped or respelled on
// the way: a stored "resample" stays in lower case here, while a trip through load and apply would
// give "Resample".
void AudioSettingsPage::carry(const Settings& from, Settings& to)
{
    const Settings::Audio& f = from.audio;
    Settings::Audio& t = to.audio;
    t.autoMixing = f.autoMixing;
    t.showMasterMeter = f.showMasterMeter;
    t.showInputMeters = f.showInputMeters;
    t.hideMixersByCategory = f.hideMixersByCategory;
    t.disableMixerScrollWheel = f.disableMixerScrollWheel;
    t.ftbIncludesAudio = f.ftbIncludesAudio;
    t.notificationSounds = f.notificationSounds;
    t.defaultDelayMs = f.defaultDelayMs;
    t.gapHandling = f.gapHandling;
    t.defaultSoloPFL = f.defaultSoloPFL;
    t.defaultMetersPreFader = f.defaultMetersPreFader;
    t.voiceShortcuts = f.voiceShortcuts;
    t.voiceSource = f.voiceSource;
    t.voiceConfidence = f.voiceConfidence;
}

// --- 오디오 출력 -------------------------------------------------------------

AudioOutputsPage::AudioOutputsPage(QWidget* parent)
    : QWidget(parent)
{
    QGridLayout* grid = pageGrid(this);
    // The choices are fetched once and shared by every row. Their texts double as stored values,
    // because apply saves currentText and selectChannels searches by text.
    const QStringList channelChoices = audioOutputChannelChoices();
    // The platform's list is read once for the whole page.
    const QList<QAudioDevice> devices = QMediaDevices::audioOutputs();
    auto addRow = [&](int row, const QString& label, bool bus, const QString& name) {
        Row out;
        out.device = new QComboBox(this);
        // The row name is a prefix for both object names: "master" gives masterDevice and
        // masterChannels. Changing it breaks code that finds the boxes by object name.
        out.device->setObjectName(name + QLatin1String("Device"));
        out.device->setMinimumWidth(300);
        fillDeviceList(out.device, bus, devices);
        out.channels = new QComboBox(this);
        out.channels->setObjectName(name + QLatin1String("Channels"));
        out.channels->setMinimumWidth(66);
        out.channels->addItems(channelChoices);
        grid->addWidget(fieldLabel(label, this), row, 0);
        grid->addWidget(out.device, row, 1);
        grid->addWidget(out.channels, row, 2);
        return out;
    };
    int row = 0;
    master_ = addRow(row++, outputsTr("마스터 출력"), false, QStringLiteral("master"));
    headphones_ = addRow(row++, outputsTr("헤드폰"), false, QStringLiteral("headphones"));
    headphones_.device->setToolTip(outputsTr("마스터와 같은 장치·채널이면 헤드폰이 우선합니다. 그때 스피커에는 헤드폰 "
                                             "믹스가 나가고 마스터 페이더는 그 레벨을 바꾸지 않습니다."));
    grid->setRowMinimumHeight(row++, 20);
    // Buses count from 1 to 7 while the array counts from 0, so bus 1 sits in buses_[0] and bus 7
    // in buses_[6]. load and apply use the same shift.
    for (int bus = 1; bus <= 7; ++bus)
        buses_[bus - 1] = addRow(row++, audioBusLetter(bus), true, QStringLiteral("bus") + audioBusLetter(bus));
    grid->addWidget(makeSettingsNote(outputsTr("버스는 장치를 고르거나 '사용 (장치 없음)'을 고르면 켜지고 믹서에 버스 "
                                               "스트립이 생깁니다. 확인을 누르면 바로 적용됩니다."),
                                     this),
                    row++, 1, 1, 2);
    // The empty stretching row pushes the two remaining controls to the bottom of the page, away
    // from the device rows.
    grid->setRowStretch(row++, 1);
    grid->addWidget(fieldLabel(outputsTr("새 입력의 기본 버스"), this), row, 0);
    defaultBus_ = new QComboBox(this);
    defaultBus_->setObjectName(QStringLiteral("defaultBus"));
    // The master is item 0 and so also the fallback in load when the stored default bus matches no
    // item's data.
    defaultBus_->addItem(outputsTr("마스터"), QStringLiteral("M"));
    for (int bus = 1; bus <= 7; ++bus)
        defaultBus_->addItem(audioBusLetter(bus), audioBusLetter(bus));
    grid->addWidget(defaultBus_, row++, 1);
    allBusButtons_ = new QCheckBox(outputsTr("오디오 믹서에 모든 버스 버튼 항상 표시"), this);
    allBusButtons_->setObjectName(QStringLiteral("showAllBusButtons"));
    grid->addWidget(allBusButtons_, row++, 1, 1, 2);
}

// Exact comparison on item data decides, and the first match wins. An appended item stays in the
// list, so a later load of the same id finds it in the loop and adds no second copy.
void AudioOutputsPage::selectDevice(QComboBox* combo, const QString& id)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i).toString() == id) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    // Lists made by fillDeviceList contain an item with empty data, so the loop already settles an
    // empty id for them. This branch keeps a list without such an item from gaining a nameless
    // entry.
    if (id.isEmpty()) {
        combo->setCurrentIndex(0);
        return;
    }
    combo->addItem(outputsTr("%1 (연결 안 됨)").arg(id), id);
    combo->setCurrentIndex(combo->count() - 1);
}

void AudioOutputsPage::selectChannels(QComboBox* combo, const QString& text)
{
    QString wanted = text.trimmed();
    if (wanted.isEmpty())
        wanted = QStringLiteral("1 + 2");
    // An unknown text gives -1 from findText, which max turns into index 0. The box thus keeps a
    // valid selection, and apply will store the first choice in place of the unknown text.
    combo->setCurrentIndex(std::max(0, combo->findText(wanted, Qt::MatchExactly | Qt::MatchCaseSensitive)));
}

void AudioOutputsPage::load(const Settings& settings)
{
    selectDevice(master_.device, settings.audio.outputDevice);
    selectChannels(master_.channels, settings.audio.outputChannels);
    selectDevice(headphones_.device, settings.audio.headphonesDevice);
    selectChannels(headphones_.channels, settings.audio.headphonesChannels);
    for (int bus = 1; bus <= 7; ++bus) {
        const Row& row = buses_[bus - 1];
        // An empty entry is the bus that is off: "없음".
        selectDevice(row.device, audioBusDevice(settings, bus));
        selectChannels(row.channels, audioBusChannels(settings, bus));
    }
    // The stored bus goes through defaultAudioBusSlot and back to a letter before the lookup, so
    // the box is matched against the letter form and not the raw setting.
    const int at = defaultBus_->findData(audioBusLetter(defaultAudioBusSlot(settings)));
    defaultBus_->setCurrentIndex(std::max(0, at));
    allBusButtons_->setChecked(settings.audio.showAllBusButtons);
}

void AudioOutputsPage::apply(Settings& settings) const
{
    // Reads the data, not the visible text. For a device that is not connected this yields the
    // bare id without the added Korean suffix, so it can be matched again when the device returns.
    settings.audio.outputDevice = master_.device->currentData().toString();
    settings.audio.outputChannels = master_.channels->currentText();
    settings.audio.headphonesDevice = headphones_.device->currentData().toString();
    settings.audio.headphonesChannels = headphones_.channels->currentText();
    for (int bus = 1; bus <= 7; ++bus) {
        const Row& row = buses_[bus - 1];
        // Bus entries are written through setAudioBusDevice and setAudioBusChannels, not straight
        // into fields. A bus shown as off passes an empty string here, which is the value load
        // reads back as off.
        setAudioBusDevice(settings, bus, row.device->currentData().toString());
        setAudioBusChannels(settings, bus, row.channels->currentText());
    }
    settings.audio.defaultBus = defaultBus_->currentData().toString();
    settings.audio.showAllBusButtons = allBusButtons_->isChecked();
}

void AudioOutputsPage::carry(const Settings& from, Settings& to)
{
    const Settings::Audio& f = from.audio;
    Settings::Audio& t = to.audio;
    t.outputDevice = f.outputDevice;
    t.outputChannels = f.outputChannels;
    t.headphonesDevice = f.headphonesDevice;
    t.headphonesChannels = f.headphonesChannels;
    // The buses as the page writes them: one entry each.
    for (int bus = 1; bus <= 7; ++bus) {
        // The bus helpers take the whole Settings, so this loop works on from and to directly; t
        // refers to the audio part of the same to.
        setAudioBusDevice(to, bus, audioBusDevice(from, bus));
        setAudioBusChannels(to, bus, audioBusChannels(from, bus));
    }
    t.defaultBus = f.defaultBus;
    t.showAllBusButtons = f.showAllBusButtons;
}

} // namespace tolv::ui
