#pragma once
// The news layout tests' studio: an engine with the video, news and layout
// areas, colour inputs 1 to 5 and a layout input made on demand, every call
// of the operator recorded, and a picture provider answering each colour
// input with its colour; and the small finders the tests share.

#include "engine/areacontext.h"
#include "engine/tests/enginefixture.h"
#include "news/core/newsarea.h"
#include "news/layouts/layoutarea.h"
#include "ui/news/layout/layoutui.h"
#include "video/videoarea.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QStringList>
#include <QWidget>

using namespace tolv;

namespace {

void installTestAreas()
{
    installAreas({
        [](AreaContext& c) { return std::make_unique<video::VideoArea>(c); },
        [](AreaContext& c) { return std::make_unique<news::NewsArea>(c); },
        [](AreaContext& c) { return std::make_unique<news::LayoutArea>(c); },
    });
}

const QStringList kColours{"#ff0000", "#00ff00", "#0000ff", "#ffff00", "#00ffff"};

QString bare(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

// One call the windows made: "Function|Input|Value".
using Sent = QStringList;

// Colour inputs 1 to 5, a production person "p1" and a layout input "L"
// (none until made), with every call of the operator recorded. The picture
// provider answers each colour input with its colour and counts its calls.
struct Studio {
    test::Rig rig;
    Engine& engine = rig.engine;
    QList<QUuid> inputs;
    QUuid layout;
    QStringList sent;
    int pictures = 0;

    Studio()
    {
        for (const QString& colour : kColours) {
            engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|") + colour);
            inputs.append(engine.lastAddedKey());
        }
        QObject::connect(&engine, &Engine::functionExecuted, &engine,
                         [this](const FunctionCall& call, const FunctionResult&) {
                             if (call.origin == Origin::Operator)
                                 sent.append(call.function + u'|' + call.input + u'|' + call.value);
                         });
        ui::layoutui::setThumbnails([this](const QUuid& key, QSize size) {
            ++pictures;
            const InputItem* item = engine.input(key);
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(item ? colourOf(key) : QColor(Qt::gray));
            return image;
        });
    }
    ~Studio() { ui::layoutui::setThumbnails({}); }

    QColor colourOf(const QUuid& key) const
    {
        const int i = int(inputs.indexOf(key));
        return i < 0 ? QColor() : QColor(kColours.at(i));
    }
    // A layout input of the value ("pm30|Box1=1"), last in the list.
    QUuid makeLayout(const QString& value)
    {
        const FunctionResult r = engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Layout|") + value);
        if (!r.ok)
            qWarning("%s", qPrintable(r.message));
        layout = engine.lastAddedKey();
        return layout;
    }
    FunctionResult call(const QString& function, const QString& value, const QString& input = QStringLiteral("L"))
    {
        return engine.dispatch(function, input == QLatin1String("L") ? bare(layout) : input, value);
    }
    const news::LayoutSettings& settings() { return engine.input(layout)->news.layout; }
    QString last() const { return sent.isEmpty() ? QString() : sent.last(); }
    QString L(const QString& function, const QString& value) const { return function + u'|' + bare(layout) + u'|' + value; }
};

QAction* findAction(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

QMenu* findMenu(QMenu* menu, const QString& text)
{
    QAction* action = findAction(menu, text);
    return action ? action->menu() : nullptr;
}

template <class T> T* child(QWidget* parent, const char* name)
{
    T* widget = parent->findChild<T*>(QLatin1String(name));
    if (!widget)
        qWarning("no %s", name);
    return widget;
}

} // namespace
