#include "engine/model/effects.h"

namespace tolv {

namespace effects {

const QStringList& all()
{
    static const QStringList names{
        QStringLiteral("Fade"),          QStringLiteral("Zoom"),
        QStringLiteral("Wipe"),          QStringLiteral("Slide"),
        QStringLiteral("Fly"),           QStringLiteral("CrossZoom"),
        QStringLiteral("FlyRotate"),     QStringLiteral("Cube"),
        QStringLiteral("CubeZoom"),      QStringLiteral("VerticalWipe"),
        QStringLiteral("VerticalSlide"), QStringLiteral("Merge"),
        QStringLiteral("WipeReverse"),   QStringLiteral("SlideReverse"),
        QStringLiteral("VerticalWipeReverse"), QStringLiteral("VerticalSlideReverse"),
        QStringLiteral("BarnDoor"),      QStringLiteral("RollerDoor"),
        QStringLiteral("AlphaFade"),     QStringLiteral("Cut"),
    };
    return names;
}

const QStringList& menuEffects()
{
    static const QStringList names = [] {
        QStringList list = all();
        list.removeAll(QStringLiteral("Cut"));
        return list;
    }();
    return names;
}

QString canonical(const QString& name)
{
    const QString t = name.trimmed();
    for (const QString& effect : all()) {
        if (t.compare(effect, Qt::CaseInsensitive) == 0)
            return effect;
    }
    static const QLatin1String stinger("Stinger");
    if (t.startsWith(stinger, Qt::CaseInsensitive)) {
        const QString rest = t.mid(stinger.size());
        bool digitsOnly = !rest.isEmpty();
        for (const QChar c : rest)
            digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        bool ok = false;
        const int n = rest.toInt(&ok, 10);
        if (digitsOnly && ok && n >= 1 && n <= 8)
            return QStringLiteral("Stinger%1").arg(n);
    }
    return QString();
}

bool isStinger(const QString& name)
{
    return name.startsWith(QLatin1String("Stinger"));
}

} // namespace effects

namespace inputActions {

const QStringList& clickActions()
{
    static const QStringList names = [] {
        QStringList list{QStringLiteral("Preview"), QStringLiteral("Cut"), QStringLiteral("RovodAvur")};
        for (int n = 1; n <= 8; ++n)
            list.append(QStringLiteral("Overlay%1").arg(n));
        for (int n = 1; n <= 4; ++n)
            list.append(QStringLiteral("Transition%1").arg(n));
        list.append(QStringLiteral("Nothing"));
        return list;
    }();
    return names;
}

const QStringList& goActions()
{
    static const QStringList names = [] {
        QStringList list{QStringLiteral("Preview"), QStringLiteral("Cut"), QStringLiteral("RovodAvur")};
        for (int n = 1; n <= 4; ++n)
            list.append(QStringLiteral("Transition%1").arg(n));
        list.append(QStringLiteral("Shortcut"));
        list.append(QStringLiteral("Nothing"));
        return list;
    }();
    return names;
}

FunctionCall callFor(const QString& action, const QString& input)
{
    FunctionCall call;
    call.input = input;
    call.origin = Origin::Operator;
    if (action == QLatin1String("Cut") || action == QLatin1String("RovodAvur"))
        call.function = action;
    else if (action == QLatin1String("Preview"))
        call.function = QStringLiteral("PreviewInput");
    else if (action.startsWith(QLatin1String("Transition")))
        call.function = action;
    else if (action.startsWith(QLatin1String("Overlay")))
        call.function = QStringLiteral("OverlayInput") + action.mid(7);
    return call;
}

} // namespace inputActions

} // namespace tolv
