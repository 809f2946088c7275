// The news functions through the whole program as start-up builds it: the
// sign window's answers, a source mask on the programme snapshot, the production's and an input's news elements of the
// state document, people reaching a title's guests, and Escape on the input
// settings window's source and masks page.
#include "api/state/statexml.h"
#include "app/tests/startuprig.h"
#include "engine/engine.h"
#include "ui/inputtabs/inputsettingsdialog.h"
#include "ui/shell/mainwindow.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using namespace tolv;

// Drives one running program through its function calls and reads the effects back from the reply
// message, the state document or a snapshot of the programme picture. The slots share that program
// and run in the order they are declared, so inputs, people and the theme set by one are still
// there for the next. A failed check leaves its slot at once, which skips any tidying at the
// slot's end. The Escape slot works on the real window instead, opening it afresh for each
// control.
class TestAppNews : public QObject {
    Q_OBJECT

private:
    test::StartupRig rig_;

    QString add(const QString& description) { return rig_.add(description); }
    FunctionResult call(const QString& function, const QString& input = QString(), const QString& value = QString())
    {
        return rig_.call(function, input, value);
    }
    // QColor drops the alpha here and name() writes lower-case hex, so expected values must be
    // written like #00ff00.
    QString pixel(const QImage& shot, int x, int y) { return QColor(shot.pixel(x, y)).name(); }
    QString stateXml() { return buildStateXml(rig_.engine()); }

private slots:
    void initTestCase()
    {
        QVERIFY(rig_.prepareHome());
        QVERIFY(rig_.start());
    }

    void cleanupTestCase() { rig_.stop(); }

