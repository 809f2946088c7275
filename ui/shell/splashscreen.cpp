/*
 * Shows a start-up card that paints itself while the main thread is busy loading. The constructor
 * shows it at once, showStep then updates text and progress, and finish closes it and brings the
 * main window forward. Because no event loop need be running yet, each step repaints directly and
 * then handles pending events without user input. An application-wide event filter hides the card
 * when a dialog window opens, and it stays hidden until resume is called.
 */
#include "ui/shell/splashscreen.h"

#include "engine/clock.h"
#include "ui/kit/display.h"
#include "ui/theme/brand.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>
#include <QTimer>

namespace tolv::ui {

namespace {

// paintEvent places its parts by fixed coordinates within this size; its bottom strip, for one,
// starts at 248 and is 52 high, which makes 300. Change them together.
constexpr int kWidth = 520;
constexpr int kHeight = 300;
constexpr qint64 kMinimumShownMs = 900;

QColor white(int alpha)
{
    return QColor(255, 255, 255, alpha);
}

} // namespace

bool SplashScreen::wanted(bool benchmark)
{
    if (benchmark)
        return false;
    bool isNumber = false;
    // Only a value that parses as the number 1 turns the splash off; "0", "true" or an unset
    // variable leave it on.
    if (qEnvironmentVariableIntValue("ZEVO_NO_SPLASH", &isNumber) == 1 && isNumber)
        return false;
    return hasDisplay();
}

// Needs a running QApplication. A null clock is replaced by a steady one, so clock_ can be used
// without a check.
SplashScreen::SplashScreen(const QString& version, std::shared_ptr<const Clock> clock)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
    , versionText_(version)
    , message_(tr("시작하는 중…"))
    , clock_(clock ? std::move(clock) : std::make_shared<SteadyClock>())
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing deletes the object, so it has to be created with new, and callers must not use it
    // after the close that finish schedules.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kWidth, kHeight);
    setWindowTitle(QStringLiteral("ZEVO"));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move((area.left() + area.right()) / 2 - kWidth / 2, (area.top() + area.bottom()) / 2 - kHeight / 2);
    }
    qApp->installEventFilter(this);
    show();
    raise();
    // Taken once the card is up, as the start of the minimum time that finish keeps.
    shownAt_ = clock_->now();
    settle();
}

SplashScreen::~SplashScreen() = default;

void SplashScreen::settle()
{
    // Start-up keeps the thread busy; paint without taking the operator's input.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SplashScreen::showStep(const QString& text, double fraction)
{
    message_ = text;
    // Progress is capped at 1 and never runs backwards: after 0.5, a step of 0.3 keeps the line at
    // 0.5.
    progress_ = std::max(progress_, std::min(fraction, 1.0));
    repaint();
    settle();
}

// Does nothing unless a dialog hid the card, so it may be called after any step that might have
// opened one.
void SplashScreen::resume()
{
    if (!hiddenForDialog_)
        return;
    hiddenForDialog_ = false;
    show();
    raise();
    settle();
}

void SplashScreen::finish(QWidget* mainWindow)
{
    progress_ = 1.0;
    repaint();
    // From here on a dialog no longer hides the card.
    qApp->removeEventFilter(this);
    // The main window may be gone, or null from the start, when the timer fires; the guarded
    // pointer covers both.
    QPointer<QWidget> window(mainWindow);
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("zevoSplashClose"));
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, window] {
        close();
        if (window) {
            window->raise();
            window->activateWindow();
        }
    });
    // Waits for the rest of the 900 ms: shown for 300 ms, it stays 600 more; after 1500 ms the
    // wait is 0 and it closes on the next pass of the event loop.
    timer->start(int(std::max<qint64>(kMinimumShownMs - (clock_->now() - shownAt_), 0)));
}

bool SplashScreen::eventFilter(QObject* watched, QEvent* event)
{
    // While the card is hidden this test fails, so further dialogs change nothing. Dialogs
    // embedded in another widget do not count either.
    if (event->type() == QEvent::Show && watched != this && isVisible()) {
        const auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && dialog->isWindow()) {
            hiddenForDialog_ = true;
            hide();
        }
    }
    // The filter only watches; each event still reaches its receiver.
    return false;
}

void SplashScreen::paintEvent(QPaintEvent*)
{
    // The half-pixel inset centres the one-pixel outline on whole pixels.
    const QRectF outline(0.5, 0.5, kWidth - 1, kHeight - 1);
    const QPointF centre(100, 126);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath rounded;
    rounded.addRoundedRect(outline, 12, 12);
    // Clips the fills, and the larger rings that reach past the card, to the rounded shape.
    painter.setClipPath(rounded);
    painter.fillRect(rect(), QColor(0x11, 0x13, 0x17));

    QRadialGradient glow(centre, 240);
    glow.setColorAt(0, QColor(0x85, 0x5b, 0xfb, 60));
    glow.setColorAt(1, QColor(0x85, 0x5b, 0xfb, 0));
    painter.fillRect(rect(), glow);

    painter.setBrush(Qt::NoBrush);
    const std::pair<double, int> rings[] = {{132, 12}, {194, 10}, {256, 8}, {318, 6}};
    for (const auto& [radius, alpha] : rings) {
        painter.setPen(QPen(white(alpha), 1.2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawEllipse(centre, radius, radius);
    }

    // This square is centred on (100, 126), the same point as the glow and the rings.
    brand::drawMark(painter, QRectF(44, 70, 112, 112));

    QFont word = theme::uiFont(62, true);
    word.setLetterSpacing(QFont::PercentageSpacing, 106);
    painter.setFont(word);
    painter.setPen(Qt::white);
    painter.drawText(QRect(182, 74, 320, 70), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZEVO"));
    painter.setFont(theme::uiFont(15, false));
    painter.setPen(QColor(0xa7, 0xad, 0xb6));
    painter.drawText(QRect(186, 142, 320, 26), Qt::AlignLeft | Qt::AlignVCenter, tr("라이브 방송 스위처"));

    painter.fillRect(QRect(0, 248, kWidth, 52), QColor(0x17, 0x1a, 0x1f));
    painter.fillRect(QRect(0, 248, kWidth, 1), QColor(0x26, 0x2a, 0x31));
    if (progress_ > 0) {
        QLinearGradient line(0, 0, kWidth, 0);
        line.setColorAt(0, QColor(0x5b, 0x1e, 0xcf));
        line.setColorAt(1, QColor(0x85, 0x5b, 0xfb));
        // The line grows with progress: at 0.5 it is 260 of 520 pixels wide.
        painter.fillRect(QRectF(0, 248, progress_ * kWidth, 2), line);
    }

    const QFont stepFont = theme::uiFont(12, false);
    painter.setFont(stepFont);
    painter.setPen(QColor(0xc4, 0xc9, 0xd0));
    painter.drawText(QRect(22, 250, 388, 50), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(stepFont).elidedText(message_, Qt::ElideRight, 388));
    painter.setFont(theme::uiFont(12, true));
    painter.setPen(QColor(0xf4, 0x6a, 0x6e));
    painter.drawText(QRect(0, 250, 498, 50), Qt::AlignRight | Qt::AlignVCenter, versionText_);

    // The outline is drawn last and unclipped, since half of its width lies outside the clip path.
    painter.setClipping(false);
    painter.setPen(QPen(white(18), 1));
    painter.drawRoundedRect(outline, 12, 12);
}

} // namespace tolv::ui

#include "moc_splashscreen.cpp"
