// The titles page and the replay documents through the HTTP API server on
// loopback: the list page, the input page with its form and presets, the
// form's changes as function calls, a preset link's call and the plain page
// it sends the browser on to, a closed input, escaping, and the
// replay routes without a replay session (their access check is tested with
// the server).
#include "api/apiserver.h"
#include "api/tests/httpclient.h"
#include "engine/tests/enginefixture.h"
#include "titles/titlespage.h"

#include <QTest>

using namespace tolv;
using namespace tolv::test;

namespace {

// A title input "Lower third" (fields Name, Logo (image), Tint (colour),
// Role) and a plain input, with the four title functions recorded.
struct TitleDesk : Rig {
    // The engine belongs to the Rig base, which is constructed before this member, so it exists by
    // the time the server takes it.
    ApiServer server{engine};
    // The order of these two members matters. The camera is added first and the title second, so
    // the title is input number 2 on the list page and the last entry that closedInput() removes.
    QUuid other = add(QStringLiteral("Camera"));
    // The angle brackets in the name make every page that shows it an escaping check as well.
    QUuid title = add(QStringLiteral("Lower <third>"), InputType::Title);
    QList<FunctionCall> calls;
    QString failText; // SetText fails with it when not empty

    // Prepares the title's data and puts recording handlers in place of the four title functions.
    // The server is not started here, so a test can still change it or the engine before it calls
    // start().
    TitleDesk()
    {
        installTitlesPage(server, engine);
        TitleData& data = item(title).titleData;
        // Two text fields, an image and a colour. The form offers the text fields alone, while a
        // preset made from the title holds a value for each of the four, in this order.
        data.fields = {field(QStringLiteral("Name"), TitleFieldKind::Text, QStringLiteral("Hello")),
                       field(QStringLiteral("Logo"), TitleFieldKind::Image, QStringLiteral("/img/logo.png")),
                       field(QStringLiteral("Tint"), TitleFieldKind::Colour, QString()),
                       field(QStringLiteral("R&<le>"), TitleFieldKind::Text, QStringLiteral("Blue red"))};
        // The alpha differs from 0xff so that it shows in the written colour: addPreset() expects
        // #80112233, with the alpha first.
        data.fields[2].colour = QColor(0x11, 0x22, 0x33, 0x80);
        // The presets are shorter than the field list, with two values and one. The page shows the
        // values joined by a comma and a blank, so the first reads "A, B<" before escaping.
        data.presets = {{QStringLiteral("A"), QStringLiteral("B<")}, {QStringLiteral("C")}};
        for (const char* name : {"SetText", "TitlePresetImport", "SelectTitlePreset", "TitlePresetRemove"}) {
            // The handler keeps a pointer to this object, so a TitleDesk has to stay where it was
            // built for as long as its engine can call it. The tests hold it as a local variable.
            engine.reg(QString::fromLatin1(name), [this](const FunctionCall& call) {
                // Recorded before the outcome is chosen, so a call that fails is counted too.
                // updateFailuresShown() relies on that.
                calls.append(call);
                if (call.function == QLatin1String("SetText") && !failText.isEmpty())
                    return FunctionResult::failure(failText);
                return FunctionResult::success();
            });
        }
    }
    static TitleField field(const QString& name, TitleFieldKind kind, const QString& text)
    {
        TitleField f;
        f.name = name;
        f.kind = kind;
        f.text = text;
        return f;
    }
    // The key without braces, which is how the page writes it in its links and in the input of its
    // calls.
    QByteArray keyText() const { return title.toString(QUuid::WithoutBraces).toLatin1(); }
    // Port 0 lets the system pick a free port, so test runs do not collide. The second condition
    // makes sure that the server reports the port it really got, since get() and post() connect to
    // that one.
    bool start() { return server.start(QStringLiteral("127.0.0.1"), 0) && server.port() != 0; }
    Reply get(const QByteArray& target) { return httpRequest(server.port(), target); }
    // Posts a form body to the title's own page, encoded as a browser would send it. The caller
    // percent-encodes names and values itself.
    Reply post(const QByteArray& body)
    {
        return httpRequest(server.port(), "/titles/?key=" + keyText(),
                           {{"Content-Type", "application/x-www-form-urlencoded"}}, "POST", body);
    }
};

} // namespace

// Each test builds a TitleDesk of its own, so recorded calls, presets and inputs do not carry over
// from one test or row to the next.
class TitlesPageTest : public QObject {
    Q_OBJECT

private slots:
    void paths_data();
    void paths();
    void listPage_data();
    void listPage();
    void inputPage();
    void updateSendsChangedFieldsOnly();
    void updateFailuresShown();
    void addPreset();
    void callsAreTheCallers_data();
    void callsAreTheCallers();
    void presetLinks_data();
    void presetLinks();
    void closedInput();
    void replayDocumentsWithoutSession();
};

