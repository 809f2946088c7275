/*
 * Edits the source record of one engine input: its kind, provider, date, label mode and the masks
 * that cover parts of the picture. No edited record is kept here. Each edit becomes a small JSON
 * object that apply hands to the engine function SourceSet, and the engine's input and news
 * signals lead back to refresh, which fills the controls from the stored record. While refresh
 * does so, refreshing_ is set, so that the signals of the controls are not taken for edits by the
 * user. The selected mask is the one piece of editing state that lives in the page; it is an index
 * that refreshMasks fits to the current list.
 */
#include "ui/news/newssourcetab.h"

#include "engine/engine.h"
#include "news/core/newsarea.h"
#include "news/core/text/newstext.h"
#include "news/core/sourcelabel.h"
#include "ui/kit/callfunction.h"
#include "ui/news/maskdesigner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace tolv::ui {

using news::SourceInfo;
using news::SourceMask;

namespace {

// Upper limit for the label picture in the form. refresh scales wider pictures down to it and
// leaves narrower ones at their own size.
constexpr int kPreviewWidth = 420;
// The frame size the preview label is rendered for, whatever size the input itself has.
const QSize kReferenceFrame(1920, 1080);
// Marks a date that could not be parsed. dateFinished sets it and takes it off again with an empty
// style sheet.
const char* const kDateBorder = "QLineEdit { border: 1px solid #b3261e; }";

QString compactJson(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Exactly the array sourceToJson writes under "masks", also for no masks.
QJsonArray masksArray(const QList<SourceMask>& masks)
{
    // Goes through the serializer with an otherwise default record, so the mask format is defined
    // in one place and a new mask field needs no change here.
    SourceInfo info;
    info.masks = masks;
    return news::sourceToJson(info).value(QLatin1String("masks")).toArray();
}

// Selects the entry whose data is id. findData gives -1 for an unknown id, and the first entry is
// taken then, so the box is not left blank. A change of index emits currentIndexChanged, which is
// why refresh calls this with refreshing_ set.
void selectData(QComboBox* combo, const QString& id)
{
    const int index = combo->findData(id);
    combo->setCurrentIndex(index < 0 ? 0 : index);
}

// These ids must equal the data of the label mode entries added in the constructor. With a
// differing id selectData would fall back to the first entry, auto, which is also the result here
// for a mode other than Show and Hide.
QString labelModeId(news::LabelMode mode)
{
    switch (mode) {
    case news::LabelMode::Show:
        return QStringLiteral("show");
    case news::LabelMode::Hide:
        return QStringLiteral("hide");
    default:
        return QStringLiteral("auto");
    }
}

// Box for one mask coordinate in percent of the picture, with one decimal. Keyboard tracking is
// off so that valueChanged waits for the end of typing: entering 25 sends one edit, not one for 2
// and another for 25.
QDoubleSpinBox* makePercentBox(QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(0.0, 100.0);
    box->setDecimals(1);
    box->setSingleStep(1.0);
    box->setSuffix(QStringLiteral(" %"));
    box->setFixedWidth(84);
    box->setKeyboardTracking(false);
    return box;
}

QLabel* fieldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The default for question_. Closing the box without an answer does not return Yes and so counts
// as a No.
bool askWithBox(QWidget* parent, const QString& title, const QString& text)
{
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

} // namespace

// Builds the controls, connects them, then fills them from the engine. buildMaskColumn has to come
// before connectControls, which uses the widgets it creates, and refresh comes last because it
// writes to both columns. pictureView may be null: then there is no designer, and the mask column
// alone edits the masks.
NewsSourceTab::NewsSourceTab(Engine& engine, const QUuid& key, QWidget* pictureView, QWidget* parent)
    : QWidget(parent)
    , engine_(engine)
    , key_(key)
    , question_(askWithBox)
{
    setObjectName(QStringLiteral("newsSourceTab"));
    setFixedHeight(310);
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(16, 8, 16, 6);
    root->setSpacing(20);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(3, 1);

    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("newsSourceKind"));
    // None is put first by hand and skipped in the loop, so it appears once and is the entry
    // selectData falls back to.
    kind_->addItem(news::sourceKindDisplayName(news::SourceKind::None), news::sourceKindId(news::SourceKind::None));
    for (const news::SourceKind kind : news::sourceKinds()) {
        if (kind != news::SourceKind::None)
            kind_->addItem(news::sourceKindDisplayName(kind), news::sourceKindId(kind));
    }
    kind_->setToolTip(tr("화면에 나가는 낱말은 한국어 그대로입니다 (뉴스 그래픽의 방송 언어)."));
    grid->addWidget(fieldLabel(tr("종류"), this), 0, 0);
    grid->addWidget(kind_, 0, 1, 1, 3);

    provider_ = new QLineEdit(this);
    provider_->setObjectName(QStringLiteral("newsSourceProvider"));
    provider_->setMaxLength(16);
    provider_->setPlaceholderText(tr("예: ") + tr("서울시청") + tr(" (16자까지)"));
    grid->addWidget(fieldLabel(tr("제공처"), this), 1, 0);
    grid->addWidget(provider_, 1, 1, 1, 3);

    date_ = new QLineEdit(this);
    date_->setObjectName(QStringLiteral("newsSourceDate"));
    date_->setFixedWidth(130);
    date_->setPlaceholderText(QStringLiteral("YYYY-MM-DD / YYYY-MM"));
    dateStyle_ = new QComboBox(this);
    dateStyle_->setObjectName(QStringLiteral("newsSourceDateStyle"));
    // The data strings serve both ways: sendChoice sends them as the value of dateStyle, and
    // selectData looks them up by the id from news::dateStyleId. The visible texts can be
    // translated without touching either.
    dateStyle_->addItem(tr("절대 (2025. 3.)"), QStringLiteral("absolute"));
    dateStyle_->addItem(tr("상대 (지난해 3월)"), QStringLiteral("relative"));
    dateStyle_->addItem(tr("숨김"), QStringLiteral("hidden"));
    dateStyle_->addItem(tr("직접 입력"), QStringLiteral("custom"));
    dateStyle_->setToolTip(tr("상대 날짜는 방송일(뉴스 그래픽 창)을 기준으로 셉니다."));
    dateText_ = new QLineEdit(this);
    dateText_->setObjectName(QStringLiteral("newsSourceDateText"));
    dateText_->setMaxLength(24);
    grid->addWidget(fieldLabel(tr("날짜"), this), 2, 0);
    grid->addWidget(date_, 2, 1);
    grid->addWidget(dateStyle_, 2, 2);
    grid->addWidget(dateText_, 2, 3);

    author_ = new QLineEdit(this);
    author_->setObjectName(QStringLiteral("newsSourceAuthor"));
    author_->setMaxLength(20);
    author_->setToolTip(tr("원문에 이름이 있으면 적습니다 (저작권법 제37조②)."));
    grid->addWidget(fieldLabel(tr("기자·작성자"), this), 3, 0);
    grid->addWidget(author_, 3, 1, 1, 3);

    url_ = new QLineEdit(this);
    url_->setObjectName(QStringLiteral("newsSourceUrl"));
    url_->setToolTip(tr("기록용입니다. 화면에는 나가지 않습니다."));
    grid->addWidget(fieldLabel(tr("URL (기록용)"), this), 4, 0);
    grid->addWidget(url_, 4, 1, 1, 3);

    labelMode_ = new QComboBox(this);
    labelMode_->setObjectName(QStringLiteral("newsSourceLabelMode"));
    labelMode_->addItem(tr("자동 (종류가 있으면)"), QStringLiteral("auto"));
    labelMode_->addItem(tr("항상 표시"), QStringLiteral("show"));
    labelMode_->addItem(tr("숨김"), QStringLiteral("hide"));
    grid->addWidget(fieldLabel(tr("출처 표시"), this), 5, 0);
    grid->addWidget(labelMode_, 5, 1, 1, 3);

    preview_ = new QLabel(this);
    preview_->setObjectName(QStringLiteral("newsSourcePreview"));
    preview_->setMinimumHeight(44);
    grid->addWidget(preview_, 6, 1, 1, 3);
    previewText_ = new QLabel(this);
    previewText_->setObjectName(QStringLiteral("newsSourcePreviewText"));
    previewText_->setWordWrap(true);
    grid->addWidget(previewText_, 7, 1, 1, 3);
    warning_ = new QLabel(this);
    warning_->setObjectName(QStringLiteral("newsSourceWarning"));
    warning_->setWordWrap(true);
    warning_->setStyleSheet(QStringLiteral("color: #b3261e;"));
    grid->addWidget(warning_, 8, 0, 1, 4);
    // The empty last row takes the spare height, so the fields stay together at the top.
    grid->setRowStretch(9, 1);

    root->addLayout(grid, 3);
    root->addWidget(buildMaskColumn(), 2);

    // Connected after the boxes are filled: the first addItem moves a combo box from index -1 to 0
    // and emits currentIndexChanged, which a connected handler could take for a choice by the
    // user.
    connectControls();
    if (pictureView)
        designer_ = new MaskDesigner(*this, pictureView);
    refresh();
}

NewsSourceTab::~NewsSourceTab()
{
    // The designer is the picture view's child and would outlive the page.
    delete designer_.data();
}

// Creates the mask list, its buttons and the fields for the selected mask, without connecting or
// filling them. The fields are shared by all masks; refreshMasks loads the selected one into them
// and disables them when there is none.
QWidget* NewsSourceTab::buildMaskColumn()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    auto* title = new QLabel(tr("가림 (얼굴·이름표·차량 번호)"), column);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(title);

