// The registered device page of the remote source form, the devices page of
// the settings window and the registration notice.
#include "ui/remote/devicepage.h"

#include "call/area/callchoices.h"
#include "call/callservice.h"
#include "call/devicedirectory.h"
#include "call/relayclient.h"
#include "engine/engine.h"
#include "engine/model/callsettings.h"
#include "engine/model/inputitem.h"
#include "i18n/languages.h"
#include "platform/textcut.h"
#include "ui/remote/remotewidgets.h"
#include "ui/remote/remoteui.h"
#include "ui/theme/theme.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextDocument>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

// Tile size in logical pixels, a 16:9 picture (224 / 126 = 1.78). tilePixmap() draws at fixed
// coordinates that assume this size: the bottom band starts at 102 and is 24 high, which ends at
// 126, and the battery badge ends at 216, 8 short of the right edge. Changing either constant
// means reworking those numbers.
constexpr int kTileW = 224;
constexpr int kTileH = 126;
// Length limit for the device name that addInputValue() writes into the input value.
constexpr int kMaxName = 40;

// Set by devicesui::install() and empty until then. As a QPointer it turns null when the engine is
// destroyed, so each use tests it first.
QPointer<Engine> g_engine;

// The context string is part of the lookup key. When the loaded translations have no entry for the
// context and text together, translate() returns the Korean source text, so changing either one
// silently drops its translation.
QString tru(const char* text)
{
    return QCoreApplication::translate("DevicesUi", text);
}

QString trp(const char* text)
{
    return QCoreApplication::translate("tolv::ui::DevicePage", text);
}

QString trs(const char* text)
{
    return QCoreApplication::translate("tolv::ui::DevicesSettingsPage", text);
}

// The call service's own directory, else the process's; null when neither.
call::DeviceDirectory* lookupDirectory()
{
    // An existing service decides the result alone: if its directory is null, null is returned and
    // the process-wide directory is not tried.
    if (const call::CallService* service = call::CallService::instance())
        return service->deviceDirectory();
    return call::DeviceDirectory::instance();
}

// The relay client of the call service; null without a service.
const call::RelayClient* serviceRelay()
{
    const call::CallService* service = call::CallService::instance();
    return service ? service->relayClient() : nullptr;
}

