#include "ui/news/editors/quoteeditor.h"

#include "engine/engine.h"
#include "news/core/newsarea.h"
#include "news/gfxarea/newsgfxarea.h"
#include "news/quotes/quotejson.h"
#include "news/quotes/quotemodel.h"
#include "news/quotes/quotestarters.h"
#include "ui/news/backdroppicker.h"
#include "ui/news/editorframe.h"
#include "ui/news/editors/editorcalls.h"
#include "ui/news/imagefetcher.h"
#include "ui/news/livenewspanel.h"
#include "ui/news/newsgfxui.h"
#include "ui/news/newspeopledialog.h"
#include "ui/news/preparedlistpanel.h"
#include "ui/news/quotetemplatebutton.h"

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
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBlock>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

QuoteEditor::LeaveAnswer askLeave(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton* add = box.addButton(QuoteEditor::tr("목록에 넣기"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QuoteEditor::tr("버리기"), QMessageBox::DestructiveRole);
    box.addButton(QuoteEditor::tr("취소"), QMessageBox::RejectRole);
    box.exec();
    if (box.clickedButton() == add)
        return QuoteEditor::LeaveAnswer::AddToList;
    if (box.clickedButton() == discard)
        return QuoteEditor::LeaveAnswer::Discard;
    return QuoteEditor::LeaveAnswer::Cancel;
}

bool speakersTemplate(news::QuoteTemplate t)
{
    return t == news::QuoteTemplate::Speech || t == news::QuoteTemplate::Speech2
        || t == news::QuoteTemplate::Portrait;
}

QPlainTextEdit* textField(const QString& name, const QString& placeholder, QWidget* parent)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    edit->setTabChangesFocus(true);
    return edit;
}

// Writes a multi-line field from the engine unless that would fight typing:
// a focused field or one whose text waits for its commit keeps its text
// unless the item is reloaded.
void fillText(QPlainTextEdit* edit, const QString& text, bool reload, bool pending)
{
    if (!reload && (edit->hasFocus() || pending))
        return;
    if (edit->toPlainText() != text)
        edit->setPlainText(text);
}

} // namespace

QuoteEditor* QuoteEditor::openFor(Engine& engine, const QUuid& key, QWidget* parent)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* widget : windows) {
        auto* editor = qobject_cast<QuoteEditor*>(widget);
        if (editor && editor->inputKey == key) {
            editor->show();
            editor->raise();
            editor->activateWindow();
            return editor;
        }
    }
    auto* editor = new QuoteEditor(engine, key, parent);
    editor->show();
    return editor;
}

QuoteEditor::QuoteEditor(Engine& engine, const QUuid& key, QWidget* parent)
    : QDialog(parent), engine(engine), inputKey(key)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("quoteEditor"));
    resize(1180, 900);
    commitTimer.setSingleShot(true);
    commitTimer.setInterval(450);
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

    listPanel = buildArticleList();

    EditorFrame frame = buildEditorFrame(this, listPanel, tr("모양"), templateButton,
                                         {peopleButton, inputSettingsButton}, tr("새 인용 버리기"));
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

    connect(stagedBand->apply, &QPushButton::clicked, this, &QuoteEditor::applyStaged);
    connect(stagedBand->revert, &QPushButton::clicked, this, &QuoteEditor::revertStaged);
    connect(stagedBand->discard, &QPushButton::clicked, this, &QuoteEditor::discardDraft);
    connect(finishRow->addToList, &QPushButton::clicked, this, &QuoteEditor::addToList);
    connect(finishRow->airNow, &QPushButton::clicked, this, &QuoteEditor::airNow);

    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, &QuoteEditor::shortcutApply);
    }

    tabs->addTab(editorTabPage(buildContentTab(), QStringLiteral("quoteContentScroll"), tabs), tr("내용"));
    tabs->addTab(editorTabPage(buildLookTab(), QStringLiteral("quoteBackdropScroll"), tabs), tr("배경·크기"));

    frame.addRight(buildStepsBox(), 1);
    frame.addRight(buildOptionsBox(), 0);

    connect(templateButton, &QuoteTemplateButton::picked, this, &QuoteEditor::chooseTemplate);
    connect(peopleButton, &QPushButton::clicked, this, [this] { NewsPeopleDialog::open(this->engine, this); });

    connect(&engine, &Engine::stateChanged, this, &QuoteEditor::refresh);
    if (news::NewsArea* area = news::newsAreaOf(engine))
        connect(area, &news::NewsArea::newsChanged, this, &QuoteEditor::refresh);
    connect(&engine, &Engine::inputsChanged, this, [this] {
        if (exists())
            refresh();
        else
            close();
    });

    refresh();
    fitEditorToScreen(this, QSize(1180, 860));
}

