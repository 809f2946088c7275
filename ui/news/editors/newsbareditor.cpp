/*
 * Runs the editor window of one news bar: it shows the staged settings if there are some, else the
 * live ones, and turns edits into engine calls. Controls mark changes in touched_; commitItem lays
 * just those fields over the stored headline and sends the whole list, and the engine's signals
 * bring the result back through refresh. A new headline lives in draft until addToList or airNow
 * sends it. While refresh writes the controls, updating is set and patch, sendItems and commitItem
 * return early. commitItem has to run before another headline is chosen, since the controls still
 * hold the old one.
 */
#include "ui/news/editors/newsbareditor.h"

#include "engine/engine.h"
#include "engine/model/news/newsbarsettings.h"
#include "news/bars/barcolours.h"
#include "news/bars/headlines.h"
#include "news/bars/newsbar.h"
#include "news/core/newsarea.h"
#include "news/core/text/textmeasure.h"
#include "news/gfxarea/newsgfxarea.h"
#include "ui/kit/dialog.h"
#include "ui/news/editorframe.h"
#include "ui/news/editors/editorcalls.h"
#include "ui/news/editors/newsbarlist.h"
#include "ui/news/editors/quoteeditor.h"
#include "ui/news/livenewspanel.h"
#include "ui/news/newsgfxui.h"
#include "ui/news/newspeopledialog.h"
#include "ui/news/newsui.h"
#include "ui/news/preparedlistpanel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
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
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

const QString kMarkColour = QStringLiteral("#ffb020");
const QString kMenuStyle = QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }");

bool askYesNo(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::NoButton);
    return box.exec() == QMessageBox::Yes;
}

// Brings a stored index into the list's range: with three headlines, 7 gives 2 and -1 gives 0. An
// empty list gives -1, tested first because std::clamp needs a lower bound that is not above the
// upper one.
int clampedCurrent(const news::NewsBarSettings& bar)
{
    if (bar.items.isEmpty())
        return -1;
    return std::clamp(bar.current, 0, int(bar.items.size()) - 1);
}

// setText cuts to maxLength just as typing does, so a longer stored text is shown shortened.
// formItem therefore reads a field only after the operator changed it, and viewing leaves the
// stored text whole.
QLineEdit* lineEdit(const QString& name, int maxLength, QWidget* parent, const QString& placeholder = QString())
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    edit->setPlaceholderText(placeholder);
    return edit;
}

// Writes text into the edit when it differs, unless the operator has the
// field (focus) and no reload was asked for; true when it was written.
bool fillField(QLineEdit* edit, const QString& text, bool force)
{
    if (!force && edit->hasFocus())
        return false;
    // setText with an unchanged text would still move the cursor and clear the undo history, so
    // equal text is left alone but counts as written.
    if (edit->text() != text)
        edit->setText(text);
    return true;
}

// The pairs of a contrast warning as the operator knows them.
QString contrastPairLabel(const QString& id)
{
    // QT_TRANSLATE_NOOP only marks the texts for translation; tr looks them up at each call. The
    // context string must stay the full class name that NewsBarEditor::tr uses, or the lookup
    // finds nothing.
    static const struct {
        const char* id;
        const char* label;
    } labels[] = {
        {"headlineText", QT_TRANSLATE_NOOP("tolv::ui::NewsBarEditor", "헤드라인 글자 / 바")},
        {"name", QT_TRANSLATE_NOOP("tolv::ui::NewsBarEditor", "강조·이름 / 헤드라인 바")},
        {"chip", QT_TRANSLATE_NOOP("tolv::ui::NewsBarEditor", "칩 글자 / 칩")},
        {"tickerText", QT_TRANSLATE_NOOP("tolv::ui::NewsBarEditor", "티커 글자 / 바")},
        {"tickerChip", QT_TRANSLATE_NOOP("tolv::ui::NewsBarEditor", "티커 분류 글자 / 칩")},
        {"clock", QT_TRANSLATE_NOOP("tolv::ui::NewsBarEditor", "시계 글자 / 칸")},
        {"programBug", QT_TRANSLATE_NOOP("tolv::ui::NewsBarEditor", "프로그램 버그 글자 / 상자")},
        {"topic", QT_TRANSLATE_NOOP("tolv::ui::NewsBarEditor", "주제 태그 글자 / 상자")},
        {"liveChip", QT_TRANSLATE_NOOP("tolv::ui::NewsBarEditor", "LIVE 칩 글자 / 칩")},
    };
    for (const auto& entry : labels) {
        if (id == QLatin1String(entry.id))
            return NewsBarEditor::tr(entry.label);
    }
    return id;
}

} // namespace

// Keeps one window per input: an editor already open for the key is shown again instead of a
// second one, which would hold its own draft and row beside the first. The search covers the
// top-level windows, which include dialogs that have a parent.
NewsBarEditor* NewsBarEditor::openFor(Engine& engine, const QUuid& inputKey, QWidget* parent)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* widget : windows) {
        auto* editor = qobject_cast<NewsBarEditor*>(widget);
        if (editor && editor->inputKey == inputKey) {
            showActive(editor);
            return editor;
        }
    }
    auto* editor = new NewsBarEditor(engine, inputKey, parent);
    showActive(editor);
    return editor;
}

