/*
 * Turns browser requests for title inputs into engine function calls and answers with HTML built
 * from the engine's state. webTitles is the way in: it finds the input by its key, lets a form
 * post or a preset link run functions, then looks the input up again and renders it, or sends the
 * browser on. Without a usable key it renders the list of inputs. Nothing is kept here between
 * requests, so two phones on the same page meet only in the engine. Text from inputs and results
 * is escaped where it enters the HTML, once.
 */
#include "titles/titlespage.h"

#include "api/apiserver.h"

#include "engine/engine.h"
#include "i18n/fonts.h"
#include "i18n/languages.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtCore/QUrlQuery>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponse>

namespace tolv {

namespace {

QString tr(const char* text)
{
    // Texts are looked up under the context "QObject", so their translations must be filed there;
    // without one the Korean source text itself is shown.
    return QCoreApplication::translate("QObject", text);
}

QString esc(const QString& text)
{
    // Covers <, >, & and the double quote, so the result fits in element text and in attributes
    // written with double quotes, as the pages below do.
    return text.toHtmlEscaped();
}

// Null for an unknown key as well as for an input of another type. The result points at the
// engine's own item, so it must not be used after a function has run; look it up again.
const InputItem* titleInput(const Engine& engine, const QUuid& key)
{
    const InputItem* item = engine.input(key);
    return item && item->type == InputType::Title ? item : nullptr;
}

// A call for the page's caller: one on the network without the password is
// held and counted as over the function API.
FunctionResult run(Engine& engine, const PageCaller& caller, const QString& function, const QString& input,
                   const QString& value, const QString& selectedName = QString())
{
    FunctionCall call;
    call.function = function;
    call.input = input;
    call.value = value;
    call.selectedName = selectedName;
    call.origin = Origin::External;
    caller.mark(call);
    return engine.dispatch(call);
}

// The form body: "+" is a space, then the usual percent-decoding. The first
// item of a name counts.
QHash<QString, QString> formItems(const QByteArray& body)
{
    QString text = QString::fromUtf8(body);
    // Must come before the decoding: a typed plus arrives as %2B and is still encoded here, so
    // "a%2Bb+c" becomes "a+b c". Done afterwards, typed pluses would turn into spaces too.
    text.replace(u'+', u' ');
    QHash<QString, QString> items;
    const QUrlQuery query(text);
    for (const auto& item : query.queryItems(QUrl::FullyDecoded)) {
        // insert would overwrite, so the check is what keeps the first item of a name.
        if (!items.contains(item.first))
            items.insert(item.first, item.second);
    }
    return items;
}

// One quoted entry of a comma-separated line: inner quotes are doubled, so a"b becomes "a""b", and
// a comma inside a value does not split it.
QString quoted(QString value)
{
    value.replace(u'"', QLatin1String("\"\""));
    return u'"' + value + u'"';
}

// Returns the messages of failed calls as HTML, already escaped and each ended by a line break;
// empty when nothing failed or the action is neither of the two known ones. What is needed from
// item is copied into the two lists before the first call, as the calls may change the engine's
// item.
QString postForm(Engine& engine, const PageCaller& caller, const InputItem& item, const QString& keyText,
                 const QByteArray& body)
{
    const QHash<QString, QString> form = formItems(body);
    const QString action = form.value(QStringLiteral("action"));

    struct Posted {
        QString name;
        QString value;
        QString current;
    };
    QList<Posted> posted;
    // One value for each field in field order, whatever its kind, because the preset line goes by
    // position. The list of posted texts holds just the text fields found in the form.
    QStringList values;
    for (const TitleField& field : item.titleData.fields) {
        if (field.kind == TitleFieldKind::Text) {
            const auto found = form.constFind(QStringLiteral("txt") + field.name);
            if (found != form.constEnd()) {
                posted.append({field.name, *found, field.text});
                values.append(*found);
            } else {
                // A text field the form did not send keeps its present text in the preset line and
                // is not touched by Update.
                values.append(field.text);
            }
        } else if (field.kind == TitleFieldKind::Colour) {
            // HexArgb keeps the alpha, as in "#80ff0000"; the default name format would drop it.
            values.append(field.colour.name(QColor::HexArgb));
        } else {
            values.append(field.text);
        }
    }

    QString errors;
    if (action == QLatin1String("Update")) {
        for (const Posted& p : std::as_const(posted)) {
            // Compared with the engine's text at the time of the post, so that only texts that
            // differ cost a call.
            if (p.value == p.current)
                continue;
            const FunctionResult result = run(engine, caller, QStringLiteral("SetText"), keyText, p.value, p.name);
            // A failure is noted and the loop goes on, so the other texts are still set.
            if (!result.ok)
                errors += esc(result.message) + QLatin1String("<br>");
        }
    } else if (action == QLatin1String("AddPreset")) {
        QStringList line;
        for (const QString& value : std::as_const(values))
            line.append(quoted(value));
        // The typed texts go into the preset line alone; this branch makes no SetText call.
        const FunctionResult result
            = run(engine, caller, QStringLiteral("TitlePresetImport"), keyText, line.join(u','));
        if (!result.ok)
            errors += esc(result.message) + QLatin1String("<br>");
    }
    return errors;
}

// errors is inserted as it stands and must be escaped by the caller. keyText needs no escaping,
// being a UUID without braces: hex digits and hyphens.
QString inputPage(const InputItem& item, const QString& keyText, const QString& errors)
{
    QString body = QStringLiteral("<p><a href=\"/titles\">%1</a></p><h2>%2</h2>").arg(tr("타이틀 목록"), esc(item.title));
    if (!errors.isEmpty())
        body += QStringLiteral("<p style=\"color:#e5484d\">%1</p>").arg(errors);
    body += QStringLiteral("<h3>%1</h3><form method=\"post\" action=\"/titles/?key=%2\">").arg(tr("라이브"), keyText);
    for (const TitleField& field : item.titleData.fields) {
        // Pictures and colours get no box here; postForm fills their places in a preset from the
        // input's current values.
        if (field.kind != TitleFieldKind::Text)
            continue;
        // The box name "txt" plus the field name is what postForm looks for; change both together.
        body += QStringLiteral("<div class=\"f\"><label>%1</label><input type=\"text\" name=\"txt%1\" value=\"%2\" "
                               "oninput=\"this.style.color='#8b0000';this.style.background='#fff4f4'\"></div>")
                    .arg(esc(field.name), esc(field.text));
    }
    // Update stands first because browsers use a form's first submit button when Enter is pressed
    // in a text box. The third button is no submit button: it loads the plain page again and so
    // drops what was typed.
    body += QStringLiteral("<button name=\"action\" value=\"Update\">%1</button><button name=\"action\" "
                           "value=\"AddPreset\">%2</button><button type=\"button\" "
                           "onclick=\"location.href='/titles/?key=%4'\">%3</button></form>")
                .arg(tr("보내기"), tr("프리셋 추가"), tr("되돌리기"), keyText);
    body += QStringLiteral("<h3>%1</h3>").arg(tr("프리셋"));
    const QList<QStringList>& presets = item.titleData.presets;
    for (qsizetype i = 0; i < presets.size(); ++i) {
        // The link carries the preset's position from 0 when the page was built, so it names
        // another preset once the list has shifted.
        body += QStringLiteral("<div class=\"p\"><span>%1</span><a href=\"/titles/?key=%2&preset=%3\">%4</a>"
                               "<a href=\"/titles/?key=%2&preset=%3&action=delete\">X</a></div>")
                    .arg(esc(presets[i].join(QLatin1String(", "))), keyText, QString::number(i), tr("적용"));
    }
    return titlesPage(item.title, body);
}

QString listPage(const Engine& engine)
{
    QString body = QStringLiteral("<h2>%1</h2>").arg(tr("타이틀"));
    const QList<InputItem>& inputs = engine.state().inputs;
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        const InputItem& item = inputs[i];
        if (item.type != InputType::Title)
            continue;
        // The number shown counts inputs of every type: titles at positions 0 and 3 are listed as
        // 1 and 4.
        body += QStringLiteral("<div class=\"f\"><a href=\"/titles/?key=%1\">%2 %3</a></div>")
                    .arg(item.key.toString(QUuid::WithoutBraces), QString::number(i + 1), esc(item.title));
    }
    return titlesPage(tr("타이틀"), body);
}

// Status 303 See Other to the target, which the browser loads instead.
QHttpServerResponse seeOther(const QString& target)
{
    QHttpServerResponse response(QHttpServerResponse::StatusCode::SeeOther);
    response.addHeader(QByteArrayLiteral("Location"), target.toUtf8());
    return response;
}

} // namespace

