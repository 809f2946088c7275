/*
 * Lays out the card form once and from then on only fills, shows, hides and marks its widgets. An
 * edit goes out through patch as a JSON object holding just the changed key; refresh carries the
 * card back into the widgets. The two directions are kept apart by filling_, which refresh holds
 * true while it works so that the senders stay quiet. Widgets are mostly found again by object
 * name, so a key used in building must be the one used in filling and marking. The points editors
 * send late: lastPoints remembers what was last sent or shown, and commitPending compares against
 * it.
 */
#include "ui/news/quotelibraryfields.h"

#include "engine/engine.h"
#include "news/core/library/people.h"
#include "news/core/newssettings.h"
#include "news/core/sourcelabel.h"
#include "news/quotes/quotejson.h"
#include "news/quotes/quotelayout.h"
#include "news/quotes/quotemodel.h"
#include "platform/files.h"
#include "ui/kit/callfunction.h"
#include "ui/news/editors/editorcalls.h"
#include "ui/news/newsui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tolv::ui {

using news::QuoteTemplate;

namespace {

// The rows of the card head for one template: an empty label hides the row.
struct HeadRows {
    // Only the date row is a flag rather than a label and hint, because its label is set once in
    // buildHead and does not change with the template.
    QString title, titleHint;
    QString tag, tagHint;
    bool date = true;
    QString provider, providerHint;
    QString note, noteHint;
};

// The free functions below have no tr() of their own. Naming the class's context here puts their
// texts in the same translation context as the tr() calls in the member functions.
QString tl(const char* text)
{
    return QCoreApplication::translate("tolv::ui::QuoteLibraryFields", text);
}

// Fields a case leaves alone stay empty and hide their row. For Chat that leaves title, tag and
// note empty, so the head shows only the provider row and the date. The provider label is set
// before the switch, which keeps that row visible for a template that does not rename it.
HeadRows headRows(QuoteTemplate t)
{
    HeadRows rows;
    rows.provider = tl("출처");
    switch (t) {
    case QuoteTemplate::Document:
        rows.title = tl("문서 제목");
        rows.titleHint = tl("선택");
        rows.tag = tl("문서 종류");
        rows.tagHint = tl("보도자료 · 공문 · 판결문");
        rows.provider = tl("발행 기관");
        rows.note = tl("문서 번호");
        break;
    case QuoteTemplate::Comments:
        rows.title = tl("영상 제목");
        rows.titleHint = tl("선택: 댓글이 달린 영상");
        rows.note = tl("댓글 수");
        rows.noteHint = tl("예: 1,204개");
        break;
    case QuoteTemplate::Chat:
        rows.provider = tl("제공");
        rows.providerHint = tl("누가 제공했는지 (예: 시청자 제공)");
        break;
    case QuoteTemplate::Bars:
        rows.title = tl("질문·제목");
        rows.titleHint = tl("선택");
        rows.provider = tl("조사 기관");
        rows.note = tl("조사 개요");
        rows.noteHint = tl("조사 기간 · 대상 · 방법 · 표본오차");
        break;
    case QuoteTemplate::FactCheck:
        rows.provider = tl("근거 자료");
        rows.note = tl("판정 설명");
        rows.noteHint = tl("판정의 근거를 한두 문장으로");
        break;
    case QuoteTemplate::Versus:
        rows.title = tl("주제");
        rows.titleHint = tl("선택");
        break;
    case QuoteTemplate::Notice:
        rows.title = tl("제목");
        rows.titleHint = tl("선택");
        rows.tag = tl("분류");
        rows.tagHint = tl("안내 · 공지");
        rows.date = false;
        rows.provider = tl("주최");
        rows.note = tl("안내 줄");
        break;
    default: // "number", "timeline" and the templates without the head
        rows.title = tl("제목");
        rows.titleHint = tl("선택");
        break;
    }
    // Chat is the one case with a provider hint of its own; the other templates get this text. The
    // test has to come after the switch, or it would be true for Chat as well.
    if (rows.providerHint.isEmpty())
        rows.providerHint = tl("화면 아래 출처 줄에 나갑니다");
    return rows;
}

bool oneOf(QuoteTemplate t, std::initializer_list<QuoteTemplate> list)
{
    return std::find(list.begin(), list.end(), t) != list.end();
}

// The changed marker: the "staged" property with the orange border. A
// widget whose marker already holds the value is left alone, so its own
// style sheet is replaced only when the marker changes.
void setMarked(QWidget* widget, bool marked)
{
    // A property that was never set reads as false, so clearing the marker of a widget that never
    // had one does nothing.
    if (widget->property("staged").toBool() == marked)
        return;
    widget->setProperty("staged", marked);
    widget->setStyleSheet(marked ? QStringLiteral("border: 2px solid #f0a020;") : QString());
}

// Sets the edit's text unless it has the focus (and force is off); an
// unchanged text is not set again, so the caret and selection stay.
void fillEdit(QLineEdit* edit, const QString& text, bool force)
{
    if ((!force && edit->hasFocus()) || edit->text() == text)
        return;
    edit->setText(text);
}

// setPlainText moves the caret to the start, clears the undo history and emits textChanged. The
// comparison avoids this for unchanged text, and filling_ keeps the signal from sending the card's
// own text back during refresh.
void fillEdit(QPlainTextEdit* edit, const QString& text, bool force)
{
    if ((!force && edit->hasFocus()) || edit->toPlainText() == text)
        return;
    edit->setPlainText(text);
}

// Auto-default is switched off so that Enter in a line edit of a surrounding dialog does not press
// one of these buttons.
QPushButton* plainButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// A missing key gives an undefined value, and two undefined values compare equal. A key absent
// from both cards therefore counts as unchanged, while one present in a single card counts as
// different.
QJsonValue valueAt(const QJsonObject& card, const char* key)
{
    return card.value(QLatin1String(key));
}

QJsonValue sourceValue(const QJsonObject& card, const char* key)
{
    return card.value(QLatin1String("source")).toObject().value(QLatin1String(key));
}

// An index past the end of the array gives an undefined value, which becomes an empty object here,
// so cards with different numbers of speakers can be compared without a length check.
QJsonValue speakerValue(const QJsonObject& card, int index, const char* key)
{
    return card.value(QLatin1String("speakers")).toArray().at(index).toObject().value(QLatin1String(key));
}

// Returns a reference, either into card or to one shared empty speaker, so the result must not be
// used after card is gone. The index must not be negative; only the upper end is checked.
const news::QuoteSpeaker& speakerOf(const news::QuoteSettings& card, int index)
{
    static const news::QuoteSpeaker none;
    return index < card.speakers.size() ? card.speakers.at(index) : none;
}

} // namespace

