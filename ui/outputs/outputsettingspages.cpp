/*
 * Builds two pages of the settings window: one routes the outputs and shapes the multiviews, the
 * other edits four external output records. Both copy the stored output configuration when they
 * are built, and editing touches that copy or just the widgets, not the engine. When the window is
 * accepted, a page's apply() collects the values and queues the engine work for a later pass of
 * the event loop. That work dispatches functions for routes, overlays and SRT switches and writes
 * the remaining values through storeOutputPart, limited to the parts its own page edits.
 */
#include "ui/outputs/outputsettingspages.h"

#include "audio/outputaudiochoices.h"
#include "engine/engine.h"
#include "engine/settings/outputchoices.h"
#include "outputs/externaloutput.h"
#include "render/outputframes.h"
#include "ui/kit/dialog.h"
#include "ui/kit/display.h"
#include "ui/kit/outputformats.h"
#include "ui/outputs/outputconfigstore.h"
#include "ui/outputs/outputdialogs.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tolv::ui {

namespace {

// Sixteen set bits: bit n - 1 belongs to entry n of the overlay menu, so this is also the value
// reached by ticking the sixteen entries one at a time.
constexpr quint32 kAllOverlays = 65535;

// Per row in page order: the engine's route entry, the route function (none
// for Output 1, the programme) and the output's name in "SetOutputProperty".
struct RowInfo {
    // Index into the engine's outputRoutes. It is not the row number, because the fullscreen rows
    // come first on the page: row 3 is Output2 and uses entry 1.
    int entry;
    // Null for Output1. apply() tests this before it compares sources, so that row's source is not
    // dispatched while its overlays still are.
    const char* function;
    const char* name;
};
// The order has to agree with kGridRows and kNumbers in the constructor, since the same row number
// indexes all three tables.
constexpr RowInfo kRowInfo[OutputsSettingsPage::kRows] = {
    {kFullscreenRoute1, "SetOutputFullscreen", "Fullscreen1"},
    {kFullscreenRoute2, "SetOutputFullscreen2", "Fullscreen2"},
    {0, nullptr, "Output1"},
    {1, "SetOutput2", "Output2"},
    {2, "SetOutput3", "Output3"},
    {3, "SetOutput4", "Output4"},
};
// Rows below this one are the fullscreen rows. From here on, row - kOutput1Row is the index of the
// network record: row 4 belongs to net[2].
constexpr int kOutput1Row = 2;

// Free functions have no tr() of their own, so the page's class is named by hand as the
// translation context.
QString routingTr(const char* text)
{
    return QCoreApplication::translate("tolv::ui::OutputsSettingsPage", text);
}

QLabel* boldLabel(const QString& text, QWidget* page)
{
    auto* label = new QLabel(text, page);
    QFont font = label->font();
    font.setWeight(QFont::Weight(700));
    label->setFont(font);
    return label;
}

// Made without a parent; adding it to the page's layout gives it one.
QLabel* sectionHeading(const QString& text)
{
    auto* label = new QLabel(text);
    label->setFixedSize(186, 24);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background:%1;color:white").arg(QStringLiteral("#1d6fc4")));
    return label;
}

// A checkable switch of the page: "On" on green, "Off" on grey.
void styleSwitch(QPushButton* button)
{
    // Text and colour follow from the checked state alone, so this has to run after a state
    // change. A change made under a signal blocker needs a direct call, as in
    // editOutputSettings().
    const bool on = button->isChecked();
    button->setText(on ? QStringLiteral("On") : QStringLiteral("Off"));
    button->setStyleSheet(on ? QStringLiteral("background:%1;color:white").arg(QStringLiteral("#0b6b1c"))
                             : QStringLiteral("background:#4a5058;color:white"));
}

// Made inside the page: a widget made without a parent is polished once
// more when it moves in.
QPushButton* makeSwitch(bool checked, QWidget* page)
{
    auto* button = new QPushButton(page);
    // Matched by the compact rule in the page's style sheet, which removes the padding; at 28 x 22
    // pixels the text needs the whole face.
    button->setProperty("compact", true);
    button->setCheckable(true);
    button->setChecked(checked);
    button->setFixedSize(28, 22);
    // setChecked() ran before the connection below exists, so the first look is applied by hand.
    styleSwitch(button);
    QObject::connect(button, &QPushButton::toggled, button, [button] { styleSwitch(button); });
    return button;
}

// The 76 x 42 picture of a layout's tile map; the legacy layout shows a word.
QIcon layoutIcon(int layout)
{
    QPixmap picture(76, 42);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    if (layout == 4) {
        painter.setPen(Qt::white);
        painter.drawText(picture.rect(), Qt::AlignCenter, QCoreApplication::translate("QObject", "레거시"));
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x1e, 0x22, 0x28), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(Qt::white);
        // Tile rectangles are scaled as fractions of a 72 x 38 area inside a margin of 2 pixels. A
        // tile at x 0.5 with width 0.5 spans 38 to 74 of the 76 pixels, which leaves room for the
        // outline of the 2 pixel pen.
        for (const QRectF& tile : OutputFrames::multiViewTiles(layout, false)) {
            // An empty tile would still leave a line or a dot, because the pen draws the outline
            // even without an area.
            if (tile.width() == 0 || tile.height() == 0)
                continue;
            painter.drawRect(QRectF(2 + tile.x() * 72, 2 + tile.y() * 38, tile.width() * 72, tile.height() * 38));
        }
    }
    // Ended before the pixmap is handed on, so the drawing is complete when the icon takes it.
    painter.end();
    return QIcon(picture);
}

bool hasReplayInput(const Engine& engine)
{
    const QList<InputItem>& inputs = engine.state().inputs;
    return std::any_of(inputs.cbegin(), inputs.cend(),
                       [](const InputItem& item) { return item.type == InputType::Replay; });
}

