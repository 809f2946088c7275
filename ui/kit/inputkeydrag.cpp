/*
 * Writes an input key into drag data and reads it back; the two functions mirror each other, so a
 * change of the text form must be made in both.
 */
#include "ui/kit/inputkeydrag.h"

#include <QMimeData>

namespace tolv::ui {

QUuid inputKeyOf(const QMimeData* data)
{
    const QString format = QString::fromLatin1(kInputKeyMime);
    if (!data || !data->hasFormat(format))
        return QUuid();
    return QUuid::fromString(QString::fromLatin1(data->data(format)));
}

QMimeData* inputKeyData(const QUuid& key)
{
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kInputKeyMime), key.toString(QUuid::WithoutBraces).toLatin1());
    return data;
}

} // namespace tolv::ui
