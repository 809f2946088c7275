// The AI services: the catalogue's tables and lookups, the client's
// requests, key forms, classification and status texts, key checks and
// model lists through loopback stand-ins of the services, and the local
// runtime detectors against loopback servers and temporary folders.

#include "ai/aiclient.h"
#include "ai/catalogue.h"
#include "ai/localruntimes.h"
#include "engine/settings/settings.h"
#include "platform/secrets.h"
#include "platform/tls.h"
#include "servicestub.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace tolv;
using namespace tolv::ai;
using tolv::test::ServiceStub;
using tolv::test::closedPort;

// Exercises the AI service layer against servers on the same machine, which record the requests
// they get and return prepared answers. Functions without network access, such as classify,
// keyProblem and parseModels, are fed input and compared with expected results. AiClient and the
// local detectors answer later through a callback or a signal, so helpers and spies wait for them
// and check that no answer comes from inside the call. User-visible texts are compared word for
// word, so a change of wording has to be repeated here. The declared meta-types let the enums
// serve as table columns.
Q_DECLARE_METATYPE(tolv::ai::Service)
Q_DECLARE_METATYPE(tolv::ai::ErrorKind)

namespace {

// Ends the whole program on an unknown id, since there is no row to refer to. QVERIFY would not
// compile here: it returns without a value, and this function returns a reference.
const Row& row(const char* id)
{
    const Row* r = findRow(QString::fromLatin1(id));
    if (!r)
        qFatal("the catalogue has no row %s", id);
    return *r;
}

// Runs one key check and waits for its result; the result must not come
// from inside the call.
struct Outcome {
    // True when the callback ran before check() or listModels() had returned.
    bool beforeReturn = false;
    // Empty until the callback has run, which is how the wait tells an answer from none.
    std::optional<Result> result;
    QStringList models;
};

// Turns the asynchronous check into a plain call. The callback writes into locals by reference,
// which works because this function stays on the stack, spinning the event loop, until the answer
// or the ten-second limit.
Outcome runCheck(AiClient& client, const Row& r, const QByteArray& key)
{
    Outcome out;
    // Lives only as long as this call. An answer that came after the limit would find its context
    // gone and would not write into dead locals; checkWithoutRequest covers that rule.
    QObject context;
    bool inside = true;
    client.check(r, key, &context, [&](const Result& result) {
        out.beforeReturn = inside;
        out.result = result;
    });
    // Cleared as soon as check() is back, so only a callback run from within it can record
    // beforeReturn as true.
    inside = false;
    (void)QTest::qWaitFor([&] { return out.result.has_value(); }, 10000);
    return out;
}

// Works like runCheck, and also keeps the model list on failure, so that modelPages can see that a
// failed listing hands out no models.
Outcome runList(AiClient& client, const Row& r, const QByteArray& key)
{
    Outcome out;
    QObject context;
    bool inside = true;
    client.listModels(r, key, &context, [&](const Result& result, const QStringList& models) {
        out.beforeReturn = inside;
        out.result = result;
        out.models = models;
    });
    inside = false;
    (void)QTest::qWaitFor([&] { return out.result.has_value(); }, 10000);
    return out;
}

QByteArray json(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}


} // namespace

// Each slot ending in _data fills the table for the slot named without that ending, which then
// runs once for each row. The tests share no objects: each builds its own clients, servers and
// detectors.
class TestAiServices : public QObject {
    Q_OBJECT

private slots:
    void catalogueTables();
    void catalogueLookups();
    void requestHeaders_data();
    void requestHeaders();
    void keyForms_data();
    void keyForms();
    void classifies_data();
    void classifies();
    void statusTexts();
    void checkWithoutRequest();
    void checksThroughStubs();
    void checkTimeoutAndTls();
    void testUrlLoopbackOnly();
    void modelPages();
    void modelFilters();
    void loopbackRuntimes();
    void whisperFiles();
    void silentSections();
};

void TestAiServices::catalogueTables()
{
    QCOMPARE(services().size(), 13);
    // A service's place in the list equals its enum value. A service inserted in the enum needs
    // the same place in the table.
    for (int i = 0; i < services().size(); ++i)
        QCOMPARE(int(services()[i].service), i);
    const QStringList ids{"text/local", "text/anthropic", "text/openai", "text/gemini", "video/local",
                          "video/higgsfield", "video/runway", "video/luma", "video/gemini", "image/local",
                          "image/flux", "image/openai", "image/gemini", "image/stability", "music/local",
                          "music/suno", "music/elevenlabs", "music/stability", "speech/local", "speech/openai",
                          "speech/gemini", "speech/rtzr", "speech/deepgram"};
    QStringList actual;
    for (const Row& r : rows())
        actual << r.id;
    // The order is part of the contract: catalogueLookups takes rows()[2] to be "text/openai" and
    // expects a section's rows in this sequence.
    QCOMPARE(actual, ids);
    QCOMPARE(row("text/anthropic").models.size(), 4);
    QCOMPARE(row("image/flux").models.last(), QStringLiteral("flux-pro-1.1-ultra"));
    QCOMPARE(int(row("video/gemini").filter), int(ModelFilter::Video));
    QCOMPARE(int(row("image/openai").filter), int(ModelFilter::Image));

    // Every service with a check or a model list is reached over HTTPS on its own host.
    for (const ServiceInfo& info : services()) {
        // A null path marks a service without a check; its base URL may be empty, as Suno's is, so
        // it is passed over.
        if (info.checkPath.isNull())
            continue;
        const QUrl url(info.baseUrl);
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        // Request paths begin with a slash of their own, so the base must not end in one: even a
        // lone "/" would make path() non-empty and fail here.
        QVERIFY(url.path().isEmpty());
    }
    // For this service 404 is the answer that proves a key good; classify and the check through
    // the stub build on it.
    QCOMPARE(serviceInfo(Service::Higgsfield).okStatus, 404);
    QVERIFY(serviceInfo(Service::Rtzr).formLogin);
    QVERIFY(serviceInfo(Service::Suno).baseUrl.isEmpty());
}

