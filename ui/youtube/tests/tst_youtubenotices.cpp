// The YouTube rule texts and queries, the link paste and the tile badge
// over a real engine with the YouTube area: held channels per bus and their
// tips, the one-time notice, the link values, the paste's refusals and its
// consent gate, the sound rule for a player shown as a layer, and the
// badge's forms, layout, painting and tooltip.
#include "youtube/consent.h"
#include "youtube/youtubelink.h"
#include "ui/youtube/tests/youtuberig.h"
#include "ui/youtube/youtubeui.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace tolv;
namespace yu = ui::youtubeui;

namespace {

// The expected badge colours. badgeForms compares them exactly, so a changed shade in the badge
// code fails here; kLive is also the red that badgePaint reads back from the painted pill.
const QColor kLive(204, 16, 16);
const QColor kError(255, 45, 61);
const QColor kAmber(154, 106, 0);

// A Ctrl+V key press built by hand and given straight to pasteLink, so no widget handles the key
// first. With `repeat` set it reads as an auto-repeat from a key held down.
QKeyEvent pasteKey(bool repeat = false)
{
    return QKeyEvent(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(), repeat);
}

// Answers the next modal dialog that opens with reject.
void rejectNextModal()
{
    // Call this before the code that opens the dialog: a modal dialog blocks its caller, and the
    // zero timer then fires inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        // The cast gives null when no modal dialog is open as the timer fires. Nothing is rejected
        // then, and there is no second try.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
}

} // namespace

// Each test builds its own rig, so engine state does not pass from one test to the next. Consent,
// the clipboard and the once-per-run notice lie outside the rig and are shared by the whole
// process. The usual path is to add inputs, set what each bus holds back with `hold`, where true
// is programme and false is preview, and then ask the yu functions what they make of it.
class YouTubeNoticesTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { tolv::test::installYouTubeRigAreas(); }

private slots:
    void initTestCase();
    void init();
    void channelsAndTips();
    void firstTimeNoticeOncePerRun();
    void overlaysAndSound();
    void linkValues_data();
    void linkValues();
    void pasteRefusals();
    void pasteAsksConsent();
    void badgeForms_data();
    void badgeForms();
    void badgeLayout();
    void badgePaint();
    void tooltipLines();

private:
    // Holds the settings file for the whole run and is deleted with the test object, so the user's
    // own settings are not touched.
    QTemporaryDir settings_;
};

void YouTubeNoticesTest::initTestCase()
{
    QVERIFY(settings_.isValid());
    // A default-built QSettings finds its file by these two names, so they are set before anything
    // reads or writes the consent.
    QCoreApplication::setOrganizationName(QStringLiteral("ZevoTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_youtubenotices"));
    // setPath works per format. Without the INI default, a plain QSettings would use the
    // platform's native store and pass the temporary folder by.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
}

void YouTubeNoticesTest::init()
{
    // Runs before every test function and every data row. It puts the consent back after
    // pasteAsksConsent has withdrawn it, so the result does not hang on the order of the tests.
    youtubeconsent::accept();
}

