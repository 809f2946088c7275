/*
 * Provides the user interface around quote cards and news bars: the forms that add them, their
 * type icons, their context menus and the way to their editors. A form gathers its choices into
 * one text value, a kind followed by fields separated by "|", with the settings as Base64 JSON.
 * After the input is added, afterInputAdded compares that kind with the new input's type and opens
 * the matching editor. One shared object offers the free functions through three interfaces.
 * Inputs are looked up in the engine by key, and a key without an input opens nothing.
 */
#include "ui/news/newsgfxui.h"

#include "engine/engine.h"
#include "i18n/languages.h"
#include "news/bars/barcolours.h"
#include "news/bars/bardesigns.h"
#include "news/bars/headlines.h"
#include "news/bars/newsbar.h"
#include "news/bars/newsbarjson.h"
#include "news/bars/weather.h"
#include "news/core/newslook.h"
#include "news/core/newswindows.h"
#include "news/quotes/quotemodel.h"
#include "news/quotes/quotestarters.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/parts/inputform.h"
#include "ui/news/editors/newsbareditor.h"
#include "ui/news/editors/quoteeditor.h"
#include "ui/news/newsui.h"
#include "ui/news/pickers/newsbargallery.h"
#include "ui/news/pickers/newsbarlooks.h"
#include "ui/news/pickers/newsbarpickers.h"
#include "ui/news/pickers/quotetemplatepicker.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>

namespace tolv::ui {

namespace {

// The page's layout, starting with its hint on a dark band and a gap.
QVBoxLayout* pageLayout(QWidget* page, const QString& hint, int gap)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 10, 10);
    auto* label = new QLabel(hint, page);
    label->setMinimumHeight(36);
    label->setWordWrap(true);
    label->setContentsMargins(6, 0, 6, 0);
    label->setStyleSheet(QStringLiteral("background: #0e1114; color: #e8eaed;"));
    layout->addWidget(label);
    layout->addSpacing(gap);
    return layout;
}

