// The multiviews of tolv::OutputFrames: tile layouts, the inputs of the
// input tiles, hit testing and painting.
#include "render/outputframes.h"

#include "engine/engine.h"
#include "render/cpucompositor.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tolv {

namespace {

constexpr int kLegacyLayout = 4;  // as layout 0, without labels or meters

const QColor kBackground(16, 16, 16);
const QColor kIdleBorder(70, 70, 70);
const QColor kLabelBand(0, 0, 0, 170);
const QColor kMeterBackground(0, 0, 0, 160);
const QColor kAlertOutline(255, 208, 64);
const QColor kAlertFill(176, 30, 30, 225);

// Only the sign matters: 0 and below give the first configuration, anything above 0 the second, so
// the index stays within the two entries whatever number a caller passes.
const MultiViewConfig& configOf(const Engine& engine, int multiview)
{
    return engine.settings().outputs.config.multiView[multiview > 0 ? 1 : 0];
}

// Number of tiles at the front of the list that show preview (index 0) and programme (index 1).
// With inputsOnly it is 0 and those same tiles show inputs, so callers subtract this number from a
// tile index to get an input index.
int headTiles(const MultiViewConfig& config)
{
    return config.inputsOnly ? 0 : 2;
}

// A tile of zero size is a placeholder: layout 3 keeps one at index 0 so that the programme stays
// at index 1. Painting and hit testing both skip it.
bool isEmptyTile(const QRectF& tile)
{
    return tile.width() == 0.0 && tile.height() == 0.0;
}

// Converts a linear level to decibels, for example 0.5 to about -6.02. Levels up to 1e-6 take a
// fixed -100, which keeps log10 away from zero; drawMeters shows nothing at or below -60 dB, so
// such a level leaves the bar empty.
double levelDb(float level)
{
    return level > 1e-6f ? 20.0 * std::log10(double(level)) : -100.0;
}

// The limits are exclusive: exactly -6 dB is still yellow and exactly -18 dB still green.
QColor meterColour(double db)
{
    if (db > -6.0)
        return QColor(220, 50, 40);
    if (db > -18.0)
        return QColor(230, 200, 40);
    return QColor(60, 200, 80);
}

} // namespace

// The position of a name is the layout number that multiViewTiles takes, with the last one equal
// to kLegacyLayout, so a new layout has to keep the existing order.
QStringList OutputFrames::multiViewLayoutNames()
{
    return {
        tr("Preview / Output + 입력 8개"),
        tr("Preview / Output + 입력 14개"),
        tr("Preview / Output + 입력 2개"),
        tr("Output 한 화면"),
        tr("레거시 (+8, 제목·미터 없음)"),
    };
}

// Tiles are fractions of the picture, 0 to 1 in both directions, so painting at any size and hit
// testing share one list. The order carries meaning: headTiles decides whether the first two are
// preview and programme, while the geometry is the same either way.
QList<QRectF> OutputFrames::multiViewTiles(int layout, bool inputsOnly)
{
    Q_UNUSED(inputsOnly);
    QList<QRectF> tiles;
    switch (layout) {
    case 1:
        // Fills a 4 by 4 grid row by row: i = 6 gives column 2, row 1, so the tile starts at (0.5,
        // 0.25).
        for (int i = 0; i < 16; ++i)
            tiles.append(QRectF((i % 4) * 0.25, (i / 4) * 0.25, 0.25, 0.25));
        return tiles;
    case 2:
        return {QRectF(0, 0, 0.5, 0.5), QRectF(0.5, 0, 0.5, 0.5), QRectF(0, 0.5, 0.5, 0.5),
                QRectF(0.5, 0.5, 0.5, 0.5)};
    case 3:
        return {QRectF(0, 0, 0, 0), QRectF(0, 0, 1, 1)};
    default:  // 0, 4 and any other number
        tiles = {QRectF(0, 0, 0.5, 0.5), QRectF(0.5, 0, 0.5, 0.5)};
        // Two rows of four below the head tiles: i = 5 gives column 1, row 1, so the tile starts
        // at (0.25, 0.75).
        for (int i = 0; i < 8; ++i)
            tiles.append(QRectF((i % 4) * 0.25, 0.5 + (i / 4) * 0.25, 0.25, 0.25));
        return tiles;
    }
}

