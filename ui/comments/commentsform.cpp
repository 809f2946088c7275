/*
 * Builds the page for adding a live comments input and turns its widgets into one text value,
 * fields joined by "|". The widgets hold all the state: addInputValue reads them anew at each call
 * and answers an empty string while the terms, the stream or the address rule an input out. The
 * signal changed() tells listeners that the answer may be different now. The stream list is
 * rebuilt by refreshDestinations, at construction, after the account dialog and when the comment
 * service reports new destinations. setValue goes the other way, from a text to a mode or an
 * address.
 */
#include "ui/comments/commentsform.h"

#include "comments/commentfilters.h"
#include "comments/commentrender.h"
#include "comments/commentservice.h"
#include "youtube/consent.h"
#include "youtube/termspanels.h"
#include "youtube/youtubeapi.h"
#include "engine/model/commentsettings.h"
#include "engine/settings/settings.h"
#include "ui/comments/youtubeconnectdialog.h"
#include "ui/kit/serviceregistry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

QString groupTr(const char* text)
{
    return QCoreApplication::translate("CommentUi", text);
}

// The same wording as majorRuleText in commentui.cpp. Change both together, or this form and the
// input's menu explain the filter differently.
QString majorRule()
{
    return groupTr("YouTube API에는 '인기 채팅' 순위가 없어 ZEVO가 정한 기준입니다: 채널 주인, 운영자, 멤버, 인증된 "
                   "채널의 메시지와 슈퍼챗·슈퍼 스티커·멤버십 소식.");
}

// A card's picture over a light checkerboard, so transparent parts show.
QIcon cardIcon(const QString& id)
{
    QImage picture(192, 108, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y) {
        // A row can be written as QRgb because the format has 32 bits per pixel. The greys are
        // fully opaque, so their premultiplied and plain values are the same.
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const int grey = ((x + y) & 8) == 0 ? 240 : 204;
            line[x] = qRgb(grey, grey, grey);
        }
    }
    // The card is asked for at twice the icon's size, 384 x 216 for 192 x 108, and scaled down
    // smoothly while drawing. A null picture leaves the grey backdrop as the icon.
    const QImage card = commentrender::cardPreview(id, QSize(384, 216));
    if (!card.isNull()) {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(picture.rect(), card);
    }
    return QIcon(QPixmap::fromImage(picture));
}

// The spelling of a switch inside the value, as in "Stickers=True".
QString onOff(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// The range is set before the value because QSpinBox clamps to the range in force: with its
// default maximum of 99, a width of 560 would be cut down.
QSpinBox* spinBox(int minimum, int maximum, int value, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setValue(value);
    box->setMaximumWidth(220);
    return box;
}

} // namespace

