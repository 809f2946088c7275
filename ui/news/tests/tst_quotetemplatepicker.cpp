// The quote template picker and button offscreen with real clicks and
// double clicks: the shared thumbnail cache, the picker's sections and
// grid, the button's popup (its pick, its label, its size and place on an
// 800-pixel-high screen, given by the second run's screen file).
#include "i18n/fonts.h"
#include "news/quotes/quotemodel.h"
#include "ui/news/pickers/quotetemplatebutton.h"
#include "ui/kit/picturejobs.h"
#include "ui/news/pickers/quotetemplatepicker.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QToolButton>

using namespace tolv;
using news::QuoteTemplate;

namespace {

// Copies of one QIcon share a cacheKey, so equal keys mean one shared icon and not two that merely
// look alike. The list follows the order of quoteTemplates(), which lets two pickers be compared
// index by index.
QList<qint64> iconKeys(const ui::QuoteTemplatePicker& picker)
{
    QList<qint64> keys;
    for (const QuoteTemplate t : news::quoteTemplates())
        keys.append(picker.button(t)->icon().cacheKey());
    return keys;
}

// The grid cell (row, column) of a button in the picker's section grids.
QPair<int, int> cellOf(const ui::QuoteTemplatePicker& picker, QToolButton* button)
{
    for (QGridLayout* grid : picker.findChildren<QGridLayout*>()) {
        // indexOf gives -1 for a grid that does not hold the button, and the search goes on to the
        // next grid. If none holds it, the caller gets {-1, -1}, which matches no row of the test
        // data.
        const int index = grid->indexOf(button);
        if (index >= 0) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            return {row, column};
        }
    }
    return {-1, -1};
}

} // namespace

// Qt Test calls the private slots as tests in the order of declaration, with initTestCase ahead of
// them; gridPlaces_data supplies the rows that gridPlaces runs on.
class QuoteTemplatePickerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void thumbnailsShared();
    void sections();
    void gridPlaces_data();
    void gridPlaces();
    void doubleClick();
    void popupPick();
    void labelledButton();
    void popupPlacement();
};

void QuoteTemplatePickerTest::initTestCase()
{
    // A failure here ends the run before the first test, so no label is measured without the
    // bundled fonts.
    QVERIFY(fonts::ensureBundled());
}

void QuoteTemplatePickerTest::thumbnailsShared()
{
    QCOMPARE(ui::quoteTemplateThumbnailKey(QuoteTemplate::Sns, QSize(64, 36)), QStringLiteral("sns/64x36"));
    const QSize size(120, 68);
    const ui::QuoteTemplatePicker first(nullptr, size);
    const ui::QuoteTemplatePicker second(nullptr, size);
    const ui::QuoteTemplatePicker other(nullptr, QSize(96, 54));
    // This wait has to come before keys and pixels are read, as jobs may still be at work on them.
    // It gives up after 60 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(ui::picturesPending(), 0, 60000); // the thumbnails are made off the GUI thread
    const QList<qint64> keys = iconKeys(first);
    QCOMPARE(keys.size(), 19);
    // The set drops equal keys, so 19 left out of 19 means that no two templates share an icon.
    QCOMPARE(QSet<qint64>(keys.begin(), keys.end()).size(), 19);
    // One icon per template and size: the second picker renders nothing.
    QCOMPARE(iconKeys(second), keys);
    // The free function must hand out the very icon the pickers hold, not render another.
    QCOMPARE(ui::quoteTemplateThumbnail(QuoteTemplate::Article, size).cacheKey(),
             first.button(QuoteTemplate::Article)->icon().cacheKey());
    // Both lists are in template order, so index i is the same template at 96x54 and at 120x68;
    // the size is part of the cache key and must give another icon.
    const QList<qint64> otherKeys = iconKeys(other);
    for (int i = 0; i < keys.size(); ++i)
        QVERIFY(otherKeys[i] != keys[i]);
    // A real rendering with a 1x and a 2x picture, not one colour.
    const QIcon icon = first.button(QuoteTemplate::Speech)->icon();
    // For 120x68 the icon has to hold 120x68 and 240x136, in this order.
    QCOMPARE(icon.availableSizes(), (QList<QSize>{size, size * 2}));
    const QImage picture = icon.pixmap(size).toImage();
    QSet<QRgb> colours;
    // Every fourth pixel in both directions is enough: at 120x68 that makes 30 by 17, or 510
    // samples. A blank or flat picture would stay far below the 20 colours asked for.
    for (int y = 0; y < picture.height(); y += 4) {
        for (int x = 0; x < picture.width(); x += 4)
            colours.insert(picture.pixel(x, y));
    }
    QVERIFY(colours.size() > 20);
}

