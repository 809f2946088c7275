#include "ui/news/editors/quoteeditor.h"

#include "engine/engine.h"
#include "news/backdrops/backdrops.h"
#include "news/core/library/outlets.h"
#include "news/core/library/people.h"
#include "news/core/newsarea.h"
#include "news/core/newssettings.h"
#include "news/core/sourcelabel.h"
#include "news/core/textmeasure.h"
#include "news/gfxarea/newsgfxarea.h"
#include "news/quotes/quotecards.h"
#include "news/quotes/quotejson.h"
#include "news/quotes/quotemodel.h"
#include "news/quotes/quoterenderer.h"
#include "news/quotes/quotestarters.h"
#include "platform/files.h"
#include "render/mediacache.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/panelcontext.h"
#include "ui/kit/windowservices.h"
#include "ui/news/editorframe.h"
#include "ui/news/editors/editorcalls.h"
#include "ui/news/editors/opengraphfetcher.h"
#include "ui/news/imagefetcher.h"
#include "ui/news/livenewspanel.h"
#include "ui/news/newsgfxui.h"
#include "ui/news/newsoutletsdialog.h"
#include "ui/news/newspeopledialog.h"
#include "ui/news/newsui.h"
#include "ui/news/pickers/backdroppicker.h"
#include "ui/news/pickers/quotetemplatebutton.h"
#include "ui/news/preparedlistpanel.h"
#include "ui/news/quotecardsui.h"
#include "ui/news/quotelibraryfields.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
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
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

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

} // namespace

// What the preview still is drawn from; equal keys give equal stills.
struct QuoteEditor::PreviewKey {
    QJsonObject shown;
    int step = 0;
    news::Theme theme;
    QSize size;
    std::shared_ptr<const news::QuoteLayout> layout; // the staged or live layout drawn, null when fresh
    news::QuoteGeometry geometry;
    QList<news::Person> people;
    QList<news::Outlet> outlets;
    news::SafeProfile safe = news::SafeProfile::Online;

