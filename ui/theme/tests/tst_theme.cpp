// The look every window shares: theme ids and palettes, tally and category
// colours, what apply() installs, the push button acknowledgement, the
// vector icons, the brand mark, the panel buttons and the colour swatch,
// checked on pixels
// that grab() renders offscreen.
#include "i18n/fonts.h"
#include "ui/theme/brand.h"
#include "ui/theme/colourbutton.h"
#include "ui/theme/icons.h"
#include "ui/theme/panelbutton.h"
#include "ui/theme/theme.h"
#include "ui/theme/tests/widgetprobes.h"

#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

using namespace tolv;
using ui::probes::hasPixel;
using ui::probes::PaintCounter;

namespace {

// Checks the theme code by calling it and comparing the results with literal colours, sizes and
// strings, or with pixels read back from images and grabbed widgets. Qt Test runs the private
// slots of one QObject; a slot whose name ends in _data fills the table whose rows drive the slot
// of the same name. The theme, the tally colours, and the application's style, palette and sheet
// are process-wide, so the tests share them. initTestCase() installs them once, and cleanup() puts
// the theme and tally colours back after each test run. The helpers here give icon tests an empty
// canvas and measure how wide the drawing came out.
QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so without this fill the alpha checks on the
    // untouched parts would mean nothing.
    image.fill(Qt::transparent);
    return image;
}

// The columns of the image that hold any painted pixel.
int paintedColumns(const QImage& image)
{
    int columns = 0;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            // Any alpha above 0 counts, so faint antialiased edges widen the result; the icon
            // tests allow for this with ranges rather than one exact width.
            if (qAlpha(image.pixel(x, y)) > 0) {
                ++columns;
                // One painted pixel settles the column; going on would count it again for each
                // further pixel.
                break;
            }
        }
    }
    return columns;
}

} // namespace

// Slots run in the order they are declared here, not in the order of their definitions. A new test
// must be declared under private slots, or Qt Test does not find it.
class ThemeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void fillInBandsIsFillRect_data();
    void fillInBandsIsFillRect();

    void themeIds_data();
    void themeIds();
    void palettesFollowTheTheme();
    void mixerColours();
    void placeholdersReadOnTheirFields();
    void theKeyboardsFocusShowsARing();
    void category_data();
    void category();
    void tallyColoursAndTheirText();
    void applyInstallsTheStyleOnceAndRebuildsTheRest();
    void pushButtonsOfAboutThirtyFourPixelsBecomeThirtyTwo_data();
    void pushButtonsOfAboutThirtyFourPixelsBecomeThirtyTwo();
    void confirmClickShowsAndRestoresOnce();

    void iconsOutsideTheRangePaintNothing_data();
    void iconsOutsideTheRangePaintNothing();
    void everyIconPaints();
    void iconShapes();

    void brandMark();

    void panelButtonArrowArea();
    void panelButtonRightPress();
    void panelButtonLitText_data();
    void panelButtonLitText();
    void panelButtonTextWidth_data();
    void panelButtonTextWidth();
    void panelButtonRepaintsOnlyOnChange();
    void fileMenuButton();
    void colourSwatch();
};

// Runs once before the other tests. The bundled fonts are loaded before apply(), and a failed
// QVERIFY here stops the whole run, since later tests compare font families with
// fonts::notoFamily().
void ThemeTest::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
    QVERIFY(fonts::ensureBundled());
    theme::apply(*qApp);
}

// Runs after each test function and after each data row. It resets the theme and the two tally
// colours but does not call apply(), so the tests that apply another theme end by applying
// graphite themselves.
void ThemeTest::cleanup()
{
    theme::setTheme(QStringLiteral("graphite"));
    theme::setMonitorColours(QColor(0x1f, 0xe0, 0x6a), QColor(0xff, 0x2d, 0x3d));
}

// The rows cover an alias, letter case, surrounding blanks, and the fallback to graphite for empty
// or unknown text.
void ThemeTest::themeIds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("id");
    QTest::newRow("alias") << "Charcoal7" << "slate";
    QTest::newRow("capitals and blanks") << "  SLATE " << "slate";
    QTest::newRow("Blue") << "Blue" << "navy";
    QTest::newRow("empty") << "" << "graphite";
    QTest::newRow("unknown") << "foo" << "graphite";
}
void ThemeTest::themeIds()
{
    QFETCH(QString, text);
    QFETCH(QString, id);
    QCOMPARE(theme::themeId(text), id);
    // setTheme() takes the same loose text as themeId(), so " SLATE " with blanks and capitals
    // must leave currentTheme() at "slate".
    theme::setTheme(text);
    QCOMPARE(theme::currentTheme(), id);
    QCOMPARE(theme::themeIds(), QStringList({"graphite", "slate", "navy", "mahogany", "black"}));
    // An unknown id gets the label of the default theme and an alias gets the label of the theme
    // it stands for, so callers need not normalise the id first.
    QCOMPARE(theme::themeDisplayName(QStringLiteral("foo")), QStringLiteral("기본 (진회색)"));
    QCOMPARE(theme::themeDisplayName(QStringLiteral("MDE")), QStringLiteral("검정"));
}

