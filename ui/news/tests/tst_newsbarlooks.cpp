// The news bar looks offscreen: the looks store over a private preferences
// store (ids, proposed names, bad stored elements, duplicates, the default
// design, the change signal), the thumbnails and their cache, the swatch's
// pixels, the row and palette pickers, and the design gallery driven with
// real clicks, right clicks and its dialogs.
#include "i18n/fonts.h"
#include "news/bars/barcolours.h"
#include "news/bars/bardesigns.h"
#include "news/bars/barstyles.h"
#include "news/core/newslook.h"
#include "ui/news/pickers/newsbargallery.h"
#include "ui/kit/picturejobs.h"
#include "ui/news/pickers/newsbarlooks.h"
#include "ui/news/pickers/newsbarpickers.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <functional>

using namespace tolv;
namespace looks = ui::newsbarlooks;

namespace {

// The value under this key is a JSON array kept as text. The default under the key below is a
// single JSON object, also as text. Tests read and write both directly, so changing either key or
// the text form breaks them together with the store.
const QString kTemplates = QStringLiteral("newsBar/userTemplates");
const QString kDefault = QStringLiteral("newsBar/default");

// Builds the name the store is expected to propose for number n: proposed(3) gives "내 템플릿 3".
QString proposed(int n)
{
    return QStringLiteral("내 템플릿 %1").arg(n);
}

// A stored template element with a classic attached design.
QJsonObject element(const QString& id, const QString& name, const QJsonObject& design = {})
{
    // A design left out is stored as an empty object, which still counts as a readable design.
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("design"), design}};
}

// Writes the array straight to the preferences, past the store's own functions, so that a test can
// plant elements those functions would not write themselves.
void store(const QJsonArray& array)
{
    QSettings().setValue(kTemplates, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
}

// Reads the raw text back with no filtering, to tell what is really stored from what
// userTemplates() chooses to return. A missing value or text that does not parse gives an empty
// array.
QJsonArray stored()
{
    return QJsonDocument::fromJson(QSettings().value(kTemplates).toString().toUtf8()).array();
}

// Keeps order and duplicates, so one comparison checks membership, sequence and count together.
QStringList ids(const QList<looks::UserTemplate>& templates)
{
    QStringList out;
    for (const looks::UserTemplate& t : templates)
        out.append(t.id);
    return out;
}

QStringList names(const QList<looks::UserTemplate>& templates)
{
    QStringList out;
    for (const looks::UserTemplate& t : templates)
        out.append(t.name);
    return out;
}

// An empty palette id leaves d.colours as constructed, with no colour set by hand. Neither hasRow
// nor row is touched here; a test that needs them sets them itself.
news::BarDesign design(news::BarStyle style, news::HeadlinePlacement placement, const QString& palette = {})
{
    news::BarDesign d;
    d.style = style;
    d.placement = placement;
    if (!palette.isEmpty())
        news::barPaletteColours(palette, &d.colours);
    return d;
}

// Fields not passed in keep the defaults of NewsBarSettings. Tests that compare two bars change
// one field on a copy of this, so any difference comes from that field alone.
news::NewsBarSettings bar(news::HeadlinePlacement placement, news::BarStyle style = news::BarStyle::Classic,
                          news::AttachRow row = news::AttachRow::A)
{
    news::NewsBarSettings s;
    s.placement = placement;
    s.style = style;
    s.row = row;
    return s;
}

news::Theme navy()
{
    return news::builtinTheme(QStringLiteral("navy"));
}

// Runs fn on the first widget of type T that shows as the active popup or
// modal widget, from the event loop of whatever runs modally then.
template <class T>
void whenShown(std::function<void(T*)> fn)
{
    // Call this before the action that opens the widget: exec() of a menu or dialog blocks the
    // caller, but its nested event loop still delivers timer ticks. Each tick looks for a T, so
    // several watchers for different types can be armed at once, and each waits for its own.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, fn] {
        QWidget* shown = QApplication::activePopupWidget();
        // A popup of another type does not end the search; the active modal widget is tried next.
        // That lets one helper serve menus, which are popups, as well as dialogs.
        if (!qobject_cast<T*>(shown))
            shown = QApplication::activeModalWidget();
        if (auto* widget = qobject_cast<T*>(shown)) {
            // Stopped before fn runs, because fn may click something that opens another nested
            // event loop, and a running timer would then call fn again. The timer is released with
            // deleteLater since it owns the lambda being executed.
            timer->stop();
            timer->deleteLater();
            fn(widget);
        }
    });
    timer->start();
}

// The same look: style, placement, set colours and whether a row is fixed
// (with its row only then).
bool sameLook(const news::BarDesign& a, const news::BarDesign& b)
{
    return news::barDesignToJson(a) == news::barDesignToJson(b) && a.hasRow == b.hasRow;
}

// Equal keys mean the very same shared icon, not just equal pixels: a picture painted again with
// the same content gets a new key. That makes the key a test for "taken from the cache" or "not
// rendered again".
qint64 iconKey(const QToolButton* button)
{
    return button->icon().cacheKey();
}

} // namespace

// Qt Test runs these slots in the order they are declared, so moving one can change what an
// earlier test has left in the process. A _data slot runs before init() clears the store, so it
// only describes rows and must not count on stored values; init() then runs once for each row.
class NewsBarLooksTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void addNumbersAndNames_data();
    void addNumbersAndNames();
    void removedNumberGivenAgain();
    void badElementsDropped_data();
    void badElementsDropped();
    void duplicateIds();
    void changedOnWritesOnly_data();
    void changedOnWritesOnly();
    void defaultDesign_data();
    void defaultDesign();
    void defaultRoundTrip();

    void thumbnailCacheBound(); // first to render: it needs the cache empty
    void thumbnailKey_data();
    void thumbnailKey();
    void swatchPixels();
    void accentRenews();
    void rowPicker_data();
    void rowPicker();
    void palettePicker();

    void galleryChecked_data();
    void galleryChecked();
    void galleryUserTemplateWins();
    void galleryClicks();
    void gallerySavedTemplate();
    void galleryUserMenu_data();
    void galleryUserMenu();
    void galleryRendersOnlyOnNewInputs();
};

void NewsBarLooksTest::initTestCase()
{
    // Both names decide where a plain QSettings() reads and writes, so they must be set before the
    // first one is made. They also keep the clear() in init() on this test's own preferences.
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_newsbarlooks"));
    // Rendering needs the bundled fonts. A failure here makes Qt Test skip all the tests, not just
    // those that draw.
    QVERIFY(fonts::ensureBundled());
}

// An empty store is what lets the tests expect "u1" as the first id and no saved default. Only the
// preferences are reset; the thumbnail cache lives in the process and carries over from one test
// to the next.
void NewsBarLooksTest::init()
{
    QSettings().clear();
}

// --- the store -----------------------------------------------------------------

