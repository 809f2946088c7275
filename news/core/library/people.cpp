/*
 * Builds the credit text of a person, converts persons to and from JSON, crops their photos to
 * small squares around a focus point and keeps the list of them on disk. Photo and focus belong
 * together: cropping rewrites the focus to fit the new square. Saves run at once or on a
 * background thread; both go through one process-wide lock and a counter that lets a queued save
 * notice that a newer one was asked for. A list that failed to load blocks saving.
 */
#include "news/core/library/people.h"

#include "news/core/library/libraryfiles.h"
#include "platform/files.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThreadPool>

#include <algorithm>
#include <mutex>
#include <cmath>

namespace tolv::news {

namespace {

constexpr int kPhotoSide = 512;
constexpr qint64 kMaxPhotoFileBytes = 256LL << 20; // a picture file to normalise
constexpr qint64 kMaxStoredPhotoBytes = 16LL << 20; // a library photo, stored at most 512x512

const QString kPeopleFile = QStringLiteral("people.json");
const QString kPhotoFolder = QStringLiteral("people");

// A letter of a script that puts spaces between its words (Latin,
// Cyrillic, Greek), or a digit.
bool ofSpacedScript(char32_t c)
{
    // Digits are tested first because the common ones belong to no single script, so the script
    // test below would refuse them.
    if (QChar::isDigit(c))
        return true;
    if (!QChar::isLetter(c))
        return false;
    const QChar::Script script = QChar::script(c);
    return script == QChar::Script_Latin || script == QChar::Script_Cyrillic || script == QChar::Script_Greek;
}

// Affiliation and title joined as a Korean title follows its institution:
// as one word, a shared character at the seam standing once ("연구소" and
// "소장": "연구소장"). Between two words of a spaced script ("Analytical
// Society" and "Keynote Speaker") the join puts one space and drops nothing.
QString joinAffiliation(const QString& affiliation, const QString& title)
{
    if (affiliation.isEmpty() || title.isEmpty())
        return affiliation + title;
    // Whole code points are needed, since some letters take two UTF-16 units. Neither text is
    // empty here, as back() and front() require.
    const char32_t last = QStringView(affiliation).toUcs4().back();
    const char32_t first = QStringView(title).toUcs4().front();
    if (ofSpacedScript(last) && ofSpacedScript(first))
        return affiliation + u' ' + title;
    // A title of one character is kept even when it repeats the seam, as it would vanish entirely:
    // "연구소" and "소" give "연구소소".
    if (title.size() >= 2 && affiliation.back() == title.front())
        return affiliation + title.mid(1);
    return affiliation + title;
}

bool nearlyEqual(double a, double b)
{
    // Against zero a relative tolerance shrinks to nothing: 0 and 1e-13 would differ, so an
    // absolute bound is used there.
    if (a == 0.0 || b == 0.0)
        return std::abs(a - b) <= 1e-12;
    return std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b));
}

bool isPng(const QByteArray& bytes)
{
    return bytes.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8));
}

bool isJpeg(const QByteArray& bytes)
{
    return bytes.startsWith(QByteArray("\xFF\xD8", 2));
}