void TestAiServices::catalogueLookups()
{
    // Thirteen services take the values 0 to 12, so 13 is the first one outside. The lookup then
    // falls back to the entry for Local.
    const ServiceInfo& outside = serviceInfo(Service(13));
    QCOMPARE(int(outside.service), int(Service::Local));
    QVERIFY(!hasKey(Service(13)));
    QVERIFY(secretName(Service::Local).isEmpty());
    QCOMPARE(serviceId(Service::Local), QStringLiteral("local"));
    QVERIFY(hasKey(Service::Suno));

    // Compares addresses, not contents: the lookup must point into the list that rows() returns.
    QCOMPARE(findRow(QStringLiteral("text/openai")), &rows()[2]);
    QVERIFY(!findRow(QStringLiteral("TEXT/OPENAI")));
    QVERIFY(!findRow(QString()));

    QStringList text;
    for (const Row* r : rowsIn(Section::Text))
        text << r->id;
    QCOMPARE(text, (QStringList{"text/local", "text/anthropic", "text/openai", "text/gemini"}));
    QCOMPARE(rowsIn(Section::Music).size(), 4);
    // Three sections of five rows and two of four add up to the 23 ids listed in catalogueTables.
    for (Section s : {Section::Video, Section::Image, Section::Speech})
        QCOMPARE(rowsIn(s).size(), 5);
    // The five sections take the values 0 to 4, so 5 is the first outside and gives an empty list.
    QVERIFY(rowsIn(Section(5)).isEmpty());
    QCOMPARE(sections().size(), 5);
    QCOMPARE(sectionTitle(Section::Speech), QStringLiteral("음성 인식 (실시간 자막)"));
    QVERIFY(sectionTitle(Section(7)).isEmpty());

    // A service may serve several sections but has one row that owns its key. Stability has rows
    // for image and music, and the earlier one, image, owns it; likewise Gemini's owner is its
    // first row, in text.
    QCOMPARE(keyOwner(Service::Stability)->id, QStringLiteral("image/stability"));
    QCOMPARE(keyOwner(Service::Local)->id, QStringLiteral("text/local"));
    QCOMPARE(keyOwner(Service::Gemini)->id, QStringLiteral("text/gemini"));
    // Out of range gives null here, unlike serviceInfo, which falls back to Local.
    QVERIFY(!keyOwner(Service(40)));
    QVERIFY(rowNote(row("text/openai")).isEmpty());
    QCOMPARE(rowNote(row("music/suno")), QStringLiteral("별도 신청 필요"));
    QCOMPARE(rowName(row("speech/rtzr")), QStringLiteral("리턴제로 RTZR (VITO) API"));

    // Ties two modules together: each service that takes a key needs a secret name which the
    // secret store accepts, or its key could not be kept under that name.
    for (const ServiceInfo& info : services()) {
        if (hasKey(info.service))
            QVERIFY2(platform::secrets::SecretStore::validName(secretName(info.service)), qPrintable(info.id));
    }
    QCOMPARE(secretName(Service::ElevenLabs), QStringLiteral("ai-elevenlabs"));
}

void TestAiServices::requestHeaders_data()
{
    QTest::addColumn<Service>("service");
    QTest::addColumn<QStringList>("headers"); // "name=value", in no order
    QTest::newRow("anthropic") << Service::Anthropic
                               << QStringList{"x-api-key=K1", "anthropic-version=2023-06-01"};
    QTest::newRow("openai") << Service::OpenAi << QStringList{"Authorization=Bearer K1"};
    QTest::newRow("luma") << Service::Luma << QStringList{"Authorization=Bearer K1"};
    QTest::newRow("stability") << Service::Stability << QStringList{"Authorization=Bearer K1"};
    QTest::newRow("gemini") << Service::Gemini << QStringList{"x-goog-api-key=K1"};
    QTest::newRow("higgsfield") << Service::Higgsfield << QStringList{"Authorization=Key K1"};
    QTest::newRow("runway") << Service::Runway
                            << QStringList{"Authorization=Bearer K1", "X-Runway-Version=2024-11-06"};
    QTest::newRow("bfl") << Service::Bfl << QStringList{"x-key=K1"};
    QTest::newRow("elevenlabs") << Service::ElevenLabs << QStringList{"xi-api-key=K1"};
    QTest::newRow("deepgram") << Service::Deepgram << QStringList{"Authorization=Token K1"};
    // No key header at all: this service's check sends the key's two parts in a form body instead,
    // as checksThroughStubs shows.
    QTest::newRow("rtzr") << Service::Rtzr << QStringList{};
    QTest::newRow("suno") << Service::Suno << QStringList{};
}

void TestAiServices::requestHeaders()
{
    QFETCH(Service, service);
    QFETCH(QStringList, headers);
    AiClient client;
    // The key arrives with a space before and a line break after it, and must be trimmed before it
    // goes into a header. The path carries a query with a raw space.
    const QNetworkRequest r = client.request(service, QStringLiteral("/v1/x?a=b c"), " K1\n");
    QCOMPARE(r.rawHeader("Accept"), QByteArray("application/json"));
    QCOMPARE(r.rawHeader("User-Agent"), "ZEVO/" + Settings::appVersion().toLatin1());
    QCOMPARE(r.transferTimeout(), 15000);
    // Redirects are not followed, so the key headers stay with the host they were meant for. A 302
    // then comes back as a plain status, which classify calls Unexpected.
    QCOMPARE(r.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
             int(QNetworkRequest::ManualRedirectPolicy));
    QStringList actual;
    for (const QByteArray& name : r.rawHeaderList()) {
        // Everything besides the two headers checked above is collected, so an additional header
        // fails the comparison just as a missing one does.
        if (name != "Accept" && name != "User-Agent")
            actual << QString::fromLatin1(name + '=' + r.rawHeader(name));
    }
    // Sorted on both sides, because the order of headers carries no meaning.
    actual.sort();
    headers.sort();
    QCOMPARE(actual, headers);
    // Suno has no base URL to put the path on, so only its headers are compared.
    if (service != Service::Suno) {
        QCOMPARE(r.url().path(), QStringLiteral("/v1/x"));
        // Compared in decoded form, so the space counts as kept however it is encoded on the way.
        QCOMPARE(r.url().query(QUrl::FullyDecoded), QStringLiteral("a=b c"));
    }
}

