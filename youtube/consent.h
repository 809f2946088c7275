#pragma once
// The record of the operator's acceptance of the YouTube terms. Every
// YouTube feature (player inputs, sign-in, YouTube comment destinations)
// may be used only while the current terms version is accepted. The
// acceptance lives in the application's settings store ("youtube/
// consentVersion", "youtube/consentAt"); every accept and withdraw is
// announced through one process-wide notifier, and listeners read
// accepted() again.
//
// Threads: GUI thread only; the notifier's signal is delivered directly.

#include <QObject>
#include <QString>

namespace tolv::youtubeconsent {

// The terms version that counts; any other stored version is no consent.
inline constexpr const char* kVersion = "2026-11-10";

class Notifier : public QObject {
    Q_OBJECT
signals:
    void changed();
};

// The stored version, empty when there is none.
QString acceptedVersion();
// The stored version is exactly the current one.
bool accepted();
// Stores the current version and the UTC time, flushes, emits changed().
void accept();
// Removes both keys, flushes, emits changed() (also when nothing was stored).
void withdraw();
// Made on first use; lives until the process ends.
Notifier* notifier();

QString termsUrl();
QString googlePrivacyUrl();
QString googlePermissionsUrl();
// The Korean page when the interface language is exactly "ko", else the English one.
QString zevoPrivacyUrl();

} // namespace tolv::youtubeconsent
