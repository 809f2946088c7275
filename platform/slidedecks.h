#pragma once
// What a presentation file is, read from its bytes, and a copy of it that
// names no other file: for the slides of a held presentation (one that a
// caller on the network without the API password named, slideexport.h),
// which are converted only when the file really is a presentation and never
// with anything the deck links to.
//
// - kindOf reads the kind from the bytes alone (never from the name):
//   - PowerPoint 2007 and later (PPTX, PPSX and their macro forms): a zip
//     archive holding "[Content_Types].xml" and "ppt/presentation.xml";
//   - PowerPoint 97 to 2003 (PPT, PPS): an OLE2 compound file whose
//     directory holds the stream "PowerPoint Document";
//   - an OpenDocument presentation (ODP): a zip archive whose "mimetype"
//     entry is exactly "application/vnd.oasis.opendocument.presentation";
//   - Keynote: a zip archive holding "Index/Document.iwa", "index.apxl" or
//     "index.apxl.gz".
//   Anything else is None: a PDF, text, a word processor's or spreadsheet's
//   file (a zip or compound file of another kind), a damaged archive.
// - suffix and importFilter: the file suffix and LibreOffice's import
//   filter of a kind, so that the converter reads the copy as that kind and
//   no other.
// - writeWithoutFileLinks writes a zip deck (PPTX or ODP) again with every
//   link to something outside it taken out: in an ODP's XML parts every
//   link attribute (xlink:href and the other hrefs, form image data, DDE
//   sources) that names no entry of the archive (an address, an absolute
//   path, a path climbing out with "..", a name the archive does not hold),
//   in a PPTX's relationship parts every relationship with an outside
//   target (TargetMode="External", or a target with a scheme), so that an
//   embedded or linked object, picture, sound, film or OLE link reads
//   nothing beside the deck. Entries it does not change are copied as they
//   are. A part that is not well-formed XML, or brings a document type
//   declaration or an entity reference, fails the copy. The other kinds
//   (PPT, Keynote) cannot be rewritten.
//
// The readers are bounded: archives of at most 65,535 entries and no zip64,
// entry names of at most 1,024 bytes, parts inflated to at most 64 MiB, a
// compound file's directory of at most 65,536 sectors, and no chain of
// sectors longer than the file has; everything outside the device's size
// is refused. writeWithoutFileLinks refuses archives whose entries share
// bytes (a zip bomb's way of listing one entry many times over) and those
// whose XML parts inflate to more than 512 MiB in all, so that a copy's work
// and size stay within the file's.
//
// Threads: functions without shared state; any thread, one device each.

#include <QtCore/QByteArray>
#include <QtCore/QIODevice>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tolv::platform::decks {

enum class Kind { None, PowerPointXml, PowerPoint97, OpenDocument, Keynote };

// The kind of the presentation in device (open for reading, random access).
Kind kindOf(QIODevice& device);
// "pptx", "ppt", "odp" or "key"; empty for None.
QString suffix(Kind kind);
// LibreOffice's import filter of the kind; empty for None.
QString importFilter(Kind kind);
// Whether writeWithoutFileLinks can rewrite decks of the kind.
bool canDropFileLinks(Kind kind);

// One entry of a zip archive's central directory.
struct ZipEntry {
    QByteArray name;
    quint16 flags = 0;
    quint16 method = 0; // 0 stored, 8 deflated
    quint16 time = 0;
    quint16 date = 0;
    quint32 crc = 0;
    quint32 packedSize = 0;
    quint32 size = 0;
    quint32 localOffset = 0;
};
// The central directory of the zip archive in device, in its order. False
// for anything that is not a zip archive within the bounds above.
bool readZipDirectory(QIODevice& device, QList<ZipEntry>* entries);
// The bytes of one entry, inflated, of at most maxBytes, their CRC checked.
bool readZipEntry(QIODevice& device, const ZipEntry& entry, qint64 maxBytes, QByteArray* bytes);
// Whether the OLE2 compound file in device has a stream of that name
// (compared without regard to case) in its directory.
bool hasCompoundStream(QIODevice& device, const QString& name);

// Writes the deck of the kind in `from` to `to` without its links to
// anything outside it, as described above; *dropped counts the links taken
// out. False with the reason in *why (the output is then incomplete).
bool writeWithoutFileLinks(QIODevice& from, Kind kind, QIODevice& to, int* dropped, QString* why);

} // namespace tolv::platform::decks
