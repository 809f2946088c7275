/*
 * Shows a modeless dialog with the audio settings of one input, or of the master when its key is
 * null, and sends the user's changes to the engine. Control signals pass through property and
 * call, which turn them into named functions with text values. The engine's change signals lead to
 * refresh, which writes the current state back into the controls. While refresh runs, refreshing_
 * makes call drop everything, so showing a value does not send it again. The pages must exist
 * before the first refresh, because it uses their controls without checking them.
 */
#include "ui/audio/audiowindow.h"

#include "ai/aiwindows.h"
#include "engine/engine.h"
#include "engine/model/audio/audiobuses.h"
#include "ui/audio/levelmeterpair.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/dialog.h"
#include "ui/kit/panelcontext.h"
#include "ui/theme/theme.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QDial>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace tolv::ui {

namespace {

// Every window openFor and openMaster made, for the run.
QList<QPointer<AudioSettingsWindow>>& registry()
{
    // QPointer turns null when its window is destroyed, so windows need not sign off from the
    // list. Readers have to expect null entries.
    static QList<QPointer<AudioSettingsWindow>> windows;
    return windows;
}

// Keeps one window per key: a second request brings up the existing window, and parent is then
// ignored. A null key stands for the master. The key is not checked here; openFor does that before
// calling.
AudioSettingsWindow* openWindow(PanelContext& context, const QUuid& key, QWidget* parent)
{
    QList<QPointer<AudioSettingsWindow>>& windows = registry();
    for (const QPointer<AudioSettingsWindow>& window : std::as_const(windows)) {
        if (window && window->key() == key) {
            showActive(window);
            return window;
        }
    }
    auto* window = new AudioSettingsWindow(context, key, parent);
    // Drops the entries of destroyed windows, which all compare equal to a null QPointer. Doing it
    // when a window is added keeps the list from growing over a long run.
    windows.removeAll(QPointer<AudioSettingsWindow>());
    windows.append(window);
    showActive(window);
    return window;
}

QPushButton* resetButton(QWidget* parent)
{
    auto* button = new QPushButton(QCoreApplication::translate("QObject", "재설정"), parent);
    button->setMinimumWidth(70);
    // Push buttons in a QDialog are auto-default unless told otherwise, so pressing Enter in a
    // field such as the delay box could trigger a reset.
    button->setAutoDefault(false);
    return button;
}

QLabel* noteLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(0x9a, 0xa1, 0xa9).name()));
    return label;
}

QLabel* rowLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Sliders hold whole numbers, so values with a decimal use a scale of ten: a range of 0 to 240
// stands for 0.0 to 24.0. The caller knows the scale and must use it when sending, labelling and
// refreshing.
QSlider* slider(Qt::Orientation orientation, int low, int high, const QString& name, QWidget* parent)
{
    auto* s = new QSlider(orientation, parent);
    s->setRange(low, high);
    s->setObjectName(name);
    if (orientation == Qt::Horizontal)
        s->setMinimumWidth(240);
    return s;
}