    maskList_ = new QListWidget(column);
    maskList_->setObjectName(QStringLiteral("newsSourceMasks"));
    maskList_->setFixedHeight(92);
    layout->addWidget(maskList_);

    auto* buttons = new QHBoxLayout;
    addRect_ = new QPushButton(tr("+ 사각형"), column);
    addEllipse_ = new QPushButton(tr("+ 타원"), column);
    delete_ = new QPushButton(tr("삭제"), column);
    addRect_->setObjectName(QStringLiteral("newsMaskAddRect"));
    addEllipse_->setObjectName(QStringLiteral("newsMaskAddEllipse"));
    delete_->setObjectName(QStringLiteral("newsMaskDelete"));
    for (QPushButton* button : {addRect_, addEllipse_, delete_}) {
        // In a dialog an auto-default button is pressed by Enter. Without this, Enter in a text
        // field could add or delete a mask.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(3);
    grid->setColumnStretch(2, 1);
    maskStyle_ = new QComboBox(column);
    maskStyle_->setObjectName(QStringLiteral("newsMaskStyle"));
    maskStyle_->addItem(tr("모자이크"), QStringLiteral("mosaic"));
    maskStyle_->addItem(tr("흐림 (가우시안)"), QStringLiteral("gaussian"));
    maskStyle_->addItem(tr("단색"), QStringLiteral("solid"));
    maskShape_ = new QComboBox(column);
    maskShape_->setObjectName(QStringLiteral("newsMaskShape"));
    // The order matters: refreshMasks selects the shape by index, 0 for the rectangle and 1 for
    // the ellipse, not by the data string.
    maskShape_->addItem(tr("사각형"), QStringLiteral("rect"));
    maskShape_->addItem(tr("타원"), QStringLiteral("ellipse"));
    grid->addWidget(fieldLabel(tr("방식"), column), 0, 0);
    grid->addWidget(maskStyle_, 0, 1);
    grid->addWidget(maskShape_, 0, 2);

    strength_ = new QSpinBox(column);
    strength_->setObjectName(QStringLiteral("newsMaskStrength"));
    // 0 is the minimum, so the box shows the special value text in its place. It is stored as
    // amount 0, which stands for the default of the chosen style.
    strength_->setRange(0, 200);
    strength_->setSpecialValueText(tr("기본"));
    strength_->setSuffix(QStringLiteral(" px"));
    strength_->setKeyboardTracking(false);
    strength_->setToolTip(tr("모자이크 블록 / 흐림 반경 (1080줄 원본 기준). 기본: 모자이크 28, 흐림 24"));
    enabled_ = new QCheckBox(tr("사용"), column);
    enabled_->setObjectName(QStringLiteral("newsMaskEnabled"));
    grid->addWidget(fieldLabel(tr("세기"), column), 1, 0);
    grid->addWidget(strength_, 1, 1);
    grid->addWidget(enabled_, 1, 2);

    auto* place = new QHBoxLayout;
    x_ = makePercentBox(column);
    y_ = makePercentBox(column);
    w_ = makePercentBox(column);
    h_ = makePercentBox(column);
    const std::pair<const char*, QDoubleSpinBox*> boxes[] = {{"X", x_}, {"Y", y_}, {"W", w_}, {"H", h_}};
    for (const auto& [name, box] : boxes) {
        box->setObjectName(QStringLiteral("newsMask") + QLatin1String(name));
        place->addWidget(new QLabel(QLatin1String(name), column));
        place->addWidget(box);
    }
    place->addStretch(1);
    grid->addLayout(place, 2, 0, 1, 3);

    note_ = new QLineEdit(column);
    note_->setObjectName(QStringLiteral("newsMaskNote"));
    note_->setMaxLength(24);
    note_->setPlaceholderText(tr("예: 얼굴"));
    grid->addWidget(fieldLabel(tr("메모"), column), 3, 0);
    grid->addWidget(note_, 3, 1, 1, 2);
    layout->addLayout(grid);

    auto* hint = new QLabel(tr("아래 미리보기에서 끌어서 그립니다: 빈 곳은 새 사각형, 안쪽은 옮기기, Shift는 크기. "
                               "가림은 입력을 따라 모든 화면 구성·오버레이·출력에 나갑니다."),
                            column);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #6b7480;"));
    layout->addWidget(hint);
    layout->addStretch(1);
    return column;
}

// Connects every control to the engine function. Handlers that send directly test refreshing_
// themselves; those of the mask fields leave that test to editSelectedMask.
void NewsSourceTab::connectControls()
{
    const auto sendText = [this](QLineEdit* edit, const char* key) {
        // The inner function outlives this helper, so edit and key are captured by value. key
        // points to a string literal, which lasts as long as the program.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, key] {
            if (refreshing_)
                return;
            // The object holds just the edited key, so finishing the provider field sends
            // {"provider":"..."} and does not carry the other fields along.
            apply(compactJson(QJsonObject{{QLatin1String(key), edit->text()}}));
        });
    };
    sendText(provider_, "provider");
    sendText(author_, "author");
    sendText(url_, "url");
    sendText(dateText_, "dateText");
    // The date has a handler of its own because its text must be parsed before it is sent.
    connect(date_, &QLineEdit::editingFinished, this, &NewsSourceTab::dateFinished);
    const auto sendChoice = [this](QComboBox* combo, const char* key) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, key] {
            if (refreshing_)
                return;
            // Sends the id kept as the entry's data, not the translated text on show.
            apply(compactJson(QJsonObject{{QLatin1String(key), combo->currentData().toString()}}));
        });
    };
    sendChoice(kind_, "kind");
    sendChoice(dateStyle_, "dateStyle");
    // Not a plain sendChoice, since hiding the label of an AI source needs a question first.
    connect(labelMode_, &QComboBox::currentIndexChanged, this, &NewsSourceTab::labelModeChosen);

    connect(&engine_, &Engine::inputsChanged, this, &NewsSourceTab::refresh);
    // The engine may have no news area. The page then follows the input signal alone.
    if (news::NewsArea* area = news::newsAreaOf(engine_))
        connect(area, &news::NewsArea::newsChanged, this, &NewsSourceTab::refresh);

    // The mask column.
    connect(maskList_, &QListWidget::currentRowChanged, this, [this](int row) {
        // refreshMasks clears and refills the list, which emits this signal too. Without the test,
        // clearing would set the selection to -1 and start another refresh inside the running one.
        if (!refreshing_)
            selectMask(row);
    });
    // The empty rectangle makes addMask keep the default place of a new SourceMask.
    connect(addRect_, &QPushButton::clicked, this, [this] { addMask(false, QRectF()); });
    connect(addEllipse_, &QPushButton::clicked, this, [this] { addMask(true, QRectF()); });
    connect(delete_, &QPushButton::clicked, this, &NewsSourceTab::deleteSelectedMask);
    connect(maskStyle_, &QComboBox::currentIndexChanged, this, [this] {
        const QString id = maskStyle_->currentData().toString();
        // Capturing id by reference holds because editSelectedMask runs the function before it
        // returns and does not store it.
        editSelectedMask([&id](SourceMask& mask) {
            mask.style = id == QLatin1String("solid")      ? news::MaskStyle::Solid
                         : id == QLatin1String("gaussian") ? news::MaskStyle::Gaussian
                                                           : news::MaskStyle::Mosaic;
        });
    });
    connect(maskShape_, &QComboBox::currentIndexChanged, this, [this] {
        const bool ellipse = maskShape_->currentData().toString() == QLatin1String("ellipse");
        editSelectedMask([ellipse](SourceMask& mask) {
            mask.shape = ellipse ? news::MaskShape::Ellipse : news::MaskShape::Rect;
        });
    });
    connect(strength_, &QSpinBox::valueChanged, this, [this](int value) {
        editSelectedMask([value](SourceMask& mask) { mask.amount = value; });
    });
    connect(enabled_, &QCheckBox::toggled, this, [this](bool on) {
        editSelectedMask([on](SourceMask& mask) { mask.enabled = on; });
    });
    connect(note_, &QLineEdit::editingFinished, this, [this] {
        const QString name = note_->text();
        editSelectedMask([&name](SourceMask& mask) { mask.name = name; });
    });
    // A change in one box sends all four values, read from the boxes. The stored place therefore
    // takes on their one-decimal precision: a y of 0.1234 set by drawing shows as 12.3 and becomes
    // 0.123 when X is edited.
    for (QDoubleSpinBox* box : {x_, y_, w_, h_}) {
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] {
            const double x = x_->value() / 100.0;
            const double y = y_->value() / 100.0;
            // Masks store fractions of the picture, the boxes show percent: 25.0 becomes 0.25.
            // Width and height are held at 0.5 percent or more, so a typed 0 gives 0.005 and not a
            // mask without area.
            const double w = std::max(w_->value(), 0.5) / 100.0;
            const double h = std::max(h_->value(), 0.5) / 100.0;
            editSelectedMask([=](SourceMask& mask) {
                mask.x = x;
                mask.y = y;
                mask.w = w;
                mask.h = h;
            });
        });
    }
}

