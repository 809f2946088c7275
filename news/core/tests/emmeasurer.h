#pragma once
// A text measurer for news tests: every UTF-16 code unit, white space
// included, is one em (the pixel size) wide, so widths are easy sums.

#include "news/core/text/textmeasure.h"

namespace tolv::news::test {

class EmMeasurer final : public TextMeasurer {
public:
    double advance(QStringView text, int pixelSize, int, double) const override
    {
        return double(text.size()) * pixelSize;
    }
};

} // namespace tolv::news::test
