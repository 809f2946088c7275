#include "media/yuvtwins.h"

#include <QHash>
#include <QMutex>

extern "C" {
#include <libavutil/frame.h>
}

namespace tolv::media {

namespace {

QMutex g_mutex;
QHash<qint64, std::weak_ptr<const YuvTwin>> g_twins; // guarded by g_mutex

// Entries past this many are swept of twins that are gone.
constexpr qsizetype kSweepAt = 64;

} // namespace

YuvTwin::~YuvTwin()
{
    av_frame_free(&frame);
}

void setYuvTwin(qint64 key, const std::shared_ptr<const YuvTwin>& twin)
{
    QMutexLocker lock(&g_mutex);
    if (g_twins.size() >= kSweepAt) {
        for (auto it = g_twins.begin(); it != g_twins.end();)
            it = it->expired() ? g_twins.erase(it) : std::next(it);
    }
    g_twins.insert(key, twin);
}

std::shared_ptr<const YuvTwin> yuvTwin(qint64 key)
{
    QMutexLocker lock(&g_mutex);
    const auto it = g_twins.constFind(key);
    return it == g_twins.constEnd() ? nullptr : it->lock();
}

} // namespace tolv::media