// A scroll area of the page without frame, its widget resized with it.
QScrollArea* pageScroll(QWidget* page, const QString& objectName)
{
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(objectName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

// Base64 keeps the JSON in one field of the value: its alphabet has no "|", so a headline such as
// "4|text" cannot be taken for a field separator. The alphabet is plain ASCII, so fromLatin1 loses
// nothing.
QString base64Json(const QJsonObject& object)
{
    return QString::fromLatin1(QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64());
}

// The add-input page of a quote card: its template by picture.
class QuoteForm final : public InputForm {
public:
    explicit QuoteForm(QWidget* parent)
        : InputForm(parent)
    {
        QVBoxLayout* layout = pageLayout(
            this, tr("인용할 모양을 고르세요. 글·형광·출처는 추가하면 열리는 인용 편집 창에서 넣습니다."), 6);
        QScrollArea* scroll = pageScroll(this, QStringLiteral("quoteTemplateScroll"));
        picker = new QuoteTemplatePicker(scroll, QSize(176, 99));
        scroll->setWidget(picker);
        layout->addWidget(scroll, 1);
        // Both signals are passed on as changed; the form stores no choice of its own, and
        // addInputValue asks the picker for the current template.
        connect(picker, &QuoteTemplatePicker::picked, this, &InputForm::changed);
        connect(picker, &QuoteTemplatePicker::activated, this, &InputForm::changed);
        auto* note = new QLabel(tr("화면 전체로도, 화면 구성 상자 안에도 넣을 수 있습니다. 상자 안에서는 상자 크기에 "
                                   "맞춰 다시 배치하고 줄이지 않습니다."),
                                this);
        note->setWordWrap(true);
        layout->addWidget(note);
    }

    // The class has no Q_OBJECT, so the inherited tr would look texts up under the base class.
    // This one hides it and names the form's own translation context.
    static QString tr(const char* text) { return QCoreApplication::translate("tolv::ui::QuoteForm", text); }

    // Gives "Quote|Template=" and the template's id, then "|Json=" with the starter. A template
    // whose starter is empty gets no Json field at all.
    QString addInputValue() const override
    {
        const news::QuoteTemplate t = picker->currentTemplate();
        QString value = QStringLiteral("Quote|Template=") + news::quoteTemplateId(t);
        const QJsonObject starter = news::quoteTemplateStarter(t);
        if (!starter.isEmpty())
            value += QStringLiteral("|Json=") + base64Json(starter);
        return value;
    }

    // A text that does not parse as a template leaves the picker's choice as it is; t is read only
    // after a successful parse.
    void setValue(const QString& text) override
    {
        news::QuoteTemplate t;
        if (news::parseQuoteTemplate(text, &t))
            picker->setCurrent(t);
    }

private:
    QuoteTemplatePicker* picker = nullptr;
};

// The add-input page of a news bar: its parts, look and pasted headlines.
class NewsBarForm final : public InputForm {
public:
    // The controls are views of working: it is filled from the saved default design first, the
    // handlers change it, and syncLook writes it back to the controls. The handlers are connected
    // after all the widgets they use have been created, except paste, which syncLook does not
    // touch.
    explicit NewsBarForm(QWidget* parent)
        : InputForm(parent)
    {
        QVBoxLayout* layout = pageLayout(
            this, tr("상단 띠(주제 태그)·헤드라인·티커를 한 입력으로 둡니다. 오버레이 채널 하나에 올려 두고 씁니다."),
            10);
        auto* partsRow = new QHBoxLayout;
        top = new QCheckBox(tr("상단 띠"), this);
        headline = new QCheckBox(tr("헤드라인"), this);
        ticker = new QCheckBox(tr("티커·시계"), this);
        for (QCheckBox* box : {top, headline, ticker}) {
            // Set before toggled is connected, so that syncLook does not run while the pickers are
            // still null.
            box->setChecked(true);
            partsRow->addWidget(box);
        }
        partsRow->addStretch(1);
        layout->addLayout(partsRow);
        layout->addSpacing(4);

        // Only the look comes from the saved design; the language follows the interface, and the
        // parts follow the check boxes.
        const news::BarDesign design = newsbarlooks::savedDefault();
        working.language = news::newsBarLanguage(i18n::current());
        working.style = design.style;
        working.placement = design.placement;
        working.row = design.row;
        working.colours = design.colours;

        placement = new QComboBox(this);
        placement->setObjectName(QStringLiteral("newsBarFormPlacement"));
        placement->addItem(tr("하단 큰 박스"), QStringLiteral("bottom"));
        placement->addItem(tr("티커 붙임 (전체 폭)"), QStringLiteral("attached"));
        placement->addItem(tr("왼쪽 위 태그"), QStringLiteral("tag"));
        palette = new QComboBox(this);
        palette->setObjectName(QStringLiteral("newsBarFormPalette"));
        palette->setIconSize(QSize(42, 22));
        const news::Theme navy = news::builtinTheme(QStringLiteral("navy"));
        QStringList ids{QStringLiteral("theme")};
        ids += news::barPaletteIds();
        for (const QString& id : std::as_const(ids))
            palette->addItem(newsBarPaletteSwatch(id, navy, QSize(42, 22)), news::barPaletteName(id), id);
        // The entry for own colours has an empty id. The handler below takes this as "no palette",
        // so choosing it leaves working.colours unchanged.
        palette->addItem(tr("내 색"), QString());
        rowPicker = new NewsBarRowPicker(QSize(144, 81), this);

        auto* lookRow = new QHBoxLayout;
        auto* left = new QVBoxLayout;
        left->addWidget(new QLabel(tr("헤드라인 자리:"), this));
        left->addWidget(placement);
        left->addWidget(new QLabel(tr("색:"), this));
        left->addWidget(palette);
        left->addStretch(1);
        lookRow->addLayout(left);
        lookRow->addSpacing(12);
        auto* middle = new QVBoxLayout;
        middle->addWidget(new QLabel(tr("위치:"), this));
        middle->addWidget(rowPicker);
        lookRow->addLayout(middle);
        lookRow->addStretch(1);
        layout->addLayout(lookRow);

        layout->addWidget(new QLabel(tr("템플릿 (색과 위치를 따라 그린 모습):"), this));
        QScrollArea* scroll = pageScroll(this, QStringLiteral("newsBarFormGallery"));
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setMinimumHeight(250);
        gallery = new NewsBarGallery(4, QSize(144, 81), scroll);
        scroll->setWidget(gallery);
        layout->addWidget(scroll, 3);

        // activated fires only when the user chooses an entry, not on setCurrentIndex. This lets
        // syncLook set both combo boxes without calling these handlers again; currentIndexChanged
        // would re-enter it.
        connect(placement, &QComboBox::activated, this, [this] {
            news::parsePlacement(placement->currentData().toString(), &working.placement);
            syncLook();
        });
        connect(palette, &QComboBox::activated, this, [this] {
            const QString id = palette->currentData().toString();
            if (!id.isEmpty())
                news::barPaletteColours(id, &working.colours);
            syncLook();
        });
        // Rows belong to the attached placement, so choosing one also switches the placement, and
        // syncLook then moves the placement box to "attached".
        connect(rowPicker, &NewsBarRowPicker::rowChosen, this, [this](news::AttachRow row) {
            working.placement = news::HeadlinePlacement::Attached;
            working.row = row;
            syncLook();
        });
        // The design is read into a separate value, so one that fails to parse leaves working
        // untouched. The parts are not taken from the design: syncLook sets them again from the
        // check boxes.
        connect(gallery, &NewsBarGallery::designChosen, this, [this](const QJsonObject& design) {
            news::NewsBarSettings read;
            if (news::newsBarFromJson(design, &read, working, nullptr))
                working = read;
            syncLook();
        });
        for (QCheckBox* box : {top, headline, ticker}) {
            connect(box, &QCheckBox::toggled, this, [this] {
                emit changed();
                syncLook();
            });
        }

        layout->addWidget(new QLabel(tr("헤드라인 (선택, 한 줄에 하나):"), this));
        paste = new QPlainTextEdit(this);
        paste->setObjectName(QStringLiteral("newsBarPaste"));
        paste->setPlaceholderText(tr("4|글 = 순위 4\n@이름|발언 = 인용형\n!|글 = 속보"));
        layout->addWidget(paste, 1);
        // The first call selects the entries that match the saved design and gives the row picker
        // and the gallery their first base.
        syncLook();
    }

    static QString tr(const char* text) { return QCoreApplication::translate("tolv::ui::NewsBarForm", text); }

    // Builds the bar in layers, and the order matters because insert replaces a key that exists:
    // the starter first, then the parts, the chosen design over both, and the pasted headlines
    // last.
    QString addInputValue() const override
    {
        QJsonArray items;
        const QStringList lines = paste->toPlainText().split(QLatin1Char('\n'));
        // Each line is trimmed and blank ones are dropped, so "A", an empty line and "  B " give
        // the two items "A" and "B". Marks such as "4|" or "!|" stay in the text. An empty paste
        // gives an empty array, which replaces any items of the starter.
        for (const QString& line : lines) {
            const QString trimmed = line.trimmed();
            if (!trimmed.isEmpty())
                items.append(trimmed);
        }
        QJsonObject object = starter();
        object.insert(QStringLiteral("parts"), QJsonObject{{QStringLiteral("top"), top->isChecked()},
                                                          {QStringLiteral("headline"), headline->isChecked()},
                                                          {QStringLiteral("ticker"), ticker->isChecked()}});
        const QJsonObject design = news::barDesignToJson(news::barDesignOf(working, true));
        for (auto it = design.begin(); it != design.end(); ++it)
            object.insert(it.key(), it.value());
        object.insert(QStringLiteral("items"), items);
        return QStringLiteral("NewsBar|Json=") + base64Json(object);
    }

    // Takes headline lines as they would be pasted, not the "NewsBar|Json=" value that
    // addInputValue returns.
    void setValue(const QString& text) override { paste->setPlainText(text); }

private:
    // The starter of a new bar with its words in the interface language:
    // the ticker's labels, the starter cities' names where the catalogue
    // has them and the bar's own language (its weather words and dates), all
    // written into the production, so that the bar draws the same under any
    // interface language later.
    QJsonObject starter() const
    {
        // QJsonObject hands out copies of nested values, so each changed level must be inserted
        // again, from the inside out: cities into weather, weather into ticker, ticker into the
        // object. Leaving out one insert would lose the changes below it.
        QJsonObject object = news::newsBarStarter();
        QJsonObject ticker = object.value(QStringLiteral("ticker")).toObject();
        // Only the label before "|" is translated; the placeholder in braces is written as it
        // stands.
        ticker.insert(QStringLiteral("items"), QJsonArray{tr("시각") + QStringLiteral("|{clock}"),
                                                          tr("오늘") + QStringLiteral("|{date}"),
                                                          tr("날씨") + QStringLiteral("|{weather}")});
        QJsonObject weather = ticker.value(QStringLiteral("weather")).toObject();
        QJsonArray cities;
        // A city is an array with its name first. Only that name is exchanged, when it equals a
        // known city's built-in name; the other elements, and cities not in the list, stay as they
        // are.
        for (const QJsonValue& value : weather.value(QStringLiteral("cities")).toArray()) {
            QJsonArray city = value.toArray();
            for (const news::KnownCity& known : news::knownCities()) {
                if (city.at(0).toString() == QString::fromUtf8(known.name))
                    city.replace(0, news::knownCityName(known));
            }
            cities.append(city);
        }
        weather.insert(QStringLiteral("cities"), cities);
        ticker.insert(QStringLiteral("weather"), weather);
        object.insert(QStringLiteral("ticker"), ticker);
        // Without a language for the interface the key is not written, and the object keeps what
        // the starter has.
        if (!working.language.isEmpty())
            object.insert(QStringLiteral("language"), working.language);
        return object;
    }

    // The look handlers all end here: it reads the parts from the check boxes, selects the entries
    // that fit working, redraws both pickers from it and reports the change. Code that changes
    // working must call it, or the controls and previews show the old look.
    void syncLook()
    {
        working.partTop = top->isChecked();
        working.partHeadline = headline->isChecked();
        working.partTicker = ticker->isChecked();
        const news::Theme theme = news::builtinTheme(QStringLiteral("navy"));
        // findData gives -1 for an id the box does not list; the first entry is then shown, but
        // working keeps its value, and that is what addInputValue writes.
        const int place = placement->findData(news::placementId(working.placement));
        placement->setCurrentIndex(place < 0 ? 0 : place);
        const int colours = palette->findData(news::barPaletteOf(working.colours));
        palette->setCurrentIndex(colours < 0 ? 0 : colours);
        rowPicker->setBase(working, theme);
        gallery->setBase(working, theme);
        emit changed();
    }

    QCheckBox* top = nullptr;
    QCheckBox* headline = nullptr;
    QCheckBox* ticker = nullptr;
    QComboBox* placement = nullptr;
    QComboBox* palette = nullptr;
    NewsBarRowPicker* rowPicker = nullptr;
    NewsBarGallery* gallery = nullptr;
    QPlainTextEdit* paste = nullptr;
    // The look being put together. The parts in it are copies of the check boxes as of the last
    // syncLook, and the pasted headlines are not kept here.
    news::NewsBarSettings working;
};

} // namespace

namespace newsgfxui {

namespace {

// Holds no state: each method only forwards to the free function of the same name, so one object
// can serve all three interfaces.
class Editors final : public NewsContentEditors, public NewsInputMenu, public NewsInputAdded {
public:
    bool hasContentEditor(const Engine& engine, const QUuid& key) const override
    {
        // The newsgfxui:: prefix is needed here and in the methods below: the bare name would find
        // the method itself, which would then call itself without end.
        return newsgfxui::hasContentEditor(engine, key);
    }
    bool openContentEditor(Engine& engine, const QUuid& key, QWidget* parent) override
    {
        return newsgfxui::openContentEditor(engine, key, parent);
    }
    QMenu* inputMenu(QWidget* parent, Engine& engine, const InputItem& input) override
    {
        return newsgfxui::inputMenu(parent, engine, input);
    }
    void afterInputAdded(Engine& engine, const QString& value, QWidget* parent) override
    {
        newsgfxui::afterInputAdded(engine, value, parent);
    }
};

// Built on first use and kept until the program ends, so the references handed out by the
// accessors at the end stay valid.
Editors& editors()
{
    static Editors one;
    return one;
}

// The context must be the same as in the QT_TRANSLATE_NOOP marks of inputMenu, or the marked texts
// would not be found in the catalogue.
QString menuText(const char* text)
{
    return QCoreApplication::translate("NewsGfxUi", text);
}

} // namespace

// Draws on a transparent 24 x 24 image. The news bar is an outlined box at y 12.5 to 18.5 with a
// filled strip below it and a small tag above; the quote is a speech bubble with two dots.
QImage typeIcon(bool newsBar, const QColor& colour)
{
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    if (newsBar) {
        painter.drawRoundedRect(QRectF(2.5, 12.5, 19, 6), 1.5, 1.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRect(QRectF(2.5, 20, 19, 2.5));
        painter.drawRoundedRect(QRectF(2.5, 4, 8, 4), 1, 1);
    } else {
        painter.drawRoundedRect(QRectF(3, 4, 18, 14), 3, 3);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(6.7, 7.7, 3.6, 3.6));
        painter.drawEllipse(QRectF(11.7, 7.7, 3.6, 3.6));
        // The tail starts on the bubble's lower edge at y 18 (4 + 14) and points down to 21.5, so
        // the two shapes join.
        const QPointF tail[] = {{7, 18}, {6, 21.5}, {11, 18}};
        painter.drawPolygon(tail, 3);
    }
    return image;
}

InputForm* createQuoteForm(QWidget* parent)
{
    return new QuoteForm(parent);
}

InputForm* createNewsBarForm(QWidget* parent)
{
    return new NewsBarForm(parent);
}

// Builds a new menu for each call; without a parent the caller has to delete it. The check marks
// show the input as it was at this moment and do not follow later changes. The engine is captured
// by reference and must outlive the menu.
QMenu* inputMenu(QWidget* parent, Engine& engine, const InputItem& input)
{
    auto* menu = new QMenu(parent);
    // The actions run later, when the input reference may no longer be valid, so they capture
    // copies of the key. The QPointer turns null if the window is destroyed before then.
    const QUuid uuid = input.key;
    const QString key = input.key.toString(QUuid::WithoutBraces);
    QPointer<QWidget> window = parent ? parent->window() : nullptr;
    // checked below 0 makes a plain entry, 0 an unticked and 1 a ticked one. A click only calls
    // the function with the key and the value; the new state of the tick is not passed on.
    const auto entry = [&](const char* text, const QString& function, const QString& value, int checked) {
        QAction* action = menu->addAction(menuText(text));
        if (checked >= 0) {
            action->setCheckable(true);
            action->setChecked(checked > 0);
        }
        QObject::connect(action, &QAction::triggered, menu,
                         [&engine, key, function, value] { callFunction(engine, function, key, value); });
    };
    // The quote entries return early; an input of any other type gets the news bar entries below.
    if (input.type == InputType::Quote) {
        QObject::connect(menu->addAction(menuText("인용 편집...")), &QAction::triggered, menu,
                         [&engine, uuid, window] { QuoteEditor::openFor(engine, uuid, window); });
        menu->addSeparator();
        entry(QT_TRANSLATE_NOOP("NewsGfxUi", "다음 단계"), QStringLiteral("QuoteNext"), QString(), -1);
        entry(QT_TRANSLATE_NOOP("NewsGfxUi", "이전 단계"), QStringLiteral("QuotePrev"), QString(), -1);
        entry(QT_TRANSLATE_NOOP("NewsGfxUi", "처음으로"), QStringLiteral("QuoteStep"), QStringLiteral("first"), -1);
        entry(QT_TRANSLATE_NOOP("NewsGfxUi", "자동 넘김"), QStringLiteral("QuoteAuto"), QString(), input.quote.autoPage ? 1 : 0);
        return menu;
    }
    QObject::connect(menu->addAction(menuText("뉴스 바 편집...")), &QAction::triggered, menu,
                     [&engine, uuid, window] { openContentEditor(engine, uuid, window); });
    menu->addSeparator();
    entry(QT_TRANSLATE_NOOP("NewsGfxUi", "다음 헤드라인"), QStringLiteral("HeadlineNext"), QString(), -1);
    entry(QT_TRANSLATE_NOOP("NewsGfxUi", "이전 헤드라인"), QStringLiteral("HeadlinePrevious"), QString(), -1);
    entry(QT_TRANSLATE_NOOP("NewsGfxUi", "헤드라인 보이기"), QStringLiteral("HeadlineInOut"), QString(), input.newsBar.headlineIn ? 1 : 0);
    entry(QT_TRANSLATE_NOOP("NewsGfxUi", "속보"), QStringLiteral("HeadlineBreakingOnOff"), QString(), input.newsBar.breaking ? 1 : 0);
    entry(QT_TRANSLATE_NOOP("NewsGfxUi", "티커 보이기"), QStringLiteral("TickerOnOff"), QString(), input.newsBar.partTicker ? 1 : 0);
    return menu;
}

// Expects to run right after the add, as it takes the input from lastAddedKey. Type and kind must
// both fit: "Quote|Template=..." gives the kind "Quote", compared without regard to case, and
// opens the quote editor only if the last added input is a quote. In all other cases nothing
// opens.
void afterInputAdded(Engine& engine, const QString& value, QWidget* parent)
{
    const QString kind = value.section(QLatin1Char('|'), 0, 0).trimmed();
    const InputItem* input = engine.input(engine.lastAddedKey());
    if (!input)
        return;
    if (input->type == InputType::Quote && kind.compare(QLatin1String("Quote"), Qt::CaseInsensitive) == 0)
        QuoteEditor::openFor(engine, input->key, parent);
    else if (input->type == InputType::NewsBar && kind.compare(QLatin1String("NewsBar"), Qt::CaseInsensitive) == 0)
        openContentEditor(engine, input->key, parent);
}

bool hasContentEditor(const Engine& engine, const QUuid& key)
{
    const InputItem* input = engine.input(key);
    return input && (input->type == InputType::Quote || input->type == InputType::NewsBar);
}

// True means that the input's type has an editor and openFor was called; an unknown key or another
// type gives false. The dialog gets the top-level window as its parent, not the widget that was
// clicked.
bool openContentEditor(Engine& engine, const QUuid& key, QWidget* widget)
{
    const InputItem* input = engine.input(key);
    if (!input)
        return false;
    QWidget* parent = widget ? widget->window() : nullptr;
    if (input->type == InputType::Quote) {
        addInputSettingsButton(QuoteEditor::openFor(engine, key, parent), key);
        return true;
    }
    if (input->type == InputType::NewsBar) {
        addInputSettingsButton(NewsBarEditor::openFor(engine, key, parent), key);
        return true;
    }
    return false;
}

// Can be called again for the same dialog: the object name shows that the button is already there.
// A null dialog is ignored, so the result of openFor can be passed in directly.
void addInputSettingsButton(QDialog* dialog, const QUuid& key)
{
    const QString name = QStringLiteral("inputSettingsButton");
    if (!dialog || dialog->findChild<QPushButton*>(name))
        return;
    auto* button = new QPushButton(QCoreApplication::translate("NewsGfxUi", "입력 설정..."), dialog);
    button->setObjectName(name);
    // Push buttons in a QDialog are auto-default, so Enter could otherwise press this one while a
    // field is being edited.
    button->setAutoDefault(false);
    button->setToolTip(QCoreApplication::translate("NewsGfxUi", "이 입력의 일반 설정 (이름, 색, 위치, 레이어 …)"));
    // The dialog is also the connection's context, so the captured pointer is not used after the
    // dialog is gone.
    QObject::connect(button, &QPushButton::clicked, dialog, [key, dialog] { openInputSettings(key, dialog); });
    auto* layout = qobject_cast<QBoxLayout*>(dialog->layout());
    if (!layout)
        return;
    // Searches from the bottom for the last nested box layout, where dialogs usually have their
    // button row, and puts the button at its start. Items that are widgets or spacers have no
    // layout and are passed over, as is a grid. Without such a row the button goes below
    // everything else.
    for (int index = layout->count() - 1; index >= 0; --index) {
        if (auto* row = qobject_cast<QBoxLayout*>(layout->itemAt(index)->layout())) {
            row->insertWidget(0, button, 0, Qt::AlignRight);
            return;
        }
    }
    layout->addWidget(button);
}

// The opener is set elsewhere and may be empty, and calling an empty one would fail; false tells
// the caller that nothing was opened.
bool openInputSettings(const QUuid& key, QWidget* parent)
{
    const InputSettingsOpener& open = inputSettingsOpener();
    if (!open)
        return false;
    open(key, parent);
    return true;
}

// This and the two accessors below return the same object, each as a different interface.
NewsContentEditors& contentEditors()
{
    return editors();
}

NewsInputMenu& inputMenus()
{
    return editors();
}

NewsInputAdded& inputAdded()
{
    return editors();
}

} // namespace newsgfxui
} // namespace tolv::ui
