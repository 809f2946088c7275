/*
 * Turns a YouTube link and its playback options into the text that adds an input, or into the
 * engine calls that change an existing one. An edit of the link runs linkEdited, which checks the
 * text and starts a timer; lookUp then asks the fetcher, and showResult fills in title, channel
 * and status. These steps share rememberedLink_, the link last asked for or loaded, and pending_,
 * which stays set while an answer or the consent is awaited. For an existing input, load has to
 * run before changesFrom, because the latter compares the whole page with the input.
 */
#include "ui/youtube/youtubeform.h"

#include "youtube/consent.h"
#include "youtube/youtubelink.h"
#include "youtube/youtubeoembed.h"
#include "engine/model/inputitem.h"
#include "ui/youtube/youtubeterms.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

// Status line colours: grey for hints and waiting, red for a link that is unusable or a video that
// will not play, amber for an uncertain outcome or missing consent, green for a link that can be
// added.
constexpr const char* kGrey = "#5f6870";
constexpr const char* kRed = "#b3261e";
constexpr const char* kAmber = "#8a5a00";
constexpr const char* kGreen = "#1e7b34";

// Seconds of a time field: 0 when it is empty or no time; ok tells which.
qint32 fieldSeconds(const QLineEdit* edit, bool* ok = nullptr)
{
    const QString text = edit->text().trimmed();
    bool parsed = false;
    const qint32 seconds = text.isEmpty() ? 0 : youtube::parseTime(text, &parsed);
    if (ok)
        *ok = text.isEmpty() || parsed;
    return parsed ? seconds : 0;
}

// Zero becomes an empty field, so that the placeholder shows instead. formatTime takes
// milliseconds: 90 seconds are passed as 90000.
QString timeText(qint32 seconds)
{
    return seconds > 0 ? youtube::formatTime(qint64(seconds) * 1000) : QString();
}

} // namespace

