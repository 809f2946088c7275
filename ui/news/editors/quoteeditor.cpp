/*
 * Runs the quote editor window of one news input, from building its controls to putting edits on
 * air. Edits arrive as small JSON objects in patch, which sends them to one of four places: the
 * unsaved draft, another article of the list, the staged version, or the input itself. shown gives
 * the matching settings back, so reading and writing agree on what is being edited. Multi-line
 * text waits for a timer, and the actions that add, air or apply call commitNow first so that
 * nothing typed is left behind. Changes signalled by the engine lead to a refresh, and
 * refreshPreview draws a new still only when its key differs from the last one.
 */
#include "ui/news/editors/quoteeditor.h"

#include "engine/engine.h"
#include "graphics/graphicpickers.h"
#include "news/core/newsarea.h"
#include "news/gfxarea/newsgfxarea.h"
#include "news/quotes/quotecards.h"
#include "news/quotes/quotejson.h"
#include "news/quotes/quotemodel.h"
#include "news/quotes/quoterenderer.h"
#include "news/quotes/quotestarters.h"
#include "render/mediacache.h"
#include "ui/kit/dialog.h"
#include "ui/kit/panelcontext.h"
#include "ui/news/editorframe.h"
#include "ui/news/editors/editorcalls.h"
#include "ui/news/editors/opengraphfetcher.h"
#include "ui/news/imagefetcher.h"
#include "ui/news/livenewspanel.h"
#include "ui/news/newsgfxui.h"
#include "ui/news/newspeopledialog.h"
#include "ui/news/newsui.h"
#include "ui/news/pickers/backdroppicker.h"
#include "ui/news/pickers/quotetemplatebutton.h"
#include "ui/news/quotecardsui.h"
#include "ui/news/quotelibraryfields.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tolv::ui {

// What the preview still is drawn from; equal keys give equal stills.
struct QuoteEditor::PreviewKey {
    QJsonObject shown;
    // The step drawn in the still; refreshPreview uses 0 for an article that is not the staged or
    // live one.
    int step = 0;
    news::Theme theme;
    QSize size;
    std::shared_ptr<const news::QuoteLayout> layout; // the staged or live layout drawn, null when fresh
    news::QuoteGeometry geometry;
    QList<news::Person> people;
    QList<news::Outlet> outlets;
    news::SafeProfile safe = news::SafeProfile::Online;

    // The cheap comparisons come first, and && stops at the first difference, so the JSON, theme
    // and people are compared only when the rest agrees. layout is compared as a pointer: a newly
    // made layout counts as a change even if its content is equal.
    bool operator==(const PreviewKey& o) const
    {
        return step == o.step && size == o.size && layout == o.layout && geometry == o.geometry && safe == o.safe
            && theme == o.theme && shown == o.shown && people == o.people && outlets == o.outlets;
    }
};

// Keeps one window per input. An editor that is already open is found among the top-level widgets
// by its key and brought forward; otherwise a new one is made. No list of open editors is needed,
// because a closed window deletes itself.
QuoteEditor* QuoteEditor::openFor(Engine& engine, const QUuid& key, QWidget* parent)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* widget : windows) {
        auto* editor = qobject_cast<QuoteEditor*>(widget);
        if (editor && editor->inputKey == key) {
            showActive(editor);
            return editor;
        }
    }
    auto* editor = new QuoteEditor(engine, key, parent);
    showActive(editor);
    return editor;
}

