// News text, labels and photos, offscreen with the built-in faces:
//
//   bench_news                 the timings below, on one core
//   bench_news fit WIDTH one|two TEXT
//   bench_news chunks TEXT
//   bench_news measure SIZE TEXT
//   bench_news label SOURCE-JSON [YYYY-MM-DD]
//   bench_news person PERSON-JSON
//   bench_news sign SIGN-JSON
//
// Without a command it pins itself to one core and prints the average time of
//
//   fit font ms: X       fit of a two-line headline (FitSpec::headline at
//                        1520) with a warm FontMeasurer (goal: at most 0.2)
//   fit model ms: X      the same with the ModelMeasurer
//   chunks ms: X         the break units of a 200-character text
//   fit cache ms: X      a FitCache hit
//   label layout ms: X   layoutSourceLabel at 1728 with a warm FontMeasurer
//                        (goal: at most 0.1)
//   photo ms: X          normalizePhoto of a 4000x3000 JPEG (goal: at most 150)
//   coordinate us: X     coordinate of a busy on-air state: attached headline
//                        and ticker, sign window, caption, comment card and
//                        ten claims (goal: at most 50)
//   news tick ms: X      the news area's tickNews and both newsOnAir over an
//                        engine of 50 inputs, re-coordinated on every run
//                        (goal: at most 0.5 per frame)
//
// The commands print what the news functions give with the ModelMeasurer,
// for scripted checks:
// - fit: "size N lines N lineHeight N tier N scale X overflow true|false" of
//   fit with FitSpec::headline(WIDTH, two), then one line per fitted line;
// - chunks: each break unit on a line;
// - measure: the advance at weight 400 and tracking 0;
// - label: sourceFromJson over a default label, then the label's joined text
//   on the broadcast day (today when none is given) and "width X pixelSize N
//   scale X overflow true|false" of layoutSourceLabel at 1728;
// - person: personFromJson over a default person and validatePerson, then its
//   displayText();
// - sign: signFromJson over the default settings, then "<w>x<h>" of boxSize()
//   and "smaller" or "ok" for smallerThanGuideline();
// or, for the last three, one line "error: <message>".

#include "bench/benchcore.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "news/core/text/breakunits.h"
#include "news/core/coordinator.h"
#include "news/core/library/people.h"
#include "news/core/newsarea.h"
#include "news/core/signwindow.h"
#include "news/core/sourcelabel.h"
#include "news/core/text/textfit.h"
#include "news/core/text/textmeasure.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>

#include <cstdio>
#include <functional>

using namespace tolv;

namespace {

void print(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
}

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The JSON object of an argument; false with a message when it is none.
bool objectOf(const QString& text, QJsonObject* out)
{
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parse);
    if (!document.isObject()) {
        print(QStringLiteral("error: ") + (parse.error != QJsonParseError::NoError ? parse.errorString()
                                                                                   : QStringLiteral("not a JSON object")));
        return false;
    }
    *out = document.object();
    return true;
}

int fitCommand(const QStringList& args)
{
    bool ok = false;
    const double width = args.value(0).toDouble(&ok);
    const QString lines = args.value(1);
    if (!ok || (lines != QLatin1String("one") && lines != QLatin1String("two")) || args.size() < 3)
        return 2;
    const news::FitResult r
        = news::fit(args.at(2), news::FitSpec::headline(width, lines == QLatin1String("two")), news::ModelMeasurer());
    print(QStringLiteral("size %1 lines %2 lineHeight %3 tier %4 scale %5 overflow %6")
              .arg(r.size)
              .arg(r.lines.size())
              .arg(r.lineHeight)
              .arg(r.tier)
              .arg(r.scale)
              .arg(flag(r.overflow)));
    for (const QString& line : r.lines)
        print(line);
    return 0;
}

int chunksCommand(const QStringList& args)
{
    if (args.isEmpty())
        return 2;
    const QString& text = args.at(0);
    for (const news::TextChunk& chunk : news::chunks(text))
        print(text.mid(chunk.start, chunk.end - chunk.start));
    return 0;
}

int measureCommand(const QStringList& args)
{
    bool ok = false;
    const int size = args.value(0).toInt(&ok);
    if (!ok || args.size() < 2)
        return 2;
    print(QString::number(news::ModelMeasurer().advance(args.at(1), size, 400, 0.0)));
    return 0;
}

