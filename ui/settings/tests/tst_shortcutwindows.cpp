// The function catalogue and picker, the shortcut editor, the settings
// window's shortcuts page and the shortcut pad, offscreen, driven with
// clicks and keys; "찾기" runs over a control hub with a MIDI backend that
// has no device, its messages handed in by the test.
#include "control/backends/devicebackends.h"
#include "control/controlhub.h"
#include "engine/engine.h"
#include "engine/model/effects.h"
#include "engine/tests/enginefixture.h"
#include "i18n/fonts.h"
#include "ui/kit/picturejobs.h"
#include "ui/kit/windowservices.h"
#include "ui/settings/functionpicker.h"
#include "ui/settings/settingsdialog.h"
#include "ui/settings/shortcutdialog.h"
#include "ui/settings/shortcutpad.h"
#include "ui/theme/tests/modalanswer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QGridLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>

using namespace tolv;
using ui::FunctionPickerDialog;
using ui::SettingsDialog;
using ui::ShortcutDialog;
using ui::ShortcutPadDialog;

namespace {

using ui::probes::onNextModal;

// The functions of the tree's catalogue (resources/spec/functions.json, the
// file the program builds in), each name with its category, in the file's
// order.
using Catalogue = QList<QPair<QString, QString>>;
Catalogue treeCatalogue()
{
    QFile file(QStringLiteral(ZEVO_FUNCTION_CATALOGUE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Catalogue functions;
    for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).array())
        functions.append({value[QLatin1String("name")].toString(), value[QLatin1String("category")].toString()});
    return functions;
}

// The names of the catalogue's functions (of one category when given).
QSet<QString> namesIn(const Catalogue& functions, const QString& category = QString())
{
    QSet<QString> names;
    for (const auto& [name, of] : functions) {
        if (category.isEmpty() || of == category)
            names.insert(name);
    }
    return names;
}

QSet<QString> setOf(const QStringList& names)
{
    return QSet<QString>(names.cbegin(), names.cend());
}

template <class T> T* child(const QObject& window, const char* name)
{
    T* widget = window.findChild<T*>(QLatin1String(name));
    if (!widget)
        qWarning("no child %s", name);
    return widget;
}

// Whether the work the windows handed off the GUI thread has come back: an
// editor opened before the tallest summary of the catalogue is measured
// there keeps three lines for the summary and takes its full size when the
// measurement comes (on a busy machine, well after it opened).
bool measured()
{
    return QTest::qWaitFor([] { return ui::picturesPending() == 0; }, 30000);
}

void click(const QObject& window, const char* button)
{
    QTest::mouseClick(child<QAbstractButton>(window, button), Qt::LeftButton);
}

Shortcut shortcut(const QString& key, const QString& function = QStringLiteral("Cut"), const QString& input = QString(),
                  bool presetOnly = false)
{
    Shortcut s;
    s.key = key;
    s.function = function;
    s.input = input;
    s.presetOnly = presetOnly;
    return s;
}

// A MIDI backend with no device: the tests hand messages to the hub.
struct NoMidi : control::midi::Backend {
    QStringList inputNames() const override { return {}; }
    QStringList outputNames() const override { return {}; }
    void openInputs(const QStringList&, Receiver) override {}
    void setOutputs(const QStringList&) override {}
    void send(const QString&, const control::midi::Message&) override {}
};

// Three inputs A (programme), B (preview) and C, and a control hub on them.
struct HubDesk : test::Desk {
    std::unique_ptr<control::ControlHub> hub;

    HubDesk()
    {
        Settings settings;
        settings.controllers.gamepad = false;
        control::ControlApi api;
        api.actsQuery = [](const Engine&, const QString&) { return QString(); };
        api.tallyString = [](const Engine&) { return QString(); };
        hub = std::make_unique<control::ControlHub>(engine, settings, std::make_unique<NoMidi>(), std::move(api));
    }
    // A note-on of channel 1; the number of shortcuts it ran.
    int press(int number) { return hub->handleMidi(QStringLiteral("Pad"), {control::midi::NoteOn, 1, number, 100}); }
};

QStringList itemNames(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->data(Qt::UserRole).toString();
    return out;
}

QListWidgetItem* itemNamed(const QListWidget* list, const QString& name)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(Qt::UserRole).toString() == name)
            return list->item(i);
    }
    return nullptr;
}

