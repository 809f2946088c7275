// Where quote card and news bar inputs meet the rest of the user interface,
// offscreen over an engine with the news areas: the two add-input pages and
// their value texts (templates with and without starter content, presets,
// parts, pasted headline lines and how the engine reads them, the look
// controls), the type icons, the context menus with their calls and check
// marks, and the editor that opens after an input was added.

#include "engine/engine.h"
#include "engine/tests/enginefixture.h"
#include "i18n/languages.h"
#include "news/bars/barcolours.h"
#include "news/bars/headlines.h"
#include "news/bars/newsbarstills.h"
#include "news/bars/tickerlines.h"
#include "news/core/newslook.h"
#include "news/gfxarea/tests/newsgfxareas.h"
#include "news/quotes/quotemodel.h"
#include "news/quotes/quotestarters.h"
#include "ui/kit/parts/inputform.h"
#include "ui/news/editors/newsbareditor.h"
#include "ui/news/editors/quoteeditor.h"
#include "ui/news/newsgfxui.h"
#include "ui/news/pickers/newsbargallery.h"
#include "ui/news/pickers/newsbarpickers.h"
#include "ui/news/pickers/quotetemplatepicker.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace tolv;

namespace {

QJsonObject newsBarJson(const QString& value)
{
    const QString prefix = QStringLiteral("NewsBar|Json=");
    if (!value.startsWith(prefix))
        return {};
    return QJsonDocument::fromJson(QByteArray::fromBase64(value.mid(prefix.size()).toLatin1())).object();
}

struct Calls {
    QList<QPair<QString, QString>> sent; // function, value

    explicit Calls(Engine& engine)
    {
        QObject::connect(&engine, &Engine::functionExecuted, &engine,
                         [this](const FunctionCall& call, const FunctionResult&) {
                             sent.append({call.function, call.value});
                         });
    }
};

QWidget* topLevel(const QString& objectName)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == objectName && widget->isVisible())
            return widget;
    return nullptr;
}

void closeEditors()
{
    // Deleting one window may delete others of the list.
    QList<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        windows.append(widget);
    for (const QPointer<QWidget>& widget : std::as_const(windows)) {
        if (!widget)
            continue;
        if (auto* bar = qobject_cast<ui::NewsBarEditor*>(widget.data())) {
            bar->draft.reset();
            delete bar;
        } else if (qobject_cast<ui::QuoteEditor*>(widget.data())) {
            delete widget.data();
        }
    }
}

} // namespace

class TestNewsInputPages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { rig_ = std::make_unique<test::Rig>(); }
    // The editors go before the engine they show.
    void cleanup()
    {
        closeEditors();
        rig_.reset();
    }
    void quotePage();
    void quotePreset_data();
    void quotePreset();
    void newsBarPageFresh();
    void newsBarLines();
    void newsBarInTheInterfaceLanguage();
    void pastedHeads_data();
    void pastedHeads();
    void newsBarLook();
    void typeIcons();
    void quoteMenu();
    void newsBarMenu();
    void afterAdding();

private:
    std::unique_ptr<test::Rig> rig_;
};

void TestNewsInputPages::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_newsinputpages"));
}

void TestNewsInputPages::quotePage()
{
    QWidget parent;
    ui::InputForm* form = ui::newsgfxui::createQuoteForm(&parent);
    QCOMPARE(form->parent(), &parent);
    QCOMPARE(form->addInputValue(), QStringLiteral("Quote|Template=sns"));
    auto* picker = form->findChild<ui::QuoteTemplatePicker*>();
    QVERIFY(picker);
    parent.resize(900, 700);
    parent.show();
    QSignalSpy changed(form, &ui::InputForm::changed);
    // A template with starter content carries it as Base64 JSON.
    QToolButton* comments = picker->button(news::QuoteTemplate::Comments);
    QVERIFY(comments);
    QTest::mouseClick(comments, Qt::LeftButton);
    QVERIFY(changed.count() >= 1);
    const QString value = form->addInputValue();
    const QString head = QStringLiteral("Quote|Template=comments|Json=");
    QVERIFY(value.startsWith(head));
    const QJsonObject starter
        = QJsonDocument::fromJson(QByteArray::fromBase64(value.mid(head.size()).toLatin1())).object();
    QVERIFY(!starter.isEmpty());
    QCOMPARE(starter, news::quoteTemplateStarter(news::QuoteTemplate::Comments));
    // One without ends with its id.
    QTest::mouseClick(picker->button(news::QuoteTemplate::Speech), Qt::LeftButton);
    QCOMPARE(form->addInputValue(), QStringLiteral("Quote|Template=speech"));
}

