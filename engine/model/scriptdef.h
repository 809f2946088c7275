#pragma once
// tolv::ScriptDef: a named script with its language and code, as the script
// runner starts it (tolv::ScriptRunner, engine/services.h). Scripts that came
// with the open production are marked fromPreset; the settings never keep
// those.
//
// Threads: a plain value; any thread may use its own copy.

#include <QtCore/QString>

namespace tolv {

struct ScriptDef {
    QString name = QStringLiteral("Script1");
    QString code;
    QString language = QStringLiteral("JavaScript");  // "JavaScript" or "WebScripting"
    bool fromPreset = false;  // came with the open production

    bool operator==(const ScriptDef&) const = default;
};

} // namespace tolv
