/*
 * Registers the browser pages on the API server and builds their content. Handlers that need
 * production data fetch the engine from the server when a request arrives, turn query text into a
 * key or an index, and pass both to static builders. A builder either fills a resource template or
 * assembles a document in code; language markers are filled first and escaped production text goes
 * in afterwards. An empty body is the builders' signal for an unknown input or picture, and the
 * handler decides what to answer then. The live pen name is process-wide state that templates read
 * while they are filled.
 */
#include "control/web/webcontroller.h"

#include "api/apiserver.h"
#include "api/state/tallyevents.h"
#include "control/devices/tally.h"
#include "engine/engine.h"
#include "engine/settings/contrast.h"
#include "i18n/languages.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QUrlQuery>
#include <QtGui/QColor>
#include <QtNetwork/QHostAddress>
#include <QtGui/QKeySequence>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponse>

namespace tolv::control {

namespace {

constexpr char kContext[] = "WebController";

// A function-local static is constructed on first use, so the name can be set or read regardless
// of static initialisation order. It stays empty until setLivePenName runs, and resource() then
// fills its marker with nothing.
QString& livePenName()
{
    static QString name;
    return name;
}

// Looks up under the same context that the marker filling uses, so texts from code and texts from
// templates share one set of translations.
QString translated(const char* source)
{
    return QCoreApplication::translate(kContext, source);
}

QString appName()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Web Controller") : name;
}

QByteArray html(const QString& text)
{
    // Escapes the angle brackets, the ampersand and the double quote, so the result fits element
    // text and double-quoted attributes. The UTF-8 encoding matches the charset declared in the
    // content types below.
    return text.toHtmlEscaped().toUtf8();
}

const QByteArray kText = QByteArrayLiteral("text/plain; charset=utf-8");
const QByteArray kHtml = QByteArrayLiteral("text/html; charset=utf-8");

QHttpServerResponse notFound()
{
    return QHttpServerResponse(kText, QByteArrayLiteral("Not found"), QHttpServerResponse::StatusCode::NotFound);
}

QHttpServerResponse page(const QByteArray& body)
{
    return QHttpServerResponse(kHtml, body);
}

QString queryValue(const PageRequest& request, const QString& key)
{
    // An absent parameter yields an empty string, which the readers turn into a null key or no
    // index. Callers therefore need no separate test for presence.
    return request.query().queryItemValue(key, QUrl::FullyDecoded);
}

// One link of a navigation bar built in code.
struct NavLink {
    const char* href;
    const char* text; // a Korean source text, translated in the page
};

// An HTML5 document of the pages built in code: the title, the style sheet,
// the navigation bar (current marks the page's own link) and the main part.
// The markers are filled in the page's own texts (title and heading may hold
// "{{APP}}" and translation markers) before the data goes in, so a marker's
// text in an input's title or a message is shown as it stands.
QByteArray codePage(const QByteArray& title, std::initializer_list<NavLink> links, const char* current,
                    const QByteArray& heading, const QByteArray& data)
{
    QByteArray out = QByteArrayLiteral("<!DOCTYPE html>\n<html lang=\"{{LANG}}\">\n<head>\n<meta charset=\"utf-8\">\n"
                                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                                       "<title>");
    out += title;
    out += "</title>\n<link rel=\"stylesheet\" href=\"/web/style.css\">\n</head>\n<body>\n<nav class=\"nav\">";
    for (const NavLink& link : links) {
        out += "<a href=\"";
        out += link.href;
        out += '"';
        // Pages that are not in the bar pass a null current, and then no link is marked. The
        // comparison is by text, so current must be spelled exactly like the href.
        if (current && qstrcmp(link.href, current) == 0)
            out += " class=\"current\"";
        out += ">{{tr:";
        out += link.text;
        out += "}}</a>";
    }
    out += "</nav>\n<main>\n";
    out += heading;
    out = i18n::fillMarkers(out, kContext);
    out.replace("{{APP}}", html(appName()));
    // The data is appended as raw HTML, so the caller must already have escaped any production
    // text in it.
    out += data;
    out += "\n</main>\n</body>\n</html>\n";
    return out;
}

QColor programmeColour(const Engine& engine)
{
    return engine.settings().display.outputColour;
}

QColor previewColour(const Engine& engine)
{
    return engine.settings().display.previewColour;
}

} // namespace

