/*
 * Holds the fixed answers to callers, picks parameters out of a FunctionCall and carries answers
 * that arrive late. FunctionEntry::carries asks each ParameterKind of a parameter whether it
 * applies to the call and merges the flags of those that do. A PendingResult keeps the first
 * answer it gets under its lock; finish and whenDone may come in either order, and both hand
 * callbacks to deliver, which posts them to the application object's thread.
 */
#include "engine/model/functioncall.h"

#include <QCoreApplication>
#include <QUrl>

#include <algorithm>

namespace tolv {

QString successMessage()
{
    return QStringLiteral("Function completed successfully.");
}

QString localFilesMessage()
{
    return QStringLiteral("Local files can be opened over the network only with an API password.");
}

QString refusedPageMessage(const QString& address)
{
    // A text without a scheme, such as "example.org/a", gives an empty scheme here and so gets the
    // local files message.
    const QString scheme = QUrl(address.trimmed()).scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return pagesOfThisComputerMessage();
    return localFilesMessage();
}

QString pagesOfThisComputerMessage()
{
    return QStringLiteral("Pages of this computer can be opened over the network only with an API password.");
}

QString thisComputerMessage()
{
    return QStringLiteral("Addresses of this computer can be used over the network only with an API password.");
}

QString secretDestinationMessage()
{
    return QStringLiteral(
        "This destination keeps a stored key or password: its address can be changed over the network only with an "
        "API password.");
}

const QString& parameterText(const FunctionCall& call, Parameter parameter)
{
    switch (parameter) {
    case Parameter::Input:
        return call.input;
    case Parameter::Value:
        // Value leaves the switch for the return at the end, which also serves a number outside
        // the enumeration. The reference returned points into the call and must not outlive it.
        break;
    case Parameter::Duration:
        return call.duration;
    case Parameter::SelectedName:
        return call.selectedName;
    case Parameter::Mix:
        return call.mix;
    case Parameter::SelectedIndex:
        return call.selectedIndex;
    case Parameter::Channel:
        return call.channel;
    }
    return call.value;
}

QString parameterName(Parameter parameter)
{
    switch (parameter) {
    case Parameter::Input:
        return QStringLiteral("Input");
    case Parameter::Value:
        break;
    case Parameter::Duration:
        return QStringLiteral("Duration");
    case Parameter::SelectedName:
        return QStringLiteral("SelectedName");
    case Parameter::Mix:
        return QStringLiteral("Mix");
    case Parameter::SelectedIndex:
        return QStringLiteral("SelectedIndex");
    case Parameter::Channel:
        return QStringLiteral("Channel");
    }
    return QStringLiteral("Value");
}

bool ParameterKind::appliesTo(const FunctionCall& call) const
{
    // An empty list matches every name, so a kind without conditions applies to every call.
    const auto among = [](const QStringList& names, const QString& name) {
        return names.isEmpty() || std::any_of(names.cbegin(), names.cend(), [&name](const QString& wanted) {
                   return name.compare(wanted, Qt::CaseInsensitive) == 0;
               });
    };
    if (!among(whenNamed, call.selectedName.trimmed()))
        return false;
    if (whenProperty.isEmpty())
        return true;
    const QString& text = parameterText(call, parameter);
    const qsizetype comma = text.indexOf(u',');
    // With whenProperty {"Address"}, "Start,0:30" has its comma at 5, "Start" does not match and
    // the kind does not apply. A text without a comma never matches.
    return comma >= 0 && among(whenProperty, text.left(comma).trimmed());
}

quint8 FunctionEntry::carries(const FunctionCall& call, Parameter parameter) const
{
    quint8 kinds = 0;
    for (const ParameterKind& kind : parameters) {
        // Several rows may name the same parameter: one with CarriesPath (4) and one with
        // CarriesPicture (16) give 20 together.
        if (kind.parameter == parameter && kind.appliesTo(call))
            kinds |= kind.carries;
    }
    return kinds;
}

FunctionResult FunctionResult::success(const QString& message)
{
    return {true, false, message.isEmpty() ? successMessage() : message, nullptr};
}

FunctionResult FunctionResult::queuedForLater()
{
    // No PendingResult is attached, unlike in pendingOn, so the caller gets no later answer
    // through this result.
    return {true, true, QStringLiteral("Function queued (transition in progress)."), nullptr};
}

FunctionResult FunctionResult::failure(const QString& message)
{
    return {false, false, message, nullptr};
}

FunctionResult FunctionResult::pendingOn(std::shared_ptr<PendingResult> later, const QString& message)
{
    return {true, true, message, std::move(later)};
}

PendingResult::~PendingResult()
{
    // Changes nothing when an answer is already stored; otherwise the callbacks still waiting
    // receive this failure.
    finish(FunctionResult::failure(QStringLiteral("The work of the function ended without an answer.")));
}

void PendingResult::finish(const FunctionResult& result)
{
    QList<std::pair<QPointer<QObject>, std::function<void(const FunctionResult&)>>> waiting;
    {
        const std::lock_guard guard(lock_);
        if (result_)
            return;
        result_ = result;
        // A stored answer is final, so it points to no further one. If it pointed back to this
        // object, the two would keep each other alive.
        result_->pending.reset();
        waiting.swap(waiting_);
    }
    // The lock is already released; result_ can be read without it because it is not written again
    // once set.
    for (auto& [context, done] : waiting)
        deliver(std::move(context), std::move(done), *result_);
}

void PendingResult::whenDone(QObject* context, std::function<void(const FunctionResult&)> done)
{
    std::optional<FunctionResult> answer;
    {
        const std::lock_guard guard(lock_);
        if (!result_) {
            // The test and the append share one lock. Were it released between them, finish could
            // empty the list first and this callback would never be posted.
            waiting_.append({QPointer<QObject>(context), std::move(done)});
            return;
        }
        answer = result_;
    }
    deliver(QPointer<QObject>(context), std::move(done), *answer);
}

void PendingResult::deliver(QPointer<QObject> context, std::function<void(const FunctionResult&)> done,
                            const FunctionResult& answer)
{
    // Posted to the application object, which outlives every context: a
    // context may be deleted on its own thread meanwhile, and is looked at
    // only there.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [context = std::move(context), done = std::move(done), answer] {
            // A null context passed to whenDone ends here too: done is dropped without being
            // called.
            if (context)
                done(answer);
        },
        Qt::QueuedConnection);
}

bool PendingResult::finished() const
{
    const std::lock_guard guard(lock_);
    return result_.has_value();
}

FunctionResult PendingResult::result() const
{
    const std::lock_guard guard(lock_);
    // The default result has ok set, so only finished() tells "no answer yet" from a success.
    return result_.value_or(FunctionResult());
}

} // namespace tolv
