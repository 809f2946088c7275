// The material boxes of news layouts offscreen over the studio of the layout
// tests: monitor coordinates, what a drag may carry and what a drop on a box
// sends, the monitors' marks, refusals, question and box menu, the box
// texts and the "자료 상자" submenu, the source popup, the material list
// window and the material bar. Picture files are made at test time; what
// the windows send is read from the engine's executed calls of the
// operator, what they show after the engine changed.
#include "engine/preset/presetdata.h"
#include "news/core/sourcelabel.h"
#include "ui/kit/inputkeydrag.h"
#include "ui/kit/panelcontext.h"
#include "ui/kit/windowservices.h"
#include "ui/news/layout/layoutboxmap.h"
#include "ui/news/layout/layouteditor.h"
#include "ui/news/layout/materiallist.h"
#include "ui/news/layout/materialui.h"
#include "ui/news/tests/layoutstudio.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragMoveEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

namespace materialui = tolv::ui::materialui;
using ui::MaterialBar;
using ui::MaterialListWindow;
using ui::SourcePopup;

namespace {

// A desk monitor as the kit describes one, inside a window standing in for
// the main window, which takes the drops the monitor hands on.
class FakeMonitor : public QWidget, public ui::MonitorSurface {
public:
    // Takes the full 640x480, which is 4:3, so a 16:9 picture inside it is 640x360 with bars of 60
    // above and below. The drop points of the monitor tests are built on these numbers.
    explicit FakeMonitor(bool programme, QWidget* parent)
        : QWidget(parent)
        , programme_(programme)
    {
        setGeometry(0, 0, 640, 480);
    }
    QWidget* monitorWidget() override { return this; }
    // A null area means the whole widget is the picture area. pictureWindow() sets an area of its
    // own to tell window positions from monitor positions.
    QRect pictureArea() const override { return area.isNull() ? rect() : area; }
    QWindow* pictureWindow() const override { return window; }
    QRect stripRect() const override { return QRect(); }
    bool playbackBarShown() const override { return false; }
    bool showsProgramme() const override { return programme_; }
    // Keeps just the last mark set. The tests take an empty rectangle as "mark cleared", so a
    // clear has to come through here as well.
    void setPictureMark(const QRectF& r, const QColor& c, const QString& l) override
    {
        mark = r;
        colour = c;
        label = l;
    }
    void setToolPainter(ToolPainter, const QString&) override {}
    QRect headerIconRect(const QString&) const override { return QRect(); }
    void setHeaderIconLit(const QString&, bool) override {}
    QRectF mark;
    QColor colour;
    QString label;
    QRect area;
    // Borrowed, not owned. A test that points this at a local QWindow has to set it back to null
    // before that window goes out of scope.
    QWindow* window = nullptr;

private:
    bool programme_;
};

// Overrides the drop but not the enter, so QWidget's default refuses a drag that Qt passes up from
// the monitor. An accepted enter in the monitor tests is therefore the monitor's own answer, and
// an entry in drops is a drop that was handed on.
class MainStandIn : public QWidget {
public:
    MainStandIn()
    {
        resize(800, 600);
        setAcceptDrops(true);
    }
    // Drop positions in this window's own coordinates. A monitor at (100, 50) handing on a drop at
    // (320, 20) has to arrive as (420, 70).
    QList<QPointF> drops;

protected:
    void dropEvent(QDropEvent* event) override
    {
        drops.append(event->position());
        event->acceptProposedAction();
    }
};

// Picture, video, sound and text files in a folder of the test.
struct Files {
    // The folder and its files go away with this struct, so it has to live as long as the inputs
    // made from its files are in use.
    QTemporaryDir dir;
    QString make(const QString& name)
    {
        const QString path = dir.filePath(name);
        // The comparison is case-sensitive: "a.PNG" takes the other branch and holds the plain
        // bytes "data". carried() relies on that to show that a file is judged by its name and not
        // by its content.
        if (name.endsWith(QLatin1String(".png"))) {
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::red);
            image.save(path, "PNG");
        } else {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write("data");
        }
        return path;
    }
};

// The caller owns the result and wraps it in a unique_ptr. Qt's drag and drop events keep just the
// pointer, so the data has to outlive every send() that uses it.
QMimeData* urlData(const QStringList& paths)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

// Sends a drag enter, move or drop at a point of a widget. As in a real
// drag, a move or a drop follows an enter that nothing left since.
bool send(QWidget* widget, QEvent::Type type, QPointF at, const QMimeData* data)
{
    // Drop, enter and move each need their own event class, because handlers and QApplication cast
    // by event type. Anything that is neither Drop nor DragEnter is sent as a move.
    if (type == QEvent::Drop) {
        QDropEvent event(at, Qt::CopyAction, data, Qt::LeftButton, {});
        // The event starts out ignored, so a true result can only come from a handler that
        // accepted it. Without this a widget that does nothing could look as if it had taken the
        // drag.
        event.ignore();
        QApplication::sendEvent(widget, &event);
        return event.isAccepted();
    }
    if (type == QEvent::DragEnter) {
        QDragEnterEvent event(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, {});
        event.ignore();
        // QApplication offers an enter to the widget and then to its parents until one accepts,
        // and remembers that one as the target. Moves and drops go to the remembered target, and a
        // drop or leave forgets it, which is why tests send a new enter before a second drop.
        QApplication::sendEvent(widget, &event);
        return event.isAccepted();
    }
    QDragMoveEvent event(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, {});
    event.ignore();
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

// Looks through the top-level windows because a popup is one even when it has a parent. Hidden
// ones are skipped, so a popup that is closed but not yet deleted does not count.
QList<SourcePopup*> popups()
{
    QList<SourcePopup*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* popup = qobject_cast<SourcePopup*>(widget); popup && popup->isVisible())
            found.append(popup);
    }
    return found;
}

// Closing leaves the deletion posted, and it is carried out here at once. Otherwise a popup from
// one step could still exist, with its timer, during the next step or the next test.
void closePopups()
{
    for (SourcePopup* popup : popups())
        popup->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A recorded call reads "function|input|value", so the part before the first bar is its name:
// "SourceSet|key|{...}" gives "SourceSet". Tests use this when the order of the calls matters but
// the keys in them are checked elsewhere.
QStringList functionsOf(const QStringList& sent)
{
    QStringList names;
    for (const QString& call : sent)
        names.append(call.section(u'|', 0, 0));
    return names;
}

// The centre of a box in the coordinates of a 640x480 monitor, whose
// picture is 640x360 from y 60.
QPointF onMonitor(const QRectF& reference)
{
    // The 1920x1080 reference frame is three times the 640x360 picture. The frame's centre (960,
    // 540) becomes (320, 60 + 180), that is (320, 240). The result is wrong for a monitor of
    // another size or with an area of its own.
    const QPointF c = reference.center();
    return QPointF(c.x() / 3.0, 60 + c.y() / 3.0);
}

} // namespace

// Most tests build their own Studio, and those that need files a Files folder, so no engine state
// passes from one to the next. What they do share is process-wide: the settings, the question and
// file askers and the open top-level windows, which init() and cleanup() reset.
class NewsMaterialTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    // Runs once before the first test, while init() and cleanup() run around each test and each
    // data row.
    void initTestCase();
    void init();
    void cleanup();

    void coordinates_data();
    void coordinates();
    void overlapping();
    void carried();
    void dropOnBox();
    void dropErrors();
    void boxMapDrop();
    void monitorMarks();
    void programmeRefuses();
    void programmeAsks();
    void barsReachWindow();
    void pictureWindow();
    void previewMenu();
    void texts();
    void boxMenu();
    void sourcePopup();
    void sourceTimeout();

    void listWindow();
    void listShownOutside();
    void listReorder();
    void listDropFiles();
    void listEmpty();
    void listFollowsBar();
    void listCloses();
    void listFadeMend();
    void listAddInputMenu();
    void bar();

private:
    // Holds the settings file for the whole run and is removed with the test object, so the
    // settings of the user running the tests stay untouched.
    QTemporaryDir settingsDir_;
};

void NewsMaterialTest::initTestCase()
{
    // The format, the path and both names have to be set before the first default-constructed
    // QSettings, since that is what decides which file it opens. A later change would leave
    // earlier objects on another file.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO-test"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_newsmaterial"));
}

void NewsMaterialTest::init()
{
    // programmeAsks() and listWindow() both store the programme drop setting. Without clearing,
    // programmeRefuses() would depend on the order in which the tests run.
    QSettings().clear();
    materialui::setQuestionAsker({});
    materialui::setFilesAsker({});
}

void NewsMaterialTest::cleanup()
{
    // Qt Test calls this after a failed test too. The askers set by tests capture locals by
    // reference, so one left in place would point into a finished function.
    closePopups();
    materialui::setQuestionAsker({});
    materialui::setFilesAsker({});
}

// --- coordinates ---------------------------------------------------------------

