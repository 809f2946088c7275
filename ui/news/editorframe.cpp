/*
 * Builds the shell shared by the editor dialogs and looks after its behaviour. buildEditorFrame
 * lays out the list above the edited item, the preview column and the news panel, and hands back
 * pointers to widgets the dialog owns. EditorTabs fills tab pages when they are first shown or one
 * by one from the event loop. The band and the finish row show states pushed in through their
 * setters, and the band also tracks text typed but not yet committed. Window places and the news
 * panel's state go through QSettings; places are keyed by the window's object name, so it must be
 * set before they are read or stored.
 */
#include "ui/news/editorframe.h"

#include "ui/news/livenewspanel.h"
#include "ui/news/preparedlistpanel.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tolv::ui {

namespace {

// Translation context for the free functions below, which have no tr() of their own.
constexpr char kListContext[] = "tolv::ui::PreparedListPanel";
const QString kLiveNewsKey = QStringLiteral("editors/liveNews");

// A window named "cardEditor" gives "editors/cardEditor/display" for "display". Windows with the
// same object name share one remembered place.
QString placementKey(const QWidget* window, const char* what)
{
    return QStringLiteral("editors/%1/%2").arg(window->objectName(), QLatin1String(what));
}

// The spacing of the editor's layout: negative counts as 0, 6 without one.
int layoutSpacing(const QWidget* editor)
{
    return editor->layout() ? std::max(0, editor->layout()->spacing()) : 6;
}

// The screen of the widget's parent window, of the widget itself without a
// parent, else the primary screen.
QScreen* ownerScreen(const QWidget* widget)
{
    QScreen* screen = widget->parentWidget() ? widget->parentWidget()->window()->screen() : widget->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

// Identifies a screen across runs by its name. A screen without a name is stored by position, such
// as "#1", which holds only while the order of the screens stays the same.
QString screenId(QScreen* screen)
{
    if (!screen->name().isEmpty())
        return screen->name();
    return QStringLiteral("#%1").arg(QGuiApplication::screens().indexOf(screen));
}

// Stores where its dialog was left each time the program hides it; lives
// as the dialog's child and event filter.
class EditorPlacementKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Spontaneous hides come from the window system, for example on minimising, and are no
        // sign that the editor was closed. The widget type test makes the cast below valid.
        if (event->type() == QEvent::Hide && !event->spontaneous() && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow())
                rememberEditorPlacement(widget);
        }
        // The event is only observed; returning true would keep the dialog from handling its own
        // hide.
        return false;
    }
};

} // namespace

EditorStagedBand::EditorStagedBand(const QString& discardText, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("stagedBand"));
    // A QWidget subclass does not paint a style sheet's background without this attribute, so the
    // band's colours would be missing.
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    text = new QLabel(this);
    text->setObjectName(QStringLiteral("stagedText"));
    text->setWordWrap(true);
    // Reserves room for two lines, so the band does not change height when its text wraps once. A
    // line spacing of 16 gives 36 pixels.
    text->setMinimumHeight(2 * QFontMetrics(text->font()).lineSpacing() + 4);
    layout->addWidget(text, 1);
    apply = new QPushButton(tr("적용 (Ctrl+Enter)"), this);
    apply->setObjectName(QStringLiteral("stagedApply"));
    revert = new QPushButton(tr("되돌리기"), this);
    revert->setObjectName(QStringLiteral("stagedRevert"));
    discard = new QPushButton(discardText, this);
    discard->setObjectName(QStringLiteral("stagedDiscard"));
    // With auto-default left on, Enter in a field of the dialog could press one of these buttons.
    for (QPushButton* button : {apply, revert, discard}) {
        button->setAutoDefault(false);
        layout->addWidget(button);
    }
    setMode(OnAir);
    hide();
}

