// Stand-ins for the pieces whose owners have not been built yet. Each group
// names its owner; the owner's definition replaces the stand-in here.
#include "api/statepieces.h"

#include "engine/engine.h"

#include <QtCore/QFileInfo>
#include <QtHttpServer/QHttpServerResponse>

namespace tolv {

// --- extra input types ------------------------------------------------------

QString inputDisplayTitle(const InputItem& item)
{
    if ((item.type == InputType::VideoList || item.type == InputType::Photos) && item.listSelected >= 0
        && item.listSelected < item.listItems.size()) {
        return item.title + QLatin1String(" - ") + QFileInfo(item.listItems[item.listSelected]).fileName();
    }
    return item.title;
}

// --- video calls and live chat comments (state document attributes) ---------

QString callXmlAttributes(const InputItem&) { return QString(); }
QString commentXmlAttributes(const InputItem&) { return QString(); }

namespace youtube {
QString xmlAttributes(const InputItem&) { return QString(); }
QString xmlChildren(const InputItem&) { return QString(); }
} // namespace youtube

// --- video elements of the state document ------------------------------------

QString videoInputXml(const Engine&, const InputItem&) { return QString(); }
QString videoMixXml(const Engine&) { return QString(); }

// --- replay -------------------------------------------------------------------

QString inputReplayXml(const Engine&, const InputItem&) { return QString(); }
QString buildReplayXml(const Engine&) { return QString(); }
QString buildReplayEventsXml(const Engine&) { return QString(); }

// --- live pen -----------------------------------------------------------------

namespace livepen {
QString stateXml(const Engine&, const InputItem&) { return QString(); }
} // namespace livepen

// --- news and layout ----------------------------------------------------------

QString newsInputXml(const Engine&, const InputItem&) { return QString(); }
QString newsProductionXml(const Engine&) { return QString(); }
QString layoutInputXml(const Engine&, const InputItem&) { return QString(); }

// --- titles page ----------------------------------------------------------------

bool isWebTitlesPath(const QString& path)
{
    return path == QLatin1String("/titles") || path.startsWith(QLatin1String("/titles/"));
}

QHttpServerResponse webTitles(Engine&, const QHttpServerRequest&)
{
    return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"), QByteArray());
}

} // namespace tolv
