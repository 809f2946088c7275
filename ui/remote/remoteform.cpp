// The add-input form of the remote sources (phone camera, computer screen,
// phone screen): the registered devices, or a link with a secret token and
// its QR code; and the watch that opens the new input's QR window.
#include "call/area/callchoices.h"
#include "call/callservice.h"
#include "engine/engine.h"
#include "engine/model/callsettings.h"
#include "engine/model/inputitem.h"
#include "ui/kit/parts/inputform.h"
#include "ui/remote/remotewidgets.h"
#include "ui/remote/devicepage.h"
#include "ui/remote/remoteui.h"
#include "ui/theme/brand.h"
#include "ui/theme/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace tolv::ui {

namespace {

// How long the copy and renew buttons show their confirmation text, in milliseconds.
constexpr int kConfirmMs = 1600;
// How long onAccepted waits for the new input to appear before it gives up, in milliseconds.
constexpr int kWatchMs = 5000;

// Set by remoteui::install. The guarded pointer turns null when the engine is destroyed, so every
// use tests it first; without an engine the form still works, but it offers no inputs as return
// view and opens no QR window.
QPointer<Engine> g_engine;

// RemoteForm has no Q_OBJECT and so no tr() context of its own; the context is spelled out here.
// It has to equal the one in the QT_TRANSLATE_NOOP marks of buildLinkPage, or those texts stay in
// the source language.
QString trf(const char* text)
{
    return QCoreApplication::translate("tolv::ui::RemoteForm", text);
}

// Same lookup in the "RemoteUi" context. A text moved between trf and trr loses its translation
// unless the catalogue entry moves with it.
QString trr(const char* text)
{
    return QCoreApplication::translate("RemoteUi", text);
}

// Plain text is forced because a QLabel otherwise guesses the format, and names, links or status
// texts that look like markup would be rendered as such.
QLabel* wrapped(const QString& text, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!style.isEmpty())
        label->setStyleSheet(style);
    return label;
}

// The three spellings of one kind: id goes to the call service (link and default quality), type
// opens the AddInput value, and device selects what DevicePage lists.
struct KindWords {
    const char* id;
    const char* type;
    const char* device;
};

// Indexed by kind_, so the order is fixed: 0 camera, 1 computer screen, 2 phone screen. The kind_
// comparisons in RemoteForm and the numbers of devicesui::pickerName rely on the same order.
const KindWords kKinds[] = {
    {"Camera", "RemoteCamera", "camera"},
    {"Screen", "RemoteScreen", "screen"},
    {"PhoneScreen", "RemotePhoneScreen", "phonescreen"},
};

// The widgets themselves hold the choices; addInputValue reads them at the moment it is called,
// and only the token is kept apart. The changed and activated signals belong to InputForm, and the
// connections use function pointers and lambdas, so no slots need declaring.
class RemoteForm final : public InputForm {
public:
    RemoteForm(QWidget* parent, int kind);

    QString addInputValue() const override;
    void onAccepted() override;
    void setValue(const QString& value) override;

private:
    void refreshLink();
    void updateVisibility();
    void showPage(int index);
    QString network() const;
    void buildLinkPage(QWidget* page);

    int kind_ = 0;
    // Secret that ties three things together: the link shown, the Token field of the AddInput
    // value, and the input that onAccepted looks for. It lives as long as the form unless the
    // renew button replaces it.
    QString token_;
    QLabel* intro_ = nullptr;
    QLabel* second_ = nullptr;
    QPushButton* download_ = nullptr;
    QFrame* notice_ = nullptr;
    QWidget* bar_ = nullptr;
    QButtonGroup* barGroup_ = nullptr;
    // Page 0 is the device page and page 1 the link page; the ids of barGroup_ are used directly
    // as these indexes.
    QStackedWidget* pages_ = nullptr;
    QWidget* linkPage_ = nullptr;
    DevicePage* devices_ = nullptr;
    QButtonGroup* networks_ = nullptr;
    QComboBox* quality_ = nullptr;
    QCheckBox* audio_ = nullptr;
    QCheckBox* back_ = nullptr;
    QComboBox* backView_ = nullptr;
    QLabel* backHint_ = nullptr;
    // Besides drawing the code it keeps the current link, which the copy button reads back.
    QrLabel* qr_ = nullptr;
    QLabel* link_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* certificate_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* renew_ = nullptr;
};