void EditorStagedBand::setMode(Mode mode)
{
    // Repeated calls with the same mode skip the restyling. styled_ lets the constructor's first
    // call through even when mode_ already holds that value.
    if (styled_ && mode == mode_)
        return;
    mode_ = mode;
    styled_ = true;
    switch (mode) {
    case OnAir:
        setStyleSheet(QStringLiteral("QWidget#stagedBand { background: #4a1f1f; border: 1px solid #c62828; }"
                                     "QWidget#stagedBand QLabel { color: #ffb4a8; font-weight: bold; }"));
        break;
    case Pending:
        setStyleSheet(QStringLiteral("QWidget#stagedBand { background: #5a3a06; border: 1px solid #f0a020; }"
                                     "QWidget#stagedBand QLabel { color: #ffe0a8; font-weight: bold; }"));
        break;
    case OffAir:
        setStyleSheet(QStringLiteral("QWidget#stagedBand { background: #0d2a4a; border: 1px solid #58a6ff; }"
                                     "QWidget#stagedBand QLabel { color: #cfe6ff; font-weight: bold; }"));
        break;
    }
}

void EditorStagedBand::setApplyState(bool staged, bool staging)
{
    staged_ = staged;
    staging_ = staging;
    updateApply();
}

// textEdited comes from the user's typing and not from setText, so filling the field from code
// does not mark it as typed. editingFinished, on Enter or loss of focus, takes the mark away.
void EditorStagedBand::watch(QLineEdit* field)
{
    connect(field, &QLineEdit::textEdited, this, [this, field] { noteTyped(field); });
    connect(field, &QLineEdit::editingFinished, this, [this, field] { noteCommitted(field); });
}

void EditorStagedBand::watch(QAbstractSpinBox* field)
{
    // The text typed into a spin box arrives in its own line edit.
    if (auto* edit = field->findChild<QLineEdit*>())
        connect(edit, &QLineEdit::textEdited, this, [this, field] { noteTyped(field); });
    connect(field, &QAbstractSpinBox::editingFinished, this, [this, field] { noteCommitted(field); });
}

// Only the field typed into last is remembered; typing in another one replaces it.
void EditorStagedBand::noteTyped(QWidget* field)
{
    typed_ = field;
    updateApply();
}

// Fields also finish editing when they are left without typing. Such a signal must not clear the
// mark of the field that still holds uncommitted text.
void EditorStagedBand::noteCommitted(QWidget* field)
{
    if (typed_ != field)
        return;
    typed_ = nullptr;
    updateApply();
}

// Makes typed text count without waiting for the field to lose focus, by emitting editingFinished
// in its place so that the field's usual handlers run.
void EditorStagedBand::commitTyped()
{
    // A text with a commit of its own stays marked until that commit.
    if (auto* edit = qobject_cast<QLineEdit*>(typed_.data())) {
        // Cleared before the signal, so handlers that run during it no longer see a pending field
        // and noteCommitted returns early.
        typed_ = nullptr;
        emit edit->editingFinished();
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(typed_.data())) {
        typed_ = nullptr;
        // Turns the typed text into the spin box's value first; otherwise handlers of
        // editingFinished could read the old value.
        spin->interpretText();
        emit spin->editingFinished();
    }
    updateApply();
}

// Typed text counts only while staging is on: with staged false and staging true, the first
// keystroke enables the button before the field commits. With both false, typing leaves it
// disabled.
void EditorStagedBand::updateApply()
{
    apply->setEnabled(staged_ || (staging_ && typed_));
}