void YouTubeNoticesTest::channelsAndTips()
{
    test::YouTubeRig rig;
    const QUuid player = rig.addVideo();
    const QUuid logo = rig.add(QStringLiteral("Colour|ff0000"));
    const QUuid bug = rig.add(QStringLiteral("Colour|00ff00"));
    QVERIFY(!player.isNull() && !logo.isNull() && !bug.isNull());
    // Channels are brought to different states, 2 on preview and 3 on air, because the state
    // decides which bus's held list is read for a channel.
    QVERIFY(rig.engine.dispatch(QStringLiteral("PreviewOverlayInput2"), rig.id(logo)).ok);
    QVERIFY(rig.engine.dispatch(QStringLiteral("OverlayInput3In"), rig.id(bug)).ok);
    // Channel numbers count from 1 and the array from 0, so channel 2 is overlays[1].
    QCOMPARE(rig.engine.state().overlays[1].state, int(OverlayChannel::Preview));
    QCOMPARE(rig.engine.state().overlays[2].state, int(OverlayChannel::On));

    // Channel 2 is held on preview only, channel 3 nowhere yet.
    rig.hold(false, {2}, {player});
    rig.hold(true, {}, {});
    // Channel 0 has no entry in the array and must read as not blocked instead of being looked up.
    QVERIFY(!yu::channelBlocked(rig.engine, 0));
    QVERIFY(!yu::channelBlocked(rig.engine, 9));
    QVERIFY(!yu::channelBlocked(rig.engine, 1));  // empty channel
    QVERIFY(yu::channelBlocked(rig.engine, 2));
    // On air, but in neither held list yet: being on is not enough to be blocked.
    QVERIFY(!yu::channelBlocked(rig.engine, 3));
    QCOMPARE(yu::blockedTip(rig.engine, 2),
             QStringLiteral("오버레이 2: 켜져 있지만 PVW에 나가지 않습니다. YouTube 플레이어 앞이기 때문입니다.\n")
                 + yu::policyHelp());
    // Held on programme: an on-air channel reads the programme status.
    rig.hold(true, {3}, {player});
    QVERIFY(yu::channelBlocked(rig.engine, 3));
    QVERIFY(yu::blockedTip(rig.engine, 3).contains(QStringLiteral("PGM에 나가지")));
    // A preview channel is not read from the programme status.
    rig.hold(false, {}, {});
    // The preview list was emptied just above. Channel 2 now stands only in the programme list,
    // which does not count for a channel in the preview state; with the earlier preview hold still
    // in place the answer would be true.
    rig.hold(true, {2, 3}, {player});
    QVERIFY(!yu::channelBlocked(rig.engine, 2));

    // blockedTip appends this text after a line break, and the tooltip takes it apart into lines
    // again.
    QCOMPARE(yu::policyHelp().split(QLatin1Char('\n')).size(), 2);
    QVERIFY(!yu::policyNotice().isEmpty());
    QVERIFY(!yu::policyNoticeShort().isEmpty());
}

void YouTubeNoticesTest::firstTimeNoticeOncePerRun()
{
    test::YouTubeRig rig;
    const QUuid player = rig.addVideo();
    rig.hold(true, {}, {});
    rig.hold(false, {}, {});
    // Nothing held: no notice, and it stays for later.
    QCOMPARE(yu::firstTimeNotice(rig.engine), QString());
    rig.hold(true, {2, 5}, {player});
    rig.hold(false, {1, 2}, {player});
    // Programme channels come first, then the preview channels not yet named: {2, 5} and {1, 2}
    // give "2, 5, 1". The order is that of the lists, not sorted, and channel 2 is named once.
    QCOMPARE(yu::firstTimeNotice(rig.engine),
             QStringLiteral("YouTube 정책: 오버레이 2, 5, 1은(는) YouTube 플레이어 앞이라 나가지 않습니다. 뉴스 바·자막과 "
                            "함께 쓰려면 PGM 머리띠의 안내를 눌러 '그래픽과 함께 쓰기'로 바꾸세요."));
    // A newly held channel does not bring the notice back once it has been given.
    rig.hold(true, {7}, {player});
    QCOMPARE(yu::firstTimeNotice(rig.engine), QString());
    // Asking through the notices() object gives nothing either, so both ways share the same memory
    // of the notice.
    QCOMPARE(yu::notices().firstTimeNotice(rig.engine), QString());
}

void YouTubeNoticesTest::overlaysAndSound()
{
    test::YouTubeRig rig;
    const QUuid shown = rig.addVideo();
    const QUuid other = rig.addVideo(QStringLiteral("9bZkp7q19f0"));
    const QUuid colour = rig.add(QStringLiteral("Colour|ff0000"));
    // The first player goes on air only as layer 1 of a new Blank on programme.
    QVERIFY(rig.engine.dispatch(QStringLiteral("YouTubeWithGraphics"), rig.id(shown), QStringLiteral("Centre,Program")).ok);
    const QUuid blank = rig.engine.lastAddedKey();
    // The programme is the new Blank, not the player. The sound rule therefore has to look at the
    // layers of the input on air, not only at the input itself.
    QCOMPARE(rig.engine.state().program, blank);
    QVERIFY(!yu::soundHeldOffAir(rig.engine, rig.item(shown)));
    QVERIFY(yu::soundHeldOffAir(rig.engine, rig.item(other)));
    // The colour is off air as well, but the rule concerns only YouTube players.
    QVERIFY(!yu::soundHeldOffAir(rig.engine, rig.item(colour)));

    rig.hold(true, {}, {shown});
    rig.hold(false, {}, {});
    QVERIFY(!yu::overlaysHidden(rig.engine, rig.item(shown)));  // no held channel
    // Two things are needed: a held channel and this player in the same status. The preview bus
    // alone is enough, although the programme's list is empty here.
    rig.hold(false, {4}, {shown});
    QVERIFY(yu::overlaysHidden(rig.engine, rig.item(shown)));
    QVERIFY(!yu::overlaysHidden(rig.engine, rig.item(other)));
}

