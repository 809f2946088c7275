// The add-input form of a video call (CallForm) and the return-source lists
// it shares with the call input menu.
#include "call/area/callchoices.h"
#include "call/callservice.h"
#include "engine/engine.h"
#include "engine/model/audio/audiotypes.h"
#include "engine/model/callsettings.h"
#include "engine/model/inputitem.h"
#include "ui/call/callui.h"
#include "ui/kit/parts/inputform.h"
#include "ui/theme/brand.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

// Display time, in milliseconds, that the copy, copy-link and regenerate buttons pass to
// theme::confirmClick, so all three give feedback of the same length (1.6 s).
constexpr int kConfirmMs = 1600;

// Looks the text up under one fixed context, so free helpers and class methods share the same
// translation entries. Without a matching translation Qt hands back the Korean source text itself.
QString trc(const char* text)
{
    return QCoreApplication::translate("tolv::ui::CallForm", text);
}

// Spells a flag for the add-input string. These words are data rather than interface text, so they
// must not go through trc.
QString truth(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

QLabel* rightLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Creates the grid and installs it on the page. Both pages use the same 150 px minimum for the
// label column.
QGridLayout* pageGrid(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 6, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->setColumnMinimumWidth(0, 150);
    return grid;
}

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(theme::uiFont(13, true));
    return label;
}

// Two-page form behind one add-input string: page 0 hosts a call, page 1 joins one. The widgets
// hold all the state; addInputValue reads them afresh on each call, and the visible page decides
// which kind of string comes out.
class CallForm final : public InputForm {
public:
    explicit CallForm(QWidget* parent);

    QString addInputValue() const override;
    void setValue(const QString& value) override;

private:
    // The three return-feed pickers of one page. The pointers don't own anything: the boxes are
    // children of the page passed to makeReturns, and stay null until that has run.
    struct Returns {
        QComboBox* video = nullptr;
        QComboBox* bandwidth = nullptr;
        QComboBox* audio = nullptr;
    };
    QWidget* buildHostPage();
    QWidget* buildConnectPage();
    Returns makeReturns(QWidget* page, bool allowNone);
    void showMode(int mode);
    void refreshLink();

    QButtonGroup* modes_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* link_ = nullptr;
    QLabel* linkStatus_ = nullptr;
    // Each page has its own set of pickers, so a choice made while hosting doesn't alter the one
    // used for connecting.
    Returns host_;
    QCheckBox* p2p_ = nullptr;
    QCheckBox* advanced_ = nullptr;
    QWidget* advancedPanel_ = nullptr;
    QCheckBox* debug_ = nullptr;
    QCheckBox* lowLatency_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* connectPassword_ = nullptr;
    QLineEdit* name_ = nullptr;
    Returns connect_;
};

// Order matters here: both pages must be built before refreshLink runs, because it reads the
// password field and writes to the link and status widgets that buildHostPage creates.
CallForm::CallForm(QWidget* parent)
    : InputForm(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 14, 24, 14);
    layout->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->addStretch(1);
    auto* mark = new QLabel(this);
    mark->setPixmap(brand::markPixmap(48, devicePixelRatioF()));
    header->addWidget(mark);
    // The name in the page's own text colour: the add-input picker shows its
    // pages light.
    QLabel* word = brand::wordmarkLabel(trc("영상 통화"), 30, QColor(), this);
    word->setObjectName(QStringLiteral("callBrand"));
    header->addWidget(word);
    header->addStretch(1);
    layout->addLayout(header);

    auto* modeRow = new QHBoxLayout;
    modeRow->addStretch(1);
    modes_ = new QButtonGroup(this);
    modes_->setExclusive(true);
    const QString style = QStringLiteral("QPushButton { background: #2b3138; color: white; border: none; }"
                                         "QPushButton:checked { background: %1; }")
                              .arg(QStringLiteral("#7132f5"));
    // Button ids count up from 0 and double as page indexes in showMode, so the labels must stay
    // in the order in which the pages are added to the stack below.
    int id = 0;
    for (const QString& text : {trc("통화 호스트"), trc("통화에 연결")}) {
        auto* button = new QPushButton(text, this);
        button->setCheckable(true);
        button->setStyleSheet(style);
        // Sizes the button to its translated label with a floor: a 90 px text gives 116 + 16 = 132
        // px, a 150 px text gives 166 px.
        button->setFixedSize(qMax(button->fontMetrics().horizontalAdvance(text), 116) + 16, 32);
        modes_->addButton(button, id++);
        modeRow->addWidget(button);
    }
    modes_->button(0)->setChecked(true);
    modeRow->addStretch(1);
    layout->addLayout(modeRow);

    pages_ = new QStackedWidget(this);
    pages_->addWidget(buildHostPage());
    pages_->addWidget(buildConnectPage());
    layout->addWidget(pages_, 1);

    // idClicked reports user clicks only. A mode set from code through setValue switches the page
    // without emitting changed.
    connect(modes_, &QButtonGroup::idClicked, this, [this](int mode) {
        showMode(mode);
        emit changed();
    });
    refreshLink();
}

