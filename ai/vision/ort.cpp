/*
 * Finds and loads the ONNX Runtime library once, then builds and runs model sessions through its
 * function table. The first Runtime::available() call does the loading under a mutex and stores
 * either the table with its environment or an error text that later calls repeat. Session::create
 * calls available() before it reads that table, tries the providers in turn and records the
 * model's tensor names; run() then reuses those names and the memory description. Calls that
 * return a status pass through statusText(), which turns the status into text and frees it.
 */
#include "ai/vision/ort.h"

#include "ai/vision/ortapi.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLibrary>
#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <algorithm>

namespace tolv::vision::ort {

using namespace abi;

namespace {

// The text of a status, released; empty for success.
QString statusText(const OrtApi* api, OrtStatus* status)
{
    // A null status is how the runtime reports success, so there is nothing to read or free.
    if (!status)
        return QString();
    const char* message = api->GetErrorMessage(status);
    // The message belongs to the status, so it is copied before ReleaseStatus frees it.
    QString text = message ? QString::fromUtf8(message) : QString();
    api->ReleaseStatus(status);
    // Callers take an empty text as success, so a failure without a message must still get some
    // text.
    if (text.isEmpty())
        text = QStringLiteral("ONNX Runtime error");
    return text;
}

// The runtime's own messages: errors as warnings, warnings as information,
// the rest dropped.
void logMessage(void*, OrtLoggingLevel severity, const char* category, const char*, const char*, const char* message)
{
    // Severities rise with their number, so FATAL (4) is logged here together with ERROR (3).
    if (severity >= ORT_LOGGING_LEVEL_ERROR)
        qWarning("ONNX Runtime [%s]: %s", category ? category : "", message ? message : "");
    else if (severity == ORT_LOGGING_LEVEL_WARNING)
        qInfo("ONNX Runtime [%s]: %s", category ? category : "", message ? message : "");
}

std::vector<int64_t> toAbi(const std::vector<qint64>& shape)
{
    // Copied element by element because int64_t and qint64 can be different types of one width, as
    // on 64-bit Linux (long against long long), which makes the two vector types unrelated.
    return std::vector<int64_t>(shape.begin(), shape.end());
}

} // namespace

QString backendName(Backend backend)
{
    switch (backend) {
    case Backend::Cpu:
        return QStringLiteral("CPU");
    case Backend::DirectML:
        return QStringLiteral("DirectML");
    case Backend::CoreML:
        return QStringLiteral("CoreML");
    }
    // Reached only by a value outside the enumeration; without a default label, compilers can warn
    // when a new enumerator has no case.
    return QString();
}

qint64 tensorBytes(const std::vector<qint64>& shape)
{
    qint64 elements = 1;
    // {1, 3, 224, 224} gives 150528 elements and so 602112 bytes; {1, -1, 80} gives 0; an empty
    // shape skips the loop and gives 4.
    for (const qint64 dimension : shape)
        elements *= std::max<qint64>(dimension, 0);
    return 4 * elements;
}

// ---------------------------------------------------------------- Runtime

struct Runtime::Private {
    // Held for the whole of load() and not recursive, so the candidates function must not call
    // back into the same Runtime.
    QMutex mutex;
    std::function<QStringList()> candidates;
    bool tried = false;
    QString error;
    QLibrary library;
    // Set as soon as a file offers the entry point, so it can name a library whose table or
    // environment then fails.
    QString libraryPath;
    QString version;
    const OrtApi* api = nullptr;
    OrtEnv* environment = nullptr;

