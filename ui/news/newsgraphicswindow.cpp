/*
 * Shows the production's news look, sign window and layout guides in a non-modal dialog with three
 * tabs, and lets the user change them. Edits to these settings travel one way: a widget signal
 * reaches call, which runs a named engine function with a text value. The display travels the
 * other way: refresh reads the production and the engine state and sets the widgets, at the end of
 * construction and again on inputsChanged or newsChanged. The flag refreshing_ separates the two
 * paths, so that values written by refresh are not sent back as edits. Saving defaults for new
 * productions bypasses call and uses the news functions directly.
 */
#include "ui/news/newsgraphicswindow.h"

#include "engine/engine.h"
#include "news/core/newsarea.h"
#include "news/core/newslook.h"
#include "news/core/newssettings.h"
#include "news/layouts/themesample.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/dialog.h"
#include "ui/news/newspeopledialog.h"
#include "ui/news/newsui.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QUuid>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

// A 16:9 size, since 162 * 16 / 9 = 288. The theme page uses it both for the fixed label and for
// the rendered picture, so the picture fills the label without scaling.
const QSize kSampleSize(288, 162);

// The placeholder kinds in the order of their boxes.
struct PlaceholderKind {
    // The untranslated name: it is stored on the check box as a property, sent in
    // NewsGuidePlaceholders and looked up in the production's guidePlaceholders. Changing one
    // breaks the match with what the engine holds.
    const char* key;
    // Only marked for translation here. buildGuidesPage passes it to tr, so the context named in
    // the table must remain that of the window class or the lookup finds no translation.
    const char* label;
};
// The order gives both the grid position of the boxes and the order of the keys that
// sendPlaceholders joins.
constexpr PlaceholderKind kPlaceholders[] = {
    {"headline1", QT_TRANSLATE_NOOP("tolv::ui::NewsGraphicsWindow", "헤드라인 1줄")},
    {"headline2", QT_TRANSLATE_NOOP("tolv::ui::NewsGraphicsWindow", "헤드라인 2줄")},
    {"caption1", QT_TRANSLATE_NOOP("tolv::ui::NewsGraphicsWindow", "발언 자막 1줄")},
    {"caption2", QT_TRANSLATE_NOOP("tolv::ui::NewsGraphicsWindow", "발언 자막 2줄")},
    {"livecaption", QT_TRANSLATE_NOOP("tolv::ui::NewsGraphicsWindow", "라이브 자막")},
    {"ticker", QT_TRANSLATE_NOOP("tolv::ui::NewsGraphicsWindow", "티커")},
    {"nametag", QT_TRANSLATE_NOOP("tolv::ui::NewsGraphicsWindow", "이름표")},
    {"comment", QT_TRANSLATE_NOOP("tolv::ui::NewsGraphicsWindow", "댓글 카드")},
    {"quote", QT_TRANSLATE_NOOP("tolv::ui::NewsGraphicsWindow", "화면 전체 인용")},
    {"topic", QT_TRANSLATE_NOOP("tolv::ui::NewsGraphicsWindow", "주제 태그·프로그램 버그")},
    {"bug", QT_TRANSLATE_NOOP("tolv::ui::NewsGraphicsWindow", "채널 버그")},
    {"breaking", QT_TRANSLATE_NOOP("tolv::ui::NewsGraphicsWindow", "속보")},
};

// Push buttons inside a QDialog are auto-default unless told otherwise, so Enter in a field such
// as the date edit could press one. Turning that off leaves Enter to the field.
QPushButton* plainButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    return button;
}

QLabel* rightLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Checks the button at index of an exclusive group, or none for another
// index (an exclusive group keeps one checked unless it is told apart).
void checkOnly(const QList<QRadioButton*>& buttons, qsizetype index)
{
    // The group is taken from the first button, so the whole list has to belong to one group. An
    // empty list has no group and passes through without effect.
    QButtonGroup* group = buttons.isEmpty() ? nullptr : buttons.first()->group();
    if (group)
        group->setExclusive(false);
    // Each change emits toggled, also for the button being switched off. The callers in refresh
    // hold refreshing_ true meanwhile, so no command goes out. With index -1 no button matches and
    // all end up unchecked.
    for (qsizetype i = 0; i < buttons.size(); ++i)
        buttons.at(i)->setChecked(i == index);
    if (group)
        group->setExclusive(true);
}

