#include "livepen/startup_livepen.h"

namespace tolv::control {

LivePenWeb::LivePenWeb(ApiServer&, QObject* parent) : QObject(parent) {}

LivePenWeb::~LivePenWeb() = default;

} // namespace tolv::control

#include "moc_startup_livepen.cpp"
