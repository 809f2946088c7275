/*
 * Builds the video-call settings form and moves its values between the widgets and a Settings
 * value. The constructor lays out the rows and wires the mode buttons, the HTTPS box and the
 * advanced box to updateHints, which works out what is enabled, shown and explained from the
 * widgets' state. load fills the widgets, edits stay there, and apply writes them into a Settings
 * given by the caller. carry makes the same transfer between two Settings values without a page,
 * so a field added to apply belongs in carry as well.
 */
#include "ui/call/callsettingspages.h"

#include "call/callserver.h"
#include "call/callservice.h"
#include "engine/engine.h"
#include "engine/settings/settings.h"
#include "ui/call/callui.h"
#include "ui/kit/parts/settingspages.h"
#include "ui/theme/theme.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

// fileRow is no class member and has no inherited tr, so the translation context is written out
// here. Without a matching translation the Korean source text comes back unchanged.
QString tr(const char* text)
{
    return QCoreApplication::translate("tolv::ui::CallSettingsPage", text);
}

// A path edit with its "찾아보기" button in a row without margins.
QWidget* fileRow(QLineEdit* edit, const QString& filter, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the edit to this layout makes row its parent, whatever parent it was created with.
    // Edit, button and row therefore go together, which keeps the pointers captured below valid.
    layout->addWidget(edit, 1);
    auto* browse = new QPushButton(tr("찾아보기"), row);
    layout->addWidget(browse);
    QObject::connect(browse, &QPushButton::clicked, row, [edit, filter, row] {
        const QString chosen = QFileDialog::getOpenFileName(row, tr("파일 고르기"), edit->text(), filter);
        // A cancelled dialog returns an empty string; the path already in the field then stays.
        if (!chosen.isEmpty())
            edit->setText(QDir::toNativeSeparators(chosen));
    });
    return row;
}

} // namespace

