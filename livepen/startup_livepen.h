#pragma once
// tolv::control::LivePenWeb: the live pen web drawing page. It keeps the
// store of the newest JPEG of every live pen input that a browser is looking
// at, and latestJpeg reads it from any thread. The page's routes, WebSocket
// and refresh timer that fill the store are not built yet: it adds nothing
// to the HTTP API server.
//
// Threads: the page lives on the GUI thread; latestJpeg may be called from
// any thread. The store is shared with the page's encoding tasks, so it lives
// until the page and every running task have let go of it.

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QUuid>

#include <functional>
#include <memory>

namespace tolv {

class ApiServer;

namespace control {

class LivePenWeb : public QObject {
    Q_OBJECT

public:
    // The newest JPEG of each live pen input that browsers ask for.
    struct Store {
        struct Frame {
            QUuid key;
            QByteArray jpeg;        // empty until the first encoding ends, and while the picture is null
            int width = 960;        // the JPEG's pixel width, 320 to 1920
            qint64 lastRequest = 0; // wall-clock ms since the epoch of the latest frame request
            qint64 cacheKey = 0;    // the cache key of the picture jpeg was made from; 0 for none
            bool encoding = false;  // an encoding task for this entry is running
        };

        // Guards frames and every entry in it; held only for table work.
        mutable QMutex mutex;
        QHash<QUuid, Frame> frames;
    };

    explicit LivePenWeb(ApiServer& server, QObject* parent = nullptr);
    ~LivePenWeb() override;

    // The input's newest JPEG, empty when the input has none. Creates no
    // entry and does not count as a request. Any thread.
    QByteArray latestJpeg(const QUuid& input) const;

    // The background picture of a live pen input by key.
    std::function<QImage(const QUuid&)> backgroundProvider;

    std::shared_ptr<Store> store;
};

} // namespace control
} // namespace tolv