// The form without braces is used for dispatched input keys and for the multiview's cell list. The
// source combos carry the braced toString() form instead, so the two must not be mixed in a
// findData() lookup.
QString keyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

} // namespace

// --- 출력 / NDI / OMT / SRT --------------------------------------------------

OutputsSettingsPage::OutputsSettingsPage(Engine& engine, QDialog* window)
    : QWidget(window)
    , engine_(engine)
    , config_(engine.settings().outputs.config)
{
    // routes_ is the page's own copy of the live routes, in page order; kRowInfo maps a row to the
    // engine's entry.
    const OutputState& outputs = engine_.state().outputs;
    for (int row = 0; row < kRows; ++row)
        routes_[size_t(row)] = outputs.outputRoutes[size_t(kRowInfo[row].entry)];
    // A switch shows an output that is stored on or running; its copied
    // flag starts from what it shows, so an output started elsewhere is
    // neither stopped nor stored off by a confirm that did not touch it.
    for (int i = 0; i < kSrtOutputs; ++i) {
        // The baseline that apply() compares the switch with. An output stored off but running
        // gives true here and in the copied record, so an untouched switch counts as unchanged and
        // neither a start nor a stop follows.
        srtShown_[size_t(i)] = config_.net[size_t(i)].srt || outputs.srtOutputs[size_t(i)].on;
        config_.net[size_t(i)].srt = srtShown_[size_t(i)];
    }

    // The page's own buttons are small and of fixed size: their text and
    // icons take the whole face (not the dialogs' it opens).
    setStyleSheet(QStringLiteral("QPushButton[compact=\"true\"] { padding: 0px; }"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(16, 10, 16, 10);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(5);
    // No widget sits in column 9; its stretch takes the spare width and keeps the controls
    // together on the left.
    grid->setColumnStretch(9, 1);
    grid->addWidget(boldLabel(routingTr("출처"), this), 0, 2);
    grid->addWidget(boldLabel(routingTr("오버레이"), this), 0, 7);
    grid->addWidget(boldLabel(routingTr("설명"), this), 0, 8);
    grid->addWidget(boldLabel(routingTr("NDI  OMT  SRT"), this), 3, 3, 1, 4);
    // Grid row 0 holds the headings and row 3 the switch captions, so the six page rows land on 1,
    // 2 and 4 to 7.
    static constexpr int kGridRows[kRows] = {1, 2, 4, 5, 6, 7};
    static constexpr int kNumbers[kRows] = {1, 2, 1, 2, 3, 4};
    for (int row = 0; row < kRows; ++row) {
        const int at = kGridRows[row];
        const bool fullscreen = row < kOutput1Row;
        auto* number = new QLabel(QString::number(kNumbers[row]), this);
        number->setFixedSize(22, 22);
        number->setAlignment(Qt::AlignCenter);
        number->setStyleSheet(QStringLiteral("background:#1d2126;color:white;font-weight:bold"));
        grid->addWidget(number, at, 0);
        grid->addWidget(boldLabel(fullscreen ? QStringLiteral("Fullscreen") : QStringLiteral("Output"), this), at, 1);

        QComboBox* source = sourceCombo(routes_[size_t(row)]);
        source->setObjectName(QStringLiteral("source%1").arg(row));
        source->setFixedWidth(146);
        // Output 1 has no route function in kRowInfo, so its source is shown but cannot be chosen.
        // Its overlays stay editable.
        if (row == kOutput1Row) {
            source->setEnabled(false);
            source->setToolTip(routingTr("Output 1은 Program(메인 믹스)입니다"));
        }
        sources_[size_t(row)] = source;
        grid->addWidget(source, at, 2);

        if (!fullscreen) {
            const int k = row - kOutput1Row;
            // The NDI and OMT switches are built off and disabled whatever the record holds, and
            // no connection writes them back, so these controls leave the stored values in config_
            // alone.
            QPushButton* ndi = makeSwitch(false, this);
            ndi->setObjectName(QStringLiteral("ndi%1").arg(k));
            ndi->setEnabled(false);
            ndi->setToolTip(routingTr("NDI 출력은 라이선스 검토 뒤에 넣습니다"));
            QPushButton* omt = makeSwitch(false, this);
            omt->setObjectName(QStringLiteral("omt%1").arg(k));
            omt->setEnabled(false);
            omt->setToolTip(routingTr("OMT 출력은 3단계"));
            QPushButton* srt = makeSwitch(srtShown_[size_t(k)], this);
            srt->setObjectName(QStringLiteral("srt%1").arg(k));
            srt->setToolTip(routingTr("SRT 출력 켜기/끄기 (⚙에서 설정)"));
            // Changes the page's copy only; the output itself starts or stops after apply().
            // makeSwitch() has already set the initial state, so building the page does not
            // trigger this.
            connect(srt, &QPushButton::toggled, this, [this, k](bool on) { config_.net[size_t(k)].srt = on; });
            srtSwitches_[size_t(k)] = srt;
            auto* settings = new QPushButton(QStringLiteral("⚙"));
            settings->setObjectName(QStringLiteral("srtSettings%1").arg(k));
            settings->setFixedSize(24, 22);
            settings->setProperty("compact", true);
            settings->setToolTip(routingTr("출력 설정"));
            connect(settings, &QPushButton::clicked, this, [this, k] { editOutputSettings(k); });
            grid->addWidget(ndi, at, 3);
            grid->addWidget(omt, at, 4);
            grid->addWidget(srt, at, 5);
            grid->addWidget(settings, at, 6);
        }

        auto* overlay = new QPushButton(this);
        overlay->setObjectName(QStringLiteral("overlays%1").arg(row));
        overlay->setFixedWidth(112);
        overlay->setProperty("compact", true);
        // Stored before the refresh below, which finds the button through this array.
        overlays_[size_t(row)] = overlay;
        refreshOverlayButton(row);
        connect(overlay, &QPushButton::clicked, this, [this, row] { showOverlayMenu(row); });
        grid->addWidget(overlay, at, 7);

        QWidget* description = nullptr;
        if (row == 0) {
            const int display = numberOf(screenFor(engine_.settings().display.fullscreenDisplay));
            description = new QLabel(routingTr("디스플레이 %1").arg(display));
            description->setObjectName(QStringLiteral("fullscreen1Display"));
        } else if (row == 1) {
            fullscreen2Display_ = new QComboBox;
            fullscreen2Display_->setObjectName(QStringLiteral("fullscreen2Display"));
            // The item data is what goes into the configuration: -1 for none, 0 for automatic,
            // otherwise the number of a connected display. The visible text is not used for
            // storing.
            fullscreen2Display_->addItem(routingTr("없음"), -1);
            fullscreen2Display_->addItem(routingTr("자동"), 0);
            for (const Display& connected : displays())
                fullscreen2Display_->addItem(displayLabel(connected), connected.number);
            fullscreen2Display_->setCurrentIndex(std::max(0, fullscreen2Display_->findData(config_.fullscreen2.display)));
            // Long display names do not widen the page: the list shows them whole.
            fullscreen2Display_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            fullscreen2Display_->setMinimumContentsLength(18);
            fullscreen2Display_->setToolTip(
                routingTr("전체 화면 2를 띄울 디스플레이. 없음이면 전체 화면을 켜도 2는 나타나지 않습니다"));
            description = fullscreen2Display_;
        } else if (row == kOutput1Row) {
            description = new QLabel(routingTr("녹화 / 송출 / 외부 출력"));
        } else {
            description = new QLabel(routingTr("외부 출력 %1").arg(row - kOutput1Row + 1));
        }
        // A long description takes two lines rather than widening the page
        // past the settings window.
        if (auto* label = qobject_cast<QLabel*>(description))
            label->setWordWrap(true);
        grid->addWidget(description, at, 8);
    }
    page->addLayout(grid);
    page->addSpacing(6);

    // Placeholders: always disabled, no behaviour.
    page->addWidget(sectionHeading(routingTr("추가 출력")));
    auto* extra = new QGridLayout;
    extra->setColumnStretch(3, 1);
    extra->addWidget(boldLabel(QStringLiteral("NDI  OMT"), this), 0, 1, 1, 2);
    const QString extraRows[] = {QStringLiteral("Cameras / Calls / Audio Inputs"), QStringLiteral("Audio Outputs")};
    for (int i = 0; i < 2; ++i) {
        extra->addWidget(boldLabel(extraRows[i], this), i + 1, 0);
        for (int column = 1; column <= 2; ++column) {
            QPushButton* placeholder = makeSwitch(false, this);
            placeholder->setEnabled(false);
            extra->addWidget(placeholder, i + 1, column);
        }
    }
    page->addLayout(extra);
    page->addSpacing(6);

    page->addWidget(sectionHeading(routingTr("멀티뷰 레이아웃")));
    auto* views = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(routingTr("멀티뷰 %1").arg(i + 1));
        button->setObjectName(QStringLiteral("multiView%1").arg(i));
        button->setFixedSize(150, 28);
        button->setProperty("compact", true);
        connect(button, &QPushButton::clicked, this, [this, i] { selectMultiView(i); });
        multiViewButtons_[size_t(i)] = button;
        views->addWidget(button);
    }
    views->addStretch(1);
    page->addLayout(views);
    auto* layouts = new QHBoxLayout;
    const QStringList names = OutputFrames::multiViewLayoutNames();
    // Button k stands for layout number k, the value kept in the multiview record, so the order of
    // these buttons cannot be changed on its own.
    for (int k = 0; k < 5; ++k) {
        auto* button = new QPushButton;
        button->setObjectName(QStringLiteral("layout%1").arg(k));
        button->setFixedSize(86, 54);
        button->setProperty("compact", true);
        button->setIcon(layoutIcon(k));
        button->setIconSize(QSize(76, 42));
        // value() gives an empty tool tip when the list holds fewer than five names, where at()
        // would be out of range.
        button->setToolTip(names.value(k));
        connect(button, &QPushButton::clicked, this, [this, k] { chooseLayout(k); });
        layoutButtons_[size_t(k)] = button;
        layouts->addWidget(button);
    }
    layouts->addStretch(1);
    page->addLayout(layouts);
    auto* customise = new QPushButton(routingTr("레이아웃 사용자 정의"));
    customise->setObjectName(QStringLiteral("customiseLayout"));
    customise->setFixedSize(486, 28);
    connect(customise, &QPushButton::clicked, this, &OutputsSettingsPage::customiseLayout);
    page->addWidget(customise);
    page->addStretch(1);

    // Runs after both button arrays are filled, because it styles the multiview buttons and the
    // layout buttons through them.
    selectMultiView(0);
    // The page has no save button: the window's accepted signal is what leads to apply(). When the
    // window is rejected, the edited copies are simply dropped with the page.
    connect(window, &QDialog::accepted, this, &OutputsSettingsPage::apply);
}

// Items carry a data string that routeFrom() parses back: a source word, "Mix1" to "Mix16", or
// "Input:" followed by the input's key. Inputs are listed as they are when the page is built. As
// the data holds the key and not the number, a choice still means the same input if the numbering
// changes while the window is open.
QComboBox* OutputsSettingsPage::sourceCombo(const OutputRoute& route)
{
    auto* combo = new QComboBox(this);
    for (const QString& word : {QStringLiteral("Output"), QStringLiteral("Preview"), QStringLiteral("MultiView"),
                                QStringLiteral("MultiView2"), QStringLiteral("Replay")})
        combo->addItem(word, word);
    // A QComboBox creates a QStandardItemModel by default, which the cast relies on; single items
    // are disabled through it.
    auto* model = static_cast<QStandardItemModel*>(combo->model());
    // Item 4 is Replay, the fifth word added above, so this index depends on the order of that
    // list. Whether it can be chosen is decided once, when the combo is built.
    if (!hasReplayInput(engine_))
        model->item(4)->setEnabled(false);
    for (int mix = 1; mix <= 16; ++mix) {
        const QString text = QStringLiteral("Mix%1").arg(mix);
        combo->addItem(text, text);
        // Mix2 to Mix16 are listed but cannot be picked by hand. Having them in the list still
        // lets a route that already uses Mix5 be shown, since setCurrentIndex() accepts a disabled
        // item.
        if (mix >= 2)
            model->item(combo->count() - 1)->setEnabled(false);
    }
    const QList<InputItem>& inputs = engine_.state().inputs;
    for (int i = 0; i < inputs.size(); ++i) {
        const InputItem& input = inputs.at(i);
        combo->addItem(QStringLiteral("Input%1  %2").arg(i + 1).arg(input.title),
                       QStringLiteral("Input:") + input.key.toString());
    }
    // Rebuilds the data string of the route, spelled exactly as the items above were given it, so
    // that findData() can match.
    QString current;
    if (route.source == OutputSource::Mix)
        current = QStringLiteral("Mix%1").arg(route.mix);
    else if (route.source == OutputSource::Input)
        current = QStringLiteral("Input:") + route.input.toString();
    else
        current = outputs::sourceName(route.source);
    // findData() gives -1 for a route that matches no item, such as an input that has since been
    // removed; the first item, Output, is shown then.
    combo->setCurrentIndex(std::max(0, combo->findData(current)));
    return combo;
}

// Turns the chosen item back into a route. It starts from the stored route so that the overlay
// mask edited through the menu is carried along, then resets input and mix so that no value of a
// former source is left behind.
OutputRoute OutputsSettingsPage::routeFrom(const QComboBox* combo, const OutputRoute& stored)
{
    OutputRoute route = stored;
    route.input = QUuid();
    route.mix = 1;
    const QString data = combo->currentData().toString();
    if (data.startsWith(QLatin1String("Input:"))) {
        route.source = OutputSource::Input;
        // The prefix "Input:" is six characters long; the rest is the key in the braced form that
        // sourceCombo() wrote.
        route.input = QUuid::fromString(QStringView(data).mid(6));
        return route;
    }
    OutputSource source = OutputSource::Output;
    int number = 0;
    // When the text cannot be parsed, the stored source stays as it is, with input and mix already
    // reset.
    if (outputs::parseSource(data, &source, &number)) {
        route.source = source;
        // A number below 2 counts as mix 1, so the result is at least 1: a parsed 0 gives 1 and a
        // parsed 7 gives 7.
        if (source == OutputSource::Mix)
            route.mix = number < 2 ? 1 : number;
    }
    return route;
}

void OutputsSettingsPage::refreshOverlayButton(int row)
{
    const quint32 mask = routes_[size_t(row)].overlays;
    // The button tells three cases apart: 65535 is all on, 0 is all off and other masks are partly
    // on. With overlays 1 and 3 ticked the mask is 1 + 4 = 5, which is partly on.
    overlays_[size_t(row)]->setText(mask == kAllOverlays ? routingTr("모두 켬 ▾")
                                    : mask == 0          ? routingTr("모두 끔 ▾")
                                                         : routingTr("일부 켬 ▾"));
}

void OutputsSettingsPage::showOverlayMenu(int row)
{
    QPushButton* button = overlays_[size_t(row)];
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("overlayMenu"));
    // Refers to the element in routes_, not to a local, so the handlers below can hold the
    // reference. A tick changes the page's copy at once, and closing the menu does not undo it;
    // the engine hears of it through apply().
    quint32& mask = routes_[size_t(row)].overlays;
    for (int n = 1; n <= 16; ++n) {
        QAction* entry = menu.addAction(n <= 8 ? routingTr("오버레이 %1").arg(n) : routingTr("스팅어 %1").arg(n - 8));
        entry->setCheckable(true);
        // Entry n uses bit n - 1. Overlay 1 is bit 0 and overlay 8 is bit 7; stinger 1 is entry 9
        // and bit 8, stinger 8 is entry 16 and bit 15.
        entry->setChecked(mask & (1u << (n - 1)));
        // Connected after setChecked(), so setting the initial ticks does not write to the mask.
        connect(entry, &QAction::toggled, this, [this, row, n, &mask](bool on) {
            if (on)
                mask |= 1u << (n - 1);
            else
                mask &= ~(1u << (n - 1));
            refreshOverlayButton(row);
        });
    }
    menu.addSeparator();
    // This entry and the next replace the whole mask, stingers included. The ticks above need no
    // update, because triggering an entry closes the menu and the next opening builds them afresh.
    connect(menu.addAction(routingTr("모두 켜기")), &QAction::triggered, this, [this, row, &mask] {
        mask = kAllOverlays;
        refreshOverlayButton(row);
    });
    connect(menu.addAction(routingTr("모두 끄기")), &QAction::triggered, this, [this, row, &mask] {
        mask = 0;
        refreshOverlayButton(row);
    });
    // exec() returns once the menu has closed, which is why the menu can live on the stack.
    menu.exec(button->mapToGlobal(button->rect().bottomLeft()));
}

