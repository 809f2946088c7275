/*
 * Makes the device objects for drawing quads: shaders, one picture's bindings, and the pipeline.
 * The caller owns the bindings and pipelines returned; when create() fails the object is deleted
 * here and null comes back. A pipeline works only with bindings and targets compatible with the
 * layout and pass descriptor it was given.
 */
#include "video/gpu/rhiquad.h"

#include <QFile>

namespace tolv {

QShader loadShader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QShader();
    return QShader::fromSerialized(file.readAll());
}

QRhiShaderResourceBindings* pictureBindings(QRhi* rhi, QRhiBuffer* buffer, int blockSize, QRhiTexture* texture,
                                            QRhiSampler* sampler)
{
    QRhiShaderResourceBindings* bindings = rhi->newShaderResourceBindings();
    // The range covers one block; the offset given at draw time picks which, so one set can serve
    // many draws.
    bindings->setBindings({
        QRhiShaderResourceBinding::uniformBufferWithDynamicOffset(
            0, QRhiShaderResourceBinding::VertexStage | QRhiShaderResourceBinding::FragmentStage, buffer,
            quint32(blockSize)),
        QRhiShaderResourceBinding::sampledTexture(1, QRhiShaderResourceBinding::FragmentStage, texture, sampler),
    });
    if (!bindings->create()) {
        delete bindings;
        return nullptr;
    }
    return bindings;
}

QRhiGraphicsPipeline* createQuadPipeline(QRhi* rhi, const QShader& vertex, const QShader& fragment,
                                         QRhiRenderPassDescriptor* pass, QRhiShaderResourceBindings* layout,
                                         QuadBlend blend, bool scissor)
{
    QRhiGraphicsPipeline* pipeline = rhi->newGraphicsPipeline();
    // Replace sets no target blend, which leaves blending off.
    if (blend != QuadBlend::Replace) {
        QRhiGraphicsPipeline::TargetBlend target;
        target.enable = true;
        // Source colour is already multiplied by its alpha, hence One. Red 0.5 at alpha 0.5 on red
        // 1.0 gives 0.5 + 1.0 * (1 - 0.5) = 1.0 with Over, and 1.5 before any clamping with Add.
        target.srcColor = QRhiGraphicsPipeline::One;
        target.srcAlpha = QRhiGraphicsPipeline::One;
        target.dstColor = blend == QuadBlend::Add ? QRhiGraphicsPipeline::One : QRhiGraphicsPipeline::OneMinusSrcAlpha;
        target.dstAlpha = target.dstColor;
        target.opColor = QRhiGraphicsPipeline::Add;
        target.opAlpha = QRhiGraphicsPipeline::Add;
        pipeline->setTargetBlends({target});
    }
    pipeline->setTopology(QRhiGraphicsPipeline::TriangleStrip);
    if (scissor)
        pipeline->setFlags(QRhiGraphicsPipeline::UsesScissor);
    pipeline->setShaderStages({{QRhiShaderStage::Vertex, vertex}, {QRhiShaderStage::Fragment, fragment}});
    QRhiVertexInputLayout input;
    input.setBindings({{quint32(kQuadVertexBytes)}});
    // Texture coordinates start at byte 16, after four 4-byte floats.
    input.setAttributes({{0, 0, QRhiVertexInputAttribute::Float4, 0}, {0, 1, QRhiVertexInputAttribute::Float2, 16}});
    pipeline->setVertexInputLayout(input);
    pipeline->setShaderResourceBindings(layout);
    pipeline->setRenderPassDescriptor(pass);
    if (!pipeline->create()) {
        delete pipeline;
        return nullptr;
    }
    return pipeline;
}

} // namespace tolv
