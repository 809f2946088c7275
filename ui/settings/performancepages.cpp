/*
 * Builds two scrolling settings forms and moves values between their widgets and a Settings value.
 * A constructor only creates the widgets, in the order they appear; load then fills them, apply
 * writes them back, and the static carry copies the same settings from one value to another when
 * no page exists. The three must stay in step: a setting added to load and apply has to lie in a
 * group that carry copies. The helpers in the unnamed namespace serve the pages, and the adapter
 * text kept there is shared by the whole process; a performance page reads it while it is built.
 */
#include "ui/settings/performancepages.h"

#include "engine/settings/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tolv::ui {

namespace {

// Created on the first call and returned by reference, so setGraphicsAdapterText assigns to the
// same string that later calls read. It is empty until then.
QString& adapterText()
{
    static QString text;
    return text;
}

QString appName()
{
    return QCoreApplication::applicationName();
}

// The pages' frame: a frameless scroll area whose content resizes with it,
// without a horizontal scroll bar.
QWidget* frameContent(QScrollArea* page)
{
    page->setWidgetResizable(true);
    page->setFrameShape(QFrame::NoFrame);
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    page->setWidget(content);
    return content;
}

// The form has no parent yet: it belongs to a widget once the caller passes it to setLayout or
// addLayout.
QFormLayout* makeForm()
{
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return form;
}

// Word wrap matters here: the pages have no horizontal scroll bar, so a long note on one line
// would run past the visible width.
QLabel* greyNote(const QString& text)
{
    auto* note = new QLabel(text);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #6b737c;"));
    return note;
}

// A width of 0 leaves the size to the layout. The box is not editable, so its text is one of items
// and select has to pick among them.
QComboBox* combo(const QStringList& items, int width = 0)
{
    auto* box = new QComboBox;
    box->addItems(items);
    if (width > 0)
        box->setFixedWidth(width);
    return box;
}

// widgets in a row without margins, followed by a stretch.
QWidget* rowOf(std::initializer_list<QWidget*> widgets, int spacingBefore = -1)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    int i = 0;
    for (QWidget* widget : widgets) {
        // i is compared before the increment, so the spacer goes only between the first and the
        // second widget. With spacingBefore 40 and two widgets, the loop adds widget 0, a 40-pixel
        // spacer, then widget 1; the default -1 adds no spacer.
        if (i++ == 1 && spacingBefore >= 0)
            layout->addSpacing(spacingBefore);
        layout->addWidget(widget);
    }
    layout->addStretch();
    return row;
}

// findText gives -1 for a text that is not in the list, and max turns this into item 0. A stored
// "Fast" in the display methods gives -1, so "Auto" is selected, and the next apply writes "Auto".
// The match is exact and case-sensitive.
void select(QComboBox* box, const QString& text)
{
    box->setCurrentIndex(std::max(0, box->findText(text)));
}

void gap(QFormLayout* form, int pixels)
{
    form->addItem(new QSpacerItem(0, pixels, QSizePolicy::Minimum, QSizePolicy::Fixed));
}

} // namespace

// --- performance page ---------------------------------------------------------

