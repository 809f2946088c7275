// The people library: display texts with the shared-syllable join, ids, each
// validation message, the person JSON both ways, photos cropped around their
// focus to at most 512 pixels as PNG or JPEG, and the library's load, save
// (photos as files) and merge in a temporary folder.
#include "news/core/library/people.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv::news;

namespace {

// The QBuffer writes straight into the array it points at, so the bytes are complete once save
// returns. The format name picks Qt's encoder; PNG is lossless, while JPEG shifts colours
// slightly, which decides how strictly a test may compare pixels.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A new QImage holds uninitialised pixels, so the fill is what makes the picture defined. The
// default format has no alpha channel, which makes normalizePhoto encode as JPEG; pass an alpha
// format such as ARGB32 to get the PNG branch.
QImage filled(int w, int h, QColor colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    image.fill(colour);
    return image;
}

// Red, green and blue thirds from left to right: 0-199, 200-799, 800-999.
QImage bands()
{
    // Green covers the whole picture first, then the loop paints 200 columns at each end. The
    // index 999 - x mirrors the left band: x = 0 gives column 999 and x = 199 gives column 800.
    // With a height of 600, a square centred on the middle spans exactly the green part.
    QImage image = filled(1000, 600, Qt::green);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 200; ++x) {
            image.setPixelColor(x, y, Qt::red);
            image.setPixelColor(999 - x, y, Qt::blue);
        }
    }
    return image;
}

// JPEG coding and smooth scaling shift colours a little, so each channel may differ by up to 39.
// The band colours used here differ by 255 in two channels, so one can't pass for another.
bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

// A valid person with the default template, no short display and no photo. The tests change single
// fields of this one, so keep it valid: validation expects an empty message for it unchanged.
Person hong()
{
    Person p;
    p.id = QStringLiteral("p1");
    p.name = QStringLiteral("홍길동");
    p.affiliation = QStringLiteral("연구소");
    p.title = QStringLiteral("소장");
    return p;
}

// QVERIFY returns from the function it stands in, so a failed open leaves this helper but not the
// test that called it; the failure is still recorded. The file is closed, and so flushed, when it
// goes out of scope, before the caller reads it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Qt Test runs the private slots in the order declared here, and runs a slot once per row of the
// slot with the same name and "_data". The slots build their own people and temporary folders;
// defaultFolder changes process-wide names and an environment variable, and stands last.
class NewsPeopleTest : public QObject {
    Q_OBJECT

private slots:
    void displayTexts_data();
    void displayTexts();
    void newIds();
    void validation_data();
    void validation();
    void jsonBothWays();
    void jsonTextInTheFormsOrder();
    void jsonReading();
    void photoCropsAroundTheFocus();
    void photoFormats();
    void photoFiles();
    void libraryEdits();
    void librarySavesAndLoads();
    void libraryLoadFailures();
    void libraryKeepsAFileItCannotRead_data();
    void libraryKeepsAFileItCannotRead();
    void libraryNeverOpensPhotoFiles();
    void defaultFolder();
};

void NewsPeopleTest::displayTexts_data()
{
    QTest::addColumn<QString>("affiliation");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("expected");
    // The affiliation ends in the syllable the title begins with, so it is written once: three
    // syllables and two make four, not five.
    QTest::newRow("shared syllable") << "연구소" << "소장" << "" << "연구소장";
    QTest::newRow("default template") << "연구소" << "소장" << "{affiliation}{title}" << "연구소장";
    QTest::newRow("written together") << "ZBC" << "기자" << "" << "ZBC기자";
    // Here the title is nothing but the shared syllable. Dropping it would make the title vanish
    // from the line, so the join keeps both.
    QTest::newRow("one-character title") << "연구소" << "소" << "" << "연구소소";
    QTest::newRow("no affiliation") << "" << "소장" << "" << "소장";
    QTest::newRow("no title") << "연구소" << "" << "" << "연구소";
    // The empty token leaves the template's space at the end of the text, and the expected value
    // shows that it is trimmed.
    QTest::newRow("name and empty title") << "연구소" << "" << "{name} {title}" << "홍길동";
    // Tokens with something between them are replaced one by one, without the join: both syllables
    // at the seam stay. The two spaces of the template come out as one.
    QTest::newRow("tokens apart") << "연구소" << "소장" << "{name} · {affiliation}  {title}"
                                  << "홍길동 · 연구소 소장";
    QTest::newRow("joined token in a template") << "연구소" << "소장" << "{affiliation}{title} {name}"
                                                << "연구소장 홍길동";
    // Between words of a spaced script one space, and no shared character
    // dropped; a Korean join stays as it is.
    QTest::newRow("English") << "Analytical Society" << "Keynote Speaker" << ""
                             << "Analytical Society Keynote Speaker";
    // "MIT" ends in the letter that "Teaching" begins with. The space rule for spaced scripts has
    // to win over the shared-character rule, or the line would read "MITeaching Fellow".
    QTest::newRow("English, a shared letter") << "MIT" << "Teaching Fellow" << "" << "MIT Teaching Fellow";
    QTest::newRow("English in the joined token") << "MIT" << "Teaching Fellow" << "{affiliation}{title} {name}"
                                                 << "MIT Teaching Fellow 홍길동";
    QTest::newRow("Cyrillic") << "Институт" << "Директор" << "" << "Институт Директор";
    QTest::newRow("Greek") << "Ίδρυμα" << "Αντιπρόεδρος" << "" << "Ίδρυμα Αντιπρόεδρος";
    // A digit at the seam counts like a letter of a spaced script, so "4" and "P" get a space
    // between them.
    QTest::newRow("a digit") << "Studio 4" << "Producer" << "" << "Studio 4 Producer";
    // One Korean end is enough to write the two together; the space needs a spaced script on both
    // sides. The next row has the scripts the other way round.
    QTest::newRow("a Korean title after Latin") << "MIT" << "교수" << "" << "MIT교수";
    QTest::newRow("a Latin title after Korean") << "연구소" << "CEO" << "" << "연구소CEO";
    QTest::newRow("short display token") << "연구소" << "소장" << "{shortDisplay}" << "홍 소장";
    // A display text without tokens is taken literally: the outer spaces and the double space
    // stay, unlike in a template with tokens, where they are tidied.
    QTest::newRow("without braces as typed") << "연구소" << "소장" << " 특별  출연 " << " 특별  출연 ";
}

