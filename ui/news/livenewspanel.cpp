/*
 * Shows a list of news articles fetched from a service and reports the one the operator picks. A
 * new sort, section or submitted search and the timer of a visible panel lead to refresh(), which
 * lets go of a running request and starts another; its answer passes through fetched() into the
 * members, and fill() rebuilds the rows and the status line from them. Row i of the list is
 * article i of articles_, which choose() and menu() depend on. A failed request leaves the last
 * good articles in place.
 */
#include "ui/news/livenewspanel.h"

#include "i18n/languages.h"
#include "news/bars/newsfeeds.h"
#include "platform/textcut.h"
#include "news/feeds/tickersources.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tolv::ui {

namespace {

constexpr const char* kContext = "tolv::ui::LiveNewsPanel";
constexpr int kTitleRole = Qt::UserRole + 1;
constexpr int kMetaRole = Qt::UserRole + 2;

QFont smallFont(const QFont& font)
{
    QFont small = font;
    // A font sized in pixels reports a point size of -1 and is left as it is. 9 pt becomes 8 pt,
    // and 7.5 pt stops at 7.
    if (font.pointSizeF() > 0)
        small.setPointSizeF(std::max(7.0, font.pointSizeF() - 1.0));
    return small;
}

// The layout of a title at a width: at most the first line and where the rest starts.
struct TitleLines {
    QString first;
    QString rest;
};

TitleLines titleLines(const QString& title, const QFont& font, int width)
{
    // Only one line is laid out; what follows it is returned unbroken. Without a valid line, end
    // keeps the whole title and rest is empty.
    QTextLayout layout(title, font);
    QTextOption option;
    // Breaks inside a word when there is no better place, so a long unbroken word cannot run out
    // of the row.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    int end = int(title.size());
    if (line.isValid()) {
        line.setLineWidth(width);
        end = line.textStart() + line.textLength();
    }
    layout.endLayout();
    return {title.left(end).trimmed(), title.mid(end)};
}

// Two lines of an article row: the meta line in a smaller, fainter font and
// the title over at most two lines, the second cut with an ellipsis.
class ArticleDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        // The style draws the background and selection without text; the meta line and the title
        // are painted over them.
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        const bool selected = opt.state & QStyle::State_Selected;
        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (opt.state & QStyle::State_Active)  ? QPalette::Active
                                                                                 : QPalette::Inactive;
        const QColor colour = opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
        QColor faint = colour;
        faint.setAlphaF(0.62f);
        const QFont small = smallFont(opt.font);
        const QFontMetrics smallMetrics(small);
        const QFontMetrics metrics(opt.font);
        const QRect r = opt.rect;
        // 8 pixels are kept free on each side. sizeHint() uses the same 16, so that both wrap a
        // title at the same place.
        const int width = r.width() - 16;

        painter->save();
        painter->setFont(small);
        painter->setPen(faint);
        const QString meta = index.data(kMetaRole).toString();
        // A QRect made from two points includes both, hence 5 rather than 6 before the height:
        // with a height of 14 the line covers pixel rows 6 to 19 of the item.
        painter->drawText(QRect(QPoint(r.left() + 8, r.top() + 6), QPoint(r.right() - 8, r.top() + 5 + smallMetrics.height())),
                          Qt::AlignLeft | Qt::AlignVCenter, smallMetrics.elidedText(meta, Qt::ElideRight, width));
        painter->setFont(opt.font);
        painter->setPen(colour);
        const TitleLines lines = titleLines(index.data(kTitleRole).toString(), opt.font, width);
        const int y = r.top() + smallMetrics.height() + 8;
        painter->drawText(QRect(QPoint(r.left() + 8, y), QPoint(r.right() - 8, y + metrics.lineSpacing() - 1)),
                          Qt::AlignLeft | Qt::AlignVCenter, lines.first);
        // Whitespace left over at the break does not count as a second line. sizeHint() makes the
        // same test; if the two differed, a row could be too low for its text.
        if (!lines.rest.trimmed().isEmpty()) {
            const int y2 = y + metrics.lineSpacing();
            painter->drawText(QRect(QPoint(r.left() + 8, y2), QPoint(r.right() - 8, y2 + metrics.lineSpacing() - 1)),
                              Qt::AlignLeft | Qt::AlignVCenter,
                              metrics.elidedText(lines.rest.simplified(), Qt::ElideRight, width));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        // Two lines are assumed while the view or its width is unknown, which leaves room for
        // either case.
        int lines = 2;
        if (const auto* view = qobject_cast<const QListView*>(opt.widget)) {
            const int width = view->viewport()->width() - 16;
            if (width > 0)
                lines = titleLines(index.data(kTitleRole).toString(), opt.font, width).rest.trimmed().isEmpty() ? 1 : 2;
        }
        // The 14 is 6 above the meta line, 2 between it and the title and 6 below. With a small
        // font height of 14 and a line spacing of 18, one title line gives 46 and two give 64.
        return QSize(200, QFontMetrics(smallFont(opt.font)).height() + lines * QFontMetrics(opt.font).lineSpacing() + 14);
    }
};

} // namespace

