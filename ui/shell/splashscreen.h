#pragma once
// tolv::ui::SplashScreen: the frameless 520 × 300 window start-up shows
// while it builds the services, before the main window exists: the product
// mark and word, "라이브 방송 스위처", the current step, the version and a
// progress line that only moves forward. It steps aside for any dialog
// start-up shows (until resume()), stays at least 900 ms on screen, then
// closes itself (deleting itself) and hands the focus to the main window.
// It paints in fixed colours with the theme's fonts.
//
// Its times come from a clock (a steady one unless a test gives another).
//
// Threads: GUI thread only.

#include <QPointer>
#include <QWidget>

#include <memory>

namespace tolv {

class Clock;

namespace ui {

class SplashScreen : public QWidget {
    Q_OBJECT

public:
    // Whether start-up shows one: not for the render benchmark, not with
    // ZEVO_NO_SPLASH=1 and not without a display (tolv::ui::hasDisplay).
    static bool wanted(bool benchmark);

    // Shows itself centred on the primary screen at once.
    explicit SplashScreen(const QString& version, std::shared_ptr<const Clock> clock = nullptr);
    ~SplashScreen() override;

    // Shows the step's text; the line moves to the fraction (at most 1) but
    // never back.
    void showStep(const QString& text, double fraction);
    // Shows the splash again after a dialog hid it.
    void resume();
    // Fills the line and closes the splash once it has been on screen for
    // 900 ms (on its single-shot child timer "zevoSplashClose"), then raises
    // and activates the main window if it still exists.
    void finish(QWidget* mainWindow);

    QString message() const { return message_; }
    double progress() const { return progress_; }
    bool hiddenForDialog() const { return hiddenForDialog_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void settle();

    QString versionText_;
    QString message_;
    double progress_ = 0.0;
    bool hiddenForDialog_ = false;
    std::shared_ptr<const Clock> clock_;
    qint64 shownAt_ = 0;
};

} // namespace ui
} // namespace tolv
