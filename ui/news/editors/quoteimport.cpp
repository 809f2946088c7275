// The quote card editor's article import: the address fetch, the pasted
// addresses and their queue, the article photo and the live article.
#include "ui/news/editors/quoteeditor.h"

#include "engine/engine.h"
#include "news/backdrops/backdrops.h"
#include "news/bars/newsfeeds.h"
#include "news/core/library/outlets.h"
#include "news/core/newssettings.h"
#include "news/core/sourcelabel.h"
#include "news/quotes/opengraph.h"
#include "news/quotes/quotemodel.h"
#include "platform/textcut.h"
#include "ui/news/editorframe.h"
#include "ui/news/editors/editorcalls.h"
#include "ui/news/editors/opengraphfetcher.h"
#include "ui/news/imagefetcher.h"
#include "ui/news/livenewspanel.h"
#include "ui/news/newsui.h"
#include "ui/news/pickers/backdroppicker.h"
#include "ui/news/quotecardsui.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace tolv::ui {

namespace {

// Whitespace-only text counts as blank, here and in the checks built on this helper.
bool blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// Whether the quote holds no text at all: headline, body, source address,
// every speaker's words and every item row's label, value and text blank.
bool recordTextsBlank(const news::QuoteContent& q)
{
    if (!blank(q.headline) || !blank(q.text) || !blank(q.source.url))
        return false;
    for (const news::QuoteSpeaker& speaker : q.speakers) {
        if (!blank(speaker.text))
            return false;
    }
    for (const news::QuoteItem& item : q.items) {
        if (!blank(item.label) || !blank(item.value) || !blank(item.text))
            return false;
    }
    return true;
}

// The fields a page answer writes back: headline, section, time and the
// source's provider, author and (when set) date.
QJsonObject answerPatch(const news::QuoteContent& q)
{
    QJsonObject source{{QStringLiteral("provider"), q.source.provider}, {QStringLiteral("author"), q.source.author}};
    // Without a year the date key is left out altogether, so the patch then says nothing about the
    // date instead of sending an empty one.
    if (q.source.date.year > 0)
        source.insert(QStringLiteral("date"), news::sourceDateText(q.source.date));
    return {{QStringLiteral("headline"), q.headline},
            {QStringLiteral("section"), q.section},
            {QStringLiteral("time"), q.time},
            {QStringLiteral("source"), source}};
}

// The production's outlet by that name, else the library's copied into the
// production; empty when neither has it (or copying fails). searchLibrary
// false: the production only.
QString outletIdFor(Engine& engine, const QString& name, bool searchLibrary)
{
    if (const news::Outlet* outlet = news::findOutlet(newsui::production(engine).outlets, name))
        return outlet->id;
    // Callers that fill quotes in the background stop here, because the library step below adds an
    // outlet to the production.
    if (!searchLibrary)
        return QString();
    if (const news::OutletLibrary* library = quotecardsui::outletLibrary()) {
        if (const news::Outlet* outlet = news::findOutlet(library->outlets, name))
            return quotecardsui::useOutlet(engine, outlet->id);
    }
    return QString();
}

} // namespace

// Each of the two address forms has its own status line, and the template of the shown quote
// decides which one speaks. The label is looked up on every call, so a caller that patches the
// quote in between should ask again. Callers use the result unchecked, so both labels must exist
// under these object names.
QLabel* QuoteEditor::pageStatus() const
{
    return shown().cardTemplate == news::QuoteTemplate::Headline ? photoStatus()
                                                                   : findChild<QLabel*>(QStringLiteral("fetchStatus"));
}

QLabel* QuoteEditor::photoStatus() const
{
    return findChild<QLabel*>(QStringLiteral("headlineFetchStatus"));
}