void installTitlesPage(ApiServer& server, Engine& engine)
{
    // Both spellings are needed, as the pages link to "/titles" and to "/titles/?key=". The
    // handler holds the engine by reference, so the engine must outlive the server's use of it.
    for (const char* path : {"/titles", "/titles/"})
        server.addPage(QLatin1String(path), QStringLiteral("Titles|API"),
                       [&engine](const PageRequest& request, const PageCaller& caller) {
                           return webTitles(engine, request, caller);
                       });
}

bool isWebTitlesPath(const QString& path)
{
    // The slash in the second test keeps out paths such as "/titles2".
    return path == QLatin1String("/titles") || path.startsWith(QLatin1String("/titles/"));
}

QString titlesPage(const QString& windowTitle, const QString& body)
{
    // Filled in one pass, so that a "%" in a title or a body stays as it is.
    static const QString skeleton = QStringLiteral(
        "<!DOCTYPE html><html lang=\"%3\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
        "content=\"width=device-width\"><title>%1</title><style>body{font-family:%4;background:#1d2126;"
        "color:#e8eaed;margin:12px}a{color:#7fb2ff}input[type=text]{width:100%;font-size:18px;padding:6px;"
        "box-sizing:border-box}button{font-family:inherit;font-size:16px;padding:6px 14px;margin:4px 4px 4px 0}"
        "input{font-family:inherit}.f{margin:10px 0}.p{display:flex;gap:8px;align-items:center;border-bottom:1px "
        "solid #30363d;padding:4px 0}.p span{flex:1;overflow:hidden;white-space:nowrap;text-overflow:ellipsis}"
        "</style></head><body>%2</body></html>");
    // The window title is escaped here, so callers pass it raw; the body is taken as finished
    // HTML.
    return skeleton.arg(esc(windowTitle), body, i18n::currentBcp47(), fonts::cssFamilies());
}

