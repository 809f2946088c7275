// How feature areas plug into the engine: where their functions land in the
// table, and that every hook runs at its point, in area order, for two fake
// areas that note what they were asked.
#include "engine/area.h"
#include "engine/areacontext.h"
#include "engine/preset/presetfiles.h"
#include "engine/preset/presetsection.h"
#include "engine/tests/enginefixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using namespace tolv;
using test::Desk;
using test::Rig;

namespace {

// What both fake areas noted, in order.
QStringList journal;

// Keeps the production-wide number of the fake area in presets as
// <fakePart number="..."/> and marks every input with <fakeInput/>.
class FakeSection final : public preset::Section {
public:
    void writeInput(QXmlStreamWriter& w, const InputItem&) const override { w.writeEmptyElement("fakeInput"); }
    void writeProduction(QXmlStreamWriter& w, const PresetData& data) const override
    {
        w.writeEmptyElement("fakePart");
        w.writeAttribute("number", QString::number(data.areaParts.value(QStringLiteral("one")).toInt()));
    }
    bool readElement(QXmlStreamReader& r, InputItem* item, PresetData& data) const override
    {
        if (r.name() == QLatin1String("fakeInput") && item) {
            item->title += QStringLiteral("+fake");
            return true;
        }
        if (r.name() == QLatin1String("fakePart") && !item) {
            data.areaParts.insert(QStringLiteral("one"), r.attributes().value("number").toInt());
            return true;
        }
        return false;
    }
};

class FakeArea final : public Area {
public:
    FakeArea(AreaContext& context, QString name) : context_(context), name_(std::move(name)) {}

    QString name() const override { return name_; }
    void note(const QString& text) const { journal.append(name_ + QLatin1Char(' ') + text); }

