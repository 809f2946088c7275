/*
 * Builds small documents in memory as byte arrays, which writeBytes can then put on disk for a
 * test. The zip and compound file writers lay out their records with the little-endian helpers
 * put16 and put32. pptx and odp only compose entries and hand them to zipOf, while compoundFileOf
 * and pdf fill in their own tables. In the zip and the PDF an offset is the size of the output so
 * far, so it must be read before the bytes it points at are appended.
 */
#pragma once
// Presentation files and their look-alikes for the tests, written byte by
// byte here: zip archives (entries stored as they are) with the entries of
// a PPTX, an ODP, a Keynote deck, a Word or an OpenDocument text; OLE2
// compound files with named streams (a PPT, a Word 97 document); a PDF of
// one page of text.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <utility>

namespace tolv::test {

using Entries = QList<std::pair<QByteArray, QByteArray>>; // name, content

inline void put16(QByteArray& out, quint16 v)
{
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}

inline void put32(QByteArray& out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xff));
}

// The CRC-32 of zip archives, bit by bit.
inline quint32 crcOf(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        // Through uchar, as a plain char of 0x80 or more may be negative and would spread ones
        // over the upper bits.
        crc ^= quint32(uchar(c));
        // The mask 0u - (crc & 1u) is all ones for an odd crc and zero for an even one, so the
        // polynomial is applied only when a one is shifted out.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A zip archive of the entries in order, each stored.
inline QByteArray zipOf(const Entries& entries)
{
    QByteArray out;
    // Grows beside the entries and follows the last one. For one entry "a" with content "b" the
    // local part takes 30 + 1 + 1 = 32 bytes, the directory 46 + 1 = 47 and the end record 22.
    QByteArray directory;
    for (const auto& [name, content] : entries) {
        const quint32 crc = crcOf(content);
        const quint32 offset = quint32(out.size());
        put32(out, 0x04034b50);
        for (quint16 v : {quint16(10), quint16(0), quint16(0), quint16(0), quint16(0)})
            put16(out, v);
        put32(out, crc);
        // Written twice, as packed and as unpacked size, which are equal for a stored entry.
        put32(out, quint32(content.size()));
        put32(out, quint32(content.size()));
        put16(out, quint16(name.size()));
        put16(out, 0);
        out += name + content;
        put32(directory, 0x02014b50);
        for (quint16 v : {quint16(20), quint16(10), quint16(0), quint16(0), quint16(0), quint16(0)})
            put16(directory, v);
        put32(directory, crc);
        put32(directory, quint32(content.size()));
        put32(directory, quint32(content.size()));
        put16(directory, quint16(name.size()));
        for (int i = 0; i < 4; ++i)
            put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory += name;
    }
    // Read before the directory is appended, since the end record has to give its start.
    const quint32 at = quint32(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(entries.size()));
    put16(out, quint16(entries.size()));
    put32(out, quint32(directory.size()));
    put32(out, at);
    put16(out, 0);
    return out;
}

// An OLE2 compound file of 512-byte sectors whose directory holds the
// root and one stream entry (of no data) per name.
inline QByteArray compoundFileOf(const QList<QString>& streams)
{
    const int perSector = 4;
    // Rounds up, with one entry added for the root: 3 streams give (3 + 1 + 3) / 4 = 1 sector, 4
    // streams give 2. The single table sector has 128 places, one of them its own, so at most 127
    // directory sectors, or 507 streams, fit.
    const int directorySectors = int((streams.size() + 1 + perSector - 1) / perSector);
    QByteArray header(512, '\0');
    header.replace(0, 8, QByteArray::fromHex("d0cf11e0a1b11ae1"));
    auto set16 = [&header](int at, quint16 v) {
        header[at] = char(v & 0xff);
        header[at + 1] = char(v >> 8);
    };
    auto set32 = [&header](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = char((v >> (8 * i)) & 0xff);
    };
    set16(0x18, 0x3e);
    set16(0x1a, 3);
    set16(0x1c, 0xfffe);
    set16(0x1e, 9);
    set16(0x20, 6);
    set32(0x2c, 1); // one sector of the allocation table: sector 0
    set32(0x30, 1); // the directory starts at sector 1
    set32(0x3c, 0xfffffffe);
    set32(0x44, 0xfffffffe);
    // 109 places of four bytes from 0x4c on end exactly at byte 512. The first names sector 0, the
    // rest are marked free.
    for (int i = 0; i < 109; ++i)
        set32(0x4c + 4 * i, i == 0 ? 0 : 0xffffffff);
    QByteArray fat;
    put32(fat, 0xfffffffd); // sector 0: the table itself
    // Directory sector s is sector s + 1 of the file, so its link is s + 2, and the last one ends
    // the chain.
    for (int s = 0; s < directorySectors; ++s)
        put32(fat, s + 1 < directorySectors ? quint32(s + 2) : 0xfffffffe);
    while (fat.size() < 512)
        put32(fat, 0xffffffff);
    QByteArray directory;
    const auto entry = [&directory](const QString& name, char type) {
        QByteArray e(128, '\0');
        for (int i = 0; i < name.size() && i < 31; ++i) {
            e[2 * i] = char(name.at(i).unicode() & 0xff);
            e[2 * i + 1] = char(name.at(i).unicode() >> 8);
        }
        // The length in bytes with the closing null: "Root Entry" has 10 characters, which gives
        // 22.
        const quint16 bytes = quint16(2 * (name.size() + 1));
        e[64] = char(bytes & 0xff);
        e[65] = char(bytes >> 8);
        e[66] = type;
        // No entry has a left, right or child link, not even the root. The streams are found by
        // reading through the directory, not by walking a tree from the root.
        for (int at : {68, 72, 76})
            for (int i = 0; i < 4; ++i)
                e[at + i] = char(0xff);
        directory += e;
    };
    entry(QStringLiteral("Root Entry"), 5);
    for (const QString& name : streams)
        entry(name, 2);
    while (directory.size() % 512 != 0)
        directory += QByteArray(128, '\0');
    return header + fat + directory;
}

// The content types of a PPTX (PPSX: the slide show's).
inline QByteArray contentTypes(bool show = false)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
                      "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Override "
                      "PartName=\"/ppt/presentation.xml\" ContentType=\"application/"
                      "vnd.openxmlformats-officedocument.presentationml.")
        + (show ? "slideshow" : "presentation") + ".main+xml\"/></Types>";
}

