// The news graphics window offscreen over an engine with the news area,
// with real clicks and keys: what each theme, accent, safe area, day,
// typography, sign-language and guide control sends, what the window shows
// after the engine changed (also through the API), the contrast read-out,
// a refusal's warning, saving the defaults file, and the one window per run.
#include "engine/tests/enginefixture.h"
#include "i18n/fonts.h"
#include "news/core/newsarea.h"
#include "news/core/newslook.h"
#include "news/core/newssettings.h"
#include "news/core/tests/newsareas.h"
#include "ui/news/newsgraphicswindow.h"
#include "ui/news/newspeopledialog.h"
#include "ui/news/tests/operatorcalls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace tolv;
using ui::NewsGraphicsWindow;

namespace {

// An engine with the given number of inputs and the window over it, with
// what it sends, the colours it is given and the warnings it shows.
struct Desk {
    // Declared first because the recorder below is built from its engine. Members go in reverse
    // order, so the window is destroyed while the engine and the recorder still exist.
    test::Rig rig;
    test::OperatorCalls calls{rig.engine};
    // A reference into the recorder, so clearing it empties the record itself. It holds what the
    // window sent; a call made through api() adds nothing, and the exact counts in the tests rely
    // on that.
    QList<test::OperatorCalls::Call>& sent = calls.sent;
    // Ids in the order the inputs were added: inputs.at(0) is "Cam 1", inputs.at(1) is "Cam 2".
    QList<QUuid> inputs;
    // Null until open(), so find(), byText(), page() and click targets need open() first.
    std::unique_ptr<NewsGraphicsWindow> window;
    QList<QColor> colours; // what the colour seam answers
    QList<QColor> initials; // the colours it was opened with
    QStringList warnings; // "title|text"

    // Names count from 1, list positions from 0. With a count of 0 the loop does not run and the
    // engine has no inputs.
    explicit Desk(int count = 2)
    {
        for (int i = 1; i <= count; ++i)
            inputs.append(rig.add(QStringLiteral("Cam %1").arg(i), InputType::Camera));
    }
    // Builds the window over the engine as it is now, so a test may change settings through api()
    // first. Desk keeps ownership; the returned pointer is for looking and clicking.
    NewsGraphicsWindow* open()
    {
        window = std::make_unique<NewsGraphicsWindow>(rig.engine, nullptr);
        // Set before the window is shown, so neither a colour dialog nor a message box can open
        // and block the run. The first function stands for the colour choice, where an invalid
        // QColor means cancelled; the second collects warnings.
        window->setAsks({[this](const QColor& initial, QWidget*, const QString&) {
                             initials.append(initial);
                             return colours.isEmpty() ? QColor() : colours.takeFirst();
                         },
                         [this](QWidget*, const QString& title, const QString& text) {
                             warnings.append(title + QLatin1Char('|') + text);
                         }});
        window->show();
        window->activateWindow();
        // Key events and focus need an active window. A platform that does not activate it gives a
        // log line here and the test goes on, which helps to explain a later failure of a key
        // step.
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the window did not become active");
        return window.get();
    }
    // A reference to the live settings, not a snapshot: read it after a click and it shows the
    // change. A test that needs the earlier state has to copy it, as saveDefaults() does.
    const news::ProductionNews& production() { return news::newsAreaOf(rig.engine)->production(); }
    // Goes straight to the engine, past the window, as a call from outside would. A refusal comes
    // back in the result and not as a warning, so callers check ok.
    FunctionResult api(const QString& function, const QString& value, const QString& input = QString())
    {
        return rig.engine.dispatch(function, input, value);
    }
    // A null name matches any name, so find<QTabWidget>(QString()) takes the first tab widget. The
    // result is null when nothing matches.
    template <class T> T* find(const QString& name) const { return window->findChild<T*>(name); }
    // Finds controls by their exact text, for those the tests have no object name for. The log
    // line names the missing text, so a changed label can be told from a missing control.
    template <class T> T* byText(const QString& text) const
    {
        for (T* widget : window->findChildren<T*>()) {
            if (widget->text() == text)
                return widget;
        }
        qWarning("nothing reads %s", qPrintable(text));
        return nullptr;
    }
    // Turns the page by a real click on its tab. Widgets on a page that is not current are hidden,
    // so a test turns to the page before it clicks there. Index 1 holds the sign-language
    // controls, 2 the guides.
    void page(int index)
    {
        QTabBar* bar = find<QTabWidget>(QString())->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    // Clicks 6 pixels from the left edge, at half height, where a check box or radio has its
    // indicator. The centre would not do: a box stretched to 400 pixels has it at 200, which may
    // lie past the end of a short label, and Qt ignores clicks there.
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2)); }
    // Chooses from the open list with the mouse, as an operator does; setting the index in code
    // would skip that path. Entry 0 is "(없음)", the inputs follow from 1.
    void pickSignInput(int entry)
    {
        QComboBox* combo = find<QComboBox>(QStringLiteral("newsSignInput"));
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        // A failed check here leaves this helper but not the test that called it; that test goes
        // on to its own comparisons.
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(entry, 0)).center());
        // Runs the event loop until the list has closed, so the caller looks at the window after
        // the choice was handled.
        QTRY_VERIFY(!view->isVisible());
    }
    QString last(const QString& function) const { return calls.last(function); }
    // Positions in the built-in theme order: 0 navy, 1 white, 2 dark. A list and not a single
    // index, so that no checked radio, {}, and two checked at once both show up in a comparison.
    QList<int> checkedThemes() const
    {
        QList<int> checked;
        const QList<news::Theme>& themes = news::builtinThemes();
        for (int i = 0; i < themes.size(); ++i) {
            if (find<QRadioButton>(QStringLiteral("newsTheme_") + news::shortThemeId(themes.at(i).id))->isChecked())
                checked.append(i);
        }
        return checked;
    }
};

