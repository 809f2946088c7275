// The JSON form of a news bar's settings and of a bar design: the input as
// a JSON object read over settings off their defaults. A refused object
// says why and leaves the output alone; what was read writes out and reads
// back the same stored fields, with the runtime fields of the base.

#include "fuzz/fuzzsupport.h"
#include "news/bars/bardesigns.h"
#include "news/bars/newsbarjson.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonDocument>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tolv::fuzz::quiet();
    new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv::news;
    const QJsonObject object = QJsonDocument::fromJson(tolv::fuzz::bytes(data, size)).object();

    NewsBarSettings base;
    base.topic = QStringLiteral("base");
    base.items = {HeadlineItem()};
    base.items.first().id = QStringLiteral("h1");
    base.revision = 42;
    base.topicWidth = 12.5;
    NewsBarSettings out;
    out.programBug = QStringLiteral("kept");
    const NewsBarSettings before = out;
    QString error;
    if (newsBarFromJson(object, &out, base, &error)) {
        tolv::fuzz::check(error.isEmpty(), "a read that succeeded wrote a message");
        tolv::fuzz::check(out.revision == 42 && out.topicWidth == 12.5, "the runtime fields are not the base's");
        tolv::fuzz::check(out.items.isEmpty() ? out.current == 0 : out.current >= 0 && out.current < out.items.size(),
                          "current outside the headlines");
        NewsBarSettings again;
        QString second;
        tolv::fuzz::check(newsBarFromJson(newsBarToJson(out), &again, NewsBarSettings(), &second),
                          "written settings did not read");
        tolv::fuzz::check(again == out, "written settings read back otherwise");
    } else {
        tolv::fuzz::check(!error.isEmpty(), "a refused object without a message");
        tolv::fuzz::check(out == before && out.programBug == QLatin1String("kept"),
                          "a refused object changed the output");
    }

    BarDesign design;
    design.style = BarStyle::Edge;
    const BarDesign kept = design;
    if (barDesignFromJson(object, &design)) {
        BarDesign again;
        tolv::fuzz::check(barDesignFromJson(barDesignToJson(design), &again), "a written design did not read");
        tolv::fuzz::check(again == design, "a written design read back otherwise");
    } else {
        tolv::fuzz::check(design == kept, "a refused design changed");
    }
    return 0;
}