void NewsBarLooksTest::addNumbersAndNames_data()
{
    // before is the stored array, name the text passed to the add. proposal is what
    // nextUserTemplateName() answers ahead of the add, while id and storedName are what the add
    // produces.
    QTest::addColumn<QJsonArray>("before");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("proposal");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("storedName");

    // A name of spaces alone counts as no name, so the add falls back to the proposed one.
    QTest::newRow("empty store, blank name") << QJsonArray{} << QStringLiteral("   ") << proposed(1)
                                             << QStringLiteral("u1") << proposed(1);
    // The two numbers come from different sources. The id is one above the highest stored number,
    // 4 + 1 = 5, while the proposal starts from the number of elements, 2 + 1 = 3. The typed name
    // loses its outer spaces.
    QTest::newRow("u1 and u4") << QJsonArray{element("u1", "a"), element("u4", "b")} << QStringLiteral(" 뉴스 ")
                               << proposed(3) << QStringLiteral("u5") << QStringLiteral("뉴스");
    // The 5 in "x5" counts although the prefix is not "u", so the next id is u6. One element makes
    // the proposal number 2.
    QTest::newRow("foreign prefix counts") << QJsonArray{element("x5", "a")} << QStringLiteral("b") << proposed(2)
                                           << QStringLiteral("u6") << QStringLiteral("b");
    // "ua" has no digits, and 99999999999 does not fit a 32-bit int. Neither counts towards the
    // highest number, so numbering starts at u1, while both still count as elements for the
    // proposal.
    QTest::newRow("no number, too large a number")
        << QJsonArray{element("ua", "a"), element("u99999999999", "b")} << QStringLiteral("c") << proposed(3)
        << QStringLiteral("u1") << QStringLiteral("c");
    // One element would propose number 2, but that name is taken, so the search moves on to 3. The
    // id does not depend on names and is simply u2.
    QTest::newRow("proposed name taken") << QJsonArray{element("u1", proposed(2))} << QString() << proposed(3)
                                         << QStringLiteral("u2") << proposed(3);
    // Two elements make 3 the first candidate; the second element holds that name, so 4 is
    // proposed.
    QTest::newRow("taken names are exact")
        << QJsonArray{element("u1", proposed(2) + QLatin1Char(' ')), element("u2", QStringLiteral("내 템플릿 3"))}
        << QString() << proposed(4) << QStringLiteral("u3") << proposed(4);
}

void NewsBarLooksTest::addNumbersAndNames()
{
    QFETCH(QJsonArray, before);
    QFETCH(QString, name);
    QFETCH(QString, proposal);
    QFETCH(QString, id);
    QFETCH(QString, storedName);
    // For the empty row the key stays absent, so that row covers a store that was never written
    // instead of one holding "[]".
    if (!before.isEmpty())
        store(before);
    // Asked before the add, since the added element would itself move the proposal on.
    QCOMPARE(looks::nextUserTemplateName(), proposal);
    news::BarDesign d = design(news::BarStyle::Slant, news::HeadlinePlacement::Attached, QStringLiteral("teal"));
    // The design goes in with a fixed row B to show that a template does not keep one.
    d.hasRow = true;
    d.row = news::AttachRow::B;
    QCOMPARE(looks::addUserTemplate(name, d), id);
    const QList<looks::UserTemplate> templates = looks::userTemplates();
    // None of the planted elements is dropped, odd ids included, and the new one goes to the end.
    QCOMPARE(templates.size(), before.size() + 1);
    QCOMPARE(templates.last().id, id);
    QCOMPARE(templates.last().name, storedName);
    // The expected look is the design passed in, less its fixed row. d.row still holds B, which
    // must not matter once hasRow is false.
    d.hasRow = false;
    QVERIFY(sameLook(templates.last().design, d));
    // The raw text is checked as well, because reading drops a row from a template's design and
    // would hide one that had been written.
    QVERIFY(!stored().last().toObject().value("design").toObject().contains("row"));
}

void NewsBarLooksTest::removedNumberGivenAgain()
{
    const news::BarDesign d = news::factoryBarDesign();
    QCOMPARE(looks::addUserTemplate("a", d), QStringLiteral("u1"));
    QCOMPARE(looks::addUserTemplate("b", d), QStringLiteral("u2"));
    QCOMPARE(looks::addUserTemplate("c", d), QStringLiteral("u3"));
    // There is no lasting counter; the next number comes from the templates stored now. With u3
    // gone the highest is 2, so u3 is handed out again. With u1 gone, u2 and u3 remain and the
    // next is u4: gaps below the highest number are not filled.
    QVERIFY(looks::removeUserTemplate("u3"));
    QCOMPARE(looks::addUserTemplate("d", d), QStringLiteral("u3"));
    QVERIFY(looks::removeUserTemplate("u1"));
    QCOMPARE(looks::addUserTemplate("e", d), QStringLiteral("u4"));
    QCOMPARE(names(looks::userTemplates()), (QStringList{"b", "d", "e"}));
}

void NewsBarLooksTest::badElementsDropped_data()
{
    // Each row performs another kind of write on the same damaged store, as all three must leave a
    // cleaned array behind.
    QTest::addColumn<QString>("write");
    QTest::newRow("add") << QStringLiteral("add");
    QTest::newRow("rename") << QStringLiteral("rename");
    QTest::newRow("remove") << QStringLiteral("remove");
}

void NewsBarLooksTest::badElementsDropped()
{
    QFETCH(QString, write);
    const QJsonObject slantTag{{"template", "slant"}, {"placement", "tag"}, {"row", "b"}};
    // An id key that is absent and an id that is empty text are two separate cases, and both make
    // an element unusable.
    QJsonObject noId = element("u7", "no id");
    noId.remove("id");
    // Of these eight, five are dropped: the plain number, the missing id, the empty id, the
    // unknown style and the unreadable colour. u4 stays although its name is a number and it has
    // no design, so only the id and a design that fails to read decide.
    store(QJsonArray{42, element("u1", "first", slantTag), noId, element("", "empty id"),
                     element("u2", "bad style", QJsonObject{{"template", "nosuchstyle"}}),
                     element("u3", "bad colour", QJsonObject{{"colours", QJsonObject{{"chip", "red?"}}}}),
                     QJsonObject{{"id", "u4"}, {"name", 5}}, element("u5", "last")});

    const QList<looks::UserTemplate> read = looks::userTemplates();
    QCOMPARE(ids(read), (QStringList{"u1", "u4", "u5"}));
    QVERIFY(sameLook(read[0].design, design(news::BarStyle::Slant, news::HeadlinePlacement::Tag))); // row dropped
    QCOMPARE(read[1].name, QString()); // a name that is no text reads empty
    QVERIFY(sameLook(read[1].design, news::BarDesign{}));
    // The filter applies to the returned list only. The bad elements remain in the preferences
    // until the next write replaces the array.
    QCOMPARE(stored().size(), 8); // reading writes nothing

    if (write == QLatin1String("add"))
        looks::addUserTemplate("new", news::factoryBarDesign());
    else if (write == QLatin1String("rename"))
        QVERIFY(looks::renameUserTemplate("u5", "renamed"));
    else
        QVERIFY(looks::removeUserTemplate("u4"));
    // A write stores the list as it was read, plus its own change, so the dropped elements vanish
    // from the preferences too.
    const QJsonArray after = stored();
    QStringList storedIds;
    for (const QJsonValue& value : after) {
        const QJsonObject object = value.toObject();
        // The keys come back sorted, hence this order. u4 was stored without a design and is now
        // written with all three keys.
        QCOMPARE(object.keys(), (QStringList{"design", "id", "name"}));
        QVERIFY(!object.value("design").toObject().contains("row"));
        storedIds.append(object.value("id").toString());
    }
    // The add yields u6, one above u5, the highest id that can be read. Order is kept in all three
    // cases.
    const QStringList expected = write == QLatin1String("add")      ? QStringList{"u1", "u4", "u5", "u6"}
                                 : write == QLatin1String("rename") ? QStringList{"u1", "u4", "u5"}
                                                                    : QStringList{"u1", "u5"};
    QCOMPARE(storedIds, expected);
}

