/*
 * Shows and edits the list of materials behind each box of a layout, in a non-modal window per
 * layout and in a small bar for stepping. Neither keeps a list of its own: a user action becomes a
 * function call on the engine, and refresh then rebuilds the controls from the stored state. Boxes
 * and rows count from 0 in the code and from 1 in the values sent to the engine. Rebuilding also
 * makes the controls emit change signals, so refreshing_ or a signal blocker has to keep these
 * from being taken for user input.
 */
#include "ui/news/layout/materiallist.h"

#include "engine/engine.h"
#include "news/core/newsarea.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/inputkeydrag.h"
#include "ui/news/layout/layoutui.h"
#include "ui/news/layout/materialui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

// Holds the list windows by layout key, at most one for each. The table does not own them: a
// QPointer turns null when its window is destroyed, so an entry can be stale but never dangling.
QHash<QUuid, QPointer<MaterialListWindow>>& windows()
{
    static QHash<QUuid, QPointer<MaterialListWindow>> table;
    return table;
}

QString bare(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

const InputItem* layoutInput(const Engine& engine, const QUuid& key)
{
    const InputItem* item = engine.input(key);
    return item && !item->news.layout.preset.isEmpty() ? item : nullptr;
}

int boxCount(const InputItem& item)
{
    // The lists offer ten boxes at most: a layout with 12 boxes gives 10, one with 3 gives 3.
    return std::min(int(item.news.layout.boxes.size()), 10);
}

int chosenBox(const QComboBox* combo)
{
    // An empty combo box has no current data, so toInt fails and the result is 0. A result of 0
    // therefore does not prove that the layout has a box.
    bool ok = false;
    const int box = combo->currentData().toInt(&ok);
    return ok && box > 0 ? box : 0;
}

// Runs refresh at the next pass of the event loop after an engine or news
// change; a burst of changes before that pass runs it once.
template <class Widget> void followEngine(Widget* widget, Engine& engine, bool* queued)
{
    // The flag is a member of the widget and is reached by pointer, so the signal connections made
    // below share it. The widget is the context of connections and timer alike, which drops them
    // when it is destroyed.
    const auto queue = [widget, queued] {
        if (*queued)
            return;
        *queued = true;
        // The flag is cleared before refresh runs, so a change that arrives during the refresh
        // queues another pass instead of being lost.
        QTimer::singleShot(0, widget, [widget, queued] {
            *queued = false;
            widget->refresh();
        });
    };
    QObject::connect(&engine, &Engine::inputsChanged, widget, queue);
    if (news::NewsArea* area = news::newsAreaOf(engine))
        QObject::connect(area, &news::NewsArea::newsChanged, widget, queue);
}

} // namespace

