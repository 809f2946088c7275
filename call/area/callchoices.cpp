/*
 * Turns loosely typed text for call and remote-input choices into one fixed spelling, then maps
 * that spelling to numbers, defaults and display text. Data flows in two steps: the canonical
 * functions accept aliases, mixed case and stray spaces, while the remote size, rate, path,
 * default and device-kind functions compare exactly and expect text that is already canonical. A
 * null string means no match, so callers test for emptiness before using a result. The preset
 * table is the one piece of shared data and is constant; passwords and tokens come from the random
 * source instead of from input.
 */
#include "call/area/callchoices.h"

#include "engine/model/audio/audiotypes.h"
#include "engine/model/inputitem.h"

#include <QRandomGenerator>

namespace tolv::call {

namespace {

bool same(const QString& text, const char* word)
{
    return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// The words must be a braced list of C strings; the search stops at the first match, so their
// order affects only speed.
bool sameAny(const QString& text, std::initializer_list<const char*> words)
{
    for (const char* word : words) {
        if (same(text, word))
            return true;
    }
    return false;
}

// Accepts ASCII 0 to 9 only, so signs and digits of other scripts fail here before toInt sees
// them. Empty text is rejected explicitly, since the loop alone would let it through.
bool allDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// trimmed() strips every kind of whitespace at the ends, but remove() takes out only plain spaces,
// so a tab inside the text stays and makes later matching fail.
QString withoutSpaces(const QString& text)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(' '));
    return t;
}

// One 32-bit draw of the system's secure random source.
quint32 draw()
{
    return QRandomGenerator::system()->generate();
}

} // namespace

QString stateName(CallState state)
{
    // There is no default case; a value outside the enumerators falls past the switch to the null
    // string.
    switch (state) {
    case CallState::Idle:
        return QStringLiteral("Idle");
    case CallState::Waiting:
        return QStringLiteral("Waiting");
    case CallState::Connecting:
        return QStringLiteral("Connecting");
    case CallState::Connected:
        return QStringLiteral("Connected");
    case CallState::Disconnected:
        return QStringLiteral("Disconnected");
    case CallState::Error:
        return QStringLiteral("Error");
    }
    return QString();
}

QString qualityName(CallQuality quality)
{
    switch (quality) {
    case CallQuality::Green:
        return QStringLiteral("Green");
    case CallQuality::Amber:
        return QStringLiteral("Amber");
    case CallQuality::Red:
        return QStringLiteral("Red");
    // Unrated shares the null string with out-of-range values, so it has no name to show.
    case CallQuality::Unrated:
        break;
    }
    return QString();
}

const QList<BandwidthPreset>& bandwidthPresets()
{
    static const QList<BandwidthPreset> presets{
        {QStringLiteral("Default"), QStringLiteral("Default 720p 1200 Kbps"), 1280, 720, 1200},
        {QStringLiteral("Mobile"), QStringLiteral("Mobile 240p 300 Kbps"), 426, 240, 300},
        {QStringLiteral("Low"), QStringLiteral("Low 360p 500 Kbps"), 640, 360, 500},
        {QStringLiteral("Medium"), QStringLiteral("Medium 720p 800 Kbps"), 1280, 720, 800},
        {QStringLiteral("High"), QStringLiteral("High 720p 2000 Kbps"), 1280, 720, 2000},
        {QStringLiteral("High1080"), QStringLiteral("High1080 1080p 4000 Kbps"), 1920, 1080, 4000},
    };
    return presets;
}

// The pointer leads into the static table: it stays valid between calls and must not be deleted.
// Both "low" and "low 360p 500 kbps" find the Low row.
const BandwidthPreset* findBandwidth(const QString& text)
{
    const QString t = text.trimmed();
    for (const BandwidthPreset& preset : bandwidthPresets()) {
        if (t.compare(preset.name, Qt::CaseInsensitive) == 0 || t.compare(preset.label, Qt::CaseInsensitive) == 0)
            return &preset;
    }
    return nullptr;
}

QString canonicalVideoSource(const QString& text, bool allowNone)
{
    const QString t = withoutSpaces(text);
    if (allowNone && same(t, "None"))
        return QStringLiteral("None");
    // A view into t, which must outlive it. For "Output 03", t is "Output03", the view becomes
    // "03", and the result is "Output3". A bare "Output" leaves an empty view, which allDigits
    // refuses.
    QStringView number(t);
    if (number.startsWith(QLatin1String("Output"), Qt::CaseInsensitive))
        number = number.mid(6);
    if (!allDigits(number))
        return QString();
    // A digit string too long for int clears ok, so overflow is rejected along with 0 and 5
    // upward.
    bool ok = false;
    const int n = number.toInt(&ok);
    if (!ok || n < 1 || n > 4)
        return QString();
    return QStringLiteral("Output%1").arg(n);
}

int videoSourceOutput(const QString& text)
{
    const QString source = canonicalVideoSource(text, true);
    if (source.isEmpty() || source == QLatin1String("None"))
        return 0;
    // The canonical form is "Output" plus one digit, so skipping six characters leaves just the
    // number.
    return source.mid(6).toInt();
}

