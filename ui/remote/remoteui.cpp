// The remote inputs' context menu and join code entries, the tile cells of
// call inputs, the connection page of the input settings window, the
// download address of the screen sender and the documentation pictures.
#include "ui/remote/remoteui.h"

#include "call/area/callchoices.h"
#include "call/callservice.h"
#include "call/callwindows.h"
#include "engine/engine.h"
#include "engine/model/callsettings.h"
#include "engine/model/inputitem.h"
#include "i18n/languages.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/dialog.h"
#include "ui/kit/parts/inputform.h"
#include "ui/remote/devicepage.h"
#include "ui/remote/remoteqrdialog.h"
#include "ui/remote/remotewidgets.h"
#include "ui/theme/theme.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <memory>

namespace tolv::ui::remoteui {

namespace {

QString trr(const char* text)
{
    return QCoreApplication::translate("RemoteUi", text);
}

QString keyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

bool isCall(const InputItem& input)
{
    return input.type == InputType::VideoCall;
}

QWidget* topOf(QWidget* widget)
{
    return widget ? widget->window() : nullptr;
}

class Cells final : public RemoteTileCells {
public:
    bool tileCell(const InputItem& input, int cell) const override { return remoteui::tileCell(input, cell); }
    void paintTileCell(QPainter& painter, const InputItem& input, int cell, const QRect& rect) const override
    {
        remoteui::paintTileCell(painter, input, cell, rect);
    }
    QString tileTip(const InputItem& input, int cell) const override { return remoteui::tileTip(input, cell); }
    void tileClick(QWidget* tile, Engine& engine, const InputItem& input, int cell) override
    {
        remoteui::tileClick(tile, engine, input, cell);
    }
};

class Menus final : public RemoteInputMenu {
public:
    bool inputMenu(QWidget* parent, Engine& engine, const InputItem& input, MenuSlot& menu) override
    {
        return remoteui::inputMenu(parent, engine, input, menu);
    }
};

// A checkable entry that sends SetCallProperty with value when chosen.
QAction* addProperty(QMenu* menu, Engine& engine, const QString& input, const QString& label, const QString& value,
                     bool checked)
{
    QAction* action = menu->addAction(label);
    action->setCheckable(true);
    action->setChecked(checked);
    QObject::connect(action, &QAction::triggered, menu,
                     [&engine, input, value] { callFunction(engine, QStringLiteral("SetCallProperty"), input, value); });
    return action;
}

class ConnectionPage final : public QWidget {
public:
    ConnectionPage(Engine& engine, const QUuid& key, QWidget* parent)
        : QWidget(parent)
        , engine_(engine)
        , key_(key)
    {
        setObjectName(QStringLiteral("inputConnectionPage"));
        auto* grid = new QGridLayout(this);
        grid->setContentsMargins(18, 14, 18, 12);
        grid->setHorizontalSpacing(16);
        grid->setVerticalSpacing(8);
        grid->setColumnStretch(1, 1);
        grid->setRowStretch(3, 1);
        qr_ = new QrLabel(180, this);
        grid->addWidget(qr_, 0, 0, Qt::AlignTop);
        grid->addWidget(new JoinCodeBox(engine, key, this, false), 0, 1);
        link_ = new QLabel(this);
        link_->setObjectName(QStringLiteral("inputConnectionLink"));
        link_->setStyleSheet(QStringLiteral("color: #2f6fd0;"));
        link_->setWordWrap(true);
        link_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(link_, 1, 0, 1, 2);
        auto* buttons = new QHBoxLayout;
        copy_ = new QPushButton(trr("링크 복사"), this);
        auto* large = new QPushButton(trr("QR 크게 보기"), this);
        for (QPushButton* button : {copy_, large}) {
            button->setAutoDefault(false);
            sizeButton(button);
            buttons->addWidget(button);
        }
        buttons->addStretch(1);
        grid->addLayout(buttons, 2, 0, 1, 2);

        connect(copy_, &QPushButton::clicked, this, [this] {
            const call::CallService* service = call::CallService::instance();
            const QString link = service ? service->guestLink(key_) : QString();
            if (link.isEmpty())
                return;
            QGuiApplication::clipboard()->setText(link);
            theme::confirmClick(copy_, trr("복사했습니다"), 1600);
        });
        connect(large, &QPushButton::clicked, this, [this] { showQr(window(), engine_, key_); });
        connect(&engine_, &Engine::inputsChanged, this, [this] { refresh(); });
        if (call::CallService* service = call::CallService::instance())
            connect(service, &call::CallService::serverChanged, this, [this] { refresh(); });
        refresh();
    }

private:
    void refresh()
    {
        const call::CallService* service = call::CallService::instance();
        const QString link = service ? service->guestLink(key_) : QString();
        qr_->setLink(link);
        link_->setText(link.isEmpty() ? trr("(링크 없음)") : link);
    }

