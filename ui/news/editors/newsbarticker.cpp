// The news bar editor's ticker tab: the ticker lines with their chip
// buttons and the feed and live article dialogs, mode and timing, the
// clock, the weather source and city table, what refresh shows of them, and
// the status of what the ticker sources delivered.

#include "engine/engine.h"
#include "news/bars/newsfeeds.h"
#include "news/bars/tickeritems.h"
#include "news/bars/tickerlines.h"
#include "news/bars/weather.h"
#include "news/gfxarea/newsgfxarea.h"
#include "ui/news/editorframe.h"
#include "ui/news/editors/editorcalls.h"
#include "ui/news/editors/newsbareditor.h"
#include "ui/news/editors/quoteeditor.h"
#include "ui/news/livenewspanel.h"
#include "news/feeds/tickersources.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QUrl>

namespace tolv::ui {

namespace {

// Must be the same text as the context in the QT_TRANSLATE_NOOP calls in addWeatherRow. Those
// macros only mark the words for extraction, and the lookup at run time goes through this
// constant.
const char* const kIconContext = "NewsGfxUi";

QPushButton* tabButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    // A push button inside a QDialog is autoDefault by default, so Return typed in a field could
    // press it. Switching that off leaves Return to the field that has the focus.
    button->setAutoDefault(false);
    return button;
}

QSpinBox* spinBox(int low, int high, int value, const QString& suffix, const QString& name, QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    // The range has to come before the value. A new QSpinBox runs from 0 to 99, so the ticker
    // speed's start value of 100 would be cut to 99 if it were set first.
    spin->setRange(low, high);
    spin->setValue(value);
    spin->setSuffix(suffix);
    return spin;
}

// Whether the widget or one of its children has the keyboard focus (a
// table's cell editor is its child).
bool holdsFocus(const QWidget* widget)
{
    // The focus widget is null when no widget of the application has the focus; the fields then
    // count as free and a refresh may rewrite them. isAncestorOf does not count the widget itself,
    // hence the separate comparison.
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == widget || widget->isAncestorOf(focus));
}

QString fixed4(double value)
{
    return QString::number(value, 'f', 4);
}

} // namespace

