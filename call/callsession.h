#pragma once
// tolv::call::CallSession: one live video call input. The call service makes
// a session for every call input of the production, hands it its guest's
// signalling and deletes it when the input goes away.
//
// The session never speaks WebRTC itself. It runs the input's host page in
// an off-screen web host (served from the fixed host callPageHost()), and
// the page holds the peer connection. Around the page the session
// - relays signalling between page and guest and sends the page its
//   configuration (callhostprotocol.h);
// - hands every page picture, which shows the guest, to the media cache as
//   the input's live frame, and with the stamp flag reads the time stamp
//   drawn into it (the delay from the guest's camera, latencyMs);
// - writes the guest's sound, which the page posts as PCM16 text, into the
//   input's ring in the mixer;
// - keeps the return feeds in two shared buffers of the web host: the
//   return picture from the return-video hub and, for a call, the return
//   sound of a mix-minus tap (callreturn.h, callreturn.cpp);
// - keeps the input's runtime record (state, texts, statistics, join code)
//   and reports it to the engine, at most once per pass of the event loop.
//
// Host mode: a guest joins through the guest server or the relay, the call
// service admits it, and the host page offers. The page is given only the
// guest's ICE candidates at addresses elsewhere (candidatefilter.h), so that
// its WebRTC sends nothing to this computer for a guest on the network; a
// guest of this computer's own gives them as they are. Connect mode (the input joins
// another system's call as a guest, callsession_connect.cpp): the session
// opens a WebSocket to the other system's guest server or to the relay room
// of the address, joins in the "remote" role and relays the signalling
// between that socket and its page, which answers the other page's offers.
// A disconnection that is neither a hang-up nor an Error retries after 5 s.
//
// Threads: the session lives on the GUI thread; every member, signal, timer
// and page message runs there. Connect mode's WebSocket to the other system
// is received and read on its link's thread (remotelink.h): only the other
// system's signalling messages, parsed and within the link's budget, reach
// the session here. Three paths come from other threads: the
// frame sink (the web host's picture thread) writes to the media cache and
// the atomic latency; the mix-minus tap (the audio thread) writes the
// return-audio ring under the audio target's mutex; the hub's pool threads
// write the video buffer under the video target's mutex and reach the
// session only through queued calls guarded by its lifetime.

#include "engine/model/callsettings.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QUuid>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace tolv {

class Engine;
class MediaCache;
struct InputItem;
struct OutputRoute;

namespace audio {
class AudioRing;
}
namespace media {
class AudioEngine;
}
namespace platform {
class WebHost;
}

namespace call {

class CandidateFilter;
class RemoteLink;
class ReturnVideoHub;
struct AudioTarget;
struct VideoTarget;

// What the call service gives a new session (copied into it). The pointers
// are not owned, any of them may be null, and each must outlive the
// session (the page's picture thread writes to the cache until the session
// has deleted its web host).
struct SessionContext {
    Engine* engine = nullptr;
    MediaCache* cache = nullptr;
    media::AudioEngine* audio = nullptr;
    ReturnVideoHub* hub = nullptr;
    int guestWidth = 1280; // the page size of a call
    int guestHeight = 720;
    QJsonArray iceServers; // RTCIceServer objects
    bool stamp = false;      // read time stamps from the guest's pictures
    bool forceRelay = false; // only relayed connections (unless p2pOnly)
    // Makes the session's web host; empty: platform::createWebHost.
    std::function<platform::WebHost*(QObject* parent)> makeWebHost;
};

// The host page's files for the web host: "/host.html", "/host.js" and
// "/icon.svg" from ":/call/" with "{{APP}}" replaced by the HTML-escaped
// application name and the translation markers filled in the context
// "CallHost"; the pages' shared "/common.js" and the two Korean faces from
// ":/fonts/" unchanged. Empty for every other path and for a file that
// cannot be opened.
QByteArray hostPageResource(const QString& path, QString* mimeType);
// The filling of a page file (the first three above).
QByteArray fillHostPage(QByteArray page);

class CallSession : public QObject {
    Q_OBJECT

public:
    CallSession(const InputItem& input, const SessionContext& context, QObject* parent = nullptr);
    // Drops the remote connection, tells a present guest {"t":"ended"}
    // (dropGuest), ends the return feeds, deletes the web host and removes
    // the input's mixer source.
    ~CallSession() override;

