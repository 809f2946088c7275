// The YouTube add-input pages offscreen with real keys and clicks, against a
// loopback fake of the oEmbed service that answers per video id: the video
// page's look-up timing and request count, the start a link carries, the
// consent gate, the time checks, the failure texts and colours, load and
// changesFrom (also run through a real engine); the list page's adding,
// ordering, one-at-a-time look-ups, consent, load and changesFrom; and the
// values both pages build, accepted by AddInput.
#include "comments/commentsarea.h"
#include "comments/tests/chatrig.h"
#include "youtube/consent.h"
#include "youtube/youtubearea.h"
#include "youtube/youtubelink.h"
#include "youtube/youtubeoembed.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "ui/youtube/youtubeterms.h"
#include "ui/youtube/youtubeform.h"
#include "ui/youtube/youtubelistform.h"
#include "ui/youtube/youtubeui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

using namespace tolv;
using media::YouTubeOEmbed;
using ui::YouTubeForm;
using ui::YouTubeListForm;
using Pairs = QList<QPair<QString, QString>>;

// Declared at file scope, since the macro does not work inside a namespace. failedLookUps passes
// its Reply through a data column, which stores it as a QVariant.
Q_DECLARE_METATYPE(Pairs)
Q_DECLARE_METATYPE(tolv::test::FakeHttp::Reply)

namespace {

// Three video ids of 11 characters. init gives kA the short answer "T" by "A"; the others get a
// title and author made from the id unless a test sets a reply.
const QString kA = QStringLiteral("dQw4w9WgXcQ");
const QString kB = QStringLiteral("9bZkp7q19f0");
const QString kC = QStringLiteral("kJQP7kiw5Fk");
const QString kPlaylist = QStringLiteral("https://www.youtube.com/playlist?list=PLabcdefgh12");
// Compared with the label's whole style sheet as text, so even a changed blank or letter case in a
// page fails these tests.
const QString kRed = QStringLiteral("color: #b3261e;");
const QString kAmber = QStringLiteral("color: #8a5a00;");
const QString kGreen = QStringLiteral("color: #1e7b34;");
const QString kGrey = QStringLiteral("color: #5f6870;");
// Shown by both the video page and the list page while consent is missing.
const QString kConsentWait = QStringLiteral("아래 YouTube 약관에 동의하면 제목을 확인합니다.");
const QString kProperty = QStringLiteral("SetYouTubeProperty");

// Hands over factories and not finished areas, since several tests build an Engine of their own.
void installTestAreas()
{
    installAreas({[](AreaContext& context) -> std::unique_ptr<Area> {
                      return std::make_unique<comments::CommentsArea>(context);
                  },
                  [](AreaContext& context) -> std::unique_ptr<Area> {
                      return std::make_unique<youtube::YouTubeArea>(context);
                  }});
}

// The tail carries a query such as "?t=90", a start of 90 seconds.
QString shortLink(const QString& id, const QString& tail = QString())
{
    return QStringLiteral("https://youtu.be/") + id + tail;
}

// The list page turns a bare id into exactly this form, which sameVideoTwice checks.
QString watch(const QString& id)
{
    return QStringLiteral("https://www.youtube.com/watch?v=") + id;
}

// The two fields of an oEmbed answer that the pages show as title and channel.
test::FakeHttp::Reply answer(const QString& title, const QString& author)
{
    return test::json({{"title", title}, {"author_name", author}});
}

// The line is the code with its reason, such as "404 Not Found". The body is an empty object, so a
// page can tell the failure from the status alone.
test::FakeHttp::Reply status(const QByteArray& line)
{
    return {line, "application/json", "{}", {}};
}

// Ticks the terms box with a real key press.
void tickTerms(ui::YouTubeTermsPanel* panel)
{
    // Space toggles the box, so the callers withdraw consent first; on a ticked box the same key
    // would take the consent back.
    panel->box()->setFocus();
    QTest::keyClick(panel->box(), Qt::Key_Space);
}

// Clicks a check box or radio button on its indicator.
void tick(QAbstractButton* button)
{
    // Near the left edge at half height. The middle of a wide button can lie beyond its label,
    // where a click does not toggle it.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// Waits for the page's look-up timer to fire.
bool timerFires(YouTubeForm& form)
{
    // An idle timer fails at once and does not use up the 3 seconds; the page's own interval is
    // 400 ms.
    if (!form.lookUpTimer()->isActive())
        return false;
    QSignalSpy fired(form.lookUpTimer(), &QTimer::timeout);
    return fired.wait(3000);
}

// Waits for the next answer of a page's fetcher.
template <class Form> bool answered(Form& form)
{
    // The pages make their fetcher as a child with the first look-up, so finding none means that
    // nothing was asked. The word template is needed because the type of form depends on the
    // parameter.
    auto* fetcher = form.template findChild<YouTubeOEmbed*>();
    if (!fetcher)
        return false;
    // Counts from here on, so call it right after the request went out: an answer that came in
    // earlier is not seen.
    QSignalSpy finished(fetcher, &YouTubeOEmbed::finished);
    return finished.wait(5000);
}

// The form's pairs as "Function=value" lines.
QStringList lines(const Pairs& pairs)
{
    // A function without a value keeps its "=": the pair of LoopOn and an empty text becomes
    // "LoopOn=".
    QStringList out;
    for (const auto& [function, value] : pairs)
        out << function + QLatin1Char('=') + value;
    return out;
}

// Runs each pair on the input through the engine; the failures' messages.
QStringList apply(Engine& engine, const QUuid& key, const Pairs& pairs)
{
    // Runs the pairs strictly in their order, which matters for Start and End, and goes on after a
    // failure, so that a failed comparison lists all the refused calls. An empty list means that
    // each was accepted.
    QStringList failures;
    for (const auto& [function, value] : pairs) {
        const FunctionResult result =
            engine.dispatch(function, key.toString(QUuid::WithoutBraces), value);
        if (!result.ok)
            failures << function + QLatin1Char(' ') + value + QStringLiteral(": ") + result.message;
    }
    return failures;
}

// The ids come from the link, but start and end only from the arguments: a "?t=90" in the url
// alone leaves the start at 0.
InputItem youtubeInput(const QString& url, qint32 start = 0, qint32 end = 0)
{
    InputItem input;
    input.type = InputType::YouTube;
    const youtube::Link link = youtube::parseLink(url);
    input.youtube.url = url;
    input.youtube.videoId = link.videoId;
    input.youtube.list = link.list;
    input.youtube.start = start;
    input.youtube.end = end;
    return input;
}

// A list entry as an input stores it. Without a title the row falls back to "YouTube" and the id.
youtube::Entry entry(const QString& id, const QString& title = QString(), const QString& author = QString())
{
    youtube::Entry made;
    made.url = watch(id);
    made.videoId = id;
    made.title = title;
    made.author = author;
    return made;
}

} // namespace

// Each test builds its own page and, where needed, its own engine. They share the fake service,
// its replies and the stored consent, which init puts back before each test and each data row.
class YouTubeFormsTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    // The video page.
    void typedLinkSendsOneLookUp();
    void linkStartFillsTheStart_data();
    void linkStartFillsTheStart();
    void playlistTitle();
    void consentGatesTheLookUp();
    void timeFields_data();
    void timeFields();
    void failedLookUps_data();
    void failedLookUps();
    void brokenLinkLooksUpAgain();
    void answerForAnOldLinkIsDropped();
    void loadSendsNothing_data();
    void loadSendsNothing();
    void changesFrom_data();
    void changesFrom();
    void changesRunThroughTheEngine();
    void valueMakesAnInput();

