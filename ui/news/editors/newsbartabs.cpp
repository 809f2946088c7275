// The news bar editor's template and colour tabs: the headline placement,
// the row, palette and design pickers, the sixteen colour rows, the look
// saved as the default of new news bars or as an own template, and what
// refresh shows of the look with its change marks.

#include "engine/engine.h"
#include "news/bars/barcolours.h"
#include "news/bars/bardesigns.h"
#include "news/bars/barstyles.h"
#include "news/bars/newsbar.h"
#include "news/core/newsarea.h"
#include "news/core/newslook.h"
#include "news/core/signwindow.h"
#include "ui/news/editorframe.h"
#include "ui/news/editors/newsbareditor.h"
#include "ui/news/editors/quoteeditor.h"
#include "ui/news/pickers/newsbargallery.h"
#include "ui/news/pickers/newsbarlooks.h"
#include "ui/news/pickers/newsbarpickers.h"
#include "ui/theme/theme.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

// Handed to setStagedMark for the four template tab pickers. The swatch border in refreshLook
// spells out the same value, so the two have to change together.
const QString kMarkColour = QStringLiteral("#ffb020");

// Stands in when colourAsk_ is empty. A cancelled dialog returns an invalid QColor, which
// pickColour takes as "leave it". No alpha option is passed, so the dialog offers no transparency;
// that comes from the outline's own button.
QColor askColour(QWidget* parent, const QColor& start, const QString& title)
{
    return QColorDialog::getColor(start, parent, title);
}

// The result has two kinds of empty: a null string means cancelled, an empty but non-null one
// means a blank name was accepted. askTemplateName tells them apart with isNull().
QString askName(QWidget* parent, const QString& title, const QString& label, const QString& text)
{
    bool ok = false;
    const QString name = QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, &ok);
    if (!ok)
        return QString();
    // An accepted blank field could arrive as a null string and be taken for a cancel, so it is
    // turned into a non-null empty one.
    return name.isNull() ? QStringLiteral("") : name;
}

QLabel* boldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setWeight(QFont::Bold);
    label->setFont(font);
    return label;
}

QPushButton* plainButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Inside a dialog, push buttons are auto-default unless told otherwise, and Enter in another
    // field could then click one of them.
    button->setAutoDefault(false);
    return button;
}

// The colour a bar is painted with for one element id; invalid for an id
// that names none.
QColor paletteColour(const news::BarPalette& p, const QString& id)
{
    // The ids are the row ids of buildColourTab, and some differ from the member they name: "chip"
    // reads chipFill, "clock" reads clockFill. A colour row added there needs an entry here, or
    // refreshLook gets an invalid colour for its swatch.
    static const struct {
        const char* id;
        QColor news::BarPalette::*member;
    } members[] = {
        {"headlineFill", &news::BarPalette::headlineFill},
        {"headlineText", &news::BarPalette::headlineText},
        {"accent", &news::BarPalette::accent},
        {"chip", &news::BarPalette::chipFill},
        {"tickerFill", &news::BarPalette::tickerFill},
        {"tickerText", &news::BarPalette::tickerText},
        {"tickerChip", &news::BarPalette::tickerChipFill},
        {"clock", &news::BarPalette::clockFill},
        {"programBugFill", &news::BarPalette::programBugFill},
        {"programBugText", &news::BarPalette::programBugText},
        {"topicFill", &news::BarPalette::topicFill},
        {"topicText", &news::BarPalette::topicText},
        {"channelBugText", &news::BarPalette::channelBugText},
        {"channelBugOutline", &news::BarPalette::channelBugOutline},
        {"liveChipFill", &news::BarPalette::liveChipFill},
        {"liveChipText", &news::BarPalette::liveChipText},
    };
    for (const auto& entry : members) {
        if (id == QLatin1String(entry.id))
            return p.*entry.member;
    }
    return QColor();
}

