/*
 * Requests from a script's thread become jobs queued to the runner's thread through onGui, which
 * hands back the answer, or a fallback once the run's stop flag is up. Calls, state reads and
 * completion polls take that path; writeLine posts without waiting, and inputText parses the
 * fetched document on the script's own thread. Pauses sleep on the run's shared wait condition
 * instead, so whoever raises the flag must also wake it.
 */
#include "control/scriptbridge.h"

#include "control/scriptrunner.h"
#include "engine/engine.h"
#include "engine/model/inputstate.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QSemaphore>
#include <QtCore/QXmlStreamReader>

#include <cmath>
#include <limits>

namespace tolv::control {

namespace {

constexpr int kAttemptMs = 20;

// Held by shared pointer from both threads, so a job that runs after the script gave up still
// writes into live memory. The answer is written before the release and read only after an
// acquire, which orders the two.
template <typename T>
struct GuiState {
    QSemaphore done;
    std::atomic<bool> abandoned{false};
    T answer{};
};

QUuid parseKey(const QString& key)
{
    return QUuid::fromString(key.trimmed());
}

// Whole milliseconds toward zero; negative and not-a-number count as 0.
qint64 wholeMs(double ms)
{
    if (std::isnan(ms) || ms <= 0)
        return 0;
    // Capped before the cast, because converting a double beyond the integer's range is undefined:
    // 12.9 gives 12, 1e300 gives the cap.
    if (ms >= static_cast<double>(std::numeric_limits<qint64>::max() / 2))
        return std::numeric_limits<qint64>::max() / 2;
    return static_cast<qint64>(ms);
}

} // namespace

ScriptBridge::ScriptBridge(ScriptRunnerImpl& runner, Engine& engine, std::shared_ptr<ScriptShared> shared,
                           QString name)
    : runner_(runner), engine_(engine), shared_(std::move(shared)), name_(std::move(name))
{
}

ScriptBridge::~ScriptBridge() = default;

// The fallback does not prove that the work never ran: a job already past its abandoned check
// finishes, and its answer goes unread.
template <typename T>
T ScriptBridge::onGui(std::function<T(Engine&)> work, T fallback)
{
    auto state = std::make_shared<GuiState<T>>();
    Engine* engine = &engine_;
    QMetaObject::invokeMethod(
        &runner_,
        [state, work = std::move(work), engine] {
            if (state->abandoned.load())
                return;
            state->answer = work(*engine);
            state->done.release();
        },
        Qt::QueuedConnection);
    for (;;) {
        if (state->done.tryAcquire(1, kAttemptMs))
            return state->answer;
        if (shared_->stop.load()) {
            state->abandoned.store(true);
            // The GUI side may have answered between the attempt and the flag.
            if (state->done.tryAcquire(1, 0))
                return state->answer;
            return fallback;
        }
    }
}

bool ScriptBridge::dispatch(const FunctionCall& call)
{
    if (shared_->stop.load())
        return false;
    // The job captures its own copy, since it can outlive this call; the origin is overwritten
    // whatever the caller had set.
    FunctionCall copy = call;
    copy.origin = Origin::Automatic;
    const FunctionResult result = onGui<FunctionResult>(
        [copy](Engine& engine) { return engine.dispatch(copy); },
        FunctionResult::failure(QStringLiteral("Script stopped.")));
    // A failure during a stop stays silent, as it may be just the fallback.
    if (!result.ok && !shared_->stop.load())
        writeLine(QStringLiteral("%1: Function %2 failed: %3").arg(name_, call.function, result.message));
    return result.ok;
}

bool ScriptBridge::call(const QString& name, const QString& input, const QString& value, const QString& duration,
                        const QString& selectedName, const QString& selectedIndex)
{
    FunctionCall c;
    c.function = name;
    c.input = input;
    c.value = value;
    c.duration = duration;
    c.selectedName = selectedName;
    c.selectedIndex = selectedIndex;
    return dispatch(c);
}

QString ScriptBridge::xml()
{
    const auto& stateXml = runner_.api().stateXml;
    if (!stateXml)
        return QString();
    return onGui<QString>([stateXml](Engine& engine) { return stateXml(engine); }, QString());
}

void ScriptBridge::writeLine(const QString& text)
{
    // Queued from the script's thread in order, so a script's lines reach the console before its
    // finish notice, which is posted last.
    ScriptRunnerImpl* runner = &runner_;
    QMetaObject::invokeMethod(runner, [runner, text] { emit runner->consoleLine(text); }, Qt::QueuedConnection);
}

void ScriptBridge::sleep(double ms)
{
    pause(wholeMs(ms));
}

void ScriptBridge::pause(qint64 ms)
{
    QDeadlineTimer deadline(std::max<qint64>(ms, 0));
    // The flag is tested under the lock that the stopping side takes before waking, so a wake
    // cannot slip in between test and wait. The loop absorbs spurious wakes, and the fixed
    // deadline keeps them from lengthening the pause.
    QMutexLocker locker(&shared_->lock);
    while (!shared_->stop.load() && !deadline.hasExpired())
        shared_->wake.wait(&shared_->lock, deadline);
}

QString ScriptBridge::findInput(const QString& spec)
{
    return onGui<QString>(
        [spec](Engine& engine) {
            const QUuid key = engine.resolveInput(spec);
            return key.isNull() ? QString() : key.toString(QUuid::WithoutBraces);
        },
        QString());
}

QString ScriptBridge::inputInfo(const QString& key, const QString& what)
{
    const QUuid id = parseKey(key);
    // An unknown or malformed key gives an empty string; an unrecognized `what` gives the state
    // word.
    return onGui<QString>(
        [id, what](Engine& engine) {
            const InputItem* item = id.isNull() ? nullptr : engine.input(id);
            if (!item)
                return QString();
            if (what == QLatin1String("number"))
                return QString::number(engine.numberOf(id));
            if (what == QLatin1String("title"))
                return item->title;
            return QString(inputStateWord(*item));
        },
        QString());
}

QString ScriptBridge::inputText(const QString& key, const QString& field)
{
    const QUuid id = parseKey(key);
    if (id.isNull())
        return QString();
    const QString document = xml();
    QXmlStreamReader reader(document);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("input"))
            continue;
        if (QUuid::fromString(reader.attributes().value(QLatin1String("key"))) != id)
            continue;
        // Depth counts open elements from the matched input, whose own end tag brings it to 0. A
        // nested element raises it to 2 and its end returns it to 1, so the search cannot run into
        // the next input.
        int depth = 1;
        while (depth > 0 && !reader.atEnd()) {
            const auto token = reader.readNext();
            if (token == QXmlStreamReader::EndElement) {
                --depth;
            } else if (token == QXmlStreamReader::StartElement) {
                if (reader.name() == QLatin1String("text")
                    && reader.attributes().value(QLatin1String("name")) == field)
                    return reader.readElementText();
                ++depth;
            }
        }
        return QString();
    }
    return QString();
}

