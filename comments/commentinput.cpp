#include "comments/commentinput.h"

#include "comments/commentfilters.h"
#include "comments/commentqueue.h"
#include "engine/model/commentsettings.h"
#include "engine/model/inputitem.h"
#include "engine/preset/presetvalues.h"
#include "engine/valuetext.h"
#include "engine/xmltext.h"

#include <QtCore/QXmlStreamAttributes>
#include <QtCore/QXmlStreamWriter>

#include <algorithm>

namespace tolv {

namespace comments {

namespace {

bool isName(const QString& name, const char* word)
{
    return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// A whole decimal number that fits 32 bits and lies within the bounds.
bool parseIntInRange(const QString& text, int low, int high, int* value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok || v < low || v > high)
        return false;
    *value = v;
    return true;
}

// "True" or "False" in any case, "1" or "0".
bool parseTrueFalse(const QString& text, bool* value)
{
    const QString t = text.trimmed();
    if (isName(t, "True") || t == QLatin1String("1")) {
        *value = true;
        return true;
    }
    if (isName(t, "False") || t == QLatin1String("0")) {
        *value = false;
        return true;
    }
    return false;
}

bool refuse(QString* error, const QString& message)
{
    *error = message;
    return false;
}

} // namespace

QString defaultTitle(CommentMode mode)
{
    return mode == CommentMode::Chat ? QStringLiteral("YouTube Live Chat") : QStringLiteral("YouTube Super Chats");
}

bool applyCommentOption(QString* error, CommentSettings& settings, const QString& name, const QString& value,
                        bool* sourceChanged)
{
    *sourceChanged = false;
    const auto number = [&](qint32& target, int low, int high, const char* message) {
        int v = 0;
        if (!parseIntInRange(value, low, high, &v))
            return refuse(error, QLatin1String(message));
        target = v;
        return true;
    };
    if (isName(name, "Mode")) {
        if (!parseMode(value, &settings.mode))
            return refuse(error, QStringLiteral("Mode must be SuperChat or Chat."));
        return true;
    }
    if (isName(name, "Destination")) {
        if (!number(settings.destination, 0, 5, "Destination must be 0-5 (1-5 = Stream 1-5, 0 = Video)."))
            return false;
        *sourceChanged = true;
        return true;
    }
    if (isName(name, "Video")) {
        const QString text = value.trimmed();
        if (!text.isEmpty() && videoIdFromText(text).isEmpty())
            return refuse(error, QStringLiteral("Video must be a YouTube live URL or an 11-character video id."));
        settings.video = text;
        *sourceChanged = true;
        return true;
    }
    if (isName(name, "Template")) {
        const QStringList ids = cardTemplateIds();
        if (!ids.contains(value))
            return refuse(error, QStringLiteral("Unknown card template: %1 (%2).").arg(value, ids.join(QLatin1String(", "))));
        settings.cardTemplate = value;
        return true;
    }
    if (isName(name, "Filter")) {
        if (!parseFilter(value, &settings.filter))
            return refuse(error, QStringLiteral("Filter must be All, Major or SuperChat."));
        return true;
    }
    if (isName(name, "Lines"))
        return number(settings.lines, 1, 30, "Lines must be 1-30.");
    if (isName(name, "Width"))
        return number(settings.width, 200, 1920, "Width must be 200-1920.");
    if (isName(name, "Delay"))
        return number(settings.delay, 0, 30, "Delay must be 0-30 (seconds).");
    if (isName(name, "Banned") || isName(name, "BannedWords")) {
        settings.banned = parseBannedWords(value);
        return true;
    }
    bool* flag = isName(name, "Stickers")      ? &settings.stickers
                 : isName(name, "Memberships") ? &settings.memberships
                 : isName(name, "Avatars")     ? &settings.avatars
                                               : nullptr;
    if (flag && parseTrueFalse(value, flag))
        return true;
    return refuse(error, QStringLiteral("Unknown comments option: %1=%2").arg(name, value));
}

bool isCommentKind(const QString& kind)
{
    return isAnyWord(kind, {"Comments", "Comment", "YouTubeChat"});
}

bool fillCommentInput(const QString& fields, InputItem& item, QString* error)
{
    CommentSettings settings;
    bool namedDestination = false;
    for (const QString& raw : fields.split(QLatin1Char('|'))) {
        const QString piece = raw.trimmed();
        if (piece.isEmpty())
            continue;
        const qsizetype equals = piece.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? QStringLiteral("Mode") : piece.left(equals).trimmed();
        const QString value = equals < 0 ? piece : piece.mid(equals + 1).trimmed();
        if (isName(equals < 0 ? piece : name, "Destination"))
            namedDestination = true;
        bool sourceChanged = false;
        if (!applyCommentOption(error, settings, name, value, &sourceChanged))
            return false;
    }
    if (!namedDestination && !settings.video.isEmpty())
        settings.destination = 0;
    else if (settings.destination == 0 && settings.video.isEmpty())
        return refuse(error, QStringLiteral("Comments need Destination=1-5 or Video=<live URL or video id>."));

    settings.status = CommentStatus::NotConnected;
    item.type = InputType::Comments;
    item.title = defaultTitle(settings.mode);
    item.comments = std::move(settings);
    error->clear();
    return true;
}

} // namespace comments

namespace preset {

namespace {

// A decimal integer that fits 32 bits, held within the bounds; the default
// when absent or unreadable.
qint32 readCommentInt(const QXmlStreamAttributes& a, const char* name, int fallback, int low, int high)
{
    bool ok = false;
    const int v = a.value(QLatin1String(name)).toInt(&ok, 10);
    return ok ? std::clamp(v, low, high) : fallback;
}

} // namespace

void writeInputComments(QXmlStreamWriter& w, const InputItem& item)
{
    if (item.type != InputType::Comments)
        return;
    const CommentSettings& c = item.comments;
    w.writeEmptyElement(QStringLiteral("comments"));
    attr(w, "mode", comments::modeName(c.mode));
    attr(w, "platform", c.platform);
    attr(w, "destination", c.destination);
    attr(w, "video", c.video);
    attr(w, "template", c.cardTemplate);
    truth(w, "stickers", c.stickers);
    truth(w, "memberships", c.memberships);
    attr(w, "filter", comments::filterName(c.filter));
    attr(w, "lines", c.lines);
    attr(w, "width", c.width);
    truth(w, "avatars", c.avatars);
    attr(w, "delay", c.delay);
    attr(w, "banned", c.banned.join(QLatin1Char('\n')));
}

void readInputComments(const QXmlStreamAttributes& a, InputItem& item)
{
    if (item.type != InputType::Comments)
        return;
    CommentSettings c;
    comments::parseMode(a.value(QLatin1String("mode")).toString(), &c.mode);
    c.platform = readText(a, "platform", c.platform);
    c.destination = readCommentInt(a, "destination", c.destination, 0, 5);
    c.video = readText(a, "video");
    const QString card = readText(a, "template", c.cardTemplate);
    if (comments::cardTemplateIds().contains(card))
        c.cardTemplate = card;
    const auto isTrue = [&a](const char* name) {
        return a.value(QLatin1String(name)).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    };
    c.stickers = isTrue("stickers");
    c.memberships = isTrue("memberships");
    comments::parseFilter(a.value(QLatin1String("filter")).toString(), &c.filter);
    c.lines = readCommentInt(a, "lines", c.lines, 1, 30);
    c.width = readCommentInt(a, "width", c.width, 200, 1920);
    c.avatars = a.value(QLatin1String("avatars")).isEmpty() || isTrue("avatars");
    c.delay = readCommentInt(a, "delay", c.delay, 0, 30);
    c.banned = comments::parseBannedWords(readText(a, "banned"));
    c.status = CommentStatus::NotConnected;
    item.comments = std::move(c);
}

} // namespace preset

QString commentXmlAttributes(const InputItem& item)
{
    QString out;
    if (item.type != InputType::Comments)
        return out;
    const CommentSettings& c = item.comments;
    QString visible;
    appendTruth(visible, c.showing);
    appendAttribute(out, QLatin1StringView("commentMode"), comments::modeName(c.mode));
    appendAttribute(out, QLatin1StringView("commentStatus"), comments::statusName(c.status));
    appendAttribute(out, QLatin1StringView("commentPending"), QString::number(commentqueue::pendingCount(c.queue)));
    appendAttribute(out, QLatin1StringView("commentShown"), QString::number(commentqueue::shownCount(c.queue)));
    appendAttribute(out, QLatin1StringView("commentVisible"), visible);
    appendAttribute(out, QLatin1StringView("commentFilter"), comments::filterName(c.filter));
    appendAttribute(out, QLatin1StringView("commentDelay"), QString::number(c.delay));
    return out;
}

} // namespace tolv