    // The list page.
    void pastedLines();
    void sameVideoTwice();
    void returnInTheLinkEdit();
    void moveAtTheEdges_data();
    void moveAtTheEdges();
    void dropRenumbers();
    void listConsentGate();
    void listFailuresAreMarked();
    void startInARow();
    void loadedEntries();
    void listChangesFrom();
    void listValueMakesAnInput();
    void factories();

private:
    // Requests the fake received, as the ids asked about.
    QStringList asked() const;

    // Must live as long as the tests do: the folder is deleted with this object.
    QTemporaryDir home_;
    test::FakeHttp oembed_;
    // Keyed by video id, or by list id for a link without a video. An id that is not in it gets
    // the made-up answer.
    QHash<QString, test::FakeHttp::Reply> replies_;
    // The path part of the current test's service address: "/oembed1" for the first, "/oembed2"
    // for the next.
    QByteArray endpoint_;
    // Counts the calls of init, so each data row raises it too.
    int tests_ = 0;
};

void YouTubeFormsTest::initTestCase()
{
    // A failure here keeps all the tests from running, so none of them works without its own
    // folder.
    QVERIFY(home_.isValid());
    test::keepToHome(home_);
    // Answers by the id of the asked link: the reply set for it, else a
    // title and author named after it.
    oembed_.responder = [this](const QByteArray& target, test::FakeHttp::Reply* reply) {
        // The asked link sits percent-encoded in the url parameter. The target is read as a URL
        // first and the parameter decoded in full, since parseLink expects the plain link.
        const QUrlQuery query(QUrl::fromEncoded(target).query());
        const youtube::Link link = youtube::parseLink(query.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded));
        const QString id = link.videoId.isEmpty() ? link.list : link.videoId;
        *reply = replies_.value(id, answer(QStringLiteral("Title ") + id, QStringLiteral("Author ") + id));
        return true;
    };
}

void YouTubeFormsTest::init()
{
    QSettings().clear();
    // Tests start with consent given; those about the gate, and those that want no look-ups at
    // all, withdraw it themselves.
    youtubeconsent::accept();
    // Emptied so that a failure one test sets for an id does not answer the next test's request.
    replies_.clear();
    replies_.insert(kA, answer(QStringLiteral("T"), QStringLiteral("A")));
    // A path of its own for each test: a request a finished test's page
    // sent late never counts for the next one.
    endpoint_ = "/oembed" + QByteArray::number(++tests_);
    // Set on the class and not on one fetcher, so it must be in place before a page sends its
    // first request.
    YouTubeOEmbed::setEndpoint(oembed_.base() + QString::fromLatin1(endpoint_));
}

void YouTubeFormsTest::cleanupTestCase()
{
    // The setting outlives this object, and other tests run in the same program, so the fake's
    // address must not stay behind.
    YouTubeOEmbed::setEndpoint(QString());
}

QStringList YouTubeFormsTest::asked() const
{
    QStringList ids;
    for (const QByteArray& target : oembed_.paths) {
        // The "?" belongs to the comparison: "/oembed1" is also the beginning of "/oembed12", and
        // without it the first test would count the requests of the twelfth.
        if (!target.startsWith(endpoint_ + '?'))
            continue;
        const QUrlQuery query(QUrl::fromEncoded(target).query());
        // Listed in order of arrival and with repeats. A playlist look-up would show up as an
        // empty id.
        ids << youtube::parseLink(query.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded)).videoId;
    }
    return ids;
}

// --- the video page ---

void YouTubeFormsTest::typedLinkSendsOneLookUp()
{
    YouTubeForm form(nullptr, false);
    form.show();
    // The untouched page shows a grey example, a placeholder for the picture and no value to add.
    QCOMPARE(form.statusLabel()->styleSheet(), kGrey);
    QVERIFY(form.statusText().startsWith(QStringLiteral("예: ")));
    QCOMPARE(form.thumbnailLabel()->text(), QStringLiteral("YouTube"));
    QVERIFY(form.addInputValue().isEmpty());

    QSignalSpy changed(&form, &ui::InputForm::changed);
    QTest::keyClicks(form.linkEdit(), shortLink(kA, QStringLiteral("?t=90")));
    // 33 characters are typed. More than 10 signals show that changes are reported while typing,
    // without tying the test to an exact count.
    QVERIFY(changed.size() > 10);
    QCOMPARE(form.lookUpTimer()->interval(), 400);
    QCOMPARE(form.titleLabel()->text(), QStringLiteral("YouTube ") + kA);
    QCOMPARE(form.statusText(), QStringLiteral("YouTube에서 제목을 확인하는 중…"));
    // The title label already shows the id, but nothing may go out before the timer fires, or
    // typing would send requests for links that are still being written.
    QVERIFY(asked().isEmpty());

    QVERIFY(timerFires(form));
    QVERIFY(answered(form));
    // One request for all the keys typed.
    QCOMPARE(asked(), QStringList{kA});
    QVERIFY(!form.lookUpTimer()->isActive());
    // The "?t=90" of the link, shown as minutes and seconds: 90 is 1 x 60 + 30.
    QCOMPARE(form.startEdit()->text(), QStringLiteral("1:30"));
    QCOMPARE(form.titleLabel()->text(), QStringLiteral("T"));
    QCOMPARE(form.channelLabel()->text(), QStringLiteral("채널: A"));
    QCOMPARE(form.statusText(), QStringLiteral("추가할 수 있습니다."));
    QCOMPARE(form.statusLabel()->styleSheet(), kGreen);
    // The link stays as typed, with its own start. Start is given in seconds although the field
    // shows 1:30, and the title comes last.
    QCOMPARE(form.addInputValue(),
             QStringLiteral("YouTube|https://youtu.be/dQw4w9WgXcQ?t=90|Start=90|Author=A|AutoPlay=True|AutoPause=True"
                            "|Title=T"));
    // Only the beginning is compared, so the version after the slash may change freely.
    QVERIFY(oembed_.lastHead(endpoint_).contains("User-Agent: ZEVO/"));

    // The paste button puts the clipboard's trimmed text in; a live link
    // says so once its answer is there.
    QGuiApplication::clipboard()->setText(QStringLiteral("  https://www.youtube.com/live/") + kB + QStringLiteral("\n"));
    QTest::mouseClick(form.pasteButton(), Qt::LeftButton);
    QCOMPARE(form.linkEdit()->text(), QStringLiteral("https://www.youtube.com/live/") + kB);
    QVERIFY(timerFires(form));
    QVERIFY(answered(form));
    // The list goes on from the first link, since both requests went to this test's path.
    QCOMPARE(asked(), (QStringList{kA, kB}));
    // The fake's answer for kB is an ordinary one, so the live text can only come from the
    // "/live/" form of the link.
    QCOMPARE(form.statusText(), QStringLiteral("라이브 링크입니다. 방송 중일 때 재생됩니다."));
    QVERIFY(form.options().liveHint);
}

