// The AI audio windows offscreen on a real engine: the role controls (strip
// text, role box, role menus, the tile overlay on a widget with the tile's
// properties), the input page of an audio window (device channels from a
// private PulseAudio server with a one-channel pipe source, live lines from
// meter snapshots handed to the engine), and the settings group's working
// copy of "audio/ai".
#include "audio/audioarea.h"
#include "audio/tests/pulseserver.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "engine/settings/settings.h"
#include "i18n/fonts.h"
#include "ui/ai/aiaudioinputpage.h"
#include "ui/ai/aiaudiosettingsgroup.h"
#include "ui/kit/tests/carrycheck.h"
#include "ui/ai/aiaudioui.h"
#include "ui/theme/theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;

namespace {

// U+2212, the typographic minus, not the ASCII hyphen. The strip text and the live lines are
// compared with it character for character, while the texts of the settings group and the role
// hints are expected with a plain "-".
const QString kMinus = QString(QChar(0x2212));

// The AI audio functions belong to the audio area.
void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<audio::AudioArea>(context); }});
}

// Picks item index of a drop-down list as the operator does: opens the
// popup and clicks the item.
void pick(QComboBox* list, int index)
{
    // The item is clicked in the open popup instead of calling setCurrentIndex, so the list
    // reports a choice by the user, even when the picked item is the current one.
    list->showPopup();
    QAbstractItemView* view = list->view();
    // visualRect gives usable coordinates only once the popup is laid out on screen, so the wait
    // comes first. A failed check in this helper returns from pick alone; the calling test runs
    // on.
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    const QRect rect = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    // Waits until the popup has closed, so that the caller checks the engine and the lists after
    // the pick has been handled.
    QTRY_VERIFY(!view->isVisible());
}

QStringList texts(const QComboBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

// An engine with a fresh production and sound files to add.
struct Rig {
    Rig() : engine(std::make_shared<ManualClock>(1000)) { engine.newProduction(); }

    // Gives the key of the new input. A test that adds two sounds passes two names, since the same
    // name would write the same file again and both inputs would share it.
    QUuid addSound(const QString& name = QStringLiteral("theme.mp3"))
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("x");
        // The one byte may sit in QFile's buffer until the file is closed, so the file is closed
        // before the engine is told its path. The content is no real audio; these tests need only
        // an input that counts as sound.
        file.close();
        engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Video|") + path);
        // The engine remembers just the last added key, so it is read right after the dispatch,
        // before another AddInput can replace it.
        return engine.lastAddedKey();
    }
    // A colour input stands for an input without audio: it gets no role box, no badge and no role
    // submenu.
    QUuid addColour()
    {
        engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour"));
        return engine.lastAddedKey();
    }
    // Calls a function; the windows that follow the state refresh at the
    // next pass of the event loop, the posted events here.
    void call(const char* function, const QUuid& key, const QString& value = QString())
    {
        engine.dispatch(QLatin1String(function), key.toString(QUuid::WithoutBraces), value);
        QCoreApplication::sendPostedEvents();
    }
    // The key must belong to an existing input, because the engine's pointer is dereferenced
    // unchecked.
    InputItem& item(const QUuid& key) { return *engine.mutableInput(key); }
    // Changes an input as the engine's own code would, then signals it.
    void change(const QUuid& key, const std::function<void(InputItem&)>& edit)
    {
        // The edit goes straight into the item, past the engine's functions, so nothing else
        // announces it. Without the signal below, open pages and overlays would keep showing the
        // old state.
        edit(item(key));
        emit engine.stateChanged();
        QCoreApplication::sendPostedEvents();
    }
    void setAi(const QString& json)
    {
        // Copies the whole settings value and replaces one string in it, so the other settings
        // stay as they were. No posted events are sent here: tests that check right after this
        // call expect the open boxes to be rebuilt within setSettings.
        Settings settings = engine.settings();
        settings.audio.ai = json;
        engine.setSettings(settings);
    }
    // Hands the engine one meter snapshot holding a live AI state for this input alone. Unlike
    // call and change it sends no posted events, so the page's live lines have to follow directly
    // from updateAudioMeters.
    void live(const QUuid& key, float gainDb, bool talking = false, bool ducking = false)
    {
        AudioMeterSnapshot snapshot;
        audio::AiLiveState state;
        state.active = true;
        state.aiGainDb = gainDb;
        state.talking = talking;
        state.ducking = ducking;
        snapshot.ai.insert(key, state);
        engine.updateAudioMeters(snapshot);
    }

    // Declared before the engine, so it is destroyed after it: the sound files stay on disk for as
    // long as the engine may have them open.
    QTemporaryDir dir;
    Engine engine;
};

// A tile as the overlay sees it: a widget with the tile's measures.
struct FakeTile : QWidget {
    // Takes the picture width, the strip width and the picture height. The overlay reads the
    // properties, so they are set before it is attached. With 208, 22 and 117 the widget is 230
    // wide (208 + 22) and 158 high (117 + 41), the size tileOverlay later restores.
    FakeTile(int w, int s, int h)
    {
        setProperty("tileWidth", w);
        setProperty("stripWidth", s);
        setProperty("thumbHeight", h);
        setProperty("collapsed", false);
        resize(w + s, h + 41);
    }
};

} // namespace

