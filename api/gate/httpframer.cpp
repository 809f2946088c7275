/*
 * Cuts a connection's byte stream into requests with a state machine that keeps its place between
 * calls. feed loops over the states and returns at an event or when the bytes run out, so a
 * request may arrive in pieces of any size. Lines gather in buffer_ through takeLine. When the
 * empty line comes, parseHead turns the whole head into head_, which then decides whether a
 * counted body, a chunked body or another protocol follows. Body bytes are only counted, not
 * stored. A refusal is final: the framer stays in State::Failed.
 */
#include "api/gate/httpframer.h"

#include <QtCore/QUrl>

namespace tolv::http {

namespace {

// The longest chunk-size line (size, extensions, line end).
constexpr qsizetype kMaxChunkLine = 1024;
// More hexadecimal digits than this cannot be a size within the limits.
constexpr int kMaxChunkDigits = 15;

// Neither space nor colon is a token character, so a header written "Host : x" fails on its name
// "Host ".
bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '!': case '#': case '$': case '%': case '&': case '\'': case '*': case '+':
    case '-': case '.': case '^': case '_': case '`': case '|': case '~':
        return true;
    default:
        return false;
    }
}

bool isToken(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

// Control characters other than a tab never stand in a header value.
bool hasControl(QByteArrayView text)
{
    for (char c : text) {
        // Where plain char is signed, bytes from 0x80 up are negative and would pass for control
        // characters; the cast lets them through as ordinary text.
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7f)
            return true;
    }
    return false;
}

// Strips spaces and tabs but no other control characters, so that a stray one at either end of a
// value is still there for hasControl to find. Text that is all blanks gives an empty view.
QByteArrayView trimmedSpace(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.sliced(begin, end - begin);
}

bool equalsNoCase(QByteArrayView a, const char* b)
{
    return a.compare(QByteArrayView(b), Qt::CaseInsensitive) == 0;
}

// Whether a comma-separated header value holds the token (any case).
bool hasListToken(QByteArrayView value, const char* token)
{
    // The bound is <= so that an empty value, or the empty item after a last comma, is still a
    // valid slice of length 0. For "keep-alive, Upgrade" the items end at 10 and 19; start then
    // becomes 20, past the size of 19, and the loop ends.
    qsizetype start = 0;
    while (start <= value.size()) {
        qsizetype comma = value.indexOf(',', start);
        if (comma < 0)
            comma = value.size();
        if (equalsNoCase(trimmedSpace(value.sliced(start, comma - start)), token))
            return true;
        start = comma + 1;
    }
    return false;
}

