// The pictures of quote cards on one core (it pins itself to the first core
// it may run on): each figure the median of 11 runs of a normalisation, with
// the size of the picture it gives.
//
//   backdrop photo 6000x4000 jpeg: <ms> ms, <w>x<h>     a photo file set as a
//                                                        backdrop (goal: at most 400)
//   backdrop picture 4000x3000 png: <ms> ms, <w>x<h>    picture bytes with
//                                                        transparent parts
//   logo 1024x512 png: <ms> ms, <w>x<h>                 an outlet's logo file
//   quote image 6000x4000 jpeg: <ms> ms, <w>x<h>        a card's picture (goal:
//                                                        at most 400)
//   quote image 4000x1000 png: <ms> ms, <w>x<h>         a wide picture with
//                                                        transparent parts

#include "bench/benchcore.h"
#include "news/backdrops.h"
#include "news/outlets.h"
#include "news/quotemodel.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace tolv;

namespace {

// A busy picture: a gradient with coloured blocks, and a transparent band
// when the format has alpha.
QByteArray picture(int w, int h, const char* format, bool alpha)
{
    QImage image(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, w, h);
    gradient.setColorAt(0, QColor(20, 60, 140));
    gradient.setColorAt(1, QColor(230, 200, 120));
    painter.fillRect(QRect(0, 0, w, alpha ? h * 2 / 3 : h), gradient);
    for (int i = 0; i < 60; ++i)
        painter.fillRect(QRect((i * 97) % w, (i * 151) % h, w / 20, h / 25), QColor::fromHsv((i * 37) % 360, 160, 220));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The median of 11 runs, and the size of the picture the last run gave.
void report(const char* label, const std::function<QByteArray()>& work)
{
    std::vector<double> times;
    QSize size;
    for (int i = 0; i < 11; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray bytes = work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        size = QImage::fromData(bytes).size();
    }
    std::sort(times.begin(), times.end());
    std::printf("%s: %.1f ms, %dx%d\n", label, times[times.size() / 2], size.width(), size.height());
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    bench::pinToOneCore();
    QTemporaryDir dir;
    const QString photo = writeFile(dir, QStringLiteral("photo.jpg"), picture(6000, 4000, "JPEG", false));
    const QByteArray transparent = picture(4000, 3000, "PNG", true);
    const QString logo = writeFile(dir, QStringLiteral("logo.png"), picture(1024, 512, "PNG", true));
    const QByteArray photoBytes = picture(6000, 4000, "JPEG", false);
    const QByteArray wide = picture(4000, 1000, "PNG", true);

    report("backdrop photo 6000x4000 jpeg", [&] { return news::normalizeBackdropImageFile(photo); });
    report("backdrop picture 4000x3000 png", [&] { return news::normalizeBackdropImage(transparent); });
    report("logo 1024x512 png", [&] { return news::normalizeLogoFile(logo); });
    report("quote image 6000x4000 jpeg", [&] { return news::normalizeQuoteImage(photoBytes); });
    report("quote image 4000x1000 png", [&] { return news::normalizeQuoteImage(wide); });
    return 0;
}
