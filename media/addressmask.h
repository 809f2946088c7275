#pragma once
// Destination addresses as logs and operators may see them.
//
// A stream address carries secrets: the user's password, the stream key as
// the last segment of an RTMP path, the passphrase and stream id of an SRT
// address (in its query or in the output's options). maskedAddress gives the
// form that may be shown; AddressMask rewrites any text (an FFmpeg log line,
// an error) so that neither the full address nor one of its secrets stays in
// it.
//
// Threads: plain values and functions without shared state; any thread.

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <utility>

namespace tolv::media {

// The text that stands in for a secret.
inline constexpr char16_t kSecretMask[] = u"••••";

// The address without user name, password, query and fragment; for an
// address whose scheme begins with "rtmp" (RTMP, RTMPS) the last segment of
// the path, the stream key, becomes "••••". A file path (no "scheme://")
// stays unchanged.
QString maskedAddress(const QString& address);
// Whether the text is an address ("scheme://..."), not a file path.
bool isAddress(const QString& text);

class AddressMask {
public:
    AddressMask() = default;
    // The secrets of one destination: the address (as written and percent-
    // decoded) becomes its masked form; the password, an RTMP stream key and
    // the SRT "passphrase" and "streamid" (from the query and from options)
    // become "••••".
    explicit AddressMask(const QString& address, const QHash<QString, QString>& options = {});

    // One more secret of the destination (a stream key, a password as it was
    // entered) to replace by "••••"; an empty one is passed over.
    void addSecret(const QString& secret);

    // The text with every secret replaced, longest first.
    QString apply(QString text) const;
    bool isEmpty() const { return _replacements.isEmpty(); }

private:
    void add(const QString& needle, const QString& replacement);
    void sortLongestFirst();

    QList<std::pair<QString, QString>> _replacements; // longest needle first
};

} // namespace tolv::media
