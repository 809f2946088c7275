// Data-source cells shown in title fields, and the Mix lists and bind
// addresses of calls. The input's first line is a data format, its second a
// format type and the rest the cell's value; the whole input is also read as
// a Mix list and tested as an IP address. A format without a token comes
// back as it is; a refused Mix list says why and leaves the mask alone; an
// accepted one sets only bits 0 to 15.

#include "extras/dataformat.h"
#include "extras/extrashelpers.h"
#include "fuzz/fuzzsupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRegularExpression>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tolv::fuzz::quiet();
    new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv;
    const QString text = fuzz::text(data, size);
    const QString format = text.section(QLatin1Char('\n'), 0, 0);
    const QString type = text.section(QLatin1Char('\n'), 1, 1);
    const QString value = text.section(QLatin1Char('\n'), 2);

    const QString shown = extras::formatDataValue(format, type, value);
    static const QRegularExpression token(QStringLiteral("\\{0(?::[^{}]*)?\\}"));
    if (!format.isEmpty() && !format.contains(token))
        fuzz::check(shown == format, "a format without a token changed");
    for (const QString& word : extras::dataFormatTypes())
        extras::formatDataValue(format, word, value);

    quint32 mask = 0xdeadbeefu;
    QString error;
    if (extras::parseMixList(text, &mask, &error)) {
        fuzz::check(error.isEmpty(), "a Mix list read with a message");
        fuzz::check(mask != 0 && mask <= 0xffffu, "a Mix list beyond 0 to 15");
    } else {
        fuzz::check(!error.isEmpty(), "a refused Mix list without a message");
        fuzz::check(mask == 0xdeadbeefu, "a refused Mix list changed the mask");
    }

    static const QRegularExpression addressCharacters(QStringLiteral("^[0-9A-Fa-f.:]+$"));
    if (extras::isIpAddress(text))
        fuzz::check(text.trimmed().contains(addressCharacters), "an address with other characters");
    return 0;
}
