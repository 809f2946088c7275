#pragma once
// tolv::update::UpdateDialog ("ZEVO 업데이트"): the one window through which
// an update is installed. It offers the update a manifest names with its
// release notes, downloads this platform's package with a progress bar
// (size and SHA-256 checked by the downloader), stages and checks the new
// copy on a worker thread (the installer), and ends with an outcome that its
// opener reads: go on with the running version, quit (a mandatory update
// refused at start-up), or install (the pending install is set and the
// program closes to install it). Opened by the start-up check (context
// Startup, before the main window exists) and by the About page's update
// box (context SettingsPage).
//
// tolv::update::MarkIcon: the program's mark, painted.
//
// Threads: GUI thread only, except the staging function, which runs on a
// worker thread of its own (one at a time; the dialog waits for it when
// destroyed, so a staging is never abandoned half-way).

#include "update/downloader.h"
#include "update/installer.h"
#include "update/manifest.h"
#include "update/pendinginstall.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTextBrowser;
class QThread;

namespace tolv::update {

class MarkIcon : public QWidget {
    Q_OBJECT

public:
    explicit MarkIcon(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class UpdateDialog : public QDialog {
    Q_OBJECT

public:
    enum Context { Startup = 0, SettingsPage = 1 };
    enum State { Prompt = 0, Downloading = 1, Preparing = 2, Ready = 3, Error = 4, Manual = 5 };
    Q_ENUM(State)
    enum Outcome { Continue = 0, Quit = 1, Install = 2 };
    // Stages a downloaded package: the installer's prepare with the running
    // version, the manifest's latest and the download's signing.
    using PrepareFunction = std::function<platform::updateinstall::Prepared(const QString& packagePath)>;

    UpdateDialog(const Manifest& manifest, Need need, Context context, QWidget* parent = nullptr);
    ~UpdateDialog() override;

    // The start-up check's dialog (update::setStartupDialog): without a
    // display and without the test's acceptance nothing is shown (an
    // optional update goes on, a mandatory one quits); otherwise the dialog
    // runs, its primary button clicked after 1500 ms when asked.
    static int runForStartup(const Manifest& manifest, Need need, bool clickPrimary);

    int outcome() const { return outcome_; }
    State state() const { return state_; }
    void setState(State state);
    void primaryClicked();
    void secondaryClicked();
    void reject() override;
    void startDownload();
    void onFinished(bool ok, const QString& pathOrError, tolv::update::Downloader::Failure failure);
    void startPrepare(const QString& path);
    void onPrepared(const platform::updateinstall::Prepared& prepared);
    void showError(const QString& message, const QString& detail);
    // The downloader's progress: the bar in thousandths, "%1 / %2 · %3/s".
    void showProgress(qint64 received, qint64 total, double bytesPerSecond);
    // Another staging function (tests stage beside an installed layout of their own).
    void setPrepare(PrepareFunction prepare) { prepare_ = std::move(prepare); }

    // The user-interface language code: "ko" through the catalogue.
    static QString uiLanguage();
    // "%1 MB" with one decimal.
    static QString sizeText(qint64 bytes);

    QString titleText() const;
    QString messageText() const;
    QString progressText() const;
    QString notesText() const;
    int progressValue() const;

signals:
    void stateChanged(tolv::update::UpdateDialog::State state);

private:
    // Clears the pending install and closes with the outcome by need.
    void closeByNeed();
    bool mandatoryAtStart() const;
    QString laterText() const;
    QString promptText() const;

    Manifest manifest_;
    Asset asset_;
    Need need_;
    Context context_;
    State state_ = Prompt;
    int outcome_ = Continue;
    QString downloadFolder_;
    bool allowLoopback_ = false;
    PrepareFunction prepare_;
    Downloader* downloader_ = nullptr;
    PendingInstall pending_;
    QPointer<QThread> worker_;

    QLabel* title_;
    QLabel* version_;
    QLabel* message_;
    QTextBrowser* notes_;
    QProgressBar* progress_;
    QLabel* progressLine_;
    QLabel* detail_;
    QPushButton* primary_;
    QPushButton* secondary_;
};

} // namespace tolv::update
