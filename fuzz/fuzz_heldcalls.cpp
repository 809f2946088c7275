// The rule at the call for what a caller on the network without the
// password gives (engine/heldcalls.h): tolv::addressHosts and filePaths on
// a parameter's text, and tolv::heldRefusal by what it carries. The first
// byte picks what the parameter carries (its low four bits) and whether the
// caller is on the network (the next bit); the rest is the text. Checked:
// every host read is a piece of the text without its brackets, every path
// is absolute and clean, a trusted caller is never refused and a refusal is
// the rule's own.

#include "engine/heldcalls.h"
#include "fuzz/fuzzsupport.h"

#include <QtCore/QDir>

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

    FunctionEntry entry;
    entry.name = QStringLiteral("Probe");
    entry.parameters = {ParameterKind{Parameter::Value, quint8(flags & 0x0f), {}, {}, {}}};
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
