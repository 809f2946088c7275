#pragma once
// tolv::ui::RemoteQrDialog: the large QR window of one call input: its link
// as a QR code, the join code box, the link, the connection's state and, for
// remote camera and screen inputs, how the sender connects and in which
// quality; "링크 복사" and "링크 새로 만들기". At most one window per input
// (remoteui::showQr); it deletes itself when closed and closes itself when
// its input is gone.
//
// Threads: GUI thread only.

#include <QDialog>
#include <QUuid>

class QLabel;
class QPushButton;

namespace tolv {

class Engine;

namespace ui {

class JoinCodeBox;
class QrLabel;

class RemoteQrDialog : public QDialog {
    Q_OBJECT

public:
    RemoteQrDialog(Engine& engine, const QUuid& key, QWidget* parent);

    void refresh();
    // The input's guest link (a remote input's remote link); empty without
    // a call service.
    QString link() const;

private:
    void renewLink();

    Engine& engine_;
    QUuid key_;
    QLabel* heading_ = nullptr;
    QLabel* status_ = nullptr;
    QrLabel* qr_ = nullptr;
    JoinCodeBox* code_ = nullptr;
    QLabel* link_ = nullptr;
    QLabel* detail_ = nullptr;
    QLabel* certificate_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* renew_ = nullptr;
};

} // namespace ui
} // namespace tolv
