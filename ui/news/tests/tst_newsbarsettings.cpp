// The news bar editor's settings tabs offscreen over an engine with the news
// areas, with real clicks: the template tab (placement, row, gallery,
// palette), the colour rows and their dialog, the saved default and own
// templates over a private preferences store, the ticker lines with the
// chip buttons and the feed and live article dialogs, the clock, the
// weather city table, the sources' status line, a refused ticker, and what
// refresh shows of all of them with the change marks of a staged bar.

#include "i18n/languages.h"
#include "news/bars/barcolours.h"
#include "news/bars/bardesigns.h"
#include "news/bars/newsfeeds.h"
#include "news/bars/tickeritems.h"
#include "news/bars/weather.h"
#include "ui/news/pickers/newsbargallery.h"
#include "ui/news/pickers/newsbarlooks.h"
#include "ui/news/pickers/newsbarpickers.h"
#include "ui/news/tests/newsbardesk.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <functional>

using namespace tolv;
using Desk = test::BarDesk;
using test::Sent;
using ui::NewsBarEditor;
namespace looks = ui::newsbarlooks;

namespace {

// Matches the whole visible label, so a caller must write it as the installed language shows it,
// with the leading "+ " and the ellipsis character of "+ 피드…". The first match in child order
// wins. No match gives null, which callers pass straight on to the click.
QPushButton* buttonText(QWidget* window, const QString& text)
{
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Runs fill on the next modal dialog, then accepts it (or rejects when
// fill returns false).
void onDialog(std::function<bool(QDialog*)> fill)
{
    // Must be called before the click that opens the dialog. The dialog's own event loop blocks
    // inside mouseClick, and this zero timer fires in that loop. fill is copied into the timer,
    // but anything it captures by reference has to live until the click has returned.
    QTimer::singleShot(0, [fill] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Without an open dialog fill never runs and the helper only warns. The failure then shows
        // in the caller's later comparisons.
        if (!dialog) {
            qWarning("no modal dialog");
            return;
        }
        // Closing the dialog either way ends its event loop, which lets the blocked mouseClick
        // return to the test.
        if (fill(dialog))
            dialog->accept();
        else
            dialog->reject();
    });
}

// A payload that is not a JSON object gives an empty object here, so a wrong command shows up as a
// failed comparison.
QJsonObject sentObject(const Sent& sent)
{
    return QJsonDocument::fromJson(sent.value.toUtf8()).object();
}

// The counterpart for WeatherSet, whose payload is a bare array of cities instead of an object.
QJsonArray sentArray(const Sent& sent)
{
    return QJsonDocument::fromJson(sent.value.toUtf8()).array();
}

// Takes the lines from ticker.items. A missing key at either level also gives an empty list, so a
// caller that expects no items looks at the engine's own list as well.
QStringList tickerItems(const Sent& sent)
{
    QStringList out;
    for (const QJsonValue& value : sentObject(sent).value(QStringLiteral("ticker")).toObject().value(
             QStringLiteral("items")).toArray())
        out.append(value.toString());
    return out;
}

} // namespace

// Each test function builds its own Desk, so no engine or editor state passes from one to the
// next. What they do share is process-wide: the preferences store, emptied in init, and the
// installed language, Korean unless a test changes it and puts it back.
class TestNewsBarSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // Settings tabs.
    void tabsAndRanges();
    void placementRowAndGallery();
    // Changes the process-wide language while it runs and has to leave Korean behind, because
    // later tests look up buttons by their Korean labels.
    void liveNewsButtonOnlyInKorean();
    // Ticker and sources.
    void chipButtons();
    // Qt Test pairs this with feedDialog by the _data suffix and runs feedDialog once for each
    // row, with init before each run.
    void feedDialog_data();
    void feedDialog();
    void liveNewsDialog();
    void clockAndWeatherSettings();
    void weatherCities();
    void sourceStatus();
    void refusedTickerKept();
    void refreshAndMarks();
    // Looks.
    void colourRows();
    void colourDialog();
    void saveDefault();
    void userTemplates();
    void inputGone();
};

// The organisation and application names come first because a default-constructed QSettings picks
// its store by them; without them init would clear a different one. Korean is installed here since
// nearly all expected labels are Korean text.
void TestNewsBarSettings::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_newsbarsettings"));
    QVERIFY(i18n::install(QStringLiteral("ko")));
}

// Runs before each test function. Tests rely on an empty store: saveDefault expects its reset
// button disabled at first, and userTemplates expects its first template to be number 1.
void TestNewsBarSettings::init()
{
    QSettings().clear();
}

// --- settings tabs ------------------------------------------------------------------

