#pragma once
// The news bar editor window: the headline list of one news bar input on the
// left, the edited headline's content (text, shape, person, lines, approval),
// the top band texts, the play box and the bar's options; the settings tabs
// for the bar's template, placement and row, palette and sixteen colours, the
// saved default and the operator's own templates, and the ticker with its
// clock, feeds, live articles, weather cities and sources' status. Every
// change is a
// named engine call for the input made as the operator's call; the engine
// holds news bar calls staged while the bar is drawn in the programme scene,
// and the window shows the staged or live bar in every control without
// overwriting what the operator types. Apply and its shortcuts (Ctrl+Return,
// Ctrl+Enter) first commit the field being typed into, so on air its text is
// staged and goes out with the rest; Apply is enabled on air while a field
// holds typed text. The headline text counts as it is typed: the warnings and
// the finish buttons follow each key, before the field is left. At most one
// window per input.
//
// Threads: GUI thread only, like the engine.

#include "engine/model/news/newsbaritems.h"
#include "ui/news/editors/leavequestion.h"

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPair>
#include <QUuid>

#include <functional>
#include <optional>

class QCheckBox;
class QColor;
class QComboBox;
class QGroupBox;
class QJsonObject;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class QToolButton;
class QAction;

namespace tolv {
class Engine;
namespace news {
struct LiveArticle;
struct NewsBarSettings;
class TextMeasurer;
}
}

namespace tolv::ui {

class EditorFinishRow;
class EditorStagedBand;
class EditorTabs;
class LiveNewsPanel;
class NewsBarGallery;
class NewsBarPalettePicker;
class NewsBarRowPicker;
class PreparedListPanel;
struct PastedLines;

class NewsBarEditor : public QDialog {
    Q_OBJECT

public:
    using LeaveAnswer = ui::LeaveAnswer;
    using LeaveAsk = ui::LeaveAsk;
    // A yes-or-no question; true for yes.
    using YesNoAsk = std::function<bool(QWidget* parent, const QString& title, const QString& text)>;
    // A file name from a save (save true) or open file dialog; empty when
    // cancelled.
    using FileAsk = std::function<QString(QWidget* parent, bool save, const QString& title, const QString& filter)>;
    // The paste dialog: the chosen action and the text.
    using PasteAsk = std::function<PastedLines(QWidget* parent, const QString& title, const QString& help,
                                               const QString& placeholder, const QList<QString>& actions)>;

    // The colour dialog: the chosen colour, invalid when cancelled.
    using ColourAsk = std::function<QColor(QWidget* parent, const QColor& start, const QString& title)>;
    // The one-line name dialog: the text, null when cancelled.
    using NameAsk = std::function<QString(QWidget* parent, const QString& title, const QString& label,
                                          const QString& text)>;

    // The open window of the input, raised, or a new one.
    static NewsBarEditor* openFor(Engine& engine, const QUuid& inputKey, QWidget* parent);

    NewsBarEditor(Engine& engine, const QUuid& inputKey, QWidget* parent);
    ~NewsBarEditor() override;

    const QUuid& key() const { return inputKey; }
    // Replaces the leave question's message box (tests answer it).
    void setLeaveAsk(LeaveAsk ask) { leaveAsk_ = std::move(ask); }
    // Replaces the question before removing the headline on air.
    void setRemoveAsk(YesNoAsk ask) { removeAsk_ = std::move(ask); }
    // Replace the file dialogs and the paste dialog.
    void setFileAsk(FileAsk ask) { fileAsk_ = std::move(ask); }
    void setPasteAsk(PasteAsk ask) { pasteAsk_ = std::move(ask); }
    void setColourAsk(ColourAsk ask) { colourAsk_ = std::move(ask); }
    void setNameAsk(NameAsk ask) { nameAsk_ = std::move(ask); }

    // Sending.
    void run(const QString& function, const QString& value, const QString& selectedIndex = QString());
    void runNamed(const QString& function, const QString& value, const QString& selectedName);
    void patch(const QJsonObject& object);
    bool sendItems(const QList<news::HeadlineItem>& items, int current);
    void commitItem();

    // Finishing.
    void addToList();
    void airNow();
    void applyStaged();
    void revertStaged();
    void discardDraft();
    bool confirmLeave();

    // Starts a new headline of that form and chip that is not in the list yet.
    void newItem(news::HeadlineForm form, news::HeadlineChip chip);
    // Puts the text of the next-headline field right after the current headline.
    void insertNextHeadline();

    // Headline actions; rows are list indexes from 0.
    void chooseShape(news::HeadlineForm form, news::HeadlineChip chip);
    void editRow(int row);
    void editDraft();
    void useArticle(const news::LiveArticle& article);
    void showItem(int row);
    bool moveItem(int from, int to);
    bool duplicateItem(int row);
    // Removes the list panel's chosen headline (the new one: discards it);
    // with ask, removing the headline on air asks first.
    bool removeItem(bool ask);

