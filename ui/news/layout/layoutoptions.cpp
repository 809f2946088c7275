/*
 * Shows and edits the options that hold for a whole news layout, in a roomy form or a compact
 * grid, and wraps the compact one in a foldable panel for the layers tab. The widgets keep no
 * settings of their own: an edit goes out as an engine function called with the input's key, and a
 * refresh then reads the stored layout back into the controls. Filling the controls fires the same
 * signals as a user's edit, so one flag, refreshing_, is raised meanwhile and edits are dropped
 * while it is up. The panel redraws on engine and news area signals, gathered into one refresh per
 * pass of the event loop, and hides itself when its input has no layout preset.
 */
#include "ui/news/layout/layoutoptions.h"

#include "engine/engine.h"
#include "news/core/layout/layoutpresets.h"
#include "news/core/newsarea.h"
#include "ui/kit/callfunction.h"
#include "ui/news/layout/layoutui.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

// One key for all inputs: folding one panel decides how panels created later start, while those
// already open keep their state.
const QString kExpandedKey = QStringLiteral("layers/newsOptionsExpanded");

// A function-local static, so one chooser serves all instances. While it is empty, pickColour
// falls back to QColorDialog.
LayoutOptions::ColourChooser& chooser()
{
    static LayoutOptions::ColourChooser installed;
    return installed;
}

// findData gives -1 for a value that is not in the list, and the max turns that into the first
// entry. A gap of 6, for example, shows as "0 px". During a refresh this changes the display and
// not the stored layout.
void selectData(QComboBox* combo, const QVariant& data)
{
    combo->setCurrentIndex(std::max(combo->findData(data), 0));
}

// Null when the input is gone. The pointer leads into the engine's own item, so use it at once and
// do not keep it across a call that can change the inputs.
const news::LayoutSettings* layoutOf(const Engine& engine, const QUuid& key)
{
    const InputItem* item = engine.input(key);
    return item ? &item->news.layout : nullptr;
}

} // namespace

// The order matters: adding the first item to an empty combo box emits currentIndexChanged, so
// connecting before build() had finished would send edits while the widgets are still being made.
// The refresh comes last because it needs all of them.
LayoutOptions::LayoutOptions(Engine& engine, const QUuid& input, bool compact, QWidget* parent)
    : QWidget(parent), engine_(engine), key_(input), compact_(compact)
{
    build();
    connectControls();
    refresh();
}

// Replaces the chooser for all instances; an empty function brings the standard colour dialog
// back.
void LayoutOptions::setColourChooser(ColourChooser chooser_)
{
    chooser() = std::move(chooser_);
}