// Fills one page's pickers. Each item pairs a translated label with its raw value as item data,
// and addInputValue reads the data, so the interface language never leaks into the string. The
// lists are taken once, while the form is being built.
CallForm::Returns CallForm::makeReturns(QWidget* page, bool allowNone)
{
    Returns r;
    r.video = new QComboBox(page);
    for (const QString& value : callui::returnVideoSources(allowNone))
        r.video->addItem(callui::returnVideoLabel(value), value);
    r.bandwidth = new QComboBox(page);
    for (const call::BandwidthPreset& preset : call::bandwidthPresets())
        r.bandwidth->addItem(preset.label, preset.name);
    // One bandwidth serves every guest: a new input starts from the one in use.
    if (Engine* engine = callui::installedEngine()) {
        for (const InputItem& input : engine->state().inputs) {
            // Only call inputs with an empty remote count, and the first one found wins. If its
            // bandwidth matches no preset, findData returns -1 and qMax falls back to the first
            // preset.
            if (input.type == InputType::VideoCall && input.call.remote.isEmpty()) {
                r.bandwidth->setCurrentIndex(qMax(0, r.bandwidth->findData(input.call.bandwidth)));
                break;
            }
        }
    }
    r.audio = new QComboBox(page);
    for (const QString& value : callui::returnAudioSources(callui::installedEngine()))
        r.audio->addItem(callui::returnAudioLabel(value), value);
    for (QComboBox* box : {r.video, r.bandwidth, r.audio})
        box->setFixedWidth(220);
    // allowNone is true only for the host page, so it also picks the object names that tell the
    // two sets of boxes apart.
    r.video->setObjectName(allowNone ? QStringLiteral("hostVideo") : QStringLiteral("connectVideo"));
    r.bandwidth->setObjectName(allowNone ? QStringLiteral("hostBandwidth") : QStringLiteral("connectBandwidth"));
    r.audio->setObjectName(allowNone ? QStringLiteral("hostAudio") : QStringLiteral("connectAudio"));
    return r;
}