QString canonicalAudioSource(const QString& text)
{
    const QString t = withoutSpaces(text);
    // Tested before the bus form, because a lone "M" would otherwise be taken as a bus letter.
    if (sameAny(t, {"Master", "M"}))
        return QStringLiteral("Master");
    if (same(t, "Headphones"))
        return QStringLiteral("Headphones");
    // A bus: one letter, or "Bus" and one letter (tolv::audioBusSlot reads both).
    const bool busForm = t.size() == 1 || (t.size() == 4 && t.startsWith(QLatin1String("Bus"), Qt::CaseInsensitive));
    if (!busForm)
        return QString();
    // The length test above lets any single character through, so the slot range decides what
    // counts as a bus. For example "bus c" becomes "busc", slot 3, and then "BusC".
    const int slot = audioBusSlot(t);
    if (slot < 1 || slot > 7)
        return QString();
    return QStringLiteral("Bus") + audioBusLetter(slot);
}

int audioSourceOutput(const QString& text)
{
    const QString source = canonicalAudioSource(text);
    if (source.isEmpty())
        return -1;
    if (source == QLatin1String("Master"))
        return 0;
    if (source == QLatin1String("Headphones"))
        return 8;
    return audioBusSlot(source);
}

QString newPassword()
{
    QString password;
    password.reserve(10);
    // Scales a 32-bit draw to a range by multiplying and keeping the high half: 9 * draw >> 32
    // gives 0 to 8, so the character is '1' to '9'. The quint64 is needed, as a 32-bit product
    // would wrap. The loop below does the same with 10 for '0' to '9'.
    password.append(QLatin1Char(char('1' + (quint64(9) * draw() >> 32))));
    for (int i = 1; i < 10; ++i)
        password.append(QLatin1Char(char('0' + (quint64(10) * draw() >> 32))));
    return password;
}

QString newToken()
{
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz234567";
    QString token;
    token.reserve(26);
    // Shifting right by 27 keeps the top 5 bits, 0 to 31, which matches the 32 letters exactly.
    // The alphabet's length and the shift must change together. 26 characters carry 130 random
    // bits.
    for (int i = 0; i < 26; ++i)
        token.append(QLatin1Char(kAlphabet[draw() >> 27]));
    return token;
}

bool validPassword(const QString& text)
{
    if (text.size() < 8 || text.size() > 32)
        return false;
    // ASCII ranges are compared directly, so accented letters and other scripts' digits fail. The
    // output of newPassword passes this check.
    for (QChar c : text) {
        const bool ok = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        if (!ok)
            return false;
    }
    return true;
}

QString canonicalRemoteKind(const QString& text)
{
    const QString t = text.trimmed();
    if (sameAny(t, {"Camera", "PhoneCamera", "cam"}))
        return QStringLiteral("Camera");
    if (sameAny(t, {"Screen", "PcScreen"}))
        return QStringLiteral("Screen");
    if (same(t, "PhoneScreen"))
        return QStringLiteral("PhoneScreen");
    return QString();
}

QString canonicalNetwork(const QString& text)
{
    const QString t = text.trimmed();
    if (same(t, "Auto"))
        return QStringLiteral("Auto");
    if (sameAny(t, {"Lan", "Local", "LanOnly"}))
        return QStringLiteral("Lan");
    if (sameAny(t, {"External", "Relay", "Internet"}))
        return QStringLiteral("External");
    return QString();
}

QString defaultRemoteQuality(const QString& kind)
{
    return kind == QLatin1String("Camera") ? QStringLiteral("1080p") : QStringLiteral("1080p30");
}

// The kind is compared exactly, so pass it through canonicalRemoteKind first; any other spelling
// of "Camera" would get the screen rules.
QString canonicalRemoteQuality(const QString& kind, const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t.isEmpty())
        return defaultRemoteQuality(kind);
    auto in = [&t](std::initializer_list<const char*> words) {
        for (const char* word : words) {
            if (t == QLatin1String(word))
                return true;
        }
        return false;
    };
    // A camera has no frame rate choice, so "1080p30" shortens to "1080p". For the other kinds a
    // bare "30" or "60" is read as the frame rate at 1080p, and "720p" is refused.
    if (kind == QLatin1String("Camera")) {
        if (in({"720", "720p", "720p30"}))
            return QStringLiteral("720p");
        if (in({"1080", "1080p", "1080p30"}))
            return QStringLiteral("1080p");
        return QString();
    }
    if (in({"30", "1080p", "1080p30"}))
        return QStringLiteral("1080p30");
    if (in({"60", "1080p60"}))
        return QStringLiteral("1080p60");
    return QString();
}

qint32 remoteWidth(const QString& quality)
{
    return quality == QLatin1String("720p") ? 1280 : 1920;
}

qint32 remoteHeight(const QString& quality)
{
    return quality == QLatin1String("720p") ? 720 : 1080;
}

qint32 remoteFps(const QString& quality)
{
    return quality == QLatin1String("1080p60") ? 60 : 30;
}

