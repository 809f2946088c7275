// What a browser sends the web controller's pages beyond the HTTP framing:
// the query of "/shortcut", "/tally" and "/tallyupdate", read as the HTTP
// server reads it (QUrlQuery, fully decoded), on a switcher of three inputs
// built in memory whose shortcuts call a probe. A shortcut runs only for an
// index from 0 to below the count; a tally answer exists exactly when the key
// names an input and is one tallyChange call with "#rrggbb". The same text
// as an input's title never reaches a page unescaped. No server is started.

#include "control/web/webcontroller.h"
#include "engine/tests/enginefixture.h"
#include "fuzz/fuzzsupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrlQuery>

namespace {

using namespace tolv;

struct Switcher {
    test::Desk desk;
    int calls = 0;

    Switcher()
    {
        // Input A has a fixed key, so the corpus can name it.
        desk.a = QUuid::fromString(QStringLiteral("{5d1c6f0e-8a57-4e0b-9a3e-6f1f2b7c9d40}"));
        desk.state().inputs[0].key = desk.a;
        desk.state().program = desk.a;
        desk.engine.reg(QStringLiteral("Probe"), [this](const FunctionCall&) {
            ++calls;
            return FunctionResult::success();
        });
        QList<Shortcut> shortcuts;
        for (const char* key : {"F1", "Ctrl+K", "MIDI/Note/1/60"}) {
            Shortcut s;
            s.key = QString::fromLatin1(key);
            s.function = QStringLiteral("Probe");
            shortcuts.append(s);
        }
        desk.engine.setShortcuts(shortcuts);
    }
};

Switcher* switcher = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::quiet();
    fuzz::privateUserFolders();
    new QCoreApplication(*argc, *argv);
    switcher = new Switcher;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using control::WebController;
    const QString text = fuzz::text(data, size);
    const QUrlQuery query(text);
    Engine& engine = switcher->desk.engine;

    // "/shortcut?id=": runs the entry at a valid index only.
    const int count = int(engine.shortcuts().size());
    const auto index = WebController::shortcutIndex(query.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded),
                                                    count);
    const int before = switcher->calls;
    if (index) {
        fuzz::check(*index >= 0 && *index < count, "shortcut index out of range");
        engine.runShortcutEntry(engine.shortcuts()[*index]);
        fuzz::check(switcher->calls == before + 1, "a valid shortcut did not run once");
    }

    // "/tally?key=" and "/tallyupdate/?key=".
    const QUuid key = WebController::keyOf(query.queryItemValue(QStringLiteral("key"), QUrl::FullyDecoded));
    const bool names = !key.isNull() && engine.numberOf(key) > 0;
    const QByteArray update = WebController::tallyUpdate(engine, key);
    const QByteArray page = WebController::tallyPage(engine, key);
    fuzz::check(update.isEmpty() != names && page.isEmpty() != names, "a tally answer for a key that names no input");
    static const QRegularExpression call(QStringLiteral("^tallyChange\\(\"#[0-9a-f]{6}\"\\);$"));
    fuzz::check(update.isEmpty() || call.match(QString::fromLatin1(update)).hasMatch(), "a malformed tally call");

    // The text as the title of input C: escaped in the list and on its page.
    test::Desk& desk = switcher->desk;
    desk.item(desk.c).title = text;
    const QByteArray escaped = text.toHtmlEscaped().toUtf8();
    const QByteArray list = WebController::tallyListPage(engine);
    fuzz::check(list.count("href=\"/tally/?key=") == 3, "a title changed the list's links");
    fuzz::check(list.contains("\">3 " + escaped + "</a>"), "the title is not in the list as escaped text");
    const QByteArray own = WebController::tallyPage(engine, desk.c);
    fuzz::check(own.contains("<div id=\"title\">3 " + escaped + "</div>"), "the title is not on its page escaped");
    fuzz::check(text.contains(QLatin1String("{{")) || !own.contains("{{"), "a marker left on the tally page");
    return 0;
}
