#pragma once
// How NDI inputs name their source and how AddInput of the kind "NDI" reads
// its value: a source name "MACHINE (Source)" or a direct address
// "host:port", then options ("LowBandwidth", "AudioOnly", "NoAudio",
// "LowLatency", "Url=host:port", "Name=title").
//
// Threads: pure functions; any thread.

#include <QString>

namespace tolv {

struct InputItem;

namespace extras::ndiinputs {

// A direct address "host:port" written back as host, ":" and the port in
// plain decimal; empty when the text is not one (no ":" after the first
// character, a blank or "/", a port outside 1 to 65535, or a host character
// other than a letter, a digit, "-" or ".").
QString normalAddress(const QString& text);

// Names the input's source by the text: a source name sets ndiSource and
// clears ndiUrl, an address sets ndiUrl and clears ndiSource. False, with
// nothing changed, for any other text.
bool setSource(const QString& text, InputItem& item);

// Fills an NDI input from AddInput's value, or sets the error.
void build(const QString& fields, InputItem& item, QString& error);

} // namespace extras::ndiinputs
} // namespace tolv
