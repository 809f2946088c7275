// bench_titles: the title renderer at 1920x1080 with warm caches.
//
//   bench_titles
// draws a title with a clock text "{0:HH:mm:ss}", a text with a soft shadow
// and a bar, a gradient shape and a picture, every element moving in and
// then out, for 600 frames at 59.94 fps timing, as a title drawn whole at
// every tick is drawn: into a kept canvas once the media cache let go of it
// (titlerender::renderInto). Prints
//   render median ms: X
//   render p99 ms: X
//   soft shadow cold ms: X
//   soft shadow cached ms: X
// Then a comment card frame during its in-animation and a chat column of ten
// lines with avatars, each at 1920x1080 for 600 frames, drawn by a comment
// source into a media cache as the program draws them (the source's kept
// frames):
//   card render p99 ms: X
//   chat render p99 ms: X
// and the minor page faults of the whole run (fresh memory written):
//   minor page faults: N
// exiting with 0 when the title takes at most 1 ms at the median and 1.5 ms
// at the 99th percentile, the shadow at most 30 ms cold and 0.5 ms cached,
// the card and the chat at most 2 ms at the 99th percentile and the run at
// most 30,000 page faults.
//
//   bench_titles pictures
// sets 120 distinct pictures of 5600x5600 (a few kilobytes each, under the
// pixel cap) one after another on a title, each downloaded to a file as the
// picture fetcher hands it over and drawn before the next, on the built-in
// lower third and on a title whose picture covers the whole frame
// (1920x1080), through a title source as the program runs it; prints
//   title pictures <n> of 5600x5600 on <title>: held <MB> MB, RSS +<MB> MB,
//   after the title went +<MB> MB
// (the process's resident memory over its own at the start); then 120
// lower thirds, each with a picture of its own of 1000x1000, all of them
// taken at every frame tick as the program shows them, until every picture
// is decoded and for 10 s (600 ticks) after:
//   title pictures 120 titles of 1000x1000: decoded <n>, <n> again in 10 s,
//   held <MB> MB, RSS +<MB> MB, after the titles went +<MB> MB
// exiting with 0 when the memory stays within 600 MB of the start while the
// pictures come and within 100 MB once the titles are gone, and no picture
// is decoded again in those 10 s.
//
//   bench_titles kept
// adds 400 and then 1000 built-in lower thirds with a picture field, each
// with one changed text, 10 a frame tick, on a 1920x1080 media cache, one
// of them on the programme and one on preview, with frame ticks as the
// program runs them (every title updated, the pictures taken in) until 5 s
// after the last came; prints
//   titles kept <n> with one changed text: kept <MB> MB, cache <MB> MB,
//   RSS +<MB> MB, tick median <ms> ms, longest <ms> ms
// exiting with 0 when the memory stays within 400 MB (400 titles) and 1 GB
// (1000) of the start and no tick's updates take more than 16.7 ms.
//
//   bench_titles preview <template file or id> <W>x<H> <out.png>
// writes the template's preview picture (default fields, no animation).
//
//   bench_titles card <card id> <W>x<H> <out.png>
// writes the comment card's preview picture (the card picker's sample).
#include "bench/benchcore.h"
#include "comments/commentrender.h"
#include "comments/commentsource.h"
#include "engine/engine.h"
#include "i18n/fonts.h"
#include "platform/sysinfo.h"
#include "render/mediacache.h"
#include "titles/softshadow.h"
#include "titles/titlelibrary.h"
#include "titles/titlerender.h"
#include "titles/titlesource.h"
#include "video/framepool.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tolv;

namespace {

constexpr double kFps = 59.94;
constexpr int kFrames = 600;

TitleTemplate benchTemplate(const QString& picture)
{
    const QByteArray json = QStringLiteral(R"({"id":"bench","elements":[
        {"type":"rect","rect":[100,800,1500,200],"fill":"#1E62D0","fill2":"#0F1E33","radius":12,
         "in":{"anim":"slideLeft","ms":500},"out":{"anim":"fade","ms":800}},
        {"type":"image","rect":[120,815,170,170],"text":"%1","circle":true,"cover":true,
         "in":{"anim":"zoom","delay":100,"ms":500},"out":{"anim":"zoom","delay":100,"ms":700}},
        {"type":"text","rect":[320,815,1000,90],"field":"Name.Text","text":"김민준 기자","size":60,"weight":700,
         "softShadow":12,"shadowOffset":[0,4],"bar":"start","barColor":"#FFD400",
         "in":{"anim":"wipeRight","delay":150,"ms":500},"out":{"anim":"slideDown","ms":800}},
        {"type":"text","rect":[1350,830,220,70],"field":"Clock.Text","text":"{0:HH:mm:ss}","size":44,
         "in":{"anim":"fade","delay":200,"ms":500},"out":{"anim":"fade","ms":800}}]})")
                                .arg(picture)
                                .toUtf8();
    TitleTemplate tpl;
    QString error;
    if (!titles::parseTemplate(json, &tpl, &error))
        qFatal("bench template: %s", qPrintable(error));
    return tpl;
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

