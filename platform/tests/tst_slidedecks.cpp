// What a presentation file is by its bytes, and the copy of a deck without
// its links to other files: real archives and compound files written by the
// test (a PPTX, a PPSX, an ODP, a Keynote deck, a PPT) against their
// look-alikes (a PDF, text, a Word document of both ages, an OpenDocument
// text, damaged archives), and decks whose objects, pictures, sections,
// DDE sources and relationships name files of this computer.
#include "platform/slidedecks.h"
#include "platform/tests/deckfiles.h"

#include <QBuffer>
#include <QTest>
#include <QXmlStreamReader>

using namespace tolv;
using namespace tolv::platform;
using decks::Kind;

namespace {

Kind kindOfBytes(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return decks::kindOf(buffer);
}

// The entries of an archive, inflated.
test::Entries entriesOf(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QList<decks::ZipEntry> directory;
    if (!decks::readZipDirectory(buffer, &directory))
        return {};
    test::Entries out;
    for (const decks::ZipEntry& entry : std::as_const(directory)) {
        QByteArray content;
        if (!decks::readZipEntry(buffer, entry, 1 << 20, &content))
            return {};
        out.append({entry.name, content});
    }
    return out;
}

QByteArray entry(const test::Entries& entries, const QByteArray& name)
{
    for (const auto& [n, content] : entries) {
        if (n == name)
            return content;
    }
    return QByteArray();
}

// The deck written again without its links; null when that failed.
QByteArray withoutLinks(const QByteArray& deck, Kind kind, int* dropped, QString* why = nullptr)
{
    QByteArray copy = deck;
    QBuffer from(&copy);
    from.open(QIODevice::ReadOnly);
    QByteArray written;
    QBuffer to(&written);
    to.open(QIODevice::WriteOnly);
    QString reason;
    if (!decks::writeWithoutFileLinks(from, kind, to, dropped, &reason)) {
        if (why)
            *why = reason;
        return QByteArray();
    }
    return written;
}

// The values of every attribute whose local name is one of names.
QStringList attributeValues(const QByteArray& xml, const QStringList& names)
{
    QStringList values;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                if (names.contains(attribute.name().toString()))
                    values.append(attribute.value().toString());
            }
        }
    }
    return reader.hasError() ? QStringList{QStringLiteral("(not well-formed)")} : values;
}

// An archive whose directory lists its entry "content.xml" `times` times,
// each pointing at the same bytes (overlapping entries, as a zip bomb
// makes them), after the mimetype.
QByteArray overlapping(int times)
{
    const QByteArray stored = test::odp();
    QByteArray copy = stored;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QList<decks::ZipEntry> directory;
    if (!decks::readZipDirectory(buffer, &directory) || directory.size() < 2)
        return QByteArray();
    const auto central = [](const decks::ZipEntry& e) {
        QByteArray out;
        test::put32(out, 0x02014b50);
        for (quint16 v : {quint16(20), quint16(10), e.flags, e.method, e.time, e.date})
            test::put16(out, v);
        test::put32(out, e.crc);
        test::put32(out, e.packedSize);
        test::put32(out, e.size);
        test::put16(out, quint16(e.name.size()));
        for (int i = 0; i < 4; ++i)
            test::put16(out, 0);
        test::put32(out, 0);
        test::put32(out, e.localOffset);
        return out + e.name;
    };
    const qsizetype start = stored.indexOf(QByteArray::fromHex("504b0102"));
    QByteArray out = stored.left(start);
    QByteArray listing = central(directory.at(0));
    for (int i = 0; i < times; ++i)
        listing += central(directory.at(1));
    out += listing;
    const quint16 count = quint16(1 + times);
    test::put32(out, 0x06054b50);
    test::put16(out, 0);
    test::put16(out, 0);
    test::put16(out, count);
    test::put16(out, count);
    test::put32(out, quint32(listing.size()));
    test::put32(out, quint32(start));
    test::put16(out, 0);
    return out;
}