void QuoteTemplatePickerTest::sections()
{
    ui::QuoteTemplatePicker picker(nullptr, QSize(64, 36));
    QCOMPARE(picker.objectName(), QStringLiteral("quoteTemplatePicker"));
    QCOMPARE(picker.currentTemplate(), QuoteTemplate::Sns);
    QVERIFY(picker.button(QuoteTemplate::Sns)->isChecked());
    for (const news::QuoteTemplateGroup group : news::quoteTemplateGroups()) {
        // The object name carries the group's enum number, so the picker and this test depend on
        // the same numbering.
        auto* label = picker.findChild<QLabel*>(QStringLiteral("quoteTemplateGroup_%1").arg(int(group)));
        // QVERIFY returns from the test on failure, which keeps the lines below from using a null
        // label.
        QVERIFY(label);
        QCOMPARE(label->text(), news::quoteTemplateGroupName(group));
        QCOMPARE(label->font().weight(), QFont::Bold);
    }
    QToolButton* button = picker.findChild<QToolButton*>(QStringLiteral("quoteTemplate_article"));
    // Pointers are compared here: the lookup by object name and button() must lead to the same
    // widget.
    QCOMPARE(button, picker.button(QuoteTemplate::Article));
    QCOMPARE(button->text(), news::quoteTemplateDisplayName(QuoteTemplate::Article));
    QCOMPARE(button->toolTip(), news::quoteTemplateDescription(QuoteTemplate::Article));
    QCOMPARE(button->minimumWidth(), 80);
    // Setting the template in code has to move the check mark as a click would, so the old button
    // is tested as well as the new one.
    picker.setCurrent(QuoteTemplate::Article);
    QVERIFY(button->isChecked());
    QVERIFY(!picker.button(QuoteTemplate::Sns)->isChecked());
}

void QuoteTemplatePickerTest::gridPlaces_data()
{
    // The column names and types must match the QFETCH lines in gridPlaces.
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("first") << 0 << 0 << 0;
    // Indexes 3 and 4 lie on both sides of the line break in a grid of four columns: 3 is the last
    // cell of row 0, 4 the first of row 1.
    QTest::newRow("fourth") << 3 << 0 << 3;
    QTest::newRow("fifth") << 4 << 1 << 0;
}

void QuoteTemplatePickerTest::gridPlaces()
{
    QFETCH(int, index);
    QFETCH(int, row);
    QFETCH(int, column);
    ui::QuoteTemplatePicker picker(nullptr, QSize(64, 36));
    picker.resize(900, 1400);
    // Showing the picker makes the layouts place the buttons; the x and y compared below mean
    // nothing before that.
    picker.show();
    int groups = 0;
    for (const news::QuoteTemplateGroup group : news::quoteTemplateGroups()) {
        const QList<QuoteTemplate> templates = news::quoteTemplatesIn(group);
        // A group too small to have this index says nothing about the cell and is passed over; the
        // count of groups guards against a row that checked none.
        if (templates.size() <= index)
            continue;
        ++groups;
        QToolButton* button = picker.button(templates[index]);
        QCOMPARE(cellOf(picker, button), qMakePair(row, column));
        // Packed to the left and top: the first of the row on the first's x.
        QToolButton* start = picker.button(templates[index - column]);
        // For index 3 in column 3 the start is templates[0], which must lie further left. For
        // index 4 in column 0 the start is the button itself, so the comparison is false, as is
        // column > 0.
        QCOMPARE(button->x() > start->x(), column > 0);
        QCOMPARE(button->y() > picker.button(templates[0])->y(), row > 0);
    }
    QVERIFY(groups > 0);
}

