#pragma once
// The rig of the call and remote source window tests: an engine with the
// calls area, a call service with its guest server on loopback and a relay
// the test plays (join codes, online devices, its welcome's flags), and the
// widget helpers the tests share.
#include "call/callservice.h"
#include "call/relayclient.h"
#include "call/tests/callrig.h"
#include "call/tests/fakewebhost.h"
#include "engine/settings/settings.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace tolv::test {

// A relay that is Online at once and hands out the codes and the online
// devices the test puts in its tables, with the PC screen flag and the
// authentication mode of its welcome.
class FakeRelay final : public call::RelayClient {
public:
    using RelayClient::RelayClient;
    QHash<QString, call::RelayJoinCode> codeTable;
    QHash<QString, call::RelayDevice> deviceTable;
    bool renewOk = true;
    bool omt = true;
    QString auth;

    // The relay's state, as its connection would set it.
    void putState(State state, const QString& detail = QString()) { setState(state, detail); }
    // Puts devices online (replacing the table) and announces the change.
    void list(const QList<call::RelayDevice>& devices)
    {
        deviceTable.clear();
        for (const call::RelayDevice& device : devices)
            deviceTable.insert(device.id, device);
        emit devicesChanged();
    }

    void start(const QString&, const QString&) override { setState(Online, QString()); }
    void stop() override { setState(Off, QString()); }
    QString baseUrl() const override { return QStringLiteral("https://relay.test"); }
    bool codesSupported() const override { return true; }
    call::RelayJoinCode code(const QString& room) const override { return codeTable.value(room); }
    void setCodeRooms(const QHash<QString, QString>&) override {}
    void setRooms(const QHash<QString, QString>&) override {}
    bool renewCode(const QString&) override { return renewOk; }
    QHash<QString, call::RelayDevice> devices() const override { return deviceTable; }
    bool deviceOmt() const override { return omt; }
    QString authMode() const override { return auth; }
    bool startDevice(const QString&, const QString&, const QString&, const QString&, const QString&) override
    {
        return false;
    }
    bool startScreenDevice(const QString&, const QString&) override { return false; }
    void stopDevice(const QString&, const QString&) override {}
    void revokeDevice(const QString& device) override { deviceTable.remove(device); }
};

inline QString keyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

template <class T> inline T* named(QWidget* root, const QString& name)
{
    T* widget = root->findChild<T*>(name);
    if (!widget)
        qWarning("no %s", qPrintable(name));
    return widget;
}

inline QPushButton* button(QWidget* root, const QString& text)
{
    for (QPushButton* b : root->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    qWarning("no button %s", qPrintable(text));
    return nullptr;
}

// Answers the next question box with the given button.
inline void answerNextQuestion(QMessageBox::StandardButton answer, QMessageBox::StandardButton* shownDefault = nullptr)
{
    QTimer::singleShot(0, [answer, shownDefault] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (shownDefault)
            *shownDefault = box->standardButton(box->defaultButton());
        QTest::mouseClick(box->button(answer), Qt::LeftButton);
    });
}

struct Desk {
    CallDesk desk;
    FakeRelay* relay = nullptr;
    std::unique_ptr<call::CallService> service;
    QSignalSpy calls{&desk.engine, &Engine::functionExecuted};

    Desk()
    {
        Settings s = desk.engine.settings();
        s.call.port = 0;
        s.call.hostAddress = QStringLiteral("192.168.1.20");
        desk.engine.setSettings(s);
    }
    // A call service with the guest server on loopback and, with relay,
    // the relay in use.
    call::CallService& start(bool withRelay = true)
    {
        if (withRelay) {
            Settings s = desk.engine.settings();
            s.call.relay = true;
            s.call.relayUrl = QStringLiteral("https://relay.test");
            desk.engine.setSettings(s);
        }
        call::ServiceParts parts;
        parts.makeWebHost = [](QObject* parent) { return new FakeWebHost(parent); };
        parts.makeRelay = [this](QObject* parent) { return relay = new FakeRelay(parent); };
        parts.lanListenAddress = QHostAddress::LocalHost;
        service = std::make_unique<call::CallService>(desk.engine, nullptr, nullptr, nullptr, nullptr, parts);
        service->start();
        return *service;
    }
    void setCode(const QUuid& key, const QString& code, const QDateTime& expiry, bool pending = false)
    {
        call::RelayJoinCode r;
        r.code = code;
        r.expiresAt = expiry.toUTC();
        r.pending = pending;
        relay->codeTable.insert(service->roomOf(key), r);
    }
    void edit(const QUuid& key, const std::function<void(InputItem&)>& change)
    {
        change(*desk.context.mutableInput(key));
        desk.context.inputsDirty();
    }
    FunctionCall last() const { return calls.last().at(0).value<FunctionCall>(); }
};


} // namespace tolv::test