// Fixed notation with one digit after the point, also for whole numbers: 7 gives "7.0". The
// contrast line is compared as text, so the digits have to match exactly.
QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

} // namespace

// Every test function makes its own Desk, so engine settings do not carry over from one to the
// next. What they do share is process-wide: the application names, the defaults file and the
// in-memory defaults, which saveDefaults() puts back at its end.
class NewsGraphicsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void themeRadiosByStoredId_data();
    void themeRadiosByStoredId();
    void choosingAThemeRemovesTheAccent();
    void accentColour();
    void contrastReadout();
    void broadcastDay();
    void settingsAndGuides();
    void placeholders();
    void noInputs();
    void signInput();
    void signChoices();
    void aRefusalIsWarned();
    void saveDefaults();
    void oneWindowPerProgram();
};

// Runs before the tests. The two names become part of the application data path, and
// saveDefaults() checks for that path before it deletes anything.
void NewsGraphicsTest::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
    fonts::ensureBundled();
}

void NewsGraphicsTest::themeRadiosByStoredId_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QList<int>>("checked");
    QTest::newRow("navy") << "zevo.navy" << QList<int>{0};
    QTest::newRow("white") << "zevo.white" << QList<int>{1};
    QTest::newRow("dark") << "zevo.dark" << QList<int>{2};
    // The stored id, not the theme in use (which falls back to navy).
    QTest::newRow("unknown") << "zevo.pink" << QList<int>{};
    // "white" is a value ThemeSet takes, but the stored id is the full "zevo.white". The radios
    // compare full ids, so a short one in storage checks none.
    QTest::newRow("short id") << "white" << QList<int>{};
}

// Runs once per row of the data function.
void NewsGraphicsTest::themeRadiosByStoredId()
{
    QFETCH(QString, id);
    QFETCH(QList<int>, checked);
    Desk desk;
    desk.open();
    QCOMPARE(desk.checkedThemes(), QList<int>{0});
    // Written past the engine's functions because ThemeSet refuses an unknown name, so that row
    // could not be set up through it. Nothing announces such a write, hence the refresh() by hand.
    news::newsAreaOf(desk.rig.engine)->mutableProduction().themeId = id;
    desk.window->refresh();
    QCOMPARE(desk.checkedThemes(), checked);
    // Moving the radios to match the engine must not count as an operator's choice, or a refresh
    // would send calls of its own.
    QVERIFY(desk.sent.isEmpty());
    // The samples are drawn, one per theme, and the radios carry the names.
    const QList<QLabel*> samples = desk.window->findChildren<QLabel*>();
    int drawn = 0;
    for (const QLabel* label : samples) {
        // The size tells the theme samples from the other labels, and the pixmap test drops one
        // that was left empty.
        if (label->size() == QSize(288, 162) && !label->pixmap().isNull())
            ++drawn;
    }
    QCOMPARE(drawn, 3);
    QCOMPARE(desk.find<QRadioButton>(QStringLiteral("newsTheme_dark"))->text(), QStringLiteral("다크 브로드캐스트"));
}

