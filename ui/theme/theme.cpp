/*
 * Holds the current theme and the two tally colours in one process-wide state and turns them into
 * what Qt needs: palette, style sheet, fonts and style. A theme name is first mapped to its
 * canonical id, and the id's position in themeIds() then picks the row in each colour table.
 * setTheme() only changes the state; apply() pushes it to the application, so it has to follow.
 * The style suppresses Qt's own focus rectangles, and an application-wide event filter shows a
 * ring for keyboard focus instead. The light pane and the button acknowledgement style single
 * widgets with fixed colours and do not read the theme.
 */
#include "ui/theme/theme.h"

#include "engine/settings/settings.h"
#include "i18n/fonts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace tolv::theme {

namespace {

// Sizes both colour tables and the display names. A std::array fills a missing row with zeros,
// which still compiles and shows as black, so a new theme needs its row in each table, at the
// position its id has in themeIds().
constexpr int kThemes = 5;

// One row per theme, in themeIds() order: the twenty palette roles in the
// order of Palette's members.
constexpr std::array<std::array<quint32, 20>, kThemes> kPalettes{{
    // graphite
    {0x1d2126, 0x131619, 0x30363d, 0x363c43, 0x444b54, 0x2a2f35, 0x4d555e, 0xe8eaed, 0x8d959e, 0x5d646c,
     0x2b3036, 0xaeb5bd, 0x171a1e, 0x14171a, 0x23282e, 0x1a1d21, 0x3e454d, 0x0b0d0f, 0x2a3037, 0x464d56},
    // slate
    {0x2b2d30, 0x1f2123, 0x3e4145, 0x4a4d52, 0x5a5e64, 0x3a3d41, 0x63676d, 0xececec, 0x9a9da1, 0x6a6d71,
     0x3a3d41, 0xb9bcc0, 0x232528, 0x1c1e20, 0x323539, 0x26282b, 0x50545a, 0x151617, 0x37393d, 0x5a5e64},
    // navy
    {0x16233a, 0x0e1828, 0x263a5a, 0x2a4066, 0x36507c, 0x1f3150, 0x46628f, 0xe6edf7, 0x8ea3c2, 0x56688a,
     0x22385a, 0xb0c1da, 0x101b2e, 0x0c1422, 0x1b2b46, 0x132036, 0x34507a, 0x07101c, 0x22344f, 0x3a5179},
    // mahogany
    {0x2a1b1a, 0x1c1211, 0x432b29, 0x553634, 0x674341, 0x3f2826, 0x76514e, 0xf0e6e4, 0xa8908d, 0x6f5856,
     0x3d2827, 0xc8b2af, 0x1f1514, 0x170f0e, 0x34211f, 0x241817, 0x5a3b38, 0x120a09, 0x3b2624, 0x60433f},
    // black
    {0x101112, 0x000000, 0x2a2c2e, 0x26282b, 0x34373b, 0x1a1c1e, 0x44474b, 0xffffff, 0x9fa3a8, 0x5a5e63,
     0x1e2023, 0xc2c6cb, 0x0a0b0c, 0x000000, 0x18191b, 0x0c0d0e, 0x33363a, 0x0d0e0f, 0x2a2c2e, 0x3a3d42},
}};

// The mixer colours, same order, in the order of MixerColours' members.
constexpr std::array<std::array<quint32, 7>, kThemes> kMixers{{
    {0x15181c, 0x22272d, 0x1d2a2e, 0x2f363d, 0x0a0c0e, 0x9aa3ad, 0x323941},
    {0x222427, 0x303337, 0x2b3638, 0x41454a, 0x121315, 0xaeb1b5, 0x474b51},
    {0x0f1a2c, 0x1b2a43, 0x163244, 0x2b4166, 0x070e19, 0xa3b5d0, 0x2a3f62},
    {0x201514, 0x33221f, 0x2a2a26, 0x4b3431, 0x120b0a, 0xb8a19d, 0x4f3431},
    {0x070809, 0x17191b, 0x112022, 0x2a2d30, 0x000000, 0xa9adb2, 0x25282b},
}};

// The display names, in the context "Theme".
constexpr const char* kDisplayNames[kThemes] = {
    QT_TRANSLATE_NOOP("Theme", "기본 (진회색)"), QT_TRANSLATE_NOOP("Theme", "밝은 회색"),
    QT_TRANSLATE_NOOP("Theme", "남색"), QT_TRANSLATE_NOOP("Theme", "적갈색"), QT_TRANSLATE_NOOP("Theme", "검정")};

constexpr quint32 kCategories[7] = {0xffd21f, 0xc8f52c, 0x19d3ff, 0x3d7bff, 0xff3dbe, 0xff8a1f, 0xb266ff};

const QColor kDarkText(0x0b, 0x0d, 0x0f);

int themeIndex(const QString& name)
{
    // indexOf gives -1 for an id that is not in the list; the max turns that into row 0, so the
    // result can index the tables without a further check.
    return std::max(0, int(themeIds().indexOf(themeId(name))));
}

// The index must lie between 0 and kThemes - 1; it is not checked here. Callers pass a
// themeIndex() result or 0.
Palette paletteAt(int index)
{
    const auto& row = kPalettes[size_t(index)];
    Palette p;
    // This list, not the declaration order of Palette, decides which column fills which member:
    // for graphite, column 0 (0x1d2126) goes to window and column 19 (0x464d56) to strip. It needs
    // one pointer per column, because the loop below runs over the row's length.
    QColor* roles[] = {&p.window, &p.bar,   &p.line,        &p.button,       &p.buttonHover, &p.buttonDown, &p.border,
                       &p.text,   &p.textDim, &p.textDisabled, &p.cell,      &p.cellText,    &p.well,       &p.base,
                       &p.menu,   &p.scrollTrack, &p.scrollHandle, &p.statusBar, &p.statusLine, &p.strip};
    // The table values have no alpha byte. QColor::fromRgb ignores alpha and gives an opaque
    // colour, where fromRgba would make these fully transparent.
    for (size_t i = 0; i < row.size(); ++i)
        *roles[i] = QColor::fromRgb(QRgb(row[i]));
    return p;
}

// The id and the palette belong together: both start as the first theme and setTheme() replaces
// both. The tally colours are independent of the theme and survive a change of it.
struct State {
    QString id = QStringLiteral("graphite");
    Palette palette = paletteAt(0);
    QColor preview{0x1f, 0xe0, 0x6a};
    QColor program{0xff, 0x2d, 0x3d};
    bool styleInstalled = false;
};

State& state()
{
    // Built on the first call and never moved afterwards, which is why palette() can hand out a
    // reference into it.
    static State current;
    return current;
}

// A copy of a view item's option without its focus state; none when the
// option is no view item's or shows no focus.
std::optional<QStyleOptionViewItem> unfocusedItem(const QStyleOption* option)
{
    // The cast gives null for a null option as well as for one of another type, so both end in
    // nullopt and the caller draws with the option it was given.
    const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
    if (!item || !item->state.testFlag(QStyle::State_HasFocus))
        return std::nullopt;
    // The option is const and belongs to the caller, so the flag is cleared in a copy; selection,
    // hover and the other state flags stay as they were.
    QStyleOptionViewItem copy(*item);
    copy.state &= ~QStyle::State_HasFocus;
    return copy;
}

// No focus rings and no default-button emphasis anywhere; push buttons a
// few pixels over 32 high come out 32 high.
class NoFocusFrameStyle : public QProxyStyle {
public:
    ~NoFocusFrameStyle() override = default;