PerformanceSettingsPage::PerformanceSettingsPage(QWidget* parent)
    : QScrollArea(parent)
{
    QWidget* content = frameContent(this);
    QFormLayout* form = makeForm();
    form->setContentsMargins(24, 18, 24, 18);
    content->setLayout(form);

    // 1. The graphics adapter.
    adapter_ = new QLineEdit(adapterText().isEmpty() ? tr("사용 중: (렌더러 정보 없음)") : adapterText());
    adapter_->setObjectName(QStringLiteral("graphicsAdapter"));
    adapter_->setReadOnly(true);
    auto* help = new QToolButton;
    help->setText(QStringLiteral("?"));
    help->setToolTip(tr("그래픽 어댑터 안내"));
    connect(help, &QToolButton::clicked, this, [this] {
        // One arg call replaces both %1 in the text, since they carry the same number.
        QMessageBox::information(this, tr("그래픽 어댑터"),
                                 tr("%1의 화면 합성에 쓰는 그래픽 카드입니다. 모니터가 연결된 그래픽 카드와 같아야 가장 "
                                    "빠릅니다. 그래픽 카드가 둘인 노트북은 운영체제의 그래픽 설정에서 %1에 고성능 GPU를 "
                                    "지정하세요.")
                                     .arg(appName()));
    });
    auto* adapterRow = new QWidget;
    auto* adapterLayout = new QHBoxLayout(adapterRow);
    adapterLayout->setContentsMargins(0, 0, 0, 0);
    adapterLayout->addWidget(adapter_, 1);
    adapterLayout->addWidget(help);
    form->addRow(tr("그래픽 어댑터:"), adapterRow);

    // 2 to 4. Capture.
    lowLatencyCapture_ = new QCheckBox(tr("낮은 지연 캡처"));
    lowLatencyCapture_->setToolTip(
        tr("카메라 입력 지연을 약 1프레임 줄이지만 GPU 부하가 크게 늘어납니다 (저장만: ZEVO 카메라 경로는 이미 최소 버퍼)"));
    form->addRow(lowLatencyCapture_);
    highInputMode_ = new QCheckBox(tr("높은 입력 성능 모드"));
    highInputMode_->setToolTip(tr("카메라가 8대를 넘고 입력이 많을 때 (저장만)"));
    auto* memoryNote = new QLabel(tr("3GB 이상 메모리 그래픽 카드 전용"));
    memoryNote->setStyleSheet(QStringLiteral("color: #1f5aa3;"));
    form->addRow(rowOf({highInputMode_, memoryNote}, 40));
    gap(form, 10);

    // 5 to 7. NDI discovery.
    ndiThumbnails_ = new QCheckBox(tr("NDI 소스를 찾을 때 미리보기 썸네일 표시"));
    ndiThumbnails_->setToolTip(tr("입력 추가 › NDI / OMT의 NDI® 목록에 소스마다 작은 그림을 보여 줍니다 (소스마다 낮은 "
                                  "대역폭으로 한 장)"));
    form->addRow(ndiThumbnails_);
    ndiExtraIps_ = new QLineEdit;
    ndiExtraIps_->setObjectName(QStringLiteral("ndiExtraIps"));
    ndiExtraIps_->setFixedWidth(290);
    // A placeholder shows only while the field is empty and is not part of its text, so an
    // untouched field is stored as empty.
    ndiExtraIps_->setPlaceholderText(QStringLiteral("192.168.1.20, 10.0.0.5"));
    ndiExtraIps_->setToolTip(tr("다른 서브넷에 있어 저절로 보이지 않는 컴퓨터의 IP 주소 (쉼표로 구분). 그 컴퓨터의 NDI "
                                "소스도 목록에 나옵니다."));
    form->addRow(tr("NDI 소스를 더 찾을 주소:"), ndiExtraIps_);
    ndiGroups_ = new QLineEdit;
    ndiGroups_->setObjectName(QStringLiteral("ndiGroups"));
    ndiGroups_->setFixedWidth(290);
    ndiGroups_->setPlaceholderText(QStringLiteral("public"));
    ndiGroups_->setToolTip(tr("NDI 그룹을 나눈 네트워크에서 찾을 그룹 (쉼표로 구분, 비우면 기본 그룹)."));
    form->addRow(tr("NDI 그룹:"), ndiGroups_);

    // 8 to 11. System, status bar and display.
    disableWindowsUpdate_ = new QCheckBox(tr("%1 실행 중 Windows 업데이트 끄기").arg(appName()));
    // The user can't change the box, but load still sets it and apply still reads it, so the
    // stored value survives a round trip.
    disableWindowsUpdate_->setEnabled(false);
    disableWindowsUpdate_->setToolTip(
        tr("저장만: Windows 업데이트 서비스를 바꾸려면 관리자 권한이 필요해 %1은 시스템 설정을 바꾸지 않습니다")
            .arg(appName()));
    form->addRow(disableWindowsUpdate_);
    gpuCpuAlerts_ = new QCheckBox(tr("GPU / CPU 경고 표시"));
    gpuCpuAlerts_->setToolTip(tr("렌더 시간이 30 ms 또는 전체 CPU가 75 %를 5초 넘게 넘으면 상태 표시줄에 빨간 경고"));
    form->addRow(gpuCpuAlerts_);
    statusNetwork_ = new QCheckBox(tr("상태 표시줄에 네트워크 표시"));
    statusNetwork_->setToolTip(tr("유선 LAN·Wi-Fi·모바일 연결마다 상태(빠진 케이블은 회색)와 받기/보내기 속도를 상태 "
                                  "표시줄 오른쪽에 표시. 클릭하면 연결별 그래프와 지연을 보는 네트워크 상태 창"));
    form->addRow(statusNetwork_);
    displayMethod_ = combo(displayMethods(), 290);
    displayMethod_->setToolTip(tr("Preview·Output·전체 화면 표시 방식 (녹화·송출에는 영향 없음; 저장만)"));
    form->addRow(tr("표시 방법:"), displayMethod_);

    // 12 to 17. The advanced rows, each label and field kept as advanced.
    const auto advancedRow = [this, form](const QString& label, QWidget* field) {
        // The label is a widget of its own because hiding the field alone would leave its text on
        // the page; both go into advanced_ and are shown or hidden together.
        auto* text = new QLabel(label);
        text->setBuddy(field);
        form->addRow(text, field);
        advanced_ << text << field;
    };
    clockAdjust_ = new QSpinBox;
    // The spin box clamps to this range: a stored 150000 loads as 100000, and apply then writes
    // 100000.
    clockAdjust_->setRange(-100000, 100000);
    clockAdjust_->setToolTip(tr("마스터 시계와 외부 장비 시계의 차이 보정 (시계가 느리면 +, 빠르면 −; 저장만)"));
    advancedRow(tr("시계 조정:"), rowOf({clockAdjust_, new QLabel(tr("ms (1시간당)"))}));
    QStringList adapters{QStringLiteral("Default")};
    if (!adapterText().isEmpty()) {
        // Cuts off the part before the name: in "사용 중: GPU 0" the first ": " is at 4, so mid(6)
        // gives "GPU 0". Without a separator the whole text is the name, and with no adapter text
        // "Default" stays the only choice.
        const int colon = int(adapterText().indexOf(QLatin1String(": ")));
        adapters << (colon >= 0 ? adapterText().mid(colon + 2) : adapterText());
    }
    renderAdapter_ = combo(adapters);
    advancedRow(tr("렌더 그래픽 어댑터:"), renderAdapter_);
    // These item texts are also the stored values, so they stay untranslated: select compares them
    // with the text in the settings.
    outputFormat_ = combo({QStringLiteral("RGB32"), QStringLiteral("ARGB32"), QStringLiteral("YUY2"), QStringLiteral("UYVY")});
    advancedRow(tr("출력 형식:"), outputFormat_);
    videoRenderer_ = combo({QStringLiteral("VMR9"), QStringLiteral("EVR")});
    advancedRow(tr("비디오 렌더러:"), videoRenderer_);
    // The setting is a number and the items are its decimal text: load converts with
    // QString::number and apply with toInt. A stored 3 has no item and shows as 0.
    previewSkip_ = combo({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5"),
                          QStringLiteral("10")});
    advancedRow(tr("미리보기 프레임 건너뛰기:"), previewSkip_);
    priority_ = combo(priorities());
    priority_->setToolTip(tr("%1 프로세스의 우선 순위 (확인을 누르면 바로 적용)").arg(appName()));
    advancedRow(tr("응용 프로그램 우선 순위:"), priority_);

    // 18. The ten advanced check boxes.
    const auto advancedBox = [this, form](const QString& text) {
        auto* box = new QCheckBox(text);
        form->addRow(box);
        advanced_ << box;
        return box;
    };
    yuvRange_ = advancedBox(tr("YUV 입력의 16-235를 0-255로 자동 변환 (사용 중)"));
    disableInputEffects_ = advancedBox(tr("입력 창에서 효과 끄기"));
    flipExFullscreen_ = advancedBox(tr("FlipEx (전체 화면)"));
    flipExPreview_ = advancedBox(tr("FlipEx (미리보기)"));
    syncRefresh_ = advancedBox(tr("출력을 화면 주사율에 맞춤"));
    gtSurfaceLock_ = advancedBox(tr("GT 표면 잠금"));
    memoryLock_ = advancedBox(tr("메모리 잠금"));
    highPower_ = advancedBox(tr("고성능 모드"));
    optimus_ = advancedBox(tr("Optimus 그래픽 호환"));
    feim_ = advancedBox(tr("NDI 오류 인코더 격리 모드"));

    // 19 and 20. The notes.
    QLabel* advancedNote =
        greyNote(tr("고급 항목은 응용 프로그램 우선 순위만 적용되고 나머지는 저장만 합니다 (DirectShow·VMR9 출력 경로가 "
                    "없음)."));
    form->addRow(advancedNote);
    // This note explains only the advanced rows, so it is hidden with them; the one below is not
    // added and stays visible.
    advanced_ << advancedNote;
    form->addRow(greyNote(tr("적용되는 항목: NDI 썸네일·찾을 주소·그룹, GPU / CPU 경고 표시, 상태 표시줄에 네트워크 표시. "
                             "나머지는 공장값으로 저장되며, 해당 기능(카메라 지연·표시 방식)과 함께 동작합니다.")));
}