// Creates the tab's widgets and connects them, but fills in no settings; refreshTicker and
// refreshSources do that. The widget pointers are set here, so methods that may run earlier call
// editorTabs->build(TickerTab) or check isBuilt before they use one.
QWidget* NewsBarEditor::buildTickerTab(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* grid = new QGridLayout(page);
    // Rows 0 to 8 hold the widgets. The empty row 9 takes the spare height, which keeps the rest
    // packed at the top.
    grid->setRowStretch(9, 1);

    tickerItemsEdit = new QPlainTextEdit(page);
    tickerItemsEdit->setObjectName(QStringLiteral("tickerItems"));
    tickerItemsEdit->setMinimumHeight(110);
    tickerItemsEdit->setPlaceholderText(tr("한 줄에 하나: 분류|글 (예: 경제|…)\n자동 줄: 시각|{clock}  오늘|{date}  "
                                           "날씨|{weather}  뉴스|{feed:https://…}  실시간|{news:comments|max=10}"));
    grid->addWidget(tickerItemsEdit, 0, 0, 1, 4);

    auto* chips = new QHBoxLayout;
    QPushButton* addClock = tabButton(tr("+ 시각"), page);
    QPushButton* addDate = tabButton(tr("+ 날짜"), page);
    QPushButton* addWeather = tabButton(tr("+ 날씨"), page);
    QPushButton* addFeed = tabButton(tr("+ 피드…"), page);
    QPushButton* addNews = tabButton(tr("+ 실시간 기사…"), page);
    addNews->setObjectName(QStringLiteral("tickerAddNews"));
    addNews->setToolTip(tr("오늘 기사 가운데 댓글이 많은 1~10위, 또는 최신 기사를 기사 서비스에서 받아 티커에 차례로 "
                           "내보냅니다."));
    // Asked once, when the tab is built; the button does not follow a later change in
    // availability.
    addNews->setVisible(liveNewsAvailable());
    for (QPushButton* button : {addClock, addDate, addWeather, addFeed, addNews})
        chips->addWidget(button);
    chips->addStretch(1);
    grid->addLayout(chips, 1, 0, 1, 4);

    tickerModeCombo = new QComboBox(page);
    // The order counts: refreshTicker picks the entry by index, 1 for tickerMode 1 and 0 for any
    // other value, while commitTicker sends the entry's data string.
    tickerModeCombo->addItem(tr("한 항목씩 넘김"), QStringLiteral("flip"));
    tickerModeCombo->addItem(tr("흐름"), QStringLiteral("scroll"));
    // These ranges also bound what refreshTicker can show. A stored 200 seconds would appear as
    // 120, and the next commitTicker would send 120, so the range must cover what the settings may
    // hold.
    tickerSecondsSpin = spinBox(2, 120, 7, tr(" 초"), QString(), page);
    tickerSpeedSpin = spinBox(20, 140, 100, QStringLiteral(" px/s"), QString(), page);
    QPushButton* applyTicker = tabButton(tr("티커 적용"), page);
    grid->addWidget(tickerModeCombo, 2, 0);
    grid->addWidget(tickerSecondsSpin, 2, 1);
    grid->addWidget(tickerSpeedSpin, 2, 2);
    grid->addWidget(applyTicker, 2, 3);

    clockCheck = new QCheckBox(tr("시계"), page);
    clockFixedEdit = new QLineEdit(page);
    clockFixedEdit->setObjectName(QStringLiteral("clockFixed"));
    clockFixedEdit->setMaxLength(5);
    clockFixedEdit->setPlaceholderText(tr("고정 (예: 18:19)"));
    clockFormatCombo = new QComboBox(page);
    clockFormatCombo->setObjectName(QStringLiteral("clockFormat"));
    // Each entry shows one sample time, 18:19:05, in its own format and carries the format itself
    // as data for ClockFormat. An hour past noon and a single-digit second make 12-hour and
    // zero-padded forms easy to tell apart. refreshTicker rewrites the texts later in the bar's
    // language.
    for (const QString& format : news::clockFormats())
        clockFormatCombo->addItem(news::formatTickerClock(QTime(18, 19, 5), format), format);
    grid->addWidget(clockCheck, 3, 0);
    grid->addWidget(clockFixedEdit, 3, 1);
    grid->addWidget(clockFormatCombo, 3, 2, 1, 2);

    weatherSourceCombo = new QComboBox(page);
    weatherSourceCombo->setObjectName(QStringLiteral("weatherSource"));
    weatherSourceCombo->addItem(tr("날씨 직접 입력"), QStringLiteral("manual"));
    weatherSourceCombo->addItem(tr("기상청 (ZEVO 서버)"), QStringLiteral("kma"));
    weatherSourceCombo->addItem(tr("날씨 자동 (MET Norway)"), QStringLiteral("metno"));
    weatherSourceCombo->setToolTip(tr("기상청: 국내 도시는 기사 서비스를 거쳐 기상청 단기예보를 받습니다. 해외 도시나, "
                                      "그 서비스에 닿지 못하는 동안은 바로 MET Norway로 바뀝니다."));
    weatherMinutesSpin = spinBox(10, 120, 20, tr(" 분마다"), QString(), page);
    QPushButton* refreshNow = tabButton(tr("지금 새로 고침"), page);
    grid->addWidget(weatherSourceCombo, 4, 0, 1, 2);
    grid->addWidget(weatherMinutesSpin, 4, 2);
    grid->addWidget(refreshNow, 4, 3);

    // The column numbers are shared with addWeatherRow and commitWeather: 0 name, 1 icon combo, 2
    // temperature, 3 latitude, 4 longitude. Moving a column means changing all three places.
    weatherTable = new QTableWidget(0, 5, page);
    weatherTable->setObjectName(QStringLiteral("weatherTable"));
    weatherTable->setHorizontalHeaderLabels({tr("도시"), tr("날씨"), tr("기온 (°C)"), tr("위도"), tr("경도")});
    weatherTable->horizontalHeader()->setStretchLastSection(true);
    weatherTable->setMinimumHeight(90);
    weatherTable->setMaximumHeight(120);
    grid->addWidget(weatherTable, 5, 0, 1, 4);

    knownCitiesCombo = new QComboBox(page);
    knownCitiesCombo->setObjectName(QStringLiteral("knownCities"));
    // The empty data marks the blank row: addWeatherCity finds no city for it and adds a line to
    // be typed in by hand.
    knownCitiesCombo->addItem(tr("(빈 줄)"), QString());
    // Shown and written in the interface language; found by the table's name.
    for (const news::KnownCity& city : news::knownCities())
        knownCitiesCombo->addItem(news::knownCityName(city), QString::fromUtf8(city.name));
    QPushButton* addCity = tabButton(tr("도시 더하기"), page);
    QPushButton* removeCity = tabButton(tr("도시 빼기"), page);
    grid->addWidget(knownCitiesCombo, 6, 0);
    grid->addWidget(addCity, 6, 1);
    grid->addWidget(removeCity, 6, 2);

    auto* credit = new QLabel(tr("날씨 자료: 기상청 (자료: 기상청, 공공누리 제1유형), 해외·대체: 노르웨이 기상청 MET "
                                 "Norway (CC BY 4.0). 화면에는 날씨 줄만 나가고, 출처는 정보 창에 있습니다. 피드에서 "
                                 "가져온 제목은 그대로 송출되며, 헤드라인을 쓸 권리는 사용자에게 있어야 합니다."),
                              page);
    credit->setObjectName(QStringLiteral("tickerCredit"));
    credit->setWordWrap(true);
    grid->addWidget(credit, 7, 0, 1, 4);
    sourceStatusLabel = new QLabel(page);
    sourceStatusLabel->setObjectName(QStringLiteral("tickerSourceStatus"));
    sourceStatusLabel->setWordWrap(true);
    grid->addWidget(sourceStatusLabel, 8, 0, 1, 4);

    connect(addClock, &QPushButton::clicked, this,
            [this] { insertTickerLine(tr("시각") + QStringLiteral("|{clock}")); });
    connect(addDate, &QPushButton::clicked, this, [this] { insertTickerLine(tr("오늘") + QStringLiteral("|{date}")); });
    connect(addWeather, &QPushButton::clicked, this,
            [this] { insertTickerLine(tr("날씨") + QStringLiteral("|{weather}")); });
    connect(addFeed, &QPushButton::clicked, this, &NewsBarEditor::addNewsFeed);
    connect(addNews, &QPushButton::clicked, this, &NewsBarEditor::addNewsTicker);
    // activated and editingFinished come from the user's action, not from setCurrentIndex or
    // setValue, so refreshTicker can write these widgets without starting a commit.
    connect(tickerModeCombo, &QComboBox::activated, this, &NewsBarEditor::commitTicker);
    connect(tickerSecondsSpin, &QSpinBox::editingFinished, this, &NewsBarEditor::commitTicker);
    connect(tickerSpeedSpin, &QSpinBox::editingFinished, this, &NewsBarEditor::commitTicker);
    connect(applyTicker, &QPushButton::clicked, this, &NewsBarEditor::commitTicker);
    connect(clockCheck, &QCheckBox::clicked, this,
            [this](bool on) { run(QStringLiteral("ClockSet"), on ? QStringLiteral("On") : QStringLiteral("Off")); });
    connect(clockFixedEdit, &QLineEdit::editingFinished, this, [this] {
        if (updating)
            return;
        // The one field stands for two states: " 18:19 " sends "18:19" as a fixed time, and an
        // emptied field sends "On", which carries no fixed time.
        const QString text = clockFixedEdit->text().trimmed();
        run(QStringLiteral("ClockSet"), text.isEmpty() ? QStringLiteral("On") : text);
    });
    connect(clockFormatCombo, &QComboBox::activated, this,
            [this] { run(QStringLiteral("ClockFormat"), clockFormatCombo->currentData().toString()); });
    connect(weatherSourceCombo, &QComboBox::activated, this,
            [this] { run(QStringLiteral("WeatherSource"), weatherSourceCombo->currentData().toString()); });
    connect(weatherMinutesSpin, &QSpinBox::editingFinished, this, [this] {
        // Sends only the nested key that changed, for example
        // {"ticker":{"weather":{"refresh":20}}}.
        patch(QJsonObject{{QStringLiteral("ticker"),
                           QJsonObject{{QStringLiteral("weather"),
                                        QJsonObject{{QStringLiteral("refresh"), weatherMinutesSpin->value()}}}}}});
    });
    // These three and the fixed clock field report their value on editingFinished, so a typed
    // number can stand in them for a while before it is sent.
    for (QSpinBox* spin : {tickerSecondsSpin, tickerSpeedSpin, weatherMinutesSpin})
        stagedBand->watch(spin);
    stagedBand->watch(clockFixedEdit);
    connect(refreshNow, &QPushButton::clicked, this, [] {
        if (news::TickerSources* sources = news::TickerSources::instance())
            sources->refreshNow();
    });
    // itemChanged also fires when code fills a cell with setItem. Without the check on `updating`,
    // building one row would commit the table several times, half filled.
    connect(weatherTable, &QTableWidget::itemChanged, this, [this] {
        if (!updating)
            commitWeather();
    });
    connect(addCity, &QPushButton::clicked, this, &NewsBarEditor::addWeatherCity);
    connect(removeCity, &QPushButton::clicked, this, &NewsBarEditor::removeWeatherCity);
    // The connection is made only if the sources exist when the tab is built. From then on each
    // update redraws the status text alone and leaves the edit fields as they are.
    if (news::TickerSources* sources = news::TickerSources::instance())
        connect(sources, &news::TickerSources::updated, this, &NewsBarEditor::refreshSources);
    return page;
}

