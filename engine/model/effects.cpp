/*
 * Holds the fixed table of transition effects and the lists of actions an input can trigger, and
 * turns an action into a function call. Names are the keys throughout: canonical brings loose text
 * to the exact spelling, which find and label then match case-sensitively. Stingers are not in the
 * table, so find returns null for them and label and canonical treat them separately. The name
 * lists are built once, on first use, and returned by reference, so they stay valid until the
 * program ends.
 */
#include "engine/model/effects.h"

#include <QCoreApplication>

namespace tolv {

namespace effects {

namespace {

using R = Reach;

// The labels are marked for the catalogue here and translated in label().
constexpr Effect kTable[] = {
    {"Fade", QT_TRANSLATE_NOOP("Effects", "페이드"), true, R::Own},
    {"Zoom", QT_TRANSLATE_NOOP("Effects", "줌"), true, R::Frame},
    {"Wipe", QT_TRANSLATE_NOOP("Effects", "와이프"), true, R::Own},
    {"Slide", QT_TRANSLATE_NOOP("Effects", "슬라이드"), true, R::Rows},
    {"Fly", QT_TRANSLATE_NOOP("Effects", "플라이"), false, R::Frame},
    {"CrossZoom", QT_TRANSLATE_NOOP("Effects", "크로스 줌"), true, R::Frame},
    {"FlyRotate", QT_TRANSLATE_NOOP("Effects", "플라이 회전"), false, R::Frame},
    {"Cube", QT_TRANSLATE_NOOP("Effects", "큐브"), false, R::Frame},
    {"CubeZoom", QT_TRANSLATE_NOOP("Effects", "큐브 줌"), false, R::Frame},
    {"VerticalWipe", QT_TRANSLATE_NOOP("Effects", "세로 와이프"), true, R::Own},
    {"VerticalSlide", QT_TRANSLATE_NOOP("Effects", "세로 슬라이드"), true, R::Columns},
    {"Merge", QT_TRANSLATE_NOOP("Effects", "머지"), true, R::Frame},
    {"WipeReverse", QT_TRANSLATE_NOOP("Effects", "와이프 (역방향)"), true, R::Own},
    {"SlideReverse", QT_TRANSLATE_NOOP("Effects", "슬라이드 (역방향)"), true, R::Rows},
    {"VerticalWipeReverse", QT_TRANSLATE_NOOP("Effects", "세로 와이프 (역방향)"), true, R::Own},
    {"VerticalSlideReverse", QT_TRANSLATE_NOOP("Effects", "세로 슬라이드 (역방향)"), true, R::Columns},
    {"BarnDoor", QT_TRANSLATE_NOOP("Effects", "반도어"), true, R::Frame},
    {"RollerDoor", QT_TRANSLATE_NOOP("Effects", "롤러 도어"), true, R::Frame},
    {"AlphaFade", QT_TRANSLATE_NOOP("Effects", "알파 페이드"), true, R::Own},
    {"Cut", QT_TRANSLATE_NOOP("Effects", "컷"), true, R::Own},
};

} // namespace

// The span views a constant with static storage, so callers may keep it, as well as the pointers
// find returns.
std::span<const Effect> table()
{
    return kTable;
}

const Effect* find(const QString& name)
{
    for (const Effect& effect : kTable) {
        if (name == QLatin1String(effect.name))
            return &effect;
    }
    return nullptr;
}

QString label(const QString& name)
{
    // Table names come first, then stingers, where mid(7) cuts off the word "Stinger": "Stinger3"
    // fills %1 with "3". An unknown name is returned as it is, so the user still sees something.
    if (const Effect* effect = find(name))
        return QCoreApplication::translate("Effects", effect->label);
    if (isStinger(name))
        return QCoreApplication::translate("Effects", "스팅어 %1").arg(name.mid(7));
    return name;
}

const QStringList& all()
{
    static const QStringList names = [] {
        QStringList list;
        // Table order becomes list order, here and in menuEffects.
        for (const Effect& effect : kTable)
            list.append(QLatin1String(effect.name));
        return list;
    }();
    return names;
}

const QStringList& menuEffects()
{
    static const QStringList names = [] {
        QStringList list = all();
        // Cut stays in the table and in all(), so find, label and canonical still accept it.
        list.removeAll(QStringLiteral("Cut"));
        return list;
    }();
    return names;
}

QString canonical(const QString& name)
{
    const QString t = name.trimmed();
    for (const Effect& effect : kTable) {
        if (t.compare(QLatin1String(effect.name), Qt::CaseInsensitive) == 0)
            return QLatin1String(effect.name);
    }
    static const QLatin1String stinger("Stinger");
    if (t.startsWith(stinger, Qt::CaseInsensitive)) {
        const QString rest = t.mid(stinger.size());
        // toInt alone would also take a sign or leading spaces, as in "Stinger+3", so each
        // character must be a plain digit. An empty rest fails at once.
        bool digitsOnly = !rest.isEmpty();
        for (const QChar c : rest)
            digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        bool ok = false;
        const int n = rest.toInt(&ok, 10);
        // The number is written out anew, so "stinger03" becomes "Stinger3", while "Stinger9" and
        // numbers too large for int give an empty text.
        if (digitsOnly && ok && n >= 1 && n <= 8)
            return QStringLiteral("Stinger%1").arg(n);
    }
    return QString();
}

// Tests the prefix alone and in exact case: "StingerX" passes and "stinger1" does not. Run user
// text through canonical first when the number matters.
bool isStinger(const QString& name)
{
    return name.startsWith(QLatin1String("Stinger"));
}

} // namespace effects

namespace inputActions {

const QStringList& clickActions()
{
    // Sixteen names in this order: the three plain ones, Overlay1 to Overlay8, Transition1 to
    // Transition4, then Nothing.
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
    // Unlike clickActions, this list has no overlays and adds Shortcut.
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

// Input and origin are filled in for every action. "Nothing", "Shortcut" and unknown names match
// no branch and leave function at its initial value, so callers must expect a call without a
// function chosen here. Matching is case-sensitive, and the prefix branches don't check the
// number: "Transition2" passes through whole, and "Overlay3" becomes "OverlayInput3".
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
