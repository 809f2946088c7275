// The output functions of the engine (see media/outputsarea.h).
#include "outputs/outputsarea.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/sourceparams.h"
#include "engine/settings/outputchoices.h"
#include "callers/secretdestination.h"
#include "platform/net/thiscomputer.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>

#include <algorithm>

namespace tolv::media {

namespace {

// The index rule of the stream and SRT functions: the trimmed Value is empty
// (*index = -1) or a base-10 number from 0 to count - 1.
bool readIndex(const QString& value, int count, int* index, FunctionResult* failure)
{
    // Surrounding blanks are dropped first, so a Value of spaces counts as empty and gives -1, not
    // a failure.
    const QString text = value.trimmed();
    *index = -1;
    // Success with -1 leaves the meaning of "no number" to the caller: the stream functions take
    // it as all slots, the SRT functions turn it into output 0.
    if (text.isEmpty())
        return true;
    bool ok = false;
    // toInt returns 0 for text that is no number, so ok must be tested too, or "abc" would select
    // index 0. With a count of 3, "2" is accepted, while "3", "-1" and "1x" fail with "from 0 to
    // 2".
    const int n = text.toInt(&ok, 10);
    if (ok && n >= 0 && n < count) {
        *index = n;
        return true;
    }
    *failure = FunctionResult::failure(
        QStringLiteral("Value must be a number from 0 to %1 (empty = all).").arg(count - 1));
    return false;
}

// The slot and text of a destination setter: "<digit 0-4>,<text>", else
// slot 0 and the whole Value; the text is trimmed.
void readSlotText(const QString& value, int* slot, QString* text)
{
    // The dot must match line breaks as well; otherwise a text with a break in the middle would
    // not match, and its slot prefix would end up in the text. Being static, the pattern is built
    // once and reused by later calls.
    static const QRegularExpression pattern(QStringLiteral("^\\s*([0-9])\\s*,(.*)$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(value);
    // " 2 , abc" gives slot 2 and "abc". Only the first comma separates, so "0,3,x" gives slot 0
    // and "3,x"; a text that itself starts with a digit from 0 to 4 and a comma needs such a
    // prefix to arrive whole.
    if (match.hasMatch()) {
        const int digit = match.captured(1).toInt();
        // A digit from 5 to 9 is not taken as a slot: "7,abc" falls through to slot 0 with the
        // text "7,abc". This bound also keeps the slot usable as an array index without a further
        // check by the caller.
        if (digit <= 4) {
            *slot = digit;
            *text = match.captured(2).trimmed();
            return;
        }
    }
    *slot = 0;
    *text = value.trimmed();
}

// Whether a stream destination as written may lead elsewhere
// (platform::net::mayBeElsewhere): its host, but for the unspecified host
// of an SRT listener, which says where to listen. An empty one connects
// nowhere.
bool mayLeadElsewhere(const QString& text)
{
    if (text.isEmpty())
        return true;
    const QUrl url(text, QUrl::TolerantMode);
    // Both parts are needed to count as a listener: the srt scheme and mode=listener in the query.
    // The mode of an address with another scheme has no influence.
    const bool listener = url.scheme().compare(QLatin1String("srt"), Qt::CaseInsensitive) == 0
        && QUrlQuery(url).queryItemValue(QStringLiteral("mode")).compare(QLatin1String("listener"), Qt::CaseInsensitive)
               == 0;
    if (listener && isUnspecifiedHost(url.host()))
        return true;
    // A listener bound to a specific host is judged here by that host, just like an address to
    // connect to.
    return platform::net::mayBeElsewhere(url.host());
}

} // namespace

// Checks the source named in the call and fills source, mix and input of the route. The overlays
// mask is not touched, so the caller must pass in a copy of the current route if the mask is to
// survive. On failure nothing in the route has been written.
FunctionResult OutputsArea::parseRoute(const FunctionCall& call, OutputRoute* route) const
{
    const SwitcherState& state = context_.state();
    OutputSource source = OutputSource::Output;
    int number = 0;
    // The number that may come with the source word lands in one variable for two uses: a mix
    // number for Mix, an input number for Input.
    if (!outputs::parseSource(call.value, &source, &number))
        return FunctionResult::failure(
            QStringLiteral("Value must be Output, Preview, MultiView, MultiView2, Replay, Mix or Input."));

    QUuid key;
    if (source == OutputSource::Mix) {
        int mix = number;
        // A Mix parameter of the call takes precedence over a number in the Value; an empty or
        // blank one leaves that number in force.
        const QString mixText = call.mix.trimmed();
        if (!mixText.isEmpty()) {
            bool ok = false;
            mix = mixText.toInt(&ok, 10);
            if (!ok)
                return FunctionResult::failure(QStringLiteral("Mix must be a number."));
        }
        if (mix >= 2)
            return FunctionResult::failure(QStringLiteral("Mix %1 does not exist (no Mix inputs).").arg(mix));
    } else if (source == OutputSource::Replay) {
        // Replay is a valid route only while at least one input of that type exists in the current
        // state, so the same call can fail now and succeed once such an input has been added.
        const bool replayAvailable = std::any_of(state.inputs.cbegin(), state.inputs.cend(),
                                                 [](const InputItem& item) { return item.type == InputType::Replay; });
        if (!replayAvailable)
            return FunctionResult::failure(QStringLiteral("Replay is not available (no Instant Replay input)."));
    } else if (source == OutputSource::Input) {
        QString text;
        // The Input parameter goes first, then the number from the Value. As number starts at 0
        // and counts only from 1 up, a plain Input source with no parameter leaves the text empty
        // and is refused below.
        if (!call.input.trimmed().isEmpty())
            text = call.input;
        else if (number >= 1)
            text = QString::number(number);
        if (text.trimmed().isEmpty())
            return FunctionResult::failure(QStringLiteral("Input is required for the Input source."));
        QString error;
        key = context_.resolveInput(text, &error);
        // A null key is the sign that the input was not found; the reason comes from the error
        // text filled by resolveInput.
        if (key.isNull())
            return FunctionResult::failure(error);
    }

    // Reached only after all checks have passed. For a source other than Input the key is still
    // null, so an input left from an earlier route is cleared, and two routes to the same source
    // compare equal in routeSetter.
    route->source = source;
    route->mix = 1;
    route->input = key;
    return FunctionResult::success();
}

// Builds shared helper lambdas first and then registers handlers that hold copies of them. The
// handlers run long after this method has returned, so they must capture the engine and state
// pointers by value, never a local by reference.
void OutputsArea::registerFunctions(FunctionTable& table)
{
    // The engine and its output state live as long as the table that holds these functions.
    Engine* const engine = &context_.engine();
    OutputState* const out = &context_.mutableState().outputs;
    // Announces a change that a handler has made to the output state itself. Where the work is
    // handed to the output control, the handlers below do not call it.
    auto signalChange = [engine] {
        engine->changed(true);
        emit engine->outputsChanged();
    };
    // Captures the table by reference, which is fine only because reg is used during this method
    // and by no handler. It hands back the result of add so that a registration can chain
    // carries() to it.
    auto reg = [&table](const QString& name, FunctionHandler handler) {
        return table.add(FunctionGroup::Outputs, name, std::move(handler));
    };

    // --- streams ------------------------------------------------------------
    auto startStreams = [engine, out](int slot) {
        // Fetched anew on every call, since the engine may have no output control; the pointer
        // must not be kept from registration time.
        OutputControl* control = engine->outputControl();
        if (!control)
            return FunctionResult::failure(QStringLiteral("Streaming is not available."));
        // A slot from 0 up starts that one stream; -1 goes on to the loop over all slots.
        if (slot >= 0) {
            // Starting a running stream is a success with a note, not an error, so a repeated
            // command does no harm.
            if (isStreamRunning(out->streams[size_t(slot)].status))
                return FunctionResult::success(QStringLiteral("Stream %1 is already running.").arg(slot));
            QString error;
            if (control->startStream(slot, error))
                return FunctionResult::success();
            return FunctionResult::failure(
                error.isEmpty() ? QStringLiteral("Stream %1 could not be started.").arg(slot) : error);
        }
        // Starting all slots tolerates partial failure, so the accepted starts are counted and the
        // refusals collected with their slot numbers.
        int accepted = 0;
        QStringList refusals;
        const auto& destinations = engine->settings().outputs.config.streaming.streamSlots;
        // Slots without a destination and slots already running are passed over silently; they
        // count neither as accepted nor as refused.
        for (int s = 0; s < kStreamSlots; ++s) {
            if (destinations[size_t(s)].destination == QLatin1String("None")
                || isStreamRunning(out->streams[size_t(s)].status))
                continue;
            QString error;
            if (control->startStream(s, error))
                ++accepted;
            else
                refusals.append(QStringLiteral("%1: %2").arg(QString::number(s), error));
        }
        // One accepted start is enough for success, with the refusals as its message. If slot 0
        // starts and slot 2 is refused with "busy", the result is a success reading "2: busy".
        if (accepted > 0)
            return FunctionResult::success(refusals.join(QStringLiteral("; ")));
        if (!refusals.isEmpty())
            return FunctionResult::failure(refusals.join(QStringLiteral("; ")));
        // Here every slot was passed over. An active stream means there was nothing left to start,
        // which is a success; otherwise no slot has a destination to start.
        if (anyStreamingActive(out->streams))
            return FunctionResult::success();
        return FunctionResult::failure(QStringLiteral("No stream destination is set up (Streaming Settings)."));
    };
    auto stopStreams = [engine, out, signalChange](int slot) {
        // Visits all slots even for a single one and filters by number, so -1 and a given slot
        // share the same steps. Stopping a stream that is off is no error.
        for (int s = 0; s < kStreamSlots; ++s) {
            if (slot >= 0 && s != slot)
                continue;
            StreamState& stream = out->streams[size_t(s)];
            if (stream.status == StreamStatus::Off)
                continue;
            // A running stream is stopped through the output control, and its status is not
            // written here. The lines below handle what is left: a status that is neither off nor
            // running, or a running one with no output control.
            if (isStreamRunning(stream.status) && engine->outputControl()) {
                engine->outputControl()->stopStream(s);
                continue;
            }
            // The old message goes together with the status, so an earlier text does not stay on a
            // slot that is off. The change is signalled once for each slot reset.
            stream.status = StreamStatus::Off;
            stream.message.clear();
            signalChange();
        }
        return FunctionResult::success();
    };

    reg(QStringLiteral("StartStreaming"), [startStreams](const FunctionCall& call) {
        int slot = -1;
        FunctionResult failure;
        if (!readIndex(call.value, kStreamSlots, &slot, &failure))
            return failure;
        return startStreams(slot);
    });
    reg(QStringLiteral("StopStreaming"), [stopStreams](const FunctionCall& call) {
        int slot = -1;
        FunctionResult failure;
        if (!readIndex(call.value, kStreamSlots, &slot, &failure))
            return failure;
        return stopStreams(slot);
    });
    reg(QStringLiteral("StartStopStreaming"), [out, startStreams, stopStreams](const FunctionCall& call) {
        int slot = -1;
        FunctionResult failure;
        if (!readIndex(call.value, kStreamSlots, &slot, &failure))
            return failure;
        // Without a slot, one active stream makes the toggle a stop of all streams; it starts them
        // only when none is active.
        const bool running = slot >= 0 ? isStreamRunning(out->streams[size_t(slot)].status)
                                       : anyStreamingActive(out->streams);
        return running ? stopStreams(slot) : startStreams(slot);
    });

    // --- stream destinations: the stored text is never echoed ---------------
    auto destinationSetter = [engine](QString StreamDestination::*field) {
        // One handler body serves URL, key, user name and password; the member pointer chosen at
        // registration decides which field is written and which checks apply.
        return [engine, field](const FunctionCall& call) {
            int slot = 0;
            QString text;
            readSlotText(call.value, &slot, &text);
            // The edits go to a copy of the configuration, and only setOutputConfig at the end
            // hands it to the engine. A failure return on the way therefore leaves the settings as
            // they were.
            OutputConfig config = engine->settings().outputs.config;
            StreamDestination& destination = config.streaming.streamSlots[size_t(slot)];
            // An address a caller on the network without the password gives
            // is held: none of this computer, now or where it is connected;
            // one a trusted caller gives is its own. Such a caller moves no
            // key, user name or password of the operator's to another
            // destination; the secrets it gives are its own.
            const QList<std::pair<QString, QString>> secrets = outputs::streamSecrets(destination, slot);
            // Position of this field in the secrets list. For the URL it also comes out as 2, but
            // the URL branch does not use it.
            const qsizetype which = field == &StreamDestination::key ? 0
                : field == &StreamDestination::username              ? 1
                                                                     : 2;
            if (field == &StreamDestination::url) {
                if (call.untrustedPeer && !mayLeadElsewhere(text))
                    return FunctionResult::failure(thisComputerMessage());
                // A trial copy with the new URL, so that the full address and its secrets can be
                // worked out for the destination as it would be, next to the one still stored.
                StreamDestination moved = destination;
                moved.url = text;
                const QUrl before(outputs::streamAddress(destination), QUrl::TolerantMode);
                // The same destination again without the credentials its
                // address carries keeps them, rather than clearing them.
                bool carried = false;
                if (call.untrustedPeer
                    && platform::net::sameDestination(before, QUrl(outputs::streamAddress(moved), QUrl::TolerantMode)))
                    text = moved.url = platform::net::withCredentials(destination.url, text, &carried);
                // Has to come after the credentials were filled in above, as it judges the address
                // in its final form.
                if (call.untrustedPeer
                    && !platform::net::mayMoveSecrets(before, QUrl(outputs::streamAddress(moved), QUrl::TolerantMode),
                                                      secrets))
                    return FunctionResult::failure(secretDestinationMessage());
                // Set anew with every URL, so a later URL from a caller without the untrustedPeer
                // mark lifts the restriction again.
                destination.elsewhereOnly = call.untrustedPeer;
                // The credentials its own address carries are that caller's;
                // a trusted caller's are the operator's.
                const QList<std::pair<QString, QString>> carriedSecrets = outputs::streamSecrets(moved, slot).mid(3);
                // All names are checked for room before the first is noted, so a full store is
                // reported before the loop below has noted a part of them. Credentials carried
                // over from the stored address are left out, as the caller did not supply them.
                if (call.untrustedPeer && !carried) {
                    QList<QString> names;
                    for (const auto& secret : carriedSecrets)
                        names.append(secret.first);
                    if (!platform::net::mayNoteCallerSecrets(names))
                        return FunctionResult::failure(platform::net::callerSecretsFullMessage());
                }
                // The record of who gave a secret must follow its latest value: a value from a
                // caller without the untrustedPeer mark drops the note, one newly given by an
                // untrusted peer adds it.
                for (const auto& [name, secret] : carriedSecrets) {
                    if (!call.untrustedPeer)
                        platform::net::forgetCallerSecret(name);
                    else if (!carried && !platform::net::noteCallerSecret(name, secret))
                        return FunctionResult::failure(platform::net::callerSecretsFullMessage());
                }
            } else if (call.untrustedPeer) {
                // Key, user name and password are noted under the name they have in the secrets
                // list. If there is no room for the note, the new value is not stored either.
                if (!platform::net::noteCallerSecret(secrets.at(which).first, text))
                    return FunctionResult::failure(platform::net::callerSecretsFullMessage());
            } else {
                platform::net::forgetCallerSecret(secrets.at(which).first);
            }
            destination.*field = text;
            if (field == &StreamDestination::url && destination.destination == QLatin1String("None")) {
                destination.destination = text.startsWith(QLatin1String("srt://"), Qt::CaseInsensitive)
                    ? QStringLiteral("Custom SRT Server")
                    : QStringLiteral("Custom RTMP Server");
            }
            engine->setOutputConfig(config);
            return FunctionResult::success();
        };
    };
    // The URL is registered as carrying an address, the three setters after it as carrying text,
    // although all four share the same handler code.
    reg(QStringLiteral("StreamingSetURL"), destinationSetter(&StreamDestination::url))
        .carries(Parameter::Value, CarriesAddress);
    reg(QStringLiteral("StreamingSetKey"), destinationSetter(&StreamDestination::key))
        .carries(Parameter::Value, CarriesText);
    reg(QStringLiteral("StreamingSetUsername"), destinationSetter(&StreamDestination::username))
        .carries(Parameter::Value, CarriesText);
    reg(QStringLiteral("StreamingSetPassword"), destinationSetter(&StreamDestination::password))
        .carries(Parameter::Value, CarriesText);

    // --- multi-recorder -----------------------------------------------------
    auto startRazuzOvurov = [engine, out] {
        // The state flag is looked at before the output control, so a repeated start reports
        // success even when no control is present.
        if (out->razuzOvurovOn)
            return FunctionResult::success(QStringLiteral("RazuzOvurov is already recording."));
        if (!engine->outputControl())
            return FunctionResult::failure(QStringLiteral("RazuzOvurov is not available."));
        QString error;
        if (engine->outputControl()->startRazuzOvurov(error))
            return FunctionResult::success();
        return FunctionResult::failure(error.isEmpty() ? QStringLiteral("RazuzOvurov could not be started.") : error);
    };
    auto stopRazuzOvurov = [engine, out, signalChange] {
        if (!out->razuzOvurovOn)
            return FunctionResult::success(QStringLiteral("RazuzOvurov is not recording."));
        // With an output control the flag is left alone here; without one nobody else would be
        // asked to clear it, so it is reset and signalled on the spot.
        if (engine->outputControl()) {
            engine->outputControl()->stopRazuzOvurov();
        } else {
            out->razuzOvurovOn = false;
            signalChange();
        }
        return FunctionResult::success();
    };
    reg(QStringLiteral("StartRazuzOvurov"), [startRazuzOvurov](const FunctionCall&) { return startRazuzOvurov(); });
    reg(QStringLiteral("StopRazuzOvurov"), [stopRazuzOvurov](const FunctionCall&) { return stopRazuzOvurov(); });
    reg(QStringLiteral("StartStopRazuzOvurov"), [out, startRazuzOvurov, stopRazuzOvurov](const FunctionCall&) {
        // The flag is read when the function is called, not when it is registered, so the toggle
        // follows the state of that moment.
        return out->razuzOvurovOn ? stopRazuzOvurov() : startRazuzOvurov();
    });

    // --- external output ----------------------------------------------------
    auto startExternal = [engine, out] {
        if (out->externalOn)
            return FunctionResult::success(QStringLiteral("External output is already on."));
        // Checked before the call because the pointer is used right after; the order of the checks
        // is the same as for the recorder above.
        if (!engine->outputControl())
            return FunctionResult::failure(QStringLiteral("External output is not available."));
        QString error;
        if (engine->outputControl()->startExternal(error))
            return FunctionResult::success();
        return FunctionResult::failure(error.isEmpty() ? QStringLiteral("External output could not be started.")
                                                       : error);
    };
    auto stopExternal = [engine, out, signalChange] {
        if (!out->externalOn)
            return FunctionResult::success(QStringLiteral("External output is off."));
        // The same split as for the recorder: the output control does the stopping if there is
        // one, else the flag is cleared and signalled directly.
        if (engine->outputControl()) {
            engine->outputControl()->stopExternal();
        } else {
            out->externalOn = false;
            signalChange();
        }
        return FunctionResult::success();
    };
    reg(QStringLiteral("StartExternal"), [startExternal](const FunctionCall&) { return startExternal(); });
    reg(QStringLiteral("StopExternal"), [stopExternal](const FunctionCall&) { return stopExternal(); });
    reg(QStringLiteral("StartStopExternal"), [out, startExternal, stopExternal](const FunctionCall&) {
        return out->externalOn ? stopExternal() : startExternal();
    });

    // --- SRT outputs: an empty Value is SRT output 0; messages count from 1 --
    auto startSrt = [engine, out](int i) {
        // The index counts from 0 and the message from 1, so index 0 is reported as "SRT output
        // 1". The caller must pass an index within the array; srtFunction sees to that.
        if (out->srtOutputs[size_t(i)].on)
            return FunctionResult::success(QStringLiteral("SRT output %1 is already running.").arg(i + 1));
        if (!engine->outputControl())
            return FunctionResult::failure(QStringLiteral("SRT output is not available."));
        QString error;
        if (engine->outputControl()->startSrtOutput(i, error))
            return FunctionResult::success();
        return FunctionResult::failure(
            error.isEmpty() ? QStringLiteral("SRT output %1 could not be started.").arg(i + 1) : error);
    };
    auto stopSrt = [engine, out, signalChange](int i) {
        SrtOutputState& srt = out->srtOutputs[size_t(i)];
        if (!srt.on)
            return FunctionResult::success(QStringLiteral("SRT output %1 is not running.").arg(i + 1));
        // Without an output control the state is reset here, message included, so that no old text
        // remains beside an output that is off.
        if (engine->outputControl()) {
            engine->outputControl()->stopSrtOutput(i);
        } else {
            srt.on = false;
            srt.message.clear();
            signalChange();
        }
        return FunctionResult::success();
    };
    // Wraps an action that takes an index into a handler that takes a call, so start, stop and
    // toggle share the same reading of the Value.
    auto srtFunction = [](auto action) {
        return [action](const FunctionCall& call) {
            int index = -1;
            FunctionResult failure;
            if (!readIndex(call.value, kSrtOutputs, &index, &failure))
                return failure;
            // readIndex gives -1 for an empty Value, which would be out of range as an array
            // index; max turns it into 0 and leaves the other results unchanged.
            return action(std::max(index, 0));
        };
    };
    reg(QStringLiteral("StartSRTOutput"), srtFunction(startSrt));
    reg(QStringLiteral("StopSRTOutput"), srtFunction(stopSrt));
    reg(QStringLiteral("StartStopSRTOutput"), srtFunction([out, startSrt, stopSrt](int i) {
            return out->srtOutputs[size_t(i)].on ? stopSrt(i) : startSrt(i);
        }));

    // --- output routes -------------------------------------------------------
    // entry: index into outputRoutes; full-screen route 1 also sets the source
    // word of the full-screen output.
    auto routeSetter = [this, engine, out, signalChange](int entry) {
        return [this, engine, out, signalChange, entry](const FunctionCall& call) {
            // Works on a copy of the current route, so the overlays mask is kept and a failed
            // parse changes nothing in the state.
            OutputRoute route = out->outputRoutes[size_t(entry)];
            const FunctionResult parsed = parseRoute(call, &route);
            if (!parsed.ok)
                return parsed;
            // Setting the route that is already in force succeeds without a change signal.
            if (route != out->outputRoutes[size_t(entry)]) {
                // The route is stored before the sync, which is given no argument and so must find
                // the new value in the state.
                out->outputRoutes[size_t(entry)] = route;
                if (entry >= kFullscreenRoute1)
                    engine->syncFullscreenSource();
                signalChange();
            }
            return FunctionResult::success();
        };
    };
    // Output numbers start at 1 and entries at 0: SetOutput2 writes entry 1, SetOutput4 entry 3.
    for (int n = 2; n <= 4; ++n)
        reg(QStringLiteral("SetOutput%1").arg(n), routeSetter(n - 1));
    // A second name for SetOutput2, as both write entry 1.
    reg(QStringLiteral("SetOutputExternal2"), routeSetter(1));
    // These names are registered just to answer with a clear message. The handler captures n by
    // value, since the loop variable is gone when it runs.
    for (int n = 5; n <= 8; ++n) {
        reg(QStringLiteral("SetOutput%1").arg(n), [n](const FunctionCall&) {
            return FunctionResult::failure(QStringLiteral("Output %1 does not exist (Outputs 1-4).").arg(n));
        });
    }
    reg(QStringLiteral("SetOutputFullscreen"), routeSetter(kFullscreenRoute1));
    reg(QStringLiteral("SetOutputFullscreen2"), routeSetter(kFullscreenRoute2));

    reg(QStringLiteral("SetOutputProperty"), [out, signalChange](const FunctionCall& call) {
        // Letter case and blanks do not matter, so "output 2" is read like "Output2". The digits 1
        // to 4 are allowed for both words; the tighter limit for Fullscreen is applied further
        // down.
        static const QRegularExpression target(QStringLiteral("^\\s*(Output|Fullscreen)\\s*([1-4])\\s*$"),
                                               QRegularExpression::CaseInsensitiveOption);
        const QStringList parts = call.value.split(QLatin1Char(','));
        // Anything but exactly three parts yields an empty match, which fails the same test as a
        // wrong target and gets the same message.
        const QRegularExpressionMatch match = parts.size() == 3 ? target.match(parts[0]) : QRegularExpressionMatch();
        if (!match.hasMatch())
            return FunctionResult::failure(
                QStringLiteral("Value must be \"<Output1-4|Fullscreen1-2>,Overlays,<0-65535>\"."));
        const bool fullscreen = match.captured(1).compare(QLatin1String("Fullscreen"), Qt::CaseInsensitive) == 0;
        const int n = match.captured(2).toInt();
        if (fullscreen && n > 2)
            return FunctionResult::failure(QStringLiteral("Fullscreen %1 does not exist (1-2).").arg(n));
        const QString property = parts[1].trimmed();
        if (property.compare(QLatin1String("Overlays"), Qt::CaseInsensitive) != 0)
            return FunctionResult::failure(QStringLiteral("Unknown output property: %1").arg(property));
        bool ok = false;
        const int mask = parts[2].trimmed().toInt(&ok, 10);
        // The mask has 16 bits, one for each overlay flag, hence the top value 65535; the sign is
        // checked before the cast to unsigned below.
        if (!ok || mask < 0 || mask > 65535)
            return FunctionResult::failure(QStringLiteral("Overlays must be a mask 0-65535."));
        // Outputs 1 to 4 use entries 0 to 3 and the two full-screen outputs entries 4 and 5.
        // "Output2,Overlays,5" sets bits 0 and 2 on entry 1, "Fullscreen1,Overlays,0" clears the
        // mask of entry 4.
        OutputRoute& route = out->outputRoutes[size_t(fullscreen ? 3 + n : n - 1)];
        // Only the mask changes, while source and input of the route stay; an equal mask sends no
        // signal.
        if (route.overlays != quint32(mask)) {
            route.overlays = quint32(mask);
            signalChange();
        }
        return FunctionResult::success();
    });

    // --- recording log --------------------------------------------------------
    reg(QStringLiteral("WriteDurationToRecordingLog"), [engine](const FunctionCall& call) {
        // The note is refused unless a recording runs at the moment of the call.
        if (!engine->state().recording)
            return FunctionResult::failure(QStringLiteral("Not recording."));
        // The Value is passed on unaltered, empty text included. Success means that the signal was
        // emitted, not that a line was written.
        emit engine->recordingLogNote(call.value);
        return FunctionResult::success();
    }).carries(Parameter::Value, CarriesText);
}

} // namespace tolv::media
