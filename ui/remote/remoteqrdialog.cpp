#include "ui/remote/remoteqrdialog.h"

#include "call/callservice.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "ui/kit/callfunction.h"
#include "ui/remote/remotewidgets.h"
#include "ui/remote/remoteui.h"
#include "ui/theme/theme.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

QString trr(const char* text)
{
    return QCoreApplication::translate("RemoteUi", text);
}

// The open window of each input; a closed window leaves a null entry.
QHash<QUuid, QPointer<RemoteQrDialog>>& openWindows()
{
    static QHash<QUuid, QPointer<RemoteQrDialog>> windows;
    return windows;
}

QLabel* wrapped(const QString& style, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    if (!style.isEmpty())
        label->setStyleSheet(style);
    return label;
}

} // namespace

QString remoteui::networkLabel(const QString& network)
{
    if (network == QLatin1String("External"))
        return trr("외부 네트워크");
    if (network == QLatin1String("Lan"))
        return trr("같은 네트워크만 (인터넷 없이)");
    return trr("자동 (권장)");
}

QString remoteui::qualityLabel(const QString& quality)
{
    if (quality == QLatin1String("720p"))
        return trr("720p · 30fps");
    if (quality == QLatin1String("1080p"))
        return trr("1080p · 30fps");
    if (quality == QLatin1String("1080p60"))
        return trr("1080p · 60fps (움직임이 많을 때)");
    return trr("1080p · 30fps (글자·화면에 좋음)");
}

RemoteQrDialog* remoteui::showQr(QWidget* parent, Engine& engine, const QUuid& key)
{
    QPointer<RemoteQrDialog>& entry = openWindows()[key];
    if (!entry) {
        entry = new RemoteQrDialog(engine, key, parent);
        entry->setAttribute(Qt::WA_DeleteOnClose);
    }
    entry->show();
    entry->raise();
    entry->activateWindow();
    return entry;
}