bool ScriptBridge::waitForCompletion(const QString& key, double timeoutMs)
{
    const bool limited = !std::isnan(timeoutMs) && timeoutMs >= 0;
    const QDeadlineTimer deadline = limited ? QDeadlineTimer(wholeMs(timeoutMs)) : QDeadlineTimer(QDeadlineTimer::Forever);
    const QUuid id = parseKey(key);
    if (shared_->stop.load())
        return false;
    for (;;) {
        // Three answers: 1 completed, 0 still going, -1 no such input. The fallback is also -1, so
        // a stop ends the wait as false too.
        const int completed = onGui<int>(
            [id](Engine& engine) {
                const InputItem* item = id.isNull() ? nullptr : engine.input(id);
                return item ? (item->completed ? 1 : 0) : -1;
            },
            -1);
        if (completed == 1)
            return true;
        if (completed == -1)
            return false;
        // Tested after the poll, so a limit of 0 still looks once.
        if (deadline.hasExpired())
            return false;
        qint64 wait = 50;
        // With 120 ms left the waits are about 50, 50 and 20. The lower bound of 1 avoids
        // spinning, and an unlimited deadline is kept out because its remaining time reads as -1.
        if (limited)
            wait = std::clamp<qint64>(deadline.remainingTime(), 1, 50);
        pause(wait);
        if (shared_->stop.load())
            return false;
    }
}

} // namespace tolv::control

#include "moc_scriptbridge.cpp"