bool liveNewsAvailable()
{
    return i18n::current() == QLatin1String("ko");
}

QString liveNewsSectionName(const QString& id)
{
    // Each id is repeated as a literal because translation tools collect literals and not
    // variables; an unknown id is shown as it is.
    if (id == QStringLiteral("정치"))
        return QCoreApplication::translate(kContext, "정치");
    if (id == QStringLiteral("경제"))
        return QCoreApplication::translate(kContext, "경제");
    if (id == QStringLiteral("사회"))
        return QCoreApplication::translate(kContext, "사회");
    if (id == QStringLiteral("세계"))
        return QCoreApplication::translate(kContext, "세계");
    return id;
}

QString liveNewsToggleStyle()
{
    return QStringLiteral("QPushButton:checked { background: #2a6dc0; color: white; border: 1px solid #1f5aa3; "
                          "border-radius: 2px; padding: 4px 10px; }");
}

QString elidedArticleTitle(const QString& title)
{
    // Cutting to 39 leaves room for the ellipsis: a title of 40 stays whole, one of 41 is cut.
    return title.size() > 40 ? platform::cutShownText(title, 39) + QStringLiteral("…") : title;
}

LiveNewsPanel::LiveNewsPanel(QWidget* parent)
    : QGroupBox(parent)
    , refreshTimer_(new QTimer(this))
    , flashTimer_(new QTimer(this))
    , targetHint_(tr("누르면 편집 중인 항목에 들어갑니다."))
{
    setTitle(tr("실시간 기사"));
    setObjectName(QStringLiteral("liveNewsPanel"));
    setMinimumWidth(320);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);

    auto* header = new QHBoxLayout;
    header->setSpacing(4);
    latest_ = new QPushButton(tr("최신순"), this);
    latest_->setObjectName(QStringLiteral("liveNewsLatest"));
    comments_ = new QPushButton(tr("댓글순"), this);
    comments_->setObjectName(QStringLiteral("liveNewsComments"));
    comments_->setToolTip(tr("오늘 기사를 댓글이 많은 순서로 보여 줍니다 (순위)"));
    sortGroup_ = new QButtonGroup(this);
    sortGroup_->setExclusive(true);
    for (QPushButton* button : {latest_, comments_}) {
        button->setCheckable(true);
        button->setAutoDefault(false);
        button->setStyleSheet(liveNewsToggleStyle());
        sortGroup_->addButton(button);
        header->addWidget(button);
        // clicked, unlike toggled, is not emitted by setChecked(), so setSort() causes one request
        // and not two. Clicking the active order again also reloads.
        connect(button, &QPushButton::clicked, this, &LiveNewsPanel::refresh);
    }
    const int width = std::max(latest_->sizeHint().width(), comments_->sizeHint().width());
    latest_->setMinimumWidth(width);
    comments_->setMinimumWidth(width);
    latest_->setChecked(true);

    sectionBox_ = new QComboBox(this);
    sectionBox_->setObjectName(QStringLiteral("liveNewsSection"));
    sectionBox_->addItem(tr("전체 분야"), QString());
    for (const QString& id : news::liveNewsSections())
        sectionBox_->addItem(liveNewsSectionName(id), id);
    header->addWidget(sectionBox_, 1);
    // activated comes from the operator's choice alone; setSection() changes the index without it
    // and calls refresh() itself.
    connect(sectionBox_, &QComboBox::activated, this, &LiveNewsPanel::refresh);

    reload_ = new QToolButton(this);
    reload_->setObjectName(QStringLiteral("liveNewsReload"));
    reload_->setText(QStringLiteral("↻"));
    reload_->setToolTip(tr("지금 새로 받기"));
    header->addWidget(reload_);
    connect(reload_, &QToolButton::clicked, this, &LiveNewsPanel::refresh);
    layout->addLayout(header);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("liveNewsSearch"));
    search_->setPlaceholderText(tr("제목·언론사 검색 (Enter)"));
    search_->setMaxLength(kLimit);
    connect(search_, &QLineEdit::returnPressed, this, &LiveNewsPanel::refresh);
    // Typing alone sends nothing; emptying the field asks for the unfiltered list at once, without
    // Return.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty())
            refresh();
    });
    layout->addWidget(search_);

    hint_ = new QLabel(targetHint_, this);
    hint_->setObjectName(QStringLiteral("liveNewsHint"));
    hint_->setWordWrap(true);
    layout->addWidget(hint_);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("liveNewsList"));
    list_->setItemDelegate(new ArticleDelegate(list_));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setResizeMode(QListView::Adjust);
    list_->setUniformItemSizes(false);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->setMouseTracking(true);
    list_->setToolTip(tr("누르기: 편집 중인 항목에 넣기 · 오른쪽 단추: 제목 복사, 기사 열기"));
    list_->installEventFilter(this);
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { choose(list_->row(item)); });
    connect(list_, &QListWidget::customContextMenuRequested, this, &LiveNewsPanel::menu);
    layout->addWidget(list_, 1);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("liveNewsStatus"));
    status_->setWordWrap(true);
    layout->addWidget(status_);

    // The interval is only set here; showEvent() starts the timer, so a panel not yet shown does
    // not poll.
    refreshTimer_->setInterval(60000);
    connect(refreshTimer_, &QTimer::timeout, this, &LiveNewsPanel::refresh);
    flashTimer_->setSingleShot(true);
    // Reads targetHint_ when it fires, so a hint set during the flash is the one that returns.
    connect(flashTimer_, &QTimer::timeout, this, [this] { hint_->setText(targetHint_); });

    // Comes last because it reads the sort buttons and writes the list and the status label made
    // above.
    fill();
}

