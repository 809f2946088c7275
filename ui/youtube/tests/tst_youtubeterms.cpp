// The YouTube terms panel and the consent gate offscreen: an older stored
// version shows an unticked box, ticking writes the current version and
// time, unticking removes both, every open panel follows the record and
// announces each refresh, the links keep their last two words together in
// either colour, the consent dialog's answers, and the panel the other
// window folders make through the window service.
#include "comments/tests/chatrig.h"
#include "youtube/consent.h"
#include "youtube/termspanels.h"
#include "ui/youtube/youtubeterms.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace tolv;
using ui::YouTubeTermsPanel;

namespace {

const QString kVersionKey = QStringLiteral("youtube/consentVersion");
const QString kAtKey = QStringLiteral("youtube/consentAt");

// Runs `step` on the modal dialog once it is open; the dialog seen is kept.
void onModal(const std::function<void(QDialog*)>& step, QDialog** seen)
{
    QTimer::singleShot(0, [step, seen] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        *seen = dialog;
        if (dialog)
            step(dialog);
    });
}

// Ticks or unticks the box with a real key press on it.
void toggle(QCheckBox* box)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
}

} // namespace

// Records the addresses the links open instead of a browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

class YouTubeTermsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { QSettings().clear(); }
    void cleanupTestCase();

    void boxWritesTheRecord_data();
    void boxWritesTheRecord();
    void panelsFollowOneRecord();
    void links_data();
    void links();
    void consentDialog();
    void consentDialogOk();
    void panelService_data();
    void panelService();

private:
    QTemporaryDir home_;
    UrlCatcher urls_;
};

void YouTubeTermsTest::initTestCase()
{
    QVERIFY(home_.isValid());
    test::keepToHome(home_);
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &urls_, "open");
}

void YouTubeTermsTest::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void YouTubeTermsTest::boxWritesTheRecord_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("none") << QString();
    QTest::newRow("older version") << QStringLiteral("2025-01-01");
    QTest::newRow("other text") << QStringLiteral("2026-11-10 ");
}

void YouTubeTermsTest::boxWritesTheRecord()
{
    QFETCH(QString, stored);
    if (!stored.isEmpty()) {
        QSettings().setValue(kVersionKey, stored);
        QSettings().setValue(kAtKey, QStringLiteral("2025-01-01T00:00:00Z"));
    }
    YouTubeTermsPanel panel(nullptr, true);
    panel.show();
    QVERIFY(!panel.box()->isChecked());
    QVERIFY(!panel.accepted());
    QCOMPARE(panel.box()->text(), QStringLiteral("YouTube 서비스 약관과 ZEVO 개인정보처리방침에 동의합니다"));
    QVERIFY(!panel.box()->toolTip().isEmpty());

    QSignalSpy changed(&panel, &YouTubeTermsPanel::changed);
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    toggle(panel.box());
    QVERIFY(panel.box()->isChecked());
    QVERIFY(panel.accepted());
    QCOMPARE(QSettings().value(kVersionKey).toString(), QStringLiteral("2026-11-10"));
    const QDateTime at = QDateTime::fromString(QSettings().value(kAtKey).toString(), Qt::ISODate);
    QVERIFY(at.isValid());
    QVERIFY(at >= before && at <= QDateTime::currentDateTimeUtc().addSecs(1));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.last().first().toBool(), true);

    toggle(panel.box());
    QVERIFY(!panel.box()->isChecked());
    QVERIFY(!QSettings().contains(kVersionKey));
    QVERIFY(!QSettings().contains(kAtKey));
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.last().first().toBool(), false);
}

void YouTubeTermsTest::panelsFollowOneRecord()
{
    // A dialog's panel and a page's panel open at once.
    YouTubeTermsPanel dialogPanel(nullptr, true);
    YouTubeTermsPanel pagePanel(nullptr, false);
    dialogPanel.show();
    pagePanel.show();
    QSignalSpy pageChanged(&pagePanel, &YouTubeTermsPanel::changed);
    toggle(dialogPanel.box());
    QVERIFY(pagePanel.box()->isChecked());
    QCOMPARE(pageChanged.size(), 1);
    QCOMPARE(pageChanged.last().first().toBool(), true);

    toggle(pagePanel.box());
    QVERIFY(!dialogPanel.box()->isChecked());
    QVERIFY(!youtubeconsent::accepted());

    // The record changed elsewhere: both boxes follow, without writing it back.
    youtubeconsent::accept();
    QVERIFY(dialogPanel.box()->isChecked() && pagePanel.box()->isChecked());
    const QString at = QSettings().value(kAtKey).toString();
    // Every refresh announces the state, also when nothing changed.
    pageChanged.clear();
    pagePanel.refresh();
    pagePanel.refresh();
    QCOMPARE(pageChanged.size(), 2);
    QCOMPARE(pageChanged.last().first().toBool(), true);
    QCOMPARE(QSettings().value(kAtKey).toString(), at);
}

void YouTubeTermsTest::panelService_data()
{
    QTest::addColumn<bool>("dialogColours");
    QTest::newRow("dialog") << true;
    QTest::newRow("page") << false;
}

