/*
 * Lets the operator edit one title input, also while it is on air: field texts, images, colours,
 * presets and the guest shown. The editor keeps the input's key and the selected field's name and
 * looks both up in the engine whenever it needs them. Edits go out as function calls through
 * dispatchInput, dispatchField and guestCall; showField, refreshPresets and refreshGuests read the
 * outcome back into the widgets. The updating_ flag tells text set by the editor from text typed
 * by the operator. The constructor must create the widgets before the first fill, since that fill
 * reaches several of them.
 */
#include "ui/titles/titleeditor.h"

#include "engine/engine.h"
#include "news/core/newsarea.h"
#include "news/core/newswindows.h"
#include "titles/titlelibrary.h"
#include "titles/titlepictures.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/dialog.h"
#include "ui/kit/panelcontext.h"
#include "ui/theme/theme.h"

#include <QAction>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tolv::ui {

// The one open editor. A QPointer becomes null by itself when the dialog is deleted, so nothing
// has to reset it on close.
QPointer<TitleEditor> TitleEditor::current_;

namespace {

// Limits for the size that changeFontSize sends, whatever size the field or its template element
// starts from.
constexpr int kMinFontSize = 8;
constexpr int kMaxFontSize = 144;

QString swatchSheet(const QString& colour)
{
    return QStringLiteral("background: %1; border: 1px solid #888;").arg(colour);
}

// The last element of the title's template bound to that field name
// (compared exactly), or null.
const TitleElement* boundElement(const InputItem& input, const QString& name)
{
    const TitleTemplate* tpl = titles::templateOf(input, nullptr);
    if (!tpl)
        return nullptr;
    const TitleElement* found = nullptr;
    for (const TitleElement& element : tpl->elements) {
        if (element.field == name)
            found = &element;
    }
    return found;
}

} // namespace

// Returns null when the key names no input or one that is not a title. An editor already open for
// that input is brought to the front; one open for another input is closed first, so the new
// editor takes its place.
TitleEditor* TitleEditor::openFor(PanelContext& context, const QUuid& inputKey, QWidget* parent)
{
    Engine& engine = context.engine();
    const InputItem* input = engine.input(inputKey);
    if (!input || input->type != InputType::Title)
        return nullptr;
    if (current_ && current_->inputKey_ == inputKey) {
        showActive(current_);
        return current_;
    }
    if (current_)
        current_->close();
    auto* editor = new TitleEditor(context, inputKey, parent);
    // Closing deletes the dialog, and the destructor is what resumes a paused title. Without this
    // attribute a closed editor would stay in memory and leave its title paused.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    current_ = editor;
    showActive(editor);
    return editor;
}

TitleEditor* TitleEditor::current()
{
    return current_;
}

