#pragma once
// tolv::ui::InputSettingsDialog: the settings window of one input, at most
// one per input (asking again raises it). A column of thirteen tabs on the
// left (and, for graphic, connected call, quote and news bar inputs, a
// content button above them), the input's name band, a settings area 310
// pixels high and the input's live picture (InputPreviewView) below it. The
// General page is built here; the other pages belong to other folders and
// come from their owners (the video pages of this folder and the kit's input
// settings parts). Each page but General is built when its tab (or the
// content button) is first chosen.
// The window changes the production only through the window function call
// with the input's key written without braces and never shows a result:
// what the engine took comes back through inputsChanged and refresh(). The
// name is sent when the window closes. The last chosen tab carries over to
// the next window opened in this run; the height of the layers area is kept
// in the settings ("inputSettings/layersHeight").
//
// tolv::ui::InputPreviewView: the input's picture with its look, over a
// checkerboard, repainted every 200 ms.
//
// Threads: GUI thread only.

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QUuid>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;
class QTimer;

namespace tolv {

class Engine;
class MediaCache;

namespace video {
class CpuPictures;
}

namespace ui {

class LayersTab;
class PageStack;
class PanelContext;
class PositionTab;
class Swatch;

class InputPreviewView : public QWidget {
public:
    // cache null: only the background is painted.
    InputPreviewView(Engine& engine, MediaCache* cache, const QUuid& key, QWidget* parent = nullptr);
    ~InputPreviewView() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Engine& engine_;
    MediaCache* cache_;
    QUuid key_;
    QTimer* timer_;
    std::unique_ptr<video::CpuPictures> pictures_;
};

class InputSettingsDialog : public QDialog {
    Q_OBJECT

public:
    InputSettingsDialog(PanelContext& context, const QUuid& key, QWidget* parent = nullptr);
    ~InputSettingsDialog() override;

    // Opens, or shows and raises, the window of an input the engine knows;
    // nothing for another key.
    static void openFor(PanelContext& context, const QUuid& key, QWidget* parent);
    // Opens the window on a tab (the next windows too), and switches every
    // open window of that input to it (7: Triggers).
    static void openOnTab(PanelContext& context, const QUuid& key, int tab, QWidget* parent);
    // The open windows, oldest first.
    static QList<InputSettingsDialog*> openWindows();
    static QStringList tabNames();

    QUuid key() const { return key_; }
    // Puts the controls in line with the input; sends nothing.
    void refresh();
    // New tool tips on the swatches after the category names changed.
    void refreshCategoryNames();
    QString categoryNameShown() const;
    void showContentPage();
    void copyFrom();
    // Sizes the settings area: free over the layers page (its stored
    // height), 310 pixels on every other page.
    void fitPages();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Enter reaches the window only after a field took the value: it
    // presses no button (a page of its own, a reset), so the window stays.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QWidget* pageGeneral();
    QWidget* pageLater(const QString& text);
    QWidget* contentNotePage(bool newsBar);
    void switchTo(int row);
    void setInputProperty(const QString& name, const QString& value);
    // Sends the trimmed name when it is not empty and differs from the title.
    void applyName();

    QSplitter* splitter_ = nullptr;
    LayersTab* layersTab_ = nullptr;
    QPushButton* contentButton_ = nullptr;
    QWidget* contentPage_ = nullptr;
    PanelContext& context_;
    Engine& engine_;
    MediaCache* cache_;
    QUuid key_;
    bool refreshing_ = false;
    QListWidget* tabs_ = nullptr;
    PageStack* stack_ = nullptr;
    int contentIndex_ = -1; // the content page's index in the stack, -1 for none
    QWidget* band_ = nullptr;
    QLabel* bandTitle_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* aspect_ = nullptr;
    QComboBox* clickAction_ = nullptr;
    QComboBox* goAction_ = nullptr;
    QList<Swatch*> swatches_;
    QLabel* categoryName_ = nullptr;
    QCheckBox* deinterlaceBlend_ = nullptr;
    QCheckBox* sharpen_ = nullptr;
    QCheckBox* mirror_ = nullptr;
    QCheckBox* flattenLayers_ = nullptr;
    QCheckBox* audioAuto_ = nullptr;
    QCheckBox* autoPlay_ = nullptr;
    QCheckBox* autoRestart_ = nullptr;
    QCheckBox* autoPause_ = nullptr;
    QLabel* originalAspect_ = nullptr;
    QLabel* resolution_ = nullptr;
    QLabel* frameRate_ = nullptr;
    QLabel* deinterlacing_ = nullptr;
    InputPreviewView* preview_ = nullptr;
    PositionTab* positionTab_ = nullptr;

    static QList<QPointer<InputSettingsDialog>> s_open;
    static int s_lastTab;
};

} // namespace ui
} // namespace tolv