// Colours that match no known palette give an empty id and are shown as the user's own. The colour
// tab's note and the saved default's status line share this wording.
QString paletteNameOf(const news::NewsBarColours& colours)
{
    const QString id = news::barPaletteOf(colours);
    return id.isEmpty() ? NewsBarEditor::tr("내 색") : news::barPaletteName(id);
}

} // namespace

// --- building -----------------------------------------------------------------

QWidget* NewsBarEditor::buildTemplateTab(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 16, 6);

    auto* placementRow = new QHBoxLayout;
    placementRow->addWidget(boldLabel(tr("헤드라인 자리"), page));
    placementCombo = new QComboBox(page);
    placementCombo->setObjectName(QStringLiteral("newsBarPlacement"));
    // The item data, not the translated text, is what gets sent as HeadlinePlacement and what
    // refreshLook searches for with placementId(), so these strings must equal the ids that
    // function returns.
    placementCombo->addItem(tr("하단 큰 박스"), QStringLiteral("bottom"));
    placementCombo->addItem(tr("티커 붙임 (전체 폭)"), QStringLiteral("attached"));
    placementCombo->addItem(tr("왼쪽 위 태그"), QStringLiteral("tag"));
    placementCombo->setToolTip(tr("하단 큰 박스: 화면 안쪽 박스, 티커와 16 px 띄움 (기본)\n"
                                  "티커 붙임: 화면 전체 폭, 티커 바로 위에 붙음 (글자는 안전 영역 안)\n"
                                  "왼쪽 위 태그: 상단 띠 아래 작은 태그"));
    placementRow->addWidget(placementCombo);
    placementRow->addStretch(1);
    layout->addLayout(placementRow);

    layout->addSpacing(6);
    layout->addWidget(boldLabel(tr("위치"), page));
    rowPicker = new NewsBarRowPicker(QSize(168, 94), page);
    layout->addWidget(rowPicker);
    layout->addSpacing(6);
    layout->addWidget(boldLabel(tr("색 팔레트"), page));
    palettePicker = new NewsBarPalettePicker(5, page);
    layout->addWidget(palettePicker);
    layout->addSpacing(6);
    layout->addWidget(boldLabel(tr("템플릿"), page));
    gallery = new NewsBarGallery(3, QSize(168, 94), page);
    layout->addWidget(gallery, 1);

    layout->addSpacing(6);
    auto* buttons = new QHBoxLayout;
    saveDefaultButton = plainButton(tr("기본값으로 저장"), QStringLiteral("newsBarSaveDefault"), page);
    saveDefaultButton->setToolTip(tr("지금 템플릿·색·위치를 새로 만드는 뉴스 바의 기본값으로 저장합니다 (이미 있는 "
                                     "뉴스 바는 그대로)"));
    resetDefaultButton = plainButton(tr("기본값 되돌리기"), QStringLiteral("newsBarResetDefault"), page);
    resetDefaultButton->setToolTip(tr("새 뉴스 바를 처음 기본값(기본형 · A · 테마 색)으로"));
    saveTemplateButton = plainButton(tr("내 템플릿으로 저장"), QStringLiteral("newsBarSaveTemplate"), page);
    saveTemplateButton->setToolTip(tr("지금 템플릿과 색을 이름을 붙여 [템플릿] 탭의 내 템플릿에 더합니다"));
    buttons->addWidget(saveDefaultButton);
    buttons->addWidget(resetDefaultButton);
    buttons->addWidget(saveTemplateButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    lookStatusLabel = new QLabel(page);
    lookStatusLabel->setObjectName(QStringLiteral("newsBarLookStatus"));
    lookStatusLabel->setWordWrap(true);
    layout->addWidget(lookStatusLabel);

    // activated fires for the user's choice only. The setCurrentIndex call in refreshLook
    // therefore doesn't send the value back as a new change.
    connect(placementCombo, &QComboBox::activated, this,
            [this] { run(QStringLiteral("HeadlinePlacement"), placementCombo->currentData().toString()); });
    // A row is sent together with the attached placement, in one patch. Choosing row B while the
    // headline is a tag thus changes both at once, with no state in between where the row is set
    // but the tag remains.
    connect(rowPicker, &NewsBarRowPicker::rowChosen, this, [this](news::AttachRow row) {
        patch(QJsonObject{{QStringLiteral("placement"), QStringLiteral("attached")},
                          {QStringLiteral("row"), news::attachRowId(row)}});
    });
    connect(palettePicker, &NewsBarPalettePicker::paletteChosen, this,
            [this](const QString& id) { run(QStringLiteral("NewsBarPalette"), id); });
    connect(gallery, &NewsBarGallery::designChosen, this, [this](const QJsonObject& design) { patch(design); });
    connect(saveDefaultButton, &QPushButton::clicked, this, &NewsBarEditor::saveAsDefault);
    connect(resetDefaultButton, &QPushButton::clicked, this, &NewsBarEditor::resetDefaultLook);
    connect(saveTemplateButton, &QPushButton::clicked, this, &NewsBarEditor::askTemplateName);
    // Saved looks are shared beyond this editor, so a change announced by the notifier also
    // refreshes the status text and the reset button here.
    connect(newsbarlooks::Notifier::instance(), &newsbarlooks::Notifier::changed, this, &NewsBarEditor::refresh);
    return page;
}

