/*
 * Turns an effect's internal name into the text shown to the operator: a search of a fixed table
 * comes first, then the stinger rule, and a name that neither knows is given back as it is.
 */
#include "ui/kit/effectlabel.h"

#include "engine/model/effects.h"

#include <QCoreApplication>

namespace tolv::ui {

namespace {

// text holds the untranslated source. QT_TRANSLATE_NOOP only marks it for extraction; the
// translation is looked up at each call, so a label follows the translator installed then. The
// context marked here must match the one given to translate(), or no translation is found.
struct Label {
    const char* effect;
    const char* text;
};

// In the order of tolv::effects::all().
constexpr Label kLabels[] = {
    {"Fade", QT_TRANSLATE_NOOP("Effects", "페이드")},
    {"Zoom", QT_TRANSLATE_NOOP("Effects", "줌")},
    {"Wipe", QT_TRANSLATE_NOOP("Effects", "와이프")},
    {"Slide", QT_TRANSLATE_NOOP("Effects", "슬라이드")},
    {"Fly", QT_TRANSLATE_NOOP("Effects", "플라이")},
    {"CrossZoom", QT_TRANSLATE_NOOP("Effects", "크로스 줌")},
    {"FlyRotate", QT_TRANSLATE_NOOP("Effects", "플라이 회전")},
    {"Cube", QT_TRANSLATE_NOOP("Effects", "큐브")},
    {"CubeZoom", QT_TRANSLATE_NOOP("Effects", "큐브 줌")},
    {"VerticalWipe", QT_TRANSLATE_NOOP("Effects", "세로 와이프")},
    {"VerticalSlide", QT_TRANSLATE_NOOP("Effects", "세로 슬라이드")},
    {"Merge", QT_TRANSLATE_NOOP("Effects", "머지")},
    {"WipeReverse", QT_TRANSLATE_NOOP("Effects", "와이프 (역방향)")},
    {"SlideReverse", QT_TRANSLATE_NOOP("Effects", "슬라이드 (역방향)")},
    {"VerticalWipeReverse", QT_TRANSLATE_NOOP("Effects", "세로 와이프 (역방향)")},
    {"VerticalSlideReverse", QT_TRANSLATE_NOOP("Effects", "세로 슬라이드 (역방향)")},
    {"BarnDoor", QT_TRANSLATE_NOOP("Effects", "반도어")},
    {"RollerDoor", QT_TRANSLATE_NOOP("Effects", "롤러 도어")},
    {"AlphaFade", QT_TRANSLATE_NOOP("Effects", "알파 페이드")},
    {"Cut", QT_TRANSLATE_NOOP("Effects", "컷")},
};

} // namespace

QString effectLabel(const QString& effect)
{
    for (const Label& label : kLabels) {
        if (effect == QLatin1String(label.effect))
            return QCoreApplication::translate("Effects", label.text);
    }
    // mid(7) drops the seven letters of "Stinger", so "Stinger3" leaves "3" for %1.
    if (effects::isStinger(effect))
        return QCoreApplication::translate("Effects", "스팅어 %1").arg(effect.mid(7));
    // An effect added to the engine but not to the table ends here and shows its internal name.
    return effect;
}

} // namespace tolv::ui