void NewsPeopleTest::displayTexts()
{
    QFETCH(QString, affiliation);
    QFETCH(QString, title);
    QFETCH(QString, display);
    QFETCH(QString, expected);
    Person p = hong();
    p.affiliation = affiliation;
    p.title = title;
    p.display = display;
    // Set before the first comparison because one row's template uses the {shortDisplay} token.
    // The same value then shows that shortText prefers it, and clearing it shows the fallback to
    // displayText.
    p.shortDisplay = QStringLiteral("홍 소장");
    QCOMPARE(p.displayText(), expected);
    QCOMPARE(p.shortText(), QStringLiteral("홍 소장"));
    p.shortDisplay.clear();
    QCOMPARE(p.shortText(), p.displayText());
}

void NewsPeopleTest::newIds()
{
    const QRegularExpression pattern(QStringLiteral("^p_[0-9a-f]{8}$"));
    // Ids are random 32-bit numbers, so a repeat is possible though very unlikely: 500 draws make
    // about 125,000 pairs against some 4.3 billion values. The bound below tolerates up to nine
    // repeats, yet fails for a generator that keeps returning the same few ids.
    QSet<QString> seen;
    for (int i = 0; i < 500; ++i) {
        const QString id = newPersonId();
        QVERIFY2(pattern.match(id).hasMatch(), qPrintable(id));
        seen.insert(id);
    }
    QVERIFY(seen.size() > 490);
}

// Each row names one field, the value to put there and the exact message expected; an empty
// message means the person is valid. Most limits are tested just past the edge, and id, name and
// handle also exactly on it.
void NewsPeopleTest::validation_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    const QString idMessage = QStringLiteral("Person id must be 1-40 letters, digits, '_', '.' or '-'.");
    // The empty field name matches no branch in validation(), so the unchanged base person is
    // checked.
    QTest::newRow("valid") << "" << "" << "";
    QTest::newRow("id of 40") << "id" << QString(40, 'a') << "";
    QTest::newRow("id of 41") << "id" << QString(41, 'a') << idMessage;
    QTest::newRow("id with a space") << "id" << "p 1" << idMessage;
    QTest::newRow("empty id") << "id" << "" << idMessage;
    QTest::newRow("id marks") << "id" << "A.b_c-9" << "";
    QTest::newRow("blank name") << "name" << "  " << "Person name is required.";
    // Ten Hangul syllables take 30 bytes in UTF-8 but count as ten, so the limit is in characters
    // and not in bytes. The next row adds one more and fails.
    QTest::newRow("name of 10") << "name" << "가나다라마바사아자차" << "";
    QTest::newRow("name of 11") << "name" << "가나다라마바사아자차카" << "Person name is longer than 10 characters.";
    QTest::newRow("affiliation") << "affiliation" << QString(17, 'a') << "Affiliation is longer than 16 characters.";
    QTest::newRow("title") << "title" << QString(13, 'a') << "Title is longer than 12 characters.";
    QTest::newRow("short display") << "shortDisplay" << QString(11, 'a')
                                   << "Short display is longer than 10 characters.";
    // The text is turned into a number and used as the x of the focus, with y fixed at 0.5, so
    // these two rows test the horizontal range.
    QTest::newRow("focus") << "focus" << "1.2" << "Photo focus must be between 0 and 1.";
    QTest::newRow("negative focus") << "focus" << "-0.1" << "Photo focus must be between 0 and 1.";
    QTest::newRow("sns account") << "snsAccount" << QString(15, 'a') << "SNS account name is longer than 14 characters.";
    QTest::newRow("sns handle") << "snsHandle" << QString(21, 'a') << "SNS account id is longer than 20 characters.";
    QTest::newRow("sns handle of 20") << "snsHandle" << QString(20, 'a') << "";
}