EditorFinishRow::EditorFinishRow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("finishRow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    auto* row = new QHBoxLayout;
    addToList = new QPushButton(tr("+ 목록에 넣기"), this);
    addToList->setObjectName(QStringLiteral("finishAddToList"));
    airNow = new QPushButton(tr("● 바로 송출"), this);
    airNow->setObjectName(QStringLiteral("finishAirNow"));
    for (QPushButton* button : {addToList, airNow}) {
        button->setMinimumHeight(34);
        button->setAutoDefault(false);
    }
    addToList->setStyleSheet(
        QStringLiteral("QPushButton#finishAddToList { background: #0d2a4a; color: #cfe6ff; border: 1px solid #58a6ff; "
                       "border-radius: 4px; padding: 4px 18px; font-weight: bold; }"
                       "QPushButton#finishAddToList:disabled { background: #161b22; color: #5d6b7a; "
                       "border-color: #30363d; }"));
    row->addWidget(addToList);
    row->addStretch(1);
    row->addWidget(airNow);
    layout->addLayout(row);
    hint = new QLabel(this);
    hint->setObjectName(QStringLiteral("finishHint"));
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #8b949e;"));
    layout->addWidget(hint);
    // Starts with both buttons disabled and no hint, and gives airNow its first style, since
    // airStyle_ matches neither key yet.
    setState(false, false, QString(), false, QString(), QString());
}

// Each button gets its own hint as a tooltip, and the line below repeats the hints after the note,
// because a disabled button alone gives no reason. Empty texts are dropped: no note with hints "A"
// and "B" gives two lines, not three.
void EditorFinishRow::setState(bool onAir, bool canAdd, const QString& addHint, bool canAir, const QString& airHint,
                               const QString& note)
{
    airNow->setEnabled(canAir);
    addToList->setEnabled(canAdd);
    airNow->setToolTip(airHint);
    addToList->setToolTip(addHint);
    const QString key = onAir ? QStringLiteral("air") : QStringLiteral("off");
    // Setting a style sheet makes Qt restyle the widget, so it is done only when the on-air state
    // flips, not on each refresh.
    if (key != airStyle_) {
        airStyle_ = key;
        airNow->setStyleSheet(
            onAir ? QStringLiteral("QPushButton#finishAirNow { background: #c62828; color: #ffffff; border: 1px solid "
                                   "#ff8a80; border-radius: 4px; padding: 4px 22px; font-weight: bold; }"
                                   "QPushButton#finishAirNow:disabled { background: #3a2224; color: #8b6f71; "
                                   "border-color: #5a3a3c; }")
                  : QStringLiteral("QPushButton#finishAirNow { background: #4a1a1c; color: #ffd7d5; border: 1px solid "
                                   "#c62828; border-radius: 4px; padding: 4px 22px; font-weight: bold; }"
                                   "QPushButton#finishAirNow:disabled { background: #221a1b; color: #6f5f60; "
                                   "border-color: #3a2c2d; }"));
    }
    QStringList lines;
    for (const QString& line : {note, addHint, airHint}) {
        if (!line.isEmpty())
            lines << line;
    }
    hint->setText(lines.join(QLatin1Char('\n')));
}

// Inserts just above the warnings, which therefore stay last among these widgets. Several calls
// stack their widgets below the preview in call order.
void EditorFrame::addRight(QWidget* widget, int stretch)
{
    right->insertWidget(right->indexOf(warnings), widget, stretch);
}