// Sets each widget that stands for a setting. adapter_ is left out, because its text comes from
// the process-wide adapter text and not from settings.
void PerformanceSettingsPage::load(const Settings& settings)
{
    const Settings::Performance& p = settings.performance;
    lowLatencyCapture_->setChecked(p.lowLatencyCapture);
    highInputMode_->setChecked(p.highInputMode);
    ndiThumbnails_->setChecked(p.ndiThumbnails);
    // These two live in the ndi group, not in performance, which is why carry copies both groups.
    ndiExtraIps_->setText(settings.ndi.extraIps);
    ndiGroups_->setText(settings.ndi.groups);
    disableWindowsUpdate_->setChecked(p.disableWindowsUpdate);
    gpuCpuAlerts_->setChecked(p.gpuCpuAlerts);
    statusNetwork_->setChecked(p.statusNetwork);
    select(displayMethod_, p.displayMethod);
    clockAdjust_->setValue(p.clockAdjustMs);
    select(renderAdapter_, p.renderAdapter);
    select(outputFormat_, p.outputFormat);
    select(videoRenderer_, p.videoRenderer);
    select(previewSkip_, QString::number(p.previewSkip));
    select(priority_, p.priority);
    yuvRange_->setChecked(p.yuvRange);
    disableInputEffects_->setChecked(p.disableInputEffects);
    flipExFullscreen_->setChecked(p.flipExFullscreen);
    flipExPreview_->setChecked(p.flipExPreview);
    syncRefresh_->setChecked(p.syncRefresh);
    gtSurfaceLock_->setChecked(p.gtSurfaceLock);
    memoryLock_->setChecked(p.memoryLock);
    highPower_->setChecked(p.highPower);
    optimus_->setChecked(p.optimus);
    feim_->setChecked(p.feim);
}

