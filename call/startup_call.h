#pragma once
// The loop-back test guest of the start-up, a stand-in: it opens no page,
// so it receives no picture and has no statistics. The call service is
// call/callservice.h; the relay's self-signed rule is
// tolv::call::relayAllowsSelfSigned (call/calllinks.h).
//
// Threads: the guest lives on the GUI thread.

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

namespace tolv::call {

class CallTestGuest : public QObject {
    Q_OBJECT

public:
    explicit CallTestGuest(QObject* parent = nullptr);
    ~CallTestGuest() override;

    void start(const QString& address, QSize pictureSize, bool allowSelfSigned);
    double fps() const { return 0.0; }
    QImage lastFrame() const { return QImage(); }
    QString statsJson() const { return QStringLiteral("{}"); }
};

} // namespace tolv::call