void NewsGraphicsTest::choosingAThemeRemovesTheAccent()
{
    Desk desk;
    desk.open();
    // Sent in lower case, shown in upper case: the button text comes from the stored colour and
    // not from the text that was sent.
    QVERIFY(desk.api(QStringLiteral("AccentSet"), QStringLiteral("#00ff00")).ok);
    QPushButton* accent = desk.find<QPushButton>(QStringLiteral("newsAccent"));
    QPushButton* reset = desk.byText<QPushButton>(QStringLiteral("테마 기본값"));
    QCOMPARE(accent->text(), QStringLiteral("#00FF00"));
    QVERIFY(reset->isEnabled());
    desk.click(desk.find<QRadioButton>(QStringLiteral("newsTheme_white")));
    QCOMPARE(desk.last(QStringLiteral("ThemeSet")), QStringLiteral("white"));
    QCOMPARE(desk.production().themeId, QStringLiteral("zevo.white"));
    // An invalid accent means that none is set and the theme's own applies. That is why the reset
    // button goes grey while the accent button still shows a colour.
    QVERIFY(!desk.production().accent.isValid());
    QVERIFY(!reset->isEnabled());
    QCOMPARE(accent->text(), news::colourText(news::builtinTheme(QStringLiteral("white")).accent));
    QCOMPARE(desk.checkedThemes(), QList<int>{1});
    // The swatch is the accent with its outline.
    const QImage swatch = accent->icon().pixmap(36, 18).toImage();
    // Pixel (10, 9) lies inside the 36×18 swatch and has the plain accent; (0, 0) is its corner
    // and belongs to the outline.
    QCOMPARE(swatch.pixelColor(10, 9), news::builtinTheme(QStringLiteral("white")).accent);
    QVERIFY(swatch.pixelColor(0, 0) != swatch.pixelColor(10, 9));
}

void NewsGraphicsTest::accentColour()
{
    Desk desk;
    desk.open();
    QPushButton* accent = desk.find<QPushButton>(QStringLiteral("newsAccent"));
    // Cancelled: nothing.
    desk.click(accent);
    // The dialog opens on the accent in use. None is set yet, so that is the theme's own.
    QCOMPARE(desk.initials, QList<QColor>{news::newsTheme(desk.rig.engine).accent});
    QVERIFY(desk.sent.isEmpty());
    // Picked: the upper-case "#RRGGBB".
    desk.colours = {QColor(0x12, 0xab, 0x34)};
    desk.click(accent);
    QCOMPARE(desk.last(QStringLiteral("AccentSet")), QStringLiteral("#12AB34"));
    QCOMPARE(desk.production().accent, QColor(0x12, 0xab, 0x34));
    QCOMPARE(accent->text(), QStringLiteral("#12AB34"));
    // Two clicks on the accent button, two questions: the cancelled one and the picked one.
    QCOMPARE(desk.initials.size(), 2);
    // "테마 기본값" removes it.
    QPushButton* reset = desk.byText<QPushButton>(QStringLiteral("테마 기본값"));
    QVERIFY(reset->isEnabled());
    desk.click(reset);
    // Resetting goes through the same function as setting, with the word "default" in place of a
    // colour.
    QCOMPARE(desk.last(QStringLiteral("AccentSet")), QStringLiteral("default"));
    QVERIFY(!desk.production().accent.isValid());
    QVERIFY(!reset->isEnabled());
    QVERIFY(desk.warnings.isEmpty());
}

void NewsGraphicsTest::contrastReadout()
{
    Desk desk;
    NewsGraphicsWindow* window = desk.open();
    // Works the line out again from the engine's theme at each call, so the same lambda serves
    // before and after the theme and accent change. Accent text is measured on the panel surface,
    // card accent text on the card.
    const auto expected = [&desk] {
        const news::Theme theme = news::newsTheme(desk.rig.engine);
        return QStringLiteral("강조 글자 대비: 판 위 %1:1, 카드 위 %2:1 (기준 4.5:1)")
            .arg(oneDecimal(news::contrastRatio(theme.accentText, theme.surface)),
                 oneDecimal(news::contrastRatio(theme.cardAccentText, theme.card)));
    };
    QCOMPARE(window->contrastText(), expected());
    QCOMPARE(desk.find<QLabel>(QStringLiteral("newsContrast"))->text(), expected());
    // A dark accent on the dark theme: raised to at least 4.5:1, one decimal.
    QVERIFY(desk.api(QStringLiteral("ThemeSet"), QStringLiteral("dark")).ok);
    QVERIFY(desk.api(QStringLiteral("AccentSet"), QStringLiteral("#101080")).ok);
    QCOMPARE(window->contrastText(), expected());
    // Anchored at both ends, so extra text or a second decimal fails the match. The groups catch
    // the panel and the card figure as shown, and the limit is checked on these rounded numbers.
    const QRegularExpression form(QStringLiteral("^강조 글자 대비: 판 위 (\\d+\\.\\d):1, 카드 위 (\\d+\\.\\d):1 \\(기준 4\\.5:1\\)$"));
    const QRegularExpressionMatch match = form.match(window->contrastText());
    QVERIFY(match.hasMatch());
    QVERIFY(match.captured(1).toDouble() >= 4.5);
    QVERIFY(match.captured(2).toDouble() >= 4.5);
}