// The tests build their own Rig, page or group, so they can run alone or in any order. What they
// share is the theme, the fonts and the sound server that initTestCase sets up.
class AiAudioUiTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    // Before the settings window builds it, the group gives what it writes built.
    void groupCarry()
    {
        ui::AiAudioSettingsGroup group;
        Settings off;
        AiAudioConfig config = AiAudioConfig::defaults();
        // The target and the automix flag are both moved off their defaults (the target from -20
        // to -16), so a carry that left the AI text behind would be noticed.
        config.targetLufs = -16;
        config.automix = !config.automix;
        off.audio.ai = config.toJson();
        // Compares two ways from one settings value to another: load and apply of a built group,
        // and the static carry that needs no group. Null means they agree; otherwise the text is
        // the failure message.
        const char* mismatch = test::carryMismatch(
            off, [&group](const Settings& s) { group.load(s); }, [&group](Settings& s) { group.apply(s); },
            &ui::AiAudioSettingsGroup::carry);
        QVERIFY2(!mismatch, mismatch);
    }
    void initTestCase();
    void cleanupTestCase();

    // Role controls.
    void stripTexts_data();
    void stripTexts();
    void rolePicks_data();
    void rolePicks();
    void bgmListFollowsTheSettings();
    void tileOverlay();
    void tileOverlayPlaces_data();
    void tileOverlayPlaces();
    void roleMenus();

    // Input page.
    void channelRow_data();
    void channelRow();
    void roleHints_data();
    void roleHints();
    void aiSwitch();
    void liveLines();

    // Settings group.
    void groupDefaults();
    void groupSummaries();
    void groupStoresEdits();
    void groupListEditing();

private:
    test::PulseServer pulse_;
    // Set only after the server and its microphone are both up. While false, the channelRow rows
    // that use ZevoMono are skipped and the other rows still run.
    bool pulseUp_ = false;
};

void AiAudioUiTest::initTestCase()
{
    fonts::ensureBundled();
    theme::apply(*qApp);
    // A one-channel microphone on a private sound server, started before Qt
    // Multimedia first lists devices.
    if (!test::PulseServer::installed())
        return;
    QVERIFY(pulse_.start("load-module module-null-sink sink_name=zevo_out\n"));
    // pactl prints the index of the module it loaded, so an empty answer means the load failed.
    // The tests find the microphone by its description, ZevoMono, not by its source name.
    QVERIFY(!pulse_
                 .pactl({QStringLiteral("load-module"), QStringLiteral("module-pipe-source"),
                         QStringLiteral("source_name=zevo_mono"), QStringLiteral("file=") + pulse_.path() + "/mono",
                         QStringLiteral("format=float32le"), QStringLiteral("rate=48000"), QStringLiteral("channels=1"),
                         QStringLiteral("source_properties=device.description=ZevoMono")})
                 .isEmpty());
    pulseUp_ = true;
}

void AiAudioUiTest::cleanupTestCase()
{
    // Qt Test calls this at the end in any case, also when the server is not installed and was
    // never started.
    pulse_.stop();
}

// --- role controls ------------------------------------------------------------

void AiAudioUiTest::stripTexts_data()
{
    QTest::addColumn<bool>("ai");
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("live");
    QTest::addColumn<double>("gain");
    QTest::addColumn<QString>("text");
    // With the AI switched off the text is empty, although the input has a role and a live gain.
    QTest::newRow("AI off") << false << "MIC1" << true << -3.0 << "";
    // A missing role wins over the gain: the live -3.0 dB is not shown.
    QTest::newRow("no role") << true << "None" << true << -3.0 << "AI: 역할 없음";
    QTest::newRow("-1.26") << true << "MIC1" << true << -1.26 << "AI " + kMinus + "1.3 dB";
    // The text has one decimal: 0.06 becomes 0.1 and gets a plus sign, as -1.26 above becomes 1.3
    // with a minus.
    QTest::newRow("0.06") << true << "MIC1" << true << 0.06 << "AI +0.1 dB";
    QTest::newRow("0.04") << true << "BGM:opening" << true << 0.04 << "AI 0.0 dB";
    // The sign follows the rounded value. -0.04 and 0.04 both round to 0.0 and are shown without a
    // sign, so the strip does not flicker between +0.0 and a minus around zero.
    QTest::newRow("-0.04") << true << "MIC2" << true << -0.04 << "AI 0.0 dB";
    // Without a live state the gain reads as 0.0 dB instead of leaving the strip empty.
    QTest::newRow("no live status") << true << "MIC2" << false << 0.0 << "AI 0.0 dB";
}

void AiAudioUiTest::stripTexts()
{
    QFETCH(bool, ai);
    QFETCH(QString, role);
    QFETCH(bool, live);
    QFETCH(double, gain);
    Rig rig;
    const QUuid key = rig.addSound();
    rig.call(ai ? "AudioAIOn" : "AudioAIOff", key);
    rig.call("SetAudioRole", key, role);
    if (live)
        rig.live(key, float(gain));
    QTEST(ui::AiAudioUi::stripText(*rig.engine.input(key)), "text");
    // The object given by strips() has to answer exactly as the static function does, whichever of
    // the two a caller uses.
    QCOMPARE(ui::AiAudioUi::strips().stripText(*rig.engine.input(key)), ui::AiAudioUi::stripText(*rig.engine.input(key)));
    QCOMPARE(ui::AiAudioUi::accent(), QColor(0xb2, 0x66, 0xff));
}

void AiAudioUiTest::rolePicks_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("micIndex");
    QTest::addColumn<int>("bgmIndex");
    // "없음" clears only a role that its own list holds. The MIC list already stands at 0 here, so
    // picking 0 leaves BGM:opening alone. The BGM index is 3 because "없음" takes index 0 and
    // opening is the third type.
    QTest::newRow("없음 on MIC while BGM") << "BGM:opening" << "aiMicRole" << 0 << "BGM:opening" << 0 << 3;
    QTest::newRow("없음 on MIC while MIC4") << "MIC4" << "aiMicRole" << 0 << "None" << 0 << 0;
    // An input has one role, shown by two lists: choosing MIC3 replaces the music role, and the
    // BGM list has to fall back to 0.
    QTest::newRow("MIC3 while BGM") << "BGM:opening" << "aiMicRole" << 3 << "MIC3" << 3 << 0;
    QTest::newRow("없음 on BGM while MIC2") << "MIC2" << "aiBgmRole" << 0 << "MIC2" << 2 << 0;
    QTest::newRow("award while MIC2") << "MIC2" << "aiBgmRole" << 5 << "BGM:award" << 0 << 5;
    QTest::newRow("the shown MIC again") << "MIC7" << "aiMicRole" << 7 << "MIC7" << 7 << 0;
}

