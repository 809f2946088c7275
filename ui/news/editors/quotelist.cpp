// The quote card editor's prepared list: its rows, thumbnails and
// summaries, the list functions and the ".zevoquotes" list files.
#include "ui/news/editors/quoteeditor.h"

#include "engine/engine.h"
#include "news/backdrops/backdrops.h"
#include "news/core/newsarea.h"
#include "news/quotes/quotecards.h"
#include "news/quotes/quotejson.h"
#include "news/quotes/quotemodel.h"
#include "news/quotes/quoterenderer.h"
#include "platform/files.h"
#include "platform/textcut.h"
#include "ui/kit/dialog.h"
#include "ui/news/editors/editorcalls.h"
#include "ui/news/newsui.h"
#include "ui/news/pickers/quotetemplatebutton.h"
#include "ui/news/preparedlistpanel.h"

#include <QFileDialog>
#include <QJsonObject>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>

namespace tolv::ui {

// --- building -----------------------------------------------------------------

PreparedListPanel* QuoteEditor::buildArticleList()
{
    // The panel only reports what the user did; the connections below turn each signal into an
    // editor method, and refreshArticleList writes the result back into the panel.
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
        // refreshArticleList selects rows itself while updating is set. Without this check that
        // selection would come back as a click, start editArticle and refresh again.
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
    // Goes to listMoved rather than moveItem, because a refused move has to put the panel's rows
    // back.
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
    // Called through QuoteEditor so that the text is translated in the same context as the class's
    // other strings.
    return QuoteEditor::tr("ZEVO 인용 목록 (*.zevoquotes)");
}
// The largest list file read.
constexpr qint64 kMaxListFileBytes = 512LL * 1024 * 1024;

} // namespace

