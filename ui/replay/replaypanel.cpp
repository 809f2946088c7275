#include "ui/replay/replaypanel.h"

#include "engine/engine.h"
#include "engine/model/replaytext.h"
#include "engine/replaysession.h"
#include "replay/replaymanager.h"
#include "ui/kit/panelcontext.h"
#include "ui/kit/panels.h"
#include "ui/replay/replayconfiguredialog.h"
#include "ui/replay/replayexportdialog.h"
#include "ui/replay/replayplaybyiddialog.h"
#include "ui/replay/replayscrubbar.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tolv::replay {

namespace {

const QColor kRed(255, 45, 61);
const QColor kHeaderGreen(60, 210, 110);

QColor green()
{
    return QColor(60, 210, 110).darker(160);
}

// The toolkit's item-view drag format: what the event table drags.
const QString kItemDrag = QStringLiteral("application/x-qabstractitemmodeldatalist");

// The general number form with 6 significant digits ("0.25", "-0.05").
QString number(double value)
{
    return QString::number(value, 'g', 6);
}

int clampedList(int list)
{
    return std::clamp(list, 0, kReplayLists - 1);
}

// An event list tab: a button that takes dropped events of the table.
class ListTabButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    std::function<void()> onDrop;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (event->mimeData()->hasFormat(kItemDrag))
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override
    {
        event->acceptProposedAction();
        if (onDrop)
            onDrop();
    }
};

void setTextIfChanged(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

} // namespace