// Writes only what the page shows and leaves the rest of settings alone, so several pages can
// apply to one value in turn.
void PerformanceSettingsPage::apply(Settings& settings) const
{
    Settings::Performance& p = settings.performance;
    p.lowLatencyCapture = lowLatencyCapture_->isChecked();
    p.highInputMode = highInputMode_->isChecked();
    p.ndiThumbnails = ndiThumbnails_->isChecked();
    // Only the outer white space goes; the text around the commas stays as typed: " studio, public
    // " becomes "studio, public".
    settings.ndi.extraIps = ndiExtraIps_->text().trimmed();
    settings.ndi.groups = ndiGroups_->text().trimmed();
    p.disableWindowsUpdate = disableWindowsUpdate_->isChecked();
    p.gpuCpuAlerts = gpuCpuAlerts_->isChecked();
    p.statusNetwork = statusNetwork_->isChecked();
    p.displayMethod = displayMethod_->currentText();
    p.clockAdjustMs = clockAdjust_->value();
    p.renderAdapter = renderAdapter_->currentText();
    p.outputFormat = outputFormat_->currentText();
    p.videoRenderer = videoRenderer_->currentText();
    bool ok = false;
    const int skip = previewSkip_->currentText().toInt(&ok);
    // An item text that is no number, or no selection at all, is stored as 0.
    p.previewSkip = ok ? skip : 0;
    p.priority = priority_->currentText();
    p.yuvRange = yuvRange_->isChecked();
    p.disableInputEffects = disableInputEffects_->isChecked();
    p.flipExFullscreen = flipExFullscreen_->isChecked();
    p.flipExPreview = flipExPreview_->isChecked();
    p.syncRefresh = syncRefresh_->isChecked();
    p.gtSurfaceLock = gtSurfaceLock_->isChecked();
    p.memoryLock = memoryLock_->isChecked();
    p.highPower = highPower_->isChecked();
    p.optimus = optimus_->isChecked();
    p.feim = feim_->isChecked();
}

