// Stand-ins for the pieces whose owners have not been built yet. Each group
// names its owner; the owner's definition replaces the stand-in here.
#include "api/statepieces.h"

#include "engine/engine.h"

#include <QtCore/QFileInfo>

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

// --- live pen -----------------------------------------------------------------

namespace livepen {
QString stateXml(const Engine&, const InputItem&) { return QString(); }
} // namespace livepen

// --- news and layout ----------------------------------------------------------

QString newsInputXml(const Engine&, const InputItem&) { return QString(); }
QString newsProductionXml(const Engine&) { return QString(); }
QString layoutInputXml(const Engine&, const InputItem&) { return QString(); }

} // namespace tolv