void OutputsSettingsPage::editOutputSettings(int index)
{
    // The page's dialogs are parented to its window: the settings window's
    // light pane style sheet would reach a dialog made inside the page and
    // paint its texts dark on the dark dialog.
    OutputNetDialog dialog(index, config_.net[size_t(index)], window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The accepted record replaces the whole entry, including its SRT switch. Since apply()
    // compares that switch with srtShown_, turning SRT on in the dialog has the same effect as
    // clicking the switch in the row.
    config_.net[size_t(index)] = dialog.result();
    QPushButton* srt = srtSwitches_[size_t(index)];
    {
        // The record already holds the new state, so toggled need not write it back. The blocker
        // also silences the restyling connected in makeSwitch(), hence the direct styleSwitch()
        // call below.
        const QSignalBlocker blocker(srt);
        srt->setChecked(config_.net[size_t(index)].srt);
    }
    styleSwitch(srt);
}

void OutputsSettingsPage::selectMultiView(int index)
{
    // Limited to 0 or 1, since multiView_ indexes the multiview records here, in chooseLayout()
    // and in customiseLayout().
    multiView_ = std::clamp(index, 0, 1);
    for (int i = 0; i < 2; ++i)
        multiViewButtons_[size_t(i)]->setStyleSheet(
            i == multiView_ ? QStringLiteral("background:%1;color:white").arg(QStringLiteral("#0b6b1c"))
                            : QStringLiteral("background:#2b3036;color:white"));
    // The layout buttons show the record of the selected multiview, so they are restyled on a
    // change of view as well as on a change of layout. A stored layout outside 0 to 4 highlights
    // none of them.
    const int layout = config_.multiView[size_t(multiView_)].layout;
    for (int k = 0; k < 5; ++k)
        layoutButtons_[size_t(k)]->setStyleSheet(k == layout
                                                     ? QStringLiteral("background:%1").arg(QStringLiteral("#0b6b1c"))
                                                     : QStringLiteral("background:#2b3036"));
}

void OutputsSettingsPage::chooseLayout(int layout)
{
    config_.multiView[size_t(multiView_)].layout = layout;
    // Selecting the same view again moves nothing; it is called for the restyling of the layout
    // buttons.
    selectMultiView(multiView_);
}

void OutputsSettingsPage::customiseLayout()
{
    // A reference into the page's copy. It is read to fill the dialog and written only after
    // acceptance, so cancelling leaves the record as it was.
    MultiViewConfig& view = config_.multiView[size_t(multiView_)];
    QDialog dialog(window());
    dialog.setObjectName(QStringLiteral("customiseLayoutDialog"));
    dialog.setWindowTitle(routingTr("레이아웃 사용자 정의 - 멀티뷰 %1").arg(multiView_ + 1));
    auto* form = new QFormLayout(&dialog);
    auto* position = new QComboBox;
    position->setObjectName(QStringLiteral("titlePosition"));
    // Meaning goes by position: index 0 is titles at the bottom, index 1 at the top. The code
    // after exec() reads the index back, so the items and that test have to change together.
    position->addItems({routingTr("아래"), routingTr("위")});
    position->setCurrentIndex(view.titlesBottom ? 0 : 1);
    form->addRow(routingTr("제목 위치"), position);
    auto* heading = new QComboBox;
    heading->setObjectName(QStringLiteral("headingText"));
    heading->addItems({routingTr("고정 문구 (Preview / Output)"), routingTr("입력 이름")});
    heading->setCurrentIndex(view.inputHeadings ? 1 : 0);
    form->addRow(routingTr("Preview / Output 제목"), heading);
    // The form takes ownership of the box through addRow(); the returned pointer is for reading
    // the state after exec().
    auto flag = [form](const QString& text, bool checked, const char* name) {
        auto* box = new QCheckBox(text);
        box->setObjectName(QLatin1String(name));
        box->setChecked(checked);
        form->addRow(box);
        return box;
    };
    QCheckBox* meters = flag(routingTr("Output 오디오 미터 (Master)"), view.showMeters, "showMeters");
    QCheckBox* inputsOnly = flag(routingTr("입력만 표시"), view.inputsOnly, "inputsOnly");
    QCheckBox* click = flag(routingTr("클릭으로 입력 선택"), view.clickToSelect, "clickToSelect");

    // The Preview and Output tiles are not input tiles unless inputs only.
    const int tiles = int(OutputFrames::multiViewTiles(view.layout, false).size());
    // A layout of ten tiles gives eight rows, or ten with inputs only. The stored flag decides
    // this when the dialog opens, so ticking the box inside the dialog does not add rows until it
    // is opened again. The lower bound of 0 covers layouts with fewer than two tiles.
    const int count = view.inputsOnly ? tiles : std::max(0, tiles - 2);
    const QList<InputItem>& inputs = engine_.state().inputs;
    QList<QComboBox*> rows;
    for (int n = 0; n < count; ++n) {
        auto* tile = new QComboBox;
        tile->setObjectName(QStringLiteral("tile%1").arg(n + 1));
        // Automatic is the item with empty data, and an empty string is also what the cell list
        // stores for it.
        tile->addItem(routingTr("자동 (번호 순)"), QString());
        for (int i = 0; i < inputs.size(); ++i)
            tile->addItem(QStringLiteral("%1 %2").arg(i + 1).arg(inputs.at(i).title), keyText(inputs.at(i).key));
        // value() gives an empty string when the stored list is shorter than the number of rows.
        // Such a tile shows automatic, and so does one whose key belongs to no present input.
        const QString stored = view.cellSlots.value(n);
        tile->setCurrentIndex(stored.isEmpty() ? 0 : std::max(0, tile->findData(stored)));
        form->addRow(routingTr("칸 %1").arg(n + 1), tile);
        rows.append(tile);
    }
    form->addRow(okCancelButtons(&dialog));
    if (dialog.exec() != QDialog::Accepted)
        return;
    view.titlesBottom = position->currentIndex() == 0;
    view.inputHeadings = heading->currentIndex() == 1;
    view.showMeters = meters->isChecked();
    view.inputsOnly = inputsOnly->isChecked();
    view.clickToSelect = click->isChecked();
    // Rebuilt in row order, because the position in the list is the tile: entry 0 is tile 1.
    // Automatic tiles are kept as empty strings; leaving them out would shift the later ones, so
    // automatic followed by one chosen input is stored as two entries.
    view.cellSlots.clear();
    for (const QComboBox* tile : std::as_const(rows))
        view.cellSlots.append(tile->currentData().toString());
}

// Reads the widgets now, while the page still exists, and defers the engine work. The queued
// function captures values and the engine pointer but nothing of the page, so it can run after the
// window is gone.
void OutputsSettingsPage::apply()
{
    std::array<OutputRoute, kRows> routes;
    for (int row = 0; row < kRows; ++row)
        routes[size_t(row)] = routeFrom(sources_[size_t(row)], routes_[size_t(row)]);
    OutputConfig config = config_;
    // This combo has no connection that updates config_, so its choice is fetched here.
    if (fullscreen2Display_)
        config.fullscreen2.display = fullscreen2Display_->currentData().toInt();
    // Only a switch the operator changed starts or stops its output.
    std::array<bool, kSrtOutputs> changed{};
    for (int i = 0; i < kSrtOutputs; ++i)
        changed[size_t(i)] = config.net[size_t(i)].srt != srtShown_[size_t(i)];

    Engine* engine = &engine_;
    // A zero timer fires once control is back in the event loop, after the accepted handlers have
    // finished. The engine is the context object, so the call is dropped if the engine is
    // destroyed first.
    QTimer::singleShot(0, engine, [engine, routes, config, changed] {
        const Origin origin = Origin::Operator;
        for (int row = 0; row < kRows; ++row) {
            const RowInfo& info = kRowInfo[row];
            const OutputRoute& route = routes[size_t(row)];
            // Taken from the engine when the queued work runs, not from the page's older copy, so
            // a route that already has the wanted source, mix and input is not dispatched again.
            const OutputRoute current = engine->state().outputs.outputRoutes[size_t(info.entry)];
            if (info.function
                && (route.source != current.source || route.mix != current.mix || route.input != current.input)) {
                // The key is filled in just for an input source and the mix number just for a mix;
                // for other sources both stay empty and the source name says it all.
                engine->dispatch(QLatin1String(info.function),
                                 route.source == OutputSource::Input ? keyText(route.input) : QString(),
                                 outputs::sourceName(route.source), QString(), QString(),
                                 route.source == OutputSource::Mix ? QString::number(route.mix) : QString(), origin);
            }
            // Read from the state again instead of from current, which was copied before the
            // dispatch above.
            if (route.overlays != engine->state().outputs.outputRoutes[size_t(info.entry)].overlays) {
                // The value names the output, the property and the mask in decimal: Output2 with
                // overlays 1 and 3 gives "Output2,Overlays,5".
                engine->dispatch(QStringLiteral("SetOutputProperty"), QString(),
                                 QStringLiteral("%1,Overlays,%2").arg(QLatin1String(info.name)).arg(route.overlays),
                                 QString(), QString(), QString(), origin);
            }
        }
        // Copies just the three parts this page edits. The external output page stores its own
        // part on the same accepted signal, and writing the whole configuration here would put
        // this page's older copy of it back. It comes before the SRT loop, so the new records are
        // handed over before an output is started.
        storeOutputPart(*engine, [&config](OutputConfig& into) {
            into.net = config.net;
            into.multiView = config.multiView;
            into.fullscreen2 = config.fullscreen2;
        });
        for (int i = 0; i < kSrtOutputs; ++i) {
            const bool on = config.net[size_t(i)].srt;
            // Both tests have to pass: the switch was changed on the page, and the engine is not
            // yet in the wanted state. An output switched on here but started elsewhere in the
            // meantime is skipped. When other settings changed but the switch did not, the record
            // is stored and this loop neither starts nor stops the output.
            if (!changed[size_t(i)] || on == engine->state().outputs.srtOutputs[size_t(i)].on)
                continue;
            // The output number is passed counting from zero, so "0" is Output 1.
            engine->dispatch(on ? QStringLiteral("StartSRTOutput") : QStringLiteral("StopSRTOutput"), QString(),
                             QString::number(i), QString(), QString(), QString(), origin);
        }
    });
}

// --- 외부 출력 ---------------------------------------------------------------

namespace {

QString externalTr(const char* text)
{
    return QCoreApplication::translate("tolv::ui::ExternalSettingsPage", text);
}

QComboBox* listBox(const QStringList& items, const char* name)
{
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    return box;
}

// Selects the item of that text; a text that is no item leaves the box's
// selection as it was.
void selectIfListed(QComboBox* box, const QString& text)
{
    // The match is exact, so a size or rate is found only when it is spelled just like the item.
    const int at = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0)
        box->setCurrentIndex(at);
}

// load() looks sizes up by this text: 1920 and 1080 give "1920x1080", which has to agree with the
// spelling in outputSizes() to be found.
QString sizeText(int width, int height)
{
    return QStringLiteral("%1x%2").arg(width).arg(height);
}

} // namespace

