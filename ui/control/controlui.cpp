/*
 * Builds the tally page, the list of pages open without login and the device picker, and moves
 * their values between widgets, working copies and Settings. load fills the members and the
 * widgets that already exist; a widget built later starts from the members, so both orders show
 * the same values. Pin changes go through pins_ first, and refreshPins then redraws the table from
 * it. apply gathers the working copies into a Settings, and applyControlSettings passes the lists
 * to the control area and the settings to the hub.
 */
#include "ui/control/controlui.h"

#include "control/backends/devicebackends.h"
#include "control/controlarea.h"
#include "control/controldefs.h"
#include "control/controlhub.h"
#include "control/scriptrunner.h"
#include "engine/engine.h"
#include "livepen/model.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHostAddress>
#include <QLabel>
#include <QListWidget>
#include <QNetworkInterface>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

QString translate(const char* text)
{
    return QCoreApplication::translate("tolv::ui::ControlSettingsPages", text);
}

// The page areas that may open without login, in their fixed order.
const QStringList& noLoginKeys()
{
    static const QStringList keys{QStringLiteral("Controller"), QStringLiteral("Shortcuts"), QStringLiteral("Titles"),
                                  QStringLiteral("Tally"),      QStringLiteral("API"),       QStringLiteral("DuziVID"),
                                  QStringLiteral("Telestrator")};
    return keys;
}

QStringList splitList(const QString& text)
{
    // Empty parts are skipped, so an empty text gives an empty list instead of one empty name, and
    // "A||B" gives A and B.
    return text.split(u'|', Qt::SkipEmptyParts);
}

QLabel* heading(const QString& text)
{
    return new QLabel(QStringLiteral("<b>%1</b>").arg(text.toHtmlEscaped()));
}

} // namespace

ControlSettingsPages::ControlSettingsPages(Engine& engine, QObject* parent)
    : QObject(parent)
    , engine_(engine)
    , timer_(new QTimer(this))
{
    // Without a control area both lists start empty.
    if (const auto* area = engine_.area<control::ControlArea>()) {
        scripts_ = area->scripts();
        activators_ = area->activators();
    }
    pins_ = control::tally::defaultPins();
    // refreshScripts runs twice a second for as long as this object lives, whichever page is
    // showing.
    timer_->setInterval(500);
    connect(timer_, &QTimer::timeout, this, &ControlSettingsPages::refreshScripts);
    timer_->start();
}

// A page nobody stacked is still this object's to delete.
ControlSettingsPages::~ControlSettingsPages()
{
    for (QWidget* page :
         {tally_.data(), activatorsPage_.data(), scripting_.data(), static_cast<QWidget*>(noLogin_.data())}) {
        // The QPointers turn null when a window has already deleted its page, and a page with a
        // parent is left to that parent. Both tests are needed to avoid deleting a page twice.
        if (page && !page->parent())
            delete page;
    }
}

control::ScriptRunnerImpl* ControlSettingsPages::runner() const
{
    // Null when the engine has no runner or one of another type, so callers must test the result.
    return dynamic_cast<control::ScriptRunnerImpl*>(engine_.scriptRunner());
}

QListWidget* ControlSettingsPages::noLoginList(QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QStringLiteral("noLoginList"));
    list->setFixedSize(266, 84);
    // Built after a load, it shows what was loaded.
    const QStringList open = splitList(settings_.api.noLoginPages);
    for (const QString& key : noLoginKeys()) {
        auto* item = new QListWidgetItem(key == QLatin1String("Telestrator") ? livepen::displayName() : key, list);
        // The row's text can differ from its key, as for "Telestrator", which shows the livepen
        // display name. The key is therefore kept as user data, and load and apply read it from
        // there, never from the text.
        item->setData(Qt::UserRole, key);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(open.contains(key) ? Qt::Checked : Qt::Unchecked);
    }
    noLogin_ = list;
    return list;
}