    void load();
};

// Takes the first candidate that loads and exports OrtGetApiBase, asks it for the table, then
// makes the environment. A file that passes the first step ends the search, whatever happens to
// its table or environment afterwards. The caller holds the mutex.
void Runtime::Private::load()
{
    const QStringList paths = candidates ? candidates() : QStringList();
    QStringList notes;
    OrtGetApiBaseFn getApiBase = nullptr;
    for (const QString& path : paths) {
        // A missing file leaves no note, which is how the error below tells "not found" from
        // "could not be loaded".
        if (!QFileInfo::exists(path))
            continue;
        const QString native = QDir::toNativeSeparators(path);
        library.setFileName(path);
        if (!library.load()) {
            notes << QStringLiteral("%1 (%2)").arg(native, library.errorString());
            continue;
        }
        getApiBase = reinterpret_cast<OrtGetApiBaseFn>(library.resolve("OrtGetApiBase"));
        if (!getApiBase) {
            notes << QStringLiteral("%1 (no OrtGetApiBase)").arg(native);
            // The same QLibrary object serves the next path, so it lets go of this file first.
            library.unload();
            continue;
        }
        libraryPath = path;
        break;
    }

    if (!getApiBase) {
        if (!notes.isEmpty()) {
            error = QStringLiteral("ONNX Runtime library could not be loaded: %1").arg(notes.join(QStringLiteral("; ")));
        } else {
            QStringList shown;
            for (const QString& path : paths)
                shown << QDir::toNativeSeparators(path);
            error = QStringLiteral("ONNX Runtime library not found (%1)").arg(shown.join(QStringLiteral(", ")));
        }
    } else {
        const OrtApiBase* base = getApiBase();
        const char* text = base && base->GetVersionString ? base->GetVersionString() : nullptr;
        version = text ? QString::fromLatin1(text) : QString();
        // GetApi gives null for a version it does not know, so an older library ends in the
        // message below and not in calls past the end of a shorter table.
        const OrtApi* table = base && base->GetApi ? base->GetApi(kApiVersion) : nullptr;
        if (!table) {
            error = QStringLiteral("ONNX Runtime %1 does not offer API version %2").arg(version).arg(kApiVersion);
        } else {
            OrtEnv* env = nullptr;
            // Uses the local table because the api field is still null at this point.
            const QString failed = statusText(
                table, table->CreateEnvWithCustomLogger(logMessage, nullptr, ORT_LOGGING_LEVEL_WARNING, "ZEVO", &env));
            if (!failed.isEmpty()) {
                error = QStringLiteral("ONNX Runtime environment: %1").arg(failed);
            } else {
                // Set together and only here, so a non-null api means that the environment exists
                // too.
                api = table;
                environment = env;
                // The text is ignored, but statusText() still has to run to free a failure status.
                statusText(api, api->DisableTelemetryEvents(env));
                qInfo("AI vision: ONNX Runtime %s from %s", qPrintable(version),
                      qPrintable(QDir::toNativeSeparators(libraryPath)));
            }
        }
    }
    if (!error.isEmpty())
        qWarning("AI vision: %s", qPrintable(error));
}

// The lambda picks the overload without arguments and delays it until the load, so the application
// object has to exist by the first available(), not by the first instance().
Runtime& Runtime::instance()
{
    // Made once, thread-safely, and never destroyed: the library and its
    // environment stay until the process ends.
    static Runtime* runtime = new Runtime([] { return candidatePaths(); });
    return *runtime;
}

namespace {

// Where the program keeps its libraries, beside its own folder, and what the
// runtime's library is called there.
#ifdef Q_OS_MACOS
const char* const kLibraryFolder = "/../Frameworks";
const char* const kLibraryPattern = "libonnxruntime*.dylib";
#else
const char* const kLibraryFolder = "/../lib";
const char* const kLibraryPattern = "libonnxruntime*.so*";
#endif

} // namespace

QStringList Runtime::candidatePaths()
{
    // With the program in /opt/app/bin, the first folder becomes /opt/app/lib once cleanPath has
    // resolved the "..".
    const QString exe = QCoreApplication::applicationDirPath();
    return candidatePaths({QDir::cleanPath(exe + QLatin1String(kLibraryFolder)), exe});
}

QStringList Runtime::candidatePaths(const QStringList& folders)
{
    QStringList paths;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        QStringList names = dir.entryList({QLatin1String(kLibraryPattern)}, QDir::Files, QDir::NoSort);
        // Compares names as text, character by character: libonnxruntime.so.1 comes before
        // libonnxruntime.so, because the longer name is the greater one.
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a > b; });
        for (const QString& name : std::as_const(names))
            paths << dir.filePath(name);
    }
    return paths;
}

// Only stores the function; no file is touched until available() is first called.
Runtime::Runtime(std::function<QStringList()> candidates) : d(std::make_unique<Private>())
{
    d->candidates = std::move(candidates);
}

// The library is never unloaded and its environment never released: the
// runtime may still be in use on another thread while the process ends.
Runtime::~Runtime() = default;