ExternalSettingsPage::ExternalSettingsPage(Engine& engine, QDialog* window)
    : QWidget(window)
    , engine_(engine)
    , config_(engine.settings().outputs.config)
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 10);

    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("externalBar"));
    // A style sheet: the settings window's pane style sheet would paint over
    // a palette.
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("QWidget#externalBar { background: %1; }").arg(theme::palette().bar.name()));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 4, 4, 4);
    for (int n = 0; n < 4; ++n) {
        auto* button = new QPushButton(n == 0 ? externalTr("외부") : externalTr("외부 %1").arg(n + 1));
        button->setObjectName(QStringLiteral("external%1").arg(n));
        button->setFixedSize(150, 30);
        // The order matters: store() writes the controls into the record that index_ still names,
        // and load() then moves index_ and refills the controls. The other way round, the edits of
        // the record being left would be lost.
        connect(button, &QPushButton::clicked, this, [this, n] {
            store();
            load(n);
        });
        buttons_[size_t(n)] = button;
        barLayout->addWidget(button);
    }
    barLayout->addStretch(1);
    page->addWidget(bar);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(90, 14, 90, 0);
    auto rowLabel = [grid](int row, const QString& text) {
        auto* label = new QLabel(text);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, 0);
    };
    auto check = [](const QString& text, const char* name) {
        auto* box = new QCheckBox(text);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    virtualDevice_ = check(externalTr("가상 출력 장치 / 스트리밍"), "virtualDevice");
    renderer_ = check(externalTr("외부 렌더러"), "renderer");
    useStreaming_ = check(externalTr("스트리밍 설정 사용"), "useStreamingSettings");
    useDisplay_ = check(externalTr("디스플레이 설정 사용"), "useDisplaySettings");
    grid->addWidget(virtualDevice_, 0, 1);
    grid->addWidget(renderer_, 0, 2);
    grid->addWidget(useStreaming_, 1, 1);
    grid->addWidget(useDisplay_, 1, 2);
    rowLabel(2, externalTr("프레임 속도 :"));
    virtualRate_ = listBox(frameRateTexts(), "virtualFrameRate");
    // updateEnabled() does not touch this box, so it stays a mere display of the frame rate that
    // load() selects.
    virtualRate_->setEnabled(false);
    rendererRate_ = listBox(frameRateTexts(), "rendererFrameRate");
    grid->addWidget(virtualRate_, 2, 1);
    grid->addWidget(rendererRate_, 2, 2);
    rowLabel(3, externalTr("출력 크기 :"));
    virtualSize_ = listBox(outputSizes(), "virtualSize");
    rendererSize_ = listBox(outputSizes(), "rendererSize");
    grid->addWidget(virtualSize_, 3, 1);
    grid->addWidget(rendererSize_, 3, 2);
    // No renderer back-end lists devices: the stored values pass through.
    rowLabel(4, externalTr("장치 :"));
    device_ = listBox({QStringLiteral("None")}, "device");
    grid->addWidget(device_, 4, 1, 1, 2);
    rowLabel(5, externalTr("포트 :"));
    port_ = listBox({QStringLiteral("Default")}, "port");
    grid->addWidget(port_, 5, 1, 1, 2);
    rowLabel(6, externalTr("오디오 장치 :"));
    audioDevice_ = listBox({QStringLiteral("None")}, "audioDevice");
    grid->addWidget(audioDevice_, 6, 1, 1, 2);
    rowLabel(7, externalTr("오디오 채널 :"));
    audioChannels_ = listBox(outputAudioChoices(), "audioChannels");
    grid->addWidget(audioChannels_, 7, 1, 1, 2);
    rowLabel(8, externalTr("알파 채널 :"));
    alpha_ = listBox({QStringLiteral("None"), QStringLiteral("Straight"), QStringLiteral("Premultiplied")}, "alpha");
    grid->addWidget(alpha_, 8, 1, 1, 2);
    rowLabel(9, externalTr("오디오 지연 :"));
    delay_ = new QSpinBox;
    delay_->setObjectName(QStringLiteral("audioDelayMs"));
    // The range is symmetric, so a negative delay can be entered as well.
    delay_->setRange(-kAudioDelayLimitMs, kAudioDelayLimitMs);
    delay_->setSuffix(externalTr(" 밀리초"));
    grid->addWidget(delay_, 9, 1, 1, 2);
    info_ = new QLabel;
    info_->setObjectName(QStringLiteral("externalInfo"));
    info_->setWordWrap(true);
    grid->addWidget(info_, 10, 1, 1, 2);
    page->addLayout(grid);
    page->addStretch(1);

    // The four boxes share one slot that works out the enabled states from scratch, so the order
    // in which they are toggled does not matter.
    for (QCheckBox* box : {virtualDevice_, renderer_, useStreaming_, useDisplay_})
        connect(box, &QCheckBox::toggled, this, &ExternalSettingsPage::updateEnabled);
    // Needs the buttons and controls above to exist, and fills them from the first record. It also
    // has to precede a store(), which would otherwise write the initial state of the controls into
    // a record.
    load(0);
    connect(window, &QDialog::accepted, this, &ExternalSettingsPage::apply);
}

