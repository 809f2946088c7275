/*
 * Shows the engine's replay state as wrapping rows of controls around an event table, and sends
 * user actions back as named engine functions through call. A command changes no widget itself:
 * the engine's replayChanged and stateChanged signals lead to rebuildCameraButtons, rebuildTable
 * and updateControls, which redraw from the state. A timer runs updateTime for the values that
 * move during playback or recording. While the shared flag refreshing_ is up, widget signals
 * raised by a refresh are not taken for user input. The rows must exist before the signals are
 * connected, because the refresh methods use their widgets.
 */
#include "ui/replay/replaypanel.h"

#include "engine/engine.h"
#include "engine/model/replaytext.h"
#include "engine/replaysession.h"
#include "replay/replaymanager.h"
#include "ui/kit/dialog.h"
#include "ui/kit/panelcontext.h"
#include "ui/kit/panels.h"
#include "ui/replay/flowrow.h"
#include "ui/replay/replayconfiguredialog.h"
#include "ui/replay/replayexportdialog.h"
#include "ui/replay/replayplaybyiddialog.h"
#include "ui/replay/replayscrubbar.h"
#include "ui/theme/panelbutton.h"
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

// Marks the live button, the running recorder and the event that a Mark In has started.
const QColor kRed(255, 45, 61);
// Colours the header of the angle that channel A shows.
const QColor kHeaderGreen(60, 210, 110);

// The lit face of the buttons: the header green with its brightness divided by 1.6, so the
// strongest component drops from 210 to about 131.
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

// The event table's columns: In, Out, length and speed, one per camera
// angle (angles counted from 1), then the tags and the text.
enum Column { InColumn, OutColumn, LengthColumn, SpeedColumn, FirstAngleColumn };

// Angles count from 1 and the four fixed columns take 0 to 3, so angle 1 is column 4 and angle 3
// is column 6.
int angleColumn(int angle)
{
    return FirstAngleColumn + angle - 1;
}

// The tags follow the last angle, so their place moves with the camera count: with 4 cameras this
// is angleColumn(5) = 8 and the text column is 9.
int tagsColumn(int cameras)
{
    return angleColumn(cameras + 1);
}

int textColumn(int cameras)
{
    return tagsColumn(cameras) + 1;
}

// The angle a column shows, or 0 for the other columns.
int columnAngle(int column, int cameras)
{
    // The inverse of angleColumn. With 4 cameras, column 6 gives angle 3, while column 8 holds the
    // tags and gives 0, which callers can test as false.
    return column >= FirstAngleColumn && column < tagsColumn(cameras) ? column - FirstAngleColumn + 1 : 0;
}

// Keeps a stored list number usable as an index into lists and listTabs_.
int clampedList(int list)
{
    return std::clamp(list, 0, kReplayLists - 1);
}

// The speed a channel plays at (a fast wind aside): the playing event's
// own while it plays one of its queue, else the channel's. The speed
// buttons, the slider and the read-out all show it, and the speed functions
// set it.
double shownSpeed(const ReplayChannel& ch)
{
    // A queue index outside the queue, such as -1, means that no queued event is playing; the
    // check also keeps at() within bounds.
    if (ch.queueIndex >= 0 && ch.queueIndex < ch.queue.size())
        return ch.queue.at(ch.queueIndex).speed;
    return ch.speed;
}

// An event list tab: a button that takes dropped events of the table.
class ListTabButton : public ui::PanelButton {
public:
    using ui::PanelButton::PanelButton;

    // Runs after a drop was accepted; left empty, the drop does nothing.
    std::function<void()> onDrop;

protected:
    // The check is on the format alone and the dragged data is not decoded. The drop acts on the
    // engine's selected events, which selectionChanged has already reported.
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

// The event table prefers its minimum height: the rows around it take what
// they need at the panel's width, the table takes the rest, and the panel
// scrolls only once the table is at its minimum.
class EventTable : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

    QSize sizeHint() const override { return {QTableWidget::sizeHint().width(), minimumHeight()}; }
};

// updateTime comes here ten times a second, so a label whose text has not changed is left alone.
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
    // The panel paints its own background in the theme's window colour instead of showing its
    // parent through.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme::palette().window);
    setPalette(pal);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the width of the viewport; without it the rows would keep their own
    // width and not wrap to the panel.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    outer->addWidget(scroll);
    // The rows wrap within the panel's width: the content is as narrow as
    // its widest group and scrolls only below that.
    auto* content = new QWidget(scroll);
    // The content widget is the one that scrolls, so the rows go into its layout and not into the
    // panel's outer one.
    scroll->setWidget(content);
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setSpacing(3);
    // These calls also create the member widgets, so they come before connectRefresh and the first
    // fill. The table alone has a stretch factor and takes the height that is left over.
    rows->addLayout(filterRow());
    rows->addLayout(listTabRow());
    rows->addWidget(eventTable(), 1);
    rows->addLayout(markRow());
    rows->addLayout(transportRow());
    rows->addLayout(timeRow());
    rows->addWidget(scrubBar());
    connectRefresh();
    // The first fill reads the state directly, since no engine signal may arrive soon. The public
    // manager pointer is set by the owner after construction, so nothing on this path may rely on
    // it.
    rebuildCameraButtons();
    rebuildTable();
    updateControls();
    // An explicitly hidden child stays hidden when its parent is shown, so the owner decides when
    // the panel appears. Until then updateTime returns at once.
    hide();
}

// The rows -------------------------------------------------------------------