void selectCategory(FunctionPickerDialog& picker, const QString& category)
{
    auto* categories = child<QListWidget>(picker, "categories");
    const QList<QListWidgetItem*> found = categories->findItems(category, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    const QRect rect = categories->visualItemRect(found.first());
    QTest::mouseClick(categories->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(categories->currentItem(), found.first());
}

// A double click as a view sees one: a click, then the second press as a
// double click.
void doubleClick(QWidget* viewport, const QPoint& at)
{
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
}

void clickItem(QListWidget* list, QListWidgetItem* item, bool twice = false)
{
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    if (twice)
        doubleClick(list->viewport(), at);
    else
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

// The addresses the program hands the browser while it lives (the "http"
// handler of QDesktopServices).
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

} // namespace

class ShortcutsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { fonts::ensureBundled(); }

    void document();
    void documentParameters_data();
    void documentParameters();
    void catalogueEntries();
    void summaries();
    void catalogueWithoutDocument();
    void pickerLists();
    void pickerRefusesUnimplemented();
    void pickerSearch();
    void pickerOpensOnCategory();
    void pickerClickPicks();
    void catalogueService();

    void editorMidiKeys_data();
    void editorMidiKeys();
    void editorTypedKeyClearsDeviceKey();
    void editorInputs();
    void editorRefusesWithoutFunction();
    void editorKeepsItsGeometry();
    void editorLearns();
    void editorWithdrawsItsRequest();

    void pageTable();
    void pageFilterKeepsIndices();
    void pageButtons();
    void pageEditAddsAndKeeps();
    void pageFind();
    void pageWithdrawsItsRequest();

    void padButtons();
    void padRuns();
};

// The built-in document: its functions in 19 categories and 56 numbered
// families, each object's keys in their order, parameters among the seven
// call fields, and an English text for every summary and meaning.
void ShortcutsTest::document()
{
    QFile file(QStringLiteral(":/spec/functions.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonArray array = document.array();
    // The program's copy is the tree's file, function for function.
    const Catalogue tree = treeCatalogue();
    QVERIFY(tree.size() > 1000);
    Catalogue built;
    for (const QJsonValue& value : array)
        built.append({value[QLatin1String("name")].toString(), value[QLatin1String("category")].toString()});
    QCOMPARE(built, tree);

    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/i18n/zevo_en.qm")));
    const auto translated = [&english](const QString& text) {
        return !english.translate("FunctionCatalogue", text.toUtf8().constData()).isEmpty();
    };

    QStringList categories;
    QSet<QString> names;
    QHash<QString, int> families;
    const QStringList fields{"Channel", "Duration", "Input", "Mix", "SelectedIndex", "SelectedName", "Value"};
    const QRegularExpression braces(QStringLiteral("\\{([^}]*)\\}"));
    const QRegularExpression mixCalls(QStringLiteral(
        "^(OverlayInput[1-8](In|Out|Off|Zoom|Last)?|OverlayInputAllOff|Stinger[1-8]|PreviewInput|ActiveInput|CutDirect|Cut|"
        "Transition1|SetTransitionEffect1|SetTransitionDuration1)$"));
    for (const QJsonValue& value : array) {
        const QJsonObject object = value.toObject();
        const QString name = object.value("name").toString();
        QVERIFY2(QRegularExpression(QStringLiteral("^[A-Za-z0-9]+$")).match(name).hasMatch(), qPrintable(name));
        QVERIFY2(!names.contains(name), qPrintable(name));
        names.insert(name);
        const QString category = object.value("category").toString();
        if (!categories.contains(category))
            categories << category;
        QVERIFY(object.value("params").isObject());
        const QJsonObject params = object.value("params").toObject();
        // A parameter stands only where its function reads it: the replay
        // channel only on replay functions, the Mix field only on the calls
        // that the Mix path takes (switching, overlays, stingers).
        QVERIFY2(!params.contains(QLatin1String("Channel")) || category == QLatin1String("Replay"), qPrintable(name));
        QVERIFY2(!params.contains(QLatin1String("Mix")) || mixCalls.match(name).hasMatch(), qPrintable(name));
        for (auto it = params.begin(); it != params.end(); ++it) {
            QVERIFY2(fields.contains(it.key()), qPrintable(name + " " + it.key()));
            const QJsonObject record = it.value().toObject();
            QVERIFY(record.value("listed").isBool());
            QVERIFY(record.value("format").isString());
            QVERIFY2(translated(record.value("meaning").toString()), qPrintable(record.value("meaning").toString()));
        }
        const QString summary = object.value("summary_ko").toString();
        QVERIFY2(!summary.isEmpty() && translated(summary), qPrintable(name));
        const int phase = object.value("phase").toInt();
        QVERIFY(phase >= 1 && phase <= 4);
        QVERIFY(object.value("features_ref").isString());
        QVERIFY(object.value("source").isString());
        const QJsonValue family = object.value("numbered_family");
        if (family.isNull()) {
            QVERIFY(object.value("family").isNull());
            continue;
        }
        // The member's name is the pattern with its index in the braces.
        const QString pattern = family.toObject().value("pattern").toString();
        const QString index = family.toObject().value("index").toString();
        QCOMPARE(object.value("family").toString(), pattern);
        const QRegularExpressionMatch match = braces.match(pattern);
        QVERIFY2(match.hasMatch(), qPrintable(pattern));
        QString member = pattern;
        member.replace(match.capturedStart(), match.capturedLength(), index);
        QCOMPARE(name, member);
        ++families[pattern];
    }
    QCOMPARE(categories, (QStringList{"General", "Audio", "Transition", "Output", "Title", "Input", "Overlay", "PlayList",
                                      "Scripting", "Replay", "NDI", "OMT", "PTZ", "Preset", "DataSources", "Browser",
                                      "Comments", "LivePen", "NewsGraphics"}));
    QCOMPARE(families.size(), 56);
    int members = 0;
    for (int n : std::as_const(families))
        members += n;
    QCOMPARE(members, 444);
    QCOMPARE(families.value(QStringLiteral("SetVolumeBusMixer{A-G,M}")), 8);
    QCOMPARE(families.value(QStringLiteral("SetOutput{2-8}")), 7);
    QVERIFY(names.contains(QStringLiteral("SetVolumeBusMixerM")));

    // Every object's keys stand in their order in the file.
    const QRegularExpression key(QStringLiteral("^ {2}\"([a-z_]+)\": "), QRegularExpression::MultilineOption);
    const QStringList order{"name", "category", "params", "numbered_family", "family", "summary_ko", "phase",
                            "features_ref", "notes_ko", "source"};
    int last = -1;
    int objects = 0;
    for (auto it = key.globalMatch(QString::fromUtf8(bytes)); it.hasNext();) {
        const int at = int(order.indexOf(it.next().captured(1)));
        QVERIFY(at >= 0);
        if (at == 0)
            ++objects;
        else
            QVERIFY(at > last);
        last = at;
    }
    QCOMPARE(objects, array.size());
}

// A function's parameters are the call fields it reads: one function of
// each kind of rule (a parameter column, a Value column with the input
// found by the group's rule, the replay channel wrapper, the Mix path, no
// fields at all).
void ShortcutsTest::documentParameters_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("params");
    QTest::newRow("cut") << "Cut" << QStringList{"Input", "Mix"};
    QTest::newRow("effect") << "Fade" << QStringList{"Duration", "Input"};
    QTest::newRow("second button") << "Transition2" << QStringList{"Input"};
    QTest::newRow("overlay out") << "OverlayInput3Out" << QStringList{"Mix"};
    QTest::newRow("stinger") << "Stinger2" << QStringList{"Input", "Mix"};
    QTest::newRow("master volume") << "SetMasterVolume" << QStringList{"Value"};
    QTest::newRow("bus volume") << "SetBusCVolume" << QStringList{"Value"};
    QTest::newRow("input volume") << "SetVolume" << QStringList{"Input", "Value"};
    QTest::newRow("title text") << "SetText" << QStringList{"Input", "SelectedIndex", "SelectedName", "Value"};
    QTest::newRow("replay channel") << "ReplayPlay" << QStringList{"Channel"};
    QTest::newRow("replay camera") << "ReplayACamera4" << QStringList{};
    QTest::newRow("replay event text") << "ReplaySetLastEventText" << QStringList{"Value"};
    QTest::newRow("layout") << "LayoutSet" << QStringList{"Duration", "Input", "Value"};
    QTest::newRow("list") << "ListRemove" << QStringList{"Input", "Value"};
    QTest::newRow("play list") << "PlayListAddItem" << QStringList{"Input", "Value"};
    QTest::newRow("no part") << "SetStingerGTInput1" << QStringList{};
    QTest::newRow("no fields") << "Undo" << QStringList{};
}

void ShortcutsTest::documentParameters()
{
    QFETCH(QString, name);
    QFETCH(QStringList, params);
    QFile file(QStringLiteral(":/spec/functions.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonArray array = QJsonDocument::fromJson(file.readAll()).array();
    const auto found = std::find_if(array.begin(), array.end(),
                                    [&name](const QJsonValue& v) { return v.toObject().value("name").toString() == name; });
    QVERIFY(found != array.end());
    const QJsonObject object = found->toObject().value("params").toObject();
    QCOMPARE(object.keys(), params);
    // Each says what this function does with it, not a filler.
    for (const QString& key : params)
        QVERIFY(object.value(key).toObject().value("meaning").toString() != QStringLiteral("함수의 값"));
}

// The effects of the menus first (19 stored ones at least), each with the
// document's summary and parameters, then the rest of the document's
// functions in its order: every name once.
void ShortcutsTest::catalogueEntries()
{
    const QList<FunctionPickerDialog::Entry>& entries = FunctionPickerDialog::catalogue();
    const QStringList& effects = effects::menuEffects();
    QVERIFY(effects.size() >= 19);
    // Every function of the tree's catalogue, and no other.
    const QSet<QString> tree = namesIn(treeCatalogue());
    QVERIFY(tree.size() > 1000);
    QSet<QString> names;
    QSet<QString> lowered;
    for (const FunctionPickerDialog::Entry& entry : entries) {
        names.insert(entry.name);
        lowered.insert(entry.name.toLower());
    }
    QCOMPARE(names, tree);
    QCOMPARE(lowered.size(), entries.size());
    for (int i = 0; i < effects.size(); ++i) {
        QCOMPARE(entries.at(i).name, effects.at(i));
        QCOMPARE(entries.at(i).category, QStringLiteral("Transition"));
        QCOMPARE(entries.at(i).summary,
                 QCoreApplication::translate("FunctionCatalogue", qPrintable(effects.at(i) + QStringLiteral(" 효과로 전환"))));
        QVERIFY(entries.at(i).params.startsWith(QStringLiteral("Duration: ")));
        QVERIFY(entries.at(i).params.contains(QStringLiteral(" · Input: ")));
        QVERIFY(entries.at(i).supported);
    }
    QCOMPARE(entries.at(effects.size()).category, QStringLiteral("General"));
    // The same list on every call: built once.
    QCOMPARE(&FunctionPickerDialog::catalogue(), &entries);
    // Parameter lines hold each name followed by ": ", in ascending order.
    for (const FunctionPickerDialog::Entry& entry : entries.mid(effects.size())) {
        if (entry.params.isEmpty())
            continue;
        QStringList names;
        for (const QString& piece : entry.params.split(QStringLiteral(" · ")))
            names << piece.section(QStringLiteral(": "), 0, 0);
        QStringList sorted = names;
        sorted.sort();
        QCOMPARE(names, sorted);
    }
}

void ShortcutsTest::summaries()
{
    // An effect: the document's summary and parameters.
    const FunctionPickerDialog::Entry& fade = FunctionPickerDialog::catalogue().first();
    QCOMPARE(fade.name, QStringLiteral("Fade"));
    QCOMPARE(FunctionPickerDialog::summaryOf(QStringLiteral("Fade")), fade.summary + QLatin1Char('\n') + fade.params);
    QVERIFY(fade.params.contains(QStringLiteral("Duration: ")));
    // Any case finds the first entry of that name: Cut has no effect entry.
    const QList<FunctionPickerDialog::Entry>& entries = FunctionPickerDialog::catalogue();
    const auto cut = std::find_if(entries.begin(), entries.end(),
                                  [](const auto& e) { return e.name == QLatin1String("Cut"); });
    QVERIFY(cut != entries.end());
    QVERIFY(!cut->params.isEmpty());
    QCOMPARE(FunctionPickerDialog::summaryOf(QStringLiteral("cut")), cut->summary + QLatin1Char('\n') + cut->params);
    // A function without parameters: the summary alone.
    const QString undo = FunctionPickerDialog::summaryOf(QStringLiteral("Undo"));
    QVERIFY(!undo.isEmpty());
    QVERIFY(!undo.contains(QLatin1Char('\n')));
    QCOMPARE(FunctionPickerDialog::summaryOf(QStringLiteral("NoSuchFunction")), QString());
    QCOMPARE(FunctionPickerDialog::summaryOf(QString()), QString());
}

// Without the document, or with one that is not an array, only the effects;
// a document's entry for an effect takes the effect's place.
void ShortcutsTest::catalogueWithoutDocument()
{
    const QStringList registered{QStringLiteral("fade"), QStringLiteral("Cut")};
    const QList<FunctionPickerDialog::Entry> none = FunctionPickerDialog::buildCatalogue(nullptr, registered);
    const qsizetype n = effects::menuEffects().size();
    QCOMPARE(none.size(), n);
    QVERIFY(none.at(0).supported);   // "fade" in any case
    QVERIFY(!none.at(1).supported);  // Zoom
    for (const QByteArray& bad : {QByteArray("{\"name\": \"Cut\"}"), QByteArray("not json"), QByteArray()})
        QCOMPARE(FunctionPickerDialog::buildCatalogue(&bad, registered).size(), n);
    // Missing keys read as empty texts; a params value that is no object gives no line.
    const QByteArray odd("[{\"name\": \"Cut\", \"params\": 3}, {\"category\": \"General\"}]");
    const QList<FunctionPickerDialog::Entry> two = FunctionPickerDialog::buildCatalogue(&odd, registered);
    QCOMPARE(two.size(), n + 2);
    QCOMPARE(two.at(n).name, QStringLiteral("Cut"));
    QVERIFY(two.at(n).supported);
    QCOMPARE(two.at(n).params, QString());
    QCOMPARE(two.at(n + 1).name, QString());
    QVERIFY(!two.at(n + 1).supported);
    const QByteArray zoom("[{\"name\": \"Cut\"}, {\"name\": \"zoom\", \"category\": \"Transition\", "
                          "\"summary_ko\": \"줌\", \"params\": {\"Input\": {\"meaning\": \"입력\"}}}]");
    const QList<FunctionPickerDialog::Entry> once = FunctionPickerDialog::buildCatalogue(&zoom, registered);
    QCOMPARE(once.size(), n + 1);
    QCOMPARE(once.at(1).name, QStringLiteral("zoom"));
    QCOMPARE(once.at(1).params, QStringLiteral("Input: 입력"));
    QCOMPARE(once.at(0).params, QStringLiteral("Input, Duration"));
    QCOMPARE(once.at(n).name, QStringLiteral("Cut"));
}

// "모두" first, the categories in order of first occurrence; each function
// once, the effects first.
void ShortcutsTest::pickerLists()
{
    FunctionPickerDialog picker{QString()};
    picker.show();
    QCOMPARE(picker.windowTitle(), QStringLiteral("기능 선택"));
    QCOMPARE(picker.size(), QSize(720, 480));
    auto* categories = child<QListWidget>(picker, "categories");
    QStringList rows;
    for (int i = 0; i < categories->count(); ++i)
        rows << categories->item(i)->text();
    QCOMPARE(rows, (QStringList{"모두", "Transition", "General", "Audio", "Output", "Title", "Input", "Overlay",
                                "PlayList", "Scripting", "Replay", "NDI", "OMT", "PTZ", "Preset", "DataSources",
                                "Browser", "Comments", "LivePen", "NewsGraphics"}));
    auto* functions = child<QListWidget>(picker, "functions");
    // Every function of the tree's catalogue once, and no other; the same
    // of a category.
    const Catalogue tree = treeCatalogue();
    QCOMPARE(setOf(itemNames(functions)), namesIn(tree));
    QCOMPARE(functions->count(), tree.size());
    QCOMPARE(functions->currentItem(), nullptr);
    QCOMPARE(itemNames(functions).count(QStringLiteral("Fade")), 1);

    selectCategory(picker, QStringLiteral("Transition"));
    const QStringList transitions = itemNames(functions);
    QCOMPARE(setOf(transitions), namesIn(tree, QStringLiteral("Transition")));
    QCOMPARE(QSet<QString>(transitions.begin(), transitions.end()).size(), transitions.size());
    QCOMPARE(functions->item(0)->text(), QStringLiteral("Fade"));
    // Highlighting it shows the document's explanation with its parameters.
    QTest::mouseClick(functions->viewport(), Qt::LeftButton, {}, functions->visualItemRect(functions->item(0)).center());
    QCOMPARE(child<QLabel>(picker, "summary")->text(), FunctionPickerDialog::summaryOf(QStringLiteral("Fade")));

    // Audio with a search: only Audio entries that match.
    selectCategory(picker, QStringLiteral("Audio"));
    QTest::keyClicks(child<QLineEdit>(picker, "search"), QStringLiteral("master"));
    QVERIFY(functions->count() > 0);
    for (const QString& name : itemNames(functions)) {
        const auto& all = FunctionPickerDialog::catalogue();
        const auto entry = std::find_if(all.begin(), all.end(), [&](const auto& e) { return e.name == name; });
        QCOMPARE(entry->category, QStringLiteral("Audio"));
        QVERIFY(name.contains(QStringLiteral("master"), Qt::CaseInsensitive)
                || entry->summary.contains(QStringLiteral("master"), Qt::CaseInsensitive));
    }
}

// This test's engine registers only the core functions: ActivatorRefresh is
// listed greyed and can be picked neither by click, double click nor keys.
void ShortcutsTest::pickerRefusesUnimplemented()
{
    FunctionPickerDialog picker{QString()};
    picker.show();
    auto* functions = child<QListWidget>(picker, "functions");
    selectCategory(picker, QStringLiteral("General"));
    QListWidgetItem* grey = itemNamed(functions, QStringLiteral("ActivatorRefresh"));
    QVERIFY(grey);
    QCOMPARE(grey->text(), QStringLiteral("ActivatorRefresh (미구현)"));
    QVERIFY(!(grey->flags() & Qt::ItemIsEnabled));
    QVERIFY(!(grey->flags() & Qt::ItemIsSelectable));
    QSignalSpy accepted(&picker, &QDialog::accepted);
    clickItem(functions, grey);
    clickItem(functions, grey, true);
    QCOMPARE(accepted.count(), 0);
    QVERIFY(picker.isVisible());
    QVERIFY(picker.selectedFunction().isEmpty());

    // Keys pass over it: from Undo (supported) no key makes a greyed item current.
    QListWidgetItem* undo = itemNamed(functions, QStringLiteral("Undo"));
    QVERIFY(undo && (undo->flags() & Qt::ItemIsEnabled));
    functions->setFocus();
    functions->setCurrentItem(undo);
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Home, Qt::Key_Down, Qt::Key_End, Qt::Key_PageUp, Qt::Key_Up}) {
        QTest::keyClick(functions, key);
        QVERIFY(functions->currentItem());
        QVERIFY(functions->currentItem()->flags() & Qt::ItemIsEnabled);
        QVERIFY(!picker.selectedFunction().isEmpty());
        QVERIFY(picker.selectedFunction() != QLatin1String("ActivatorRefresh"));
    }
    QCOMPARE(child<QLabel>(picker, "summary")->text(), FunctionPickerDialog::summaryOf(picker.selectedFunction()));
}

// Trimmed, any case, names and summaries only.
void ShortcutsTest::pickerSearch()
{
    FunctionPickerDialog picker{QString()};
    picker.show();
    auto* functions = child<QListWidget>(picker, "functions");
    auto* search = child<QLineEdit>(picker, "search");
    QTest::keyClicks(search, QStringLiteral("  cut "));
    const QStringList found = itemNames(functions);
    QVERIFY(found.contains(QStringLiteral("Cut")));
    QVERIFY(found.contains(QStringLiteral("CutDirect")));
    int expected = 0;
    for (const auto& entry : FunctionPickerDialog::catalogue()) {
        if (entry.name.contains(QStringLiteral("cut"), Qt::CaseInsensitive)
            || entry.summary.contains(QStringLiteral("cut"), Qt::CaseInsensitive))
            ++expected;
    }
    QCOMPARE(found.size(), expected);
    search->clear();
    QTest::keyClicks(search, QStringLiteral("CUT"));
    QCOMPARE(itemNames(functions), found);

    // A category word and a parameter meaning match nothing.
    for (const QString& text : {QStringLiteral("NewsGraphics"), QStringLiteral("Scripting"), QStringLiteral("밀리초")}) {
        search->clear();
        // Qt Test types ASCII only; the Korean word goes in as text.
        if (text.at(0).unicode() < 128)
            QTest::keyClicks(search, text);
        else
            search->insert(text);
        QVERIFY2(functions->count() == 0, qPrintable(text + ": " + itemNames(functions).join(' ') + " [" + search->text() + "]"));
    }
}

// The current name picks the category in any case, the item only exactly.
void ShortcutsTest::pickerOpensOnCategory()
{
    FunctionPickerDialog lower(QStringLiteral("startrecording"));
    QCOMPARE(child<QListWidget>(lower, "categories")->currentItem()->text(), QStringLiteral("Output"));
    QCOMPARE(child<QListWidget>(lower, "functions")->currentItem(), nullptr);
    QCOMPARE(child<QLabel>(lower, "summary")->text(), QString());

    FunctionPickerDialog exact(QStringLiteral("CutDirect"));
    QCOMPARE(child<QListWidget>(exact, "categories")->currentItem()->text(), QStringLiteral("Transition"));
    QCOMPARE(child<QListWidget>(exact, "functions")->currentItem()->data(Qt::UserRole).toString(),
             QStringLiteral("CutDirect"));
    QCOMPARE(child<QLabel>(exact, "summary")->text(), FunctionPickerDialog::summaryOf(QStringLiteral("CutDirect")));

    FunctionPickerDialog fade(QStringLiteral("Fade"));
    QCOMPARE(child<QListWidget>(fade, "categories")->currentItem()->text(), QStringLiteral("Transition"));
    QCOMPARE(child<QListWidget>(fade, "functions")->currentRow(), 0);
}

void ShortcutsTest::pickerClickPicks()
{
    FunctionPickerDialog picker(QStringLiteral("Fade"));
    picker.show();
    auto* functions = child<QListWidget>(picker, "functions");
    QListWidgetItem* cut = itemNamed(functions, QStringLiteral("CutDirect"));
    QVERIFY(cut);
    QSignalSpy accepted(&picker, &QDialog::accepted);
    clickItem(functions, cut);
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(picker.selectedFunction(), QStringLiteral("CutDirect"));
}

// The catalogue and the picker as the other window folders reach them.
void ShortcutsTest::catalogueService()
{
    ui::FunctionCatalogue& service = FunctionPickerDialog::service();
    QString params = QStringLiteral("untouched");
    QVERIFY(service.parameters(QStringLiteral("fade"), &params));
    QVERIFY(params.contains(QStringLiteral("Duration: ")));
    QVERIFY(params.contains(QStringLiteral("Input: ")));
    QVERIFY(service.parameters(QStringLiteral("Undo"), &params));
    QCOMPARE(params, QString());
    params = QStringLiteral("untouched");
    QVERIFY(!service.parameters(QStringLiteral("NoSuchFunction"), &params));
    QCOMPARE(params, QStringLiteral("untouched"));
    QCOMPARE(service.summaryOf(QStringLiteral("cut")), FunctionPickerDialog::summaryOf(QStringLiteral("Cut")));

    QWidget parent;
    parent.show();
    QString chosen = QStringLiteral("untouched");
    onNextModal([](QWidget* modal) {
        QCOMPARE(qobject_cast<FunctionPickerDialog*>(modal)->selectedFunction(), QStringLiteral("Fade"));
        modal->close();
    });
    QVERIFY(!service.pick(QStringLiteral("Fade"), &parent, &chosen));
    QCOMPARE(chosen, QStringLiteral("untouched"));
    onNextModal([&parent](QWidget* modal) {
        QCOMPARE(modal->parentWidget(), &parent);
        auto* functions = modal->findChild<QListWidget*>(QStringLiteral("functions"));
        clickItem(functions, itemNamed(functions, QStringLiteral("CutDirect")));
    });
    QVERIFY(service.pick(QStringLiteral("Fade"), &parent, &chosen));
    QCOMPARE(chosen, QStringLiteral("CutDirect"));
}

void ShortcutsTest::editorMidiKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("midiRow");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("setValue");   // -2: leave
    QTest::addColumn<QString>("setType"); // empty: leave
    QTest::addColumn<QString>("result");
    QTest::newRow("unchanged") << "MIDI/Note/1/60/v=127/JogWheel" << "MIDI/Note/1/60" << true << 127 << "JogWheel" << -2
                               << "" << "MIDI/Note/1/60/v=127/JogWheel";
    QTest::newRow("any value, default") << "MIDI/Note/1/60/v=127/JogWheel" << "MIDI/Note/1/60" << true << 127
                                        << "JogWheel" << -1 << "Default" << "MIDI/Note/1/60";
    QTest::newRow("cc, any case") << "midi/cc/2/7/jogwheel5x" << "MIDI/CC/2/7" << true << -1 << "JogWheel5X" << 64 << ""
                                  << "MIDI/CC/2/7/v=64/JogWheel5X";
    QTest::newRow("game pad") << "Joystick/1/A" << "Joystick/1/A" << false << -1 << "Default" << -2 << ""
                              << "Joystick/1/A";
    QTest::newRow("bad midi kept") << "MIDI/Note/17/60" << "MIDI/Note/17/60" << true << -1 << "Default" << -2 << ""
                                   << "MIDI/Note/17/60";
}

void ShortcutsTest::editorMidiKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, device);
    QFETCH(bool, midiRow);
    QFETCH(int, value);
    QFETCH(QString, type);
    QFETCH(int, setValue);
    QFETCH(QString, setType);
    QFETCH(QString, result);
    test::Desk desk;
    ShortcutDialog dialog(shortcut(key), desk.engine);
    dialog.show();
    QCOMPARE(child<QLabel>(dialog, "control")->text(), device);
    QCOMPARE(child<QWidget>(dialog, "midiRow")->isVisible(), midiRow);
    QVERIFY(child<QKeySequenceEdit>(dialog, "key")->keySequence().isEmpty());
    auto* valueBox = child<QSpinBox>(dialog, "midiValue");
    auto* typeBox = child<QComboBox>(dialog, "midiType");
    QCOMPARE(valueBox->value(), value);
    QCOMPARE(typeBox->currentText(), type);
    if (setValue > -2)
        valueBox->setValue(setValue);
    if (setValue == -1)
        QCOMPARE(valueBox->text(), QStringLiteral("모든 값"));
    if (!setType.isEmpty())
        typeBox->setCurrentText(setType);
    QCOMPARE(dialog.result().key, result);
}