// The engine is held by reference and used long after construction, so it must outlive the form.
QuoteLibraryFields::QuoteLibraryFields(Engine& engine, QWidget* parent) : QWidget(parent), engine_(engine)
{
    setObjectName(QStringLiteral("quoteLibraryFields"));
    build();
}

// The key becomes part of the object name that field() searches for, so it must be unique within
// the form. A maxLength of 0 keeps Qt's own default limit.
QLineEdit* QuoteLibraryFields::lineEdit(const QString& key, int maxLength, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("p40_") + key);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

QLabel* QuoteLibraryFields::labelFor(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// Creates the groups for all templates at once, in their order from top to bottom. Which of them
// are seen is decided later by applyTemplate, so a group added here needs its visibility set there
// too.
void QuoteLibraryFields::build()
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    auto group = [this](const QString& key, const QString& title) {
        auto* box = new QGroupBox(title, this);
        box->setObjectName(QStringLiteral("p40box_") + key);
        return box;
    };
    // Line edits send when editing finishes; the handlers ignore the
    // program's own filling.
    auto onFinished = [this](QLineEdit* edit, auto send) {
        // setText does not emit editingFinished, but hiding or disabling an edit that has the
        // focus can, and refresh does both. Without the filling_ test such an edit could send a
        // text belonging to the card shown before.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, send] {
            if (!filling_)
                send(edit->text());
        });
    };

    // The claimant of a fact check.
    auto* claimant = group(QStringLiteral("claimant"), tr("주장한 사람 (선택)"));
    auto* claimGrid = new QGridLayout(claimant);
    claimPerson_ = new QComboBox(claimant);
    claimPerson_->setObjectName(QStringLiteral("p40_claimPerson"));
    claimGrid->addWidget(labelFor(tr("인물"), claimPerson_, claimant), 0, 0);
    claimGrid->addWidget(claimPerson_, 0, 1, 1, 3);
    QLineEdit* claimName = lineEdit(QStringLiteral("claimName"), 10, claimant);
    QLineEdit* claimTitle = lineEdit(QStringLiteral("claimTitle"), 24, claimant);
    claimGrid->addWidget(labelFor(tr("이름"), claimName, claimant), 1, 0);
    claimGrid->addWidget(claimName, 1, 1);
    claimGrid->addWidget(labelFor(tr("직함"), claimTitle, claimant), 1, 2);
    claimGrid->addWidget(claimTitle, 1, 3);
    // activated fires only when the user picks an entry, not on setCurrentIndex, so this handler
    // needs no filling_ test. The same holds for the verdict and the side person boxes.
    connect(claimPerson_, &QComboBox::activated, this,
            [this] { sendSpeaker(-1, {{QStringLiteral("person"), usePerson(claimPerson_)}}, true); });
    onFinished(claimName, [this](const QString& text) { sendSpeaker(-1, {{QStringLiteral("name"), text}}, true); });
    onFinished(claimTitle, [this](const QString& text) { sendSpeaker(-1, {{QStringLiteral("title"), text}}, true); });
    layout_->addWidget(claimant);

    head_ = buildHead();
    layout_->addWidget(head_);

    // The verdict of a fact check.
    auto* verdictBox = group(QStringLiteral("verdict"), tr("판정"));
    auto* verdictRow = new QHBoxLayout(verdictBox);
    verdict_ = new QComboBox(verdictBox);
    verdict_->setObjectName(QStringLiteral("p40_verdict"));
    verdict_->setIconSize(QSize(14, 14));
    for (const news::QuoteVerdict v : news::quoteVerdicts()) {
        QPixmap swatch(14, 14);
        swatch.fill(news::quoteVerdictColour(v));
        // The verdict id is stored as item data: the handler below sends it, and refresh finds the
        // entry by it, so neither depends on the order or the translated name.
        verdict_->addItem(QIcon(swatch), news::quoteVerdictUiName(v), news::quoteVerdictId(v));
    }
    verdictRow->addWidget(verdict_);
    auto* verdictHint
        = new QLabel(tr("화면의 판정 낱말은 한국어로 나갑니다. 판정 설명은 위 \"판정 설명\" 칸에."), verdictBox);
    verdictHint->setWordWrap(true);
    verdictRow->addWidget(verdictHint, 1);
    connect(verdict_, &QComboBox::activated, this, [this](int index) {
        emit patch({{QStringLiteral("verdict"), verdict_->itemData(index).toString()}}, true);
    });
    layout_->addWidget(verdictBox);

    layout_->addWidget(buildSides());

    // The other party of a chat and the hiding of names.
    auto* chat = group(QStringLiteral("chat"), QString());
    auto* chatRow = new QHBoxLayout(chat);
    QLineEdit* account = lineEdit(QStringLiteral("account"), 14, chat);
    accountLabel_ = labelFor(tr("상대 이름"), account, chat);
    chatRow->addWidget(accountLabel_);
    chatRow->addWidget(account, 1);
    hide_ = new QCheckBox(tr("이름·사진 가리기"), chat);
    hide_->setObjectName(QStringLiteral("p40_hide"));
    hide_->setToolTip(tr("일반인의 이름과 사진은 가리는 것이 기본입니다 (사생활)."));
    chatRow->addWidget(hide_);
    onFinished(account, [this](const QString& text) { emit patch({{QStringLiteral("account"), text}}, false); });
    // clicked is used rather than toggled because setChecked in refresh emits toggled but not
    // clicked; filling the form therefore sends nothing.
    connect(hide_, &QCheckBox::clicked, this,
            [this](bool checked) { emit patch({{QStringLiteral("hideAccount"), checked}}, false); });
    layout_->addWidget(chat);

    rows_ = buildRows();
    layout_->addWidget(rows_, 1);

    // The reaction counts of a short post.
    auto* reactions = group(QStringLiteral("reactions"), tr("반응 수 (비우면 숫자 없이)"));
    auto* reactionRow = new QHBoxLayout(reactions);
    const QString reactionNames[4] = {tr("댓글"), tr("재게시"), tr("좋아요"), tr("조회")};
    // The index is the position of the count in the note: 0 comments, 1 reposts, 2 likes, 3 views.
    // An edit cannot be sent alone, since the four share one string, so any of them triggers
    // sendReactions for the whole note.
    for (int i = 0; i < 4; ++i) {
        reactions_[i] = lineEdit(QStringLiteral("r%1").arg(i), 8, reactions);
        reactionRow->addWidget(labelFor(reactionNames[i], reactions_[i], reactions));
        reactionRow->addWidget(reactions_[i], 1);
        connect(reactions_[i], &QLineEdit::editingFinished, this, [this] {
            if (!filling_)
                sendReactions();
        });
    }
    layout_->addWidget(reactions);

    // The picture and likes line of a photo post.
    auto* image = group(QStringLiteral("image"), tr("사진"));
    auto* imageGrid = new QGridLayout(image);
    QPushButton* imageFile = plainButton(tr("사진 파일..."), QStringLiteral("p40_imageFile"), image);
    QPushButton* imageClear = plainButton(tr("사진 지우기"), QStringLiteral("p40_imageClear"), image);
    imageState_ = new QLabel(image);
    imageState_->setObjectName(QStringLiteral("p40_imageState"));
    imageState_->setWordWrap(true);
    imageGrid->addWidget(imageFile, 0, 0);
    imageGrid->addWidget(imageClear, 0, 1);
    imageGrid->addWidget(imageState_, 0, 2);
    QLineEdit* likes = lineEdit(QStringLiteral("likes"), 24, image);
    likes->setPlaceholderText(tr("좋아요 줄 (예: 좋아요 1,284개)"));
    imageGrid->addWidget(labelFor(tr("좋아요"), likes, image), 1, 0);
    imageGrid->addWidget(likes, 1, 1, 1, 2);
    imageGrid->setColumnStretch(2, 1);
    connect(imageFile, &QPushButton::clicked, this, &QuoteLibraryFields::chooseImageFile);
    // An empty array is the removal request that setImage understands.
    connect(imageClear, &QPushButton::clicked, this, [this] { setImage(QByteArray()); });
    // The likes line travels under the key "note", as do the note line of the head and the joined
    // reaction counts. The template decides which of the three widgets refresh fills from it.
    onFinished(likes, [this](const QString& text) { emit patch({{QStringLiteral("note"), text}}, false); });
    layout_->addWidget(image);

    // When the rows group is visible its stretch of 1 takes the spare height; when it is hidden
    // this stretch does, which keeps the remaining groups together at the top.
    layout_->addStretch(0);
}

