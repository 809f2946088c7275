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
// Apply and its shortcuts first commit the field being typed into (the
// data card form's fields and points too), and Apply is enabled on air
// while one holds typed text.
//
// refresh fills every field of the shown card without fighting typing (a
// focused line edit, or a multi-line text that is focused or waits for its
// commit, keeps its text unless the item is reloaded), shows the groups the
// card's template uses, the staged band in red, amber or blue, the header,
// the steps of the card on the input, a 480 x 270 still (rendered again only
// when what it is drawn from changes) and the warnings, and frames in amber
// every field that differs from what is stored (markChanged). The eighteen
// one-line source fields each send their own patch when finished; a source
// patch the engine refuses shows the engine's message in the finishing row
// until the next accepted edit.
//
// Text marking: a selection in a speech or the body toggles a highlight
// (markSelection) or becomes a pull-out box (pullSelection, at most three);
// the stored highlights of the shown card are painted over the fields as
// extra selections (refreshHighlights), never into their text.
//
// The prepared list on the left: one row per quote of the list (staged,
// else live) with a 96 x 54 thumbnail (painted at 192 x 108, cached), its
// number, the tag of the current and the next quote, the template and a
// one-line summary, and the unlisted new quote last in italics. A row whose
// quote changed shows its old thumbnail until 250 ms after the change. A click
// edits a quote aside, a double click shows it; new, duplicate, move,
// remove, previous and next go to the engine's list functions.
//
// The list's file commands save the input's list as a ".zevoquotes" file
// (written atomically) and append such a file's quotes to the list one
// "QuoteItemAdd" at a time; a file names no local picture ("imageFile" is
// dropped on import, only embedded pictures travel).
//
// The person, poster and outlet boxes list the production's entries, then
// the libraries' entries the production lacks ("lib:" and the id); choosing
// a library entry copies it into the production first ("PersonAdd",
// "OutletAdd"), so a quote refers to production ids only.
//
// Article import: the address fetch fills only the shown quote's blank
// fields from the page's Open Graph data (pageFetcher); pasted addresses
// become new quotes at the end of the list whose pages are fetched one after
// another; the article photo (og:image) becomes the backdrop; a live
// article fills the shown quote. Each page answer goes to the quote it was
// asked for (the quote shown then, or the queued address's item): a single
// fetch during the paste queue holds the queue until its answer, and an
// answer whose quote is no longer shown or listed is dropped.
//
// The window deletes itself when closed and closes itself when its input
// is removed. Threads: GUI thread only, like the engine.

#include "engine/model/news/quotecard.h"
#include "ui/news/editors/leavequestion.h"

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QPair>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QColor;
class QGroupBox;
class QJsonObject;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QVBoxLayout;

namespace tolv {
class Engine;
namespace news {
struct LiveArticle;
struct OpenGraph;
struct Outlet;
struct QuoteGeometry;
}
}

namespace tolv::ui {

class BackdropPicker;
class EditorFinishRow;
class EditorStagedBand;
class EditorTabs;
class LiveNewsPanel;
class PreparedListPanel;
class ImageFetcher;
class QuoteLibraryFields;
class QuoteTemplateButton;
class QuoteEditor;
class OpenGraphFetcher;
struct PastedLines;

// A field patcher: the patch of the shown card that one line edit's text makes.
using FieldPatcher = std::function<QJsonObject(const QString& text)>;

// {"source": {key: text}}, the text unchanged.
QJsonObject sourceFieldPatch(const QString& key, const QString& text);
// The eighteen one-line source fields in their binding order: the object
// name of each and its patcher.
struct QuoteSourceField {
    QString name;
    FieldPatcher patcher;
};
const QList<QuoteSourceField>& quoteSourceFields();
// Writes text into edit unless it already holds it; a differing text only
// when force, or when the editor's commit timer is idle and edit has no focus.
void fillPlainText(QuoteEditor& editor, bool force, QPlainTextEdit* edit, const QString& text);
// On edit's editingFinished (unless the editor is updating) sends the
// patcher's object of the edit's text through the editor's source patch.
void bindLineEditPatch(QuoteEditor& editor, QLineEdit* edit, FieldPatcher patcher);
// Whether the value of key differs between a and b (missing = undefined);
// sourceValueChanged the same inside their "source" objects.
bool jsonValueChanged(const QJsonObject& a, const QJsonObject& b, const QString& key);
bool sourceValueChanged(const QJsonObject& a, const QJsonObject& b, const QString& key);
// Frames widget 2 px in colour while changed (the dynamic property "staged"
// remembers it, so an unchanged mark restyles nothing); a widget without an
// object name gets "stagedField<address in hex>".
void setStagedMark(QWidget* widget, bool changed, const QString& colour);
// Sends the field's highlight list ("text", "speaker1" or "speaker2") as
// one patch of the editor: {"highlights": [[start, end], ...]} for the body,
// the speaker's element of "speakers" (the other an empty object) for a speech.
void patchHighlights(QuoteEditor& editor, const QString& field, const QList<news::TextSpan>& spans);
// Replaces edit's extra selections with one per span in list order (ends
// clamped to the last character), background colour, text #101522.
void paintHighlights(QPlainTextEdit* edit, const QList<news::TextSpan>& spans, const QColor& colour);
// The first item whose label, value and text are not all blank: "%1 %2%3 %4"
// (label, value, unit, text) simplified; empty when there is none.
QString itemsSummary(const QList<news::QuoteItem>& items);
// Simplified; over 48 characters its first 47 and "…".
QString elideSummary(const QString& text);
// The trimmed short name when asked for and not empty, else the name.
QString outletShownName(const news::Outlet& outlet, bool shortName);
// The preview still's size for a layout geometry: 480 x 270, a boxed card
// 480 wide at its own aspect, its height kept within 60 to 270.
QSize quotePreviewSize(const news::QuoteGeometry& geometry);

class QuoteEditor : public QDialog {
    Q_OBJECT

public:
    // The question asked when the window closes with an unlisted new
    // quote; tests answer it. The default is a message box.
    using LeaveAnswer = ui::LeaveAnswer;
    using LeaveAsk = ui::LeaveAsk;