// --- the ticker -------------------------------------------------------------------

void NewsBarEditor::commitTicker()
{
    if (updating)
        return;
    // Makes sure the tab's widgets exist, since the lines below read them directly.
    editorTabs->build(TickerTab);
    const QString text = tickerItemsEdit->toPlainText();
    QJsonArray items;
    // Lines are trimmed and blank ones dropped, so "A|x", an empty line and " B|y " give the two
    // items "A|x" and "B|y". An empty field sends an empty array.
    for (const QString& part : text.split(QLatin1Char('\n'))) {
        const QString line = part.trimmed();
        if (!line.isEmpty())
            items.append(line);
    }
    // The four values go together whichever control started the commit. Changing the mode or the
    // seconds therefore also sends the text in the field, including lines typed but not yet
    // applied.
    const QJsonObject ticker{{QStringLiteral("items"), items},
                             {QStringLiteral("mode"), tickerModeCombo->currentData().toString()},
                             {QStringLiteral("seconds"), tickerSecondsSpin->value()},
                             {QStringLiteral("speed"), tickerSpeedSpin->value()}};
    const FunctionResult result = callForInput(engine, QStringLiteral("NewsBarSet"), inputKey,
                                               compactJson(QJsonObject{{QStringLiteral("ticker"), ticker}}));
    // A refused ticker stays in the field as typed, with the engine's
    // message, until a ticker is taken.
    if (result.ok) {
        // clear() makes the string null, which is how refreshTicker knows that no refused text is
        // being held.
        tickerRefused.clear();
        tickerError.clear();
        refresh();
    } else {
        tickerRefused = text;
        tickerError = result.message.isEmpty() ? tr("티커를 바꾸지 못했습니다.") : result.message;
        // Only the status is redrawn, to show the message. The settings did not change, and the
        // text kept in tickerRefused stops later refreshes from replacing what was typed.
        refreshSources();
    }
}

