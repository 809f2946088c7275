// YouTube links and AddInput values as an operator or an API client writes
// them, and oEmbed answers as the service sends them. The input is read as
// a link, as the value after "YouTube|", as the value after "YouTubeList|"
// and as a 200 answer's body: a link read is a video or a playlist with
// valid ids, or a refusal with its message; a value read gives a YouTube
// input whose end is after its start, and written back with addInputValue
// (listAddInputValue) reads again as the same input; a list shows its
// first entry, each entry a video.

#include "youtube/youtubelink.h"
#include "youtube/youtubeoembed.h"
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
        InputItem again;
        const QString written = youtube::addInputValue(p.url, p, item.loop);
        fuzz::check(youtube::fillInput(written.mid(8), again), "a written value is refused");
        // A start of 0 is not written, so a link's own start time comes back.
        if (p.start > 0 || youtube::parseLink(p.url).start == 0)
            fuzz::check(again.youtube == p && again.loop == item.loop, "a written value reads as another input");
    } else {
        fuzz::check(!error.isEmpty(), "a refused value without a message");
        fuzz::check(item.type == InputType::Blank, "a refused value changed the input");
    }

    InputItem list;
    QString listError;
    if (youtube::fillListInput(text, list, &listError)) {
        fuzz::check(listError.isEmpty(), "a list read with a message");
        const youtube::Params& p = list.youtube;
        fuzz::check(list.type == InputType::YouTube && youtube::isList(p), "a list read as another kind");
        fuzz::check(p.entry == 0 && p.videoId == p.entries.first().videoId, "a list not showing its first entry");
        fuzz::check(p.list.isEmpty() && p.index == 0, "a list with a playlist id");
        QStringList links;
        for (const youtube::Entry& entry : p.entries) {
            fuzz::check(youtube::isVideoId(entry.videoId) && entry.end == 0, "an entry that is no video");
            links.append(entry.url);
        }
        InputItem again;
        const QString written = youtube::listAddInputValue(links, p, list.loop);
        fuzz::check(youtube::fillListInput(written.mid(12), again), "a written list is refused");
        fuzz::check(again.youtube == p && again.loop == list.loop, "a written list reads as another list");
    } else {
        fuzz::check(!listError.isEmpty(), "a refused list without a message");
        fuzz::check(list.type == InputType::Blank, "a refused list changed the input");
    }

    const media::OEmbedResult answer = media::YouTubeOEmbed::parse(200, fuzz::bytes(data, size));
    fuzz::check(answer.ok == !answer.title.isEmpty(), "an answer read without a title");
    fuzz::check(answer.thumbnailUrl.isEmpty() || answer.thumbnailUrl.startsWith(QLatin1String("https://")),
                "a thumbnail address that is not https");
    return 0;
}