// The grid positions are relied on by applyTemplate, which fetches widgets by row and column and
// casts them unchecked: labels in column 0, edits in column 1, with title, tag, provider and note
// in rows 0 to 3, and the date in row 1, columns 2 and 3. Moving a widget here means changing the
// table there.
QGroupBox* QuoteLibraryFields::buildHead()
{
    auto* head = new QGroupBox(tr("카드 머리 (출처)"), this);
    head->setObjectName(QStringLiteral("p40box_head"));
    headGrid_ = new QGridLayout(head);
    headGrid_->setColumnStretch(1, 1);
    headGrid_->setColumnStretch(3, 1);
    QLineEdit* title = lineEdit(QStringLiteral("title"), 0, head);
    QLineEdit* tag = lineEdit(QStringLiteral("tag"), 8, head);
    QLineEdit* date = lineEdit(QStringLiteral("date"), 10, head);
    date->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    QLineEdit* provider = lineEdit(QStringLiteral("provider"), 16, head);
    QLineEdit* note = lineEdit(QStringLiteral("note"), 0, head);
    // The labels follow the template; refresh sets their texts.
    headGrid_->addWidget(labelFor(QString(), title, head), 0, 0);
    headGrid_->addWidget(title, 0, 1, 1, 3);
    headGrid_->addWidget(labelFor(QString(), tag, head), 1, 0);
    headGrid_->addWidget(tag, 1, 1);
    headGrid_->addWidget(labelFor(tr("날짜"), date, head), 1, 2);
    headGrid_->addWidget(date, 1, 3);
    headGrid_->addWidget(labelFor(QString(), provider, head), 2, 0);
    headGrid_->addWidget(provider, 2, 1, 1, 3);
    headGrid_->addWidget(labelFor(QString(), note, head), 3, 0);
    headGrid_->addWidget(note, 3, 1, 1, 3);

    // The production's typography runs first, so the change sent carries
    // the tidied text.
    newsui::installTypography(title, engine_);
    newsui::installTypography(note, engine_);
    // Qt runs the slots of a signal in the order they were connected, so these connections must
    // stay below the two installTypography calls. The text is read when the slot runs, after any
    // earlier slot has altered it.
    auto send = [this](QLineEdit* edit, auto change) {
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, change] {
            if (!filling_)
                emit patch(change(edit->text()), true);
        });
    };
    send(title, [](const QString& text) { return QJsonObject{{QStringLiteral("headline"), text}}; });
    send(tag, [](const QString& text) { return QJsonObject{{QStringLiteral("section"), text}}; });
    // Only the edited key is put into the source object, so changing the provider does not send
    // the date along, and the other way round.
    send(provider, [](const QString& text) {
        return QJsonObject{{QStringLiteral("source"), QJsonObject{{QStringLiteral("provider"), text}}}};
    });
    send(date, [](const QString& text) {
        return QJsonObject{{QStringLiteral("source"), QJsonObject{{QStringLiteral("date"), text.trimmed()}}}};
    });
    send(note, [](const QString& text) { return QJsonObject{{QStringLiteral("note"), text}}; });
    return head;
}