void AiAudioUiTest::rolePicks()
{
    QFETCH(QString, before);
    QFETCH(QString, list);
    QFETCH(int, index);
    Rig rig;
    const QUuid key = rig.addSound();
    rig.call("SetAudioRole", key, before);
    // The last argument asks for the compact look, the one whose lists carry the "chosen" property
    // checked at the end.
    ui::AudioRoleBox box(rig.engine, key, true);
    box.show();
    auto* mic = box.findChild<QComboBox*>(QStringLiteral("aiMicRole"));
    auto* bgm = box.findChild<QComboBox*>(QStringLiteral("aiBgmRole"));
    QVERIFY(mic && bgm);
    // "없음" and the ten microphones, so the index of a MIC item equals its number: 3 is MIC3.
    QCOMPARE(mic->count(), 11);
    QCOMPARE(texts(bgm).mid(0, 3), QStringList({"없음", "배경음악", "식전음악"}));
    const quint64 revision = rig.engine.stateRevision();
    pick(box.findChild<QComboBox*>(list), index);
    QTEST(rig.engine.input(key)->audioRole.text(), "after");
    // An unchanged role must also mean an unchanged revision, which shows that no call was sent.
    // The row that picks MIC7 again is left out, so a repeated call with the same role is accepted
    // there.
    if (rig.engine.input(key)->audioRole.text() == before && before != QLatin1String("MIC7"))
        QCOMPARE(rig.engine.stateRevision(), revision); // nothing was sent
    QTEST(mic->currentIndex(), "micIndex");
    QTEST(bgm->currentIndex(), "bgmIndex");
    // The compact look marks a list that holds a role.
    QCOMPARE(mic->property("chosen").toBool(), mic->currentIndex() > 0);
    // Selection and mark are checked after the pick, so both lists must have updated them,
    // including the one that was not clicked.
    QCOMPARE(bgm->property("chosen").toBool(), bgm->currentIndex() > 0);
}

void AiAudioUiTest::bgmListFollowsTheSettings()
{
    Rig rig;
    // The type "background" comes without a name and is shown with its built-in one; "jazz" is no
    // built-in and brings its own.
    rig.setAi(QStringLiteral(R"({"bgm":[{"id":"background"},{"id":"jazz","name":"Jazz"}]})"));
    const QUuid a = rig.addSound(QStringLiteral("a.mp3"));
    const QUuid b = rig.addSound(QStringLiteral("b.mp3"));
    rig.call("SetAudioRole", a, QStringLiteral("BGM:jazz"));
    ui::AudioRoleBox boxA(rig.engine, a, false);
    ui::AudioRoleBox boxB(rig.engine, b, true);
    auto* bgmA = boxA.findChild<QComboBox*>(QStringLiteral("aiBgmRole"));
    auto* bgmB = boxB.findChild<QComboBox*>(QStringLiteral("aiBgmRole"));
    QCOMPARE(texts(bgmA), QStringList({"없음", "배경음악", "Jazz"}));
    QCOMPARE(bgmA->currentIndex(), 2);

    // A renamed type rebuilds every open box; the selection follows the id.
    rig.setAi(QStringLiteral(R"({"bgm":[{"id":"jazz","name":"Smooth jazz"},{"id":"background"}]})"));
    // The types are renamed and also swapped. Jazz moves from index 2 to 1, and the selection must
    // go with it; a box that kept the index would now show the background music for an input whose
    // role is still BGM:jazz.
    QCOMPARE(texts(bgmA), QStringList({"없음", "Smooth jazz", "배경음악"}));
    QCOMPARE(texts(bgmB), texts(bgmA));
    QCOMPARE(bgmA->currentIndex(), 1);
    QCOMPARE(bgmA->currentData().toString(), QStringLiteral("BGM:jazz"));

    // The type goes missing: a last item shows it, and picking it sends nothing.
    rig.setAi(QStringLiteral(R"({"bgm":[{"id":"background"}]})"));
    QCOMPARE(texts(bgmA), QStringList({"없음", "배경음악", "(설정에 없는 종류)"}));
    QCOMPARE(bgmA->currentIndex(), 2);
    // The extra item appears only in a box whose input holds the missing type. Input b has no
    // role, so its list shows just what the settings offer.
    QCOMPARE(texts(bgmB), QStringList({"없음", "배경음악"}));
    // Shown only now, because pick needs a visible list. The checks before it ran on hidden boxes,
    // so the rebuilding must not depend on visibility.
    boxA.show();
    const quint64 revision = rig.engine.stateRevision();
    pick(bgmA, 2);
    QCOMPARE(rig.engine.stateRevision(), revision);
    // The role outlives its type in the settings: the input keeps BGM:jazz until another role is
    // chosen.
    QCOMPARE(rig.engine.input(a)->audioRole.text(), QStringLiteral("BGM:jazz"));

    // No types at all: "없음" alone.
    rig.setAi(QStringLiteral(R"({"bgm":[]})"));
    // An empty list of types is taken as it is and not replaced by the built-in types.
    ui::AudioRoleBox boxC(rig.engine, b, true);
    QCOMPARE(texts(boxC.findChild<QComboBox*>(QStringLiteral("aiBgmRole"))), QStringList({"없음"}));
}

