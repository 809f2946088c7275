#pragma once
// Typing in the news windows' tests: text key by key, a character outside
// ASCII as a key event with its text (as an input method hands it over),
// since Qt Test's keyClicks takes ASCII only.

#include <QString>
#include <QTest>
#include <QWidget>

namespace tolv::test {

inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace tolv::test