NewsBarEditor::NewsBarEditor(Engine& engine, const QUuid& inputKey, QWidget* parent)
    : QDialog(parent), engine(engine), inputKey(inputKey)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("newsBarEditor"));

    // The new-headline button and its menu of shapes.
    newHeadlineButton = new QToolButton(this);
    newHeadlineButton->setText(tr("+ 새 헤드라인 ▾"));
    newHeadlineButton->setPopupMode(QToolButton::InstantPopup);
    newHeadlineButton->setStyleSheet(kMenuStyle);
    newHeadlineButton->setToolTip(tr("모양을 골라 새 헤드라인을 만듭니다. [바로 송출] 또는 [목록에 넣기]로 마칠 때까지 "
                                     "송출 화면과 목록은 그대로입니다."));
    auto* newMenu = new QMenu(newHeadlineButton);
    newMenu->setObjectName(QStringLiteral("newHeadlineMenu"));
    const struct {
        QString text;
        news::HeadlineForm form;
        news::HeadlineChip chip;
    } newEntries[] = {
        //: headline form: plain, not a quote
        {tr("일반"), news::HeadlineForm::Plain, news::HeadlineChip::None},
        {tr("인용형 (인물 + 발언)"), news::HeadlineForm::Quote, news::HeadlineChip::None},
        {tr("순위"), news::HeadlineForm::Plain, news::HeadlineChip::Rank},
        {tr("주제 2줄"), news::HeadlineForm::Plain, news::HeadlineChip::Topic},
        {tr("속보"), news::HeadlineForm::Plain, news::HeadlineChip::Breaking},
    };
    for (const auto& entry : newEntries) {
        QAction* action = newMenu->addAction(entry.text);
        // The entries die with the constructor, so the handlers hold copies of form and chip
        // instead of references to the array.
        const news::HeadlineForm form = entry.form;
        const news::HeadlineChip chip = entry.chip;
        connect(action, &QAction::triggered, this, [this, form, chip] { newItem(form, chip); });
    }
    newHeadlineButton->setMenu(newMenu);

    PreparedListLabels labels;
    labels.title = tr("헤드라인 목록 (%1)");
    labels.listToolTip = tr("한 번 누르면 그 헤드라인을 고치고 (송출 화면은 그대로), 두 번 누르면 그 헤드라인을 "
                            "내보냅니다. 끌어서 순서를 바꿉니다.");
    labels.pasteText = tr("붙여 넣기...");
    labels.pasteToolTip = tr("헤드라인을 한 줄에 하나씩 붙여 넣어 목록을 바꾸거나 끝에 더합니다 (\"4|글\" 순위, "
                             "\"@이름|발언\" 인용형, \"!|글\" 속보).");
    labels.fileToolTip = tr("헤드라인 목록을 파일(.zevoheadlines)로 저장하거나, 저장한 목록을 이 목록 끝에 "
                            "불러옵니다.");
    labels.saveText = tr("목록 저장...");
    labels.loadText = tr("목록 불러오기...");
    labels.previousText = tr("◀ 이전 헤드라인");
    labels.nextText = tr("다음 헤드라인 ▶");
    labels.showText = tr("이 헤드라인으로");
    labels.navigationToolTip = tr("목록의 이전 / 다음 헤드라인을 냅니다 (송출 중이면 바로 바뀝니다. 끝에서는 "
                                  "처음으로 돌아갑니다).");
    labels.showToolTip = tr("고른 헤드라인을 냅니다 (송출 중이면 바로 바뀝니다).");
    listPanel = new PreparedListPanel(labels, newHeadlineButton, this);
    listView = listPanel->findChild<QListWidget*>();
    nextButton = listPanel->button(QStringLiteral("next"));

    // The shape button: the edited headline's form and chip.
    shapeButton = new QToolButton(this);
    shapeButton->setPopupMode(QToolButton::InstantPopup);
    shapeButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    shapeButton->setIconSize(QSize(64, 36));
    shapeButton->setStyleSheet(kMenuStyle);
    shapeButton->setToolTip(tr("이 헤드라인의 형식(일반 / 인용형)과 칩(순위 · 주제 · 속보)"));
    auto* shapeMenu = new QMenu(shapeButton);
    shapeMenu->addSection(tr("형식"));
    auto* formGroup = new QActionGroup(shapeMenu);
    const QString formTexts[] = {tr("일반"), tr("인용형 (인물 + 발언)")};
    // The index is cast to HeadlineForm and compared with int(item.form) in refresh, so the texts
    // must stay in the order of the enum's values. The same holds for the chips below.
    for (int i = 0; i < 2; ++i) {
        QAction* action = shapeMenu->addAction(formTexts[i]);
        action->setCheckable(true);
        action->setData(i);
        formGroup->addAction(action);
        formActions.append(action);
        // touch must come before commitItem, as formItem ignores editedForm while its bit is
        // unset. The refresh afterwards sets the check marks and fields even when the commit
        // changed nothing.
        connect(action, &QAction::triggered, this, [this, i] {
            editedForm = news::HeadlineForm(i);
            touch(TouchForm);
            commitItem();
            refresh();
        });
    }
    shapeMenu->addSection(tr("칩"));
    auto* chipGroup = new QActionGroup(shapeMenu);
    const QString chipTexts[] = {tr("칩 없음"), tr("순위"), tr("주제 2줄"), tr("속보")};
    for (int i = 0; i < 4; ++i) {
        QAction* action = shapeMenu->addAction(chipTexts[i]);
        action->setCheckable(true);
        action->setData(i);
        chipGroup->addAction(action);
        chipActions.append(action);
        connect(action, &QAction::triggered, this, [this, i] {
            editedChip = news::HeadlineChip(i);
            touch(TouchChip);
            commitItem();
            refresh();
        });
    }
    shapeButton->setMenu(shapeMenu);

    auto* peopleButton = new QPushButton(tr("인물 목록..."), this);
    peopleButton->setObjectName(QStringLiteral("peopleButton"));
    // Push buttons in a dialog are auto-default in Qt, so Enter in a text field could press this
    // one; switched off, Enter is left to the default button that refresh chooses.
    peopleButton->setAutoDefault(false);
    connect(peopleButton, &QPushButton::clicked, this, [this] { NewsPeopleDialog::open(this->engine, this); });
    auto* inputSettingsButton = new QPushButton(tr("입력 설정..."), this);
    inputSettingsButton->setObjectName(QStringLiteral("inputSettingsButton"));
    inputSettingsButton->setAutoDefault(false);
    inputSettingsButton->setToolTip(tr("이 입력의 일반 설정 (이름, 색, 위치, 레이어 …)"));
    connect(inputSettingsButton, &QPushButton::clicked, this,
            [this] { newsgfxui::openInputSettings(this->inputKey, this); });

    // The frame has to exist before the tabs and boxes are built, since their fields register with
    // stagedBand. The struct itself is dropped at the end; Qt parents own the widgets, and the
    // pointers needed later are copied.
    EditorFrame frame = buildEditorFrame(this, listPanel, tr("모양"), shapeButton,
                                         {peopleButton, inputSettingsButton}, tr("새 헤드라인 버리기"));
    stagedBand = frame.stagedBand;
    finishRow = frame.finishRow;
    editingLabel = frame.editingLabel;
    previewLabel = frame.preview;
    warningsLabel = frame.warnings;
    liveNews = frame.liveNews;
    tabs = frame.tabs;

    liveNews->setTargetHint(tr("기사를 누르면 편집 중인 헤드라인의 글로 들어갑니다. 송출 중이면 [적용]을 눌러야 "
                               "나갑니다."));

    connect(listPanel, &PreparedListPanel::rowChosen, this, &NewsBarEditor::rowChosen);
    connect(listPanel, &PreparedListPanel::previousRequested, this,
            [this] { stepList(QStringLiteral("HeadlinePrevious")); });
    connect(listPanel, &PreparedListPanel::nextRequested, this, [this] { stepList(QStringLiteral("HeadlineNext")); });
    connect(listPanel, &PreparedListPanel::rowActivated, this, &NewsBarEditor::showItem);
    connect(listPanel, &PreparedListPanel::showRequested, this, &NewsBarEditor::showItem);
    // moveItem refreshes by itself when the move goes through. A refused move needs the refresh
    // here, because the settings and not the drag decide the order.
    connect(listPanel, &PreparedListPanel::moveRequested, this, [this](int from, int to) {
        if (!moveItem(from, to))
            refresh();
    });
    connect(listPanel, &PreparedListPanel::duplicateRequested, this, &NewsBarEditor::duplicateItem);
    connect(listPanel, &PreparedListPanel::removeRequested, this, [this] { removeItem(true); });
    connect(liveNews, &LiveNewsPanel::articleChosen, this, &NewsBarEditor::useArticle);
    connect(listPanel, &PreparedListPanel::pasteRequested, this, &NewsBarEditor::pasteDialog);
    connect(listPanel, &PreparedListPanel::saveListRequested, this, &NewsBarEditor::saveListFile);
    connect(listPanel, &PreparedListPanel::loadListRequested, this, &NewsBarEditor::loadListFile);

    stagedBand->apply->setToolTip(tr("기다리는 변경을 송출에 내보냅니다 (Enter)"));
    connect(stagedBand->apply, &QPushButton::clicked, this, &NewsBarEditor::applyStaged);
    connect(stagedBand->revert, &QPushButton::clicked, this, &NewsBarEditor::revertStaged);
    connect(stagedBand->discard, &QPushButton::clicked, this, &NewsBarEditor::discardDraft);
    connect(finishRow->addToList, &QPushButton::clicked, this, &NewsBarEditor::addToList);
    connect(finishRow->airNow, &QPushButton::clicked, this, &NewsBarEditor::airNow);
    // Qt tells the main Return key and the keypad's Enter key apart, so each needs a shortcut of
    // its own.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, &NewsBarEditor::shortcutApply);
    }

    // The content tab now; the others when chosen, or a turn each after the window opens.
    editorTabs = new EditorTabs(tabs);
    editorTabs->add(QStringLiteral("newsBarContentTab"), tr("내용"),
                    [this](QWidget* parent) { return buildContentTab(parent); });
    editorTabs->add(QStringLiteral("newsBarTemplateTab"), tr("템플릿"),
                    [this](QWidget* parent) { return buildTemplateTab(parent); });
    editorTabs->add(QStringLiteral("newsBarColourTab"), tr("색상"),
                    [this](QWidget* parent) { return buildColourTab(parent); });
    editorTabs->add(QStringLiteral("newsBarTickerTab"), tr("티커·시계·날씨"),
                    [this](QWidget* parent) { return buildTickerTab(parent); });
    // The first refresh below writes the headline and top band fields without testing for them, so
    // this tab has to be built by then. The ticker fields are guarded with isBuilt instead.
    editorTabs->build(ContentTab);

    frame.addRight(buildPlayBox(), 0);
    frame.addRight(buildOptionsBox(), 0);
    frame.right->insertStretch(frame.right->indexOf(warningsLabel), 1);

    connect(&engine, &Engine::stateChanged, this, &NewsBarEditor::refresh);
    connect(&engine, &Engine::inputsChanged, this, [this] {
        if (this->engine.input(this->inputKey))
            refresh();
        else
            close();
    });

    // built is connected only after this refresh, so the content tab is not filled twice; from
    // here on each page built later triggers a refresh that fills it.
    refresh();
    fitEditorToScreen(this, QSize(1180, 860));
    connect(editorTabs, &EditorTabs::built, this, &NewsBarEditor::refresh);
    editorTabs->start();
}