void NewsMaterialTest::coordinates_data()
{
    // One row is a picture area, a point on the monitor, whether the point lies on the picture,
    // and the matching point of the 1920x1080 frame. For points off the picture the last column is
    // not compared.
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QPointF>("reference");
    // 640x480: the picture is 640x360 from y 60.
    QTest::newRow("letterboxed centre") << QRect(0, 0, 640, 480) << QPointF(320, 240) << true << QPointF(960, 540);
    // The bottom right corner itself still counts: (640, 420 - 60) times 3 is (1920, 1080). The
    // next two rows lie one pixel outside, at y 59 and y 421.
    QTest::newRow("letterboxed corner") << QRect(0, 0, 640, 480) << QPointF(640, 420) << true << QPointF(1920, 1080);
    QTest::newRow("top bar") << QRect(0, 0, 640, 480) << QPointF(320, 59) << false << QPointF();
    QTest::newRow("bottom bar") << QRect(0, 0, 640, 480) << QPointF(320, 421) << false << QPointF();
    // 1000x360 with an offset: the picture is 640x360 from x 190 + 10.
    QTest::newRow("pillarboxed") << QRect(10, 20, 1000, 360) << QPointF(190, 20) << true << QPointF(0, 0);
    // A height of 360 gives a picture 640 wide, leaving (1000 - 640) / 2 = 180 on either side.
    // With the area's offset of 10 the picture begins at x 190, so 189 is still on the bar.
    QTest::newRow("side bar") << QRect(10, 20, 1000, 360) << QPointF(189, 100) << false << QPointF();
    // Empty areas have no scale to divide by and have to answer "not on the picture", even for a
    // point on their own corner.
    QTest::newRow("zero-sized") << QRect(0, 0, 0, 0) << QPointF(0, 0) << false << QPointF();
    QTest::newRow("too thin") << QRect(0, 0, 100, 0) << QPointF(0, 0) << false << QPointF();
}

void NewsMaterialTest::coordinates()
{
    QFETCH(QRect, area);
    QFETCH(QPointF, point);
    QFETCH(bool, on);
    QFETCH(QPointF, reference);
    // A value no row expects. It shows that a failed conversion leaves the output alone instead of
    // writing zero, which would look like the top left corner of the frame.
    QPointF out(-7, -7);
    QCOMPARE(materialui::monitorToReference(area, point, &out), on);
    QCOMPARE(out, on ? reference : QPointF(-7, -7));
}

void NewsMaterialTest::overlapping()
{
    Studio s;
    s.makeLayout(QStringLiteral("pip|Box1=1|Box2=2"));
    // boxUnderMonitorPoint() takes the layout from what the monitor shows, so the layout has to be
    // on preview first.
    QVERIFY(s.engine.dispatch(QStringLiteral("PreviewInput"), bare(s.layout)).ok);
    const InputItem& item = *s.engine.input(s.layout);
    const QList<QRectF> boxes = materialui::shownBoxes(item);
    QCOMPARE(boxes.size(), 2);
    // Confirms that box 1 covers box 2 completely in this preset. Without an overlap the check for
    // the topmost box below would prove nothing.
    QVERIFY(boxes.at(0).contains(boxes.at(1)));
    const QRect area(0, 0, 640, 480);
    // The later box lies on top; outside it the full-frame box; the bars
    // and the programme (not a layout) give none.
    QCOMPARE(materialui::boxUnderMonitorPoint(s.engine, false, area, onMonitor(boxes.at(1))), 1);
    // Box numbers in these C++ calls count from 0, with -1 for none. The point (20, 100) lies 40
    // below the top of the picture and outside the small box, while (20, 30) is on the upper bar.
    QCOMPARE(materialui::boxUnderMonitorPoint(s.engine, false, area, QPointF(20, 100)), 0);
    QCOMPARE(materialui::boxUnderMonitorPoint(s.engine, false, area, QPointF(20, 30)), -1);
    QCOMPARE(materialui::boxUnderMonitorPoint(s.engine, true, area, QPointF(20, 100)), -1);
    // Fractions of the 1920x1080 frame: 960 / 1920 = 0.5, 270 / 1080 = 0.25, 480 / 1920 = 0.25 and
    // 540 / 1080 = 0.5. Monitor marks are set in this form.
    QCOMPARE(materialui::referenceToNormalised(QRectF(960, 270, 480, 540)), QRectF(0.5, 0.25, 0.25, 0.5));
}

// --- drops -----------------------------------------------------------------------

void NewsMaterialTest::carried()
{
    Files f;
    // The upper-case suffix checks that file types are told apart without regard to case.
    const QString picture = f.make(QStringLiteral("a.PNG"));
    const QString jpeg = f.make(QStringLiteral("b.jpg"));
    const QString video = f.make(QStringLiteral("c.mp4"));
    const QString sound = f.make(QStringLiteral("d.mp3"));
    const QString text = f.make(QStringLiteral("e.txt"));
    // Good files stand between a sound, a text, a missing file and a folder, so the expected list
    // also shows that the order of the drag is kept once the others are dropped.
    std::unique_ptr<QMimeData> mixed(
        urlData({sound, picture, text, video, f.dir.filePath(QStringLiteral("missing.png")), f.dir.path(), jpeg}));
    // A web address ends in .png but is no local file, so it must not be counted as a picture.
    mixed->setUrls(mixed->urls() << QUrl(QStringLiteral("https://example.org/x.png")));
    QCOMPARE(materialui::droppedFiles(mixed.get()), (QStringList{picture, video, jpeg}));
    QVERIFY(materialui::canDropOnBox(mixed.get()));

    std::unique_ptr<QMimeData> noise(urlData({sound, text}));
    QVERIFY(materialui::droppedFiles(noise.get()).isEmpty());
    QVERIFY(!materialui::canDropOnBox(noise.get()));
    // A drag may come without data, and both functions have to take a null pointer as "nothing
    // carried".
    QVERIFY(!materialui::canDropOnBox(nullptr));
    QVERIFY(materialui::droppedFiles(nullptr).isEmpty());

    // The key format counts whatever its bytes.
    QMimeData broken;
    // canDropOnBox() looks at the presence of the format and does not read the key, which keeps
    // the check cheap during a drag. Whether the key is usable is settled at the drop.
    broken.setData(QString::fromLatin1(ui::kInputKeyMime), "not a key at all");
    QVERIFY(materialui::canDropOnBox(&broken));
    QMimeData plain;
    plain.setText(QStringLiteral("text"));
    QVERIFY(!materialui::canDropOnBox(&plain));
}

void NewsMaterialTest::dropOnBox()
{
    Studio s;
    Files f;
    s.makeLayout(QStringLiteral("pm30|Box1=1"));
    // Counted after the layout was made, so that differences from it are inputs created by the
    // drops alone.
    const int before = int(s.engine.state().inputs.size());

    // The layout's own tile: refused, nothing sent.
    std::unique_ptr<QMimeData> own(ui::inputKeyData(s.layout));
    QList<QUuid> created;
    // A text no call produces. A drop that gets as far as looking at the data resets it to empty,
    // while the refusals at the end of this test leave it as it was.
    QString error = QStringLiteral("untouched");
    QVERIFY(!materialui::dropOnBox(s.engine, s.layout, 1, own.get(), &created, &error));
    QVERIFY(s.sent.isEmpty());
    QVERIFY(created.isEmpty());
    QCOMPARE(error, QString());

    // A tile and two pictures: the tile goes first and is shown.
    std::unique_ptr<QMimeData> data(urlData({f.make("one.png"), f.make("two.png")}));
    // One drag can carry an input key and files together. The key goes in as Latin-1 text under
    // the tile format, next to the file addresses.
    data->setData(QString::fromLatin1(ui::kInputKeyMime), bare(s.inputs.at(2)).toLatin1());
    QVERIFY(materialui::dropOnBox(s.engine, s.layout, 1, data.get(), &created, &error));
    QCOMPARE(error, QString());
    QCOMPARE(created.size(), 2);
    QCOMPARE(int(s.engine.state().inputs.size()), before + 2);
    // Both files become inputs before the first material is listed, and one Show closes the run.
    // The box therefore changes picture once, however many items were dropped.
    QCOMPARE(functionsOf(s.sent), (QStringList{"AddInput", "AddInput", "LayoutMaterialAdd", "LayoutMaterialAdd",
                                               "LayoutMaterialAdd", "LayoutMaterialShow"}));
    // The operator's calls count boxes from 1 and the C++ side from 0, so box 1 here is "2," in
    // the value. The layer of a box has the box's C++ number, hence layers[1].
    QCOMPARE(s.sent.at(2), s.L("LayoutMaterialAdd", "2," + bare(s.inputs.at(2))));
    QCOMPARE(s.sent.at(3), s.L("LayoutMaterialAdd", "2," + bare(created.at(0))));
    QCOMPARE(s.sent.last(), s.L("LayoutMaterialShow", "2," + bare(s.inputs.at(2))));
    // The list was empty before, so it now holds exactly the tile and then the two pictures in the
    // order of the drag.
    QCOMPARE(news::boxList(s.settings(), 1), (QList<QUuid>{s.inputs.at(2), created.at(0), created.at(1)}));
    QCOMPARE(s.engine.input(s.layout)->video.layers[1].input, s.inputs.at(2));

    // A key already in the list (number 2): shown, not added again.
    s.sent.clear();
    std::unique_ptr<QMimeData> again(ui::inputKeyData(created.at(0)));
    // The output pointers may be null when the caller wants neither the created keys nor the
    // error.
    QVERIFY(materialui::dropOnBox(s.engine, s.layout, 1, again.get(), nullptr, nullptr));
    QCOMPARE(s.sent, QStringList{s.L("LayoutMaterialShow", "2," + bare(created.at(0)))});
    QCOMPARE(s.engine.input(s.layout)->video.layers[1].input, created.at(0));

    // A person box takes a drop the same way.
    s.sent.clear();
    std::unique_ptr<QMimeData> tile(ui::inputKeyData(s.inputs.at(3)));
    QVERIFY(materialui::dropOnBox(s.engine, s.layout, 0, tile.get(), nullptr, nullptr));
    QCOMPARE(functionsOf(s.sent), (QStringList{"LayoutMaterialAdd", "LayoutMaterialShow"}));

    // Refused before anything is sent: a box past the layout's, a negative
    // box, null data, an input without a layout, a missing input.
    s.sent.clear();
    error = QStringLiteral("untouched");
    // pm30 has two boxes, numbered 0 and 1, so 2 is the first number past the end. The tile itself
    // is a valid one, which leaves the box or the input as the reason for the refusal.
    QVERIFY(!materialui::dropOnBox(s.engine, s.layout, 2, tile.get(), nullptr, &error));
    QVERIFY(!materialui::dropOnBox(s.engine, s.layout, -1, tile.get(), nullptr, &error));
    QVERIFY(!materialui::dropOnBox(s.engine, s.layout, 0, nullptr, nullptr, &error));
    QVERIFY(!materialui::dropOnBox(s.engine, s.inputs.at(0), 0, tile.get(), nullptr, &error));
    // A key that belongs to no input of the engine has to be refused like an input without a
    // layout, and not be looked up blindly.
    QVERIFY(!materialui::dropOnBox(s.engine, QUuid::createUuid(), 0, tile.get(), nullptr, &error));
    QCOMPARE(error, QStringLiteral("untouched"));
    QVERIFY(s.sent.isEmpty());
}

