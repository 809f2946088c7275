#pragma once
// The rule at the call for what a caller on the network without the API
// password (FunctionCall::untrustedPeer) gives a function, read from what
// the function's parameters carry (FunctionEntry::parameters): the engine's
// dispatch asks it before the function runs, so that every function that
// says it takes an address or a path is held to it, whatever area owns it.
//
// - CarriesAddress: every address the parameter names as written
//   (addressHosts) must be able to lead elsewhere
//   (platform::net::mayBeElsewhere: no loopback, link-local or unspecified
//   address, none of this computer's names or addresses, in any spelling),
//   else the call is refused with thisComputerMessage() (or the
//   function's own answer, ParameterKind::refusal). An address that
//   only says where to listen (udp:// and rtp:// reception, an SRT
//   listener, a TCP listener, at the unspecified address) connects nowhere
//   and passes. Every http or https address it names is then noted as the
//   caller's (platform::net::noteCallerAddress), so that whatever fetches it
//   later, for whoever, fetches it only from elsewhere.
// - CarriesPath: a file or folder the parameter names (filePaths) that is
//   one of the program's own (platform::files::isProgramFile: its data,
//   cache and configuration) refuses the call with the kind's text for a
//   file that is not there (ParameterKind::refusal), so that the program's
//   folders look empty to such a caller ("%1" there is the file as the
//   caller wrote it).
// - CarriesSource: an input's source; the input's building judges it
//   (callers/heldinputs.h), since only the kind tells which field is which.
// - CarriesText: nothing here; the callers' texts budget bounds them
//   (api/callertexts.h).
//
// A kind of a JSON field (ParameterKind::field) judges each text at that
// field of the parameter's JSON (fieldTexts) as one address or one file,
// as the function reads it: an address as above, a file (as written,
// absolute or relative, or a file: address) refused when it is one of the
// program's own, and with CarriesPicture also unless it is a regular file
// named as a picture whose bytes are one (heldFileOpens, HeldFile::Picture:
// a file of another name is refused before anything opens it); each
// refusal is the kind's text for a file that is not there, "%1" the
// field's text, so that a file that is there and may not be opened answers
// as a missing one.
//
// What arrives inside what such a caller gives (the entries of a list
// file, the pictures of a title preset, the cells of a data source) is
// marked as the caller's where it is kept and judged where it is used.
//
// Threads: pure functions of their arguments (and of what this computer is);
// the GUI thread, with the engine.

#include "engine/model/functioncall.h"
#include "platform/net/networkparts.h"

#include <QStringList>

#include <optional>

namespace tolv {

// The refusal of an untrusted call by the rule above; nullopt lets it run.
// With addresses given, the http and https addresses the call names are put
// there rather than noted as the caller's.
std::optional<FunctionResult> heldRefusal(const FunctionEntry& entry, const FunctionCall& call,
                                          QStringList* addresses = nullptr);
// Notes these addresses as those of the caller of this thread.
void noteCallersAddressesOf(const QStringList& addresses);

// One untrusted call as the dispatch runs it: the caller's network is the
// thread's while it lives (platform::net::CallerOnThisThread), the rule
// above is asked, and the addresses the call names are noted as the
// caller's before it runs, unless that network's part of the notes is full
// (the call is then refused with platform::net::callerAddressesFullMessage()).
// A call that was not carried out (carriedOut with a failure) takes the
// notes it made back: an address is the caller's only for a call done.
class HeldAddresses {
public:
    // entry: the function's row, null for none.
    HeldAddresses(const FunctionEntry* entry, const FunctionCall& call);
    HeldAddresses(const HeldAddresses&) = delete;
    HeldAddresses& operator=(const HeldAddresses&) = delete;
    const std::optional<FunctionResult>& refusal() const { return refusal_; }
    void carriedOut(const FunctionResult& result);

private:
    platform::net::CallerOnThisThread scope_;
    std::optional<FunctionResult> refusal_;
    QStringList addresses_;
    QStringList fresh_;
};

// The hosts, as written, of the addresses in text that connect somewhere:
// each piece between separators ("|", ",", ";", white space, line ends)
// that is an address with a scheme and a host ("scheme://host..."), a
// "host:port" or "[v6]:port", or a bracketed IPv6 address; the unspecified
// host of an address that only listens is left out.
QStringList addressHosts(const QString& text);
// The local files text names, as written: each piece between "|" (and
// each between "," in those), then the whole text, that is an absolute path
// or a file: address, made clean.
QStringList filePaths(const QString& text);
// The texts at a field of the JSON in text (ParameterKind::field), in the
// document's order: none when the text is no JSON, has nothing there or
// only values that are no text.
QStringList fieldTexts(const QString& text, const QString& field);

} // namespace tolv
