/*
 * Measures and paints for icon-mode tile lists: one function derives the column count from a
 * list's current geometry, one paints a label tile into a pixmap, one looks up a description by
 * group number. They share no state. The label's font sizes and margins follow from the tile's
 * height, so the same code serves small and large tiles.
 */
#include "ui/kit/layoutgrid.h"

#include "ui/theme/theme.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace tolv::ui::layoutui {

int gridColumns(const QListWidget* list)
{
    // A grid width of 0 would divide by zero below.
    const int grid = std::max(list->gridSize().width(), 1);
    // With a grid width of 160 and no spacing, a viewport of 641 gives 640 / 160 = 4 columns,
    // while 640 gives 639 / 160 = 3.
    return std::max((list->viewport()->width() - 1 - list->spacing()) / grid, 1);
}

QIcon groupLabelIcon(const QString& title, const QString& name, QSize size, bool* fits)
{
    const int w = size.width();
    const int h = size.height();
    const bool small = h < 80;
    const int m = small ? 4 : 6;
    QPixmap pixmap(size);
    pixmap.fill(QColor(0x14, 0x1B, 0x26));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(0, 0, m, h), QColor(0x1E, 0x78, 0xE0));
    // Edges included: right w - 7, bottom h - 5 (small) or h - 7.
    const QRect text(QPoint(m + 10, m), QPoint(w - 7, small ? h - 5 : h - 7));
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

    bool titleFits = true;
    QRect nameRect = text;
    if (!title.isEmpty()) {
        const QFont font = theme::uiFont(std::max(h / 9, 10), false);
        const QRect bound = QFontMetrics(font).boundingRect(text, flags, title);
        // The title may take at most half the text height, which leaves room for the name. A
        // longer title is still painted and only clears the flag.
        titleFits = bound.width() <= text.width() && bound.height() <= text.height() / 2;
        painter.setFont(font);
        painter.setPen(QColor(0xA8, 0xC8, 0xF0));
        painter.drawText(text, flags, title);
        nameRect.setTop(text.top() + bound.height() + 4);
    }

    const int minimum = small ? 8 : 9;
    int pixel = std::max(h / 7, 10) + 1;
    bool nameFits = false;
    QFont font;
    // Tries one pixel less each time and stops at the minimum even when the name still does not
    // fit, so the loop ends and font holds the size to draw with. A tile 72 high starts at max(72
    // / 7, 10) + 1 = 11 and may go down to 8.
    while (true) {
        font = theme::uiFont(pixel, true);
        const QRect bound = QFontMetrics(font).boundingRect(nameRect, flags, name);
        nameFits = bound.width() <= nameRect.width() && bound.height() <= nameRect.height();
        if (nameFits || pixel <= minimum)
            break;
        --pixel;
    }
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(nameRect, flags, name);
    painter.end();
    if (fits)
        *fits = titleFits && nameFits;

    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Disabled);
    return icon;
}

QString styleGroupAbout(int group)
{
    static const char* const kAbout[] = {
        QT_TRANSLATE_NOOP("tolv::ui::layoutui", "상자가 화면 끝까지 채웁니다."),
        QT_TRANSLATE_NOOP("tolv::ui::layoutui", "상자가 화면 안쪽에 모서리가 둥근 카드로 놓입니다."),
        QT_TRANSLATE_NOOP("tolv::ui::layoutui",
                          "상자가 위 띠와 헤드라인 사이(y 116–828)에만 있고 위아래로 배경이 보입니다. 큰 헤드라인과 "
                          "붙은 티커에 맞춘 높이입니다. 단독·PiP는 없습니다."),
        QT_TRANSLATE_NOOP("tolv::ui::layoutui",
                          "상자가 위 띠와 헤드라인 사이(y 116–904)에만 있고 위아래로 배경이 보입니다. 기본 헤드라인에 "
                          "맞춘 높이입니다. 단독·PiP는 없습니다."),
    };
    // The group number indexes kAbout directly, so this limit and the order of the texts must
    // change together with the table.
    if (group < 0 || group > 3)
        return QString();
    return QCoreApplication::translate("tolv::ui::layoutui", kAbout[group]);
}

} // namespace tolv::ui::layoutui
