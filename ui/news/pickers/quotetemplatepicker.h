#pragma once
// The quote template picker: every quote template as a checkable button
// with a real rendered thumbnail of the template's sample content, one
// section per template group, four buttons a row. The thumbnails come from
// one process-wide cache holding one icon per template and size for the
// rest of the run; one the cache lacks is rendered off the GUI thread and
// shows once it is there. A click picks a template, a double click also
// confirms it; setCurrent marks one without a signal.
//
// Threads: GUI thread only (the cache is created once even on concurrent
// first use, and filled and read only on the GUI thread; the thumbnails
// the cache lacks are rendered on the picture pool).

#include "engine/model/news/quotecard.h"

#include <QHash>
#include <QIcon>
#include <QSize>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QToolButton;

namespace tolv::news {
enum class QuoteTemplateGroup : qint32;
} // namespace tolv::news

namespace tolv::ui {

// "<template id>/<width>x<height>", the thumbnail's cache key.
QString quoteTemplateThumbnailKey(news::QuoteTemplate t, QSize size);
// The template's sample as a still on the navy theme, rendered at twice
// the size once per run; a 1x and a 2x pixmap.
QIcon quoteTemplateThumbnail(news::QuoteTemplate t, QSize size);
// The same thumbnail as the button's icon, rendered off the GUI thread when
// the cache does not hold it (thumbnailicon.h: setIconLater).
void setQuoteTemplateIconLater(QAbstractButton* button, news::QuoteTemplate t, QSize size);

class QuoteTemplatePicker : public QWidget {
    Q_OBJECT

public:
    QuoteTemplatePicker(QWidget* parent, QSize thumbSize);

    // Marks t as current and checks its button; emits nothing.
    void setCurrent(news::QuoteTemplate t);
    news::QuoteTemplate currentTemplate() const { return current; }
    QToolButton* button(news::QuoteTemplate t) const { return buttons.value(t); }

signals:
    // A template button was clicked.
    void picked(tolv::news::QuoteTemplate t);
    // A template button was double-clicked (after the click's picked).
    void activated(tolv::news::QuoteTemplate t);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<news::QuoteTemplate, QToolButton*> buttons;
    QHash<news::QuoteTemplateGroup, QLabel*> groupLabels;
    QButtonGroup* group = nullptr;
    news::QuoteTemplate current = news::QuoteTemplate::Sns;
};

} // namespace tolv::ui