// Tool tips render text that looks like markup; device and app names come
// from outside, so every tip is turned into escaped rich text that shows
// exactly the plain text.
QString plainTip(const QString& text)
{
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

// Plain text keeps names and server messages from being rendered as markup; word wrap lets the
// long notes fit the page width.
QLabel* plainLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Any kind other than the two named here gets the camera brand, the same fallback that
// normalKind() uses.
QString deviceAppName(const QString& kind)
{
    if (kind == QLatin1String("screen"))
        return tru("%1 화면 보내기").arg(QCoreApplication::applicationName());
    if (kind == QLatin1String("phonescreen"))
        return call::captureBrand();
    return call::cameraBrand();
}

// An empty result means the screen can be chosen. Offline is tested first, so a PC that is
// switched off gets that reason whatever its last known reach. A reach that is neither local nor
// external counts as still being checked and also blocks the choice. The kind is not tested here:
// callers apply this to screens only, because phones may be chosen while offline or external.
QString screenUnavailableText(const call::DeviceInfo& device)
{
    if (!device.online)
        return tru("그 PC의 '%1'가 꺼져 있습니다. 켜면 여기서 고를 수 있습니다.").arg(deviceAppName(device.kind));
    if (device.reach == call::DeviceReach::Local)
        return QString();
    if (device.reach == call::DeviceReach::External)
        return tru("같은 네트워크에서만 됩니다 (인터넷 너머는 곧 지원)");
    return tru("같은 네트워크에 있는지 확인하는 중입니다.");
}

// Gives text only while the relay is online and was authorised with the operator key; a missing
// service, a missing relay or any other state gives an empty string. Both pages use it as the last
// choice for their status line, after more specific messages.
QString operatorKeyNote()
{
    const call::RelayClient* relay = serviceRelay();
    if (!relay || relay->state() != call::RelayClient::Online || relay->authMode() != QLatin1String("operator"))
        return QString();
    return tru("운영자 키로 중계 서버에 연결되어 있어 계정의 기기가 보이지 않습니다. 설정 > 영상 통화 > 고급의 운영자 "
               "키를 비우면 로그인한 계정으로 연결됩니다.");
}

// An empty text hides the label, so that it leaves no gap in the layout.
void setStatus(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

// Reduces an unknown or empty kind to "camera", so that kind_ holds one of three values and the
// final else branches of the page really mean the camera.
QString normalKind(const QString& kind)
{
    if (kind == QLatin1String("screen") || kind == QLatin1String("phonescreen"))
        return kind;
    return QStringLiteral("camera");
}

} // namespace

// ---- the registered device page --------------------------------------------

DevicePage::DevicePage(const QString& kind, QWidget* parent)
    : QWidget(parent)
    , kind_(normalKind(kind))
    , directory_(lookupDirectory())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    intro_ = plainLabel(this);
    const QString app = deviceAppName(kind_);
    if (kind_ == QLatin1String("screen"))
        intro_->setText(trp("다른 PC의 '%1'에서 이 계정의 기기 PIN을 한 번 넣으면, 앱이 켜져 있는 동안 그 PC가 여기에 "
                            "나타납니다. 같은 네트워크(로컬)의 PC를 고르고 [확인]을 누르면 그 PC가 바로 보내기 "
                            "시작합니다 (OMT, 고화질).")
                            .arg(app));
    else if (kind_ == QLatin1String("phonescreen"))
        intro_->setText(trp("휴대폰의 %1 앱에서 이 계정의 기기 PIN을 한 번 넣으면, 앱이 열려 있는 동안 그 휴대폰이 "
                            "여기에 나타납니다. 고르고 [확인]을 누르면 휴대폰이 화면 녹화 허용을 묻고, 허용하면 바로 "
                            "송출합니다.")
                            .arg(app));
    else
        intro_->setText(trp("휴대폰의 %1 앱에서 이 계정의 기기 PIN을 한 번 넣으면, 앱이 열려 있는 동안 그 휴대폰이 "
                            "여기에 나타납니다. 고르고 [확인]을 누르면 휴대폰이 바로 송출합니다.")
                            .arg(app));
    layout->addWidget(intro_);

    pin_ = plainLabel(this);
    pin_->setObjectName(QStringLiteral("devicePagePin"));
    pin_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pin_->setFont(theme::uiFont(12, true));
    layout->addWidget(pin_);

    grid_ = new QListWidget(this);
    grid_->setObjectName(QStringLiteral("deviceGrid"));
    grid_->setViewMode(QListView::IconMode);
    grid_->setIconSize(QSize(kTileW, kTileH));
    // Each cell leaves 44 pixels below the 126 pixel picture for the device name, and 22 pixels of
    // width around it.
    grid_->setGridSize(QSize(246, 170));
    grid_->setResizeMode(QListView::Adjust);
    grid_->setMovement(QListView::Static);
    // The view may measure one item and reuse the result for the others; this holds because
    // tilePixmap() returns the same size for every device.
    grid_->setUniformItemSizes(true);
    grid_->setWordWrap(true);
    grid_->setMinimumHeight(186);
    layout->addWidget(grid_, 1);

    empty_ = new QLabel(this);
    empty_->setObjectName(QStringLiteral("devicePageEmpty"));
    empty_->setWordWrap(true);
    empty_->setStyleSheet(QStringLiteral("color: #5d646c;"));
    // The text for screens contains a download link, so this label must render rich text. Whatever
    // rebuild() inserts into it therefore has to be HTML-escaped. The text for the phone kinds
    // stays plain and needs no escaping.
    if (kind_ == QLatin1String("screen")) {
        empty_->setTextFormat(Qt::RichText);
        empty_->setOpenExternalLinks(true);
    } else {
        empty_->setTextFormat(Qt::PlainText);
    }
    layout->addWidget(empty_);

    note_ = plainLabel(this);
    note_->setObjectName(QStringLiteral("devicePageNote"));
    note_->setStyleSheet(QStringLiteral("color: #3a7bd5;"));
    note_->hide();
    layout->addWidget(note_);

    status_ = plainLabel(this);
    status_->setStyleSheet(QStringLiteral("color: #b26a00;"));
    layout->addWidget(status_);

    connect(grid_, &QListWidget::itemSelectionChanged, this, &DevicePage::changed);
    // A double click also arrives for tiles that rebuild() made unselectable. Without the flag
    // test such a tile would confirm the form with no device chosen.
    connect(grid_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item && (item->flags() & Qt::ItemIsSelectable))
            emit activated();
    });
    if (directory_) {
        connect(directory_, &call::DeviceDirectory::changed, this, &DevicePage::rebuild);
        connect(directory_, &call::DeviceDirectory::previewChanged, this, &DevicePage::updatePreview);
    }
    // Inputs decide which tiles count as already used, so a change of inputs needs a full rebuild.
    // The connection is made only if devicesui::install() has run before the page is created.
    if (g_engine)
        connect(g_engine, &Engine::inputsChanged, this, &DevicePage::rebuild);
    // This first rebuild() emits changed() before the creator of the page can connect to it, so
    // the creator has to read the initial selection itself.
    rebuild();
}

// A page destroyed while visible still has its watch registered. hideEvent() of this class can't
// be reached from the base class destructor, so the watch is ended here.
DevicePage::~DevicePage()
{
    stopWatching();
}

// The directory is watched only while the page is shown. watching_ pairs each watch(true) with one
// watch(false), even when show events repeat without a hide in between.
void DevicePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!directory_ || watching_)
        return;
    watching_ = true;
    directory_->watch(this, true);
    // Asks for the list only if none has been loaded and no request is under way; otherwise the
    // known list is already on the tiles or the running request will bring it.
    if (directory_ && !directory_->loaded() && directory_->pendingRequests == 0)
        directory_->refresh();
}

