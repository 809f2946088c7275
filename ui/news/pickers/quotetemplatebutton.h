#pragma once
// tolv::ui::QuoteTemplateButton: a compact button that shows a quote card's
// template (its thumbnail and name) and opens the template picker in a
// popup below it; a pick hides the popup, shows the template and signals
// it. With a label the button shows only that text (the editor's "+ 새
// 인용 ▾"), while its popup still marks the template set last.
//
// Threads: GUI thread only.

#include "engine/model/news/quotecard.h"

#include <QToolButton>

class QFrame;

namespace tolv::ui {

class QuoteTemplatePicker;

class QuoteTemplateButton : public QToolButton {
    Q_OBJECT

public:
    explicit QuoteTemplateButton(QWidget* parent = nullptr);

    // Shows t (and marks it in the picker when that exists); emits nothing.
    void setTemplate(news::QuoteTemplate t);
    news::QuoteTemplate currentTemplate() const { return current; }
    // A text-only button with that text from now on.
    void setLabel(const QString& text);
    // The picker in the popup, and the popup, made on first use.
    QuoteTemplatePicker* picker();
    QFrame* popup();
    // Sizes the popup to the picker within the button's screen, places it
    // under the button inside the screen and shows it.
    void showPopup();

signals:
    void picked(tolv::news::QuoteTemplate t);

private:
    news::QuoteTemplate current = news::QuoteTemplate::Sns;
    QString label;
    QFrame* popupFrame = nullptr;
    QuoteTemplatePicker* popupPicker = nullptr;
};

} // namespace tolv::ui