// Adds a line at the end of the field and commits the whole field. A line break goes in only where
// one is missing: "A|x" followed by the new line gives two lines, and an empty field gets no blank
// first line.
void NewsBarEditor::insertTickerLine(const QString& line)
{
    editorTabs->build(TickerTab);
    QString text = tickerItemsEdit->toPlainText();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    text += line;
    tickerItemsEdit->setPlainText(text);
    commitTicker();
}

void NewsBarEditor::addNewsFeed()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("newsFeedDialog"));
    dialog.setWindowTitle(tr("뉴스 피드 더하기"));
    auto* form = new QFormLayout(&dialog);
    auto* address = new QLineEdit(&dialog);
    address->setObjectName(QStringLiteral("feedAddress"));
    address->setPlaceholderText(QStringLiteral("https://…/rss"));
    auto* section = new QLineEdit(tr("뉴스"), &dialog);
    section->setObjectName(QStringLiteral("feedSection"));
    section->setMaxLength(6);
    auto* filter = new QLineEdit(&dialog);
    filter->setObjectName(QStringLiteral("feedFilter"));
    filter->setPlaceholderText(tr("쉼표로 낱말 (비우면 전부)"));
    QSpinBox* max = spinBox(1, 20, 5, QString(), QStringLiteral("feedMax"), &dialog);
    QSpinBox* refreshMinutes = spinBox(5, 240, 15, tr(" 분"), QStringLiteral("feedRefresh"), &dialog);
    form->addRow(tr("주소 (RSS / Atom)"), address);
    form->addRow(tr("분류"), section);
    form->addRow(tr("거르기"), filter);
    form->addRow(tr("최대 항목"), max);
    form->addRow(tr("새로 고침"), refreshMinutes);
    auto* note = new QLabel(tr("가져온 제목은 그대로 송출됩니다. 헤드라인을 쓸 권리는 사용자에게 있어야 합니다."), &dialog);
    note->setWordWrap(true);
    form->addRow(note);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // An address that is empty after trimming counts as a cancel, so no feed line without an
    // address is made.
    if (dialog.exec() != QDialog::Accepted || address->text().trimmed().isEmpty())
        return;
    // The dialog's values become a TickerItem only to be written as text by tickerLine. The text
    // field stays the one way in, so the new line passes through the same commit as a typed one.
    news::TickerItem item;
    item.kind = news::TickerKind::Feed;
    item.section = section->text().trimmed();
    item.url = address->text().trimmed();
    item.filter = filter->text().trimmed();
    item.max = max->value();
    item.refresh = refreshMinutes->value();
    insertTickerLine(news::tickerLine(item));
}

