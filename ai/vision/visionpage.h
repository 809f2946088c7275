#pragma once
// The vision status page "/api/vision" of the HTTP API: one compact JSON
// document, built anew for every request, of what the vision service and the
// AI camera do: whether analysis runs and how busy it is, and for every input
// that is analysed or framed its AI camera settings and state, its last
// analysed picture and the subjects found in it. Read-only; every
// non-integer number is rounded to four decimals.
//
// Threads: GUI thread, where the API server, the engine and the AI camera
// manager live; the vision service is read through its locked getters.

#include <QtCore/QJsonObject>

namespace tolv {

class ApiServer;
class Engine;

namespace vision {

class AiCameraManager;
class VisionService;

// The document; either pointer may be null, and the parts that need it are
// left out or reported as without it.
QJsonObject visionJson(const Engine& engine, const VisionService* vision, const AiCameraManager* cameras);

// Adds "/api/vision" (page name "API", every method) to the server, built
// with the server's engine and the two pointers, which must outlive it.
void installVisionApi(ApiServer& server, const VisionService* vision, const AiCameraManager* cameras);

} // namespace vision
} // namespace tolv