    // The editor of the input: the open one shown, raised and activated, or
    // a new one built over parent and shown.
    static QuoteEditor* openFor(Engine& engine, const QUuid& key, QWidget* parent);

    QuoteEditor(Engine& engine, const QUuid& key, QWidget* parent);
    ~QuoteEditor() override;

    const QUuid& key() const { return inputKey; }
    void setLeaveAsk(LeaveAsk ask) { leaveAsk_ = std::move(ask); }
    // The open-file question of the profile picture; tests answer it. The
    // default is the platform's file dialog.
    using FileAsk = std::function<QString(QWidget* parent, const QString& caption, const QString& filter)>;
    void setFileAsk(FileAsk ask) { fileAsk_ = std::move(ask); }
    // The save-file question of the list file; the default is the platform's
    // file dialog.
    void setSaveAsk(FileAsk ask) { saveAsk_ = std::move(ask); }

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
    // A source field's patch: like patch, and a refusal of the engine is
    // shown (statusMessage) until the next accepted edit.
    void sourcePatch(const QJsonObject& object);
    void itemPatch(const QJsonObject& object) { patch(object); }
    void commitNow();
    // Starts commitTimer after a key in one of the multi-line texts.
    void scheduleCommit(QPlainTextEdit* edit);
    void chooseTemplate(news::QuoteTemplate t);

    // --- finishing ---
    void addToList();
    void airNow();
    void applyStaged();
    void revertStaged();
    void discardDraft();
    bool confirmLeave();

    // --- text marking ---
    // The speech field of speaker 1 (0) or 2 (any other value of 0 or more);
    // for a negative value the field the template writes into (speaker 1's
    // for speech, speech2 and portrait, else the body; the body when the
    // input is gone).
    QPlainTextEdit* bodyEdit(int which) const;
    // The focused one of the three text fields, else bodyEdit(-1).
    QPlainTextEdit* currentBody() const;
    // "speaker1", "speaker2" or "text".
    QString bodyField(const QPlainTextEdit* edit) const;
    // The line edit child with that object name; null when none.
    QLineEdit* field(const QString& objectName) const;
    // Selects [start, end) in bodyEdit(which) and gives it the focus.
    void selectText(int start, int end, int which);
    // Toggles a highlight over the selection of the focused text field.
    void markSelection();
    // Makes a pull-out box from the body's selection.
    void pullSelection();
    // Paints the shown card's highlights over the three text fields.
    void refreshHighlights();

    // --- the tabs ---
    // The content tab is built with the window, the backdrop tab when
    // chosen or on a later turn of the event loop (the GUI thread it shares
    // with the frame clock never builds the whole window at once);
    // finishTabs builds it now. A tab not built yet is not refreshed.
    enum Tab { ContentTab = 0, LookTab = 1 };
    bool tabBuilt(Tab tab) const;
    void finishTabs();

