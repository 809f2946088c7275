/*
 * Offers the quote templates in a popup menu and announces a choice through picked. A choice
 * leaves the button's own template alone until setTemplate is called. Both setters end in
 * showText, where a label that is not empty wins over the template's name.
 */
#include "ui/news/quotetemplatebutton.h"

#include "news/quotes/quotemodel.h"

#include <QMenu>

namespace tolv::ui {

QuoteTemplateButton::QuoteTemplateButton(QWidget* parent) : QToolButton(parent)
{
    setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(this);
    for (const news::QuoteTemplate t : news::quoteTemplates()) {
        QAction* action = menu->addAction(news::quoteTemplateDisplayName(t));
        action->setData(int(t));
        connect(action, &QAction::triggered, this, [this, t] { emit picked(t); });
    }
    setMenu(menu);
    showText();
}

void QuoteTemplateButton::setLabel(const QString& label)
{
    label_ = label;
    showText();
}

void QuoteTemplateButton::setTemplate(news::QuoteTemplate t)
{
    if (t == template_)
        return;
    template_ = t;
    showText();
}

void QuoteTemplateButton::showText()
{
    setText(label_.isEmpty() ? news::quoteTemplateDisplayName(template_) + QStringLiteral(" ▾") : label_);
}

} // namespace tolv::ui

#include "moc_quotetemplatebutton.cpp"
