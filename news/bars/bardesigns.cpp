/*
 * Turns a bar's settings into a saved look, the look into JSON and back, and tests whether a bar
 * currently matches one. The optional row is carried by hasRow in memory and by the mere presence
 * of the "row" key in JSON. Reading fills a local design and copies it out only after every part
 * has parsed.
 */
#include "news/bars/bardesigns.h"

#include "news/bars/barcolours.h"
#include "news/bars/barstyles.h"
#include "news/bars/newsbar.h"
#include "news/core/signwindow.h"

namespace tolv::news {

BarDesign factoryBarDesign()
{
    BarDesign design;
    design.hasRow = true;
    return design;
}

BarDesign barDesignOf(const NewsBarSettings& settings, bool withRow)
{
    return BarDesign{settings.style, settings.placement, settings.colours, withRow, settings.row};
}

QJsonObject barDesignToJson(const BarDesign& design)
{
    QJsonObject object{{QStringLiteral("template"), barStyleId(design.style)},
                       {QStringLiteral("placement"), placementId(design.placement)},
                       {QStringLiteral("colours"), newsBarColoursToJson(design.colours)}};
    if (design.hasRow)
        object.insert(QStringLiteral("row"), attachRowId(design.row));
    return object;
}

bool barDesignFromJson(const QJsonObject& object, BarDesign* out)
{
    BarDesign design;
    // A missing template is the classic one; one given must be a style's name.
    const QJsonValue style = object.value(QLatin1String("template"));
    if (!style.isUndefined() && !style.isString())
        return false;
    if (!parseBarStyle(style.toString(QStringLiteral("classic")), &design.style))
        return false;
    const QJsonValue placement = object.value(QLatin1String("placement"));
    if (!placement.isUndefined() && !parsePlacement(placement.toString(), &design.placement))
        return false;
    const QJsonValue row = object.value(QLatin1String("row"));
    if (!row.isUndefined()) {
        if (!parseAttachRow(row.toString(), &design.row))
            return false;
        design.hasRow = true;
    }
    // A missing or non-object value becomes an empty object here, which reads as no overrides. The
    // message is dropped, since the caller learns only success or failure.
    if (!newsBarColoursFromJson(object.value(QLatin1String("colours")).toObject(), &design.colours, nullptr))
        return false;
    *out = design;
    return true;
}

bool barUsesDesign(const NewsBarSettings& settings, const BarDesign& design)
{
    if (settings.placement != design.placement || settings.colours != design.colours)
        return false;
    // Style and row count only for an attached headline, so under any other placement two looks
    // differing just in those both match.
    if (design.placement != HeadlinePlacement::Attached)
        return true;
    return settings.style == design.style && (!design.hasRow || settings.row == design.row);
}

} // namespace tolv::news
