// The network source, display capture, stream, video delay and web page
// forms offscreen: their values (each accepted by AddInput through an
// engine with the extras area), the rows shown per stream type, the delay's
// information, setValue, the listed screens and windows, and the network
// page kept in the settings store.
#include "engine/engine.h"
#include "sources/videodelaysource.h"
#include "ui/inputs/inputforms.h"
#include "ui/inputs/inputselectdialog.h"
#include "ui/inputs/sourceforms.h"
#include "ui/inputs/tests/inputstest.h"
#include "ui/inputs/tests/netfakes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;
using Picker = ui::InputSelectDialog;

namespace {

// The i-th direct child of a kind, in the order the form made them.
template <class W> W* nth(QWidget* form, int i)
{
    // Only direct children count, since a spin box holds a line edit of its own that would
    // otherwise shift the line edit indices. An index past the end gives null, not an assert.
    // Adding a field of the same class earlier in a form moves the later indices.
    return form->findChildren<W*>(QString(), Qt::FindDirectChildrenOnly).value(i);
}

// Searches the whole tree under root for an exact match of the visible text, so a changed label
// breaks the caller. It returns null when there is no such button, which networkWithoutNdi uses to
// prove that a button is absent.
QPushButton* button(QWidget* root, const QString& text)
{
    for (QPushButton* b : root->findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Replaces the text through key events, as a user would. An empty text sends no keys and just
// leaves the field cleared.
void type(QLineEdit* field, const QString& text)
{
    field->clear();
    QTest::keyClicks(field, text);
}

// An OMT source as discovery lists it, resolved at 127.0.0.2.
void announceOmt(const QString& name)
{
    // Both steps are fed straight into the shared discovery instance, browsed before resolved, so
    // no announcement has to arrive over the network. Call it before the form that should list the
    // source is made.
    omt::OmtDiscovery::instance()->onBrowsed(name, false);
    omt::OmtDiscovery::instance()->onResolved(name, QString(), 6400, {QHostAddress(QStringLiteral("127.0.0.2"))}, {});
}

// The value added through AddInput as the picker adds it, last.
FunctionResult add(Engine& engine, const QString& value)
{
    return Picker::addTo(engine, value, 0);
}

// The stream form's fields by the order the form makes them.
struct StreamFields {
    // The index counts widgets of one class, so the combo box, line edit and spin box numbers run
    // separately. The third combo box, the audio track, is not held here and is fetched by index
    // where needed. The pointers belong to the form, so this object must not be used after it.
    explicit StreamFields(QWidget* form)
        : kind(nth<QComboBox>(form, 0))
        , keyLength(nth<QComboBox>(form, 1))
        , url(nth<QLineEdit>(form, 0))
        , host(nth<QLineEdit>(form, 1))
        , streamId(nth<QLineEdit>(form, 2))
        , passphrase(nth<QLineEdit>(form, 3))
        , listen(nth<QLineEdit>(form, 4))
        , layout(form->findChild<QFormLayout*>())
    {
    }
    // A text that is not in the list gives index -1 and clears the selection. Choosing the type
    // that is already current emits no signal, which streamRows counts on.
    void choose(const QString& text) { kind->setCurrentIndex(kind->findText(text)); }
    // Asks whether the field would show if its parent did, so the answer is about the row's own
    // hidden state and not about the window being on screen.
    bool shown(QWidget* field) const { return field->isVisibleTo(field->parentWidget()); }

    QComboBox* kind;
    QComboBox* keyLength;
    QLineEdit* url;
    QLineEdit* host;
    QLineEdit* streamId;
    QLineEdit* passphrase;
    QLineEdit* listen;
    QFormLayout* layout;
};

} // namespace

// Qt Test runs the slots in the order they are declared. A slot ending in _data supplies the rows
// for the slot of the same name, which then runs once per row.
class SourceFormsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests, so the settings location, the extras area and the network fakes
    // are in place before a form or an Engine is made. A failed check here stops the whole run.
    void initTestCase()
    {
        QVERIFY(settings_.isValid());
        QVERIFY(test::prepareInputsTest(settings_.path()));
        test::installExtrasArea();
        test::installNetFakes();
    }

    // Runs before each test function and each data row, so a network page stored by one test
    // cannot decide which page another one shows.
    void init() { QSettings().clear(); }

    void factory()
    {
        QWidget parent;
        // The cast gives null both for a missing form and for a form of another class, so one
        // check covers both.
        QVERIFY(qobject_cast<ui::NetworkSourceForm*>(ui::createInputForm(Picker::NetworkSource, &parent)));
        QVERIFY(qobject_cast<ui::WebBrowserForm*>(ui::createInputForm(Picker::WebBrowser, &parent)));
        QVERIFY(qobject_cast<ui::StreamForm*>(ui::createInputForm(Picker::Stream, &parent)));
        QVERIFY(qobject_cast<ui::VideoDelayForm*>(ui::createInputForm(Picker::VideoDelay, &parent)));
        QVERIFY(qobject_cast<ui::DisplayCaptureForm*>(ui::createInputForm(Picker::DisplayCapture, &parent)));
    }

    // The stream values by type and fields; every value AddInput takes.
    void streamValues_data()
    {
        // The order of the columns must match the order of the values in each row below, while
        // streamValues fetches them by name. An empty value column means that the form must offer
        // no value for these fields.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("passphrase");
        QTest::addColumn<QString>("keyLength");
        QTest::addColumn<QString>("streamId");
        QTest::addColumn<QString>("listen");
        QTest::addColumn<QString>("value");
        // The fields after the type name: buffer 300, low latency False, a 0, hardware decoder
        // True and audio track 0. SRT values carry all of them even at their defaults; the other
        // types stop after low latency unless a later field is needed.
        const QString tail = QStringLiteral("|300|False|0|True|0");
        // The + binds tighter than <<, so the literal and the tail join into one string and fill a
        // single column.
        QTest::newRow("listener, defaults")
            << "SRT (Listener)" << "" << "" << "" << "32" << "" << ""
            << "Stream|srt://0.0.0.0:5000?mode=listener&latency=200000|SRT (Listener)" + tail;
        // The listen address is trimmed and put after the tail as a field of its own; the URL
        // keeps 0.0.0.0.
        QTest::newRow("listener, a listen address")
            << "SRT (Listener)" << "" << "" << "" << "32" << "" << " 127.0.0.1 "
            << "Stream|srt://0.0.0.0:5000?mode=listener&latency=200000|SRT (Listener)" + tail + "|127.0.0.1";
        // A host of spaces counts as no host, so a caller has no value yet.
        QTest::newRow("caller without a host") << "SRT (Caller)" << "" << "  " << "" << "32" << "" << "" << "";
        QTest::newRow("caller") << "SRT (Caller)" << "" << " 127.0.0.1 " << "" << "32" << "" << ""
                                << "Stream|srt://127.0.0.1:5000?mode=caller&latency=200000|SRT (Caller)" + tail;
        QTest::newRow("caller, no listen row")
            << "SRT (Caller)" << "" << "127.0.0.1" << "" << "32" << "" << "127.0.0.2"
            << "Stream|srt://127.0.0.1:5000?mode=caller&latency=200000|SRT (Caller)" + tail;
        // The passphrase brings its key length with it, and the stream id follows them in the
        // query.
        QTest::newRow("rendezvous, passphrase and stream id")
            << "SRT (Rendezvous)" << "" << "localhost" << "secret123" << "32" << "cam1" << ""
            << "Stream|srt://localhost:5000?mode=rendezvous&latency=200000&passphrase=secret123&pbkeylen=32"
               "&streamid=cam1|SRT (Rendezvous)"
                   + tail;
        // The key length is written only along with a passphrase, so the chosen 16 leaves no trace
        // in the URL.
        QTest::newRow("key length without a passphrase")
            << "SRT (Caller)" << "" << "localhost" << "" << "16" << "" << ""
            << "Stream|srt://localhost:5000?mode=caller&latency=200000|SRT (Caller)" + tail;
        QTest::newRow("key length 16") << "SRT (Caller)" << "" << "localhost" << "abcdefghij" << "16" << "" << ""
                                       << "Stream|srt://localhost:5000?mode=caller&latency=200000&passphrase="
                                          "abcdefghij&pbkeylen=16|SRT (Caller)"
                                              + tail;
        // The value carries the short name URL, not the text of the combo box, and the address
        // loses its outer spaces.
        QTest::newRow("url type") << "URL (HTTP / HLS / RTMP)" << " http://127.0.0.1/live.m3u8 " << "" << ""
                                  << "32" << "" << "" << "Stream|http://127.0.0.1/live.m3u8|URL|300|False";
        QTest::newRow("url without a scheme")
            << "URL (HTTP / HLS / RTMP)" << "127.0.0.1/live" << "" << "" << "32" << "" << "" << "";
        QTest::newRow("rtsp, empty") << "RTSP over UDP" << "" << "" << "" << "32" << "" << "" << "";
        QTest::newRow("rtsp") << "RTSP over UDP" << "rtsp://127.0.0.1/live" << "" << "" << "32" << "" << ""
                              << "Stream|rtsp://127.0.0.1/live|RTSP over UDP|300|False";
        // Fields are told apart by position, so a listen address forces the defaults before it to
        // be written out: 0, True and 0 stand between low latency and the address.
        QTest::newRow("ts over udp, listen address")
            << "Transport Stream over UDP" << "udp://127.0.0.1:5000" << "" << "" << "32" << "" << "127.0.0.1"
            << "Stream|udp://127.0.0.1:5000|Transport Stream over UDP|300|False|0|True|0|127.0.0.1";
        QTest::newRow("ts over udp, no listen address")
            << "Transport Stream over UDP" << "udp://127.0.0.1:5000" << "" << "" << "32" << "" << ""
            << "Stream|udp://127.0.0.1:5000|Transport Stream over UDP|300|False";
        // Same rule as for the SRT caller: text in a hidden listen row is ignored, and the value
        // stays in its short form.
        QTest::newRow("rtsp over tcp, listen row hidden")
            << "RTSP over TCP" << "rtsp://127.0.0.1/a" << "" << "" << "32" << "" << "127.0.0.1"
            << "Stream|rtsp://127.0.0.1/a|RTSP over TCP|300|False";
    }

    void streamValues()
    {
        QFETCH(QString, kind);
        QFETCH(QString, url);
        QFETCH(QString, host);
        QFETCH(QString, passphrase);
        QFETCH(QString, keyLength);
        QFETCH(QString, streamId);
        QFETCH(QString, listen);
        QFETCH(QString, value);
        ui::StreamForm form(nullptr);
        form.show();
        StreamFields f(&form);
        // Every field is typed while its row shows, then the type chosen.
        f.choose(QStringLiteral("Transport Stream over UDP"));
        type(f.url, url);
        type(f.listen, listen);
        // This type shows the host, passphrase, stream id and key length rows. The text typed
        // under the previous type stays in its fields, which lets a row test that hidden text is
        // left out.
        f.choose(QStringLiteral("SRT (Listener)"));
        type(f.host, host);
        type(f.passphrase, passphrase);
        type(f.streamId, streamId);
        f.keyLength->setCurrentIndex(f.keyLength->findText(keyLength));
        QSignalSpy changed(&form, &ui::InputForm::changed);
        f.choose(kind);
        QCOMPARE(form.addInputValue(), value);
        // An empty value means an incomplete form, so there is nothing to hand to the engine.
        if (value.isEmpty())
            return;
        Engine engine;
        const FunctionResult added = add(engine, value);
        // The engine's own message is printed on failure, so the log tells why a value was
        // refused.
        QVERIFY2(added.ok, qPrintable(added.message));
        QCOMPARE(engine.state().inputs.size(), 1);
    }

    // The rows each stream type shows; the type, low latency, audio track
    // and decoder rows always.
    void streamRows_data()
    {
        // Two flags describe a type. The URL and buffer rows are expected exactly when srt is
        // false, and the listen row has its own flag because it shows for the SRT listener as well
        // as for two transport stream types.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("srt");
        QTest::addColumn<bool>("listen");
        QTest::newRow("rtsp udp") << "RTSP over UDP" << false << false;
        QTest::newRow("rtsp tcp") << "RTSP over TCP" << false << false;
        QTest::newRow("ts udp") << "Transport Stream over UDP" << false << true;
        QTest::newRow("ts tcp") << "Transport Stream over TCP" << false << true;
        QTest::newRow("ts pull") << "Transport Stream over TCP Pull" << false << false;
        QTest::newRow("url") << "URL (HTTP / HLS / RTMP)" << false << false;
        QTest::newRow("caller") << "SRT (Caller)" << true << false;
        QTest::newRow("listener") << "SRT (Listener)" << true << true;
        QTest::newRow("rendezvous") << "SRT (Rendezvous)" << true << false;
    }

    void streamRows()
    {
        QFETCH(QString, kind);
        QFETCH(bool, srt);
        QFETCH(bool, listen);
        ui::StreamForm form(nullptr);
        form.show();
        StreamFields f(&form);
        // Starting from the listener makes every other row a real change of type. The spy is made
        // afterwards so that this first change is not counted.
        f.choose(QStringLiteral("SRT (Listener)"));
        QSignalSpy changed(&form, &ui::InputForm::changed);
        f.choose(kind);
        // A change of type must give exactly one signal, though it shows and hides many rows. The
        // listener row chooses the current type again, so it gives none.
        QCOMPARE(changed.count(), kind == QLatin1String("SRT (Listener)") ? 0 : 1);
        // Low latency, the audio track and the decoder apply to every type;
        // SRT takes its decoder delay in place of the buffer.
        for (QWidget* field : {static_cast<QWidget*>(f.kind), static_cast<QWidget*>(nth<QCheckBox>(&form, 0)),
                               static_cast<QWidget*>(nth<QComboBox>(&form, 2)),
                               static_cast<QWidget*>(nth<QCheckBox>(&form, 1))})
            QVERIFY(f.shown(field));
        QCOMPARE(f.shown(nth<QSlider>(&form, 0)), !srt);
        QCOMPARE(f.shown(nth<QSpinBox>(&form, 0)), !srt);
        QCOMPARE(f.shown(f.url), !srt);
        // The label is a widget apart from its field, so hiding the field alone would leave a
        // label without a row.
        QCOMPARE(f.layout->labelForField(f.url)->isVisibleTo(&form), !srt);
        // The first spin box is the buffer and is left out here; the three after it belong to SRT.
        const QList<QWidget*> srtOnly{f.host,     nth<QSpinBox>(&form, 1), nth<QSpinBox>(&form, 2),
                                      nth<QSpinBox>(&form, 3), f.streamId, f.passphrase,
                                      f.keyLength};
        for (QWidget* field : srtOnly)
            QCOMPARE(f.shown(field), srt);
        QCOMPARE(f.layout->labelForField(f.host)->isVisibleTo(&form), srt);
        QCOMPARE(f.shown(f.listen), listen);
    }

    // The buffer slider and box follow each other; Clear empties the text
    // fields; setValue writes the URL as given; the decoder and the audio
    // track reach the value.
    void streamParts()
    {
        ui::StreamForm form(nullptr);
        form.show();
        StreamFields f(&form);
        QSlider* slider = nth<QSlider>(&form, 0);
        QSpinBox* buffer = nth<QSpinBox>(&form, 0);
        // This default is the 300 seen in the values of streamValues.
        QCOMPARE(buffer->value(), 300);
        slider->setValue(1200);
        QCOMPARE(buffer->value(), 1200);
        // With everything selected the typed 50 replaces 1200 instead of being added to its
        // digits.
        buffer->selectAll();
        QTest::keyClicks(buffer, QStringLiteral("50"));
        QCOMPARE(slider->value(), 50);
        QCOMPARE(f.passphrase->echoMode(), QLineEdit::Password);

        // The spaces stay in the field and are trimmed only when the value is built, as the next
        // value shows.
        form.setValue(QStringLiteral(" rtsp://127.0.0.1/x "));
        QCOMPARE(f.url->text(), QStringLiteral(" rtsp://127.0.0.1/x "));
        // A check box of its own row is as wide as the row: a click on its box.
        const auto clickBox = [](QCheckBox* box) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        };
        clickBox(nth<QCheckBox>(&form, 0)); // low latency
        QCOMPARE(form.addInputValue(), QStringLiteral("Stream|rtsp://127.0.0.1/x|RTSP over UDP|50|True"));
        // A decoder or audio track other than the default travels with the
        // value, and the input takes it.
        QComboBox* track = nth<QComboBox>(&form, 2);
        track->setCurrentIndex(2);
        clickBox(nth<QCheckBox>(&form, 1)); // hardware decoder off
        // The fields after low latency appear once one of them differs from its default: 0, then
        // hardware decoder False, then audio track 2.
        QCOMPARE(form.addInputValue(), QStringLiteral("Stream|rtsp://127.0.0.1/x|RTSP over UDP|50|True|0|False|2"));
        {
            Engine engine;
            QVERIFY(add(engine, form.addInputValue()).ok);
            // value(0) gives a default input when the list is empty, so a missing input shows up
            // as a failed comparison rather than a crash.
            QCOMPARE(engine.state().inputs.value(0).sourceParams.audioTrack, 2);
            QCOMPARE(engine.state().inputs.value(0).sourceParams.hardwareDecoder, false);
        }
        // With the track and the decoder back at their defaults the value must shrink to its short
        // form again.
        track->setCurrentIndex(0);
        clickBox(nth<QCheckBox>(&form, 1));
        QCOMPARE(form.addInputValue(), QStringLiteral("Stream|rtsp://127.0.0.1/x|RTSP over UDP|50|True"));
        f.choose(QStringLiteral("SRT (Caller)"));
        type(f.host, QStringLiteral("h"));
        type(f.passphrase, QStringLiteral("p"));
        // The host and passphrase were typed while their rows showed. Going back to RTSP hides
        // them, so the click on Clear below proves that it empties hidden fields too.
        f.choose(QStringLiteral("RTSP over UDP"));
        QTest::mouseClick(button(&form, QStringLiteral("지우기")), Qt::LeftButton);
        for (QLineEdit* field : {f.url, f.host, f.passphrase})
            QVERIFY(field->text().isEmpty());
        QVERIFY(form.addInputValue().isEmpty());
    }