ReplayPanel::ReplayPanel(ui::PanelContext& context, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , engine_(context.engine())
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme::palette().window);
    setPalette(pal);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    content->setMinimumWidth(980);
    scroll->setWidget(content);
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setSpacing(3);

    // 1. Filter row.
    auto* filterRow = new QHBoxLayout;
    filter_ = new QComboBox(this);
    filter_->setObjectName(QStringLiteral("replayFilter"));
    filter_->setEditable(true);
    filter_->setMinimumWidth(260);
    filter_->setToolTip(tr("이벤트 텍스트·태그로 목록 거르기"));
    filterRow->addWidget(filter_);
    QPushButton* search = button(QStringLiteral("🔍"), tr("검색"), 28);
    connect(search, &QPushButton::clicked, this, &ReplayPanel::rebuildTable);
    filterRow->addWidget(search);
    QPushButton* clearSearch = button(QStringLiteral("✖"), tr("검색 지우기"), 28);
    connect(clearSearch, &QPushButton::clicked, this, [this] { filter_->setEditText(QString()); });
    filterRow->addWidget(clearSearch);
    filterRow->addStretch();
    live_ = functionButton(tr("라이브"), QStringLiteral("ReplayLiveToggle"), QString(),
                           tr("라이브(빨강): 새 이벤트가 지금 시각 기준 / 꺼짐: 컨트롤러에 보이는 시각 기준"), 70);
    filterRow->addWidget(live_);
    rows->addLayout(filterRow);

    // 2. The 20 list tabs.
    auto* tabRow = new QHBoxLayout;
    tabRow->setSpacing(1);
    for (int i = 1; i <= kReplayLists; ++i) {
        auto* tab = new ListTabButton(QString::number(i), this);
        tab->setFixedSize(30, 20);
        tab->setFocusPolicy(Qt::NoFocus);
        tab->setStyleSheet(buttonStyle(theme::palette().button));
        tab->setAcceptDrops(true);
        connect(tab, &QPushButton::clicked, this, [this, i] { call(QStringLiteral("ReplaySelectEvents%1").arg(i)); });
        tab->onDrop = [this, i] { call(QStringLiteral("ReplayMoveSelectedEvent"), QString::number(i - 1)); };
        listTabs_.append(tab);
        tabRow->addWidget(tab);
    }
    tabRow->addStretch();
    rows->addLayout(tabRow);

    // 3. The event table.
    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("replayTable"));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    table_->setDragEnabled(true);
    table_->setDragDropMode(QAbstractItemView::DragOnly);
    table_->verticalHeader()->setDefaultSectionSize(20);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Column widths fit the first 100 rows and those on show, so that the
    // rebuild stays short for long lists.
    table_->horizontalHeader()->setResizeContentsPrecision(100);
    table_->setMinimumHeight(120);
    rows->addWidget(table_, 1);

    // 4. Mark row.
    auto* markRow = new QHBoxLayout;
    markRow->setSpacing(3);
    markRow->addWidget(new QLabel(tr("마크"), this));
    markRow->addWidget(functionButton(QStringLiteral("In"), QStringLiteral("ReplayMarkIn"), QString(),
                                      tr("현재 모드의 시각을 In으로 새 이벤트 시작"), 36));
    markRow->addWidget(functionButton(QStringLiteral("Out"), QStringLiteral("ReplayMarkOut"), QString(),
                                      tr("In으로 시작한 이벤트를 끝냄"), 40));
    for (int seconds : {5, 10, 20}) {
        markRow->addWidget(functionButton(QStringLiteral("-%1").arg(seconds), QStringLiteral("ReplayMarkInOut"),
                                          QString::number(seconds), tr("지난 %1초를 바로 이벤트로").arg(seconds), 36));
    }
    markRow->addSpacing(8);
    const QList<QPair<QString, QString>> channels = {{QStringLiteral("A|B"), QStringLiteral("ReplaySelectChannelAB")},
                                                     {QStringLiteral("A"), QStringLiteral("ReplaySelectChannelA")},
                                                     {QStringLiteral("B"), QStringLiteral("ReplaySelectChannelB")}};
    for (const auto& [text, function] : channels) {
        QPushButton* b = functionButton(text, function, QString(), QString(), text.size() == 1 ? 26 : 38);
        channelButtons_.append(b);
        markRow->addWidget(b);
    }
    markRow->addSpacing(8);
    cameraRow_ = new QHBoxLayout;
    cameraRow_->setSpacing(2);
    markRow->addLayout(cameraRow_);
    markRow->addSpacing(8);
    markRow->addWidget(
        functionButton(QStringLiteral("⇆"), QStringLiteral("ReplaySwapChannels"), QString(), tr("A와 B 맞바꾸기"), 30));
    quad_ = functionButton(tr("쿼드 뷰"), QStringLiteral("ReplayToggleQuadMode"), QString(),
                           tr("채널 C·D를 더해 4채널을 리플레이 멀티뷰에 2x2로"), 70);
    markRow->addWidget(quad_);
    QPushButton* exportButton = button(tr("클립 내보내기"), tr("이벤트를 영상 파일로 내보내기"), 96);
    connect(exportButton, &QPushButton::clicked, this, &ReplayPanel::openExport);
    markRow->addWidget(exportButton);
    markRow->addStretch();
    rows->addLayout(markRow);

    // 5. Transport row.
    auto* transport = new QHBoxLayout;
    transport->setSpacing(3);
    QPushButton* configure = button(QStringLiteral("⚙"), tr("인스턴트 리플레이 구성"), 30);
    connect(configure, &QPushButton::clicked, this, &ReplayPanel::openConfigure);
    transport->addWidget(configure);
    record_ = functionButton(QStringLiteral("●"), QStringLiteral("ReplayStartStopRecording"), QString(),
                             tr("리플레이 녹화 시작 / 정지"), 30);
    transport->addWidget(record_);
    recordLabel_ = new QLabel(this);
    recordLabel_->setObjectName(QStringLiteral("replayRecordLabel"));
    recordLabel_->setMinimumWidth(10);
    transport->addWidget(recordLabel_);
    playPause_ = functionButton(QStringLiteral("▶"), QStringLiteral("ReplayPlayPause"), QString(),
                                tr("현재 위치부터 재생 / 일시 정지"), 30);
    transport->addWidget(playPause_);
    transport->addWidget(
        functionButton(QStringLiteral("◀"), QStringLiteral("ReplayPlayBackward"), QString(), tr("거꾸로 재생"), 30));
    transport->addWidget(functionButton(QStringLiteral("⟳"), QStringLiteral("ReplayPlayLastEventToOutput"), QString(),
                                        tr("마지막 이벤트를 출력으로 재생 (끝나면 이전 입력으로 돌아감)"), 30));
    QPushButton* playEvents = button(tr("이벤트 재생"), tr("선택한 이벤트를 차례로 재생"), 80);
    connect(playEvents, &QPushButton::clicked, this, [this] {
        call(state().playEventsToOutput ? QStringLiteral("ReplayPlaySelectedEventToOutput")
                                        : QStringLiteral("ReplayPlaySelectedEvent"));
    });
    transport->addWidget(playEvents);
    playMenu_ = button(QStringLiteral("▾"), QString(), 20);
    connect(playMenu_, &QPushButton::clicked, this, &ReplayPanel::openPlayMenu);
    transport->addWidget(playMenu_);
    transport->addWidget(functionButton(QStringLiteral("|◀◀"), QStringLiteral("ReplayPlayPrevious"), QString(),
                                        tr("이전 이벤트·앵글"), 34));
    transport->addWidget(functionButton(QStringLiteral("▶▶|"), QStringLiteral("ReplayPlayNext"), QString(),
                                        tr("다음 이벤트·앵글"), 34));
    loop_ = button(tr("반복"), tr("이벤트 재생 반복"), 44);
    connect(loop_, &QPushButton::clicked, this, [this] {
        call(QStringLiteral("SetReplayProperty"),
             QStringLiteral("Loop,%1").arg(state().loop ? QStringLiteral("False") : QStringLiteral("True")));
    });
    transport->addWidget(loop_);
    music_ = button(QStringLiteral("♫"), tr("이벤트 재생 중 배경 음악"), 30);
    connect(music_, &QPushButton::clicked, this, [this] {
        call(QStringLiteral("SetReplayProperty"),
             QStringLiteral("Music,%1").arg(state().music ? QStringLiteral("False") : QStringLiteral("True")));
    });
    transport->addWidget(music_);
    for (int percent : {25, 33, 50, 75, 100}) {
        QPushButton* b = functionButton(QStringLiteral("%1%").arg(percent), QStringLiteral("ReplaySetSpeed"),
                                        number(percent / 100.0), QString(), 42);
        b->setProperty("speed", percent);
        speedButtons_.append(b);
        transport->addWidget(b);
    }
    speedSlider_ = new QSlider(Qt::Horizontal, this);
    speedSlider_->setObjectName(QStringLiteral("replaySpeedSlider"));
    speedSlider_->setRange(0, 100);
    speedSlider_->setFixedWidth(110);
    speedSlider_->setToolTip(tr("재생 속도 0~100% (마우스 휠로도 바꿈)"));
    connect(speedSlider_, &QSlider::valueChanged, this, [this](int value) {
        if (!refreshing_)
            call(QStringLiteral("ReplaySetSpeed"), number(value / 100.0));
    });
    transport->addWidget(speedSlider_);
    transport->addStretch();
    rows->addLayout(transport);

    // 6. Time row.
    auto* timeRow = new QHBoxLayout;
    zoom_ = button(QStringLiteral("🔍"), tr("위치 막대 확대 (최근 2분)"), 28);
    timeRow->addWidget(zoom_);
    timeLabel_ = new QLabel(QStringLiteral("00:00:00.00"), this);
    timeLabel_->setObjectName(QStringLiteral("replayTimeLabel"));
    timeLabel_->setFont(theme::uiFont(15, true));
    timeRow->addWidget(timeLabel_);
    timeRow->addSpacing(12);
    speedLabel_ = new QLabel(QStringLiteral("100%"), this);
    speedLabel_->setObjectName(QStringLiteral("replaySpeedLabel"));
    speedLabel_->setFont(theme::uiFont(13, true));
    timeRow->addWidget(speedLabel_);
    timeRow->addStretch();
    timeRow->addWidget(
        functionButton(QStringLiteral("▶▶|"), QStringLiteral("ReplayLive"), QString(), tr("라이브로 (가장 최근 프레임)"), 34));
    rows->addLayout(timeRow);

    // 7. The scrub bar.
    scrubBar_ = new ReplayScrubBar(this);
    scrubBar_->setObjectName(QStringLiteral("replayScrubBar"));
    scrubBar_->onSeek = [this](qint64 ms) { call(QStringLiteral("ReplaySetTimecode"), formatTimecode(ms)); };
    rows->addWidget(scrubBar_);
    connect(zoom_, &QPushButton::clicked, this, [this] {
        scrubBar_->setZoom(!scrubBar_->isZoomed());
        setButtonFace(zoom_, scrubBar_->isZoomed(), green());
    });

    // The table's handlers and the filter.
    connect(table_, &QTableWidget::itemSelectionChanged, this, &ReplayPanel::selectionChanged);
    connect(table_, &QWidget::customContextMenuRequested, this, &ReplayPanel::tableMenu);
    table_->viewport()->installEventFilter(this);
    connect(table_, &QTableWidget::cellChanged, this, &ReplayPanel::itemChanged);
    connect(filter_, &QComboBox::currentTextChanged, this, &ReplayPanel::rebuildTable);

    connect(&engine_, &Engine::replayChanged, this, &ReplayPanel::rebuildCameraButtons);
    connect(&engine_, &Engine::replayChanged, this, &ReplayPanel::rebuildTable);
    connect(&engine_, &Engine::replayChanged, this, &ReplayPanel::updateControls);
    connect(&engine_, &Engine::stateChanged, this, &ReplayPanel::updateControls);
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setInterval(100);
    connect(refreshTimer_, &QTimer::timeout, this, &ReplayPanel::updateTime);
    refreshTimer_->start();
    rebuildCameraButtons();
    rebuildTable();
    updateControls();
    hide();
}

