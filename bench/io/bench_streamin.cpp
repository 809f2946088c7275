// Network stream inputs as the program runs them, headless: one Stream input
// per UDP port given (transport stream over UDP on 127.0.0.1) through the
// input source manager, for the given seconds. The measure is the decoder's
// own statistics line in "tolv.stream.in", written every 10 s per input:
// "<name> N frames decoded in 10 s, M clock re-anchors".
//
// Usage: bench_streamin SECONDS PORT...  (feed each port with an MPEG-TS
// sender, e.g. ffmpeg -re -stream_loop -1 -i clip.ts -c copy -f mpegts
// "udp://127.0.0.1:PORT?pkt_size=1316"), pinned with taskset as wanted.
//
// Targets: one 1920x1080 59.94 fps H.264 stream on 2 cores at least 594
// frames in every window after the first and no re-anchors; four 1280x720
// 29.97 fps streams on 8 cores at least 297 frames each.

#include "audio/audioengine.h"
#include "audio/tests/fakeoutputs.h"
#include "engine/tests/enginefixture.h"
#include "media/inputsourcemanager.h"
#include "render/mediacache.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <cstdio>

using namespace tolv;

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_streamin SECONDS PORT...\n");
        return 2;
    }
    QLoggingCategory::setFilterRules(QStringLiteral("tolv.stream.in.info=true"));
    Settings settings;
    settings.display.outputSize = QSize(1920, 1080);
    test::Rig rig(settings);
    MediaCache cache(rig.engine, settings.display.outputSize);
    media::AudioEngine audio(std::make_shared<test::FakeOutputs>(), {});
    media::InputSourceManager manager(rig.engine, cache, audio, nullptr, settings);
    cache.sync();
    for (int i = 2; i < argc; ++i) {
        InputItem item;
        item.key = QUuid::createUuid();
        item.type = InputType::Stream;
        item.title = QStringLiteral("Stream %1").arg(argv[i]);
        item.hasAudio = true;
        item.sourceParams.streamType = QStringLiteral("Transport Stream over UDP");
        item.sourceParams.url = QString::fromLocal8Bit(argv[i]);
        item.sourceParams.bindAddress = QStringLiteral("127.0.0.1");
        rig.state().inputs.append(item);
    }
    rig.engine.inputsDirty();
    QTimer frames; // the frame tick takes the pictures over, as the program does
    QObject::connect(&frames, &QTimer::timeout, &cache, [&cache] { cache.pollLiveFrames(); });
    frames.start(16);
    QTimer::singleShot(QString::fromLocal8Bit(argv[1]).toInt() * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}
