// The camera and audio input dialogs offscreen, over a camera layer and
// audio lists of the test's own: the format items and values, the channel
// choices and what a change of device keeps, the rows each source shows,
// application sound, hasDevice, the standalone OK, and the picker's
// camera and audio device pages adding through an engine with the extras
// area.
#include "engine/engine.h"
#include "media/tests/fakecameras.h"
#include "ui/inputs/devicedialogs.h"
#include "ui/inputs/inputselectdialog.h"
#include "ui/inputs/tests/inputstest.h"
#include "ui/kit/dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace tolv;
using Picker = ui::InputSelectDialog;

namespace {

// Boxes are picked by their place among the dialog's direct children, which follows the order they
// were added in, so a box inserted before another shifts the indexes the tests use. Boxes nested
// in a child widget are not counted. An index past the end gives a null pointer, since
// QList::value returns a default value there.
QComboBox* box(QWidget& dialog, int index)
{
    const QList<QComboBox*> boxes = dialog.findChildren<QComboBox*>(Qt::FindDirectChildrenOnly);
    return boxes.value(index);
}

// With data false the visible texts are collected, with data true the item data as strings. An
// item without data gives an empty string, so it still takes its place in the list.
QStringList items(const QComboBox* box, bool data)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << (data ? box->itemData(i).toString() : box->itemText(i));
    return out;
}

// Choosing goes by item data, not by visible text, so it does not depend on the Korean labels. The
// empty string is a valid choice where an item holds it, as the first audio device item does. A
// failed check returns from this helper alone; the calling test is marked failed but carries on.
void choose(QComboBox* box, const QString& data)
{
    const int index = box->findData(data);
    QVERIFY2(index >= 0, qPrintable(data));
    box->setCurrentIndex(index);
}

} // namespace

