#pragma once
// The frame of the input settings window's video pages (colour adjust,
// colour key, colour correction, effects, position, layers).
//
// tolv::ui::VideoTab: the base of those pages. A page edits one input, fixed
// when it is built, and never changes it itself: every control sends a named
// function for that input through call() (the operator's origin), and what
// the page shows is read back from the input in refresh(). The engine's
// stateChanged and inputsChanged queue one refresh for the next turn of the
// event loop while the page is visible, however many changes came in that
// turn; a hidden page catches up when it is shown. `refreshing` is set while
// refresh() runs, so handlers of controls that refresh() sets can tell the
// engine's values from the operator's. A failed call leaves the engine's
// message as the page's tool tip; the next successful call clears it.
//
// tolv::ui::ValueSlider: a horizontal slider joined to a number box. The
// slider steps in units of the last decimal; the box takes the whole range
// (a comma reads as the decimal point, letters are dropped). valueEdited is
// emitted only for what the operator set, never for setValue.
//
// tolv::ui::videoDarkSheet: the style sheet of the pages drawn on a dark
// background.
//
// Threads: GUI thread only.

#include "engine/model/functioncall.h"

#include <QColor>
#include <QUuid>
#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QSlider;

namespace tolv {

class Engine;

namespace ui {

class VideoTab : public QWidget {
    Q_OBJECT

public:
    VideoTab(Engine& engine, const QUuid& input, QWidget* parent);

    Engine& engine() const { return engine_; }
    QUuid key() const { return key_; }

    // Sends function for the page's input with value; the result's message
    // becomes the page's tool tip on failure, an empty one on success.
    FunctionResult call(const QString& function, const QString& value);
    // Runs refresh() with `refreshing` set while the input exists.
    void doRefresh();
    // Fills an input picker: "없음" (data empty), then "n title" for every
    // input (data its key without braces), leaving the page's own input out
    // unless includeSelf; selects the selected key's item, else "없음".
    // Sends no signal of the box.
    void fillInputs(QComboBox* box, const QUuid& selected, bool includeSelf) const;

    // The colour dialog of the pages: start colour, parent and title; an
    // invalid colour when cancelled. Tests replace it (an empty function
    // brings back the platform's dialog).
    using ColourChooser = std::function<QColor(const QColor& start, QWidget* parent, const QString& title)>;
    static void setColourChooser(ColourChooser chooser);
    static QColor chooseColour(const QColor& start, QWidget* parent, const QString& title);

    // The file dialogs of the pages: an open (save false) or save dialog with
    // caption, start folder and filter; an empty text when cancelled. Tests
    // replace it like the colour dialog.
    using FileChooser = std::function<QString(QWidget* parent, const QString& caption, const QString& folder,
                                              const QString& filter, bool save)>;
    static void setFileChooser(FileChooser chooser);
    static QString chooseFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                              bool save);
    // The text dialog of the pages: title, label and start text; false when
    // cancelled. Tests replace it like the colour dialog.
    using TextAsker = std::function<bool(QWidget* parent, const QString& title, const QString& label, QString* text)>;
    static void setTextAsker(TextAsker asker);
    static bool askText(QWidget* parent, const QString& title, const QString& label, QString* text);

protected:
    void showEvent(QShowEvent* event) override;
    // Loads the controls from the input, which exists while it runs.
    virtual void refresh() = 0;

    bool refreshing = false;

private:
    void queueRefresh();

    Engine& engine_;
    QUuid key_;
    bool refreshPending_ = false;
};

class ValueSlider : public QWidget {
    Q_OBJECT

public:
    // Starts at 0 clamped into the range, without a signal.
    ValueSlider(double minimum, double maximum, int decimals, QWidget* parent = nullptr, bool numberBoxFirst = false);

    // Stores the range and gives the slider the same span; keeps the value.
    void setRange(double minimum, double maximum);
    // Narrows only the slider's span (the box still takes the whole range)
    // and puts the slider at the value; sends nothing.
    void setSliderSpan(double low, double high);
    // Clamps, stores and shows v (the box only while it has no focus);
    // never emits valueEdited.
    void setValue(double v);
    double value() const { return value_; }
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    // v rounded to the decimals: "0" for zero, else up to 10 significant
    // digits.
    QString text(double v) const;
    // The slider is held down or the box has the keyboard focus.
    bool isEditing() const;

    QSlider* slider() const { return slider_; }
    QLineEdit* numberBox() const { return box_; }

signals:
    void valueEdited(double value);

private:
    void fromSlider(int position);
    void fromText();
    void spanSlider(double low, double high);
    void placeSlider();
    int sliderPosition(double v) const;

    double minimum_ = 0.0;
    double maximum_ = 0.0;
    int decimals_ = 0;
    double scale_ = 1.0;
    double value_ = 0.0;
    QSlider* slider_ = nullptr;
    QLineEdit* box_ = nullptr;
};

QString videoDarkSheet();

} // namespace ui
} // namespace tolv