CallSettingsPage::CallSettingsPage(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    auto* title = new QLabel(tr("영상 통화"), this);
    title->setFont(theme::uiFont(14, true));
    layout->addWidget(title);
    auto* about = new QLabel(tr("게스트는 브라우저로 링크를 열어 참가합니다. 같은 네트워크의 게스트는 이 컴퓨터가 여는 "
                                "페이지로, 인터넷의 게스트는 중계 서버를 거쳐 들어옵니다.")
                                 + QLatin1Char(' ')
                                 + tr("원격 카메라·화면 입력도 이 포트·HTTPS·중계 서버 설정을 함께 씁니다 (연결 방식은 "
                                      "입력마다 고릅니다)."),
                             this);
    about->setWordWrap(true);
    layout->addWidget(about);

    auto* form = form_ = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    layout->addLayout(form);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("callServerStatus"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(tr("서버 상태:"), status_);

    auto* choices = new QWidget(this);
    auto* choiceLayout = new QVBoxLayout(choices);
    choiceLayout->setContentsMargins(0, 0, 0, 0);
    choiceLayout->setSpacing(2);
    choice_ = new QButtonGroup(this);
    local_ = new QRadioButton(tr("이 컴퓨터만 (127.0.0.1)"), choices);
    lan_ = new QRadioButton(tr("로컬 네트워크 (같은 공유기·사내망)"), choices);
    relay_ = new QRadioButton(tr("중계 서버 (인터넷 어디서나)"), choices);
    int id = 0;
    // Ids follow the order of this list. The group also gives one idToggled signal for the three
    // buttons, which is connected further down.
    for (QRadioButton* button : {local_, lan_, relay_}) {
        choice_->addButton(button, id++);
        choiceLayout->addWidget(button);
    }
    // Checked before idToggled is connected: updateHints uses widgets that are still null at this
    // point.
    local_->setChecked(true);
    form->addRow(tr("게스트 연결:"), choices);

    relayUrl_ = new QLineEdit(this);
    relayUrl_->setObjectName(QStringLiteral("callRelayUrl"));
    // The placeholder is the default address, the same value apply stores when the field is left
    // empty.
    relayUrl_->setPlaceholderText(Settings().call.relayUrl);
    relayUrl_->setToolTip(tr("중계 서버의 주소입니다. 시험할 때는 사설 IP 주소(https://192.168.0.10:8443 처럼 "
                             "포트를 붙인 HTTPS 주소)나 127.0.0.1의 터널도 됩니다. 자체 서명 인증서는 그런 주소에서만 "
                             "받아들입니다."));
    form->addRow(tr("중계 서버 주소:"), relayUrl_);

    advanced_ = new QCheckBox(tr("고급: 서버 관리자·시험용 설정 보기"), this);
    form->addRow(advanced_);

    keyRow_ = new QWidget(this);
    auto* keyLayout = new QHBoxLayout(keyRow_);
    keyLayout->setContentsMargins(0, 0, 0, 0);
    relayKey_ = new QLineEdit(keyRow_);
    relayKey_->setObjectName(QStringLiteral("callRelayKey"));
    relayKey_->setEchoMode(QLineEdit::Password);
    relayKey_->setPlaceholderText(tr("중계 서버의 환경 파일 zevo.env에 있는 OPERATOR_KEY 값을 넣으세요"));
    keyLayout->addWidget(relayKey_, 1);
    showKey_ = new QCheckBox(tr("보기"), keyRow_);
    keyLayout->addWidget(showKey_);
    connect(showKey_, &QCheckBox::toggled, this,
            [this](bool on) { relayKey_->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
    form->addRow(tr("운영자 키:"), keyRow_);

    port_ = new QSpinBox(this);
    // The spin box clamps what load gives it: a stored port 0 shows as 1, and apply then writes 1.
    port_->setRange(1, 65535);
    port_->setValue(Settings().call.port);
    portInUse_ = new QLabel(this);
    portInUse_->setObjectName(QStringLiteral("callPortInUse"));
    form->addRow(tr("포트:"), portRow(port_, portInUse_));

    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("callHint"));
    hint_->setWordWrap(true);
    hint_->setStyleSheet(QStringLiteral("color: #5d646c;"));
    form->addRow(hint_);

    hostAddress_ = new QLineEdit(this);
    form->addRow(tr("링크에 쓸 주소:"), hostAddress_);

    https_ = new QCheckBox(tr("HTTPS 사용 (로컬 네트워크)"), this);
    https_->setToolTip(tr("브라우저는 보안 연결(HTTPS)에서만 카메라와 마이크를 줍니다. 이 컴퓨터(127.0.0.1)는 HTTPS "
                          "없이도 됩니다."));
    form->addRow(https_);

    certificate_ = new QLineEdit(this);
    certificate_->setPlaceholderText(tr("비우면 자체 서명 인증서를 만들어 씁니다"));
    form->addRow(tr("인증서 (PEM):"), fileRow(certificate_, tr("PEM 인증서 (*.pem *.crt *.cer);;모든 파일 (*)"), this));
    privateKey_ = new QLineEdit(this);
    privateKey_->setPlaceholderText(tr("비우면 자체 서명 인증서를 만들어 씁니다"));
    form->addRow(tr("개인 키 (PEM):"), fileRow(privateKey_, tr("PEM 키 (*.pem *.key);;모든 파일 (*)"), this));

    // The text is for display; the item data without spaces is what load looks up and apply
    // stores.
    resolution_ = new QComboBox(this);
    resolution_->addItem(QStringLiteral("1280 x 720"), QStringLiteral("1280x720"));
    resolution_->addItem(QStringLiteral("1920 x 1080"), QStringLiteral("1920x1080"));
    resolution_->setToolTip(tr("통화 입력 그림의 크기. 새로 추가하는 통화 입력부터 적용됩니다."));
    form->addRow(tr("게스트 화면 크기:"), resolution_);

    ice_ = new QPlainTextEdit(this);
    ice_->setFixedHeight(64);
    ice_->setToolTip(tr("인터넷 너머의 게스트용 STUN·TURN 서버 (JSON, RTCIceServer 배열). 비워 두면 같은 "
                        "네트워크(LAN)의 게스트만 연결됩니다."));
    ice_->setPlaceholderText(QStringLiteral(
        R"([{"urls":"stun:stun.example.net:3478"},{"urls":"turn:turn.example.net:3478","username":"u","credential":"p"}])"));
    form->addRow(tr("ICE 서버 (인터넷 게스트):"), ice_);

    layout->addStretch(1);

    // A change of mode toggles two buttons, one off and one on. Reacting to the one switched on
    // updates the page once, after the choice is settled.
    connect(choice_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            updateHints();
    });
    connect(https_, &QCheckBox::toggled, this, [this] { updateHints(); });
    connect(advanced_, &QCheckBox::toggled, this, [this] { updateHints(); });
    // The service may be missing. When it exists, the connection ends with the service or the
    // page, so neither captured pointer is used after its object is gone.
    if (call::CallService* service = call::CallService::instance())
        connect(service, &call::CallService::serverChanged, this,
                [this, service] { status_->setText(service->serverStatus()); });
    updateHints();
}

// Relay wins over the local network: with relay and lanEnabled both true the relay button is
// checked. Setters may already run updateHints through the toggled signals, with part of the
// fields still old; the call at the end settles the result.
void CallSettingsPage::load(const Settings& settings)
{
    const Settings::Call& c = settings.call;
    port_->setValue(c.port);
    // The field keeps the stored port; beside it the port this run's call
    // server takes (a command line's, say).
    if (const Engine* engine = callui::installedEngine())
        showPortInUse(portInUse_, c.port, engine->settings().call.port);
    (c.relay ? relay_ : c.lanEnabled ? lan_ : local_)->setChecked(true);
    // setText clears the edit's modified flag and typing sets it. apply relies on this to tell a
    // value entered again from one that was only loaded.
    relayUrl_->setText(c.relayUrl);
    relayKey_->setText(c.relayKey);
    // A stored key opens the advanced part, so the key in use is not hidden from the user.
    advanced_->setChecked(!c.relayKey.isEmpty());
    https_->setChecked(c.https);
    hostAddress_->setText(c.hostAddress);
    certificate_->setText(c.certificate);
    privateKey_->setText(c.privateKey);
    ice_->setPlainText(c.iceServers);
    // findData gives -1 for a size that is not offered. A stored 800x600 therefore shows the first
    // entry, and apply replaces it with 1280x720.
    const int size = resolution_->findData(c.guestResolution);
    resolution_->setCurrentIndex(size < 0 ? 0 : size);
    updateHints();
}

// settings must come in holding the stored values: the relay pins are judged against its old
// address and key, and lanEnabled in relay mode or a refused ICE text keep what is there. Call
// fields without a widget are left alone.
void CallSettingsPage::apply(Settings& settings) const
{
    Settings::Call& c = settings.call;
    c.port = port_->value();
    c.relay = relay_->isChecked();
    // In relay mode the local network button is off merely because the choice is exclusive, so the
    // earlier lanEnabled is kept instead of being set to false.
    if (!c.relay)
        c.lanEnabled = lan_->isChecked();
    QString url = relayUrl_->text().trimmed();
    if (url.isEmpty())
        url = Settings().call.relayUrl;
    const QString key = relayKey_->text().trimmed();
    // Trusted relay certificates belong to one address and key: entering
    // either again forgets them, so a renewed certificate is never locked out.
    if (url != c.relayUrl || key != c.relayKey || relayUrl_->isModified() || relayKey_->isModified())
        c.relayPins.clear();
    // Assigned after the comparison above, which needs the old address and key.
    c.relayUrl = url;
    c.relayKey = key;
    c.https = https_->isChecked();
    c.hostAddress = hostAddress_->text().trimmed();
    c.certificate = certificate_->text().trimmed();
    c.privateKey = privateKey_->text().trimmed();
    // An empty text clears the list and a JSON array replaces it. A single object or broken JSON
    // leaves the stored list as it was; the array's entries are not checked.
    const QString ice = ice_->toPlainText().trimmed();
    if (ice.isEmpty() || QJsonDocument::fromJson(ice.toUtf8()).isArray())
        c.iceServers = ice;
    c.guestResolution = resolution_->currentData().toString();
}

// Expects from to hold values in the form apply produces, since nothing is trimmed or defaulted
// here. There is no modified flag either, so pins are cleared only when the address or key really
// differs.
void CallSettingsPage::carry(const Settings& from, Settings& to)
{
    const Settings::Call& f = from.call;
    Settings::Call& c = to.call;
    c.port = f.port;
    c.relay = f.relay;
    if (!c.relay)
        c.lanEnabled = f.lanEnabled;
    if (f.relayUrl != c.relayUrl || f.relayKey != c.relayKey)
        c.relayPins.clear();
    c.relayUrl = f.relayUrl;
    c.relayKey = f.relayKey;
    c.https = f.https;
    c.hostAddress = f.hostAddress;
    c.certificate = f.certificate;
    c.privateKey = f.privateKey;
    c.iceServers = f.iceServers;
    c.guestResolution = f.guestResolution;
}

// Safe to call repeatedly: it changes no field value and fires none of the signals that lead here.
void CallSettingsPage::updateHints()
{
    const bool relay = relay_->isChecked();
    const bool lan = lan_->isChecked();
    // setRowVisible hides the row's label together with the field.
    form_->setRowVisible(keyRow_, advanced_->isChecked());
    port_->setEnabled(!relay);
    hostAddress_->setEnabled(lan);
    https_->setEnabled(lan);
    // A certificate matters only when this computer serves HTTPS to the local network, so both
    // conditions are needed; the browse buttons are not switched.
    certificate_->setEnabled(lan && https_->isChecked());
    privateKey_->setEnabled(lan && https_->isChecked());
    const QString address = call::CallServer::lanAddress();
    hostAddress_->setPlaceholderText(address.isEmpty() ? tr("자동") : tr("자동 (%1)").arg(address));
    if (relay)
        hint_->setText(
            tr("게스트는 인터넷 어디서나 링크로 들어옵니다. 이 컴퓨터는 중계 서버로 밖으로만 연결하므로 포트를 "
               "열거나 방화벽을 설정할 필요가 없고, 게스트에게 인증서 경고도 나오지 않습니다. 영상과 소리는 "
               "직접 연결되고, 직접 연결이 안 되는 네트워크에서는 중계 서버의 TURN을 거칩니다."));
    else if (lan)
        hint_->setText(
            tr("같은 네트워크의 휴대폰·PC가 링크로 들어올 수 있습니다. 처음 켤 때 Windows 방화벽이 허용할지 "
               "물을 수 있습니다 (개인 네트워크만 허용을 권장). HTTPS 자체 서명 인증서면 게스트가 처음 한 번 "
               "브라우저 경고를 넘겨야 합니다."));
    else
        hint_->setText(tr("게스트 페이지는 이 컴퓨터(127.0.0.1)에서만 열립니다. 다른 기기의 게스트를 받으려면 로컬 "
                          "네트워크나 중계 서버를 고르세요."));
    // Looked up on each call, so a service that appeared or went away since the page was built is
    // reflected in the text.
    const call::CallService* service = call::CallService::instance();
    status_->setText(service ? service->serverStatus() : tr("통화 서버 없음"));
}

} // namespace tolv::ui
