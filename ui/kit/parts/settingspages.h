#pragma once
// The settings parts registry: the pages of other window folders that the
// settings window (ui/settings) stacks but cannot include: the outputs and
// external output pages (ui/outputs), the audio and audio outputs pages
// (ui/audio), the video call and devices pages (ui/call, ui/remote), and the AI
// page and the control pages object (ui/control) with its tally,
// activators and scripting pages, the web controller page's list of pages
// allowed without login and the MIDI settings dialog. The application
// installs the set once at start-up (app/panels.cpp). A page that is not
// installed is a titled page that leaves every field as it is (the window's
// working copy carries the fields through).
//
// Also here: the grey note of the settings pages and the layout of a page
// with nothing of its own to show (one whose part is not installed), for the
// window and for the pages of the other folders alike.
//
// Threads: GUI thread only; install before a settings window is made.

#include <QList>

#include <functional>

class QDialog;
class QLabel;
class QSpinBox;
class QString;
class QWidget;

namespace tolv {

class Engine;
struct Settings;

namespace ui {

// One hosted page as the settings window takes it.
struct SettingsPage {
    // The page; the window stacks it and owns it from then on.
    QWidget* widget = nullptr;
    // Sets the page's controls from a settings value, and writes them into
    // one; empty: the page takes no part in the window's load or result.
    std::function<void(const Settings& settings)> load;
    std::function<void(Settings& settings)> apply;
    // The page's widgets that show only with advanced settings.
    QList<QWidget*> advancedWidgets;
    // The AI page's key commit, run when the window is accepted (after the
    // pages that connected themselves to the window's accepted signal):
    // false with the reason in *error makes the window warn that a key
    // could not be saved; the window is accepted all the same.
    std::function<bool(QString* error)> accepted;
};

// The control pages object's parts (made once per window, a child object of
// the window): three pages, the list of the web controller page, the MIDI
// settings dialog of the shortcuts page and one load / apply for them all.
// The object is made with the window; each page and the list is built when
// the window first shows it (with the values last loaded), and apply leaves
// alone the fields of what was never built.
struct SettingsControlPages {
    std::function<QWidget*()> tally;
    std::function<QWidget*()> activators;
    std::function<QWidget*()> scripting;
    // The list under that parent.
    std::function<QWidget*(QWidget* parent)> noLoginList;
    std::function<void(QWidget* parent)> openMidiSettings;
    std::function<void(const Settings& settings)> load;
    std::function<void(Settings& settings)> apply;
};

struct SettingsPageParts {
    // A page for one settings window: the engine and the window (the pages
    // that apply themselves on acceptance connect to its accepted signal).
    using Page = std::function<SettingsPage(Engine& engine, QDialog& window)>;
    // Copies the fields the page's apply writes from one settings value
    // into another. The window builds a page when it is first shown; until
    // then the page gives the values it was loaded with through its carry.
    // A page with load and apply but no carry is built with the window.
    using Carry = std::function<void(const Settings& from, Settings& to)>;

    Page outputs; // "출력 / NDI / OMT / SRT": applies itself when accepted
    Page external; // "외부 출력": applies itself when accepted
    Page audio; // "오디오", shown in a scroll area
    Page audioOutputs; // "오디오 출력", shown in a scroll area
    Page videoCall; // "영상 통화"
    Page devices; // "내 기기": shown only
    Page ai; // "AI 연결", with its key commit
    std::function<SettingsControlPages(Engine& engine, QDialog& window)> controlPages;

    Carry audioCarry;
    Carry audioOutputsCarry;
    Carry videoCallCarry;
    Carry aiCarry;
};

// Replaces the installed set for every settings window made from now on.
void installSettingsPageParts(SettingsPageParts parts);
const SettingsPageParts& settingsPageParts();

// The note of a settings page: a word-wrapped label with the style sheet
// "color: #8d959e;".
QLabel* makeSettingsNote(const QString& text, QWidget* parent = nullptr);
// A port field of a settings page in a row with the note of the port this
// run uses (see showPortInUse).
QWidget* portRow(QSpinBox* port, QLabel* inUse);
// The field shows the stored port, the one OK writes. When this run uses
// another (a port given on the command line, or one stored since the start
// that takes effect at the next), the note beside it says which; else it is
// hidden.
void showPortInUse(QLabel* note, int stored, int inUse);
// Lays out an empty page as one with nothing of its own to show: a vertical
// layout with margins 24, 18, 24, 18, the HTML-escaped title in bold, the
// note under it (an empty note: that the page is not ready and its settings
// are kept as they are), then a stretch.
void layOutLaterPage(QWidget* page, const QString& title, const QString& note = QString());

} // namespace ui
} // namespace tolv