void ThemeTest::palettesFollowTheTheme()
{
    // The address is kept on purpose: code may hold the reference from palette() across a theme
    // change and then read the new colours through it. Returning a different object for each theme
    // would leave such holders with old colours.
    const theme::Palette* current = &theme::palette();
    QCOMPARE(current->window, QColor("#1d2126"));
    theme::setTheme(QStringLiteral("navy"));
    QCOMPARE(&theme::palette(), current); // changed in place
    QCOMPARE(current->window, QColor("#16233a"));
    QCOMPARE(current->strip, QColor("#3a5179"));
    // paletteFor() looks a theme up by name, aliases included, while navy is still the one that
    // was set.
    QCOMPARE(theme::paletteFor(QStringLiteral("RichMahogany")).statusLine, QColor("#3b2624"));
    QCOMPARE(theme::paletteFor(QStringLiteral("black")).bar, QColor("#000000"));
}

// A named theme gives its own mixer colours whichever theme is current, which the loop shows for
// each id. An empty name or no argument follows the current theme instead.
void ThemeTest::mixerColours()
{
    for (const QString& id : theme::themeIds()) {
        theme::setTheme(id);
        QCOMPARE(theme::mixerColours(QStringLiteral("black")).panel, QColor("#070809"));
    }
    theme::setTheme(QStringLiteral("slate"));
    QCOMPARE(theme::mixerColours(QString()).panel, QColor("#222427"));
    QCOMPARE(theme::mixerColours().chip, QColor("#474b51"));
    theme::setTheme(QStringLiteral("navy"));
    QCOMPARE(theme::mixerColours(QString()).label, QColor("#a3b5d0"));
}

// A line edit's hint, drawn as the application palette says, stands out
// from the field's base in every theme, as the secondary text does.
void ThemeTest::placeholdersReadOnTheirFields()
{
    for (const QString& id : theme::themeIds()) {
        theme::setTheme(id);
        // setTheme() alone does not refresh the QPalette that widgets draw with; apply() carries
        // the new colours into the application, so it has to come second.
        theme::apply(*qApp);
        const QPalette palette = QApplication::palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            const QColor hint = palette.color(group, QPalette::PlaceholderText);
            QCOMPARE(hint, theme::palette().textDim);
            // 4.5 is the WCAG AA minimum contrast for normal-sized text.
            QVERIFY2(theme::contrastRatio(hint, palette.color(group, QPalette::Base)) >= 4.5, qPrintable(id));
        }
        // As a field draws it.
        QLineEdit edit;
        edit.setPlaceholderText(QStringLiteral("이름·소속 찾기"));
        edit.resize(200, 28);
        const QImage drawn = edit.grab().toImage();
        int brightest = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            // The hint starts at the left edge, so half the width is enough to meet its strokes.
            for (int x = 0; x < drawn.width() / 2; ++x)
                brightest = std::max(brightest, qGray(drawn.pixel(x, y)));
        }
        // Thin antialiased strokes may not reach the full text colour, so the brightest grey may
        // fall up to 39 levels short. If textDim had grey 150, a brightest pixel of 111 would pass
        // and 110 would fail.
        QVERIFY2(brightest > qGray(theme::palette().textDim.rgb()) - 40,
                 qPrintable(QStringLiteral("%1: %2").arg(id).arg(brightest)));
    }
    // cleanup() would reset the theme but leave the last theme's palette and sheet installed, so
    // graphite is applied again here.
    theme::setTheme(QStringLiteral("graphite"));
    theme::apply(*qApp);
}