// Asks for the order, topic, count and refresh time of a live article line and adds it as text, as
// addNewsFeed does. No field is required here, so accepting the dialog as it opens already gives a
// line.
void NewsBarEditor::addNewsTicker()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("newsTickerDialog"));
    dialog.setWindowTitle(tr("실시간 기사 더하기"));
    auto* form = new QFormLayout(&dialog);
    auto* section = new QLineEdit(tr("실시간"), &dialog);
    section->setObjectName(QStringLiteral("newsSection"));
    section->setMaxLength(6);
    auto* sort = new QComboBox(&dialog);
    sort->setObjectName(QStringLiteral("newsSort"));
    sort->addItem(tr("댓글 많은 순 (1위, 2위 …)"), news::kLiveNewsComments);
    sort->addItem(tr("최신순 (시각과 함께)"), news::kLiveNewsLatest);
    auto* topic = new QComboBox(&dialog);
    topic->setObjectName(QStringLiteral("newsTopic"));
    topic->addItem(tr("전체 분야"), QString());
    for (const QString& id : news::liveNewsSections())
        topic->addItem(liveNewsSectionName(id), id);
    QSpinBox* max = spinBox(1, 10, 10, tr("개"), QStringLiteral("newsMax"), &dialog);
    auto* press = new QCheckBox(tr("제목 뒤에 언론사 이름 (권장)"), &dialog);
    press->setObjectName(QStringLiteral("newsPress"));
    press->setChecked(true);
    QSpinBox* refreshMinutes = spinBox(2, 60, 5, tr(" 분"), QStringLiteral("newsRefresh"), &dialog);
    form->addRow(tr("분류"), section);
    form->addRow(tr("정렬"), sort);
    form->addRow(tr("분야"), topic);
    form->addRow(tr("보여 줄 기사"), max);
    form->addRow(press);
    form->addRow(tr("새로 고침"), refreshMinutes);
    auto* example = new QLabel(&dialog);
    example->setObjectName(QStringLiteral("newsExample"));
    example->setWordWrap(true);
    form->addRow(example);
    auto* notice = new QLabel(tr("오늘 기사의 제목을 기사 서비스에서 받아 그대로 송출합니다. 제목은 각 언론사의 것이니 "
                                 "언론사 이름을 함께 보여 주세요."),
                              &dialog);
    notice->setWordWrap(true);
    form->addRow(notice);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);

    news::LiveArticle sample;
    sample.title = tr("한빛시, 대중교통 요금 내년까지 동결");
    sample.press = tr("한빛일보");
    sample.time = QStringLiteral("2026-11-23 08:30:00");
    // Captures the dialog's locals by reference. That holds because exec() blocks until the dialog
    // closes, so the sort and press signals arrive while the locals are alive.
    const auto showExample = [&] {
        example->setText(
            tr("예: %1").arg(news::liveNewsTickerText(sample, 1, sort->currentData().toString(), press->isChecked())));
    };
    // The signals below fire only on a change, so the first example has to be drawn by hand.
    showExample();
    connect(sort, &QComboBox::currentIndexChanged, &dialog, showExample);
    connect(press, &QCheckBox::toggled, &dialog, showExample);
    if (dialog.exec() != QDialog::Accepted)
        return;
    news::TickerItem item;
    item.kind = news::TickerKind::News;
    item.section = section->text().trimmed();
    // The order by comments is stored as an empty sort, and only the latest order is named.
    // refreshSources reads it the same way: whatever is not kLiveNewsLatest is shown as the order
    // by comments.
    item.sort = sort->currentData().toString() == news::kLiveNewsLatest ? news::kLiveNewsLatest : QString();
    item.newsSection = topic->currentData().toString();
    item.max = max->value();
    item.press = press->isChecked();
    item.refresh = refreshMinutes->value();
    insertTickerLine(news::tickerLine(item));
}