// Both forms share one page fetcher, so their buttons go on and off together whichever of them was
// pressed. A button that isn't built is skipped.
void QuoteEditor::setFetchButtonsEnabled(bool enabled)
{
    const std::pair<QString, QString> buttons[] = {{QStringLiteral("articleFetch"), QStringLiteral("url")},
                                                   {QStringLiteral("headlineFetch"), QStringLiteral("headlineUrl")}};
    for (const auto& [name, address] : buttons) {
        auto* button = findChild<QPushButton*>(name);
        if (!button)
            continue;
        // A disabled button hands its focus on to the next field, which
        // would then keep its old text when the answer fills it: the focus
        // goes back to the address instead.
        if (!enabled && button->hasFocus())
            if (QLineEdit* edit = sourceLines.value(address))
                edit->setFocus(Qt::OtherFocusReason);
        button->setEnabled(enabled);
    }
}

// Starts a fetch for the shown quote; applyFetched takes the answer. The address goes into both
// address fields and into the record before anything is requested, so it stays there even when the
// fetcher refuses it.
void QuoteEditor::fetchUrl(const QString& url)
{
    const QString address = url.trimmed();
    for (const QString& name : {QStringLiteral("url"), QStringLiteral("headlineUrl")}) {
        if (QLineEdit* edit = sourceLines.value(name))
            edit->setText(address);
    }
    patch({{QStringLiteral("source"), QJsonObject{{QStringLiteral("url"), address}}}});
    // fromUserInput completes an address typed without a scheme, so "example.com/a" is requested
    // over http, while the record keeps the text as it was typed.
    const QUrl page = QUrl::fromUserInput(address);
    if (!pageFetcher->fetch(page)) {
        // A photo that was waiting for this page is given up here. Otherwise the flag would
        // survive and the next successful page fetch would start a photo download nobody asked
        // for.
        photoAfterFetch = false;
        pageStatus()->setText(tr("http:// 또는 https:// 주소가 아닙니다. 기사 정보는 직접 입력하세요."));
        return;
    }
    // A queued fetch this one replaced is asked again after this answer.
    pageAsk = PageAsk{page.toString(), false, draftShown(), editedRow, current().article};
    // Kept as the base against which fetchArticlePhoto resolves a relative image address.
    articlePageUrl = page.toString();
    pageStatus()->setText(tr("가져오는 중..."));
    setFetchButtonsEnabled(false);
}

// Takes the answer to both kinds of request: a queued one goes to fillQueued, a single one fills
// the blanks of the shown quote. Either way the queue is carried on afterwards.
void QuoteEditor::applyFetched(const news::OpenGraph& og, const QString& error)
{
    // Comes before the early returns, so that an answer that is dropped still gives the buttons
    // back.
    setFetchButtonsEnabled(true);
    // The request is taken out and cleared in one step: fetchNextQueued below reads pageAsk and
    // would otherwise think this fetch still holds the fetcher.
    const std::optional<PageAsk> ask = std::exchange(pageAsk, std::nullopt);
    if (!exists() || !ask)
        return;
    if (ask->queued) {
        fillQueued(ask->address, og, error);
        return;
    }
    // The answer belongs to the quote shown when it was asked for; once
    // another one is shown it is dropped.
    const bool sameQuote = ask->draft == draftShown() && ask->row == editedRow
                           && (ask->draft || current().article == ask->article);
    // Example: with editedRow -1 the editor follows the current article. If that moves from 2 to 3
    // while the page loads, the row still matches but the article doesn't, and the answer is
    // dropped. For a draft the article index is ignored, since a draft is not in the list.
    if (sameQuote) {
        const news::QuoteSettings before = shown();
        news::QuoteSettings copy = before;
        // applyOpenGraph works on a copy and returns the names of the fields it filled; an empty
        // list means there is nothing to patch.
        const QStringList filled = news::hasArticleInfo(og) ? news::applyOpenGraph(og, copy) : QStringList();
        const bool headline = before.cardTemplate == news::QuoteTemplate::Headline;
        if (!filled.isEmpty()) {
            QJsonObject object = answerPatch(copy);
            // Only a headline card without an outlet gets one, and only if this answer supplied
            // it. The library may be searched here because the user asked for this very quote.
            if (headline && copy.outlet.isEmpty() && filled.contains(QStringLiteral("outlet"))) {
                if (const QString id = outletIdFor(engine, copy.source.provider, true); !id.isEmpty())
                    object.insert(QStringLiteral("outlet"), id);
            }
            patch(object);
        }
        // Stored even when no text field was filled, since the photo can be wanted on its own.
        articlePhotoUrl = og.image;
        QLabel* status = pageStatus();
        if (!error.isEmpty())
            status->setText(tr("기사 정보를 가져오지 못했습니다: %1 직접 입력하세요.").arg(error));
        else if (filled.isEmpty())
            status->setText(tr("새로 채울 칸이 없습니다 (이미 입력한 값은 바꾸지 않습니다)."));
        else if (headline)
            status->setText(tr("가져왔습니다 (%n 칸). 헤드라인 줄은 Enter로 직접 나누세요.", nullptr, int(filled.size())));
        else
            status->setText(tr("가져왔습니다 (%n 칸). 기사 사진은 별개 저작물이라 쓰지 않습니다.", nullptr, int(filled.size())));
        // fetchArticlePhoto asked for this page only to learn the image address. It is called
        // again only when that address is now known; with an empty one it would request the page
        // again, and so on without end.
        if (photoAfterFetch) {
            photoAfterFetch = false;
            if (!articlePhotoUrl.isEmpty())
                fetchArticlePhoto();
            else if (error.isEmpty())
                pageStatus()->setText(tr("이 기사 페이지에는 대표 사진(og:image)이 없습니다."));
        }
        if (backdropPicker)
            backdropPicker->setArticlePhotoAvailable(true, QString());
    } else {
        photoAfterFetch = false;
    }
    // A single fetch may have held up or replaced a queued one; the queue resumes here whether or
    // not the answer was used.
    if (!pendingUrls.isEmpty())
        fetchNextQueued();
}

