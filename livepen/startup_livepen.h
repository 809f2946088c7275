#pragma once
// tolv::control::LivePenWeb as a stand-in until the live pen lands: it adds
// no page to the HTTP API server.
//
// Threads: GUI thread only.

#include <QImage>
#include <QObject>
#include <QUuid>
#include <functional>

namespace tolv {

class ApiServer;

namespace control {

class LivePenWeb : public QObject {
    Q_OBJECT

public:
    explicit LivePenWeb(ApiServer& server, QObject* parent = nullptr);
    ~LivePenWeb() override;

    // The background picture of a live pen input by key.
    std::function<QImage(const QUuid&)> backgroundProvider;
};

} // namespace control
} // namespace tolv