// --- the weather cities -------------------------------------------------------------

void NewsBarEditor::addWeatherRow(const QString& name, int icon, const QString& temperature,
                                  const QString& latitude, const QString& longitude)
{
    const int row = weatherTable->rowCount();
    weatherTable->insertRow(row);
    weatherTable->setItem(row, 0, new QTableWidgetItem(name));
    auto* combo = new QComboBox;
    // The count is read before the entry is added, so the four words get the icons 0, 1, 2 and 3
    // in turn. Their order here must stay that of news::WeatherIcon, because refreshTicker passes
    // the icon's number as the index.
    for (const char* word : {QT_TRANSLATE_NOOP("NewsGfxUi", "맑음"), QT_TRANSLATE_NOOP("NewsGfxUi", "구름"),
                             QT_TRANSLATE_NOOP("NewsGfxUi", "비"), QT_TRANSLATE_NOOP("NewsGfxUi", "눈")})
        combo->addItem(QCoreApplication::translate(kIconContext, word),
                       news::weatherIconId(news::WeatherIcon(combo->count())));
    combo->setCurrentIndex(std::clamp(icon, 0, 3));
    // A cell widget's change does not reach the table's itemChanged, so each combo needs its own
    // connection. activated leaves out the setCurrentIndex above, which must not commit.
    connect(combo, &QComboBox::activated, this, &NewsBarEditor::commitWeather);
    // The combo is made without a parent; the table takes ownership here and deletes it with the
    // row.
    weatherTable->setCellWidget(row, 1, combo);
    weatherTable->setItem(row, 2, new QTableWidgetItem(temperature));
    weatherTable->setItem(row, 3, new QTableWidgetItem(latitude));
    weatherTable->setItem(row, 4, new QTableWidgetItem(longitude));
}

void NewsBarEditor::addWeatherCity()
{
    editorTabs->build(TickerTab);
    // The earlier value is put back instead of plain false, so a call made while `updating` is
    // already set does not end that state too soon.
    const bool wasUpdating = updating;
    updating = true;
    const QString chosen = knownCitiesCombo->currentData().toString();
    QString name;
    QString latitude;
    QString longitude;
    for (const news::KnownCity& city : news::knownCities()) {
        if (!chosen.isEmpty() && QString::fromUtf8(city.name) == chosen) {
            name = news::knownCityName(city);
            latitude = fixed4(city.latitude);
            longitude = fixed4(city.longitude);
            break;
        }
    }
    // The icon and the 20 degrees are only starting values to be edited. With no known city
    // chosen, the name and both coordinates stay empty.
    addWeatherRow(name, 0, QStringLiteral("20"), latitude, longitude);
    updating = wasUpdating;
    // A blank row is not committed. commitWeather would skip it for having no name, and a refresh
    // that rebuilds the table from the settings would remove it before anything was typed.
    if (!name.isEmpty())
        commitWeather();
}

void NewsBarEditor::removeWeatherCity()
{
    editorTabs->build(TickerTab);
    const int row = weatherTable->currentRow();
    // currentRow is -1 when no cell is current, and then nothing is removed or sent.
    if (row < 0)
        return;
    weatherTable->removeRow(row);
    commitWeather();
}

void NewsBarEditor::commitWeather()
{
    editorTabs->build(TickerTab);
    if (updating)
        return;
    QJsonArray cities;
    for (int row = 0; row < weatherTable->rowCount(); ++row) {
        const QTableWidgetItem* nameItem = weatherTable->item(row, 0);
        // A row without a name is left out, so a new blank row can be filled in any order and
        // joins the list once it has a name.
        if (!nameItem || nameItem->text().trimmed().isEmpty())
            continue;
        QJsonArray city{nameItem->text().trimmed()};
        const auto* combo = qobject_cast<QComboBox*>(weatherTable->cellWidget(row, 1));
        city.append(combo ? combo->currentData().toString() : QStringLiteral("sun"));
        const QTableWidgetItem* temperature = weatherTable->item(row, 2);
        city.append(temperature ? temperature->text().trimmed().toInt(nullptr, 10) : 0);
        // Reads one coordinate cell. `ok` stays false for a missing cell and for text that is no
        // number, the empty text included, so the caller can tell an absent value from a real 0.
        const auto number = [this, row](int column, bool* ok) {
            const QTableWidgetItem* item = weatherTable->item(row, column);
            *ok = false;
            return item ? item->text().trimmed().toDouble(ok) : 0.0;
        };
        bool latitudeOk = false;
        bool longitudeOk = false;
        const double latitude = number(3, &latitudeOk);
        const double longitude = number(4, &longitudeOk);
        // The coordinates go in as a pair or not at all. A city with both has five elements, such
        // as ["A", icon, 20, 37.5665, 126.978]; with only a latitude typed it has three.
        if (latitudeOk && longitudeOk) {
            city.append(latitude);
            city.append(longitude);
        }
        cities.append(city);
    }
    // The whole table goes each time, so a removed city is simply absent from the array, and a
    // table without named rows sends "[]".
    run(QStringLiteral("WeatherSet"), QString::fromUtf8(QJsonDocument(cities).toJson(QJsonDocument::Compact)));
}