void DevicePage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    stopWatching();
}

// Called from both hideEvent() and the destructor; the flag makes the second call do nothing.
void DevicePage::stopWatching()
{
    if (!watching_)
        return;
    watching_ = false;
    if (directory_)
        directory_->watch(this, false);
}

// Returns the id stored in the selected tile, or an empty string when no tile is selected.
QString DevicePage::selectedDevice() const
{
    const QList<QListWidgetItem*> selected = grid_->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->data(Qt::UserRole).toString();
}

// Finds the tile by the stored id, not by the shown name, since two devices can share a name. An
// id without a tile changes nothing, so a caller that needs certainty should read selectedDevice()
// afterwards.
void DevicePage::selectDevice(const QString& id)
{
    for (int i = 0; i < grid_->count(); ++i) {
        QListWidgetItem* item = grid_->item(i);
        if (item->data(Qt::UserRole).toString() == id)
            item->setSelected(true);
    }
}

// Returns the number of the first input that uses the device, counted from 1 as the user sees it:
// a match at index 2 gives "3". An empty string means the device is free. The type is tested
// together with the id because OMT inputs and video calls keep the device id in different fields.
QString DevicePage::boundInput(const QString& id) const
{
    // An empty id must stop here, or it would match every OMT or call input that has no device
    // set.
    if (!g_engine || id.isEmpty())
        return QString();
    const QList<InputItem>& inputs = g_engine->state().inputs;
    for (int i = 0; i < inputs.size(); ++i) {
        const InputItem& input = inputs.at(i);
        if ((input.type == InputType::OMT && input.omtDevice == id)
            || (input.type == InputType::VideoCall && input.call.remoteDevice == id))
            return QString::number(i + 1);
    }
    return QString();
}

// Refills the whole grid from the directory and carries the selection over by device id. It runs
// on each directory or input change, so nothing outside may keep a pointer to a grid item.
void DevicePage::rebuild()
{
    const QString remembered = selectedDevice();
    // Clearing and refilling would fire itemSelectionChanged several times with a half-filled
    // grid. The signals are held back and one changed() is emitted at the end instead.
    const bool blocked = grid_->blockSignals(true);
    grid_->clear();
    const QList<call::DeviceInfo> list = directory_ ? directory_->devices(kind_) : QList<call::DeviceInfo>();
    const bool screen = kind_ == QLatin1String("screen");
    // Stays true for phones and while the relay is missing or not online. Only an online relay
    // that reports no support for device OMT makes the screens unselectable.
    bool relayServes = true;
    const call::RelayClient* relay = serviceRelay();
    if (screen && relay && relay->state() == call::RelayClient::Online)
        relayServes = relay->deviceOmt();
    const qreal ratio = devicePixelRatioF();
    bool anyExternal = false;
    for (const call::DeviceInfo& device : list) {
        const QString bound = boundInput(device.id);
        auto* item = new QListWidgetItem(QIcon(tilePixmap(device, bound, ratio)), device.name);
        // The tile carries what addInputValue() needs: the id, the name and the OMT source name
        // under three consecutive roles. Both methods must agree on these offsets.
        item->setData(Qt::UserRole, device.id);
        item->setData(Qt::UserRole + 1, device.name);
        item->setData(Qt::UserRole + 2, device.omtName);
        // A phone shows the app name it reported, if any; a screen always shows the name from
        // deviceAppName(). Both values go into one arg() call, so a "%1" inside a device name is
        // not replaced in turn.
        QString tip = QStringLiteral("%1 · %2").arg(device.name, !device.app.isEmpty() && !screen
                                                                     ? device.app
                                                                     : deviceAppName(device.kind));
        // Left empty for a screen that is already an input, so that the tip gives the input number
        // and not a network reason.
        const QString unavailable = screen && bound.isEmpty() ? screenUnavailableText(device) : QString();
        QString more;
        // The order sets the priority of the reasons. For an unbound screen the second branch
        // already covers offline, external and unchecked devices, so the offline branch below is
        // reached by phones only.
        if (!bound.isEmpty())
            more = trp("이미 입력 %1입니다.").arg(bound);
        else if (!unavailable.isEmpty())
            more = unavailable;
        else if (!device.online)
            more = trp("앱이 열려 있지 않습니다. 입력을 만들어 두면 앱을 열 때 바로 송출합니다.");
        else if (device.reach == call::DeviceReach::Local && screen)
            more = trp("로컬: 이 컴퓨터와 같은 네트워크에 있습니다. 화면은 그 PC에서 바로 옵니다 (OMT).");
        else if (device.reach == call::DeviceReach::External)
            more = trp("외부: 다른 네트워크에 있습니다. 영상은 인터넷(중계 서버)을 거칩니다.");
        else if (device.reach == call::DeviceReach::Local)
            more = trp("로컬: 이 컴퓨터와 같은 네트워크에서 직접 연결됩니다.");
        if (!more.isEmpty())
            tip += QLatin1Char('\n') + more;
        item->setToolTip(plainTip(tip));
        // An offline phone remains choosable, because unavailable is filled for screens only. A
        // device that is already an input is never choosable, which prevents a second input for
        // the same device.
        const bool choosable = bound.isEmpty() && unavailable.isEmpty() && relayServes;
        if (!choosable)
            item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
        // The item must be in the list before setSelected(), which has no effect on an item that
        // belongs to no view. A remembered device that has vanished or is no longer choosable
        // simply loses its selection.
        grid_->addItem(item);
        if (choosable && device.id == remembered)
            item->setSelected(true);
        // Raises the note below the grid only for a PC that is running and free but in another
        // network; for an offline PC its tile and tip already say why it can't be used.
        if (screen && bound.isEmpty() && device.online && device.reach == call::DeviceReach::External)
            anyExternal = true;
    }
    note_->setText(anyExternal ? tru("같은 네트워크에서만 됩니다 (인터넷 너머는 곧 지원)") : QString());
    note_->setVisible(anyExternal);

    const QString pin = directory_ ? directory_->pin : QString();
    pin_->setText(pin.isEmpty() ? QString() : trp("기기 PIN: %1").arg(call::displayDevicePin(pin)));
    pin_->setVisible(!pin.isEmpty());

    if (screen) {
        // Escaped because this label renders rich text; an application name with "&" or "<" would
        // otherwise break the markup.
        const QString app = deviceAppName(kind_).toHtmlEscaped();
        empty_->setText(trp("아직 이 계정에 연결된 PC가 없습니다. 보낼 PC에 <a href=\"%1\">'%2'</a>를 설치하고, 그 앱의 "
                            "[내 ZEVO에 연결]에 위의 기기 PIN을 넣으세요. PIN은 설정 > 내 기기에도 있습니다.")
                            .arg(remoteui::senderDownloadUrl().toHtmlEscaped(), app));
    } else {
        empty_->setText(trp("아직 이 계정에 연결된 기기가 없습니다. 휴대폰에 %1 앱을 설치하고 [내 ZEVO에 연결]에서 위의 "
                            "기기 PIN을 넣으세요. PIN은 설정 > 내 기기에도 있습니다.")
                            .arg(deviceAppName(kind_)));
    }
    empty_->setVisible(list.isEmpty());

    // Shows one message, the most basic obstacle first: no directory, then the account's message,
    // then a relay that is not online, then missing relay support for screens. The operator key
    // note comes last because it only applies once the relay is online.
    QString status;
    if (!directory_)
        status = tru("통화 서버 없음");
    else if (!directory_->accountMessage.isEmpty())
        status = directory_->accountMessage;
    else if (relay && relay->state() != call::RelayClient::Online)
        status = relay->statusText();
    else if (screen && !relayServes)
        status = trp("중계 서버가 아직 PC의 [내 기기]를 지원하지 않습니다. 서버를 업데이트하면 고를 수 있습니다.");
    else
        status = operatorKeyNote();
    setStatus(status_, status);

    // Restores the earlier blocking state instead of plain false, so that a caller who had blocked
    // the grid finds it still blocked. changed() belongs to the page, not to the grid, and is
    // emitted even if the selection stayed the same.
    grid_->blockSignals(blocked);
    emit changed();
}

