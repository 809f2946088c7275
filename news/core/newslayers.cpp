#include "news/core/newslayers.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "engine/scene.h"
#include "engine/settings/settings.h"
#include "news/core/newsarea.h"

#include <algorithm>
#include <cmath>

namespace tolv::news {

namespace {

// The height of a source label, reference pixels.
constexpr double kLabelHeight = 40.0;

SceneLayer newsLayer(const QUuid& key, double opacity, const QRectF& rect, const QString& effect = QStringLiteral("Fade"))
{
    SceneLayer layer;
    layer.channel = 0;
    layer.input = key;
    layer.progress = std::clamp(opacity, 0.0, 1.0);
    layer.effect = effect;
    layer.rect = rect;
    return layer;
}

// A label of the given width (reference pixels) whose right edge is at
// right (reference) and whose top is top; height in reference pixels.
QRectF labelRect(double right, double top, double width, double height, double kx, double ky, double W, double H)
{
    const double r = std::round(kx * right);
    const double w = std::ceil(kx * width);
    return QRectF((r - w) / W, std::round(ky * top) / H, w / W, std::ceil(ky * height) / H);
}

// The part of the sign input's picture (of the frame's aspect) that fills a
// region of aspect a on a frame of aspect A: a centred band for a narrower
// region, a band centred at 40 % of the height for a wider one.
QRectF signCrop(double a, double A)
{
    if (a < A) {
        const double r = a / A;
        return QRectF(0.5 - r / 2.0, 0.0, r, 1.0);
    }
    if (a > A) {
        const double r = A / a;
        return QRectF(0.0, std::clamp(0.4 - r / 2.0, 0.0, 1.0 - r), 1.0, r);
    }
    return QRectF(0.0, 0.0, 1.0, 1.0);
}

// The sign window's look: its first layer shows the sign input placed so that
// the kept band exactly fills the region.
InputLook signLook(const QUuid& input, const QRectF& region, bool circle, const Theme& theme, double W, double H)
{
    const double kx = W / kReferenceWidth, ky = H / kReferenceHeight;
    const double pw = kx * region.width(), ph = ky * region.height();
    const QRectF crop = signCrop(pw / std::max(ph, 1.0), W / H);
    const double zoomX = (region.width() / kReferenceWidth) / crop.width();
    const double zoomY = (region.height() / kReferenceHeight) / crop.height();
    const double cx = region.x() / kReferenceWidth - zoomX * crop.x() + zoomX / 2.0;
    const double cy = region.y() / kReferenceHeight - zoomY * crop.y() + zoomY / 2.0;

    VideoPosition p;
    p.zoomX = zoomX;
    p.zoomY = zoomY;
    p.panX = 2.0 * cx - 1.0;
    p.panY = 1.0 - 2.0 * cy;
    p.cropX1 = crop.left();
    p.cropY1 = crop.top();
    p.cropX2 = crop.left() + crop.width();
    p.cropY2 = crop.top() + crop.height();
    p.crop = true;
    p.border = true;
    p.borderColour = theme.accent;
    const double zoom = std::max(zoomX, 0.001);
    p.borderThickness = 3.0 * ky / zoom;
    p.borderRadius = (circle ? pw / 2.0 : theme.radius * ky) / zoom;

    InputLook look;
    VideoLayer& layer = look.layers[0];
    layer.input = input;
    layer.visible = true;
    layer.position = p;
    return look;
}

struct BoxLabel {
    int index; // the overlay's layer index; -1 for a look layer
    SceneLayer layer;
};

} // namespace

void addNewsToScene(const NewsArea& area, Scene& scene, bool program)
{
    const QSize size = area.context().settings().display.outputSize;
    if (size.width() < 1 || size.height() < 1)
        return;
    const double W = size.width(), H = size.height();
    const double kx = W / kReferenceWidth, ky = H / kReferenceHeight;
    const Engine& engine = area.context().engine();
    Runtime& runtime = area.runtime();
    const ProductionNews& production = area.production();
    const RegionMap map = program ? area.newsRegions() : area.newsPreviewRegions();
    const QList<VisiblePicture> pictures = visiblePictures(engine, scene);
    const QDate day = runtime.day();

    // Box labels: each boxed picture's label at its upper right, shrunk to
    // fit narrow boxes.
    QList<BoxLabel> overlayLabels, lookLabels;
    for (const VisiblePicture& picture : pictures) {
        if (picture.fullFrame)
            continue;
        const InputItem* item = engine.input(picture.key);
        if (!item)
            continue;
        const SourceLabelLayout& label = runtime.labelFor(picture.key, item->news.source, day);
        if (label.kind.isEmpty() && label.text.isEmpty())
            continue;
        const double scale = std::min(std::max(picture.rect.width() - 32.0, 40.0) / std::max(label.width, 1.0), 1.0);
        const QRectF r = boxLabelRect(picture.rect, label.width * scale);
        const BoxLabel box{picture.layerIndex,
                           newsLayer(newsLabelKey(picture.key), picture.opacity,
                                     labelRect(r.x() + r.width(), r.y(), r.width(), kLabelHeight * scale, kx, ky, W, H))};
        (picture.layerIndex >= 0 ? overlayLabels : lookLabels).append(box);
    }
    for (auto it = overlayLabels.crbegin(); it != overlayLabels.crend(); ++it)
        scene.layers.insert(std::min<qsizetype>(it->index + 1, scene.layers.size()), it->layer);
    for (auto it = lookLabels.crbegin(); it != lookLabels.crend(); ++it)
        scene.layers.insert(0, it->layer);

    // The sign-language window.
    const Region& sign = map.sign;
    if (sign.visible && engine.input(production.sign.input) && sign.rect.width() > 1.0) {
        const QUuid key = newsSignKey(program);
        scene.looks.insert(key, signLook(production.sign.input, sign.rect, map.signCircle, area.newsTheme(), W, H));
        scene.layers.append(newsLayer(key, sign.opacity, QRectF(0.0, 0.0, 1.0, 1.0)));
    }

    // The full-frame pictures' labels share one place, right-aligned in the
    // coordinator's region.
    const Region& place = map.sourceLabel;
    if (place.rect.width() > 0.0) {
        const double regionOpacity = program ? place.opacity : 1.0;
        for (const FrameLabel& label : runtime.frameLabels(engine, pictures)) {
            scene.layers.append(newsLayer(newsLabelKey(label.key), label.opacity * regionOpacity,
                                          labelRect(place.rect.x() + place.rect.width(), place.rect.y(), label.width,
                                                    kLabelHeight, kx, ky, W, H)));
        }
    }

    if (!program && production.guides)
        scene.layers.append(newsLayer(newsGuidesKey(), 1.0, QRectF(0.0, 0.0, 1.0, 1.0), QStringLiteral("Cut")));
}

void addNewsMasks(const InputItem& input, InputLook& look)
{
    for (const SourceMask& mask : input.news.source.masks) {
        if (!mask.enabled || mask.w <= 0.0 || mask.h <= 0.0)
            continue;
        LookMask out;
        out.rect = QRectF(mask.x, mask.y, mask.w, mask.h);
        out.ellipse = mask.shape == MaskShape::Ellipse;
        switch (mask.style) {
        case MaskStyle::Gaussian: out.style = 0; break;
        case MaskStyle::Solid: out.style = 2; break;
        default: out.style = 1; break;
        }
        out.amount = int(std::lround(effectiveAmount(mask)));
        out.colour = mask.colour;
        look.newsMasks.append(out);
    }
}

} // namespace tolv::news