void NewsBarLooksTest::duplicateIds()
{
    store(QJsonArray{element("u2", "one"), element("u1", "other"), element("u2", "two")});
    QSignalSpy changed(looks::Notifier::instance(), &looks::Notifier::changed);
    // The three refused calls return false, write nothing and send no signal: a name of blanks and
    // tabs, and an id that is not stored, for rename and for remove.
    QVERIFY(!looks::renameUserTemplate("u2", "  \t "));
    QVERIFY(!looks::renameUserTemplate("u9", "x"));
    QVERIFY(!looks::removeUserTemplate("u9"));
    QCOMPARE(changed.size(), 0);
    QCOMPARE(names(looks::userTemplates()), (QStringList{"one", "other", "two"}));

    // Rename changes the first element with the id and leaves the later one alone, so "one"
    // becomes "첫째" and "two" stays. The new name is trimmed.
    QVERIFY(looks::renameUserTemplate("u2", "  첫째  "));
    QCOMPARE(names(looks::userTemplates()), (QStringList{"첫째", "other", "two"}));
    // Remove differs from rename here: it takes out both elements that carry u2, leaving only u1.
    QVERIFY(looks::removeUserTemplate("u2"));
    QCOMPARE(ids(looks::userTemplates()), QStringList{"u1"});
    // One signal for the rename and one for the removal, although the removal took two elements:
    // signals count writes, not elements.
    QCOMPARE(changed.size(), 2);
}

void NewsBarLooksTest::changedOnWritesOnly_data()
{
    QTest::addColumn<std::function<void()>>("operation");
    QTest::addColumn<int>("signalCount");
    // Captured by value below, because the operations run long after this function has returned.
    const news::BarDesign d = news::factoryBarDesign();
    QTest::newRow("read the list") << std::function<void()>([] { looks::userTemplates(); }) << 0;
    QTest::newRow("propose a name") << std::function<void()>([] { looks::nextUserTemplateName(); }) << 0;
    QTest::newRow("read the default") << std::function<void()>([] {
        looks::hasSavedDefault();
        looks::savedDefault();
    }) << 0;
    QTest::newRow("add") << std::function<void()>([d] { looks::addUserTemplate("x", d); }) << 1;
    QTest::newRow("rename") << std::function<void()>([] { looks::renameUserTemplate("u1", "new"); }) << 1;
    // Still one signal: the store does not compare the new name with the old one before writing.
    QTest::newRow("rename to the same name")
        << std::function<void()>([] { looks::renameUserTemplate("u1", "first"); }) << 1;
    QTest::newRow("rename blank") << std::function<void()>([] { looks::renameUserTemplate("u1", " "); }) << 0;
    QTest::newRow("rename unknown") << std::function<void()>([] { looks::renameUserTemplate("u8", "y"); }) << 0;
    QTest::newRow("remove") << std::function<void()>([] { looks::removeUserTemplate("u1"); }) << 1;
    QTest::newRow("remove unknown") << std::function<void()>([] { looks::removeUserTemplate("u8"); }) << 0;
    QTest::newRow("save default") << std::function<void()>([d] { looks::saveDefault(d); }) << 1;
    // The signal comes even though no default is stored at this point, so listeners must cope with
    // a change that alters nothing.
    QTest::newRow("reset default") << std::function<void()>([] { looks::resetDefault(); }) << 1;
}

void NewsBarLooksTest::changedOnWritesOnly()
{
    QFETCH(std::function<void()>, operation);
    QFETCH(int, signalCount);
    // Planted before the spy exists, so only what the operation itself causes is counted. The rows
    // that rename or remove u1 rely on this element.
    store(QJsonArray{element("u1", "first")});
    QSignalSpy changed(looks::Notifier::instance(), &looks::Notifier::changed);
    operation();
    QCOMPARE(changed.size(), signalCount);
    QCOMPARE(looks::Notifier::instance(), looks::Notifier::instance());
    // The single notifier is a child of the application object, so it is destroyed with the
    // application; a test or widget must not delete it.
    QCOMPARE(looks::Notifier::instance()->parent(), QCoreApplication::instance());
}

void NewsBarLooksTest::defaultDesign_data()
{
    // A QVariant, so that an invalid value can stand for "key absent", which differs from a stored
    // text that cannot be used.
    QTest::addColumn<QVariant>("text");
    QTest::addColumn<bool>("has");
    QTest::addColumn<news::BarDesign>("expected");
    news::BarDesign tagA = design(news::BarStyle::Pill, news::HeadlinePlacement::Tag, QStringLiteral("gold"));
    // Only hasRow is set; row keeps its initial value, A.
    tagA.hasRow = true;
    QTest::newRow("nothing stored") << QVariant() << false << news::factoryBarDesign();
    // From here on has is true. It tells only that something is stored, not that it can be read,
    // and savedDefault() falls back to the factory design by itself.
    QTest::newRow("empty object") << QVariant(QStringLiteral("{}")) << true << news::factoryBarDesign();
    QTest::newRow("no JSON") << QVariant(QStringLiteral("row: b")) << true << news::factoryBarDesign();
    QTest::newRow("an array") << QVariant(QStringLiteral("[1]")) << true << news::factoryBarDesign();
    // One part that does not read gives up the whole object: the row "b" beside it is not taken
    // over.
    QTest::newRow("a style that does not read")
        << QVariant(QStringLiteral(R"({"template":"zzz","row":"b"})")) << true << news::factoryBarDesign();
    // toJson() without an argument gives indented text, so reading must also accept a layout the
    // store does not write.
    QTest::newRow("no row gives row A")
        << QVariant(QString::fromUtf8(QJsonDocument(news::barDesignToJson(tagA)).toJson())) << true << tagA;
}

void NewsBarLooksTest::defaultDesign()
{
    QFETCH(QVariant, text);
    QFETCH(bool, has);
    QFETCH(news::BarDesign, expected);
    if (text.isValid())
        QSettings().setValue(kDefault, text);
    QCOMPARE(looks::hasSavedDefault(), has);
    QCOMPARE(looks::savedDefault(), expected);
    // A default comes back with a fixed row in each of these cases, the fallback included, unlike
    // a user template, which has none.
    QVERIFY(looks::savedDefault().hasRow);
}

void NewsBarLooksTest::defaultRoundTrip()
{
    news::BarDesign d = design(news::BarStyle::TwoDeck, news::HeadlinePlacement::Attached, QStringLiteral("forest"));
    // A hand-set clock colour on top of the palette, so that saving the palette alone would not be
    // enough to get the design back.
    d.colours.clock = QColor(0x12, 0x34, 0x56);
    d.row = news::AttachRow::B;
    d.hasRow = false; // saving fixes the row it holds
    looks::saveDefault(d);
    QVERIFY(looks::hasSavedDefault());
    d.hasRow = true;
    QCOMPARE(looks::savedDefault(), d);
    // The raw text is read to pin the stored form as well; the round trip alone would pass for any
    // pair of matching reader and writer.
    const QJsonObject storedDefault =
        QJsonDocument::fromJson(QSettings().value(kDefault).toString().toUtf8()).object();
    QCOMPARE(storedDefault.value("row").toString(), QStringLiteral("B"));
    QVERIFY(!QSettings().value(kDefault).toString().contains(QLatin1Char('\n'))); // compact

    // Afterwards hasSavedDefault() is false, so the reset leaves the key absent; storing the
    // factory design in its place would keep it true.
    looks::resetDefault();
    QVERIFY(!looks::hasSavedDefault());
    QCOMPARE(looks::savedDefault(), news::factoryBarDesign());
}