    // Many headlines at once: pasted lines in place of the list or at its
    // end; the shown list saved to a headline list file, or the headlines of
    // one appended (new ids, people linked again by id or name).
    void pasteDialog();
    void pasteHeadlines(const QString& text, bool replace);
    void saveListFile();
    void loadListFile();
    bool exportList(const QString& path);
    // The number of headlines added; -1 when nothing was.
    int importList(const QString& path);
    static QString listFileFilter();

    // Looks: one colour ("default" for an invalid colour, "none" for a
    // transparent one), the colour dialog of one colour, the look saved as
    // the default of new news bars or as a named own template (its id;
    // empty when the input is gone).
    void setColour(const QString& id, const QColor& colour);
    void pickColour(const QString& id, const QString& label);
    void saveAsDefault();
    void resetDefaultLook();
    void askTemplateName();
    QString saveAsUserTemplate(const QString& name);

    // The ticker: its lines, mode and timing sent whole; one line appended
    // and sent; the feed and live article dialogs; the weather cities.
    void commitTicker();
    void insertTickerLine(const QString& line);
    void addNewsFeed();
    void addNewsTicker();
    void addWeatherCity();
    void commitWeather();
    // What the ticker sources delivered for the bar, in the status line.
    void refreshSources();

    // The tabs: the content tab is built with the window, the others when
    // chosen or a turn of the event loop each after it opens (the GUI thread
    // it shares with the frame clock never builds the whole window at once);
    // finishTabs builds the rest now. A tab not built yet is not refreshed.
    enum Tab { ContentTab = 0, TemplateTab = 1, ColourTab = 2, TickerTab = 3 };
    bool tabBuilt(Tab tab) const;
    void finishTabs();

    // Showing.
    void refresh();
    // The staged settings, else the live ones, else default settings.
    const news::NewsBarSettings& shownBar() const;
    int editedIndex() const;
    news::HeadlineItem formItem(const news::HeadlineItem& base) const;

    // The headline rows, the finish row and the preview of refresh.
    void refreshList(const news::NewsBarSettings& settings, bool onAir);
    void refreshFinish(const news::NewsBarSettings& settings, bool onAir, bool staged);
    // The contrast and headline warnings and the finish row, for the shown
    // headline as the form holds it (formItem: the text being typed counts);
    // refresh ends with it, and each key typed into the headline text runs it.
    void refreshWarnings(const news::NewsBarSettings& settings, bool onAir, bool staged);
    void refreshTyped();
    void refreshPreview(const news::NewsBarSettings& settings);
    // "인용형", the chip ("순위 3", "주제 …", "속보") or "일반", and the draft
    // status, joined by " · ".
    QString shapeText(const news::HeadlineItem& item) const;
    // The headline alone on base, 96 x 54, cached by keyPrefix and the
    // headline (the last 120).
    QIcon itemThumbnail(const news::NewsBarSettings& base, const QString& keyPrefix, const news::HeadlineItem& item);
    // Whether the headline overflows the headline box of the settings'
    // placement (fixed reference boxes).
    bool overflows(const news::NewsBarSettings& settings, const news::HeadlineItem& item,
                   const news::TextMeasurer& measurer) const;

    QPushButton* airNowButton() const;
    QPushButton* addToListButton() const;
    QLabel* finishHint() const;
    EditorStagedBand* stagedBandWidget() const { return stagedBand; }
    QLabel* onAirLabel() const;
    QPushButton* applyButton() const;
    QPushButton* revertButton() const;

    bool updating = false;
    int editedRow = -1; // list row chosen for editing; -1: the current headline
    std::optional<news::HeadlineItem> draft; // the new headline not in the list yet
    bool editingDraft = false; // the form shows the draft
    QString statusMessage;
    bool reloadItem = false; // the next refresh loads the edited headline into every field
    news::HeadlineForm editedForm = news::HeadlineForm::Plain;
    news::HeadlineChip editedChip = news::HeadlineChip::None;
    QList<QPair<QString, QIcon>> thumbnailCache; // oldest first
    QString previewKey; // of the picture the preview shows
    QString listKey; // of what the headline list shows
    QString lookMessage; // of the last look action, above the default's line
    QHash<QString, QPushButton*> colourButtons; // by colour id
    // A ticker text the engine refused and its message, kept until the next
    // accepted ticker commit.
    QString tickerRefused;
    QString tickerError;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // The form's fields the operator changed since they last showed the
    // stored headline; only those are written over it.
    enum Touched : unsigned {
        TouchText = 1,
        TouchPerson = 2,
        TouchRank = 4,
        TouchTopic = 8,
        TouchLines = 16,
        TouchStatus = 32,
        TouchForm = 64,
        TouchChip = 128,
    };