// The kind is clamped because it indexes kKinds: 7 becomes 2 and -1 becomes 0. The build order
// matters: header and pages first, then the link page's widgets, then the connections to them,
// then the kind's texts and defaults, and last the first link.
RemoteForm::RemoteForm(QWidget* parent, int kind)
    : InputForm(parent)
    , kind_(qBound(0, kind, 2))
    , token_(call::newToken())
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so the word-wrapped labels break into more lines
    // on a narrow form and only vertical scrolling is needed.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);
    auto* inner = new QWidget(scroll);
    inner->setAutoFillBackground(false);
    scroll->setWidget(inner);
    auto* layout = new QVBoxLayout(inner);
    layout->setContentsMargins(24, 14, 24, 14);
    layout->setSpacing(10);

    // Header.
    auto* header = new QHBoxLayout;
    auto* mark = new QLabel(inner);
    mark->setPixmap(brand::markPixmap(46, devicePixelRatioF()));
    header->addWidget(mark);
    auto* brandName = new QLabel(devicesui::pickerName(kind_), inner);
    brandName->setObjectName(QStringLiteral("remoteBrand"));
    brandName->setFont(theme::uiFont(24, true));
    header->addWidget(brandName);
    header->addStretch(1);
    layout->addLayout(header);

    intro_ = wrapped(QString(), QString(), inner);
    layout->addWidget(intro_);
    second_ = wrapped(QString(), QStringLiteral("color: #5d646c;"), inner);
    layout->addWidget(second_);

    auto* downloadRow = new QHBoxLayout;
    download_ = new QPushButton(trf("'%1 화면 보내기' 앱 내려받기 (웹 사이트)").arg(QCoreApplication::applicationName()),
                                inner);
    download_->setObjectName(QStringLiteral("remoteSenderDownload"));
    download_->setCursor(Qt::PointingHandCursor);
    download_->setMinimumHeight(28);
    // Inside a QDialog a push button is auto-default unless told otherwise, and would take Enter
    // away from the dialog's own default button.
    download_->setAutoDefault(false);
    downloadRow->addWidget(download_);
    downloadRow->addStretch(1);
    layout->addLayout(downloadRow);

    notice_ = new QFrame(inner);
    notice_->setObjectName(QStringLiteral("remoteAppNeeded"));
    // QLabel derives from QFrame, so the first rule would also draw a border around each label in
    // the notice; the second rule removes it.
    notice_->setStyleSheet(QStringLiteral(
        "QFrame { background: #fff4e5; border: 1px solid #f0c27a; border-radius: 4px; } QLabel { border: none; }"));
    auto* noticeLayout = new QVBoxLayout(notice_);
    noticeLayout->setContentsMargins(10, 8, 10, 8);
    QLabel* needed
        = wrapped(trf("Android와 iOS 26 이하의 휴대폰: %1 앱이 필요합니다 (준비 중)").arg(call::captureBrand()), QString(),
                  notice_);
    needed->setFont(theme::uiFont(12, true));
    noticeLayout->addWidget(needed);
    noticeLayout->addWidget(wrapped(
        trf("Android의 브라우저(Chrome·삼성 인터넷·Firefox)와 iOS 26 이하의 Safari는 웹 페이지에서 화면 공유를 할 수 없어 "
            "\"화면 공유를 쓸 수 없습니다\"가 나옵니다. iPhone은 iOS 27 이상의 Safari로 이 링크를 열면 화면을 보낼 수 "
            "있습니다 (소리 없음). 앱이 나오면 앱에서 식별 코드를 넣거나 QR을 찍어 들어옵니다."),
        QString(), notice_));
    layout->addWidget(notice_);

    bar_ = new QWidget(inner);
    bar_->setObjectName(QStringLiteral("remotePageBar"));
    layout->addWidget(bar_);
    pages_ = new QStackedWidget(inner);
    pages_->setObjectName(QStringLiteral("remotePages"));
    layout->addWidget(pages_);

    // The two pages, in the bar's order: the registered devices, the link.
    devices_ = new DevicePage(QLatin1String(kKinds[kind_].device), pages_);
    // Signals of the device page are passed on as the form's own, so the owner of the form need
    // not know which page they came from.
    connect(devices_, &DevicePage::changed, this, &InputForm::changed);
    connect(devices_, &DevicePage::activated, this, &InputForm::activated);
    pages_->addWidget(devices_);
    linkPage_ = new QWidget(pages_);
    linkPage_->setObjectName(QStringLiteral("remoteLinkPage"));
    pages_->addWidget(linkPage_);
    auto* barRow = new QHBoxLayout(bar_);
    barRow->setContentsMargins(0, 0, 0, 0);
    barGroup_ = addSubChoice(barRow, {trf("내 기기"), trf("링크로 초대")}, bar_);
    // idClicked fires on a user's click but not on setChecked, so showPage can tick the button
    // itself without being called again.
    connect(barGroup_, &QButtonGroup::idClicked, this, &RemoteForm::showPage);
    // Runs before the link page has content; showPage and updateVisibility touch only widgets that
    // exist by now.
    showPage(0);

    // Has to precede the connections below: copy_, renew_, back_, backView_ and networks_ are null
    // until it has run.
    buildLinkPage(linkPage_);
    layout->addStretch(1);

    connect(download_, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(remoteui::senderDownloadUrl())); });
    // Takes the link from the QR widget, not from the label, because the label shows a placeholder
    // when there is no link.
    connect(copy_, &QPushButton::clicked, this, [this] {
        const QString link = qr_->link();
        if (link.isEmpty())
            return;
        QGuiApplication::clipboard()->setText(link);
        theme::confirmClick(copy_, trr("복사했습니다"), kConfirmMs);
    });
    // The old token is dropped and refreshLink redraws link and QR code from the new one, so the
    // AddInput value and the displayed link keep carrying the same token.
    connect(renew_, &QPushButton::clicked, this, [this] {
        token_ = call::newToken();
        refreshLink();
        theme::confirmClick(renew_, trr("새로 만들었습니다"), kConfirmMs);
    });
    connect(back_, &QCheckBox::toggled, backView_, &QWidget::setEnabled);
    connect(networks_, &QButtonGroup::idClicked, this, [this] { refreshLink(); });
    // A change of the call server can alter link, route and status, so all of them are asked for
    // again. The connection is made only if the service exists when the form is built.
    if (call::CallService* service = call::CallService::instance())
        connect(service, &call::CallService::serverChanged, this, [this] { refreshLink(); });

    // The kind's texts and defaults.
    const QString app = QCoreApplication::applicationName();
    // The camera starts with sound and return picture on; both screen kinds start with them off.
    if (kind_ == 0) {
        intro_->setText(trf("휴대폰의 브라우저가 카메라가 됩니다. 앱을 설치하지 않아도 되고, 후면 카메라로 시작해 "
                            "화면에서 전환합니다. 휴대폰에 방송 중(ON AIR)·프리뷰 표시가 나옵니다."));
        second_->setText(trf("휴대폰을 가로로 들면 방송 화면에 꽉 찹니다. 화면이 꺼지지 않게 유지합니다."));
        audio_->setText(trr("휴대폰 마이크 소리 받기"));
        audio_->setChecked(true);
        back_->setText(trf("카메라맨에게 PGM 보여 주기"));
        back_->setChecked(true);
        backHint_->setText(trf("휴대폰 화면 오른쪽 아래에 작게 나옵니다 (640×360 · 15fps · 약 600kbps). 누르면 "
                               "커지고, ×로 숨깁니다."));
    } else {
        if (kind_ == 1) {
            intro_->setText(trf("다른 PC의 브라우저(Chrome·Edge·Firefox·Safari)로 링크를 열고 [화면 공유 시작]을 "
                                "누르면 그 화면·창·탭이 입력이 됩니다. 설치할 것이 없어 인터넷 너머의 PC에 좋습니다."));
            second_->setText(trf("같은 네트워크의 PC라면 그 PC에 '%1 화면 보내기' 앱(Windows·Mac)을 설치하는 방법이 더 "
                                 "선명하고 지연이 적습니다. 이 링크는 필요 없고, 앱에 기기 PIN을 넣으면 [내 기기]에, "
                                 "PIN 없이 [보내기 시작]을 누르면 입력 추가 › %2에 그 PC가 나타납니다.")
                                 .arg(app, QStringLiteral("NDI / OMT")));
            audio_->setText(trf("탭·시스템 소리도 받기 (Chrome·Edge에서만)"));
        } else {
            intro_->setText(trf("휴대폰 화면을 그대로 보냅니다. iPhone(iOS 27 이상)은 Safari로 링크를 열어 화면 공유를 "
                                "시작하고, Android와 iOS 26 이하는 %1 앱에서 이 입력의 식별 코드를 넣거나 QR을 "
                                "찍습니다.")
                                .arg(call::captureBrand()));
            audio_->setText(trr("소리도 받기 (브라우저가 줄 때)"));
        }
        audio_->setChecked(false);
        back_->setText(trf("보내는 쪽 화면에 PGM 보여 주기"));
        back_->setChecked(false);
        backHint_->setText(trf("보내는 쪽 페이지 오른쪽 아래에 작게 나옵니다 (640×360 · 15fps · 약 600kbps)."));
    }
    // Needed in addition to the toggled connection: setChecked(false) on a box that is already
    // unchecked emits nothing, and the view list would stay enabled for the screen kinds.
    backView_->setEnabled(back_->isChecked());
    // Set once by kind and left alone by updateVisibility, so for a computer screen the button
    // shows on both pages.
    download_->setVisible(kind_ == 1);
    updateVisibility();

    // Camera qualities name a resolution only, screen qualities a frame rate as well. The id is
    // stored as item data and goes into the AddInput value; the label is for display.
    const QStringList qualities = kind_ == 0 ? QStringList{QStringLiteral("720p"), QStringLiteral("1080p")}
                                             : QStringList{QStringLiteral("1080p30"), QStringLiteral("1080p60")};
    for (const QString& id : qualities)
        quality_->addItem(remoteui::qualityLabel(id), id);
    const int preferred = quality_->findData(call::defaultRemoteQuality(QLatin1String(kKinds[kind_].id)));
    // findData gives -1 when the default is not in this kind's list; qMax turns that into 0, the
    // first entry. A default of "1080p" for the camera gives index 1.
    quality_->setCurrentIndex(qMax(0, preferred));

    refreshLink();
    emit changed();
}

