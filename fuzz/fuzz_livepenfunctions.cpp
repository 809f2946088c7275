// The live pen functions as an API client reaches them: the input is a
// function query (the text after "?"), read by the API's query parser, whose
// call runs on a switcher built in memory with the live pen area: three plain
// inputs, two live pen inputs and a picture for the freeze functions. A
// Function that names no live pen function is replaced by one chosen from
// the input, so every one is reached; AddInput gets the live pen type word
// when its Value names another kind, so no other kind (and no file) is
// touched. No device, socket or server is touched either.
//
// Every other call comes from an untrusted peer of the network (one of a
// few addresses), and the clock moves 100 ms a call.
//
// Promises checked: a failure changes no input and no drawing and raises no
// revision; a successful AddInput appends exactly one live pen input; a
// stroke an untrusted caller drew holds at most 10,000 points (a freehand
// one at most 100,000 pixels of length), and those callers together never
// draw more points than the pace of all allows; every
// live pen input keeps its width within 1 ... 64 and its fade within 0 ...
// 60; every drawing keeps its points within -0.5 ... 1.5 and its widths
// within 1 ... 64, and its drawing text reads back the same. (A failing
// function may leave behind the empty drawing it asked for.)

#include "api/gate/apiquery.h"
#include "engine/tests/enginefixture.h"
#include "fuzz/fuzzsupport.h"
#include "fuzz/livepenink.h"
#include "livepen/livepenarea.h"
#include "livepen/model.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSet>

#include <cmath>

namespace {

using namespace tolv;
using namespace tolv::livepen;

struct Switcher {
    test::Desk desk;
    QStringList functions;
    QImage picture{48, 27, QImage::Format_ARGB32_Premultiplied};

    explicit Switcher(const QStringList& engineOwn)
    {
        desk.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Telestrator|Background=1"));
        desk.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("LivePen|Title=Board"));
        picture.fill(QColor(30, 90, 200));
        desk.engine.area<LivePenArea>()->setPictureProvider(
            [this](const QUuid& key) { return key == desk.a ? picture : QImage(); });
        functions.append(QStringLiteral("AddInput"));
        for (const QString& name : desk.engine.functionNames()) {
            if (!engineOwn.contains(name))
                functions.append(name);
        }
    }

    Runtime& runtime() { return desk.engine.area<LivePenArea>()->runtime(); }

    // Every drawing's text by input key.
    QHash<QUuid, QString> drawings()
    {
        QHash<QUuid, QString> texts;
        for (auto it = runtime().documents().cbegin(); it != runtime().documents().cend(); ++it)
            texts.insert(it.key(), it.value()->serialise() + QString::number(it.value()->undoStack.size()));
        return texts;
    }
};

Switcher* switcher = nullptr;
QStringList engineOwn;
// The text of a drawing without strokes and history, as Switcher::drawings
// gives it (made once the program runs, not while its statics are made).
QString emptyDrawing;

bool inRange(float v)
{
    return std::isfinite(v) && v >= -0.5f && v <= 1.5f;
}

// The untrusted callers' points so far, and when the first of them came.
qint64 untrustedPoints = 0;
qint64 untrustedSince = -1;

// The strokes a call added to the drawings (new ids), with their drawing.
QList<std::pair<std::shared_ptr<Document>, Stroke>> addedStrokes(const QHash<QUuid, QSet<quint32>>& idsBefore)
{
    QList<std::pair<std::shared_ptr<Document>, Stroke>> added;
    for (auto it = switcher->runtime().documents().cbegin(); it != switcher->runtime().documents().cend(); ++it) {
        const QSet<quint32> before = idsBefore.value(it.key());
        for (const Stroke& stroke : it.value()->strokes) {
            if (!before.contains(stroke.id))
                added.append({it.value(), stroke});
        }
    }
    return added;
}

