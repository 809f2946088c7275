#pragma once
// tolv::ai::AiClient: the one way the system talks to the cloud AI services
// of the catalogue. It builds authorised HTTPS requests, tests an API key
// with one small read-only request (nothing generated, nothing billed) and
// reads a service's model list page by page. Every answer becomes a Result
// (a classified outcome, the HTTP status, a short detail with the key masked
// out, and the credits some services report); describe() gives the status
// line the settings page shows. The client never stores keys: callers read
// them from the secret store and pass them in per call. Requests go only to
// a service's built-in API host, or to a loopback override for tests.
//
// Threads: GUI thread only (the network manager's replies finish on it).
// Results are delivered from the event loop of the caller's context object,
// never from inside the call, and not at all once that object is gone.

#include "engine/settings/aicatalogue.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkRequest>

#include <functional>

class QNetworkAccessManager;

namespace tolv::ai {

enum class ErrorKind : int {
    Ok = 0,
    NoKey = 1,
    BadKeyFormat = 2,
    KeyRejected = 3,
    Forbidden = 4,
    NoCredits = 5,
    RateLimited = 6,
    NetworkError = 7,
    Timeout = 8,
    TlsError = 9,
    NotFound = 10,
    ServerError = 11,
    Rejected = 12,
    Unreadable = 13,
    Unexpected = 14,
    NoCheckEndpoint = 15,
};

struct Result {
    ErrorKind kind = ErrorKind::Ok;
    int httpStatus = 0;  // 0 when there was no answer
    QString detail;      // a short text from the answer, key masked; empty on success
    QString credits;     // remaining credits a check reported, as a number
};

// One model of a model-list answer.
struct ModelEntry {
    QString id;
    QStringList methods; // Gemini's generation methods; "streaming" for a Deepgram model that streams
};

class AiClient : public QObject {
public:
    using CheckDone = std::function<void(const Result&)>;
    using ModelsDone = std::function<void(const Result&, const QStringList&)>;

    explicit AiClient(QObject* parent = nullptr);

    // The override of the service when one is set, else its built-in host
    // (empty for Local and Suno).
    QUrl baseUrl(Service service) const;
    // Points one service at a loopback server (a loopback address or
    // "localhost", http or https); anything else is refused with a warning.
    bool setBaseUrlForTest(Service service, const QUrl& url);
    // The transfer time-out of every request (15000 ms); tests shorten it.
    void setTimeoutForTest(int ms) { timeoutMs_ = ms; }

    // The authorised request for a path of the service, which may end in a
    // query after "?". The key is trimmed before it goes in a header.
    QNetworkRequest request(Service service, const QString& path, const QByteArray& key) const;

    // Tests the key of the row's service; `done` runs once, later.
    void check(const Row& row, const QByteArray& key, QObject* context, CheckDone done);

    // Reads the service's model list (at most ten pages) and hands back the
    // ids that suit the row's purpose, without duplicates; `done` runs once,
    // later. A failure on any page drops every model.
    void listModels(const Row& row, const QByteArray& key, QObject* context, ModelsDone done);
    // One page (counting from 0) of a listing that listModels started.
    void fetchPage(const Row& row, QByteArray key, QString pageToken, int page, QList<ModelEntry> gathered,
                   QObject* context, ModelsDone done);

private:
    QNetworkAccessManager* network_;
    QHash<int, QUrl> overrides_;
    int timeoutMs_ = 15000;
};

// Reduces an answer to a Result. `error` is the reply's network error code;
// `key` is only used to mask it out of the detail; `isCheck` lets the
// service's extra OK status count as success.
Result classify(Service service, int httpStatus, const QByteArray& body, int error, const QByteArray& key,
                bool isCheck);
// The status line of a result, translated in "tolv::ai::AiClient".
QString describe(const Result& result);
// An explanation of a malformed key (setting *kind), or an empty text with
// *kind Ok.
QString keyProblem(Service service, const QByteArray& key, ErrorKind* kind);

// One page of a model list: sets *nextPage (empty when there is none) and *ok.
QList<ModelEntry> parseModels(ModelsApi api, const QByteArray& body, QString* nextPage, bool* ok);
// The ids that suit the filter, without duplicates (OpenAI's sorted).
QStringList filterModels(Service service, ModelFilter filter, const QList<ModelEntry>& models);

} // namespace tolv::ai