NewsBarEditor::~NewsBarEditor()
{
    // The children die after this body: a field that loses the focus then
    // must neither send nor refresh into controls already gone.
    updating = true;
    disconnect(&engine, nullptr, this, nullptr);
}

// --- building -----------------------------------------------------------------

bool NewsBarEditor::tabBuilt(Tab tab) const
{
    return editorTabs->isBuilt(tab);
}

void NewsBarEditor::finishTabs()
{
    editorTabs->finish();
}

QWidget* NewsBarEditor::buildContentTab(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(buildHeadlineBox(page));
    layout->addWidget(buildTopBandBox(page));
    layout->addStretch(1);
    return page;
}

QGroupBox* NewsBarEditor::buildHeadlineBox(QWidget* parent)
{
    headlineBox = new QGroupBox(tr("헤드라인"), parent);
    headlineBox->setObjectName(QStringLiteral("headlineItemBox"));
    auto* grid = new QGridLayout(headlineBox);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    textEdit = lineEdit(QStringLiteral("headlineText"), 32767, headlineBox);
    newsui::installTypography(textEdit, engine);
    grid->addWidget(new QLabel(tr("글"), headlineBox), 0, 0);
    grid->addWidget(textEdit, 0, 1, 1, 3);

    personCombo = new QComboBox(headlineBox);
    personCombo->setObjectName(QStringLiteral("headlinePerson"));
    grid->addWidget(new QLabel(tr("인물"), headlineBox), 1, 0);
    grid->addWidget(personCombo, 1, 1, 1, 3);

    auto* chipRow = new QHBoxLayout;
    rankLabel = new QLabel(tr("순위"), headlineBox);
    rankSpin = new QSpinBox(headlineBox);
    rankSpin->setObjectName(QStringLiteral("headlineRank"));
    // Headlines may carry ranks up to 999; a narrower box would clamp them.
    rankSpin->setRange(1, 999);
    topicLabel = new QLabel(tr("주제 2줄"), headlineBox);
    topicAEdit = lineEdit(QStringLiteral("topicA"), 4, headlineBox);
    topicBEdit = lineEdit(QStringLiteral("topicB"), 4, headlineBox);
    chipRow->addWidget(rankLabel);
    chipRow->addWidget(rankSpin);
    chipRow->addWidget(topicLabel);
    chipRow->addWidget(topicAEdit);
    chipRow->addWidget(topicBEdit);
    chipRow->addStretch(1);
    grid->addLayout(chipRow, 2, 1, 1, 3);

    linesCombo = new QComboBox(headlineBox);
    linesCombo->setObjectName(QStringLiteral("headlineLines"));
    linesCombo->addItem(tr("줄 자동"), 0);
    linesCombo->addItem(tr("1줄"), 1);
    linesCombo->addItem(tr("2줄"), 2);
    grid->addWidget(linesCombo, 3, 1);
    statusCombo = new QComboBox(headlineBox);
    statusCombo->setObjectName(QStringLiteral("headlineStatus"));
    statusCombo->addItem(tr("승인"), QStringLiteral("approved"));
    statusCombo->addItem(tr("초안 (송출 안 됨)"), QStringLiteral("draft"));
    grid->addWidget(statusCombo, 3, 3);

    // activated comes only from the operator's choice, not from setCurrentIndex, so refreshing the
    // box marks nothing. A choice is complete at once and is committed without waiting for the
    // focus to leave.
    connect(personCombo, &QComboBox::activated, this, [this] {
        touch(TouchPerson);
        commitItem();
    });
    connect(linesCombo, &QComboBox::activated, this, [this] {
        touch(TouchLines);
        commitItem();
    });
    connect(statusCombo, &QComboBox::activated, this, [this] {
        touch(TouchStatus);
        commitItem();
    });
    // The bit is set first, because refreshTyped reads the text through formItem, which skips
    // unmarked fields. Nothing is sent per keystroke; the commit waits for editingFinished.
    connect(textEdit, &QLineEdit::textEdited, this, [this] {
        touch(TouchText);
        refreshTyped();
    });
    connect(topicAEdit, &QLineEdit::textEdited, this, [this] { touch(TouchTopic); });
    connect(topicBEdit, &QLineEdit::textEdited, this, [this] { touch(TouchTopic); });
    // Unlike textEdited, valueChanged also fires when refresh calls setValue; touch drops that
    // because updating is set then.
    connect(rankSpin, &QSpinBox::valueChanged, this, [this] { touch(TouchRank); });
    // These fields and the rank box share commitItem, so leaving one also sends whatever else is
    // still marked on the same headline.
    for (QLineEdit* edit : {textEdit, topicAEdit, topicBEdit})
        connect(edit, &QLineEdit::editingFinished, this, &NewsBarEditor::commitItem);
    connect(rankSpin, &QSpinBox::editingFinished, this, &NewsBarEditor::commitItem);
    for (QLineEdit* edit : {textEdit, topicAEdit, topicBEdit})
        stagedBand->watch(edit);
    stagedBand->watch(rankSpin);
    return headlineBox;
}

// These fields belong to the bar and not to a headline, so they skip touched_ and commitItem: each
// text goes to its own engine function when the field is finished, the check box as a one-key
// patch.
QGroupBox* NewsBarEditor::buildTopBandBox(QWidget* parent)
{
    auto* box = new QGroupBox(tr("상단 띠"), parent);
    box->setObjectName(QStringLiteral("newsBarTopBandBox"));
    auto* grid = new QGridLayout(box);
    programBugEdit = lineEdit(QStringLiteral("programBug"), 20, box, tr("프로그램 이름"));
    channelBugEdit = lineEdit(QStringLiteral("channelBug"), 12, box);
    liveChipCheck = new QCheckBox(tr("LIVE 칩"), box);
    topicEdit = lineEdit(QStringLiteral("topic"), 24, box, tr("‘핵심어’ 서술 (16자 권장)"));
    newsui::installTypography(topicEdit, engine);
    grid->addWidget(new QLabel(tr("프로그램 버그"), box), 0, 0);
    grid->addWidget(programBugEdit, 0, 1);
    grid->addWidget(new QLabel(tr("채널 버그"), box), 0, 2);
    grid->addWidget(channelBugEdit, 0, 3);
    grid->addWidget(liveChipCheck, 0, 4);
    grid->addWidget(new QLabel(tr("주제 태그"), box), 1, 0);
    grid->addWidget(topicEdit, 1, 1, 1, 4);

    connect(programBugEdit, &QLineEdit::editingFinished, this,
            [this] { sendFieldText(QStringLiteral("ProgramBugSet"), programBugEdit); });
    connect(channelBugEdit, &QLineEdit::editingFinished, this,
            [this] { sendFieldText(QStringLiteral("ChannelBugSet"), channelBugEdit); });
    connect(topicEdit, &QLineEdit::editingFinished, this,
            [this] { sendFieldText(QStringLiteral("TopicSet"), topicEdit); });
    connect(liveChipCheck, &QCheckBox::clicked, this,
            [this](bool checked) { patch(QJsonObject{{QStringLiteral("liveChip"), checked}}); });
    for (QLineEdit* edit : {programBugEdit, channelBugEdit, topicEdit})
        stagedBand->watch(edit);
    return box;
}