FlowRow* ReplayPanel::filterRow()
{
    auto* row = new FlowRow;
    filter_ = new QComboBox(this);
    filter_->setObjectName(QStringLiteral("replayFilter"));
    filter_->setEditable(true);
    filter_->setMinimumWidth(260);
    filter_->setToolTip(tr("이벤트 텍스트·태그로 목록 거르기"));
    // Filtering happens while typing, as each change of the text rebuilds the table. Code that
    // alters the combo box from within rebuildTable has to block this signal.
    connect(filter_, &QComboBox::currentTextChanged, this, &ReplayPanel::rebuildTable);
    row->addWidget(filter_);
    QHBoxLayout* searching = row->addGroup();
    ui::PanelButton* search = button(QStringLiteral("🔍"), tr("검색"), 28);
    connect(search, &QAbstractButton::clicked, this, &ReplayPanel::rebuildTable);
    searching->addWidget(search);
    ui::PanelButton* clearSearch = button(QStringLiteral("✖"), tr("검색 지우기"), 28);
    // Emptying the text raises currentTextChanged, which rebuilds the table without the filter; no
    // direct call is needed.
    connect(clearSearch, &QAbstractButton::clicked, this, [this] { filter_->setEditText(QString()); });
    searching->addWidget(clearSearch);
    row->addStretch();
    live_ = sends(wordButton(tr("라이브"),
                             tr("라이브(빨강): 새 이벤트가 지금 시각 기준 / 꺼짐: 컨트롤러에 보이는 시각 기준"), 70),
                  QStringLiteral("ReplayLiveToggle"));
    row->addWidget(live_);
    return row;
}

FlowRow* ReplayPanel::listTabRow()
{
    auto* row = new FlowRow(1);
    // The select functions count lists from 1 and the move function from 0: tab 3 sends
    // ReplaySelectEvents3 on a click, but ReplayMoveSelectedEvent with \"2\" on a drop.
    for (int i = 1; i <= kReplayLists; ++i) {
        auto* tab = new ListTabButton(QString::number(i), this);
        tab->setFixedSize(30, 20);
        tab->setAcceptDrops(true);
        connect(tab, &QAbstractButton::clicked, this,
                [this, i] { call(QStringLiteral("ReplaySelectEvents%1").arg(i)); });
        tab->onDrop = [this, i] { call(QStringLiteral("ReplayMoveSelectedEvent"), QString::number(i - 1)); };
        // The position in listTabs_ is the list's index, which updateControls relies on to light
        // the tab and look up its name.
        listTabs_.append(tab);
        row->addWidget(tab);
    }
    row->addStretch();
    return row;
}

QTableWidget* ReplayPanel::eventTable()
{
    table_ = new EventTable(this);
    table_->setObjectName(QStringLiteral("replayTable"));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Texts are changed through the context menu. The tick boxes of the angle cells still work,
    // because they depend on the item's checkable flag and not on an editor.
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
    connect(table_, &QTableWidget::itemSelectionChanged, this, &ReplayPanel::selectionChanged);
    connect(table_, &QWidget::customContextMenuRequested, this, &ReplayPanel::tableMenu);
    // Mouse events of a scrolling view arrive at its viewport, so a filter on the table itself
    // would miss the clicks.
    table_->viewport()->installEventFilter(this);
    // This signal also fires when code changes a cell; itemChanged sorts out the ticks made by the
    // user.
    connect(table_, &QTableWidget::cellChanged, this, &ReplayPanel::itemChanged);
    return table_;
}

FlowRow* ReplayPanel::markRow()
{
    auto* row = new FlowRow(3);
    QHBoxLayout* marks = row->addGroup(3);
    marks->addWidget(new QLabel(tr("마크"), this));
    marks->addWidget(sends(button(QStringLiteral("In"), tr("현재 모드의 시각을 In으로 새 이벤트 시작"), 36),
                           QStringLiteral("ReplayMarkIn")));
    marks->addWidget(
        sends(button(QStringLiteral("Out"), tr("In으로 시작한 이벤트를 끝냄"), 40), QStringLiteral("ReplayMarkOut")));
    // The button \"-10\" sends ReplayMarkInOut with the value \"10\": the sign belongs to the
    // label, not to the value.
    for (int seconds : {5, 10, 20}) {
        marks->addWidget(
            sends(button(QStringLiteral("-%1").arg(seconds), tr("지난 %1초를 바로 이벤트로").arg(seconds), 36),
                  QStringLiteral("ReplayMarkInOut"), QString::number(seconds)));
    }
    row->addSpacing(8);
    QHBoxLayout* channels = row->addGroup(3);
    // The order is fixed: updateControls addresses these buttons as 0 for A|B, 1 for A and 2 for
    // B.
    const QList<QPair<QString, QString>> modes = {{QStringLiteral("A|B"), QStringLiteral("ReplaySelectChannelAB")},
                                                  {QStringLiteral("A"), QStringLiteral("ReplaySelectChannelA")},
                                                  {QStringLiteral("B"), QStringLiteral("ReplaySelectChannelB")}};
    for (const auto& [text, function] : modes) {
        ui::PanelButton* b = sends(button(text, QString(), text.size() == 1 ? 26 : 38), function);
        channelButtons_.append(b);
        channels->addWidget(b);
    }
    row->addSpacing(8);
    // The channels' camera buttons: rebuildCameraButtons fills it.
    cameraRow_ = new FlowRow(2);
    row->addRow(cameraRow_);
    row->addSpacing(8);
    QHBoxLayout* views = row->addGroup(3);
    views->addWidget(
        sends(button(QStringLiteral("⇆"), tr("A와 B 맞바꾸기"), 30), QStringLiteral("ReplaySwapChannels")));
    quad_ = sends(wordButton(tr("쿼드 뷰"), tr("채널 C·D를 더해 4채널을 리플레이 멀티뷰에 2x2로"), 70),
                  QStringLiteral("ReplayToggleQuadMode"));
    views->addWidget(quad_);
    ui::PanelButton* exportButton = wordButton(tr("클립 내보내기"), tr("이벤트를 영상 파일로 내보내기"), 96);
    connect(exportButton, &QAbstractButton::clicked, this, &ReplayPanel::openExport);
    views->addWidget(exportButton);
    row->addStretch();
    return row;
}