MaskDesigner* NewsSourceTab::designer() const
{
    return designer_;
}

bool NewsSourceTab::hasInput() const
{
    // The input can disappear while the page is open, so it is looked up by key each time and no
    // pointer to it is kept.
    return engine_.input(key_) != nullptr;
}

QList<SourceMask> NewsSourceTab::masks() const
{
    // Returns a list the caller may change without touching the engine's record. It is empty both
    // for an input without masks and for no input, which is why the editing methods ask hasInput
    // first.
    const InputItem* input = engine_.input(key_);
    return input ? input->news.source.masks : QList<SourceMask>();
}

// The one way from this page to the engine. value is a JSON object with the keys to change. On
// success nothing is written to the controls here; they follow through the engine's signals. On
// failure the message stays in the warning line until the next refresh, and the control keeps what
// the user entered.
void NewsSourceTab::apply(const QString& value)
{
    const FunctionResult result
        = callFunction(engine_, QStringLiteral("SourceSet"), key_.toString(QUuid::WithoutBraces), value);
    if (!result.ok)
        warning_->setText(result.message);
}

QString NewsSourceTab::labelPreviewText() const
{
    return previewText_->text();
}

QString NewsSourceTab::warningText() const
{
    return warning_->text();
}

// Refreshes can arrive while someone types, and setText would replace the unfinished text, so the
// focused field is skipped. Equal text is not set again, because setText also drops the selection
// and the undo history.
void NewsSourceTab::setTextUnlessFocused(QLineEdit* edit, const QString& text)
{
    if (!edit->hasFocus() && edit->text() != text)
        edit->setText(text);
}

