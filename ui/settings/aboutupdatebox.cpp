/*
 * Runs the update box: a check fills the labels, and an update found there can be installed by
 * closing the program. checkNow starts the fetcher, whose finished signal brings the result to
 * onResult; that keeps the manifest and the need in members, from which openDialog later builds
 * its dialog. The live check is asked when a result arrives and again when the dialog is about to
 * open. Once an install is chosen, the work moves to a lambda on the application object, because
 * the settings window holding this box is closed first.
 */
#include "ui/settings/aboutupdatebox.h"

#include "engine/settings/settings.h"
#include "ui/settings/updatedialog.h"
#include "update/installer.h"
#include "update/manifestfetcher.h"
#include "update/pendinginstall.h"
#include "update/session.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tolv::update {

namespace {

constexpr int kCheckTimeoutMs = 10000;

// Calls `then` once, when `window` has closed (is hidden, not minimised)
// or is gone; then goes itself.
class WhenClosed : public QObject {
public:
    // The application is the parent, so the wait outlives the settings box that led to it. Both
    // the hide event and the destroyed signal lead to done(), whichever comes first.
    WhenClosed(QWidget* window, std::function<void()> then)
        : QObject(qApp)
        , window_(window)
        , then_(std::move(then))
    {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, &WhenClosed::done);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A minimised window still reports isVisible(), so the hide event the window system may
        // send for it does not count as a close.
        if (event->type() == QEvent::Hide && window_ && !window_->isVisible())
            done();
        // The event is only watched; the window still gets it.
        return false;
    }

private:
    void done()
    {
        // An empty then_ means the callback has already been taken, so a hide followed by the
        // window's destruction runs it once.
        if (!then_)
            return;
        if (window_)
            window_->removeEventFilter(this);
        // The callback moves to a local and then_ is cleared before the call, because the callback
        // closes windows and can lead back here. deleteLater is used since this may be running
        // inside the object's own eventFilter.
        const std::function<void()> then = std::move(then_);
        then_ = nullptr;
        deleteLater();
        then();
    }

    QPointer<QWidget> window_;
    std::function<void()> then_;
};

// The address a check goes to: the session's, else the build's.
QUrl checkedAddress()
{
    const QUrl url = session().manifestUrl;
    return url.isEmpty() ? defaultManifestUrl() : url;
}

} // namespace

// The update button starts hidden and is shown only by onResult. quit_ has a working default, so a
// box on which setQuit is not called still ends the program with code 0.
AboutUpdateBox::AboutUpdateBox(QWidget* parent)
    : QWidget(parent)
    , latest_(new QLabel(tr("확인 전"), this))
    , status_(new QLabel(this))
    , check_(new QPushButton(tr("업데이트 확인"), this))
    , update_(new QPushButton(tr("지금 업데이트..."), this))
    , checkOnStartup_(new QCheckBox(tr("시작할 때 업데이트 확인"), this))
    , fetcher_(new ManifestFetcher(this))
    , quit_([] { QCoreApplication::exit(0); })
{
    latest_->setObjectName(QStringLiteral("latestVersion"));
    status_->setObjectName(QStringLiteral("updateStatus"));
    status_->setWordWrap(true);
    check_->setObjectName(QStringLiteral("checkForUpdates"));
    update_->setObjectName(QStringLiteral("updateNow"));
    update_->hide();
    checkOnStartup_->setObjectName(QStringLiteral("checkOnStartup"));
    checkOnStartup_->setToolTip(
        tr("끄면 선택 업데이트를 시작할 때 알리지 않습니다. 꼭 설치해야 하는 업데이트는 이 칸과 상관없이 시작할 때마다 "
           "확인합니다(인터넷이 없으면 확인하지 않고 그대로 시작)."));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(tr("지금 버전:"), new QLabel(Settings::appVersion(), this));
    form->addRow(tr("최신 버전:"), latest_);
    layout->addLayout(form);
    auto* row = new QHBoxLayout;
    row->addWidget(check_);
    row->addWidget(update_);
    row->addWidget(status_, 1);
    layout->addLayout(row);
    layout->addWidget(checkOnStartup_);

    connect(fetcher_, &ManifestFetcher::finished, this, &AboutUpdateBox::onResult);
    connect(check_, &QPushButton::clicked, this, &AboutUpdateBox::checkNow);
    connect(update_, &QPushButton::clicked, this, &AboutUpdateBox::openDialog);
}

// Touches the check box alone; its toggling is connected to nothing, so a change reaches the
// settings only through apply.
void AboutUpdateBox::load(const Settings& settings)
{
    checkOnStartup_->setChecked(settings.update.checkOnStartup);
}

void AboutUpdateBox::apply(Settings& settings) const
{
    settings.update.checkOnStartup = checkOnStartup_->isChecked();
}

// The check button stays disabled until onResult, which keeps a second click from starting another
// fetch meanwhile. The update button is hidden so that an earlier result cannot be installed
// during the check.
void AboutUpdateBox::checkNow()
{
    check_->setEnabled(false);
    update_->hide();
    status_->setText(tr("확인하는 중..."));
    fetcher_->start(checkedAddress(), kCheckTimeoutMs, session().allowLoopback);
}

