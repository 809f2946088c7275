#pragma once
// The thin layer over ONNX Runtime that the person and face analyser runs its
// models through. The runtime is not linked: its library is looked for beside
// the program at run time, reached through its one exported entry and loaded
// once per process; when it is missing or unusable everything else goes on
// without AI framing and the reason is kept in words.
//
// Threads: Runtime::instance() and Runtime::available() may be called from
// any thread (the first call loads, under the runtime's mutex); version() and
// libraryPath() from any thread once available() has answered. A Session is
// made, run and destroyed by one thread at a time (the vision worker).

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tolv::vision::ort {

namespace abi {
struct OrtApi;
}

enum class Backend { Cpu = 1, DirectML = 2, CoreML = 3 };

// "CPU", "DirectML", "CoreML"; empty for any other value.
QString backendName(Backend backend);

// Bytes of a float32 tensor of this shape: 4 × the product of the
// dimensions, a negative dimension counting as 0 (an empty shape is one
// element).
qint64 tensorBytes(const std::vector<qint64>& shape);

class Runtime {
public:
    // The process-wide runtime, searching candidatePaths(); never destroyed.
    static Runtime& instance();

    // The library files to try, in order: in <exe folder>/../lib, then in
    // <exe folder>, the plain files named "libonnxruntime*.so*" (on macOS
    // ../Frameworks and "libonnxruntime*.dylib"), each folder's in
    // descending name order. Nothing else is searched.
    static QStringList candidatePaths();
    // The same rule over the given folders, in the given order.
    static QStringList candidatePaths(const QStringList& folders);

    // A runtime that tries the files that `candidates` gives when it is first
    // asked (the process-wide one passes candidatePaths); tests make their own.
    explicit Runtime(std::function<QStringList()> candidates);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Loads on the first call, never again; whether the API table is there,
    // with the stored reason (empty when usable) in *error when given.
    bool available(QString* error = nullptr);
    QString version() const;
    QString libraryPath() const;

    // Null while unusable. For Session.
    const abi::OrtApi* api() const;
    void* environment() const;
    // An export of the loaded library, or null.
    void* resolve(const char* symbol) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

struct SessionOptions {
    bool preferGpu = false;
    int threads = 1;
    QList<std::pair<QByteArray, qint64>> freeDimensions;
};

class Session {
public:
    struct TensorInfo {
        QString name;
        std::vector<qint64> shape;
    };
    struct Output {
        std::vector<float> data;
        std::vector<qint64> shape;
    };

    // A session of the model's bytes on the first provider that takes it:
    // Core ML then the CPU with preferGpu, else the CPU. Null on failure,
    // with the reason in *error when given.
    static std::unique_ptr<Session> create(const QByteArray& model, const SessionOptions& options,
                                           QString* error = nullptr);
    // The same on the given runtime (tests use their own).
    static std::unique_ptr<Session> create(Runtime& runtime, const QByteArray& model, const SessionOptions& options,
                                           QString* error = nullptr);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Backend backend() const { return backend_; }
    // The providers that failed before this one, "%1: %2" each, joined by "; ".
    QString note() const { return note_; }
    const QList<TensorInfo>& inputs() const { return inputs_; }
    const QList<TensorInfo>& outputs() const { return outputs_; }

    // Runs the model's one input over the caller's floats (not copied; kept
    // alive by the caller until this returns) and copies every output.
    bool run(const float* data, const std::vector<qint64>& shape, QList<Output>* outputs, QString* error = nullptr);

private:
    Session() = default;

    struct Native;
    Backend backend_ = Backend::Cpu;
    QString note_;
    QList<TensorInfo> inputs_;
    QList<TensorInfo> outputs_;
    std::unique_ptr<Native> native_;
};

} // namespace tolv::vision::ort