// Tab moves the focus with a ring around the widget it reached, drawn in
// the window's picture; a click's focus shows none; the ring follows its
// widget when the widget moves and goes with the focus.
void ThemeTest::theKeyboardsFocusShowsARing()
{
    QWidget window;
    window.resize(320, 160);
    auto* first = new QLineEdit(&window);
    first->setGeometry(20, 20, 120, 26);
    auto* second = new QPushButton(QStringLiteral("확인"), &window);
    second->setGeometry(20, 80, 120, 30);
    // StrongFocus accepts focus from both Tab and a click, and this test reaches the button both
    // ways.
    second->setFocusPolicy(Qt::StrongFocus);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A widget gets keyboard focus only in an active window, so hasFocus() below depends on this
    // wait.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The ring is looked up by object name on each call and may be null before it is first needed,
    // so the first check accepts a missing ring as well as a hidden one.
    const auto ring = [&window] { return window.findChild<QWidget*>(QLatin1String(theme::kFocusRingName)); };
    // Counts pixels of exactly the ring's colour in a 3 px margin outside the given rectangle;
    // blended edge pixels do not count. The rectangle is in window coordinates, which suits these
    // widgets because they are direct children of the window.
    const auto ringPixels = [&window](const QRect& around) {
        const QImage picture = window.grab().toImage();
        int count = 0;
        for (int y = around.top() - 3; y <= around.bottom() + 3; ++y) {
            for (int x = around.left() - 3; x <= around.right() + 3; ++x) {
                if (!around.contains(x, y) && QColor(picture.pixel(x, y)) == theme::focusRingColour())
                    ++count;
            }
        }
        return count;
    };

    QTest::mouseClick(first, Qt::LeftButton);
    QVERIFY(first->hasFocus());
    QVERIFY(!ring() || !ring()->isVisible());
    QCOMPARE(ringPixels(first->geometry()), 0);

    QTest::keyClick(first, Qt::Key_Tab);
    QVERIFY(second->hasFocus());
    QVERIFY(ring() && ring()->isVisible());
    QVERIFY(ring()->geometry().contains(second->geometry()));
    // The margin round a 120 × 30 button holds 126 × 36 − 120 × 30 = 936 pixels. A closed line one
    // pixel wide just outside it has 304, so more than 200 means an outline on all sides, with
    // some loss at the corners allowed.
    QVERIFY2(ringPixels(second->geometry()) > 200, qPrintable(QString::number(ringPixels(second->geometry()))));
    // It lets clicks through to what lies under it.
    QVERIFY(ring()->testAttribute(Qt::WA_TransparentForMouseEvents));

    // No events are processed between the move and the check, so the ring has to follow at once
    // rather than on a later timer or posted event.
    second->move(160, 100);
    QVERIFY(ring()->geometry().contains(second->geometry()));
    QTest::keyClick(second, Qt::Key_Backtab);
    QVERIFY(first->hasFocus());
    QVERIFY(ring()->geometry().contains(first->geometry()));
    QVERIFY(!ring()->geometry().intersects(second->geometry()));

    QTest::mouseClick(second, Qt::LeftButton);
    QVERIFY(second->hasFocus());
    // The ring is dereferenced without a null check: after a click it is expected to be hidden,
    // not deleted.
    QVERIFY(!ring()->isVisible());
}

// Categories 1 to 7 have colours of their own. The rows at 0 and 8 sit just outside that range and
// must give white.
void ThemeTest::category_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("none") << 0 << QColor(Qt::white);
    QTest::newRow("1") << 1 << QColor("#ffd21f");
    QTest::newRow("3") << 3 << QColor("#19d3ff");
    QTest::newRow("7") << 7 << QColor("#b266ff");
    QTest::newRow("8") << 8 << QColor(Qt::white);
}
void ThemeTest::category()
{
    QFETCH(int, n);
    QFETCH(QColor, colour);
    QCOMPARE(theme::category(n), colour);
}

void ThemeTest::tallyColoursAndTheirText()
{
    // The ratio must not depend on the order of its arguments. Black on white is the upper limit:
    // (1 + 0.05) / (0 + 0.05) = 21.
    QVERIFY(qAbs(theme::contrastRatio(QColor("#ff2d3d"), Qt::white) - 3.69) < 0.01);
    QVERIFY(qAbs(theme::contrastRatio(Qt::white, QColor("#ff2d3d")) - 3.69) < 0.01);
    QVERIFY(qAbs(theme::contrastRatio(Qt::black, Qt::white) - 21.0) < 1e-9);
    // White on #ff2d3d reaches only 3.69, while #0b0d0f would give about 5.3, yet white is
    // expected. Choosing the text simply by the higher contrast would therefore break this line.
    QCOMPARE(theme::programText(), QColor(Qt::white));
    QCOMPARE(theme::previewText(), QColor("#0b0d0f"));

    // An invalid colour leaves that tally at its default green, while the other is still taken. On
    // yellow, white would have a contrast of about 1.07, so the text turns dark.
    theme::setMonitorColours(QColor(), QColor("#ffff00"));
    QCOMPARE(theme::preview(), QColor("#1fe06a"));
    QCOMPARE(theme::program(), QColor("#ffff00"));
    QCOMPARE(theme::programText(), QColor("#0b0d0f"));
}

