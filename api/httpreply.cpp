#include "api/httpreply.h"

#include "api/apiquery.h"

#include <QtHttpServer/QAbstractHttpServer>
#include <QtHttpServer/QHttpServerResponder>
#include <QtHttpServer/QHttpServerResponse>
#include <QtNetwork/QTcpSocket>

namespace tolv {

namespace {

// A device in the place of the connection: keeps the bytes up to the end of
// the head and passes over the body's bytes without copying them. A
// response writes only to a connected socket.
class HeadCollector final : public QTcpSocket {
public:
    HeadCollector()
    {
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        setSocketState(QAbstractSocket::ConnectedState);
    }
    ~HeadCollector() override { setSocketState(QAbstractSocket::UnconnectedState); }

    QByteArray head;

protected:
    qint64 writeData(const char* data, qint64 size) override
    {
        if (!complete_) {
            head.append(data, size);
            const qsizetype end = head.indexOf("\r\n\r\n");
            if (end >= 0) {
                head.truncate(end + 4);
                complete_ = true;
            }
        }
        return size;
    }
    qint64 readData(char*, qint64) override { return -1; }

private:
    bool complete_ = false;
};

// A QHttpServerResponse writes itself only through a responder, which only
// the server's classes may make.
struct ResponderMaker : QAbstractHttpServer {
    using QAbstractHttpServer::makeResponder;
};

} // namespace

std::shared_ptr<ReplyBudget> ReplyBudget::shared()
{
    static const std::shared_ptr<ReplyBudget> budget = std::make_shared<ReplyBudget>(kSharedCap);
    return budget;
}

bool ReplyBudget::fits(const QHostAddress& holder, qint64 bytes) const
{
    if (used_ + bytes > cap_)
        return false;
    if (plainAddress(holder).isLoopback())
        return true;
    return usedOffLoopback_ + bytes <= cap_ - share() && usedBy(holder) + bytes <= share();
}

bool ReplyBudget::change(const QHostAddress& holder, qint64 delta)
{
    if (delta > 0 && !fits(holder, delta))
        return false;
    charge(holder, delta);
    return true;
}

void ReplyBudget::charge(const QHostAddress& holder, qint64 delta)
{
    if (delta == 0)
        return;
    const QHostAddress key = plainAddress(holder);
    qint64& held = held_[key];
    // Nothing gives back more than it holds.
    delta = std::max(delta, -held);
    held += delta;
    used_ += delta;
    if (!key.isLoopback())
        usedOffLoopback_ += delta;
    if (held == 0)
        held_.remove(key);
}

qint64 ReplyBudget::usedBy(const QHostAddress& holder) const
{
    return held_.value(plainAddress(holder));
}

QByteArray responseHead(const QHttpServerRequest& request, const QHttpServerResponse& response)
{
    HeadCollector collector;
    response.write(ResponderMaker::makeResponder(request, &collector));
    return collector.head;
}

} // namespace tolv