void QuoteEditor::saveList()
{
    const QString caption = tr("인용 목록 저장");
    const QString filter = listFilter();
    // saveAsk_, when set, stands in for the file dialog. A cancelled dialog leaves the path empty,
    // which ends the save below.
    const QString path = withSaveSuffix(this, caption,
                                        saveAsk_ ? saveAsk_(this, caption, filter)
                                                 : QFileDialog::getSaveFileName(this, caption, QString(), filter),
                                        {".zevoquotes"});
    if (path.isEmpty())
        return;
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

// Writes the list as it stands in the program; a draft that has not been put into the list is not
// part of it. The result is reported both in the status message and to the caller.
bool QuoteEditor::exportList(const QString& path)
{
    commitNow();
    const QList<news::QuoteContent> list = news::quoteArticles(current());
    const bool ok = platform::files::writeAtomic(path, news::quoteListFile(list));
    statusMessage = ok ? tr("인용 목록을 저장했습니다 (%1개).").arg(list.size()) : tr("인용 목록을 저장하지 못했습니다.");
    refresh();
    return ok;
}

// Appends the quotes of a list file. Returns how many were added, or -1 if the file could not be
// read or parsed; 0 means it was readable but nothing went in.
int QuoteEditor::importList(const QString& path)
{
    commitNow();
    QByteArray bytes;
    QString error;
    QList<news::QuoteContent> quotes;
    // Parsing runs only after a successful read, so error holds the reason of whichever step
    // failed.
    if (!platform::files::readRegular(path, kMaxListFileBytes, &bytes, &error)
        || !news::parseQuoteListFile(bytes, &quotes, &error)) {
        statusMessage = tr("목록 파일을 읽지 못했습니다: %1").arg(error);
        refresh();
        return -1;
    }
    int added = 0;
    // Each quote is taken by value because its backdrop is changed before it is added.
    for (news::QuoteContent quote : std::as_const(quotes)) {
        // An input chosen on another computer may not exist here; such a backdrop is replaced by
        // the transparent sample.
        if (quote.backdrop.kind == news::BackdropKind::Input && !engine.input(quote.backdrop.input))
            news::backdropSample(QStringLiteral("transparent"), &quote.backdrop);
        // A shared file never makes this computer read a picture file it
        // names: only embedded pictures come along.
        quote.backdrop.imageFile.clear();
        QJsonObject json = news::articleToJson(quote);
        // The file name is removed as a key too, both here and inside the backdrop, so the added
        // quote doesn't mention it at all.
        json.remove(QStringLiteral("imageFile"));
        if (json.value(QStringLiteral("backdrop")).isObject()) {
            // toObject returns a copy, so the changed backdrop has to be inserted again to take
            // effect.
            QJsonObject backdrop = json.value(QStringLiteral("backdrop")).toObject();
            backdrop.remove(QStringLiteral("imageFile"));
            json.insert(QStringLiteral("backdrop"), backdrop);
        }
        // Read again on each pass, since each added quote moves the end: from a list of 3 the
        // places are 4, 5 and so on.
        const int end = news::quoteArticles(current()).size() + 1;
        // The first refusal ends the import. Quotes added before it stay in the list and are
        // counted.
        if (!callForInput(engine, QStringLiteral("QuoteItemAdd"), inputKey, compactJson(json), QString(),
                          QString::number(end))
                 .ok)
            break;
        ++added;
    }
    statusMessage = tr("목록 파일의 인용 %n개를 목록 끝에 넣었습니다. 송출 화면은 그대로입니다.", nullptr, int(added));
    refresh();
    return added;
}

// --- the prepared list --------------------------------------------------------------

QString itemsSummary(const QList<news::QuoteItem>& items)
{
    // The first row with a label, value or text stands for all of them; a row with only a unit is
    // skipped.
    for (const news::QuoteItem& item : items) {
        if (item.label.trimmed().isEmpty() && item.value.trimmed().isEmpty() && item.text.trimmed().isEmpty())
            continue;
        // Label "GDP", value "2.1" and unit "%" give "GDP 2.1%". All four go into one arg call, so
        // a percent sign in the user's text is not taken for a placeholder.
        return QStringLiteral("%1 %2%3 %4").arg(item.label, item.value, item.unit, item.text).simplified();
    }
    return QString();
}

QString elideSummary(const QString& text)
{
    const QString simple = text.simplified();
    // 48 characters stay whole; 49 are cut to 47 plus the ellipsis.
    return simple.size() > 48 ? platform::cutShownText(simple, 47) + QChar(0x2026) : simple;
}

QString outletShownName(const news::Outlet& outlet, bool shortName)
{
    const QString shortText = outlet.shortName.trimmed();
    // A blank short name falls back to the full one even when the short one was asked for.
    return shortName && !shortText.isEmpty() ? shortText : outlet.name;
}

// Builds the one-line description of a list row. Each family of templates names its speaker or
// source differently, but all pass through the same shortening and fallback at the end.
QString QuoteEditor::itemSummary(const news::QuoteContent& content) const
{
    const news::ProductionNews& production = newsui::production(engine);
    const auto speakerName = [&](int index) {
        if (index >= content.speakers.size())
            return QString();
        const news::QuoteSpeaker& speaker = content.speakers.at(index);
        // A linked person's current name wins over the typed one; if the person is no longer in
        // the production, the typed name is used.
        if (!speaker.person.isEmpty()) {
            if (const news::Person* person = production.person(speaker.person))
                return person->name;
        }
        return speaker.name.trimmed();
    };
    const auto joined = [](const QString& a, const QString& b, const QString& between) {
        // The separator appears only between two filled parts, so a missing name leaves no stray
        // colon.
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
        // The name is looked for in this order: the quote's account, the linked person's account,
        // that person's name, then the handle.
        QString who = content.account.trimmed();
        if (who.isEmpty() && !content.person.isEmpty()) {
            if (const news::Person* person = production.person(content.person))
                who = person->snsAccount.trimmed().isEmpty() ? person->name : person->snsAccount.trimmed();
        }
        if (who.isEmpty())
            who = content.handle.trimmed();
        // Body text comes first, then the headline, then the first filled item row.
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
        // Only these two templates fall back to the provider's name when no outlet is found; the
        // others go without a source.
        if (source.isEmpty() && (t == T::Article || t == T::Headline))
            source = content.source.provider.trimmed();
        QString what = news::headlineCardLines(content.headline).join(QLatin1Char(' ')).simplified();
        if (what.isEmpty())
            what = content.text.trimmed().isEmpty() ? itemsSummary(content.items) : content.text;
        summary = joined(source, what, QStringLiteral(" · "));
    }
    summary = elideSummary(summary);
    // A freshly pasted quote has no text until its page arrives, so its address tells it apart
    // from the others meanwhile.
    if (summary.isEmpty())
        summary = content.source.url.trimmed().isEmpty() ? tr("(내용 없음)") : elideSummary(content.source.url.trimmed());
    return summary;
}

// Returns the picture of a quote, drawn once for each distinct content and then kept. Two rows
// with equal content share one entry.
QIcon QuoteEditor::itemThumbnail(const news::QuoteContent& content)
{
    const news::Theme theme = news::newsTheme(engine);
    const QString themeKey = theme.id + theme.accent.name(QColor::HexRgb).toLower();
    // The cache entries don't record their theme, so a new theme or accent colour empties the
    // whole cache.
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
    // Fully visible and opaque in the full frame, so the still shows the finished card.
    news::Placement placement;
    placement.visible = true;
    placement.fullFrame = true;
    placement.opacity = 1.0;
    const QSize size(192, 108);
    const QImage still = news::renderQuoteStill(layout, settings, production.people, theme, size, placement, -1,
                                                false, production.outlets);
    QImage ground(size, QImage::Format_ARGB32_Premultiplied);
    // The still is drawn over a dark ground, so see-through parts of a card don't take on the
    // list's own colour.
    ground.fill(QColor(0x20, 0x24, 0x2a));
    QPainter painter(&ground);
    painter.drawImage(0, 0, still);
    painter.end();
    // Drawn at 192 x 108 and halved to 96 x 54 for smoother edges. Both sizes are 16:9, so
    // ignoring the aspect ratio distorts nothing; that holds only while the two keep the same
    // shape.
    const QIcon icon(QPixmap::fromImage(ground.scaled(96, 54, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    thumbnailCache.append({content, icon});
    // The oldest entry goes first, by when it was drawn and not by when it was last used.
    while (thumbnailCache.size() > 80)
        thumbnailCache.removeFirst();
    return icon;
}

// Spares the list a full drawing on every change. A cached picture is used at once; otherwise the
// row keeps its previous icon and the timer is started for the new one.
QIcon QuoteEditor::rowIcon(int row, const news::QuoteContent& content)
{
    const news::Theme theme = news::newsTheme(engine);
    // This key must be built exactly as in itemThumbnail. If they differ, no theme ever matches
    // and every call goes the slow way.
    const bool sameTheme = thumbnailThemeKey == theme.id + theme.accent.name(QColor::HexRgb).toLower();
    // A row without an earlier icon, or one drawn in another theme, has nothing fit to show
    // meanwhile and is drawn right away.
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

// Rebuilds the panel's rows from the settings. It also corrects editedRow, where -1 means that the
// current article is the one being edited.
void QuoteEditor::refreshArticleList(const news::QuoteSettings& settings)
{
    const QList<news::QuoteContent> list = news::quoteArticles(settings);
    const int n = list.size();
    // The inner max keeps the range valid for an empty list, where n - 1 would put the upper bound
    // below the lower one.
    const int cur = std::clamp(settings.article, 0, std::max(0, n - 1));
    // Wraps around: with 3 quotes and the last one current, (2 + 1) % 3 gives 0, the first. Under
    // two quotes there is no next, hence -1.
    const int next = n < 2 ? -1 : (cur + 1) % n;
    // A row that has gone, or has become the current one, is no longer edited apart from it.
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
        // The draft sits after the listed quotes, so the number of rows so far is also its place
        // in rowIcons.
        row.icon = rowIcon(rows.size(), *draft);
        row.text = QStringLiteral("+  %1  (%2)\n%3")
                       .arg(news::quoteTemplateDisplayName(draft->cardTemplate), tr("새 인용 · 아직 목록에 없음"),
                            itemSummary(*draft));
        rows.append(row);
    }
    // Replaced only after all rows are built, because rowIcon reads the earlier icons while they
    // are being made.
    rowIcons.clear();
    for (const PreparedListPanel::Row& row : std::as_const(rows))
        rowIcons.append(row.icon);
    // The earlier value is put back instead of false, so a caller that had already set the flag
    // keeps its protection.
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

// Opens a row for editing without putting it on air; -1 stands for the current article.
void QuoteEditor::editArticle(int row)
{
    // Must come before the row changes: input still waiting belongs to the quote shown until now
    // and would otherwise land in the new one.
    commitNow();
    editingDraft = false;
    editedRow = row;
    reloadItem = true;
    statusMessage.clear();
    // Both addresses came from the previous quote's page; kept, they would offer its photo to this
    // one.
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
    // The draft's row has no number in the list, so it can't be selected for the screen.
    if (row < 0 || listPanel->isNewRow(row))
        return;
    commitNow();
    // The editor goes back to following the current article, which the call below makes the chosen
    // one. Functions count from 1, so row 0 is sent as "1".
    editedRow = -1;
    editingDraft = false;
    run(QStringLiteral("QuoteItemSelect"), QString::number(row + 1));
    refresh();
}

void QuoteEditor::previousItem()
{
    commitNow();
    // Only the edited row is reset; a draft open in the editor stays open while the article
    // changes.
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
    // The function answers with the number of the copy, counted from 1: "4" opens row 3. If the
    // answer is no number, the current article is opened.
    const int made = result.message.toInt(&number);
    editArticle(number ? made - 1 : -1);
}

// Starts a draft of the chosen template, held apart from the list. There is only one draft, so a
// new one replaces the one before.
void QuoteEditor::newItem(news::QuoteTemplate t)
{
    commitNow();
    if (!exists())
        return;
    // A new quote edited and not in the list yet is not thrown away without
    // a word: the same question as on closing the window.
    if (draft
        && !(static_cast<const news::QuoteContent&>(*draft) == news::newQuoteItem(draft->cardTemplate, current()))
        && !confirmLeave())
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
    // The panel may already show the dragged order, so a refused move needs a refresh to restore
    // the real one; a successful move refreshes by itself.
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
    // The edited quote is followed to its new place. Moving 0 to 2 shifts an edited row 1 up to 0;
    // moving 3 to 1 shifts an edited row 2 down to 3. With -1 neither shift applies, and the value
    // stays as it is.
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

// Removes the panel's selected row. With confirm set, the user is asked only when the current
// article is staged or on air; other rows go without a question. Returns false if nothing was
// removed.
bool QuoteEditor::removeArticle(bool confirm)
{
    commitNow();
    const int row = listPanel->currentRow();
    // The draft was never in the list, so discarding it needs no list function.
    if (listPanel->isNewRow(row)) {
        discardDraft();
        return true;
    }
    const news::QuoteSettings settings = current();
    // The last remaining quote can't be removed.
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
    // Reset before the call, since the rows behind the removed one move up and an old index would
    // point at a different quote.
    editedRow = -1;
    const bool ok = callForInput(engine, QStringLiteral("QuoteItemRemove"), inputKey, QString::number(row + 1)).ok;
    refresh();
    return ok;
}

} // namespace tolv::ui
