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
//   paginate 2000 chars: <ms> ms, <P> pages             Korean sentences of
//   paginate 20000 chars: <ms> ms, <P> pages            about 40 characters,
//                                                        five to a paragraph,
//                                                        paged as the basic
//                                                        social post's body with
//                                                        a warm font measurer
//                                                        (goals: 5 and 50)
//   paginate model: <P> pages, lines <n1>+<n2>…, continues <c1>+<c2>…
//                                                        sixty words "가나다라"
//                                                        with the model measurer
//   layoutQuote <template> <basic|full> <N> chars: <ms> ms, pages <P>, steps <S>,
//     textArea <x>,<y>,<w>,<h>, counter <x>,<y>
//                                                        each card template with
//                                                        that body (the speakers'
//                                                        texts on the speech
//                                                        cards) in the default
//                                                        geometry, two pull-outs
//                                                        on the first page, the
//                                                        first sentence
//                                                        highlighted (goals: 5
//                                                        and 50)

#include "bench/benchcore.h"
#include "i18n/fonts.h"
#include "news/backdrops/backdrops.h"
#include "news/core/library/outlets.h"
#include "news/core/text/textmeasure.h"
#include "news/quotes/quotecards.h"
#include "news/quotes/quotemodel.h"
#include "news/quotes/quotepages.h"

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

// The basic social post card's body text.
news::PageSpec socialBody()
{
    news::PageSpec spec;
    spec.width = 984;
    spec.px = 36;
    spec.weight = 500;
    spec.lineStep = 56;
    spec.paragraphGap = 28;
    spec.maxHeight = 504;
    spec.ellipsis = true;
    spec.balance = true;
    return spec;
}

// About chars characters of Korean sentences of about 40 characters ending
// in full stops, five sentences to a paragraph.
QString koreanText(int chars)
{
    const QStringList sentences{
        QStringLiteral("오늘 오전 10시 서울시청 앞에서 시민 3천여 명이 모여 집회를 열었습니다."),
        QStringLiteral("주최 측은 2026년 12월 19일까지 답변을 요구한다고 밝혔습니다."),
        QStringLiteral("경찰은 교통 혼잡을 막기 위해 인근 도로 두 곳을 통제했습니다."),
        QStringLiteral("참가자들은 오후 2시 30분쯤 광화문 방향으로 행진을 시작했습니다."),
        QStringLiteral("시는 관련 부서와 협의해 다음 주 중 입장을 내놓을 계획입니다."),
        QStringLiteral("한편 이번 집회로 버스 12개 노선이 임시로 우회 운행했습니다."),
    };
    QString text;
    for (int i = 0; text.size() < chars; ++i) {
        if (i > 0)
            text += i % 5 == 0 ? QStringLiteral("\n\n") : QStringLiteral(" ");
        text += sentences.at(i % sentences.size());
    }
    return text;
}

void reportPaginate(const char* label, const QString& text, const news::TextMeasurer& measurer)
{
    const news::PageSpec spec = socialBody();
    news::paginate(text, spec, measurer); // warms the measurer
    std::vector<double> times;
    qsizetype pages = 0;
    for (int i = 0; i < 11; ++i) {
        QElapsedTimer timer;
        timer.start();
        pages = news::paginate(text, spec, measurer).size();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("%s: %.2f ms, %d pages\n", label, times[times.size() / 2], int(pages));
}

void reportModelPages()
{
    QStringList words;
    for (int i = 0; i < 60; ++i)
        words.append(QStringLiteral("가나다라"));
    const QList<news::PageText> pages = news::paginate(words.join(QLatin1Char(' ')), socialBody(),
                                                       news::ModelMeasurer());
    QStringList lines;
    QStringList continues;
    for (const news::PageText& page : pages) {
        lines.append(QString::number(page.lines.size()));
        continues.append(QString::number(page.continues ? 1 : 0));
    }
    std::printf("paginate model: %d pages, lines %s, continues %s\n", int(pages.size()),
                qPrintable(lines.join(QLatin1Char('+'))), qPrintable(continues.join(QLatin1Char('+'))));
}

void reportLayout(news::QuoteTemplate t, bool full, int chars, const news::TextMeasurer& measurer)
{
    news::QuoteSettings settings;
    settings.cardTemplate = t;
    settings.size = full ? news::QuoteSize::Full : news::QuoteSize::Basic;
    const QString text = koreanText(chars);
    const qint32 firstSentence = qint32(text.indexOf(QLatin1Char('.')) + 1);
    settings.text = text;
    settings.highlights = {{0, firstSentence}};
    for (news::QuoteSpeaker& speaker : settings.speakers) {
        speaker.text = text;
        speaker.highlights = settings.highlights;
        speaker.context = QStringLiteral("서울시청 앞");
    }
    settings.pullouts = {{QStringLiteral("시민 3천여 명이 모여"), 0}, {QStringLiteral("답변을 요구"), 10}};
    settings.account = QStringLiteral("서울뉴스");
    settings.handle = QStringLiteral("@seoulnews");
    settings.source.provider = QStringLiteral("서울뉴스");
    settings.source.author = QStringLiteral("김기자");
    settings.headline = t == news::QuoteTemplate::Headline
        ? QStringLiteral("시민 3천여 명\n시청 앞 집회\n오늘 행진")
        : QString();
    news::QuotePeople people;
    people.name = QStringLiteral("홍길동");
    people.title = QStringLiteral("시장");
    people.name2 = QStringLiteral("김철수");
    people.title2 = QStringLiteral("의원");
    people.outlet = settings.source.provider;
    const news::QuoteGeometry geometry;
    news::QuoteLayout layout = news::layoutQuote(settings, people, geometry, measurer); // warms the measurer
    std::vector<double> times;
    for (int i = 0; i < 11; ++i) {
        QElapsedTimer timer;
        timer.start();
        layout = news::layoutQuote(settings, people, geometry, measurer);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    const QRectF& a = layout.textArea;
    std::printf("layoutQuote %s %s %d chars: %.2f ms, pages %d, steps %d, textArea %.2f,%.2f,%.2f,%.2f, counter "
                "%.2f,%.2f\n",
                qPrintable(news::quoteTemplateId(t)), full ? "full" : "basic",
                chars, times[times.size() / 2], int(layout.pages.size()), int(layout.steps.size()), a.x(), a.y(),
                a.width(), a.height(), layout.counterAt.x(), layout.counterAt.y());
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

    fonts::ensureBundled();
    const news::FontMeasurer font;
    reportPaginate("paginate 2000 chars", koreanText(2000), font);
    reportPaginate("paginate 20000 chars", koreanText(20000), font);
    reportModelPages();
    for (const news::QuoteTemplate t :
         {news::QuoteTemplate::Speech, news::QuoteTemplate::Speech2, news::QuoteTemplate::Article,
          news::QuoteTemplate::Sns, news::QuoteTemplate::Tablet, news::QuoteTemplate::Phone,
          news::QuoteTemplate::Headline}) {
        for (const bool full : {false, true}) {
            for (const int chars : {2000, 20000})
                reportLayout(t, full, chars, font);
        }
    }
    return 0;
}