    void registerFunctions(FunctionTable& table) override
    {
        const auto answer = [this](const char* text) {
            return [this, text](const FunctionCall&) { return FunctionResult::success(name_ + QLatin1String(text)); };
        };
        if (name_ == QLatin1String("one")) {
            table.add(FunctionGroup::News, QStringLiteral("AreaNewsFunction"), answer(" news"));
            table.add(FunctionGroup::Outputs, QStringLiteral("AreaOutputFunction"), answer(" outputs"));
            // Wraps a core function.
            table.add(FunctionGroup::Core, QStringLiteral("Snapshot"), answer(" snapshot"), false,
                      FunctionTable::Replaces);
            // An input the area builds whole (as a copy of another).
            table.add(FunctionGroup::Core, QStringLiteral("AreaCopy"), [this](const FunctionCall&) {
                InputItem copy;
                copy.key = QUuid::createUuid();
                copy.title = QStringLiteral("copy");
                return context_.appendInput(std::move(copy));
            });
            // An input that plays no sound of its own: the switches of new
            // inputs, its sound settings as the area built them.
            table.add(FunctionGroup::Core, QStringLiteral("AreaSilent"), [this](const FunctionCall&) {
                InputItem silent;
                silent.key = QUuid::createUuid();
                silent.title = QStringLiteral("silent");
                silent.sendToMaster = false;
                silent.audio.delayMs = 7;
                silent.autoPause = !context_.settings().options.autoPausePreview;
                return context_.appendNewInput(std::move(silent), NewInputSound::None);
            });
        }
    }
    std::optional<FunctionResult> routeCall(const FunctionCall& call) override
    {
        if (call.function == QLatin1String("Routed"))
            return FunctionResult::success(name_ + QLatin1String(" routed"));
        return std::nullopt;
    }
    void beforeCall(const FunctionCall& call) override { note(QStringLiteral("before ") + call.function); }
    void afterCall(const FunctionCall& call, const FunctionResult& result, const QUuid& previewBefore,
                   const QUuid& programBefore) override
    {
        note(QStringLiteral("after %1 %2 %3").arg(call.function, result.ok ? "ok" : "failed",
                                                  previewBefore == context_.state().preview ? "same" : "moved"));
    }
    void runDue() override { note(QStringLiteral("due")); }
    void tick(TickStep step, qint64 nowMs, bool& moved) override
    {
        note(QStringLiteral("tick %1 at %2 fade %3").arg(int(step)).arg(nowMs).arg(context_.state().fadeLevel));
        if (step == TickStep::AfterFade && movesPictures)
            moved = true;
    }
    void addToScene(SceneStep step, Scene& scene, bool programme) const override
    {
        note(QStringLiteral("scene %1 %2").arg(int(step)).arg(programme ? "programme" : "preview"));
    }
    void adjustLook(const InputItem& item, InputLook& look) const override { look.sharpen = true; }
    QUuid underlayOf(const InputItem& item) const override { return name_ == QLatin1String("two") ? item.key : QUuid(); }
    bool buildInput(const QString& kind, const QString& fields, InputItem& item, QString& error) override
    {
        if (kind != name_ + QLatin1String("Kind"))
            return false;
        if (fields == QLatin1String("bad"))
            error = QStringLiteral("Bad fields.");
        item.type = InputType::Virtual;
        item.title = fields;
        return true;
    }
    std::optional<FunctionResult> addInputs(const QString& kind, const QString&, bool) override
    {
        if (kind != QLatin1String("Pair"))
            return std::nullopt;
        return FunctionResult::success(name_ + QLatin1String(" pair"));
    }
    std::optional<FunctionResult> removeInput(const QUuid& key) override
    {
        if (key != keptInput)
            return std::nullopt;
        return FunctionResult::failure(name_ + QLatin1String(" keeps it"));
    }
    std::optional<FunctionResult> playback(const FunctionCall& call, InputItem& item) override
    {
        if (item.type != InputType::Replay)
            return std::nullopt;
        return FunctionResult::success(name_ + QLatin1String(" plays ") + call.function);
    }
    bool mediaEnded(InputItem& item) override
    {
        note(QStringLiteral("ended ") + item.title);
        return item.title == QLatin1String("list");
    }
    bool shownElsewhere(const QUuid& key) const override { return key == shownInput; }
    void inputEvent(const QUuid& key, const QString& event) override { note(QStringLiteral("event ") + event); }
    void transitionStarted(const QUuid& from, const QUuid& to) override
    {
        note(QStringLiteral("transition %1").arg(context_.engine().numberOf(to)));
    }
    void overlaysChanged() override { note(QStringLiteral("overlays")); }
    void overlayIn(const QUuid& key) override { note(QStringLiteral("in %1").arg(context_.engine().numberOf(key))); }
    bool overlayOut(int channel) override
    {
        note(QStringLiteral("out %1").arg(channel));
        return keepsOverlays;
    }
    const preset::Section* presetSection() const override
    {
        return name_ == QLatin1String("one") ? &section_ : nullptr;
    }
    void savePreset(PresetData& data) const override
    {
        if (name_ == QLatin1String("one"))
            data.areaParts.insert(name_, number);
    }
    void loadPreset(const PresetData& data) override
    {
        if (name_ == QLatin1String("one"))
            number = data.areaParts.value(name_, -1).toInt();
    }

    int number = 0;
    bool movesPictures = false;
    bool keepsOverlays = false;
    QUuid keptInput;
    QUuid shownInput;

private:
    AreaContext& context_;
    QString name_;
    FakeSection section_;
};

// Two fake areas, "one" then "two".
void installTestAreas()
{
    installAreas({
        [](AreaContext& context) { return std::make_unique<FakeArea>(context, QStringLiteral("one")); },
        [](AreaContext& context) { return std::make_unique<FakeArea>(context, QStringLiteral("two")); },
    });
}

FakeArea& areaOf(Engine& engine, int index)
{
    return *static_cast<FakeArea*>(engine.areas().at(index));
}

} // namespace

class AreasTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void init() { journal.clear(); }
    void functionsTakeTheirGroupsPlace();
    void callsPassTheAreas();
    void ticksAndScenesRunTheSteps();
    void inputsOfTheAreas();
    void inputsOfTheAreasAreBounded();
    void switchingEvents();
    void presetsCarryTheAreasParts();
};

void AreasTest::functionsTakeTheirGroupsPlace()
{
    Rig rig;
    QCOMPARE(rig.engine.areas().size(), 2);
    QCOMPARE(rig.engine.area<FakeArea>(), &areaOf(rig.engine, 0));
    QVERIFY(rig.engine.registrationErrors().isEmpty());
    const QStringList names = rig.engine.functionNames();
    const auto at = [&names](const char* name) { return names.indexOf(QLatin1String(name)); };
    // Outputs come after the presets group and before the shell group; news
    // after the shell group and before the dynamic slots, which stay last.
    QVERIFY(at("NewPreset") < at("AreaOutputFunction"));
    QVERIFY(at("AreaOutputFunction") < at("SetInputCollapsed"));
    QVERIFY(at("InputPreviewShowHide") < at("AreaNewsFunction"));
    QVERIFY(at("AreaNewsFunction") < at("SetDynamicInput1"));
    QCOMPARE(names.last(), QStringLiteral("SetDynamicValue4"));
    // The wrapped core function keeps its place and runs the area's handler.
    QCOMPARE(at("Snapshot"), at("SetOverlayProperty") + 1);
    QCOMPARE(rig.engine.dispatch(QStringLiteral("Snapshot")).message, QStringLiteral("one snapshot"));
    QCOMPARE(rig.engine.dispatch(QStringLiteral("areanewsfunction")).message, QStringLiteral("one news"));
    QVERIFY(Engine::supportedFunctions().contains(QStringLiteral("AreaOutputFunction")));
}

void AreasTest::callsPassTheAreas()
{
    Desk desk;
    QSignalSpy executed(&desk.engine, &Engine::functionExecuted);
    QObject::connect(&desk.engine, &Engine::functionExecuted, [] { journal.append(QStringLiteral("executed")); });

    // The first area that takes a call answers it; the table is not asked.
    QCOMPARE(desk.call(QStringLiteral("Routed")).message, QStringLiteral("one routed"));
    QCOMPARE(journal, (QStringList{"one before Routed", "two before Routed", "one after Routed ok same",
                                   "two after Routed ok same", "executed", "one due", "two due"}));

    journal.clear();
    QVERIFY(desk.call(QStringLiteral("PreviewInput"), QStringLiteral("3")).ok);
    QCOMPARE(journal.mid(2, 2), (QStringList{"one after PreviewInput ok moved", "two after PreviewInput ok moved"}));

    // Failures are reported to the areas too.
    journal.clear();
    QVERIFY(!desk.call(QStringLiteral("NoSuchFunction")).ok);
    QCOMPARE(journal.at(2), QStringLiteral("one after NoSuchFunction failed same"));
    QCOMPARE(executed.size(), 3);
}