void ControlSettingsPages::load(const Settings& settings)
{
    // The whole settings are kept because the tally page and the login list may be built later and
    // take their first values from here.
    settings_ = settings;
    midiInputs_ = settings.controllers.midiInputs;
    activatorDevices_ = settings.activators.devices;
    // address_ and radioFar_ are plain pointers that are set only when the page is built, so
    // tally_ decides whether they may be used.
    if (tally_) {
        address_->setText(webTallyAddress(engine_.settings().api.port));
        radioFar_->setChecked(settings.tally.radioFar);
    }
    pins_ = control::tally::parsePins(settings.tally.arduinoPins);
    refreshPins();
    if (noLogin_) {
        const QStringList open = splitList(settings.api.noLoginPages);
        for (int i = 0; i < noLogin_->count(); ++i) {
            QListWidgetItem* item = noLogin_->item(i);
            item->setCheckState(open.contains(item->data(Qt::UserRole).toString()) ? Qt::Checked : Qt::Unchecked);
        }
    }
}

void ControlSettingsPages::apply(Settings& settings) const
{
    settings.controllers.midiInputs = midiInputs_;
    settings.activators.devices = activatorDevices_;
    settings.controllers.gamepad = settings_.controllers.gamepad;
    // With no tally page built, the caller's radioFar value stays as it is; the login list below
    // follows the same rule.
    if (tally_)
        settings.tally.radioFar = radioFar_->isChecked();
    settings.tally.arduinoPins = control::tally::pinsToString(pins_);
    if (noLogin_) {
        QStringList open;
        for (int i = 0; i < noLogin_->count(); ++i) {
            if (noLogin_->item(i)->checkState() == Qt::Checked)
                open.append(noLogin_->item(i)->data(Qt::UserRole).toString());
        }
        // The text follows the row order, not the order loaded: "Tally|Controller" comes back as
        // "Controller|Tally". A loaded key that has no row is dropped.
        settings.api.noLoginPages = open.join(u'|');
    }
    settings.scripting.list = scriptsToJson(scripts_);
    settings.activators.list = activatorsToJson(activators_);
}

void ControlSettingsPages::openMidiSettings(QWidget* parent)
{
    // Without a hub no device counts as present, yet the picker still lists the ticked ones.
    QStringList present;
    if (control::ControlHub* hub = control::ControlHub::instance())
        present = hub->midiBackend().inputNames();
    const PickedDevices picked
        = pickDevices(parent ? parent->window() : nullptr, translate("MIDI 장치"), present, splitList(midiInputs_),
                      translate("게임 컨트롤러 단축키 사용"), settings_.controllers.gamepad);
    if (!picked.accepted)
        return;
    // Only the working copies change here; they reach a Settings when apply runs. A cancelled
    // picker returns above and leaves both untouched.
    midiInputs_ = picked.ticked.join(u'|');
    settings_.controllers.gamepad = picked.flag;
}

