#pragma once
// tolv::comments::CommentsArea: the engine side of the live chat and
// YouTube features. So far it adds YouTube player inputs by AddInput
// ("YouTube|<link or id>|<options>", youtube/youtubelink.h) and keeps them
// in presets ("youtube" and "youtubeEntry" elements, youtube/youtubepreset.h)
// and in the state document (their attributes and list);
// comment inputs, YouTube lists and the YouTube functions are not built yet.
//
// Threads: GUI thread only, like its engine.

#include "engine/area.h"
#include "engine/preset/presetsection.h"

namespace tolv::comments {

// The YouTube elements of an input in preset files.
class PresetSection final : public preset::Section {
public:
    void writeInput(QXmlStreamWriter& writer, const InputItem& item) const override;
    bool readElement(QXmlStreamReader& reader, InputItem* item, PresetData& data) const override;
};

class CommentsArea final : public Area {
public:
    explicit CommentsArea(AreaContext& context) : context_(context) {}

    QString name() const override { return QStringLiteral("comments"); }
    // "YouTube" in any case: the value after it is read by tolv::youtube::fillInput.
    bool buildInput(const QString& kind, const QString& fields, InputItem& item, QString& error) override;
    // After a YouTube input was added: the value's options "AutoPlay",
    // "AutoPause" and "AutoRestart" set the new input's own flags in place of
    // AddInput's defaults.
    void afterCall(const FunctionCall& call, const FunctionResult& result, const QUuid& previewBefore,
                   const QUuid& programBefore) override;
    const preset::Section* presetSection() const override { return &presetSection_; }
    // A YouTube input's attributes and list in the state document.
    void writeState(StatePlace place, const InputItem* item, QString& out) const override;

private:
    AreaContext& context_;
    PresetSection presetSection_;
};

} // namespace tolv::comments