void YouTubeNoticesTest::linkValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    // Blanks and tabs around the link are cut off before it is read.
    QTest::newRow("spaces") << QStringLiteral("  https://youtu.be/dQw4w9WgXcQ \t")
                            << QStringLiteral("YouTube|https://youtu.be/dQw4w9WgXcQ");
    // Two links give nothing at all, not the first of them.
    QTest::newRow("two lines") << QStringLiteral("https://youtu.be/dQw4w9WgXcQ\nhttps://youtu.be/9bZkp7q19f0")
                               << QString();
    QTest::newRow("bare id") << QStringLiteral("dQw4w9WgXcQ") << QString();
    // The bar separates the input type from its value, as in "Colour|ff0000". One inside the link
    // is written as %7C so that it cannot split the value.
    QTest::newRow("bar") << QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ&x=a|b")
                         << QStringLiteral("YouTube|https://www.youtube.com/watch?v=dQw4w9WgXcQ&x=a%7Cb");
    QTest::newRow("not youtube") << QStringLiteral("https://example.com/watch?v=dQw4w9WgXcQ") << QString();
    QTest::newRow("empty") << QStringLiteral("   ") << QString();
}

void YouTubeNoticesTest::linkValues()
{
    QFETCH(QString, text);
    QFETCH(QString, value);
    // An empty and a null QString compare equal, so the rows expecting QString() accept either as
    // a refusal.
    QCOMPARE(yu::linkInputValue(text), value);
}

void YouTubeNoticesTest::pasteRefusals()
{
    youtubeconsent::accept();
    test::YouTubeRig rig;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* line = new QLineEdit(&window);
    auto* text = new QTextEdit(&window);
    auto* plain = new QPlainTextEdit(&window);
    auto* spin = new QSpinBox(&window);
    auto* button = new QPushButton(QStringLiteral("x"), &window);
    for (QWidget* w : std::initializer_list<QWidget*>{line, text, plain, spin, button})
        layout->addWidget(w);
    window.show();
    window.activateWindow();
    // Keyboard focus only takes effect in an active window, and the focus checks below depend on
    // it.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QGuiApplication::clipboard()->setText(QStringLiteral("https://youtu.be/dQw4w9WgXcQ"));
    // Each refusal below must leave this count as it is; it is compared once after all of them.
    const int before = int(rig.engine.state().inputs.size());

    // The clipboard already holds a good link, so the focused field is the only reason to refuse.
    // In these widgets Ctrl+V has to keep its normal meaning.
    for (QWidget* field : std::initializer_list<QWidget*>{line, text, plain, spin}) {
        field->setFocus();
        QKeyEvent key = pasteKey();
        QVERIFY2(!yu::pasteLink(&window, rig.engine, &key), field->metaObject()->className());
    }
    // A button takes focus but no text, so the refusals from here on come from the key, the modal
    // dialog or the clipboard, not from the focus.
    button->setFocus();
    // If repeats counted, holding the keys down would add the same video again and again.
    QKeyEvent repeated = pasteKey(true);
    QVERIFY(!yu::pasteLink(&window, rig.engine, &repeated));
    QKeyEvent other(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(!yu::pasteLink(&window, rig.engine, &other));
    QVERIFY(!yu::pasteLink(&window, rig.engine, nullptr));
    {
        // Shown with show() and not exec(), so the test goes on while the dialog is modal. The
        // block closes it before the next checks.
        QDialog modal(&window);
        modal.setModal(true);
        modal.show();
        QVERIFY(QApplication::activeModalWidget());
        QKeyEvent key = pasteKey();
        QVERIFY(!yu::pasteLink(&window, rig.engine, &key));
    }
    // Activation returns to the window through the event loop after the dialog has gone, so wait
    // before setting the focus again.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("not a link"));
    QKeyEvent plainText = pasteKey();
    QVERIFY(!yu::pasteLink(&window, rig.engine, &plainText));
    QCOMPARE(int(rig.engine.state().inputs.size()), before);

    // Everything right: one new YouTube input.
    QGuiApplication::clipboard()->setText(QStringLiteral("https://youtu.be/dQw4w9WgXcQ"));
    QKeyEvent key = pasteKey();
    // Same window and focus as the refusals, now with a fresh key and a good link. It shows that
    // they failed for their own reason and not because pasting never worked.
    QVERIFY(yu::pasteLink(&window, rig.engine, &key));
    QCOMPARE(int(rig.engine.state().inputs.size()), before + 1);
    QCOMPARE(rig.engine.input(rig.engine.lastAddedKey())->type, InputType::YouTube);
}

void YouTubeNoticesTest::pasteAsksConsent()
{
    test::YouTubeRig rig;
    // Undoes the accept from init, so the paste has to ask first.
    youtubeconsent::withdraw();
    QWidget window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // With the focus on the window itself, no text field stands in the way and the consent is the
    // only gate left.
    window.setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("https://youtu.be/dQw4w9WgXcQ"));
    // Refused: the paste is taken and nothing is added.
    rejectNextModal();
    QKeyEvent key = pasteKey();
    // True means the key was handled, not that an input was added, so the caller does not pass it
    // on after the user has said no.
    QVERIFY(yu::pasteLink(&window, rig.engine, &key));
    // A new rig starts with one input, so a count of 1 means nothing was added.
    QCOMPARE(rig.engine.state().inputs.size(), 1);
    QVERIFY(!youtubeconsent::accepted());
}