QGroupBox* NewsBarEditor::buildPlayBox()
{
    auto* box = new QGroupBox(tr("헤드라인 송출"), this);
    box->setObjectName(QStringLiteral("newsBarPlayBox"));
    auto* layout = new QVBoxLayout(box);
    auto* buttons = new QHBoxLayout;
    inOutButton = new QPushButton(tr("빼기"), box);
    inOutButton->setObjectName(QStringLiteral("headlineInOut"));
    inOutButton->setAutoDefault(false);
    breakingButton = new QPushButton(tr("속보"), box);
    breakingButton->setObjectName(QStringLiteral("headlineBreaking"));
    breakingButton->setCheckable(true);
    breakingButton->setAutoDefault(false);
    buttons->addWidget(inOutButton);
    buttons->addWidget(breakingButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    auto* next = new QHBoxLayout;
    next->addWidget(new QLabel(tr("다음 헤드라인으로 넣기"), box));
    nextHeadlineEdit = new QLineEdit(box);
    nextHeadlineEdit->setObjectName(QStringLiteral("nextHeadline"));
    nextHeadlineEdit->setPlaceholderText(tr("입력하고 Enter: 지금 헤드라인 바로 다음에 들어갑니다"));
    newsui::installTypography(nextHeadlineEdit, engine);
    // Enter is caught in eventFilter, so that it inserts the text and does not reach the dialog,
    // where it would press the default button.
    nextHeadlineEdit->installEventFilter(this);
    next->addWidget(nextHeadlineEdit, 1);
    layout->addLayout(next);

    connect(inOutButton, &QPushButton::clicked, this, [this] { run(QStringLiteral("HeadlineInOut"), QString()); });
    connect(breakingButton, &QPushButton::clicked, this,
            [this] { run(QStringLiteral("HeadlineBreakingOnOff"), QString()); });
    return box;
}

QGroupBox* NewsBarEditor::buildOptionsBox()
{
    auto* box = new QGroupBox(tr("설정"), this);
    box->setObjectName(QStringLiteral("newsBarOptionsBox"));
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    compositionCombo = new QComboBox(box);
    compositionCombo->setObjectName(QStringLiteral("newsBarComposition"));
    // refresh finds the entry by this data through compositionId, so the strings must match its
    // ids; an id not found shows the first entry.
    compositionCombo->addItem(tr("헤드라인+티커"), QStringLiteral("both"));
    compositionCombo->addItem(tr("헤드라인만"), QStringLiteral("headline"));
    compositionCombo->addItem(tr("티커만"), QStringLiteral("ticker"));
    compositionCombo->setToolTip(tr("헤드라인만 / 티커만인 뉴스 바 두 개를 오버레이 둘에 올리면 따로 넣고 뺄 수 "
                                    "있습니다. 둘 다 보이면 붙습니다."));
    grid->addWidget(new QLabel(tr("구성"), box), 0, 0);
    grid->addWidget(compositionCombo, 0, 1);
    auto* parts = new QHBoxLayout;
    topPartCheck = new QCheckBox(tr("상단 띠"), box);
    headlinePartCheck = new QCheckBox(tr("헤드라인"), box);
    tickerPartCheck = new QCheckBox(tr("티커"), box);
    parts->addWidget(topPartCheck);
    parts->addWidget(headlinePartCheck);
    parts->addWidget(tickerPartCheck);
    parts->addStretch(1);
    grid->addLayout(parts, 1, 0, 1, 2);
    quoteHidesCheck = new QCheckBox(tr("인용 중 헤드라인 숨김"), box);
    grid->addWidget(quoteHidesCheck, 2, 0, 1, 2);
    animationsCheck = new QCheckBox(tr("애니메이션"), box);
    grid->addWidget(animationsCheck, 3, 0, 1, 2);
    autoCheck = new QCheckBox(tr("자동 넘김"), box);
    grid->addWidget(autoCheck, 4, 0);
    autoSecondsSpin = new QSpinBox(box);
    autoSecondsSpin->setObjectName(QStringLiteral("autoSeconds"));
    autoSecondsSpin->setRange(2, 600);
    autoSecondsSpin->setSuffix(tr(" 초"));
    grid->addWidget(autoSecondsSpin, 4, 1);
    auto* note = new QLabel(tr("헤드라인은 발언 자막이 뜨면 왼쪽 위로 접히고, 수어 창이 켜지면 좁아집니다 (그래픽 "
                               "조정기). 넘치는 글은 미리보기에만 빨간 테두리로 알립니다."),
                            box);
    note->setObjectName(QStringLiteral("newsBarNote"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #8b949e;"));
    grid->addWidget(note, 5, 0, 1, 2);

    connect(compositionCombo, &QComboBox::activated, this, [this] {
        if (!updating)
            run(QStringLiteral("NewsBarComposition"), compositionCombo->currentData().toString());
    });
    for (QCheckBox* part : {topPartCheck, headlinePartCheck, tickerPartCheck})
        connect(part, &QCheckBox::clicked, this, &NewsBarEditor::sendParts);
    connectPatchToggle(quoteHidesCheck,
                       [](bool on) { return QJsonObject{{QStringLiteral("quoteHidesHeadline"), on}}; });
    connectPatchToggle(animationsCheck, [](bool on) { return QJsonObject{{QStringLiteral("animations"), on}}; });
    connectPatchToggle(autoCheck, [](bool on) { return QJsonObject{{QStringLiteral("auto"), on}}; });
    // Sent on editingFinished and not on valueChanged, so typing 120 does not send 12 on the way.
    connect(autoSecondsSpin, &QSpinBox::editingFinished, this,
            [this] { patch(QJsonObject{{QStringLiteral("autoSeconds"), autoSecondsSpin->value()}}); });
    stagedBand->watch(autoSecondsSpin);
    return box;
}

void NewsBarEditor::connectPatchToggle(QCheckBox* box, std::function<QJsonObject(bool)> maker)
{
    connect(box, &QCheckBox::clicked, this, [this, maker = std::move(maker)](bool checked) { patch(maker(checked)); });
}

void NewsBarEditor::sendParts()
{
    patch(QJsonObject{{QStringLiteral("parts"), QJsonObject{{QStringLiteral("top"), topPartCheck->isChecked()},
                                                            {QStringLiteral("headline"), headlinePartCheck->isChecked()},
                                                            {QStringLiteral("ticker"), tickerPartCheck->isChecked()}}}});
}

void NewsBarEditor::sendFieldText(const QString& function, QLineEdit* edit)
{
    if (updating)
        return;
    run(function, edit->text());
}

// Each kind of change has its own bit, and callers may pass several joined, as chooseShape does. A
// bit stays set until refresh has written the stored value back into its control.
void NewsBarEditor::touch(unsigned field)
{
    if (!updating)
        touched_ |= field;
}

// --- slots of the list --------------------------------------------------------

void NewsBarEditor::rowChosen(int row)
{
    // Row changes made while refresh runs come from the code and not from the operator, and must
    // not switch the edited headline.
    if (updating)
        return;
    if (listPanel->isNewRow(row))
        editDraft();
    else
        editRow(row);
}

void NewsBarEditor::stepList(const QString& function)
{
    // Typed text is saved on the headline it was typed for before the step. With editedRow at -1
    // the editor then follows the current headline, whichever one the engine has moved to.
    commitItem();
    editedRow = -1;
    run(function, QString());
    refresh();
}

void NewsBarEditor::newItem(news::HeadlineForm form, news::HeadlineChip chip)
{
    commitItem();
    if (!engine.input(inputKey))
        return;
    // A new headline typed and not in the list yet is not thrown away
    // without a word: the same question as on closing the window.
    if (draft && isVisible()) {
        // A draft that still equals an empty headline with the same form, chip and preset rank
        // holds nothing of the operator's and is replaced without a question. Answering Cancel, or
        // an addition that fails, keeps the old draft and makes no new one.
        news::HeadlineItem untouched;
        untouched.form = draft->form;
        untouched.chip = draft->chip;
        untouched.rank = draft->rank;
        if (!(*draft == untouched) && !confirmLeave())
            return;
    }
    news::HeadlineItem item;
    item.form = form;
    item.chip = chip;
    if (chip == news::HeadlineChip::Rank) {
        // The new rank follows the highest one in the list: ranks 1, 2 and 5 give 6, and a list
        // without ranked headlines gives 1. Gaps are not filled.
        int highest = 0;
        for (const news::HeadlineItem& listed : shownBar().items) {
            if (listed.chip == news::HeadlineChip::Rank)
                highest = std::max(highest, listed.rank);
        }
        item.rank = highest + 1;
    }
    draft = item;
    editingDraft = true;
    statusMessage.clear();
    // reloadItem makes refresh overwrite even the field that has the focus, so text of the
    // headline left behind does not stay in the form.
    reloadItem = true;
    refresh();
    textEdit->setFocus();
}

void NewsBarEditor::chooseShape(news::HeadlineForm form, news::HeadlineChip chip)
{
    editedForm = form;
    editedChip = chip;
    touch(TouchForm | TouchChip);
    commitItem();
    refresh();
}

void NewsBarEditor::editRow(int row)
{
    // The controls still hold the old headline, and editedIndex still points to it. Changing
    // editedRow before the commit would write the typed text onto the newly chosen row.
    commitItem();
    editingDraft = false;
    editedRow = row;
    reloadItem = true;
    statusMessage.clear();
    refresh();
}

void NewsBarEditor::editDraft()
{
    if (!draft)
        return;
    // The row edited so far is saved before the draft takes over the form; while the draft is
    // shown, commitItem changes nothing else.
    commitItem();
    editingDraft = true;
    reloadItem = true;
    refresh();
}

void NewsBarEditor::useArticle(const news::LiveArticle& article)
{
    if (!draftShown() && shownBar().items.isEmpty())
        newItem(editedForm, editedChip);
    // setText does not emit textEdited, so the bit is set by hand; without it commitItem would
    // find nothing changed and the title would not reach the headline.
    textEdit->setText(article.title);
    touch(TouchText);
    commitItem();
    if (tabs)
        tabs->setCurrentIndex(0);
    liveNews->flash(tr("헤드라인 글에 넣었습니다: %1").arg(elidedArticleTitle(article.title)), 4000);
}

void NewsBarEditor::showItem(int row)
{
    if (row < 0 || listPanel->isNewRow(row))
        return;
    commitItem();
    // Cleared before the call, so that refreshes during it already follow the current headline.
    // HeadlineSelect counts from 1: row 0 is sent as "1".
    editedRow = -1;
    editingDraft = false;
    run(QStringLiteral("HeadlineSelect"), QString::number(row + 1));
    reloadItem = true;
    refresh();
}

bool NewsBarEditor::moveItem(int from, int to)
{
    commitItem();
    const news::NewsBarSettings bar = shownBar();
    QList<news::HeadlineItem> items = bar.items;
    if (from == to || from < 0 || to < 0 || from >= items.size() || to >= items.size())
        return false;
    // The current headline is remembered by id, because its index changes when a row moves past
    // it. The checks above have ruled out an empty list, so clampedCurrent gives a valid index
    // here.
    const QString currentId = items.at(clampedCurrent(bar)).id;
    items.move(from, to);
    int current = bar.current;
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).id == currentId)
            current = i;
    }
    // The edited row follows its headline. It is worked out before sending:
    // the refreshes the engine's changes run meanwhile may reset it.
    int edited = editedRow;
    // Example with row 3 edited: moving 1 to 4 makes it 2, moving 4 to 1 makes it 4, and moving 3
    // itself to 0 makes it 0. A move on one side of it, such as 0 to 2, changes nothing, and -1
    // stays -1.
    if (editedRow == from)
        edited = to;
    else if (editedRow >= 0 && from < editedRow && to >= editedRow)
        --edited;
    else if (editedRow >= 0 && from > editedRow && to <= editedRow)
        ++edited;
    if (!sendItems(items, current))
        return false;
    editedRow = edited;
    reloadItem = true;
    refresh();
    return true;
}