// Creates all widgets first, then connects them, then fills the stream list. Setting the defaults
// before the connections means they raise no changed(), and refreshDestinations needs both source
// options and the note to exist.
CommentsForm::CommentsForm(QWidget* parent)
    : InputForm(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 10, 10);

    auto* modeRow = new QHBoxLayout;
    // The button ids carry the mode: 0 is Super Chat and 1 is chat. showMode, setValue and
    // addInputValue rely on these numbers, so the two labels must keep their order.
    modes_ = addSubChoice(modeRow, {tr("슈퍼챗 자막"), tr("실시간 채팅")}, this);
    outer->addLayout(modeRow);
    outer->addSpacing(6);
    modeText_ = new QLabel(this);
    modeText_->setFixedHeight(36);
    modeText_->setContentsMargins(6, 0, 6, 0);
    modeText_->setStyleSheet(QStringLiteral("background: #0e1114; color: #e8eaed;"));
    outer->addWidget(modeText_);
    outer->addSpacing(10);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(14, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(3, 1);
    sources_ = new QButtonGroup(this);
    streamOption_ = new QRadioButton(tr("송출 채널"), this);
    addressOption_ = new QRadioButton(tr("라이브 주소 또는 동영상 ID"), this);
    sources_->addButton(streamOption_, 0);
    sources_->addButton(addressOption_, 1);
    streams_ = new QComboBox(this);
    streams_->setMinimumWidth(320);
    auto* accounts = new QPushButton(tr("YouTube 계정..."), this);
    address_ = new QLineEdit(this);
    address_->setPlaceholderText(QStringLiteral("https://www.youtube.com/watch?v=…"));
    note_ = new QLabel(this);
    note_->setWordWrap(true);
    note_->setTextFormat(Qt::PlainText);
    grid->addWidget(streamOption_, 0, 0);
    grid->addWidget(streams_, 0, 1);
    grid->addWidget(accounts, 0, 2);
    grid->addWidget(addressOption_, 1, 0);
    grid->addWidget(address_, 1, 1, 1, 2);
    grid->addWidget(note_, 2, 1, 1, 2);
    outer->addLayout(grid);
    outer->addSpacing(12);

    // The page order matches the mode ids, 0 for Super Chat and 1 for chat. showMode picks the
    // page by that number.
    pages_ = new QStackedWidget(this);
    // Page 0: Super Chat captions.
    auto* superChat = new QWidget(pages_);
    auto* superLayout = new QVBoxLayout(superChat);
    superLayout->setContentsMargins(14, 0, 0, 0);
    superLayout->addWidget(new QLabel(tr("카드 모양"), superChat));
    cards_ = new QListWidget(superChat);
    cards_->setViewMode(QListView::IconMode);
    cards_->setIconSize(QSize(192, 108));
    cards_->setGridSize(QSize(214, 140));
    // Static keeps the cards where they are laid out; in icon mode the user could otherwise drag
    // them about.
    cards_->setMovement(QListView::Static);
    cards_->setFixedHeight(150);
    for (const QString& id : comments::cardTemplateIds()) {
        auto* item = new QListWidgetItem(cardIcon(id), commentrender::cardTemplateName(id), cards_);
        // The id travels with the item because the visible text is only a display name.
        // addInputValue writes this id into the Template field.
        item->setData(Qt::UserRole, id);
    }
    cards_->setCurrentRow(0);
    superLayout->addWidget(cards_);
    auto* checks = new QHBoxLayout;
    stickers_ = new QCheckBox(tr("슈퍼 스티커 포함"), superChat);
    memberships_ = new QCheckBox(tr("새 멤버십 포함"), superChat);
    checks->addWidget(stickers_);
    checks->addSpacing(20);
    checks->addWidget(memberships_);
    checks->addStretch(1);
    superLayout->addLayout(checks);
    auto* about = new QLabel(tr("들어온 순서대로 쌓이고 다음을 누를 때마다 한 장씩 넘깁니다. 한 번 소개한 슈퍼챗은 다시 "
                                "나오지 않습니다."),
                             superChat);
    about->setWordWrap(true);
    superLayout->addWidget(about);
    superLayout->addStretch(1);
    pages_->addWidget(superChat);

    // Page 1: the live chat column.
    auto* chat = new QWidget(pages_);
    auto* form = new QFormLayout(chat);
    form->setContentsMargins(14, 0, 0, 0);
    filter_ = new QComboBox(chat);
    // The item data is cast straight to CommentFilter in addInputValue, so these numbers must stay
    // equal to the enum's values.
    filter_->addItem(groupTr("전체"), 0);
    filter_->addItem(groupTr("주요"), 1);
    filter_->addItem(groupTr("슈퍼챗"), 2);
    // The rule is set twice: on the entry, for the open list, and on the box itself, for when it
    // is closed.
    filter_->setItemData(1, majorRule(), Qt::ToolTipRole);
    filter_->setToolTip(majorRule());
    filter_->setMaximumWidth(220);
    lines_ = spinBox(1, 30, 8, chat);
    width_ = spinBox(200, 1920, 560, chat);
    width_->setSingleStep(20);
    width_->setSuffix(QStringLiteral(" px"));
    avatars_ = new QCheckBox(tr("프로필 사진"), chat);
    avatars_->setChecked(true);
    delay_ = spinBox(0, 30, 0, chat);
    delay_->setSuffix(tr(" 초"));
    delay_->setToolTip(tr("메시지가 들어온 뒤 이만큼 기다렸다가 화면에 나옵니다. 그 사이에 댓글 관리 창에서 숨길 수 "
                          "있습니다."));
    form->addRow(tr("보기"), filter_);
    form->addRow(tr("줄 수"), lines_);
    form->addRow(tr("너비 (1920 기준)"), width_);
    form->addRow(QString(), avatars_);
    form->addRow(tr("지연"), delay_);
    pages_->addWidget(chat);
    outer->addWidget(pages_, 1);

    auto* bannedRow = new QHBoxLayout;
    bannedRow->setContentsMargins(14, 0, 0, 0);
    bannedRow->addWidget(new QLabel(tr("금지어"), this));
    banned_ = new QLineEdit(this);
    banned_->setPlaceholderText(tr("쉼표로 구분 (이 낱말이 든 메시지는 나가지 않습니다)"));
    bannedRow->addWidget(banned_, 1);
    outer->addLayout(bannedRow);

    // addInputValue depends on the accepted terms, so the panel's callback raises changed().
    // Without a panel service terms_ stays null, and the check in addInputValue still applies.
    if (auto* panels = windowService<youtubeconsent::TermsPanels>()) {
        terms_ = panels->create(this, false, [this](bool) { emit changed(); });
        terms_->setContentsMargins(14, 6, 0, 0);
        outer->addWidget(terms_);
    }

    // idClicked comes from user clicks and not from setChecked. Code that checks a mode button
    // itself, such as setValue, must therefore call showMode as well.
    connect(modes_, &QButtonGroup::idClicked, this, [this](int id) {
        showMode(id);
        emit changed();
    });
    connect(sources_, &QButtonGroup::idClicked, this, [this] {
        applySourceEnabling();
        emit changed();
    });
    connect(streams_, &QComboBox::currentIndexChanged, this, &InputForm::changed);
    connect(address_, &QLineEdit::textChanged, this, &InputForm::changed);
    connect(cards_, &QListWidget::currentRowChanged, this, &InputForm::changed);
    // exec() returns when the dialog closes, so the list is rebuilt after whatever the user
    // changed there. This also covers the case without a comment service, where no signal
    // announces it.
    connect(accounts, &QPushButton::clicked, this, [this] {
        YouTubeConnectDialog dialog(window());
        dialog.exec();
        refreshDestinations();
    });
    if (comments::CommentService* service = comments::CommentService::instance())
        connect(service, &comments::CommentService::destinationsChanged, this, &CommentsForm::refreshDestinations);

    // The first fill also picks the starting source and enables the matching field. No click has
    // happened yet, so the mode text needs its own call.
    refreshDestinations();
    updateModeText();
}