// The order of construction matters. The article list is handed to the frame, the frame supplies
// stagedBand, which the tab builders use, and the content tab must exist before its source lines
// can be bound. The first refresh comes after all of that.
QuoteEditor::QuoteEditor(Engine& engine, const QUuid& key, QWidget* parent)
    : QDialog(parent), engine(engine), inputKey(key)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("quoteEditor"));
    resize(1180, 900);
    // Each keystroke starts this single-shot timer again, so text is sent once, 450 ms after the
    // last change, and not letter by letter.
    commitTimer.setSingleShot(true);
    commitTimer.setInterval(450);
    thumbnailTimer.setSingleShot(true);
    thumbnailTimer.setInterval(250);
    connect(&thumbnailTimer, &QTimer::timeout, this, [this] {
        // The timer may fire after the input has been removed, when there is no list left to
        // paint.
        if (!exists())
            return;
        rowIcons.clear(); // every row's thumbnail painted for its quote
        refreshArticleList(current());
    });
    connect(&commitTimer, &QTimer::timeout, this, &QuoteEditor::commitNow);

    templateButton = new QuoteTemplateButton(this);
    peopleButton = new QPushButton(tr("인물 목록..."), this);
    peopleButton->setObjectName(QStringLiteral("peopleButton"));
    peopleButton->setAutoDefault(false);
    inputSettingsButton = new QPushButton(tr("입력 설정..."), this);
    inputSettingsButton->setObjectName(QStringLiteral("inputSettingsButton"));
    inputSettingsButton->setToolTip(tr("이 입력의 일반 설정 (이름, 색, 위치, 레이어 …)"));
    inputSettingsButton->setAutoDefault(false);
    connect(inputSettingsButton, &QPushButton::clicked, this,
            [this] { newsgfxui::openInputSettings(inputKey, this); });

    // Built before the frame because buildEditorFrame places it in the window.
    listPanel = buildArticleList();

    EditorFrame frame = buildEditorFrame(this, listPanel, tr("모양"), templateButton,
                                         {peopleButton, inputSettingsButton}, tr("새 인용 버리기"));
    // The frame is a local value; the members keep the pointers to its widgets that the rest of
    // the class works with.
    editingLabel = frame.editingLabel;
    stagedBand = frame.stagedBand;
    tabs = frame.tabs;
    finishRow = frame.finishRow;
    previewLabel = frame.preview;
    warningsLabel = frame.warnings;
    liveNews = frame.liveNews;

    liveNews->setTargetHint(tr("기사를 누르면 편집 중인 인용에 들어갑니다 (언론사·헤드라인). "
                               "송출 중이면 [적용]을 눌러야 나갑니다."));
    connect(liveNews, &LiveNewsPanel::articleChosen, this, &QuoteEditor::useArticle);
    pageFetcher = new OpenGraphFetcher(this);
    connect(pageFetcher, &OpenGraphFetcher::finished, this, &QuoteEditor::applyFetched);

    connect(stagedBand->apply, &QPushButton::clicked, this, &QuoteEditor::applyStaged);
    connect(stagedBand->revert, &QPushButton::clicked, this, &QuoteEditor::revertStaged);
    connect(stagedBand->discard, &QPushButton::clicked, this, &QuoteEditor::discardDraft);
    connect(finishRow->addToList, &QPushButton::clicked, this, &QuoteEditor::addToList);
    connect(finishRow->airNow, &QPushButton::clicked, this, &QuoteEditor::airNow);

    // Qt tells the main Enter key (Key_Return) from the one on the number pad (Key_Enter), so each
    // needs its own shortcut.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, &QuoteEditor::shortcutApply);
    }

    // The content tab now; the backdrop tab when chosen, or on a later turn of the event loop.
    editorTabs = new EditorTabs(tabs);
    editorTabs->add(QStringLiteral("quoteContentScroll"), tr("내용"),
                    [this](QWidget* parent) { return buildContentTab(parent); });
    editorTabs->add(QStringLiteral("quoteBackdropScroll"), tr("배경·크기"),
                    [this](QWidget* parent) { return buildLookTab(parent); });
    // The content tab cannot wait, since the loop below looks up its source lines in sourceLines.
    editorTabs->build(ContentTab);
    photoFetcher = new ImageFetcher(this);
    connect(photoFetcher, &ImageFetcher::finished, this, &QuoteEditor::applyPhoto);
    for (const QuoteSourceField& field : quoteSourceFields())
        bindLineEditPatch(*this, sourceLines.value(field.name), field.patcher);

    frame.addRight(buildStepsBox(), 1);
    frame.addRight(buildOptionsBox(), 0);

    connect(templateButton, &QuoteTemplateButton::picked, this, &QuoteEditor::chooseTemplate);
    connect(peopleButton, &QPushButton::clicked, this, [this] { NewsPeopleDialog::open(this->engine, this); });

    connect(&engine, &Engine::stateChanged, this, &QuoteEditor::refresh);
    // There may be no news area for this engine, hence the check; the destructor makes the same
    // one.
    if (news::NewsArea* area = news::newsAreaOf(engine))
        connect(area, &news::NewsArea::newsChanged, this, &QuoteEditor::refresh);
    // Removing the input closes its editor. closeEvent then asks nothing, because confirmLeave
    // lets a window go whose input no longer exists.
    connect(&engine, &Engine::inputsChanged, this, [this] {
        if (exists())
            refresh();
        else
            close();
    });

    refresh();
    fitEditorToScreen(this, QSize(1180, 860));
    // Connected after the first refresh and before start, so a tab that is built later gets its
    // values as soon as its controls exist.
    connect(editorTabs, &EditorTabs::built, this, &QuoteEditor::refresh);
    editorTabs->start();
}

