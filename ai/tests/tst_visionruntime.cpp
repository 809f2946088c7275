// The ONNX Runtime loader and its sessions. The search and its refusals run
// on candidates in temporary folders: none, a file that is no library, a
// library without the entry, stand-ins whose entry offers no API table or no
// environment. The sessions run the runtime the build ships (skipped when
// the build has none) with the stand-in models of make_models.py.
#include "ai/vision/ort.h"
#include "ai/tests/visionfixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv::vision::ort;

namespace {

using tolv::vision::test::readModel;

// True when the file could be opened and took every byte. An existing file is overwritten, and the
// file is closed on return, before a loader looks at it.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Keeps the order of the infos, so comparing the result checks the order of the tensors as well as
// their names.
QStringList names(const QList<Session::TensorInfo>& infos)
{
    QStringList result;
    for (const Session::TensorInfo& info : infos)
        result << info.name;
    return result;
}

} // namespace

// Qt Test runs the slots in the order they are declared. The tests of the loader build their own
// Runtime over a temporary folder; the session tests further down share the process-wide one, so
// processRuntime() has to stay ahead of them.
class VisionRuntimeTest : public QObject {
    Q_OBJECT

private slots:
    void backendNames_data();
    void backendNames();
    void tensorBytes_data();
    void tensorBytes();
    void noLibrarySearchedOnce();
    void candidatesInDescendingOrder();
    void noCandidateUsable();
    void environmentRefused();
    void sessionOnUnusableRuntime();

    // With the runtime the build ships. The process-wide runtime's first
    // use comes first: it logs where the library came from.
    void processRuntime();
    void personSession();
    void faceSessionWithFreeDimensions();
    void failedRuns();
    void preferGpuFallsBackToCpu();
    void refusedModels();
};

// The values are cast to Backend in the test, which allows numbers that name no backend, such as 0
// and 7; they give an empty name.
void VisionRuntimeTest::backendNames_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("name");
    QTest::newRow("cpu") << 1 << "CPU";
    QTest::newRow("directml") << 2 << "DirectML";
    QTest::newRow("coreml") << 3 << "CoreML";
    QTest::newRow("other") << 7 << "";
    QTest::newRow("zero") << 0 << "";
}

void VisionRuntimeTest::backendNames()
{
    QFETCH(int, value);
    QFETCH(QString, name);
    QCOMPARE(backendName(Backend(value)), name);
}

// Four bytes for each float. The first row is 4 * 3 * 416 * 416 = 2076672; a shape without
// dimensions is a single value, hence 4. A negative dimension makes the product 0, where plain
// multiplying would give -48 for {1, -3, 4}.
void VisionRuntimeTest::tensorBytes_data()
{
    QTest::addColumn<std::vector<qint64>>("shape");
    QTest::addColumn<qint64>("bytes");
    QTest::newRow("yolox") << std::vector<qint64>{1, 3, 416, 416} << qint64(4) * 3 * 416 * 416;
    QTest::newRow("scalar") << std::vector<qint64>{} << qint64(4);
    QTest::newRow("negative counts as 0") << std::vector<qint64>{1, -3, 4} << qint64(0);
    QTest::newRow("symbolic -1") << std::vector<qint64>{1, 3, -1, 640} << qint64(0);
    QTest::newRow("zero") << std::vector<qint64>{2, 0} << qint64(0);
}

void VisionRuntimeTest::tensorBytes()
{
    QFETCH(std::vector<qint64>, shape);
    QFETCH(qint64, bytes);
    // Qualified in full because inside the class the plain name means this test method.
    QCOMPARE(tolv::vision::ort::tensorBytes(shape), bytes);
}

