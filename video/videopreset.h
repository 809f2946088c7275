#pragma once
// The video section of preset files: an input's picture settings
// (tolv::InputVideo) as empty child elements of its "input" element, each
// written only when it differs from its defaults: videoMix, videoVirtual,
// videoAdjust, videoCC, videoKey, videoPosition, videoLayer,
// videoLayerTemplate and videoEffect.
//
// Threads: functions without state; any thread.

#include "engine/preset/presetsection.h"

#include <QtCore/QString>
#include <QtCore/QXmlStreamAttributes>

class QXmlStreamWriter;

namespace tolv {

struct InputItem;
struct InputVideo;

namespace video {

// The video area's section of preset files: the elements below inside every
// input element.
class PresetSection final : public preset::Section {
public:
    void writeInput(QXmlStreamWriter& writer, const InputItem& item) const override;
    bool readElement(QXmlStreamReader& reader, InputItem* item, PresetData& data) const override;
};

} // namespace video

namespace videopreset {

// Writes the elements that have something to say into the open input element.
void write(QXmlStreamWriter& writer, const InputVideo& video);
// Reads one child element of an input into its picture settings. True when
// `name` is one of the elements above (consumed, valid or not); false for any
// other name. Never fails the preset read.
bool read(const QString& name, const QXmlStreamAttributes& attributes, InputItem& item);

} // namespace videopreset
} // namespace tolv