    // Every window shows its tool tips while another window of the program
    // is the active one: a show keeps tool windows (People, the data
    // sources) open beside the main window, and without this the main
    // window's icon buttons would say nothing on hover then.
    void polish(QWidget* widget) override
    {
        // The base style polishes first, then the window gets its attribute. Child widgets are
        // left alone, since Qt reads this attribute from the window.
        QProxyStyle::polish(widget);
        if (widget->isWindow())
            widget->setAttribute(Qt::WA_AlwaysShowToolTips);
    }
    using QProxyStyle::polish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // Returning without drawing is what removes the focus rectangle, for each widget that asks
        // the style for this primitive.
        if (element == PE_FrameFocusRect)
            return;
        if (element == PE_PanelItemViewItem) {
            // The copy must live until the base call returns, so that call is made inside the if
            // and the original option is not drawn as well.
            if (const auto copy = unfocusedItem(option)) {
                QProxyStyle::drawPrimitive(element, &*copy, painter, widget);
                return;
            }
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // A view item is handled here as well as in drawPrimitive(): this element paints the whole
        // item, that one only its background panel, and a delegate may ask for either.
        if (element == CE_ItemViewItem) {
            if (const auto copy = unfocusedItem(option)) {
                QProxyStyle::drawControl(element, &*copy, painter, widget);
                return;
            }
        }
        if (element == CE_PushButton || element == CE_PushButtonBevel || element == CE_CheckBox
            || element == CE_RadioButton) {
            // An option that is no button option falls through to the plain base call at the end.
            if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
                // Only the focus state and the default-button feature are removed; pressed,
                // checked, disabled and flat buttons keep their look.
                QStyleOptionButton copy(*button);
                copy.state &= ~State_HasFocus;
                copy.features &= ~QStyleOptionButton::DefaultButton;
                QProxyStyle::drawControl(element, &copy, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        // Only push buttons of 33 to 36 pixels are changed: 35 becomes 32, while 32 and 37 stay.
        // The width is never touched.
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_PushButton && result.height() >= 33 && result.height() <= 36)
            result.setHeight(32);
        return result;
    }
};

// The ring the keyboard's focus shows: the style draws no focus rectangle,
// so a focus that Tab, Shift+Tab or a mnemonic moved gets this ring around
// the widget instead, and one the mouse or the program gave gets none. The
// ring is a child of the widget's window, above everything in it, and lets
// every click through.
class FocusRing : public QWidget {
public:
    // The window owns the ring and deletes it with its other children. A child made after its
    // window was shown stays hidden until show(), which place() calls.
    explicit FocusRing(QWidget* window)
        : QWidget(window)
    {
        setObjectName(QLatin1String(kFocusRingName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        // The ring must not take the focus itself, or it would pull it from the widget it marks.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(focusRingColour(), 2));
        painter.setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on the path, so an inset of 1 keeps the whole stroke
        // inside. On a ring 106 wide the path runs from 1 to 105 and the stroke covers 0 to 106.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
    }
};

// Follows the focus for the whole application (an event filter on it).
class KeyboardFocus : public QObject {
public:
    // Runs for the events of each object in the GUI thread before the object gets them. It returns
    // false in each case, so it only observes and no event is held back.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            // Objects that are no widgets, such as a QWindow, receive focus events too; those
            // leave the ring as it is.
            if (auto* widget = qobject_cast<QWidget*>(watched)) {
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                    || reason == Qt::ShortcutFocusReason)
                    follow(widget);
                else
                    leave();
            }
            break;
        case QEvent::FocusOut:
            // Only the marked widget's own loss of focus takes the ring away.
            if (watched == target_)
                leave();
            break;
        // A move of an ancestor shifts the widget on screen without a Move event of its own, so
        // events of ancestors count as well. The static_cast relies on the isWidgetType() test
        // before it.
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            // The widget, or a widget it lies in (a scrolled form), moved.
            if (target_ && watched->isWidgetType() && watched != ring_
                && (watched == target_ || static_cast<QWidget*>(watched)->isAncestorOf(target_)))
                place();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void follow(QWidget* widget)
    {
        QWidget* window = widget->window();
        // A window that holds the focus itself gets no ring: it would lie outside the window's own
        // edges and be clipped.
        if (widget == window) {
            leave();
            return;
        }
        target_ = widget;
        // One ring serves the whole application and moves by being rebuilt, as it has to be a
        // child of the window it draws in. If the old window was destroyed, ring_ is already null
        // and the delete does nothing.
        if (!ring_ || ring_->parentWidget() != window) {
            delete ring_;
            ring_ = new FocusRing(window);
        }
        place();
    }
    // The ring is hidden, not deleted, so the next Tab in the same window reuses it.
    void leave()
    {
        target_ = nullptr;
        if (ring_)
            ring_->hide();
    }
    void place()
    {
        if (!ring_)
            return;
        // visibleRegion() is empty when the widget is scrolled out of its area; without this test
        // the ring would frame an empty place. The target is kept, so a later event can show the
        // ring again.
        if (!target_ || !target_->isVisible() || target_->visibleRegion().isEmpty()) {
            ring_->hide();
            return;
        }
        // mapTo() needs an ancestor of the widget; follow() sees to that by keeping the ring in
        // the target's window.
        const QRect shown(target_->mapTo(ring_->parentWidget(), QPoint(0, 0)), target_->size());
        // Three pixels more on each side: a widget of 100 by 30 at (10, 10) gets a ring of 106 by
        // 36 at (7, 7).
        ring_->setGeometry(shown.adjusted(-3, -3, 3, 3));
        // Siblings created or raised since the last call could otherwise cover the ring.
        ring_->raise();
        ring_->show();
        ring_->update();
    }

    // Both pointers turn null when their widget is destroyed, for instance with its window, so the
    // null tests above are enough.
    QPointer<QWidget> target_;
    QPointer<FocusRing> ring_;
};

QString styleSheetFor(const Palette& p)
{
    // The menu selection #2a6dc0 is the same in all themes and equals the Highlight colour in
    // applicationPalette(); change them together.
    const QString sheet = QStringLiteral(
        "QMenu { background: %1; color: %2; border: 1px solid %3; padding: 2px; }"
        "QMenu::item { padding: 4px 22px 4px 18px; }"
        "QMenu::item:selected { background: #2a6dc0; }"
        "QMenu::item:disabled { color: %4; }"
        "QMenu::separator { height: 1px; background: %5; margin: 3px 6px; }"
        "QMenu::indicator { width: 12px; height: 12px; left: 4px; }"
        "QToolTip { background: %6; color: %2; border: 1px solid %3; padding: 3px; }"
        // A tool button whose menu opens on a click draws its menu arrow in
        // the bottom right corner of its padding: room for it beside the text.
        "QToolButton[popupMode=\"2\"] { padding-right: 12px; }"
        "QSpinBox, QDoubleSpinBox { background: %7; color: %2; border: 1px solid %3; padding: 1px 4px; }"
        "QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { subcontrol-origin: border; width: 16px; "
        "border-left: 1px solid %3; }"
        "QAbstractSpinBox::up-button { subcontrol-position: top right; }"
        "QAbstractSpinBox::down-button { subcontrol-position: bottom right; }"
        "QAbstractSpinBox::up-arrow { image: url(:/ui/spin-up.png); width: 8px; height: 5px; }"
        "QAbstractSpinBox::down-arrow { image: url(:/ui/spin-down.png); width: 8px; height: 5px; }"
        "QAbstractSpinBox::up-arrow:disabled, QAbstractSpinBox::down-arrow:disabled { image: none; }"
        "QScrollBar:vertical { background: %8; width: 12px; margin: 0; }"
        "QScrollBar::handle:vertical { background: %9; min-height: 24px; border-radius: 3px; margin: 2px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollArea { border: none; background: transparent; }"
        "QAbstractItemView { outline: 0; }");
    // The arguments fill %1 to %9 in this order, in a single pass. The tool tip ground,
    // menu.lighter(110), is also the palette's ToolTipBase, so a tip looks the same whichever of
    // the two it is painted from.
    return sheet.arg(p.menu.name(), p.text.name(), p.border.name(), p.textDisabled.name(), p.line.lighter(115).name(),
                     p.menu.lighter(110).name(), p.base.name(), p.scrollTrack.name(), p.scrollHandle.name());
}

QPalette applicationPalette(const Palette& p)
{
    QPalette palette;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, p.window);
        for (const QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
            palette.setColor(group, role, p.text);
        palette.setColor(group, QPalette::Base, p.base);
        palette.setColor(group, QPalette::AlternateBase, p.button);
        palette.setColor(group, QPalette::Button, p.button);
        palette.setColor(group, QPalette::Highlight, QColor(0x2a, 0x6d, 0xc0));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::Link, QColor(0x1f, 0x5a, 0xa3));
        palette.setColor(group, QPalette::LinkVisited, QColor(0x1f, 0x5a, 0xa3));
        palette.setColor(group, QPalette::ToolTipBase, p.menu.lighter(110));
        // A field's hint in the secondary text colour: the toolkit's own is
        // made from a light theme's dark text and hardly shows on these bases.
        palette.setColor(group, QPalette::PlaceholderText, p.textDim);
    }
    // Has to come after the loop above, which also wrote the normal text colour into the Disabled
    // group.
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        palette.setColor(QPalette::Disabled, role, p.textDisabled);
    return palette;
}

// Dynamic properties in which confirmClick() keeps a button's original look. A valid kConfirmText
// also marks that the acknowledgement is showing.
const char* const kConfirmText = "zevoConfirmText";
const char* const kConfirmStyle = "zevoConfirmStyle";
const char* const kConfirmMinWidth = "zevoConfirmMinWidth";

} // namespace