// The path has to be "/titles" itself or go on with a slash after it, and its case counts:
// "/titlesx" and "/Titles" belong to something else.
void TitlesPageTest::paths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("titles");
    QTest::newRow("/titles") << "/titles" << true;
    QTest::newRow("/titles/") << "/titles/" << true;
    QTest::newRow("/titles/x") << "/titles/x" << true;
    QTest::newRow("/Titles") << "/Titles" << false;
    QTest::newRow("/titlesx") << "/titlesx" << false;
}

void TitlesPageTest::paths()
{
    QFETCH(QString, path);
    QFETCH(bool, titles);
    QCOMPARE(isWebTitlesPath(path), titles);
}

// Each row is an address that names no title input, by a missing, unreadable, unknown or
// unsuitable key. All of them get the list page instead of an error.
void TitlesPageTest::listPage_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("method");
    QTest::newRow("no key") << QByteArray("/titles") << QByteArray("GET");
    QTest::newRow("bad key") << QByteArray("/titles/?key=nope") << QByteArray("GET");
    // A fresh random id has the right form but belongs to no input, as the key of an input removed
    // in the meantime would.
    QTest::newRow("removed input") << QByteArray("/titles/?key=" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1())
                                   << QByteArray("POST");
    // A marker and not an address: the camera's key is known only once the desk exists, so
    // listPage() puts the real target in its place.
    QTest::newRow("not a title") << QByteArray("other") << QByteArray("GET");
}

void TitlesPageTest::listPage()
{
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, method);
    TitleDesk d;
    QVERIFY(d.start());
    if (target == "other")
        target = "/titles/?key=" + d.other.toString(QUuid::WithoutBraces).toLatin1();
    // The same update body goes with every row, so the check for an empty call list at the end
    // also covers form data sent to an address without a title.
    const Reply reply = httpRequest(d.server.port(), target, {}, method, "action=Update&txtName=x");
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.header("Content-Type"), QByteArray("text/html; charset=utf-8"));
    const QString page = QString::fromUtf8(reply.body);
    // The comparison stops inside the lang attribute and leaves the language code open.
    QVERIFY(page.startsWith(QStringLiteral("<!DOCTYPE html><html lang=\"")));
    QVERIFY(page.contains(QStringLiteral("<title>타이틀</title>")));
    // The whole body is compared, which also shows that the camera is left out and that the title
    // keeps its input number 2 although it is the only one listed.
    QVERIFY(page.contains(QStringLiteral("<body><h2>타이틀</h2><div class=\"f\"><a href=\"/titles/?key=%1\">2 "
                                         "Lower &lt;third&gt;</a></div></body></html>")
                              .arg(QString::fromLatin1(d.keyText()))));
    QVERIFY(d.calls.isEmpty());
}

void TitlesPageTest::inputPage()
{
    TitleDesk d;
    QVERIFY(d.start());
    // The key may come with braces.
    const Reply reply = d.get("/titles/?key=" + d.title.toString().toLatin1());
    QCOMPARE(reply.status, 200);
    const QString page = QString::fromUtf8(reply.body);
    const QString key = QString::fromLatin1(d.keyText());
    QVERIFY(page.contains(QStringLiteral("<title>Lower &lt;third&gt;</title>")));
    // The form has inputs for Name and the escaped field name, and none for the image or the
    // colour. Each %1 is replaced by the one arg() call, since QString::arg fills all places with
    // the same number. The revert button has type "button", so it loads the page again and does
    // not submit the form.
    const QString body = QStringLiteral(
        "<body><p><a href=\"/titles\">타이틀 목록</a></p><h2>Lower &lt;third&gt;</h2><h3>라이브</h3>"
        "<form method=\"post\" action=\"/titles/?key=%1\">"
        "<div class=\"f\"><label>Name</label><input type=\"text\" name=\"txtName\" value=\"Hello\" "
        "oninput=\"this.style.color='#8b0000';this.style.background='#fff4f4'\"></div>"
        "<div class=\"f\"><label>R&amp;&lt;le&gt;</label><input type=\"text\" name=\"txtR&amp;&lt;le&gt;\" "
        "value=\"Blue red\" oninput=\"this.style.color='#8b0000';this.style.background='#fff4f4'\"></div>"
        "<button name=\"action\" value=\"Update\">보내기</button><button name=\"action\" value=\"AddPreset\">"
        "프리셋 추가</button><button type=\"button\" onclick=\"location.href='/titles/?key=%1'\">되돌리기</button>"
        "</form><h3>프리셋</h3>"
        "<div class=\"p\"><span>A, B&lt;</span><a href=\"/titles/?key=%1&preset=0\">적용</a>"
        "<a href=\"/titles/?key=%1&preset=0&action=delete\">X</a></div>"
        "<div class=\"p\"><span>C</span><a href=\"/titles/?key=%1&preset=1\">적용</a>"
        "<a href=\"/titles/?key=%1&preset=1&action=delete\">X</a></div></body></html>")
                             .arg(key);
    // Only the end is compared, so the head can change without touching this test. On failure the
    // page is printed in full.
    QVERIFY2(page.endsWith(body), qPrintable(page));
    QVERIFY(d.calls.isEmpty());
}