// Decimal digits only, within qint64; -1 otherwise.
qint64 decimalLength(QByteArrayView text)
{
    // Eighteen digits reach at most 10^18 - 1, which fits in qint64, so the sum below needs no
    // overflow check. Leading zeros count as digits too.
    if (text.isEmpty() || text.size() > 18)
        return -1;
    qint64 value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

QString RequestHead::path() const
{
    return QUrl::fromEncoded(target).path(QUrl::FullyDecoded);
}

RequestFramer::RequestFramer(FramerLimits limits)
    : limits_(limits)
{
}

// Clearing buffer_ ends the life of any view from bufferedLine, so callers return at once. Later
// calls of feed answer Refused again and take no bytes.
RequestFramer::Step RequestFramer::refuse(int status, qsizetype used)
{
    state_ = State::Failed;
    refusal_ = status;
    buffer_.clear();
    return {Event::Refused, used};
}

// The limit covers all of buffer_, not just the line being read. While a head is read the earlier
// lines stay there, so it bounds the whole head; the chunk and trailer states clear the buffer
// after each line, so there it bounds one line. The check comes before the append, so buffer_ does
// not grow past the limit.
qsizetype RequestFramer::takeLine(QByteArrayView bytes, qsizetype limit, bool* tooLong)
{
    *tooLong = false;
    const qsizetype lf = bytes.indexOf('\n');
    const qsizetype count = lf < 0 ? bytes.size() : lf + 1;
    if (buffer_.size() + count > limit) {
        *tooLong = true;
        return -1;
    }
    buffer_.append(bytes.first(count));
    return lf < 0 ? -1 : count;
}

// The result looks into buffer_ and is valid only until the buffer is next changed. A CR beyond
// the one stripped stays in the line, for the callers to refuse.
QByteArrayView RequestFramer::bufferedLine() const
{
    QByteArrayView line = QByteArrayView(buffer_).sliced(lineStart_);
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

RequestFramer::Step RequestFramer::feed(QByteArrayView bytes)
{
    qsizetype used = 0;
    for (;;) {
        const QByteArrayView rest = bytes.sliced(used);
        switch (state_) {
        case State::Failed:
            return {Event::Refused, used};

        // The bytes now belong to another protocol: they are taken without being looked at, and
        // this state is not left again.
        case State::Upgraded:
            return {Event::NeedMore, bytes.size()};

        case State::Start: {
            // Empty lines before a request line are skipped, as HTTP allows.
            while (used < bytes.size() && (bytes[used] == '\r' || bytes[used] == '\n'))
                ++used;
            if (used == bytes.size())
                return {Event::NeedMore, used};
            // The old head is cleared here and not on completion, so head() still describes the
            // finished request until the first byte of the next one. That byte is not taken here;
            // the next turn of the loop reads it as part of the head.
            head_ = RequestHead();
            buffer_.clear();
            lineStart_ = 0;
            bodyBytes_ = 0;
            framingBytes_ = 0;
            state_ = State::Head;
            break;
        }

        case State::Head: {
            bool tooLong = false;
            const qsizetype taken = takeLine(rest, limits_.maxHeadBytes, &tooLong);
            // takeLine also returns -1 when the limit is passed, so tooLong has to be tested
            // before the test for missing bytes.
            if (tooLong)
                return refuse(431, used);
            if (taken < 0)
                return {Event::NeedMore, bytes.size()};
            used += taken;
            if (!bufferedLine().isEmpty()) {
                // The line stays in buffer_ for parseHead; only the start moves, so that
                // bufferedLine shows the next line alone.
                lineStart_ = buffer_.size();
                break;
            }
            // The empty line ends the head.
            if (const int status = parseHead())
                return refuse(status, used);
            // parseHead copied what it keeps into head_, so the buffer is free for chunk lines.
            buffer_.clear();
            lineStart_ = 0;
            if (head_.upgrade) {
                state_ = State::Upgraded;
                return {Event::Upgrade, used};
            }
            if (head_.chunked) {
                state_ = State::ChunkSize;
            } else {
                state_ = State::Body;
                remaining_ = head_.contentLength;
            }
            // Returns before any body byte is taken, so the caller can judge the head first. A
            // request without a body has remaining_ at 0 and completes on the next call, even one
            // with no bytes.
            return {Event::Head, used};
        }

        case State::Body:
        case State::ChunkData: {
            // With a remaining_ of 10 and 4 bytes at hand, 4 are taken and 6 stay due. With 15 at
            // hand, 10 are taken and the other 5 are left for what follows.
            const qint64 count = qMin<qint64>(remaining_, rest.size());
            remaining_ -= count;
            used += count;
            if (remaining_ > 0)
                return {Event::NeedMore, used};
            if (state_ == State::Body) {
                state_ = State::Start;
                return {Event::Complete, used};
            }
            state_ = State::ChunkEnd;
            break;
        }

        case State::ChunkSize:
        case State::ChunkEnd:
        case State::Trailer: {
            // The data of a chunk is followed by a bare line end, so two bytes, CR and LF, are all
            // that fits there.
            const qsizetype limit = state_ == State::ChunkSize ? kMaxChunkLine
                                    : state_ == State::ChunkEnd ? 2
                                                                : limits_.maxHeadBytes;
            bool tooLong = false;
            const qsizetype taken = takeLine(rest, limit, &tooLong);
            // Counts the bytes of unfinished lines as they come, so a line split over several
            // reads is counted once. The sum bounds a body cut into tiny chunks: a one-byte chunk
            // costs five framing bytes ("1", CR LF, CR LF), so with a limit of 32768 the 6554th
            // such chunk is refused.
            framingBytes_ += tooLong ? 0 : (taken < 0 ? rest.size() : taken);
            if (tooLong)
                return refuse(state_ == State::Trailer ? 431 : 400, used);
            if (framingBytes_ > limits_.maxHeadBytes)
                return refuse(413, used);
            if (taken < 0)
                return {Event::NeedMore, bytes.size()};
            used += taken;
            const QByteArrayView line = bufferedLine();
            if (line.contains('\r'))
                return refuse(400, used);

            if (state_ == State::ChunkEnd) {
                if (!line.isEmpty())
                    return refuse(400, used);
                buffer_.clear();
                state_ = State::ChunkSize;
                break;
            }
            if (state_ == State::Trailer) {
                // (line looks into buffer_: it is checked before the buffer is cleared.)
                const qsizetype colon = line.indexOf(':');
                const bool last = line.isEmpty();
                // Trailer lines meet the same rules for names and control characters as header
                // lines, but their content is not kept.
                if (!last && (colon <= 0 || !isToken(line.first(colon)) || hasControl(line.sliced(colon + 1))))
                    return refuse(400, used);
                buffer_.clear();
                if (last) {
                    state_ = State::Start;
                    return {Event::Complete, used};
                }
                break;
            }
            // A chunk size: hexadecimal digits, then nothing or extensions after ";".
            qint64 size = 0;
            int digits = 0;
            while (digits < line.size() && hexValue(line[digits]) >= 0) {
                // Fifteen digits give at most 2^60 - 1, so size cannot overflow. Leading zeros
                // count, so a size of sixteen zeros is refused.
                if (digits == kMaxChunkDigits)
                    return refuse(400, used);
                size = size * 16 + hexValue(line[digits]);
                ++digits;
            }
            // "1a;x" stops at the semicolon with two digits and a size of 1 * 16 + 10 = 26. A line
            // without a digit at its start, or with something other than ";" after the digits, is
            // refused.
            if (digits == 0 || (digits < line.size() && line[digits] != ';') || hasControl(line))
                return refuse(400, used);
            buffer_.clear();
            bodyBytes_ += size;
            // The announced size is added before its data arrives, so a chunk that would pass the
            // limit is refused at its size line.
            if (bodyBytes_ > limits_.maxBodyBytes)
                return refuse(413, used);
            // A chunk of size 0 ends the data; the trailer lines, or just the empty line, still
            // have to come before the request is complete.
            if (size == 0) {
                state_ = State::Trailer;
            } else {
                remaining_ = size;
                state_ = State::ChunkData;
            }
            break;
        }
        }
    }
}

// Runs once the empty line is in buffer_, so every line has its LF and the search for it below
// succeeds. A failure may leave head_ partly filled.
int RequestFramer::parseHead()
{
    const QByteArrayView all(buffer_);
    qsizetype start = 0;
    bool first = true;
    bool contentLengthSeen = false;
    bool transferEncodingSeen = false;
    bool originSeen = false;
    bool secFetchSiteSeen = false;
    bool authorizationSeen = false;
    bool connectionClose = false;
    bool connectionKeepAlive = false;
    while (start < all.size()) {
        const qsizetype lf = all.indexOf('\n', start);
        QByteArrayView line = all.sliced(start, lf - start);
        start = lf + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.contains('\r'))
            return 400;
        if (line.isEmpty())
            break;

        if (first) {
            first = false;
            // METHOD SP target SP HTTP/1.x
            const qsizetype sp1 = line.indexOf(' ');
            const qsizetype sp2 = sp1 < 0 ? -1 : line.indexOf(' ', sp1 + 1);
            // For "GET /a HTTP/1.1" the spaces are at 3 and 6 and the target is the 2 characters
            // from 4. With two spaces after the method they are at 3 and 4, so the target would be
            // empty and the line is refused; so is a line with a third space.
            if (sp1 <= 0 || sp2 <= sp1 + 1 || line.indexOf(' ', sp2 + 1) >= 0)
                return 400;
            const QByteArrayView method = line.first(sp1);
            const QByteArrayView target = line.sliced(sp1 + 1, sp2 - sp1 - 1);
            const QByteArrayView version = line.sliced(sp2 + 1);
            for (char c : method) {
                if (!((c >= 'A' && c <= 'Z') || c == '-' || c == '_'))
                    return 400;
            }
            for (char c : target) {
                // Unsigned for the same reason as in hasControl: bytes from 0x80 up are accepted
                // in a target.
                const auto u = static_cast<unsigned char>(c);
                if (u <= 0x20 || u == 0x7f)
                    return 400;
            }
            if (version == "HTTP/1.0")
                head_.http10 = true;
            else if (version != "HTTP/1.1")
                return 400;
            // A tunnel is nothing this server offers.
            if (method == "CONNECT")
                return 400;
            head_.method = method.toByteArray();
            head_.target = target.toByteArray();
            continue;
        }

        // A line that begins with white space continues the one before
        // (obsolete folding); it is not accepted.
        if (line[0] == ' ' || line[0] == '\t')
            return 400;
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || !isToken(line.first(colon)))
            return 400;
        const QByteArrayView name = line.first(colon);
        const QByteArrayView value = trimmedSpace(line.sliced(colon + 1));
        if (hasControl(value))
            return 400;

        // Answers true the first time and false on a repeat, marking the flag on the way. The flag
        // records that the header was there, even with an empty value.
        const auto once = [](bool* seen) {
            const bool again = *seen;
            *seen = true;
            return !again;
        };
        if (equalsNoCase(name, "content-length")) {
            if (!once(&contentLengthSeen))
                return 400;
            // An empty value, a sign or a list such as "5, 5" gives -1 and is refused.
            head_.contentLength = decimalLength(value);
            if (head_.contentLength < 0)
                return 400;
        } else if (equalsNoCase(name, "transfer-encoding")) {
            if (!once(&transferEncodingSeen))
                return 400;
            // The value must be "chunked" alone; a list such as "gzip, chunked" gets 501 too.
            if (!equalsNoCase(value, "chunked"))
                return 501;
            head_.chunked = true;
        } else if (equalsNoCase(name, "host")) {
            if (!once(&head_.hasHost))
                return 400;
            head_.host = value.toByteArray();
        } else if (equalsNoCase(name, "origin")) {
            if (!once(&originSeen))
                return 400;
            head_.origin = value.toByteArray();
        } else if (equalsNoCase(name, "sec-fetch-site")) {
            if (!once(&secFetchSiteSeen))
                return 400;
            head_.secFetchSite = value.toByteArray();
        } else if (equalsNoCase(name, "authorization")) {
            if (!once(&authorizationSeen))
                return 400;
            head_.authorization = value.toByteArray();
        } else if (equalsNoCase(name, "connection")) {
            // Connection may come several times, so the answers are gathered over all its lines
            // and judged after the loop.
            connectionClose = connectionClose || hasListToken(value, "close");
            connectionKeepAlive = connectionKeepAlive || hasListToken(value, "keep-alive");
        } else if (equalsNoCase(name, "upgrade")) {
            // The header's presence alone counts; its value is not looked at.
            head_.upgrade = true;
        }
    }
    if (first)
        return 400;
    // Tests the seen flags and not the values, so that "Content-Length: 0" beside a transfer
    // coding is refused as well.
    if (contentLengthSeen && transferEncodingSeen)
        return 400;
    // A request that switches protocols carries no body of its own.
    if (head_.upgrade && head_.hasBody())
        return 400;
    // HTTP/1.1 keeps the connection unless "close" is given, HTTP/1.0 closes it unless
    // "keep-alive" is given, and "close" wins when both are.
    head_.keepAlive = head_.http10 ? connectionKeepAlive && !connectionClose : !connectionClose;
    // A body of exactly the limit passes. A chunked body has no length yet and is measured in
    // feed, chunk by chunk.
    if (head_.contentLength > limits_.maxBodyBytes)
        return 413;
    return 0;
}

} // namespace tolv::http