// The returned struct holds plain pointers, valid only while the dialog lives. shapeWidget may be
// null; when given, it and the header widgets are reparented into the header, so the dialog's
// widget tree owns them from then on.
EditorFrame buildEditorFrame(QDialog* dialog, PreparedListPanel* list, const QString& shapeLabel,
                             QWidget* shapeWidget, const QList<QWidget*>& headerWidgets,
                             const QString& discardText)
{
    makeEditorMaximizable(dialog);
    EditorFrame frame;
    auto* layout = new QHBoxLayout(dialog);

    frame.split = new QSplitter(Qt::Vertical, dialog);
    frame.split->setObjectName(QStringLiteral("editorSplit"));
    frame.split->setChildrenCollapsible(false);
    frame.list = list;
    frame.split->addWidget(list);
    frame.item = new QWidget(frame.split);
    frame.item->setObjectName(QStringLiteral("editorItem"));
    frame.split->addWidget(frame.item);
    // Extra height goes to the item, while the list keeps its own. The sizes below act as
    // proportions when the splitter's real height is not their sum.
    frame.split->setStretchFactor(0, 0);
    frame.split->setStretchFactor(1, 1);
    frame.split->setSizes({310, 590});
    auto* itemLayout = new QVBoxLayout(frame.item);
    itemLayout->setContentsMargins(0, 0, 0, 0);

    auto* header = new QWidget(frame.item);
    header->setObjectName(QStringLiteral("editorHeader"));
    frame.header = new QHBoxLayout(header);
    frame.header->setContentsMargins(0, 0, 0, 0);
    frame.editingLabel = new QLabel(header);
    frame.editingLabel->setObjectName(QStringLiteral("editingLabel"));
    QFont bold = frame.editingLabel->font();
    bold.setWeight(QFont::Bold);
    frame.editingLabel->setFont(bold);
    frame.header->addWidget(frame.editingLabel);
    frame.header->addSpacing(8);
    auto* shapeCaption = new QLabel(shapeLabel, header);
    shapeCaption->setObjectName(QStringLiteral("shapeLabel"));
    frame.header->addWidget(shapeCaption);
    if (shapeWidget) {
        shapeWidget->setParent(header);
        shapeWidget->setObjectName(QStringLiteral("itemShape"));
        frame.header->addWidget(shapeWidget);
    }
    frame.header->addStretch(1);
    for (QWidget* widget : headerWidgets) {
        widget->setParent(header);
        frame.header->addWidget(widget);
    }
    frame.liveNewsToggle = new QPushButton(QCoreApplication::translate(kListContext, "실시간 기사"), header);
    frame.liveNewsToggle->setObjectName(QStringLiteral("liveNewsToggle"));
    frame.liveNewsToggle->setCheckable(true);
    frame.liveNewsToggle->setAutoDefault(false);
    frame.liveNewsToggle->setStyleSheet(liveNewsToggleStyle());
    frame.liveNewsToggle->setToolTip(QCoreApplication::translate(
        kListContext, "오른쪽에 오늘 기사 목록을 펼칩니다. 기사를 누르면 편집 중인 항목에 들어갑니다."));
    frame.header->addWidget(frame.liveNewsToggle);

    frame.stagedBand = new EditorStagedBand(discardText, frame.item);
    frame.tabs = new QTabWidget(frame.item);
    frame.tabs->setObjectName(QStringLiteral("editorTabs"));
    frame.finishRow = new EditorFinishRow(frame.item);
    itemLayout->addWidget(header);
    itemLayout->addWidget(frame.stagedBand);
    itemLayout->addWidget(frame.tabs, 1);
    itemLayout->addWidget(frame.finishRow);

    frame.right = new QVBoxLayout;
    frame.preview = new QLabel(dialog);
    frame.preview->setObjectName(QStringLiteral("editorPreview"));
    frame.preview->setFixedSize(480, 270);
    frame.preview->setAlignment(Qt::AlignCenter);
    frame.preview->setStyleSheet(QStringLiteral("background: #000;"));
    frame.warnings = new QLabel(dialog);
    frame.warnings->setObjectName(QStringLiteral("editorWarnings"));
    frame.warnings->setWordWrap(true);
    frame.warnings->setStyleSheet(QStringLiteral("color: #ff8a80;"));
    frame.right->addWidget(frame.preview);
    frame.right->addWidget(frame.warnings);

    // Spare width is shared 3 to 2 between the left side and the preview column. The news panel
    // gets no share, which fits setEditorNewsShown changing the window by the panel's hinted
    // width.
    layout->addWidget(frame.split, 3);
    layout->addLayout(frame.right, 2);
    frame.liveNews = new LiveNewsPanel(dialog);
    layout->addWidget(frame.liveNews, 0);

    // The first state is applied without resizing the window.
    const bool available = liveNewsAvailable();
    const QSettings store;
    bool shown = false;
    // A stored choice wins. Without one, the panel starts open only where the owner's screen
    // offers at least 1600 pixels of usable width. While live news is not available, both the
    // panel and its toggle stay hidden.
    if (available) {
        if (store.contains(kLiveNewsKey))
            shown = store.value(kLiveNewsKey).toBool();
        else
            shown = ownerScreen(dialog)->availableGeometry().width() >= 1600;
    }
    frame.liveNews->setVisible(shown);
    frame.liveNewsToggle->setVisible(available);
    // Set before the connection below, so this first state neither resizes the window nor gets
    // stored as a choice of the user.
    frame.liveNewsToggle->setChecked(shown);
    LiveNewsPanel* panel = frame.liveNews;
    QObject::connect(frame.liveNewsToggle, &QPushButton::toggled, dialog,
                     [dialog, panel](bool checked) { setEditorNewsShown(dialog, panel, checked, true); });
    return frame;
}