QHttpServerResponse htmlResponse(const QString& page)
{
    return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"), page.toUtf8(),
                               QHttpServerResponse::StatusCode::Ok);
}

QHttpServerResponse webTitles(Engine& engine, const PageRequest& request, const PageCaller& caller)
{
    const QUrlQuery query(request.url());
    // A missing or malformed key gives a null UUID, which leads to the list and not to an error.
    const QUuid key = QUuid::fromString(query.queryItemValue(QStringLiteral("key"), QUrl::FullyDecoded));
    const InputItem* item = key.isNull() ? nullptr : titleInput(engine, key);
    if (!item)
        return htmlResponse(listPage(engine));

    // Written anew from the parsed UUID, not copied from the query, so that only a well-formed key
    // gets into the links.
    const QString keyText = key.toString(QUuid::WithoutBraces);
    QString errors;
    bool presetLink = false;
    // A post is handled as a form even if its address also names a preset.
    if (request.method() == QHttpServerRequest::Method::Post) {
        errors = postForm(engine, caller, *item, keyText, request.body());
    } else if (query.hasQueryItem(QStringLiteral("preset"))) {
        const QString preset = query.queryItemValue(QStringLiteral("preset"), QUrl::FullyDecoded);
        // Only "delete" removes; a preset link with another action, or with none, recalls the
        // preset.
        const bool remove = query.queryItemValue(QStringLiteral("action"), QUrl::FullyDecoded) == QLatin1String("delete");
        run(engine, caller, remove ? QStringLiteral("TitlePresetRemove") : QStringLiteral("SelectTitlePreset"), keyText,
            preset);
        presetLink = true;
    }

    // The functions may have changed or closed the input, so the earlier pointer is not read
    // again.
    item = engine.input(key);
    if (!item)
        return htmlResponse(titlesPage(tr("타이틀"), tr("입력이 닫혔습니다.")));
    // A preset link's address does its action again each time it is loaded
    // (a reload, a browser restoring its tabs), on whatever preset then has
    // its number: the browser is sent on to the plain page, which does
    // nothing.
    if (presetLink)
        return seeOther(QStringLiteral("/titles/?key=") + keyText);
    return htmlResponse(inputPage(*item, keyText, errors));
}

} // namespace tolv
