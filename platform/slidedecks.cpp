/*
 * Recognises presentations from their bytes and copies zip-based ones without their outside links.
 * Both jobs start from readZipDirectory, whose entry list is then resolved against the local
 * headers by dataOffset and unpacked by readZipEntry. kindOf decides from that list and turns to
 * hasCompoundStream when there is no readable zip directory. writeWithoutFileLinks checks every
 * entry before it writes a byte, then passes each XML part through filterPart and emits local
 * headers and data while the new directory grows in memory. Nothing is kept between calls, but
 * each read moves the device's position, so the source must be seekable and used by one caller at
 * a time.
 */
#include "platform/slidedecks.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace tolv::platform::decks {

namespace {

constexpr quint32 kEndSignature = 0x06054b50;
constexpr quint32 kCentralSignature = 0x02014b50;
constexpr quint32 kLocalSignature = 0x04034b50;
// The fixed part of the end record. A comment of up to kMaxComment bytes may follow, its length
// being a 16-bit field.
constexpr qint64 kEndBytes = 22;
constexpr qint64 kMaxComment = 0xffff;
constexpr int kMaxEntries = 0xffff;
constexpr int kMaxNameBytes = 1024;
constexpr qint64 kMaxPartBytes = qint64(64) * 1024 * 1024;
// What a copy inflates of its XML parts in all.
constexpr qint64 kMaxInflatedBytes = qint64(512) * 1024 * 1024;
constexpr qint64 kMaxMimetypeBytes = 256;
constexpr int kMaxDirectorySectors = 65536;

// Joins the bytes by hand, so neither the host's byte order nor the alignment of p matters: 0x50
// 0x4b gives 0x4b50. The uchar casts keep bytes from 0x80 up from turning negative. The caller has
// checked that the bytes are there.
quint16 le16(const char* p)
{
    return quint16(uchar(p[0]) | (uchar(p[1]) << 8));
}

quint32 le32(const char* p)
{
    // Each byte is widened before its shift; a top byte of 0x80 or more shifted by 24 as an int
    // would run into the sign bit.
    return quint32(uchar(p[0])) | (quint32(uchar(p[1])) << 8) | (quint32(uchar(p[2])) << 16)
        | (quint32(uchar(p[3])) << 24);
}

void put16(QByteArray& out, quint16 v)
{
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}

void put32(QByteArray& out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xff));
}

// Exactly size bytes at offset, within the device.
bool readAt(QIODevice& device, qint64 offset, qint64 size, QByteArray* out)
{
    // Compares with what is left rather than adding offset and size, so no sum can overflow: on a
    // 100-byte device, 20 bytes at 90 fail because 20 > 10. A negative offset fails here too,
    // which hasCompoundStream relies on for its special sector numbers.
    if (offset < 0 || size < 0 || offset > device.size() || size > device.size() - offset)
        return false;
    if (!device.seek(offset))
        return false;
    *out = device.read(size);
    // A device may return fewer bytes than asked; callers index into the result without looking
    // again, so a short read is a failure.
    return out->size() == size;
}

bool hasEntry(const QList<ZipEntry>& entries, const char* name)
{
    for (const ZipEntry& entry : entries) {
        if (entry.name == name)
            return true;
    }
    return false;
}