void ThemeTest::applyInstallsTheStyleOnceAndRebuildsTheRest()
{
    QStyle* style = QApplication::style();
    // With an application style sheet set, Qt can wrap the installed style in one of its own and
    // become its parent. The count therefore takes in the children as well as the style itself,
    // and a proxy stacked by a second apply() would make it 2.
    QCOMPARE(style->findChildren<QProxyStyle*>().size() + (qobject_cast<QProxyStyle*>(style) ? 1 : 0), 1);
    const QString graphiteSheet = qApp->styleSheet();
    QVERIFY(graphiteSheet.startsWith(
        "QMenu { background: #23282e; color: #e8eaed; border: 1px solid #4d555e; padding: 2px; }"));
    QVERIFY(graphiteSheet.endsWith("QAbstractItemView { outline: 0; }"));
    QCOMPARE(QApplication::font().pixelSize(), 12);
    QCOMPARE(QApplication::font().families().value(0), fonts::notoFamily());
    QCOMPARE(QApplication::font("QLabel").families().value(0), fonts::notoFamily());

    theme::setTheme(QStringLiteral("navy"));
    theme::apply(*qApp);
    // A second apply() must keep the same style object, while the sheet, palette and fonts are
    // rebuilt for the new theme.
    QCOMPARE(QApplication::style(), style);
    QCOMPARE(style->findChildren<QProxyStyle*>().size() + (qobject_cast<QProxyStyle*>(style) ? 1 : 0), 1);
    QVERIFY(qApp->styleSheet().startsWith("QMenu { background: #1b2b46; color: #e6edf7;"));
    QCOMPARE(QApplication::palette().color(QPalette::Active, QPalette::Window), QColor("#16233a"));
    QCOMPARE(QApplication::palette().color(QPalette::Disabled, QPalette::Text), QColor("#56688a"));
    QCOMPARE(QApplication::palette().color(QPalette::Inactive, QPalette::ToolTipBase),
             QColor("#1b2b46").lighter(110));
    QCOMPARE(theme::uiFont(15, true).weight(), QFont::Bold);
    QCOMPARE(theme::uiFont(15, true).pixelSize(), 15);
    QCOMPARE(theme::uiFont(15, false).families().value(0), fonts::notoFamily());

    theme::setTheme(QStringLiteral("graphite"));
    theme::apply(*qApp);
    // Going back to graphite must give exactly the first sheet, which shows that apply() replaces
    // the text and does not append to it.
    QCOMPARE(qApp->styleSheet(), graphiteSheet);
}

// Heights from 33 to 36 become 32; 32 and 37 stay as they are, marking both ends of the range.
void ThemeTest::pushButtonsOfAboutThirtyFourPixelsBecomeThirtyTwo_data()
{
    QTest::addColumn<int>("hinted");
    QTest::addColumn<int>("shown");
    QTest::newRow("32") << 32 << 32;
    QTest::newRow("33") << 33 << 32;
    QTest::newRow("34") << 34 << 32;
    QTest::newRow("36") << 36 << 32;
    QTest::newRow("37") << 37 << 37;
}
void ThemeTest::pushButtonsOfAboutThirtyFourPixelsBecomeThirtyTwo()
{
    QFETCH(int, hinted);
    QFETCH(int, shown);
    // The platform's own style gives the hint; the content height that makes
    // it give `hinted` is searched for.
    std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
    QStyleOptionButton option;
    option.text = QStringLiteral("OK");
    for (int content = 1; content < 60; ++content) {
        const QSize size(60, content);
        // Fusion adds its own margins to the content, so the content height for a given hint is
        // not known beforehand. The first one that matches is then given to the application's
        // style, and reaching the end of the loop is a failure, not a silent pass.
        if (base->sizeFromContents(QStyle::CT_PushButton, &option, size, nullptr).height() != hinted)
            continue;
        QCOMPARE(QApplication::style()->sizeFromContents(QStyle::CT_PushButton, &option, size, nullptr).height(),
                 shown);
        return;
    }
    QFAIL("no content height gives that hint");
}

// Follows one acknowledgement through showing, a repeated click, expiry and reuse. The button's
// text, style sheet and minimum width are all changed meanwhile and must all come back.
void ThemeTest::confirmClickShowsAndRestoresOnce()
{
    theme::confirmClick(nullptr, QStringLiteral("복사했습니다"), 1600); // nothing happens

    QWidget window;
    auto* button = new QPushButton(QStringLiteral("링크 복사"), &window);
    button->setStyleSheet(QStringLiteral("QPushButton { color: red; }"));
    button->setMinimumWidth(10);
    button->setGeometry(10, 10, 140, 30);
    window.resize(200, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    theme::confirmClick(button, QStringLiteral("복사했습니다"), 1600);
    QCOMPARE(button->text(), QStringLiteral("✓ 복사했습니다"));
    // The minimum width rises from 10 to the current 140, so a shorter message cannot make the
    // button shrink in a layout.
    QCOMPARE(button->minimumWidth(), 140);
    // x = 70 is the middle and y = 3 lies above the text, so the pixel shows the background.
    QCOMPARE(button->grab().toImage().pixelColor(70, 3), QColor("#1f8a4c"));

    // A call while one is showing is ignored. Taking it would risk saving the tick message as the
    // text to restore.
    theme::confirmClick(button, QStringLiteral("또"), 1600);
    QCOMPARE(button->text(), QStringLiteral("✓ 복사했습니다"));
    // The timer is a child of the button, found by its object name, so it is destroyed with the
    // button.
    const QList<QTimer*> timers = button->findChildren<QTimer*>(QStringLiteral("zevoConfirmTimer"));
    QCOMPARE(timers.size(), 1);
    QTimer* timer = timers.first();
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), 1600);

    // Invoking the signal by name runs the connected restore code at once, without a wait of 1600
    // ms.
    QMetaObject::invokeMethod(timer, "timeout"); // the time is up
    QCOMPARE(button->text(), QStringLiteral("링크 복사"));
    QCOMPARE(button->styleSheet(), QStringLiteral("QPushButton { color: red; }"));
    QCOMPARE(button->minimumWidth(), 10);
    // The property marks a running acknowledgement; if it stayed set, the next call could be taken
    // for a repeat.
    QVERIFY(!button->property("zevoConfirmText").isValid());

    // A later acknowledgement starts afresh with the same timer.
    theme::confirmClick(button, QStringLiteral("새로 만들었습니다"), 1600);
    QCOMPARE(button->text(), QStringLiteral("✓ 새로 만들었습니다"));
    QCOMPARE(button->findChildren<QTimer*>(QStringLiteral("zevoConfirmTimer")).size(), 1);
}

