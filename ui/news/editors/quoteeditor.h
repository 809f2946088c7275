#pragma once
// tolv::ui::QuoteEditor ("quoteEditor"): the non-modal editor window of one
// quote card input, at most one per input (openFor). It shows the prepared
// quote list on the left; the header with the template button, the people
// and input settings buttons; the staged band; the tabs "내용" (the
// speakers and single-article pages) and "배경·크기" (size, backdrop); the
// finishing row; at the right the preview, the steps with start, previous
// and next, the card options and the warnings.
//
// The window never writes the input's settings. Every edit leaves it as one
// named engine function for the input (callForInput, origin 0): straight to
// the live card ("QuoteSet") while it is off air and nothing is staged, to
// the staged version ("QuoteStage") while it is on air or staged (Preview
// shows it, Program does not change), to a prepared quote edited aside
// ("QuoteItemSet"), or, for a new quote not in the list yet (the draft),
// only into the window's own copy. The four multi-line texts are sent
// together 450 ms after the last key (commitTimer), as one patch holding
// only the changed keys. Apply (Ctrl+Enter), Revert, Discard, Add to list
// and Air now finish the work; closing with an unlisted new quote asks.
//
// Not built yet, and doing nothing: filling the content tab's fields, the
// preview, the steps list and the marks from the engine (refresh writes
// only the title, the template button, the page, the four texts, the size,
// the options, the default button and the finishing row), the
// list's rows and actions, the page and photo fetches, the people pickers.
//
// The window deletes itself when closed and closes itself when its input
// is removed. Threads: GUI thread only, like the engine.

#include "engine/model/quotecard.h"

#include <QDialog>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <optional>

class QCheckBox;
class QJsonObject;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;

namespace tolv {
class Engine;
namespace news {
struct LiveArticle;
}
}

namespace tolv::ui {

class BackdropPicker;
class EditorFinishRow;
class EditorStagedBand;
class LiveNewsPanel;
class PreparedListPanel;
class ImageFetcher;
class QuoteTemplateButton;

class QuoteEditor : public QDialog {
    Q_OBJECT

public:
    // The answer of the leave question.
    enum class LeaveAnswer { AddToList, Discard, Cancel };
    // The question asked when the window closes with an unlisted new
    // quote; tests answer it. The default is a message box.
    using LeaveAsk = std::function<LeaveAnswer(QWidget* parent, const QString& title, const QString& text)>;

    // The editor of the input: the open one shown, raised and activated, or
    // a new one built over parent and shown.
    static QuoteEditor* openFor(Engine& engine, const QUuid& key, QWidget* parent);

    QuoteEditor(Engine& engine, const QUuid& key, QWidget* parent);
    ~QuoteEditor() override;

    const QUuid& key() const { return inputKey; }
    void setLeaveAsk(LeaveAsk ask) { leaveAsk_ = std::move(ask); }

    // --- what the window shows ---
    // The staged settings, else the live ones; defaults once the input is gone.
    news::QuoteSettings current() const;
    news::QuoteSettings shown() const;
    bool editingOther() const;
    bool staging() const;
    bool direct() const;

    // --- sending ---
    void run(const QString& function, const QString& value);
    void patch(const QJsonObject& object);
    void itemPatch(const QJsonObject& object) { patch(object); }
    void commitNow();
    void scheduleCommit();
    void chooseTemplate(news::QuoteTemplate t);

    // --- finishing ---
    void addToList();
    void airNow();
    void applyStaged();
    void revertStaged();
    void discardDraft();
    bool confirmLeave();

    // Writes the engine's state into the window.
    void refresh();
    void refreshFinish(bool onAir, bool staged);

    // The parts of the finishing row and the staged band.
    QPushButton* addToListButton() const;
    QPushButton* airNowButton() const;
    QLabel* finishHint() const;
    EditorStagedBand* stagedBandWidget() const { return stagedBand; }
    QLabel* stagedText() const;

    // --- the editing state, shared by the window's parts ---
    bool updating = false;
    QTimer commitTimer;
    int editedRow = -1; // 0-based list entry edited aside; -1 none
    std::optional<news::QuoteSettings> draft; // the new quote not in the list yet
    bool editingDraft = false; // the form shows the draft
    QString statusMessage;
    bool reloadItem = false;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    bool draftShown() const { return draft && editingDraft; }
    bool exists() const;
    bool onAirNow() const;
    int articleCount() const;
    PreparedListPanel* buildArticleList();
    QWidget* buildLookTab();
    QWidget* buildStepsBox();
    QWidget* buildOptionsBox();
    QWidget* buildContentTab();
    void shortcutApply();
    void useArticle(const news::LiveArticle& article);
    void applyFetched();
    void fetchArticlePhoto();
    void applyPhoto();

    Engine& engine;
    QUuid inputKey;
    QuoteTemplateButton* templateButton = nullptr;
    QPushButton* peopleButton = nullptr;
    QPushButton* inputSettingsButton = nullptr;
    QStackedWidget* contentStack = nullptr;
    QPlainTextEdit* speech[2] = {nullptr, nullptr};
    QPlainTextEdit* quoteBody = nullptr;
    QPlainTextEdit* headlineCardText = nullptr;
    QLabel* warningsLabel = nullptr;
    QLabel* previewLabel = nullptr;
    PreparedListPanel* listPanel = nullptr;
    QuoteTemplateButton* newQuoteButton = nullptr;
    EditorFinishRow* finishRow = nullptr;
    QLabel* editingLabel = nullptr;
    BackdropPicker* backdropPicker = nullptr;
    ImageFetcher* photoFetcher = nullptr;
    QComboBox* quoteSize = nullptr;
    EditorStagedBand* stagedBand = nullptr;
    QPushButton* nextStep = nullptr;
    QSpinBox* autoSeconds = nullptr;
    QList<QCheckBox*> optionBoxes; // highlightStep, continuation, auto, animations
    QCheckBox* backgroundBox = nullptr;
    LiveNewsPanel* liveNews = nullptr;
    QTabWidget* tabs = nullptr;
    LeaveAsk leaveAsk_;
};

} // namespace tolv::ui