// A chain of gates, each with its own status text: failed check, already current, no file for this
// platform, not an installed copy, live activity. After checkNow the update button is hidden, so
// an early return leaves it that way.
void AboutUpdateBox::onResult(const CheckResult& result)
{
    check_->setEnabled(true);
    // A failed check leaves manifest_ and need_ at their former values.
    if (result.status != CheckResult::Ok) {
        qInfo("Update check (Settings): %s: %s", qPrintable(statusName(result.status)), qPrintable(result.error));
        latest_->setText(tr("알 수 없음"));
        if (result.status == CheckResult::Offline || result.status == CheckResult::Timeout) {
            // The host the check went to: the update host unless an
            // `update-url` named another.
            const QString host = checkedAddress().host().isEmpty() ? updateHost() : checkedAddress().host();
            status_->setText(host + tr("에 연결할 수 없습니다 (%1)").arg(result.error));
        } else {
            status_->setText(tr("업데이트 목록을 읽을 수 없습니다 (%1)").arg(result.error));
        }
        return;
    }

    // Kept beyond this call because openDialog hands them to the dialog at a later click.
    manifest_ = result.manifest;
    const QString running = Settings::appVersion();
    need_ = decide(running, manifest_);
    qInfo("Update check (Settings): running %s, latest %s, minimum %s -> %s", qPrintable(running),
          qPrintable(manifest_.latest), qPrintable(manifest_.minimum), qPrintable(needName(need_)));
    if (need_ == Need::None) {
        latest_->setText(manifest_.latest);
        status_->setText(tr("최신 버전입니다."));
        return;
    }
    latest_->setText(need_ == Need::Mandatory ? tr("%1 (꼭 설치해야 함)").arg(manifest_.latest) : manifest_.latest);
    if (!manifest_.platforms.contains(platformKey())) {
        status_->setText(tr("이 운영체제용 파일이 아직 없습니다."));
        return;
    }
    // A copy that is not installed gets a download hint instead of the button, unless the session
    // is overridden, which lets the install path run there too.
    if (!platform::updateinstall::current().installed && !session().overridden) {
        status_->setText(tr("설치한 ZEVO가 아니라서(개발 빌드) 자동으로 바꾸지 않습니다.") + QLatin1Char(' ')
                         + updateHost() + tr("에서 내려받으세요."));
        return;
    }
    const QString activity = liveActivity();
    // During a live activity the button is visible but disabled, and the status names the activity
    // as the reason.
    update_->show();
    update_->setEnabled(activity.isEmpty());
    status_->setText(activity.isEmpty() ? tr("새 버전이 있습니다.") : refusalText(activity));
}

void AboutUpdateBox::openDialog()
{
    // Asked again because an activity may have begun since the check. The button is then disabled,
    // and only a new check enables it again.
    const QString activity = liveActivity();
    if (!activity.isEmpty()) {
        update_->setEnabled(false);
        status_->setText(refusalText(activity));
        return;
    }
    QWidget* top = window();
    int outcome = UpdateDialog::Continue;
    {
        UpdateDialog dialog(manifest_, need_, UpdateDialog::SettingsPage, top);
        dialog.exec();
        outcome = dialog.outcome();
    }
    if (outcome != UpdateDialog::Install)
        return;
    if (auto* settingsWindow = qobject_cast<QDialog*>(top))
        settingsWindow->reject();
    // On the event loop's next turn, when the settings window is gone.
    QTimer::singleShot(0, qApp, [quit = quit_] {
        QMainWindow* main = nullptr;
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget* widget : windows) {
            if (auto* candidate = qobject_cast<QMainWindow*>(widget); candidate && candidate->isVisible())
                main = candidate;
        }
        // close() returns false when the window refuses. With no visible main window this step is
        // skipped and the program goes straight on to quitting.
        if (main && !main->close()) {
            // A close that waits for recordings' files still being written
            // goes on by itself once they are: the install waits with it.
            if (main->property("closeWaiting").toBool()) {
                qInfo("Update: the main window closes once the recordings' files are written, then the update is "
                      "installed");
                new WhenClosed(main, [quit] {
                    QApplication::closeAllWindows();
                    quit();
                });
                return;
            }
            qInfo("Update: the main window stays open, the update is not installed");
            // Drops the staged update; otherwise it would still be pending when the user ends the
            // program later.
            clearPendingInstall();
            return;
        }
        QApplication::closeAllWindows();
        quit();
    });
}

QString AboutUpdateBox::latestText() const
{
    return latest_->text();
}

QString AboutUpdateBox::statusText() const
{
    return status_->text();
}

QString AboutUpdateBox::liveActivity() const
{
    // Without a live check set, the empty text counts as nothing running, so installing is
    // allowed.
    return liveCheck_ ? liveCheck_() : QString();
}

QString AboutUpdateBox::refusalText(const QString& activity) const
{
    return tr("%1 중에는 설치할 수 없습니다. 끝낸 뒤 다시 확인하세요.").arg(activity);
}

} // namespace tolv::update

#include "moc_aboutupdatebox.cpp"