QCheckBox* checkBox(const QString& text, const QString& name, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

QLabel* valueLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

// v / 10 as sent, up to six significant digits.
QString tenths(int v)
{
    // The 'g' format drops trailing zeros: 125 becomes "12.5", 120 becomes "12" and -1000 becomes
    // "-100".
    return QString::number(v / 10.0, 'g', 6);
}

// v / 10 as shown, one decimal.
QString tenthsShown(int v)
{
    // The 'f' format keeps the decimal, so 120 becomes "12.0" and labels do not change shape as
    // the slider moves.
    return QString::number(v / 10.0, 'f', 1);
}

// Formats an unscaled value from the engine, where tenthsShown starts from a slider position.
// Passing a slider value here would show ten times too much.
QString one(double value)
{
    return QString::number(value, 'f', 1);
}

QString boolText(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// Rounds to the nearest slider step, so a gain of 12.34 dB arrives as 123.4 and sets 123. The
// slider may therefore hold less detail than the engine, which is one reason its signal must not
// be sent back during refresh.
void setIfDiffers(QAbstractSlider* control, double target)
{
    const int value = int(std::lround(target));
    if (control->value() != value)
        control->setValue(value);
}

void setIfDiffers(QSpinBox* control, int target)
{
    if (control->value() != target)
        control->setValue(target);
}

// One row of a page's grid: the right-aligned name, a horizontal slider,
// its value label (named name + "Label") and a reset button (name + "Reset").
struct SliderRow {
    QSlider* slider = nullptr;
    QLabel* label = nullptr;
    QPushButton* reset = nullptr;
};

// Fills columns 0 to 3 of the given row and connects nothing. The page that calls it has to store
// the pointers, connect the slider and the reset button, and stretch column 1.
SliderRow sliderRow(QGridLayout* grid, int row, const QString& text, int low, int high, const QString& name,
                    QWidget* page)
{
    SliderRow out;
    out.slider = slider(Qt::Horizontal, low, high, name, page);
    out.label = valueLabel(name + QStringLiteral("Label"), page);
    out.reset = resetButton(page);
    out.reset->setObjectName(name + QStringLiteral("Reset"));
    grid->addWidget(rowLabel(text, page), row, 0);
    grid->addWidget(out.slider, row, 1);
    grid->addWidget(out.label, row, 2);
    grid->addWidget(out.reset, row, 3);
    return out;
}

QGridLayout* pageGrid(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(18, 16, 18, 16);
    return grid;
}

} // namespace

// Returns null for a null key, an unknown input or an input without audio, so callers must check
// the result. Turning the null key away here matters because openWindow would take it for the
// master.
AudioSettingsWindow* AudioSettingsWindow::openFor(PanelContext& context, const QUuid& key, QWidget* parent)
{
    const InputItem* input = key.isNull() ? nullptr : context.engine().input(key);
    if (!input || !input->hasAudio)
        return nullptr;
    return openWindow(context, key, parent);
}

AudioSettingsWindow* AudioSettingsWindow::openMaster(PanelContext& context, QWidget* parent)
{
    return openWindow(context, QUuid(), parent);
}

// The order is a contract with the constructor, which takes names by index. The master uses the
// first five names; inputs use all nine.
QStringList AudioSettingsWindow::tabNames()
{
    return {tr("일반"), tr("플러그인"), tr("EQ"), tr("압축기"), tr("노이즈 게이트"), tr("채널 믹서"), tr("채널 매트릭스"),
            tr("버스 믹서"), QStringLiteral("AI")};
}

AudioSettingsWindow::AudioSettingsWindow(PanelContext& context, const QUuid& key, QWidget* parent)
    : Dialog(context, parent)
    , key_(key)
{
    setModal(false);
    resize(760, 470);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(6);
    // The meter callbacks below capture this local reference. That is valid because it refers to
    // the engine itself, which must outlive the window, and not to a local object.
    Engine& engine = this->engine();
    LevelMeterPair::Levels levels;
    LevelMeterPair::Muted muted;
    if (master()) {
        // The callbacks fetch levels at the moment they are called, so the meter widget keeps no
        // copy that could go stale. The first pair comes from the mix's own meters and the second
        // from masterMeters.
        levels = [&engine] {
            const SwitcherState& state = engine.state();
            const MeterValues& pre = state.audioMix.master.meters;
            return std::array<float, 4>{pre.left, pre.right, state.masterMeters.left, state.masterMeters.right};
        };
        muted = [&engine] { return engine.state().masterMuted; };
    } else {
        levels = [&engine, key] {
            const InputItem* input = engine.input(key);
            // The input can disappear while the window is still open, so the callback looks it up
            // each time and reports four zero levels when it is gone.
            if (!input)
                return std::array<float, 4>{};
            return std::array<float, 4>{input->audio.meters.left, input->audio.meters.right, input->meterF1,
                                        input->meterF2};
        };
        muted = [&engine, key] {
            const InputItem* input = engine.input(key);
            // A missing input counts as not muted; the null check must come first, since the right
            // side reads through the pointer.
            return input && input->muted;
        };
    }
    meters_ = new LevelMeterPair(std::move(levels), std::move(muted), this);
    row->addWidget(meters_);

    tabs_ = new QTabWidget(this);
    // Each page is built without a parent and becomes a child of the tab widget through addTab.
    const QStringList names = tabNames();
    tabs_->addTab(pageGeneral(), names.at(0));
    tabs_->addTab(pagePlugins(), names.at(1));
    tabs_->addTab(pageEq(), names.at(2));
    tabs_->addTab(pageCompressor(), names.at(3));
    tabs_->addTab(pageGate(), names.at(4));
    // The master has no pages for these tabs, so their controls are not made for it. refresh must
    // touch them only on its input path.
    if (!master()) {
        tabs_->addTab(pageChannelMixer(), names.at(5));
        tabs_->addTab(pageChannelMatrix(), names.at(6));
        tabs_->addTab(pageBusMixer(), names.at(7));
        AiAudioStrips* ai = context.service<AiAudioStrips>();
        // Without the AI service an empty widget fills the tab, so the tab stays in place for
        // every input window.
        tabs_->addTab(ai ? ai->inputPage(engine, key_, nullptr) : new QWidget, names.at(8));
    }
    theme::applyLightPane(tabs_);
    row->addWidget(tabs_, 1);
    outer->addLayout(row, 1);
    outer->addWidget(bottomBar());

    // Connected after all pages and the bottom bar are built, since refresh reaches into both. The
    // direct call at the end fills the controls without waiting for the first signal.
    connect(&engine, &Engine::stateChanged, this, &AudioSettingsWindow::refresh);
    connect(&engine, &Engine::settingsChanged, this, &AudioSettingsWindow::refresh);
    connect(&engine, &Engine::inputsChanged, this, &AudioSettingsWindow::inputsChanged);
    // Level changes just repaint the meters. Running the full refresh for them would redo every
    // control at meter rate. qOverload<> picks the update without arguments.
    connect(&engine, &Engine::metersChanged, meters_, qOverload<>(&QWidget::update));
    refresh();
}

Engine& AudioSettingsWindow::engine() const
{
    return context().engine();
}

// An input window closes itself when its input is removed or no longer has audio. The master
// window has no input to lose and just refreshes.
void AudioSettingsWindow::inputsChanged()
{
    if (master()) {
        refresh();
        return;
    }
    const InputItem* item = input();
    if (item && item->hasAudio)
        refresh();
    else
        close();
}

// Looks the input up by key on every call instead of keeping the pointer, so a removed input shows
// up as null. It is also null for the master, so callers must tell the two cases apart with
// master().
const InputItem* AudioSettingsWindow::input() const
{
    return master() ? nullptr : engine().input(key_);
}

// Null means that the window's input is gone; for the master there is a valid pointer in every
// case.
const InputAudioSettings* AudioSettingsWindow::settings() const
{
    if (master())
        return &engine().state().audioMix.master;
    const InputItem* item = input();
    return item ? &item->audio : nullptr;
}

// The single way out to the engine for the controls made here. Sending around it would bypass the
// refreshing_ check and let refresh echo values back as commands.
void AudioSettingsWindow::call(const QString& function, const QString& value)
{
    if (refreshing_)
        return;
    if (master()) {
        // Only the gain function has a different name for the master, so pages can say SetGain for
        // both kinds of window. The master call passes an empty input string.
        const QString name = function == QLatin1String("SetGain") ? QStringLiteral("SetMasterGain") : function;
        callFunction(engine(), name, QString(), value);
        return;
    }
    callFunction(engine(), function, key_.toString(QUuid::WithoutBraces), value);
}

// Packs name and value into one comma-separated text: EQBand3 with -4.5 is sent as "EQBand3,-4.5".
// The function name chosen here decides whether the master or the input is addressed.
void AudioSettingsWindow::property(const QString& name, const QString& value)
{
    call(master() ? QStringLiteral("SetMasterAudioProperty") : QStringLiteral("SetInputAudioProperty"),
         name + QLatin1Char(',') + value);
}

QWidget* AudioSettingsWindow::bottomBar()
{
    auto* bar = new QWidget(this);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(10, 4, 10, 8);
    // The two kinds of window share no control here but the close button. postMasterFader_ exists
    // for the master alone, the other four for inputs alone, and refresh follows the same split.
    if (master()) {
        postMasterFader_ = checkBox(tr("헤드폰에 마스터 페이더 적용"), QStringLiteral("headphonesPostMaster"), bar);
        postMasterFader_->setToolTip(tr("켜면 마스터 페이더와 마스터 음소거가 헤드폰 레벨에도 적용됩니다."));
        layout->addWidget(postMasterFader_);
        connect(postMasterFader_, &QCheckBox::toggled, this,
                [this](bool on) { property(QStringLiteral("HeadphonesPostMasterFader"), boolText(on)); });
    } else {
        layout->addWidget(new QLabel(tr("헤드폰"), bar));
        headphones_ = new QDial(bar);
        headphones_->setObjectName(QStringLiteral("headphones"));
        headphones_->setRange(0, 100);
        headphones_->setFixedSize(40, 40);
        headphones_->setToolTip(tr("이 입력의 헤드폰 볼륨"));
        layout->addWidget(headphones_);
        layout->addSpacing(16);
        visibleInMixer_ = checkBox(tr("믹서에 표시"), QStringLiteral("visibleInMixer"), bar);
        soloPfl_ = checkBox(tr("솔로 PFL"), QStringLiteral("soloPfl"), bar);
        soloPfl_->setToolTip(tr("솔로할 때 페이더 앞(PFL) 소리를 헤드폰으로 듣습니다. 끄면 페이더 뒤(AFL)."));
        metersPreFader_ = checkBox(tr("미터 프리페이더"), QStringLiteral("metersPreFader"), bar);
        metersPreFader_->setToolTip(tr("믹서·API·포스트 미터가 페이더 앞의 레벨을 보입니다."));
        layout->addWidget(visibleInMixer_);
        layout->addWidget(soloPfl_);
        layout->addWidget(metersPreFader_);
        connect(headphones_, &QDial::valueChanged, this,
                [this](int v) { property(QStringLiteral("HeadphonesVolume"), QString::number(v)); });
        connect(visibleInMixer_, &QCheckBox::toggled, this,
                [this](bool on) { property(QStringLiteral("VisibleInMixer"), boolText(on)); });
        // Solo PFL is switched by a pair of functions without a value, unlike its neighbours,
        // which send a named property with True or False.
        connect(soloPfl_, &QCheckBox::toggled, this, [this](bool on) {
            call(on ? QStringLiteral("SoloPFLOn") : QStringLiteral("SoloPFLOff"), QString());
        });
        connect(metersPreFader_, &QCheckBox::toggled, this,
                [this](bool on) { property(QStringLiteral("MetersPreFader"), boolText(on)); });
    }
    layout->addStretch(1);
    auto* close = new QPushButton(tr("닫기"), bar);
    close->setObjectName(QStringLiteral("close"));
    close->setMinimumSize(100, 30);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(close);
    return bar;
}

QWidget* AudioSettingsWindow::pageGeneral()
{
    auto* page = new QWidget;
    auto* grid = pageGrid(page);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    grid->addWidget(rowLabel(tr("형식"), page), 0, 0);
    grid->addWidget(new QLabel(tr("48000 Hz 32비트 부동소수 2채널"), page), 0, 1, 1, 2);
    // Inputs have the channel mode in row 1, so their gain starts at row 2. Auto gain follows at r
    // + 1, which is row 3 for an input and row 2 for the master; the input's delay can then use
    // the fixed row 4.
    const int r = master() ? 1 : 2;
    if (!master()) {
        grid->addWidget(rowLabel(tr("채널"), page), 1, 0);
        channelMode_ = new QComboBox(page);
        channelMode_->setObjectName(QStringLiteral("channelMode"));
        // The order is used by refresh, which sets index 1 for separate mono and 0 for everything
        // else. The data holds the word that is sent.
        channelMode_->addItem(tr("모든 채널"), QStringLiteral("All"));
        channelMode_->addItem(tr("개별 모노"), QStringLiteral("SeparateMono"));
        channelMode_->setToolTip(tr("개별 모노: 왼쪽·오른쪽에 따로 꽂은 마이크를 각자의 볼륨으로 양쪽에 보냅니다."));
        grid->addWidget(channelMode_, 1, 1);
        // Connected after the items are added: the first addItem moves the index from -1 to 0, and
        // an earlier connection would send that as a change by the user.
        connect(channelMode_, &QComboBox::currentIndexChanged, this, [this](int index) {
            property(QStringLiteral("ChannelMode"), channelMode_->itemData(index).toString());
        });
    }
    const SliderRow gainRow = sliderRow(grid, r, tr("게인"), 0, 240, QStringLiteral("gain"), page);
    gain_ = gainRow.slider;
    gainLabel_ = gainRow.label;
    gainLabel_->setMinimumWidth(60);
    QPushButton* gainReset = gainRow.reset;
    // The label is updated even while refresh runs; only the command is held back in call. A
    // position of 125 shows "12.5 dB" and sends "12.5".
    connect(gain_, &QSlider::valueChanged, this, [this](int v) {
        gainLabel_->setText(QStringLiteral("%1 dB").arg(tenthsShown(v)));
        call(QStringLiteral("SetGain"), tenths(v));
    });
    // Reset moves the slider and lets its signal do the sending. If the slider is already at 0
    // there is no signal, and nothing is sent.
    connect(gainReset, &QPushButton::clicked, gain_, [this] { gain_->setValue(0); });

    autoGain_ = checkBox(tr("자동 게인 조절"), QStringLiteral("autoGain"), page);
    autoGain_->setToolTip(master() ? tr("마스터 레벨을 약 -20 dBFS(RMS)로 천천히 맞춥니다 (-12 ~ +24 dB).")
                                   : tr("입력 레벨을 약 -20 dBFS(RMS)로 천천히 맞춥니다 (-12 ~ +24 dB)."));
    grid->addWidget(autoGain_, r + 1, 1, 1, 2);
    connect(autoGain_, &QCheckBox::toggled, this,
            [this](bool on) { property(QStringLiteral("AutoGain"), boolText(on)); });

    // Holds the first row below the content, which gets the spare height. It is row 3 for the
    // master and is raised to 6 for an input, after the delay in row 4 and the channel group in
    // row 5.
    int last = r + 2;
    if (!master()) {
        grid->addWidget(rowLabel(tr("지연"), page), 4, 0);
        delay_ = slider(Qt::Horizontal, 0, 2000, QStringLiteral("delay"), page);
        delaySpin_ = new QSpinBox(page);
        delaySpin_->setObjectName(QStringLiteral("delaySpin"));
        delaySpin_->setRange(0, 2000);
        delaySpin_->setSuffix(QStringLiteral(" ms"));
        QPushButton* delayReset = resetButton(page);
        delayReset->setObjectName(QStringLiteral("delayReset"));
        grid->addWidget(delay_, 4, 1);
        grid->addWidget(delaySpin_, 4, 2);
        grid->addWidget(delayReset, 4, 3);
        // The slider is the one that sends. Typing 250 in the spin box sets the slider, whose
        // handler sends "Delay,250" once. Connecting the spin box to the engine as well would send
        // the value twice.
        connect(delay_, &QSlider::valueChanged, this, [this](int v) {
            // Blocking stops the spin box from setting the slider again from inside the slider's
            // own handler. blockSignals returns the former state, which is restored afterwards
            // instead of assuming it was unblocked.
            const bool blocked = delaySpin_->blockSignals(true);
            delaySpin_->setValue(v);
            delaySpin_->blockSignals(blocked);
            property(QStringLiteral("Delay"), QString::number(v));
        });
        connect(delaySpin_, &QSpinBox::valueChanged, delay_, [this](int v) { delay_->setValue(v); });
        connect(delayReset, &QPushButton::clicked, delay_, [this] { delay_->setValue(0); });

        // The mono controls live in a widget of their own so that refresh can show or hide them in
        // one step with the channel mode.
        channelGroup_ = new QWidget(page);
        channelGroup_->setObjectName(QStringLiteral("channelGroup"));
        auto* channels = new QGridLayout(channelGroup_);
        channels->setContentsMargins(0, 6, 0, 0);
        for (int n = 1; n <= 2; ++n) {
            // Names and engine functions count channels from 1, the member arrays from 0. Channel
            // 2 uses index 1, with its volume in row 2 and its gain in row 3.
            const int i = n - 1;
            const int volumeRow = i * 2;
            channels->addWidget(rowLabel(tr("채널 %1 볼륨").arg(n), channelGroup_), volumeRow, 0);
            channelVolume_[i] = slider(Qt::Horizontal, 0, 100, QStringLiteral("channelVolume%1").arg(n), channelGroup_);
            channelVolumeLabel_[i] = valueLabel(QStringLiteral("channelVolumeLabel%1").arg(n), channelGroup_);
            channels->addWidget(channelVolume_[i], volumeRow, 1);
            channels->addWidget(channelVolumeLabel_[i], volumeRow, 2);
            channels->addWidget(rowLabel(tr("채널 %1 게인").arg(n), channelGroup_), volumeRow + 1, 0);
            channelGain_[i] = slider(Qt::Horizontal, 0, 240, QStringLiteral("channelGain%1").arg(n), channelGroup_);
            channelGainLabel_[i] = valueLabel(QStringLiteral("channelGainLabel%1").arg(n), channelGroup_);
            channels->addWidget(channelGain_[i], volumeRow + 1, 1);
            channels->addWidget(channelGainLabel_[i], volumeRow + 1, 2);
            // i and n are captured by value because the handler runs long after the loop has
            // ended.
            connect(channelVolume_[i], &QSlider::valueChanged, this, [this, i, n](int v) {
                channelVolumeLabel_[i]->setText(QString::number(v));
                call(QStringLiteral("SetVolumeChannel%1").arg(n), QString::number(v));
            });
            connect(channelGain_[i], &QSlider::valueChanged, this, [this, i, n](int v) {
                channelGainLabel_[i]->setText(QStringLiteral("%1 dB").arg(tenthsShown(v)));
                call(QStringLiteral("SetGainChannel%1").arg(n), tenths(v));
            });
        }
        grid->addWidget(channelGroup_, 5, 0, 1, 4);
        last = 6;
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(last, 1);
    return page;
}

// Shows disabled controls and a note. No pointer is kept, so refresh has nothing to fill here.
QWidget* AudioSettingsWindow::pagePlugins()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(18, 16, 18, 16);
    auto* row = new QHBoxLayout;
    auto* list = new QListWidget(page);
    list->setEnabled(false);
    row->addWidget(list, 1);
    auto* buttons = new QVBoxLayout;
    for (const QString& text : {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("▲"), QStringLiteral("▼"),
                                tr("편집기 표시")}) {
        auto* button = new QPushButton(text, page);
        button->setEnabled(false);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    row->addLayout(buttons);
    layout->addLayout(row, 1);
    layout->addWidget(
        noteLabel(tr("VST3 오디오 플러그인은 3단계입니다 (Windows VST3·macOS AU 지원 방식 결정 필요)."), page));
    return page;
}

QWidget* AudioSettingsWindow::pageEq()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(18, 16, 18, 16);
    auto* top = new QHBoxLayout;
    eqOn_ = checkBox(tr("EQ 사용"), QStringLiteral("eqOn"), page);
    top->addWidget(eqOn_);
    top->addStretch(1);
    QPushButton* reset = resetButton(page);
    reset->setObjectName(QStringLiteral("eqReset"));
    top->addWidget(reset);
    layout->addLayout(top);
    connect(eqOn_, &QCheckBox::toggled, this, [this](bool on) { property(QStringLiteral("EQ"), boolText(on)); });
    // Sends one reset command instead of moving ten sliders, each of which would send its own. The
    // sliders are left as they are until refresh reads the new band values from the engine.
    connect(reset, &QPushButton::clicked, this, [this] { property(QStringLiteral("EQReset"), QStringLiteral("1")); });

    auto* grid = new QGridLayout;
    // Captions only, in band order: the entry at i belongs to eqBand_[i] and to eqDb[i] in the
    // settings. Reordering the texts would mislabel the sliders without changing what they send.
    static const char* const kFrequencies[10] = {"31", "62", "125", "250", "500", "1k", "2k", "4k", "8k", "16k"};
    for (int i = 0; i < 10; ++i) {
        eqLabel_[i] = valueLabel(QStringLiteral("eqLabel%1").arg(i + 1), page);
        eqLabel_[i]->setAlignment(Qt::AlignCenter);
        // In tenths of a decibel: -120 to 120 covers -12.0 to +12.0 dB, and the tick interval of
        // 30 marks every 3 dB.
        eqBand_[i] = slider(Qt::Vertical, -120, 120, QStringLiteral("eqBand%1").arg(i + 1), page);
        eqBand_[i]->setTickPosition(QSlider::TicksBothSides);
        eqBand_[i]->setTickInterval(30);
        eqBand_[i]->setMinimumHeight(180);
        auto* frequency = new QLabel(QLatin1String(kFrequencies[i]), page);
        frequency->setAlignment(Qt::AlignCenter);
        grid->addWidget(eqLabel_[i], 0, i);
        grid->addWidget(eqBand_[i], 1, i, Qt::AlignHCenter);
        grid->addWidget(frequency, 2, i);
        connect(eqBand_[i], &QSlider::valueChanged, this, [this, i](int v) {
            eqLabel_[i]->setText(tenthsShown(v));
            // Band names start at 1. Moving the slider at index 2 to -45 shows "-4.5" and sends
            // "EQBand3,-4.5".
            property(QStringLiteral("EQBand%1").arg(i + 1), tenths(v));
        });
    }
    layout->addLayout(grid, 1);
    auto* unit = new QLabel(tr("Hz (그래픽 EQ, 대역마다 ±12 dB)"), page);
    unit->setAlignment(Qt::AlignCenter);
    layout->addWidget(unit);
    return page;
}

QWidget* AudioSettingsWindow::pageCompressor()
{
    auto* page = new QWidget;
    auto* grid = pageGrid(page);
    grid->setVerticalSpacing(12);
    compressorOn_ = checkBox(tr("사용"), QStringLiteral("compressorOn"), page);
    grid->addWidget(compressorOn_, 0, 1);
    // The ratio is scaled by ten as well: 10 to 200 stands for 1.0:1 to 20.0:1. The lowest
    // position is the neutral one, where the compressor has no effect.
    const SliderRow ratioRow = sliderRow(grid, 1, tr("비율"), 10, 200, QStringLiteral("compressorRatio"), page);
    ratio_ = ratioRow.slider;
    ratioLabel_ = ratioRow.label;
    ratioLabel_->setMinimumWidth(60);
    QPushButton* ratioReset = ratioRow.reset;
    // Spans -60.0 to 0.0 dB in tenths.
    const SliderRow thresholdRow
        = sliderRow(grid, 2, tr("임계값"), -600, 0, QStringLiteral("compressorThreshold"), page);
    threshold_ = thresholdRow.slider;
    thresholdLabel_ = thresholdRow.label;
    QPushButton* thresholdReset = thresholdRow.reset;
    grid->addWidget(noteLabel(tr("임계값을 넘는 레벨을 비율만큼 줄입니다. 비율 1:1이면 동작하지 않습니다. 게인(일반 탭)은 "
                                 "압축기 뒤에 더해집니다."),
                              page),
                    3, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
    connect(compressorOn_, &QCheckBox::toggled, this,
            [this](bool on) { property(QStringLiteral("Compressor"), boolText(on)); });
    connect(ratio_, &QSlider::valueChanged, this, [this](int v) {
        ratioLabel_->setText(QStringLiteral("%1:1").arg(tenthsShown(v)));
        property(QStringLiteral("CompressorRatio"), tenths(v));
    });
    connect(threshold_, &QSlider::valueChanged, this, [this](int v) {
        thresholdLabel_->setText(QStringLiteral("%1 dB").arg(tenthsShown(v)));
        property(QStringLiteral("CompressorThreshold"), tenths(v));
    });
    // Both resets use the slider's scale: 10 is a ratio of 1.0:1, and -180 below is a threshold of
    // -18.0 dB. The on/off box keeps its state.
    connect(ratioReset, &QPushButton::clicked, ratio_, [this] { ratio_->setValue(10); });
    connect(thresholdReset, &QPushButton::clicked, threshold_, [this] { threshold_->setValue(-180); });
    return page;
}

QWidget* AudioSettingsWindow::pageGate()
{
    auto* page = new QWidget;
    auto* grid = pageGrid(page);
    grid->setVerticalSpacing(12);
    gateOn_ = checkBox(tr("사용"), QStringLiteral("gateOn"), page);
    grid->addWidget(gateOn_, 0, 1);
    // Spans -100.0 to 0.0 dB in tenths, a deeper floor than the compressor's threshold has.
    const SliderRow row = sliderRow(grid, 1, tr("임계값"), -1000, 0, QStringLiteral("gateThreshold"), page);
    gateThreshold_ = row.slider;
    gateLabel_ = row.label;
    gateLabel_->setMinimumWidth(70);
    QPushButton* reset = row.reset;
    grid->addWidget(noteLabel(tr("레벨이 임계값 아래로 내려가면 소리를 빠르게 줄입니다."), page), 2, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    connect(gateOn_, &QCheckBox::toggled, this, [this](bool on) { property(QStringLiteral("Gate"), boolText(on)); });
    connect(gateThreshold_, &QSlider::valueChanged, this, [this](int v) {
        gateLabel_->setText(QStringLiteral("%1 dB").arg(tenthsShown(v)));
        property(QStringLiteral("GateThreshold"), tenths(v));
    });
    // Puts the threshold at the bottom of its range, -100.0 dB, where hardly any signal falls
    // below it. The gate's on/off box is left alone.
    connect(reset, &QPushButton::clicked, gateThreshold_, [this] { gateThreshold_->setValue(-1000); });
    return page;
}

QWidget* AudioSettingsWindow::pageChannelMixer()
{
    auto* page = new QWidget;
    auto* grid = pageGrid(page);
    for (int n = 1; n <= 2; ++n) {
        const int i = n - 1;
        // Plain percent values: unlike the decibel sliders they are sent and refreshed without the
        // factor of ten, so position 75 sends "75".
        channelMixer_[i] = slider(Qt::Vertical, 0, 100, QStringLiteral("channelMixer%1").arg(n), page);
        channelMixer_[i]->setMinimumHeight(200);
        auto* label = new QLabel(tr("채널 %1").arg(n), page);
        label->setAlignment(Qt::AlignCenter);
        grid->addWidget(channelMixer_[i], 0, i, Qt::AlignHCenter);
        grid->addWidget(label, 1, i);
        connect(channelMixer_[i], &QSlider::valueChanged, this, [this, n](int v) {
            call(QStringLiteral("SetVolumeChannelMixer%1").arg(n), QString::number(v));
        });
    }
    grid->addWidget(noteLabel(tr("소스 채널마다 볼륨을 정합니다 (채널 레벨은 왼쪽 프리 미터). 이 프로그램은 모든 입력 소리를 "
                                 "스테레오로 받으므로 채널은 2개입니다."),
                              page),
                    0, 2, 2, 1);
    grid->setColumnStretch(2, 1);
    return page;
}

// Every control here is local and disabled, so nothing is sent and refresh does not visit the
// page. The table shows left and right of the master and the headphones against two source
// channels.
QWidget* AudioSettingsWindow::pageChannelMatrix()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(18, 16, 18, 16);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("프리셋"), page));
    auto* presets = new QComboBox(page);
    presets->addItems({tr("현재"), tr("기본값")});
    presets->setEnabled(false);
    top->addWidget(presets, 1);
    for (const QString& text : {tr("추가"), tr("지우기")}) {
        auto* button = new QPushButton(text, page);
        button->setEnabled(false);
        top->addWidget(button);
    }
    layout->addLayout(top);
    auto* table = new QTableWidget(4, 2, page);
    table->setHorizontalHeaderLabels({QStringLiteral("1"), QStringLiteral("2")});
    table->setVerticalHeaderLabels({tr("마스터 L"), tr("마스터 R"), tr("헤드폰 L"), tr("헤드폰 R")});
    table->setEnabled(false);
    layout->addWidget(table, 1);
    layout->addWidget(noteLabel(tr("채널 매트릭스(소스 채널 × 버스 채널, 최대 16x16)는 3단계입니다."), page));
    return page;
}

