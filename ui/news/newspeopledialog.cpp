/*
 * Edits people in a form beside a searchable list, and links engine inputs to people in the cast
 * table. selectedId_ names the person in the form and is empty for a new one; a row change sets it
 * and refreshForm loads the fields. save reads them back through formPerson, writes the library
 * and then calls the engine, while the cast boxes go through assign. Engine signals lead to one
 * queued rebuild of list and table that leaves the form alone. refreshing_ keeps the list's own
 * rebuild from counting as a choice by the operator.
 */
#include "ui/news/newspeopledialog.h"

#include "engine/engine.h"
#include "news/core/library/people.h"
#include "news/core/newsarea.h"
#include "news/core/newswindows.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/dialog.h"
#include "ui/news/newsui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QtMath>
#include <QTableWidget>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace tolv::ui {

using news::Person;

namespace {

// Code here that is not a method of the dialog names the context itself, so that its texts are
// looked up beside those the dialog takes through tr().
const char* const kContext = "tolv::ui::NewsPeopleDialog";
// Fractions of the photo's width and height, not pixels: centred and somewhat above the middle. In
// the 128 px view this is about (64, 46).
const QPointF kDefaultFocus(0.5, 0.36);

// The person as PersonAdd and PersonUpdate take it, photo included.
QString personValue(const Person& person)
{
    return QString::fromUtf8(news::personJsonText(person, true));
}

QString previewText(const Person& person)
{
    // Both values go in with one arg call, which fills the places in a single pass; a name that
    // itself contains "%2" is not filled in again.
    return QCoreApplication::translate(kContext, "이름표: %1 | %2").arg(person.name, person.displayText());
}

QPushButton* plainButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    // Without this Enter in a line edit of the dialog would click an auto-default button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// This and askQuestion are what asks_ starts with; setAsks replaces them, so the dialog's code
// must ask through asks_ and not call them directly.
QString askFile(QWidget* parent, const QString& title, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

bool askQuestion(QWidget* parent, const QString& title, const QString& text)
{
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// A cast cell's box. The cell gives its width, so its size comes from its
// minimum contents length and an icon's room, never from measuring every
// entry; and unlike a size-adjust policy set on a plain box, this does not
// make the box's popup list (a styled list view per row) before it opens.
class CastBox final : public QComboBox {
public:
    using QComboBox::QComboBox;
    QSize sizeHint() const override { return contentsSize(); }
    QSize minimumSizeHint() const override { return contentsSize(); }

private:
    // Works out the room for the contents and lets the style add its frame and arrow. With 12
    // characters, an X of 8 px and a 16 px icon the width is 12 * 8 + 16 + 4 = 116; a text height
    // of 15 gives max(15, 14, 16) + 2 = 18.
    QSize contentsSize() const
    {
        const QFontMetrics& metrics = fontMetrics();
        const QSize icon = iconSize();
        QSize size(minimumContentsLength() * metrics.horizontalAdvance(QLatin1Char('X')) + icon.width() + 4,
                   std::max({qCeil(QFontMetricsF(metrics).height()), 14, icon.height()}) + 2);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        return style()->sizeFromContents(QStyle::CT_ComboBox, &option, size, this);
    }
};

} // namespace

// The photo with its focus marker; a press on it places the focus point.
class NewsPeopleDialog::PhotoView : public QLabel {
public:
    // pressed gets the new focus point on each press that lands on a picture; it may be empty.
    PhotoView(std::function<void(QPointF)> pressed, QWidget* parent)
        : QLabel(parent)
        , pressed_(std::move(pressed))
    {
    }
    ~PhotoView() override = default;

    // Does not call pressed_, so showing a stored focus point never reports it back as a choice.
    void setPicture(const QImage& picture, QPointF focus)
    {
        picture_ = picture;
        focusX_ = focus.x();
        focusY_ = focus.y();
        update();
    }
    bool hasPicture() const { return !picture_.isNull(); }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Without a picture there is nothing to focus on, and a zero width or height would be a
        // division by zero below.
        if (picture_.isNull() || width() <= 0 || height() <= 0)
            return;
        // Stored as a fraction, so the point does not depend on the view's size: a press at x = 96
        // in a 128 px view gives 0.75. The clamp keeps the range 0 to 1.
        focusX_ = std::clamp(event->position().x() / width(), 0.0, 1.0);
        focusY_ = std::clamp(event->position().y() / height(), 0.0, 1.0);
        update();
        if (pressed_)
            pressed_(QPointF(focusX_, focusY_));
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xd5, 0xdb, 0xe2));
        if (picture_.isNull()) {
            painter.setPen(QColor(0x56, 0x64, 0x7f));
            painter.drawText(rect(), Qt::AlignCenter, QCoreApplication::translate(kContext, "사진 없음"));
            return;
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The picture fills the whole widget without keeping its proportions, so a fraction of the
        // widget is the same fraction of the picture. The press handler and the marker both rely
        // on this.
        painter.drawImage(QRectF(rect()), picture_);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0xf0, 0x8a, 0x24), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        // The reverse of the press: 0.75 of 128 px is 96 again. The cross reaches 16 px each way,
        // 6 px beyond the circle.
        const QPointF c(focusX_ * width(), focusY_ * height());
        painter.drawEllipse(c, 10.0, 10.0);
        painter.drawLine(c - QPointF(16, 0), c + QPointF(16, 0));
        painter.drawLine(c - QPointF(0, 16), c + QPointF(0, 16));
    }

