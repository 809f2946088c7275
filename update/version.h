#pragma once
// tolv::update::Version: a release's version text read as one to four
// numbers and optional pre-release identifiers ("1.2.3", "0.2.0-rc.1"),
// and the order of two versions.
//
// The grammar: one to four numbers of one to nine decimal digits joined by
// ".", then optionally "-" and identifiers of ASCII letters and digits
// joined by "."; blanks around the whole text are ignored. Anything else (a
// leading "v", "+" build data, five numbers, an empty component) is not a
// version. Versions order by their numbers (a missing position counts as 0,
// so 1.2 = 1.2.0.0), then a version without identifiers above one with
// them, then identifier by identifier (numbers as numbers and below words,
// words without regard to case), then the one with more identifiers above.
//
// Threads: plain values and free functions; any thread.

#include <QtCore/QList>
#include <QtCore/QString>

namespace tolv::update {

struct Version {
    QList<quint32> parts; // one to four numbers in a valid version
    QStringList preRelease; // pre-release identifiers as written; empty when none
    bool valid = false; // the text matched the grammar; both lists empty when not

    static Version parse(const QString& text);
    // The numbers with "0" appended up to three ("1.2" gives "1.2.0"); no
    // identifiers; "0.0.0" for an invalid version.
    QString numeric() const;
    // The numbers as given and "-identifiers" when there are any; empty for
    // an invalid version.
    QString toString() const;
};

// -1, 0 or 1; the validity flags play no part.
int compareVersions(const Version& a, const Version& b);
// Both texts parsed: a valid one is above an invalid one, two invalid ones
// are equal, otherwise the order above.
int compareVersions(const QString& a, const QString& b);

} // namespace tolv::update