FlowRow* ReplayPanel::transportRow()
{
    // Buttons with a fixed function are wired through sends. Those whose function or value depends
    // on the current state use a lambda that reads the state at the moment of the click.
    auto* row = new FlowRow(3);
    QHBoxLayout* recording = row->addGroup(3);
    ui::PanelButton* configure = button(QStringLiteral("⚙"), tr("인스턴트 리플레이 구성"), 30);
    connect(configure, &QAbstractButton::clicked, this, &ReplayPanel::openConfigure);
    recording->addWidget(configure);
    record_ = sends(button(QStringLiteral("●"), tr("리플레이 녹화 시작 / 정지"), 30),
                    QStringLiteral("ReplayStartStopRecording"));
    recording->addWidget(record_);
    recordLabel_ = new QLabel(this);
    recordLabel_->setObjectName(QStringLiteral("replayRecordLabel"));
    // As wide as its longest text from the start: the controls after it
    // stay where they are when the recorder starts, so a click meant for
    // one of them never lands on another.
    const QString longest = recordText(QDateTime(QDate(2000, 10, 20), QTime(20, 0)), 100 * 3600);
    // The sample is a full date and time with 100:00:00 left, plus 4 pixels to spare; recordText
    // builds it, so a change to that text changes the width as well.
    recordLabel_->setFixedWidth(QFontMetrics(recordLabel_->font()).horizontalAdvance(longest) + 4);
    row->addWidget(recordLabel_);

    QHBoxLayout* playing = row->addGroup(3);
    playPause_ = sends(button(QStringLiteral("▶"), tr("현재 위치부터 재생 / 일시 정지"), 30),
                       QStringLiteral("ReplayPlayPause"));
    playing->addWidget(playPause_);
    playing->addWidget(sends(button(QStringLiteral("◀"), tr("거꾸로 재생"), 30), QStringLiteral("ReplayPlayBackward")));
    playing->addWidget(
        sends(button(QStringLiteral("⟳"), tr("마지막 이벤트를 출력으로 재생 (끝나면 이전 입력으로 돌아감)"), 30),
              QStringLiteral("ReplayPlayLastEventToOutput")));

    QHBoxLayout* events = row->addGroup(3);
    ui::PanelButton* playEvents = wordButton(tr("이벤트 재생"), tr("선택한 이벤트를 차례로 재생"), 80);
    // The output setting is read on the click, so changing it needs no new connection.
    connect(playEvents, &QAbstractButton::clicked, this, [this] {
        call(state().playEventsToOutput ? QStringLiteral("ReplayPlaySelectedEventToOutput")
                                        : QStringLiteral("ReplayPlaySelectedEvent"));
    });
    events->addWidget(playEvents);
    playMenu_ = button(QStringLiteral("▾"), tr("재생 메뉴"), 20);
    connect(playMenu_, &QAbstractButton::clicked, this, &ReplayPanel::openPlayMenu);
    events->addWidget(playMenu_);
    events->addWidget(
        sends(button(QStringLiteral("|◀◀"), tr("이전 이벤트·앵글"), 34), QStringLiteral("ReplayPlayPrevious")));
    events->addWidget(
        sends(button(QStringLiteral("▶▶|"), tr("다음 이벤트·앵글"), 34), QStringLiteral("ReplayPlayNext")));

    QHBoxLayout* options = row->addGroup(3);
    loop_ = wordButton(tr("반복"), tr("이벤트 재생 반복"), 44);
    // Sends the opposite of the present value and leaves the button's face alone. The face follows
    // once the engine has changed the state and updateControls runs, so a refused call does not
    // light it.
    connect(loop_, &QAbstractButton::clicked, this, [this] {
        call(QStringLiteral("SetReplayProperty"),
             QStringLiteral("Loop,%1").arg(state().loop ? QStringLiteral("False") : QStringLiteral("True")));
    });
    options->addWidget(loop_);
    music_ = button(QStringLiteral("♫"), tr("이벤트 재생 중 배경 음악"), 30);
    connect(music_, &QAbstractButton::clicked, this, [this] {
        call(QStringLiteral("SetReplayProperty"),
             QStringLiteral("Music,%1").arg(state().music ? QStringLiteral("False") : QStringLiteral("True")));
    });
    options->addWidget(music_);

    QHBoxLayout* speeds = row->addGroup(3);
    // The label is in percent, the function takes a fraction: 25 is sent as \"0.25\".
    for (int percent : {25, 33, 50, 75, 100}) {
        ui::PanelButton* b = sends(button(QStringLiteral("%1%").arg(percent), QString(), 42),
                                   QStringLiteral("ReplaySetSpeed"), number(percent / 100.0));
        // updateControls compares this whole percent with the speed that plays to find the button
        // to light.
        b->setProperty("speed", percent);
        speedButtons_.append(b);
        speeds->addWidget(b);
    }
    speedSlider_ = new QSlider(Qt::Horizontal, this);
    speedSlider_->setObjectName(QStringLiteral("replaySpeedSlider"));
    speedSlider_->setRange(0, 100);
    speedSlider_->setFixedWidth(110);
    speedSlider_->setToolTip(tr("재생 속도 0~100% (마우스 휠로도 바꿈)"));
    // setValue in updateControls raises this signal too. Without the guard a refresh would send
    // the rounded value back: a speed of 0.128 shows as 13 and would become 0.13.
    connect(speedSlider_, &QSlider::valueChanged, this, [this](int value) {
        if (!refreshing_)
            call(QStringLiteral("ReplaySetSpeed"), number(value / 100.0));
    });
    row->addWidget(speedSlider_);
    row->addStretch();
    return row;
}

