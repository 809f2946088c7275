#include "ui/news/editors/opengraphfetcher.h"

#include <QRegularExpression>

namespace tolv::ui {

OpenGraphFetcher::OpenGraphFetcher(QObject* parent)
    : QObject(parent)
{
}

OpenGraphFetcher::~OpenGraphFetcher()
{
    reply_.abandon();
}

QString OpenGraphFetcher::charsetOf(const QByteArray& contentType)
{
    static const QRegularExpression pattern(QStringLiteral("charset=[\"']?([A-Za-z0-9_\\-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(QString::fromLatin1(contentType)).captured(1);
}

bool OpenGraphFetcher::fetch(const QUrl& address)
{
    if (!platform::net::isOutsideUrl(address))
        return false;
    reply_.abandon();
    platform::net::OutsideGet get;
    get.url = address;
    get.headers = {{QByteArrayLiteral("User-Agent"), QByteArrayLiteral("ZEVO (Open Graph preview)")},
                   {QByteArrayLiteral("Accept"), QByteArrayLiteral("text/html,application/xhtml+xml")}};
    platform::net::OutsideLimits limits;
    limits.maxBytes = kMaxBytes;
    limits.cutAtMax = true;
    limits.stopAfter = QByteArrayLiteral("</head");
    limits.timeoutMs = timeoutMs_;
    limits.maxRedirects = kRedirects;
    limits.noLessSafeRedirects = true;
    reply_ = platform::net::fetchOutsideRead<Read>(
        get, limits, this,
        [](const platform::net::OutsideResult& result) {
            Read read;
            read.empty = result.body.isEmpty();
            if (result.failure == platform::net::OutsideFailure::None && !read.empty)
                read.data = news::parseOpenGraph(result.body, charsetOf(result.contentType));
            return read;
        },
        [this](const platform::net::OutsideResult& result, Read& read) { arrived(result, read); });
    return true;
}

void OpenGraphFetcher::drop()
{
    reply_.abandon();
}

void OpenGraphFetcher::arrived(const platform::net::OutsideResult& result, const Read& read)
{
    using platform::net::OutsideFailure;
    switch (result.failure) {
    case OutsideFailure::None:
        break;
    case OutsideFailure::TimedOut:
        done(tr("시간이 초과되었습니다."));
        return;
    default:
        // An error status, or a redirect not followed (one more than
        // kRedirects, or from https to http), was the page's answer: its
        // status. Without one the page could not be reached, and so with a
        // success status (a connection that broke after the answer began)
        // or an interim one (the toolkit can end a redirect it gave up on
        // with one).
        if (result.status >= 300) {
            done(tr("페이지가 응답하지 않았습니다 (HTTP %1).").arg(result.status));
            return;
        }
        done(tr("페이지에 연결하지 못했습니다."));
        return;
    }
    if (read.empty) {
        done(tr("페이지에 연결하지 못했습니다."));
        return;
    }
    const news::OpenGraph data = read.data;
    reply_.abandon();
    emit finished(data, news::hasArticleInfo(data) ? QString() : tr("이 페이지에는 기사 정보(Open Graph)가 없습니다."));
}

void OpenGraphFetcher::done(const QString& error)
{
    reply_.abandon();
    emit finished(news::OpenGraph(), error);
}

} // namespace tolv::ui

#include "moc_opengraphfetcher.cpp"
