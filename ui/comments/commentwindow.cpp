/*
 * Shows one comments input for moderation and lets the operator act on its messages and settings.
 * The window keeps only the input's key: refresh looks the item up in the engine and redraws the
 * status, list and settings from it. Changes take the opposite path, through run and callFunction,
 * and become visible when the engine's signals trigger the next refresh. In chat mode with a delay
 * a timer refreshes as well, because messages come due without any change in the data.
 */
#include "ui/comments/commentwindow.h"

#include "comments/commentfilters.h"
#include "comments/commentqueue.h"
#include "comments/commentrender.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "ui/comments/commentui.h"
#include "ui/comments/youtubeconnectdialog.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

// Text colour of rows that are held back or already dealt with, followed by the base colour behind
// the current card's row.
const QColor kDimmed(138, 145, 153);
const QColor kCurrent(113, 50, 245);

// An empty tag gives no brackets at all, so callers can append the result to any row without
// testing.
QString tagPart(const QString& tag)
{
    return tag.isEmpty() ? QString() : QStringLiteral("   [%1]").arg(tag);
}

// No starting value is given: the box stands at its minimum until refreshSettings fills in the
// input's own.
QSpinBox* numberBox(int minimum, int maximum, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    return box;
}

} // namespace

CommentWindow::CommentWindow(Engine& engine, const QUuid& input, QWidget* parent)
    : QDialog(parent)
    , engine_(engine)
    , input_(input)
{
    // Closing destroys the window, so a pointer returned by openFor must not be kept beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(620, 640);
    auto* layout = new QVBoxLayout(this);

    status_ = new QLabel(this);
    status_->setWordWrap(true);
    status_->setTextFormat(Qt::PlainText);
    layout->addWidget(status_);
    count_ = new QLabel(this);
    count_->setTextFormat(Qt::PlainText);
    layout->addWidget(count_);

    auto* filterRow = new QHBoxLayout;
    filters_ = new QButtonGroup(this);
    for (const CommentFilter filter : {CommentFilter::All, CommentFilter::Major, CommentFilter::SuperChat}) {
        auto* button = new QPushButton(commentui::filterLabel(filter), this);
        button->setCheckable(true);
        button->setMinimumWidth(90);
        if (filter == CommentFilter::Major)
            button->setToolTip(commentui::majorRuleText());
        // The button id is the filter's enum value. The click handler casts it back and refresh
        // compares it with the current setting.
        filters_->addButton(button, int(filter));
        filterRow->addWidget(button);
    }
    filterRow->addStretch(1);
    layout->addLayout(filterRow);

    list_ = new QListWidget(this);
    list_->setWordWrap(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(list_, 1);

    pages_ = new QStackedWidget(this);
    // Describes one button: its page (0 for the queue, 1 for chat), its label, the engine function
    // and what goes along as value. A new button needs only a new line in the list below.
    struct Action {
        int page;
        QString text;
        const char* function;
        int value; // 0 empty, 1 the selected id (nothing sent without one), 2 skip's rule
    };
    const QList<Action> actions{
        {0, tr("이전"), "CommentPrevious", 0},
        {0, tr("다음 ▶"), "CommentNext", 0},
        {0, tr("건너뛰기"), "CommentSkip", 2},
        {0, tr("다시 보이기"), "CommentShow", 1},
        {0, tr("카드 숨기기"), "CommentHide", 0},
        {1, tr("이 메시지 숨기기"), "CommentHideMessage", 1},
        {1, tr("다시 보이게"), "CommentUnhideMessage", 1},
    };
    QHBoxLayout* rows[2] = {};
    for (int page = 0; page < 2; ++page) {
        auto* widget = new QWidget(pages_);
        rows[page] = new QHBoxLayout(widget);
        rows[page]->setContentsMargins(0, 0, 0, 0);
        pages_->addWidget(widget);
    }
    for (const Action& action : actions) {
        auto* button = new QPushButton(action.text, pages_->widget(action.page));
        button->setAutoDefault(false);
        if (QLatin1String(action.function) == QLatin1String("CommentNext"))
            button->setDefault(true);
        rows[action.page]->addWidget(button);
        const QString function = QLatin1String(action.function);
        const int kind = action.value;
        // The selection is read at the moment of the click. Function and kind are copied because
        // the list of actions is local to the constructor.
        connect(button, &QPushButton::clicked, this, [this, function, kind] {
            const QString id = selectedId();
            if (kind == 1 && id.isEmpty())
                return;
            QString value;
            if (kind == 1) {
                value = id;
            } else if (kind == 2 && !id.isEmpty()) {
                // A selected waiting entry is skipped; otherwise the next one.
                const InputItem* item = engine_.input(input_);
                // The entry is looked up again in the engine, since its state decides what is
                // sent. With a row already introduced or skipped selected, the value stays empty
                // and the click acts as if nothing were selected.
                const CommentQueue::Entry* entry = item ? commentqueue::find(item->comments.queue, id) : nullptr;
                if (entry && entry->state == CommentQueue::State::Pending)
                    value = id;
            }
            run(function, value);
        });
    }
    // Added after all buttons so that the spare width lies to their right.
    for (QHBoxLayout* row : rows)
        row->addStretch(1);
    layout->addWidget(pages_);

    auto* group = new QGroupBox(tr("설정"), this);
    auto* grid = new QGridLayout(group);
    template_ = new QComboBox(group);
    for (const QString& id : comments::cardTemplateIds())
        template_->addItem(commentrender::cardTemplateName(id), id);
    stickers_ = new QCheckBox(tr("슈퍼 스티커 포함"), group);
    memberships_ = new QCheckBox(tr("새 멤버십 포함"), group);
    // These three ranges equal those in the add form. A narrower range here would clamp the
    // displayed value of an input added with a larger one.
    delay_ = numberBox(0, 30, group);
    delay_->setSuffix(tr(" 초"));
    lines_ = numberBox(1, 30, group);
    width_ = numberBox(200, 1920, group);
    width_->setSingleStep(20);
    width_->setSuffix(QStringLiteral(" px"));
    banned_ = new QLineEdit(group);
    banned_->setPlaceholderText(tr("쉼표로 구분"));
    auto* accounts = new QPushButton(tr("YouTube 계정..."), group);
    accounts->setAutoDefault(false);
    grid->addWidget(new QLabel(tr("카드 모양"), group), 0, 0);
    grid->addWidget(template_, 0, 1);
    grid->addWidget(stickers_, 0, 2);
    grid->addWidget(memberships_, 0, 3);
    grid->addWidget(new QLabel(tr("지연"), group), 1, 0);
    grid->addWidget(delay_, 1, 1);
    grid->addWidget(new QLabel(tr("줄 수"), group), 1, 2);
    grid->addWidget(lines_, 1, 3);
    grid->addWidget(new QLabel(tr("너비"), group), 2, 2);
    grid->addWidget(width_, 2, 3);
    grid->addWidget(new QLabel(tr("금지어"), group), 3, 0);
    grid->addWidget(banned_, 3, 1, 1, 3);
    grid->addWidget(accounts, 4, 0, 1, 2, Qt::AlignLeft);
    layout->addWidget(group);

    connect(filters_, &QButtonGroup::idClicked, this,
            [this](int id) { run(QStringLiteral("CommentFilter"), comments::filterName(CommentFilter(id))); });
    // The signals activated and clicked come from the user only. refreshSettings can set these
    // widgets from the engine without sending the same setting back.
    connect(template_, &QComboBox::activated, this,
            [this] { setCommentProperty(QStringLiteral("Template"), template_->currentData().toString()); });
    connect(stickers_, &QCheckBox::clicked, this, [this](bool on) {
        setCommentProperty(QStringLiteral("Stickers"), on ? QStringLiteral("True") : QStringLiteral("False"));
    });
    connect(memberships_, &QCheckBox::clicked, this, [this](bool on) {
        setCommentProperty(QStringLiteral("Memberships"), on ? QStringLiteral("True") : QStringLiteral("False"));
    });
    // Number and word fields send when editing ends, on Enter or on losing focus, so half-typed
    // text is not applied.
    connect(delay_, &QSpinBox::editingFinished, this,
            [this] { setCommentProperty(QStringLiteral("Delay"), QString::number(delay_->value())); });
    connect(lines_, &QSpinBox::editingFinished, this,
            [this] { setCommentProperty(QStringLiteral("Lines"), QString::number(lines_->value())); });
    connect(width_, &QSpinBox::editingFinished, this,
            [this] { setCommentProperty(QStringLiteral("Width"), QString::number(width_->value())); });
    connect(banned_, &QLineEdit::editingFinished, this,
            [this] { setCommentProperty(QStringLiteral("BannedWords"), banned_->text()); });
    connect(accounts, &QPushButton::clicked, this, [this] {
        YouTubeConnectDialog dialog(this);
        dialog.exec();
    });

    timer_ = new QTimer(this);
    // Half a second is short enough for the remaining whole seconds shown by listChat to count
    // down without skipping.
    timer_->setInterval(500);
    connect(timer_, &QTimer::timeout, this, &CommentWindow::refresh);
    // The engine reports changes for every comments input; only this window's own key matters
    // here.
    connect(&engine_, &Engine::commentsChanged, this, [this](const QUuid& key) {
        if (key == input_)
            refresh();
    });
    // Once the input has been removed nothing is left to manage, so the window closes and, through
    // WA_DeleteOnClose, deletes itself.
    connect(&engine_, &Engine::inputsChanged, this, [this] {
        if (engine_.input(input_))
            refresh();
        else
            close();
    });
    // Fills the window right away; until the input next changes, no signal might arrive to do so.
    refresh();
}

// Keeps to one window per input by searching the application's top-level widgets for a match. A
// window found this way is raised as it is; engine and parent are used only when a new one is
// made.
CommentWindow* CommentWindow::openFor(Engine& engine, const QUuid& input, QWidget* parent)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<CommentWindow*>(widget);
        if (window && window->input_ == input) {
            showActive(window);
            return window;
        }
    }
    auto* window = new CommentWindow(engine, input, parent);
    showActive(window);
    return window;
}