// An ODP whose parts say they inflate to more than a copy reads in all:
// nine parts of 60 MiB each (their bytes are a few, as a bomb's are).
QByteArray tooLargeWhenInflated()
{
    test::Entries entries{{"mimetype", "application/vnd.oasis.opendocument.presentation"}};
    for (int i = 0; i < 9; ++i)
        entries.append({"Object " + QByteArray::number(i + 1) + "/content.xml", "<x/>"});
    QByteArray bytes = test::zipOf(entries);
    // Each part's directory entry says 60 MiB, inflated from 4 stored bytes.
    qsizetype p = bytes.indexOf(QByteArray::fromHex("504b0102"));
    for (int i = 0; i < 10 && p >= 0; ++i) {
        const quint16 nameBytes = quint16(uchar(bytes[p + 28]) | (uchar(bytes[p + 29]) << 8));
        if (i > 0) {
            bytes[p + 10] = 8; // deflated
            const quint32 size = 60u << 20;
            for (int b = 0; b < 4; ++b)
                bytes[p + 24 + b] = char((size >> (8 * b)) & 0xff);
        }
        p = bytes.indexOf(QByteArray::fromHex("504b0102"), p + 46 + nameBytes);
    }
    return bytes;
}

// A device that counts its reads, so that a test sees how much a reader walked.
class CountingBuffer : public QBuffer {
public:
    using QBuffer::QBuffer;
    int reads = 0;

protected:
    qint64 readData(char* data, qint64 size) override
    {
        ++reads;
        return QBuffer::readData(data, size);
    }
};

} // namespace

class SlideDecksTest : public QObject {
    Q_OBJECT

private slots:
    void kindsByTheirBytes_data();
    void kindsByTheirBytes();
    void suffixesAndFilters();
    void entriesReadBack();
    void openDocumentLinksOutsideAreTakenOut();
    void powerPointRelationshipsOutsideAreTakenOut();
    void whatCannotBeRewrittenFails_data();
    void whatCannotBeRewrittenFails();
    void aLoopingCompoundDirectoryEnds();
};

void SlideDecksTest::kindsByTheirBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Kind>("kind");
    const QByteArray deck = test::pptx();
    QTest::newRow("PPTX") << deck << Kind::PowerPointXml;
    QTest::newRow("PPSX") << test::pptx({}, true) << Kind::PowerPointXml;
    QTest::newRow("ODP") << test::odp() << Kind::OpenDocument;
    QTest::newRow("Keynote") << test::zipOf({{"Index/Document.iwa", "x"}, {"Metadata/Properties.plist", "y"}})
                             << Kind::Keynote;
    QTest::newRow("Keynote 09") << test::zipOf({{"index.apxl.gz", "x"}}) << Kind::Keynote;
    QTest::newRow("PPT") << test::compoundFileOf({QStringLiteral("Current User"), QStringLiteral("PowerPoint Document")})
                         << Kind::PowerPoint97;
    QTest::newRow("PPT, a directory of two sectors")
        << test::compoundFileOf({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                                 QStringLiteral("e"), QStringLiteral("powerpoint document")})
        << Kind::PowerPoint97;
    QTest::newRow("a PDF") << test::pdf() << Kind::None;
    QTest::newRow("text") << QByteArray("SECRET-LINE-1 the quick brown fox\n") << Kind::None;
    QTest::newRow("nothing") << QByteArray() << Kind::None;
    QTest::newRow("a Word document") << test::zipOf({{"[Content_Types].xml", "<Types/>"},
                                                     {"word/document.xml", "<w:document/>"}})
                                     << Kind::None;
    QTest::newRow("Word 97") << test::compoundFileOf({QStringLiteral("WordDocument"), QStringLiteral("1Table")})
                             << Kind::None;
    QTest::newRow("an OpenDocument text")
        << test::odp(QByteArray(), {}, "application/vnd.oasis.opendocument.text") << Kind::None;
    QTest::newRow("an OpenDocument template")
        << test::odp(QByteArray(), {}, "application/vnd.oasis.opendocument.presentation-template") << Kind::None;
    QTest::newRow("a zip of something else") << test::zipOf({{"notes.txt", "SECRET"}}) << Kind::None;
    QTest::newRow("a PPTX cut short") << deck.left(deck.size() - 30) << Kind::None;
    QByteArray moved = deck;
    moved[moved.size() - 3] = char(0x7f); // the directory's offset beyond the file
    QTest::newRow("a directory outside the file") << moved << Kind::None;
    QTest::newRow("a PPT cut short")
        << test::compoundFileOf({QStringLiteral("PowerPoint Document")}).left(900) << Kind::None;
    QTest::newRow("a PDF before a deck") << test::pdf() + test::pptx() << Kind::None;
}

