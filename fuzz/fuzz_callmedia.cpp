// What a call page hands the program: the input is read as the PCM16 text
// of guest sound and as a statistics message (JSON); its first bytes also
// give a time to stamp into a picture and read back, and its bytes as
// pixels are read for a stamp. A refused sound text leaves the samples
// alone; one read has whole frames within -1..1 and writes out to the same
// frame count; statistics give one of the three lights.

#include "call/callmedia.h"
#include "engine/model/callsettings.h"
#include "fuzz/fuzzsupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtGui/QImage>

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tolv::fuzz::quiet();
    new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv;
    const QByteArray input = fuzz::bytes(data, size);

    std::vector<float> samples{0.25f};
    const int frames = call::decodePcm16(input, samples);
    if (frames < 0) {
        fuzz::check(samples.size() == 1 && samples[0] == 0.25f, "a refused text changed the samples");
    } else {
        fuzz::check(samples.size() == 1 + 2 * std::size_t(frames), "samples that are not whole frames");
        for (std::size_t i = 1; i < samples.size(); ++i)
            fuzz::check(samples[i] >= -1.0f && samples[i] < 1.0f, "a sample out of range");
        std::vector<float> again;
        fuzz::check(call::decodePcm16(call::encodePcm16(samples.data() + 1, frames), again) == frames,
                    "sound that does not write out to the same frames");
    }

    CallRuntime runtime;
    runtime.state = size > 0 && (data[0] & 1) ? CallState::Connected : CallState::Waiting;
    const QJsonObject stats = QJsonDocument::fromJson(input).object();
    call::applyStats(stats, runtime);
    fuzz::check(runtime.quality == CallQuality::Green || runtime.quality == CallQuality::Amber
                    || runtime.quality == CallQuality::Red,
                "statistics without a light");
    fuzz::check(stats.contains(QLatin1String("rttMs")) || runtime.rttMs == -1, "a round-trip time without a report");

    if (size >= 8) {
        qint64 ms = 0;
        std::memcpy(&ms, data, 8);
        QImage picture(640 + 320 * int(data[0] % 5), 360, QImage::Format_RGBA8888);
        picture.fill(Qt::gray);
        call::stampTime(picture, ms);
        qint64 read = 0;
        const qint64 value = ms & ((qint64(1) << 40) - 1);
        fuzz::check(call::readTimeStamp(picture, &read) == (value != 0), "a stamp that does not read back");
        fuzz::check(value == 0 || read == value, "a stamp read back as another time");
    }
    if (size >= 64 * 4) {
        const int height = int(size / (64 * 4));
        const QImage pixels(reinterpret_cast<const uchar*>(data), 64, height, 64 * 4, QImage::Format_RGB32);
        qint64 read = -1;
        if (call::readTimeStamp(pixels, &read))
            fuzz::check(read > 0 && read < (qint64(1) << 40), "a stamp value out of range");
    }
    return 0;
}