void AiAudioUiTest::tileOverlay()
{
    Rig rig;
    const QUuid sound = rig.addSound();
    const QUuid colour = rig.addColour();
    rig.call("AudioAIOn", sound);
    FakeTile tile(208, 22, 117);
    // attachTile returns a more general type, so the cast relies on it having created an
    // AiTileOverlay. The overlay is a child of the tile, as checked below, and is therefore
    // deleted with it.
    auto* overlay = static_cast<ui::AiTileOverlay*>(ui::AiAudioUi::attachTile(&tile, rig.engine, sound));
    FakeTile plain(208, 22, 117);
    auto* none = static_cast<ui::AiTileOverlay*>(ui::AiAudioUi::attachTile(&plain, rig.engine, colour));
    tile.show();
    plain.show();
    QCOMPARE(overlay->objectName(), QStringLiteral("aiTileOverlay"));
    QCOMPARE(overlay->parent(), &tile);
    QWidget* badge = tile.findChild<QWidget*>(QStringLiteral("aiTileBadge"));
    QVERIFY(badge && badge->isVisible());
    // The badge starts 4 pixels right of the strip (22 + 4 = 26) and 4 below the top.
    QCOMPARE(badge->geometry(), QRect(26, 4, 22, 14));
    QVERIFY(tile.findChild<QWidget*>(QStringLiteral("aiTileRoles"))->isVisible());
    QVERIFY(!none->badge()->isVisible());
    // An input without audio has an overlay but no role box at all: roleBox() is null there and
    // has to be tested before use.
    QVERIFY(!none->roleBox());

    // The role set over the API shows in the compact box.
    rig.call("SetAudioRole", sound, QStringLiteral("MIC5"));
    QCOMPARE(overlay->roleBox()->findChild<QComboBox*>(QStringLiteral("aiMicRole"))->currentText(),
             QStringLiteral("MIC5"));

    // Collapsed: neither badge nor box, back on the next Resize.
    tile.setProperty("collapsed", true);
    // Setting the property alone is not what is tested: the overlay looks at it again when the
    // tile is resized. The width must really change, since Qt sends no resize event for an
    // unchanged size.
    tile.resize(26, 158);
    QVERIFY(!badge->isVisible());
    QVERIFY(!overlay->roleBox()->isVisible());
    tile.setProperty("collapsed", false);
    tile.resize(230, 158);
    QVERIFY(badge->isVisible());
    QVERIFY(overlay->roleBox()->isVisible());
    // The input's own collapsed flag, then the engine's signal.
    rig.change(sound, [](InputItem& i) { i.collapsed = true; });
    QVERIFY(!badge->isVisible());
    rig.change(sound, [](InputItem& i) { i.collapsed = false; });
    QVERIFY(badge->isVisible());
    rig.call("AudioAIOff", sound);
    QVERIFY(!badge->isVisible());
    // Switching the AI off hides the badge alone; the role box stays, so a role can still be
    // chosen.
    QVERIFY(overlay->roleBox()->isVisible());
}

void AiAudioUiTest::tileOverlayPlaces_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("s");
    QTest::addColumn<QRect>("box");
    // m = min(w, 206); left = s + (w − m + 21) / 2, width m − 30.
    QTest::newRow("400") << 400 << 34 << QRect(34 + 107, (225 - 44) / 2 + 4, 176, 44);
    // 208 is still above the limit, so m is 206 again and the width stays 176. Left = 22 + 23 / 2
    // = 33, top = 73 / 2 + 4 = 40, both halves dropped.
    QTest::newRow("208") << 208 << 22 << QRect(22 + 11, (117 - 44) / 2 + 4, 176, 44);
}

void AiAudioUiTest::tileOverlayPlaces()
{
    QFETCH(int, w);
    QFETCH(int, s);
    Rig rig;
    const QUuid sound = rig.addSound();
    // The height of a 16:9 picture: 225 for a width of 400 and 117 for 208, the heights used in
    // the expected boxes.
    FakeTile tile(w, s, int(std::lround(9.0 * w / 16)));
    auto* overlay = static_cast<ui::AiTileOverlay*>(ui::AiAudioUi::attachTile(&tile, rig.engine, sound));
    // The tile is never shown, so the box must already be placed when the overlay is attached.
    QTEST(overlay->roleBox()->geometry(), "box");
}

