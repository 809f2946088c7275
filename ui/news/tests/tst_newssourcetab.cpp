// The news source tab and its mask designer offscreen, driven with real
// clicks, keys and drags over an engine with the news area: what each field,
// choice and mask edit sends with SourceSet (read from the engine's executed
// calls), what the engine then stores, and what the page and the overlay
// show after the engine changed.
#include "engine/tests/enginefixture.h"
#include "i18n/fonts.h"
#include "news/core/newsarea.h"
#include "news/core/text/newstext.h"
#include "news/core/sourcelabel.h"
#include "news/core/tests/newsareas.h"
#include "ui/news/maskdesigner.h"
#include "ui/news/newssourcetab.h"
#include "ui/news/tests/typing.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

using namespace tolv;
using news::SourceMask;
using ui::MaskDesigner;
using ui::NewsSourceTab;

namespace {

// The tests compare these strings whole with what the page shows, so changing a single word in the
// page's texts means changing it here too.
const QString kNoLabel = QStringLiteral("(화면에 출처 표시 없음)");
// Expected for a video whose kind is "none", even when a provider is filled in; a camera without a
// kind gets no warning.
const QString kMissingSource = QStringLiteral("출처가 없습니다: 이 영상을 송출하면 상태 줄에 경고가 뜹니다.");
const QString kAiHidden = QStringLiteral("AI 생성 표시를 숨겼습니다 (운영자 확인).");
const QString kAiShows = QStringLiteral("AI 생성 표시는 늘 보입니다. 숨기려면 확인을 거칩니다.");
const QString kDateMessage = QStringLiteral("날짜는 YYYY-MM-DD, YYYY-MM 또는 YYYY로 적습니다.");

// A shown window with the tab over a 648 x 368 picture view: the picture
// area is 640 x 360 at (4, 4) for the 1920 x 1080 master.
struct Page {
    // Members are destroyed in reverse order, so the window goes before the rig: the tab built on
    // rig.engine is gone while the engine still exists. Moving the rig below the window would turn
    // that round.
    test::Rig rig;
    QUuid key;
    // Owns the tab and the picture once the layout has taken them in, which is why the two raw
    // pointers below are never deleted by Page.
    QWidget window;
    QWidget* picture = nullptr;
    NewsSourceTab* tab = nullptr;
    // Holds refused calls as well as accepted ones, so a size check counts attempts and not
    // changes.
    QStringList sent; // the values of the page's SourceSet calls, in order
    QStringList refused; // their messages when refused
    int questions = 0;
    bool answer = false;