// Valid values run from 1 to 24; the rows test both neighbours and a negative number.
void ThemeTest::iconsOutsideTheRangePaintNothing_data()
{
    QTest::addColumn<int>("value");
    QTest::newRow("0") << 0;
    QTest::newRow("25") << 25;
    QTest::newRow("-1") << -1;
}
void ThemeTest::iconsOutsideTheRangePaintNothing()
{
    QFETCH(int, value);
    QImage image = blank(40, 40);
    QPainter painter(&image);
    // A pen and brush unlike the painter's defaults reveal it if draw() changes the painter's
    // state, even for a value it does not paint.
    const QPen pen(Qt::green, 3);
    painter.setPen(pen);
    painter.setBrush(Qt::red);
    icons::draw(painter, icons::Icon(value), QRectF(0, 0, 40, 40), Qt::white);
    QCOMPARE(painter.pen(), pen);
    QCOMPARE(painter.brush(), QBrush(Qt::red));
    painter.end();
    QCOMPARE(paintedColumns(image), 0);
}

void ThemeTest::everyIconPaints()
{
    // The bound is written out, so an icon added after 24 needs this loop and the 25 row above
    // changed together.
    for (int value = 1; value <= 24; ++value) {
        QImage image = blank(32, 32);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::green, 3));
        icons::draw(painter, icons::Icon(value), QRectF(0, 0, 32, 32), Qt::white);
        QCOMPARE(painter.pen(), QPen(Qt::green, 3)); // the state is kept
        painter.end();
        QVERIFY2(paintedColumns(image) > 0, qPrintable(QString::number(value)));
    }
}

void ThemeTest::iconShapes()
{
    // The arrows never grow wider than 7 px, whatever the rectangle.
    for (const icons::Icon arrow : {icons::Icon::ArrowDown, icons::Icon::ArrowUp}) {
        QImage image = blank(41, 16);
        QPainter painter(&image);
        icons::draw(painter, arrow, QRectF(0, 0, 41, 16), Qt::white);
        painter.end();
        QVERIFY(paintedColumns(image) <= 7);
        // The lower bound stops the arrow from shrinking away; 6 leaves room for a column lost at
        // its tip or edges.
        QVERIFY(paintedColumns(image) >= 6);
    }
    // A wide flat rectangle draws the boxed icons as a square of 0.8 × its height.
    {
        QImage image = blank(200, 20);
        QPainter painter(&image);
        icons::draw(painter, icons::Icon::Grid, QRectF(0, 0, 200, 20), Qt::white);
        painter.end();
        QVERIFY(paintedColumns(image) >= 14);
        QVERIFY(paintedColumns(image) <= 16);
        // The square is 0.8 × 20 = 16 px, centred in 200 × 20, so it spans x 92 to 108 and y 2 to
        // 18. Pixel (93, 3) lies just inside its top left corner.
        QVERIFY(qAlpha(image.pixel(93, 3)) > 0);
    }
    // The cog's hole stays transparent; its body is filled.
    {
        QImage image = blank(100, 100);
        QPainter painter(&image);
        icons::draw(painter, icons::Icon::Settings, QRectF(0, 0, 100, 100), Qt::white);
        painter.end();
        QCOMPARE(qAlpha(image.pixel(50, 50)), 0);
        // 25 px to the right of the centre is beyond the hole but still within the body.
        QCOMPARE(qAlpha(image.pixel(75, 50)), 255);
    }
    // The fixed colours stay whatever colour is passed.
    {
        QImage image = blank(80, 80);
        QPainter painter(&image);
        icons::draw(painter, icons::Icon::Statistics, QRectF(0, 0, 80, 80), Qt::blue);
        // Transfer is painted over Statistics in the same image, so the three sampled points must
        // show their fixed colours after both drawings. The blue passed in may not appear at any
        // of them.
        icons::draw(painter, icons::Icon::Transfer, QRectF(0, 0, 80, 80), Qt::blue);
        painter.end();
        QCOMPARE(image.pixelColor(40, 40), QColor("#e8c51a"));
        QCOMPARE(image.pixelColor(30, 27), QColor("#3cd26e"));
        QCOMPARE(image.pixelColor(50, 53), QColor("#f08c1a"));
    }
}