QString compactJson(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The standard colour dialog, used by chooseAccent unless setAsks replaces it. It returns an
// invalid colour when the user cancels.
QColor askColour(const QColor& initial, QWidget* parent, const QString& title)
{
    return QColorDialog::getColor(initial, parent, title);
}

void showWarning(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::warning(parent, title, text, QMessageBox::Ok);
}

} // namespace

// The static QPointer becomes null by itself when the window is destroyed, so it never dangles.
// The cast to NewsGraphicsWindow holds because the factory passed along with this pointer creates
// nothing else.
NewsGraphicsWindow* NewsGraphicsWindow::open(Engine& engine, QWidget* parent)
{
    // Made once, also against two first uses at the same time.
    static QPointer<QWidget> shown;
    auto* window = static_cast<NewsGraphicsWindow*>(
        showOnce(shown, [&engine, parent] { return new NewsGraphicsWindow(engine, parent); }));
    return window;
}

// The pages are built before any refresh can run, because refresh dereferences widgets from all
// three of them. A new page must likewise create its widgets before the connections and the
// closing refresh call.
NewsGraphicsWindow::NewsGraphicsWindow(Engine& engine, QWidget* parent)
    : QDialog(parent)
    , engine_(engine)
    , asks_{askColour, showWarning}
{
    setObjectName(QStringLiteral("newsGraphicsWindow"));
    setWindowTitle(tr("뉴스 그래픽"));
    setModal(false);
    auto* root = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->addTab(buildThemePage(), tr("테마·세이프"));
    tabs_->addTab(buildSignPage(), tr("수어 창"));
    tabs_->addTab(buildGuidesPage(), tr("자리 안내선"));
    root->addWidget(tabs_);

    connect(&engine_, &Engine::inputsChanged, this, &NewsGraphicsWindow::refresh);
    // Without a news area the window still works, but then only inputsChanged brings the display
    // up to date.
    if (news::NewsArea* area = news::newsAreaOf(engine_))
        connect(area, &news::NewsArea::newsChanged, this, &NewsGraphicsWindow::refresh);
    refresh();
}

NewsGraphicsWindow::~NewsGraphicsWindow() = default;

// Replaces both dialogs at once. An empty warning is allowed and makes failed calls silent; colour
// must be callable, since chooseAccent invokes it without a check.
void NewsGraphicsWindow::setAsks(Asks asks)
{
    asks_ = std::move(asks);
}