// Makes just the frame of the page. The bus rows depend on which buses are enabled, so
// rebuildBusMixer adds them, first during the refresh at the end of the constructor.
QWidget* AudioSettingsWindow::pageBusMixer()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(18, 16, 18, 16);
    busRowsLayout_ = new QVBoxLayout;
    // Placing the empty layout before the note keeps rows added later above it. It also ties the
    // layout to the page, which rebuildBusMixer gets back through parentWidget().
    layout->addLayout(busRowsLayout_);
    layout->addWidget(noteLabel(tr("버스마다 이 입력이 보내는 양과 버스 지정(버튼)을 정합니다. 스피커(음소거)는 모든 버스에 "
                                   "적용됩니다."),
                                page));
    layout->addStretch(1);
    return page;
}

// Makes the rows match the enabled buses, with the master as bus 0 in front. It only creates
// controls; refresh sets their values right afterwards, so call it from there while refreshing_ is
// set.
void AudioSettingsWindow::rebuildBusMixer()
{
    if (!busRowsLayout_)
        return;
    QList<int> wanted{0};
    for (int bus = 1; bus <= kAudioBuses; ++bus) {
        if (engine().audioBusEnabled(bus))
            wanted.append(bus);
    }
    // refresh runs on every state change, mostly with the same buses. Rebuilding then would delete
    // a slider while the user is dragging it, so the rows are replaced only when the list differs.
    if (wanted == busList_)
        return;
    busList_ = wanted;
    // takeAt hands over the layout item but does not delete it, and the widgets belong to the
    // page, not to the layout. Both have to be deleted here, or old rows would stay visible under
    // the new ones.
    while (QLayoutItem* item = busRowsLayout_->takeAt(0)) {
        if (QLayout* row = item->layout()) {
            while (QLayoutItem* control = row->takeAt(0)) {
                delete control->widget();
                delete control;
            }
        }
        // A row is itself a layout, so widget() is null for it, and deleting null does nothing.
        // Deleting the item then deletes the row layout.
        delete item->widget();
        delete item;
    }
    // The map still holds pointers to the deleted controls at this point. It has to be emptied
    // before anything reads it.
    busRowsByBus_.clear();
    QWidget* page = busRowsLayout_->parentWidget();
    for (const int bus : std::as_const(busList_)) {
        const QString letter = audioBusLetter(bus);
        auto* row = new QHBoxLayout;
        BusRow controls;
        controls.button = new QPushButton(letter, page);
        controls.button->setObjectName(QStringLiteral("busButton") + letter);
        controls.button->setCheckable(true);
        controls.button->setFixedSize(34, 26);
        controls.button->setAutoDefault(false);
        controls.slider = slider(Qt::Horizontal, 0, 100, QStringLiteral("busSlider") + letter, page);
        controls.label = valueLabel(QStringLiteral("busLabel") + letter, page);
        controls.label->setMinimumWidth(30);
        row->addWidget(controls.button);
        row->addWidget(controls.slider, 1);
        row->addWidget(controls.label);
        busRowsLayout_->addLayout(row);
        busRowsByBus_.insert(bus, controls);
        // The handler gets the label pointer by value, so it does not depend on the map, which is
        // emptied and refilled on a rebuild. Slider and label of a row are deleted together.
        QLabel* label = controls.label;
        // Switching a bus sends its letter as the value, while the volume below puts the letter
        // into the function name: for A they are AudioBusOn with "A" and SetVolumeBusMixerA with
        // the level.
        connect(controls.button, &QPushButton::toggled, this, [this, letter](bool on) {
            call(on ? QStringLiteral("AudioBusOn") : QStringLiteral("AudioBusOff"), letter);
        });
        connect(controls.slider, &QSlider::valueChanged, this, [this, letter, label](int v) {
            label->setText(QString::number(v));
            call(QStringLiteral("SetVolumeBusMixer") + letter, QString::number(v));
        });
    }
}

