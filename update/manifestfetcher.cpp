/*
 * Runs one manifest download at a time and reduces every way it can end to a single CheckResult.
 * start checks the address, sends the request and arms the timer; the reply's signals then gather
 * the body, judge redirects and classify the outcome. The timer, the reply handlers and a refused
 * address all go through finish, where done_ lets the first of them win. check_ tells a refusal
 * queued by an older start from the current check. fetchBlocking wraps the same signal-driven path
 * in a local event loop.
 */
#include "update/manifestfetcher.h"

#include "update/session.h"

#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

namespace tolv::update {

namespace {

CheckResult failure(CheckResult::Status status, const QString& error, int httpStatus = 0)
{
    CheckResult result;
    result.status = status;
    result.error = error;
    result.httpStatus = httpStatus;
    return result;
}

// The network library's codes for content, protocol and server errors.
bool contentProtocolOrServerError(QNetworkReply::NetworkError error)
{
    // Connection errors (1 to 99) and proxy errors (101 to 199) lie below this range, so
    // onReplyFinished reports them as Offline instead of HttpError.
    return error >= 201 && error <= 499;
}

} // namespace

QString statusName(CheckResult::Status status)
{
    switch (status) {
    case CheckResult::Ok:
        return QStringLiteral("ok");
    case CheckResult::Offline:
        return QStringLiteral("offline");
    case CheckResult::Timeout:
        return QStringLiteral("timeout");
    case CheckResult::HttpError:
        return QStringLiteral("http error");
    case CheckResult::BadManifest:
        return QStringLiteral("bad manifest");
    case CheckResult::UrlNotAllowed:
        return QStringLiteral("url not allowed");
    }
    return QString();
}

ManifestFetcher::ManifestFetcher(QObject* parent)
    : QObject(parent)
    , network_(new QNetworkAccessManager(this))
    , timer_(new QTimer(this))
{
    // A coarse timer may fire up to 5% early; the check's time-out never
    // ends it before the time it names.
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] {
        // interval() holds the value passed to the latest timer_->start, so the message names the
        // limit of the check that ran out.
        finish(failure(CheckResult::Timeout, QStringLiteral("no answer in %1 ms").arg(timer_->interval())));
    });
}

ManifestFetcher::~ManifestFetcher()
{
    // Raised before the reply is dropped, so that a call to finish from here on emits nothing from
    // an object being destroyed.
    done_ = true;
    dropReply(&reply_, this);
}

void ManifestFetcher::start(const QUrl& url, int timeoutMs, bool allowLoopback)
{
    // The previous check is taken down before its state is reset. Clearing body_ matters because
    // the handlers append to it: bytes left over from an earlier reply would end up in front of
    // the new manifest.
    timer_->stop();
    dropReply(&reply_, this);
    ++check_;
    done_ = false;
    body_.clear();
    allowLoopback_ = allowLoopback;
    if (!urlAllowed(url, allowLoopback)) {
        const quint64 check = check_;
        const CheckResult refused
            = failure(CheckResult::UrlNotAllowed, QStringLiteral("manifest URL not allowed: %1").arg(url.toString()));
        // Captures the number of this check by value. If start runs again before the event loop
        // gets here, check is 1 and check_ is 2, and the old refusal is ignored. Passing this as
        // context also cancels the call when the fetcher is destroyed.
        QTimer::singleShot(0, this, [this, check, refused] {
            if (check == check_)
                finish(refused);
        });
        return;
    }
    // The timer bounds the whole check, so the request needs no transfer
    // time-out of its own: the network library runs that one on a coarse
    // timer, which could end the check before its time.
    reply_ = network_->get(updateRequest(url, 0));
    timer_->start(timeoutMs);
    connect(reply_, &QNetworkReply::redirected, this, &ManifestFetcher::onRedirected);
    connect(reply_, &QNetworkReply::readyRead, this, &ManifestFetcher::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &ManifestFetcher::onReplyFinished);
}

void ManifestFetcher::abort()
{
    // A refusal may be queued with neither timer nor reply behind it; raising the number is what
    // cancels that one.
    ++check_;
    timer_->stop();
    dropReply(&reply_, this);
}

void ManifestFetcher::finish(const CheckResult& result)
{
    if (done_)
        return;
    // Set before anything is torn down or emitted, so a second ending cannot deliver another
    // result. The signal comes last because a slot may call start at once, and no line after it
    // may then overwrite the new check's state.
    done_ = true;
    timer_->stop();
    dropReply(&reply_, this);
    emit finished(result);
}

void ManifestFetcher::onRedirected(const QUrl& target)
{
    if (!reply_)
        return;
    if (urlAllowed(target, allowLoopback_)) {
        // Under Qt's user-verified redirect policy the reply waits for this signal before it
        // follows the redirect, so each hop is judged by the same rule as the first address.
        emit reply_->redirectAllowed();
        return;
    }
    finish(failure(CheckResult::UrlNotAllowed,
                   QStringLiteral("redirect to a URL that is not allowed: %1").arg(target.toString())));
}

void ManifestFetcher::onReadyRead()
{
    if (!reply_ || done_)
        return;
    body_ += reply_->readAll();
    // Tested on every arrival, so an oversized body ends the check early instead of being
    // collected in full.
    if (body_.size() > kManifestMaxBytes)
        finish(
            failure(CheckResult::BadManifest, QStringLiteral("manifest larger than %1 bytes").arg(kManifestMaxBytes)));
}

void ManifestFetcher::onReplyFinished()
{
    if (!reply_ || done_)
        return;
    // Picks up what arrived since the last readyRead. These bytes are not measured here;
    // parseManifest applies the same size limit again.
    body_ += reply_->readAll();
    const int httpStatus = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply_->error();
    const QString text = reply_->errorString();
    // Must come before the tests below: both codes lie outside the content, protocol and server
    // range, and would otherwise end up as Offline.
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError) {
        finish(failure(CheckResult::Timeout, text, httpStatus));
        return;
    }
    // A 404 meets both conditions. The error range also catches protocol errors that come without
    // an HTTP status, for which httpStatus is 0.
    if (httpStatus >= 400 || contentProtocolOrServerError(error)) {
        finish(failure(CheckResult::HttpError, QStringLiteral("HTTP %1 %2").arg(httpStatus).arg(text), httpStatus));
        return;
    }
    if (error != QNetworkReply::NoError) {
        finish(failure(CheckResult::Offline, text, httpStatus));
        return;
    }
    CheckResult result;
    result.httpStatus = httpStatus;
    QString parseError;
    // Uses the loopback permission given to start, so download addresses inside the manifest
    // follow the same rule as the manifest's own address.
    if (parseManifest(body_, &result.manifest, &parseError, allowLoopback_)) {
        result.status = CheckResult::Ok;
    } else {
        result.status = CheckResult::BadManifest;
        result.error = parseError;
    }
    finish(result);
}

CheckResult ManifestFetcher::fetchBlocking(const QUrl& url, int timeoutMs, bool allowLoopback)
{
    ManifestFetcher fetcher;
    QEventLoop loop;
    CheckResult result;
    // Connected before start so that no result can be missed. It relies on start not finishing a
    // refused address directly: a quit before exec would have no effect, and the loop would then
    // wait for a result already delivered.
    connect(&fetcher, &ManifestFetcher::finished, &loop, [&](const CheckResult& delivered) {
        result = delivered;
        loop.quit();
    });
    fetcher.start(url, timeoutMs, allowLoopback);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return result;
}

} // namespace tolv::update

#include "moc_manifestfetcher.cpp"