void AiAudioUiTest::roleMenus()
{
    Rig rig;
    const QUuid sound = rig.addSound();
    const QUuid colour = rig.addColour();
    QWidget parent;

    // No audio: no submenu, and an empty slot stays empty.
    ui::MenuSlot slot;
    // A MenuSlot owns a menu or is empty. The empty slot lets the caller see that there is nothing
    // to show, so appendRoleMenu may create the menu only when it has an entry for it.
    ui::AiAudioUi::tiles().appendRoleMenu(slot, &parent, rig.engine, colour);
    QVERIFY(!slot);
    // An unknown key adds nothing.
    QMenu plain;
    ui::AiAudioUi::fillRoleMenu(&plain, rig.engine, QUuid::createUuid());
    QVERIFY(plain.actions().isEmpty());

    // The submenu alone forms a new menu; after an existing menu, a separator.
    ui::AiAudioUi::appendRoleMenu(slot, &parent, rig.engine, sound);
    QVERIFY(slot);
    QCOMPARE(slot->actions().size(), 1);
    QCOMPARE(slot->actions().at(0)->text(), QStringLiteral("오디오 역할 · AI"));
    ui::MenuSlot existing = std::make_unique<QMenu>();
    existing->addAction(QStringLiteral("Speed"));
    ui::AiAudioUi::appendRoleMenu(existing, &parent, rig.engine, sound);
    // "Speed", the separator and the submenu. In the new menu above the submenu stands alone,
    // without a leading separator.
    QCOMPARE(existing->actions().size(), 3);
    QVERIFY(existing->actions().at(1)->isSeparator());

    // The submenu belongs to the menu in the slot, so these pointers are good only while the slot
    // lives.
    QMenu* roles = slot->actions().at(0)->menu();
    const QList<QAction*> entries = roles->actions();
    QCOMPARE(entries.at(0)->text(), QStringLiteral("AI 사용"));
    QVERIFY(!entries.at(0)->isChecked());
    QCOMPARE(entries.at(2)->text(), QStringLiteral("역할 없음"));
    QVERIFY(entries.at(2)->isChecked());
    QMenu* mics = entries.at(3)->menu();
    QMenu* music = entries.at(4)->menu();
    QCOMPARE(mics->title(), QStringLiteral("MIC"));
    QCOMPARE(mics->actions().size(), 10);
    QCOMPARE(music->title(), QStringLiteral("BGM"));
    // The six built-in types without a "없음", which is an entry of the role menu itself. The
    // positions are therefore one lower than in the role box: opening is 2 here and 3 there.
    QCOMPARE(music->actions().size(), 6);
    QCOMPARE(music->actions().at(2)->text(), QStringLiteral("개회음악"));

    // trigger() runs the actions without opening a menu. The engine is read straight afterwards,
    // so the entries must act at once and not by way of posted events.
    entries.at(0)->trigger();
    QVERIFY(rig.engine.input(sound)->aiAudio);
    mics->actions().at(3)->trigger();
    QCOMPARE(rig.engine.input(sound)->audioRole.text(), QStringLiteral("MIC4"));
    // The music role replaces MIC4 directly, with no step through "역할 없음".
    music->actions().at(2)->trigger();
    QCOMPARE(rig.engine.input(sound)->audioRole.text(), QStringLiteral("BGM:opening"));

    // A fresh menu shows the state at that moment.
    QMenu again;
    ui::AiAudioUi::strips().fillRoleMenu(&again, rig.engine, sound);
    QVERIFY(again.actions().at(0)->isChecked());
    QVERIFY(!again.actions().at(2)->isChecked());
    QVERIFY(again.actions().at(4)->menu()->actions().at(2)->isChecked());
    again.actions().at(0)->trigger();
    QVERIFY(!rig.engine.input(sound)->aiAudio);
    again.actions().at(2)->trigger();
    QCOMPARE(rig.engine.input(sound)->audioRole.kind, AudioRoleKind::None);
}

// --- input page -----------------------------------------------------------------

void AiAudioUiTest::channelRow_data()
{
    // The input type travels through the table as an int and is turned back into an InputType in
    // the test.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<int>("current");
    // The fixed choices, offered even for a device with one channel: the count is only reported in
    // the text next to the list.
    const QStringList two{"채널 1+2", "채널 1", "채널 2"};
    QTest::newRow("camera without audio device") << int(InputType::Camera) << "" << "1+2" << false << "" << QStringList() << -1;
    // Where the row is hidden the test ends early, so the last three columns of this row and the
    // next are never compared.
    QTest::newRow("system sound") << int(InputType::AudioInput) << "loopback:system" << "1+2" << false << "" << QStringList()
                                  << -1;
    QTest::newRow("one-channel device") << int(InputType::AudioInput) << "ZevoMono" << "2" << true << "이 장치: 1채널" << two << 2;
    QTest::newRow("camera's one-channel device")
        << int(InputType::Camera) << "ZevoMono" << "1+2" << true << "이 장치: 1채널" << two << 0;
    // A selection the fixed choices lack is added as a last item, here at index 3. An unplugged
    // interface thus keeps its 7+8 instead of falling back to another channel.
    QTest::newRow("absent device, selection kept") << int(InputType::AudioInput) << "No Such Interface 9" << "7+8" << true
                                                   << "장치를 찾을 수 없습니다" << (two + QStringList{"채널 7+8"}) << 3;
}

void AiAudioUiTest::channelRow()
{
    QFETCH(int, type);
    QFETCH(QString, device);
    QFETCH(QString, selection);
    QFETCH(bool, shown);
    if (device == QLatin1String("ZevoMono") && !pulseUp_)
        QSKIP("pulseaudio is not installed (Debian package pulseaudio)");
    Rig rig;
    const QUuid key = rig.addSound();
    // Turns an ordinary sound input into the wanted type before the page is built, so no capture
    // input has to be added through the engine.
    rig.change(key, [&](InputItem& i) {
        i.type = InputType(type);
        i.file.clear();
        (i.type == InputType::Camera ? i.audioDeviceId : i.deviceId) = device;
        // A camera names its sound device in audioDeviceId and other inputs name it in deviceId;
        // the line above fills the one that belongs to the type.
        DeviceChannels::parse(selection, &i.deviceChannels);
    });
    ui::AiAudioInputPage page(rig.engine, key);
    page.show();
    auto* list = page.findChild<QComboBox*>(QStringLiteral("aiDeviceChannels"));
    QCOMPARE(list->isVisible(), shown);
    if (!shown)
        return;
    QTEST(page.findChild<QLabel*>(QStringLiteral("aiDeviceChannelInfo"))->text(), "info");
    QTEST(texts(list), "choices");
    QTEST(list->currentIndex(), "current");
    // Picking a channel sends it; the engine's answer moves the selection.
    pick(list, 1);
    QCOMPARE(rig.engine.input(key)->deviceChannels.text(), QStringLiteral("1"));
    QCOMPARE(list->currentText(), QStringLiteral("채널 1"));
}

