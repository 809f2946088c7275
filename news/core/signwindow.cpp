/*
 * Turns the sign window's settings into a size on the reference frame and into ids and JSON, and
 * gives the fixed bands of headlines attached to the ticker. Writing to JSON goes through the id
 * functions and reading goes through the alias parsers, so an id that is written must also be in
 * the matching alias list. signFromJson works on a copy and assigns it last, so a refused value
 * leaves the caller's settings untouched. Nothing here keeps state between calls.
 */
#include "news/core/signwindow.h"

#include "news/core/aliases.h"

#include <QJsonArray>

#include <cmath>
#include <numbers>

namespace tolv::news {

namespace {

// A sixteenth of the 1920x1080 frame.
constexpr double kGuidelineArea = 129600.0;
// Smallest side signFromJson accepts for a custom window; boxSize itself only asks for sides above
// 0.
constexpr double kMinCustomSide = 32.0;

bool usableCustom(const SignSettings& s)
{
    return s.size == SignSize::Custom && s.rect.width() > 0.0 && s.rect.height() > 0.0;
}

} // namespace

// A circle gets a square box whose side is its diameter. The table sizes keep to the guideline:
// 480 x 270 is exactly 129600, and a circle of 408 covers about 130740.
QSizeF SignSettings::boxSize() const
{
    if (usableCustom(*this))
        return rect.size();
    const bool eighth = size == SignSize::Eighth;
    if (shape == SignShape::Circle)
        return eighth ? QSizeF(576, 576) : QSizeF(408, 408);
    return eighth ? QSizeF(680, 382) : QSizeF(480, 270);
}

bool SignSettings::smallerThanGuideline() const
{
    const QSizeF box = boxSize();
    const double area = shape == SignShape::Circle ? std::numbers::pi / 4.0 * box.width() * box.width()
                                                   : box.width() * box.height();
    // The 1.0 is slack for rounding, so a window of exactly a sixteenth does not count as smaller.
    // A custom 479 x 270 covers 129330 and does.
    return area + 1.0 < kGuidelineArea;
}

QString signSizeId(SignSize size)
{
    switch (size) {
    case SignSize::Eighth:
        return QStringLiteral("8");
    case SignSize::Custom:
        return QStringLiteral("custom");
    default:
        return QStringLiteral("16");
    }
}

QString signShapeId(SignShape shape)
{
    return shape == SignShape::Circle ? QStringLiteral("circle") : QStringLiteral("rect");
}

QString signModeId(SignMode mode)
{
    return mode == SignMode::Above ? QStringLiteral("above") : QStringLiteral("shrink");
}

bool parseSignSize(const QString& text, SignSize* out)
{
    return parseAlias<SignSize>(text,
                                {{"16", SignSize::Sixteenth},
                                 {"1/16", SignSize::Sixteenth},
                                 {"8", SignSize::Eighth},
                                 {"1/8", SignSize::Eighth},
                                 {"custom", SignSize::Custom}},
                                out);
}

bool parseSignShape(const QString& text, SignShape* out)
{
    return parseAlias<SignShape>(text,
                                 {{"rect", SignShape::Rect},
                                  {"square", SignShape::Rect},
                                  {"rectangle", SignShape::Rect},
                                  {"circle", SignShape::Circle},
                                  {"round", SignShape::Circle}},
                                 out);
}

bool parseSignMode(const QString& text, SignMode* out)
{
    return parseAlias<SignMode>(
        text, {{"shrink", SignMode::Shrink}, {"a", SignMode::Shrink}, {"above", SignMode::Above}, {"b", SignMode::Above}},
        out);
}

QJsonObject signToJson(const SignSettings& s)
{
    QJsonObject json;
    json.insert(QStringLiteral("on"), s.on);
    // No input is written as an empty string, which reads back as a null id.
    json.insert(QStringLiteral("input"), s.input.isNull() ? QString() : s.input.toString(QUuid::WithoutBraces));
    // Gives "1/16" or "1/8", both of which are in parseSignSize's list.
    json.insert(QStringLiteral("size"),
                s.size == SignSize::Custom ? QStringLiteral("custom") : QStringLiteral("1/") + signSizeId(s.size));
    json.insert(QStringLiteral("shape"), signShapeId(s.shape));
    json.insert(QStringLiteral("mode"), signModeId(s.mode));
    // The rectangle is stored only for Custom, so one kept under another size does not survive a
    // trip through JSON.
    if (s.size == SignSize::Custom)
        json.insert(QStringLiteral("rect"), QJsonArray{s.rect.x(), s.rect.y(), s.rect.width(), s.rect.height()});
    return json;
}

bool signFromJson(const QJsonObject& json, SignSettings* settings, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    auto has = [&json](const char* key) { return json.contains(QLatin1String(key)); };
    auto value = [&json](const char* key) { return json.value(QLatin1String(key)); };
    SignSettings s = *settings;
    if (has("on"))
        s.on = value("on").toBool(false);
    // Text that is not a valid id becomes a null id, meaning no input, and is not reported as an
    // error.
    if (has("input"))
        s.input = QUuid::fromString(value("input").toString());
    if (has("size") && !parseSignSize(value("size").toString(), &s.size))
        return fail(QStringLiteral("Sign size must be 16, 8 or custom."));
    if (has("shape") && !parseSignShape(value("shape").toString(), &s.shape))
        return fail(QStringLiteral("Sign shape must be rect or circle."));
    if (has("mode") && !parseSignMode(value("mode").toString(), &s.mode))
        return fail(QStringLiteral("Sign mode must be shrink or above."));
    // A "rect" that is not an array of four is passed over and the earlier rectangle stays.
    const QJsonArray rect = value("rect").toArray();
    if (value("rect").isArray() && rect.size() == 4)
        s.rect = QRectF(rect.at(0).toDouble(), rect.at(1).toDouble(), rect.at(2).toDouble(), rect.at(3).toDouble());
    // Checked on the merged result, after size and rect are both read: {"size": "custom"} alone
    // passes when the settings already hold a rectangle of at least 32 x 32.
    if (s.size == SignSize::Custom && !(s.rect.width() >= kMinCustomSide && s.rect.height() >= kMinCustomSide))
        return fail(QStringLiteral("A custom sign window needs \"rect\": [x, y, w, h] in 1920x1080 pixels."));
    *settings = s;
    return true;
}

QString attachRowId(AttachRow row)
{
    return row == AttachRow::B ? QStringLiteral("B") : QStringLiteral("A");
}

// "Type A" becomes "typea" once lowered and stripped of blanks, then "a" once the prefix is cut.
bool parseAttachRow(const QString& text, AttachRow* out)
{
    QString word = text.trimmed().toLower();
    word.remove(QLatin1Char(' '));
    if (word.startsWith(QLatin1String("type")))
        word.remove(0, 4);
    if (word == QLatin1String("a"))
        *out = AttachRow::A;
    else if (word == QLatin1String("b"))
        *out = AttachRow::B;
    else
        return false;
    return true;
}

// In each case the ticker starts where the headline ends, for example 829 + 156 = 985, so a
// changed height must move the bands below it too.
AttachedRects attachedRects(AttachRow row, SafeProfile profile)
{
    auto band = [](double y, double height) { return QRectF(0.0, y, kReferenceWidth, height); };
    if (row != AttachRow::B)
        return {band(829, 156), band(985, 56), QRectF()};
    // This is the one case with a floor: 820 + 156 = 976, + 56 = 1032, + 48 = 1080, the bottom of
    // the frame. With other profiles row B's ticker itself ends at 1080.
    if (profile == SafeProfile::Broadcast)
        return {band(820, 156), band(976, 56), band(1032, 48)};
    return {band(868, 156), band(1024, 56), QRectF()};
}

} // namespace tolv::news