void TestNewsBarSettings::tabsAndRanges()
{
    Desk desk;
    NewsBarEditor* editor = desk.open();
    auto* tabs = editor->findChild<QTabWidget*>();
    QVERIFY(tabs);
    // The tab order is part of what other tests need: they select the template tab with index 1
    // and the ticker tab with index 3, and reach the latter's spin boxes through widget(3).
    QCOMPARE(tabs->count(), 4);
    QCOMPARE(tabs->tabText(1), QStringLiteral("템플릿"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("색상"));
    QCOMPARE(tabs->tabText(3), QStringLiteral("티커·시계·날씨"));
    QCOMPARE(tabs->widget(1)->objectName(), QStringLiteral("newsBarTemplateTab"));
    QCOMPARE(tabs->widget(2)->objectName(), QStringLiteral("newsBarColourTab"));
    QCOMPARE(tabs->widget(3)->objectName(), QStringLiteral("newsBarTickerTab"));

    // Five characters are just enough for a time such as 18:19.
    QCOMPARE(desk.find<QLineEdit>(QStringLiteral("clockFixed"))->maxLength(), 5);
    QList<std::pair<int, int>> ranges;
    // The ranges also serve as identities, as other tests find these boxes by their bounds: 2 to
    // 120 is the ticker's seconds, 20 to 140 its speed, 10 to 120 the weather refresh. The maximum
    // of 120 occurs twice, so it identifies nothing without its minimum.
    for (QSpinBox* spin : tabs->widget(3)->findChildren<QSpinBox*>())
        ranges.append({spin->minimum(), spin->maximum()});
    QCOMPARE(ranges, (QList<std::pair<int, int>>{{2, 120}, {20, 140}, {10, 120}}));
    // colourButtons is keyed by colour name, such as headlineFill, and a colour row added to or
    // removed from the editor changes this count.
    QCOMPARE(editor->colourButtons.size(), 16);
    auto* formats = desk.find<QComboBox>(QStringLiteral("clockFormat"));
    QCOMPARE(formats->count(), 3);
    QCOMPARE(formats->itemText(0), QStringLiteral("18:19"));
    QCOMPARE(formats->itemText(1), QStringLiteral("18:19:05"));
    auto* cities = desk.find<QComboBox>(QStringLiteral("knownCities"));
    // The additional entry is the one for an empty row at index 0, with no city name as its data.
    // City i of knownCities() therefore sits at index i + 1, and Seoul, city 0, at index 1.
    QCOMPARE(cities->count(), news::knownCities().size() + 1);
    QCOMPARE(cities->itemText(0), QStringLiteral("(빈 줄)"));
    QVERIFY(cities->itemData(0).toString().isEmpty());
    QCOMPARE(cities->itemData(1).toString(), QStringLiteral("서울"));
}

void TestNewsBarSettings::placementRowAndGallery()
{
    Desk desk;
    // Starts away from the attached placement and away from row B, so that the click on B has to
    // change both values.
    desk.live().placement = news::HeadlinePlacement::Bottom;
    desk.live().row = news::AttachRow::A;
    NewsBarEditor* editor = desk.open();
    editor->findChild<QTabWidget*>()->setCurrentIndex(1);

    // Row B while the bar is at the bottom: attached and B in one change.
    auto* rows = editor->findChild<ui::NewsBarRowPicker*>();
    QTest::mouseClick(rows->button(news::AttachRow::B), Qt::LeftButton);
    QCOMPARE(desk.sent.size(), 1);
    QCOMPARE(desk.sent.at(0).function, QStringLiteral("NewsBarSet"));
    // The whole object is compared, so a further key sent along, such as a style, would fail the
    // test too.
    QCOMPARE(sentObject(desk.sent.at(0)),
             (QJsonObject{{QStringLiteral("placement"), QStringLiteral("attached")}, {QStringLiteral("row"), QStringLiteral("B")}}));
    // The desk's engine has already run the command when the click returns, so live() can be
    // checked without waiting.
    QCOMPARE(desk.live().placement, news::HeadlinePlacement::Attached);
    QCOMPARE(desk.live().row, news::AttachRow::B);
    // The combo was not touched; it follows the placement that the row click brought along.
    QCOMPARE(desk.find<QComboBox>(QStringLiteral("newsBarPlacement"))->currentData().toString(),
             QStringLiteral("attached"));

    // A gallery design goes out exactly as the gallery gives it.
    auto* gallery = editor->findChild<ui::NewsBarGallery*>();
    // The spy has to exist before the click. Its recorded argument serves as the expected payload,
    // so the test need not repeat the fields of the design.
    QSignalSpy designs(gallery, &ui::NewsBarGallery::designChosen);
    desk.sent.clear();
    QTest::mouseClick(gallery->button(QStringLiteral("slant")), Qt::LeftButton);
    QCOMPARE(designs.size(), 1);
    QCOMPARE(desk.sent.size(), 1);
    QCOMPARE(desk.sent.at(0).function, QStringLiteral("NewsBarSet"));
    QCOMPARE(sentObject(desk.sent.at(0)), designs.at(0).at(0).toJsonObject());
    QCOMPARE(desk.live().style, news::BarStyle::Slant);

    // The placement combo runs the placement call.
    desk.sent.clear();
    auto* placement = desk.find<QComboBox>(QStringLiteral("newsBarPlacement"));
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // test emits it by hand. The count of one below also shows that the index change alone sends
    // nothing more. The same pair of calls returns for the other combos.
    placement->setCurrentIndex(2);
    emit placement->activated(2);
    QCOMPARE(desk.sent.size(), 1);
    QCOMPARE(desk.sent.at(0).function, QStringLiteral("HeadlinePlacement"));
    QCOMPARE(desk.sent.at(0).value, QStringLiteral("tag"));
    QCOMPARE(desk.live().placement, news::HeadlinePlacement::Tag);

    // A palette.
    desk.sent.clear();
    auto* palettes = editor->findChild<ui::NewsBarPalettePicker*>();
    const QString id = news::barPaletteIds().at(1);
    QTest::mouseClick(palettes->button(id), Qt::LeftButton);
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("NewsBarPalette")});
    QCOMPARE(desk.sent.at(0).value, id);
    // The settings are checked through their colours: barPaletteOf finds the palette id from them,
    // so this holds only if the command stored the colours of that palette.
    QCOMPARE(news::barPaletteOf(desk.live().colours), id);
    QVERIFY(desk.find<QLabel>(QStringLiteral("newsBarPaletteNote"))->text().contains(news::barPaletteName(id)));
}

void TestNewsBarSettings::liveNewsButtonOnlyInKorean()
{
    {
        // Each desk lives in its own block, so the first editor is destroyed before the language
        // changes and the second one is built wholly under English.
        Desk desk;
        desk.open();
        // isHidden asks for the button's own hidden flag. isVisible would not do here, as it is
        // also false for a widget on a tab that is not the current one.
        QVERIFY(!desk.find<QPushButton>(QStringLiteral("tickerAddNews"))->isHidden());
    }
    QVERIFY(i18n::install(QStringLiteral("en")));
    {
        Desk desk;
        desk.open();
        QVERIFY(desk.find<QPushButton>(QStringLiteral("tickerAddNews"))->isHidden());
    }
    // Puts Korean back for the tests that run after this one.
    QVERIFY(i18n::install(QStringLiteral("ko")));
}

// --- ticker and sources -------------------------------------------------------------