// Answers the value for the current widgets, or an empty string when no input can be made from
// them. Stream 2 with the default Super Chat options gives
// "Comments|Mode=SuperChat|Destination=2|Template=<id>|Stickers=False|Memberships=False".
QString CommentsForm::addInputValue() const
{
    if (!youtubeconsent::accepted())
        return QString();
    const bool chat = modes_->checkedId() == 1;
    QStringList parts{QStringLiteral("Comments"), chat ? QStringLiteral("Mode=Chat") : QStringLiteral("Mode=SuperChat")};
    if (streamOption_->isChecked()) {
        // Stream numbers start at 1. The placeholder entry carries 0, and an empty list converts
        // to 0 too, so both end here without a value.
        const int number = streams_->currentData().toInt();
        if (number < 1)
            return QString();
        parts << QStringLiteral("Destination=%1").arg(number);
    } else if (addressOption_->isChecked()) {
        const QString text = address_->text();
        if (comments::videoIdFromText(text).isEmpty())
            return QString();
        // The value's fields are split at "|": an address holding one would
        // break the value, and no video link needs it.
        if (text.contains(QLatin1Char('|')))
            return QString();
        // Destination 0 marks an address source, since real streams count from 1. The text is
        // passed on as typed, only trimmed; the id found above serves just as a check.
        parts << QStringLiteral("Destination=0") << QStringLiteral("Video=") + text.trimmed();
    } else {
        return QString();
    }
    if (chat) {
        parts << QStringLiteral("Filter=") + comments::filterName(CommentFilter(filter_->currentData().toInt()))
              << QStringLiteral("Lines=%1").arg(lines_->value()) << QStringLiteral("Width=%1").arg(width_->value())
              << QStringLiteral("Avatars=") + onOff(avatars_->isChecked())
              << QStringLiteral("Delay=%1").arg(delay_->value());
    } else {
        // Without a current item the first template id is used, and value(0) gives an empty string
        // instead of failing if the list of ids is empty.
        const QListWidgetItem* card = cards_->currentItem();
        const QString id = card ? card->data(Qt::UserRole).toString() : comments::cardTemplateIds().value(0);
        parts << QStringLiteral("Template=") + id << QStringLiteral("Stickers=") + onOff(stickers_->isChecked())
              << QStringLiteral("Memberships=") + onOff(memberships_->isChecked());
    }
    // A banned word holding "|" would split the value into other fields; the
    // word is banned without it.
    QStringList words = comments::parseBannedWords(banned_->text().remove(QLatin1Char('|')));
    if (!words.isEmpty())
        parts << QStringLiteral("Banned=") + words.join(QLatin1Char(';'));
    return parts.join(QLatin1Char('|'));
}

