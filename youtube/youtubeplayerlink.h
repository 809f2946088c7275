#pragma once
// tolv::media::YouTubePlayerLink: turns a YouTube input's settings into
// commands for its player page and reads the page's events back into the
// engine (position, status, errors, the end, play and pause made in the
// player itself). Commands go out only when something changed, and only
// once the page said "ready": the first sending after ready carries mute,
// volume and loop in full, later ones only differences. Seeks are throttled
// to one per 200 ms; a position far from a seek target is withheld while
// the seek settles. The page must answer within 20 s, or the input shows
// that the player does not answer.
//
// Times are read from the engine's clock.
//
// Threads: GUI thread only, with the engine and the page.

#include "youtube/youtubelink.h"

#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <QUuid>

#include <functional>

namespace tolv {

class Engine;

namespace media {

class YouTubePlayerLink : public QObject {
    Q_OBJECT

public:
    // Hands one command text to the page.
    using Sender = std::function<void(const QString&)>;

    YouTubePlayerLink(const InputItem& item, Engine& engine, Sender sender, QObject* parent = nullptr);

    // Takes the input's wanted state and sends what changed.
    void apply(const InputItem& item);
    // Seeks the player (held until ready, throttled to one per 200 ms).
    void seek(qint64 ms);
    // True when the text is a player event.
    bool handleMessage(const QString& text);
    // The page failed: the input shows errorText(code).
    void pageFailed(const QString& text, int code);
    // A new page begins to load: the error of the page before is forgotten
    // and the status reported without it. The input's message stays; the
    // page's end of loading clears it unless this page reported an error.
    void pageStarted();
    // The operator's text of a player error code.
    static QString errorText(int code);

    bool ready() const { return ready_; }
    const youtube::Status& status() const { return status_; }

private:
    struct Wanted {
        bool playing = false;
        bool loop = false;
        bool mute = false;
        int volume = 100;
        int next = 0;
        int previous = 0;
    };

    qint64 now() const;
    void send(const QJsonObject& command);
    void sendChanges();
    void sendLoad();
    void sendSeek(qint64 targetMs);
    void reportStatus();
    void clearError();

    Engine& engine_;
    QUuid key_;
    Sender sender_;
    bool ready_ = false;
    Wanted wanted_;
    Wanted sent_;
    int loadWanted_ = 0;
    int loadSent_ = 0;
    QString videoId_;
    int start_ = 0;
    int end_ = 0;
    bool live_ = false;
    qint64 seekHeldForReady_ = -1;
    qint64 seekThrottled_ = -1;
    qint64 lastSeekSentAt_;
    qint64 seekTarget_ = -1;
    int seekStart_ = 0;
    qint64 lastCommandAt_;
    bool firstSent_ = false;
    youtube::Status status_;
    QTimer watchdog_;
    QTimer throttle_;
};

} // namespace media
} // namespace tolv
