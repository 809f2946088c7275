/*
 * Builds a test production, times its frames and turns the figures into text. Control runs on
 * timers and signals: start leaves a settling second before beginMeasurement, which sets
 * measuring_ and the baselines; from then on one timer starts transitions, a 1 ms timer watches
 * the event loop and a single-shot timer calls finish. The frameRendered signal is connected from
 * construction, so measuring_ decides whether a sample counts, and also whether finish does
 * anything. finish copies the members into a BenchResult, which benchReport formats without
 * touching the Bench.
 */
#include "render/renderbench.h"

#include "engine/model/effects.h"
#include "engine/engine.h"
#include "i18n/fonts.h"
#include "platform/sysinfo.h"
#include "render/renderengine.h"

#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace tolv {

namespace {

// The report's scene line spells this size out as text, and the overlay's rectangles are absolute
// pixels within it, so a new size has to be carried into both.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

QFont uiFont(int points)
{
    QFont font;
    font.setFamilies(fonts::uiFamilies());
    font.setPointSize(points);
    font.setWeight(QFont::Bold);
    return font;
}

// A gradient from the base colour to a darker one, a white grid every 120
// pixels and the picture's number in the middle.
QImage numberedPicture(int number, const QColor& base)
{
    QImage picture(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, kWidth, kHeight);
    gradient.setColorAt(0, base);
    // A factor of 250 divides the colour's brightness by 2.5.
    gradient.setColorAt(1, base.darker(250));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // The bound is inclusive: 1920 / 120 = 16, so the last line is centred on the right edge and
    // half of its width is cut off. The rows end the same way at 1080 = 9 x 120.
    for (int x = 0; x <= kWidth; x += 120)
        painter.drawLine(x, 0, x, kHeight);
    for (int y = 0; y <= kHeight; y += 120)
        painter.drawLine(0, y, kWidth, y);
    painter.setPen(Qt::white);
    painter.setFont(uiFont(300));
    painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(number));
    return picture;
}

// The overlay with transparency: a dark lower-third bar with a red accent
// and a caption.
QImage overlayPicture()
{
    QImage picture(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; without this fill the area around the bar would
    // show leftovers instead of the inputs below.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(120, 820, 1100, 150), QColor(20, 20, 20, 210));
    painter.fillRect(QRect(120, 820, 16, 150), QColor(0xE6, 0x3C, 0x3C));
    painter.setPen(Qt::white);
    painter.setFont(uiFont(48));
    painter.drawText(QRect(170, 830, 1000, 80), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZEVO benchmark"));
    return picture;
}

// Nearest rank with halves rounded up, without interpolation: for 20 samples p 0.95 gives 19 x
// 0.95 + 0.5 = 18.55, index 18; for 4 samples p 0.5 gives index 2, the third value rather than a
// mean of the middle two. The list must be ascending and not empty, as an empty one would yield
// index -1.
double percentile(const QList<double>& sorted, double p)
{
    const qsizetype n = sorted.size();
    const qsizetype index = std::min<qsizetype>(n - 1, qsizetype(std::trunc(double(n - 1) * p + 0.5)));
    return sorted.at(index);
}

const char* yesNo(bool on)
{
    return on ? "yes" : "no";
}

} // namespace

// "run.TXT" stays as it is, "run.log" becomes "run.log.txt". An empty path would become ".txt", so
// finish tests for empty before calling.
QString reportPath(const QString& path)
{
    return path.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".txt");
}

// Takes the list by value because it sorts it: the caller's samples keep their order in time.
BenchStats benchStats(QList<double> samples)
{
    BenchStats stats;
    stats.n = samples.size();
    if (samples.isEmpty())
        return stats;
    std::sort(samples.begin(), samples.end());
    double sum = 0.0;
    for (double v : samples)
        sum += v;
    stats.avg = sum / double(samples.size());
    stats.p50 = percentile(samples, 0.5);
    stats.p95 = percentile(samples, 0.95);
    stats.max = samples.last();
    return stats;
}

