/*
 * Builds the play list window and keeps it in step with the engine by a one-way loop. A click or
 * double click becomes a named function call through send() or moveCurrent(), the engine changes,
 * its signals run refresh(), and refresh() refills the widgets from the engine's state. The
 * widgets are therefore never the source of the data, apart from the selected rows, which
 * refresh() carries over by number. The flag updating_ is shared by refresh() and the change
 * handlers, so that refilling is not mistaken for the operator's input. editItem() works on a copy
 * of one entry and reports back in a single call, with SpanEdit holding its times.
 */
#include "ui/desk/playlistwindow.h"

#include "engine/engine.h"
#include "engine/model/effects.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/panelcontext.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTime>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace tolv::ui {

namespace {

// The one place where the open window is remembered. A QPointer turns null by itself when the
// window is destroyed, so nobody has to reset it on closing.
QPointer<PlayListWindow>& openWindow()
{
    static QPointer<PlayListWindow> window;
    return window;
}

// A time in ms as the list shows it: a time of day, one day at most.
QString listTime(qint64 ms)
{
    // QTime has no value outside one day and would format to an empty text, hence the clamp:
    // 90000000 ms (25 hours) shows as 23:59:59, a negative time as 00:00:00.
    return QTime::fromMSecsSinceStartOfDay(int(std::clamp<qint64>(ms, 0, 86399999))).toString(QStringLiteral("hh:mm:ss"));
}

// "hh:mm:ss" with as many hour digits as needed.
QString spanText(qint64 ms)
{
    // The part below one second is cut off, not rounded: 90061500 ms becomes 25:01:01.
    // SpanEdit::ms() makes up for this loss.
    const qint64 seconds = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Reads the form spanText() writes and gives ms, or nothing when the text is incomplete or minutes
// or seconds exceed 59. Six hour digits at most keep the product far inside 64 bits.
std::optional<qint64> parseSpan(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,6}):([0-5]\\d):([0-5]\\d)$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    return (match.captured(1).toLongLong() * 3600 + match.captured(2).toLongLong() * 60
            + match.captured(3).toLongLong())
        * 1000;
}

// The entry editor's time field: hours, minutes and seconds without the
// one-day cap of a time editor. It keeps the entry's exact milliseconds
// until its text is edited; the arrows step by one second.
class SpanEdit final : public QAbstractSpinBox {
public:
    explicit SpanEdit(qint64 ms)
    {
        setMs(ms);
    }

    // Text that still equals the rendering of ms_ counts as untouched and gives ms_ with its
    // fraction: 1500 shows as 00:00:01 and comes back as 1500, while typing 00:00:02 gives 2000.
    // Text that does not parse also falls back to ms_.
    qint64 ms() const
    {
        const QString text = lineEdit()->text();
        if (text == spanText(ms_))
            return ms_;
        return parseSpan(text).value_or(ms_);
    }

    void setMs(qint64 ms)
    {
        ms_ = std::max<qint64>(0, ms);
        lineEdit()->setText(spanText(ms_));
    }

    // The fraction is dropped before stepping, so the arrows land on whole seconds: from 1500, one
    // step up gives 2000 and one step down gives 0. setMs() stops larger steps down at zero.
    void stepBy(int steps) override { setMs(ms() / 1000 * 1000 + qint64(steps) * 1000); }

protected:
    StepEnabled stepEnabled() const override
    {
        return ms() >= 1000 ? (StepUpEnabled | StepDownEnabled) : StepEnabled(StepUpEnabled);
    }
    // Unfinished text such as "12:7" has to pass as Intermediate, or the operator could not type
    // through it to a full time. Out-of-range minutes like "00:75:00" are Intermediate too and are
    // left to fixup(). Letters are Invalid, which keeps them out of the field.
    QValidator::State validate(QString& input, int&) const override
    {
        if (parseSpan(input))
            return QValidator::Acceptable;
        static const QRegularExpression partial(QStringLiteral("^\\d{0,6}:?\\d{0,2}:?\\d{0,2}$"));
        return partial.match(input).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
    }
    // Text that does not parse goes back to ms_, the value last set by setMs(), not to something
    // typed in between.
    void fixup(QString& input) const override { input = spanText(parseSpan(input).value_or(ms_)); }

private:
    // Never negative. Typing does not change it; setMs() does, so ms() can compare the text
    // against it.
    qint64 ms_ = 0;
};

