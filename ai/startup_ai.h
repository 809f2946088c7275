#pragma once
// What the start-up uses of the AI services: the PTZ driver interface, and
// the vision service and AI camera manager as stand-ins until the AI camera
// lands (no model runs, no camera is framed, no "/api/vision" page is added).
//
// Threads: GUI thread only.

#include <QImage>
#include <QObject>
#include <QString>
#include <QUuid>
#include <functional>

namespace tolv {

class ApiServer;
class Engine;

namespace vision {

// Moves PTZ cameras for the AI camera.
class PtzDriver {
public:
    virtual ~PtzDriver() = default;
    // Drives the camera of an input at these speeds; false on failure, with
    // the reason in *error when given.
    virtual bool velocity(const QUuid& key, double pan, double tilt, double zoom, QString* error) = 0;
};

class VisionService : public QObject {
    Q_OBJECT

public:
    using FrameProvider = std::function<QImage(const QUuid&)>;
    using RevisionProvider = std::function<quint64(const QUuid&)>;

    explicit VisionService(QObject* parent = nullptr);
    ~VisionService() override;

    void setPreferGpu(bool on) { preferGpu_ = on; }
    bool preferGpu() const { return preferGpu_; }
    void setFrameSource(FrameProvider frames, RevisionProvider revisions);

private:
    bool preferGpu_ = true;
    FrameProvider frames_;
    RevisionProvider revisions_;
};

class AiCameraManager : public QObject {
    Q_OBJECT

public:
    AiCameraManager(Engine& engine, VisionService& vision, QObject* parent = nullptr);
    ~AiCameraManager() override;

    // Not owned.
    PtzDriver* ptzDriver = nullptr;

public slots:
    void onFrame() {}

signals:
    void message(const QString& text);
};

void installVisionApi(ApiServer& server, const VisionService* vision, const AiCameraManager* cameras);

} // namespace vision
} // namespace tolv