// The entries in more follow the two fixed ones and replace nothing, so a name given again appears
// twice.
inline QByteArray pptx(const Entries& more = {}, bool show = false)
{
    Entries entries{{"[Content_Types].xml", contentTypes(show)},
                    {"ppt/presentation.xml", "<?xml version=\"1.0\"?><p:presentation "
                                             "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/"
                                             "main\"/>"}};
    return zipOf(entries + more);
}

// The page goes in unescaped, so it must be well-formed XML and keep to the prefixes declared
// here.
inline QByteArray odpContent(const QByteArray& page)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
           "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
           "<office:body><office:presentation><draw:page draw:name=\"p1\">"
        + page + "</draw:page></office:presentation></office:body></office:document-content>";
}

// The type goes into both mimetype and the manifest while the content stays a presentation's. As
// mimetype comes first and is stored, its text starts at byte 30 + 8 = 38.
inline QByteArray odp(const QByteArray& page = QByteArray(), const Entries& more = {},
                      const QByteArray& type = "application/vnd.oasis.opendocument.presentation")
{
    Entries entries{{"mimetype", type},
                    {"content.xml", odpContent(page)},
                    {"META-INF/manifest.xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest:manifest "
                     "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
                     "manifest:version=\"1.2\"><manifest:file-entry manifest:full-path=\"/\" "
                     "manifest:media-type=\""
                         + type + "\"/></manifest:manifest>"}};
    return zipOf(entries + more);
}

// A PDF of one page that reads "ACCOUNT 1234".
inline QByteArray pdf()
{
    const QByteArray text = "BT /F1 48 Tf 72 600 Td (ACCOUNT 1234) Tj ET";
    // An object's number is its place in this list plus one, and the references rely on it: the
    // page names 4 as its contents and 5 as its font.
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> "
        ">> >>",
        "<< /Length " + QByteArray::number(text.size()) + " >>\nstream\n" + text + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets.append(out.size());
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype table = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Each line must be exactly 20 bytes, ten digits and ten more characters, because readers
    // compute an entry's place from its number.
    for (qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(table) + "\n%%EOF\n";
    return out;
}

// False when the file cannot be opened or takes fewer bytes than given. An existing file is
// replaced; the folder must exist.
inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace tolv::test
