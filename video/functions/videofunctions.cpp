// The readers of the video functions' value texts and the input edit step.
#include "video/functions/videofunctions.h"

#include "engine/areacontext.h"
#include "engine/engine.h"

#include <cmath>

namespace tolv::video {

std::optional<double> parseRealText(const QString& text)
{
    QString t = text.trimmed();
    if (t.count(QLatin1Char(',')) == 1 && !t.contains(QLatin1Char('.')))
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    // QString::toDouble reads the C notation and takes no group separators.
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

FunctionResult parseRangedValue(const QString& text, const QString& name, double lower, double upper, double& value)
{
    const std::optional<double> v = parseRealText(text);
    if (!v || *v < lower || *v > upper) {
        return FunctionResult::failure(
            QStringLiteral("%1 must be %2 to %3.").arg(name, QString::number(lower), QString::number(upper)));
    }
    // Written only after the check, so on failure the caller's variable keeps what it held.
    value = *v;
    return FunctionResult::success();
}

std::optional<int> parseIntText(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<PropertyValue> splitPropertyValue(const QString& text)
{
    // Splits at the first comma only, so a value may contain commas itself: Zoom,1,5 gives Zoom
    // and 1,5, which parseRealText then reads as 1.5.
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        return std::nullopt;
    return PropertyValue{text.left(comma).trimmed(), text.mid(comma + 1).trimmed()};
}

QColor parseColourText(const QString& text)
{
    const QString t = text.trimmed();
    const auto hexDigits = [&t] {
        for (const QChar c : t) {
            const char16_t u = c.unicode();
            if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')))
                return false;
        }
        return true;
    };
    // Bare hexadecimal digits get their hash; colour names of six or eight
    // letters ("yellow", "lavender") stay names.
    if ((t.size() == 6 || t.size() == 8) && hexDigits())
        return QColor::fromString(QLatin1Char('#') + t);
    // Text that is no colour gives an invalid QColor, so callers must test isValid before storing
    // it.
    return QColor::fromString(t);
}

QString propertyValueMessage()
{
    return QStringLiteral("Value must be \"<Property>,<value>\".");
}

std::optional<std::array<double, 4>> parseFourReals(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // Commas separate the numbers here, so decimals need a point: 0,5,0,1,1 has five parts and is
    // refused.
    if (parts.size() != 4)
        return std::nullopt;
    std::array<double, 4> values{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const double v = parts.at(i).trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v))
            return std::nullopt;
        values[std::size_t(i)] = v;
    }
    return values;
}

FunctionResult withVideoInput(AreaContext& context, const FunctionCall& call, const InputEdit& edit)
{
    QString error;
    const QUuid key = context.engine().resolveOrPreview(call.input, &error);
    InputItem* item = key.isNull() ? nullptr : context.mutableInput(key);
    if (!item)
        return FunctionResult::failure(error);
    // The edit runs at once, on the item itself. Nothing is rolled back on failure, so an edit
    // must check its input before it writes; the change is reported only on success.
    const FunctionResult result = edit(*item);
    if (result.ok)
        context.changed(true);
    return result;
}

} // namespace tolv::video