LiveNewsPanel::~LiveNewsPanel()
{
    // A request still running must not report to a panel whose members are going.
    reply_.abandon();
}

void LiveNewsPanel::setService(const QUrl& base, std::function<QByteArray()> token)
{
    // From here on the shared source is not asked, even when base is invalid or the token is
    // empty; refresh() then sets signed_out. The list itself changes only at the next refresh().
    hasOwnService_ = true;
    base_ = base;
    token_ = std::move(token);
}

QUrl LiveNewsPanel::serviceBase() const
{
    if (hasOwnService_)
        return base_;
    if (const news::TickerSources* sources = news::TickerSources::instance())
        return sources->zevoBase();
    return QUrl();
}

QByteArray LiveNewsPanel::serviceToken() const
{
    // Asked for again at each refresh, so a renewed token is used without another setService(). A
    // missing function gives an empty token.
    if (hasOwnService_)
        return token_ ? token_() : QByteArray();
    if (const news::TickerSources* sources = news::TickerSources::instance())
        return sources->zevoToken();
    return QByteArray();
}

QString LiveNewsPanel::sort() const
{
    return comments_->isChecked() ? news::kLiveNewsComments : news::kLiveNewsLatest;
}

QString LiveNewsPanel::section() const
{
    return sectionBox_->currentData().toString();
}

void LiveNewsPanel::setSort(const QString& sort)
{
    (sort == news::kLiveNewsComments ? comments_ : latest_)->setChecked(true);
    refresh();
}

void LiveNewsPanel::setSection(const QString& section)
{
    // An unknown section gives -1 and so falls back to the first entry, all sections.
    const int index = sectionBox_->findData(section);
    sectionBox_->setCurrentIndex(std::max(0, index));
    refresh();
}

void LiveNewsPanel::setQuery(const QString& query)
{
    {
        // Clearing the text would otherwise refresh twice, once through textChanged and once
        // below.
        const QSignalBlocker blocker(search_);
        search_->setText(query);
    }
    refresh();
}

void LiveNewsPanel::setIntervalMs(int ms)
{
    // Small values are raised to 10, since a QTimer with interval 0 would fire at every pass of
    // the event loop.
    refreshTimer_->setInterval(std::max(10, ms));
}