void NewsMaterialTest::dropErrors()
{
    Studio s;
    Files f;
    s.makeLayout(QStringLiteral("pm30"));
    // A name with a control character passes the drop's file check but the
    // engine refuses the path: the failure is reported, the good one shown.
    const QString bad = f.make(QStringLiteral("bad\tname.png"));
    const QString good = f.make(QStringLiteral("good.png"));
    std::unique_ptr<QMimeData> data(urlData({bad, good}));
    // Both files pass the check by name and existence, so the failure that follows comes from
    // AddInput and not from the filter.
    QCOMPARE(materialui::droppedFiles(data.get()).size(), 2);
    QList<QUuid> created;
    QString error;
    // One good file is enough for success. The result is true and the error is filled all the
    // same, so a caller has to look at both.
    QVERIFY(materialui::dropOnBox(s.engine, s.layout, 1, data.get(), &created, &error));
    QVERIFY2(error.startsWith(QLatin1String("Image file not found")), qPrintable(error));
    QCOMPARE(created.size(), 1);
    QCOMPARE(s.engine.input(s.layout)->video.layers[1].input, created.first());

    // Only failures: nothing to show, the error given.
    std::unique_ptr<QMimeData> only(urlData({bad}));
    error.clear();
    s.sent.clear();
    // With nothing created there is nothing to list or show. The calls end after the one failed
    // AddInput, and the material already in the box stays.
    QVERIFY(!materialui::dropOnBox(s.engine, s.layout, 1, only.get(), &created, &error));
    QVERIFY(error.startsWith(QLatin1String("Image file not found")));
    QCOMPARE(functionsOf(s.sent), QStringList{"AddInput"});
}

void NewsMaterialTest::boxMapDrop()
{
    Studio s;
    Files f;
    s.makeLayout(QStringLiteral("pm30"));
    ui::LayoutWindow window(s.engine, s.layout);
    // Shown first so that the window's layouts run and the box map has a real size. The rectangle
    // asked for below is in the map's own coordinates, as are the positions in the events.
    window.show();
    ui::LayoutEditor* editor = window.editor();
    ui::LayoutBoxMap* map = editor->boxMap();
    const QPointF material = map->boxRect(1).center();
    std::unique_ptr<QMimeData> data(urlData({f.make("map.png")}));
    QVERIFY(send(map, QEvent::DragEnter, material, data.get()));
    QVERIFY(send(map, QEvent::Drop, material, data.get()));
    // The drop also selects the box it fell on, so the editor's controls then apply to the box
    // that just got the material.
    QCOMPARE(editor->selectedBox(), 1);
    QCOMPARE(functionsOf(s.sent), (QStringList{"AddInput", "LayoutMaterialAdd", "LayoutMaterialShow"}));
    const QUuid made = s.engine.lastAddedKey();
    QCOMPARE(s.engine.input(s.layout)->video.layers[1].input, made);
    // A newly created input brings up the source popup, here as after a drop on a monitor.
    QCOMPARE(popups().size(), 1);

    // A text document is not taken.
    closePopups();
    std::unique_ptr<QMimeData> text(urlData({f.make("notes.txt")}));
    QVERIFY(!send(map, QEvent::DragEnter, material, text.get()));
    // Calls the drop handling directly as well, since Qt would not deliver a drop after a refused
    // enter. The refusal must not depend on the enter alone.
    QVERIFY(!map->dropAt(material, text.get()));
}

// --- monitors --------------------------------------------------------------------

void NewsMaterialTest::monitorMarks()
{
    // The studio is declared before the window, so the monitor is destroyed while the engine still
    // exists.
    Studio s;
    Files f;
    s.makeLayout(QStringLiteral("pm30"));
    QVERIFY(s.engine.dispatch(QStringLiteral("PreviewInput"), bare(s.layout)).ok);
    MainStandIn main;
    auto* monitor = new FakeMonitor(false, &main);
    ui::PanelContext context(s.engine);
    materialui::attachMonitor(monitor, context);
    // A missing monitor has to be tolerated. It is passed after the real one, whose attachment
    // must not suffer from it.
    materialui::attachMonitor(nullptr, context);
    QVERIFY(monitor->acceptDrops());
    const QList<QRectF> boxes = materialui::shownBoxes(*s.engine.input(s.layout));
    const QPointF onMaterial = onMonitor(boxes.at(1));

    // A text document: no mark, the monitor's own handling (which refuses).
    std::unique_ptr<QMimeData> text(urlData({f.make("doc.txt")}));
    QVERIFY(!send(monitor, QEvent::DragEnter, onMaterial, text.get()));
    QVERIFY(monitor->mark.isEmpty());

    // A picture over the material box: the preview-coloured mark.
    std::unique_ptr<QMimeData> picture(urlData({f.make("p.png")}));
    QVERIFY(send(monitor, QEvent::DragEnter, onMaterial, picture.get()));
    // The mark is the box in fractions of the frame, not in monitor pixels, so it does not depend
    // on the monitor's size.
    QCOMPARE(monitor->mark, materialui::referenceToNormalised(boxes.at(1)));
    QCOMPARE(monitor->colour, theme::preview());
    QCOMPARE(monitor->label, QStringLiteral("상자 2 · 자료에 놓기"));
    QVERIFY(send(monitor, QEvent::DragMove, onMonitor(boxes.at(0)), picture.get()));
    QCOMPARE(monitor->label, QStringLiteral("상자 1 · 사람에 놓기"));
    // On the bars: accepted, no mark; a leave clears it too.
    QVERIFY(send(monitor, QEvent::DragMove, QPointF(320, 20), picture.get()));
    QVERIFY(monitor->mark.isEmpty());
    QVERIFY(send(monitor, QEvent::DragMove, onMaterial, picture.get()));
    QDragLeaveEvent leave;
    QApplication::sendEvent(monitor, &leave);
    QVERIFY(monitor->mark.isEmpty());

    // A drop on the box: created, listed and shown, the popup offered.
    QVERIFY(send(monitor, QEvent::DragEnter, onMaterial, picture.get()));
    QVERIFY(send(monitor, QEvent::DragMove, onMaterial, picture.get()));
    QVERIFY(send(monitor, QEvent::Drop, onMaterial, picture.get()));
    // A drop ends the drag without a leave event, so the drop has to clear the mark itself.
    QVERIFY(monitor->mark.isEmpty());
    QCOMPARE(functionsOf(s.sent), (QStringList{"AddInput", "LayoutMaterialAdd", "LayoutMaterialShow"}));
    QCOMPARE(s.engine.input(s.layout)->video.layers[1].input, s.engine.lastAddedKey());
    QCOMPARE(popups().size(), 1);

    // Without a layout on preview the monitor keeps its own handling.
    closePopups();
    QVERIFY(s.engine.dispatch(QStringLiteral("PreviewInput"), bare(s.inputs.at(0))).ok);
    QVERIFY(!send(monitor, QEvent::DragEnter, onMaterial, picture.get()));
    QVERIFY(monitor->mark.isEmpty());
}

void NewsMaterialTest::programmeRefuses()
{
    Studio s;
    Files f;
    s.makeLayout(QStringLiteral("pm30"));
    QVERIFY(s.engine.dispatch(QStringLiteral("ActiveInput"), bare(s.layout)).ok);
    // Makes sure the layout is really on programme. Otherwise the refusals below could come from
    // there being no box under the point.
    QCOMPARE(s.engine.state().program, s.layout);
    MainStandIn main;
    auto* monitor = new FakeMonitor(true, &main);
    ui::PanelContext context(s.engine);
    materialui::attachMonitor(monitor, context);
    bool asked = false;
    // The asker would answer yes if it were called, so a question put by mistake would let the
    // drop through and fail the checks on inputs and sent calls too.
    materialui::setQuestionAsker([&asked](QWidget*, const QString&, const QString&) { return asked = true; });
    const QPointF onFirst = onMonitor(materialui::shownBoxes(*s.engine.input(s.layout)).at(0));
    const int before = int(s.engine.state().inputs.size());
    std::unique_ptr<QMimeData> picture(urlData({f.make("p.png")}));

    // The enter is accepted although nothing may be dropped: Qt sends further moves to a widget
    // that took the enter, and the mark with its explanation has to follow the pointer. The
    // refusal is given by the move and the drop.
    QVERIFY(send(monitor, QEvent::DragEnter, onFirst, picture.get()));
    QCOMPARE(monitor->colour, theme::program());
    QCOMPARE(monitor->label, QStringLiteral("PGM 상자 1 · 사람 — 놓을 수 없음 (PVW에 놓으세요)"));
    QVERIFY(!send(monitor, QEvent::DragMove, onFirst, picture.get()));
    QVERIFY(!send(monitor, QEvent::Drop, onFirst, picture.get()));
    QVERIFY(!asked);
    QCOMPARE(int(s.engine.state().inputs.size()), before);
    QVERIFY(s.sent.isEmpty());
    // A refused drop on a box must not be handed on like one on the bars, or the main window would
    // take the file after all.
    QVERIFY(main.drops.isEmpty());
}

