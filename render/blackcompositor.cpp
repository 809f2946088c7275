/*
 * Fills one opaque black picture at construction and hands that same picture to the callback at
 * each render, whatever the scenes hold.
 */
#include "render/blackcompositor.h"

namespace tolv {

BlackCompositor::BlackCompositor(QSize masterSize)
    : programme_(masterSize, QImage::Format_RGBA8888_Premultiplied)
{
    programme_.fill(Qt::black);
    // Shares the programme's pixels: QImage copies only on write, and nothing draws on either
    // later.
    preview_ = programme_;
}

QString BlackCompositor::name() const { return QStringLiteral("CPU (black)"); }

void BlackCompositor::render(const Scene&, const Scene&, quint64 frameNumber, qint64 timeNs)
{
    // A copy: a receiver may replace the callback while it runs.
    if (const ProgramFrameCallback callback = callback_)
        callback(CpuFrame{programme_, frameNumber, timeNs});
}

const QImage* BlackCompositor::busImage(Bus bus) const
{
    return bus == Bus::Programme ? &programme_ : &preview_;
}

} // namespace tolv
