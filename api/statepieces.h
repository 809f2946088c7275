#pragma once
// The pieces of the state document and the pages on the API port that other
// parts of the system write: the display title of list inputs, the call,
// comment, YouTube, live pen, video, replay, news and layout pieces of the
// state document, the replay documents and the titles page. Each answers
// empty (the page: an empty one) until its owner provides it; the document
// and the server call them in their fixed places.
//
// Threads: GUI thread, where the engine lives.

#include <QtCore/QString>

class QHttpServerRequest;
class QHttpServerResponse;

namespace tolv {

class Engine;
struct InputItem;

// For a video list or photo input whose selected item lies inside its list:
// the title, " - " and the file name of that item; otherwise the title.
QString inputDisplayTitle(const InputItem& item);

QString callXmlAttributes(const InputItem& item);
QString commentXmlAttributes(const InputItem& item);
QString videoInputXml(const Engine& engine, const InputItem& item);
QString videoMixXml(const Engine& engine);
QString inputReplayXml(const Engine& engine, const InputItem& item);
QString newsInputXml(const Engine& engine, const InputItem& item);
QString newsProductionXml(const Engine& engine);
QString layoutInputXml(const Engine& engine, const InputItem& item);

namespace youtube {
QString xmlAttributes(const InputItem& item);
QString xmlChildren(const InputItem& item);
} // namespace youtube

namespace livepen {
QString stateXml(const Engine& engine, const InputItem& item);
} // namespace livepen

QString buildReplayXml(const Engine& engine);
QString buildReplayEventsXml(const Engine& engine);

// True for "/titles" and paths beginning with "/titles/" (with case).
bool isWebTitlesPath(const QString& path);
QHttpServerResponse webTitles(Engine& engine, const QHttpServerRequest& request);

} // namespace tolv
