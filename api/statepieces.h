#pragma once
// The pieces of the state document that other parts of the system write: the
// display title of list inputs and the call, comment, YouTube, live pen, news
// and layout pieces. Each answers empty until its owner provides it; the
// document calls them in its fixed places.
//
// Threads: GUI thread, where the engine lives.

#include <QtCore/QString>

namespace tolv {

class Engine;
struct InputItem;

// For a video list or photo input whose selected item lies inside its list:
// the title, " - " and the file name of that item; otherwise the title.
QString inputDisplayTitle(const InputItem& item);

QString callXmlAttributes(const InputItem& item);
QString commentXmlAttributes(const InputItem& item);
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

} // namespace tolv
