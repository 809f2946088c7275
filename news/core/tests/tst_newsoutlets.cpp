// The outlet library: validation, the outlet JSON both ways, logos normalised
// to PNG of at most 256 pixels, look-up by id and name, the library's load
// and save in a temporary folder, named files that are no regular file, and
// outlets in the production's news JSON.
#include "news/core/library/outlets.h"
#include "news/core/library/tests/newspictures.h"
#include "news/core/newssettings.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace tolv::news;
using tolv::news::test::decoded;
using tolv::news::test::encoded;
using tolv::news::test::filled;

namespace {

// Checks outlets from the single record up to the production that carries them: validation, JSON
// read over a base, logo bytes, files on disk, look-up and merging. The helper outlet() leaves
// shape and logo at their defaults, so a slot sets just what it studies. The slots share no state;
// those that write to disk make a temporary folder of their own, which is deleted when the slot
// ends. A file named in JSON is opened only when the caller passes NamedFiles::Read, and several
// slots show one side or the other of that switch.
Outlet outlet(const QString& id, const QString& name, const QString& shortName = QString())
{
    Outlet o;
    o.id = id;
    o.name = name;
    o.shortName = shortName;
    return o;
}

} // namespace

class NewsOutletsTest : public QObject {
    Q_OBJECT

private slots:
    void validation_data();
    void validation();
    void newIdsHaveTheirForm();
    void readsOverBase_data();
    void readsOverBase();
    void writesItsKeys();
    void logos();
    void logoFiles();
    void specialFilesAnswerAtOnce_data();
    void specialFilesAnswerAtOnce();
    void findsByIdAndName();
    void libraryRoundTrip();
    void libraryLoadFailures();
    void libraryTakesOnlyItsLogoFiles();
    void libraryEdits();
    void productionNewsCarriesOutlets();
};

// An empty message stands for a valid outlet. The lengths are tried at their edges: a name of 16
// characters passes and 17 fails, a short name of 9 fails, and so does an id of 41. The short name
// may be empty.
void NewsOutletsTest::validation_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<QString>("message");
    const QString bad = QStringLiteral("Outlet id must be 1-40 letters, digits, '_', '.' or '-'.");
    QTest::newRow("valid") << "o_0a1b2c3d" << "DailyNews" << "DN" << "";
    // A name of blanks counts as missing, although its length is within the limit.
    QTest::newRow("blank name") << "o_0a1b2c3d" << "  " << "" << "Outlet name is required.";
    QTest::newRow("17 characters") << "o1" << QString(17, QLatin1Char('a')) << ""
                                   << "Outlet name is longer than 16 characters.";
    QTest::newRow("16 characters") << "o1" << QString(16, QLatin1Char('a')) << "" << "";
    QTest::newRow("short name of 9") << "o1" << "A" << "123456789" << "Outlet short name is longer than 8 characters.";
    QTest::newRow("slash in id") << "o/1" << "A" << "" << bad;
    QTest::newRow("empty id") << "" << "A" << "" << bad;
    QTest::newRow("41-character id") << QString(41, QLatin1Char('a')) << "A" << "" << bad;
}

void NewsOutletsTest::validation()
{
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(QString, shortName);
    QFETCH(QString, message);
    QCOMPARE(validateOutlet(outlet(id, name, shortName)), message);
}

void NewsOutletsTest::newIdsHaveTheirForm()
{
    const QString id = newOutletId();
    // Two characters of prefix and eight lower-case hex digits make 10 characters, well inside the
    // limit of 40 and the allowed set, which the next check confirms.
    QVERIFY2(QRegularExpression(QStringLiteral("^o_[0-9a-f]{8}$")).match(id).hasMatch(), qPrintable(id));
    QVERIFY(validateOutlet(outlet(id, QStringLiteral("A"))).isEmpty());
}