// Replaces just the picture of the matching tile. Unlike rebuild() it leaves selection, flags and
// tool tips alone and emits no changed(), so frequent previews don't disturb the user's choice.
void DevicePage::updatePreview(const QString& id)
{
    if (!directory_)
        return;
    for (int i = 0; i < grid_->count(); ++i) {
        QListWidgetItem* item = grid_->item(i);
        if (item->data(Qt::UserRole).toString() != id)
            continue;
        item->setIcon(QIcon(tilePixmap(directory_->device(id), boundInput(id), devicePixelRatioF())));
    }
}

// Builds the text that describes the new input, with fields separated by "|". An empty result
// means that nothing valid is chosen: no selection, a malformed id, a device that already is an
// input, or a screen that can't be reached.
QString DevicePage::addInputValue() const
{
    const QList<QListWidgetItem*> selected = grid_->selectedItems();
    if (selected.isEmpty())
        return QString();
    const QListWidgetItem* item = selected.first();
    const QString id = item->data(Qt::UserRole).toString();
    if (!call::validDeviceId(id) || !boundInput(id).isEmpty())
        return QString();
    // Cut before the separators go, so that the name never exceeds 40.
    QString name = platform::cutShownText(item->data(Qt::UserRole + 1).toString().simplified(), kMaxName);
    // A "|" inside the name would end the field early and let the rest be read as further fields.
    name.remove(QLatin1Char('|'));
    if (kind_ != QLatin1String("screen")) {
        // The fourth argument lands right after the network field. A camera gives
        // "RemoteCamera|Network=Auto|Quality=1080p|Device=...|DeviceName=...", while a phone
        // screen gets no quality field:
        // "RemotePhoneScreen|Network=Auto|Device=...|DeviceName=...".
        const bool phone = kind_ == QLatin1String("phonescreen");
        return QStringLiteral("%1|Network=Auto%4|Device=%2|DeviceName=%3")
            .arg(phone ? QStringLiteral("RemotePhoneScreen") : QStringLiteral("RemoteCamera"), id, name,
                 phone ? QString() : QStringLiteral("|Quality=1080p"));
    }
    // Asks the directory again instead of relying on the tile, so the answer reflects the state of
    // the PC at this moment.
    if (directory_ && !screenUnavailableText(directory_->device(id)).isEmpty())
        return QString();
    QString source = item->data(Qt::UserRole + 2).toString();
    // A source name is used only if it ends with ")" and holds no separator. "PC (Cam)" gives
    // "OMT|PC (Cam)|Device=...", while "PC" is dropped and gives "OMT|Device=...", which leaves
    // the device id as the only reference to the source.
    if (source.contains(QLatin1Char('|')) || !source.endsWith(QLatin1Char(')')))
        source.clear();
    return QStringLiteral("OMT|%1Device=%2|DeviceName=%3|Quality=Medium")
        .arg(source.isEmpty() ? QString() : source + QLatin1Char('|'), id, name);
}