// One field is replaced in an otherwise valid person, so the message can come from that field
// alone. A row for a further field needs a branch here too: without one the person stays valid and
// the row tests nothing of its own.
void NewsPeopleTest::validation()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    Person p = hong();
    if (field == "id")
        p.id = value;
    else if (field == "name")
        p.name = value;
    else if (field == "affiliation")
        p.affiliation = value;
    else if (field == "title")
        p.title = value;
    else if (field == "shortDisplay")
        p.shortDisplay = value;
    else if (field == "focus")
        p.focus = QPointF(value.toDouble(), 0.5);
    else if (field == "snsAccount")
        p.snsAccount = value;
    else if (field == "snsHandle")
        p.snsHandle = value;
    QCOMPARE(validatePerson(p), message);
}

void NewsPeopleTest::jsonBothWays()
{
    Person p = hong();
    p.shortDisplay = QStringLiteral("홍 소장");
    p.focus = QPointF(0.25, 0.4);
    p.vocab = {QStringLiteral("홍길동"), QStringLiteral("길동")};
    p.sns = QStringLiteral("공식 계정");
    p.snsPlatform = QStringLiteral("X");
    p.snsAccount = QStringLiteral("홍길동");
    p.snsHandle = QStringLiteral("hong");
    p.snsVerified = true;
    p.snsPosted = QStringLiteral("2026. 1. 15. 09:00");
    // The photo is already a square PNG below 512 pixels, so reading it back passes the bytes
    // through unchanged. A picture that had to be cropped or encoded again would not compare equal
    // after the round trip.
    p.photo = encoded(filled(64, 64, Qt::darkCyan), "PNG");

    const QJsonObject json = personToJson(p, true);
    QCOMPARE(json.value("focus").toArray(), (QJsonArray{0.25, 0.4}));
    QCOMPARE(json.value("photoData").toString(), QString::fromLatin1(p.photo.toBase64()));
    QVERIFY(json.value("snsVerified").toBool());
    Person back;
    // The defaults are an empty Person, so a field missing from the JSON could not be filled in
    // from p and would show in the comparison. The null error pointer is allowed.
    QVERIFY(personFromJson(json, &back, Person(), nullptr));
    QCOMPARE(back, p);
    QVERIFY(!personToJson(p, false).contains("photoData"));

    // Empty optional keys are left out; the others are always there.
    const QJsonObject plain = personToJson(hong(), true);
    // These keys appear when they have something to say; for an unverified person without an
    // account or photo they are absent, even though the photo was asked for.
    for (const char* key : {"snsPlatform", "snsAccount", "snsHandle", "snsVerified", "snsPosted", "photoData"})
        QVERIFY2(!plain.contains(QLatin1String(key)), key);
    // These are written even when empty, as shortDisplay, vocab and sns are for this person.
    for (const char* key : {"id", "name", "affiliation", "title", "display", "shortDisplay", "focus", "vocab", "sns"})
        QVERIFY2(plain.contains(QLatin1String(key)), key);
    QCOMPARE(plain.value("display").toString(), QStringLiteral("{affiliation}{title}"));

    // The focus compares with a relative tolerance.
    Person nearly = p;
    // A relative change of 1e-13 lies within the tolerance of 1e-12, so the two people still count
    // as equal. The further change of 1e-9 lies well outside it.
    nearly.focus.rx() *= 1.0 + 1e-13;
    QCOMPARE(nearly, p);
    nearly.focus.rx() *= 1.0 + 1e-9;
    QVERIFY(!(nearly == p));
}

// The person's JSON text has its keys in the order of the person form,
// whatever Qt's own order, and reads back as the same person.
void NewsPeopleTest::jsonTextInTheFormsOrder()
{
    // The optional fields are all filled, because an empty one is left out of the JSON and the key
    // search below would then not find it.
    Person p = hong();
    p.shortDisplay = QStringLiteral("홍 소장");
    p.vocab = {QStringLiteral("홍길동")};
    p.sns = QStringLiteral("공식 계정");
    p.snsPlatform = QStringLiteral("X");
    p.snsAccount = QStringLiteral("홍길동");
    p.snsHandle = QStringLiteral("hong");
    p.snsVerified = true;
    p.snsPosted = QStringLiteral("2026. 1. 15. 09:00");
    p.photo = encoded(filled(16, 16, Qt::darkCyan), "PNG");
    const QByteArray text = personJsonText(p, true);
    // QJsonObject keeps its keys in its own order, so parsing proves that the contents match but
    // can say nothing about the order. That has to be checked on the raw text.
    const QJsonObject parsed = QJsonDocument::fromJson(text).object();
    QCOMPARE(parsed, personToJson(p, true));
    // Each key must be found after the one before it. A missing key gives -1, which is never
    // greater than the last position, so one comparison covers both absence and wrong order.
    // Quotes and colon are part of the search, so "sns" does not match "snsPlatform".
    qsizetype at = -1;
    for (const QString& key : personKeys()) {
        const qsizetype next = text.indexOf("\"" + key.toUtf8() + "\":");
        QVERIFY2(next > at, qPrintable(key));
        at = next;
    }
    QVERIFY(!text.contains('\n'));
    Person back;
    QVERIFY(personFromJson(parsed, &back, Person(), nullptr));
    QCOMPARE(back, p);
    // Without its photo, the text has no photo key.
    QVERIFY(!personJsonText(p, false).contains("photoData"));
}