// The controls of the backdrop tab, such as quoteSize and backdropPicker, are created only when
// that tab is built. Code that touches them has to ask this first.
bool QuoteEditor::tabBuilt(Tab tab) const
{
    return editorTabs->isBuilt(tab);
}

void QuoteEditor::finishTabs()
{
    editorTabs->finish();
}

QuoteEditor::~QuoteEditor()
{
    // The children die after this body: a field that loses the focus then
    // must neither send nor refresh into controls already gone.
    updating = true;
    // QObject would drop these connections by itself, but only in its own destructor, after the
    // members of this class are gone.
    disconnect(&engine, nullptr, this, nullptr);
    if (news::NewsArea* area = news::newsAreaOf(engine))
        disconnect(area, nullptr, this, nullptr);
}

// Builds the size choice and the backdrop picker. It may run long after the constructor, so it
// relies only on members that were set there.
QWidget* QuoteEditor::buildLookTab(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(new QLabel(tr("크기"), page));
    quoteSize = new QComboBox(page);
    quoteSize->setObjectName(QStringLiteral("quoteSize"));
    quoteSize->addItem(tr("자동 (상자 안에서는 풀사이즈)"), QStringLiteral("auto"));
    quoteSize->addItem(tr("기본 (여백 있음)"), QStringLiteral("basic"));
    quoteSize->addItem(tr("풀사이즈 (여백 최소)"), QStringLiteral("full"));
    quoteSize->setToolTip(tr("풀사이즈: 화면 구성의 자료 상자처럼 작은 자리를 끝까지 채우고 글자를 키웁니다."));
    connect(quoteSize, &QComboBox::activated, this,
            [this](int index) { patch({{QStringLiteral("size"), quoteSize->itemData(index).toString()}}); });
    sizeRow->addWidget(quoteSize, 1);
    layout->addLayout(sizeRow);

    // The pickers come from the panel context when there is one, and otherwise from the window's
    // services.
    const PanelContext* context = newsui::context();
    backdropPicker = new BackdropPicker(page, context ? context->service<graphics::GraphicPickers>()
                                                       : windowService<graphics::GraphicPickers>());
    connect(backdropPicker, &BackdropPicker::patch, this, [this](const QJsonObject& backdrop) {
        // Choosing a backdrop also switches the background on, so the choice is visible at once.
        // Switching it off below sends only "none" and leaves the backdrop out of the patch.
        patch({{QStringLiteral("backdrop"), backdrop}, {QStringLiteral("background"), QStringLiteral("graphic")}});
    });
    connect(backdropPicker, &BackdropPicker::backgroundOff, this,
            [this](bool) { patch({{QStringLiteral("background"), QStringLiteral("none")}}); });
    connect(backdropPicker, &BackdropPicker::articlePhotoRequested, this, &QuoteEditor::fetchArticlePhoto);
    layout->addWidget(backdropPicker, 1);
    return page;
}

// The step controls go through run and not through patch: they move the input itself, whichever
// draft or list article is being edited.
QWidget* QuoteEditor::buildStepsBox()
{
    auto* box = new QGroupBox(tr("단계 (\"다음\" 한 번 = 하나)"), this);
    box->setObjectName(QStringLiteral("quoteStepsBox"));
    auto* layout = new QVBoxLayout(box);
    auto* steps = quoteSteps = new QListWidget(box);
    steps->setObjectName(QStringLiteral("quoteSteps"));
    steps->setMinimumHeight(40);
    connect(steps, &QListWidget::itemClicked, this, [this, steps](QListWidgetItem* item) {
        // Rows count from 0 and the function from 1, so clicking the first row sends "1".
        run(QStringLiteral("QuoteStep"), QString::number(steps->row(item) + 1));
    });
    layout->addWidget(steps, 1);
    auto* buttons = new QHBoxLayout;
    auto* first = new QPushButton(tr("처음"), box);
    first->setObjectName(QStringLiteral("quoteStepFirst"));
    auto* previous = new QPushButton(tr("◀ 이전"), box);
    previous->setObjectName(QStringLiteral("quoteStepPrevious"));
    nextStep = new QPushButton(tr("다음 ▶"), box);
    nextStep->setObjectName(QStringLiteral("quoteStepNext"));
    // Makes Enter advance the quote when no other button claims the key.
    nextStep->setDefault(true);
    connect(first, &QPushButton::clicked, this, [this] { run(QStringLiteral("QuoteStep"), QStringLiteral("first")); });
    connect(previous, &QPushButton::clicked, this, [this] { run(QStringLiteral("QuotePrev"), QString()); });
    connect(nextStep, &QPushButton::clicked, this, [this] { run(QStringLiteral("QuoteNext"), QString()); });
    buttons->addWidget(first);
    buttons->addWidget(previous);
    buttons->addWidget(nextStep);
    layout->addLayout(buttons);
    return box;
}