// Paints one tile in layers: preview or placeholder, reach badge, battery badge, bottom band, and
// the dimming last so that it covers the others. bound is the input number from boundInput(),
// empty for a free device.
QPixmap DevicePage::tilePixmap(const call::DeviceInfo& device, const QString& bound, double ratio)
{
    // The pixmap is sized in device pixels, while setDevicePixelRatio() lets the painter keep
    // using 224 x 126 coordinates. A ratio of 1.5 gives 336 x 189 real pixels, which stays sharp
    // on a scaled display.
    QPixmap pixmap(qRound(kTileW * ratio), qRound(kTileH * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF tile(0, 0, kTileW, kTileH);
    QPainterPath rounded;
    rounded.addRoundedRect(tile, 8, 8);
    const QColor accent(0x71, 0x32, 0xf5);

    p.setClipPath(rounded);
    if (!device.previewImage.isNull()) {
        // The preview is scaled until it covers the tile and the surplus is cut equally on both
        // sides. At ratio 1 a 640 x 480 picture becomes 224 x 168, and 21 rows go at the top and
        // 21 at the bottom. The source rectangle counts in device pixels, unlike the target.
        const QImage scaled = device.previewImage.scaled(pixmap.size(), Qt::KeepAspectRatioByExpanding,
                                                         Qt::SmoothTransformation);
        const QRect source((scaled.width() - pixmap.width()) / 2, (scaled.height() - pixmap.height()) / 2,
                           pixmap.width(), pixmap.height());
        p.drawImage(tile, scaled, source);
    } else {
        QLinearGradient ground(tile.topLeft(), tile.bottomRight());
        ground.setColorAt(0, QColor(0x2b, 0x31, 0x39));
        ground.setColorAt(1, QColor(0x14, 0x17, 0x1c));
        p.fillRect(tile, ground);
        p.setPen(QPen(accent, 3));
        p.setBrush(Qt::NoBrush);
        QColor inner = accent;
        inner.setAlpha(70);
        if (device.kind == QLatin1String("screen")) {
            p.drawRoundedRect(QRectF(70, 24, 84, 54), 5, 5);
            p.fillRect(QRectF(76, 30, 72, 42), inner);
            p.drawLine(QPointF(112, 78), QPointF(112, 86));
            p.drawLine(QPointF(96, 88), QPointF(128, 88));
        } else {
            p.drawRoundedRect(QRectF(92, 22, 40, 70), 7, 7);
            if (device.kind == QLatin1String("camera"))
                p.drawEllipse(QRectF(103, 48, 18, 18));
            else
                p.fillRect(QRectF(98, 31, 28, 52), inner);
        }
        p.setPen(QColor(0xae, 0xb6, 0xbf));
        p.setFont(theme::uiFont(9, false));
        p.drawText(QRectF(0, 96, kTileW, 22), Qt::AlignCenter, deviceAppName(device.kind));
    }
    // The clip is lifted for the badges, which lie inside the tile, and set again below for the
    // band, whose lower corners must follow the rounded shape.
    p.setClipping(false);

    // The reach badge.
    const QString reach = devicesui::reachLabel(device);
    const QFont badgeFont = theme::uiFont(9, true);
    p.setFont(badgeFont);
    const QRectF badge(8, 8, QFontMetrics(badgeFont).horizontalAdvance(reach) + 14, 20);
    // This first colour remains for a device that is online but whose reach is not yet known. The
    // tests run in the same order as those in reachLabel(), so that colour and text agree.
    QColor fill(0x6c, 0x5a, 0x22);
    if (!device.online)
        fill = QColor(0x5d, 0x64, 0x6c);
    else if (device.reach == call::DeviceReach::Local)
        fill = QColor(0x1f, 0xb3, 0x5a);
    else if (device.reach == call::DeviceReach::External)
        fill = QColor(0x3a, 0x7b, 0xd5);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(badge, 10, 10);
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, reach);

    // The battery badge.
    if (device.online && device.battery >= 0) {
        const QString level = QStringLiteral("%1%").arg(device.battery);
        // The 34 extra pixels hold the 8 pixel margin, the 16 pixel battery symbol, the gap of 4
        // before the text and the space after it. The badge grows to the left because its right
        // edge is fixed at 216.
        const qreal width = QFontMetrics(badgeFont).horizontalAdvance(level) + 34;
        const QRectF box(216 - width, 8, width, 20);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 150));
        p.drawRoundedRect(box, 10, 10);
        const QRectF outline(box.x() + 8, box.y() + 6, 16, 8);
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(outline);
        // Charging wins over the level. Otherwise 20 percent and more is green, and 19 or less is
        // red.
        const QColor level19 = device.charging ? QColor(0x4f, 0xc3, 0xf7)
                               : device.battery > 19 ? QColor(0x1f, 0xb3, 0x5a)
                                                     : QColor(0xe5, 0x24, 0x2b);
        // The inside of the outline is 14 pixels wide, so a level of 50 fills 7 of them.
        p.fillRect(QRectF(outline.x() + 1, outline.y() + 1, 14.0 * device.battery / 100, 6), level19);
        p.setPen(Qt::white);
        p.drawText(QRectF(outline.right() + 4, box.y(), box.right() - 4 - (outline.right() + 4), box.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, level);
    }

    // The bottom band.
    QString band;
    QColor bandFill(0, 0, 0, 170);
    // Live sending comes before the input number, so a device that is both shows the red live
    // band. The online test keeps an outdated "live" from showing for a device that has gone. A
    // free, idle, online device gets no band.
    if (device.online && device.sending == QLatin1String("live")) {
        band = tru("● 송출 중");
        bandFill = QColor(0xc8, 0x22, 0x2b);
    } else if (!bound.isEmpty()) {
        band = tru("입력 %1").arg(bound);
    } else if (!device.online) {
        band = tru("앱이 닫혀 있음");
    }
    if (!band.isEmpty()) {
        p.setClipPath(rounded);
        p.fillRect(QRectF(0, 102, kTileW, 24), bandFill);
        p.setPen(Qt::white);
        p.setFont(badgeFont);
        p.drawText(QRectF(8, 102, 208, 24), Qt::AlignLeft | Qt::AlignVCenter, band);
        p.setClipping(false);
    }

    // Dimming of what cannot be used now.
    const bool externalScreen = device.kind == QLatin1String("screen") && bound.isEmpty()
                                && device.reach == call::DeviceReach::External;
    if (!device.online || externalScreen) {
        p.setPen(Qt::NoPen);
        // A running but unreachable PC is covered more strongly (130) than an offline device (90).
        p.setBrush(QColor(0x0b, 0x0d, 0x10, device.online ? 130 : 90));
        p.drawPath(rounded);
    }
    return pixmap;
}

