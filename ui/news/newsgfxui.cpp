#include "ui/news/newsgfxui.h"

#include "engine/engine.h"
#include "ui/news/editors/newsbareditor.h"
#include "ui/news/editors/quoteeditor.h"
#include "ui/news/newsui.h"
#include "ui/theme/inputform.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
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
    if (!input)
        return false;
    QWidget* parent = widget ? widget->window() : nullptr;
    if (input->type == InputType::Quote) {
        addInputSettingsButton(QuoteEditor::openFor(engine, key, parent), key);
        return true;
    }
    if (input->type == InputType::NewsBar) {
        addInputSettingsButton(NewsBarEditor::openFor(engine, key, parent), key);
        return true;
    }
    return false;
}

void addInputSettingsButton(QDialog* dialog, const QUuid& key)
{
    const QString name = QStringLiteral("inputSettingsButton");
    if (!dialog || dialog->findChild<QPushButton*>(name))
        return;
    auto* button = new QPushButton(QCoreApplication::translate("NewsGfxUi", "입력 설정..."), dialog);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setToolTip(QCoreApplication::translate("NewsGfxUi", "이 입력의 일반 설정 (이름, 색, 위치, 레이어 …)"));
    QObject::connect(button, &QPushButton::clicked, dialog, [key, dialog] { openInputSettings(key, dialog); });
    auto* layout = qobject_cast<QBoxLayout*>(dialog->layout());
    if (!layout)
        return;
    for (int index = layout->count() - 1; index >= 0; --index) {
        if (auto* row = qobject_cast<QBoxLayout*>(layout->itemAt(index)->layout())) {
            row->insertWidget(0, button, 0, Qt::AlignRight);
            return;
        }
    }
    layout->addWidget(button);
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