// Builds the theme, safe profile, broadcast day and bottom button sections. Widgets that refresh
// has to update are kept in members; the rest belong to their Qt parents. Initial values are not
// set here, they come from refresh.
QWidget* NewsGraphicsWindow::buildThemePage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);

    // The themes.
    auto* themeGroup = new QGroupBox(tr("테마"), page);
    auto* themeGrid = new QGridLayout(themeGroup);
    auto* themeButtons = new QButtonGroup(themeGroup);
    themeButtons->setExclusive(true);
    const QList<news::Theme>& themes = news::builtinThemes();
    for (int i = 0; i < themes.size(); ++i) {
        const news::Theme& theme = themes.at(i);
        auto* sample = new QLabel(themeGroup);
        sample->setFixedSize(kSampleSize);
        sample->setPixmap(QPixmap::fromImage(news::renderThemeSample(theme, kSampleSize, true)));
        themeGrid->addWidget(sample, 0, i);
        themeSamples_.append(sample);
        const QString id = news::shortThemeId(theme.id);
        auto* radio = new QRadioButton(news::themeDisplayName(theme.id), themeGroup);
        radio->setObjectName(QStringLiteral("newsTheme_%1").arg(id));
        themeButtons->addButton(radio, i);
        themeGrid->addWidget(radio, 1, i, Qt::AlignHCenter);
        // Appended in the order of builtinThemes, because refresh pairs theme i with button i.
        themeButtons_.append(radio);
        // A change of theme emits toggled twice, once for the button going off and once for the
        // one going on. Testing on leaves a single ThemeSet, carrying the short id that the lambda
        // copied.
        connect(radio, &QRadioButton::toggled, this, [this, id](bool on) {
            if (on && !refreshing_)
                call(QStringLiteral("ThemeSet"), id);
        });
    }
    // Never below 1, so that the rows under the samples keep a valid column span even with an
    // empty theme list.
    const int span = std::max(1, int(themes.size()));
    auto* accentRow = new QHBoxLayout;
    accentRow->addWidget(new QLabel(tr("강조색"), themeGroup));
    accent_ = plainButton(QString(), themeGroup);
    accent_->setObjectName(QStringLiteral("newsAccent"));
    accent_->setIconSize(QSize(36, 18));
    accentRow->addWidget(accent_);
    accentReset_ = plainButton(tr("테마 기본값"), themeGroup);
    accentRow->addWidget(accentReset_);
    contrast_ = new QLabel(themeGroup);
    contrast_->setObjectName(QStringLiteral("newsContrast"));
    accentRow->addWidget(contrast_, 1);
    themeGrid->addLayout(accentRow, 2, 0, 1, span);
    themeGrid->addWidget(newsui::greyNote(tr("빨강은 속보·LIVE 표시용이라 강조색 기본값에서 뺐습니다."), themeGroup), 3, 0, 1, span);
    connect(accent_, &QPushButton::clicked, this, &NewsGraphicsWindow::chooseAccent);
    connect(accentReset_, &QPushButton::clicked, this, [this] { call(QStringLiteral("AccentSet"), QStringLiteral("default")); });
    layout->addWidget(themeGroup);

    // The safe profile.
    auto* safeGroup = new QGroupBox(tr("세이프 프로필"), page);
    auto* safeLayout = new QVBoxLayout(safeGroup);
    safeOnline_ = new QRadioButton(tr("온라인 (기본): 티커가 화면 아래 끝에 붙습니다"), safeGroup);
    safeOnline_->setObjectName(QStringLiteral("newsSafeOnline"));
    safeBroadcast_
        = new QRadioButton(tr("방송 세이프: 하단 그래픽이 48 px 올라가 모든 글자가 세이프 영역 안에 듭니다"), safeGroup);
    safeBroadcast_->setObjectName(QStringLiteral("newsSafeBroadcast"));
    auto* safeButtons = new QButtonGroup(safeGroup);
    safeButtons->addButton(safeOnline_);
    safeButtons->addButton(safeBroadcast_);
    safeLayout->addWidget(safeOnline_);
    safeLayout->addWidget(safeBroadcast_);
    // Builds a slot for one profile. The value is captured by copy because the slot runs long
    // after this argument is gone.
    const auto sendSafe = [this](const QString& value) {
        return [this, value](bool on) {
            if (on && !refreshing_)
                call(QStringLiteral("SafeProfile"), value);
        };
    };
    connect(safeOnline_, &QRadioButton::toggled, this, sendSafe(QStringLiteral("online")));
    connect(safeBroadcast_, &QRadioButton::toggled, this, sendSafe(QStringLiteral("broadcast")));
    layout->addWidget(safeGroup);

    // The broadcast day and typography.
    auto* dayGroup = new QGroupBox(tr("방송일·표기"), page);
    auto* dayGrid = new QGridLayout(dayGroup);
    dayGrid->setColumnStretch(3, 1);
    day_ = new QDateEdit(dayGroup);
    day_->setObjectName(QStringLiteral("newsBroadcastDay"));
    day_->setCalendarPopup(true);
    day_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    today_ = new QCheckBox(tr("오늘"), dayGroup);
    today_->setObjectName(QStringLiteral("newsToday"));
    dayGrid->addWidget(new QLabel(tr("방송일"), dayGroup), 0, 0);
    dayGrid->addWidget(day_, 0, 1);
    dayGrid->addWidget(today_, 0, 2);
    dayGrid->addWidget(newsui::greyNote(tr("상대 날짜(어제, 지난해 3월)는 방송일을 기준으로 셉니다. 미리 만든 방송이면 방송할 날을 고릅니다."),
                                dayGroup),
                       1, 0, 1, 4);
    typography_ = new QCheckBox(tr("입력할 때 표기 정리 (“ ” ‘ ’ 따옴표, … 줄임표, 겹 띄어쓰기)"), dayGroup);
    typography_->setObjectName(QStringLiteral("newsTypography"));
    typography_->setToolTip(
        tr("뉴스 그래픽 편집 칸에서 입력을 마칠 때만 바꿉니다. 바뀐 글은 칸에 보입니다. API로 보낸 글은 그대로 둡니다."));
    dayGrid->addWidget(typography_, 2, 0, 1, 4);
    warn_ = new QCheckBox(tr("출처가 없는 영상 파일을 송출하면 상태 줄에 경고"), dayGroup);
    warn_->setObjectName(QStringLiteral("newsWarnNoSource"));
    dayGrid->addWidget(warn_, 3, 0, 1, 4);
    // The choice is remembered in followToday_ because the date alone can't tell "today" from the
    // same day picked by hand. Ticking sends the word "today"; unticking pins the date then shown,
    // in ISO form. The member is set before the call, so that a refresh caused by it already sees
    // the new choice.
    connect(today_, &QCheckBox::toggled, this, [this](bool on) {
        if (refreshing_)
            return;
        followToday_ = on;
        call(QStringLiteral("NewsDate"), on ? QStringLiteral("today") : day_->date().toString(Qt::ISODate));
    });
    // While today is ticked the date is not the user's to choose, so a change of the field sends
    // nothing.
    connect(day_, &QDateEdit::dateChanged, this, [this](const QDate& day) {
        if (refreshing_ || today_->isChecked())
            return;
        call(QStringLiteral("NewsDate"), day.toString(Qt::ISODate));
    });
    // Sends an object with just the changed key, for example {"typography":true}, so the other
    // check box's setting is not part of the message.
    const auto sendSetting = [this](const QString& key) {
        return [this, key](bool on) {
            if (!refreshing_)
                call(QStringLiteral("NewsSettings"), compactJson(QJsonObject{{key, on}}));
        };
    };
    connect(typography_, &QCheckBox::toggled, this, sendSetting(QStringLiteral("typography")));
    connect(warn_, &QCheckBox::toggled, this, sendSetting(QStringLiteral("warnNoSource")));
    layout->addWidget(dayGroup);

    // The people window and the defaults.
    auto* bottom = new QHBoxLayout;
    QPushButton* people = plainButton(tr("인물 목록..."), page);
    people->setObjectName(QStringLiteral("newsPeople"));
    // Opened over this window's parent rather than over this window.
    connect(people, &QPushButton::clicked, this, [this] { NewsPeopleDialog::open(engine_, parentWidget()); });
    bottom->addWidget(people);
    bottom->addStretch();
    defaultsStatus_ = new QLabel(page);
    defaultsStatus_->setObjectName(QStringLiteral("newsDefaultsStatus"));
    defaultsStatus_->setStyleSheet(QStringLiteral("color: #6b7480;"));
    bottom->addWidget(defaultsStatus_);
    QPushButton* save = plainButton(tr("새 프로덕션의 기본값으로 저장"), page);
    save->setObjectName(QStringLiteral("newsSaveDefaults"));
    save->setToolTip(tr("테마·강조색·세이프 프로필·수어 창 크기와 모양·표기 정리를 다음 새 프로덕션에도 씁니다."));
    connect(save, &QPushButton::clicked, this, &NewsGraphicsWindow::saveDefaults);
    bottom->addWidget(save);
    layout->addLayout(bottom);
    layout->addStretch();
    return page;
}

