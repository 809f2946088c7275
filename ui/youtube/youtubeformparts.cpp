/*
 * Builds the widgets and texts the YouTube add-input pages share and turns the player options into
 * engine values. A page constructs PlayerOptions, places its widgets in an options grid with
 * addRows, and then moves data one of two ways: load sets the boxes from an existing input, while
 * fill, switchesValue and appendChanges read them back. The boxes are the only store of the
 * choices, so what is read back is what the page shows. Auto play and auto pause travel apart from
 * youtube::Params: they are fields of the input itself and go out as switches.
 */
#include "ui/youtube/youtubeformparts.h"

#include "youtube/youtubelink.h"
#include "engine/model/inputitem.h"
#include "engine/settings/settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tolv::ui::youtubeforms {

namespace {

// The spelling used in values sent to the engine. It is kept out of translation, so the value text
// is the same in any interface language.
QString trueFalse(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

// The context is fixed here, so a string shared by both pages has one translation entry. A literal
// passed in must be registered under this same context, or the lookup returns the source text.
QString text(const char* source)
{
    return QCoreApplication::translate("tolv::ui::YouTubeForm", source);
}

QString linkPlaceholder()
{
    return QStringLiteral("https://www.youtube.com/watch?v=…  ·  https://youtu.be/…");
}

QString consentWaitText()
{
    return text("아래 YouTube 약관에 동의하면 제목을 확인합니다.");
}

QString adsNotice()
{
    return text("광고가 붙을 수 있고, 퍼가기를 막은 영상은 재생되지 않습니다. 방송에 쓸 권리는 사용자에게 있습니다.");
}

QString wholePlayerNotice()
{
    return text("YouTube 플레이어는 자르거나 가리지 않고 통째로 보내며, 소리는 화면이 송출될 때만 나갑니다.");
}

// Constructing the layout with the page installs it there, and the page then owns it. With spacing
// at 0, gaps between rows exist only where the page calls addSpacing.
QVBoxLayout* makePageLayout(QWidget* page, bool inDialog)
{
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(0);
    if (inDialog)
        layout->setContentsMargins(12, 12, 12, 10);
    else
        layout->setContentsMargins(6, 6, 10, 10);
    return layout;
}

// The grid is returned without a parent. The caller must add it to a page layout, which then takes
// ownership.
QGridLayout* makeOptionsGrid()
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(5, 1);
    return grid;
}

QLabel* makeOptionLabel(const QString& labelText, QWidget* parent)
{
    auto* label = new QLabel(labelText, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLabel* makeBanner(const QString& bannerText, QWidget* parent)
{
    auto* banner = new QLabel(bannerText, parent);
    banner->setWordWrap(true);
    banner->setMinimumHeight(36);
    banner->setContentsMargins(6, 4, 6, 4);
    banner->setStyleSheet(QStringLiteral("background: #0e1114; color: #e8eaed;"));
    return banner;
}

QLabel* makeNotice(const QStringList& lines, QWidget* parent)
{
    auto* notice = new QLabel(lines.join(QLatin1Char('\n')), parent);
    notice->setWordWrap(true);
    // Plain text shows each line feed as a line break and displays characters such as < literally,
    // where automatic detection could treat the text as rich text and fold the lines together.
    notice->setTextFormat(Qt::PlainText);
    notice->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    notice->setContentsMargins(8, 6, 8, 6);
    notice->setStyleSheet(QStringLiteral("background: #fff6dc; color: #4a3b00; border: 1px solid #e3c766;"));
    return notice;
}

// The struct keeps plain pointers, and Qt's parent owns the widgets, so a PlayerOptions must not
// be used after its parent is gone. The connection made at the end captures this, so the object
// must also stay at one address: hold it as a member of the page and do not copy or move it.
PlayerOptions::PlayerOptions(QWidget* parent)
    : mute(new QCheckBox(text("소리 끄기 (플레이어 음소거)"), parent))
    , playOnPreview(new QCheckBox(text("미리보기(PVW)에 올리면 재생"), parent))
    , autoPlay(new QCheckBox(text("송출(PGM)로 나가면 재생"), parent))
    , autoPause(new QCheckBox(text("송출에서 빠지면 일시정지"), parent))
    , size720(new QRadioButton(QStringLiteral("720p (1280x720)"), parent))
    , size1080(new QRadioButton(QStringLiteral("1080p (1920x1080)"), parent))
    , sizes(new QButtonGroup(parent))
    , captions(new QComboBox(parent))
    , language(new QComboBox(parent))
{
    // These are starting values for a new input; load replaces both with the stored ones when an
    // existing input is edited.
    const Settings settings = Settings::load();
    autoPlay->setChecked(settings.options.autoPlayActive);
    autoPause->setChecked(settings.options.autoPausePreview);
    sizes->setExclusive(true);
    sizes->addButton(size720);
    sizes->addButton(size1080);
    size720->setChecked(true);

    // Off must stay at index 0 and on at index 1, since load picks the item by index while fill
    // reads the bool stored with it.
    captions->addItem(text("끄기"), false);
    captions->addItem(text("켜기"), true);
    captions->setToolTip(text("켜기: YouTube 플레이어가 화면에 자막을 보입니다(자동 생성 자막 포함).") + QLatin1Char('\n')
                         + text("끄기: 자막을 켜라고 하지 않을 뿐, 끄라고 할 수는 없습니다(YouTube가 그런 설정을 제공하지 "
                                "않음). 그래도 자막이 보이면 입력 오른쪽 클릭 > YouTube 플레이어 직접 조작...에서 "
                                "플레이어의 자막(CC) 단추를 끄세요. 그 선택은 이 입력의 플레이어에 남아 다음 영상도 "
                                "따릅니다."));
    language->addItem(text("언어: YouTube가 고름"), QString());
    // QT_TRANSLATE_NOOP only marks the names for extraction; the translation happens in text(name)
    // below. The context written here has to match the one in text(), or the names stay
    // untranslated.
    const std::pair<const char*, const char*> languages[] = {{QT_TRANSLATE_NOOP("tolv::ui::YouTubeForm", "한국어"), "ko"}, {QT_TRANSLATE_NOOP("tolv::ui::YouTubeForm", "영어"), "en"},     {QT_TRANSLATE_NOOP("tolv::ui::YouTubeForm", "일본어"), "ja"},
                                                             {QT_TRANSLATE_NOOP("tolv::ui::YouTubeForm", "중국어"), "zh"}, {QT_TRANSLATE_NOOP("tolv::ui::YouTubeForm", "독일어"), "de"},   {QT_TRANSLATE_NOOP("tolv::ui::YouTubeForm", "프랑스어"), "fr"},
                                                             {QT_TRANSLATE_NOOP("tolv::ui::YouTubeForm", "스페인어"), "es"}};
    for (const auto& [name, code] : languages)
        language->addItem(text(name), QString::fromLatin1(code));
    language->setToolTip(text("자막 언어(그 언어의 자막이나 자동 번역이 있을 때)"));
    // Captions start at the off item, and the connection below reports only later changes, so the
    // matching disabled state is set by hand.
    language->setEnabled(false);
    // With language as the context object, the connection ends when that box is destroyed.
    QObject::connect(captions, &QComboBox::currentIndexChanged, language,
                     [this] { language->setEnabled(captions->currentData().toBool()); });
}

// The labels take the grid's parent widget as their parent, so the grid must already sit in a
// widget's layout when this is called; before that parentWidget() is null. Rows 0 and 1 are left
// to the page.
void PlayerOptions::addRows(QGridLayout* grid) const
{
    QWidget* parent = grid->parentWidget();
    grid->addWidget(makeOptionLabel(text("자동 재생"), parent), 2, 0);
    grid->addWidget(playOnPreview, 2, 1, 1, 2);
    grid->addWidget(autoPlay, 2, 3, 1, 3);
    grid->addWidget(autoPause, 3, 1, 1, 4);
    grid->addWidget(makeOptionLabel(text("렌더 크기"), parent), 4, 0);
    grid->addWidget(size720, 4, 1, 1, 2);
    grid->addWidget(size1080, 4, 3, 1, 3);
    grid->addWidget(makeOptionLabel(text("자막 (YouTube)"), parent), 5, 0);
    grid->addWidget(captions, 5, 1, 1, 2, Qt::AlignLeft);
    grid->addWidget(language, 5, 3, 1, 3, Qt::AlignLeft);
}

// Writes these five fields and leaves the rest of params as they were, so a page may set its own
// fields, such as autoNext, before or after the call.
void PlayerOptions::fill(youtube::Params& params) const
{
    params.playerMuted = mute->isChecked();
    params.playOnPreview = playOnPreview->isChecked();
    params.height = size1080->isChecked() ? 1080 : 720;
    params.captions = captions->currentData().toBool();
    // A language left selected in the disabled box does not count: with captions off and "ko"
    // selected, the record gets an empty language.
    params.captionsLanguage = params.captions ? language->currentData().toString() : QString();
}

// Shows a stored input in the boxes. A height of 1080 or more checks the 1080p button and any
// lower one checks 720p.
void PlayerOptions::load(const InputItem& input)
{
    const youtube::Params& stored = input.youtube;
    mute->setChecked(stored.playerMuted);
    playOnPreview->setChecked(stored.playOnPreview);
    autoPlay->setChecked(input.autoPlay);
    autoPause->setChecked(input.autoPause);
    (stored.height >= 1080 ? size1080 : size720)->setChecked(true);
    captions->setCurrentIndex(stored.captions ? 1 : 0);
    // The match is exact and case sensitive, so a regional code does not fall onto its base
    // language. Stored "it" is not among the eight built-in items, so it is appended at index 8
    // and selected; loading it again finds that item and adds no second one.
    int index = language->findData(stored.captionsLanguage, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        // A code outside the shown languages stays as its own item.
        language->addItem(stored.captionsLanguage, stored.captionsLanguage);
        index = language->count() - 1;
    }
    language->setCurrentIndex(index);
    // The captions box signals only when its index really changes, so the enabled state is set
    // here directly and does not depend on that signal.
    language->setEnabled(stored.captions);
}

// The leading bar lets a page append this straight to the end of its add-input value.
QString PlayerOptions::switchesValue() const
{
    return QStringLiteral("|AutoPlay=%1|AutoPause=%2").arg(trueFalse(autoPlay->isChecked()),
                                                          trueFalse(autoPause->isChecked()));
}

// Mute, preview, size and captions are compared from params, but auto play and auto pause are read
// from the boxes, so params should come from a fill of this same object. Nothing is appended for a
// setting that is unchanged.
void PlayerOptions::appendChanges(const youtube::Params& params, bool loop, const InputItem& input,
                                  QList<Change>& out) const
{
    const QString property = QStringLiteral("SetYouTubeProperty");
    const youtube::Params& stored = input.youtube;
    if (params.playerMuted != stored.playerMuted)
        out.append({property, QStringLiteral("Mute,") + trueFalse(params.playerMuted)});
    if (params.playOnPreview != stored.playOnPreview)
        out.append({property, QStringLiteral("PlayOnPreview,") + trueFalse(params.playOnPreview)});
    if (params.height != stored.height)
        out.append({property, QStringLiteral("Size,%1").arg(params.height)});
    // Compared in the text form the call sends, so two states that give the same text cause no
    // call.
    if (youtube::captionsValue(params) != youtube::captionsValue(stored))
        out.append({property, QStringLiteral("Captions,") + youtube::captionsValue(params)});
    // Loop, auto play and auto pause have separate on and off functions, so the state is in the
    // function name and the value stays empty.
    if (loop != input.loop)
        out.append({loop ? QStringLiteral("LoopOn") : QStringLiteral("LoopOff"), QString()});
    if (autoPlay->isChecked() != input.autoPlay)
        out.append({autoPlay->isChecked() ? QStringLiteral("AutoPlayOn") : QStringLiteral("AutoPlayOff"), QString()});
    if (autoPause->isChecked() != input.autoPause)
        out.append(
            {autoPause->isChecked() ? QStringLiteral("AutoPauseOn") : QStringLiteral("AutoPauseOff"), QString()});
}

} // namespace tolv::ui::youtubeforms