void TitlesPageTest::updateSendsChangedFieldsOnly()
{
    TitleDesk d;
    QVERIFY(d.start());
    // "+" is a space and %2B a plus sign; the field with "&" and "<" in its
    // name posts back under its plain name; an unchanged field sends nothing.
    const Reply reply = d.post("txtName=Hello&txtR%26%3Cle%3E=Blue+red%2B&action=Update");
    QCOMPARE(reply.status, 200);
    // Name was posted with the value it already has, "Hello", so the single call comes from the
    // other field.
    QCOMPARE(d.calls.size(), 1);
    // A reference into the list, valid only until the list is cleared further down.
    const FunctionCall& call = d.calls.first();
    QCOMPARE(call.function, QStringLiteral("SetText"));
    QCOMPARE(call.input, QString::fromLatin1(d.keyText()));
    QCOMPARE(call.value, QStringLiteral("Blue red+"));
    QCOMPARE(call.selectedName, QStringLiteral("R&<le>"));
    QCOMPARE(call.origin, Origin::External);
    // This colour marks the error paragraph, as updateFailuresShown() spells it out, so its
    // absence means that no failure was reported.
    QVERIFY(!reply.body.contains("color:#e5484d"));

    // Another action, or none, changes nothing.
    d.calls.clear();
    // The action is compared with its case: "update" is not "Update", and the changed name is not
    // sent.
    d.post("txtName=Changed&action=update");
    d.post("txtName=Changed");
    QVERIFY(d.calls.isEmpty());
}

void TitlesPageTest::updateFailuresShown()
{
    TitleDesk d;
    QVERIFY(d.start());
    // The handler reads this text at each call, so it can be set after the server has started.
    d.failText = QStringLiteral("Field <x> not found");
    const Reply reply = d.post("txtName=New&txtR%26%3Cle%3E=Other&action=Update");
    QCOMPARE(reply.status, 200);
    // Both texts changed, and the failure of the first call does not keep the second from being
    // made.
    QCOMPARE(d.calls.size(), 2);
    // Each failure is escaped and closed with its own line break, even where two are the same. The
    // status stays 200 because the page itself was made.
    QVERIFY(reply.body.contains(
        "<h2>Lower &lt;third&gt;</h2><p style=\"color:#e5484d\">Field &lt;x&gt; not found<br>Field &lt;x&gt; not "
        "found<br></p><h3>"));
}

void TitlesPageTest::addPreset()
{
    TitleDesk d;
    QVERIFY(d.start());
    d.post("txtName=Say+%22hi%22&action=AddPreset");
    // The posted name differs from the stored one, yet there is no SetText call: adding a preset
    // leaves the title as it is.
    QCOMPARE(d.calls.size(), 1);
    const FunctionCall& call = d.calls.first();
    QCOMPARE(call.function, QStringLiteral("TitlePresetImport"));
    QCOMPARE(call.input, QString::fromLatin1(d.keyText()));
    // Posted text, image and colour fields keep their values; texts not posted
    // keep theirs; inner quotes doubled.
    QCOMPARE(call.value, QStringLiteral("\"Say \"\"hi\"\"\",\"/img/logo.png\",\"#80112233\",\"Blue red\""));
}

// Every call the page makes is its caller's, as over the function API: the
// program's own request (a page or stream it loads) is a caller's on the
// network, held and counted as one; with a server that does not look for
// them, a loopback caller is this computer's.
void TitlesPageTest::callsAreTheCallers_data()
{
    // Whether the server looks for the program's own connections. The test expects untrustedPeer
    // to come out equal to it.
    QTest::addColumn<bool>("findsOwn");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("update, the program's own") << true << QByteArray() << QByteArray("txtName=Changed&action=Update");
    QTest::newRow("update from this computer") << false << QByteArray() << QByteArray("txtName=Changed&action=Update");
    QTest::newRow("preset, the program's own") << true << QByteArray() << QByteArray("action=AddPreset");
    // An empty body makes the test send a GET with this target; the rows with a body are posted to
    // the plain title address.
    QTest::newRow("select, the program's own") << true << QByteArray("&preset=1") << QByteArray();
    QTest::newRow("delete from this computer") << false << QByteArray("&preset=0&action=delete") << QByteArray();
}