QStringList themeIds()
{
    return displayThemeIds();
}

QString themeId(const QString& name)
{
    return displayThemeId(name);
}

QString themeDisplayName(const QString& id)
{
    // Looked up on each call, so a newly installed translator takes effect; without a translation
    // the source text of the table comes back.
    return QCoreApplication::translate("Theme", kDisplayNames[themeIndex(id)]);
}

void setTheme(const QString& id)
{
    State& s = state();
    const int index = themeIndex(id);
    // Stores the list's own id, not the caller's text, so currentTheme() always names the row the
    // palette came from.
    s.id = themeIds().at(index);
    s.palette = paletteAt(index);
}

QString currentTheme()
{
    return state().id;
}

const Palette& palette()
{
    return state().palette;
}

Palette paletteFor(const QString& id)
{
    return paletteAt(themeIndex(id));
}

MixerColours mixerColours(const QString& id)
{
    const auto& row = kMixers[size_t(themeIndex(id.isEmpty() ? currentTheme() : id))];
    auto colour = [&row](int i) { return QColor::fromRgb(QRgb(row[size_t(i)])); };
    // The braces fill MixerColours by position, so its members must keep the order of the table's
    // columns.
    return {colour(0), colour(1), colour(2), colour(3), colour(4), colour(5), colour(6)};
}

