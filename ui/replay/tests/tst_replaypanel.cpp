// The replay panel offscreen over an engine with the replay area and a
// session in a temporary folder (events from a prepared session file, the
// recorded range reported through the engine's replay session), driven
// with real clicks, keys, wheel turns, context menus and drops; each case
// checks what the panel sent and what the engine's replay state became.
#include "engine/model/replaytext.h"
#include "engine/replaysession.h"
#include "engine/tests/enginefixture.h"
#include "replay/replayarea.h"
#include "replay/sessionfile.h"
#include "ui/kit/panelcontext.h"
#include "ui/replay/replaypanel.h"
#include "ui/replay/replayscrubbar.h"
#include "ui/theme/panelbutton.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <functional>
#include <memory>

using namespace tolv;
using namespace tolv::replay;

namespace {

using Sent = QPair<QString, QString>; // function, value
using Ids = QList<int>;

// The colour of a lit button: the green of the camera headers, darkened. Kept as a colour name so
// that a mismatch prints as readable text.
const QString kGreen = QColor(60, 210, 110).darker(160).name();
constexpr qint64 kFirst = 1'700'000'000'000;
// The recorded range is 600,000 ms, ten minutes. The events the cases prepare start at most 300 s
// in and so lie inside it.
constexpr qint64 kLast = kFirst + 600'000;

// Makes a closed event of two seconds that starts the given seconds after kFirst: ev(3, 300) runs
// from kFirst + 300,000 to kFirst + 302,000. cameras is a bit mask with angle 1 in the lowest bit,
// so 1 is angle 1 alone and 3 is angles 1 and 2.
ReplayEvent ev(int id, int second, const QString& text = QString(), const QStringList& tags = {}, quint32 cameras = 1)
{
    ReplayEvent e;
    e.id = id;
    e.inMs = kFirst + second * 1000;
    e.outMs = e.inMs + 2000;
    e.text = text;
    e.tags = tags;
    e.cameras = cameras;
    return e;
}

// An engine with a replay session whose file was prepared with these
// lists, a panel on it, and every function the engine ran.
struct PanelRig : test::Rig {
    QTemporaryDir dir;
    // Refers to the engine of the base class, which is complete before this member is built. The
    // panel comes after the context and is therefore destroyed before it.
    ui::PanelContext context{engine};
    std::unique_ptr<ReplayPanel> panel;
    QList<Sent> sent;
    QStringList messages;

    // settings is appended as it stands to the AddInput value, so each entry brings its own
    // leading bar, as in "|Camera6=Output2". lists fills the first two event lists and tags
    // becomes the session's tag list.
    explicit PanelRig(const QString& settings = QString(), const std::array<QList<ReplayEvent>, 2>& lists = {},
                      const QStringList& tags = {})
    {
        const QString folder = dir.path() + QStringLiteral("/s");
        QDir().mkpath(folder);
        // This state serves only to write the session file. The engine's own state gets the events
        // when AddInput opens the folder, so the file must be saved before that call.
        ReplayState prepared;
        prepared.config.folder = folder;
        prepared.tags = tags;
        // Ends one above the highest prepared id, or at 0 without events. That is why the first
        // mark in headersAndOpenEvent gets the id shown as 0000.
        int next = 0;
        for (int l = 0; l < 2; ++l) {
            prepared.lists[size_t(l)].events = lists[size_t(l)];
            for (const ReplayEvent& e : lists[size_t(l)])
                next = std::max(next, e.id + 1);
        }
        prepared.nextEventId = next;
        if (!saveSession(prepared))
            qFatal("no session file");
        // The panel exists before the session does, so each case also relies on it picking up a
        // session that is added later.
        panel = std::make_unique<ReplayPanel>(context);
        // The panel is the context object, so the connection ends with it. Refused calls are
        // logged too, as the result is not looked at.
        QObject::connect(&engine, &Engine::functionExecuted, panel.get(),
                         [this](const FunctionCall& call, const FunctionResult&) {
                             sent.append({call.function, call.value});
                         });
        QObject::connect(panel.get(), &ReplayPanel::message, panel.get(), [this](const QString& m) { messages << m; });
        const FunctionResult r
            = engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Replay|") + folder + settings);
        if (!r.ok)
            qFatal("no replay session: %s", qPrintable(r.message));
        // Needs the session that AddInput has just opened. It stands in for a recorder: with this
        // range known, marks and seeks have recorded time to refer to.
        replaySession(engine)->reportReplayRange(kFirst, kLast);
        panel->resize(1200, 700);
        panel->show();
        // Removes the AddInput call, so each case starts with an empty log.
        sent.clear();
    }

    // Returns a reference to the live state, not a snapshot, so a check after a click sees what
    // the click changed.
    const ReplayState& replay() const { return engine.state().replay; }
    QTableWidget* table() const { return panel->findChild<QTableWidget*>(QStringLiteral("replayTable")); }
    ReplayScrubBar* bar() const { return panel->findChild<ReplayScrubBar*>(); }
    QLabel* label(const char* name) const { return panel->findChild<QLabel*>(QLatin1String(name)); }

    // Matches the whole text, which keeps "A" apart from "A|B". Hidden buttons are included;
    // buttonRects is the helper that leaves them out.
    QList<ui::PanelButton*> buttons(const QString& text) const
    {
        QList<ui::PanelButton*> out;
        for (ui::PanelButton* b : panel->findChildren<ui::PanelButton*>()) {
            if (b->text() == text)
                out << b;
        }
        return out;
    }
    // Returns the first match and ends the run if there is none, so its callers need no null
    // check. Use buttons() where several share a text, as the "P" buttons do.
    ui::PanelButton* button(const QString& text) const
    {
        const QList<ui::PanelButton*> all = buttons(text);
        if (all.isEmpty())
            qFatal("no button %s", qPrintable(text));
        return all.first();
    }
    void click(const QString& text) { QTest::mouseClick(button(text), Qt::LeftButton); }
    // The camera button of a channel (0 to 3) and angle.
    ui::PanelButton* camera(int channel, int n) const
    {
        // The property must be tested for validity first: a button without it would read as 0 and
        // pass for channel A. Working with properties also avoids mixing up camera buttons and
        // list tabs.
        for (ui::PanelButton* b : panel->findChildren<ui::PanelButton*>()) {
            if (b->property("channel").isValid() && b->property("channel").toInt() == channel
                && b->property("camera").toInt() == n)
                return b;
        }
        // A missing button is a valid answer here; cameraButtons and quadAndCameraClicks check for
        // null to show that a button does not exist.
        return nullptr;
    }
    // Recognises the channel labels by their form, one letter and a colon, so no object names are
    // needed.
    QStringList cameraLabels() const
    {
        QStringList out;
        for (QLabel* l : panel->findChildren<QLabel*>()) {
            if (l->text().size() == 2 && l->text().endsWith(u':'))
                out << l->text();
        }
        return out;
    }

