#pragma once
// tolv::ui::effectLabel: the display label of a transition effect name, as
// the T-bar, the transition buttons and their effect menu show it. The name
// is looked up case-sensitively ("Fade" shows "페이드", "fade" stays
// "fade"); a stinger name shows "스팅어 " and the rest of the name after
// "Stinger" ("Stinger12": "스팅어 12"); any other name shows unchanged.
// Translated in the context "Effects".
//
// Threads: GUI thread (the translators belong to it).

#include <QString>

namespace tolv::ui {

QString effectLabel(const QString& effect);

} // namespace tolv::ui
