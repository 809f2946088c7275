#include "ui/remote/remotewidgets.h"

#include "call/area/callchoices.h"
#include "call/callmedia.h"
#include "call/callservice.h"
#include "call/joincodewindows.h"
#include "engine/engine.h"
#include "engine/model/callsettings.h"
#include "engine/model/inputitem.h"
#include "i18n/languages.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/picturejobs.h"
#include "ui/theme/theme.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

QString trBox(const char* text)
{
    return QCoreApplication::translate("tolv::ui::JoinCodeBox", text);
}

QString trr(const char* text)
{
    return QCoreApplication::translate("RemoteUi", text);
}

QString keyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

} // namespace

void remoteui::sizeButton(QPushButton* button, int minWidth, int minHeight)
{
    const QSize hint = button->sizeHint();
    button->setMinimumSize(qMax(minWidth, hint.width()), qMax(minHeight, hint.height()));
}

void remoteui::addCodeActions(QMenu* menu, QWidget*, Engine& engine, const InputItem& input)
{
    const call::CallService* service = call::CallService::instance();
    const call::JoinCodeInfo record = service ? service->joinCode(input.key) : call::JoinCodeInfo();
    const QString shown = record.code.isEmpty() ? QStringLiteral("—") : call::displayJoinCode(record.code);
    QAction* copy = menu->addAction(trr("식별 코드 복사 (%1)").arg(shown));
    copy->setEnabled(!record.code.isEmpty());
    if (!record.relayCode)
        copy->setToolTip(record.note);
    QObject::connect(copy, &QAction::triggered, menu, [shown] { QGuiApplication::clipboard()->setText(shown); });
    QAction* renew = menu->addAction(trr("새 식별 코드"));
    renew->setEnabled(record.relayCode && !record.code.isEmpty());
    const QString in = keyText(input.key);
    QObject::connect(renew, &QAction::triggered, menu,
                     [&engine, in] { callFunction(engine, QStringLiteral("VideoCallResetCode"), in); });
}

QrLabel::QrLabel(int side, QWidget* parent)
    : QLabel(parent)
    , side_(side)
{
    setFixedSize(side, side);
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("background: white; color: #5d646c;"));
    setWordWrap(true);
}

int QrLabel::scaleFor(int side, qreal ratio, int modules)
{
    return qMax(1, int(ratio * side) / (modules + 8));
}

void QrLabel::setLink(const QString& link)
{
    if (linkSet_ && link == link_)
        return;
    link_ = link;
    linkSet_ = true;
    if (link.isEmpty()) {
        drawing_ = false;
        image_ = QImage();
        setPixmap(QPixmap());
        setText(QCoreApplication::translate("RemoteUi", "링크가 준비되면 QR 코드가 나옵니다"));
        return;
    }
    image_ = QImage();
    setPixmap(QPixmap());
    setText(QString());
    drawing_ = true;
    const qreal ratio = devicePixelRatioF();
    const int side = side_;
    makePicture(
        this,
        [link, side, ratio] {
            const int modules = int(call::qrModules(link).size());
            return call::qrImage(link, scaleFor(side, ratio, modules));
        },
        [this, link, ratio](const QImage& image) {
            if (link != link_)
                return;
            drawing_ = false;
            image_ = image;
            QPixmap pixmap = QPixmap::fromImage(image_);
            pixmap.setDevicePixelRatio(ratio);
            setPixmap(pixmap);
        });
}

