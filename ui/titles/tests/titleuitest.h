#pragma once
// What the title window tests share: the built-in faces and the theme; an
// engine with the titles and extras areas (AddInput of a title looks its
// template up as the application does); a spy on the calls the windows
// send (origin Operator); and answering the next modal dialog.

#include "extras/extrasarea.h"
#include "i18n/fonts.h"
#include "titles/tests/titlesrig.h"
#include "ui/kit/panelcontext.h"
#include "ui/theme/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace tolv::test {

inline bool prepareTitleUiTest()
{
    if (!fonts::ensureBundled())
        return false;
    theme::apply(*qApp);
    installAreas({[](AreaContext& c) -> std::unique_ptr<Area> { return std::make_unique<titles::TitlesArea>(c); },
                  [](AreaContext& c) -> std::unique_ptr<Area> { return std::make_unique<extras::ExtrasArea>(c); }});
    return true;
}

// A titles rig whose AddInput makes title inputs from their templates.
struct TitleUiRig : TitlesRig {
    TitleUiRig()
    {
        engine.area<extras::ExtrasArea>()->setTemplateLookup(
            [](const QString& reference, bool held, QString* error) -> std::optional<extras::TitleTemplateInfo> {
                const TitleTemplate* found
                    = held ? titles::findBuiltInTemplate(reference, error) : titles::findTemplate(reference, error);
                if (!found)
                    return std::nullopt;
                return extras::TitleTemplateInfo{found->id,
                                                 found->inputTitle(),
                                                 found->sourcePath,
                                                 found->defaultFields(),
                                                 found->inDurationMs(),
                                                 found->outDurationMs()};
            });
    }

    ui::PanelContext context{engine};
};

// Every call of the operator's origin the engine ran.
struct CallSpy {
    struct Call {
        QString function;
        QString input;
        QString value;
        QString selectedName;
    };
    QList<Call> sent;

    explicit CallSpy(Engine& engine)
    {
        QObject::connect(&engine, &Engine::functionExecuted, &engine,
                         [this](const FunctionCall& call, const FunctionResult&) {
                             if (call.origin == Origin::Operator)
                                 sent.append({call.function, call.input, call.value, call.selectedName});
                         });
    }
    int count(const QString& function) const
    {
        return int(
            std::count_if(sent.cbegin(), sent.cend(), [&function](const Call& c) { return c.function == function; }));
    }
    // The values of the calls of that function, in order.
    QStringList values(const QString& function) const
    {
        QStringList out;
        for (const Call& c : sent) {
            if (c.function == function)
                out.append(c.value);
        }
        return out;
    }
};

// Runs answer on the next modal dialog of type D (once it is up); *seen
// (when given) tells whether one came. Delete the watch it answers when
// none may come.
template <class D> QPointer<QTimer> onNextModal(std::function<void(D*)> answer, bool* seen = nullptr)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer, seen] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        if (seen)
            *seen = true;
        answer(dialog);
    });
    timer->start();
    return timer;
}

// Answers the next file dialog with path.
inline void answerFile(const QString& path, QString* title = nullptr)
{
    onNextModal<QFileDialog>([path, title](QFileDialog* dialog) {
        if (title)
            *title = dialog->windowTitle();
        // Typed into the name field, as a user does: selectFile races the
        // dialog's own first selection.
        dialog->setDirectory(QFileInfo(path).absolutePath());
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

// Answers the next message box with the button of that role, keeping its
// title and text.
inline void answerMessage(QMessageBox::StandardButton button, QString* title = nullptr, QString* text = nullptr)
{
    onNextModal<QMessageBox>([button, title, text](QMessageBox* box) {
        if (title)
            *title = box->windowTitle();
        if (text)
            *text = box->text();
        box->button(button)->click();
    });
}

} // namespace tolv::test