QuoteEditor::~QuoteEditor()
{
    // The children die after this body: a field that loses the focus then
    // must neither send nor refresh into controls already gone.
    updating = true;
    disconnect(&engine, nullptr, this, nullptr);
    if (news::NewsArea* area = news::newsAreaOf(engine))
        disconnect(area, nullptr, this, nullptr);
}

// --- building -----------------------------------------------------------------

PreparedListPanel* QuoteEditor::buildArticleList()
{
    newQuoteButton = new QuoteTemplateButton(this);
    newQuoteButton->setLabel(tr("+ 새 인용 ▾"));
    newQuoteButton->setToolTip(tr("모양을 골라 새 인용을 만듭니다. [바로 송출] 또는 [목록에 넣기]로 마칠 때까지 "
                                  "송출 화면과 목록은 그대로입니다."));
    PreparedListLabels labels;
    labels.title = tr("인용 목록 (%1)");
    labels.listToolTip = tr("한 번 누르면 그 인용을 고치고 (송출 화면은 그대로), 두 번 누르면 그 인용을 내보냅니다. "
                            "끌어서 순서를 바꿉니다.");
    labels.pasteText = tr("주소 붙여 넣기...");
    labels.pasteToolTip = tr("기사 주소를 한 줄에 하나씩 붙여 넣으면 주소마다 기사 인용이 하나씩 생기고, "
                             "기사 정보(Open Graph)를 차례로 가져옵니다.");
    labels.fileToolTip = tr("인용 목록을 파일(.zevoquotes)로 저장하거나, 저장한 목록을 이 목록 끝에 불러옵니다.");
    labels.saveText = tr("목록 저장...");
    labels.loadText = tr("목록 불러오기...");
    labels.previousText = tr("◀ 이전 인용");
    labels.nextText = tr("다음 인용 ▶");
    labels.showText = tr("이 인용으로");
    labels.navigationToolTip = tr("목록의 이전 / 다음 인용을 화면에 냅니다 (송출 중이면 부드럽게 바뀝니다). "
                                  "오른쪽 단계의 ◀ ▶는 한 인용 안의 쪽과 형광입니다.");
    labels.showToolTip = tr("고른 인용을 화면에 냅니다 (송출 중이면 부드럽게 바뀝니다).");
    return new PreparedListPanel(labels, newQuoteButton, this);
}

QWidget* QuoteEditor::buildContentTab()
{
    contentStack = new QStackedWidget(this);

    auto* speakersPage = new QWidget(contentStack);
    auto* speakersLayout = new QVBoxLayout(speakersPage);
    for (int i = 0; i < 2; ++i) {
        auto* group = new QGroupBox(tr("발언자 %1").arg(i + 1), speakersPage);
        auto* layout = new QVBoxLayout(group);
        speech[i] = textField(QStringLiteral("quoteSpeech%1").arg(i + 1), tr("발언 원문 (고치지 않고 그대로)"), group);
        layout->addWidget(speech[i]);
        speakersLayout->addWidget(group, 1);
    }
    contentStack->addWidget(speakersPage);

    auto* articlePage = new QWidget(contentStack);
    auto* articleLayout = new QVBoxLayout(articlePage);
    auto* headlineGroup = new QGroupBox(tr("기사 제목 카드"), articlePage);
    auto* headlineLayout = new QVBoxLayout(headlineGroup);
    headlineCardText = textField(QStringLiteral("headlineCardText"),
                                 tr("헤드라인 (Enter = 줄바꿈, 3줄까지). 글자 크기는 화면 폭에 맞게 줄어들기만 합니다."),
                                 headlineGroup);
    headlineCardText->setMaximumHeight(110);
    headlineLayout->addWidget(headlineCardText);
    articleLayout->addWidget(headlineGroup);
    auto* bodyGroup = new QGroupBox(tr("원문 (고치지 않습니다: 쪽 나누기와 형광만)"), articlePage);
    auto* bodyLayout = new QVBoxLayout(bodyGroup);
    quoteBody = textField(QStringLiteral("quoteBody"), tr("인용할 글을 붙여 넣으세요. 빈 줄 = 문단."), bodyGroup);
    bodyLayout->addWidget(quoteBody, 1);
    articleLayout->addWidget(bodyGroup, 1);
    contentStack->addWidget(articlePage);

    for (QPlainTextEdit* edit : {speech[0], speech[1], headlineCardText, quoteBody}) {
        connect(edit, &QPlainTextEdit::textChanged, this, &QuoteEditor::scheduleCommit);
        edit->installEventFilter(this);
    }
    return contentStack;
}

