/*
 * Lets the user sign YouTube channels in and out, link them to stream destinations, store an API
 * key and erase local YouTube data. The button handlers pass the request to the sign-in object,
 * the key setters or the erase function. refresh() then reads the state back and redraws the
 * lists. Sign-in finishes later, so its outcome arrives through the signals connected in the
 * constructor rather than from the click handler. Account and destination data flow from the
 * services into the widgets, with the channel id stored as item data to identify the choice on the
 * way back.
 */
#include "ui/comments/youtubeconnectdialog.h"

#include "comments/commentservice.h"
#include "youtube/consent.h"
#include "youtube/termspanels.h"
#include "youtube/youtubeapi.h"
#include "youtube/youtubeauth.h"
#include "ui/comments/commentui.h"
#include "ui/kit/serviceregistry.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

// The property that holds a destination combo box's stream number.
constexpr char kNumberProperty[] = "destinationNumber";

} // namespace

// terms_ stays null when there is no panel service, and rows_ stays null until the form layout is
// built further down. refresh() uses rows_ without a check, so it must not run before that point.
YouTubeConnectDialog::YouTubeConnectDialog(QWidget* parent)
    : QDialog(parent)
    , info_(new QLabel(this))
    , terms_(nullptr)
    , signIn_(new QPushButton(this))
    , status_(new QLabel(this))
    , accounts_(new QListWidget(this))
    , disconnect_(new QPushButton(tr("선택한 채널 연결 끊기"), this))
    , permissions_(new QLabel(this))
    , rows_(nullptr)
    , key_(new QLineEdit(this))
    , saveKey_(new QPushButton(tr("저장"), this))
    , clearKey_(new QPushButton(tr("지우기"), this))
    , deleteAll_(new QPushButton(tr("YouTube 데이터 모두 지우기..."), this))
    , close_(new QPushButton(tr("닫기"), this))
{
    setWindowTitle(tr("YouTube 계정"));
    resize(600, 600);
    auto* layout = new QVBoxLayout(this);

    info_->setWordWrap(true);
    layout->addWidget(info_);
    // The panel is optional. Its callback ignores the flag it receives and runs refresh(), which
    // asks youtubeconsent::accepted() again, so the sign-in button follows the recorded consent.
    if (auto* panels = windowService<youtubeconsent::TermsPanels>()) {
        terms_ = panels->create(this, true, [this](bool) { refresh(); });
        layout->addWidget(terms_);
    }

    auto* signInRow = new QHBoxLayout;
    signInRow->addWidget(signIn_);
    status_->setWordWrap(true);
    signInRow->addWidget(status_, 1);
    layout->addLayout(signInRow);

    layout->addWidget(new QLabel(tr("로그인한 채널"), this));
    accounts_->setMaximumHeight(110);
    layout->addWidget(accounts_);
    disconnect_->setToolTip(tr("Google에서 ZEVO의 권한을 바로 취소하고, 이 채널의 로그인 정보와 이 채널로 읽은 "
                               "댓글 기록을 이 컴퓨터에서 지웁니다."));
    layout->addWidget(disconnect_, 0, Qt::AlignLeft);

    permissions_->setWordWrap(true);
    permissions_->setTextFormat(Qt::RichText);
    permissions_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With this off, QLabel emits linkActivated instead of opening the link itself, and the
    // connection below hands the URL to the desktop browser.
    permissions_->setOpenExternalLinks(false);
    // The URL goes inside a quoted HTML attribute, so it is escaped first: an & in it becomes
    // &amp; and the rich text parser still reads the whole address.
    permissions_->setText(
        tr("Google 계정의 <a href=\"%1\" style=\"color:#7fb3ff\">보안 > 서드파티 연결</a>에서도 ZEVO의 권한을 취소할 수 "
           "있습니다.")
            .arg(youtubeconsent::googlePermissionsUrl().toHtmlEscaped()));
    connect(permissions_, &QLabel::linkActivated, this, [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    layout->addWidget(permissions_);

    layout->addWidget(new QLabel(tr("송출 채널 연결 (댓글 입력이 이 채널이 라이브일 때 채팅을 읽습니다)"), this));
    auto* destinations = new QWidget(this);
    rows_ = new QFormLayout(destinations);
    layout->addWidget(destinations);

    auto* keyBox = new QGroupBox(tr("API 키 (선택)"), this);
    auto* keyLayout = new QVBoxLayout(keyBox);
    auto* keyText = new QLabel(
        tr("공개 라이브의 채팅을 로그인 없이 주소로 읽습니다. 이 키의 Google Cloud 프로젝트 할당량을 씁니다."), keyBox);
    keyText->setWordWrap(true);
    keyLayout->addWidget(keyText);
    auto* keyRow = new QHBoxLayout;
    // The typed key shows as dots. A stored key is not loaded into this field; the placeholder
    // tells whether one exists.
    key_->setEchoMode(QLineEdit::Password);
    keyRow->addWidget(key_, 1);
    keyRow->addWidget(saveKey_);
    keyRow->addWidget(clearKey_);
    keyLayout->addLayout(keyRow);
    layout->addWidget(keyBox);
    showKeyPlaceholder();

    layout->addStretch(1);
    auto* bottom = new QHBoxLayout;
    deleteAll_->setToolTip(tr("로그인한 채널(권한 취소), 송출 연결, 댓글 대기열 기록, 내려받은 프로필 사진을 이 "
                              "컴퓨터에서 지웁니다. YouTube에 있는 데이터는 바뀌지 않습니다."));
    bottom->addWidget(deleteAll_);
    bottom->addStretch(1);
    bottom->addWidget(close_);
    layout->addLayout(bottom);

    connect(signIn_, &QPushButton::clicked, this, &YouTubeConnectDialog::signInClicked);
    connect(disconnect_, &QPushButton::clicked, this, &YouTubeConnectDialog::disconnectClicked);
    connect(saveKey_, &QPushButton::clicked, this, &YouTubeConnectDialog::saveKeyClicked);
    connect(clearKey_, &QPushButton::clicked, this, &YouTubeConnectDialog::clearKeyClicked);
    connect(deleteAll_, &QPushButton::clicked, this, &YouTubeConnectDialog::deleteAllClicked);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    // Without a sign-in object none of these signals are connected, and the dialog shows what
    // refresh() finds when it is called.
    if (comments::YouTubeAuth* signInObject = auth()) {
        // Queued: a destination combo box is never rebuilt inside its own
        // activated signal (setLinkedChannel announces the change at once).
        connect(signInObject, &comments::YouTubeAuth::accountsChanged, this, &YouTubeConnectDialog::refresh,
                Qt::QueuedConnection);
        // The status text is set here because refresh() leaves status_ alone, so the message stays
        // visible after the lists are rebuilt.
        connect(signInObject, &comments::YouTubeAuth::signedIn, this, [this](const comments::YouTubeAccount& account) {
            status_->setText(tr("%1 채널을 연결했습니다.").arg(account.title));
            refresh();
        });
        connect(signInObject, &comments::YouTubeAuth::signInFailed, this, [this](const QString& message) {
            status_->setText(message);
            refresh();
        });
    }
    // First fill of the widgets. It comes last because it needs rows_ and the other parts to be in
    // place.
    refresh();
}

// Looks the object up on each call instead of keeping a pointer, so callers must be ready for null
// when there is no comment service.
comments::YouTubeAuth* YouTubeConnectDialog::auth() const
{
    comments::CommentService* service = comments::CommentService::instance();
    return service ? service->auth() : nullptr;
}

// Finds the combo box by the number stored on it, not by row position, because destination numbers
// need not match row indexes. A message row holds a QLabel, so the cast gives null and the row is
// skipped.
QComboBox* YouTubeConnectDialog::destinationCombo(int number) const
{
    for (int row = 0; row < rows_->rowCount(); ++row) {
        QLayoutItem* item = rows_->itemAt(row, QFormLayout::FieldRole);
        auto* combo = item ? qobject_cast<QComboBox*>(item->widget()) : nullptr;
        if (combo && combo->property(kNumberProperty).toInt() == number)
            return combo;
    }
    return nullptr;
}

// Safe to call repeatedly, since it empties both lists before filling them. The destination part
// comes last because it may return early with a single message row, and the parts above must be
// updated by then.
void YouTubeConnectDialog::refresh()
{
    const bool configured = !comments::youtube::config().clientId.isEmpty();
    info_->setText(configured ? tr("송출하는 YouTube 채널로 로그인하면 라이브가 시작될 때 채팅을 자동으로 찾습니다 "
                                   "(읽기 전용 권한).")
                              : tr("YouTube 연결 준비 중: 이 빌드에는 Google 로그인 설정이 아직 없습니다. 공개 라이브는 "
                                   "API 키로 읽을 수 있습니다."));
    comments::YouTubeAuth* signInObject = auth();
    // Sign-in needs a client id in the configuration, a sign-in object and accepted terms. If one
    // is missing the button is greyed out.
    signIn_->setEnabled(configured && signInObject && youtubeconsent::accepted());
    // One button serves both purposes: while a sign-in is running its text offers to cancel it,
    // matching the branch in signInClicked().
    signIn_->setText(signInObject && signInObject->isSigningIn() ? tr("로그인 취소") : tr("Google 계정으로 로그인..."));

    const QList<comments::YouTubeAccount> accounts = signInObject ? signInObject->accounts()
                                                                  : QList<comments::YouTubeAccount>();
    accounts_->clear();
    for (const comments::YouTubeAccount& account : accounts) {
        auto* entry = new QListWidgetItem(account.title, accounts_);
        // disconnectClicked() reads this id back. The title is for display and could be the same
        // for two channels.
        entry->setData(Qt::UserRole, account.id);
    }

    // removeRow() deletes the row's widgets as well, so combo pointers obtained before a refresh
    // are invalid afterwards. The rows below move up, which is why index 0 is removed until none
    // are left.
    while (rows_->rowCount() > 0)
        rows_->removeRow(0);
    comments::CommentService* service = comments::CommentService::instance();
    if (!service) {
        rows_->addRow(new QLabel(tr("댓글 서비스가 없습니다.")));
        return;
    }
    const QList<comments::CommentDestination> destinations = service->destinations();
    if (destinations.isEmpty()) {
        rows_->addRow(new QLabel(tr("스트리밍 설정에 YouTube 송출이 없습니다.")));
        return;
    }
    for (const comments::CommentDestination& destination : destinations) {
        auto* combo = new QComboBox;
        combo->setProperty(kNumberProperty, destination.number);
        // This first entry carries an empty id. Picking it passes an empty string to
        // setLinkedChannel() for that destination.
        combo->addItem(tr("선택 안 함"), QString());
        for (const comments::YouTubeAccount& account : accounts)
            combo->addItem(account.title, account.id);
        // With two accounts, a link to the second gives index 2, because entry 0 means no channel.
        // An empty channel id, or one that is not among the signed-in accounts, gives -1 and shows
        // entry 0.
        const int current = destination.channelId.isEmpty() ? -1 : combo->findData(destination.channelId);
        combo->setCurrentIndex(current < 0 ? 0 : current);
        const int number = destination.number;
        // activated fires for a user's choice, not for setCurrentIndex() above, so drawing the
        // rows never writes a link. The number is captured by value because the loop's destination
        // is gone when the user clicks.
        connect(combo, &QComboBox::activated, this, [this, combo, number](int index) {
            if (comments::YouTubeAuth* signInObject = auth())
                signInObject->setLinkedChannel(number, combo->itemData(index).toString());
        });
        // Both texts are filled in by one arg() call, so a %2 inside the label is not taken for
        // the second placeholder.
        rows_->addRow(QStringLiteral("%1 (%2)").arg(destination.label, destination.service), combo);
    }
}

void YouTubeConnectDialog::signInClicked()
{
    comments::YouTubeAuth* signInObject = auth();
    if (!signInObject)
        return;
    // A click during a running sign-in cancels it. refresh() then restores the button text.
    if (signInObject->isSigningIn()) {
        signInObject->cancelSignIn();
        refresh();
        return;
    }
    QString error;
    // A true result means the browser step has begun, not that a channel is connected. signedIn or
    // signInFailed later replaces this text.
    if (signInObject->signIn(&error))
        status_->setText(tr("브라우저에서 Google 계정을 고르고 허용을 누르세요."));
    else
        status_->setText(error);
    refresh();
}

// Does nothing when no account is selected. It does not redraw the list itself; that is left to
// the accountsChanged connection.
void YouTubeConnectDialog::disconnectClicked()
{
    comments::YouTubeAuth* signInObject = auth();
    QListWidgetItem* entry = accounts_->currentItem();
    if (signInObject && entry)
        signInObject->removeAccount(entry->data(Qt::UserRole).toString());
}

void YouTubeConnectDialog::showKeyPlaceholder()
{
    key_->setPlaceholderText(comments::youtube::userApiKey().isEmpty() ? tr("없음")
                                                                       : tr("저장됨 (바꾸려면 새 키를 넣으세요)"));
}

void YouTubeConnectDialog::saveKeyClicked()
{
    // Surrounding spaces from pasting are cut off. Blank input is ignored and does not erase a
    // stored key; the clear button is for that.
    const QString text = key_->text().trimmed();
    if (text.isEmpty())
        return;
    QString error;
    if (comments::youtube::setUserApiKey(text, &error))
        status_->setText(tr("API 키를 저장했습니다."));
    else
        status_->setText(error);
    // The field is emptied whether or not saving worked, so after an error the key has to be
    // entered again.
    key_->clear();
    showKeyPlaceholder();
    refresh();
}

void YouTubeConnectDialog::clearKeyClicked()
{
    comments::youtube::setUserApiKey(QString());
    key_->clear();
    showKeyPlaceholder();
    refresh();
}

void YouTubeConnectDialog::deleteAllClicked()
{
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, tr("YouTube 데이터 모두 지우기"),
        tr("이 컴퓨터에 있는 ZEVO의 YouTube 데이터를 모두 지울까요?\n\n- 로그인한 채널은 Google에서 권한을 취소하고 "
           "로그인 정보를 지웁니다.\n- 송출 채널 연결, 댓글 대기열 기록, 지금 보이는 댓글, 프로필 사진을 지웁니다.\n\n"
           "YouTube에 있는 데이터(채널, 댓글, 슈퍼챗)는 바뀌지 않습니다."),
        QMessageBox::Yes | QMessageBox::No);
    // Closing the box or pressing Escape does not return Yes either, so nothing is deleted without
    // an explicit confirmation.
    if (answer != QMessageBox::Yes)
        return;
    commentui::clearAllYouTubeData();
    status_->setText(tr("YouTube 데이터를 모두 지웠습니다."));
    refresh();
}

} // namespace tolv::ui

#include "moc_youtubeconnectdialog.cpp"