void AiAudioUiTest::roleHints_data()
{
    QTest::addColumn<QString>("ai");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("hint");
    QTest::newRow("-23") << R"({"targetLufs":-23})" << "MIC1"
                         << "MIC: 말소리를 다른 AI 마이크와 같은 크기(목표 -23 LUFS)로 맞춥니다. 말할 때만 배우고 쉬는 동안은 그대로 둡니다.";
    // The hint shows the target as a whole number, so -20.4 reads as -20.
    QTest::newRow("-20.4") << R"({"targetLufs":-20.4})" << "MIC1"
                           << "MIC: 말소리를 다른 AI 마이크와 같은 크기(목표 -20 LUFS)로 맞춥니다. 말할 때만 배우고 쉬는 동안은 그대로 둡니다.";
    QTest::newRow("BGM") << "" << "BGM:award"
                         << "BGM: 출력에 나가는 AI 마이크에서 말소리가 나오면 줄였다가, 말이 끝나면 되돌립니다 (설정 > 오디오 > AI 오디오).";
    QTest::newRow("none") << "" << "None"
                          << "MIC 또는 BGM을 고르면 AI가 동작합니다. 역할이 없으면 AI를 켜도 아무것도 바꾸지 않습니다.";
}

void AiAudioUiTest::roleHints()
{
    QFETCH(QString, ai);
    QFETCH(QString, role);
    QFETCH(QString, hint);
    Rig rig;
    rig.setAi(ai);
    const QUuid key = rig.addSound();
    ui::AiAudioInputPage page(rig.engine, key);
    // The role is set after the page exists, so the hint has to follow the change and not just be
    // right when the page is built.
    rig.call("SetAudioRole", key, role);
    QVERIFY(!page.findChildren<QLabel*>().isEmpty());
    bool found = false;
    // The hint is looked up by its text, not by an object name: it is enough that one label of the
    // page shows exactly the expected sentence.
    for (const QLabel* label : page.findChildren<QLabel*>())
        found = found || label->text() == hint;
    QVERIFY2(found, qPrintable(hint));
}

void AiAudioUiTest::aiSwitch()
{
    Rig rig;
    const QUuid key = rig.addSound(QStringLiteral("a.mp3"));
    const QUuid other = rig.addSound(QStringLiteral("b.mp3"));
    ui::AiAudioInputPage page(rig.engine, key);
    page.show();
    auto* box = page.findChild<QCheckBox*>(QStringLiteral("aiEnabled"));
    QVERIFY(!box->isChecked());
    // Aims at the box itself near the left edge. QCheckBox reacts only within its indicator and
    // label, and in a wide widget the centre may lie beyond both.
    const QPoint indicator(8, box->height() / 2);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator);
    QVERIFY(rig.engine.input(key)->aiAudio);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator);
    QVERIFY(!rig.engine.input(key)->aiAudio);

    // The engine turns it on: the box follows and sends nothing, so the
    // change costs what it costs on an input without a page.
    quint64 before = rig.engine.stateRevision();
    // Measures the cost of the call on an input without a page. Both inputs are off at this point,
    // so the two calls make the same change.
    rig.call("AudioAIOn", other);
    const quint64 plain = rig.engine.stateRevision() - before;
    before = rig.engine.stateRevision();
    rig.call("AudioAIOn", key);
    QVERIFY(box->isChecked());
    // A higher count would mean that the box, when it followed the engine, sent the call back as
    // if it had been clicked.
    QCOMPARE(rig.engine.stateRevision() - before, plain);
}

void AiAudioUiTest::liveLines()
{
    Rig rig;
    const QUuid key = rig.addSound();
    ui::AiAudioInputPage page(rig.engine, key);
    // The page is never shown in this test, so its texts have to be kept up to date while it is
    // hidden.
    auto* live = page.findChild<QLabel*>(QStringLiteral("aiLive"));
    auto* hint = page.findChild<QLabel*>(QStringLiteral("aiLiveHint"));
    const QString off = QStringLiteral("AI 꺼짐: 소리를 바꾸지 않습니다");
    QCOMPARE(live->text(), off);

    rig.call("SetAudioRole", key, QStringLiteral("BGM:opening"));
    // Off comes first: as long as the AI is off, the line ignores the role.
    QCOMPARE(live->text(), off);
    QCOMPARE(hint->text(), QString());
    rig.call("AudioAIOn", key);
    // No snapshot has been handed over yet, so the line starts from a gain of 0.0 dB and no
    // speech.
    QCOMPARE(live->text(), QStringLiteral("AI 단계 0.0 dB · 말소리 없음"));
    QCOMPARE(hint->text(), QString());
    rig.live(key, -8.04f, false, true);
    // -8.04 is rounded to 8.0 with the typographic minus. Music has a "단계" that ducks under
    // speech; a microphone, below, has a "게인".
    QCOMPARE(live->text(), QStringLiteral("AI 단계 ") + kMinus + QStringLiteral("8.0 dB · 말소리 아래로 줄임"));

    rig.call("SetAudioRole", key, QStringLiteral("None"));
    QCOMPARE(live->text(), QStringLiteral("역할이 없어 AI가 동작하지 않습니다"));

    // A microphone whose fader is down cannot lower the music.
    rig.change(key, [](InputItem& i) {
        // Automatic mixing and mute are taken out of the way, so the fader at 0 is the one reason
        // left for the hint.
        i.audioAuto = false;
        i.muted = false;
        i.volume = 0;
    });
    rig.call("SetAudioRole", key, QStringLiteral("MIC1"));
    rig.live(key, 2.0f, true);
    QCOMPARE(live->text(), QStringLiteral("AI 게인 +2.0 dB · 말소리 감지"));
    QCOMPARE(hint->text(), QStringLiteral("BGM을 줄이지 않습니다: 페이더가 내려가 있습니다"));
    rig.live(key, 0.0f, false);
    QCOMPARE(live->text(), QStringLiteral("AI 게인 0.0 dB · 조용함 (게인 유지)"));

    rig.call("AudioAIOff", key);
    QCOMPARE(live->text(), off);
    // The fader is still down, but with the AI off the hint has to go as well.
    QCOMPARE(hint->text(), QString());
}