// The rows are read over a base with the name "Base", the plain shape and a logo, so an expected
// "Base", 1 or true means that the base's value was kept. Shape 0 is the circle and 1 is plain.
void NewsOutletsTest::readsOverBase_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("shape");
    QTest::addColumn<bool>("logo");
    QTest::addColumn<QString>("error");
    // The shape is trimmed and compared without case, and "none" is another word for plain. A word
    // that is neither, like "square" below, fails the whole read.
    QTest::newRow("shape NONE") << R"({"shape": "  NONE "})" << "Base" << 1 << true << "";
    QTest::newRow("shape circle") << R"({"shape": "Circle"})" << "Base" << 0 << true << "";
    QTest::newRow("shape square") << R"({"shape": "square"})" << "Base" << 1 << true << "shape must be circle or plain.";
    // Null and a wrong type differ for the name: null clears it, while a number is passed over and
    // the base's name stays.
    QTest::newRow("name null") << R"({"name": null})" << "" << 1 << true << "";
    QTest::newRow("name number") << R"({"name": 5})" << "Base" << 1 << true << "";
    QTest::newRow("name trimmed") << R"({"name": " Daily "})" << "Daily" << 1 << true << "";
    // Three ways to remove a logo: empty logoData, or a logo key holding null or a number. A logo
    // key with text is a file name as the library writes it, so the picture of the base stays.
    QTest::newRow("empty logoData") << R"({"logoData": ""})" << "Base" << 1 << false << "";
    QTest::newRow("logo null") << R"({"logo": null})" << "Base" << 1 << false << "";
    QTest::newRow("logo number") << R"({"logo": 3})" << "Base" << 1 << false << "";
    QTest::newRow("logo text") << R"({"logo": "x.png"})" << "Base" << 1 << true << "";
    // "AAAA" is valid base64 for three zero bytes, so the decoding succeeds and the refusal comes
    // from the picture check.
    QTest::newRow("three zero bytes") << R"({"logoData": "AAAA"})" << "Base" << 1 << true
                                      << "logoData is not a PNG or JPEG picture.";
    // A shared document's file name is not opened.
    QTest::newRow("logoFile kept") << R"({"logoFile": "/nowhere/logo.png"})" << "Base" << 1 << true << "";
}

void NewsOutletsTest::readsOverBase()
{
    QFETCH(QString, json);
    QFETCH(QString, name);
    QFETCH(int, shape);
    QFETCH(bool, logo);
    QFETCH(QString, error);
    Outlet base = outlet(QStringLiteral("o1"), QStringLiteral("Base"));
    base.shape = OutletShape::Plain;
    base.logo = encoded(filled(10, 10, Qt::red), "PNG");
    // The target starts with contents of its own, so the slot can tell a value taken from the base
    // from one left over, and can see that a failed read leaves the target as it was.
    Outlet out = outlet(QStringLiteral("untouched"), QStringLiteral("untouched"));
    const Outlet before = out;
    QString message;
    const bool ok = outletFromJson(QJsonDocument::fromJson(json.toUtf8()).object(), &out, base, &message);
    QCOMPARE(ok, error.isEmpty());
    // A failing row ends here; its name, shape and logo cells are not compared.
    if (!ok) {
        QCOMPARE(message, error);
        QCOMPARE(out, before);
        return;
    }
    QCOMPARE(out.name, name);
    QCOMPARE(int(out.shape), shape);
    QCOMPARE(!out.logo.isEmpty(), logo);
    // No row's JSON holds an id, so "o1" has to come from the base and not from the target's
    // earlier "untouched".
    QCOMPARE(out.id, QStringLiteral("o1"));
}

void NewsOutletsTest::writesItsKeys()
{
    Outlet o = outlet(QStringLiteral("o1"), QStringLiteral("Daily"), QStringLiteral("D"));
    o.shape = OutletShape::Plain;
    const QJsonObject plain = outletToJson(o, true);
    // QJsonObject gives its keys sorted, so this list is alphabetical. There is no logoData
    // although pictures were asked for, because the outlet has no logo yet.
    QCOMPARE(plain.keys(), (QStringList{"id", "name", "shape", "shortName"}));
    QCOMPARE(plain.value("shape").toString(), QStringLiteral("plain"));
    o.logo = encoded(filled(20, 10, Qt::blue), "PNG");
    // With false the picture is held back even when there is one.
    QVERIFY(!outletToJson(o, false).contains("logoData"));
    const QJsonObject full = outletToJson(o, true);
    QCOMPARE(QByteArray::fromBase64(full.value("logoData").toString().toLatin1()), o.logo);
    Outlet back;
    // Reading over an empty outlet shows that the JSON alone restores the record. The error
    // pointer may be null.
    QVERIFY(outletFromJson(full, &back, Outlet(), nullptr));
    QCOMPARE(back, o);
}