bool Runtime::available(QString* error)
{
    // While one thread loads, others wait here and then read the stored answer. The error text is
    // written on success too, which clears what the caller's string held.
    QMutexLocker lock(&d->mutex);
    if (!d->tried) {
        d->tried = true;
        d->load();
    }
    if (error)
        *error = d->error;
    return d->api != nullptr;
}

QString Runtime::version() const
{
    QMutexLocker lock(&d->mutex);
    return d->version;
}

QString Runtime::libraryPath() const
{
    QMutexLocker lock(&d->mutex);
    return d->libraryPath;
}

const OrtApi* Runtime::api() const
{
    // Does not trigger the load: the result is null until available() has succeeded.
    QMutexLocker lock(&d->mutex);
    return d->api;
}

void* Runtime::environment() const
{
    QMutexLocker lock(&d->mutex);
    return d->environment;
}

void* Runtime::resolve(const char* symbol) const
{
    QMutexLocker lock(&d->mutex);
    // Tests api and not the library, so a library that loaded but proved unusable offers no
    // symbols.
    return d->api ? reinterpret_cast<void*>(d->library.resolve(symbol)) : nullptr;
}

// ---------------------------------------------------------------- Session

struct Session::Native {
    // Kept for the destructor and run(), which have no Runtime at hand.
    const OrtApi* api = nullptr;
    OrtSession* session = nullptr;
    OrtMemoryInfo* memory = nullptr;
    // The raw bytes as the runtime gave them, in the order of inputs_ and outputs_; run() passes
    // pointers into them.
    QList<QByteArray> inputNames;
    QList<QByteArray> outputNames;
};

namespace {

// Adds one provider to the options; its failure message, empty when added.
QString appendProvider(const Runtime& runtime, OrtSessionOptions* options, Backend backend)
{
    const OrtApi* api = runtime.api();
    switch (backend) {
    case Backend::Cpu:
        // The runtime has its CPU provider built in, so nothing needs adding.
        return QString();
    case Backend::DirectML:
        return QStringLiteral("DirectML is Windows only");
    case Backend::CoreML: {
        const char* keys[] = {"ModelFormat", "MLComputeUnits", "RequireStaticInputShapes"};
        const char* values[] = {"MLProgram", "ALL", "0"};
        QString failure = statusText(api, api->SessionOptionsAppendExecutionProvider(options, "CoreML", keys, values, 3));
        if (!failure.isEmpty()) {
            // Second chance through the library's own export. When that export is absent, the
            // first failure text stands.
            if (auto own = reinterpret_cast<AppendCoreMLFn>(runtime.resolve("OrtSessionOptionsAppendExecutionProvider_CoreML")))
                failure = statusText(api, own(options, 0));
        }
        return failure;
    }
    }
    return QStringLiteral("unknown execution provider");
}

// Name and declared shape of input or output `index`; false with the
// runtime's message when the name cannot be read.
bool readTensorInfo(const OrtApi* api, const OrtSession* session, OrtAllocator* allocator, bool input, size_t index,
                    Session::TensorInfo* info, QByteArray* rawName, QString* error)
{
    char* name = nullptr;
    QString failed = statusText(api, input ? api->SessionGetInputName(session, index, allocator, &name)
                                           : api->SessionGetOutputName(session, index, allocator, &name));
    if (!failed.isEmpty()) {
        *error = failed;
        return false;
    }
    *rawName = QByteArray(name ? name : "");
    // The runtime allocated the name, so it goes back to the same allocator once copied.
    if (name)
        statusText(api, api->AllocatorFree(allocator, name));
    info->name = QString::fromUtf8(*rawName);

    // The shape is best effort: any failure from here on leaves it empty and the function still
    // returns true.
    OrtTypeInfo* type = nullptr;
    if (statusText(api, input ? api->SessionGetInputTypeInfo(session, index, &type)
                              : api->SessionGetOutputTypeInfo(session, index, &type))
            .isEmpty()
        && type) {
        // Points into the type information, so it is not released itself and must not be used
        // after ReleaseTypeInfo.
        const OrtTensorTypeAndShapeInfo* tensor = nullptr;
        size_t count = 0;
        if (statusText(api, api->CastTypeInfoToTensorInfo(type, &tensor)).isEmpty() && tensor
            && statusText(api, api->GetDimensionsCount(tensor, &count)).isEmpty()) {
            std::vector<int64_t> dims(count);
            if (count == 0 || statusText(api, api->GetDimensions(tensor, dims.data(), count)).isEmpty())
                info->shape.assign(dims.begin(), dims.end());
        }
        api->ReleaseTypeInfo(type);
    }
    return true;
}

} // namespace