// Builds the sign window tab. The running row counter is shared with the choice helper below, so
// the order of the statements is the order on screen.
QWidget* NewsGraphicsWindow::buildSignPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setColumnStretch(2, 1);
    int row = 0;
    grid->addWidget(rightLabel(tr("수어 입력"), page), row, 0);
    signInput_ = new QComboBox(page);
    signInput_->setObjectName(QStringLiteral("newsSignInput"));
    grid->addWidget(signInput_, row++, 1, 1, 2);
    // The signal activated comes only from a choice by the user, not from refresh filling the
    // list, so no refreshing_ test is needed. The entry with empty data sends the value "None"; a
    // real input goes as the input argument with an empty value.
    connect(signInput_, &QComboBox::activated, this, [this](int index) {
        const QString key = signInput_->itemData(index).toString();
        if (key.isEmpty())
            call(QStringLiteral("SignInput"), QStringLiteral("None"));
        else
            call(QStringLiteral("SignInput"), QString(), key);
    });
    signOn_ = new QCheckBox(tr("수어 창 켜기"), page);
    signOn_->setObjectName(QStringLiteral("newsSignOn"));
    grid->addWidget(signOn_, row++, 1, 1, 2);
    connect(signOn_, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing_)
            call(on ? QStringLiteral("SignOn") : QStringLiteral("SignOff"), QString());
    });
    // Adds one labelled row with two exclusive radio buttons and hands them back through the out
    // pointers, for refresh to use. It takes row by reference to advance it and must therefore run
    // only inside this function, while the slots inside copy the function name and value that they
    // need later.
    const auto choice = [this, page, grid, &row](const QString& label, const QString& function, const QString& left,
                                                 const QString& leftValue, const QString& right,
                                                 const QString& rightValue, QRadioButton** leftOut,
                                                 QRadioButton** rightOut) {
        grid->addWidget(rightLabel(label, page), row, 0);
        auto* group = new QButtonGroup(page);
        const std::pair<QString, QString> sides[] = {{left, leftValue}, {right, rightValue}};
        QRadioButton** outs[] = {leftOut, rightOut};
        for (int i = 0; i < 2; ++i) {
            auto* radio = new QRadioButton(sides[i].first, page);
            group->addButton(radio);
            grid->addWidget(radio, row, 1 + i);
            const QString value = sides[i].second;
            connect(radio, &QRadioButton::toggled, this, [this, function, value](bool on) {
                if (on && !refreshing_)
                    call(function, value);
            });
            *outs[i] = radio;
        }
        ++row;
    };
    choice(tr("크기"), QStringLiteral("SignSize"), tr("1/16 (480×270, 기본·권장 최소)"), QStringLiteral("16"),
           tr("1/8 (680×382, 선거·재난·담화)"), QStringLiteral("8"), &size16_, &size8_);
    choice(tr("모양"), QStringLiteral("SignShape"), tr("사각형 (기본)"), QStringLiteral("rect"), tr("원형 (같은 넓이)"),
           QStringLiteral("circle"), &shapeRect_, &shapeCircle_);
    choice(tr("자리"), QStringLiteral("SignMode"), tr("헤드라인을 줄임 (기본)"), QStringLiteral("shrink"),
           tr("헤드라인 위에"), QStringLiteral("above"), &modeShrink_, &modeAbove_);
    signNote_ = newsui::greyNote(tr("수어 창은 오른쪽 아래(세이프 영역 오른쪽 끝, 하단 기준선)에 놓입니다. 켜지면 헤드라인·자막·이름표·인용 "
                            "글이 비키고, 영상 상자는 움직이지 않습니다. 직접 지정한 크기는 API SignSize custom,x,y,w,h로."),
                         page);
    grid->addWidget(signNote_, row++, 0, 1, 3);
    grid->setRowStretch(row, 1);
    return page;
}