// Returns one input number for each of the count input tiles, 0 where no input is left. With slots
// empty, input 5, empty and at least two inputs, the result is 1, 5, 2: a configured slot does not
// advance the sequence, and the sequence does not skip configured inputs, so an input can appear
// twice.
QList<int> OutputFrames::multiViewInputs(int multiview, int count) const
{
    const MultiViewConfig& config = configOf(engine_, multiview);
    const int n = int(engine_.state().inputs.size());
    int next = 1;
    QList<int> numbers;
    for (int slot = 0; slot < count; ++slot) {
        int configured = 0;
        // The list of slots may be shorter than the layout has tiles; the tiles beyond its end
        // count as empty.
        if (slot < config.cellSlots.size() && !config.cellSlots.at(slot).isEmpty())
            configured = engine_.numberOf(QUuid::fromString(config.cellSlots.at(slot)));
        if (configured != 0) {
            numbers.append(configured);
        } else {
            // Empty slots and slots of removed inputs take the next number in sequence.
            numbers.append(next <= n ? next : 0);
            ++next;
        }
    }
    return numbers;
}

// Takes a point in the fractions of multiViewTiles and returns the number of the input shown
// there, or 0 when no tile is hit. It builds its lists just as renderMultiView does; a change to
// one has to be made in the other, or clicks select a different input from the one painted.
int OutputFrames::multiViewInputAt(int multiview, const QPointF& point) const
{
    const MultiViewConfig& config = configOf(engine_, multiview);
    const QList<QRectF> tiles = multiViewTiles(config.layout, config.inputsOnly);
    const int h = headTiles(config);
    const QList<int> inputs = multiViewInputs(multiview, std::max(int(tiles.size()) - h, 0));
    for (int i = 0; i < tiles.size(); ++i) {
        const QRectF& tile = tiles.at(i);
        // QRectF::contains includes the edges, so a point on a shared edge goes to the tile that
        // comes first: in layout 0, (0.5, 0.25) hits the preview.
        if (isEmptyTile(tile) || !tile.contains(point))
            continue;
        if (i < h)
            return engine_.numberOf(i == 0 ? engine_.state().preview : engine_.state().program);
        return i - h < inputs.size() ? inputs.at(i - h) : 0;
    }
    return 0;
}

// Draws the left and right master levels as two bars at the right edge of r. For a width of 960, p
// is 16 and q is 18, so the bars start at 922 and 940, with 2 pixels between them and 4 to the
// edge.
void OutputFrames::drawMeters(QPainter& painter, const QRectF& r) const
{
    const MeterValues& master = engine_.state().masterMeters;
    const double p = std::max(r.width() / 60.0, 4.0);
    const double q = p + 2.0;
    const double y = r.y() + 4.0;
    const double height = r.height() - 8.0;
    const std::pair<double, float> bars[] = {
        {r.x() + r.width() - 2.0 * q - 2.0, master.left},
        {r.x() + r.width() - q - 2.0, master.right},
    };
    for (const auto& [x, level] : bars) {
        painter.fillRect(QRectF(x, y, p, height), kMeterBackground);
        const double db = levelDb(level);
        // Maps -60 to 0 dB onto 0 to 1, so -18 dB fills 0.7 of the height; louder levels stay at
        // full height. The bar grows from the bottom, hence the y offset below.
        const double f = std::clamp((db + 60.0) / 60.0, 0.0, 1.0);
        if (f > 0.0)
            painter.fillRect(QRectF(x, y + height - f * height, p, f * height), meterColour(db));
    }
}