    // The delay's information at the default rate, its value, setValue of
    // a word and of a number, and the input AddInput makes.
    void videoDelay()
    {
        ui::VideoDelayForm form(nullptr);
        QLabel* info = nullptr;
        // The label has no object name to look up, so it is found by its text; the last label that
        // contains FPS is taken.
        for (QLabel* label : form.findChildren<QLabel*>()) {
            if (label->text().contains(QStringLiteral("FPS")))
                info = label;
        }
        QVERIFY(info);
        // The budget of one delay and of all, in MB.
        const QString budget = QStringLiteral("메모리 한도 %1 MB, 모든 지연 입력 %2 MB)")
                                   .arg(media::VideoDelaySource::budgetOfOne() >> 20)
                                   .arg(media::VideoDelaySource::budgetOfAll() >> 20);
        // The frame count is the seconds times the rate with one decimal: 20 x 59.94 = 1198.8, and
        // below 1 x 59.94 is shown as 59.9.
        QCOMPARE(info->text(), QStringLiteral("1198.8프레임, 20초 @ 59.94 FPS (") + budget);
        // Only the seconds travel in the value; the frame rate and the size in the form serve the
        // information text.
        QCOMPARE(form.addInputValue(), QStringLiteral("VideoDelay|20"));
        QCOMPARE(nth<QComboBox>(&form, 1)->currentText(), QStringLiteral("1920x1080"));
        QSignalSpy changed(&form, &ui::InputForm::changed);
        // A text that is not a number falls back to 1 second, and going from 20 to 1 gives one
        // signal.
        form.setValue(QStringLiteral("seconds"));
        QCOMPARE(form.addInputValue(), QStringLiteral("VideoDelay|1"));
        QCOMPARE(info->text(), QStringLiteral("59.9프레임, 1초 @ 59.94 FPS (") + budget);
        QCOMPARE(changed.count(), 1);
        // A number above the range is held at the upper limit, so 500 becomes 120.
        form.setValue(QStringLiteral("500"));
        QCOMPARE(form.addInputValue(), QStringLiteral("VideoDelay|120"));

        Engine engine;
        QVERIFY(add(engine, QStringLiteral("VideoDelay|20")).ok);
        QCOMPARE(engine.state().inputs.at(0).title, QStringLiteral("Delay - Output"));
    }