// The result of the first attempt is kept, failure included: later calls repeat the same reason
// without searching again.
void VisionRuntimeTest::noLibrarySearchedOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(Runtime::candidatePaths({dir.path()}), QStringList());
    int searches = 0;
    // The runtime gets its candidates from this function, so counting its calls counts the
    // searches.
    Runtime runtime([&] {
        ++searches;
        return Runtime::candidatePaths({dir.path()});
    });
    // The message is expected once, from the first available(). Qt Test fails the test if it does
    // not appear.
    QTest::ignoreMessage(QtWarningMsg, "AI vision: ONNX Runtime library not found ()");
    // Filled beforehand to show that a failure replaces the text.
    QString error = QStringLiteral("stale");
    QVERIFY(!runtime.available(&error));
    QCOMPARE(error, QStringLiteral("ONNX Runtime library not found ()"));
    QVERIFY(runtime.api() == nullptr);

    // A library that turns up later is not looked for: loading is tried once.
    QVERIFY(QFile::copy(QStringLiteral(ZEVO_FAKE_ORT_NO_API), dir.filePath("libonnxruntime.so.1")));
    // Emptied so that the comparison proves the reason is written again on a later call.
    error.clear();
    QVERIFY(!runtime.available(&error));
    QCOMPARE(error, QStringLiteral("ONNX Runtime library not found ()"));
    QVERIFY(!runtime.available());
    // One search for three calls of available() and one of api().
    QCOMPARE(searches, 1);
    QCOMPARE(runtime.version(), QString());
    QCOMPARE(runtime.libraryPath(), QString());
}

// First the list of candidates, then what a runtime makes of it: files that do not load are passed
// over until one does.
void VisionRuntimeTest::candidatesInDescendingOrder()
{
    QTemporaryDir frameworks;
    QTemporaryDir beside;
    QVERIFY(frameworks.isValid() && beside.isValid());
    // A file that is no library sorts last, so it is tried first and skipped.
    QVERIFY(writeFile(frameworks.filePath("libonnxruntime.so.9"), "not a library"));
    QVERIFY(QFile::copy(QStringLiteral(ZEVO_FAKE_ORT_NO_API), frameworks.filePath("libonnxruntime.so.1")));
    // Neither of the next two names begins with "libonnxruntime.so", so both have to be missing
    // from the list.
    QVERIFY(writeFile(frameworks.filePath("libother.so"), "x"));
    QVERIFY(writeFile(frameworks.filePath("onnxruntime.so"), "x"));
    QVERIFY(QDir(frameworks.path()).mkdir("libonnxruntime.so.5")); // not a plain file
    QVERIFY(writeFile(beside.filePath("libonnxruntime.so"), "x"));

    // Within a folder the names descend, .so.9 before .so.1. The folders themselves keep the order
    // given, so the file in the second comes after both.
    const QStringList expected{frameworks.filePath("libonnxruntime.so.9"), frameworks.filePath("libonnxruntime.so.1"),
                               beside.filePath("libonnxruntime.so")};
    QCOMPARE(Runtime::candidatePaths({frameworks.path(), beside.path()}), expected);

    Runtime runtime([&] { return Runtime::candidatePaths({frameworks.path(), beside.path()}); });
    QTest::ignoreMessage(QtWarningMsg, "AI vision: ONNX Runtime 0.0-test does not offer API version 24");
    QString error;
    QVERIFY(!runtime.available(&error));
    // The stand-in loaded after the failing file; that failure is not reported.
    QCOMPARE(error, QStringLiteral("ONNX Runtime 0.0-test does not offer API version 24"));
    // Version and path are known although the runtime is unusable: the library did load and was
    // asked for its API table, which it then did not offer.
    QCOMPARE(runtime.version(), QStringLiteral("0.0-test"));
    QCOMPARE(runtime.libraryPath(), frameworks.filePath("libonnxruntime.so.1"));
}

