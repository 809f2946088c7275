/*
 * Tells which screen a display number means and hands addresses to a browser. displays() builds
 * its list anew at each call, and screenFor and numberOf search that fresh list, so the numbers
 * follow screens being connected or removed. openInBrowser works through the two replaceable
 * functions held by browserOpening(): open answers through a callback, at once or after a child
 * process ends, and a failed start leads to tell.
 */
#include "ui/kit/display.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QUrl>

#include <algorithm>

namespace tolv::ui {

bool hasDisplay()
{
    // The cast gives null both without an application and for a plain QCoreApplication, so such
    // runs stop here before the platform name is asked.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

BrowserOpening& browserOpening()
{
    // Built on the first call and shared by the whole process through the returned reference, so a
    // function put in here stays in force until it is replaced again.
    static BrowserOpening opening{
        [](const QUrl& url, std::function<void(bool)> done) {
            const QString platform = QGuiApplication::platformName();
            if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland"))) {
                done(QDesktopServices::openUrl(url));
                return;
            }
            // xdg-open answers whether the browser it chose started; the
            // address is the program's own, one argument, no shell.
            auto* process = new QProcess;
            // A process that fails to start sends no finished, while one that crashes later sends
            // errorOccurred and then finished. The error handler therefore answers for
            // FailedToStart alone, which keeps done to one call and the deletion to one request.
            // The process has no parent, so these two handlers are what free it.
            QObject::connect(process, &QProcess::finished, process,
                             [process, done](int code, QProcess::ExitStatus status) {
                                 done(status == QProcess::NormalExit && code == 0);
                                 process->deleteLater();
                             });
            QObject::connect(process, &QProcess::errorOccurred, process, [process, done](QProcess::ProcessError error) {
                if (error != QProcess::FailedToStart)
                    return;
                done(false);
                process->deleteLater();
            });
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process->start(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
        },
        [](QWidget* parent, const QString& title, const QString& text) {
            if (!hasDisplay())
                return;
            QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
            box.setTextInteractionFlags(Qt::TextSelectableByMouse);
            box.exec();
        }};
    return opening;
}

void openInBrowser(const QUrl& url, QWidget* parent, const QString& title)
{
    BrowserOpening& opening = browserOpening();
    // The answer may come after the caller's window is gone. A parent that was given and has since
    // died silences the message; a parent that was null from the start still gets it.
    const QPointer<QWidget> over(parent);
    const auto done = [url, over, parent, title](bool started) {
        BrowserOpening& now = browserOpening();
        if (started || !now.tell || (parent && !over))
            return;
        now.tell(over, title,
                 QCoreApplication::translate("tolv::ui::Browser",
                                             "브라우저를 열 수 없습니다. 브라우저에서 이 주소를 여세요: %1")
                     .arg(url.toString()));
    };
    if (opening.open)
        opening.open(url, done);
    else
        done(false);
}

QList<Display> displays()
{
    static const QRegularExpression named(QStringLiteral("DISPLAY(\\d+)$"));
    const QList<QScreen*> screens = QGuiApplication::screens();
    // One name without the pattern makes the whole list fall back to counting: "DISPLAY3" followed
    // by "HDMI-1" become 1 and 2, so the two schemes don't mix.
    const bool allNamed = std::all_of(screens.cbegin(), screens.cend(),
                                      [](const QScreen* screen) { return named.match(screen->name()).hasMatch(); });
    QList<Display> out;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        int number = int(i) + 1;
        if (allNamed) {
            bool ok = false;
            number = named.match(screens[i]->name()).captured(1).toInt(&ok);
            // Digits too large for an int give 0, which sorts first and can't be asked for by
            // number in screenFor.
            if (!ok)
                number = 0;
        }
        out.append({number, screens[i]});
    }
    // Stable, so displays with equal numbers keep the system's order.
    std::stable_sort(out.begin(), out.end(), [](const Display& a, const Display& b) { return a.number < b.number; });
    return out;
}

// With displays 1 (primary), 2 and 3, a request for 3 gives display 3, while 0 or 5 gives display
// 2. With the primary alone, any number gives the primary; with no screens the result is null.
QScreen* screenFor(int number)
{
    const QList<Display> all = displays();
    QScreen* primary = QGuiApplication::primaryScreen();
    if (number >= 1) {
        for (const Display& display : all) {
            if (display.number == number)
                return display.screen;
        }
    }
    for (const Display& display : all) {
        if (display.screen != primary)
            return display.screen;
    }
    return primary;
}

int numberOf(const QScreen* screen)
{
    for (const Display& display : displays()) {
        if (display.screen == screen)
            return display.number;
    }
    return 0;
}

QString displayLabel(const Display& display)
{
    // QScreen::size() is in device-independent pixels, so a 3840x2160 screen scaled by 2 is
    // labelled 1920x1080.
    const QSize size = display.screen ? display.screen->size() : QSize(-1, -1);
    QString label
        = QCoreApplication::translate("QObject", "%1 — %2x%3").arg(display.number).arg(size.width()).arg(size.height());
    if (display.screen && display.screen == QGuiApplication::primaryScreen())
        label += QCoreApplication::translate("QObject", " (주 모니터)");
    return label;
}

} // namespace tolv::ui