void TestNewsInputPages::quotePreset_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::newRow("id") << QStringLiteral("speech") << QStringLiteral("Quote|Template=speech");
    QTest::newRow("alias, any case") << QStringLiteral(" Fact-Check ") << QStringLiteral("Quote|Template=factcheck");
    QTest::newRow("unknown") << QStringLiteral("no such look") << QStringLiteral("Quote|Template=sns");
    QTest::newRow("empty") << QString() << QStringLiteral("Quote|Template=sns");
}

void TestNewsInputPages::quotePreset()
{
    QFETCH(QString, text);
    QWidget parent;
    ui::InputForm* form = ui::newsgfxui::createQuoteForm(&parent);
    form->setValue(text);
    QTEST(form->addInputValue(), "value");
}

void TestNewsInputPages::newsBarPageFresh()
{
    QWidget parent;
    ui::InputForm* form = ui::newsgfxui::createNewsBarForm(&parent);
    const QString value = form->addInputValue();
    const QJsonObject object = newsBarJson(value);
    QVERIFY2(!object.isEmpty(), qPrintable(value));
    QVERIFY(object.value(QStringLiteral("items")).isArray());
    QCOMPARE(object.value(QStringLiteral("items")).toArray(), QJsonArray());
    QCOMPARE(object.value(QStringLiteral("parts")).toObject(),
             (QJsonObject{{QStringLiteral("top"), true}, {QStringLiteral("headline"), true}, {QStringLiteral("ticker"), true}}));
    for (const char* key : {"placement", "row", "template", "ticker"})
        QVERIFY2(object.contains(QLatin1String(key)), key);
    // The keys come out sorted.
    const QByteArray json = QByteArray::fromBase64(value.mid(13).toLatin1());
    QVERIFY(json.indexOf("\"items\"") < json.indexOf("\"parts\""));
    QVERIFY(json.indexOf("\"parts\"") < json.indexOf("\"placement\""));

    // A part switched off reaches the value and signals a change.
    parent.show();
    QSignalSpy changed(form, &ui::InputForm::changed);
    QCheckBox* ticker = nullptr;
    for (QCheckBox* box : form->findChildren<QCheckBox*>())
        if (box->text() == QStringLiteral("티커·시계"))
            ticker = box;
    QVERIFY(ticker);
    QTest::mouseClick(ticker, Qt::LeftButton);
    QVERIFY(changed.count() >= 1);
    QCOMPARE(newsBarJson(form->addInputValue()).value(QStringLiteral("parts")).toObject().value(QStringLiteral("ticker")),
             QJsonValue(false));
}

