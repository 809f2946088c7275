/*
 * Builds the two device pages and turns their widgets' signals into named engine functions. A
 * user's change goes out through sendProperty() or call() with the input's key; when the engine
 * raises inputsChanged, refresh() reads the InputItem again and fills the widgets from it, so the
 * pages hold no settings of their own. Filling raises the same signals as a user does, which is
 * why refreshes run under loading_. Tally pages also share one list of ports found, filled by
 * scans off the GUI thread but read and written on the GUI thread only.
 */
#include "ui/control/devicetabs.h"

#include "control/controldefs.h"
#include "control/controlhub.h"
#include "control/devices/ptzprotocols.h"
#include "control/devices/tally.h"
#include "control/ptzmanager.h"
#include "engine/engine.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/picturejobs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <utility>

namespace tolv::ui {

namespace {

QLabel* heading(const QString& title, QWidget* parent)
{
    // Escaping comes before the bold tag is put round the title, so a title such as "A & B" or
    // "<1>" shows as written and is not read as markup.
    return new QLabel(QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped()), parent);
}

TallyTab::PortLister& portLister()
{
    // Returned by reference so that setPortLister() can assign it. An empty function stands for
    // the tally manager's own list; scanPorts() makes that choice at each scan.
    static TallyTab::PortLister lister;
    return lister;
}

// The ports the last scan of any tab found: a tab made later lists them at
// once instead of calling the stored port missing until its own scan.
QStringList& lastPorts()
{
    static QStringList ports;
    return ports;
}

QString keyText(const QUuid& key)
{
    // The form in which both pages name their input to the engine's functions.
    return key.toString(QUuid::WithoutBraces);
}

// A slider position 0 to 100 as a speed 0 to 1 ("0", "0.05", "0.5", "1").
QString speedText(const QSlider* slider)
{
    // Dividing by 100.0 keeps the fraction, where an integer division would give 0 for every
    // position below 100. QString::number writes a dot whatever the system's locale, so the comma
    // in "PtzSpeed,0.5" stays the only one.
    return QString::number(slider->value() / 100.0, 'g', 6);
}

int sliderPosition(double speed)
{
    // The way back from speedText(), rounded and not cut off: 0.29 * 100.0 comes out just under
    // 29, which a plain int() would turn into 28, moving the slider by one on a refresh.
    return int(std::floor(speed * 100.0 + 0.5));
}

} // namespace

// --- TallyTab ----------------------------------------------------------------

TallyTab::TallyTab(Engine& engine, const QUuid& input, QWidget* parent)
    : QWidget(parent)
    , engine_(engine)
    , key_(input)
{
    // The page's own height hint is ignored, so its contents do not make the window around it
    // taller.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(20, 12, 20, 12);
    box->addWidget(heading(tr("아두이노 탈리 조명"), this));
    auto* form = new QFormLayout;
    form->setContentsMargins(30, 8, 0, 8);
    port_ = new QComboBox(this);
    port_->setObjectName(QStringLiteral("port"));
    port_->setFixedWidth(272);
    number_ = new QComboBox(this);
    number_->setObjectName(QStringLiteral("number"));
    number_->setFixedWidth(272);
    // The number is stored as item data too, so fillPorts() can find the input's tally number by
    // value and not by position.
    for (int n = 1; n <= 16; ++n)
        number_->addItem(QString::number(n), n);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setStyleSheet(QStringLiteral("color: #1530c8; font-weight: bold;"));
    form->addRow(tr("COM 포트"), port_);
    form->addRow(tr("탈리 번호"), number_);
    form->addRow(tr("상태"), status_);
    box->addLayout(form);
    box->addSpacing(12);
    box->addWidget(heading(tr("기타 탈리 조명"), this));
    auto* note = new QLabel(tr("웹 탈리와 다른 탈리 조명 방식은 설정 > 탈리 조명 탭을 보세요."), this);
    note->setWordWrap(true);
    box->addWidget(note);
    box->addStretch();

    // The numbers were added before these connects, so adding them sends nothing. The port box is
    // filled later, by fillPorts(), with the signals already tied.
    connect(port_, &QComboBox::currentIndexChanged, this, [this] {
        sendProperty(QStringLiteral("TallyPort"), port_->currentData().toString());
    });
    connect(number_, &QComboBox::currentIndexChanged, this, [this] {
        sendProperty(QStringLiteral("TallyNumber"), QString::number(number_->currentData().toInt()));
    });
    connect(&engine_, &Engine::inputsChanged, this, &TallyTab::refresh);
    // Without a hub there is no tally manager to follow; the page then refreshes on the engine's
    // signal alone.
    if (control::ControlHub* hub = control::ControlHub::instance())
        connect(&hub->tallyManager(), &control::TallyManager::statusChanged, this, &TallyTab::refresh);
    refresh();
}

