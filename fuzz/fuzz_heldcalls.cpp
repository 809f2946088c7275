// The rule at the call for what a caller on the network without the
// password gives (callers/heldcalls.h): tolv::addressHosts and filePaths on
// a parameter's text, fieldTexts on it as JSON, and tolv::heldRefusal by
// what it carries. The first byte picks what the parameter carries (its low
// four bits), whether the caller is on the network (the next bit), and
// whether a JSON field of the text carries it instead of the whole text (the
// next two: none, "url", "items[].file", "[].a.b[]"); the rest is the text.
// Checked: every host read is a piece of the text without its brackets,
// every path is absolute and clean, no field's text is read from what is no
// JSON, a trusted caller is never refused and a refusal is the rule's own.

#include "callers/heldcalls.h"
#include "fuzz/fuzzsupport.h"

#include <QtCore/QDir>
#include <QtCore/QJsonDocument>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tolv::fuzz::quiet();
    tolv::fuzz::privateUserFolders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv;
    if (size < 1)
        return 0;
    const quint8 flags = data[0];
    const QString text = tolv::fuzz::text(data + 1, size - 1);

    for (const QString& host : addressHosts(text)) {
        tolv::fuzz::check(!host.isEmpty(), "an empty host");
        tolv::fuzz::check(!host.startsWith(u'[') && !host.endsWith(u']'), "a host in its brackets");
    }
    for (const QString& path : filePaths(text)) {
        tolv::fuzz::check(QDir::isAbsolutePath(path), "a relative path");
        tolv::fuzz::check(QDir::cleanPath(path) == path, "a path not clean");
    }

    static const QString fields[] = {QString(), QStringLiteral("url"), QStringLiteral("items[].file"),
                                     QStringLiteral("[].a.b[]")};
    const QString& field = fields[(flags >> 5) & 0x03];
    if (!field.isEmpty() && QJsonDocument::fromJson(text.trimmed().toUtf8()).isNull())
        tolv::fuzz::check(fieldTexts(text, field).isEmpty(), "a field's text of what is no JSON");

    FunctionEntry entry;
    entry.name = QStringLiteral("Probe");
    // With a field, a path is also a picture's at times (bit 3 of carries
    // stands for CarriesSource, which a field never carries).
    const quint8 carries = field.isEmpty() ? quint8(flags & 0x0f)
                                           : quint8((flags & 0x07) | ((flags & 0x08) ? CarriesPicture : 0));
    entry.parameters = {ParameterKind{Parameter::Value, carries, {}, {}, {}, field}};
    FunctionCall call;
    call.function = entry.name;
    call.value = text;
    call.untrustedPeer = (flags & 0x10) != 0;
    const std::optional<FunctionResult> refused = heldRefusal(entry, call);
    tolv::fuzz::check(call.untrustedPeer || !refused, "a trusted caller refused");
    if (refused) {
        tolv::fuzz::check(!refused->ok, "a refusal that succeeds");
        tolv::fuzz::check(refused->message == thisComputerMessage()
                              || refused->message.startsWith(QLatin1String("File not found: ")),
                          "a refusal not the rule's");
    }
    return 0;
}