void OutputFrames::renderMultiView(QImage& image, int multiview)
{
    if (image.isNull())
        return;
    // Input tiles read composed Mix pictures from the compositor, so these must be ready before
    // the loop starts.
    ensureMixes();
    const MultiViewConfig& config = configOf(engine_, multiview);
    const Settings& settings = engine_.settings();
    const SwitcherState& state = engine_.state();
    const double W = image.width();
    const double H = image.height();

    image.fill(kBackground);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setRenderHint(QPainter::Antialiasing, false);

    const QList<QRectF> tiles = multiViewTiles(config.layout, config.inputsOnly);
    const int h = headTiles(config);
    const QList<int> inputs = multiViewInputs(multiview, std::max(int(tiles.size()) - h, 0));
    const bool legacy = config.layout == kLegacyLayout;

    QFont font = painter.font();
    font.setPixelSize(std::max(int(H / 40.0), 10));
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    // Border width, 4 pixels at a height of 1080 and at least 2.
    const double u = std::max(H / 270.0, 2.0);

    for (int i = 0; i < tiles.size(); ++i) {
        const QRectF& tile = tiles.at(i);
        if (isEmptyTile(tile))
            continue;
        // Inset by half a border on each side, because the pen is centred on the rectangle: a 960
        // by 540 tile with u = 4 gives r of 956 by 536, and the border ends exactly at the tile's
        // edges.
        const QRectF r(tile.x() * W + u / 2.0, tile.y() * H + u / 2.0, tile.width() * W - u, tile.height() * H - u);
        QColor border = kIdleBorder;
        QString label;
        const bool head = i < h;
        if (head) {
            const bool preview = i == 0;
            const QSize size(int(std::lround(r.width())), int(std::lround(r.height())));
            if (size.width() > 0 && size.height() > 0) {
                // The head pictures are kept between calls to save allocations and are shared by
                // both multiviews. One is replaced when its size differs or when someone else
                // still holds its pixels.
                QImage& picture = tilePictures_[preview ? 0 : 1];
                if (picture.size() != size || !picture.isDetached())
                    picture = QImage(size, QImage::Format_RGBA8888_Premultiplied);
                compositor_->renderScene(preview ? engine_.previewScene() : engine_.programScene(), picture);
                painter.drawImage(r.topLeft(), picture);
            }
            const InputItem* item = engine_.input(preview ? state.preview : state.program);
            if (config.inputHeadings && item)
                label = item->title;
            else
                label = preview ? QStringLiteral("Preview") : QStringLiteral("Output");
            border = preview ? settings.display.previewColour : settings.display.outputColour;
            if (!preview && config.showMeters && !legacy)
                drawMeters(painter, r);
        } else {
            const int number = i - h < inputs.size() ? inputs.at(i - h) : 0;
            painter.fillRect(r, Qt::black);
            // When no input is found, the tile stays black with the idle border and no label.
            if (const InputItem* item = engine_.inputAt(number)) {
                // The cache's picture, or the composed picture of a Mix input.
                const QImage& picture = compositor_->mixFrames().frame(item->key);
                if (!picture.isNull()) {
                    // The frame is stretched to fill r, taking the nearest pixel, which costs less
                    // than smoothing for many tiles. The hint is switched back on afterwards
                    // because the painter is shared by the whole loop.
                    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
                    painter.drawImage(r, picture);
                    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
                }
                label = QStringLiteral("%1 %2").arg(number).arg(item->title);
                // The programme is tested first, so an input that is in both programme and preview
                // gets the output colour.
                if (item->key == state.program)
                    border = settings.display.outputColour;
                else if (item->key == state.preview)
                    border = settings.display.previewColour;
            }
        }

        if (!legacy && !label.isEmpty()) {
            // The band takes 8% of a head tile or 14% of an input tile, at least 14 pixels: about
            // 43 for a head tile 536 high.
            const double k = std::max((head ? 0.08 : 0.14) * r.height(), 14.0);
            const double bandY = config.titlesBottom ? r.y() + r.height() - k : r.y();
            painter.fillRect(QRectF(r.x(), bandY, r.width(), k), kLabelBand);
            painter.setPen(Qt::white);
            painter.drawText(QRectF(r.x() + 6.0, bandY, r.width() - 12.0, k), Qt::AlignLeft | Qt::AlignVCenter,
                             label);
        }

        // Drawn after the picture, meters and label band so that the border stays on top of them.
        // Without NoBrush, drawRect could fill the tile.
        painter.setPen(QPen(border, u, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);

        // The alert belongs to the programme tile; with inputsOnly, index 1 is an input tile and
        // gets none. alertText is optional and is asked again at each painting.
        if (i == 1 && head) {
            const QString alert = alertText ? alertText() : QString();
            if (!alert.isEmpty()) {
                // Font, pen, brush and antialiasing change below; restoring them keeps the labels
                // and borders of the following tiles as set up before the loop.
                painter.save();
                QFont alertFont = painter.font();
                const int pixels = std::max(int(r.height() / 14.0), 12);
                alertFont.setPixelSize(pixels);
                alertFont.setWeight(QFont::Bold);
                painter.setFont(alertFont);
                const double b = 2.0 * pixels;
                // The box is as wide as the text plus 1.2 times its height, but leaves at least 6
                // pixels free on either side of the tile.
                const double width = std::min(1.2 * b + QFontMetricsF(alertFont).horizontalAdvance(alert),
                                              r.width() - 12.0);
                const QRectF box(r.x() + r.width() / 2.0 - width / 2.0, r.y() + 0.4 * b, width, b);
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.setPen(QPen(kAlertOutline, 2.0));
                painter.setBrush(kAlertFill);
                painter.drawRoundedRect(box, 6.0, 6.0);
                painter.setPen(Qt::white);
                painter.drawText(box, Qt::AlignCenter, alert);
                painter.restore();
            }
        }
    }
}

} // namespace tolv