CommentMessage benchMessage(int i, CommentMessage::Kind kind)
{
    CommentMessage m;
    m.id = QString::number(i);
    m.author = QStringLiteral("시청자 %1").arg(i);
    m.avatar = QStringLiteral("https://bench.invalid/avatar%1.png").arg(i % 4);
    m.text = i % 3 ? QStringLiteral("오늘 방송 정말 재미있어요! 다음 주에도 볼게요 %1").arg(i) : QStringLiteral("안녕하세요");
    m.kind = kind;
    m.amount = kind == CommentMessage::Kind::Text ? QString() : QStringLiteral("₩10,000");
    m.tier = 1 + i % 7;
    m.member = i % 2;
    return m;
}

// A comment input on a 1920x1080 media cache, drawn by its comment source
// as the program draws it at each frame tick: the source hands its picture
// to the cache, which keeps it as the input's picture until the next tick's
// (the programme frame drawn from it is done by then).
struct CommentDesk {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(0);
    Engine engine{clock};
    MediaCache cache{engine, QSize(1920, 1080)};
    InputItem& item;
    std::unique_ptr<media::ExtraSource> source;
    QImage shown; // the input's picture the tick took in

    explicit CommentDesk(const CommentSettings& settings) : item(added(engine))
    {
        item.type = InputType::Comments;
        item.comments = settings;
        engine.inputsDirty();
        cache.sync();
        source.reset(media::createCommentSource(item, {&engine, &cache, nullptr, QSize(1920, 1080)}, nullptr));
    }
    static InputItem& added(Engine& engine)
    {
        InputItem* item = engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Blank")).ok
                              ? engine.mutableInput(engine.lastAddedKey())
                              : nullptr;
        if (!item)
            qFatal("bench comment input not added");
        return *item;
    }
    // The comment at time t drawn and handed to the cache (what is timed).
    void draw(qint64 t)
    {
        clock->set(t);
        source->update(item);
    }
    // The tick taking it in.
    QImage take()
    {
        cache.pollLiveFrames();
        shown = cache.frame(item.key);
        return shown;
    }
};

// The 99th percentile of kFrames comment frames, after one warm-up pass over
// every fourth frame; `before(i)` moves the comment to frame i, untimed.
template <typename Before>
double commentP99(CommentDesk& desk, const Before& before)
{
    const auto frame = [&](int i, std::vector<double>* times) {
        const qint64 t = qint64(i * 1000.0 / kFps);
        before(i, t);
        QElapsedTimer timer;
        timer.start();
        desk.draw(t);
        if (times)
            times->push_back(double(timer.nsecsElapsed()) / 1e6);
        if (desk.take().isNull())
            qFatal("bench comment frame %d not drawn", i);
    };
    for (int i = 0; i < kFrames; i += 4)
        frame(i, nullptr);
    std::vector<double> times;
    times.reserve(kFrames);
    for (int i = 0; i < kFrames; ++i)
        frame(i, &times);
    return percentile(times, 0.99);
}

// A card coming in, again and again over its in-animation.
double commentCardP99()
{
    CommentSettings settings;
    settings.onAir = benchMessage(1, CommentMessage::Kind::SuperChat);
    settings.onAir.avatar.clear();
    settings.showing = true;
    settings.transition = 1;
    const int in = commentrender::cardTemplate(settings.cardTemplate)->inDurationMs();
    CommentDesk desk(settings);
    return commentP99(desk, [&](int, qint64 t) {
        desk.item.comments.transitionStart = t - t % (in + 100);
        ++desk.item.comments.revision;
    });
}