// 5000 covers both "1080p" and "1080p30", the two spellings the camera and screen kinds use for
// the same picture.
qint32 remoteKbps(const QString& quality)
{
    if (quality == QLatin1String("720p"))
        return 2500;
    if (quality == QLatin1String("1080p60"))
        return 8000;
    return 5000;
}

QString remotePagePath(const QString& kind)
{
    return kind == QLatin1String("Camera") ? QStringLiteral("cam") : QStringLiteral("screen");
}

QString canonicalRemoteReturn(const QString& text)
{
    const QString t = text.trimmed();
    if (sameAny(t, {"Program", "PGM", "Output"}))
        return QStringLiteral("Program");
    if (sameAny(t, {"Preview", "PVW"}))
        return QStringLiteral("Preview");
    if (same(t, "Input"))
        return QStringLiteral("Input");
    if (sameAny(t, {"None", "Off", "False"}))
        return QStringLiteral("None");
    return QString();
}

QString defaultRemoteReturn(const QString& kind)
{
    return kind == QLatin1String("Camera") ? QStringLiteral("Program") : QStringLiteral("None");
}

// Tries position, then key, then title. name and key are written before the later checks, so they
// may have changed even when the result is false; read them only after true.
bool resolveRemoteReturn(const QList<InputItem>& inputs, const QString& text, QString& name, QUuid& key)
{
    const QString t = text.trimmed();
    // Only the first colon splits, so a title may contain colons: "Input: News: Live" looks for
    // "News: Live".
    const qsizetype colon = t.indexOf(QLatin1Char(':'));
    const QString word = colon < 0 ? t : t.left(colon).trimmed();
    const QString rest = colon < 0 ? QString() : t.mid(colon + 1).trimmed();
    const QString canonical = canonicalRemoteReturn(word);
    if (canonical.isEmpty())
        return false;
    name = canonical;
    key = QUuid();
    // Only "Input" takes a reference, so "Program:2" fails while "Program" and "Program:" succeed.
    if (canonical != QLatin1String("Input"))
        return rest.isEmpty();
    if (rest.isEmpty())
        return false;
    // A number in range wins over a title with the same digits. One out of range falls through, so
    // with five inputs "2024" can still match an input titled "2024".
    if (allDigits(rest)) {
        bool ok = false;
        const int n = rest.toInt(&ok);
        if (ok && n >= 1 && n <= inputs.size()) {
            key = inputs.at(n - 1).key;
            return true;
        }
    }
    const QUuid asKey = QUuid::fromString(rest);
    // Text that parses as a key is settled here: an unknown key fails and is not tried as a title.
    if (!asKey.isNull()) {
        for (const InputItem& item : inputs) {
            if (item.key == asKey) {
                key = asKey;
                return true;
            }
        }
        return false;
    }
    // With duplicate titles the first input in list order is chosen.
    for (const InputItem& item : inputs) {
        if (item.title.compare(rest, Qt::CaseInsensitive) == 0) {
            key = item.key;
            return true;
        }
    }
    return false;
}

QString effectiveRemoteReturn(const CallSettings& settings)
{
    if (settings.remote.isEmpty())
        return QStringLiteral("None");
    if (settings.remoteReturn.isEmpty())
        return defaultRemoteReturn(settings.remote);
    // An "Input" return whose key is null has nothing to show, so it counts as no return.
    if (settings.remoteReturn == QLatin1String("Input") && settings.remoteReturnInput.isNull())
        return QStringLiteral("None");
    return settings.remoteReturn;
}

QString displayJoinCode(const QString& code)
{
    // "abc123" is shown as "abc 123". The space is for display only; the stored code stays without
    // it.
    return code.size() == 6 ? code.left(3) + QLatin1Char(' ') + code.mid(3) : code;
}

QString displayDevicePin(const QString& pin)
{
    return pin.size() == 8 ? pin.left(4) + QLatin1Char(' ') + pin.mid(4) : pin;
}

// Expects the canonical spelling: "Camera" gives "camera", but "cam" gives nothing.
QString deviceKindOf(const QString& kind)
{
    if (kind == QLatin1String("Camera"))
        return QStringLiteral("camera");
    if (kind == QLatin1String("Screen"))
        return QStringLiteral("screen");
    if (kind == QLatin1String("PhoneScreen"))
        return QStringLiteral("phonescreen");
    return QString();
}

QString remoteKindOfDevice(const QString& deviceKind)
{
    if (deviceKind == QLatin1String("camera"))
        return QStringLiteral("Camera");
    if (deviceKind == QLatin1String("screen"))
        return QStringLiteral("Screen");
    if (deviceKind == QLatin1String("phonescreen"))
        return QStringLiteral("PhoneScreen");
    return QString();
}

QString joinCodeKind(const CallSettings& settings)
{
    // Mode is tested first, so it yields no kind even when a remote kind is also set.
    if (settings.mode)
        return QString();
    if (settings.remote.isEmpty())
        return QStringLiteral("call");
    return deviceKindOf(settings.remote);
}

} // namespace tolv::call