void AreasTest::ticksAndScenesRunTheSteps()
{
    Desk desk;
    desk.state().fadeToBlack = true;
    desk.tickAt(100);
    // Before the fade to black, after it (the level moved), then settled.
    const QString level = QString::number(100.0 / desk.engine.settings().options.ftbDuration);
    QCOMPARE(journal, (QStringList{"one tick 0 at 100 fade 0", "two tick 0 at 100 fade 0",
                                   "one tick 1 at 100 fade " + level, "two tick 1 at 100 fade " + level,
                                   "one tick 2 at 100 fade " + level, "two tick 2 at 100 fade " + level}));
    desk.state().fadeToBlack = false;
    desk.state().fadeLevel = 0.0;

    // A picture moved by an area raises the render revision.
    journal.clear();
    desk.tickAt(40);
    const quint64 still = desk.engine.renderRevision();
    desk.tickAt(80);
    QCOMPARE(desk.engine.renderRevision(), still);
    areaOf(desk.engine, 1).movesPictures = true;
    desk.tickAt(120);
    QCOMPARE(desk.engine.renderRevision(), still + 1);

    journal.clear();
    const Scene programme = desk.engine.programScene();
    QCOMPARE(journal, (QStringList{"one scene 0 programme", "two scene 0 programme", "one scene 1 programme",
                                   "two scene 1 programme", "one scene 2 programme", "two scene 2 programme",
                                   "one scene 3 programme", "two scene 3 programme", "one scene 4 programme",
                                   "two scene 4 programme"}));
    journal.clear();
    desk.engine.previewScene();
    QCOMPARE(journal.first(), QStringLiteral("one scene 0 preview"));
    QCOMPARE(journal.size(), 10);

    // Looks and underlays come from the areas, the first underlay found wins.
    InputLook look;
    desk.engine.adjustLook(*desk.engine.input(desk.a), look);
    QVERIFY(look.sharpen);
    QCOMPARE(desk.engine.underlayOf(*desk.engine.input(desk.b)), desk.b);
}

void AreasTest::inputsOfTheAreas()
{
    Desk desk;
    // A kind word an area knows builds a new input with the defaults of new inputs.
    FunctionResult r = desk.call(QStringLiteral("AddInput"), QString(), QStringLiteral("twoKind|Gadget"));
    QVERIFY2(r.ok, qPrintable(r.message));
    const InputItem& added = desk.state().inputs.last();
    QCOMPARE(added.type, InputType::Virtual);
    QCOMPARE(added.title, QStringLiteral("Gadget"));
    QVERIFY(added.sendToMaster);
    QCOMPARE(desk.engine.lastAddedKey(), added.key);
    r = desk.call(QStringLiteral("AddInput"), QString(), QStringLiteral("oneKind|bad"));
    QCOMPARE(r.message, QStringLiteral("Bad fields."));
    QCOMPARE(desk.state().inputs.size(), 4);
    QCOMPARE(desk.call(QStringLiteral("AddInput"), QString(), QStringLiteral("Pair")).message,
             QStringLiteral("one pair"));
    QVERIFY(desk.call(QStringLiteral("AreaCopy")).ok);
    QCOMPARE(desk.state().inputs.last().title, QStringLiteral("copy"));
    QVERIFY(desk.call(QStringLiteral("AreaSilent")).ok);
    const InputItem& silent = desk.state().inputs.last();
    QCOMPARE(silent.title, QStringLiteral("silent"));
    QCOMPARE(silent.autoPause, desk.engine.settings().options.autoPausePreview);
    QVERIFY(!silent.sendToMaster);
    QCOMPARE(silent.audio.delayMs, 7);
    QCOMPARE(desk.engine.lastAddedKey(), silent.key);
    // Without its area the replay kind is a kind nobody builds.
    QCOMPARE(desk.call(QStringLiteral("AddInput"), QString(), QStringLiteral("InstantReplay")).message,
             QStringLiteral("Input type not supported yet: InstantReplay"));

    // An input an area keeps is not removed by RemoveInput.
    areaOf(desk.engine, 1).keptInput = desk.c;
    QCOMPARE(desk.call(QStringLiteral("RemoveInput"), QStringLiteral("3")).message, QStringLiteral("two keeps it"));
    QVERIFY(desk.engine.input(desk.c));

    // Playback of an input whose transport an area drives.
    desk.item(desk.c).type = InputType::Replay;
    QCOMPARE(desk.call(QStringLiteral("Play"), QStringLiteral("3")).message, QStringLiteral("one plays Play"));

    // The end of a list's media: the area that takes it; the others are not asked.
    const QUuid list = desk.add(QStringLiteral("list"), InputType::Video);
    journal.clear();
    desk.engine.reportMediaEnded(list);
    QCOMPARE(journal, QStringList{"one ended list"});
    QVERIFY(!desk.engine.input(list)->completed);
    // Any other media end completes the input and is an input event.
    const QUuid clip = desk.add(QStringLiteral("clip"), InputType::Video);
    journal.clear();
    desk.engine.reportMediaEnded(clip);
    QVERIFY(desk.engine.input(clip)->completed);
    QCOMPARE(journal, (QStringList{"one ended clip", "two ended clip", "one event OnCompletion",
                                   "two event OnCompletion", "one due", "two due"}));
}