void NewsGraphicsTest::broadcastDay()
{
    Desk desk;
    desk.open();
    QCheckBox* today = desk.byText<QCheckBox>(QStringLiteral("오늘"));
    QDateEdit* day = desk.window->findChild<QDateEdit*>();
    QCOMPARE(day->displayFormat(), QStringLiteral("yyyy-MM-dd"));
    QVERIFY(today->isChecked());
    QVERIFY(!day->isEnabled());
    QCOMPARE(day->date(), QDate::currentDate());
    // Cleared: the day is fixed to the one in the edit, and stays cleared.
    desk.click(today);
    QCOMPARE(desk.last(QStringLiteral("NewsDate")), QDate::currentDate().toString(Qt::ISODate));
    QVERIFY(!today->isChecked());
    QVERIFY(day->isEnabled());
    // The day edited by key: that day.
    day->setFocus();
    // Up changes the section that is current, so the year is chosen first. The expected day is
    // then today plus one year, for example 2025-03-10 to 2026-03-10, and cannot be mistaken for
    // today.
    day->setCurrentSection(QDateTimeEdit::YearSection);
    QTest::keyClick(day, Qt::Key_Up);
    const QDate next = QDate::currentDate().addYears(1);
    QCOMPARE(desk.last(QStringLiteral("NewsDate")), next.toString(Qt::ISODate));
    QCOMPARE(news::newsBroadcastDay(desk.rig.engine), next);
    // Checked: "today".
    desk.click(today);
    QCOMPARE(desk.last(QStringLiteral("NewsDate")), QStringLiteral("today"));
    QVERIFY(today->isChecked());
    QVERIFY(!day->isEnabled());
    QCOMPARE(day->date(), QDate::currentDate());
    // The current day set through the API leaves the box as it was.
    QVERIFY(desk.api(QStringLiteral("NewsDate"), QDate::currentDate().toString(Qt::ISODate)).ok);
    QVERIFY(today->isChecked());
    // Another day through the API clears it until the operator checks it.
    desk.sent.clear();
    QVERIFY(desk.api(QStringLiteral("NewsDate"), QStringLiteral("2020-01-02")).ok);
    QVERIFY(!today->isChecked());
    QVERIFY(day->isEnabled());
    QCOMPARE(day->date(), QDate(2020, 1, 2));
    // Even "today" does not check the box again. The edit goes back to the current date and stays
    // open for changes.
    QVERIFY(desk.api(QStringLiteral("NewsDate"), QStringLiteral("today")).ok);
    QVERIFY(!today->isChecked());
    QVERIFY(day->isEnabled());
    QCOMPARE(day->date(), QDate::currentDate());
    QVERIFY(desk.sent.isEmpty());
}

