#pragma once
// What the video page tests share: the set-up before the first test (the
// built-in faces, the theme and the video area, whose functions the pages
// send) and typing into a value slider's box as the operator does.
#include "engine/area.h"
#include "i18n/fonts.h"
#include "ui/inputtabs/videotab.h"
#include "ui/theme/theme.h"
#include "video/videoarea.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace tolv::test {

inline bool prepareVideoTabs()
{
    if (!fonts::ensureBundled())
        return false;
    theme::apply(*qApp);
    installAreas({[](AreaContext& context) -> std::unique_ptr<Area> {
        return std::make_unique<video::VideoArea>(context);
    }});
    return true;
}

// Replaces the box's text by typing and ends the entry with Return.
inline void typeInto(ui::ValueSlider* slider, const QString& text)
{
    QLineEdit* box = slider->numberBox();
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace tolv::test