// The loop index doubles as the speaker index: side 0 is sent and filled as speaker 0, side 1 as
// speaker 1. The line edits carry dotted keys such as "a.name", but the code reaches them through
// sides_.
QGroupBox* QuoteLibraryFields::buildSides()
{
    auto* sides = new QGroupBox(tr("양쪽 (같은 크기·같은 색으로 나갑니다)"), this);
    sides->setObjectName(QStringLiteral("p40box_sides"));
    auto* row = new QHBoxLayout(sides);
    const QString titles[2] = {tr("A (왼쪽 · 위)"), tr("B (오른쪽 · 아래)")};
    const QString prefixes[2] = {QStringLiteral("a."), QStringLiteral("b.")};
    for (int i = 0; i < 2; ++i) {
        Side& side = sides_[i];
        auto* box = new QGroupBox(titles[i], sides);
        auto* grid = new QGridLayout(box);
        side.person = new QComboBox(box);
        side.person->setObjectName(QStringLiteral("p40_sidePerson%1").arg(i));
        side.name = lineEdit(prefixes[i] + QStringLiteral("name"), 10, box);
        side.title = lineEdit(prefixes[i] + QStringLiteral("title"), 24, box);
        side.points = new QPlainTextEdit(box);
        side.points->setObjectName(QStringLiteral("p40_points%1").arg(i));
        side.points->setPlaceholderText(tr("요점 (한 줄에 하나, 4개까지)"));
        side.points->setMaximumHeight(110);
        // QPlainTextEdit has no editingFinished signal; the focus-out seen by eventFilter takes
        // its place.
        side.points->installEventFilter(this);
        grid->addWidget(labelFor(tr("인물"), side.person, box), 0, 0);
        grid->addWidget(side.person, 0, 1);
        grid->addWidget(labelFor(tr("이름"), side.name, box), 1, 0);
        grid->addWidget(side.name, 1, 1);
        grid->addWidget(labelFor(tr("직함"), side.title, box), 2, 0);
        grid->addWidget(side.title, 2, 1);
        grid->addWidget(side.points, 3, 0, 1, 2);
        row->addWidget(box);

        connect(side.person, &QComboBox::activated, this,
                [this, i] { sendSpeaker(i, {{QStringLiteral("person"), usePerson(sides_[i].person)}}, false); });
        connect(side.name, &QLineEdit::editingFinished, this, [this, i] {
            if (!filling_)
                sendSpeaker(i, {{QStringLiteral("name"), sides_[i].name->text()}}, false);
        });
        connect(side.title, &QLineEdit::editingFinished, this, [this, i] {
            if (!filling_)
                sendSpeaker(i, {{QStringLiteral("title"), sides_[i].title->text()}}, false);
        });
        // A change made without typing in the editor goes out at once;
        // typed text waits for commitPending.
        connect(side.points, &QPlainTextEdit::textChanged, this, [this, i] {
            Side& changed = sides_[i];
            // Filling from refresh also raises textChanged and must not be sent back. With the
            // focus in the editor the text is still being typed, and sending it on each key would
            // produce a patch per character.
            if (filling_ || changed.points->hasFocus())
                return;
            // Stored before the send, because the receiver may refresh the form before patch
            // returns. commitPending then finds the text equal to lastPoints and does not send it
            // a second time.
            changed.lastPoints = changed.points->toPlainText();
            sendSpeaker(i, {{QStringLiteral("text"), changed.lastPoints}}, false);
        });
    }
    return sides;
}