QString ExternalSettingsPage::frameRateLabel(double rate)
{
    static const std::pair<double, const char*> named[] = {{59.94, "NTSC 59.94p"}, {29.97, "NTSC 29.97p"},
                                                           {50, "PAL 50p"},        {25, "PAL 25p"},
                                                           {60, "NTSC 60p"},       {30, "NTSC 30p"}};
    for (const auto& [value, text] : named) {
        // The tolerance lets a computed rate match its rounded name: 30000 / 1001 is about
        // 29.97003 and counts as 29.97, while 30 is 0.03 away and goes on to its own entry.
        if (std::abs(rate - value) < 0.01)
            return QLatin1String(text);
    }
    // Rates without a name keep their number, so 24 gives "24p". If the rate boxes have no such
    // item, load() leaves their selection alone.
    return QString::number(rate) + QLatin1Char('p');
}

// Works out the states from the four check boxes. With the renderer on and the display settings in
// use, the device, port and alpha boxes are enabled, but the renderer's rate and size stay locked
// because they follow the display settings.
void ExternalSettingsPage::updateEnabled()
{
    const bool renderer = renderer_->isChecked();
    virtualSize_->setEnabled(!useStreaming_->isChecked());
    rendererRate_->setEnabled(renderer && !useDisplay_->isChecked());
    rendererSize_->setEnabled(renderer && !useDisplay_->isChecked());
    for (QComboBox* box : {device_, port_, audioDevice_, alpha_})
        box->setEnabled(renderer);
    // The virtual device and the renderer share this choice, so either of them enables it.
    audioChannels_->setEnabled(renderer || virtualDevice_->isChecked());
}