QWidget* NewsBarEditor::buildColourTab(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 16, 6);

    paletteNoteLabel = new QLabel(page);
    paletteNoteLabel->setObjectName(QStringLiteral("newsBarPaletteNote"));
    paletteNoteLabel->setWordWrap(true);
    layout->addWidget(paletteNoteLabel);

    // Each id serves as the object name suffix, the key in colourButtons, the lookup key of
    // paletteColour and the element passed to setColour. The label doubles as the title of the
    // colour dialog.
    layout->addWidget(buildColourSection(page, tr("헤드라인 / 티커"),
                                         {{QStringLiteral("headlineFill"), tr("헤드라인 바")},
                                          {QStringLiteral("headlineText"), tr("헤드라인 글자")},
                                          {QStringLiteral("accent"), tr("강조·이름")},
                                          {QStringLiteral("chip"), tr("순위·주제 칩")},
                                          {QStringLiteral("tickerFill"), tr("티커 바")},
                                          {QStringLiteral("tickerText"), tr("티커 글자")},
                                          {QStringLiteral("tickerChip"), tr("티커 분류 칩")},
                                          {QStringLiteral("clock"), tr("시계 칸")}}));
    QGroupBox* topBand = buildColourSection(page, tr("상단 띠"),
                                            {{QStringLiteral("programBugFill"), tr("프로그램 버그 상자")},
                                             {QStringLiteral("programBugText"), tr("프로그램 버그 글자")},
                                             {QStringLiteral("topicFill"), tr("주제 태그 상자")},
                                             {QStringLiteral("topicText"), tr("주제 태그 글자")},
                                             {QStringLiteral("channelBugText"), tr("채널 버그 글자")},
                                             {QStringLiteral("channelBugOutline"), tr("채널 버그 테두리")},
                                             {QStringLiteral("liveChipFill"), tr("LIVE 칩")},
                                             {QStringLiteral("liveChipText"), tr("LIVE 칩 글자")}});
    auto* outlineNote = new QLabel(tr("채널 버그는 상자 없이 화면 위에 놓입니다: 대비 경고 대신 테두리가 어떤 화면에서도 "
                                      "읽히게 합니다."),
                                   topBand);
    outlineNote->setWordWrap(true);
    // The eight colour rows fill grid rows 0 to 7, so the note goes in row 8 across all three
    // columns. A ninth colour would need it moved down. The cast relies on buildColourSection
    // giving its box a QGridLayout.
    static_cast<QGridLayout*>(topBand->layout())->addWidget(outlineNote, 8, 0, 1, 3);
    layout->addWidget(topBand);

    contrastLabel = new QLabel(page);
    contrastLabel->setObjectName(QStringLiteral("contrastWarning"));
    contrastLabel->setWordWrap(true);
    contrastLabel->setStyleSheet(QStringLiteral("color: #ff8a80;"));
    layout->addWidget(contrastLabel);

    auto* row = new QHBoxLayout;
    QPushButton* themeDefaults = plainButton(tr("테마 기본값으로"), QStringLiteral("coloursDefault"), page);
    row->addWidget(themeDefaults);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);

    connect(themeDefaults, &QPushButton::clicked, this,
            [this] { run(QStringLiteral("NewsBarColoursDefault"), QString()); });
    return page;
}

