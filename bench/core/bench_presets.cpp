// bench_presets: the preset file at its bounds, with the sections of every
// area of the application.
//
//   bench_presets
//
//   preset of 1000 full inputs: <bytes> bytes, <n> elements, read <ms> ms
//     the most inputs a production holds, each a title of 100 fields (the
//     most a template draws) with a countdown and a data binding, its
//     audio, every video group changed, 10 layers with their template
//     positions, 32 effects, a tally light and a PTZ camera: what the
//     program's own writer makes of every capped part filled (the
//     uncapped lists, list entries, title presets, triggers and shortcuts,
//     left empty); it is read back, the median of 3 reads;
//   preset of <n> empty sibling elements (<bytes> bytes): refused in <ms> ms
//     a file of tiny elements just past the element bound, and one of 1.5
//     million (15 MB), each refused before any parse (median of 5).
//
//   open by a network caller, <what>: GUI thread <ms> ms (read ahead <ms> ms off it); read on it: <ms> ms
//     what an OpenPreset of a caller on the network costs the GUI thread
//     now that its file is read and checked ahead on another thread
//     (Engine::readPresetAhead): the opening itself (the engine and its
//     areas, no windows), beside the whole read and opening on the GUI
//     thread that the operator's own OpenPreset does; for a production of
//     997 colour inputs (as a caller saves one), the 1000 full inputs above,
//     and a file of 999,000 empty elements under the bound (median of 3).
//
// Goals: the full production is read (exit 1 otherwise) with its element
// count at most half of preset::kMaxElements; each refusal within 16 ms
// on a quiet machine, as it costs the GUI thread for an OpenPreset; the
// network caller's opening of the file of 999,000 elements within 16 ms
// of the GUI thread.
#include "api/callpacer.h"
#include "app/areas.h"
#include "engine/engine.h"
#include "engine/preset/presetfiles.h"
#include "engine/preset/presetxml.h"
#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QUuid>
#include <QXmlStreamReader>

#include <optional>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tolv;

namespace {

qint64 elementsOf(const QByteArray& bytes)
{
    QXmlStreamReader r(bytes);
    qint64 n = 0;
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement)
            ++n;
    }
    return n;
}

VideoPosition moved(double x)
{
    VideoPosition p;
    p.panX = x;
    p.zoomX = p.zoomY = 0.5;
    return p;
}

InputItem fullTitle(int number)
{
    InputItem item;
    item.key = QUuid::createUuid();
    item.type = InputType::Title;
    item.title = QStringLiteral("Title %1").arg(number);
    item.hasAudio = true;
    item.tallyPort = QStringLiteral("COM1");
    item.ptzDevice = QStringLiteral("VISCA");
    item.ptzAddress = QStringLiteral("192.168.1.20");
    TitleData& title = item.titleData;
    title.templateId = QStringLiteral("tolv.lowerthird.image");
    for (int f = 0; f < 100; ++f) {
        TitleField field;
        field.name = QStringLiteral("Field%1.Text").arg(f);
        field.text = QStringLiteral("Text %1").arg(f);
        field.countdown.enabled = true;
        field.countdown.duration = 60000;
        field.binding.source = QStringLiteral("Scores");
        field.binding.table = QStringLiteral("Sheet1");
        field.binding.row = f;
        title.fields.append(field);
    }
    InputVideo& video = item.video;
    video.mixPreview = video.mixActive = QUuid::createUuid();
    video.virtualSource = QUuid::createUuid();
    video.adjust.red = 0.9;
    video.colourCorrection.enabled = true;
    video.colourCorrection.lift[0] = 0.1;
    video.key.enabled = true;
    video.position = moved(0.2);
    for (std::size_t i = 0; i < std::size_t(kVideoLayers); ++i) {
        video.layers[i].input = QUuid::createUuid();
        video.layers[i].position = moved(0.1 * double(i));
        video.layers[i].templatePosition = moved(0.05 * double(i));
    }
    for (int e = 0; e < kMaxInputEffects; ++e)
        video.effects.append(InputEffect(InputEffectType(e % 3)));
    return item;
}

