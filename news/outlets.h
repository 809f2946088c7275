#pragma once
// The news outlets of a production (the press and broadcasters that quote
// cards name), as a stand-in until the outlet library lands: an outlet keeps
// its JSON object as it was given, with the id, names and logo read out of
// it for look-ups, and writes that object back unchanged, so presets keep
// their outlets whole. The validation is the outlet library's own rules.
//
// Threads: plain values and pure functions; any thread.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace tolv::news {

struct Outlet {
    QString id;
    QString name;
    QString shortName;
    QByteArray logo; // the picture bytes as given; empty = none
    QJsonObject json; // the outlet as it was read

    bool operator==(const Outlet&) const = default;
};

// The outlet's JSON as it was read, with its id and names; "logoData" only
// with withLogo.
QJsonObject outletToJson(const Outlet& outlet, bool withLogo);
// The object's keys over base's; "id", "name" and "shortName" read as
// trimmed texts and "logoData" as base64. Never fails (a stand-in reads
// nothing it could refuse); *error is left alone.
bool outletFromJson(const QJsonObject& json, Outlet* out, const Outlet& base, QString* error);
// The first broken rule as a message; empty when the outlet is valid.
QString validateOutlet(const Outlet& outlet);

} // namespace tolv::news
