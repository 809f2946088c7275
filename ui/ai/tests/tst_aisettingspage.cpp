// The AI services page offscreen: key states, Clear and typing, shared keys,
// checks and model lists against loopback stand-ins of the services, the
// key commit into a temporary secret store (and nowhere else), and the local
// rows against loopback servers and temporary model folders.

#include "ai/aiclient.h"
#include "ai/localruntimes.h"
#include "ai/tests/servicestub.h"
#include "engine/settings/settings.h"
#include "i18n/fonts.h"
#include "platform/secrets.h"
#include "ui/ai/aisettingspage.h"
#include "ui/kit/tests/carrycheck.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;
using tolv::test::ServiceStub;
using tolv::test::closedPort;
using ui::AiSettingsPage;

namespace {

// Shared by the whole run: keepMessage appends to it once initTestCase has installed the handler.
// A test that judges the log has to clear it first, as commitKeepsKeyInTheStoreOnly does, or it
// also reads what earlier tests logged.
QStringList messages;

// Stores the bare text and calls no earlier handler, so a warning such as the one from
// waitForStatus lands in the list.
void keepMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    messages << text;
}


// Builds the object name under which a row's container is looked up: "text/openai" gives
// "aiRow_text_openai". It has to stay in step with the names the page gives its rows, or the
// lookups through in() return null.
QString rowName(const char* id)
{
    return QStringLiteral("aiRow_") + QString::fromLatin1(id).replace(QLatin1Char('/'), QLatin1Char('_'));
}

// Looks up in two steps because names such as "key", "status" and "model" repeat from row to row;
// searching the page directly could return another row's widget. Null means that the row is
// missing, or that it has no child of this name and type. Some tests use that null to prove a
// widget absent, others dereference the result straight away.
template <class T> T* in(AiSettingsPage& page, const char* row, const char* name)
{
    QWidget* container = page.findChild<QWidget*>(rowName(row));
    return container ? container->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

QString text(AiSettingsPage& page, const char* row, const char* label)
{
    QLabel* l = in<QLabel>(page, row, label);
    return l ? l->text() : QStringLiteral("<none>");
}

// Judges by the style sheet text, not by painted pixels, and the match is case sensitive, so the
// hex colour must be written as the page writes it. A null label counts as not coloured.
bool coloured(QLabel* label, const char* colour)
{
    return label && label->styleSheet().contains(QLatin1String(colour));
}

// Sends key events instead of calling setText, so the edit emits textEdited as it does for a user.
// The text goes in at the cursor and nothing is removed first: callers that replace a value clear
// the field or select its text beforehand.
void typeInto(QLineEdit* edit, const QString& text)
{
    QTest::keyClicks(edit, text);
}

// The loopback stand-ins answer at once when the machine is idle; on a busy
// one a check or search may take long, and the bound only matters when
// something is broken.
constexpr int kAnswerWaitMs = 60000;

// Polls the label while running the event loop, which the network replies need in order to arrive.
// The text must match exactly. If the label already shows the wanted text the wait succeeds at
// once, so a test that expects the same text twice must first see it change in between. On a
// timeout both texts are logged and the caller's QVERIFY fails.
bool waitForStatus(AiSettingsPage& page, const char* row, const QString& wanted)
{
    if (QTest::qWaitFor([&] { return text(page, row, "status") == wanted; }, kAnswerWaitMs))
        return true;
    qWarning("%s status: \"%s\", not \"%s\"", row, qPrintable(text(page, row, "status")), qPrintable(wanted));
    return false;
}

} // namespace

// Test functions run in the order declared here. They share the data home, but each starts with a
// new secret folder from init(), so none depends on a key stored by an earlier one.
class TestAiSettingsPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void sectionsAndRows();
    void storedKeyStates_data();
    void storedKeyStates();
    void clearAndType();
    void sharedKeyAndLink();
    void checksAndLists();
    void storedModelsAndApply();
    void rowsComeInTurns();
    void carryIsWhatApplyWrites();
    void commitKeepsKeyInTheStoreOnly();
    void commitFailures();
    void localBeforeFirstShow();
    void localTextRuntimes();
    void localNothingFound();
    void whisperFolder();

private:
    // A page on the test's secret folder whose text detector asks loopback
    // ports where nothing listens (unless given others).
    std::unique_ptr<AiSettingsPage> page(quint16 ollama = 0, quint16 lmStudio = 0)
    {
        // A test that needs a stored key writes it into secrets_ before calling this, so that the
        // rows are built with the key in place.
        auto p = std::make_unique<AiSettingsPage>(secrets_->path());
        // The cast is unchecked: it relies on the Text section's detector being a
        // LoopbackRuntimes.
        auto* loopback = static_cast<ai::LoopbackRuntimes*>(p->detectorForTest(ai::Section::Text));
        // Zero stands for "not running" and is replaced by a closed port, so page(ollama.port())
        // gives a page that finds Ollama but no LM Studio, whatever is installed on the machine.
        loopback->setPortsForTest(ollama ? ollama : closedPort(), lmStudio ? lmStudio : closedPort());
        // Detector and client get the same bound as waitForStatus, so a slow answer on a busy
        // machine is not reported by the page as a timeout.
        loopback->setTimeoutForTest(kAnswerWaitMs);
        p->clientForTest().setTimeoutForTest(kAnswerWaitMs);
        p->resize(900, 700);
        // Rows are otherwise built over several turns of the event loop; finishing them here lets
        // in() find widgets of the later sections at once.
        p->finishRows();
        return p;
    }

    // Lives as long as the test object and holds the data folder that XDG_DATA_HOME points to.
    QTemporaryDir home_;
    // Replaced by init(); assigning the new folder deletes the old one with its contents. Pages
    // are locals of the test functions, so none is still using it by then.
    std::unique_ptr<QTemporaryDir> secrets_;
};