FlowRow* ReplayPanel::timeRow()
{
    auto* row = new FlowRow;
    QHBoxLayout* readOuts = row->addGroup();
    zoom_ = button(QStringLiteral("🔍"), tr("위치 막대 확대 (최근 2분)"), 28);
    // The zoom belongs to the scrub bar and not to the engine's state, so no refresh repaints this
    // button and its face is set here.
    connect(zoom_, &QAbstractButton::clicked, this, [this] {
        scrubBar_->setZoom(!scrubBar_->isZoomed());
        setButtonFace(zoom_, scrubBar_->isZoomed(), green());
    });
    readOuts->addWidget(zoom_);
    timeLabel_ = new QLabel(QStringLiteral("00:00:00.00"), this);
    timeLabel_->setObjectName(QStringLiteral("replayTimeLabel"));
    timeLabel_->setFont(theme::uiFont(15, true));
    readOuts->addWidget(timeLabel_);
    row->addSpacing(12);
    speedLabel_ = new QLabel(QStringLiteral("100%"), this);
    speedLabel_->setObjectName(QStringLiteral("replaySpeedLabel"));
    speedLabel_->setFont(theme::uiFont(13, true));
    row->addWidget(speedLabel_);
    row->addStretch();
    row->addWidget(
        sends(button(QStringLiteral("▶▶|"), tr("라이브로 (가장 최근 프레임)"), 34), QStringLiteral("ReplayLive")));
    return row;
}

ReplayScrubBar* ReplayPanel::scrubBar()
{
    scrubBar_ = new ReplayScrubBar(this);
    scrubBar_->setObjectName(QStringLiteral("replayScrubBar"));
    // The bar reports a position in milliseconds, while the engine function takes a timecode text.
    scrubBar_->onSeek = [this](qint64 ms) { call(QStringLiteral("ReplaySetTimecode"), formatTimecode(ms)); };
    return scrubBar_;
}

void ReplayPanel::connectRefresh()
{
    // Slots run in the order they were connected: the buttons and the table are rebuilt first,
    // then updateControls paints them.
    connect(&engine_, &Engine::replayChanged, this, &ReplayPanel::rebuildCameraButtons);
    connect(&engine_, &Engine::replayChanged, this, &ReplayPanel::rebuildTable);
    connect(&engine_, &Engine::replayChanged, this, &ReplayPanel::updateControls);
    // This signal gets the lighter refresh; updateControls rebuilds the table itself when the
    // channel or the list has changed.
    connect(&engine_, &Engine::stateChanged, this, &ReplayPanel::updateControls);
    refreshTimer_ = new QTimer(this);
    // Ten updates a second for the clock, the speed, the scrub bar and the recording text. The
    // timer keeps running while the panel is hidden, and updateTime drops those ticks.
    refreshTimer_->setInterval(100);
    connect(refreshTimer_, &QTimer::timeout, this, &ReplayPanel::updateTime);
    refreshTimer_->start();
}

const ReplayState& ReplayPanel::state() const
{
    // A reference and not a copy, so a change made by the engine shows through it at once. Lambdas
    // that run later call state() again instead of keeping values.
    return engine_.state().replay;
}

bool ReplayPanel::sessionOpen() const
{
    return state().active;
}

// All buttons made here are 24 pixels high, and an empty tooltip is not set.
ui::PanelButton* ReplayPanel::button(const QString& text, const QString& tooltip, int width)
{
    auto* b = new ui::PanelButton(text, this);
    b->setFixedSize(width, 24);
    if (!tooltip.isEmpty())
        b->setToolTip(tooltip);
    return b;
}

// The width is a lower bound: a word that needs 82 pixels gets 82 even if 70 was asked for, so a
// longer translation is not cut off.
ui::PanelButton* ReplayPanel::wordButton(const QString& word, const QString& tooltip, int width)
{
    ui::PanelButton* b = button(word, tooltip, width);
    b->setFixedWidth(std::max(width, b->fullTextWidth()));
    return b;
}

// Function and value are copied into the connection and stay fixed for the button's life.
// Returning the button lets callers create, wire and place it in one expression.
ui::PanelButton* ReplayPanel::sends(ui::PanelButton* button, const QString& function, const QString& value)
{
    connect(button, &QAbstractButton::clicked, this, [this, function, value] { call(function, value); });
    return button;
}

// Off is expressed by an invalid QColor, so one call both lights and clears the button.
void ReplayPanel::setButtonFace(ui::PanelButton* button, bool on, const QColor& lit)
{
    button->setLitColor(on ? lit : QColor());
}