// The position in the array says whose fields these are. A name "x" for side 1 goes out as
// speakers [{}, {"name": "x"}], the same name for the claimant as [{"name": "x"}].
void QuoteLibraryFields::sendSpeaker(int index, const QJsonObject& fields, bool head)
{
    // -1 is the claimant: speaker 0 alone; 0 and 1 are the sides, the other
    // speaker left unchanged by an empty object.
    QJsonArray speakers;
    if (index < 0)
        speakers = {fields};
    else if (index == 0)
        speakers = {fields, QJsonObject()};
    else
        speakers = {QJsonObject(), fields};
    emit patch({{QStringLiteral("speakers"), speakers}}, head);
}

// Edits holding "12", "", "340" and "" give the note "12||340": the empty part in the middle
// stays, so that 340 is still read as the likes, and the empty part at the end is dropped. Four
// empty edits give an empty note.
void QuoteLibraryFields::sendReactions()
{
    QStringList counts;
    for (QLineEdit* edit : reactions_)
        counts.append(edit->text().trimmed());
    while (!counts.isEmpty() && counts.last().isEmpty())
        counts.removeLast();
    const QString note = counts.join(QLatin1Char('|'));
    // lastReactionsNote_ is the card's note as of the last refresh, so leaving an edit whose
    // joined note is still the same sends nothing. It is not updated here; the next refresh does
    // that.
    if (note != lastReactionsNote_)
        emit patch({{QStringLiteral("note"), note}}, false);
}

// Does nothing during refresh, where hiding the sides group can take the focus from an editor and
// would otherwise send its text. Since a forced refresh overwrites typed text, call this first if
// that text is to be kept.
void QuoteLibraryFields::commitPending()
{
    if (filling_)
        return;
    for (int i = 0; i < 2; ++i) {
        Side& side = sides_[i];
        const QString text = side.points->toPlainText();
        // isVisibleTo looks only at widgets between the editor and the form. Text is thus still
        // sent while the form itself is hidden, but not when applyTemplate has hidden the sides
        // for another template.
        if (!side.points->isVisibleTo(this) || text == side.lastPoints)
            continue;
        side.lastPoints = text;
        sendSpeaker(i, {{QStringLiteral("text"), text}}, false);
    }
}