// The tests share one camera layer and one set of audio lists, both installed globally. A test
// that puts in another camera layer has to put cameras_ back, because the tests after it expect
// cam-1 and cam-2.
class DeviceDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(settings_.isValid());
        QVERIFY(test::prepareInputsTest(settings_.path()));
        test::installExtrasArea();

        // Kept as a member as well as installed, so that tests which swap the layer can install
        // the same object again.
        cameras_ = std::make_shared<test::FakeCameraDevices>();
        // The three rates exercise how numbers are written: 30.0 must appear as 30, 29.97 keeps
        // both decimals and 7.5 keeps one. cameraFormats compares the resulting texts and data.
        cameras_->add("cam-1", QStringLiteral("Desk camera"),
                      {{QSize(1920, 1080), 30.0f, 30.0f, QVideoFrameFormat::Format_NV12},
                       {QSize(1280, 720), 29.97f, 29.97f, QVideoFrameFormat::Format_YUYV},
                       {QSize(640, 480), 7.5f, 7.5f, QVideoFrameFormat::Format_Jpeg}});
        // A single format, so the format box holds two items for this camera, the default and
        // 3840x2160, against four for the first one.
        cameras_->add("cam-2", QStringLiteral("Capture card"), {{QSize(3840, 2160), 60.0f, 60.0f}});
        media::setCameraDevices(cameras_);

        // The dialogs take their devices from these functions, so the results do not depend on the
        // sound hardware of the machine running the test.
        ui::AudioDeviceLists lists;
        lists.inputs = [] {
            return QList<ui::AudioInputInfo>{{"interface", QStringLiteral("Audio interface"), 96000, 8},
                                             {"usb-mic", QStringLiteral("USB mic"), 48000, 2}};
        };
        // The channel choices are tested against these counts: 8 for the interface, 1 for the
        // microphone, 0 for an id that is not listed. The microphone's 1 is the case of a mono
        // device that is still offered a pair.
        lists.channels = [](const QString& id) {
            return id == QLatin1String("interface") ? 8 : id == QLatin1String("usb-mic") ? 1 : 0;
        };
        // Reads the member at the time of the call and returns a copy. A test can therefore change
        // applications_ and see the change the next time a dialog asks for the list.
        lists.applications = [this] { return applications_; };
        ui::setAudioDeviceLists(lists);
    }

    // The application list function holds a pointer to this object, so the lists are replaced
    // before the object goes away.
    void cleanupTestCase()
    {
        media::setCameraDevices(nullptr);
        ui::setAudioDeviceLists({});
    }

    // Runs before each test function and each data row, which undoes the clear() calls in
    // loopbackSources and hasDevice. The second application has an empty second text on purpose,
    // to test how its item and its value look without one.
    void init()
    {
        applications_ = {{4242, QStringLiteral("player"), QStringLiteral("Song | Artist")},
                         {77, QStringLiteral("browser"), QString()}};
    }

    // The format items of the chosen camera, and the value's five fields.
    void cameraFormats()
    {
        // Declared before the dialog so that it is destroyed after it. The dialog is a child on
        // the stack; in the other order the page would try to delete it.
        QWidget page;
        // The second argument true makes the dialog a page inside its parent, which is why
        // isWindow() is false below; a QDialog is otherwise a window even when it has a parent.
        ui::CameraInputDialog dialog(&page, true);
        QVERIFY(dialog.hasCamera);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("입력 추가 - 카메라"));
        QVERIFY(!dialog.isWindow());
        QComboBox* cameras = box(dialog, 0);
        QComboBox* formats = box(dialog, 1);
        QComboBox* audio = box(dialog, 2);
        QCOMPARE(items(cameras, false), (QStringList{"Desk camera", "Capture card"}));
        QCOMPARE(items(formats, false),
                 (QStringList{"기본값", "1920x1080  30p  NV12", "1280x720  29.97p  YUYV", "640x480  7.5p  Jpeg"}));
        // The data holds size and rate joined by a bar, so one choice fills two fields of the
        // value. The default has empty data, yet both of its fields are still written, as the next
        // values show.
        QCOMPARE(items(formats, true), (QStringList{"", "1920x1080|30", "1280x720|29.97", "640x480|7.5"}));
        QCOMPARE(formats->currentIndex(), 0);
        QCOMPARE(items(audio, false), (QStringList{"없음", "Audio interface", "USB mic"}));

        // Four bars for five fields: kind, camera id, size, rate and audio device. With the
        // default format and no audio the last three are empty, but their bars stay so that each
        // field keeps its position.
        QCOMPARE(dialog.addInputValue(), QStringLiteral("Camera|cam-1|||"));
        audio->setCurrentIndex(2);
        QCOMPARE(dialog.addInputValue(), QStringLiteral("Camera|cam-1|||usb-mic"));
        formats->setCurrentIndex(2);
        // Format item 2 has the data 1280x720|29.97, which lands in the third and fourth fields,
        // while the audio id chosen before stays in the fifth.
        QCOMPARE(dialog.addInputValue(), QStringLiteral("Camera|cam-1|1280x720|29.97|usb-mic"));

        // Another camera: its own formats, the default first again.
        cameras->setCurrentIndex(1);
        // Format item 2 was chosen before the change and does not exist for this camera, whose
        // items are 0 and 1. The choice has to return to 0 instead of keeping the old index.
        QCOMPARE(formats->count(), 2);
        QCOMPARE(formats->currentIndex(), 0);
        QCOMPARE(formats->itemData(1).toString(), QStringLiteral("3840x2160|60"));
    }

    // An id that looks like a placeholder is written as it is.
    void cameraIdKeptAsWritten()
    {
        auto cameras = std::make_shared<test::FakeCameraDevices>();
        // The id contains a QString::arg place marker. If the value were put together by chained
        // arg() calls, a later argument would be written into the id in place of %2.
        cameras->add("dev-%2", QStringLiteral("Odd"));
        media::setCameraDevices(cameras);
        ui::CameraInputDialog dialog(nullptr, true);
        QCOMPARE(dialog.addInputValue(), QStringLiteral("Camera|dev-%2|||"));
        media::setCameraDevices(cameras_);
    }

    // No camera: the boxes are disabled, the message says why, and the
    // standalone OK stays disabled: Return leaves it open, Escape closes it.
    void noCamera()
    {
        media::setCameraDevices(std::make_shared<test::FakeCameraDevices>());
        ui::CameraInputDialog dialog(nullptr, false);
        // The dialog has already read the empty layer when it was built, so the shared cameras can
        // return at once. The checks below then also show that the dialog keeps what it found, and
        // a failing check leaves the right layer in place for the next test.
        media::setCameraDevices(cameras_);
        QVERIFY(!dialog.hasCamera);
        QCOMPARE(box(dialog, 0)->currentText(), QStringLiteral("(카메라 없음)"));
        QVERIFY(!box(dialog, 0)->isEnabled() && !box(dialog, 1)->isEnabled());
        QVERIFY(dialog.findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)->text().startsWith("이 컴퓨터에서"));
        QCOMPARE(dialog.width(), 460);
        QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QCOMPARE(ok->text(), QStringLiteral("확인"));
        QVERIFY(!ok->isEnabled());
        bool openAfterReturn = false;
        // exec() blocks until the dialog closes, so the keys must be queued beforehand. A timer of
        // 0 ms fires inside the event loop that exec() runs, when the dialog is already the active
        // modal widget.
        QTimer::singleShot(0, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            QTest::keyClick(modal, Qt::Key_Return);
            // Read between the two keys, because after Escape the dialog is hidden in either case.
            // The dialog lives on the test's stack, so the pointer stays valid even if Return had
            // closed it.
            openAfterReturn = modal->isVisible();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(openAfterReturn);
    }

    // The devices, the channel choices of an 8-channel device and what the
    // channels add to the value.
    void channelChoices()
    {
        ui::AudioInputDialog dialog(nullptr, true);
        QComboBox* devices = box(dialog, 0);
        QComboBox* channels = dialog.findChild<QComboBox*>(QStringLiteral("deviceChannels"));
        // The fixed entries surround the devices: no device first, application sound second,
        // system sound last. With two devices system sound is therefore item 4.
        QCOMPARE(items(devices, true), (QStringList{"", "Application Audio", "interface", "usb-mic", "System Audio"}));
        QCOMPARE(devices->itemText(4), QStringLiteral("시스템 오디오 (이 프로그램 소리 제외)"));
        // The first item, with empty data, is current in a new dialog and does not count as a
        // device.
        QVERIFY(!dialog.hasDevice());

        choose(devices, "interface");
        // Eight channels give four pairs and then eight single channels, twelve items in all. The
        // pairs come first, so 1+2 is item 0.
        QCOMPARE(items(channels, true),
                 (QStringList{"1+2", "3+4", "5+6", "7+8", "1", "2", "3", "4", "5", "6", "7", "8"}));
        QCOMPARE(channels->itemText(0), QStringLiteral("채널 1+2"));
        QVERIFY(channels->isVisibleTo(&dialog));
        // 1+2 is the default and is left out of the value; the Channels option appears only after
        // another choice, as with 3+4 below.
        QCOMPARE(dialog.addInputValue(), QStringLiteral("AudioInput|interface"));
        choose(channels, "3+4");
        QCOMPARE(dialog.addInputValue(), QStringLiteral("AudioInput|interface|Channels=3+4"));
        const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
        // The label is searched for by its full text, so the check does not depend on its place in
        // the layout. The text sets the device's own 96000 Hz and 8 channels beside the format the
        // engine works in.
        QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [](QLabel* l) {
            return l->text() == QStringLiteral("96000 Hz 8채널 (엔진: 48000 Hz 32비트 부동소수 스테레오)");
        }));
    }

    // 5+6 is not offered on a stereo device: 1+2 is chosen, and kept when
    // going back.
    void channelsFollowTheDevice()
    {
        ui::AudioInputDialog dialog(nullptr, true);
        QComboBox* devices = box(dialog, 0);
        QComboBox* channels = dialog.findChild<QComboBox*>(QStringLiteral("deviceChannels"));
        choose(devices, "interface");
        choose(channels, "5+6");
        choose(devices, "usb-mic"); // one channel, offered as two
        QCOMPARE(items(channels, true), (QStringList{"1+2", "1", "2"}));
        QCOMPARE(channels->currentData().toString(), QStringLiteral("1+2"));
        choose(devices, "interface");
        // The earlier 5+6 is not remembered: once the stereo choice has replaced it, going back to
        // eight channels keeps 1+2.
        QCOMPARE(channels->currentData().toString(), QStringLiteral("1+2"));
        // Channel 2 exists in both lists, so unlike 5+6 it survives the change of device and shows
        // up in the value.
        choose(channels, "2");
        choose(devices, "usb-mic");
        QCOMPARE(dialog.addInputValue(), QStringLiteral("AudioInput|usb-mic|Channels=2"));
    }

    // System and application sound hide the format and channel rows; an
    // application's second text has "/" for "|".
    void loopbackSources()
    {
        ui::AudioInputDialog dialog(nullptr, true);
        QComboBox* devices = box(dialog, 0);
        QComboBox* apps = box(dialog, 1);
        QComboBox* channels = dialog.findChild<QComboBox*>(QStringLiteral("deviceChannels"));
        choose(devices, "interface");
        // A channel choice other than the default is made first, so that the value of system sound
        // below proves that the hidden row adds no Channels option.
        choose(channels, "3+4");
        choose(devices, "System Audio");
        // The dialog is never shown in this test, so isVisible() would be false for both rows
        // regardless. isVisibleTo() tells whether the row would appear together with the dialog.
        QVERIFY(!channels->isVisibleTo(&dialog));
        QVERIFY(!apps->isVisibleTo(&dialog));
        QCOMPARE(dialog.addInputValue(), QStringLiteral("AudioInput|System Audio"));

        choose(devices, "Application Audio");
        QVERIFY(apps->isVisibleTo(&dialog) && !channels->isVisibleTo(&dialog));
        QCOMPARE(items(apps, false), (QStringList{"player - Song | Artist", "browser"}));
        // The item text keeps the bar of "Song | Artist", but in the value a bar separates fields,
        // so it becomes a slash. Otherwise the text would be read as two fields.
        QCOMPARE(dialog.addInputValue(), QStringLiteral("AudioInput|Application Audio|4242|player|Song / Artist"));
        apps->setCurrentIndex(1);
        // An empty second text still leaves its bar at the end, so the value has the same number
        // of fields as with a text.
        QCOMPARE(dialog.addInputValue(), QStringLiteral("AudioInput|Application Audio|77|browser|"));

        // Refresh reads the list again; with none playing there is no source.
        applications_.clear();
        QPushButton* refresh = dialog.findChild<QPushButton*>();
        QCOMPARE(refresh->text(), QStringLiteral("새로 고침"));
        QTest::mouseClick(refresh, Qt::LeftButton);
        QCOMPARE(items(apps, false), QStringList{"(소리를 내는 응용 프로그램 없음)"});
        // Application sound is still the chosen entry, but without an application behind it there
        // is nothing to take sound from, so it stops counting as a device.
        QVERIFY(!dialog.hasDevice());
    }

    void hasDevice_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("withApps");
        QTest::addColumn<bool>("has");
        QTest::newRow("none") << "" << true << false;
        QTest::newRow("application") << "Application Audio" << true << true;
        QTest::newRow("application, none playing") << "Application Audio" << false << false;
        QTest::newRow("device") << "usb-mic" << true << true;
        // System sound is tested with the application list empty to show that it does not depend
        // on any program playing.
        QTest::newRow("system") << "System Audio" << false << true;
    }

    // hasDevice over the device choices, and the standalone OK with it.
    void hasDevice()
    {
        QFETCH(QString, device);
        QFETCH(bool, withApps);
        QFETCH(bool, has);
        if (!withApps)
            applications_.clear();
        ui::AudioInputDialog dialog(nullptr, false);
        QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QSignalSpy changed(&dialog, &ui::AudioInputDialog::deviceChanged);
        // The dialog starts on the empty entry, so choosing "" directly would change nothing and
        // send no signal. Going through another device first makes the second choice a real change
        // in each row, hence at least two signals.
        choose(box(dialog, 0), device == QLatin1String("usb-mic") ? "System Audio" : "usb-mic");
        choose(box(dialog, 0), device);
        QVERIFY(changed.count() >= 2);
        QCOMPARE(dialog.hasDevice(), has);
        QCOMPARE(ok->isEnabled(), has);
    }

    // The picker's device pages: a camera's value once one is listed, the
    // audio page's value only with a source, and what the engine adds.
    void pickerPages()
    {
        // The engine is declared outside the inner block so that it outlives the picker, which
        // holds a pointer to it. The inputs are checked after the picker is gone.
        Engine engine;
        {
            Picker picker(0, nullptr, &engine);
            picker.selectType(Picker::Camera);
            QVERIFY(picker.findChild<ui::CameraInputDialog*>());
            QCOMPARE(picker.addInputValue(), QStringLiteral("Camera|cam-1|||"));

            picker.selectType(Picker::AudioDevice);
            picker.show();
            QPushButton* ok = nullptr;
            // The loop takes the visible button with this text, so the OK of a hidden page cannot
            // be mistaken for the picker's. This needs show() before it, since nothing is visible
            // until the window is.
            for (QPushButton* b : picker.findChildren<QPushButton*>()) {
                if (b->text() == QStringLiteral("확인") && b->isVisible())
                    ok = b;
            }
            QVERIFY(ok && !ok->isEnabled());
            auto* audio = picker.findChild<ui::AudioInputDialog*>();
            QVERIFY(audio && audio->isVisible());
            // Choosing a source has to reach the picker's OK button at once, without leaving the
            // page; the button was disabled just before.
            choose(box(*audio, 0), "System Audio");
            QVERIFY(ok->isEnabled());
            QTest::mouseClick(ok, Qt::LeftButton);
            QCOMPARE(picker.result(), int(QDialog::Accepted));
            QCOMPARE(picker.addInputValue(), QStringLiteral("AudioInput|System Audio"));
            const FunctionResult added = Picker::addTo(engine, picker.addInputValue(), picker.number());
            QVERIFY2(added.ok, qPrintable(added.message));
        }
        QCOMPARE(engine.state().inputs.size(), 1);
        QCOMPARE(engine.state().inputs.first().type, InputType::AudioInput);
        QCOMPARE(engine.state().inputs.first().title, QStringLiteral("System Audio"));

        // The camera page lists the cameras there are when it is first shown.
        media::setCameraDevices(std::make_shared<test::FakeCameraDevices>());
        Picker empty(0, nullptr, nullptr);
        empty.selectType(Picker::Camera);
        media::setCameraDevices(cameras_);
        QVERIFY(empty.addInputValue().isEmpty());
    }

    void okCancelButtons()
    {
        QDialog dialog;
        // The helper both builds the buttons and connects them: the test makes no connection of
        // its own, yet a click on OK accepts the dialog.
        QDialogButtonBox* buttons = ui::okCancelButtons(&dialog);
        QCOMPARE(buttons->parent(), &dialog);
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("취소"));
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

