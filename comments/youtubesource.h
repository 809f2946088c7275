#pragma once
// tolv::youtube::YouTubeSource: the source of a YouTube player input, a
// browser source whose page is the local YouTube player page
// (youtubepage.h), driven through a YouTubePlayerLink. Without the YouTube
// terms consent nothing loads: the input shows why and the source waits for
// the consent, then starts without being made anew. A video without a
// title gets its title and author from oEmbed; the entries of a list input
// without one get theirs, one request at a time, each video id once in the
// source's life. A position more than a second into the video is resumed
// once the player is ready.
//
// The input source manager makes these sources once the kind is added
// (youTubeSourceKind); the kind adds the YouTube settings that need a new
// page to the input's source signature.
//
// Threads: GUI thread only, like every browser source.

#include "youtube/youtubelink.h"
#include "media/sourcekinds.h"
#include "sources/browsersource.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QSet>

namespace tolv::media {
class YouTubeOEmbed;
class YouTubePlayerLink;
} // namespace tolv::media

namespace tolv::youtube {

class YouTubeSource : public media::BrowserSource {
    Q_OBJECT

public:
    YouTubeSource(const InputItem& item, const media::MediaContext& context, QObject* parent = nullptr);
    ~YouTubeSource() override;

    void apply(const InputItem& item) override;
    void seek(qint64 ms) override;
    // Starts the player page, or waits for the consent.
    void startYouTube(const InputItem& item);

    media::YouTubePlayerLink* link() const { return link_; }
    bool waitingForConsent() const { return waiting_; }

protected:
    bool takePlayerMessage(const QString& text) override;
    // A loaded page clears the input's message unless its player reported
    // an error while it loaded: the page's script may fail before the page
    // has loaded. An error of a page before it was forgotten when the load
    // began (YouTubePlayerLink::pageStarted), so it is cleared.
    void pageLoaded() override;
    void pageLoadFailed() override;

private:
    void consentChanged();
    void queueListInfo(const InputItem& item);
    void fetchNextEntry();

    media::YouTubePlayerLink* link_ = nullptr;
    QPointer<media::YouTubeOEmbed> entryFetch_;
    QList<QPair<QString, QString>> entryQueue_; // video id, link text
    QSet<QString> entriesQueued_;
    bool waiting_ = false;
    bool followsConsent_ = false;
};

// Where a YouTube input's player resumes: the input's position when it is
// more than a second past the start and the input has no end or the
// position lies before it; -1 to play from the start.
qint64 resumePosition(const InputItem& item);

// The YouTube player kind for the input source manager.
media::SourceKind youTubeSourceKind();

} // namespace tolv::youtube