QWidget* QuoteEditor::buildOptionsBox()
{
    auto* box = new QGroupBox(tr("설정"), this);
    box->setObjectName(QStringLiteral("quoteOptionsBox"));
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    // Makes an option whose key is both the JSON field and the tail of the object name. The boxes
    // are collected in optionBoxes; backgroundBox is kept apart because it sends a word instead of
    // true or false.
    const auto option = [this, box](const QString& text, const QString& key) {
        auto* check = new QCheckBox(text, box);
        check->setObjectName(QStringLiteral("quoteOption_") + key);
        connect(check, &QCheckBox::clicked, this, [this, key](bool ticked) { patch({{key, ticked}}); });
        optionBoxes.append(check);
        return check;
    };
    grid->addWidget(option(tr("형광을 단계로 (따로 \"다음\")"), QStringLiteral("highlightStep")), 0, 0, 1, 2);
    grid->addWidget(option(tr("문장이 쪽에서 끊기면 \"…\" 표시"), QStringLiteral("continuation")), 1, 0, 1, 2);
    grid->addWidget(option(tr("자동 넘김"), QStringLiteral("auto")), 2, 0);
    autoSeconds = new QSpinBox(box);
    autoSeconds->setObjectName(QStringLiteral("quoteAutoSeconds"));
    // 0 is a value of its own, shown as the special text instead of "0" seconds. The largest value
    // is 120.
    autoSeconds->setRange(0, 120);
    autoSeconds->setSingleStep(1);
    autoSeconds->setSuffix(tr(" 초"));
    autoSeconds->setSpecialValueText(tr("글 길이대로"));
    // No updating check is needed here, since patch makes it.
    connect(autoSeconds, &QSpinBox::editingFinished, this,
            [this] { patch({{QStringLiteral("autoSeconds"), autoSeconds->value()}}); });
    stagedBand->watch(autoSeconds);
    grid->addWidget(autoSeconds, 2, 1);
    auto* background = backgroundBox = new QCheckBox(tr("인용 배경 그리기"), box);
    background->setObjectName(QStringLiteral("quoteOption_background"));
    background->setToolTip(tr("화면 전체로 나갈 때와 화면 구성 상자 안에서 인용 뒤에 [배경·크기]의 배경을 그립니다. "
                              "끄면 카드만 나오고 아래 화면이 비칩니다."));
    connect(background, &QCheckBox::clicked, this, [this](bool ticked) {
        patch({{QStringLiteral("background"), ticked ? QStringLiteral("graphic") : QStringLiteral("none")}});
    });
    grid->addWidget(background, 3, 0, 1, 2);
    grid->addWidget(option(tr("애니메이션"), QStringLiteral("animations")), 4, 0, 1, 2);
    return box;
}

// --- what is shown ----------------------------------------------------------------

bool QuoteEditor::exists() const
{
    // The key is looked up anew on each call, because the input can be removed while the window is
    // open.
    return engine.input(inputKey) != nullptr;
}

// The staged version wins over the live one, so the window goes on showing edits that wait to be
// applied. With no input left it returns default settings, and callers need no null check.
news::QuoteSettings QuoteEditor::current() const
{
    if (std::optional<news::QuoteSettings> staged = news::quoteStaged(engine, inputKey))
        return std::move(*staged);
    if (const InputItem* input = engine.input(inputKey))
        return input->quote;
    return news::QuoteSettings();
}

int QuoteEditor::articleCount() const
{
    return int(news::quoteArticles(current()).size());
}

// True when the window shows an article of the list other than the current one. A draft takes
// precedence, and a negative editedRow means the window follows the current article. The row is
// also checked against the list, which may have become shorter since it was chosen.
bool QuoteEditor::editingOther() const
{
    if (draftShown())
        return false;
    if (editedRow < 0)
        return false;
    const news::QuoteSettings settings = current();
    return editedRow != settings.article && editedRow < int(news::quoteArticles(settings).size());
}

// Returns what the controls should show: the draft, else the chosen article, else the current one.
// settings is a copy, so loading another article into it changes nothing in the input. The
// condition has to match editingOther, or patch would write to a different article than the one
// shown.
news::QuoteSettings QuoteEditor::shown() const
{
    if (draftShown())
        return *draft;
    news::QuoteSettings settings = current();
    if (editedRow >= 0 && editedRow != settings.article && editedRow < int(news::quoteArticles(settings).size())) {
        news::syncArticle(settings);
        news::loadArticle(settings, editedRow);
    }
    return settings;
}

