#pragma once
// Finding the models that run on this computer, one detector per catalogue
// section: the text section asks the local AI servers Ollama and LM Studio
// on the loopback address, the speech section looks for whisper.cpp model
// files, and video, image and music have no local runtime. The settings page
// makes a detector with makeLocalDetector, starts detect() and fills the
// local row's model choice from `finished`.
//
// Threads: GUI thread only. The whisper.cpp scan reads its folders at once
// on the calling thread; the loopback requests are asynchronous. `finished`
// is never emitted from inside detect().

#include "engine/settings/aicatalogue.h"

#include <QtCore/QMetaType>
#include <QtCore/QObject>

class QNetworkAccessManager;

namespace tolv::ai {

struct LocalModel {
    QString runtime; // "ollama", "lmstudio" or "whispercpp"
    QString name;    // as the server reports it; a whisper.cpp file's cleaned absolute path

    friend bool operator==(const LocalModel&, const LocalModel&) = default;
};

class LocalDetector : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Whether the section has local runtimes to look for at all.
    virtual bool available() const = 0;
    // Starts a search; the models arrive later through `finished`.
    virtual void detect() = 0;
    virtual QStringList runtimeIds() const = 0;
    virtual bool usesFolder() const { return false; }
    virtual void setFolder(const QString& folder) { Q_UNUSED(folder); }
    virtual QStringList folders() const { return {}; }

signals:
    void finished(const QList<tolv::ai::LocalModel>& models);
};

// Ollama ("/api/tags") and LM Studio ("/v1/models") on 127.0.0.1; the
// Ollama models come first. A newer detect() overtakes an older one, which
// then ends silently.
class LoopbackRuntimes : public LocalDetector {
    Q_OBJECT
public:
    explicit LoopbackRuntimes(QObject* parent = nullptr);
    bool available() const override { return true; }
    void detect() override;
    QStringList runtimeIds() const override;
    void setPortsForTest(quint16 ollamaPort, quint16 lmStudioPort);
    // How long a runtime may take to answer before it counts as not there.
    void setTimeoutForTest(int ms) { timeoutMs_ = ms; }

private:
    QNetworkAccessManager* network_;
    int timeoutMs_ = 1500;
    quint16 ollamaPort_ = 11434;
    quint16 lmStudioPort_ = 1234;
    int generation_ = 0;
};

// whisper.cpp model files ("*.bin" starting with the GGML magic) in the
// default models folder and the operator's extra folder.
class WhisperFiles : public LocalDetector {
    Q_OBJECT
public:
    explicit WhisperFiles(QObject* parent = nullptr);
    bool available() const override { return true; }
    void detect() override;
    QStringList runtimeIds() const override;
    bool usesFolder() const override { return true; }
    void setFolder(const QString& folder) override { folder_ = folder; }
    QStringList folders() const override;

    // The application's local data folder followed by "/models/whisper".
    static QString modelsFolder();
    // The file opens and its first four bytes are the GGML magic.
    static bool isGgmlModel(const QString& path);

private:
    QString folder_;
};

// A section without local runtimes: reports an empty list.
class NoLocalRuntime : public LocalDetector {
    Q_OBJECT
public:
    explicit NoLocalRuntime(QObject* parent = nullptr);
    bool available() const override { return false; }
    void detect() override;
    QStringList runtimeIds() const override { return {}; }
};

// Text: LoopbackRuntimes, Speech: WhisperFiles, the others NoLocalRuntime.
LocalDetector* makeLocalDetector(Section section, QObject* parent);
// "Ollama", "LM Studio", "whisper.cpp"; any other id stands for itself.
QString runtimeName(const QString& id);
QList<LocalModel> parseOllamaTags(const QByteArray& body, bool* ok);
QList<LocalModel> parseLmStudioModels(const QByteArray& body, bool* ok);

} // namespace tolv::ai

Q_DECLARE_METATYPE(tolv::ai::LocalModel)