void TestAiServices::keyForms_data()
{
    QTest::addColumn<Service>("service");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<ErrorKind>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << Service::OpenAi << QByteArray() << ErrorKind::NoKey
                           << QStringLiteral("API 키를 먼저 넣으세요.");
    QTest::newRow("blank") << Service::OpenAi << QByteArray(" \t\n") << ErrorKind::NoKey
                           << QStringLiteral("API 키를 먼저 넣으세요.");
    QTest::newRow("space inside") << Service::OpenAi << QByteArray("sk-ab cd") << ErrorKind::BadKeyFormat
                                  << QStringLiteral("키에 공백·줄바꿈이나 영문 밖의 문자가 들어 있습니다.");
    QTest::newRow("non-ascii") << Service::Gemini << QByteArray("ab\xc3\xa9") << ErrorKind::BadKeyFormat
                               << QStringLiteral("키에 공백·줄바꿈이나 영문 밖의 문자가 들어 있습니다.");
    // Outer white space is trimmed before the check, while a space inside the key, as in "sk-ab
    // cd", is refused.
    QTest::newRow("outer spaces") << Service::OpenAi << QByteArray("  sk-abcd  ") << ErrorKind::Ok << QString();
    QTest::newRow("higgsfield no colon") << Service::Higgsfield << QByteArray("abc") << ErrorKind::BadKeyFormat
                                         << QStringLiteral("Higgsfield 키는 \"키ID:비밀\" 형식입니다.");
    // Two-part keys need text on both sides of the colon: ":abc" and "id:" fail, "id:secret"
    // passes.
    QTest::newRow("higgsfield leading colon") << Service::Higgsfield << QByteArray(":abc")
                                              << ErrorKind::BadKeyFormat
                                              << QStringLiteral("Higgsfield 키는 \"키ID:비밀\" 형식입니다.");
    QTest::newRow("rtzr trailing colon") << Service::Rtzr << QByteArray("id:") << ErrorKind::BadKeyFormat
                                         << QStringLiteral("RTZR 키는 \"client_id:client_secret\" 형식입니다.");
    QTest::newRow("rtzr good") << Service::Rtzr << QByteArray("id:secret") << ErrorKind::Ok << QString();
    // The colon rule holds for Higgsfield and RTZR; for a one-part key a colon is an ordinary
    // character.
    QTest::newRow("colon elsewhere is fine") << Service::OpenAi << QByteArray(":x") << ErrorKind::Ok << QString();
}

void TestAiServices::keyForms()
{
    QFETCH(Service, service);
    QFETCH(QByteArray, key);
    QFETCH(ErrorKind, kind);
    QFETCH(QString, text);
    // Starts as a kind that no row expects, so a path that forgets to set it fails, the good keys
    // included.
    ErrorKind actual = ErrorKind::Unexpected;
    QCOMPARE(keyProblem(service, key, &actual), text);
    QCOMPARE(actual, kind);
}

void TestAiServices::classifies_data()
{
    QTest::addColumn<Service>("service");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("isCheck");
    QTest::addColumn<ErrorKind>("kind");
    QTest::addColumn<QString>("detail");
    const QByteArray key = "sk-live-SECRET1234";
    // Builds the nested form {"error":{"message":...}}; rows that need another shape build their
    // own body.
    const auto err = [](const char* message) {
        return json({{"error", QJsonObject{{"message", QString::fromUtf8(message)}}}});
    };
    // The status decides first: with 200 an "error" member in the body is ignored.
    QTest::newRow("ok") << Service::OpenAi << 200 << QByteArray("{\"error\":\"x\"}") << 0 << true << ErrorKind::Ok
                        << QString();
    // Status 0 means that no HTTP answer came, so the network error picks the kind in this and the
    // next few rows.
    QTest::newRow("timeout") << Service::OpenAi << 0 << QByteArray() << int(QNetworkReply::TimeoutError) << true
                             << ErrorKind::Timeout << QString();
    // Qt can report a transfer time-out as a cancelled operation, so both errors must end as
    // Timeout.
    QTest::newRow("cancelled by the time-out")
        << Service::OpenAi << 0 << QByteArray() << int(QNetworkReply::OperationCanceledError) << true
        << ErrorKind::Timeout << QString();
    QTest::newRow("tls") << Service::OpenAi << 0 << QByteArray() << int(QNetworkReply::SslHandshakeFailedError)
                         << true << ErrorKind::TlsError << QString();
    // With neither a status nor an error there is nothing to judge, and the result is Unreadable,
    // not Ok.
    QTest::newRow("no status, no error") << Service::OpenAi << 0 << QByteArray() << 0 << true
                                         << ErrorKind::Unreadable << QString();
    QTest::newRow("refused") << Service::OpenAi << 0 << QByteArray()
                             << int(QNetworkReply::ConnectionRefusedError) << true << ErrorKind::NetworkError
                             << QString();
    // The service quotes the key back. The detail is shown to the user, so the key is replaced by
    // "[key]" while the full stop after it stays.
    QTest::newRow("401 quoting the key")
        << Service::OpenAi << 401 << err("Incorrect API key provided: sk-live-SECRET1234.") << 0 << true
        << ErrorKind::KeyRejected << QStringLiteral("Incorrect API key provided: [key].");
    // The key used is "abcdefgh:zz". Its long part is masked by itself, while "zz" is short and
    // stays, since masking it would garble ordinary words. The other two are not this key at all;
    // they are masked because they look like keys.
    QTest::newRow("key parts and key shapes")
        << Service::Higgsfield << 401 << err("bad abcdefgh then zz and AIzaSyABCDEF and sk_123456") << 0 << true
        << ErrorKind::KeyRejected << QStringLiteral("bad [key] then zz and [key] and [key]");
    // The same 404 gives two results: Ok for a key check, NotFound for any other request, as the
    // next row shows.
    QTest::newRow("higgsfield 404 is ok for a check") << Service::Higgsfield << 404 << QByteArray() << 0 << true
                                                      << ErrorKind::Ok << QString();
    QTest::newRow("higgsfield 404 elsewhere") << Service::Higgsfield << 404 << QByteArray() << 0 << false
                                              << ErrorKind::NotFound << QString();
    QTest::newRow("404") << Service::Runway << 404 << QByteArray("Not here") << 0 << true << ErrorKind::NotFound
                         << QStringLiteral("Not here");
    // A web page in place of an error message is of no use in a status text, so the detail stays
    // empty.
    QTest::newRow("html page") << Service::Luma << 500 << QByteArray("  <html><body>x</body></html>") << 0 << true
                               << ErrorKind::ServerError << QString();
    // 300 characters become 239 and an ellipsis, 240 in all.
    QTest::newRow("long text cut") << Service::Luma << 503 << QByteArray(300, 'a') << 0 << true
                                   << ErrorKind::ServerError << QString(239, QLatin1Char('a')) + QChar(0x2026);
    QTest::newRow("white space simplified") << Service::Bfl << 418 << QByteArray("  too \n\n many   spaces ")
                                            << 0 << true << ErrorKind::Rejected
                                            << QStringLiteral("too many spaces");
    // Services put their message in different places. This row and the next two cover a "detail"
    // array of objects with "msg", a flat "err_msg", and an "errors" array, of which the first
    // entry is taken.
    QTest::newRow("detail array") << Service::Luma << 422
                                  << json({{"detail", QJsonArray{QJsonObject{{"msg", "field required"}}}}}) << 0
                                  << true << ErrorKind::Rejected << QStringLiteral("field required");
    QTest::newRow("err_msg") << Service::Rtzr << 400 << json({{"err_msg", "bad client"}}) << 0 << true
                             << ErrorKind::Rejected << QStringLiteral("bad client");
    QTest::newRow("errors array") << Service::Stability << 400 << json({{"errors", QJsonArray{"first", "second"}}})
                                  << 0 << true << ErrorKind::Rejected << QStringLiteral("first");
    // Gemini answers a bad key with 400, not 401, so the reason inside "details" has to turn a
    // plain Rejected into KeyRejected.
    QTest::newRow("gemini key invalid") << Service::Gemini << 400
                                        << json({{"error", QJsonObject{{"message", "Bad"},
                                                                       {"details", QJsonArray{QJsonObject{
                                                                                       {"reason", "API_KEY_INVALID"}}}}}}})
                                        << 0 << true << ErrorKind::KeyRejected << QStringLiteral("Bad");
    // Here only the message tells that the key has expired; the odd capitals show that it is
    // matched without regard to case.
    QTest::newRow("gemini expired message") << Service::Gemini << 400 << err("api KEY EXPIRED. Renew it.") << 0
                                            << true << ErrorKind::KeyRejected
                                            << QStringLiteral("api KEY EXPIRED. Renew it.");
    QTest::newRow("gemini precondition")
        << Service::Gemini << 400
        << json({{"error", QJsonObject{{"message", "Not in region"}, {"status", "FAILED_PRECONDITION"}}}}) << 0 << true
        << ErrorKind::Forbidden << QStringLiteral("Not in region");
    // Without one of the signs above, a 400 from Gemini stays an ordinary rejection.
    QTest::newRow("gemini other 400") << Service::Gemini << 400 << err("x") << 0 << true << ErrorKind::Rejected
                                      << QStringLiteral("x");
    QTest::newRow("gemini 403") << Service::Gemini << 403 << err("Denied") << 0 << true << ErrorKind::Forbidden
                                << QStringLiteral("Denied");
    QTest::newRow("402") << Service::Runway << 402 << QByteArray() << 0 << true << ErrorKind::NoCredits
                         << QString();
    // 403 depends on the service: no credits for Higgsfield, a rejected key in the next row, and
    // Forbidden for OpenAI and Gemini.
    QTest::newRow("higgsfield 403") << Service::Higgsfield << 403 << QByteArray() << 0 << true
                                    << ErrorKind::NoCredits << QString();
    QTest::newRow("bfl 403") << Service::Bfl << 403 << QByteArray() << 0 << true << ErrorKind::KeyRejected
                             << QString();
    QTest::newRow("403") << Service::OpenAi << 403 << QByteArray() << 0 << true << ErrorKind::Forbidden
                         << QString();
    // 429 can mean an empty account or too many requests. Waiting helps only with the second, so
    // the code in the body separates them.
    QTest::newRow("openai quota code")
        << Service::OpenAi << 429 << json({{"error", QJsonObject{{"message", "Quota"}, {"code", "insufficient_quota"}}}})
        << 0 << true << ErrorKind::NoCredits << QStringLiteral("Quota");
    // The body holds a code but no message, so the kind is found and the detail stays empty.
    QTest::newRow("openai spend limit")
        << Service::OpenAi << 429 << json({{"error", QJsonObject{{"code", "monthly_spend_limit_exceeded"}}}}) << 0
        << true << ErrorKind::NoCredits << QString();
    QTest::newRow("openai rate") << Service::OpenAi << 429 << err("Slow down") << 0 << true
                                 << ErrorKind::RateLimited << QStringLiteral("Slow down");
    // RTZR marks used-up credit by a code at the top level of the body; the next row, without it,
    // is a plain rate limit.
    QTest::newRow("rtzr A0001") << Service::Rtzr << 429 << QByteArray("{\"code\":\"A0001\"}") << 0 << true
                                << ErrorKind::NoCredits << QString();
    QTest::newRow("rtzr rate") << Service::Rtzr << 429 << QByteArray("{}") << 0 << true << ErrorKind::RateLimited
                               << QString();
    QTest::newRow("redirect") << Service::OpenAi << 302 << QByteArray() << 0 << true << ErrorKind::Unexpected
                              << QString();
}