// Builds the widgets common to the three kinds. The texts of audio_, back_ and backHint_ and the
// entries of quality_ stay empty here, since they depend on the kind and the constructor fills
// them in afterwards.
void RemoteForm::buildLinkPage(QWidget* page)
{
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(10);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    const auto rowLabel = [page, grid](const QString& text, int row, Qt::Alignment align) {
        auto* label = new QLabel(text, page);
        label->setMinimumWidth(110);
        label->setAlignment(align);
        grid->addWidget(label, row, 0, align);
    };

    rowLabel(trf("연결 방식"), 0, Qt::AlignRight | Qt::AlignTop);
    auto* choices = new QVBoxLayout;
    choices->setSpacing(1);
    networks_ = new QButtonGroup(page);
    // The marks only let the translation tools find these strings; the actual lookup happens in
    // the loop through trf.
    const char* labels[] = {QT_TRANSLATE_NOOP("tolv::ui::RemoteForm", "자동 (권장)"), QT_TRANSLATE_NOOP("tolv::ui::RemoteForm", "같은 네트워크만 (인터넷 없이)"), QT_TRANSLATE_NOOP("tolv::ui::RemoteForm", "외부 네트워크")};
    const char* notes[] = {
        QT_TRANSLATE_NOOP("tolv::ui::RemoteForm", "인터넷이 되면 중계 서버로 어디서나 연결합니다. 같은 와이파이·사내망이면 영상은 이 컴퓨터와 직접 오갑니다."),
        QT_TRANSLATE_NOOP("tolv::ui::RemoteForm", "이 컴퓨터가 직접 페이지를 엽니다 (HTTPS). 인터넷이 없어도 되지만 같은 공유기·사내망의 기기만 연결됩니다."),
        QT_TRANSLATE_NOOP("tolv::ui::RemoteForm", "휴대폰 데이터처럼 다른 네트워크에서 연결할 때. 영상은 항상 중계 서버(TURN)를 거칩니다."),
    };
    // The loop index becomes the button id, and network() and setValue address the buttons by it:
    // 0 automatic, 1 same network, 2 external. The order of both arrays must match.
    for (int id = 0; id < 3; ++id) {
        auto* button = new QRadioButton(trf(labels[id]), page);
        networks_->addButton(button, id);
        choices->addWidget(button);
        choices->addWidget(wrapped(trf(notes[id]), QStringLiteral("color: #5d646c; margin-left: 22px;"), page));
    }
    networks_->button(0)->setChecked(true);
    grid->addLayout(choices, 0, 1);

    rowLabel(trf("화질"), 1, Qt::AlignRight | Qt::AlignVCenter);
    quality_ = new QComboBox(page);
    quality_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    quality_->setMinimumWidth(220);
    grid->addWidget(quality_, 1, 1, Qt::AlignLeft);

    audio_ = new QCheckBox(page);
    grid->addWidget(audio_, 2, 1);

    auto* backRow = new QHBoxLayout;
    backRow->setSpacing(8);
    back_ = new QCheckBox(page);
    back_->setObjectName(QStringLiteral("remoteReturn"));
    backRow->addWidget(back_);
    backView_ = new QComboBox(page);
    backView_->setObjectName(QStringLiteral("remoteReturnView"));
    backView_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    backView_->setMaximumWidth(260);
    // The item data is the word written after Return= in the AddInput value. This entry and the
    // next keep indexes 0 and 1; setValue("pvw") selects index 1.
    backView_->addItem(trr("PGM (방송 화면)"), QStringLiteral("Program"));
    backView_->addItem(trr("PVW (프리뷰)"), QStringLiteral("Preview"));
    // The inputs are listed as they are when the form is built; later additions or new titles do
    // not show up here.
    if (g_engine) {
        const QList<InputItem>& inputs = g_engine->state().inputs;
        for (int i = 0; i < inputs.size(); ++i) {
            const InputItem& input = inputs.at(i);
            // An input without a key could not be referred to, so it is left out, yet the
            // numbering still counts it: with a null key on the second of three inputs, the list
            // reads 1 and 3, matching their places in the engine.
            if (input.key.isNull())
                continue;
            // Titles come from presets and APIs; the combo box shows plain text.
            backView_->addItem(QStringLiteral("%1. %2").arg(i + 1).arg(input.title),
                               QStringLiteral("Input:") + input.key.toString(QUuid::WithoutBraces));
        }
    }
    backRow->addWidget(backView_);
    backRow->addStretch(1);
    grid->addLayout(backRow, 3, 1);
    backHint_ = wrapped(QString(), QStringLiteral("color: #5d646c; margin-left: 22px;"), page);
    grid->addWidget(backHint_, 4, 1);
    pageLayout->addLayout(grid);

    auto* box = new QFrame(page);
    box->setObjectName(QStringLiteral("linkBox"));
    // The background is bound to the object name because a plain QFrame rule would also match the
    // labels inside, which are QFrames too.
    box->setStyleSheet(QStringLiteral("QFrame#linkBox { background: #22272d; } QLabel { color: #e8eaed; }"));
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(10, 10, 10, 10);
    boxLayout->setSpacing(12);
    qr_ = new QrLabel(150, box);
    boxLayout->addWidget(qr_, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->addWidget(wrapped(trf("휴대폰 카메라로 QR 코드를 찍거나 링크를 보내세요. 링크마다 비밀 토큰이 들어 있어, "
                                  "링크를 가진 기기만 이 입력이 됩니다."),
                              QString(), box));
    link_ = wrapped(QString(), QStringLiteral("color: #9fc4ff;"), box);
    link_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(link_);
    status_ = wrapped(QString(), QStringLiteral("color: #e5b45a;"), box);
    column->addWidget(status_);
    certificate_ = wrapped(trf("휴대폰이 처음 한 번 인증서 경고를 보이면 [고급] → [계속]을 누르세요 (이 컴퓨터가 만든 "
                               "인증서입니다)."),
                           QStringLiteral("color: #aeb6bf;"), box);
    certificate_->setToolTip(
        trr("처음 한 번은 휴대폰 브라우저가 \"연결이 비공개로 설정되어 있지 않습니다\" 같은 경고를 보입니다. 이 컴퓨터가 "
            "직접 만든 인증서라서 그렇고, 같은 네트워크 안에서만 쓰입니다. Chrome은 [고급] → [계속 진행], Safari는 "
            "[세부사항 보기] → [이 웹 사이트 방문]을 누르세요."));
    column->addWidget(certificate_);
    auto* buttons = new QHBoxLayout;
    copy_ = new QPushButton(trr("링크 복사"), box);
    renew_ = new QPushButton(trr("링크 새로 만들기"), box);
    for (QPushButton* button : {copy_, renew_}) {
        // Matters most for the renew button: an Enter meant for the dialog would otherwise be able
        // to press it and replace the token.
        button->setAutoDefault(false);
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: #3a4148; color: white; border: none; padding: 0 10px; }"
                           " QPushButton:disabled { color: #7d848c; }"));
        remoteui::sizeButton(button);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);
    boxLayout->addLayout(column, 1);
    pageLayout->addWidget(box);
    pageLayout->addStretch(1);
}