int labelCommand(const QStringList& args)
{
    QJsonObject json;
    if (args.isEmpty())
        return 2;
    if (!objectOf(args.at(0), &json))
        return 1;
    QDate day = QDate::currentDate();
    if (args.size() > 1) {
        day = QDate::fromString(args.at(1), Qt::ISODate);
        if (!day.isValid())
            return 2;
    }
    news::SourceInfo info;
    QString error;
    if (!news::sourceFromJson(json, &info, news::SourceInfo(), &error)) {
        print(QStringLiteral("error: ") + error);
        return 1;
    }
    const news::SourceLabelText text = news::sourceLabelText(info, day);
    const news::SourceLabelLayout layout = news::layoutSourceLabel(text, news::ModelMeasurer(), 1728.0);
    print(text.joined());
    print(QStringLiteral("width %1 pixelSize %2 scale %3 overflow %4")
              .arg(layout.width)
              .arg(layout.pixelSize)
              .arg(layout.scale)
              .arg(flag(layout.overflow)));
    return 0;
}

int personCommand(const QStringList& args)
{
    QJsonObject json;
    if (args.isEmpty())
        return 2;
    if (!objectOf(args.at(0), &json))
        return 1;
    news::Person person;
    QString error;
    if (news::personFromJson(json, &person, news::Person(), &error))
        error = news::validatePerson(person);
    if (!error.isEmpty()) {
        print(QStringLiteral("error: ") + error);
        return 1;
    }
    print(person.displayText());
    return 0;
}

int signCommand(const QStringList& args)
{
    QJsonObject json;
    if (args.isEmpty())
        return 2;
    if (!objectOf(args.at(0), &json))
        return 1;
    news::SignSettings sign;
    QString error;
    if (!news::signFromJson(json, &sign, &error)) {
        print(QStringLiteral("error: ") + error);
        return 1;
    }
    const QSizeF box = sign.boxSize();
    print(QStringLiteral("%1x%2 %3")
              .arg(box.width())
              .arg(box.height())
              .arg(sign.smallerThanGuideline() ? QStringLiteral("smaller") : QStringLiteral("ok")));
    return 0;
}

// The average milliseconds of one run of work, over enough runs for a
// quarter of a second.
double averageMs(const std::function<void()>& work)
{
    work(); // warm
    QElapsedTimer timer;
    timer.start();
    qint64 runs = 0;
    do {
        work();
        ++runs;
    } while (timer.nsecsElapsed() < 250'000'000);
    return double(timer.nsecsElapsed()) / 1e6 / double(runs);
}

QByteArray bigJpeg()
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 4000, 3000);
    gradient.setColorAt(0, QColor(20, 60, 140));
    gradient.setColorAt(1, QColor(230, 200, 120));
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 40; ++i)
        painter.fillRect(QRect(i * 97, (i * 151) % 2800, 180, 120), QColor::fromHsv((i * 37) % 360, 160, 220));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// The busiest screen the coordinator lays out.
news::OnAirState busyState()
{
    news::OnAirState state;
    state.ticker = state.tickerAttached = true;
    state.headline = 2;
    state.headlinePlacement = news::HeadlinePlacement::Attached;
    state.programmeBug = state.topicTag = state.channelBug = true;
    state.sign.on = true;
    state.sign.input = QUuid::createUuid();
    state.caption = true;
    state.comment = true;
    state.sourceLabel = true;
    state.sourceLabelWidth = 300.0;
    for (int i = 0; i < 10; ++i) {
        news::Claim claim;
        claim.rect = QRectF((i % 5) * 384.0, (i / 5) * 540.0, 384.0, 540.0);
        claim.style = i % 2 ? news::BoxStyle::Card : news::BoxStyle::Margins;
        claim.nameTag = claim.sourceLabel = claim.textBox = true;
        state.claims.append(claim);
    }
    return state;
}

