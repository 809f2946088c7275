#pragma once
// Preset files handed over by the system: from the command line, from
// file-open events and from a second start of the program. All of them go
// through one OpenQueue, which holds them until the program is ready, waits
// while a modal window is open, and then hands one ShellRequest to the
// handler that start-up installs. The handler checks the file with check()
// and opens it, asks first when the production is on air, or says why it
// cannot be opened.
//
// Threads: GUI thread only. Requests of a second start reach the queue
// through the single-instance guard's queued signal.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QCommandLineParser;
class QMessageBox;
class QWidget;
class QWindow;

namespace tolv {

class Engine;

namespace ui::fileopen {

// What the handler receives.
struct ShellRequest {
    QString file;          // the last file that arrived; empty: only "come to the front"
    int skipped = 0;       // other files that arrived with it and are not opened
    bool atStartup = false;  // every file arrived before the queue was ready

    bool operator==(const ShellRequest&) const = default;
};

// The verdict on one file.
struct Check {
    enum Status : int {
        CanOpen = 0,
        NotFound = 1,
        Unreadable = 2,
        NotPreset = 3,  // not a preset, or damaged
        Newer = 4,      // saved by a newer version
        Locked = 5,     // the operator's lock is on
        Recording = 6,
    };
    int status = CanOpen;
    QString detail;           // the file's error text, "Not a file: %1" or the reader's error text
    QStringList liveOutputs;  // keys of the running outputs (status 0 only)
    bool programPicture = false;  // the programme shows a picture (status 0 only)
    bool confirm = false;         // opening must be confirmed first (status 0 only)
};

// Adds the positional argument "preset" to a command-line parser.
void addFileArgument(QCommandLineParser& parser);

// The preset files among positional arguments, as clean absolute paths;
// relative ones are resolved against `folder`. Empty and blank arguments and
// the system's "-psn_" argument are skipped; "file:" URLs of local files give
// their path. No extension or existence test.
QStringList presetFiles(const QStringList& arguments, const QString& folder);

// Whether the programme output shows anything but black.
bool programShowsPicture(const Engine& engine);

// Checks one file without touching the production.
Check check(const Engine& engine, const QString& path, bool locked, bool atStartup);

// The boxes of the main window's shell-open handler, each new, owned by the
// caller and not yet shown (fileopenboxes.cpp): why the file is not opened
// ("shellOpenBox"), and whether to open it on air ("shellOpenOnAirBox",
// "그래도 열기" or the default "취소"). accepted: the operator chose to go on.
QMessageBox* problemBox(QWidget* parent, const Check& check, const QString& path);
QMessageBox* onAirBox(QWidget* parent, const Check& check, const QString& path);
bool accepted(const QMessageBox& box);

// The shell-open handler of a program without a main window: checks the
// request's file and opens it as the operator's own open, or logs why not.
// With nobody to confirm, a file that would replace a production on air is
// not opened. Returns whether the preset was opened.
bool openFromShell(Engine& engine, const ShellRequest& request, bool locked = false);

// Collects preset files and hands them to the handler one request at a time.
class OpenQueue : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(const ShellRequest&)>;
    // Arranges a call of process() after the given milliseconds; by default a
    // single-shot timer on the event loop.
    using Scheduler = std::function<void(int ms)>;

    explicit OpenQueue(QObject* parent = nullptr);

    // An empty handler makes later runs drop what is queued. Schedules a run.
    void setHandler(Handler handler);
    // Appends the files as one entry; raises the active modal window while
    // not ready; schedules a run.
    void add(const QStringList& files);
    // From now on requests are handed out. Schedules a run.
    void setReady();
    bool isReady() const { return ready_; }
    // Schedules a run after ms unless one is pending.
    void schedule(int ms);
    bool isScheduled() const { return scheduled_; }
    // Hands the waiting files to the handler, unless not ready, a handler
    // runs, or a modal window is open (then it retries after 400 ms).
    void process();
    // Number of entries waiting.
    int pending() const { return int(entries_.size()); }

    void setScheduler(Scheduler scheduler) { scheduler_ = std::move(scheduler); }

    // Takes the system's file-open events.
    bool eventFilter(QObject* watched, QEvent* event) override;

    static constexpr int kModalRetryMs = 400;

private:
    struct Entry {
        QStringList files;
        bool beforeReady = false;
    };

    Handler handler_;
    Scheduler scheduler_;
    QList<Entry> entries_;
    QPointer<QWindow> lastModal_;
    bool ready_ = false;
    bool dispatching_ = false;
    bool scheduled_ = false;
};

} // namespace ui::fileopen
} // namespace tolv
