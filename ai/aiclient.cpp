/*
 * Asks AI services whether a key works and which models they offer, and turns the answers into a
 * Result. A check or a listing first tests the form of the key locally, then sends a request with
 * the service's own kind of key header and hands status, body and network error to classify().
 * Listings go page by page, each page starting the next, and filterModels() then cuts the list to
 * what the row needs. Callbacks run from the event loop and are tied to a context object, so they
 * are dropped once it is gone. Error texts from a service pass through the key mask before
 * describe() shows them.
 */
#include "ai/aiclient.h"

#include "ai/catalogue.h"
#include "engine/settings/settings.h"
#include "platform/textcut.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtCore/QUrlQuery>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

#include <algorithm>

namespace tolv::ai {

namespace {

// Bytes past a cap are not read. A model list cut off there is no longer valid JSON, so
// parseModels() reports it as unreadable instead of giving half a list.
constexpr qint64 kCheckBodyCap = 1048576;  // a key check's answer is small
constexpr qint64 kModelsBodyCap = 8388608; // one page of a model list

// The texts are built in free functions, which have no tr() of their own, so the translation
// context is named here. Without a translation the source text itself comes back.
QString clientText(const char* source)
{
    return QCoreApplication::translate("tolv::ai::AiClient", source);
}

// Runs `deliver` from the event loop of `context`, never from inside the
// caller, and not at all once `context` is gone.
void later(QObject* context, std::function<void()> deliver)
{
    QTimer::singleShot(0, context, std::move(deliver));
}

// Broken JSON and a top-level array both give an empty object, so callers can look up fields
// without a check. isObject tells these cases from a real, empty object.
QJsonObject jsonObject(const QByteArray& body, bool* isObject = nullptr)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (isObject)
        *isObject = doc.isObject();
    return doc.object();
}

// The first non-empty error text an answer's JSON object carries.
QString jsonDetail(const QJsonObject& o)
{
    // Services put their text in different fields. The candidates are gathered in order of
    // preference, and an empty one gives way to the next: {"error":{"message":""},"message":"No
    // access"} yields "No access".
    QStringList candidates;
    const QJsonValue error = o.value(QLatin1String("error"));
    if (error.isObject())
        candidates << error.toObject().value(QLatin1String("message")).toString();
    else if (error.isString())
        candidates << error.toString();
    const QJsonValue detail = o.value(QLatin1String("detail"));
    if (detail.isString()) {
        candidates << detail.toString();
    } else if (detail.isObject()) {
        candidates << detail.toObject().value(QLatin1String("message")).toString();
    } else if (detail.isArray()) {
        // at(0) of an empty array is an undefined value; it ends as an empty string and is passed
        // over below.
        const QJsonValue first = detail.toArray().at(0);
        candidates << (first.isObject() ? first.toObject().value(QLatin1String("msg")).toString()
                                        : first.toVariant().toString());
    }
    candidates << o.value(QLatin1String("message")).toString() << o.value(QLatin1String("err_msg")).toString()
               << o.value(QLatin1String("msg")).toString();
    const QJsonValue errors = o.value(QLatin1String("errors"));
    if (errors.isArray())
        candidates << errors.toArray().at(0).toVariant().toString();
    for (const QString& text : std::as_const(candidates)) {
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

// Anything shaped like a key of the catalogue's services: OpenAI's two forms
// (and ElevenLabs', which share the underscore one), Google's, Luma's and the
// generic "key-" prefix, followed by at least four key characters.
const QRegularExpression& keyShape()
{
    // The * among the key characters takes in keys a service has already starred out, such as
    // sk-ab***yz. The pattern is built once, on first use.
    static const QRegularExpression pattern(QStringLiteral(R"(\b(?:sk-|sk_|AIza|luma-|key-)[A-Za-z0-9_*.\-]{4,})"));
    return pattern;
}

QString masked(QString text, const QByteArray& key)
{
    const QString k = QString::fromLatin1(key.trimmed());
    const QString mark = QStringLiteral("[key]");
    // The whole key goes first, so that an id and secret joined by a colon become one mark; each
    // part standing alone follows. The minimum lengths keep short pieces from blotting out
    // ordinary words, and an empty search text would put a mark between all characters. For the
    // key "myid:secret12", "secret12" alone is masked and "myid" alone is not.
    if (k.size() >= 4)
        text.replace(k, mark, Qt::CaseSensitive);
    for (const QString& part : k.split(QLatin1Char(':'))) {
        if (part.size() >= 6)
            text.replace(part, mark, Qt::CaseSensitive);
    }
    // Catches what the exact matches miss: a key other than the one in use, or one the service has
    // shortened.
    text.replace(keyShape(), mark);
    return text;
}

QString detailOf(const QByteArray& body, const QJsonObject& o, bool isObject, const QByteArray& key)
{
    QString text;
    // A JSON object without a known text field gives no detail, and neither does a body starting
    // with <, such as an HTML error page. Other text is cut to 1600 bytes before decoding, because
    // a UTF-8 character takes at most 4 bytes and 4 x 400 is 1600.
    if (isObject)
        text = jsonDetail(o);
    else if (!body.trimmed().startsWith('<'))
        // At most 400 characters, none cut short.
        text = platform::cutText(QString::fromUtf8(body.left(1600)), 400);
    // Line breaks and runs of spaces collapse first, because describe() puts the detail in
    // brackets behind a sentence. The limit then counts only what is shown.
    text = text.simplified();
    if (text.size() > 240)
        text = platform::cutShownText(text, 239) + QChar(0x2026);
    return masked(text, key);
}

// The reason code is looked for first, and the message text is the fallback for an answer without
// it. kindOf() needs this test because Gemini's 400 and 403 can mean a bad key or something else.
bool geminiKeyInvalid(const QJsonObject& error)
{
    for (const QJsonValue& d : error.value(QLatin1String("details")).toArray()) {
        if (d.toObject().value(QLatin1String("reason")).toString() == QLatin1String("API_KEY_INVALID"))
            return true;
    }
    const QString message = error.value(QLatin1String("message")).toString();
    return message.contains(QLatin1String("API key not valid"), Qt::CaseInsensitive) ||
           message.contains(QLatin1String("API key expired"), Qt::CaseInsensitive);
}

// Separates a used-up account from too many requests, which OpenAI both reports as 429: waiting
// helps only with the second. The endings cover codes that differ in what stands before them.
bool openAiQuota(const QJsonObject& error)
{
    const QString code = error.value(QLatin1String("code")).toString();
    return error.value(QLatin1String("type")).toString() == QLatin1String("insufficient_quota") ||
           code == QLatin1String("credit_balance_exhausted") || code == QLatin1String("insufficient_quota") ||
           code.endsWith(QLatin1String("_spend_limit_exceeded")) || code.endsWith(QLatin1String("_usage_limit_exceeded"));
}

// The same status can mean different things from one service to the next, so the service decides
// where they differ. error is the answer's "error" object; when there is none it is empty and the
// tests on it fail, which leads to the general kind.
ErrorKind kindOf(Service service, int status, const QByteArray& body, const QJsonObject& error)
{
    switch (status) {
    case 400:
        if (service == Service::Gemini) {
            if (geminiKeyInvalid(error))
                return ErrorKind::KeyRejected;
            if (error.value(QLatin1String("status")).toString() == QLatin1String("FAILED_PRECONDITION"))
                return ErrorKind::Forbidden;
        }
        return ErrorKind::Rejected;
    case 401:
        return ErrorKind::KeyRejected;
    case 402:
        return ErrorKind::NoCredits;
    case 403:
        if (service == Service::Gemini)
            return geminiKeyInvalid(error) ? ErrorKind::KeyRejected : ErrorKind::Forbidden;
        if (service == Service::Higgsfield)
            return ErrorKind::NoCredits;
        if (service == Service::Bfl)
            return ErrorKind::KeyRejected;
        return ErrorKind::Forbidden;
    case 404:
        return ErrorKind::NotFound;
    case 429:
        // The code is searched for in the raw bytes, so it is found wherever it stands in the
        // answer.
        if (service == Service::Rtzr)
            return body.contains("A0001") ? ErrorKind::NoCredits : ErrorKind::RateLimited;
        if (service == Service::OpenAi)
            return openAiQuota(error) ? ErrorKind::NoCredits : ErrorKind::RateLimited;
        return ErrorKind::RateLimited;
    default:
        break;
    }
    // Statuses the switch does not name are sorted by range: 422 becomes Rejected, 503
    // ServerError, and a 302, which is not followed, Unexpected.
    if (status >= 500)
        return ErrorKind::ServerError;
    if (status >= 400)
        return ErrorKind::Rejected;
    return ErrorKind::Unexpected;
}

// The remaining credits of a successful check, for the services that report them.
QString creditsOf(Service service, const QByteArray& body)
{
    const char* field = nullptr;
    switch (service) {
    case Service::Bfl:
    case Service::Stability:
        field = "credits";
        break;
    case Service::Runway:
        field = "creditBalance";
        break;
    case Service::Luma:
        field = "balance_credits";
        break;
    default:
        return QString();
    }
    // Twelve digits keep large balances readable: 1234567.5 stays as it is, where the default of
    // six digits would print 1.23457e+06. A balance of 0 gives "0" and is still shown; a missing
    // or non-numeric field gives an empty text.
    const QJsonValue value = jsonObject(body).value(QLatin1String(field));
    return value.isDouble() ? QString::number(value.toDouble(), 'g', 12) : QString();
}

// Without an HTTP answer the attribute is missing and toInt() gives 0, which classify() takes as
// the sign to look at the network error instead.
int statusOf(QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// A reply that was aborted is closed and has nothing to read, so its body counts as empty.
QByteArray bodyOf(QNetworkReply* reply, qint64 cap)
{
    return reply->isOpen() ? reply->read(cap) : QByteArray();
}

bool containsAny(const QString& id, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](const char* w) { return id.contains(QLatin1String(w), Qt::CaseInsensitive); });
}

// Models are told apart mainly by words in their ids. A service or filter without a rule here
// keeps everything, so an unfamiliar model shows up instead of vanishing.
bool keep(Service service, ModelFilter filter, const ModelEntry& m)
{
    const QString& id = m.id;
    const auto has = [&](const char* w) { return id.contains(QLatin1String(w), Qt::CaseInsensitive); };
    if (service == Service::OpenAi) {
        switch (filter) {
        case ModelFilter::Text:
            // Text is what remains once the special-purpose ids are taken out: gpt-4o stays,
            // gpt-4o-transcribe goes. An id with none of these words is kept, so new text models
            // need no change here.
            return !containsAny(id, {"embedding", "whisper", "tts", "dall-e", "moderation", "transcribe", "image",
                                     "sora", "davinci", "babbage", "translate", "realtime", "audio"});
        case ModelFilter::Image:
            return has("image");
        case ModelFilter::Speech:
            return has("transcribe") || has("whisper");
        default:
            return true;
        }
    }
    if (service == Service::Gemini) {
        switch (filter) {
        case ModelFilter::Text:
            // An entry that came without a method list is not ruled out for that; one with a list
            // must name generateContent.
            return (m.methods.isEmpty() || m.methods.contains(QLatin1String("generateContent"))) &&
                   !containsAny(id, {"image", "embedding", "tts", "omni", "veo", "imagen", "aqa", "banana",
                                     "transcribe"});
        case ModelFilter::Image:
            // "imagen" contains "image", so those ids need the exclusion of their own.
            return (has("image") || has("banana")) && !has("imagen");
        case ModelFilter::Video:
            return has("omni");
        case ModelFilter::Speech:
            return has("transcribe");
        default:
            return true;
        }
    }
    // The word is not from the service's own method list: parseModels() adds it for entries whose
    // "streaming" field is true.
    if (service == Service::Deepgram && filter == ModelFilter::Speech)
        return m.methods.contains(QLatin1String("streaming"));
    return true;
}

} // namespace

AiClient::AiClient(QObject* parent)
    : QObject(parent)
    , network_(new QNetworkAccessManager(this))
{
    // Redirects are not followed, so the key headers go only to the address built in request(). A
    // 3xx answer comes back as it is and ends as Unexpected.
    network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

QUrl AiClient::baseUrl(Service service) const
{
    const auto it = overrides_.constFind(int(service));
    if (it != overrides_.constEnd())
        return *it;
    return QUrl(serviceInfo(service).baseUrl);
}

bool AiClient::setBaseUrlForTest(Service service, const QUrl& url)
{
    const QString scheme = url.scheme();
    const QHostAddress address(url.host());
    const bool loopback = url.host() == QLatin1String("localhost") || (!address.isNull() && address.isLoopback());
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || !loopback) {
        qWarning("AI: refused test base URL for %s (loopback only)", qPrintable(serviceId(service)));
        return false;
    }
    overrides_.insert(int(service), url);
    return true;
}

QNetworkRequest AiClient::request(Service service, const QString& path, const QByteArray& key) const
{
    QUrl url = baseUrl(service);
    // The query is split off because setPath() would encode the question mark as part of the path.
    // "/v1/models?limit=1" becomes the path "/v1/models", put behind the path of the base URL, and
    // the query "limit=1".
    const qsizetype mark = path.indexOf(QLatin1Char('?'));
    url.setPath(url.path() + (mark < 0 ? path : path.left(mark)));
    if (mark >= 0)
        url.setQuery(path.mid(mark + 1), QUrl::TolerantMode);

    QNetworkRequest r(url);
    // A transfer that stalls this long is aborted by Qt, and classify() reports it as Timeout.
    r.setTransferTimeout(timeoutMs_);
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    r.setRawHeader("Accept", "application/json");
    r.setRawHeader("User-Agent", "ZEVO/" + Settings::appVersion().toLatin1());

    // Spaces or a line break around a pasted key would spoil the header. keyProblem() trims in the
    // same way, so what it tested is what is sent.
    const QByteArray k = key.trimmed();
    switch (service) {
    case Service::Anthropic:
        r.setRawHeader("x-api-key", k);
        r.setRawHeader("anthropic-version", "2023-06-01");
        break;
    case Service::OpenAi:
    case Service::Luma:
    case Service::Stability:
        r.setRawHeader("Authorization", "Bearer " + k);
        break;
    case Service::Gemini:
        r.setRawHeader("x-goog-api-key", k);
        break;
    case Service::Higgsfield:
        r.setRawHeader("Authorization", "Key " + k);
        break;
    case Service::Runway:
        r.setRawHeader("Authorization", "Bearer " + k);
        r.setRawHeader("X-Runway-Version", "2024-11-06");
        break;
    case Service::Bfl:
        r.setRawHeader("x-key", k);
        break;
    case Service::ElevenLabs:
        r.setRawHeader("xi-api-key", k);
        break;
    case Service::Deepgram:
        r.setRawHeader("Authorization", "Token " + k);
        break;
    // No key header for these. A service that logs in by form gets its key in the body that
    // check() posts.
    case Service::Local:
    case Service::Suno:
    case Service::Rtzr:
        break;
    }
    return r;
}

// Calls done once, from the event loop, even when the answer is known at once, so the caller can
// finish its own set-up first. If context is destroyed before that, done is not called.
void AiClient::check(const Row& row, const QByteArray& key, QObject* context, CheckDone done)
{
    const ServiceInfo& info = serviceInfo(row.service);
    if (info.checkPath.isNull() || info.baseUrl.isEmpty()) {
        later(context, [done] { done(Result{ErrorKind::NoCheckEndpoint, 0, {}, {}}); });
        return;
    }
    ErrorKind problem = ErrorKind::Ok;
    // Only the kind is used; the text keyProblem() returns is for other callers. A key of the
    // wrong form ends here and no request is sent.
    keyProblem(info.service, key, &problem);
    if (problem != ErrorKind::Ok) {
        later(context, [done, problem] { done(Result{problem, 0, {}, {}}); });
        return;
    }

    // The check needs the status and not the list, so the services that page their lists are asked
    // for a single entry.
    QString path = info.checkPath;
    if (info.modelsApi == ModelsApi::Anthropic)
        path += QLatin1String("?limit=1");
    else if (info.modelsApi == ModelsApi::Gemini)
        path += QLatin1String("?pageSize=1");
    QElapsedTimer clock;
    clock.start();

    QNetworkReply* reply;
    if (info.formLogin) {
        // The split is at the first colon, so "id:se:cret" gives "id" and "se:cret".
        // Percent-encoding keeps an & or + in the secret from being read as part of the form. The
        // request itself gets an empty key.
        const QByteArray k = key.trimmed();
        const qsizetype colon = k.indexOf(':');
        const QByteArray body = "client_id=" + QUrl::toPercentEncoding(QString::fromLatin1(k.left(colon))) +
                                "&client_secret=" + QUrl::toPercentEncoding(QString::fromLatin1(k.mid(colon + 1)));
        QNetworkRequest r = request(info.service, path, QByteArray());
        r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        reply = network_->post(r, body);
    } else {
        reply = network_->get(request(info.service, path, key));
    }
    // deleteLater() acts only when control is back in the event loop, so the handler connected
    // next can still read the reply. This connection does not depend on context, so the reply is
    // freed even when context is gone.
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    const Service service = info.service;
    connect(reply, &QNetworkReply::finished, context, [reply, service, key, path, clock, done] {
        const int status = statusOf(reply);
        const QByteArray body = bodyOf(reply, kCheckBodyCap);
        Result result = classify(service, status, body, int(reply->error()), key, true);
        // classify() can also accept one status outside 2xx as a passed check; the body of such an
        // answer is not searched for credits.
        if (result.kind == ErrorKind::Ok && status >= 200 && status <= 299)
            result.credits = creditsOf(service, body);
        qInfo("AI: %s check %s -> %d (%lld ms)", qPrintable(serviceId(service)), qPrintable(path), status,
              static_cast<long long>(clock.elapsed()));
        done(result);
    });
}

// Uses the same early exits as check(), then starts with page 0 and an empty list. The row is
// passed on by reference and has to stay alive until done has run.
void AiClient::listModels(const Row& row, const QByteArray& key, QObject* context, ModelsDone done)
{
    const ServiceInfo& info = serviceInfo(row.service);
    if (info.modelsApi == ModelsApi::None || info.modelsPath.isNull()) {
        later(context, [done] { done(Result{ErrorKind::NoCheckEndpoint, 0, {}, {}}, {}); });
        return;
    }
    ErrorKind problem = ErrorKind::Ok;
    keyProblem(info.service, key, &problem);
    if (problem != ErrorKind::Ok) {
        later(context, [done, problem] { done(Result{problem, 0, {}, {}}, {}); });
        return;
    }
    fetchPage(row, key, QString(), 0, {}, context, std::move(done));
}

// Each call sends one request, and its handler either reports the outcome or calls this method
// again for the next page. The list so far, the key and the callback travel along as arguments, so
// the client holds no state about a listing and several can run side by side.
void AiClient::fetchPage(const Row& row, QByteArray key, QString pageToken, int page, QList<ModelEntry> gathered,
                         QObject* context, ModelsDone done)
{
    const ServiceInfo& info = serviceInfo(row.service);
    QUrlQuery query;
    if (info.modelsApi == ModelsApi::Anthropic) {
        query.addQueryItem(QStringLiteral("limit"), QStringLiteral("1000"));
        if (!pageToken.isEmpty())
            query.addQueryItem(QStringLiteral("after_id"), pageToken);
    } else if (info.modelsApi == ModelsApi::Gemini) {
        query.addQueryItem(QStringLiteral("pageSize"), QStringLiteral("1000"));
        if (!pageToken.isEmpty())
            query.addQueryItem(QStringLiteral("pageToken"), pageToken);
    }
    // The query is encoded in full because the page token comes from the service and may hold
    // characters with a meaning in a URL.
    QString path = info.modelsPath;
    if (!query.isEmpty())
        path += QLatin1Char('?') + query.query(QUrl::FullyEncoded);

    QElapsedTimer clock;
    clock.start();
    QNetworkReply* reply = network_->get(request(info.service, path, key));
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    QPointer<AiClient> self(this);
    QPointer<QObject> ctx(context);
    // The lambda keeps the row's address and not a copy, and uses it again after the answer has
    // come, both for the next page and for the filter.
    const Row* rowRef = &row;
    connect(reply, &QNetworkReply::finished, context,
            [reply, self, ctx, rowRef, &info, key, page, gathered, clock, done]() mutable {
                const int status = statusOf(reply);
                const QByteArray body = bodyOf(reply, kModelsBodyCap);
                Result result = classify(info.service, status, body, int(reply->error()), key, false);
                qInfo("AI: %s models GET %s page %d -> %d (%lld ms)", qPrintable(serviceId(info.service)),
                      qPrintable(info.modelsPath), page + 1, status, static_cast<long long>(clock.elapsed()));
                if (result.kind != ErrorKind::Ok) {
                    // An error on a later page drops the pages already gathered, so the caller
                    // gets either a list or an error and not a mixture.
                    done(result, {});
                    return;
                }
                QString next;
                bool ok = false;
                gathered += parseModels(info.modelsApi, body, &next, &ok);
                if (!ok) {
                    result.kind = ErrorKind::Unreadable;
                    done(result, {});
                    return;
                }
                // Pages count from 0, so the last request sent is page 9, the tenth. The limit
                // ends a listing whose service keeps sending tokens; the models gathered by then
                // are still delivered.
                if (!next.isEmpty() && page <= 8 && self && ctx) {
                    self->fetchPage(*rowRef, key, next, page + 1, std::move(gathered), ctx, std::move(done));
                    return;
                }
                done(result, filterModels(info.service, rowRef->filter, gathered));
            });
}

// Sorts an answer in three steps: no HTTP status means the network error decides, a success
// returns without detail, and the rest gets a masked detail and a kind. With isCheck the
// catalogue's okStatus also counts as success, for services whose check answers a good key with an
// error status.
Result classify(Service service, int httpStatus, const QByteArray& body, int error, const QByteArray& key,
                bool isCheck)
{
    Result result;
    result.httpStatus = httpStatus;
    if (httpStatus <= 0) {
        switch (error) {
        case QNetworkReply::TimeoutError:
        // Qt also reports a transfer timeout as a cancelled operation, so both count as Timeout.
        case QNetworkReply::OperationCanceledError:
            result.kind = ErrorKind::Timeout;
            break;
        case QNetworkReply::SslHandshakeFailedError:
            result.kind = ErrorKind::TlsError;
            break;
        case QNetworkReply::NoError:
            result.kind = ErrorKind::Unreadable;
            break;
        default:
            result.kind = ErrorKind::NetworkError;
            break;
        }
        return result;
    }
    if ((httpStatus >= 200 && httpStatus <= 299) || (isCheck && httpStatus == serviceInfo(service).okStatus))
        return result;

    bool isObject = false;
    const QJsonObject o = jsonObject(body, &isObject);
    result.detail = detailOf(body, o, isObject, key);
    // When "error" is missing or is a plain string, toObject() gives an empty object and kindOf()
    // works from the status and body.
    result.kind = kindOf(service, httpStatus, body, o.value(QLatin1String("error")).toObject());
    return result;
}

// A success shows the remaining credits when there are any to show and ignores the detail. The
// switch has no default, so compilers that check enum switches can point out a kind without a
// text.
QString describe(const Result& result)
{
    QString text;
    switch (result.kind) {
    case ErrorKind::Ok:
        return result.credits.isEmpty() ? clientText("연결됨")
                                        : clientText("연결됨 (남은 크레딧 %1)").arg(result.credits);
    case ErrorKind::NoKey:
        text = clientText("API 키를 먼저 넣으세요.");
        break;
    case ErrorKind::BadKeyFormat:
        text = clientText("키 형식이 맞지 않습니다.");
        break;
    case ErrorKind::KeyRejected:
        text = clientText("API 키가 올바르지 않습니다. 키를 다시 확인하세요.");
        break;
    case ErrorKind::Forbidden:
        text = clientText("이 키로는 쓸 수 없습니다 (권한·지역·프로젝트 제한).");
        break;
    case ErrorKind::NoCredits:
        text = clientText("크레딧 또는 사용 한도가 부족합니다. 서비스 계정의 결제·사용량을 확인하세요.");
        break;
    case ErrorKind::RateLimited:
        text = clientText("요청 한도를 넘었습니다. 잠시 뒤 다시 해 보세요.");
        break;
    case ErrorKind::NetworkError:
        text = clientText("서비스에 연결할 수 없습니다. 인터넷 연결·방화벽·프록시를 확인하세요.");
        break;
    case ErrorKind::Timeout:
        text = clientText("응답이 없습니다 (시간 초과). 잠시 뒤 다시 해 보세요.");
        break;
    case ErrorKind::TlsError:
        text = clientText("보안 연결(TLS)을 만들 수 없습니다. 컴퓨터의 날짜·시간과 보안 프로그램을 확인하세요.");
        break;
    case ErrorKind::NotFound:
        text = clientText("주소를 찾을 수 없습니다 (HTTP 404).");
        break;
    case ErrorKind::ServerError:
        text = clientText("서비스 서버 오류입니다 (HTTP %1). 잠시 뒤 다시 해 보세요.").arg(result.httpStatus);
        break;
    case ErrorKind::Rejected:
        text = clientText("요청이 거부되었습니다 (HTTP %1).").arg(result.httpStatus);
        break;
    case ErrorKind::Unreadable:
        text = clientText("응답을 읽을 수 없습니다.");
        break;
    case ErrorKind::Unexpected:
        text = clientText("예상하지 못한 응답입니다 (HTTP %1).").arg(result.httpStatus);
        break;
    case ErrorKind::NoCheckEndpoint:
        text = clientText("이 서비스는 연결 확인용 주소를 공개하지 않습니다.");
        break;
    }
    // The detail is added after arg() has run, so a "%1" inside a service's text is left as it
    // stands.
    if (!result.detail.isEmpty())
        text += QStringLiteral(" (") + result.detail + QLatin1Char(')');
    return text;
}

// Tests the form only, without asking the service. An empty return goes with ErrorKind::Ok;
// otherwise the text says more exactly than describe() what is wrong. kind is written in all cases
// and must not be null.
QString keyProblem(Service service, const QByteArray& key, ErrorKind* kind)
{
    const QByteArray k = key.trimmed();
    *kind = ErrorKind::Ok;
    if (k.isEmpty()) {
        *kind = ErrorKind::NoKey;
        return clientText("API 키를 먼저 넣으세요.");
    }
    // Printable ASCII without the space runs from 33 to 126. The cast matters because char can be
    // signed, and a byte such as 0xEA would then be negative.
    if (std::any_of(k.begin(), k.end(), [](char c) { return uchar(c) < 33 || uchar(c) > 126; })) {
        *kind = ErrorKind::BadKeyFormat;
        return clientText("키에 공백·줄바꿈이나 영문 밖의 문자가 들어 있습니다.");
    }
    if (service == Service::Higgsfield || service == Service::Rtzr) {
        const qsizetype colon = k.indexOf(':');
        // Both sides of the first colon must hold something: "abc", ":abc" and "abc:" are refused,
        // "id:se:cret" is accepted.
        if (colon <= 0 || colon == k.size() - 1) {
            *kind = ErrorKind::BadKeyFormat;
            return service == Service::Higgsfield ? clientText("Higgsfield 키는 \"키ID:비밀\" 형식입니다.")
                                                  : clientText("RTZR 키는 \"client_id:client_secret\" 형식입니다.");
        }
    }
    return QString();
}

// Both output parameters are reset first and must not be null. ok says whether the answer had the
// expected shape; an empty list can still be ok. A filled nextPage is what fetchPage() sends back
// to get the following page.
QList<ModelEntry> parseModels(ModelsApi api, const QByteArray& body, QString* nextPage, bool* ok)
{
    nextPage->clear();
    *ok = false;
    QList<ModelEntry> models;
    bool isObject = false;
    const QJsonObject o = jsonObject(body, &isObject);
    if (!isObject)
        return models;
    // The array must be present, except for Gemini, where an object without "models" and without
    // "error" counts as a page with no entries.
    const char* arrayKey = api == ModelsApi::Gemini ? "models" : api == ModelsApi::Deepgram ? "stt" : "data";
    const QJsonValue array = o.value(QLatin1String(arrayKey));
    *ok = array.isArray() || (api == ModelsApi::Gemini && !o.contains(QLatin1String("error")));
    for (const QJsonValue& v : array.toArray()) {
        const QJsonObject m = v.toObject();
        ModelEntry entry;
        switch (api) {
        case ModelsApi::Gemini:
            entry.id = m.value(QLatin1String("name")).toString();
            // The listing puts "models/" before each name; its 7 characters are removed so that
            // ids look alike across services.
            if (entry.id.startsWith(QLatin1String("models/")))
                entry.id.remove(0, 7);
            for (const QJsonValue& method : m.value(QLatin1String("supportedGenerationMethods")).toArray()) {
                if (method.isString())
                    entry.methods << method.toString();
            }
            break;
        case ModelsApi::Deepgram:
            entry.id = m.value(QLatin1String("canonical_name")).toString();
            if (entry.id.isEmpty())
                entry.id = m.value(QLatin1String("name")).toString();
            if (m.value(QLatin1String("streaming")).toBool())
                entry.methods << QStringLiteral("streaming");
            break;
        default:
            entry.id = m.value(QLatin1String("id")).toString();
            break;
        }
        // An entry without a usable id, including one that is not an object at all, is skipped and
        // does not fail the page.
        if (!entry.id.isEmpty())
            models.append(entry);
    }
    // Anthropic pages by the last id seen and says in has_more whether to go on; Gemini leaves its
    // token out on the last page. For the other services nextPage stays empty, so one request ends
    // the listing.
    if (api == ModelsApi::Anthropic && o.value(QLatin1String("has_more")).toBool())
        *nextPage = o.value(QLatin1String("last_id")).toString();
    else if (api == ModelsApi::Gemini)
        *nextPage = o.value(QLatin1String("nextPageToken")).toString();
    return models;
}

// Of ids that occur more than once, across pages too, the first is kept. The order is the
// service's own, except for OpenAI, whose ids are sorted by name.
QStringList filterModels(Service service, ModelFilter filter, const QList<ModelEntry>& models)
{
    QStringList ids;
    for (const ModelEntry& m : models) {
        if (keep(service, filter, m) && !ids.contains(m.id))
            ids.append(m.id);
    }
    if (service == Service::OpenAi)
        std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace tolv::ai