void NewsPeopleTest::jsonReading()
{
    // The base differs from a default Person in the fields under test. That separates the three
    // outcomes: a missing key or a wrong type keeps the base value, null clears it, and a readable
    // value replaces it.
    Person base = hong();
    base.snsHandle = QStringLiteral("hong");
    base.snsVerified = true;
    base.display = QStringLiteral("{name}");
    base.photo = encoded(filled(32, 32, Qt::red), "PNG");
    base.vocab = {QStringLiteral("기존")};
    Person out;
    QString error;
    // A string for vocab is split at commas, its parts trimmed and blank ones dropped, so "가, 나,,
    // 다 " gives three words. The name is trimmed as well.
    QVERIFY(personFromJson(QJsonObject{{"name", "  김영희 "},
                                       {"title", 3},
                                       {"snsHandle", QJsonValue::Null},
                                       {"snsVerified", QJsonValue::Null},
                                       {"display", " {name} {title} "},
                                       {"vocab", "가, 나,, 다 "},
                                       {"photo", QJsonValue::Null}},
                           &out, base, &error));
    QCOMPARE(out.name, QStringLiteral("김영희"));
    QCOMPARE(out.title, base.title); // not a text: the default stays
    QCOMPARE(out.affiliation, base.affiliation);
    // Null means cleared, not absent: the base's "hong" must not come back.
    QVERIFY(out.snsHandle.isEmpty());
    QVERIFY(!out.snsVerified);
    QCOMPARE(out.display, QStringLiteral(" {name} {title} ")); // not trimmed
    QCOMPARE(out.vocab, (QStringList{"가", "나", "다"}));
    QVERIFY(out.photo.isEmpty());

    // The other form of vocab, an array, is trimmed and stripped of blanks in the same way. Null
    // for display gives the standard template rather than an empty text or the base's "{name}".
    QVERIFY(personFromJson(QJsonObject{{"vocab", QJsonArray{" 하나 ", "", "  ", "둘"}}, {"display", QJsonValue::Null},
                                       {"photo", "people/p1.png"}},
                           &out, base, nullptr));
    QCOMPARE(out.vocab, (QStringList{"하나", "둘"}));
    QCOMPARE(out.display, QStringLiteral("{affiliation}{title}"));
    QCOMPARE(out.photo, base.photo); // a file name is the library's to read

    struct Bad {
        QJsonObject json;
        QString message;
    };
    // A focus needs exactly two entries, both numbers; too few, too many and a text are all
    // refused with the same message. The photo rows cover data that decodes from Base64 but is no
    // picture, and a path that does not exist.
    const QList<Bad> bad{
        {{{"focus", QJsonArray{0.5}}}, "focus must be [x, y]."},
        {{{"focus", QJsonArray{0.5, "a"}}}, "focus must be [x, y]."},
        {{{"focus", QJsonArray{0.1, 0.2, 0.3}}}, "focus must be [x, y]."},
        {{{"photoData", QString::fromLatin1(QByteArray("no picture").toBase64())}},
         "photoData is not a PNG or JPEG picture."},
        {{{"photoFile", "/no/such/photo.png"}}, "photoFile cannot be read as a picture: /no/such/photo.png"},
    };
    for (const Bad& b : bad) {
        // Starts equal to the base, so a change made before the problem was found would show in
        // the comparison: a failed read must leave the caller's person as it was.
        Person untouched = base;
        QString message;
        QVERIFY(!personFromJson(b.json, &untouched, base, &message));
        QCOMPARE(message, b.message);
        QCOMPARE(untouched, base);
        QVERIFY(!personFromJson(b.json, &untouched, base, nullptr));
    }
    // The focus is not clamped here; validation reports it.
    QVERIFY(personFromJson(QJsonObject{{"focus", QJsonArray{1.2, 0.5}}}, &out, base, nullptr));
    // Reading keeps the value outside the range as given. A caller that takes a person from JSON
    // therefore has to run validatePerson as well.
    QCOMPARE(out.focus, QPointF(1.2, 0.5));
    QCOMPARE(validatePerson(out), QStringLiteral("Photo focus must be between 0 and 1."));
    // Empty photo data clears the photo; a picture is normalised with the focus.
    QVERIFY(personFromJson(QJsonObject{{"photoData", ""}}, &out, base, nullptr));
    QVERIFY(out.photo.isEmpty());
    QVERIFY(personFromJson(QJsonObject{{"photoData", QString::fromLatin1(encoded(bands(), "PNG").toBase64())},
                                       {"focus", QJsonArray{0.5, 0.36}}},
                           &out, base, nullptr));
    // The 1000x600 picture is cut to 600x600 and then scaled to 512x512. The focus from the same
    // object steers the cut and is mapped into the result: x is (500 - 200) / 600 = 0.5, and y is
    // unchanged because the full height is kept.
    QCOMPARE(QImage::fromData(out.photo).size(), QSize(512, 512));
    QCOMPARE(out.focus, QPointF(0.5, 0.36));
}