    // Reads the event ids stored in the row headers in the order shown, so cases can compare rows
    // without depending on formatted times or numbers.
    Ids rowIds() const
    {
        Ids out;
        for (int r = 0; r < table()->rowCount(); ++r)
            out << table()->verticalHeaderItem(r)->data(Qt::UserRole).toInt();
        return out;
    }
    int rowOf(int id) const { return int(rowIds().indexOf(id)); }
    // The point is in viewport coordinates, which is why clicks and context menus are sent to the
    // viewport and not to the table itself.
    QPoint cell(int row, int column) const
    {
        return table()->visualRect(table()->model()->index(row, column)).center();
    }
    void clickCell(int row, int column, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, modifiers, cell(row, column));
        QCoreApplication::processEvents(); // the click's own handling
    }
    // Opens the table's context menu at pos and hands the open menu to
    // inspect, which closes it.
    void tableMenu(const QPoint& pos, const std::function<void(QMenu*)>& inspect)
    {
        bool seen = false;
        // Queued before the event is sent, because the open menu runs its own loop and sendEvent
        // does not return until it closes. The timer fires in that loop, where the menu is the
        // active popup.
        QTimer::singleShot(0, panel.get(), [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu) {
                seen = true;
                inspect(menu);
                menu->close();
            }
        });
        QContextMenuEvent e(QContextMenuEvent::Mouse, pos, table()->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(table()->viewport(), &e);
        // A failed check in here or in inspect returns only from that function. QTest still
        // records the failure, but the calling case goes on.
        QVERIFY(seen);
    }
    // Narrows the log to one function, so a check does not break when the panel also sends other
    // calls, such as the selection that goes with a click on a row.
    QList<Sent> sentOf(const QString& function) const
    {
        QList<Sent> out;
        for (const Sent& s : sent) {
            if (s.first == function)
                out << s;
        }
        return out;
    }
};

// Hands out English words for some of the panel's texts, as the English
// catalogue does.
class EnglishWords : public QTranslator {
public:
    // Looks at the source text only. A text not in the table yields a null string, for which Qt
    // falls back to the source, so the other buttons keep their Korean words.
    QString translate(const char*, const char* source, const char*, int) const override
    {
        static const QHash<QString, QString> words{{QStringLiteral("라이브"), QStringLiteral("Live")},
                                                   {QStringLiteral("쿼드 뷰"), QStringLiteral("Quad View")},
                                                   {QStringLiteral("클립 내보내기"), QStringLiteral("Export Clip")},
                                                   {QStringLiteral("이벤트 재생"), QStringLiteral("Event Playback")},
                                                   {QStringLiteral("반복"), QStringLiteral("Loop")},
                                                   {QStringLiteral("마크"), QStringLiteral("Mark")}};
        return words.value(QString::fromUtf8(source));
    }
};

// The panel's visible buttons, in the content's coordinates.
QList<QRect> buttonRects(const ReplayPanel& panel, const QWidget* content)
{
    // Positions are mapped to the scrolled content and not to the window, so they do not change
    // with the scroll position. Hidden buttons are skipped, as their geometry takes no part in the
    // layout.
    QList<QRect> out;
    for (const ui::PanelButton* b : panel.findChildren<ui::PanelButton*>()) {
        if (b->isVisible())
            out << QRect(b->mapTo(content, QPoint(0, 0)), b->size());
    }
    return out;
}

// Searches one menu level only; for an entry of a submenu the caller passes that submenu. Null
// means no such entry, which several cases check on purpose.
QAction* entry(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

} // namespace

// Each case builds its own PanelRig with its own session folder, so the order of the cases does
// not matter.
class ReplayPanelTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first case, so the replay area is registered when the first rig builds
    // its engine.
    void initTestCase()
    {
        installAreas({[](AreaContext& context) { return std::make_unique<ReplayArea>(context); }});
    }
    void cameraButtons_data();
    void cameraButtons();
    void quadAndCameraClicks();
    void selectedChannel_data();
    void selectedChannel();
    void sliderAndWheel();
    void speedOfAPlayingEvent();
    void refusal();
    void markBeforeTheRecorderRan();
    void headersAndOpenEvent();
    void filter_data();
    void filter();
    void selectionHandOver();
    void angleTicks();
    void clipboard();
    void tagsMenu();
    void dropOnTab();
    void channelSwitchRebuildsTable();
    void rowsWrapWithinTheWidth_data();
    void rowsWrapWithinTheWidth();
    void wordButtonsFitTheirWords();
    void theRecorderMovesNoControl_data();
    void theRecorderMovesNoControl();
};

void ReplayPanelTest::cameraButtons_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("count");
    QTest::newRow("cameras 3-8 unused") << QString() << 2;
    // The highest camera in use sets the count, without gaps: camera 6 alone gives six buttons
    // although 3 to 5 are unused. With nothing set the count stays at two.
    QTest::newRow("camera 6 in use, 3-5 not") << QStringLiteral("|Camera6=Output2") << 6;
    QTest::newRow("camera 8 clips") << QStringLiteral("|Camera3=Output1|Camera8=Clips") << 8;
}

void ReplayPanelTest::cameraButtons()
{
    QFETCH(QString, settings);
    QFETCH(int, count);
    PanelRig rig(settings);
    QCOMPARE(rig.panel->cameraCount(), count);
    QCOMPARE(rig.cameraLabels(), (QStringList{QStringLiteral("A:"), QStringLiteral("B:")}));
    const QList<ui::PanelButton*> p = rig.buttons(QStringLiteral("P"));
    QCOMPARE(p.size(), 2);
    // One "P" button each for A and B, and both are disabled as long as the quad view is off.
    for (ui::PanelButton* b : p)
        QVERIFY(!b->isEnabled());
    for (int c = 0; c < 2; ++c) {
        for (int n = 1; n <= count; ++n)
            QVERIFY(rig.camera(c, n));
        QVERIFY(!rig.camera(c, count + 1));
    }
    // The table has one angle column per camera.
    QCOMPARE(rig.table()->columnCount(), 6 + count);
}