QWidget* QuoteEditor::buildLookTab()
{
    auto* page = new QWidget(this);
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

    backdropPicker = new BackdropPicker(page);
    connect(backdropPicker, &BackdropPicker::patch, this, [this](const QJsonObject& backdrop) {
        patch({{QStringLiteral("backdrop"), backdrop}, {QStringLiteral("background"), QStringLiteral("graphic")}});
    });
    connect(backdropPicker, &BackdropPicker::backgroundOff, this,
            [this](bool) { patch({{QStringLiteral("background"), QStringLiteral("none")}}); });
    connect(backdropPicker, &BackdropPicker::articlePhotoRequested, this, &QuoteEditor::fetchArticlePhoto);
    layout->addWidget(backdropPicker, 1);
    photoFetcher = new ImageFetcher(this);
    connect(photoFetcher, &ImageFetcher::finished, this, &QuoteEditor::applyPhoto);
    return page;
}

QWidget* QuoteEditor::buildStepsBox()
{
    auto* box = new QGroupBox(tr("단계 (\"다음\" 한 번 = 하나)"), this);
    box->setObjectName(QStringLiteral("quoteStepsBox"));
    auto* layout = new QVBoxLayout(box);
    auto* steps = new QListWidget(box);
    steps->setObjectName(QStringLiteral("quoteSteps"));
    steps->setMinimumHeight(40);
    connect(steps, &QListWidget::itemClicked, this, [this, steps](QListWidgetItem* item) {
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
    autoSeconds->setRange(0, 120);
    autoSeconds->setSingleStep(1);
    autoSeconds->setSuffix(tr(" 초"));
    autoSeconds->setSpecialValueText(tr("글 길이대로"));
    connect(autoSeconds, &QSpinBox::editingFinished, this,
            [this] { patch({{QStringLiteral("autoSeconds"), autoSeconds->value()}}); });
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
    return engine.input(inputKey) != nullptr;
}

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

bool QuoteEditor::editingOther() const
{
    if (draftShown())
        return false;
    if (editedRow < 0)
        return false;
    const news::QuoteSettings settings = current();
    return editedRow != settings.article && editedRow < int(news::quoteArticles(settings).size());
}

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

bool QuoteEditor::onAirNow() const
{
    const news::Placement placement = news::newsPlacement(engine, inputKey);
    return placement.visible && placement.onProgram;
}

bool QuoteEditor::staging() const
{
    return news::quoteStaged(engine, inputKey).has_value() || onAirNow();
}

bool QuoteEditor::direct() const
{
    return !staging() && !editingOther() && !draftShown();
}

// --- sending ----------------------------------------------------------------------

void QuoteEditor::run(const QString& function, const QString& value)
{
    callForInput(engine, function, inputKey, value);
}

void QuoteEditor::patch(const QJsonObject& object)
{
    if (updating)
        return;
    if (draftShown()) {
        news::QuoteSettings result;
        QString error;
        if (news::quoteFromJson(object, &result, *draft, &error)) {
            result.articles.clear();
            result.article = 0;
            draft = std::move(result);
        } else {
            statusMessage = error;
        }
        refresh();
        return;
    }
    const QString value = compactJson(object);
    if (editingOther())
        callForInput(engine, QStringLiteral("QuoteItemSet"), inputKey, value, QString(), QString::number(editedRow + 1));
    else
        run(staging() ? QStringLiteral("QuoteStage") : QStringLiteral("QuoteSet"), value);
}

void QuoteEditor::scheduleCommit()
{
    if (!updating)
        commitTimer.start();
}

void QuoteEditor::commitNow()
{
    commitTimer.stop();
    if (!exists())
        return;
    const news::QuoteSettings s = shown();
    QJsonObject object;
    const QString body = quoteBody->toPlainText();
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
    commitNow();
    const news::QuoteSettings s = shown();
    if (s.cardTemplate == t)
        return;
    const QString id = news::quoteTemplateId(t);
    QJsonObject object{{QStringLiteral("template"), id}};
    if (news::usesItems(t) && s.items.isEmpty()) {
        const QJsonObject starter = news::quoteTemplateStarter(t);
        if (starter.contains(QLatin1String("items")))
            object.insert(QStringLiteral("items"), starter.value(QLatin1String("items")));
    }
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
        result = callForInput(engine, QStringLiteral("QuoteItemAdd"), inputKey,
                              compactJson(news::articleToJson(*draft)), QString(), QString::number(articleCount() + 1));
        if (result.ok) {
            draft.reset();
            editingDraft = false;
        }
    } else if (news::quoteStaged(engine, inputKey)) {
        result = callForInput(engine, QStringLiteral("QuoteItemAddStaged"), inputKey, QString(), QString(),
                              QString::number(current().article + 2));
    } else {
        return;
    }
    if (result.ok) {
        const int number = result.message.toInt();
        statusMessage = tr("목록 %1번에 넣었습니다. 송출 화면은 그대로입니다.").arg(number);
        editedRow = number - 1;
        reloadItem = true;
    } else {
        statusMessage = tr("넣지 못했습니다: %1").arg(result.message);
    }
    refresh();
}

void QuoteEditor::airNow()
{
    commitNow();
    if (!exists())
        return;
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
        if (onAir)
            return;
        editedRow = -1;
        m = current().article + 1;
        select = false;
    }
    if (select) {
        editedRow = -1;
        if (n >= 1)
            run(QStringLiteral("QuoteItemSelect"), QString::number(n));
        m = current().article + 1;
    }
    if (select && onAir) {
        statusMessage = tr("%1번 인용을 송출했습니다.").arg(m);
    } else {
        const QString justCurrent = tr("송출 중이 아니어서 %1번을 지금 인용으로 했습니다 (송출 화면은 그대로).").arg(m);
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

void QuoteEditor::applyStaged()
{
    commitNow();
    run(QStringLiteral("QuoteApply"), QString());
}

void QuoteEditor::revertStaged()
{
    commitTimer.stop();
    reloadItem = true;
    run(QStringLiteral("QuoteRevert"), QString());
    refresh();
}

void QuoteEditor::discardDraft()
{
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
    if (staging())
        applyStaged();
}

bool QuoteEditor::confirmLeave()
{
    // A window whose input is gone has no list to add to: it just closes.
    if (!draft || !isVisible() || !exists())
        return true;
    const LeaveAnswer answer = (leaveAsk_ ? leaveAsk_ : askLeave)(
        this, windowTitle(), tr("새 인용이 아직 목록에 없습니다. 목록에 넣을까요?"));
    switch (answer) {
    case LeaveAnswer::AddToList:
        editingDraft = true;
        addToList();
        return !draft;
    case LeaveAnswer::Discard:
        draft.reset();
        editingDraft = false;
        return true;
    case LeaveAnswer::Cancel:
        break;
    }
    return false;
}

void QuoteEditor::closeEvent(QCloseEvent* event)
{
    if (confirmLeave())
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void QuoteEditor::reject()
{
    if (confirmLeave())
        QDialog::reject();
}

bool QuoteEditor::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ControlModifier) {
                if (staging())
                    applyStaged();
                return true;
            }
            if (object == headlineCardText && headlineCardText->document()->blockCount() > 2)
                return true;
        }
    }
    return QDialog::eventFilter(object, event);
}