void TestAiServices::classifies()
{
    QFETCH(Service, service);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, error);
    QFETCH(bool, isCheck);
    QFETCH(ErrorKind, kind);
    QFETCH(QString, detail);
    // Must match the keys quoted in the table, or the masking rows would test nothing. The
    // Higgsfield key has two parts, so that masking by part is covered as well.
    const QByteArray key = service == Service::Higgsfield ? QByteArray("abcdefgh:zz") : QByteArray("sk-live-SECRET1234");
    const Result r = classify(service, status, body, error, key, isCheck);
    QCOMPARE(r.kind, kind);
    // The status is passed on unchanged, also when the kind is Ok or when it is 0.
    QCOMPARE(r.httpStatus, status);
    QCOMPARE(r.detail, detail);
}

void TestAiServices::statusTexts()
{
    // A default Result counts as a success without a credit balance.
    QCOMPARE(describe(Result{}), QStringLiteral("연결됨"));
    QCOMPARE(describe(Result{ErrorKind::Ok, 200, {}, QStringLiteral("1234.5")}),
             QStringLiteral("연결됨 (남은 크레딧 1234.5)"));
    // Shows the full pattern: sentence, status, hint, then the service's own detail in brackets.
    // With an empty detail the brackets go too, as the next case shows.
    QCOMPARE(describe(Result{ErrorKind::ServerError, 500, QStringLiteral("boom"), {}}),
             QStringLiteral("서비스 서버 오류입니다 (HTTP 500). 잠시 뒤 다시 해 보세요. (boom)"));
    QCOMPARE(describe(Result{ErrorKind::Rejected, 418, {}, {}}), QStringLiteral("요청이 거부되었습니다 (HTTP 418)."));
    QCOMPARE(describe(Result{ErrorKind::Unexpected, 302, {}, {}}),
             QStringLiteral("예상하지 못한 응답입니다 (HTTP 302)."));
    QCOMPARE(describe(Result{ErrorKind::NotFound, 404, {}, {}}), QStringLiteral("주소를 찾을 수 없습니다 (HTTP 404)."));
    // An unknown kind has no sentence, yet the detail is still appended, which leaves the leading
    // space.
    QCOMPARE(describe(Result{ErrorKind(99), 0, QStringLiteral("d"), {}}), QStringLiteral(" (d)"));
    // With neither detail nor status, each of these kinds must still have a sentence of its own. A
    // kind numbered above 15 needs a higher bound here.
    for (int k = 1; k <= 15; ++k)
        QVERIFY(!describe(Result{ErrorKind(k), 0, {}, {}}).isEmpty());
}