private:
    std::function<void(QPointF)> pressed_;
    QImage picture_;
    double focusX_ = 0.0;
    double focusY_ = 0.0;
};

// Adapts the static open to the PeopleWindow interface, so that a caller can open this window
// knowing only the interface. The object is a static, so the reference stays valid after the call.
PeopleWindow& NewsPeopleDialog::window()
{
    struct Window final : PeopleWindow {
        void open(Engine& engine, QWidget* parent) override { NewsPeopleDialog::open(engine, parent); }
    };
    static Window window;
    return window;
}

NewsPeopleDialog* NewsPeopleDialog::open(Engine& engine, QWidget* parent)
{
    // Made once, also against two first uses at the same time.
    static QPointer<QWidget> shown;
    // The cast holds because shown is local to this function and the factory given here makes a
    // NewsPeopleDialog. The window works on the shared newsui::library().
    auto* dialog = static_cast<NewsPeopleDialog*>(
        showOnce(shown, [&engine, parent] { return new NewsPeopleDialog(engine, &newsui::library(), parent); }));
    return dialog;
}

// Widgets are built first, signals connected next and the data filled in last. library may be
// null; the methods then work on the production alone.
NewsPeopleDialog::NewsPeopleDialog(Engine& engine, news::PeopleLibrary* library, QWidget* parent)
    : QDialog(parent)
    , engine_(engine)
    , library_(library)
    , asks_{askFile, askQuestion}
{
    setObjectName(QStringLiteral("newsPeopleDialog"));
    setWindowTitle(tr("인물 목록"));
    setModal(false);
    resize(940, 640);

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    root->addLayout(top, 1);

    // The people column.
    auto* column = new QVBoxLayout;
    search_ = new QLineEdit(this);
    search_->setPlaceholderText(tr("이름·소속 찾기"));
    column->addWidget(search_);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("newsPeopleList"));
    list_->setMinimumWidth(280);
    column->addWidget(list_, 1);
    auto* listButtons = new QHBoxLayout;
    QPushButton* add = plainButton(tr("새 인물"), this);
    QPushButton* remove = plainButton(tr("삭제"), this);
    listButtons->addWidget(add);
    listButtons->addWidget(remove);
    column->addLayout(listButtons);
    column->addWidget(newsui::greyNote(tr("● = 이 프리셋에 있는 인물 (프리셋을 다른 PC에서 열어도 보입니다)"), this));
    top->addLayout(column);

    // The form.
    auto* form = new QGridLayout;
    form->setVerticalSpacing(5);
    form->setColumnStretch(1, 1);
    int row = 0;
    // Adds one labelled line edit per call. row is captured by reference, so the order of the
    // calls is the order in the grid, and the rows added by hand below continue from it.
    const auto addEdit = [this, form, &row](const QString& label, int maxLength, const QString& placeholder) {
        auto* title = new QLabel(label, this);
        title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* edit = new QLineEdit(this);
        // 0 sets no limit of its own, as for the recognition words.
        if (maxLength > 0)
            edit->setMaxLength(maxLength);
        edit->setPlaceholderText(placeholder);
        form->addWidget(title, row, 0);
        form->addWidget(edit, row, 1);
        ++row;
        newsui::installTypography(edit, engine_);
        // textEdited comes from typing and not from setText, so loading a person does not run
        // this. preview_ is made further down, which is fine because the handler first runs on an
        // edit.
        connect(edit, &QLineEdit::textEdited, this, [this] { preview_->setText(previewText(formPerson())); });
        return edit;
    };
    name_ = addEdit(tr("이름"), 10, tr("10자까지"));
    name_->setObjectName(QStringLiteral("newsPersonName"));
    affiliation_ = addEdit(tr("소속"), 16, tr("예: ") + tr("미래정책연구원") + tr(" (16자까지)"));
    title_ = addEdit(tr("직함"), 12, tr("예: 소장 (12자까지)"));
    display_ = addEdit(tr("이름표 표시"), 40, QStringLiteral("{affiliation}{title}"));
    display_->setToolTip(
        tr("{affiliation}{title} = 소속과 직함 (\"연구소\" + \"소장\" = \"연구소장\"). 직접 적어도 됩니다."));
    short_ = addEdit(tr("짧은 표시"), 10, tr("좁은 상자용 (10자까지)"));
    vocab_ = addEdit(tr("인식 단어"), 0, tr("쉼표로 구분: 라이브 자막 인식 힌트"));
    sns_ = addEdit(tr("SNS 계정"), 40, tr("예: 페이스북 홍길동 공식 계정"));
    snsPlatform_ = addEdit(tr("SNS 플랫폼"), 16, tr("예: 페이스북 (글자로만, 로고 없음)"));
    snsPlatform_->setObjectName(QStringLiteral("newsPersonSnsPlatform"));
    snsAccount_ = addEdit(tr("계정 표시 이름"), 14, tr("비우면 이름 (14자까지)"));
    snsHandle_ = addEdit(tr("계정 아이디"), 20, tr("선택 (20자까지)"));
    snsPosted_ = addEdit(tr("기본 게시 시각"), 24, tr("예: 11월 9일 오후 3:12"));

    verified_ = new QCheckBox(tr("인증된 계정"), this);
    form->addWidget(verified_, row++, 1);
    preview_ = new QLabel(this);
    preview_->setObjectName(QStringLiteral("newsPersonPreview"));
    preview_->setStyleSheet(QStringLiteral("font-weight: bold;"));
    form->addWidget(preview_, row++, 1);

    auto* photoLabel = new QLabel(tr("사진"), this);
    photoLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    form->addWidget(photoLabel, row, 0);
    auto* photoRow = new QHBoxLayout;
    // A press changes focus_ only; it reaches the stored person when save reads formPerson.
    photoView_ = new PhotoView([this](QPointF point) { focus_ = point; }, this);
    photoView_->setObjectName(QStringLiteral("newsPersonPhoto"));
    photoView_->setFixedSize(128, 128);
    photoView_->setCursor(Qt::CrossCursor);
    photoRow->addWidget(photoView_);
    auto* photoButtons = new QVBoxLayout;
    QPushButton* choose = plainButton(tr("사진 고르기..."), this);
    QPushButton* clearPhoto = plainButton(tr("사진 지우기"), this);
    photoButtons->addWidget(choose);
    photoButtons->addWidget(clearPhoto);
    photoButtons->addWidget(newsui::greyNote(tr("정사각형으로 잘라 512 px까지 줄입니다. 사진을 눌러 얼굴 위치를 정합니다."), this));
    photoButtons->addStretch();
    photoRow->addLayout(photoButtons, 1);
    form->addLayout(photoRow, row++, 1);

    use_ = new QCheckBox(tr("이 프리셋에서 사용"), this);
    use_->setChecked(true);
    form->addWidget(use_, row++, 1);
    auto* saveRow = new QHBoxLayout;
    QPushButton* saveButton = plainButton(tr("저장"), this);
    saveButton->setObjectName(QStringLiteral("newsPersonSave"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("newsPersonStatus"));
    saveRow->addWidget(saveButton);
    saveRow->addWidget(status_, 1);
    form->addLayout(saveRow, row++, 1);
    // row is now one past the last used row, so spare height gathers below the form instead of
    // spreading its rows.
    form->setRowStretch(row, 1);
    top->addLayout(form, 1);

    // The cast group.
    auto* castGroup = new QGroupBox(
        tr("출연 연결 (입력 ↔ 인물): 화면 구성 이름표, 자동 연출, 라이브 자막 화자가 씁니다"), this);
    auto* castLayout = new QVBoxLayout(castGroup);
    cast_ = new QTableWidget(0, 2, castGroup);
    cast_->setObjectName(QStringLiteral("newsCast"));
    cast_->setHorizontalHeaderLabels({tr("입력"), tr("인물")});
    cast_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    cast_->horizontalHeader()->setStretchLastSection(true);
    cast_->verticalHeader()->hide();
    cast_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cast_->setMinimumHeight(170);
    castLayout->addWidget(cast_);
    root->addWidget(castGroup);

    connect(search_, &QLineEdit::textChanged, this, &NewsPeopleDialog::refreshList);
    // A rebuild of the list also moves the current row; without the refreshing_ check it would
    // reload the form and lose unsaved text.
    connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (!item || refreshing_)
            return;
        selectedId_ = item->data(Qt::UserRole).toString();
        refreshForm();
    });
    connect(add, &QPushButton::clicked, this, &NewsPeopleDialog::newPerson);
    connect(remove, &QPushButton::clicked, this, [this] { removeSelected(true); });
    connect(choose, &QPushButton::clicked, this, &NewsPeopleDialog::choosePhoto);
    connect(clearPhoto, &QPushButton::clicked, this, &NewsPeopleDialog::removePhoto);
    connect(saveButton, &QPushButton::clicked, this, &NewsPeopleDialog::save);

    // Input and news changes share one slot, so a burst of both costs a single rebuild.
    connect(&engine_, &Engine::inputsChanged, this, &NewsPeopleDialog::scheduleRefresh);
    if (news::NewsArea* area = news::newsAreaOf(engine_))
        connect(area, &news::NewsArea::newsChanged, this, &NewsPeopleDialog::scheduleRefresh);
    refreshList();
    refreshCast();
    if (list_->count() == 0)
        showNewPersonState();
    else
        makeFirstRowCurrent();
}

