// The overlay switching functions of channels 1 to 8 and the settings
// functions of the 16 overlay settings records (channels 1 to 8, then the
// records of Stinger 1 to 8).
#include "engine/model/effects.h"
#include "engine/engine.h"
#include "engine/valuetext.h"

#include <QColor>
#include <cmath>
#include <optional>

namespace tolv {

void Engine::registerOverlayFunctions()
{
    for (int n = 1; n <= kSwitchedOverlays; ++n) {
        const int channel = n - 1;
        const QString base = QStringLiteral("OverlayInput%1").arg(n);
        reg(base, [this, channel](const FunctionCall& call) { return overlayToggle(channel, call); });
        reg(base + QStringLiteral("In"),
            [this, channel](const FunctionCall& call) { return overlayInOnly(channel, call); });
        reg(base + QStringLiteral("Out"), [this, channel](const FunctionCall&) {
            overlayOut(channel);
            return FunctionResult::success();
        });
        // Only a channel that shows something is cleared, so an off channel
        // changes no revision.
        reg(base + QStringLiteral("Off"), [this, channel](const FunctionCall&) {
            if (state_.overlays[std::size_t(channel)].state != OverlayChannel::Off)
                overlayClear(channel);
            return FunctionResult::success();
        });
        reg(base + QStringLiteral("Last"), [this, channel](const FunctionCall&) { return overlayLast(channel); });
        reg(base + QStringLiteral("Zoom"), [this, channel](const FunctionCall&) { return overlayZoom(channel); });
        reg(QStringLiteral("PreviewOverlayInput%1").arg(n),
            [this, channel](const FunctionCall& call) { return previewOverlay(channel, call); });
    }
    reg(QStringLiteral("OverlayInputAllOff"), [this](const FunctionCall&) {
        for (int channel = 0; channel < kSwitchedOverlays; ++channel) {
            if (state_.overlays[std::size_t(channel)].state != OverlayChannel::Off)
                overlayClear(channel);
        }
        return FunctionResult::success();
    });
}

namespace {

// "N,rest" with N from 1 to 16: the 0-based record index and the trimmed rest.
struct ChannelPrefix {
    std::size_t index = 0;
    QString rest;
};

std::optional<ChannelPrefix> channelPrefix(const QString& value)
{
    const qsizetype comma = value.indexOf(QLatin1Char(','));
    if (value.isEmpty() || comma < 0)
        return std::nullopt;
    bool ok = false;
    const int n = value.left(comma).trimmed().toInt(&ok, 10);
    if (!ok || n < 1 || n > kOverlayChannels)
        return std::nullopt;
    return ChannelPrefix{std::size_t(n - 1), value.mid(comma + 1).trimmed()};
}

std::optional<double> readReal(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

void Engine::registerOverlaySettingsFunctions()
{
    reg(QStringLiteral("SetOverlayType"), [this](const FunctionCall& call) {
        const std::optional<ChannelPrefix> prefix = channelPrefix(call.value);
        if (!prefix)
            return FunctionResult::failure(QStringLiteral("Value must be \"<1-16>,Fullscreen|PictureInPicture\"."));
        int type = 0;
        if (prefix->rest.compare(QLatin1String("Fullscreen"), Qt::CaseInsensitive) == 0)
            type = 0;
        else if (prefix->rest.compare(QLatin1String("PictureInPicture"), Qt::CaseInsensitive) == 0
                 || prefix->rest.compare(QLatin1String("PiP"), Qt::CaseInsensitive) == 0)
            type = 1;
        else
            return FunctionResult::failure(QStringLiteral("Unknown overlay type: %1").arg(prefix->rest));
        state_.overlaySettings[prefix->index].type = type;
        state_.overlays[prefix->index].zoomed = false;
        changed(true);
        return FunctionResult::success();
    });

    reg(QStringLiteral("SetOverlayEffect"), [this](const FunctionCall& call) {
        const std::optional<ChannelPrefix> prefix = channelPrefix(call.value);
        if (!prefix)
            return FunctionResult::failure(QStringLiteral("Value must be \"<1-16>,<Effect>\"."));
        // A channel never takes a stinger as its effect.
        const QString effect = effects::canonical(prefix->rest);
        if (effect.isEmpty() || effects::isStinger(effect))
            return FunctionResult::failure(QStringLiteral("Unknown overlay effect: %1").arg(prefix->rest));
        std::optional<int> duration;
        if (!call.duration.trimmed().isEmpty()) {
            duration = parseMilliseconds(call.duration);
            if (!duration)
                return FunctionResult::failure(QStringLiteral("Duration must be a number of milliseconds."));
        }
        OverlaySettings& record = state_.overlaySettings[prefix->index];
        record.effect = effect;
        if (duration)
            record.effectDuration = *duration;
        changed(true);
        return FunctionResult::success();
    });

    reg(QStringLiteral("SetOverlayProperty"), [this](const FunctionCall& call) {
        const QString format = QStringLiteral("Value must be \"<1-16>,<Property>,<value>\".");
        const std::optional<ChannelPrefix> prefix = channelPrefix(call.value);
        if (!prefix)
            return FunctionResult::failure(format);
        const qsizetype comma = prefix->rest.indexOf(QLatin1Char(','));
        if (prefix->rest.isEmpty() || comma < 0)
            return FunctionResult::failure(format);
        const QString property = prefix->rest.left(comma).trimmed();
        const QString value = prefix->rest.mid(comma + 1).trimmed();
        const std::optional<double> number = readReal(value);
        const bool stingerRecord = prefix->index >= std::size_t(kSwitchedOverlays);
        OverlaySettings record = state_.overlaySettings[prefix->index];

        auto is = [&property](const char* name) {
            return property.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        };
        auto within = [&number](double low, double high) { return number && *number >= low && *number <= high; };
        const auto refuse = [](const QString& message) { return FunctionResult::failure(message); };
        const QString slotMessage = QStringLiteral("Stinger settings belong to slots 9-16 (Stinger 1-8).");

        if (is("Zoom")) {
            if (!within(0.0, 4.0))
                return refuse(QStringLiteral("Zoom must be 0-4."));
            record.zoom = record.zoomX = record.zoomY = *number;
        } else if (is("ZoomX")) {
            if (!within(0.0, 4.0))
                return refuse(QStringLiteral("ZoomX must be 0-4."));
            record.zoomX = *number;
        } else if (is("ZoomY")) {
            if (!within(0.0, 4.0))
                return refuse(QStringLiteral("ZoomY must be 0-4."));
            record.zoomY = *number;
        } else if (is("PanX")) {
            if (!within(-2.0, 2.0))
                return refuse(QStringLiteral("PanX must be -2..2."));
            record.panX = *number;
        } else if (is("PanY")) {
            if (!within(-2.0, 2.0))
                return refuse(QStringLiteral("PanY must be -2..2."));
            record.panY = *number;
        } else if (is("CropLeft") || is("CropTop") || is("CropRight") || is("CropBottom")) {
            if (!within(0.0, 1.0))
                return refuse(QStringLiteral("Crop must be 0-1."));
            double& side = is("CropLeft") ? record.cropLeft
                : is("CropTop")           ? record.cropTop
                : is("CropRight")         ? record.cropRight
                                          : record.cropBottom;
            side = *number;
        } else if (is("BorderColour") || is("BorderColor")) {
            const QString text = value.startsWith(QLatin1Char('#')) ? value : QLatin1Char('#') + value;
            const QColor colour = QColor::fromString(text);
            if (!colour.isValid())
                return refuse(QStringLiteral("Invalid colour: %1").arg(value));
            record.borderColour = colour;
        } else if (is("BorderThickness")) {
            if (!within(0.0, 500.0))
                return refuse(QStringLiteral("BorderThickness must be 0-500."));
            record.borderThickness = *number;
        } else if (is("BorderRadius")) {
            if (!within(0.0, 500.0))
                return refuse(QStringLiteral("BorderRadius must be 0-500."));
            record.borderRadius = *number;
        } else if (is("RotateX") || is("RotateY") || is("RotateZ")) {
            if (!within(-360.0, 360.0))
                return refuse(QStringLiteral("%1 must be -360 to 360 degrees.").arg(property));
            double& axis = is("RotateX") ? record.rotateX : is("RotateY") ? record.rotateY : record.rotateZ;
            axis = *number;
        } else if (is("AutoOff")) {
            if (!within(0.0, 86400000.0))
                return refuse(QStringLiteral("AutoOff must be milliseconds (0 = off)."));
            record.autoOff = int(*number);
        } else if (is("Alpha")) {
            if (!within(0.0, 255.0))
                return refuse(QStringLiteral("Alpha must be 0-255."));
            record.alpha = *number / 255.0;
        } else if (is("StingerInput")) {
            if (!stingerRecord)
                return refuse(slotMessage);
            if (value.isEmpty()) {
                record.stingerInput = QUuid();
            } else {
                QString error;
                const QUuid key = resolveInput(value, &error);
                if (key.isNull())
                    return refuse(error);
                record.stingerInput = key;
            }
        } else if (is("StingerCutPoint")) {
            if (!stingerRecord)
                return refuse(slotMessage);
            if (!within(0.0, 600000.0))
                return refuse(QStringLiteral("StingerCutPoint must be milliseconds."));
            record.stingerCutPoint = int(*number);
        } else if (is("StingerUnderOverlays")) {
            if (!stingerRecord)
                return refuse(slotMessage);
            record.stingerUnderOverlays = value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        } else {
            return refuse(QStringLiteral("Unknown overlay property: %1").arg(property));
        }
        state_.overlaySettings[prefix->index] = record;
        changed(true);
        return FunctionResult::success();
    });
}

} // namespace tolv
