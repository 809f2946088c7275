#pragma once
// The input kinds that have a source, and the source signature.
//
// Every input kind whose pictures or sound come from a source object is a
// tolv::media::SourceKind: the input type, the manager that keeps its
// sources, a factory and the kind's part of the source signature. The
// application installs its ordered list once at start-up
// (installSourceKinds, app/sourcekinds.cpp), as it installs the feature
// areas; tests install the kinds they need. The two managers
// (sources/mediamanager.h, media/inputsourcemanager.h) make the sources of
// the kinds they keep from that list, so adding an input kind edits nothing
// here.
//
// tolv::extras::sourceSignature is one text that changes exactly when the
// object feeding the input must be built again: the type number, the file
// path, the device id, the camera's audio device id and
// "<width>x<height>@<frame rate>" of the requested capture, joined with
// "|", then the installed kind's part (a title's template, a folder, a
// receiver's options, ...). Anything it leaves out (play state, loop,
// rate, channel pick, volume) reaches the running source instead.
//
// Threads: install on the GUI thread before the first manager is made; the
// look-ups and the signature only read and run on the GUI thread with the
// managers.

#include "engine/model/inputitem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;

namespace tolv::media {

class MediaSource;
struct MediaContext;

struct SourceKind {
    // Which manager keeps the kind's sources: the media manager those of
    // media files, cameras and audio devices, the input source manager all
    // others (it also updates them at every frame tick).
    enum class Keeper { InputSources, Media };

    InputType type = InputType::Blank;
    Keeper keeper = Keeper::InputSources;
    // A new source under parent; null leaves the input without one for now.
    std::function<MediaSource*(const InputItem& item, const MediaContext& context, QObject* parent)> create;
    // What the kind adds to the input's source signature (after "|"); none when empty.
    std::function<QString(const InputItem& item)> signature;
};

// What the kinds' signature parts are made of: one of two words by a flag,
// and parts joined with "|".
QLatin1String signatureWord(bool on, const char* yes, const char* no);
QString signatureParts(const QStringList& parts);

// Installs the kinds every manager made from now on serves, replacing the
// earlier list. A type listed twice keeps its first kind; the answer names
// every such type ("Input type 6 has more than one source kind."), empty
// when the list holds.
QStringList installSourceKinds(QList<SourceKind> kinds);
// The installed kind of an input type; null for none.
const SourceKind* sourceKindOf(InputType type);

} // namespace tolv::media

namespace tolv::extras {

// The source signature of an item under the installed kinds (see above).
QString sourceSignature(const InputItem& item);

} // namespace tolv::extras
