// The preview monitor's position tool offscreen, on a monitor of the test's
// own (640 × 360 picture under a 24-pixel header), driven by real clicks,
// drags and keys: outlining at once, the pan arithmetic of overlays, the
// axis lock, snapping and Control, the programme lock and its note, a cut
// or a removed input during a drag, Escape, the right button and the live
// pen taking the mouse.
#include "engine/area.h"
#include "engine/engine.h"
#include "i18n/fonts.h"
#include "livepen/livepenwindows.h"
#include "ui/inputtabs/previewpositiontool.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/panelcontext.h"
#include "ui/kit/tests/loadinputs.h"
#include "ui/kit/windowservices.h"
#include "video/videoarea.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace tolv;
namespace pt = tolv::ui::positiontool;

namespace {

QString keyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

// A preview monitor as the kit describes one: the header's "position" icon
// at (600, 4) emits headerIconClicked; the picture area is (0, 24, 640,
// 360). It counts the mouse presses and releases that reach it.
class FakeMonitor : public QWidget, public ui::MonitorSurface {
    Q_OBJECT

public:
    explicit FakeMonitor(QWidget* parent = nullptr) : QWidget(parent) { setFixedSize(640, 384); }

    QWidget* monitorWidget() override { return this; }
    QRect pictureArea() const override { return QRect(0, 24, 640, 360); }
    QWindow* pictureWindow() const override { return nullptr; }
    QRect stripRect() const override { return QRect(0, 356, 640, 28); }
    bool playbackBarShown() const override { return false; }
    bool showsProgramme() const override { return false; }
    void setPictureMark(const QRectF&, const QColor&, const QString&) override {}
    void setToolPainter(ToolPainter p, const QString& key) override
    {
        painter = std::move(p);
        toolKey = key;
    }
    QRect headerIconRect(const QString& name) const override
    {
        return name == QLatin1String("position") ? QRect(600, 4, 16, 16) : QRect();
    }
    void setHeaderIconLit(const QString& name, bool on) override { lit[name] = on; }