QGroupBox* NewsBarEditor::buildColourSection(QWidget* parent, const QString& title,
                                             const QList<QPair<QString, QString>>& rows)
{
    auto* box = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(box);
    for (int i = 0; i < rows.size(); ++i) {
        // Copied into locals because the click handlers capture them by value and run long after
        // rows is gone.
        const QString id = rows.at(i).first;
        const QString label = rows.at(i).second;
        QPushButton* swatch = plainButton(QString(), QStringLiteral("colour_") + id, box);
        swatch->setMinimumWidth(130);
        grid->addWidget(new QLabel(label, box), i, 0);
        grid->addWidget(swatch, i, 1);
        QPushButton* standard = plainButton(tr("기본"), QStringLiteral("colourDefault_") + id, box);
        // The outline is the one element that can be switched off. Its button sends a valid colour
        // with alpha 0, which is distinct from the invalid colour the default button sends.
        if (id == QLatin1String("channelBugOutline")) {
            QPushButton* none = plainButton(tr("없음"), QStringLiteral("colourNone_") + id, box);
            none->setToolTip(tr("채널 버그 테두리 없이"));
            auto* pair = new QHBoxLayout;
            pair->setSpacing(4);
            pair->addWidget(standard);
            pair->addWidget(none);
            grid->addLayout(pair, i, 2);
            connect(none, &QPushButton::clicked, this, [this, id] { setColour(id, QColor(0, 0, 0, 0)); });
        } else {
            grid->addWidget(standard, i, 2);
        }
        // Both sections fill the same map, and refreshLook repaints from it. Ids must be unique
        // across them: a repeated id would replace the earlier swatch, which would then stop being
        // updated.
        colourButtons.insert(id, swatch);
        connect(swatch, &QPushButton::clicked, this, [this, id, label] { pickColour(id, label); });
        connect(standard, &QPushButton::clicked, this, [this, id] { setColour(id, QColor()); });
    }
    return box;
}

// --- look actions -----------------------------------------------------------------

void NewsBarEditor::setColour(const QString& id, const QColor& colour)
{
    // Three kinds of colour pass through here: a visible one sets the element, an invalid one
    // returns it to the theme, and a valid one with alpha 0 means none.
    runNamed(QStringLiteral("NewsBarColour"), news::newsBarColourValue(colour), id);
}

void NewsBarEditor::pickColour(const QString& id, const QString& label)
{
    if (!engine.input(inputKey))
        return;
    // Starts from the bar's own colour. An element that follows the theme, or an outline set to
    // none, has no useful one, so the opaque shade refreshLook last stored on the swatch is used
    // instead.
    QColor start = news::newsBarColour(shownBar().colours, id);
    if (!start.isValid() || start.alpha() == 0) {
        const QPushButton* swatch = colourButtons.value(id);
        start = swatch ? swatch->property("shownColour").value<QColor>() : QColor();
    }
    const QColor chosen = (colourAsk_ ? colourAsk_ : askColour)(this, start, label);
    // A cancel must stop here: setColour would read the invalid colour as a request for the theme
    // default and drop the current one.
    if (chosen.isValid())
        setColour(id, chosen);
}