void materialui::openListWindow(Engine& engine, const QUuid& layout, int box, QWidget* parent)
{
    // refresh closes a window whose input has no layout, so none may be opened for such an input.
    if (!layoutInput(engine, layout))
        return;
    MaterialListWindow* window = MaterialListWindow::find(layout);
    if (!window) {
        window = new MaterialListWindow(engine, layout, box, parent ? parent->window() : nullptr);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    // This also moves a window that was already open to the requested box.
    window->selectBox(box);
    window->show();
    window->raise();
    window->activateWindow();
}

// --- the list window -----------------------------------------------------------

MaterialListWindow::MaterialListWindow(Engine& engine, const QUuid& layout, int box, QWidget* parent)
    : QDialog(parent)
    , engine_(engine)
    , key_(layout)
{
    setObjectName(QStringLiteral("materialListWindow"));
    setModal(false);
    // Registered under the layout's key so that find can return this window; the destructor takes
    // the entry out again.
    windows().insert(key_, this);
    const InputItem* item = engine_.input(key_);
    setWindowTitle(tr("자료 목록 - %1").arg(item ? item->title : QString()));
    resize(560, 520);

    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("상자"), this));
    box_ = new QComboBox(this);
    box_->setObjectName(QStringLiteral("materialBox"));
    top->addWidget(box_, 1);
    prev_ = new QPushButton(tr("◀ 이전"), this);
    prev_->setObjectName(QStringLiteral("materialPrev"));
    top->addWidget(prev_);
    position_ = new QLabel(this);
    position_->setObjectName(QStringLiteral("materialPosition"));
    position_->setAlignment(Qt::AlignCenter);
    // Reserves room for two digits on both sides, so the buttons beside the label keep their place
    // while stepping from 9 to 10.
    position_->setMinimumWidth(position_->fontMetrics().horizontalAdvance(QStringLiteral("88 / 88")) + 12);
    top->addWidget(position_);
    next_ = new QPushButton(tr("다음 ▶"), this);
    next_->setObjectName(QStringLiteral("materialNext"));
    top->addWidget(next_);
    column->addLayout(top);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("materialList"));
    list_->setIconSize(QSize(96, 54));
    // The list handles the dragging of its own rows; files and input tiles from outside are taken
    // by eventFilter.
    list_->setDragDropMode(QAbstractItemView::DragDrop);
    list_->setDefaultDropAction(Qt::MoveAction);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setToolTip(tr("끌어서 순서를 바꿉니다. 탐색기의 이미지·영상이나 입력 타일을 놓으면 끝에 더해집니다. "
                         "두 번 누르면 상자에 보입니다."));
    // An item view receives its drag and drop events on the viewport, so a filter on the list
    // itself would miss them.
    list_->viewport()->installEventFilter(this);
    column->addWidget(list_, 1);

    auto* adding = new QHBoxLayout;
    auto* files = new QPushButton(tr("파일 추가..."), this);
    files->setObjectName(QStringLiteral("materialAddFiles"));
    adding->addWidget(files);
    auto* inputs = new QPushButton(tr("입력 추가"), this);
    inputs->setObjectName(QStringLiteral("materialAddInput"));
    auto* inputMenu = new QMenu(inputs);
    inputs->setMenu(inputMenu);
    adding->addWidget(inputs);
    adding->addStretch();
    remove_ = new QPushButton(tr("빼기"), this);
    remove_->setObjectName(QStringLiteral("materialRemove"));
    adding->addWidget(remove_);
    column->addLayout(adding);

    auto* timing = new QHBoxLayout;
    timing->addWidget(new QLabel(tr("바뀌는 시간"), this));
    fade_ = new QSpinBox(this);
    fade_->setObjectName(QStringLiteral("materialFade"));
    // The engine's own range, so a stored time above what was once the
    // box's maximum is shown as it is.
    fade_->setRange(0, 10000);
    fade_->setSingleStep(100);
    fade_->setSuffix(QStringLiteral(" ms"));
    timing->addWidget(fade_);
    timing->addStretch();
    column->addLayout(timing);

    programAsks_ = new QCheckBox(tr("PGM 화면에 놓으면 물어보고 넣기 (끄면 PGM에는 놓을 수 없음, 기본)"), this);
    programAsks_->setObjectName(QStringLiteral("materialProgramAsks"));
    column->addWidget(programAsks_);

    auto* closing = new QHBoxLayout;
    closing->addStretch();
    auto* closeButton = new QPushButton(tr("닫기"), this);
    closeButton->setObjectName(QStringLiteral("materialClose"));
    // Push buttons in a dialog are auto-default; switching it off keeps Enter from choosing this
    // one.
    closeButton->setAutoDefault(false);
    closing->addWidget(closeButton);
    column->addLayout(closing);

    // Refilling the combo box in refresh changes its index too. Without the check each refill
    // would start refresh again from within itself.
    connect(box_, &QComboBox::currentIndexChanged, this, [this] {
        if (!refreshing_)
            refresh();
    });
    connect(prev_, &QPushButton::clicked, this, [this] { call(QStringLiteral("LayoutMaterialPrev"), boxText()); });
    connect(next_, &QPushButton::clicked, this, [this] { call(QStringLiteral("LayoutMaterialNext"), boxText()); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* row) {
        // Double-clicking the third row while the first box is chosen sends "1,3".
        call(QStringLiteral("LayoutMaterialSelect"), QStringLiteral("%1,%2").arg(boxText()).arg(list_->row(row) + 1));
    });
    connect(remove_, &QPushButton::clicked, this, [this] {
        const int row = list_->currentRow();
        if (row >= 0)
            call(QStringLiteral("LayoutMaterialRemove"), QStringLiteral("%1,%2").arg(boxText()).arg(row + 1));
    });
    connect(list_->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int start, int, const QModelIndex&, int row) {
                if (refreshing_)
                    return;
                const int from = start;
                // Qt gives the target as the gap before which the row is inserted, counted while
                // the row is still in its old place. Dragging row 0 behind row 2 reports 3, which
                // becomes 2 once the row has left its place; dragging row 3 up to row 1 reports 1
                // and needs no correction.
                const int to = row > from ? row - 1 : row;
                // moved ends in a refresh that clears the list, so it waits for the next event
                // loop pass, when the model has finished emitting this signal.
                QTimer::singleShot(0, this, [this, from, to] { moved(from, to); });
            });
    connect(files, &QPushButton::clicked, this, &MaterialListWindow::addFiles);
    // The entries are made anew each time the menu opens, so inputs added, removed or renamed
    // since the last time are shown correctly.
    connect(inputMenu, &QMenu::aboutToShow, this, [this, inputMenu] {
        inputMenu->clear();
        for (const InputItem& input : engine_.state().inputs) {
            // Neither this input nor any other input with a layout is offered as a material.
            if (input.key == key_ || !input.news.layout.preset.isEmpty())
                continue;
            QAction* action = inputMenu->addAction(layoutui::inputLabel(engine_, input.key));
            const QUuid key = input.key;
            connect(action, &QAction::triggered, this, [this, key] {
                call(QStringLiteral("LayoutMaterialAdd"), QStringLiteral("%1,%2").arg(boxText(), bare(key)));
            });
        }
    });
    // editingFinished comes on Enter or when the field loses focus, so typing 1500 sends one value
    // and not 1, 15 and 150 on the way.
    connect(fade_, &QSpinBox::editingFinished, this, [this] {
        if (refreshing_)
            return;
        // Leaving the box also finishes an edit: only a changed time is sent.
        const InputItem* input = layoutInput(engine_, key_);
        if (!input || input->news.layout.materialFade == fade_->value())
            return;
        callFunction(engine_, QStringLiteral("LayoutOptions"), bare(key_),
                     QStringLiteral("{\"materialFade\":%1}").arg(fade_->value()));
    });
    // The setting is not tied to a layout, so it goes to materialui and not through an engine
    // function.
    connect(programAsks_, &QCheckBox::toggled, this, [](bool checked) { materialui::setProgramDropAsks(checked); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    followEngine(this, engine_, &queued_);
    // Comes last because it fills all the controls made above and needs every one of them to
    // exist.
    selectBox(box);
}

MaterialListWindow::~MaterialListWindow()
{
    auto& table = windows();
    const auto found = table.constFind(key_);
    // Removes the entry only when it is stale or points to this window, so that a newer window
    // registered under the same key stays findable.
    if (found != table.constEnd() && (found->isNull() || found->data() == this))
        table.remove(key_);
}

MaterialListWindow* MaterialListWindow::find(const QUuid& layout)
{
    // For an unknown key value() gives a null QPointer, so the result is null both without an
    // entry and with a stale one.
    return windows().value(layout).data();
}

int MaterialListWindow::box() const
{
    return chosenBox(box_);
}

QString MaterialListWindow::boxText() const
{
    return QString::number(box() + 1);
}

void MaterialListWindow::selectBox(int box)
{
    // The first refresh fills the combo box so that the box can be looked up. The index is then
    // set with refreshing_ on, to keep the handler quiet, and the second refresh loads that box's
    // list. A box that does not exist falls back to the first: asking for 4 among three boxes
    // makes findData return -1, and max turns it into 0.
    refresh();
    refreshing_ = true;
    box_->setCurrentIndex(std::max(0, box_->findData(box)));
    refreshing_ = false;
    refresh();
}

void MaterialListWindow::refresh()
{
    const InputItem* input = layoutInput(engine_, key_);
    // The layout can be switched off or its input removed while the window is open. The window
    // then closes, which also deletes it once openListWindow has set WA_DeleteOnClose.
    if (!input) {
        close();
        return;
    }
    refreshing_ = true;
    // Has to be read before clear() drops the items. No current index means the first filling,
    // which starts at the default box; later the user's choice is kept as long as that box exists.
    const int wanted = box_->currentIndex() < 0 ? materialui::defaultBox(*input) : box_->currentData().toInt();
    box_->clear();
    for (int i = 0; i < boxCount(*input); ++i)
        box_->addItem(materialui::boxName(*input, i), i);
    box_->setCurrentIndex(std::max(0, box_->findData(wanted)));
    const int f = box();

    const QList<QUuid> entries = materialui::cleanedList(engine_, *input, f);
    const QUuid shown = materialui::shownMaterial(*input, f);
    // clear() also loses the current row, so it is noted here and set again after the refill.
    const int remembered = list_->currentRow();
    list_->clear();
    for (int n = 0; n < entries.size(); ++n) {
        const QUuid& key = entries.at(n);
        auto* row = new QListWidgetItem(QStringLiteral("%1.  %2").arg(n + 1).arg(layoutui::inputLabel(engine_, key)));
        const QImage picture = layoutui::thumbnail(key, QSize(96, 54));
        if (!picture.isNull())
            row->setIcon(QIcon(QPixmap::fromImage(picture)));
        row->setData(Qt::UserRole, key);
        if (key == shown) {
            QFont bold = row->font();
            bold.setWeight(QFont::Bold);
            row->setFont(bold);
        }
        list_->addItem(row);
    }
    // The selection stays at the same row, not at the same material. Removing the last of three
    // rows leaves 2 remembered and two rows, so row 1 is selected; an empty list gives -1, which
    // selects nothing.
    list_->setCurrentRow(std::min(list_->count() - 1, remembered));

    const QString position = materialui::listPosition(engine_, *input, f);
    position_->setText(position.isEmpty() ? QStringLiteral("0 / 0") : position);
    const qsizetype at = entries.indexOf(shown);
    const bool any = !entries.isEmpty();
    // at is -1 when the shown material is not in the list, and both buttons then stay usable.
    // Otherwise they stop at the ends: with three entries, previous is off at 0 and next is off at
    // 2.
    prev_->setEnabled(any && at != 0);
    next_->setEnabled(any && (at < 0 || at < entries.size() - 1));
    remove_->setEnabled(any);
    fade_->setValue(input->news.layout.materialFade);
    {
        // The toggled handler does not look at refreshing_, so only the blocker keeps this from
        // writing the setting back.
        const QSignalBlocker quiet(programAsks_);
        programAsks_->setChecked(materialui::programDropAsks());
    }
    refreshing_ = false;
}

void MaterialListWindow::call(const QString& function, const QString& value)
{
    callFunction(engine_, function, bare(key_), value);
    // Runs whatever the result was, so a refused change, such as a row dragged to a place the
    // engine did not accept, returns to the stored state at once.
    refresh();
}

void MaterialListWindow::moved(int from, int to)
{
    // Moving the first row to third place in the first box sends "1,1,3".
    call(QStringLiteral("LayoutMaterialMove"), QStringLiteral("%1,%2,%3").arg(boxText()).arg(from + 1).arg(to + 1));
}

void MaterialListWindow::addFiles()
{
    const QStringList paths = materialui::askFiles(
        this, tr("자료 파일 추가"),
        tr("이미지·영상 (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp *.mp4 *.mov *.m4v *.mkv *.avi *.wmv "
           "*.mpg *.mpeg *.mxf *.ts)"));
    if (paths.isEmpty())
        return;
    // The chosen files are packed like a drop from a file manager, so addFrom treats both alike.
    // The data may live on the stack because addFrom is done with it on return.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    addFrom(&data);
}

bool MaterialListWindow::addFrom(const QMimeData* data)
{
    if (!materialui::canDropOnBox(data))
        return false;
    // Works in two steps: first the keys are gathered, from a dragged input and from files that
    // AddInput turns into new inputs, then each key is added to the chosen box. The result is true
    // when at least one key was accepted.
    QList<QUuid> keys;
    QList<QUuid> created;
    if (data->hasFormat(QString::fromLatin1(kInputKeyMime)))
        keys.append(inputKeyOf(data));
    for (const QString& path : materialui::droppedFiles(data)) {
        // A file the engine refuses is skipped and the others still go on. The new key has to be
        // read right after its own AddInput, since the next one replaces it.
        if (callFunction(engine_, QStringLiteral("AddInput"), QString(), addInputValueForFile(path)).ok) {
            keys.append(engine_.lastAddedKey());
            created.append(engine_.lastAddedKey());
        }
    }
    const QString box = boxText();
    bool joined = false;
    for (const QUuid& key : keys) {
        // The call stands to the left of the or, so it runs for each key. With joined in front,
        // the first success would keep all later keys from being added.
        joined = callFunction(engine_, QStringLiteral("LayoutMaterialAdd"), bare(key_),
                              QStringLiteral("%1,%2").arg(box, bare(key)))
                     .ok
                 || joined;
    }
    refresh();
    // The refresh just before can have closed the window, in which case there is nothing to open
    // the offer over. An input that already existed is not part of the offer.
    if (!created.isEmpty() && isVisible())
        materialui::offerSource(engine_, created, this, QCursor::pos());
    return joined;
}

bool MaterialListWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched != list_->viewport()
        || (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop))
        return QDialog::eventFilter(watched, event);
    // Drag enter and drag move events derive from QDropEvent, so the cast holds for all three
    // types let through above.
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* data = drop->mimeData();
    // A drag with neither files nor an input key, such as one of the list's own rows, is left to
    // the list, which does the reordering.
    if (!data->hasUrls() && !data->hasFormat(QString::fromLatin1(kInputKeyMime)))
        return QDialog::eventFilter(watched, event);
    if (materialui::canDropOnBox(data)) {
        if (type == QEvent::Drop)
            addFrom(data);
        drop->acceptProposedAction();
    } else {
        drop->ignore();
    }
    // Stops the event here, so the list does not handle the same drop a second time and insert a
    // row of its own.
    return true;
}