void NewsMaterialTest::programmeAsks()
{
    Studio s;
    Files f;
    s.makeLayout(QStringLiteral("pm30"));
    QVERIFY(s.engine.dispatch(QStringLiteral("ActiveInput"), bare(s.layout)).ok);
    // Written to the settings and not held by the monitor. It is set before the enter below, which
    // already words its label by it.
    materialui::setProgramDropAsks(true);
    QCOMPARE(QSettings().value(QStringLiteral("layouts/programDropAsks")), QVariant(true));
    MainStandIn main;
    auto* monitor = new FakeMonitor(true, &main);
    ui::PanelContext context(s.engine);
    materialui::attachMonitor(monitor, context);
    QStringList questions;
    bool answer = false;
    materialui::setQuestionAsker([&](QWidget* parent, const QString& title, const QString& text) {
        questions.append(title + u'|' + text);
        // Answers yes only when the monitor itself is passed as the parent, so a question opened
        // over another window would count as a no and fail the second drop.
        return parent == monitor && answer;
    });
    const QPointF onMaterial = onMonitor(materialui::shownBoxes(*s.engine.input(s.layout)).at(1));
    const int before = int(s.engine.state().inputs.size());
    std::unique_ptr<QMimeData> picture(urlData({f.make("p.png")}));

    QVERIFY(send(monitor, QEvent::DragEnter, onMaterial, picture.get()));
    QCOMPARE(monitor->colour, QColor(255, 176, 32));
    QCOMPARE(monitor->label, QStringLiteral("PGM 상자 2 · 자료 — 놓으면 물어봅니다"));
    QVERIFY(send(monitor, QEvent::DragMove, onMaterial, picture.get()));

    // No: nothing is created.
    QVERIFY(!send(monitor, QEvent::Drop, onMaterial, picture.get()));
    QCOMPARE(questions, QStringList{"송출 중인 화면|송출 중인 PGM 화면의 상자 2 · 자료에 바로 넣을까요?"});
    QCOMPARE(int(s.engine.state().inputs.size()), before);
    QVERIFY(s.sent.isEmpty());

    // Yes: created and on air at once.
    answer = true;
    // The refused drop ended the first drag, so a second one has to begin with an enter of its
    // own.
    QVERIFY(send(monitor, QEvent::DragEnter, onMaterial, picture.get()));
    QVERIFY(send(monitor, QEvent::Drop, onMaterial, picture.get()));
    QCOMPARE(int(s.engine.state().inputs.size()), before + 1);
    QCOMPARE(s.engine.input(s.layout)->video.layers[1].input, s.engine.lastAddedKey());
    // The programme still shows the same layout. The new picture went on air inside its box,
    // without a switch of the programme.
    QCOMPARE(s.engine.state().program, s.layout);
}

void NewsMaterialTest::barsReachWindow()
{
    Studio s;
    Files f;
    s.makeLayout(QStringLiteral("pm30"));
    QVERIFY(s.engine.dispatch(QStringLiteral("PreviewInput"), bare(s.layout)).ok);
    MainStandIn main;
    auto* monitor = new FakeMonitor(false, &main);
    // Moved away from the window's corner, so that a position handed on without mapping would
    // show: (320, 20) on the monitor is (420, 70) in the window.
    monitor->move(100, 50);
    ui::PanelContext context(s.engine);
    materialui::attachMonitor(monitor, context);
    std::unique_ptr<QMimeData> picture(urlData({f.make("p.png")}));
    QVERIFY(send(monitor, QEvent::DragEnter, QPointF(320, 20), picture.get()));
    QVERIFY(monitor->mark.isEmpty());
    QVERIFY(send(monitor, QEvent::Drop, QPointF(320, 20), picture.get()));
    QCOMPARE(main.drops, QList<QPointF>{QPointF(420, 70)});
    QVERIFY(s.sent.isEmpty());
}