// The returned word serves both the call service and the Network field, so the link shown and the
// input added use the same choice. Anything but button 1 or 2 counts as automatic.
QString RemoteForm::network() const
{
    if (networks_->button(1)->isChecked())
        return QStringLiteral("Lan");
    if (networks_->button(2)->isChecked())
        return QStringLiteral("External");
    return QStringLiteral("Auto");
}

// Asks the call service anew each time and updates everything that depends on network or token.
// Without a service the link and route stay empty, which disables copying, hides the certificate
// hint and leaves the "no call server" status.
void RemoteForm::refreshLink()
{
    const QString net = network();
    QString link;
    QString route;
    QString status = trf("통화 서버 없음");
    if (const call::CallService* service = call::CallService::instance()) {
        const QString kindId = QLatin1String(kKinds[kind_].id);
        link = service->remoteLinkFor(kindId, net, token_);
        route = service->remoteRoute(net);
        status = service->remoteStatus(net);
    }
    qr_->setLink(link);
    link_->setText(link.isEmpty() ? trr("(링크 없음)") : link);
    status_->setText(status);
    // Without a link there is nothing to copy.
    copy_->setEnabled(!link.isEmpty());
    // Decided by the route the service answers for the choice, not by the choice itself.
    certificate_->setVisible(route == QLatin1String("lan"));
    // The network or token in the AddInput value may just have changed, so listeners have to read
    // it again.
    emit changed();
}