QWidget* CallForm::buildHostPage()
{
    auto* page = new QWidget(this);
    QGridLayout* grid = pageGrid(page);
    grid->setColumnStretch(3, 1);

    grid->addWidget(rightLabel(trc("비밀번호"), page), 0, 0);
    // Every form starts with a freshly generated password. The field is read-only, so its text
    // changes only through the regenerate button.
    password_ = new QLineEdit(call::newPassword(), page);
    password_->setObjectName(QStringLiteral("hostPassword"));
    password_->setReadOnly(true);
    password_->setFixedWidth(220);
    grid->addWidget(password_, 0, 1);
    auto* buttons = new QHBoxLayout;
    auto* copy = new QPushButton(trc("복사"), page);
    copy->setMinimumWidth(70);
    copy->setFixedHeight(28);
    auto* regenerate = new QPushButton(trc("비밀번호 다시 만들기"), page);
    regenerate->setMinimumWidth(140);
    regenerate->setFixedHeight(28);
    buttons->addWidget(copy);
    buttons->addWidget(regenerate);
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 2, 1, 2);

    auto* box = new QFrame(page);
    box->setStyleSheet(QStringLiteral("QFrame { background: #22272d; color: #e8eaed; } QLineEdit { background: "
                                      "#15191d; color: #e8eaed; border: 1px solid #3a4148; }"));
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(10, 8, 10, 8);
    auto* about = new QLabel(trc("게스트는 아래 링크를 브라우저(Chrome·Edge·Firefox·Safari)로 열고 이름을 넣어 "
                                 "참가합니다. 같은 주소에서 비밀번호를 직접 넣어도 됩니다."),
                             box);
    about->setWordWrap(true);
    boxLayout->addWidget(about);
    auto* linkRow = new QHBoxLayout;
    link_ = new QLineEdit(box);
    link_->setObjectName(QStringLiteral("hostLink"));
    link_->setReadOnly(true);
    linkRow->addWidget(link_, 1);
    auto* copyLink = new QPushButton(trc("링크 복사"), box);
    copyLink->setMinimumWidth(90);
    copyLink->setFixedHeight(28);
    copyLink->setStyleSheet(QStringLiteral("QPushButton { background: #3a4148; color: white; border: none; }"));
    linkRow->addWidget(copyLink);
    boxLayout->addLayout(linkRow);
    linkStatus_ = new QLabel(box);
    linkStatus_->setObjectName(QStringLiteral("hostLinkStatus"));
    linkStatus_->setWordWrap(true);
    linkStatus_->setStyleSheet(QStringLiteral("color: #e5b45a;"));
    boxLayout->addWidget(linkStatus_);
    grid->addWidget(box, 1, 1, 1, 3);

    grid->addWidget(heading(trc("반송 피드 (게스트에게)"), page), 2, 0, 1, 2);
    host_ = makeReturns(page, true);
    host_.video->setToolTip(
        trc("없음: 게스트에게 영상도 소리도 보내지 않습니다. 입력을 추가할 때만 고를 수 있습니다."));
    host_.bandwidth->setToolTip(trc("모든 게스트에게 같은 값이 쓰입니다."));
    host_.audio->setToolTip(trc("어떤 소스를 고르든 게스트 자신의 목소리는 빠집니다 (자동 믹스 마이너스)."));
    grid->addWidget(rightLabel(trc("비디오 소스"), page), 3, 0);
    grid->addWidget(host_.video, 3, 1);
    grid->addWidget(rightLabel(trc("비디오 대역폭"), page), 4, 0);
    grid->addWidget(host_.bandwidth, 4, 1);
    grid->addWidget(rightLabel(trc("오디오 소스"), page), 5, 0);
    grid->addWidget(host_.audio, 5, 1);

    auto* p2pRow = new QHBoxLayout;
    p2p_ = new QCheckBox(trc("직접 피어 투 피어 연결만 허용"), page);
    p2pRow->addWidget(p2p_);
    p2pRow->addSpacing(20);
    // The href is a dummy. Its only job is to make the label clickable: QLabel emits
    // linkActivated, because opening external links is off by default, and the handler shows the
    // explanation.
    auto* more = new QLabel(QStringLiteral("<a href=\"info\">%1</a>").arg(trc("추가 정보")), page);
    more->setTextFormat(Qt::RichText);
    p2pRow->addWidget(more);
    p2pRow->addStretch(1);
    grid->addLayout(p2pRow, 6, 1, 1, 3);
    connect(more, &QLabel::linkActivated, this, [this] {
        QMessageBox::information(
            this, trc("직접 피어 투 피어 연결"),
            trc("켜면 중계(TURN) 서버를 거치지 않는 직접 연결만 씁니다. 지연이 가장 짧고 화질이 가장 "
                "좋습니다.\n켠 채로 연결되지 않으면 어느 한쪽의 방화벽이 UDP를 막고 있는 것입니다.\n"
                "같은 네트워크(LAN)의 게스트는 항상 직접 연결됩니다."),
            QMessageBox::Ok);
    });

    advanced_ = new QCheckBox(trc("고급 옵션 표시"), page);
    grid->addWidget(advanced_, 7, 1, 1, 3);
    advancedPanel_ = new QWidget(page);
    auto* panelLayout = new QVBoxLayout(advancedPanel_);
    panelLayout->setContentsMargins(20, 0, 0, 0);
    debug_ = new QCheckBox(trc("디버그 로깅 사용"), advancedPanel_);
    lowLatency_ = new QCheckBox(trc("저지연 모드"), advancedPanel_);
    lowLatency_->setToolTip(trc("지터 버퍼를 쓰지 않아 지연이 가장 짧지만, 네트워크가 조금만 붐벼도 영상이 끊깁니다."));
    panelLayout->addWidget(debug_);
    panelLayout->addWidget(lowLatency_);
    // Starts hidden to match the unticked box. The toggled connection below keeps the two in step,
    // also when setValue ticks the box from code.
    advancedPanel_->hide();
    grid->addWidget(advancedPanel_, 8, 1, 1, 3);
    // The empty row under the last widget takes the spare height, which keeps the rows above
    // packed at the top.
    grid->setRowStretch(9, 1);
    connect(advanced_, &QCheckBox::toggled, advancedPanel_, &QWidget::setVisible);

    connect(copy, &QPushButton::clicked, this, [this, copy] {
        QGuiApplication::clipboard()->setText(password_->text());
        theme::confirmClick(copy, trc("복사했습니다"), kConfirmMs);
    });
    connect(copyLink, &QPushButton::clicked, this, [this, copyLink] {
        QGuiApplication::clipboard()->setText(link_->text());
        theme::confirmClick(copyLink, trc("복사했습니다"), kConfirmMs);
    });
    // The new password has to be in the field before refreshLink runs, since the link is built
    // from the field's text.
    connect(regenerate, &QPushButton::clicked, this, [this, regenerate] {
        password_->setText(call::newPassword());
        refreshLink();
        theme::confirmClick(regenerate, trc("새로 만들었습니다"), kConfirmMs);
    });
    return page;
}