// Loads the stored record into all controls, the label preview, the warning line and the mask
// column. Without an input it returns at once and the controls keep their last content.
void NewsSourceTab::refresh()
{
    const InputItem* input = engine_.input(key_);
    if (!input)
        return;
    // From here to the reset below there must be no return: a flag left set would make the
    // handlers ignore the user's edits from then on.
    refreshing_ = true;
    const SourceInfo& source = input->news.source;
    selectData(kind_, news::sourceKindId(source.kind));
    selectData(dateStyle_, news::dateStyleId(source.dateStyle));
    selectData(labelMode_, labelModeId(source.label));
    setTextUnlessFocused(provider_, source.provider);
    setTextUnlessFocused(date_, news::sourceDateText(source.date));
    setTextUnlessFocused(dateText_, source.dateText);
    setTextUnlessFocused(author_, source.author);
    setTextUnlessFocused(url_, source.url);
    // The free date text can be edited only while the custom style is stored.
    dateText_->setEnabled(source.dateStyle == news::DateStyle::Custom);

    const news::NewsArea* area = news::newsAreaOf(engine_);
    const news::SourceLabelLayout layout = area ? area->newsLabelLayout(key_) : news::SourceLabelLayout();
    // One of the two parts is enough for a label. With both empty the preview says that no label
    // is on screen.
    if (!layout.kind.isEmpty() || !layout.text.isEmpty()) {
        QImage picture = news::renderSourceLabel(layout, news::newsTheme(engine_), kReferenceFrame);
        // Scaling keeps the proportions: a label of 840 by 60 pixels is shown at 420 by 30.
        if (picture.width() > kPreviewWidth)
            picture = picture.scaledToWidth(kPreviewWidth, Qt::SmoothTransformation);
        preview_->setText(QString());
        preview_->setPixmap(QPixmap::fromImage(picture));
        previewText_->setText(tr("화면에 나가는 글: %1").arg(news::SourceLabelText{layout.kind, layout.text}.joined()));
    } else {
        preview_->setPixmap(QPixmap());
        preview_->setText(tr("(화면에 출처 표시 없음)"));
        previewText_->clear();
    }

    QStringList lines;
    // Two kinds of warning have a text here; others in the list add no line.
    for (const news::SourceWarning warning : news::sourceWarnings(source, false, input->type == InputType::Video)) {
        if (warning == news::SourceWarning::NoSource)
            lines.append(tr("출처가 없습니다: 이 영상을 송출하면 상태 줄에 경고가 뜹니다."));
        else if (warning == news::SourceWarning::AiLabelHidden)
            lines.append(tr("AI 생성 표시를 숨겼습니다 (운영자 확인)."));
    }
    if (source.kind == news::SourceKind::Ai && news::labelVisible(source))
        lines.append(tr("AI 생성 표시는 늘 보입니다. 숨기려면 확인을 거칩니다."));
    // Replaces the whole line, including a message left there by apply or dateFinished, and
    // empties it when there is nothing to report.
    warning_->setText(lines.join(QLatin1Char(' ')));

    refreshMasks(source.masks);
    refreshing_ = false;
    if (designer_)
        designer_->update();
}