// The spelling of a switch inside the function values, as in "Loop,True".
QString boolText(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

void PlayListWindow::openFor(PanelContext& context, QWidget* parent)
{
    // Held by reference, so that deleting the old window nulls this same pointer and the next
    // check builds a new one. An open window for the same context is reused, and parent is then
    // ignored.
    QPointer<PlayListWindow>& window = openWindow();
    // A window on another production's context would outlive what it shows.
    if (window && &window->context() != &context)
        delete window.data();
    if (!window)
        window = new PlayListWindow(context, parent);
    window->show();
    window->raise();
    window->activateWindow();
}

PlayListWindow* PlayListWindow::current()
{
    return openWindow().data();
}

// Creates the widgets first, then their connections, then the engine's, and fills everything with
// refresh() at the end. refresh() uses every member widget without a null check, so it must not
// run earlier.
PlayListWindow::PlayListWindow(PanelContext& context, QWidget* parent)
    : Dialog(context, parent)
{
    setWindowTitle(tr("재생목록"));
    resize(920, 533);

    auto* grid = new QGridLayout(this);
    auto* top = new QHBoxLayout;
    newList_ = new QPushButton(tr("새 재생목록"));
    newList_->setFixedSize(142, 28);
    deleteList_ = new QPushButton(tr("재생목록 삭제"));
    deleteList_->setFixedSize(134, 28);
    playLists_ = new QComboBox;
    playLists_->setObjectName(QStringLiteral("playLists"));
    playLists_->setFixedWidth(210);
    top->addWidget(newList_);
    top->addWidget(deleteList_);
    top->addStretch();
    top->addWidget(playLists_);
    grid->addLayout(top, 0, 0, 1, 4);

    grid->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(tr("사용 가능한 입력"))), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(tr("재생목록"))), 1, 2);

    inputs_ = new QListWidget;
    inputs_->setObjectName(QStringLiteral("inputs"));
    inputs_->setFixedWidth(334);
    inputs_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->addWidget(inputs_, 2, 0, 2, 1);

    // Stacks two buttons of one size, with stretch above and below so that they stay at mid-height
    // beside the lists.
    const auto column = [](QPushButton* first, QPushButton* second, QSize size) {
        auto* layout = new QVBoxLayout;
        layout->addStretch();
        for (QPushButton* button : {first, second}) {
            button->setFixedSize(size);
            layout->addWidget(button);
        }
        layout->addStretch();
        return layout;
    };
    auto* add = new QPushButton(QStringLiteral(">"));
    add->setToolTip(tr("재생목록에 추가"));
    auto* remove = new QPushButton(QStringLiteral("<"));
    remove->setToolTip(tr("재생목록에서 빼기"));
    grid->addLayout(column(add, remove, QSize(76, 34)), 2, 1, 2, 1);

    entries_ = new QListWidget;
    entries_->setObjectName(QStringLiteral("entries"));
    // Mouse events of an item view reach its viewport first, so the filter sits there. Positions
    // in eventFilter() are then viewport coordinates, which is what itemAt() expects.
    inputs_->viewport()->installEventFilter(this);
    entries_->viewport()->installEventFilter(this);
    grid->addWidget(entries_, 2, 2, 2, 1);
    auto* up = new QPushButton(QStringLiteral("▲"));
    up->setToolTip(tr("위로"));
    auto* down = new QPushButton(QStringLiteral("▼"));
    down->setToolTip(tr("아래로"));
    grid->addLayout(column(up, down, QSize(26, 34)), 2, 3, 2, 1);

    auto* options = new QHBoxLayout;
    loop_ = new QCheckBox(tr("반복"));
    beginFromSelected_ = new QCheckBox(tr("선택한 항목부터 시작"));
    clearOverlays_ = new QCheckBox(tr("오버레이 지우기"));
    manual_ = new QCheckBox(tr("수동 모드"));
    for (QCheckBox* box : {loop_, beginFromSelected_, clearOverlays_, manual_}) {
        options->addWidget(box);
        options->addStretch();
    }
    grid->addLayout(options, 4, 2, 1, 2);

    auto* controls = new QHBoxLayout;
    start_ = new QPushButton(tr("시작"));
    previous_ = new QPushButton(tr("이전"));
    next_ = new QPushButton(tr("다음"));
    auto* close = new QPushButton(tr("닫기"));
    for (QPushButton* button : {start_, previous_, next_, close}) {
        button->setMinimumHeight(34);
        controls->addWidget(button);
    }
    grid->addLayout(controls, 5, 2, 1, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);

    connect(newList_, &QPushButton::clicked, this, [this] { send(QStringLiteral("PlayListNew")); });
    connect(deleteList_, &QPushButton::clicked, this, [this] { send(QStringLiteral("PlayListDelete")); });
    // Clearing and refilling the combo in refresh() changes its index as well; without the check
    // each rebuild would send a selection back. The list is passed by its name, not its index.
    connect(playLists_, &QComboBox::currentIndexChanged, this, [this] {
        if (!updating_)
            send(QStringLiteral("SelectPlayList"), playLists_->currentText());
    });
    connect(add, &QPushButton::clicked, this, [this] {
        // The first call rebuilds the inputs list: the keys are read first.
        QStringList keys;
        for (const QListWidgetItem* item : inputs_->selectedItems())
            keys << item->data(Qt::UserRole).toString();
        for (const QString& key : keys)
            send(QStringLiteral("PlayListAddItem"), QString(), key);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (entries_->currentRow() >= 0)
            send(QStringLiteral("PlayListRemoveItem"), QString::number(entries_->currentRow()));
    });
    connect(up, &QPushButton::clicked, this, [this] { moveCurrent(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveCurrent(1); });
    // Row -1 means that no entry is current, as after clearing the list, and is nothing to report.
    connect(entries_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && !updating_)
            send(QStringLiteral("PlayListSelectItem"), QString::number(row));
    });
    const std::pair<QCheckBox*, const char*> optionNames[] = {
        {loop_, "Loop"}, {beginFromSelected_, "BeginFromSelected"}, {clearOverlays_, "ClearOverlays"}, {manual_, "Manual"}};
    for (const auto& [box, name] : optionNames) {
        // The name is captured as a view onto a string literal, which outlives the local array. A
        // click sends for example "Manual,False".
        connect(box, &QCheckBox::toggled, this, [this, name = QLatin1String(name)](bool on) {
            if (!updating_)
                send(QStringLiteral("PlayListSetOption"), QStringLiteral("%1,%2").arg(name, boolText(on)));
        });
    }
    // Whether to start or stop is read from the engine at the click, not from the button's text.
    connect(start_, &QPushButton::clicked, this, [this] {
        send(this->context().engine().state().playListRunning ? QStringLiteral("StopPlayList")
                                                        : QStringLiteral("StartPlayList"));
    });
    connect(previous_, &QPushButton::clicked, this, [this] { send(QStringLiteral("PreviousPlayListEntry")); });
    connect(next_, &QPushButton::clicked, this, [this] { send(QStringLiteral("NextPlayListEntry")); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    Engine& engine = context.engine();
    connect(&engine, &Engine::stateChanged, this, &PlayListWindow::refresh);
    connect(&engine, &Engine::inputsChanged, this, &PlayListWindow::refresh);
    refresh();
}

// Returns true only where a double click hit an item and was used; everything else, including one
// on empty space, goes on to the base class.
bool PlayListWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonDblClick)
        return Dialog::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    if (mouse->button() != Qt::LeftButton)
        return Dialog::eventFilter(watched, event);
    if (watched == inputs_->viewport()) {
        if (const QListWidgetItem* item = inputs_->itemAt(at)) {
            // The key is read out before the call starts, since the call can rebuild the list and
            // delete item.
            send(QStringLiteral("PlayListAddItem"), QString(), item->data(Qt::UserRole).toString());
            return true;
        }
    } else if (watched == entries_->viewport()) {
        if (const QListWidgetItem* item = entries_->itemAt(at)) {
            editItem(entries_->row(item));
            return true;
        }
    }
    return Dialog::eventFilter(watched, event);
}