// --- refreshing -------------------------------------------------------------------

void QuoteEditor::refresh()
{
    const InputItem* input = engine.input(inputKey);
    if (!input)
        return;
    const bool wasUpdating = updating;
    updating = true;
    setWindowTitle(tr("인용 편집 - %1").arg(input->title));
    const bool staged = news::quoteStaged(engine, inputKey).has_value();
    const bool onAir = onAirNow();
    const news::QuoteSettings s = shown();
    templateButton->setTemplate(s.cardTemplate);
    contentStack->setCurrentIndex(speakersTemplate(s.cardTemplate) ? 0 : 1);
    const bool pending = commitTimer.isActive();
    for (int i = 0; i < 2; ++i)
        fillText(speech[i], i < s.speakers.size() ? s.speakers.at(i).text : QString(), reloadItem, pending);
    fillText(quoteBody, s.text, reloadItem, pending);
    fillText(headlineCardText, s.headline, reloadItem, pending);
    const bool options[] = {s.highlightStep, s.continuation, s.autoPage, s.animations};
    for (int i = 0; i < optionBoxes.size(); ++i)
        optionBoxes.at(i)->setChecked(options[i]);
    backgroundBox->setChecked(s.background == news::QuoteBackground::Graphic);
    if (reloadItem || !autoSeconds->hasFocus())
        autoSeconds->setValue(s.autoSeconds);
    quoteSize->setCurrentIndex(std::max(0, quoteSize->findData(news::quoteSizeId(s.size))));
    nextStep->setDefault(!draftShown());
    refreshFinish(onAir, staged);
    reloadItem = false;
    updating = wasUpdating;
}