void NewsBarEditor::saveAsDefault()
{
    if (!engine.input(inputKey))
        return;
    // The flag is true here and false in saveAsUserTemplate. The button tooltips show the same
    // split: the default covers template, colours and position, a template of one's own only
    // template and colours.
    newsbarlooks::saveDefault(news::barDesignOf(shownBar(), true));
    // Set before refresh(), because refreshLookStatus puts the message on the label during that
    // call. A refresh triggered by the notifier while saving would still have shown the old
    // message.
    lookMessage = tr("기본값으로 저장했습니다. 새로 만드는 뉴스 바부터 이 모양으로 시작합니다.");
    refresh();
    // Tabs are built separately, so the button may not exist when this is called without the
    // template tab.
    if (saveDefaultButton)
        theme::confirmClick(saveDefaultButton, tr("저장함"), 1600);
}

void NewsBarEditor::resetDefaultLook()
{
    // Needs no check for the input, unlike saving: nothing is read from the bar being edited.
    newsbarlooks::resetDefault();
    lookMessage = tr("새 뉴스 바의 기본값을 처음 값으로 되돌렸습니다.");
    refresh();
}

void NewsBarEditor::askTemplateName()
{
    // nameAsk_, when set, replaces the dialog and receives the same arguments, including the
    // suggested name.
    const QString name = (nameAsk_ ? nameAsk_ : askName)(this, tr("내 템플릿으로 저장"), tr("이름"),
                                                         newsbarlooks::nextUserTemplateName());
    if (!name.isNull())
        saveAsUserTemplate(name);
}

QString NewsBarEditor::saveAsUserTemplate(const QString& name)
{
    // Returns a null id when the input is gone and nothing was stored.
    if (!engine.input(inputKey))
        return QString();
    const QString id = newsbarlooks::addUserTemplate(name, news::barDesignOf(shownBar(), false));
    // Looks the new template up again so that the message quotes the name as stored, even if it
    // differs from the one passed in.
    for (const newsbarlooks::UserTemplate& stored : newsbarlooks::userTemplates()) {
        if (stored.id == id)
            lookMessage = tr("내 템플릿에 더했습니다: %1").arg(stored.name);
    }
    refresh();
    return id;
}

// --- refreshing -------------------------------------------------------------------

