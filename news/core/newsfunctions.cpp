/*
 * Carries out the news functions by name: each handler checks the call, changes the production's
 * settings, the runtime's day or one input's news settings, and answers with a result. A handler
 * stores nothing in the settings until its checks have passed, so a refused call leaves them as
 * they were. A change that is stored ends in one shared step that raises the news revision and
 * tells the listeners, while two handlers answer success without it when nothing differs. Handlers
 * that work on one input get it from a wrapper that resolves the call's input first. The table at
 * the end binds the names to the handlers and declares what their values carry.
 */
#include "news/core/newsfunctions.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/functiontable.h"
#include "engine/model/inputitem.h"
#include "engine/model/switcherstate.h"
#include "news/core/newsarea.h"
#include "callers/callerwrites.h"
#include "platform/net/networkparts.h"

#include <QJsonDocument>

namespace tolv::news {

namespace {

// Whether a finished change touched only production values or an input's
// news settings.
enum class Change { Production, Inputs };

// The common end of a handler that changed something. Call it once, after the last write:
// newsDirty emits newsChanged before this returns, so whoever listens must already find the new
// settings in place.
FunctionResult done(NewsArea& area, Change change, const QString& message = QString())
{
    // The two marks are alternatives: Inputs has the engine's inputs marked dirty, Production
    // marks the engine changed. A handler that touched both kinds passes Inputs, as personRemove
    // does.
    area.newsDirty(change == Change::Inputs);
    return FunctionResult::success(message);
}

// The trimmed Value as a JSON object; nullopt with the failure in *failure.
std::optional<QJsonObject> jsonObject(const QString& value, FunctionResult* failure)
{
    // The parsing is left to valueJsonObject, defined below outside the unnamed namespace; this
    // form only turns its error text into a FunctionResult that a handler can return directly.
    QJsonObject object;
    QString error;
    if (!valueJsonObject(value, &object, &error)) {
        *failure = FunctionResult::failure(error);
        return std::nullopt;
    }
    return object;
}

// A value read from the Value's JSON object over a base by a news reader;
// false with the failure in *failure.
template <class T>
bool readOver(const QString& value, const T& base, bool (*reader)(const QJsonObject&, T*, const T&, QString*), T* out,
              FunctionResult* failure)
{
    const std::optional<QJsonObject> json = jsonObject(value, failure);
    if (!json)
        return false;
    // The failure has two sources with their own texts: JSON that does not parse, and JSON the
    // reader refuses. In both cases the caller must drop *out, which a refusing reader may have
    // partly filled.
    QString error;
    if (!reader(*json, out, base, &error)) {
        *failure = FunctionResult::failure(error);
        return false;
    }
    return true;
}

// A function of one input: the input named by the call, the preview input
// when it names none; the resolution's message when there is none.
using InputHandler = FunctionResult (*)(NewsArea&, InputItem&, const FunctionCall&);

// The handler is a template argument rather than a parameter, so each use becomes a plain function
// with the signature the table at the end stores, and no closure is needed.
template <InputHandler handler> FunctionResult onTargetInput(NewsArea& area, const FunctionCall& call)
{
    QString error;
    const QUuid key = area.context().engine().resolveOrPreview(call.input, &error);
    InputItem* item = key.isNull() ? nullptr : area.context().mutableInput(key);
    // Two cases meet here: a name that resolves to nothing, which brings its own message, and a
    // key for which the context has no input, where error can be empty and the text is built from
    // call.input.
    if (!item)
        return FunctionResult::failure(error.isEmpty() ? QStringLiteral("Input not found: %1").arg(call.input) : error);
    return handler(area, *item, call);
}

// --- look ------------------------------------------------------------------------

FunctionResult themeSet(NewsArea& area, const FunctionCall& call)
{
    // An unknown name is recognised by the empty id of the theme that comes back. The theme's own
    // id is stored, not the text of the call.
    const Theme theme = builtinTheme(call.value);
    if (theme.id.isEmpty())
        return FunctionResult::failure(QStringLiteral("Value must be navy, white or dark."));
    ProductionNews& production = area.mutableProduction();
    production.themeId = theme.id;
    // A new theme drops a custom accent, because an invalid colour is also what AccentSet stores
    // for "default". To have both, call ThemeSet first and AccentSet after it.
    production.accent = QColor();
    return done(area, Change::Production);
}

// Empty text and "default" skip the parsing and store the invalid colour, which stands for no
// accent of the production's own.
FunctionResult accentSet(NewsArea& area, const FunctionCall& call)
{
    const QString text = call.value.trimmed();
    QColor accent;
    if (!text.isEmpty() && text.compare(QLatin1String("default"), Qt::CaseInsensitive) != 0) {
        // The leading # is required because QColor also reads colour names: "red" would be valid
        // there, but here it becomes an invalid colour and is refused.
        accent = text.startsWith(u'#') ? QColor::fromString(text) : QColor();
        if (!accent.isValid())
            return FunctionResult::failure(QStringLiteral("Value must be a colour #RRGGBB (or default)."));
        accent = accent.toRgb();
    }
    area.mutableProduction().accent = accent;
    return done(area, Change::Production);
}


// A setting read by its parser from the Value into its place in the
// production's settings; the refusal when the parser refuses.
template <class T>
FunctionResult storeParsed(NewsArea& area, const FunctionCall& call, bool (*parse)(const QString&, T*),
                           const char* refusal, T& (*place)(ProductionNews&))
{
    // The parser writes into a local, so a refused Value never reaches the settings; place is
    // asked for the target only after the parser has accepted.
    T value;
    if (!parse(call.value, &value))
        return FunctionResult::failure(QString::fromLatin1(refusal));
    place(area.mutableProduction()) = value;
    return done(area, Change::Production);
}

FunctionResult safeProfile(NewsArea& area, const FunctionCall& call)
{
    // T is spelled out because a lambda converts to the function pointer that storeParsed takes
    // only once the type is known; deduction from the lambda would fail.
    return storeParsed<SafeProfile>(area, call, parseSafeProfile, "Value must be online or broadcast.",
                                    [](ProductionNews& n) -> SafeProfile& { return n.safeProfile; });
}

// --- sign-language window ------------------------------------------------------------

enum class SignSwitch { On, Off, Toggle };

// An Input given with the call is remembered in all three modes, so SignOff with an Input also
// changes which input is set. An Input that does not resolve refuses the call, even when switching
// off.
FunctionResult signSwitch(NewsArea& area, const FunctionCall& call, SignSwitch mode)
{
    const Engine& engine = area.context().engine();
    // A working copy: the input may be replaced before the switch is refused further down, and
    // that half-made change must not reach the production.
    SignSettings sign = area.production().sign;
    if (!call.input.trimmed().isEmpty()) {
        QString error;
        const QUuid key = engine.resolveInput(call.input, &error);
        if (key.isNull())
            return FunctionResult::failure(error);
        sign.input = key;
    }
    // Toggle is turned into On or Off before the check below, so switching on by toggle needs an
    // existing input just as SignOn does.
    if (mode == SignSwitch::Toggle)
        mode = sign.on ? SignSwitch::Off : SignSwitch::On;
    if (mode == SignSwitch::Off) {
        sign.on = false;
    } else {
        // A stored key is not enough, as its input may be gone from the engine by now; the lookup
        // makes sure the window is switched on only for an input that exists.
        if (sign.input.isNull() || !engine.input(sign.input))
            return FunctionResult::failure(
                QStringLiteral("No sign-language input: give Input or use SignInput first."));
        sign.on = true;
    }
    area.mutableProduction().sign = sign;
    return done(area, Change::Production);
}

// Value "none" wins over a given Input. Clearing the input also switches the window off, so it is
// not left on without a source; choosing another input leaves the switch as it was.
FunctionResult signInput(NewsArea& area, const FunctionCall& call)
{
    SignSettings& sign = area.mutableProduction().sign;
    if (call.input.trimmed().isEmpty() || call.value.trimmed().compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) {
        sign.input = QUuid();
        sign.on = false;
        return done(area, Change::Production);
    }
    QString error;
    const QUuid key = area.context().engine().resolveInput(call.input, &error);
    if (key.isNull())
        return FunctionResult::failure(error);
    sign.input = key;
    return done(area, Change::Production);
}

// The Value is split at commas and its first part names the size. The four numbers are read only
// for the custom size; with the others, further parts are ignored and the stored rectangle stays
// as it was.
FunctionResult signSize(NewsArea& area, const FunctionCall& call)
{
    const QStringList parts = call.value.split(u',');
    SignSize size;
    if (!parseSignSize(parts.value(0), &size))
        return FunctionResult::failure(QStringLiteral("Value must be 16, 8 or custom,x,y,w,h."));
    SignSettings sign = area.production().sign;
    if (size == SignSize::Custom) {
        double n[4] = {};
        bool read = parts.size() == 5;
        for (int i = 0; read && i < 4; ++i)
            n[i] = parts.at(i + 1).trimmed().toDouble(&read);
        if (!read)
            return FunctionResult::failure(QStringLiteral("Value custom needs x,y,w,h in 1920x1080 pixels."));
        const double x = n[0], y = n[1], w = n[2], h = n[3];
        if (!(w >= 32.0 && h >= 32.0 && x >= 0.0 && y >= 0.0 && x + w <= kReferenceWidth
              && y + h <= kReferenceHeight))
            return FunctionResult::failure(
                QStringLiteral("The custom sign window must lie inside 1920x1080 and be at least 32x32."));
        sign.rect = QRectF(x, y, w, h);
    }
    sign.size = size;
    area.mutableProduction().sign = sign;
    // A window below the guideline is still stored and the call succeeds; the text only goes along
    // as the message of the success.
    return done(area, Change::Production,
                sign.smallerThanGuideline()
                    ? QStringLiteral("Sign window is smaller than 1/16 of the screen (guideline minimum).")
                    : QString());
}



FunctionResult signShape(NewsArea& area, const FunctionCall& call)
{
    return storeParsed<SignShape>(area, call, parseSignShape, "Value must be rect or circle.",
                                  [](ProductionNews& n) -> SignShape& { return n.sign.shape; });
}

FunctionResult signMode(NewsArea& area, const FunctionCall& call)
{
    return storeParsed<SignMode>(area, call, parseSignMode, "Value must be shrink or above.",
                                 [](ProductionNews& n) -> SignMode& { return n.sign.mode; });
}

// --- people ----------------------------------------------------------------------

QString noPerson(const QString& id)
{
    return QStringLiteral("No person with id %1.").arg(id);
}

// A person a caller on the network without the API password gives is kept
// in the people library as one of the files such callers leave, of its
// photo's bytes: its device's part of them must hold it (else the refusal
// says why). Noted as that network's.
std::optional<FunctionResult> callersPersonRefused(NewsArea& area, const Person& person)
{
    // mayKeep is asked with the key the person has in the people library and the size of the
    // photo's bytes, so the person must already be read completely and have its final id.
    QString reason;
    if (!platform::CallerWrites::shared().mayKeep(NewsArea::keptPersonKey(person.id), person.photo.size(), &reason))
        return FunctionResult::failure(
            QStringLiteral("Person %1 cannot be kept in the people library: %2").arg(person.id, reason));
    // The network is taken from the calling thread, so this must run within the call itself.
    // Noting is a side effect, which is why both callers make this their last check: a person
    // refused earlier is never noted.
    area.noteCallersPerson(person.id, platform::net::callerNetworkOnThisThread());
    return std::nullopt;
}

// The id is settled first, since the duplicate check, the caller's check and the result all use
// it. The result's message is the id, which is how a caller who gave none learns the new one.
FunctionResult personAdd(NewsArea& area, const FunctionCall& call)
{
    FunctionResult failure;
    Person person;
    if (!readOver(call.value, Person(), personFromJson, &person, &failure))
        return failure;
    if (person.id.isEmpty())
        person.id = newPersonId();
    if (area.production().person(person.id))
        return FunctionResult::failure(
            QStringLiteral("Person %1 already exists (PersonUpdate changes it).").arg(person.id));
    const QString invalid = validatePerson(person);
    if (!invalid.isEmpty())
        return FunctionResult::failure(invalid);
    if (call.untrustedPeer) {
        if (std::optional<FunctionResult> refused = callersPersonRefused(area, person))
            return *refused;
    }
    area.mutableProduction().people.append(person);
    return done(area, Change::Production, person.id);
}

// Unlike PersonAdd, this needs the JSON before the person: the id in it picks the existing person,
// who then serves as the base for reading the same JSON.
FunctionResult personUpdate(NewsArea& area, const FunctionCall& call)
{
    FunctionResult failure;
    const std::optional<QJsonObject> json = jsonObject(call.value, &failure);
    if (!json)
        return failure;
    // Going through QVariant lets a numeric id count as well: 12 is looked up as "12". A missing
    // id becomes empty text.
    const QString id = json->value(QLatin1String("id")).toVariant().toString().trimmed();
    const Person* existing = area.production().person(id);
    if (!existing)
        return FunctionResult::failure(noPerson(id));
    Person person;
    QString error;
    if (!personFromJson(*json, &person, *existing, &error))
        return FunctionResult::failure(error);
    // The id stays that of the person found, whatever the reader made of it, because inputs refer
    // to people by id.
    person.id = existing->id;
    error = validatePerson(person);
    if (!error.isEmpty())
        return FunctionResult::failure(error);
    if (call.untrustedPeer) {
        if (std::optional<FunctionResult> refused = callersPersonRefused(area, person))
            return *refused;
    }
    QList<Person>& people = area.mutableProduction().people;
    for (Person& p : people) {
        if (p.id == person.id) {
            p = person;
            break;
        }
    }
    return done(area, Change::Production);
}

// Removes the person and then clears the id from the inputs that showed it, so that no input keeps
// naming someone the production no longer has. However many inputs change, newsDirty runs once.
FunctionResult personRemove(NewsArea& area, const FunctionCall& call)
{
    const QString id = call.value.trimmed();
    if (id.isEmpty() || !area.production().person(id))
        return FunctionResult::failure(noPerson(id));
    area.mutableProduction().people.removeIf([&id](const Person& p) { return p.id == id; });
    bool inputs = false;
    const AreaContext& context = area.context();
    for (const InputItem& item : context.state().inputs) {
        if (item.news.person != id)
            continue;
        // Only matching inputs are fetched for change; the others are merely read. The key comes
        // from the engine's own list, so it names an existing input.
        context.mutableInput(item.key)->news.person.clear();
        inputs = true;
    }
    return done(area, inputs ? Change::Inputs : Change::Production);
}

// An empty Value takes the person off the input. Any other id must exist in the production, the
// rule that PersonRemove keeps up from its side.
FunctionResult personAssign(NewsArea& area, InputItem& item, const FunctionCall& call)
{
    const QString id = call.value.trimmed();
    if (!id.isEmpty() && !area.production().person(id))
        return FunctionResult::failure(
            QStringLiteral("No person with id %1 in this production (PersonAdd first).").arg(id));
    item.news.person = id;
    return done(area, Change::Inputs);
}

// --- source labels ---------------------------------------------------------------

FunctionResult sourceSet(NewsArea& area, InputItem& item, const FunctionCall& call)
{
    FunctionResult failure;
    SourceInfo source;
    if (!readOver(call.value, item.news.source, sourceFromJson, &source, &failure))
        return failure;
    // Setting what is already there succeeds without newsDirty, so a repeated call neither raises
    // the revision nor marks the inputs dirty.
    if (source == item.news.source)
        return FunctionResult::success();
    item.news.source = source;
    return done(area, Change::Inputs);
}

// The kind is tested before anything is reset: an input marked as AI-generated is refused here and
// keeps its whole source.
FunctionResult sourceClear(NewsArea& area, InputItem& item, const FunctionCall&)
{
    if (item.news.source.kind == SourceKind::Ai)
        return FunctionResult::failure(
            QStringLiteral("An AI-generated source keeps its label: change it with SourceSet."));
    item.news.source = SourceInfo();
    return done(area, Change::Inputs);
}

// --- guides and the broadcast day -------------------------------------------------

FunctionResult newsGuides(NewsArea& area, const FunctionCall& call)
{
    const QString text = call.value.trimmed().toLower();
    bool& guides = area.mutableProduction().guides;
    // The new value is worked out apart from the setting, since guides refers to the production
    // directly and a refused word must not alter it.
    bool next;
    if (text.isEmpty() || text == QLatin1String("toggle"))
        next = !guides;
    else if (text == QLatin1String("1") || text == QLatin1String("on") || text == QLatin1String("true"))
        next = true;
    else if (text == QLatin1String("0") || text == QLatin1String("off") || text == QLatin1String("false"))
        next = false;
    else
        return FunctionResult::failure(QStringLiteral("Value must be On, Off or empty (toggle)."));
    guides = next;
    return done(area, Change::Production);
}

// The Value replaces the whole list: an empty one clears it, and a single unknown name refuses all
// of it. Names are kept in lower case in the order of first mention, a repeated one once.
FunctionResult newsGuidePlaceholders(NewsArea& area, const FunctionCall& call)
{
    QStringList names;
    for (const QString& part : call.value.split(u',', Qt::SkipEmptyParts)) {
        const QString name = part.trimmed().toLower();
        if (!placeholderNames().contains(name))
            return FunctionResult::failure(
                QStringLiteral("Unknown placeholder %1 (%2).").arg(name, placeholderNames().join(QLatin1String(", "))));
        if (!names.contains(name))
            names.append(name);
    }
    area.mutableProduction().guidePlaceholders = names;
    return done(area, Change::Production);
}

// Empty text or "today" stores a null date, which means no fixed day. A day that is not in the
// calendar, such as 30 February, parses as invalid and is refused.
FunctionResult newsDate(NewsArea& area, const FunctionCall& call)
{
    const QString text = call.value.trimmed();
    QDate day;
    if (!text.isEmpty() && text.compare(QLatin1String("today"), Qt::CaseInsensitive) != 0) {
        day = QDate::fromString(text, Qt::ISODate);
        if (!day.isValid())
            return FunctionResult::failure(QStringLiteral("Value must be YYYY-MM-DD or today."));
    }
    // The day belongs to the runtime and not to the production's settings, so NewsSettings, which
    // replaces those, leaves it alone.
    area.runtime().broadcastDay = day;
    return done(area, Change::Production);
}

FunctionResult newsSettings(NewsArea& area, const FunctionCall& call)
{
    FunctionResult failure;
    const std::optional<QJsonObject> json = jsonObject(call.value, &failure);
    if (!json)
        return failure;
    // The JSON is read over a full copy, so an error halfway through leaves the production
    // untouched.
    ProductionNews copy = area.production();
    QString error;
    if (!productionFromJson(*json, &copy, &error))
        return FunctionResult::failure(error);
    // People change only through the Person functions, which validate them and check callers
    // without the password, so any the JSON brought are put back here. This comes before the
    // comparison: JSON that differs only in its people counts as no change.
    copy.people = area.production().people;
    if (copy == area.production())
        return FunctionResult::success();
    area.mutableProduction() = copy;
    return done(area, Change::Production);
}

} // namespace

// On failure *out is left alone; error may be null, out may not. Text that parses but holds an
// array, such as [1], is refused as "not an object", other bad text with the parser's own reason.
bool valueJsonObject(const QString& text, QJsonObject* out, QString* error)
{
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(text.trimmed().toUtf8(), &parse);
    QString reason;
    if (parse.error != QJsonParseError::NoError)
        reason = parse.errorString();
    else if (!document.isObject())
        reason = QStringLiteral("not an object");
    if (!reason.isEmpty()) {
        if (error)
            *error = QStringLiteral("Value must be a JSON object (%1).").arg(reason);
        return false;
    }
    *out = document.object();
    return true;
}

// The stored functions hold the area by reference, so it must outlive their use in the table.
void registerNewsFunctions(NewsArea& area, FunctionTable& table)
{
    using Handler = FunctionResult (*)(NewsArea&, const FunctionCall&);
    // Built once and shared by later calls, which works because the entries are plain function
    // pointers and hold no area. The three sign switches are lambdas without captures for the same
    // reason: only those convert to Handler.
    static const std::pair<const char*, Handler> functions[] = {
        {"ThemeSet", themeSet},
        {"AccentSet", accentSet},
        {"SafeProfile", safeProfile},
        {"SignOn", [](NewsArea& a, const FunctionCall& c) { return signSwitch(a, c, SignSwitch::On); }},
        {"SignOff", [](NewsArea& a, const FunctionCall& c) { return signSwitch(a, c, SignSwitch::Off); }},
        {"SignOnOff", [](NewsArea& a, const FunctionCall& c) { return signSwitch(a, c, SignSwitch::Toggle); }},
        {"SignInput", signInput},
        {"SignSize", signSize},
        {"SignShape", signShape},
        {"SignMode", signMode},
        {"PersonAdd", personAdd},
        {"PersonUpdate", personUpdate},
        {"PersonRemove", personRemove},
        {"PersonAssign", onTargetInput<personAssign>},
        {"SourceSet", onTargetInput<sourceSet>},
        {"SourceClear", onTargetInput<sourceClear>},
        {"NewsGuides", newsGuides},
        {"NewsGuidePlaceholders", newsGuidePlaceholders},
        {"NewsDate", newsDate},
        {"NewsSettings", newsSettings},
    };
    // The loop has to come before the declarations below, which look up by name the functions
    // added here.
    for (const auto& [name, handler] : functions) {
        // A copy: a lambda may not capture a structured binding everywhere.
        const auto run = handler;
        table.add(FunctionGroup::News, QLatin1String(name),
                  [&area, run](const FunctionCall& call) { return run(area, call); });
    }
    // The people's names and titles, the sources' captions, the settings.
    for (const char* name : {"PersonAdd", "PersonUpdate", "SourceSet", "NewsSettings"})
        table.declared(QLatin1String(name)).carries(Parameter::Value, CarriesText);
    // A person's photo file, read and copied into the production (and so
    // into the people library).
    for (const char* name : {"PersonAdd", "PersonUpdate"})
        table.declared(QLatin1String(name))
            .carriesField(Parameter::Value, QStringLiteral("photoFile"), CarriesPath | CarriesPicture,
                          photoFileRefusal());
}

} // namespace tolv::news
