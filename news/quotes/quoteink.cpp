/*
 * Chains hashes of the picture-related settings into one running key, and settles an automatic
 * text tone before the backdrop code is asked for a colour. Each key step takes the previous
 * result as input, so both the values and the order they are folded in shape the key. Neither
 * function changes its arguments.
 */
#include "news/quotes/quoteink.h"

#include "news/backdrops/backdrops.h"
#include "news/backdrops/graphicbackdrops.h"

#include <QHash>

namespace tolv::news {

namespace {

constexpr quint64 kPrime = 0x100000001B3ULL;
constexpr quint64 kBasis = 0xCBF29CE484222325ULL;

// One FNV-1a step over a whole 64-bit value.
quint64 step(quint64 key, quint64 value)
{
    return (key ^ value) * kPrime;
}

quint64 hashOf(const QString& text)
{
    // The fixed seed 0 keeps equal text on equal hashes, whatever global hash seed is in force.
    return quint64(qHash(text, 0));
}

quint64 hashOf(const QByteArray& bytes)
{
    return quint64(qHash(bytes, 0));
}

QString speakerPerson(const QuoteSettings& settings, int index)
{
    return index < settings.speakers.size() ? settings.speakers.at(index).person : QString();
}

} // namespace

quint64 quotePhotoKey(const QuoteSettings& settings, const QList<Person>& people, const QList<Outlet>& outlets)
{
    quint64 k = kBasis;
    const QString first = speakerPerson(settings, 0);
    const QString second = speakerPerson(settings, 1);
    for (const Person& person : people) {
        // Unset person fields are empty strings, so without the isEmpty test a person with an
        // empty id would match them.
        if (person.id.isEmpty() || (person.id != settings.person && person.id != first && person.id != second))
            continue;
        k = step(step(k, hashOf(person.id)), hashOf(person.photo));
    }
    k = step(k, hashOf(settings.photo));
    if (!settings.imageData.isEmpty())
        k = step(k, hashOf(settings.imageData));
    k = step(k, settings.background == QuoteBackground::None ? 2 : 1);
    k = step(k, settings.hideAccount ? 3 : 4);
    // A default backdrop adds nothing to the key; a changed one adds its JSON and, separately, its
    // image bytes.
    if (!(settings.backdrop == Backdrop())) {
        const quint64 json = quint64(qHash(backdropToJson(settings.backdrop, false), 0));
        k = step(json, step(k, hashOf(settings.backdrop.imageData)));
    }
    if (!settings.outlet.isEmpty()) {
        if (const Outlet* outlet = findOutlet(outlets, settings.outlet)) {
            k = step(step(k, hashOf(outlet->id)), hashOf(outlet->logo));
            k = step(k, outlet->shape == OutletShape::Plain ? 5 : 6);
        }
    }
    return k;
}

QColor quoteInk(const QuoteSettings& settings, const Theme& theme, bool secondary)
{
    Backdrop backdrop = settings.backdrop;
    // This case comes first, so with no background even a graphic backdrop gets light ink.
    if (settings.background == QuoteBackground::None && backdrop.tone == TextTone::Auto)
        backdrop.tone = TextTone::Light;
    else if (backdrop.kind == BackdropKind::Graphic && backdrop.tone == TextTone::Auto)
        backdrop.tone = graphicIsDark(backdropGraphic(backdrop)) ? TextTone::Light : TextTone::Dark;
    return secondary ? backdropInk2(backdrop, theme) : backdropInk(backdrop, theme);
}

} // namespace tolv::news