// The handlers stored in the server capture this and look the engine up on each request instead of
// holding data from construction time.
WebController::WebController(ApiServer& server, QObject* parent) : QObject(parent), server_(server)
{
    const QString shortcuts = QStringLiteral("Shortcuts");
    const QString controller = QStringLiteral("Controller");
    const QString tally = QStringLiteral("Tally");

    server_.addPage(QStringLiteral("/"), shortcuts,
                    [this](const PageRequest&) { return page(shortcutsPage(server_.engine())); });
    server_.addPage(QStringLiteral("/shortcut"), shortcuts, [this](const PageRequest& request) {
        Engine& engine = server_.engine();
        // The id is the list position that shortcutsPage wrote into data-id, checked against the
        // list's size at the time of this request.
        const auto index = shortcutIndex(queryValue(request, QStringLiteral("id")), int(engine.shortcuts().size()));
        if (!index)
            return notFound();
        // A copy: running the entry may change the list.
        const Shortcut entry = engine.shortcuts()[*index];
        const FunctionResult result = engine.runShortcutEntry(entry);
        // The function's message is sent as the body in both cases; only the status, 200 or 500,
        // tells success from failure.
        return QHttpServerResponse(kText, result.message.toUtf8(),
                                   result.ok ? QHttpServerResponse::StatusCode::Ok
                                             : QHttpServerResponse::StatusCode::InternalServerError);
    });
    server_.addPage(QStringLiteral("/controller"), controller,
                    [](const PageRequest&) { return page(controllerPage()); });
    server_.addPage(QStringLiteral("/thumbnail"), controller, [this](const PageRequest& request) {
        // Tested per request, so the provider may be assigned after construction; until then the
        // route answers 404.
        if (!thumbnailProvider)
            return notFound();
        Thumbnail picture = thumbnail(thumbnailProvider(keyOf(queryValue(request, QStringLiteral("key")))));
        if (picture.body.isEmpty())
            return notFound();
        return QHttpServerResponse(picture.contentType, std::move(picture.body));
    });
    auto tallyRoute = [this](const PageRequest& request) {
        const Engine& engine = server_.engine();
        // A missing, malformed or unknown key gives an empty body, and the visitor gets the list
        // of inputs to choose from instead of an error.
        const QByteArray body = tallyPage(engine, keyOf(queryValue(request, QStringLiteral("key"))));
        return page(body.isEmpty() ? tallyListPage(engine) : body);
    };
    // Both spellings of the path are registered with one handler; the links on the list page use
    // the form with the trailing slash.
    server_.addPage(QStringLiteral("/tally"), tally, tallyRoute);
    server_.addPage(QStringLiteral("/tally/"), tally, tallyRoute);
    auto updateRoute = [this](const PageRequest& request) {
        const QByteArray body = tallyUpdate(server_.engine(), keyOf(queryValue(request, QStringLiteral("key"))));
        // Unlike the tally page there is no fallback to the list here, because the answer is meant
        // to be run as script and HTML would not do.
        if (body.isEmpty())
            return notFound();
        return QHttpServerResponse(QByteArrayLiteral("text/javascript; charset=utf-8"), body);
    };
    server_.addPage(QStringLiteral("/tallyupdate"), tally, updateRoute);
    server_.addPage(QStringLiteral("/tallyupdate/"), tally, updateRoute);
    server_.addPage(QStringLiteral("/duzivid"), QStringLiteral("DuziVID"), [](const PageRequest&) {
        return page(messagePage(QStringLiteral("DuziVID"),
                                translated("DuziVID(출력 영상 보기)은 아직 제공되지 않습니다.")));
    });
    server_.addPage(QStringLiteral("/web/style.css"), QString(), [this](const PageRequest&) {
        return QHttpServerResponse(QByteArrayLiteral("text/css; charset=utf-8"), styleSheet(server_.engine()));
    });
}

WebController::~WebController() = default;

void WebController::setLivePenName(const QString& name)
{
    livePenName() = name;
}