void LiveNewsPanel::setTargetHint(const QString& text)
{
    targetHint_ = text;
    // A running flash keeps its text; its timer brings in the new hint afterwards.
    if (!flashTimer_->isActive())
        hint_->setText(text);
}

void LiveNewsPanel::flash(const QString& text, int ms)
{
    hint_->setText(text);
    // start() on a running timer begins again, so a second flash gets its full time.
    flashTimer_->start(std::max(1, ms));
}

QSize LiveNewsPanel::sizeHint() const
{
    QSize size = QGroupBox::sizeHint();
    size.setWidth(std::max(size.width(), 380));
    return size;
}

void LiveNewsPanel::showEvent(QShowEvent* event)
{
    QGroupBox::showEvent(event);
    // The clear button's icon is looked up in the icon themes each time
    // (several ms of the GUI thread, which the frame clock shares): a panel
    // never shown needs none, and a shown one gets it a turn later, not in
    // its editor's opening.
    if (!search_->isClearButtonEnabled())
        QTimer::singleShot(0, search_, [search = search_] { search->setClearButtonEnabled(true); });
    refreshTimer_->start();
    // A request that outlived a short hide is left to finish, since refresh() would abandon it and
    // begin again.
    if (!reply_.running())
        refresh();
}

void LiveNewsPanel::hideEvent(QHideEvent* event)
{
    QGroupBox::hideEvent(event);
    // Only the repetition stops. A request under way can still end in fetched() and fill the
    // hidden list.
    refreshTimer_->stop();
}

bool LiveNewsPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and the keypad's Enter act like a click. Returning true keeps the key from going
        // on, for example to a dialog's default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose(list_->currentRow());
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