// The picture cropped to a square around the focus, at most 512 pixels, as
// PNG (with alpha) or JPEG of quality 90.
QByteArray normalise(const QImage& image, QPointF* focus)
{
    const int w = image.width();
    const int h = image.height();
    // A 1600x900 picture gives a 900 square. With focus x 0.9 the left edge would be 1440 - 450 =
    // 990; it is clamped to 700 so that the square stays inside the picture.
    const int s = std::min(w, h);
    const QPointF f = focus ? *focus : QPointF(0.5, 0.36);
    const int left = std::clamp(int(std::lround(f.x() * w - s / 2.0)), 0, w - s);
    const int top = std::clamp(int(std::lround(f.y() * h - s / 2.0)), 0, h - s);
    // The focus becomes a fraction of the crop and so still marks the same point: in that example
    // (1440 - 700) / 900, about 0.82. It has to be stored with the new photo.
    if (focus) {
        *focus = QPointF(std::clamp((f.x() * w - left) / s, 0.0, 1.0), std::clamp((f.y() * h - top) / s, 0.0, 1.0));
    }
    QImage square = w == h ? image : image.copy(left, top, s, s);
    if (s > kPhotoSide)
        square = square.scaled(kPhotoSide, kPhotoSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no alpha channel, so a picture with one has to be PNG.
    const bool written = square.hasAlphaChannel() ? square.save(&buffer, "PNG") : square.save(&buffer, "JPEG", 90);
    return written ? out : QByteArray();
}

QStringList readVocab(const QJsonValue& value, const QStringList& fallback)
{
    QStringList words;
    // An array replaces the words even when it is empty; entries that are no text are dropped. A
    // string such as "a, ,b" gives a and b, and a missing key keeps the fallback.
    if (value.isArray()) {
        for (const QJsonValue& entry : value.toArray()) {
            const QString word = entry.toString().trimmed();
            if (!word.isEmpty())
                words.append(word);
        }
        return words;
    }
    if (value.isString()) {
        for (const QString& part : value.toString().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString word = part.trimmed();
            if (!word.isEmpty())
                words.append(word);
        }
        return words;
    }
    return fallback;
}

} // namespace

QString Person::displayText() const
{
    // An empty display means the joined affiliation and title, text without a brace is taken as it
    // stands, and anything else is a template.
    if (display.isEmpty())
        return joinAffiliation(affiliation, title);
    if (!display.contains(QLatin1Char('{')))
        return display;
    QString text = display;
    // The adjacent pair goes first; once the single placeholders were filled in, it would no
    // longer be found and the seam rule would be skipped.
    text.replace(QLatin1String("{affiliation}{title}"), joinAffiliation(affiliation, title));
    text.replace(QLatin1String("{name}"), name);
    text.replace(QLatin1String("{affiliation}"), affiliation);
    text.replace(QLatin1String("{title}"), title);
    text.replace(QLatin1String("{shortDisplay}"), shortDisplay);
    // Closes the gaps that empty fields leave: "{name} {title}" without a title ends in no space.
    return text.simplified();
}

QString Person::shortText() const
{
    return shortDisplay.isEmpty() ? displayText() : shortDisplay;
}

bool Person::operator==(const Person& o) const
{
    // The focus is compared with a tolerance. A new field has to be added here, or a merge with
    // replace would miss records that differ only in it.
    return id == o.id && name == o.name && affiliation == o.affiliation && title == o.title && display == o.display
        && shortDisplay == o.shortDisplay && photo == o.photo && nearlyEqual(focus.x(), o.focus.x())
        && nearlyEqual(focus.y(), o.focus.y()) && vocab == o.vocab && sns == o.sns && snsPlatform == o.snsPlatform
        && snsAccount == o.snsAccount && snsHandle == o.snsHandle && snsVerified == o.snsVerified
        && snsPosted == o.snsPosted;
}

