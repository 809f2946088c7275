// The title entries of the main window's menus offscreen over an engine with
// the titles and extras areas: the "타이틀" submenu by family (an "&" in a
// family or template name shown as itself, no empty family), a template
// entry adding a title and opening the one editor on it, "더 보기...", the
// step after the add-input dialog (a title in any letter case, anything
// else to the news windows), and the tools menu.
#include "news/core/newswindows.h"
#include "titles/titlelibrary.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/panelcontext.h"
#include "ui/titles/tests/titleuitest.h"
#include "ui/titles/titleeditor.h"
#include "ui/titles/titleui.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

using namespace tolv;
using test::CallSpy;
using test::TitleUiRig;
using ui::TitleEditor;

namespace {

// Gives a family and a template names with an ampersand.
class AmpersandTranslator : public QTranslator {
public:
    // Both context and source text have to match, so the same words elsewhere stay as they are.
    // For everything else the null string tells Qt that there is no translation, and the source
    // text is used.
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        const QString text = QString::fromUtf8(source);
        if (QLatin1String(context) == QLatin1String("TitleFamilies") && text == QStringLiteral("토크·예능"))
            return QStringLiteral("Talk & Shows");
        if (QLatin1String(context) == QLatin1String("BuiltinTitles") && text == QStringLiteral("띠 자막"))
            return QStringLiteral("News & Weather");
        return QString();
    }
    // The base class reports empty while no translation file is loaded. Qt would then report the
    // installation as failed and send no language change event.
    bool isEmpty() const override { return false; }
};

// Keeps the values passed on to the news windows, in order, so a test can tell which ones were
// forwarded and that they arrived whole.
struct NewsSteps final : ui::NewsInputAdded {
    QStringList values;
    void afterInputAdded(Engine&, const QString& value, QWidget*) override { values.append(value); }
};

// Relies on the title submenu being the last entry added. The menu must not be empty, and the
// result is null when its last entry has no submenu.
QMenu* titleMenu(QMenu& menu)
{
    QAction* last = menu.actions().last();
    return last->menu();
}

} // namespace

class TitleMenusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Installed before the rest of the setup, so a name that is looked up once and then kept
        // is already the translated one.
        QCoreApplication::installTranslator(&translator_);
        QVERIFY(test::prepareTitleUiTest());
    }
    // Runs after each test function, also when a failed check returned early, so no editor is
    // still current when the next test starts. Deleting null does nothing.
    void cleanup() { delete TitleEditor::current(); }

    void families();
    void templateEntries();
    void afterInputAdded();
    void toolsMenu();

private:
    // A member because the application keeps only a pointer to it; it has to live through all the
    // tests.
    AmpersandTranslator translator_;
};