    // The browser value with and without a style sheet, an empty address,
    // Clear, and the inputs AddInput makes of them.
    void webBrowser()
    {
        ui::WebBrowserForm form(nullptr);
        form.show();
        QLineEdit* url = nth<QLineEdit>(&form, 0);
        // Without an address there is no value, even though the size already has defaults.
        QVERIFY(form.addInputValue().isEmpty());
        QSignalSpy changed(&form, &ui::InputForm::changed);
        QTest::keyClicks(url, QStringLiteral(" 10.0.0.9 "));
        QVERIFY(changed.count() > 0);
        const QString plain = form.addInputValue();
        // The address is trimmed but needs no scheme here, unlike the URL type of the stream form.
        QCOMPARE(plain, QStringLiteral("Browser|10.0.0.9|1920x1080"));
        nth<QSpinBox>(&form, 0)->setValue(1280);
        nth<QSpinBox>(&form, 1)->setValue(720);
        QPlainTextEdit* css = nth<QPlainTextEdit>(&form, 0);
        QTest::keyClicks(css, QStringLiteral("  body { margin: 0; }  "));
        const QString styled = form.addInputValue();
        // The style sheet is trimmed and added as a fourth field; the plain value above ends after
        // the size.
        QCOMPARE(styled, QStringLiteral("Browser|10.0.0.9|1280x720|body { margin: 0; }"));

        Engine engine;
        QVERIFY(add(engine, plain).ok);
        QVERIFY(add(engine, styled).ok);
        QCOMPARE(engine.state().inputs.at(0).title, QStringLiteral("Browser 10.0.0.9"));
        QVERIFY(engine.state().inputs.at(0).css.isEmpty());
        QCOMPARE(engine.state().inputs.at(1).css, QStringLiteral("body { margin: 0; }"));
        QCOMPARE(engine.state().inputs.at(1).browserWidth, 1280);

        QTest::mouseClick(button(&form, QStringLiteral("지우기")), Qt::LeftButton);
        QVERIFY(url->text().isEmpty() && css->toPlainText().isEmpty());
        QVERIFY(form.addInputValue().isEmpty());
        form.setValue(QStringLiteral("http://127.0.0.1/page"));
        // Clear empties the address and the style sheet but keeps the size, so 1280x720 is still
        // in the value.
        QCOMPARE(form.addInputValue(), QStringLiteral("Browser|http://127.0.0.1/page|1280x720"));
        // An address's own escapes stay as they are.
        form.setValue(QStringLiteral("http://10.0.0.9/a%2Fb?q=%31"));
        // Decoding would change the address: %2F would become a path separator and %31 the digit
        // 1.
        QCOMPARE(form.addInputValue(), QStringLiteral("Browser|http://10.0.0.9/a%2Fb?q=%31|1280x720"));
    }