QString newPersonId()
{
    return QStringLiteral("p_%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

QString validatePerson(const Person& p)
{
    if (!library::validId(p.id))
        return QStringLiteral("Person id must be 1-40 letters, digits, '_', '.' or '-'.");
    if (p.name.trimmed().isEmpty())
        return QStringLiteral("Person name is required.");
    if (p.name.size() > 10)
        return QStringLiteral("Person name is longer than %1 characters.").arg(10);
    if (p.affiliation.size() > 16)
        return QStringLiteral("Affiliation is longer than %1 characters.").arg(16);
    if (p.title.size() > 12)
        return QStringLiteral("Title is longer than %1 characters.").arg(12);
    if (p.shortDisplay.size() > 10)
        return QStringLiteral("Short display is longer than %1 characters.").arg(10);
    if (p.focus.x() < 0.0 || p.focus.x() > 1.0 || p.focus.y() < 0.0 || p.focus.y() > 1.0)
        return QStringLiteral("Photo focus must be between 0 and 1.");
    if (p.snsAccount.size() > 14)
        return QStringLiteral("SNS account name is longer than 14 characters.");
    if (p.snsHandle.size() > 20)
        return QStringLiteral("SNS account id is longer than 20 characters.");
    return QString();
}

QJsonObject personToJson(const Person& p, bool withPhoto)
{
    QJsonObject json;
    json.insert(QStringLiteral("id"), p.id);
    json.insert(QStringLiteral("name"), p.name);
    json.insert(QStringLiteral("affiliation"), p.affiliation);
    json.insert(QStringLiteral("title"), p.title);
    json.insert(QStringLiteral("display"), p.display);
    json.insert(QStringLiteral("shortDisplay"), p.shortDisplay);
    json.insert(QStringLiteral("focus"), QJsonArray{p.focus.x(), p.focus.y()});
    json.insert(QStringLiteral("vocab"), QJsonArray::fromStringList(p.vocab));
    json.insert(QStringLiteral("sns"), p.sns);
    // Empty texts are left out. personFromJson() keeps its default for a missing key, so reading
    // over another person does not clear them.
    auto optional = [&json](const char* key, const QString& value) {
        if (!value.isEmpty())
            json.insert(QLatin1String(key), value);
    };
    optional("snsPlatform", p.snsPlatform);
    optional("snsAccount", p.snsAccount);
    optional("snsHandle", p.snsHandle);
    if (p.snsVerified)
        json.insert(QStringLiteral("snsVerified"), true);
    optional("snsPosted", p.snsPosted);
    if (withPhoto && !p.photo.isEmpty())
        json.insert(QStringLiteral("photoData"), QString::fromLatin1(p.photo.toBase64()));
    return json;
}

const QStringList& personKeys()
{
    // A key of personToJson() that is not named here would follow the listed ones, in sorted
    // order.
    static const QStringList keys{
        QStringLiteral("id"),         QStringLiteral("name"),        QStringLiteral("affiliation"),
        QStringLiteral("title"),      QStringLiteral("display"),     QStringLiteral("shortDisplay"),
        QStringLiteral("focus"),      QStringLiteral("vocab"),       QStringLiteral("sns"),
        QStringLiteral("snsPlatform"), QStringLiteral("snsAccount"), QStringLiteral("snsHandle"),
        QStringLiteral("snsVerified"), QStringLiteral("snsPosted"),  QStringLiteral("photoData")};
    return keys;
}

QByteArray personJsonText(const Person& person, bool withPhoto)
{
    return library::jsonText(personToJson(person, withPhoto), personKeys(), false);
}

bool personFromJson(const QJsonObject& json, Person* out, const Person& defaults, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    Person p = defaults;
    for (auto [key, field] : {std::pair{"id", &p.id}, std::pair{"name", &p.name},
                              std::pair{"affiliation", &p.affiliation}, std::pair{"title", &p.title},
                              std::pair{"shortDisplay", &p.shortDisplay}, std::pair{"sns", &p.sns},
                              std::pair{"snsPlatform", &p.snsPlatform}, std::pair{"snsAccount", &p.snsAccount},
                              std::pair{"snsHandle", &p.snsHandle}, std::pair{"snsPosted", &p.snsPosted}})
        library::readText(json, key, field);
    const QJsonValue verified = json.value(QLatin1String("snsVerified"));
    if (verified.isBool())
        p.snsVerified = verified.toBool();
    else if (verified.isNull())
        p.snsVerified = false;
    const QJsonValue display = json.value(QLatin1String("display"));
    // Taken without trimming, unlike the other texts. Null restores the display of a new person,
    // while an empty string is kept and makes displayText() join the fields.
    if (display.isString())
        p.display = display.toString();
    else if (display.isNull())
        p.display = Person().display;
    // Has to come before the photo keys: normalising a photo crops around this focus and then may
    // rewrite it. The 0 to 1 range is left to validatePerson().
    const QJsonValue focus = json.value(QLatin1String("focus"));
    if (focus.isArray()) {
        const QJsonArray pair = focus.toArray();
        if (pair.size() != 2 || !pair.at(0).isDouble() || !pair.at(1).isDouble())
            return fail(QStringLiteral("focus must be [x, y]."));
        p.focus = QPointF(pair.at(0).toDouble(), pair.at(1).toDouble());
    }
    p.vocab = readVocab(json.value(QLatin1String("vocab")), p.vocab);
    if (json.contains(QLatin1String("photo"))) {
        const QJsonValue photo = json.value(QLatin1String("photo"));
        if (!photo.isString() || photo.toString().isEmpty())
            p.photo.clear();
    }
    const QJsonValue data = json.value(QLatin1String("photoData"));
    if (data.isString()) {
        const QByteArray bytes = QByteArray::fromBase64(data.toString().toLatin1());
        if (bytes.isEmpty()) {
            p.photo.clear();
        } else {
            QByteArray photo = normalizePhoto(bytes, &p.focus);
            if (photo.isEmpty())
                return fail(QStringLiteral("photoData is not a PNG or JPEG picture."));
            p.photo = std::move(photo);
        }
    }
    const QString file = json.value(QLatin1String("photoFile")).toString();
    if (!file.isEmpty()) {
        QByteArray photo = normalizePhotoFile(file, &p.focus);
        if (photo.isEmpty())
            return fail(photoFileRefusal().arg(file));
        p.photo = std::move(photo);
    }
    *out = std::move(p);
    return true;
}

QString photoFileRefusal()
{
    return QStringLiteral("photoFile cannot be read as a picture: %1");
}

QByteArray normalizePhoto(const QByteArray& bytes, QPointF* focus)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QImage image = reader.read();
    if (image.isNull())
        return QByteArray();
    // Returned unchanged, and the focus with it, so a photo already in stored form is not
    // compressed as JPEG once more. A 512x512 JPEG passes; a 400x300 one is cropped to 300x300.
    if (image.width() == image.height() && image.width() <= kPhotoSide && (isPng(bytes) || isJpeg(bytes)))
        return bytes;
    return normalise(image, focus);
}

QByteArray normalizePhotoFile(const QString& path, QPointF* focus)
{
    const QImage image = platform::files::readPicture(path, kMaxPhotoFileBytes);
    return image.isNull() ? QByteArray() : normalise(image, focus);
}

QString PeopleLibrary::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/news");
}