// The parameters stand in another order than those of callFunction(): value comes before input
// here because most calls have no input. The result is dropped; moveCurrent() calls directly
// because it needs it.
void PlayListWindow::send(const QString& function, const QString& value, const QString& input)
{
    callFunction(context().engine(), function, input, value);
}

// Runs from top to bottom without an early return. One added after updating_ is set would leave it
// true and mute the combo, the options and the entry selection.
void PlayListWindow::refresh()
{
    const Engine& engine = context().engine();
    const SwitcherState& state = engine.state();
    const bool running = state.playListRunning;
    updating_ = true;

    playLists_->clear();
    for (const PlayList& list : state.playLists)
        playLists_->addItem(list.name);
    playLists_->setCurrentIndex(state.currentPlayList);
    playLists_->setEnabled(!running);
    newList_->setEnabled(!running);
    deleteList_->setEnabled(!running);

    // Read before clear(), which loses the current row. Only this row is restored, so a selection
    // of several inputs shrinks to one on a rebuild. A row past the new end becomes -1, no
    // selection.
    const int inputRow = inputs_->currentRow();
    inputs_->clear();
    for (qsizetype i = 0; i < state.inputs.size(); ++i) {
        auto* item = new QListWidgetItem(state.inputs[i].title, inputs_);
        // The key, not the row, identifies the input in later calls.
        item->setData(Qt::UserRole, state.inputs[i].key.toString(QUuid::WithoutBraces));
        item->setToolTip(tr("입력 %1").arg(i + 1));
    }
    inputs_->setCurrentRow(inputRow < inputs_->count() ? inputRow : -1);

    const int entryRow = entries_->currentRow();
    entries_->clear();
    // Stands in when no play list is current, so that the code below needs no special case: no
    // entries and the options of a default PlayList. It must live as long as the reference list,
    // which may be bound to it.
    const PlayList empty;
    const bool valid = state.currentPlayList >= 0 && state.currentPlayList < state.playLists.size();
    const PlayList& list = valid ? state.playLists[state.currentPlayList] : empty;
    for (qsizetype i = 0; i < list.items.size(); ++i) {
        const PlayListItem& entry = list.items[i];
        const bool onAir = running && i == state.onAirItem;
        // Null when the entry refers to an input the engine does not have; the entry keeps its
        // row, with a placeholder title, so that rows still match the indices of list.items.
        const InputItem* input = engine.input(entry.input);
        // One arg() call with all the texts replaces the places in a single pass, so a title
        // containing "%3" is shown as it is. A start that is switched off shows as zero whatever
        // value is stored.
        auto* item = new QListWidgetItem(QStringLiteral("%1%2 (%3,%4)")
                                             .arg(onAir ? QStringLiteral("➜ ") : QString(),
                                                  input ? input->title : tr("(없는 입력)"),
                                                  listTime(entry.startEnabled ? entry.start : 0),
                                                  listTime(entry.duration)),
                                         entries_);
        if (onAir)
            item->setForeground(QColor(0x15, 0x85, 0x3a));
    }
    // Unlike the inputs, the row moves to the new last entry when the old one is gone: after
    // removing row 4 of five entries, row 3 becomes current, so removal can be repeated. An empty
    // list gives -1.
    entries_->setCurrentRow(entryRow < 0 ? -1 : std::min(entryRow, entries_->count() - 1));

    loop_->setChecked(list.loop);
    beginFromSelected_->setChecked(list.beginFromSelected);
    clearOverlays_->setChecked(list.clearOverlays);
    manual_->setChecked(list.manual);

    start_->setText(running ? tr("중지") : tr("시작"));
    start_->setStyleSheet(running ? QStringLiteral("QPushButton { background: #b01818; color: white; }") : QString());
    previous_->setEnabled(running);
    next_->setEnabled(running);
    updating_ = false;
}