void ReplayPanelTest::quadAndCameraClicks()
{
    PanelRig rig;
    rig.click(QStringLiteral("쿼드 뷰"));
    QVERIFY(rig.replay().quad);
    QCOMPARE(rig.cameraLabels(),
             (QStringList{QStringLiteral("A:"), QStringLiteral("B:"), QStringLiteral("C:"), QStringLiteral("D:")}));
    QCOMPARE(rig.buttons(QStringLiteral("P")).size(), 2); // C and D have none
    QCOMPARE(rig.button(QStringLiteral("쿼드 뷰"))->litColor.name(), kGreen);
    // Channels count from 0, so 3 is D, which has buttons only while the quad view is on. The
    // function name carries both the channel letter and the camera number.
    QTest::mouseClick(rig.camera(3, 1), Qt::LeftButton);
    QCOMPARE(rig.sentOf(QStringLiteral("ReplayDCamera1")).size(), 1);
    QCOMPARE(rig.replay().channels[3].camera, 1);
    QTest::mouseClick(rig.camera(1, 1), Qt::LeftButton);
    QCOMPARE(rig.replay().channels[1].camera, 1);
    QCOMPARE(rig.camera(1, 1)->litColor.name(), kGreen);
    QVERIFY(rig.camera(1, 2)->litColor.name() != kGreen);
    rig.click(QStringLiteral("쿼드 뷰"));
    QVERIFY(!rig.replay().quad);
    QCOMPARE(rig.cameraLabels(), (QStringList{QStringLiteral("A:"), QStringLiteral("B:")}));
    // The buttons of C must be gone from the widget tree right after the click, not merely hidden,
    // since camera() would find a hidden one too.
    QVERIFY(!rig.camera(2, 1));
    for (ui::PanelButton* b : rig.buttons(QStringLiteral("P")))
        QVERIFY(!b->isEnabled());
}

void ReplayPanelTest::selectedChannel_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("follows");
    QTest::newRow("A|B follows A") << QStringLiteral("A|B") << QStringLiteral("AB") << 0;
    QTest::newRow("A") << QStringLiteral("A") << QStringLiteral("A") << 0;
    QTest::newRow("B") << QStringLiteral("B") << QStringLiteral("B") << 1;
}