// The start in a link fills the field only on a page where nobody typed a start and no input was
// loaded. The link itself carries 90 seconds in each row.
void YouTubeFormsTest::linkStartFillsTheStart_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fresh page") << "" << "1:30";
    QTest::newRow("start edited") << "edit" << "45";
    QTest::newRow("input loaded") << "load" << "0:10";
}

void YouTubeFormsTest::linkStartFillsTheStart()
{
    QFETCH(QString, before);
    QFETCH(QString, expected);
    YouTubeForm form(nullptr, false);
    form.show();
    // Typed and not set: QLineEdit emits textEdited for a user's keys but not for setText.
    if (before == QLatin1String("edit"))
        QTest::keyClicks(form.startEdit(), QStringLiteral("45"));
    // The loaded start of 10 seconds is shown as "0:10" and must survive the new link.
    if (before == QLatin1String("load"))
        form.load(youtubeInput(watch(kB), 10));
    // Set in one go, which is enough here: the start is expected at once, without waiting for a
    // look-up.
    form.linkEdit()->setText(shortLink(kA, QStringLiteral("?t=90")));
    QCOMPARE(form.startEdit()->text(), expected);
}

void YouTubeFormsTest::playlistTitle()
{
    YouTubeForm form(nullptr, false);
    // The page is never shown and no answer is awaited, so what follows rests on the link alone.
    form.setValue(kPlaylist);
    QCOMPARE(form.linkEdit()->text(), kPlaylist);
    QCOMPARE(form.titleLabel()->text(), QStringLiteral("재생목록 PLabcdefgh12"));
    QCOMPARE(form.options().list, QStringLiteral("PLabcdefgh12"));
    // A pure playlist link has a list id and no video id; the title label falls back to the list
    // id.
    QVERIFY(form.options().videoId.isEmpty());
    // No title field: a playlist can be added before anything is known about it.
    QCOMPARE(form.addInputValue(), QStringLiteral("YouTube|") + kPlaylist + QStringLiteral("|AutoPlay=True|AutoPause=True"));
}

void YouTubeFormsTest::consentGatesTheLookUp()
{
    youtubeconsent::withdraw();
    YouTubeForm form(nullptr, false);
    form.show();
    QTest::keyClicks(form.linkEdit(), shortLink(kA));
    // The link is complete, but without consent the page gives no value.
    QVERIFY(form.addInputValue().isEmpty());
    // The timer runs without consent too. When it fires, the page shows the consent text in place
    // of sending a request.
    QVERIFY(timerFires(form));
    QCOMPARE(form.statusText(), kConsentWait);
    QCOMPARE(form.statusLabel()->styleSheet(), kAmber);
    // Stronger than an empty asked(): without a fetcher no request can be on its way either.
    QVERIFY(!form.findChild<YouTubeOEmbed*>());
    // The page does not keep trying; only the consent starts the timer again.
    QVERIFY(!form.lookUpTimer()->isActive());

    QSignalSpy changed(&form, &ui::InputForm::changed);
    tickTerms(form.termsPanel());
    QVERIFY(youtubeconsent::accepted());
    QVERIFY(changed.size() >= 1);
    // The value is there as soon as the box is ticked, before the title is known.
    QVERIFY(!form.addInputValue().isEmpty());
    // Ticking the box only starts the timer, and the request follows when it fires.
    QVERIFY(asked().isEmpty());
    QVERIFY(form.lookUpTimer()->isActive());
    QVERIFY(timerFires(form));
    QVERIFY(answered(form));
    QCOMPARE(asked(), QStringList{kA});
    QVERIFY(form.addInputValue().endsWith(QStringLiteral("|Title=T")));

    // Consent again after the answer asks nothing more.
    youtubeconsent::withdraw();
    tickTerms(form.termsPanel());
    // The answer for this link is already there, so the renewed consent has nothing to look up.
    QVERIFY(!form.lookUpTimer()->isActive());
}

void YouTubeFormsTest::timeFields_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("fields");  // between the link and the switches; "-" for no value

    QTest::newRow("both empty") << "" << "" << "";
    // The end has to lie after the start: 30 and 30 are refused just like 60 and 30 in the next
    // row.
    QTest::newRow("start and end equal") << "30" << "30" << "-";
    QTest::newRow("end before start") << "1:00" << "30" << "-";
    // An end of 0 means no end, so it is not taken as lying before the start, and the value leaves
    // End out.
    QTest::newRow("end 0 plays to the end") << "30" << "0" << "|Start=30";
    // 1m30s is 60 + 30 = 90 seconds and 2:00 is 120; the value carries plain seconds.
    QTest::newRow("formats") << "1m30s" << "2:00" << "|Start=90|End=120";
    // Blanks around the number do not matter, and an empty start writes no Start field.
    QTest::newRow("end only") << "" << " 45 " << "|End=45";
    // When adding, a text that is no time blocks the value. In changesFrom an unreadable start
    // counts as 0.
    QTest::newRow("start is no time") << "abc" << "" << "-";
    QTest::newRow("end is no time") << "" << "1:x" << "-";
}

void YouTubeFormsTest::timeFields()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, fields);
    YouTubeForm form(nullptr, false);
    form.show();
    // This link carries no start of its own, so the fields hold only what the row types into them.
    form.linkEdit()->setText(shortLink(kA));
    QTest::keyClicks(form.startEdit(), start);
    QTest::keyClicks(form.endEdit(), end);
    // The "formats" row expects the link, then "|Start=90|End=120", then the two switches. A "-"
    // becomes an empty text, that is, no value at all.
    const QString expected = fields == QLatin1String("-")
                                 ? QString()
                                 : shortLink(kA).prepend(QStringLiteral("YouTube|")) + fields
                                       + QStringLiteral("|AutoPlay=True|AutoPause=True");
    QCOMPARE(form.addInputValue(), expected);
}