    Engine& engine_;
    QUuid key_;
    QrLabel* qr_ = nullptr;
    QLabel* link_ = nullptr;
    QPushButton* copy_ = nullptr;
};

} // namespace

bool confirmNewLink(QWidget* parent)
{
    QMessageBox box(QMessageBox::Question, trr("링크 새로 만들기"),
                    trr("새 링크를 만들까요? 지금 연결된 기기는 끊기고, 예전 링크와 QR 코드는 더 이상 쓰이지 않습니다."),
                    QMessageBox::Yes | QMessageBox::No, parent);
    // Cutting off the connected device is the destructive answer.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool inputMenu(QWidget* parent, Engine& engine, const InputItem& input, MenuSlot& slot)
{
    if (!isCall(input) || input.call.remote.isEmpty())
        return false;
    const CallSettings& c = input.call;
    const QUuid key = input.key;
    const QString in = keyText(key);
    const bool camera = c.remote == QLatin1String("Camera");
    auto* menu = new QMenu(parent);
    slot.reset(menu);
    QObject::connect(menu->addAction(trr("QR 크게 보기")), &QAction::triggered, menu,
                     [parent, &engine, key] { showQr(topOf(parent), engine, key); });
    QObject::connect(menu->addAction(trr("링크 복사")), &QAction::triggered, menu, [key] {
        if (const call::CallService* service = call::CallService::instance())
            QGuiApplication::clipboard()->setText(service->remoteLink(key));
    });
    QObject::connect(menu->addAction(trr("링크 새로 만들기")), &QAction::triggered, menu, [parent, &engine, in] {
        if (confirmNewLink(parent))
            callFunction(engine, QStringLiteral("VideoCallResetPassword"), in);
    });
    addCodeActions(menu, parent, engine, input);
    menu->addSeparator();

    QMenu* network = menu->addMenu(trr("연결 방식"));
    for (const QString& id : {QStringLiteral("Auto"), QStringLiteral("Lan"), QStringLiteral("External")})
        addProperty(network, engine, in, networkLabel(id), QStringLiteral("Network,") + id, c.network == id);
    QMenu* quality = menu->addMenu(trr("화질"));
    const QStringList qualities = camera ? QStringList{QStringLiteral("720p"), QStringLiteral("1080p")}
                                         : QStringList{QStringLiteral("1080p30"), QStringLiteral("1080p60")};
    for (const QString& id : qualities)
        addProperty(quality, engine, in, qualityLabel(id), QStringLiteral("Quality,") + id, c.quality == id);
    addProperty(menu, engine, in, camera ? trr("휴대폰 마이크 소리 받기") : trr("소리도 받기 (브라우저가 줄 때)"),
                QStringLiteral("RemoteAudio,") + (c.remoteAudio ? QStringLiteral("False") : QStringLiteral("True")),
                c.remoteAudio);

    QMenu* back = menu->addMenu(camera ? trr("카메라맨에게 보여 주기") : trr("보내는 쪽에 보여 주기"));
    back->setObjectName(QStringLiteral("remoteReturnMenu"));
    const QString current = call::effectiveRemoteReturn(c);
    const QString property = QStringLiteral("ReturnView,");
    addProperty(back, engine, in, trr("PGM (방송 화면)"), property + QStringLiteral("Program"),
                current == QLatin1String("Program"));
    addProperty(back, engine, in, trr("PVW (프리뷰)"), property + QStringLiteral("Preview"),
                current == QLatin1String("Preview"));
    QMenu* inputs = back->addMenu(trr("입력"));
    const QList<InputItem>& all = engine.state().inputs;
    for (int i = 0; i < all.size(); ++i) {
        const InputItem& other = all.at(i);
        if (other.key == key)
            continue;
        addProperty(inputs, engine, in, QStringLiteral("%1. %2").arg(i + 1).arg(other.title),
                    property + QStringLiteral("Input:") + keyText(other.key),
                    current == QLatin1String("Input") && c.remoteReturnInput == other.key);
    }
    back->addSeparator();
    addProperty(back, engine, in, trr("끔"), property + QStringLiteral("None"), current == QLatin1String("None"));
    menu->addSeparator();
    QObject::connect(menu->addAction(trr("연결 끊기")), &QAction::triggered, menu,
                     [&engine, in] { callFunction(engine, QStringLiteral("VideoCallDisconnect"), in); });
    QObject::connect(menu->addAction(trr("다시 연결")), &QAction::triggered, menu,
                     [&engine, in] { callFunction(engine, QStringLiteral("VideoCallReconnect"), in); });
    return true;
}

bool tileCell(const InputItem& input, int cell)
{
    if (!isCall(input))
        return false;
    return cell == 1 || (cell == 0 && !input.call.mode);
}

void paintTileCell(QPainter& painter, const InputItem& input, int cell, const QRect& rect)
{
    if (!tileCell(input, cell))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = theme::palette().text;
    if (cell == 0) {
        painter.setPen(colour);
        painter.setFont(theme::uiFont(10, true));
        painter.drawText(rect, Qt::AlignCenter, QStringLiteral("QR"));
    } else {
        const qreal side = qMin(rect.width(), rect.height()) - 7;
        const qreal r = side / 2;
        const int mx = (rect.left() + rect.right()) / 2;
        const int my = (rect.top() + rect.bottom()) / 2;
        const QRectF square(mx - r + 0.5, my - r + 0.5, side, side);
        const QPointF centre(mx + 0.5, my + 0.5);
        painter.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawArc(square, 60 * 16, 290 * 16);
        const QPointF p(centre.x() + 0.5 * r, centre.y() - 0.866 * r);
        QPainterPath head;
        head.moveTo(p + QPointF(3.4, -0.6));
        head.lineTo(p + QPointF(-1.2, -2.6));
        head.lineTo(p + QPointF(0.4, 2.4));
        head.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.fillPath(head, colour);
    }
    painter.restore();
}

QString tileTip(const InputItem& input, int cell)
{
    if (!tileCell(input, cell))
        return QString();
    if (cell == 1)
        return trr("다시 연결");
    return input.call.remote.isEmpty() ? trr("QR 크게 보기: 게스트 링크 (복사할 수 있습니다)")
                                       : trr("QR 크게 보기: 휴대폰(또는 PC)으로 찍으면 이 입력이 됩니다");
}

void tileClick(QWidget* tile, Engine& engine, const InputItem& input, int cell)
{
    if (!tileCell(input, cell))
        return;
    if (cell == 1)
        callFunction(engine, QStringLiteral("VideoCallReconnect"), keyText(input.key));
    else
        showQr(topOf(tile), engine, input.key);
}

RemoteTileCells& tileCells()
{
    static Cells cells;
    return cells;
}

RemoteInputMenu& inputMenus()
{
    static Menus menus;
    return menus;
}

bool hasConnectionPage(const InputItem& input)
{
    return isCall(input) && !input.call.mode;
}

QWidget* connectionPage(Engine& engine, const QUuid& key, QWidget* parent)
{
    return new ConnectionPage(engine, key, parent);
}

QString senderDownloadUrl()
{
    return i18n::currentBcp47().startsWith(QLatin1String("ko")) ? QStringLiteral(ZEVO_SENDER_DOWNLOAD_KO)
                                                                 : QStringLiteral(ZEVO_SENDER_DOWNLOAD_EN);
}

void grab(const QString& folder, Engine& engine, QWidget* parent)
{
    QDir().mkpath(folder);
    const char* const forms[] = {"remote_form_camera.png", "remote_form_screen.png", "remote_form_phonescreen.png"};
    for (int kind = 0; kind < 3; ++kind) {
        std::unique_ptr<InputForm> form(createForm(nullptr, kind));
        form->setValue(QStringLiteral("link"));
        form->resize(720, 640);
        if (!grabToFile(form.get(), folder, QLatin1String(forms[kind])))
            return;
    }
    DevicesSettingsPage devices;
    devices.resize(720, 520);
    theme::applyLightPane(&devices);
    if (!grabToFile(&devices, folder, QStringLiteral("settings_devices_page.png")))
        return;
    if (!callFunction(engine, QStringLiteral("AddInput"), QString(), QStringLiteral("RemoteCamera")).ok
        || engine.state().inputs.isEmpty())
        return;
    const InputItem input = engine.state().inputs.last();
    // On "Auto" the link is the relay's, or this computer's LAN page once
    // the relay could not be reached within its grace; the QR window's
    // picture waits a few seconds for it and is taken without it when no
    // link can be made (no relay, no private-range address).
    const QUuid key = input.key;
    const auto linked = [key] {
        const call::CallService* service = call::CallService::instance();
        return !service || !service->remoteLink(key).isEmpty();
    };
    bool going = true;
    {
        RemoteQrDialog dialog(engine, key, parent);
        going = grabToFile(&dialog, folder, QStringLiteral("remote_qr.png"), 5000, linked, "the remote link");
    }
    if (going) {
        MenuSlot menu;
        if (inputMenu(parent, engine, input, menu))
            going = grabToFile(menu.get(), folder, QStringLiteral("menu_remote.png"));
    }
    if (going) {
        ConnectionPage page(engine, key, parent);
        page.setWindowFlags(Qt::Window);
        page.resize(720, 310);
        grabToFile(&page, folder, QStringLiteral("remote_connection.png"));
    }
    callFunction(engine, QStringLiteral("RemoveInput"), keyText(key));
}

} // namespace tolv::ui::remoteui