TallyTab::~TallyTab() = default;

void TallyTab::setPortLister(PortLister lister)
{
    // The new lister is used from the next scan on. Setting it starts no scan, and an open tab
    // shows its old list until it is refreshed.
    portLister() = std::move(lister);
    lastPorts().clear();
}

void TallyTab::refresh()
{
    // Filling first shows the input's settings at once from the ports already known; the scan may
    // then fill the box a second time.
    fillPorts();
    scanPorts();
}

void TallyTab::scanPorts()
{
    // Requests that come during a scan fold into one: three refreshes in that time set the same
    // flag and lead to one more scan, not three.
    if (scanning_) {
        scanAgain_ = true;
        return;
    }
    scanning_ = true;
    // The pool thread writes this list and the GUI thread reads it afterwards. Both functions
    // share ownership, so the list lives as long as either of them.
    auto found = std::make_shared<QStringList>();
    // The lister is chosen and copied here, on the GUI thread, so the pool thread works on its own
    // copy and never touches the static that setPortLister() changes.
    PortLister lister = portLister() ? portLister() : PortLister(&control::TallyManager::availablePorts);
    runOffGuiThread(
        this, [lister, found] { *found = lister(); },
        [this, found] {
            scanning_ = false;
            if (*found != lastPorts()) {
                lastPorts() = *found;
                fillPorts();
            }
            // scanning_ has to be false by now, or scanPorts() would only set the flag again and
            // start nothing. The flag is cleared before the new scan begins, so that requests made
            // during that scan can set it once more.
            if (std::exchange(scanAgain_, false))
                scanPorts();
        });
}

void TallyTab::fillPorts()
{
    // The input may be gone by the time a signal or a scan's result arrives; the widgets then stay
    // as they are.
    const InputItem* item = engine_.input(key_);
    if (!item)
        return;
    // clear() and the first addItem() both change the current index and so raise the signal.
    // Without the flag that would send "TallyPort," with an empty value and wipe the port the
    // input has stored.
    loading_ = true;
    port_->clear();
    port_->addItem(QStringLiteral("None"), QString());
    for (const QString& name : std::as_const(lastPorts()))
        port_->addItem(name, name);
    // With COM7 stored and COM1 and COM3 found, the list reads None, COM1, COM3 and then COM7 with
    // the mark. The item's data is the plain name, so choosing it again sends "COM7" without the
    // mark.
    if (!item->tallyPort.isEmpty() && port_->findData(item->tallyPort) < 0)
        port_->addItem(tr("%1 (연결 안 됨)").arg(item->tallyPort), item->tallyPort);
    // findData() gives -1 for a value that is not listed, and max() turns that into the first
    // entry. An input without a port thus shows None, and a tally number outside 1 to 16 shows as
    // 1 without being sent.
    port_->setCurrentIndex(std::max(0, port_->findData(item->tallyPort)));
    number_->setCurrentIndex(std::max(0, number_->findData(item->tallyNumber)));
    control::ControlHub* hub = control::ControlHub::instance();
    status_->setText(hub ? hub->tallyManager().status(key_) : QStringLiteral("Disabled"));
    loading_ = false;
}

void TallyTab::sendProperty(const QString& name, const QString& value)
{
    // Name and value travel as one argument parted by a comma, such as "TallyNumber,3". During a
    // fill nothing is sent, since the value came from the input in the first place.
    if (!loading_)
        callFunction(engine_, QStringLiteral("SetInputControlProperty"), keyText(key_), name + QLatin1Char(',') + value);
}

// --- PtzTab ------------------------------------------------------------------

