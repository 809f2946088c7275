#include "ui/news/newsgfxui.h"

#include "engine/engine.h"
#include "ui/news/editors/quoteeditor.h"
#include "ui/news/newsui.h"
#include "ui/theme/inputform.h"

#include <QCoreApplication>
#include <QWidget>

#include <QPainter>

namespace tolv::ui::newsgfxui {

namespace {

class Editors final : public NewsContentEditors {
public:
    bool hasContentEditor(const Engine& engine, const QUuid& key) const override
    {
        return newsgfxui::hasContentEditor(engine, key);
    }
    bool openContentEditor(Engine& engine, const QUuid& key, QWidget* parent) override
    {
        return newsgfxui::openContentEditor(engine, key, parent);
    }
};

} // namespace

QImage typeIcon(bool, const QColor& colour)
{
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(4, 4, 16, 16), 3, 3);
    return image;
}

InputForm* createQuoteForm(QWidget* parent)
{
    return makeNoteForm(QCoreApplication::translate("tolv::ui::newsgfxui", "인용: 준비 중"), parent);
}

InputForm* createNewsBarForm(QWidget* parent)
{
    return makeNoteForm(QCoreApplication::translate("tolv::ui::newsgfxui", "뉴스 바: 준비 중"), parent);
}

bool hasContentEditor(const Engine& engine, const QUuid& key)
{
    const InputItem* input = engine.input(key);
    return input && (input->type == InputType::Quote || input->type == InputType::NewsBar);
}

bool openContentEditor(Engine& engine, const QUuid& key, QWidget* widget)
{
    const InputItem* input = engine.input(key);
    if (!input || input->type != InputType::Quote)
        return false;
    QuoteEditor::openFor(engine, key, widget ? widget->window() : nullptr);
    return true;
}

bool openInputSettings(const QUuid& key, QWidget* parent)
{
    const InputSettingsOpener& open = inputSettingsOpener();
    if (!open)
        return false;
    open(key, parent);
    return true;
}

NewsContentEditors& contentEditors()
{
    static Editors editors;
    return editors;
}

} // namespace tolv::ui::newsgfxui