    ToolPainter painter;
    QString toolKey;
    QHash<QString, bool> lit;
    int presses = 0;
    int releases = 0;

signals:
    void headerIconClicked(const QString& name);

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        if (headerIconRect(QStringLiteral("position")).contains(event->position().toPoint()))
            emit headerIconClicked(QStringLiteral("position"));
    }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

class FakePen : public ui::LivePenDrawing {
public:
    bool drawingOn(const Engine&, bool programme) const override { return drawing && !programme; }
    bool drawing = false;
};

// Frame fractions to monitor pixels.
QPoint at(double x, double y)
{
    return QPoint(qRound(x * 640), qRound(24 + y * 360));
}

struct Rig {
    explicit Rig(const QList<std::pair<InputType, QString>>& inputs)
    {
        engine.newProduction();
        keys = loadInputs(engine, inputs);
        auto* layout = new QVBoxLayout(&window);
        monitor = new FakeMonitor(&window);
        edit = new QLineEdit(&window);
        layout->addWidget(monitor);
        layout->addWidget(edit);
        tool = new pt::Tool(monitor, engine, &pen, monitor);
        QObject::connect(&engine, &Engine::functionExecuted, [this](const FunctionCall& c, const FunctionResult&) {
            if (c.function == QLatin1String("SetInputPosition"))
                sent << c.value;
        });
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        monitor->setFocus();
    }
    void call(const QString& function, int input, const QString& value = QString())
    {
        const FunctionResult result =
            ui::callFunction(engine, function, input < 0 ? QString() : keyText(keys[input]), value);
        QVERIFY2(result.ok, qPrintable(function + QLatin1Char(' ') + value + QLatin1String(": ") + result.message));
    }
    void switchOn() { QTest::mouseClick(monitor, Qt::LeftButton, {}, QPoint(605, 10)); }
    const VideoPosition& position(int input) const { return engine.input(keys[input])->video.position; }
    // Presses at from and releases at to with the modifiers.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(monitor, Qt::LeftButton, {}, from);
        QTest::mouseRelease(monitor, Qt::LeftButton, modifiers, to);
    }
    void move(QPoint to)
    {
        QMouseEvent event(QEvent::MouseMove, to, monitor->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(monitor, &event);
    }
    QImage painted() const
    {
        QImage image(640, 384, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        if (monitor->painter)
            monitor->painter(painter, QRect(0, 24, 640, 360));
        return image;
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000);
    Engine engine{clock};
    QList<QUuid> keys;
    QWidget window;
    FakeMonitor* monitor = nullptr;
    QLineEdit* edit = nullptr;
    FakePen pen;
    pt::Tool* tool = nullptr;
    QStringList sent;
};

} // namespace

class TestPreviewPositionTool : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(fonts::ensureBundled());
        installAreas({[](AreaContext& context) -> std::unique_ptr<Area> {
            return std::make_unique<video::VideoArea>(context);
        }});
    }

    // The header icon switches the tool; a layer under the resting pointer
    // is outlined at once, with its label, without a pointer move.
    void switchingOnOutlinesAtOnce()
    {
        Rig rig({{InputType::Colour, "Back"}, {InputType::Colour, "Logo"}});
        QCOMPARE(rig.engine.settings().display.outputSize, QSize(1920, 1080));
        rig.call(QStringLiteral("PreviewInput"), 0);
        rig.call(QStringLiteral("SetLayer"), 0, QStringLiteral("1,%1").arg(keyText(rig.keys[1])));
        rig.call(QStringLiteral("SetInputPosition"), 0, QStringLiteral("1,Zoom,0.25"));
        QSignalSpy toggled(rig.tool, &pt::Tool::toggled);
        QCursor::setPos(rig.monitor->mapToGlobal(at(0.5, 0.5)));
        rig.switchOn();
        QVERIFY(rig.tool->isOn());
        QCOMPARE(toggled.count(), 1);
        QVERIFY(rig.monitor->lit.value(QStringLiteral("position")));
        QVERIFY(rig.monitor->hasMouseTracking());
        QCOMPARE(rig.tool->hover().layer, 1);
        QCOMPARE(rig.tool->label(), QStringLiteral("레이어 1 · 2 Logo"));
        QVERIFY(rig.monitor->toolKey.contains(QStringLiteral("레이어 1 · 2 Logo")));
        QCOMPARE(rig.monitor->cursor().shape(), Qt::OpenHandCursor);
        QVERIFY(rig.tool->title().endsWith(QStringLiteral("Ctrl 자석 끄기 · Esc 끄기")));
        rig.switchOn();
        QVERIFY(!rig.tool->isOn());
        QVERIFY(rig.monitor->toolKey.isEmpty());
        QVERIFY(!rig.monitor->painter);
        QVERIFY(!rig.monitor->testAttribute(Qt::WA_SetCursor));
    }

    // An overlay on preview in a picture-in-picture channel at zoom 0.5
    // moves by twice the pointer over the channel's scale.
    void pipOverlayFollowsThePointer()
    {
        Rig rig({{InputType::Colour, "Back"}, {InputType::Colour, "Pip"}});
        rig.call(QStringLiteral("SetOverlayType"), -1, QStringLiteral("2,PictureInPicture"));
        rig.call(QStringLiteral("SetOverlayProperty"), -1, QStringLiteral("2,ZoomX,0.5"));
        rig.call(QStringLiteral("SetOverlayProperty"), -1, QStringLiteral("2,ZoomY,0.5"));
        rig.call(QStringLiteral("PreviewOverlayInput2"), 1);
        rig.switchOn();
        rig.drag(at(0.5, 0.5), at(0.6, 0.5), Qt::ControlModifier);
        QVERIFY(!rig.tool->dragging());
        QVERIFY(qAbs(rig.position(1).panX - 2 * 0.1 / 0.5) < 1e-9);
        QCOMPARE(rig.position(1).panY, 0.0);
        QCOMPARE(rig.position(1).zoomX, 1.0);
    }

    // Shift keeps the larger component of the move.
    void shiftLocksAnAxis_data()
    {
        QTest::addColumn<QPointF>("move");
        QTest::addColumn<bool>("horizontal");
        QTest::newRow("(0.1, 0.02)") << QPointF(0.1, 0.02) << true;
        QTest::newRow("(0.02, 0.1)") << QPointF(0.02, 0.1) << false;
        QTest::newRow("(0.05, 0.05)") << QPointF(0.05, 0.05) << true;
    }
    void shiftLocksAnAxis()
    {
        QFETCH(QPointF, move);
        QFETCH(bool, horizontal);
        Rig rig({{InputType::Colour, "Back"}});
        rig.call(QStringLiteral("SetInputPosition"), 0, QStringLiteral("0,Zoom,0.5"));
        rig.call(QStringLiteral("PreviewInput"), 0);
        rig.switchOn();
        const QPointF start(0.4, 0.4);
        rig.drag(at(start.x(), start.y()), at(start.x() + move.x(), start.y() + move.y()),
                 Qt::ShiftModifier | Qt::ControlModifier);
        // The input's own pan counts in output frames: pan = 2 × move.
        if (horizontal) {
            QVERIFY(qAbs(rig.position(0).panX - 2 * move.x()) < 1e-9);
            QCOMPARE(rig.position(0).panY, 0.0);
        } else {
            QCOMPARE(rig.position(0).panX, 0.0);
            QVERIFY(qAbs(rig.position(0).panY + 2 * move.y()) < 1e-9);
        }
    }

    // The left edge ends near the 5 % margin: 5 pixels snap onto it, 9 do
    // not, and Control keeps even 5 from snapping.
    void snapping_data()
    {
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("control");
        QTest::addColumn<double>("lineX");
        QTest::addColumn<double>("panX");
        QTest::addColumn<QString>("lines");
        QTest::newRow("5 px") << 5 << false << 0.05 << -0.4 << "|0.05,0.5|";
        QTest::newRow("9 px") << 9 << false << -1.0 << 2 * (-119.0 / 640) << "|-1,0.5|";
        QTest::newRow("5 px, Ctrl") << 5 << true << -1.0 << 2 * (-123.0 / 640) << "|-1,-1|";
    }
    void snapping()
    {
        QFETCH(int, pixels);
        QFETCH(bool, control);
        QFETCH(double, lineX);
        QFETCH(double, panX);
        QFETCH(QString, lines);
        Rig rig({{InputType::Colour, "Back"}});
        rig.call(QStringLiteral("SetInputPosition"), 0, QStringLiteral("0,Zoom,0.5"));
        rig.call(QStringLiteral("PreviewInput"), 0);
        rig.switchOn();
        // The left edge from 0.25 (160 px) to 32 + pixels.
        const QPoint from = at(0.5, 0.6);
        QTest::mousePress(rig.monitor, Qt::LeftButton, {}, from);
        QVERIFY(rig.tool->dragging());
        const QPoint to = from - QPoint(128 - pixels, 0);
        QMouseEvent move(QEvent::MouseMove, to, rig.monitor->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         control ? Qt::ControlModifier : Qt::NoModifier);
        QApplication::sendEvent(rig.monitor, &move);
        QCOMPARE(rig.tool->snap().lineX, lineX);
        // The snapped line is part of what the monitor draws.
        QVERIFY2(rig.monitor->toolKey.contains(lines), qPrintable(rig.monitor->toolKey));
        QVERIFY(qAbs(rig.position(0).panX - panX) < 1e-9);
        QTest::mouseRelease(rig.monitor, Qt::LeftButton, control ? Qt::ControlModifier : Qt::NoModifier, to);
        QVERIFY(qAbs(rig.position(0).panX - panX) < 1e-9);
    }

    // A picture seen on programme is locked: the note, a solid red outline,
    // the label's suffix and the forbidden cursor.
    void programmePictureIsLocked()
    {
        // Back is on preview and also seen on programme as a layer of Air.
        Rig rig({{InputType::Colour, "Back"}, {InputType::Colour, "Air"}});
        rig.call(QStringLiteral("SetInputPosition"), 0, QStringLiteral("0,Zoom,0.5"));
        rig.call(QStringLiteral("SetLayer"), 1, QStringLiteral("1,%1").arg(keyText(rig.keys[0])));
        rig.call(QStringLiteral("PreviewInput"), 1);
        rig.call(QStringLiteral("Cut"), -1);
        rig.call(QStringLiteral("PreviewInput"), 0);
        rig.sent.clear();
        rig.switchOn();
        const int before = rig.monitor->presses;
        rig.drag(at(0.5, 0.5), at(0.7, 0.5));
        QCOMPARE(rig.monitor->presses, before);  // consumed
        QVERIFY(!rig.tool->dragging());
        QCOMPARE(rig.position(0).panX, 0.0);
        QVERIFY(rig.sent.isEmpty());
        QVERIFY(rig.tool->note().startsWith(QStringLiteral("송출 화면에도 나오고 있어 PVW에서는 옮기지 않습니다.")));
        QVERIFY(rig.tool->label().endsWith(QStringLiteral(" · 송출 중이라 옮길 수 없음")));
        QCOMPARE(rig.monitor->cursor().shape(), Qt::ForbiddenCursor);
        // The outline's accent line runs along the box's left edge, solid:
        // red at every row of the edge above the note's box.
        const QImage image = rig.painted();
        const int x = 160 - 3;
        for (int y = 24 + 110; y < 24 + 220; y += 3) {
            const QColor c = image.pixelColor(x, y);
            QVERIFY2(c.red() > 200 && c.green() < 90 && c.blue() < 100,
                     qPrintable(QStringLiteral("%1: %2").arg(y).arg(c.name())));
        }
    }

    // A cut during a drag stops it where it is, with its note.
    void cutDuringADragStopsIt()
    {
        Rig rig({{InputType::Colour, "Back"}, {InputType::Colour, "Air"}});
        rig.call(QStringLiteral("SetInputPosition"), 0, QStringLiteral("0,Zoom,0.5"));
        rig.call(QStringLiteral("PreviewInput"), 0);
        rig.switchOn();
        QTest::mousePress(rig.monitor, Qt::LeftButton, {}, at(0.4, 0.4));
        rig.move(at(0.5, 0.4));
        const double reached = rig.position(0).panX;
        QVERIFY(qAbs(reached - 0.2) < 1e-9);
        rig.call(QStringLiteral("Cut"), -1);
        QVERIFY(!rig.tool->dragging());
        QCOMPARE(rig.tool->note(), QStringLiteral("송출 화면에 나가기 시작해 옮기기를 멈췄습니다."));
        QCOMPARE(rig.position(0).panX, reached);
        QTest::mouseRelease(rig.monitor, Qt::LeftButton, {}, at(0.6, 0.4));
        QCOMPARE(rig.position(0).panX, reached);
    }

    // Escape puts the dragged picture back, a second one switches the tool
    // off; typed into a line edit it does neither.
    void escape()
    {
        Rig rig({{InputType::Colour, "Back"}});
        rig.call(QStringLiteral("SetInputPosition"), 0, QStringLiteral("0,Zoom,0.5"));
        rig.call(QStringLiteral("SetInputPosition"), 0, QStringLiteral("0,PanX,0.1"));
        rig.call(QStringLiteral("PreviewInput"), 0);
        rig.switchOn();
        QTest::mousePress(rig.monitor, Qt::LeftButton, {}, at(0.4, 0.4));
        rig.move(at(0.5, 0.45));
        QVERIFY(rig.position(0).panX != 0.1);
        QTest::keyClick(rig.monitor, Qt::Key_Escape);
        QVERIFY(!rig.tool->dragging());
        QVERIFY(rig.tool->isOn());
        QCOMPARE(rig.position(0).panX, 0.1);
        QCOMPARE(rig.position(0).panY, 0.0);
        QTest::keyClick(rig.monitor, Qt::Key_Escape);
        QVERIFY(!rig.tool->isOn());

        rig.switchOn();
        rig.edit->setFocus();
        QTest::keyClick(rig.edit, Qt::Key_Escape);
        QVERIFY(rig.tool->isOn());
    }

    // The right button during a drag: its press is consumed and the drag
    // goes on; its release goes to the monitor.
    void rightButtonDuringADrag()
    {
        Rig rig({{InputType::Colour, "Back"}});
        rig.call(QStringLiteral("SetInputPosition"), 0, QStringLiteral("0,Zoom,0.5"));
        rig.call(QStringLiteral("PreviewInput"), 0);
        rig.switchOn();
        QTest::mousePress(rig.monitor, Qt::LeftButton, {}, at(0.4, 0.4));
        const int presses = rig.monitor->presses;
        const int releases = rig.monitor->releases;
        QTest::mousePress(rig.monitor, Qt::RightButton, Qt::ControlModifier, at(0.45, 0.4));
        QCOMPARE(rig.monitor->presses, presses);
        QVERIFY(rig.tool->dragging());
        QTest::mouseRelease(rig.monitor, Qt::RightButton, {}, at(0.45, 0.4));
        QCOMPARE(rig.monitor->releases, releases + 1);
        QVERIFY(rig.tool->dragging());
        QTest::mouseRelease(rig.monitor, Qt::LeftButton, Qt::ControlModifier, at(0.5, 0.4));
        QVERIFY(!rig.tool->dragging());
        QVERIFY(qAbs(rig.position(0).panX - 0.2) < 1e-9);
    }

    // Removing the dragged layer's input ends the drag without a note.
    void removedInputEndsTheDrag()
    {
        Rig rig({{InputType::Colour, "Back"}, {InputType::Colour, "Logo"}});
        rig.call(QStringLiteral("PreviewInput"), 0);
        rig.call(QStringLiteral("SetLayer"), 0, QStringLiteral("1,%1").arg(keyText(rig.keys[1])));
        rig.call(QStringLiteral("SetInputPosition"), 0, QStringLiteral("1,Zoom,0.25"));
        rig.switchOn();
        QTest::mousePress(rig.monitor, Qt::LeftButton, {}, at(0.5, 0.5));
        QVERIFY(rig.tool->dragging());
        QCOMPARE(rig.tool->dragged().layer, 1);
        rig.call(QStringLiteral("RemoveInput"), 1);
        QVERIFY(!rig.tool->dragging());
        QVERIFY(rig.tool->note().isEmpty());
    }

    // Shift with Control, moved mostly down: only PanY is sent.
    void shiftWithControlSendsOnlyPanY()
    {
        Rig rig({{InputType::Colour, "Back"}});
        rig.call(QStringLiteral("SetInputPosition"), 0, QStringLiteral("0,Zoom,0.5"));
        rig.call(QStringLiteral("PreviewInput"), 0);
        rig.switchOn();
        rig.sent.clear();
        QTest::mousePress(rig.monitor, Qt::LeftButton, {}, at(0.4, 0.4));
        for (int step = 1; step <= 4; ++step) {
            const QPoint to = at(0.4 + 0.005 * step, 0.4 + 0.03 * step);
            QMouseEvent move(QEvent::MouseMove, to, rig.monitor->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                             Qt::ShiftModifier | Qt::ControlModifier);
            QApplication::sendEvent(rig.monitor, &move);
        }
        QTest::mouseRelease(rig.monitor, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier,
                            at(0.42, 0.52));
        QVERIFY(!rig.sent.isEmpty());
        for (const QString& value : std::as_const(rig.sent))
            QVERIFY2(value.startsWith(QLatin1String("0,PanY,")), qPrintable(value));
        QCOMPARE(rig.position(0).panX, 0.0);
    }

    // While the live pen draws on the preview the tool takes no press,
    // outlines nothing and sets no cursor.
    void livePenTakesTheMouse()
    {
        Rig rig({{InputType::Colour, "Back"}});
        rig.call(QStringLiteral("SetInputPosition"), 0, QStringLiteral("0,Zoom,0.5"));
        rig.call(QStringLiteral("PreviewInput"), 0);
        rig.pen.drawing = true;
        rig.switchOn();
        QVERIFY(rig.tool->isOn());
        rig.tool->hoverAt(at(0.5, 0.5));
        QVERIFY(rig.tool->hover().owner.isNull());
        const int presses = rig.monitor->presses;
        QTest::mousePress(rig.monitor, Qt::LeftButton, {}, at(0.5, 0.5));
        QCOMPARE(rig.monitor->presses, presses + 1);
        QVERIFY(!rig.tool->dragging());
        QVERIFY(!rig.monitor->testAttribute(Qt::WA_SetCursor));
        QTest::mouseRelease(rig.monitor, Qt::LeftButton, {}, at(0.6, 0.5));
        QCOMPARE(rig.position(0).panX, 0.0);
    }
};

QTEST_MAIN(TestPreviewPositionTool)
#include "tst_previewpositiontool.moc"
