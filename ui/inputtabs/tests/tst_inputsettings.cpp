// The input settings window offscreen: its tabs and pages, the picture's
// place and the layers splitter with its stored height, one window per
// input, Escape typed next to a window just opened, what the General page
// sends (read back from the engine's calls), the name sent on close, the
// values shown, and the content pages.
#include "engine/engine.h"
#include "i18n/fonts.h"
#include "render/mediacache.h"
#include "ui/inputtabs/colourcorrectiontab.h"
#include "ui/inputtabs/colourtabs.h"
#include "ui/inputtabs/effectstab.h"
#include "ui/inputtabs/graphictab.h"
#include "ui/inputtabs/inputsettingsdialog.h"
#include "ui/inputtabs/layerstab.h"
#include "ui/inputtabs/positiontab.h"
#include "ui/inputtabs/videotabgrabs.h"
#include "ui/kit/categories.h"
#include "ui/kit/parts/inputsettingsparts.h"
#include "ui/kit/panelcontext.h"
#include "sources/tests/testmedia.h"
#include "ui/kit/tests/loadinputs.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;
using ui::InputSettingsDialog;

namespace {

// Finds the tab list by its object name anywhere below the window. A missing name gives null, and
// most callers use the result directly, so the name here must stay equal to the one the window
// sets.
QListWidget* tabsOf(QWidget* window)
{
    return window->findChild<QListWidget*>(QStringLiteral("inputSettingsTabs"));
}

// Closes the open settings windows of the whole process, not of one production, because the list
// of open windows is static. Test functions rely on it to start with none open.
void closeAll()
{
    for (InputSettingsDialog* window : InputSettingsDialog::openWindows()) {
        // Leave the next window to open on the General tab.
        tabsOf(window)->setCurrentRow(0);
        // Closing hides the window at once but only posts its deletion.
        window->close();
    }
    // The test functions do not otherwise return to an event loop here, so the posted deletions
    // are delivered by hand. Without this the windows would outlive the engine and context they
    // were opened with.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A production with a media cache; its windows close with it.
struct Production {
    // The cache is provided to the context before any window can be opened from it, so pages that
    // look for it there find it.
    Production()
    {
        engine.newProduction();
        context.provide(&cache);
    }

    // A destructor's body runs before the members are destroyed, so the windows go while the
    // context, cache and engine still exist.
    ~Production() { closeAll(); }

    // Replaces the production by inputs of these types and titles.
    QList<QUuid> inputs(const QList<std::pair<InputType, QString>>& list)
    {
        return loadInputs(engine, list);
    }

    // Opens the window, or reaches the one already open, and then looks it up by key. A second
    // call for the same input therefore gives the same pointer, and null means that no window is
    // open for the key.
    InputSettingsDialog* open(const QUuid& key)
    {
        InputSettingsDialog::openFor(context, key, nullptr);
        for (InputSettingsDialog* window : InputSettingsDialog::openWindows()) {
            if (window->key() == key)
                return window;
        }
        return nullptr;
    }

    // The order of these members matters. The engine is built from the clock, and the cache and
    // context from the engine; destruction runs the other way, so the engine outlives both of its
    // users.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000);
    Engine engine{clock};
    MediaCache cache{engine, QSize(1920, 1080)};
    ui::PanelContext context{engine};
};

QSplitter* splitterOf(QWidget* window)
{
    return window->findChild<QSplitter*>(QStringLiteral("inputSettingsSplit"));
}

// The splitter's second pane, below the page area. Pane 0 is the one whose height the layers test
// reads with sizes().at(0).
QWidget* pictureOf(QWidget* window)
{
    return splitterOf(window)->widget(1);
}

QWidget* bandOf(QWidget* window)
{
    return window->findChild<QWidget*>(QStringLiteral("inputNameBand"));
}

// Takes the first stacked widget found, as it is looked up by type only. Its page index equals the
// tab row for 0 to 12; a content page, where the input has one, is page 13.
QStackedWidget* stackOf(QWidget* window)
{
    return window->findChild<QStackedWidget*>();
}

// The General page, whose fields the window's other pages do not share.
QWidget* generalOf(QWidget* window)
{
    return stackOf(window)->widget(0);
}

// Matches the full visible text, so a changed label makes this return null and the caller's click
// fail.
QCheckBox* box(QWidget* window, const QString& text)
{
    for (QCheckBox* check : window->findChildren<QCheckBox*>()) {
        if (check->text() == text)
            return check;
    }
    return nullptr;
}

// Collects hidden labels too, so a text on any page built so far counts, whichever page is
// current.
QStringList labelTexts(QWidget* window)
{
    QStringList texts;
    for (QLabel* label : window->findChildren<QLabel*>())
        texts.append(label->text());
    return texts;
}

// Picks one function's calls out of everything the spy recorded, in the order they were emitted.
// That is why last() on the result is the newest call, and why repeated reads on one spy also
// include earlier calls.
QList<FunctionCall> calls(const QSignalSpy& spy, const QString& function)
{
    QList<FunctionCall> found;
    for (const QList<QVariant>& row : spy) {
        const FunctionCall call = row.at(0).value<FunctionCall>();
        if (call.function == function)
            found.append(call);
    }
    return found;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. It treats initTestCase, init and
// names ending in _data as helpers: the first runs once, init before every test function and every
// data row.
class InputSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(fonts::ensureBundled());
        theme::apply(*qApp);
    }

    // Undoes what an earlier test leaves behind in the process or in the settings store, so that
    // the result of a test does not depend on which ones ran before it.
    void init()
    {
        // Empty parts replace those installed by contentPages, whose editor callback refers to a
        // local list that is gone once that test returns.
        ui::installInputSettingsParts({});
        QSettings().remove(QStringLiteral("inputSettings/layersHeight"));
    }

    void tabsAndPages()
    {
        // The order is part of the check, since the rest of the tests address tabs by row: 0 is
        // General, 5 position, 6 layers, 7 triggers, 8 tally lights and 10 the advanced tab.
        QCOMPARE(InputSettingsDialog::tabNames(),
                 (QStringList{"일반", "컬러 조정", "컬러 키", "색상 보정", "효과", "위치", "레이어", "트리거", "탈리 조명",
                              "PTZ", "고급", "AI 카메라", "출처·가림"}));
        Production production;
        const QList<QUuid> keys = production.inputs({{InputType::Colour, "Red"}, {InputType::Colour, "Logo"}});
        InputSettingsDialog* window = production.open(keys[1]);
        QVERIFY(window);
        // The number in the title is the input's place counted from one, so keys[1] shows as 2.
        QCOMPARE(window->windowTitle(), QStringLiteral("Input: 2 Logo"));
        QVERIFY(!window->isModal());
        QCOMPARE(window->size(), QSize(1123, 674));
        QListWidget* tabs = tabsOf(window);
        QCOMPARE(tabs->count(), 13);
        QCOMPARE(tabs->currentRow(), 0);
        QStackedWidget* stack = stackOf(window);
        QCOMPARE(stack->count(), 13);
        QVERIFY(!window->findChild<QPushButton*>(QStringLiteral("inputSettingsContent")));
        QVERIFY(tabs->parentWidget()->minimumWidth() >= 160);
        // A page is built when its tab is first chosen.
        QVERIFY(!qobject_cast<ui::LayersTab*>(stack->widget(6)));
        // Visits every row once so that all pages get built, and counts down so that General is
        // current again at the end. The checks and casts of pages below depend on this walk.
        for (int row = 12; row >= 0; --row)
            tabs->setCurrentRow(row);
        for (int row = 1; row <= 5; ++row) {
            QCOMPARE(stack->widget(row)->minimumHeight(), 310);
            QCOMPARE(stack->widget(row)->maximumHeight(), 310);
        }
        QVERIFY(qobject_cast<ui::LayersTab*>(stack->widget(6)));
        // Only the lower bound is checked for Layers, because its page may grow with the splitter.
        // The pages of rows 1 to 5 are fixed: their minimum and maximum are both 310.
        QCOMPARE(stack->widget(6)->minimumHeight(), 310);
        QVERIFY(labelTexts(stack->widget(10)).contains("고급 탭(입력별 프레임 지연·오디오 지연 등)은 2단계에서 구현합니다."));
        QCOMPARE(stack->widget(10)->maximumHeight(), 310);
        QCOMPARE(pictureOf(window)->minimumHeight(), 240);
        // Without a source change the "변경" button stays off.
        QVERIFY(!window->findChild<QPushButton*>(QStringLiteral("inputSettingsChange"))->isEnabled());

        // The name band on General only; no picture on Triggers and Tally Lights.
        const QList<std::tuple<int, bool, bool>> rows{{0, true, true},  {3, false, true}, {7, false, false},
                                                       {8, false, false}, {9, false, true}, {12, false, true}};
        // isVisibleTo(window) asks whether a part would be seen if the window were shown, so the
        // answer does not depend on the window itself being on screen.
        for (const auto& [row, band, picture] : rows) {
            tabs->setCurrentRow(row);
            QCOMPARE(stack->currentIndex(), row);
            QCOMPARE(bandOf(window)->isVisibleTo(window), band);
            QCOMPARE(pictureOf(window)->isVisibleTo(window), picture);
            QCOMPARE(stack->height(), 310);
            QCOMPARE(splitterOf(window)->handleWidth(), 0);
        }

        // The last tab carries over to the next window.
        InputSettingsDialog* other = production.open(keys[0]);
        // The table above ends with row 12, so the window for the first input opens on row 12 and
        // not on General.
        QCOMPARE(tabsOf(other)->currentRow(), 12);

        // Editing a layer opens its position.
        emit qobject_cast<ui::LayersTab*>(stack->widget(6))->editLayer(3);
        QCOMPARE(tabs->currentRow(), 5);
        // The cast is unchecked; it holds because the walk over the rows has already built the
        // real position page. The layer number given to editLayer, 3, arrives unchanged as the
        // page's target.
        QCOMPARE(static_cast<ui::PositionTab*>(stack->widget(5))->target(), 3);
    }

    void oneWindowPerInput()
    {
        Production production;
        const QList<QUuid> keys = production.inputs({{InputType::Colour, "Red"}, {InputType::Colour, "Blue"}});
        // A key that belongs to no input opens nothing, which is why the list is still empty
        // afterwards.
        InputSettingsDialog::openFor(production.context, QUuid::createUuid(), nullptr);
        QVERIFY(InputSettingsDialog::openWindows().isEmpty());
        InputSettingsDialog* window = production.open(keys[0]);
        QCOMPARE(production.open(keys[0]), window);
        QCOMPARE(InputSettingsDialog::openWindows().size(), 1);

        // The open window follows the engine: after the rename its title has the new name, and
        // after the move the new number. Input 1 moved to place 2 turns "Input: 1 Studio" into
        // "Input: 2 Studio".
        production.engine.dispatch("SetInputName", keys[0].toString(QUuid::WithoutBraces), "Studio");
        QCOMPARE(window->windowTitle(), QStringLiteral("Input: 1 Studio"));
        production.engine.dispatch("MoveInput", keys[0].toString(QUuid::WithoutBraces), "2");
        QCOMPARE(window->windowTitle(), QStringLiteral("Input: 2 Studio"));

        // Triggers on the open window: picture hidden.
        InputSettingsDialog::openOnTab(production.context, keys[0], 7, nullptr);
        QCOMPARE(InputSettingsDialog::openWindows().size(), 1);
        QCOMPARE(tabsOf(window)->currentRow(), 7);
        QVERIFY(!pictureOf(window)->isVisibleTo(window));

        // The guarded pointer turns null when the window is destroyed. The plain pointer may still
        // be used right after the removal, since the window is then only hidden, but not once the
        // deferred deletions have been delivered.
        const QPointer<InputSettingsDialog> guard(window);
        production.engine.dispatch("RemoveInput", keys[0].toString(QUuid::WithoutBraces));
        QVERIFY(window->isHidden());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
        QVERIFY(InputSettingsDialog::openWindows().isEmpty());
    }

    // A window opened while another window has the keys (the People window,
    // say), new or raised again, takes them: Escape typed next closes it.
    // A display without a window manager gives a new window no keys by
    // itself (this function's run under a private X server).
    void escapeTypedNextClosesIt()
    {
        Production production;
        const QList<QUuid> keys = production.inputs({{InputType::Colour, "Red"}, {InputType::Colour, "Blue"}});
        QWidget other;
        other.setWindowTitle(QStringLiteral("People"));
        other.resize(200, 100);
        other.show();
        // Gives the keys back to the plain window and waits until it is really active. It reports
        // failure, so that a later check cannot pass merely because a settings window had never
        // lost them.
        const auto giveOtherTheKeys = [&other] {
            other.activateWindow();
            return QTest::qWaitForWindowActive(&other);
        };
        QVERIFY(giveOtherTheKeys());
        // Opened before the loop so that the loop meets both cases: the first key gets a new
        // window, the second raises this one again.
        QPointer<InputSettingsDialog> blue = production.open(keys[1]);
        QVERIFY(giveOtherTheKeys());
        for (const QUuid& key : keys) {
            const QPointer<InputSettingsDialog> window = production.open(key);
            QVERIFY(window);
            // Activation comes through events from the window system, so this keeps processing
            // them until the window is active or the time runs out.
            QTRY_COMPARE(QApplication::activeWindow(), window.data());
            // The key goes to whichever window has the focus, as a typed key would. Sending it to
            // the dialog itself would close it even if it had never been given the keys.
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
            // Closing may already have destroyed the window while events were processed, so a null
            // guard counts as closed too.
            QTRY_VERIFY(!window || !window->isVisible());
            QVERIFY(other.isVisible());
            QVERIFY(giveOtherTheKeys());
        }
        QVERIFY(!blue || !blue->isVisible());
    }

    void layersSplitter()
    {
        Production production;
        const QList<QUuid> keys = production.inputs({{InputType::Colour, "Red"}});
        // Stored before the window opens, so the height has to come from the settings and cannot
        // be a default.
        QSettings().setValue("inputSettings/layersHeight", 420);
        InputSettingsDialog* window = production.open(keys[0]);
        // Tall enough for the stored 420, the 6 pixel handle and the picture's minimum of 240
        // together; in a shorter window the splitter could not honour the stored height.
        window->resize(1123, 900);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QSplitter* splitter = splitterOf(window);
        // From Triggers, where the picture is hidden, to Layers.
        tabsOf(window)->setCurrentRow(7);
        tabsOf(window)->setCurrentRow(6);
        QCOMPARE(splitter->handleWidth(), 6);
        QCOMPARE(splitter->sizes().at(0), 420);
        // The picture takes the rest (the splitter may round by a pixel).
        QVERIFY(qAbs(splitter->sizes().at(1) - (splitter->height() - 6 - 420)) <= 1);

        // Dragging the handle on Layers stores the new height.
        QSplitterHandle* handle = splitter->handle(1);
        const QPoint middle(handle->width() / 2, handle->height() / 2);
        QMouseEvent down(QEvent::MouseButtonPress, middle, handle->mapToGlobal(middle), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(handle, &down);
        const QPoint lower = middle + QPoint(0, 40);
        // A move event names no button of its own but must list the left one as held, otherwise
        // the handle does not treat it as a drag.
        QMouseEvent move(QEvent::MouseMove, lower, handle->mapToGlobal(lower), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(handle, &move);
        QMouseEvent up(QEvent::MouseButtonRelease, lower, handle->mapToGlobal(lower), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(handle, &up);
        QCOMPARE(splitter->sizes().at(0), 460);
        QCOMPARE(QSettings().value("inputSettings/layersHeight").toInt(), 460);

        // Any other tab fixes the area again, and moves store nothing.
        tabsOf(window)->setCurrentRow(2);
        // With no handle width there is nothing to grab, and the page area is back at 310. The 460
        // found on returning to Layers shows that this resize did not overwrite the stored height.
        QCOMPARE(splitter->handleWidth(), 0);
        QCOMPARE(stackOf(window)->height(), 310);
        tabsOf(window)->setCurrentRow(6);
        QCOMPARE(splitter->sizes().at(0), 460);

        // Nothing stored: the layers page's comfortable height.
        QSettings().remove("inputSettings/layersHeight");
        // Leaves Layers and comes back, since the height is applied when the tab is chosen.
        tabsOf(window)->setCurrentRow(1);
        tabsOf(window)->setCurrentRow(6);
        QCOMPARE(splitter->sizes().at(0), 310);
    }

    void generalPageSends()
    {
        Production production;
        const QList<QUuid> keys = production.inputs({{InputType::Colour, "Red"}});
        const QString key = keys[0].toString(QUuid::WithoutBraces);
        InputSettingsDialog* window = production.open(keys[0]);
        // Attached after the window has opened, so that the count below covers only what follows.
        QSignalSpy executed(&production.engine, &Engine::functionExecuted);

        // A refresh that changes controls sends nothing.
        production.engine.dispatch("SetInputProperty", key, "AspectRatio,Normal");
        production.engine.dispatch("SetInputProperty", key, "Mirror,True");
        production.engine.dispatch("SetInputProperty", key, "Category,3");
        // Three calls were dispatched and three recorded. Had the refresh let the changed combo
        // box, check box or swatch send in turn, there would be more.
        QCOMPARE(executed.size(), 3);
        QCOMPARE(generalOf(window)->findChildren<QComboBox*>().at(0)->currentText(), QStringLiteral("Normal"));
        QVERIFY(box(window, "좌우 반전")->isChecked());
        QCOMPARE(window->categoryNameShown(), QStringLiteral("그래픽"));

        // The click lands near the left edge, on the check mark. The default point is the widget's
        // centre, which can miss a check box that is laid out wider than its text.
        QTest::mouseClick(box(window, "선명하게"), Qt::LeftButton, {}, QPoint(8, 9));
        QCOMPARE(calls(executed, "SetInputProperty").last().value, QStringLiteral("Sharpen,True"));
        QVERIFY(production.engine.input(keys[0])->sharpen);
        // Mirror was switched on by the dispatch above, so this click turns it off. The value sent
        // shows that the box had taken over the engine's state.
        QTest::mouseClick(box(window, "좌우 반전"), Qt::LeftButton, {}, QPoint(8, 9));
        QCOMPARE(calls(executed, "SetInputProperty").last().value, QStringLiteral("Mirror,False"));
        QCOMPARE(calls(executed, "SetInputProperty").last().input, key);
        generalOf(window)->findChildren<QComboBox*>().at(0)->setCurrentText("Source");
        QCOMPARE(production.engine.input(keys[0])->aspectRatio, QStringLiteral("Source"));

        QWidget* none = window->findChild<QWidget*>("categorySwatch0");
        QTest::mouseClick(none, Qt::LeftButton);
        QCOMPARE(calls(executed, "SetInputProperty").last().value, QStringLiteral("Category,0"));
        QCOMPARE(production.engine.input(keys[0])->category, 0);
        QCOMPARE(window->categoryNameShown(), QStringLiteral("카테고리 없음"));

        // The category names follow a rename.
        ui::Categories::setCustomNames({QString(), QString(), QStringLiteral("Logos")});
        // The tooltip is cleared first, so the name found afterwards must have been written by the
        // refresh. The third custom name belongs to category 3, as 0 stands for no category.
        window->findChild<QWidget*>("categorySwatch3")->setToolTip(QString());
        window->refreshCategoryNames();
        QCOMPARE(window->findChild<QWidget*>("categorySwatch3")->toolTip(), QStringLiteral("Logos"));
        QCOMPARE(window->findChild<QWidget*>("categorySwatch0")->toolTip(), QStringLiteral("카테고리 없음"));
        // The custom names are shared by the whole process, so they are reset before the next
        // test.
        ui::Categories::setCustomNames({});

        QTest::mouseClick(window->findChild<QPushButton*>("inputSettingsVirtual"), Qt::LeftButton);
        QCOMPARE(calls(executed, "CreateVirtualInput").size(), 1);
        QCOMPARE(calls(executed, "CreateVirtualInput").at(0).input, key);
        QCOMPARE(calls(executed, "CreateVirtualInput").at(0).value, QString());
        QVERIFY(!window->findChild<QPushButton*>("inputSettingsAudio")->isEnabled());
    }

    // Each row runs nameOnClose once with a fresh production whose input is titled Red. An empty
    // "sent" means that no rename may go out: " Red" is trimmed to "Red", which equals the current
    // title.
    void nameOnClose_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<bool>("escape");
        QTest::newRow("trimmed") << "  New name  " << "New name" << false;
        QTest::newRow("by Escape") << "Other " << "Other" << true;
        QTest::newRow("emptied") << "" << QString() << false;
        QTest::newRow("spaces only") << "   " << QString() << false;
        QTest::newRow("unchanged") << " Red" << QString() << false;
    }

    void nameOnClose()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(bool, escape);
        Production production;
        const QList<QUuid> keys = production.inputs({{InputType::Colour, "Red"}});
        InputSettingsDialog* window = production.open(keys[0]);
        QSignalSpy executed(&production.engine, &Engine::functionExecuted);
        auto* name = generalOf(window)->findChild<QLineEdit*>();
        QCOMPARE(name->text(), QStringLiteral("Red"));
        // Clears the field first, since typing alone would add to the old name. The typing also
        // marks the field as edited, which the refresh below must respect.
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Delete);
        QTest::keyClicks(name, typed);
        // An edited field keeps its text through a refresh.
        production.engine.dispatch("SetInputProperty", keys[0].toString(QUuid::WithoutBraces), "Mirror,True");
        QCOMPARE(name->text(), typed);
        if (escape)
            QTest::keyClick(name, Qt::Key_Escape);
        else
            window->close();
        // Filtering by function leaves out the mirror call dispatched above. Exactly one rename is
        // allowed, so a window that sent the name twice while closing would fail.
        const QList<FunctionCall> named = calls(executed, "SetInputName");
        QCOMPARE(named.size(), sent.isEmpty() ? 0 : 1);
        if (!sent.isEmpty()) {
            QCOMPARE(named.at(0).value, sent);
            QCOMPARE(production.engine.input(keys[0])->title, sent);
        }
    }

    // Enter in a value field takes the value and leaves the window on its
    // page: no button of the window is pressed by it (a graphic's window
    // opens on its content page, whose button was the one Enter pressed).
    void enterTakesTheValue()
    {
        Production production;
        const QList<QUuid> keys = production.inputs({{InputType::Graphic, "Backdrop"}});
        InputSettingsDialog* window = production.open(keys[0]);
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QListWidget* tabs = tabsOf(window);
        // The item's rectangle is in viewport coordinates, so the click goes to the viewport and
        // not to the list. A real click also moves the focus as it would for a user.
        QTest::mouseClick(tabs->viewport(), Qt::LeftButton, {}, tabs->visualItemRect(tabs->item(5)).center());
        QCOMPARE(tabs->currentRow(), 5);
        // On a display the window opens with no focus, so its content button
        // becomes the dialog's default one; offscreen the focus lands on it.
        auto* content = window->findChild<QPushButton*>(QStringLiteral("inputSettingsContent"));
        QVERIFY(content);
        content->setDefault(true);
        QSignalSpy contentClicked(content, &QPushButton::clicked);
        QWidget* page = stackOf(window)->currentWidget();
        auto* panX = window->findChild<ui::ValueSlider*>(QStringLiteral("positionPanX"));
        QVERIFY(panX && panX->isVisible());
        QSignalSpy executed(&production.engine, &Engine::functionExecuted);
        QLineEdit* box = panX->numberBox();
        // Covers both Enter keys, the main one and the one on the keypad, which Qt reports as a
        // different key with its own modifier.
        for (const auto& [typed, key, modifiers] :
             {std::tuple{"0.5", Qt::Key_Return, Qt::KeyboardModifiers()},
              std::tuple{"-1", Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
            QTest::mouseClick(box, Qt::LeftButton);
            box->selectAll();
            QTest::keyClicks(box, QString::fromLatin1(typed));
            QTest::keyClick(box, key, modifiers);
            // The spy is never cleared, so the list grows with each pass and only its last entry
            // belongs to the value just typed: 0.5 must arrive as "0,PanX,0.5", then -1 as
            // "0,PanX,-1".
            const QList<FunctionCall> sent = calls(executed, "SetInputPosition");
            QVERIFY(!sent.isEmpty());
            QCOMPARE(sent.last().value, QStringLiteral("0,PanX,%1").arg(QString::fromLatin1(typed)));
            QCOMPARE(contentClicked.count(), 0);
            QCOMPARE(stackOf(window)->currentWidget(), page);
            QCOMPARE(tabs->currentRow(), 5);
            QVERIFY(window->isVisible());
        }
        // Escape still closes the window.
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(!window->isVisible());
    }

    void valuesShown()
    {
        QTemporaryDir folder;
        const QString picture = folder.filePath("still.png");
        QVERIFY(QImage(64, 48, QImage::Format_RGB32).save(picture));
        const QString clip = folder.filePath("clip.mp4");
        QString error;
        // Makes a real half second clip. Its rate of 60000/1001 is about 59.94 frames a second,
        // which the page is expected to show as 59.94p.
        QVERIFY2(test::makeMedia(clip, {QStringLiteral("testsrc=size=640x360:rate=60000/1001:duration=0.5"), QString()},
                                 &error),
                 qPrintable(error));
        Production production;
        const QList<QUuid> keys = production.inputs({{InputType::Colour, "Red"},
                                                     {InputType::Camera, "Cam"},
                                                     {InputType::Image, "Still"},
                                                     {InputType::Video, "Clip"},
                                                     {InputType::Video, "Playing"}});
        // The engine hands out inputs as const; the test writes the fields directly, without a
        // function call. This has to happen before the window opens, because the window is what
        // reads them.
        const_cast<InputItem*>(production.engine.input(keys[2]))->sourceFile = picture;
        // A clip shows what its file holds once it opens; one without a
        // file that opens shows nothing.
        const_cast<InputItem*>(production.engine.input(keys[3]))->file = folder.filePath("gone.mp4");
        const_cast<InputItem*>(production.engine.input(keys[4]))->file = clip;
        struct Case {
            QUuid key;
            QString resolution;
            QString rate;
        };
        // The colour input and the still share the rate 59.94p, but the still shows its own 64x48.
        // The camera without a size yet and the clip whose file is missing show dashes for both
        // values.
        for (const Case& c : {Case{keys[0], "1920x1080", "59.94p"}, Case{keys[1], "-", "-"}, Case{keys[2], "64x48", "59.94p"},
                              Case{keys[3], "-", "-"}, Case{keys[4], "640x360", "59.94p"}}) {
            InputSettingsDialog* window = production.open(c.key);
            const QStringList texts = labelTexts(window);
            QVERIFY2(texts.contains(c.resolution), qPrintable(texts.join('|')));
            QVERIFY(texts.contains(c.rate));
            QVERIFY(texts.contains("Widescreen") && texts.contains("None"));
            window->close();
            // Destroys the window before the next case opens one, so that none is left behind
            // between cases.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        auto* camera = const_cast<InputItem*>(production.engine.input(keys[1]));
        camera->width = 1280;
        camera->height = 720;
        camera->fps = 29.97;
        // The camera's window was closed in the loop, so this opens a new one, which reads the
        // size and rate just set.
        const QStringList texts = labelTexts(production.open(keys[1]));
        QVERIFY(texts.contains("1280x720") && texts.contains("29.97p"));
    }

    void contentPages()
    {
        QList<QUuid> edited;
        ui::InputSettingsParts parts;
        // Decides by type which inputs have an editor. The null check covers a key that the engine
        // no longer knows.
        parts.hasContentEditor = [](const Engine& engine, const QUuid& key) {
            const InputItem* input = engine.input(key);
            return input && (input->type == InputType::Quote || input->type == InputType::NewsBar);
        };
        parts.openContentEditor = [&edited](Engine&, const QUuid& key, QWidget*) {
            edited.append(key);
            return true;
        };
        // Answers yes for every input, yet the colour input below gets no content button. The
        // window must therefore also go by the input's type and not by this answer alone.
        parts.hasConnectionPage = [](const InputItem&) { return true; };
        ui::installInputSettingsParts(parts);
        Production production;
        const QList<QUuid> keys = production.inputs(
            {{InputType::Quote, "Quote"}, {InputType::Graphic, "Plate"}, {InputType::VideoCall, "Guest"}, {InputType::Colour, "Red"}});

        InputSettingsDialog* quote = production.open(keys[0]);
        auto* button = quote->findChild<QPushButton*>("inputSettingsContent");
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("내용"));
        QVERIFY(button->isChecked());
        // The content page is outside the tab list, so no row is selected while it shows. It
        // follows the 13 tab pages in the stack, which makes 14 pages and index 13.
        QCOMPARE(tabsOf(quote)->currentRow(), -1);
        QStackedWidget* stack = stackOf(quote);
        QCOMPARE(stack->count(), 14);
        QCOMPARE(stack->currentIndex(), 13);
        QCOMPARE(stack->currentWidget()->height(), 310);
        QVERIFY(!bandOf(quote)->isVisibleTo(quote));
        QVERIFY(pictureOf(quote)->isVisibleTo(quote));
        QTest::mouseClick(quote->findChild<QPushButton*>("inputSettingsContentEdit"), Qt::LeftButton);
        QCOMPARE(edited, QList<QUuid>{keys[0]});

        // Choosing General shows the band again and releases the button.
        QListWidget* tabs = tabsOf(quote);
        QTest::mouseClick(tabs->viewport(), Qt::LeftButton, {}, tabs->visualItemRect(tabs->item(0)).center());
        QCOMPARE(tabs->currentRow(), 0);
        QVERIFY(bandOf(quote)->isVisibleTo(quote));
        QVERIFY(!button->isChecked());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(stack->currentIndex(), 13);
        QCOMPARE(tabs->currentRow(), -1);

        InputSettingsDialog* graphic = production.open(keys[1]);
        // The button's text depends on the input: one word for a quote's content, another for a
        // graphic, a third for a call's connection.
        QCOMPARE(graphic->findChild<QPushButton*>("inputSettingsContent")->text(), QStringLiteral("그래픽"));
        QVERIFY(dynamic_cast<ui::GraphicTab*>(stackOf(graphic)->widget(13)));
        InputSettingsDialog* call = production.open(keys[2]);
        QCOMPARE(call->findChild<QPushButton*>("inputSettingsContent")->text(), QStringLiteral("연결"));
        InputSettingsDialog* colour = production.open(keys[3]);
        QVERIFY(!colour->findChild<QPushButton*>("inputSettingsContent"));
        QCOMPARE(stackOf(colour)->count(), 13);
    }

    // The video pages' pictures: the test card, the six pages of the
    // sample inputs (their windows closed again), replacing older files;
    // nothing after the card when the card input cannot be added.
    void videoPagePictures()
    {
        Production production;
        production.inputs({{InputType::Colour, "Kept"}});
        QTemporaryDir dir;
        const QString stale = dir.filePath(QStringLiteral("input_settings_position.png"));
        // A 4 by 4 picture is left under a name the grab will write. Reading 1123x674 from it
        // later proves that the file was replaced and not kept.
        QImage(4, 4, QImage::Format_RGB32).save(stale);
        ui::grabVideoTabs(production.context, dir.path(), nullptr);
        QStringList made = QDir(dir.path()).entryList(QDir::Files);
        made.removeAll(QStringLiteral("video_program.png"));  // written by the render side when it runs
        QCOMPARE(made, (QStringList{"input_settings_colour_adjust.png", "input_settings_colour_correction.png",
                                    "input_settings_colour_key.png", "input_settings_effects.png",
                                    "input_settings_layers.png", "input_settings_position.png", "video_testcard.png"}));
        const QImage position(stale);
        QCOMPARE(position.size(), QSize(1123, 674));
        const QList<InputItem>& inputs = production.engine.state().inputs;
        // The input already there stays first and three are added after it: the card image and two
        // colours. The last of them ends up on program.
        QCOMPARE(inputs.size(), 4);
        QCOMPARE(inputs.at(1).type, InputType::Image);
        QCOMPARE(inputs.at(2).colour, QColor(0xc0, 0x30, 0x70));
        QCOMPARE(inputs.at(3).colour, QColor(0x20, 0x28, 0x30));
        QCOMPARE(production.engine.state().program, inputs.at(3).key);
        // Checks visibility and not an empty list, because a closed window may stay listed until
        // its deferred deletion is delivered.
        for (InputSettingsDialog* window : InputSettingsDialog::openWindows())
            QVERIFY(!window->isVisible());

        Production other;
        other.inputs({{InputType::Colour, "Kept"}});
        // The folder does not exist, so no card file can be written there. The input count staying
        // at 1 shows that the grab stopped before adding inputs, and the folder must not have been
        // created either.
        const QString missing = dir.filePath(QStringLiteral("not/there"));
        ui::grabVideoTabs(other.context, missing, nullptr);
        QCOMPARE(other.engine.state().inputs.size(), 1);
        QVERIFY(!QFileInfo::exists(missing));
    }
};

// Supplies main() with a QApplication, which the widgets need. The class with Q_OBJECT is defined
// in this source file, so its generated moc code has to be included below or the program does not
// link.
QTEST_MAIN(InputSettingsTest)
#include "tst_inputsettings.moc"