void TestAiServices::checkWithoutRequest()
{
    AiClient client;
    ServiceStub stub;
    // Gives any request a place to land: the test ends by checking that the stub received none, so
    // these answers were made without the network.
    QVERIFY(client.setBaseUrlForTest(Service::OpenAi, QUrl(stub.base())));
    Outcome suno = runCheck(client, row("music/suno"), QByteArray());
    // The answer comes after the call has returned even when nothing is sent, so callers have one
    // order of events to handle.
    QVERIFY(suno.result && !suno.beforeReturn);
    QCOMPARE(suno.result->kind, ErrorKind::NoCheckEndpoint);
    // A key is given and the answer is still NoCheckEndpoint; Suno above gives the same without
    // one. The missing endpoint is therefore found before the key is looked at.
    QCOMPARE(runCheck(client, row("text/local"), "abc").result->kind, ErrorKind::NoCheckEndpoint);
    Outcome blank = runCheck(client, row("text/openai"), "   ");
    QVERIFY(!blank.beforeReturn);
    QCOMPARE(blank.result->kind, ErrorKind::NoKey);
    QCOMPARE(runCheck(client, row("text/openai"), "sk a").result->kind, ErrorKind::BadKeyFormat);
    QCOMPARE(runCheck(client, row("video/higgsfield"), "nocolon").result->kind, ErrorKind::BadKeyFormat);
    QVERIFY(stub.requests.isEmpty());

    // A context that goes before the answer hears nothing.
    bool called = false;
    {
        // Destroyed at the end of this block, while the answer of check() is still waiting to be
        // delivered.
        QObject context;
        client.check(row("music/suno"), QByteArray(), &context, [&](const Result&) { called = true; });
    }
    // Gives a pending answer its chance to run; without this, called would be false whatever the
    // client did.
    QCoreApplication::processEvents();
    QVERIFY(!called);
}

void TestAiServices::checksThroughStubs()
{
    AiClient client;
    ServiceStub stub;
    // All seven services share one server, so answers are told apart by path alone. Anthropic and
    // OpenAI both use "/v1/models", which is why that path is set again further down.
    for (Service s : {Service::Anthropic, Service::Gemini, Service::Higgsfield, Service::Runway, Service::Rtzr,
                      Service::Luma, Service::OpenAi})
        QVERIFY(client.setBaseUrlForTest(s, QUrl(stub.base())));

    stub.set("/v1/models", {200, "{\"data\":[]}"});
    Outcome anthropic = runCheck(client, row("text/anthropic"), " ant-KEY-1 ");
    QCOMPARE(anthropic.result->kind, ErrorKind::Ok);
    QCOMPARE(stub.requests.last().method, QByteArray("GET"));
    // Asks for a single model: a check needs the status, not the list.
    QCOMPARE(stub.requests.last().target, QByteArray("/v1/models?limit=1"));
    // The key was passed with spaces around it and arrives trimmed.
    QCOMPARE(stub.requests.last().headers.value("x-api-key"), QByteArray("ant-KEY-1"));

    stub.set("/v1beta/models", {200, "{}"});
    QCOMPARE(runCheck(client, row("text/gemini"), "g").result->kind, ErrorKind::Ok);
    QCOMPARE(stub.requests.last().target, QByteArray("/v1beta/models?pageSize=1"));

    // Higgsfield's made-up request id is not found: the key was accepted.
    QCOMPARE(runCheck(client, row("video/higgsfield"), "kid:secret").result->kind, ErrorKind::Ok);
    QCOMPARE(stub.requests.last().headers.value("authorization"), QByteArray("Key kid:secret"));

    stub.queue("/v1/organization", {200, "{\"creditBalance\":1234.5}"});
    QCOMPARE(describe(*runCheck(client, row("video/runway"), "r").result), QStringLiteral("연결됨 (남은 크레딧 1234.5)"));
    // A balance sent as a string is not taken as a number: the check still succeeds, but no
    // credits are shown.
    stub.queue("/v1/organization", {200, "{\"creditBalance\":\"1234.5\"}"});
    QCOMPARE(describe(*runCheck(client, row("video/runway"), "r").result), QStringLiteral("연결됨"));
    stub.queue("/v1/credits", {200, "{\"balance_credits\":100000000000000}"});
    // Twelve significant digits are kept. This balance has fifteen, so it switches to the exponent
    // form, while 1234.5 above prints as it is.
    QCOMPARE(runCheck(client, row("video/luma"), "l").result->credits, QStringLiteral("1e+14")); // as printf "%.12g"

    // The RTZR check is a form login: no key header, the parts percent-encoded.
    stub.set("/v1/authenticate", {200, "{\"access_token\":\"t\"}"});
    // The space inside the first part is refused before the key is split or encoded, so no login
    // is sent.
    QCOMPARE(runCheck(client, row("speech/rtzr"), "my id?:s&c=r+t").result->kind, ErrorKind::BadKeyFormat);
    QCOMPARE(runCheck(client, row("speech/rtzr"), "my-id:s&c=r+t/").result->kind, ErrorKind::Ok);
    const ServiceStub::Request form = stub.requests.last();
    QCOMPARE(form.method, QByteArray("POST"));
    // Split at the colon, then encoded: "&" becomes %26, "=" %3D, "+" %2B and "/" %2F, while "-"
    // stays. Left raw, "&" would start a new field and "+" would be read as a space.
    QCOMPARE(form.body, QByteArray("client_id=my-id&client_secret=s%26c%3Dr%2Bt%2F"));
    QCOMPARE(form.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    QVERIFY(!form.headers.contains("authorization"));

    // A 401 quoting the key: rejected, the key masked.
    stub.set("/v1/models", {401, "{\"error\":{\"message\":\"Incorrect API key provided: sk-proj-abcdef.\"}}"});
    Outcome rejected = runCheck(client, row("text/openai"), "sk-proj-abcdef");
    QCOMPARE(rejected.result->kind, ErrorKind::KeyRejected);
    QCOMPARE(rejected.result->httpStatus, 401);
    QCOMPARE(rejected.result->detail, QStringLiteral("Incorrect API key provided: [key]."));
    // Looks at the finished text too, since that is what the user sees.
    QVERIFY(!describe(*rejected.result).contains(QLatin1String("abcdef")));

    // Here the message stands at the top level, without an "error" object around it, and is still
    // found.
    stub.set("/v1/models", {500, "{\"message\":\"overloaded\"}"});
    QCOMPARE(describe(*runCheck(client, row("text/openai"), "k").result),
             QStringLiteral("서비스 서버 오류입니다 (HTTP 500). 잠시 뒤 다시 해 보세요. (overloaded)"));
    // The quota mark is accepted in "type" as well as in "code", the member used in the
    // classification table.
    stub.set("/v1/models", {429, "{\"error\":{\"type\":\"insufficient_quota\"}}"});
    QCOMPARE(runCheck(client, row("text/openai"), "k").result->kind, ErrorKind::NoCredits);
}

void TestAiServices::checkTimeoutAndTls()
{
    AiClient client;
    // The usual limit is 15 seconds, longer than the ten that runCheck waits. Shortened to 200 ms,
    // the time-out arrives well within that wait.
    client.setTimeoutForTest(200);
    ServiceStub silent;
    silent.set("/v1/user", {200, {}, {}, true});
    QVERIFY(client.setBaseUrlForTest(Service::ElevenLabs, QUrl(silent.base())));
    const Outcome timedOut = runCheck(client, row("music/elevenlabs"), "xi");
    QCOMPARE(timedOut.result->kind, ErrorKind::Timeout);
    // No HTTP answer was read, so there is no status to report.
    QCOMPARE(timedOut.result->httpStatus, 0);

    // Only the TLS half depends on this; the time-out checks above have already run when the test
    // is skipped.
    if (!QSslSocket::supportsSsl())
        QSKIP("Qt has no TLS backend for the test server");
    QByteArray cert, key;
    QVERIFY(platform::makeSelfSignedCertificate(QStringLiteral("localhost"), {QStringLiteral("127.0.0.1")}, cert, key));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(cert));
    tls.setPrivateKey(QSslKey(key, QSsl::Rsa));
    ServiceStub secure(&tls);
    QVERIFY(client.setBaseUrlForTest(Service::Deepgram, QUrl(secure.base("https"))));
    const Outcome untrusted = runCheck(client, row("speech/deepgram"), "dg");
    QCOMPARE(untrusted.result->kind, ErrorKind::TlsError);
    // The handshake fails before any HTTP is sent, so the request with its key header does not
    // reach the server.
    QVERIFY(secure.requests.isEmpty());
}