// Every row is played at 65000 ms, which reads 1:05, and 252000 ms is 252 s or 4:12. Zero entries
// means a single video. `forms` runs from the longest text to the shortest, and an invalid QColor
// means the badge sets no colour of its own.
void YouTubeNoticesTest::badgeForms_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("live");
    QTest::addColumn<bool>("buffering");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<int>("duration");
    QTest::addColumn<QStringList>("forms");
    QTest::addColumn<QColor>("colour");

    // Entries count from 0 and the badge from 1, so entry 2 of 10 reads 3/10. The total time goes
    // first, then the spaces, then the list position.
    const QStringList playing{QStringLiteral("3/10 · 1:05 / 4:12"), QStringLiteral("3/10 · 1:05"),
                              QStringLiteral("3/10·1:05"), QStringLiteral("1:05")};
    QTest::newRow("list playing") << 10 << 2 << 0 << false << false << true << 252000 << playing << QColor();
    // An index below the list is shown as its first entry, 1/10, and not as 0/10.
    QTest::newRow("index -1") << 10 << -1 << 0 << false << false << true << 252000
                              << QStringList{QStringLiteral("1/10 · 1:05 / 4:12"), QStringLiteral("1/10 · 1:05"),
                                             QStringLiteral("1/10·1:05"), QStringLiteral("1:05")}
                              << QColor();
    // An index beyond the list is shown as its last entry: 14 gives 10/10, not 15/10.
    QTest::newRow("past the end") << 10 << 14 << 0 << false << false << true << 252000
                                  << QStringList{QStringLiteral("10/10 · 1:05 / 4:12"), QStringLiteral("10/10 · 1:05"),
                                                 QStringLiteral("10/10·1:05"), QStringLiteral("1:05")}
                                  << QColor();
    // An error wins over everything else: live, buffering and a known duration are all set here
    // and none of them shows.
    QTest::newRow("not connected") << 0 << 0 << -3 << true << true << true << 252000
                                   << QStringList{QStringLiteral("연결 안 됨")} << kError;
    QTest::newRow("player error") << 0 << 0 << 150 << false << false << true << 0
                                  << QStringList{QStringLiteral("오류 150")} << kError;
    QTest::newRow("live buffering") << 0 << 0 << 0 << true << true << true << 0
                                    << QStringList{QStringLiteral("LIVE · 버퍼링"), QStringLiteral("LIVE")} << kLive;
    // Buffering takes the place of the time, even with a known duration.
    QTest::newRow("buffering") << 0 << 0 << 0 << false << true << true << 252000
                               << QStringList{QStringLiteral("버퍼링")} << kAmber;
    // Without a duration there is no time to show, and a single video has no list position, so the
    // text stays empty.
    QTest::newRow("ready no duration") << 0 << 0 << 0 << false << false << true << 0 << QStringList() << QColor();
    QTest::newRow("list ready no duration") << 10 << 2 << 0 << false << false << true << 0
                                            << QStringList{QStringLiteral("3/10")} << QColor();
    QTest::newRow("loading") << 0 << 0 << 0 << false << false << false << 0
                             << QStringList{QStringLiteral("불러오는 중")} << QColor();
}

