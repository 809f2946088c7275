#pragma once
// The people who appear on screen in news graphics (name tags, speaker
// labels, social media cards, caption speakers): a person with display texts,
// id, validation and JSON form; photo normalisation (a square around the face,
// at most 512 pixels, PNG or JPEG); and the people library, a folder with
// "people.json" and the photos as files under "people/".
//
// Threads: GUI thread (a library is not locked); saveInBackground writes a
// copy on the library writer's thread, and every save of any library holds
// one lock while it writes. Every file is replaced atomically, so a crash
// never leaves half a "people.json" or photo.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

namespace tolv::news {

struct Person {
    QString id; // 1 to 40 of A-Z, a-z, 0-9, "_", "." and "-"
    QString name; // required; at most 10
    QString affiliation; // at most 16
    QString title; // job title; at most 12
    QString display = QStringLiteral("{affiliation}{title}"); // name-tag template
    QString shortDisplay; // for narrow boxes; at most 10
    QByteArray photo; // PNG or JPEG, square, at most 512x512; empty = none
    QPointF focus = QPointF(0.5, 0.36); // the face in the photo, fractions
    QStringList vocab; // words that help live captions recognise the person
    QString sns; // the person's social media account, described
    QString snsPlatform; // shown as text only
    QString snsAccount; // at most 14
    QString snsHandle; // optional; at most 20
    bool snsVerified = false;
    QString snsPosted; // default posting time, as shown on screen

    // The name-tag line: the template with its tokens replaced, or the
    // affiliation joined with the title for an empty template. The join
    // ("{affiliation}{title}") writes them as one word, a character shared
    // at the seam once ("연구소" and "소장": "연구소장"), but between a letter
    // or digit of a spaced script (Latin, Cyrillic, Greek) at each end it
    // puts one space ("MIT" and "Teaching Fellow": "MIT Teaching Fellow").
    QString displayText() const;
    // shortDisplay when set, else displayText().
    QString shortText() const;

    // Every field; the focus with a relative tolerance of 1e-12.
    bool operator==(const Person& other) const;
};

// "p_" and a random 32-bit number as 8 lower-case hexadecimal digits.
QString newPersonId();
// The first problem as an English sentence; empty when the person is valid.
QString validatePerson(const Person& person);

QJsonObject personToJson(const Person& person, bool withPhoto);
// The keys of the person form in its order: "id", "name", "affiliation",
// "title", "display", "shortDisplay", "focus", "vocab", "sns", "snsPlatform",
// "snsAccount", "snsHandle", "snsVerified", "snsPosted", "photoData".
const QStringList& personKeys();
// personToJson as compact JSON text, its keys in that order (a value of
// PersonAdd, a preset's people).
QByteArray personJsonText(const Person& person, bool withPhoto);
// Reads a person over defaults; false with the first problem in *error (when
// given) and out untouched. "photoData" is normalised; "photoFile" is a
// file on this machine, read and normalised, or the problem
// photoFileRefusal() with the file.
bool personFromJson(const QJsonObject& json, Person* out, const Person& defaults, QString* error);
// "photoFile cannot be read as a picture: %1".
QString photoFileRefusal();

// The photo as it is stored: unchanged when the bytes are a square PNG or
// JPEG of at most 512 pixels, else cropped to a square around *focus (when
// null: (0.5, 0.36)), scaled to at most 512x512 and encoded as PNG (with
// alpha) or JPEG; *focus becomes the face's place in the result. Empty bytes
// when they are no picture.
QByteArray normalizePhoto(const QByteArray& bytes, QPointF* focus);
// The same for a picture file (regular files only, turned as its
// orientation tag says); empty bytes when it cannot be read.
QByteArray normalizePhotoFile(const QString& path, QPointF* focus);

class PeopleLibrary {
public:
    explicit PeopleLibrary(QString folder) : folder(std::move(folder)) { }

    // The application's data location followed by "/news".
    static QString defaultFolder();

    // The first person with that id (with case), or null.
    const Person* find(const QString& id) const;
    // Replaces the first person with the same id, or appends.
    void upsert(const Person& person);
    // Removes every person with that id; their photo files stay.
    bool remove(const QString& id);
    // Adds the people whose ids the library lacks; with replace also replaces
    // those that differ. The number added or replaced.
    int merge(const QList<Person>& people, bool replace);

    // Reads "people.json" (none: an empty library); entries that do not read
    // or validate are skipped, and an entry's "photoFile" is never opened
    // (only the photo in "people/" or embedded "photoData" are read). False
    // with the file's or parser's reason; the library then stays empty and
    // remembers that the file could not be read.
    bool load(QString* error);
    // Writes the photos to "people/<id>.png|jpg" and then "people.json".
    // False with the reason when "people.json" cannot be written, and
    // without writing anything after a load that could not read the file
    // that is there, so the operator's file is never replaced by the few
    // people added since.
    bool save(QString* error) const;
    // The same with a copy of the library, on the library writer's thread,
    // so that the GUI thread waits for no file; left out when any library is
    // saved again before it starts (that save holds what it would have).
    void saveInBackground() const;
    // Waits until the saves in the background are done.
    static void waitForSaves();
    // The file save writes the person's photo to: empty without a photo or
    // for an id that names no file.
    QString photoPath(const Person& person) const;

    QString folder;
    QList<Person> people;

private:
    bool saveLocked(QString* error) const;
    // The path of the people file the last load could not read; empty
    // after a load that read it or found none.
    QString unreadable_;
};

} // namespace tolv::news