const ReplayState& ReplayPanel::state() const
{
    return engine_.state().replay;
}

bool ReplayPanel::sessionOpen() const
{
    return state().active;
}

QPushButton* ReplayPanel::button(const QString& text, const QString& tooltip, int width)
{
    auto* b = new QPushButton(text, this);
    b->setFixedHeight(24);
    if (width > 0)
        b->setFixedWidth(width);
    if (!tooltip.isEmpty())
        b->setToolTip(tooltip);
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(buttonStyle(theme::palette().button));
    return b;
}

QPushButton* ReplayPanel::functionButton(const QString& text, const QString& function, const QString& value,
                                         const QString& tooltip, int width)
{
    QPushButton* b = button(text, tooltip, width);
    connect(b, &QPushButton::clicked, this, [this, function, value] { call(function, value); });
    return b;
}

QString ReplayPanel::buttonStyle(const QColor& face) const
{
    const theme::Palette& colours = theme::palette();
    return QStringLiteral("QPushButton { background: %1; color: white; border: 1px solid %2; padding: 0 4px; }"
                          "QPushButton:hover { border-color: %3; }")
        .arg(face.name(), colours.border.name(), colours.text.name());
}

void ReplayPanel::setButtonFace(QPushButton* button, bool on, const QColor& lit)
{
    const QString name = (on ? lit : theme::palette().button).name();
    if (button->property("face").toString() == name)
        return;
    button->setProperty("face", name);
    button->setStyleSheet(buttonStyle(QColor(name)));
}

