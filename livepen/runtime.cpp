#include "livepen/runtime.h"

namespace tolv::livepen {

void Document::prune(qint64) { }

Canvas::Canvas(QSize size)
{
    if (!size.isEmpty()) {
        frame_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
        frame_.fill(Qt::transparent);
    }
}

bool Canvas::update(const Document&, qint64)
{
    changed_ = QRegion();
    return false;
}

Document& Runtime::document(const QUuid& key)
{
    std::shared_ptr<Document>& document = documents_[key];
    if (!document)
        document = std::make_shared<Document>();
    return *document;
}

} // namespace tolv::livepen