RemoteQrDialog::RemoteQrDialog(Engine& engine, const QUuid& key, QWidget* parent)
    : QDialog(parent)
    , engine_(engine)
    , key_(key)
{
    setObjectName(QStringLiteral("remoteQrDialog"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    // The fixed QR square and the wrapped texts below it never overlap.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    heading_ = new QLabel(this);
    heading_->setFont(theme::uiFont(16, true));
    layout->addWidget(heading_);
    status_ = wrapped(QString(), this);
    status_->setObjectName(QStringLiteral("remoteQrStatus"));
    layout->addWidget(status_);
    auto* codes = new QHBoxLayout;
    codes->setSpacing(16);
    qr_ = new QrLabel(380, this);
    code_ = new JoinCodeBox(engine, key, this, false);
    code_->setFixedWidth(qMax(300, code_->sizeHint().width()));
    codes->addWidget(qr_, 0, Qt::AlignTop);
    codes->addWidget(code_, 0, Qt::AlignTop);
    layout->addLayout(codes);
    link_ = wrapped(QStringLiteral("color: #2f6fd0;"), this);
    link_->setObjectName(QStringLiteral("remoteQrLink"));
    link_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    detail_ = wrapped(QStringLiteral("color: #5d646c;"), this);
    detail_->setObjectName(QStringLiteral("remoteQrDetail"));
    certificate_ = wrapped(QStringLiteral("color: #8a5a00;"), this);
    certificate_->setObjectName(QStringLiteral("remoteQrCertificate"));
    certificate_->setText(
        trr("처음 한 번은 휴대폰 브라우저가 \"연결이 비공개로 설정되어 있지 않습니다\" 같은 경고를 보입니다. 이 컴퓨터가 "
            "직접 만든 인증서라서 그렇고, 같은 네트워크 안에서만 쓰입니다. Chrome은 [고급] → [계속 진행], Safari는 "
            "[세부사항 보기] → [이 웹 사이트 방문]을 누르세요."));
    for (QLabel* label : {link_, detail_, certificate_}) {
        label->setMaximumWidth(720);
        layout->addWidget(label);
    }
    auto* buttons = new QHBoxLayout;
    copy_ = new QPushButton(trr("링크 복사"), this);
    renew_ = new QPushButton(trr("링크 새로 만들기"), this);
    auto* closeButton = new QPushButton(trr("닫기"), this);
    for (QPushButton* button : {copy_, renew_, closeButton}) {
        button->setAutoDefault(false);
        remoteui::sizeButton(button);
    }
    buttons->addWidget(copy_);
    buttons->addWidget(renew_);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);

    connect(copy_, &QPushButton::clicked, this, [this] {
        const QString text = link();
        // The button is disabled while there is no link; nothing is copied then.
        if (text.isEmpty())
            return;
        QGuiApplication::clipboard()->setText(text);
        theme::confirmClick(copy_, trr("복사했습니다"), 1600);
    });
    connect(renew_, &QPushButton::clicked, this, [this] { renewLink(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(&engine_, &Engine::inputsChanged, this, [this] {
        if (engine_.input(key_))
            refresh();
        else
            close();
    });
    if (call::CallService* service = call::CallService::instance()) {
        connect(service, &call::CallService::serverChanged, this, [this] { refresh(); });
        connect(service, &call::CallService::callChanged, this, [this](const QUuid& changed) {
            if (changed == key_)
                refresh();
        });
    }
    refresh();
}

QString RemoteQrDialog::link() const
{
    const call::CallService* service = call::CallService::instance();
    return service ? service->guestLink(key_) : QString();
}

void RemoteQrDialog::refresh()
{
    const InputItem* input = engine_.input(key_);
    if (!input)
        return;
    const call::CallService* service = call::CallService::instance();
    setWindowTitle(trr("QR 크게 보기 - %1").arg(input->title));
    heading_->setText(QStringLiteral("%1. %2").arg(engine_.numberOf(key_)).arg(input->title));
    const QString text = link();
    qr_->setLink(text);
    link_->setText(text.isEmpty() ? trr("(링크 없음)") : text);
    copy_->setEnabled(!text.isEmpty());

    const CallSettings& c = input->call;
    const CallRuntime& run = c.runtime;
    const bool remote = !c.remote.isEmpty();
    QString status;
    switch (run.state) {
    case CallState::Connecting: status = trr("연결하는 중 · %1").arg(run.guest); break;
    case CallState::Connected:
        status = trr("연결됨 · %1").arg(run.guest);
        if (!run.video.isEmpty())
            status += QStringLiteral(" · ") + run.video;
        if (!run.route.isEmpty())
            status += QStringLiteral(" · ")
                + (run.route == QLatin1String("relay") ? trr("경로: 중계(TURN)") : trr("경로: 직접"));
        break;
    case CallState::Error: status = trr("오류: %1").arg(run.statusText); break;
    default:
        status = trr("기다리는 중: 휴대폰(또는 PC)으로 QR 코드를 찍거나 링크를 여세요.");
        if (service && !c.remoteDevice.isEmpty())
            status = service->deviceStatus(key_);
        break;
    }
    if (run.state != CallState::Waiting && run.state != CallState::Error && !run.statusText.isEmpty())
        status += QStringLiteral(" · ") + run.statusText;
    if (!remote && run.state != CallState::Connecting && run.state != CallState::Connected
        && run.state != CallState::Error)
        status = trr("기다리는 중: 게스트가 QR 코드를 찍거나 링크를 열고 비밀번호 %1로 참가합니다.").arg(c.password);
    status_->setText(status);

    detail_->setVisible(remote);
    renew_->setVisible(remote);
    if (remote) {
        QString detail
            = trr("연결 방식: %1 · 화질: %2").arg(remoteui::networkLabel(c.network), remoteui::qualityLabel(c.quality));
        if (service)
            detail += QLatin1Char('\n') + service->remoteStatus(c.network);
        detail_->setText(detail);
    }
    certificate_->setVisible(remote && service && service->remoteRoute(c.network) == QLatin1String("lan"));
}

void RemoteQrDialog::renewLink()
{
    if (!remoteui::confirmNewLink(this))
        return;
    if (callFunction(engine_, QStringLiteral("VideoCallResetPassword"), key_.toString(QUuid::WithoutBraces)).ok)
        theme::confirmClick(renew_, trr("새로 만들었습니다"), 1600);
}

} // namespace tolv::ui

#include "moc_remoteqrdialog.cpp"