// ---- the devices settings page ---------------------------------------------

DevicesSettingsPage::DevicesSettingsPage(QWidget* parent)
    : QWidget(parent)
    , directory_(lookupDirectory())
{
    setObjectName(QStringLiteral("devicesSettings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(10);

    auto* title = new QLabel(trs("내 기기"), this);
    title->setFont(theme::uiFont(16, true));
    layout->addWidget(title);

    QLabel* intro = plainLabel(this);
    intro->setText(trs("휴대폰의 %1·%2 앱이나 다른 PC의 '%3'에서 아래 기기 PIN을 한 번 넣으면 그 기기가 이 계정의 "
                       "기기가 되고, 앱을 열 때마다 저절로 연결됩니다. 입력 추가 › %4 / %5 / %6의 [내 기기]에서 "
                       "고르면 바로 송출합니다.")
                       .arg(deviceAppName(QStringLiteral("camera")), deviceAppName(QStringLiteral("phonescreen")),
                            deviceAppName(QStringLiteral("screen")), devicesui::pickerName(0),
                            devicesui::pickerName(1), devicesui::pickerName(2)));
    layout->addWidget(intro);

    auto* pinRow = new QHBoxLayout;
    auto* pinTitle = new QLabel(trs("기기 PIN"), this);
    pinTitle->setFont(theme::uiFont(11, true));
    pinRow->addWidget(pinTitle);
    pin_ = new QLabel(this);
    pin_->setTextFormat(Qt::PlainText);
    pin_->setObjectName(QStringLiteral("devicePin"));
    pin_->setFont(theme::uiFont(26, true));
    pin_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pinRow->addWidget(pin_);
    pinRow->addSpacing(16);
    newPin_ = new QPushButton(trs("새 PIN 만들기"), this);
    newPin_->setObjectName(QStringLiteral("newPin"));
    newPin_->setMinimumHeight(28);
    // Stops the button from becoming the default button of a surrounding dialog, where pressing
    // Enter would otherwise trigger it.
    newPin_->setAutoDefault(false);
    pinRow->addWidget(newPin_);
    pinRow->addStretch(1);
    layout->addLayout(pinRow);

    QLabel* hint = plainLabel(this);
    hint->setStyleSheet(QStringLiteral("color: #5d646c;"));
    hint->setText(trs("PIN은 휴대폰을 처음 연결할 때 한 번만 씁니다. 새 PIN을 만들어도 이미 연결된 기기는 "
                      "그대로입니다. 5번 틀리면 그 주소에서는 15분 동안 연결할 수 없습니다."));
    layout->addWidget(hint);

    count_ = new QLabel(this);
    count_->setFont(theme::uiFont(11, true));
    layout->addWidget(count_);

    table_ = new QTreeWidget(this);
    table_->setObjectName(QStringLiteral("pairedDevices"));
    table_->setRootIsDecorated(false);
    table_->setHeaderLabels({trs("이름"), trs("종류"), trs("앱"), trs("상태"), trs("마지막 연결")});
    // The last column would otherwise take the spare width too; this way the name column alone
    // stretches and the other four fit their contents.
    table_->header()->setStretchLastSection(false);
    table_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < 5; ++column)
        table_->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    layout->addWidget(table_, 1);

    auto* buttons = new QHBoxLayout;
    revoke_ = new QPushButton(trs("해제"), this);
    revoke_->setObjectName(QStringLiteral("revokeDevice"));
    auto* reload = new QPushButton(trs("새로 고침"), this);
    for (QPushButton* button : {revoke_, reload}) {
        button->setAutoDefault(false);
        remoteui::sizeButton(button);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);

    status_ = plainLabel(this);
    status_->setStyleSheet(QStringLiteral("color: #b26a00;"));
    layout->addWidget(status_);

    connect(newPin_, &QPushButton::clicked, this, &DevicesSettingsPage::askNewPin);
    connect(revoke_, &QPushButton::clicked, this, &DevicesSettingsPage::askRevoke);
    connect(reload, &QPushButton::clicked, this, [this] {
        if (directory_)
            directory_->refresh();
    });
    // rebuild() blocks the signals of the table, so this handler covers selection by the user, and
    // rebuild() updates the button on its own.
    connect(table_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { revoke_->setEnabled(current != nullptr); });
    if (directory_)
        connect(directory_, &call::DeviceDirectory::changed, this, &DevicesSettingsPage::rebuild);
    rebuild();
}

// QObject would drop the connections only in its own destructor, after the members of this class
// are gone. Disconnecting here closes that gap, in which rebuild() could run on a half-destroyed
// page.
DevicesSettingsPage::~DevicesSettingsPage()
{
    // Answers that arrive while the page goes away are not its business.
    if (directory_)
        directory_->disconnect(this);
}

// Refreshes each time the page is shown, even if a list is already loaded, so that the states in
// the table are current. A request already under way is not doubled.
void DevicesSettingsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (directory_ && directory_->pendingRequests == 0)
        directory_->refresh();
}

