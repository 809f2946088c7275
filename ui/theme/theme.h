#pragma once
// The look every window shares: five colour themes for the window chrome
// (a palette of twenty roles each), the audio mixer's own seven colours, the
// programme and preview tally colours with a readable text colour on each,
// the input category colours, the user-interface fonts, the application's
// style, palette and style sheet, the light pane look of dialog areas with
// dark text on a light ground, and the short acknowledgement a push button
// shows after the action it started.
//
// Free functions over a little process-wide state: the current theme id
// ("graphite" at start), its palette, the two tally colours (#1fe06a and
// #ff2d3d at start) and whether the application style is installed yet.
// Painting code asks palette(), program(), uiFont() ... each time it paints,
// so a theme change followed by a repaint shows at once.
//
// Threads: GUI thread only.

#include "engine/settings/contrast.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QApplication;
class QPainter;
class QRect;
class QPushButton;
class QWidget;

namespace tolv::theme {

// The colours of one theme; every one opaque.
struct Palette {
    QColor window;        // window background; the application palette's Window
    QColor bar;           // top and footer bars, picture-in-picture and meter backgrounds
    QColor line;          // dividers and frames between areas
    QColor button;        // resting face of panel buttons and chips
    QColor buttonHover;   // face under the mouse
    QColor buttonDown;    // face while pressed
    QColor border;        // outline of buttons, menus, tool tips and spin boxes
    QColor text;          // main text
    QColor textDim;       // secondary text, captions, idle marks
    QColor textDisabled;  // disabled text and unavailable marks
    QColor cell;          // small cells inside input tiles
    QColor cellText;      // text of lit cells inside input tiles
    QColor well;          // dark strip inside input tiles
    QColor base;          // edit fields, lists and spin boxes
    QColor menu;          // menu background
    QColor scrollTrack;   // vertical scroll bar track
    QColor scrollHandle;  // vertical scroll bar handle
    QColor statusBar;     // status bar background
    QColor statusLine;    // line along the top of the status bar
    QColor strip;         // accent strip of input tiles and mixer rows
};

// The audio mixer's own colours.
struct MixerColours {
    QColor panel;      // mixer (and transition column) background
    QColor row;        // second background tone
    QColor rowActive;  // tinted tone of active channels
    QColor face;       // header and channel face
    QColor track;      // fader, balance and meter troughs
    QColor label;      // labels and the balance marker
    QColor chip;       // a channel's small toggle buttons while off
};

// "graphite", "slate", "navy", "mahogany", "black".
QStringList themeIds();
// The canonical id a text names (tolv::displayThemeId): aliases mapped,
// "graphite" for anything unknown.
QString themeId(const QString& name);
// The translated display name of themeId(id).
QString themeDisplayName(const QString& id);

// Makes themeId(id) current and replaces the palette; apply() then shows it.
void setTheme(const QString& id);
QString currentTheme();
// The current palette; the reference stays valid and changes in place.
const Palette& palette();
Palette paletteFor(const QString& id);
// The mixer colours of a theme; an empty id gives the current theme's.
MixerColours mixerColours(const QString& id = QString());

QColor program();
QColor preview();
// White when it reaches a contrast ratio of 3.0 against the face, else #0b0d0f.
QColor textOn(const QColor& face);
QColor programText();
QColor previewText();
// Replaces each tally colour whose argument is valid.
void setMonitorColours(const QColor& preview, const QColor& program);

// The colour of input category n (1 to 7); white for any other number.
QColor category(int n);
// The WCAG 2 contrast ratio, 1 to 21 (the settings' colour helper).
using tolv::contrastRatio;

// The application font's faces at this pixel size, weight 700 or 400,
// vertical hinting.
QFont uiFont(int pixelSize, bool bold = false);
QFont bodyFont();
QFont monoFont();
QFont::HintingPreference uiHinting(int pixelSize);
int boldWeight(int pixelSize);

// Installs the style and the keyboard's focus ring (first call only), the
// font, the palette and the style sheet of the current theme; call again
// after setTheme. The style draws no focus rectangles; a focus that the
// keyboard moved (Tab, Shift+Tab, a mnemonic) shows the focus ring around
// its widget instead (a child of the window named kFocusRingName, in
// focusRingColour), one the mouse or the program gave shows none.
void apply(QApplication& application);
inline constexpr char kFocusRingName[] = "zevoFocusRing";
QColor focusRingColour();
// Gives a widget and its children the light pane look.
void applyLightPane(QWidget* widget);
// The pixels of painter.fillRect(rect, colour), filled in bands of at most
// 64 rows. Qt's raster engine hands a blended fill of 96 rows or more (a
// translucent colour, or any colour under a clip that is no rectangle, as a
// partly repainted widget has) to its global thread pool and waits for it;
// where the programme's drawing and encoding keep the cores busy, that wait
// lasts many times the fill. For what repaints often, as the input tiles.
void fillInBands(QPainter& painter, const QRect& rect, const QColor& colour);
// Shows "✓ " + text on a green face for timeout ms, then restores the
// button; a second call while it shows only restarts the time. A null button
// does nothing.
void confirmClick(QPushButton* button, const QString& text, int timeout);

} // namespace tolv::theme
