#pragma once
// The preset file: a tolv::PresetData as one XML document and back.
//
// The document is UTF-8 XML indented by one space, root "zevoPreset" with
// version 1 (the older root "tolvPreset" is read too). The frame of the
// document is written and read here; the elements of the feature areas are
// written and read by their sections (engine/preset/presetsection.h), which
// the caller passes in.
//
// Threads: functions without shared state; any thread.

#include "engine/preset/presetdata.h"
#include "engine/preset/presetsection.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace tolv::preset {

// The preset type word of an extra kind ("Title", "ColourBars", "VideoList",
// "Photos", "ImageSequence", "DesktopCapture", "Stream", "VideoDelay",
// "PowerPoint", "Browser", "VirtualSet", "OMT", "NDI"); empty for any other
// type. The other kinds' words are tolv::inputTypePresetName's.
QString extraTypeName(InputType type);
// Reads one of the words above (exact case) into *type; false for any other
// word, leaving *type unchanged.
bool parseExtraType(const QString& word, InputType* type);

// The "title" attribute of an input: the base title of a video call input
// whose title is still the automatic one (tolv::call::baseTitle), so that a
// guest's name shown while a call is up is not kept in the file; every other
// input's title as it is.
QString presetInputTitle(const InputItem& item);

// The whole document for a production. Cannot fail.
QByteArray write(const PresetData& data, const Sections& sections = {});

// Reads a document. On success replaces *out with the production read and
// answers true. On failure leaves *out as it was, puts the reason into *error
// (when not null) and answers false: "Not an ZEVO preset file.",
// "Unsupported preset version %1.", "Unknown input type: %1" or
// "Preset file is damaged: %1 (line %2)" (among them elements nested deeper
// than kMaxDepth, and documents of more than kMaxElements elements, both
// refused before the document is parsed).
bool read(const QByteArray& bytes, PresetData* out, QString* error, const Sections& sections = {});
inline constexpr int kMaxDepth = 256;
// The most elements a preset holds. A production of the most inputs with
// every capped part of each filled writes about 362,000 (43 MB,
// bench/bench_presets); a parse costs the thread that reads (the GUI
// thread, for OpenPreset) one to two microseconds an element, so a file of
// millions of tiny elements is refused before it is parsed.
inline constexpr qsizetype kMaxElements = 1000000;

} // namespace tolv::preset