// Rebuilds the list, fits selectedMask_ to it and loads that mask into the fields. Call it with
// refreshing_ set: clearing the list and setting the values emit the same signals as edits by the
// user. Its early return does not skip the reset of the flag, which refresh does after the call.
void NewsSourceTab::refreshMasks(const QList<SourceMask>& masks)
{
    maskList_->clear();
    for (qsizetype i = 0; i < masks.size(); ++i) {
        const SourceMask& mask = masks.at(i);
        const QString style = mask.style == news::MaskStyle::Gaussian ? tr("흐림")
                              : mask.style == news::MaskStyle::Solid  ? tr("단색")
                                                                      : tr("모자이크");
        const QString shape = mask.shape == news::MaskShape::Ellipse ? tr("타원") : tr("사각형");
        // Numbers start at 1. A second mask that is a solid ellipse named 얼굴 and switched off
        // reads "2. 단색 · 타원 (얼굴) — 꺼짐".
        QString text = QStringLiteral("%1. %2 · %3").arg(i + 1).arg(style, shape);
        if (!mask.name.isEmpty())
            text += QStringLiteral(" (%1)").arg(mask.name);
        if (!mask.enabled)
            text += QStringLiteral(" — ") + tr("꺼짐");
        maskList_->addItem(text);
    }
    const int count = int(masks.size());
    // Fits the index to the list: with 3 selected and two masks left it becomes 1, and with no
    // masks it becomes -1. The next step turns -1 into 0 as soon as there is a mask, so a list
    // with masks has one selected.
    if (selectedMask_ >= count)
        selectedMask_ = count - 1;
    if (count > 0 && selectedMask_ < 0)
        selectedMask_ = 0;
    maskList_->setCurrentRow(selectedMask_);
    const bool valid = selectedMask_ >= 0 && selectedMask_ < count;
    for (QWidget* control : std::initializer_list<QWidget*>{maskStyle_, maskShape_, strength_, enabled_, x_, y_, w_, h_,
                                                            note_, delete_})
        control->setEnabled(valid);
    // Without a selected mask the disabled fields keep their old values, and masks.at below would
    // be out of range.
    if (!valid)
        return;
    const SourceMask& mask = masks.at(selectedMask_);
    selectData(maskStyle_, mask.style == news::MaskStyle::Gaussian ? QStringLiteral("gaussian")
                           : mask.style == news::MaskStyle::Solid  ? QStringLiteral("solid")
                                                                   : QStringLiteral("mosaic"));
    // The index follows the order in which buildMaskColumn adds the two shapes.
    maskShape_->setCurrentIndex(mask.shape == news::MaskShape::Ellipse ? 1 : 0);
    // The box holds whole pixels, so a fraction in the stored amount is cut off on display.
    strength_->setValue(int(mask.amount));
    enabled_->setChecked(mask.enabled);
    x_->setValue(mask.x * 100.0);
    y_->setValue(mask.y * 100.0);
    w_->setValue(mask.w * 100.0);
    h_->setValue(mask.h * 100.0);
    setTextUnlessFocused(note_, mask.name);
}