// The square's side is the shorter side of the picture. It is centred on the focus, then moved
// back inside the picture where it would stick out, and the focus is rewritten as a fraction of
// the square.
void NewsPeopleTest::photoCropsAroundTheFocus()
{
    const QByteArray png = encoded(bands(), "PNG");
    QPointF focus(0.5, 0.36);
    QByteArray photo = normalizePhoto(png, &focus);
    QVERIFY(photo.startsWith("\xFF\xD8")); // no alpha: JPEG
    QImage image = QImage::fromData(photo);
    QCOMPARE(image.size(), QSize(512, 512));
    // Cropped to x 200 to 800: neither the red nor the blue band is left.
    QVERIFY(near(image.pixelColor(2, 256), Qt::green));
    QVERIFY(near(image.pixelColor(509, 256), Qt::green));
    QCOMPARE(focus, QPointF(0.5, 0.36));

    // A face on the right: the square moves as far right as it can.
    focus = QPointF(0.9, 0.5);
    // The face is at x = 900, so a centred square would run from 600 to 1200. It is moved back to
    // 400 to 1000, which shows green on the left and blue from source column 800 on. The focus
    // becomes (900 - 400) / 600, about 0.833.
    image = QImage::fromData(normalizePhoto(png, &focus));
    QVERIFY(near(image.pixelColor(509, 256), Qt::blue));
    QVERIFY(near(image.pixelColor(2, 256), Qt::green));
    QVERIFY(std::abs(focus.x() - 500.0 / 600.0) < 1e-12);
    QCOMPARE(focus.y(), 0.5);
    // Without a focus the default face position centres the square.
    image = QImage::fromData(normalizePhoto(png, nullptr));
    QVERIFY(near(image.pixelColor(2, 256), Qt::green));

    // A tall picture: the square keeps the face, which sits above the middle.
    QImage tall = filled(400, 1200, Qt::green);
    for (int y = 1000; y < 1200; ++y)
        for (int x = 0; x < 400; ++x)
            tall.setPixelColor(x, y, Qt::red);
    // The earlier calls wrote their result into this variable, so it is set anew. On a height of
    // 1200 the face is at row 432, and a 400-pixel square around it starts at row 232.
    focus = QPointF(0.5, 0.36);
    image = QImage::fromData(normalizePhoto(encoded(tall, "PNG"), &focus));
    QCOMPARE(image.size(), QSize(400, 400)); // at most 512: not scaled
    QVERIFY(near(image.pixelColor(200, 398), Qt::green)); // rows 232 to 632
    // The new focus tells where the square was cut: (432 - 232) / 400 is 0.5. A square from the
    // middle of the picture, rows 400 to 800, would look just as green but give 0.08.
    QVERIFY(std::abs(focus.y() - (432.0 - 232.0) / 400.0) < 1e-12);
}

void NewsPeopleTest::photoFormats()
{
    // A square JPEG or PNG of at most 512 passes byte for byte, focus untouched.
    for (const char* format : {"JPEG", "PNG"}) {
        const QByteArray bytes = encoded(filled(300, 300, Qt::yellow), format);
        // A focus off the centre and away from the default, so that a crop or a reset to the
        // default would be noticed.
        QPointF focus(0.2, 0.7);
        QCOMPARE(normalizePhoto(bytes, &focus), bytes);
        QCOMPARE(focus, QPointF(0.2, 0.7));
    }
    // Another format is encoded again: JPEG without alpha, PNG with it.
    const QByteArray bmp = encoded(filled(300, 300, Qt::yellow), "BMP");
    // Makes sure the encoder really produced a BMP, so that the JPEG result below comes from a
    // conversion and not from bytes that were JPEG already.
    QVERIFY(bmp.startsWith("BM"));
    QVERIFY(normalizePhoto(bmp, nullptr).startsWith("\xFF\xD8"));
    // An ARGB32 picture keeps its alpha channel, so the result must be PNG, as JPEG has no
    // transparency. The crop gives 500x500, which is within 512 and is therefore not scaled.
    QImage clear = filled(700, 500, Qt::transparent, QImage::Format_ARGB32);
    QByteArray photo = normalizePhoto(encoded(clear, "PNG"), nullptr);
    QVERIFY(photo.startsWith("\x89PNG"));
    QCOMPARE(QImage::fromData(photo).size(), QSize(500, 500));
    QVERIFY(QImage::fromData(photo).hasAlphaChannel());
    // Square but larger than 512: scaled.
    photo = normalizePhoto(encoded(filled(600, 600, Qt::cyan), "PNG"), nullptr);
    QCOMPARE(QImage::fromData(photo).size(), QSize(512, 512));
    // The bytes start with a JPEG signature but hold no picture. Recognising the first bytes is
    // not enough; they have to decode, or the result is empty.
    QVERIFY(normalizePhoto(QByteArray("\xFF\xD8 not really"), nullptr).isEmpty());
    QVERIFY(normalizePhoto(QByteArray(), nullptr).isEmpty());
}