void YouTubeFormsTest::failedLookUps_data()
{
    QTest::addColumn<test::FakeHttp::Reply>("reply");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("colour");

    // Red marks an answer that says the video will not play or does not exist; amber marks the
    // cases in which it may still work.
    QTest::newRow("embedding disabled") << status("401 Unauthorized")
                                        << "이 영상은 소유자가 퍼가기를 막아 ZEVO에서 재생되지 않습니다." << kRed;
    QTest::newRow("not found") << status("404 Not Found")
                               << "영상을 찾을 수 없습니다. 삭제되었거나 비공개이거나 주소가 틀렸습니다." << kRed;
    QTest::newRow("forbidden") << status("403 Forbidden")
                               << "YouTube가 이 영상의 정보를 주지 않습니다(비공개 또는 제한). 재생되지 않을 수 있습니다."
                               << kAmber;
    // With drop set the fake sends no reply. That has to end in the same text as a 500, since
    // neither says anything about the video.
    test::FakeHttp::Reply none;
    none.drop = true;
    QTest::newRow("no answer") << none << "제목을 가져오지 못했습니다(네트워크). 그래도 추가할 수 있습니다." << kAmber;
    QTest::newRow("server error") << status("500 Internal Server Error")
                                  << "제목을 가져오지 못했습니다(네트워크). 그래도 추가할 수 있습니다." << kAmber;
}

void YouTubeFormsTest::failedLookUps()
{
    QFETCH(test::FakeHttp::Reply, reply);
    QFETCH(QString, text);
    QFETCH(QString, colour);
    // Filed under kB, because its id is the one in the link below.
    replies_.insert(kB, reply);
    YouTubeForm form(nullptr, false);
    form.show();
    form.linkEdit()->setText(watch(kB));
    QVERIFY(timerFires(form));
    QVERIFY(answered(form));
    QCOMPARE(form.statusText(), text);
    QCOMPARE(form.statusLabel()->styleSheet(), colour);
    // The id stays as the title, since no failure brings a better one.
    QCOMPARE(form.titleLabel()->text(), QStringLiteral("YouTube ") + kB);
    // The same value in each row: a failed look-up, even a red one, does not stop the user from
    // adding the video, it only leaves out title and author.
    QCOMPARE(form.addInputValue(), QStringLiteral("YouTube|") + watch(kB) + QStringLiteral("|AutoPlay=True|AutoPause=True"));
}

void YouTubeFormsTest::brokenLinkLooksUpAgain()
{
    YouTubeForm form(nullptr, false);
    form.show();
    QTest::keyClicks(form.linkEdit(), shortLink(kA));
    QVERIFY(timerFires(form));
    QVERIFY(answered(form));
    QCOMPARE(form.titleLabel()->text(), QStringLiteral("T"));

    // The x makes the id 12 characters long, so the text is no longer a video link.
    QTest::keyClick(form.linkEdit(), Qt::Key_X);
    QCOMPARE(form.statusText(), QStringLiteral("YouTube 영상·쇼츠·라이브·재생목록 링크가 아닙니다."));
    QCOMPARE(form.statusLabel()->styleSheet(), kRed);
    // The old title goes at once, so a broken link never stands beside the title of the video
    // before it.
    QVERIFY(form.titleLabel()->text().isEmpty());
    QVERIFY(form.addInputValue().isEmpty());

    QTest::keyClick(form.linkEdit(), Qt::Key_Backspace);
    QVERIFY(timerFires(form));
    QVERIFY(answered(form));
    // Asked twice: the video page does not reuse the earlier answer once the link was broken in
    // between. The list page asks once per id.
    QCOMPARE(asked(), (QStringList{kA, kA}));
    QVERIFY(form.addInputValue().endsWith(QStringLiteral("|Title=T")));
}

void YouTubeFormsTest::answerForAnOldLinkIsDropped()
{
    YouTubeForm form(nullptr, false);
    form.show();
    form.linkEdit()->setText(shortLink(kA));
    // Stopped and called by hand, so that the first request is surely on its way when the link
    // changes.
    form.lookUpTimer()->stop();
    form.lookUp();
    // Changed while the request for the first link runs.
    form.linkEdit()->setText(shortLink(kB));
    QVERIFY(answered(form));
    // The answer over loopback comes well before the 400 ms of the second link are over, so only
    // the first id was asked so far.
    QCOMPARE(asked(), QStringList{kA});
    // The late answer may reach neither the label nor the value, or the new video would be added
    // under the title of the old one.
    QCOMPARE(form.titleLabel()->text(), QStringLiteral("YouTube ") + kB);
    QVERIFY(!form.addInputValue().contains(QStringLiteral("Title=")));
    // Dropping the answer must not stop the look-up of the new link.
    QVERIFY(timerFires(form));
    QVERIFY(answered(form));
    QCOMPARE(form.titleLabel()->text(), QStringLiteral("Title ") + kB);
}

void YouTubeFormsTest::loadSendsNothing_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("shown");

    // The language box has 8 items of its own. A code that is not among them is shown as itself in
    // a ninth, so it is not lost; "KO" counts as such, because the comparison minds the case.
    QTest::newRow("one of the seven") << "ja" << 8 << "일본어";
    QTest::newRow("another code") << "pt-BR" << 9 << "pt-BR";
    QTest::newRow("case differs") << "KO" << 9 << "KO";
}

void YouTubeFormsTest::loadSendsNothing()
{
    QFETCH(QString, language);
    QFETCH(int, items);
    QFETCH(QString, shown);
    // 90 and 200 seconds, shown below as 1:30 and 3:20 (3 x 60 + 20).
    InputItem input = youtubeInput(watch(kA), 90, 200);
    input.youtube.videoTitle = QStringLiteral("Stored");
    input.youtube.author = QStringLiteral("Stored author");
    input.youtube.captions = true;
    input.youtube.captionsLanguage = language;
    input.youtube.height = 1080;
    input.youtube.playerMuted = true;
    input.loop = true;
    input.autoPause = false;

    YouTubeForm form(nullptr, true);
    form.show();
    QSignalSpy changed(&form, &ui::InputForm::changed);
    form.load(input);
    // Loading reports a change like typing does, although it asks nothing.
    QVERIFY(changed.size() >= 1);
    QCOMPARE(form.linkEdit()->text(), input.youtube.url);
    QCOMPARE(form.startEdit()->text(), QStringLiteral("1:30"));
    QCOMPARE(form.endEdit()->text(), QStringLiteral("3:20"));
    QCOMPARE(form.titleLabel()->text(), QStringLiteral("Stored"));
    QCOMPARE(form.channelLabel()->text(), QStringLiteral("Stored author"));
    // With a stored title there is nothing to wait for, so the status stays empty.
    QVERIFY(form.statusText().isEmpty());
    QVERIFY(form.loop());
    QVERIFY(form.autoPlay());
    QVERIFY(!form.autoPause());
    QVERIFY(form.playerOptions().size1080->isChecked());
    QVERIFY(form.playerOptions().mute->isChecked());
    QComboBox* box = form.playerOptions().language;
    QCOMPARE(box->count(), items);
    QCOMPARE(box->currentText(), shown);
    // The item's data keeps the stored code and the text is only for show: "ja" appears as "일본어".
    QCOMPARE(box->currentData().toString(), language);
    QVERIFY(box->isEnabled());
    // Neither a waiting timer nor a fetcher: opening the settings of an input contacts no service.
    QVERIFY(!form.lookUpTimer()->isActive());
    QVERIFY(!form.findChild<YouTubeOEmbed*>());
    // A page that was only loaded must give no pairs, or closing the settings untouched would
    // change the input.
    QVERIFY(form.changesFrom(input).isEmpty());

    // The same canonical link with a start keeps the stored title and asks
    // nothing; another video is looked up.
    form.linkEdit()->setText(shortLink(kA, QStringLiteral("?t=5")));
    QVERIFY(!form.lookUpTimer()->isActive());
    // The loaded start of 90 seconds stands against the 5 seconds in the new link.
    QCOMPARE(form.startEdit()->text(), QStringLiteral("1:30"));
    QVERIFY(form.addInputValue().endsWith(QStringLiteral("|Title=Stored")));
    form.linkEdit()->setText(shortLink(kB));
    QVERIFY(form.lookUpTimer()->isActive());
    QCOMPARE(form.titleLabel()->text(), QStringLiteral("YouTube ") + kB);
}