PtzTab::PtzTab(Engine& engine, const QUuid& input, QWidget* parent)
    : QWidget(parent)
    , engine_(engine)
    , key_(input)
{
    setFixedHeight(310);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(60, 10, 20, 6);
    grid->setVerticalSpacing(4);
    // Captions for the left column, set against the fields beside them.
    const auto label = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };

    device_ = new QComboBox(this);
    device_->setObjectName(QStringLiteral("device"));
    device_->setFixedWidth(240);
    // The type's name is both text and data, so refresh() finds the stored device by the same
    // string that a choice sends.
    for (const QString& type : ptz::deviceTypes())
        device_->addItem(type, type);
    grid->addWidget(label(tr("장치 유형")), 0, 0);
    grid->addWidget(device_, 0, 1, 1, 3, Qt::AlignLeft);

    // Kept as a member because refresh() changes its text with the protocol and hides it together
    // with the field.
    addressLabel_ = label(tr("IP 주소"));
    addressLabel_->setObjectName(QStringLiteral("addressLabel"));
    address_ = new QLineEdit(this);
    address_->setObjectName(QStringLiteral("address"));
    address_->setFixedWidth(240);
    address_->setPlaceholderText(QStringLiteral("192.168.0.10"));
    grid->addWidget(addressLabel_, 1, 0);
    grid->addWidget(address_, 1, 1, 1, 3, Qt::AlignLeft);

    connect_ = new QPushButton(tr("연결"), this);
    connect_->setObjectName(QStringLiteral("connect"));
    connect_->setFixedSize(110, 26);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    grid->addWidget(connect_, 2, 1, Qt::AlignLeft);
    grid->addWidget(status_, 2, 2, 1, 2, Qt::AlignLeft);

    // The arrows, the zoom buttons and the zoom slider sit in a widget of their own, so refresh()
    // can switch them all off with one call.
    pad_ = new QWidget(this);
    pad_->setObjectName(QStringLiteral("pad"));
    auto* padGrid = new QGridLayout(pad_);
    padGrid->setSpacing(6);
    padGrid->setContentsMargins(0, 0, 0, 0);
    struct Move {
        const char* text;
        const char* tip;
        int row;
        int column;
        const char* function;
    };
    // Each function name is also its button's object name. QT_TR_NOOP only marks the tips for
    // translation; tr() looks them up when the buttons are made. The middle cell, row 1 and column
    // 1, is left free for the home button.
    static const Move kMoves[] = {
        {"↖", QT_TR_NOOP("왼쪽 위로"), 0, 0, "PTZMoveUpLeft"},
        {"↑", QT_TR_NOOP("위로"), 0, 1, "PTZMoveUp"},
        {"↗", QT_TR_NOOP("오른쪽 위로"), 0, 2, "PTZMoveUpRight"},
        {"←", QT_TR_NOOP("왼쪽으로"), 1, 0, "PTZMoveLeft"},
        {"→", QT_TR_NOOP("오른쪽으로"), 1, 2, "PTZMoveRight"},
        {"↙", QT_TR_NOOP("왼쪽 아래로"), 2, 0, "PTZMoveDownLeft"},
        {"↓", QT_TR_NOOP("아래로"), 2, 1, "PTZMoveDown"},
        {"↘", QT_TR_NOOP("오른쪽 아래로"), 2, 2, "PTZMoveDownRight"},
    };
    // The pad's arrows and signs say what they do in their tool tips.
    const auto padButton = [this](const QString& text, const QString& tip) {
        auto* button = new QPushButton(text, pad_);
        button->setFixedSize(32, 32);
        button->setToolTip(tip);
        return button;
    };
    for (const Move& m : kMoves) {
        QPushButton* button = padButton(QString::fromUtf8(m.text), tr(m.tip));
        const QString function = QString::fromLatin1(m.function);
        button->setObjectName(function);
        padGrid->addWidget(button, m.row, m.column);
        // The camera moves while the button is held: press starts it at the slider's speed of that
        // moment, release stops it. speed_ is made further down, but the function reads it through
        // this at the press, when it is set.
        connect(button, &QPushButton::pressed, this, [this, function] { call(function, speedText(speed_)); });
        connect(button, &QPushButton::released, this, [this] { call(QStringLiteral("PTZMoveStop"), QString()); });
    }
    QPushButton* home = padButton(QStringLiteral("●"), tr("홈 위치로"));
    home->setObjectName(QStringLiteral("PTZHome"));
    padGrid->addWidget(home, 1, 1);
    connect(home, &QPushButton::clicked, this, [this] { call(QStringLiteral("PTZHome"), QString()); });
    padGrid->setColumnMinimumWidth(3, 24);
    padGrid->addWidget(new QLabel(tr("줌:"), pad_), 0, 4);
    zoomSpeed_ = new QSlider(Qt::Vertical, pad_);
    zoomSpeed_->setObjectName(QStringLiteral("zoomSpeed"));
    zoomSpeed_->setRange(0, 100);
    zoomSpeed_->setTickPosition(QSlider::TicksBothSides);
    zoomSpeed_->setToolTip(tr("줌 속도"));
    // This helper captures by reference and is used only within the constructor. The functions it
    // connects outlive it, so they take this and the name by value.
    const auto zoomButton = [&](const QString& text, const QString& tip, const char* function, int row) {
        QPushButton* button = padButton(text, tip);
        const QString name = QString::fromLatin1(function);
        button->setObjectName(name);
        padGrid->addWidget(button, row, 4);
        connect(button, &QPushButton::pressed, this, [this, name] { call(name, speedText(zoomSpeed_)); });
        // Zooming has a stop function of its own; PTZMoveStop is sent by the arrows alone.
        connect(button, &QPushButton::released, this, [this] { call(QStringLiteral("PTZZoomStop"), QString()); });
    };
    zoomButton(QStringLiteral("+"), tr("줌 인"), "PTZZoomIn", 1);
    zoomButton(QStringLiteral("−"), tr("줌 아웃"), "PTZZoomOut", 2);
    padGrid->addWidget(zoomSpeed_, 0, 5, 3, 1);
    grid->addWidget(pad_, 3, 1, 1, 3, Qt::AlignLeft);

    speed_ = new QSlider(Qt::Horizontal, this);
    speed_->setObjectName(QStringLiteral("speed"));
    speed_->setRange(0, 100);
    speed_->setTickPosition(QSlider::TicksBelow);
    speed_->setFixedWidth(150);
    grid->addWidget(label(tr("속도")), 4, 0);
    grid->addWidget(speed_, 4, 1, 1, 2, Qt::AlignLeft);

    create_ = new QPushButton(tr("이 위치에 입력 만들기"), this);
    create_->setObjectName(QStringLiteral("create"));
    update_ = new QPushButton(this);
    update_->setObjectName(QStringLiteral("update"));
    grid->addWidget(create_, 5, 1, 1, 2);
    grid->addWidget(update_, 5, 3);

    previewImage_ = new QCheckBox(tr("입력 미리보기에 항상 미리보기 이미지 표시"), this);
    previewImage_->setObjectName(QStringLiteral("previewImage"));
    grid->addWidget(previewImage_, 6, 3, 1, 2, Qt::AlignRight);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(7, 1);

    // Connected after the types were added, so filling the list above sends no device.
    connect(device_, &QComboBox::currentIndexChanged, this, [this] {
        sendProperty(QStringLiteral("PtzDevice"), device_->currentData().toString());
    });
    // editingFinished comes on Enter or when the field loses focus, so a half-typed address is not
    // sent at each key.
    connect(address_, &QLineEdit::editingFinished, this, [this] {
        sendProperty(QStringLiteral("PtzAddress"), address_->text().trimmed());
    });
    // The speed is stored once, when the handle is let go, and not at each step of a drag. The
    // setValue() calls in refresh() do not raise this signal.
    connect(speed_, &QSlider::sliderReleased, this, [this] { sendProperty(QStringLiteral("PtzSpeed"), speedText(speed_)); });
    connect(zoomSpeed_, &QSlider::sliderReleased, this, [this] {
        sendProperty(QStringLiteral("PtzZoomSpeed"), speedText(zoomSpeed_));
    });
    // toggled is also raised by setChecked() in refresh(), so this connection relies on loading_
    // to send only what the user changes.
    connect(previewImage_, &QCheckBox::toggled, this, [this](bool on) {
        sendProperty(QStringLiteral("PtzAlwaysShowPreviewImage"), on ? QStringLiteral("True") : QStringLiteral("False"));
    });
    connect(connect_, &QPushButton::clicked, this, &PtzTab::connectCamera);
    connect(create_, &QPushButton::clicked, this, [this] { call(QStringLiteral("PTZCreateVirtualInput"), QString()); });
    connect(update_, &QPushButton::clicked, this, [this] { call(QStringLiteral("PTZUpdateVirtualInput"), QString()); });
    connect(&engine_, &Engine::inputsChanged, this, &PtzTab::refresh);
    refresh();
}

