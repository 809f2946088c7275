// What a presentation file is by its bytes, and the deck written again
// without its links to other files (tolv::platform::decks): the kind read
// by kindOf (a kind has its suffix and import filter, None has neither),
// the zip directory and its entries, the compound file's directory, and
// writeWithoutFileLinks under the OpenDocument and PowerPoint rules: a
// refusal leaves the count alone, a copy is a zip archive of the same
// entries in the same order, of the same kind, and written again it loses
// nothing more and reads the same.

#include "fuzz/fuzzsupport.h"
#include "platform/slidedecks.h"

#include <QtCore/QBuffer>

using namespace tolv::platform::decks;

namespace {

QList<ZipEntry> directoryOf(const QByteArray& bytes, bool* read)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QList<ZipEntry> entries;
    *read = readZipDirectory(buffer, &entries);
    return entries;
}

Kind kindOfBytes(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return kindOf(buffer);
}

// The copy without links; null when it was refused.
QByteArray rewritten(const QByteArray& bytes, Kind kind, int* dropped)
{
    QByteArray copy = bytes;
    QBuffer from(&copy);
    from.open(QIODevice::ReadOnly);
    QByteArray out;
    QBuffer to(&out);
    to.open(QIODevice::WriteOnly);
    QString why;
    *dropped = -1;
    if (!writeWithoutFileLinks(from, kind, to, dropped, &why)) {
        tolv::fuzz::check(*dropped == -1, "a refused copy counted links");
        tolv::fuzz::check(!why.isEmpty(), "a refused copy says no reason");
        return QByteArray();
    }
    tolv::fuzz::check(*dropped >= 0, "a copy counted no links");
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tolv::fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = tolv::fuzz::bytes(data, size);
    const Kind kind = kindOfBytes(input);
    tolv::fuzz::check(suffix(kind).isEmpty() == (kind == Kind::None), "a kind without a suffix");
    tolv::fuzz::check(importFilter(kind).isEmpty() == (kind == Kind::None), "a kind without an import filter");

    bool read = false;
    const QList<ZipEntry> entries = directoryOf(input, &read);
    QByteArray copy = input;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    for (const ZipEntry& entry : entries) {
        tolv::fuzz::check(!entry.name.isEmpty() && entry.name.size() <= 1024, "an entry name out of bounds");
        QByteArray content;
        if (readZipEntry(buffer, entry, 1 << 20, &content))
            tolv::fuzz::check(content.size() == qsizetype(entry.size), "an entry of another size than it says");
    }
    hasCompoundStream(buffer, QStringLiteral("PowerPoint Document"));

    for (const Kind rule : {Kind::OpenDocument, Kind::PowerPointXml}) {
        int dropped = 0;
        const QByteArray once = rewritten(input, rule, &dropped);
        if (once.isNull())
            continue;
        tolv::fuzz::check(read, "a copy of what is no archive");
        bool again = false;
        const QList<ZipEntry> out = directoryOf(once, &again);
        tolv::fuzz::check(again && out.size() == entries.size(), "the copy is not an archive of the same entries");
        for (qsizetype i = 0; i < out.size(); ++i)
            tolv::fuzz::check(out.at(i).name == entries.at(i).name, "the copy's entries changed");
        if (kind == rule)
            tolv::fuzz::check(kindOfBytes(once) == kind, "the copy is of another kind");
        int more = 0;
        const QByteArray twice = rewritten(once, rule, &more);
        tolv::fuzz::check(!twice.isNull() && more == 0, "a copy written again lost more links");
        tolv::fuzz::check(twice == once, "a copy written again is not the same");
    }
    return 0;
}