// Builds the guides tab: one switch for the guide lines and a check box for each entry of the
// placeholder table.
QWidget* NewsGraphicsWindow::buildGuidesPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    guides_ = new QCheckBox(tr("미리보기에 자리 안내선 (그래픽 조정기가 정한 영역)"), page);
    guides_->setObjectName(QStringLiteral("newsGuides"));
    connect(guides_, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing_)
            call(QStringLiteral("NewsGuides"), on ? QStringLiteral("On") : QStringLiteral("Off"));
    });
    layout->addWidget(guides_);
    auto* group = new QGroupBox(tr("자리 표시 (아직 없는 그래픽의 자리)"), page);
    auto* grid = new QGridLayout(group);
    int index = 0;
    for (const PlaceholderKind& kind : kPlaceholders) {
        auto* box = new QCheckBox(tr(kind.label), group);
        box->setProperty("placeholder", QString::fromLatin1(kind.key));
        // Three boxes to a row: index 4, "livecaption", lands in row 4 / 3 = 1 and column 4 % 3 =
        // 1.
        grid->addWidget(box, index / 3, index % 3);
        placeholders_.append(box);
        connect(box, &QCheckBox::toggled, this, [this] {
            if (!refreshing_)
                sendPlaceholders();
        });
        ++index;
    }
    layout->addWidget(group);
    layout->addWidget(newsui::greyNote(tr("안내선과 자리 표시는 미리보기에만 그립니다. 송출 화면은 바뀌지 않습니다."), page));
    layout->addStretch();
    return page;
}