void TestAiServices::testUrlLoopbackOnly()
{
    AiClient client;
    QCOMPARE(client.baseUrl(Service::OpenAi), QUrl(QStringLiteral("https://api.openai.com")));
    QVERIFY(client.baseUrl(Service::Suno).isEmpty());
    // Loopback may be given by name or as an IPv6 address, over http or https.
    QVERIFY(client.setBaseUrlForTest(Service::OpenAi, QUrl(QStringLiteral("http://localhost:9"))));
    QVERIFY(client.setBaseUrlForTest(Service::OpenAi, QUrl(QStringLiteral("https://[::1]:9"))));
    for (const char* refused : {"http://example.com", "ftp://127.0.0.1:9", "http://10.0.0.1:9", "http://127.0.0.1.nip.io",
                                "file:///tmp/x", "not a url"}) {
        // Has to stand before the call that logs. It also makes the warning compulsory: QTest
        // fails the test if the message does not come.
        QTest::ignoreMessage(QtWarningMsg, "AI: refused test base URL for openai (loopback only)");
        QVERIFY2(!client.setBaseUrlForTest(Service::OpenAi, QUrl(QString::fromLatin1(refused))), refused);
    }
    // The address accepted last is still in place after six refusals; a refused one changes
    // nothing.
    QCOMPARE(client.baseUrl(Service::OpenAi), QUrl(QStringLiteral("https://[::1]:9")));
    // A refused test URL never sends anything.
    QTest::ignoreMessage(QtWarningMsg, "AI: refused test base URL for runway (loopback only)");
    QVERIFY(!client.setBaseUrlForTest(Service::Runway, QUrl(QStringLiteral("http://192.0.2.1"))));
    // With no test address accepted before, the service keeps its address from the catalogue.
    QCOMPARE(client.baseUrl(Service::Runway), QUrl(QStringLiteral("https://api.dev.runwayml.com")));
}

void TestAiServices::modelPages()
{
    AiClient client;
    ServiceStub stub;
    for (Service s : {Service::Anthropic, Service::Gemini, Service::OpenAi, Service::Deepgram})
        QVERIFY(client.setBaseUrlForTest(s, QUrl(stub.base())));

    const Outcome runway = runList(client, row("video/runway"), "k");
    QVERIFY(!runway.beforeReturn);
    // Runway can be checked but offers no model list, and that is reported with the same kind as a
    // missing check.
    QCOMPARE(runway.result->kind, ErrorKind::NoCheckEndpoint);
    QCOMPARE(runList(client, row("text/openai"), " ").result->kind, ErrorKind::NoKey);
    QVERIFY(stub.requests.isEmpty());

    // Anthropic pages on "after_id" while "has_more" holds.
    stub.queue("/v1/models", {200, R"({"data":[{"id":"claude-a"}],"has_more":true,"last_id":"claude-a"})"});
    // The last page still has a "last_id", so "has_more" must end the paging, not the lack of an
    // id.
    stub.queue("/v1/models", {200, R"({"data":[{"id":"claude-b"}],"has_more":false,"last_id":"claude-b"})"});
    const Outcome anthropic = runList(client, row("text/anthropic"), "k");
    QCOMPARE(anthropic.models, (QStringList{"claude-a", "claude-b"}));
    QCOMPARE(stub.requests.size(), 2);
    QCOMPARE(stub.requests[0].query(), QByteArray("limit=1000"));
    // The second request keeps the page size and adds the id that ended the first page.
    QCOMPARE(stub.requests[1].query(), QByteArray("limit=1000&after_id=claude-a"));

    // Gemini that always offers another page stops after ten.
    stub.requests.clear();
    int served = 0;
    // Twelve pages are on offer, two more than the client may fetch, so the count of ten comes
    // from its own limit and not from running out.
    for (int i = 0; i < 12; ++i) {
        stub.queue("/v1beta/models",
                   {200, json({{"models", QJsonArray{QJsonObject{{"name", QStringLiteral("models/gemini-%1").arg(i)}}}},
                               {"nextPageToken", QStringLiteral("t%1").arg(i)}})});
    }
    const Outcome gemini = runList(client, row("text/gemini"), "k");
    served = stub.requests.size();
    QCOMPARE(served, 10);
    // Reaching the limit is no error: the models found so far are returned, one from each page.
    QCOMPARE(gemini.result->kind, ErrorKind::Ok);
    QCOMPARE(gemini.models.size(), 10);
    // The "models/" in front of the name is taken off.
    QCOMPARE(gemini.models.first(), QStringLiteral("gemini-0"));
    // The first request has no token. The fourth, at index 3, carries the one from the third
    // answer, "t2".
    QCOMPARE(stub.requests[3].query(), QByteArray("pageSize=1000&pageToken=t2"));

    // A failure on the second page drops the first page's models.
    stub.queue("/v1/models", {200, R"({"data":[{"id":"claude-a"}],"has_more":true,"last_id":"claude-a"})"});
    stub.queue("/v1/models", {503, "busy"});
    const Outcome broken = runList(client, row("text/anthropic"), "k");
    QCOMPARE(broken.result->kind, ErrorKind::ServerError);
    // A partial list would look complete to the user, so a failure leaves it empty.
    QVERIFY(broken.models.isEmpty());

    // Status 200 is not enough: an object without "data", and below it a bare array, are both
    // Unreadable.
    stub.queue("/v1/models", {200, "{\"object\":\"list\"}"});
    QCOMPARE(runList(client, row("text/openai"), "k").result->kind, ErrorKind::Unreadable);
    stub.queue("/v1/models", {200, "[1,2]"});
    QCOMPARE(runList(client, row("text/anthropic"), "k").result->kind, ErrorKind::Unreadable);
}