void YouTubeFormsTest::changesFrom_data()
{
    QTest::addColumn<qint32>("inputStart");
    QTest::addColumn<qint32>("inputEnd");
    QTest::addColumn<QString>("link");  // empty: the loaded one
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("expected");

    const QString moved = shortLink(kB, QStringLiteral("?t=30"));
    // The Url call brings the link's 30 seconds along. The field says 30 as well, so no Start call
    // is needed.
    QTest::newRow("new link with its own start") << 0 << 0 << moved << "30" << ""
                                                 << QStringList{kProperty + "=Url," + moved};
    // An empty start means 0, which differs from the 30 the link brings, so Start,0 has to follow
    // the Url call.
    QTest::newRow("new link, start kept at 0")
        << 0 << 0 << moved << "" << "" << QStringList{kProperty + "=Url," + moved, kProperty + "=Start,0"};
    // From 60-120 to 150-200. Sent first, the start of 150 would lie behind the old end of 120, so
    // the end moves first.
    QTest::newRow("later end first") << 60 << 120 << "" << "150" << "200"
                                     << QStringList{kProperty + "=End,200", kProperty + "=Start,150"};
    // The other way round, from 60-120 to 10-30: an end of 30 sent first would lie before the old
    // start of 60.
    QTest::newRow("earlier start first") << 60 << 120 << "" << "10" << "30"
                                         << QStringList{kProperty + "=Start,10", kProperty + "=End,30"};
    // 1:00 is the stored 60, so only the end differs. Nothing after the comma clears it.
    QTest::newRow("end cleared") << 60 << 120 << "" << "1:00" << "" << QStringList{kProperty + "=End,"};
    // An existing input has a start to change, so an unreadable one is sent as 0 and does not
    // block the other changes.
    QTest::newRow("start no time counts as 0")
        << 60 << 0 << "" << "soon" << "" << QStringList{kProperty + "=Start,0"};
    // Seconds are compared and not texts: "60" and "2:00" match the stored 60 and 120.
    QTest::newRow("nothing changed") << 60 << 120 << "" << "60" << "2:00" << QStringList{};
}

void YouTubeFormsTest::changesFrom()
{
    QFETCH(qint32, inputStart);
    QFETCH(qint32, inputEnd);
    QFETCH(QString, link);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QStringList, expected);
    const InputItem input = youtubeInput(watch(kA), inputStart, inputEnd);
    YouTubeForm form(nullptr, true);
    form.show();
    form.load(input);
    if (!link.isEmpty())
        form.linkEdit()->setText(link);
    // Both fields are set in each row, even to an empty text, since the load has already filled
    // them from the input.
    form.startEdit()->setText(start);
    form.endEdit()->setText(end);
    QCOMPARE(lines(form.changesFrom(input)), expected);
}

void YouTubeFormsTest::changesRunThroughTheEngine()
{
    Engine engine;
    // The title is given along, so the input is complete without a look-up.
    QVERIFY(engine.dispatch(QStringLiteral("AddInput"), QString(),
                            QStringLiteral("YouTube|%1|Start=60|End=120|Title=Old").arg(watch(kA)))
                .ok);
    const QUuid key = engine.lastAddedKey();
    const InputItem* input = engine.input(key);
    QVERIFY(input);
    QCOMPARE(input->youtube.start, 60);

    YouTubeForm form(nullptr, true);
    form.show();
    form.load(*input);
    form.startEdit()->setText(QStringLiteral("150"));
    form.endEdit()->setText(QStringLiteral("200"));
    tick(form.loopBox());
    tick(form.playerOptions().mute);
    tick(form.playerOptions().size1080);
    // Each tick toggles. Autoplay is on in the loaded input, so this one turns it off and gives
    // AutoPlayOff.
    tick(form.playerOptions().autoPlay);
    // Captions on and the second language together make one pair, Captions,ko. With the language
    // left alone listChangesFrom gets Captions,On.
    form.playerOptions().captions->setCurrentIndex(1);
    form.playerOptions().language->setCurrentIndex(1);
    const Pairs pairs = form.changesFrom(*input);
    // The order is the page's own and not that of the clicks: first the player's properties, then
    // LoopOn and AutoPlayOff, which the input itself takes without a value.
    QCOMPARE(lines(pairs), (QStringList{kProperty + "=End,200", kProperty + "=Start,150", kProperty + "=Mute,True",
                                        kProperty + "=Size,1080", kProperty + "=Captions,ko", "LoopOn=",
                                        "AutoPlayOff="}));
    // The engine has to accept each pair in this order, which the comparison of the texts alone
    // would not show.
    QCOMPARE(apply(engine, key, pairs), QStringList());
    // Fetched again after the calls, so the checks read the input as the engine holds it now.
    input = engine.input(key);
    QCOMPARE(input->youtube.start, 150);
    QCOMPARE(input->youtube.end, 200);
    QVERIFY(input->youtube.playerMuted);
    QCOMPARE(input->youtube.height, 1080);
    QCOMPARE(youtube::captionsValue(input->youtube), QStringLiteral("ko"));
    QVERIFY(input->loop);
    QVERIFY(!input->autoPlay);
    // Page and input agree again, so applying a second time would send nothing.
    QVERIFY(form.changesFrom(*input).isEmpty());

    // Back to an earlier window: the start moves first.
    form.startEdit()->setText(QStringLiteral("10"));
    form.endEdit()->setText(QStringLiteral("30"));
    QCOMPARE(apply(engine, key, form.changesFrom(*engine.input(key))), QStringList());
    QCOMPARE(engine.input(key)->youtube.start, 10);
    QCOMPARE(engine.input(key)->youtube.end, 30);

    // A new link carrying 30 s.
    form.linkEdit()->setText(shortLink(kB, QStringLiteral("?t=30")));
    form.startEdit()->setText(QStringLiteral("30"));
    form.endEdit()->clear();
    const Pairs moved = form.changesFrom(*engine.input(key));
    // Only the Url call. It takes the start of 30 from the link and also resets the stored end of
    // 30 to 0, which matches the emptied end field.
    QCOMPARE(moved.size(), 1);
    QCOMPARE(apply(engine, key, moved), QStringList());
    QCOMPARE(engine.input(key)->youtube.videoId, kB);
    QCOMPARE(engine.input(key)->youtube.start, 30);
    QCOMPARE(engine.input(key)->youtube.end, 0);
}