QWidget* CallForm::buildConnectPage()
{
    auto* page = new QWidget(this);
    QGridLayout* grid = pageGrid(page);
    grid->setColumnStretch(2, 1);
    auto* about = new QLabel(trc("이 컴퓨터가 게스트로, 다른 컴퓨터의 %1에서 연 통화에 참가합니다. 받은 링크(또는 "
                                 "주소)와 비밀번호를 넣으세요.")
                                 .arg(QCoreApplication::applicationName()),
                             page);
    about->setWordWrap(true);
    grid->addWidget(about, 0, 0, 1, 3);
    address_ = new QLineEdit(page);
    address_->setObjectName(QStringLiteral("connectAddress"));
    address_->setPlaceholderText(QStringLiteral("https://…/j/…#p=… / https://192.168.…:8098/?p=…"));
    connectPassword_ = new QLineEdit(page);
    connectPassword_->setObjectName(QStringLiteral("connectPassword"));
    name_ = new QLineEdit(QCoreApplication::applicationName(), page);
    name_->setObjectName(QStringLiteral("connectName"));
    // The three fields take rows 1 to 3, and the heading below is fixed at row 4. Adding a field
    // to this loop means moving every later row down.
    int row = 1;
    for (auto [label, edit] : {std::pair{trc("주소 또는 링크"), address_}, std::pair{trc("비밀번호"), connectPassword_},
                               std::pair{trc("이름"), name_}}) {
        grid->addWidget(rightLabel(label, page), row, 0);
        grid->addWidget(edit, row, 1, 1, 2);
        // Forwards each edit as changed. Address and password decide whether addInputValue yields
        // a string or nothing, so its result can flip on any keystroke.
        connect(edit, &QLineEdit::textChanged, this, &InputForm::changed);
        ++row;
    }
    grid->addWidget(heading(trc("반송 피드 (호스트에게)"), page), 4, 0, 1, 2);
    connect_ = makeReturns(page, false);
    grid->addWidget(rightLabel(trc("비디오 소스"), page), 5, 0);
    grid->addWidget(connect_.video, 5, 1);
    grid->addWidget(rightLabel(trc("비디오 대역폭"), page), 6, 0);
    grid->addWidget(connect_.bandwidth, 6, 1);
    grid->addWidget(rightLabel(trc("오디오 소스"), page), 7, 0);
    grid->addWidget(connect_.audio, 7, 1);
    grid->setRowStretch(8, 1);
    return page;
}

