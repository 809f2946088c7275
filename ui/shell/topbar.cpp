/*
 * Draws the bar with the preset's name and save status, and places its buttons by hand. Engine
 * signals either settle the status at once (an open or a save) or just set refreshDue_, which the
 * one-second timer turns into a comparison on another thread. Both paths end in setPresetState,
 * which picks text and colour, then calls relayout for the rectangles that paintEvent draws and
 * event uses for the tooltip. watchPreset must be called to connect the engine and start the
 * timer; until then the bar shows a new, unsaved project.
 */
#include "ui/shell/topbar.h"

#include "engine/engine.h"
#include "ui/theme/panelbutton.h"
#include "ui/theme/theme.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QToolTip>

namespace tolv::ui {

namespace {

const QColor kNotSaved(0xee, 0x88, 0x0e);
const QColor kSaved(0x2e, 0xc4, 0xb6);
// Counted in ticks of the 1000 ms timer, so about 15 seconds without signalled changes.
constexpr int kWholeRefreshTicks = 15;

int advance(const QFont& font, const QString& text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

} // namespace

TopBar::TopBar(QWidget* parent)
    : QWidget(parent)
    , now_([] { return QDateTime::currentDateTimeUtc(); })
{
    fileButton = new FileMenuButton(this);
    fileMenu = new QMenu(this);
    fileMenu->setToolTipsVisible(true);
    recentMenu = new QMenu(tr("최근에 연 것"), this);
    recentMenu->setToolTipsVisible(true);

    newAction = new QAction(tr("새로 만들기"), this);
    newAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    newAction->setToolTip(tr("새 프리셋"));
    openAction = new QAction(tr("열기..."), this);
    openAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    openAction->setToolTip(tr("프리셋 열기"));
    recentAction = recentMenu->menuAction();
    lastAutosaveAction = new QAction(tr("마지막 자동 저장본 열기"), this);
    lastAutosaveAction->setToolTip(tr("마지막으로 자동 저장된 프리셋 열기"));
    saveAction = new QAction(tr("저장"), this);
    saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    saveAction->setToolTip(tr("현재 프리셋 저장"));
    saveAsAction = new QAction(tr("다른 이름으로 저장..."), this);
    saveAsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    saveAsAction->setToolTip(tr("다른 이름으로 저장"));
    bundleAction = new QAction(tr("번들로 저장"), this);
    bundleAction->setEnabled(false);
    bundleAction->setToolTip(tr("준비 중"));

    fileMenu->addAction(newAction);
    fileMenu->addAction(openAction);
    fileMenu->addAction(recentAction);
    fileMenu->addAction(lastAutosaveAction);
    fileMenu->addSeparator();
    fileMenu->addAction(saveAction);
    fileMenu->addAction(saveAsAction);
    fileMenu->addAction(bundleAction);
    // The shortcuts work while the window is active, the menu closed.
    addActions({newAction, openAction, saveAction, saveAsAction});

    undoButton = new PanelButton(QString(), this);
    undoButton->setToolTip(tr("실행 취소: 방금 닫은 입력 되살리기"));
    // Hidden explicitly, because setUndoVisible and relayout go by isHidden().
    undoButton->hide();
    displayButton = new PanelButton(tr("디스플레이"), this);
    displayButton->setToolTip(tr("전체 화면 출력 켜기/끄기"));
    pauseButton = new PanelButton(tr("입력 일시정지"), this);
    pauseButton->setToolTip(tr("재생 중인 모든 입력 일시정지"));
    modeButton = new PanelButton(tr("기본"), this);
    modeButton->setToolTip(tr("기본 모드(간단한 화면)로 전환"));
    settingsButton = new PanelButton(tr("설정"), this);
    helpButton = new PanelButton(QStringLiteral("?"), this);
    helpButton->setToolTip(tr("도움말"));

    connect(fileButton, &QAbstractButton::clicked, this, &TopBar::showFileMenu);
    connect(fileMenu, &QMenu::aboutToHide, fileButton, [this] { fileButton->setMenuOpen(false); });
    displayButton->arrow = 1;
    settingsButton->arrow = 1;
    undoButton->icon = icons::Icon::Undo;

    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &TopBar::statusTick);

