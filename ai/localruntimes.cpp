#include "ai/localruntimes.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkProxy>
#include <QtNetwork/QNetworkReply>

#include <memory>

namespace tolv::ai {

namespace {

constexpr qint64 kLocalBodyCap = 4194304;

void registerTypes()
{
    static const bool done = [] {
        qRegisterMetaType<LocalModel>();
        qRegisterMetaType<QList<LocalModel>>();
        return true;
    }();
    Q_UNUSED(done);
}

QJsonArray arrayOf(const QByteArray& body, const char* key, bool* ok)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    const QJsonValue array = doc.object().value(QLatin1String(key));
    *ok = doc.isObject() && array.isArray();
    return array.toArray();
}

bool embedding(const QString& name)
{
    return name.contains(QLatin1String("embed"), Qt::CaseInsensitive);
}

// The state one loopback search shares between its two replies.
struct Search {
    int number = 0;
    int outstanding = 2;
    QList<LocalModel> ollama;
    QList<LocalModel> lmStudio;
};

} // namespace

LoopbackRuntimes::LoopbackRuntimes(QObject* parent)
    : LocalDetector(parent)
    , network_(new QNetworkAccessManager(this))
{
    registerTypes();
    network_->setProxy(QNetworkProxy::NoProxy);
    network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

QStringList LoopbackRuntimes::runtimeIds() const
{
    return {QStringLiteral("ollama"), QStringLiteral("lmstudio")};
}

void LoopbackRuntimes::setPortsForTest(quint16 ollamaPort, quint16 lmStudioPort)
{
    ollamaPort_ = ollamaPort;
    lmStudioPort_ = lmStudioPort;
}

void LoopbackRuntimes::detect()
{
    auto search = std::make_shared<Search>();
    search->number = ++generation_;
    const auto ask = [&](quint16 port, const char* path, bool isOllama) {
        QUrl url;
        url.setScheme(QStringLiteral("http"));
        url.setHost(QHostAddress(QHostAddress::LocalHost).toString());
        url.setPort(port);
        url.setPath(QLatin1String(path));
        QNetworkRequest r(url);
        r.setTransferTimeout(timeoutMs_);
        r.setRawHeader("Accept", "application/json");
        QNetworkReply* reply = network_->get(r);
        connect(reply, &QNetworkReply::finished, this, [this, reply, search, isOllama] {
            reply->deleteLater();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (reply->error() == QNetworkReply::NoError && status == 200) {
                bool ok = false;
                const QByteArray body = reply->read(kLocalBodyCap);
                if (isOllama)
                    search->ollama = parseOllamaTags(body, &ok);
                else
                    search->lmStudio = parseLmStudioModels(body, &ok);
            }
            if (--search->outstanding > 0 || search->number != generation_)
                return;
            qInfo("AI: local models: Ollama %lld, LM Studio %lld", static_cast<long long>(search->ollama.size()),
                  static_cast<long long>(search->lmStudio.size()));
            emit finished(search->ollama + search->lmStudio);
        });
    };
    ask(ollamaPort_, "/api/tags", true);
    ask(lmStudioPort_, "/v1/models", false);
}

WhisperFiles::WhisperFiles(QObject* parent)
    : LocalDetector(parent)
{
    registerTypes();
}

QStringList WhisperFiles::runtimeIds() const
{
    return {QStringLiteral("whispercpp")};
}

QString WhisperFiles::modelsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QLatin1String("/models/whisper");
}

QStringList WhisperFiles::folders() const
{
    QStringList list{modelsFolder()};
    if (!folder_.isEmpty() && QDir::cleanPath(folder_) != QDir::cleanPath(list.first()))
        list.append(folder_);
    return list;
}

bool WhisperFiles::isGgmlModel(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    if (head.size() != 4)
        return false;
    const quint32 magic = quint32(uchar(head[0])) | quint32(uchar(head[1])) << 8 | quint32(uchar(head[2])) << 16 |
                          quint32(uchar(head[3])) << 24;
    return magic == 0x67676D6C;
}

void WhisperFiles::detect()
{
    QList<LocalModel> found;
    for (const QString& folder : folders()) {
        const QDir dir(folder);
        const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.bin")}, QDir::Files | QDir::Readable,
                                                      QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& file : files) {
            if (isGgmlModel(file.filePath()))
                found.append({QStringLiteral("whispercpp"), QDir::cleanPath(file.absoluteFilePath())});
        }
    }
    qInfo("AI: local whisper.cpp models: %lld", static_cast<long long>(found.size()));
    QTimer::singleShot(0, this, [this, found] { emit finished(found); });
}

NoLocalRuntime::NoLocalRuntime(QObject* parent)
    : LocalDetector(parent)
{
    registerTypes();
}

void NoLocalRuntime::detect()
{
    QTimer::singleShot(0, this, [this] { emit finished({}); });
}

LocalDetector* makeLocalDetector(Section section, QObject* parent)
{
    switch (section) {
    case Section::Text:
        return new LoopbackRuntimes(parent);
    case Section::Speech:
        return new WhisperFiles(parent);
    default:
        return new NoLocalRuntime(parent);
    }
}

QString runtimeName(const QString& id)
{
    if (id == QLatin1String("ollama"))
        return QStringLiteral("Ollama");
    if (id == QLatin1String("lmstudio"))
        return QStringLiteral("LM Studio");
    if (id == QLatin1String("whispercpp"))
        return QStringLiteral("whisper.cpp");
    return id;
}

QList<LocalModel> parseOllamaTags(const QByteArray& body, bool* ok)
{
    QList<LocalModel> models;
    for (const QJsonValue& v : arrayOf(body, "models", ok)) {
        const QJsonObject m = v.toObject();
        if (m.contains(QLatin1String("remote_host")) || m.contains(QLatin1String("remote_model")))
            continue;
        QString name = m.value(QLatin1String("name")).toString();
        if (name.isEmpty())
            name = m.value(QLatin1String("model")).toString();
        if (name.isEmpty() || embedding(name))
            continue;
        models.append({QStringLiteral("ollama"), name});
    }
    return models;
}

QList<LocalModel> parseLmStudioModels(const QByteArray& body, bool* ok)
{
    QList<LocalModel> models;
    for (const QJsonValue& v : arrayOf(body, "data", ok)) {
        const QString id = v.toObject().value(QLatin1String("id")).toString();
        if (id.isEmpty() || embedding(id))
            continue;
        models.append({QStringLiteral("lmstudio"), id});
    }
    return models;
}

} // namespace tolv::ai

#include "moc_localruntimes.cpp"