// A production holds at most kMaxInputs: neither AddInput, nor a kind an
// area adds, nor an input an area builds whole goes past it.
void AreasTest::inputsOfTheAreasAreBounded()
{
    Desk desk;
    while (desk.state().inputs.size() < kMaxInputs)
        desk.add(QStringLiteral("filler"));
    for (const QString& kind : {QStringLiteral("twoKind|Gadget"), QStringLiteral("Pair")})
        QCOMPARE(desk.call(QStringLiteral("AddInput"), QString(), kind).message, tooManyInputsMessage());
    const FunctionResult copied = desk.call(QStringLiteral("AreaCopy"));
    QVERIFY(!copied.ok);
    QCOMPARE(copied.message, tooManyInputsMessage());
    QCOMPARE(desk.state().inputs.size(), kMaxInputs);
    QCOMPARE(desk.state().inputs.last().title, QStringLiteral("filler"));
}

void AreasTest::switchingEvents()
{
    Desk desk;
    QVERIFY(desk.call(QStringLiteral("Fade"), QStringLiteral("3")).ok);
    QCOMPARE(journal.mid(2, 2), (QStringList{"one transition 3", "two transition 3"}));

    journal.clear();
    QVERIFY(desk.call(QStringLiteral("OverlayInput1In"), QStringLiteral("2")).ok);
    QVERIFY(journal.contains(QStringLiteral("one in 2")));
    QVERIFY(journal.contains(QStringLiteral("two overlays")));

    // An area that plays the out animation itself keeps the channel on.
    desk.tickAt(10000);
    areaOf(desk.engine, 1).keepsOverlays = true;
    journal.clear();
    QVERIFY(desk.call(QStringLiteral("OverlayInput1Out")).ok);
    QVERIFY(journal.contains(QStringLiteral("two out 0")));
    QCOMPARE(desk.channel(0).state, int(OverlayChannel::On));
    QCOMPARE(desk.channel(0).anim, OverlayAnim::None);
}

void AreasTest::presetsCarryTheAreasParts()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("show.zevo"));
    {
        Desk desk;
        areaOf(desk.engine, 0).number = 42;
        QCOMPARE(desk.engine.presetData().areaParts.value(QStringLiteral("one")).toInt(), 42);
        QVERIFY(desk.call(QStringLiteral("SavePreset"), QString(), file).ok);
    }
    // The area's section wrote its elements; without it they are passed over.
    PresetData bare;
    QVERIFY(preset::readFile(file, &bare, nullptr));
    QVERIFY(bare.areaParts.isEmpty());
    QCOMPARE(bare.inputs.first().title, QStringLiteral("A"));

    Rig rig;
    QCOMPARE(areaOf(rig.engine, 0).number, 0);
    QVERIFY(rig.engine.dispatch(QStringLiteral("OpenPreset"), QString(), file).ok);
    QCOMPARE(areaOf(rig.engine, 0).number, 42);
    QCOMPARE(rig.state().inputs.first().title, QStringLiteral("A+fake"));
    // A new production takes the part of a freshly made area.
    QVERIFY(rig.engine.dispatch(QStringLiteral("NewPreset")).ok);
    QCOMPARE(areaOf(rig.engine, 0).number, 0);
    // A preset without the area's part gives the area its defaults.
    rig.engine.loadPresetData(PresetData(), QString());
    QCOMPARE(areaOf(rig.engine, 0).number, -1);
}

QTEST_GUILESS_MAIN(AreasTest)
#include "tst_areas.moc"