void ReplayPanel::call(const QString& function, const QString& value)
{
    const FunctionResult result = context_.dispatch(function, QString(), value);
    if (!result.ok)
        emit message(tr("인스턴트 리플레이: %1").arg(result.message));
}

void ReplayPanel::openExport()
{
    auto* dialog = new ReplayExportDialog(engine_, manager, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void ReplayPanel::openConfigure()
{
    ReplayConfigureDialog dialog(engine_, manager, this);
    dialog.exec();
}

int ReplayPanel::cameraCount() const
{
    const auto& cameras = state().config.cameras;
    for (int n = kReplayCameras; n >= 3; --n) {
        if (cameras[size_t(n - 1)].kind != ReplayCameraSource::None)
            return n;
    }
    return 2;
}

void ReplayPanel::rebuildCameraButtons()
{
    const int count = cameraCount();
    const bool quad = state().quad;
    if (count == builtCameraCount_ && quad == builtQuad_)
        return;
    builtCameraCount_ = count;
    builtQuad_ = quad;
    cameraButtons_.clear();
    while (QLayoutItem* item = cameraRow_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const int channels = quad ? 4 : 2;
    for (int c = 0; c < channels; ++c) {
        const QString letter(QChar(u'A' + c));
        cameraRow_->addWidget(new QLabel(letter + QLatin1Char(':'), this));
        if (c < 2) {
            QPushButton* p = button(QStringLiteral("P"), tr("P 버튼 동작은 아직 확인하지 못해 비활성입니다"), 22);
            p->setEnabled(false);
            cameraRow_->addWidget(p);
        }
        for (int n = 1; n <= count; ++n) {
            QPushButton* b = functionButton(QString::number(n), QStringLiteral("Replay%1Camera%2").arg(letter).arg(n),
                                            QString(), tr("채널 %1 앵글 %2").arg(letter).arg(n), 22);
            b->setProperty("channel", c);
            b->setProperty("camera", n);
            cameraButtons_.append(b);
            cameraRow_->addWidget(b);
        }
        cameraRow_->addSpacing(6);
    }
}

void ReplayPanel::updateControls()
{
    if (!sessionOpen())
        return;
    const ReplayState& s = state();
    const int channel = currentChannel(s);
    // A channel switch or swap emits only stateChanged: the table must still
    // show the list the selection, Delete and Move act on.
    if (channel != tableChannel_ || clampedList(s.channels[size_t(channel)].list) != tableList_)
        rebuildTable();
    rebuildCameraButtons();
    refreshing_ = true;
    setButtonFace(live_, s.live, kRed);
    const int list = clampedList(s.channels[size_t(channel)].list);
    for (int i = 0; i < listTabs_.size(); ++i) {
        QPushButton* tab = listTabs_.at(i);
        setButtonFace(tab, i == list, green());
        const QString name = s.listNames[size_t(i)];
        const QString tip = name.isEmpty() ? tr("이벤트 목록 %1").arg(i + 1) : name;
        if (tab->toolTip() != tip)
            tab->setToolTip(tip);
    }
    setButtonFace(channelButtons_.at(0), s.channelMode == QLatin1String("AB"), green());
    setButtonFace(channelButtons_.at(1), s.channelMode == QLatin1String("A"), green());
    setButtonFace(channelButtons_.at(2), s.channelMode == QLatin1String("B"), green());
    for (QPushButton* b : std::as_const(cameraButtons_)) {
        const int c = b->property("channel").toInt();
        setButtonFace(b, s.channels[size_t(c)].camera == b->property("camera").toInt(), green());
    }
    setButtonFace(quad_, s.quad, green());
    setButtonFace(record_, s.recording, kRed);
    const ReplayChannel& ch = s.channels[size_t(channel)];
    const QString play = ch.playing ? QStringLiteral("⏸") : QStringLiteral("▶");
    if (playPause_->text() != play)
        playPause_->setText(play);
    setButtonFace(loop_, s.loop, green());
    setButtonFace(music_, s.music, green());
    const int percent = int(std::lround(ch.speed * 100));
    for (QPushButton* b : std::as_const(speedButtons_))
        setButtonFace(b, b->property("speed").toInt() == percent, green());
    if (speedSlider_->value() != percent)
        speedSlider_->setValue(percent);
    refreshing_ = false;
}

void ReplayPanel::updateTime()
{
    if (!sessionOpen() || !isVisible())
        return;
    const ReplayState& s = state();
    const ReplayChannel& ch = s.channels[size_t(currentChannel(s))];
    const ReplaySession* session = replaySession(engine_);
    const qint64 first = session ? session->replayFirstMs() : 0;
    const qint64 last = session ? session->replayLastMs() : 0;
    const qint64 shown = ch.positionMs >= 1 ? ch.positionMs : last;
    setTextIfChanged(timeLabel_, shown < 1 ? QStringLiteral("00:00:00.00") : displayTime(shown));
    double speed = ch.speed;
    if (ch.queueIndex >= 0 && ch.queueIndex < ch.queue.size())
        speed = ch.queue.at(ch.queueIndex).speed;
    setTextIfChanged(speedLabel_, QStringLiteral("%1%2%")
                                      .arg(ch.reverse ? QStringLiteral("-") : QString())
                                      .arg(std::lround(speed * 100)));
    scrubBar_->setRange(first, last);
    scrubBar_->setPosition(shown);
    QList<ReplayScrubBar::Span> spans;
    const ReplayEventList& list = s.lists[size_t(clampedList(ch.list))];
    spans.reserve(list.events.size());
    for (const ReplayEvent& e : list.events) {
        if (e.outMs >= e.inMs)
            spans.append({e.inMs, e.outMs});
    }
    scrubBar_->setEvents(spans);
    QString record;
    if (s.recording) {
        const qint64 left = manager ? manager->remainingSeconds() : 0;
        const QString remaining = QStringLiteral("%1:%2:%3")
                                      .arg(left / 3600, 2, 10, QLatin1Char('0'))
                                      .arg(left / 60 % 60, 2, 10, QLatin1Char('0'))
                                      .arg(left % 60, 2, 10, QLatin1Char('0'));
        record = QStringLiteral("%1  %2").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                              tr("%1 남음").arg(remaining));
    }
    setTextIfChanged(recordLabel_, record);
}

void ReplayPanel::wheelEvent(QWheelEvent* event)
{
    event->accept();
    const int delta = event->angleDelta().y();
    if (std::abs(delta) < 120 || !sessionOpen())
        return;
    call(QStringLiteral("ReplayChangeSpeed"), number((delta / 120) * 0.05));
}

void ReplayPanel::openPlayMenu()
{
    QMenu menu(this);
    const auto add = [this, &menu](const QString& text, const QString& function) {
        connect(menu.addAction(text), &QAction::triggered, this, [this, function] { call(function); });
    };
    add(tr("선택한 이벤트 재생"), QStringLiteral("ReplayPlaySelectedEvent"));
    add(tr("선택한 이벤트를 출력으로 재생"), QStringLiteral("ReplayPlaySelectedEventToOutput"));
    add(tr("모든 이벤트 재생"), QStringLiteral("ReplayPlayAllEvents"));
    add(tr("모든 이벤트를 출력으로 재생"), QStringLiteral("ReplayPlayAllEventsToOutput"));
    connect(menu.addAction(tr("ID로 재생...")), &QAction::triggered, this, [this] {
        ReplayPlayByIdDialog dialog(engine_, this);
        dialog.exec();
    });
    menu.addSeparator();
    add(tr("이벤트 재생 멈춤"), QStringLiteral("ReplayStopEvents"));
    menu.exec(playMenu_->mapToGlobal(QPoint(0, playMenu_->height())));
}

// The event table ------------------------------------------------------------

void ReplayPanel::rebuildTable()
{
    const ReplayState& s = state();
    const QString filterText = filter_->currentText().trimmed();
    if (filter_->count() != s.tags.size() + 1) {
        const QSignalBlocker block(filter_);
        const QString text = filter_->currentText();
        filter_->clear();
        filter_->addItem(QString());
        filter_->addItems(s.tags);
        filter_->setEditText(text);
    }
    refreshing_ = true;
    table_->setUpdatesEnabled(false);
    table_->clear();
    table_->setRowCount(0);
    const int cameras = cameraCount();
    table_->setColumnCount(6 + cameras);
    QStringList headers = {QStringLiteral("In"), QStringLiteral("Out"), tr("길이"), tr("속도")};
    for (int n = 1; n <= cameras; ++n) {
        const ReplayCameraSource& source = s.config.cameras[size_t(n - 1)];
        QString name;
        if (source.kind == ReplayCameraSource::Input) {
            if (const InputItem* input = engine_.input(source.inputKey))
                name = input->title;
        } else if (source.kind == ReplayCameraSource::Output) {
            name = tr("출력 %1").arg(source.output);
        }
        headers << (name.isEmpty() ? QString::number(n) : QStringLiteral("%1 %2").arg(n).arg(name));
    }
    headers << tr("태그") << tr("텍스트");
    table_->setHorizontalHeaderLabels(headers);
    const int greenCamera = std::clamp(s.channels[0].camera, 1, cameras);
    table_->horizontalHeaderItem(3 + greenCamera)->setForeground(kHeaderGreen);

    const int channel = currentChannel(s);
    const int listIndex = clampedList(s.channels[size_t(channel)].list);
    const ReplayEventList& list = s.lists[size_t(listIndex)];
    QList<const ReplayEvent*> shown;
    shown.reserve(list.events.size());
    for (const ReplayEvent& e : list.events) {
        const bool match = filterText.isEmpty() || e.text.contains(filterText, Qt::CaseInsensitive)
            || std::any_of(e.tags.cbegin(), e.tags.cend(),
                           [&](const QString& tag) { return tag.compare(filterText, Qt::CaseInsensitive) == 0; })
            || eventIdText(e.id, s.idDigits).contains(filterText);
        if (match)
            shown.append(&e);
    }
    table_->setRowCount(int(shown.size()));
    // Each new item would announce itself to the view and the headers one
    // by one; they are told once after the fill instead.
    const bool blocked = table_->model()->blockSignals(true);
    const QSet<int> selected(list.selected.cbegin(), list.selected.cend());
    const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
    QItemSelection selection;
    for (int row = 0; row < shown.size(); ++row) {
        const ReplayEvent& e = *shown.at(row);
        auto* header = new QTableWidgetItem(eventIdText(e.id, s.idDigits));
        header->setData(Qt::UserRole, e.id);
        table_->setVerticalHeaderItem(row, header);
        const bool open = e.outMs < e.inMs;
        QStringList texts = {displayTime(e.inMs), open ? QString() : displayTime(e.outMs),
                             open ? QString() : displayDuration(e.outMs - e.inMs), speedText(e.speed)};
        for (int n = 1; n <= cameras; ++n)
            texts << e.angles[size_t(n - 1)];
        texts << e.tags.join(QStringLiteral(", ")) << e.text;
        const bool red = e.id == s.markInEventId;
        for (int column = 0; column < texts.size(); ++column) {
            auto* item = new QTableWidgetItem(texts.at(column));
            const bool angle = column >= 4 && column < 4 + cameras;
            item->setFlags(angle ? flags | Qt::ItemIsUserCheckable : flags);
            if (angle)
                item->setCheckState(e.cameras & (1u << (column - 4)) ? Qt::Checked : Qt::Unchecked);
            if (red)
                item->setForeground(kRed);
            table_->setItem(row, column, item);
        }
        if (selected.contains(e.id)) {
            const QModelIndex index = table_->model()->index(row, 0);
            selection.select(index, index);
        }
    }
    if (!selection.isEmpty())
        table_->selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    table_->model()->blockSignals(blocked);
    if (!shown.isEmpty())
        table_->verticalHeader()->headerDataChanged(Qt::Vertical, 0, int(shown.size()) - 1);
    table_->viewport()->update();
    table_->resizeColumnsToContents();
    table_->setUpdatesEnabled(true);
    tableChannel_ = channel;
    tableList_ = listIndex;
    refreshing_ = false;
}

int ReplayPanel::rowEventId(int row) const
{
    const QTableWidgetItem* header = table_->verticalHeaderItem(row);
    return header ? header->data(Qt::UserRole).toInt() : -1;
}

QList<int> ReplayPanel::selectedIds() const
{
    QSet<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    QList<int> ids;
    for (int row : std::as_const(rows))
        ids.append(rowEventId(row));
    std::sort(ids.begin(), ids.end());
    return ids;
}

void ReplayPanel::selectionChanged()
{
    if (refreshing_)
        return;
    const QList<int> ids = selectedIds();
    if (ids.isEmpty())
        return;
    QStringList parts;
    for (int id : ids)
        parts << QString::number(id);
    refreshing_ = true;
    call(QStringLiteral("ReplaySelectEventsByID"), parts.join(QLatin1Char(',')));
    refreshing_ = false;
}

bool ReplayPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table_->viewport()
        && (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && table_->indexAt(mouse->position().toPoint()).isValid()) {
            // After the view has handled it, so the selection is the new one.
            const bool twice = event->type() == QEvent::MouseButtonDblClick;
            QTimer::singleShot(0, this, [this, twice] { twice ? cellDoubleClicked() : cellClicked(); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ReplayPanel::cellClicked()
{
    if (refreshing_)
        return;
    QSet<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    if (rows.size() == 1)
        call(QStringLiteral("ReplayJumpToSelectedInPoint"));
}

void ReplayPanel::cellDoubleClicked()
{
    if (state().doubleClickPlay)
        call(QStringLiteral("ReplayPlaySelectedEventToOutput"));
}

void ReplayPanel::itemChanged(int row, int column)
{
    if (refreshing_)
        return;
    const QTableWidgetItem* changed = table_->item(row, column);
    if (!changed || !(changed->flags() & Qt::ItemIsUserCheckable))
        return;
    const int cameras = cameraCount();
    QStringList angles;
    for (int n = 1; n <= cameras; ++n) {
        const QTableWidgetItem* cell = table_->item(row, 3 + n);
        if (cell && cell->checkState() == Qt::Checked)
            angles << QString::number(n);
    }
    if (angles.isEmpty()) {
        // An event keeps at least one angle: undo the untick.
        rebuildTable();
        return;
    }
    call(QStringLiteral("ReplaySetEventCamerasByID"),
         QStringLiteral("%1,%2").arg(rowEventId(row)).arg(angles.join(QLatin1Char(','))));
}

void ReplayPanel::tableMenu(const QPoint& pos)
{
    const ReplayState& s = state();
    const QModelIndex index = table_->indexAt(pos);
    const bool onCell = index.isValid() && index.row() >= 0 && index.column() >= 0;
    const int cameras = cameraCount();
    const int row = index.row();
    const int column = index.column();
    const int eventId = onCell ? rowEventId(row) : -1;
    QMenu menu(this);
    const auto add = [this](QMenu* m, const QString& text, const QString& function, const QString& value = QString()) {
        QAction* action = m->addAction(text);
        connect(action, &QAction::triggered, this, [this, function, value] { call(function, value); });
        return action;
    };
    if (onCell && column >= 4 && column < 4 + cameras) {
        const int angle = column - 3;
        const QString current = table_->item(row, column) ? table_->item(row, column)->text() : QString();
        connect(menu.addAction(tr("앵글 %1 텍스트...").arg(angle)), &QAction::triggered, this,
                [this, angle, current, eventId] {
                    bool ok = false;
                    const QString text =
                        QInputDialog::getText(this, tr("앵글 텍스트"), tr("텍스트:"), QLineEdit::Normal, current, &ok);
                    if (ok)
                        call(QStringLiteral("ReplaySetEventTextCameraByID"),
                             QStringLiteral("%1,%2,%3").arg(eventId).arg(angle).arg(text));
                });
    }
    if (onCell && column == 4 + cameras && !s.tags.isEmpty()) {
        QStringList eventTags;
        for (const ReplayEventList& l : s.lists) {
            const auto it = std::find_if(l.events.cbegin(), l.events.cend(),
                                         [eventId](const ReplayEvent& e) { return e.id == eventId; });
            if (it != l.events.cend()) {
                eventTags = it->tags;
                break;
            }
        }
        QMenu* tags = menu.addMenu(tr("태그"));
        for (const QString& tag : s.tags) {
            QAction* action = tags->addAction(tag);
            action->setCheckable(true);
            action->setChecked(eventTags.contains(tag));
            connect(action, &QAction::toggled, this, [this, eventId, eventTags, tag](bool on) {
                QStringList next = eventTags;
                if (on)
                    next.append(tag);
                else
                    next.removeAll(tag);
                call(QStringLiteral("SetReplayProperty"),
                     QStringLiteral("EventTags,%1,%2").arg(eventId).arg(next.join(QLatin1Char(';'))));
            });
        }
    }
    if (onCell) {
        connect(menu.addAction(tr("텍스트...")), &QAction::triggered, this, [this] {
            bool ok = false;
            const QString text = QInputDialog::getText(this, tr("이벤트 텍스트"), tr("텍스트:"), QLineEdit::Normal,
                                                       QString(), &ok);
            if (ok)
                call(QStringLiteral("ReplaySetSelectedEventText"), text);
        });
        QMenu* speed = menu.addMenu(tr("속도"));
        add(speed, QStringLiteral("--"), QStringLiteral("ReplayUpdateSelectedSpeedDefault"));
        add(speed, tr("현재 속도"), QStringLiteral("ReplayUpdateSelectedSpeed"));
        for (int percent : {25, 33, 50, 75, 100}) {
            add(speed, QStringLiteral("%1%").arg(percent), QStringLiteral("ReplayUpdateSelectedSpeedFromValue"),
                number(percent / 100.0));
        }
        menu.addSeparator();
    }
    QAction* cut = menu.addAction(tr("잘라내기"));
    cut->setEnabled(onCell);
    connect(cut, &QAction::triggered, this, [this] {
        clipboardIds_ = selectedIds();
        clipboardCut_ = true;
    });
    QAction* copy = menu.addAction(tr("복사"));
    copy->setEnabled(onCell);
    connect(copy, &QAction::triggered, this, [this] {
        clipboardIds_ = selectedIds();
        clipboardCut_ = false;
    });
    QAction* paste = menu.addAction(tr("붙여넣기"));
    paste->setEnabled(!clipboardIds_.isEmpty());
    connect(paste, &QAction::triggered, this, [this] {
        QStringList ids;
        for (int id : std::as_const(clipboardIds_))
            ids << QString::number(id);
        const QString value = QStringLiteral("PasteEvents,%1,%2")
                                  .arg(clipboardCut_ ? QStringLiteral("Move") : QStringLiteral("Copy"))
                                  .arg(ids.join(QLatin1Char(';')));
        if (clipboardCut_)
            clipboardIds_.clear();
        call(QStringLiteral("SetReplayProperty"), value);
    });
    if (onCell) {
        add(&menu, tr("복제"), QStringLiteral("ReplayDuplicateSelectedEvent"));
        add(&menu, tr("삭제"), QStringLiteral("ReplayDeleteSelectedEvent"));
        add(&menu, tr("위로"), QStringLiteral("ReplayMoveSelectedEventUp"));
        add(&menu, tr("아래로"), QStringLiteral("ReplayMoveSelectedEventDown"));
        const auto lists = [&](const QString& title, const QString& function) {
            QMenu* sub = menu.addMenu(title);
            for (int i = 0; i < kReplayLists; ++i) {
                const QString name = s.listNames[size_t(i)];
                add(sub, name.isEmpty() ? QString::number(i + 1) : QStringLiteral("%1 %2").arg(i + 1).arg(name),
                    function, QString::number(i));
            }
        };
        lists(tr("목록으로 이동"), QStringLiteral("ReplayMoveSelectedEvent"));
        lists(tr("목록으로 복사"), QStringLiteral("ReplayCopySelectedEvent"));
        menu.addSeparator();
        add(&menu, tr("In을 현재 위치로"), QStringLiteral("ReplayUpdateSelectedInPoint"));
        add(&menu, tr("Out을 현재 위치로"), QStringLiteral("ReplayUpdateSelectedOutPoint"));
        add(&menu, tr("In으로 이동"), QStringLiteral("ReplayJumpToSelectedInPoint"));
        add(&menu, tr("Out으로 이동"), QStringLiteral("ReplayJumpToSelectedOutPoint"));
    }
    menu.exec(table_->viewport()->mapToGlobal(pos));
}

ui::PanelKind replayPanelKind()
{
    return {QStringLiteral("replayPanel"), QCoreApplication::translate("tolv::replay::ReplayPanel", "리플레이"),
            [](ui::PanelContext& context, QWidget* parent) -> QWidget* { return new ReplayPanel(context, parent); }};
}

} // namespace tolv::replay

#include "moc_replaypanel.cpp"