void NewsPeopleTest::photoFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("face.png");
    writeFile(path, encoded(bands(), "PNG"));
    QPointF focus(0.5, 0.36);
    const QByteArray photo = normalizePhotoFile(path, &focus);
    QCOMPARE(QImage::fromData(photo).size(), QSize(512, 512));
    QCOMPARE(focus, QPointF(0.5, 0.36));
    // A file is always encoded again, even a small square JPEG.
    const QString small = dir.filePath("small.jpg");
    const QByteArray jpeg = encoded(filled(100, 100, Qt::gray), "JPEG");
    writeFile(small, jpeg);
    // Checks the kind and not the bytes, because encoding a JPEG again may change them even when
    // neither crop nor scaling is needed.
    QVERIFY(normalizePhotoFile(small, nullptr).startsWith("\xFF\xD8"));
    QVERIFY(normalizePhotoFile(dir.path(), nullptr).isEmpty()); // a folder is no picture
    QVERIFY(normalizePhotoFile(dir.filePath("missing.png"), nullptr).isEmpty());
    Person out;
    // The focus given beside the file is used for the crop, and the person ends up with its place
    // in the cropped photo, 0.833, not with the 0.9 that was passed in.
    QVERIFY(personFromJson(QJsonObject{{"photoFile", path}, {"focus", QJsonArray{0.9, 0.5}}}, &out, hong(), nullptr));
    QCOMPARE(QImage::fromData(out.photo).size(), QSize(512, 512));
    QVERIFY(std::abs(out.focus.x() - 500.0 / 600.0) < 1e-12);
}

void NewsPeopleTest::libraryEdits()
{
    // The edits work on the list in memory, so this folder is never created or read.
    PeopleLibrary library(QStringLiteral("/unused"));
    Person a = hong();
    Person b = hong();
    b.id = QStringLiteral("p2");
    library.upsert(a);
    library.upsert(b);
    Person renamed = a;
    renamed.name = QStringLiteral("홍길순");
    library.upsert(renamed);
    QCOMPARE(library.people.size(), 2);
    QCOMPARE(library.find("p1")->name, QStringLiteral("홍길순"));
    QVERIFY(!library.find("P1")); // with case
    // Appending to the public list goes round upsert, which is how two people with one id can come
    // about. find then returns the earlier one, and remove takes out both, leaving one of three.
    library.people.append(a); // a second p1
    QCOMPARE(library.find("p1")->name, QStringLiteral("홍길순")); // the first
    QVERIFY(library.remove("p1"));
    QCOMPARE(library.people.size(), 1);
    QVERIFY(!library.remove("p1"));

    // Merging adds the ids it lacks; with replace it also overwrites changed ones.
    Person c = hong();
    c.id = QStringLiteral("p3");
    Person changed = b;
    changed.title = QStringLiteral("원장");
    // The library holds p2 alone at this point. Without replace the changed p2 is passed over and
    // p3 is added, so the count is 1 and the old title stays.
    QCOMPARE(library.merge({changed, c}, false), 1);
    QCOMPARE(library.find("p2")->title, QStringLiteral("소장"));
    QCOMPARE(library.people.size(), 2);
    QCOMPARE(library.merge({changed, c}, true), 1); // c is equal: not counted
    QCOMPARE(library.find("p2")->title, QStringLiteral("원장"));
    QCOMPARE(library.merge({changed, c}, true), 0);
}

void NewsPeopleTest::librarySavesAndLoads()
{
    QTemporaryDir dir;
    // The subfolder does not exist yet: load treats that as an empty library and succeeds, and the
    // later save has to create it.
    const QString folder = dir.filePath("news");
    PeopleLibrary library(folder);
    QVERIFY(library.load(nullptr)); // no file: empty
    QVERIFY(library.people.isEmpty());

    Person jpeg = hong();
    // Both photos are square and small, so they are already in their stored form. The loaded
    // library can therefore be compared with this one byte for byte.
    jpeg.photo = encoded(filled(200, 200, Qt::red), "JPEG");
    jpeg.vocab = {QStringLiteral("홍길동")};
    Person png = hong();
    // A dot is allowed in an id. The file must be named "p.2.png", with the suffix appended and
    // not put in place of ".2".
    png.id = QStringLiteral("p.2");
    png.photo = encoded(filled(100, 100, Qt::blue), "PNG");
    Person none = hong();
    none.id = QStringLiteral("p3");
    library.people = {jpeg, png, none};
    QString error;
    QVERIFY2(library.save(&error), qPrintable(error));
    QCOMPARE(QFile(folder + "/people/p1.jpg").size(), jpeg.photo.size());
    QVERIFY(QFile::exists(folder + "/people/p.2.png"));

    QFile file(folder + "/people.json");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("\n    ")); // indented
    const QJsonObject root = QJsonDocument::fromJson(text).object();
    QCOMPARE(root.value("version").toInt(), 1);
    const QJsonArray list = root.value("people").toArray();
    QCOMPARE(list.size(), 3);
    // The photo is recorded relative to the library's folder, so the folder can be moved as a
    // whole. Its suffix follows the picture's kind.
    QCOMPARE(list.at(0).toObject().value("photo").toString(), QStringLiteral("people/p1.jpg"));
    QCOMPARE(list.at(1).toObject().value("photo").toString(), QStringLiteral("people/p.2.png"));
    QVERIFY(!list.at(2).toObject().contains("photo"));
    QVERIFY(!text.contains("photoData"));
    // The file's keys in the order of its form: the version first, each
    // person's keys as the person form lists them, the photo after them.
    QVERIFY(text.indexOf("\"version\"") < text.indexOf("\"people\""));
    // Cuts out the first person's text, from its opening brace to the end of its "photo" key; 7 is
    // the length of that key with its quotes. Without the cut, a key missing here could be found
    // in the next person.
    const qsizetype first = text.indexOf('{', text.indexOf("\"people\""));
    // The first person, up to its photo: its texts may hold braces.
    const QByteArray person = text.mid(first, text.indexOf("\"photo\"", first) + 7 - first);
    qsizetype at = -1;
    for (const char* key : {"\"id\"", "\"name\"", "\"affiliation\"", "\"title\"", "\"display\"", "\"shortDisplay\"",
                            "\"focus\"", "\"vocab\"", "\"sns\"", "\"photo\""}) {
        const qsizetype next = person.indexOf(key);
        QVERIFY2(next > at, key);
        at = next;
    }

    PeopleLibrary loaded(folder);
    QVERIFY(loaded.load(&error));
    QCOMPARE(loaded.people, library.people);

    // A person whose id is no file name keeps no photo file, anywhere.
    PeopleLibrary odd(folder);
    // Appended to the photo folder, this id would lead two levels up, beside the library's folder.
    // The save still succeeds, as a person without a usable file name is merely stored without a
    // photo file.
    Person escape = jpeg;
    escape.id = QStringLiteral("../../escape");
    odd.people = {escape};
    QVERIFY(odd.save(&error));
    QVERIFY(!QFile::exists(dir.filePath("escape.jpg")));
    QVERIFY(!QFile::exists(folder + "/people/../../escape.jpg"));
}

