// The monitor's guides (tolv::ui::MonitorView, declared in monitorview.h):
// the safe-area guides of the preview and the picture mark that other
// tools place on a monitor.
#include "ui/desk/monitorview.h"

#include "ui/theme/theme.h"

#include <QFontMetrics>
#include <QPainter>

#include <array>

namespace tolv::ui {

namespace {

// White for the guides of the full frame, yellow for those of a 4:3 picture inside it, so that the
// two can be told apart when drawn together.
const QColor kGuide(255, 255, 255, 200);
const QColor kFourThree(255, 210, 80, 220);

// Fuzzy equality of two fractions of a frame (0 to 1).
bool same(double a, double b)
{
    // qFuzzyCompare() is relative to the smaller value and would treat 0 and 1e-15 as different.
    // Adding 1 makes it work near zero, which is a common edge of a mark.
    return qFuzzyCompare(1.0 + a, 1.0 + b);
}

QString number(double value)
{
    // The fewest digits that still read back as the same double, so no difference between two
    // values is lost.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// A rectangle of fraction f of the area, about the same centre.
QRectF shrunk(const QRectF& area, double f)
{
    // For a 1920 x 1080 area and f = 0.9 this gives 1728 x 972, with margins of 96 and 54.
    const QPointF centre = area.center();
    return QRectF(centre.x() - area.width() * f / 2, centre.y() - area.height() * f / 2, area.width() * f,
                  area.height() * f);
}

} // namespace

QStringList MonitorView::safeAreaKinds()
{
    // These texts are also what paintSafeArea() tests by prefix, suffix and whole name. A new or
    // renamed kind has to fit those tests, or nothing is drawn for it.
    return {QStringLiteral("None"),        QStringLiteral("SMPTE/EBU"), QStringLiteral("SMPTE/EBU with 4:3"),
            QStringLiteral("90% / 80%"),   QStringLiteral("90% / 80% with 4:3"),
            QStringLiteral("GRID 3"),      QStringLiteral("GRID 4"),    QStringLiteral("GRID 8 16:9"),
            QStringLiteral("GRID 16"),     QStringLiteral("GRID 32"),   QStringLiteral("Square 1:1"),
            QStringLiteral("Vertical 9:16")};
}

void MonitorView::setSafeArea(const QString& kind)
{
    safeArea_ = kind;
    updateOverlay();
    if (!pictureWindow())
        update(pictureArea());
}

bool MonitorView::safeAreaShown() const
{
    return role_ == Preview && !safeArea_.isEmpty() && safeArea_ != QLatin1String("None");
}

void MonitorView::paintSafeArea(QPainter& painter, const QRect& frame) const
{
    const QString& kind = safeArea_;
    const double x1 = frame.left(), y1 = frame.top(), x2 = frame.right(), y2 = frame.bottom();
    // QRect's right() and bottom() are the last pixels inside, so one is added: a frame 1920 wide
    // at 0 has x2 = 1919 and W = 1920. W and H serve for proportions, x2 and y2 for line ends.
    const double W = x2 - x1 + 1, H = y2 - y1 + 1;
    const QRectF area(x1, y1, W, H);
    const double cx = frame.center().x();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kGuide, 1, Qt::SolidLine));