// The service makes a real panel under the parent in the asked colours; its
// box writes the record and the change call follows every refresh, with the
// state, until the panel goes.
void YouTubeTermsTest::panelService()
{
    QFETCH(bool, dialogColours);
    youtubeconsent::withdraw();
    QList<bool> calls;
    QWidget host;
    QWidget* made = ui::youtubeui::termsPanels().create(&host, dialogColours, [&](bool on) { calls << on; });
    auto* panel = qobject_cast<YouTubeTermsPanel*>(made);
    QVERIFY(panel);
    QCOMPARE(made->parent(), &host);
    QCOMPARE(panel->linksLabel()->text(), YouTubeTermsPanel::linksHtml(dialogColours));
    host.show();
    QVERIFY(!panel->box()->isChecked());
    toggle(panel->box());
    QVERIFY(youtubeconsent::accepted());
    QCOMPARE(calls, QList<bool>{true});
    youtubeconsent::withdraw();
    QVERIFY(!panel->box()->isChecked());
    QCOMPARE(calls, (QList<bool>{true, false}));
    delete made;
    youtubeconsent::accept();
    QCOMPARE(calls, (QList<bool>{true, false}));
}

void YouTubeTermsTest::links_data()
{
    QTest::addColumn<bool>("dialogColours");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("otherColour");
    QTest::newRow("dialog") << true << QStringLiteral("#7fb3ff") << QStringLiteral("#1f5aa3");
    QTest::newRow("page") << false << QStringLiteral("#1f5aa3") << QStringLiteral("#7fb3ff");
}

void YouTubeTermsTest::links()
{
    QFETCH(bool, dialogColours);
    QFETCH(QString, colour);
    QFETCH(QString, otherColour);
    const QString html = YouTubeTermsPanel::linksHtml(dialogColours);
    const QString link = QStringLiteral("<a href=\"%1\" style=\"color:%2\">%3</a>");
    const QString expected = QStringLiteral("ZEVO는 YouTube API 서비스를 씁니다. 쓰면 %1에 동의하는 것입니다. %2 · %3")
                                 .arg(link.arg(youtubeconsent::termsUrl(), colour, "YouTube 서비스&nbsp;약관"),
                                      link.arg(youtubeconsent::googlePrivacyUrl(), colour, "Google&nbsp;개인정보처리방침"),
                                      link.arg(youtubeconsent::zevoPrivacyUrl(), colour,
                                               "ZEVO 개인정보처리방침&nbsp;(YouTube)"));
    QCOMPARE(html, expected);
    QVERIFY(!html.contains(otherColour));
    // The same sentence in either colour.
    QString other = YouTubeTermsPanel::linksHtml(!dialogColours);
    QCOMPARE(other.replace(otherColour, colour), html);

    YouTubeTermsPanel panel(nullptr, dialogColours);
    QCOMPARE(panel.linksLabel()->text(), html);
    QVERIFY(!panel.linksLabel()->openExternalLinks());
    QVERIFY(panel.linksLabel()->textInteractionFlags().testFlag(Qt::LinksAccessibleByKeyboard));
    // Activating a link opens its address in the system browser.
    urls_.opened.clear();
    emit panel.linksLabel()->linkActivated(youtubeconsent::termsUrl());
    QCOMPARE(urls_.opened, QList<QUrl>{QUrl(youtubeconsent::termsUrl())});
}

void YouTubeTermsTest::consentDialog()
{
    QWidget window;
    window.show();
    // Ticked, then cancelled: false, yet the consent stays recorded.
    QDialog* seen = nullptr;
    bool okBefore = true;
    bool okAfter = false;
    QString title;
    onModal(
        [&](QDialog* dialog) {
            title = dialog->windowTitle();
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
            okBefore = ok->isEnabled();
            toggle(dialog->findChild<YouTubeTermsPanel*>()->box());
            okAfter = ok->isEnabled();
            QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        },
        &seen);
    QVERIFY(!ui::ensureYouTubeConsent(&window));
    QVERIFY(seen);
    QCOMPARE(title, QStringLiteral("YouTube 약관 동의"));
    QVERIFY(!okBefore);
    QVERIFY(okAfter);
    QVERIFY(youtubeconsent::accepted());

    // The next call answers at once, without a window.
    seen = nullptr;
    onModal([](QDialog* dialog) { dialog->reject(); }, &seen);
    QVERIFY(ui::ensureYouTubeConsent(&window));
    QApplication::processEvents();
    QVERIFY(!seen);

    // Cancelled without ticking: false and nothing recorded.
    youtubeconsent::withdraw();
    onModal([](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }, &seen);
    QVERIFY(!ui::ensureYouTubeConsent(&window));
    QVERIFY(seen);
    QVERIFY(!QSettings().contains(kVersionKey));
}

void YouTubeTermsTest::consentDialogOk()
{
    QDialog* seen = nullptr;
    int width = 0;
    onModal(
        [&width](QDialog* dialog) {
            width = dialog->width();
            toggle(dialog->findChild<YouTubeTermsPanel*>()->box());
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        },
        &seen);
    QVERIFY(ui::ensureYouTubeConsent(nullptr));
    QVERIFY(seen);
    QCOMPARE(width, 520);
    QCOMPARE(QSettings().value(kVersionKey).toString(), QStringLiteral("2026-11-10"));
}

QTEST_MAIN(YouTubeTermsTest)
#include "tst_youtubeterms.moc"
