// The news backdrops and the graphic backdrop cache, headless:
//
//   bench_newsbackdrops [--png DIR]
//
// prints, at 1920x1080 with the navy theme,
//
//   drawBackdrop <kind> <ms> ms   median of 3 calls for each type (a photo
//                                 decoded from JPEG, a graphic painted) and
//                                 each pattern (kind "pattern/<id>")
//   placeholder <ms> ms           the 240x135 graphicBackdropNow a pending
//                                 quote card shows
//   poll avg <us> us              graphicBackdrop polls for studio.beams at
//   poll max <us> us              1920x1080 over 120 frames at 59.94, each
//                                 frame drawing what the poll gave (the
//                                 picture, else the placeholder)
//   first picture <ms> ms         from the first poll to the one that
//                                 returned the picture
//
// Goals on one core (taskset -c 0) unless named: poll avg <= 50 us, poll max
// <= 1 ms; placeholder <= 15 ms; first picture <= 500 ms with two cores;
// every kind <= 20 ms but paper and contour (<= 400 ms) and desk (<= 60 ms).
// With --png it writes theme.png (the theme backdrop), pattern-<id>.png (the
// default backdrop with each pattern) and thumb-transparent.png (the
// thumbnail of a transparent backdrop, 192x108) into DIR.

#include "graphics/catalogue.h"
#include "news/backdrops/backdroppaint.h"
#include "news/backdrops/backdrops.h"
#include "news/backdrops/gfx.h"
#include "news/backdrops/graphicbackdrops.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tolv;
using namespace tolv::news;

namespace {

const QSize kFrame(1920, 1080);

QImage frame()
{
    QImage image(kFrame, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

// The backdrop drawn into the whole frame of image.
void paint(QImage& image, const Backdrop& backdrop, const Theme& theme)
{
    QPainter painter(&image);
    gfx::prepare(painter);
    painter.scale(image.width() / 1920.0, image.height() / 1080.0);
    drawBackdrop(painter, backdrop, theme, QRectF(0, 0, 1920, 1080), nullptr);
}

double medianMs(const Backdrop& backdrop, const Theme& theme)
{
    std::vector<double> runs;
    QImage image = frame();
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        paint(image, backdrop, theme);
        runs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(runs.begin(), runs.end());
    return runs[1];
}

// A 1920x1080 photo-like picture as JPEG bytes.
QByteArray samplePhoto()
{
    QImage picture(kFrame, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 1920, 1080);
    gradient.setColorAt(0, QColor(30, 90, 160));
    gradient.setColorAt(1, QColor(220, 160, 60));
    painter.fillRect(picture.rect(), gradient);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 88);
    return bytes;
}

bool save(const QImage& image, const QString& dir, const QString& name)
{
    const QString path = QDir(dir).filePath(name);
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString pngDir;
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--png") && i + 1 < args.size()) {
            pngDir = args.at(++i);
        } else {
            std::fprintf(stderr, "usage: bench_newsbackdrops [--png DIR]\n");
            return 2;
        }
    }
    const Theme theme = builtinTheme(QStringLiteral("navy"));

    const BackdropKind kinds[] = {BackdropKind::Theme, BackdropKind::Solid,      BackdropKind::Pattern,
                                  BackdropKind::Photo, BackdropKind::Transparent, BackdropKind::Input,
                                  BackdropKind::Graphic};
    for (BackdropKind kind : kinds) {
        Backdrop backdrop;
        backdrop.kind = kind;
        if (kind == BackdropKind::Photo)
            backdrop.imageData = samplePhoto();
        if (kind == BackdropKind::Graphic)
            backdrop.style = QStringLiteral("studio.beams");
        if (kind != BackdropKind::Pattern) {
            std::printf("drawBackdrop %s %.2f ms\n", qPrintable(backdropKindId(kind)), medianMs(backdrop, theme));
            continue;
        }
        for (int p = 0; p <= int(BackdropPattern::Ruled); ++p) {
            backdrop.pattern = BackdropPattern(p);
            std::printf("drawBackdrop pattern/%s %.2f ms\n", qPrintable(backdropPatternId(backdrop.pattern)),
                        medianMs(backdrop, theme));
        }
    }
    std::fflush(stdout);

    graphics::GraphicSettings beams = graphics::defaults();
    beams.style = QStringLiteral("studio.beams");
    QElapsedTimer timer;
    timer.start();
    const QImage placeholder = graphicBackdropNow(beams, QSize(240, 135));
    std::printf("placeholder %.2f ms\n", double(timer.nsecsElapsed()) / 1e6);

    // A live caller: a poll per frame, drawing the picture or the placeholder.
    const qint64 frameNs = qint64(1e9 / 59.94);
    QImage output = frame();
    qint64 total = 0;
    qint64 worst = 0;
    qint64 firstPictureNs = -1;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 120; ++i) {
        const qint64 due = i * frameNs;
        const qint64 now = clock.nsecsElapsed();
        if (now < due)
            QThread::usleep(static_cast<unsigned long>((due - now) / 1000));
        QElapsedTimer poll;
        poll.start();
        bool pending = false;
        const QImage picture = graphicBackdrop(beams, kFrame, &pending);
        const qint64 spent = poll.nsecsElapsed();
        total += spent;
        worst = std::max(worst, spent);
        if (!pending && firstPictureNs < 0)
            firstPictureNs = clock.nsecsElapsed();
        QPainter painter(&output);
        painter.drawImage(QRect(QPoint(0, 0), kFrame), pending ? placeholder : picture);
    }
    std::printf("poll avg %.1f us\n", double(total) / 120 / 1e3);
    std::printf("poll max %.1f us\n", double(worst) / 1e3);
    if (firstPictureNs >= 0)
        std::printf("first picture %.1f ms\n", double(firstPictureNs) / 1e6);
    else
        std::printf("first picture none within 120 frames\n");
    waitForGraphicBackdrops();

    if (!pngDir.isEmpty()) {
        QDir().mkpath(pngDir);
        bool ok = true;
        QImage image = frame();
        paint(image, Backdrop(), theme);
        ok = save(image, pngDir, QStringLiteral("theme.png")) && ok;
        for (int p = 0; p <= int(BackdropPattern::Ruled); ++p) {
            Backdrop backdrop;
            backdrop.kind = BackdropKind::Pattern;
            backdrop.pattern = BackdropPattern(p);
            image = frame();
            paint(image, backdrop, theme);
            ok = save(image, pngDir, QStringLiteral("pattern-%1.png").arg(backdropPatternId(backdrop.pattern))) && ok;
        }
        Backdrop transparent;
        transparent.kind = BackdropKind::Transparent;
        ok = save(backdropThumbnail(transparent, theme, QSize(192, 108)), pngDir,
                  QStringLiteral("thumb-transparent.png"))
            && ok;
        if (!ok)
            return 1;
    }
    return 0;
}
