/*
 * Turns a point on a monitor or a menu choice into engine calls on one box of a layout input. A
 * drop passes from MonitorDrop's event filter through the coordinate functions to a box index,
 * then to dropOnBox, which makes inputs for files, lists them and shows the first; the new inputs
 * are then offered a label by SourcePopup. Items are looked up in the engine by key for each event
 * rather than kept, since a call may change the input list. Box indexes are 0 based here and 1
 * based in the values sent to the engine.
 */
#include "ui/news/layout/materialui.h"

#include "engine/engine.h"
#include "news/core/layout/layoutmodel.h"
#include "news/core/sourcelabel.h"
#include "platform/textcut.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/inputkeydrag.h"
#include "ui/kit/panelcontext.h"
#include "ui/kit/windowservices.h"
#include "ui/news/layout/layoutui.h"
#include "ui/theme/theme.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace tolv::ui {

namespace materialui {

namespace {

const char kProgramDropAsksKey[] = "layouts/programDropAsks";
// Box i is drawn by video layer i, so this bound also keeps the indexes used on video.layers below
// ten, even for a layout that lists more boxes.
constexpr int kMaxBoxes = 10;

QString text(const char* source, const char* disambiguation = nullptr)
{
    return QCoreApplication::translate("MaterialUi", source, disambiguation);
}

QString bare(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

bool hasLayout(const InputItem* item)
{
    return item && !item->news.layout.preset.isEmpty();
}

int boxCount(const InputItem& item)
{
    return std::min(int(item.news.layout.boxes.size()), kMaxBoxes);
}

// A function-local static, built on first use and shared by the callers of ask(). An empty
// function tests false, which is how ask() knows to show the real dialog.
QuestionAsker& questionAsker()
{
    static QuestionAsker asker;
    return asker;
}

FilesAsker& filesAsker()
{
    static FilesAsker asker;
    return asker;
}

} // namespace

// --- coordinates -------------------------------------------------------------

bool monitorToReference(const QRect& area, QPointF point, QPointF* out)
{
    const int w = area.width();
    const int h = area.height();
    if (w < 1 || h < 1)
        return false;
    // Integer scaling of 16:9 into the area. For an area of 1000 x 600 at the origin the picture
    // is 1000 x 562 with its top at (600 - 562) / 2 = 19, so the point (500, 300) becomes (500 /
    // 1000 * 1920, 281 / 562 * 1080) = (960, 540).
    const QSize fitted = QSize(16, 9).scaled(w, h, Qt::KeepAspectRatio);
    const int sw = fitted.width();
    const int sh = fitted.height();
    // A very narrow area rounds to nothing: width 1 gives a height of 1 * 9 / 16 = 0, which would
    // be a divisor below.
    if (sw < 1 || sh < 1)
        return false;
    const int x = area.left() + (w - sw) / 2;
    const int y = area.top() + (h - sh) / 2;
    if (point.x() < x || point.x() > x + sw || point.y() < y || point.y() > y + sh)
        return false;
    if (out)
        *out = QPointF((point.x() - x) / sw * 1920.0, (point.y() - y) / sh * 1080.0);
    return true;
}

QRectF referenceToNormalised(const QRectF& r)
{
    // A box of 480 x 270 at (960, 540) becomes 0.25 x 0.25 at (0.5, 0.5), which makes the mark
    // independent of the monitor's size.
    return QRectF(r.x() / 1920.0, r.y() / 1080.0, r.width() / 1920.0, r.height() / 1080.0);
}

QList<QRectF> shownBoxes(const InputItem& item)
{
    QList<QRectF> rects;
    for (int i = 0; i < boxCount(item); ++i)
        rects.append(news::positionRect(item.video.layers[std::size_t(i)].position));
    return rects;
}

QUuid monitorLayout(const Engine& engine, bool programme)
{
    const QUuid key = programme ? engine.state().program : engine.state().preview;
    // A null answer covers an empty monitor, an input that is gone and one without a layout
    // preset, so callers need one test and may then dereference engine.input(key).
    return !key.isNull() && hasLayout(engine.input(key)) ? key : QUuid();
}

int boxUnderMonitorPoint(const Engine& engine, bool programme, const QRect& area, QPointF point)
{
    const QUuid key = monitorLayout(engine, programme);
    QPointF reference;
    if (key.isNull() || !monitorToReference(area, point, &reference))
        return -1;
    return news::boxAt(shownBoxes(*engine.input(key)), reference);
}

// --- drops -------------------------------------------------------------------

bool dropOnBox(Engine& engine, const QUuid& layout, int box, const QMimeData* data, QList<QUuid>* created,
               QString* error)
{
    // The item pointer serves these checks only. AddInput below may change the input list, so
    // later steps look the layout up again by key.
    const InputItem* item = layout.isNull() ? nullptr : engine.input(layout);
    if (!hasLayout(item) || box < 0 || !data || box >= item->news.layout.boxes.size())
        return false;
    QList<QUuid> keys;
    QString failure;
    if (data->hasFormat(QString::fromLatin1(kInputKeyMime)))
        keys.append(inputKeyOf(data));
    // The dragged tile's key goes in before the files, so it is the one shown when a drag carries
    // both, unless the filter below removes it. A file that fails does not stop the others; the
    // first failure message is kept for error.
    for (const QString& path : droppedFiles(data)) {
        const FunctionResult added
            = callFunction(engine, QStringLiteral("AddInput"), QString(), addInputValueForFile(path));
        if (added.ok) {
            keys.append(engine.lastAddedKey());
            if (created)
                created->append(engine.lastAddedKey());
        } else if (failure.isEmpty()) {
            failure = added.message;
        }
    }
    // Leaves out the layout itself, which must not become material of its own box, and keys the
    // engine does not know.
    keys.removeIf([&](const QUuid& key) { return key.isNull() || key == layout || !engine.input(key); });
    if (keys.isEmpty()) {
        if (error)
            *error = failure;
        return false;
    }
    const QString boxText = QString::number(box + 1);
    const QString layoutText = bare(layout);
    // The list is read again for each key because the previous call may have altered it, so a key
    // already in it is not added twice. For the box with index 2 the value sent is "3," followed
    // by the key.
    for (const QUuid& key : keys) {
        const InputItem* current = engine.input(layout);
        if (current && news::boxList(current->news.layout, box).contains(key))
            continue;
        callFunction(engine, QStringLiteral("LayoutMaterialAdd"), layoutText, boxText + u',' + bare(key));
    }
    // The show is sent even when all keys were already listed, so dropping a listed tile again
    // brings it back on screen.
    const FunctionResult shown
        = callFunction(engine, QStringLiteral("LayoutMaterialShow"), layoutText, boxText + u',' + bare(keys.first()));
    // An earlier AddInput failure keeps its place, so the answer can be true while error still
    // carries the message of a file that could not be added.
    if (!shown.ok && failure.isEmpty())
        failure = shown.message;
    if (error)
        *error = failure;
    return shown.ok;
}

// --- source labels -----------------------------------------------------------

bool applySource(Engine& engine, const QList<QUuid>& keys, const QString& kindText, const QString& provider)
{
    // Text that does not parse counts as no kind; the reset guards against whatever a failed parse
    // left in the variable.
    news::SourceKind kind = news::SourceKind::None;
    if (!news::parseSourceKind(kindText, &kind))
        kind = news::SourceKind::None;
    const QString trimmed = provider.trimmed();
    if (kind == news::SourceKind::None && trimmed.isEmpty())
        return false;
    QJsonObject object;
    object.insert(QStringLiteral("kind"), news::sourceKindId(kind));
    object.insert(QStringLiteral("provider"), platform::cutShownText(trimmed, 16));
    const QString value = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    bool all = true;
    // The call stands left of && so that it runs for each key even after one has failed.
    for (const QUuid& key : keys)
        all = callFunction(engine, QStringLiteral("SourceSet"), bare(key), value).ok && all;
    return all;
}

void offerSource(Engine& engine, const QList<QUuid>& keys, QWidget* parent, const QPoint& globalPos)
{
    // The popup lives on after this function returns and frees itself on close, which is why it
    // holds its own copy of keys.
    auto* popup = new SourcePopup(engine, keys, parent);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->adjustSize();
    popup->move(globalPos + QPoint(12, 12));
    popup->show();
}

bool programDropAsks()
{
    return QSettings().value(QLatin1String(kProgramDropAsksKey), false).toBool();
}

void setProgramDropAsks(bool asks)
{
    QSettings().setValue(QLatin1String(kProgramDropAsksKey), asks);
}

// --- texts -------------------------------------------------------------------

QList<QUuid> cleanedList(const Engine& engine, const InputItem& item, int box)
{
    // Positions in this list count only living inputs. With a stored list A, B, C where B is gone,
    // C is number 2 here, in the menu and in listPosition.
    QList<QUuid> list = news::boxList(item.news.layout, box);
    list.removeIf([&engine](const QUuid& key) { return !engine.input(key); });
    return list;
}

QUuid shownMaterial(const InputItem& item, int box)
{
    return box >= 0 && box < kMaxBoxes ? item.video.layers[std::size_t(box)].input : QUuid();
}

QString listPosition(const Engine& engine, const InputItem& item, int box)
{
    const QList<QUuid> list = cleanedList(engine, item, box);
    if (box > 9 || list.isEmpty())
        return QString();
    // indexOf gives -1 for material that is shown without being listed. With A, B, C listed and B
    // shown the text is "2 / 3".
    const qsizetype at = list.indexOf(shownMaterial(item, box));
    const QString position = at < 0 ? QString(QChar(0x2013)) : QString::number(at + 1);
    return QStringLiteral("%1 / %2").arg(position).arg(list.size());
}

int defaultBox(const InputItem& item)
{
    const QList<news::LayoutBox>& boxes = item.news.layout.boxes;
    for (int i = 0; i < boxes.size(); ++i) {
        if (boxes.at(i).role == news::BoxRole::Material)
            return i;
    }
    // Box 0 is the answer even for a layout without boxes, so a caller still has to check the
    // index.
    return 0;
}

QString boxName(const InputItem& item, int box)
{
    const QList<news::LayoutBox>& boxes = item.news.layout.boxes;
    if (box < 0 || box >= boxes.size())
        return QString();
    const news::BoxRole role = boxes.at(box).role;
    const QString roleText = role == news::BoxRole::Material ? text("자료")
                             : role == news::BoxRole::Remote ? text("원격")
                                                             : text("사람", "layout box role");
    return text("상자 %1 · %2").arg(box + 1).arg(roleText);
}

QList<QUuid> recentMaterial(const Engine& engine, int count)
{
    QList<QUuid> keys;
    const QList<InputItem>& inputs = engine.state().inputs;
    // Walks back from the end of the input list, skipping other types. For image a, video b,
    // another type, image c and a count of 2 it answers c, b; a count of 0 answers an empty list.
    for (qsizetype i = inputs.size() - 1; i >= 0 && keys.size() < count; --i) {
        const InputType type = inputs.at(i).type;
        if (type == InputType::Image || type == InputType::Video)
            keys.append(inputs.at(i).key);
    }
    return keys;
}

// --- the box menu ------------------------------------------------------------

void appendBoxMenu(QMenu* menu, QWidget* parent, Engine& engine, const QUuid& input)
{
    const InputItem* item = menu && !input.isNull() ? engine.input(input) : nullptr;
    if (!hasLayout(item))
        return;
    QMenu* boxes = menu->addMenu(text("자료 상자"));
    boxes->setObjectName(QStringLiteral("materialBoxMenu"));
    const QString layoutText = bare(input);
    const QList<QUuid> recent = recentMaterial(engine, 8);
    // The connections end with this object. Without a parent the submenu itself serves, so the
    // actions work as long as the menu exists.
    QObject* context = parent ? static_cast<QObject*>(parent) : static_cast<QObject*>(boxes);
    Engine* target = &engine;
    // The outer lambda borrows its locals and is used only within this function. The inner one
    // outlives it, so it copies the texts and holds the engine by pointer.
    const auto calling = [&](QAction* action, const QString& function, const QString& value) {
        QObject::connect(action, &QAction::triggered, context,
                         [target, function, layoutText, value] { callFunction(*target, function, layoutText, value); });
    };
    for (int b = 0; b < boxCount(*item); ++b) {
        const QString position = listPosition(engine, *item, b);
        const QString name = boxName(*item, b);
        QMenu* sub = boxes->addMenu(position.isEmpty() ? name : QStringLiteral("%1  (%2)").arg(name, position));
        const QString boxText = QString::number(b + 1);
        const QUuid shown = shownMaterial(*item, b);
        const QList<QUuid> list = cleanedList(engine, *item, b);
        if (!list.isEmpty()) {
            calling(sub->addAction(text("◀ 이전")), QStringLiteral("LayoutMaterialPrev"), boxText);
            calling(sub->addAction(text("다음 ▶")), QStringLiteral("LayoutMaterialNext"), boxText);
            sub->addSeparator();
            for (int i = 0; i < list.size(); ++i) {
                QAction* entry
                    = sub->addAction(QStringLiteral("%1. %2").arg(i + 1).arg(layoutui::inputLabel(engine, list.at(i))));
                entry->setCheckable(true);
                entry->setChecked(list.at(i) == shown);
                // The value is the 1 based place in the cleaned list: the third entry of the box
                // with index 0 sends "1,3".
                calling(entry, QStringLiteral("LayoutMaterialSelect"), boxText + u',' + QString::number(i + 1));
            }
        }
        QList<QUuid> extra = recent;
        // The layout cannot be its own material, and listed inputs already have an entry above.
        // The eight recent keys are taken before this filter, so fewer may remain.
        extra.removeIf([&](const QUuid& key) { return key == input || list.contains(key); });
        if (!extra.isEmpty()) {
            sub->addSeparator();
            sub->addAction(text("최근 이미지·영상"))->setEnabled(false);
            for (const QUuid& key : extra) {
                QAction* entry = sub->addAction(layoutui::inputLabel(engine, key));
                entry->setCheckable(true);
                entry->setChecked(key == shown);
                calling(entry, QStringLiteral("LayoutMaterialShow"), boxText + u',' + bare(key));
            }
        }
        sub->addSeparator();
        QAction* open = sub->addAction(text("자료 목록..."));
        QPointer<QWidget> from(parent);
        QObject::connect(open, &QAction::triggered, context,
                         [target, input, b, from] { openListWindow(*target, input, b, from.data()); });
    }
}

// --- asking ------------------------------------------------------------------

void setQuestionAsker(QuestionAsker asker)
{
    questionAsker() = std::move(asker);
}

void setFilesAsker(FilesAsker asker)
{
    filesAsker() = std::move(asker);
}

bool ask(QWidget* parent, const QString& title, const QString& question)
{
    if (const QuestionAsker& asker = questionAsker())
        return asker(parent, title, question);
    // The preselected button is No, and closing the dialog without a choice counts as No too.
    return QMessageBox::question(parent, title, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

QStringList askFiles(QWidget* parent, const QString& caption, const QString& filter)
{
    if (const FilesAsker& asker = filesAsker())
        return asker(parent, caption, filter);
    return QFileDialog::getOpenFileNames(parent, caption, QString(), filter);
}

} // namespace materialui

// --- the monitors --------------------------------------------------------------

namespace {

// The box drops, drag marks and (on the preview) the box menu of one
// monitor; a child of the monitor, filtering its events and those of its
// picture window.
class MonitorDrop : public QObject {
public:
    MonitorDrop(MonitorSurface* monitor, Engine& engine, bool programme)
        : QObject(monitor->monitorWidget())
        , monitor_(monitor)
        , engine_(engine)
        , programme_(programme)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // True means the event is used up here and the monitor's own handler does not see it.
        // DragLeave only removes the mark and passes on.
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            return drag(watched, static_cast<QDragMoveEvent*>(event));
        case QEvent::DragLeave:
            clearMark();
            return false;
        case QEvent::Drop:
            return drop(watched, static_cast<QDropEvent*>(event));
        case QEvent::ContextMenu:
            return contextMenu(static_cast<QContextMenuEvent*>(event));
        default:
            return false;
        }
    }

private:
    QPointF positionOf(QObject* watched, QPointF position) const
    {
        // Events of the picture window count from its own corner, those of the widget from the
        // widget's. Adding the picture area's corner brings both to widget coordinates: (10, 10)
        // in a picture at (0, 19) is (10, 29).
        QWindow* window = monitor_->pictureWindow();
        if (window && watched == window)
            return position + QPointF(monitor_->pictureArea().topLeft());
        return position;
    }

    void clearMark() { monitor_->setPictureMark(QRectF(), QColor(), QString()); }

    bool drag(QObject* watched, QDragMoveEvent* event)
    {
        const QUuid layout = materialui::monitorLayout(engine_, programme_);
        // There is no box to offer, so the event goes on to the widget and other drags keep their
        // usual handling.
        if (layout.isNull() || !materialui::canDropOnBox(event->mimeData())) {
            clearMark();
            return false;
        }
        const QPointF position = positionOf(watched, event->position());
        const int box = materialui::boxUnderMonitorPoint(engine_, programme_, monitor_->pictureArea(), position);
        if (box < 0) {
            // Accepted although no box is marked: Qt delivers a drop only where the last move was
            // accepted, and drop() hands this one to the window.
            clearMark();
            event->acceptProposedAction();
            return true;
        }
        const InputItem& item = *engine_.input(layout);
        const QList<QRectF> boxes = materialui::shownBoxes(item);
        const QRectF mark = box < boxes.size() ? materialui::referenceToNormalised(boxes.at(box)) : QRectF();
        const QString name = materialui::boxName(item, box);
        if (programme_ && !materialui::programDropAsks()) {
            monitor_->setPictureMark(
                mark, theme::program(),
                QCoreApplication::translate("MaterialUi", "PGM %1 — 놓을 수 없음 (PVW에 놓으세요)").arg(name));
            // Qt sends no further moves to a widget that refuses the enter event, and the mark
            // would then not follow the pointer. So the enter is accepted and the moves are
            // ignored, which shows the operator that a drop is refused here.
            if (event->type() == QEvent::DragEnter)
                event->acceptProposedAction();
            else
                event->ignore();
            return true;
        }
        if (programme_)
            monitor_->setPictureMark(mark, QColor(255, 176, 32),
                                     QCoreApplication::translate("MaterialUi", "PGM %1 — 놓으면 물어봅니다").arg(name));
        else
            monitor_->setPictureMark(mark, theme::preview(),
                                     QCoreApplication::translate("MaterialUi", "%1에 놓기").arg(name));
        event->acceptProposedAction();
        return true;
    }

    bool drop(QObject* watched, QDropEvent* event)
    {
        // No DragLeave follows a drop, so the mark has to be removed here.
        clearMark();
        // The monitor may have changed its input since the last move, so the target is worked out
        // again.
        const QUuid layout = materialui::monitorLayout(engine_, programme_);
        if (layout.isNull() || !materialui::canDropOnBox(event->mimeData()))
            return false;
        QWidget* widget = monitor_->monitorWidget();
        const QPointF position = positionOf(watched, event->position());
        const int box = materialui::boxUnderMonitorPoint(engine_, programme_, monitor_->pictureArea(), position);
        if (box < 0) {
            // Between the boxes or on the bars the drop is the window's own.
            // It is handed to the window's own handler: the application
            // would deliver any drop sent now to the drag's current target,
            // which is this monitor.
            QWidget* window = widget->window();
            const QPointF there = window->mapFromGlobal(widget->mapToGlobal(position));
            QDropEvent forwarded(there, event->possibleActions(), event->mimeData(), event->buttons(),
                                 event->modifiers());
            // Starts refused, so that an accepted state afterwards can only come from the window.
            forwarded.ignore();
            // QWidget::event is protected while QObject::event is public; the call is virtual and
            // still reaches the window's override.
            static_cast<QObject*>(window)->event(&forwarded);
            // The outcome is copied back so that the drag's source learns the action really taken.
            event->setAccepted(forwarded.isAccepted());
            if (forwarded.isAccepted())
                event->setDropAction(forwarded.dropAction());
            return true;
        }
        if (programme_) {
            // An enter accepted in drag() can be followed by a drop without a refused move between
            // them, so the refusal is repeated here.
            if (!materialui::programDropAsks()) {
                event->ignore();
                return true;
            }
            const QString name = materialui::boxName(*engine_.input(layout), box);
            // ask() may run its own event loop. Layout and box were settled before it, so a Yes
            // goes to the input the question was about, and dropOnBox looks that input up anew.
            if (!materialui::ask(widget, QCoreApplication::translate("MaterialUi", "송출 중인 화면"),
                                 QCoreApplication::translate("MaterialUi", "송출 중인 PGM 화면의 %1에 바로 넣을까요?")
                                     .arg(name))) {
                event->ignore();
                return true;
            }
        }
        const QPoint global = widget->mapToGlobal(position.toPoint());
        QList<QUuid> created;
        materialui::dropOnBox(engine_, layout, box, event->mimeData(), &created, nullptr);
        event->acceptProposedAction();
        // Only inputs made from files are offered a label; a dropped tile already existed.
        if (!created.isEmpty())
            materialui::offerSource(engine_, created, widget, global);
        return true;
    }

    bool contextMenu(QContextMenuEvent* event)
    {
        if (programme_)
            return false;
        const QUuid layout = materialui::monitorLayout(engine_, false);
        if (layout.isNull())
            return false;
        QWidget* widget = monitor_->monitorWidget();
        QMenu menu(widget);
        materialui::appendBoxMenu(&menu, widget, engine_, layout);
        menu.exec(event->globalPos());
        return true;
    }

    MonitorSurface* monitor_;
    Engine& engine_;
    bool programme_;
};

} // namespace

void materialui::attachMonitor(QWidget* monitor, PanelContext& context)
{
    auto* surface = dynamic_cast<MonitorSurface*>(monitor);
    if (!surface || !surface->monitorWidget())
        return;
    auto* filter = new MonitorDrop(surface, context.engine(), surface->showsProgramme());
    QWidget* widget = surface->monitorWidget();
    // Without this Qt sends the widget no drag events for the filter to see.
    widget->setAcceptDrops(true);
    widget->installEventFilter(filter);
    // The picture window can receive drag and mouse events itself, past the widget around it, so
    // the same filter watches both.
    if (QWindow* window = surface->pictureWindow())
        window->installEventFilter(filter);
}

// --- the source popup ----------------------------------------------------------

SourcePopup::SourcePopup(Engine& engine, const QList<QUuid>& keys, QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , engine_(engine)
    , keys_(keys)
{
    setObjectName(QStringLiteral("materialSourcePopup"));
    setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    column->addWidget(new QLabel(tr("새 입력 %n개 · 출처 (선택)", nullptr, int(keys.size())), this));
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("materialSourceKind"));
    for (const news::SourceKind kind : news::sourceKinds())
        kind_->addItem(news::sourceKindDisplayName(kind), news::sourceKindId(kind));
    // findData answers -1 for an unknown id; max() then picks the first kind.
    kind_->setCurrentIndex(std::max(0, kind_->findData(QStringLiteral("courtesy"))));
    row->addWidget(kind_, 0);
    provider_ = new QLineEdit(this);
    provider_->setObjectName(QStringLiteral("materialSourceProvider"));
    provider_->setMaxLength(16);
    provider_->setPlaceholderText(tr("제공처 (비우면 넣지 않음)"));
    row->addWidget(provider_, 1);
    auto* bring = new QPushButton(tr("넣기"), this);
    bring->setDefault(true);
    row->addWidget(bring, 0);
    connect(provider_, &QLineEdit::returnPressed, bring, &QPushButton::click);
    connect(bring, &QPushButton::clicked, this, [this] {
        apply();
        close();
    });
    // Checked once, after 10 s: with text in the field at that moment the popup stays, and the
    // timer does not run again.
    auto* untouched = new QTimer(this);
    untouched->setObjectName(QStringLiteral("materialSourceTimer"));
    untouched->setSingleShot(true);
    untouched->setInterval(10000);
    connect(untouched, &QTimer::timeout, this, [this] {
        if (provider_->text().isEmpty())
            close();
    });
    untouched->start();
    provider_->setFocus();
}

void SourcePopup::apply()
{
    const QString provider = provider_->text();
    // The kind box has a preselected entry, which applySource would send even without a provider.
    // Emptying the kind for a blank provider makes it answer false and send nothing.
    const QString kind = provider.trimmed().isEmpty() ? QString() : kind_->currentData().toString();
    materialui::applySource(engine_, keys_, kind, provider);
}

} // namespace tolv::ui

#include "moc_materialui.cpp"