    explicit Page(InputType type = InputType::Video, const QList<SourceMask>& masks = {})
    {
        // The masks go straight into the engine's item before the tab is built. No SourceSet is
        // made for them, so a test starts with masks on the page and an empty list of sent calls.
        key = rig.add(QStringLiteral("Clip"), type);
        rig.item(key).news.source.masks = masks;
        // The window is the context object, so the connection cannot outlive it.
        QObject::connect(&rig.engine, &Engine::functionExecuted, &window,
                         [this](const FunctionCall& call, const FunctionResult& result) {
                             // The page calls as the operator; the test's own calls come from outside.
                             if (call.function == QLatin1String("SourceSet") && call.origin == Origin::Operator) {
                                 // Recorded before the result is looked at: a refused call appears
                                 // here and its message in the other list.
                                 sent.append(call.value);
                                 if (!result.ok)
                                     refused.append(result.message);
                             }
                         });
        auto* layout = new QVBoxLayout(&window);
        picture = new QWidget;
        picture->setFixedSize(648, 368);
        tab = new NewsSourceTab(rig.engine, key, picture, nullptr);
        // Answers the page's confirmation without a dialog that would wait for a person. The
        // lambda reads the answer when it is asked, so a test can change it between two choices on
        // the same page.
        tab->setQuestion([this](QWidget*, const QString&, const QString&) {
            ++questions;
            return answer;
        });
        layout->addWidget(tab);
        layout->addWidget(picture);
        window.show();
        window.activateWindow();
        // Keyboard focus needs an active window; without the wait, the focus checks and the edits
        // sent on leaving a field would depend on timing. A failure here leaves only the
        // constructor, and the test's own body still runs.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    // A focused field sends its edit as the window closes: by then the lists
    // it would be recorded in are gone, so the recording ends first.
    ~Page() { QObject::disconnect(&rig.engine, nullptr, &window, nullptr); }

    template <class T> T* find(const char* name) const
    {
        // Looks up by object name and type together: the right name on a widget of another class
        // also gives null. The warning names the widget before the caller uses the pointer.
        T* widget = tab->findChild<T*>(QLatin1String(name));
        if (!widget)
            qWarning("no %s", name);
        return widget;
    }
    // Reads what the engine has stored, not what the page shows. The reference points into the
    // engine's item, so take it again after a change instead of keeping an element of its lists.
    const news::SourceInfo& source() { return rig.item(key).news.source; }
    FunctionResult set(const QString& json)
    {
        // Only the fields named in the JSON change. The call does not carry the operator's origin,
        // so it never shows up in the sent list, and a test can tell the page's own calls from its
        // setup.
        return rig.engine.dispatch(QStringLiteral("SourceSet"), key.toString(QUuid::WithoutBraces), json);
    }
    QJsonObject lastSent() const
    {
        // Parsed into an object so that a comparison does not depend on the order of the keys; an
        // empty object when nothing was sent.
        return sent.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(sent.last().toUtf8()).object();
    }
    // Types into a field that has the focus, then presses Enter.
    void type(QLineEdit* edit, const QString& text)
    {
        // The click is what gives the field the focus, and it takes the focus from the field used
        // before, which then sends its own text.
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        // The old text is deleted on its own because the new text may be empty. Typing nothing
        // over a selection would leave the old text standing, and the "empty clears" date would
        // not be tested.
        QTest::keyClick(edit, Qt::Key_Delete);
        test::typeText(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Chooses a combo box entry by its id with the keyboard.
    void choose(QComboBox* combo, const QString& id)
    {
        const int target = combo->findData(id);
        // An unknown id gives -1, which would otherwise be walked towards with Up.
        QVERIFY(target >= 0);
        // Focus is set directly, since a click would open the combo's list.
        combo->setFocus();
        // As many steps as it takes from here; a page that puts the combo
        // back does not get more.
        const int from = combo->currentIndex();
        // Each key press is a choice of its own, so the entries on the way are sent too: from
        // "none" (0) to "cctv" (7) makes seven calls, the first of them "footage". Start and count
        // are fixed before the loop, so a combo put back midway cannot prolong it.
        for (int step = 0; step < std::abs(target - from); ++step)
            QTest::keyClick(combo, from < target ? Qt::Key_Down : Qt::Key_Up);
    }
    // Sets a spin box with the keyboard and Enter.
    void enter(QAbstractSpinBox* box, const QString& text)
    {
        QTest::mouseClick(box, Qt::LeftButton);
        // With everything selected, the typed text replaces the number along with any suffix or
        // special text. The value counts only at Enter, as the position and size boxes do not
        // track the keyboard.
        box->selectAll();
        test::typeText(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    MaskDesigner* designer() const { return tab->designer(); }
    // The overlay point of a place in the picture, in fractions.
    QPoint at(double x, double y) const { return QPoint(4 + int(x * 640), 4 + int(y * 360)); }
    // The number of steps is the number of mouse moves sent, which matters where every move makes
    // a call.
    void drag(QPointF from, QPointF to, Qt::KeyboardModifiers keys = {}, int steps = 1)
    {
        const QPoint start = at(from.x(), from.y());
        const QPoint end = at(to.x(), to.y());
        // The modifiers go with the press and the release only, as QTest's mouse move takes none.
        // The overlay therefore has to settle at the press whether a drag moves or sizes.
        QTest::mousePress(designer(), Qt::LeftButton, keys, start);
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(designer(), start + (end - start) * i / steps);
        QTest::mouseRelease(designer(), Qt::LeftButton, keys, end);
    }
};

// Everything but the place keeps the defaults: a mosaic rectangle that is switched on and has no
// name. The tests rely on this when they compare whole masks, as with the one the add button
// makes.
SourceMask maskAt(double x, double y, double w, double h)
{
    SourceMask mask;
    mask.x = x;
    mask.y = y;
    mask.w = w;
    mask.h = h;
    return mask;
}

// For typed values, where a percentage becomes a fraction and may differ in the last bits. Places
// set with the mouse are whole pixels and need the wider 0.003.
bool near(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

} // namespace

// Qt Test runs the private slots in the order declared, with initTestCase once before the others.
// A slot ending in _data fills the table for the test of the same name, which then runs once per
// row. Every test builds its own Page, so none depends on what an earlier one left behind.
class NewsSourceTabTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void layoutAndChoices();
    void textFieldsSendOnEnter_data();
    void textFieldsSendOnEnter();
    void dates_data();
    void dates();
    void focusedFieldKept();
    void choicesSend();
    void labelPreviewAndWarnings_data();
    void labelPreviewAndWarnings();
    void labelPictureWidth();
    void hidingAnAiLabel();
    void refusalsAndAMissingInput();
    void designerFollowsThePage();

    void drawingMasks_data();
    void drawingMasks();
    void pickingOverlappingMasks();
    void movingAndSizing_data();
    void movingAndSizing();
    void maskBoxes_data();
    void maskBoxes();
    void addingAndDeleting();
    void maskList();
    void solidColourAndDefaultStrength();
};

void NewsSourceTabTest::initTestCase()
{
    // Done before the first page exists: text widths depend on the fonts, and labelPictureWidth
    // measures a drawn label against a limit in pixels.
    fonts::ensureBundled();
    theme::apply(*qApp);
}

void NewsSourceTabTest::layoutAndChoices()
{
    Page page;
    QCOMPARE(page.tab->objectName(), QStringLiteral("newsSourceTab"));
    QCOMPARE(page.tab->height(), 310);
    QComboBox* kind = page.find<QComboBox>("newsSourceKind");
    QStringList ids;
    for (int i = 0; i < kind->count(); ++i)
        ids.append(kind->itemData(i).toString());
    // The order counts as well as the ids, because choose() steps through neighbours.
    // refusalsAndAMissingInput needs "ai" right after "staged" so that one key press leads from
    // one to the other.
    QCOMPARE(ids, QStringList({"none", "footage", "courtesy", "source", "reenactment", "staged", "ai", "cctv", "viewer"}));
    QCOMPARE(kind->itemText(0), QStringLiteral("없음"));
    QCOMPARE(kind->itemText(6), QStringLiteral("AI 생성"));
    QCOMPARE(page.find<QLineEdit>("newsSourceProvider")->maxLength(), 16);
    QCOMPARE(page.find<QLineEdit>("newsSourceDate")->width(), 130);
    QCOMPARE(page.find<QLineEdit>("newsSourceDateText")->maxLength(), 24);
    QComboBox* style = page.find<QComboBox>("newsSourceDateStyle");
    QCOMPARE(style->itemData(3).toString(), QStringLiteral("custom"));
    QComboBox* mode = page.find<QComboBox>("newsSourceLabelMode");
    QCOMPARE(mode->itemText(0), QStringLiteral("자동 (종류가 있으면)"));
    QCOMPARE(page.find<QListWidget>("newsSourceMasks")->height(), 92);
    QCOMPARE(page.find<QDoubleSpinBox>("newsMaskX")->width(), 84);
    // With tracking on, typing 30 would already send a value at the 3.
    QVERIFY(!page.find<QDoubleSpinBox>("newsMaskW")->keyboardTracking());
    // A strength of 0 is shown as a word instead of a number; solidColourAndDefaultStrength checks
    // that it is then left out of the call.
    QCOMPARE(page.find<QSpinBox>("newsMaskStrength")->text(), QStringLiteral("기본"));
    // No masks: nothing selected and the mask controls off, the add buttons on.
    QCOMPARE(page.tab->selectedMask(), -1);
    QVERIFY(!page.find<QComboBox>("newsMaskStyle")->isEnabled());
    QVERIFY(!page.find<QPushButton>("newsMaskDelete")->isEnabled());
    QVERIFY(page.find<QPushButton>("newsMaskAddRect")->isEnabled());
    // Building the page and filling its widgets must not count as an edit, or opening it would
    // already send calls.
    QVERIFY(page.sent.isEmpty());
}

void NewsSourceTabTest::textFieldsSendOnEnter_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // The blanks around the name show the split of work: the page sends them and the engine
    // removes them.
    QTest::newRow("provider") << "newsSourceProvider" << "provider" << " 서울시청 " << "서울시청";
    QTest::newRow("author") << "newsSourceAuthor" << "author" << "김기자" << "김기자";
    QTest::newRow("url") << "newsSourceUrl" << "url" << "https://example.org/a" << "https://example.org/a";
    QTest::newRow("custom date") << "newsSourceDateText" << "dateText" << "지난 여름" << "지난 여름";
}

void NewsSourceTabTest::textFieldsSendOnEnter()
{
    QFETCH(QString, field);
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Page page;
    // The custom date field is disabled under any other date style, and a disabled field takes no
    // typing. The other rows are not affected by the setting.
    QVERIFY(page.set(R"({"dateStyle":"custom"})").ok);
    QLineEdit* edit = page.find<QLineEdit>(field.toLatin1().constData());
    QVERIFY(edit->isEnabled());
    page.type(edit, typed);
    // The edit's text as typed; the engine trims it.
    QCOMPARE(page.sent, QStringList{QJsonDocument(QJsonObject{{key, typed}}).toJson(QJsonDocument::Compact)});
    // Reading the stored source back as JSON lets the one key column serve both the sent call and
    // the stored value.
    const QJsonObject json = news::sourceToJson(page.source());
    QCOMPARE(json.value(key).toString(), stored);
    // Enter again, nothing changed: sent again.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(page.sent.size(), 2);
    // Also shows that a focused field is not rewritten with the stored text: in the provider row
    // the second call still has the blanks the engine trimmed after the first.
    QCOMPARE(page.sent.at(1), page.sent.at(0));
}

void NewsSourceTabTest::dates_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("sentDate");
    // The page rewrites a date before sending it: other separators become hyphens and a
    // single-digit month or day is padded, so 2025.3 leaves as 2025-03.
    QTest::newRow("year and month with a full stop") << "2025.3" << true << "2025-03";
    QTest::newRow("slashes") << "2024/3/5" << true << "2024-03-05";
    QTest::newRow("year") << "2023" << true << "2023";
    QTest::newRow("empty clears") << "" << true << "";
    // Has the right form but no such month. The page turns it down itself, without asking the
    // engine.
    QTest::newRow("month 13") << "2025-13" << false << "";
    QTest::newRow("words") << "last year" << false << "";
}

void NewsSourceTabTest::dates()
{
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    QFETCH(QString, sentDate);
    Page page;
    // Starts from a stored date, so that clearing has something to remove and a rejected entry has
    // something to leave alone.
    QVERIFY(page.set(R"({"date":"2020-01-02"})").ok);
    page.sent.clear();
    QLineEdit* date = page.find<QLineEdit>("newsSourceDate");
    QCOMPARE(date->text(), QStringLiteral("2020-01-02"));
    page.type(date, typed);
    if (!valid) {
        // Nothing may reach the engine here: the border and the message are the page's own, and
        // the stored date stays.
        QVERIFY(page.sent.isEmpty());
        QCOMPARE(date->styleSheet(), QStringLiteral("QLineEdit { border: 1px solid #b3261e; }"));
        QCOMPARE(page.tab->warningText(), kDateMessage);
        QCOMPARE(news::sourceDateText(page.source().date), QStringLiteral("2020-01-02"));
        // The next valid date takes the border away.
        page.type(date, QStringLiteral("2021"));
        QVERIFY(date->styleSheet().isEmpty());
        // The only call so far, so the rejected text was not sent later either.
        QCOMPARE(page.sent, QStringList{R"({"date":"2021"})"});
        return;
    }
    QCOMPARE(page.sent, QStringList{QStringLiteral(R"({"date":"%1"})").arg(sentDate)});
    QCOMPARE(news::sourceDateText(page.source().date), sentDate);
    // Unlike a name being typed, an accepted date is replaced in the field by its rewritten form
    // while the field still has the focus.
    QCOMPARE(date->text(), sentDate);
    // And after the focus moved on and the engine changed again.
    QTest::mouseClick(page.find<QLineEdit>("newsSourceAuthor"), Qt::LeftButton);
    QVERIFY(page.set(R"({"author":"x"})").ok);
    // The author's change refreshes the whole page, which must neither bring back the typed form
    // nor lose the date.
    QCOMPARE(date->text(), sentDate);
    QVERIFY(date->styleSheet().isEmpty());
}

void NewsSourceTabTest::focusedFieldKept()
{
    Page page;
    QLineEdit* provider = page.find<QLineEdit>("newsSourceProvider");
    QLineEdit* author = page.find<QLineEdit>("newsSourceAuthor");
    QTest::mouseClick(provider, Qt::LeftButton);
    test::typeText(provider, QStringLiteral("반쯤"));
    // Guards the steps below: without the focus the field would simply follow the engine, and the
    // test would be checking something else.
    QVERIFY(provider->hasFocus());
    // Another window changes the source: the unfocused field follows, the
    // focused one keeps what is being typed.
    QVERIFY(page.set(R"({"provider":"다른 곳","author":"박기자"})").ok);
    QCOMPARE(provider->text(), QStringLiteral("반쯤"));
    QCOMPARE(author->text(), QStringLiteral("박기자"));
    // Another control of the page changes the source: the same.
    page.choose(page.find<QComboBox>("newsSourceKind"), QStringLiteral("footage"));
    QCOMPARE(page.source().kind, news::SourceKind::Footage);
    QTest::mouseClick(provider, Qt::LeftButton);
    // Nothing is selected after the click, so the new syllable is added to the text already there.
    test::typeText(provider, QStringLiteral("더"));
    QVERIFY(page.set(R"({"author":"최기자"})").ok);
    QCOMPARE(provider->text(), QStringLiteral("반쯤더"));
    // Leaving the field sends it.
    page.sent.clear();
    QTest::mouseClick(author, Qt::LeftButton);
    // Exactly one call: leaving the field sends the finished text, not one call per key.
    QCOMPARE(page.sent, QStringList{R"({"provider":"반쯤더"})"});
    QCOMPARE(page.source().provider, QStringLiteral("반쯤더"));
}

void NewsSourceTabTest::choicesSend()
{
    Page page;
    // The walk to "cctv" passes "ai", which the engine accepts here because the label mode is
    // still "auto"; refusalsAndAMissingInput shows the refusal when it is "hide".
    page.choose(page.find<QComboBox>("newsSourceKind"), QStringLiteral("cctv"));
    page.choose(page.find<QComboBox>("newsSourceDateStyle"), QStringLiteral("relative"));
    page.choose(page.find<QComboBox>("newsSourceLabelMode"), QStringLiteral("show"));
    QCOMPARE(page.sent.first(), QStringLiteral(R"({"kind":"footage"})")); // stepped through with Down
    QVERIFY(page.sent.contains(R"({"kind":"cctv"})"));
    QVERIFY(page.sent.contains(R"({"dateStyle":"relative"})"));
    QCOMPARE(page.sent.last(), QStringLiteral(R"({"label":"show"})"));
    QCOMPARE(page.source().kind, news::SourceKind::Cctv);
    QCOMPARE(page.source().dateStyle, news::DateStyle::Relative);
    QCOMPARE(page.source().label, news::LabelMode::Show);
    // The custom date text is open only with the custom style.
    QLineEdit* dateText = page.find<QLineEdit>("newsSourceDateText");
    // The date style is "relative" at this point.
    QVERIFY(!dateText->isEnabled());
    page.choose(page.find<QComboBox>("newsSourceDateStyle"), QStringLiteral("custom"));
    QVERIFY(dateText->isEnabled());
    // The engine changes: the combos follow and send nothing back.
    page.sent.clear();
    // Filling the combos from the engine changes their current entry just as a choice does. If the
    // page took that for a choice, it would answer every engine change with a SourceSet of its
    // own.
    QVERIFY(page.set(R"({"kind":"viewer","dateStyle":"hidden","label":"auto"})").ok);
    QCOMPARE(page.find<QComboBox>("newsSourceKind")->currentData().toString(), QStringLiteral("viewer"));
    QCOMPARE(page.find<QComboBox>("newsSourceDateStyle")->currentData().toString(), QStringLiteral("hidden"));
    QCOMPARE(page.find<QComboBox>("newsSourceLabelMode")->currentData().toString(), QStringLiteral("auto"));
    QVERIFY(page.sent.isEmpty());
}

void NewsSourceTabTest::labelPreviewAndWarnings_data()
{
    QTest::addColumn<InputType>("type");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("warning");
    QTest::newRow("video, no kind, auto") << InputType::Video << "{}" << false << "" << kMissingSource;
    QTest::newRow("camera, no kind, auto") << InputType::Camera << "{}" << false << "" << "";
    // A provider without a kind is not enough in the automatic mode: no label is drawn and the
    // warning stays.
    QTest::newRow("video, provider only, auto")
        << InputType::Video << R"({"provider":"시청"})" << false << "" << kMissingSource;
    // "show" puts the label on screen without a kind, but the source still counts as missing, so
    // label and warning appear together.
    QTest::newRow("video, provider only, show")
        << InputType::Video << R"({"provider":"시청","label":"show"})" << true << "화면에 나가는 글: 시청" << kMissingSource;
    // The label writes the month without its zero: 2024-03 becomes "2024. 3.".
    QTest::newRow("footage with provider and date")
        << InputType::Video << R"({"kind":"footage","provider":"시청","date":"2024-03"})" << true
        << "화면에 나가는 글: 자료화면 시청 · 2024. 3." << "";
    // Hiding the label is not the same as having no source: a kind is set, so no warning appears.
    QTest::newRow("footage hidden") << InputType::Video << R"({"kind":"footage","label":"hide"})" << false << ""
                                    << "";
    QTest::newRow("ai shows") << InputType::Image << R"({"kind":"ai"})" << true << "화면에 나가는 글: AI 생성"
                              << kAiShows;
    // The confirmation has to come in the same call as the hiding, or the engine refuses it.
    QTest::newRow("ai hidden with confirmation")
        << InputType::Video << R"({"kind":"ai","label":"hide","confirmHideAi":true})" << false << "" << kAiHidden;
}

void NewsSourceTabTest::labelPreviewAndWarnings()
{
    QFETCH(InputType, type);
    QFETCH(QString, source);
    QFETCH(bool, picture);
    QFETCH(QString, text);
    QFETCH(QString, warning);
    Page page(type);
    // Set after the page was built, so the preview and the warning come from a refresh and not
    // from the first fill.
    QVERIFY(page.set(source).ok);
    QLabel* preview = page.find<QLabel>("newsSourcePreview");
    QCOMPARE(preview->pixmap().isNull(), !picture);
    // The preview shows either a picture or the notice, never both.
    QCOMPARE(preview->text(), picture ? QString() : kNoLabel);
    QCOMPARE(page.tab->labelPreviewText(), text);
    QCOMPARE(page.tab->warningText(), warning);
}

void NewsSourceTabTest::labelPictureWidth()
{
    Page page;
    QLabel* preview = page.find<QLabel>("newsSourcePreview");
    const news::NewsArea* area = news::newsAreaOf(page.rig.engine);
    // Draws the label anew from the engine's present layout at each call, so it follows the
    // sources set below and gives the width before the preview limits it.
    const auto drawnWidth = [&] {
        return news::renderSourceLabel(area->newsLabelLayout(page.key), news::newsTheme(page.rig.engine),
                                       QSize(1920, 1080))
            .width();
    };
    QVERIFY(page.set(R"({"kind":"cctv"})").ok);
    QVERIFY(drawnWidth() <= 420);
    // A label up to 420 pixels wide is previewed at its own width.
    QCOMPARE(preview->pixmap().width(), drawnWidth());
    QVERIFY(page.set(R"({"kind":"courtesy","provider":"한국방송통신전파진흥원 지역본부","date":"2024-03-05"})").ok);
    // Makes sure this text really is too wide; otherwise the check after it could pass without the
    // limit being reached.
    QVERIFY2(drawnWidth() > 420, qPrintable(QString::number(drawnWidth())));
    QCOMPARE(preview->pixmap().width(), 420);
}

void NewsSourceTabTest::hidingAnAiLabel()
{
    Page page;
    QVERIFY(page.set(R"({"kind":"ai"})").ok);
    QComboBox* mode = page.find<QComboBox>("newsSourceLabelMode");
    page.sent.clear();
    // Answered No: nothing sent, the combo back at the engine's mode.
    page.answer = false;
    // Two steps down from "auto": "show" is sent at once, while "hide" brings up the question and,
    // after No, is not sent.
    page.choose(mode, QStringLiteral("hide")); // through "show", which is sent
    QCOMPARE(page.questions, 1);
    QCOMPARE(page.sent, QStringList{R"({"label":"show"})"});
    // Back to "show" and not to "auto", because the step on the way had already changed the
    // engine.
    QCOMPARE(mode->currentData().toString(), QStringLiteral("show"));
    QCOMPARE(page.source().label, news::LabelMode::Show);
    // Answered Yes: the confirmation travels and the warning says so.
    page.answer = true;
    page.choose(mode, QStringLiteral("hide"));
    QCOMPARE(page.questions, 2);
    // QJsonObject keeps its keys sorted, so confirmHideAi comes before label in the string.
    QCOMPARE(page.sent.last(), QStringLiteral(R"({"confirmHideAi":true,"label":"hide"})"));
    QCOMPARE(page.source().label, news::LabelMode::Hide);
    QVERIFY(page.source().aiHideConfirmed);
    QCOMPARE(page.tab->warningText(), kAiHidden);
    // Another kind hides without a question.
    QVERIFY(page.set(R"({"kind":"footage","label":"auto"})").ok);
    page.choose(mode, QStringLiteral("hide"));
    // Still two: the question belongs to the AI kind, not to hiding as such.
    QCOMPARE(page.questions, 2);
    QCOMPARE(page.source().label, news::LabelMode::Hide);
}

void NewsSourceTabTest::refusalsAndAMissingInput()
{
    Page page;
    // A staged scene may hide its label without a confirmation, which prepares the conflict when
    // the kind changes to "ai".
    QVERIFY(page.set(R"({"kind":"staged","label":"hide"})").ok);
    // The kind "ai" (the next one) while hidden without a confirmation: the
    // engine refuses.
    page.choose(page.find<QComboBox>("newsSourceKind"), QStringLiteral("ai"));
    const QString refusal
        = QStringLiteral("An AI-generated source keeps its label; hiding it needs \"confirmHideAi\": true.");
    QCOMPARE(page.refused.last(), refusal);
    QCOMPARE(page.tab->warningText(), refusal);
    QCOMPARE(page.source().kind, news::SourceKind::Staged);
    QCOMPARE(page.sent, QStringList{R"({"kind":"ai"})"});
    // A value equal to the stored one changes nothing: the message stays.
    page.type(page.find<QLineEdit>("newsSourceProvider"), QString());
    QCOMPARE(page.tab->warningText(), refusal);
    // The next change of the input replaces it.
    QVERIFY(page.set(R"({"provider":"시청"})").ok);
    // Empty and not the missing-source text, because the kind is still "staged".
    QCOMPARE(page.tab->warningText(), QString());

    // The input removed: edits fail with the engine's message, masks do nothing.
    QVERIFY(page.rig.engine.dispatch(QStringLiteral("RemoveInput"), page.key.toString(QUuid::WithoutBraces)).ok);
    page.type(page.find<QLineEdit>("newsSourceAuthor"), QStringLiteral("김"));
    QCOMPARE(page.tab->warningText(),
             QStringLiteral("Input not found: %1").arg(page.key.toString(QUuid::WithoutBraces)));
    // The failed author edit was recorded as a call, so the count is taken after it. The add
    // button and the drag must not even try one.
    const int sent = int(page.sent.size());
    QTest::mouseClick(page.find<QPushButton>("newsMaskAddRect"), Qt::LeftButton);
    page.drag({0.1, 0.1}, {0.5, 0.5});
    QCOMPARE(page.sent.size(), sent);
    // A refresh without the input changes nothing, the message included.
    const QString kind = page.find<QComboBox>("newsSourceKind")->currentText();
    // With no input to read, the refresh has to leave the widgets as they are instead of filling
    // them with blanks.
    page.tab->refresh();
    QCOMPARE(page.find<QComboBox>("newsSourceKind")->currentText(), kind);
    QCOMPARE(page.tab->warningText(),
             QStringLiteral("Input not found: %1").arg(page.key.toString(QUuid::WithoutBraces)));
}

void NewsSourceTabTest::designerFollowsThePage()
{
    Page page;
    MaskDesigner* designer = page.designer();
    QVERIFY(designer);
    // The overlay is a child of the picture and not of the tab. Qt therefore neither hides it with
    // the tab nor deletes it with the tab; the page has to do both, as checked below.
    QCOMPARE(designer->parentWidget(), page.picture);
    QCOMPARE(designer->geometry(), page.picture->rect());
    QVERIFY(designer->isVisible());
    QCOMPARE(designer->pictureRect(), QRectF(4, 4, 640, 360));
    page.tab->hide();
    QVERIFY(!designer->isVisible());
    page.tab->show();
    QVERIFY(designer->isVisible());
    page.picture->setFixedSize(400, 400);
    QCOMPARE(designer->geometry(), QRect(0, 0, 400, 400));
    // 1920 x 1080 fitted into 392 x 392 and centred.
    QCOMPARE(designer->pictureRect(), QRectF(4, (400 - 220) / 2.0, 392, 220));
    // A page made without a picture has no designer; the page's end takes its designer.
    NewsSourceTab bare(page.rig.engine, page.key, nullptr, nullptr);
    QVERIFY(!bare.designer());
    // The window forgets a child that is deleted, so it is not deleted twice. page.tab dangles
    // from here on and must not be used again.
    delete page.tab;
    QVERIFY(page.picture->findChildren<MaskDesigner*>().isEmpty());
}

void NewsSourceTabTest::drawingMasks_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QRectF>("added"); // empty: nothing added
    QTest::newRow("down right") << QPointF(0.1, 0.2) << QPointF(0.4, 0.5) << QRectF(0.1, 0.2, 0.3, 0.3);
    // Drawn backwards: the mask's corner is the smaller x and y, whichever end the drag began at.
    QTest::newRow("up left") << QPointF(0.6, 0.7) << QPointF(0.3, 0.2) << QRectF(0.3, 0.2, 0.3, 0.5);
    // Ends outside the overlay. The mask is cut at the picture's edge: from 0.8 to 1.0 leaves 0.2
    // each way.
    QTest::newRow("past the edge") << QPointF(0.8, 0.8) << QPointF(1.3, 1.2) << QRectF(0.8, 0.8, 0.2, 0.2);
    // The ends fall on pixels 325 and 320 of 640, so the width is 5 / 640 = 0.0078, under the
    // limit of 0.01.
    QTest::newRow("under 1 % wide") << QPointF(0.5, 0.5) << QPointF(0.508, 0.7) << QRectF();
    QTest::newRow("under 1 % high") << QPointF(0.5, 0.5) << QPointF(0.7, 0.505) << QRectF();
    // The press lands at x = 1, left of the picture at 4. Dragging on into the picture does not
    // start a mask afterwards.
    QTest::newRow("starts outside the picture") << QPointF(-0.005, 0.5) << QPointF(0.5, 0.8) << QRectF();
}

void NewsSourceTabTest::drawingMasks()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(QRectF, added);
    Page page;
    // Four moves but, as checked below, a single call: a new mask is sent when the button is
    // released, not while it is drawn.
    page.drag(from, to, {}, 4);
    if (added.isEmpty()) {
        QVERIFY(page.sent.isEmpty());
        QVERIFY(page.source().masks.isEmpty());
        return;
    }
    QCOMPARE(page.sent.size(), 1);
    QCOMPARE(page.source().masks.size(), 1);
    const SourceMask& mask = page.source().masks.first();
    // Whole pixels of a 640-pixel picture.
    QVERIFY(std::abs(mask.x - added.x()) < 0.003 && std::abs(mask.y - added.y()) < 0.003);
    // One pixel is 1 / 640 = 0.0016 across and 1 / 360 = 0.0028 down, so 0.003 allows for the
    // pixel that int() cuts off.
    QVERIFY(std::abs(mask.w - added.width()) < 0.003 && std::abs(mask.h - added.height()) < 0.003);
    QCOMPARE(mask.style, news::MaskStyle::Mosaic);
    QCOMPARE(mask.shape, news::MaskShape::Rect);
    QCOMPARE(page.tab->selectedMask(), 0);
}

void NewsSourceTabTest::pickingOverlappingMasks()
{
    // Mask 1 in the corner (selected at the start), 2 and 3 overlapping.
    Page page(InputType::Video, {maskAt(0.0, 0.0, 0.05, 0.05), maskAt(0.2, 0.2, 0.4, 0.4), maskAt(0.4, 0.4, 0.4, 0.4)});
    QCOMPARE(page.tab->selectedMask(), 0);
    QListWidget* list = page.find<QListWidget>("newsSourceMasks");
    QCOMPARE(list->currentRow(), 0);
    // Inside the second mask (0.2 to 0.6) and the third (0.4 to 0.8), but outside the selected
    // first one (0 to 0.05).
    const QPoint overlap = page.at(0.5, 0.5);
    // The one drawn last wins where the selected one is not hit.
    QTest::mouseClick(page.designer(), Qt::LeftButton, {}, overlap);
    QCOMPARE(page.tab->selectedMask(), 2);
    QCOMPARE(list->currentRow(), 2);
    // The selected one stays selected where it is hit.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QCOMPARE(page.tab->selectedMask(), 1);
    QTest::mouseClick(page.designer(), Qt::LeftButton, {}, overlap);
    // Without this rule a mask lying under another could be selected in the list but never
    // dragged, as each press would pick the upper one.
    QCOMPARE(page.tab->selectedMask(), 1);
    // A click picks; it sends nothing.
    QVERIFY(page.sent.isEmpty());
    // The selected mask is drawn in orange.
    const QImage shot = page.designer()->grab().toImage();
    // A point on the left edge of the selected mask, away from its corners and from the other two
    // masks, so the pixel belongs to this border alone.
    const QPoint edge = page.at(0.2, 0.3);
    QCOMPARE(shot.pixelColor(edge.x(), edge.y()), QColor(0xF0, 0x8A, 0x24));
}

void NewsSourceTabTest::movingAndSizing_data()
{
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QPointF>("by");
    QTest::addColumn<QRectF>("result");
    QTest::newRow("move") << false << QPointF(0.1, 0.2) << QRectF(0.3, 0.4, 0.2, 0.2);
    // 0.2 + 0.7 would be 0.9, but a mask 0.2 wide can start at 0.8 at most. A move keeps the size
    // and gives up the rest of the way.
    QTest::newRow("move stops at the right edge") << false << QPointF(0.7, 0.0) << QRectF(0.8, 0.2, 0.2, 0.2);
    QTest::newRow("move stops at the top") << false << QPointF(0.0, -0.5) << QRectF(0.2, 0.0, 0.2, 0.2);
    QTest::newRow("size from the top-left corner") << true << QPointF(0.1, 0.05) << QRectF(0.2, 0.2, 0.3, 0.25);
    // 0.2 - 0.5 is below zero; the size stops at 0.01 instead of turning the mask inside out.
    QTest::newRow("size never below 1 %") << true << QPointF(-0.5, -0.5) << QRectF(0.2, 0.2, 0.01, 0.01);
    // The new width is 0.2 + 0.7 = 0.9. From x = 0.2 that would end at 1.1, so the mask moves left
    // to 0.1 and keeps its width.
    QTest::newRow("sized past the edge slides back") << true << QPointF(0.7, 0.0) << QRectF(0.1, 0.2, 0.9, 0.2);
}

void NewsSourceTabTest::movingAndSizing()
{
    QFETCH(bool, shift);
    QFETCH(QPointF, by);
    QFETCH(QRectF, result);
    // The dragged mask is the second one, so the test also sees that a press selects it and that
    // the first is sent along unchanged.
    Page page(InputType::Video, {maskAt(0.7, 0.7, 0.1, 0.1), maskAt(0.2, 0.2, 0.2, 0.2)});
    const QPointF from(0.3, 0.3);
    page.drag(from, from + by, shift ? Qt::ShiftModifier : Qt::NoModifier, 5);
    QCOMPARE(page.tab->selectedMask(), 1);
    // One call per move, each with the whole list.
    QCOMPARE(page.sent.size(), 5);
    QCOMPARE(QJsonDocument::fromJson(page.sent.last().toUtf8()).object().value("masks").toArray().size(), 2);
    const SourceMask& mask = page.source().masks.at(1);
    QVERIFY2(std::abs(mask.x - result.x()) < 0.003 && std::abs(mask.y - result.y()) < 0.003,
             qPrintable(QStringLiteral("%1 %2").arg(mask.x).arg(mask.y)));
    QVERIFY2(std::abs(mask.w - result.width()) < 0.003 && std::abs(mask.h - result.height()) < 0.003,
             qPrintable(QStringLiteral("%1 %2").arg(mask.w).arg(mask.h)));
    QCOMPARE(page.source().masks.at(0), maskAt(0.7, 0.7, 0.1, 0.1));
    // The boxes show the stored place.
    QCOMPARE(page.find<QDoubleSpinBox>("newsMaskX")->value(), std::round(mask.x * 1000) / 10);
    // A move without the button sends nothing.
    page.sent.clear();
    QTest::mouseMove(page.designer(), page.at(0.25, 0.25));
    QVERIFY(page.sent.isEmpty());
}

void NewsSourceTabTest::maskBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QRectF>("stored");
    QTest::addColumn<double>("shown"); // the box after the refresh
    QTest::newRow("X") << "newsMaskX" << "30" << QRectF(0.3, 0.4, 0.2, 0.2) << 30.0;
    // A typed size has its own lower limit of half a percent, smaller than the 1 % that applies
    // when dragging.
    QTest::newRow("W 0 % stores 0.005") << "newsMaskW" << "0" << QRectF(0.4, 0.4, 0.005, 0.2) << 0.5;
    QTest::newRow("H 0.2 % stores 0.005") << "newsMaskH" << "0.2" << QRectF(0.4, 0.4, 0.2, 0.005) << 0.5;
    // 0.9 + 0.2 would pass the edge. The typed place is kept and the width cut to 0.1, whereas a
    // move with the mouse keeps the width.
    QTest::newRow("X 90 % clips W 20 % to 10") << "newsMaskX" << "90" << QRectF(0.9, 0.4, 0.1, 0.2) << 90.0;
}