// Combines two sources for each row: the paired record, which exists for offline devices too, and
// the live entry with the same id, which supplies the current name and state while the device is
// online.
void DevicesSettingsPage::rebuild()
{
    const QTreeWidgetItem* current = table_->currentItem();
    // The id is copied before clear() deletes the items, after which current no longer points to
    // anything valid.
    const QString remembered = current ? current->data(0, Qt::UserRole).toString() : QString();
    const bool blocked = table_->blockSignals(true);
    table_->clear();
    const QString pin = directory_ ? directory_->pin : QString();
    pin_->setText(pin.isEmpty() ? QStringLiteral("—") : call::displayDevicePin(pin));
    const QList<call::PairedDevice> paired = directory_ ? directory_->paired : QList<call::PairedDevice>();
    count_->setText(trs("연결된 기기 %1대").arg(paired.size()));
    // Dates follow the language chosen in the application, not the system's locale.
    const QLocale locale(i18n::currentBcp47());
    for (const call::PairedDevice& record : paired) {
        const call::DeviceInfo live = directory_->device(record.id);
        const bool screen = record.kind == QLatin1String("screen");
        QString state = trs("앱이 닫혀 있음");
        QString seen = QStringLiteral("—");
        if (live.online) {
            state = live.sending == QLatin1String("live") ? trs("송출 중") : trs("연결됨");
            seen = trs("지금");
        } else if (record.lastSeenAt >= 1) {
            seen = locale.toString(QDateTime::fromSecsSinceEpoch(record.lastSeenAt), QLocale::ShortFormat);
        }
        // Constructing the item with the table as parent appends it at once, so it can be made the
        // current item right below. A screen shows the name from deviceAppName() even if its
        // record names an app.
        auto* item = new QTreeWidgetItem(
            table_, {live.online ? live.name : record.name, screen ? trs("PC") : trs("휴대폰"),
                     record.app.isEmpty() || screen ? deviceAppName(record.kind) : record.app, state, seen});
        item->setData(0, Qt::UserRole, record.id);
        if (!remembered.isEmpty() && record.id == remembered)
            table_->setCurrentItem(item);
    }
    table_->blockSignals(blocked);
    // Needed because currentItemChanged was blocked during the refill. If the remembered device is
    // gone, no item is current and the button is disabled.
    revoke_->setEnabled(table_->currentItem() != nullptr);
    // A new PIN replaces the account's PIN: it needs an account that
    // answered, which a computer not signed in (a build without sign-in
    // among them) never has.
    const bool signedIn = directory_ && directory_->accountRequest && directory_->loaded();
    // Disabled while a request is running, so that a second PIN can't be asked for before the
    // first answer. The tool tip explains only the missing sign-in, not this short wait.
    newPin_->setEnabled(signedIn && directory_->pendingRequests == 0);
    newPin_->setToolTip(
        signedIn ? QString() : trs("새 PIN은 이 컴퓨터가 ZEVO 계정에 로그인해 기기 PIN을 받은 뒤에 만들 수 있습니다."));
    QString status;
    if (!directory_)
        status = trs("통화 서버 없음");
    else
        status = directory_->accountMessage.isEmpty() ? operatorKeyNote() : directory_->accountMessage;
    setStatus(status_, status);
}