void NewsGraphicsTest::settingsAndGuides()
{
    Desk desk;
    desk.open();
    QRadioButton* broadcast = desk.find<QRadioButton>(QStringLiteral("newsSafeBroadcast"));
    QVERIFY(desk.find<QRadioButton>(QStringLiteral("newsSafeOnline"))->isChecked());
    desk.click(broadcast);
    QCOMPARE(desk.last(QStringLiteral("SafeProfile")), QStringLiteral("broadcast"));
    QCOMPARE(desk.production().safeProfile, news::SafeProfile::Broadcast);
    QVERIFY(desk.api(QStringLiteral("SafeProfile"), QStringLiteral("online")).ok);
    // The exclusive partner took over: the API change reached the radios without a click or a
    // refresh() from the test.
    QVERIFY(!broadcast->isChecked());

    QCheckBox* typography = desk.byText<QCheckBox>(QStringLiteral("입력할 때 표기 정리 (“ ” ‘ ’ 따옴표, … 줄임표, 겹 띄어쓰기)"));
    QCheckBox* warn = desk.byText<QCheckBox>(QStringLiteral("출처가 없는 영상 파일을 송출하면 상태 줄에 경고"));
    QVERIFY(typography->isChecked() && warn->isChecked());
    desk.click(typography);
    // The call carries just the setting that changed, so the other one is not overwritten with an
    // old value.
    QCOMPARE(desk.last(QStringLiteral("NewsSettings")), QStringLiteral(R"({"typography":false})"));
    QVERIFY(!desk.production().typography);
    desk.click(warn);
    QCOMPARE(desk.last(QStringLiteral("NewsSettings")), QStringLiteral(R"({"warnNoSource":false})"));
    QVERIFY(!desk.production().warnNoSource);
    QVERIFY(desk.api(QStringLiteral("NewsSettings"), QStringLiteral(R"({"typography":true})")).ok);
    QVERIFY(typography->isChecked());

    desk.page(2);
    QCheckBox* guides = desk.find<QCheckBox>(QStringLiteral("newsGuides"));
    desk.click(guides);
    QCOMPARE(desk.last(QStringLiteral("NewsGuides")), QStringLiteral("On"));
    QVERIFY(desk.production().guides);
    desk.click(guides);
    QCOMPARE(desk.last(QStringLiteral("NewsGuides")), QStringLiteral("Off"));
    // An empty value switches to the opposite state. The click before it sent "Off", so the guides
    // come on.
    QVERIFY(desk.api(QStringLiteral("NewsGuides"), QString()).ok); // toggled through the API
    QVERIFY(guides->isChecked());
    // One SafeProfile, two NewsSettings and two NewsGuides calls from clicks. The three changes
    // through the API are not among them.
    QCOMPARE(desk.sent.size(), 5);
}

void NewsGraphicsTest::placeholders()
{
    Desk desk;
    desk.open();
    desk.page(2);
    QList<QCheckBox*> boxes;
    for (QCheckBox* box : desk.window->findChildren<QCheckBox*>()) {
        // The property marks the placeholder boxes; the window's other check boxes, such as the
        // guides switch, do not have it.
        if (box->property("placeholder").isValid())
            boxes.append(box);
    }
    QStringList keys;
    for (const QCheckBox* box : boxes)
        keys.append(box->property("placeholder").toString());
    // Same names in the same order, so a position in boxes is also a position in the name table.
    // The fixed indexes below depend on this: 0 is headline1, 5 is ticker.
    QCOMPARE(keys, news::placeholderNames());
    QCOMPARE(boxes.at(5)->text(), QStringLiteral("티커"));
    // Each toggle sends the whole list in table order.
    desk.click(boxes.at(5));
    QCOMPARE(desk.last(QStringLiteral("NewsGuidePlaceholders")), QStringLiteral("ticker"));
    desk.click(boxes.at(0));
    // The ticker was chosen first, yet headline1 leads: the order follows the table and not the
    // clicks.
    QCOMPARE(desk.last(QStringLiteral("NewsGuidePlaceholders")), QStringLiteral("headline1,ticker"));
    QCOMPARE(desk.production().guidePlaceholders, (QStringList{"headline1", "ticker"}));
    desk.click(boxes.at(5));
    QCOMPARE(desk.last(QStringLiteral("NewsGuidePlaceholders")), QStringLiteral("headline1"));
    // The last one cleared: an empty value, an empty list.
    desk.click(boxes.at(0));
    QCOMPARE(desk.last(QStringLiteral("NewsGuidePlaceholders")), QString());
    QVERIFY(desk.production().guidePlaceholders.isEmpty());
    // Set through the API: shown.
    QVERIFY(desk.api(QStringLiteral("NewsGuidePlaceholders"), QStringLiteral("Breaking, quote")).ok);
    QVERIFY(boxes.at(11)->isChecked() && boxes.at(8)->isChecked());
    QCOMPARE(desk.sent.size(), 4);
}

void NewsGraphicsTest::noInputs()
{
    Desk desk(0);
    desk.open();
    QComboBox* input = desk.find<QComboBox>(QStringLiteral("newsSignInput"));
    QCOMPARE(input->count(), 1);
    QCOMPARE(input->itemText(0), QStringLiteral("(없음)"));
    // With no input to choose, the switch has nothing to turn on. State can be read without
    // turning to the page; a click could not be made.
    QVERIFY(!desk.find<QCheckBox>(QStringLiteral("newsSignOn"))->isEnabled());
}