bool NewsBarEditor::duplicateItem(int row)
{
    commitItem();
    const news::NewsBarSettings bar = shownBar();
    QList<news::HeadlineItem> items = bar.items;
    if (row < 0 || row >= items.size())
        return false;
    news::HeadlineItem copy = items.at(row);
    copy.id = news::newHeadlineId(items);
    items.insert(row + 1, copy);
    // The current index grows by one only when the copy lands in front of it: with current 2,
    // duplicating row 0 gives 3, while duplicating row 2 puts the copy behind and keeps 2. A
    // negative index goes on as -1, which sendItems leaves out.
    const int current = bar.current < 0 ? -1 : bar.current + (row < bar.current ? 1 : 0);
    if (!sendItems(items, current))
        return false;
    editingDraft = false;
    editedRow = row + 1;
    reloadItem = true;
    refresh();
    return true;
}

bool NewsBarEditor::removeItem(bool ask)
{
    commitItem();
    const int row = listPanel->currentRow();
    if (listPanel->isNewRow(row)) {
        discardDraft();
        return true;
    }
    const news::NewsBarSettings& bar = shownBar();
    if (row < 0 || row >= bar.items.size())
        return false;
    // The question is limited to the current headline of a bar on air; other rows go without one.
    // removeAsk_, when set, answers in place of the message box.
    if (ask && row == bar.current && onAirNow()) {
        const QString text = tr("지금 송출 중인 헤드라인을 지울까요? [적용]을 누르면 다음 헤드라인이 화면에 나갑니다.");
        if (!(removeAsk_ ? removeAsk_ : askYesNo)(this, windowTitle(), text))
            return false;
    }
    // Reset before the call, as the rows behind the removed one move up and an old index would
    // point to a different headline.
    editedRow = -1;
    const bool ok = callForInput(engine, QStringLiteral("HeadlineRemove"), inputKey, QString::number(row + 1)).ok;
    reloadItem = true;
    refresh();
    return ok;
}

void NewsBarEditor::insertNextHeadline()
{
    const QString text = nextHeadlineEdit->text().trimmed();
    if (text.isEmpty())
        return;
    run(QStringLiteral("HeadlineInsertNext"), text);
    nextHeadlineEdit->clear();
}

// --- state ----------------------------------------------------------------------

bool NewsBarEditor::onAirNow() const
{
    return news::newsPlacement(engine, inputKey).onProgram;
}

bool NewsBarEditor::staged() const
{
    return news::newsBarStaged(engine, inputKey) != nullptr;
}

const news::NewsBarSettings& NewsBarEditor::shownBar() const
{
    // Staged settings win, so edits made on air build on those already waiting. The reference
    // points into data the engine holds, so a caller that sends and still needs the old values
    // must take a copy first, as airNow and moveItem do.
    if (const news::NewsBarSettings* s = news::newsBarStaged(engine, inputKey))
        return *s;
    if (const InputItem* input = engine.input(inputKey))
        return input->newsBar;
    static const news::NewsBarSettings none;
    return none;
}

int NewsBarEditor::editedIndex() const
{
    // The draft comes first, then the chosen row, then the current headline. A row past the end
    // falls back to the current one: with three items, row 5 and current 1, the answer is 1.
    if (draftShown())
        return -1;
    const news::NewsBarSettings& bar = shownBar();
    if (bar.items.isEmpty())
        return -1;
    if (editedRow >= 0 && editedRow < bar.items.size())
        return editedRow;
    return clampedCurrent(bar);
}