void NewsSourceTabTest::maskBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QRectF, stored);
    QFETCH(double, shown);
    Page page(InputType::Video, {maskAt(0.4, 0.4, 0.2, 0.2)});
    QDoubleSpinBox* edit = page.find<QDoubleSpinBox>(box.toLatin1().constData());
    page.enter(edit, typed);
    QCOMPARE(page.sent.size(), 1);
    const SourceMask& mask = page.source().masks.first();
    QVERIFY2(near(mask.x, stored.x()) && near(mask.y, stored.y()) && near(mask.w, stored.width())
                 && near(mask.h, stored.height()),
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(mask.x).arg(mask.y).arg(mask.w).arg(mask.h)));
    // The box has the focus and still takes on the stored value: after typing 0 it reads 0.5.
    QCOMPARE(edit->value(), shown);
    // True only for the row with X at 90, where the engine changed a second value: the width box
    // has to follow although nobody typed in it.
    if (stored.x() == 0.9)
        QCOMPARE(page.find<QDoubleSpinBox>("newsMaskW")->value(), 10.0);
}

void NewsSourceTabTest::addingAndDeleting()
{
    Page page;
    QPushButton* rect = page.find<QPushButton>("newsMaskAddRect");
    QPushButton* ellipse = page.find<QPushButton>("newsMaskAddEllipse");
    QPushButton* remove = page.find<QPushButton>("newsMaskDelete");
    QTest::mouseClick(rect, Qt::LeftButton);
    // A new mask sits in the middle of the picture: 0.4 plus half of 0.2 is 0.5.
    QCOMPARE(page.lastSent(), QJsonDocument::fromJson(R"({"masks":[{"shape":"rect","style":"mosaic","x":0.4,"y":0.4,"w":0.2,"h":0.2}]})").object());
    QCOMPARE(page.source().masks, QList<SourceMask>{maskAt(0.4, 0.4, 0.2, 0.2)});
    QCOMPARE(page.tab->selectedMask(), 0);
    QVERIFY(remove->isEnabled());
    QTest::mouseClick(ellipse, Qt::LeftButton);
    QCOMPARE(page.source().masks.size(), 2);
    QCOMPARE(page.source().masks.at(1).shape, news::MaskShape::Ellipse);
    QCOMPARE(page.tab->selectedMask(), 1);
    QTest::mouseClick(rect, Qt::LeftButton);
    QCOMPARE(page.tab->selectedMask(), 2);
    // Deleting the last mask selects the new last one.
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(page.source().masks.size(), 2);
    QCOMPARE(page.tab->selectedMask(), 1);
    // Deleting the first keeps the selection's number.
    page.tab->selectMask(0);
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(page.source().masks.size(), 1);
    // The list was a rectangle and an ellipse, so the one left shows that the first was deleted.
    QCOMPARE(page.source().masks.first().shape, news::MaskShape::Ellipse);
    QCOMPARE(page.tab->selectedMask(), 0);
    // Deleting the only mask sends an empty array and leaves no selection.
    QTest::mouseClick(remove, Qt::LeftButton);
    // The empty array has to be written out, because a field missing from the call is left as it
    // is.
    QCOMPARE(page.sent.last(), QStringLiteral(R"({"masks":[]})"));
    QVERIFY(page.source().masks.isEmpty());
    QCOMPARE(page.tab->selectedMask(), -1);
    QVERIFY(!remove->isEnabled());

    // Sixteen masks at most: the 17th is refused and the message shows.
    for (int i = 0; i < 16; ++i)
        QTest::mouseClick(rect, Qt::LeftButton);
    QCOMPARE(page.source().masks.size(), 16);
    // Shows that the limit lies after the sixteenth mask and not before it.
    QVERIFY(page.refused.isEmpty());
    QTest::mouseClick(rect, Qt::LeftButton);
    QCOMPARE(page.source().masks.size(), 16);
    QCOMPARE(page.tab->warningText(), QStringLiteral("At most 16 masks per input."));
    // Until the next refresh the selection points past the list: none drawn selected.
    QCOMPARE(page.tab->selectedMask(), 16);
    page.tab->refresh();
    QCOMPARE(page.tab->selectedMask(), 15);
}