QColor program()
{
    return state().program;
}

QColor preview()
{
    return state().preview;
}

QColor textOn(const QColor& face)
{
    // With the start colours, white on the preview green #1fe06a reaches only about 1.8, so the
    // dark text is used; on the programme red #ff2d3d it reaches about 3.7 and white stays.
    return contrastRatio(face, Qt::white) >= 3.0 ? QColor(Qt::white) : kDarkText;
}

QColor programText()
{
    return textOn(program());
}

QColor previewText()
{
    return textOn(preview());
}

void setMonitorColours(const QColor& preview, const QColor& program)
{
    // A default QColor is invalid, so a caller can pass QColor() for the one it wants to keep.
    if (preview.isValid())
        state().preview = preview;
    if (program.isValid())
        state().program = program;
}

QColor category(int n)
{
    if (n < 1 || n > 7)
        return Qt::white;
    // Categories count from 1 and the table from 0: category 3 reads index 2, 0x19d3ff.
    return QColor::fromRgb(QRgb(kCategories[n - 1]));
}

QFont uiFont(int pixelSize, bool bold)
{
    // The families come from the application font, so they are the program's own only once apply()
    // has set it.
    QFont font = QGuiApplication::font();
    // QFont rejects a pixel size of 0 or less, which a size computed from a tiny widget can be.
    font.setPixelSize(std::max(pixelSize, 1));
    font.setWeight(QFont::Weight(bold ? boldWeight(pixelSize) : 400));
    font.setHintingPreference(uiHinting(pixelSize));
    return font;
}