void PlayListWindow::moveCurrent(int delta)
{
    // Remembered before the call, because the rebuild it sets off restores the row by number and
    // so points at the neighbour that took this place.
    const int row = entries_->currentRow();
    if (row < 0)
        return;
    const FunctionResult result = callFunction(context().engine(), QStringLiteral("PlayListMoveItem"), QString(),
                                               QStringLiteral("%1,%2").arg(row).arg(delta));
    // Follows the moved entry: row 2 with delta -1 sends "2,-1" and then selects row 1. This
    // happens outside refresh(), so the selection also goes to the engine. The ends of the list
    // are not checked here; a refused move leaves the selection alone.
    if (result.ok)
        entries_->setCurrentRow(row + delta);
}

void PlayListWindow::editItem(int row)
{
    const SwitcherState& state = context().engine().state();
    if (state.currentPlayList < 0 || state.currentPlayList >= state.playLists.size())
        return;
    const QList<PlayListItem>& items = state.playLists[state.currentPlayList].items;
    if (row < 0 || row >= items.size())
        return;
    // A copy, since exec() below runs an event loop in which the engine's lists can change, and a
    // reference into them could then dangle.
    const PlayListItem entry = items[row];

    QDialog editor(this);
    editor.setWindowTitle(tr("재생목록"));
    auto* form = new QFormLayout(&editor);
    auto* startRow = new QHBoxLayout;
    auto* startEnabled = new QCheckBox;
    startEnabled->setChecked(entry.startEnabled);
    auto* start = new SpanEdit(entry.start);
    startRow->addWidget(startEnabled);
    startRow->addWidget(start, 1);
    form->addRow(tr("시작 위치:"), startRow);
    auto* duration = new SpanEdit(entry.duration);
    duration->setToolTip(tr("00:00:00 = 입력 자체 길이"));
    form->addRow(tr("지속 시간:"), duration);
    auto* transition = new QComboBox;
    transition->addItems(effects::menuEffects());
    transition->addItem(QStringLiteral("Cut"));
    for (int n = 1; n <= 8; ++n)
        transition->addItem(QStringLiteral("Stinger%1").arg(n));
    // findText() gives -1 for a name the box does not offer; max() turns that into the first item,
    // so the box always has a choice.
    transition->setCurrentIndex(std::max(0, transition->findText(entry.transition)));
    form->addRow(tr("전환:"), transition);
    auto* transitionDuration = new QSpinBox;
    transitionDuration->setRange(0, 60000);
    transitionDuration->setValue(entry.transitionDuration);
    form->addRow(tr("전환 시간 (ms):"), transitionDuration);
    auto* display = new QComboBox;
    display->addItem(QStringLiteral("Normal"));
    for (int n = 1; n <= kOverlayChannels; ++n)
        display->addItem(QStringLiteral("Overlay%1").arg(n));
    display->setCurrentIndex(std::max(0, display->findText(entry.display)));
    form->addRow(tr("표시 유형:"), display);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(tr("확인"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("취소"), QDialogButtonBox::RejectRole);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &editor, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &editor, &QDialog::reject);
    if (editor.exec() != QDialog::Accepted)
        return;
    // All fields travel in one call, changed or not, for example
    // "2|StartEnabled=False&Start=5000&Duration=0&Transition=Cut&TransitionDuration=500&Display=Normal".
    // The start is sent even when it is switched off, so its value is kept for later.
    send(QStringLiteral("PlayListSetItem"),
         QStringLiteral("%1|StartEnabled=%2&Start=%3&Duration=%4&Transition=%5&TransitionDuration=%6&Display=%7")
             .arg(QString::number(row), boolText(startEnabled->isChecked()), QString::number(start->ms()),
                  QString::number(duration->ms()), transition->currentText(),
                  QString::number(transitionDuration->value()), display->currentText()));
}

} // namespace tolv::ui

#include "moc_playlistwindow.cpp"