void TestNewsBarSettings::chipButtons()
{
    Desk desk;
    // Empties the list before the editor opens, so the text holds just what the chip buttons add.
    desk.live().tickerItems.clear();
    NewsBarEditor* editor = desk.open();
    auto* edit = desk.find<QPlainTextEdit>(QStringLiteral("tickerItems"));
    QVERIFY(edit->toPlainText().isEmpty());

    QTest::mouseClick(buttonText(editor, QStringLiteral("+ 시각")), Qt::LeftButton);
    // A line is section, bar, text. Here the section is "시각" and the text is the placeholder
    // {clock}, which the engine parses into an item of kind Clock.
    QCOMPARE(edit->toPlainText(), QStringLiteral("시각|{clock}"));
    QCOMPARE(desk.sent.size(), 1);
    const QJsonObject ticker = sentObject(desk.sent.at(0)).value(QStringLiteral("ticker")).toObject();
    QCOMPARE(ticker.value(QStringLiteral("items")).toArray(), QJsonArray{QStringLiteral("시각|{clock}")});
    // A chip sends the whole ticker, not only its new line: mode, seconds and speed go along with
    // the values of a bar that nobody has changed.
    QCOMPARE(ticker.value(QStringLiteral("mode")).toString(), QStringLiteral("flip"));
    QCOMPARE(ticker.value(QStringLiteral("seconds")).toInt(), 7);
    QCOMPARE(ticker.value(QStringLiteral("speed")).toInt(), 100);
    QCOMPARE(desk.live().tickerItems.size(), 1);
    QCOMPARE(desk.live().tickerItems.at(0).kind, news::TickerKind::Clock);

    QTest::mouseClick(buttonText(editor, QStringLiteral("+ 시각")), Qt::LeftButton);
    // The same chip twice gives the same line twice. Duplicates are kept, and the second command
    // carries both lines.
    QCOMPARE(edit->toPlainText(), QStringLiteral("시각|{clock}\n시각|{clock}"));
    QCOMPARE(tickerItems(desk.sent.at(1)), (QStringList{QStringLiteral("시각|{clock}"), QStringLiteral("시각|{clock}")}));

    // After a line feed no empty line; lines of blanks are not sent.
    edit->setPlainText(QStringLiteral("경제|증시 마감\n   \n"));
    // The text already ends in a line feed, so the new line is joined without another one. That
    // makes three lines, of which the blank one is left out: two items are sent, and the weather
    // chip then makes three.
    QTest::mouseClick(buttonText(editor, QStringLiteral("+ 날짜")), Qt::LeftButton);
    QCOMPARE(tickerItems(desk.sent.last()), (QStringList{QStringLiteral("경제|증시 마감"), QStringLiteral("오늘|{date}")}));
    QTest::mouseClick(buttonText(editor, QStringLiteral("+ 날씨")), Qt::LeftButton);
    QCOMPARE(tickerItems(desk.sent.last()).last(), QStringLiteral("날씨|{weather}"));
    QCOMPARE(desk.live().tickerItems.size(), 3);

    // The mode and the apply button send the whole ticker.
    auto* mode = editor->findChildren<QComboBox*>().at(0);
    // The mode combo is found by its data: it is the one that has a "scroll" entry. The first
    // combo is only a non-null start value for the loop.
    for (QComboBox* combo : editor->findChildren<QComboBox*>())
        if (combo->findData(QStringLiteral("scroll")) >= 0)
            mode = combo;
    mode->setCurrentIndex(1);
    emit mode->activated(1);
    QCOMPARE(sentObject(desk.sent.last()).value(QStringLiteral("ticker")).toObject().value(QStringLiteral("mode")).toString(),
             QStringLiteral("scroll"));
    // The engine keeps the mode as a number; "scroll" arrives as 1, the same as its index in the
    // combo.
    QCOMPARE(desk.live().tickerMode, 1);
    edit->clear();
    // An empty text is a valid ticker. It sends an empty items array, and the engine drops the
    // three items it had.
    QTest::mouseClick(buttonText(editor, QStringLiteral("티커 적용")), Qt::LeftButton);
    QCOMPARE(tickerItems(desk.sent.last()), QStringList());
    QVERIFY(desk.live().tickerItems.isEmpty());
}

// A null string tells feedDialog to leave that field of the dialog as it opens, while an empty but
// non-null one clears it. So the first row keeps the section "뉴스" that the dialog offers, and the
// second row yields a line without section and without the bar after it.
void TestNewsBarSettings::feedDialog_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("refresh");
    QTest::addColumn<QString>("line");
    const QString a = QStringLiteral("https://news.example/rss");
    // Five titles and 15 minutes are the values that leave no trace in the line. Only a different
    // number is written out, as max=8 and refresh=30 in the last row.
    QTest::newRow("as it is") << QString() << QString() << 5 << 15 << QStringLiteral("뉴스|{feed:%1}").arg(a);
    QTest::newRow("no section") << QStringLiteral("") << QString() << 5 << 15 << QStringLiteral("{feed:%1}").arg(a);
    QTest::newRow("filter, max, refresh")
        << QString() << QStringLiteral("  경제, 증시 ") << 8 << 30
        << QStringLiteral("뉴스|{feed:%1|filter=경제, 증시|max=8|refresh=30}").arg(a);
}

void TestNewsBarSettings::feedDialog()
{
    QFETCH(QString, section);
    QFETCH(QString, filter);
    QFETCH(int, max);
    QFETCH(int, refresh);
    QFETCH(QString, line);
    Desk desk;
    desk.live().tickerItems.clear();
    NewsBarEditor* editor = desk.open();
    // Only queued here; it runs inside the click below. Capturing by reference is fine because
    // that click returns before the test function ends.
    onDialog([&](QDialog* dialog) {
        // The blanks around the address have to be gone from the line, which is compared exactly.
        dialog->findChild<QLineEdit*>(QStringLiteral("feedAddress"))->setText(QStringLiteral("  https://news.example/rss  "));
        if (!section.isNull())
            dialog->findChild<QLineEdit*>(QStringLiteral("feedSection"))->setText(section);
        if (!filter.isNull())
            dialog->findChild<QLineEdit*>(QStringLiteral("feedFilter"))->setText(filter);
        dialog->findChild<QSpinBox*>(QStringLiteral("feedMax"))->setValue(max);
        dialog->findChild<QSpinBox*>(QStringLiteral("feedRefresh"))->setValue(refresh);
        return true;
    });
    QTest::mouseClick(buttonText(editor, QStringLiteral("+ 피드…")), Qt::LeftButton);
    QCOMPARE(desk.find<QPlainTextEdit>(QStringLiteral("tickerItems"))->toPlainText(), line);
    QCOMPARE(desk.sent.size(), 1);
    QCOMPARE(tickerItems(desk.sent.at(0)), QStringList{line});
    QCOMPARE(desk.live().tickerItems.size(), 1);
    // The options behind the address are not part of the URL: in the third row the line goes on
    // with |filter=…, yet url ends at rss.
    QCOMPARE(desk.live().tickerItems.at(0).url, QStringLiteral("https://news.example/rss"));

    // A blank address and Cancel add nothing.
    onDialog([](QDialog* dialog) {
        // Accepted with an address of blanks only, so it is the editor that has to drop it, not a
        // Cancel.
        dialog->findChild<QLineEdit*>(QStringLiteral("feedAddress"))->setText(QStringLiteral("   "));
        return true;
    });
    QTest::mouseClick(buttonText(editor, QStringLiteral("+ 피드…")), Qt::LeftButton);
    onDialog([](QDialog* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("feedAddress"))->setText(QStringLiteral("https://b.example/rss"));
        return false;
    });
    QTest::mouseClick(buttonText(editor, QStringLiteral("+ 피드…")), Qt::LeftButton);
    // Checked once for both dialogs: the count still stands at the one command of the first, good
    // feed.
    QCOMPARE(desk.sent.size(), 1);
    QCOMPARE(desk.find<QPlainTextEdit>(QStringLiteral("tickerItems"))->toPlainText(), line);
}