void QuoteEditor::pasteDialog()
{
    const PasteAsk ask = pasteAsk_ ? pasteAsk_
                                   : [](QWidget* parent, const QString& title, const QString& help,
                                        const QString& placeholder, const QList<QString>& actions) {
                                         return pasteLines(parent, title, help, placeholder, actions);
                                     };
    const PastedLines pasted =
        ask(this, tr("기사 주소 붙여 넣기"), tr("기사 주소 (한 줄에 하나)"), QStringLiteral("https://…"), {tr("넣기")});
    // Action 0 is the one button offered; any other value leaves the list alone.
    if (pasted.action == 0)
        pasteArticleUrls(pasted.text);
}

// Adds one quote per address at the end of the list, then fetches their pages one after another.
// An address pasted twice makes two quotes.
void QuoteEditor::pasteArticleUrls(const QString& text)
{
    commitNow();
    QStringList addresses;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        // Stricter than fetchUrl: a line without a scheme is passed over, so headings or notes
        // pasted along with the addresses don't become quotes.
        if (!line.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
            && !line.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
            continue;
        const QUrl url(line);
        if (url.isValid() && !url.host().isEmpty())
            addresses << url.toString();
    }
    // New quotes keep the Article template if that one is shown; from every other template they
    // become Headline cards.
    const QString templateId = news::quoteTemplateId(shown().cardTemplate == news::QuoteTemplate::Article
                                                         ? news::QuoteTemplate::Article
                                                         : news::QuoteTemplate::Headline);
    for (const QString& address : addresses) {
        const QJsonObject item{{QStringLiteral("template"), templateId},
                               {QStringLiteral("source"), QJsonObject{{QStringLiteral("url"), address}}}};
        // The position is worked out anew for each address. With 3 quotes in the list, the first
        // address goes to place 4 and the next to place 5, which keeps the pasted order.
        const FunctionResult result = callForInput(engine, QStringLiteral("QuoteItemAdd"), inputKey, compactJson(item),
                                                   QString(), QString::number(articleCount() + 1));
        if (!result.ok)
            break; // the list is full: this and the following addresses are dropped
        pendingUrls << address;
    }
    pendingTotal = int(pendingUrls.size());
    pageStatus()->setText(pendingTotal > 0
                              ? tr("기사 %n개를 만들었습니다. 기사 정보를 가져오는 중...", nullptr, pendingTotal)
                              : tr("http:// 또는 https:// 주소가 없습니다."));
    statusMessage = pendingTotal > 0 ? tr("기사 %n개를 목록 끝에 넣었습니다. 송출 화면은 그대로입니다.", nullptr, pendingTotal)
                                     : QString();
    fetchNextQueued();
    refresh();
}