void TitleMenusTest::families()
{
    TitleUiRig rig;
    ui::PanelContext context(rig.engine);
    QWidget window;
    QMenu menu;
    // An entry of the caller's own, to show that the title menu is appended after what is already
    // there.
    menu.addAction(QStringLiteral("before"));
    int more = 0;
    ui::titleui::addTitleMenu(&menu, context, &window, [&more] { ++more; });
    QCOMPARE(menu.actions().size(), 2);
    QMenu* titles = titleMenu(menu);
    QVERIFY(titles);
    QCOMPARE(titles->title(), QStringLiteral("타이틀"));

    // One submenu per family that has templates, in family order, each with
    // its templates in built-in order.
    QList<QAction*> entries = titles->actions();
    QVERIFY(entries.size() >= 3);
    QCOMPARE(entries.last()->text(), QStringLiteral("더 보기..."));
    QVERIFY(entries.at(entries.size() - 2)->isSeparator());
    // Cuts the separator and the last entry off this copy of the list, leaving the family
    // submenus; the menu itself is unchanged.
    entries.resize(entries.size() - 2);
    QStringList expectedFamilies;
    QList<QStringList> expectedNames;
    for (const QString& family : titles::families()) {
        QStringList names;
        for (const TitleTemplate& tpl : titles::builtInTemplates()) {
            // Menus take a single "&" as the mark for a shortcut letter and show "&&" as one "&".
            // The copy is needed because replace() changes the string it is called on.
            if (titles::familyOf(tpl) == family)
                names.append(QString(tpl.name).replace(QStringLiteral("&"), QStringLiteral("&&")));
        }
        // A family without templates gets no submenu, so it must not be expected either.
        if (names.isEmpty())
            continue;
        expectedFamilies.append(QString(titles::familyName(family)).replace(QStringLiteral("&"), QStringLiteral("&&")));
        expectedNames.append(names);
    }
    QStringList shownFamilies;
    QList<QStringList> shownNames;
    for (QAction* entry : entries) {
        QVERIFY(entry->menu());
        QVERIFY(!entry->menu()->actions().isEmpty());
        shownFamilies.append(entry->menu()->title());
        QStringList names;
        for (QAction* action : entry->menu()->actions())
            names.append(action->text());
        shownNames.append(names);
    }
    QCOMPARE(shownFamilies, expectedFamilies);
    QCOMPARE(shownNames, expectedNames);
    // An ampersand stays itself, in a family and in a template name.
    QVERIFY(shownFamilies.contains(QStringLiteral("Talk && Shows")));
    // Holds only while the renamed template is the first one of the first family shown. Reordering
    // the built-in templates or the families means changing this line.
    QCOMPARE(shownNames.first().first(), QStringLiteral("News && Weather"));

    // Fetched again because the list above lost its last two entries.
    entries = titles->actions();
    entries.last()->trigger();
    QCOMPARE(more, 1);
}

void TitleMenusTest::templateEntries()
{
    TitleUiRig rig;
    CallSpy spy(rig.engine);
    ui::PanelContext context(rig.engine);
    QWidget window;
    QMenu menu;
    ui::titleui::addTitleMenu(&menu, context, &window, [] {});
    QAction* first = titleMenu(menu)->actions().first()->menu()->actions().first();
    const TitleTemplate* firstTemplate = nullptr;
    // Finds in the library the template that the first menu entry should stand for. If the first
    // family had no templates, the menu would start with another family and this would stay null,
    // which the check below reports.
    for (const TitleTemplate& tpl : titles::builtInTemplates()) {
        if (!firstTemplate && titles::familyOf(tpl) == titles::families().first())
            firstTemplate = &tpl;
    }
    QVERIFY(firstTemplate);

    first->trigger();
    QCOMPARE(spy.values("AddInput"), QStringList{"Title|" + firstTemplate->id});
    const QUuid added = rig.engine.lastAddedKey();
    QVERIFY(rig.engine.input(added));
    QCOMPARE(rig.engine.input(added)->type, InputType::Title);
    // A QPointer, so that the end of this editor can be seen further down.
    QPointer<TitleEditor> editor = TitleEditor::current();
    QVERIFY(editor);
    QCOMPARE(editor->key(), added.toString(QUuid::WithoutBraces));
    QCOMPARE(editor->parentWidget(), &window);

    // The same template again: a second input, and the one editor moves to it.
    first->trigger();
    QCOMPARE(rig.engine.state().inputs.size(), 2);
    QVERIFY(rig.engine.lastAddedKey() != added);
    // The old editor may go only once the event loop runs, so this waits for it instead of
    // checking at once.
    QTRY_VERIFY(editor.isNull());
    QVERIFY(TitleEditor::current());
    QCOMPARE(TitleEditor::current()->key(), rig.engine.lastAddedKey().toString(QUuid::WithoutBraces));

    // Typed text reaches the input's first text field.
    auto* text = TitleEditor::current()->findChild<QPlainTextEdit*>(QStringLiteral("titleText"));
    // Selecting everything first makes the typing replace the template's own text; otherwise the
    // field would hold both.
    text->selectAll();
    QTest::keyClicks(text, QStringLiteral("Breaking"));
    const TitleData& data = rig.engine.input(rig.engine.lastAddedKey())->titleData;
    QCOMPARE(data.fields.first().text, QStringLiteral("Breaking"));

    // An entry whose window is gone does nothing.
    const qsizetype before = spy.sent.size();
    auto* gone = new QWidget;
    QMenu other;
    ui::titleui::addTitleMenu(&other, context, gone, [] {});
    QAction* orphan = titleMenu(other)->actions().first()->menu()->actions().first();
    // Destroyed after the menu was built but before the entry is triggered, so the entry must
    // notice that its window is gone; a plain pointer would dangle here.
    delete gone;
    orphan->trigger();
    // Counts calls of every kind, so the entry may not even add the input.
    QCOMPARE(spy.sent.size(), before);
}