// The event is only observed and then passed on, so the editor still handles its own loss of
// focus. Switching to another window counts as a focus-out too and sends the text.
bool QuoteLibraryFields::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && (watched == sides_[0].points || watched == sides_[1].points))
        commitPending();
    return QWidget::eventFilter(watched, event);
}

// The read is bounded by kMaxQuoteImageFileBytes. A cancelled dialog or a failed read ends here
// and leaves the card as it was.
void QuoteLibraryFields::chooseImageFile()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("게시물 사진"), QString(),
                                                      tr("그림 (*.png *.jpg *.jpeg *.webp *.bmp)"));
    if (path.isEmpty())
        return;
    QByteArray bytes;
    if (!platform::files::readRegular(path, news::kMaxQuoteImageFileBytes, &bytes))
        return;
    setImage(bytes);
}

// Bytes that cannot be normalised leave the card's picture in place and only change the state
// line, until the next refresh writes that line again. A usable picture is sent as base64 text,
// since JSON strings cannot hold raw bytes.
void QuoteLibraryFields::setImage(const QByteArray& bytes)
{
    if (bytes.isEmpty()) {
        emit patch({{QStringLiteral("imageData"), QString()}}, false);
        return;
    }
    const QByteArray picture = news::normalizeQuoteImage(bytes);
    if (picture.isEmpty()) {
        imageState_->setText(tr("사진을 읽을 수 없습니다."));
        return;
    }
    emit patch({{QStringLiteral("imageData"), QString::fromLatin1(picture.toBase64())}}, false);
}

// texts and data run in parallel, and entry 0 is typing by hand with an empty id. With p1 and p2
// in the production and p2 and p3 in the library, data is "", "p1", "p2", "lib:p3"; a current of
// "p2" selects index 2, an empty or unknown one index 0.
void QuoteLibraryFields::fillPeople(QComboBox* box, const QString& current)
{
    if (box->view()->isVisible())
        return; // a choice in progress
    const news::ProductionNews& production = newsui::production(engine_);
    QStringList texts{tr("(직접 입력)")};
    QStringList data{QString()};
    for (const news::Person& person : production.people) {
        const QString display = person.displayText();
        texts.append(display.isEmpty() ? person.name : QStringLiteral("%1 · %2").arg(person.name, display));
        data.append(person.id);
    }
    for (const news::Person& person : newsui::library().people) {
        // A library person whose id the production already has is listed once, as the production's
        // entry.
        if (production.person(person.id))
            continue;
        texts.append(tr("%1 (인물 목록)").arg(person.name));
        data.append(QStringLiteral("lib:") + person.id);
    }
    // The same entries are not put in again: only the selection follows.
    QStringList& entries = personEntries_[box];
    QStringList wanted;
    wanted.reserve(texts.size());
    // Text and id are compared together, so renaming a person refills the box although the ids are
    // the same.
    for (int i = 0; i < texts.size(); ++i)
        wanted.append(texts[i] + QLatin1Char('\n') + data[i]);
    if (wanted != entries || box->count() != texts.size()) {
        box->clear();
        for (int i = 0; i < texts.size(); ++i)
            box->addItem(texts[i], data[i]);
        entries = wanted;
    }
    const qsizetype index = data.indexOf(current);
    box->setCurrentIndex(index < 0 ? 0 : int(index));
}

// Turns the choice into an id the card can store. "lib:p3" is cut after its four-character prefix
// to "p3", and that person is added before the caller sends the patch, so the card does not name a
// person the production lacks. Other data, including the empty id of manual entry, is returned as
// it is.
QString QuoteLibraryFields::usePerson(QComboBox* box)
{
    const QString data = box->currentData().toString();
    if (!data.startsWith(QLatin1String("lib:")))
        return data;
    const QString id = data.mid(4);
    if (const news::Person* person = newsui::library().find(id))
        callFunction(engine_, QStringLiteral("PersonAdd"), QString(),
                     QString::fromUtf8(news::personJsonText(*person, true)));
    // The production itself is asked whether the person is there, rather than relying on the
    // call's result; if the add did not take effect the card gets an empty id.
    return newsui::production(engine_).person(id) ? id : QString();
}

// Returns null for an unknown key, and callers here use the result unchecked, so a key must match
// one given to lineEdit. Combo boxes and points editors share the name prefix but are left out by
// the type.
QLineEdit* QuoteLibraryFields::field(const QString& key) const
{
    return findChild<QLineEdit*>(QStringLiteral("p40_") + key);
}

