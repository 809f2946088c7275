/*
 * Converts replay settings, times, ids and speeds to text and back. Text from outside goes through
 * the canonical functions, which mostly look it up in one of the fixed lists with listedEntry and
 * hand back the list's own spelling, so that later exact comparisons hold. Timecodes and camera
 * sources come in pairs, one function writing and one reading, and the two sides of a pair must
 * change together. Failing input is answered by an empty text, a default or false. The functions
 * share no state but the constant lists and formats.
 */
#include "engine/model/replaytext.h"

#include "engine/model/effects.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>

#include <cmath>

namespace tolv::replay {

namespace {

// Pads to at least two digits and cuts nothing: 7 gives "07", 123 gives "123", which lets long
// durations show all their hours.
QString twoDigits(qint64 n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// "%1:%2:%3%4%5" with the locale's decimal point and hundredths.
QString clockText(qint64 hours, int minutes, int seconds, int ms)
{
    // Hundredths are cut, not rounded: 379 ms gives "37" and 999 ms gives "99", so no carry into
    // the seconds can arise.
    return twoDigits(hours) + u':' + twoDigits(minutes) + u':' + twoDigits(seconds) + QLocale().decimalPoint()
        + twoDigits(ms / 10);
}

const QLatin1String kZeroTimecode("0001-01-01T00:00:00");
// Used for both writing and reading timecodes; the regular expression in parseTimecode describes
// the same shape and has to follow a change here.
const QLatin1String kTimecodeFormat("yyyy-MM-ddTHH:mm:ss");

} // namespace

// Only the text is trimmed, not the entries, so an entry with blanks at its ends could not be
// matched. An empty result means no match.
QString listedEntry(const QStringList& list, const QString& text)
{
    const QString t = text.trimmed();
    for (const QString& entry : list) {
        if (t.compare(entry, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return QString();
}

const QStringList& resolutions()
{
    static const QStringList list{QStringLiteral("720x480"),   QStringLiteral("720x576"),
                                  QStringLiteral("1280x720"),  QStringLiteral("1920x1080"),
                                  QStringLiteral("2560x1440"), QStringLiteral("3840x2160")};
    return list;
}

const QStringList& frameRates()
{
    static const QStringList list{QStringLiteral("50i"),    QStringLiteral("25p"),  QStringLiteral("50p"),
                                  QStringLiteral("59.94i"), QStringLiteral("29.97p"), QStringLiteral("60i"),
                                  QStringLiteral("30p"),    QStringLiteral("59.94p"), QStringLiteral("60p"),
                                  QStringLiteral("90p"),    QStringLiteral("100p"), QStringLiteral("120p"),
                                  QStringLiteral("144p"),   QStringLiteral("200p"), QStringLiteral("240p")};
    return list;
}

QString frameRateLabel(const QString& rate)
{
    QString label = rate;
    label.replace(u'.', QLocale().decimalPoint());
    static const QStringList pal{QStringLiteral("50i"), QStringLiteral("25p"), QStringLiteral("50p")};
    static const QStringList ntsc{QStringLiteral("59.94i"), QStringLiteral("29.97p"), QStringLiteral("60i"),
                                  QStringLiteral("30p"),    QStringLiteral("59.94p"), QStringLiteral("60p")};
    // The lookups use the rate as passed in, because the label may already hold a decimal comma:
    // "59,94p" would not be found in the list.
    if (pal.contains(rate))
        return QStringLiteral("PAL ") + label;
    if (ntsc.contains(rate))
        return QStringLiteral("NTSC ") + label;
    return label;
}

double frameRateValue(const QString& rate)
{
    const bool interlaced = rate.endsWith(u'i');
    bool ok = false;
    const double number = rate.left(rate.size() - 1).toDouble(&ok);
    if (!ok || !std::isfinite(number) || number <= 0.0)
        return 59.94;
    // An interlaced rate counts fields, two to a frame: "50i" gives 25, "50p" gives 50.
    return interlaced ? number / 2.0 : number;
}

bool isInterlaced(const QString& rate)
{
    // Case matters here, so "50I" does not count; canonicalFrameRate turns it into "50i" first.
    return rate.endsWith(u'i');
}

const QStringList& qualities()
{
    static const QStringList list{QStringLiteral("HQ"), QStringLiteral("SQ"), QStringLiteral("LQ")};
    return list;
}

const QStringList& audioSources()
{
    // Built by a lambda that runs once, so the camera names follow kReplayCameras and the returned
    // reference stays valid.
    static const QStringList list = [] {
        QStringList names;
        for (int n = 1; n <= kReplayCameras; ++n)
            names << QStringLiteral("Camera%1").arg(n);
        names << QStringLiteral("Master") << QStringLiteral("Follow");
        return names;
    }();
    return list;
}

const QStringList& masterChannelChoices()
{
    static const QStringList list{QStringLiteral("Master"), QStringLiteral("MA"),   QStringLiteral("BusA"),
                                  QStringLiteral("BusB"),   QStringLiteral("BusC"), QStringLiteral("BusD"),
                                  QStringLiteral("BusE"),   QStringLiteral("BusF"), QStringLiteral("BusG"),
                                  QStringLiteral("AB"),     QStringLiteral("CD"),   QStringLiteral("DE"),
                                  QStringLiteral("FG")};
    return list;
}

const QStringList& transitionEffects()
{
    static const QStringList list = [] {
        QStringList names = effects::all();
        for (int n = 1; n <= 8; ++n)
            names << QStringLiteral("Stinger%1").arg(n);
        return names;
    }();
    return list;
}

const QList<int>& transitionDurations()
{
    static const QList<int> list{100, 200, 300, 400, 500, 800, 1000, 1500, 2000};
    return list;
}

const QList<int>& rollChoices()
{
    static const QList<int> list{0, 1, 2, 5, 10};
    return list;
}

QString canonicalFrameRate(const QString& text)
{
    // Undoes frameRateLabel whatever the locale: " ntsc 59,94P" is trimmed, becomes "ntsc 59.94P",
    // loses its prefix and is found as "59.94p". The prefix is not checked against the rate, so
    // "PAL 60p" gives "60p".
    QString t = text.trimmed();
    t.replace(u',', u'.');
    for (const QLatin1String prefix : {QLatin1String("PAL "), QLatin1String("NTSC ")}) {
        if (t.startsWith(prefix, Qt::CaseInsensitive)) {
            t = t.mid(prefix.size());
            break;
        }
    }
    return listedEntry(frameRates(), t);
}

QString canonicalAudioSource(const QString& text)
{
    return listedEntry(audioSources(), text);
}

QString canonicalMasterChannels(const QString& text)
{
    return listedEntry(masterChannelChoices(), text);
}

QString canonicalTransitionEffect(const QString& text)
{
    // Unlike its siblings this does not search transitionEffects(); effects::canonical decides
    // which names are accepted.
    return effects::canonical(text);
}

QString eventIdText(int id, int digits)
{
    // The width is a minimum: id 7 gives "007" with 3 digits and "0007" otherwise, while 12345
    // stays whole.
    return QStringLiteral("%1").arg(id < 0 ? 0 : id, digits == 3 ? 3 : 4, 10, QLatin1Char('0'));
}

QString speedText(double speed)
{
    if (speed < 0.0)
        return QStringLiteral("--");
    return QString::number(qRound64(speed * 100.0)) + u'%';
}

QString cameraSourceText(const ReplayCameraSource& source)
{
    switch (source.kind) {
    case ReplayCameraSource::Input:
        return source.inputKey.toString(QUuid::WithoutBraces);
    case ReplayCameraSource::Output:
        return QStringLiteral("Output%1").arg(source.output);
    case ReplayCameraSource::Clips:
        return QStringLiteral("Clips");
    default:
        return QStringLiteral("None");
    }
}

ReplayCameraSource cameraSourceFromText(const QString& text)
{
    ReplayCameraSource source;
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("Clips"), Qt::CaseInsensitive) == 0) {
        source.kind = ReplayCameraSource::Clips;
        return source;
    }
    static const QLatin1String output("Output");
    // Text starting with "Output" is settled here and not tried as a key. With a number outside 1
    // to 4, such as "Output5", the source keeps its default kind None.
    if (t.startsWith(output, Qt::CaseInsensitive)) {
        bool ok = false;
        const int n = t.mid(output.size()).trimmed().toInt(&ok, 10);
        if (ok && n >= 1 && n <= 4) {
            source.kind = ReplayCameraSource::Output;
            source.output = n;
        }
        return source;
    }
    const QUuid key = QUuid::fromString(t);
    // Text that is no key gives a null QUuid, so "None", an empty text and the null key itself all
    // end as None.
    if (!key.isNull()) {
        source.kind = ReplayCameraSource::Input;
        source.inputKey = key;
    }
    return source;
}

QString formatTimecode(qint64 ms)
{
    // Zero has its own text instead of the start of 1970, and parseTimecode turns that text back
    // into 0.
    if (ms == 0)
        return kZeroTimecode;
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(ms).toLocalTime();
    QString text = time.toString(kTimecodeFormat);
    const int milliseconds = time.time().msec();
    if (milliseconds > 0) {
        // Padding must come before the zeros are removed: 50 ms becomes "050", then ".05", where
        // unpadded it would read as ".5". The loop ends because a value above 0 has a digit other
        // than 0.
        QString digits = QStringLiteral("%1").arg(milliseconds, 3, 10, QLatin1Char('0'));
        while (digits.endsWith(u'0'))
            digits.chop(1);
        text += u'.' + digits;
    }
    return text;
}

bool parseTimecode(const QString& text, qint64* ms)
{
    const QString t = text.trimmed();
    // Tested before the date is read, since this text also has the shape of a date, in the year 1,
    // which would give a large negative time.
    if (t == kZeroTimecode || t.startsWith(kZeroTimecode + u'.')) {
        *ms = 0;
        return true;
    }
    QString stamp = t;
    int milliseconds = 0;
    const qsizetype point = t.indexOf(u'.');
    if (point >= 0) {
        stamp = t.left(point);
        const QString fraction = t.mid(point + 1);
        if (fraction.isEmpty() || fraction.size() > 7)
            return false;
        bool ok = false;
        // Appending zeros scales short fractions: "5" becomes "5000", cut to "500", so 500 ms;
        // "0501234" is cut to "050", so 50 ms.
        milliseconds = (fraction + QStringLiteral("000")).left(3).toInt(&ok, 10);
        if (!ok)
            return false;
    }
    // Exactly the pattern, and a local time that exists (none inside a
    // daylight-saving gap): the text must come back unchanged.
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}$"));
    if (!pattern.match(stamp).hasMatch())
        return false;
    // The format has no zone, so the stamp is read as local time, matching toLocalTime in
    // formatTimecode.
    const QDateTime time = QDateTime::fromString(stamp, kTimecodeFormat);
    if (!time.isValid() || time.toString(kTimecodeFormat) != stamp)
        return false;
    *ms = time.toMSecsSinceEpoch() + milliseconds;
    return true;
}

QString displayTime(qint64 ms)
{
    if (ms < 1)
        return QString();
    const QTime time = QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().time();
    return clockText(time.hour(), time.minute(), time.second(), time.msec());
}

QString displayDuration(qint64 ms)
{
    if (ms < 0)
        return QString();
    // For 3723450 ms this is 3723 s, split into 1 h, 2 min and 3 s with 450 ms left:
    // "01:02:03.45".
    const qint64 seconds = ms / 1000;
    return clockText(seconds / 3600, int(seconds / 60 % 60), int(seconds % 60), int(ms % 1000));
}

} // namespace tolv::replay