void SlideDecksTest::kindsByTheirBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Kind, kind);
    QCOMPARE(kindOfBytes(bytes), kind);
}

void SlideDecksTest::suffixesAndFilters()
{
    const QList<std::tuple<Kind, const char*, const char*>> table{
        {Kind::PowerPointXml, "pptx", "Impress MS PowerPoint 2007 XML"},
        {Kind::PowerPoint97, "ppt", "MS PowerPoint 97"},
        {Kind::OpenDocument, "odp", "impress8"},
        {Kind::Keynote, "key", "Apple Keynote"},
        {Kind::None, "", ""}};
    for (const auto& [kind, suffix, filter] : table) {
        QCOMPARE(decks::suffix(kind), QString::fromLatin1(suffix));
        QCOMPARE(decks::importFilter(kind), QString::fromLatin1(filter));
        QCOMPARE(decks::canDropFileLinks(kind), kind == Kind::PowerPointXml || kind == Kind::OpenDocument);
    }
}

void SlideDecksTest::entriesReadBack()
{
    const test::Entries entries{{"mimetype", "application/vnd.oasis.opendocument.presentation"},
                                {"Pictures/a.png", QByteArray(3000, 'p')},
                                {"empty", QByteArray()}};
    QCOMPARE(entriesOf(test::zipOf(entries)), entries);
    // A content whose check sum does not match is not read.
    QByteArray bytes = test::zipOf(entries);
    bytes[bytes.indexOf("pppp")] = 'q';
    QCOMPARE(entriesOf(bytes), test::Entries());
}