// Ten chat lines with avatars in the picture store, one of them always
// coming in.
double chatColumnP99()
{
    for (int i = 0; i < 4; ++i) {
        QImage avatar(88, 88, QImage::Format_ARGB32_Premultiplied);
        avatar.fill(QColor::fromHsv(i * 80, 160, 200));
        titlerender::setRemoteImage(QStringLiteral("https://bench.invalid/avatar%1.png").arg(i), avatar);
    }
    CommentSettings settings;
    settings.mode = CommentMode::Chat;
    settings.lines = 10;
    for (int i = 0; i < 10; ++i)
        settings.chat.append(
            CommentLine{benchMessage(i, i == 4 ? CommentMessage::Kind::SuperChat : CommentMessage::Kind::Text), 0, false});
    CommentDesk desk(settings);
    return commentP99(desk, [&](int, qint64 t) {
        desk.item.comments.chat.last().arrived = t - t % 400;
        ++desk.item.comments.revision;
    });
}

int renderBench()
{
    QTemporaryDir dir;
    const QString picturePath = dir.filePath(QStringLiteral("photo.png"));
    QImage photo(512, 512, QImage::Format_RGB32);
    {
        QPainter p(&photo);
        p.fillRect(photo.rect(), QColor(40, 120, 200));
        p.setBrush(QColor(240, 200, 160));
        p.drawEllipse(QRect(128, 96, 256, 320));
    }
    photo.save(picturePath);
    // Warm the picture store: the file decodes on its worker thread.
    QElapsedTimer wait;
    wait.start();
    while (titlerender::cachedImage(picturePath).isNull() && wait.elapsed() < 5000)
        QThread::msleep(5);

    const TitleTemplate tpl = benchTemplate(picturePath);
    TitleData data;
    data.templateId = tpl.id;
    data.fields = tpl.defaultFields();
    const QSize size(1920, 1080);
    const QDateTime start = QDateTime::currentDateTime();
    // The title source's canvases: a picture handed over stays with the
    // media cache until the next tick's; the next title is drawn over one
    // the cache let go of.
    FramePool canvases;
    QImage shown;
    // Cycles of one second in and one second out.
    const auto frameAt = [&](int i) {
        const qint64 t = qint64(i * 1000.0 / kFps);
        const int cycleStart = i / 120 * 120;
        const bool in = i - cycleStart < 60;
        data.anim = in ? TitleAnim::In : TitleAnim::Out;
        data.animStart = qint64((in ? cycleStart : cycleStart + 60) * 1000.0 / kFps);
        QImage& canvas = canvases.next(size);
        titlerender::renderInto(canvas, tpl, data, size, t, start.addMSecs(t), kFps);
        return canvas;
    };
    const auto hand = [&](const QImage& frame) { shown = frame; };
    // Warm-up: every shadow key and font the run meets.
    for (int i = 0; i < kFrames; i += 4)
        hand(frameAt(i));
    std::vector<double> times;
    times.reserve(kFrames);
    qint64 checksum = 0;
    for (int i = 0; i < kFrames; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QImage frame = frameAt(i);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        checksum += qAlpha(frame.pixel(960, 900));
        hand(frame);
    }
    shown = QImage();
    const double median = percentile(times, 0.5);
    const double p99 = percentile(times, 0.99);

    // The shadow alone: a new text each time (cold), then one text again (cached).
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    QFont font;
    font.setFamilies(fonts::uiFamilies());
    font.setPixelSize(60);
    const auto shadowOf = [&](const QString& text) {
        QPainterPath path;
        path.addText(QPointF(320, 880), font, text);
        titlerender::drawSoftShadow(
            painter, [&] { return titlerender::ShadowShape{path}; }, QStringLiteral("bench|") + text, QPointF(0, 4),
            QColor(0, 0, 0, 170), 12);
    };
    std::vector<double> cold, cached;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer timer;
        timer.start();
        shadowOf(QStringLiteral("김민준 기자 %1").arg(i));
        cold.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer timer;
        timer.start();
        shadowOf(QStringLiteral("김민준 기자 0"));
        cached.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    painter.end();
    const double coldMs = percentile(cold, 0.5);
    const double cachedMs = percentile(cached, 0.5);

    const double cardP99 = commentCardP99();
    const double chatP99 = chatColumnP99();

    std::printf("render median ms: %.3f\n", median);
    std::printf("render p99 ms: %.3f\n", p99);
    std::printf("soft shadow cold ms: %.3f\n", coldMs);
    std::printf("soft shadow cached ms: %.3f\n", cachedMs);
    std::printf("card render p99 ms: %.3f\n", cardP99);
    std::printf("chat render p99 ms: %.3f\n", chatP99);
    const qint64 faults = platform::sysinfo::minorPageFaults();
    std::printf("minor page faults: %lld\n", static_cast<long long>(faults));
    std::fflush(stdout);
    std::fprintf(stderr, "(%d frames, checksum %lld)\n", kFrames, static_cast<long long>(checksum));
    return median <= 1 && p99 <= 1.5 && coldMs <= 30 && cachedMs <= 0.5 && cardP99 <= 2 && chatP99 <= 2
                   && faults >= 0 && faults <= 30000
               ? 0
               : 1;
}

