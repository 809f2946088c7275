#pragma once
// tolv::ui::StreamMonitor: the stream health model of the five stream
// slots, which the status bar's stream chips, the stream status panel and
// the stream health window follow. In its least form until stream health is
// built: it keeps the information source the main window installs but
// evaluates nothing, so it never reports updated().
//
// Threads: GUI thread only.

#include <QObject>
#include <QString>

#include <functional>

namespace tolv {

class Engine;

namespace ui {

class StreamMonitor : public QObject {
    Q_OBJECT

public:
    // What the outputs tell of one stream slot.
    struct Info {
        int status = 0;             // the engine's stream status
        int bitrateKbps = -1;       // -1: no figure
        qint64 droppedFrames = 0;
        qint64 queuedFrames = 0;
        qint64 elapsedMs = 0;
        int reconnects = 0;
        qint64 nextAttemptMs = -1;  // -1: none pending
        QString encoder;
        QString address;
        QString lastError;
    };
    using InfoSource = std::function<Info(int slot)>;

    StreamMonitor(Engine& engine, QObject* parent = nullptr);

    void setInfoSource(InfoSource source) { infoSource_ = std::move(source); }

signals:
    void updated();

private:
    Engine& engine_;
    InfoSource infoSource_;
};

} // namespace ui
} // namespace tolv