// Both conditions are needed: an input can be visible without being on the program output.
bool QuoteEditor::onAirNow() const
{
    const news::Placement placement = news::newsPlacement(engine, inputKey);
    return placement.visible && placement.onProgram;
}

// Edits are staged while the input is on air, and also for as long as a staged version exists,
// even if the input has left the air in the meantime.
bool QuoteEditor::staging() const
{
    return news::quoteStaged(engine, inputKey).has_value() || onAirNow();
}

// True when an edit may go straight to the input. The one-purpose functions such as
// QuoteSetTemplate or QuoteRemovePullout are used only then; in the other cases the change is
// expressed as a patch.
bool QuoteEditor::direct() const
{
    return !staging() && !editingOther() && !draftShown();
}

// --- sending ----------------------------------------------------------------------

void QuoteEditor::run(const QString& function, const QString& value)
{
    callForInput(engine, function, inputKey, value);
}

// The common way out for edits. The branches are asked in a fixed order: the draft first, then
// another row of the list, then staging against direct setting. It does nothing while updating is
// set, so controls being filled do not echo.
void QuoteEditor::patch(const QJsonObject& object)
{
    if (updating)
        return;
    if (draftShown()) {
        news::QuoteSettings result;
        QString error;
        // The draft is the base the object is applied to, and the result replaces it only on
        // success; a refused change leaves it as it was and shows the error.
        if (news::quoteFromJson(object, &result, *draft, &error)) {
            // A draft is a single article, so it must not carry a list of its own.
            result.articles.clear();
            result.article = 0;
            draft = std::move(result);
        } else {
            statusMessage = error;
        }
        // The draft lives in this window and not in the engine, so the window has to refresh
        // itself.
        refresh();
        return;
    }
    const QString value = compactJson(object);
    const FunctionResult result =
        editingOther() ? callForInput(engine, QStringLiteral("QuoteItemSet"), inputKey, value, QString(),
                                      QString::number(editedRow + 1))
                       : callForInput(engine, staging() ? QStringLiteral("QuoteStage") : QStringLiteral("QuoteSet"),
                                      inputKey, value);
    // Kept for sourcePatch, which runs patch and then has to know how it went.
    patchRefused = !result.ok;
    patchError = result.message;
    if (result.ok && sourceRefused) {
        // An accepted edit ends the message of a refused source field.
        sourceRefused = false;
        statusMessage.clear();
        refresh();
    }
}

void QuoteEditor::sourcePatch(const QJsonObject& object)
{
    if (updating)
        return;
    // Reset first, because patch leaves the flag alone when it works on a draft, and an earlier
    // refusal would otherwise be reported again.
    patchRefused = false;
    patch(object);
    if (patchRefused) {
        statusMessage = patchError;
        sourceRefused = true;
        refresh();
    }
}

// The text is not sent yet; stagedBand learns that the field holds typed text, and commitNow takes
// that back once the text has been committed.
void QuoteEditor::scheduleCommit(QPlainTextEdit* edit)
{
    if (updating)
        return;
    commitTimer.start();
    stagedBand->noteTyped(edit);
}

// Compares the multi-line fields with the shown settings and sends the differences in one patch.
// It runs from the timer and at the start of actions that depend on the typed text, and it sends
// nothing when nothing differs.
void QuoteEditor::commitNow()
{
    // When called by an action and not by the timer, the pending timeout would only repeat the
    // work.
    commitTimer.stop();
    for (QPlainTextEdit* edit : {quoteBody, headlineCardText, speech[0], speech[1], libraryPoints[0], libraryPoints[1]})
        stagedBand->noteCommitted(edit);
    if (!exists())
        return;
    // The data card form's points typed and not sent yet go with the rest.
    if (libraryFields && libraryFields->isVisibleTo(this))
        libraryFields->commitPending();
    // Read after commitPending, which may just have changed the settings through patch.
    const news::QuoteSettings s = shown();
    QJsonObject object;
    const QString body = quoteBody->toPlainText();
    // The body field keeps its text under templates that do not use it, so a difference counts
    // only where the template shows body text. The headline below is limited in the same way.
    if (body != s.text && news::usesBodyText(s.cardTemplate))
        object.insert(QStringLiteral("text"), body);
    if (s.cardTemplate == news::QuoteTemplate::Headline) {
        const QString headline = headlineCardText->toPlainText();
        if (headline != s.headline)
            object.insert(QStringLiteral("headline"), headline);
    }
    QJsonArray speakers;
    bool speakerChanged = false;
    for (int i = 0; i < 2; ++i) {
        const QString text = speech[i]->toPlainText();
        // The settings may hold fewer than two speakers; a missing one counts as having no text.
        // If only the second speech changed, the array is [{}, {"text": "..."}], and if neither
        // did it is left out.
        const QString was = i < s.speakers.size() ? s.speakers.at(i).text : QString();
        if (text != was) {
            speakers.append(QJsonObject{{QStringLiteral("text"), text}});
            speakerChanged = true;
        } else {
            speakers.append(QJsonObject());
        }
    }
    if (speakerChanged)
        object.insert(QStringLiteral("speakers"), speakers);
    if (!object.isEmpty())
        patch(object);
}