void YouTubeFormsTest::valueMakesAnInput()
{
    YouTubeForm form(nullptr, false);
    form.show();
    form.setValue(shortLink(kA, QStringLiteral("?t=90")));
    QVERIFY(timerFires(form));
    QVERIFY(answered(form));
    Engine engine;
    // The engine is the judge of the value's form: what the page builds must be accepted unchanged
    // by AddInput.
    const FunctionResult result = engine.dispatch(QStringLiteral("AddInput"), QString(), form.addInputValue());
    QVERIFY2(result.ok, qPrintable(result.message));
    const InputItem* input = engine.input(engine.lastAddedKey());
    QVERIFY(input);
    QCOMPARE(input->type, InputType::YouTube);
    // The Title field names the input itself, while start and author land in its YouTube part.
    QCOMPARE(input->title, QStringLiteral("T"));
    QCOMPARE(input->youtube.videoId, kA);
    QCOMPARE(input->youtube.start, 90);
    QCOMPARE(input->youtube.author, QStringLiteral("A"));
}

// --- the list page ---

void YouTubeFormsTest::pastedLines()
{
    YouTubeListForm form(nullptr, false);
    form.show();
    QCOMPARE(form.statusText(), QStringLiteral("YouTube 영상 링크를 넣고 [추가]를 누르세요. 위에서부터 차례로 재생합니다."));
    QCOMPARE(form.statusLabel()->styleSheet(), kGrey);
    // Three links with two kinds of line ends and leading blanks. The one in the middle is a
    // playlist, which the list cannot take.
    QGuiApplication::clipboard()->setText(watch(kA) + QStringLiteral("\n") + kPlaylist + QStringLiteral("\r\n  ")
                                          + shortLink(kB) + QStringLiteral("\n"));
    QTest::mouseClick(form.pasteButton(), Qt::LeftButton);
    // The refused line does not hold up the others: the videos before and after it are added, in
    // their order.
    QCOMPARE(form.count(), 2);
    QCOMPARE(form.links(), (QStringList{watch(kA), shortLink(kB)}));
    QCOMPARE(form.statusText(),
             QStringLiteral("재생목록 링크는 목록에 넣을 수 없습니다. 'YouTube > 단일 동영상'으로 추가하세요."));
    QCOMPARE(form.statusLabel()->styleSheet(), kRed);
    // A paste goes straight into the list and leaves nothing in the link field.
    QVERIFY(form.linkEdit()->text().isEmpty());

    // Something that is no link at all names itself; the next answer
    // brings the ordinary status back.
    form.addLinks(QStringLiteral("hello ") + kPlaylist);
    // Both words are refused, but the message names the one that is no link at all and not the
    // playlist.
    QCOMPARE(form.statusText(), QStringLiteral("YouTube 영상 링크가 아닙니다: hello"));
    // Retried until the text is there, because the look-ups run one after the other and this row
    // is the second.
    QTRY_COMPARE(form.list()->item(1)->text(), QStringLiteral("2. Title %1  ·  Author %1").arg(kB));
    QCOMPARE(asked(), (QStringList{kA, kB}));
    QCOMPARE(form.statusLabel()->styleSheet(), kGreen);
}

void YouTubeFormsTest::sameVideoTwice()
{
    YouTubeListForm form(nullptr, false);
    form.show();
    // Two spellings of one video give two rows, since a list may play a video twice, but only one
    // request.
    form.addLinks(watch(kA) + QStringLiteral(" ") + shortLink(kA));
    QCOMPARE(form.count(), 2);
    QVERIFY(answered(form));
    QCOMPARE(form.list()->item(0)->text(), QStringLiteral("1. T  ·  A"));
    QCOMPARE(form.list()->item(1)->text(), QStringLiteral("2. T  ·  A"));
    // A bare id is accepted too and becomes a full watch link. Its title is already known and
    // shows at once.
    form.addLinks(kA);
    QCOMPARE(form.count(), 3);
    QCOMPARE(form.list()->item(2)->text(), QStringLiteral("3. T  ·  A"));
    QCOMPARE(form.links().at(2), watch(kA));
    // Gives a request that should not exist the time to reach the fake before the count is read.
    QTest::qWait(50);
    QCOMPARE(asked(), QStringList{kA});
}

void YouTubeFormsTest::returnInTheLinkEdit()
{
    YouTubeListForm form(nullptr, false);
    form.show();
    QTest::keyClicks(form.linkEdit(), shortLink(kA));
    QCOMPARE(form.linkEdit()->text(), shortLink(kA));
    // Typing a complete link adds nothing by itself; it takes Return, Enter or the button.
    QCOMPARE(form.count(), 0);
    QTest::keyClick(form.linkEdit(), Qt::Key_Return);
    QCOMPARE(form.count(), 1);
    QVERIFY(form.linkEdit()->text().isEmpty());
    QTest::keyClicks(form.linkEdit(), shortLink(kB));
    // The keypad's Enter has a key code other than Return, so it is checked separately.
    QTest::keyClick(form.linkEdit(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(form.links(), (QStringList{shortLink(kA), shortLink(kB)}));
    QTest::keyClicks(form.linkEdit(), QStringLiteral("ab"));
    // Backspace has to edit the field and may not be taken as a command for the list.
    QTest::keyClick(form.linkEdit(), Qt::Key_Backspace);
    QCOMPARE(form.linkEdit()->text(), QStringLiteral("a"));
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("youtubeListAdd")), Qt::LeftButton);
    // "a" is no link: the count stays at 2 and the message names the text.
    QCOMPARE(form.count(), 2);
    QCOMPARE(form.statusText(), QStringLiteral("YouTube 영상 링크가 아닙니다: a"));
}

void YouTubeFormsTest::moveAtTheEdges_data()
{
    // The selected rows count from 0. A current of -1 means that the current row is not checked.
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("order");  // ids by letter after the move
    QTest::addColumn<int>("current");

    // Row 0 cannot go up, so the whole selection stays put. Moving row 2 alone would change the
    // distance between the selected rows.
    QTest::newRow("first among selected, up") << QList<int>{0, 2} << "youtubeListUp" << "ABCD" << -1;
    QTest::newRow("last among selected, down") << QList<int>{1, 3} << "youtubeListDown" << "ABCD" << -1;
    // B and D each change places with the row above, which turns ABCD into BADC. The first moved
    // row, now 0, becomes the current one.
    QTest::newRow("two up") << QList<int>{1, 3} << "youtubeListUp" << "BADC" << 0;
    // A and B move as a block past C, giving CABD. Going down, the last moved row becomes the
    // current one: B, now in row 2.
    QTest::newRow("two down") << QList<int>{0, 1} << "youtubeListDown" << "CABD" << 2;
    QTest::newRow("none selected") << QList<int>{} << "youtubeListDown" << "ABCD" << -1;
}

