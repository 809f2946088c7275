#pragma once
// The text a title field bound to a data-source cell shows: the cell's value
// through the field's data format and its format type.
//
// Threads: pure functions; any thread. They read the default locale of the
// process (currency, and the short and long date and time forms).

#include <QString>
#include <QStringList>

namespace tolv::extras {

// "Text", "Number", "Milliseconds", "DateTime", in this order. "Auto" is a
// fifth choice wherever a type is set, stored as an empty type.
const QStringList& dataFormatTypes();

// The value shown through `format` as `type` asks (any case, blanks around
// it ignored). Auto (empty or "Auto") is titletext::applyDataFormat. The
// other types replace each "{0}" and "{0:spec}" of the format ("{0}" when
// empty) by the value formatted with its spec; other text and braces stay.
// - Number: the value read as a number (C notation, else the default
//   locale's); empty spec: 15 significant digits; "F", "N", "P", "C", "D",
//   "X", "E", "G" with up to two digits of precision: the standard number
//   formats; any other spec: a custom pattern of "0", "#", "," and "."
//   between a prefix and a suffix ("%" multiplies by 100), or the spec
//   itself when it has no "0" or "#".
// - Milliseconds: a span of whole ms through titletext::formatSpan with the
//   spec ("hh:mm:ss" when empty; "\" removed, "hh" read as "HH").
// - DateTime: the value read as ISO 8601, RFC 2822 or one of thirteen usual
//   patterns; empty spec, "G" or "g": short date and time; "d"/"D" short or
//   long date; "t"/"T" short or long time; any other spec through
//   titletext::formatDateTime.
// - Text and any other type: the value as given.
// A value the type cannot read is shown as given. Never fails.
QString formatDataValue(const QString& format, const QString& type, const QString& value);

} // namespace tolv::extras