PickedDevices pickDevices(QWidget* parent, const QString& title, const QStringList& present, const QStringList& ticked,
                          const QString& checkText, bool flag)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("devicePicker"));
    dialog.setWindowTitle(title);
    dialog.resize(420, 320);
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget;
    list->setObjectName(QStringLiteral("devices"));
    auto addItem = [list](const QString& name, bool on) {
        auto* item = new QListWidgetItem(name, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        return item;
    };
    for (const QString& name : present)
        addItem(name, ticked.contains(name));
    // Absent devices stay listed and ticked, so pressing OK does not forget a device that is
    // merely unplugged. With A and B present and B and C ticked, the rows are A off, B on, C on,
    // and OK without a change returns B and C.
    for (const QString& name : ticked) {
        if (!present.contains(name))
            addItem(name, true)->setToolTip(QObject::tr("지금 연결되어 있지 않습니다"));
    }
    if (list->count() == 0) {
        auto* none = new QLabel(QObject::tr("MIDI 장치가 없습니다. 장치를 연결한 뒤 다시 여세요."));
        none->setObjectName(QStringLiteral("noDevices"));
        layout->addWidget(none);
    }
    layout->addWidget(list);
    QCheckBox* check = nullptr;
    if (!checkText.isEmpty()) {
        check = new QCheckBox(checkText);
        check->setObjectName(QStringLiteral("flag"));
        check->setChecked(flag);
        layout->addWidget(check);
    }
    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QObject::tr("확인"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    QPushButton* cancel = buttons->addButton(QObject::tr("취소"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    PickedDevices result;
    // exec blocks until the dialog closes. The dialog lives on the stack and owns the list through
    // its layout, so the rows can still be read below. The ticked names are collected after a
    // cancel too, so callers must check accepted first.
    result.accepted = dialog.exec() == QDialog::Accepted;
    result.flag = flag;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            result.ticked.append(list->item(i)->text());
    }
    if (result.accepted && check)
        result.flag = check->isChecked();
    return result;
}

// --- tally page -------------------------------------------------------------

QString webTallyAddress(const QList<QHostAddress>& addresses, int port)
{
    QString host = QStringLiteral("127.0.0.1");
    // The first match wins, so on a machine with several networks the order of the list decides
    // which address is shown.
    for (const QHostAddress& address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback() && !address.isLinkLocal()) {
            host = address.toString();
            break;
        }
    }
    return QStringLiteral("http://%1:%2/tally").arg(host).arg(port);
}

QString webTallyAddress(int port)
{
    return webTallyAddress(QNetworkInterface::allAddresses(), port);
}

QWidget* ControlSettingsPages::tallyPage()
{
    // tally_ turns null if the page is deleted, and the next call then builds a new one.
    if (tally_)
        return tally_;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tallyPage"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(heading(translate("웹 탈리 조명")));
    auto* note = new QLabel(
        translate("Wi-Fi로 연결한 휴대 전화·태블릿의 브라우저에서 아래 주소를 열면 즉석 탈리 조명이 됩니다."));
    note->setWordWrap(true);
    layout->addWidget(note);
    address_ = new QLabel;
    address_->setObjectName(QStringLiteral("tallyAddress"));
    address_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    address_->setStyleSheet(QStringLiteral("background: #eef0f2; padding: 3px 6px;"));
    address_->setFixedWidth(340);
    // The port of this run's HTTP API, which serves the page.
    address_->setText(webTallyAddress(engine_.settings().api.port));
    layout->addWidget(address_);
    layout->addWidget(heading(QStringLiteral("Tally Lights LLC / metaSETZ")));
    layout->addWidget(new QLabel(translate("이 USB 탈리 조명은 아직 지원하지 않습니다 (장치 통신 규격 자료 없음).")));
    layout->addWidget(heading(translate("Radio-Far 탈리 조명")));
    radioFar_ = new QCheckBox(translate("사용 (저장만 됨: 장치 통신 규격 자료 없음)"));
    radioFar_->setObjectName(QStringLiteral("radioFar"));
    radioFar_->setChecked(settings_.tally.radioFar);
    layout->addWidget(radioFar_);
    layout->addWidget(heading(translate("아두이노 탈리 조명")));
    pinTable_ = new QTableWidget(control::tally::kPinPairs, 3);
    pinTable_->setObjectName(QStringLiteral("pinTable"));
    pinTable_->setHorizontalHeaderLabels({translate("탈리 번호"), translate("미리보기 핀"), translate("활성 핀")});
    pinTable_->verticalHeader()->setVisible(false);
    pinTable_->setColumnWidth(0, 150);
    pinTable_->setColumnWidth(1, 90);
    pinTable_->setColumnWidth(2, 90);
    pinTable_->setMinimumHeight(190);
    layout->addWidget(pinTable_, 1);
    connect(pinTable_, &QTableWidget::itemChanged, this, &ControlSettingsPages::pinEdited);

    auto* buttons = new QHBoxLayout;
    auto addButton = [&](const char* name, const QString& text, auto&& action) {
        auto* button = new QPushButton(text);
        button->setObjectName(QLatin1String(name));
        // The inner lambda copies action, because the parameter is gone by the time the button is
        // clicked. Each action changes only pins_; the refresh after it brings the table into
        // line.
        connect(button, &QPushButton::clicked, this, [this, action] {
            action();
            refreshPins();
        });
        buttons->addWidget(button);
    };
    addButton("swapPins", translate("미리보기·활성 핀 바꾸기"), [this] {
        for (control::tally::PinPair& pair : pins_)
            std::swap(pair.preview, pair.active);
    });
    buttons->addStretch();
    addButton("defaultPins", translate("기본값으로 재설정"), [this] { pins_ = control::tally::defaultPins(); });
    addButton("legacyPins", translate("레거시 모드로 재설정"), [this] { pins_ = control::tally::legacyPins(); });
    layout->addLayout(buttons);
    tally_ = page;
    refreshPins();
    return page;
}

void ControlSettingsPages::refreshPins()
{
    // load calls this even when the tally page was never built; pins_ alone is then up to date,
    // and tallyPage fills the table later.
    if (!pinTable_)
        return;
    // Creating a cell or changing its text makes the table emit itemChanged, which is connected to
    // pinEdited, which calls this function again. Without the blocker a refresh would restart
    // itself halfway through the rows.
    const QSignalBlocker blocker(pinTable_);
    auto setCell = [this](int row, int column, int value) {
        QTableWidgetItem* item = pinTable_->item(row, column);
        // Cells are created on the first refresh and reused afterwards. The number column is made
        // read-only at that point.
        if (!item) {
            item = new QTableWidgetItem;
            if (column == 0)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            pinTable_->setItem(row, column, item);
        }
        item->setText(QString::number(value));
    };
    for (int row = 0; row < control::tally::kPinPairs; ++row) {
        // The table has a fixed number of rows, while pins_ may hold fewer pairs. Rows past its
        // end show a default pair, and pinEdited ignores what is typed there.
        const control::tally::PinPair pair = row < pins_.size() ? pins_[row] : control::tally::PinPair{};
        setCell(row, 0, row + 1);
        setCell(row, 1, pair.preview);
        setCell(row, 2, pair.active);
    }
}

void ControlSettingsPages::pinEdited(QTableWidgetItem* item)
{
    const int row = item->row();
    const int column = item->column();
    if (column > 0 && row < pins_.size()) {
        bool ok = false;
        const int pin = item->text().toInt(&ok);
        // Accepts whole numbers from 0 to 69. Typing "13" in column 2 of the first row sets
        // pins_[0].active to 13, while "70", "-1" or "x" leaves the pair unchanged.
        if (ok && pin >= 0 && pin <= 69)
            (column == 1 ? pins_[row].preview : pins_[row].active) = pin;
    }
    // A refused entry shows the pin it had again.
    refreshPins();
}

// --- hand-over ----------------------------------------------------------------

void applyControlSettings(Engine& engine, const QDialog& window, const Settings& settings)
{
    // The pages object is found as a direct child of the window, so it must have been created with
    // the window as its parent. If there is none, the engine keeps its lists and only the hub is
    // updated.
    if (const auto* pages = window.findChild<ControlSettingsPages*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (auto* area = engine.area<control::ControlArea>()) {
            // Replaces the engine's lists with the working copies, which began as copies of the
            // engine's own lists when the pages object was constructed.
            area->setScripts(pages->scripts());
            area->setActivators(pages->activators());
        }
    }
    if (control::ControlHub* hub = control::ControlHub::instance())
        hub->applySettings(settings);
}

} // namespace tolv::ui

#include "moc_controlui.cpp"