void QuoteEditor::refreshFinish(bool onAir, bool staged)
{
    const news::QuoteSettings settings = current();
    const int c = settings.article;
    const int k = int(news::quoteArticles(settings).size());
    if (draftShown()) {
        finishRow->setState(onAir, true, tr("[목록에 넣기] 송출 화면은 그대로 두고 목록 끝(%1번)에 넣습니다.").arg(k + 1),
                            true,
                            (onAir ? tr("[바로 송출] 송출 화면이 이 새 인용으로 부드럽게 바뀝니다 (목록 %1번, 지금 인용 다음).")
                                   : tr("[바로 송출] 이 새 인용이 목록 %1번에 들어가 지금 인용이 됩니다 (송출 중이 아님)."))
                                .arg(c + 2),
                            statusMessage);
    } else if (editingOther()) {
        finishRow->setState(onAir, false, tr("[목록에 넣기] 필요 없음: 이 인용은 목록에 있고, 고친 것은 바로 저장됩니다."), true,
                            (onAir ? tr("[바로 송출] 송출 화면이 %1번 인용으로 부드럽게 바뀝니다.")
                                   : tr("[바로 송출] %1번 인용이 지금 인용이 됩니다 (송출 중이 아님)."))
                                .arg(editedRow + 1),
                            statusMessage);
    } else if (staged) {
        finishRow->setState(onAir, true,
                            tr("[목록에 넣기] 고친 것을 새 인용으로 목록 %1번에 넣고, 송출 화면은 그대로 둡니다.").arg(c + 2),
                            true, tr("[바로 송출] 기다리는 변경을 지금 송출합니다 ([적용]과 같습니다)."), statusMessage);
    } else if (onAir) {
        finishRow->setState(onAir, false,
                            tr("[목록에 넣기] 송출 중인 인용을 고치면, 고친 것을 새 인용으로 목록에 넣을 수 있습니다."),
                            false, tr("[바로 송출] 이 인용은 지금 송출 중입니다. 고치면 [적용]을 기다립니다."), statusMessage);
    } else {
        const bool drawn = news::newsPlacement(engine, inputKey).visible;
        finishRow->setState(onAir, false, tr("[목록에 넣기] 필요 없음: 지금 인용이고, 고친 것은 바로 반영됩니다."), !drawn,
                            drawn ? tr("[바로 송출] 이미 지금 인용입니다 (송출 중이 아님).")
                                  : tr("[바로 송출] 송출 중이 아닙니다: 이 인용을 미리보기에 올립니다 (전환하면 나갑니다)."),
                            statusMessage);
    }
}

QPushButton* QuoteEditor::addToListButton() const
{
    return finishRow->addToList;
}

QPushButton* QuoteEditor::airNowButton() const
{
    return finishRow->airNow;
}

QLabel* QuoteEditor::finishHint() const
{
    return finishRow->hint;
}

QLabel* QuoteEditor::stagedText() const
{
    return stagedBand->text;
}

// Filled in by the article import, the page fetcher and the photo download.
void QuoteEditor::useArticle(const news::LiveArticle&) {}
void QuoteEditor::applyFetched() {}
void QuoteEditor::fetchArticlePhoto() {}
void QuoteEditor::applyPhoto() {}

} // namespace tolv::ui

#include "moc_quoteeditor.cpp"