void TitleMenusTest::afterInputAdded()
{
    TitleUiRig rig;
    ui::PanelContext context(rig.engine);
    QWidget window;
    // Without the news windows a value that is not a title does nothing.
    QVERIFY(ui::callFunction(rig.engine, QStringLiteral("AddInput"), QString(), QStringLiteral("Blank")).ok);
    ui::titleui::afterInputAdded(context, QStringLiteral("Blank"), &window);
    QVERIFY(!TitleEditor::current());

    NewsSteps news;
    context.provide<ui::NewsInputAdded>(&news);
    // Each round adds an input and expects the editor on that newest one, so the second value also
    // shows the editor moving on, with the type recognised in mixed case.
    for (const QString& value : {QStringLiteral("Title|tolv.strip"), QStringLiteral("tItLe|tolv.strip")}) {
        QVERIFY(ui::callFunction(rig.engine, QStringLiteral("AddInput"), QString(), value).ok);
        ui::titleui::afterInputAdded(context, value, &window);
        QVERIFY(TitleEditor::current());
        QCOMPARE(TitleEditor::current()->key(), rig.engine.lastAddedKey().toString(QUuid::WithoutBraces));
    }
    QVERIFY(news.values.isEmpty());
    // Closed here so that the last check can show that the news value opened no title editor.
    delete TitleEditor::current();
    // No input is added for this value: the text alone decides where it goes, and it is passed on
    // unsplit.
    ui::titleui::afterInputAdded(context, QStringLiteral("QuoteCard|x"), &window);
    QCOMPARE(news.values, QStringList{"QuoteCard|x"});
    QVERIFY(!TitleEditor::current());
}

void TitleMenusTest::toolsMenu()
{
    TitleUiRig rig;
    ui::PanelContext context(rig.engine);
    QWidget window;
    window.resize(400, 560);
    auto* anchor = new QPushButton(QStringLiteral("tools"), &window);
    // The button sits low in the window because the menu is expected to open above it.
    anchor->move(100, 450);
    window.show();
    QStringList enabled;
    QStringList disabled;
    QPoint bottomLeft;
    bool shown = false;
    // showToolsMenu() returns only after the menu has closed, so the inspection is queued
    // beforehand and runs inside the menu's own event loop.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // A failed QVERIFY in here leaves only the lambda, so this flag tells the test function
        // whether the menu was really seen.
        shown = true;
        for (QAction* action : menu->actions())
            (action->isEnabled() ? enabled : disabled).append(action->text());
        // QRect's bottom is the last row inside it, hence the extra 1: a menu at y 200 with height
        // 250 has its bottom at 449, and the button's top edge is at 450.
        bottomLeft = menu->geometry().bottomLeft() + QPoint(0, 1);
        // Ends the menu's event loop; without it the call below would keep waiting.
        menu->close();
    });
    ui::titleui::showToolsMenu(anchor, context, &window);
    QVERIFY(shown);
    // Both lists keep the menu's order, so these comparisons check the order within each group as
    // well as the texts.
    QCOMPARE(enabled, QStringList{"데이터 소스 관리자"});
    QCOMPARE(disabled,
             (QStringList{"트리거 관리자", "오디오 버스 관리자", "소셜", "타이틀 디자이너", "비디오 도구",
                          "미디어 변환기", "진단", "브라우저에서 웹 컨트롤러 열기"}));
    QCOMPARE(bottomLeft, anchor->mapToGlobal(QPoint(0, 0)));
}

QTEST_MAIN(TitleMenusTest)
#include "tst_titlemenus.moc"