    // The input's new settings and title (on every change of the input list).
    void apply(const InputItem& input);

    // Guests (Host mode), from the call service. A guest of this computer
    // (of the guest server, from loopback) gives the page its candidates as
    // they are: it reaches this computer without the page.
    void guestJoined(int guest, const QString& name, bool ofThisComputer = false);
    void guestSignal(const QJsonObject& message);
    void guestStatus(const QJsonObject& message);
    void guestLeft(int guest);

    // Host mode: ends the present guest's call; Connect mode: hangs up.
    void hangUp();
    // Host mode: a new offer to the present guest; Connect mode: connects anew.
    void reconnect();

    void setIceServers(const QJsonArray& servers);
    void setLink(const QString& link);
    void setJoinCode(const QString& code, qint64 expiry);

    void sendConfig();
    QJsonObject configMessage() const;
    // Only once the page is ready; earlier messages are dropped (the first
    // "config" carries everything).
    void postToPage(const QJsonObject& message);

    // For a remote input: its effective return is not "None"; for a call:
    // its videoSource is not "None". Return sound follows the same rule.
    bool returnWanted() const;
    // A remote input's return route: the programme, the preview, or its
    // return input.
    OutputRoute returnRoute() const;
    // A remote input's quality size; a call's guest resolution.
    QSize pageSize() const;
    // The page's new pictures a second; 0 without a web host.
    double pageFps() const;
    // Newest wins on both picture paths: the guest's pictures that a newer
    // one replaced before they reached the input, and the return pictures
    // that a newer one replaced before the page read them (from the page's
    // statistics).
    qint64 pagePicturesReplaced() const;
    qint64 returnPicturesReplaced() const { return returnReplaced_; }
    // The guest's pictures the page drew since it started (those the
    // picture thread passed on and those a newer one replaced before it),
    // and of those the ones no frame of the frame clock took in: replaced
    // on the page's picture path, or lost by the media cache
    // (MediaCache::passLiveFrame, which lets every one show however close
    // together they come).
    struct PagePictures {
        qint64 drawn = 0;
        qint64 notShown = 0;
    };
    PagePictures pagePictures() const;
    // A remote input on the "External" network, or the context's force-relay
    // flag without p2pOnly.
    bool forcedRelay() const;

    void scheduleReport();
    void setState(CallState state, const QString& text);
    void startPage();

    // Return feeds (callreturn.cpp).
    void setReturnPaused(bool paused);
    // Rebuilds both return feeds: releases the web host's buffers, makes
    // the audio ring with its mix-minus tap (a call) and the video buffer.
    void setupBuffers();
    // Makes the video buffer again when its size changed and subscribes it.
    void setupVideoReturn();
    // Ends the tap and the subscription and clears both targets; the web
    // host's buffers stay.
    void teardownReturn();

    void onPageMessage(const QString& text);
    // Connect mode (callsession_connect.cpp).
    void connectRemote();
    void onRemoteMessage(const QJsonObject& message);

    // What the call service reads.
    QUuid key() const { return key_; }
    const CallSettings& settings() const { return settings_; }
    const CallRuntime& runtime() const { return runtime_; }
    int guestId() const { return guestId_; }
    quint64 framesReceived() const { return framesReceived_; }
    // The measured delay from the guest's camera in ms; -1 until measured.
    int latencyMs() const { return latency_->load(); }
    // Connect mode: the other system's name from its "joined", the link to
    // it (null when none) and the retry timer's state.
    const QString& remoteHost() const { return remoteHost_; }
    RemoteLink* remoteLink() const { return remote_; }
    bool retryPending() const { return retryTimer_.isActive(); }
    int retryInterval() const { return retryTimer_.interval(); }
    // What the call service last sent the guest; the session only clears
    // them when the guest leaves.
    QString lastTallyText;
    QString lastMediaText;