    bool draftShown() const { return draft && editingDraft; }
    bool onAirNow() const;
    bool staged() const;
    void rowChosen(int row);
    void stepList(const QString& function);
    // True when the shown list may go to a headline list file (1 to the
    // file's limit); otherwise says why in the status.
    bool canSaveList();
    void shortcutApply();
    void sendFieldText(const QString& function, QLineEdit* edit);
    void sendParts();
    void connectPatchToggle(QCheckBox* box, std::function<QJsonObject(bool)> maker);
    void touch(unsigned field);
    QWidget* buildContentTab(QWidget* parent);
    QGroupBox* buildHeadlineBox(QWidget* parent);
    QGroupBox* buildTopBandBox(QWidget* parent);
    QGroupBox* buildPlayBox();
    QGroupBox* buildOptionsBox();
    QWidget* buildTemplateTab(QWidget* parent);
    QWidget* buildColourTab(QWidget* parent);
    QWidget* buildTickerTab(QWidget* parent);
    QGroupBox* buildColourSection(QWidget* parent, const QString& title,
                                  const QList<QPair<QString, QString>>& rows);
    void removeWeatherCity();
    void addWeatherRow(const QString& name, int icon, const QString& temperature, const QString& latitude,
                       const QString& longitude);
    void refreshLook(const news::NewsBarSettings& bar, const news::NewsBarSettings* stagedSettings,
                     const news::NewsBarSettings& live);
    void refreshLookStatus();
    void refreshTicker(const news::NewsBarSettings& bar);
    void markChanges(const news::NewsBarSettings* stagedSettings, const news::NewsBarSettings& live, int shownIndex);

    Engine& engine;
    QUuid inputKey;
    LeaveAsk leaveAsk_;
    YesNoAsk removeAsk_;
    FileAsk fileAsk_;
    PasteAsk pasteAsk_;
    ColourAsk colourAsk_;
    NameAsk nameAsk_;
    unsigned touched_ = 0;

    QListWidget* listView = nullptr;
    QPushButton* breakingButton = nullptr;
    QPushButton* inOutButton = nullptr;
    PreparedListPanel* listPanel = nullptr;
    QToolButton* newHeadlineButton = nullptr;
    QToolButton* shapeButton = nullptr;
    QList<QAction*> formActions;
    QList<QAction*> chipActions;
    EditorStagedBand* stagedBand = nullptr;
    EditorFinishRow* finishRow = nullptr;
    QLabel* editingLabel = nullptr;
    QLabel* previewLabel = nullptr;
    QLabel* warningsLabel = nullptr;
    QGroupBox* headlineBox = nullptr;
    QComboBox* linesCombo = nullptr;
    QComboBox* statusCombo = nullptr;
    QComboBox* personCombo = nullptr;
    QLineEdit* textEdit = nullptr;
    QLineEdit* topicAEdit = nullptr;
    QLineEdit* topicBEdit = nullptr;
    QSpinBox* rankSpin = nullptr;
    QLabel* rankLabel = nullptr;
    QLabel* topicLabel = nullptr;
    QLineEdit* programBugEdit = nullptr;
    QLineEdit* topicEdit = nullptr;
    QLineEdit* channelBugEdit = nullptr;
    QCheckBox* liveChipCheck = nullptr;
    QCheckBox* topPartCheck = nullptr;
    QCheckBox* headlinePartCheck = nullptr;
    QCheckBox* tickerPartCheck = nullptr;
    QCheckBox* animationsCheck = nullptr;
    QCheckBox* autoCheck = nullptr;
    QCheckBox* quoteHidesCheck = nullptr;
    QSpinBox* autoSecondsSpin = nullptr;
    QComboBox* compositionCombo = nullptr;
    QPushButton* nextButton = nullptr;
    QLineEdit* nextHeadlineEdit = nullptr;
    LiveNewsPanel* liveNews = nullptr;
    QTabWidget* tabs = nullptr;
    EditorTabs* editorTabs = nullptr;

    // The template tab.
    QComboBox* placementCombo = nullptr;
    NewsBarRowPicker* rowPicker = nullptr;
    NewsBarPalettePicker* palettePicker = nullptr;
    NewsBarGallery* gallery = nullptr;
    QPushButton* saveDefaultButton = nullptr;
    QPushButton* resetDefaultButton = nullptr;
    QPushButton* saveTemplateButton = nullptr;
    QLabel* lookStatusLabel = nullptr;
    // The colour tab.
    QLabel* paletteNoteLabel = nullptr;
    QLabel* contrastLabel = nullptr;
    // The ticker tab.
    QPlainTextEdit* tickerItemsEdit = nullptr;
    QComboBox* tickerModeCombo = nullptr;
    QSpinBox* tickerSecondsSpin = nullptr;
    QSpinBox* tickerSpeedSpin = nullptr;
    QCheckBox* clockCheck = nullptr;
    QLineEdit* clockFixedEdit = nullptr;
    QComboBox* clockFormatCombo = nullptr;
    QComboBox* weatherSourceCombo = nullptr;
    QSpinBox* weatherMinutesSpin = nullptr;
    QTableWidget* weatherTable = nullptr;
    QComboBox* knownCitiesCombo = nullptr;
    QLabel* sourceStatusLabel = nullptr;
};

} // namespace tolv::ui