QFont bodyFont()
{
    return uiFont(13, false);
}

QFont monoFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Only the families are replaced; the size stays that of the system's fixed font.
    font.setFamilies(fonts::monospaceFamilies(font.family()));
    return font;
}

QFont::HintingPreference uiHinting(int)
{
    return QFont::PreferVerticalHinting;
}

int boldWeight(int)
{
    return 700;
}

void fillInBands(QPainter& painter, const QRect& rect, const QColor& colour)
{
    constexpr int kBandRows = 64;
    // bottom() is the last row inside the rectangle, so bottom() + 1 - y counts the rows left: a
    // height of 150 gives bands of 64, 64 and 22. The bands do not overlap, so a translucent
    // colour is blended once per pixel. An empty rectangle runs no band.
    for (int y = rect.top(); y <= rect.bottom(); y += kBandRows)
        painter.fillRect(QRect(rect.left(), y, rect.width(), std::min(kBandRows, rect.bottom() + 1 - y)), colour);
}

void apply(QApplication& application)
{
    State& s = state();
    // A repeated install would add a second event filter, and with it a second ring.
    if (!s.styleInstalled) {
        QApplication::setStyle(new NoFocusFrameStyle); // the application takes it
        application.installEventFilter(new KeyboardFocus); // lives as long as the application
        s.styleInstalled = true;
    }

    // Starts from the system font each time, not from the current application font, so repeated
    // calls give the same result.
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setFamilies(fonts::uiFamilies());
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setPixelSize(12);
    font.setStyleHint(QFont::SansSerif, QFont::PreferDefault);
    // Setting the general font drops the per-class fonts set before, so the loop over class names
    // has to stay after this call.
    QApplication::setFont(font);

    QApplication::setPalette(applicationPalette(s.palette));
    application.setStyleSheet(styleSheetFor(s.palette));

    // The platform's own per-class fonts would otherwise win for these.
    for (const char* name : {"QAbstractItemView", "QListView", "QHeaderView", "QMenu", "QMenuBar", "QMenuItem",
                             "QMessageBox", "QTipLabel", "QStatusBar", "QLabel", "QPushButton", "QCheckBox",
                             "QRadioButton", "QToolButton", "QTabButton", "QComboMenuItem", "QComboLineEdit",
                             "QMdiSubWindowTitleBar", "QDockWidgetTitle"})
        QApplication::setFont(font, name);
}

