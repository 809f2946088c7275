#pragma once
// tolv::ui::LayoutOptions: the layout-wide options of one news layout input
// (background kind and colour, studio input, the box style shown, gap, name
// tags and their rule, person framing, dividers, transition time and the
// production-wide person size guides), in a full form for the layout
// editor and a compact grid for the layers tab. Each control runs one
// layout function on the input (the size guides on the production) and the
// options then show the stored state again, so a refused change springs
// back.
//
// tolv::ui::LayoutLayersPanel: the folding panel of the layers tab for a
// layout input: a title button that folds the compact options (remembered
// for every input under "layers/newsOptionsExpanded"), a button that opens
// the layout editor and one that switches the layout off. Hidden for an
// input without a layout; it refreshes on the engine's inputsChanged and
// the news area's newsChanged, deferred to the next pass of the event loop.
//
// Threads: GUI thread only.

#include <QColor>
#include <QUuid>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QJsonValue;
class QLabel;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace tolv {
class Engine;
}

namespace tolv::ui {

class LayoutOptions : public QWidget {
    Q_OBJECT

public:
    LayoutOptions(Engine& engine, const QUuid& input, bool compact, QWidget* parent = nullptr);

    // Shows the input's options; nothing when the input is gone.
    void refresh();
    // The input's own background colour, else the theme's surface2 for a
    // solid background and backdropA otherwise (also without the input).
    QColor shownColour() const;
    // Runs function with value on the input and refreshes; nothing while
    // refreshing.
    void apply(const QString& function, const QString& value);

    // The colour dialog: start colour, parent and title to a colour,
    // invalid when cancelled. Tests replace it; an empty function brings
    // back the platform's dialog.
    using ColourChooser = std::function<QColor(const QColor& start, QWidget* parent, const QString& title)>;
    static void setColourChooser(ColourChooser chooser);

private:
    void build();
    void connectControls();
    void pickColour();
    QString backgroundValue() const;
    void sendOption(const QString& key, const QJsonValue& value);

    Engine& engine_;
    QUuid key_;
    bool compact_ = false;
    bool refreshing_ = false;

    QComboBox* background_ = nullptr;
    QToolButton* colour_ = nullptr;
    QComboBox* studio_ = nullptr;
    QLabel* styleShown_ = nullptr;
    QComboBox* gap_ = nullptr;
    QLabel* fixedGap_ = nullptr;
    QStackedWidget* gapStack_ = nullptr;
    QCheckBox* nameTags_ = nullptr;
    QComboBox* tagRule_ = nullptr;
    QComboBox* framing_ = nullptr;
    QCheckBox* divider_ = nullptr;
    QSpinBox* duration_ = nullptr;
    QCheckBox* guides_ = nullptr;
};

class LayoutLayersPanel : public QWidget {
    Q_OBJECT

public:
    LayoutLayersPanel(Engine& engine, const QUuid& input, QWidget* parent = nullptr);

    // Hidden without the input or without a layout; otherwise the title
    // with the preset's name and the fold mark, and the options when
    // unfolded.
    void refresh();
    // Folds or unfolds the options for every input from now on.
    void setExpanded(bool expanded);
    bool expanded() const { return expanded_; }
    // The panel's height with the options unfolded.
    int expandedHeight() const;
    LayoutOptions* options() const { return options_; }

private:
    Engine& engine_;
    QUuid key_;
    bool expanded_ = true;
    bool queued_ = false;
    QVBoxLayout* layout_ = nullptr;
    QHBoxLayout* titleRow_ = nullptr;
    QPushButton* title_ = nullptr;
    LayoutOptions* options_ = nullptr;
};

} // namespace tolv::ui
