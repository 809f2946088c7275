/*
 * Prepares what a call exchanges with its pages: sound as text, statistics, time stamps, tally
 * words and QR pictures. Several functions work in pairs and must change together: encodePcm16 and
 * decodePcm16 agree on the byte layout but scale by different factors, and stampTime and
 * readTimeStamp share the grid constants and checkByte. applyStats reads the connection state
 * already in the runtime, so that state has to be set before a report is applied. Input that
 * cannot be used gives an empty, null, zero or false result.
 */
#include "call/callmedia.h"

#include "engine/model/callsettings.h"
#include "engine/model/switcherstate.h"
#include "titles/titlepictures.h"

#include <QJsonObject>
#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tolv::call {

namespace {

// A JSON number as an int, rounded and limited to the int range; `fallback`
// for anything else.
int intOf(const QJsonValue& value, int fallback = 0)
{
    if (!value.isDouble())
        return fallback;
    const double x = value.toDouble();
    // NaN passes through std::clamp unchanged, and converting it to int is undefined, so it leaves
    // here.
    if (std::isnan(x))
        return fallback;
    // The limiting happens in double, before the cast, because casting an out-of-range double is
    // undefined: 1e12 becomes 2147483647.
    return int(std::clamp(std::round(x), double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

// A count of a page's statistics: a whole number of at least 0, or 0.
qint64 countOf(const QJsonValue& value)
{
    const double x = value.toDouble(0.0);
    if (!std::isfinite(x) || x <= 0.0)
        return 0;
    // The cap lies just below 2^53, so whole numbers up to it are exact in a double. Fractions are
    // cut off: 12.9 counts as 12.
    return x >= 9.0e15 ? qint64(9.0e15) : qint64(x);
}

double realOf(const QJsonValue& value)
{
    const double x = value.toDouble(0.0);
    return std::isfinite(x) ? x : 0.0;
}

// The time stamp's pattern, in units of 1/1280 of the picture width.
constexpr int kBits = 48;
constexpr int kColumns = 24;
constexpr int kSquare = 24;
constexpr int kFirst = 16;
// 2^40 ms is about 34.8 years, so present times have already wrapped: 1700000000000 is stored as
// 600488372224. Whoever compares a stamp with a clock must reduce the clock by the same mask.
constexpr quint64 kValueMask = (quint64(1) << 40) - 1;
// The two greys lie about equally far from the reader's threshold of 128, which leaves room for
// scaling and compression to shift them.
constexpr int kLight = 235;
constexpr int kDark = 20;

// Adds the five low bytes modulo 256: 0x0102030405 gives 1+2+3+4+5 = 15. A value of 0 gives 0, so
// an all-dark grid would pass this check.
quint64 checkByte(quint64 value)
{
    quint64 sum = 0;
    for (int i = 0; i < 5; ++i)
        sum += (value >> (8 * i)) & 0xff;
    return sum & 0xff;
}

// The largest side of a QR picture made here.
constexpr qint64 kMaxQrSide = 16384;

} // namespace

QByteArray encodePcm16(const float* samples, int frames)
{
    if (frames <= 0 || !samples)
        return QByteArray();
    // The bytes may start uninitialized because the loop writes all of them: two samples a frame,
    // two bytes a sample. Widening before the multiplication keeps a large frame count from
    // overflowing int.
    QByteArray bytes(qsizetype(frames) * 4, Qt::Uninitialized);
    char* out = bytes.data();
    for (qsizetype i = 0; i < qsizetype(frames) * 2; ++i) {
        const float x = samples[i];
        qint16 value;
        // Infinities end at the limits here. NaN fails both comparisons and becomes silence in the
        // third branch, so lround gets only numbers in range.
        if (x < -1.0f)
            value = -32767;
        else if (x > 1.0f)
            value = 32767;
        else if (std::isnan(x))
            value = 0;
        else
            value = qint16(std::lround(double(x) * 32767.0)); // halves away from zero
        qToLittleEndian(value, out + 2 * i);
    }
    return bytes.toBase64();
}

int decodePcm16(QByteArrayView text, std::vector<float>& out)
{
    // With this option a stray character fails the whole text instead of being skipped, which
    // would shift the samples after it.
    const auto decoded = QByteArray::fromBase64Encoding(text.toByteArray(), QByteArray::AbortOnBase64DecodingErrors);
    // Both checks come before `out` grows, which is what keeps it unchanged on failure. An empty
    // text is valid and adds 0 frames.
    if (!decoded || decoded.decoded.size() % 4 != 0)
        return -1;
    const QByteArray& bytes = decoded.decoded;
    const std::size_t first = out.size();
    out.resize(first + std::size_t(bytes.size() / 2));
    // Dividing by 32768 maps -32768 to exactly -1.0. As the encoder multiplies by 32767, a 1.0
    // comes back as about 0.99997.
    for (qsizetype i = 0; i < bytes.size() / 2; ++i)
        out[first + std::size_t(i)] = float(qFromLittleEndian<qint16>(bytes.constData() + 2 * i)) / 32768.0f;
    return int(bytes.size() / 4);
}

QString formatVideoStats(int w, int h, int kbps, double fps, int jitterMs)
{
    return QStringLiteral("%1x%2 %3 kbps %4fps %5 ms")
        .arg(w)
        .arg(h)
        .arg(kbps)
        .arg(std::isfinite(fps) ? qint64(std::llround(fps)) : 0)
        .arg(jitterMs);
}

QString formatAudioStats(int rate, int kbps, int jitterMs)
{
    return QStringLiteral("%1hz %2 kbps %3 ms").arg(rate).arg(kbps).arg(jitterMs);
}

// Each report replaces the previous values rather than adding to them, so a field missing from
// this report falls back to its default. The state is only read.
void applyStats(const QJsonObject& stats, CallRuntime& runtime)
{
    const QJsonObject video = stats.value(QLatin1String("video")).toObject();
    const QJsonObject audio = stats.value(QLatin1String("audio")).toObject();
    const int videoKbps = intOf(video.value(QLatin1String("kbps")));
    const double fps = realOf(video.value(QLatin1String("fps")));
    const int frames = intOf(video.value(QLatin1String("frames")));
    const int audioKbps = intOf(audio.value(QLatin1String("kbps")));

    runtime.video = video.isEmpty() ? QString()
                                    : formatVideoStats(intOf(video.value(QLatin1String("w"))),
                                                       intOf(video.value(QLatin1String("h"))), videoKbps, fps,
                                                       intOf(video.value(QLatin1String("jitterMs"))));
    runtime.audio = audio.isEmpty() ? QString()
                                    : formatAudioStats(intOf(audio.value(QLatin1String("rate")), 48000), audioKbps,
                                                       intOf(audio.value(QLatin1String("jitterMs"))));
    // Asking for the key first keeps a reported 0 ms apart from no report at all.
    runtime.rttMs = stats.contains(QLatin1String("rttMs")) ? intOf(stats.value(QLatin1String("rttMs"))) : -1;
    runtime.route = stats.value(QLatin1String("route")).toString();
    // What the page's receiver took in of the guest's pictures, counted
    // since its connection began.
    runtime.framesReceived = countOf(video.value(QLatin1String("received")));
    runtime.framesDecoded = countOf(video.value(QLatin1String("decoded")));
    runtime.framesDropped = countOf(video.value(QLatin1String("dropped")));
    runtime.packetsLost = countOf(video.value(QLatin1String("packetsLost")));
    runtime.picturesLost = countOf(video.value(QLatin1String("lost")));
    // The limit applies before narrowing to 32 bits, so a huge count cannot turn negative.
    runtime.freezes = qint32(std::min<qint64>(countOf(video.value(QLatin1String("freezes"))), 1 << 30));
    runtime.freezeMs = countOf(video.value(QLatin1String("freezeMs")));

    // The texts and counts above are stored even when the call is not connected; only the light is
    // decided early.
    if (runtime.state != CallState::Connected) {
        runtime.quality = CallQuality::Red;
        return;
    }
    const bool videoPresent = frames > 0 || videoKbps > 0;
    if (!videoPresent && audioKbps <= 0) {
        runtime.quality = CallQuality::Red;
        return;
    }
    const double concealed = realOf(audio.value(QLatin1String("concealedPct")));
    const double loss = std::max(realOf(video.value(QLatin1String("lossPct"))),
                                 realOf(audio.value(QLatin1String("lossPct"))));
    // A rate of 0 fps does not count as slow here; missing pictures are caught by videoPresent.
    // With sound at 64 kbps and no loss, a video report with 0 frames and 0 kbps gives Amber,
    // while no video report gives Green.
    const bool amber = concealed > 5.0 || loss > 3.0 || (videoPresent && fps > 0.0 && fps < 12.0)
                       || (!video.isEmpty() && !videoPresent) || (!audio.isEmpty() && audioKbps <= 0);
    runtime.quality = amber ? CallQuality::Amber : CallQuality::Green;
}

void stampTime(QImage& image, qint64 msSinceEpoch)
{
    if (image.isNull())
        return;
    QPainter painter(&image);
    if (!painter.isActive())
        return;
    const double s = image.width() / 1280.0;
    // The unsigned conversion and the mask together give the value modulo 2^40, for negative times
    // too.
    const quint64 value = quint64(msSinceEpoch) & kValueMask;
    const quint64 code = value | (checkByte(value) << 40);
    painter.setPen(Qt::NoPen);
    // The squares span 16 to 592 across and 16 to 64 down, so the band leaves a black margin of 8
    // units around them.
    painter.fillRect(QRectF(8 * s, 8 * s, 592 * s, 64 * s), QColor(0, 0, 0));
    const QColor light(kLight, kLight, kLight);
    const QColor dark(kDark, kDark, kDark);
    // Bits run left to right, then down, lowest first. Bit 30 is column 6 of row 1, with its
    // corner at x = 16 + 144 = 160 and y = 40 in a 1280-wide picture.
    for (int i = 0; i < kBits; ++i) {
        const int c = i % kColumns;
        const int r = i / kColumns;
        const QRectF square((kFirst + kSquare * c) * s, (kFirst + kSquare * r) * s, kSquare * s, kSquare * s);
        painter.fillRect(square, (code >> i) & 1 ? light : dark);
    }
}

bool readTimeStamp(const QImage& image, qint64* msSinceEpoch)
{
    if (image.isNull() || image.width() < 64)
        return false;
    // Both accepted formats hold one 32-bit QRgb a pixel, which the cast of the scan line below
    // relies on; others are converted first.
    const QImage rgb = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        return false;
    const double s = rgb.width() / 1280.0;
    quint64 code = 0;
    for (int i = 0; i < kBits; ++i) {
        const int c = i % kColumns;
        const int r = i / kColumns;
        const int cx = int(s * (kFirst + kSquare * c + kSquare / 2));
        const int cy = int(s * (kFirst + kSquare * r + kSquare / 2));
        int sum = 0;
        int count = 0;
        // Averages up to 5 x 5 pixels around the square's centre, so single disturbed pixels do
        // not flip a bit. Pixels outside the picture are left out.
        for (int y = cy - 2; y <= cy + 2; ++y) {
            if (y < 0 || y >= rgb.height())
                continue;
            const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = cx - 2; x <= cx + 2; ++x) {
                if (x < 0 || x >= rgb.width())
                    continue;
                const QRgb p = line[x];
                // The weights add up to 32, so white stays 255 and black 0.
                sum += (qRed(p) * 11 + qGreen(p) * 16 + qBlue(p) * 5) / 32;
                ++count;
            }
        }
        if (count > 0 && sum / count > 128)
            code |= quint64(1) << i;
    }
    const quint64 value = code & kValueMask;
    // A black area reads as value 0 with a matching check byte of 0, so 0 has to be refused
    // separately.
    if (value == 0 || (code >> 40) != checkByte(value))
        return false;
    if (msSinceEpoch)
        *msSinceEpoch = qint64(value);
    return true;
}

QString remoteTally(const SwitcherState& state, const QUuid& input)
{
    // Answered first, since a null id would otherwise equal a preview that is null as well.
    if (input.isNull())
        return QStringLiteral("off");
    if (inputOnAir(state, input))
        return QStringLiteral("program");
    if (state.preview == input)
        return QStringLiteral("preview");
    for (const OverlayChannel& channel : state.overlays) {
        if (channel.key == input && channel.state == OverlayChannel::Preview)
            return QStringLiteral("preview");
    }
    return QStringLiteral("off");
}

QList<QList<bool>> qrModules(const QString& text)
{
    return titlerender::qrCodeModules(text);
}

QImage qrImage(const QString& text, int scale)
{
    if (scale <= 0)
        return QImage();
    const QList<QList<bool>> modules = qrModules(text);
    const qint64 n = modules.size();
    if (n == 0)
        return QImage();
    // A code of 21 modules at scale 10 gives (21 + 8) * 10 = 290 pixels. The sum is 64-bit, so the
    // size limit is tested before narrowing to int.
    const qint64 side = (n + 8) * scale;
    if (side > kMaxQrSide)
        return QImage();
    const int pixels = static_cast<int>(side);
    QImage image(pixels, pixels, QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    // A new QImage has undefined contents; this fill makes the quiet zone and the light modules,
    // and the loop paints only dark ones.
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            if (modules[y][x])
                painter.fillRect((x + 4) * scale, (y + 4) * scale, scale, scale, Qt::black);
        }
    }
    return image;
}

} // namespace tolv::call