// --- thumbnails and pickers ----------------------------------------------------

void NewsBarLooksTest::thumbnailKey_data()
{
    // change alters a copy of the base bar or theme. sameKey tells whether the result may share
    // the base's thumbnail.
    QTest::addColumn<std::function<void(news::NewsBarSettings&, news::Theme&)>>("change");
    QTest::addColumn<bool>("sameKey");
    using Change = std::function<void(news::NewsBarSettings&, news::Theme&)>;
    // Texts are no input of the thumbnail: editing a headline must not cost a new render.
    QTest::newRow("headline texts") << Change([](auto& s, auto&) {
        s.items = {news::HeadlineItem{}};
        s.items[0].text = QStringLiteral("다른 헤드라인");
        s.current = 0;
        s.topic = QStringLiteral("경제");
    }) << true;
    // The same holds for the ticker's items, which can change often while a bar is edited.
    QTest::newRow("ticker items") << Change([](auto& s, auto&) {
        s.tickerItems = {news::TickerItem{}};
        s.tickerItems[0].text = QStringLiteral("다른 티커");
    }) << true;
    QTest::newRow("style") << Change([](auto& s, auto&) { s.style = news::BarStyle::Pill; }) << false;
    QTest::newRow("placement") << Change([](auto& s, auto&) { s.placement = news::HeadlinePlacement::Tag; })
                               << false;
    QTest::newRow("row") << Change([](auto& s, auto&) { s.row = news::AttachRow::B; }) << false;
    QTest::newRow("one colour") << Change([](auto& s, auto&) { s.colours.tickerText = Qt::red; }) << false;
    // This flag and the next three are switched off one at a time. If the key missed one of them,
    // the cache would hand out a picture showing a part the bar no longer has.
    QTest::newRow("top part") << Change([](auto& s, auto&) { s.partTop = false; }) << false;
    QTest::newRow("headline part") << Change([](auto& s, auto&) { s.partHeadline = false; }) << false;
    QTest::newRow("ticker part") << Change([](auto& s, auto&) { s.partTicker = false; }) << false;
    QTest::newRow("clock") << Change([](auto& s, auto&) { s.clock = false; }) << false;
    QTest::newRow("theme") << Change([](auto&, auto& t) { t = news::builtinTheme(QStringLiteral("dark")); })
                           << false;
    // The theme stays navy with only its accent replaced, so the theme's identity alone would not
    // be enough in the key.
    QTest::newRow("accent") << Change([](auto&, auto& t) { t = news::withAccent(t, QColor(0x20, 0xc0, 0x40)); })
                            << false;
}

void NewsBarLooksTest::thumbnailKey()
{
    using Change = std::function<void(news::NewsBarSettings&, news::Theme&)>;
    QFETCH(Change, change);
    QFETCH(bool, sameKey);
    const news::NewsBarSettings before = bar(news::HeadlinePlacement::Attached);
    const news::Theme theme = navy();
    news::NewsBarSettings after = before;
    news::Theme afterTheme = theme;
    change(after, afterTheme);
    const QString key = ui::newsBarThumbnailKey(before, theme);
    // The key ends with the theme and then its accent as #rrggbb, which is how two accents of one
    // theme are told apart.
    QVERIFY(key.endsWith(QStringLiteral("|1111|zevo.navy") + theme.accent.name()));
    QCOMPARE(ui::newsBarThumbnailKey(after, afterTheme) == key, sameKey);
    const QSize size(168, 94);
    const QIcon icon = ui::newsBarThumbnail(before, theme, size);
    // The icon carries two pixmaps, 168 by 94 and 336 by 188, so it stays sharp on a screen with a
    // device pixel ratio of 2.
    QCOMPARE(icon.availableSizes(), (QList<QSize>{size, size * 2}));
    // Asking a second time gives the identical icon exactly when the keys agree. This ties the key
    // to the cache: whatever the key leaves out cannot cause a new picture.
    QCOMPARE(ui::newsBarThumbnail(after, afterTheme, size).cacheKey() == icon.cacheKey(), sameKey);
}

void NewsBarLooksTest::thumbnailCacheBound()
{
    // Runs before any other test renders, so the cache starts empty.
    // Distinct keys by size; tiny sizes keep the renders cheap.
    const news::NewsBarSettings s = bar(news::HeadlinePlacement::Bottom, news::BarStyle::Flag);
    const news::Theme theme = navy();
    // Returns only the cache key and lets the icon go, so a later match proves that the cache
    // itself held the picture.
    auto thumb = [&](int n) { return ui::newsBarThumbnail(s, theme, QSize(n, 3)).cacheKey(); };
    // first[n - 1] belongs to width n, so first[400] is the 401st entry.
    QList<qint64> first;
    for (int n = 1; n <= 401; ++n)
        first.append(thumb(n));
    // 401 entries: every one still there.
    QCOMPARE(thumb(1), first[0]);
    QCOMPARE(thumb(401), first[400]);
    // The 402nd empties the cache and stays as its one entry.
    const qint64 last = thumb(402);
    QCOMPARE(thumb(402), last);
    // Width 1 and width 401 are both gone, the oldest and the newest, so the cache drops
    // everything at the limit and not just its oldest entry. These two calls render again and join
    // the entry for 402.
    QVERIFY(thumb(1) != first[0]);
    QVERIFY(thumb(401) != first[400]);
    QCOMPARE(thumb(402), last);
}

void NewsBarLooksTest::swatchPixels()
{
    const news::Theme theme = navy();
    const QSize size(100, 50);
    // Pairs a point, in the swatch's 100 by 50 coordinates, with the palette member whose colour
    // is expected there. The member pointer lets the same probes serve each palette.
    struct Probe {
        QPointF at;
        QColor news::BarPalette::*colour;
    };
    // The two text points must hit the inside of a drawn text mark, so moving or resizing those
    // marks means moving these points too.
    const QList<Probe> probes{
        {{60, 4}, &news::BarPalette::headlineFill},   {{10, 16}, &news::BarPalette::chipFill},
        {{50, 16}, &news::BarPalette::headlineText},  {{90, 40}, &news::BarPalette::tickerFill},
        {{10, 40}, &news::BarPalette::clockFill},     {{50, 39}, &news::BarPalette::tickerText},
    };
    const QStringList palettes{QStringLiteral("theme"), QStringLiteral("burgundy"), QStringLiteral("nosuchpalette")};
    for (const QString& id : palettes) {
        // Fresh for each id, so colours from the previous palette cannot remain. An unknown id
        // sets none, and barPalette() then resolves to the theme's own.
        news::NewsBarColours colours;
        news::barPaletteColours(id, &colours);
        const news::BarPalette palette = news::barPalette(theme, colours);
        // The double-size pixmap of 200 by 100 is read, which is why the probe points are doubled:
        // {60, 4} is looked up at (120, 8).
        const QImage image = ui::newsBarPaletteSwatch(id, theme, size).pixmap(size * 2).toImage();
        QCOMPARE(image.size(), size * 2);
        for (const Probe& probe : probes)
            QCOMPARE(image.pixelColor((probe.at * 2).toPoint()).rgb(), (palette.*probe.colour).rgb());
        // The outline: white at alpha 60 over the chip on the left edge.
        const QColor edge = image.pixelColor(0, 40);
        // Each channel moves towards white by 60/255, about 0.235. A chip channel of 100 becomes
        // 100 + 155 * 0.235, about 136. The checks allow a difference of 2 for rounding in the
        // painter.
        const double alpha = 60.0 / 255.0;
        auto over = [&](int fill) { return fill + (255 - fill) * alpha; };
        QVERIFY2(std::abs(edge.red() - over(palette.chipFill.red())) <= 2, qPrintable(id));
        QVERIFY2(std::abs(edge.blue() - over(palette.chipFill.blue())) <= 2, qPrintable(id));
    }
    // An unknown id draws exactly the theme's own colours.
    QCOMPARE(ui::newsBarPaletteSwatch("nosuchpalette", theme, size).pixmap(size * 2).toImage(),
             ui::newsBarPaletteSwatch("theme", theme, size).pixmap(size * 2).toImage());
    // Without this, swatches that ignored the palette id would still pass the comparison above.
    QVERIFY(ui::newsBarPaletteSwatch("burgundy", theme, size).pixmap(size * 2).toImage()
            != ui::newsBarPaletteSwatch("theme", theme, size).pixmap(size * 2).toImage());
}

