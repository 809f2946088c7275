/*
 * Sets up an engine with one news bar input, opens the bar's editor on request and records the
 * operator calls that run. A test shapes the bar through live, onAir or headlines, calls open,
 * works the widgets through the finders and clicks, then reads sent. The helpers that reach into
 * the editor need open first, since the editor pointer is null until then. Questions about leaving
 * are answered from answers, which a test fills before the step that asks.
 */
#pragma once
// A news bar input in an engine with the news areas, its editor opened
// offscreen and the operator calls the editor ran, for the news bar editor
// tests.

#include "engine/engine.h"
#include "engine/tests/enginefixture.h"
#include "news/gfxarea/newsgfxarea.h"
#include "news/gfxarea/tests/newsgfxareas.h"
#include "ui/news/editors/newsbareditor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolButton>

namespace tolv::test {

using ui::NewsBarEditor;

struct Sent {
    QString function;
    QString value;
    QString name; // the selected name
};

// One news bar input with its editor and the operator calls it ran.
struct BarDesk {
    test::Rig rig;
    QUuid bar;
    QList<Sent> sent;
    QPointer<NewsBarEditor> editor;
    QList<NewsBarEditor::LeaveAnswer> answers;
    int asked = 0;

    BarDesk()
    {
        bar = rig.add(QStringLiteral("Bar"), InputType::NewsBar);
        QObject::connect(&rig.engine, &Engine::functionExecuted, &rig.engine,
                         [this](const FunctionCall& call, const FunctionResult&) {
                             // Calls of another origin are left out, so sent holds only what was
                             // run as the operator.
                             if (call.origin == Origin::Operator)
                                 sent.append({call.function, call.value, call.selectedName});
                         });
    }
    ~BarDesk()
    {
        // The pointer turns null by itself if the editor has already been deleted. Any draft is
        // dropped before the editor goes.
        if (editor) {
            editor->draft.reset();
            delete editor.data();
        }
    }
    news::NewsBarSettings& live() { return rig.item(bar).newsBar; }
    const news::NewsBarSettings* staged() { return news::newsBarStaged(rig.engine, bar); }
    NewsBarEditor* open()
    {
        editor = NewsBarEditor::openFor(rig.engine, bar, nullptr);
        editor->finishTabs(); // the tests reach into every tab
        // Answers are used up in order, one a question, and asked counts the questions. With none
        // left the answer is Cancel.
        editor->setLeaveAsk([this](QWidget*, const QString&, const QString&) {
            ++asked;
            return answers.isEmpty() ? NewsBarEditor::LeaveAnswer::Cancel : answers.takeFirst();
        });
        editor->activateWindow();
        if (!QTest::qWaitForWindowActive(editor))
            qWarning("the editor did not become active");
        return editor;
    }
    template <class T> T* find(const QString& name) const { return editor->findChild<T*>(name); }
    // Puts the bar on program and moves the rig's clock on, so the engine has taken in the change
    // before the test continues.
    void onAir()
    {
        rig.state().program = bar;
        rig.engine.changed(true);
        rig.tickAt(10);
    }
    // Replaces the bar's items: a count of 2 gives "h1" with "글 1" and "h2" with "글 2". The first
    // becomes current.
    void headlines(int count)
    {
        live().items.clear();
        for (int i = 0; i < count; ++i)
            live().items.append(test::headline(QStringLiteral("h%1").arg(i + 1), QStringLiteral("글 %1").arg(i + 1)));
        live().current = 0;
        rig.engine.changed(true);
    }
    QStringList functions() const
    {
        QStringList names;
        for (const Sent& s : sent)
            names.append(s.function);
        return names;
    }
    void showDraft(const news::HeadlineItem& item)
    {
        // The draft and both flags are set before refresh, which is the call that works from them.
        editor->draft = item;
        editor->editingDraft = true;
        editor->reloadItem = true;
        editor->refresh();
    }
    QAction* menuEntry(QToolButton* button, const QString& text)
    {
        if (!button || !button->menu())
            return nullptr;
        for (QAction* action : button->menu()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    // Finds the button by its menu's object name, so the test does not depend on the button's
    // text.
    QToolButton* newButton()
    {
        for (QToolButton* button : editor->findChildren<QToolButton*>())
            if (button->menu() && button->menu()->objectName() == QLatin1String("newHeadlineMenu"))
                return button;
        return nullptr;
    }
    // Reads the "items" array from the value of call i, which must exist. A value that is not a
    // JSON object gives an empty array.
    QJsonArray sentItems(int i) const
    {
        return QJsonDocument::fromJson(sent.at(i).value.toUtf8()).object().value(QStringLiteral("items")).toArray();
    }
    QListWidget* list() const { return editor->findChild<QListWidget*>(); }
    QString rowText(int row) const { return list()->item(row)->text(); }
    bool showsLabel(const QString& text) const
    {
        for (QLabel* label : editor->findChildren<QLabel*>())
            if (label->text() == text)
                return true;
        return false;
    }
    void clickRow(int row)
    {
        QListWidget* view = list();
        // visualItemRect is in viewport coordinates, so the click has to go to the viewport and
        // not to the list itself.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->item(row)).center());
    }
};

} // namespace tolv::test