// An ODP whose objects, pictures, sections and DDE sources name files of
// this computer (and one an address): every one of those links goes, the
// links to its own entries stay, and so does everything else.
void SlideDecksTest::openDocumentLinksOutsideAreTakenOut()
{
    const QByteArray page
        = "<draw:frame><draw:object xlink:href=\"file:///home/someone/statement.pdf\" xlink:type=\"simple\"/></draw:frame>"
          "<draw:frame><draw:image xlink:href=\"/home/someone/photo.png\"/></draw:frame>"
          "<draw:frame><draw:image xlink:href=\"../../secret.png\"/></draw:frame>"
          "<draw:frame><draw:image xlink:href=\"beside.png\"/></draw:frame>"
          "<draw:frame><draw:image xlink:href=\"https://example.org/a.png\"/></draw:frame>"
          "<draw:frame><draw:image xlink:href=\"C:\\\\private\\\\a.png\"/></draw:frame>"
          "<draw:frame><draw:object xlink:href=\"./Object 1\"/></draw:frame>"
          "<draw:frame><draw:image xlink:href=\"Pictures/in.png\"/></draw:frame>"
          "<draw:frame><draw:image xlink:href=\"vnd.sun.star.Package:Pictures/in.png\"/></draw:frame>"
          "<draw:text-box><text:section text:name=\"s\"><text:section-source xlink:href=\"file:///etc/passwd\"/>"
          "</text:section><text:p>Kept &amp; shown</text:p></draw:text-box>"
          "<office:dde-source office:dde-application=\"soffice\" office:dde-topic=\"/home/someone/sheet.ods\" "
          "office:dde-item=\"A1\"/>";
    const test::Entries more{{"Pictures/in.png", QByteArray(100, 'i')},
                             {"Object 1/content.xml",
                              "<?xml version=\"1.0\"?><office:document-content "
                              "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                              "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><office:body><a "
                              "xlink:href=\"file:///home/someone/inner.pdf\"/></office:body></office:document-content>"},
                             {"Thumbnails/thumbnail.png", QByteArray(50, 't')}};
    const QByteArray deck = test::odp(page, more);
    int dropped = -1;
    const QByteArray copy = withoutLinks(deck, Kind::OpenDocument, &dropped);
    QVERIFY(!copy.isEmpty());
    QCOMPARE(kindOfBytes(copy), Kind::OpenDocument);
    const test::Entries before = entriesOf(deck);
    const test::Entries after = entriesOf(copy);
    QCOMPARE(after.size(), before.size());
    // The same entries in the same order, the mimetype first and stored.
    for (qsizetype i = 0; i < after.size(); ++i)
        QCOMPARE(after.at(i).first, before.at(i).first);
    QCOMPARE(copy.mid(30, 8), QByteArray("mimetype"));
    QCOMPARE(entry(after, "Pictures/in.png"), entry(before, "Pictures/in.png"));
    QCOMPARE(entry(after, "Thumbnails/thumbnail.png"), entry(before, "Thumbnails/thumbnail.png"));
    const QStringList links{QStringLiteral("href"), QStringLiteral("dde-application"), QStringLiteral("dde-topic"),
                            QStringLiteral("dde-item")};
    QCOMPARE(attributeValues(entry(after, "content.xml"), links),
             (QStringList{QStringLiteral("./Object 1"), QStringLiteral("Pictures/in.png"),
                          QStringLiteral("vnd.sun.star.Package:Pictures/in.png")}));
    QCOMPARE(attributeValues(entry(after, "Object 1/content.xml"), links), QStringList());
    // 6 pictures and objects, the section, three DDE attributes, the inner object.
    QCOMPARE(dropped, 11);
    // The rest of the part as it was: the text, its other attributes.
    QVERIFY(entry(after, "content.xml").contains("Kept &amp; shown"));
    QVERIFY(entry(after, "content.xml").contains("xlink:type=\"simple\""));
    QVERIFY(entry(after, "content.xml").contains("text:name=\"s\""));
    // A deck with no such link is copied with every entry as it was.
    dropped = -1;
    const QByteArray plain = test::odp("<draw:frame><draw:image xlink:href=\"Pictures/in.png\"/></draw:frame>",
                                       {{"Pictures/in.png", QByteArray(100, 'i')}});
    QCOMPARE(entriesOf(withoutLinks(plain, Kind::OpenDocument, &dropped)), entriesOf(plain));
    QCOMPARE(dropped, 0);
}

void SlideDecksTest::powerPointRelationshipsOutsideAreTakenOut()
{
    const QByteArray rels
        = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
          "Target=\"../media/image1.png\"/>"
          "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/oleObject\" "
          "Target=\"file:///home/someone/statement.pdf\" TargetMode=\"External\"/>"
          "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
          "Target=\"/home/someone/photo.png\" TargetMode=\"external\"/>"
          "<Relationship Id=\"rId4\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/video\" "
          "Target=\"file:///home/someone/film.mp4\"/>"
          "</Relationships>";
    const QByteArray slide = "<p:sld xmlns:p=\"p\" xmlns:r=\"r\"><p:oleObj r:id=\"rId2\" link=\"1\"/></p:sld>";
    const QByteArray deck = test::pptx({{"ppt/slides/slide1.xml", slide},
                                        {"ppt/slides/_rels/slide1.xml.rels", rels},
                                        {"ppt/media/image1.png", QByteArray(64, 'm')}});
    int dropped = -1;
    const QByteArray copy = withoutLinks(deck, Kind::PowerPointXml, &dropped);
    QVERIFY(!copy.isEmpty());
    QCOMPARE(dropped, 3);
    QCOMPARE(kindOfBytes(copy), Kind::PowerPointXml);
    const test::Entries after = entriesOf(copy);
    QCOMPARE(attributeValues(entry(after, "ppt/slides/_rels/slide1.xml.rels"), {QStringLiteral("Target")}),
             QStringList{QStringLiteral("../media/image1.png")});
    QCOMPARE(entry(after, "ppt/slides/slide1.xml"), slide);
    QCOMPARE(entry(after, "ppt/media/image1.png"), QByteArray(64, 'm'));
}