void LayoutOptions::build()
{
    background_ = new QComboBox(this);
    background_->setObjectName(QStringLiteral("layoutBackground"));
    // The item data is the id sent to the engine, and refresh() looks up the same id to select the
    // entry. An id that differs from what news::backgroundId returns would make the box fall back
    // to its first entry.
    background_->addItem(tr("그래픽"), QStringLiteral("graphic"));
    background_->addItem(tr("흐림 (자료 화면)"), QStringLiteral("blur"));
    background_->addItem(tr("스튜디오 (입력)"), QStringLiteral("studio"));
    background_->addItem(tr("단색 (틈 색)"), QStringLiteral("solid"));
    background_->addItem(tr("없음"), QStringLiteral("none"));

    colour_ = new QToolButton(this);
    colour_->setObjectName(QStringLiteral("layoutBackgroundColour"));
    colour_->setPopupMode(QToolButton::InstantPopup);
    colour_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    colour_->setToolButtonStyle(compact_ ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    auto* colourMenu = new QMenu(colour_);
    connect(colourMenu->addAction(tr("색 고르기...")), &QAction::triggered, this, &LayoutOptions::pickColour);
    connect(colourMenu->addAction(tr("테마 색으로")), &QAction::triggered, this,
            [this] { apply(QStringLiteral("LayoutBackgroundColour"), QStringLiteral("theme")); });
    colour_->setMenu(colourMenu);

    studio_ = new QComboBox(this);
    studio_->setObjectName(QStringLiteral("layoutStudio"));

    // A label and not a control: the box style is picked through the preset list, and refresh()
    // just names the current group here.
    styleShown_ = new QLabel(this);
    styleShown_->setObjectName(QStringLiteral("layoutStyleShown"));
    styleShown_->setToolTip(compact_ ? tr("상자 모양은 위 템플릿 목록의 묶음(꽉 채움 · 카드형 · 위아래 여백 · 표준 / "
                                          "높은형)에서 고릅니다")
                                     : tr("상자 모양은 프리셋 목록의 묶음(꽉 채움 · 카드형 · 위아래 여백 · 표준 / "
                                          "높은형)에서 고릅니다"));

    gap_ = new QComboBox(this);
    gap_->setObjectName(QStringLiteral("layoutGap"));
    for (int gap : {0, 4, 8, 16})
        gap_->addItem(tr("%1 px").arg(gap), gap);
    fixedGap_ = new QLabel(this);
    fixedGap_->setObjectName(QStringLiteral("layoutFixedGap"));
    fixedGap_->setToolTip(tr("위아래 여백은 상자 두 개면 2 px, 셋·넷이면 4 px로 정해져 있습니다"));
    // Two pages in one place: the editable gap, and a plain text for layouts whose gap is fixed.
    // refresh() picks the page.
    gapStack_ = new QStackedWidget(this);
    gapStack_->addWidget(gap_);
    gapStack_->addWidget(fixedGap_);
    gapStack_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    nameTags_ = new QCheckBox(tr("이름표 보이기"), this);
    nameTags_->setObjectName(QStringLiteral("layoutNameTags"));
    tagRule_ = new QComboBox(this);
    tagRule_->setObjectName(QStringLiteral("layoutTagRule"));
    tagRule_->addItem(tr("자동 (여럿 계속, 한 명 8초)"), QStringLiteral("auto"));
    tagRule_->addItem(tr("계속"), QStringLiteral("always"));
    tagRule_->addItem(tr("8초만"), QStringLiteral("timed"));
    framing_ = new QComboBox(this);
    framing_->setObjectName(QStringLiteral("layoutFraming"));
    framing_->addItem(tr("MCU (기본)"), QStringLiteral("MCU"));
    framing_->addItem(tr("MS (넓게)"), QStringLiteral("MS"));
    framing_->addItem(tr("CU (가깝게)"), QStringLiteral("CU"));
    divider_ = new QCheckBox(tr("틈에 구분선"), this);
    divider_->setObjectName(QStringLiteral("layoutDivider"));
    duration_ = new QSpinBox(this);
    duration_->setObjectName(QStringLiteral("layoutDuration"));
    duration_->setRange(0, 3000);
    duration_->setSingleStep(100);
    duration_->setSuffix(QStringLiteral(" ms"));
    guides_ = new QCheckBox(tr("미리보기에 인물 크기 안내선"), this);
    guides_->setObjectName(QStringLiteral("layoutGuides"));

    auto* backgroundRow = new QWidget(this);
    auto* rowLayout = new QHBoxLayout(backgroundRow);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(4);
    rowLayout->addWidget(background_, 1);
    if (!compact_)
        rowLayout->addWidget(colour_);

    // The form becomes this widget's layout, and a widget can have just one, so this branch has to
    // return before the grid below is made.
    if (!compact_) {
        auto* form = new QFormLayout(this);
        form->setContentsMargins(0, 0, 0, 0);
        form->setRowWrapPolicy(QFormLayout::WrapLongRows);
        form->addRow(tr("배경"), backgroundRow);
        form->addRow(tr("스튜디오 입력"), studio_);
        form->addRow(tr("상자 모양"), styleShown_);
        form->addRow(tr("틈"), gapStack_);
        form->addRow(nameTags_);
        form->addRow(tr("이름표 규칙"), tagRule_);
        form->addRow(tr("인물 크기"), framing_);
        form->addRow(divider_);
        form->addRow(tr("전환 시간"), duration_);
        form->addRow(guides_);
        return;
    }

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    // Columns 1, 3 and 5 hold the fields and share the spare width; the labels in 0, 2 and 4 keep
    // their natural size.
    for (int column : {1, 3, 5})
        grid->setColumnStretch(column, 1);
    // In the compact grid the colour button sits beside the label, not in the background row,
    // which leaves that row's width to the combo box.
    auto* labelRow = new QHBoxLayout;
    labelRow->setContentsMargins(0, 0, 0, 0);
    labelRow->setSpacing(4);
    labelRow->addWidget(new QLabel(tr("배경"), this));
    labelRow->addWidget(colour_);
    labelRow->addStretch();
    grid->addLayout(labelRow, 0, 0);
    grid->addWidget(backgroundRow, 0, 1);
    grid->addWidget(new QLabel(tr("상자 모양"), this), 0, 2);
    grid->addWidget(styleShown_, 0, 3);
    grid->addWidget(new QLabel(tr("이름표 규칙"), this), 0, 4);
    grid->addWidget(tagRule_, 0, 5);
    grid->addWidget(new QLabel(tr("스튜디오 입력"), this), 1, 0);
    grid->addWidget(studio_, 1, 1);
    grid->addWidget(new QLabel(tr("틈"), this), 1, 2);
    grid->addWidget(gapStack_, 1, 3);
    auto* checks = new QHBoxLayout;
    checks->setSpacing(10);
    checks->addWidget(nameTags_);
    checks->addWidget(divider_);
    checks->addStretch();
    grid->addLayout(checks, 1, 4, 1, 2);
    grid->addWidget(new QLabel(tr("전환 시간"), this), 2, 0);
    grid->addWidget(duration_, 2, 1);
    grid->addWidget(new QLabel(tr("인물 크기"), this), 2, 2);
    grid->addWidget(framing_, 2, 3);
    grid->addWidget(guides_, 2, 4, 1, 2);
}

void LayoutOptions::connectControls()
{
    connect(background_, &QComboBox::currentIndexChanged, this,
            [this] { apply(QStringLiteral("LayoutBackground"), backgroundValue()); });
    // The studio input is part of the background value, so a new choice is sent again as the whole
    // background, and just while the studio background is selected.
    connect(studio_, &QComboBox::currentIndexChanged, this, [this] {
        if (background_->currentData().toString() == QLatin1String("studio"))
            apply(QStringLiteral("LayoutBackground"), backgroundValue());
    });
    connect(gap_, &QComboBox::currentIndexChanged, this,
            [this] { apply(QStringLiteral("LayoutGap"), QString::number(gap_->currentData().toInt())); });
    connect(nameTags_, &QCheckBox::toggled, this, [this](bool on) {
        apply(on ? QStringLiteral("LayoutNameTagsOn") : QStringLiteral("LayoutNameTagsOff"), QString());
    });
    connect(tagRule_, &QComboBox::currentIndexChanged, this,
            [this] { sendOption(QStringLiteral("tagRule"), tagRule_->currentData().toString()); });
    connect(framing_, &QComboBox::currentIndexChanged, this,
            [this] { apply(QStringLiteral("LayoutFraming"), framing_->currentData().toString()); });
    connect(divider_, &QCheckBox::toggled, this, [this](bool on) { sendOption(QStringLiteral("divider"), on); });
    // editingFinished and not valueChanged: typing 1200 sends one value, not 1, 12, 120 and 1200
    // in turn.
    connect(duration_, &QSpinBox::editingFinished, this, [this] {
        // Return and the focus leaving both finish an edit: an unchanged
        // value is not sent again.
        const news::LayoutSettings* layout = layoutOf(engine_, key_);
        if (layout && layout->duration != duration_->value())
            sendOption(QStringLiteral("duration"), duration_->value());
    });
    // The guides are not part of the layout, so this call carries no input key and goes around
    // apply(). It therefore has to test refreshing_ itself, or the setChecked in refresh() would
    // call the function again.
    connect(guides_, &QCheckBox::toggled, this, [this](bool on) {
        if (refreshing_)
            return;
        callFunction(engine_, QStringLiteral("LayoutSizeGuides"), QString(),
                     on ? QStringLiteral("On") : QStringLiteral("Off"));
    });
}

// Sends a JSON object holding just the changed option, for example {"divider":true} or
// {"tagRule":"timed"}.
void LayoutOptions::sendOption(const QString& key, const QJsonValue& value)
{
    apply(QStringLiteral("LayoutOptions"),
          QString::fromUtf8(QJsonDocument(QJsonObject{{key, value}}).toJson(QJsonDocument::Compact)));
}

// The id alone for most backgrounds; for the studio it is "studio," followed by the key of the
// selected studio input without braces.
QString LayoutOptions::backgroundValue() const
{
    const QString id = background_->currentData().toString();
    if (id != QLatin1String("studio"))
        return id;
    return QStringLiteral("studio,") + studio_->currentData().toUuid().toString(QUuid::WithoutBraces);
}

// The way out for edits to this input's layout. The flag stays up during the call, so control
// signals raised by a nested refresh cannot send a second edit. The refresh afterwards reads the
// engine again, so a value the engine did not take springs back to the stored one.
void LayoutOptions::apply(const QString& function, const QString& value)
{
    if (refreshing_)
        return;
    refreshing_ = true;
    callFunction(engine_, function, key_.toString(QUuid::WithoutBraces), value);
    refreshing_ = false;
    refresh();
}

void LayoutOptions::pickColour()
{
    if (!engine_.input(key_))
        return;
    const QString title = tr("화면 구성 배경 색");
    // Both choosers start from the colour now shown. Cancelling the standard dialog gives an
    // invalid colour, and then nothing is sent; name() passes the colour on as "#rrggbb", without
    // alpha.
    const QColor picked = chooser() ? chooser()(shownColour(), this, title)
                                    : QColorDialog::getColor(shownColour(), this, title);
    if (picked.isValid())
        apply(QStringLiteral("LayoutBackgroundColour"), picked.name());
}

// The colour for the swatch and for the start of the chooser. The layout's own colour wins;
// without one, a solid background shows the theme's surface2, and the other kinds, like a missing
// input, show backdropA.
QColor LayoutOptions::shownColour() const
{
    const news::Theme theme = news::newsTheme(engine_);
    const news::LayoutSettings* layout = layoutOf(engine_, key_);
    if (!layout)
        return theme.backdropA;
    if (layout->backgroundColour.isValid())
        return layout->backgroundColour;
    return layout->background == news::LayoutBackground::Solid ? theme.surface2 : theme.backdropA;
}

// Copies the stored layout into the controls. With the input gone they stay as they were, and the
// flag is not touched.
void LayoutOptions::refresh()
{
    const InputItem* item = engine_.input(key_);
    if (!item)
        return;
    // The old value is put back at the end, not false: a refresh that runs inside the call in
    // apply() must leave the flag up for the rest of that call.
    const bool was = refreshing_;
    refreshing_ = true;
    const news::LayoutSettings& layout = item->news.layout;

    selectData(background_, news::backgroundId(layout.background));

    // Rebuilt on each refresh because inputs come, go and change their names. Clearing and filling
    // emit index changes, which the raised flag stops from being sent.
    studio_->clear();
    for (const InputItem& other : engine_.state().inputs) {
        // Leaves out this input and any input that has a layout preset, so neither a layout itself
        // nor another layout is offered as its studio.
        if (other.key == key_ || !other.news.layout.preset.isEmpty())
            continue;
        studio_->addItem(layoutui::inputLabel(engine_, other.key), other.key);
    }
    selectData(studio_, layout.backgroundInput);
    const bool studio = layout.background == news::LayoutBackground::Studio;
    studio_->setEnabled(studio);

    const QColor shown = shownColour();
    QPixmap swatch(14, 14);
    swatch.fill(shown);
    {
        // The inner block ends the painter before the pixmap is turned into an icon. With a
        // one-pixel pen, drawRect(0, 0, 13, 13) covers pixels 0 to 13, the outer edge of the 14 x
        // 14 swatch.
        QPainter painter(&swatch);
        QColor edge(Qt::white);
        edge.setAlpha(0x78);
        painter.setPen(edge);
        painter.drawRect(0, 0, 13, 13);
    }
    colour_->setIcon(QIcon(swatch));
    const bool own = layout.backgroundColour.isValid();
    colour_->setText(own ? tr("색") : tr("테마 색"));
    // Just these two backgrounds use the colour; for the others the button is disabled and its
    // tooltip says why.
    const bool coloured
        = layout.background == news::LayoutBackground::Graphic || layout.background == news::LayoutBackground::Solid;
    colour_->setEnabled(coloured);
    colour_->setToolTip(coloured ? tr("그래픽 · 단색 배경의 색: %1").arg(own ? layout.backgroundColour.name() : tr("테마 색"))
                                 : tr("색은 그래픽 · 단색 배경에만 있습니다"));

    // Without a preset there is no style group; -1 leaves the label empty.
    const int group = layout.preset.isEmpty()
        ? -1
        : news::presetStyleGroupOf(layout.preset, layout.style, layout.marginsProfile);
    styleShown_->setText(group >= 0 ? news::presetStyleGroupName(group) : QString());

    selectData(gap_, layout.gap);
    fixedGap_->setText(tr("%1 px (고정)").arg(news::marginsGap(layout.preset)));
    // The style alone does not decide: a layout set to Margins whose preset does not fit that
    // style still gets the editable gap. The cast gives both branches of the conditional a common
    // type, since QLabel* and QComboBox* do not convert to each other.
    const bool fixed = layout.style == news::BoxStyle::Margins && news::styleFits(layout.preset, news::BoxStyle::Margins);
    gapStack_->setCurrentWidget(fixed ? static_cast<QWidget*>(fixedGap_) : gap_);

    nameTags_->setChecked(layout.nameTags);
    selectData(tagRule_, news::nameTagRuleId(layout.tagRule));
    selectData(framing_, news::framingId(layout.framing));
    divider_->setChecked(layout.divider);
    duration_->setValue(layout.duration);
    guides_->setChecked(layoutui::sizeGuidesOn(engine_));
    refreshing_ = was;
}

// --- the layers tab's panel ------------------------------------------------------

LayoutLayersPanel::LayoutLayersPanel(Engine& engine, const QUuid& input, QWidget* parent)
    : QWidget(parent), engine_(engine), key_(input)
{
    setObjectName(QStringLiteral("newsLayoutPanel"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 4, 0, 0);
    layout_->setSpacing(2);

    titleRow_ = new QHBoxLayout;
    title_ = new QPushButton(this);
    // The style sheet below selects the button by this name, so the two must change together.
    title_->setObjectName(QStringLiteral("newsLayoutPanelTitle"));
    title_->setFlat(true);
    // Inside a dialog a push button can become the one that Return presses; turning this off keeps
    // Return from folding the panel.
    title_->setAutoDefault(false);
    title_->setDefault(false);
    title_->setCursor(Qt::PointingHandCursor);
    title_->setToolTip(tr("눌러서 뉴스 화면 구성 옵션을 접거나 펼칩니다"));
    title_->setStyleSheet(QStringLiteral(
        "QPushButton#newsLayoutPanelTitle { text-align: left; font-weight: bold; border: none; background: "
        "transparent; padding: 3px 2px; }QPushButton#newsLayoutPanelTitle:hover { color: #ffffff; }"));
    connect(title_, &QPushButton::clicked, this, [this] { setExpanded(!expanded_); });
    titleRow_->addWidget(title_, 1);

    auto* edit = new QPushButton(tr("상자·인물 편집..."), this);
    edit->setObjectName(QStringLiteral("newsLayoutEdit"));
    edit->setToolTip(tr("상자에 입력을 끌어 놓고, 상자마다 인물·이름표·초점을 고르는 화면 구성 편집 창"));
    connect(edit, &QPushButton::clicked, this, [this] { layoutui::openEditor(engine_, key_, this); });
    titleRow_->addWidget(edit);
    auto* clear = new QPushButton(tr("해제"), this);
    clear->setObjectName(QStringLiteral("newsLayoutClear"));
    clear->setToolTip(tr("뉴스 화면 구성을 끕니다. 레이어의 입력과 위치는 그대로 남습니다."));
    // Nothing is refreshed here: the panel disappears once a signal connected below leads to a
    // refresh that finds no preset.
    connect(clear, &QPushButton::clicked, this, [this] {
        callFunction(engine_, QStringLiteral("LayoutClear"), key_.toString(QUuid::WithoutBraces), QString());
    });
    titleRow_->addWidget(clear);
    layout_->addLayout(titleRow_);

    options_ = new LayoutOptions(engine, input, true, this);
    layout_->addWidget(options_);

    // Unfolded when nothing has been stored yet.
    expanded_ = QSettings().value(kExpandedKey, true).toBool();
    options_->setVisible(expanded_);

    // Joins a burst of signals: five within one pass of the event loop give one refresh. The mark
    // is cleared before refreshing, so a change signalled during the refresh queues another one.
    // With this panel as the timer's context, a waiting call is dropped if the panel is destroyed
    // first.
    const auto queue = [this] {
        if (queued_)
            return;
        queued_ = true;
        QTimer::singleShot(0, this, [this] {
            queued_ = false;
            refresh();
        });
    };
    connect(&engine_, &Engine::inputsChanged, this, queue);
    // Without a news area the panel follows inputsChanged alone.
    if (news::NewsArea* area = news::newsAreaOf(engine_))
        connect(area, &news::NewsArea::newsChanged, this, queue);
    refresh();
}

// Shows the panel just for an input with a layout preset and leaves the contents alone otherwise.
void LayoutLayersPanel::refresh()
{
    const InputItem* item = engine_.input(key_);
    const bool layout = item && !item->news.layout.preset.isEmpty();
    setVisible(layout);
    if (!layout)
        return;
    title_->setText(tr("뉴스 화면 구성 옵션 · %1").arg(news::layoutPresetName(item->news.layout.preset))
                    + (expanded_ ? QStringLiteral("  ▾") : QStringLiteral("  ▸")));
    // Folded options are not kept up to date; setExpanded() refreshes when they are opened, so old
    // values are not left on view.
    if (expanded_)
        options_->refresh();
}

// expanded_ has to be set before the refresh, which reads it for the arrow in the title and to
// decide whether the options are filled.
void LayoutLayersPanel::setExpanded(bool expanded)
{
    expanded_ = expanded;
    QSettings().setValue(kExpandedKey, expanded);
    options_->setVisible(expanded);
    refresh();
}

// The height the panel needs when unfolded, added up from the parts without looking at expanded_,
// so it can be asked while folded. With a title row of 28 and options of 120 it gives 4 + 0 + 28 +
// 2 + 120 = 154.
int LayoutLayersPanel::expandedHeight() const
{
    const QMargins margins = layout_->contentsMargins();
    return margins.top() + margins.bottom() + titleRow_->sizeHint().height() + layout_->spacing()
        + options_->sizeHint().height();
}

} // namespace tolv::ui

#include "moc_layoutoptions.cpp"
