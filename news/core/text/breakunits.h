#pragma once
// Korean-aware break units of news texts: a line may break only between two
// units, and the units keep numbers with their counters and units, dates with
// their parts, times with their morning or afternoon word, and marks with
// their words.
//
// Threads: pure and re-entrant (the patterns are compiled once, under the
// one-time guard of function-local statics); any thread.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>

namespace tolv::news {

// A range of a text, UTF-16 code units [first, second).
using TextRange = QPair<int, int>;

// One break unit: the code units [start, end) of the text; only white space
// lies between two consecutive units.
struct TextChunk {
    int start = 0;
    int end = 0;
    bool hardBreak = false; // a line feed follows

    bool operator==(const TextChunk&) const = default;
};

// The code units that are letters or digits.
int syllables(QStringView text);

// The break units of text. No break falls inside a keepTogether range's
// inner spaces; a line feed ends a paragraph (empty lines vanish).
QList<TextChunk> chunks(const QString& text, const QList<TextRange>& keepTogether = {});

} // namespace tolv::news