// With no candidate left, the error lists every one with its own reason, in the order tried and
// separated by "; ".
void VisionRuntimeTest::noCandidateUsable()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(dir.filePath("libonnxruntime.so.9"), "not a library"));
    QVERIFY(QFile::copy(QStringLiteral(ZEVO_FAKE_ORT_NO_ENTRY), dir.filePath("libonnxruntime.so.1")));
    Runtime runtime([&] { return Runtime::candidatePaths({dir.path()}); });
    // The system's loader words the first reason, so the pattern takes any text there. The paths
    // are escaped because their dots would otherwise match any character, and both go in with one
    // arg() call, so a percent sign in a path is not taken for a placeholder.
    const QString expected =
        QStringLiteral("ONNX Runtime library could not be loaded: %1 \\(.+\\); %2 \\(no OrtGetApiBase\\)")
            .arg(QRegularExpression::escape(dir.filePath("libonnxruntime.so.9")),
                 QRegularExpression::escape(dir.filePath("libonnxruntime.so.1")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^AI vision: ") + expected + "$"));
    QString error;
    QVERIFY(!runtime.available(&error));
    QVERIFY2(QRegularExpression("^" + expected + "$").match(error).hasMatch(), qPrintable(error));
    QCOMPARE(runtime.libraryPath(), QString());
}

void VisionRuntimeTest::environmentRefused()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A name without a version number is a candidate too.
    QVERIFY(QFile::copy(QStringLiteral(ZEVO_FAKE_ORT_NO_ENV), dir.filePath("libonnxruntime.so")));
    Runtime runtime([&] { return Runtime::candidatePaths({dir.path()}); });
    QTest::ignoreMessage(QtWarningMsg, "AI vision: ONNX Runtime environment: no environment in this build");
    QString error;
    QVERIFY(!runtime.available(&error));
    QCOMPARE(error, QStringLiteral("ONNX Runtime environment: no environment in this build"));
    // The table was handed out, but without an environment it is dropped.
    QVERIFY(runtime.api() == nullptr);
    QVERIFY(!runtime.available());
}

// Creating a session is what triggers the loading here. The warning is expected once although two
// sessions are tried, since the second finds the failure already recorded.
void VisionRuntimeTest::sessionOnUnusableRuntime()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Runtime runtime([&] { return Runtime::candidatePaths({dir.path()}); });
    QTest::ignoreMessage(QtWarningMsg, "AI vision: ONNX Runtime library not found ()");
    QString error;
    QVERIFY(!Session::create(runtime, QByteArray("model"), SessionOptions(), &error));
    QCOMPARE(error, QStringLiteral("ONNX Runtime library not found ()"));
    // The runtime's reason comes before the model is looked at.
    QVERIFY(!Session::create(runtime, QByteArray(), SessionOptions(), &error));
    QCOMPARE(error, QStringLiteral("ONNX Runtime library not found ()"));
}

// Covers the default search and the shared instance. Without the runtime QSKIP leaves the function
// at once; the rest is still compiled.
void VisionRuntimeTest::processRuntime()
{
#ifndef ZEVO_HAVE_ONNXRUNTIME
    QSKIP("this build has no ONNX Runtime (scripts/deps.sh installs it)");
#endif
    // The library is expected in the lib folder next to the test program's own: /b/bin/../lib is
    // cleaned to /b/lib, since the paths are compared as text.
    const QString expectedPath =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../lib/libonnxruntime.so.1");
    // value(0) gives an empty string for an empty list, so a missing candidate fails the
    // comparison and does not abort the program.
    QCOMPARE(Runtime::candidatePaths().value(0), expectedPath);
    QTest::ignoreMessage(QtInfoMsg,
                         QRegularExpression(QStringLiteral("^AI vision: ONNX Runtime 1\\.\\d+\\.\\d+ from %1$")
                                                .arg(QRegularExpression::escape(expectedPath))));
    // Success has to clear the text, not merely leave it alone.
    QString error = QStringLiteral("stale");
    QVERIFY(Runtime::instance().available(&error));
    QCOMPARE(error, QString());
    QVERIFY(&Runtime::instance() == &Runtime::instance());
    QCOMPARE(Runtime::instance().libraryPath(), expectedPath);
    QVERIFY2(QRegularExpression("^1\\.\\d+\\.\\d+$").match(Runtime::instance().version()).hasMatch(),
             qPrintable(Runtime::instance().version()));
    QVERIFY(Runtime::instance().api() != nullptr);
}