QByteArray WebController::resource(const QString& name)
{
    QFile file(QStringLiteral(":/web/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray text = file.readAll();
    // The names go in after the language markers, so no text of theirs is
    // ever read as a marker.
    text = i18n::fillMarkers(std::move(text), kContext);
    text.replace("{{APP}}", html(appName()));
    text.replace("{{LIVEPEN}}", html(livePenName()));
    return text;
}

QByteArray WebController::shortcutsPage(const Engine& engine)
{
    QByteArray buttons;
    const QList<Shortcut>& list = engine.shortcuts();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const Shortcut& entry = list[i];
        QString label = entry.function;
        if (!entry.value.isEmpty())
            label += u' ' + entry.value;
        // MIDI ("MIDI/...") and game pad ("Joystick/...") keys show as stored.
        const QString key = entry.key.contains(u'/')
                                ? entry.key
                                : QKeySequence::fromString(entry.key, QKeySequence::PortableText)
                                      .toString(QKeySequence::NativeText);
        // The stored position, not the key text, identifies the entry to the server. An entry with
        // function "Cut" and value "2" is labelled "Cut 2" under its key.
        buttons += "<button class=\"shortcut\" data-id=\"" + QByteArray::number(i) + "\">" + html(key) + "<small>"
                   + html(label) + "</small></button>";
    }
    if (buttons.isEmpty())
        buttons = "<p class=\"empty\">" + html(translated("등록된 단축키가 없습니다.")) + "</p>";
    QByteArray out = resource(QStringLiteral("index.html"));
    // Goes in after resource() has filled its markers, so marker-like text in a shortcut's label
    // is left as it stands.
    out.replace("{{SHORTCUTS}}", buttons);
    return out;
}

QByteArray WebController::controllerPage()
{
    return resource(QStringLiteral("controller.html"));
}

QByteArray WebController::tallyListPage(const Engine& engine)
{
    QByteArray links;
    const QList<InputItem>& inputs = engine.state().inputs;
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        // The visible number is the position plus one, matching the 1-based input numbers. The key
        // needs no escaping, being hex digits and hyphens.
        links += "<a class=\"btn\" style=\"display:block;margin:4px 0;text-decoration:none\" href=\"/tally/?key="
                 + inputs[i].key.toString(QUuid::WithoutBraces).toLatin1() + "\">" + QByteArray::number(i + 1) + ' '
                 + html(inputs[i].title) + "</a>";
    }
    return codePage("{{APP}} - {{tr:탈리 조명}}",
                    {{"/", "단축키"}, {"/controller", "스위처"}, {"/tally", "탈리 조명"}, {"/titles", "타이틀 편집"}},
                    "/tally", "<h1>{{tr:입력을 고르세요}}</h1>\n", links);
}

QByteArray WebController::tallyPage(const Engine& engine, const QUuid& key)
{
    // A null key skips the lookup and counts as number 0; anything below 1 means there is no such
    // input.
    const int number = key.isNull() ? 0 : engine.numberOf(key);
    if (number < 1)
        return QByteArray();
    const InputItem* item = engine.input(key);
    QByteArray out = resource(QStringLiteral("tally.html"));
    // The language markers are filled already, so no marker text in a title
    // is ever read as one.
    out.replace("{{KEY}}", key.toString(QUuid::WithoutBraces).toLatin1());
    out.replace("{{COLOUR}}", tallyColour(engine, number).toLatin1());
    out.replace("{{TITLE}}", html(QString::number(number) + u' ' + (item ? item->title : QString())));
    return out;
}

QByteArray WebController::tallyUpdate(const Engine& engine, const QUuid& key)
{
    const int number = key.isNull() ? 0 : engine.numberOf(key);
    if (number < 1)
        return QByteArray();
    // The answer is one script call, for example tallyChange("#rrggbb"); with the current colour
    // filled in, which the page must define a function for.
    return "tallyChange(\"" + tallyColour(engine, number).toLatin1() + "\");";
}