// Copies whole groups, so a new field in either needs no change here; a field that apply writes to
// a third group does.
void PerformanceSettingsPage::carry(const Settings& from, Settings& to)
{
    to.performance = from.performance;
    to.ndi = from.ndi;
}

// "Auto" must stay first: item 0 is what select falls back to for an unknown stored text.
QStringList PerformanceSettingsPage::displayMethods()
{
    return {QStringLiteral("Auto"), QStringLiteral("LowLatency"), QStringLiteral("Smooth"), QStringLiteral("Legacy")};
}

// "Normal" stands before "Idle", out of rank, so an unknown stored text selects the normal
// priority and not the lowest.
QStringList PerformanceSettingsPage::priorities()
{
    return {QStringLiteral("Normal"), QStringLiteral("Idle"), QStringLiteral("High"), QStringLiteral("BelowNormal"),
            QStringLiteral("AboveNormal")};
}

void PerformanceSettingsPage::setGraphicsAdapterText(const QString& text)
{
    adapterText() = text;
}

QString PerformanceSettingsPage::graphicsAdapterText()
{
    return adapterText();
}

// --- decoder page -------------------------------------------------------------

DecodersSettingsPage::DecodersSettingsPage(QWidget* parent)
    : QScrollArea(parent)
{
    QWidget* content = frameContent(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 18, 24, 18);
    QFormLayout* form = makeForm();
    layout->addLayout(form);

    form->addRow(new QLabel(tr("<b>선호하는 디인터레이싱:</b>")));
    const QString deinterlaceTip = tr("Blend = 두 필드 섞기(빠른 움직임에 잔상), Discard = 첫 필드만(잔상 없음, 세로 해상도 "
                                      "절반). 프로그레시브 마스터 형식에서만 적용 (디인터레이스 처리는 입력 영상 처리와 함께, "
                                      "지금은 저장만)");
    deinterlaceCamera_ = combo(deinterlaceModes(), 290);
    deinterlaceCamera_->setToolTip(deinterlaceTip);
    form->addRow(tr("카메라:"), rowOf({deinterlaceCamera_}));
    deinterlacePlayback_ = combo(deinterlaceModes(), 290);
    deinterlacePlayback_->setToolTip(deinterlaceTip);
    form->addRow(tr("비디오 재생:"), rowOf({deinterlacePlayback_}));
    gap(form, 12);

    form->addRow(new QLabel(tr("<b>FFMPEG:</b>")), new QLabel(tr("FFMPEG 디코더로 재생할 파일 형식 (예: *.mov, *.qt, *.mxf)")));
    ffmpegExtensions_ = new QLineEdit;
    ffmpegExtensions_->setToolTip(tr("%1은 모든 비디오·오디오 파일을 FFmpeg로 디코드합니다. 목록은 저장만 합니다.").arg(appName()));
    form->addRow(ffmpegExtensions_);

    const QString directShowNote =
        tr("%1은 DirectShow 디코더를 쓰지 않습니다 (Windows·macOS 모두 FFmpeg). 값은 저장만 합니다.").arg(appName());
    form->addRow(new QLabel(tr("<b>DirectShow:</b>")));
    const auto decoderRow = [form, &directShowNote](const QString& label) {
        // directShowNote is captured by reference, which holds because the lambda is used only
        // while the constructor runs. tr is static, so it needs no this. The button is not kept in
        // a member, as it has no value to load or store.
        QComboBox* box = combo({QStringLiteral("Auto")}, 290);
        box->setEnabled(false);
        box->setToolTip(directShowNote);
        auto* registerButton = new QPushButton(tr("등록"));
        registerButton->setFixedWidth(126);
        registerButton->setEnabled(false);
        registerButton->setToolTip(directShowNote);
        form->addRow(label, rowOf({box, registerButton}));
        return box;
    };
    mpeg2Video_ = decoderRow(tr("MPEG 2 비디오:"));
    useDeinterlacing_ = new QCheckBox(tr("%1 디인터레이싱 사용").arg(appName()));
    useDeinterlacing_->setEnabled(false);
    useDeinterlacing_->setToolTip(directShowNote);
    form->addRow(useDeinterlacing_);
    mpegAudio_ = decoderRow(tr("MPEG 오디오:"));
    x264Video_ = decoderRow(tr("x264 비디오:"));
    auto* filters = new QPushButton(tr("차단 필터 목록"));
    filters->setFixedWidth(290);
    filters->setEnabled(false);
    filters->setToolTip(directShowNote);
    form->addRow(tr("필터:"), rowOf({filters}));

    layout->addSpacing(10);
    layout->addWidget(greyNote(directShowNote));
    layout->addStretch();
}