void TestNewsBarSettings::liveNewsDialog()
{
    Desk desk;
    desk.live().tickerItems.clear();
    desk.open();
    QPushButton* add = desk.find<QPushButton>(QStringLiteral("tickerAddNews"));
    QString example;
    // The first pass accepts the dialog as it opens. The example text is copied out while the
    // dialog is still open, for comparison with the second pass.
    onDialog([&](QDialog* dialog) {
        example = dialog->findChild<QLabel*>(QStringLiteral("newsExample"))->text();
        return true;
    });
    QTest::mouseClick(add, Qt::LeftButton);
    // Untouched settings add no options, so the placeholder is just the sort: {news:comments}.
    QCOMPARE(tickerItems(desk.sent.last()), QStringList{QStringLiteral("실시간|{news:comments}")});
    QVERIFY2(example.startsWith(QStringLiteral("예: ")) && example.contains(QStringLiteral("한빛시, 대중교통 요금 내년까지 동결")),
             qPrintable(example));

    QString latestExample;
    onDialog([&](QDialog* dialog) {
        auto* sort = dialog->findChild<QComboBox*>(QStringLiteral("newsSort"));
        // No activated signal is emitted by hand in this dialog. The example is read in the same
        // call, after the last change, so it has to follow the controls' own change signals at
        // once.
        sort->setCurrentIndex(1);
        auto* topic = dialog->findChild<QComboBox*>(QStringLiteral("newsTopic"));
        topic->setCurrentIndex(topic->findData(QStringLiteral("경제")));
        dialog->findChild<QSpinBox*>(QStringLiteral("newsMax"))->setValue(5);
        dialog->findChild<QCheckBox*>(QStringLiteral("newsPress"))->setChecked(false);
        dialog->findChild<QSpinBox*>(QStringLiteral("newsRefresh"))->setValue(10);
        latestExample = dialog->findChild<QLabel*>(QStringLiteral("newsExample"))->text();
        return true;
    });
    QTest::mouseClick(add, Qt::LeftButton);
    // The line of the first pass stays in front. In the new one each changed setting appears as an
    // option, in the order section, max, press, refresh, and the switched-off outlet is written as
    // press=0.
    QCOMPARE(tickerItems(desk.sent.last()),
             (QStringList{QStringLiteral("실시간|{news:comments}"),
                          QStringLiteral("실시간|{news:latest|section=경제|max=5|press=0|refresh=10}")}));
    QVERIFY(latestExample != example); // follows the sort and the outlet switch
    // With the outlet switch off, the name of the outlet must be gone from the example.
    QVERIFY(!latestExample.contains(QStringLiteral("한빛일보")));
    QCOMPARE(desk.live().tickerItems.size(), 2);
    QCOMPARE(desk.live().tickerItems.at(1).kind, news::TickerKind::News);
}

void TestNewsBarSettings::clockAndWeatherSettings()
{
    Desk desk;
    // Begins with a fixed time, so that emptying the field has something to take away.
    desk.live().clockTime = QStringLiteral("09:00");
    NewsBarEditor* editor = desk.open();
    editor->findChild<QTabWidget*>()->setCurrentIndex(3);
    auto* fixed = desk.find<QLineEdit>(QStringLiteral("clockFixed"));
    QCOMPARE(fixed->text(), QStringLiteral("09:00"));

    fixed->setFocus();
    fixed->selectAll();
    QTest::keyClick(fixed, Qt::Key_Delete);
    QTest::keyClick(fixed, Qt::Key_Return);
    // Return in a line edit emits both returnPressed and editingFinished, yet exactly one command
    // may go out for it.
    QCOMPARE(desk.sent.size(), 1);
    QCOMPARE(desk.sent.at(0).function, QStringLiteral("ClockSet"));
    // ClockSet takes three kinds of value here: "On" for a shown clock without a fixed time, "Off"
    // to hide it, and a time such as 18:19 to fix it. An emptied field therefore sends "On" and
    // not an empty text.
    QCOMPARE(desk.sent.at(0).value, QStringLiteral("On"));
    QVERIFY(desk.live().clockTime.isEmpty());
    QTest::keyClicks(fixed, QStringLiteral("18:19"));
    QTest::keyClick(fixed, Qt::Key_Return);
    QCOMPARE(desk.sent.last().value, QStringLiteral("18:19"));
    QCOMPARE(desk.live().clockTime, QStringLiteral("18:19"));

    desk.sent.clear();
    QCheckBox* clockCheck = nullptr;
    for (QCheckBox* box : editor->findChildren<QCheckBox*>())
        if (box->text() == QStringLiteral("시계"))
            clockCheck = box;
    QVERIFY(clockCheck && clockCheck->isChecked());
    // Clicks near the left edge, on the box itself. A check box reacts only over its indicator and
    // label, so the default click in the middle of a wide widget could miss both.
    QTest::mouseClick(clockCheck, Qt::LeftButton, {}, QPoint(6, clockCheck->height() / 2));
    QCOMPARE(desk.sent.size(), 1);
    QCOMPARE(desk.sent.at(0).function, QStringLiteral("ClockSet"));
    QCOMPARE(desk.sent.at(0).value, QStringLiteral("Off"));
    QVERIFY(!desk.live().clock);

    auto* format = desk.find<QComboBox>(QStringLiteral("clockFormat"));
    format->setCurrentIndex(2);
    emit format->activated(2);
    QCOMPARE(desk.sent.last().function, QStringLiteral("ClockFormat"));
    // The combo sends the format string, not its index, and its entries have to stand in the order
    // of clockFormats().
    QCOMPARE(desk.sent.last().value, news::clockFormats().at(2));
    QCOMPARE(desk.live().clockFormat, news::clockFormats().at(2));

    auto* source = desk.find<QComboBox>(QStringLiteral("weatherSource"));
    source->setCurrentIndex(2);
    emit source->activated(2);
    QCOMPARE(desk.sent.last().function, QStringLiteral("WeatherSource"));
    QCOMPARE(desk.sent.last().value, QStringLiteral("metno"));
    QCOMPARE(desk.live().weatherSource, news::WeatherSource::MetNo);
    QSpinBox* minutes = nullptr;
    // Both bounds are needed, as the ticker's seconds box also ends at 120.
    for (QSpinBox* spin : editor->findChild<QTabWidget*>()->widget(3)->findChildren<QSpinBox*>())
        if (spin->maximum() == 120 && spin->minimum() == 10)
            minutes = spin;
    QVERIFY(minutes && minutes->isEnabled()); // only for MET Norway
    minutes->setValue(45);
    // setValue does not emit editingFinished, so this stands for leaving the field. The payload
    // holds nothing but ticker.weather.refresh; the items are not sent along.
    emit minutes->editingFinished();
    QCOMPARE(sentObject(desk.sent.last()),
             (QJsonObject{{QStringLiteral("ticker"),
                           QJsonObject{{QStringLiteral("weather"), QJsonObject{{QStringLiteral("refresh"), 45}}}}}}));
    QCOMPARE(desk.live().weatherRefresh, 45);
    // Back to a source other than MET Norway, for which the refresh minutes have to be disabled
    // again.
    source->setCurrentIndex(0);
    emit source->activated(0);
    QVERIFY(!minutes->isEnabled());
}