void NewsMaterialTest::pictureWindow()
{
    // On the GPU path the picture is a native window over the picture area,
    // whose positions start at the area's corner.
    Studio s;
    Files f;
    s.makeLayout(QStringLiteral("pm30"));
    QVERIFY(s.engine.dispatch(QStringLiteral("PreviewInput"), bare(s.layout)).ok);
    MainStandIn main;
    auto* monitor = new FakeMonitor(false, &main);
    // 640x360 is exactly 16:9, so there are no bars in this area. Just the offset of (40, 24)
    // separates window positions from monitor positions.
    monitor->area = QRect(40, 24, 640, 360);
    QWindow picture;
    monitor->window = &picture;
    ui::PanelContext context(s.engine);
    materialui::attachMonitor(monitor, context);
    const QList<QRectF> boxes = materialui::shownBoxes(*s.engine.input(s.layout));
    // Just inside box 2 (from x 640 of 1920) in the window's positions.
    const QPointF inWindow(boxes.at(1).left() / 3.0 + 3, boxes.at(1).center().y() / 3.0);
    // Guards the point chosen above: if the preset's boxes changed so that it no longer fell into
    // box 1 on the monitor, the comparison of the two paths would be worthless.
    QVERIFY(boxes.at(0).right() / 3.0 > inWindow.x() - 40);
    std::unique_ptr<QMimeData> data(urlData({f.make("p.png")}));
    QDragEnterEvent enter(inWindow.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    enter.ignore();
    // Sent straight to the window object and not through send(), which takes a widget. This is the
    // path of a drag over the native picture window, where the monitor widget gets no event.
    QCoreApplication::sendEvent(&picture, &enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(monitor->label, QStringLiteral("상자 2 · 자료에 놓기"));
    // The same point on the monitor itself lies left and above: box 1.
    QVERIFY(send(monitor, QEvent::DragEnter, inWindow, data.get()));
    QCOMPARE(monitor->label, QStringLiteral("상자 1 · 사람에 놓기"));
    QDropEvent drop(inWindow, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    drop.ignore();
    QCoreApplication::sendEvent(&picture, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(s.engine.input(s.layout)->video.layers[1].input, s.engine.lastAddedKey());
    // The local window is destroyed before the monitor, so the pointer is taken back while both
    // still exist.
    monitor->window = nullptr;
}

void NewsMaterialTest::previewMenu()
{
    Studio s;
    s.makeLayout(QStringLiteral("pm30"));
    MainStandIn main;
    auto* preview = new FakeMonitor(false, &main);
    auto* programme = new FakeMonitor(true, &main);
    ui::PanelContext context(s.engine);
    materialui::attachMonitor(preview, context);
    materialui::attachMonitor(programme, context);

    QStringList shown;
    const auto answer = [&shown] {
        // A context menu blocks in its own event loop, so the sending of the event does not return
        // until the menu closes. A timer armed beforehand fires inside that loop, notes the
        // entries and closes the menu.
        QTimer::singleShot(0, [&shown] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // No popup is open when the monitor offered no menu. The list then stays empty, which
            // is what the programme check expects.
            if (!menu)
                return;
            // Each entry is noted as "text/submenu name", with nothing after the slash for an
            // entry without a submenu.
            for (QAction* action : menu->actions())
                shown.append(action->text() + u'/' + (action->menu() ? action->menu()->objectName() : QString()));
            menu->close();
        });
    };
    // Not a layout on preview: the monitor's own menu.
    QVERIFY(s.engine.dispatch(QStringLiteral("PreviewInput"), bare(s.inputs.at(0))).ok);
    QContextMenuEvent plain(QContextMenuEvent::Mouse, QPoint(10, 100), preview->mapToGlobal(QPoint(10, 100)));
    plain.ignore();
    QApplication::sendEvent(preview, &plain);
    QVERIFY(shown.isEmpty());

    QVERIFY(s.engine.dispatch(QStringLiteral("PreviewInput"), bare(s.layout)).ok);
    // The layout goes on programme as well, so the missing menu there comes from the kind of
    // monitor and not from an absent layout. Preview is then set once more, since taking an input
    // on air may change it.
    QVERIFY(s.engine.dispatch(QStringLiteral("ActiveInput"), bare(s.layout)).ok);
    QVERIFY(s.engine.dispatch(QStringLiteral("PreviewInput"), bare(s.layout)).ok);
    answer();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 100), preview->mapToGlobal(QPoint(10, 100)));
    QApplication::sendEvent(preview, &event);
    QCOMPARE(shown, QStringList{"자료 상자/materialBoxMenu"});

    // The programme monitor has no box menu.
    shown.clear();
    answer();
    QContextMenuEvent onProgramme(QContextMenuEvent::Mouse, QPoint(10, 100), programme->mapToGlobal(QPoint(10, 100)));
    QApplication::sendEvent(programme, &onProgramme);
    // Gives the armed timer its turn while the list it writes to still exists. It finds no popup
    // and adds nothing.
    QTest::qWait(1);
    QVERIFY(shown.isEmpty());
}

// --- texts and the box menu ------------------------------------------------------

void NewsMaterialTest::texts()
{
    Studio s;
    Files f;
    s.makeLayout(QStringLiteral("pip"));
    const InputItem* pip = s.engine.input(s.layout);
    QCOMPARE(materialui::defaultBox(*pip), 0); // no material box
    // A box name is the number counted from 1 and the box's role. Numbers outside the layout give
    // an empty text instead of a made-up name.
    QCOMPARE(materialui::boxName(*pip, 1), QStringLiteral("상자 2 · 원격"));
    QCOMPARE(materialui::boxName(*pip, 2), QString());
    QCOMPARE(materialui::boxName(*pip, -1), QString());

    s.makeLayout(QStringLiteral("mp70"));
    const QUuid layout = s.layout;
    // With mp70 the answer is box 0 as well, but with pm30 below it is 1: the first material box
    // is the default, and box 0 stands in where there is none.
    QCOMPARE(materialui::defaultBox(*s.engine.input(layout)), 0);
    s.makeLayout(QStringLiteral("pm30"));
    const InputItem* item = s.engine.input(s.layout);
    QCOMPARE(materialui::defaultBox(*item), 1);
    QCOMPARE(materialui::boxName(*item, 0), QStringLiteral("상자 1 · 사람"));
    // A box without a list has no position, so the text is empty and not "0 / 0". The window and
    // the bar show "0 / 0" themselves.
    QCOMPARE(materialui::listPosition(s.engine, *item, 1), QString());

    // Four listed, the fifth shown from outside the list: an en dash.
    for (int i = 0; i < 4; ++i)
        QVERIFY(s.call(QStringLiteral("LayoutMaterialAdd"), "2," + bare(s.inputs.at(i))).ok);
    QVERIFY(s.call(QStringLiteral("LayoutMaterialShow"), "2," + bare(s.inputs.at(4))).ok);
    QCOMPARE(materialui::listPosition(s.engine, *s.engine.input(s.layout), 1), QStringLiteral("– / 4"));
    // Select takes box and entry, both counted from 1: the third entry of box 2.
    QVERIFY(s.call(QStringLiteral("LayoutMaterialSelect"), QStringLiteral("2,3")).ok);
    QCOMPARE(materialui::listPosition(s.engine, *s.engine.input(s.layout), 1), QStringLiteral("3 / 4"));
    // A removed input leaves the count.
    QVERIFY(s.engine.dispatch(QStringLiteral("RemoveInput"), bare(s.inputs.at(0))).ok);
    QCOMPARE(materialui::listPosition(s.engine, *s.engine.input(s.layout), 1), QStringLiteral("2 / 3"));
    QCOMPARE(materialui::listPosition(s.engine, *s.engine.input(s.layout), 10), QString());

    // The newest pictures and videos first.
    QVERIFY(materialui::recentMaterial(s.engine, 8).isEmpty());
    QList<QUuid> made;
    for (const char* name : {"r1.png", "r2.mp4", "r3.png"}) {
        QVERIFY(s.engine.dispatch(QStringLiteral("AddInput"), QString(),
                                  ui::addInputValueForFile(f.make(QString::fromLatin1(name))))
                    .ok);
        made.append(s.engine.lastAddedKey());
    }
    QCOMPARE(materialui::recentMaterial(s.engine, 8), (QList<QUuid>{made.at(2), made.at(1), made.at(0)}));
    // The limit cuts off the oldest: of r1, r2 and r3, made in this order, r3 and r2 remain.
    QCOMPARE(materialui::recentMaterial(s.engine, 2), (QList<QUuid>{made.at(2), made.at(1)}));
}

void NewsMaterialTest::boxMenu()
{
    Studio s;
    Files f;
    QMenu none;
    materialui::appendBoxMenu(&none, nullptr, s.engine, s.inputs.at(0));
    // An input without a layout adds nothing at all, not even a separator, so callers may append
    // without asking first.
    QVERIFY(none.actions().isEmpty());

    // A layout without boxes still gets the submenu, empty.
    s.makeLayout(QStringLiteral("pm30"));
    // No operator call used here takes the boxes away from a layout, so the state is made by
    // editing the preset data and loading it back. The key is then read again from the loaded
    // state.
    PresetData data = s.engine.presetData();
    data.inputs.last().news.layout.boxes.clear();
    s.engine.loadPresetData(data, QString());
    s.layout = s.engine.state().inputs.last().key;
    // The preset name is still there, so the input counts as one with a layout although it has no
    // boxes left.
    QVERIFY(!s.engine.input(s.layout)->news.layout.preset.isEmpty());
    QMenu empty;
    materialui::appendBoxMenu(&empty, nullptr, s.engine, s.layout);
    QCOMPARE(empty.actions().size(), 1);
    QCOMPARE(empty.actions().first()->menu()->objectName(), QStringLiteral("materialBoxMenu"));
    QVERIFY(empty.actions().first()->menu()->actions().isEmpty());

    Studio t;
    t.makeLayout(QStringLiteral("pm30"));
    QVERIFY(t.call(QStringLiteral("LayoutMaterialAdd"), "2," + bare(t.inputs.at(1))).ok);
    QVERIFY(t.call(QStringLiteral("LayoutMaterialAdd"), "2," + bare(t.inputs.at(2))).ok);
    QVERIFY(t.call(QStringLiteral("LayoutMaterialSelect"), QStringLiteral("2,2")).ok);
    QVERIFY(t.engine.dispatch(QStringLiteral("AddInput"), QString(), ui::addInputValueForFile(f.make("new.png"))).ok);
    const QUuid picture = t.engine.lastAddedKey();
    QWidget parent;
    QMenu menu;
    materialui::appendBoxMenu(&menu, &parent, t.engine, t.layout);
    QMenu* boxes = findMenu(&menu, QStringLiteral("자료 상자"));
    QVERIFY(boxes);
    QCOMPARE(boxes->actions().size(), 2);
    QCOMPARE(boxes->actions().at(0)->text(), QStringLiteral("상자 1 · 사람"));
    QCOMPARE(boxes->actions().at(1)->text(), QStringLiteral("상자 2 · 자료  (2 / 2)"));
    QMenu* person = boxes->actions().at(0)->menu();
    QStringList personTexts;
    // Separators are noted as "-", so the comparisons also cover how the entries are grouped.
    for (QAction* action : person->actions())
        personTexts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    const QString pictureLabel = ui::layoutui::inputLabel(t.engine, picture);
    // The person box has no list, so the previous, next and numbered entries are missing and the
    // menu begins with the separator before the recent pictures.
    QCOMPARE(personTexts, (QStringList{"-", "최근 이미지·영상", pictureLabel, "-", "자료 목록..."}));

    QMenu* material = boxes->actions().at(1)->menu();
    QStringList texts;
    QStringList checked;
    for (QAction* action : material->actions()) {
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        if (action->isChecked())
            checked.append(action->text());
    }
    // The numbers in the menu are the entry numbers that LayoutMaterialSelect takes, so "2." sends
    // "2,2" for box 2.
    const QString second = QStringLiteral("2. ") + ui::layoutui::inputLabel(t.engine, t.inputs.at(2));
    QCOMPARE(texts, (QStringList{"◀ 이전", "다음 ▶", "-", "1. " + ui::layoutui::inputLabel(t.engine, t.inputs.at(1)),
                                 second, "-", "최근 이미지·영상", pictureLabel, "-", "자료 목록..."}));
    QCOMPARE(checked, QStringList{second});
    // The heading over the recent inputs is an entry too, but a disabled one, so it cannot be
    // chosen.
    QVERIFY(!findAction(material, QStringLiteral("최근 이미지·영상"))->isEnabled());

    // What the entries send.
    t.sent.clear();
    // Triggering an action works without opening the menu, which saves the blocking event loop.
    // Two entries are listed with the second shown, so previous and next both have somewhere to
    // go.
    findAction(material, QStringLiteral("◀ 이전"))->trigger();
    QCOMPARE(t.last(), t.L("LayoutMaterialPrev", "2"));
    findAction(material, QStringLiteral("다음 ▶"))->trigger();
    QCOMPARE(t.last(), t.L("LayoutMaterialNext", "2"));
    findAction(material, second)->trigger();
    QCOMPARE(t.last(), t.L("LayoutMaterialSelect", "2,2"));
    findAction(material, pictureLabel)->trigger();
    QCOMPARE(t.last(), t.L("LayoutMaterialShow", "2," + bare(picture)));
    QCOMPARE(t.engine.input(t.layout)->video.layers[1].input, picture);
    // The recent picture is shown, not listed.
    QCOMPARE(news::boxList(t.settings(), 1).size(), 2);

    findAction(material, QStringLiteral("자료 목록..."))->trigger();
    QPointer<MaterialListWindow> window = MaterialListWindow::find(t.layout);
    QVERIFY(window);
    // The window opens on the box whose submenu was used, here box 2.
    QCOMPARE(window->box(), 1);
    QCOMPARE(window->parentWidget(), &parent);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The pointer clears itself when the window is deleted, which shows that closing destroys it
    // and does not just hide it.
    QVERIFY(!window);

    // The layout menu carries the submenu after "화면 구성 편집...".
    ui::MenuSlot slot;
    ui::layoutui::appendMenu(slot, nullptr, t.engine, t.layout);
    QVERIFY(findMenu(slot.get(), QStringLiteral("자료 상자")));
}

// --- the source popup ------------------------------------------------------------

void NewsMaterialTest::sourcePopup()
{
    Studio s;
    const QList<QUuid> keys{s.inputs.at(0), s.inputs.at(1)};
    QWidget parent;
    parent.show();
    materialui::offerSource(s.engine, keys, &parent, QPoint(100, 200));
    QCOMPARE(popups().size(), 1);
    SourcePopup* popup = popups().first();
    // At the point and 12 px on; the offscreen screen may add its window
    // frame of 2 px.
    const QPoint off = popup->pos() - QPoint(112, 212);
    QVERIFY2(off.x() >= 0 && off.x() <= 2 && off.y() >= 0 && off.y() <= 2, qPrintable(QString::number(off.x())));
    QCOMPARE(popup->objectName(), QStringLiteral("materialSourcePopup"));
    QCOMPARE(popup->windowType(), Qt::Popup);
    QVERIFY(popup->findChild<QLabel*>()->text() == QStringLiteral("새 입력 2개 · 출처 (선택)"));
    auto* kind = child<QComboBox>(popup, "materialSourceKind");
    auto* provider = child<QLineEdit>(popup, "materialSourceProvider");
    QCOMPARE(kind->count(), int(news::sourceKinds().size()));
    QCOMPARE(kind->currentData().toString(), QStringLiteral("courtesy"));
    // "none" is the last kind in the box while the first choice is "courtesy", so typing a
    // provider alone already makes a complete label.
    QCOMPARE(kind->itemData(kind->count() - 1).toString(), QStringLiteral("none"));
    QCOMPARE(provider->placeholderText(), QStringLiteral("제공처 (비우면 넣지 않음)"));

    // Only spaces: "넣기" sends nothing and closes.
    QTest::keyClicks(provider, QStringLiteral("   "));
    QPushButton* bring = popup->findChild<QPushButton*>();
    QCOMPARE(bring->text(), QStringLiteral("넣기"));
    // The spaces are trimmed away, which leaves no provider. The button then has nothing to send
    // although the kind is still set.
    QTest::mouseClick(bring, Qt::LeftButton);
    QVERIFY(s.sent.isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(popups().isEmpty());

    // 16 characters at most; Return sends one SourceSet per input.
    materialui::offerSource(s.engine, keys, &parent, QPoint(0, 0));
    popup = popups().first();
    provider = child<QLineEdit>(popup, "materialSourceProvider");
    // Twenty letters are typed and the field keeps A to P, the first sixteen.
    QTest::keyClicks(provider, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    QCOMPARE(provider->text(), QStringLiteral("ABCDEFGHIJKLMNOP"));
    QTest::keyClick(provider, Qt::Key_Return);
    const QString value = QStringLiteral("{\"kind\":\"courtesy\",\"provider\":\"ABCDEFGHIJKLMNOP\"}");
    QCOMPARE(s.sent, (QStringList{"SourceSet|" + bare(keys.at(0)) + u'|' + value,
                                  "SourceSet|" + bare(keys.at(1)) + u'|' + value}));
    QCOMPARE(s.engine.input(keys.at(1))->news.source.provider, QStringLiteral("ABCDEFGHIJKLMNOP"));
    QCOMPARE(s.engine.input(keys.at(1))->news.source.kind, news::SourceKind::Courtesy);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(popups().isEmpty());

    // applySource on its own: a kind text that does not parse is none.
    s.sent.clear();
    // An unreadable kind becomes "none", and with a blank provider nothing is left to set. That
    // gives false and no call.
    QVERIFY(!materialui::applySource(s.engine, keys, QStringLiteral("nonsense"), QStringLiteral("  ")));
    QVERIFY(s.sent.isEmpty());
    // No inputs means nothing can fail, so the result is true although nothing is sent.
    QVERIFY(materialui::applySource(s.engine, {}, QStringLiteral("cctv"), QString()));
    // The provider is trimmed: " KBS " is sent as "KBS". A provider is worth sending even with the
    // kind "none".
    QVERIFY(materialui::applySource(s.engine, {keys.at(0)}, QStringLiteral("nonsense"), QStringLiteral(" KBS ")));
    QCOMPARE(s.last(), "SourceSet|" + bare(keys.at(0)) + "|{\"kind\":\"none\",\"provider\":\"KBS\"}");
    // The unknown key comes first and fails. The second input still gets its source, so false
    // means that at least one call failed and not that none was carried out.
    QVERIFY(!materialui::applySource(s.engine, {QUuid::createUuid(), keys.at(1)}, QStringLiteral("cctv"), QString()));
    QCOMPARE(s.engine.input(keys.at(1))->news.source.kind, news::SourceKind::Cctv);
}

void NewsMaterialTest::sourceTimeout()
{
    Studio s;
    QWidget parent;
    parent.show();
    // Untouched, the popup closes when its 10 s timer runs out.
    materialui::offerSource(s.engine, {s.inputs.at(0)}, &parent, QPoint());
    // The guarded pointer turns null when the popup is deleted, so it can be checked after the
    // close without touching freed memory.
    QPointer<SourcePopup> popup = popups().first();
    auto* timer = popup->findChild<QTimer*>(QStringLiteral("materialSourceTimer"));
    QVERIFY(timer && timer->isActive() && timer->isSingleShot());
    QCOMPARE(timer->interval(), 10000);
    // timeout is a private signal that test code cannot emit itself. Calling it by name runs what
    // is connected to it without waiting ten seconds.
    QMetaObject::invokeMethod(timer, "timeout");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!popup);
    QVERIFY(s.sent.isEmpty());

    // Once something is typed it stays.
    materialui::offerSource(s.engine, {s.inputs.at(0)}, &parent, QPoint());
    popup = popups().first();
    QTest::keyClicks(child<QLineEdit>(popup, "materialSourceProvider"), QStringLiteral("K"));
    // The signal is raised even though typing may already have stopped the timer. The popup has to
    // survive it, or a half-typed name would be lost.
    QMetaObject::invokeMethod(popup->findChild<QTimer*>(QStringLiteral("materialSourceTimer")), "timeout");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(popup && popup->isVisible());
    QVERIFY(s.sent.isEmpty());
}

// --- the list window -------------------------------------------------------------

namespace {

// A pm30 layout whose material box lists the five colour inputs, entry 1
// shown, and its list window open on that box.
struct ListRig {
    // Declared before the window, and the window is deleted in the destructor's body, so the
    // window is gone before the engine it refers to.
    Studio s;
    QPointer<MaterialListWindow> window;
    // Belongs to the window opened in the constructor and is not guarded. After a test has closed
    // that window this pointer must not be used; get() looks in the current window instead.
    QListWidget* list = nullptr;

    // entries must not exceed the number of inputs in the studio. With 0 the box has no list and
    // nothing is selected.
    explicit ListRig(int entries = 5)
    {
        s.makeLayout(QStringLiteral("pm30"));
        for (int i = 0; i < entries; ++i)
            s.call(QStringLiteral("LayoutMaterialAdd"), "2," + bare(s.inputs.at(i)));
        if (entries > 0)
            s.call(QStringLiteral("LayoutMaterialSelect"), QStringLiteral("2,1"));
        materialui::openListWindow(s.engine, s.layout, 1, nullptr);
        window = MaterialListWindow::find(s.layout);
        list = window->findChild<QListWidget*>(QStringLiteral("materialList"));
        // Drops the calls that built the rig, so that a test sees just what the window sends
        // afterwards.
        s.sent.clear();
    }
    ~ListRig()
    {
        // The window is opened without a parent, so no one else deletes it. If a test has closed
        // it already the guarded pointer is null, and deleting null does nothing.
        delete window.data();
    }
    template <class T> T* get(const char* name) { return child<T>(window.data(), name); }
    QString position() { return get<QLabel>("materialPosition")->text(); }
    QStringList rows()
    {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts.append(list->item(row)->text());
        return texts;
    }
    QStringList boldRows()
    {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->font().weight() == QFont::Bold)
                texts.append(list->item(row)->text());
        }
        return texts;
    }
    // Lets the deferred refreshes run.
    void settle() { QCoreApplication::processEvents(); }
};

} // namespace

