#pragma once
// The OMT control texts that sender and receiver exchange as metadata
// frames (subscriptions, preview and quality requests, tallies, sender
// information), the naming of OMT sources ("MACHINE (Source)"), DNS-SD
// instance names and the "omt://host:port" addresses of sources found
// outside discovery.
//
// Threads: constants and free functions without state; any thread.

#include <QString>
#include <QtGlobal>

namespace tolv::omt {

enum class Quality { Default = 0, Low = 1, Medium = 50, High = 100 };

// Preview first, programme second.
struct Tally {
    bool preview = false;
    bool program = false;
    bool operator==(const Tally&) const = default;
};

struct SenderInfo {
    QString productName;
    QString manufacturer;
    QString version;
};

// The fixed texts, sent exactly as written (no NUL). The tally texts carry
// two equals signs after Program: peers send and compare them byte for byte,
// so they are never given to an XML parser.
namespace cmd {
inline constexpr char SubscribeVideo[] = R"(<OMTSubscribe Video="true" />)";
inline constexpr char SubscribeAudio[] = R"(<OMTSubscribe Audio="true" />)";
inline constexpr char SubscribeMetadata[] = R"(<OMTSubscribe Metadata="true" />)";
inline constexpr char PreviewOn[] = R"(<OMTSettings Preview="true" />)";
inline constexpr char PreviewOff[] = R"(<OMTSettings Preview="false" />)";
inline constexpr char TallyNone[] = R"(<OMTTally Preview="false" Program=="false" />)";
inline constexpr char TallyPreview[] = R"(<OMTTally Preview="true" Program=="false" />)";
inline constexpr char TallyProgram[] = R"(<OMTTally Preview="false" Program=="true" />)";
inline constexpr char TallyBoth[] = R"(<OMTTally Preview="true" Program=="true" />)";
inline constexpr char QualityPrefix[] = "<OMTSettings Quality=";
inline constexpr char SenderInfoPrefix[] = "<OMTInfo";
} // namespace cmd

inline constexpr char kUrlPrefix[] = "omt://";
// The DNS-SD service type of OMT senders.
inline constexpr char kServiceType[] = "_omt._tcp";
// The longest full name fullName makes.
inline constexpr int kMaxFullNameLength = 63;

// "Low", "Medium", "High", else "Default".
QString qualityName(Quality quality);
// The quality named exactly (any case, no trimming), else fallback.
Quality qualityFromName(const QString& text, Quality fallback);
QString qualityCommand(Quality quality);
bool parseQuality(const QString& text, Quality* out);

QString tallyCommand(const Tally& tally);
bool parseTally(const QString& text, Tally* out);

QString senderInfoXml(const SenderInfo& info);
bool parseSenderInfo(const QString& text, SenderInfo* out);

// This machine's name for source names: the host name up to its first dot
// (unless the dot leads), in upper case; "ZEVO" without a host name.
QString machineName();
// The same rule on a given host name.
QString machineNameOf(const QString& hostName);
// "MACHINE (Source)", the source shortened from its end to keep within 63
// characters where that can be done.
QString fullName(const QString& machine, const QString& source);
// The machine and source parts of a full name (either pointer may be null).
bool splitFullName(const QString& full, QString* machine, QString* source);
// A DNS-SD instance name with its backslash escapes resolved.
QString unescapeInstanceName(const QString& name);

// Host and port of an "omt://host:port" address (either pointer may be
// null; neither is touched on failure).
bool parseUrl(const QString& text, QString* host, quint16* port);
QString makeUrl(const QString& host, quint16 port);

} // namespace tolv::omt