// The size of "<W>x<H>", or an empty size with a message.
QSize sizeOf(const QString& sizeText)
{
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$")).match(sizeText);
    if (!size.hasMatch() || size.captured(1).toInt() < 1 || size.captured(2).toInt() < 1) {
        std::fprintf(stderr, "size must be <W>x<H>, such as 448x252\n");
        return QSize();
    }
    return QSize(size.captured(1).toInt(), size.captured(2).toInt());
}

int writePicture(const QImage& picture, const QString& out)
{
    if (!picture.save(out, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qUtf8Printable(out));
        return 1;
    }
    return 0;
}

int preview(const QString& reference, const QString& sizeText, const QString& out)
{
    const QSize size = sizeOf(sizeText);
    if (size.isEmpty())
        return 2;
    QString error;
    const TitleTemplate* tpl = titles::findTemplate(reference, &error);
    if (!tpl) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error));
        return 1;
    }
    return writePicture(titlerender::previewImage(*tpl, size), out);
}

int card(const QString& id, const QString& sizeText, const QString& out)
{
    const QSize size = sizeOf(sizeText);
    if (size.isEmpty())
        return 2;
    const QImage picture = commentrender::cardPreview(id, size);
    if (picture.isNull()) {
        std::fprintf(stderr, "no comment cards\n");
        return 1;
    }
    return writePicture(picture, out);
}

} // namespace


// A PNG of width x height black pixels, one bit each, in a few kilobytes.
QByteArray blackPng(int width, int height)
{
    QImage picture(width, height, QImage::Format_Mono);
    picture.fill(1);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG", 0);
    return bytes;
}

// One title source shown `count` pictures of 5600x5600 one after another;
// false when a goal is missed.
bool picturesRun(const QString& name, const QString& reference, const TitleTemplate* tpl, int count)
{
    constexpr QSize kMaster(1920, 1080);
    const double startMb = tolv::bench::residentMb();
    QTemporaryDir dir;
    const QByteArray png = blackPng(5600, 5600);
    double peakMb = startMb;
    qint64 heldBytes = 0;
    {
        Engine engine(std::make_shared<ManualClock>(0));
        MediaCache cache(engine, kMaster);
        InputItem item;
        item.key = QUuid::createUuid();
        item.type = InputType::Title;
        item.titleData.templateId = reference;
        TitleField photo;
        photo.name = QStringLiteral("Photo.Source");
        photo.kind = TitleFieldKind::Image;
        item.titleData.fields = {photo};
        media::TitleSource source(item, {&engine, &cache, nullptr, kMaster}, 59.94);
        const titlerender::PictureUse use = titlerender::fieldPictureUse(*tpl, photo.name, kMaster);
        for (int i = 0; i < count; ++i) {
            const QString url = QStringLiteral("https://pictures.bench.invalid/%1/%2.png").arg(tpl->id).arg(i);
            item.titleData.fields[0].text = url;
            ++item.titleData.revision;
            source.update(item);
            source.waitForRenders();
            // The fetcher's round: the download written to a file, handed over.
            for (const QString& asked : titlerender::takeRemoteImageRequests()) {
                const QString path = dir.filePath(QStringLiteral("%1-%2.png").arg(tpl->id).arg(i));
                QFile file(path);
                if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size())
                    return false;
                file.close();
                titlerender::setRemoteImageFile(asked, path);
            }
            QElapsedTimer wait;
            wait.start();
            do {
                source.update(item);
                source.waitForRenders();
                peakMb = std::max(peakMb, tolv::bench::residentMb());
                QThread::msleep(2);
            } while (titlerender::pictureComing(url, use) && wait.elapsed() < 20000);
            if (titlerender::cachedImage(url, use).isNull()) {
                std::printf("  picture %d was not drawn\n", i);
                return false;
            }
        }
        heldBytes = titlerender::pictureBytes();
    }
    const double afterMb = tolv::bench::residentMb();
    std::printf("title pictures %d of 5600x5600 on %s: held %.1f MB, RSS +%.0f MB, after the title went +%.0f MB\n",
                count, qPrintable(name), double(heldBytes) / (1 << 20), peakMb - startMb, afterMb - startMb);
    return peakMb - startMb <= 600 && afterMb - startMb <= 100;
}