// Typing a key clears the device key; only the first combination stays.
void ShortcutsTest::editorTypedKeyClearsDeviceKey()
{
    test::Desk desk;
    ShortcutDialog dialog(shortcut(QStringLiteral("MIDI/Note/1/60")), desk.engine);
    dialog.show();
    auto* edit = child<QKeySequenceEdit>(dialog, "key");
    edit->setFocus();
    // The editor reports its sequence when it finishes recording (Qt's
    // own one-second pause), so the checks wait for it.
    QTest::keyClick(edit, Qt::Key_F5, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_F6);
    QTRY_COMPARE(child<QLabel>(dialog, "control")->text(), QStringLiteral("(키보드 키)"));
    QVERIFY(!child<QWidget>(dialog, "midiRow")->isVisible());
    QTRY_COMPARE(edit->keySequence().count(), 1);
    QCOMPARE(dialog.result().key, QStringLiteral("Ctrl+F5"));

    ShortcutDialog keyboard(shortcut(QStringLiteral("Ctrl+Shift+K")), desk.engine);
    QCOMPARE(child<QLabel>(keyboard, "control")->text(), QStringLiteral("(키보드 키)"));
    QCOMPARE(keyboard.result().key, QStringLiteral("Ctrl+Shift+K"));
}

void ShortcutsTest::editorInputs()
{
    test::Desk desk;
    const QString c = desk.c.toString(QUuid::WithoutBraces);
    // Input 3 by number, both ways.
    Shortcut byNumber = shortcut(QStringLiteral("F1"), QStringLiteral("Cut"), QStringLiteral("3"));
    byNumber.inputByNumber = true;
    ShortcutDialog dialog(byNumber, desk.engine);
    dialog.show();
    auto* input = child<QComboBox>(dialog, "input");
    QCOMPARE(input->count(), 1 + 4 + 3);
    QCOMPARE(input->itemText(7), QStringLiteral("3 C"));
    QCOMPARE(input->currentData().toString(), c);
    QCOMPARE(dialog.result().input, QStringLiteral("3"));
    // On its indicator: the box reaches across the row, its text does not.
    auto* box = child<QCheckBox>(dialog, "byNumber");
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    QCOMPARE(dialog.result().input, c);
    QVERIFY(!dialog.result().inputByNumber);

    // A removed input stays as an extra item and comes back unchanged.
    const QString gone = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ShortcutDialog removed(shortcut(QStringLiteral("F1"), QStringLiteral("Cut"), gone), desk.engine);
    auto* removedInput = child<QComboBox>(removed, "input");
    QCOMPARE(removedInput->count(), 9);
    QCOMPARE(removedInput->currentText(), gone);
    QCOMPARE(removed.result().input, gone);

    // A number without an input there is kept too; Dynamic2 and the preview by data.
    ShortcutDialog nine(shortcut(QStringLiteral("F1"), QStringLiteral("Cut"), QStringLiteral("9")), desk.engine);
    QCOMPARE(child<QComboBox>(nine, "input")->currentText(), QStringLiteral("9"));
    QCOMPARE(nine.result().input, QStringLiteral("9"));
    ShortcutDialog dynamic(shortcut(QStringLiteral("F1"), QStringLiteral("Cut"), QStringLiteral("Dynamic2")), desk.engine);
    QCOMPARE(child<QComboBox>(dynamic, "input")->currentIndex(), 2);
    ShortcutDialog fresh(Shortcut{}, desk.engine);
    QCOMPARE(child<QComboBox>(fresh, "input")->currentText(), QStringLiteral("미리보기"));
    QCOMPARE(fresh.result().input, QString());
    QCOMPARE(fresh.result().duration, 1000);
    QCOMPARE(child<QPushButton>(fresh, "function")->text(), QStringLiteral("(기능 선택...)"));
    QCOMPARE(fresh.width(), 460);
}

