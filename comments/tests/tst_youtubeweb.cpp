// The YouTube player in a real web engine, offscreen and off the network.
// The page's script against a stand-in of YouTube's IFrame Player API
// (the player's parameters, the ready sequence, held commands, seeks that
// keep a stopped player paused, the end of a video). The YouTube input end
// to end as the application wires it: without the terms consent nothing
// loads and the source waits; once the consent is given the same source
// starts, the page comes from the loopback page server, and with no network
// the player's script fails to load YouTube's API, which the input shows as
// the network error.
#include "comments/commentsarea.h"
#include "youtube/consent.h"
#include "youtube/youtubeoembed.h"
#include "youtube/youtubepage.h"
#include "youtube/youtubeplayerlink.h"
#include "comments/youtubesource.h"
#include "engine/engine.h"
#include "platform/web/webhost.h"
#include "sources/sourcekinds.h"

#include "youtube/tests/fakehttp.h"
#include "media/tests/loglines.h"
#include "sources/tests/production.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace tolv;
using tolv::test::FakeHttp;

namespace {

constexpr int kWait = 30000;
const QSize kOutput(1280, 720);
const QString kId = QStringLiteral("dQw4w9WgXcQ");

const bool kAreas = [] {
    installAreas({[](AreaContext& context) { return std::make_unique<comments::CommentsArea>(context); }});
    return true;
}();

// YouTube's IFrame Player API as far as the page uses it: every call is
// kept in window.__calls, the options in window.__options; the test moves
// the player's state and clock with window.__player.set(...).
const char* const kStandIn = R"JS(
window.__calls = [];
window.YT = { Player: function (id, options) {
  var self = this, state = -1, time = 0, duration = 0, muted = false, volume = 100;
  window.__player = self;
  window.__options = options;
  window.__element = id;
  ['playVideo', 'pauseVideo', 'stopVideo', 'seekTo', 'mute', 'unMute', 'setVolume', 'nextVideo',
   'previousVideo', 'setLoop', 'cuePlaylist', 'loadVideoById', 'cueVideoById'].forEach(function (name) {
    self[name] = function () {
      window.__calls.push([name].concat(Array.prototype.slice.call(arguments)));
      if (name === 'mute') muted = true;
      if (name === 'unMute') muted = false;
      if (name === 'setVolume') volume = arguments[0];
      if (name === 'seekTo') time = arguments[0];
    };
  });
  self.getPlayerState = function () { return state; };
  self.getCurrentTime = function () { return time; };
  self.getDuration = function () { return duration; };
  self.isMuted = function () { return muted; };
  self.getVolume = function () { return volume; };
  self.getVideoLoadedFraction = function () { return 0.25; };
  self.getPlaylistIndex = function () { return -1; };
  self.getPlaylist = function () { return []; };
  self.set = function (newState, newTime, newDuration) {
    time = newTime; duration = newDuration;
    if (newState !== state) { state = newState; options.events.onStateChange({ data: newState }); }
  };
  self.fireReady = function () { options.events.onReady({ target: self }); };
} };
)JS";

QUuid addInput(Engine& engine, const QString& value)
{
    const FunctionResult r = engine.dispatch(QStringLiteral("AddInput"), QString(), value);
    if (!r.ok)
        qWarning("AddInput %s: %s", qPrintable(value), qPrintable(r.message));
    return r.ok ? engine.lastAddedKey() : QUuid();
}

// The page's events as JSON objects.
struct Events {
    explicit Events(platform::WebHost* host) : spy(host, &platform::WebHost::messageReceived) {}

    QList<QJsonObject> all() const
    {
        QList<QJsonObject> out;
        for (const QList<QVariant>& args : spy) {
            const QJsonObject event = QJsonDocument::fromJson(args.at(0).toString().toUtf8()).object();
            if (event.contains(QLatin1String("zevoYouTube")))
                out << event;
        }
        return out;
    }
    QList<QJsonObject> named(const QString& name) const
    {
        QList<QJsonObject> out;
        for (const QJsonObject& event : all()) {
            if (event.value(QLatin1String("ev")).toString() == name)
                out << event;
        }
        return out;
    }