// Needs at least one row, since item(0) is used unchecked, and an empty selectedId_, which is how
// it tells that the handler did not run. Callers test the count and clear the id first.
void NewsPeopleDialog::makeFirstRowCurrent()
{
    list_->setCurrentRow(0);
    // Already current: the list's handler did not run.
    if (selectedId_.isEmpty()) {
        selectedId_ = list_->item(0)->data(Qt::UserRole).toString();
        refreshForm();
    }
}

NewsPeopleDialog::~NewsPeopleDialog() = default;

void NewsPeopleDialog::setAsks(Asks asks)
{
    asks_ = std::move(asks);
}

// Library people come first and win over the production's copy of the same id; the production adds
// only those the library lacks. Library A, B and production B, C give A, B, C.
QList<Person> NewsPeopleDialog::mergedPeople() const
{
    QList<Person> people;
    if (library_)
        people = library_->people;
    const qsizetype fromLibrary = people.size();
    for (const Person& person : newsui::production(engine_).people) {
        // Taken anew in each round because append may move the list's storage. Only the first
        // fromLibrary entries are compared, so people just appended are not searched.
        const auto begin = people.cbegin();
        const bool known = std::any_of(begin, begin + fromLibrary, [&person](const Person& p) { return p.id == person.id; });
        if (!known)
            people.append(person);
    }
    return people;
}