std::unique_ptr<Session> Session::create(const QByteArray& model, const SessionOptions& options, QString* error)
{
    return create(Runtime::instance(), model, options, error);
}

std::unique_ptr<Session> Session::create(Runtime& runtime, const QByteArray& model, const SessionOptions& options,
                                         QString* error)
{
    // Returning through this also destroys the half-built result, whose destructor releases the
    // session and memory description made so far.
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return std::unique_ptr<Session>();
    };
    QString unusable;
    if (!runtime.available(&unusable))
        return fail(unusable);
    if (model.isEmpty())
        return fail(QStringLiteral("empty model"));

    const OrtApi* api = runtime.api();
    auto* env = static_cast<const OrtEnv*>(runtime.environment());
    const QList<Backend> providers =
        options.preferGpu ? QList<Backend>{Backend::CoreML, Backend::Cpu} : QList<Backend>{Backend::Cpu};

    std::unique_ptr<Session> result(new Session);
    result->native_ = std::make_unique<Native>();
    Native& native = *result->native_;
    native.api = api;

    QStringList notes;
    // Each provider gets fresh options, so a failed Core ML attempt leaves nothing behind for the
    // CPU one. If Core ML fails and the CPU works, backend_ is Cpu and note_ holds "CoreML: " with
    // the reason.
    for (const Backend backend : providers) {
        OrtSessionOptions* so = nullptr;
        QString failure = statusText(api, api->CreateSessionOptions(&so));
        if (failure.isEmpty()) {
            QString configuration;
            // The texts are joined, so one failed setting is enough to make the whole string
            // non-empty and reject this provider.
            configuration += statusText(api, api->SetIntraOpNumThreads(so, std::max(1, options.threads)));
            configuration += statusText(api, api->SetInterOpNumThreads(so, 1));
            configuration += statusText(api, api->SetSessionGraphOptimizationLevel(so, ORT_ENABLE_ALL));
            configuration += statusText(api, api->AddSessionConfigEntry(so, "session.intra_op.allow_spinning", "0"));
            configuration += statusText(api, api->AddSessionConfigEntry(so, "session.inter_op.allow_spinning", "0"));
            for (const auto& [name, value] : options.freeDimensions)
                configuration += statusText(api, api->AddFreeDimensionOverrideByName(so, name.constData(), value));
            failure = appendProvider(runtime, so, backend);
            // A provider failure takes precedence; the settings are reported only when the
            // provider was added.
            if (failure.isEmpty())
                failure = configuration;
        }
        if (!failure.isEmpty()) {
            if (so)
                api->ReleaseSessionOptions(so);
            notes << QStringLiteral("%1: %2").arg(backendName(backend), failure);
            continue;
        }
        OrtSession* session = nullptr;
        failure = statusText(api, api->CreateSessionFromArray(env, model.constData(), size_t(model.size()), so, &session));
        api->ReleaseSessionOptions(so);
        if (!failure.isEmpty()) {
            notes << QStringLiteral("%1: %2").arg(backendName(backend), failure);
            continue;
        }
        native.session = session;
        result->backend_ = backend;
        break;
    }
    result->note_ = notes.join(QStringLiteral("; "));
    if (!native.session)
        return fail(QStringLiteral("no ONNX Runtime session: %1").arg(result->note_));

    QString failed = statusText(api, api->CreateCpuMemoryInfo(OrtArenaAllocator, OrtMemTypeDefault, &native.memory));
    if (!failed.isEmpty())
        return fail(failed);

    OrtAllocator* allocator = nullptr;
    size_t inputCount = 0;
    size_t outputCount = 0;
    failed = statusText(api, api->GetAllocatorWithDefaultOptions(&allocator));
    if (failed.isEmpty())
        failed = statusText(api, api->SessionGetInputCount(native.session, &inputCount));
    if (failed.isEmpty())
        failed = statusText(api, api->SessionGetOutputCount(native.session, &outputCount));
    if (!failed.isEmpty())
        return fail(failed);
    // One loop covers both lists: with 1 input and 3 outputs, i = 0 is input 0 and i = 1 to 3 are
    // outputs 0 to 2.
    for (size_t i = 0; i < inputCount + outputCount; ++i) {
        const bool input = i < inputCount;
        TensorInfo info;
        QByteArray raw;
        if (!readTensorInfo(api, native.session, allocator, input, input ? i : i - inputCount, &info, &raw, &failed))
            return fail(failed);
        (input ? result->inputs_ : result->outputs_).append(info);
        (input ? native.inputNames : native.outputNames).append(raw);
    }
    // run() passes exactly one input, so other models are refused here.
    if (inputCount != 1)
        return fail(QStringLiteral("the model has %1 inputs (1 expected)").arg(inputCount));
    return result;
}

