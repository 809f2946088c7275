#pragma once
// What the readers share while they build tables: the count of cells one
// content may make, the rows of a table whose columns are named by keys, and
// the trimming of trailing empty rows. Internal to the readers.
//
// Threads: plain objects used by one reader call at a time.

#include "datasources/datasource.h"
#include "datasources/parse.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QHash>

namespace tolv::datasources {

// The deadline of the parse that runs on this thread (parse sets it for the
// time it runs; none outside it).
class ReadingDeadline {
public:
    explicit ReadingDeadline(QDeadlineTimer deadline)
        : previous_(current())
    {
        current() = deadline;
    }
    ~ReadingDeadline() { current() = previous_; }
    ReadingDeadline(const ReadingDeadline&) = delete;
    ReadingDeadline& operator=(const ReadingDeadline&) = delete;

    static bool passed() { return current().hasExpired(); }

private:
    static QDeadlineTimer& current()
    {
        thread_local QDeadlineTimer deadline(QDeadlineTimer::Forever);
        return deadline;
    }
    QDeadlineTimer previous_;
};

// The cells that the tables of one content would hold once every row is
// padded to its table's width: the tables finished so far plus the one being
// built. A reader asks before it places anything that would grow a table;
// once the reading deadline has passed nothing fits any more.
class CellBudget {
public:
    // A table of `rows` rows and `width` columns fits beside the finished ones.
    // A row with no cells yet still costs a list entry, so it counts as one
    // cell: rows of nothing cannot grow without bound either.
    bool fits(qint64 rows, qint64 width) const
    {
        // The clock is read once every few hundred questions.
        if (++asked_ % kAsksPerLook == 0 && ReadingDeadline::passed())
            late_ = true;
        if (late_)
            return false;
        if (rows <= 0)
            return true;
        return rows <= (kMaxCells - used_) / std::max<qint64>(width, 1);
    }
    void finish(qint64 rows, qint64 width) { used_ += rows * std::max<qint64>(width, 1); }

private:
    static constexpr quint32 kAsksPerLook = 256;
    qint64 used_ = 0;
    mutable quint32 asked_ = 0;
    mutable bool late_ = false;
};

// Rows whose columns come from the keys of (key, text) pairs, in order of
// first appearance; a new column gives every row so far an empty cell.
class KeyedRows {
public:
    explicit KeyedRows(CellBudget* budget)
        : budget_(budget)
    {
    }

    // Starts a new row of empty cells; false when it would pass the budget.
    bool beginRow()
    {
        if (!budget_->fits(rows_.size() + 1, columns_.size()))
            return false;
        current_ = QStringList(columns_.size());
        return true;
    }
    // Stores text under key in the current row (keepFirst: only while that
    // cell is still empty); false when a new column would pass the budget.
    bool set(const QString& key, const QString& text, bool keepFirst)
    {
        auto found = index_.constFind(key);
        qsizetype column;
        if (found == index_.constEnd()) {
            if (!budget_->fits(rows_.size() + 1, columns_.size() + 1))
                return false;
            column = columns_.size();
            columns_.append(key);
            index_.insert(key, column);
            for (QStringList& row : rows_)
                row.append(QString());
            current_.append(QString());
        } else {
            column = *found;
        }
        if (!keepFirst || current_[column].isEmpty())
            current_[column] = text;
        return true;
    }
    void endRow() { rows_.append(std::move(current_)); }

    // The finished table; the rows count against the budget from now on.
    DataTable take(const QString& name)
    {
        budget_->finish(rows_.size(), columns_.size());
        DataTable table;
        table.name = name;
        table.columns = std::move(columns_);
        table.rows = std::move(rows_);
        return table;
    }

private:
    CellBudget* budget_;
    QStringList columns_;
    QHash<QString, qsizetype> index_;
    QList<QStringList> rows_;
    QStringList current_;
};

// Removes rows from the end while the last one has no cell with text.
inline void trimTrailingEmptyRows(DataTable* table)
{
    while (!table->rows.isEmpty()) {
        const QStringList& last = table->rows.constLast();
        if (std::any_of(last.cbegin(), last.cend(), [](const QString& c) { return !c.isEmpty(); }))
            return;
        table->rows.removeLast();
    }
}

inline void setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

} // namespace tolv::datasources