    // The screens come first as Display1 and up; no value until a source
    // is chosen; the method travels in the value.
    void displayCapture()
    {
        ui::DisplayCaptureForm form(nullptr);
        form.show();
        QListWidget* list = form.findChild<QListWidget*>(QStringLiteral("displayCaptureSources"));
        QVERIFY(list);
        const QList<QScreen*> screens = QGuiApplication::screens();
        QVERIFY(!screens.isEmpty());
        // Windows may follow the screens in the list, so the count is only a lower bound.
        QVERIFY(list->count() >= screens.size());
        // The ids count from 1 while the list counts from 0: item 0 holds Display1. The id sits in
        // the item's user data, apart from the text shown.
        for (int i = 0; i < screens.size(); ++i)
            QCOMPARE(list->item(i)->data(Qt::UserRole).toString(), QStringLiteral("Display%1").arg(i + 1));
        const QSize size = screens.first()->geometry().size();
        QCOMPARE(list->item(0)->text(),
                 QStringLiteral("디스플레이 1\n%1x%2").arg(size.width()).arg(size.height()));
        QVERIFY(form.addInputValue().isEmpty());

        QSignalSpy changed(&form, &ui::InputForm::changed);
        const QRect first = list->visualItemRect(list->item(0));
        // Item rectangles are in viewport coordinates, so the click goes to the viewport and not
        // to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
        QVERIFY(changed.count() > 0);
        QCOMPARE(form.addInputValue(), QStringLiteral("DesktopCapture|Display1|Default"));
        nth<QComboBox>(&form, 0)->setCurrentIndex(1);
        QCOMPARE(form.addInputValue(), QStringLiteral("DesktopCapture|Display1|GDI"));

        Engine engine;
        QVERIFY(add(engine, form.addInputValue()).ok);
        QCOMPARE(engine.state().inputs.at(0).title, QStringLiteral("Display1"));

        // The click on Refresh drops the selection, so the value is empty until a source is chosen
        // again. The capture method survives, as the GDI in the last value shows.
        QTest::mouseClick(button(&form, QStringLiteral("새로 고침")), Qt::LeftButton);
        QVERIFY(form.addInputValue().isEmpty());
        // The id must match as a whole; a display number with text after it selects nothing.
        form.setValue(QStringLiteral("Display2x"));
        QVERIFY(form.addInputValue().isEmpty());
        form.setValue(QStringLiteral("Display1"));
        QCOMPARE(form.addInputValue(), QStringLiteral("DesktopCapture|Display1|GDI"));
        QLabel* hint = form.findChild<QLabel*>(QStringLiteral("displayCaptureHint"));
        QVERIFY(hint && hint->text().contains(QStringLiteral("'ZEVO 화면 보내기'"))
                && hint->text().contains(QStringLiteral("'%1'").arg(Picker::typeName(Picker::PcCapture))));
    }

