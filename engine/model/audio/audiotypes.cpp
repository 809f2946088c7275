/*
 * Converts audio picks between their stored texts and small values, and steps volume fades. The
 * parsers trim and check the text first and write the result only once it is accepted, so a
 * refused text leaves the caller's value alone. What the text methods produce for values in range,
 * the matching parser reads back to an equal value. Channel numbers count from 1 in texts and from
 * 0 in the values.
 */
#include "engine/model/audio/audiotypes.h"

#include <QRegularExpression>

#include <algorithm>

namespace tolv {

namespace {

constexpr int kMicCount = 10;
constexpr int kDeviceChannelLimit = 32;

// A run of one or two decimal digits, nothing else.
bool readSmallNumber(QStringView text, int* out)
{
    // Two digits at most keep the value within 0 to 99, so the sum cannot overflow; signs and
    // inner blanks are refused below.
    if (text.isEmpty() || text.size() > 2)
        return false;
    int n = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
        n = n * 10 + (c.unicode() - u'0');
    }
    *out = n;
    return true;
}

} // namespace

bool advanceVolumeFade(VolumeFade& fade, double& volume, qint64 nowMs)
{
    if (!fade.active)
        return false;
    // A duration below 1 counts as finished, which also avoids dividing by zero.
    const double share = fade.durationMs < 1 ? 1.0 : double(nowMs - fade.startMs) / double(fade.durationMs);
    if (share >= 1.0) {
        // The target is assigned rather than computed, so the fade ends exactly on it. This last
        // step still answers true; the next call answers false.
        volume = fade.to;
        fade.active = false;
    } else {
        // From 0 to 100 over 1000 ms, 250 ms after the start gives share 0.25 and volume 25. A
        // time before the start counts as share 0 and gives the start volume.
        volume = fade.from + (fade.to - fade.from) * std::max(share, 0.0);
    }
    return true;
}

QString AudioRole::text() const
{
    switch (kind) {
    case AudioRoleKind::Mic:
        return QStringLiteral("MIC%1").arg(micNumber);
    case AudioRoleKind::Bgm:
        return QStringLiteral("BGM:") + bgmType;
    case AudioRoleKind::None:
        break;
    }
    return QStringLiteral("None");
}

AudioRole AudioRole::micRole(int n)
{
    AudioRole role;
    role.kind = AudioRoleKind::Mic;
    role.micNumber = std::clamp(n, 1, kMicCount);
    return role;
}

AudioRole AudioRole::bgmRole(const QString& type)
{
    AudioRole role;
    role.kind = AudioRoleKind::Bgm;
    role.bgmType = type;
    return role;
}

bool AudioRole::parse(const QString& text, AudioRole* role)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("Off"), Qt::CaseInsensitive) == 0) {
        *role = AudioRole();
        return true;
    }

    static const QRegularExpression mic(QStringLiteral("^MIC\\s*:?\\s*(\\d{1,2})$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = mic.match(t);
    if (m.hasMatch()) {
        const int n = m.captured(1).toInt();
        // The range is checked here because micRole would turn 0 into microphone 1 instead of
        // refusing it.
        if (n < 1 || n > kMicCount)
            return false;
        *role = micRole(n);
        return true;
    }

    if (t.startsWith(QLatin1String("BGM"), Qt::CaseInsensitive)) {
        // "bgm :  Opening music" leaves ":  Opening music", then "Opening music". One colon at
        // most is dropped, and the type keeps its case.
        QString rest = t.mid(3).trimmed();
        if (rest.startsWith(u':'))
            rest = rest.mid(1).trimmed();
        if (rest.isEmpty())
            return false;
        *role = bgmRole(rest);
        return true;
    }
    return false;
}

QString DeviceChannels::text() const
{
    if (mono)
        return QString::number(first + 1);
    return QStringLiteral("%1+%2").arg(first + 1).arg(first + 2);
}

bool DeviceChannels::parse(const QString& text, DeviceChannels* channels)
{
    QString t = text.trimmed();
    t.remove(u' ');
    if (t.startsWith(QLatin1String("Ch"), Qt::CaseInsensitive))
        t.remove(0, 2);

    if (t.isEmpty()) {
        *channels = DeviceChannels();
        return true;
    }

    const qsizetype plus = t.indexOf(u'+');
    if (plus >= 0) {
        int a = 0;
        int b = 0;
        if (!readSmallNumber(QStringView(t).left(plus), &a)
            || !readSmallNumber(QStringView(t).mid(plus + 1), &b))
            return false;
        // A pair starts on an odd channel and takes the next one: "3+4" passes and is stored as
        // first 2, while "2+3", "1+3" and "33+34" are refused.
        if (a < 1 || a % 2 == 0 || b != a + 1 || b > kDeviceChannelLimit)
            return false;
        channels->first = a - 1;
        channels->mono = false;
        return true;
    }

    int n = 0;
    if (!readSmallNumber(t, &n) || n < 1 || n > kDeviceChannelLimit)
        return false;
    channels->first = n - 1;
    channels->mono = true;
    return true;
}

QList<DeviceChannels> deviceChannelChoices(int channelCount)
{
    const int count = std::clamp(channelCount, 1, kDeviceChannelLimit);
    QList<DeviceChannels> choices;
    choices.reserve(count / 2 + count + 1);
    choices.append(DeviceChannels{0, false});
    // With five channels this adds 3+4 but not 5+6, whose second channel is missing.
    for (int first = 2; first + 2 <= count; first += 2)
        choices.append(DeviceChannels{first, false});
    for (int channel = 0; channel < count; ++channel)
        choices.append(DeviceChannels{channel, true});
    return choices;
}

QString audioBusLetter(int slot)
{
    if (slot <= 0)
        return QStringLiteral("M");
    if (slot >= 7)
        return QStringLiteral("G");
    return QString(QChar(u'A' + (slot - 1)));
}

int audioBusSlot(const QString& text)
{
    QString t = text.trimmed();
    if (t.compare(QLatin1String("Master"), Qt::CaseInsensitive) == 0)
        return 0;
    // Only a four-character text loses its prefix: "BusC" becomes "C" and gives 3, while "Bus C"
    // has five characters and is refused below.
    if (t.size() == 4 && t.startsWith(QLatin1String("Bus"), Qt::CaseInsensitive))
        t = t.mid(3);
    if (t.size() != 1)
        return -1;
    const QChar c = t.at(0).toUpper();
    if (c == u'M')
        return 0;
    if (c >= u'A' && c <= u'G')
        return c.unicode() - u'A' + 1;
    return -1;
}

} // namespace tolv
