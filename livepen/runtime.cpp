/*
 * Keeps drawings and drawing modes by input id, and emits drawingModeChanged only when a mode
 * really flips.
 */
#include "livepen/runtime.h"

namespace tolv::livepen {

Runtime::Runtime(QObject* parent) : QObject(parent) {}

std::shared_ptr<Document> Runtime::document(const QUuid& input)
{
    // operator[] inserts a null pointer for an unknown input; the reference lets the new document
    // fill that same slot.
    std::shared_ptr<Document>& document = documents_[input];
    if (!document)
        document = std::make_shared<Document>();
    return document;
}

std::shared_ptr<Document> Runtime::find(const QUuid& input) const
{
    // value() returns null for an unknown input without inserting an entry.
    return documents_.value(input);
}

void Runtime::forget(const QUuid& input)
{
    // Anyone still holding the shared pointer keeps the document alive.
    documents_.remove(input);
    if (drawingModes_.removeOne(input))
        emit drawingModeChanged(input, false);
}

void Runtime::setDrawingMode(const QUuid& input, bool on)
{
    // This early return also keeps an input from being listed twice.
    if (drawingModes_.contains(input) == on)
        return;
    if (on)
        drawingModes_.append(input);
    else
        drawingModes_.removeOne(input);
    emit drawingModeChanged(input, on);
}

bool Runtime::drawingNow(const QUuid& input) const
{
    const std::shared_ptr<Document> document = find(input);
    return document && document->activeCount() > 0;
}

} // namespace tolv::livepen

#include "moc_runtime.cpp"
