#pragma once
// What the window tests do to a dialog as the operator does: find a
// named child, type into a line, choose a list item from its popup with a
// click.

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace tolv::test {

template <class T> T* child(const QWidget& window, const char* name)
{
    T* widget = window.findChild<T*>(QLatin1String(name));
    if (!widget)
        qWarning("no child %s", name);
    return widget;
}

// Replaces a line's text as the operator types it.
inline void type(QLineEdit* line, const QString& text)
{
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClicks(line, text);
}

// Chooses the item of a list from its popup with a click.
inline void choose(QComboBox* list, const QString& text)
{
    const int at = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(at >= 0, qPrintable(text));
    list->showPopup();
    QAbstractItemView* view = list->view();
    const QModelIndex index = list->model()->index(at, 0);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(list->currentText(), text);
}

} // namespace tolv::test
