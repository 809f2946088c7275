#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

class QLockFile;
class QThread;

// One running copy of the program per user and settings folder. The first
// copy holds a lock file and listens on a local socket; a second start finds
// the lock taken, hands the preset files of its command line to the running
// copy over that socket and ends.
//
// The lock file and the socket live in the user's runtime folder (the XDG
// runtime folder, or a private folder that the framework makes in its place),
// which only the user can reach.
//
// Wire form, one request per connection: the client sends one line, the
// compact JSON object {"zevo": 1, "files": [paths]} and a line feed; the
// server answers "ok" or "error" and a line feed, then closes.
//
// Threads: the free functions may be called on any thread; sendToRunning
// blocks its caller for at most its budget. A Guard lives on the GUI thread
// and all its methods are called there. Its listener, local server and
// sockets live on the listener thread "ZEVO instance" and reach the guard
// only by posting `requested` to the guard's thread.
namespace tolv::platform::instance {

// The preset files a second start asks the running copy to open (absolute paths).
struct Request
{
    QStringList files;

    friend bool operator==(const Request &, const Request &) = default;
};

// Limits of the wire form.
constexpr int kMaxRequestBytes = 262144; // a request line, and bytes buffered without a line feed
constexpr int kMaxFiles = 64;
constexpr int kConnectionCutMs = 3000;   // time a connection may take to deliver its line
constexpr int kAttemptMs = 500;          // one connection attempt of the sender
constexpr int kRetryPauseMs = 100;       // pause between connection attempts

// The user's home folder path, cleaned.
QString currentUser();

// "ZEVO-" and the first 16 lower-case hexadecimal digits of the SHA-256 of
// the UTF-8 text: `user`; when `settingsFolder` is not empty, followed by a
// line feed, "settings:" and that folder's absolute path, cleaned.
QString serverName(const QString &user, const QString &settingsFolder = QString());

// Where the lock file (server name + ".lock") and the socket (the server
// name) of a server name live: the user's runtime folder.
QString lockFilePath(const QString &name);
QString socketPath(const QString &name);

// The request line, line feed included.
QByteArray encode(const Request &request);

// True when `line` (without its line feed, surrounding blanks allowed) is a
// valid request: at most kMaxRequestBytes, a JSON object whose "zevo" is the
// number 1 and whose "files" is an array of at most kMaxFiles non-empty
// strings. Fills *out (when given) only then.
bool decode(const QByteArray &line, Request *out = nullptr);

// Hands the request to the copy listening on `name` and waits for its
// answer: connection attempts of at most kAttemptMs with kRetryPauseMs
// between them, all within budgetMs. True when the running copy answered
// "ok"; otherwise false with the reason in *error (when given):
// "no answer on <name>: ...", "cannot send: ...", "no confirmation: ...",
// "refused: <answer>".
bool sendToRunning(const QString &name, const Request &request, int budgetMs, QString *error = nullptr);

class Listener;

// The owner side: claims the lock and listens for requests of later starts.
class Guard : public QObject
{
    Q_OBJECT

public:
    // The outcome of claim(), also kept as the guard's state.
    enum State : int {
        Listening = 0,      // this guard holds the lock and listens
        RunningElsewhere = 1, // another copy holds the lock; nothing listens here
        NotClaimed = 2,     // neither (on construction, after release, or the claim failed)
    };

    explicit Guard(const QString &name, QObject *parent = nullptr);
    ~Guard() override; // does what release() does

    QString name() const { return name_; }
    int state() const { return state_; }

    // Starts over (stops listening, gives up a held lock), then takes the
    // lock without waiting (a lock left by a process that no longer runs is
    // taken over; the age of a lock never counts), removes a leftover socket
    // and starts listening. Returns and keeps Listening, RunningElsewhere or
    // NotClaimed; for a lock that cannot be made for another reason sets
    // *error to "lock file <name>: error <number>".
    int claim(QString *error = nullptr);

    // Starts the listener thread and waits until it listens or failed; on
    // failure sets *error to the server's error text.
    bool startServer(QString *error = nullptr);

    // Stops the listener and waits for its thread; the lock is kept.
    void stopServer();
    void stopListening() { stopServer(); }

    // Stops the listener, gives up the lock; state NotClaimed.
    void release();

signals:
    // A good request from a later start, delivered on the guard's thread.
    void requested(const tolv::platform::instance::Request &request);

private:
    QString name_;
    int state_ = NotClaimed;
    QThread *thread_ = nullptr;
    Listener *listener_ = nullptr; // lives on thread_, which deletes it
    std::unique_ptr<QLockFile> lock_;
};

namespace detail {

// How long a connection may take to deliver its line (kConnectionCutMs);
// takes effect for connections accepted afterwards. Tests only.
void setConnectionCutMs(int ms);

} // namespace detail

} // namespace tolv::platform::instance

// Registering the program as the opener of preset files: not supported on
// this platform, so every function reports no support.
// Threads: any.
namespace tolv::platform::fileassoc {

// The program identifier of the preset document type.
inline constexpr char kProgId[] = "ZEVO.Preset";

bool supported();
bool isRegisteredTo(const QString &executable);
QString registeredCommand();
QString userChoice();
// Both fail with "not supported on this platform".
bool registerForUser(const QString &executable, const QString &description, QString *error = nullptr);
bool unregisterForUser(const QString &executable, QString *error = nullptr);

} // namespace tolv::platform::fileassoc

Q_DECLARE_METATYPE(tolv::platform::instance::Request)