YouTubeForm::YouTubeForm(QWidget* parent, bool inDialog)
    : InputForm(parent)
    , link_(new QLineEdit(this))
    , paste_(new QPushButton(tr("붙여넣기"), this))
    , thumbnail_(new QLabel(this))
    , title_(new QLabel(this))
    , channel_(new QLabel(this))
    , status_(new QLabel(this))
    , start_(new QLineEdit(this))
    , end_(new QLineEdit(this))
    , loop_(new QCheckBox(tr("반복 재생"), this))
    , player_(this)
    , terms_(new YouTubeTermsPanel(this, false))
    , timer_(new QTimer(this))
{
    QVBoxLayout* page = youtubeforms::makePageLayout(this, inDialog);

    page->addWidget(youtubeforms::makeBanner(
        tr("YouTube 링크를 붙여 넣으면 바로 입력이 됩니다. 영상·쇼츠·라이브·재생목록 링크를 받고, YouTube의 공식 "
           "플레이어로 재생합니다."),
        this));
    page->addSpacing(8);

    auto* linkRow = new QHBoxLayout;
    linkRow->setSpacing(6);
    linkRow->addWidget(new QLabel(tr("링크"), this));
    link_->setClearButtonEnabled(true);
    link_->setPlaceholderText(youtubeforms::linkPlaceholder());
    linkRow->addWidget(link_, 1);
    paste_->setFixedHeight(28);
    linkRow->addWidget(paste_);
    page->addLayout(linkRow);
    page->addSpacing(6);

    auto* preview = new QHBoxLayout;
    preview->setSpacing(10);
    thumbnail_->setFixedSize(192, 108);
    thumbnail_->setAlignment(Qt::AlignCenter);
    thumbnail_->setStyleSheet(QStringLiteral("background: #101316; color: #8d959e; border: 1px solid #c3c8ce;"));
    preview->addWidget(thumbnail_, 0, Qt::AlignTop);
    auto* about = new QVBoxLayout;
    about->setSpacing(4);
    title_->setWordWrap(true);
    title_->setFont(theme::uiFont(14, true));
    about->addWidget(title_);
    about->addWidget(channel_);
    status_->setWordWrap(true);
    about->addWidget(status_);
    about->addStretch();
    preview->addLayout(about, 1);
    page->addLayout(preview);
    page->addSpacing(8);

    QGridLayout* grid = youtubeforms::makeOptionsGrid();
    grid->addWidget(youtubeforms::makeOptionLabel(tr("시작"), this), 0, 0);
    start_->setPlaceholderText(QStringLiteral("0:00"));
    grid->addWidget(start_, 0, 1);
    grid->addWidget(youtubeforms::makeOptionLabel(tr("끝"), this), 0, 2);
    end_->setPlaceholderText(tr("끝까지"));
    grid->addWidget(end_, 0, 3);
    for (QLineEdit* edit : {start_, end_}) {
        edit->setFixedWidth(90);
        edit->setToolTip(tr("90, 1m30s, 1:30 같은 형식"));
    }
    grid->addWidget(loop_, 1, 1, 1, 2);
    grid->addWidget(player_.mute, 1, 3, 1, 3);
    page->addLayout(grid);
    player_.addRows(grid);
    page->addSpacing(8);

    page->addWidget(youtubeforms::makeNotice(
        {youtubeforms::adsNotice(),
         tr("내 채널의 영상은 YouTube 스튜디오에서 내려받아 비디오 입력으로 넣을 수 있습니다(광고 없음)."),
         youtubeforms::wholePlayerNotice()},
        this));
    terms_->setContentsMargins(0, 6, 0, 0);
    page->addWidget(terms_);
    page->addStretch();

    // Single shot, and start() on a running timer begins the wait anew, so a burst of typing ends
    // in one look-up.
    timer_->setSingleShot(true);
    timer_->setInterval(kLookUpDelayMs);

    // Listens to textChanged, which also fires for setText, so the paste button and setValue take
    // the same path as typing.
    connect(link_, &QLineEdit::textChanged, this, &YouTubeForm::linkEdited);
    connect(timer_, &QTimer::timeout, this, &YouTubeForm::lookUp);
    connect(paste_, &QPushButton::clicked, this, [this] {
        if (const QClipboard* clipboard = QGuiApplication::clipboard())
            link_->setText(clipboard->text().trimmed());
    });
    // Listens to textEdited, which fires for the user's typing only. The time that linkEdited
    // fills in from a link therefore does not count as the user's own.
    connect(start_, &QLineEdit::textEdited, this, [this] {
        startEdited_ = true;
        emit changed();
    });
    connect(end_, &QLineEdit::textEdited, this, &InputForm::changed);
    connect(player_.captions, &QComboBox::currentIndexChanged, this, &InputForm::changed);
    connect(player_.language, &QComboBox::currentIndexChanged, this, &InputForm::changed);
    // Picks up a look-up that was held back for consent. The changed signal follows in either
    // case, because addInputValue is empty without consent.
    connect(terms_, &YouTubeTermsPanel::changed, this, [this](bool accepted) {
        if (accepted && pending_ && youtube::parseLink(link_->text()).ok)
            timer_->start();
        emit changed();
    });

    // An edit that starts out empty emits no textChanged, so the first hint and the empty
    // thumbnail have to be set by a direct call.
    linkEdited();
}

youtube::Link YouTubeForm::link() const
{
    return youtube::parseLink(link_->text());
}

bool YouTubeForm::loop() const
{
    return loop_->isChecked();
}

bool YouTubeForm::autoPlay() const
{
    return player_.autoPlay->isChecked();
}

bool YouTubeForm::autoPause() const
{
    return player_.autoPause->isChecked();
}

QString YouTubeForm::statusText() const
{
    return status_->text();
}

youtube::Params YouTubeForm::options() const
{
    youtube::Params params;
    const youtube::Link parsed = link();
    // With an unusable link the link fields keep their defaults, while times, player options and
    // remembered title are still filled in.
    if (parsed.ok) {
        params.videoId = parsed.videoId;
        params.list = parsed.list;
        params.index = parsed.index;
        params.liveHint = parsed.live;
    }
    params.start = fieldSeconds(start_);
    params.end = fieldSeconds(end_);
    player_.fill(params);
    params.videoTitle = rememberedTitle_;
    params.author = rememberedChannel_;
    return params;
}