void checkDrawings()
{
    for (const std::shared_ptr<Document>& drawing : switcher->runtime().documents()) {
        for (const Stroke& stroke : drawing->strokes) {
            fuzz::check(stroke.width >= 1.0f && stroke.width <= 64.0f, "a stroke's width is out of range");
            fuzz::check(!stroke.points.isEmpty(), "a stroke has no point");
            for (const Point& point : stroke.points)
                fuzz::check(inRange(point.x) && inRange(point.y), "a point lies out of range");
        }
        const QString text = drawing->serialise();
        Document back;
        fuzz::check(back.deserialise(text), "a drawing's text is refused");
        fuzz::check(back.serialise() == text, "a drawing's text does not read back the same");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::quiet();
    fuzz::privateUserFolders();
    new QCoreApplication(*argc, *argv);
    installAreas({});
    engineOwn = test::Rig().engine.functionNames();
    installAreas({[](AreaContext& context) { return std::make_unique<LivePenArea>(context); }});
    switcher = new Switcher(engineOwn);
    emptyDrawing = Document().serialise() + QLatin1Char('0');
    if (switcher->functions.size() < 22)
        fuzz::fail("the live pen functions are missing");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A production grown by many calls starts afresh.
    if (switcher->desk.state().inputs.size() > 16 || switcher->runtime().documents().size() > 8) {
        delete switcher;
        switcher = new Switcher(engineOwn);
        // A new runtime, a new pace.
        untrustedPoints = 0;
        untrustedSince = -1;
    }
    for (const std::shared_ptr<Document>& drawing : switcher->runtime().documents()) {
        if (drawing->strokes.size() > 100)
            drawing->clear();
    }

    FunctionCall call = functionCallFromQuery(fuzz::text(data, size));
    const QStringList& names = switcher->functions;
    if (!names.contains(call.function.trimmed(), Qt::CaseInsensitive))
        call.function = names.at(qsizetype(qHash(call.function) % size_t(names.size())));
    const bool adding = call.function.trimmed().compare(QLatin1String("AddInput"), Qt::CaseInsensitive) == 0;
    if (adding && !isApiType(call.value.trimmed().section(QLatin1Char('|'), 0, 0)))
        call.value.prepend(QLatin1String("Telestrator|"));

    // From the input, so that a saved input replays on the same path.
    call.untrustedPeer = size % 2 == 0;
    call.peer = call.untrustedPeer ? QStringLiteral("10.0.0.%1").arg(size % 5 + 1) : QString();
    switcher->desk.clock->advance(100);
    const qint64 now = switcher->desk.clock->now();
    if (call.untrustedPeer && untrustedSince < 0)
        untrustedSince = now;

    Engine& engine = switcher->desk.engine;
    const QList<InputItem> before = switcher->desk.state().inputs;
    const QHash<QUuid, QString> drawingsBefore = switcher->drawings();
    QHash<QUuid, QSet<quint32>> idsBefore;
    for (auto it = switcher->runtime().documents().cbegin(); it != switcher->runtime().documents().cend(); ++it) {
        for (const Stroke& stroke : it.value()->strokes)
            idsBefore[it.key()].insert(stroke.id);
    }
    const quint64 revision = engine.stateRevision();
    const FunctionResult result = engine.dispatch(call);
    // What an untrusted caller drew (an undo's or redo's strokes are no
    // drawing).
    if (call.untrustedPeer && call.function.trimmed().compare(QLatin1String("LivePenDraw"), Qt::CaseInsensitive) == 0) {
        for (const auto& [drawing, stroke] : addedStrokes(idsBefore)) {
            fuzz::check(stroke.points.size() <= InkBounds::kMaxPointsPerStroke,
                        "an untrusted caller's stroke holds too many points");
            if (!isShape(stroke.tool))
                fuzz::check(fuzz::inkLength(stroke, drawing->aspect) <= InkBounds::kMaxStrokeLength * (1 + 1e-6),
                            "an untrusted caller's freehand stroke is too long");
            untrustedPoints += stroke.points.size();
        }
        fuzz::check(untrustedPoints
                        <= InkBounds::kPointBurst + (now - untrustedSince) * InkBounds::kPointsPerSecondInAll / 1000,
                    "untrusted callers drew faster than the pace of all");
    }
    const QList<InputItem>& after = switcher->desk.state().inputs;
    fuzz::check(!result.message.isEmpty(), "a call answered without a message");
    if (!result.ok) {
        fuzz::check(engine.stateRevision() == revision, "a failure raised the state revision");
        fuzz::check(after == before, "a failure changed an input");
        // A failing function may have made the input's drawing, empty.
        const QHash<QUuid, QString> drawingsAfter = switcher->drawings();
        for (auto it = drawingsAfter.cbegin(); it != drawingsAfter.cend(); ++it) {
            const auto was = drawingsBefore.constFind(it.key());
            fuzz::check(was == drawingsBefore.cend() ? it.value() == emptyDrawing : was.value() == it.value(),
                        "a failure changed a drawing");
        }
    } else if (adding) {
        fuzz::check(after.size() == before.size() + 1 && after.mid(0, before.size()) == before,
                    "AddInput did not append one input");
        fuzz::check(after.last().type == InputType::LivePen, "AddInput appended another kind");
        fuzz::check(after.last().key == engine.lastAddedKey(), "the added input is not the one added last");
    } else {
        fuzz::check(after.size() == before.size(), "a live pen function changed the input list");
    }
    for (const InputItem& item : after) {
        if (item.type != InputType::LivePen)
            continue;
        fuzz::check(std::isfinite(item.livePen.width) && item.livePen.width >= 1 && item.livePen.width <= 64,
                    "a live pen width is out of range");
        fuzz::check(item.livePen.fade >= 0 && item.livePen.fade <= 60, "a live pen fade is out of range");
    }
    checkDrawings();
    return 0;
}