void QuoteTemplatePickerTest::doubleClick()
{
    ui::QuoteTemplatePicker picker(nullptr, QSize(64, 36));
    picker.resize(900, 900);
    picker.show();
    // Both signals write to one list, so their order is tested along with their number.
    QStringList heard;
    connect(&picker, &ui::QuoteTemplatePicker::picked, this,
            [&](QuoteTemplate t) { heard.append("picked " + news::quoteTemplateId(t)); });
    connect(&picker, &ui::QuoteTemplatePicker::activated, this,
            [&](QuoteTemplate t) { heard.append("activated " + news::quoteTemplateId(t)); });
    QToolButton* button = picker.button(QuoteTemplate::Timeline);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(heard, QStringList{"picked timeline"});
    heard.clear();
    QToolButton* other = picker.button(QuoteTemplate::Article);
    // A real double click: press and release, the double-click press, release.
    QTest::mouseClick(other, Qt::LeftButton);
    QTest::mouseDClick(other, Qt::LeftButton);
    QTest::mouseRelease(other, Qt::LeftButton);
    // The second press of the double click must add "activated" without a second "picked".
    QCOMPARE(heard, (QStringList{"picked article", "activated article"}));
    QCOMPARE(picker.currentTemplate(), QuoteTemplate::Article);
    QVERIFY(other->isChecked());
    QVERIFY(!button->isChecked());
}

void QuoteTemplatePickerTest::popupPick()
{
    ui::QuoteTemplateButton button;
    QCOMPARE(button.objectName(), QStringLiteral("quoteTemplate"));
    QCOMPARE(button.text(), news::quoteTemplateDisplayName(QuoteTemplate::Sns) + QStringLiteral("  ▾"));
    QTRY_COMPARE_WITH_TIMEOUT(ui::picturesPending(), 0, 60000); // the thumbnails are made off the GUI thread
    // The button takes its icon from the shared cache at 64x36, while the picker in its popup
    // shows 160x90.
    QCOMPARE(button.icon().cacheKey(), ui::quoteTemplateThumbnail(QuoteTemplate::Sns, QSize(64, 36)).cacheKey());
    QCOMPARE(button.toolTip(), QStringLiteral("모양 고르기: 발언 · 기사 · SNS·메신저 · 데이터 · 기타"));
    button.show();
    QSignalSpy picked(&button, &ui::QuoteTemplateButton::picked);

    QTest::mouseClick(&button, Qt::LeftButton);
    QFrame* popup = button.popup();
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->objectName(), QStringLiteral("quoteTemplatePopup"));
    ui::QuoteTemplatePicker* picker = button.picker();
    QCOMPARE(picker->button(QuoteTemplate::Sns)->iconSize(), QSize(160, 90));
    QVERIFY(picker->button(QuoteTemplate::Sns)->isChecked());
    QToolButton* quote = picker->button(QuoteTemplate::Versus);
    QTest::mouseClick(quote, Qt::LeftButton);
    // One click on a template is enough to close the popup; no double click is needed here.
    QVERIFY(!popup->isVisible());
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked[0][0].value<QuoteTemplate>(), QuoteTemplate::Versus);
    QCOMPARE(button.currentTemplate(), QuoteTemplate::Versus);
    QCOMPARE(button.text(), news::quoteTemplateDisplayName(QuoteTemplate::Versus) + QStringLiteral("  ▾"));
    // The wait is repeated because the new template's icon at 64x36 is another picture than the
    // 160x90 one just clicked.
    QTRY_COMPARE_WITH_TIMEOUT(ui::picturesPending(), 0, 60000); // the thumbnails are made off the GUI thread
    QCOMPARE(button.icon().cacheKey(), ui::quoteTemplateThumbnail(QuoteTemplate::Versus, QSize(64, 36)).cacheKey());

    // setTemplate marks the picker and emits nothing; the popup is the same.
    button.setTemplate(QuoteTemplate::Article);
    QVERIFY(picker->button(QuoteTemplate::Article)->isChecked());
    button.showPopup();
    // The same frame is shown again, so the picker pointer taken before the first pick is still
    // good.
    QCOMPARE(button.popup(), popup);
    QVERIFY(popup->isVisible());
    // The count is still 1 from the click on Versus.
    QCOMPARE(picked.size(), 1);
    popup->hide();
}