// Shared by bar clicks and setValue. After a click the button is already checked; when called from
// code, this is what brings the bar in line with the page.
void RemoteForm::showPage(int index)
{
    pages_->setCurrentIndex(index);
    if (QAbstractButton* button = barGroup_->button(index))
        button->setChecked(true);
    updateVisibility();
    emit changed();
}

// These header texts explain the link, so they are hidden on the device page. second_ is also
// hidden when empty, as it is for the phone screen, which would otherwise keep a blank row; the
// app notice is for that kind alone.
void RemoteForm::updateVisibility()
{
    const bool link = pages_->currentWidget() == linkPage_;
    intro_->setVisible(link);
    second_->setVisible(link && !second_->text().isEmpty());
    notice_->setVisible(link && kind_ == 2);
}

// On the device page the answer is that page's own and may be empty. On the link page a camera
// with the defaults and 720p gives
// "RemoteCamera|Network=Auto|Quality=720p|Audio=True|Return=Program|Token=" followed by the token.
// An unchecked return box gives Return=None, whatever view is still selected in the disabled list.
QString RemoteForm::addInputValue() const
{
    if (pages_->currentWidget() == devices_)
        return devices_->addInputValue();
    if (pages_->currentWidget() != linkPage_)
        return QString();
    const QString back = back_->isChecked() ? backView_->currentData().toString() : QStringLiteral("None");
    // One arg call with all six strings fills the places in a single pass, so a percent sign
    // inside a value is not taken for another place marker.
    return QStringLiteral("%1|Network=%2|Quality=%3|Audio=%4|Return=%5|Token=%6")
        .arg(QLatin1String(kKinds[kind_].type), network(), quality_->currentData().toString(),
             audio_->isChecked() ? QStringLiteral("True") : QStringLiteral("False"), back, token_);
}

