#pragma once
// tolv::ui::QuoteTemplateButton: the button that shows a quote card's
// template and lets the operator choose another. In its least form until
// the template picker with thumbnails lands: a menu of the templates by
// their display names (see the README's stand-ins).
//
// Threads: GUI thread only.

#include "engine/model/quotecard.h"

#include <QToolButton>

namespace tolv::ui {

class QuoteTemplateButton : public QToolButton {
    Q_OBJECT

public:
    explicit QuoteTemplateButton(QWidget* parent = nullptr);

    // A fixed label in place of the template's name ("" shows the name).
    void setLabel(const QString& label);
    void setTemplate(news::QuoteTemplate t);
    news::QuoteTemplate currentTemplate() const { return template_; }

signals:
    void picked(tolv::news::QuoteTemplate t);

private:
    void showText();

    QString label_;
    news::QuoteTemplate template_ = news::QuoteTemplate::Sns;
};

} // namespace tolv::ui
