/*
 * Builds a grid of checkable template buttons and supplies their thumbnails, either at once or
 * from a background render. Both thumbnail routes build the same key, draw the same sample and
 * share one icon cache, so a size rendered by one is reused by the other. In the picker a click
 * stores the template and emits picked, while setCurrent only marks it. Double clicks reach the
 * picker through an event filter, which emits activated.
 */
#include "ui/news/pickers/quotetemplatepicker.h"

#include "news/core/newslook.h"
#include "news/core/newsruntime.h"
#include "news/core/text/textmeasure.h"
#include "news/quotes/quotecards.h"
#include "news/quotes/quotemodel.h"
#include "news/quotes/quoterenderer.h"
#include "news/quotes/quotesamples.h"
#include "ui/news/pickers/thumbnailicon.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

// The static pointer is set on first use and the cache itself is not deleted, so references to it
// held by pending renders stay valid; newThumbnailCache arranges for its icons to be dropped.
ThumbnailCache& quoteThumbnails()
{
    static ThumbnailCache* const cache = newThumbnailCache();
    return *cache;
}

// size is in real picture pixels, so callers pass twice the logical size. On the
// setQuoteTemplateIconLater path this runs off the GUI thread, which is why it returns a QImage
// and not a QPixmap.
QImage renderSample(news::QuoteTemplate t, QSize size)
{
    const news::QuoteSettings settings = news::quoteTemplateSample(t);
    const news::QuotePeople people = news::resolveQuotePeople(settings, {});
    const news::FontMeasurer measurer;
    const news::QuoteLayout layout = news::layoutQuote(settings, people, news::QuoteGeometry{}, measurer);
    return news::renderQuoteStill(layout, settings, {}, news::builtinTheme(QStringLiteral("navy")), size,
                                  news::Placement{}, -1, false, {});
}

} // namespace

// The key holds the logical size, not the rendered one: a 96x54 thumbnail ends in "/96x54"
// although its picture is 192x108.
QString quoteTemplateThumbnailKey(news::QuoteTemplate t, QSize size)
{
    return QStringLiteral("%1/%2x%3").arg(news::quoteTemplateId(t)).arg(size.width()).arg(size.height());
}

// Renders on the calling thread when the cache misses, so the caller waits for the picture;
// setQuoteTemplateIconLater is the route that does not block.
QIcon quoteTemplateThumbnail(news::QuoteTemplate t, QSize size)
{
    const QString key = quoteTemplateThumbnailKey(t, size);
    ThumbnailCache& cache = quoteThumbnails();
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return found.value();
    const QImage still = renderSample(t, size * 2);
    const QIcon icon = twoScaleIcon(still, size);
    cache.insert(key, icon);
    return icon;
}

// The lambda captures t and size by value because it may run after this call has returned.
void setQuoteTemplateIconLater(QAbstractButton* button, news::QuoteTemplate t, QSize size)
{
    setIconLater(button, quoteThumbnails(), quoteTemplateThumbnailKey(t, size), size,
                 [t, size] { return renderSample(t, size * 2); });
}

QuoteTemplatePicker::QuoteTemplatePicker(QWidget* parent, QSize thumbSize) : QWidget(parent)
{
    setObjectName(QStringLiteral("quoteTemplatePicker"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // One exclusive group spans all sections, so checking a button unchecks the previous one even
    // when that sits under another heading.
    group = new QButtonGroup(this);
    group->setExclusive(true);
    for (const news::QuoteTemplateGroup g : news::quoteTemplateGroups()) {
        auto* heading = new QLabel(news::quoteTemplateGroupName(g), this);
        heading->setObjectName(QStringLiteral("quoteTemplateGroup_%1").arg(int(g)));
        QFont bold = heading->font();
        bold.setWeight(QFont::Bold);
        heading->setFont(bold);
        heading->setContentsMargins(2, 6, 0, 0);
        groupLabels.insert(g, heading);
        layout->addWidget(heading);
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(6);
        const QList<news::QuoteTemplate> templates = news::quoteTemplatesIn(g);
        for (int i = 0; i < templates.size(); ++i) {
            const news::QuoteTemplate t = templates[i];
            auto* button = new QToolButton(this);
            button->setCheckable(true);
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setIconSize(thumbSize);
            setQuoteTemplateIconLater(button, t, thumbSize);
            button->setText(news::quoteTemplateDisplayName(t));
            button->setToolTip(news::quoteTemplateDescription(t));
            button->setObjectName(QStringLiteral("quoteTemplate_") + news::quoteTemplateId(t));
            button->setMinimumWidth(thumbSize.width() + 16);
            // QToolButton has no double-click signal, so the picker watches the button's events
            // itself.
            button->installEventFilter(this);
            group->addButton(button, int(t));
            buttons.insert(t, button);
            // Fills four columns row by row: i = 5 lands in row 1, column 1.
            grid->addWidget(button, i / 4, i % 4, Qt::AlignLeft | Qt::AlignTop);
            // clicked is not emitted by setChecked, so setCurrent can mark a button without
            // causing picked.
            connect(button, &QToolButton::clicked, this, [this, t] {
                current = t;
                emit picked(t);
            });
        }
        // Column 4 holds no button and takes the spare width, which keeps the four button columns
        // packed to the left.
        grid->setColumnStretch(4, 1);
        layout->addLayout(grid);
    }
    layout->addStretch(1);
    // Must come after the loop, since setCurrent finds the button to check in the filled hash.
    setCurrent(news::QuoteTemplate::Sns);
}

void QuoteTemplatePicker::setCurrent(news::QuoteTemplate t)
{
    current = t;
    // A template without a button gives null here; current still changes, but the old button stays
    // checked.
    if (QToolButton* b = buttons.value(t))
        b->setChecked(true);
}

bool QuoteTemplatePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (auto it = buttons.constBegin(); it != buttons.constEnd(); ++it) {
            if (it.value() == watched) {
                setCurrent(it.key());
                emit activated(it.key());
                // Consuming the event keeps the button from treating the double click as another
                // press, whose release would emit clicked and so picked a second time.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tolv::ui

#include "moc_quotetemplatepicker.cpp"
