#pragma once

#include <QtCore/QString>

#include <memory>

// A named block of shared memory that other processes on the machine can
// map: POSIX shared memory objects (they appear under /dev/shm).
//
// Threads: the factories and a block are used on the thread of its owner;
// the memory itself is shared with other processes without any lock, and
// writers and readers agree on their own layout and synchronisation.
namespace tolv::platform {

class SharedBlock
{
public:
    virtual ~SharedBlock() = default;
    // Start of the mapping for writing; null for a read-only block.
    virtual void *writableData() = 0;
    // Start of the mapping for reading.
    virtual const void *data() const = 0;
    // Mapped length in bytes.
    virtual qint64 size() const = 0;
};

// Creates the block "/" + name read-write with owner-only permissions
// (0600), its whole size reserved so that a full memory file system answers
// with an error here rather than a bus error on first write. An existing
// block of at least `size` bytes (left over by a crashed run) is taken over
// with its whole size; a smaller one is left alone and refused. The block
// removes the name when destroyed. On failure returns null and sets *error.
std::unique_ptr<SharedBlock> createSharedBlock(const QString &name, qint64 size, QString *error = nullptr);

// Opens an existing, non-empty block read-only; never removes the name.
// Returns null on any failure.
std::unique_ptr<SharedBlock> openSharedBlock(const QString &name);

} // namespace tolv::platform