// --- refreshing -------------------------------------------------------------------

void NewsBarEditor::refreshTicker(const news::NewsBarSettings& bar)
{
    // The field is left alone in two cases: while it has the focus, and while it still shows the
    // text that was refused. Once a refused text has been edited and the focus is elsewhere, the
    // next refresh puts the stored lines back.
    if (!holdsFocus(tickerItemsEdit)
        && !(!tickerRefused.isNull() && tickerItemsEdit->toPlainText() == tickerRefused)) {
        QStringList lines;
        for (const news::TickerItem& item : bar.tickerItems)
            lines.append(news::tickerLine(item));
        const QString text = lines.join(QLatin1Char('\n'));
        // setPlainText resets the cursor and the undo history, so it is called only when the text
        // really differs.
        if (tickerItemsEdit->toPlainText() != text)
            tickerItemsEdit->setPlainText(text);
    }
    // The clock's examples as the bar draws them, in its own language.
    for (int i = 0; i < clockFormatCombo->count(); ++i) {
        clockFormatCombo->setItemText(
            i, news::formatTickerClock(QTime(18, 19, 5), clockFormatCombo->itemData(i).toString(), bar.language));
    }
    // findData gives -1 for a value the combo does not hold; the first entry is then shown instead
    // of an empty box. The weather source below is handled the same way.
    const int format = clockFormatCombo->findData(bar.clockFormat);
    clockFormatCombo->setCurrentIndex(format < 0 ? 0 : format);
    const int source = weatherSourceCombo->findData(news::weatherSourceId(bar.weatherSource));
    weatherSourceCombo->setCurrentIndex(source < 0 ? 0 : source);
    weatherMinutesSpin->setValue(bar.weatherRefresh);
    weatherMinutesSpin->setEnabled(bar.weatherSource == news::WeatherSource::MetNo);
    tickerModeCombo->setCurrentIndex(bar.tickerMode == 1 ? 1 : 0);
    tickerSecondsSpin->setValue(bar.tickerSeconds);
    tickerSpeedSpin->setValue(bar.tickerSpeed);
    clockCheck->setChecked(bar.clock);
    if (!clockFixedEdit->hasFocus() && clockFixedEdit->text() != bar.clockTime)
        clockFixedEdit->setText(bar.clockTime);

    // Setting the row count to 0 deletes the cells and their combos, including one in use, so the
    // table is rebuilt only without the focus. Refilling it fires itemChanged, and this method
    // does not set `updating` itself: it must be set before the call.
    if (!holdsFocus(weatherTable)) {
        weatherTable->setRowCount(0);
        for (const news::WeatherCity& city : bar.cities)
            addWeatherRow(city.name, int(city.icon), QString::number(city.temperature),
                          city.hasLocation ? fixed4(city.latitude) : QString(),
                          city.hasLocation ? fixed4(city.longitude) : QString());
    }
}