void ThemeTest::brandMark()
{
    const QPixmap sharp = ui::brand::markPixmap(48, 2.0);
    // The size is in logical pixels: 48 at a ratio of 2 gives 96 device pixels. Coordinates in the
    // image below are device pixels, so (48, 48) is the centre.
    QCOMPARE(sharp.size(), QSize(96, 96));
    QCOMPARE(sharp.devicePixelRatio(), 2.0);
    QCOMPARE(sharp.deviceIndependentSize(), QSizeF(48, 48));
    // A ratio below 1 is raised to 1; otherwise the mark would be only 24 pixels wide.
    const QPixmap plain = ui::brand::markPixmap(48, 0.5);
    QCOMPARE(plain.size(), QSize(48, 48));
    QCOMPARE(plain.devicePixelRatio(), 1.0);
    const QImage image = sharp.toImage();
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);        // outside the rounded corner
    QCOMPARE(qAlpha(image.pixel(95, 95)), 0);
    QCOMPARE(image.pixelColor(48, 48), QColor(Qt::white)); // the dot
    QCOMPARE(qAlpha(image.pixel(48, 3)), 255);      // the purple face

    // The text is escaped before it goes into the markup, so "<콜>" shows as typed and is not read
    // as a tag.
    QCOMPARE(ui::brand::wordmarkHtml(QStringLiteral("<콜> & 방송"), QColor("#FFFFFF")),
             QStringLiteral("<span style=\"color:#ffffff\">ZEVO</span> "
                            "<span style=\"color:#855bfb\">&lt;콜&gt; &amp; 방송</span>"));
    // Without a colour the name keeps the label's own.
    QCOMPARE(ui::brand::wordmarkHtml(QStringLiteral("Call"), QColor()),
             QStringLiteral("<span>ZEVO</span> <span style=\"color:#855bfb\">Call</span>"));
    QWidget parent;
    QLabel* label = ui::brand::wordmarkLabel(QStringLiteral("Call"), 30, Qt::white, &parent);
    QCOMPARE(label->parent(), &parent);
    QCOMPARE(label->textFormat(), Qt::RichText);
    QCOMPARE(label->font().pixelSize(), 30);
    QCOMPARE(label->font().weight(), QFont::Bold);
    // The accessible name is plain text, because the label's own text carries HTML tags.
    QCOMPARE(label->accessibleName(), QStringLiteral("ZEVO Call"));
}

void ThemeTest::panelButtonArrowArea()
{
    ui::PanelButton button(QStringLiteral("전환"));
    button.arrow = 1;
    button.resize(120, 30);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    // The arrow area is the rightmost 14 px at full height: 120 − 14 = 106. So x = 112 is inside
    // it and x = 50 is on the main part.
    QCOMPARE(button.arrowRect(), QRect(106, 0, 14, 30));
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QSignalSpy arrow(&button, &ui::PanelButton::arrowClicked);

    // Pressed in the arrow area, released outside it: nothing.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(112, 15));
    // The press position decides which part is being operated, and the release must be in the
    // arrow area too. The flag clears on release either way, so it cannot affect the next click.
    QVERIFY(button.arrowPressed);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(50, 15));
    QVERIFY(!button.arrowPressed);
    QCOMPARE(arrow.size(), 0);
    QCOMPARE(clicked.size(), 0);

    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(112, 15));
    QCOMPARE(arrow.size(), 1);
    QCOMPARE(clicked.size(), 0); // never a click of the button

    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(50, 15));
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(arrow.size(), 1);
}

void ThemeTest::panelButtonRightPress()
{
    ui::PanelButton button(QStringLiteral("입력"));
    button.resize(100, 28);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QSignalSpy right(&button, &ui::PanelButton::rightClicked);
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    button.setEnabled(false);
    QTest::mousePress(&button, Qt::RightButton, {}, QPoint(50, 14));
    QCOMPARE(right.size(), 0);
    button.setEnabled(true);
    QTest::mouseClick(&button, Qt::RightButton, {}, QPoint(50, 14));
    // A full click has a press and a release, but rightClicked must come once, and the ordinary
    // clicked signal not at all.
    QCOMPARE(right.size(), 1);
    QCOMPARE(clicked.size(), 0);
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
}

