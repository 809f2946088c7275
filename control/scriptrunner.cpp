/*
 * Runs each script on a thread of its own, with at most one run per name. A start checks the text,
 * registers the run and launches the thread, which interprets lines or evaluates JavaScript
 * through a bridge and finally posts its finish back to the runner. Stopping only signals the run;
 * the entry and its thread go away when that posted finish is handled, so the runner's thread must
 * keep processing events.
 */
#include "control/scriptrunner.h"

#include "control/scriptbridge.h"
#include "engine/engine.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QThread>
#include <QtQml/QJSEngine>

// Kept outside the namespaces because Q_INIT_RESOURCE does not work inside one.
static void initScriptResources()
{
    Q_INIT_RESOURCE(zevo_control_scripts);
}

namespace tolv::control {

namespace {

// Any other language value is handled as JavaScript.
bool isLineScript(const QString& language)
{
    return language.compare(QLatin1String("WebScripting"), Qt::CaseInsensitive) == 0
        || language.compare(QLatin1String("Web Scripting"), Qt::CaseInsensitive) == 0;
}

// One line of a line script.
struct ScriptLine {
    enum Kind { Empty, Pause, Call, Invalid };
    Kind kind = Empty;
    qint64 ms = 0;
    FunctionCall call;
};

// "Sleep 250" gives a Pause of 250 ms; a blank line gives Empty. Anything else goes to the query
// parser, and is Invalid when there is no parser or no function name comes out.
ScriptLine parseLine(const QString& raw, const ScriptApi& api)
{
    static const QRegularExpression sleep(QStringLiteral("^Sleep\\s+(\\d+)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    ScriptLine line;
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return line;
    const QRegularExpressionMatch m = sleep.match(text);
    if (m.hasMatch()) {
        bool ok = false;
        const qint64 ms = m.captured(1).toLongLong(&ok);
        line.kind = ScriptLine::Pause;
        // The pattern admits digits only, so a failed conversion means overflow, which becomes a
        // very long pause.
        line.ms = ok ? ms : std::numeric_limits<qint64>::max() / 2;
        return line;
    }
    bool hasFunction = false;
    if (api.parseQuery)
        line.call = api.parseQuery(text, &hasFunction);
    line.kind = hasFunction && !line.call.function.trimmed().isEmpty() ? ScriptLine::Call : ScriptLine::Invalid;
    return line;
}

const QString& prelude()
{
    // A local static is initialized once even when two script threads arrive together.
    static const QString text = [] {
        initScriptResources();
        QFile file(QStringLiteral(":/control/scriptprelude.js"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }();
    return text;
}

void runJavaScript(ScriptBridge& bridge, ScriptShared& shared, const ScriptDef& script)
{
    auto js = std::make_unique<QJSEngine>();
    {
        // The engine is published before the flag is tested, while stop() raises the flag before
        // taking this lock. Whichever side comes second sees the other, so no stop is lost.
        QMutexLocker locker(&shared.lock);
        shared.jsEngine = js.get();
        if (shared.stop.load())
            js->setInterrupted(true);
    }
    // The bridge lives on the thread function's stack, so the JavaScript garbage collector must
    // not own it.
    QJSEngine::setObjectOwnership(&bridge, QJSEngine::CppOwnership);
    js->globalObject().setProperty(QStringLiteral("__tolv"), js->newQObject(&bridge));
    js->evaluate(prelude(), QStringLiteral("prelude"), 1);
    {
        // The wrapper allows a top-level return and keeps the script's variables local. Numbering
        // starts at 0 for the added first line, so the script's own first line is reported as 1.
        // The inner block also ends the result's life before the engine's.
        QJSValue result = js->evaluate(QStringLiteral("(function () {\n") + script.code + QStringLiteral("\n})();"),
                                       script.name, 0);
        if (result.isError() && !shared.stop.load())
            bridge.writeLine(QStringLiteral("%1: Error Line %2: %3")
                                 .arg(script.name,
                                      QString::number(result.property(QStringLiteral("lineNumber")).toInt()),
                                      result.toString()));
    }
    // Cleared under the lock before the engine is destroyed, so stop() cannot interrupt a dead
    // one.
    QMutexLocker locker(&shared.lock);
    shared.jsEngine = nullptr;
    locker.unlock();
    js.reset();
}

// A failed call does not end the script; the next line still runs.
void runLines(ScriptBridge& bridge, ScriptShared& shared, const ScriptDef& script, const ScriptApi& api)
{
    const QStringList lines = script.code.split(u'\n');
    for (const QString& text : lines) {
        if (shared.stop.load())
            break;
        const ScriptLine line = parseLine(text, api);
        if (line.kind == ScriptLine::Call)
            bridge.dispatch(line.call);
        else if (line.kind == ScriptLine::Pause)
            bridge.pause(line.ms);
    }
}

} // namespace

ScriptRunnerImpl::ScriptRunnerImpl(Engine& engine, ScriptApi api, QObject* parent)
    : QObject(parent), engine_(engine), api_(std::move(api))
{
    connect(this, &ScriptRunnerImpl::consoleLine, this, &ScriptRunnerImpl::appendConsole);
}

// Events are pumped for up to 3 seconds so that finishing runs can remove themselves. Threads
// still left are then joined without a limit, since they use this object and the engine by raw
// pointer.
ScriptRunnerImpl::~ScriptRunnerImpl()
{
    stopAll();
    waitIdle(3000);
    for (const auto& run : std::as_const(runs_)) {
        run->thread->wait();
        delete run->thread;
    }
    runs_.clear();
}

// JavaScript is wrapped in a function that is declared but not called, so syntax errors surface
// without running the body. Line scripts stop at the first invalid line, counted from 1. On
// success `line` is 0 and `error` is left untouched.
bool ScriptRunnerImpl::check(const ScriptDef& script, const ScriptApi& api, QString* error, int* line)
{
    if (line)
        *line = 0;
    if (!isLineScript(script.language)) {
        QJSEngine js;
        const QJSValue result =
            js.evaluate(QStringLiteral("function __tolv_check() {\n") + script.code + QStringLiteral("\n}"),
                        script.name, 0);
        if (!result.isError())
            return true;
        const int at = result.property(QStringLiteral("lineNumber")).toInt();
        if (line)
            *line = at;
        if (error)
            *error = QStringLiteral("Error Line %1: %2").arg(at).arg(result.toString());
        return false;
    }
    const QStringList lines = script.code.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (parseLine(lines[i], api).kind != ScriptLine::Invalid)
            continue;
        const int at = static_cast<int>(i + 1);
        if (line)
            *line = at;
        if (error)
            *error = QStringLiteral("Line %1: expected \"Function=...\" or \"Sleep <ms>\".").arg(at);
        return false;
    }
    return true;
}

bool ScriptRunnerImpl::start(const ScriptDef& script, QString& error)
{
    // A name already running counts as success, and the definition passed in is ignored.
    if (runs_.contains(script.name)) {
        error.clear();
        return true;
    }
    QString message;
    if (!check(script, api_, &message)) {
        error = message;
        emit consoleLine(QStringLiteral("%1: %2").arg(script.name, message));
        return false;
    }
    auto run = std::make_shared<Run>();
    run->number = nextRun_++;
    run->script = script;
    run->control = std::make_shared<ScriptShared>();
    run->started.start();

    ScriptRunnerImpl* runner = this;
    Engine* engine = &engine_;
    std::shared_ptr<ScriptShared> control = run->control;
    // The thread works on its own copies, so later changes to the caller's script do not reach it.
    const ScriptDef copy = script;
    const quint64 number = run->number;
    run->thread = QThread::create([runner, engine, control, copy, number] {
        {
            ScriptBridge bridge(*runner, *engine, control, copy.name);
            if (isLineScript(copy.language))
                runLines(bridge, *control, copy, runner->api());
            else
                runJavaScript(bridge, *control, copy);
            const QString name = copy.name;
            // Posted as the last step; finished() joins the thread, which covers the bridge's
            // teardown after this.
            QMetaObject::invokeMethod(
                runner, [runner, name, number] { runner->finished(name, number); }, Qt::QueuedConnection);
        }
    });
    // Registered before the signals below, so their listeners already find the script running.
    runs_.insert(script.name, run);
    error.clear();
    emit consoleLine(QStringLiteral("Starting Script \"%1\"").arg(script.name));
    run->thread->start(QThread::InheritPriority);
    emit runningChanged();
    return true;
}

// True means the stop was requested, not that the run has ended: the name stays listed until
// finished() handles it. The flag goes up first, then the lock is taken to interrupt an evaluation
// and wake a pause.
bool ScriptRunnerImpl::stop(const QString& name)
{
    const auto it = runs_.constFind(name);
    if (it == runs_.constEnd())
        return false;
    ScriptShared& control = *(*it)->control;
    control.stop.store(true);
    QMutexLocker locker(&control.lock);
    if (control.jsEngine)
        control.jsEngine->setInterrupted(true);
    control.wake.wakeAll();
    return true;
}

void ScriptRunnerImpl::stopAll()
{
    const QStringList names = runs_.keys();
    for (const QString& name : names)
        stop(name);
}

bool ScriptRunnerImpl::isRunning(const QString& name) const
{
    return runs_.contains(name);
}

QStringList ScriptRunnerImpl::runningNames() const
{
    return runs_.keys();
}

qint64 ScriptRunnerImpl::runningMs(const QString& name) const
{
    const auto it = runs_.constFind(name);
    return it == runs_.constEnd() ? -1 : (*it)->started.elapsed();
}

// Runs leave the table through queued calls, so a plain blocking wait would never see it empty.
bool ScriptRunnerImpl::waitIdle(int ms)
{
    QDeadlineTimer deadline(std::max(ms, 0));
    while (!runs_.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return runs_.isEmpty();
}

void ScriptRunnerImpl::finished(const QString& name, quint64 run)
{
    const auto it = runs_.find(name);
    // The number ties the notice to its own run, not just to any run with that name.
    if (it == runs_.end() || (*it)->number != run)
        return;
    // This reference keeps the run alive after the erase. The thread is joined before deletion, as
    // destroying a running QThread is fatal, and listeners are told only once the name is free
    // again.
    const std::shared_ptr<Run> done = *it;
    runs_.erase(it);
    done->thread->wait();
    delete done->thread;
    emit consoleLine(QStringLiteral("Stopping Script \"%1\"").arg(name));
    emit runningChanged();
}

void ScriptRunnerImpl::appendConsole(const QString& text)
{
    console_.append(text);
    while (console_.size() > kConsoleCap)
        console_.removeFirst();
}

} // namespace tolv::control

#include "moc_scriptrunner.cpp"