void QuoteEditor::chooseTemplate(news::QuoteTemplate t)
{
    // The typed text has to be committed under the old template, because commitNow decides by the
    // template which fields count.
    commitNow();
    const news::QuoteSettings s = shown();
    if (s.cardTemplate == t)
        return;
    const QString id = news::quoteTemplateId(t);
    QJsonObject object{{QStringLiteral("template"), id}};
    // A template made of items would start out blank, so its starter items come along, but only
    // when the card has none that they could overwrite.
    if (news::usesItems(t) && s.items.isEmpty()) {
        const QJsonObject starter = news::quoteTemplateStarter(t);
        if (starter.contains(QLatin1String("items")))
            object.insert(QStringLiteral("items"), starter.value(QLatin1String("items")));
    }
    // A size of 2 means that starter items were added beside the template. QuoteSetTemplate takes
    // only the id, so such a change goes through patch even in the direct case.
    if (!direct() || object.size() == 2)
        patch(object);
    else
        run(QStringLiteral("QuoteSetTemplate"), id);
}

// --- finishing --------------------------------------------------------------------

void QuoteEditor::addToList()
{
    commitNow();
    if (!exists())
        return;
    FunctionResult result;
    if (draftShown()) {
        // The draft goes behind the last article: with four in the list it is sent as number 5. It
        // is dropped only after the engine has accepted it, so a refusal loses nothing.
        result = callForInput(engine, QStringLiteral("QuoteItemAdd"), inputKey,
                              compactJson(news::articleToJson(*draft)), QString(), QString::number(articleCount() + 1));
        if (result.ok) {
            draft.reset();
            editingDraft = false;
        }
    } else if (news::quoteStaged(engine, inputKey)) {
        // article counts from 0 and the function from 1, so + 2 means the place right after the
        // current article: current index 1 gives "3".
        result = callForInput(engine, QStringLiteral("QuoteItemAddStaged"), inputKey, QString(), QString(),
                              QString::number(current().article + 2));
    } else {
        return;
    }
    if (result.ok) {
        // On success the message is the number of the new article, counted from 1. The window
        // moves to that row, and reloadItem is set because the fields now belong to another
        // article.
        const int number = result.message.toInt();
        statusMessage = tr("목록 %1번에 넣었습니다. 송출 화면은 그대로입니다.").arg(number);
        editedRow = number - 1;
        reloadItem = true;
    } else {
        statusMessage = tr("넣지 못했습니다: %1").arg(result.message);
    }
    refresh();
}

// Makes the edited quote the current one and, if the input is on air, thereby sends it out. A
// draft is first added to the list, another row is selected, and a staged version is simply
// applied. n is the number to select, m the number named in the message, and both count from 1.
void QuoteEditor::airNow()
{
    commitNow();
    if (!exists())
        return;
    // Read before anything is changed, because the message at the end depends on the state at the
    // moment of the click.
    const bool onAir = onAirNow();
    int n = 0;
    int m = 0;
    bool select = true;
    if (draftShown()) {
        const FunctionResult result =
            callForInput(engine, QStringLiteral("QuoteItemAdd"), inputKey, compactJson(news::articleToJson(*draft)),
                         QString(), QString::number(current().article + 2));
        if (!result.ok) {
            statusMessage = tr("넣지 못했습니다: %1").arg(result.message);
            refresh();
            return;
        }
        draft.reset();
        editingDraft = false;
        n = result.message.toInt();
    } else if (editingOther()) {
        n = editedRow + 1;
    } else {
        if (news::quoteStaged(engine, inputKey)) {
            applyStaged();
            statusMessage = tr("기다리던 변경을 송출했습니다.");
            refresh();
            return;
        }
        // On air with nothing staged, the current article is already out.
        if (onAir)
            return;
        editedRow = -1;
        m = current().article + 1;
        select = false;
    }
    if (select) {
        // Lets the window follow the current article again, which is the one selected next.
        editedRow = -1;
        // A message that is not a number makes toInt return 0, and then nothing is selected.
        if (n >= 1)
            run(QStringLiteral("QuoteItemSelect"), QString::number(n));
        m = current().article + 1;
    }
    if (select && onAir) {
        statusMessage = tr("%1번 인용을 송출했습니다.").arg(m);
    } else {
        const QString justCurrent = tr("송출 중이 아니어서 %1번을 지금 인용으로 했습니다 (송출 화면은 그대로).").arg(m);
        // An input that is already visible somewhere is not loaded into the preview again. If
        // loading it fails, the message claims only that the article became the current one.
        if (news::newsPlacement(engine, inputKey).visible) {
            statusMessage = justCurrent;
        } else {
            const FunctionResult result = callForInput(engine, QStringLiteral("PreviewInput"), inputKey);
            statusMessage = result.ok ? tr("송출 중이 아니어서 %1번을 지금 인용으로 하고 미리보기에 올렸습니다. "
                                           "전환하면 나갑니다.")
                                            .arg(m)
                                      : justCurrent;
        }
    }
    reloadItem = true;
    refresh();
}