    // --- the prepared list ---
    void refreshArticleList(const news::QuoteSettings& settings);
    void showItem(int row);
    void newItem(news::QuoteTemplate t);
    void listMoved(int from, int to);
    bool moveItem(int from, int to);
    void editArticle(int row);
    void editDraft();
    // The engine's answer; true also after discarding the new quote.
    bool removeArticle(bool confirm);
    void duplicateItem(int row);
    void previousItem();
    void nextItem();
    QIcon itemThumbnail(const news::QuoteContent& content);
    QString itemSummary(const news::QuoteContent& content) const;
    void clearThumbnailCache()
    {
        thumbnailCache.clear();
        rowIcons.clear();
    }
    // --- people, posters and outlets ---
    // Rebuild the poster and outlet boxes and select id (the first item
    // when no item has it); nothing while the box's list is open.
    void fillPosters(const QString& id);
    void fillOutlets(const QString& id);
    // Applies the chosen poster ("" changes nothing; "lib:<id>" is copied
    // into the production first) to the shown card in one patch.
    void choosePoster(const QString& data);
    // Links the chosen outlet with its name as the provider (cut to 16);
    // "" unlinks it and keeps the typed name.
    void chooseOutlet(const QString& data);

    // --- the list files ---
    // Asks for a file name (".zevoquotes" appended unless it ends so in any
    // case) and exports; asks for a file and imports. A cancelled question
    // does nothing.
    void saveList();
    void loadList();
    // True when the input's list was written to path.
    bool exportList(const QString& path);
    // The number of quotes appended; -1 when the file could not be read.
    int importList(const QString& path);
    PreparedListPanel* articleList() const { return listPanel; }
    // The question before removing the quote on air; tests answer it. The
    // default is a message box.
    using ConfirmAsk = std::function<bool(QWidget* parent, const QString& title, const QString& text)>;
    void setConfirmAsk(ConfirmAsk ask) { confirmAsk_ = std::move(ask); }

    // --- article import ---
    // The paste dialog; tests answer it. The default is pasteLines.
    using PasteAsk = std::function<PastedLines(QWidget* parent, const QString& title, const QString& help,
                                               const QString& placeholder, const QList<QString>& actions)>;
    void setPasteAsk(PasteAsk ask) { pasteAsk_ = std::move(ask); }
    // Stores the address in the shown quote and fetches its page.
    void fetchUrl(const QString& url);
    // The page fetcher's answer, for the quote or queued address it was asked for.
    void applyFetched(const news::OpenGraph& og, const QString& error);
    // One new quote at the end of the list per http(s) line, their pages
    // fetched one after another.
    void pasteArticleUrls(const QString& text);
    // Downloads the last page's photo (the page first when none is known).
    void fetchArticlePhoto();
    void applyPhoto(const QByteArray& bytes, const QString& error);
    // Fills the shown quote from a live article; false (flashing why) when
    // the shown quote has no headline and is not blank.
    bool useArticle(const news::LiveArticle& article);
    // The addresses whose answer is still due, the first being fetched.
    const QStringList& queuedUrls() const { return pendingUrls; }

    // Writes the engine's state into the window.
    void refresh();
    void refreshFinish(bool onAir, bool staged);
    // Amber frames on the fields whose values differ between the two.
    void markChanged(const news::QuoteSettings& reference, const news::QuoteSettings& shown);
    // How many times the preview still was rendered (tests and benchmarks).
    int previewRenders() const { return previewRenders_; }

    // The parts of the finishing row and the staged band.
    QPushButton* addToListButton() const;
    QPushButton* airNowButton() const;
    QLabel* finishHint() const;
    EditorStagedBand* stagedBandWidget() const { return stagedBand; }
    QLabel* stagedText() const;

    // --- the editing state, shared by the window's parts ---
    bool updating = false;
    QTimer commitTimer;
    QTimer thumbnailTimer; // paints the changed rows' thumbnails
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
    // The cached thumbnail of the row's quote; while the row shows another
    // one, that icon, and thumbnailTimer starts.
    QIcon rowIcon(int row, const news::QuoteContent& content);
    bool exists() const;
    bool onAirNow() const;
    int articleCount() const;
    PreparedListPanel* buildArticleList();
    QWidget* buildLookTab(QWidget* parent);
    QWidget* buildStepsBox();
    QWidget* buildOptionsBox();
    QWidget* buildContentTab(QWidget* parent);
    void shortcutApply();
    QWidget* buildSpeakersPage();
    QWidget* buildArticlePage();
    QGroupBox* buildArticleHead(QWidget* parent);
    QGroupBox* buildHeadlineCard(QWidget* parent);
    QWidget* buildPosterRow(QWidget* parent);
    QGroupBox* buildSocialGroup(QWidget* parent);
    QGroupBox* buildBodyGroup(QWidget* parent);
    QLineEdit* lineEdit(const QString& name, int maxLength, QWidget* parent, const QString& placeholder = QString());
    // A line of the quote's source (sourceLines), by its key.
    QLineEdit* sourceLine(const QString& name, int maxLength, QWidget* parent, const QString& placeholder = QString());
    QCheckBox* flagBox(const QString& text, const QString& key, QWidget* parent);
    void sendSpeaker(int index, const QJsonObject& fields);
    void clearHighlights();
    void removePullout();
    void pulloutEdited(QListWidgetItem* item);
    void choosePicture();
    void refreshShown(const news::QuoteSettings& s, bool force);
    void refreshSteps();
    void refreshPreview(const news::QuoteSettings& s, bool aside, bool staged, QStringList* warnings);
    QString usePerson(QComboBox* box);
    void pasteDialog();
    void fetchNextQueued();
    void fillQueued(const QString& address, const news::OpenGraph& og, const QString& error);
    // "headlineFetchStatus" for a shown headline card, else "fetchStatus".
    QLabel* pageStatus() const;
    QLabel* photoStatus() const;
    void setFetchButtonsEnabled(bool enabled);

