#pragma once
// A private PulseAudio server for tests on real devices: its own socket,
// state and cookie in a temporary folder, the modules a test asks for (null
// sinks, pipe sources, ...), stopped at the end. start points this process's
// PULSE_SERVER at it (Qt Multimedia and libpulse read it at their first
// use), and pactl runs against it.
//
// Threads: the test's thread.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace tolv::test {

class PulseServer {
public:
    ~PulseServer() { stop(); }

    // Whether the pulseaudio program is installed (Debian package pulseaudio).
    static bool installed() { return !program().isEmpty(); }

    // Starts the server with the module lines of script (for example
    // "load-module module-null-sink sink_name=a\n") and waits until it
    // answers; false (with a test failure recorded) when it does not.
    bool start(const QByteArray& script)
    {
        dir_ = std::make_unique<QTemporaryDir>();
        if (!dir_->isValid())
            return false;
        socket_ = dir_->filePath(QStringLiteral("native"));
        QDir(dir_->path()).mkpath(QStringLiteral("run"));
        QDir(dir_->path()).mkpath(QStringLiteral("config"));
        QFile file(dir_->filePath(QStringLiteral("server.pa")));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(script);
        file.write(QStringLiteral("load-module module-native-protocol-unix socket=%1\n").arg(socket_).toUtf8());
        file.close();

        // The server keeps its state and cookie in the temporary folder; it
        // lets in clients of this user only.
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("HOME"), dir_->path());
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_->filePath(QStringLiteral("run")));
        environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_->filePath(QStringLiteral("config")));
        environment_.insert(QStringLiteral("PULSE_SERVER"), address());
        server_.setProcessEnvironment(environment_);
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start(program(),
                      {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                       QStringLiteral("--disallow-exit"), QStringLiteral("--log-level=error"), QStringLiteral("-F"),
                       file.fileName()});
        if (!server_.waitForStarted())
            return false;
        if (!QTest::qWaitFor([this] { return QFile::exists(socket_); }, 20000))
            return false;
        if (!QTest::qWaitFor([this] { return !pactl({QStringLiteral("info")}).isEmpty(); }, 20000))
            return false;
        qputenv("PULSE_SERVER", address().toUtf8());
        return true;
    }

    void stop()
    {
        if (server_.state() == QProcess::NotRunning)
            return;
        server_.terminate();
        if (!server_.waitForFinished(10000)) {
            server_.kill();
            server_.waitForFinished(10000);
        }
    }

    // "unix:" and the server's socket.
    QString address() const { return QStringLiteral("unix:") + socket_; }
    // The environment that reaches the server (for helper programs).
    const QProcessEnvironment& environment() const { return environment_; }
    // The server's temporary folder.
    QString path() const { return dir_ ? dir_->path() : QString(); }

    // What pactl prints with those arguments; empty on failure.
    QString pactl(const QStringList& arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(environment_);
        process.start(QStringLiteral("pactl"), arguments);
        if (!process.waitForFinished(10000) || process.exitCode() != 0)
            return QString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

private:
    static QString program() { return QStandardPaths::findExecutable(QStringLiteral("pulseaudio")); }

    std::unique_ptr<QTemporaryDir> dir_;
    QString socket_;
    QProcess server_;
    QProcessEnvironment environment_;
};

} // namespace tolv::test