// Copies the engine's state into every control of the window. It may run at any time and as often
// as needed, since it sends nothing and skips sliders that already match.
void AudioSettingsWindow::refresh()
{
    const InputItem* item = input();
    // With the input gone there is nothing to show, so the controls keep their last values;
    // closing the window is left to inputsChanged.
    if (!master() && !item)
        return;
    // setValue and setChecked emit the same signals as a user's action. From here on call drops
    // them, so every way out below must clear the flag again, or the window would stop sending
    // changes.
    refreshing_ = true;
    const InputAudioSettings& audio = master() ? engine().state().audioMix.master : item->audio;
    // The master's gain is kept in the engine state itself, not in the gainDb of its audio
    // settings, which hold its other values.
    const double gain = master() ? engine().state().masterGainDb : audio.gainDb;
    setIfDiffers(gain_, gain * 10.0);
    // Written here as well as in the slider's handler: a slider that already matches emits
    // nothing, and on the first refresh its label would stay empty. This text also comes from the
    // engine's value, not from the rounded position.
    gainLabel_->setText(QStringLiteral("%1 dB").arg(one(gain)));
    autoGain_->setChecked(audio.autoGain);

    if (master()) {
        setWindowTitle(tr("오디오 설정: 마스터"));
    } else {
        setWindowTitle(tr("오디오 설정: %1 %2").arg(engine().numberOf(key_)).arg(item->title));
        const bool mono = audio.channelMode == InputAudioSettings::kChannelModeSeparateMono;
        channelMode_->setCurrentIndex(mono ? 1 : 0);
        channelGroup_->setVisible(mono);
        // Setting the slider already updates the spin box through its handler. The second call
        // covers the case where the slider did not move but the spin box still differs.
        setIfDiffers(delay_, audio.delayMs);
        setIfDiffers(delaySpin_, audio.delayMs);
        for (int i = 0; i < 2; ++i) {
            const std::size_t at = std::size_t(i);
            setIfDiffers(channelVolume_[i], audio.channelVolume[at]);
            channelVolumeLabel_[i]->setText(QString::number(std::lround(audio.channelVolume[at])));
            setIfDiffers(channelGain_[i], audio.channelGainDb[at] * 10.0);
            channelGainLabel_[i]->setText(QStringLiteral("%1 dB").arg(one(audio.channelGainDb[at])));
            setIfDiffers(channelMixer_[i], audio.channelMixer[at]);
        }
    }

    eqOn_->setChecked(audio.eq);
    for (int i = 0; i < 10; ++i) {
        // The engine keeps decibels, the slider tenths of them: -4.5 dB becomes -45. The label
        // takes the unscaled value.
        setIfDiffers(eqBand_[i], audio.eqDb[std::size_t(i)] * 10.0);
        eqLabel_[i]->setText(one(audio.eqDb[std::size_t(i)]));
    }
    compressorOn_->setChecked(audio.compressor);
    setIfDiffers(ratio_, audio.compressorRatio * 10.0);
    ratioLabel_->setText(QStringLiteral("%1:1").arg(one(audio.compressorRatio)));
    setIfDiffers(threshold_, audio.compressorThresholdDb * 10.0);
    thresholdLabel_->setText(QStringLiteral("%1 dB").arg(one(audio.compressorThresholdDb)));
    gateOn_->setChecked(audio.gate);
    setIfDiffers(gateThreshold_, audio.gateThresholdDb * 10.0);
    gateLabel_->setText(QStringLiteral("%1 dB").arg(one(audio.gateThresholdDb)));

    // The master's part ends here, because the headphone dial, the mixer boxes and the bus rows
    // below were made for inputs only. The flag is cleared on this path too.
    if (master()) {
        postMasterFader_->setChecked(engine().state().audioMix.headphonesPostMaster);
        refreshing_ = false;
        meters_->update();
        return;
    }

    // Must come before the loop, so that the map matches the enabled buses, and inside the
    // refreshing_ span, so that setting up fresh rows sends no commands.
    rebuildBusMixer();
    for (auto it = busRowsByBus_.cbegin(); it != busRowsByBus_.cend(); ++it) {
        const int bus = it.key();
        bool on = false;
        // The master's assignment has a flag of its own; the other buses share a bit mask in which
        // bus n is bit n - 1. A mask of 5, binary 101, switches on buses 1 and 3.
        if (bus == 0)
            on = item->sendToMaster;
        else if (bus <= kAudioBuses)
            on = (audio.busses >> (bus - 1)) & 1;
        it->button->setChecked(on);
        // Here the bus number is the index itself, with the master's level at 0, unlike the
        // shifted bit above. The range check keeps a bus outside the array from being read and
        // shows 0 for it.
        const double level = bus >= 0 && bus <= kAudioBuses ? audio.busVolume[std::size_t(bus)] : 0.0;
        setIfDiffers(it->slider, level);
        it->label->setText(QString::number(std::lround(level)));
    }
    setIfDiffers(headphones_, audio.headphonesVolume);
    visibleInMixer_->setChecked(audio.visibleInMixer);
    soloPfl_->setChecked(audio.soloPFL);
    metersPreFader_->setChecked(audio.metersPreFader);
    // Cleared after the last control is set; a line that sets a control below this point would
    // send its value to the engine.
    refreshing_ = false;
    // Repaints the meters because a state change can alter the mute flag they read, even when no
    // new levels arrive.
    meters_->update();
}

} // namespace tolv::ui

#include "moc_audiowindow.cpp"