TitleEditor::TitleEditor(PanelContext& context, const QUuid& inputKey, QWidget* parent)
    : QDialog(parent)
    , context_(context)
    , engine_(context.engine())
    , inputKey_(inputKey)
{
    // The input may be null here and in the other methods that look it up; the title then stays
    // empty instead of the lookup being relied on.
    const InputItem* item = input();
    setWindowTitle(tr("타이틀 편집기: %1").arg(item ? item->title : QString()));
    resize(900, 560);
    auto* layout = new QVBoxLayout(this);

    // 1. The tool row.
    auto* tools = new QHBoxLayout;
    tools->setSpacing(4);
    const auto tool = [this, tools](const QString& text, const QString& tip, auto action) {
        auto* button = new QToolButton(this);
        button->setText(text);
        button->setToolTip(tip);
        button->setMinimumSize(44, 30);
        connect(button, &QToolButton::clicked, this, action);
        tools->addWidget(button);
        return button;
    };
    tool(tr("글꼴"), tr("글꼴 창"), [this] { openFontDialog(); });
    tool(tr("A−"), tr("글자 작게"), [this] { changeFontSize(-2); });
    tool(tr("A+"), tr("글자 크게"), [this] { changeFontSize(2); });
    tool(tr("색"), tr("글자 / 객체 색"), [this] { pickColour(); });
    tool(tr("티커"), tr("티커 설정"), [this] { openTickerDialog(); });
    // The data source mapping dialog is not part of this window yet: the
    // button stays disabled with its tooltip.
    QToolButton* dataSource
        = tool(tr("데이터 소스"), tr("선택한 필드에 데이터 소스 연결"), [this] { openDataSourceDialog(); });
    dataSource->setObjectName(QStringLiteral("titleDataSource"));
    tool(tr("맞춤법"), tr("맞춤법 검사 (사전이 없어 아직 쓸 수 없습니다)"), [] {})->setEnabled(false);
    tools->addStretch();
    layout->addLayout(tools);

    // 2. The guest row.
    guestRow_ = new QWidget(this);
    guestRow_->setObjectName(QStringLiteral("titleGuestRow"));
    buildGuestRow();
    layout->addWidget(guestRow_);

    // 3. The main row.
    auto* main = new QHBoxLayout;
    auto* column = new QVBoxLayout;
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("titleTabs"));
    tabs_->setExpanding(false);
    // The order of the tabs is a contract: rebuildFields compares the tab index with the number of
    // a field's kind and uses it as the page index as well. Text, image and colour must keep the
    // same order here, in TitleFieldKind and in the pages added below.
    tabs_->addTab(tr("텍스트"));
    tabs_->addTab(tr("이미지"));
    tabs_->addTab(tr("색상"));
    column->addWidget(tabs_);
    fields_ = new QListWidget(this);
    fields_->setObjectName(QStringLiteral("titleFields"));
    fields_->setFixedWidth(240);
    column->addWidget(fields_, 1);
    liveButton_ = new QPushButton(tr("라이브"), this);
    liveButton_->setObjectName(QStringLiteral("titleLive"));
    liveButton_->setCheckable(true);
    liveButton_->setFixedHeight(44);
    liveButton_->setToolTip(tr("켜져 있으면 글자를 칠 때마다 바로 송출에 반영합니다. 끄면 다시 켤 때 반영합니다."));
    column->addWidget(liveButton_);
    main->addLayout(column);
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("titlePages"));
    pages_->addWidget(buildTextPage());
    pages_->addWidget(buildImagePage());
    pages_->addWidget(buildColourPage());
    main->addWidget(pages_, 1);
    layout->addLayout(main, 1);

    // 4. and 5. The presets.
    layout->addWidget(new QLabel(tr("타이틀 프리셋"), this));
    auto* presetRow = new QHBoxLayout;
    presets_ = new QListWidget(this);
    presets_->setObjectName(QStringLiteral("titlePresets"));
    presets_->setFixedHeight(110);
    presetRow->addWidget(presets_, 1);
    auto* presetButtons = new QVBoxLayout;
    const auto presetButton = [this, presetButtons](const QString& text, const QString& tip, auto action) {
        auto* button = new QPushButton(text, this);
        button->setToolTip(tip);
        button->setFixedWidth(84);
        // Push buttons in a QDialog are auto-default, so Enter pressed elsewhere in the dialog
        // could click one. Turning that off keeps Enter from changing the presets.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, action);
        presetButtons->addWidget(button);
    };
    // The list is refilled by hand after the call, because the editor's handler for inputsChanged
    // only checks whether the input still exists.
    presetButton(tr("+"), tr("지금 내용을 프리셋으로 추가"), [this] {
        dispatchInput(QStringLiteral("TitlePresetAdd"));
        refreshPresets();
    });
    presetButton(tr("−"), tr("고른 프리셋 지우기"), [this] { removePreset(); });
    presetButton(tr("지우기"), tr("프리셋 모두 지우기"), [this] { clearPresets(); });
    presetButton(tr("가져오기"), tr("CSV 파일에서 프리셋 가져오기"), [this] { importPresets(); });
    presetButton(tr("내보내기"), tr("프리셋을 CSV 파일로 내보내기"), [this] { exportPresets(); });
    presetRow->addLayout(presetButtons);
    layout->addLayout(presetRow);

    connect(tabs_, &QTabBar::currentChanged, this, [this] { rebuildFields(); });
    connect(fields_, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        // The text is empty when the list has no current row. The last selection is kept then, so
        // selected_ isn't replaced by an empty name.
        if (text.isEmpty())
            return;
        selected_ = text;
        showField();
    });
    // Sends the whole text after each typed change. Changes that showField or the clock menu make
    // are skipped through updating_; otherwise merely selecting a field would send its own text
    // back to the engine.
    connect(text_, &QPlainTextEdit::textChanged, this, [this] {
        if (!updating_)
            dispatchField(QStringLiteral("SetText"), text_->toPlainText());
    });
    connect(liveButton_, &QPushButton::toggled, this, [this](bool on) { setLive(on); });
    connect(presets_, &QListWidget::itemClicked, this, &TitleEditor::presetClicked);
    connect(&engine_, &Engine::inputsChanged, this, &TitleEditor::inputsChanged);
    connect(&engine_, &Engine::stateChanged, this, &TitleEditor::followGuest);
    // The engine may have no news area; the guest list is then not refreshed by news changes.
    if (auto* news = engine_.area<news::NewsArea>())
        connect(news, &news::NewsArea::newsChanged, this, &TitleEditor::refreshGuests);

    // live_ starts as false so that checking the button counts as a change: toggled calls
    // setLive(true), which colours the button and sends ResumeRender. This works only after the
    // toggled connection above.
    live_ = false;
    liveButton_->setChecked(true);
    rebuildFields();
    refreshPresets();
    refreshGuests();
    // Comes after rebuildFields has filled in the first field: the operator can type at once and
    // replace the text.
    text_->selectAll();
    text_->setFocus();
}

