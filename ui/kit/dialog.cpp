/*
 * Opens, waits on and grabs the program's windows, and settles the file name a save dialog gave.
 * Windows opened for the operator go through showActive, directly or by way of showOnce, whose
 * guard empties itself when the window is destroyed. Bounded waits run through waitUntil, which
 * turns a local event loop, so timers, paints and other handlers run while its caller is still on
 * the stack. One process-wide flag ends those waits; nothing here clears it once set, and
 * grabToFile asks it again after each wait.
 */
#include "ui/kit/dialog.h"

#include "ui/kit/picturejobs.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <atomic>

namespace tolv::ui {

Dialog::Dialog(PanelContext& context, QWidget* parent)
    : QDialog(parent)
    , context_(context)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

QString withSaveSuffix(QWidget* parent, const QString& title, const QString& chosen, const QStringList& suffixes)
{
    if (chosen.isEmpty() || suffixes.isEmpty())
        return chosen;
    // With {".json"}, "show" becomes "show.json" while "show.JSON" is kept as typed. The first
    // suffix is the one added, so the order of the list matters.
    for (const QString& suffix : suffixes) {
        if (chosen.endsWith(suffix, Qt::CaseInsensitive))
            return chosen;
    }
    const QString path = chosen + suffixes.first();
    // Only a file would be replaced: a folder of that name makes the write
    // fail with its own reason.
    const QFileInfo info(path);
    // exists() follows a link, so a link whose target is gone counts as missing there; isSymLink()
    // makes such a name ask too.
    if ((!info.exists() && !info.isSymLink()) || info.isDir())
        return path;
    QMessageBox box(QMessageBox::Question, title,
                    QCoreApplication::translate("tolv::ui::Dialog", "%1 파일이 이미 있습니다. 바꿀까요?")
                        .arg(QFileInfo(path).fileName()),
                    QMessageBox::Yes | QMessageBox::No, parent);
    // A file name is never rich text.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? path : QString();
}

QWidget* showOnce(QPointer<QWidget>& guard, const std::function<QWidget*()>& make)
{
    if (!guard) {
        QWidget* made = make();
        if (!made)
            return nullptr;
        // Deletion on close is what empties the guard: without it a closed window would stay there
        // and be shown again instead of made anew.
        made->setAttribute(Qt::WA_DeleteOnClose);
        guard = made;
    }
    showActive(guard);
    return guard;
}

void showActive(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

QDialogButtonBox* okCancelButtons(QDialog* dialog)
{
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QPushButton* ok = box->button(QDialogButtonBox::Ok);
    QPushButton* cancel = box->button(QDialogButtonBox::Cancel);
    ok->setText(QObject::tr("확인"));
    cancel->setText(QObject::tr("취소"));
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

namespace {
std::atomic<bool> g_runEnding{false};
} // namespace

void markRunEnding()
{
    g_runEnding.store(true);
}

bool runEnding()
{
    return g_runEnding.load();
}

bool waitUntil(int ms, const std::function<bool()>& ready)
{
    // Asked before the ending flag, so a condition that already holds gives true even while the
    // run ends, and no loop is started for it.
    if (ready && ready())
        return true;
    if (runEnding())
        return false;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer poll;
    if (ready) {
        // Each poll also looks at the ending flag, so a wait with a condition stops within about
        // 20 ms of it being set; without a condition nothing polls the flag.
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&loop, &ready] {
            if (ready() || runEnding())
                loop.quit();
        });
        poll.start();
    }
    limit.start(std::max(ms, 0));
    // A loop that cannot start (-1) means the application's loops are done:
    // it quits, and so does every wait after this one.
    if (loop.exec() < 0)
        markRunEnding();
    if (runEnding())
        return false;
    // The condition may have come true since the last poll, so a wait that reached its limit can
    // still answer true.
    return !ready || ready();
}

namespace {
constexpr int kPicturesWaitMs = 5000;
}

bool grabToFile(QWidget* widget, const QString& folder, const QString& name, int waitMs,
                const std::function<bool()>& ready, const char* waitingFor)
{
    if (runEnding())
        return false;
    // Must be set before show(), or the window would appear on the screen.
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->show();
    const bool shown = waitUntil(waitMs, ready);
    // A false from waitUntil can mean a timeout or the end of the run. The flag tells them apart:
    // a timeout still goes on to the picture.
    if (runEnding()) {
        widget->hide();
        return false;
    }
    if (!shown && ready)
        qWarning("Grab: %s taken without %s (not there after %d ms)", qPrintable(name),
                 waitingFor ? waitingFor : "what it waits for", waitMs);
    // Pictures the window asked for off the GUI thread (thumbnails, a QR
    // code) come in before it is grabbed.
    if (!waitUntil(kPicturesWaitMs, [] { return picturesPending() == 0; }) && !runEnding())
        qWarning("Grab: %s taken with pictures still being made", qPrintable(name));
    if (runEnding()) {
        widget->hide();
        return false;
    }
    widget->grab().save(QDir(folder).filePath(name), "PNG");
    widget->hide();
    return true;
}

} // namespace tolv::ui

#include "moc_dialog.cpp"