void TestAiServices::modelFilters()
{
    QString next;
    bool ok = false;
    // For Gemini an empty object is a valid page without models; an object with "error" is not, as
    // the next case shows.
    QVERIFY(parseModels(ModelsApi::Gemini, "{}", &next, &ok).isEmpty() && ok);
    parseModels(ModelsApi::Gemini, R"({"error":{"code":400}})", &next, &ok);
    QVERIFY(!ok);
    parseModels(ModelsApi::Anthropic, R"({"data":[],"has_more":false,"last_id":"x"})", &next, &ok);
    // The answer holds a "last_id", but "has_more" is false, so no next page may be named.
    QVERIFY(ok && next.isEmpty());
    parseModels(ModelsApi::OpenAi, "[]", &next, &ok);
    QVERIFY(!ok);

    // Nine entries go in and eight come out, because the one with an empty name is dropped while
    // parsing.
    const QList<ModelEntry> gemini = parseModels(ModelsApi::Gemini, R"({"models":[
        {"name":"models/gemini-3-pro","supportedGenerationMethods":["generateContent","countTokens"]},
        {"name":"models/gemini-embedding","supportedGenerationMethods":["embedContent"]},
        {"name":"models/gemini-count","supportedGenerationMethods":["countTokens"]},
        {"name":"gemini-3-flash-image"},
        {"name":"nano-banana-pro"},
        {"name":"imagen-5"},
        {"name":"gemini-omni-1.2-flash"},
        {"name":"Models/gemini-3.5-transcribe"},
        {"name":""}]})", &next, &ok);
    QVERIFY(ok);
    QCOMPARE(gemini.size(), 8);
    // Text needs "generateContent" among the methods, which rules out the embedding and counting
    // models. Media models are sorted out by name, and "imagen-5" ends up in none of the four
    // lists.
    QCOMPARE(filterModels(Service::Gemini, ModelFilter::Text, gemini), (QStringList{"gemini-3-pro"}));
    QCOMPARE(filterModels(Service::Gemini, ModelFilter::Image, gemini),
             (QStringList{"gemini-3-flash-image", "nano-banana-pro"}));
    QCOMPARE(filterModels(Service::Gemini, ModelFilter::Video, gemini), (QStringList{"gemini-omni-1.2-flash"}));
    // The prefix is removed only in its exact lower-case form, so "Models/" stays in front of the
    // name; the speech filter recognises the model all the same.
    QCOMPARE(filterModels(Service::Gemini, ModelFilter::Speech, gemini), (QStringList{"Models/gemini-3.5-transcribe"}));

    const QList<ModelEntry> openai = parseModels(ModelsApi::OpenAi, R"({"data":[
        {"id":"gpt-6"},{"id":"gpt-image-2"},{"id":"whisper-1"},{"id":"gpt-transcribe"},{"id":"gpt-5"},
        {"id":"text-embedding-4"},{"id":"gpt-realtime"},{"id":"gpt-6"},{"id":"GPT-TTS"}]})", &next, &ok);
    // "gpt-6" is listed twice and appears once, and the result is sorted: "gpt-5" comes first
    // although the service named it later. "GPT-TTS" is left out despite its capitals.
    QCOMPARE(filterModels(Service::OpenAi, ModelFilter::Text, openai), (QStringList{"gpt-5", "gpt-6"}));
    QCOMPARE(filterModels(Service::OpenAi, ModelFilter::Image, openai), (QStringList{"gpt-image-2"}));
    QCOMPARE(filterModels(Service::OpenAi, ModelFilter::Speech, openai), (QStringList{"gpt-transcribe", "whisper-1"}));

    const QList<ModelEntry> deepgram = parseModels(ModelsApi::Deepgram, R"({"stt":[
        {"canonical_name":"nova-3","name":"nova-3-general","streaming":true},
        {"canonical_name":"","name":"base","streaming":true},
        {"canonical_name":"whisper-large","streaming":false}],"tts":[{"name":"aura"}]})", &next, &ok);
    // Only the "stt" entries are read, so "aura" is missing. The non-streaming model is still here
    // and is dropped by the filter below.
    QCOMPARE(deepgram.size(), 3);
    // Names come from "canonical_name", or from "name" when that is empty, which gives "base". The
    // service's order is kept; sorting would put "base" first.
    QCOMPARE(filterModels(Service::Deepgram, ModelFilter::Speech, deepgram), (QStringList{"nova-3", "base"}));
    // A filter with no rule for the service keeps everything, in order.
    QCOMPARE(filterModels(Service::Anthropic, ModelFilter::None, openai).size(), 8);
}

