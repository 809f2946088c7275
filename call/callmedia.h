#pragma once
// The small helpers the calls share:
// - the PCM16 text of guest sound: standard Base64 (with padding) of
//   interleaved stereo frames of signed 16-bit little-endian samples, left
//   then right, 4 bytes a frame;
// - the statistics texts and the quality light of a call input, from the
//   statistics a call page reports about once a second;
// - a time stamp drawn into pictures to measure the delay of return video:
//   48 squares on a black band in the top left corner (sizes scale with the
//   picture width / 1280), light for a 1 bit and dark for a 0, holding the
//   time in ms since the epoch modulo 2^40 (bits 0 to 39) and a check byte,
//   the sum of that value's five bytes (bits 40 to 47);
// - the tally word a remote device shows;
// - QR codes of links for the calls window.
//
// Threads: pure functions without shared state; any thread.

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QString>

#include <vector>

class QJsonObject;
class QUuid;

namespace tolv {

struct CallRuntime;
struct SwitcherState;

namespace call {

// The PCM16 text of `frames` stereo frames (2 x frames samples): each sample
// x as round(x * 32767) with halves away from zero, limited to -32767..32767.
// Empty for no frames.
QByteArray encodePcm16(const float* samples, int frames);
// Appends the samples of a PCM16 text to `out` (each as sample / 32768) and
// answers the number of frames; -1 and `out` unchanged when the text is not
// Base64 or its bytes are not whole frames.
int decodePcm16(QByteArrayView text, std::vector<float>& out);

// "1280x720 1850 kbps 30fps 35 ms" (fps rounded).
QString formatVideoStats(int w, int h, int kbps, double fps, int jitterMs);
// "48000hz 64 kbps 12 ms".
QString formatAudioStats(int rate, int kbps, int jitterMs);
// Takes a page's statistics into the runtime: the video and audio texts
// (empty when the page sent no such object), the round-trip time (-1 when
// not sent), the route, the receiver's counts of the guest's pictures
// ("video": "received", "decoded", "dropped", "packetsLost", "lost",
// "freezes", "freezeMs"; whole numbers of at least 0, 0 when missing) and
// the quality light: Red while the call is not
// connected or when it carries neither pictures nor sound; Amber for
// concealed sound above 5 %, loss above 3 %, pictures at fewer than 12 fps,
// a video report without pictures or an audio report without bit rate;
// else Green.
void applyStats(const QJsonObject& stats, CallRuntime& runtime);

// Draws the time stamp of msSinceEpoch into the picture (nothing for a null
// picture or one that cannot be painted).
void stampTime(QImage& image, qint64 msSinceEpoch);
// Reads a time stamp back (also from a scaled picture); false, and nothing
// stored, for a picture narrower than 64 pixels, a value of 0 or a wrong
// check byte.
bool readTimeStamp(const QImage& image, qint64* msSinceEpoch);

// "program" for the programme input, the destination of a running
// transition or an input in an overlay channel that is on; else "preview"
// for the preview input or an input in an overlay channel on preview; else
// "off".
QString remoteTally(const SwitcherState& state, const QUuid& input);

// The modules of the QR code of the text's UTF-8 bytes (the smallest version
// at error correction medium or higher, automatic mask), row by row, dark =
// true; empty when the text fits no version.
QList<QList<bool>> qrModules(const QString& text);
// The code with a quiet zone of 4 modules on every side, `scale` pixels a
// module, black on white (32-bit RGB); null for a scale of 0 or less, an
// empty code or a picture too large to make.
QImage qrImage(const QString& text, int scale);

} // namespace call
} // namespace tolv