// The order matters: the one-line field being typed into, then the multi-line texts, then the
// apply. Text committed after QuoteApply would start a new staged version instead of going out.
void QuoteEditor::applyStaged()
{
    stagedBand->commitTyped();
    commitNow();
    run(QStringLiteral("QuoteApply"), QString());
}

// The timer is stopped without a commit, because the typed text is being given up too. reloadItem
// is set before the call, so a refresh caused by it already reloads the fields.
void QuoteEditor::revertStaged()
{
    commitTimer.stop();
    reloadItem = true;
    run(QStringLiteral("QuoteRevert"), QString());
    refresh();
}

void QuoteEditor::discardDraft()
{
    // Stopped even when there is no draft. With one, a late commit would otherwise write its typed
    // text into the article shown next.
    commitTimer.stop();
    if (!draft)
        return;
    draft.reset();
    editingDraft = false;
    reloadItem = true;
    statusMessage = tr("새 인용을 버렸습니다. 송출 화면과 목록은 그대로입니다.");
    refresh();
}

void QuoteEditor::shortcutApply()
{
    // applyStaged commits the one-line field being typed into first, so
    // that its text goes out too.
    if (staging())
        applyStaged();
}

// Returns true when the window may close. Only a draft in a visible window leads to a question.
// leaveAsk_, when set, answers in place of the dialog, and settleDraft uses addToList for an
// answer that wants the draft kept.
bool QuoteEditor::confirmLeave()
{
    // A window whose input is gone has no list to add to: it just closes.
    if (!draft || !isVisible() || !exists())
        return true;
    const LeaveAnswer answer = (leaveAsk_ ? leaveAsk_ : askLeave)(
        this, windowTitle(), tr("새 인용이 아직 목록에 없습니다. 목록에 넣을까요?"));
    return settleDraft(answer, draft, editingDraft, [this] { addToList(); });
}

// QDialog::closeEvent calls reject on a visible dialog, so confirmLeave can run a second time
// there. With no draft left it returns true at once and the question is not repeated.
void QuoteEditor::closeEvent(QCloseEvent* event)
{
    if (confirmLeave())
        QDialog::closeEvent(event);
    else
        event->ignore();
}

// Escape comes here without a close event, so the question has to be asked on this path too.
void QuoteEditor::reject()
{
    if (confirmLeave())
        QDialog::reject();
}

bool QuoteEditor::eventFilter(QObject* object, QEvent* event)
{
    // The form sends the points when they lose the focus: no longer typed.
    if (event->type() == QEvent::FocusOut && (object == libraryPoints[0] || object == libraryPoints[1]))
        stagedBand->noteCommitted(static_cast<QWidget*>(object));
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Handled before the text field sees the key, and returning true consumes it, so
            // applying adds no line break to the text.
            if (key->modifiers() & Qt::ControlModifier) {
                shortcutApply();
                return true;
            }
            // One block is one line: with two lines Enter is let through and makes the third, with
            // three it is swallowed.
            if (object == headlineCardText && headlineCardText->document()->blockCount() > 2)
                return true;
        }
    }
    return QDialog::eventFilter(object, event);
}