// Sets the button as well as the page, because setValue gets here without a click. The group is
// exclusive, so checking one button releases the other.
void CallForm::showMode(int mode)
{
    modes_->button(mode)->setChecked(true);
    pages_->setCurrentIndex(mode);
}

// Rebuilds the guest link from the current password and explains in the status line why it may not
// work yet. Runs at the end of construction and after each regenerated password.
void CallForm::refreshLink()
{
    const QString off = trc("통화 서버가 꺼져 있습니다: 설정 > 영상 통화를 확인하세요.");
    QString status;
    const call::CallService* service = call::CallService::instance();
    // Without a service the link is an empty string, which also clears any earlier text from the
    // field.
    const QString link = service ? service->linkForPassword(password_->text()) : QString();
    link_->setText(link);
    if (!service) {
        status = off;
    } else if (link.isEmpty()) {
        // An empty link has two readings: in relay mode the relay address is reported as wrong,
        // otherwise the call server is reported as off.
        status = service->relayMode() ? trc("중계 서버 주소가 올바르지 않습니다: 설정 > 영상 통화를 확인하세요.") : off;
    } else if (service->relayMode()) {
        // The link is already shown while the relay connection is down; the message adds the
        // service's own status text. Once the server runs, the status stays empty.
        if (!service->serverRunning())
            status = trc("중계 서버에 아직 연결되지 않았습니다 (%1). 링크는 연결되면 바로 열립니다.")
                         .arg(service->serverStatus());
    } else {
        const Engine* engine = callui::installedEngine();
        // Without the relay, guests on other devices need the local network setting. A missing
        // engine is treated like the setting being off.
        if (!engine || !engine->settings().call.lanEnabled)
            status
                = trc("지금은 이 컴퓨터에서만 열 수 있습니다. 다른 기기의 게스트를 받으려면 설정 > 영상 통화에서 로컬 "
                      "네트워크를 켜세요.");
    }
    linkStatus_->setText(status);
    // An empty status hides the label, so it takes no room in the box when there is nothing to
    // report.
    linkStatus_->setVisible(!status.isEmpty());
}

