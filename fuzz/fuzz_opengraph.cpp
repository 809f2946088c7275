// The head of a web page as the article import reads it: the first byte
// picks the charset the response would name (none, UTF-8, EUC-KR, Latin-1
// or an unknown name), the rest is the page. Every field read is simplified
// text, an author is never a web address, nothing after the first "</head"
// counts; what is read fills only the blank fields of a quote (the first
// byte also picks which are typed already), and a second fill finds
// nothing left to fill.

#include "fuzz/fuzzsupport.h"
#include "news/quotes/opengraph.h"

#include <QtCore/QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tolv::fuzz::quiet();
    new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv::news;
    if (size < 1)
        return 0;
    static const QString charsets[] = {QString(), QStringLiteral("utf-8"), QStringLiteral("EUC-KR"),
                                       QStringLiteral("ISO-8859-1"), QStringLiteral("x-unknown")};
    const uint8_t pick = data[0];
    const QString charset = charsets[pick % 5];
    const QByteArray page = tolv::fuzz::bytes(data + 1, size - 1);

    const OpenGraph og = parseOpenGraph(page, charset);
    for (const QString* field : {&og.siteName, &og.title, &og.image, &og.publishedTime, &og.author, &og.section})
        tolv::fuzz::check(*field == field->simplified(), "a field is not simplified");
    tolv::fuzz::check(!og.author.startsWith(QLatin1String("http"), Qt::CaseInsensitive), "an author is an address");
    tolv::fuzz::check(parseOpenGraph(page, charset) == og, "the same page read otherwise");
    if (page.size() < kOpenGraphPageBytes - 100) {
        const QByteArray late = R"(</head><meta property="og:title" content="late"><meta property="og:site_name" content="late">)";
        tolv::fuzz::check(parseOpenGraph(page + late, charset) == og, "what follows the head was read");
    }

    QuoteSettings quote;
    if (pick & 0x08)
        quote.source.provider = QStringLiteral("Typed");
    if (pick & 0x10)
        quote.headline = QStringLiteral("Typed");
    if (pick & 0x20)
        quote.section = QStringLiteral("Typed");
    if (pick & 0x40)
        quote.source.author = QStringLiteral("Typed");
    if (pick & 0x80) {
        quote.source.date = SourceDate{2020, 1, 2};
        quote.time = QStringLiteral("10:00");
    }
    const QuoteSettings before = quote;
    const QStringList filled = applyOpenGraph(og, quote);
    const auto kept = [&](const char* name, bool same) {
        tolv::fuzz::check(filled.contains(QLatin1String(name)) || same, "a field not named as filled changed");
    };
    kept("outlet", quote.source.provider == before.source.provider);
    kept("headline", quote.headline == before.headline);
    kept("section", quote.section == before.section);
    kept("reporter", quote.source.author == before.source.author);
    kept("date", quote.source.date == before.source.date);
    kept("time", quote.time == before.time);
    if (pick & 0x08)
        tolv::fuzz::check(!filled.contains(QStringLiteral("outlet")), "a typed outlet was replaced");
    if (pick & 0x10)
        tolv::fuzz::check(!filled.contains(QStringLiteral("headline")), "a typed headline was replaced");
    if (pick & 0x80)
        tolv::fuzz::check(!filled.contains(QStringLiteral("date")) && !filled.contains(QStringLiteral("time")),
                          "a typed date or time was replaced");
    tolv::fuzz::check(quote.source.provider.size() <= 16 && quote.source.author.size() <= 20,
                      "a filled field is longer than its limit");
    QuoteSettings again = quote;
    tolv::fuzz::check(applyOpenGraph(og, again).isEmpty(), "a second fill found something to fill");
    return 0;
}
