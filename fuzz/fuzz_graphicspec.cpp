// The graphic spec text of AddInput and SetGraphic ("rings|navy",
// "studio.beams|Primary=#1B3F8B|Title=Opening"), read on top of the default
// look and on top of a custom one.

#include "fuzz/fuzzsupport.h"
#include "graphics/catalogue.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tolv::fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv;
    using namespace tolv::graphics;
    const QString text = fuzz::text(data, size);
    // An accepted spec must still end with a catalogue style and two valid colours, so neither
    // this base's style key nor its invalid second colour may slip through.
    const GraphicSettings custom{QStringLiteral("no.such"), QStringLiteral("custom"), QColor(1, 2, 3), QColor()};
    for (const GraphicSettings& base : {defaults(), custom}) {
        // Marker values, copied to before, let the refusal check notice a partial write.
        GraphicSettings out{QStringLiteral("kept"), QString(), QColor(), QColor()};
        const GraphicSettings before = out;
        QString title = QStringLiteral("kept");
        QString error;
        const bool ok = parseSpec(text, out, &title, &error, base);
        GraphicSettings quiet;
        // The same text is read again with no title or error wanted and into a default look
        // instead of the marked one, so equal results also show that nothing of an output's
        // earlier content survives.
        fuzz::check(ok == parseSpec(text, quiet, nullptr, nullptr, base), "the answer depends on the outputs asked for");
        if (!ok) {
            fuzz::check(!error.isEmpty(), "a refused spec without a message");
            fuzz::check(out == before && title == QLatin1String("kept"), "a refused spec changed the outputs");
            // After a refusal out still holds the markers, which the checks below would reject.
            continue;
        }
        fuzz::check(quiet == out, "the look depends on the outputs asked for");
        const Style* style = findStyle(out.style);
        // Being found is not enough: the stored style must equal the key exactly.
        fuzz::check(style && style->key == out.style, "the style is no catalogue key");
        fuzz::check(out.primary.isValid() && out.secondary.isValid(), "a colour is missing");
        fuzz::check(out.primary.alpha() == 255 && out.secondary.alpha() == 255, "a colour is not opaque");
        fuzz::check(out.palette == paletteFor(out.primary, out.secondary), "the palette does not follow the colours");

        // The spec text of the look reads back as the same look, on any base.
        GraphicSettings again;
        // Reading on custom even when out came from the defaults makes the spec text carry the
        // whole look; a colour left out could come back as custom's 1, 2, 3.
        fuzz::check(parseSpec(specOf(out), again, nullptr, nullptr, custom), "the look's spec text is refused");
        fuzz::check(again == out, "the look's spec text reads back differently");
    }
    return 0;
}