void ReplayPanelTest::selectedChannel()
{
    QFETCH(QString, button);
    QFETCH(QString, mode);
    QFETCH(int, follows);
    // The lists differ in number and time of events, so the spans on the scrub bar tell which
    // channel's list is on show.
    PanelRig rig(QString(), {QList<ReplayEvent>{ev(1, 10), ev(2, 100)}, QList<ReplayEvent>{ev(3, 300)}});
    // Channel A: 25 %, 60 s in; channel B: 75 %, 200 s in, on list 2.
    rig.click(QStringLiteral("A"));
    rig.click(QStringLiteral("25%"));
    // Every property gets a different value per channel: speed, position and list. A control that
    // still follows the wrong channel then shows a wrong number and not the same one by chance.
    QCOMPARE(rig.engine.dispatch(QStringLiteral("ReplaySetTimecode"), QString(), formatTimecode(kFirst + 60'000)).ok,
             true);
    rig.click(QStringLiteral("B"));
    rig.click(QStringLiteral("75%"));
    QVERIFY(rig.engine.dispatch(QStringLiteral("ReplaySetTimecode"), QString(), formatTimecode(kFirst + 200'000)).ok);
    // Pressed while B is selected, so it changes B's list alone; A stays on list 1.
    rig.click(QStringLiteral("2"));
    QCOMPARE(rig.replay().channels[1].list, 1);
    QCOMPARE(rig.replay().channels[0].list, 0);

    rig.click(button);
    QCOMPARE(rig.replay().channelMode, mode);
    // Exactly the pressed one of the three mode buttons may be lit, so the check covers the two
    // that must be dark as well.
    for (const QString& b : {QStringLiteral("A|B"), QStringLiteral("A"), QStringLiteral("B")})
        QCOMPARE(rig.button(b)->litColor.name() == kGreen, b == button);
    const qint64 position = follows ? kFirst + 200'000 : kFirst + 60'000;
    const int percent = follows ? 75 : 25;
    QCOMPARE(rig.panel->findChild<QSlider*>()->value(), percent);
    QCOMPARE(rig.button(QStringLiteral("%1%").arg(percent))->litColor.name(), kGreen);
    QVERIFY(rig.button(QStringLiteral("%1%").arg(follows ? 25 : 75))->litColor.name() != kGreen);
    // Called by hand so that the time, the speed read-out and the bar are current without waiting
    // for a timer.
    rig.panel->updateTime();
    QCOMPARE(rig.label("replayTimeLabel")->text(), displayTime(position));
    QCOMPARE(rig.label("replaySpeedLabel")->text(), QStringLiteral("%1%").arg(percent));
    QCOMPARE(rig.bar()->position(), position);
    const QList<ReplayScrubBar::Span> spans = follows
        ? QList<ReplayScrubBar::Span>{{kFirst + 300'000, kFirst + 302'000}}
        : QList<ReplayScrubBar::Span>{{kFirst + 10'000, kFirst + 12'000}, {kFirst + 100'000, kFirst + 102'000}};
    QCOMPARE(rig.bar()->events(), spans);
    // The list tab of the followed channel is lit.
    QCOMPARE(rig.button(QStringLiteral("2"))->litColor.name() == kGreen, follows == 1);
    QCOMPARE(rig.button(QStringLiteral("1"))->litColor.name() == kGreen, follows == 0);
    // Playing shows the pause glyph on the followed channel only.
    QVERIFY(rig.engine.dispatch(QStringLiteral("ReplayPlayPause")).ok);
    // The cases expect a single pause glyph, so the other channel's state must not show on a
    // second button.
    QCOMPARE(rig.buttons(QStringLiteral("⏸")).size(), 1);
    // A seek on the scrub bar moves the followed channel.
    rig.sent.clear();
    // A press at the far left, one pixel in, has to land on the first recorded millisecond; kFirst
    // is compared exactly.
    QTest::mousePress(rig.bar(), Qt::LeftButton, {}, QPoint(1, 9));
    QCOMPARE(rig.sentOf(QStringLiteral("ReplaySetTimecode")).size(), 1);
    QCOMPARE(rig.replay().channels[size_t(follows)].positionMs, kFirst);
}

void ReplayPanelTest::sliderAndWheel()
{
    PanelRig rig;
    auto* slider = rig.panel->findChild<QSlider*>();
    // A speed set elsewhere moves the slider without sending it back.
    QVERIFY(rig.engine.dispatch(QStringLiteral("ReplaySetSpeed"), QString(), QStringLiteral("0.5")).ok);
    // The slider counts in percent, so 0.5 is 50. The log holds only the dispatched call, so
    // moving the slider from the state must not send the value again; otherwise each change from
    // elsewhere would echo.
    QCOMPARE(slider->value(), 50);
    QCOMPARE(rig.sentOf(QStringLiteral("ReplaySetSpeed")).size(), 1);
    // Moving it sends each value.
    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(rig.sentOf(QStringLiteral("ReplaySetSpeed")).last().second, QStringLiteral("0.51"));
    QCOMPARE(rig.replay().channels[0].speed, 0.51);
    // One notch down, then a touch-pad delta of 60.
    const auto wheel = [&](int delta) {
        // The turn travels in the angle delta, where one notch is 120. The pixel delta is left
        // empty, as with an ordinary mouse wheel.
        QWheelEvent e(QPointF(10, 10), rig.panel->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(rig.panel.get(), &e);
        QVERIFY(e.isAccepted());
    };
    // One notch down is -0.05, so 0.51 becomes 0.46. The state is compared as a rounded percentage
    // because the sum of two floating-point values need not be exactly 0.46.
    wheel(-120);
    QCOMPARE(rig.sentOf(QStringLiteral("ReplayChangeSpeed")),
             (QList<Sent>{{QStringLiteral("ReplayChangeSpeed"), QStringLiteral("-0.05")}}));
    QCOMPARE(qRound(rig.replay().channels[0].speed * 100), 46);
    QCOMPARE(slider->value(), 46);
    // Half a notch sends nothing on its own. The 240 after it completes two whole notches, sent as
    // one call of 0.1, so the log has two entries after three turns.
    wheel(60);
    wheel(240);
    QCOMPARE(rig.sentOf(QStringLiteral("ReplayChangeSpeed")).size(), 2);
    QCOMPARE(rig.sentOf(QStringLiteral("ReplayChangeSpeed")).last().second, QStringLiteral("0.1"));
}

// An event played at its own 20 % shows 20 %, on the read-out, the slider
// and no speed button, though the channel was at 50 %; 50 % pressed then
// plays it at 50 %, and the panel says so.
void ReplayPanelTest::speedOfAPlayingEvent()
{
    // Gives the event a speed of its own that no speed button stands for, so neither the channel's
    // 50 % nor any button can match it by chance.
    ReplayEvent slow = ev(0, 10);
    slow.speed = 0.2;
    PanelRig rig(QString(), {QList<ReplayEvent>{slow}, {}});
    auto* slider = rig.panel->findChild<QSlider*>();
    // Collects every lit speed button, so a comparison also fails if a second one is lit by
    // mistake.
    const auto lit = [&rig] {
        QStringList on;
        for (const char* text : {"25%", "33%", "50%", "75%", "100%"}) {
            if (rig.button(QLatin1String(text))->litColor.name() == kGreen)
                on << QLatin1String(text);
        }
        return on;
    };
    rig.click(QStringLiteral("50%"));
    QCOMPARE(rig.replay().channels[0].speed, 0.5);
    QVERIFY(rig.engine.dispatch(QStringLiteral("ReplaySelectEventsByID"), QString(), QStringLiteral("0")).ok);
    rig.click(QStringLiteral("이벤트 재생"));
    // A reference into the live state: the check after the second click on 50 % reads the changed
    // queue through the same name.
    const ReplayChannel& a = rig.replay().channels[0];
    QCOMPARE(a.queueIndex, 0);
    QCOMPARE(a.queue.at(0).speed, 0.2);
    rig.panel->updateTime();
    QCOMPARE(rig.label("replaySpeedLabel")->text(), QStringLiteral("20%"));
    QCOMPARE(slider->value(), 20);
    QCOMPARE(lit(), QStringList());
    rig.click(QStringLiteral("50%"));
    // While an event plays, the speed button changes the speed of the item in the queue, which is
    // where the read-out and the slider take their value from.
    QCOMPARE(a.queue.at(0).speed, 0.5);
    rig.panel->updateTime();
    QCOMPARE(rig.label("replaySpeedLabel")->text(), QStringLiteral("50%"));
    QCOMPARE(slider->value(), 50);
    QCOMPARE(lit(), QStringList{QStringLiteral("50%")});
}

void ReplayPanelTest::refusal()
{
    PanelRig rig;
    QSignalSpy spy(rig.panel.get(), &ReplayPanel::message);
    rig.click(QStringLiteral("Out"));
    QCOMPARE(spy.size(), 1);
    // The panel puts its own Korean name in front and passes on the engine's words unchanged.
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("인스턴트 리플레이: There is no event started with Mark In."));
    // A success says nothing.
    rig.click(QStringLiteral("In"));
    QCOMPARE(spy.size(), 1);
    // Without a session every button answers the engine's refusal.
    QVERIFY(rig.engine.dispatch(QStringLiteral("RemoveInput"), rig.replay().inputA.toString(QUuid::WithoutBraces)).ok);
    QVERIFY(!rig.replay().active);
    rig.click(QStringLiteral("-5"));
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("인스턴트 리플레이: There is no Instant Replay input."));
}

// A mark before the replay recorder ever ran says that it is off and where
// it is started (the button's own tip), not only that nothing was recorded.
void ReplayPanelTest::markBeforeTheRecorderRan()
{
    PanelRig rig;
    // Takes back the range the rig reported, which leaves the session as it is before anything has
    // been recorded.
    replaySession(rig.engine)->reportReplayRange(0, 0);
    QVERIFY(!rig.replay().recording);
    QSignalSpy spy(rig.panel.get(), &ReplayPanel::message);
    // Read from the button instead of being written out twice: the message must contain the very
    // tip the user finds on the record button.
    const QString tip = rig.button(QStringLiteral("●"))->toolTip();
    QCOMPARE(tip, QStringLiteral("리플레이 녹화 시작 / 정지"));
    // Covers both ways to start an event, the mark at the current time and the one reaching ten
    // seconds back.
    for (const QString& mark : {QStringLiteral("In"), QStringLiteral("-10")}) {
        spy.clear();
        rig.click(mark);
        QCOMPARE(spy.size(), 1);
        const QString text = spy.at(0).at(0).toString();
        QVERIFY2(text.contains(QStringLiteral("리플레이 녹화기가 돌고 있지 않아")) && text.contains(tip), qPrintable(text));
    }
    // Neither mark may leave an event behind, since nothing is recorded that it could point to.
    QVERIFY(rig.replay().lists[0].events.isEmpty());
    // Once something was recorded a refusal is the engine's own again.
    replaySession(rig.engine)->reportReplayRange(kFirst, kLast);
    spy.clear();
    rig.click(QStringLiteral("Out"));
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("인스턴트 리플레이: There is no event started with Mark In."));
}

void ReplayPanelTest::headersAndOpenEvent()
{
    PanelRig rig;
    QTableWidget* table = rig.table();
    QStringList headers;
    for (int c = 0; c < table->columnCount(); ++c)
        headers << table->horizontalHeaderItem(c)->text();
    // The angle columns sit between speed and tags, so camera n is column 3 + n. With two cameras
    // tags are column 6 and text is column 7, the numbers used by the other cases.
    QCOMPARE(headers,
             (QStringList{QStringLiteral("In"), QStringLiteral("Out"), QStringLiteral("길이"), QStringLiteral("속도"),
                          QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("태그"), QStringLiteral("텍스트")}));
    QCOMPARE(table->rowCount(), 0);
    // Channel A's camera 1 is the green header.
    QCOMPARE(table->horizontalHeaderItem(4)->foreground().color(), QColor(60, 210, 110));
    // Live off: the mark takes the shown time, the newest recorded one.
    rig.click(QStringLiteral("라이브"));
    QVERIFY(!rig.replay().live);
    rig.click(QStringLiteral("In"));
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 0)->text(), displayTime(kLast));
    QCOMPARE(table->item(0, 1)->text(), QString());
    QCOMPARE(table->item(0, 2)->text(), QString());
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("--"));
    // An open event is red across the whole row, its end and length are empty, and the colour goes
    // once the event is closed.
    for (int c = 0; c < table->columnCount(); ++c)
        QCOMPARE(table->item(0, c)->foreground().color(), QColor(255, 45, 61));
    QCOMPARE(table->verticalHeaderItem(0)->text(), QStringLiteral("0000"));
    // Channel B to camera 2 and A to camera 2 move the green header to 2.
    QTest::mouseClick(rig.camera(0, 2), Qt::LeftButton);
    // The out is taken 1000 ms before the in, which was at kLast. The row must still show a length
    // of one second, not a negative one.
    QVERIFY(rig.engine.dispatch(QStringLiteral("ReplaySetTimecode"), QString(), formatTimecode(kLast - 1000)).ok);
    rig.click(QStringLiteral("Out"));
    QVERIFY(table->item(0, 1)->text().size() > 0);
    QCOMPARE(table->item(0, 2)->text(), displayDuration(1000));
    QVERIFY(table->item(0, 0)->foreground().color() != QColor(255, 45, 61));
    QCOMPARE(table->horizontalHeaderItem(5)->foreground().color(), QColor(60, 210, 110));
}