// 120 lower thirds with distinct pictures, all of them shown; false when a
// goal is missed.
bool manyPicturesRun()
{
    constexpr QSize kMaster(1920, 1080);
    constexpr int kTitles = 120;
    const double startMb = tolv::bench::residentMb();
    QTemporaryDir dir;
    double peakMb = startMb;
    quint64 decoded = 0;
    quint64 again = 0;
    qint64 heldBytes = 0;
    {
        Engine engine(std::make_shared<ManualClock>(0));
        MediaCache cache(engine, kMaster);
        std::vector<InputItem> items;
        for (int i = 0; i < kTitles; ++i) {
            QImage picture(1000, 1000, QImage::Format_RGB32);
            for (int y = 0; y < picture.height(); ++y) {
                QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
                for (int x = 0; x < picture.width(); ++x)
                    row[x] = qRgb((x * 7 + y + i) & 255, (y * 3 + i * 5) & 255, (x + i * 11) & 255);
            }
            const QString path = dir.filePath(QStringLiteral("photo%1.png").arg(i));
            if (!picture.save(path))
                return false;
            InputItem item;
            item.key = QUuid::createUuid();
            item.type = InputType::Title;
            item.titleData.templateId = QStringLiteral("tolv.lowerthird.image");
            TitleField photo;
            photo.name = QStringLiteral("Photo.Source");
            photo.kind = TitleFieldKind::Image;
            photo.text = path;
            item.titleData.fields = {photo};
            items.push_back(item);
        }
        std::vector<std::unique_ptr<media::TitleSource>> sources;
        for (const InputItem& item : items)
            sources.push_back(std::make_unique<media::TitleSource>(
                item, media::MediaContext{&engine, &cache, nullptr, kMaster}, 59.94));
        const auto tick = [&] {
            for (std::size_t i = 0; i < sources.size(); ++i)
                sources[i]->update(items[i]);
            cache.pollLiveFrames();
            for (const InputItem& item : items)
                cache.frame(item.key);
        };
        const quint64 before = titlerender::picturesDecoded();
        QElapsedTimer wait;
        wait.start();
        do {
            tick();
            QThread::msleep(16);
            peakMb = std::max(peakMb, tolv::bench::residentMb());
        } while ((titlerender::picturesDecoding() > 0 || titlerender::picturesDecoded() - before < quint64(kTitles))
                 && wait.elapsed() < 120000);
        for (const auto& source : sources)
            source->waitForRenders();
        decoded = titlerender::picturesDecoded() - before;
        for (int i = 0; i < 600; ++i) {
            tick();
            if (i % 60 == 0)
                peakMb = std::max(peakMb, tolv::bench::residentMb());
        }
        again = titlerender::picturesDecoded() - before - decoded;
        heldBytes = titlerender::pictureBytes();
    }
    const double afterMb = tolv::bench::residentMb();
    std::printf("title pictures %d titles of 1000x1000: decoded %llu, %llu again in 10 s, held %.1f MB, RSS +%.0f MB, "
                "after the titles went +%.0f MB\n",
                kTitles, static_cast<unsigned long long>(decoded), static_cast<unsigned long long>(again),
                double(heldBytes) / (1 << 20), peakMb - startMb, afterMb - startMb);
    return again == 0 && peakMb - startMb <= 600 && afterMb - startMb <= 100;
}