void NewsBarLooksTest::accentRenews()
{
    ui::NewsBarRowPicker rows(QSize(144, 81));
    ui::NewsBarPalettePicker palettes(5);
    QToolButton* themeButton = palettes.button("theme");
    QVERIFY(rows.button(news::AttachRow::A)->icon().isNull()); // nothing before the first base
    QVERIFY(themeButton->icon().isNull());
    const news::NewsBarSettings s = bar(news::HeadlinePlacement::Attached, news::BarStyle::Ribbon);
    const news::Theme theme = navy();
    rows.setBase(s, theme);
    palettes.setBase(s, theme);
    // setBase() returns before the icons are there, so keys may be read only once no picture is
    // pending. The minute is an upper limit; the wait ends as soon as the count reaches 0.
    QTRY_COMPARE_WITH_TIMEOUT(ui::picturesPending(), 0, 60000); // the thumbnails are made off the GUI thread
    const qint64 a = iconKey(rows.button(news::AttachRow::A));
    const qint64 b = iconKey(rows.button(news::AttachRow::B));
    // The theme swatch is kept as pixels, because its icon may be painted anew with the same
    // content; the navy swatch and the rows are followed by key.
    const QImage swatch = themeButton->icon().pixmap(56, 30).toImage();
    const qint64 navyKey = iconKey(palettes.button("navy"));
    QVERIFY(a != b);

    // The same base again keeps every icon.
    rows.setBase(s, theme);
    palettes.setBase(s, theme);
    QTRY_COMPARE_WITH_TIMEOUT(ui::picturesPending(), 0, 60000); // the thumbnails are made off the GUI thread
    QCOMPARE(iconKey(rows.button(news::AttachRow::A)), a);
    QCOMPARE(themeButton->icon().pixmap(56, 30).toImage(), swatch);
    // Taken after the second identical setBase() and compared after a third, so it shows that a
    // repeated base does not repaint the swatch.
    const qint64 themeKey = iconKey(themeButton);
    palettes.setBase(s, theme);
    QTRY_COMPARE_WITH_TIMEOUT(ui::picturesPending(), 0, 60000); // the thumbnails are made off the GUI thread
    QCOMPARE(iconKey(themeButton), themeKey); // not painted again

    // Only the accent changes. The bar and the underlying theme stay, so any renewed icon is due
    // to the accent.
    const news::Theme green = news::withAccent(theme, QColor(0x20, 0xc0, 0x40));
    rows.setBase(s, green);
    palettes.setBase(s, green);
    QTRY_COMPARE_WITH_TIMEOUT(ui::picturesPending(), 0, 60000); // the thumbnails are made off the GUI thread
    QVERIFY(iconKey(rows.button(news::AttachRow::A)) != a);
    QVERIFY(iconKey(rows.button(news::AttachRow::B)) != b);
    QVERIFY(themeButton->icon().pixmap(56, 30).toImage() != swatch);
    QTRY_COMPARE_WITH_TIMEOUT(ui::picturesPending(), 0, 60000); // the thumbnails are made off the GUI thread
    // A named palette's swatch does not depend on the accent of the current theme, so it keeps its
    // icon while the "theme" swatch is renewed.
    QCOMPARE(iconKey(palettes.button("navy")), navyKey); // named palettes keep the built-in theme
}

void NewsBarLooksTest::rowPicker_data()
{
    QTest::addColumn<news::HeadlinePlacement>("placement");
    QTest::addColumn<news::AttachRow>("row");
    QTest::addColumn<QString>("checked");
    QTest::newRow("attached A") << news::HeadlinePlacement::Attached << news::AttachRow::A << "newsBarRow_A";
    QTest::newRow("attached B") << news::HeadlinePlacement::Attached << news::AttachRow::B << "newsBarRow_B";
    // The bar does carry a row here and in the tag case, but a row has a meaning only for an
    // attached headline, so no button may be checked.
    QTest::newRow("bottom") << news::HeadlinePlacement::Bottom << news::AttachRow::B << "";
    QTest::newRow("tag") << news::HeadlinePlacement::Tag << news::AttachRow::A << "";
}

void NewsBarLooksTest::rowPicker()
{
    QFETCH(news::HeadlinePlacement, placement);
    QFETCH(news::AttachRow, row);
    QFETCH(QString, checked);
    ui::NewsBarRowPicker picker(QSize(168, 94));
    picker.resize(500, 200);
    picker.show();
    QSignalSpy chosen(&picker, &ui::NewsBarRowPicker::rowChosen);
    const news::Theme theme = navy();
    // Check something first, so that a placement other than attached must clear it.
    picker.setBase(bar(news::HeadlinePlacement::Attached, news::BarStyle::Classic, news::AttachRow::B), theme);
    const news::NewsBarSettings s = bar(placement, news::BarStyle::Wedge, row);
    picker.setBase(s, theme);
    QToolButton* a = picker.button(news::AttachRow::A);
    QToolButton* b = picker.button(news::AttachRow::B);
    QCOMPARE(a->objectName(), QStringLiteral("newsBarRow_A"));
    QCOMPARE(a->text(), QStringLiteral("A · 39 px 위"));
    QCOMPARE(b->text(), QStringLiteral("B · 맨 아래"));
    // Gives the name of the checked button, or a null string if there is none; a null QString
    // compares equal to the empty text in the data.
    QCOMPARE(a->isChecked() ? a->objectName() : b->isChecked() ? b->objectName() : QString(), checked);
    // Both rows show the bar attached there, whatever its placement.
    news::NewsBarSettings attachedA = s;
    // Style and colours come from s; only placement and row are forced. A bottom or tag bar thus
    // still previews what choosing a row would give.
    attachedA.placement = news::HeadlinePlacement::Attached;
    attachedA.row = news::AttachRow::A;
    news::NewsBarSettings attachedB = attachedA;
    attachedB.row = news::AttachRow::B;
    QTRY_COMPARE_WITH_TIMEOUT(ui::picturesPending(), 0, 60000); // the thumbnails are made off the GUI thread
    // The direct call is answered from the cache if its inputs equal the picker's, so equal keys
    // prove that the picker rendered exactly this bar, theme and size.
    QCOMPARE(iconKey(a), ui::newsBarThumbnail(attachedA, theme, QSize(168, 94)).cacheKey());
    QTRY_COMPARE_WITH_TIMEOUT(ui::picturesPending(), 0, 60000); // the thumbnails are made off the GUI thread
    QCOMPARE(iconKey(b), ui::newsBarThumbnail(attachedB, theme, QSize(168, 94)).cacheKey());

    // A click on a row emits it, also on the checked one, and the exclusive
    // group still works after being cleared.
    QTest::mouseClick(b, Qt::LeftButton);
    QTest::mouseClick(b, Qt::LeftButton);
    QTest::mouseClick(a, Qt::LeftButton);
    // Three signals for three clicks: the second click on B reports too, although B was already
    // checked.
    QCOMPARE(chosen.size(), 3);
    QCOMPARE(chosen[0][0].value<news::AttachRow>(), news::AttachRow::B);
    QCOMPARE(chosen[1][0].value<news::AttachRow>(), news::AttachRow::B);
    QCOMPARE(chosen[2][0].value<news::AttachRow>(), news::AttachRow::A);
    QVERIFY(a->isChecked());
    QVERIFY(!b->isChecked());
}