void ReplayPanelTest::filter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Ids>("shown");
    QTest::newRow("none") << QString() << Ids{1, 2, 3, 12};
    QTest::newRow("text and tag, any case") << QStringLiteral("goal") << Ids{1, 2};
    // The typed number is compared as an id: 12 finds event 12 only, not events 1 and 2, whose
    // digits it contains.
    QTest::newRow("id text 12 finds 0012") << QStringLiteral("12") << Ids{12};
    QTest::newRow("blanks trimmed") << QStringLiteral(" GOAL ") << Ids{1, 2};
    QTest::newRow("no match") << QStringLiteral("zz") << Ids{};
}

void ReplayPanelTest::filter()
{
    QFETCH(QString, typed);
    QFETCH(Ids, shown);
    PanelRig rig(
        QString(),
        {QList<ReplayEvent>{ev(1, 10, QStringLiteral("Great Goal")), ev(2, 20, QString(), {QStringLiteral("GOAL")}),
                            ev(3, 30, QStringLiteral("save"), {QStringLiteral("goals")}),
                            ev(12, 40, QStringLiteral("corner"))},
         {}},
        {QStringLiteral("GOAL"), QStringLiteral("goals")});
    auto* box = rig.panel->findChild<QComboBox*>(QStringLiteral("replayFilter"));
    QCOMPARE(box->count(), 3); // the empty item and the two tags
    QCOMPARE(box->itemText(1), QStringLiteral("GOAL"));
    box->setEditText(typed);
    QCOMPARE(rig.rowIds(), shown);
    // "✖" clears the filter.
    rig.click(QStringLiteral("✖"));
    QCOMPARE(rig.rowIds(), (Ids{1, 2, 3, 12}));
    // Filtering is a matter of the panel alone; neither typing nor clearing may reach the engine.
    QVERIFY(rig.sent.isEmpty());
}

