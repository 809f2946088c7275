/*
 * Leaves the stream untouched whatever the set holds, its global flag included.
 */
#include "datasources/preset_datasources.h"

namespace tolv::preset {

void writeDataSources(QXmlStreamWriter&, const DataSourceSet&) {}

} // namespace tolv::preset