void NewsSourceTabTest::maskList()
{
    SourceMask named = maskAt(0.1, 0.1, 0.1, 0.1);
    named.name = QStringLiteral("얼굴");
    named.style = news::MaskStyle::Gaussian;
    SourceMask off = maskAt(0.5, 0.5, 0.1, 0.1);
    off.shape = news::MaskShape::Ellipse;
    off.style = news::MaskStyle::Solid;
    off.enabled = false;
    Page page(InputType::Video, {named, off});
    QListWidget* list = page.find<QListWidget>("newsSourceMasks");
    QCOMPARE(list->count(), 2);
    // A row holds the number from 1, the style, the shape and the note in brackets if there is
    // one; a mask that is switched off gets the ending seen in the next row.
    QCOMPARE(list->item(0)->text(), QStringLiteral("1. 흐림 · 사각형 (얼굴)"));
    QCOMPARE(list->item(1)->text(), QStringLiteral("2. 단색 · 타원 — 꺼짐"));
    // The selected mask's controls; the note, the use box and the shape send.
    QCOMPARE(page.find<QComboBox>("newsMaskStyle")->currentData().toString(), QStringLiteral("gaussian"));
    QCOMPARE(page.find<QLineEdit>("newsMaskNote")->text(), QStringLiteral("얼굴"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QCOMPARE(page.find<QComboBox>("newsMaskShape")->currentIndex(), 1);
    QCheckBox* use = page.find<QCheckBox>("newsMaskEnabled");
    QVERIFY(!use->isChecked());
    // Clicks on the check mark at the left end; the middle of a wide check box may lie beyond its
    // text, where a click does nothing.
    QTest::mouseClick(use, Qt::LeftButton, {}, QPoint(6, use->height() / 2));
    QVERIFY(page.source().masks.at(1).enabled);
    QCOMPARE(list->item(1)->text(), QStringLiteral("2. 단색 · 타원"));
    page.type(page.find<QLineEdit>("newsMaskNote"), QStringLiteral("번호판"));
    QCOMPARE(page.source().masks.at(1).name, QStringLiteral("번호판"));
    page.choose(page.find<QComboBox>("newsMaskShape"), QStringLiteral("rect"));
    QCOMPARE(page.source().masks.at(1).shape, news::MaskShape::Rect);
    // Every edit sends the whole list, so the first mask has been through the engine several times
    // by now and must still have its name and style.
    QCOMPARE(page.source().masks.at(0), named);
    QCOMPARE(list->item(1)->text(), QStringLiteral("2. 단색 · 사각형 (번호판)"));
}

void NewsSourceTabTest::solidColourAndDefaultStrength()
{
    Page page;
    QTest::mouseClick(page.find<QPushButton>("newsMaskAddRect"), Qt::LeftButton);
    page.choose(page.find<QComboBox>("newsMaskStyle"), QStringLiteral("solid"));
    QJsonObject mask = page.lastSent().value("masks").toArray().first().toObject();
    QCOMPARE(mask.value("style").toString(), QStringLiteral("solid"));
    // The colour goes with the solid style even though nobody chose one; black is what the page
    // sends then.
    QCOMPARE(mask.value("colour").toString(), QStringLiteral("#000000"));
    QVERIFY(!mask.contains("amount"));
    // Strength 40, then back to the default: "amount" only while above 0.
    QSpinBox* strength = page.find<QSpinBox>("newsMaskStrength");
    page.enter(strength, QStringLiteral("40"));
    mask = page.lastSent().value("masks").toArray().first().toObject();
    QCOMPARE(mask.value("amount").toDouble(), 40.0);
    QCOMPARE(mask.value("colour").toString(), QStringLiteral("#000000"));
    QCOMPARE(page.source().masks.first().amount, 40.0);
    // Typing 0 is the way back to the default, as there is no separate control for it in this
    // test.
    page.enter(strength, QStringLiteral("0"));
    QCOMPARE(strength->text(), QStringLiteral("기본"));
    mask = page.lastSent().value("masks").toArray().first().toObject();
    QVERIFY(!mask.contains("amount"));
    QCOMPARE(page.source().masks.first().amount, 0.0);
    // A colour set through the engine travels through the page's edits.
    QVERIFY(page.set(R"({"masks":[{"style":"solid","colour":"#336699"}]})").ok);
    // An edit of the note sends the complete mask. If the page rebuilt it from the touched field
    // alone, the stored colour would be lost.
    page.type(page.find<QLineEdit>("newsMaskNote"), QStringLiteral("간판"));
    mask = page.lastSent().value("masks").toArray().first().toObject();
    QCOMPARE(mask.value("colour").toString(), QStringLiteral("#336699"));
    QCOMPARE(page.source().masks.first().colour, QColor(0x33, 0x66, 0x99));
}

// Supplies main() with a QApplication, which the widgets and the theme need before the first test
// runs.
QTEST_MAIN(NewsSourceTabTest)
#include "tst_newssourcetab.moc"