    Engine& engine;
    QUuid inputKey;
    QuoteTemplateButton* templateButton = nullptr;
    QPushButton* peopleButton = nullptr;
    QPushButton* inputSettingsButton = nullptr;
    QStackedWidget* contentStack = nullptr;
    QPlainTextEdit* speech[2] = {nullptr, nullptr};
    QComboBox* quotePerson[2] = {nullptr, nullptr};
    QLineEdit* speakerName[2] = {nullptr, nullptr};
    QLineEdit* speakerTitle[2] = {nullptr, nullptr};
    QLineEdit* speakerContext[2] = {nullptr, nullptr};
    QGroupBox* speaker2Group = nullptr;
    QHash<QString, QLineEdit*> sourceLines; // the eighteen source fields by object name
    QGroupBox* articleHeadGroup = nullptr;
    QGroupBox* headlineGroup = nullptr;
    QWidget* posterRow = nullptr;
    QGroupBox* socialGroup = nullptr;
    QGroupBox* bodyGroup = nullptr;
    QVBoxLayout* articleLayout = nullptr;
    QuoteLibraryFields* libraryFields = nullptr;
    QPlainTextEdit* libraryPoints[2] = {}; // the form's points editors, sides A and B
    QComboBox* headlineOutletList = nullptr;
    QComboBox* headlineWidth = nullptr;
    QComboBox* headlineVAlign = nullptr;
    QComboBox* quotePoster = nullptr;
    QComboBox* quoteProfile = nullptr;
    QCheckBox* snsDetails = nullptr;
    bool detailsTouched = false;
    QHash<QString, QCheckBox*> flagBoxes; // verified, hideAccount, outletShort, outletMark, headlineExtras
    QListWidget* quotePullouts = nullptr;
    QList<QWidget*> pulloutControls; // the pull-out button, label, list and remove button
    QPushButton* pullButton = nullptr;
    QListWidget* quoteSteps = nullptr;
    bool patchRefused = false; // the last patch reached the engine and was refused
    QString patchError; // its message
    bool sourceRefused = false; // statusMessage holds a refused source patch
    // What the preview still was last rendered from, and the still.
    struct PreviewKey;
    std::unique_ptr<PreviewKey> previewKey_;
    QImage previewStill_;
    int previewRenders_ = 0;
    bool previewSqueezed_ = false;
    bool previewUnder_ = false; // the last canvas showed what lies under the card
    QString articlePhotoUrl; // photo address of the last fetched article page
    QString articlePageUrl; // address of the last fetched page or live article
    QString photoRequestUrl; // the resolved address of the running photo download
    bool photoAfterFetch = false; // the next page answer starts the photo download
    QStringList pendingUrls; // pasted addresses whose answer is due; the first is fetched
    int pendingTotal = 0; // the queue's length after the last paste
    // What the running page fetch was asked for: a queued address, or the
    // quote shown when it started (the new quote, a row edited aside, or the
    // input's current article).
    struct PageAsk {
        QString address;
        bool queued = false;
        bool draft = false;
        int row = -1;
        int article = 0;
    };
    std::optional<PageAsk> pageAsk;
    OpenGraphFetcher* pageFetcher = nullptr;
    PasteAsk pasteAsk_;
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
    EditorTabs* editorTabs = nullptr;
    LeaveAsk leaveAsk_;
    FileAsk fileAsk_;
    FileAsk saveAsk_;
    ConfirmAsk confirmAsk_;
    QList<QPair<news::QuoteContent, QIcon>> thumbnailCache; // oldest first, at most 80
    QString thumbnailThemeKey;
    // The icons the list's rows show; a row whose quote changed keeps its
    // icon until thumbnailTimer paints the new one, so typing never waits
    // for a thumbnail.
    QList<QIcon> rowIcons;
};

} // namespace tolv::ui