PtzTab::~PtzTab() = default;

void PtzTab::refresh()
{
    const InputItem* item = engine_.input(key_);
    if (!item)
        return;
    loading_ = true;
    // A virtual input works with the camera of another input. Its device, address and connection
    // cannot be changed here, while the pad and the create button stay usable.
    const bool isVirtual = !item->ptzVirtualOf.isNull();
    const bool none = item->ptzDevice == QLatin1String("None");
    const QString protocol = control::ptz::protocolOf(item->ptzDevice);
    device_->setCurrentIndex(std::max(0, device_->findData(item->ptzDevice)));
    device_->setEnabled(!isVirtual);
    // A refresh can come from a change elsewhere in the engine; while the user is typing here, the
    // stored address must not overwrite the text.
    if (!address_->hasFocus())
        address_->setText(item->ptzAddress);
    const bool web = protocol == QLatin1String("sony-cgi") || protocol == QLatin1String("panasonic");
    addressLabel_->setText(web ? tr("웹 주소") : tr("IP 주소"));
    // The address row is hidden where it has no use: for a virtual input, for the type None and
    // for the "test" protocol.
    const bool addressShown = !isVirtual && !none && protocol != QLatin1String("test");
    addressLabel_->setVisible(addressShown);
    address_->setVisible(addressShown);
    connect_->setEnabled(!isVirtual && !none);
    pad_->setEnabled(!none);
    create_->setEnabled(!none);
    speed_->setValue(sliderPosition(item->ptzSpeed));
    zoomSpeed_->setValue(sliderPosition(item->ptzZoomSpeed));
    // When the stored flag differs from the box this raises toggled, so it has to stay before
    // loading_ is cleared.
    previewImage_->setChecked(item->ptzAlwaysShowPreviewImage);
    update_->setVisible(isVirtual);
    update_->setText(tr("입력 %1 업데이트").arg(engine_.numberOf(key_)));
    // Only a virtual input gets a status text here. For others the label keeps the last message
    // from call() or connectCamera(), which a refresh would otherwise wipe before it is read.
    if (isVirtual)
        status_->setText(tr("PTZ 가상 입력 (카메라: 입력 %1)").arg(engine_.numberOf(item->ptzVirtualOf)));
    loading_ = false;
}

void PtzTab::call(const QString& function, const QString& value)
{
    // The move and zoom buttons pass a speed as text, such as "0.35"; stop, home and the virtual
    // input functions pass an empty value.
    const FunctionResult result = callFunction(engine_, function, keyText(key_), value);
    if (!result.ok)
        status_->setText(result.message);
}

void PtzTab::sendProperty(const QString& name, const QString& value)
{
    // The same form as on the tally page, such as "PtzSpeed,0.5", and the same silence while
    // refresh() loads the widgets.
    if (!loading_)
        callFunction(engine_, QStringLiteral("SetInputControlProperty"), keyText(key_), name + QLatin1Char(',') + value);
}

void PtzTab::connectCamera()
{
    // Connecting goes straight to the PTZ manager and not through a named function. Without a hub
    // a failure is made up here, so the label gives a reason in that case too.
    control::ControlHub* hub = control::ControlHub::instance();
    const FunctionResult result = hub ? hub->ptzManager().connectInput(key_)
                                      : FunctionResult::failure(tr("PTZ 제어를 쓸 수 없습니다."));
    status_->setText(result.ok ? tr("연결됨") : result.message);
}

} // namespace tolv::ui

#include "moc_devicetabs.cpp"