    // Windows without a title or known only by their number are left out.
    void listedWindows()
    {
        // A title is dropped only when nothing but hex digits, in either case, follows the 0x. So
        // 0x1a2B goes, while "0x12 notes" and "0xZZ" stay, and the kept titles hold their order.
        const QStringList all{QString(),
                              QStringLiteral("   "),
                              QStringLiteral("Window 0x1a2B"),
                              QStringLiteral("Terminal"),
                              QStringLiteral("Window 0x12 notes"),
                              QStringLiteral("Window 0xZZ"),
                              QStringLiteral("Browser")};
        QCOMPARE(ui::listedWindows(all), (QStringList{QStringLiteral("Terminal"), QStringLiteral("Window 0x12 notes"),
                                                      QStringLiteral("Window 0xZZ"), QStringLiteral("Browser")}));
    }

    // Without NDI: the note and the OMT page only; a typed address, and
    // setValue selecting a listed source with and without "OMT|".
    void networkWithoutNdi()
    {
        announceOmt(QStringLiteral("HOST (Cam 1)"));
        ui::NetworkSourceForm form(false, nullptr);
        form.show();
        QVERIFY(form.findChild<QLabel*>(QStringLiteral("ndiNotBuiltNote")));
        // With a single page there is nothing to switch between, so the page button is not made.
        QVERIFY(!button(&form, QStringLiteral("OMT")));
        QLineEdit* field = form.findChild<QLineEdit*>();
        QSignalSpy changed(&form, &ui::InputForm::changed);
        // Typing signals a change even though the text is no address, so a listener must read the
        // value again and accept an empty one.
        QTest::keyClicks(field, QStringLiteral("camera"));
        QVERIFY(changed.count() > 0);
        QVERIFY(form.addInputValue().isEmpty());
        type(field, QStringLiteral(" omt://127.0.0.1:6400 "));
        QCOMPARE(form.addInputValue(), QStringLiteral("OMT|omt://127.0.0.1:6400"));
        type(field, QStringLiteral("omt://127.0.0.1"));
        QVERIFY(form.addInputValue().isEmpty()); // no port
        form.setValue(QStringLiteral("OMT|HOST (Cam 1)"));
        // Selecting a listed source clears the typed address, so the value comes from the list and
        // the two cannot compete.
        QVERIFY(field->text().isEmpty());
        QCOMPARE(form.addInputValue(), QStringLiteral("OMT|HOST (Cam 1)"));
        form.setValue(QStringLiteral("NDI|MACHINE (Source)")); // no NDI page: the whole text, not listed
        // A source that is not listed leaves the earlier selection as it was.
        QCOMPARE(form.addInputValue(), QStringLiteral("OMT|HOST (Cam 1)"));
        type(field, QStringLiteral("x"));
        // The name is matched without regard to case, and the value takes the spelling of the
        // listed source.
        form.setValue(QStringLiteral("host (cam 1)"));
        QCOMPARE(form.addInputValue(), QStringLiteral("OMT|HOST (Cam 1)"));

        Engine engine;
        QVERIFY(add(engine, QStringLiteral("OMT|HOST (Cam 1)")).ok);
        QCOMPARE(engine.state().inputs.at(0).title, QStringLiteral("HOST (Cam 1)"));
    }

