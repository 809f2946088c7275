/*
 * Edits a list of YouTube videos that play one after another and turns it into an add-input value
 * or a list of engine calls. Each list row holds its link, video id and start in item data; titles
 * and lookup results are kept per video id, so rows of the same video share them. New links pass
 * through addLinks, which adds rows and queues unknown ids. lookUpNext and answered then work
 * through the queue one request at a time, and only once the terms are accepted. Code that changes
 * rows must end with refreshItems, which rewrites the numbered texts and the status line and emits
 * changed.
 */
#include "ui/youtube/youtubelistform.h"

#include "youtube/consent.h"
#include "youtube/youtubelink.h"
#include "youtube/youtubeoembed.h"
#include "engine/model/inputitem.h"
#include "ui/youtube/youtubeterms.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>

namespace tolv::ui {

namespace {

const QString kRed = QStringLiteral("#b3261e");

// The values start at 1 because answers_.value(id) gives 0 for a video with no answer yet, and
// that must not look like a result.
enum Answer { Found = 1, EmbeddingDisabled = 2, NotFound = 3, OtherFailure = 4 };

// A push button of the page: 28 high and at least minimum wide.
QPushButton* button(const QString& text, const char* name, int minimum, QWidget* parent)
{
    auto* made = new QPushButton(text, parent);
    if (name)
        made->setObjectName(QLatin1String(name));
    made->setFixedHeight(28);
    // The size hint wins when it is larger, so a longer translated caption is not cut off.
    made->setMinimumWidth(std::max(made->sizeHint().width(), minimum));
    return made;
}

} // namespace

// Builds the page from top to bottom, then connects it. The closing refreshItems sets the first
// status line, since an empty list has its own text.
YouTubeListForm::YouTubeListForm(QWidget* parent, bool inDialog)
    : InputForm(parent)
    , link_(new QLineEdit(this))
    , add_(button(tr("추가"), "youtubeListAdd", 80, this))
    , paste_(button(youtubeforms::text("붙여넣기"), nullptr, 80, this))
    , status_(new QLabel(this))
    , list_(new QListWidget(this))
    , loop_(new QCheckBox(tr("목록 반복 (마지막 영상 다음에 처음부터)"), this))
    , autoNext_(new QCheckBox(tr("영상이 끝나면 다음 영상"), this))
    , player_(this)
    , terms_(new YouTubeTermsPanel(this, false))
{
    QVBoxLayout* page = youtubeforms::makePageLayout(this, inDialog);

    page->addWidget(youtubeforms::makeBanner(tr("YouTube 영상 여러 개를 차례로 재생합니다. 영상이 끝나면 다음 영상으로 "
                                                "넘어가고, 링크 여러 줄을 한 번에 붙여 넣을 수 있습니다."),
                                             this));
    page->addSpacing(8);

    auto* linkRow = new QHBoxLayout;
    linkRow->setSpacing(6);
    linkRow->addWidget(new QLabel(youtubeforms::text("링크"), this));
    link_->setObjectName(QStringLiteral("youtubeListLink"));
    link_->setClearButtonEnabled(true);
    link_->setPlaceholderText(youtubeforms::linkPlaceholder());
    linkRow->addWidget(link_, 1);
    linkRow->addWidget(add_);
    paste_->setToolTip(tr("복사한 링크를 바로 목록에 넣습니다 (여러 줄이면 모두)."));
    linkRow->addWidget(paste_);
    page->addLayout(linkRow);

    status_->setWordWrap(true);
    page->addWidget(status_);

    list_->setObjectName(QStringLiteral("youtubeListEntries"));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setDragDropMode(QAbstractItemView::InternalMove);
    list_->setDefaultDropAction(Qt::MoveAction);
    list_->setMinimumHeight(120);
    page->addWidget(list_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    QPushButton* up = button(tr("위로"), "youtubeListUp", 76, this);
    QPushButton* down = button(tr("아래로"), "youtubeListDown", 76, this);
    QPushButton* remove = button(tr("제거"), "youtubeListRemove", 76, this);
    QPushButton* clear = button(tr("지우기"), "youtubeListClear", 76, this);
    clear->setToolTip(tr("목록의 영상을 모두 뺍니다."));
    QPushButton* shuffle = button(tr("섞기"), "youtubeListShuffle", 76, this);
    for (QPushButton* each : {up, down, remove, clear, shuffle})
        buttons->addWidget(each);
    buttons->addStretch();
    page->addLayout(buttons);
    page->addSpacing(6);

    QGridLayout* grid = youtubeforms::makeOptionsGrid();
    grid->addWidget(youtubeforms::makeOptionLabel(tr("목록"), this), 0, 0);
    loop_->setObjectName(QStringLiteral("youtubeListLoop"));
    grid->addWidget(loop_, 0, 1, 1, 2);
    autoNext_->setObjectName(QStringLiteral("youtubeListAutoNext"));
    autoNext_->setChecked(true);
    autoNext_->setToolTip(
        tr("끄면 영상마다 끝에서 멈추고, 다음 영상은 직접 고릅니다 (다음 영상 · SelectIndex)."));
    grid->addWidget(autoNext_, 0, 3, 1, 3);
    grid->addWidget(player_.mute, 1, 1, 1, 4);
    // The grid joins the page before addRows, which asks it for the parent widget of its labels.
    page->addLayout(grid);
    player_.addRows(grid);
    page->addSpacing(6);

    page->addWidget(youtubeforms::makeNotice({youtubeforms::adsNotice(), youtubeforms::wholePlayerNotice()}, this));
    terms_->setContentsMargins(0, 6, 0, 0);
    page->addWidget(terms_);

    // Links can be added before the terms are accepted; their ids wait in the queue, and accepting
    // starts the first lookup here.
    connect(terms_, &YouTubeTermsPanel::changed, this, [this](bool accepted) {
        if (accepted)
            lookUpNext();
        emit changed();
    });
    connect(add_, &QPushButton::clicked, this, &YouTubeListForm::addFromEdit);
    link_->installEventFilter(this);
    connect(paste_, &QPushButton::clicked, this, [this] {
        if (const QClipboard* clipboard = QGuiApplication::clipboard())
            addLinks(clipboard->text());
    });
    connect(up, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveSelected(1); });
    // Deleting a QListWidgetItem also takes it out of its list, and selectedItems returns a
    // separate list, so the loop is not disturbed. Titles and answers stay behind, so adding a
    // removed video again needs no new lookup.
    connect(remove, &QPushButton::clicked, this, [this] {
        qDeleteAll(list_->selectedItems());
        refreshItems();
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        list_->clear();
        refreshItems();
    });
    connect(shuffle, &QPushButton::clicked, this, [this] {
        // Taking an item out passes its ownership to this code, so each one must go back through
        // addItem or it would leak.
        QList<QListWidgetItem*> items;
        while (list_->count() > 0)
            items.append(list_->takeItem(0));
        // A Fisher-Yates shuffle: the last of the first n items swaps with a random one among
        // them, itself included. With three items, n = 3 draws an index from 0 to 2 and n = 2
        // draws 0 or 1, which makes each order equally likely.
        for (qsizetype n = items.size(); n >= 2; --n)
            std::swap(items[n - 1], items[QRandomGenerator::global()->bounded(qint64(n))]);
        for (QListWidgetItem* item : items)
            list_->addItem(item);
        list_->clearSelection();
        refreshItems();
    });
    // Dragging rows ends in rowsMoved, which renumbers them. The buttons take and insert items
    // instead, which is no row move to the model, so their handlers call refreshItems themselves.
    connect(list_->model(), &QAbstractItemModel::rowsMoved, this, &YouTubeListForm::refreshItems);
    connect(player_.captions, &QComboBox::currentIndexChanged, this, &InputForm::changed);

    refreshItems();
}

// Stores the data but no visible text; the caller must call refreshItems afterwards. The list owns
// the item from here on.
void YouTubeListForm::appendRow(const QString& link, const QString& videoId, int start)
{
    auto* item = new QListWidgetItem;
    item->setData(kLinkRole, link);
    item->setData(kVideoRole, videoId);
    item->setData(kStartRole, start);
    item->setToolTip(link);
    list_->addItem(item);
}

void YouTubeListForm::addFromEdit()
{
    const QString text = link_->text();
    link_->clear();
    addLinks(text);
}

// Takes any text with links separated by spaces or line breaks, from the edit, the clipboard or
// setValue. Good parts become rows even when others are rejected, and only the first rejected part
// is reported.
void YouTubeListForm::addLinks(const QString& text)
{
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    bool added = false;
    QString setAside;
    bool anySetAside = false;
    for (const QString& part : text.split(whitespace, Qt::SkipEmptyParts)) {
        youtube::Entry entry;
        if (!youtube::parseEntry(part, &entry, nullptr)) {
            if (!anySetAside)
                setAside = part;
            anySetAside = true;
            continue;
        }
        appendRow(entry.url, entry.videoId, entry.start);
        added = true;
        const QString& id = entry.videoId;
        // Queues an id only if it has no title, no answer, no place in the queue and no running
        // request. Pasting one link twice gives two rows but one lookup, and a video whose lookup
        // failed is not asked for again.
        if (!info_.contains(id) && !answers_.contains(id) && !queue_.contains(id) && id != current_)
            queue_.append(id);
    }
    // Must come before the messages below, because refreshItems writes its own status text and
    // would overwrite them.
    refreshItems();
    if (anySetAside) {
        // A part that parseEntry refused but parseLink accepts is a YouTube link that cannot be a
        // list entry, so it gets the playlist message; anything else is called no video link.
        if (youtube::parseLink(setAside).ok)
            setStatus(tr("재생목록 링크는 목록에 넣을 수 없습니다. 'YouTube > 단일 동영상'으로 추가하세요."), kRed);
        else
            setStatus(tr("YouTube 영상 링크가 아닙니다: %1").arg(setAside), kRed);
    }
    if (added)
        lookUpNext();
}

// Rebuilds all rows, since one removal or move changes the numbers of the rows after it. It reads
// only item data, info_ and answers_, so it can be called at any time.
void YouTubeListForm::refreshItems()
{
    const QString separator = QStringLiteral("  ·  ");
    for (int i = 0; i < list_->count(); ++i) {
        QListWidgetItem* item = list_->item(i);
        const QString id = item->data(kVideoRole).toString();
        // A video without a known title gets an empty Info and is shown as "YouTube " followed by
        // its id.
        const Info info = info_.value(id);
        QString text = QStringLiteral("%1. %2").arg(i + 1).arg(info.title.isEmpty() ? QStringLiteral("YouTube ") + id
                                                                                   : info.title);
        if (!info.author.isEmpty())
            text += separator + info.author;
        // The start is multiplied by 1000 for formatTime, so 90 goes in as 90000. The cast comes
        // first because an int product would overflow for starts above 2147483.
        const int start = item->data(kStartRole).toInt();
        if (start > 0)
            text += separator + tr("%1부터").arg(youtube::formatTime(qint64(start) * 1000));
        const int answer = answers_.value(id);
        if (answer == NotFound)
            text += separator + tr("찾을 수 없는 영상");
        else if (answer == EmbeddingDisabled)
            text += separator + tr("퍼가기를 막은 영상: 재생되지 않습니다");
        item->setText(text);
        // Only these two answers turn a row red. In other cases an empty QVariant clears the
        // item's colour, so the row follows the palette.
        if (answer == NotFound || answer == EmbeddingDisabled)
            item->setForeground(QColor(kRed));
        else
            item->setData(Qt::ForegroundRole, QVariant());
    }
    // An empty list is tested first, so the request for links has priority over the wait for
    // consent.
    if (list_->count() == 0)
        setStatus(tr("YouTube 영상 링크를 넣고 [추가]를 누르세요. 위에서부터 차례로 재생합니다."),
                  QStringLiteral("#5f6870"));
    else if (youtubeconsent::accepted())
        setStatus(tr("위에서부터 차례로 재생합니다. 순서는 끌어 놓거나 [위로]·[아래로]로 바꿉니다."),
                  QStringLiteral("#1e7b34"));
    else
        setStatus(youtubeforms::consentWaitText(), QStringLiteral("#8a5a00"));
    emit changed();
}

void YouTubeListForm::setStatus(const QString& text, const QString& colour)
{
    status_->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    status_->setText(text);
}

// Starts the next lookup, or does nothing while one is running, the queue is empty or the terms
// are not accepted. It can therefore be called freely: addLinks, the terms panel and answered all
// do so. A non-empty current_ is the sign of a running request.
void YouTubeListForm::lookUpNext()
{
    if (!current_.isEmpty() || queue_.isEmpty() || !youtubeconsent::accepted())
        return;
    current_ = queue_.takeFirst();
    // The fetcher is made at the first lookup, which is after consent, and is then reused, so
    // finished is connected only once.
    if (!fetcher_) {
        fetcher_ = new media::YouTubeOEmbed(this);
        connect(fetcher_, &media::YouTubeOEmbed::finished, this, &YouTubeListForm::answered);
    }
    fetcher_->fetch(youtube::parseLink(current_));
}

// Handles the result of the request for current_; the id comes from there and not from the result.
// current_ has to be cleared before lookUpNext, or the queue would stop after one video. A failure
// that is neither blocked embedding nor a missing video is recorded without any mark in the row.
void YouTubeListForm::answered(const media::OEmbedResult& result)
{
    const QString id = current_;
    current_.clear();
    int answer = OtherFailure;
    if (result.ok) {
        info_.insert(id, {result.title, result.author});
        answer = Found;
    } else if (result.embeddingDisabled) {
        answer = EmbeddingDisabled;
    } else if (result.notFound) {
        answer = NotFound;
    }
    answers_.insert(id, answer);
    refreshItems();
    lookUpNext();
}

// Moves the selected rows one place up or down; only the sign of delta counts. If a selected row
// is already at the edge in that direction nothing moves, so the selection keeps its shape: rows 0
// and 2 stay put on a move up.
void YouTubeListForm::moveSelected(int delta)
{
    QList<int> rows;
    for (QListWidgetItem* item : list_->selectedItems())
        rows.append(list_->row(item));
    if (rows.isEmpty() || delta == 0)
        return;
    std::sort(rows.begin(), rows.end());
    if (delta < 0 && rows.first() == 0)
        return;
    if (delta > 0 && rows.last() == list_->count() - 1)
        return;
    // Moving down must begin with the lowest row. With rows 1 and 2 selected, 2 goes to 3 and then
    // 1 to 2; the other way round, the item moved from 1 to 2 would be taken again as row 2.
    if (delta > 0)
        std::reverse(rows.begin(), rows.end());
    const int step = delta < 0 ? -1 : 1;
    QList<QListWidgetItem*> moved;
    for (const int row : rows) {
        QListWidgetItem* item = list_->takeItem(row);
        list_->insertItem(row + step, item);
        moved.append(item);
    }
    // Taking an item out drops its selection, so the moved items are selected again and the button
    // can be pressed repeatedly. NoUpdate then sets the current item without touching that
    // selection.
    list_->clearSelection();
    for (QListWidgetItem* item : moved)
        item->setSelected(true);
    list_->setCurrentItem(moved.first(), QItemSelectionModel::NoUpdate);
    refreshItems();
}

// The links from top to bottom, which is the playing order.
QStringList YouTubeListForm::links() const
{
    QStringList out;
    for (int i = 0; i < list_->count(); ++i)
        out.append(list_->item(i)->data(kLinkRole).toString());
    return out;
}

int YouTubeListForm::count() const
{
    return list_->count();
}

bool YouTubeListForm::loop() const
{
    return loop_->isChecked();
}

QString YouTubeListForm::statusText() const
{
    return status_->text();
}

// Combines the page's autoNext with the shared player options. Loop is not part of Params, so
// callers pass it separately.
youtube::Params YouTubeListForm::options() const
{
    youtube::Params params;
    params.autoNext = autoNext_->isChecked();
    player_.fill(params);
    return params;
}

// Empty while the list has no rows or the terms are not accepted. Otherwise the list value comes
// first, and the auto play and auto pause switches are appended with their own leading bar.
QString YouTubeListForm::addInputValue() const
{
    if (list_->count() == 0 || !youtubeconsent::accepted())
        return QString();
    return youtube::listAddInputValue(links(), options(), loop()) + player_.switchesValue();
}

// Works like a paste: links are appended to the rows already shown, and unknown videos are queued
// for lookup.
void YouTubeListForm::setValue(const QString& value)
{
    addLinks(value);
}

// Replaces the rows with the input's entries. Stored titles go into info_, so these rows show them
// at once and adding the same video later needs no lookup; loading itself queues nothing.
void YouTubeListForm::load(const InputItem& input)
{
    list_->clear();
    for (const youtube::Entry& entry : input.youtube.entries) {
        appendRow(entry.url, entry.videoId, entry.start);
        if (!entry.title.isEmpty())
            info_.insert(entry.videoId, {entry.title, entry.author});
    }
    loop_->setChecked(input.loop);
    autoNext_->setChecked(input.youtube.autoNext);
    player_.load(input);
    refreshItems();
}

// Lists the calls that bring the input to what the page shows: the list first, then autoNext, then
// the shared player options. An unchanged page gives an empty result.
QList<QPair<QString, QString>> YouTubeListForm::changesFrom(const InputItem& input) const
{
    QList<youtubeforms::Change> out;
    const QString property = QStringLiteral("SetYouTubeProperty");
    const youtube::Params p = options();
    const QStringList shown = links();
    QStringList stored;
    for (const youtube::Entry& entry : input.youtube.entries)
        stored.append(entry.url);
    // Any difference in links or their order sends the whole list in one call, joined by bars, for
    // example "List,a|b" for links a and b. An emptied list sends no List call, so the stored
    // entries stay.
    if (shown != stored && !shown.isEmpty())
        out.append({property, QStringLiteral("List,") + shown.join(QLatin1Char('|'))});
    if (p.autoNext != input.youtube.autoNext)
        out.append({property, QStringLiteral("AutoNext,%1").arg(p.autoNext ? QStringLiteral("True")
                                                                             : QStringLiteral("False"))});
    player_.appendChanges(p, loop(), input, out);
    return out;
}

// Return and Enter in the link edit add the link. Returning true stops the key there; otherwise it
// could travel on to a surrounding dialog and press its default button.
bool YouTubeListForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == link_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            addFromEdit();
            return true;
        }
    }
    return InputForm::eventFilter(watched, event);
}

} // namespace tolv::ui

#include "moc_youtubelistform.cpp"