QByteArray WebController::styleSheet(const Engine& engine)
{
    const QColor programme = programmeColour(engine);
    const QColor preview = previewColour(engine);
    QByteArray out = resource(QStringLiteral("style.css"));
    // These four replacements may run in any order: the closing braces belong to the marker, so
    // "{{PROGRAM}}" does not match inside "{{PROGRAM_TEXT}}".
    out.replace("{{PROGRAM_TEXT}}", textColourOn(programme).toLatin1());
    out.replace("{{PREVIEW_TEXT}}", textColourOn(preview).toLatin1());
    out.replace("{{PROGRAM}}", tally::webColour(tally::State::Program, programme, preview).toLatin1());
    out.replace("{{PREVIEW}}", tally::webColour(tally::State::Preview, programme, preview).toLatin1());
    return out;
}

QByteArray WebController::messagePage(const QString& title, const QString& message)
{
    return codePage("{{APP}} - " + html(title), {{"/", "단축키"}, {"/controller", "스위처"}, {"/tally", "탈리 조명"}},
                    nullptr, QByteArray(), "<p class=\"empty\">" + html(message) + "</p>");
}

QUuid WebController::keyOf(const QString& text)
{
    // QUuid reads the form with braces and the one without alike.
    return QUuid::fromString(text);
}

std::optional<int> WebController::shortcutIndex(const QString& text, int count)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    // With a count of 3, "2" gives 2, while "3", "-1", "1.5" and an empty text give no index. A
    // count of 0 rejects everything.
    if (!ok || n < 0 || n >= count)
        return std::nullopt;
    return n;
}

QString WebController::tallyColour(const Engine& engine, int number)
{
    const QList<tally::State> states =
        tally::inputStates(engine, [](const Engine& e) { return tcp::tallyString(e); });
    // Input numbers start at 1 and the list at 0, so number 3 reads states[2]. A number beyond the
    // list, such as 4 with three states, shows as Off rather than reading out of range.
    const tally::State state = number >= 1 && number <= states.size() ? states[number - 1] : tally::State::Off;
    return tally::webColour(state, programmeColour(engine), previewColour(engine));
}

QString WebController::textColourOn(const QColor& colour)
{
    // By the usual WCAG formula, white on pure red reaches about 4.0 and stays white, while on
    // pure green it reaches about 1.4 and the dark text is taken.
    return contrastRatio(colour, Qt::white) >= 3.0 ? QStringLiteral("#ffffff") : QStringLiteral("#0b0d0f");
}

WebController::Thumbnail WebController::thumbnail(const QImage& picture)
{
    if (picture.isNull())
        return {};
    // A 1920 x 1080 picture becomes 256 x 144 and a 1024 x 768 one 192 x 144; smaller pictures are
    // enlarged to the same box. RGB32 drops the alpha channel, which JPEG cannot store.
    const QImage small = picture.scaled(256, 144, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB32);
    Thumbnail out;
    QBuffer buffer(&out.body);
    buffer.open(QIODevice::WriteOnly);
    if (small.save(&buffer, "jpeg", 75)) {
        out.contentType = QByteArrayLiteral("image/jpeg");
        return out;
    }
    // Closed and emptied before the second attempt, so that bytes left by a failed JPEG save
    // cannot end up in the PNG.
    buffer.close();
    out.body.clear();
    buffer.open(QIODevice::WriteOnly);
    // If PNG fails as well, both the body and the content type stay empty, which the thumbnail
    // route answers with 404.
    if (small.save(&buffer, "png"))
        out.contentType = QByteArrayLiteral("image/png");
    else
        out.body.clear();
    return out;
}

QUrl webControllerUrl(const QString& bindAddress, int port)
{
    // A wildcard address is only good for listening, so it is swapped for loopback of the matching
    // family. Text that does not parse as an address leaves the host null and ends at IPv4
    // loopback too.
    QHostAddress host = bindAddress.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(bindAddress);
    if (host == QHostAddress(QHostAddress::AnyIPv6))
        host = QHostAddress(QHostAddress::LocalHostIPv6);
    else if (host.isNull() || host == QHostAddress(QHostAddress::Any) || host == QHostAddress(QHostAddress::AnyIPv4))
        host = QHostAddress(QHostAddress::LocalHost);
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    // QUrl adds the square brackets an IPv6 host needs, so the plain address text can be passed.
    url.setHost(host.toString());
    url.setPort(port);
    url.setPath(QStringLiteral("/"));
    return url;
}

} // namespace tolv::control

#include "moc_webcontroller.cpp"
