#include "titles/titlerender.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QMutex>
#include <QPainter>

#include "engine/model/titletext.h"

#include <atomic>

namespace tolv::titlerender {

namespace {

struct RemoteImages {
    QMutex mutex;
    QHash<QString, QImage> pictures; // guarded by mutex
    std::atomic<qint64> generation{1};
};

RemoteImages& remote()
{
    static RemoteImages images;
    return images;
}

// The field an element is bound to, or null.
const TitleField* boundField(const TitleElement& element, const TitleData& data)
{
    if (element.field.isEmpty())
        return nullptr;
    for (const TitleField& field : data.fields) {
        if (field.name.compare(element.field, Qt::CaseInsensitive) == 0)
            return &field;
    }
    return nullptr;
}

bool shows(const TitleElement& element, const TitleData& data)
{
    const TitleField* field = boundField(element, data);
    return !field || field->visible;
}

} // namespace

int refreshInterval(const TitleTemplate& tpl, const TitleData& data)
{
    if (data.anim == TitleAnim::In || data.anim == TitleAnim::Out)
        return 0;
    int result = -1;
    for (const TitleElement& element : tpl.elements) {
        if (!shows(element, data) || element.type != TitleElementType::Text)
            continue;
        const TitleField* field = boundField(element, data);
        const int period = titletext::clockRefreshMs(field ? field->text : element.text);
        if (period >= 1 && (result < 0 || period < result))
            result = period;
    }
    return result;
}

QImage render(const TitleTemplate& tpl, const TitleData& data, QSize size, qint64 nowMs, const QDateTime& wallClock,
              double frameRate)
{
    Q_UNUSED(nowMs);
    Q_UNUSED(frameRate);
    if (size.isEmpty())
        return QImage();
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    const QSizeF canvas = tpl.canvas.isEmpty() ? QSizeF(size) : QSizeF(tpl.canvas);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(size.width() / canvas.width(), size.height() / canvas.height());
    for (const TitleElement& element : tpl.elements) {
        if (!shows(element, data))
            continue;
        const TitleField* field = boundField(element, data);
        switch (element.type) {
        case TitleElementType::Shape:
            painter.fillRect(element.rect, field && field->colour.isValid() ? field->colour : element.fill);
            break;
        case TitleElementType::Text: {
            const QString text = titletext::expandClock(field ? field->text : element.text, wallClock);
            QFont font = painter.font();
            font.setPixelSize(int(element.rect.height() * 0.6));
            painter.setFont(font);
            painter.setPen(field && field->colour.isValid() ? field->colour : QColor(Qt::white));
            painter.drawText(element.rect, Qt::AlignLeft | Qt::AlignVCenter, text);
            break;
        }
        default:
            break;
        }
    }
    painter.end();
    return picture;
}

void setRemoteImage(const QString& url, const QImage& picture)
{
    RemoteImages& images = remote();
    {
        QMutexLocker lock(&images.mutex);
        images.pictures.insert(url, picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    images.generation.fetch_add(1);
}

QImage cachedImage(const QString& url)
{
    RemoteImages& images = remote();
    QMutexLocker lock(&images.mutex);
    return images.pictures.value(url);
}

qint64 remoteImageGeneration()
{
    return remote().generation.load();
}

} // namespace tolv::titlerender
