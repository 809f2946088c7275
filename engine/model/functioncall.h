#pragma once
// One named call into the engine and its answer. Plain values: any thread may
// build and copy them; only the GUI thread hands them to the engine.

#include "platform/textcut.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QPointer>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace tolv {

namespace preset {
struct PresetRead;
}

// Who issued a call. Decides whether a transition request is queued while a
// transition runs and whether placeholder adoption looks at the call.
enum class Origin : int {
    Operator = 0,   // the operator's own windows and input tile actions
    External = 1,   // APIs, web pages, benchmarks, the building of a new production
    Automatic = 2,  // input triggers, play lists, players that changed by themselves
};

struct FunctionCall {
    QString function;
    QString input;
    QString value;
    QString duration;
    QString selectedName;
    QString mix;
    QString selectedIndex;
    Origin origin = Origin::External;
    QString channel;
    // Set by the HTTP and TCP APIs for a caller off loopback while the API
    // has no password: such a call may not make the program open local files,
    // and what it draws is bounded as a hand draws (livepen/inkbounds.h).
    bool untrustedPeer = false;
    // The caller's network address, set by the HTTP and TCP APIs and the
    // live pen pages; empty for callers inside the program.
    QString peer;
    // What the road that brought the call did for it ahead, off the GUI
    // thread: an OpenPreset's file read and checked
    // (Engine::readPresetAhead), which the call then opens without reading
    // it again; null for none.
    std::shared_ptr<const preset::PresetRead> readAhead;
};

// The most characters (UTF-16 units) a name keeps (an input's title, a data
// source's name), and the most a free text keeps that a caller gives to be
// shown or stored (a title's text, a dynamic value, a news text): a longer
// one is cut there, also when a stored production holds it, at the end of a
// whole grapheme (platform/textcut.h), since both are shown. The state
// document, the windows and the presets show every input's name, so that
// 1,000 inputs with names of any length cannot make them hold megabytes each.
constexpr qsizetype kMaxNameLength = 1000;
constexpr qsizetype kMaxFreeTextLength = 10000;
using platform::cutShownText;
using platform::cutText;
inline QString cutName(const QString& text)
{
    return cutShownText(text, kMaxNameLength);
}
inline QString cutFreeText(const QString& text)
{
    return cutShownText(text, kMaxFreeTextLength);
}

// "Function completed successfully.": the message of a success without one.
QString successMessage();

// "Local files can be opened over the network only with an API password.":
// the answer to a call of an untrusted peer (FunctionCall::untrustedPeer)
// that names a file of this computer by a path, or a page address that
// opens one (file:).
QString localFilesMessage();
// The answer to a call of an untrusted peer whose page address
// platform::net::isOutsidePageAddress refuses: for an http or https address
// (of this computer, or at a port of the program's servers)
// pagesOfThisComputerMessage(), else localFilesMessage().
QString refusedPageMessage(const QString& address);
// "Pages of this computer can be opened over the network only with an API
// password."
QString pagesOfThisComputerMessage();
// "Addresses of this computer can be used over the network only with an API
// password.": the answer to a call of an untrusted peer that gives a
// stream, a data source or a picture an address of this computer (one that
// platform::net::mayBeElsewhere refuses as written).
QString thisComputerMessage();
// "This destination keeps a stored key or password: its address can be
// changed over the network only with an API password.": the answer to a
// call of an untrusted peer that would move an address the operator's
// secret is sent with (a stream slot's key, a call's password, an SRT
// passphrase) to another destination (callers/secretdestination.h).
QString secretDestinationMessage();

class PendingResult;

struct FunctionResult {
    bool ok = true;
    bool queued = false;
    QString message;
    // Set when the call's work ends after its handler returned (a snapshot,
    // whose file is written off the GUI thread): the answer comes from this.
    // The result itself is then ok and queued, with a message that says so,
    // for a road that does not wait for it.
    std::shared_ptr<PendingResult> pending;

    static FunctionResult success(const QString& message = QString());
    static FunctionResult queuedForLater();
    static FunctionResult failure(const QString& message);
    // A result still to come from `later`, with the message a road that does
    // not wait for it shows meanwhile.
    static FunctionResult pendingOn(std::shared_ptr<PendingResult> later, const QString& message);
};