QString benchReport(const BenchResult& r)
{
    const BenchStats cpu = benchStats(r.cpuSamples);
    const BenchStats gpu = benchStats(r.gpuSamples);
    QString text;
    QTextStream s(&text);
    s << "ZEVO bench " << r.when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) << "\n";
    s << "renderer: " << r.renderer << "\n";
    s << "scene: 4 image inputs (1920x1080)";
    if (r.inputs > 4)
        s << " + " << (r.inputs - 4) << " colour inputs";
    s << ", overlay 1 fullscreen alpha + overlay 2 PiP, transitions back to back ("
      << effects::menuEffects().size() << " effects x 1000 ms)\n";
    s << "upload every frame: " << yesNo(r.upload) << ", program readback: " << yesNo(r.readback) << "\n";
    // The rate uses the seconds that really passed, which must be above zero: 1200 frames in 20 s
    // give 60.
    s << "duration: " << r.seconds << " s, frames: " << r.frames << ", clock fps: " << double(r.frames) / r.seconds
      << "\n";
    s << "render CPU ms (during transitions, n=" << qint64(cpu.n) << "): avg " << cpu.avg << " p50 " << cpu.p50
      << " p95 " << cpu.p95 << " max " << cpu.max << "\n";
    s << "GPU ms (n=" << qint64(gpu.n) << "): avg " << gpu.avg << " p95 " << gpu.p95 << "\n";
    if (!r.drawSamples.isEmpty()) {
        const BenchStats draw = benchStats(r.drawSamples);
        s << "draw ms off the GUI thread (n=" << qint64(draw.n) << "): avg " << draw.avg << " p50 " << draw.p50
          << " p95 " << draw.p95 << " max " << draw.max << ", dropped frames: " << r.dropped << "\n";
    }
    if (r.gpu.memoryUsed >= 0) {
        const double mib = 1048576.0;
        // The floor of 1 keeps the percentage from dividing by zero when no budget is known.
        const double budget = r.gpu.memoryBudget > 1 ? double(r.gpu.memoryBudget) : 1.0;
        s << "GPU memory: " << double(r.gpu.memoryUsed) / mib << " MB of " << double(r.gpu.memoryBudget) / mib
          << " MB (" << double(r.gpu.memoryUsed) * 100.0 / budget << " %)\n";
    }
    if (r.readback) {
        s << "readback frames delivered: " << r.delivered << " (" << double(r.delivered) / r.seconds
          << " /s), sink callback avg " << (r.delivered > 0 ? r.sinkMsTotal / r.delivered : 0.0) << " ms\n";
    }
    if (r.longestStallMs >= 0.0)
        s << "GUI thread longest stall: " << r.longestStallMs << " ms\n";
    if (r.processCores >= 0.0)
        s << "process CPU: " << r.processCores << " cores\n";
    s.flush();
    return text;
}

Bench::Bench(Engine& engine, RenderEngine& renderEngine, const BenchOptions& options, QObject* parent)
    : QObject(parent), engine_(engine), renderEngine_(renderEngine), options_(options)
{
    // finish divides by the measured time and the end timer runs for this many seconds, so zero
    // and negative requests are raised to 1.
    options_.seconds = std::max(options_.seconds, 1);
    // Precise timers: the measurement lasts the asked seconds and the
    // transitions follow one another 100 ms apart.
    timer_.setInterval(1100);
    timer_.setTimerType(Qt::PreciseTimer);
    endTimer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &Bench::nextTransition);
    endTimer_.setSingleShot(true);
    connect(&endTimer_, &QTimer::timeout, this, &Bench::finish);
    connect(&renderEngine_, &RenderEngine::frameRendered, this, &Bench::collect);
    // start always adds four pictures; a smaller request is raised so that the report names the
    // number really present.
    options_.inputs = std::max(options_.inputs, 4);
    stallTimer_.setInterval(1);
    stallTimer_.setTimerType(Qt::PreciseTimer);
    connect(&stallTimer_, &QTimer::timeout, this, &Bench::stallTick);
}

Bench::~Bench()
{
    // The sink's closure holds this object, so it has to go before the members do. The render
    // engine must therefore outlive the bench. 0 means no sink was registered.
    if (sinkId_ != 0)
        renderEngine_.removeProgramSink(sinkId_);
}