JoinCodeBox::JoinCodeBox(Engine& engine, const QUuid& key, QWidget* parent, bool compact)
    : QFrame(parent)
    , engine_(engine)
    , key_(key)
    , compact_(compact)
{
    setObjectName(QStringLiteral("joinCodeBox"));
    title_ = new QLabel(trBox("식별 코드"), this);
    code_ = new QLabel(this);
    code_->setObjectName(QStringLiteral("joinCode"));
    code_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont codeFont = theme::uiFont(compact ? 20 : 40, true);
    codeFont.setLetterSpacing(QFont::AbsoluteSpacing, compact ? 2 : 5);
    code_->setFont(codeFont);
    rule_ = new QLabel(this);
    rule_->setWordWrap(true);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    status_->setStyleSheet(QStringLiteral("color: #8a9099;"));
    copy_ = new QPushButton(trBox("코드 복사"), this);
    copy_->setObjectName(QStringLiteral("joinCodeCopy"));
    renew_ = new QPushButton(trBox("새 코드"), this);
    renew_->setObjectName(QStringLiteral("joinCodeRenew"));
    renew_->setToolTip(trBox("새 코드를 만듭니다. 예전 코드는 바로 쓸 수 없게 되고, 이미 연결된 기기는 그대로입니다."));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(copy_);
    buttons->addWidget(renew_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    if (!compact) {
        setStyleSheet(QStringLiteral("QFrame#joinCodeBox { border: 2px solid #7132f5; border-radius: 8px; } "
                                     "QFrame#joinCodeBox QLabel { border: none; }"));
        for (QPushButton* button : {copy_, renew_})
            remoteui::sizeButton(button);
        layout->setContentsMargins(16, 10, 16, 12);
        layout->setSpacing(4);
        title_->setFont(theme::uiFont(12, true));
        layout->addWidget(title_);
        layout->addWidget(code_);
        layout->addWidget(rule_);
        layout->addWidget(status_);
        layout->addSpacing(4);
        layout->addLayout(buttons);
        layout->addStretch(1);
    } else {
        setStyleSheet(QStringLiteral(
            "QFrame#joinCodeBox { background: transparent; border: none; } QLabel { color: white; }"
            "QPushButton { background: rgba(0, 0, 0, 0.28); color: white; border: none; border-radius: 4px; "
            "padding: 0 8px; }QPushButton:hover { background: rgba(0, 0, 0, 0.4); } QPushButton:disabled { "
            "color: rgba(255, 255, 255, 0.45); }"));
        for (QPushButton* button : {copy_, renew_}) {
            button->setFont(theme::uiFont(11));
            remoteui::sizeButton(button, 64, 24);
        }
        layout->setContentsMargins(10, 0, 10, 6);
        layout->setSpacing(2);
        auto* first = new QHBoxLayout;
        first->setSpacing(8);
        title_->setFont(theme::uiFont(11));
        first->addWidget(title_);
        first->addWidget(code_);
        first->addStretch(1);
        layout->addLayout(first);
        layout->addLayout(buttons);
        rule_->hide();
        status_->hide();
    }

    connect(copy_, &QPushButton::clicked, this, [this] {
        if (shown_.isEmpty())
            return;
        QGuiApplication::clipboard()->setText(shown_);
        theme::confirmClick(copy_, trBox("복사했습니다"), 1600);
    });
    connect(renew_, &QPushButton::clicked, this, [this] { renew(); });
    connect(&engine_, &Engine::inputsChanged, this, [this] { refresh(); });
    if (call::CallService* service = call::CallService::instance()) {
        connect(service, &call::CallService::serverChanged, this, [this] { refresh(); });
        connect(service, &call::CallService::joinCodesChanged, this, [this] { refresh(); });
        connect(service, &call::CallService::callChanged, this, [this](const QUuid& key) {
            if (key == key_)
                refresh();
        });
    }
    refresh();
}

void JoinCodeBox::refresh()
{
    const call::CallService* service = call::CallService::instance();
    const call::JoinCodeInfo record = service ? service->joinCode(key_) : call::JoinCodeInfo();
    shown_ = record.code.isEmpty() ? QString() : call::displayJoinCode(record.code);
    code_->setText(shown_.isEmpty() ? QStringLiteral("— — —") : shown_);
    code_->setEnabled(!shown_.isEmpty());
    rule_->setText(record.rule);
    rule_->setVisible(!compact_ && record.relayCode);
    QString status = service ? record.note : trBox("통화 서버 없음");
    if (status.isEmpty() && record.expiry.isValid()) {
        const QLocale locale(i18n::currentBcp47());
        const QDateTime expiry = record.expiry.toLocalTime();
        const QString when = expiry.date() == QDate::currentDate()
            ? locale.toString(expiry.time(), QLocale::ShortFormat)
            : locale.toString(expiry, QLocale::ShortFormat);
        status = trBox("%1까지 쓸 수 있습니다. 그 전에 새 코드로 저절로 바뀝니다.").arg(when);
    }
    status_->setText(status);
    copy_->setEnabled(!shown_.isEmpty());
    renew_->setEnabled(record.relayCode && !record.code.isEmpty());
    if (compact_)
        setToolTip(record.relayCode ? record.rule + QLatin1Char('\n') + status : status);
}

void JoinCodeBox::renew()
{
    const FunctionResult result = callFunction(engine_, QStringLiteral("VideoCallResetCode"),
                                               key_.toString(QUuid::WithoutBraces));
    if (result.ok)
        theme::confirmClick(renew_, trBox("새로 만들었습니다"), 1600);
    else
        status_->setText(result.message);
}

call::JoinCodeWindows& remoteui::joinCodes()
{
    class Windows final : public call::JoinCodeWindows {
    public:
        QWidget* createBox(Engine& engine, const QUuid& key, QWidget* parent, bool compact) override
        {
            return new JoinCodeBox(engine, key, parent, compact);
        }
        void addCodeActions(QMenu* menu, QWidget* parent, Engine& engine, const InputItem& input) override
        {
            remoteui::addCodeActions(menu, parent, engine, input);
        }
    };
    static Windows windows;
    return windows;
}

} // namespace tolv::ui

#include "moc_remotewidgets.cpp"