void LiveNewsPanel::refresh()
{
    // Comes first so that the answer to an older choice of order or section cannot replace the
    // newer one, also when no request follows.
    reply_.abandon();
    const QUrl base = serviceBase();
    const QByteArray token = serviceToken();
    if (!base.isValid() || token.isEmpty()) {
        error_ = QStringLiteral("signed_out");
        stale_ = !articles_.isEmpty();
        fill();
        emit listChanged();
        return;
    }
    platform::net::OutsideGet get;
    get.url = news::liveNewsUrl(base, sort(), section(), search_->text(), kLimit);
    get.headers = {{QByteArrayLiteral("Authorization"), "Bearer " + token},
                   {QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")},
                   {QByteArrayLiteral("User-Agent"), news::TickerSources::userAgent().toUtf8()}};
    platform::net::OutsideLimits limits;
    limits.maxBytes = kMaxBytes;
    limits.timeoutMs = kTimeoutMs;
    limits.maxRedirects = news::TickerSources::kRedirects;
    limits.noLessSafeRedirects = true;
    limits.sameOriginRedirects = true; // the request carries the token
    // The first function captures nothing and hands its findings over in Read; only the second
    // touches the panel.
    reply_ = platform::net::fetchOutsideRead<Read>(
        get, limits, this,
        [](const platform::net::OutsideResult& result) {
            Read read;
            // Transport, status and content all have to be right: a body that does not parse is a
            // failure even with status 200.
            read.ok = result.failure == platform::net::OutsideFailure::None && result.status == 200
                      && news::parseLiveNews(result.body, &read.list, nullptr);
            if (!read.ok)
                read.error = news::TickerSources::failureText(result, true);
            return read;
        },
        [this](const platform::net::OutsideResult&, Read& read) { fetched(read); });
    if (articles_.isEmpty())
        status_->setText(tr("받는 중..."));
}

void LiveNewsPanel::fetched(const Read& read)
{
    // Let go before listChanged is emitted: a receiver may call refresh(), whose new request would
    // be lost if this came last.
    reply_ = platform::net::OutsideFetch();
    const news::LiveNewsList& list = read.list;
    if (read.ok) {
        articles_ = list.articles;
        total_ = list.total;
        stale_ = list.stale;
        error_.clear();
        receivedAt_ = QTime::currentTime().toString(QStringLiteral("HH:mm"));
    } else {
        // articles_ and receivedAt_ are left alone, so the status can give the time of the list
        // still shown.
        error_ = read.error;
        stale_ = !articles_.isEmpty();
    }
    fill();
    emit listChanged();
}

void LiveNewsPanel::fill()
{
    const bool ranked = comments_->isChecked();
    // Scroll position and current title are taken before clear(), which deletes the items current
    // points to.
    const int scroll = list_->verticalScrollBar()->value();
    const QListWidgetItem* current = list_->currentItem();
    const QString currentTitle = current ? current->data(kTitleRole).toString() : QString();
    list_->clear();
    const QString dot = QStringLiteral(" · ");
    int currentRow = -1;
    for (int i = 0; i < articles_.size(); ++i) {
        const news::LiveArticle& article = articles_.at(i);
        QStringList parts;
        const QString clock = news::liveNewsClock(article);
        if (!clock.isEmpty())
            parts << clock;
        if (!article.press.isEmpty())
            parts << article.press;
        if (!article.section.isEmpty())
            parts << article.section;
        if (ranked)
            parts << tr("댓글 %Ln", nullptr, article.comments);
        QString meta = parts.join(dot);
        // When ranked, the third row may read "3위 · 09:10 · press · section · 댓글 25"; parts the
        // article lacks are left out together with their dot.
        if (ranked)
            meta = tr("%1위").arg(i + 1) + dot + meta;
        // The constructor appends to the list, so rows keep the order of articles_.
        auto* item = new QListWidgetItem(list_);
        item->setData(kTitleRole, article.title);
        item->setData(Qt::AccessibleTextRole, article.title);
        item->setData(kMetaRole, meta);
        item->setToolTip(article.press.isEmpty() ? article.title : article.title + QLatin1Char('\n') + article.press);
        // Rows move between refreshes, so the selection follows the title; the first of equal
        // titles wins.
        if (currentRow < 0 && !currentTitle.isEmpty() && article.title == currentTitle)
            currentRow = i;
    }
    if (currentRow >= 0)
        list_->setCurrentRow(currentRow);
    // The rows must be laid out first: until then the scroll bar's range is not up to date and
    // could clip the old value.
    list_->doItemsLayout();
    list_->verticalScrollBar()->setValue(scroll);

    QStringList lines;
    // An error goes before the count, even with articles on screen. With neither an error nor a
    // time of receipt, as before the first answer, the closing notice stands alone.
    if (!error_.isEmpty()) {
        const QString text = news::TickerSources::newsErrorText(error_);
        lines << (articles_.isEmpty() ? text : tr("지난 목록 (%1): %2").arg(receivedAt_, text));
    } else if (!receivedAt_.isEmpty()) {
        if (articles_.isEmpty()) {
            lines << tr("%1 받음 · 맞는 기사가 없습니다").arg(receivedAt_);
        } else {
            // total_ comes from the answer and is not the number of rows.
            QString line = tr("%1 받음 · 오늘 %Ln건", nullptr, total_).arg(receivedAt_);
            if (stale_)
                line += tr(" (기사 서비스의 지난 목록)");
            lines << line;
        }
    }
    lines << tr("제목은 각 언론사의 것입니다. 송출 전에 확인하세요.");
    status_->setText(lines.join(QLatin1Char('\n')));
}

void LiveNewsPanel::choose(int row)
{
    // The row is -1 when Return is pressed without a current row; nothing is emitted then.
    if (row >= 0 && row < articles_.size())
        emit articleChosen(articles_.at(row));
}

void LiveNewsPanel::menu(const QPoint& pos)
{
    // Both itemAt() and the requested position use viewport coordinates, which is why the viewport
    // maps the position to the screen below.
    QListWidgetItem* item = list_->itemAt(pos);
    if (!item)
        return;
    const int row = list_->row(item);
    if (row < 0 || row >= articles_.size())
        return;
    const news::LiveArticle article = articles_.at(row);
    QMenu menu(this);
    menu.addAction(tr("편집 중인 항목에 넣기"), this, [this, row] { choose(row); });
    menu.addAction(tr("제목 복사"), this, [article] { QApplication::clipboard()->setText(article.title); });
    QAction* open = menu.addAction(tr("기사 열기 (브라우저)"), this, [article] {
        QDesktopServices::openUrl(QUrl(article.url, QUrl::TolerantMode));
    });
    open->setEnabled(!article.url.isEmpty());
    menu.exec(list_->viewport()->mapToGlobal(pos));
}

} // namespace tolv::ui

#include "moc_livenewspanel.cpp"