void Bench::start()
{
    // A folder of its own, never a fixed name another program may hold.
    scratch_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tolv-bench-XXXXXX"));
    if (!scratch_->isValid())
        qWarning("ZEVO bench: no folder for its pictures (%s)", qPrintable(scratch_->errorString()));
    const QString scratch = scratch_->path();
    // The third colour is only a placeholder that keeps the index at number - 1; picture 3 is the
    // overlay and never reads it.
    const QColor bases[] = {QColor(0x1F4E9C), QColor(0xD9822B), QColor(), QColor(0x28965A)};
    for (int number = 1; number <= 4; ++number) {
        const QImage picture = number == 3 ? overlayPicture() : numberedPicture(number, bases[number - 1]);
        const QString file = scratch + QStringLiteral("/bench%1.png").arg(number);
        // A failed save is only logged and the input is still added, so the run goes on with that
        // picture missing.
        if (!picture.save(file, "PNG"))
            qWarning("ZEVO bench: %s could not be written", qPrintable(file));
        engine_.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Image|") + file, QString(), QString(),
                         QString(), Origin::External);
    }

    // The rest of the strip: colours around the hue circle.
    for (int number = 5; number <= options_.inputs; ++number) {
        // Steps of 47 degrees keep neighbours apart and, sharing no factor with 360, repeat a hue
        // only after 360 inputs: input 5 gets 235, input 8 gets 376 - 360 = 16. The colours are
        // the same in every run.
        const QColor colour = QColor::fromHsv((number * 47) % 360, 160, 200);
        engine_.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|") + colour.name(), QString(),
                         QString(), QString(), Origin::External);
    }

    engine_.dispatch(QStringLiteral("ActiveInput"), QStringLiteral("1"), QString(), QString(), QString(), QString(),
                     Origin::External);
    engine_.dispatch(QStringLiteral("PreviewInput"), QStringLiteral("2"), QString(), QString(), QString(), QString(),
                     Origin::External);
    engine_.dispatch(QStringLiteral("SetOverlayType"), QString(), QStringLiteral("2,PictureInPicture"), QString(),
                     QString(), QString(), Origin::External);
    engine_.dispatch(QStringLiteral("OverlayInput1In"), QStringLiteral("3"), QString(), QString(), QString(),
                     QString(), Origin::External);
    engine_.dispatch(QStringLiteral("OverlayInput2In"), QStringLiteral("4"), QString(), QString(), QString(),
                     QString(), Origin::External);

    renderEngine_.setUploadEveryFrame(options_.upload);

    if (options_.readback) {
        // A registered sink also changes the load: the render engine's CPU path then draws every
        // tick, even when neither the scenes nor the pictures changed.
        sinkId_ = renderEngine_.addProgramSink([this](const CpuFrame& frame) {
            QElapsedTimer took;
            took.start();
            const QImage& image = frame.image;
            if (image.sizeInBytes() > 0) {
                // constBits reads without detaching, which would copy the whole picture, and
                // volatile keeps the otherwise unused read from being optimised away.
                const volatile uchar middle = image.constBits()[image.sizeInBytes() / 2];
                (void)middle;
            }
            sinkMsTotal_ += double(took.nsecsElapsed()) / 1e6;
            ++delivered_;
        });
    }

    // Passing this as context drops the pending call if the bench is destroyed within the second.
    QTimer::singleShot(1000, this, &Bench::beginMeasurement);
}

void Bench::beginMeasurement()
{
    measuring_ = true;
    clock_.start();
    // The engine's counters run from its own start, so finish reports differences: from frame 60
    // to frame 1260 makes 1200.
    startFrame_ = renderEngine_.frameNumber();
    startDropped_ = renderEngine_.droppedFrames();
    delivered_ = 0;
    sinkMsTotal_ = 0.0;
    // Called directly because timer_ first fires only after its 1100 ms interval.
    nextTransition();
    timer_.start();
    endTimer_.start(options_.seconds * 1000);
    widestGapNs_ = 0;
    stallClock_.start();
    lastTickNs_ = 0;
    stallTimer_.start();
    cpu_ = std::make_unique<platform::CpuMonitor>();
    // This first reading is discarded; it marks the point from which the reading in finish counts.
    cpu_->sample();
}