void NewsBarLooksTest::palettePicker()
{
    // The argument is the number of buttons in a row, which the modulo in the loop below relies
    // on.
    ui::NewsBarPalettePicker picker(5);
    picker.resize(600, 400);
    picker.show();
    QSignalSpy chosen(&picker, &ui::NewsBarPalettePicker::paletteChosen);
    // "theme" comes first and is not among the named palettes, so 17 palettes make 18 buttons.
    // This local hides the ids() helper inside this function.
    const QStringList ids = QStringList{QStringLiteral("theme")} + news::barPaletteIds();
    QCOMPARE(ids.size(), 18);
    const QList<QToolButton*> all = picker.findChildren<QToolButton*>();
    QCOMPARE(all.size(), 18);
    // Positions are real because the picker has been shown. Button 5 starts the second row, so it
    // is compared by height with button 4, while button 6 is compared sideways with button 5.
    for (int i = 0; i < ids.size(); ++i) {
        QToolButton* button = picker.findChild<QToolButton*>(QStringLiteral("newsBarPalette_") + ids[i]);
        QVERIFY2(button, qPrintable(ids[i]));
        QCOMPARE(picker.button(ids[i]), button);
        QCOMPARE(button->text(), news::barPaletteName(ids[i]));
        QCOMPARE(button->iconSize(), QSize(56, 30));
        // Five a row, in order.
        if (i % 5 != 0)
            QVERIFY(button->x() > picker.button(ids[i - 1])->x());
        else if (i > 0)
            QVERIFY(button->y() > picker.button(ids[i - 1])->y());
    }
    QCOMPARE(picker.button("theme")->toolTip(), QStringLiteral("테마 색: 모든 칸을 테마 기본값으로"));
    QCOMPARE(picker.button("navy")->toolTip(), news::barPaletteName("navy") + QStringLiteral(": 모든 색 칸을 한 번에"));
    // An unknown id gives a null button, so callers have to check before using the result.
    QVERIFY(!picker.button("nosuch"));

    const news::Theme theme = navy();
    news::NewsBarSettings s = bar(news::HeadlinePlacement::Attached);
    picker.setBase(s, theme);
    // A bar without any colour of its own counts as the "theme" palette.
    QVERIFY(picker.button("theme")->isChecked());
    news::barPaletteColours("sage", &s.colours);
    picker.setBase(s, theme);
    QVERIFY(picker.button("sage")->isChecked());
    // One colour off the sage set is enough to match no palette. All buttons must then be
    // unchecked, the "sage" one checked just before included.
    s.colours.headlineFill = QColor(0x12, 0x34, 0x56); // custom colours
    picker.setBase(s, theme);
    for (QToolButton* button : all)
        QVERIFY2(!button->isChecked(), qPrintable(button->objectName()));

    QTest::mouseClick(picker.button("teal"), Qt::LeftButton);
    QTest::mouseClick(picker.button("gold"), Qt::LeftButton);
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(chosen[0][0].toString(), QStringLiteral("teal"));
    QCOMPARE(chosen[1][0].toString(), QStringLiteral("gold"));
    // Counting over all buttons shows that the group is exclusive again after it was emptied for
    // the custom colours.
    int checkedCount = 0;
    for (QToolButton* button : all)
        checkedCount += button->isChecked() ? 1 : 0;
    QCOMPARE(checkedCount, 1);
    QVERIFY(picker.button("gold")->isChecked());
}

// --- the gallery -----------------------------------------------------------------

void NewsBarLooksTest::galleryChecked_data()
{
    QTest::addColumn<news::HeadlinePlacement>("placement");
    QTest::addColumn<news::BarStyle>("style");
    QTest::addColumn<QString>("checked");
    QTest::newRow("attached slant") << news::HeadlinePlacement::Attached << news::BarStyle::Slant << "slant";
    QTest::newRow("attached edge") << news::HeadlinePlacement::Attached << news::BarStyle::Edge << "edge";
    // A bottom headline is matched by placement alone: the slant style in the bar is ignored and
    // the box is checked.
    QTest::newRow("bottom") << news::HeadlinePlacement::Bottom << news::BarStyle::Slant << "box";
    // A tag headline has no built-in button, so nothing is checked even though the style is a
    // known one.
    QTest::newRow("tag") << news::HeadlinePlacement::Tag << news::BarStyle::Classic << "";
}

void NewsBarLooksTest::galleryChecked()
{
    QFETCH(news::HeadlinePlacement, placement);
    QFETCH(news::BarStyle, style);
    QFETCH(QString, checked);
    // A user template of another look matches nothing here.
    looks::addUserTemplate("mine", design(news::BarStyle::Frame, news::HeadlinePlacement::Attached, "teal"));
    ui::NewsBarGallery gallery(3, QSize(96, 54));
    QCOMPARE(gallery.checkedId(), QString()); // nothing before the first base
    QVERIFY(gallery.button("classic")->icon().isNull());
    // Checks a button first, so the next setBase() must move or clear that mark and cannot pass on
    // an untouched gallery.
    gallery.setBase(bar(news::HeadlinePlacement::Attached, news::BarStyle::Kicker), navy());
    QCOMPARE(gallery.checkedId(), QStringLiteral("kicker"));
    gallery.setBase(bar(placement, style), navy());
    QCOMPARE(gallery.checkedId(), checked);
}

void NewsBarLooksTest::galleryUserTemplateWins()
{
    // The bar sits on row B while templates hold no row, so a match may not depend on the row.
    news::NewsBarSettings s = bar(news::HeadlinePlacement::Attached, news::BarStyle::Glass, news::AttachRow::B);
    news::barPaletteColours("royal", &s.colours);
    looks::addUserTemplate("other style", design(news::BarStyle::Band, news::HeadlinePlacement::Attached, "royal"));
    looks::addUserTemplate("first", design(news::BarStyle::Glass, news::HeadlinePlacement::Attached, "royal"));
    looks::addUserTemplate("second", design(news::BarStyle::Glass, news::HeadlinePlacement::Attached, "royal"));
    ui::NewsBarGallery gallery(3, QSize(96, 54));
    gallery.setBase(s, navy());
    // u1 differs in style; u2 and u3 both fit the bar. The first fitting template in stored order
    // wins, and it also beats the built-in glass button.
    QCOMPARE(gallery.checkedId(), QStringLiteral("user:u2"));
    // Grid places: built-ins three a row, user templates three a row.
    QToolButton* second = gallery.button("user:u3");
    QCOMPARE(second->objectName(), QStringLiteral("newsBarUserTemplate_u3"));
    // The tooltip joins name, style name and palette name, each separated by a middle dot.
    QCOMPARE(second->toolTip(), QStringLiteral("second · %1 · %2")
                                    .arg(news::barStyleName(news::BarStyle::Glass), news::barPaletteName("royal")));
    // Another colour: the built-in style wins again.
    s.colours.clock = Qt::red;
    gallery.setBase(s, navy());
    QCOMPARE(gallery.checkedId(), QStringLiteral("glass"));
}

