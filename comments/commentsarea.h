#pragma once
// tolv::comments::CommentsArea: the engine side of the live chat and
// YouTube features. So far it adds YouTube player inputs by AddInput
// ("YouTube|<link or id>|<options>", youtube/youtubelink.h); comment
// inputs, YouTube lists and the YouTube functions are not built yet.
//
// Threads: GUI thread only, like its engine.

#include "engine/area.h"

namespace tolv::comments {

class CommentsArea final : public Area {
public:
    explicit CommentsArea(AreaContext& context) : context_(context) {}

    QString name() const override { return QStringLiteral("comments"); }
    // "YouTube" in any case: the value after it is read by tolv::youtube::fillInput.
    bool buildInput(const QString& kind, const QString& fields, InputItem& item, QString& error) override;

private:
    AreaContext& context_;
};

} // namespace tolv::comments