void NewsMaterialTest::listWindow()
{
    ListRig r;
    QVERIFY(r.window && r.window->isVisible());
    QCOMPARE(r.window->objectName(), QStringLiteral("materialListWindow"));
    QCOMPARE(r.window->windowTitle(), QStringLiteral("자료 목록 - ") + r.s.engine.input(r.s.layout)->title);
    QVERIFY(!r.window->isModal());
    QCOMPARE(r.window->box(), 1);
    auto* combo = r.get<QComboBox>("materialBox");
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->currentText(), QStringLiteral("상자 2 · 자료"));
    QCOMPARE(r.list->count(), 5);
    QCOMPARE(r.list->item(0)->text(), QStringLiteral("1.  ") + ui::layoutui::inputLabel(r.s.engine, r.s.inputs.at(0)));
    // Each row carries its input's key as user data. Rows are identified by it, because their
    // numbers change when the list is reordered.
    QCOMPARE(r.list->item(4)->data(Qt::UserRole).toUuid(), r.s.inputs.at(4));
    QVERIFY(!r.list->item(0)->icon().isNull());
    QCOMPARE(r.list->iconSize(), QSize(96, 54));
    QCOMPARE(r.boldRows(), QStringList{r.list->item(0)->text()});
    QCOMPARE(r.position(), QStringLiteral("1 / 5"));
    // Entry 1 of 5 is shown, so there is nothing before it and the previous button is off.
    QVERIFY(!r.get<QPushButton>("materialPrev")->isEnabled());
    QVERIFY(r.get<QPushButton>("materialNext")->isEnabled());
    QVERIFY(r.get<QPushButton>("materialRemove")->isEnabled());
    QCOMPARE(r.get<QSpinBox>("materialFade")->value(), 300);
    QVERIFY(!r.get<QCheckBox>("materialProgramAsks")->isChecked());

    // The buttons: next, previous, double click, take out.
    QTest::mouseClick(r.get<QPushButton>("materialNext"), Qt::LeftButton);
    QCOMPARE(r.s.last(), r.s.L("LayoutMaterialNext", "2"));
    QCOMPARE(r.position(), QStringLiteral("2 / 5"));
    QCOMPARE(r.boldRows(), QStringList{r.list->item(1)->text()});
    QTest::mouseClick(r.get<QPushButton>("materialPrev"), Qt::LeftButton);
    QCOMPARE(r.s.last(), r.s.L("LayoutMaterialPrev", "2"));
    // The row may lie outside the visible part, where a click at its rectangle would miss the
    // viewport. The events are processed first so that the rectangle is the one after scrolling.
    r.list->scrollToItem(r.list->item(3));
    QCoreApplication::processEvents();
    const QRect fourth = r.list->visualItemRect(r.list->item(3));
    // A click, then the double click in place of the second press.
    QTest::mouseClick(r.list->viewport(), Qt::LeftButton, {}, fourth.center());
    QTest::mouseDClick(r.list->viewport(), Qt::LeftButton, {}, fourth.center());
    QTest::mouseRelease(r.list->viewport(), Qt::LeftButton, {}, fourth.center());
    // Row 3 counted from 0 is entry 4 in the call.
    QCOMPARE(r.s.last(), r.s.L("LayoutMaterialSelect", "2,4"));
    QCOMPARE(r.position(), QStringLiteral("4 / 5"));
    QCOMPARE(r.list->currentRow(), 3);
    QTest::mouseClick(r.get<QPushButton>("materialRemove"), Qt::LeftButton);
    QCOMPARE(r.s.last(), r.s.L("LayoutMaterialRemove", "2,4"));
    QCOMPARE(r.list->count(), 4);
    // The removed row's place is taken by the former fifth entry, so the selection stays on row 3
    // and another click would take that one out.
    QCOMPARE(r.list->currentRow(), 3);
    // The shown material left the list: an en dash, both arrows on.
    QCOMPARE(r.position(), QStringLiteral("– / 4"));
    QVERIFY(r.get<QPushButton>("materialPrev")->isEnabled());
    QVERIFY(r.boldRows().isEmpty());

    // The programme drop setting.
    QTest::mouseClick(r.get<QCheckBox>("materialProgramAsks"), Qt::LeftButton, {}, QPoint(6, 8));
    QVERIFY(materialui::programDropAsks());

    // Another box through the combo, from the keyboard.
    auto* box = r.get<QComboBox>("materialBox");
    box->setFocus();
    // Home moves the combo box to its first entry, which is box 1. It has no list, so the window
    // shows no rows and "0 / 0".
    QTest::keyClick(box, Qt::Key_Home);
    QCOMPARE(r.window->box(), 0);
    QCOMPARE(r.list->count(), 0);
    QCOMPARE(r.position(), QStringLiteral("0 / 0"));

    // One window per layout input: opening again raises it on the box.
    materialui::openListWindow(r.s.engine, r.s.layout, 1, nullptr);
    QCOMPARE(MaterialListWindow::find(r.s.layout), r.window.data());
    QCOMPARE(r.window->box(), 1);
}