void NewsBarLooksTest::galleryClicks()
{
    news::BarDesign mine = design(news::BarStyle::Split, news::HeadlinePlacement::Tag);
    // A single custom colour, so the emitted design can be checked to contain that one and no
    // others.
    mine.colours.chip = QColor(0xab, 0xcd, 0xef);
    looks::addUserTemplate("mine", mine);
    ui::NewsBarGallery gallery(3, QSize(96, 54));
    gallery.resize(700, 900);
    gallery.show();
    gallery.setBase(bar(news::HeadlinePlacement::Attached), navy());
    QSignalSpy chosen(&gallery, &ui::NewsBarGallery::designChosen);

    // Twenty built-in buttons in style order, then the box, three a row.
    const QList<news::BarStyle> styles = news::barStyles();
    // The positions checked below depend on this count: with 19 styles, the box that follows them
    // has index 19.
    QCOMPARE(styles.size(), 19);
    QToolButton* classic = gallery.button("classic");
    for (int n = 0; n < styles.size(); ++n) {
        const QString id = news::barStyleId(styles[n]);
        QToolButton* button = gallery.findChild<QToolButton*>(QStringLiteral("newsBarTemplate_") + id);
        QCOMPARE(gallery.button(id), button);
        QCOMPARE(button->text(), news::barStyleName(styles[n]));
        QCOMPARE(button->toolTip(), news::barStyleHint(styles[n]));
        // Column and row are checked against known neighbours. For n = 7 the column is that of
        // style 7 % 3 = 1, and the row is that of style 7 - 1 = 6.
        QCOMPARE(button->x(), gallery.button(news::barStyleId(styles[n % 3]))->x());
        QCOMPARE(button->y(), gallery.button(news::barStyleId(styles[n - n % 3]))->y());
    }
    QToolButton* box = gallery.findChild<QToolButton*>("newsBarTemplate_box");
    QCOMPARE(box->text(), QStringLiteral("기본 상자형"));
    // The twentieth: row 7, column 2.
    QCOMPARE(box->x(), gallery.button("slant")->x());
    QCOMPARE(box->y(), gallery.button("edge")->y());
    QVERIFY(box->y() > classic->y());

    QTest::mouseClick(box, Qt::LeftButton);
    QTest::mouseClick(gallery.button("slant"), Qt::LeftButton);
    QTest::mouseClick(gallery.button("user:u1"), Qt::LeftButton);
    QCOMPARE(chosen.size(), 3);
    // A click emits only what the design sets. The box names no style, a built-in names style and
    // placement but no colours, and a template adds its own colours. None of them carries a row.
    QCOMPARE(chosen[0][0].toJsonObject(), (QJsonObject{{"placement", "bottom"}}));
    QCOMPARE(chosen[1][0].toJsonObject(), (QJsonObject{{"template", "slant"}, {"placement", "attached"}}));
    QCOMPARE(chosen[2][0].toJsonObject(),
             (QJsonObject{{"template", "split"}, {"placement", "tag"}, {"colours", QJsonObject{{"chip", "#abcdef"}}}}));
}

void NewsBarLooksTest::gallerySavedTemplate()
{
    ui::NewsBarGallery gallery(4, QSize(96, 54));
    QLabel* hint = nullptr;
    // The hint is looked up by the start of its text, so rewording that label means changing this
    // test.
    for (QLabel* label : gallery.findChildren<QLabel*>()) {
        if (label->text().startsWith(QStringLiteral("[내 템플릿으로 저장]")))
            hint = label;
    }
    QVERIFY(hint);
    // isHidden() is used because the gallery is never shown in this test: isVisible() would be
    // false for any child, whatever the gallery had set.
    QVERIFY(!hint->isHidden());
    QVERIFY(!gallery.findChild<QLabel*>("newsBarUserTemplatesTitle")->isHidden());
    const news::Theme theme = navy();
    news::NewsBarSettings s = bar(news::HeadlinePlacement::Attached, news::BarStyle::Column);
    gallery.setBase(s, theme);
    QCOMPARE(gallery.checkedId(), QStringLiteral("column"));

    // The editor saves the bar's look: the gallery follows the store.
    news::BarDesign saved = news::barDesignOf(s, false);
    // No setBase() follows this add. The gallery must react to the store's change signal, and the
    // checks right below expect the new button at once.
    const QString id = looks::addUserTemplate(QString(), saved);
    QVERIFY(hint->isHidden());
    QToolButton* button = gallery.button("user:" + id);
    QVERIFY(button);
    QCOMPARE(button->text(), proposed(1));
    QCOMPARE(button->toolTip(), proposed(1) + " · " + news::barStyleName(news::BarStyle::Column) + " · "
                                    + news::barPaletteName("theme"));
    news::NewsBarSettings own = s;
    own.style = news::BarStyle::Column;
    QTRY_COMPARE_WITH_TIMEOUT(ui::picturesPending(), 0, 60000); // the thumbnails are made off the GUI thread
    // The template's picture is the cached thumbnail of the bar it was saved from, so the same
    // look is not rendered twice.
    QCOMPARE(iconKey(button), ui::newsBarThumbnail(own, theme, QSize(96, 54)).cacheKey());
    QCOMPARE(gallery.checkedId(), "user:" + id); // the user template wins over the built-in button

    // A custom-coloured template names "내 색".
    saved.colours.accent = QColor(0x10, 0x20, 0x30);
    const QString second = looks::addUserTemplate("색", saved);
    QCOMPARE(gallery.button("user:" + second)->toolTip(),
             QStringLiteral("색 · %1 · 내 색").arg(news::barStyleName(news::BarStyle::Column)));
    // Emptying the store undoes the whole state: the hint returns, the template's button can no
    // longer be found, and the check falls back to the built-in style.
    looks::removeUserTemplate(id);
    looks::removeUserTemplate(second);
    QVERIFY(!hint->isHidden());
    QVERIFY(!gallery.button("user:" + id));
    QCOMPARE(gallery.checkedId(), QStringLiteral("column"));
}