// A title paused by this editor is resumed when the editor goes, or it would stay paused with its
// live button gone. When the input was removed, which also closes the editor, there is nothing to
// resume.
TitleEditor::~TitleEditor()
{
    if (!live_ && input())
        dispatchInput(QStringLiteral("ResumeRender"));
}

QWidget* TitleEditor::buildTextPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    text_ = new QPlainTextEdit(page);
    text_->setObjectName(QStringLiteral("titleText"));
    text_->setFont(theme::uiFont(18));
    layout->addWidget(text_, 1);
    auto* row = new QHBoxLayout;
    textSwatch_ = new QPushButton(page);
    textSwatch_->setObjectName(QStringLiteral("titleTextSwatch"));
    textSwatch_->setFixedSize(28, 24);
    textSwatch_->setToolTip(tr("이 필드의 글자색"));
    textSwatch_->setAutoDefault(false);
    connect(textSwatch_, &QPushButton::clicked, this, [this] { pickColour(); });
    row->addWidget(textSwatch_);

    auto* clock = new QToolButton(page);
    clock->setText(tr("시계"));
    clock->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(clock);
    // Menu labels with the text each one puts into the field. The token is sent as it stands, for
    // example {0:HH:mm:ss}; nothing in the editor works out a time from it.
    const QList<std::pair<QString, QString>> tokens{
        {tr("시각 24시간 00-24"), QStringLiteral("{0:HH:mm:ss}")},
        {tr("시각 24시간 0-24"), QStringLiteral("{0:H:mm:ss}")},
        {tr("시각 12시간 00-12"), QStringLiteral("{0:hh:mm:ss}")},
        {tr("시각 12시간 0-12"), QStringLiteral("{0:h:mm:ss}")},
        {tr("시각 12시간 0-12 오전/오후"), QStringLiteral("{0:h:mm tt}")},
        {tr("정한 시각까지 카운트다운"), QStringLiteral("{0:3:00 PM|HH:mm:ss}")},
        {tr("날짜 (일/월/년)"), QStringLiteral("{0:dd/MM/yy}")},
        {tr("날짜 (월/일/년)"), QStringLiteral("{0:MM/dd/yy}")},
        {tr("날짜와 시각"), QStringLiteral("{0:dd/MM/yy H:mm:ss}")},
    };
    for (const auto& [label, token] : tokens) {
        // A structured binding can't be captured by a lambda before C++20, hence the named copy.
        // Each action keeps its own token this way.
        const QString value = token;
        connect(menu->addAction(QStringLiteral("%1   %2").arg(label, token)), &QAction::triggered, this, [this, value] {
            // The flag holds back the textChanged handler, so the token is sent once, by the
            // explicit call below, and not a second time by the handler.
            updating_ = true;
            text_->setPlainText(value);
            updating_ = false;
            dispatchField(QStringLiteral("SetText"), value);
        });
    }
    menu->addSeparator();
    QAction* other = menu->addAction(tr("다른 서식..."));
    other->setEnabled(false);
    QFont bold = other->font();
    bold.setWeight(QFont::Bold);
    other->setFont(bold);
    clock->setMenu(menu);
    row->addWidget(clock);
    row->addStretch();
    row->addWidget(new QLabel(tr("카운트다운"), page));
    const auto countdown = [this, page, row](const QString& text, const QString& tip, const QString& function) {
        auto* button = new QToolButton(page);
        button->setText(text);
        button->setToolTip(tip);
        // The countdown functions need no value: the input and the selected field, added by
        // dispatchField, say which countdown is meant.
        connect(button, &QToolButton::clicked, this, [this, function] { dispatchField(function, QString()); });
        row->addWidget(button);
    };
    countdown(tr("▶"), tr("카운트다운 시작"), QStringLiteral("StartCountdown"));
    countdown(tr("‖"), tr("카운트다운 일시정지 / 다시 시작"), QStringLiteral("PauseCountdown"));
    countdown(tr("■"), tr("카운트다운 정지"), QStringLiteral("StopCountdown"));
    auto* settings = new QPushButton(tr("설정"), page);
    settings->setAutoDefault(false);
    connect(settings, &QPushButton::clicked, this, [this] { openCountdownDialog(); });
    row->addWidget(settings);
    layout->addLayout(row);
    return page;
}