QString NewsSourceTab::masksValue(const QList<SourceMask>& masks)
{
    return compactJson(QJsonObject{{QStringLiteral("masks"), masksArray(masks)}});
}

// Masks travel as the complete list even when one field of one mask changed. An empty list is sent
// as an empty array, which is how removing the last mask is expressed.
void NewsSourceTab::sendMasks(const QList<SourceMask>& masks)
{
    apply(masksValue(masks));
}

// Takes any index, since the refresh fits it to the list: -1 becomes 0 when there are masks.
void NewsSourceTab::selectMask(int index)
{
    selectedMask_ = index;
    refresh();
    // refresh stops early when the input is gone and then does not reach its own update of the
    // designer; this one still repaints it.
    if (designer_)
        designer_->update();
}

// Appends a mosaic mask and selects it. rect is in fractions of the picture, like the mask fields;
// if its width or height is not positive, the mask keeps its default place and size.
void NewsSourceTab::addMask(bool ellipse, const QRectF& rect)
{
    if (!hasInput())
        return;
    QList<SourceMask> list = masks();
    SourceMask mask;
    mask.shape = ellipse ? news::MaskShape::Ellipse : news::MaskShape::Rect;
    mask.style = news::MaskStyle::Mosaic;
    if (rect.width() > 0.0 && rect.height() > 0.0) {
        mask.x = rect.x();
        mask.y = rect.y();
        mask.w = rect.width();
        mask.h = rect.height();
    }
    list.append(mask);
    // Set before sending, so that a refresh caused by the change already finds the new mask
    // selected. With two masks present the new one has index 2.
    selectedMask_ = int(list.size()) - 1;
    sendMasks(list);
}