bool NewsPeopleDialog::inProduction(const QString& id) const
{
    return newsui::production(engine_).person(id) != nullptr;
}

// Rebuilds the rows from the merged people and the search text. A selected person whom the search
// hides keeps selectedId_ and stays in the form; just no row is made current for them.
void NewsPeopleDialog::refreshList()
{
    refreshing_ = true;
    const QString filter = search_->text().trimmed();
    QList<Person> people = mergedPeople();
    std::sort(people.begin(), people.end(),
              [](const Person& a, const Person& b) { return QString::localeAwareCompare(a.name, b.name) < 0; });
    const news::ProductionNews& production = newsui::production(engine_);
    list_->clear();
    for (const Person& person : people) {
        // The search matches any part of the name or the affiliation, ignoring case; an empty
        // search shows everyone.
        if (!filter.isEmpty() && !person.name.contains(filter, Qt::CaseInsensitive)
            && !person.affiliation.contains(filter, Qt::CaseInsensitive))
            continue;
        const QString mark = production.person(person.id) ? QStringLiteral("● ") : QStringLiteral("    ");
        auto* item = new QListWidgetItem(QStringLiteral("%1%2  %3").arg(mark, person.name, person.displayText()));
        item->setData(Qt::UserRole, person.id);
        list_->addItem(item);
        if (person.id == selectedId_)
            list_->setCurrentItem(item);
    }
    refreshing_ = false;
}

