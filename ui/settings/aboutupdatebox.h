#pragma once
// tolv::update::AboutUpdateBox: the update box of the About page. It shows
// the running and the latest version, checks the update service when asked
// (never by itself), offers an update it found through the update dialog,
// and holds the switch "시작할 때 업데이트 확인" ("update/checkOnStartup") that
// the check at start obeys for optional updates. Installing from here
// closes the settings window and the main window, so the program ends and
// installs the staged update at exit; a main window that refuses to close
// (locked, or unsaved changes kept) cancels the install. One that took the
// close but waits for recordings' files still being written (its
// "closeWaiting" property) keeps it: once that window has closed, the
// other windows close and the program ends. Nothing is installed while a
// live activity runs (the page's live check names it).
//
// Threads: GUI thread only.

#include "update/manifest.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tolv {

struct Settings;

namespace update {

struct CheckResult;
class ManifestFetcher;

class AboutUpdateBox : public QWidget {
    Q_OBJECT

public:
    explicit AboutUpdateBox(QWidget* parent = nullptr);

    void load(const Settings& settings);
    void apply(Settings& settings) const;
    // What runs on air now, as a text; not empty: no update is installed.
    void setLiveCheck(std::function<QString()> check) { liveCheck_ = std::move(check); }
    // What ends the program once its windows are closed for an install;
    // the application's exit with code 0 unless a caller (a test) gives
    // another.
    void setQuit(std::function<void()> quit) { quit_ = std::move(quit); }

    void checkNow();
    void onResult(const tolv::update::CheckResult& result);
    void openDialog();

    QString latestText() const;
    QString statusText() const;

private:
    QString liveActivity() const;
    QString refusalText(const QString& activity) const;

    QLabel* latest_;
    QLabel* status_;
    QPushButton* check_;
    QPushButton* update_;
    QCheckBox* checkOnStartup_;
    ManifestFetcher* fetcher_;
    std::function<QString()> liveCheck_;
    std::function<void()> quit_;
    Manifest manifest_;
    Need need_ = Need::None;
};

} // namespace update
} // namespace tolv
