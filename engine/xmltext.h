#pragma once
// The text pieces of the XML state document that the engine's feature areas
// write with (tolv::Area::writeState), as api/statexml.cpp writes the rest:
// characters XML 1.0 does not allow dropped, the five entities escaped,
// truth values "True" and "False", attributes in double quotes.
//
// Threads: pure functions; any thread.

#include <QtCore/QLatin1StringView>
#include <QtCore/QString>

namespace tolv {

// Drops the characters XML 1.0 does not allow.
QString xmlClean(const QString& text);
// xmlClean, then the five entities for the double quote, ampersand,
// apostrophe, less-than and greater-than signs.
QString xmlEscape(const QString& text);
// Appends xmlEscape(text) to out.
void appendXmlEscaped(QString& out, const QString& text);
// Appends the document's truth value, "True" or "False".
void appendTruth(QString& out, bool value);
// Appends one attribute: a blank, the name, "=" and the value (written as
// given) in double quotes.
void appendAttribute(QString& out, QLatin1StringView name, const QString& value);

} // namespace tolv
