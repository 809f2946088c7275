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
// Goals: the full production is read (exit 1 otherwise) with its element
// count at most half of preset::kMaxElements; each refusal within 16 ms
// on a quiet machine, as it costs the GUI thread for an OpenPreset.
#include "app/areas.h"
#include "engine/engine.h"
#include "engine/preset/presetxml.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QXmlStreamReader>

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
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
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
    return failed;
}