void NewsGraphicsTest::signInput()
{
    Desk desk;
    desk.open();
    desk.page(1);
    QComboBox* input = desk.find<QComboBox>(QStringLiteral("newsSignInput"));
    QCheckBox* on = desk.find<QCheckBox>(QStringLiteral("newsSignOn"));
    // "(없음)" and the two inputs.
    QCOMPARE(input->count(), 3);
    // The text is the input's number, two spaces and its name. The item's data holds the id
    // without braces, which is what the window sends.
    QCOMPARE(input->itemText(2), QStringLiteral("2  Cam 2"));
    QCOMPARE(input->itemData(2).toString(), desk.inputs.at(1).toString(QUuid::WithoutBraces));
    QVERIFY(!on->isEnabled());
    desk.pickSignInput(2);
    QCOMPARE(desk.sent.size(), 1);
    QCOMPARE(desk.sent.first().function, QStringLiteral("SignInput"));
    // The chosen id travels as the call's input and the value stays empty. For "(없음)" below it is
    // the other way round.
    QCOMPARE(desk.sent.first().input, desk.inputs.at(1).toString(QUuid::WithoutBraces));
    QVERIFY(desk.sent.first().value.isEmpty());
    QCOMPARE(desk.production().sign.input, desk.inputs.at(1));
    QCOMPARE(input->currentIndex(), 2);
    QVERIFY(on->isEnabled());
    desk.click(on);
    QCOMPARE(desk.sent.last().function, QStringLiteral("SignOn"));
    QVERIFY(desk.production().sign.on);
    desk.click(on);
    QCOMPARE(desk.sent.last().function, QStringLiteral("SignOff"));
    QVERIFY(!desk.production().sign.on);
    QVERIFY(desk.api(QStringLiteral("SignOn"), QString()).ok);
    QVERIFY(on->isChecked());
    // "(없음)": "None" without an input; the window goes off with it.
    desk.pickSignInput(0);
    QCOMPARE(desk.sent.last().function, QStringLiteral("SignInput"));
    QCOMPARE(desk.sent.last().value, QStringLiteral("None"));
    QVERIFY(desk.sent.last().input.isEmpty());
    QVERIFY(desk.production().sign.input.isNull());
    QVERIFY(!desk.production().sign.on);
    QVERIFY(!on->isChecked() && !on->isEnabled());
    QCOMPARE(input->currentIndex(), 0);
    // A removed sign input's key names no item: "(없음)" shows.
    QVERIFY(desk.api(QStringLiteral("SignInput"), QString(), desk.inputs.at(0).toString()).ok);
    QCOMPARE(input->currentIndex(), 1);
    // Removed directly from the state, so refresh() has to be called. "Cam 2" then moves up to
    // number 1, and the list is down to "(없음)" and one input.
    desk.rig.state().inputs.removeFirst();
    desk.window->refresh();
    QCOMPARE(input->count(), 2);
    QCOMPARE(input->currentIndex(), 0);
    QCOMPARE(input->itemText(1), QStringLiteral("1  Cam 2"));
}

void NewsGraphicsTest::signChoices()
{
    Desk desk;
    desk.open();
    desk.page(1);
    QRadioButton* eighth = desk.byText<QRadioButton>(QStringLiteral("1/8 (680×382, 선거·재난·담화)"));
    QRadioButton* sixteenth = desk.byText<QRadioButton>(QStringLiteral("1/16 (480×270, 기본·권장 최소)"));
    QRadioButton* circle = desk.byText<QRadioButton>(QStringLiteral("원형 (같은 넓이)"));
    QRadioButton* above = desk.byText<QRadioButton>(QStringLiteral("헤드라인 위에"));
    QVERIFY(sixteenth->isChecked());
    desk.click(eighth);
    QCOMPARE(desk.last(QStringLiteral("SignSize")), QStringLiteral("8"));
    QCOMPARE(desk.production().sign.size, news::SignSize::Eighth);
    desk.click(circle);
    QCOMPARE(desk.last(QStringLiteral("SignShape")), QStringLiteral("circle"));
    desk.click(above);
    QCOMPARE(desk.last(QStringLiteral("SignMode")), QStringLiteral("above"));
    QCOMPARE(desk.production().sign.mode, news::SignMode::Above);
    // A custom size through the API checks neither size radio ...
    QVERIFY(desk.api(QStringLiteral("SignSize"), QStringLiteral("custom,1200,600,640,360")).ok);
    // Shape and size are separate groups: the custom size clears both size radios and leaves the
    // circle checked.
    QVERIFY(!sixteenth->isChecked() && !eighth->isChecked());
    QVERIFY(circle->isChecked());
    // ... until one is chosen.
    desk.click(sixteenth);
    QCOMPARE(desk.last(QStringLiteral("SignSize")), QStringLiteral("16"));
    QCOMPARE(desk.production().sign.size, news::SignSize::Sixteenth);
    QVERIFY(desk.api(QStringLiteral("SignShape"), QStringLiteral("rect")).ok);
    QVERIFY(!circle->isChecked());
    // Size, shape, mode and size again, one call per click. The custom size and the rectangle came
    // through the API.
    QCOMPARE(desk.sent.size(), 4);
}