QColor focusRingColour()
{
    return QColor(0x3d, 0x8b, 0xff);
}

void applyLightPane(QWidget* widget)
{
    if (!widget)
        return;
    // Without this attribute a custom QWidget subclass does not paint the background its style
    // sheet gives it.
    widget->setAttribute(Qt::WA_StyledBackground);
    // A tab widget is not marked itself; its pages get the light ground through the QStackedWidget
    // rule. The property is set before the sheet, because a later change of it would not restyle
    // the widget.
    if (!qobject_cast<QTabWidget*>(widget))
        widget->setProperty("zevoLightPane", true);
    // These colours are fixed, so a pane needs no new call after setTheme(). A widget's sheet wins
    // over the application's where they conflict. A radio button measures 14 pixels either way, 12
    // + 2 * 1 unchecked and 6 + 2 * 4 checked, so it does not jump, and a radius of 7 makes it
    // round.
    const QString sheet = QStringLiteral(
        "*[zevoLightPane=\"true\"] { background: %1; }"
        "QStackedWidget, QScrollArea, QScrollArea > QWidget, QScrollArea > QWidget > QWidget { background: %1; }"
        "QLabel, QCheckBox, QRadioButton, QGroupBox { color: %2; background: transparent; }"
        "QLineEdit, QListWidget, QTreeWidget, QTableWidget, QPlainTextEdit, QComboBox, QSpinBox, QDoubleSpinBox "
        "{ background: %3; color: %2; border: 1px solid %5; padding: 2px 4px; selection-background-color: #2a6dc0; "
        "selection-color: white; }"
        "QComboBox QAbstractItemView { background: %3; color: %2; border: 1px solid %5; }"
        "QPushButton { background: %4; color: %2; border: 1px solid %5; padding: 4px 10px; }"
        "QPushButton:hover { background: #d4d8dd; }"
        "QPushButton:pressed { background: #c4c9cf; }"
        "QLabel:disabled, QCheckBox:disabled, QRadioButton:disabled, QPushButton:disabled, QLineEdit:disabled, "
        "QComboBox:disabled { color: %6; }"
        "QComboBox:disabled, QLineEdit:disabled { background: %1; }"
        "QRadioButton::indicator, QCheckBox::indicator { width: 12px; height: 12px; border: 1px solid #6b737c; "
        "background: %3; }"
        "QRadioButton::indicator { border-radius: 7px; }"
        "QRadioButton::indicator:checked { border: 4px solid #2a6dc0; width: 6px; height: 6px; }"
        "QCheckBox::indicator:checked { background: #2a6dc0; border-color: #1f5aa3; image: url(:/ui/check.png); }"
        "QRadioButton::indicator:disabled, QCheckBox::indicator:disabled { border-color: #b8bec5; background: %1; }"
        "QCheckBox::indicator:checked:disabled { background: #9fb6d3; border-color: #9fb6d3; }");
    // In order: ground, text, field ground, button face, border, disabled text. The call replaces
    // any sheet the widget had.
    widget->setStyleSheet(sheet.arg(QStringLiteral("#f3f4f6"), QStringLiteral("#1d2126"), QStringLiteral("#ffffff"),
                                    QStringLiteral("#e3e6ea"), QStringLiteral("#c3c8ce"), QStringLiteral("#9aa1a9")));
}

