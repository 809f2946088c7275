#pragma once
// What the data cards share beyond the builder's blocks: the texts they derive (a bar's value, bullet points,
// a notice row's icon), the content edges of a card frame, one fitting
// attempt (the counts of the layout's text runs, shapes and pictures and its
// overflow state when it began, so a rejected attempt is undone by
// truncating the lists back to them instead of laying the card out anew),
// and the opening and close of a card (title row and footer; its one page
// and its text box).
//
// Threads: plain values and functions used by one builder on one thread.

#include "news/quotes/quotelayout.h"

namespace tolv::news::quotelayout {

// A bar's value as shown: with its unit appended unless it already ends
// with it; without a unit a bare number gets "%"; empty without a value.
QString barValueText(const QuoteItem& item);
// One point per line: each trimmed, leading "•", "·", "-" and "*" removed
// (trimming again after each), empty lines dropped.
QStringList bulletLines(const QString& text);
// The icon of a notice row: the first keyword of the label in table order
// (clock, calendar, pin, person, phone), else the info icon.
QuoteIcon noticeIcon(const QString& label);

// The content edges: scale s, margin m, left L, right R, width W, top T
// and the content bottom B (Builder::bottomLimit).
struct Edges {
    Edges(const Builder& b, const Frame& f)
        : s(f.scale)
        , m(f.margin)
        , L(f.rect.x() + f.margin)
        , R(f.rect.right() - f.margin)
        , W(R - L)
        , T(f.rect.y() + f.margin)
        , B(b.bottomLimit(f))
    {
    }
    double s;
    double m;
    double L;
    double R;
    double W;
    double T;
    double B;
};

struct LayoutAttempt {
    explicit LayoutAttempt(const QuoteLayout& layout)
        : texts(layout.texts.size())
        , shapes(layout.shapes.size())
        , pictures(layout.pictures.size())
        , squeezed(layout.squeezed)
        , flags(layout.flags)
    {
    }

    void undo(QuoteLayout& layout) const
    {
        layout.texts.resize(texts);
        layout.shapes.resize(shapes);
        layout.pictures.resize(pictures);
        layout.squeezed = squeezed;
        layout.flags = flags;
    }

    qsizetype texts;
    qsizetype shapes;
    qsizetype pictures;
    bool squeezed;
    QStringList flags;
};

// The top and bottom of a card's content: the card opened, the title row
// (the headline, after the chip when there is one) from the top margin and
// the footer (the source line under label, the note above it).
struct Content {
    double top;
    double bottom;
};

inline Content openContent(Builder& builder, const Frame& f, bool centred, const QString& chip,
                           const QString& label, const QString& note)
{
    builder.openCard(f);
    const double top = builder.titleRow(f, f.rect.y() + f.margin, centred, chip, QuoteRole::CardInk);
    return {top, builder.footer(f, sourceLine(builder.settings, label), note, QuoteRole::CardInk2)};
}

// Appends the card's page and makes textBox its text area.
inline void closeCard(QuoteLayout& layout, const QuotePage& page, const QRectF& textBox)
{
    layout.pages.append(page);
    layout.textArea = textBox;
    layout.regions.append(textBox);
}

} // namespace tolv::news::quotelayout