void TestNewsBarSettings::weatherCities()
{
    Desk desk;
    desk.live().cities.clear();
    NewsBarEditor* editor = desk.open();
    editor->findChild<QTabWidget*>()->setCurrentIndex(3);
    auto* table = desk.find<QTableWidget>(QStringLiteral("weatherTable"));
    auto* known = desk.find<QComboBox>(QStringLiteral("knownCities"));
    QPushButton* add = buttonText(editor, QStringLiteral("도시 더하기"));
    QPushButton* remove = buttonText(editor, QStringLiteral("도시 빼기"));
    QCOMPARE(table->rowCount(), 0);

    // Nothing chosen and no row: removing does nothing.
    QTest::mouseClick(remove, Qt::LeftButton);
    // A click that changes nothing must not send an empty table either.
    QVERIFY(desk.sent.isEmpty());

    // "(빈 줄)": an empty row, nothing sent.
    table->setFocus();
    known->setCurrentIndex(0);
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(table->rowCount(), 1);
    // The columns are name, weather, temperature, latitude and longitude. A new row starts as
    // clear weather and 20 degrees, with no name and no coordinates. So far it exists only in the
    // table; the engine has no such city.
    QCOMPARE(table->item(0, 0)->text(), QString());
    QCOMPARE(qobject_cast<QComboBox*>(table->cellWidget(0, 1))->currentText(), QStringLiteral("맑음"));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("20"));
    QVERIFY(table->item(0, 3)->text().isEmpty() && table->item(0, 4)->text().isEmpty());
    QVERIFY(desk.sent.isEmpty());

    // One coordinate: three elements; both: five, latitude first.
    table->setFocus();
    // The name is filled in last, so the command checked next is the one that its setText causes,
    // with weather, temperature and latitude already in place.
    qobject_cast<QComboBox*>(table->cellWidget(0, 1))->setCurrentIndex(1);
    table->item(0, 2)->setText(QStringLiteral("-3"));
    table->item(0, 3)->setText(QStringLiteral("35.1"));
    table->item(0, 0)->setText(QStringLiteral("한빛"));
    QCOMPARE(desk.sent.last().function, QStringLiteral("WeatherSet"));
    // Compared as raw text, which also shows that the temperature goes out as a number without
    // quotes. The latitude 35.1 is left out because the longitude is still empty.
    QCOMPARE(desk.sent.last().value, QStringLiteral("[[\"한빛\",\"cloud\",-3]]"));
    table->item(0, 4)->setText(QStringLiteral("129.25"));
    // With the second coordinate the pair goes out, as numbers, and the engine marks the city as
    // having a location.
    QCOMPARE(sentArray(desk.sent.last()),
             (QJsonArray{QJsonArray{QStringLiteral("한빛"), QStringLiteral("cloud"), -3, 35.1, 129.25}}));
    QCOMPARE(desk.live().cities.size(), 1);
    QVERIFY(desk.live().cities.at(0).hasLocation);
    QCOMPARE(desk.live().cities.at(0).icon, news::WeatherIcon::Cloud);

    // A known city: its coordinates with four decimals, sent at once.
    known->setCurrentIndex(known->findData(QStringLiteral("서울")));
    QTest::mouseClick(add, Qt::LeftButton);
    const news::KnownCity& seoul = news::knownCities().at(0);
    QCOMPARE(table->item(1, 3)->text(), QString::number(seoul.latitude, 'f', 4));
    QCOMPARE(table->item(1, 4)->text(), QString::number(seoul.longitude, 'f', 4));
    QCOMPARE(sentArray(desk.sent.last()).size(), 2);
    QCOMPARE(desk.live().cities.size(), 2);

    // The refresh writes the engine's cities (the table without the focus).
    editor->findChild<QTabWidget*>()->setFocus();
    editor->refresh();
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("한빛"));
    QCOMPARE(qobject_cast<QComboBox*>(table->cellWidget(0, 1))->currentData().toString(), QStringLiteral("cloud"));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("-3"));
    // Typed as 35.1 and now shown with four decimals: the refresh formats the engine's number and
    // does not keep the typed text.
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("35.1000"));

    // A weather combo sends the table.
    desk.sent.clear();
    auto* icon = qobject_cast<QComboBox*>(table->cellWidget(1, 1));
    icon->setCurrentIndex(3);
    emit icon->activated(3);
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("WeatherSet")});
    QCOMPARE(desk.live().cities.at(1).icon, news::WeatherIcon::Snow);

    // Removing the last rows: an empty table is sent.
    table->setCurrentCell(1, 0);
    QTest::mouseClick(remove, Qt::LeftButton);
    table->setCurrentCell(0, 0);
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(table->rowCount(), 0);
    // Unlike the first click on an empty table, this one did remove a row, so the empty array has
    // to go out for the engine to forget its last city.
    QCOMPARE(desk.sent.last().value, QStringLiteral("[]"));
    QVERIFY(desk.live().cities.isEmpty());
}