void VisionRuntimeTest::personSession()
{
#ifndef ZEVO_HAVE_ONNXRUNTIME
    QSKIP("this build has no ONNX Runtime (scripts/deps.sh installs it)");
#endif
    QString error;
    auto session = Session::create(readModel("person.onnx"), SessionOptions(), &error);
    QVERIFY2(session, qPrintable(error));
    QCOMPARE(session->backend(), Backend::Cpu);
    QCOMPARE(session->note(), QString());
    QCOMPARE(names(session->inputs()), QStringList{"images"});
    QCOMPARE(session->inputs().first().shape, (std::vector<qint64>{1, 3, 416, 416}));
    QCOMPARE(names(session->outputs()), QStringList{"output"});
    QCOMPARE(session->outputs().first().shape, (std::vector<qint64>{1, 3549, 85}));

    std::vector<float> input(size_t(3) * 416 * 416);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = float(i % 251);
    // Filled with another result first: run() must replace the list, not append to it.
    QList<Session::Output> outputs{Session::Output{{1.f}, {9}}}; // replaced
    QVERIFY2(session->run(input.data(), {1, 3, 416, 416}, &outputs, &error), qPrintable(error));
    QCOMPARE(outputs.size(), 1);
    QCOMPARE(outputs[0].shape, (std::vector<qint64>{1, 3549, 85}));
    QCOMPARE(outputs[0].data.size(), size_t(3549 * 85));
    // Both ends of the output, and the wrap of the pattern: index 250 holds 250 and gives about
    // 0.98, index 251 holds 0 again. The output is shorter than the input, so every index is valid
    // in both.
    for (const size_t i : {size_t(0), size_t(1), size_t(250), size_t(251), size_t(3549 * 85 - 1)})
        QVERIFY(std::abs(outputs[0].data[i] - input[i] / 255.f) < 1e-5f);

    // The session runs again over a new tensor.
    std::fill(input.begin(), input.end(), 255.f);
    QVERIFY(session->run(input.data(), {1, 3, 416, 416}, &outputs, &error));
    QCOMPARE(outputs.size(), 1);
    QVERIFY(std::abs(outputs[0].data.back() - 1.f) < 1e-5f);
}

void VisionRuntimeTest::faceSessionWithFreeDimensions()
{
#ifndef ZEVO_HAVE_ONNXRUNTIME
    QSKIP("this build has no ONNX Runtime (scripts/deps.sh installs it)");
#endif
    SessionOptions options;
    // Gives the model's symbolic dimensions their sizes by name.
    options.freeDimensions = {{"height", 384}, {"width", 640}};
    QString error;
    auto session = Session::create(readModel("face.onnx"), options, &error);
    QVERIFY2(session, qPrintable(error));
    QCOMPARE(names(session->inputs()), QStringList{"input"});
    // The symbolic sizes as fixed when the session was made.
    QCOMPARE(session->inputs().first().shape, (std::vector<qint64>{1, 3, 384, 640}));
    // Without the fixing they stay symbolic (-1).
    auto open = Session::create(readModel("face.onnx"), SessionOptions(), &error);
    QVERIFY2(open, qPrintable(error));
    QCOMPARE(open->inputs().first().shape, (std::vector<qint64>{1, 3, -1, -1}));
    const QStringList outputNames{"cls_8", "cls_16", "cls_32", "obj_8",  "obj_16", "obj_32",
                                  "bbox_8", "bbox_16", "bbox_32", "kps_8", "kps_16", "kps_32"};
    QCOMPARE(names(session->outputs()), outputNames);

    std::vector<float> input(size_t(3) * 384 * 640, 51.f);
    QList<Session::Output> outputs;
    QVERIFY2(session->run(input.data(), {1, 3, 384, 640}, &outputs, &error), qPrintable(error));
    QCOMPARE(outputs.size(), 12);
    // The index follows the list of names, and the suffix divides the picture. cls_8 has 384/8 *
    // 640/8 = 48 * 80 = 3840 rows; bbox_32 and kps_32 have 12 * 20 = 240.
    QCOMPARE(outputs[0].shape, (std::vector<qint64>{1, 3840, 1}));
    QCOMPARE(outputs[8].shape, (std::vector<qint64>{1, 240, 4}));
    QCOMPARE(outputs[11].shape, (std::vector<qint64>{1, 240, 10}));
    // kps_8 holds ten values for each of its 3840 rows, so 38399 is its last index; an input of 51
    // gives 51 / 255 = 0.2.
    QCOMPARE(outputs[9].data.size(), size_t(38400));
    QVERIFY(std::abs(outputs[9].data[38399] - 0.2f) < 1e-5f);
}