void ReplayPanelTest::selectionHandOver()
{
    PanelRig rig(QString(), {QList<ReplayEvent>{ev(4, 10), ev(7, 20), ev(9, 30)}, {}});
    QCOMPARE(rig.rowIds(), (Ids{4, 7, 9}));
    rig.clickCell(2, 0);
    QCOMPARE(rig.sentOf(QStringLiteral("ReplaySelectEventsByID")).last().second, QStringLiteral("9"));
    // One row clicked: the channel jumps to its In.
    QCOMPARE(rig.sentOf(QStringLiteral("ReplayJumpToSelectedInPoint")).size(), 1);
    QCOMPARE(rig.replay().channels[0].positionMs, kFirst + 30'000);
    // Adds rows to the selection in the order 9, 4, 7. The panel sends the complete selection each
    // time, in table order, hence "4,7,9".
    rig.clickCell(0, 0, Qt::ControlModifier);
    rig.clickCell(1, 0, Qt::ControlModifier);
    QCOMPARE(rig.sentOf(QStringLiteral("ReplaySelectEventsByID")).last().second, QStringLiteral("4,7,9"));
    // Still the one jump from the first click: with several rows selected there is no single in
    // point to go to, so the position stays.
    QCOMPARE(rig.sentOf(QStringLiteral("ReplayJumpToSelectedInPoint")).size(), 1);
    Ids selected = rig.replay().lists[0].selected;
    // Sorted because the order in which the engine keeps the selection is not what this case is
    // about.
    std::sort(selected.begin(), selected.end());
    QCOMPARE(selected, (Ids{4, 7, 9}));
    // The rebuilt table shows the engine's selection.
    QCOMPARE(rig.panel->selectedIds(), (Ids{4, 7, 9}));
    const qsizetype before = rig.sent.size();
    // A selection cleared by code, as happens while the table is rebuilt, must not be handed to
    // the engine; otherwise each rebuild would lose the user's selection.
    rig.table()->clearSelection();
    QCOMPARE(rig.sent.size(), before);
    QCOMPARE(rig.replay().lists[0].selected.size(), 3);
}

void ReplayPanelTest::angleTicks()
{
    PanelRig rig(QString(), {QList<ReplayEvent>{ev(12, 10, QString(), {}, 1)}, {}});
    QTableWidget* table = rig.table();
    QCOMPARE(table->item(0, 4)->checkState(), Qt::Checked);
    QCOMPARE(table->item(0, 5)->checkState(), Qt::Unchecked);
    // Only angle cells can be ticked, and they cannot be edited as text, so a key press there does
    // not open an editor.
    QVERIFY(table->item(0, 4)->flags() & Qt::ItemIsUserCheckable);
    QVERIFY(!(table->item(0, 0)->flags() & Qt::ItemIsUserCheckable));
    QVERIFY(!(table->item(0, 4)->flags() & Qt::ItemIsEditable));
    // Unticking the last angle sends nothing and restores the tick.
    table->setCurrentCell(0, 4);
    rig.sent.clear();
    // Space toggles the current cell. Angle 1 is the event's only one, so the panel refuses to
    // leave the event without an angle and puts the tick back.
    QTest::keyClick(table, Qt::Key_Space);
    QCOMPARE(table->item(0, 4)->checkState(), Qt::Checked);
    QVERIFY(rig.sentOf(QStringLiteral("ReplaySetEventCamerasByID")).isEmpty());
    QCOMPARE(rig.replay().lists[0].events[0].cameras, 1u);
    // Ticking angle 2 sends both.
    table->setCurrentCell(0, 5);
    QTest::keyClick(table, Qt::Key_Space);
    // The call names the event first and then every ticked angle, not just the new one. The mask
    // becomes 1 + 2 = 3.
    QCOMPARE(rig.sentOf(QStringLiteral("ReplaySetEventCamerasByID")),
             (QList<Sent>{{QStringLiteral("ReplaySetEventCamerasByID"), QStringLiteral("12,1,2")}}));
    QCOMPARE(rig.replay().lists[0].events[0].cameras, 3u);
    QCOMPARE(table->item(0, 5)->checkState(), Qt::Checked);
}

void ReplayPanelTest::clipboard()
{
    PanelRig rig(QString(), {QList<ReplayEvent>{ev(1, 10), ev(2, 20)}, {}});
    rig.clickCell(0, 0);
    const QPoint onCell = rig.cell(0, 0);
    // Nothing has been cut or copied yet, so paste is off. Cut only remembers the event; the move
    // is sent when it is pasted.
    rig.tableMenu(onCell, [](QMenu* m) {
        QVERIFY(!entry(m, QStringLiteral("붙여넣기"))->isEnabled());
        entry(m, QStringLiteral("잘라내기"))->trigger();
    });
    // Paste the cut event into list 2, then Paste is disabled.
    rig.click(QStringLiteral("2"));
    QCOMPARE(rig.table()->rowCount(), 0);
    // A point below the header with no row under it, so the menu opens without an event to cut,
    // copy or delete.
    const QPoint beside(20, 100);
    rig.tableMenu(beside, [](QMenu* m) {
        QVERIFY(!entry(m, QStringLiteral("잘라내기"))->isEnabled());
        QVERIFY(!entry(m, QStringLiteral("복사"))->isEnabled());
        QVERIFY(!entry(m, QStringLiteral("삭제"))); // only on a cell
        QAction* paste = entry(m, QStringLiteral("붙여넣기"));
        QVERIFY(paste->isEnabled());
        paste->trigger();
    });
    QCOMPARE(rig.sentOf(QStringLiteral("SetReplayProperty")).last().second, QStringLiteral("PasteEvents,Move,1"));
    QCOMPARE(rig.rowIds(), (Ids{1}));
    QCOMPARE(rig.replay().lists[0].events.size(), 1);
    // A cut can be pasted once: the event has moved, so the entry is off again. A copy stays
    // available, as the loop below shows.
    rig.tableMenu(beside, [](QMenu* m) { QVERIFY(!entry(m, QStringLiteral("붙여넣기"))->isEnabled()); });
    // Copy, then paste twice.
    rig.clickCell(0, 0);
    rig.tableMenu(rig.cell(0, 0), [](QMenu* m) { entry(m, QStringLiteral("복사"))->trigger(); });
    for (int i = 0; i < 2; ++i) {
        rig.tableMenu(rig.cell(0, 0), [](QMenu* m) {
            QAction* paste = entry(m, QStringLiteral("붙여넣기"));
            QVERIFY(paste->isEnabled());
            paste->trigger();
        });
    }
    QCOMPARE(rig.sentOf(QStringLiteral("SetReplayProperty")).last().second, QStringLiteral("PasteEvents,Copy,1"));
    // One move and two copies make three calls. List 2 then holds the moved event and two copies
    // of it.
    QCOMPARE(rig.sentOf(QStringLiteral("SetReplayProperty")).size(), 3);
    QCOMPARE(rig.replay().lists[1].events.size(), 3);
    QCOMPARE(rig.table()->rowCount(), 3);
}

void ReplayPanelTest::tagsMenu()
{
    {
        PanelRig rig(QString(), {QList<ReplayEvent>{ev(1, 10)}, {}});
        // Column 6 holds the tags and is no angle, so the menu offers the event's own text.
        // Without tags in the session there is no tag submenu at all.
        rig.tableMenu(rig.cell(0, 6), [](QMenu* m) {
            QVERIFY(!entry(m, QStringLiteral("태그")));
            QVERIFY(entry(m, QStringLiteral("텍스트...")));
            QVERIFY(!entry(m, QStringLiteral("앵글 1 텍스트...")));
        });
        // On an angle column the text entry belongs to that angle: column 5 is angle 2.
        rig.tableMenu(rig.cell(0, 5), [](QMenu* m) { QVERIFY(entry(m, QStringLiteral("앵글 2 텍스트..."))); });
    }
    PanelRig rig(QString(), {QList<ReplayEvent>{ev(1, 10, QString(), {QStringLiteral("Goal")})}, {}},
                 {QStringLiteral("Goal"), QStringLiteral("Foul")});
    rig.tableMenu(rig.cell(0, 6), [](QMenu* m) {
        QAction* tags = entry(m, QStringLiteral("태그"));
        QVERIFY(tags && tags->menu());
        QAction* goal = entry(tags->menu(), QStringLiteral("Goal"));
        QAction* foul = entry(tags->menu(), QStringLiteral("Foul"));
        QVERIFY(goal->isChecked());
        QVERIFY(!foul->isChecked());
        foul->trigger();
    });
    // The panel sends the whole new tag list, old tags included and joined with semicolons, so
    // ticking Foul does not lose Goal.
    QCOMPARE(rig.sentOf(QStringLiteral("SetReplayProperty")).last().second, QStringLiteral("EventTags,1,Goal;Foul"));
    QCOMPARE(rig.replay().lists[0].events[0].tags, (QStringList{QStringLiteral("Goal"), QStringLiteral("Foul")}));
    QCOMPARE(rig.table()->item(0, 6)->text(), QStringLiteral("Goal, Foul"));
    // A speed from the menu goes to the selected event.
    rig.clickCell(0, 0);
    rig.tableMenu(rig.cell(0, 0), [](QMenu* m) {
        QAction* speed = entry(m, QStringLiteral("속도"));
        entry(speed->menu(), QStringLiteral("33%"))->trigger();
    });
    QCOMPARE(rig.sentOf(QStringLiteral("ReplayUpdateSelectedSpeedFromValue")).last().second, QStringLiteral("0.33"));
    QCOMPARE(rig.table()->item(0, 3)->text(), QStringLiteral("33%"));
}

void ReplayPanelTest::dropOnTab()
{
    PanelRig rig(QString(), {QList<ReplayEvent>{ev(1, 10), ev(2, 20)}, {}});
    rig.clickCell(1, 0);
    ui::PanelButton* tab = rig.button(QStringLiteral("3"));
    QVERIFY(tab->acceptDrops());
    QMimeData data;
    // The type under which Qt's item views offer dragged rows. The bytes are no real row data, so
    // the drop has to work from the selection and not from the content.
    data.setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), QByteArray("rows"));
    // Drag and drop run in an event loop of the platform, so the events are built and sent by
    // hand. The enter event comes first, as in a real drag.
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tab, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tab, &drop);
    QCOMPARE(rig.sentOf(QStringLiteral("ReplayMoveSelectedEvent")),
             (QList<Sent>{{QStringLiteral("ReplayMoveSelectedEvent"), QStringLiteral("2")}}));
    QCOMPARE(rig.replay().lists[2].events.size(), 1);
    QCOMPARE(rig.replay().lists[2].events[0].id, 2);
    QCOMPARE(rig.rowIds(), (Ids{1}));
    // Other data is refused.
    QMimeData other;
    other.setText(QStringLiteral("x"));
    QDragEnterEvent refused(QPoint(5, 5), Qt::MoveAction, &other, Qt::LeftButton, Qt::NoModifier);
    // Starts out as refused, so the check fails only if the tab itself accepts the foreign data.
    refused.setAccepted(false);
    QApplication::sendEvent(tab, &refused);
    QVERIFY(!refused.isAccepted());
}

