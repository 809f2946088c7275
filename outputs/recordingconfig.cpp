// The encoder configuration of file recordings and the exact frame rate
// every encoder configuration carries.
#include "outputs/outputmanager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tolv::media {

// Sets num/den to n/1001 for a rate near an NTSC one, otherwise to thousandths over 1000,
// unreduced: 29.97 gives 30000/1001, 25 gives 25000/1000.
void OutputManager::fpsFraction(double fps, int* num, int* den)
{
    static constexpr struct {
        double rate;
        int num;
    } kNtsc[] = {{23.976, 24000}, {29.97, 30000}, {59.94, 60000}, {119.88, 120000}};
    for (const auto& ntsc : kNtsc) {
        // The tolerance takes in rounded NTSC rates but keeps their whole neighbours out: 30 is
        // 0.03 away from 29.97 and becomes 30000/1000, 24 is 0.024 away from 23.976. NaN matches
        // no row and falls through.
        if (std::abs(fps - ntsc.rate) < 0.01) {
            *num = ntsc.num;
            *den = 1001;
            return;
        }
    }
    // NaN and infinity become 0 and the clamp bounds the rest, because converting a double outside
    // int's range is undefined. The numerator can therefore be 0; the denominator never is.
    const double thousandths = std::isfinite(fps) ? std::round(fps * 1000.0) : 0.0;
    *num = int(std::clamp(thousandths, 0.0, double(std::numeric_limits<int>::max())));
    *den = 1000;
}

EncodeConfig OutputManager::fileConfig(const QString& format, const QString& codec, const QString& quality,
                                       int bitrateMbps, const QString& profile, bool hardwareEncoder,
                                       int audioKbps, bool audioOn, QSize size, double fps)
{
    EncodeConfig c;
    // A file holds seconds of what its encoder cannot take yet.
    c.queueBytes = kFileQueueBytes;
    c.width = c.outWidth = size.width();
    c.height = c.outHeight = size.height();
    fpsFraction(fps, &c.fpsNum, &c.fpsDen);
    c.quality = quality;
    c.realtime = false;
    c.audioOn = audioOn;
    c.audioKbps = audioKbps;
    // At least 1 Mbit/s, so 0 or a negative rate gives 1000 kbps. The product is formed in 64 bits
    // and capped, since 3000000 Mbit/s would overflow an int.
    const int kbps = int(std::min<qint64>(std::max(bitrateMbps, 1) * qint64(1000), std::numeric_limits<int>::max()));

    // The fixed rows of the MJPEG, MPEG-2 and ProRes files.
    auto fixed = [&c](const char* container, const char* videoCodec, int videoKbps, const QString& codecProfile,
                      const char* audioCodec) {
        c.format = QLatin1String(container);
        c.videoCodec = QLatin1String(videoCodec);
        c.hardwareEncoder = true;
        c.videoKbps = videoKbps;
        c.profile = codecProfile;
        c.audioCodec = QLatin1String(audioCodec);
    };
    const QString baseline = QStringLiteral("Baseline");
    if (format == QLatin1String("AVI")) {
        fixed("avi", "MJPEG", 2500, baseline, "pcm_s16le");
        // Replaces the caller's quality set above; HQAVI differs from AVI only in keeping it.
        c.quality = QStringLiteral("HQ");
        return c;
    }
    if (format == QLatin1String("HQAVI")) {
        fixed("avi", "MJPEG", 2500, baseline, "pcm_s16le");
        return c;
    }
    if (format == QLatin1String("FFMPEG")) {
        if (codec.isEmpty() || codec == QLatin1String("MPEG-2")) {
            fixed("mpegts", "MPEG-2", kbps, baseline, "aac");
        } else if (codec == QLatin1String("ProRes")) {
            // The quality text serves as the ProRes profile here, and the requested bit rate is
            // not used.
            fixed("mov", "ProRes", 2500, quality.isEmpty() ? QStringLiteral("Proxy") : quality, "pcm_s16le");
        } else {
            c.format = QStringLiteral("mp4");
            c.videoCodec = QStringLiteral("H264");
            // This codec text selects the hardware encoder even when the flag is false; the others
            // in this branch follow the flag.
            c.hardwareEncoder = hardwareEncoder || codec == QLatin1String("MP4 NVENC AAC");
            c.videoKbps = kbps;
            c.profile = QStringLiteral("High");
            c.audioCodec = QStringLiteral("aac");
        }
        return c;
    }

    // MKV and MP4: the codec and its profile from the combined profile text.
    c.format = format == QLatin1String("MKV") ? QStringLiteral("matroska") : QStringLiteral("mp4");
    // Formats not handled above arrive here too and become mp4. The HEVC prefix must match in
    // case, while the profile words below need not. High is tested first, so a text with both
    // words gives High; one with neither gives Baseline.
    c.videoCodec = profile.startsWith(QLatin1String("HEVC")) ? QStringLiteral("HEVC") : QStringLiteral("H264");
    c.hardwareEncoder = hardwareEncoder;
    c.videoKbps = kbps;
    if (profile.contains(QLatin1String("High"), Qt::CaseInsensitive))
        c.profile = QStringLiteral("High");
    else if (profile.contains(QLatin1String("Main"), Qt::CaseInsensitive))
        c.profile = QStringLiteral("Main");
    else
        c.profile = baseline;
    c.audioCodec = QStringLiteral("aac");
    return c;
}

} // namespace tolv::media