void NewsGraphicsTest::aRefusalIsWarned()
{
    Desk desk;
    NewsGraphicsWindow* window = desk.open();
    QCOMPARE(window->windowTitle(), QStringLiteral("뉴스 그래픽"));
    // Called directly because no control can cause these refusals: there is no radio for "pink",
    // and the sign switch is disabled while no input is chosen.
    window->call(QStringLiteral("ThemeSet"), QStringLiteral("pink"));
    // The window's title, then the engine's message word for word.
    QCOMPARE(desk.warnings, QStringList{QStringLiteral("뉴스 그래픽|Value must be navy, white or dark.")});
    // Without a sign input the window refuses to go on.
    window->call(QStringLiteral("SignOn"), QString());
    QCOMPARE(desk.warnings.size(), 2);
    QCOMPARE(desk.warnings.last(), QStringLiteral("뉴스 그래픽|No sign-language input: give Input or use SignInput first."));
    // A success shows nothing.
    window->call(QStringLiteral("ThemeSet"), QStringLiteral("dark"));
    QCOMPARE(desk.warnings.size(), 2);
    QCOMPARE(desk.checkedThemes(), QList<int>{2});
}

void NewsGraphicsTest::saveDefaults()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/news");
    // Checked before the recursive delete just below, so a wrong application name stops the test
    // and does not remove some other folder.
    QVERIFY(folder.endsWith(QLatin1String("/ZEVO/ZEVO/news")));
    const QString file = folder + QStringLiteral("/newsgraphics.json");
    QDir(folder).removeRecursively();
    Desk desk;
    // Everything is set away from its start value before the window opens, so a value found in the
    // file must come from this production. The person, the guides and the sign input are there to
    // show that they are left out.
    QVERIFY(desk.api(QStringLiteral("ThemeSet"), QStringLiteral("white")).ok);
    QVERIFY(desk.api(QStringLiteral("AccentSet"), QStringLiteral("#336699")).ok);
    QVERIFY(desk.api(QStringLiteral("SafeProfile"), QStringLiteral("broadcast")).ok);
    QVERIFY(desk.api(QStringLiteral("SignOn"), QString(), desk.inputs.at(0).toString()).ok);
    QVERIFY(desk.api(QStringLiteral("SignShape"), QStringLiteral("circle")).ok);
    QVERIFY(desk.api(QStringLiteral("NewsSettings"), QStringLiteral(R"({"typography":false,"warnNoSource":false})")).ok);
    QVERIFY(desk.api(QStringLiteral("PersonAdd"), QStringLiteral(R"({"id":"kim","name":"김기자"})")).ok);
    QVERIFY(desk.api(QStringLiteral("NewsGuides"), QStringLiteral("On")).ok);
    desk.open();
    QLabel* status = desk.find<QLabel>(QStringLiteral("newsDefaultsStatus"));
    QVERIFY(status->text().isEmpty());
    // A copy, since production() returns a live reference that would equal itself after any
    // change.
    const news::ProductionNews before = desk.production();
    desk.click(desk.find<QPushButton>(QStringLiteral("newsSaveDefaults")));
    QCOMPARE(status->text(), QStringLiteral("기본값으로 저장했습니다."));
    QVERIFY(desk.sent.isEmpty());
    QVERIFY(desk.production() == before);
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QJsonObject json = QJsonDocument::fromJson(saved.readAll()).object();
    QCOMPARE(json.value(QLatin1String("theme")).toObject().value(QLatin1String("id")).toString(), QStringLiteral("zevo.white"));
    QCOMPARE(json.value(QLatin1String("theme")).toObject().value(QLatin1String("accent")).toString(), QStringLiteral("#336699"));
    QCOMPARE(json.value(QLatin1String("safeProfile")).toString(), QStringLiteral("broadcast"));
    const QJsonObject sign = json.value(QLatin1String("sign")).toObject();
    // The fallback is true, so a missing key fails the comparison just as a wrong value would. The
    // two settings further down are read the same way.
    QCOMPARE(sign.value(QLatin1String("on")).toBool(true), false);
    QVERIFY(sign.value(QLatin1String("input")).toString().isEmpty());
    QCOMPARE(sign.value(QLatin1String("shape")).toString(), QStringLiteral("circle"));
    QCOMPARE(json.value(QLatin1String("typography")).toBool(true), false);
    QCOMPARE(json.value(QLatin1String("warnNoSource")).toBool(true), false);
    QVERIFY(!json.contains(QLatin1String("people")));
    QVERIFY(!json.contains(QLatin1String("guides")));
    // The in-memory defaults that new productions start from.
    const news::ProductionNews defaults = news::productionDefaults();
    QCOMPARE(defaults.themeId, QStringLiteral("zevo.white"));
    QCOMPARE(defaults.sign.shape, news::SignShape::Circle);
    QVERIFY(!defaults.sign.on && defaults.sign.input.isNull());
    QVERIFY(defaults.people.isEmpty() && !defaults.guides);

    // A folder that cannot be made: the reason, and the defaults stay.
    QDir(folder).removeRecursively();
    // A plain file now has the folder's name, so the folder cannot be created and saving must
    // fail.
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Makes the production differ from the saved defaults. Had the failed save replaced them, the
    // id would read "zevo.dark" and not "zevo.white".
    QVERIFY(desk.api(QStringLiteral("ThemeSet"), QStringLiteral("dark")).ok);
    desk.click(desk.find<QPushButton>(QStringLiteral("newsSaveDefaults")));
    QVERIFY2(status->text().startsWith(QStringLiteral("저장하지 못했습니다: ")), qPrintable(status->text()));
    QCOMPARE(news::productionDefaults().themeId, QStringLiteral("zevo.white"));
    QFile::remove(folder);
    // The in-memory defaults outlive this test's Desk, so they are put back to the plain ones for
    // productions made later in the run.
    news::setProductionDefaults(news::ProductionNews());
}