EditorTabs::EditorTabs(QTabWidget* tabs)
    : QObject(tabs), tabs_(tabs)
{
    // Builds a page when its tab becomes current. Tab indexes are used directly as indexes into
    // pages_, so tabs must be added through add() and not be reordered or removed.
    connect(tabs, &QTabWidget::currentChanged, this, [this](int index) { build(index); });
}

int EditorTabs::add(const QString& objectName, const QString& title, Build build)
{
    // The tab widget's own page stack, so that adding the page moves nothing.
    QWidget* stack = tabs_->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
    auto* area = new QScrollArea(stack ? stack : tabs_);
    area->setObjectName(objectName);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // The page must be recorded before addTab: adding the first tab makes it current, which emits
    // currentChanged(0) and runs build(0) at once. Recorded later, that call would find no page
    // and return.
    pages_.push_back({area, std::move(build)});
    return tabs_->addTab(area, title);
}

QScrollArea* EditorTabs::page(int index) const
{
    return index >= 0 && index < int(pages_.size()) ? pages_[std::size_t(index)].area : nullptr;
}

// A page counts as built once its build function has been taken out, so this is already true while
// that function runs. An index out of range gives false.
bool EditorTabs::isBuilt(int index) const
{
    return index >= 0 && index < int(pages_.size()) && !pages_[std::size_t(index)].build;
}

void EditorTabs::build(int index)
{
    if (index < 0 || index >= int(pages_.size()) || isBuilt(index))
        return;
    Page& page = pages_[std::size_t(index)];
    // Emptying the stored function before the call keeps a nested build of the same index from
    // making the page twice.
    const Build make = std::exchange(page.build, Build());
    // The content is created inside the viewport and then handed to the scroll area, which owns
    // it. built is emitted only once the content is in place.
    page.area->setWidget(make(page.area->viewport()));
    emit built(index);
}

// Queues at most one pending step. The zero timer fires from the event loop, so input and painting
// get a turn between pages.
void EditorTabs::start()
{
    if (queued_)
        return;
    queued_ = true;
    QTimer::singleShot(0, this, &EditorTabs::buildNext);
}

void EditorTabs::buildNext()
{
    // Reset first, or the start() below would return without queueing the next step. With three
    // tabs and the first already built, the passes build 1, then 2, and a last pass finds nothing
    // and stops.
    queued_ = false;
    for (int index = 0; index < int(pages_.size()); ++index) {
        if (!isBuilt(index)) {
            build(index);
            start();
            return;
        }
    }
}

// Builds the remaining pages at once, for callers that need all fields to exist. A step still
// queued by start() then finds nothing to do.
void EditorTabs::finish()
{
    for (int index = 0; index < int(pages_.size()); ++index)
        build(index);
}