// --- settings group ---------------------------------------------------------------

void AiAudioUiTest::groupDefaults()
{
    ui::AiAudioSettingsGroup group;
    Settings settings;
    group.load(settings);
    QCOMPARE(group.title(), QStringLiteral("AI 오디오"));
    auto* target = group.findChild<QSpinBox*>(QStringLiteral("aiTargetLufs"));
    QCOMPARE(target->value(), -20);
    QVERIFY(!group.findChild<QCheckBox*>(QStringLiteral("aiAutomix"))->isChecked());
    auto* list = group.findChild<QListWidget*>(QStringLiteral("aiBgmTypes"));
    QCOMPARE(list->count(), 6);
    QCOMPARE(list->currentItem()->text(), QStringLiteral("배경음악"));
    QCOMPARE(list->item(5)->text(), QStringLiteral("폐회음악"));

    // Unchanged, and changed and changed back, stay unwritten.
    group.apply(settings);
    // Settings that hold no AI text keep holding none when the group still stands at the defaults.
    QCOMPARE(settings.audio.ai, QString());
    group.show();
    target->setFocus();
    // Steps with real key presses, so the change reaches the group as an operator's edit: one step
    // down from -20 gives -21.
    QTest::keyClick(target, Qt::Key_Down);
    QCOMPARE(target->value(), -21);
    QTest::keyClick(target, Qt::Key_Up);
    group.apply(settings);
    QCOMPARE(settings.audio.ai, QString());
    // Once written, the defaults are written again.
    QTest::keyClick(target, Qt::Key_Down);
    group.apply(settings);
    QCOMPARE(AiAudioConfig::fromJson(settings.audio.ai).targetLufs, -21.0);
    QTest::keyClick(target, Qt::Key_Up);
    group.apply(settings);
    // The earlier apply has left a text in the settings, so the return to the defaults is stored
    // in full and not as an empty string; otherwise the -21 from before would remain.
    QCOMPARE(settings.audio.ai, AiAudioConfig::defaults().toJson());
}

void AiAudioUiTest::groupSummaries()
{
    ui::AiAudioSettingsGroup group;
    group.show();
    auto* ai = group.findChild<QLabel*>(QStringLiteral("aiBgmAiInfo"));
    auto* fixed = group.findChild<QLabel*>(QStringLiteral("aiBgmFixedInfo"));
    auto* intent = group.findChild<QComboBox*>(QStringLiteral("aiBgmIntent"));
    QCOMPARE(intent->currentText(), QStringLiteral("기본"));
    QCOMPARE(ai->text(), QStringLiteral("말할 때: 말소리보다 18 LU 아래 · 말 없을 때: -26 LUFS. AI가 음악과 말소리의 크기를 계속 재서 맞춥니다."));
    // Item 4 is stored as intent 2. The expected summary then puts the music 12 instead of 18 LU
    // below speech, and at -22 instead of -26 LUFS in the pauses.
    pick(intent, 4);
    QCOMPARE(intent->currentText(), QStringLiteral("훨씬 또렷하게"));
    QCOMPARE(ai->text(), QStringLiteral("말할 때: 말소리보다 12 LU 아래 · 말 없을 때: -22 LUFS. AI가 음악과 말소리의 크기를 계속 재서 맞춥니다."));
    QCOMPARE(group.types().at(0).intent, 2);

    // Fixed values of the opening music: the mode list turns the page.
    group.findChild<QListWidget*>(QStringLiteral("aiBgmTypes"))->setCurrentRow(2);
    QCOMPARE(group.types().at(0).intent, 2); // kept when moving on
    auto* mode = group.findChild<QComboBox*>(QStringLiteral("aiBgmMode"));
    pick(mode, 1);
    QCOMPARE(group.findChild<QStackedWidget*>(QStringLiteral("aiBgmPages"))->currentIndex(), 1);
    QVERIFY(group.types().at(2).fixed);
    // The mode belongs to the selected type, so switching the third one to fixed must not touch
    // the first.
    QVERIFY(!group.types().at(0).fixed);
    // The level is 20·log10 of the share: 100 % gives 0.0 dB and 30 % gives -10.46, shown as
    // -10.5.
    QCOMPARE(fixed->text(), QStringLiteral("페이더 크기의 100 % (0.0 dB) → 30 % (-10.5 dB)"));
    group.findChild<QSpinBox*>(QStringLiteral("aiBgmDuck"))->setValue(0);
    // The logarithm has no finite value at 0 %, so the text shows -∞ there.
    QCOMPARE(fixed->text(), QStringLiteral("페이더 크기의 100 % (0.0 dB) → 0 % (-∞ dB)"));
}