void NewsBarEditor::refreshLook(const news::NewsBarSettings& bar, const news::NewsBarSettings* stagedSettings,
                                const news::NewsBarSettings& live)
{
    // stagedSettings is null when no change is staged. Each mark below tests this flag first, and
    // the short circuit keeps s from being dereferenced.
    const bool on = stagedSettings != nullptr;
    const news::NewsBarSettings* s = stagedSettings;
    const news::Theme theme = news::newsTheme(engine);
    if (editorTabs->isBuilt(TemplateTab)) {
        // An id the combo doesn't list gives -1, which falls back to the first entry.
        const int placement = placementCombo->findData(news::placementId(bar.placement));
        placementCombo->setCurrentIndex(placement < 0 ? 0 : placement);
        rowPicker->setBase(bar, theme);
        palettePicker->setBase(bar, theme);
        gallery->setBase(bar, theme);
        refreshLookStatus();
        setStagedMark(placementCombo, on && s->placement != live.placement, kMarkColour);
        setStagedMark(rowPicker, on && s->row != live.row, kMarkColour);
        // A gallery design carries placement as well as style, so either one marks it. Staging
        // only a move from bottom to tag marks the combo and the gallery, but neither the row nor
        // the palette picker.
        setStagedMark(gallery, on && (s->style != live.style || s->placement != live.placement), kMarkColour);
        setStagedMark(palettePicker, on && !(s->colours == live.colours), kMarkColour);
    }
    // The colour widgets don't exist until their tab is built. Work for other tabs has to come
    // before this return.
    if (!editorTabs->isBuilt(ColourTab))
        return;
    const news::BarPalette palette = news::barPalette(theme, bar.colours);
    paletteNoteLabel->setText(tr("팔레트: %1 · 팔레트는 [템플릿] 탭에서 모든 칸을 한 번에 바꿉니다. 칸마다 바꾸면 내 "
                                 "색이 됩니다.")
                                  .arg(paletteNameOf(bar.colours)));

    const QColor dark(22, 24, 29);
    for (auto it = colourButtons.cbegin(); it != colourButtons.cend(); ++it) {
        const QString& id = it.key();
        QPushButton* button = it.value();
        const QColor painted = paletteColour(palette, id);
        QColor shown = painted;
        // The opaque copy supplies the hex text, the swatch fill and the dialog's start colour;
        // painted keeps its alpha for the transparency test below.
        shown.setAlpha(255);
        const QColor own = news::newsBarColour(bar.colours, id);
        // Both conditions matter: a see-through colour that comes from the theme is still labelled
        // as the theme's, not as none.
        const bool transparent = own.isValid() && painted.alpha() == 0;
        // Picks whichever ink contrasts more with the fill; a tie goes to white.
        const QColor ink = news::contrastRatio(Qt::white, shown) >= news::contrastRatio(dark, shown) ? QColor(Qt::white)
                                                                                                   : dark;
        button->setProperty("shownColour", shown);
        const QString name = shown.name().toUpper();
        // With a shade of #1e90ff, an own colour reads "#1E90FF" and an inherited one "테마
        // (#1E90FF)". An own colour with alpha 0 reads "없음" and gets no fill, since the opaque
        // shade would mislead.
        button->setText(transparent ? tr("없음") : own.isValid() ? name : tr("테마 (%1)").arg(name));
        QString style = transparent ? QString()
                                    : QStringLiteral("QPushButton { background: %1; color: %2; }")
                                          .arg(shown.name(), ink.name());
        // Compares the bars' own settings, not the painted shades. Going back to the theme is
        // therefore marked even when the theme's shade happens to equal the old colour. The border
        // is a second rule, so the fill rule before it stays in force.
        if (stagedSettings
            && news::newsBarColour(stagedSettings->colours, id) != news::newsBarColour(live.colours, id))
            style += QStringLiteral(" QPushButton { border: 2px solid #ffb020; }");
        // Setting a style sheet restyles the button even if the text is the same, so unchanged
        // ones are skipped.
        if (button->styleSheet() != style)
            button->setStyleSheet(style);
    }
}

void NewsBarEditor::refreshLookStatus()
{
    const news::BarDesign saved = newsbarlooks::savedDefault();
    QString where;
    // Only the attached placement has its style named; the other two are described by the
    // placement alone.
    switch (saved.placement) {
    case news::HeadlinePlacement::Bottom:
        where = tr("기본 상자형");
        break;
    case news::HeadlinePlacement::Attached:
        where = news::barStyleName(saved.style);
        break;
    case news::HeadlinePlacement::Tag:
        where = tr("왼쪽 위 태그");
        break;
    }
    const bool hasSaved = newsbarlooks::hasSavedDefault();
    // The arg() overload with several strings fills all places in one pass, so a percent sign and
    // digit inside a name isn't replaced again. The last place adds a suffix only while nothing
    // has been saved.
    const QString status = tr("새 뉴스 바: %1 · %2 · %3%4")
                               .arg(where,
                                    saved.row == news::AttachRow::A ? tr("A · 39 px 위") : tr("B · 맨 아래"),
                                    paletteNameOf(saved.colours), hasSaved ? QString() : tr(" (처음 기본값)"));
    // The last action's message goes on a line above the status. It isn't cleared here, so it
    // stays through later refreshes as long as lookMessage holds it.
    lookStatusLabel->setText(lookMessage.isEmpty() ? status : lookMessage + QLatin1Char('\n') + status);
    resetDefaultButton->setEnabled(hasSaved);
}

} // namespace tolv::ui
