#include "render/virtualsetbackground.h"

namespace tolv::render {

QImage virtualSetBackground(const VirtualSetDef&, QSize size, const QList<QString>&)
{
    if (size.isEmpty())
        return QImage();
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

} // namespace tolv::render