void ExternalSettingsPage::load(int index)
{
    // Set first, because the lines below read the record through it and the next store() writes to
    // the record it names. The clamp keeps it within the four records.
    index_ = std::clamp(index, 0, 3);
    for (int n = 0; n < 4; ++n)
        buttons_[size_t(n)]->setStyleSheet(n == index_
                                               ? QStringLiteral("background:%1;color:white").arg(QStringLiteral("#7132f5"))
                                               : QStringLiteral("background:#2b3036;color:white"));
    const ExternalConfig& record = config_.external[size_t(index_)];
    const Settings& settings = engine_.settings();
    {
        // The enabled states follow once, below.
        const QSignalBlocker a(virtualDevice_), b(renderer_), c(useStreaming_), d(useDisplay_);
        virtualDevice_->setChecked(record.virtualDevice);
        renderer_->setChecked(record.renderer);
        useStreaming_->setChecked(record.useStreamingSettings);
        useDisplay_->setChecked(record.useDisplaySettings);
    }
    // Both rate boxes show the rate of the display settings. store() does not read them, so a
    // choice made there does not reach the record.
    const QString rate = frameRateLabel(settings.display.frameRate);
    selectIfListed(virtualRate_, rate);
    selectIfListed(rendererRate_, rate);
    // Comes from the page's copy, so this is the quality of the first stream as it was stored when
    // the page was built.
    const StreamQuality& quality = config_.streaming.streamSlots[0].quality;
    // With the streaming settings in use, the box shows their size instead of the record's own.
    // The record's own size stays untouched underneath, because store() skips it in that case.
    selectIfListed(virtualSize_,
                   record.useStreamingSettings ? sizeText(quality.width, quality.height) : record.virtualSize);
    const QSize master = settings.display.outputSize;
    selectIfListed(rendererSize_,
                   record.useDisplaySettings ? sizeText(master.width(), master.height()) : record.rendererSize);
    selectIfListed(alpha_, record.alpha);
    // An empty result means that the stored text fits none of the choices; Master is shown then,
    // and the next store() writes it to the record.
    const QString channels = matchAudioChoice(outputAudioChoices(), record.audioChannels);
    selectIfListed(audioChannels_, channels.isEmpty() ? QStringLiteral("Master") : channels);
    // A stored delay beyond the limit shows as a value the spin box accepts, and store() then
    // writes that value back.
    delay_->setValue(clampAudioDelayMs(record.audioDelayMs));
    // Emitted by hand because the setChecked() calls above were blocked. One signal is enough, as
    // updateEnabled() reads all four boxes itself.
    emit renderer_->toggled(renderer_->isChecked());
    // index_ counts from 0 while the text and the shared memory key count from 1: index_ 2 is
    // external output 3 and takes the key for 3.
    info_->setText(externalTr("가상 출력 장치: 외부 %1 화면과 오디오 채널의 소리를 공유 메모리 \"%2\"로 "
                              "내보냅니다(드라이버 설치 없음). 외부 렌더러(SDI/HDMI 카드)는 DeckLink·AJA 백엔드가 "
                              "아직 없어 장치 목록이 비어 있습니다.")
                       .arg(index_ + 1)
                       .arg(media::SharedMemoryExternal::keyFor(index_ + 1)));
}