QString YouTubeForm::addInputValue() const
{
    if (!link().ok || !youtubeconsent::accepted())
        return QString();
    bool startOk = false;
    bool endOk = false;
    const qint32 start = fieldSeconds(start_, &startOk);
    const qint32 end = fieldSeconds(end_, &endOk);
    // An end of 0 means up to the end of the video and passes. Start 1:30 with end 1:00 gives 90
    // and 60, and 60 <= 90 is refused, as is an end equal to the start.
    if (!startOk || !endOk || (end >= 1 && end <= start))
        return QString();
    QString value = youtube::addInputValue(link_->text(), options(), loop());
    const QString switches = player_.switchesValue();
    // The switches go in front of the title part, so that the title stays behind them: "A|Title=T"
    // with switches "S" becomes "AS|Title=T". Without a title they are appended.
    const qsizetype title = value.indexOf(QLatin1String("|Title="));
    if (title < 0)
        value += switches;
    else
        value.insert(title, switches);
    return value;
}

void YouTubeForm::setValue(const QString& value)
{
    link_->setText(value);
}

void YouTubeForm::setStatus(const QString& text, const char* colour)
{
    status_->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
    status_->setText(text);
}

// Clearing rememberedLink_ as well makes the same link count as new when it is entered again, so
// it gets another look-up.
void YouTubeForm::forgetLink()
{
    title_->clear();
    channel_->clear();
    rememberedTitle_.clear();
    rememberedChannel_.clear();
    rememberedLink_.clear();
    pending_ = false;
}

void YouTubeForm::showEmptyThumbnail()
{
    thumbnail_->setPixmap(QPixmap());
    thumbnail_->setText(QStringLiteral("YouTube"));
}

void YouTubeForm::linkEdited()
{
    const QString text = link_->text().trimmed();
    if (text.isEmpty()) {
        forgetLink();
        setStatus(tr("예: https://www.youtube.com/watch?v=dQw4w9WgXcQ · https://youtu.be/dQw4w9WgXcQ?t=1m30s · "
                     "…/shorts/… · …/live/… · …/playlist?list=…"),
                  kGrey);
        showEmptyThumbnail();
        emit changed();
        return;
    }
    const youtube::Link parsed = youtube::parseLink(text);
    if (!parsed.ok) {
        forgetLink();
        setStatus(tr("YouTube 영상·쇼츠·라이브·재생목록 링크가 아닙니다."), kRed);
        emit changed();
        return;
    }
    // The link's own start time is offered only as long as the user has not typed one and no input
    // was loaded.
    if (!startEdited_ && parsed.start > 0)
        start_->setText(timeText(parsed.start));
    // Compares the canonical URL, not the typed text, so another spelling of the link already
    // asked for keeps its title and starts no new request.
    if (parsed.url != rememberedLink_) {
        rememberedTitle_.clear();
        rememberedChannel_.clear();
        // Until the real title arrives, the label shows the playlist or video id; the remembered
        // title stays empty, so the id is not stored as a title.
        title_->setText(parsed.videoId.isEmpty() ? tr("재생목록 %1").arg(parsed.list)
                                                 : QStringLiteral("YouTube ") + parsed.videoId);
        channel_->clear();
        setStatus(tr("YouTube에서 제목을 확인하는 중…"), kGrey);
        pending_ = true;
        timer_->start();
    }
    emit changed();
}