// Requests the first waiting address. It stays at the head of the queue until fillQueued has its
// answer, so a request that gets replaced can simply be made again.
void QuoteEditor::fetchNextQueued()
{
    // A single fetch of the shown quote keeps the fetcher; its answer goes
    // on with the queue.
    if (pageAsk && !pageAsk->queued && pageFetcher->running())
        return;
    while (!pendingUrls.isEmpty()) {
        const QString address = pendingUrls.first();
        if (pageFetcher->fetch(QUrl(address))) {
            // No draft or row is recorded, because fillQueued finds its quote by the address.
            pageAsk = PageAsk{address, true};
            return;
        }
        // Reached only when the fetcher refuses an address; it is dropped so the loop can try the
        // next one.
        pendingUrls.removeFirst();
    }
    // The queue is empty here. Resetting the total makes the closing message appear once per run,
    // not again after later single fetches.
    if (pendingTotal > 0) {
        pageStatus()->setText(
            tr("기사 %n개의 정보를 가져왔습니다. 가져오지 못한 칸은 직접 넣으세요.", nullptr, pendingTotal));
        pendingTotal = 0;
    }
}

// Fills a listed quote without showing it in the editor. If its address was changed or the quote
// removed meanwhile, nothing matches and the answer is dropped.
void QuoteEditor::fillQueued(const QString& address, const news::OpenGraph& og, const QString& error)
{
    if (!pendingUrls.isEmpty() && pendingUrls.first() == address)
        pendingUrls.removeFirst();
    else
        pendingUrls.removeOne(address);
    const news::QuoteSettings settings = current();
    const QList<news::QuoteContent> items = news::quoteArticles(settings);
    int found = -1;
    // Searched from the end, since pasted quotes are appended: an older quote with the same
    // address is not the one meant.
    for (int i = int(items.size()) - 1; i >= 0; --i) {
        if (items.at(i).source.url == address) {
            found = i;
            break;
        }
    }
    if (found >= 0 && error.isEmpty() && news::hasArticleInfo(og)) {
        news::QuoteSettings copy = settings;
        news::syncArticle(copy);
        // The copy is switched to the found quote so that applyOpenGraph sees that quote's own
        // fields as filled or blank; settings stays as it was for the comparison below.
        news::loadArticle(copy, found);
        news::applyOpenGraph(og, copy);
        QJsonObject object = answerPatch(copy);
        if (copy.outlet.isEmpty()) {
            if (const QString id = outletIdFor(engine, copy.source.provider, false); !id.isEmpty())
                object.insert(QStringLiteral("outlet"), id);
        }
        const QString value = compactJson(object);
        // The current article is written through the quote itself, staged or direct; the others go
        // through QuoteItemSet, which counts from 1, so index 2 is sent as "3".
        if (found == settings.article)
            callForInput(engine, staging() ? QStringLiteral("QuoteStage") : QStringLiteral("QuoteSet"), inputKey,
                         value);
        else
            callForInput(engine, QStringLiteral("QuoteItemSet"), inputKey, value, QString(),
                         QString::number(found + 1));
    }
    // Runs after a failed or unmatched answer too, so one bad page doesn't stop the rest.
    fetchNextQueued();
}

// Works in two passes. If the page's image address is known it is downloaded at once; otherwise
// the page is fetched first and applyFetched comes back here.
void QuoteEditor::fetchArticlePhoto()
{
    if (!articlePhotoUrl.isEmpty()) {
        // An image given as "/img/a.jpg" takes its scheme and host from the page address; a full
        // address stays as it is.
        const QUrl photo = QUrl(articlePageUrl).resolved(QUrl(articlePhotoUrl));
        photoRequestUrl = photo.toString();
        photoStatus()->setText(photoFetcher->fetch(photo) ? tr("기사 사진을 받는 중...")
                                                          : tr("기사 사진 주소가 http(s)가 아닙니다."));
        return;
    }
    const QString address = shown().source.url.trimmed();
    if (address.isEmpty()) {
        photoStatus()->setText(tr("기사 주소를 넣고 [기사 정보 가져오기]를 먼저 누르세요."));
        return;
    }
    // Set before fetchUrl, which clears it again if the address is refused.
    photoAfterFetch = true;
    fetchUrl(address);
}