void YouTubeFormsTest::moveAtTheEdges()
{
    QFETCH(QList<int>, selected);
    QFETCH(QString, button);
    QFETCH(QString, order);
    QFETCH(int, current);
    // Without consent no title arrives, so the rows keep the texts checked at the end.
    youtubeconsent::withdraw();
    const QHash<QChar, QString> ids{{'A', kA}, {'B', kB}, {'C', kC}, {'D', QStringLiteral("OPf0YbXqDm0")}};
    YouTubeListForm form(nullptr, false);
    form.show();
    form.addLinks(watch(kA) + " " + watch(kB) + " " + watch(kC) + " " + watch(ids.value('D')));
    for (const int row : selected)
        form.list()->item(row)->setSelected(true);
    // Holds the items and not their rows: the same items must still be selected once they stand
    // elsewhere.
    const QList<QListWidgetItem*> before = form.list()->selectedItems();
    QTest::mouseClick(form.findChild<QPushButton*>(button), Qt::LeftButton);
    QStringList expected;
    for (const QChar letter : order)
        expected << watch(ids.value(letter));
    QCOMPARE(form.links(), expected);
    QCOMPARE(form.list()->selectedItems().size(), before.size());
    for (QListWidgetItem* item : before)
        QVERIFY(item->isSelected());
    if (current >= 0)
        QCOMPARE(form.list()->currentRow(), current);
    // The numbers start at 1 and follow the new order, while the rest of the text moves with its
    // row.
    for (int i = 0; i < form.count(); ++i)
        QVERIFY(form.list()->item(i)->text().startsWith(QString::number(i + 1) + QStringLiteral(". YouTube ")));
}

void YouTubeFormsTest::dropRenumbers()
{
    youtubeconsent::withdraw();
    YouTubeListForm form(nullptr, false);
    form.show();
    form.addLinks(watch(kA) + " " + watch(kB) + " " + watch(kC));
    // Rows can be dragged only within the list itself.
    QVERIFY(form.list()->dragDropMode() == QAbstractItemView::InternalMove);
    QSignalSpy changed(&form, &ui::InputForm::changed);
    // What an internal drop of the first row below the last does to the model.
    QVERIFY(form.list()->model()->moveRow(QModelIndex(), 0, QModelIndex(), 3));
    // One drop gives one signal: rewriting the numbers of the rows must not report further
    // changes.
    QCOMPARE(changed.size(), 1);
    // The target 3 counts the rows as they stood before the move, so A lands behind C.
    QCOMPARE(form.links(), (QStringList{watch(kB), watch(kC), watch(kA)}));
    QCOMPARE(form.list()->item(0)->text(), QStringLiteral("1. YouTube ") + kB);
    QCOMPARE(form.list()->item(2)->text(), QStringLiteral("3. YouTube ") + kA);
}

void YouTubeFormsTest::listConsentGate()
{
    youtubeconsent::withdraw();
    YouTubeListForm form(nullptr, false);
    form.show();
    // Not in alphabetical order, so that the order of the requests below can only come from the
    // rows.
    form.addLinks(watch(kC) + " " + watch(kA) + " " + watch(kB));
    QCOMPARE(form.list()->item(0)->text(), QStringLiteral("1. YouTube ") + kC);
    QCOMPARE(form.statusText(), kConsentWait);
    QCOMPARE(form.statusLabel()->styleSheet(), kAmber);
    QVERIFY(form.addInputValue().isEmpty());
    // No fetcher yet, so none of the three ids has been sent out.
    QVERIFY(!form.findChild<YouTubeOEmbed*>());

    tickTerms(form.termsPanel());
    // The value holds the links alone, so it is complete before the first title arrives.
    QCOMPARE(form.addInputValue(), QStringLiteral("YouTubeList|%1|%2|%3|AutoPlay=True|AutoPause=True")
                                       .arg(watch(kC), watch(kA), watch(kB)));
    // Look-ups run one at a time from the top, so the last row's title shows that all three are
    // through.
    QTRY_COMPARE(form.list()->item(2)->text(), QStringLiteral("3. Title %1  ·  Author %1").arg(kB));
    QCOMPARE(asked(), (QStringList{kC, kA, kB}));
    QCOMPARE(form.list()->item(1)->text(), QStringLiteral("2. T  ·  A"));
    QCOMPARE(form.statusLabel()->styleSheet(), kGreen);
}

void YouTubeFormsTest::listFailuresAreMarked()
{
    replies_.insert(kA, status("401 Unauthorized"));
    replies_.insert(kB, status("404 Not Found"));
    replies_.insert(kC, status("500 Internal Server Error"));
    YouTubeListForm form(nullptr, false);
    form.show();
    form.addLinks(watch(kA) + " " + watch(kB) + " " + watch(kC));
    // Already there: with consent given, the list page starts asking within addLinks, without a
    // timer like that of the video page.
    auto* fetcher = form.findChild<YouTubeOEmbed*>();
    QVERIFY(fetcher);
    // Set up before the event loop runs again, so none of the three answers can slip by.
    QSignalSpy finished(fetcher, &YouTubeOEmbed::finished);
    QTRY_COMPARE(finished.size(), 3);
    QCOMPARE(form.list()->item(0)->text(), QStringLiteral("1. YouTube %1  ·  퍼가기를 막은 영상: 재생되지 않습니다").arg(kA));
    QCOMPARE(form.list()->item(1)->text(), QStringLiteral("2. YouTube %1  ·  찾을 수 없는 영상").arg(kB));
    // A server error says nothing about the video, so the row stays plain and keeps only its id.
    QCOMPARE(form.list()->item(2)->text(), QStringLiteral("3. YouTube ") + kC);
    QCOMPARE(form.list()->item(0)->foreground().color(), QColor(QStringLiteral("#b3261e")));
    QCOMPARE(form.list()->item(1)->foreground().color(), QColor(QStringLiteral("#b3261e")));
    // Reads the role itself, as foreground() would give a default brush and hide that no colour
    // was set.
    QCOMPARE(form.list()->item(2)->data(Qt::ForegroundRole), QVariant());
    // Failures are not asked again.
    form.addLinks(watch(kC) + " " + watch(kA));
    // wait answers false when no signal came within the 100 ms, which is the result wanted here.
    QVERIFY(!finished.wait(100));
    QCOMPARE(asked().size(), 3);
    // The repeated links are still added as rows, 3 + 2 = 5; only the requests are spared.
    QCOMPARE(form.count(), 5);
}