    bool operator==(const PreviewKey& o) const
    {
        return step == o.step && size == o.size && layout == o.layout && geometry == o.geometry && safe == o.safe
            && theme == o.theme && shown == o.shown && people == o.people && outlets == o.outlets;
    }
};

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
    thumbnailTimer.setSingleShot(true);
    thumbnailTimer.setInterval(250);
    connect(&thumbnailTimer, &QTimer::timeout, this, [this] {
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
    pageFetcher = new OpenGraphFetcher(this);
    connect(pageFetcher, &OpenGraphFetcher::finished, this, &QuoteEditor::applyFetched);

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
    for (const QuoteSourceField& field : quoteSourceFields())
        bindLineEditPatch(*this, sourceLines.value(field.name), field.patcher);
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
    auto* panel = new PreparedListPanel(labels, newQuoteButton, this);
    connect(panel, &PreparedListPanel::rowChosen, this, [this, panel](int row) {
        if (updating)
            return;
        if (!panel->isNewRow(row))
            editArticle(row);
        else
            editDraft();
    });
    connect(panel, &PreparedListPanel::rowActivated, this, &QuoteEditor::showItem);
    connect(panel, &PreparedListPanel::showRequested, this, &QuoteEditor::showItem);
    connect(panel, &PreparedListPanel::previousRequested, this, &QuoteEditor::previousItem);
    connect(panel, &PreparedListPanel::nextRequested, this, &QuoteEditor::nextItem);
    connect(newQuoteButton, &QuoteTemplateButton::picked, this, &QuoteEditor::newItem);
    connect(panel, &PreparedListPanel::duplicateRequested, this, &QuoteEditor::duplicateItem);
    connect(panel, &PreparedListPanel::removeRequested, this, [this] { removeArticle(true); });
    connect(panel, &PreparedListPanel::moveRequested, this, &QuoteEditor::listMoved);
    connect(panel, &PreparedListPanel::saveListRequested, this, &QuoteEditor::saveList);
    connect(panel, &PreparedListPanel::loadListRequested, this, &QuoteEditor::loadList);
    connect(panel, &PreparedListPanel::pasteRequested, this, &QuoteEditor::pasteDialog);
    return panel;
}

// --- the list files -----------------------------------------------------------------

namespace {

QString listFilter()
{
    return QuoteEditor::tr("ZEVO 인용 목록 (*.zevoquotes)");
}
// The largest list file read.
constexpr qint64 kMaxListFileBytes = 512LL * 1024 * 1024;

} // namespace

void QuoteEditor::saveList()
{
    const QString caption = tr("인용 목록 저장");
    const QString filter = listFilter();
    QString path = saveAsk_ ? saveAsk_(this, caption, filter)
                            : QFileDialog::getSaveFileName(this, caption, QString(), filter);
    if (path.isEmpty())
        return;
    const QString suffix = QStringLiteral(".zevoquotes");
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    exportList(path);
}

void QuoteEditor::loadList()
{
    const QString caption = tr("인용 목록 불러오기");
    const QString filter = listFilter();
    const QString path = fileAsk_ ? fileAsk_(this, caption, filter)
                                  : QFileDialog::getOpenFileName(this, caption, QString(), filter);
    if (!path.isEmpty())
        importList(path);
}

bool QuoteEditor::exportList(const QString& path)
{
    commitNow();
    const QList<news::QuoteContent> list = news::quoteArticles(current());
    const bool ok = platform::files::writeAtomic(path, news::quoteListFile(list));
    statusMessage = ok ? tr("인용 목록을 저장했습니다 (%1개).").arg(list.size()) : tr("인용 목록을 저장하지 못했습니다.");
    refresh();
    return ok;
}

int QuoteEditor::importList(const QString& path)
{
    commitNow();
    QByteArray bytes;
    QString error;
    QList<news::QuoteContent> quotes;
    if (!platform::files::readRegular(path, kMaxListFileBytes, &bytes, &error)
        || !news::parseQuoteListFile(bytes, &quotes, &error)) {
        statusMessage = tr("목록 파일을 읽지 못했습니다: %1").arg(error);
        refresh();
        return -1;
    }
    int added = 0;
    for (news::QuoteContent quote : std::as_const(quotes)) {
        if (quote.backdrop.kind == news::BackdropKind::Input && !engine.input(quote.backdrop.input))
            news::backdropSample(QStringLiteral("transparent"), &quote.backdrop);
        // A shared file never makes this computer read a picture file it
        // names: only embedded pictures come along.
        quote.backdrop.imageFile.clear();
        QJsonObject json = news::articleToJson(quote);
        json.remove(QStringLiteral("imageFile"));
        if (json.value(QStringLiteral("backdrop")).isObject()) {
            QJsonObject backdrop = json.value(QStringLiteral("backdrop")).toObject();
            backdrop.remove(QStringLiteral("imageFile"));
            json.insert(QStringLiteral("backdrop"), backdrop);
        }
        const int end = news::quoteArticles(current()).size() + 1;
        if (!callForInput(engine, QStringLiteral("QuoteItemAdd"), inputKey, compactJson(json), QString(),
                          QString::number(end))
                 .ok)
            break;
        ++added;
    }
    statusMessage = tr("목록 파일의 인용 %1개를 목록 끝에 넣었습니다. 송출 화면은 그대로입니다.").arg(added);
    refresh();
    return added;
}

// --- the prepared list --------------------------------------------------------------

QString itemsSummary(const QList<news::QuoteItem>& items)
{
    for (const news::QuoteItem& item : items) {
        if (item.label.trimmed().isEmpty() && item.value.trimmed().isEmpty() && item.text.trimmed().isEmpty())
            continue;
        return QStringLiteral("%1 %2%3 %4").arg(item.label, item.value, item.unit, item.text).simplified();
    }
    return QString();
}

QString elideSummary(const QString& text)
{
    const QString simple = text.simplified();
    return simple.size() > 48 ? simple.left(47) + QChar(0x2026) : simple;
}

QString outletShownName(const news::Outlet& outlet, bool shortName)
{
    const QString shortText = outlet.shortName.trimmed();
    return shortName && !shortText.isEmpty() ? shortText : outlet.name;
}

QString QuoteEditor::itemSummary(const news::QuoteContent& content) const
{
    const news::ProductionNews& production = newsui::production(engine);
    const auto speakerName = [&](int index) {
        if (index >= content.speakers.size())
            return QString();
        const news::QuoteSpeaker& speaker = content.speakers.at(index);
        if (!speaker.person.isEmpty()) {
            if (const news::Person* person = production.person(speaker.person))
                return person->name;
        }
        return speaker.name.trimmed();
    };
    const auto joined = [](const QString& a, const QString& b, const QString& between) {
        return !a.isEmpty() && !b.isEmpty() ? a + between + b : a.isEmpty() ? b : a;
    };
    using T = news::QuoteTemplate;
    const T t = content.cardTemplate;
    QString summary;
    if (t == T::Speech || t == T::Speech2 || t == T::Portrait) {
        const QString text = content.speakers.isEmpty() ? QString() : content.speakers.first().text.simplified();
        const QString name = speakerName(0);
        summary = joined(name, text, QStringLiteral(": "));
    } else if (t == T::Sns || t == T::Tablet || t == T::Phone || t == T::Post || t == T::PhotoPost) {
        QString who = content.account.trimmed();
        if (who.isEmpty() && !content.person.isEmpty()) {
            if (const news::Person* person = production.person(content.person))
                who = person->snsAccount.trimmed().isEmpty() ? person->name : person->snsAccount.trimmed();
        }
        if (who.isEmpty())
            who = content.handle.trimmed();
        const QString what = content.text.trimmed().isEmpty()
            ? (content.headline.trimmed().isEmpty() ? itemsSummary(content.items) : content.headline)
            : content.text;
        summary = joined(who, what, QStringLiteral(": "));
    } else if (t == T::FactCheck) {
        summary = content.text;
    } else if (t == T::Versus) {
        summary = QStringLiteral("%1 vs %2").arg(speakerName(0), speakerName(1));
    } else {
        QString source;
        if (!content.outlet.isEmpty()) {
            if (const news::Outlet* outlet = news::findOutlet(production.outlets, content.outlet))
                source = outletShownName(*outlet, content.outletShort);
        }
        if (source.isEmpty() && (t == T::Article || t == T::Headline))
            source = content.source.provider.trimmed();
        QString what = news::headlineCardLines(content.headline).join(QLatin1Char(' ')).simplified();
        if (what.isEmpty())
            what = content.text.trimmed().isEmpty() ? itemsSummary(content.items) : content.text;
        summary = joined(source, what, QStringLiteral(" · "));
    }
    summary = elideSummary(summary);
    if (summary.isEmpty())
        summary = content.source.url.trimmed().isEmpty() ? tr("(내용 없음)") : elideSummary(content.source.url.trimmed());
    return summary;
}

QIcon QuoteEditor::itemThumbnail(const news::QuoteContent& content)
{
    const news::Theme theme = news::newsTheme(engine);
    const QString themeKey = theme.id + theme.accent.name(QColor::HexRgb).toLower();
    if (themeKey != thumbnailThemeKey) {
        thumbnailCache.clear();
        thumbnailThemeKey = themeKey;
    }
    for (const auto& entry : std::as_const(thumbnailCache)) {
        if (entry.first == content)
            return entry.second;
    }
    const news::ProductionNews& production = newsui::production(engine);
    const news::QuoteSettings settings = news::quoteOfItem(content);
    news::QuotePeople people = news::resolveQuotePeople(settings, production.people, production.outlets);
    people.safeWidth = production.safeProfile == news::SafeProfile::Broadcast;
    static const news::FontMeasurer measurer;
    const news::QuoteLayout layout = news::layoutQuote(settings, people, news::QuoteGeometry(), measurer);
    news::Placement placement;
    placement.visible = true;
    placement.fullFrame = true;
    placement.opacity = 1.0;
    const QSize size(192, 108);
    const QImage still = news::renderQuoteStill(layout, settings, production.people, theme, size, placement, -1,
                                                false, production.outlets);
    QImage ground(size, QImage::Format_ARGB32_Premultiplied);
    ground.fill(QColor(0x20, 0x24, 0x2a));
    QPainter painter(&ground);
    painter.drawImage(0, 0, still);
    painter.end();
    const QIcon icon(QPixmap::fromImage(ground.scaled(96, 54, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    thumbnailCache.append({content, icon});
    while (thumbnailCache.size() > 80)
        thumbnailCache.removeFirst();
    return icon;
}

QIcon QuoteEditor::rowIcon(int row, const news::QuoteContent& content)
{
    const news::Theme theme = news::newsTheme(engine);
    const bool sameTheme = thumbnailThemeKey == theme.id + theme.accent.name(QColor::HexRgb).toLower();
    if (sameTheme && row < rowIcons.size()) {
        const auto cached = std::find_if(thumbnailCache.cbegin(), thumbnailCache.cend(),
                                         [&content](const auto& entry) { return entry.first == content; });
        if (cached != thumbnailCache.cend())
            return cached->second;
        thumbnailTimer.start();
        return rowIcons.at(row);
    }
    return itemThumbnail(content);
}

void QuoteEditor::refreshArticleList(const news::QuoteSettings& settings)
{
    const QList<news::QuoteContent> list = news::quoteArticles(settings);
    const int n = list.size();
    const int cur = std::clamp(settings.article, 0, std::max(0, n - 1));
    const int next = n < 2 ? -1 : (cur + 1) % n;
    if (editedRow >= n || editedRow == cur)
        editedRow = -1;
    const bool onAir = onAirNow();
    listPanel->setCount(n);
    QList<PreparedListPanel::Row> rows;
    for (int i = 0; i < n; ++i) {
        QString tag;
        if (i == cur)
            tag = onAir ? tr("● 송출 중") : tr("● 지금");
        else if (i == next)
            tag = tr("다음");
        PreparedListPanel::Row row;
        row.icon = rowIcon(i, list.at(i));
        row.text = QStringLiteral("%1. %2%3\n%4")
                       .arg(i + 1)
                       .arg(tag.isEmpty() ? QString() : QStringLiteral("[%1]  ").arg(tag),
                            news::quoteTemplateDisplayName(list.at(i).cardTemplate), itemSummary(list.at(i)));
        row.index = i;
        row.current = i == cur;
        row.onAir = i == cur && onAir;
        rows.append(row);
    }
    if (draft) {
        PreparedListPanel::Row row;
        row.icon = rowIcon(rows.size(), *draft);
        row.text = QStringLiteral("+  %1  (%2)\n%3")
                       .arg(news::quoteTemplateDisplayName(draft->cardTemplate), tr("새 인용 · 아직 목록에 없음"),
                            itemSummary(*draft));
        rows.append(row);
    }
    rowIcons.clear();
    for (const PreparedListPanel::Row& row : std::as_const(rows))
        rowIcons.append(row.icon);
    const bool wasUpdating = updating;
    updating = true;
    listPanel->setRows(rows);
    if (draft && editingDraft && !rows.isEmpty())
        listPanel->setCurrentRow(rows.size() - 1);
    else
        listPanel->setCurrentRow(editedRow >= 0 ? editedRow : cur);
    updating = wasUpdating;
    if (n < 2)
        listPanel->setNote(tr("[+ 새 인용]으로 모양이 다른 인용도 여러 개 준비해 두고, 눌러서 바꿉니다 (◀ 이전 인용 / 다음 인용 ▶)."));
    else
        listPanel->setNote(tr("인용 %1개 · 지금 %2번 · 다음 인용 ▶ = %3번. 한 번 눌러 고치고, 두 번 눌러 내보냅니다 "
                              "(QuoteItemNext / QuoteItemPrevious로도 바꿉니다).")
                               .arg(n)
                               .arg(cur + 1)
                               .arg(next + 1));
    listPanel->setNavigationEnabled(n >= 2);
}

void QuoteEditor::editArticle(int row)
{
    commitNow();
    editingDraft = false;
    editedRow = row;
    reloadItem = true;
    statusMessage.clear();
    articlePhotoUrl.clear();
    articlePageUrl.clear();
    refresh();
}

void QuoteEditor::editDraft()
{
    if (!draft)
        return;
    commitNow();
    editingDraft = true;
    reloadItem = true;
    articlePhotoUrl.clear();
    articlePageUrl.clear();
    refresh();
}

void QuoteEditor::showItem(int row)
{
    if (row < 0 || listPanel->isNewRow(row))
        return;
    commitNow();
    editedRow = -1;
    editingDraft = false;
    run(QStringLiteral("QuoteItemSelect"), QString::number(row + 1));
    refresh();
}

void QuoteEditor::previousItem()
{
    commitNow();
    editedRow = -1;
    run(QStringLiteral("QuoteItemPrevious"), QString());
    refresh();
}

void QuoteEditor::nextItem()
{
    commitNow();
    editedRow = -1;
    run(QStringLiteral("QuoteItemNext"), QString());
    refresh();
}

void QuoteEditor::duplicateItem(int row)
{
    commitNow();
    const FunctionResult result =
        callForInput(engine, QStringLiteral("QuoteItemDuplicate"), inputKey, QString::number(row + 1));
    if (!result.ok)
        return;
    bool number = false;
    const int made = result.message.toInt(&number);
    editArticle(number ? made - 1 : -1);
}

void QuoteEditor::newItem(news::QuoteTemplate t)
{
    commitNow();
    if (!exists())
        return;
    draft = news::quoteOfItem(news::newQuoteItem(t, current()));
    editingDraft = true;
    statusMessage.clear();
    articlePhotoUrl.clear();
    articlePageUrl.clear();
    reloadItem = true;
    refresh();
}

void QuoteEditor::listMoved(int from, int to)
{
    if (!moveItem(from, to))
        refresh();
}

bool QuoteEditor::moveItem(int from, int to)
{
    commitNow();
    const int n = news::quoteArticles(current()).size();
    if (from == to || from < 0 || to < 0 || from >= n || to >= n)
        return false;
    if (!callForInput(engine, QStringLiteral("QuoteItemMove"), inputKey, QStringLiteral("%1,%2").arg(from + 1).arg(to + 1))
             .ok)
        return false;
    if (editedRow == from)
        editedRow = to;
    else if (editedRow >= 0 && from < editedRow && editedRow <= to)
        --editedRow;
    else if (to <= editedRow && editedRow < from)
        ++editedRow;
    reloadItem = true;
    refresh();
    return true;
}

bool QuoteEditor::removeArticle(bool confirm)
{
    commitNow();
    const int row = listPanel->currentRow();
    if (listPanel->isNewRow(row)) {
        discardDraft();
        return true;
    }
    const news::QuoteSettings settings = current();
    if (row < 0 || news::quoteArticles(settings).size() <= 1)
        return false;
    if (confirm && row == settings.article && (staging() || onAirNow())) {
        const QString text = tr("지금 송출 중인 인용을 지울까요? 다음 인용이 화면에 나갑니다.");
        const bool yes = confirmAsk_ ? confirmAsk_(this, windowTitle(), text)
                                     : QMessageBox::question(this, windowTitle(), text, QMessageBox::Yes | QMessageBox::No)
                == QMessageBox::Yes;
        if (!yes)
            return false;
    }
    editedRow = -1;
    const bool ok = callForInput(engine, QStringLiteral("QuoteItemRemove"), inputKey, QString::number(row + 1)).ok;
    refresh();
    return ok;
}

QWidget* QuoteEditor::buildContentTab()
{
    contentStack = new QStackedWidget(this);
    contentStack->addWidget(buildSpeakersPage());
    contentStack->addWidget(buildArticlePage());
    for (QPlainTextEdit* edit : {speech[0], speech[1], headlineCardText, quoteBody}) {
        connect(edit, &QPlainTextEdit::textChanged, this, &QuoteEditor::scheduleCommit);
        edit->installEventFilter(this);
    }
    return contentStack;
}

QLineEdit* QuoteEditor::lineEdit(const QString& name, int maxLength, QWidget* parent, const QString& placeholder)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setPlaceholderText(placeholder);
    return edit;
}

QLineEdit* QuoteEditor::sourceLine(const QString& name, int maxLength, QWidget* parent, const QString& placeholder)
{
    QLineEdit* edit = lineEdit(name, maxLength, parent, placeholder);
    sourceLines.insert(name, edit);
    return edit;
}

QCheckBox* QuoteEditor::flagBox(const QString& text, const QString& key, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QStringLiteral("quoteFlag_") + key);
    connect(box, &QCheckBox::clicked, this, [this, key](bool ticked) { patch({{key, ticked}}); });
    flagBoxes.insert(key, box);
    return box;
}

void QuoteEditor::sendSpeaker(int index, const QJsonObject& fields)
{
    QJsonArray speakers{QJsonObject(), QJsonObject()};
    speakers[index] = fields;
    patch({{QStringLiteral("speakers"), speakers}});
}

QWidget* QuoteEditor::buildSpeakersPage()
{
    auto* page = new QWidget(contentStack);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        const QString n = QString::number(i + 1);
        auto* group = new QGroupBox(tr("발언자 %1").arg(i + 1), page);
        auto* grid = new QGridLayout(group);
        grid->addWidget(new QLabel(tr("인물"), group), 0, 0);
        quotePerson[i] = new QComboBox(group);
        quotePerson[i]->setObjectName(QStringLiteral("quotePerson") + n);
        grid->addWidget(quotePerson[i], 0, 1, 1, 3);
        grid->addWidget(new QLabel(tr("이름"), group), 1, 0);
        speakerName[i] = lineEdit(QStringLiteral("name") + n, 10, group);
        grid->addWidget(speakerName[i], 1, 1);
        grid->addWidget(new QLabel(tr("직함"), group), 1, 2);
        speakerTitle[i] = lineEdit(QStringLiteral("title") + n, 24, group);
        grid->addWidget(speakerTitle[i], 1, 3);
        grid->addWidget(new QLabel(tr("발언"), group), 2, 0, Qt::AlignTop);
        speech[i] = textField(QStringLiteral("quoteSpeech") + n, tr("발언 원문 (고치지 않고 그대로)"), group);
        grid->addWidget(speech[i], 2, 1, 1, 3);
        auto* marker = new QPushButton(tr("형광펜"), group);
        marker->setObjectName(QStringLiteral("speakerMark") + n);
        marker->setAutoDefault(false);
        marker->setToolTip(tr("글을 골라 누르면 핵심 구절이 됩니다 (강조 글자색). 다시 누르면 풀립니다."));
        grid->addWidget(marker, 3, 1, Qt::AlignLeft);
        grid->addWidget(new QLabel(tr("맥락"), group), 4, 0);
        speakerContext[i] = lineEdit(QStringLiteral("context") + n, 16, group, tr("11월 9일, 시민 토론회"));
        newsui::installTypography(speakerContext[i], engine);
        grid->addWidget(speakerContext[i], 4, 1, 1, 3);
        layout->addWidget(group, 1);
        if (i == 1)
            speaker2Group = group;

        connect(quotePerson[i], &QComboBox::activated, this,
                [this, i] { sendSpeaker(i, {{QStringLiteral("person"), usePerson(quotePerson[i])}}); });
        const auto bindSpeaker = [this, i](QLineEdit* edit, const QString& key) {
            connect(edit, &QLineEdit::editingFinished, this, [this, i, edit, key] {
                if (!updating)
                    sendSpeaker(i, {{key, edit->text()}});
            });
        };
        bindSpeaker(speakerName[i], QStringLiteral("name"));
        bindSpeaker(speakerTitle[i], QStringLiteral("title"));
        bindSpeaker(speakerContext[i], QStringLiteral("context"));
        connect(marker, &QPushButton::clicked, this, [this, i] {
            speech[i]->setFocus();
            markSelection();
        });
    }
    return page;
}

QWidget* QuoteEditor::buildArticlePage()
{
    auto* page = new QWidget(contentStack);
    articleLayout = new QVBoxLayout(page);
    articleLayout->setContentsMargins(0, 0, 0, 0);
    articleLayout->addWidget(articleHeadGroup = buildArticleHead(page), 0);
    articleLayout->addWidget(headlineGroup = buildHeadlineCard(page), 0);
    articleLayout->addWidget(posterRow = buildPosterRow(page), 0);
    articleLayout->addWidget(socialGroup = buildSocialGroup(page), 0);
    libraryFields = new QuoteLibraryFields(engine, page);
    libraryFields->setObjectName(QStringLiteral("quoteLibraryFields"));
    connect(libraryFields, &QuoteLibraryFields::patch, this, [this](const QJsonObject& change, bool) { patch(change); });
    articleLayout->addWidget(libraryFields, 1);
    articleLayout->addWidget(bodyGroup = buildBodyGroup(page), 1);
    articleLayout->addStretch(0);
    return page;
}

QGroupBox* QuoteEditor::buildArticleHead(QWidget* parent)
{
    auto* group = new QGroupBox(tr("기사 머리 (출처)"), parent);
    group->setObjectName(QStringLiteral("quoteArticleHead"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(tr("주소"), group), 0, 0);
    grid->addWidget(sourceLine(QStringLiteral("url"), 0, group, tr("기사 주소 (기록용, 선택)")), 0, 1, 1, 4);
    auto* fetch = new QPushButton(tr("기사 정보 가져오기"), group);
    fetch->setObjectName(QStringLiteral("articleFetch"));
    fetch->setAutoDefault(false);
    fetch->setToolTip(tr("누를 때 한 번, 공개 페이지의 Open Graph 태그(매체·제목·사진 주소·입력 시각)만 읽습니다. "
                         "가져온 값은 고칠 수 있습니다."));
    connect(fetch, &QPushButton::clicked, this, [this] { fetchUrl(sourceLines.value(QStringLiteral("url"))->text()); });
    grid->addWidget(fetch, 0, 5);
    auto* status = new QLabel(group);
    status->setObjectName(QStringLiteral("fetchStatus"));
    status->setWordWrap(true);
    grid->addWidget(status, 1, 1, 1, 5);
    grid->addWidget(new QLabel(tr("매체"), group), 2, 0);
    grid->addWidget(sourceLine(QStringLiteral("outlet"), 16, group), 2, 1);
    grid->addWidget(new QLabel(tr("분야"), group), 2, 2);
    grid->addWidget(sourceLine(QStringLiteral("section"), 12, group), 2, 3);
    grid->addWidget(new QLabel(tr("기자"), group), 2, 4);
    grid->addWidget(sourceLine(QStringLiteral("reporter"), 20, group, tr("김하늘 기자")), 2, 5);
    grid->addWidget(new QLabel(tr("입력 날짜"), group), 3, 0);
    grid->addWidget(sourceLine(QStringLiteral("date"), 10, group, QStringLiteral("YYYY-MM-DD")), 3, 1);
    grid->addWidget(new QLabel(tr("시각"), group), 3, 2);
    grid->addWidget(sourceLine(QStringLiteral("time"), 5, group, QStringLiteral("09:41")), 3, 3);
    grid->addWidget(new QLabel(tr("제목"), group), 4, 0);
    QLineEdit* headline = sourceLine(QStringLiteral("headline"), 0, group);
    newsui::installTypography(headline, engine);
    grid->addWidget(headline, 4, 1, 1, 5);
    return group;
}

QGroupBox* QuoteEditor::buildHeadlineCard(QWidget* parent)
{
    auto* group = new QGroupBox(tr("기사 제목 카드"), parent);
    group->setObjectName(QStringLiteral("quoteHeadlineCard"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(tr("주소"), group), 0, 0);
    grid->addWidget(sourceLine(QStringLiteral("headlineUrl"), 0, group, tr("기사 주소 (선택: 언론사 이름과 제목을 채웁니다)")), 0, 1, 1, 4);
    auto* fetch = new QPushButton(tr("기사 정보 가져오기"), group);
    fetch->setObjectName(QStringLiteral("headlineFetch"));
    fetch->setAutoDefault(false);
    fetch->setToolTip(tr("누를 때 한 번, 공개 페이지의 Open Graph 태그(언론사·제목·대표 사진 주소·입력 시각)만 읽습니다. "
                         "비어 있는 칸만 채우고 줄은 바꾸지 않습니다."));
    connect(fetch, &QPushButton::clicked, this,
            [this] { fetchUrl(sourceLines.value(QStringLiteral("headlineUrl"))->text()); });
    grid->addWidget(fetch, 0, 5);
    auto* status = new QLabel(group);
    status->setObjectName(QStringLiteral("headlineFetchStatus"));
    status->setWordWrap(true);
    grid->addWidget(status, 1, 1, 1, 5);
    grid->addWidget(new QLabel(tr("언론사"), group), 2, 0);
    headlineOutletList = new QComboBox(group);
    headlineOutletList->setObjectName(QStringLiteral("headlineOutletList"));
    connect(headlineOutletList, &QComboBox::activated, this,
            [this](int index) { chooseOutlet(headlineOutletList->itemData(index).toString()); });
    grid->addWidget(headlineOutletList, 2, 1, 1, 2);
    grid->addWidget(sourceLine(QStringLiteral("headlineOutlet"), 16, group, tr("언론사 이름 (직접 입력)")), 2, 3, 1, 2);
    auto* outlets = new QPushButton(tr("언론사 목록..."), group);
    outlets->setObjectName(QStringLiteral("headlineOutlets"));
    outlets->setAutoDefault(false);
    connect(outlets, &QPushButton::clicked, this, [this] { NewsOutletsDialog::open(engine, this); });
    grid->addWidget(outlets, 2, 5);
    grid->addWidget(new QLabel(tr("헤드라인"), group), 3, 0, Qt::AlignTop);
    headlineCardText = textField(QStringLiteral("headlineCardText"),
                                 tr("헤드라인 (Enter = 줄바꿈, 3줄까지). 글자 크기는 화면 폭에 맞게 줄어들기만 합니다."),
                                 group);
    headlineCardText->setMaximumHeight(110);
    grid->addWidget(headlineCardText, 3, 1, 1, 5);
    grid->addWidget(flagBox(tr("짧은 이름"), QStringLiteral("outletShort"), group), 4, 1);
    grid->addWidget(flagBox(tr("로고 없을 때 점 표시"), QStringLiteral("outletMark"), group), 4, 2, 1, 2);
    grid->addWidget(flagBox(tr("날짜·기자 줄"), QStringLiteral("headlineExtras"), group), 4, 4, 1, 2);
    grid->addWidget(new QLabel(tr("날짜"), group), 5, 0);
    grid->addWidget(sourceLine(QStringLiteral("headlineDate"), 10, group, QStringLiteral("YYYY-MM-DD")), 5, 1);
    grid->addWidget(new QLabel(tr("시각"), group), 5, 2);
    grid->addWidget(sourceLine(QStringLiteral("headlineTime"), 5, group, QStringLiteral("09:41")), 5, 3);
    grid->addWidget(new QLabel(tr("기자"), group), 5, 4);
    grid->addWidget(sourceLine(QStringLiteral("headlineReporter"), 20, group, tr("김하늘 기자")), 5, 5);
    const auto choice = [this, group](const QString& name, const QString& key,
                                      const QList<std::pair<QString, QString>>& items, const QString& tip) {
        auto* box = new QComboBox(group);
        box->setObjectName(name);
        for (const auto& [text, value] : items)
            box->addItem(text, value);
        box->setToolTip(tip);
        connect(box, &QComboBox::activated, this,
                [this, box, key](int index) { patch({{key, box->itemData(index).toString()}}); });
        return box;
    };
    grid->addWidget(new QLabel(tr("폭"), group), 6, 0);
    headlineWidth = choice(QStringLiteral("headlineWidth"), QStringLiteral("headlineWidth"),
                           {{tr("자동 (온라인 = 넓게, 방송 세이프 = 안전 폭)"), QStringLiteral("auto")},
                            {tr("안전 폭 (x 96–1824)"), QStringLiteral("safe")},
                            {tr("넓게 (x 30–1890)"), QStringLiteral("wide")}},
                           tr("넓게는 화면 양 끝 30 px까지 씁니다 (과주사가 없는 온라인 송출). 방송 송출은 안전 폭."));
    grid->addWidget(headlineWidth, 6, 1, 1, 5);
    grid->addWidget(new QLabel(tr("배치"), group), 7, 0);
    headlineVAlign = choice(QStringLiteral("headlineVAlign"), QStringLiteral("headlineVAlign"),
                            {{tr("위"), QStringLiteral("top")},
                             {tr("가운데"), QStringLiteral("middle")},
                             {tr("아래 (뉴스 바·수어 창 위)"), QStringLiteral("bottom")}},
                            tr("언론사 줄과 헤드라인을 화면(상자) 위쪽, 가운데, 아래쪽에 둡니다. 화면 전체에서는 그래픽 "
                               "세이프와 뉴스 바·수어 창 자리를 비웁니다."));
    grid->addWidget(headlineVAlign, 7, 1, 1, 5);
    return group;
}

QWidget* QuoteEditor::buildPosterRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("quotePosterRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(tr("게시자"), row));
    quotePoster = new QComboBox(row);
    quotePoster->setObjectName(QStringLiteral("quotePoster"));
    quotePoster->setMinimumWidth(260);
    connect(quotePoster, &QComboBox::activated, this,
            [this](int index) { choosePoster(quotePoster->itemData(index).toString()); });
    layout->addWidget(quotePoster, 1);
    auto* posters = new QPushButton(tr("게시자 목록..."), row);
    posters->setObjectName(QStringLiteral("quotePosters"));
    posters->setAutoDefault(false);
    posters->setToolTip(tr("자주 나오는 게시자는 인물 목록에 SNS 플랫폼·계정과 함께 등록해 두면 여기에서 고릅니다."));
    connect(posters, &QPushButton::clicked, this, [this] { NewsPeopleDialog::open(engine, this); });
    layout->addWidget(posters);
    snsDetails = new QCheckBox(tr("계정 자세히"), row);
    snsDetails->setObjectName(QStringLiteral("snsDetails"));
    snsDetails->setChecked(true);
    connect(snsDetails, &QCheckBox::clicked, this, [this](bool ticked) {
        detailsTouched = true;
        socialGroup->setVisible(ticked);
    });
    layout->addWidget(snsDetails);
    return row;
}

QGroupBox* QuoteEditor::buildSocialGroup(QWidget* parent)
{
    auto* group = new QGroupBox(tr("SNS 계정 (출처)"), parent);
    group->setObjectName(QStringLiteral("quoteSocial"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(tr("플랫폼"), group), 0, 0);
    QLineEdit* platform = sourceLine(QStringLiteral("platform"), 16, group, tr("페이스북"));
    platform->setToolTip(tr("플랫폼 이름은 글자로만 씁니다 (로고 없음)."));
    grid->addWidget(platform, 0, 1);
    grid->addWidget(new QLabel(tr("표시 이름"), group), 0, 2);
    grid->addWidget(sourceLine(QStringLiteral("account"), 14, group), 0, 3);
    grid->addWidget(new QLabel(tr("아이디"), group), 0, 4);
    grid->addWidget(sourceLine(QStringLiteral("handle"), 20, group), 0, 5);
    grid->addWidget(new QLabel(tr("인물"), group), 1, 0);
    quoteProfile = new QComboBox(group);
    quoteProfile->setObjectName(QStringLiteral("quoteProfile"));
    connect(quoteProfile, &QComboBox::activated, this,
            [this] { patch({{QStringLiteral("person"), usePerson(quoteProfile)}}); });
    grid->addWidget(quoteProfile, 1, 1, 1, 2);
    auto* picture = new QPushButton(tr("사진..."), group);
    picture->setObjectName(QStringLiteral("quoteProfilePhoto"));
    picture->setAutoDefault(false);
    connect(picture, &QPushButton::clicked, this, &QuoteEditor::choosePicture);
    grid->addWidget(picture, 1, 3);
    grid->addWidget(flagBox(tr("인증된 계정"), QStringLiteral("verified"), group), 1, 4);
    QCheckBox* hide = flagBox(tr("계정 이름·사진 가리기"), QStringLiteral("hideAccount"), group);
    hide->setToolTip(tr("명예훼손·사생활 우려가 있을 때"));
    grid->addWidget(hide, 1, 5);
    grid->addWidget(new QLabel(tr("게시 시각"), group), 2, 0);
    grid->addWidget(sourceLine(QStringLiteral("posted"), 24, group, tr("11월 9일 오후 3:12")), 2, 1);
    grid->addWidget(new QLabel(tr("날짜"), group), 2, 2);
    grid->addWidget(sourceLine(QStringLiteral("snsDate"), 10, group, QStringLiteral("YYYY-MM-DD")), 2, 3);
    grid->addWidget(new QLabel(tr("계정 정식 명칭"), group), 3, 0);
    QLineEdit* provider = sourceLine(QStringLiteral("provider"), 16, group, tr("페이스북 박서준 계정"));
    provider->setToolTip(tr("계정의 정식 명칭 (\"SNS 캡처\" 같은 표시는 쓰지 않습니다)"));
    grid->addWidget(provider, 3, 1, 1, 5);
    return group;
}

QGroupBox* QuoteEditor::buildBodyGroup(QWidget* parent)
{
    auto* group = new QGroupBox(tr("원문 (고치지 않습니다: 쪽 나누기와 형광만)"), parent);
    group->setObjectName(QStringLiteral("quoteBodyGroup"));
    auto* layout = new QVBoxLayout(group);
    quoteBody = textField(QStringLiteral("quoteBody"), tr("인용할 글을 붙여 넣으세요. 빈 줄 = 문단."), group);
    layout->addWidget(quoteBody, 1);
    auto* row = new QHBoxLayout;
    auto* mark = new QPushButton(tr("형광펜"), group);
    mark->setObjectName(QStringLiteral("quoteMark"));
    mark->setAutoDefault(false);
    mark->setToolTip(tr("글을 골라 누르면 형광 표시가 됩니다. 이미 형광인 곳을 고르고 누르면 풀립니다."));
    connect(mark, &QPushButton::clicked, this, [this] {
        quoteBody->setFocus();
        markSelection();
    });
    row->addWidget(mark);
    pullButton = new QPushButton(tr("뽑아내기"), group);
    pullButton->setObjectName(QStringLiteral("quotePull"));
    pullButton->setAutoDefault(false);
    pullButton->setToolTip(tr("고른 글로 '뽑아낸 상자'를 만듭니다 (아래 목록에서 줄여 쓸 수 있습니다, 최대 3개)."));
    connect(pullButton, &QPushButton::clicked, this, &QuoteEditor::pullSelection);
    row->addWidget(pullButton);
    auto* clear = new QPushButton(tr("형광 모두 지우기"), group);
    clear->setObjectName(QStringLiteral("quoteClearHighlights"));
    clear->setAutoDefault(false);
    connect(clear, &QPushButton::clicked, this, &QuoteEditor::clearHighlights);
    row->addWidget(clear);
    row->addStretch(1);
    layout->addLayout(row);
    auto* label = new QLabel(tr("뽑아낸 상자 (\"다음\" 한 번에 하나, 두 번 눌러 고치기)"), group);
    layout->addWidget(label);
    quotePullouts = new QListWidget(group);
    quotePullouts->setObjectName(QStringLiteral("quotePullouts"));
    quotePullouts->setMaximumHeight(96);
    connect(quotePullouts, &QListWidget::itemChanged, this, &QuoteEditor::pulloutEdited);
    layout->addWidget(quotePullouts);
    auto* remove = new QPushButton(tr("상자 지우기"), group);
    remove->setObjectName(QStringLiteral("quoteRemovePullout"));
    remove->setAutoDefault(false);
    connect(remove, &QPushButton::clicked, this, &QuoteEditor::removePullout);
    layout->addWidget(remove, 0, Qt::AlignLeft);
    pulloutControls = {pullButton, label, quotePullouts, remove};
    return group;
}

void QuoteEditor::clearHighlights()
{
    commitNow();
    if (direct()) {
        run(QStringLiteral("QuoteClearHighlights"), QString());
        return;
    }
    const QJsonObject cleared{{QStringLiteral("highlights"), QJsonArray()}};
    patch({{QStringLiteral("highlights"), QJsonArray()}, {QStringLiteral("speakers"), QJsonArray{cleared, cleared}}});
}

void QuoteEditor::removePullout()
{
    const int r = quotePullouts->currentRow();
    if (r < 0 || quotePullouts->selectedItems().isEmpty())
        return;
    if (direct()) {
        run(QStringLiteral("QuoteRemovePullout"), QString::number(r + 1));
        return;
    }
    const news::QuoteSettings s = shown();
    QJsonArray list;
    for (int i = 0; i < s.pullouts.size(); ++i) {
        if (i != r)
            list.append(QJsonObject{{QStringLiteral("text"), s.pullouts.at(i).text},
                                    {QStringLiteral("anchor"), s.pullouts.at(i).anchor}});
    }
    patch({{QStringLiteral("pullouts"), list}});
}

void QuoteEditor::pulloutEdited(QListWidgetItem* item)
{
    if (updating || !exists())
        return;
    const int edited = quotePullouts->row(item);
    const news::QuoteSettings s = shown();
    QJsonArray list;
    for (int i = 0; i < s.pullouts.size(); ++i)
        list.append(QJsonObject{{QStringLiteral("text"), i == edited ? item->text() : s.pullouts.at(i).text},
                                {QStringLiteral("anchor"), s.pullouts.at(i).anchor}});
    patch({{QStringLiteral("pullouts"), list}});
}

// --- text marking -----------------------------------------------------------------

void patchHighlights(QuoteEditor& editor, const QString& field, const QList<news::TextSpan>& spans)
{
    QJsonArray list;
    for (const news::TextSpan& span : spans)
        list.append(QJsonArray{span.start, span.end});
    const QString highlights = QStringLiteral("highlights");
    if (field == QLatin1String("speaker1"))
        editor.patch({{QStringLiteral("speakers"), QJsonArray{QJsonObject{{highlights, list}}, QJsonObject()}}});
    else if (field == QLatin1String("speaker2"))
        editor.patch({{QStringLiteral("speakers"), QJsonArray{QJsonObject(), QJsonObject{{highlights, list}}}}});
    else
        editor.patch({{highlights, list}});
}

void paintHighlights(QPlainTextEdit* edit, const QList<news::TextSpan>& spans, const QColor& colour)
{
    QList<QTextEdit::ExtraSelection> selections;
    QTextDocument* document = edit->document();
    const int last = std::max(0, document->characterCount() - 1);
    for (const news::TextSpan& span : spans) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(document);
        selection.cursor.setPosition(std::clamp(span.start, 0, last));
        selection.cursor.setPosition(std::clamp(span.end, 0, last), QTextCursor::KeepAnchor);
        selection.format.setBackground(colour);
        selection.format.setForeground(QColor(0x10, 0x15, 0x22));
        selections.append(selection);
    }
    edit->setExtraSelections(selections);
}

QPlainTextEdit* QuoteEditor::bodyEdit(int which) const
{
    if (which >= 0)
        return which == 0 ? speech[0] : speech[1];
    if (!exists())
        return quoteBody;
    const news::QuoteTemplate t = shown().cardTemplate;
    const bool speaks = t == news::QuoteTemplate::Speech || t == news::QuoteTemplate::Speech2
        || t == news::QuoteTemplate::Portrait;
    return speaks ? speech[0] : quoteBody;
}

QPlainTextEdit* QuoteEditor::currentBody() const
{
    for (QPlainTextEdit* edit : {speech[0], speech[1], quoteBody}) {
        if (edit->hasFocus())
            return edit;
    }
    return bodyEdit(-1);
}

QString QuoteEditor::bodyField(const QPlainTextEdit* edit) const
{
    if (edit == speech[0])
        return QStringLiteral("speaker1");
    if (edit == speech[1])
        return QStringLiteral("speaker2");
    return QStringLiteral("text");
}

QLineEdit* QuoteEditor::field(const QString& objectName) const
{
    return findChild<QLineEdit*>(objectName);
}

void QuoteEditor::selectText(int start, int end, int which)
{
    QPlainTextEdit* edit = bodyEdit(which);
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
    edit->setFocus(Qt::OtherFocusReason);
}

void QuoteEditor::markSelection()
{
    commitNow();
    QPlainTextEdit* target = currentBody();
    const QTextCursor cursor = target->textCursor();
    const int a = std::min(cursor.selectionStart(), cursor.selectionEnd());
    const int b = std::max(cursor.selectionStart(), cursor.selectionEnd());
    if (a == b || !exists())
        return;
    const QString name = bodyField(target);
    const news::QuoteSettings s = shown();
    QList<news::TextSpan> spans;
    if (name == QLatin1String("text"))
        spans = s.highlights;
    else if (const int index = name == QLatin1String("speaker1") ? 0 : 1; index < s.speakers.size())
        spans = s.speakers.at(index).highlights;

    const bool covered = std::any_of(spans.cbegin(), spans.cend(),
                                     [a, b](const news::TextSpan& span) { return span.start <= a && span.end >= b; });
    if (covered) {
        QList<news::TextSpan> kept;
        for (const news::TextSpan& span : spans) {
            if (span.end <= a || span.start >= b) {
                kept.append(span);
                continue;
            }
            if (span.start < a)
                kept.append({span.start, a});
            if (b < span.end)
                kept.append({b, span.end});
        }
        if (!direct())
            patchHighlights(*this, name, kept);
        else if (!kept.isEmpty())
            callForInput(engine, QStringLiteral("QuoteSetHighlight"), inputKey, news::spansText(kept), name);
        else
            patchHighlights(*this, name, {});
        return;
    }
    if (!direct()) {
        spans.append({a, b});
        patchHighlights(*this, name, news::normalisedSpans(spans, target->toPlainText().size()));
        return;
    }
    callForInput(engine, QStringLiteral("QuoteAddHighlight"), inputKey, QStringLiteral("%1,%2").arg(a).arg(b), name);
}

void QuoteEditor::pullSelection()
{
    commitNow();
    if (!exists())
        return;
    const QTextCursor cursor = quoteBody->textCursor();
    const QString text = cursor.selectedText().replace(QChar(0x2029), QLatin1Char(' ')).simplified();
    if (text.isEmpty())
        return;
    const int anchor = std::min(cursor.selectionStart(), cursor.selectionEnd());
    if (direct()) {
        callForInput(engine, QStringLiteral("QuoteAddPullout"), inputKey, text, QString(), QString::number(anchor));
        return;
    }
    const news::QuoteSettings s = shown();
    if (s.pullouts.size() > 2)
        return;
    QJsonArray list;
    for (const news::QuotePullout& pullout : s.pullouts)
        list.append(QJsonObject{{QStringLiteral("text"), pullout.text}, {QStringLiteral("anchor"), pullout.anchor}});
    list.append(QJsonObject{{QStringLiteral("text"), text}, {QStringLiteral("anchor"), anchor}});
    patch({{QStringLiteral("pullouts"), list}});
}

void QuoteEditor::refreshHighlights()
{
    if (!exists())
        return;
    // The spans of the card the fields show, in every state, so that the
    // painted marks always belong to the text in the field.
    const news::QuoteSettings s = shown();
    paintHighlights(quoteBody, s.highlights, QColor(0xff, 0xe0, 0x4d));
    for (int i = 0; i < 2; ++i)
        paintHighlights(speech[i], i < s.speakers.size() ? s.speakers.at(i).highlights : QList<news::TextSpan>(),
                        QColor(0x7c, 0xc4, 0xff));
}

void QuoteEditor::choosePicture()
{
    const QString caption = tr("프로필 사진");
    const QString filter = tr("그림 (*.png *.jpg *.jpeg)");
    const QString path = fileAsk_ ? fileAsk_(this, caption, filter)
                                  : QFileDialog::getOpenFileName(this, caption, QString(), filter);
    if (path.isEmpty())
        return;
    const QByteArray bytes = news::normalizePhotoFile(path, nullptr);
    if (bytes.isEmpty())
        return;
    patch({{QStringLiteral("photoData"), QString::fromLatin1(bytes.toBase64())}, {QStringLiteral("person"), QString()}});
}

// The person boxes list the production's people, then the library's; a
// library person is copied into the production when chosen.
QString QuoteEditor::usePerson(QComboBox* box)
{
    return libraryFields->usePerson(box);
}

namespace {

bool personIsPoster(const news::Person& person)
{
    return !person.snsPlatform.trimmed().isEmpty() || !person.snsAccount.trimmed().isEmpty();
}

QString posterText(const news::Person& person)
{
    const QString name = news::personPosterName(person);
    return person.snsPlatform.isEmpty() ? name : QStringLiteral("%1 · %2").arg(name, person.snsPlatform);
}

// Refills box with the entries unless it shows them already, then selects
// the entry of id (the first when none has it).
void fillBox(QComboBox* box, const QList<QPair<QString, QString>>& entries, const QString& id)
{
    bool same = box->count() == entries.size();
    for (int i = 0; same && i < entries.size(); ++i)
        same = box->itemText(i) == entries.at(i).first && box->itemData(i).toString() == entries.at(i).second;
    if (!same) {
        box->clear();
        for (const auto& [text, data] : entries)
            box->addItem(text, data);
    }
    const int index = box->findData(id);
    box->setCurrentIndex(index < 0 ? 0 : index);
}

} // namespace

void QuoteEditor::fillPosters(const QString& id)
{
    if (quotePoster->view()->isVisible())
        return;
    const news::ProductionNews& production = newsui::production(engine);
    QList<QPair<QString, QString>> entries{{tr("(게시자 고르기)"), QString()}};
    QStringList posters;
    for (const news::Person& person : production.people) {
        if (!personIsPoster(person))
            continue;
        entries.append({posterText(person), person.id});
        posters.append(person.id);
    }
    for (const news::Person& person : newsui::library().people) {
        if (personIsPoster(person) && !posters.contains(person.id))
            entries.append({tr("%1 (인물 목록)").arg(posterText(person)), QStringLiteral("lib:") + person.id});
    }
    fillBox(quotePoster, entries, id);
}

void QuoteEditor::fillOutlets(const QString& id)
{
    if (headlineOutletList->view()->isVisible())
        return;
    const news::ProductionNews& production = newsui::production(engine);
    QList<QPair<QString, QString>> entries{{tr("(직접 입력)"), QString()}};
    for (const news::Outlet& outlet : production.outlets)
        entries.append({outlet.shortName.isEmpty() ? outlet.name
                                                   : QStringLiteral("%1 (%2)").arg(outlet.name, outlet.shortName),
                        outlet.id});
    for (const news::Outlet& outlet : quotecardsui::outletLibrary()->outlets) {
        if (!production.outlet(outlet.id))
            entries.append({tr("%1 (언론사 목록)").arg(outlet.name), QStringLiteral("lib:") + outlet.id});
    }
    fillBox(headlineOutletList, entries, id);
}

void QuoteEditor::choosePoster(const QString& data)
{
    if (data.isEmpty())
        return;
    QString id = data;
    if (data.startsWith(QLatin1String("lib:"))) {
        id = data.mid(4);
        const news::Person* known = newsui::library().find(id);
        if (!newsui::production(engine).person(id) && known)
            callFunction(engine, QStringLiteral("PersonAdd"), QString(), compactJson(news::personToJson(*known, true)));
    }
    const news::Person* person = newsui::production(engine).person(id);
    if (!person)
        return;
    news::QuoteSettings poster = shown();
    news::applyPoster(*person, poster, false);
    patch({{QStringLiteral("person"), poster.person},
           {QStringLiteral("account"), poster.account},
           {QStringLiteral("platform"), poster.platform},
           {QStringLiteral("handle"), poster.handle},
           {QStringLiteral("verified"), poster.verified},
           {QStringLiteral("posted"), poster.posted},
           {QStringLiteral("photoData"), QString()},
           {QStringLiteral("hideAccount"), false},
           {QStringLiteral("source"), QJsonObject{{QStringLiteral("provider"), poster.source.provider}}}});
    if (!detailsTouched) {
        snsDetails->setChecked(false);
        socialGroup->setVisible(false);
    }
}

void QuoteEditor::chooseOutlet(const QString& data)
{
    if (data.isEmpty()) {
        patch({{QStringLiteral("outlet"), QString()}});
        return;
    }
    const QString id = data.startsWith(QLatin1String("lib:")) ? quotecardsui::useOutlet(engine, data.mid(4)) : data;
    const news::Outlet* outlet = newsui::production(engine).outlet(id);
    if (!outlet)
        return;
    patch({{QStringLiteral("outlet"), outlet->id},
           {QStringLiteral("source"), QJsonObject{{QStringLiteral("provider"), outlet->name.left(16)}}}});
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

    const PanelContext* context = newsui::context();
    backdropPicker = new BackdropPicker(page, context ? context->service<GraphicPickers>() : nullptr);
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
    auto* steps = quoteSteps = new QListWidget(box);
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
    const FunctionResult result =
        editingOther() ? callForInput(engine, QStringLiteral("QuoteItemSet"), inputKey, value, QString(),
                                      QString::number(editedRow + 1))
                       : callForInput(engine, staging() ? QStringLiteral("QuoteStage") : QStringLiteral("QuoteSet"),
                                      inputKey, value);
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
    patchRefused = false;
    patch(object);
    if (patchRefused) {
        statusMessage = patchError;
        sourceRefused = true;
        refresh();
    }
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
    return settleDraft(answer, draft, editingDraft, [this] { addToList(); });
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

void fillPlainText(QuoteEditor& editor, bool force, QPlainTextEdit* edit, const QString& text)
{
    if (edit->toPlainText() == text)
        return;
    if (force || (!editor.commitTimer.isActive() && !edit->hasFocus()))
        edit->setPlainText(text);
}

namespace {

// A line edit is written unless it is focused (a reload writes it anyway),
// and only when its text differs, so cursor and undo history stay.
void fillLine(QLineEdit* edit, const QString& text, bool force)
{
    if ((force || !edit->hasFocus()) && edit->text() != text)
        edit->setText(text);
}

void selectData(QComboBox* box, const QString& value)
{
    box->setCurrentIndex(std::max(0, box->findData(value)));
}

QString bodyTitle(news::QuoteTemplate t)
{
    switch (t) {
    case news::QuoteTemplate::FactCheck:
        return QuoteEditor::tr("검증할 주장 (원문 그대로, 형광 = 검증한 부분)");
    case news::QuoteTemplate::PhotoPost:
        return QuoteEditor::tr("설명 글 (원문 그대로)");
    case news::QuoteTemplate::Document:
        return QuoteEditor::tr("발췌 (원문 그대로, 형광 = 강조할 줄)");
    default:
        return QuoteEditor::tr("원문 (고치지 않습니다: 쪽 나누기와 형광만)");
    }
}

bool posterTemplate(news::QuoteTemplate t)
{
    using T = news::QuoteTemplate;
    return t == T::Sns || t == T::Tablet || t == T::Phone || t == T::Post || t == T::PhotoPost;
}

QString stepLabel(const news::QuoteLayout& layout, int i)
{
    const news::QuoteStep& step = layout.steps.at(i);
    const QString page = QCoreApplication::translate("NewsGfxUi", "%1쪽").arg(step.page + 1);
    if (step.pullouts >= 1)
        return QCoreApplication::translate("NewsGfxUi", "%1 · 뽑아낸 상자 %2").arg(page).arg(step.pullouts);
    if (step.stage < 1)
        return page;
    const int previous = i > 0 && layout.steps.at(i - 1).page == step.page ? layout.steps.at(i - 1).items : -1;
    if (previous >= 0 && step.items > previous) {
        if (layout.cardTemplate == news::QuoteTemplate::FactCheck)
            return QCoreApplication::translate("NewsGfxUi", "%1 · 판정").arg(page);
        return QCoreApplication::translate("NewsGfxUi", "%1 · 항목 %2").arg(page).arg(step.items);
    }
    if (step.highlight)
        return QCoreApplication::translate("NewsGfxUi", "%1 · 형광").arg(page);
    return page;
}

} // namespace

void QuoteEditor::refresh()
{
    const InputItem* input = engine.input(inputKey);
    if (!input || input->type != InputType::Quote)
        return;
    const bool wasUpdating = updating;
    updating = true;
    const std::optional<news::QuoteSettings> stagedSettings = news::quoteStaged(engine, inputKey);
    const bool staged = stagedSettings.has_value();
    const bool onAir = onAirNow();
    refreshArticleList(stagedSettings ? *stagedSettings : input->quote);
    const news::QuoteSettings s = shown();
    const bool force = reloadItem;
    reloadItem = false;
    setWindowTitle(tr("인용 편집 - %1").arg(input->title));
    templateButton->setTemplate(s.cardTemplate);

    // Groups by template.
    const news::QuoteTemplate t = s.cardTemplate;
    const bool speakers = speakersTemplate(t);
    contentStack->setCurrentIndex(speakers ? 0 : 1);
    speaker2Group->setVisible(t == news::QuoteTemplate::Speech2);
    articleHeadGroup->setVisible(t == news::QuoteTemplate::Article);
    headlineGroup->setVisible(t == news::QuoteTemplate::Headline);
    bodyGroup->setVisible(news::usesBodyText(t) || speakers);
    bodyGroup->setTitle(bodyTitle(t));
    const bool library = !speakers && news::isDataCard(t);
    libraryFields->setVisible(library);
    articleLayout->setStretchFactor(libraryFields, library && !news::usesBodyText(t) ? 1 : 0);
    for (QWidget* control : std::as_const(pulloutControls))
        control->setVisible(news::usesPullouts(t));
    posterRow->setVisible(posterTemplate(t));
    if (!detailsTouched) {
        const news::Person* person = newsui::production(engine).person(s.person);
        snsDetails->setChecked(
            !(person && (!person->snsPlatform.trimmed().isEmpty() || !person->snsAccount.trimmed().isEmpty())));
    }
    socialGroup->setVisible(posterTemplate(t) && snsDetails->isChecked());

    // Band and header.
    const bool aside = editingOther();
    const bool fresh = draftShown();
    stagedBand->setVisible(staged || onAir || aside || fresh);
    if (fresh)
        stagedBand->text->setText(tr("새 인용 (아직 목록에 없음): [바로 송출] 또는 [목록에 넣기]로 마칩니다. "
                                     "그 전에는 송출 화면도 목록도 그대로입니다."));
    else if (aside)
        stagedBand->text->setText(tr("%1번 인용을 고치는 중: 고친 것은 목록에 바로 저장되고, 송출 화면에는 나가지 않습니다.")
                                      .arg(editedRow + 1));
    else if (staged)
        stagedBand->text->setText(tr("송출 중 · 변경 대기: [적용]을 누르면 송출 화면이 부드럽게 바뀝니다. "
                                     "Preview에는 바뀔 모습이 보입니다."));
    else if (onAir)
        stagedBand->text->setText(tr("송출 중: 고치는 내용은 바로 나가지 않고 [적용]을 기다립니다."));
    else
        stagedBand->text->setText(tr("변경 대기 (지금은 송출 중이 아닙니다)"));
    stagedBand->setMode(aside || fresh ? EditorStagedBand::OffAir
                                       : (staged ? EditorStagedBand::Pending : EditorStagedBand::OnAir));
    stagedBand->apply->setVisible(!aside && !fresh);
    stagedBand->revert->setVisible(!aside && !fresh);
    stagedBand->apply->setEnabled(staged);
    stagedBand->revert->setEnabled(staged);
    stagedBand->discard->setVisible(fresh);
    nextStep->setDefault(!fresh);
    if (fresh) {
        editingLabel->setText(tr("새 인용"));
    } else {
        const int index = aside ? editedRow : (staged ? stagedSettings->article : input->quote.article);
        editingLabel->setText(tr("%1번 인용").arg(index + 1));
    }
    editingLabel->setStyleSheet(fresh || aside ? QStringLiteral("color: #58a6ff;")
                                               : (onAir ? QStringLiteral("color: #ff7b72;") : QString()));
    refreshFinish(onAir, staged);

    refreshShown(s, force);
    refreshHighlights();
    refreshSteps();
    QStringList warnings;
    for (news::QuoteWarning warning : news::quoteWarnings(s))
        warnings.append(news::quoteWarningText(warning));
    refreshPreview(s, aside || fresh, staged, &warnings);
    const QString underlay = quotecardsui::underlayWarning(engine, inputKey, s);
    if (!underlay.isEmpty())
        warnings.append(underlay);
    if (s.background == news::QuoteBackground::Graphic && s.backdrop.kind == news::BackdropKind::Photo
        && s.backdrop.articlePhoto)
        warnings.append(news::backdropRightsNotice());
    warningsLabel->setText(warnings.join(QLatin1Char('\n')));

    // The change marks: against the live card, the list entry as stored,
    // or (a new quote) against itself.
    news::QuoteSettings reference = input->quote;
    if (aside) {
        news::syncArticle(reference);
        news::loadArticle(reference, editedRow);
    } else if (fresh) {
        reference = s;
    }
    markChanged(reference, s);
    if (library)
        libraryFields->refresh(s, reference, force);
    updating = wasUpdating;
}

void QuoteEditor::refreshShown(const news::QuoteSettings& s, bool force)
{
    for (int i = 0; i < 2; ++i) {
        const news::QuoteSpeaker speaker = i < s.speakers.size() ? s.speakers.at(i) : news::QuoteSpeaker();
        fillLine(speakerName[i], speaker.name, force);
        fillLine(speakerTitle[i], speaker.title, force);
        fillLine(speakerContext[i], speaker.context, force);
        fillPlainText(*this, force, speech[i], speaker.text);
        speakerName[i]->setEnabled(speaker.person.isEmpty());
        speakerTitle[i]->setEnabled(speaker.person.isEmpty());
        libraryFields->fillPeople(quotePerson[i], speaker.person);
    }
    fillPlainText(*this, force, quoteBody, s.text);
    fillPlainText(*this, force, headlineCardText, s.headline);
    const QString date = news::sourceDateText(s.source.date);
    const std::pair<const char*, QString> lines[] = {
        {"url", s.source.url},          {"headlineUrl", s.source.url},      {"outlet", s.source.provider},
        {"provider", s.source.provider}, {"headlineOutlet", s.source.provider}, {"section", s.section},
        {"date", date},                  {"snsDate", date},                  {"headlineDate", date},
        {"time", s.time},                {"headlineTime", s.time},           {"reporter", s.source.author},
        {"headlineReporter", s.source.author}, {"headline", s.headline},     {"platform", s.platform},
        {"account", s.account},          {"handle", s.handle},               {"posted", s.posted},
    };
    for (const auto& [name, value] : lines)
        fillLine(sourceLines.value(QLatin1String(name)), value, force);
    sourceLines.value(QStringLiteral("headlineOutlet"))->setEnabled(s.outlet.isEmpty());
    libraryFields->fillPeople(quoteProfile, s.person);
    fillPosters(s.person);
    fillOutlets(s.outlet);

    selectData(headlineWidth, news::headlineWidthId(s.headlineWidth));
    selectData(headlineVAlign, news::headlineVAlignId(s.headlineVAlign));
    selectData(quoteSize, news::quoteSizeId(s.size));
    flagBoxes.value(QStringLiteral("verified"))->setChecked(s.verified);
    flagBoxes.value(QStringLiteral("hideAccount"))->setChecked(s.hideAccount);
    flagBoxes.value(QStringLiteral("outletShort"))->setChecked(s.outletShort);
    flagBoxes.value(QStringLiteral("outletMark"))->setChecked(s.outletMark);
    flagBoxes.value(QStringLiteral("headlineExtras"))->setChecked(s.headlineExtras);
    const bool options[] = {s.highlightStep, s.continuation, s.autoPage, s.animations};
    for (int i = 0; i < optionBoxes.size(); ++i)
        optionBoxes.at(i)->setChecked(options[i]);
    optionBoxes.at(0)->setEnabled(contentStack->currentIndex() == 1);
    backgroundBox->setChecked(s.background == news::QuoteBackground::Graphic);
    if (force || !autoSeconds->hasFocus())
        autoSeconds->setValue(s.autoSeconds);

    backdropPicker->setBackdrop(s.backdrop, s.background == news::QuoteBackground::Graphic, news::newsTheme(engine));
    quotecardsui::refreshUnderlay(backdropPicker, engine, inputKey, s);
    backdropPicker->setArticlePhotoAvailable(!s.source.url.trimmed().isEmpty() || !articlePhotoUrl.isEmpty(),
                                             tr("기사 주소를 넣으면 쓸 수 있습니다 (내용 탭 > 주소)."));

    quotePullouts->clear();
    for (const news::QuotePullout& pullout : s.pullouts) {
        auto* item = new QListWidgetItem(pullout.text, quotePullouts);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    pullButton->setEnabled(s.pullouts.size() < 3);
}

void QuoteEditor::refreshSteps()
{
    const std::shared_ptr<const news::QuoteLayout> layout = news::quoteLayout(engine, inputKey);
    QStringList texts;
    int chosen = -1;
    if (layout) {
        for (int i = 0; i < layout->steps.size(); ++i)
            texts.append(QStringLiteral("%1. %2").arg(i + 1).arg(stepLabel(*layout, i)));
        const InputItem* input = engine.input(inputKey);
        chosen = layout->stepIndexFor(input->quote.anchor, input->quote.stage);
    }
    bool same = quoteSteps->count() == texts.size();
    for (int i = 0; same && i < texts.size(); ++i)
        same = quoteSteps->item(i)->text() == texts.at(i);
    if (!same) {
        quoteSteps->clear();
        quoteSteps->addItems(texts);
    }
    for (int i = 0; i < quoteSteps->count(); ++i) {
        QListWidgetItem* item = quoteSteps->item(i);
        QFont font = item->font();
        if (font.bold() != (i == chosen)) {
            font.setWeight(i == chosen ? QFont::Bold : QFont::Normal);
            item->setFont(font);
        }
    }
    if (chosen >= 0 && chosen < quoteSteps->count())
        quoteSteps->setCurrentRow(chosen);
}

QSize quotePreviewSize(const news::QuoteGeometry& geometry)
{
    if (!geometry.boxed)
        return QSize(480, 270);
    const double width = std::max(1.0, geometry.canvasWidth);
    return QSize(480, std::clamp(int(geometry.canvasHeight * 480 / width), 60, 270));
}

void QuoteEditor::refreshPreview(const news::QuoteSettings& s, bool aside, bool staged, QStringList* warnings)
{
    std::shared_ptr<const news::QuoteLayout> drawn;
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
    key.layout = aside ? nullptr : drawn;
    const QSize size = quotePreviewSize(drawn->geometry);
    key.size = size;
    std::shared_ptr<const news::QuoteLayout> layout = drawn;
    bool render = !previewKey_ || !(*previewKey_ == key);
    if (aside) {
        key.step = 0;
        render = !previewKey_ || !(*previewKey_ == key);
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
        news::Placement placement;
        placement.visible = true;
        placement.fullFrame = !layout->geometry.boxed;
        placement.opacity = 1.0;
        previewStill_ = news::renderQuoteStill(*layout, s, production.people, key.theme, size, placement, key.step,
                                               true, production.outlets);
        ++previewRenders_;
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
        const QRect card(QPoint((480 - previewStill_.width()) / 2, (270 - previewStill_.height()) / 2),
                         previewStill_.size());
        const PanelContext* context = newsui::context();
        quotecardsui::drawUnderPreview(painter, card, engine, inputKey, s,
                                       context ? context->service<MediaCache>() : nullptr);
        painter.drawImage(card.topLeft(), previewStill_);
        painter.end();
        previewLabel->setPixmap(canvas);
    }
    if (previewSqueezed_)
        warnings->append(tr("자리에 다 들어가지 않는 글이 있습니다 (미리보기에 빨간 테두리). 글을 줄이거나 쪽을 나누세요."));
}

// --- change marks -------------------------------------------------------------------

bool jsonValueChanged(const QJsonObject& a, const QJsonObject& b, const QString& key)
{
    return a.value(key) != b.value(key);
}

bool sourceValueChanged(const QJsonObject& a, const QJsonObject& b, const QString& key)
{
    return a.value(QLatin1String("source")).toObject().value(key) != b.value(QLatin1String("source")).toObject().value(key);
}

void setStagedMark(QWidget* widget, bool changed, const QString& colour)
{
    if (!widget)
        return;
    if (widget->property("staged").toBool() == changed)
        return;
    widget->setProperty("staged", changed);
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("stagedField%1").arg(quintptr(widget), 0, 16));
    widget->setStyleSheet(changed ? QStringLiteral("#%1 { border: 2px solid %2; }").arg(widget->objectName(), colour)
                                  : QString());
}

void QuoteEditor::markChanged(const news::QuoteSettings& reference, const news::QuoteSettings& shownSettings)
{
    const QJsonObject a = news::quoteToJson(reference);
    const QJsonObject b = news::quoteToJson(shownSettings);
    QHash<QWidget*, bool> marks;
    const auto mark = [&marks](QWidget* widget, bool changed) { marks[widget] = marks.value(widget) || changed; };
    const auto top = [&](const char* key) { return jsonValueChanged(a, b, QLatin1String(key)); };
    const auto source = [&](const char* key) { return sourceValueChanged(a, b, QLatin1String(key)); };
    const auto line = [this](const char* name) -> QWidget* { return sourceLines.value(QLatin1String(name)); };
    mark(templateButton, top("template"));
    mark(quoteBody, top("text") || top("highlights"));
    mark(quotePullouts, top("pullouts"));
    mark(line("headline"), top("headline"));
    mark(headlineCardText, top("headline"));
    const QJsonArray speakersA = a.value(QLatin1String("speakers")).toArray();
    const QJsonArray speakersB = b.value(QLatin1String("speakers")).toArray();
    for (int i = 0; i < 2; ++i) {
        const QJsonObject sa = speakersA.at(i).toObject();
        const QJsonObject sb = speakersB.at(i).toObject();
        const auto differs = [&](const char* key) { return jsonValueChanged(sa, sb, QLatin1String(key)); };
        mark(speech[i], differs("text") || differs("highlights"));
        mark(speakerContext[i], differs("context"));
        mark(speakerName[i], differs("name"));
        mark(speakerTitle[i], differs("title"));
        mark(quotePerson[i], differs("person"));
    }
    for (const char* name : {"outlet", "provider", "headlineOutlet"})
        mark(line(name), source("provider"));
    mark(headlineOutletList, top("outlet"));
    for (const char* name : {"url", "headlineUrl"})
        mark(line(name), source("url"));
    for (const char* name : {"reporter", "headlineReporter"})
        mark(line(name), source("author"));
    for (const char* name : {"date", "headlineDate", "snsDate"})
        mark(line(name), source("date"));
    for (const char* name : {"time", "headlineTime"})
        mark(line(name), top("time"));
    for (const char* name : {"section", "platform", "account", "handle", "posted"})
        mark(line(name), top(name));
    mark(quotePoster, top("person"));
    mark(quoteProfile, top("person"));
    mark(quoteSize, top("size"));
    mark(headlineWidth, top("headlineWidth"));
    mark(headlineVAlign, top("headlineVAlign"));
    const QJsonObject backdropA = a.value(QLatin1String("backdrop")).toObject();
    const QJsonObject backdropB = b.value(QLatin1String("backdrop")).toObject();
    mark(backdropPicker->findChild<QWidget*>(QStringLiteral("backdropGallery")), top("backdrop") || top("background"));
    mark(backdropPicker->findChild<QWidget*>(QStringLiteral("backdropUnderlay")),
         jsonValueChanged(backdropA, backdropB, QStringLiteral("input")));
    for (auto it = marks.cbegin(); it != marks.cend(); ++it)
        setStagedMark(it.key(), it.value(), QStringLiteral("#f0a020"));
}

// --- source fields ------------------------------------------------------------------

QJsonObject sourceFieldPatch(const QString& key, const QString& text)
{
    return {{QStringLiteral("source"), QJsonObject{{key, text}}}};
}

const QList<QuoteSourceField>& quoteSourceFields()
{
    const auto source = [](const char* key, bool trimmed) -> FieldPatcher {
        const QString k = QLatin1String(key);
        return [k, trimmed](const QString& text) { return sourceFieldPatch(k, trimmed ? text.trimmed() : text); };
    };
    const auto top = [](const char* key, bool trimmed) -> FieldPatcher {
        const QString k = QLatin1String(key);
        return [k, trimmed](const QString& text) { return QJsonObject{{k, trimmed ? text.trimmed() : text}}; };
    };
    static const QList<QuoteSourceField> fields{
        {QStringLiteral("url"), source("url", true)},
        {QStringLiteral("outlet"), source("provider", false)},
        {QStringLiteral("reporter"), source("author", false)},
        {QStringLiteral("date"), source("date", true)},
        {QStringLiteral("snsDate"), source("date", true)},
        {QStringLiteral("provider"), source("provider", false)},
        {QStringLiteral("section"), top("section", false)},
        {QStringLiteral("time"), top("time", true)},
        {QStringLiteral("headline"), top("headline", false)},
        {QStringLiteral("platform"), top("platform", false)},
        {QStringLiteral("account"), top("account", false)},
        {QStringLiteral("handle"), top("handle", false)},
        {QStringLiteral("posted"), top("posted", false)},
        {QStringLiteral("headlineUrl"), source("url", true)},
        // Typing an outlet name unlinks the card from a listed outlet.
        {QStringLiteral("headlineOutlet"),
         [](const QString& text) {
             QJsonObject object = sourceFieldPatch(QStringLiteral("provider"), text);
             object.insert(QStringLiteral("outlet"), QString());
             return object;
         }},
        {QStringLiteral("headlineDate"), source("date", true)},
        {QStringLiteral("headlineTime"), top("time", true)},
        {QStringLiteral("headlineReporter"), source("author", false)},
    };
    return fields;
}

void bindLineEditPatch(QuoteEditor& editor, QLineEdit* edit, FieldPatcher patcher)
{
    QObject::connect(edit, &QLineEdit::editingFinished, &editor, [&editor, edit, patcher = std::move(patcher)] {
        if (!editor.updating)
            editor.sourcePatch(patcher(edit->text()));
    });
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

} // namespace tolv::ui

#include "moc_quoteeditor.cpp"