// The way from the widgets to the engine. Here value comes before input, as most calls have no
// input, while callFunction takes them the other way round. A failure is shown with the engine's
// message under the window's title.
void NewsGraphicsWindow::call(const QString& function, const QString& value, const QString& input)
{
    const FunctionResult result = callFunction(engine_, function, input, value);
    if (!result.ok && asks_.warning)
        asks_.warning(this, windowTitle(), result.message);
}

QString NewsGraphicsWindow::contrastText() const
{
    return contrast_->text();
}

void NewsGraphicsWindow::chooseAccent()
{
    // Starts from the accent now in effect, which may be the theme's own. An invalid answer means
    // cancelled and changes nothing; red 26, green 115, blue 232 is sent as "#1A73E8".
    const QColor picked = asks_.colour(news::newsTheme(engine_).accent, this, tr("강조색"));
    if (picked.isValid())
        call(QStringLiteral("AccentSet"), picked.name(QColor::HexRgb).toUpper());
}

// Sends the whole set after any change, not the difference. With headline1 and ticker ticked the
// value is "headline1,ticker"; with none ticked it is an empty string, which stands for no
// placeholders.
void NewsGraphicsWindow::sendPlaceholders()
{
    QStringList keys;
    for (const QCheckBox* box : placeholders_) {
        if (box->isChecked())
            keys.append(box->property("placeholder").toString());
    }
    call(QStringLiteral("NewsGuidePlaceholders"), keys.join(QLatin1Char(',')));
}

void NewsGraphicsWindow::saveDefaults()
{
    const news::ProductionNews& production = newsui::production(engine_);
    QString error;
    // The defaults in use are replaced only after saving succeeded, so a failed save leaves them
    // as they were and shows the reason in the status label.
    if (news::saveDefaults(production, &error)) {
        news::setProductionDefaults(production);
        defaultsStatus_->setText(tr("기본값으로 저장했습니다."));
    } else {
        defaultsStatus_->setText(tr("저장하지 못했습니다: %1").arg(error));
    }
}