QGroupBox* QuoteLibraryFields::box(const QString& key) const
{
    return findChild<QGroupBox*>(QStringLiteral("p40box_") + key);
}

// Changes only visibility, labels, hints and titles; hidden widgets keep their contents. Post
// shows the reactions and PhotoPost the picture group, both without the head.
void QuoteLibraryFields::applyTemplate(QuoteTemplate t)
{
    using T = QuoteTemplate;
    box(QStringLiteral("claimant"))->setVisible(t == T::FactCheck);
    head_->setVisible(oneOf(t, {T::Document, T::Comments, T::Chat, T::Number, T::Bars, T::Timeline, T::FactCheck,
                                T::Versus, T::Notice}));
    box(QStringLiteral("verdict"))->setVisible(t == T::FactCheck);
    box(QStringLiteral("sides"))->setVisible(t == T::Versus);
    QGroupBox* chat = box(QStringLiteral("chat"));
    chat->setVisible(t == T::Comments || t == T::Chat);
    // A fact check and a comparison show the rows whatever usesItems answers; there the group is
    // titled as steps.
    rows_->setVisible(news::usesItems(t) || t == T::FactCheck || t == T::Versus);
    box(QStringLiteral("reactions"))->setVisible(t == T::Post);
    box(QStringLiteral("image"))->setVisible(t == T::PhotoPost);

    const HeadRows rows = headRows(t);
    struct Row {
        int row;
        int column;
        // Points into the local rows above, so these entries are valid only within this function.
        const QString* label;
        const QString* hint;
    };
    const Row headRowsAt[] = {{0, 0, &rows.title, &rows.titleHint},
                              {1, 0, &rows.tag, &rows.tagHint},
                              {2, 0, &rows.provider, &rows.providerHint},
                              {3, 0, &rows.note, &rows.noteHint}};
    for (const Row& row : headRowsAt) {
        // itemAtPosition also finds an edit that spans several columns, as the title does, through
        // its first column.
        auto* label = static_cast<QLabel*>(headGrid_->itemAtPosition(row.row, 0)->widget());
        auto* edit = static_cast<QLineEdit*>(headGrid_->itemAtPosition(row.row, 1)->widget());
        const bool shown = !row.label->isEmpty();
        label->setVisible(shown);
        edit->setVisible(shown);
        if (shown) {
            label->setText(*row.label);
            edit->setPlaceholderText(*row.hint);
        }
    }
    headGrid_->itemAtPosition(1, 2)->widget()->setVisible(rows.date);
    headGrid_->itemAtPosition(1, 3)->widget()->setVisible(rows.date);

    chat->setTitle(t == T::Chat ? tr("대화 상대 · 가리기") : tr("댓글 이름 가리기"));
    accountLabel_->setVisible(t == T::Chat);
    field(QStringLiteral("account"))->setVisible(t == T::Chat);
    rows_->setTitle(t == T::Chat                            ? tr("말풍선 (위에서 아래로)")
                    : t == T::Comments                      ? tr("댓글")
                    : t == T::FactCheck || t == T::Versus ? tr("단계")
                                                            : tr("항목"));
}