void NewsPeopleDialog::refreshCast()
{
    const QList<InputItem>& inputs = engine_.state().inputs;
    // Rows are kept where possible so that their boxes can be used again; when inputs have gone,
    // the surplus rows go with their boxes.
    cast_->setRowCount(int(inputs.size()));
    // The entries of every cast box, one model that all of them share; the
    // last one goes once no box shows it.
    const QList<Person> people = mergedPeople();
    auto* entries = new QStandardItemModel(cast_);
    const auto addEntry = [entries](const QString& text, const QString& id) {
        auto* item = new QStandardItem(text);
        item->setData(id, Qt::UserRole);
        entries->appendRow(item);
    };
    // Must stay the first entry: index 0 is the fallback below, and its empty id makes assign
    // clear the link.
    addEntry(tr("(없음)"), QString());
    for (const Person& person : people)
        addEntry(person.title.isEmpty() ? person.name : QStringLiteral("%1 (%2)").arg(person.name, person.title), person.id);
    // Deleted later and not at once, because the boxes still show this model until the loop below
    // has given them the new one.
    if (castEntries_)
        castEntries_->deleteLater();
    castEntries_ = entries;
    for (int row = 0; row < inputs.size(); ++row) {
        const InputItem& input = inputs.at(row);
        cast_->setItem(row, 0,
                       new QTableWidgetItem(QStringLiteral("%1  %2").arg(engine_.numberOf(input.key)).arg(input.title)));
        // A row's box is made once and given the new entries at each
        // rebuild: a new styled box per row costs more than the rest of the
        // rebuild together.
        auto* combo = qobject_cast<QComboBox*>(cast_->cellWidget(row, 1));
        if (!combo) {
            // Made on the viewport, where the cell puts it, so that the
            // window's look reaches it once rather than again on the move.
            combo = new CastBox(cast_->viewport());
            combo->setMinimumContentsLength(12);
            cast_->setCellWidget(row, 1, combo);
        }
        // A reused box still carries the connection from the last rebuild, bound to the key its
        // row had then. Left in place, one choice would assign twice, perhaps to another input.
        combo->disconnect(this);
        combo->setModel(entries);
        // A person found in neither library nor production gives -1, and the box then shows the
        // "none" entry.
        const int index = combo->findData(input.news.person, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        combo->setCurrentIndex(index < 0 ? 0 : index);
        // Copied, as the handler runs long after this loop and must not hold a reference into the
        // engine's list.
        const QUuid key = input.key;
        // activated comes from the operator's choice alone, so the setCurrentIndex above does not
        // assign anything.
        connect(combo, &QComboBox::activated, this,
                [this, combo, key] { assign(key, combo->currentData(Qt::UserRole).toString()); });
    }
}

// The production's copy is preferred, then the library's; an id found in neither loads a default
// Person. Overwrites unsaved edits and clears the status line, so messages have to be set after
// it.
void NewsPeopleDialog::refreshForm()
{
    Person person;
    if (const Person* found = newsui::production(engine_).person(selectedId_))
        person = *found;
    else if (const Person* stored = library_ ? library_->find(selectedId_) : nullptr)
        person = *stored;
    name_->setText(person.name);
    affiliation_->setText(person.affiliation);
    title_->setText(person.title);
    display_->setText(person.display);
    short_->setText(person.shortDisplay);
    vocab_->setText(person.vocab.join(QStringLiteral(", ")));
    sns_->setText(person.sns);
    snsPlatform_->setText(person.snsPlatform);
    snsAccount_->setText(person.snsAccount);
    snsHandle_->setText(person.snsHandle);
    snsPosted_->setText(person.snsPosted);
    verified_->setChecked(person.snsVerified);
    photo_ = person.photo;
    focus_ = person.focus;
    setPhotoView();
    // A new person starts ticked; a known one shows whether the production holds them now.
    use_->setChecked(selectedId_.isEmpty() || inProduction(selectedId_));
    preview_->setText(person.name.isEmpty() ? QString() : previewText(person));
    status_->clear();
}

// Reads every field, trimmed, without checking limits; that is left to validatePerson in save. The
// preview uses it too, so it must work on a half-filled form.
Person NewsPeopleDialog::formPerson() const
{
    Person person;
    person.id = selectedId_;
    person.name = name_->text().trimmed();
    person.affiliation = affiliation_->text().trimmed();
    person.title = title_->text().trimmed();
    person.display = display_->text().trimmed();
    // An emptied display field means the standard form, affiliation followed by title.
    if (person.display.isEmpty())
        person.display = QStringLiteral("{affiliation}{title}");
    person.shortDisplay = short_->text().trimmed();
    person.vocab.clear();
    // "a, ,b," gives the words a and b: empty parts are skipped by the split, and parts of spaces
    // alone by the test after trimming.
    for (const QString& part : vocab_->text().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString word = part.trimmed();
        if (!word.isEmpty())
            person.vocab.append(word);
    }
    person.sns = sns_->text().trimmed();
    person.snsPlatform = snsPlatform_->text().trimmed();
    person.snsAccount = snsAccount_->text().trimmed();
    person.snsHandle = snsHandle_->text().trimmed();
    person.snsPosted = snsPosted_->text().trimmed();
    person.snsVerified = verified_->isChecked();
    person.photo = photo_;
    person.focus = focus_;
    return person;
}

// With selectedId_ empty, formPerson carries no id and save makes a new one. The constructor uses
// this as well when the list is empty.
void NewsPeopleDialog::showNewPersonState()
{
    selectedId_.clear();
    list_->clearSelection();
    refreshForm();
    name_->setFocus();
}

void NewsPeopleDialog::newPerson()
{
    showNewPersonState();
}

// The id is set first so that refreshList can make its row current. The list's handler is held off
// during that rebuild, so the form is loaded explicitly.
void NewsPeopleDialog::selectPerson(const QString& id)
{
    selectedId_ = id;
    refreshList();
    refreshForm();
}

QString NewsPeopleDialog::displayPreview() const
{
    return preview_->text();
}

QString NewsPeopleDialog::statusText() const
{
    return status_->text();
}

void NewsPeopleDialog::setStatus(const QString& text)
{
    status_->setText(text);
}

// Maps a field's key to its line edit; an unknown key gives the SNS field, so the result is never
// a missing entry.
QLineEdit* NewsPeopleDialog::editFor(const QString& key) const
{
    const std::pair<const char*, QLineEdit*> edits[] = {
        {"name", name_},
        {"affiliation", affiliation_},
        {"title", title_},
        {"display", display_},
        {"short", short_},
        {"vocab", vocab_},
        {"sns", sns_},
        {"snsPlatform", snsPlatform_},
        {"snsAccount", snsAccount_},
        {"snsHandle", snsHandle_},
        {"snsPosted", snsPosted_},
    };
    for (const auto& [name, edit] : edits) {
        if (key == QLatin1String(name))
            return edit;
    }
    return sns_;
}

void NewsPeopleDialog::setField(const QString& key, const QString& value)
{
    if (key == QLatin1String("snsVerified")) {
        // "1" and "true" in any case tick the box; any other value clears it.
        verified_->setChecked(value == QLatin1String("1") || value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
        return;
    }
    QLineEdit* edit = editFor(key);
    edit->setText(value);
    // setText does not raise these signals, so they are sent by hand: the preview and whatever
    // else listens to the edit then react as they do to typing.
    emit edit->textEdited(value);
    emit edit->editingFinished();
}

// The library file is written before the engine is called, so a failed write returns with the
// production untouched.
bool NewsPeopleDialog::save()
{
    Person person = formPerson();
    if (person.id.isEmpty())
        person.id = news::newPersonId();
    if (!news::validatePerson(person).isEmpty()) {
        // An empty name gets its own message; any other refusal is reported as a matter of text
        // length.
        setStatus(person.name.isEmpty() ? tr("이름을 적어 주세요.") : tr("저장하지 못했습니다: 글자 수를 확인해 주세요."));
        return false;
    }
    if (library_) {
        library_->upsert(person);
        QString error;
        if (!library_->save(&error)) {
            setStatus(tr("인물 목록 파일을 쓸 수 없습니다: %1").arg(error));
            return false;
        }
    }
    // Read before the call, since it decides between PersonUpdate for a person the production has
    // and PersonAdd for one it lacks.
    const bool present = inProduction(person.id);
    FunctionResult result;
    if (use_->isChecked())
        result = callFunction(engine_, present ? QStringLiteral("PersonUpdate") : QStringLiteral("PersonAdd"), QString(),
                              personValue(person));
    else if (present)
        result = callFunction(engine_, QStringLiteral("PersonRemove"), QString(), person.id);
    if (!result.ok) {
        setStatus(result.message);
        return false;
    }
    // Set before the rebuild so that a newly added person's row becomes current and the next save
    // updates the same person.
    selectedId_ = person.id;
    refreshList();
    refreshCast();
    setStatus(tr("저장했습니다."));
    return true;
}

bool NewsPeopleDialog::removeSelected(bool confirm)
{
    if (selectedId_.isEmpty())
        return false;
    if (confirm
        && !asks_.question(this, windowTitle(),
                           tr("이 인물을 인물 목록과 이 프리셋에서 지울까요? 출연 연결도 풀립니다.")))
        return false;
    const QString id = selectedId_;
    // A step that fails is named after the list is rebuilt, so that the
    // operator sees the person still there and why.
    QString failure;
    if (library_) {
        library_->remove(id);
        // Whether the write worked is read from the text in failure, not from the return value.
        library_->save(&failure);
    }
    // Tried even when the library file could not be written; the first message is the one kept.
    if (inProduction(id)) {
        const FunctionResult result = callFunction(engine_, QStringLiteral("PersonRemove"), QString(), id);
        if (!result.ok && failure.isEmpty())
            failure = result.message;
    }
    // Emptied before the rebuild, so that no row is picked for the old id and makeFirstRowCurrent
    // can tell whether the form was loaded.
    selectedId_.clear();
    refreshList();
    refreshCast();
    if (list_->count() > 0) {
        makeFirstRowCurrent();
    } else {
        list_->clearSelection();
        refreshForm();
        name_->setFocus();
    }
    // Shown last because loading the form, on either path above, clears the status line.
    if (!failure.isEmpty()) {
        setStatus(tr("삭제하지 못했습니다: %1").arg(failure));
        return false;
    }
    return true;
}

// An input can only be linked to a person the production has, so one known to the library alone is
// first added to the production. An empty personId skips that step and goes straight to the
// assignment.
void NewsPeopleDialog::assign(const QUuid& input, const QString& personId)
{
    if (!personId.isEmpty() && !inProduction(personId)) {
        const Person* stored = library_ ? library_->find(personId) : nullptr;
        if (!stored)
            return;
        const FunctionResult added = callFunction(engine_, QStringLiteral("PersonAdd"), QString(), personValue(*stored));
        // When the person cannot be added, the link is not attempted and the engine's message is
        // shown.
        if (!added.ok) {
            setStatus(added.message);
            return;
        }
    }
    const FunctionResult result
        = callFunction(engine_, QStringLiteral("PersonAssign"), input.toString(QUuid::WithoutBraces), personId);
    if (!result.ok)
        setStatus(result.message);
}

void NewsPeopleDialog::choosePhoto()
{
    const QString path = asks_.openFile(this, tr("사진 고르기"), tr("사진 (*.png *.jpg *.jpeg)"));
    if (path.isEmpty())
        return;
    // The starting point for the new photo; normalizePhotoFile gets its address and may replace
    // it.
    QPointF focus = kDefaultFocus;
    const QByteArray bytes = news::normalizePhotoFile(path, &focus);
    // An unreadable file leaves the earlier photo and focus point in the form, because both are
    // set only after this check.
    if (bytes.isEmpty()) {
        setStatus(tr("사진을 읽을 수 없습니다."));
        return;
    }
    photo_ = bytes;
    focus_ = focus;
    setPhotoView();
}

// Changes the form alone; the stored person keeps the photo until save.
void NewsPeopleDialog::removePhoto()
{
    photo_.clear();
    setPhotoView();
}

// Must follow a change of photo_ or a newly loaded focus_, as the view keeps its own copies. Empty
// bytes give a null image, which the view paints as "no photo".
void NewsPeopleDialog::setPhotoView()
{
    photoView_->setPicture(photo_.isEmpty() ? QImage() : QImage::fromData(photo_), focus_);
}

// Gathers any number of signals into one rebuild on the next turn of the event loop. Being queued,
// it also does not swap the model of a cast box that is still delivering the operator's choice.
// Form and status line are not touched.
void NewsPeopleDialog::scheduleRefresh()
{
    if (refreshPending_)
        return;
    refreshPending_ = true;
    // Posted to this window, so it is dropped with it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the rebuild, so that a change reported while it runs queues another
            // one instead of being lost.
            refreshPending_ = false;
            refreshList();
            refreshCast();
        },
        Qt::QueuedConnection);
}

} // namespace tolv::ui

#include "moc_newspeopledialog.cpp"
