#pragma once
// tolv::ui::LayersTab: the Layers page of the input settings window. It
// edits the input's ten layers: a row per layer (number label that drags
// onto another number to swap them, on switch, input picker taking drops of
// inputs and picture or video files, Edit button that asks for the Position
// page), a list of layer templates that places all ten at once (the
// built-in ones, the operator's saved ones in "LayerTemplates.json" of the
// application's local data folder, and the news layout presets), the news
// layout panel and material bar of the window kit, import and export of the
// ten positions as a JSON file, and a rectangle row for the selected layer
// in output pixels. Every change is a named function for the input through
// VideoTab::call (AddInput through the engine's dispatch); what the page
// shows is read back in refresh().
//
// Built with a host (the window's live picture), it owns a LayerDesigner
// over that picture, shown and raised with the page, hidden with it,
// repainted after every refresh and deleted with it.
//
// Threads: GUI thread only. The template thumbnails are drawn on the
// picture pool (ui/kit/picturejobs.h) from copies of their templates and
// set as they come (blank until then): the frame clock shares the GUI
// thread.

#include "ui/inputtabs/videotab.h"
#include "ui/kit/materialdrops.h"
#include "video/layerpositions.h"

#include <QPointer>
#include <QStringList>

#include <array>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QMimeData;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace tolv::ui {

class LayerDesigner;

class LayersTab : public VideoTab {
    Q_OBJECT

public:
    LayersTab(Engine& engine, const QUuid& input, QWidget* host, QWidget* parent = nullptr);
    ~LayersTab() override;

    // The layer the rectangle row and the overlay work on, 1 to 10, or 0.
    int selectedLayer() const { return selectedLayer_; }
    // Sets the selection, refreshes and repaints the overlay.
    void selectLayer(int layer);
    // Sends one field of the rectangle row for the selected layer.
    void setRect(const QString& key, int value);
    void importPositions();
    void exportPositions();
    void addTemplate();
    void removeTemplate();
    // Fills the template list again from the built-in, user and news
    // templates; each news style group starts a new row.
    void buildTemplates();
    // Thumbnails of the template list asked for and not come yet.
    int thumbnailsPending() const { return thumbnailsPending_; }
    // Applies the template of a list row; blank, label and unknown cells do
    // nothing.
    void applyTemplate(int row);
    // A drop on layer row index (0 to 9): true when SetLayer was sent, the
    // material drop's result for a news layout box, else false.
    bool dropOnLayer(int index, const QMimeData* data, const QPoint& globalPos);
    // The height that shows two template rows and the unfolded news panel
    // without scrolling; at least 310.
    int comfortableHeight() const;
    // The overlay while it exists (null without a host).
    LayerDesigner* designer() const;

    // The user template file (tests point QStandardPaths at a test folder).
    static QString userTemplatePath();
    static QList<video::LayerTemplate> loadUserTemplates();
    // Writes the templates atomically; false with *error on failure.
    static bool saveUserTemplates(const QList<video::LayerTemplate>& list, QString* error = nullptr);
    // The thumbnail of a template: each layer's placed quad in its colour
    // and its number, later layers over earlier ones.
    static QImage templateIcon(const video::LayerTemplate& layers, QSize size);

signals:
    // The Edit button of row n.
    void editLayer(int layer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void refresh() override;

private:
    struct Row {
        QLabel* number = nullptr;
        QCheckBox* visible = nullptr;
        QComboBox* picker = nullptr;
        QPushButton* edit = nullptr;
    };

    bool pickerEvent(int index, QEvent* event);
    QString currentTemplateKey() const;
    // Shows a failed write's reason as the page's tool tip.
    void reportFailure(const QString& message);

    std::array<Row, 10> rows_{};
    QListWidget* templates_ = nullptr;
    QWidget* newsPanel_ = nullptr;
    QWidget* materialBar_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QHBoxLayout* outer_ = nullptr;
    QWidget* buttonRow_ = nullptr;
    QWidget* rectRow_ = nullptr;
    QLabel* rectLabel_ = nullptr;
    std::array<QSpinBox*, 4> fields_{};
    QPushButton* reset_ = nullptr;
    int selectedLayer_ = 0;
    int builtinCount_ = 0;
    // The template list's fill: a thumbnail for an earlier one is dropped.
    int templatesFill_ = 0;
    int thumbnailsPending_ = 0;
    int templateColumns_ = 0;
    QString lastNewsKey_;
    QPointer<LayerDesigner> designer_;
};

} // namespace tolv::ui