news::HeadlineItem NewsBarEditor::formItem(const news::HeadlineItem& base) const
{
    // Only what the operator changed goes over the stored headline: the
    // controls clamp what they show (ranks, lines, unknown people, long
    // topics), and merely viewing a headline must not rewrite it.
    news::HeadlineItem item = base;
    // Form comes before the person, and chip before rank and topic, because the later blocks read
    // item.form and item.chip. Example: a Rank headline with rank 3 switched to Topic has only
    // TouchChip set, and gets rank 0 and the texts of the two topic fields.
    const unsigned t = touched_;
    if (t & TouchForm)
        item.form = editedForm;
    if (t & TouchText)
        item.text = textEdit->text();
    if (t & (TouchForm | TouchPerson)) {
        if (item.form == news::HeadlineForm::Quote) {
            // A listed person replaces a free name. The entry for a direct name has an empty id,
            // so the stored name stays then; a plain headline loses both.
            item.person = personCombo->currentData().toString();
            if (!item.person.isEmpty())
                item.name.clear();
        } else {
            item.person.clear();
            item.name.clear();
        }
    }
    if (t & TouchChip)
        item.chip = editedChip;
    if (t & (TouchChip | TouchRank))
        item.rank = item.chip == news::HeadlineChip::Rank ? rankSpin->value() : 0;
    if (t & (TouchChip | TouchTopic)) {
        if (item.chip == news::HeadlineChip::Topic)
            item.topic = {topicAEdit->text(), topicBEdit->text()};
        else
            item.topic = {};
    }
    if (t & TouchLines)
        item.lines = linesCombo->currentData().toInt();
    if (t & TouchStatus)
        item.approved = statusCombo->currentData().toString() != QLatin1String("draft");
    return item;
}

// --- sending --------------------------------------------------------------------

void NewsBarEditor::run(const QString& function, const QString& value, const QString& selectedIndex)
{
    callForInput(engine, function, inputKey, value, QString(), selectedIndex);
}

void NewsBarEditor::runNamed(const QString& function, const QString& value, const QString& selectedName)
{
    callForInput(engine, function, inputKey, value, selectedName);
}

void NewsBarEditor::patch(const QJsonObject& object)
{
    if (updating)
        return;
    run(QStringLiteral("NewsBarSet"), compactJson(object));
}

// Edits, insertions and moves send the complete list, not the difference. A negative current
// leaves the key out, and the object then says nothing about which headline is current. False
// means that the engine refused or that refresh is running; callers then keep their draft and row
// as they are.
bool NewsBarEditor::sendItems(const QList<news::HeadlineItem>& items, int current)
{
    if (updating)
        return false;
    QJsonArray array;
    for (const news::HeadlineItem& item : items)
        array.append(news::headlineItemToJson(item));
    QJsonObject object{{QStringLiteral("items"), array}};
    if (current >= 0)
        object.insert(QStringLiteral("current"), current);
    return callForInput(engine, QStringLiteral("NewsBarSet"), inputKey, compactJson(object)).ok;
}

// Runs before many actions and whenever a headline field is finished, so it must do nothing when
// nothing changed: the form is laid over the stored headline, and an equal result is not sent. A
// draft is updated in place and does not reach the engine from here; a listed headline goes out
// with the whole list, without a current index.
void NewsBarEditor::commitItem()
{
    if (updating)
        return;
    if (draftShown()) {
        const news::HeadlineItem item = formItem(*draft);
        if (!(item == *draft)) {
            *draft = item;
            refresh();
        }
        return;
    }
    if (!engine.input(inputKey))
        return;
    const news::NewsBarSettings& bar = shownBar();
    const int index = editedIndex();
    if (index < 0)
        return;
    const news::HeadlineItem item = formItem(bar.items.at(index));
    if (item == bar.items.at(index))
        return;
    QList<news::HeadlineItem> items = bar.items;
    items[index] = item;
    sendItems(items, -1);
}

// --- finishing ------------------------------------------------------------------

void NewsBarEditor::addToList()
{
    commitItem();
    // A blank text stays a draft. A headline not approved may still go into the list, though
    // airNow refuses it.
    if (!draftShown() || draft->text.trimmed().isEmpty())
        return;
    const bool onAir = onAirNow();
    QList<news::HeadlineItem> items = shownBar().items;
    news::HeadlineItem item = *draft;
    item.id = news::newHeadlineId(items);
    items.append(item);
    if (sendItems(items, -1)) {
        // The draft is dropped only after the engine took the list, so a refusal loses nothing.
        // With four headlines before, the new one is edited at index 4 and reported as number 5.
        draft.reset();
        editingDraft = false;
        editedRow = int(items.size()) - 1;
        statusMessage = onAir ? tr("목록 %1번에 넣었습니다. 송출 중이라 [적용]을 누르면 목록에 들어갑니다 (송출 "
                                   "화면은 그대로).")
                                    .arg(items.size())
                              : tr("목록 %1번에 넣었습니다. 송출 화면은 그대로입니다.").arg(items.size());
        reloadItem = true;
    } else {
        statusMessage = tr("넣지 못했습니다.");
    }
    refresh();
}

// Makes the shown headline the current one, staged changes included, by one of two paths. A draft
// is inserted behind the current headline, applied when on air, and then selected. For a listed
// row, staged changes are applied first, and the row is selected unless it is current already. On
// air, a headline that is out is also brought in.
void NewsBarEditor::airNow()
{
    commitItem();
    const InputItem* input = engine.input(inputKey);
    if (!input)
        return;
    const bool onAir = onAirNow();
    const bool wasStaged = staged();
    const news::NewsBarSettings bar = shownBar();
    int number = 0;
    if (draftShown()) {
        if (draft->text.trimmed().isEmpty() || !draft->approved)
            return;
        // Example: with current 2 the draft goes to index 3 and is selected as "4"; in an empty
        // list it goes to 0 and is selected as "1".
        const int place = bar.items.isEmpty() ? 0 : clampedCurrent(bar) + 1;
        QList<news::HeadlineItem> items = bar.items;
        news::HeadlineItem item = *draft;
        item.id = news::newHeadlineId(items);
        items.insert(place, item);
        if (!sendItems(items, -1)) {
            statusMessage = tr("넣지 못했습니다.");
            refresh();
            return;
        }
        draft.reset();
        editingDraft = false;
        // On air the longer list is only staged, so it has to be applied before HeadlineSelect can
        // count to the new row.
        if (onAir)
            run(QStringLiteral("NewsBarApply"), QString());
        run(QStringLiteral("HeadlineSelect"), QString::number(place + 1));
        number = place + 1;
    } else {
        if (bar.items.isEmpty())
            return;
        const int current = clampedCurrent(bar);
        const int row = editedRow >= 0 && editedRow < bar.items.size() ? editedRow : current;
        if (!bar.items.at(row).approved)
            return;
        // A current headline taken off the screen counts as work to do. Without this case the
        // button would do nothing for a row that is already current with nothing staged, and could
        // not bring the headline back in.
        const bool out = onAir && !input->newsBar.headlineIn;
        if (row == bar.current && !wasStaged && !out)
            return;
        if (wasStaged)
            run(QStringLiteral("NewsBarApply"), QString());
        if (row != bar.current)
            run(QStringLiteral("HeadlineSelect"), QString::number(row + 1));
        number = row + 1;
    }
    if (onAir) {
        // The input is looked up again, as the calls above may have changed headlineIn; HeadlineIn
        // runs only if the headline is still out.
        const InputItem* now = engine.input(inputKey);
        if (now && !now->newsBar.headlineIn)
            run(QStringLiteral("HeadlineIn"), QString());
        statusMessage = tr("%1번 헤드라인을 송출했습니다.").arg(number);
    } else {
        statusMessage = tr("송출 중이 아니어서 %1번을 지금 헤드라인으로 했습니다 (송출 화면은 그대로).").arg(number);
    }
    editedRow = -1;
    reloadItem = true;
    refresh();
}