    QSignalSpy spy;
};

// Runs a script in the page and answers its result text.
QString evaluate(platform::WebHost* host, const QString& script)
{
    static int next = 0;
    const int id = ++next;
    QString result;
    bool done = false;
    const QMetaObject::Connection connection = QObject::connect(
        host, &platform::WebHost::scriptResult, host, [&](int answered, const QString& text, bool) {
            if (answered == id) {
                result = text;
                done = true;
            }
        });
    host->runScript(script, id);
    if (!QTest::qWaitFor([&] { return done; }, kWait))
        result = QStringLiteral("\"no answer\"");
    QObject::disconnect(connection);
    // The result comes as JSON text.
    const QJsonValue value = QJsonDocument::fromJson("[" + result.toUtf8() + "]").array().at(0);
    return value.isString() ? value.toString() : result;
}

QJsonArray calls(platform::WebHost* host)
{
    return QJsonDocument::fromJson(evaluate(host, QStringLiteral("JSON.stringify(window.__calls)")).toUtf8()).array();
}

bool called(const QJsonArray& list, const QJsonArray& call)
{
    return list.contains(call);
}

} // namespace

class YouTubeWebTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qunsetenv("ZEVO_YOUTUBE_PAGE_ORIGIN");
        QVERIFY(dir_.isValid());
        // Information requests never leave the machine.
        media::YouTubeOEmbed::setEndpoint(oembed_.base() + QStringLiteral("/oembed"));
        oembed_.set("/oembed", {"200 OK", "application/json", R"({"title":"Song","author_name":"Band"})", {}});
        test::keepLines();
    }

    void cleanupTestCase() { test::restoreLog(); }

    void pageScriptDrivesThePlayer()
    {
        const QString file = standInPage();
        QVERIFY(!file.isEmpty());

        std::unique_ptr<platform::WebHost> host(platform::createWebHost(nullptr));
        QVERIFY(host);
        Events events(host.get());
        QUrl address = QUrl::fromLocalFile(file);
        address.setQuery(QStringLiteral("v=%1&start=30&vol=80.4&mute=1&cc=1&cclang=ko&hl=ko&index=x&list=%2")
                             .arg(kId, QStringLiteral("bad!")));
        host->start(QSize(640, 360), address.toString(QUrl::FullyEncoded), QString());
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(host.get(), QStringLiteral("String(!!window.__player)")),
                                  QStringLiteral("true"), kWait);
        // A command before the player is ready is held until it is.
        host->postMessage(QStringLiteral("{\"cmd\":\"seek\",\"t\":12.5}"));
        evaluate(host.get(), QStringLiteral("window.__player.fireReady(); 1"));
        QTRY_COMPARE_WITH_TIMEOUT(events.named(QStringLiteral("ready")).size(), 1, kWait);

        const QJsonObject options = QJsonDocument::fromJson(
            evaluate(host.get(), QStringLiteral("JSON.stringify({o:window.__options,e:window.__element})")).toUtf8())
                                        .object();
        const QJsonObject vars = options.value("o").toObject().value("playerVars").toObject();
        QCOMPARE(options.value("e").toString(), QStringLiteral("player"));
        QCOMPARE(options.value("o").toObject().value("videoId").toString(), kId);
        for (const auto& [name, value] : QList<QPair<const char*, QJsonValue>>{
                 {"autoplay", 0}, {"controls", 0}, {"rel", 0}, {"playsinline", 1}, {"enablejsapi", 1},
                 {"iv_load_policy", 3}, {"disablekb", 1}, {"fs", 0}, {"start", 30}, {"mute", 1}, {"hl", "ko"},
                 {"cc_load_policy", 1}, {"cc_lang_pref", "ko"},
                 {"widget_referrer", "https://app.zevo.zevo/player/youtube/"}})
            QVERIFY2(vars.value(QLatin1String(name)) == value, name);
        QVERIFY(vars.contains("origin"));
        QVERIFY(!vars.contains("list")); // not a valid list id
        QVERIFY(!vars.contains("end"));

        const QJsonObject ready = events.named(QStringLiteral("ready")).first();
        QCOMPARE(ready.value("state").toInt(), -1);
        QCOMPARE(ready.value("volume").toInt(), 80);
        QCOMPARE(ready.value("muted").toBool(), true);
        QCOMPARE(ready.value("loaded").toDouble(), 0.25);
        QVERIFY(!ready.contains("index"));
        const QJsonArray first = calls(host.get());
        QCOMPARE(first.at(0).toArray(), (QJsonArray{"mute"}));
        QCOMPARE(first.at(1).toArray(), (QJsonArray{"setVolume", 80}));
        // The held seek, and a stopped player stays paused.
        QCOMPARE(first.at(2).toArray(), (QJsonArray{"seekTo", 12.5, true}));
        QCOMPARE(first.at(3).toArray(), (QJsonArray{"pauseVideo"}));

        // The player starting by itself after such a seek is paused again.
        evaluate(host.get(), QStringLiteral("window.__player.set(1, 12.5, 300); 1"));
        QTRY_VERIFY_WITH_TIMEOUT(calls(host.get()).size() == 5, kWait);
        QCOMPARE(calls(host.get()).at(4).toArray(), (QJsonArray{"pauseVideo"}));

        // Asked to play, it plays; the end of a single video is final.
        host->postMessage(QStringLiteral("{\"cmd\":\"play\"}"));
        host->postMessage(QStringLiteral("not json"));
        host->postMessage(QStringLiteral("{\"cmd\":\"load\",\"v\":\"short\"}"));
        host->postMessage(QStringLiteral("{\"cmd\":\"volume\",\"v\":140}"));
        QTRY_VERIFY_WITH_TIMEOUT(called(calls(host.get()), QJsonArray{"setVolume", 100}), kWait);
        const QJsonArray later = calls(host.get());
        QCOMPARE(later.at(5).toArray(), (QJsonArray{"playVideo"}));
        QCOMPARE(later.size(), 7); // the bad load did nothing
        evaluate(host.get(), QStringLiteral("window.__player.set(1, 20, 300); window.__player.set(0, 300, 300); 1"));
        QTRY_VERIFY_WITH_TIMEOUT(!events.named(QStringLiteral("state")).isEmpty()
                                     && events.named(QStringLiteral("state")).last().value("state").toInt() == 0,
                                 kWait);
        const QJsonObject end = events.named(QStringLiteral("state")).last();
        QCOMPARE(end.value("final").toBool(), true);
        QCOMPARE(end.value("duration").toDouble(), 300.0);

        // A new video replaces the shown one in the same player.
        host->postMessage(QStringLiteral("{\"cmd\":\"load\",\"v\":\"abcdefghijk\",\"start\":5,\"end\":3,\"play\":true}"));
        QTRY_VERIFY_WITH_TIMEOUT(called(calls(host.get()),
                                        QJsonArray{"loadVideoById", QJsonObject{{"videoId", "abcdefghijk"},
                                                                                {"startSeconds", 5}}}),
                                 kWait);
    }

    // The YouTube player kind beside the kinds of sources/, as the
    // application installs them, and the manager synced to them.
    static void withYouTubeKind(test::Production& p)
    {
        media::installSourceKinds(media::standardSourceKinds() << youtube::youTubeSourceKind());
        p.sources.sync();
    }

    void inputWaitsForConsentThenPlays()
    {
        youtubeconsent::withdraw();
        test::Production p(kOutput);
        withYouTubeKind(p);
        const QUuid key = addInput(p.engine, QStringLiteral("YouTube|%1|Title=Clip").arg(kId));
        QVERIFY(!key.isNull());
        auto* source = qobject_cast<youtube::YouTubeSource*>(p.sources.source(key));
        QVERIFY(source);
        QVERIFY(source->waitingForConsent());
        QVERIFY(!source->link());
        QCOMPARE(p.engine.input(key)->mediaError,
                 QStringLiteral("YouTube 약관 동의가 필요합니다 (입력 추가 > YouTube)"));
        const QString started = QStringLiteral("YouTube input %1: %2 (page ").arg(key.toString(QUuid::WithoutBraces), kId);
        // A second start without consent waits as before.
        source->startYouTube(*p.engine.input(key));
        QVERIFY(test::linesWith(started).isEmpty());

        youtubeconsent::accept();
        QCOMPARE(p.sources.source(key), source);
        QVERIFY(!source->waitingForConsent());
        QVERIFY(source->link());
        QCOMPARE(test::linesWith(started).size(), 1);
        const QString base = media::youtubepage::localPageBase();
        QVERIFY(test::linesWith(started).first().endsWith(base + QLatin1Char(')')));
        QCOMPARE(test::linesWith(QStringLiteral("YouTube page server: ") + base).size(), 1);

        // No network: the player's script cannot load YouTube's API.
        QTRY_VERIFY_WITH_TIMEOUT(!test::linesWith(QStringLiteral("player error -1 iframe_api")).isEmpty(), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(p.engine.input(key)->mediaError, media::YouTubePlayerLink::errorText(-1), kWait);
        QCOMPARE(p.engine.input(key)->youtube.status.error, -1);
        QVERIFY(!test::linesWith(QStringLiteral("player error -1 iframe_api")).isEmpty());
        QVERIFY(oembed_.paths.isEmpty()); // the title was given

        // List entries without a title get theirs, one request per video id.
        youtube::Entry a;
        a.videoId = QStringLiteral("aaaaaaaaaaa");
        youtube::Entry b;
        b.videoId = QStringLiteral("bbbbbbbbbbb");
        youtube::Entry named = b;
        named.videoId = QStringLiteral("ccccccccccc");
        named.title = QStringLiteral("Named");
        p.engine.mutableInput(key)->youtube.entries = {a, b, a, named};
        p.engine.changed(true);
        const auto titled = [&] {
            for (const youtube::Entry& entry : p.engine.input(key)->youtube.entries) {
                if (entry.title.isEmpty())
                    return false;
            }
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(titled(), kWait);
        p.engine.changed(true);
        QCOMPARE(oembed_.paths.size(), 2);
        QVERIFY(oembed_.paths.at(0).contains("%3Daaaaaaaaaaa&"));
        QVERIFY(oembed_.paths.at(1).contains("%3Dbbbbbbbbbbb&"));
        QCOMPARE(p.engine.input(key)->youtube.entries.at(2).title, QStringLiteral("Song"));
        QCOMPARE(p.engine.input(key)->youtube.entries.at(3).title, QStringLiteral("Named"));
        youtubeconsent::withdraw();
    }

    // An error of a page before is gone once a page whose player reports
    // none has loaded: the first page's player error (no network), or a
    // page that did not load after it. The first page's own error stays
    // after that page loaded (inputWaitsForConsentThenPlays).
    void aLaterPageClearsAnEarlierError_data()
    {
        QTest::addColumn<bool>("failedLoadBetween");
        QTest::newRow("the first page's player error") << false;
        QTest::newRow("a page that did not load") << true;
    }
    void aLaterPageClearsAnEarlierError()
    {
        QFETCH(bool, failedLoadBetween);
        const QString file = standInPage();
        QVERIFY(!file.isEmpty());
        youtubeconsent::accept();
        test::Production p(kOutput);
        withYouTubeKind(p);
        const QUuid key = addInput(p.engine, QStringLiteral("YouTube|%1|Title=Clip").arg(kId));
        auto* source = qobject_cast<youtube::YouTubeSource*>(p.sources.source(key));
        QVERIFY(source && source->link() && source->host());
        platform::WebHost* host = source->host();
        QSignalSpy loaded(host, &platform::WebHost::loadFinished);
        QTRY_COMPARE_WITH_TIMEOUT(p.engine.input(key)->mediaError, media::YouTubePlayerLink::errorText(-1), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, kWait);
        QCOMPARE(p.engine.input(key)->mediaError, media::YouTubePlayerLink::errorText(-1));
        QCOMPARE(p.engine.input(key)->youtube.status.error, -1);

        if (failedLoadBetween) {
            const QString notLoaded = QStringLiteral("YouTube input %1: the player page did not load")
                                          .arg(key.toString(QUuid::WithoutBraces));
            const int before = test::linesWith(notLoaded).size();
            host->navigate(QStringLiteral("http://example.invalid/"));
            QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 2, kWait);
            QCOMPARE(loaded.last().at(0).toBool(), false);
            QCOMPARE(test::linesWith(notLoaded).size(), before + 1);
            QCOMPARE(p.engine.input(key)->youtube.status.error, -1);
        }

        // A player page whose player loads and reports no error.
        const int loads = loaded.size();
        QUrl address = QUrl::fromLocalFile(file);
        address.setQuery(QStringLiteral("v=") + kId);
        host->navigate(address.toString(QUrl::FullyEncoded));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), loads + 1, kWait);
        QCOMPARE(loaded.last().at(0).toBool(), true);
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(host, QStringLiteral("String(!!window.__player)")), QStringLiteral("true"),
                                  kWait);
        QCOMPARE(p.engine.input(key)->mediaError, QString());
        QCOMPARE(p.engine.input(key)->youtube.status.error, 0);
        youtubeconsent::withdraw();
    }

    void playerSettingsRebuildTheSource()
    {
        youtubeconsent::accept();
        test::Production p(kOutput);
        withYouTubeKind(p);
        const QUuid key = addInput(p.engine, QStringLiteral("YouTube|%1|Title=Clip").arg(kId));
        QPointer<media::MediaSource> first = p.sources.source(key);
        QVERIFY(first);
        const QString signature = first->property("tolvSource").toString();
        QVERIFY2(signature.endsWith(QLatin1Char('|') + youtube::sourceSignature(p.engine.input(key)->youtube)),
                 qPrintable(signature));

        // Volume, mute and the title reach the running player.
        p.engine.mutableInput(key)->youtube.playerVolume = 20;
        p.engine.mutableInput(key)->youtube.playerMuted = true;
        p.engine.inputsDirty();
        QCOMPARE(p.sources.source(key), first.data());

        // Captions need a new page: a new source.
        p.engine.mutableInput(key)->youtube.captions = true;
        p.engine.inputsDirty();
        QVERIFY(!first);
        QVERIFY(qobject_cast<youtube::YouTubeSource*>(p.sources.source(key)));
        QCOMPARE(p.sources.source(key)->property("tolvSource").toString(),
                 extras::sourceSignature(*p.engine.input(key)));
        youtubeconsent::withdraw();
    }

private:
    // The player page with the stand-in of YouTube's API in it, as a file;
    // empty when it cannot be written.
    QString standInPage()
    {
        QString page = media::youtubepage::pageHtml();
        if (!page.contains(QLatin1String("<!--ZEVO_ANONYMOUS-->")))
            return QString();
        page.replace(QLatin1String("<!--ZEVO_ANONYMOUS-->"),
                     QStringLiteral("<script>") + QLatin1String(kStandIn) + QStringLiteral("</script>"));
        QFile file(dir_.filePath(QStringLiteral("player.html")));
        if (!file.open(QIODevice::WriteOnly) || file.write(page.toUtf8()) < 0)
            return QString();
        return file.fileName();
    }

    QTemporaryDir dir_;
    FakeHttp oembed_;
};

int main(int argc, char** argv)
{
    platform::prepareWebHosts();
    QApplication app(argc, argv);
    YouTubeWebTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_youtubeweb.moc"