// Takes new places for all masks at once, matched by position. Style, shape, name and the other
// fields stay as stored.
void NewsSourceTab::applyMasks(const QList<QRectF>& rects)
{
    if (!hasInput())
        return;
    QList<SourceMask> list = masks();
    // A different count means the rectangles do not belong to the current list, and matching by
    // position would move the wrong masks. The whole change is dropped.
    if (rects.size() != list.size())
        return;
    for (qsizetype i = 0; i < list.size(); ++i) {
        list[i].x = rects.at(i).x();
        list[i].y = rects.at(i).y();
        list[i].w = rects.at(i).width();
        list[i].h = rects.at(i).height();
    }
    sendMasks(list);
}

// Common path of the mask fields: takes the current list from the engine, lets change alter the
// selected mask in it and sends the list. The test of refreshing_ here covers all those handlers,
// so values that refreshMasks loads are not sent back.
void NewsSourceTab::editSelectedMask(const std::function<void(SourceMask&)>& change)
{
    if (refreshing_ || !hasInput())
        return;
    QList<SourceMask> list = masks();
    if (selectedMask_ < 0 || selectedMask_ >= list.size())
        return;
    // change works on the local list. The engine sees the result through sendMasks alone.
    change(list[selectedMask_]);
    sendMasks(list);
}