void NewsOutletsTest::logos()
{
    // A small PNG stays byte for byte.
    const QByteArray png = encoded(filled(100, 50, Qt::red, QImage::Format_ARGB32), "PNG");
    // A PNG within the size limit is not encoded again, so equality of the bytes is demanded and
    // not just of the picture.
    QCOMPARE(normalizeLogo(png), png);
    // A JPEG becomes PNG.
    const QByteArray jpeg = normalizeLogo(encoded(filled(100, 50, Qt::green), "JPEG"));
    // This is how a PNG file begins. The hex escape ends at 0x89 because P is no hex digit.
    QVERIFY(jpeg.startsWith("\x89PNG"));
    QCOMPARE(decoded(jpeg).size(), QSize(100, 50));
    // A large PNG is scaled to 256 pixels on its longer side.
    const QByteArray large = normalizeLogo(encoded(filled(1024, 512, Qt::blue), "PNG"));
    QVERIFY(large.startsWith("\x89PNG"));
    // The longer side sets the scale: 256 / 1024 is a quarter, so 512 becomes 128 and the
    // proportions stay.
    QCOMPARE(decoded(large).size(), QSize(256, 128));
    QCOMPARE(decoded(large).pixelColor(100, 60), QColor(Qt::blue));
    // Bytes that are no picture, and no bytes at all, give an empty result, which callers use as
    // the sign of failure.
    QVERIFY(normalizeLogo(QByteArray(3, '\0')).isEmpty());
    QVERIFY(normalizeLogo(QByteArray()).isEmpty());
}

void NewsOutletsTest::logoFiles()
{
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("small.png"));
    const QByteArray png = encoded(filled(100, 50, Qt::red), "PNG");
    QFile file(small);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(png);
    // QFile buffers its writes, so the file has to be closed before the reader opens it by name,
    // or the reader could find it empty.
    file.close();
    // A file is always re-encoded, still at its size.
    const QByteArray logo = normalizeLogoFile(small);
    QVERIFY(logo.startsWith("\x89PNG"));
    // Format and size are compared, not the bytes, as encoding again may give other bytes for the
    // same picture.
    QCOMPARE(decoded(logo).size(), QSize(100, 50));

    // A function's Value reads the named file.
    Outlet out;
    QString error;
    // NamedFiles::Read has to be passed in; the call without it at the end of this slot succeeds
    // too, but leaves the logo empty.
    QVERIFY(outletFromJson(QJsonObject{{"logoFile", small}}, &out, Outlet(), &error, NamedFiles::Read));
    QCOMPARE(out.logo, logo);
    // "logoFile" wins over "logoData".
    const QJsonObject both{{"logoData", QString::fromLatin1(encoded(filled(8, 8, Qt::blue), "PNG").toBase64())},
                           {"logoFile", small}};
    // The two pictures differ, blue at 8 by 8 against red at 100 by 50, so the result shows which
    // key was taken.
    QVERIFY(outletFromJson(both, &out, Outlet(), &error, NamedFiles::Read));
    QCOMPARE(out.logo, logo);
    // A shared document's file name reads nothing.
    Outlet kept;
    QVERIFY(outletFromJson(QJsonObject{{"logoFile", small}}, &kept, Outlet(), &error));
    QVERIFY(kept.logo.isEmpty());
}

// Except for "/dev/zero", which is used as the path itself, the words stand for something the slot
// sets up in its temporary folder. The device has no end, so reading it to the end would not
// finish.
void NewsOutletsTest::specialFilesAnswerAtOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("device") << "/dev/zero";
    QTest::newRow("missing") << "missing";
    QTest::newRow("not a picture") << "text";
    QTest::newRow("folder") << "folder";
}

