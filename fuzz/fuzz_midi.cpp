// The MIDI bytes a controller sends and the MIDI shortcut key texts: every
// parsed message is in range and encodes to bytes that parse back the same;
// a key text that parses writes out and reads back the same spec.

#include "control/devices/midi.h"
#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tolv::fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv::control;
    const QByteArray bytes = tolv::fuzz::bytes(data, size);
    for (const midi::Message& m : midi::parseStream(bytes)) {
        tolv::fuzz::check(m.channel >= 1 && m.channel <= 16, "channel out of range");
        tolv::fuzz::check(m.number >= 0 && m.number <= 127, "number out of range");
        tolv::fuzz::check(m.value >= 0 && m.value <= 16383, "value out of range");
        if (m.type == midi::Other)
            continue;
        const QList<midi::Message> again = midi::parseStream(midi::encode(m));
        tolv::fuzz::check(again.size() == 1 && again.first() == m, "encoded message reads back differently");
    }
    const QString text = QString::fromUtf8(bytes);
    midi::KeySpec spec;
    spec.number = 200;
    const midi::KeySpec untouched = spec;
    if (!midi::parseKey(text, &spec)) {
        tolv::fuzz::check(spec == untouched, "a refused key filled the spec");
        return 0;
    }
    tolv::fuzz::check(spec.channel >= 1 && spec.channel <= 16 && spec.number >= 0 && spec.number <= 127
                          && spec.value <= 127,
                      "key out of range");
    midi::KeySpec back;
    tolv::fuzz::check(midi::parseKey(midi::keyText(spec), &back) && back == spec, "key text reads back differently");
    return 0;
}
