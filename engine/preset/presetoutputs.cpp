/*
 * Turns the "outputs" element into XML and back: a "route" for each output and full-screen output,
 * and the output configuration as JSON text. The same keeper goes to toJson and fromJson; its
 * functions put secrets into the secret store and fetch them again, so writing a configuration can
 * change the store unless a ComparingWrite lives on the thread. Broken XML is not reported here:
 * the reader holds the error for whoever walks the document.
 */
#include "engine/preset/presetoutputs.h"

#include "callers/secretdestination.h"
#include "engine/preset/presetdata.h"
#include "engine/preset/presetsecrets.h"
#include "engine/preset/presetvalues.h"
#include "engine/settings/outputchoices.h"
#include "platform/secrets.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

namespace tolv::preset {
namespace {

// The output configuration's secrets as presets keep them
// (presetsecrets.h): each for the address it is sent to, none a caller on
// the network gave, filled back only where it was kept for.
OutputConfig::SecretKeeper presetKeeper()
{
    OutputConfig::SecretKeeper keeper;
    keeper.keep = [](const QString& name, const QString& secret, const QString& address, bool held) {
        // Checked before the store is opened: a secret that a network caller gave is neither
        // stored nor marked.
        if (isCallersOutputSecret(name, secret))
            return QString();
        platform::secrets::SecretStore store;
        // The answer is not used: when the store refuses, keepSecret has logged it and the preset
        // is still written, without the secret.
        keepSecret(store, name, secret, address, held);
        return secretMark(secret);
    };
    keeper.kept = [](const QString& name, const QString& address, bool held, const QString& whose) {
        // Only the wording of the log depends on this choice; a name with none of the three
        // suffixes is called an SRT passphrase.
        const QString what = name.endsWith(QLatin1String("-key"))        ? QStringLiteral("stream key")
            : name.endsWith(QLatin1String("-password"))                 ? QStringLiteral("stream password")
            : name.endsWith(QLatin1String("-address"))                  ? QStringLiteral("address credentials")
                                                                         : QStringLiteral("SRT passphrase");
        return keptSecret(platform::secrets::SecretStore(), name, address, held, whose, what);
    };
    return keeper;
}

void writeRoute(QXmlStreamWriter& w, const char* kind, int number, const OutputRoute& route)
{
    w.writeStartElement(QStringLiteral("route"));
    w.writeAttribute(QStringLiteral("kind"), QString::fromLatin1(kind));
    w.writeAttribute(QStringLiteral("number"), QString::number(number));
    w.writeAttribute(QStringLiteral("source"), outputs::sourceName(route.source));
    if (!route.input.isNull())
        w.writeAttribute(QStringLiteral("input"), keyText(route.input));
    w.writeAttribute(QStringLiteral("mix"), QString::number(route.mix));
    // Masked to 16 bits as in readRoute, so that a written value reads back unchanged.
    w.writeAttribute(QStringLiteral("overlays"), QString::number(route.overlays & 0xffffu));
    w.writeEndElement();
}

void readRoute(const QXmlStreamAttributes& a, PresetData* data)
{
    // Set before the number is checked, so even a route outside the range makes the next write
    // emit the routes.
    data->hasRoutes = true;

    OutputRoute route;
    OutputSource source = OutputSource::Output;
    if (outputs::parseSource(a.value(QLatin1String("source")).toString(), &source))
        route.source = source;
    route.input = readKey(a, "input");
    const int mix = readInt(a, "mix", 1);
    // A mix below 1 becomes 1: both 0 and -3 give 1.
    route.mix = mix > 1 ? mix : 1;
    bool ok = false;
    const uint overlays = a.value(QLatin1String("overlays")).toUInt(&ok, 10);
    // A missing, negative or unreadable value gives 65535. A larger one keeps its low 16 bits:
    // 70000 gives 4464.
    route.overlays = ok ? (overlays & 0xffffu) : 0xffffu;

    const int number = readInt(a, "number", 0);
    if (a.value(QLatin1String("kind")) == QLatin1String("fullscreen")) {
        // Numbers count from 1 and the array from 0. A missing number reads as 0 and fails this
        // test.
        if (number >= 1 && number <= kPresetFullscreenRoutes)
            data->fullscreenRoutes[std::size_t(number - 1)] = route;
    } else if (number >= 1 && number <= kPresetOutputRoutes) {
        data->outputRoutes[std::size_t(number - 1)] = route;
    }
}

} // namespace

bool isCallersOutputSecret(const QString& name, const QString& secret)
{
    // The credentials inside an address: such a caller's when the address
    // it gave carried them (outputs::streamSecrets names them).
    if (name.endsWith(QLatin1String("-address"))) {
        // The secret is a JSON object here. Its password and passphrase are asked for under names
        // of their own, and both must be the caller's. Text that is not a JSON object gives two
        // empty parts.
        const QJsonObject parts = QJsonDocument::fromJson(secret.toUtf8()).object();
        return platform::net::isCallerSecret(name + QLatin1String("-password"),
                                             parts.value(QLatin1String("password")).toString())
            && platform::net::isCallerSecret(name + QLatin1String("-passphrase"),
                                             parts.value(QLatin1String("passphrase")).toString());
    }
    return platform::net::isCallerSecret(name, secret);
}

void writeOutputs(QXmlStreamWriter& w, const PresetData& data)
{
    if (!data.hasRoutes && !data.hasOutputConfig)
        return;
    w.writeStartElement(QStringLiteral("outputs"));
    if (data.hasRoutes) {
        for (int i = 0; i < kPresetOutputRoutes; ++i)
            writeRoute(w, "output", i + 1, data.outputRoutes[std::size_t(i)]);
        for (int i = 0; i < kPresetFullscreenRoutes; ++i)
            writeRoute(w, "fullscreen", i + 1, data.fullscreenRoutes[std::size_t(i)]);
    }
    if (data.hasOutputConfig)
        w.writeTextElement(QStringLiteral("config"), data.outputConfig.toJson(presetKeeper()));
    w.writeEndElement();
}

void readOutputs(QXmlStreamReader& r, PresetData* data)
{
    // Counts the open elements: a route raises it to 2 and its end brings it back to 1, then the
    // end of "outputs" gives 0 and stops the loop there. A parse error stops it too, through
    // atEnd.
    int depth = 1;  // inside "outputs"
    while (depth > 0 && !r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            if (r.name() == QLatin1String("route")) {
                readRoute(r.attributes(), data);
                ++depth;
            } else if (r.name() == QLatin1String("config")) {
                // Takes the text through the end of "config", skipping any
                // child elements.
                const QString text = r.readElementText(QXmlStreamReader::SkipChildElements);
                // The reader already stands on the end of "config", so depth must not be raised
                // for it; otherwise the loop would run on past the end of "outputs".
                data->outputConfig = OutputConfig::fromJson(text, presetKeeper());
                data->hasOutputConfig = true;
            } else {
                ++depth;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
}

} // namespace tolv::preset