void YouTubeForm::lookUp()
{
    const youtube::Link parsed = link();
    // The timer is not stopped when the link becomes unusable, so it can expire on a bad or empty
    // edit; this return covers that.
    if (!parsed.ok)
        return;
    // pending_ is left set and rememberedLink_ unchanged, which lets the terms panel start the
    // timer again once the terms are accepted.
    if (!youtubeconsent::accepted()) {
        setStatus(youtubeforms::consentWaitText(), kAmber);
        return;
    }
    // Stored when the request starts, since showResult uses it to tell whether an answer still
    // belongs to the link in the edit.
    rememberedLink_ = parsed.url;
    // Created on the first look-up and then reused, so its signals are connected once. As a child
    // it goes away with the form.
    if (!fetcher_) {
        fetcher_ = new media::YouTubeOEmbed(this);
        connect(fetcher_, &media::YouTubeOEmbed::finished, this, &YouTubeForm::showResult);
        connect(fetcher_, &media::YouTubeOEmbed::thumbnailReady, this, [this](const QImage& picture) {
            thumbnail_->setPixmap(QPixmap::fromImage(
                picture.scaled(thumbnail_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        });
    }
    fetcher_->fetch(parsed);
}

void YouTubeForm::showResult(const media::OEmbedResult& result)
{
    // An answer for a link the edit no longer holds (it was changed while
    // the request ran) would name the wrong video: the new link's own
    // look-up is still to come.
    const youtube::Link current = link();
    if (!current.ok || current.url != rememberedLink_)
        return;
    pending_ = false;
    // Only a success stores title and author. After a failure both stay empty, and the branches
    // differ in nothing but the status text and its colour.
    if (result.ok) {
        rememberedTitle_ = result.title;
        rememberedChannel_ = result.author;
        title_->setText(result.title);
        channel_->setText(result.author.isEmpty() ? QString() : tr("채널: %1").arg(result.author));
        setStatus(current.live ? tr("라이브 링크입니다. 방송 중일 때 재생됩니다.") : tr("추가할 수 있습니다."), kGreen);
        if (!result.thumbnailUrl.isEmpty())
            fetcher_->fetchThumbnail(result.thumbnailUrl);
    } else if (result.embeddingDisabled) {
        setStatus(tr("이 영상은 소유자가 퍼가기를 막아 ZEVO에서 재생되지 않습니다."), kRed);
    } else if (result.notFound) {
        setStatus(tr("영상을 찾을 수 없습니다. 삭제되었거나 비공개이거나 주소가 틀렸습니다."), kRed);
    } else if (result.httpStatus == 403) {
        setStatus(tr("YouTube가 이 영상의 정보를 주지 않습니다(비공개 또는 제한). 재생되지 않을 수 있습니다."), kAmber);
    } else {
        setStatus(tr("제목을 가져오지 못했습니다(네트워크). 그래도 추가할 수 있습니다."), kAmber);
    }
    emit changed();
}

void YouTubeForm::load(const InputItem& input)
{
    const youtube::Params& stored = input.youtube;
    rememberedTitle_ = stored.videoTitle;
    rememberedChannel_ = stored.author;
    rememberedLink_ = stored.url;
    // The loaded input is not looked up again.
    timer_->stop();
    pending_ = false;
    {
        // With signals on, setText would run linkEdited, which could clear the title just restored
        // and start a look-up.
        const QSignalBlocker blocker(link_);
        link_->setText(stored.url);
    }
    start_->setText(timeText(stored.start));
    end_->setText(timeText(stored.end));
    // Loaded times count as the user's own, even an empty start, so a new link pasted in the
    // settings dialog does not replace them.
    startEdited_ = true;
    loop_->setChecked(input.loop);
    player_.load(input);
    title_->setText(stored.videoTitle.isEmpty() ? youtube::defaultTitle(stored) : stored.videoTitle);
    channel_->setText(stored.author);
    status_->clear();
    showEmptyThumbnail();
    emit changed();
}

QList<QPair<QString, QString>> YouTubeForm::changesFrom(const InputItem& input) const
{
    QList<youtubeforms::Change> out;
    const QString property = QStringLiteral("SetYouTubeProperty");
    const youtube::Params p = options();
    qint32 start = input.youtube.start;
    qint32 end = input.youtube.end;
    const QString text = link_->text().trimmed();
    const youtube::Link parsed = youtube::parseLink(text);
    // Compared as text, so a different spelling of the same link is sent as a change too. An
    // unusable link is left out, and the remaining differences are still collected.
    if (parsed.ok && text != input.youtube.url) {
        out.append({property, QStringLiteral("Url,") + text});
        // What the engine sets for a new link.
        start = parsed.start;
        end = 0;
    }
    // The start stays before the end at every step.
    const youtubeforms::Change endChange{property, p.end > 0 ? QStringLiteral("End,%1").arg(p.end)
                                                             : QStringLiteral("End,")};
    // Stored 10 to 20, wanted 30 to 40: 40 > 10, so the end goes first, by way of 10 to 40. Stored
    // 30 to 40, wanted 5 to 10: 10 is not above 30, so the start goes first, by way of 5 to 40.
    const bool endFirst = p.end == 0 || p.end > start;
    if (endFirst && p.end != end)
        out.append(endChange);
    // Measured against the start expected after the Url call. For a new link with t=90 and an
    // empty start field, "Start,0" is sent; with 1:30 in the field nothing is.
    if (p.start != start)
        out.append({property, QStringLiteral("Start,%1").arg(p.start)});
    if (!endFirst && p.end != end)
        out.append(endChange);
    // The loop state is passed separately because it belongs to the input itself and not to the
    // YouTube record.
    player_.appendChanges(p, loop(), input, out);
    return out;
}

} // namespace tolv::ui

#include "moc_youtubeform.cpp"