void TestNewsBarSettings::sourceStatus()
{
    Desk desk;
    news::NewsBarSettings& bar = desk.live();
    // With manual weather the status has no weather line at all, as the first comparison shows; it
    // appears after the change to MET Norway.
    bar.weatherSource = news::WeatherSource::Manual;
    news::WeatherCity located;
    located.name = QStringLiteral("서울");
    located.hasLocation = true;
    located.latitude = 37.5665;
    located.longitude = 126.978;
    news::WeatherCity typed;
    typed.name = QStringLiteral("한빛");
    // One city with coordinates and one without. Only the first can get automatic weather, so the
    // status counts 1 of 1 and not 1 of 2.
    bar.cities = {located, typed};
    news::TickerItem feed;
    feed.kind = news::TickerKind::Feed;
    feed.url = QStringLiteral("https://news.example/rss");
    news::TickerItem live;
    live.kind = news::TickerKind::News;
    live.sort = news::kLiveNewsLatest;
    live.newsSection = QStringLiteral("경제");
    live.max = 3;
    bar.tickerItems = {feed, live};
    desk.open();
    auto* status = desk.find<QLabel>(QStringLiteral("tickerSourceStatus"));
    // Nothing has arrived yet. A feed is named by its host only, a live article source by its sort
    // and section.
    QCOMPARE(status->text(), QStringLiteral("피드 news.example: 기다리는 중\n실시간 기사 (최신순 · 경제): 기다리는 중"));

    bar.weatherSource = news::WeatherSource::MetNo;
    news::WeatherNow now;
    now.ok = true;
    now.source = QStringLiteral("metno");
    // The results are put straight into the engine's news area, with no network involved. Each has
    // to be stored under the key the status looks up: the weather key of the coordinates, the
    // feed's URL, and the live news key of sort and section. Any other key would leave the source
    // waiting.
    news::NewsGfxArea* area = news::newsGfxAreaOf(desk.rig.engine);
    area->setNewsWeather(news::weatherKey(located.latitude, located.longitude), now);
    news::FeedNow titles;
    titles.ok = true;
    // Six titles for an item whose max was left alone give a count of 5 in the status, and the
    // five articles below give 3 for an item with max 3. The status counts what the item may show,
    // not what has arrived.
    titles.titles = {QStringLiteral("가"), QStringLiteral("나"), QStringLiteral("다"), QStringLiteral("라"),
                     QStringLiteral("마"), QStringLiteral("바")};
    area->setNewsFeed(feed.url, titles);
    news::LiveNewsNow articles;
    articles.ok = true;
    // Old articles are still counted, but the status adds that they are the last known list.
    articles.stale = true;
    articles.articles.resize(5);
    area->setNewsLive(news::liveNewsKey(live.sort, live.newsSection), articles);
    desk.rig.engine.changed(true);
    desk.editor->refresh();
    QCOMPARE(status->text(), QStringLiteral("자동 날씨: 1곳 중 1곳 받음 · MET Norway 1곳\n피드 news.example: 제목 5개\n"
                                            "실시간 기사 (최신순 · 경제): 3건 (지난 값: 기사 서비스의 지난 목록)"));

    // The six titles are still in the object. With ok false the status has to show the error all
    // the same, and no count.
    titles.ok = false;
    titles.error = QStringLiteral("HTTP 404");
    area->setNewsFeed(feed.url, titles);
    // Now no city has coordinates, so the weather line says that in place of a count of 0 of 0.
    // Only the start of the text is compared, as the line for the live articles follows.
    bar.cities = {typed};
    desk.rig.engine.changed(true);
    desk.editor->refresh();
    QVERIFY2(status->text().startsWith(QStringLiteral("자동 날씨: 위도·경도가 있는 도시가 없습니다.\n피드 news.example: 받지 "
                                                      "못함 (HTTP 404)")),
             qPrintable(status->text()));
}

void TestNewsBarSettings::refusedTickerKept()
{
    Desk desk;
    desk.live().tickerItems.clear();
    NewsBarEditor* editor = desk.open();
    auto* edit = desk.find<QPlainTextEdit>(QStringLiteral("tickerItems"));
    auto* status = desk.find<QLabel>(QStringLiteral("tickerSourceStatus"));
    // The first line is good and only the second has an address the engine refuses. The ticker is
    // taken whole or not at all, so the good line must not reach the engine either.
    const QString typed = QStringLiteral("경제|증시 마감\n뉴스|{feed:ftp://bad.example/rss}");
    edit->setPlainText(typed);
    QTest::mouseClick(buttonText(editor, QStringLiteral("티커 적용")), Qt::LeftButton);
    QVERIFY(desk.live().tickerItems.isEmpty());
    QCOMPARE(edit->toPlainText(), typed);
    QVERIFY2(status->text().contains(QStringLiteral("A feed needs an http:// or https:// address.")),
             qPrintable(status->text()));

    // Other changes of the engine neither overwrite the text nor drop the message.
    desk.live().programBug = QStringLiteral("뉴스 9");
    desk.rig.engine.changed(true);
    editor->refresh();
    QCOMPARE(edit->toPlainText(), typed);
    QVERIFY(status->text().contains(QStringLiteral("A feed needs")));

    // The next accepted ticker clears it.
    edit->setPlainText(QStringLiteral("경제|증시 마감"));
    QTest::mouseClick(buttonText(editor, QStringLiteral("티커 적용")), Qt::LeftButton);
    // Accepting a ticker ends the held state: the message goes, and text and engine agree again.
    QCOMPARE(desk.live().tickerItems.size(), 1);
    QVERIFY(!status->text().contains(QStringLiteral("A feed needs")));
    QCOMPARE(edit->toPlainText(), QStringLiteral("경제|증시 마감"));
}

void TestNewsBarSettings::refreshAndMarks()
{
    Desk desk;
    news::TickerItem text;
    text.section = QStringLiteral("경제");
    text.text = QStringLiteral("증시 마감");
    desk.live().tickerItems = {text};
    desk.live().tickerMode = 1;
    desk.live().tickerSeconds = 30;
    desk.live().tickerSpeed = 60;
    desk.live().colours.headlineFill = QColor(QStringLiteral("#123456"));
    // Colours have three states, and the buttons tell them apart. A visible colour shows its hex
    // value, one with alpha 0 means none and shows "없음" without a style, and an invalid QColor,
    // such as the untouched tickerFill, means the theme's colour and shows "테마 (#" with a value.
    desk.live().colours.channelBugOutline = QColor(0, 0, 0, 0);
    NewsBarEditor* editor = desk.open();
    auto* edit = desk.find<QPlainTextEdit>(QStringLiteral("tickerItems"));
    QCOMPARE(edit->toPlainText(), QStringLiteral("경제|증시 마감"));
    for (QSpinBox* spin : editor->findChild<QTabWidget*>()->widget(3)->findChildren<QSpinBox*>()) {
        // Tells speed and seconds apart by their bounds; the third box, for the weather refresh,
        // is passed over.
        if (spin->maximum() == 140)
            QCOMPARE(spin->value(), 60);
        else if (spin->minimum() == 2)
            QCOMPARE(spin->value(), 30);
    }
    QPushButton* fill = editor->colourButtons.value(QStringLiteral("headlineFill"));
    QCOMPARE(fill->text(), QStringLiteral("#123456"));
    QCOMPARE(fill->styleSheet(), QStringLiteral("QPushButton { background: #123456; color: #ffffff; }"));
    QPushButton* outline = editor->colourButtons.value(QStringLiteral("channelBugOutline"));
    QCOMPARE(outline->text(), QStringLiteral("없음"));
    QVERIFY(outline->styleSheet().isEmpty());
    QVERIFY(editor->colourButtons.value(QStringLiteral("tickerFill"))->text().startsWith(QStringLiteral("테마 (#")));
    // No default has been saved since init emptied the store, so the status marks the look of new
    // bars as the factory one.
    QVERIFY(desk.find<QLabel>(QStringLiteral("newsBarLookStatus"))->text().contains(QStringLiteral(" (처음 기본값)")));

    // On air the tabs' changes are staged and marked.
    desk.onAir();
    // From here on changes go to a staged copy. The chip makes two items there while the bar on
    // air keeps its one.
    QTest::mouseClick(buttonText(editor, QStringLiteral("+ 시각")), Qt::LeftButton);
    QVERIFY(desk.staged());
    QCOMPARE(desk.staged()->tickerItems.size(), 2);
    QCOMPARE(desk.live().tickerItems.size(), 1);
    QVERIFY(edit->property("staged").toBool());
    // Marks belong to single controls: the weather table was not changed and must not be marked
    // along with the ticker text.
    QVERIFY(!desk.find<QTableWidget>(QStringLiteral("weatherTable"))->property("staged").toBool());
    QPushButton* tickerFill = editor->colourButtons.value(QStringLiteral("tickerFill"));
    QTest::mouseClick(desk.find<QPushButton>(QStringLiteral("colourNone_channelBugOutline")), Qt::LeftButton);
    emit editor->findChild<ui::NewsBarRowPicker*>()->rowChosen(news::AttachRow::A);
    QVERIFY(desk.staged()->row == news::AttachRow::A);
    QVERIFY(editor->findChild<ui::NewsBarRowPicker*>()->property("staged").toBool());
    // Stands in for the colour dialog and answers at once, so the click on the swatch does not
    // block.
    editor->setColourAsk([](QWidget*, const QColor&, const QString&) { return QColor(QStringLiteral("#445566")); });
    QTest::mouseClick(tickerFill, Qt::LeftButton);
    QVERIFY(desk.staged()->colours.tickerFill == QColor(QStringLiteral("#445566")));
    QVERIFY(!desk.live().colours.tickerFill.isValid());
    // The mark is a second style rule appended to the swatch's own, so the button keeps showing
    // its colour under the border. The headlineFill button, whose colour did not change, must not
    // get one.
    QVERIFY(tickerFill->styleSheet().endsWith(QStringLiteral(" QPushButton { border: 2px solid #ffb020; }")));
    QVERIFY(!fill->styleSheet().contains(QStringLiteral("#ffb020")));
    QVERIFY(editor->findChild<ui::NewsBarPalettePicker*>()->property("staged").toBool());

    // Applied: no marks.
    QTest::mouseClick(editor->applyButton(), Qt::LeftButton);
    QVERIFY(!desk.staged());
    QCOMPARE(desk.live().tickerItems.size(), 2);
    QVERIFY(!edit->property("staged").toBool());
    QVERIFY(!tickerFill->styleSheet().contains(QStringLiteral("#ffb020")));
}