    // With NDI: the stored page is shown first, a click stores the page,
    // and setValue picks the page by the value's kind.
    void networkWithNdi()
    {
        // Stored before the form is made, because the page to show first is read from the
        // settings.
        QSettings().setValue(QStringLiteral("inputSelect/networkPage"), QStringLiteral("OMT"));
        announceOmt(QStringLiteral("HOST (C)"));
        // Kept outside the block so that the input added from the form can be checked after the
        // form is gone.
        Engine engine;
        {
            ui::NetworkSourceForm form(true, nullptr);
            form.show();
            QVERIFY(!form.findChild<QLabel*>(QStringLiteral("ndiNotBuiltNote")));
            QPushButton* ndi = button(&form, QStringLiteral("NDI®"));
            QPushButton* omt = button(&form, QStringLiteral("OMT"));
            QVERIFY(ndi && omt && omt->isChecked() && !ndi->isChecked());
            QList<QLineEdit*> fields = form.findChildren<QLineEdit*>();
            QCOMPARE(fields.size(), 2);
            // Both pages exist at once, each with its own address field; the field that is not
            // hidden belongs to the page on show.
            QLineEdit* omtField = fields.at(0)->isVisibleTo(&form) ? fields.at(0) : fields.at(1);
            QTest::keyClicks(omtField, QStringLiteral("omt://127.0.0.1:6400"));
            QCOMPARE(form.addInputValue(), QStringLiteral("OMT|omt://127.0.0.1:6400"));

            QSignalSpy changed(&form, &ui::InputForm::changed);
            QTest::mouseClick(ndi, Qt::LeftButton);
            QVERIFY(ndi->isChecked() && !omt->isChecked());
            QCOMPARE(changed.count(), 1);
            QCOMPARE(QSettings().value(QStringLiteral("inputSelect/networkPage")).toString(), QStringLiteral("NDI"));
            // The value comes from the page on show, so the OMT address typed before does not leak
            // into the NDI page.
            QVERIFY(form.addInputValue().isEmpty());
            // The kind before the bar is matched in any case and written back in capitals.
            form.setValue(QStringLiteral("ndi|STUDIO (Cam 2)"));
            QCOMPARE(form.addInputValue(), QStringLiteral("NDI|STUDIO (Cam 2)"));
            QVERIFY(add(engine, form.addInputValue()).ok);
            // A bare name that is listed as an OMT source brings up the OMT page.
            form.setValue(QStringLiteral("HOST (C)"));
            QVERIFY(omt->isChecked());
            QCOMPARE(form.addInputValue(), QStringLiteral("OMT|HOST (C)"));
            // Only a click stores the page. The switch made by setValue leaves NDI in the
            // settings, so the next form opens on NDI although this one ended on OMT.
            QCOMPARE(QSettings().value(QStringLiteral("inputSelect/networkPage")).toString(), QStringLiteral("NDI"));
        }
        ui::NetworkSourceForm again(true, nullptr);
        QVERIFY(button(&again, QStringLiteral("NDI®"))->isChecked());
        QCOMPARE(engine.state().inputs.size(), 1);
        QCOMPARE(engine.state().inputs.at(0).type, InputType::NDI);
    }

private:
    // Lives as long as the test object, so the directory is there for the whole run and is removed
    // with its contents at the end.
    QTemporaryDir settings_;
};

// Makes the QApplication that the widgets need and runs the slots. The moc include has to follow
// the class, since a Q_OBJECT class in a source file gets its meta-object code from there.
QTEST_MAIN(SourceFormsTest)
#include "tst_sourceforms.moc"
