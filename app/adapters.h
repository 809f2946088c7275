#pragma once
// The small adapters through which the start-up joins services that do not
// know each other: the PTZ driver of the AI camera over the control hub's PTZ
// manager, the extras' title template look-up over the titles' templates, the
// texts of the single-instance hand-over, the API reconfiguration, and the
// address of the call test guest.
//
// Threads: GUI thread only, like every service they join.

#include "ai/vision/ptzdriver.h"
#include "extras/titleinputs.h"

#include <QString>
#include <QStringList>

namespace tolv {

class ApiServer;
struct Settings;

namespace control {
class PtzManager;
}

namespace app {

// Drives PTZ cameras for the AI camera through the control hub's PTZ manager
// (not owned; it outlives the adapter).
class PtzVelocity final : public vision::PtzDriver {
public:
    explicit PtzVelocity(control::PtzManager* ptz) : ptz_(ptz) {}
    ~PtzVelocity() override = default;

    // The manager's success flag; on failure its message goes to *error when
    // given, on success *error is left untouched.
    bool velocity(const QUuid& key, QString* error, double pan, double tilt, double zoom) override;

private:
    control::PtzManager* ptz_;
};

// The extras' look-up of title templates: the titles' findTemplate (for a
// held reference findBuiltInTemplate), its template read as the extras need
// it.
extras::TemplateLookup titleTemplateLookup();

// What a hand-over names: the preset files joined by ", ", or "come to the
// front" when there are none.
QString handOverText(const QStringList& files);

// The HTTP API's status text after its start: "API: " and the address of the
// API page on 127.0.0.1 with the port really listened on, or the failure with
// the configured port and the reason; empty when the API is off.
QString httpApiStatus(bool enabled, bool started, quint16 listeningPort, int configuredPort, const QString& error);
// The TCP API's part of the status text, starting with two blanks.
QString tcpApiStatus(bool started, quint16 listeningPort, int configuredPort, const QString& error);

// The API settings changed in the settings window: unless no-api was given,
// the HTTP API takes the new access settings for the next request; its port,
// address and switch stay until the next start.
void reconfigureHttpApi(bool noApi, ApiServer& server, const Settings& settings);

// The call test guest's address: the link, "&" or "?", the fixed guest
// parameters, "&stamp=1" when the guest variable is "stamp" and "&relay=1"
// when the relay variable is "1".
QString testGuestAddress(const QString& link, const QString& guestVariable, const QString& relayVariable);
// The address with every "p=..." parameter value replaced by "***".
QString maskedGuestAddress(const QString& address);

} // namespace app
} // namespace tolv