void NewsSourceTab::deleteSelectedMask()
{
    if (!hasInput())
        return;
    QList<SourceMask> list = masks();
    if (selectedMask_ < 0 || selectedMask_ >= list.size())
        return;
    list.removeAt(selectedMask_);
    // The index stays, so the mask after the deleted one is selected, or the new last one. Of
    // three masks, deleting index 0 gives min(0, 1) = 0, deleting index 2 gives min(2, 1) = 1, and
    // deleting a sole mask gives -1.
    selectedMask_ = std::min(selectedMask_, int(list.size()) - 1);
    sendMasks(list);
}

// Checks the typed date before anything is sent. Text that cannot be parsed stays in the field for
// correction, with a red border and a hint, and the stored date is unchanged.
void NewsSourceTab::dateFinished()
{
    if (refreshing_)
        return;
    news::SourceDate date;
    if (!news::parseSourceDate(date_->text(), &date)) {
        date_->setStyleSheet(QLatin1String(kDateBorder));
        warning_->setText(tr("날짜는 YYYY-MM-DD, YYYY-MM 또는 YYYY로 적습니다."));
        return;
    }
    date_->setStyleSheet(QString());
    // The field reads the stored form at once, also while it keeps the focus
    // (a refresh leaves a focused field alone).
    const QString text = news::sourceDateText(date);
    if (date_->text() != text)
        date_->setText(text);
    apply(compactJson(QJsonObject{{QStringLiteral("date"), text}}));
}

// Sends the chosen label mode, after a question when it would hide the label of an AI source.
void NewsSourceTab::labelModeChosen()
{
    if (refreshing_)
        return;
    const QString id = labelMode_->currentData().toString();
    QJsonObject value{{QStringLiteral("label"), id}};
    const InputItem* input = engine_.input(key_);
    // The kind comes from the stored record, not from the kind box, so the question depends on
    // what the engine holds.
    if (id == QLatin1String("hide") && input && input->news.source.kind == news::SourceKind::Ai) {
        // Over the page's window: inside the page the light pane's style
        // sheet would give the box's text the page's dark ink on the box's
        // dark ground.
        const bool yes = question_ && question_(window(), tr("AI 생성 표시 숨기기"),
                                                tr("AI로 만든 그림이라는 표시를 화면에서 숨길까요? "
                                                   "시청자에게 AI 생성임을 알리는 표시입니다."));
        if (!yes) {
            // The box already shows the refused choice. The refresh puts it back to the stored
            // mode, and refreshing_ keeps that step from running this handler again. An unset
            // question_ counts as a No and also ends here.
            refresh();
            return;
        }
        // Added only after a Yes, in the same object as the label, so choice and confirmation
        // reach the engine in one call.
        value.insert(QStringLiteral("confirmHideAi"), true);
    }
    apply(compactJson(value));
}

// The designer belongs to the picture view, so showing the page does not show it by itself.
// Raising it puts it above the view's other children, where it can be seen and receive the mouse.
void NewsSourceTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (designer_) {
        designer_->show();
        designer_->raise();
    }
}

// Without this the designer would stay on the picture, and keep taking mouse input, after the page
// is hidden.
void NewsSourceTab::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (designer_)
        designer_->hide();
}

} // namespace tolv::ui

#include "moc_newssourcetab.cpp"