void NewsBarEditor::refreshSources()
{
    // Updates from the sources can come at any time, so the input is looked up afresh and its type
    // checked. Before the tab is built there is no label to write to.
    const InputItem* input = engine.input(inputKey);
    if (!input || input->type != InputType::NewsBar || !editorTabs->isBuilt(TickerTab))
        return;
    const news::NewsBarSettings& bar = input->newsBar;
    const news::TickerData& data = news::newsTickerData(engine);
    QStringList lines;
    if (!tickerError.isEmpty())
        lines.append(tickerError);
    if (bar.weatherSource != news::WeatherSource::Manual) {
        int places = 0;
        int received = 0;
        int old = 0;
        int kma = 0;
        int metno = 0;
        for (const news::WeatherCity& city : bar.cities) {
            // Cities without coordinates cannot be looked up and are left out of the total. With
            // four cities of which three have a location and two have data, the line reads 2 of 3.
            if (!city.hasLocation)
                continue;
            ++places;
            const news::WeatherNow now = data.weather.value(news::weatherKey(city.latitude, city.longitude));
            if (!now.ok)
                continue;
            ++received;
            // Old values are a part of the received ones, not an addition to them.
            if (now.stale)
                ++old;
            // A value from any other source still counts as received but gets no credit here, so
            // the two credits can add up to less than the received number.
            if (now.source == QLatin1String("kma"))
                ++kma;
            else if (now.source == QLatin1String("metno"))
                ++metno;
        }
        if (places > 0) {
            // tr() puts the number of places in for %n, and arg() then fills the lowest marker
            // left, %2, with the received count. A translation has to keep both markers.
            QString line = tr("자동 날씨: %n곳 중 %2곳 받음", nullptr, places).arg(received);
            if (old > 0)
                line += tr(" (%n곳은 지난 값)", nullptr, old);
            if (kma > 0)
                line += QStringLiteral(" · ") + tr("자료: 기상청 %n곳", nullptr, kma);
            if (metno > 0)
                line += QStringLiteral(" · ") + tr("MET Norway %n곳", nullptr, metno);
            lines.append(line);
        } else {
            lines.append(tr("자동 날씨: 위도·경도가 있는 도시가 없습니다."));
        }
    }
    for (const news::TickerItem& item : bar.tickerItems) {
        if (item.kind == news::TickerKind::Feed) {
            // Results are kept by address, so two lines with the same address share one result and
            // each applies its own filter and maximum to it.
            const news::FeedNow feed = data.feeds.value(item.url);
            const QString host = QUrl(item.url, QUrl::TolerantMode).host(QUrl::FullyDecoded);
            // `ok` is tested before the error because a stale feed can carry both: its older
            // titles are counted and the error follows in brackets. An error alone means nothing
            // was received, and neither means the feed is still awaited.
            if (feed.ok) {
                // Counts the titles left after this line's filter and maximum, not all that the
                // feed delivered: 30 titles with a maximum of 5 show at most 5.
                QString line
                    = tr("피드 %1: 제목 %n개", nullptr,
                         int(news::filterFeedTitles(feed.titles, item.filter, item.max).size()))
                          .arg(host);
                if (feed.stale)
                    line += tr(" (지난 값: %1)").arg(feed.error);
                lines.append(line);
            } else if (!feed.error.isEmpty()) {
                lines.append(tr("피드 %1: 받지 못함 (%2)").arg(host, feed.error));
            } else {
                lines.append(tr("피드 %1: 기다리는 중").arg(host));
            }
        } else if (item.kind == news::TickerKind::News) {
            QString name = item.sort == news::kLiveNewsLatest ? tr("실시간 기사 (최신순") : tr("실시간 기사 (댓글순");
            if (!item.newsSection.isEmpty())
                name += QStringLiteral(" · ") + liveNewsSectionName(item.newsSection);
            name += QLatin1Char(')');
            // The key is made of order and topic only. Lines that differ in maximum or press name
            // therefore read the same article list.
            const news::LiveNewsNow live = data.live.value(news::liveNewsKey(item.sort, item.newsSection));
            if (live.ok) {
                // Shows what the line can really use: a maximum of 10 with 7 articles gives 7.
                QString line = tr("%1: %n건", nullptr, std::min(item.max, int(live.articles.size()))).arg(name);
                // A stale list may come without an error, and a fixed text then names it as the
                // service's earlier list. Otherwise newsErrorText turns the stored error into
                // readable words.
                if (live.stale)
                    line += tr(" (지난 값: %1)")
                                .arg(live.error.isEmpty() ? tr("기사 서비스의 지난 목록")
                                                          : news::TickerSources::newsErrorText(live.error));
                lines.append(line);
            } else if (!live.error.isEmpty()) {
                lines.append(tr("%1: 받지 못함 (%2)").arg(name, news::TickerSources::newsErrorText(live.error)));
            } else {
                lines.append(tr("%1: 기다리는 중").arg(name));
            }
        }
    }
    const QString text = lines.join(QLatin1Char('\n'));
    if (sourceStatusLabel->text() != text)
        sourceStatusLabel->setText(text);
}

} // namespace tolv::ui