void NewsBarEditor::applyStaged()
{
    // commitTyped finishes the field being typed in, commitItem catches marked changes of the
    // headline, and only then is the staged version applied. With Apply first, the last words
    // typed would stay behind as a new staged change.
    stagedBand->commitTyped();
    commitItem();
    run(QStringLiteral("NewsBarApply"), QString());
}

void NewsBarEditor::revertStaged()
{
    // Set before the call, because a refresh run by the engine's change must already overwrite the
    // focused field; otherwise the text just reverted would stay in it.
    reloadItem = true;
    run(QStringLiteral("NewsBarRevert"), QString());
    refresh();
}

void NewsBarEditor::discardDraft()
{
    if (!draft)
        return;
    draft.reset();
    editingDraft = false;
    reloadItem = true;
    statusMessage = tr("새 헤드라인을 버렸습니다. 송출 화면과 목록은 그대로입니다.");
    refresh();
}

void NewsBarEditor::shortcutApply()
{
    // The text being typed goes out too: committed on air, it is staged first.
    if (onAirNow())
        stagedBand->commitTyped();
    // Checked after the commit, since that may be what staged something; with nothing staged the
    // shortcut does nothing.
    if (staged())
        applyStaged();
}

bool NewsBarEditor::confirmLeave()
{
    if (!draft || !isVisible())
        return true;
    const LeaveAnswer answer = (leaveAsk_ ? leaveAsk_ : askLeave)(
        this, windowTitle(), tr("새 헤드라인이 아직 목록에 없습니다. 목록에 넣을까요?"));
    // addToList may refuse, for example on a blank text; the draft then remains, settleDraft
    // returns false and the window stays open.
    return settleDraft(answer, draft, editingDraft, [this] { addToList(); });
}