// The news area's frame step and both on-air states over 50 inputs: 40
// cameras with source labels, a transition, six overlays and look layers.
double newsTickMs()
{
    installAreas({[](AreaContext& context) { return std::make_unique<news::NewsArea>(context); }});
    auto clock = std::make_shared<ManualClock>();
    Engine engine(clock);
    AreaContext context(engine);
    QList<QUuid> keys;
    for (int i = 0; i < 50; ++i) {
        InputItem item;
        item.key = QUuid::createUuid();
        item.type = i < 40 ? InputType::Camera : InputType::Title;
        item.title = QStringLiteral("Input %1").arg(i + 1);
        item.news.source.kind = news::SourceKind::Footage;
        item.news.source.provider = QStringLiteral("ZBC");
        item.news.source.date = news::SourceDate{2024, 3, i % 28 + 1};
        keys.append(item.key);
        context.appendInput(item);
    }
    SwitcherState& state = context.mutableState();
    state.inputs[0].video.layers[0].input = keys.at(5);
    state.inputs[0].video.layers[1].input = keys.at(6);
    state.inputs[0].video.layers[1].position.zoomX = state.inputs[0].video.layers[1].position.zoomY = 0.5;
    state.transition.running = true;
    state.transition.from = keys.at(0);
    state.transition.to = keys.at(1);
    state.transition.progress = 0.4;
    state.preview = keys.at(2);
    for (int i = 0; i < 6; ++i) {
        state.overlays[std::size_t(i)].key = keys.at(40 + i);
        state.overlays[std::size_t(i)].state = i < 4 ? OverlayChannel::On : OverlayChannel::Preview;
        state.overlays[std::size_t(i)].progress = 1.0;
    }
    news::NewsArea* area = news::newsAreaOf(engine);
    area->mutableProduction().sign.on = true;
    area->mutableProduction().sign.input = keys.at(3);
    qint64 now = 0;
    return averageMs([&] {
        engine.changed(false);
        now += 16;
        bool moved = false;
        area->tickNews(now, &moved);
        area->newsOnAir(true);
        area->newsOnAir(false);
    });
}

int timings()
{
    bench::pinToOneCore();
    const QString headline = QStringLiteral("정부, 내년 예산 3억 5천만 원 증액 발표… 지역 경제 활성화와 일자리 창출에 집중 투자");
    const news::FitSpec spec = news::FitSpec::headline(1520.0, true);
    const news::FontMeasurer font;
    const news::ModelMeasurer model;
    if (!font.usesFont())
        std::fprintf(stderr, "bench_news: no graphical application, the font measurer uses the model\n");
    const news::FitResult fitted = news::fit(headline, spec, font);
    std::fprintf(stderr, "bench_news: the headline fits at %d pixels in %lld lines\n", fitted.size,
                 qlonglong(fitted.lines.size()));
    print(QStringLiteral("fit font ms: %1").arg(averageMs([&] { news::fit(headline, spec, font); })));
    print(QStringLiteral("fit model ms: %1").arg(averageMs([&] { news::fit(headline, spec, model); })));
    QString longText;
    while (longText.size() < 200)
        longText += QStringLiteral("2024. 3. 15. 오후 3시 서울 시청 앞 광장에서 3억 5천만 원 규모의 \"시민 축제\"가 열렸다... ");
    longText.truncate(200);
    print(QStringLiteral("chunks ms: %1").arg(averageMs([&] { news::chunks(longText); })));
    news::FitCache cache(64);
    print(QStringLiteral("fit cache ms: %1").arg(averageMs([&] { cache.fit(headline, spec, font); })));
    news::SourceInfo info;
    info.kind = news::SourceKind::Footage;
    info.provider = QStringLiteral("ZBC 보도국");
    info.date = news::SourceDate{2024, 3, 5};
    const news::SourceLabelText label = news::sourceLabelText(info, QDate(2026, 1, 15));
    print(QStringLiteral("label layout ms: %1").arg(averageMs([&] { news::layoutSourceLabel(label, font, 1728.0); })));
    const QByteArray jpeg = bigJpeg();
    print(QStringLiteral("photo ms: %1").arg(averageMs([&] {
        QPointF focus(0.5, 0.36);
        news::normalizePhoto(jpeg, &focus);
    })));
    const news::OnAirState busy = busyState();
    print(QStringLiteral("coordinate us: %1").arg(1000.0 * averageMs([&] { news::coordinate(busy); })));
    print(QStringLiteral("news tick ms: %1").arg(newsTickMs()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    int status = 2;
    if (command.isEmpty())
        status = timings();
    else if (command == QLatin1String("fit"))
        status = fitCommand(args);
    else if (command == QLatin1String("chunks"))
        status = chunksCommand(args);
    else if (command == QLatin1String("measure"))
        status = measureCommand(args);
    else if (command == QLatin1String("label"))
        status = labelCommand(args);
    else if (command == QLatin1String("person"))
        status = personCommand(args);
    else if (command == QLatin1String("sign"))
        status = signCommand(args);
    if (status == 2)
        std::fprintf(stderr,
                     "usage: bench_news [fit WIDTH one|two TEXT | chunks TEXT | measure SIZE TEXT | "
                     "label JSON [YYYY-MM-DD] | person JSON | sign JSON]\n");
    return status;
}
