#pragma once
// tolv::media::StreamSource: a stream input played through the platform
// media player, the fall-back of the FFmpeg stream source when the FFmpeg
// libraries cannot be loaded. It plays the address it was built with from
// construction until it is destroyed; after an error or the end of the media
// it starts again with a new player 3 s later, for ever. This Qt has no
// audio buffer output, so the fall-back shows pictures only: its audio ring
// stays silent.
//
// Threads: made, called and destroyed on the GUI thread; the player's
// pictures reach the media cache on the thread that delivers them.

#include "media/extrasource.h"

#include <QTimer>

class QMediaPlayer;

namespace tolv::media {

class StreamSource : public ExtraSource {
    Q_OBJECT

public:
    StreamSource(const InputItem& item, const MediaContext& context, QObject* parent = nullptr);
    ~StreamSource() override;

private:
    void restart();

    QString url_;
    QMediaPlayer* player_ = nullptr; // a child
    QTimer restartTimer_;
};

} // namespace tolv::media