void ShortcutsTest::editorRefusesWithoutFunction()
{
    test::Desk desk;
    ShortcutDialog dialog(shortcut(QStringLiteral("F1"), QString()), desk.engine);
    dialog.show();
    QVERIFY(measured());
    QString text;
    QString title;
    onNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        text = box->text();
        title = box->windowTitle();
        box->button(QMessageBox::Ok)->click();
    }, &dialog);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    click(dialog, "ok");
    QTRY_COMPARE(text, QStringLiteral("키와 기능을 지정하세요."));
    QCOMPARE(title, QStringLiteral("단축키"));
    QCOMPARE(accepted.count(), 0);
    QVERIFY(dialog.isVisible());

    // Picking a function through the picker makes OK accept.
    onNextModal([](QWidget* modal) {
        auto* picker = qobject_cast<FunctionPickerDialog*>(modal);
        QVERIFY(picker);
        auto* functions = picker->findChild<QListWidget*>(QStringLiteral("functions"));
        clickItem(functions, itemNamed(functions, QStringLiteral("CutDirect")));
    }, &dialog);
    click(dialog, "function");
    QCOMPARE(child<QPushButton>(dialog, "function")->text(), QStringLiteral("CutDirect"));
    auto* summary = child<QLabel>(dialog, "summary");
    QCOMPARE(summary->text(), FunctionPickerDialog::summaryOf(QStringLiteral("CutDirect")));
    // The whole summary shows.
    QVERIFY(summary->height() >= summary->heightForWidth(summary->width()));
    click(dialog, "ok");
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(dialog.result().function, QStringLiteral("CutDirect"));
    QCOMPARE(dialog.result().key, QStringLiteral("F1"));
}

