#pragma once
// How news texts are measured: every painter, layout and the text fitting ask
// a TextMeasurer for widths, so a text fits the same way wherever it is laid
// out. FontMeasurer measures with the news font ("Noto Sans KR") and caches
// its answers; ModelMeasurer estimates from a fixed table of em widths per
// character class and needs no font system. A FontMeasurer made without a
// graphical application measures with the model.
//
// Threads: ModelMeasurer on any thread. A FontMeasurer fills its caches in
// its const advance without a lock: one thread at a time, the GUI thread
// where it measures with the font.

#include <QStringView>

#include <memory>

namespace tolv::news {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // The advance of text in the news font at that pixel size, weight
    // (100..900) and tracking (percent of the character width); 0 for an
    // empty text.
    virtual double advance(QStringView text, int pixelSize, int weight, double tracking) const = 0;
};

class ModelMeasurer final : public TextMeasurer {
public:
    // The width of one UTF-16 code unit as a fraction of the pixel size.
    static double emWidth(QChar c);
    // The sum of the em widths times the pixel size, plus tracking x (code
    // units x pixel size) / 100; the weight is not looked at.
    double advance(QStringView text, int pixelSize, int weight, double tracking) const override;
};

class FontMeasurer final : public TextMeasurer {
public:
    FontMeasurer();
    ~FontMeasurer() override;
    FontMeasurer(const FontMeasurer&) = delete;
    FontMeasurer& operator=(const FontMeasurer&) = delete;

    static QString family();
    double advance(QStringView text, int pixelSize, int weight, double tracking) const override;
    // Whether it measures with the font (a graphical application existed
    // when it was made) rather than with the model.
    bool usesFont() const;
    // The widths it holds; emptied whenever it passes 4096 before a store.
    int cachedAdvances() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tolv::news