// Rewrites the widgets from the engine's state. The setters below emit the same toggled and
// dateChanged signals as a user's edit, and refreshing_ keeps those from becoming commands. An
// early return added in between would leave the flag set and mute the controls.
void NewsGraphicsWindow::refresh()
{
    refreshing_ = true;
    const news::ProductionNews& production = newsui::production(engine_);
    const news::Theme theme = news::newsTheme(engine_);

    const QList<news::Theme>& themes = news::builtinThemes();
    // Stays -1 when the production's theme is not among the built-in ones, which leaves every
    // theme button unchecked.
    qsizetype stored = -1;
    for (qsizetype i = 0; i < themes.size() && i < themeButtons_.size(); ++i) {
        if (themes.at(i).id == production.themeId)
            stored = i;
    }
    checkOnly(themeButtons_, stored);

    // The same 36 x 18 as the icon size set on the button.
    QPixmap swatch(36, 18);
    swatch.fill(theme.accent);
    {
        // The inner block ends the painter before the pixmap is copied into the icon. The
        // rectangle is one pixel smaller each way because a one pixel outline reaches one past its
        // width and height: 35 x 17 just covers 36 x 18.
        QPainter painter(&swatch);
        painter.setPen(QColor(0, 0, 0, 90));
        painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    }
    accent_->setIcon(QIcon(swatch));
    accent_->setText(news::colourText(theme.accent));
    // The production's own accent is valid only when one was chosen over the theme's, and only
    // then is there something to reset.
    accentReset_->setEnabled(production.accent.isValid());
    // Reports the two ratios with one decimal, so 7.04 reads as 7.0:1. It is information only; a
    // low ratio blocks nothing here.
    contrast_->setText(tr("강조 글자 대비: 판 위 %1:1, 카드 위 %2:1 (기준 4.5:1)")
                           .arg(QString::number(news::contrastRatio(theme.accentText, theme.surface), 'f', 1),
                                QString::number(news::contrastRatio(theme.cardAccentText, theme.card), 'f', 1)));

    checkOnly({safeOnline_, safeBroadcast_}, production.safeProfile == news::SafeProfile::Broadcast ? 1 : 0);

    // A day other than the current one can't be following today, whoever set it, so the tick is
    // dropped. When the days are equal the earlier choice stands, which keeps a hand-picked
    // current day unticked.
    const QDate day = news::newsBroadcastDay(engine_);
    if (day != QDate::currentDate())
        followToday_ = false;
    today_->setChecked(followToday_);
    day_->setDate(day);
    day_->setEnabled(!followToday_);

    typography_->setChecked(production.typography);
    warn_->setChecked(production.warnNoSource);

    const news::SignSettings& sign = production.sign;
    // Rebuilt on each refresh, since inputs may have been added, removed, renumbered or renamed.
    signInput_->clear();
    signInput_->addItem(tr("(없음)"), QString());
    for (const InputItem& input : engine_.state().inputs)
        signInput_->addItem(QStringLiteral("%1  %2").arg(engine_.numberOf(input.key)).arg(input.title),
                            input.key.toString(QUuid::WithoutBraces));
    // Must be written in the same form as the item data above, without braces, or findData misses
    // it. No sign input gives an empty key, which matches the first entry; a key that is no longer
    // in the list also falls back to that entry.
    const QString signKey = sign.input.isNull() ? QString() : sign.input.toString(QUuid::WithoutBraces);
    const int signIndex = signInput_->findData(signKey);
    signInput_->setCurrentIndex(signIndex < 0 ? 0 : signIndex);
    signOn_->setChecked(sign.on);
    signOn_->setEnabled(!sign.input.isNull());
    // A size that is neither of the two, such as a custom one, leaves both buttons unchecked
    // instead of claiming a preset.
    checkOnly({size16_, size8_},
              sign.size == news::SignSize::Sixteenth ? 0 : (sign.size == news::SignSize::Eighth ? 1 : -1));
    checkOnly({shapeRect_, shapeCircle_}, sign.shape == news::SignShape::Circle ? 1 : 0);
    checkOnly({modeShrink_, modeAbove_}, sign.mode == news::SignMode::Above ? 1 : 0);

    guides_->setChecked(production.guides);
    for (QCheckBox* box : placeholders_)
        box->setChecked(production.guidePlaceholders.contains(box->property("placeholder").toString()));
    // Cleared last, once every widget holds its new value; from here on signals count as edits
    // again.
    refreshing_ = false;
}

} // namespace tolv::ui

#include "moc_newsgraphicswindow.cpp"