void setEditorNewsShown(QWidget* editor, LiveNewsPanel* panel, bool show, bool remember)
{
    // A request to show counts as hidden while live news is not available, and that is also what
    // gets remembered.
    const bool wanted = show && liveNewsAvailable();
    if (remember)
        QSettings().setValue(kLiveNewsKey, wanted);
    if (auto* toggle = editor->findChild<QPushButton*>(QStringLiteral("liveNewsToggle"));
        toggle && toggle->isChecked() != wanted) {
        // The toggle's signal leads back into this function with remember set; without the
        // blocker, a change made from code would be stored as the user's choice.
        const QSignalBlocker blocker(toggle);
        toggle->setChecked(wanted);
    }
    // Equal to "already as wanted": a hidden panel with wanted false compares true with false and
    // returns. isHidden is used because a panel in a window not yet shown is not visible even when
    // it is meant to be.
    if (panel->isHidden() != wanted)
        return;

    // What the panel takes from the row: its hinted width and one layout gap, for example 320 + 6
    // = 326.
    const int step = panel->sizeHint().width() + layoutSpacing(editor);
    // The geometry from before the change: showing the panel may already
    // have grown the window to its new minimum.
    const QRect before = editor->geometry();
    panel->setVisible(wanted);
    // A window not yet shown, maximized or full screen keeps its size; only the panel inside it
    // changes.
    if (!editor->isVisible() || editor->isMaximized() || editor->isFullScreen())
        return;
    // The window's minimum follows the panel now, not at the next layout pass.
    if (editor->layout())
        editor->layout()->activate();

    // Grows or shrinks at the right edge, then shifts left if that would pass the screen. On a
    // 1920 wide area at 0, a window at 1000 and 900 wide with a step of 326 becomes 1226 wide; the
    // end limit is 1912, so left moves to 686.
    int left = before.left();
    int width = before.width() + (wanted ? step : -step);
    if (QScreen* screen = editor->screen()) {
        const QRect area = screen->availableGeometry();
        width = std::min(width, area.width() - 16);
        const int end = area.x() + area.width() - 8;
        if (left + width > end)
            left = end - width;
        // Brings back a window that already reached past the screen's left edge.
        left = std::max(left, area.left());
    }
    // The minimum goes last and wins over the screen limit, since the content would not fit in
    // less.
    width = std::max(width, editor->minimumSizeHint().width());
    editor->setGeometry(left, before.top(), width, before.height());
}

// size is meant without the news panel, whose width is added when it is not hidden. With a step of
// 326, 1400x900 becomes 1726x900 on an area of 1920x1040, and 1350x688 on one of 1366x728. A
// remembered screen may then move and shrink the window again.
void fitEditorToScreen(QWidget* editor, QSize size)
{
    QScreen* screen = ownerScreen(editor);
    const auto* panel = editor->findChild<LiveNewsPanel*>(QStringLiteral("liveNewsPanel"));
    if (panel && !panel->isHidden())
        size.rwidth() += panel->sizeHint().width() + layoutSpacing(editor);
    if (screen) {
        const QRect area = screen->availableGeometry();
        size.setWidth(std::min(size.width(), area.width() - 16));
        size.setHeight(std::min(size.height(), area.height() - 40));
    }
    editor->resize(size.expandedTo(editor->minimumSizeHint()));
    placeEditorAsLeft(editor);
}

// Call it once for each dialog and before showing it: changing window flags hides a visible
// window, and each call adds another keeper.
void makeEditorMaximizable(QDialog* dialog)
{
    dialog->setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    dialog->installEventFilter(new EditorPlacementKeeper(dialog));
}

void rememberEditorPlacement(QWidget* window)
{
    QScreen* screen = window->screen();
    QScreen* parentScreen =
        window->parentWidget() ? window->parentWidget()->window()->screen() : QGuiApplication::primaryScreen();
    // Each change the store writes syncs its file to the disk, on this
    // thread, which the frame clock shares: a busy disk held a window's
    // closing for a second. Unchanged places write nothing.
    QSettings store;
    const QString display = placementKey(window, "display");
    const QString maximized = placementKey(window, "maximized");
    // Only a place that differs from the default is kept: another screen than the parent's, or
    // maximized. Leaving the editor unmaximized on the parent's screen removes both keys, so it
    // opens beside its parent's window again.
    if (screen && (screen != parentScreen || window->isMaximized())) {
        if (store.value(display).toString() != screenId(screen))
            store.setValue(display, screenId(screen));
        // A missing key reads as false, the same as an unmaximized window, so contains() is needed
        // for the first false to be written.
        if (!store.contains(maximized) || store.value(maximized).toBool() != window->isMaximized())
            store.setValue(maximized, window->isMaximized());
    } else {
        for (const QString& key : {display, maximized}) {
            if (store.contains(key))
                store.remove(key);
        }
    }
}