void TestNewsInputPages::newsBarLines()
{
    QWidget parent;
    ui::InputForm* form = ui::newsgfxui::createNewsBarForm(&parent);
    QSignalSpy changed(form, &ui::InputForm::changed);
    form->setValue(QStringLiteral("  첫 글  \n\n   \n4|둘째\n@홍길동|셋째 말\n"));
    QCOMPARE(form->findChild<QPlainTextEdit*>(QStringLiteral("newsBarPaste"))->toPlainText(),
             QStringLiteral("  첫 글  \n\n   \n4|둘째\n@홍길동|셋째 말\n"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(newsBarJson(form->addInputValue()).value(QStringLiteral("items")).toArray(),
             (QJsonArray{QStringLiteral("첫 글"), QStringLiteral("4|둘째"), QStringLiteral("@홍길동|셋째 말")}));

    // The engine reads the lines as headlines, in order.
    test::Rig& rig = *rig_;
    QVERIFY(rig.engine.dispatch(QStringLiteral("AddInput"), QString(), form->addInputValue()).ok);
    const InputItem* input = rig.engine.input(rig.engine.lastAddedKey());
    QVERIFY(input && input->type == InputType::NewsBar);
    QCOMPARE(input->newsBar.items.size(), 3);
    QCOMPARE(input->newsBar.items[0].text, QStringLiteral("첫 글"));
    QCOMPARE(input->newsBar.items[1].chip, news::HeadlineChip::Rank);
    QCOMPARE(input->newsBar.items[1].rank, 4);
    QCOMPARE(input->newsBar.items[2].form, news::HeadlineForm::Quote);
}

void TestNewsInputPages::newsBarInTheInterfaceLanguage()
{
    // Made in an English interface: the ticker's labels, the starter
    // cities and the bar's own words are English in the production.
    QVERIFY(i18n::install(QStringLiteral("en")));
    QWidget parent;
    ui::InputForm* form = ui::newsgfxui::createNewsBarForm(&parent);
    test::Rig& rig = *rig_;
    QVERIFY(rig.engine.dispatch(QStringLiteral("AddInput"), QString(), form->addInputValue()).ok);
    const InputItem* input = rig.engine.input(rig.engine.lastAddedKey());
    QVERIFY(input);
    const news::NewsBarSettings& bar = input->newsBar;
    QCOMPARE(bar.language, QStringLiteral("en"));
    QCOMPARE(bar.tickerItems.size(), 3);
    QCOMPARE(bar.tickerItems[0].section, QStringLiteral("Time"));
    QCOMPARE(bar.tickerItems[1].section, QStringLiteral("Today"));
    QCOMPARE(bar.tickerItems[2].section, QStringLiteral("Weather"));
    QStringList cities;
    for (const news::WeatherCity& city : bar.cities)
        cities << city.name;
    QCOMPARE(cities, (QStringList{"Seoul", "Incheon", "Daejeon", "Daegu", "Gwangju", "Busan", "Jeju"}));
    QCOMPARE(bar.cities[0].latitude, 37.5665);
    const QList<news::ResolvedTickerLine> english = news::resolveTicker(bar, nullptr, nullptr, nullptr);
    QCOMPARE(english.at(3).text, QStringLiteral("Incheon Clear 20\u00B0"));
    QCOMPARE(english.at(1).format, QStringLiteral("ddd, MMM d"));
    const news::Theme navy = news::builtinTheme(QStringLiteral("navy"));
    const QImage drawnInEnglish
        = news::renderNewsBarFrame(bar, {}, navy, QSize(960, 540), QImage(), news::SafeProfile::Online);

    // The stored bar draws the same under the Korean interface.
    QVERIFY(i18n::install(QStringLiteral("ko")));
    QCOMPARE(news::resolveTicker(bar, nullptr, nullptr, nullptr), english);
    QCOMPARE(news::renderNewsBarFrame(bar, {}, navy, QSize(960, 540), QImage(), news::SafeProfile::Online),
             drawnInEnglish);

    // Made in the Korean interface, the bar keeps the Korean starter.
    ui::InputForm* korean = ui::newsgfxui::createNewsBarForm(&parent);
    const QJsonObject starter = newsBarJson(korean->addInputValue());
    QVERIFY(!starter.contains(QStringLiteral("language")));
    QCOMPARE(starter.value(QStringLiteral("ticker")).toObject().value(QStringLiteral("items")).toArray(),
             (QJsonArray{QStringLiteral("시각|{clock}"), QStringLiteral("오늘|{date}"), QStringLiteral("날씨|{weather}")}));
}

void TestNewsInputPages::pastedHeads_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("chip");
    QTest::addColumn<int>("rank");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << QStringLiteral("0|글") << int(news::HeadlineChip::None) << 0 << QStringLiteral("0|글");
    QTest::newRow("1000") << QStringLiteral("1000|글") << int(news::HeadlineChip::None) << 0 << QStringLiteral("1000|글");
    QTest::newRow("999") << QStringLiteral("999|글") << int(news::HeadlineChip::Rank) << 999 << QStringLiteral("글");
    QTest::newRow("속보") << QStringLiteral("속보|글") << int(news::HeadlineChip::Breaking) << 0 << QStringLiteral("글");
}

void TestNewsInputPages::pastedHeads()
{
    QFETCH(QString, line);
    QWidget parent;
    ui::InputForm* form = ui::newsgfxui::createNewsBarForm(&parent);
    form->setValue(line);
    test::Rig& rig = *rig_;
    QVERIFY(rig.engine.dispatch(QStringLiteral("AddInput"), QString(), form->addInputValue()).ok);
    const InputItem* input = rig.engine.input(rig.engine.lastAddedKey());
    QVERIFY(input);
    QCOMPARE(input->newsBar.items.size(), 1);
    QTEST(int(input->newsBar.items[0].chip), "chip");
    QTEST(input->newsBar.items[0].rank, "rank");
    QTEST(input->newsBar.items[0].text, "text");
}

void TestNewsInputPages::newsBarLook()
{
    QWidget parent;
    ui::InputForm* form = ui::newsgfxui::createNewsBarForm(&parent);
    parent.resize(1000, 900);
    parent.show();
    auto* placement = form->findChild<QComboBox*>(QStringLiteral("newsBarFormPlacement"));
    auto* palette = form->findChild<QComboBox*>(QStringLiteral("newsBarFormPalette"));
    QVERIFY(placement && palette);
    QCOMPARE(placement->count(), 3);
    QCOMPARE(palette->count(), 1 + news::barPaletteIds().size() + 1);
    QCOMPARE(palette->itemText(palette->count() - 1), QStringLiteral("내 색"));

    // Bottom box, then a row of the row picker: attached at that row.
    placement->setCurrentIndex(0);
    emit placement->activated(0);
    QCOMPARE(newsBarJson(form->addInputValue()).value(QStringLiteral("placement")).toString(), QStringLiteral("bottom"));
    auto* rows = form->findChild<ui::NewsBarRowPicker*>();
    QVERIFY(rows);
    QTest::mouseClick(rows->button(news::AttachRow::B), Qt::LeftButton);
    QCOMPARE(placement->currentText(), QStringLiteral("티커 붙임 (전체 폭)"));
    QJsonObject object = newsBarJson(form->addInputValue());
    QCOMPARE(object.value(QStringLiteral("placement")).toString(), QStringLiteral("attached"));
    QCOMPARE(object.value(QStringLiteral("row")).toString(), QStringLiteral("B"));

    // A named palette's colours, and "내 색" while they match keeps the palette.
    const int navy = palette->findData(QStringLiteral("navy"));
    QVERIFY(navy > 0);
    palette->setCurrentIndex(navy);
    emit palette->activated(navy);
    news::NewsBarColours expected;
    QVERIFY(news::barPaletteColours(QStringLiteral("navy"), &expected));
    object = newsBarJson(form->addInputValue());
    QVERIFY(!object.value(QStringLiteral("colours")).toObject().isEmpty());
    palette->setCurrentIndex(palette->count() - 1);
    emit palette->activated(palette->count() - 1);
    QCOMPARE(palette->currentData().toString(), QStringLiteral("navy"));

    // A design the reader rejects leaves the page as it was.
    const QString before = form->addInputValue();
    auto* gallery = form->findChild<ui::NewsBarGallery*>();
    QVERIFY(gallery);
    emit gallery->designChosen(QJsonObject{{QStringLiteral("template"), QStringLiteral("no-such-style")}});
    QCOMPARE(form->addInputValue(), before);
    // A good one is taken.
    emit gallery->designChosen(QJsonObject{{QStringLiteral("template"), QStringLiteral("pill")},
                                           {QStringLiteral("placement"), QStringLiteral("attached")}});
    QCOMPARE(newsBarJson(form->addInputValue()).value(QStringLiteral("template")).toString(), QStringLiteral("pill"));
}

void TestNewsInputPages::typeIcons()
{
    const QImage bar = ui::newsgfxui::typeIcon(true, Qt::white);
    const QImage quote = ui::newsgfxui::typeIcon(false, Qt::white);
    QCOMPARE(bar.size(), QSize(24, 24));
    QCOMPARE(quote.size(), QSize(24, 24));
    QVERIFY(bar != quote);
    // The news bar's filled bottom band and tag; the quote's tail below its box.
    QCOMPARE(qAlpha(bar.pixel(12, 21)), 255);
    QCOMPARE(qAlpha(bar.pixel(6, 6)), 255);
    QCOMPARE(qAlpha(bar.pixel(12, 15)), 0);
    QCOMPARE(qAlpha(quote.pixel(8, 9)), 255);
    QVERIFY(qAlpha(quote.pixel(7, 20)) > 0);
    QCOMPARE(qAlpha(quote.pixel(16, 21)), 0);
    QCOMPARE(qAlpha(quote.pixel(0, 0)), 0);
}

void TestNewsInputPages::quoteMenu()
{
    test::Rig& rig = *rig_;
    QVERIFY(rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Quote|Template=article")).ok);
    const QUuid key = rig.engine.lastAddedKey();
    Calls calls(rig.engine);
    QWidget parent;
    std::unique_ptr<QMenu> menu(ui::newsgfxui::inputMenu(&parent, rig.engine, *rig.engine.input(key)));
    QCOMPARE(menu->parent(), &parent);
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(texts, (QStringList{QStringLiteral("인용 편집..."), QStringLiteral("-"), QStringLiteral("다음 단계"),
                                 QStringLiteral("이전 단계"), QStringLiteral("처음으로"), QStringLiteral("자동 넘김")}));
    QAction* autoAdvance = menu->actions().at(5);
    QVERIFY(autoAdvance->isCheckable());
    QVERIFY(!autoAdvance->isChecked());
    QVERIFY(!menu->actions().at(2)->isCheckable());
    menu->actions().at(4)->trigger();
    autoAdvance->trigger();
    QCOMPARE(calls.sent, (QList<QPair<QString, QString>>{{QStringLiteral("QuoteStep"), QStringLiteral("first")},
                                                         {QStringLiteral("QuoteAuto"), QString()}}));
    QVERIFY(rig.engine.input(key)->quote.autoPage);
    // Built again, the mark follows the input.
    menu.reset(ui::newsgfxui::inputMenu(&parent, rig.engine, *rig.engine.input(key)));
    QVERIFY(menu->actions().at(5)->isChecked());
    // The first entry opens the quote editor.
    menu->actions().at(0)->trigger();
    QTRY_VERIFY(topLevel(QStringLiteral("quoteEditor")) || QApplication::activeModalWidget());
}

void TestNewsInputPages::newsBarMenu()
{
    test::Rig& rig = *rig_;
    const QUuid key = rig.add(QStringLiteral("Bar"), InputType::NewsBar);
    rig.item(key).newsBar.items = {test::headline(QStringLiteral("h1"), QStringLiteral("하나")),
                                  test::headline(QStringLiteral("h2"), QStringLiteral("둘"))};
    rig.item(key).newsBar.breaking = true;
    rig.engine.changed(true);
    Calls calls(rig.engine);
    QWidget parent;
    std::unique_ptr<QMenu> menu(ui::newsgfxui::inputMenu(&parent, rig.engine, *rig.engine.input(key)));
    QStringList texts;
    QList<int> checks;
    for (QAction* action : menu->actions()) {
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        checks << (action->isCheckable() ? int(action->isChecked()) : -1);
    }
    QCOMPARE(texts, (QStringList{QStringLiteral("뉴스 바 편집..."), QStringLiteral("-"), QStringLiteral("다음 헤드라인"),
                                 QStringLiteral("이전 헤드라인"), QStringLiteral("헤드라인 보이기"),
                                 QStringLiteral("속보"), QStringLiteral("티커 보이기")}));
    QCOMPARE(checks, (QList<int>{-1, -1, -1, -1, 1, 1, 1}));
    for (int i : {2, 3, 4, 5, 6})
        menu->actions().at(i)->trigger();
    QStringList functions;
    for (const auto& call : calls.sent)
        functions << call.first;
    QCOMPARE(functions, (QStringList{QStringLiteral("HeadlineNext"), QStringLiteral("HeadlinePrevious"),
                                     QStringLiteral("HeadlineInOut"), QStringLiteral("HeadlineBreakingOnOff"),
                                     QStringLiteral("TickerOnOff")}));
    const news::NewsBarSettings& bar = rig.engine.input(key)->newsBar;
    QVERIFY(!bar.headlineIn);
    QVERIFY(!bar.breaking);
    QVERIFY(!bar.partTicker);
    // The first entry opens the news bar editor with its input settings button.
    menu->actions().at(0)->trigger();
    auto* editor = qobject_cast<ui::NewsBarEditor*>(topLevel(QStringLiteral("newsBarEditor")));
    QVERIFY(editor);
    QCOMPARE(editor->key(), key);
}

void TestNewsInputPages::afterAdding()
{
    test::Rig& rig = *rig_;
    QVERIFY(rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Quote|Template=sns")).ok);
    // Another kind than the input's: nothing.
    ui::newsgfxui::afterInputAdded(rig.engine, QStringLiteral("NewsBar|Json="), nullptr);
    QVERIFY(!topLevel(QStringLiteral("quoteEditor")));
    QVERIFY(!topLevel(QStringLiteral("newsBarEditor")));
    ui::newsgfxui::afterInputAdded(rig.engine, QStringLiteral("Colour|#000000"), nullptr);
    QVERIFY(!topLevel(QStringLiteral("quoteEditor")));
    // The kind in lower case still opens the quote editor.
    ui::newsgfxui::afterInputAdded(rig.engine, QStringLiteral(" quote |Template=sns"), nullptr);
    QWidget* quote = topLevel(QStringLiteral("quoteEditor"));
    QVERIFY(quote);
    QCOMPARE(qobject_cast<ui::QuoteEditor*>(quote)->key(), rig.engine.lastAddedKey());

    // A news bar opens its editor.
    QWidget parent;
    ui::InputForm* form = ui::newsgfxui::createNewsBarForm(&parent);
    const QString value = form->addInputValue();
    QVERIFY(rig.engine.dispatch(QStringLiteral("AddInput"), QString(), value).ok);
    ui::newsgfxui::afterInputAdded(rig.engine, value, nullptr);
    auto* bar = qobject_cast<ui::NewsBarEditor*>(topLevel(QStringLiteral("newsBarEditor")));
    QVERIFY(bar);
    QCOMPARE(bar->key(), rig.engine.lastAddedKey());
    QVERIFY(bar->findChild<QPushButton*>(QStringLiteral("inputSettingsButton")));
}

QTEST_MAIN(TestNewsInputPages)
#include "tst_newsinputpages.moc"