// Moves the controls into the record on screen. Until this runs, edits live in the widgets alone,
// so it has to come before index_ changes and before the records are copied in apply().
void ExternalSettingsPage::store()
{
    ExternalConfig& record = config_.external[size_t(index_)];
    record.virtualDevice = virtualDevice_->isChecked();
    record.renderer = renderer_->isChecked();
    record.useStreamingSettings = useStreaming_->isChecked();
    record.useDisplaySettings = useDisplay_->isChecked();
    // While the streaming settings are in use, the box holds a derived size; storing that would
    // replace the record's own choice. The renderer's size below follows the same rule with the
    // display settings.
    if (!record.useStreamingSettings)
        record.virtualSize = virtualSize_->currentText();
    if (!record.useDisplaySettings)
        record.rendererSize = rendererSize_->currentText();
    record.alpha = alpha_->currentText();
    record.audioChannels = audioChannels_->currentText();
    record.audioDelayMs = delay_->value();
}

void ExternalSettingsPage::apply()
{
    // Only the record on screen can still have edits in the widgets; the others were stored when
    // the operator switched away from them.
    store();
    Engine* engine = &engine_;
    // Copied by value, so the queued function does not depend on the page, which may be gone when
    // it runs.
    const std::array<ExternalConfig, 4> records = config_.external;
    QTimer::singleShot(0, engine, [engine, records] {
        // Replaces the external records alone. The network, multiview and fullscreen parts in this
        // page's copy may be older than what the routing page has just stored, so they are not
        // written.
        storeOutputPart(*engine, [&records](OutputConfig& into) { into.external = records; });
    });
}

} // namespace tolv::ui

#include "moc_outputsettingspages.cpp"