// Builds the string from the visible page as fields separated by "|". Hosting always yields a
// value; connecting returns an empty string until address and password are usable.
QString CallForm::addInputValue() const
{
    // The switches sit on the host page but go into both kinds of value. Hiding the advanced panel
    // does not untick them.
    const QString flags
        = QStringLiteral("|P2POnly=%1|DebugLogging=%2|LowLatency=%3")
              .arg(truth(p2p_->isChecked()), truth(debug_->isChecked()), truth(lowLatency_->isChecked()));
    // With the pickers and switches untouched, and leaving out the password and bandwidth, this
    // gives VideoSource=Output1, AudioSource=Master, then P2POnly=False, DebugLogging=False and
    // LowLatency=False.
    if (pages_->currentIndex() == 0)
        return QStringLiteral("VideoCall|Password=%1|VideoSource=%2|AudioSource=%3|Bandwidth=%4")
                   .arg(password_->text(), host_.video->currentData().toString(), host_.audio->currentData().toString(),
                        host_.bandwidth->currentData().toString())
            + flags;
    const QString address = address_->text().trimmed();
    QString password = connectPassword_->text().trimmed();
    // A typed password takes precedence; the link is searched only when that field is blank.
    if (password.isEmpty()) {
        const QUrl url(address, QUrl::TolerantMode);
        if (url.isValid()) {
            // Handles the direct form: an address ending in /?p=abc gives "abc" from the query.
            password = QUrlQuery(url).queryItemValue(QStringLiteral("p"), QUrl::FullyDecoded);
            // Handles links ending in #p=abc. There the query is empty, so the fragment "p=abc" is
            // parsed as if it were one.
            if (password.isEmpty())
                password = QUrlQuery(url.fragment()).queryItemValue(QStringLiteral("p"), QUrl::FullyDecoded);
        }
    }
    // A "|" inside the address would split the field, and removing it would change the target, so
    // such an address is refused.
    if (address.isEmpty() || !call::validPassword(password) || address.contains(QLatin1Char('|')))
        return QString();
    QString name = name_->text().trimmed();
    // The name is only a label, so here the separator is dropped instead: "A|B" becomes "AB". An
    // empty name is allowed.
    name.remove(QLatin1Char('|'));
    // One arg call with all the strings fills the markers in a single pass. Chained calls would
    // take percent escapes in the address, such as %2 in "%2F", for markers.
    return QStringLiteral("VideoCall|Connect|Address=%1|Password=%2|Name=%3|VideoSource=%4|AudioSource=%5|Bandwidth=%6")
               .arg(address, password, name, connect_.video->currentData().toString(),
                    connect_.audio->currentData().toString(), connect_.bandwidth->currentData().toString())
        + flags;
}

// Accepts "connect" or "advanced"; anything else, including an empty string, selects the host
// page. "advanced" only ticks the option box and leaves the current page as it is.
void CallForm::setValue(const QString& value)
{
    if (value == QLatin1String("connect"))
        showMode(1);
    else if (value == QLatin1String("advanced"))
        advanced_->setChecked(true);
    else
        showMode(0);
}

} // namespace

// The form belongs to the parent through Qt's object tree; with a null parent the caller has to
// delete it. The class is local to this source, so other code creates it through here.
InputForm* callui::createForm(QWidget* parent)
{
    return new CallForm(parent);
}

// Gives the raw values Output1 to Output4, with None last when allowed, so Output1 is the default
// of a newly filled box.
QStringList callui::returnVideoSources(bool allowNone)
{
    QStringList values;
    for (int n = 1; n <= 4; ++n)
        values << QStringLiteral("Output%1").arg(n);
    if (allowNone)
        values << QStringLiteral("None");
    return values;
}

QString callui::returnVideoLabel(const QString& value)
{
    if (value == QLatin1String("None"))
        return QCoreApplication::translate("tolv::ui::callui", "없음 (반송 피드 없음)");
    // Skips the six letters of "Output": "Output3" becomes "Output 3". Expects a value from
    // returnVideoSources.
    return QStringLiteral("Output %1").arg(value.mid(6));
}

// Master and Headphones are always offered, even with a null engine. Buses are added only for
// slots 1 to 7 that are enabled at the time of the call.
QStringList callui::returnAudioSources(const Engine* engine)
{
    QStringList values{QStringLiteral("Master"), QStringLiteral("Headphones")};
    if (engine) {
        for (int slot = 1; slot <= 7; ++slot)
            if (engine->audioBusEnabled(slot))
                values << QStringLiteral("Bus") + audioBusLetter(slot);
    }
    return values;
}

QString callui::returnAudioLabel(const QString& value)
{
    if (value == QLatin1String("Master"))
        return QCoreApplication::translate("tolv::ui::callui", "마스터");
    if (value == QLatin1String("Headphones"))
        return QCoreApplication::translate("tolv::ui::callui", "헤드폰");
    // Whatever is neither Master nor Headphones is taken for a bus, and the three letters of "Bus"
    // are cut off: "BusA" leaves "A" for the label.
    return QCoreApplication::translate("tolv::ui::callui", "버스 %1").arg(value.mid(3));
}

} // namespace tolv::ui