const ZipEntry* findEntry(const QList<ZipEntry>& entries, const char* name)
{
    // The pointer leads into the caller's list and holds while that list is unchanged. Of entries
    // with the same name the first is taken.
    for (const ZipEntry& entry : entries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

// Where an entry's data starts: after its local header, whose name must be
// the directory's.
bool dataOffset(QIODevice& device, const ZipEntry& entry, qint64* offset)
{
    QByteArray head;
    if (!readAt(device, entry.localOffset, 30, &head) || le32(head.constData()) != kLocalSignature)
        return false;
    // The lengths are taken from the local header because its extra field may differ in length
    // from the directory's. With localOffset 100, a 20-byte name and no extra field, the data
    // starts at 150.
    const quint16 nameBytes = le16(head.constData() + 26);
    const quint16 extraBytes = le16(head.constData() + 28);
    QByteArray name;
    if (!readAt(device, qint64(entry.localOffset) + 30, nameBytes, &name) || name != entry.name)
        return false;
    *offset = qint64(entry.localOffset) + 30 + nameBytes + extraBytes;
    // The packed data must end within the device as well, so callers can take the offset and
    // packedSize together.
    return *offset <= device.size() && qint64(entry.packedSize) <= device.size() - *offset;
}

bool inflateRaw(const QByteArray& packed, qint64 size, QByteArray* out)
{
    // The buffer has exactly the size the directory claims, which caps the output: a stream that
    // holds more cannot reach Z_STREAM_END, and one that holds less fails the total_out
    // comparison.
    out->resize(qsizetype(size));
    z_stream stream{};
    // Negative window bits select raw deflate data, since a zip entry carries no zlib header or
    // checksum of its own.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out->data());
    stream.avail_out = uInt(size);
    const int code = inflate(&stream, Z_FINISH);
    const bool whole = code == Z_STREAM_END && stream.total_out == uLong(size);
    inflateEnd(&stream);
    return whole;
}

bool deflateRaw(const QByteArray& bytes, QByteArray* out)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    // deflateBound gives room for the worst case, so the single deflate call with Z_FINISH can
    // complete. The buffer is cut to the bytes really produced afterwards.
    out->resize(qsizetype(deflateBound(&stream, uLong(bytes.size()))));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out->data());
    stream.avail_out = uInt(out->size());
    const int code = deflate(&stream, Z_FINISH);
    out->resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return code == Z_STREAM_END;
}

