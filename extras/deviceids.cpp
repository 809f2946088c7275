#include "extras/deviceids.h"

namespace tolv::call {

bool validDeviceId(const QString& id)
{
    if (!id.startsWith(QLatin1String("pd_")))
        return false;
    const QStringView rest = QStringView(id).mid(3);
    if (rest.size() < 8 || rest.size() > 40)
        return false;
    for (const QChar c : rest) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u == '-'))
            return false;
    }
    return true;
}

} // namespace tolv::call
