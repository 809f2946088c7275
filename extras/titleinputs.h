#pragma once
// Title inputs from AddInput ("Title", "GT", "Xaml"): the template a title
// input is made from, read through a look-up function that start-up installs
// from the titles' template look-up (the extras do not reach the titles
// folder), and the input filled from it.
//
// Threads: GUI thread, inside the engine's function call; a look-up may be
// called from any thread.

#include "engine/model/titles/titledata.h"

#include <functional>
#include <optional>

namespace tolv {

struct InputItem;

namespace extras {

// What the extras read of a title template.
struct TitleTemplateInfo {
    QString id;
    QString inputTitle; // the title of a new input made from it
    QString sourceFile; // the template file it came from; empty for a built-in one
    QList<TitleField> defaultFields;
    qint32 inDurationMs = 0;
    qint32 outDurationMs = 0;
};

// The template a reference names (a built-in id or a template file path),
// or nullopt with the look-up's reason in *error (when given); held: the
// reference is a held title's (a caller on the network without the API
// password gave it, InputItem::elsewhereOnly), which names a built-in
// template only and reads no file.
using TemplateLookup
    = std::function<std::optional<TitleTemplateInfo>(const QString& reference, bool held, QString* error)>;

// The kind words of title inputs, any case.
bool isTitleKind(const QString& kind);

// Fills a title input from the template `reference` names ("tolv.lowerthird.blue"
// when empty), held as the item is (InputItem::elsewhereOnly): its input
// title, its reference (the template file when it came from one, else its
// id) and its default fields, each field's text changed at `nowMs`. Sets
// error to the look-up's message when there is no such template.
void buildTitle(const TemplateLookup& lookup, const QString& reference, qint64 nowMs, InputItem& item, QString& error);

// The template of a title input (a stinger input, say), held as the input
// is: nullopt when the input is not a title, or its template is not found
// or there is no look-up.
std::optional<TitleTemplateInfo> titleTemplateOf(const TemplateLookup& lookup, const InputItem* title);

// Starts the in- or out-animation of a title input: `durationMs` from now (no
// animation when it is below 1), the title's revision raised; an
// in-animation forgets the channel to switch off, an out-animation records
// `channel` (index 0 to 15, -1 none). The one rule of a title's animation
// start: the titles area's startTitleAnim runs it with the template's lengths.
void startTitleAnimation(InputItem& title, TitleAnim anim, qint32 durationMs, qint64 nowMs, int channel = -1);

} // namespace extras
} // namespace tolv
