// The layout functions that change how a layout looks rather than what its
// boxes show: the name tags of the layout or of one box and the person of a
// box, the background and its colour, the framing of people and the focus
// of a box, the timing and name-tag options as JSON, and the size guides of
// the preview. Each checks everything before it changes anything.
#include "news/layouts/layoutarea.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "news/core/layout/layoutmodel.h"
#include "news/core/newsarea.h"
#include "news/layouts/layoutedit.h"

#include <QJsonDocument>


namespace tolv::news {

namespace {

FunctionResult fail(const QString& message)
{
    return FunctionResult::failure(message);
}

// The option keys of LayoutOptions, in the order its message lists them.
const QStringList& optionKeys()
{
    static const QStringList keys{
        QStringLiteral("tagRule"),  QStringLiteral("tagSeconds"), QStringLiteral("divider"),
        QStringLiteral("enter"),    QStringLiteral("exit"),       QStringLiteral("duration"),
        QStringLiteral("nameTags"), QStringLiteral("framing"),    QStringLiteral("materialFade"),
    };
    return keys;
}

// The text as a decimal number; nullopt for anything else (a missing part
// included).
std::optional<double> decimalOf(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// s with the box sources of what the item shows now.
LayoutSettings withShownSources(const AreaContext& context, const InputItem& item, LayoutSettings s)
{
    const LayoutSettings shown = effectiveLayout(context, item);
    s.people = shown.people;
    s.material = shown.material;
    return s;
}

} // namespace

void LayoutArea::registerLookFunctions(FunctionTable& table)
{
    // On (1), off (0) and toggle (2) of the layout's or one box's name tags.
    auto nameTags = [this](int mode) {
        return [this, mode](const FunctionCall& call) {
            return editLayout(call, [&](InputItem& item) {
                LayoutSettings& layout = item.news.layout;
                const QString value = call.value.trimmed();
                bool* flag = &layout.nameTags;
                if (!value.isEmpty()) {
                    const int box = parseBoxNumber(value, int(layout.boxes.size()));
                    if (box == 0)
                        return fail(QStringLiteral("Value must be empty (all name tags) or a box 1-%1.")
                                        .arg(layout.boxes.size()));
                    flag = &layout.boxes[box - 1].nameTag;
                }
                *flag = mode == 2 ? !*flag : mode == 1;
                // Switching on restarts the time name tags count on screen.
                if (*flag)
                    runtime_->stateFor(item.key).tagsSince = context_.now();
                announceChange();
                return FunctionResult::success();
            });
        };
    };
    table.add(FunctionGroup::Layout, QStringLiteral("LayoutNameTagsOn"), nameTags(1));
    table.add(FunctionGroup::Layout, QStringLiteral("LayoutNameTagsOff"), nameTags(0));
    table.add(FunctionGroup::Layout, QStringLiteral("LayoutNameTagsOnOff"), nameTags(2));

    table.add(FunctionGroup::Layout, QStringLiteral("LayoutBoxPerson"), [this](const FunctionCall& call) {
        return editLayout(call, [&](InputItem& item) {
            LayoutSettings& layout = item.news.layout;
            const int box = boxNumberOfValue(call, layout);
            const qsizetype comma = call.value.indexOf(u',');
            if (box == 0 || comma < 0)
                return fail(
                    QStringLiteral("Value must be \"<box>,<person id>\" (empty id = the input's own cast)."));
            const QString id = call.value.mid(comma + 1).trimmed();
            const NewsArea* news = newsAreaOf(context_.engine());
            if (!id.isEmpty() && !(news && news->production().person(id)))
                return fail(QStringLiteral("No person with id %1 in this production (PersonAdd first).").arg(id));
            layout.boxes[box - 1].person = id;
            announceChange();
            return FunctionResult::success();
        });
    });

    table.add(FunctionGroup::Layout, QStringLiteral("LayoutBackground"), [this](const FunctionCall& call) {
        return editLayout(call, [&](InputItem& item) {
            LayoutSettings s = item.news.layout;
            if (!parseBackground(call.value.section(u',', 0, 0), &s.background))
                return fail(QStringLiteral("Value must be graphic, blur, studio,<input>, solid or none."));
            if (s.background == LayoutBackground::Studio) {
                const qsizetype comma = call.value.indexOf(u',');
                const QString text = comma < 0 ? QString() : call.value.mid(comma + 1).trimmed();
                QString error;
                const QUuid key = text.isEmpty() ? s.backgroundInput : context_.resolveInput(text, &error);
                if (key.isNull() || !context_.input(key))
                    return fail(!error.isEmpty() ? error
                                                 : QStringLiteral("Value studio needs an input: studio,<input>."));
                if (key == item.key)
                    return fail(QStringLiteral("A layout cannot be its own background."));
                s.backgroundInput = key;
            }
            const std::optional<int> duration = layoutDuration(call, s);
            if (!duration)
                return fail(QString::fromLatin1(kDurationMessage));
            placeLayout(item, withShownSources(context_, item, s), *duration, -1);
            announceChange();
            return FunctionResult::success();
        });
    });

    table.add(FunctionGroup::Layout, QStringLiteral("LayoutBackgroundColour"), [this](const FunctionCall& call) {
        return editLayout(call, [&](InputItem& item) {
            const QString value = call.value.trimmed();
            // No colour of its own: the theme's.
            QColor colour;
            if (!value.isEmpty() && value.compare(QLatin1String("theme"), Qt::CaseInsensitive) != 0) {
                const QColor read = QColor::fromString(value);
                if (!read.isValid())
                    return fail(QStringLiteral("Value must be a colour (#rrggbb) or theme."));
                colour = QColor(read.red(), read.green(), read.blue());
            }
            item.news.layout.backgroundColour = colour;
            announceChange();
            return FunctionResult::success();
        });
    });

    table.add(FunctionGroup::Layout, QStringLiteral("LayoutFraming"), [this](const FunctionCall& call) {
        return editLayout(call, [&](InputItem& item) {
            if (!parseFraming(call.value, &item.news.layout.framing))
                return fail(QStringLiteral("Value must be MCU, MS or CU."));
            announceChange();
            return FunctionResult::success();
        });
    });

    table.add(FunctionGroup::Layout, QStringLiteral("LayoutBoxFocus"), [this](const FunctionCall& call) {
        return editLayout(call, [&](InputItem& item) {
            const QStringList parts = call.value.split(u',');
            LayoutSettings s = item.news.layout;
            const int box = parseBoxNumber(parts.value(0), int(s.boxes.size()));
            const auto refuse = [] {
                return fail(QStringLiteral(
                    "Value must be \"<box>,face\", \"<box>,centre\" or \"<box>,<x 0-1>,<y 0-1>\"."));
            };
            if (box == 0 || parts.size() < 2)
                return refuse();
            LayoutBox& edited = s.boxes[box - 1];
            const QString word = parts.at(1).trimmed();
            const std::optional<double> x = decimalOf(parts.at(1));
            const std::optional<double> y = decimalOf(parts.value(2));
            const auto unit = [](const std::optional<double>& v) { return v && *v >= 0.0 && *v <= 1.0; };
            // Face and centre keep the custom point for a later return to it.
            if (word.compare(QLatin1String("face"), Qt::CaseInsensitive) == 0) {
                edited.focus = BoxFocus::Face;
            } else if (word.compare(QLatin1String("centre"), Qt::CaseInsensitive) == 0
                       || word.compare(QLatin1String("center"), Qt::CaseInsensitive) == 0) {
                edited.focus = BoxFocus::Centre;
            } else if (parts.size() == 3 && unit(x) && unit(y)) {
                edited.focus = BoxFocus::Custom;
                edited.focusPoint = QPointF(*x, *y);
            } else {
                return refuse();
            }
            // Placing carries a continuing source's old focus along: the
            // stored box takes the edit first, so the new focus holds.
            item.news.layout.boxes[box - 1] = edited;
            placeLayout(item, withShownSources(context_, item, s), 0, -1);
            announceChange();
            return FunctionResult::success();
        });
    });

    table.add(FunctionGroup::Layout, QStringLiteral("LayoutOptions"), [this](const FunctionCall& call) {
        return editLayout(call, [&](InputItem& item) {
            const QJsonDocument document = QJsonDocument::fromJson(call.value.trimmed().toUtf8());
            if (!document.isObject())
                return fail(QStringLiteral("Value must be a JSON object."));
            const QJsonObject given = document.object();
            // Every key is checked before any value is read.
            for (auto it = given.constBegin(); it != given.constEnd(); ++it) {
                if (!optionKeys().contains(it.key()))
                    return fail(QStringLiteral("Unknown layout option %1 (%2).")
                                    .arg(it.key(), optionKeys().join(QLatin1String(", "))));
            }
            QJsonObject current = layoutToJson(item.news.layout);
            for (auto it = given.constBegin(); it != given.constEnd(); ++it)
                current.insert(it.key(), it.value());
            LayoutSettings fresh;
            QString error;
            if (!layoutFromJson(current, &fresh, &error))
                return fail(error);
            // The boxes' on-air claims are no part of the layout JSON.
            fresh.boxStates = item.news.layout.boxStates;
            item.news.layout = fresh;
            announceChange();
            return FunctionResult::success();
        });
    });

    // Works on the runtime alone: the guides are the preview's, for every
    // layout input.
    table.add(FunctionGroup::Layout, QStringLiteral("LayoutSizeGuides"), [this](const FunctionCall& call) {
        bool on = runtime_->sizeGuides;
        if (!parseOnOff(call.value, runtime_->sizeGuides, &on))
            return fail(QStringLiteral("Value must be On, Off or empty (toggle)."));
        runtime_->sizeGuides = on;
        if (NewsArea* news = newsAreaOf(context_.engine()))
            ++news->runtime().revision;
        context_.changed(true);
        return FunctionResult::success();
    });
}

} // namespace tolv::news
