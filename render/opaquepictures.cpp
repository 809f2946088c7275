#include "render/opaquepictures.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace tolv {

namespace {

// Enough for every picture of the decoders' pools that the programme may
// still show; a key dropped from here is only checked again.
constexpr std::size_t kKept = 256;

struct Keys {
    std::mutex mutex;
    std::array<qint64, kKept> keys{};
    std::size_t next = 0;
};

Keys& keys()
{
    static Keys k;
    return k;
}

} // namespace

void markOpaque(qint64 key)
{
    if (key == 0)
        return;
    Keys& k = keys();
    std::lock_guard lock(k.mutex);
    k.keys[k.next] = key;
    k.next = (k.next + 1) % kKept;
}

bool knownOpaque(qint64 key)
{
    if (key == 0)
        return false;
    Keys& k = keys();
    std::lock_guard lock(k.mutex);
    return std::find(k.keys.begin(), k.keys.end(), key) != k.keys.end();
}

} // namespace tolv
