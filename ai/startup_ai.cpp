/*
 * The bodies here keep the vision service's two frame callbacks and otherwise do nothing.
 */
#include "ai/startup_ai.h"

namespace tolv::vision {

VisionService::VisionService(QObject* parent) : QObject(parent) {}

VisionService::~VisionService() = default;

void VisionService::setFrameSource(FrameProvider frames, RevisionProvider revisions)
{
    // Both providers arrive by value, so moving them avoids copying whatever the callables
    // captured.
    frames_ = std::move(frames);
    revisions_ = std::move(revisions);
}

AiCameraManager::AiCameraManager(Engine&, VisionService&, QObject* parent) : QObject(parent) {}

AiCameraManager::~AiCameraManager() = default;

void installVisionApi(ApiServer&, const VisionService*, const AiCameraManager*) {}

} // namespace tolv::vision

#include "moc_startup_ai.cpp"