// Text that names a mode changes only the mode and leaves the source alone. Anything else selects
// the address option and fills its field, without checking here that it holds a video id;
// addInputValue does that.
void CommentsForm::setValue(const QString& text)
{
    CommentMode mode = CommentMode::SuperChat;
    if (comments::parseMode(text, &mode)) {
        const int id = mode == CommentMode::Chat ? 1 : 0;
        modes_->button(id)->setChecked(true);
        showMode(id);
    } else {
        addressOption_->setChecked(true);
        address_->setText(text);
        applySourceEnabling();
    }
    emit changed();
}

void CommentsForm::showMode(int mode)
{
    pages_->setCurrentIndex(mode == 1 ? 1 : 0);
    updateModeText();
}

void CommentsForm::updateModeText()
{
    modeText_->setText(modes_->checkedId() == 1
                           ? tr("실시간 채팅을 화면 오른쪽에 보여 줍니다 (투명 배경, 카메라 위 레이어·오버레이로).")
                           : tr("YouTube 슈퍼챗을 자막 카드 하나로 받아 차례로 넘깁니다."));
}

// Only the field of the chosen source can be edited. The stream list also needs its option to be
// enabled, which refreshDestinations turns off when there is no YouTube stream.
void CommentsForm::applySourceEnabling()
{
    streams_->setEnabled(streamOption_->isChecked() && streamOption_->isEnabled());
    address_->setEnabled(addressOption_->isChecked());
}

// Rebuilds the stream list while keeping the chosen stream, then corrects the source choice, the
// note and the enabled fields. Stream numbers identify entries, since rows may shift between two
// calls.
void CommentsForm::refreshDestinations()
{
    const QVariant remembered = streams_->currentData();
    {
        // Clearing and refilling move the current index several times. Blocked, these steps stay
        // silent, and the single changed() at the end reports the finished list.
        const QSignalBlocker blocker(streams_);
        streams_->clear();
        if (comments::CommentService* service = comments::CommentService::instance()) {
            for (const comments::CommentDestination& destination : service->destinations()) {
                const QString channel = destination.channelTitle.isEmpty() ? groupTr("채널 연결 안 됨")
                                                                           : destination.channelTitle;
                streams_->addItem(QStringLiteral("%1 · %2").arg(destination.label, channel), destination.number);
            }
        } else {
            // Without the service the saved settings supply the streams. The number is the slot's
            // position plus one, counted before other slots are skipped: if only the second slot
            // is YouTube, the list's one entry carries 2.
            const auto& streamSlots = Settings::load().outputs.config.streaming.streamSlots;
            for (int i = 0; i < int(streamSlots.size()); ++i) {
                if (!comments::isYouTubeStream(streamSlots.at(i)))
                    continue;
                const QString label = streamSlots.at(i).label.trimmed();
                streams_->addItem(label.isEmpty() ? groupTr("송출 %1").arg(i + 1)
                                                  : groupTr("송출 %1 · %2").arg(i + 1).arg(label),
                                  i + 1);
            }
        }
        // When the remembered stream is gone, the combo box stays on its first entry, which became
        // current when it was added.
        const int again = remembered.isValid() ? streams_->findData(remembered) : -1;
        if (again >= 0)
            streams_->setCurrentIndex(again);
        // Counted before the placeholder goes in, because afterwards the list is no longer empty.
        const bool none = streams_->count() == 0;
        if (none)
            streams_->addItem(groupTr("YouTube 송출 없음 (스트리밍 설정)"), 0);
        streamOption_->setEnabled(!none);
    }
    // Disabling a radio button does not uncheck it, so a stream choice that lost its last stream
    // is moved to the address by hand. A chosen address stays chosen when streams appear later.
    if (!streamOption_->isChecked() && !addressOption_->isChecked())
        (streamOption_->isEnabled() ? streamOption_ : addressOption_)->setChecked(true);
    else if (streamOption_->isChecked() && !streamOption_->isEnabled())
        addressOption_->setChecked(true);

    // The note is information only and has no influence on addInputValue. A client id needs no
    // note, an API key alone announces reading by address, and with neither the connection is
    // described as being prepared.
    const comments::youtube::Config config = comments::youtube::config();
    if (!config.clientId.isEmpty())
        note_->clear();
    else if (!config.apiKey.isEmpty())
        note_->setText(tr("YouTube 로그인 준비 중: 공개 라이브는 주소로 읽을 수 있습니다."));
    else
        note_->setText(tr("YouTube 연결 준비 중"));
    note_->setVisible(!note_->text().isEmpty());

    applySourceEnabling();
    emit changed();
}

} // namespace tolv::ui

#include "moc_commentsform.cpp"