void ThemeTest::panelButtonLitText_data()
{
    QTest::addColumn<QColor>("lit");
    QTest::addColumn<bool>("whiteText");
    QTest::newRow("programme red") << QColor("#ff2d3d") << true;
    QTest::newRow("preview green") << QColor("#1fe06a") << false;
}
void ThemeTest::panelButtonLitText()
{
    QFETCH(QColor, lit);
    QFETCH(bool, whiteText);
    ui::PanelButton button(QStringLiteral("FTB"));
    button.bold = true;
    button.resize(90, 32);
    button.setLitColor(lit);
    const QImage image = button.grab().toImage();
    QCOMPARE(image.pixelColor(4, 4), lit); // the face
    auto white = [](QColor c) { return c.red() > 235 && c.green() > 235 && c.blue() > 235; };
    auto dark = [](QColor c) { return c.red() < 40 && c.green() < 40 && c.blue() < 40; };
    // The two checks also exclude the other extreme from the whole picture: red may hold no
    // near-black pixel and green no near-white one, border included. The limits 235 and 40 leave
    // some room for antialiasing.
    QCOMPARE(hasPixel(image, white), whiteText);
    QCOMPARE(hasPixel(image, dark), !whiteText);
}

// The extra is what is added to the text's advance: 12 plain, 15 more with an arrow (27), and 30
// more with an icon, 57 in all. The 28 in that last sum equals the button height the test sets. −1
// marks the case where empty text gives 0, whatever else is shown.
void ThemeTest::panelButtonTextWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("arrow");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<int>("extra");
    QTest::newRow("empty with icon and arrow") << "" << 1 << true << -1;
    QTest::newRow("text") << "디스플레이" << 0 << false << 12;
    QTest::newRow("text and arrow") << "디스플레이" << 1 << false << 27;
    QTest::newRow("text, arrow and icon") << "설정" << 2 << true << 27 + 28 + 2;
}
void ThemeTest::panelButtonTextWidth()
{
    QFETCH(QString, text);
    QFETCH(int, arrow);
    QFETCH(bool, icon);
    QFETCH(int, extra);
    ui::PanelButton button(text);
    button.arrow = arrow;
    button.icon = icon ? icons::Icon::Settings : icons::Icon::None;
    button.resize(200, 28);
    const int advance = QFontMetrics(theme::uiFont(12, false)).horizontalAdvance(text);
    QCOMPARE(button.fullTextWidth(), extra < 0 ? 0 : advance + extra);
    button.bold = true;
    button.fontPixelSize = 14;
    // Size and weight change the advance but not the extra, so the same number holds for the 14 px
    // bold font.
    if (extra >= 0)
        QCOMPARE(button.fullTextWidth(), QFontMetrics(theme::uiFont(14, true)).horizontalAdvance(text) + extra);
}

void ThemeTest::panelButtonRepaintsOnlyOnChange()
{
    ui::PanelButton button(QStringLiteral("1"));
    button.resize(40, 22);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    PaintCounter counter;
    // The filter goes on after the window is exposed, so that the first paint is not counted.
    button.installEventFilter(&counter);
    button.setLitColor(theme::program());
    QTRY_COMPARE(counter.paints, 1);
    button.setLitColor(theme::program());
    button.setBlocked(false);
    // Lets any pending repaint arrive; without it the count would still be 1 even if the unchanged
    // values had asked for one.
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, 1);
    button.setBlocked(true);
    QTRY_COMPARE(counter.paints, 2);
    // The hatch shows over the lit face.
    QVERIFY(hasPixel(button.grab().toImage(), [](QColor c) { return c == QColor(0xee, 0x88, 0x0e); }));
}

void ThemeTest::fileMenuButton()
{
    ui::FileMenuButton button;
    QCOMPARE(button.text(), QStringLiteral("ZEVO"));
    QCOMPARE(button.toolTip(), QStringLiteral("프리셋: 새로 만들기, 열기, 저장"));
    QCOMPARE(button.accessibleName(), QStringLiteral("ZEVO 메뉴"));
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    const QSize hint = button.sizeHint();
    QCOMPARE(hint, QSize(QFontMetrics(theme::uiFont(12, true)).horizontalAdvance("ZEVO") + 52, 24));
    button.resize(hint);
    // The mark is centred in the height: (24 − 14) / 2 = 5. Its centre is then (14, 12), where the
    // dot is sampled below.
    QCOMPARE(button.markRect(), QRect(7, 5, 14, 14));
    const QImage image = button.grab().toImage();
    QCOMPARE(image.pixelColor(0, 10), QColor("#2ec4b6")); // the teal outline
    // The purple is tested by how far blue exceeds green, not by an exact colour; white or grey
    // would give about 0.
    QVERIFY(image.pixelColor(14, 6).blue() - image.pixelColor(14, 6).green() > 60); // the purple mark
    QCOMPARE(image.pixelColor(14, 12), QColor(Qt::white));                         // its dot
}

