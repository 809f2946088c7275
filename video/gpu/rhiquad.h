#pragma once
// What both GPU picture stages (the compositor and the per-input passes)
// draw with: shader packages read from the resources, and pipelines of quads
// given as triangle strips of 24-byte vertices (clip position as 4 floats,
// texture coordinate as 2 floats).
//
// Threads: the thread that owns the device.

#include "video/gpu/rhi.h"

#include <QList>
#include <QString>
#include <QVector3D>

#include <array>

namespace tolv {

constexpr int kQuadVertexBytes = 24;

// One vertex: clip position (x, y, z, w), texture coordinate (u, v).
struct QuadVertex {
    float x, y, z, w;
    float u, v;
};
static_assert(sizeof(QuadVertex) == kQuadVertexBytes);

// The vertex of a homogeneous corner (x, y, w) in normalised frame units
// (origin top left, y down): clip position (2x - w, w - 2y, w / 2, w), which
// interpolates the texture coordinate perspective-correct.
inline QuadVertex quadVertex(const QVector3D& corner, float u, float v)
{
    const float x = corner.x(), y = corner.y(), w = corner.z();
    return QuadVertex{2.0f * x - w, w - 2.0f * y, w / 2.0f, w, u, v};
}

// How a quad meets what is under it: written over it, premultiplied
// source-over, or added.
enum class QuadBlend { Replace, Over, Add };

// Appends a quad as a triangle strip of its corners (top left, top right,
// bottom right, bottom left in `corners`) with the texture coordinates of the
// rectangle from (left, top) to (right, bottom); the index of its first
// vertex.
inline quint32 appendQuad(QList<QuadVertex>& vertices, const std::array<QVector3D, 4>& corners, float left, float top,
                          float right, float bottom)
{
    const quint32 first = quint32(vertices.size());
    vertices.append(quadVertex(corners[0], left, top));
    vertices.append(quadVertex(corners[1], right, top));
    vertices.append(quadVertex(corners[3], left, bottom));
    vertices.append(quadVertex(corners[2], right, bottom));
    return first;
}

// Bindings of one picture: binding 0 the uniform buffer with a dynamic
// offset over blocks of `blockSize` bytes (both stages), binding 1 the
// texture with the sampler. Null when they cannot be made.
QRhiShaderResourceBindings* pictureBindings(QRhi* rhi, QRhiBuffer* buffer, int blockSize, QRhiTexture* texture,
                                            QRhiSampler* sampler);

// The shader package in the resource at path; invalid when it cannot be read.
QShader loadShader(const QString& path);

// A quad pipeline on `layout`'s bindings for targets of `pass`, with or
// without scissor. Null on failure.
QRhiGraphicsPipeline* createQuadPipeline(QRhi* rhi, const QShader& vertex, const QShader& fragment,
                                         QRhiRenderPassDescriptor* pass, QRhiShaderResourceBindings* layout,
                                         QuadBlend blend, bool scissor);

} // namespace tolv
