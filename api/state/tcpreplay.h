#pragma once
// The replay commands of the TCP API (REPLAYXML, REPLAYEVENTSXML and their
// XPath text forms) and the replay activator values. Both read the engine's
// replay state; while no replay session is open the commands are left
// unhandled, so the line protocol answers them as unknown commands.
//
// Threads: GUI thread, where the engine lives.

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace tolv {

class Engine;
struct ReplayState;

namespace tcp {

// The complete reply bytes, line ends included, with *handled set; empty bytes
// with *handled clear for another word or while no replay session is open.
QByteArray replayCommand(const Engine& engine, const QString& command, const QString& arguments, bool* handled);
QByteArray replayCommand(const Engine& engine, const ReplayState& replay, const QString& command,
                         const QString& arguments, bool* handled);

// "1" or "0" for ReplayLive, ReplayChannelAB, ReplayChannelA, ReplayChannelB
// and ReplayQuadMode; "0" for any name while no session is open.
QString replayActivatorValue(const Engine& engine, const QString& name);
QString replayActivatorValue(const ReplayState& replay, const QString& name);

} // namespace tcp

} // namespace tolv
