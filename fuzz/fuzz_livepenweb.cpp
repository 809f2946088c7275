// What a browser sends the live pen web pages beyond the HTTP and WebSocket
// framing: each line of the input is one text message of a drawing page's
// WebSocket, through tolv::control::LivePenWeb::receive, for a client on a
// live pen input of a switcher built in memory with the live pen area (a
// manual clock moves 16 ms a message); then the client is dropped as when
// its page closes. The whole input is also the input's title on its drawing
// page. No server listens and no socket is opened.
//
// Promises checked: every stroke a client holds open is being drawn in the
// drawing, under a name of at most 64 characters; every drawing keeps its
// points within -0.5 ... 1.5, at most 20,000 points a stroke and at most
// 2,000 strokes; a page's stroke holds at most 10,000 points (a freehand
// one at most 100,000 pixels of length), and the page
// never draws more points than its pace allows (a burst of 4,000 and 2,000
// a second after it); the "state" and "draw" messages are JSON objects of their
// type; dropping the client leaves nothing being drawn; the title reaches
// the page escaped.

#include "api/apiserver.h"
#include "livepen/web/livepenweb.h"
#include "fuzz/fuzzsupport.h"
#include "fuzz/livepenink.h"
#include "livepen/tests/studio.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <cmath>

namespace {

using namespace tolv;

struct Served {
    livepen::test::Studio studio;
    ApiServer server{studio.engine};
    control::LivePenWeb web{server};
};

Served* served = nullptr;

bool inRange(float v)
{
    return std::isfinite(v) && v >= -0.5f && v <= 1.5f;
}

void checkDrawing(const livepen::Document& doc)
{
    fuzz::check(doc.strokeCount() <= livepen::Document::kMaxStrokes, "too many strokes");
    for (const livepen::Stroke& stroke : doc.strokes) {
        fuzz::check(!stroke.points.isEmpty(), "a stroke has no point");
        fuzz::check(stroke.points.size() <= livepen::Document::kMaxPoints, "a stroke has too many points");
        for (const livepen::Point& point : stroke.points)
            fuzz::check(inRange(point.x) && inRange(point.y), "a point lies out of range");
    }
}

// The points of the strokes a client drew (its source prefix).
qint64 pagePoints(const livepen::Document& doc, const QString& prefix)
{
    qint64 points = 0;
    for (const livepen::Stroke& stroke : doc.strokes) {
        if (stroke.source.startsWith(prefix))
            points += stroke.points.size();
    }
    return points;
}

QString typeOf(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    fuzz::check(error.error == QJsonParseError::NoError && document.isObject(), "a message is no JSON object");
    return document.object().value(QLatin1String("t")).toString();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tolv::livepen::test::installStudioAreas();
    fuzz::quiet();
    fuzz::privateUserFolders();
    new QCoreApplication(*argc, *argv);
    served = new Served;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    livepen::test::Studio& studio = served->studio;
    control::LivePenWeb& web = served->web;
    const QUuid board = studio.board;
    studio.runtime().forget(board);
    studio.pen() = livepen::Settings();

    const QString text = fuzz::text(data, size);
    // Each input a peer of its own, so no pace is left over from the last.
    static int peers = 0;
    const int id = web.addClient(board, nullptr, QString::number(++peers));
    qint64 now = studio.clock->now();
    const qint64 start = now;
    qint64 drawn = 0; // points of this client's strokes, eraser drags aside
    for (const QString& line : text.split(u'\n')) {
        now += 16;
        studio.clock->set(now);
        qint64 before = 0;
        if (const std::shared_ptr<livepen::Document> doc = studio.runtime().find(board))
            before = pagePoints(*doc, web.clients().value(id).prefix);
        web.receive(id, line);
        if (const std::shared_ptr<livepen::Document> doc = studio.runtime().find(board)) {
            // What a pen adds; an undo's or redo's strokes are no drawing.
            const QString type = QJsonDocument::fromJson(line.toUtf8()).object().value(QLatin1String("t")).toString();
            const qint64 after = pagePoints(*doc, web.clients().value(id).prefix);
            if (type == QLatin1String("down") || type == QLatin1String("move"))
                drawn += std::max<qint64>(after - before, 0);
            for (const livepen::Stroke& stroke : doc->strokes) {
                if (!stroke.source.startsWith(web.clients().value(id).prefix))
                    continue;
                fuzz::check(stroke.points.size() <= livepen::InkBounds::kMaxPointsPerStroke,
                            "a page's stroke holds too many points");
                if (!livepen::isShape(stroke.tool))
                    fuzz::check(fuzz::inkLength(stroke, doc->aspect)
                                    <= livepen::InkBounds::kMaxStrokeLength * (1 + 1e-9),
                                "a page's freehand stroke is too long");
            }
        }
        fuzz::check(drawn <= livepen::InkBounds::kPointBurst
                            + (now - start) * livepen::InkBounds::kPointsPerSecond / 1000,
                    "a page drew faster than its pace");
        const auto it = web.clients().constFind(id);
        fuzz::check(it != web.clients().constEnd(), "the client went away");
        const std::shared_ptr<livepen::Document> doc = studio.runtime().find(board);
        for (auto open = it->openStrokes.cbegin(); open != it->openStrokes.cend(); ++open) {
            fuzz::check(open.key().size() <= control::LivePenWeb::kMaxSid, "a stroke name is too long");
            fuzz::check(doc && doc->isActive(open.value()), "an open stroke is not being drawn");
        }
        if (doc)
            checkDrawing(*doc);
    }
    fuzz::check(typeOf(control::LivePenWeb::stateJson(studio.engine, board)) == QLatin1String("state"),
                "no state message");
    fuzz::check(typeOf(control::LivePenWeb::drawingJson(studio.engine, board)) == QLatin1String("draw"),
                "no draw message");
    web.drop(id, QString());
    fuzz::check(!web.clients().contains(id), "the client was not dropped");
    if (const std::shared_ptr<livepen::Document> doc = studio.runtime().find(board))
        fuzz::check(doc->activeCount() == 0, "a dropped page left a stroke being drawn");

    // The text as the input's title: escaped on its drawing page.
    studio.item(board).title = text;
    const QByteArray page = control::LivePenWeb::drawingPage(studio.engine, board);
    const QByteArray title = QStringLiteral("3 %1").arg(text).toHtmlEscaped().toUtf8();
    fuzz::check(page.contains("<span id=\"title\">" + title + "</span>"), "the title is not escaped on the page");
    studio.item(board).title = QStringLiteral("Board");
    return 0;
}