// Fits the still into the 480 by 270 preview. A boxed quote keeps the full width and scales its
// height: 1200 by 400 gives 160. Tall boxes stop at 270 and flat ones at 60, and a width below 1
// counts as 1 to avoid a division by zero.
QSize quotePreviewSize(const news::QuoteGeometry& geometry)
{
    if (!geometry.boxed)
        return QSize(480, 270);
    const double width = std::max(1.0, geometry.canvasWidth);
    return QSize(480, std::clamp(int(geometry.canvasHeight * 480 / width), 60, 270));
}

// Draws the still for s. With aside set, s is not what the input's own layout shows, so it is laid
// out here in the same geometry; otherwise the staged or live layout is drawn at the input's
// present step.
void QuoteEditor::refreshPreview(const news::QuoteSettings& s, bool aside, bool staged, QStringList* warnings)
{
    std::shared_ptr<const news::QuoteLayout> drawn;
    // A staged version may have no layout yet, in which case the live one is used.
    if (staged)
        drawn = news::quoteStagedLayout(engine, inputKey);
    if (!drawn)
        drawn = news::quoteLayout(engine, inputKey);
    if (!drawn)
        return; // the preview keeps its picture
    const news::ProductionNews& production = newsui::production(engine);
    const InputItem* input = engine.input(inputKey);
    PreviewKey key;
    key.shown = news::quoteToJson(s);
    key.theme = news::newsTheme(engine);
    key.geometry = drawn->geometry;
    key.people = production.people;
    key.outlets = production.outlets;
    key.safe = production.safeProfile;
    // Null for an article laid out here, since its layout object is new each time and would make
    // every key differ. The JSON in the key covers its content instead.
    key.layout = aside ? nullptr : drawn;
    const QSize size = quotePreviewSize(drawn->geometry);
    key.size = size;
    std::shared_ptr<const news::QuoteLayout> layout = drawn;
    bool render = !previewKey_ || !(*previewKey_ == key);
    if (aside) {
        key.step = 0;
        render = !previewKey_ || !(*previewKey_ == key);
        // The layout is made only when the key has changed, as measuring the text again on each
        // refresh would be wasted work.
        if (render) {
            news::QuotePeople people = news::resolveQuotePeople(s, production.people, production.outlets);
            people.safeWidth = production.safeProfile == news::SafeProfile::Broadcast;
            static const news::FontMeasurer measurer;
            layout = std::make_shared<const news::QuoteLayout>(news::layoutQuote(s, people, drawn->geometry, measurer));
        }
    } else {
        key.step = drawn->stepIndexFor(input->quote.anchor, input->quote.stage);
        render = !previewKey_ || !(*previewKey_ == key);
    }
    if (render) {
        // The still is drawn with a placement of its own, visible and fully opaque, so the preview
        // looks the same whether or not the input is on air.
        news::Placement placement;
        placement.visible = true;
        placement.fullFrame = !layout->geometry.boxed;
        placement.opacity = 1.0;
        previewStill_ = news::renderQuoteStill(*layout, s, production.people, key.theme, size, placement, key.step,
                                               true, production.outlets);
        ++previewRenders_;
        // Remembered beside the still, so that the warning at the end also appears on refreshes
        // that draw nothing new.
        previewSqueezed_ = layout->squeezed;
        previewKey_ = std::make_unique<PreviewKey>(std::move(key));
    }
    // What lies under a clear card (another input's current picture, else a
    // checkerboard) changes without the card, so the canvas is put together
    // again whenever it shows through.
    const bool clear = s.background == news::QuoteBackground::None
        || s.backdrop.kind == news::BackdropKind::Transparent || s.backdrop.kind == news::BackdropKind::Input;
    if (render || clear || previewUnder_) {
        previewUnder_ = clear;
        QPixmap canvas(480, 270);
        canvas.fill(QColor(0x20, 0x24, 0x2a));
        QPainter painter(&canvas);
        // Centres the still: one that is 160 high starts at (270 - 160) / 2 = 55.
        const QRect card(QPoint((480 - previewStill_.width()) / 2, (270 - previewStill_.height()) / 2),
                         previewStill_.size());
        const PanelContext* context = newsui::context();
        quotecardsui::drawUnderPreview(painter, card, engine, inputKey, s,
                                       context ? context->service<MediaCache>() : nullptr);
        // The still has to come after what lies under it, so that the clear parts of the card let
        // that show.
        painter.drawImage(card.topLeft(), previewStill_);
        painter.end();
        previewLabel->setPixmap(canvas);
    }
    if (previewSqueezed_)
        warnings->append(tr("자리에 다 들어가지 않는 글이 있습니다 (미리보기에 빨간 테두리). 글을 줄이거나 쪽을 나누세요."));
}

} // namespace tolv::ui