void VisionRuntimeTest::failedRuns()
{
#ifndef ZEVO_HAVE_ONNXRUNTIME
    QSKIP("this build has no ONNX Runtime (scripts/deps.sh installs it)");
#endif
    QString error;
    auto session = Session::create(readModel("person.onnx"), SessionOptions(), &error);
    QVERIFY2(session, qPrintable(error));
    std::vector<float> input(size_t(3) * 416 * 416, 1.f);
    // A marker of shape {1}, to tell whether a failed run has touched the caller's outputs.
    QList<Session::Output> outputs{Session::Output{{1.f}, {1}}};

    // A shape the model does not take: the runtime's message, outputs kept.
    error.clear();
    // Half the height needs less than the buffer holds, so the refusal comes from the shape and
    // nothing is read past the end.
    QVERIFY(!session->run(input.data(), {1, 3, 208, 416}, &outputs, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(outputs.size(), 1);
    QCOMPARE(outputs[0].shape, (std::vector<qint64>{1}));

    // A negative dimension makes an input of no bytes, which the runtime refuses.
    error.clear();
    // The buffer is full size, yet tensorBytes() makes 0 of this shape, so the length passed on
    // stays 0 and never becomes negative.
    QVERIFY(!session->run(input.data(), {1, 3, -416, 416}, &outputs, &error));
    QVERIFY(!error.isEmpty());
}

// A provider that fails does not fail the session: its reason goes into note() and the next one is
// tried, with the CPU last.
void VisionRuntimeTest::preferGpuFallsBackToCpu()
{
#ifndef ZEVO_HAVE_ONNXRUNTIME
    QSKIP("this build has no ONNX Runtime (scripts/deps.sh installs it)");
#endif
    SessionOptions options;
    options.preferGpu = true;
    options.threads = 0; // counts as 1
    QString error;
    auto session = Session::create(readModel("person.onnx"), options, &error);
    QVERIFY2(session, qPrintable(error));
    QCOMPARE(session->backend(), Backend::Cpu);
    // One note: Core ML refused, with the runtime's message.
    QVERIFY2(session->note().startsWith("CoreML: "), qPrintable(session->note()));
    // The prefix alone would pass the check above; there has to be a message behind it.
    QVERIFY(session->note().size() > QStringLiteral("CoreML: ").size());
    // "; " separates notes, so its absence means that a single provider was refused.
    QVERIFY(!session->note().contains("; "));
    std::vector<float> input(size_t(3) * 416 * 416, 0.f);
    QList<Session::Output> outputs;
    // The session made after the fallback has to run, not just exist.
    QVERIFY(session->run(input.data(), {1, 3, 416, 416}, &outputs, &error));
}

void VisionRuntimeTest::refusedModels()
{
#ifndef ZEVO_HAVE_ONNXRUNTIME
    QSKIP("this build has no ONNX Runtime (scripts/deps.sh installs it)");
#endif
    QString error;
    // Refused before any provider is tried: the error carries no provider's name.
    QVERIFY(!Session::create(QByteArray(), SessionOptions(), &error));
    QCOMPARE(error, QStringLiteral("empty model"));

    // Made, then refused: the analyser runs one input only.
    QVERIFY(!Session::create(readModel("twoinputs.onnx"), SessionOptions(), &error));
    QCOMPARE(error, QStringLiteral("the model has 2 inputs (1 expected)"));

    // Bytes that are no model: every provider's note in the error.
    QVERIFY(!Session::create(QByteArray("no model at all"), SessionOptions(), &error));
    // Without preferGpu the CPU is the sole provider tried, so its note is the first.
    QVERIFY2(error.startsWith("no ONNX Runtime session: CPU: "), qPrintable(error));
    SessionOptions gpu;
    gpu.preferGpu = true;
    QVERIFY(!Session::create(QByteArray("no model at all"), gpu, &error));
    // The notes that a working session would keep in note() end up in the error when no provider
    // is left, in the order tried.
    QVERIFY2(QRegularExpression("^no ONNX Runtime session: CoreML: .+; CPU: .+$").match(error).hasMatch(),
             qPrintable(error));
}

// No display is needed, but an application object is: applicationDirPath() in processRuntime()
// depends on it.
QTEST_GUILESS_MAIN(VisionRuntimeTest)
#include "tst_visionruntime.moc"