// Choosing a function, even the one with the longest explanation, and a MIDI
// control arriving leave the dialog's size and its OK and Cancel buttons
// where they were: the next click lands where the operator aims.
void ShortcutsTest::editorKeepsItsGeometry()
{
    HubDesk desk;
    ShortcutDialog dialog(shortcut(QStringLiteral("F1"), QString()), desk.engine);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(measured());
    auto* ok = child<QPushButton>(dialog, "ok");
    auto* cancel = child<QPushButton>(dialog, "cancel");
    // A button's place in the dialog, whatever layout holds it.
    const auto place = [&dialog](const QWidget* button) { return QRect(button->mapTo(&dialog, QPoint()), button->size()); };
    const QSize size = dialog.size();
    const QRect okAt = place(ok);
    const QRect cancelAt = place(cancel);
    const QPoint okOnScreen = ok->mapToGlobal(QPoint(0, 0));

    QString longest;
    for (const FunctionPickerDialog::Entry& entry : FunctionPickerDialog::catalogue()) {
        const qsizetype length = FunctionPickerDialog::summaryOf(entry.name).size();
        if (entry.supported && length > FunctionPickerDialog::summaryOf(longest).size())
            longest = entry.name;
    }
    QVERIFY(!longest.isEmpty());
    for (const QString& name : {QStringLiteral("Undo"), longest, QStringLiteral("CutDirect")}) {
        onNextModal([name](QWidget* modal) {
            auto* picker = qobject_cast<FunctionPickerDialog*>(modal);
            QVERIFY(picker);
            picker->findChild<QListWidget*>(QStringLiteral("categories"))->setCurrentRow(0);
            picker->findChild<QLineEdit*>(QStringLiteral("search"))->setText(name);
            auto* functions = picker->findChild<QListWidget*>(QStringLiteral("functions"));
            QListWidgetItem* item = itemNamed(functions, name);
            QVERIFY2(item, qPrintable(name));
            clickItem(functions, item);
        }, &dialog);
        click(dialog, "function");
        QCOMPARE(child<QPushButton>(dialog, "function")->text(), name);
        QCoreApplication::processEvents();
        QCOMPARE(dialog.size(), size);
        QCOMPARE(place(ok), okAt);
        QCOMPARE(place(cancel), cancelAt);
        QCOMPARE(ok->mapToGlobal(QPoint(0, 0)), okOnScreen);
        // The whole summary shows in the room kept for it.
        auto* summary = child<QLabel>(dialog, "summary");
        QVERIFY2(summary->height() >= summary->heightForWidth(summary->width()), qPrintable(name));
    }

    // A MIDI control shows the MIDI row in the room it kept.
    click(dialog, "learn");
    QCOMPARE(desk.press(61), 0);
    QVERIFY(child<QWidget>(dialog, "midiRow")->isVisible());
    QCoreApplication::processEvents();
    QCOMPARE(dialog.size(), size);
    QCOMPARE(place(ok), okAt);
    QCOMPARE(place(cancel), cancelAt);

    // Cancel with a key and a function filled in closes at once, asking nothing.
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QCOMPARE(rejected.count(), 1);
    QVERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == &dialog);
}

