/*
 * Holds the process-wide backend pointer, checks the text forms of source names and addresses, and
 * implements the backend that reaches NDI through a library loaded at run time. Whoever wants real
 * NDI passes runtime::backend() to setBackend(); until then backend() hands out a NullBackend. The
 * first operation on the runtime backend triggers load(), which finds the library, compares its
 * function table with its exports and starts it, with the outcome kept for good. Finders and
 * receivers are made only from a table that passed all of this, and each then owns one runtime
 * handle that it destroys itself.
 */
#include "ndi/ndibackend.h"

#include "ndi/ndiruntime.h"
#include "platform/runtimelibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <atomic>

namespace tolv::ndi {

namespace {

// Only 0 means built without NDI; the initial -1 and a stored 1 both count as built.
std::atomic<int> builtWithSdkFlag{-1};

// A static inside a function is made on first use, so backend() also works when called while other
// global objects are still being constructed.
QMutex& installedMutex()
{
    static QMutex mutex;
    return mutex;
}

// Call only with installedMutex() held: the reference it returns gives unguarded access to the
// shared pointer.
std::shared_ptr<Backend>& installed()
{
    static std::shared_ptr<Backend> backend;
    return backend;
}

} // namespace

bool NullBackend::status(Problem* problem)
{
    // The kind separates a build without NDI from a program in which no runtime backend was
    // installed; neither carries a detail text.
    if (problem)
        *problem = Problem{builtWithSdk() ? Problem::NotEnabled : Problem::NotBuilt, QString()};
    return false;
}

// The pointer is returned by value, so a caller's copy keeps its backend alive even if
// setBackend() replaces it a moment later.
std::shared_ptr<Backend> backend()
{
    QMutexLocker lock(&installedMutex());
    if (!installed())
        installed() = std::make_shared<NullBackend>();
    return installed();
}

void setBackend(std::shared_ptr<Backend> backend)
{
    QMutexLocker lock(&installedMutex());
    // The earlier backend's reference is dropped while the mutex is held, and the mutex is not
    // recursive, so a backend's destructor must not call backend() or setBackend().
    installed() = backend ? std::move(backend) : std::make_shared<NullBackend>();
}

bool builtWithSdk()
{
    return builtWithSdkFlag.load() != 0;
}

void setBuiltWithSdkForTesting(int value)
{
    builtWithSdkFlag.store(value > 0 ? 1 : value < 0 ? -1 : 0);
}

bool splitName(const QString& text, QString* machine, QString* source)
{
    const QString name = text.trimmed();
    // The first " (" splits the text, so parentheses inside the source part survive: "PC1 (Cam
    // (A))" gives "PC1" and "Cam (A)". A text without " (" yields -1 and fails the same test as a
    // position of 0.
    const qsizetype open = name.indexOf(QStringLiteral(" ("));
    if (open < 1 || !name.endsWith(QLatin1Char(')')))
        return false;
    // Counts the characters between the opening " (" and the final ")". For "PC1 (Cam (A))" that
    // is 13 - 1 - (3 + 2) = 7; for "A ()" it is 4 - 1 - 3 = 0, which is refused. The outputs are
    // written only after this, so a refused text leaves them untouched.
    const qsizetype inner = name.size() - 1 - (open + 2);
    if (inner < 1)
        return false;
    if (machine)
        *machine = name.left(open).trimmed();
    if (source)
        *source = name.mid(open + 2, inner).trimmed();
    return true;
}

bool isSourceName(const QString& text)
{
    QString machine;
    QString source;
    // The extra emptiness tests matter because splitName() counts the inner characters before
    // trimming: "A ( )" splits successfully, yet its source part trims to nothing.
    return splitName(text, &machine, &source) && !machine.isEmpty() && !source.isEmpty();
}

bool isBareIp(const QString& text)
{
    // The expression limits only the digit count, so 999 gets through it and the loop below checks
    // the range. Leading zeros are accepted.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return false;
    // Capture 0 is the whole match; the four numbers are captures 1 to 4.
    for (int part = 1; part <= 4; ++part) {
        if (match.captured(part).toInt() > 255)
            return false;
    }
    return true;
}

bool isAddress(const QString& text, QString* normalised)
{
    // The host must start with a letter or digit and holds only letters, digits, dots and hyphens,
    // so a bracketed IPv6 address does not match. Five port digits at most keep toInt() far from
    // overflow; 99999 converts and is then refused by the range test.
    static const QRegularExpression pattern(QStringLiteral("^([A-Za-z0-9][A-Za-z0-9.-]*):([0-9]{1,5})$"));
    static const QRegularExpression numeric(QStringLiteral("^[0-9.]+$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return false;
    const QString host = match.captured(1);
    const int port = match.captured(2).toInt();
    if (port < 1 || port > 65535)
        return false;
    if (numeric.match(host).hasMatch() && !isBareIp(host))
        return false;
    // Printing the parsed number drops leading zeros, so "cam.local:05961" becomes
    // "cam.local:5961" and equal addresses compare equal as text, apart from letter case in the
    // host.
    if (normalised)
        *normalised = host + QLatin1Char(':') + QString::number(port);
    return true;
}

QString trademarkNotice()
{
    return QStringLiteral("NDI® is a registered trademark of Vizrt NDI AB.");
}

QString linkUrl()
{
    return QStringLiteral("https://ndi.video");
}

QString linkText()
{
    return QStringLiteral("ndi.video");
}

QString linkHtml()
{
    // The two-argument arg() fills both places in one pass, so a percent sequence in the address
    // is not taken for a place marker.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(linkUrl().toHtmlEscaped(), linkText().toHtmlEscaped());
}

namespace runtime {

namespace {

// UTF-8 bytes for the runtime: null for an empty text.
const char* orNull(const QByteArray& bytes)
{
    // The pointer borrows from bytes, so the array must stay alive and unchanged for as long as
    // the runtime may read it.
    return bytes.isEmpty() ? nullptr : bytes.constData();
}

// Converts into a new string, so the result does not depend on how long the runtime keeps its
// text.
QString fromRuntime(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

std::uint32_t waitMs(int timeoutMs)
{
    // A negative wait converted directly would wrap: -1 would become 4294967295 ms, about 49 days.
    // It polls with 0 instead.
    return std::uint32_t(std::max(timeoutMs, 0));
}

// Wraps one find handle. The other methods need open() to have succeeded, which createFinder()
// ensures by discarding a finder whose open() failed.
class RuntimeFinder final : public Finder {
public:
    RuntimeFinder(const abi::Table* table, QByteArray groups, QByteArray extraIps)
        : table_(table), groups_(std::move(groups)), extraIps_(std::move(extraIps))
    {
    }
    ~RuntimeFinder() override
    {
        // The handle is null when open() failed, and then there is nothing to destroy.
        if (handle_)
            table_->find_destroy(handle_);
    }

    // The runtime keeps the two texts' pointers: they live as long as the finder.
    bool open(bool showLocalSources)
    {
        const abi::FindCreate settings{showLocalSources, orNull(groups_), orNull(extraIps_)};
        handle_ = table_->find_create_v2(&settings);
        return handle_ != nullptr;
    }

    bool waitForSources(int timeoutMs) override { return table_->find_wait_for_sources(handle_, waitMs(timeoutMs)); }

    QList<Source> currentSources() override
    {
        std::uint32_t count = 0;
        const abi::SourceRecord* records = table_->find_get_current_sources(handle_, &count);
        QList<Source> sources;
        // A null record array gives an empty list whatever the count says. Both texts are copied
        // out here, so the list stays valid after later calls to the runtime.
        for (std::uint32_t i = 0; records && i < count; ++i) {
            Source source{fromRuntime(records[i].name), fromRuntime(records[i].url)};
            // An entry without a name is dropped, since sources are identified by name; an empty
            // address is kept.
            if (!source.name.isEmpty())
                sources.append(std::move(source));
        }
        return sources;
    }

private:
    const abi::Table* table_;
    QByteArray groups_;
    QByteArray extraIps_;
    abi::FindHandle handle_ = nullptr;
};

// Wraps one receive handle together with the last video and audio record the runtime filled.
// capture() and the free methods share those records, so they have to run as pairs on the owning
// thread.
class RuntimeReceiver final : public Receiver {
public:
    RuntimeReceiver(const abi::Table* table, const ReceiverOptions& options)
        : table_(table)
        , name_(options.name.trimmed().toUtf8())
        , url_(options.url.trimmed().toUtf8())
        , receiverName_(options.receiverName.toUtf8())
    {
    }
    ~RuntimeReceiver() override
    {
        if (handle_)
            table_->recv_destroy(handle_);
    }

    bool open(int bandwidth)
    {
        // Zeroes the whole structure first, so a field not set below reaches the runtime as zero
        // or null.
        abi::RecvCreateV3 settings{};
        settings.source = abi::SourceRecord{orNull(name_), orNull(url_)};
        settings.colourFormat = abi::kColourBgrxBgra;
        // Values other than 1 and 2, including 0 and negative ones, ask for the highest bandwidth.
        settings.bandwidth = bandwidth == 1 ? abi::kBandwidthLowest
            : bandwidth == 2                ? abi::kBandwidthAudioOnly
                                            : abi::kBandwidthHighest;
        settings.allowVideoFields = false;
        settings.receiverName = orNull(receiverName_);
        handle_ = table_->recv_create_v3(&settings);
        return handle_ != nullptr;
    }

    FrameType capture(VideoFrame* video, AudioFrame* audio, int timeoutMs) override
    {
        // The runtime writes into the member records, not into the caller's frame, because the
        // free call needs the same record again. A kind whose argument is null is not asked for,
        // and metadata never is.
        const int answer = table_->recv_capture_v2(handle_, video ? &video_ : nullptr, audio ? &audio_ : nullptr,
                                                   nullptr, waitMs(timeoutMs));
        switch (answer) {
        case abi::kFrameVideo:
            if (video) {
                video->width = video_.width;
                video->height = video_.height;
                video->fourcc = video_.fourcc;
                video->frameRateN = video_.frameRateN;
                video->frameRateD = video_.frameRateD;
                video->aspect = video_.aspect;
                video->stride = video_.lineStride;
                // Only the pointer is copied, not the picture, so video->data becomes invalid at
                // freeVideo(). The audio data below follows the same rule.
                video->data = video_.data;
                video->progressive = video_.formatType == abi::kFormatProgressive;
                video->timestamp = video_.timestamp;
            }
            return FrameType::Video;
        case abi::kFrameAudio:
            if (audio) {
                audio->sampleRate = audio_.sampleRate;
                audio->channels = audio_.channels;
                audio->samplesPerChannel = audio_.samples;
                audio->channelStrideBytes = audio_.channelStride;
                audio->data = audio_.data;
                audio->timestamp = audio_.timestamp;
            }
            return FrameType::Audio;
        case abi::kFrameMetadata:
            return FrameType::Metadata;
        case abi::kFrameError:
            return FrameType::Error;
        case abi::kFrameStatusChange:
            return FrameType::StatusChange;
        case abi::kFrameSourceChange:
            return FrameType::SourceChange;
        // A wait that ends without a frame lands here too, so None is an ordinary answer and not a
        // failure.
        default:
            return FrameType::None;
        }
    }

    // The runtime frees its own last record of the kind; the argument only
    // says which kind.
    void freeVideo(const VideoFrame&) override { table_->recv_free_video_v2(handle_, &video_); }
    void freeAudio(const AudioFrame&) override { table_->recv_free_audio_v2(handle_, &audio_); }

    void connect(const Source& source) override
    {
        name_ = source.name.trimmed().toUtf8();
        url_ = source.url.trimmed().toUtf8();
        // Points into the members and not into temporaries, so the texts remain valid after this
        // call returns.
        const abi::SourceRecord record{orNull(name_), orNull(url_)};
        table_->recv_connect(handle_, &record);
    }

    int connections() override { return table_->recv_get_no_connections(handle_); }

    void setTally(bool program, bool preview) override
    {
        const abi::Tally tally{program, preview};
        table_->recv_set_tally(handle_, &tally);
    }

    Performance performance() override
    {
        // Both counts start at zero, so a field the runtime leaves alone reads as 0.
        abi::FrameCounts total{};
        abi::FrameCounts dropped{};
        table_->recv_get_performance(handle_, &total, &dropped);
        return Performance{total.video, total.audio, dropped.video, dropped.audio};
    }

    int queuedVideo() override
    {
        abi::QueueCounts queue{};
        table_->recv_get_queue(handle_, &queue);
        return queue.video;
    }

private:
    const abi::Table* table_;
    QByteArray name_;
    QByteArray url_;
    QByteArray receiverName_;
    abi::RecvHandle handle_ = nullptr;
    // A second capture of the same kind would overwrite this record and lose what
    // recv_free_video_v2 needs to release the earlier frame.
    abi::VideoFrameV2 video_{};
    abi::AudioFrameV2 audio_{};
};

// One slot of the table the backend calls: its name, what it holds, and
// whether a runtime without it can serve (the version and the processor
// check are optional).
struct Slot {
    const char* name;
    QFunctionPointer function;
    bool required;
};

// Brings functions of different signatures to one pointer type for null tests and comparisons.
// They are never called through that type, only through the table's own typed slots.
template <typename F> QFunctionPointer functionOf(F function)
{
    return reinterpret_cast<QFunctionPointer>(function);
}

// Every slot of the table, in its order.
std::array<Slot, 17> slotsOf(const abi::Table& t)
{
    // Works because a table of nothing but function pointers has a size of exactly 17 of them;
    // adding a slot without listing it below stops the build.
    static_assert(sizeof(abi::Table) == 17 * sizeof(QFunctionPointer), "a slot of the table is not listed");
    return {{
        {"initialize", functionOf(t.initialize), true},
        {"version", functionOf(t.version), false},
        {"is_supported_CPU", functionOf(t.is_supported_CPU), false},
        {"find_create_v2", functionOf(t.find_create_v2), true},
        {"find_destroy", functionOf(t.find_destroy), true},
        {"find_wait_for_sources", functionOf(t.find_wait_for_sources), true},
        {"find_get_current_sources", functionOf(t.find_get_current_sources), true},
        {"recv_create_v3", functionOf(t.recv_create_v3), true},
        {"recv_destroy", functionOf(t.recv_destroy), true},
        {"recv_connect", functionOf(t.recv_connect), true},
        {"recv_capture_v2", functionOf(t.recv_capture_v2), true},
        {"recv_free_video_v2", functionOf(t.recv_free_video_v2), true},
        {"recv_free_audio_v2", functionOf(t.recv_free_audio_v2), true},
        {"recv_set_tally", functionOf(t.recv_set_tally), true},
        {"recv_get_performance", functionOf(t.recv_get_performance), true},
        {"recv_get_queue", functionOf(t.recv_get_queue), true},
        {"recv_get_no_connections", functionOf(t.recv_get_no_connections), true},
    }};
}

// The first required slot the table leaves empty; a runtime whose table
// lacks one cannot be used.
const char* missingSlot(const abi::Table& table)
{
    for (const Slot& slot : slotsOf(table)) {
        if (slot.required && !slot.function)
            return slot.name;
    }
    return nullptr;
}

// The first filled slot that does not hold the function the library
// exports under the slot's name (kExportPrefix and the name), with
// *exported false when the library exports no such name. A table laid out
// otherwise than ndiruntime.h declares shows here before any slot is
// called.
const char* unmatchedSlot(const abi::Table& table, QLibrary& library, bool* exported)
{
    for (const Slot& slot : slotsOf(table)) {
        // An empty slot is no mismatch; missingSlot() decides later whether the runtime can do
        // without it.
        if (!slot.function)
            continue;
        const QByteArray name = QByteArray(abi::kExportPrefix) + slot.name;
        const QFunctionPointer function = library.resolve(name.constData());
        // If two slots were swapped, say find_destroy in the place of find_create_v2, the export
        // exists but its address differs, and *exported is true. If the name is not exported,
        // function is null and *exported is false. *exported is written only on a mismatch.
        if (function != slot.function) {
            *exported = function != nullptr;
            return slot.name;
        }
    }
    return nullptr;
}

// Loads the runtime at most once and makes finders and receivers from its table. A non-null table_
// is the one sign of success; otherwise problem_ says what stopped the load.
class RuntimeBackend final : public Backend {
public:
    RuntimeBackend(QStringList candidates, QString systemName)
        : candidates_(std::move(candidates)), systemName_(std::move(systemName))
    {
    }

    bool status(Problem* problem) override
    {
        QMutexLocker lock(&mutex_);
        // The first caller pays for the load while holding the mutex, so other threads wait here
        // until the outcome is known.
        load();
        if (problem)
            *problem = problem_;
        return table_ != nullptr;
    }

    QString version() override
    {
        QMutexLocker lock(&mutex_);
        load();
        return version_;
    }

    std::unique_ptr<Finder> createFinder(const FinderSettings& settings) override
    {
        const abi::Table* table = loadedTable();
        if (!table)
            return nullptr;
        auto finder
            = std::make_unique<RuntimeFinder>(table, settings.groups.trimmed().toUtf8(), settings.extraIps.trimmed().toUtf8());
        // Returning null also destroys the half-made finder, whose destructor copes with the
        // missing handle.
        if (!finder->open(settings.showLocalSources))
            return nullptr;
        return finder;
    }

    std::unique_ptr<Receiver> createReceiver(const ReceiverOptions& options) override
    {
        const abi::Table* table = loadedTable();
        if (!table)
            return nullptr;
        auto receiver = std::make_unique<RuntimeReceiver>(table, options);
        if (!receiver->open(options.bandwidth))
            return nullptr;
        return receiver;
    }

private:
    // The pointer may be used after the lock is released, because table_ is set at most once and
    // its library then stays loaded.
    const abi::Table* loadedTable()
    {
        QMutexLocker lock(&mutex_);
        load();
        return table_;
    }

    // Only records the reason; the caller must still return before table_ is set.
    void fail(int kind, const QString& text)
    {
        problem_ = Problem{kind, text};
    }

    // The one attempt, under the mutex.
    void load()
    {
        if (attempted_)
            return;
        // Set before the work, so a failure is final for this object: a runtime installed later is
        // noticed only by a new backend.
        attempted_ = true;
        auto library = std::make_unique<QLibrary>();
        QString shown;
        // Only the first existing file is tried. If it does not load, the load fails with that
        // file's error and does not go on to systemName_.
        const QString path = locate(candidates_);
        if (path.isEmpty()) {
            // The vendor's installer puts the runtime on the system's
            // library path, where the loader finds it by its name.
            library->setFileName(systemName_);
            // The emptiness test comes first, so an empty system name makes no load attempt and
            // only the candidate paths count.
            if (systemName_.isEmpty() || !library->load()) {
                QStringList tried;
                for (const QString& candidate : std::as_const(candidates_))
                    tried << QDir::toNativeSeparators(candidate);
                if (!systemName_.isEmpty())
                    tried << systemName_;
                fail(Problem::RuntimeMissing, tried.join(QStringLiteral(", ")));
                qWarning("NDI: runtime not found (%s)", qUtf8Printable(problem_.text));
                return;
            }
            shown = systemName_;
        } else {
            shown = QDir::toNativeSeparators(path);
            library->setFileName(path);
            if (!library->load()) {
                fail(Problem::RuntimeUnloadable, shown + QStringLiteral(": ") + library->errorString());
                qWarning("NDI: %s", qUtf8Printable(problem_.text));
                return;
            }
        }
        const auto entry = reinterpret_cast<abi::LoadFunction>(library->resolve(abi::kEntryPoint));
        const abi::Table* table = entry ? entry() : nullptr;
        if (!table) {
            fail(Problem::RuntimeUnloadable, shown + QStringLiteral(": no ") + QLatin1String(abi::kEntryPoint));
            qWarning("NDI: %s", qUtf8Printable(problem_.text));
            // Needed explicitly, because letting the QLibrary go out of scope would leave the
            // library in the process.
            library->unload();
            return;
        }
        bool exported = false;
        // Has to come before the version and processor calls below: with a shifted layout they
        // would jump into a function with another signature.
        if (const char* slot = unmatchedSlot(*table, *library, &exported)) {
            fail(Problem::CannotStart, QLatin1String(slot));
            if (exported)
                qWarning("NDI: the runtime's %s is not its %s%s (%s)", slot, abi::kExportPrefix, slot,
                         qUtf8Printable(shown));
            else
                qWarning("NDI: the runtime does not export %s%s for its %s (%s)", abi::kExportPrefix, slot, slot,
                         qUtf8Printable(shown));
            return;
        }
        // Read before the remaining checks so that their messages can name it. As a result
        // version() can return a text even though status() is false.
        version_ = table->version ? fromRuntime(table->version()) : QString();
        // A runtime without this check is taken to support the processor.
        if (table->is_supported_CPU && !table->is_supported_CPU()) {
            fail(Problem::CpuUnsupported, version_);
            qWarning("NDI: this CPU is not supported by NDI %s", qUtf8Printable(version_));
            return;
        }
        // Must precede initialize(), which is itself a required slot and would otherwise be called
        // through a null pointer.
        if (const char* slot = missingSlot(*table)) {
            fail(Problem::CannotStart, QLatin1String(slot));
            qWarning("NDI: the runtime %s has no %s", qUtf8Printable(version_), slot);
            return;
        }
        if (!table->initialize()) {
            fail(Problem::CannotStart, version_);
            qWarning("NDI: NDIlib initialize failed (%s)", qUtf8Printable(version_));
            return;
        }
        // Published only after every check and the start have succeeded, so no finder or receiver
        // can be made from a table that failed one.
        table_ = table;
        problem_ = Problem{};
        // Never unloaded: the table's functions serve the rest of the run.
        library_ = std::move(library);
        qInfo("NDI: runtime %s from %s", qUtf8Printable(version_), qUtf8Printable(shown));
    }

    const QStringList candidates_;
    const QString systemName_;
    QMutex mutex_; // guards everything below
    bool attempted_ = false;
    std::unique_ptr<QLibrary> library_; // destroying a QLibrary leaves its library loaded
    const abi::Table* table_ = nullptr;
    Problem problem_;
    QString version_;
};

} // namespace

QString libraryFileName()
{
    // Serves both as the file looked for in the candidate folders and as the name given to the
    // system's loader.
    return QStringLiteral("libndi.so.6");
}

QStringList candidatePaths(const QString& folder)
{
    return platform::installedLibraryPaths(folder, libraryFileName());
}

QStringList candidatePaths()
{
    return candidatePaths(QCoreApplication::applicationDirPath());
}

QString locate(const QStringList& paths)
{
    return platform::firstExistingFile(paths);
}

std::shared_ptr<Backend> makeBackend(const QStringList& candidates, const QString& systemName)
{
    // Each call makes a separate backend with its own mutex and its own single load attempt.
    return std::make_shared<RuntimeBackend>(candidates, systemName);
}

std::shared_ptr<Backend> backend()
{
    // The paths are taken once, at the first call, so the QCoreApplication object should exist by
    // then for applicationDirPath() to work. Initialising a local static is thread-safe, so
    // simultaneous first callers get the same backend.
    static const std::shared_ptr<Backend> process = makeBackend(candidatePaths(), libraryFileName());
    return process;
}

} // namespace runtime

} // namespace tolv::ndi