    const bool smpte = kind.startsWith(QLatin1String("SMPTE"));
    if (smpte || kind.startsWith(QLatin1String("90%"))) {
        for (const double f : smpte ? std::array{0.93, 0.9} : std::array{0.9, 0.8})
            painter.drawRect(shrunk(area, f));
    }
    if (kind.startsWith(QLatin1String("GRID"))) {
        int columns = 0, rows = 0;
        // Has to come before the number is parsed, because "8 16:9" is not an integer and would
        // end as no grid. 16 by 9 cells are square on a 16:9 frame: 120 pixels at 1920 x 1080.
        if (kind == QLatin1String("GRID 8 16:9")) {
            columns = 16;
            rows = 9;
        } else {
            bool ok = false;
            columns = rows = kind.mid(5).toInt(&ok);
            if (!ok)
                columns = rows = 0;
        }
        // Only inner lines are drawn, not the frame's edges: "GRID 3" on a width of 1920 gives
        // lines at 640 and 1280. Zero columns draw nothing.
        for (int i = 1; i < columns; ++i) {
            const double x = x1 + i * W / columns;
            painter.drawLine(QLineF(x, y1, x, y2));
        }
        for (int j = 1; j < rows; ++j) {
            const double y = y1 + j * H / rows;
            painter.drawLine(QLineF(x1, y, x2, y));
        }
    }
    if (kind == QLatin1String("Square 1:1"))
        painter.drawRect(QRectF(cx - H / 2, y1, H, H));
    else if (kind == QLatin1String("Vertical 9:16"))
        painter.drawRect(QRectF(cx - H * 9 / 16 / 2, y1, H * 9 / 16, H));
    // Tested on its own, so it adds to the rectangles drawn above. In a 1920 x 1080 frame the
    // picture is 1440 x 1080, and its inner guide is the smaller of the two fractions used for the
    // full frame.
    if (kind.endsWith(QLatin1String("4:3"))) {
        painter.setPen(QPen(kFourThree, 1, Qt::DashLine));
        const QRectF fourThree(cx - H * 4 / 3 / 2, y1, H * 4 / 3, H);
        painter.drawRect(fourThree);
        painter.drawRect(shrunk(fourThree, smpte ? 0.9 : 0.8));
    }
    painter.restore();
}

void MonitorView::setPictureMark(const QRectF& rect, const QColor& colour, const QString& label)
{
    // An unchanged mark returns early, so a caller may set it repeatedly without causing repaints.
    const bool sameRect = same(rect.x(), markRect_.x()) && same(rect.y(), markRect_.y())
                          && same(rect.width(), markRect_.width()) && same(rect.height(), markRect_.height());
    if (sameRect && colour == markColour_ && label == markLabel_)
        return;
    markRect_ = rect;
    markColour_ = colour;
    markLabel_ = label;
    updateOverlay();
    update(pictureArea());
}

QString MonitorView::markSignature() const
{
    // Written as a negated comparison so that NaN also counts as no mark. paintMark() uses the
    // same test, and the two should stay alike.
    if (!(markRect_.width() > 0 && markRect_.height() > 0))
        return QString();
    return QStringLiteral("%1,%2,%3,%4,%5,%6")
        .arg(number(markRect_.x()), number(markRect_.y()), number(markRect_.width()), number(markRect_.height()),
             markColour_.name(QColor::HexArgb), markLabel_);
}

void MonitorView::paintMark(QPainter& painter, const QRect& frame) const
{
    if (!(markRect_.width() > 0 && markRect_.height() > 0))
        return;
    const double W = frame.width(), H = frame.height();
    // The mark is stored in fractions of the frame, so it keeps its place at any monitor size: x =
    // 0.25 and width = 0.5 in a frame 1920 wide give 480 and 960.
    const QRectF mark(frame.x() + markRect_.x() * W, frame.y() + markRect_.y() * H, markRect_.width() * W,
                      markRect_.height() * H);
    QColor colour = markColour_.isValid() ? markColour_ : theme::preview();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = colour;
    fill.setAlpha(60);
    painter.fillRect(mark, fill);
    painter.setPen(QPen(colour, 3));
    painter.setBrush(Qt::NoBrush);
    // The pen is 3 wide and centred on its path; moving the path in by half of that keeps the
    // outline within the mark.
    painter.drawRect(mark.adjusted(1.5, 1.5, -1.5, -1.5));
    if (!markLabel_.isEmpty()) {
        const QFont font = theme::uiFont(13, true);
        const QFontMetrics metrics(font);
        // The plate fits the text with 8 pixels on each side but leaves 6 to the mark's edges. A
        // mark 300 wide allows 288, and longer text is elided.
        const double plateWidth = std::min(double(metrics.horizontalAdvance(markLabel_) + 16), mark.width() - 12);
        const QRectF plate(mark.left() + 6, mark.top() + 6, plateWidth, 24);
        painter.fillRect(plate, QColor(0, 0, 0, 190));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(plate, Qt::AlignCenter,
                         metrics.elidedText(markLabel_, Qt::ElideRight, std::max(int(plateWidth) - 8, 0)));
    }
    painter.restore();
}

} // namespace tolv::ui