Session::~Session()
{
    // native_ is null only between construction and the assignment in create().
    if (!native_)
        return;
    if (native_->session)
        native_->api->ReleaseSession(native_->session);
    if (native_->memory)
        native_->api->ReleaseMemoryInfo(native_->memory);
}

// The caller's buffer must hold at least tensorBytes(shape) bytes. On failure the outputs list is
// left as it was.
bool Session::run(const float* data, const std::vector<qint64>& shape, QList<Output>* outputs, QString* error)
{
    const OrtApi* api = native_->api;
    const std::vector<int64_t> dims = toAbi(shape);
    OrtValue* input = nullptr;
    // Wraps the caller's floats in place. The const_cast is there for the API's parameter type;
    // nothing here writes through the pointer.
    QString failed = statusText(
        api, api->CreateTensorWithDataAsOrtValue(native_->memory, const_cast<float*>(data), size_t(tensorBytes(shape)),
                                                 dims.data(), dims.size(), ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT, &input));
    if (failed.isEmpty()) {
        // value(0) returns a temporary, but it shares its bytes with the list's element, which
        // keeps the pointer valid.
        const char* inputName = native_->inputNames.value(0).constData();
        std::vector<const char*> outputNames;
        for (const QByteArray& name : std::as_const(native_->outputNames))
            outputNames.push_back(name.constData());
        // Null entries ask the runtime to allocate the outputs, and show the release loop which
        // ones exist.
        std::vector<OrtValue*> values(outputNames.size(), nullptr);
        const OrtValue* inputs[] = {input};
        failed = statusText(api, api->Run(native_->session, nullptr, &inputName, inputs, 1, outputNames.data(),
                                          outputNames.size(), values.data()));
        // Frees the wrapper only, on success and failure alike; the floats stay with the caller.
        api->ReleaseValue(input);
        if (failed.isEmpty() && outputs) {
            outputs->clear();
            // Appends one Output per model output even if its shape or data cannot be read, so
            // positions keep matching outputs().
            for (OrtValue* value : values) {
                Output output;
                OrtTensorTypeAndShapeInfo* info = nullptr;
                if (value && statusText(api, api->GetTensorTypeAndShape(value, &info)).isEmpty() && info) {
                    size_t count = 0;
                    if (statusText(api, api->GetDimensionsCount(info, &count)).isEmpty()) {
                        std::vector<int64_t> outDims(count);
                        if (count == 0 || statusText(api, api->GetDimensions(info, outDims.data(), count)).isEmpty())
                            output.shape.assign(outDims.begin(), outDims.end());
                    }
                    size_t elements = 0;
                    void* raw = nullptr;
                    if (statusText(api, api->GetTensorShapeElementCount(info, &elements)).isEmpty()
                        && statusText(api, api->GetTensorMutableData(value, &raw)).isEmpty() && raw) {
                        const auto* floats = static_cast<const float*>(raw);
                        // Copied because the memory belongs to the value, which is released below.
                        output.data.assign(floats, floats + elements);
                    }
                    api->ReleaseTensorTypeAndShapeInfo(info);
                }
                outputs->append(std::move(output));
            }
        }
        for (OrtValue* value : values) {
            if (value)
                api->ReleaseValue(value);
        }
    }
    // Written only on failure, so after a successful run the caller's string keeps its earlier
    // content.
    if (!failed.isEmpty() && error)
        *error = failed;
    return failed.isEmpty();
}

} // namespace tolv::vision::ort