// Starts a watch for the input made from this form's link and opens its QR window once it appears.
// The inputs are searched on the next inputsChanged, not right now. A device-bound input has no
// link to show, so that page starts no watch.
void RemoteForm::onAccepted()
{
    if (!g_engine || pages_->currentWidget() != linkPage_)
        return;
    Engine* engine = g_engine;
    const QString token = token_;
    // Shared between the handler and the timeout so that either can end the connection; the
    // handler needs a handle that is only known after connect returns.
    auto watch = std::make_shared<QMetaObject::Connection>();
    *watch = connect(engine, &Engine::inputsChanged, qApp, [engine, token, watch] {
        for (const InputItem& input : engine->state().inputs) {
            // The token arrives in the input as its call password, which singles out this form's
            // input even if others of the same kind are added at the same time.
            if (input.type != InputType::VideoCall || input.call.remote.isEmpty() || input.call.password != token)
                continue;
            // Disconnected first, so further inputsChanged signals cannot open a second window.
            QObject::disconnect(*watch);
            // Copied because input refers into the engine's list, which may have changed by the
            // time the timer fires.
            const QUuid key = input.key;
            QPointer<Engine> guard(engine);
            // Opening the window waits for the event loop, outside the handling of inputsChanged.
            // The engine may be gone by then, hence the guard.
            QTimer::singleShot(0, qApp, [guard, key] {
                if (guard)
                    remoteui::showQr(QApplication::activeWindow(), *guard, key);
            });
            return;
        }
    });
    // Ends the watch if no matching input came, for example because adding it failed. If the watch
    // has already ended, the second disconnect does nothing. With qApp as context, watch and
    // timeout outlive the form.
    QTimer::singleShot(kWatchMs, Qt::CoarseTimer, qApp, [watch] { QObject::disconnect(*watch); });
}