// The panel's own commands all go through here; the dialogs it opens are given the engine instead.
// Success is silent because the result appears through the engine's signals, and a failure goes
// out as message.
void ReplayPanel::call(const QString& function, const QString& value)
{
    const FunctionResult result = context_.dispatch(function, QString(), value);
    if (result.ok)
        return;
    // A mark takes recorded pictures: before the replay recorder ever ran
    // there are none, and the engine's answer names only that, not the
    // recorder that is off nor where it is started.
    const ReplayState& s = state();
    // Covers the three mark functions, which share this prefix. Once something has been recorded,
    // lastMs is above 0 and a failed mark shows the engine's own answer, even with the recorder
    // stopped.
    if (function.startsWith(QLatin1String("ReplayMark")) && s.active && !s.recording && s.lastMs <= 0) {
        emit message(tr("인스턴트 리플레이: 리플레이 녹화기가 돌고 있지 않아 녹화된 것이 없습니다. 패널 아래쪽 재생 줄의 "
                        "● (리플레이 녹화 시작 / 정지)를 눌러 녹화를 시작하세요."));
        return;
    }
    emit message(tr("인스턴트 리플레이: %1").arg(result.message));
}

void ReplayPanel::openExport()
{
    // The dialog lives on the heap and outlives this call, so it deletes itself on closing;
    // otherwise closed dialogs would pile up as children of the panel.
    auto* dialog = new ReplayExportDialog(engine_, manager, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    ui::showActive(dialog);
}

void ReplayPanel::openConfigure()
{
    // exec runs its own event loop until the dialog closes. Engine signals still arrive in the
    // meantime, so the panel keeps refreshing behind it.
    ReplayConfigureDialog dialog(engine_, manager, this);
    dialog.exec();
}

// The highest configured camera decides, not the number of them: with cameras 1, 2 and 5 set the
// result is 5, so camera 5 keeps its own number. Below 3 the answer is 2, whether or not those two
// have a source.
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
    // updateControls comes here on every refresh, so the buttons are replaced only when the camera
    // count or the quad mode differs from what was built.
    if (count == builtCameraCount_ && quad == builtQuad_)
        return;
    builtCameraCount_ = count;
    builtQuad_ = quad;
    // The list is emptied together with the row, so updateControls does not go on using buttons of
    // the previous build.
    cameraButtons_.clear();
    cameraRow_->clear();
    // The channel index c gives the letter: 0 is A, and 2 and 3 are C and D, which exist in quad
    // mode.
    const int channels = quad ? 4 : 2;
    for (int c = 0; c < channels; ++c) {
        const QString letter(QChar(u'A' + c));
        QHBoxLayout* group = cameraRow_->addGroup(2);
        group->addWidget(new QLabel(letter + QLatin1Char(':'), this));
        if (c < 2) {
            ui::PanelButton* p = button(QStringLiteral("P"), tr("P 버튼 동작은 아직 확인하지 못해 비활성입니다"), 22);
            p->setEnabled(false);
            group->addWidget(p);
        }
        for (int n = 1; n <= count; ++n) {
            // Channel and angle are part of the function's name: channel B, angle 3 sends
            // ReplayBCamera3.
            ui::PanelButton* b = sends(button(QString::number(n), tr("채널 %1 앵글 %2").arg(letter).arg(n), 22),
                                       QStringLiteral("Replay%1Camera%2").arg(letter).arg(n));
            // updateControls reads both properties to light the angle each channel shows; the
            // position in the list says nothing reliable about them, as it shifts with the camera
            // count.
            b->setProperty("channel", c);
            b->setProperty("camera", n);
            cameraButtons_.append(b);
            group->addWidget(b);
        }
        cameraRow_->addSpacing(6);
    }
}