// --- the bar -------------------------------------------------------------------

MaterialBar::MaterialBar(Engine& engine, const QUuid& layout, QWidget* parent)
    : QWidget(parent)
    , engine_(engine)
    , key_(layout)
{
    setObjectName(QStringLiteral("materialBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    box_ = new QComboBox(this);
    box_->setObjectName(QStringLiteral("materialBarBox"));
    row->addWidget(box_);
    prev_ = new QPushButton(QStringLiteral("◀"), this);
    prev_->setObjectName(QStringLiteral("materialBarPrev"));
    prev_->setToolTip(tr("이전 자료 (LayoutMaterialPrev)"));
    row->addWidget(prev_);
    position_ = new QLabel(this);
    position_->setObjectName(QStringLiteral("materialBarPosition"));
    position_->setAlignment(Qt::AlignCenter);
    position_->setMinimumWidth(position_->fontMetrics().horizontalAdvance(QStringLiteral("88 / 88")) + 8);
    row->addWidget(position_);
    next_ = new QPushButton(QStringLiteral("▶"), this);
    next_->setObjectName(QStringLiteral("materialBarNext"));
    next_->setToolTip(tr("다음 자료 (LayoutMaterialNext)"));
    row->addWidget(next_);
    open_ = new QPushButton(tr("자료 목록..."), this);
    open_->setObjectName(QStringLiteral("materialBarOpen"));
    open_->setToolTip(tr("상자의 자료 목록 창: 순서 바꾸기, 파일·입력 추가, 빼기"));
    row->addWidget(open_);
    for (QPushButton* arrow : {prev_, next_})
        arrow->setFixedWidth(arrow->fontMetrics().horizontalAdvance(QStringLiteral("◀")) + 22);

    // Does not refresh the bar itself; the new position appears through followEngine once the
    // engine or the news area reports the change.
    const auto step = [this](const QString& function) {
        callFunction(engine_, function, bare(key_), QString::number(box() + 1));
    };
    connect(prev_, &QPushButton::clicked, this, [step] { step(QStringLiteral("LayoutMaterialPrev")); });
    connect(next_, &QPushButton::clicked, this, [step] { step(QStringLiteral("LayoutMaterialNext")); });
    connect(open_, &QPushButton::clicked, this, [this] { materialui::openListWindow(engine_, key_, box(), this); });
    // Connected without a check because refresh blocks the combo box's signals while it refills
    // it.
    connect(box_, &QComboBox::currentIndexChanged, this, &MaterialBar::refresh);
    followEngine(this, engine_, &queued_);
    // followEngine reacts only to later changes, so the first state has to be fetched here.
    refresh();
}

int MaterialBar::box() const
{
    return chosenBox(box_);
}

void MaterialBar::refresh()
{
    const InputItem* item = engine_.input(key_);
    if (!item) {
        hide();
        return;
    }
    const bool layout = !item->news.layout.preset.isEmpty();
    // Unlike the window, the bar outlives its layout: it hides and comes back when the input gets
    // a layout again.
    setVisible(layout);
    if (!layout)
        return;
    // Without the blocker, clear() and the first addItem would change the index and call refresh
    // again in the middle of the refill.
    const QSignalBlocker quiet(box_);
    const int wanted = box_->count() == 0 ? materialui::defaultBox(*item) : box_->currentData().toInt();
    box_->clear();
    for (int i = 0; i < boxCount(*item); ++i) {
        box_->addItem(QString::number(i + 1), i);
        box_->setItemData(i, materialui::boxName(*item, i), Qt::ToolTipRole);
    }
    box_->setCurrentIndex(std::max(0, box_->findData(wanted)));
    const int chosen = box();
    box_->setToolTip(tr("자료 목록을 넘길 상자: %1").arg(materialui::boxName(*item, chosen)));
    const QString position = materialui::listPosition(engine_, *item, chosen);
    position_->setText(position.isEmpty() ? QStringLiteral("0 / 0") : position);
    // Here both arrows depend only on whether the list has a position; they are not switched off
    // at its ends as in the window.
    prev_->setEnabled(!position.isEmpty());
    next_->setEnabled(!position.isEmpty());
}

} // namespace tolv::ui

#include "moc_materiallist.cpp"