void TitlesPageTest::callsAreTheCallers()
{
    QFETCH(bool, findsOwn);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);
    TitleDesk d;
    d.server.setFindsOwnConnections(findsOwn);
    QVERIFY(d.start());
    const Reply reply = body.isEmpty() ? d.get("/titles/?key=" + d.keyText() + target) : d.post(body);
    // A preset link is answered with a redirect, a posted form with the page itself.
    QCOMPARE(reply.status, body.isEmpty() ? 303 : 200);
    QCOMPARE(d.calls.size(), 1);
    QCOMPARE(d.calls.first().untrustedPeer, findsOwn);
    QCOMPARE(d.calls.first().peer, QStringLiteral("127.0.0.1"));
}

void TitlesPageTest::presetLinks_data()
{
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::newRow("delete") << QByteArray("&preset=2&action=delete") << "TitlePresetRemove" << "2";
    QTest::newRow("recall") << QByteArray("&preset=2") << "SelectTitlePreset" << "2";
    // The value "Delete" is not "delete", and any action other than the exact word recalls the
    // preset, so a miswritten link does not remove one.
    QTest::newRow("other action recalls") << QByteArray("&preset=1&action=Delete") << "SelectTitlePreset" << "1";
    // The value is percent-decoded and passed on as it is, without trimming or a check for a
    // number. Judging it is left to the called function.
    QTest::newRow("value as written") << QByteArray("&preset=%20x") << "SelectTitlePreset" << " x";
    QTest::newRow("no preset") << QByteArray("&action=delete") << "" << "";
}

void TitlesPageTest::presetLinks()
{
    QFETCH(QByteArray, query);
    QFETCH(QString, function);
    QFETCH(QString, value);
    TitleDesk d;
    QVERIFY(d.start());
    const Reply reply = d.get("/titles/?key=" + d.keyText() + query);
    // An empty function name stands for a link that calls nothing. It gets the page directly, so
    // there is no redirect to follow and the row ends here.
    if (function.isEmpty()) {
        QCOMPARE(reply.status, 200);
        QVERIFY(d.calls.isEmpty());
        return;
    }
    QCOMPARE(d.calls.size(), 1);
    QCOMPARE(d.calls.first().function, function);
    QCOMPARE(d.calls.first().value, value);
    QCOMPARE(d.calls.first().input, QString::fromLatin1(d.keyText()));
    // Sent on to the plain page: the address the browser ends on, loaded
    // again (a reload, a tab restored), shows the page and calls nothing.
    QCOMPARE(reply.status, 303);
    QCOMPARE(reply.header("Location"), "/titles/?key=" + d.keyText());
    // Loaded twice, as a reload would. The heading is followed directly by the next one, so there
    // is no error paragraph between them.
    for (int i = 0; i < 2; ++i) {
        const Reply shown = d.get(reply.header("Location"));
        QCOMPARE(shown.status, 200);
        QVERIFY(shown.body.contains("<h2>Lower &lt;third&gt;</h2><h3>"));
    }
    QCOMPARE(d.calls.size(), 1);
}

void TitlesPageTest::closedInput()
{
    TitleDesk d;
    // Replaces the recorder that the constructor registered under this name, so the call removes
    // the input and is not recorded.
    d.engine.reg(
        QStringLiteral("TitlePresetRemove"),
        [&d](const FunctionCall&) {
            d.state().inputs.removeLast(); // the title input goes with it
            return FunctionResult::success();
        },
        false, FunctionTable::Replaces);
    QVERIFY(d.start());
    const Reply reply = d.get("/titles/?key=" + d.keyText() + "&preset=0&action=delete");
    // No redirect this time: the input is gone once the call returns, so the page says so at once
    // instead of sending the browser to an address without a title.
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.body.contains("<title>" + QStringLiteral("타이틀").toUtf8() + "</title>"));
    QVERIFY(reply.body.endsWith("<body>" + QStringLiteral("입력이 닫혔습니다.").toUtf8() + "</body></html>"));
}

// With no replay session both documents are still well formed and answered with 200, so a client
// that polls them needs no special case. The state is an empty element; the events are twenty
// empty lists counted from 0.
void TitlesPageTest::replayDocumentsWithoutSession()
{
    TitleDesk d;
    QVERIFY(d.start());
    const Reply state = d.get("/ReplayAPI");
    QCOMPARE(state.status, 200);
    QCOMPARE(state.header("Content-Type"), QByteArray("text/xml; charset=utf-8"));
    QCOMPARE(state.body, QByteArray("<replay></replay>"));
    const Reply events = d.get("/ReplayEventsAPI/");
    QCOMPARE(events.status, 200);
    QCOMPARE(events.body.count("<list index="), 20);
    QVERIFY(events.body.startsWith("<events><list index=\"0\" name=\"\"></list>"));
}

// Runs without a GUI application, as nothing here opens a window. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TitlesPageTest)
#include "tst_titlespage.moc"