private:
    // Holds the settings of the test run and is removed together with the test object.
    QTemporaryDir settings_;
    // The layer with the two cameras, shared with the media code while it is installed.
    std::shared_ptr<test::FakeCameraDevices> cameras_;
    // What the application list function returns. Clearing it stands for no program playing sound;
    // init() fills it again.
    QList<platform::AudioApplication> applications_;

    // A new source for an existing input: the standalone device dialogs,
    // answered with OK or Escape; other types ask nothing here.
    void newSourceOfAnInput()
    {
        Engine engine;
        const auto answer = [this](bool ok, QString* title) {
            QTimer::singleShot(0, this, [ok, title] {
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal)
                    return;
                *title = modal->windowTitle();
                if (ok)
                    QTest::mouseClick(modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
                else
                    QTest::keyClick(modal, Qt::Key_Escape);
            });
        };
        InputItem camera;
        camera.type = InputType::Camera;
        QString title;
        answer(true, &title);
        QCOMPARE(ui::askNewSource(engine, camera, QStringLiteral("소스 바꾸기"), nullptr),
                 QStringLiteral("Camera|cam-1|1920x1080|30|"));
        QCOMPARE(title, QStringLiteral("입력 추가 - 카메라"));
        answer(false, &title);
        QCOMPARE(ui::askNewSource(engine, camera, QStringLiteral("소스 바꾸기"), nullptr), QString());

        // An audio input dialog confirmed without a device answers nothing.
        InputItem audio;
        audio.type = InputType::AudioInput;
        title.clear();
        answer(true, &title);
        QCOMPARE(ui::askNewSource(engine, audio, QStringLiteral("소스 바꾸기"), nullptr), QString());
        QVERIFY(!title.isEmpty());

        InputItem video;
        video.type = InputType::Video;
        QCOMPARE(ui::askNewSource(engine, video, QStringLiteral("소스 바꾸기"), nullptr), QString());
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because a class with Q_OBJECT defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(DeviceDialogsTest)
#include "tst_devicedialogs.moc"