void NewsMaterialTest::listShownOutside()
{
    ListRig r(3);
    // Entry 1 was shown before. Input 4 is not among the three listed, so showing it takes the box
    // out of its list without changing the list.
    QVERIFY(r.s.call(QStringLiteral("LayoutMaterialShow"), "2," + bare(r.s.inputs.at(4))).ok);
    r.settle();
    QCOMPARE(r.position(), QStringLiteral("– / 3"));
    QVERIFY(r.boldRows().isEmpty());
    QVERIFY(r.get<QPushButton>("materialPrev")->isEnabled());
    QVERIFY(r.get<QPushButton>("materialNext")->isEnabled());
    // Next then shows entry 1, previous the last.
    QTest::mouseClick(r.get<QPushButton>("materialNext"), Qt::LeftButton);
    QCOMPARE(r.position(), QStringLiteral("1 / 3"));
    QVERIFY(r.s.call(QStringLiteral("LayoutMaterialShow"), "2," + bare(r.s.inputs.at(4))).ok);
    r.settle();
    // Coming from outside the list, previous goes to the last entry, 3 of 3, where next has
    // nowhere to go and is off.
    QTest::mouseClick(r.get<QPushButton>("materialPrev"), Qt::LeftButton);
    QCOMPARE(r.position(), QStringLiteral("3 / 3"));
    QVERIFY(!r.get<QPushButton>("materialNext")->isEnabled());
}

void NewsMaterialTest::listReorder()
{
    ListRig r;
    const auto inputAt = [&r](int i) { return r.s.inputs.at(i); };
    // Row 1 dragged below row 3: the move model of the list's own drag.
    QVERIFY(r.list->model()->moveRow(QModelIndex(), 0, QModelIndex(), 3));
    // Waits in the event loop because the call is sent after the move has finished, not during it.
    QTRY_COMPARE(r.s.last(), r.s.L("LayoutMaterialMove", "2,1,3"));
    QCOMPARE(news::boxList(r.s.settings(), 1), (QList<QUuid>{inputAt(1), inputAt(2), inputAt(0), inputAt(3), inputAt(4)}));
    r.settle();
    QCOMPARE(r.list->item(2)->data(Qt::UserRole).toUuid(), inputAt(0));
    // Row 3 dragged above row 1.
    r.s.sent.clear();
    // Moving up needs no correction: row 2 put before row 0 is entry 3 to entry 1, "2,3,1".
    QVERIFY(r.list->model()->moveRow(QModelIndex(), 2, QModelIndex(), 0));
    QTRY_COMPARE(r.s.last(), r.s.L("LayoutMaterialMove", "2,3,1"));
    QCOMPARE(news::boxList(r.s.settings(), 1).first(), inputAt(0));
    r.settle();
    // The window rebuilds its rows after the engine changed. If those row changes were taken for a
    // drag, another move would be sent and the list would never come to rest.
    QCOMPARE(r.s.sent.size(), 1); // a refresh sends nothing
}

void NewsMaterialTest::listDropFiles()
{
    ListRig r;
    Files f;
    // Remembered to show that dropping on the list leaves the box's picture alone, while the same
    // drop on the box itself would change it.
    const QUuid shown = r.s.engine.input(r.s.layout)->video.layers[1].input;
    const int before = int(r.s.engine.state().inputs.size());
    std::unique_ptr<QMimeData> data(urlData({f.make("1.png"), f.make("2.png"), f.make("3.png")}));
    // In an item view the viewport gets the drag and drop events, not the list widget around it.
    QWidget* viewport = r.list->viewport();
    const QPointF at(20, 20);
    QVERIFY(send(viewport, QEvent::DragEnter, at, data.get()));
    QVERIFY(send(viewport, QEvent::DragMove, at, data.get()));
    QVERIFY(send(viewport, QEvent::Drop, at, data.get()));
    QCOMPARE(int(r.s.engine.state().inputs.size()), before + 3);
    QCOMPARE(functionsOf(r.s.sent), (QStringList{"AddInput", "AddInput", "AddInput", "LayoutMaterialAdd",
                                                 "LayoutMaterialAdd", "LayoutMaterialAdd"}));
    // Five entries from the rig and three new ones.
    QCOMPARE(news::boxList(r.s.settings(), 1).size(), 8);
    QCOMPARE(r.list->count(), 8);
    // Nothing changes on air; the popup offers a label for the three.
    QCOMPARE(r.s.engine.input(r.s.layout)->video.layers[1].input, shown);
    QCOMPARE(popups().size(), 1);
    QCOMPARE(popups().first()->findChild<QLabel*>()->text(), QStringLiteral("새 입력 3개 · 출처 (선택)"));
    closePopups();

    // A tile already listed: refused by the engine, the list unchanged.
    r.s.sent.clear();
    std::unique_ptr<QMimeData> tile(ui::inputKeyData(r.s.inputs.at(0)));
    QVERIFY(send(viewport, QEvent::DragEnter, at, tile.get()));
    // The drop is accepted as an event although the engine turns the entry down. addFrom() is the
    // one that tells: false when nothing was added. No input was created, so no popup appears
    // either.
    QVERIFY(send(viewport, QEvent::Drop, at, tile.get()));
    QCOMPARE(r.list->count(), 8);
    QVERIFY(!r.window->addFrom(tile.get()));
    QVERIFY(popups().isEmpty());
    // A text document is refused by the list.
    std::unique_ptr<QMimeData> text(urlData({f.make("notes.txt")}));
    QVERIFY(!send(viewport, QEvent::DragEnter, at, text.get()));
    QVERIFY(!r.window->addFrom(text.get()));

    // "파일 추가..." with the files chosen, and nothing chosen.
    r.s.sent.clear();
    QString caption;
    QStringList chosen{f.make("4.png")};
    // Hands back the files only if the window is the parent and the filter offers *.mxf. A wrong
    // call gets an empty answer, just as if the user had cancelled.
    materialui::setFilesAsker([&](QWidget* parent, const QString& title, const QString& filter) {
        caption = title;
        return parent == r.window && filter.contains(QLatin1String("*.mxf")) ? chosen : QStringList();
    });
    QTest::mouseClick(r.window->findChild<QPushButton*>(QStringLiteral("materialAddFiles")), Qt::LeftButton);
    QCOMPARE(caption, QStringLiteral("자료 파일 추가"));
    QCOMPARE(functionsOf(r.s.sent), (QStringList{"AddInput", "LayoutMaterialAdd"}));
    QCOMPARE(r.list->count(), 9);
    closePopups();
    // The asker refers to this list, so emptying it makes the next answer a cancelled file choice,
    // after which nothing may be sent.
    chosen.clear();
    r.s.sent.clear();
    QTest::mouseClick(r.window->findChild<QPushButton*>(QStringLiteral("materialAddFiles")), Qt::LeftButton);
    QVERIFY(r.s.sent.isEmpty());
}