// --- looks --------------------------------------------------------------------------

void TestNewsBarSettings::colourRows()
{
    Desk desk;
    desk.live().colours.accent = QColor(QStringLiteral("#ff0000"));
    desk.live().colours.channelBugOutline = QColor(QStringLiteral("#00ff00"));
    desk.open();
    QTest::mouseClick(desk.find<QPushButton>(QStringLiteral("colourDefault_accent")), Qt::LeftButton);
    QCOMPARE(desk.sent.size(), 1);
    QCOMPARE(desk.sent.at(0).function, QStringLiteral("NewsBarColour"));
    QCOMPARE(desk.sent.at(0).value, QStringLiteral("default"));
    QCOMPARE(desk.sent.at(0).name, QStringLiteral("accent"));
    // "default" stores an invalid colour and so hands the choice back to the theme, while "none"
    // below stores a colour with alpha 0. The name of the colour travels beside the value.
    QVERIFY(!desk.live().colours.accent.isValid());
    QTest::mouseClick(desk.find<QPushButton>(QStringLiteral("colourNone_channelBugOutline")), Qt::LeftButton);
    QCOMPARE(desk.sent.at(1).value, QStringLiteral("none"));
    QCOMPARE(desk.sent.at(1).name, QStringLiteral("channelBugOutline"));
    QCOMPARE(desk.live().colours.channelBugOutline.alpha(), 0);
    // Only some colours can be none; accent has no such button, so the lookup gives null.
    QCOMPARE(desk.find<QPushButton>(QStringLiteral("colourNone_accent")), nullptr);

    // Written straight into the engine, hence the changed call. Together with the outline set to
    // none above there are two colours off their default, and the single command has to clear
    // both.
    desk.live().colours.tickerText = QColor(QStringLiteral("#abcdef"));
    desk.rig.engine.changed(true);
    QTest::mouseClick(desk.find<QPushButton>(QStringLiteral("coloursDefault")), Qt::LeftButton);
    QCOMPARE(desk.sent.last().function, QStringLiteral("NewsBarColoursDefault"));
    QVERIFY(desk.live().colours.isDefault());
}

void TestNewsBarSettings::colourDialog()
{
    Desk desk;
    desk.live().colours.headlineFill = QColor(QStringLiteral("#224466"));
    NewsBarEditor* editor = desk.open();
    QList<QColor> starts;
    QStringList titles;
    QColor answer(QStringLiteral("#A1B2C3"));
    editor->setColourAsk([&](QWidget*, const QColor& start, const QString& title) {
        starts.append(start);
        titles.append(title);
        return answer;
    });
    QTest::mouseClick(desk.find<QPushButton>(QStringLiteral("colour_headlineFill")), Qt::LeftButton);
    QCOMPARE(starts.last(), QColor(QStringLiteral("#224466")));
    QCOMPARE(titles.last(), QStringLiteral("헤드라인 바"));
    QCOMPARE(desk.sent.last().value, QStringLiteral("#a1b2c3"));
    QCOMPARE(desk.sent.last().name, QStringLiteral("headlineFill"));

    // An unset colour starts from the swatch's shown colour.
    QPushButton* ticker = desk.find<QPushButton>(QStringLiteral("colour_tickerText"));
    // For an unset colour the settings hold only an invalid QColor. The button keeps the colour it
    // paints in the shownColour property, and the dialog has to start from that one.
    const QColor shown = ticker->property("shownColour").value<QColor>();
    QVERIFY(shown.isValid());
    // An invalid colour is what the dialog gives on Cancel.
    answer = QColor();
    QTest::mouseClick(ticker, Qt::LeftButton);
    QCOMPARE(starts.last(), shown);
    QCOMPARE(desk.sent.size(), 1); // cancelled: nothing
}