// Returns true only for an explicit Yes; closing the box counts as No. exec() runs its own event
// loop, so rebuild() and other slots can run before this returns, and callers must not rely on
// table items afterwards.
bool DevicesSettingsPage::confirm(const QString& title, const QString& question)
{
    // The question may hold a device name from outside: never rich text.
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::Yes | QMessageBox::No, this);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void DevicesSettingsPage::askNewPin()
{
    if (!directory_)
        return;
    // The operands run from left to right, so directory_ is tested once more after the question
    // has been answered.
    if (confirm(trs("새 PIN 만들기"), trs("새 PIN을 만들까요? 지금 PIN으로는 더 이상 새 휴대폰을 연결할 수 없습니다. "
                                         "이미 연결된 기기는 그대로입니다."))
        && directory_)
        directory_->newPin();
}

void DevicesSettingsPage::askRevoke()
{
    const QTreeWidgetItem* current = table_->currentItem();
    if (!directory_ || !current)
        return;
    // Id and name are copied before the question. A directory change while the box is open
    // rebuilds the table and deletes the item that current points to.
    const QString id = current->data(0, Qt::UserRole).toString();
    const QString name = current->text(0);
    if (confirm(trs("기기 해제"), trs("%1을(를) 이 계정에서 해제할까요? 그 기기는 바로 끊기고, 다시 쓰려면 기기 PIN을 "
                                     "다시 넣어야 합니다.")
                                     .arg(name))
        && directory_)
        directory_->revoke(id);
}

// ---- devicesui --------------------------------------------------------------

void devicesui::install(QWidget* window, Engine& engine)
{
    // Set before the early return, so that pages can mark devices already in use even when there
    // is no window or directory. It must run before a page is created, because the page connects
    // to the engine in its constructor.
    g_engine = &engine;
    call::DeviceDirectory* directory = lookupDirectory();
    if (!window || !directory)
        return;
    QPointer<QWidget> owner(window);
    // The window is the context of the connection, so the notice stops when the window is
    // destroyed. Each call of install() adds another connection, and a second call for the same
    // window would show every notice twice.
    QObject::connect(directory, &call::DeviceDirectory::deviceRegistered, window,
                     [owner](const QString&, const QString& name) {
                         auto* box = new QMessageBox(QMessageBox::Information, tru("내 기기"), registeredText(name),
                                                     QMessageBox::Ok, owner);
                         box->setTextFormat(Qt::PlainText);
                         box->setInformativeText(
                             tru("모르는 기기라면 설정 > 내 기기에서 해제하고 새 PIN을 만드세요."));
                         // The box is shown without waiting for an answer, so no code remains to
                         // delete it; it deletes itself when closed. Several registrations can
                         // leave several boxes open side by side.
                         box->setAttribute(Qt::WA_DeleteOnClose);
                         box->setModal(false);
                         box->show();
                     });
}

// Offline hides the reach, since the last known network says nothing about a device that is off.
// An online device with undecided reach is labelled as being checked.
QString devicesui::reachLabel(const call::DeviceInfo& device)
{
    if (!device.online)
        return tru("꺼짐");
    if (device.reach == call::DeviceReach::Local)
        return tru("로컬");
    if (device.reach == call::DeviceReach::External)
        return tru("외부");
    return tru("확인 중");
}

QString devicesui::registeredText(const QString& name)
{
    return tru("새 기기가 등록되었습니다: %1").arg(name);
}

QString devicesui::pickerName(int kind)
{
    // The index is clamped, so -1 gives the first name and 7 the last. The text is translated with
    // "%1" still in it and the application name is filled in afterwards; the other order would
    // look up a text that has no translation.
    static const char* const names[] = {"%1 모바일 카메라", "%1 PC 캡처", "%1 모바일 캡처"};
    return QCoreApplication::translate("tolv::ui::InputSelectDialog", names[qBound(0, kind, 2)])
        .arg(QCoreApplication::applicationName());
}

} // namespace tolv::ui

#include "moc_devicepage.cpp"