    setFixedHeight(28);
    setPresetState(QString(), false, QDateTime());
}

// popup() returns at once, so the button's open look is cleared by the aboutToHide connection and
// not here.
void TopBar::showFileMenu()
{
    fileButton->setMenuOpen(true);
    fileMenu->popup(fileButton->mapToGlobal(QPoint(0, fileButton->height())));
}

// Unsaved changes win over the other cases, even without a path. A clean preset reads as opened or
// as saved some time ago, and a clean one without a path has no status. The name drops only the
// last suffix: "show.v2.xml" gives "show.v2".
void TopBar::setPresetState(const QString& path, bool dirty, const QDateTime& savedAt, bool opened)
{
    const QString name = path.isEmpty() ? tr("새 프로젝트") : QFileInfo(path).completeBaseName();
    QString status;
    QColor colour;
    if (dirty) {
        status = tr("저장 안 됨");
        colour = kNotSaved;
    } else if (!path.isEmpty() && opened) {
        status = tr("열었음 · %1").arg(QFileInfo(path).fileName());
        colour = kSaved;
    } else if (!path.isEmpty()) {
        // A savedAt in the future, as after the clock was set back, counts as 0 seconds, and so
        // does an invalid one.
        const qint64 seconds = savedAt.isValid() ? std::max<qint64>(savedAt.secsTo(now_()), 0) : 0;
        status = savedAgoText(seconds);
        colour = kSaved;
    }
    const QString tip = path.isEmpty() ? tr("아직 파일로 저장하지 않았습니다") : QDir::toNativeSeparators(path);
    // The timer leads here again and again, so equal content skips layout and repaint. The tip is
    // compared too, since files in different folders can share a name.
    if (name == presetName_ && status == statusText_ && colour == statusColour_ && tip == toolTip())
        return;
    presetName_ = name;
    statusText_ = status;
    statusColour_ = colour;
    setToolTip(tip);
    relayout();
    update();
}

// A negative x centres the display button on the bar itself.
void TopBar::setCenterX(int x)
{
    centerX_ = x;
    relayout();
}

// Buttons are set from the right edge inwards, as place() returns the left edge the next one
// starts from. At width 1000 with minimum widths, help starts at 974, settings at 878, mode at 790
// and pause at 688, while display, centred on 500, starts at 441.
void TopBar::relayout()
{
    const int w = width();
    const int h = height();
    const int buttonH = h - 4;
    auto place = [&](PanelButton* button, int right, int minimum) {
        const int bw = std::max(button->fullTextWidth(), minimum);
        button->setGeometry(right - bw, 2, bw, buttonH);
        return right - bw;
    };
    helpButton->setGeometry(w - 26, 2, 22, buttonH);
    const int settingsX = place(settingsButton, w - 26 - 4, 92);
    const int modeX = place(modeButton, settingsX - 4, 84);
    place(pauseButton, modeX - 4, 98);
    const int displayW = std::max(displayButton->fullTextWidth(), 118);
    const int centre = centerX_ < 0 ? w / 2 : centerX_;
    displayButton->setGeometry(centre - displayW / 2, 2, displayW, buttonH);
    fileButton->setGeometry(6, 2, fileButton->sizeHint().width(), buttonH);

    // The texts end before the first button on the right, leaving room for undo.
    int limit = w;
    // isHidden() is used since isVisible() is false for all children until the window shows.
    // Without the display button, the leftmost button still shown sets the limit.
    if (!displayButton->isHidden()) {
        limit = displayButton->x();
    } else {
        for (PanelButton* button : {pauseButton, modeButton, settingsButton, helpButton})
            if (!button->isHidden())
                limit = std::min(limit, button->x());
    }
    // The undo button's 26 pixels and the 10 before it, as set at the end. With display at 441 the
    // limit becomes 405, then 389 after the margin.
    if (!undoButton->isHidden())
        limit -= 36;
    limit -= 16;

    // The fonts here and for the name must match paintEvent's, or the texts are cut or leave gaps.
    const int statusAdvance = statusText_.isEmpty() ? 0 : advance(theme::uiFont(11, false), statusText_) + 2;
    const int nameX = fileButton->width() + 18;
    const int reserve = statusText_.isEmpty() ? 0 : statusAdvance + 10;
    // The name gives way first, as the status has its width reserved. With limit 389, nameX 78 and
    // a reserve of 100, the name gets at most 211 pixels; with no room left it gets 0 and is not
    // drawn.
    const int nameW = std::max(std::min(advance(theme::uiFont(12, true), presetName_) + 2, limit - nameX - reserve), 0);
    nameRect_ = nameW > 0 ? QRect(nameX, 0, nameW, h) : QRect();
    int textEnd = nameX + nameW;
    statusRect_ = QRect();
    if (!statusText_.isEmpty()) {
        const int statusX = textEnd + 10;
        const int statusW = std::max(std::min(statusAdvance, limit - statusX), 0);
        if (statusW > 0)
            statusRect_ = QRect(statusX, 0, statusW, h);
        textEnd = statusX + statusW;
    }
    undoButton->setGeometry(textEnd + 10, 2, 26, buttonH);
}

void TopBar::setUndoVisible(bool visible)
{
    // The two differ exactly when nothing needs doing: a hidden button has isHidden() true, and
    // visible false asks for just that.
    if (undoButton->isHidden() != visible)
        return;
    undoButton->setVisible(visible);
    relayout();
}

// The button names the mode a click leads to, not the current one. Qt disables an invisible
// action, so Ctrl+N stops working in basic mode too.
void TopBar::setBasicMode(bool basic)
{
    basicMode_ = basic;
    if (basic) {
        modeButton->setText(tr("고급"));
        modeButton->setToolTip(tr("고급 모드(전체 화면 구성)로 전환"));
    } else {
        modeButton->setText(tr("기본"));
        modeButton->setToolTip(tr("기본 모드(간단한 화면)로 전환"));
    }
    newAction->setVisible(!basic);
    lastAutosaveAction->setVisible(!basic);
    displayButton->setVisible(!basic);
    pauseButton->setVisible(!basic);
    relayout();
    update();
}

// Whole units, rounded down: 59 gives "just now", 3599 gives 59 minutes, 7199 gives 1 hour.
QString TopBar::savedAgoText(qint64 seconds)
{
    if (seconds < 60)
        return tr("저장됨 · 방금");
    if (seconds >= 3600)
        return tr("저장됨 · %1시간 전").arg(seconds / 3600);
    return tr("저장됨 · %1분 전").arg(seconds / 60);
}

// Meant to be called once, as a second call would add a second set of connections. For a preset
// already open, the time counts from this call.
void TopBar::watchPreset(Engine& engine)
{
    engine_ = &engine;
    savedAt_ = now_();
    // An open and a save both change the preset; only a save that went
    // through makes it read as saved.
    // An open or a save leaves the production its own baseline: it reads as
    // unchanged with no comparison (which writes the whole production, tens
    // of milliseconds for a large one), and the changes the open or save
    // signalled on the way are in that baseline.
    connect(&engine, &Engine::presetChanged, this, [this] {
        // Marks a save as an open for the moment too; the functionExecuted handler corrects that,
        // provided it runs after this one.
        savedAt_ = now_();
        opened_ = true;
        showUnchanged();
    });
    connect(&engine, &Engine::functionExecuted, this, [this](const FunctionCall& call, const FunctionResult& result) {
        if (result.ok && call.function.trimmed().compare(QLatin1String("SavePreset"), Qt::CaseInsensitive) == 0) {
            opened_ = false;
            showUnchanged();
        }
    });
    // Only a flag, so a burst of signals costs one comparison at the next tick.
    const auto due = [this] { refreshDue_ = true; };
    // The list deduces one type, so a signal with other parameters needs its own connect().
    for (auto signal : {&Engine::stateChanged, &Engine::inputsChanged, &Engine::outputsChanged,
                        &Engine::shortcutsChanged, &Engine::dataSourcesChanged, &Engine::scriptsChanged,
                        &Engine::activatorsChanged, &Engine::replayChanged, &Engine::settingsChanged})
        connect(&engine, signal, this, due);
    timer_.start();
    refreshPresetState();
}

void TopBar::refreshPresetState()
{
    if (!engine_)
        return;
    // Cleared before asking, so a change made during the comparison sets it again and leads to
    // another one.
    refreshDue_ = false;
    // The name and the time since the save move on now; whether the
    // production differs from its baseline is asked on the engine's other
    // thread (comparing writes the whole production, tens of milliseconds
    // of the frame clock's thread for a large one), and shown when no newer
    // answer or open or save came first.
    setPresetState(engine_->presetPath(), dirty_, savedAt_, opened_);
    // Numbers the request, so only the newest answer counts: if request 4 is running and a save
    // raises the counter to 5, answer 4 is dropped.
    const quint64 asked = ++dirtyAsked_;
    engine_->presetDirtyLater(this, [this, asked](bool dirty) {
        if (asked != dirtyAsked_ || !engine_)
            return;
        dirty_ = dirty;
        setPresetState(engine_->presetPath(), dirty, savedAt_, opened_);
    });
}

void TopBar::showUnchanged()
{
    if (!engine_)
        return;
    refreshDue_ = false;
    dirty_ = false;
    // Makes an answer still on its way outdated; it could otherwise show the state before the open
    // or save.
    ++dirtyAsked_;
    setPresetState(engine_->presetPath(), false, savedAt_, opened_);
}

void TopBar::statusTick()
{
    if (refreshDue_) {
        refreshPresetState();
        // Ticks that refresh here are not counted, so the whole refresh comes after 15 quiet ticks
        // in total.
        return;
    }
    // Unsignalled changes and the minutes since the save, every 15th tick.
    if (++tickCount_ % kWholeRefreshTicks == 0)
        refreshPresetState();
}

// Times already taken stay as they are, so set the clock before watchPreset, which reads it for
// savedAt_.
void TopBar::setClock(std::function<QDateTime()> now)
{
    now_ = std::move(now);
}

// Shows the tip over the name and status only; QWidget's own handling would show it anywhere on
// the bar. Passing the rectangle makes the tip vanish once the pointer leaves it.
bool TopBar::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QRect texts = nameRect_.united(statusRect_);
        if (texts.contains(help->pos()))
            QToolTip::showText(help->globalPos(), toolTip(), this, texts);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void TopBar::paintEvent(QPaintEvent*)
{
    const theme::Palette& pal = theme::palette();
    QPainter painter(this);
    painter.fillRect(rect(), pal.bar);
    // relayout leaves an empty rectangle for a text that has no room, and such a text is skipped.
    // A name that is too long loses its middle, keeping both ends readable.
    if (nameRect_.isValid()) {
        const QFont font = theme::uiFont(12, true);
        painter.setFont(font);
        painter.setPen(pal.text);
        painter.drawText(nameRect_, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetrics(font).elidedText(presetName_, Qt::ElideMiddle, nameRect_.width()));
    }
    if (statusRect_.isValid()) {
        painter.setFont(theme::uiFont(11, false));
        painter.setPen(statusColour_);
        painter.drawText(statusRect_, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, statusText_);
    }
}

// No Qt layout manages the children, so each change of width must place them anew.
void TopBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

} // namespace tolv::ui

#include "moc_topbar.cpp"