void NewsBarLooksTest::galleryUserMenu_data()
{
    QTest::addColumn<QString>("entry");
    // For the rename rows "cancel" is a command and any other text is typed in; for the delete row
    // pairs "yes" picks that button and anything else the "no" button.
    QTest::addColumn<QString>("answer"); // the name typed, or "yes", "no", "cancel"
    QTest::addColumn<QStringList>("namesAfter");
    QTest::addColumn<int>("signalCount");
    const QStringList unchanged{"하나", "둘"};
    QTest::newRow("rename") << "이름 바꾸기…" << "  새 이름 " << QStringList{"하나", "새 이름"} << 1;
    // Confirmed with OK, yet nothing changes and no signal is sent, as the store refuses a blank
    // name.
    QTest::newRow("rename blank") << "이름 바꾸기…" << "   " << unchanged << 0;
    QTest::newRow("rename cancelled") << "이름 바꾸기…" << "cancel" << unchanged << 0;
    QTest::newRow("delete yes") << "삭제" << "yes" << QStringList{"하나"} << 1;
    QTest::newRow("delete no") << "삭제" << "no" << unchanged << 0;
    // An empty entry matches no action, so the menu is closed without a choice and no dialog
    // follows.
    QTest::newRow("menu closed") << "" << "" << unchanged << 0;
}

void NewsBarLooksTest::galleryUserMenu()
{
    QFETCH(QString, entry);
    QFETCH(QString, answer);
    QFETCH(QStringList, namesAfter);
    QFETCH(int, signalCount);
    looks::addUserTemplate("하나", news::factoryBarDesign());
    looks::addUserTemplate("둘", design(news::BarStyle::Flag, news::HeadlinePlacement::Attached));
    ui::NewsBarGallery gallery(3, QSize(96, 54));
    gallery.resize(700, 900);
    gallery.show();
    gallery.setBase(bar(news::HeadlinePlacement::Attached), navy());
    // Created after the two adds, so their signals are not counted.
    QSignalSpy changed(looks::Notifier::instance(), &looks::Notifier::changed);

    // These locals are captured by reference. That holds because the handlers run inside the
    // sendEvent() call below, while this function is still on the stack.
    QString prefilled;
    QString question;
    QString title;
    QStringList menuTexts;
    whenShown<QMenu>([&](QMenu* menu) {
        // The texts are collected in a pass of their own, before any click: a click ends the
        // handler and would cut the list short.
        for (QAction* action : menu->actions())
            menuTexts.append(action->text());
        for (QAction* action : menu->actions()) {
            if (action->text() == entry) {
                // The click goes to the entry's place in the menu, as a user would do it, and does
                // not trigger the action directly.
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        }
        menu->close();
    });
    if (entry == QStringLiteral("이름 바꾸기…")) {
        // Armed ahead of the right click together with the menu's watcher. It ignores the menu,
        // which is of another type, and acts once the dialog is up.
        whenShown<QInputDialog>([&](QInputDialog* dialog) {
            title = dialog->windowTitle();
            prefilled = dialog->textValue();
            auto* box = dialog->findChild<QDialogButtonBox*>();
            if (answer == QLatin1String("cancel")) {
                QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
                return;
            }
            // Qt Test types only ASCII keys: the Korean name goes in whole.
            dialog->findChild<QLineEdit*>()->setText(answer);
            QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
    } else if (entry == QStringLiteral("삭제")) {
        whenShown<QMessageBox>([&](QMessageBox* box) {
            title = box->windowTitle();
            question = box->text();
            // The question must not preselect a button, so a stray Enter has no default answer to
            // confirm.
            QVERIFY(!box->defaultButton());
            QTest::mouseClick(box->button(answer == QLatin1String("yes") ? QMessageBox::Yes : QMessageBox::No),
                              Qt::LeftButton);
        });
    }
    // A right click on the second template's button.
    QToolButton* button = gallery.button("user:u2");
    // The event carries both the local and the global position, and sendEvent() delivers it
    // directly. It returns only after the menu and any dialog it led to are finished, so the
    // results can be checked right away.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(button, &click);

    QCOMPARE(menuTexts, (QStringList{"이름 바꾸기…", "삭제"}));
    QCOMPARE(names(looks::userTemplates()), namesAfter);
    QCOMPARE(changed.size(), signalCount);
    if (entry == QStringLiteral("이름 바꾸기…")) {
        QCOMPARE(title, QStringLiteral("내 템플릿 이름 바꾸기"));
        QCOMPARE(prefilled, QStringLiteral("둘"));
    } else if (entry == QStringLiteral("삭제")) {
        QCOMPARE(title, QStringLiteral("내 템플릿 삭제"));
        QCOMPARE(question, QStringLiteral("내 템플릿 \"둘\"을(를) 지울까요? 이 모양을 쓰는 뉴스 바와 프리셋은 그대로입니다."));
    }
    // The button must disappear together with its template. Two names left means that u2 still
    // exists, renamed or not.
    QCOMPARE(bool(gallery.button("user:u2")), namesAfter.size() == 2);
}

void NewsBarLooksTest::galleryRendersOnlyOnNewInputs()
{
    looks::addUserTemplate("mine", design(news::BarStyle::Rule, news::HeadlinePlacement::Bottom, "paper"));
    ui::NewsBarGallery gallery(3, QSize(96, 54));
    news::NewsBarSettings s = bar(news::HeadlinePlacement::Attached, news::BarStyle::Classic);
    gallery.setBase(s, navy());
    // The box and the user template come first, then the built-in styles. The loops below rely on
    // these positions matching those in icons().
    QStringList keys = QStringList{"box", "user:u1"};
    for (const news::BarStyle style : news::barStyles())
        keys.append(news::barStyleId(style));
    // Takes a snapshot of the icon keys in the order of keys, so two snapshots can be compared
    // place by place.
    auto icons = [&] {
        QList<qint64> out;
        for (const QString& key : keys)
            out.append(iconKey(gallery.button(key)));
        return out;
    };
    QTRY_COMPARE_WITH_TIMEOUT(ui::picturesPending(), 0, 60000); // the thumbnails are made off the GUI thread
    const QList<qint64> first = icons();
    // Makes sure each button has a picture at all; otherwise the comparisons below could pass on
    // empty icons.
    for (qint64 key : first)
        QVERIFY(key != QIcon().cacheKey());

    // Another style and placement: the same icons.
    for (const news::BarStyle style : {news::BarStyle::Slant, news::BarStyle::Inline}) {
        // Each thumbnail draws its own style and placement, so the bar's are no input to it. Only
        // the checked button moves.
        s.style = style;
        gallery.setBase(s, navy());
        QTRY_COMPARE_WITH_TIMEOUT(ui::picturesPending(), 0, 60000); // the thumbnails are made off the GUI thread
        QCOMPARE(icons(), first);
        QCOMPARE(gallery.checkedId(), news::barStyleId(style));
    }
    s.placement = news::HeadlinePlacement::Tag;
    gallery.setBase(s, navy());
    QTRY_COMPARE_WITH_TIMEOUT(ui::picturesPending(), 0, 60000); // the thumbnails are made off the GUI thread
    QCOMPARE(icons(), first);

    // A colour: every icon anew but the user template's, which keeps its own
    // colours; a row: all of them.
    s.colours.headlineFill = QColor(0x80, 0x10, 0x10);
    gallery.setBase(s, navy());
    QList<qint64> after = icons();
    // Both sides are booleans: the icon must have changed for each key but "user:u1", and for that
    // one it must not have.
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(after[i] != first[i], keys[i] != QLatin1String("user:u1"));
    // The row belongs to the bar and not to a template, so even the user template's thumbnail has
    // to be renewed.
    s.row = news::AttachRow::B;
    gallery.setBase(s, navy());
    const QList<qint64> rowB = icons();
    for (int i = 0; i < keys.size(); ++i)
        QVERIFY2(rowB[i] != after[i], qPrintable(keys[i]));
}

// Supplies main() with a QApplication, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(NewsBarLooksTest)
#include "tst_newsbarlooks.moc"