void ReplayPanelTest::channelSwitchRebuildsTable()
{
    PanelRig rig(QString(), {QList<ReplayEvent>{ev(1, 10), ev(2, 20)}, QList<ReplayEvent>{ev(3, 30)}});
    rig.click(QStringLiteral("B"));
    rig.click(QStringLiteral("2"));
    QCOMPARE(rig.rowIds(), (Ids{3}));
    // Selecting channel A (only stateChanged) shows A's list at once.
    rig.click(QStringLiteral("A"));
    QCOMPARE(rig.replay().channelMode, QStringLiteral("A"));
    QCOMPARE(rig.rowIds(), (Ids{1, 2}));
    QCOMPARE(rig.button(QStringLiteral("1"))->litColor.name(), kGreen);
    // A swap puts B's list on A.
    rig.click(QStringLiteral("⇆"));
    // Asks the state which list channel A has after the swap, so the checks hold for whatever the
    // engine exchanges between the channels.
    const int list = rig.replay().channels[0].list;
    QCOMPARE(rig.rowIds().size(), rig.replay().lists[size_t(list)].events.size());
    QCOMPARE(rig.button(QString::number(list + 1))->litColor.name(), kGreen);
    // Delete now acts on the list on show.
    rig.clickCell(0, 0);
    // Remembered before the menu opens, as the rebuilt table no longer contains the row after the
    // deletion.
    const int shownId = rig.rowIds().first();
    rig.tableMenu(rig.cell(0, 0), [](QMenu* m) { entry(m, QStringLiteral("삭제"))->trigger(); });
    QVERIFY(!rig.rowIds().contains(shownId));
}

void ReplayPanelTest::rowsWrapWithinTheWidth_data()
{
    // lines is an exact count for the wide panel. For narrow ones it is 0, because where a row
    // breaks depends on the width of the contents.
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("quad");
    QTest::addColumn<int>("lines"); // button lines, or 0 for more than one a row
    QTest::newRow("wide: a line a row") << 1000 << false << 5;
    QTest::newRow("side panel") << 300 << false << 0;
    QTest::newRow("side panel, quad with 8 angles") << 300 << true << 0;
    QTest::newRow("widest side panel") << 480 << false << 0;
}