void ShortcutsTest::editorLearns()
{
    // Without a hub the button does nothing.
    {
        test::Desk desk;
        ShortcutDialog dialog(shortcut(QStringLiteral("F1")), desk.engine);
        click(dialog, "learn");
        QCOMPARE(child<QLabel>(dialog, "control")->text(), QStringLiteral("(키보드 키)"));
    }
    HubDesk desk;
    ShortcutDialog dialog(shortcut(QStringLiteral("F1")), desk.engine);
    dialog.show();
    click(dialog, "learn");
    QCOMPARE(child<QLabel>(dialog, "control")->text(), QStringLiteral("MIDI·게임 컨트롤러의 컨트롤을 누르세요..."));
    QCOMPARE(desk.press(60), 0);
    QCOMPARE(child<QLabel>(dialog, "control")->text(), QStringLiteral("MIDI/Note/1/60"));
    QVERIFY(child<QWidget>(dialog, "midiRow")->isVisible());
    QVERIFY(child<QKeySequenceEdit>(dialog, "key")->keySequence().isEmpty());
    QCOMPARE(dialog.result().key, QStringLiteral("MIDI/Note/1/60"));
    // A game pad key arrives the same way.
    click(dialog, "learn");
    desk.hub->handleGamepad({QStringLiteral("Joystick/1/B"), true, 1});
    QCOMPARE(dialog.result().key, QStringLiteral("Joystick/1/B"));
    QVERIFY(!child<QWidget>(dialog, "midiRow")->isVisible());
}

// Closing the editor while its request waits gives the next control back
// to its shortcuts; a request that fired or was replaced is not withdrawn.
void ShortcutsTest::editorWithdrawsItsRequest()
{
    HubDesk desk;
    desk.engine.setShortcuts({shortcut(QStringLiteral("MIDI/Note/1/60"))});
    {
        ShortcutDialog dialog(shortcut(QStringLiteral("F1")), desk.engine);
        dialog.show();
        click(dialog, "learn");
        click(dialog, "cancel");
    }
    QCOMPARE(desk.press(60), 1);

    // Another request made after the editor's stays when the editor goes.
    QString learned;
    {
        ShortcutDialog dialog(shortcut(QStringLiteral("F1")), desk.engine);
        dialog.show();
        click(dialog, "learn");
        desk.hub->learnNext([&learned](const QString& key) { learned = key; });
        click(dialog, "cancel");
    }
    QCOMPARE(desk.press(60), 0);
    QCOMPARE(learned, QStringLiteral("MIDI/Note/1/60"));
}

// Key, function, input, value, duration and scope per row.
void ShortcutsTest::pageTable()
{
    test::Desk desk;
    const QString a = desk.a.toString(QUuid::WithoutBraces);
    Shortcut timed = shortcut(QStringLiteral("Ctrl+F1"), QStringLiteral("Fade"), a);
    timed.value = QStringLiteral("50");
    timed.duration = 2500;
    desk.engine.setShortcuts({shortcut(QStringLiteral("F9"), QStringLiteral("Cut"), {}, true)});
    Settings settings;
    settings.shortcuts.list = {timed, shortcut(QStringLiteral("MIDI/CC/1/7"), QStringLiteral("SetVolume"), QStringLiteral("3")),
                               shortcut(QStringLiteral("F2"), QStringLiteral("Cut"),
                                        QUuid::createUuid().toString(QUuid::WithoutBraces))};
    SettingsDialog dialog(settings, desk.engine);
    dialog.showTab(11);
    auto* table = child<QTableWidget>(dialog, "shortcutTable");
    QCOMPARE(table->columnCount(), 6);
    QCOMPARE(table->rowCount(), 4);
    const auto row = [table](int r) {
        QStringList cells;
        for (int c = 0; c < 6; ++c)
            cells << table->item(r, c)->text();
        return cells;
    };
    QCOMPARE(row(0), (QStringList{QKeySequence(QStringLiteral("Ctrl+F1"), QKeySequence::PortableText).toString(QKeySequence::NativeText),
                                  "Fade", "1 A", "50", "2500", "전역"}));
    QCOMPARE(row(1), (QStringList{"MIDI/CC/1/7", "SetVolume", "3", "", "1000", "전역"}));
    QCOMPARE(row(2).at(2), QStringLiteral("(없는 입력)"));
    QCOMPARE(row(3), (QStringList{"F9", "Cut", "미리보기", "", "1000", "이 프리셋"}));
    QCOMPARE(dialog.shortcuts().size(), 4);
    QCOMPARE(dialog.result().shortcuts.list.size(), 3);

    // A fresh production without shortcuts: an empty table.
    test::Desk fresh;
    SettingsDialog empty(Settings(), fresh.engine);
    empty.showTab(11);
    QCOMPARE(child<QTableWidget>(empty, "shortcutTable")->rowCount(), 0);
}

