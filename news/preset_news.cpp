/*
 * Gives the default news settings and keeps preset reading in step while no news element is
 * stored.
 */
#include "news/preset_news.h"

#include <QtCore/QXmlStreamReader>

namespace tolv {

news::ProductionNews news::productionDefaults()
{
    return ProductionNews{};
}

void preset::writeInputNews(QXmlStreamWriter&, const InputItem&) {}

void preset::readInputNews(QXmlStreamReader& reader, InputItem*)
{
    // Stops on the element's own end tag, so the caller's loop goes on with the next sibling.
    reader.skipCurrentElement();
}

void preset::writeProductionNews(QXmlStreamWriter&, const PresetData&) {}

void preset::readProductionNews(QXmlStreamReader& reader, PresetData*)
{
    reader.skipCurrentElement();
}

} // namespace tolv