const Person* PeopleLibrary::find(const QString& id) const
{
    return library::findById(people, id);
}

void PeopleLibrary::upsert(const Person& person)
{
    library::upsertById(people, person);
}

bool PeopleLibrary::remove(const QString& id)
{
    return library::removeById(people, id);
}

int PeopleLibrary::merge(const QList<Person>& incoming, bool replace)
{
    return library::mergeById(people, incoming, replace);
}

bool PeopleLibrary::load(QString* error)
{
    people.clear();
    unreadable_.clear();
    QJsonArray entries;
    if (!library::readLibraryFile(folder, kPeopleFile, "people", &entries, error)) {
        // Remembers a file that exists but could not be read. saveLocked() then refuses, because
        // the now empty list would overwrite it. A missing file does not count, and a later
        // successful load lifts the block.
        unreadable_ = folder + QLatin1Char('/') + kPeopleFile;
        return false;
    }
    const Person blank;
    for (const QJsonValue& entry : entries) {
        QJsonObject json = entry.toObject();
        const QString photo = json.value(QLatin1String("photo")).toString();
        json.remove(QLatin1String("photo"));
        // A copied or edited people file must not make the program read any
        // picture of this machine and put it on air.
        json.remove(QLatin1String("photoFile"));
        Person person;
        if (!personFromJson(json, &person, blank, nullptr) || !validatePerson(person).isEmpty())
            continue;
        if (!photo.isEmpty()) {
            const QString photoPath = library::picturePathIn(folder, kPhotoFolder, photo);
            QByteArray stored;
            // Kept as read, without decoding. A photo that cannot be read leaves the person in the
            // list without one.
            if (!photoPath.isEmpty() && platform::files::readRegular(photoPath, kMaxStoredPhotoBytes, &stored))
                person.photo = stored;
        }
        people.append(person);
    }
    return true;
}