void QuoteTemplatePickerTest::labelledButton()
{
    ui::QuoteTemplateButton button;
    button.setLabel(QStringLiteral("+ 새 인용 ▾"));
    button.setTemplate(QuoteTemplate::Bars);
    // A label set by the caller takes the place of the template's name and picture, and
    // setTemplate must not bring them back.
    QCOMPARE(button.text(), QStringLiteral("+ 새 인용 ▾"));
    QVERIFY(button.icon().isNull());
    QCOMPARE(button.toolButtonStyle(), Qt::ToolButtonTextOnly);
    // The popup made later marks the template set last.
    QCOMPARE(button.picker()->currentTemplate(), QuoteTemplate::Bars);
    QVERIFY(button.picker()->button(QuoteTemplate::Bars)->isChecked());
    // Now the picker exists, so this covers the other order: the change has to reach it at once.
    button.setTemplate(QuoteTemplate::Timeline);
    QVERIFY(button.picker()->button(QuoteTemplate::Timeline)->isChecked());

    button.show();
    QSignalSpy picked(&button, &ui::QuoteTemplateButton::picked);
    button.showPopup();
    QTest::mouseClick(button.picker()->button(QuoteTemplate::Speech), Qt::LeftButton);
    QCOMPARE(picked.size(), 1);
    QCOMPARE(button.text(), QStringLiteral("+ 새 인용 ▾"));
    QVERIFY(button.icon().isNull());
    QCOMPARE(button.currentTemplate(), QuoteTemplate::Speech);
}

void QuoteTemplatePickerTest::popupPlacement()
{
    // The screen file's screen: 1280x800, windows without frames.
    if (QGuiApplication::primaryScreen()->name() != QLatin1String("SMALL"))
        QSKIP("needs the 800-pixel-high screen of the screen file run");
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The figures below, such as the height limit of 680, are worked out for this height.
    QCOMPARE(area.height(), 800);
    ui::QuoteTemplateButton button;
    // With 60 pixels left to the right edge, a popup starting at the button's left would run off
    // the screen.
    button.move(area.right() - 60, 300);
    button.show();
    button.showPopup();
    QFrame* popup = button.popup();
    QVERIFY(popup->isVisible());
    const QSize hint = button.picker()->sizeHint();
    // Without this check a short picker could make the height test pass or fail for the wrong
    // reason.
    QVERIFY(hint.height() + 24 > 680); // the picker is taller than the limit
    QCOMPARE(popup->height(), 680);
    QCOMPARE(popup->width(), std::min(area.width() - 40,
                                      popup->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + hint.width() + 32));
    // Moved left to stay inside the right edge; down from the button's
    // bottom edge as far as the screen allows.
    QVERIFY(popup->x() < button.mapToGlobal(QPoint(0, 0)).x());
    // QRect::right() is the last column inside. On an area of 0 to 1279 the popup therefore ends
    // at 1278.
    QCOMPARE(popup->geometry().right() + 1, area.right());
    QVERIFY(area.contains(popup->geometry()));
    // If the area starts at 0, its bottom is 799 and the lowest start is 799 - 680 = 119. The
    // button at 300 is below that, so 119 wins.
    QCOMPARE(popup->y(), std::min(button.mapToGlobal(QPoint(0, button.height() - 1)).y(), area.bottom() - 680));

    // Near the top left the popup sits right under the button.
    button.move(area.left() + 10, area.top() + 10);
    // The popup is still open from the first call; showPopup must place it anew.
    button.showPopup();
    QCOMPARE(popup->pos(), button.mapToGlobal(QPoint(0, button.height() - 1)));
    popup->hide();
}

// QTEST_MAIN creates the QApplication the widgets need; the moc include follows since the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(QuoteTemplatePickerTest)
#include "tst_quotetemplatepicker.moc"
