#pragma once
// The text forms of replay values and the choice lists the session form,
// the property setter and the readers accept: resolutions, frame rates,
// qualities, audio sources, master channels, transition effects and
// lengths; the canonical spelling of a text that names a listed value;
// timecodes and display times (the computer's local time zone), event ids,
// speeds and camera sources.
//
// Threads: the lists are built once on first use (thread-safe static
// initialisation) and read-only afterwards; every function may be called on
// any thread. The display texts read the default locale.

#include "engine/model/replaystate.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tolv::replay {

// "720x480", "720x576", "1280x720", "1920x1080", "2560x1440", "3840x2160".
const QStringList& resolutions();
// The 15 frame rates: "50i", "25p", "50p", "59.94i", "29.97p", "60i", "30p",
// "59.94p", "60p", "90p", "100p", "120p", "144p", "200p", "240p".
const QStringList& frameRates();
// The display label: "." as the locale's decimal point, "PAL " before 50i,
// 25p and 50p, "NTSC " before the 59.94, 29.97, 60 and 30 rates.
QString frameRateLabel(const QString& rate);
// Frames per second: the text without its last character as a number, halved
// when it ends in "i"; 59.94 when that is no number above 0.
double frameRateValue(const QString& rate);
// The text ends in a lower-case "i".
bool isInterlaced(const QString& rate);
// "HQ", "SQ", "LQ".
const QStringList& qualities();
// "Camera1" to "Camera8", "Master", "Follow".
const QStringList& audioSources();
// "Master", "MA", "BusA" to "BusG", "AB", "CD", "DE", "FG".
const QStringList& masterChannelChoices();
// The 20 switcher effects in their order, then "Stinger1" to "Stinger8".
const QStringList& transitionEffects();
// Milliseconds offered for transitions: 100, 200, 300, 400, 500, 800, 1000, 1500, 2000.
const QList<int>& transitionDurations();
// Seconds offered for pre-roll and post-roll: 0, 1, 2, 5, 10.
const QList<int>& rollChoices();

// The entry of the list equal to the trimmed text without regard to case,
// in the list's spelling; empty when none is.
QString listedEntry(const QStringList& list, const QString& text);

// The listed entry a text names, or empty. A frame rate may carry "," for
// "." and a leading "PAL " or "NTSC "; every match ignores case and blanks
// around the text.
QString canonicalFrameRate(const QString& text);
QString canonicalAudioSource(const QString& text);
QString canonicalMasterChannels(const QString& text);
// The switcher's effect name reader: the 20 effects and "Stinger1" to "Stinger8".
QString canonicalTransitionEffect(const QString& text);

// The id (negative ids as 0) in decimal, zero-padded to 3 digits when digits
// is 3, else to 4; longer ids are not cut.
QString eventIdText(int id, int digits);
// "--" for a negative speed, else the speed times 100 rounded, then "%".
QString speedText(double speed);
// Input: the key without braces; Output: "Output2"; "Clips"; "None".
QString cameraSourceText(const ReplayCameraSource& source);
// "Clips", "Output1" to "Output4" (any case, blanks allowed after "Output"),
// or an input key with or without braces; None for anything else. Whether
// the key names a camera input is the property setter's check.
ReplayCameraSource cameraSourceFromText(const QString& text);

// "0001-01-01T00:00:00" for 0; otherwise the local time as
// "yyyy-MM-ddTHH:mm:ss", then "." and the milliseconds (three digits,
// trailing zeros removed) when they are not zero.
QString formatTimecode(qint64 ms);
// Reads a timecode: the text for 0 (with any fraction), or a local
// "yyyy-MM-ddTHH:mm:ss" with an optional fraction of 1 to 7 digits of which
// the first three count ("5" is 500 ms). *ms is written only on success.
bool parseTimecode(const QString& text, qint64* ms);
// The local time of day as "14:05:09.37" (hundredths, the locale's decimal
// point); empty below 1.
QString displayTime(qint64 ms);
// A length as "01:02:03.45", hours not wrapped at 24; empty when negative.
QString displayDuration(qint64 ms);

} // namespace tolv::replay
