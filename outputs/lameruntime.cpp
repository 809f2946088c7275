#include "outputs/lameruntime.h"

#include "platform/runtimelibrary.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>

namespace tolv::media::lame {

namespace {

struct State {
    QMutex mutex;
    bool attempted = false;
    Loaded loaded;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

QString libraryFileName()
{
    return QStringLiteral("libmp3lame.so.0");
}

QStringList candidatePaths(const QString& dir)
{
    return platform::installedLibraryPaths(dir, libraryFileName());
}

QStringList candidatePaths()
{
    QStringList paths = candidatePaths(QCoreApplication::applicationDirPath());
    QStringList folders;
#ifdef ZEVO_LIBRARY_ARCH
    folders << QStringLiteral("/usr/local/lib/" ZEVO_LIBRARY_ARCH) << QStringLiteral("/usr/lib/" ZEVO_LIBRARY_ARCH)
            << QStringLiteral("/lib/" ZEVO_LIBRARY_ARCH);
#endif
    folders << QStringLiteral("/usr/local/lib") << QStringLiteral("/usr/lib64") << QStringLiteral("/usr/lib")
            << QStringLiteral("/lib64") << QStringLiteral("/lib");
    for (const QString& folder : std::as_const(folders))
        paths << folder + QLatin1Char('/') + libraryFileName();
    return paths;
}

QString locate(const QStringList& paths)
{
    return platform::firstExistingFile(paths);
}

Loaded load(const QStringList& candidates)
{
    Loaded result;
    const QString path = locate(candidates);
    if (path.isEmpty()) {
        QStringList shown;
        for (const QString& c : candidates)
            shown << QDir::toNativeSeparators(c);
        result.problem = Problem::NotFound;
        result.text = shown.join(QStringLiteral(", "));
        qInfo("LAME: %s not found (%s): MP3 recording unavailable", qPrintable(libraryFileName()),
              qPrintable(result.text));
        return result;
    }
    const QString native = QDir::toNativeSeparators(path);
    auto library = std::make_unique<QLibrary>(path);
    if (!library->load()) {
        result.problem = Problem::CannotLoad;
        result.text = native + QStringLiteral(": ") + library->errorString();
        qWarning("LAME: %s", qPrintable(result.text));
        return result;
    }
    Api api{};
    QStringList missing;
    platform::bindFunction(*library, "lame_init", &api.init, &missing);
    platform::bindFunction(*library, "lame_close", &api.close, &missing);
    platform::bindFunction(*library, "lame_init_params", &api.initParams, &missing);
    platform::bindFunction(*library, "lame_set_in_samplerate", &api.setInSamplerate, &missing);
    platform::bindFunction(*library, "lame_set_out_samplerate", &api.setOutSamplerate, &missing);
    platform::bindFunction(*library, "lame_set_num_channels", &api.setNumChannels, &missing);
    platform::bindFunction(*library, "lame_set_mode", &api.setMode, &missing);
    platform::bindFunction(*library, "lame_set_brate", &api.setBrate, &missing);
    platform::bindFunction(*library, "lame_set_VBR", &api.setVbr, &missing);
    platform::bindFunction(*library, "lame_set_quality", &api.setQuality, &missing);
    platform::bindFunction(*library, "lame_set_bWriteVbrTag", &api.setWriteVbrTag, &missing);
    platform::bindFunction(*library, "lame_set_write_id3tag_automatic", &api.setWriteId3tagAutomatic, &missing);
    platform::bindFunction(*library, "lame_encode_buffer_interleaved_ieee_float", &api.encodeInterleavedFloat, &missing);
    platform::bindFunction(*library, "lame_encode_buffer_ieee_float", &api.encodeFloat, &missing);
    platform::bindFunction(*library, "lame_encode_flush", &api.encodeFlush, &missing);
    platform::bindFunction(*library, "lame_get_lametag_frame", &api.getLametagFrame, &missing);
    platform::bindFunction(*library, "get_lame_version", &api.getVersion, &missing);
    if (!missing.isEmpty()) {
        result.problem = Problem::CannotLoad;
        result.text = native + QStringLiteral(": no ") + missing.join(QStringLiteral(", "));
        qWarning("LAME: %s", qPrintable(result.text));
        library->unload();
        return result;
    }
    const char* version = api.getVersion();
    result.version = version ? QString::fromLatin1(version) : QString();
    result.path = path;
    result.api = api;
    result.library = std::move(library);
    result.problem = Problem::None;
    qInfo("LAME: %s from %s", qPrintable(result.version), qPrintable(native));
    return result;
}

const Api* api(Problem* problem, QString* text)
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    if (!s.attempted) {
        s.attempted = true;
        s.loaded = load(candidatePaths());
    }
    if (problem)
        *problem = s.loaded.problem;
    if (text)
        *text = s.loaded.text;
    return s.loaded.problem == Problem::None ? &s.loaded.api : nullptr;
}

QString unavailableText(Problem problem, const QString& text)
{
    if (problem == Problem::NotFound)
        return QCoreApplication::translate(
                   "LameRuntime",
                   "MP3 녹음에 필요한 LAME 라이브러리(%1)가 프로그램 폴더에도 시스템 라이브러리 폴더에도 없습니다.")
            .arg(libraryFileName());
    return QCoreApplication::translate("LameRuntime", "MP3 녹음에 필요한 LAME 라이브러리를 불러올 수 없습니다: %1")
        .arg(text);
}

bool available(QString* reason)
{
    Problem problem = Problem::None;
    QString text;
    if (api(&problem, &text))
        return true;
    if (reason)
        *reason = unavailableText(problem, text);
    return false;
}

QString version()
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    return s.loaded.problem == Problem::None ? s.loaded.version : QString();
}

QString loadedPath()
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    return s.loaded.problem == Problem::None ? s.loaded.path : QString();
}

} // namespace tolv::media::lame
