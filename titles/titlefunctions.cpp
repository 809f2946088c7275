/*
 * Registers the title functions and carries out what each one does to a field of a title. A call's
 * Value is parsed first where that needs no field, then withTitleField passes the input and the
 * field to a lambda that makes the change or answers with a failure message. The countdown
 * functions share withCountdown, which reads the clock once, changes a copy of the countdown state
 * and writes the field's text from the result. SetTitleProperty takes the property's name out of
 * the Value and also works on a copy, of the whole field.
 */
#include "titles/titlefunctions.h"

#include "engine/areacontext.h"
#include "engine/functiontable.h"
#include "engine/model/inputitem.h"
#include "engine/model/titles/titletext.h"
#include "platform/files.h"
#include "platform/net/outsidefetch.h"
#include "platform/net/thiscomputer.h"
#include "titles/titlesarea.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <cmath>
#include <filesystem>

namespace tolv::titles {

namespace {

using FieldAction = TitlesArea::FieldAction;

// A finite decimal number.
std::optional<double> decimalNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

bool isRegularFile(const QString& path)
{
    // With an error code is_regular_file does not throw: a missing or unreadable path simply
    // counts as no regular file. Links are followed, so a link to a regular file passes.
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
}

// One wording for SetImage, its registration and heldPictureRefusal, so a refused picture sounds
// the same wherever it is turned down.
const QString kImageNotFound = QStringLiteral("Image file not found: %1");

FunctionResult noCountdown(const TitleField& field)
{
    return FunctionResult::failure(QStringLiteral("Title field %1 has no countdown (SetCountdown first).").arg(field.name));
}

// What a countdown function does to the countdown at the time now; false
// leaves the field as it was.
using CountdownOp = std::function<bool(CountdownState& cd, qint64 now)>;

// Time spent is elapsedBefore plus, while running, the time since startedAt. A paused countdown
// keeps elapsedBefore and so resumes; a stopped or finished one begins again at zero.
void startCountdown(CountdownState& cd, qint64 now)
{
    // A second start must not move startedAt: the time run since the first one is not yet in
    // elapsedBefore and would be lost.
    if (cd.runState == CountdownState::kRunning)
        return;
    if (cd.runState == CountdownState::kStopped || cd.finished) {
        cd.elapsedBefore = 0;
        cd.finished = false;
    }
    cd.runState = CountdownState::kRunning;
    cd.startedAt = now;
}

// Only for a running countdown, since otherwise startedAt is out of date and the time since then
// would be added wrongly. With 4000 ms elapsed before, started at 100000 and paused at 103000,
// elapsedBefore becomes 7000.
void pauseRunning(CountdownState& cd, qint64 now)
{
    cd.elapsedBefore += now - cd.startedAt;
    cd.runState = CountdownState::kPaused;
}

// The countdown functions: the field targeted as a text field, its countdown
// required (but for SetCountdown), the operation run at one reading of the
// clock, then the text follows the countdown and a running countdown makes
// the title run at once. An operation that cannot be done (a number too
// large) answers `refusal`.
FunctionResult withCountdown(TitlesArea& area, const FunctionCall& call, bool needsCountdown, const CountdownOp& op,
                             const QString& refusal = QString())
{
    return area.withTitleField(call, TitleFieldKind::Text, [&](InputItem& item, TitleField& field) {
        if (needsCountdown && !field.countdown.enabled)
            return noCountdown(field);
        const qint64 now = area.context().now();
        // The operation gets a copy, so one that gives up halfway has touched nothing in the
        // field.
        CountdownState cd = field.countdown;
        if (!op(cd, now))
            return FunctionResult::failure(refusal);
        field.countdown = cd;
        // Operation and text use the same `now`, so a countdown just started shows no time as run
        // yet.
        field.text = titletext::countdownText(cd, now);
        // The title's flag is only set here, never cleared: stopping or pausing one field's
        // countdown leaves the title running, as other fields may need it.
        if (cd.runState == CountdownState::kRunning)
            item.titleData.running = true;
        return FunctionResult::success();
    });
}

// A negative mode toggles, 0 hides and a positive one shows. The registered function keeps a
// reference to the area, so the area must outlive its entry in the table.
void visibility(TitlesArea& area, FunctionTable& table, const QString& name, TitleFieldKind kind, int mode)
{
    table.add(FunctionGroup::Titles, name, [&area, kind, mode](const FunctionCall& call) {
        return area.withTitleField(call, kind, [mode](InputItem&, TitleField& field) {
            field.visible = mode < 0 ? !field.visible : mode > 0;
            return FunctionResult::success();
        });
    });
}

// A colour function: the Value read first, then the field given the colour.
void colourFunction(TitlesArea& area, FunctionTable& table, const QString& name, TitleFieldKind kind,
                    const QString& message)
{
    // The message and kind are captured by value because the function runs long after this call
    // has returned; the area is held by reference.
    table.add(FunctionGroup::Titles, name, [&area, kind, message](const FunctionCall& call) {
        QColor colour;
        if (!parseTitleColour(call.value, &colour))
            return FunctionResult::failure(message);
        return area.withTitleField(call, kind, [colour](InputItem&, TitleField& field) {
            field.colour = colour;
            return FunctionResult::success();
        });
    });
}

FunctionResult setText(TitlesArea& area, const FunctionCall& call)
{
    return area.withTitleField(call, TitleFieldKind::Text, [&](InputItem&, TitleField& field) {
        // The Value itself is the text unless applyIncrement reads it as a step on the field's
        // present text. A step that cannot be done comes back as true with an error, and then the
        // field, its countdown included, stays as it was.
        QString text = call.value;
        QString error;
        if (titletext::applyIncrement(field.text, call.value, &text, &error) && !error.isEmpty())
            return FunctionResult::failure(error);
        // A text set by hand ends the countdown. Left in place, its next operation would write the
        // countdown's text over the new one.
        field.countdown = CountdownState();
        putFieldText(field, cutFreeText(text), area.context().now());
        return FunctionResult::success();
    });
}

// The picture is settled before the field is looked for. An empty Value is allowed and clears the
// picture, a web address is kept as written, and anything else must name a regular file.
FunctionResult setImage(TitlesArea& area, const FunctionCall& call)
{
    const QString value = call.value.trimmed();
    QString picture = value;
    const QString scheme = QUrl(value).scheme().toLower();
    // Any scheme other than http and https counts as a file path. That includes Windows paths,
    // where QUrl takes the drive letter for a scheme: "C:/logo.png" has the scheme "c".
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && !value.isEmpty()) {
        // Only a regular file is a picture: a folder, a pipe or a device is not.
        if (!isRegularFile(value))
            return FunctionResult::failure(kImageNotFound.arg(value));
        // Stored as an absolute path, so that it still names the same file if the working
        // directory changes.
        picture = QFileInfo(value).absoluteFilePath();
    } else if (call.untrustedPeer && !value.isEmpty()) {
        // A picture a caller on the network names is fetched only from elsewhere.
        if (!platform::net::mayBeElsewhere(QUrl(value).host()))
            return FunctionResult::failure(thisComputerMessage());
        platform::net::noteCallerAddress(value);
    }
    return area.withTitleField(call, TitleFieldKind::Image, [picture](InputItem&, TitleField& field) {
        field.text = picture;
        return FunctionResult::success();
    });
}

FunctionResult setTickerSpeed(TitlesArea& area, const FunctionCall& call)
{
    const std::optional<int> speed = wholeNumber(call.value);
    // The empty result is tested before it is dereferenced. "12.5" is refused because wholeNumber
    // takes digits only; 0 and 1000 are both allowed.
    if (!speed || *speed < 0 || *speed > 1000)
        return FunctionResult::failure(QStringLiteral("Value must be a ticker speed 0-1000."));
    return area.withTitleField(call, TitleFieldKind::Text, [speed](InputItem&, TitleField& field) {
        field.tickerSpeed = *speed;
        return FunctionResult::success();
    });
}

const QString kTimeMessage = QStringLiteral("Value must be a time hh:mm:ss.");
const QString kSecondsMessage = QStringLiteral("Value must be a number of seconds (negative to subtract).");

FunctionResult setCountdown(TitlesArea& area, const FunctionCall& call)
{
    qint64 ms = 0;
    if (!titletext::parseHms(call.value, &ms))
        return FunctionResult::failure(kTimeMessage);
    // needsCountdown is false because this is the function that gives a field its countdown.
    return withCountdown(area, call, false, [ms](CountdownState& cd, qint64) {
        // A field that already has a countdown keeps its format, direction and stop time, and only
        // the duration and progress are set anew. A first countdown starts from the defaults.
        if (!cd.enabled) {
            cd = CountdownState();
            cd.enabled = true;
        }
        cd.duration = ms;
        cd.runState = CountdownState::kStopped;
        cd.finished = false;
        cd.elapsedBefore = 0;
        return true;
    });
}

// Changes the length only: the run state and the time already elapsed stay, where SetCountdown
// would stop and rewind.
FunctionResult changeCountdown(TitlesArea& area, const FunctionCall& call)
{
    qint64 ms = 0;
    if (!titletext::parseHms(call.value, &ms))
        return FunctionResult::failure(kTimeMessage);
    return withCountdown(area, call, true, [ms](CountdownState& cd, qint64) {
        cd.duration = ms;
        // The finished mark follows the new length. With 30000 ms in elapsedBefore, a length of
        // 20000 sets it and one of 60000 lifts it; a length of zero never counts as finished.
        cd.finished = ms > 0 && cd.elapsedBefore >= ms;
        return true;
    });
}

FunctionResult adjustCountdown(TitlesArea& area, const FunctionCall& call)
{
    // The milliseconds must fit 64 bits; so must every sum below.
    const std::optional<double> seconds = decimalNumber(call.value);
    // Tested as a double before rounding, because llround has no defined result beyond 64 bits.
    // The largest qint64 is about 9.22e18, so the limit lies just below it.
    if (!seconds || std::fabs(*seconds * 1000.0) >= 9.2e18)
        return FunctionResult::failure(kSecondsMessage);
    // Seconds to milliseconds, rounded to the nearest: "1.5" gives 1500 and "-2" gives -2000.
    const qint64 d = std::llround(*seconds * 1000.0);
    return withCountdown(
        area, call, true,
        [d](CountdownState& cd, qint64) {
            qint64 elapsed = 0;
            // Adding time means taking it off what has elapsed. With 5000 ms elapsed, "-2" gives
            // 7000 and "3" gives 2000. The builtin returns true when the difference does not fit,
            // and the whole adjustment is then refused.
            if (__builtin_sub_overflow(cd.elapsedBefore, d, &elapsed))
                return false;
            if (elapsed < 0) {
                // The overhang lengthens the countdown.
                qint64 duration = 0;
                // elapsed is negative here, so subtracting it adds. With 5000 elapsed of 60000,
                // "8" leaves elapsed at -3000, the duration becomes 63000 and elapsedBefore 0.
                if (__builtin_sub_overflow(cd.duration, elapsed, &duration))
                    return false;
                cd.duration = duration;
                cd.elapsedBefore = 0;
                if (cd.duration > 0)
                    cd.finished = false;
            } else {
                cd.elapsedBefore = elapsed;
                // With time left again the countdown is no longer finished. If the mark stayed,
                // startCountdown would rewind it to zero instead of going on from here.
                if (cd.elapsedBefore < cd.duration)
                    cd.finished = false;
            }
            return true;
        },
        kSecondsMessage);
}

// --- SetTitleProperty ----------------------------------------------------------

std::optional<bool> truthValue(const QString& text)
{
    // Three answers rather than two, so that a word such as "yes" is refused and not taken for
    // false.
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
        return false;
    return std::nullopt;
}

// Reads "<Property>,<value>" and sets that one property. Properties with values of their own kind
// are dealt with first and return; what falls through to the end is taken as a true or false
// property. Names match in any case, so "fontsize,24" works.
FunctionResult setProperty(InputItem&, TitleField& field, const QString& whole, qint64 now)
{
    // Only the first comma divides, so a value may contain more of them: "FontFamily,Arial, Bold"
    // gives the value "Arial, Bold".
    const qsizetype comma = whole.indexOf(QLatin1Char(','));
    if (comma < 0)
        return FunctionResult::failure(QStringLiteral("Value must be \"<Property>,<value>\"."));
    const QString property = whole.left(comma).trimmed();
    const QString value = whole.mid(comma + 1).trimmed();
    auto is = [&property](const char* name) { return property.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    auto fail = [](const QString& message) { return FunctionResult::failure(message); };
    const FunctionResult done = FunctionResult::success();
    // Writes the field's text anew after a change that shows in it, since the text is stored and
    // does not follow the countdown by itself.
    auto showCountdown = [&field, now] { field.text = titletext::countdownText(field.countdown, now); };

    if (is("FontFamily")) {
        field.fontFamily = value;
        return done;
    }
    // A whole number from low to high into target, else the property's message.
    auto ranged = [&value](int low, int high, qint32& target, const QString& message) {
        // target is written only once the number has passed, so a refusal leaves the old value.
        const std::optional<int> n = wholeNumber(value);
        if (!n || *n < low || *n > high)
            return FunctionResult::failure(message);
        target = *n;
        return FunctionResult::success();
    };
    if (is("FontSize"))
        return ranged(8, 144, field.fontSize, QStringLiteral("FontSize must be 8-144."));
    if (is("FontWeight"))
        return ranged(100, 900, field.fontWeight, QStringLiteral("FontWeight must be 100-900."));
    if (is("LineSpacing")) {
        const std::optional<double> spacing = decimalNumber(value);
        if (!spacing || *spacing < 0.1 || *spacing > 2)
            return fail(QStringLiteral("LineSpacing must be 0.1-2."));
        field.lineSpacing = *spacing;
        return done;
    }
    if (is("TickerDirection")) {
        for (const char* word : {"Left", "Right", "Top", "Bottom"}) {
            // The word is matched in any case but stored in the list's spelling: "left" is kept as
            // "Left".
            if (value.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) {
                field.tickerDirection = QLatin1String(word);
                // A new direction counts as a change of text for the ticker's timing, though the
                // text is the same.
                field.textChangedAt = now;
                return done;
            }
        }
        return fail(QStringLiteral("TickerDirection must be Left, Right, Top or Bottom."));
    }
    if (is("TickerType")) {
        if (value.compare(QLatin1String("Add"), Qt::CaseInsensitive) == 0)
            field.tickerType = true;
        else if (value.compare(QLatin1String("Replace"), Qt::CaseInsensitive) == 0)
            field.tickerType = false;
        else
            return fail(QStringLiteral("TickerType must be Add or Replace."));
        return done;
    }
    if (is("TickerSpeed"))
        return ranged(0, 1000, field.tickerSpeed, QStringLiteral("TickerSpeed must be 0-1000."));
    if (is("CountdownDuration") || is("CountdownStopTime")) {
        qint64 ms = 0;
        if (!titletext::parseHms(value, &ms))
            return fail(QStringLiteral("%1 must be hh:mm:ss.").arg(property));
        // Either time gives a field without a countdown a fresh one. One that exists keeps its run
        // state and elapsed time, unlike with SetCountdown.
        if (!field.countdown.enabled) {
            field.countdown = CountdownState();
            field.countdown.enabled = true;
        }
        (is("CountdownDuration") ? field.countdown.duration : field.countdown.stop) = ms;
        showCountdown();
        return done;
    }
    if (is("CountdownFormat")) {
        // The case counts here: "HH:mm:ss" is accepted and "hh:mm:ss" is not.
        if (!QStringList{"HH:mm:ss", "mm:ss", "ss", "HH", "mm"}.contains(value))
            return fail(QStringLiteral("CountdownFormat must be HH:mm:ss, mm:ss, ss, HH or mm."));
        field.countdown.format = value;
        showCountdown();
        return done;
    }
    // The value is ignored, but the comma is still required: "CountdownOff,". The text last shown
    // stays in the field.
    if (is("CountdownOff")) {
        field.countdown = CountdownState();
        return done;
    }

    // The value is read before the name is known to be valid, hence the two messages: "Foo,red" is
    // answered with "Unknown title property or value: Foo,red", while "Foo,true" gets as far as
    // "Unknown title property: Foo".
    const std::optional<bool> truth = truthValue(value);
    if (!truth)
        return fail(QStringLiteral("Unknown title property or value: %1").arg(whole));
    if (is("Italic"))
        field.italic = *truth;
    else if (is("Underline"))
        field.underline = *truth;
    else if (is("Strikeout"))
        field.strikeout = *truth;
    else if (is("Visible"))
        field.visible = *truth;
    else if (is("CountdownReverse") || is("CountdownShowWhenStopped")) {
        (is("CountdownReverse") ? field.countdown.reverse : field.countdown.showWhenStopped) = *truth;
        showCountdown();
    } else
        return fail(QStringLiteral("Unknown title property: %1").arg(property));
    return done;
}

// withTitleField must be told the kind of field, but this function serves fields of every kind.
// The field is therefore found by name first to learn its kind, and then changed through
// withTitleField like the rest.
FunctionResult setTitleProperty(TitlesArea& area, const FunctionCall& call)
{
    QString error;
    const InputItem* item = area.titleInput(call, &error);
    if (!item)
        return FunctionResult::failure(error);
    const QString name = call.selectedName.trimmed();
    const TitleField* named = nullptr;
    for (const TitleField& field : item->titleData.fields) {
        // A blank name matches nothing, so the call must name its field. Of several fields with
        // the same name the first gives the kind.
        if (!name.isEmpty() && field.name.compare(name, Qt::CaseInsensitive) == 0) {
            named = &field;
            break;
        }
    }
    if (!named)
        return FunctionResult::failure(QStringLiteral("Title field not found: %1").arg(call.selectedName));
    return area.withTitleField(call, named->kind, [&](InputItem& input, TitleField& field) {
        // A refused value leaves the field as it was.
        TitleField changed = field;
        const FunctionResult result = setProperty(input, changed, call.value, area.context().now());
        if (result.ok)
            field = changed;
        return result;
    });
}

} // namespace

std::optional<int> wholeNumber(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    const QString t = text.trimmed();
    // The pattern settles the form and toInt the range: "2147483648" matches but does not fit an
    // int, so the result is nullopt.
    if (!pattern.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = t.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

bool parseTitleColour(const QString& value, QColor* colour)
{
    // Just these two lengths get a "#". A bare "FFF" is left alone and then fails as a colour
    // name, while "80FF0000" becomes "#80FF0000", a red at about half opacity.
    static const QRegularExpression bare(QStringLiteral("^([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"));
    QString text = value.trimmed();
    if (bare.match(text).hasMatch())
        text.prepend(QLatin1Char('#'));
    // Read into a local first, so that a refused value never reaches the caller's colour.
    const QColor read = QColor::fromString(text);
    if (!read.isValid())
        return false;
    *colour = read;
    return true;
}

QString heldPictureRefusal(const QString& picture)
{
    const QString value = picture.trimmed();
    const QString scheme = QUrl(value).scheme().toLower();
    if (value.isEmpty() || scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return QString();
    // "." and ".." are taken out of the path before it is compared with the program's files, so a
    // roundabout spelling is judged like the direct one. Both cases give the same message, which
    // does not tell the caller which applied.
    if (!isRegularFile(value) || platform::files::isProgramFile(QDir::cleanPath(QFileInfo(value).absoluteFilePath())))
        return kImageNotFound.arg(value);
    return QString();
}

void putFieldText(TitleField& field, const QString& text, qint64 nowMs)
{
    if (field.kind == TitleFieldKind::Colour) {
        // The result can be ignored, because a text that is no colour leaves field.colour as it
        // is.
        parseTitleColour(text, &field.colour);
        return;
    }
    // Leaving here also keeps textChangedAt, so sending the same text again does not disturb the
    // ticker's timing.
    if (text == field.text)
        return;
    field.text = text;
    // tickerType is true for "Add" and false for "Replace"; when texts are added, the moment of
    // the change is not noted.
    if (!field.tickerType)
        field.textChangedAt = nowMs;
}

void addFieldFunctions(TitlesArea& area, FunctionTable& table)
{
    // The handlers are plain function pointers, so lambdas passed here may capture nothing and get
    // the area as a parameter instead.
    auto add = [&area, &table](const char* name, FunctionResult (*fn)(TitlesArea&, const FunctionCall&)) {
        return table.add(FunctionGroup::Titles, QLatin1String(name),
                         [&area, fn](const FunctionCall& call) { return fn(area, call); });
    };
    add("SetText", &setText).carries(Parameter::Value, CarriesText);
    const QString textColour = QStringLiteral("Value must be a colour such as #FF0000.");
    colourFunction(area, table, QStringLiteral("SetTextColour"), TitleFieldKind::Text, textColour);
    colourFunction(area, table, QStringLiteral("SetTextColor"), TitleFieldKind::Text, textColour);
    visibility(area, table, QStringLiteral("SetTextVisible"), TitleFieldKind::Text, -1);
    visibility(area, table, QStringLiteral("SetTextVisibleOn"), TitleFieldKind::Text, 1);
    visibility(area, table, QStringLiteral("SetTextVisibleOff"), TitleFieldKind::Text, 0);
    visibility(area, table, QStringLiteral("SetImageVisible"), TitleFieldKind::Image, -1);
    visibility(area, table, QStringLiteral("SetImageVisibleOn"), TitleFieldKind::Image, 1);
    visibility(area, table, QStringLiteral("SetImageVisibleOff"), TitleFieldKind::Image, 0);
    // A file of this computer or a web address; setImage judges the web
    // address again as written, the fetch where it leads.
    add("SetImage", &setImage)
        .carries(Parameter::Value, CarriesAddress)
        .carries(Parameter::Value, CarriesPath, {}, kImageNotFound);
    const QString fieldColour = QStringLiteral("Value must be a colour such as #FFFF0000 (#AARRGGBB).");
    colourFunction(area, table, QStringLiteral("SetColor"), TitleFieldKind::Colour, fieldColour);
    colourFunction(area, table, QStringLiteral("SetColour"), TitleFieldKind::Colour, fieldColour);
    add("SetTickerSpeed", &setTickerSpeed);
    add("SetCountdown", &setCountdown);
    add("StartCountdown", [](TitlesArea& a, const FunctionCall& call) {
        return withCountdown(a, call, true, [](CountdownState& cd, qint64 now) {
            startCountdown(cd, now);
            return true;
        });
    });
    // Stopping rewinds to the start but keeps the duration, so StartCountdown runs the full time
    // again.
    add("StopCountdown", [](TitlesArea& a, const FunctionCall& call) {
        return withCountdown(a, call, true, [](CountdownState& cd, qint64) {
            cd.runState = CountdownState::kStopped;
            cd.finished = false;
            cd.elapsedBefore = 0;
            return true;
        });
    });
    // A toggle: a running countdown pauses, a paused one resumes, and a stopped or finished one
    // starts from zero.
    add("PauseCountdown", [](TitlesArea& a, const FunctionCall& call) {
        return withCountdown(a, call, true, [](CountdownState& cd, qint64 now) {
            if (cd.runState == CountdownState::kRunning)
                pauseRunning(cd, now);
            else
                startCountdown(cd, now);
            return true;
        });
    });
    // Pauses and never resumes, so it may be called repeatedly. On a countdown that is not running
    // it succeeds and merely writes the text again.
    add("SuspendCountdown", [](TitlesArea& a, const FunctionCall& call) {
        return withCountdown(a, call, true, [](CountdownState& cd, qint64 now) {
            if (cd.runState == CountdownState::kRunning)
                pauseRunning(cd, now);
            return true;
        });
    });
    add("AdjustCountdown", &adjustCountdown);
    add("ChangeCountdown", &changeCountdown);
}

void addTitlePropertyFunction(TitlesArea& area, FunctionTable& table)
{
    table
        .add(FunctionGroup::Titles, QStringLiteral("SetTitleProperty"),
             [&area](const FunctionCall& call) { return setTitleProperty(area, call); })
        .carries(Parameter::Value, CarriesText);
}

} // namespace tolv::titles