void NewsMaterialTest::listEmpty()
{
    ListRig r(0);
    QCOMPARE(r.list->count(), 0);
    QCOMPARE(r.position(), QStringLiteral("0 / 0"));
    QVERIFY(!r.get<QPushButton>("materialPrev")->isEnabled());
    QVERIFY(!r.get<QPushButton>("materialNext")->isEnabled());
    QVERIFY(!r.get<QPushButton>("materialRemove")->isEnabled());
    // Take out without a row sends nothing.
    r.window->findChild<QPushButton*>(QStringLiteral("materialRemove"))->click();
    QVERIFY(r.s.sent.isEmpty());
}

void NewsMaterialTest::listFollowsBar()
{
    ListRig r;
    QWidget tab;
    MaterialBar bar(r.s.engine, r.s.layout, &tab);
    auto* box = child<QComboBox>(&bar, "materialBarBox");
    // The bar and the window each have a box choice of their own. The bar's is carried over to the
    // window when its open button is pressed.
    box->setCurrentIndex(0);
    QCOMPARE(bar.box(), 0);
    QTest::mouseClick(child<QPushButton>(&bar, "materialBarOpen"), Qt::LeftButton);
    QCOMPARE(MaterialListWindow::find(r.s.layout), r.window.data());
    QCOMPARE(r.window->box(), 0);
    box->setCurrentIndex(1);
    QTest::mouseClick(child<QPushButton>(&bar, "materialBarOpen"), Qt::LeftButton);
    QCOMPARE(r.window->box(), 1);

    // Closed, the next open builds a fresh window for the bar's box.
    r.window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!r.window);
    QTest::mouseClick(child<QPushButton>(&bar, "materialBarOpen"), Qt::LeftButton);
    // The rig takes over the fresh window so that its checks use the right one. This window has
    // the tab as parent and is deleted with it, which clears the guarded pointer before the rig's
    // destructor runs.
    r.window = MaterialListWindow::find(r.s.layout);
    QVERIFY(r.window);
    QCOMPARE(r.window->box(), 1);
    QCOMPARE(r.window->parentWidget(), &tab);
}

void NewsMaterialTest::listCloses()
{
    {
        ListRig r;
        QVERIFY(r.s.call(QStringLiteral("LayoutClear"), QString()).ok);
        // The window goes away on a later pass of the event loop, so the check waits for the
        // guarded pointer to clear.
        QTRY_VERIFY(!r.window);
        QVERIFY(!MaterialListWindow::find(r.s.layout));
    }
    {
        ListRig r;
        // Here the whole input is removed and not just its layout, so the window must cope with a
        // key that no longer leads to an input.
        QVERIFY(r.s.engine.dispatch(QStringLiteral("RemoveInput"), bare(r.s.layout)).ok);
        QTRY_VERIFY(!r.window);
    }
}

void NewsMaterialTest::listFadeMend()
{
    ListRig r;
    auto* fade = r.get<QSpinBox>("materialFade");
    QCOMPARE(fade->maximum(), 10000);
    QCOMPARE(fade->singleStep(), 100);
    QCOMPARE(fade->suffix(), QStringLiteral(" ms"));
    QVERIFY(r.s.call(QStringLiteral("LayoutOptions"), QStringLiteral("{\"materialFade\":5000}")).ok);
    r.settle();
    QCOMPARE(fade->value(), 5000);
    r.s.sent.clear();
    // Passing through the box sends nothing and keeps 5000.
    fade->setFocus();
    QTest::keyClick(fade, Qt::Key_Tab);
    // A spin box reports the end of editing whether or not its value changed. Raising the signal
    // by hand makes sure of it without relying on focus changes offscreen; the window has to
    // compare before it sends.
    emit fade->editingFinished();
    QVERIFY(r.s.sent.isEmpty());
    QCOMPARE(r.s.settings().materialFade, 5000);
    // A changed time is sent.
    fade->setFocus();
    // Selects the old number so that typing replaces it. Without this the digits would be added to
    // 5000.
    fade->selectAll();
    QTest::keyClicks(fade, QStringLiteral("700"));
    QTest::keyClick(fade, Qt::Key_Return);
    // One call with the full number. Sending at every key would also have set 7 and 70 on the way.
    QCOMPARE(r.s.sent, QStringList{r.s.L("LayoutOptions", "{\"materialFade\":700}")});
    QCOMPARE(r.s.settings().materialFade, 700);
}

void NewsMaterialTest::listAddInputMenu()
{
    ListRig r(1);
    // A second layout input is left out, as is the window's own.
    const QUuid own = r.s.layout;
    r.s.makeLayout(QStringLiteral("pip"));
    const QUuid other = r.s.layout;
    // makeLayout() moved the studio on to the new layout. The window and the calls expected below
    // belong to the first one, so it is put back.
    r.s.layout = own;
    auto* button = r.window->findChild<QPushButton*>(QStringLiteral("materialAddInput"));
    QStringList texts;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            texts.append(action->text());
        // value() gives null for a menu with fewer than three entries, where at() would stop the
        // program. The menu is closed before the entry is triggered, which ends its blocking loop
        // in either case.
        QAction* third = menu->actions().value(2);
        menu->close();
        if (third)
            third->trigger();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QStringList expected;
    // The menu offers the colour inputs in the studio's order, including the one already listed in
    // the box. Entry 2 counted from 0 is therefore the third input, as the last call shows.
    for (const QUuid& key : r.s.inputs)
        expected.append(ui::layoutui::inputLabel(r.s.engine, key));
    QCOMPARE(texts, expected);
    QVERIFY(!texts.contains(ui::layoutui::inputLabel(r.s.engine, other)));
    QCOMPARE(r.s.last(), r.s.L("LayoutMaterialAdd", "2," + bare(r.s.inputs.at(2))));
    QCOMPARE(r.list->count(), 2);
}

// --- the bar ---------------------------------------------------------------------

void NewsMaterialTest::bar()
{
    Studio s;
    QWidget tab;
    tab.show();
    // Bars are locals with the tab as parent. They are declared after the tab and so destroyed
    // before it, which keeps the tab from deleting them a second time.
    MaterialBar plain(s.engine, s.inputs.at(0), &tab);
    QVERIFY(plain.isHidden());
    // A key that no input has is treated like an input without a layout: the bar is built but
    // stays hidden.
    MaterialBar missing(s.engine, QUuid::createUuid(), &tab);
    QVERIFY(missing.isHidden());

    s.makeLayout(QStringLiteral("pm30"));
    MaterialBar bar(s.engine, s.layout, &tab);
    QVERIFY(bar.isVisible());
    QCOMPARE(bar.objectName(), QStringLiteral("materialBar"));
    auto* box = child<QComboBox>(&bar, "materialBarBox");
    auto* prev = child<QPushButton>(&bar, "materialBarPrev");
    auto* next = child<QPushButton>(&bar, "materialBarNext");
    auto* position = child<QLabel>(&bar, "materialBarPosition");
    QCOMPARE(box->count(), 2);
    // The bar starts on the default box, here the material box. Its entries show just the number,
    // and the full box name is in the tool tips.
    QCOMPARE(box->currentText(), QStringLiteral("2"));
    QCOMPARE(box->itemData(1, Qt::ToolTipRole).toString(), QStringLiteral("상자 2 · 자료"));
    QCOMPARE(box->toolTip(), QStringLiteral("자료 목록을 넘길 상자: 상자 2 · 자료"));
    QCOMPARE(position->text(), QStringLiteral("0 / 0"));
    QVERIFY(!prev->isEnabled());
    QVERIFY(!next->isEnabled());
    QCOMPARE(prev->toolTip(), QStringLiteral("이전 자료 (LayoutMaterialPrev)"));

    // Material added through the engine shows at the next pass.
    for (int i = 0; i < 3; ++i)
        QVERIFY(s.call(QStringLiteral("LayoutMaterialAdd"), "2," + bare(s.inputs.at(i))).ok);
    QCoreApplication::processEvents();
    // Adding lists the inputs without showing any of them, so the box is still outside its list.
    // Next then goes to entry 1.
    QCOMPARE(position->text(), QStringLiteral("– / 3"));
    QVERIFY(next->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(s.last(), s.L("LayoutMaterialNext", "2"));
    QCoreApplication::processEvents();
    QCOMPARE(position->text(), QStringLiteral("1 / 3"));
    QTest::mouseClick(prev, Qt::LeftButton);
    QCOMPARE(s.last(), s.L("LayoutMaterialPrev", "2"));

    // Another box through the combo.
    box->setCurrentIndex(0);
    QCOMPARE(bar.box(), 0);
    QCOMPARE(position->text(), QStringLiteral("0 / 0"));
    // Box 1 has no list, so the button is off and the last call recorded is still the one from
    // before the change of box.
    QTest::mouseClick(next, Qt::LeftButton); // disabled: nothing
    QCOMPARE(s.last(), s.L("LayoutMaterialPrev", "2"));

    // The layout cleared: hidden; given again: shown.
    QVERIFY(s.call(QStringLiteral("LayoutClear"), QString()).ok);
    QCoreApplication::processEvents();
    // Unlike the list window, the bar outlives the loss of its layout. It hides and goes on
    // following the input, so it can come back when a layout is set again.
    QVERIFY(bar.isHidden());
    QVERIFY(s.call(QStringLiteral("LayoutSet"), QStringLiteral("pm30")).ok);
    QCoreApplication::processEvents();
    QVERIFY(bar.isVisible());
}

// Creates a QApplication, which the widgets need, after calling initMain(). The test class is
// declared in this source file, so its moc output has to be included here too.
QTEST_MAIN(NewsMaterialTest)
#include "tst_newsmaterial.moc"