void NewsOutletsTest::specialFilesAnswerAtOnce()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path = kind;
    if (kind == QLatin1String("fifo")) {
        path = dir.filePath(QStringLiteral("pipe"));
        // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
        // does here. The reader therefore has to find out what the path is before it opens it.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("missing")) {
        path = dir.filePath(QStringLiteral("none.png"));
    } else if (kind == QLatin1String("text")) {
        path = dir.filePath(QStringLiteral("text.png"));
        // The file is closed when the variable goes out of scope at the end of this branch, before
        // the reader looks at it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("no picture");
    } else if (kind == QLatin1String("folder")) {
        path = dir.path();
    }
    // A reader that opened the pipe or read the device would not come back
    // (the test run's time-out ends it).
    QVERIFY(normalizeLogoFile(path).isEmpty());
    // Every failure reads the same, so the reader tells nothing about files.
    Outlet out;
    QString error;
    QVERIFY(!outletFromJson(QJsonObject{{"logoFile", path}}, &out, Outlet(), &error, NamedFiles::Read));
    // The five kinds share one message with nothing but the path filled in, so a missing file and
    // a folder cannot be told apart by it.
    QCOMPARE(error, QStringLiteral("logoFile cannot be read as a picture: %1").arg(path));
}

void NewsOutletsTest::findsByIdAndName()
{
    // The third outlet has the first one's id as its name, to make the two kinds of match collide.
    // The list has to stay alive during the checks, since findOutlet returns pointers into it.
    const QList<Outlet> outlets{outlet(QStringLiteral("o1"), QStringLiteral("DailyNews")),
                                outlet(QStringLiteral("o2"), QStringLiteral("Evening Post"), QStringLiteral("EP")),
                                outlet(QStringLiteral("o3"), QStringLiteral("o1"))};
    // Names are compared without case and without blanks, even inner ones: "  daily news " finds
    // "DailyNews". The short name works in the same way in the next check.
    QCOMPARE(findOutlet(outlets, QStringLiteral("  daily news ")), &outlets[0]);
    QCOMPARE(findOutlet(outlets, QStringLiteral("ep")), &outlets[1]);
    QCOMPARE(findOutlet(outlets, QStringLiteral(" o2 ")), &outlets[1]);
    // The id comes before any name.
    QCOMPARE(findOutlet(outlets, QStringLiteral("o1")), &outlets[0]);
    // Ids are trimmed but keep their case, so "O2" is not "o2", and no outlet has it as a name
    // either.
    QCOMPARE(findOutlet(outlets, QStringLiteral("O2")), nullptr);
    QCOMPARE(findOutlet(outlets, QStringLiteral("  ")), nullptr);
    // An empty short name never matches an empty-after-spaces key.
    QCOMPARE(findOutlet({outlet(QStringLiteral("o9"), QStringLiteral("X"))}, QStringLiteral("\t")), nullptr);
}