QWidget* TitleEditor::buildImagePage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    preview_ = new QLabel(page);
    preview_->setObjectName(QStringLiteral("titleImagePreview"));
    preview_->setMinimumSize(320, 180);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setStyleSheet(QStringLiteral("background: #2b3036; color: #aeb5bd;"));
    layout->addWidget(preview_, 1);
    path_ = new QLabel(page);
    path_->setObjectName(QStringLiteral("titleImagePath"));
    path_->setWordWrap(true);
    layout->addWidget(path_);
    auto* row = new QHBoxLayout;
    auto* browse = new QPushButton(tr("찾아보기"), page);
    browse->setObjectName(QStringLiteral("titleImageBrowse"));
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        const QString path = QFileDialog::getOpenFileName(
            this, tr("이미지 열기"), folder,
            tr("이미지 (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp);;모든 파일 (*)"));
        // An empty path means the file dialog was cancelled. It must stop here, because SetImage
        // with an empty value is how the clear button removes the picture.
        if (path.isEmpty())
            return;
        dispatchField(QStringLiteral("SetImage"), path);
        showField();
    });
    row->addWidget(browse);
    auto* clear = new QPushButton(tr("지우기"), page);
    clear->setObjectName(QStringLiteral("titleImageClear"));
    clear->setAutoDefault(false);
    connect(clear, &QPushButton::clicked, this, [this] {
        dispatchField(QStringLiteral("SetImage"), QString());
        showField();
    });
    row->addWidget(clear);
    row->addStretch();
    layout->addLayout(row);
    return page;
}

QWidget* TitleEditor::buildColourPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    colourSwatch_ = new QPushButton(page);
    colourSwatch_->setObjectName(QStringLiteral("titleColourSwatch"));
    colourSwatch_->setFixedSize(120, 60);
    colourSwatch_->setAutoDefault(false);
    connect(colourSwatch_, &QPushButton::clicked, this, [this] { pickColour(); });
    layout->addWidget(colourSwatch_);
    colourName_ = new QLabel(page);
    colourName_->setObjectName(QStringLiteral("titleColourName"));
    layout->addWidget(colourName_);
    layout->addStretch();
    return page;
}

const InputItem* TitleEditor::input() const
{
    return engine_.input(inputKey_);
}

QString TitleEditor::key() const
{
    return inputKey_.toString(QUuid::WithoutBraces);
}

