#include "titles/titletemplate.h"

#include <algorithm>

namespace tolv {

QList<TitleField> TitleTemplate::defaultFields() const
{
    QList<TitleField> fields;
    for (const TitleTemplateElement& element : elements) {
        const bool known = std::any_of(fields.cbegin(), fields.cend(),
                                       [&element](const TitleField& field) { return field.name == element.field; });
        if (element.field.isEmpty() || known)
            continue;
        TitleField field;
        field.name = element.field;
        field.kind = TitleFieldKind::Text;
        fields.append(field);
    }
    return fields;
}

namespace titles {

namespace {

TitleTemplate lowerThird()
{
    using Kind = TitleTemplateElement::Kind;
    TitleTemplate tpl;
    tpl.id = QStringLiteral("tolv.lowerthird.blue");
    tpl.name = QStringLiteral("Lower Third Blue");
    tpl.inputTitle = QStringLiteral("Lower Third");
    tpl.elements = {
        {Kind::Rectangle, QRectF(120, 820, 1680, 180), QString(), QStringLiteral("#1f4e9c"), 0},
        {Kind::Text, QRectF(160, 830, 1300, 90), QStringLiteral("Headline.Text"), QString(), 0},
        {Kind::Text, QRectF(160, 920, 1300, 70), QStringLiteral("Description.Text"), QString(), 0},
        {Kind::Clock, QRectF(1480, 850, 300, 120), QStringLiteral("Clock.Text"), QStringLiteral("HH:mm:ss"), 1000},
    };
    return tpl;
}

} // namespace

const TitleTemplate* findTemplate(const QString& reference, QString* error)
{
    static const TitleTemplate builtIn = lowerThird();
    const QString id = reference.trimmed();
    if (id.compare(builtIn.id, Qt::CaseInsensitive) == 0)
        return &builtIn;
    if (error)
        *error = QStringLiteral("Title template not found: %1").arg(id);
    return nullptr;
}

} // namespace titles
} // namespace tolv