// Sets process-wide state before the first page exists: the data home, the application names,
// fonts and theme. The message handler comes last, so what the setup logs is not collected.
void TestAiSettingsPage::initTestCase()
{
    QVERIFY(home_.isValid());
    // The whisper.cpp models folder of the application data lies in the test's folder.
    qputenv("XDG_DATA_HOME", home_.filePath(QStringLiteral("data")).toLocal8Bit());
    // Qt builds the application data path from these names as well as from XDG_DATA_HOME, so they
    // are set before the models folder is asked for.
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
    QVERIFY(fonts::ensureBundled());
    theme::apply(*qApp);
    qInstallMessageHandler(keepMessage);
}

// Qt Test calls this before each test function and also before each data row, so the rows of
// storedKeyStates do not see one another's keys.
void TestAiSettingsPage::init()
{
    secrets_ = std::make_unique<QTemporaryDir>();
    QVERIFY(secrets_->isValid());
}

void TestAiSettingsPage::sectionsAndRows()
{
    auto p = page();
    QStringList titles;
    // findChildren returns the boxes in child order and searches nested widgets too. The
    // comparison therefore pins the number and order of the sections, and an extra group box
    // inside a row would break it.
    for (QGroupBox* box : p->findChildren<QGroupBox*>())
        titles << box->title();
    QCOMPARE(titles, (QStringList{"텍스트·언어 AI", "영상 생성", "이미지 생성", "음악 생성", "음성 인식 (실시간 자막)"}));
    QCOMPARE(in<QCheckBox>(*p, "speech/rtzr", "enable")->text(), QStringLiteral("리턴제로 RTZR (VITO) API"));

    // Buttons follow the service: Suno has a key field and a model box but neither button.
    struct Shape {
        const char* row;
        // key means the row has its own key field, share that it uses the key of another row; load
        // and check stand for the two buttons. video/gemini, for example, shares a key, so it has
        // a state label but no field.
        bool key, share, load, check;
    };
    for (const Shape& s : {Shape{"text/anthropic", true, false, true, true}, Shape{"video/higgsfield", true, false, false, true},
                           Shape{"video/gemini", false, true, true, true}, Shape{"music/suno", true, false, false, false},
                           Shape{"music/stability", false, true, false, true}, Shape{"speech/deepgram", true, false, true, true},
                           Shape{"text/local", false, false, false, false}}) {
        // The pointers are turned into bool: the test asks whether the widget exists, not whether
        // it is visible or enabled.
        QCOMPARE(bool(in<QLineEdit>(*p, s.row, "key")), s.key);
        QCOMPARE(bool(in<QLabel>(*p, s.row, "keyState")), s.key || s.share);
        QCOMPARE(bool(in<QPushButton>(*p, s.row, "loadModels")), s.load);
        QCOMPARE(bool(in<QPushButton>(*p, s.row, "check")), s.check);
        QVERIFY(in<QComboBox>(*p, s.row, "model"));
    }
    QComboBox* anthropic = in<QComboBox>(*p, "text/anthropic", "model");
    QVERIFY(anthropic->isEditable());
    QCOMPARE(anthropic->count(), 4);
    // The box offers four models but selects none, so an untouched row does not appear to have a
    // model chosen.
    QCOMPARE(anthropic->currentIndex(), -1);
    QVERIFY(anthropic->currentText().isEmpty());
    QCOMPARE(anthropic->lineEdit()->placeholderText(), QStringLiteral("모델 ID"));

    // An unticked row's body is disabled; ticking it enables it.
    QCheckBox* enable = in<QCheckBox>(*p, "image/flux", "enable");
    // isEnabled() also counts disabled parents, so this sees the state of the row's body without
    // knowing which widget was switched off.
    QVERIFY(!in<QComboBox>(*p, "image/flux", "model")->isEnabled());
    p->show();
    QTest::mouseClick(enable, Qt::LeftButton);
    QVERIFY(enable->isChecked());
    QVERIFY(in<QComboBox>(*p, "image/flux", "model")->isEnabled());

    // The eye shows and hides the key.
    QLineEdit* key = in<QLineEdit>(*p, "image/flux", "key");
    QCOMPARE(key->echoMode(), QLineEdit::Password);
    // value(0) gives null when the edit has no action, where at(0) would assert; the next line
    // turns that into a plain test failure.
    QAction* eye = key->actions().value(0);
    QVERIFY(eye);
    eye->trigger();
    QCOMPARE(key->echoMode(), QLineEdit::Normal);
    QCOMPARE(eye->toolTip(), QStringLiteral("키 숨기기"));
    eye->trigger();
    QCOMPARE(key->echoMode(), QLineEdit::Password);
    QCOMPARE(eye->toolTip(), QStringLiteral("키 보기"));
}

// The rows of 7 and 8 bytes sit on either side of the limit for showing a key's tail. "abcdefg" is
// reported just as stored, since four characters would give away more than half of it, while
// "ABCDEFGH" shows EFGH. The last row's value is a marker for storedKeyStates, not a key.
void TestAiSettingsPage::storedKeyStates_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("green");
    QTest::newRow("none") << QByteArray() << QStringLiteral("저장된 키 없음") << false;
    QTest::newRow("7 bytes") << QByteArray("abcdefg") << QStringLiteral("저장됨") << true;
    QTest::newRow("8 bytes") << QByteArray("ABCDEFGH") << QStringLiteral("저장됨 (끝 4자리 …EFGH)") << true;
    QTest::newRow("long") << QByteArray("sk-proj-1234567890") << QStringLiteral("저장됨 (끝 4자리 …7890)") << true;
    QTest::newRow("unreadable") << QByteArray("<empty file>") << QStringLiteral("저장된 키를 읽을 수 없습니다. 다시 넣으세요.")
                                << false;
}