// Hidden rows keep their indices; Control Surface is disabled.
void ShortcutsTest::pageFilterKeepsIndices()
{
    test::Desk desk;
    Settings settings;
    settings.shortcuts.list = {shortcut(QStringLiteral("MIDI/Note/1/1")), shortcut(QStringLiteral("F1")),
                               shortcut(QStringLiteral("midi/note/1/2")), shortcut(QStringLiteral("Joystick/1/A"))};
    SettingsDialog dialog(settings, desk.engine);
    dialog.show();
    dialog.showTab(11);
    auto* table = child<QTableWidget>(dialog, "shortcutTable");
    const auto hidden = [table] {
        QList<bool> out;
        for (int r = 0; r < table->rowCount(); ++r)
            out << table->isRowHidden(r);
        return out;
    };
    QVERIFY(!child<QPushButton>(dialog, "shortcutFilter3")->isEnabled());
    QVERIFY(child<QPushButton>(dialog, "shortcutFilter0")->isChecked());
    click(dialog, "shortcutFilter1");
    QCOMPARE(hidden(), (QList<bool>{true, false, true, true}));
    click(dialog, "shortcutFilter4");
    QCOMPARE(hidden(), (QList<bool>{true, true, true, false}));
    click(dialog, "shortcutFilter2");
    QCOMPARE(hidden(), (QList<bool>{false, true, false, true}));
    QVERIFY(!child<QPushButton>(dialog, "shortcutFilter0")->isChecked());

    // "▲" on the second MIDI row swaps it with the hidden keyboard row.
    table->setCurrentCell(2, 0);
    click(dialog, "shortcutUp");
    QCOMPARE(dialog.shortcuts().at(1).key, QStringLiteral("midi/note/1/2"));
    QCOMPARE(dialog.shortcuts().at(2).key, QStringLiteral("F1"));
    QCOMPARE(table->currentRow(), 1);
    QCOMPARE(hidden(), (QList<bool>{false, false, true, true}));
    click(dialog, "shortcutFilter0");
    QCOMPARE(hidden(), (QList<bool>{false, false, false, false}));
}

void ShortcutsTest::pageButtons()
{
    test::Desk desk;
    Settings settings;
    settings.shortcuts.list = {shortcut(QStringLiteral("F1")), shortcut(QStringLiteral("F2")), shortcut(QStringLiteral("F3"))};
    SettingsDialog dialog(settings, desk.engine);
    dialog.show();
    dialog.showTab(11);
    auto* table = child<QTableWidget>(dialog, "shortcutTable");
    const auto keys = [&dialog] {
        QStringList out;
        for (const Shortcut& s : dialog.shortcuts())
            out << s.key;
        return out;
    };
    // Nothing happens without a current row, nor at the ends.
    click(dialog, "shortcutUp");
    click(dialog, "shortcutDuplicate");
    click(dialog, "shortcutDelete");
    QCOMPARE(keys(), (QStringList{"F1", "F2", "F3"}));
    table->setCurrentCell(0, 0);
    click(dialog, "shortcutUp");
    QCOMPARE(keys(), (QStringList{"F1", "F2", "F3"}));
    click(dialog, "shortcutDown");
    QCOMPARE(keys(), (QStringList{"F2", "F1", "F3"}));
    QCOMPARE(table->currentRow(), 1);
    click(dialog, "shortcutDuplicate");
    QCOMPARE(keys(), (QStringList{"F2", "F1", "F1", "F3"}));
    QCOMPARE(table->currentRow(), 2);
    table->setCurrentCell(3, 0);
    click(dialog, "shortcutDown");
    QCOMPARE(keys(), (QStringList{"F2", "F1", "F1", "F3"}));
    click(dialog, "shortcutDelete");
    QCOMPARE(keys(), (QStringList{"F2", "F1", "F1"}));
    QCOMPARE(table->rowCount(), 3);
    QVERIFY(!child<QPushButton>(dialog, "shortcutTemplates")->isEnabled());
}

// Edit without a row adds; an editor result without key or function
// changes nothing (opened by a double click); Edit edits the current row.
void ShortcutsTest::pageEditAddsAndKeeps()
{
    test::Desk desk;
    Settings settings;
    settings.shortcuts.list = {shortcut(QStringLiteral("F1"))};
    SettingsDialog dialog(settings, desk.engine);
    dialog.show();
    dialog.showTab(11);
    auto* table = child<QTableWidget>(dialog, "shortcutTable");
    table->setCurrentCell(-1, -1);
    QCOMPARE(table->currentRow(), -1);

    onNextModal([&dialog](QWidget* modal) {
        auto* editor = qobject_cast<ShortcutDialog*>(modal);
        QVERIFY(editor);
        QVERIFY(editor->result().key.isEmpty());
        auto* edit = editor->findChild<QKeySequenceEdit*>(QStringLiteral("key"));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F7);
        QTRY_COMPARE(editor->findChild<QLabel*>(QStringLiteral("control"))->text(), QStringLiteral("(키보드 키)"));
        onNextModal([](QWidget* picker) {
            auto* functions = picker->findChild<QListWidget*>(QStringLiteral("functions"));
            clickItem(functions, itemNamed(functions, QStringLiteral("Cut")));
        }, editor);
        click(*editor, "function");
        click(*editor, "ok");
    }, &dialog);
    click(dialog, "shortcutEdit");
    QCOMPARE(dialog.shortcuts().size(), 2);
    QCOMPARE(dialog.shortcuts().at(1).key, QStringLiteral("F7"));
    QCOMPARE(dialog.shortcuts().at(1).function, QStringLiteral("Cut"));
    QCOMPARE(table->rowCount(), 2);

    // Accepted with the key cleared: nothing changes.
    onNextModal([](QWidget* modal) {
        auto* editor = qobject_cast<ShortcutDialog*>(modal);
        QVERIFY(editor);
        editor->findChild<QKeySequenceEdit*>(QStringLiteral("key"))->clear();
        editor->accept();
    }, &dialog);
    QSignalSpy opened(table, &QTableWidget::cellDoubleClicked);
    doubleClick(table->viewport(), table->visualItemRect(table->item(0, 1)).center());
    QCOMPARE(opened.count(), 1);
    QCOMPARE(dialog.shortcuts().at(0), shortcut(QStringLiteral("F1")));

    // Edit with a current row edits that row.
    onNextModal([](QWidget* modal) {
        auto* editor = qobject_cast<ShortcutDialog*>(modal);
        QVERIFY(editor);
        QCOMPARE(editor->result().key, QStringLiteral("F1"));
        editor->findChild<QLineEdit*>(QStringLiteral("value"))->setText(QStringLiteral("7"));
        click(*editor, "ok");
    }, &dialog);
    table->setCurrentCell(0, 0);
    click(dialog, "shortcutEdit");
    QCOMPARE(dialog.shortcuts().at(0).value, QStringLiteral("7"));
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("7"));
}

