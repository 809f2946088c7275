/*
 * Hashes a text within a fixed namespace, so equal arguments give the same key again without any
 * stored table.
 */
#include "video/scenevideo.h"

namespace tolv::video {

namespace {

// Separate namespaces keep a merge name spelled like an overlay text from yielding that overlay's
// key.
const QUuid kOverlayNamespace(QStringLiteral("{6f1d5f1e-2b8c-4c55-9a5e-3c0f8d7b2a11}"));
const QUuid kMergeNamespace(QStringLiteral("{0b7e9b4c-1d2f-4c9a-8a63-5f0e2d1c7a90}"));

} // namespace

QUuid overlayLookKey(int channel, const QUuid& input)
{
    return QUuid::createUuidV5(kOverlayNamespace,
                               QStringLiteral("overlay/%1/%2").arg(channel).arg(input.toString()));
}

QUuid mergeKey(const QString& name)
{
    return QUuid::createUuidV5(kMergeNamespace, name);
}

} // namespace tolv::video