// The answer of a call whose work ends later, off the GUI thread. Its
// handler makes one, hands it to whoever does the work and answers
// FunctionResult::pendingOn; the worker finishes it once, when the work is
// done or has failed. A road that tells its caller the answer (the HTTP and
// TCP APIs, the window that asked) waits for it with whenDone, without
// blocking. One that is let go unfinished (its worker is gone) finishes as
// a failure, so no one waits for ever.
//
// Threads: any thread; whenDone's context is an object of the GUI thread,
// where its callback runs.
class PendingResult {
public:
    PendingResult() = default;
    PendingResult(const PendingResult&) = delete;
    PendingResult& operator=(const PendingResult&) = delete;
    ~PendingResult();

    // The answer; later calls change nothing.
    void finish(const FunctionResult& result);
    // Runs done with the answer on the GUI thread once it is there (queued,
    // also when it is there already), unless context is gone by then. What
    // done holds is held until then: it must not hold this.
    void whenDone(QObject* context, std::function<void(const FunctionResult&)> done);
    bool finished() const;
    // The answer once finished, else a default result.
    FunctionResult result() const;

private:
    static void deliver(QPointer<QObject> context, std::function<void(const FunctionResult&)> done,
                        const FunctionResult& answer);

    mutable std::mutex lock_;
    std::optional<FunctionResult> result_;
    QList<std::pair<QPointer<QObject>, std::function<void(const FunctionResult&)>>> waiting_;
};

using FunctionHandler = std::function<FunctionResult(const FunctionCall&)>;

// The parameters of a call, by name.
enum class Parameter : quint8 { Input, Value, Duration, SelectedName, Mix, SelectedIndex, Channel };
// The call's text of the parameter.
const QString& parameterText(const FunctionCall& call, Parameter parameter);
// "Input", "Value", ...: the parameter's name in the APIs.
QString parameterName(Parameter parameter);

// What a parameter of a function carries, as the rule at the call for what
// a caller on the network without the API password gives (callers/heldcalls.h)
// and the callers' texts budget (api/callertexts.h) read it; several may
// hold at once.
enum Carries : quint8 {
    CarriesText = 1, // a text the production keeps and shows
    CarriesAddress = 2, // an address to connect to or to fetch from
    CarriesPath = 4, // a file or folder of this computer
    // An input's source, as AddInput's "Kind|fields" gives it: which field
    // is an address and which a file only the input built tells, so both are
    // judged as the input is built (callers/heldinputs.h).
    CarriesSource = 8,
    // With CarriesPath: a picture file the function opens, judged as a
    // picture before it is opened (callers/heldcalls.h).
    CarriesPicture = 16,
};

// One parameter of a function that carries something of the above.
struct ParameterKind {
    Parameter parameter = Parameter::Value;
    quint8 carries = 0;
    // Only when the call's SelectedName is one of these (without regard to
    // case): a property function's Value is an address for some properties
    // only. Empty: always.
    QStringList whenNamed;
    // What a refused caller hears, "%1" the parameter's text: for a path of
    // the program's own files what it hears for a missing one, for an
    // address what the function itself answers. Empty: "File not found: %1"
    // for a path, thisComputerMessage() for an address.
    QString refusal;
    // Only when the parameter's text is "<Property>,<value>" of one of these
    // properties (without regard to case): a property function's Value is an
    // address for some properties only, and others take values of the shape
    // of one ("Start,0:30"). Empty: always.
    QStringList whenProperty;
    // Only a field of the parameter's text when the text is JSON: the names
    // of the keys from the top down, joined by "."; a name followed by "[]"
    // stands for each entry of the list there (or the one value there when
    // it is no list), "[]" alone for each entry of a top-level list
    // ("photoFile", "backdrop.imageFile", "ticker.items[].url"). Each text
    // there is one address or one file, as the function reads it. Empty:
    // the whole text.
    QString field;

    bool appliesTo(const FunctionCall& call) const;
};

// One row of the engine's function table, keyed by the lower-cased name.
struct FunctionEntry {
    QString name;             // the spelling used at registration
    FunctionHandler handler;
    bool transition = false;  // the function puts an input on programme through a transition
    // The parameters that carry texts, addresses, paths or sources (the
    // whole text, or fields of it); the others carry numbers, choices and
    // names of what the production holds.
    QList<ParameterKind> parameters;

    // What the parameters that apply to the call carry, together, their
    // fields included.
    quint8 carries(const FunctionCall& call, Parameter parameter) const;
};

} // namespace tolv

Q_DECLARE_METATYPE(tolv::FunctionCall)
Q_DECLARE_METATYPE(tolv::FunctionResult)
Q_DECLARE_METATYPE(std::shared_ptr<tolv::PendingResult>)