void ShortcutsTest::pageFind()
{
    {
        test::Desk desk;
        SettingsDialog dialog(Settings(), desk.engine, nullptr, 11);
        click(dialog, "findShortcut");
        QCOMPARE(child<QPushButton>(dialog, "findShortcut")->text(), QStringLiteral("찾기"));
    }
    HubDesk desk;
    Settings settings;
    settings.shortcuts.list = {shortcut(QStringLiteral("F1")), shortcut(QStringLiteral("MIDI/Note/1/61")),
                               shortcut(QStringLiteral("midi/note/1/60/v=127")), shortcut(QStringLiteral("MIDI/Note/1/60"))};
    desk.engine.setShortcuts(settings.shortcuts.list);
    SettingsDialog dialog(settings, desk.engine);
    dialog.show();
    dialog.showTab(11);
    auto* table = child<QTableWidget>(dialog, "shortcutTable");
    auto* find = child<QPushButton>(dialog, "findShortcut");
    table->setCurrentCell(0, 0);
    click(dialog, "findShortcut");
    QCOMPARE(find->text(), QStringLiteral("누르세요..."));
    // Taken by the request: no shortcut runs; the first entry starting with the key is selected.
    QCOMPARE(desk.press(60), 0);
    QCOMPARE(find->text(), QStringLiteral("찾기"));
    QCOMPARE(table->currentRow(), 2);
    // A control no entry starts with leaves the selection.
    click(dialog, "findShortcut");
    QCOMPARE(desk.press(62), 0);
    QCOMPARE(table->currentRow(), 2);
    QCOMPARE(find->text(), QStringLiteral("찾기"));

    // An editor opened and closed meanwhile does not withdraw the page's request.
    click(dialog, "findShortcut");
    onNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); }, &dialog);
    click(dialog, "shortcutAdd");
    QCOMPARE(desk.press(61), 0);
    QCOMPARE(table->currentRow(), 1);
}

// Closing the window while "찾기" waits withdraws its request.
void ShortcutsTest::pageWithdrawsItsRequest()
{
    HubDesk desk;
    desk.engine.setShortcuts({shortcut(QStringLiteral("MIDI/Note/1/60"))});
    {
        SettingsDialog dialog(Settings(), desk.engine);
        dialog.show();
        dialog.showTab(11);
        click(dialog, "findShortcut");
        click(dialog, "cancel");
        QVERIFY(!dialog.isVisible());
    }
    QCOMPARE(desk.press(60), 1);
}

void ShortcutsTest::padButtons()
{
    test::Desk desk;
    ShortcutPadDialog pad(desk.engine);
    pad.show();
    QCOMPARE(pad.windowTitle(), QStringLiteral("단축키"));
    QCOMPARE(pad.size(), QSize(640, 360));
    auto* grid = child<QWidget>(pad, "padGrid")->findChild<QGridLayout*>();
    auto* empty = child<QLabel>(pad, "emptyLabel");
    QCOMPARE(grid->count(), 0);
    QVERIFY(empty->isVisible());
    QCOMPARE(empty->text(), QStringLiteral("등록된 단축키가 없습니다. 편집을 눌러 설정 > 단축키에서 추가하세요."));
    QVERIFY(child<QPushButton>(pad, "webController")->isEnabled());

    QList<Shortcut> twelve;
    for (int i = 1; i <= 12; ++i)
        twelve << shortcut(QStringLiteral("F%1").arg(i));
    twelve[0] = shortcut(QStringLiteral("MIDI/CC/1/7"), QStringLiteral("SetVolume"), QStringLiteral("1"));
    twelve[0].value = QStringLiteral("50");
    twelve[1].key = QStringLiteral("Ctrl+F2");
    desk.engine.setShortcuts(twelve);
    QCOMPARE(grid->count(), 12);
    QVERIFY(!empty->isVisible());
    int rows = 0;
    for (int i = 0; i < 12; ++i) {
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(row, i / 5);
        QCOMPARE(column, i % 5);
        rows = std::max(rows, row + 1);
        QCOMPARE(grid->itemAt(i)->widget()->size(), QSize(116, 56));
    }
    QCOMPARE(rows, 3);
    auto* first = qobject_cast<QPushButton*>(grid->itemAt(0)->widget());
    QCOMPARE(first->text(), QStringLiteral("MIDI/CC/1/7\nSetVolume"));
    QCOMPARE(first->toolTip(), QStringLiteral("MIDI/CC/1/7: SetVolume 1 50"));
    auto* second = qobject_cast<QPushButton*>(grid->itemAt(1)->widget());
    const QString native = QKeySequence(QStringLiteral("Ctrl+F2"), QKeySequence::PortableText).toString(QKeySequence::NativeText);
    QCOMPARE(second->text(), native + QStringLiteral("\nCut"));
    QCOMPARE(second->toolTip(), native + QStringLiteral(": Cut"));

    QSignalSpy edits(&pad, &ShortcutPadDialog::editRequested);
    click(pad, "edit");
    QCOMPARE(edits.count(), 1);

    // The web controller opens where the API listens: loopback when it
    // listens everywhere, else the one address it listens on.
    {
        OpenedUrls opened;
        click(pad, "webController");
        Settings lan = desk.engine.settings();
        lan.api.bindAddress = QStringLiteral("192.168.1.20");
        lan.api.port = 8188;
        desk.engine.setSettings(lan);
        click(pad, "webController");
        QCOMPARE(opened.urls, (QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:8088/")),
                                           QUrl(QStringLiteral("http://192.168.1.20:8188/"))}));
    }

    // The API off at build time: the web controller button is disabled.
    Settings off;
    off.api.enabled = false;
    test::Rig rig(off);
    ShortcutPadDialog offPad(rig.engine);
    QVERIFY(!child<QPushButton>(offPad, "webController")->isEnabled());
}

// A click runs the button's shortcut, even one that changes the shortcuts.
void ShortcutsTest::padRuns()
{
    test::Desk desk;
    desk.engine.reg(
        QStringLiteral("ReplaceShortcuts"),
        [&desk](const FunctionCall&) {
            desk.engine.setShortcuts({shortcut(QStringLiteral("F3"))});
            return FunctionResult::success();
        },
        false);
    desk.engine.setShortcuts({shortcut(QStringLiteral("F1"), QStringLiteral("Cut")),
                              shortcut(QStringLiteral("F2"), QStringLiteral("ReplaceShortcuts"))});
    ShortcutPadDialog pad(desk.engine);
    pad.show();
    auto* grid = child<QWidget>(pad, "padGrid")->findChild<QGridLayout*>();
    QTest::mouseClick(grid->itemAt(0)->widget(), Qt::LeftButton);
    desk.tickAt(40);
    QCOMPARE(desk.state().program, desk.b);
    QTest::mouseClick(grid->itemAt(1)->widget(), Qt::LeftButton);
    desk.tickAt(80);
    QCOMPARE(grid->count(), 1);
    QCOMPARE(qobject_cast<QPushButton*>(grid->itemAt(0)->widget())->text(), QStringLiteral("F3\nCut"));
}

QTEST_MAIN(ShortcutsTest)
#include "tst_shortcutwindows.moc"