void YouTubeNoticesTest::badgeForms()
{
    QFETCH(int, entries);
    QFETCH(int, entry);
    QFETCH(int, error);
    QFETCH(bool, live);
    QFETCH(bool, buffering);
    QFETCH(bool, ready);
    QFETCH(int, duration);
    QFETCH(QStringList, forms);
    QFETCH(QColor, colour);

    test::YouTubeRig rig;
    const QUuid key = entries ? rig.addList(entries, entry) : rig.addVideo();
    // Overlays held in front of the player: shown except with an error.
    rig.hold(true, {1}, {key});
    InputItem& item = rig.item(key);
    // The status is written straight into the item, so each state can be set up without a real
    // player.
    item.youtube.status.error = error;
    item.youtube.status.live = live;
    item.youtube.status.buffering = buffering;
    item.youtube.status.ready = ready;
    item.position = 65000;
    item.duration = duration;

    const yu::TileBadge badge = yu::tileBadge(rig.engine, item);
    // The full text and its shorter forms are joined into one list. A badge without text still
    // gives one empty string, so an empty `forms` is turned into that before comparing.
    QCOMPARE(QStringList(badge.text) + badge.shorter, forms.isEmpty() ? QStringList{QString()} : forms);
    QCOMPARE(badge.colour, colour);
    QCOMPARE(badge.live, live && error == 0);
    // Every row holds channel 1, so the mark is there in each of them unless an error hides it.
    QCOMPARE(badge.overlaysHidden, error == 0);
}

void YouTubeNoticesTest::badgeLayout()
{
    test::YouTubeRig rig;
    const QUuid key = rig.addPlayingList();
    InputItem& item = rig.item(key);
    yu::TileBadge badge = yu::tileBadge(rig.engine, item);

    // Too narrow: nothing.
    QCOMPARE(yu::layoutTileBadge(badge, QRect(0, 0, 7, 15)).textRect, QRect());
    QCOMPARE(yu::tileBadgeShown(rig.engine, item, QRect(0, 0, 7, 15)), QString());
    // Wide: the full text; 20 high gives a 15-high pill centred.
    yu::TileBadgeLayout wide = yu::layoutTileBadge(badge, QRect(10, 100, 300, 20));
    QCOMPARE(wide.text, badge.text);
    QCOMPARE(wide.textRect.height(), 15);
    // The pill is centred in whole pixels: (20 - 15) / 2 gives 2, so a top of 100 becomes 102.
    QCOMPARE(wide.textRect.top(), 102);
    QCOMPARE(wide.markRect, QRect());
    // The least width shows the shortest form, and one pixel less does not.
    const int least = yu::tileBadgeMinWidth(rig.engine, item, 15);
    QCOMPARE(yu::tileBadgeShown(rig.engine, item, QRect(0, 0, least, 15)), QStringLiteral("1:05"));

    // Held overlays: a narrow tile shows the mark without its label.
    rig.hold(true, {1}, {key});
    badge = yu::tileBadge(rig.engine, item);
    QVERIFY(badge.overlaysHidden);
    const int withMark = yu::tileBadgeMinWidth(rig.engine, item, 15);
    // The mark needs its 17 pixels and a gap of 4 beside the text.
    QCOMPARE(withMark, least + 17 + 4);
    yu::TileBadgeLayout narrow = yu::layoutTileBadge(badge, QRect(0, 0, withMark, 15));
    QCOMPARE(narrow.text, QStringLiteral("1:05"));
    QVERIFY(!narrow.markLabel);
    QCOMPARE(narrow.markRect.width(), 17);
    // QRect::right() is the last pixel inside the rectangle, so the 1 steps outside it before the
    // gap of 4 is added.
    QCOMPARE(narrow.markRect.left(), narrow.textRect.right() + 1 + 4);
    // Narrower still: the shortest text elided, the mark kept.
    narrow = yu::layoutTileBadge(badge, QRect(0, 0, 30, 15));
    // Of 30 pixels the mark and gap take 21, leaving 9 for the text. The text gives way before the
    // mark does.
    QVERIFY(narrow.text != QStringLiteral("1:05"));
    QVERIFY(!narrow.markRect.isNull());
    // A wide tile labels the mark.
    wide = yu::layoutTileBadge(badge, QRect(0, 0, 600, 15));
    QVERIFY(wide.markLabel);
    QCOMPARE(wide.text, badge.text);
    // Only the mark, when there is no text.
    item.duration = 0;
    // Clearing the entries removes the list position and the zero duration removes the time, so
    // only the held mark is left.
    item.youtube.entries.clear();
    badge = yu::tileBadge(rig.engine, item);
    QVERIFY(badge.text.isEmpty());
    QCOMPARE(yu::tileBadgeMinWidth(rig.engine, item, 15), 17);
    // With the mark alone the gap falls away, and a taller tile does not make the mark wider.
    QCOMPARE(yu::tileBadgeMinWidth(rig.engine, item, 40), 17);
    QCOMPARE(yu::layoutTileBadge(badge, QRect(0, 0, 17, 15)).markRect, QRect(0, 0, 17, 15));
}