void SlideDecksTest::whatCannotBeRewrittenFails_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("a PPT") << test::compoundFileOf({QStringLiteral("PowerPoint Document")}) << Kind::PowerPoint97
                           << "this kind of presentation cannot be rewritten";
    QTest::newRow("a Keynote deck") << test::zipOf({{"index.apxl", "<x/>"}}) << Kind::Keynote
                                    << "this kind of presentation cannot be rewritten";
    QTest::newRow("no archive") << test::pdf() << Kind::OpenDocument << "the presentation is not a readable archive";
    QTest::newRow("a document type")
        << test::zipOf({{"mimetype", "application/vnd.oasis.opendocument.presentation"},
                        {"content.xml", "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM "
                                        "\"file:///etc/passwd\">]><x>&e;</x>"}})
        << Kind::OpenDocument << "the part content.xml is not plain XML";
    QTest::newRow("not well-formed") << test::odp("<draw:frame>") << Kind::OpenDocument
                                     << "the part content.xml is not plain XML";
    // A zip bomb's ways: one entry's bytes listed many times over, and parts
    // that inflate to more than a deck holds.
    QTest::newRow("an entry listed twice") << overlapping(2) << Kind::OpenDocument
                                           << "the presentation's entries overlap";
    QTest::newRow("an entry listed a thousand times")
        << overlapping(1000) << Kind::OpenDocument << "the presentation's entries overlap";
    QTest::newRow("parts too large inflated") << tooLargeWhenInflated() << Kind::OpenDocument
                                              << "the presentation is too large";
}

void SlideDecksTest::whatCannotBeRewrittenFails()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Kind, kind);
    QFETCH(QString, why);
    int dropped = -1;
    QString reason;
    QVERIFY(withoutLinks(bytes, kind, &dropped, &reason).isNull());
    QCOMPARE(reason, why);
    QCOMPARE(dropped, -1);
}

// A directory whose chain leads back to itself ends the reading, as does
// an allocation table that points past the file.
void SlideDecksTest::aLoopingCompoundDirectoryEnds()
{
    QByteArray looped = test::compoundFileOf({QStringLiteral("WordDocument")});
    // Sector 1 (the directory) follows itself.
    looped[512 + 4] = 1;
    looped[512 + 5] = looped[512 + 6] = looped[512 + 7] = 0;
    QCOMPARE(kindOfBytes(looped), Kind::None);
    QByteArray beyond = test::compoundFileOf({QStringLiteral("WordDocument")});
    beyond[512 + 4] = char(0x40);
    beyond[512 + 5] = char(0x42);
    beyond[512 + 6] = beyond[512 + 7] = 0;
    QCOMPARE(kindOfBytes(beyond), Kind::None);
    // The loop ends within as many sectors as the file has (this one three,
    // the header's beside), not after tens of thousands of reads: the check
    // runs where a caller adds a presentation.
    for (const QByteArray& bytes : {looped, test::compoundFileOf({QStringLiteral("PowerPoint Document")})}) {
        QByteArray copy = bytes;
        CountingBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        decks::hasCompoundStream(buffer, QStringLiteral("PowerPoint Document"));
        QVERIFY2(buffer.reads <= 16, qPrintable(QString::number(buffer.reads)));
    }
}

QTEST_GUILESS_MAIN(SlideDecksTest)
#include "tst_slidedecks.moc"