// Returns false and leaves the window untouched when nothing is stored or the stored screen is not
// connected. The stored entry stays, so it applies again once that screen is back.
bool placeEditorAsLeft(QWidget* window)
{
    const QSettings store;
    const QString id = store.value(placementKey(window, "display")).toString();
    if (id.isEmpty())
        return false;
    QScreen* target = nullptr;
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screenId(screen) == id)
            target = screen;
    }
    if (!target)
        return false;
    const QRect area = target->availableGeometry();
    const QSize least = window->minimumSizeHint();
    // Limits the size to the target screen, which may be smaller than the one the size was chosen
    // for, but not below the window's minimum.
    const int width = std::max(std::min(window->width(), area.width() - 16), least.width());
    const int height = std::max(std::min(window->height(), area.height() - 40), least.height());
    window->resize(width, height);
    // Centres the window and lifts it by 16 pixels. A 1000x700 window on a 1920x1040 area at 0,0
    // lands at 459,153.
    window->move((area.left() + area.right()) / 2 - width / 2, (area.top() + area.bottom()) / 2 - height / 2 - 16);
    // Comes after the move, so the window is maximized on the target screen. The bitwise or keeps
    // its other state flags.
    if (store.value(placementKey(window, "maximized")).toBool())
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    return true;
}

// Blocks in a modal dialog until the user picks an action or cancels. The result holds the index
// into actions and the text; on cancel it stays a default PastedLines.
PastedLines pasteLines(QWidget* parent, const QString& title, const QString& help, const QString& placeholder,
                       const QList<QString>& actions)
{
    // exec() runs an event loop in which the parent may be destroyed, and the dialog with it. The
    // guarded pointer then becomes null, so the text is not read from a dead editor and the final
    // delete does nothing.
    QPointer<QDialog> dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("pasteLinesDialog"));
    dialog->setWindowTitle(title);
    auto* layout = new QVBoxLayout(dialog);
    auto* helpLabel = new QLabel(help, dialog);
    helpLabel->setWordWrap(true);
    layout->addWidget(helpLabel);
    auto* editor = new QPlainTextEdit(dialog);
    editor->setObjectName(QStringLiteral("pasteLines"));
    editor->setPlaceholderText(placeholder);
    editor->setMinimumSize(480, 220);
    layout->addWidget(editor, 1);
    auto* box = new QDialogButtonBox(dialog);
    int chosen = -1;
    for (int i = 0; i < actions.size(); ++i) {
        QPushButton* button = box->addButton(actions[i], QDialogButtonBox::ActionRole);
        button->setAutoDefault(false);
        // Buttons with the action role do not close the dialog by themselves, so the handler
        // accepts it. chosen is captured by reference, which holds because exec() keeps this
        // function's frame alive.
        QObject::connect(button, &QPushButton::clicked, dialog, [&chosen, i, dialog] {
            chosen = i;
            dialog->accept();
        });
    }
    box->addButton(QCoreApplication::translate(kListContext, "취소"), QDialogButtonBox::RejectRole);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(box);

    const int result = dialog->exec();
    PastedLines pasted;
    // dialog is tested before editor is used, because editor is its child and dies with it.
    if (dialog && result == QDialog::Accepted && chosen >= 0) {
        pasted.action = chosen;
        pasted.text = editor->toPlainText();
    }
    delete dialog;
    return pasted;
}

} // namespace tolv::ui

#include "moc_editorframe.cpp"
