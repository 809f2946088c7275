/*
 * Carries a layout as the whole JSON object it was read from, so keys not read here survive a
 * round trip; on writing, the preset field wins.
 */
#include "news/layoutmodel.h"

namespace tolv::news {

QJsonObject layoutToJson(const LayoutSettings& layout)
{
    QJsonObject json = layout.json;
    json.insert(QStringLiteral("preset"), layout.preset);
    return json;
}

bool layoutFromJson(const QJsonObject& json, LayoutSettings* out, QString*)
{
    LayoutSettings layout;
    layout.json = json;
    layout.preset = json.value(QLatin1String("preset")).toString();
    *out = std::move(layout);
    return true;
}

QList<Claim> layoutClaims(const InputItem&)
{
    return {};
}

} // namespace tolv::news