void NewsOutletsTest::libraryRoundTrip()
{
    QTemporaryDir dir;
    OutletLibrary library(dir.path());
    Outlet withLogo = outlet(QStringLiteral("o_00000001"), QStringLiteral("Daily"), QStringLiteral("D"));
    // The JPEG goes through normalizeLogo first, so the record holds PNG bytes before it is saved.
    // The saved file is later compared with exactly these bytes.
    withLogo.logo = normalizeLogo(encoded(filled(100, 50, Qt::red), "JPEG"));
    withLogo.shape = OutletShape::Plain;
    const Outlet without = outlet(QStringLiteral("o_00000002"), QStringLiteral("Evening"));
    library.outlets = {withLogo, without};
    QString error;
    QVERIFY2(library.save(&error), qPrintable(error));

    QFile file(dir.filePath(QStringLiteral("outlets.json")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(root.value("version").toInt(), 1);
    const QJsonArray list = root.value("outlets").toArray();
    QCOMPARE(list.size(), 2);
    // The list holds a path relative to the library's folder, made from the outlet's id, so the
    // folder can be moved as a whole. Without a logo the key is left out.
    QCOMPARE(list.at(0).toObject().value("logo").toString(), QStringLiteral("outlets/o_00000001.png"));
    QVERIFY(!list.at(1).toObject().contains("logo"));
    // The picture lives in its own file and is not repeated as base64 in the list.
    QVERIFY(!list.at(0).toObject().contains("logoData"));
    QFile logo(dir.filePath(QStringLiteral("outlets/o_00000001.png")));
    QVERIFY(logo.open(QIODevice::ReadOnly));
    QCOMPARE(logo.readAll(), withLogo.logo);

    // A second library on the same folder shows that the data comes from the disk and not from the
    // first object's memory.
    OutletLibrary again(dir.path());
    QVERIFY(again.load(&error));
    QCOMPARE(again.outlets, library.outlets);
}

void NewsOutletsTest::libraryLoadFailures()
{
    QTemporaryDir dir;
    OutletLibrary library(dir.path());
    // An outlet is put in beforehand to show that loading replaces the list and does not add to
    // it.
    library.outlets = {outlet(QStringLiteral("o1"), QStringLiteral("A"))};
    QString error;
    // A folder without outlets.json is a normal start: loading succeeds and leaves an empty
    // library.
    QVERIFY(library.load(&error));
    QVERIFY(library.outlets.isEmpty());

    QFile file(dir.filePath(QStringLiteral("outlets.json")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Valid JSON whose top level is a list and not an object fails the load as a whole, with a
    // message.
    file.write("[1, 2]");
    file.close();
    QVERIFY(!library.load(&error));
    QVERIFY(!error.isEmpty());

    // Entries that do not read or validate are skipped.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Of the four entries one survives: "a/b" has a slash in its id, "square" is no shape and 7 is
    // no object. The file has no version, and that does not stop the load.
    file.write(R"({"outlets": [{"id": "a/b", "name": "X"}, {"id": "ok", "name": "Fine"},
                               {"id": "s", "name": "S", "shape": "square"}, 7]})");
    file.close();
    QVERIFY(library.load(&error));
    QCOMPARE(library.outlets.size(), 1);
    QCOMPARE(library.outlets.first().name, QStringLiteral("Fine"));
}

void NewsOutletsTest::libraryTakesOnlyItsLogoFiles()
{
    QTemporaryDir dir;
    // The library sits one level below the temporary folder, so "../secret.png" leads to a real,
    // readable picture. The logo is then missing because of where the file lies and not because
    // nothing was found.
    const QString folder = dir.filePath(QStringLiteral("news"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/outlets")));
    const QByteArray png = encoded(filled(40, 20, Qt::red), "PNG");
    // Gives true only if the file opened and the whole content was taken. The file is closed when
    // the lambda returns, before the library reads it.
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    QVERIFY(write(dir.filePath(QStringLiteral("secret.png")), png));
    QVERIFY(write(folder + QStringLiteral("/outlets/good.png"), png));
    QVERIFY(write(folder + QStringLiteral("/outlets/text.png"), "not a picture"));
    QVERIFY(::mkfifo(QFile::encodeName(folder + QStringLiteral("/outlets/pipe.png")).constData(), 0600) == 0);
    // Entry a is the good case. b climbs out directly, c climbs out by way of the allowed folder,
    // d is absolute, e is inside but no picture, and f is a pipe that would block a reader.
    QVERIFY(write(folder + QStringLiteral("/outlets.json"), R"({"version": 1, "outlets": [
        {"id": "a", "name": "A", "logo": "outlets/good.png"},
        {"id": "b", "name": "B", "logo": "../secret.png"},
        {"id": "c", "name": "C", "logo": "outlets/../../secret.png"},
        {"id": "d", "name": "D", "logo": "/etc/hostname"},
        {"id": "e", "name": "E", "logo": "outlets/text.png"},
        {"id": "f", "name": "F", "logo": "outlets/pipe.png"}]})"));
    OutletLibrary library(folder);
    QString error;
    QVERIFY(library.load(&error));
    // A logo that is refused costs the entry its picture and not its place, so the six outlets are
    // still there.
    QCOMPARE(library.outlets.size(), 6);
    QCOMPARE(library.outlets.at(0).logo, png);
    // The id is given as the message, so a failure names the entry whose logo was taken.
    for (int i = 1; i < 6; ++i)
        QVERIFY2(library.outlets.at(i).logo.isEmpty(), qPrintable(library.outlets.at(i).id));
}

void NewsOutletsTest::libraryEdits()
{
    // These edits work on the list in memory. Nothing is loaded or saved, so the folder need not
    // exist.
    OutletLibrary library(QStringLiteral("/nowhere"));
    library.upsert(outlet(QStringLiteral("o1"), QStringLiteral("A")));
    library.upsert(outlet(QStringLiteral("o2"), QStringLiteral("B")));
    // An id that is already there is replaced and not added, so three calls leave two outlets.
    library.upsert(outlet(QStringLiteral("o1"), QStringLiteral("A2")));
    QCOMPARE(library.outlets.size(), 2);
    QCOMPARE(library.find(QStringLiteral("o1"))->name, QStringLiteral("A2"));
    // The library's own find takes the exact id, with case, and gives null when there is none.
    QCOMPARE(library.find(QStringLiteral("O1")), nullptr);
    const QList<Outlet> incoming{outlet(QStringLiteral("o1"), QStringLiteral("A3")),
                                 outlet(QStringLiteral("o2"), QStringLiteral("B")),
                                 outlet(QStringLiteral("o3"), QStringLiteral("C"))};
    // Without overwriting, just the new o3 goes in and counts 1; o1 keeps "A2" although the
    // incoming one is called "A3".
    QCOMPARE(library.merge(incoming, false), 1);
    QCOMPARE(library.find(QStringLiteral("o1"))->name, QStringLiteral("A2"));
    // The result counts real changes, so an incoming outlet equal to the stored one adds nothing
    // to it.
    QCOMPARE(library.merge(incoming, true), 1); // o1 replaced; o2 equal, o3 present
    QCOMPARE(library.find(QStringLiteral("o1"))->name, QStringLiteral("A3"));
    QVERIFY(library.remove(QStringLiteral("o2")));
    // The second call finds nothing and reports false, so the result tells whether something was
    // removed.
    QVERIFY(!library.remove(QStringLiteral("o2")));
    QCOMPARE(library.outlets.size(), 2);
    // Outlets and people share one default folder, so their file names must not clash.
    QCOMPARE(OutletLibrary::defaultFolder(), PeopleLibrary::defaultFolder());
}

void NewsOutletsTest::productionNewsCarriesOutlets()
{
    // The picture file really exists and is valid, so an empty logo at the end means that it was
    // not opened, and not that reading it failed.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("logo.png"));
    QFile picture(file);
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.write(encoded(filled(30, 30, Qt::red), "PNG"));
    picture.close();

    ProductionNews news;
    Outlet daily = outlet(QStringLiteral("o1"), QStringLiteral("Daily"));
    daily.logo = encoded(filled(64, 32, Qt::green), "PNG");
    daily.shape = OutletShape::Plain;
    news.outlets = {daily};
    QJsonObject json = productionToJson(news, true);
    QJsonArray outlets = json.value("outlets").toArray();
    // The production writes an outlet in the same form as outletToJson with its picture, so the
    // two writers have to stay in step.
    QCOMPARE(outlets.first().toObject(), outletToJson(daily, true));
    // A file named in the document is not read, and an invalid outlet is left out.
    outlets.append(QJsonObject{{"id", "o2"}, {"name", "Named"}, {"logoFile", file}});
    outlets.append(QJsonObject{{"id", "o3"}, {"name", "  "}});
    // value() and toArray() gave a copy, so the longer list has to be put back into the object
    // before it is read.
    json.insert("outlets", outlets);
    ProductionNews back;
    QVERIFY(productionFromJson(json, &back, nullptr));
    // Three entries go in and two come out: o3 is dropped for its blank name without failing the
    // read, and o2 stays, without a logo.
    QCOMPARE(back.outlets.size(), 2);
    QCOMPARE(back.outlets.first(), daily);
    QVERIFY(back.outlets.last().logo.isEmpty());
}

// QImage works without a graphical application, so a plain QCoreApplication is enough and the test
// can run without a display.
QTEST_GUILESS_MAIN(NewsOutletsTest)
#include "tst_newsoutlets.moc"