void TestNewsBarSettings::saveDefault()
{
    Desk desk;
    desk.live().placement = news::HeadlinePlacement::Attached;
    desk.live().style = news::BarStyle::Ribbon;
    desk.live().row = news::AttachRow::B;
    NewsBarEditor* editor = desk.open();
    auto* button = desk.find<QPushButton>(QStringLiteral("newsBarSaveDefault"));
    auto* reset = desk.find<QPushButton>(QStringLiteral("newsBarResetDefault"));
    QVERIFY(!reset->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(looks::hasSavedDefault());
    const news::BarDesign saved = looks::savedDefault();
    // With true the design includes the attach row, so a saved default keeps row B. Own templates
    // leave the row out, as userTemplates checks.
    QCOMPARE(saved, news::barDesignOf(desk.live(), true));
    QCOMPARE(saved.row, news::AttachRow::B);
    QVERIFY(QSettings().contains(QStringLiteral("newsBar/default")));
    auto* status = desk.find<QLabel>(QStringLiteral("newsBarLookStatus"));
    // The status has two parts: the first line reports the last action, and the rest describes how
    // a new news bar will look.
    QCOMPARE(status->text().section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("기본값으로 저장했습니다. 새로 만드는 뉴스 바부터 이 모양으로 시작합니다."));
    QVERIFY2(status->text().section(QLatin1Char('\n'), 1).startsWith(QStringLiteral("새 뉴스 바: ")),
             qPrintable(status->text()));
    QVERIFY(status->text().contains(QStringLiteral("B · 맨 아래")));
    QVERIFY(!status->text().contains(QStringLiteral("처음 기본값")));
    QVERIFY(reset->isEnabled());
    QCOMPARE(button->text(), QStringLiteral("✓ 저장함"));
    auto* timer = button->findChild<QTimer*>(QStringLiteral("zevoConfirmTimer"));
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 1600);
    // Fires the confirm timer by name instead of waiting 1.6 seconds. QTimer's timeout is a
    // private signal that code outside cannot emit directly.
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    QCOMPARE(button->text(), QStringLiteral("기본값으로 저장"));
    QVERIFY(desk.sent.isEmpty()); // no news bar changed

    QTest::mouseClick(reset, Qt::LeftButton);
    QVERIFY(!looks::hasSavedDefault());
    // Resetting removes the stored entry, so the factory mark returns to the status and the button
    // disables itself again.
    QVERIFY(status->text().startsWith(QStringLiteral("새 뉴스 바의 기본값을 처음 값으로 되돌렸습니다.\n")));
    QVERIFY(status->text().endsWith(QStringLiteral(" (처음 기본값)")));
    QVERIFY(!reset->isEnabled());
    Q_UNUSED(editor);
}

void TestNewsBarSettings::userTemplates()
{
    Desk desk;
    desk.live().placement = news::HeadlinePlacement::Attached;
    desk.live().style = news::BarStyle::Glass;
    NewsBarEditor* editor = desk.open();
    QStringList prefills;
    QString answer = QStringLiteral("\u0001prefill");
    editor->setNameAsk([&](QWidget*, const QString& title, const QString& label, const QString& text) {
        prefills.append(title + QLatin1Char('/') + label + QLatin1Char('/') + text);
        return answer == QStringLiteral("\u0001prefill") ? text : answer;
    });
    auto* gallery = editor->findChild<ui::NewsBarGallery*>();
    QTest::mouseClick(desk.find<QPushButton>(QStringLiteral("newsBarSaveTemplate")), Qt::LeftButton);
    // Title, label and proposed name are joined with slashes, so one comparison covers all three.
    // The proposal is numbered, starting with 1 in an empty store.
    QCOMPARE(prefills, QStringList{QStringLiteral("내 템플릿으로 저장/이름/내 템플릿 1")});
    QList<looks::UserTemplate> stored = looks::userTemplates();
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.at(0).name, QStringLiteral("내 템플릿 1"));
    QCOMPARE(stored.at(0).design.style, news::BarStyle::Glass);
    QCOMPARE(stored.at(0).design.placement, news::HeadlinePlacement::Attached);
    // A template carries style and placement but no row, so using it does not prescribe where the
    // bar attaches.
    QVERIFY(!stored.at(0).design.hasRow);
    QVERIFY(gallery->button(QStringLiteral("user:") + stored.at(0).id)); // the gallery follows the store
    auto* status = desk.find<QLabel>(QStringLiteral("newsBarLookStatus"));
    QVERIFY(status->text().startsWith(QStringLiteral("내 템플릿에 더했습니다: 내 템플릿 1\n")));

    // A name of blanks is no Cancel: the template is still stored, under the next numbered name,
    // "내 템플릿 2".
    answer = QStringLiteral("   ");
    QTest::mouseClick(desk.find<QPushButton>(QStringLiteral("newsBarSaveTemplate")), Qt::LeftButton);
    stored = looks::userTemplates();
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored.at(1).name, QStringLiteral("내 템플릿 2"));
    QVERIFY(status->text().startsWith(QStringLiteral("내 템플릿에 더했습니다: 내 템플릿 2\n")));

    // A null string means Cancel, so the count stays at two. Saving templates touches the store
    // only, and nothing was sent to the engine in the whole test.
    answer = QString(); // cancelled
    QTest::mouseClick(desk.find<QPushButton>(QStringLiteral("newsBarSaveTemplate")), Qt::LeftButton);
    QCOMPARE(looks::userTemplates().size(), 2);
    QVERIFY(desk.sent.isEmpty());
}

void TestNewsBarSettings::inputGone()
{
    Desk desk;
    NewsBarEditor* editor = desk.open();
    // Puts a default in the store first: saveAsDefault must then leave its bytes as they are, and
    // resetDefaultLook has something to remove.
    looks::saveDefault(news::factoryBarDesign());
    int asked = 0;
    editor->setNameAsk([&](QWidget*, const QString&, const QString&, const QString& text) {
        ++asked;
        return text;
    });
    editor->setColourAsk([&](QWidget*, const QColor&, const QString&) {
        ++asked;
        return QColor(Qt::red);
    });
    // The input goes without the engine telling the window yet.
    desk.rig.state().inputs.clear();
    const QByteArray before = QSettings().value(QStringLiteral("newsBar/default")).toByteArray();
    editor->saveAsDefault();
    QCOMPARE(QSettings().value(QStringLiteral("newsBar/default")).toByteArray(), before);
    // No notice may claim a save that did not happen.
    QVERIFY(editor->lookMessage.isEmpty());
    QTest::mouseClick(desk.find<QPushButton>(QStringLiteral("newsBarSaveTemplate")), Qt::LeftButton);
    // The name is asked for first and the missing input is noticed only afterwards, so the dialog
    // appears but nothing is stored. pickColour below works the other way round and stops before
    // it asks, which leaves the count at 1.
    QCOMPARE(asked, 1); // still asks
    QVERIFY(looks::userTemplates().isEmpty());
    // Called directly, the method reports that nothing was saved by an empty result.
    QVERIFY(editor->saveAsUserTemplate(QStringLiteral("x")).isEmpty());
    editor->pickColour(QStringLiteral("accent"), QStringLiteral("강조·이름"));
    QCOMPARE(asked, 1); // no colour dialog
    // Resetting the default concerns only the preferences store and needs no input, so it has to
    // work even now.
    editor->resetDefaultLook();
    QVERIFY(!looks::hasSavedDefault());
    QVERIFY(desk.sent.isEmpty());
}

// Creates the QApplication that the widgets need and runs the private slots in the order of their
// declaration. The moc output is included after it because the Q_OBJECT class is declared in a
// .cpp and not in a header.
QTEST_MAIN(TestNewsBarSettings)
#include "tst_newsbarsettings.moc"