// Accepts short words that preset the form. "devices" and "device:<id>" open the device page;
// anything else opens the link page, where an unknown word changes nothing more.
void RemoteForm::setValue(const QString& value)
{
    const QString v = value.toLower();
    if (v == QLatin1String("devices") || v.startsWith(QLatin1String("device:"))) {
        showPage(pages_->indexOf(devices_));
        // The words are compared in lower case, but the id is cut from the original text to keep
        // its case: "Device:AbC" selects "AbC", 7 being the length of the prefix.
        if (v.startsWith(QLatin1String("device:")))
            devices_->selectDevice(value.mid(7));
        return;
    }
    if (pages_->currentWidget() != linkPage_)
        showPage(pages_->indexOf(linkPage_));
    if (v == QLatin1String("pip")) {
        back_->setChecked(true);
    } else if (v == QLatin1String("nopip")) {
        back_->setChecked(false);
    } else if (v == QLatin1String("pvw")) {
        // Selects the view only; the value keeps Return=None as long as the return box is
        // unchecked.
        backView_->setCurrentIndex(1);
    } else if (v == QLatin1String("auto") || v == QLatin1String("lan") || v == QLatin1String("external")) {
        networks_->button(v == QLatin1String("auto") ? 0 : v == QLatin1String("lan") ? 1 : 2)->setChecked(true);
        // Checking the button from code does not emit idClicked, so the link has to be refreshed
        // by hand.
        refreshLink();
    }
}

} // namespace

// The new form belongs to the parent widget, as usual in Qt; a kind outside 0 to 2 is clamped by
// the constructor.
InputForm* remoteui::createForm(QWidget* parent, int kind)
{
    return new RemoteForm(parent, kind);
}

// Should run before the first form is built, because the list of return views is filled only at
// construction. The engine is not owned here.
void remoteui::install(QWidget*, Engine& engine)
{
    g_engine = &engine;
}

} // namespace tolv::ui