void NewsBarEditor::closeEvent(QCloseEvent* event)
{
    // QDialog's closeEvent calls reject on a visible dialog, which runs confirmLeave again. That
    // brings no second question, because for a visible window a true result means the draft is
    // gone.
    if (confirmLeave())
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void NewsBarEditor::reject()
{
    // Escape comes here without a close event, so the question is needed in both places.
    if (confirmLeave())
        QDialog::reject();
}

bool NewsBarEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the key event here, so that it neither finishes the field nor reaches
    // the dialog's default button.
    if (watched == nextHeadlineEdit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            insertNextHeadline();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QPushButton* NewsBarEditor::airNowButton() const { return finishRow->airNow; }
QPushButton* NewsBarEditor::addToListButton() const { return finishRow->addToList; }
QLabel* NewsBarEditor::finishHint() const { return finishRow->hint; }
QLabel* NewsBarEditor::onAirLabel() const { return stagedBand->text; }
QPushButton* NewsBarEditor::applyButton() const { return stagedBand->apply; }
QPushButton* NewsBarEditor::revertButton() const { return stagedBand->revert; }

// --- refreshing -------------------------------------------------------------------

void NewsBarEditor::refresh()
{
    // A refresh asked for while one is running is dropped, which also ends any loop from a
    // control's signal back into refresh. A missing input, or one of another type, leaves the
    // window as it is.
    const InputItem* input = engine.input(inputKey);
    if (!input || input->type != InputType::NewsBar || updating)
        return;
    // From here to the end there must be no early return: with updating left set, the editor would
    // neither commit edits nor refresh again.
    updating = true;
    const news::NewsBarSettings* stagedSettings = news::newsBarStaged(engine, inputKey);
    const bool isStaged = stagedSettings != nullptr;
    const bool onAir = onAirNow();
    const news::NewsBarSettings& bar = isStaged ? *stagedSettings : input->newsBar;
    // An edited row that has become the current one is turned into -1, so that the editor follows
    // the current headline from then on; a row past the end is dropped the same way.
    if (editedRow >= bar.items.size() || editedRow == bar.current)
        editedRow = -1;
    // Taken and cleared at once, so the forced reload holds for this pass only.
    const bool force = reloadItem;
    reloadItem = false;

    const bool draftMode = draftShown();
    const int shownIndex = editedIndex();
    const bool rowShown = !draftMode && shownIndex != -1;
    // Example: off air with nothing staged, current 0 and row 2 edited. aside and listEdit are
    // both true, the band speaks of headline 3 and Apply is hidden, as edits go straight into the
    // list. The same row on air has listEdit false, because its edits wait for Apply.
    const bool aside = rowShown && shownIndex != bar.current;
    const bool listEdit = draftMode || (aside && !onAir && !isStaged);

    // Staged band.
    stagedBand->setVisible(onAir || isStaged || draftMode || aside);
    if (draftMode)
        stagedBand->text->setText(tr("새 헤드라인 (아직 목록에 없음): [바로 송출] 또는 [목록에 넣기]로 마칩니다. 그 "
                                     "전에는 송출 화면도 목록도 그대로입니다."));
    else if (listEdit)
        stagedBand->text->setText(tr("%1번 헤드라인을 고치는 중: 고친 것은 목록에 바로 저장되고, 지금 헤드라인은 "
                                     "그대로입니다.")
                                      .arg(shownIndex + 1));
    else if (isStaged)
        stagedBand->text->setText(tr("송출 중 · 변경 대기: 표시한 칸이 [적용] (Enter)을 누르면 나갑니다. 미리보기에 "
                                     "적용될 모습이 보입니다."));
    else
        stagedBand->text->setText(tr("송출 중: 고치는 내용은 바로 나가지 않고 [적용]을 기다립니다."));
    stagedBand->setMode(listEdit ? EditorStagedBand::OffAir
                                 : isStaged ? EditorStagedBand::Pending : EditorStagedBand::OnAir);
    stagedBand->apply->setVisible(!listEdit);
    stagedBand->revert->setVisible(!listEdit);
    stagedBand->setApplyState(isStaged, !listEdit && (onAir || isStaged));
    stagedBand->revert->setEnabled(isStaged);
    // Enter presses Apply while something is staged. With nothing staged it presses the
    // next-headline button, except while a draft is shown: then neither is the default, so Enter
    // in the draft's text does not move the bar on.
    stagedBand->apply->setDefault(isStaged);
    stagedBand->discard->setVisible(draftMode);
    if (nextButton)
        nextButton->setDefault(!draftMode && !isStaged);

    setWindowTitle(tr("뉴스 바 편집 - %1").arg(input->title));
    editingLabel->setText(draftMode ? tr("새 헤드라인")
                                    : rowShown ? tr("%1번 헤드라인").arg(shownIndex + 1) : tr("헤드라인 없음"));
    editingLabel->setStyleSheet(draftMode || aside ? QStringLiteral("color: #58a6ff;")
                                : rowShown && onAir ? QStringLiteral("color: #ff7b72;")
                                                    : QString());

    refreshList(bar, onAir);

    inOutButton->setText(bar.headlineIn ? tr("빼기") : tr("넣기"));
    breakingButton->setChecked(bar.breaking);

    // The form item.
    news::HeadlineItem item;
    if (draftMode)
        item = *draft;
    else if (rowShown)
        item = bar.items.at(shownIndex);
    headlineBox->setEnabled(draftMode || rowShown);
    shapeButton->setEnabled(draftMode || rowShown);
    editedForm = item.form;
    editedChip = item.chip;
    for (QAction* action : std::as_const(formActions))
        action->setChecked(action->data().toInt() == int(item.form));
    for (QAction* action : std::as_const(chipActions))
        action->setChecked(action->data().toInt() == int(item.chip));
    // shapeText gets a copy marked as approved, so the button reads the same for a headline still
    // in draft status as for an approved one.
    news::HeadlineItem approved = item;
    approved.approved = true;
    shapeButton->setText(shapeText(approved) + QStringLiteral("  ▾"));

    // The people are read anew on each pass, but not while the operator has the list open, as
    // clearing it would take the entries away. A person no longer known shows as entry 0;
    // unmarked, that does not reach the headline.
    if (!personCombo->view()->isVisible()) {
        personCombo->clear();
        personCombo->addItem(tr("(이름 직접)"), QString());
        for (const news::Person& person : newsui::production(engine).people)
            personCombo->addItem(person.name, person.id);
        const int found = personCombo->findData(item.person);
        personCombo->setCurrentIndex(found < 0 ? 0 : found);
        touched_ &= ~TouchPerson;
    }
    personCombo->setEnabled(item.form == news::HeadlineForm::Quote);

    // A field skipped because it has the focus keeps its bit along with its typed text, so a
    // refresh caused by something else loses nothing that still waits for a commit.
    if (fillField(textEdit, item.text, force))
        touched_ &= ~TouchText;
    // The box starts at 1, so a headline without a rank, stored as 0, is shown as 1; as the bit is
    // cleared, that 1 is not written back.
    if (force || !rankSpin->hasFocus()) {
        rankSpin->setValue(item.rank < 2 ? 1 : item.rank);
        touched_ &= ~TouchRank;
    }
    // Both are filled before the test: inside one condition, a skipped first field would keep the
    // second from being filled. The shared bit is cleared only when both were written.
    const bool topicA = fillField(topicAEdit, item.topic[0], force);
    const bool topicB = fillField(topicBEdit, item.topic[1], force);
    if (topicA && topicB)
        touched_ &= ~TouchTopic;
    rankLabel->setVisible(item.chip == news::HeadlineChip::Rank);
    rankSpin->setVisible(item.chip == news::HeadlineChip::Rank);
    for (QWidget* w : {static_cast<QWidget*>(topicLabel), static_cast<QWidget*>(topicAEdit),
                       static_cast<QWidget*>(topicBEdit)})
        w->setVisible(item.chip == news::HeadlineChip::Topic);
    // The stored line count is also the index of the entry. A 3, for example, is shown as the
    // entry for 2 and stays 3 in the headline until the operator picks an entry.
    linesCombo->setCurrentIndex(std::clamp(item.lines, 0, 2));
    statusCombo->setCurrentIndex(item.approved ? 0 : 1);
    touched_ &= ~(TouchLines | TouchStatus | TouchForm | TouchChip);

    // Top band and options.
    fillField(programBugEdit, bar.programBug, false);
    // force stays false here even on a reload, since these texts belong to the bar: changing the
    // headline must not wipe one being typed.
    fillField(topicEdit, bar.topic, false);
    fillField(channelBugEdit, bar.channelBug, false);
    liveChipCheck->setChecked(bar.liveChip);
    const int composition = compositionCombo->findData(news::compositionId(bar.composition()));
    compositionCombo->setCurrentIndex(composition < 0 ? 0 : composition);
    topPartCheck->setChecked(bar.partTop);
    headlinePartCheck->setChecked(bar.partHeadline);
    tickerPartCheck->setChecked(bar.partTicker);
    quoteHidesCheck->setChecked(bar.quoteHidesHeadline);
    animationsCheck->setChecked(bar.animations);
    autoCheck->setChecked(bar.autoPaging);
    if (!autoSecondsSpin->hasFocus())
        autoSecondsSpin->setValue(bar.autoSeconds);

    refreshLook(bar, stagedSettings, input->newsBar);
    // The ticker controls do not exist until their tab is built; the built signal then brings
    // another refresh that fills them.
    if (editorTabs->isBuilt(TickerTab))
        refreshTicker(bar);

    refreshWarnings(bar, onAir, isStaged);
    refreshPreview(bar);

    markChanges(stagedSettings, input->newsBar, rowShown ? shownIndex : -1);
    refreshSources();
    updating = false;
}

void NewsBarEditor::refreshTyped()
{
    const InputItem* input = engine.input(inputKey);
    if (!input || input->type != InputType::NewsBar || updating)
        return;
    // Does for a keystroke only what depends on uncommitted text, the warnings and the finishing
    // buttons. No editing control is written, so the cursor and the typed text stay untouched.
    refreshWarnings(shownBar(), onAirNow(), staged());
}

void NewsBarEditor::refreshWarnings(const news::NewsBarSettings& bar, bool onAir, bool isStaged)
{
    const InputItem* input = engine.input(inputKey);
    if (!input)
        return;
    const bool draftMode = draftShown();
    const int shownIndex = editedIndex();
    const bool rowShown = !draftMode && shownIndex != -1;
    // The headline as the form holds it: what is typed and not committed yet
    // is what the buttons would take.
    news::HeadlineItem item;
    if (draftMode)
        item = formItem(*draft);
    else if (rowShown)
        item = formItem(bar.items.at(shownIndex));

    // The look's contrast, then the warnings of the shown headline.
    const news::BarPalette palette = news::barPalette(news::newsTheme(engine), bar.colours);
    QStringList contrast;
    for (const auto& [pair, ratio] : news::contrastWarnings(palette, bar.colours, 4.5))
        contrast.append(tr("대비가 낮습니다: %1 %2:1 (4.5:1 이상 권장)")
                            .arg(contrastPairLabel(pair), QString::number(ratio, 'f', 1)));
    QStringList warnings;
    if (draftMode || rowShown) {
        if (item.text.trimmed().isEmpty())
            warnings.append(tr("헤드라인 글이 비어 있습니다."));
        // For the current headline the overflow flag of the live settings decides, with no
        // measuring here. A draft or another row is measured through overflows instead, with its
        // uncommitted text.
        if (rowShown && shownIndex == bar.current && input->newsBar.textOverflow) {
            warnings.append(tr("지금 헤드라인이 칸에 다 들어가지 않습니다. 미리보기에 빨간 테두리가 보입니다."));
        } else if (draftMode || shownIndex != bar.current) {
            const news::FontMeasurer measurer;
            if (overflows(bar, item, measurer))
                warnings.append(tr("헤드라인 칸에 다 들어가지 않습니다: 줄이세요."));
        }
        if (!item.approved)
            warnings.append(tr("초안은 송출에 나가지 않습니다 (미리보기에만 보입니다)."));
    }
    // contrastLabel may not exist yet, so it is tested; the same lines go into the general
    // warnings in either case.
    if (contrastLabel)
        contrastLabel->setText(contrast.join(QLatin1Char('\n')));
    warnings.append(contrast);
    warningsLabel->setText(warnings.join(QLatin1Char('\n')));

    refreshFinish(bar, onAir, isStaged);
}

void NewsBarEditor::markChanges(const news::NewsBarSettings* s, const news::NewsBarSettings& live, int shownIndex)
{
    // Without a staged version on is false, so the marks are cleared and s is not followed; each
    // test therefore has to begin with on.
    const bool on = s != nullptr;
    setStagedMark(listView, on && s->items != live.items, kMarkColour);
    // Rows are compared by position, and any difference in the headline counts, not just its text.
    // Index 5 in a staged list of six is marked when only five are live; the size test comes
    // first, so the live list is not read past its end.
    setStagedMark(textEdit,
                  on && shownIndex >= 0
                      && (shownIndex >= live.items.size() || !(s->items.at(shownIndex) == live.items.at(shownIndex))),
                  kMarkColour);
    setStagedMark(topicEdit, on && s->topic != live.topic, kMarkColour);
    setStagedMark(programBugEdit, on && s->programBug != live.programBug, kMarkColour);
    setStagedMark(channelBugEdit, on && s->channelBug != live.channelBug, kMarkColour);
    setStagedMark(compositionCombo, on && s->composition() != live.composition(), kMarkColour);
    if (editorTabs->isBuilt(TickerTab)) {
        setStagedMark(tickerItemsEdit, on && s->tickerItems != live.tickerItems, kMarkColour);
        setStagedMark(weatherTable, on && s->cities != live.cities, kMarkColour);
        setStagedMark(clockFormatCombo, on && s->clockFormat != live.clockFormat, kMarkColour);
    }
}

} // namespace tolv::ui

#include "moc_newsbareditor.cpp"