void AiAudioUiTest::groupStoresEdits()
{
    Settings settings;
    settings.audio.ai = QStringLiteral(R"({"bgm":[{"id":"jazz","name":"Jazz","mode":"fixed","downMs":50,"normal":80,"duck":20}]})");
    ui::AiAudioSettingsGroup group;
    group.load(settings);
    group.show();
    auto* down = group.findChild<QDoubleSpinBox*>(QStringLiteral("aiBgmDown"));
    auto* normal = group.findChild<QSpinBox*>(QStringLiteral("aiBgmNormal"));
    auto* duck = group.findChild<QSpinBox*>(QStringLiteral("aiBgmDuck"));
    // The field shows 0.1 s for the stored 50 ms, but loading and displaying alone must not
    // rewrite the stored value.
    QCOMPARE(down->text(), QStringLiteral("0.1 초"));
    QCOMPARE(group.types().at(0).downMs, 50); // not stored until an edit
    // While speaking above normal is stored as normal.
    duck->setFocus();
    // Selects the old 20 so that the typed digits replace it.
    duck->selectAll();
    QTest::keyClicks(duck, QStringLiteral("95"));
    QCOMPARE(duck->value(), 95);
    // The field goes on showing the typed 95 while the stored value is held at the normal level of
    // 80. The normal level is not pushed up to fit, as the check on it below shows.
    QCOMPARE(group.types().at(0).duck, 80.0);
    // An edit stores what all the fields of the type show, so changing one value also turns the 50
    // ms into the 100 ms on display.
    QCOMPARE(group.types().at(0).downMs, 100);
    QCOMPARE(normal->value(), 80);
    group.apply(settings);
    const AiAudioConfig stored = AiAudioConfig::fromJson(settings.audio.ai);
    QCOMPARE(stored.bgm.size(), 1);
    QCOMPARE(stored.bgm.at(0).duck, 80.0);
    QCOMPARE(stored.bgm.at(0).downMs, 100);
    QVERIFY(stored.bgm.at(0).fixed);
}

void AiAudioUiTest::groupListEditing()
{
    ui::AiAudioSettingsGroup group;
    group.show();
    auto* list = group.findChild<QListWidget*>(QStringLiteral("aiBgmTypes"));
    auto* rename = group.findChild<QPushButton*>(QStringLiteral("aiBgmRename"));
    auto* remove = group.findChild<QPushButton*>(QStringLiteral("aiBgmDelete"));
    auto* mode = group.findChild<QComboBox*>(QStringLiteral("aiBgmMode"));

    // A renamed built-in keeps its id.
    list->setCurrentRow(1);
    group.renameCurrent(QStringLiteral("예배 전 음악"));
    // Roles refer to a type by its id, as in "BGM:preshow". A rename that changed the id would
    // leave the inputs with a role the settings no longer have.
    QCOMPARE(group.types().at(1).id, QStringLiteral("preshow"));
    QCOMPARE(list->item(1)->text(), QStringLiteral("예배 전 음악"));
    QCOMPARE(list->currentRow(), 1);

    // A new type: "u" and 8 hex digits, selected, with the new-type values.
    group.addType(QStringLiteral("찬송"));
    const BgmPreset& added = group.types().last();
    // The id is made anew for an added type, so only its form can be checked, not its value.
    QVERIFY2(QRegularExpression(QStringLiteral("^u[0-9a-f]{8}$")).match(added.id).hasMatch(), qPrintable(added.id));
    QCOMPARE(list->currentRow(), 6);
    QCOMPARE(mode->currentIndex(), 0);
    QCOMPARE(group.findChild<QComboBox*>(QStringLiteral("aiBgmIntent"))->currentText(), QStringLiteral("기본"));
    QCOMPARE(group.findChild<QSpinBox*>(QStringLiteral("aiBgmLowest"))->value(), -40);
    QCOMPARE(group.findChild<QSpinBox*>(QStringLiteral("aiBgmHighest"))->value(), 6);
    QCOMPARE(group.findChild<QSpinBox*>(QStringLiteral("aiBgmNormal"))->value(), 100);
    QCOMPARE(group.findChild<QSpinBox*>(QStringLiteral("aiBgmDuck"))->value(), 30);
    QCOMPARE(group.findChild<QDoubleSpinBox*>(QStringLiteral("aiBgmDown"))->value(), 1.0);
    QCOMPARE(group.findChild<QDoubleSpinBox*>(QStringLiteral("aiBgmHold"))->value(), 2.0);
    QCOMPARE(group.findChild<QDoubleSpinBox*>(QStringLiteral("aiBgmUp"))->value(), 2.0);

    // Deleting the last selects the new last.
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(list->count(), 6);
    QCOMPARE(list->currentRow(), 5);
    QCOMPARE(list->currentItem()->text(), QStringLiteral("폐회음악"));

    // Deleting the only type leaves everything disabled and cleared.
    while (list->count() > 1)
        QTest::mouseClick(remove, Qt::LeftButton);
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(list->count(), 0);
    QVERIFY(!rename->isEnabled());
    QVERIFY(!remove->isEnabled());
    QVERIFY(!mode->isEnabled());
    QVERIFY(!group.findChild<QStackedWidget*>(QStringLiteral("aiBgmPages"))->isEnabled());
    // Adding stays possible with an empty list; it is the only way to get a type back here.
    QVERIFY(group.findChild<QPushButton*>(QStringLiteral("aiBgmAdd"))->isEnabled());
    QCOMPARE(group.findChild<QLabel*>(QStringLiteral("aiBgmAiInfo"))->text(), QString());
    QCOMPARE(group.findChild<QLabel*>(QStringLiteral("aiBgmFixedInfo"))->text(), QString());
    Settings settings;
    group.apply(settings);
    // The emptied list is written as an empty list and reads back as one, so the built-in types do
    // not return by themselves.
    QVERIFY(AiAudioConfig::fromJson(settings.audio.ai).bgm.isEmpty());
}

// The class with Q_OBJECT is defined in this .cpp, so its generated moc code has to be included
// here for the test to link.
QTEST_MAIN(AiAudioUiTest)
#include "tst_aiaudioui.moc"
