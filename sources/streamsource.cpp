/*
 * Plays a stream address with Qt's media player and passes its pictures on as an extra source. The
 * constructor starts the first run; an error or the end of the media arms a timer, and its timeout
 * calls restart, which builds a new player.
 */
#include "sources/streamsource.h"

#include "engine/model/inputitem.h"
#include "sources/streamplan.h"

#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

namespace tolv::media {

StreamSource::StreamSource(const InputItem& item, const MediaContext& context, QObject* parent)
    : ExtraSource(item.key, context, parent)
    , url_(item.sourceParams.url)
{
    openAudio(item.title);
    qCInfo(lcStreamIn).noquote() << item.title << "playing" << maskedStreamUrl(url_)
                                 << "with the Qt Multimedia player (pictures only: no audio buffer output here)";
    // Starting a running timer only begins its wait again, so several errors in a row lead to one
    // restart.
    restartTimer_.setSingleShot(true);
    restartTimer_.setInterval(3000);
    connect(&restartTimer_, &QTimer::timeout, this, &StreamSource::restart);
    restart();
}

StreamSource::~StreamSource()
{
    if (player_)
        player_->stop();
    // Deleted here because QObject would delete its children only after this class's members are
    // gone.
    delete player_;
}

void StreamSource::restart()
{
    if (player_) {
        player_->stop();
        delete player_;
    }
    player_ = new QMediaPlayer(this);
    // The sink is a child of the player and goes with it at the next restart.
    auto* sink = new QVideoSink(player_);
    player_->setVideoSink(sink);
    // The direct connection runs deliverFrame on whichever thread emits the frame, without
    // queueing.
    connect(
        sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) { deliverFrame(frame); },
        Qt::DirectConnection);
    connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& text) {
        reportError(text.isEmpty() ? tr("스트림을 열 수 없음") : text);
        restartTimer_.start();
    });
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia)
            reportError(QString());
        else if (status == QMediaPlayer::EndOfMedia)
            restartTimer_.start();
    });
    player_->setSource(QUrl(url_, QUrl::TolerantMode));
    player_->play();
}

} // namespace tolv::media

#include "moc_streamsource.cpp"