// Answers the selected message's id, or an empty string. Both tests are needed, because a list can
// have a current item that is not selected.
QString CommentWindow::selectedId() const
{
    const QListWidgetItem* item = list_->currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toString() : QString();
}

// Searches the buttons of both pages, including the hidden one, by exact label, which is the
// translated text. Answers null when there is no match.
QPushButton* CommentWindow::button(const QString& text) const
{
    for (QPushButton* button : pages_->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Calls an engine function for this input. A failure message takes the place of the count line and
// stays until the list is next rebuilt, when the count is written again.
void CommentWindow::run(const QString& function, const QString& value)
{
    const FunctionResult result = callFunction(engine_, function, input_.toString(QUuid::WithoutBraces), value);
    if (!result.ok)
        count_->setText(result.message);
}

void CommentWindow::setCommentProperty(const QString& name, const QString& value)
{
    // Name and value travel as one text, such as "Width,560". The names contain no comma, so the
    // first one ends the name even when the banned words bring more.
    run(QStringLiteral("SetCommentProperty"), name + QLatin1Char(',') + value);
}

// Redraws everything from the engine's current data, and does nothing if the input is gone.
// listChat and listQueue depend on that check.
void CommentWindow::refresh()
{
    const InputItem* item = engine_.input(input_);
    if (!item)
        return;
    const CommentSettings& settings = item->comments;
    // The title is filled in last, so a "%1" typed into it is shown as it stands.
    setWindowTitle(tr("댓글 관리: %1 %2").arg(engine_.numberOf(input_)).arg(item->title));

    QString status = commentui::statusText(settings);
    if (!settings.channelTitle.isEmpty())
        status += QStringLiteral(" · ") + settings.channelTitle;
    if (!settings.statusText.isEmpty())
        status += QLatin1Char('\n') + settings.statusText;
    status_->setText(status);

    const bool chat = settings.mode == CommentMode::Chat;
    pages_->setCurrentIndex(chat ? 1 : 0);
    // setChecked does not raise idClicked, so this sends nothing. It also puts the marking back to
    // the engine's filter if a click was not carried out.
    for (QAbstractButton* button : filters_->buttons()) {
        button->setVisible(chat);
        button->setChecked(filters_->id(button) == int(settings.filter));
    }

    // Decides whether the list must be rebuilt. A chat is listed on every call, as its rows may
    // depend on the time, and the timer runs only while a delay is set. A queue changes only with
    // its revision, so an unchanged one keeps its rows and scroll position.
    bool listIt = true;
    if (chat && settings.delay > 0) {
        timer_->start();
    } else {
        timer_->stop();
        if (!chat && settings.revision == lastRevision_)
            listIt = false;
    }
    if (listIt) {
        lastRevision_ = settings.revision;
        // Clearing the list loses the selection, so the id is taken first and searched for
        // afterwards; a row number could point to another message by then. If the message has
        // gone, nothing is selected.
        const QString remembered = selectedId();
        list_->clear();
        if (chat)
            listChat(engine_.clock()->now());
        else
            listQueue();
        if (!remembered.isEmpty()) {
            for (int row = 0; row < list_->count(); ++row) {
                if (list_->item(row)->data(Qt::UserRole).toString() == remembered) {
                    list_->setCurrentRow(row);
                    break;
                }
            }
        } else if (chat) {
            // Follows the newest rows only while nothing is selected, so a row picked for
            // moderation does not scroll away.
            list_->scrollToBottom();
        }
    }
    // Runs even when the list was left alone.
    refreshSettings();
}

// Lists the chat with a tag on each row that is not on air, and counts the rest. Call it only
// through refresh, after the list is cleared: the item is used without a null test. The time now
// is in milliseconds on the engine's clock, the same scale as a line's arrival.
void CommentWindow::listChat(qint64 now)
{
    const InputItem* item = engine_.input(input_);
    const CommentSettings& settings = item->comments;
    int onAir = 0;
    for (const CommentLine& line : settings.chat) {
        const CommentMessage& message = line.message;
        const bool banned = comments::containsBannedWord(message, settings.banned);
        const bool accepted = comments::filterAccepts(settings.filter, message);
        const qint64 due = line.arrived + qint64(settings.delay) * 1000;
        QString tag;
        // The first reason that applies wins, so a hidden message with a banned word reads as
        // hidden. Only a line that passes every test counts towards onAir.
        if (line.hidden)
            tag = tr("숨김");
        else if (banned)
            tag = tr("금지어");
        else if (!accepted)
            tag = tr("필터 밖");
        else if (now < due)
            tag = tr("%1초 뒤 방송").arg((due - now + 999) / 1000);
        else
            ++onAir;
        const QString amount = commentrender::amountLabel(message);
        // All four parts go into one arg call, which replaces them in a single pass. With chained
        // calls a "%3" in an author's name would be taken for a placeholder.
        auto* row = new QListWidgetItem(QStringLiteral("%1%2: %3%4")
                                            .arg(message.author,
                                                 amount.isEmpty() ? QString() : QStringLiteral(" · ") + amount,
                                                 message.text, tagPart(tag)),
                                        list_);
        row->setData(Qt::UserRole, message.id);
        // Lines still waiting for their delay keep the normal colour, since they will be shown.
        if (line.hidden || banned || !accepted)
            row->setForeground(kDimmed);
        if (message.kind == CommentMessage::Kind::SuperChat || message.kind == CommentMessage::Kind::SuperSticker)
            row->setBackground(
                commentrender::tierColour(message.tier, message.kind == CommentMessage::Kind::SuperSticker).darker(220));
    }
    // tr fills in %n, which leaves %2 as the lowest marker for arg. The second number is capped by
    // the line setting: with 12 messages ready and 8 lines it reads 8.
    count_->setText(tr("메시지 %n개 · 화면에 %2개까지", nullptr, int(settings.chat.size())).arg(qMin(settings.lines, onAir)));
}

// Lists the queue in its stored order, with a tag for each entry's state. Like listChat it relies
// on refresh having found the input and cleared the list.
void CommentWindow::listQueue()
{
    const InputItem* item = engine_.input(input_);
    const CommentSettings& settings = item->comments;
    const CommentQueue& queue = settings.queue;
    count_->setText(tr("%1개 대기 · %2개 소개함").arg(commentqueue::pendingCount(queue)).arg(commentqueue::shownCount(queue)));
    for (const CommentQueue::Entry& entry : queue.items) {
        const CommentMessage& message = entry.message;
        // An empty current id means there is no current card. Without the first test an entry with
        // an empty id would be marked as current.
        const bool current = !queue.current.isEmpty() && message.id == queue.current;
        QString tag;
        // Being current outranks the entry's state, and the state outranks the banned and blocked
        // flags. An entry that is pending and free of both flags gets no tag.
        if (current)
            tag = settings.showing ? tr("화면에 나가는 중") : tr("현재 카드 (숨김)");
        else if (entry.state == CommentQueue::State::Skipped)
            tag = tr("건너뜀");
        else if (entry.state == CommentQueue::State::Shown)
            tag = tr("소개함");
        else if (entry.banned)
            tag = tr("금지어");
        else if (entry.blocked)
            tag = tr("숨김");
        const QString amount = commentrender::amountLabel(message);
        QString text = amount.isEmpty() ? message.author : QStringLiteral("%1 · %2").arg(message.author, amount);
        text += tagPart(tag);
        if (!message.text.isEmpty())
            text += QLatin1Char('\n') + message.text;
        auto* row = new QListWidgetItem(text, list_);
        row->setData(Qt::UserRole, message.id);
        if (entry.state != CommentQueue::State::Pending || entry.blocked || entry.banned)
            row->setForeground(kDimmed);
        // Comes after the dimming on purpose: the current card may already count as shown, and its
        // white text must replace the dimmed colour.
        if (current) {
            QFont bold = row->font();
            bold.setWeight(QFont::Bold);
            row->setFont(bold);
            row->setForeground(Qt::white);
            row->setBackground(kCurrent.darker(130));
        }
    }
}

// Copies the input's settings into the widgets without sending anything back. Card options are
// hidden in chat mode, while delay, lines and width are only disabled for Super Chat.
void CommentWindow::refreshSettings()
{
    const InputItem* item = engine_.input(input_);
    if (!item)
        return;
    const CommentSettings& settings = item->comments;
    const bool superChat = settings.mode != CommentMode::Chat;
    template_->setVisible(superChat);
    stickers_->setVisible(superChat);
    memberships_->setVisible(superChat);
    delay_->setEnabled(!superChat);
    lines_->setEnabled(!superChat);
    width_->setEnabled(!superChat);
    banned_->setEnabled(true);

    // The previous blocking states are kept and restored at the end, so a block set by a caller
    // would survive this function.
    const bool templateBlocked = template_->blockSignals(true);
    const bool delayBlocked = delay_->blockSignals(true);
    const bool linesBlocked = lines_->blockSignals(true);
    const bool widthBlocked = width_->blockSignals(true);
    // A template id missing from the list shows the first entry instead. That affects the display
    // only; the input's setting is not touched.
    const int index = template_->findData(settings.cardTemplate, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    template_->setCurrentIndex(index >= 0 ? index : 0);
    stickers_->setChecked(settings.stickers);
    memberships_->setChecked(settings.memberships);
    // A field with the focus is left alone. Refreshes can come every half second, and each would
    // overwrite what the operator is typing.
    if (!delay_->hasFocus())
        delay_->setValue(settings.delay);
    if (!lines_->hasFocus())
        lines_->setValue(settings.lines);
    if (!width_->hasFocus())
        width_->setValue(settings.width);
    if (!banned_->hasFocus())
        banned_->setText(settings.banned.join(QStringLiteral(", ")));
    template_->blockSignals(templateBlocked);
    delay_->blockSignals(delayBlocked);
    lines_->blockSignals(linesBlocked);
    width_->blockSignals(widthBlocked);
}

} // namespace tolv::ui

#include "moc_commentwindow.cpp"