// The DirectShow boxes hold the single item "Auto", so any stored text selects it. Disabled
// widgets still accept values set by code.
void DecodersSettingsPage::load(const Settings& settings)
{
    const Settings::Decoders& d = settings.decoders;
    select(deinterlaceCamera_, d.deinterlaceCamera);
    select(deinterlacePlayback_, d.deinterlacePlayback);
    ffmpegExtensions_->setText(d.ffmpegExtensions);
    select(mpeg2Video_, d.mpeg2Video);
    select(mpegAudio_, d.mpegAudio);
    select(x264Video_, d.x264Video);
    useDeinterlacing_->setChecked(d.useDeinterlacing);
}

// Disabled widgets are read as well, so each setting on the page ends up in settings whether or
// not the user could change it.
void DecodersSettingsPage::apply(Settings& settings) const
{
    Settings::Decoders& d = settings.decoders;
    d.deinterlaceCamera = deinterlaceCamera_->currentText();
    d.deinterlacePlayback = deinterlacePlayback_->currentText();
    d.ffmpegExtensions = ffmpegExtensions_->text().trimmed();
    d.mpeg2Video = mpeg2Video_->currentText();
    d.mpegAudio = mpegAudio_->currentText();
    d.x264Video = x264Video_->currentText();
    d.useDeinterlacing = useDeinterlacing_->isChecked();
}

// One group is enough, since apply writes nothing outside decoders.
void DecodersSettingsPage::carry(const Settings& from, Settings& to)
{
    to.decoders = from.decoders;
}

// Both deinterlacing boxes share this list, and "None" is their fallback for an unknown text.
QStringList DecodersSettingsPage::deinterlaceModes()
{
    return {QStringLiteral("None"), QStringLiteral("Blend"), QStringLiteral("Discard")};
}

} // namespace tolv::ui

#include "moc_performancepages.cpp"