// The swatch paints its colour in the border colour's outline; a press opens
// the colour picker on its colour (with any button), and only a colour
// picked there replaces it; a disabled swatch opens nothing.
void ThemeTest::colourSwatch()
{
    ui::ColourButton swatch;
    QCOMPARE(swatch.size(), QSize(46, 20));
    QCOMPARE(swatch.cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(!swatch.colour().isValid());
    swatch.setColour(QColor(0x33, 0x66, 0x99));
    swatch.show();
    const QImage image = swatch.grab().toImage();
    QCOMPARE(image.pixelColor(20, 10), QColor(0x33, 0x66, 0x99));
    QCOMPARE(image.pixelColor(0, 10), theme::palette().border);
    QCOMPARE(image.pixelColor(45, 10), theme::palette().border);

    // Answers the picker: a colour and OK, or Cancel.
    const auto answer = [](const QColor& pick) {
        QTimer::singleShot(0, [pick] {
            auto* picker = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            QVERIFY(picker);
            QCOMPARE(picker->currentColor(), QColor(0x33, 0x66, 0x99));
            if (pick.isValid()) {
                picker->setCurrentColor(pick);
                picker->accept();
            } else {
                picker->reject();
            }
        });
    };
    answer(QColor());
    QTest::mouseClick(&swatch, Qt::LeftButton);
    QCOMPARE(swatch.colour(), QColor(0x33, 0x66, 0x99));
    answer(QColor(0xee, 0x88, 0x0e));
    QTest::mouseClick(&swatch, Qt::LeftButton);
    QCOMPARE(swatch.colour(), QColor(0xee, 0x88, 0x0e));
    // Any button opens the picker.
    swatch.setColour(QColor(0x33, 0x66, 0x99));
    answer(QColor(0x11, 0x22, 0x33));
    QTest::mouseClick(&swatch, Qt::RightButton);
    QCOMPARE(swatch.colour(), QColor(0x11, 0x22, 0x33));
    swatch.setColour(QColor(0xee, 0x88, 0x0e));
    QCOMPARE(swatch.grab().toImage().pixelColor(20, 10), QColor(0xee, 0x88, 0x0e));
    swatch.setColour(QColor(0x33, 0x66, 0x99));
    swatch.setEnabled(false);
    bool opened = false;
    QTimer::singleShot(0, [&opened] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            // If a picker did open, closing it lets the click return, and the test fails instead
            // of hanging.
            modal->close();
        }
    });
    QTest::mouseClick(&swatch, Qt::LeftButton);
    // With no picker there is no inner loop to fire the timer, so it runs here, while the captured
    // flag still exists.
    QCoreApplication::processEvents();
    QVERIFY(!opened);
    QCOMPARE(swatch.colour(), QColor(0x33, 0x66, 0x99));
}

// Generates main() with a QApplication. The definitions below it still belong to the test, since
// their slots are declared in the class.
QTEST_MAIN(ThemeTest)
void ThemeTest::fillInBandsIsFillRect_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("clipped");
    // If a band is 64 rows, as the row with 128 for two bands takes it, 111 is one band and 47
    // rows, and 200 is three and 8. Translucent colours matter most: overlapping bands would blend
    // twice, and a gap would leave the background showing.
    QTest::newRow("a meter, translucent") << QRect(221, 3, 7, 111) << QColor(0, 0, 0, 170) << false;
    QTest::newRow("bands and a rest, clipped") << QRect(5, 7, 40, 200) << QColor(47, 192, 85) << true;
    QTest::newRow("exactly two bands") << QRect(0, 0, 9, 128) << QColor(42, 124, 220, 90) << true;
    QTest::newRow("one row") << QRect(3, 50, 12, 1) << QColor(255, 0, 0) << false;
    QTest::newRow("empty") << QRect(3, 50, 12, 0) << QColor(255, 0, 0) << false;
}

void ThemeTest::fillInBandsIsFillRect()
{
    QFETCH(QRect, rect);
    QFETCH(QColor, colour);
    QFETCH(bool, clipped);
    // Both pictures start from the same background and clip, so the way of filling is the sole
    // difference between them.
    const auto paint = [&](bool bands) {
        QImage image(240, 240, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(200, 120, 40));
        QPainter painter(&image);
        // A clip of two rectangles, as a partly repainted widget has.
        if (clipped)
            painter.setClipRegion(QRegion(0, 0, 240, 60) + QRegion(20, 90, 100, 150));
        if (bands)
            theme::fillInBands(painter, rect, colour);
        else
            painter.fillRect(rect, colour);
        return image;
    };
    QCOMPARE(paint(true), paint(false));
}

#include "tst_theme.moc"