void YouTubeNoticesTest::badgePaint()
{
    test::YouTubeRig rig;
    const QUuid key = rig.addVideo();
    InputItem& item = rig.item(key);
    item.youtube.status.ready = true;
    item.youtube.status.live = true;
    rig.hold(true, {1}, {key});
    QImage image(300, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    // A tile too narrow for a badge returns a width of 0.
    QCOMPARE(yu::paintTileBadge(painter, QRect(0, 0, 7, 15), rig.engine, item, Qt::white), 0);
    const QRect r(0, 5, 300, 20);
    // The layout is worked out separately for the same rectangle, so the painted pixels can be
    // checked against the places it gives.
    const yu::TileBadgeLayout layout = yu::layoutTileBadge(yu::tileBadge(rig.engine, item), r);
    const int width = yu::paintTileBadge(painter, r, rig.engine, item, Qt::white);
    painter.end();
    // The returned width covers the text, the mark and the gap between them.
    QCOMPARE(width, layout.textRect.united(layout.markRect).width());
    QVERIFY(layout.markLabel);
    // The LIVE pill red, the held mark orange, the rest untouched.
    const QColor pill = image.pixelColor(layout.textRect.left() + 3, layout.textRect.bottom() - 2);
    QCOMPARE(pill, QColor(204, 16, 16));
    const QColor mark = image.pixelColor(layout.markRect.right() - 2, layout.markRect.bottom() - 2);
    QCOMPARE(mark, QColor(238, 136, 14));
    // Row 1 is above the rectangle, which starts at 5, so it must keep the black fill.
    QCOMPARE(image.pixelColor(1, 1), QColor(Qt::black));
}

void YouTubeNoticesTest::tooltipLines()
{
    test::YouTubeRig rig;
    const QUuid colour = rig.add(QStringLiteral("Colour|ff0000"));
    const QUuid key = rig.addList(10, 2);
    // The list is not on programme, which is why the sound rule closes its tooltip.
    QCOMPARE(rig.engine.state().program, rig.programme);
    InputItem& item = rig.item(key);
    item.youtube.videoTitle = QStringLiteral("News at six");
    item.youtube.author = QStringLiteral("Channel One");
    item.youtube.status.error = 150;
    item.youtube.directControl = true;
    rig.hold(false, {2}, {key});
    // The order matters as much as the words: title, channel, list position, error, the two policy
    // lines, direct control and last the sound rule. Entry 2 reads as the third of 10.
    const QStringList expected =
        QStringList{QStringLiteral("News at six"), QStringLiteral("채널: Channel One"),
                    QStringLiteral("YouTube 목록: 10개 중 3번째 영상"), yu::errorText(150)}
        + yu::policyHelp().split(QLatin1Char('\n'))
        + QStringList{QStringLiteral("직접 조작 중: 플레이어의 조작부가 보입니다. 창을 닫으면 보통 모드로 돌아갑니다."),
                      yu::soundRuleText()};
    QCOMPARE(yu::tileTooltip(rig.engine, item).split(QLatin1Char('\n')), expected);
    QCOMPARE(yu::tileTooltip(rig.engine, rig.item(colour)), QString());

    // A plain player on programme: its default title, nothing else.
    const QUuid plain = rig.addVideo(QStringLiteral("9bZkp7q19f0"));
    // The cut puts this player on air, so the sound rule does not apply. It is not in the held
    // list either, so no policy lines appear.
    QVERIFY(rig.engine.dispatch(QStringLiteral("Cut"), rig.id(plain)).ok);
    QCOMPARE(yu::tileTooltip(rig.engine, rig.item(plain)),
             youtube::defaultTitle(rig.item(plain).youtube));
}

// Calls initMain before it builds the application, which is how the rig's areas are installed in
// time.
QTEST_MAIN(YouTubeNoticesTest)
#include "tst_youtubenotices.moc"