namespace {

// Shared by every PeopleLibrary of the process. The lock covers both the generation and the file
// writing, and one thread runs the background saves in turn. Declared last, the pool is destroyed
// first, and its destructor waits for jobs that still need the lock and the generation.
struct Saves {
    std::mutex lock;
    quint64 generation = 0; // raised by every save asked
    QThreadPool writer;
    Saves() { writer.setMaxThreadCount(1); }
};

Saves& saves()
{
    static Saves kept;
    return kept;
}

} // namespace

QString PeopleLibrary::photoPath(const Person& person) const
{
    // Only an id of the id pattern names a file, so none lands outside the photo folder.
    if (person.photo.isEmpty() || !library::validId(person.id))
        return QString();
    // The extension follows the bytes, so replacing a PNG photo by a JPEG changes the file name.
    return folder + QLatin1Char('/') + kPhotoFolder + QLatin1Char('/') + person.id
           + (isPng(person.photo) ? QStringLiteral(".png") : QStringLiteral(".jpg"));
}

bool PeopleLibrary::save(QString* error) const
{
    Saves& all = saves();
    const std::lock_guard guard(all.lock);
    // Outdates the background saves still queued, which hold older copies: with job 5 waiting,
    // this makes the generation 6 and job 5 later writes nothing.
    ++all.generation;
    return saveLocked(error);
}

void PeopleLibrary::saveInBackground() const
{
    Saves& all = saves();
    quint64 mine = 0;
    {
        const std::lock_guard guard(all.lock);
        // Numbered when the save is asked, not when it runs, so of several queued jobs only the
        // last one asked can still match.
        mine = ++all.generation;
    }
    // The job owns a copy, so the caller may change or destroy the library meanwhile. A failure in
    // the job is not reported.
    all.writer.start([copy = *this, mine] {
        Saves& all = saves();
        const std::lock_guard guard(all.lock);
        if (all.generation == mine)
            copy.saveLocked(nullptr);
    });
}

void PeopleLibrary::waitForSaves()
{
    // Blocks until the queue is empty. The caller must not hold the saves lock: a queued job would
    // wait for it and neither would finish.
    saves().writer.waitForDone();
}

bool PeopleLibrary::saveLocked(QString* error) const
{
    // The caller already holds the saves lock. std::mutex is not recursive, so taking it again
    // here would hang.
    if (!unreadable_.isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("tolv::news::PeopleLibrary",
                                                 "인물 목록 파일을 읽지 못해 덮어쓰지 않습니다: %1")
                         .arg(QDir::toNativeSeparators(unreadable_));
        return false;
    }
    QDir().mkpath(folder + QLatin1Char('/') + kPhotoFolder);
    QJsonArray list;
    for (const Person& person : people) {
        QJsonObject json = personToJson(person, false);
        const QString path = photoPath(person);
        // Cutting off the folder and one slash leaves a relative path such as
        // "people/p_0000001f.jpg", the two-part form picturePathIn() accepts on load. If the photo
        // cannot be written the key is left out and the save goes on.
        if (!path.isEmpty() && platform::files::writeAtomic(path, person.photo))
            json.insert(QStringLiteral("photo"), path.mid(folder.size() + 1));
        list.append(json);
    }
    // Each person's keys in the order of the person form, "photo" after them.
    return library::writeLibraryFile(folder, kPeopleFile, "people", list, error, personKeys());
}

} // namespace tolv::news