void NewsPeopleTest::libraryLoadFailures()
{
    QTemporaryDir dir;
    const QString json = dir.filePath("people.json");
    PeopleLibrary library(dir.path());
    // Put in beforehand to show that a failed load empties the list rather than leaving the old
    // people in it.
    library.people = {hong()};
    QString error;
    writeFile(json, "[1, 2]");
    QVERIFY(!library.load(&error));
    QCOMPARE(error, QStringLiteral("people.json holds no JSON object."));
    QVERIFY(library.people.isEmpty());
    // Cut-off JSON is reported with the parser's own reason, whose wording belongs to Qt, so the
    // test asks for no particular text.
    writeFile(json, "{\"people\": [");
    QVERIFY(!library.load(&error));
    QVERIFY(!error.isEmpty());

    // Bad entries are skipped; people of one id are all kept; a photo file
    // that is missing or outside the photo folder is not read.
    QDir(dir.path()).mkpath("people");
    writeFile(dir.filePath("people/ok.png"), encoded(filled(50, 50, Qt::green), "PNG"));
    // A real, readable picture outside "people/". If it could not be decoded anyway, the empty
    // photos checked below would not prove that it was left alone.
    writeFile(dir.filePath("secret.png"), encoded(filled(50, 50, Qt::black), "PNG"));
    const QJsonArray people{
        QJsonObject{{"id", "a"}, {"name", "Kim"}, {"photo", "people/ok.png"}},
        QJsonObject{{"id", "a"}, {"name", "Lee"}, {"photo", "people/missing.png"}},
        QJsonObject{{"id", "b"}},
        QJsonObject{{"id", "c"}, {"name", "Park"}, {"focus", QJsonArray{2}}},
        QJsonObject{{"id", "d"}, {"name", "Choi"}, {"photo", "secret.png"}},
        QJsonObject{{"id", "e"}, {"name", "Jung"}, {"photo", "people/../secret.png"}},
        QJsonObject{{"id", "f g"}, {"name", "Kang"}},
        "not an object",
    };
    writeFile(json, QJsonDocument(QJsonObject{{"version", 7}, {"people", people}}).toJson());
    QVERIFY2(library.load(&error), qPrintable(error));
    // Both entries with id "a" stay, and so do "d" and "e". The others go: "b" has no name, "c"
    // has a focus of one number, "f g" has a space in its id, and the last is no object. The
    // version 7 does not stop the load.
    QCOMPARE(library.people.size(), 4);
    QCOMPARE(library.find("a")->name, QStringLiteral("Kim"));
    QCOMPARE(QImage::fromData(library.people.at(0).photo).size(), QSize(50, 50));
    QCOMPARE(library.people.at(1).name, QStringLiteral("Lee"));
    // A photo file that is missing costs the person the photo, not the entry.
    QVERIFY(library.people.at(1).photo.isEmpty());
    QVERIFY(library.find("d")->photo.isEmpty());
    // This path starts with "people/" but leaves it again through "..", so looking at the
    // beginning of the path alone would let it through.
    QVERIFY(library.find("e")->photo.isEmpty());

    // A folder that cannot be made: the reason comes back.
    writeFile(dir.filePath("blocked"), "a file");
    // The parent of this folder is a regular file, so the folder cannot be created and save has to
    // fail on every platform. The error is cleared first so that the text checked comes from this
    // save.
    PeopleLibrary blocked(dir.filePath("blocked/news"));
    blocked.people = {hong()};
    error.clear();
    QVERIFY(!blocked.save(&error));
    QVERIFY(!error.isEmpty());
}