quint32 crcOf(const QByteArray& bytes)
{
    // The inner call yields the checksum's starting value. A zip's CRC covers the unpacked bytes,
    // so pass those and not the packed ones.
    return quint32(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

// --- links --------------------------------------------------------------------

// The attributes of an OpenDocument part that name something to load or
// read: links of every kind (xlink:href, and the other hrefs), form
// pictures, and DDE sources (an application, a file, an item).
bool isLinkAttribute(QStringView localName)
{
    // These are local names, compared with case, so an attribute counts under whatever prefix the
    // document binds to its namespace.
    static const QStringList names{QStringLiteral("href"),           QStringLiteral("image-data"),
                                   QStringLiteral("dde-application"), QStringLiteral("dde-topic"),
                                   QStringLiteral("dde-item"),        QStringLiteral("src")};
    return names.contains(localName.toString());
}

// Whether a link names an entry of the archive (or a folder of entries),
// or only a place in the document itself.
bool namesEntry(const QString& link, const QSet<QString>& entries, const QSet<QString>& folders)
{
    QString text = link.trimmed();
    // An empty link or a bare fragment such as "#page2" reads nothing, so it is kept without a
    // lookup.
    if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
        return true;
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (const QRegularExpressionMatch match = scheme.match(text); match.hasMatch()) {
        // The office's own names of entries in the package.
        const QString word = match.captured(0).toLower();
        if (word != QLatin1String("vnd.sun.star.package:") && word != QLatin1String("vnd.sun.star.graphicobject:"))
            return false;
        // This form is accepted without a lookup, while the package form loses its prefix and is
        // checked below like a relative path.
        if (word == QLatin1String("vnd.sun.star.graphicobject:"))
            return true;
        text = text.mid(match.capturedLength());
    }
    if (text.startsWith(QLatin1Char('/')) || text.contains(QLatin1Char('\\')))
        return false;
    // The fragment goes before the lookup, since entry names do not include it: "Object 1#x" is
    // looked up as "Object 1".
    const qsizetype cut = text.indexOf(QLatin1Char('#'));
    if (cut >= 0)
        text.truncate(cut);
    // Rebuilds the path without empty and "." segments, so "./Object 1/" becomes "Object 1", which
    // matches as a folder. A ".." is refused wherever it stands, even if the path would end inside
    // the archive again.
    QStringList parts;
    for (const QString& part : text.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return false;
        if (part != QLatin1String("."))
            parts.append(part);
    }
    const QString name = parts.join(QLatin1Char('/'));
    // An empty name here comes from a link such as "./", which points at the package itself.
    return name.isEmpty() || entries.contains(name) || folders.contains(name);
}

// OpenDocument drops single attributes and keeps their element; Relationships drops the whole
// Relationship element.
enum class Rule { OpenDocument, Relationships };

// One XML part written again without its links outside the archive. False
// for a part that is not well-formed or brings a document type or an
// entity reference.
bool filterPart(const QByteArray& bytes, Rule rule, const QSet<QString>& entries, const QSet<QString>& folders,
                QByteArray* out, int* dropped)
{
    // Pumps tokens from the reader to the writer, leaving out what the rule drops. *out is set
    // only at the end, but *dropped may already have grown when the call fails, so the caller
    // passes a counter for this one part.
    QXmlStreamReader reader(bytes);
    QByteArray written;
    QXmlStreamWriter writer(&written);
    // Added indentation would put whitespace between elements, where it can count as text of the
    // document.
    writer.setAutoFormatting(false);
    int skipping = 0; // depth inside a dropped element
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        switch (token) {
        case QXmlStreamReader::StartDocument:
            // The version is empty when the part has no XML declaration; the copy then gets none
            // either.
            if (reader.documentVersion().isEmpty())
                break;
            if (reader.isStandaloneDocument())
                writer.writeStartDocument(reader.documentVersion().toString(), true);
            else
                writer.writeStartDocument(reader.documentVersion().toString());
            break;
        case QXmlStreamReader::StartElement: {
            // While skipping, starts and ends are only counted. A dropped Relationship sets 1, a
            // child raises it to 2, the child's end lowers it to 1 and its own end to 0, so that
            // end tag is swallowed too and writing resumes after it.
            if (skipping > 0) {
                ++skipping;
                break;
            }
            const QXmlStreamAttributes attributes = reader.attributes();
            if (rule == Rule::Relationships && reader.name() == QLatin1String("Relationship")) {
                const QString target = attributes.value(QLatin1String("Target")).toString();
                const bool outside
                    = attributes.value(QLatin1String("TargetMode")).compare(QLatin1String("External"),
                                                                            Qt::CaseInsensitive)
                        == 0
                    || QRegularExpression(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:")).match(target).hasMatch();
                if (outside) {
                    ++*dropped;
                    skipping = 1;
                    break;
                }
            }
            writer.writeStartElement(reader.qualifiedName().toString());
            // The reader reports namespace declarations apart from the attributes. They are
            // written back as plain attributes under their first prefixes, so the qualified names
            // used here and in attribute values still resolve.
            for (const QXmlStreamNamespaceDeclaration& space : reader.namespaceDeclarations()) {
                const QString prefix = space.prefix().toString();
                writer.writeAttribute(prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix,
                                      space.namespaceUri().toString());
            }
            for (const QXmlStreamAttribute& attribute : attributes) {
                if (rule == Rule::OpenDocument && isLinkAttribute(attribute.name())
                    && !namesEntry(attribute.value().toString(), entries, folders)) {
                    ++*dropped;
                    continue;
                }
                writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (skipping > 0)
                --skipping;
            else
                writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (skipping > 0)
                break;
            if (reader.isCDATA())
                writer.writeCDATA(reader.text().toString());
            else
                writer.writeCharacters(reader.text().toString());
            break;
        case QXmlStreamReader::Comment:
            if (skipping == 0)
                writer.writeComment(reader.text().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (skipping == 0)
                writer.writeProcessingInstruction(reader.processingInstructionTarget().toString(),
                                                  reader.processingInstructionData().toString());
            break;
        // A document type can define entities whose content this filter would not examine.
        // Predefined ones such as &amp; are unaffected: the reader delivers them as Characters.
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return false;
        case QXmlStreamReader::Invalid:
            return false;
        default:
            break;
        }
    }
    if (reader.hasError())
        return false;
    writer.writeEndDocument();
    *out = written;
    return true;
}

bool isXmlPart(const QByteArray& name, Kind kind)
{
    if (kind == Kind::PowerPointXml)
        return name.endsWith(".rels");
    return name.endsWith(".xml") || name.endsWith(".rdf");
}

} // namespace

bool readZipDirectory(QIODevice& device, QList<ZipEntry>* entries)
{
    const qint64 size = device.size();
    if (size < kEndBytes)
        return false;
    // The end record, searched from the end over the longest comment.
    const qint64 tail = std::min(size, kEndBytes + kMaxComment);
    QByteArray end;
    if (!readAt(device, size - tail, tail, &end))
        return false;
    qsizetype at = -1;
    for (qsizetype i = end.size() - kEndBytes; i >= 0; --i) {
        // The signature's bytes can also occur by chance or within a comment, so the comment
        // length must fit in what follows. In a 100-byte archive without a comment the search
        // starts at 78, and 78 + 22 + 0 is 100, which fits.
        if (le32(end.constData() + i) == kEndSignature
            && qint64(i) + kEndBytes + le16(end.constData() + i + 20) <= end.size()) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return false;
    const char* record = end.constData() + at;
    const quint16 disk = le16(record + 4);
    const quint16 directoryDisk = le16(record + 6);
    const quint16 onDisk = le16(record + 8);
    const quint16 total = le16(record + 10);
    const quint32 directoryBytes = le32(record + 12);
    const quint32 directoryOffset = le32(record + 16);
    // One disk, and no zip64 (whose fields say 0xffff or 0xffffffff here).
    if (disk != 0 || directoryDisk != 0 || onDisk != total || total == 0xffff || directoryOffset == 0xffffffff
        || directoryBytes == 0xffffffff)
        return false;
    // Turns the position in the tail into one in the file. For 70000 bytes the tail is 65557 long
    // and starts at 4443; a record found at 65535 lies at 69978, and the directory must end by
    // there.
    const qint64 endOffset = size - tail + at;
    if (qint64(directoryOffset) + directoryBytes > endOffset)
        return false;
    QByteArray directory;
    if (!readAt(device, directoryOffset, directoryBytes, &directory))
        return false;
    // Gathered aside, so *entries keeps its old value when a later record is refused.
    QList<ZipEntry> read;
    qsizetype p = 0;
    for (int i = 0; i < total; ++i) {
        // The 46 fixed bytes must be present before any field is read; the variable part is
        // checked once its lengths are known.
        if (i >= kMaxEntries || directory.size() - p < 46 || le32(directory.constData() + p) != kCentralSignature)
            return false;
        const char* h = directory.constData() + p;
        ZipEntry entry;
        entry.flags = le16(h + 8);
        entry.method = le16(h + 10);
        entry.time = le16(h + 12);
        entry.date = le16(h + 14);
        entry.crc = le32(h + 16);
        entry.packedSize = le32(h + 20);
        entry.size = le32(h + 24);
        const quint16 nameBytes = le16(h + 28);
        const quint16 extraBytes = le16(h + 30);
        const quint16 commentBytes = le16(h + 32);
        entry.localOffset = le32(h + 42);
        // The step to the next record: a 20-byte name with no extra field or comment makes 66
        // bytes. Leaving out any of the three lengths would misplace every later record.
        const qsizetype whole = 46 + qsizetype(nameBytes) + extraBytes + commentBytes;
        if (nameBytes == 0 || nameBytes > kMaxNameBytes || directory.size() - p < whole)
            return false;
        if (entry.packedSize == 0xffffffff || entry.size == 0xffffffff || entry.localOffset == 0xffffffff)
            return false;
        // Local headers come before the directory. Whether the data itself fits is left to
        // dataOffset, which knows the local header's lengths.
        if (qint64(entry.localOffset) >= directoryOffset)
            return false;
        entry.name = directory.mid(p + 46, nameBytes);
        read.append(entry);
        p += whole;
    }
    *entries = read;
    return true;
}

bool readZipEntry(QIODevice& device, const ZipEntry& entry, qint64 maxBytes, QByteArray* bytes)
{
    // The claimed size is tested before anything is read or allocated. It binds afterwards too,
    // since inflateRaw yields exactly that many bytes or fails.
    if ((entry.flags & 1) != 0 || qint64(entry.size) > maxBytes)
        return false; // encrypted, or too large
    qint64 offset = 0;
    if (!dataOffset(device, entry, &offset))
        return false;
    QByteArray packed;
    if (!readAt(device, offset, entry.packedSize, &packed))
        return false;
    QByteArray data;
    if (entry.method == 0) {
        // Stored data is its own unpacked form, so two different sizes mean a contradictory entry.
        if (entry.packedSize != entry.size)
            return false;
        data = packed;
    } else if (entry.method == 8) {
        if (!inflateRaw(packed, entry.size, &data))
            return false;
    } else {
        return false;
    }
    if (crcOf(data) != entry.crc)
        return false;
    *bytes = data;
    return true;
}

bool hasCompoundStream(QIODevice& device, const QString& name)
{
    QByteArray header;
    // The header is 512 bytes whatever the sector size, and a compound file is known by its first
    // eight bytes.
    if (!readAt(device, 0, 512, &header) || !header.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")))
        return false;
    const char* h = header.constData();
    // The sector size as a power of two: 9 gives 512 bytes and 128 table words a sector, 12 gives
    // 4096 and 1024.
    const quint16 shift = le16(h + 0x1e);
    if (shift != 9 && shift != 12)
        return false;
    const qint64 sectorBytes = qint64(1) << shift;
    const quint32 perSector = quint32(sectorBytes / 4);
    const quint32 fatSectors = le32(h + 0x2c);
    const qint64 size = device.size();
    const qint64 sectors = size / sectorBytes; // an upper bound of the file's sectors
    if (fatSectors == 0 || qint64(fatSectors) > sectors)
        return false;
    constexpr quint32 kLastSector = 0xfffffffa;
    // Sector 0 follows the header, which takes up one sector's width, hence the added one: with
    // 512-byte sectors, sector 3 starts at 2048. Marker values give -1, which readAt refuses.
    const auto sectorOffset = [&](quint32 sector) -> qint64 {
        return sector > kLastSector ? -1 : (qint64(sector) + 1) * sectorBytes;
    };
    // The sectors of the allocation table: 109 in the header, the rest in
    // the chain of its extension.
    QList<quint32> fat;
    for (quint32 i = 0; i < 109 && quint32(fat.size()) < fatSectors; ++i)
        fat.append(le32(h + 0x4c + 4 * i));
    quint32 extension = le32(h + 0x44);
    // No chain is longer than the file has sectors: a longer one loops.
    const qint64 maxWalk = std::min<qint64>(kMaxDirectorySectors, sectors);
    int hops = 0;
    // The last word of each extension sector names the next one, so a 512-byte sector lists 127
    // table sectors. With 200 in all, 109 come from the header and 91 from one extension sector.
    while (quint32(fat.size()) < fatSectors) {
        QByteArray block;
        if (++hops > maxWalk || !readAt(device, sectorOffset(extension), sectorBytes, &block))
            return false;
        for (quint32 i = 0; i + 1 < perSector && quint32(fat.size()) < fatSectors; ++i)
            fat.append(le32(block.constData() + 4 * i));
        extension = le32(block.constData() + 4 * (perSector - 1));
    }
    // Follows the chain by one sector, reading a single word from the device rather than holding
    // the whole table. With 512-byte sectors, sector 300 is word 44 of table sector 2, at byte
    // 176. The sector is passed by value, so the loop below may hand in its own variable as the
    // result.
    const auto next = [&](quint32 sector, quint32* after) {
        const quint32 index = sector / perSector;
        QByteArray word;
        if (index >= quint32(fat.size())
            || !readAt(device, sectorOffset(fat.at(index)) + 4 * qint64(sector % perSector), 4, &word))
            return false;
        *after = le32(word.constData());
        return true;
    };
    // The directory's chain: 128-byte entries, each a name of UTF-16 code
    // units, its length in bytes with the ending zero, and a type (2: a
    // stream).
    constexpr quint32 kEndOfChain = 0xfffffffe;
    quint32 sector = le32(h + 0x30);
    for (int walked = 0; sector != kEndOfChain; ++walked) {
        QByteArray block;
        // The walk limit ends a chain that loops back on itself, which would otherwise never reach
        // its end mark.
        if (walked >= maxWalk || !readAt(device, sectorOffset(sector), sectorBytes, &block))
            return false;
        // Entries are scanned in a row without following the storage tree, so a stream of that
        // name counts in whichever storage it lies.
        for (qint64 at = 0; at + 128 <= sectorBytes; at += 128) {
            const char* entry = block.constData() + at;
            const quint16 nameBytes = le16(entry + 64);
            if (uchar(entry[66]) != 2 || nameBytes < 2 || nameBytes > 64 || nameBytes % 2 != 0)
                continue;
            QString entryName;
            // Stops before the ending zero. "PowerPoint Document" has 19 characters and a length
            // of 40, so i runs from 0 to 36.
            for (int i = 0; i + 2 < nameBytes; i += 2)
                entryName.append(QChar(le16(entry + i)));
            if (entryName.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
        if (!next(sector, &sector))
            return false;
    }
    return false;
}

Kind kindOf(QIODevice& device)
{
    QList<ZipEntry> entries;
    // A readable zip directory settles that the file is an archive; the compound file test is not
    // tried after it.
    if (readZipDirectory(device, &entries)) {
        if (hasEntry(entries, "[Content_Types].xml") && hasEntry(entries, "ppt/presentation.xml"))
            return Kind::PowerPointXml;
        // A mimetype entry settles the matter: with any other content, even a trailing line break,
        // the result is None and the Keynote names are not looked at.
        if (const ZipEntry* mimetype = findEntry(entries, "mimetype")) {
            QByteArray type;
            if (readZipEntry(device, *mimetype, kMaxMimetypeBytes, &type)
                && type == "application/vnd.oasis.opendocument.presentation")
                return Kind::OpenDocument;
            return Kind::None;
        }
        if (hasEntry(entries, "Index/Document.iwa") || hasEntry(entries, "index.apxl")
            || hasEntry(entries, "index.apxl.gz"))
            return Kind::Keynote;
        return Kind::None;
    }
    if (hasCompoundStream(device, QStringLiteral("PowerPoint Document")))
        return Kind::PowerPoint97;
    return Kind::None;
}

QString suffix(Kind kind)
{
    // A new Kind needs a case here and in importFilter; without one both return an empty string.
    switch (kind) {
    case Kind::PowerPointXml: return QStringLiteral("pptx");
    case Kind::PowerPoint97: return QStringLiteral("ppt");
    case Kind::OpenDocument: return QStringLiteral("odp");
    case Kind::Keynote: return QStringLiteral("key");
    case Kind::None: break;
    }
    return QString();
}

QString importFilter(Kind kind)
{
    switch (kind) {
    case Kind::PowerPointXml: return QStringLiteral("Impress MS PowerPoint 2007 XML");
    case Kind::PowerPoint97: return QStringLiteral("MS PowerPoint 97");
    case Kind::OpenDocument: return QStringLiteral("impress8");
    case Kind::Keynote: return QStringLiteral("Apple Keynote");
    case Kind::None: break;
    }
    return QString();
}

bool canDropFileLinks(Kind kind)
{
    return kind == Kind::PowerPointXml || kind == Kind::OpenDocument;
}

bool writeWithoutFileLinks(QIODevice& from, Kind kind, QIODevice& to, int* dropped, QString* why)
{
    // The reason is optional for the caller, so a null why is passed over.
    const auto fail = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    int count = 0;
    if (!canDropFileLinks(kind))
        return fail(QStringLiteral("this kind of presentation cannot be rewritten"));
    QList<ZipEntry> entries;
    if (!readZipDirectory(from, &entries))
        return fail(QStringLiteral("the presentation is not a readable archive"));
    // Every entry's bytes its own (a zip bomb lists one entry's many times
    // over), and no more XML to inflate than a deck holds: the copy's work
    // and size are bounded by the file's.
    std::vector<std::pair<qint64, qint64>> spans; // local header to the end of the data
    qint64 inflated = 0;
    // Resolves every entry before the first write, so an unreadable or overlapping one is found
    // while the output is still empty.
    for (const ZipEntry& entry : std::as_const(entries)) {
        qint64 offset = 0;
        if (!dataOffset(from, entry, &offset))
            return fail(QStringLiteral("the entry %1 cannot be read").arg(QString::fromUtf8(entry.name)));
        spans.emplace_back(qint64(entry.localOffset), offset + qint64(entry.packedSize));
        // Adds up claimed sizes. The sum holds for the real work too, because readZipEntry refuses
        // a part that does not unpack to its claim.
        if (isXmlPart(entry.name, kind))
            inflated += entry.size;
    }
    // Once sorted by start, comparing neighbours finds any overlap: (0,100) and (80,150) fail as
    // 80 < 100, while (100,150) may follow. Two entries sharing a local header start at the same
    // place and fail as well.
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].first < spans[i - 1].second)
            return fail(QStringLiteral("the presentation's entries overlap"));
    }
    if (inflated > kMaxInflatedBytes)
        return fail(QStringLiteral("the presentation is too large"));
    QSet<QString> names;
    QSet<QString> folders;
    for (const ZipEntry& entry : std::as_const(entries)) {
        const QString name = QString::fromUtf8(entry.name);
        names.insert(name);
        // Records each leading folder, since archives need not list folders as entries: "Object
        // 1/Pictures/a.png" adds "Object 1" and "Object 1/Pictures". Links to embedded objects
        // name such folders.
        for (qsizetype slash = name.indexOf(QLatin1Char('/')); slash > 0;
             slash = name.indexOf(QLatin1Char('/'), slash + 1))
            folders.insert(name.left(slash));
    }
    const Rule rule = kind == Kind::PowerPointXml ? Rule::Relationships : Rule::OpenDocument;
    QByteArray directory;
    // Bytes put out so far, which is also the next local header's offset. It counts from zero, so
    // the output must be empty and at its start.
    qint64 written = 0;
    for (const ZipEntry& entry : std::as_const(entries)) {
        ZipEntry out = entry;
        // The flag that announces sizes in a record after the data must go, because the copy
        // writes no such record.
        out.flags = entry.flags & 0x0800; // the UTF-8 name flag; sizes now in the header
        QByteArray data;
        if (isXmlPart(entry.name, kind)) {
            QByteArray part;
            QByteArray filtered;
            if (!readZipEntry(from, entry, kMaxPartBytes, &part))
                return fail(QStringLiteral("the part %1 cannot be read").arg(QString::fromUtf8(entry.name)));
            int here = 0;
            if (!filterPart(part, rule, names, folders, &filtered, &here))
                return fail(QStringLiteral("the part %1 is not plain XML").arg(QString::fromUtf8(entry.name)));
            count += here;
            // A part that lost nothing keeps its packed bytes; the filtered text is then
            // discarded. For a changed part the method, CRC and both sizes must describe the new
            // data, or readers would reject it.
            if (here > 0) {
                if (!deflateRaw(filtered, &data))
                    return fail(QStringLiteral("the part %1 cannot be packed").arg(QString::fromUtf8(entry.name)));
                out.method = 8;
                out.crc = crcOf(filtered);
                out.size = quint32(filtered.size());
                out.packedSize = quint32(data.size());
            }
        }
        // Empty data means that the part was not rewritten, as deflate yields some bytes for any
        // input. An entry with no packed bytes, such as a folder, skips this and gets its header
        // alone.
        if (data.isEmpty() && out.packedSize > 0) {
            // Copied as it is, packed or not.
            if ((entry.flags & 1) != 0)
                return fail(QStringLiteral("the presentation is encrypted"));
            qint64 offset = 0;
            if (!dataOffset(from, entry, &offset) || !readAt(from, offset, entry.packedSize, &data))
                return fail(QStringLiteral("the entry %1 cannot be read").arg(QString::fromUtf8(entry.name)));
        }
        // Offsets in the directory are 32 bits wide, so the output up to the end of this entry
        // must stay within that range. The 30 is the local header without its name.
        if (written > std::numeric_limits<quint32>::max() - 30 - qint64(out.name.size()) - data.size())
            return fail(QStringLiteral("the presentation is too large"));
        QByteArray local;
        put32(local, kLocalSignature);
        put16(local, 20);
        put16(local, out.flags);
        put16(local, out.method);
        put16(local, out.time);
        put16(local, out.date);
        put32(local, out.crc);
        put32(local, out.packedSize);
        put32(local, out.size);
        put16(local, quint16(out.name.size()));
        // No extra field is carried over, so the data follows the name directly, in step with the
        // 30 + name length counted above.
        put16(local, 0);
        local += out.name;
        if (to.write(local) != local.size() || to.write(data) != data.size())
            return fail(QStringLiteral("the copy cannot be written"));
        put32(directory, kCentralSignature);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, out.flags);
        put16(directory, out.method);
        put16(directory, out.time);
        put16(directory, out.date);
        put32(directory, out.crc);
        put32(directory, out.packedSize);
        put32(directory, out.size);
        put16(directory, quint16(out.name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        // Must come before written grows, as it is this entry's own start. After a first entry
        // with a 19-byte name and 400 bytes of data, the second is recorded at 449.
        put32(directory, quint32(written));
        directory += out.name;
        written += local.size() + data.size();
    }
    QByteArray end;
    put32(end, kEndSignature);
    put16(end, 0);
    put16(end, 0);
    // The count fits 16 bits because readZipDirectory refuses a total of 0xffff. Every entry is
    // written, in the source's order, so the count is unchanged.
    put16(end, quint16(entries.size()));
    put16(end, quint16(entries.size()));
    put32(end, quint32(directory.size()));
    // The directory starts where the last entry's data ended, so it has to be written right after
    // the loop.
    put32(end, quint32(written));
    put16(end, 0);
    if (to.write(directory) != directory.size() || to.write(end) != end.size())
        return fail(QStringLiteral("the copy cannot be written"));
    // Reported on success alone; after a failure the caller's counter keeps its earlier value.
    if (dropped)
        *dropped = count;
    return true;
}

} // namespace tolv::platform::decks