// Wide, each row is one line with the texts' own widths; in a side panel
// the rows wrap so that nothing needs the sideways scroll bar, every button
// lies within the visible width and none covers another.
void ReplayPanelTest::rowsWrapWithinTheWidth()
{
    QFETCH(int, width);
    QFETCH(bool, quad);
    QFETCH(int, lines);
    // Setting camera 8 brings the count to eight, so the quad case has four channels with eight
    // angles each, the fullest panel there is to wrap.
    PanelRig rig(quad ? QStringLiteral("|Camera8=Output2") : QString());
    if (quad)
        rig.click(QStringLiteral("쿼드 뷰"));
    rig.panel->resize(width, 340);
    // Buttons a rebuild adds show one event-loop pass after they join their
    // row, and the rows follow them on the next.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    auto* scroll = rig.panel->findChild<QScrollArea*>();
    // A maximum of 0 means there is nothing to scroll sideways, so the contents fit the visible
    // width.
    QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
    const QList<QRect> rects = buttonRects(*rig.panel, scroll->widget());
    // Guards the loops below: with few or no visible buttons they would pass without having
    // checked anything.
    QVERIFY(rects.size() > 40);
    QSet<int> tops;
    for (int i = 0; i < rects.size(); ++i) {
        QVERIFY2(
            rects.at(i).left() >= 0 && rects.at(i).right() < scroll->viewport()->width(),
            qPrintable(QStringLiteral("button %1 at %2..%3").arg(i).arg(rects.at(i).left()).arg(rects.at(i).right())));
        for (int j = i + 1; j < rects.size(); ++j)
            QVERIFY(!rects.at(i).intersects(rects.at(j)));
        // Buttons on one line share the height of their centre, so the number of different centres
        // is the number of button lines.
        tops.insert(rects.at(i).center().y());
    }
    if (lines)
        QCOMPARE(tops.size(), lines);
    else
        QVERIFY(tops.size() > 5);
    // The Korean words keep their given widths.
    const QList<QPair<QString, int>> words{{QStringLiteral("라이브"), 70},
                                           {QStringLiteral("쿼드 뷰"), 70},
                                           {QStringLiteral("클립 내보내기"), 96},
                                           {QStringLiteral("이벤트 재생"), 80},
                                           {QStringLiteral("반복"), 44}};
    for (const auto& [word, given] : words)
        QCOMPARE(rig.button(word)->width(), given);
}

// A translated word wider than its button's given width widens the button
// to the word and the face's padding; the others keep theirs.
void ReplayPanelTest::wordButtonsFitTheirWords()
{
    EnglishWords english;
    // Installed only while the panel is built, which is when its buttons take their words. It is
    // removed right after, so no other case sees English texts.
    QCoreApplication::installTranslator(&english);
    PanelRig rig;
    QCoreApplication::removeTranslator(&english);
    ui::PanelButton* playEvents = rig.button(QStringLiteral("Event Playback"));
    // 80 is the width given to this button for its Korean word, so the button must have grown. The
    // other two words fit and keep 96 and 70.
    QVERIFY(playEvents->width() > 80);
    QCOMPARE(playEvents->width(), playEvents->fullTextWidth());
    // Measures the word with the theme's font, independently of fullTextWidth, so a mistake in the
    // button's own calculation cannot confirm itself.
    QVERIFY(playEvents->textRoom() >= QFontMetrics(theme::uiFont(12, false)).horizontalAdvance(playEvents->text()));
    QCOMPARE(rig.button(QStringLiteral("Export Clip"))->width(), 96);
    QCOMPARE(rig.button(QStringLiteral("Live"))->width(), 70);
    // Its clicks still play the selected events (to the output, as the
    // session's option says).
    QTest::mouseClick(playEvents, Qt::LeftButton);
    QCOMPARE(rig.sent.size(), 1);
    // Compares only the start of the name, so the case holds whether or not the session plays to
    // the output.
    QVERIFY(rig.sent.first().first.startsWith(QLatin1String("ReplayPlaySelectedEvent")));
}

void ReplayPanelTest::theRecorderMovesNoControl_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("wide") << 1200;
    QTest::newRow("side panel") << 300;
}

// The recorder starting fills the record label with its clock and the
// time left: no button moves for it, the label shows its whole text, and
// a click where the play menu's arrow was before opens the play menu.
void ReplayPanelTest::theRecorderMovesNoControl()
{
    QFETCH(int, width);
    PanelRig rig;
    rig.panel->resize(width, 700);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    auto* scroll = rig.panel->findChild<QScrollArea*>();
    const QList<QRect> before = buttonRects(*rig.panel, scroll->widget());
    ui::PanelButton* menuArrow = rig.button(QStringLiteral("▾"));
    // The arrow's centre is recorded in panel coordinates before the recorder starts. The click
    // further down uses this old position, as a user aiming at the button would.
    const QPoint arrowAt = menuArrow->mapTo(rig.panel.get(), menuArrow->rect().center());
    QLabel* record = rig.label("replayRecordLabel");
    QVERIFY(record->text().isEmpty());

    // Sets the flag directly in the state, without a call to the engine, so it is updateTime that
    // has to notice the recorder and fill the label.
    rig.state().replay.recording = true;
    rig.panel->updateTime();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY2(record->text().endsWith(QStringLiteral("00:00:00 남음")), qPrintable(record->text()));
    // The text must fit the label's width, which had to be reserved while the label was empty;
    // otherwise it would be cut off or push the buttons aside.
    QVERIFY(record->fontMetrics().horizontalAdvance(record->text()) <= record->width());
    QCOMPARE(buttonRects(*rig.panel, scroll->widget()), before);
    QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);

    QStringList entries;
    // Queued before the click because the menu holds the click until it closes. The timer notes
    // the entries and closes it.
    QTimer::singleShot(0, rig.panel.get(), [&entries] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : menu->actions())
                entries << action->text();
            menu->close();
        }
    });
    // Asks which widget lies at the old position now. If the layout had shifted, this would be
    // another widget or none, and the expected entry would be missing.
    QWidget* under = rig.panel->childAt(arrowAt);
    QVERIFY(under);
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(rig.panel.get(), arrowAt));
    QVERIFY2(entries.contains(QStringLiteral("선택한 이벤트 재생")), qPrintable(entries.join(u',')));
}

QTEST_MAIN(ReplayPanelTest)
#include "tst_replaypanel.moc"