void TestAiServices::loopbackRuntimes()
{
    bool ok = false;
    // Two of the five survive: the first, and the one whose empty name is replaced by its "model".
    // The embedding model is left out whatever its case, and entries with a "remote_host" or
    // "remote_model" are left out because they do not run on this machine.
    const QList<LocalModel> tags = parseOllamaTags(R"({"models":[
        {"name":"llama4:8b"},{"name":"","model":"qwen3"},{"name":"nomic-EMBED-text"},
        {"name":"cloud","remote_host":"https://x"},{"name":"fwd","remote_model":"y"}]})", &ok);
    QVERIFY(ok);
    QCOMPARE(tags, (QList<LocalModel>{{"ollama", "llama4:8b"}, {"ollama", "qwen3"}}));
    QCOMPARE(parseLmStudioModels(R"({"data":[{"id":"gemma-4"},{"id":"text-Embedding-x"},{"id":""}]})", &ok),
             (QList<LocalModel>{{"lmstudio", "gemma-4"}}));
    parseLmStudioModels("[]", &ok);
    QVERIFY(!ok);
    QCOMPARE(runtimeName(QStringLiteral("lmstudio")), QStringLiteral("LM Studio"));
    // An unknown id is shown as it is.
    QCOMPARE(runtimeName(QStringLiteral("other")), QStringLiteral("other"));

    LoopbackRuntimes detector;
    QCOMPARE(detector.runtimeIds(), (QStringList{"ollama", "lmstudio"}));
    // Connected before the first detect(), so that a signal sent from inside the call would be
    // caught by the isEmpty() check below.
    QSignalSpy spy(&detector, &LocalDetector::finished);

    // Neither server runs.
    detector.setPortsForTest(closedPort(), closedPort());
    detector.detect();
    QVERIFY(spy.isEmpty());
    QVERIFY(spy.wait(5000));
    // Finding nothing is still announced, with an empty list, so whoever waits for the search
    // learns that it has ended.
    QVERIFY(spy.takeFirst().at(0).value<QList<LocalModel>>().isEmpty());

    ServiceStub ollama;
    ollama.set("/api/tags", {200, R"({"models":[{"name":"llama4:8b"}]})"});
    ServiceStub lmStudio;
    lmStudio.set("/v1/models", {200, R"({"data":[{"id":"gemma-4"}]})"});

    // Only LM Studio.
    detector.setPortsForTest(closedPort(), lmStudio.port());
    detector.detect();
    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.takeFirst().at(0).value<QList<LocalModel>>(), (QList<LocalModel>{{"lmstudio", "gemma-4"}}));

    // Both, Ollama first; a second search overtakes the first, which ends silently.
    detector.setPortsForTest(ollama.port(), lmStudio.port());
    detector.detect();
    detector.detect();
    QVERIFY(spy.wait(5000));
    // Every reply of both searches has finished: the first one stayed silent.
    QVERIFY(QTest::qWaitFor([&] { return detector.findChildren<QNetworkReply*>().isEmpty(); }, 5000));
    // Delivers whatever the last replies left in the queue before the signals are counted.
    QCoreApplication::processEvents();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.takeFirst().at(0).value<QList<LocalModel>>(),
             (QList<LocalModel>{{"ollama", "llama4:8b"}, {"lmstudio", "gemma-4"}}));
    QCOMPARE(ollama.requests.last().headers.value("accept"), QByteArray("application/json"));

    // Another status contributes nothing.
    ollama.set("/api/tags", {500, R"({"models":[{"name":"llama4:8b"}]})"});
    detector.detect();
    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.takeFirst().at(0).value<QList<LocalModel>>(), (QList<LocalModel>{{"lmstudio", "gemma-4"}}));
}

void TestAiServices::whisperFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // A model is known by its first four bytes together with the ending ".bin". Each file here
    // varies one of these: longer content, a name in capitals, another ending, other bytes, too
    // few bytes, and a folder with a matching name.
    write(QStringLiteral("ggml-small.bin"), QByteArray("lmgg") + QByteArray(16, '\0'));
    write(QStringLiteral("GGML-BASE.BIN"), QByteArray("lmgg"));
    write(QStringLiteral("other.gguf"), QByteArray("lmgg"));
    write(QStringLiteral("notes.bin"), QByteArray("these are notes"));
    write(QStringLiteral("short.bin"), QByteArray("lmg"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.bin")));
    QVERIFY(WhisperFiles::isGgmlModel(dir.filePath(QStringLiteral("GGML-BASE.BIN"))));
    // Three bytes are too few to compare; this file and a missing one both count as no model,
    // without an error.
    QVERIFY(!WhisperFiles::isGgmlModel(dir.filePath(QStringLiteral("short.bin"))));
    QVERIFY(!WhisperFiles::isGgmlModel(dir.filePath(QStringLiteral("missing.bin"))));

    WhisperFiles detector;
    QVERIFY(detector.usesFolder());
    QCOMPARE(detector.folders(), QStringList{WhisperFiles::modelsFolder()});
    QVERIFY(WhisperFiles::modelsFolder().endsWith(QLatin1String("/models/whisper")));
    // The same folder written with a slash at its end must not be listed, and so searched, twice.
    detector.setFolder(WhisperFiles::modelsFolder() + QLatin1Char('/'));
    QCOMPARE(detector.folders().size(), 1);
    detector.setFolder(dir.path());
    // The standard folder stays in the list and comes first; the chosen one is added to it, not
    // put in its place.
    QCOMPARE(detector.folders(), (QStringList{WhisperFiles::modelsFolder(), dir.path()}));

    QSignalSpy spy(&detector, &LocalDetector::finished);
    detector.detect();
    // The folder search also reports after detect() has returned, so callers can treat it like the
    // network detectors.
    QVERIFY(spy.isEmpty());
    QVERIFY(spy.wait(2000));
    const QList<LocalModel> found = spy.takeFirst().at(0).value<QList<LocalModel>>();
    // Cleaned and made absolute in the same way as the expected results, so the comparison does
    // not hang on how the temporary path is spelled.
    const QString base = QDir::cleanPath(QDir(dir.path()).absolutePath());
    // Of the six entries only two qualify, and "GGML-BASE.BIN" comes first although it was written
    // second.
    QCOMPARE(found, (QList<LocalModel>{{"whispercpp", base + "/GGML-BASE.BIN"}, {"whispercpp", base + "/ggml-small.bin"}}));
}

void TestAiServices::silentSections()
{
    QObject owner;
    // These sections have no local runtimes, yet they get a real detector and not null. Callers
    // can connect and search in the same way everywhere and receive an empty list.
    for (Section s : {Section::Video, Section::Image, Section::Music}) {
        LocalDetector* d = makeLocalDetector(s, &owner);
        QVERIFY(!d->available());
        QVERIFY(d->runtimeIds().isEmpty());
        QSignalSpy spy(d, &LocalDetector::finished);
        d->detect();
        QVERIFY(spy.isEmpty());
        QVERIFY(spy.wait(2000));
        QVERIFY(spy.takeFirst().at(0).value<QList<LocalModel>>().isEmpty());
    }
    // The section picks the kind of search: text asks the servers on this machine, speech looks
    // for model files in folders.
    QVERIFY(qobject_cast<LoopbackRuntimes*>(makeLocalDetector(Section::Text, &owner)));
    QVERIFY(qobject_cast<WhisperFiles*>(makeLocalDetector(Section::Speech, &owner)));
}

// A core application without a GUI is enough, since these tests need only the event loop that
// delivers replies and signals.
QTEST_GUILESS_MAIN(TestAiServices)
#include "tst_aiservices.moc"