void TestAiSettingsPage::storedKeyStates()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, state);
    QFETCH(bool, green);
    platform::secrets::SecretStore store(secrets_->path());
    if (stored == "<empty file>") {
        // Creates the secret's file without content, bypassing the store's own write. The file
        // exists, so the state must differ from "no key stored", yet there is no key to read. For
        // the "none" row neither branch runs.
        QFile empty(store.pathOf(QStringLiteral("ai-openai")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
    } else if (!stored.isEmpty()) {
        QVERIFY(store.write(QStringLiteral("ai-openai"), stored));
    }
    auto p = page();
    QCOMPARE(text(*p, "text/openai", "keyState"), state);
    QCOMPARE(coloured(in<QLabel>(*p, "text/openai", "keyState"), "#15853a"), green);
    // Enabled in itself (the row's body is off while the row is unticked).
    QCOMPARE(!in<QPushButton>(*p, "text/openai", "clear")->testAttribute(Qt::WA_ForceDisabled), !stored.isEmpty());
    QCOMPARE(in<QLineEdit>(*p, "text/openai", "key")->placeholderText(),
             stored.isEmpty() ? QStringLiteral("API 키 붙여 넣기") : QStringLiteral("새 키를 넣으면 바뀝니다"));
    // The rows sharing the key say whose key they use, or where to enter it.
    const QString shared = text(*p, "image/openai", "keyState");
    // An unreadable key is treated like a missing one for the sharing rows, which then offer the
    // link to the owner's field; its "#key" target is what sharedKeyAndLink activates.
    if (stored.isEmpty() || stored == "<empty file>")
        QVERIFY2(shared.contains(QStringLiteral("OpenAI 키가 없습니다.")) && shared.contains(QLatin1String("href=\"#key\"")),
                 qPrintable(shared));
    else
        QCOMPARE(shared, QStringLiteral("텍스트·언어 AI 항목의 OpenAI 키 사용"));
}

void TestAiSettingsPage::clearAndType()
{
    platform::secrets::SecretStore store(secrets_->path());
    QVERIFY(store.write(QStringLiteral("ai-anthropic"), "ant-key-12345678"));
    auto p = page();
    p->show();
    QTest::mouseClick(in<QCheckBox>(*p, "text/anthropic", "enable"), Qt::LeftButton);
    QLineEdit* key = in<QLineEdit>(*p, "text/anthropic", "key");
    QPushButton* clear = in<QPushButton>(*p, "text/anthropic", "clear");

    // Clear, then a typed and deleted character: the removal is cancelled.
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(text(*p, "text/anthropic", "keyState"), QStringLiteral("지움 (확인을 누르면 삭제됩니다)"));
    QCOMPARE(key->placeholderText(), QStringLiteral("API 키 붙여 넣기"));
    // A typed key takes the place of the pending removal, so the state changes from "will be
    // deleted" to "will be saved".
    QTest::keyClick(key, Qt::Key_X);
    QCOMPARE(text(*p, "text/anthropic", "keyState"), QStringLiteral("확인을 누르면 저장됩니다"));
    // The field is empty again, exactly as it was after Clear, but the state goes back to the
    // stored key instead of to the removal. An empty field alone therefore must not be taken as a
    // wish to delete.
    QTest::keyClick(key, Qt::Key_Backspace);
    QCOMPARE(text(*p, "text/anthropic", "keyState"), QStringLiteral("저장됨 (끝 4자리 …5678)"));
    QString error;
    // With neither a typed key nor a removal pending, commit succeeds and leaves the store as it
    // was.
    QVERIFY(p->commitKeys(&error));
    QCOMPARE(store.read(QStringLiteral("ai-anthropic")), QByteArray("ant-key-12345678"));

    // Clear and commit removes it.
    QTest::mouseClick(clear, Qt::LeftButton);
    QVERIFY(p->commitKeys(&error));
    QVERIFY(!store.contains(QStringLiteral("ai-anthropic")));
    // The same page is read again, so commit itself has to refresh the state label.
    QCOMPARE(text(*p, "text/anthropic", "keyState"), QStringLiteral("저장된 키 없음"));

    // Clear without a stored key marks nothing: commit neither writes nor removes.
    QTest::mouseClick(in<QCheckBox>(*p, "video/luma", "enable"), Qt::LeftButton);
    QLineEdit* luma = in<QLineEdit>(*p, "video/luma", "key");
    // The typed key has never been saved, so Clear just drops the text, and the state is "no key
    // stored" instead of a pending removal.
    typeInto(luma, QStringLiteral("luma-abc"));
    QTest::mouseClick(in<QPushButton>(*p, "video/luma", "clear"), Qt::LeftButton);
    QVERIFY(luma->text().isEmpty());
    QCOMPARE(text(*p, "video/luma", "keyState"), QStringLiteral("저장된 키 없음"));
    QVERIFY(p->commitKeys(&error));
    QVERIFY(!store.contains(QStringLiteral("ai-luma")));
    // Looks at the folder and not just at the one name: the first key was removed above, so a file
    // left here would come from a commit that should have written nothing.
    QVERIFY(QDir(secrets_->path()).entryList(QDir::Files).isEmpty());
}

void TestAiSettingsPage::sharedKeyAndLink()
{
    ServiceStub stub;
    stub.set("/v1/models", {200, "{\"data\":[]}"});
    platform::secrets::SecretStore store(secrets_->path());
    auto p = page();
    // The result is checked so that the test stops if the address is not accepted, instead of
    // sending its check to the real service.
    QVERIFY(p->clientForTest().setBaseUrlForTest(ai::Service::OpenAi, QUrl(stub.base())));
    p->show();
    QTest::mouseClick(in<QCheckBox>(*p, "text/openai", "enable"), Qt::LeftButton);
    typeInto(in<QLineEdit>(*p, "text/openai", "key"), QStringLiteral("sk-typed-0001"));
    // The sharing rows follow the owner's field while it is typed in; no commit has happened yet.
    QCOMPARE(text(*p, "image/openai", "keyState"), QStringLiteral("텍스트·언어 AI 항목의 OpenAI 키 사용"));
    QCOMPARE(text(*p, "speech/openai", "keyState"), QStringLiteral("텍스트·언어 AI 항목의 OpenAI 키 사용"));

    // The typed, unsaved key is what image/openai's check sends.
    QTest::mouseClick(in<QCheckBox>(*p, "image/openai", "enable"), Qt::LeftButton);
    QTest::mouseClick(in<QPushButton>(*p, "image/openai", "check"), Qt::LeftButton);
    // Read straight after the click, before waitForStatus runs the event loop and lets the answer
    // in. The same goes for the disabled button, which prevents a second check while one is
    // running.
    QCOMPARE(text(*p, "image/openai", "status"), QStringLiteral("확인하는 중…"));
    QVERIFY(!in<QPushButton>(*p, "image/openai", "check")->isEnabled());
    QVERIFY(waitForStatus(*p, "image/openai", QStringLiteral("연결됨")));
    QVERIFY(coloured(in<QLabel>(*p, "image/openai", "status"), "#15853a"));
    QVERIFY(in<QPushButton>(*p, "image/openai", "check")->isEnabled());
    QCOMPARE(stub.requests.last().headers.value("authorization"), QByteArray("Bearer sk-typed-0001"));
    // A successful check must not save the key; storing it is left to commitKeys.
    QVERIFY(!store.contains(QStringLiteral("ai-openai")));

    // The link of a sharing row ticks, enables and focuses the owner.
    QLabel* shared = in<QLabel>(*p, "video/gemini", "keyState");
    QVERIFY(shared->text().contains(QStringLiteral("텍스트·언어 AI 항목에서 넣기")));
    QCheckBox* owner = in<QCheckBox>(*p, "text/gemini", "enable");
    // The starting point matters: while the owner is unticked its body is disabled, and a disabled
    // field cannot take focus, so the link has to tick the row before it moves the focus.
    QVERIFY(!owner->isChecked());
    // hasFocus() is true only in the active window, so the page is made active before the link is
    // followed.
    QApplication::setActiveWindow(p.get());
    // Emits the label's signal directly, which avoids having to find where the link is drawn in
    // the text.
    emit shared->linkActivated(QStringLiteral("#key"));
    QVERIFY(owner->isChecked());
    QVERIFY(in<QLineEdit>(*p, "text/gemini", "key")->isEnabled());
    QVERIFY(QTest::qWaitFor([&] { return in<QLineEdit>(*p, "text/gemini", "key")->hasFocus(); }, kAnswerWaitMs));
}

void TestAiSettingsPage::checksAndLists()
{
    ServiceStub stub;
    platform::secrets::SecretStore store(secrets_->path());
    QVERIFY(store.write(QStringLiteral("ai-gemini"), "AIzaStored1234"));
    auto p = page();
    // Both services talk to one stub and are told apart by path: /v1/models for OpenAI and
    // /v1beta/models for Gemini.
    for (ai::Service s : {ai::Service::OpenAi, ai::Service::Gemini})
        QVERIFY(p->clientForTest().setBaseUrlForTest(s, QUrl(stub.base())));
    p->show();

    // A malformed key never leaves the page; a refused one reads in red.
    QTest::mouseClick(in<QCheckBox>(*p, "text/openai", "enable"), Qt::LeftButton);
    // The space inside the key makes it malformed. The empty request list below shows that it was
    // refused before anything was sent.
    typeInto(in<QLineEdit>(*p, "text/openai", "key"), QStringLiteral("ab cd"));
    QTest::mouseClick(in<QPushButton>(*p, "text/openai", "check"), Qt::LeftButton);
    QVERIFY(waitForStatus(*p, "text/openai", QStringLiteral("키 형식이 맞지 않습니다.")));
    QVERIFY(stub.requests.isEmpty());
    in<QLineEdit>(*p, "text/openai", "key")->clear();
    typeInto(in<QLineEdit>(*p, "text/openai", "key"), QStringLiteral("sk-wrong-9999"));
    // The service's message repeats the key and contains markup. The status must show [key] in
    // place of the key and the tags as literal characters, which is why the label's format has to
    // be plain text.
    stub.set("/v1/models", {401, "{\"error\":{\"message\":\"<b>Incorrect</b> key sk-wrong-9999\"}}"});
    QTest::mouseClick(in<QPushButton>(*p, "text/openai", "check"), Qt::LeftButton);
    QVERIFY(waitForStatus(*p, "text/openai",
                          QStringLiteral("API 키가 올바르지 않습니다. 키를 다시 확인하세요. (<b>Incorrect</b> key [key])")));
    QVERIFY(coloured(in<QLabel>(*p, "text/openai", "status"), "#b3261e"));
    QCOMPARE(in<QLabel>(*p, "text/openai", "status")->textFormat(), Qt::PlainText);

    // Loading models keeps the typed model text.
    QTest::mouseClick(in<QCheckBox>(*p, "text/gemini", "enable"), Qt::LeftButton);
    QComboBox* model = in<QComboBox>(*p, "text/gemini", "model");
    // This name is not in the list the stub returns. After loading, the index is therefore -1
    // while the edit text remains; selecting the first loaded model would overwrite what the user
    // typed.
    typeInto(model->lineEdit(), QStringLiteral("my-model"));
    stub.set("/v1beta/models", {200, R"({"models":[{"name":"models/gemini-4-pro"},{"name":"models/gemini-4-flash"}]})"});
    QTest::mouseClick(in<QPushButton>(*p, "text/gemini", "loadModels"), Qt::LeftButton);
    QCOMPARE(text(*p, "text/gemini", "status"), QStringLiteral("모델 목록을 받는 중…"));
    QVERIFY(waitForStatus(*p, "text/gemini", QStringLiteral("모델 2개를 불러왔습니다.")));
    // Exactly two: the loaded models replace the ones offered before instead of being added to
    // them.
    QCOMPARE(model->count(), 2);
    QCOMPARE(model->currentIndex(), -1);
    QCOMPARE(model->currentText(), QStringLiteral("my-model"));
    // The key field was left empty, so the request carries the stored key.
    QCOMPARE(stub.requests.last().headers.value("x-goog-api-key"), QByteArray("AIzaStored1234"));

    // An empty list is said in red and leaves nothing to choose.
    stub.set("/v1beta/models", {200, R"({"models":[]})"});
    QTest::mouseClick(in<QPushButton>(*p, "text/gemini", "loadModels"), Qt::LeftButton);
    QVERIFY(waitForStatus(*p, "text/gemini", QStringLiteral("이 키로 쓸 수 있는 모델이 없습니다.")));
    QVERIFY(coloured(in<QLabel>(*p, "text/gemini", "status"), "#b3261e"));

    // A cleared, uncommitted key sends no key at all.
    const int before = int(stub.requests.size());
    QTest::mouseClick(in<QPushButton>(*p, "text/gemini", "clear"), Qt::LeftButton);
    QTest::mouseClick(in<QPushButton>(*p, "text/gemini", "check"), Qt::LeftButton);
    QVERIFY(waitForStatus(*p, "text/gemini", QStringLiteral("API 키를 먼저 넣으세요.")));
    QVERIFY(coloured(in<QLabel>(*p, "text/gemini", "status"), "#b3261e"));
    QCOMPARE(int(stub.requests.size()), before);
}

void TestAiSettingsPage::storedModelsAndApply()
{
    Settings settings;
    // The values are enabled, model and runtime, with the last left empty. The three entries cover
    // a model from the offered list, a model that is not in it, and an id for which the page has
    // no row.
    settings.ai.entries[QStringLiteral("text/anthropic")] = {true, QStringLiteral("claude-sonnet-5-5"), {}, {}};
    settings.ai.entries[QStringLiteral("video/runway")] = {false, QStringLiteral("gen-custom"), {}, {}};
    settings.ai.entries[QStringLiteral("text/other")] = {true, QStringLiteral("kept"), {}, {}};
    auto p = page();
    p->load(settings);
    QComboBox* anthropic = in<QComboBox>(*p, "text/anthropic", "model");
    QCOMPARE(anthropic->currentIndex(), 1);
    QVERIFY(in<QCheckBox>(*p, "text/anthropic", "enable")->isChecked());
    QVERIFY(anthropic->isEnabled());
    QComboBox* runway = in<QComboBox>(*p, "video/runway", "model");
    // A stored model outside the list is shown as free text with no item selected, so loading does
    // not lose it.
    QCOMPARE(runway->currentIndex(), -1);
    QCOMPARE(runway->currentText(), QStringLiteral("gen-custom"));
    QVERIFY(!runway->isEnabled());

    p->show();
    QTest::mouseClick(in<QCheckBox>(*p, "video/runway", "enable"), Qt::LeftButton);
    // Selected so that the typing replaces "gen-custom"; otherwise the new text would be added to
    // it. The blanks around "gen-typed" must be gone after apply.
    runway->lineEdit()->selectAll();
    typeInto(runway->lineEdit(), QStringLiteral("  gen-typed  "));
    // Starts from a copy because apply changes the settings it is given: text/other has no row
    // here and must come through untouched.
    Settings out = settings;
    p->apply(out);
    QCOMPARE(out.ai.entries.value(QStringLiteral("video/runway")).model, QStringLiteral("gen-typed"));
    QVERIFY(out.ai.entries.value(QStringLiteral("video/runway")).enabled);
    QCOMPARE(out.ai.entries.value(QStringLiteral("text/anthropic")).model, QStringLiteral("claude-sonnet-5-5"));
    QCOMPARE(out.ai.entries.value(QStringLiteral("text/other")).model, QStringLiteral("kept"));
    QVERIFY(!out.ai.entries.value(QStringLiteral("image/flux")).enabled);
}

// Before the settings window builds it, the page gives what it writes built.
// The page opens with its first section; the others come a turn each,
// and a row built after the load shows the value loaded and gives it back.
void TestAiSettingsPage::rowsComeInTurns()
{
    Settings loaded;
    loaded.ai.entries[QStringLiteral("video/runway")] = {true, QStringLiteral("gen-custom"), {}, {}};
    // Built directly and not through page(), which would finish the rows and hide the state under
    // test.
    AiSettingsPage fresh(secrets_->path());
    QVERIFY(!fresh.rowsBuilt());
    QVERIFY(!in<QComboBox>(fresh, "video/runway", "model"));
    fresh.load(loaded);
    Settings before = loaded;
    // Emptied so that what is read back comes from apply and not from the copied settings. The
    // video row does not exist yet, so the page has to answer from what it loaded.
    before.ai.entries.clear();
    fresh.apply(before);
    QCOMPARE(before.ai.effective(QStringLiteral("video/runway")).model, QStringLiteral("gen-custom"));
    // Runs the event loop until the remaining rows are built; the page is never shown here, so the
    // building must not wait for that.
    QTRY_VERIFY(fresh.rowsBuilt());
    QComboBox* runway = in<QComboBox>(fresh, "video/runway", "model");
    QCOMPARE(runway->currentText(), QStringLiteral("gen-custom"));
    Settings after = loaded;
    after.ai.entries.clear();
    fresh.apply(after);
    // The same settings must come out whether the rows existed or not.
    QVERIFY(after.ai == before.ai);
}

void TestAiSettingsPage::carryIsWhatApplyWrites()
{
    Settings off;
    off.ai.entries[QStringLiteral("text/anthropic")] = {true, QStringLiteral("claude-sonnet-5-5"), {}, {}};
    off.ai.entries[QStringLiteral("video/runway")] = {true, QStringLiteral("gen-custom"), {}, {}};
    auto p = page();
    // Compares what carry transfers with what a load followed by apply writes, starting from two
    // ticked rows with models. The result is null when they agree; otherwise it is the text shown
    // with the failure.
    const char* mismatch = test::carryMismatch(
        off, [&p](const Settings& s) { p->load(s); }, [&p](Settings& s) { p->apply(s); }, &AiSettingsPage::carry);
    QVERIFY2(!mismatch, mismatch);
}

void TestAiSettingsPage::commitKeepsKeyInTheStoreOnly()
{
    // Drops what earlier tests logged, so the search at the end covers this test's messages alone.
    messages.clear();
    platform::secrets::SecretStore store(secrets_->path());
    const QString ini = secrets_->filePath(QStringLiteral("settings.ini"));
    {
        auto p = page();
        p->show();
        QTest::mouseClick(in<QCheckBox>(*p, "text/openai", "enable"), Qt::LeftButton);
        // The blanks are deliberate: the store must hold "sk-test-ABCDEFGH" without them.
        typeInto(in<QLineEdit>(*p, "text/openai", "key"), QStringLiteral("  sk-test-ABCDEFGH "));
        QString error;
        QVERIFY(p->commitKeys(&error));
        QVERIFY(error.isEmpty());
        // The field is emptied once the key is stored, so the full key does not stay on the page
        // and a later commit does not write it again.
        QVERIFY(in<QLineEdit>(*p, "text/openai", "key")->text().isEmpty());
        QCOMPARE(text(*p, "text/openai", "keyState"), QStringLiteral("저장됨 (끝 4자리 …EFGH)"));
        Settings settings;
        p->apply(settings);
        QSettings file(ini, QSettings::IniFormat);
        QVERIFY(settings.saveTo(file));
        // Forces the settings onto disk, since the file is read back below. The page is also gone
        // by then, so whatever its destruction logs is part of the search.
        file.sync();
    }
    QCOMPARE(store.read(QStringLiteral("ai-openai")), QByteArray("sk-test-ABCDEFGH"));
    QFile saved(ini);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray contents = saved.readAll();
    // Makes sure the saved file really has the row's entry; without this the next check would also
    // pass on an empty file.
    QVERIFY(contents.contains("ai\\text\\openai\\enabled=true") || contents.contains("openai"));
    // Searches for eight characters because the last four may be shown in the state label. Leaving
    // out the "sk-test-" prefix also catches a key that was written in part.
    QVERIFY(!contents.contains("ABCDEFGH"));
    for (const QString& m : std::as_const(messages))
        QVERIFY2(!m.contains(QLatin1String("ABCDEFGH")), qPrintable(m));

    auto again = page();
    QCOMPARE(text(*again, "text/openai", "keyState"), QStringLiteral("저장됨 (끝 4자리 …EFGH)"));
}

void TestAiSettingsPage::commitFailures()
{
    // A write that fails: the secret folder is a file.
    {
        const QString blocked = secrets_->filePath(QStringLiteral("blocked"));
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Uses a regular file as the folder, which makes the write fail regardless of the user's
        // permissions. finishRows is not needed, as the text section is there from the start.
        AiSettingsPage p(blocked);
        p.show();
        QTest::mouseClick(in<QCheckBox>(p, "text/openai", "enable"), Qt::LeftButton);
        typeInto(in<QLineEdit>(p, "text/openai", "key"), QStringLiteral("sk-abc-12345678"));
        QString error;
        QVERIFY(!p.commitKeys(&error));
        // The prefix "OpenAI: " is 8 characters long, so a longer text means that a reason follows
        // the service's name.
        QVERIFY2(error.startsWith(QLatin1String("OpenAI: ")) && error.size() > 8, qPrintable(error));
        // After a failed write the typed key and its pending state stay, so the user can confirm
        // again without pasting it a second time.
        QCOMPARE(in<QLineEdit>(p, "text/openai", "key")->text(), QStringLiteral("sk-abc-12345678"));
        QCOMPARE(text(p, "text/openai", "keyState"), QStringLiteral("확인을 누르면 저장됩니다"));
    }
    // A removal that fails gives its own reason.
    platform::secrets::SecretStore store(secrets_->path());
    const QString path = store.pathOf(QStringLiteral("ai-deepgram"));
    // Puts a folder with something in it where the key file belongs. It can neither be read as a
    // key nor removed as a file, which gives the unreadable state first and the failed removal
    // later.
    QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
    auto p = page();
    QCOMPARE(text(*p, "speech/deepgram", "keyState"), QStringLiteral("저장된 키를 읽을 수 없습니다. 다시 넣으세요."));
    p->show();
    QTest::mouseClick(in<QCheckBox>(*p, "speech/deepgram", "enable"), Qt::LeftButton);
    QTest::mouseClick(in<QPushButton>(*p, "speech/deepgram", "clear"), Qt::LeftButton);
    QString error;
    QVERIFY(!p->commitKeys(&error));
    QCOMPARE(error, QStringLiteral("Deepgram: cannot remove the secret ai-deepgram"));
    // The removal stays pending after the failure, so the label does not claim that the key is
    // gone.
    QCOMPARE(text(*p, "speech/deepgram", "keyState"), QStringLiteral("지움 (확인을 누르면 삭제됩니다)"));
}

void TestAiSettingsPage::localBeforeFirstShow()
{
    ServiceStub ollama;
    ollama.set("/api/tags", {200, R"({"models":[{"name":"llama4"}]})"});
    Settings settings;
    settings.ai.entries[QStringLiteral("text/local")] = {true, QStringLiteral("qwen3"), QStringLiteral("ollama"), {}};
    auto p = page(ollama.port());
    p->load(settings);
    QComboBox* model = in<QComboBox>(*p, "text/local", "model");
    // Before a search the box holds just the stored choice, so the page can show it without asking
    // the runtimes.
    QCOMPARE(model->count(), 1);
    QCOMPARE(model->currentText(), QStringLiteral("qwen3 (Ollama)"));
    QVERIFY(in<QLabel>(*p, "text/local", "status")->isHidden());
    QVERIFY(ollama.requests.isEmpty());

    // The first showing searches; the stored model that is not there now keeps its place.
    p->show();
    QVERIFY(waitForStatus(*p, "text/local", QStringLiteral("이 컴퓨터에서 찾은 모델: Ollama 1개, LM Studio 0개")));
    // The one model found, llama4, plus the stored qwen3, which is kept and marked as not found
    // instead of being dropped.
    QCOMPARE(model->count(), 2);
    QCOMPARE(model->currentText(), QStringLiteral("qwen3 (Ollama, 지금 찾을 수 없음)"));
    Settings out;
    p->apply(out);
    const ai::RowSettings entry = out.ai.entries.value(QStringLiteral("text/local"));
    QCOMPARE(entry.runtime, QStringLiteral("ollama"));
    // The note in the item's text must not reach the settings: apply returns the plain model name
    // and keeps the runtime separate.
    QCOMPARE(entry.model, QStringLiteral("qwen3"));
    QVERIFY(entry.enabled);
    QCOMPARE(ollama.requests.size(), 1);
    // Showing the page again must not search again; the request count stays at one.
    p->hide();
    p->show();
    QCoreApplication::processEvents();
    QCOMPARE(ollama.requests.size(), 1);

    // Sections without a local runtime say so in grey, without a search button.
    for (const char* row : {"video/local", "image/local", "music/local"}) {
        QVERIFY(!in<QPushButton>(*p, row, "redetect"));
        QVERIFY(text(*p, row, "status").startsWith(QStringLiteral("아직 ZEVO가 지원하는 로컬 모델이 없습니다.")));
        QVERIFY(coloured(in<QLabel>(*p, row, "status"), "#5d646c"));
    }
}

void TestAiSettingsPage::localTextRuntimes()
{
    ServiceStub ollama;
    ollama.set("/api/tags", {200, R"({"models":[{"name":"llama4"},{"name":"qwen3"}]})"});
    ServiceStub lmStudio;
    lmStudio.set("/v1/models", {200, R"({"data":[{"id":"gemma-4"}]})"});
    Settings settings;
    settings.ai.entries[QStringLiteral("text/local")] = {true, QStringLiteral("llama4"), QStringLiteral("ollama"), {}};
    auto p = page(ollama.port(), lmStudio.port());
    p->load(settings);
    p->show();
    const QString found = QStringLiteral("이 컴퓨터에서 찾은 모델: Ollama 2개, LM Studio 1개");
    QVERIFY(waitForStatus(*p, "text/local", found));
    QVERIFY(coloured(in<QLabel>(*p, "text/local", "status"), "#15853a"));
    QComboBox* model = in<QComboBox>(*p, "text/local", "model");
    // Two from Ollama, then one from LM Studio, which puts gemma-4 at index 2.
    QCOMPARE(model->count(), 3);
    QCOMPARE(model->itemText(2), QStringLiteral("gemma-4 (LM Studio)"));
    QCOMPARE(model->currentText(), QStringLiteral("llama4 (Ollama)"));

    // Another choice survives a new search.
    model->setCurrentIndex(2);
    QPushButton* again = in<QPushButton>(*p, "text/local", "redetect");
    QTest::mouseClick(again, Qt::LeftButton);
    QVERIFY(!again->isEnabled());
    // The label showed the found text before the click and will show it again afterwards. Seeing
    // the searching text here proves that the wait below is for the new search and not for the old
    // result.
    QCOMPARE(text(*p, "text/local", "status"), QStringLiteral("이 컴퓨터에서 로컬 모델을 찾는 중…"));
    QVERIFY(waitForStatus(*p, "text/local", found));
    QVERIFY(again->isEnabled());
    QCOMPARE(model->currentText(), QStringLiteral("gemma-4 (LM Studio)"));

    // Two or more found and nothing stored: no choice is made for the operator.
    auto fresh = page(ollama.port(), lmStudio.port());
    fresh->show();
    QVERIFY(waitForStatus(*fresh, "text/local", found));
    QCOMPARE(in<QComboBox>(*fresh, "text/local", "model")->currentIndex(), -1);
    QCOMPARE(in<QComboBox>(*fresh, "text/local", "model")->placeholderText(), QStringLiteral("모델을 고르세요"));
    // Exactly one found: it is chosen.
    ollama.set("/api/tags", {200, R"({"models":[]})"});
    QTest::mouseClick(in<QPushButton>(*fresh, "text/local", "redetect"), Qt::LeftButton);
    QVERIFY(waitForStatus(*fresh, "text/local", QStringLiteral("이 컴퓨터에서 찾은 모델: Ollama 0개, LM Studio 1개")));
    QCOMPARE(in<QComboBox>(*fresh, "text/local", "model")->currentText(), QStringLiteral("gemma-4 (LM Studio)"));
}

void TestAiSettingsPage::localNothingFound()
{
    auto p = page();
    p->show();
    QVERIFY(waitForStatus(*p, "text/local",
                          QStringLiteral("Ollama 또는 LM Studio를 설치하면(실행 중이어야 합니다) 여기서 고를 수 있습니다.")));
    QComboBox* model = in<QComboBox>(*p, "text/local", "model");
    // The one item is a notice and not a model, so the box is disabled to keep it from being
    // chosen.
    QCOMPARE(model->count(), 1);
    QCOMPARE(model->currentText(), QStringLiteral("설치된 로컬 모델 없음"));
    QVERIFY(!model->isEnabled());
    QCheckBox* enable = in<QCheckBox>(*p, "text/local", "enable");
    QVERIFY(!enable->isEnabled());
    // Clicks the disabled box to show that a local row cannot be ticked while there is no model to
    // run.
    QTest::mouseClick(enable, Qt::LeftButton);
    QVERIFY(!enable->isChecked());

    // A row ticked with nothing found stays ticked and can be unticked.
    Settings settings;
    // Sets enabled alone and leaves model and runtime empty, as in settings ticked without a
    // choice.
    settings.ai.entries[QStringLiteral("text/local")].enabled = true;
    p->load(settings);
    // The box stays usable while ticked, or the user could not switch the row off. Once unticked
    // it locks again, because nothing is there to enable.
    QVERIFY(enable->isChecked() && enable->isEnabled());
    QVERIFY(!model->isEnabled());
    QTest::mouseClick(enable, Qt::LeftButton);
    QVERIFY(!enable->isChecked());
    QVERIFY(!enable->isEnabled());
}

void TestAiSettingsPage::whisperFolder()
{
    QTemporaryDir models;
    QVERIFY(models.isValid());
    QFile file(models.filePath(QStringLiteral("ggml-small.bin")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A header of twelve bytes is enough for the search to list the file, so no real model is
    // needed.
    file.write(QByteArray("lmgg") + QByteArray(8, '\0'));
    file.close();
    const QString defaultFolder = ai::WhisperFiles::modelsFolder();
    // Confirms that the data home set in initTestCase is in effect; otherwise models in the user's
    // own folder would change the counts below.
    QVERIFY(defaultFolder.startsWith(home_.path()));

    auto p = page();
    QString asked;
    // Stands in for the folder dialog and records the title and start folder it would open with.
    // The returned path ends in "/./" so that the test sees it cleaned: "/a/b/./" has to become
    // "/a/b" in the label and in the settings.
    p->setFolderChooserForTest([&](QWidget*, const QString& title, const QString& start) {
        asked = title + QLatin1Char('|') + start;
        return models.path() + QStringLiteral("/./");
    });
    p->show();
    QVERIFY(waitForStatus(*p, "speech/local",
                          QStringLiteral("whisper.cpp 모델 파일(ggml-*.bin)을 모델 폴더에 넣거나 [폴더 선택]으로 고르면 "
                                         "여기서 고를 수 있습니다.")));
    QCOMPARE(text(*p, "speech/local", "folderLabel"), QStringLiteral("찾는 폴더: %1").arg(defaultFolder));

    QTest::mouseClick(in<QPushButton>(*p, "speech/local", "folderButton"), Qt::LeftButton);
    QCOMPARE(asked, QStringLiteral("whisper.cpp 모델 폴더|") + defaultFolder);
    // Choosing a folder starts the search by itself; no other button is pressed.
    QVERIFY(waitForStatus(*p, "speech/local", QStringLiteral("찾은 whisper.cpp 모델: 1개")));
    // The chosen folder is added after the default one and does not replace it.
    QCOMPARE(text(*p, "speech/local", "folderLabel"),
             QStringLiteral("찾는 폴더: %1; %2").arg(defaultFolder, QDir::cleanPath(models.path())));
    QComboBox* model = in<QComboBox>(*p, "speech/local", "model");
    QCOMPARE(model->currentText(), QStringLiteral("ggml-small.bin (whisper.cpp)"));
    const QString full = QDir::cleanPath(models.filePath(QStringLiteral("ggml-small.bin")));
    // The item shows just the file name, which could occur in both folders, so the tooltip and the
    // stored model carry the full path.
    QCOMPARE(model->itemData(0, Qt::ToolTipRole).toString(), full);

    QTest::mouseClick(in<QCheckBox>(*p, "speech/local", "enable"), Qt::LeftButton);
    Settings out;
    p->apply(out);
    const ai::RowSettings entry = out.ai.entries.value(QStringLiteral("speech/local"));
    QVERIFY(entry.enabled);
    QCOMPARE(entry.runtime, QStringLiteral("whispercpp"));
    QCOMPARE(entry.model, full);
    QCOMPARE(entry.folder, QDir::cleanPath(models.path()));
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestAiSettingsPage)
#include "tst_aisettingspage.moc"
