#include "ui/news/imagefetcher.h"

#include <QImage>

namespace tolv::ui {

ImageFetcher::ImageFetcher(QObject* parent)
    : QObject(parent)
{
}

ImageFetcher::~ImageFetcher()
{
    reply_.abandon();
}

bool ImageFetcher::fetch(const QUrl& url)
{
    // A loopback or link-local host is refused here too: the API trusts
    // loopback, and a photo address is outside content.
    if (platform::net::refusedAsWritten(url))
        return false;
    reply_.abandon();
    platform::net::OutsideGet get;
    get.url = url;
    get.headers = {{QByteArrayLiteral("User-Agent"), QByteArrayLiteral("ZEVO (article photo)")},
                   {QByteArrayLiteral("Accept"), QByteArrayLiteral("image/*")}};
    platform::net::OutsideLimits limits;
    limits.maxBytes = kMaxBytes;
    limits.timeoutMs = timeoutMs_;
    limits.maxRedirects = kRedirects;
    limits.noLessSafeRedirects = true;
    reply_ = platform::net::fetchOutsideRead<Read>(
        get, limits, this,
        [](const platform::net::OutsideResult& result) {
            Read read;
            if (result.failure == platform::net::OutsideFailure::None) {
                read.picture = !QImage::fromData(result.body).isNull();
                if (read.picture)
                    read.bytes = result.body;
            }
            return read;
        },
        [this](const platform::net::OutsideResult& result, Read& read) { arrived(result, read); });
    return true;
}

void ImageFetcher::arrived(const platform::net::OutsideResult& result, const Read& read)
{
    using platform::net::OutsideFailure;
    switch (result.failure) {
    case OutsideFailure::None:
        if (!read.picture)
            done(QByteArray(), tr("받은 파일이 그림이 아닙니다."));
        else
            done(read.bytes, QString());
        return;
    case OutsideFailure::TooLarge:
        done(QByteArray(), tr("사진이 너무 큽니다 (15 MB까지)."));
        return;
    case OutsideFailure::TimedOut:
        done(QByteArray(), tr("시간이 초과되었습니다."));
        return;
    default:
        // An error status, or a redirect not followed, was the server's
        // answer; a connection that broke after a success status reached
        // no answer to report.
        if (result.status >= 300)
            done(QByteArray(), tr("사진을 받지 못했습니다 (HTTP %1).").arg(result.status));
        else
            done(QByteArray(), tr("사진 주소에 연결하지 못했습니다."));
    }
}

void ImageFetcher::done(const QByteArray& image, const QString& error)
{
    reply_.abandon();
    emit finished(image, error);
}

void ImageFetcher::drop()
{
    reply_.abandon();
}

} // namespace tolv::ui

#include "moc_imagefetcher.cpp"
