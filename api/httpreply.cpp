#include "api/httpreply.h"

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

bool ReplyBudget::change(qint64 delta)
{
    if (delta > 0 && used_ + delta > cap_)
        return false;
    used_ += delta;
    return true;
}

QByteArray responseHead(const QHttpServerRequest& request, const QHttpServerResponse& response)
{
    HeadCollector collector;
    response.write(ResponderMaker::makeResponder(request, &collector));
    return collector.head;
}

} // namespace tolv