    // The session's parts as they are now (diagnostics and tests).
    platform::WebHost* webHost() const { return webHost_; }
    bool pageReady() const { return pageReady_; }
    bool returnPaused() const { return returnPaused_; }
    int returnSubscription() const { return returnSubscription_; }
    int mixMinusTap() const { return mixMinusTap_; }
    QSize videoBufferSize() const { return videoBufferSize_; }
    const uchar* videoBuffer() const { return videoBuffer_; }
    const uchar* audioBuffer() const { return audioBuffer_; }
    const std::shared_ptr<AudioTarget>& audioTarget() const { return audioTarget_; }
    const std::shared_ptr<VideoTarget>& videoTarget() const { return videoTarget_; }

signals:
    void sendToGuest(int guest, const QJsonObject& message);
    void dropGuest(int guest, const QJsonObject& last);
    void chatFromHost(const QUuid& input, const QString& from, const QString& text);
    void runtimeChanged(const QUuid& input);

private:
    bool isRemote() const { return !settings_.remote.isEmpty(); }
    bool connectMode() const { return settings_.mode; }
    QString peerName() const;
    void report();
    // The losses' texts and the counts of the last ten statistics, after
    // each of the page's statistics.
    void noteLosses();
    void logRemoteStats(const QJsonObject& stats);
    // Connect mode (callsession_connect.cpp).
    bool remoteSocketExists() const;
    bool remoteSocketConnected() const;
    void sendToRemote(const QJsonObject& data);
    void dropRemoteSocket();
    void hangUpRemote();
    void onRemoteDisconnected();

    QUuid key_;
    SessionContext context_;
    CallSettings settings_;
    // The input's held mark (InputItem::elsewhereOnly): the other system's
    // guest server is reached through the held port of the program's proxy,
    // its ICE servers are not taken and its candidates reach the page
    // through candidates_, as every guest's do.
    bool held_ = false;
    // What the page is given of a guest's signalling (but one of this
    // computer's), and of the other system's for a held input: candidates
    // elsewhere only. Reset for each guest and each connection to the other
    // system.
    CandidateFilter* candidates_ = nullptr;
    QString title_;
    QString link_;
    CallRuntime runtime_;

    platform::WebHost* webHost_ = nullptr; // a child; null when none could be made
    bool pageReady_ = false;

    std::shared_ptr<audio::AudioRing> audioRing_;
    std::shared_ptr<VideoTarget> videoTarget_;
    std::shared_ptr<AudioTarget> audioTarget_;
    uchar* videoBuffer_ = nullptr;
    uchar* audioBuffer_ = nullptr;
    QSize videoBufferSize_{-1, -1};
    int videoOutput_ = 0;
    int returnSubscription_ = 0;
    int mixMinusTap_ = 0;
    bool returnPaused_ = false;

    int guestId_ = 0;
    QString guestName_;
    bool guestHere_ = false; // the guest is of this computer
    QString lastGuestStatus_;

    std::vector<float> pcm_;
    quint64 framesReceived_ = 0;
    qint64 returnReplaced_ = 0;
    std::shared_ptr<std::atomic_int> latency_;

    // The guest's pictures lost and not shown, and the freezes, at each of
    // the last statistics while connected.
    struct LossSample {
        qint64 pictures = 0;
        qint32 freezes = 0;
    };
    static constexpr int kLossWindow = 10;
    std::deque<LossSample> lossHistory_;

    QTimer reportTimer_;
    bool reportScheduled_ = false;
    QElapsedTimer statsLogTimer_;

    // Connect mode.
    RemoteLink* remote_ = nullptr; // a child; null when there is none
    QTimer retryTimer_;
    QString remoteHost_;
    bool closing_ = false;
};

} // namespace call
} // namespace tolv
