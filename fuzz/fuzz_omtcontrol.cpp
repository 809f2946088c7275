// The OMT control texts a peer sends as metadata, and the source names and
// addresses read from discovery and from the operator: each recogniser on
// the same text, checked against what it promises (a refused text leaves
// the output alone; what was read writes out and reads back the same).

#include "fuzz/fuzzsupport.h"
#include "omt/omtcontrol.h"

#include <algorithm>

using tolv::fuzz::check;
using namespace tolv::omt;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tolv::fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = tolv::fuzz::text(data, size);

    Tally tally{true, false};
    if (parseTally(text, &tally))
        check(tallyCommand(tally) == text, "a tally that writes out otherwise");
    else
        check(tally == (Tally{true, false}), "a refused tally changed the output");

    Quality quality = Quality(7);
    if (parseQuality(text, &quality)) {
        check(quality == Quality::Default || quality == Quality::Low || quality == Quality::Medium
                  || quality == Quality::High,
              "a quality outside the four");
        Quality back = Quality(7);
        check(parseQuality(qualityCommand(quality), &back) && back == quality, "a quality that reads back otherwise");
    } else {
        check(quality == Quality(7), "a refused quality changed the output");
    }

    SenderInfo info{QStringLiteral("p"), QStringLiteral("m"), QStringLiteral("v")};
    if (parseSenderInfo(text, &info)) {
        // XML turns blanks other than the space into spaces in attributes:
        // only printable texts come back unchanged.
        const auto printable
            = [](const QString& t) { return std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.isPrint(); }); };
        SenderInfo back;
        if (printable(info.productName) && printable(info.manufacturer) && printable(info.version))
            check(parseSenderInfo(senderInfoXml(info), &back) && back.productName == info.productName
                      && back.manufacturer == info.manufacturer && back.version == info.version,
                  "sender information that reads back otherwise");
    } else {
        check(info.productName == QLatin1String("p"), "refused sender information changed the output");
    }

    QString machine = QStringLiteral("untouched");
    QString source = QStringLiteral("untouched");
    if (splitFullName(text, &machine, &source))
        check(!machine.contains(QLatin1Char('('))
                  && (text.endsWith(source + QLatin1Char(')')) || text.endsWith(source)),
              "full name parts that are not the text's");
    else
        check(machine == QLatin1String("untouched") && source == QLatin1String("untouched"),
              "a refused full name changed the output");
    const QString full = fullName(machineNameOf(text), text);
    check(full.size() <= kMaxFullNameLength || full.size() - kMaxFullNameLength >= text.trimmed().size(),
          "a full name left too long");

    unescapeInstanceName(text);

    QString host = QStringLiteral("untouched");
    quint16 port = 7;
    if (parseUrl(text, &host, &port)) {
        check(!host.isEmpty() && port >= 1, "an address without host or port");
        QString host2;
        quint16 port2 = 0;
        check(parseUrl(makeUrl(host, port), &host2, &port2) && port2 == port, "an address that reads back otherwise");
    } else {
        check(host == QLatin1String("untouched") && port == 7, "a refused address changed the output");
    }
    return 0;
}