// Finds the selected field by name, ignoring case, and returns null without an input, a selection
// or a match. The pointer leads into the input's own field list, so use it at once and look it up
// again after a dispatch, which may change that list.
const TitleField* TitleEditor::field() const
{
    const InputItem* item = input();
    if (!item || selected_.isEmpty())
        return nullptr;
    for (const TitleField& f : item->titleData.fields) {
        if (f.name.compare(selected_, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

// The selected field if it is of the given kind, otherwise null. Commands that fit one kind use it
// to do nothing on the others.
const TitleField* TitleEditor::fieldOfKind(int kind) const
{
    const TitleField* f = field();
    return f && int(f->kind) == kind ? f : nullptr;
}

// Calls a function on the title as a whole, marked as coming from the operator. No field name is
// sent; functions that work on one field go through dispatchField.
FunctionResult TitleEditor::dispatchInput(const QString& function, const QString& value)
{
    FunctionCall call;
    call.function = function;
    call.input = key();
    call.value = value;
    call.origin = Origin::Operator;
    return engine_.dispatch(call);
}

// Like dispatchInput, but names the selected field, and does nothing while none is selected. The
// result is dropped, so callers that want to show the outcome read the field again with showField.
void TitleEditor::dispatchField(const QString& function, const QString& value)
{
    if (selected_.isEmpty())
        return;
    FunctionCall call;
    call.function = function;
    call.input = key();
    call.value = value;
    call.selectedName = selected_;
    call.origin = Origin::Operator;
    engine_.dispatch(call);
}

// Fills the list with the fields of the current tab's kind and selects the first. When there are
// none, it returns early and the earlier selection and page stay as they are.
void TitleEditor::rebuildFields()
{
    const int kind = tabs_->currentIndex();
    const InputItem* item = input();
    {
        // clear() and setCurrentRow() would each emit currentTextChanged and run showField on a
        // half-built list. With the signals held back, the selection is set once below and shown
        // once.
        const QSignalBlocker block(fields_);
        fields_->clear();
        if (item) {
            for (const TitleField& f : item->titleData.fields) {
                if (int(f.kind) == kind)
                    fields_->addItem(f.name);
            }
        }
        if (fields_->count() == 0)
            return;
        fields_->setCurrentRow(0);
    }
    selected_ = fields_->item(0)->text();
    pages_->setCurrentIndex(kind);
    showField();
}

void TitleEditor::selectField(const QString& name)
{
    const InputItem* item = input();
    if (!item)
        return;
    const auto found
        = std::find_if(item->titleData.fields.cbegin(), item->titleData.fields.cend(),
                       [&name](const TitleField& f) { return f.name.compare(name, Qt::CaseInsensitive) == 0; });
    if (found == item->titleData.fields.cend())
        return;
    // The tab has to change before the rows are searched, since the list holds the fields of one
    // kind only. A changed tab runs rebuildFields at once through currentChanged; setCurrentRow
    // then moves from the first field to the wanted one.
    tabs_->setCurrentIndex(int(found->kind));
    for (int row = 0; row < fields_->count(); ++row) {
        if (fields_->item(row)->text() == name) {
            fields_->setCurrentRow(row);
            return;
        }
    }
}

// Writes the selected field's present state into the page for its kind. The other pages keep their
// contents, and without a field nothing changes.
void TitleEditor::showField()
{
    const TitleField* f = field();
    if (!f)
        return;
    // Covers the setPlainText call below. The flag must be cleared again on the way out, or typing
    // would no longer reach the engine; a return added inside the switch would skip that.
    updating_ = true;
    switch (f->kind) {
    case TitleFieldKind::Colour: {
        pages_->setCurrentIndex(2);
        // HexArgb puts the alpha first: opaque red reads #FFFF0000. A style sheet takes the same
        // form, so one string serves both the swatch and the label.
        const QString name = f->colour.name(QColor::HexArgb);
        colourSwatch_->setStyleSheet(swatchSheet(name));
        colourName_->setText(name.toUpper());
        break;
    }
    case TitleFieldKind::Image: {
        pages_->setCurrentIndex(1);
        path_->setText(f->text.isEmpty() ? tr("(이미지 없음)") : QDir::toNativeSeparators(f->text));
        // The titles' picture store decodes off the GUI thread (no larger
        // than it keeps pictures): the preview shows what it holds and is
        // shown again once the decoding ends. Whether a picture is coming
        // is asked first: a decoding that ends between the two look-ups
        // then still shows the field again, instead of leaving the earlier
        // picture up for good.
        const titlerender::PictureUse use{preview_->size(), false};
        const bool coming = !f->text.isEmpty() && titlerender::pictureComing(f->text, use);
        const QImage picture = f->text.isEmpty() ? QImage() : titlerender::cachedImage(f->text, use);
        // Calls showField again after 100 ms, and that call sets the next timer as long as the
        // decoding goes on. The name check drops the timer's work if another field was selected
        // meanwhile, and with this as context the timer can't fire into a deleted editor.
        if (coming)
            QTimer::singleShot(100, this, [this, name = f->name] {
                if (const TitleField* now = field(); now && now->name == name)
                    showField();
            });
        // A missing picture also has to clear the label's old pixmap, otherwise the preceding
        // field's image would stay on show next to the wrong path.
        if (picture.isNull()) {
            preview_->setPixmap(QPixmap());
            preview_->setText(tr("이미지"));
        } else {
            preview_->setPixmap(
                QPixmap::fromImage(picture.scaled(preview_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        }
        break;
    }
    case TitleFieldKind::Text: {
        pages_->setCurrentIndex(0);
        text_->setPlainText(f->text);
        // The swatch shows the first colour found: the field's own, then that of the template
        // element bound to the field, then white.
        QString colour = QStringLiteral("#ffffff");
        if (f->colour.isValid()) {
            colour = f->colour.name();
        } else if (const InputItem* item = input()) {
            const TitleElement* element = boundElement(*item, f->name);
            if (element && element->color.isValid())
                colour = element->color.name();
        }
        textSwatch_->setStyleSheet(swatchSheet(colour));
        break;
    }
    }
    updating_ = false;
}

// Steps the size of a text field. A size below 1 on the field counts as unset, so the template
// element's size is the start. From 72 a step of 2 gives 74, from 143 it stops at 144; with no
// size found, 0 - 2 is raised to 8.
void TitleEditor::changeFontSize(int delta)
{
    const TitleField* f = fieldOfKind(int(TitleFieldKind::Text));
    if (!f)
        return;
    int base = f->fontSize;
    if (base < 1) {
        // input() can't be null here: fieldOfKind has just found a field inside that input.
        const TitleElement* element = boundElement(*input(), f->name);
        base = element ? element->size : 0;
    }
    const int size = std::clamp(base + delta, kMinFontSize, kMaxFontSize);
    dispatchField(QStringLiteral("SetTitleProperty"), QStringLiteral("FontSize,%1").arg(size));
}

void TitleEditor::setLive(bool live)
{
    // The button leads. A call that differs from it only sets the button, whose toggled signal
    // calls setLive again with both equal. setLive(false) while live thus goes through twice and
    // sends a single PauseRender.
    if (live != liveButton_->isChecked()) {
        liveButton_->setChecked(live);
        return;
    }
    if (live == live_)
        return;
    live_ = live;
    // darker(140) divides the brightness by 1.4, so the green part falls from 210 to about 150 and
    // the white text stays readable.
    liveButton_->setStyleSheet(live ? QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold; }")
                                          .arg(QColor(60, 210, 110).darker(140).name())
                                    : QString());
    dispatchInput(live ? QStringLiteral("ResumeRender") : QStringLiteral("PauseRender"));
}

// Keeps one row for each preset, in the engine's order. presetClicked and removePreset send the
// row number as the preset's index, so sorting or filtering this list would make them hit the
// wrong preset. The joined text is for reading only.
void TitleEditor::refreshPresets()
{
    presets_->clear();
    const InputItem* item = input();
    if (!item)
        return;
    for (const QStringList& preset : item->titleData.presets)
        presets_->addItem(preset.join(QStringLiteral(", ")));
}

void TitleEditor::presetClicked(QListWidgetItem* item)
{
    dispatchInput(QStringLiteral("SelectTitlePreset"), QString::number(presets_->row(item)));
    // A preset may replace the selected field's content, so the page is read again.
    showField();
}

void TitleEditor::removePreset()
{
    const int row = presets_->currentRow();
    // The current row is -1 when no preset is chosen, and nothing is sent then.
    if (row >= 0)
        dispatchInput(QStringLiteral("TitlePresetRemove"), QString::number(row));
    refreshPresets();
}

void TitleEditor::clearPresets()
{
    // An empty list skips the question. The functions are sent on an explicit yes; closing the
    // message box counts as no.
    if (presets_->count() > 0
        && QMessageBox::question(this, windowTitle(), tr("타이틀 프리셋을 모두 지울까요?"),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
            == QMessageBox::Yes)
        dispatchInput(QStringLiteral("TitlePresetClear"));
    refreshPresets();
}

// Closes the editor once its input is gone from the engine. Other changes to the inputs are
// ignored here.
void TitleEditor::inputsChanged()
{
    if (!input())
        close();
}

void TitleEditor::buildGuestRow()
{
    auto* row = new QHBoxLayout(guestRow_);
    row->setContentsMargins(0, 2, 0, 2);
    auto* label = new QLabel(tr("출연진"), guestRow_);
    QFont bold = label->font();
    bold.setWeight(QFont::Weight(700));
    label->setFont(bold);
    row->addWidget(label);
    guests_ = new QComboBox(guestRow_);
    guests_->setObjectName(QStringLiteral("titleGuests"));
    guests_->setMinimumWidth(300);
    guests_->setPlaceholderText(tr("출연자 고르기"));
    guests_->setToolTip(tr("인물 목록의 출연자: 고르면 이름과 직함이 바로 바뀝니다 (송출 중이면 화면에서 그대로 바뀜)"));
    row->addWidget(guests_, 1);
    guestPrevious_ = new QToolButton(guestRow_);
    guestPrevious_->setObjectName(QStringLiteral("titleGuestPrevious"));
    guestPrevious_->setText(QStringLiteral("◀"));
    guestPrevious_->setMinimumSize(32, 28);
    guestPrevious_->setToolTip(tr("이전 출연자"));
    row->addWidget(guestPrevious_);
    guestNext_ = new QPushButton(tr("다음 ▶"), guestRow_);
    guestNext_->setObjectName(QStringLiteral("titleGuestNext"));
    guestNext_->setMinimumHeight(28);
    guestNext_->setToolTip(tr("다음 출연자 (마지막 다음은 처음)"));
    row->addWidget(guestNext_);
    row->addSpacing(8);
    auto* people = new QPushButton(tr("인물 목록..."), guestRow_);
    people->setObjectName(QStringLiteral("titleGuestPeople"));
    people->setToolTip(tr("방송 전에 출연자의 이름·소속·직함을 적어 두는 목록 (프리셋에 함께 저장)"));
    row->addWidget(people);
    auto* add = new QPushButton(tr("지금 이름 추가"), guestRow_);
    add->setObjectName(QStringLiteral("titleGuestAdd"));
    add->setToolTip(tr("지금 자막의 이름과 직함을 인물 목록에 출연자로 넣습니다"));
    row->addWidget(add);
    guestNote_ = new QLabel(guestRow_);
    guestNote_->setObjectName(QStringLiteral("titleGuestNote"));
    guestNote_->setStyleSheet(QStringLiteral("color: #8d959e;"));
    row->addWidget(guestNote_);

    // activated fires when the operator picks an entry, not when refreshGuests or followGuest set
    // the index, so showing the current guest doesn't select that guest again. The range check
    // covers a people list that became shorter while the popup was open.
    connect(guests_, &QComboBox::activated, this, [this](int i) {
        if (i >= 0 && i < int(news::newsPeople(engine_).size()))
            guestCall(QStringLiteral("TitleGuestSelect"), QString::number(i));
    });
    connect(guestPrevious_, &QToolButton::clicked, this,
            [this] { guestCall(QStringLiteral("TitleGuestPrevious"), QString()); });
    connect(guestNext_, &QPushButton::clicked, this, [this] { guestCall(QStringLiteral("TitleGuestNext"), QString()); });
    connect(people, &QPushButton::clicked, this, [this] {
        if (PeopleWindow* window = context_.service<PeopleWindow>())
            window->open(engine_, parentWidget() ? parentWidget() : this);
    });
    connect(add, &QPushButton::clicked, this, &TitleEditor::addCurrentAsGuest);
}

// Runs a guest function and shows its effect. The order matters: refreshGuests writes the number
// of people into the note, so an error message has to be set after it or it would be overwritten
// at once.
void TitleEditor::guestCall(const QString& function, const QString& value)
{
    const FunctionResult result = callFunction(engine_, function, key(), value);
    refreshGuests();
    showField();
    if (!result.ok)
        guestNote_->setText(result.message);
}

// Shows the guest row only for a template that has guest fields, then rebuilds the list with the
// person's id as item data. The id, not the position, is what the title's guest is compared with.
void TitleEditor::refreshGuests()
{
    const InputItem* item = input();
    const TitleTemplate* tpl = item ? titles::templateOf(*item, nullptr) : nullptr;
    if (!tpl || titles::guestFields(*tpl).isEmpty()) {
        guestRow_->hide();
        return;
    }
    guestRow_->show();
    const QList<news::Person> people = news::newsPeople(engine_);
    const QSignalBlocker block(guests_);
    guests_->clear();
    for (const news::Person& person : people) {
        const QString display = person.displayText();
        guests_->addItem(display.isEmpty() ? person.name : QStringLiteral("%1 · %2").arg(person.name, display),
                         person.id);
    }
    const bool any = !people.isEmpty();
    guests_->setEnabled(any);
    guestPrevious_->setEnabled(any);
    guestNext_->setEnabled(any);
    // findData gives -1 for a guest who isn't in the list or when none is set. The combo box then
    // shows its placeholder instead of a wrong name.
    guests_->setCurrentIndex(guests_->findData(item->titleData.guest));
    guestNote_->setText(any ? tr("%n명", nullptr, int(people.size())) : tr("인물 목록이 비어 있습니다"));
}

// Keeps the combo box in step when the guest is changed from elsewhere. It runs on every state
// change of the engine, so it compares the ids first and touches the widgets only on a difference.
void TitleEditor::followGuest()
{
    const InputItem* item = input();
    // isHidden() tells whether refreshGuests hid the row itself. isVisible() would also be false
    // while just the dialog is not on screen.
    if (!item || guestRow_->isHidden())
        return;
    if (guests_->currentData().toString() != item->titleData.guest) {
        const QSignalBlocker block(guests_);
        guests_->setCurrentIndex(guests_->findData(item->titleData.guest));
        // showField sets the text anew, which moves the cursor to the start. While the operator is
        // typing in the text box, that is left out.
        if (!text_->hasFocus())
            showField();
    }
}

// Builds a person from the title's present fields, selects a matching one from the list or adds a
// new one and selects that. Each guest field of the template has a role: "name" gives the name,
// "role" the display text, and others are stored under the role itself.
void TitleEditor::addCurrentAsGuest()
{
    const InputItem* item = input();
    const TitleTemplate* tpl = item ? titles::templateOf(*item, nullptr) : nullptr;
    if (!tpl)
        return;
    // The trimmed text of the title field of that name (any case); has
    // tells whether the title has the field.
    const auto fieldText = [item](const QString& name, bool* has) {
        for (const TitleField& f : item->titleData.fields) {
            if (f.name.compare(name, Qt::CaseInsensitive) == 0) {
                *has = true;
                return f.text.trimmed();
            }
        }
        *has = false;
        return QString();
    };
    QJsonObject person;
    QString name;
    for (const auto& [fieldName, role] : titles::guestFields(*tpl)) {
        bool has = false;
        const QString text = fieldText(fieldName, &has);
        if (role == QLatin1String("name"))
            name = text;
        else if (role == QLatin1String("role"))
            person.insert(QStringLiteral("display"), has ? text : QStringLiteral("{affiliation}{title}"));
        else if (has)
            person.insert(role, text);
    }
    constexpr int kMaxName = 10;
    if (name.isEmpty()) {
        guestNote_->setText(tr("이름을 먼저 적어 주세요."));
        return;
    }
    // size() counts UTF-16 units, and a composed Hangul syllable is one: ten syllables pass,
    // eleven are refused with a note before a call is made.
    if (name.size() > kMaxName) {
        guestNote_->setText(tr("인물 목록의 이름은 %1자까지입니다.").arg(kMaxName));
        return;
    }
    const QString display = person.value(QStringLiteral("display")).toString();
    for (const news::Person& p : news::newsPeople(engine_)) {
        // The same name with the same display text counts as the same person, so pressing the
        // button twice doesn't add a second entry. A namesake with another display text is added
        // as a new person.
        if (p.name == name && p.displayText() == display) {
            guestCall(QStringLiteral("TitleGuestSelect"), p.id);
            return;
        }
    }
    person.insert(QStringLiteral("name"), name);
    // The message of the result has two uses: on success it is passed on as the guest to select,
    // on failure it is the text shown to the operator.
    const FunctionResult added = callFunction(engine_, QStringLiteral("PersonAdd"), key(),
                                              QString::fromUtf8(QJsonDocument(person).toJson(QJsonDocument::Compact)));
    if (added.ok)
        guestCall(QStringLiteral("TitleGuestSelect"), added.message);
    else
        guestNote_->setText(added.message);
}

} // namespace tolv::ui

#include "moc_titleeditor.cpp"