void YouTubeFormsTest::startInARow()
{
    YouTubeListForm form(nullptr, false);
    form.show();
    form.addLinks(shortLink(kA, QStringLiteral("?t=90")));
    QVERIFY(answered(form));
    QCOMPARE(form.list()->item(0)->text(), QStringLiteral("1. T  ·  A  ·  1:30부터"));
    // The row's text shows 1:30, while the role holds the plain 90 seconds.
    QCOMPARE(form.list()->item(0)->data(YouTubeListForm::kStartRole).toInt(), 90);
    QCOMPARE(form.list()->item(0)->toolTip(), shortLink(kA, QStringLiteral("?t=90")));
    // No Start field, unlike the video page's value: in a list each start travels inside its own
    // link.
    QCOMPARE(form.addInputValue(), QStringLiteral("YouTubeList|https://youtu.be/dQw4w9WgXcQ?t=90|AutoPlay=True|AutoPause=True"));
}

void YouTubeFormsTest::loadedEntries()
{
    InputItem input;
    input.type = InputType::YouTube;
    // The second entry has no title, to show that loading does not look up even an untitled one.
    input.youtube.entries = {entry(kA, QStringLiteral("Loaded A"), QStringLiteral("Chan")), entry(kB)};
    input.youtube.autoNext = false;
    input.youtube.height = 1080;
    input.loop = true;
    input.autoPlay = false;
    YouTubeListForm form(nullptr, true);
    form.show();
    form.load(input);
    QCOMPARE(form.list()->item(0)->text(), QStringLiteral("1. Loaded A  ·  Chan"));
    QCOMPARE(form.list()->item(1)->text(), QStringLiteral("2. YouTube ") + kB);
    QVERIFY(form.loop());
    QVERIFY(!form.autoNextBox()->isChecked());
    QVERIFY(form.playerOptions().size1080->isChecked());
    QVERIFY(!form.playerOptions().autoPlay->isChecked());
    // Long enough for a wrongly started request to show up in the checks below.
    QTest::qWait(50);
    QVERIFY(!form.findChild<YouTubeOEmbed*>());
    QVERIFY(asked().isEmpty());
    QVERIFY(form.changesFrom(input).isEmpty());

    // Adding a loaded video again asks nothing; a new one is asked.
    form.addLinks(shortLink(kA) + " " + watch(kC));
    // This request is the first of the page, so the fetcher is made by the call above.
    QVERIFY(answered(form));
    QCOMPARE(asked(), QStringList{kC});
    // The title comes from the loaded entry, found by its id although the link is spelled
    // differently.
    QCOMPARE(form.list()->item(2)->text(), QStringLiteral("3. Loaded A  ·  Chan"));
}

void YouTubeFormsTest::listChangesFrom()
{
    InputItem input;
    input.type = InputType::YouTube;
    input.youtube.entries = {entry(kA), entry(kB)};
    // Keeps look-ups out of this test. changesFrom still gives its pairs without consent, unlike
    // addInputValue.
    youtubeconsent::withdraw();
    YouTubeListForm form(nullptr, true);
    form.show();
    form.load(input);

    // Emptied: no "List," call, an empty value and the grey hint.
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("youtubeListClear")), Qt::LeftButton);
    QCOMPARE(form.count(), 0);
    QVERIFY(form.changesFrom(input).isEmpty());
    QVERIFY(form.addInputValue().isEmpty());
    QCOMPARE(form.statusLabel()->styleSheet(), kGrey);

    // The same two videos the other way round: a new order alone counts as a change of the list.
    form.addLinks(watch(kB) + " " + watch(kA));
    tick(form.autoNextBox());
    tick(form.loopBox());
    tick(form.playerOptions().playOnPreview);
    tick(form.playerOptions().autoPause);
    form.playerOptions().captions->setCurrentIndex(1);
    // The whole list goes out in one call, its links joined by "|", and the pairs keep the page's
    // fixed order whatever was ticked first.
    QCOMPARE(lines(form.changesFrom(input)),
             (QStringList{kProperty + "=List," + watch(kB) + "|" + watch(kA), kProperty + "=AutoNext,False",
                          kProperty + "=PlayOnPreview,True", kProperty + "=Captions,On", "LoopOn=", "AutoPauseOff="}));

    // Through the engine: the list is reordered and the options set.
    Engine engine;
    QVERIFY(engine.dispatch(QStringLiteral("AddInput"), QString(),
                            QStringLiteral("YouTubeList|%1|%2").arg(watch(kA), watch(kB)))
                .ok);
    const QUuid key = engine.lastAddedKey();
    // The same page is now compared with an input the engine made itself, again with A before B,
    // so the list has to be sent once more.
    QCOMPARE(apply(engine, key, form.changesFrom(*engine.input(key))), QStringList());
    const InputItem* stored = engine.input(key);
    QCOMPARE(stored->youtube.entries.size(), 2);
    QCOMPARE(stored->youtube.entries.at(0).videoId, kB);
    QVERIFY(!stored->youtube.autoNext);
    QVERIFY(stored->youtube.playOnPreview);
    QVERIFY(stored->loop);
    QVERIFY(!stored->autoPause);
    // Nothing is left to send, so the engine stored each option as the page understands it.
    QVERIFY(form.changesFrom(*stored).isEmpty());
}

void YouTubeFormsTest::listValueMakesAnInput()
{
    YouTubeListForm form(nullptr, false);
    form.show();
    // A line break separates links here just as it does in a paste.
    form.setValue(watch(kA) + QStringLiteral("\n") + shortLink(kB));
    tick(form.playerOptions().mute);
    tick(form.autoNextBox());
    const QString value = form.addInputValue();
    // Next to the two switches moved here, AutoPlay and AutoPause are written even when left
    // alone. AutoNext comes before Mute although it was ticked later.
    QCOMPARE(value, QStringLiteral("YouTubeList|%1|%2|AutoNext=False|Mute=True|AutoPlay=True|AutoPause=True")
                        .arg(watch(kA), shortLink(kB)));
    Engine engine;
    const FunctionResult result = engine.dispatch(QStringLiteral("AddInput"), QString(), value);
    QVERIFY2(result.ok, qPrintable(result.message));
    const InputItem* input = engine.input(engine.lastAddedKey());
    QCOMPARE(input->type, InputType::YouTube);
    QCOMPARE(input->youtube.entries.size(), 2);
    // The second link was a short one; the engine found the same video id in it.
    QCOMPARE(input->youtube.entries.at(1).videoId, kB);
    QVERIFY(input->youtube.playerMuted);
    QVERIFY(!input->youtube.autoNext);
}

void YouTubeFormsTest::factories()
{
    QWidget parent;
    // The cast gives null for a page of another class, so this checks which page each factory
    // makes. The parent deletes both.
    QVERIFY(qobject_cast<YouTubeForm*>(ui::youtubeui::createForm(&parent)));
    QVERIFY(qobject_cast<YouTubeListForm*>(ui::youtubeui::createListForm(&parent)));
}

// Makes the QApplication that the widgets need. The moc file has to follow in this source, since
// the class with Q_OBJECT is declared here and not in a header.
QTEST_MAIN(YouTubeFormsTest)
#include "tst_youtubeforms.moc"
