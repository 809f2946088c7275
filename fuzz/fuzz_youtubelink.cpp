// YouTube links and AddInput values as an operator or an API client writes
// them, and oEmbed answers as the service sends them. The input is read as
// a link, as the value after "YouTube|", and as a 200 answer's body: a link
// read is a video or a playlist with valid ids, or a refusal with its
// message; a value read gives a YouTube input whose end is after its start.

#include "comments/youtube/youtubelink.h"
#include "comments/youtube/youtubeoembed.h"
#include "engine/model/inputitem.h"
#include "fuzz/fuzzsupport.h"

#include <QtCore/QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tolv::fuzz::quiet();
    tolv::fuzz::privateUserFolders();
    new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv;
    const QString text = fuzz::text(data, size);

    const youtube::Link link = youtube::parseLink(text);
    fuzz::check(link.ok == link.error.isEmpty(), "a link with both a result and a message");
    if (link.ok) {
        fuzz::check(link.videoId.isEmpty() || youtube::isVideoId(link.videoId), "an invalid video id");
        fuzz::check(link.list.isEmpty() || youtube::isPlaylistId(link.list), "an invalid playlist id");
        fuzz::check(!link.videoId.isEmpty() || !link.list.isEmpty(), "a link without a video or a list");
        fuzz::check(link.index >= 0 && link.start >= 0 && link.start <= 360000, "index or start out of range");
        fuzz::check(link.url.startsWith(QLatin1String("https://www.youtube.com/")), "a page address elsewhere");
    }

    InputItem item;
    QString error;
    if (youtube::fillInput(text, item, &error)) {
        fuzz::check(error.isEmpty(), "a value read with a message");
        fuzz::check(item.type == InputType::YouTube, "a value read as another kind");
        const youtube::Params& p = item.youtube;
        fuzz::check(p.end == 0 || p.end > p.start, "an end before the start");
        fuzz::check(p.playerVolume >= 0 && p.playerVolume <= 100, "a volume out of range");
        fuzz::check(p.height == 720 || p.height == 1080, "a size out of range");
    } else {
        fuzz::check(!error.isEmpty(), "a refused value without a message");
        fuzz::check(item.type == InputType::Blank, "a refused value changed the input");
    }

    const media::OEmbedResult answer = media::YouTubeOEmbed::parse(200, fuzz::bytes(data, size));
    fuzz::check(answer.ok == !answer.title.isEmpty(), "an answer read without a title");
    fuzz::check(answer.thumbnailUrl.isEmpty() || answer.thumbnailUrl.startsWith(QLatin1String("https://")),
                "a thumbnail address that is not https");
    return 0;
}
