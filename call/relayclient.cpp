#include "call/relayclient.h"

namespace tolv::call {

RelayClient::RelayClient(QObject* parent)
    : QObject(parent)
{
}

RelayClient::~RelayClient() = default;

void RelayClient::start(const QString&, const QString&)
{
    // No relay connection in this build: nothing is attempted.
    setState(Off, tr("이 빌드에는 중계 서버 연결이 없습니다"));
}

void RelayClient::stop()
{
    setState(Off, QString());
}

QString RelayClient::statusText() const
{
    switch (state_) {
    case Off:
        return tr("꺼짐");
    case Connecting:
        return detail_.isEmpty() ? tr("중계 서버에 연결하는 중") : tr("중계 서버에 연결하는 중 (%1)").arg(detail_);
    case Online:
        return detail_.isEmpty() ? tr("중계 서버에 연결됨") : tr("중계 서버에 연결됨 · %1").arg(detail_);
    case Refused:
        return tr("중계 서버가 연결을 거부함: %1").arg(detail_);
    case Offline:
        return tr("중계 서버에 연결할 수 없음: %1 · 다시 시도하는 중").arg(detail_);
    }
    return QString();
}

QString RelayClient::baseUrl() const
{
    return QString();
}

RelayJoinCode RelayClient::code(const QString&) const
{
    return RelayJoinCode();
}

QString RelayClient::guestAddress(int) const
{
    return QString();
}

bool RelayClient::startDevice(const QString&, const QString&, const QString&, const QString&, const QString&)
{
    return false;
}

bool RelayClient::startScreenDevice(const QString&, const QString&)
{
    return false;
}

void RelayClient::stopDevice(const QString&, const QString&) { }

void RelayClient::setCodeRooms(const QHash<QString, QString>&) { }

void RelayClient::setRooms(const QHash<QString, QString>&) { }

bool RelayClient::renewCode(const QString&)
{
    return false;
}

void RelayClient::send(int, const QJsonObject&) { }

void RelayClient::kick(int, const QJsonObject&) { }

void RelayClient::setState(State state, const QString& detail)
{
    if (state == state_ && detail == detail_)
        return;
    state_ = state;
    detail_ = detail;
    emit stateChanged();
}

QString relayStateName(int state)
{
    static const char* const names[] = {"Off", "Connecting", "Online", "Refused", "Offline"};
    if (state < 0 || state > 4)
        return QString();
    return QLatin1String(names[state]);
}

} // namespace tolv::call

#include "moc_relayclient.cpp"