void NewsPeopleTest::libraryKeepsAFileItCannotRead_data()
{
    QTest::addColumn<QByteArray>("content");
    // The array and the object are never closed. The person inside is still legible to an operator
    // who opens the file, which is why it must survive.
    QTest::newRow("broken JSON") << QByteArray("{\"people\": [{\"id\": \"a\", \"name\": \"Kim\"}");
    QTest::newRow("no object") << QByteArray("[1, 2]");
    // Empty content tells the test to create a folder named "people.json" instead of a file, so
    // that opening it fails rather than parsing it.
    QTest::newRow("a folder") << QByteArray();
}

void NewsPeopleTest::libraryKeepsAFileItCannotRead()
{
    // A people file that is there but cannot be read is never replaced by
    // the people added since: save refuses and the file stays as it was.
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString json = dir.filePath("people.json");
    if (content.isEmpty())
        QVERIFY(QDir(dir.path()).mkdir("people.json"));
    else
        writeFile(json, content);
    PeopleLibrary library(dir.path());
    // The failed load makes the library remember the path. Adding a person afterwards works in
    // memory, but save refuses until a later load succeeds.
    QVERIFY(!library.load(nullptr));
    library.upsert(hong());
    QString error;
    QVERIFY(!library.save(&error));
    QCOMPARE(error, QStringLiteral("인물 목록 파일을 읽지 못해 덮어쓰지 않습니다: %1").arg(QDir::toNativeSeparators(json)));
    QVERIFY(!library.save(nullptr));
    if (content.isEmpty()) {
        QVERIFY(QFileInfo(json).isDir());
    } else {
        QFile file(json);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }
    QVERIFY(!QFile::exists(dir.filePath("people/p1.png")));

    // Once the file reads again, saving works again.
    if (content.isEmpty())
        QVERIFY(QDir(dir.path()).rmdir("people.json"));
    else
        QVERIFY(QFile::remove(json));
    // With the file gone, load succeeds with an empty library and forgets the remembered path. The
    // person added earlier is gone from the list too, hence the second upsert.
    QVERIFY(library.load(nullptr));
    library.upsert(hong());
    QVERIFY2(library.save(&error), qPrintable(error));
    QVERIFY(QFile::exists(json));
}

void NewsPeopleTest::libraryNeverOpensPhotoFiles()
{
    // An entry's "photoFile" names a picture anywhere on the machine: loading
    // drops it; the embedded photo and the library's own photo still load.
    QTemporaryDir dir;
    // Red marks the outside picture, green the library's own file and blue the embedded data, so
    // the colour of a loaded photo tells where it came from.
    const QString outside = dir.filePath("private.png");
    writeFile(outside, encoded(filled(80, 80, Qt::red), "PNG"));
    QDir(dir.path()).mkpath("people");
    writeFile(dir.filePath("people/own.png"), encoded(filled(60, 60, Qt::green), "PNG"));
    const QByteArray embedded = encoded(filled(40, 40, Qt::blue), "PNG");
    const QJsonArray people{
        QJsonObject{{"id", "file"}, {"name", "Kim"}, {"photoFile", outside}},
        QJsonObject{{"id", "own"}, {"name", "Lee"}, {"photo", "people/own.png"}, {"photoFile", outside}},
        QJsonObject{{"id", "data"},
                    {"name", "Park"},
                    {"photoData", QString::fromLatin1(embedded.toBase64())},
                    {"photoFile", outside}},
    };
    writeFile(dir.filePath("people.json"), QJsonDocument(QJsonObject{{"version", 1}, {"people", people}}).toJson());
    PeopleLibrary library(dir.path());
    QString error;
    QVERIFY2(library.load(&error), qPrintable(error));
    QCOMPARE(library.people.size(), 3);
    QVERIFY(library.find("file")->photo.isEmpty());
    // Exact colours can be compared here because both pictures are small square PNGs, which are
    // kept without loss.
    QCOMPARE(QImage::fromData(library.find("own")->photo).pixelColor(5, 5), QColor(Qt::green));
    QCOMPARE(QImage::fromData(library.find("data")->photo).pixelColor(5, 5), QColor(Qt::blue));
}

void NewsPeopleTest::defaultFolder()
{
    // These names are process-wide and become part of the application's data path.
    // GenericDataLocation does not contain them, so the expected path adds both by hand.
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
    qputenv("ZEVO_SETTINGS_DIR", "/somewhere/else");
    // Under XDG_DATA_HOME (the test run's own), whatever the settings folder.
    QCOMPARE(PeopleLibrary::defaultFolder(),
             QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/ZEVO/ZEVO/news");
}

// Creates the application object and runs the slots. The .moc include after it is needed because
// the class with Q_OBJECT is defined in a .cpp file; without it the class's meta-object code would
// be missing when linking.
QTEST_MAIN(NewsPeopleTest)
#include "tst_newspeople.moc"