void ReplayPanel::updateControls()
{
    // With no session open the controls keep their last look.
    if (!sessionOpen())
        return;
    const ReplayState& s = state();
    const int channel = currentChannel(s);
    // A channel switch or swap emits only stateChanged: the table must still
    // show the list the selection, Delete and Move act on.
    if (channel != tableChannel_ || clampedList(s.channels[size_t(channel)].list) != tableList_)
        rebuildTable();
    // The camera count can change without replayChanged, so the buttons are brought up to date
    // before they are painted below.
    rebuildCameraButtons();
    // A plain flag and not a counter: rebuildTable lowers it when it returns, so the rebuild above
    // has to be finished before it is raised here.
    refreshing_ = true;
    setButtonFace(live_, s.live, kRed);
    const int list = clampedList(s.channels[size_t(channel)].list);
    for (int i = 0; i < listTabs_.size(); ++i) {
        ui::PanelButton* tab = listTabs_.at(i);
        setButtonFace(tab, i == list, green());
        const QString name = s.listNames[size_t(i)];
        const QString tip = name.isEmpty() ? tr("이벤트 목록 %1").arg(i + 1) : name;
        // An unchanged tooltip is not set again. A list without a name gets its number, counted
        // from 1.
        if (tab->toolTip() != tip)
            tab->setToolTip(tip);
    }
    setButtonFace(channelButtons_.at(0), s.channelMode == QLatin1String("AB"), green());
    setButtonFace(channelButtons_.at(1), s.channelMode == QLatin1String("A"), green());
    setButtonFace(channelButtons_.at(2), s.channelMode == QLatin1String("B"), green());
    // The camera number is compared per channel, so one angle can be lit for A and B at the same
    // time.
    for (ui::PanelButton* b : std::as_const(cameraButtons_)) {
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
    // The speed that plays, as the speed read-out shows it.
    const int percent = int(std::lround(shownSpeed(ch) * 100));
    // The match is exact, so a speed of 60% lights none of the buttons.
    for (ui::PanelButton* b : std::as_const(speedButtons_))
        setButtonFace(b, b->property("speed").toInt() == percent, green());
    // Still under refreshing_, so the slider's signal is not sent as a new speed. The slider ends
    // at 100 even if the speed is higher.
    if (speedSlider_->value() != percent)
        speedSlider_->setValue(percent);
    refreshing_ = false;
}

void ReplayPanel::updateTime()
{
    // A hidden panel or a closed session costs nothing but this test.
    if (!sessionOpen() || !isVisible())
        return;
    const ReplayState& s = state();
    const ReplayChannel& ch = s.channels[size_t(currentChannel(s))];
    // Without a session object both ends are 0, which leads to the zero time below.
    const ReplaySession* session = replaySession(engine_);
    const qint64 first = session ? session->replayFirstMs() : 0;
    const qint64 last = session ? session->replayLastMs() : 0;
    // A position below 1 means the channel has none of its own, so the newest recorded time is
    // shown: position 0 with a recording up to 90000 ms shows 90000.
    const qint64 shown = ch.positionMs >= 1 ? ch.positionMs : last;
    setTextIfChanged(timeLabel_, shown < 1 ? QStringLiteral("00:00:00.00") : displayTime(shown));
    // Reverse play is shown as a minus sign, for example \"-50%\"; the speed itself does not carry
    // the direction here.
    setTextIfChanged(speedLabel_, QStringLiteral("%1%2%")
                                      .arg(ch.reverse ? QStringLiteral("-") : QString())
                                      .arg(std::lround(shownSpeed(ch) * 100)));
    scrubBar_->setRange(first, last);
    scrubBar_->setPosition(shown);
    // The bar gets the closed events of the current list. An open one has its Out before its In
    // and would give a span of negative length. The table's filter plays no part.
    QList<ReplayScrubBar::Span> spans;
    const ReplayEventList& list = s.lists[size_t(clampedList(ch.list))];
    spans.reserve(list.events.size());
    for (const ReplayEvent& e : list.events) {
        if (e.outMs >= e.inMs)
            spans.append({e.inMs, e.outMs});
    }
    scrubBar_->setEvents(spans);
    // Without a manager the remaining time reads 00:00:00. The text is empty while not recording,
    // but the label keeps its fixed width.
    setTextIfChanged(recordLabel_, s.recording ? recordText(QDateTime::currentDateTime(),
                                                            manager ? manager->remainingSeconds() : 0)
                                               : QString());
}

// Splits the seconds into hours, minutes and seconds, padded to two digits: 3725 becomes 01:02:05.
// Hours are not wrapped into days, so 100 hours read 100:00:00.
QString ReplayPanel::recordText(const QDateTime& now, qint64 left)
{
    const QString remaining = QStringLiteral("%1:%2:%3")
                                  .arg(left / 3600, 2, 10, QLatin1Char('0'))
                                  .arg(left / 60 % 60, 2, 10, QLatin1Char('0'))
                                  .arg(left % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1  %2").arg(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                        tr("%1 남음").arg(remaining));
}

void ReplayPanel::wheelEvent(QWheelEvent* event)
{
    // Accepted before the tests, so a wheel turn that changes nothing does not scroll a widget
    // around the panel either.
    event->accept();
    const int delta = event->angleDelta().y();
    if (std::abs(delta) < 120 || !sessionOpen())
        return;
    // One notch is 120 units and changes the speed by 5 points. The value is a difference, not a
    // speed: a delta of -240 sends \"-0.1\". Smaller movements are dropped and not added up.
    call(QStringLiteral("ReplayChangeSpeed"), number((delta / 120) * 0.05));
}

void ReplayPanel::openPlayMenu()
{
    QMenu menu(this);
    // The function name is captured by value, because add has returned long before the action is
    // triggered inside menu.exec.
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
    // Opens at the lower left corner of the arrow button and blocks until the menu closes, which
    // is why the menu can live on the stack.
    menu.exec(playMenu_->mapToGlobal(QPoint(0, playMenu_->height())));
}

// The event table ------------------------------------------------------------

void ReplayPanel::rebuildTable()
{
    // The table is filled anew from the state instead of being patched, so filter, selection,
    // ticks and columns come from one source.
    const ReplayState& s = state();
    const QString filterText = filter_->currentText().trimmed();
    if (filter_->count() != s.tags.size() + 1) {
        // Clearing and refilling the combo box would raise currentTextChanged and start this
        // method again from within. The typed text is put back afterwards, as clear drops it.
        const QSignalBlocker block(filter_);
        const QString text = filter_->currentText();
        filter_->clear();
        filter_->addItem(QString());
        filter_->addItems(s.tags);
        filter_->setEditText(text);
    }
    // Raised before the first change to the table and lowered on the last line, so that neither
    // selectionChanged nor itemChanged reports the fill to the engine.
    refreshing_ = true;
    table_->setUpdatesEnabled(false);
    // clear removes items and headers but keeps the dimensions, hence the separate row count.
    table_->clear();
    table_->setRowCount(0);
    const int cameras = cameraCount();
    table_->setColumnCount(textColumn(cameras) + 1);
    QStringList headers = {QStringLiteral("In"), QStringLiteral("Out"), tr("길이"), tr("속도")};
    for (int n = 1; n <= cameras; ++n) {
        const ReplayCameraSource& source = s.config.cameras[size_t(n - 1)];
        QString name;
        if (source.kind == ReplayCameraSource::Input) {
            // The input may no longer exist; the header then shows the bare angle number, as it
            // does for a camera without a source.
            if (const InputItem* input = engine_.input(source.inputKey))
                name = input->title;
        } else if (source.kind == ReplayCameraSource::Output) {
            name = tr("출력 %1").arg(source.output);
        }
        headers << (name.isEmpty() ? QString::number(n) : QStringLiteral("%1 %2").arg(n).arg(name));
    }
    headers << tr("태그") << tr("텍스트");
    table_->setHorizontalHeaderLabels(headers);
    // Clamped because the channel may point at an angle with no column now. The header items exist
    // only once the labels above are set.
    const int greenCamera = std::clamp(s.channels[0].camera, 1, cameras);
    table_->horizontalHeaderItem(angleColumn(greenCamera))->setForeground(kHeaderGreen);

    const int channel = currentChannel(s);
    const int listIndex = clampedList(s.channels[size_t(channel)].list);
    const ReplayEventList& list = s.lists[size_t(listIndex)];
    // Pointers into the engine's list, not copies: they hold as long as nothing changes the list
    // during this method.
    QList<const ReplayEvent*> shown;
    shown.reserve(list.events.size());
    for (const ReplayEvent& e : list.events) {
        // The text and the id match on a part, a tag only as a whole: \"go\" finds the text \"Good
        // goal\" but not the tag \"goal\".
        const bool match = filterText.isEmpty() || e.text.contains(filterText, Qt::CaseInsensitive)
            || std::any_of(e.tags.cbegin(), e.tags.cend(),
                           [&](const QString& tag) { return tag.compare(filterText, Qt::CaseInsensitive) == 0; })
            || eventIdText(e.id, s.idDigits).contains(filterText);
        if (match)
            shown.append(&e);
    }
    // Set before the signals are blocked, so the view learns the new number of rows in the normal
    // way.
    table_->setRowCount(int(shown.size()));
    // Each new item would announce itself to the view and the headers one
    // by one; they are told once after the fill instead.
    const bool blocked = table_->model()->blockSignals(true);
    // The selection comes from the engine. A selected event hidden by the filter gets no row here,
    // yet stays selected there because nothing is sent back.
    const QSet<int> selected(list.selected.cbegin(), list.selected.cend());
    const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
    QItemSelection selection;
    for (int row = 0; row < shown.size(); ++row) {
        const ReplayEvent& e = *shown.at(row);
        auto* header = new QTableWidgetItem(eventIdText(e.id, s.idDigits));
        // With a filter a row number is not the event's place in the list, so the row carries the
        // id; rowEventId reads it back.
        header->setData(Qt::UserRole, e.id);
        table_->setVerticalHeaderItem(row, header);
        // An open event has no end yet, so its Out and length stay empty rather than showing a
        // negative duration.
        const bool open = e.outMs < e.inMs;
        QStringList texts = {displayTime(e.inMs), open ? QString() : displayTime(e.outMs),
                             open ? QString() : displayDuration(e.outMs - e.inMs), speedText(e.speed)};
        for (int n = 1; n <= cameras; ++n)
            texts << e.angles[size_t(n - 1)];
        // The texts must follow the column order: with 4 cameras, 4 fixed ones, 4 angles, tags and
        // text make up the 10 columns.
        texts << e.tags.join(QStringLiteral(", ")) << e.text;
        const bool red = e.id == s.markInEventId;
        for (int column = 0; column < texts.size(); ++column) {
            auto* item = new QTableWidgetItem(texts.at(column));
            const int angle = columnAngle(column, cameras);
            // The checkable flag marks the angle cells; itemChanged uses it to tell a tick from
            // other changes.
            item->setFlags(angle ? flags | Qt::ItemIsUserCheckable : flags);
            if (angle)
                item->setCheckState(e.cameras & (1u << (angle - 1)) ? Qt::Checked : Qt::Unchecked);
            if (red)
                item->setForeground(kRed);
            table_->setItem(row, column, item);
        }
        if (selected.contains(e.id)) {
            // One cell per row is enough here, since the Rows flag below extends it to the whole
            // row. Gathering the rows first means one selection change instead of one per event.
            const QModelIndex index = table_->model()->index(row, 0);
            selection.select(index, index);
        }
    }
    // The selection model is not blocked and does announce this change; refreshing_ stops
    // selectionChanged from sending it.
    if (!selection.isEmpty())
        table_->selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Restores the former blocking state, then tells the header and the viewport once what the
    // blocked signals held back.
    table_->model()->blockSignals(blocked);
    if (!shown.isEmpty())
        table_->verticalHeader()->headerDataChanged(Qt::Vertical, 0, int(shown.size()) - 1);
    table_->viewport()->update();
    table_->resizeColumnsToContents();
    table_->setUpdatesEnabled(true);
    // Remembered so that updateControls can see when a channel switch calls for another list.
    tableChannel_ = channel;
    tableList_ = listIndex;
    refreshing_ = false;
}

int ReplayPanel::rowEventId(int row) const
{
    // A row without a header item gives -1.
    const QTableWidgetItem* header = table_->verticalHeaderItem(row);
    return header ? header->data(Qt::UserRole).toInt() : -1;
}

QList<int> ReplayPanel::selectedIds() const
{
    // Whole rows are selected, so one row yields an index per column; the set reduces them to one.
    // It has no order, hence the sort by id.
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
    // An empty selection is not reported, so the engine keeps its last one.
    if (ids.isEmpty())
        return;
    QStringList parts;
    for (int id : ids)
        parts << QString::number(id);
    // Raised while the engine works, so a selection signal caused by the resulting refresh does
    // not send the ids again. The value is a list such as \"4,7,9\".
    refreshing_ = true;
    call(QStringLiteral("ReplaySelectEventsByID"), parts.join(QLatin1Char(',')));
    refreshing_ = false;
}

bool ReplayPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table_->viewport()
        && (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Clicks with another button or beside the cells start nothing.
        if (mouse->button() == Qt::LeftButton && table_->indexAt(mouse->position().toPoint()).isValid()) {
            // After the view has handled it, so the selection is the new one.
            const bool twice = event->type() == QEvent::MouseButtonDblClick;
            QTimer::singleShot(0, this, [this, twice] { twice ? cellDoubleClicked() : cellClicked(); });
        }
    }
    // The event is passed on in either case, so the table still does its own selecting, ticking
    // and dragging.
    return QWidget::eventFilter(watched, event);
}

void ReplayPanel::cellClicked()
{
    if (refreshing_)
        return;
    QSet<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    // Jumps for a single row; while several are being picked for a later command, the playback
    // position stays put.
    if (rows.size() == 1)
        call(QStringLiteral("ReplayJumpToSelectedInPoint"));
}

void ReplayPanel::cellDoubleClicked()
{
    // A setting of the session decides whether a double click plays the event to the output.
    if (state().doubleClickPlay)
        call(QStringLiteral("ReplayPlaySelectedEventToOutput"));
}

void ReplayPanel::itemChanged(int row, int column)
{
    if (refreshing_)
        return;
    const QTableWidgetItem* changed = table_->item(row, column);
    // Only angle cells are checkable, so a change in another column ends here.
    if (!changed || !(changed->flags() & Qt::ItemIsUserCheckable))
        return;
    const int cameras = cameraCount();
    // The full set of ticks is sent, not the one that changed: event 7 with angles 1 and 3 gives
    // \"7,1,3\".
    QStringList angles;
    for (int n = 1; n <= cameras; ++n) {
        const QTableWidgetItem* cell = table_->item(row, angleColumn(n));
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
    // The actions keep the id and not the row or a pointer, because the table may be rebuilt while
    // the menu is open.
    const int eventId = onCell ? rowEventId(row) : -1;
    QMenu menu(this);
    const auto add = [this](QMenu* m, const QString& text, const QString& function, const QString& value = QString()) {
        QAction* action = m->addAction(text);
        connect(action, &QAction::triggered, this, [this, function, value] { call(function, value); });
        return action;
    };
    if (const int angle = onCell ? columnAngle(column, cameras) : 0) {
        const QString current = table_->item(row, column) ? table_->item(row, column)->text() : QString();
        connect(menu.addAction(tr("앵글 %1 텍스트...").arg(angle)), &QAction::triggered, this,
                [this, angle, current, eventId] {
                    bool ok = false;
                    // ok tells Cancel from an accepted empty text, and the latter is sent.
                    const QString text = QInputDialog::getText(this, tr("앵글 텍스트"), tr("텍스트:"),
                                                               QLineEdit::Normal, current, &ok);
                    if (ok)
                        call(QStringLiteral("ReplaySetEventTextCameraByID"),
                             QStringLiteral("%1,%2,%3").arg(eventId).arg(angle).arg(text));
                });
    }
    if (onCell && column == tagsColumn(cameras) && !s.tags.isEmpty()) {
        QStringList eventTags;
        // Searches the lists until the id turns up and copies its tags, so the actions below do
        // not depend on the engine's event.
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
            // Set before toggled is connected, so the initial tick does not send anything.
            action->setChecked(eventTags.contains(tag));
            connect(action, &QAction::toggled, this, [this, eventId, eventTags, tag](bool on) {
                // Starts from the copied tags and sends the complete new set, for example
                // \"EventTags,12,goal;foul\".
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
        // Acts on the selected events rather than on the clicked id, so the input starts empty
        // instead of with one event's text.
        connect(menu.addAction(tr("텍스트...")), &QAction::triggered, this, [this] {
            bool ok = false;
            const QString text
                = QInputDialog::getText(this, tr("이벤트 텍스트"), tr("텍스트:"), QLineEdit::Normal, QString(), &ok);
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
        // Cut only notes the ids; the events stay where they are until Paste sends the move.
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
    // Paste needs remembered ids but no cell, so it also works on the empty area of a list.
    paste->setEnabled(!clipboardIds_.isEmpty());
    connect(paste, &QAction::triggered, this, [this] {
        QStringList ids;
        for (int id : std::as_const(clipboardIds_))
            ids << QString::number(id);
        const QString value = QStringLiteral("PasteEvents,%1,%2")
                                  .arg(clipboardCut_ ? QStringLiteral("Move") : QStringLiteral("Copy"))
                                  .arg(ids.join(QLatin1Char(';')));
        // A cut can be pasted once, a copy repeatedly. The value is built before the ids are
        // cleared.
        if (clipboardCut_)
            clipboardIds_.clear();
        call(QStringLiteral("SetReplayProperty"), value);
    });
    if (onCell) {
        add(&menu, tr("복제"), QStringLiteral("ReplayDuplicateSelectedEvent"));
        add(&menu, tr("삭제"), QStringLiteral("ReplayDeleteSelectedEvent"));
        add(&menu, tr("위로"), QStringLiteral("ReplayMoveSelectedEventUp"));
        add(&menu, tr("아래로"), QStringLiteral("ReplayMoveSelectedEventDown"));
        // Labels count from 1 and values from 0: the entry \"3\" sends \"2\".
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
    // pos is relative to the viewport and not to the table with its headers, so it is mapped from
    // there.
    menu.exec(table_->viewport()->mapToGlobal(pos));
}

ui::PanelKind replayPanelKind()
{
    // A free function has no tr of its own; the context names the class so that the title is
    // looked up with the panel's other texts. The parent owns the panel made here.
    return {QStringLiteral("replayPanel"), QCoreApplication::translate("tolv::replay::ReplayPanel", "리플레이"),
            [](ui::PanelContext& context, QWidget* parent) -> QWidget* { return new ReplayPanel(context, parent); }};
}

} // namespace tolv::replay

#include "moc_replaypanel.cpp"