void QuoteEditor::applyPhoto(const QByteArray& bytes, const QString& error)
{
    // An empty download counts as a failure even when no error text came with it.
    if (!error.isEmpty() || bytes.isEmpty()) {
        photoStatus()->setText(tr("기사 사진을 받지 못했습니다: %1").arg(error));
        return;
    }
    const QByteArray picture = news::normalizeBackdropImage(bytes);
    if (picture.isEmpty()) {
        photoStatus()->setText(tr("기사 사진을 읽을 수 없습니다."));
        return;
    }
    // The picture is embedded as Base64 and the file name is emptied, so the quote carries the
    // image itself. The requested address and the articlePhoto mark record where it came from.
    patch({{QStringLiteral("background"), QStringLiteral("graphic")},
           {QStringLiteral("backdrop"),
            QJsonObject{{QStringLiteral("type"), QStringLiteral("photo")},
                        {QStringLiteral("imageData"), QString::fromLatin1(picture.toBase64())},
                        {QStringLiteral("imageUrl"), photoRequestUrl},
                        {QStringLiteral("imageFile"), QString()},
                        {QStringLiteral("articlePhoto"), true}}}});
    photoStatus()->setText(news::backdropRightsNotice());
}

// Puts a live article into the shown quote. Unlike a page answer, which fills only blanks, this
// overwrites the source, headline, time and section. Returns false, with nothing patched, when the
// shown template has no headline and already holds text.
bool QuoteEditor::useArticle(const news::LiveArticle& article)
{
    commitNow();
    const news::QuoteSettings s = shown();
    const bool isArticle = s.cardTemplate == news::QuoteTemplate::Article;
    QJsonObject object;
    if (!isArticle && s.cardTemplate != news::QuoteTemplate::Headline) {
        if (!recordTextsBlank(s)) {
            liveNews->flash(tr("이 모양에는 기사 제목 칸이 없습니다. 모양을 ‘기사 제목 카드’로 바꾸거나 "
                               "[+ 새 인용 ▾]에서 고르세요."),
                            4000);
            return false;
        }
        // A quote with no text loses nothing by a change of shape, so it becomes a Headline card
        // without a question.
        object.insert(QStringLiteral("template"), news::quoteTemplateId(news::QuoteTemplate::Headline));
    }
    news::SourceDate date;
    // The first ten characters hold a year-month-day date; the clock part is handled separately
    // below. Without a usable year the date is sent empty, which clears the one left from the
    // previous article.
    const bool dated = news::parseSourceDate(article.time.left(10), &date) && date.year > 0;
    object.insert(QStringLiteral("source"),
                  QJsonObject{{QStringLiteral("provider"), platform::cutShownText(article.press, 16)},
                              {QStringLiteral("url"), article.url},
                              {QStringLiteral("author"), QString()},
                              {QStringLiteral("date"), dated ? news::sourceDateText(date) : QString()}});
    object.insert(QStringLiteral("headline"), article.title);
    object.insert(QStringLiteral("time"), news::liveNewsClock(article));
    object.insert(QStringLiteral("section"), article.section);
    // An unknown press yields an empty id, which is still sent, so the outlet of the earlier
    // article doesn't stay beside the new headline.
    if (!isArticle)
        object.insert(QStringLiteral("outlet"), outletIdFor(engine, article.press, true));
    // The remembered photo belonged to the earlier page. With it cleared, a later photo request
    // fetches the new article's page first.
    articlePhotoUrl.clear();
    articlePageUrl = article.url;
    reloadItem = true;
    patch(object);
    if (tabs)
        tabs->setCurrentIndex(0);
    liveNews->flash(tr("넣었습니다: %1").arg(elidedArticleTitle(article.title)), 4000);
    return true;
}

} // namespace tolv::ui
