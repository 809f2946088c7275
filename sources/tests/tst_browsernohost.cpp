// A browser input where no web page can be shown (here: an application
// without widgets) keeps the web host's status as its message and shows
// nothing; its source stays, silent, until the input goes.
#include "audio/audioengine.h"
#include "audio/tests/fakeoutputs.h"
#include "engine/tests/enginefixture.h"
#include "media/inputsourcemanager.h"
#include "platform/web/webhost.h"
#include "render/mediacache.h"
#include "sources/browsersource.h"
#include "sources/sourcekinds.h"

#include <QTest>

// The input kinds of sources/, as the application installs them.
static void installTestSourceKinds()
{
    tolv::media::installSourceKinds(tolv::media::standardSourceKinds());
}

using namespace tolv;
using tolv::test::FakeOutputs;

class BrowserNoHostTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { installTestSourceKinds(); }

private slots:
    void theInputCarriesTheHostStatus()
    {
        Settings settings;
        settings.display.outputSize = QSize(64, 36);
        test::Rig rig{settings};
        MediaCache cache{rig.engine, settings.display.outputSize};
        media::AudioEngine audio{std::make_shared<FakeOutputs>(), {}};
        media::InputSourceManager manager{rig.engine, cache, audio, nullptr, settings};
        cache.sync();

        InputItem item;
        item.key = QUuid::createUuid();
        item.type = InputType::Browser;
        item.sourceParams.url = QStringLiteral("https://example.com/");
        rig.state().inputs.append(item);
        rig.engine.inputsDirty();

        auto* source = qobject_cast<media::BrowserSource*>(manager.source(item.key));
        QVERIFY(source);
        QVERIFY(!source->host());
        QVERIFY(!media::browserPage(item.key));
        QCOMPARE(rig.item(item.key).mediaError, platform::webHostStatus());
        QVERIFY(platform::webHostStatus().endsWith(QStringLiteral("(지금: offscreen)")));
        manager.apply(); // nothing to pass on, and no crash
        cache.pollLiveFrames();
        QCOMPARE(source->deliveredPictures(), quint64(0));
    }
};

QTEST_MAIN(BrowserNoHostTest)
#include "tst_browsernohost.moc"