    void theme()
    {
        QVERIFY(call("ThemeSet", "", "Dark").ok);
        // A plain substring match, so the order of the attributes counts; the missing bracket
        // leaves room for more attributes after the accent.
        QVERIFY(stateXml().contains(R"(<newsGraphics theme="dark" accent="#FFB020")"));
        QCOMPARE(call("ThemeSet", "", "blue").message, QStringLiteral("Value must be navy, white or dark."));
    }

    void signWindowAnswers()
    {
        // Depends on no earlier slot having used SignInput.
        QCOMPARE(call("SignOn").message, QStringLiteral("No sign-language input: give Input or use SignInput first."));
        // 400x200 is 80000 pixels, under the 129600 that are 1/16 of 1920x1080.
        QCOMPARE(call("SignSize", "", "custom,0,0,400,200").message,
                 QStringLiteral("Sign window is smaller than 1/16 of the screen (guideline minimum)."));
        // 480x270 is exactly 1/16, so size is no objection; the right edge, 1700 + 480 = 2180,
        // lies past 1920.
        QCOMPARE(call("SignSize", "", "custom,1700,100,480,270").message,
                 QStringLiteral("The custom sign window must lie inside 1920x1080 and be at least 32x32."));
    }

    void sourceLabelAndMask()
    {
        const QString red = add("Colour|FF0000");
        QVERIFY(call("CutDirect", red).ok);
        QVERIFY(call("SourceSet", red, R"({"kind":"footage","provider":"ZBC","date":"2024-03-05"})").ok);
        QVERIFY(stateXml().contains(QStringLiteral("labelText=\"자료화면 ZBC · 2024. 3. 5.\"")));
        // Pins the news day, so that 2026-01-14 reads as yesterday whenever the test runs.
        QVERIFY(call("NewsDate", "", "2026-01-15").ok);
        // Only the date fields are sent: the label checked next still has the kind and provider
        // from the first call.
        QVERIFY(call("SourceSet", red, R"({"date":"2026-01-14","dateStyle":"relative"})").ok);
        QVERIFY(stateXml().contains(QStringLiteral("labelText=\"자료화면 ZBC · 어제\"")));
        QCOMPARE(call("SourceSet", red, R"({"kind":"ai","label":"hide"})").message,
                 QStringLiteral(R"(An AI-generated source keeps its label; hiding it needs "confirmHideAi": true.)"));

        // The mask is in fractions of the frame: at 1920x1080 it covers x 192 to 576 and y 108 to
        // 324, so (300, 200) is inside it and (1000, 700) shows the bare input.
        QVERIFY(call("SourceSet", red,
                     R"({"masks":[{"style":"solid","x":0.1,"y":0.1,"w":0.2,"h":0.2,"colour":"#00FF00"}]})")
                    .ok);
        const QImage shot = rig_.programmeSnapshot();
        QCOMPARE(pixel(shot, 300, 200), QStringLiteral("#00ff00"));
        QCOMPARE(pixel(shot, 1000, 700), QStringLiteral("#ff0000"));
        QVERIFY(call("NewsDate", "", "today").ok);
    }

    // Escape closes the input settings window from every control of the
    // source and masks page (the page reached with a click, a mask added so
    // that its fields take keys), as on the other pages.
    void escapeOnTheSourcePage()
    {
        const QUuid key = QUuid::fromString(add("Colour|0000FF"));
        ui::PanelContext& context = rig_.startup->mainWindow()->context();
        const auto open = [&]() -> ui::InputSettingsDialog* {
            ui::InputSettingsDialog::openFor(context, key, nullptr);
            // Looks for the visible window, since one closed earlier may still be listed.
            for (ui::InputSettingsDialog* window : ui::InputSettingsDialog::openWindows()) {
                if (window->isVisible())
                    return window;
            }
            return nullptr;
        };
        // One control per round, because Escape closes the window; widget pointers are collected
        // anew each time. With n controls, rounds 0 to n-1 test them and round n ends the loop.
        for (int round = 0;; ++round) {
            ui::InputSettingsDialog* window = open();
            QVERIFY(window);
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
            auto* tabs = window->findChild<QListWidget*>(QStringLiteral("inputSettingsTabs"));
            // The page is taken as the last in the list; the check on the mask button fails if
            // another page comes after it.
            QListWidgetItem* page = tabs->item(tabs->count() - 1);
            QTest::mouseClick(tabs->viewport(), Qt::LeftButton, {}, tabs->visualItemRect(page).center());
            QCOMPARE(tabs->currentItem(), page);
            auto* addMask = window->findChild<QPushButton*>(QStringLiteral("newsMaskAddRect"));
            QVERIFY(addMask && addMask->isVisible());
            // Once only, or each round would add a further mask to the same input.
            if (round == 0)
                QTest::mouseClick(addMask, Qt::LeftButton);
            QList<QWidget*> controls{tabs};
            for (QWidget* widget : window->findChild<QWidget*>(QStringLiteral("newsSourceTab"))->findChildren<QWidget*>()) {
                // A widget with a focus proxy hands its focus on, as a spin box's line edit does,
                // and would fail the focus check below.
                if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)
                    && !widget->focusProxy())
                    controls << widget;
            }
            // Keeps the loop from passing on a page whose mask fields never appeared.
            QVERIFY(controls.size() > 15);
            if (round >= controls.size()) {
                window->close();
                break;
            }
            QWidget* control = controls.at(round);
            control->setFocus(Qt::TabFocusReason);
            QCOMPARE(QApplication::focusWidget(), control);
            QTest::keyClick(control, Qt::Key_Escape);
            QVERIFY2(!window->isVisible(), control->metaObject()->className());
            // Deletes the closed window now, before the next round opens another.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QVERIFY(call("RemoveInput", key.toString(QUuid::WithoutBraces)).ok);
    }

    void peopleAsGuests()
    {
        const FunctionResult added =
            call("PersonAdd", "", QStringLiteral(R"({"name":"홍길동","affiliation":"연구소","title":"소장"})"));
        QVERIFY(added.ok);
        // A successful PersonAdd answers with the new person's id, which the duplicate check below
        // sends back.
        QVERIFY(QRegularExpression(QStringLiteral("^p_[0-9a-f]{8}$")).match(added.message).hasMatch());
        QVERIFY(stateXml().contains(QStringLiteral("people=\"1\"")));
        QCOMPARE(call("PersonAdd", "", QStringLiteral(R"({"id":"%1","name":"홍길동"})").arg(added.message)).message,
                 QStringLiteral("Person %1 already exists (PersonUpdate changes it).").arg(added.message));

        const QString title = add("Title|tolv.lowerthird.blue");
        QVERIFY(call("TitleGuestSelect", title, "0").ok);
        const QString xml = stateXml();
        QVERIFY(xml.contains(QStringLiteral("<text index=\"0\" name=\"Name.Text\">홍길동</text>")));
        // The affiliation 연구소 and the title 소장 share the syllable 소, which is written once: 연구소장,
        // not 연구소소장.
        QVERIFY(xml.contains(QStringLiteral("<text index=\"1\" name=\"Title.Text\">연구소장</text>")));
        // ticker is a known name, so the reply picks out foo alone.
        QCOMPARE(call("NewsGuidePlaceholders", "", "ticker,foo").message,
                 QStringLiteral("Unknown placeholder foo (headline1, headline2, caption1, caption2, livecaption, "
                                "ticker, nametag, comment, quote, topic, bug, breaking)."));
    }
};

QTEST_MAIN(TestAppNews)
#include "tst_news.moc"