// `count` lower thirds with one changed text each, two of them shown;
// false when a goal is missed.
bool keptRun(int count, double mostMb)
{
    constexpr QSize kMaster(1920, 1080);
    const double startMb = tolv::bench::residentMb();
    double peakMb = startMb;
    std::vector<double> ticks;
    qint64 kept = 0;
    qint64 cached = 0;
    {
        auto clock = std::make_shared<ManualClock>(0);
        Engine engine(clock);
        MediaCache cache(engine, kMaster);
        for (int i = 0; i < count; ++i) {
            if (!engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Blank")).ok)
                return false;
            InputItem* item = engine.mutableInput(engine.lastAddedKey());
            item->type = InputType::Title;
            item->titleData.templateId = QStringLiteral("tolv.lowerthird.image");
            if (const TitleTemplate* tpl = titles::findTemplate(item->titleData.templateId, nullptr))
                item->titleData.fields = tpl->defaultFields();
            for (TitleField& field : item->titleData.fields) {
                if (field.name == QLatin1String("Name.Text"))
                    field.text = QStringLiteral("이름 %1").arg(i);
            }
            ++item->titleData.revision;
        }
        engine.inputsDirty();
        engine.dispatch(QStringLiteral("CutDirect"), QStringLiteral("1"), QString());
        engine.dispatch(QStringLiteral("PreviewInput"), QStringLiteral("2"), QString());
        // The titles come 10 a tick, as calls over the network bring them.
        std::vector<std::unique_ptr<media::TitleSource>> sources;
        for (int i = 0; sources.size() < std::size_t(count) || i < 300; ++i) {
            for (int k = 0; k < 10 && sources.size() < std::size_t(count); ++k)
                sources.push_back(std::make_unique<media::TitleSource>(engine.state().inputs.at(qsizetype(sources.size())),
                                                                       media::MediaContext{&engine, &cache, nullptr, kMaster},
                                                                       59.94));
            clock->set(clock->now() + 17);
            QElapsedTimer timer;
            timer.start();
            for (qsizetype k = 0; k < qsizetype(sources.size()); ++k)
                sources[std::size_t(k)]->update(engine.state().inputs.at(k));
            cache.pollLiveFrames();
            ticks.push_back(double(timer.nsecsElapsed()) / 1e6);
            // The frame clock's pace, so the renderers keep up as they do.
            QThread::msleep(5);
            if (i % 30 == 0)
                peakMb = std::max(peakMb, tolv::bench::residentMb());
        }
        for (const auto& source : sources)
            source->waitForRenders();
        cache.pollLiveFrames();
        kept = media::TitleSource::keptBytes();
        cached = cache.pictureBytes();
        peakMb = std::max(peakMb, tolv::bench::residentMb());
    }
    const double longest = *std::max_element(ticks.begin(), ticks.end());
    std::printf("titles kept %d with one changed text: kept %.1f MB, cache %.1f MB, RSS +%.0f MB, tick median %.2f ms, "
                "longest %.2f ms\n",
                count, double(kept) / (1 << 20), double(cached) / (1 << 20), peakMb - startMb,
                percentile(ticks, 0.5), longest);
    return peakMb - startMb <= mostMb && longest <= 16.7;
}

int kept()
{
    bool ok = keptRun(400, 400);
    ok = keptRun(1000, 1024) && ok;
    return ok ? 0 : 1;
}

int pictures()
{
    QTemporaryDir dir;
    const QString framePath = dir.filePath(QStringLiteral("frame.json"));
    QFile frame(framePath);
    if (!frame.open(QIODevice::WriteOnly)
        || frame.write(R"({"id":"bench.frame","elements":[
            {"type":"image","rect":[0,0,1920,1080],"field":"Photo.Source","text":"","cover":true}]})")
               < 0)
        qFatal("bench template not written");
    frame.close();
    QString error;
    const TitleTemplate* lowerThird = titles::findTemplate(QStringLiteral("tolv.lowerthird.image"), &error);
    const TitleTemplate* wholeFrame = titles::findTemplate(framePath, &error);
    if (!lowerThird || !wholeFrame)
        qFatal("bench templates: %s", qPrintable(error));
    bool ok = picturesRun(QStringLiteral("the lower third"), QStringLiteral("tolv.lowerthird.image"), lowerThird, 120);
    ok = picturesRun(QStringLiteral("the whole frame"), framePath, wholeFrame, 120) && ok;
    ok = manyPicturesRun() && ok;
    return ok ? 0 : 1;
}

int main(int argc, char** argv)
{
    // As the program does, so that the memory figures are the program's.
    platform::mapLargeBlocks();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    fonts::ensureBundled();
    const QStringList args = app.arguments();
    if (args.size() == 1)
        return renderBench();
    if (args.size() == 2 && args.at(1) == QLatin1String("pictures"))
        return pictures();
    if (args.size() == 2 && args.at(1) == QLatin1String("kept"))
        return kept();
    if (args.size() == 5 && args.at(1) == QLatin1String("preview"))
        return preview(args.at(2), args.at(3), args.at(4));
    if (args.size() == 5 && args.at(1) == QLatin1String("card"))
        return card(args.at(2), args.at(3), args.at(4));
    std::fprintf(stderr, "usage: bench_titles\n       bench_titles pictures\n       bench_titles kept\n       bench_titles preview <template file or id> <W>x<H> <out.png>\n"
                         "       bench_titles card <card id> <W>x<H> <out.png>\n");
    return 2;
}
