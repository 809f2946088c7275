#pragma once
// Small helpers of the quote layout tests: a boxed geometry and the first
// text run of a layout that shows a given text.

#include "news/quotes/quotelayout.h"

namespace tolv::news::test {

inline QuoteGeometry boxedIn(double w, double h, double bottomLimit = -1)
{
    QuoteGeometry g;
    g.boxed = true;
    g.canvasWidth = w;
    g.canvasHeight = h;
    g.bottomLimit = bottomLimit;
    return g;
}

inline const QuoteText* textOf(const QuoteLayout& layout, const QString& text)
{
    for (const QuoteText& run : layout.texts) {
        if (run.text == text)
            return &run;
    }
    return nullptr;
}

} // namespace tolv::news::test