void Bench::stallTick()
{
    // The tick needs the GUI thread's event loop, so a handler that blocks it widens the gap:
    // ticks at 5 ms and 48 ms make 43 ms.
    const qint64 now = stallClock_.nsecsElapsed();
    widestGapNs_ = std::max(widestGapNs_, now - lastTickNs_);
    lastTickNs_ = now;
}

void Bench::nextTransition()
{
    const QStringList& effects = effects::menuEffects();
    if (effects.isEmpty())
        return;
    // Wraps around to the first effect after the last. A 20 s run starts 19 transitions, at 0, 1.1
    // and so on up to 19.8 s, so a longer menu is not covered in full.
    const QString effect = effects.at(transitionCount_ % effects.size());
    ++transitionCount_;
    engine_.dispatch(effect, QString(), QString(), QStringLiteral("1000"), QString(), QString(), Origin::External);
}

void Bench::collect(double cpuMs, double gpuMs)
{
    // Frames in the 100 ms pauses between transitions are left out, as they would pull the
    // averages down.
    if (!measuring_ || !engine_.state().transition.running)
        return;
    cpuSamples_.append(cpuMs);
    // A negative time means none was measured; the GPU list can therefore be shorter than the CPU
    // list.
    if (gpuMs >= 0.0)
        gpuSamples_.append(gpuMs);
    // The frame published in this tick, drawn since the tick before.
    const double drawMs = renderEngine_.compositor().gpuStats().drawMs;
    if (drawMs >= 0.0)
        drawSamples_.append(drawMs);
}

void Bench::finish()
{
    // Only a running measurement ends; the end timer and a caller cannot
    // both report.
    if (!measuring_)
        return;
    timer_.stop();
    endTimer_.stop();
    stallTimer_.stop();
    measuring_ = false;

    BenchResult result;
    result.when = QDateTime::currentDateTime();
    result.renderer = renderEngine_.compositor().name();
    result.upload = options_.upload;
    result.readback = options_.readback;
    result.seconds = double(clock_.elapsed()) / 1000.0;
    result.frames = renderEngine_.frameNumber() - startFrame_;
    result.cpuSamples = cpuSamples_;
    result.gpuSamples = gpuSamples_;
    result.drawSamples = drawSamples_;
    result.dropped = renderEngine_.droppedFrames() - startDropped_;
    result.gpu = renderEngine_.compositor().gpuStats();
    result.delivered = delivered_;
    result.sinkMsTotal = sinkMsTotal_;
    result.inputs = options_.inputs;
    // The timer's own 1 ms is taken off, so a widest gap of 43 ms is reported as 42.
    result.longestStallMs = std::max(double(widestGapNs_) / 1e6 - 1.0, 0.0);
    if (cpu_) {
        const platform::CpuSample sample = cpu_->sample();
        // The percentage is a share of the whole machine: 25 % on 8 CPUs is 2 cores.
        result.processCores = sample.processPercent / 100.0 * sample.cpus;
    }
    report_ = benchReport(result);
    // Logged ahead of the file, so the figures survive a failed write.
    qInfo("%s", qPrintable(report_));

    if (!options_.out.isEmpty()) {
        QFile file(reportPath(options_.out));
        bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
        if (written) {
            const QByteArray bytes = report_.toUtf8();
            written = file.write(bytes) == bytes.size();
            // flush stands first so that it runs even after a short write; an error such as a full
            // disk may show only here, when the buffer goes out.
            written = file.flush() && written;
        }
        if (!written) {
            reportFailed_ = true;
            qWarning("ZEVO bench: the report could not be written to %s: %s", qPrintable(file.fileName()),
                     qPrintable(file.errorString()));
        }
    }
    // Emitted after a failed write too; report_ and reportFailed_ are settled by then, so a
    // receiver can read both.
    emit finished();
}

} // namespace tolv

#include "moc_renderbench.cpp"
