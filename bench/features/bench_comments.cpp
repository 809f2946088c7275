// The super chat queue and the running chat's visible lines, headless, on
// one core, the median of 11 runs each:
//
//   bench_comments
//
//   queue add 75 to 3000: X ms        (goal: at most 1)
//     a page of 75 new messages into a full queue of 3000 entries, half
//     waiting and half shown, pruning of 75 shown entries included
//   queue toJson 3000+3000: X ms      (goal: at most 20)
//   queue fromJson 3000+3000: X ms    (goal: at most 20)
//     the stored form, with content, of that queue with 3000 id records
//   visibleChat 200 lines: X us       (goal: at most 200)
//     200 chat lines with the Major filter, a 5 s delay and ten banned words

#include "bench/benchcore.h"
#include "comments/commentfilters.h"
#include "comments/commentqueue.h"
#include "engine/model/commentsettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>

using namespace tolv;

namespace {

constexpr int kRuns = 11;

CommentMessage message(int n, qint64 published)
{
    CommentMessage m;
    m.id = QStringLiteral("LCC.%1-chat-message-id").arg(n, 8, 10, QLatin1Char('0'));
    m.author = QStringLiteral("Viewer number %1").arg(n);
    m.channel = QStringLiteral("UCchannel%1").arg(n);
    m.avatar = QStringLiteral("https://yt3.example.com/avatar/%1=s64").arg(n);
    m.published = published;
    m.text = QStringLiteral("Thank you for the great show, greetings from city %1!").arg(n);
    m.kind = n % 3 == 0 ? CommentMessage::Kind::Text : CommentMessage::Kind::SuperChat;
    m.amount = QStringLiteral("₩%1,000").arg(n % 50 + 1);
    m.micros = qint64(n % 50 + 1) * 1000000000LL;
    m.currency = QStringLiteral("KRW");
    m.tier = n % 7 + 1;
    m.member = n % 5 == 0;
    return m;
}

// 3000 entries published at 1,000,000 + n ms, every second one shown.
CommentQueue fullQueue()
{
    QList<CommentMessage> messages;
    for (int n = 0; n < 3000; ++n)
        messages.append(message(n, 1000000 + n));
    CommentQueue queue;
    commentqueue::add(queue, messages, {});
    for (int n = 0; n < 3000; n += 2)
        commentqueue::show(queue, messages.at(n).id);
    return queue;
}

// A copy that shares nothing with the original.
CommentQueue detached(const CommentQueue& queue)
{
    CommentQueue copy = queue;
    copy.items.detach();
    copy.index.detach();
    copy.history.detach();
    copy.ids.detach();
    return copy;
}

template <class Fn>
double medianNs(Fn&& fn)
{
    QList<qint64> times;
    for (int i = 0; i < kRuns; ++i)
        times.append(fn());
    std::sort(times.begin(), times.end());
    return double(times.at(kRuns / 2));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() > 1) {
        std::fprintf(stderr, "usage: bench_comments\n");
        return 2;
    }
    bench::pinToOneCore();
    const QStringList banned;

    const CommentQueue full = fullQueue();
    QList<CommentMessage> page;
    for (int n = 0; n < 75; ++n)
        page.append(message(100000 + n, 2000000 + n));
    bool pruned = true;
    const double addNs = medianNs([&] {
        CommentQueue queue = detached(full);
        QElapsedTimer timer;
        timer.start();
        const int added = commentqueue::add(queue, page, banned);
        const qint64 ns = timer.nsecsElapsed();
        pruned = pruned && added == 75 && queue.items.size() == 3000;
        return ns;
    });

    CommentQueue stored = detached(full);
    for (int n = 0; n < 3000; ++n)
        stored.ids.insert(QStringLiteral("LCC.old-%1").arg(n), {CommentQueue::State::Shown, 1000 + n, 1});
    QJsonObject json;
    const double toJsonNs = medianNs([&] {
        QElapsedTimer timer;
        timer.start();
        json = commentqueue::toJson(stored, 0, true);
        return timer.nsecsElapsed();
    });
    bool readBack = true;
    const double fromJsonNs = medianNs([&] {
        QElapsedTimer timer;
        timer.start();
        const CommentQueue back = commentqueue::fromJson(json);
        const qint64 ns = timer.nsecsElapsed();
        readBack = readBack && back.items.size() == 1500 && back.ids.size() == 4500;
        return ns;
    });

    CommentSettings chat;
    chat.mode = CommentMode::Chat;
    chat.filter = CommentFilter::Major;
    chat.delay = 5;
    chat.lines = 30;
    for (int n = 0; n < 10; ++n)
        chat.banned.append(QStringLiteral("banned%1").arg(n));
    for (int n = 0; n < 200; ++n)
        chat.chat.append({message(n, n), qint64(n) * 100, n % 17 == 0});
    qsizetype shown = 0;
    const double visibleNs = medianNs([&] {
        QElapsedTimer timer;
        timer.start();
        shown = comments::visibleChat(chat, 60000).size();
        return timer.nsecsElapsed();
    });

    if (!pruned || !readBack || shown == 0) {
        std::fprintf(stderr, "bench_comments: the queue did not behave as measured\n");
        return 1;
    }
    std::printf("queue add 75 to 3000: %.3f ms\n", addNs / 1e6);
    std::printf("queue toJson 3000+3000: %.3f ms\n", toJsonNs / 1e6);
    std::printf("queue fromJson 3000+3000: %.3f ms\n", fromJsonNs / 1e6);
    std::printf("visibleChat 200 lines: %.1f us\n", visibleNs / 1e3);
    return 0;
}