// The template is applied first, since it decides what the note means and which groups are
// visible. filling_ is a plain flag without nesting: a second refresh started inside this one
// would clear it too early.
void QuoteLibraryFields::refresh(const news::QuoteSettings& shown, const news::QuoteSettings& onAir, bool force)
{
    filling_ = true;
    // Read before template_ is overwritten, because refreshRows further down is given the template
    // that was shown until now.
    const QuoteTemplate previous = template_;
    template_ = shown.cardTemplate;
    applyTemplate(template_);

    // The card head and the chat party.
    fillEdit(field(QStringLiteral("title")), shown.headline, force);
    fillEdit(field(QStringLiteral("tag")), shown.section, force);
    fillEdit(field(QStringLiteral("provider")), shown.source.provider, force);
    fillEdit(field(QStringLiteral("date")), news::sourceDateText(shown.source.date), force);
    // For these two templates the note holds the reaction counts or the likes line, which must not
    // land in the note edit of the head.
    if (template_ != QuoteTemplate::Post && template_ != QuoteTemplate::PhotoPost)
        fillEdit(field(QStringLiteral("note")), shown.note, force);
    fillEdit(field(QStringLiteral("account")), shown.account, force);
    hide_->setChecked(shown.hideAccount);

    // The claimant; a speaker with a person takes name and title from it.
    const news::QuoteSpeaker& claimant = speakerOf(shown, 0);
    fillPeople(claimPerson_, claimant.person);
    QLineEdit* claimName = field(QStringLiteral("claimName"));
    QLineEdit* claimTitle = field(QStringLiteral("claimTitle"));
    fillEdit(claimName, claimant.name, force);
    fillEdit(claimTitle, claimant.title, force);
    claimName->setEnabled(claimant.person.isEmpty());
    claimTitle->setEnabled(claimant.person.isEmpty());

    // An id not found in the box gives -1 and falls back to the first verdict.
    const int verdict = verdict_->findData(news::quoteVerdictId(shown.verdict));
    verdict_->setCurrentIndex(verdict < 0 ? 0 : verdict);

    // Speaker 0 fills both the claimant's fields and side A, whatever the template is;
    // applyTemplate leaves at most one of the two groups visible.
    for (int i = 0; i < 2; ++i) {
        Side& side = sides_[i];
        const news::QuoteSpeaker& speaker = speakerOf(shown, i);
        fillPeople(side.person, speaker.person);
        fillEdit(side.name, speaker.name, force);
        fillEdit(side.title, speaker.title, force);
        side.name->setEnabled(speaker.person.isEmpty());
        side.title->setEnabled(speaker.person.isEmpty());
        fillEdit(side.points, speaker.text, force);
        // While the editor has the focus lastPoints keeps its old value, so text typed there still
        // differs from it and commitPending will send it.
        if (!side.points->hasFocus())
            side.lastPoints = speaker.text;
    }

    // The reaction counts live in a post's note, "comments|reposts|likes|views".
    const bool post = template_ == QuoteTemplate::Post;
    lastReactionsNote_ = post ? shown.note : QString();
    // The note "12||340" splits into "12", "" and "340"; the missing fourth part leaves the views
    // edit empty. For other templates the list is empty and the four edits are cleared.
    const QStringList counts = post ? shown.note.split(QLatin1Char('|')) : QStringList();
    for (int i = 0; i < 4; ++i)
        fillEdit(reactions_[i], i < counts.size() ? counts[i].trimmed() : QString(), force);
    if (template_ == QuoteTemplate::PhotoPost)
        fillEdit(field(QStringLiteral("likes")), shown.note, force);

    imageState_->setText(shown.imageData.isEmpty() ? tr("사진 없음 (자리 표시가 나갑니다)") : tr("사진 있음"));

    refreshRows(shown, force, previous);
    markChanged(onAir, shown);
    filling_ = false;
}

// Compares the JSON forms, the same shape the patches use, so a difference is judged per key. It
// sets markers only and touches no contents, which allows calling it alone when just the card on
// air has changed.
void QuoteLibraryFields::markChanged(const news::QuoteSettings& onAir, const news::QuoteSettings& shown)
{
    const QJsonObject air = news::quoteToJson(onAir);
    const QJsonObject now = news::quoteToJson(shown);
    auto differs = [&](const char* key) { return valueAt(air, key) != valueAt(now, key); };
    setMarked(field(QStringLiteral("title")), differs("headline"));
    setMarked(field(QStringLiteral("tag")), differs("section"));
    setMarked(field(QStringLiteral("provider")), sourceValue(air, "provider") != sourceValue(now, "provider"));
    setMarked(field(QStringLiteral("date")), sourceValue(air, "date") != sourceValue(now, "date"));
    // Both edits that can show the note get the marker, as at most one of them is visible. The
    // reactions are marked only if the card on air is a post too, since another template's note
    // holds no counts to compare with.
    const bool note = differs("note");
    setMarked(field(QStringLiteral("note")), note);
    setMarked(field(QStringLiteral("likes")), note);
    // The border style has no selector, so on a group box Qt applies it to the widgets inside as
    // well.
    setMarked(box(QStringLiteral("reactions")), note && onAir.cardTemplate == QuoteTemplate::Post);
    setMarked(table_, differs("items"));
    setMarked(verdict_, differs("verdict"));
    setMarked(itemSteps_, differs("itemSteps"));
    setMarked(field(QStringLiteral("account")), differs("account"));
    setMarked(hide_, differs("hideAccount"));
    setMarked(imageState_, differs("imageData"));

    auto speaker = [&](int index, const char* key) {
        return speakerValue(air, index, key) != speakerValue(now, index, key);
    };
    // A difference in speaker 0 is marked here and again on side A in the loop below, matching how
    // refresh fills both from that speaker.
    setMarked(claimPerson_, speaker(0, "person"));
    setMarked(field(QStringLiteral("claimName")), speaker(0, "name"));
    setMarked(field(QStringLiteral("claimTitle")), speaker(0, "title"));
    for (int i = 0; i < 2; ++i) {
        setMarked(sides_[i].person, speaker(i, "person"));
        setMarked(sides_[i].name, speaker(i, "name"));
        setMarked(sides_[i].title, speaker(i, "title"));
        setMarked(sides_[i].points, speaker(i, "text"));
    }
}

} // namespace tolv::ui

#include "moc_quotelibraryfields.cpp"