// A document of `count` empty sibling elements under the root.
QByteArray wide(qint64 count)
{
    QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zevoPreset version=\"1\">\n";
    bytes += QByteArray("<a b=\"\"/>\n").repeated(count);
    bytes += "</zevoPreset>\n";
    return bytes;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A network caller's opening of a preset file: the GUI thread's part with
// the file read ahead, the read ahead itself, and the whole read and
// opening on the GUI thread (the operator's), each the median of 3 on a
// fresh engine, whose manual clock moves past each call's turn.
struct OpenCost {
    double guiMs = 0.0;
    double aheadMs = 0.0;
    double wholeMs = 0.0;
    bool opened = true;
};

OpenCost openCost(const QString& path)
{
    OpenCost cost;
    std::vector<double> gui;
    std::vector<double> ahead;
    std::vector<double> whole;
    auto clock = std::make_shared<ManualClock>(0);
    Engine engine(clock);
    FunctionCall open;
    open.function = QStringLiteral("OpenPreset");
    open.value = path;
    open.untrustedPeer = true;
    open.peer = QStringLiteral("192.168.1.20");
    for (int run = 0; run < 3; ++run) {
        clock->advance(CallPacer::kSpacingMs);
        std::optional<FunctionCall> read;
        QEventLoop loop;
        QElapsedTimer timer;
        timer.start();
        if (!engine.readPresetAhead(open, [&](const FunctionCall& call) {
                read = call;
                loop.quit();
            })) {
            cost.opened = false;
            return cost;
        }
        loop.exec();
        ahead.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        cost.opened = engine.dispatch(*read).ok && cost.opened;
        gui.push_back(double(timer.nsecsElapsed()) / 1e6);
        clock->advance(CallPacer::kSpacingMs);
        timer.restart();
        cost.opened = engine.dispatch(QStringLiteral("OpenPreset"), QString(), path).ok && cost.opened;
        whole.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    cost.guiMs = median(gui);
    cost.aheadMs = median(ahead);
    cost.wholeMs = median(whole);
    return cost;
}

template <typename F>
double medianMs(int runs, F&& run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return median(std::move(times));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    app::installStandardAreas();
    Engine engine(std::make_shared<ManualClock>(0));
    preset::Sections sections;
    for (const Area* area : engine.areas()) {
        if (const preset::Section* section = area->presetSection())
            sections.append(section);
    }
    int failed = 0;

    PresetData full;
    for (int i = 0; i < kMaxInputs; ++i)
        full.inputs.append(fullTitle(i + 1));
    const QByteArray written = preset::write(full, sections);
    const qint64 elements = elementsOf(written);
    bool read = true;
    const double readMs = medianMs(3, [&] {
        PresetData back;
        QString error;
        if (!preset::read(written, &back, &error, sections)) {
            std::printf("  refused: %s\n", qPrintable(error));
            read = false;
        }
    });
    std::printf("preset of %d full inputs: %lld bytes, %lld elements, read %.0f ms\n", kMaxInputs,
                static_cast<long long>(written.size()), static_cast<long long>(elements), readMs);
    if (!read || elements * 2 > preset::kMaxElements) {
        std::printf("  goal: read, with at most %lld elements\n", static_cast<long long>(preset::kMaxElements / 2));
        failed = 1;
    }

    for (const qint64 count : {qint64(preset::kMaxElements), qint64(1500000)}) {
        const QByteArray bytes = wide(count);
        bool refused = true;
        const double ms = medianMs(5, [&] {
            PresetData back;
            QString error;
            refused = !preset::read(bytes, &back, &error, sections) && refused;
        });
        std::printf("preset of %lld empty sibling elements (%lld bytes): %s in %.1f ms\n",
                    static_cast<long long>(count + 1), static_cast<long long>(bytes.size()),
                    refused ? "refused" : "READ", ms);
        if (!refused || ms > 16.0) {
            std::printf("  goal: refused within 16 ms\n");
            failed = 1;
        }
    }

    // The network caller's openings, of files where such a caller's
    // SavePreset writes.
    const QDir documents(platform::files::documentsFolder());
    documents.mkpath(QStringLiteral("."));
    const QString stem = QStringLiteral("bench-presets-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    PresetData colours;
    for (int i = 0; i < 997; ++i) {
        InputItem item;
        item.key = QUuid::createUuid();
        item.type = InputType::Colour;
        item.title = QStringLiteral("Colour %1").arg(i + 1);
        item.colour = QColor::fromRgb(QRgb(0x10000 * (i % 256) + i));
        colours.inputs.append(item);
    }
    struct File {
        const char* what;
        QByteArray bytes;
        bool goal;
    };
    const std::vector<File> files = {
        {"997 colour inputs", preset::write(colours, sections), false},
        {"1000 full inputs", written, false},
        {"999,000 empty elements", wide(999000 - 1), true},
    };
    for (const File& file : files) {
        const QString path = documents.filePath(stem + QStringLiteral(".zevo"));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size()) {
            std::printf("cannot write %s\n", qPrintable(path));
            return 1;
        }
        out.close();
        const OpenCost cost = openCost(path);
        QFile::remove(path);
        std::printf("open by a network caller, %s (%lld bytes): GUI thread %.1f ms (read ahead %.0f ms off it); "
                    "read on it: %.0f ms\n",
                    file.what, static_cast<long long>(file.bytes.size()), cost.guiMs, cost.aheadMs, cost.wholeMs);
        if (!cost.opened) {
            std::printf("  goal: opened\n");
            failed = 1;
        } else if (file.goal && cost.guiMs > 16.0) {
            std::printf("  goal: within 16 ms of the GUI thread\n");
            failed = 1;
        }
    }
    return failed;
}