// Uses the window's own static open(), not the one in Desk; the Desk here supplies the engine.
void NewsGraphicsTest::oneWindowPerProgram()
{
    Desk desk;
    QWidget main;
    NewsGraphicsWindow* first = NewsGraphicsWindow::open(desk.rig.engine, &main);
    QVERIFY(first);
    QCOMPARE(first->objectName(), QStringLiteral("newsGraphicsWindow"));
    QCOMPARE(first->parentWidget(), &main);
    QVERIFY(first->isVisible());
    auto* tabs = first->findChild<QTabWidget*>();
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(1), QStringLiteral("수어 창"));
    // Leaves the first page, so that a reused window can be told from a new one, which starts at
    // 0.
    tabs->setCurrentIndex(1);
    // Again: the same window, on its page.
    QCOMPARE(NewsGraphicsWindow::open(desk.rig.engine, nullptr), first);
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(main.findChildren<NewsGraphicsWindow*>().size(), 1);
    // Its people button opens the people window over the same parent.
    QPushButton* people = first->findChild<QPushButton*>(QStringLiteral("newsPeople"));
    QCOMPARE(people->text(), QStringLiteral("인물 목록..."));
    tabs->setCurrentIndex(0);
    QTest::mouseClick(people, Qt::LeftButton);
    auto* dialog = main.findChild<ui::NewsPeopleDialog*>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    // Becomes null when the window object is deleted. Closing has to delete it, not merely hide
    // it, and the wait allows for a deletion that comes later from the event loop.
    QPointer<NewsGraphicsWindow> guard(first);
    first->close();
    QTRY_VERIFY(!guard);
    NewsGraphicsWindow* second = NewsGraphicsWindow::open(desk.rig.engine, nullptr);
    QVERIFY(second);
    QCOMPARE(second->findChild<QTabWidget*>()->currentIndex(), 0);
    // Opened without a parent, so nothing else deletes it, and it has to go before the engine it
    // works on.
    delete second;
    // The dialog outlived the first window because main is its parent. Deleting it here also takes
    // it off main's list of children, so main does not delete it again.
    delete dialog;
}

// Creates the application object and runs the private slots in the order they are declared. The
// include after it is needed because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_MAIN(NewsGraphicsTest)
#include "tst_newsgraphicswindow.moc"