void confirmClick(QPushButton* button, const QString& text, int timeout)
{
    if (!button)
        return;
    // Saves the look only when no acknowledgement is showing; otherwise the green face and its
    // text would be stored as the original.
    if (!button->property(kConfirmText).isValid()) {
        button->setProperty(kConfirmText, button->text());
        button->setProperty(kConfirmStyle, button->styleSheet());
        button->setProperty(kConfirmMinWidth, button->minimumWidth());
        if (button->width() > button->minimumWidth())
            button->setMinimumWidth(button->width()); // the button does not shrink
        button->setText(QStringLiteral("✓ ") + text);
        // Appended after the button's own rules, so that it wins over those of equal specificity.
        button->setStyleSheet(button->styleSheet()
                              + QStringLiteral(" QPushButton { background: #1f8a4c; color: white; "
                                               "border: 1px solid #1f8a4c; }"));
    }
    // Each button keeps one named timer, reused by later clicks, so the restoring function is
    // connected only once.
    auto* timer = button->findChild<QTimer*>(QStringLiteral("zevoConfirmTimer"), Qt::FindDirectChildrenOnly);
    if (!timer) {
        timer = new QTimer(button);
        timer->setObjectName(QStringLiteral("zevoConfirmTimer"));
        timer->setSingleShot(true);
        // The timer is a child of the button and the button is the connection's context, so the
        // function cannot run after the button is gone.
        QObject::connect(timer, &QTimer::timeout, button, [button] {
            button->setText(button->property(kConfirmText).toString());
            button->setStyleSheet(button->property(kConfirmStyle).toString());
            button->setMinimumWidth(button->property(kConfirmMinWidth).toInt());
            // An invalid value removes the property, which lets the next call save the look
            // afresh.
            button->setProperty(kConfirmText, QVariant());
        });
    }
    // Starting a running timer restarts it: with 1500 ms and a second call after 1000, the button
    // is restored at 2500.
    timer->start(timeout);
}

} // namespace tolv::theme
