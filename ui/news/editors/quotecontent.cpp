// The quote card editor's content tab: the speakers and article pages,
// the pull-outs, the person, poster and outlet boxes and the eighteen
// source fields with their patches.
#include "ui/news/editors/quoteeditor.h"

#include "news/core/newssettings.h"
#include "news/quotes/quotemodel.h"
#include "platform/textcut.h"
#include "ui/kit/callfunction.h"
#include "ui/news/editorframe.h"
#include "ui/news/editors/editorcalls.h"
#include "ui/news/newsoutletsdialog.h"
#include "ui/news/newspeopledialog.h"
#include "ui/news/newsui.h"
#include "ui/news/quotecardsui.h"
#include "ui/news/quotelibraryfields.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

// The object name serves as the field's handle: buildArticlePage, for one, finds the form's points
// fields by theirs. Tab leaves the field instead of typing a tab character, so an operator can
// walk through the form by keyboard. No signal is connected here; buildContentTab does that for
// the four texts that commit on a timer.
QPlainTextEdit* textField(const QString& name, const QString& placeholder, QWidget* parent)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    edit->setTabChangesFocus(true);
    return edit;
}

} // namespace

// Builds both pages at once and keeps them in a stack, speakers at index 0 and article at index 1.
// contentStack has to be assigned before the page builders run, because they take it as the parent
// of their page.
QWidget* QuoteEditor::buildContentTab(QWidget* parent)
{
    contentStack = new QStackedWidget(parent);
    contentStack->addWidget(buildSpeakersPage());
    contentStack->addWidget(buildArticlePage());
    // These four pointers are set by the two page builders, so the loop can only run after both.
    // Each change restarts the commit timer through scheduleCommit, and the event filter lets this
    // window see Enter and Ctrl+Enter before the field does.
    for (QPlainTextEdit* edit : {speech[0], speech[1], headlineCardText, quoteBody}) {
        connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] { scheduleCommit(edit); });
        edit->installEventFilter(this);
    }
    return contentStack;
}

// A maxLength of 0 leaves Qt's own default limit in place, as the address and headline lines want
// it. A positive value stops typing at that many characters: 10 for a date such as 2024-11-09, 5
// for a time such as 09:41.
QLineEdit* QuoteEditor::lineEdit(const QString& name, int maxLength, QWidget* parent, const QString& placeholder)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setPlaceholderText(placeholder);
    return edit;
}

// Registers the line in sourceLines under the name that quoteSourceFields lists for it. The
// constructor looks up each listed name to bind its patch, so a new table row needs a line made
// here under exactly the same name, and two lines must not share one.
QLineEdit* QuoteEditor::sourceLine(const QString& name, int maxLength, QWidget* parent, const QString& placeholder)
{
    QLineEdit* edit = lineEdit(name, maxLength, parent, placeholder);
    sourceLines.insert(name, edit);
    return edit;
}

// The key is at once the JSON field that is patched, the tail of the object name and the entry in
// flagBoxes. The box listens to clicked rather than toggled, because setChecked from code emits
// toggled but not clicked; showing a state in the box therefore sends nothing back.
QCheckBox* QuoteEditor::flagBox(const QString& text, const QString& key, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QStringLiteral("quoteFlag_") + key);
    connect(box, &QCheckBox::clicked, this, [this, key](bool ticked) { patch({{key, ticked}}); });
    flagBoxes.insert(key, box);
    return box;
}

// Speakers are sent as a two-entry array in which the position says who is meant. The other
// speaker gets an empty object: index 1 with a name of "Kim" sends [{}, {"name": "Kim"}].
// commitNow uses the same empty object for a speaker whose speech is unchanged. The index must be
// 0 or 1.
void QuoteEditor::sendSpeaker(int index, const QJsonObject& fields)
{
    QJsonArray speakers{QJsonObject(), QJsonObject()};
    speakers[index] = fields;
    patch({{QStringLiteral("speakers"), speakers}});
}

// Fills the two-entry member arrays in one loop. The arrays count from 0 while the object names
// and titles count from 1, so quotePerson[0] is the widget named quotePerson1. stagedBand must
// exist by now, since the one-line fields are handed to it for watching.
QWidget* QuoteEditor::buildSpeakersPage()
{
    auto* page = new QWidget(contentStack);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        const QString n = QString::number(i + 1);
        auto* group = new QGroupBox(tr("발언자 %1").arg(i + 1), page);
        auto* grid = new QGridLayout(group);
        grid->addWidget(new QLabel(tr("인물"), group), 0, 0);
        quotePerson[i] = new QComboBox(group);
        quotePerson[i]->setObjectName(QStringLiteral("quotePerson") + n);
        grid->addWidget(quotePerson[i], 0, 1, 1, 3);
        grid->addWidget(new QLabel(tr("이름"), group), 1, 0);
        speakerName[i] = lineEdit(QStringLiteral("name") + n, 10, group);
        grid->addWidget(speakerName[i], 1, 1);
        grid->addWidget(new QLabel(tr("직함"), group), 1, 2);
        speakerTitle[i] = lineEdit(QStringLiteral("title") + n, 24, group);
        grid->addWidget(speakerTitle[i], 1, 3);
        grid->addWidget(new QLabel(tr("발언"), group), 2, 0, Qt::AlignTop);
        speech[i] = textField(QStringLiteral("quoteSpeech") + n, tr("발언 원문 (고치지 않고 그대로)"), group);
        grid->addWidget(speech[i], 2, 1, 1, 3);
        auto* marker = new QPushButton(tr("형광펜"), group);
        marker->setObjectName(QStringLiteral("speakerMark") + n);
        // Push buttons in a QDialog are auto-default unless told otherwise, and one that has the
        // focus becomes the button Enter presses. Turning that off here and on the other buttons
        // of this tab leaves Enter to nextStep, the default button set in buildStepsBox.
        marker->setAutoDefault(false);
        marker->setToolTip(tr("글을 골라 누르면 핵심 구절이 됩니다 (강조 글자색). 다시 누르면 풀립니다."));
        grid->addWidget(marker, 3, 1, Qt::AlignLeft);
        grid->addWidget(new QLabel(tr("맥락"), group), 4, 0);
        speakerContext[i] = lineEdit(QStringLiteral("context") + n, 16, group, tr("11월 9일, 시민 토론회"));
        newsui::installTypography(speakerContext[i], engine);
        grid->addWidget(speakerContext[i], 4, 1, 1, 3);
        layout->addWidget(group, 1);
        if (i == 1)
            speaker2Group = group;

        // activated comes only from a choice made by the user, so selecting an entry from code
        // while the window is refreshed does not patch the speaker. usePerson turns the chosen
        // entry into the value sent as person.
        connect(quotePerson[i], &QComboBox::activated, this,
                [this, i] { sendSpeaker(i, {{QStringLiteral("person"), usePerson(quotePerson[i])}}); });
        // Connects one single-line field to one key of this speaker. The loop index and the key
        // are captured by value, since the connections outlive the loop. editingFinished also
        // arrives when a field merely loses the focus, which can happen while the window fills or
        // tears down its controls; the updating flag keeps that from being sent.
        const auto bindSpeaker = [this, i](QLineEdit* edit, const QString& key) {
            connect(edit, &QLineEdit::editingFinished, this, [this, i, edit, key] {
                if (!updating)
                    sendSpeaker(i, {{key, edit->text()}});
            });
            stagedBand->watch(edit);
        };
        bindSpeaker(speakerName[i], QStringLiteral("name"));
        bindSpeaker(speakerTitle[i], QStringLiteral("title"));
        bindSpeaker(speakerContext[i], QStringLiteral("context"));
        // markSelection is told no field, so the focus goes back from the button to this speaker's
        // text first. The text edit keeps its selection while it is without the focus, so the
        // marked words are still selected at that point.
        connect(marker, &QPushButton::clicked, this, [this, i] {
            speech[i]->setFocus();
            markSelection();
        });
    }
    return page;
}

// Stacks the article sections in display order and keeps a pointer to each. The builders may refer
// to a later section only from a signal handler: buildPosterRow runs before buildSocialGroup, and
// its check box touches socialGroup only when clicked.
QWidget* QuoteEditor::buildArticlePage()
{
    auto* page = new QWidget(contentStack);
    articleLayout = new QVBoxLayout(page);
    articleLayout->setContentsMargins(0, 0, 0, 0);
    articleLayout->addWidget(articleHeadGroup = buildArticleHead(page), 0);
    articleLayout->addWidget(headlineGroup = buildHeadlineCard(page), 0);
    articleLayout->addWidget(posterRow = buildPosterRow(page), 0);
    articleLayout->addWidget(socialGroup = buildSocialGroup(page), 0);
    libraryFields = new QuoteLibraryFields(engine, page);
    libraryFields->setObjectName(QStringLiteral("quoteLibraryFields"));
    // The form reports its edits as the same kind of JSON object as the other controls, so they
    // take the same route through patch. The signal's second argument has no use here.
    connect(libraryFields, &QuoteLibraryFields::patch, this, [this](const QJsonObject& change, bool) { patch(change); });
    // The form's fields are typed into like the window's own: Apply and its
    // shortcuts commit the one being typed into, and Apply is enabled while
    // one holds typed text. Its one-line fields commit on editingFinished;
    // its points wait for commitPending (commitNow), or for leaving them.
    for (QLineEdit* edit : libraryFields->findChildren<QLineEdit*>()) {
        // findChildren searches the whole subtree, so it also returns the inner line edit that Qt
        // places in spin boxes and editable combo boxes. Those belong to their parent control and
        // are left out.
        if (!qobject_cast<QComboBox*>(edit->parent()) && !qobject_cast<QAbstractSpinBox*>(edit->parent()))
            stagedBand->watch(edit);
    }
    for (int i = 0; i < 2; ++i) {
        // The lookup depends on the object names p40_points0 and p40_points1 given by the form;
        // renaming them there breaks it here. A field that is not found leaves null in
        // libraryPoints and gets neither a connection nor the event filter.
        QPlainTextEdit* points = libraryFields->findChild<QPlainTextEdit*>(QStringLiteral("p40_points%1").arg(i));
        libraryPoints[i] = points;
        if (!points)
            continue;
        // Only typing by the user counts, so text put in by code, while updating is set or the
        // field is without the focus, is ignored. Unlike scheduleCommit this does not start the
        // commit timer; it only marks the field as holding typed text.
        connect(points, &QPlainTextEdit::textChanged, this, [this, points] {
            if (!updating && points->hasFocus())
                stagedBand->noteTyped(points);
        });
        // The filter is needed for the focus-out event that ends the typed state, and it gives the
        // points Ctrl+Enter as well.
        points->installEventFilter(this);
    }
    articleLayout->addWidget(libraryFields, 1);
    articleLayout->addWidget(bodyGroup = buildBodyGroup(page), 1);
    // The form and the body group have stretch 1 and take the spare height while either is
    // visible. With both hidden this spacer absorbs it, so the remaining groups stay at the top
    // instead of spreading out.
    articleLayout->addStretch(0);
    return page;
}

// The lines made here carry no connection of their own. Each goes through sourceLine into the map,
// and the constructor binds it to its JSON key afterwards. A name need not equal that key: outlet
// writes source.provider and reporter writes source.author.
QGroupBox* QuoteEditor::buildArticleHead(QWidget* parent)
{
    auto* group = new QGroupBox(tr("기사 머리 (출처)"), parent);
    group->setObjectName(QStringLiteral("quoteArticleHead"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(tr("주소"), group), 0, 0);
    grid->addWidget(sourceLine(QStringLiteral("url"), 0, group, tr("기사 주소 (기록용, 선택)")), 0, 1, 1, 4);
    auto* fetch = new QPushButton(tr("기사 정보 가져오기"), group);
    fetch->setObjectName(QStringLiteral("articleFetch"));
    fetch->setAutoDefault(false);
    fetch->setToolTip(tr("누를 때 한 번, 공개 페이지의 Open Graph 태그(매체·제목·사진 주소·입력 시각)만 읽습니다. "
                         "가져온 값은 고칠 수 있습니다."));
    // The address is read from the field at the moment of the click, so the fetch uses what stands
    // there now and not what was last committed.
    connect(fetch, &QPushButton::clicked, this, [this] { fetchUrl(sourceLines.value(QStringLiteral("url"))->text()); });
    grid->addWidget(fetch, 0, 5);
    auto* status = new QLabel(group);
    // No member points to this label, so its object name is the way to reach it. The headline card
    // has its own label, headlineFetchStatus, and the two names must stay distinct.
    status->setObjectName(QStringLiteral("fetchStatus"));
    status->setWordWrap(true);
    grid->addWidget(status, 1, 1, 1, 5);
    grid->addWidget(new QLabel(tr("매체"), group), 2, 0);
    grid->addWidget(sourceLine(QStringLiteral("outlet"), 16, group), 2, 1);
    grid->addWidget(new QLabel(tr("분야"), group), 2, 2);
    grid->addWidget(sourceLine(QStringLiteral("section"), 12, group), 2, 3);
    grid->addWidget(new QLabel(tr("기자"), group), 2, 4);
    grid->addWidget(sourceLine(QStringLiteral("reporter"), 20, group, tr("김하늘 기자")), 2, 5);
    grid->addWidget(new QLabel(tr("입력 날짜"), group), 3, 0);
    grid->addWidget(sourceLine(QStringLiteral("date"), 10, group, QStringLiteral("YYYY-MM-DD")), 3, 1);
    grid->addWidget(new QLabel(tr("시각"), group), 3, 2);
    grid->addWidget(sourceLine(QStringLiteral("time"), 5, group, QStringLiteral("09:41")), 3, 3);
    grid->addWidget(new QLabel(tr("제목"), group), 4, 0);
    QLineEdit* headline = sourceLine(QStringLiteral("headline"), 0, group);
    newsui::installTypography(headline, engine);
    grid->addWidget(headline, 4, 1, 1, 5);
    return group;
}

// Holds a second set of lines for values the article head and the SNS group also edit.
// headlineUrl, headlineDate, headlineTime and headlineReporter write the same JSON keys as url,
// date, time and reporter; their names differ because sourceLines can hold only one line per name.
QGroupBox* QuoteEditor::buildHeadlineCard(QWidget* parent)
{
    auto* group = new QGroupBox(tr("기사 제목 카드"), parent);
    group->setObjectName(QStringLiteral("quoteHeadlineCard"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(tr("주소"), group), 0, 0);
    grid->addWidget(sourceLine(QStringLiteral("headlineUrl"), 0, group, tr("기사 주소 (선택: 언론사 이름과 제목을 채웁니다)")), 0, 1, 1, 4);
    auto* fetch = new QPushButton(tr("기사 정보 가져오기"), group);
    fetch->setObjectName(QStringLiteral("headlineFetch"));
    fetch->setAutoDefault(false);
    fetch->setToolTip(tr("누를 때 한 번, 공개 페이지의 Open Graph 태그(언론사·제목·대표 사진 주소·입력 시각)만 읽습니다. "
                         "비어 있는 칸만 채우고 줄은 바꾸지 않습니다."));
    connect(fetch, &QPushButton::clicked, this,
            [this] { fetchUrl(sourceLines.value(QStringLiteral("headlineUrl"))->text()); });
    grid->addWidget(fetch, 0, 5);
    auto* status = new QLabel(group);
    status->setObjectName(QStringLiteral("headlineFetchStatus"));
    status->setWordWrap(true);
    grid->addWidget(status, 1, 1, 1, 5);
    grid->addWidget(new QLabel(tr("언론사"), group), 2, 0);
    headlineOutletList = new QComboBox(group);
    headlineOutletList->setObjectName(QStringLiteral("headlineOutletList"));
    // The entry's data is what counts, not its text: empty for typing the name by hand, a plain id
    // for an outlet of the production, or an id behind "lib:" for one from the library.
    // fillOutlets writes these forms and chooseOutlet reads them.
    connect(headlineOutletList, &QComboBox::activated, this,
            [this](int index) { chooseOutlet(headlineOutletList->itemData(index).toString()); });
    grid->addWidget(headlineOutletList, 2, 1, 1, 2);
    grid->addWidget(sourceLine(QStringLiteral("headlineOutlet"), 16, group, tr("언론사 이름 (직접 입력)")), 2, 3, 1, 2);
    auto* outlets = new QPushButton(tr("언론사 목록..."), group);
    outlets->setObjectName(QStringLiteral("headlineOutlets"));
    outlets->setAutoDefault(false);
    connect(outlets, &QPushButton::clicked, this, [this] { NewsOutletsDialog::open(engine, this); });
    grid->addWidget(outlets, 2, 5);
    grid->addWidget(new QLabel(tr("헤드라인"), group), 3, 0, Qt::AlignTop);
    // The limit of three lines on Enter is kept by eventFilter, which recognises this field by its
    // pointer.
    headlineCardText = textField(QStringLiteral("headlineCardText"),
                                 tr("헤드라인 (Enter = 줄바꿈, 3줄까지). 글자 크기는 화면 폭에 맞게 줄어들기만 합니다."),
                                 group);
    headlineCardText->setMaximumHeight(110);
    grid->addWidget(headlineCardText, 3, 1, 1, 5);
    grid->addWidget(flagBox(tr("짧은 이름"), QStringLiteral("outletShort"), group), 4, 1);
    grid->addWidget(flagBox(tr("로고 없을 때 점 표시"), QStringLiteral("outletMark"), group), 4, 2, 1, 2);
    grid->addWidget(flagBox(tr("날짜·기자 줄"), QStringLiteral("headlineExtras"), group), 4, 4, 1, 2);
    grid->addWidget(new QLabel(tr("날짜"), group), 5, 0);
    grid->addWidget(sourceLine(QStringLiteral("headlineDate"), 10, group, QStringLiteral("YYYY-MM-DD")), 5, 1);
    grid->addWidget(new QLabel(tr("시각"), group), 5, 2);
    grid->addWidget(sourceLine(QStringLiteral("headlineTime"), 5, group, QStringLiteral("09:41")), 5, 3);
    grid->addWidget(new QLabel(tr("기자"), group), 5, 4);
    grid->addWidget(sourceLine(QStringLiteral("headlineReporter"), 20, group, tr("김하늘 기자")), 5, 5);
    // Makes a combo box whose entries pair a shown text with the JSON value to send. Choosing an
    // entry patches the key with the entry's data, so the texts can be reworded or translated
    // freely while values such as "auto", "safe" and "wide" must stay as they are.
    const auto choice = [this, group](const QString& name, const QString& key,
                                      const QList<std::pair<QString, QString>>& items, const QString& tip) {
        auto* box = new QComboBox(group);
        box->setObjectName(name);
        for (const auto& [text, value] : items)
            box->addItem(text, value);
        box->setToolTip(tip);
        connect(box, &QComboBox::activated, this,
                [this, box, key](int index) { patch({{key, box->itemData(index).toString()}}); });
        return box;
    };
    grid->addWidget(new QLabel(tr("폭"), group), 6, 0);
    headlineWidth = choice(QStringLiteral("headlineWidth"), QStringLiteral("headlineWidth"),
                           {{tr("자동 (온라인 = 넓게, 방송 세이프 = 안전 폭)"), QStringLiteral("auto")},
                            {tr("안전 폭 (x 96–1824)"), QStringLiteral("safe")},
                            {tr("넓게 (x 30–1890)"), QStringLiteral("wide")}},
                           tr("넓게는 화면 양 끝 30 px까지 씁니다 (과주사가 없는 온라인 송출). 방송 송출은 안전 폭."));
    grid->addWidget(headlineWidth, 6, 1, 1, 5);
    grid->addWidget(new QLabel(tr("배치"), group), 7, 0);
    headlineVAlign = choice(QStringLiteral("headlineVAlign"), QStringLiteral("headlineVAlign"),
                            {{tr("위"), QStringLiteral("top")},
                             {tr("가운데"), QStringLiteral("middle")},
                             {tr("아래 (뉴스 바·수어 창 위)"), QStringLiteral("bottom")}},
                            tr("언론사 줄과 헤드라인을 화면(상자) 위쪽, 가운데, 아래쪽에 둡니다. 화면 전체에서는 그래픽 "
                               "세이프와 뉴스 바·수어 창 자리를 비웁니다."));
    grid->addWidget(headlineVAlign, 7, 1, 1, 5);
    return group;
}

QWidget* QuoteEditor::buildPosterRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("quotePosterRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(tr("게시자"), row));
    quotePoster = new QComboBox(row);
    quotePoster->setObjectName(QStringLiteral("quotePoster"));
    quotePoster->setMinimumWidth(260);
    // As with the outlets, the entry data is empty, a plain id or an id behind "lib:". fillPosters
    // writes it and choosePoster takes it apart.
    connect(quotePoster, &QComboBox::activated, this,
            [this](int index) { choosePoster(quotePoster->itemData(index).toString()); });
    layout->addWidget(quotePoster, 1);
    auto* posters = new QPushButton(tr("게시자 목록..."), row);
    posters->setObjectName(QStringLiteral("quotePosters"));
    posters->setAutoDefault(false);
    posters->setToolTip(tr("자주 나오는 게시자는 인물 목록에 SNS 플랫폼·계정과 함께 등록해 두면 여기에서 고릅니다."));
    connect(posters, &QPushButton::clicked, this, [this] { NewsPeopleDialog::open(engine, this); });
    layout->addWidget(posters);
    snsDetails = new QCheckBox(tr("계정 자세히"), row);
    snsDetails->setObjectName(QStringLiteral("snsDetails"));
    snsDetails->setChecked(true);
    // detailsTouched records that the operator has decided about the details, after which
    // choosePoster no longer folds them away. Because clicked is used, the setChecked(false) in
    // choosePoster does not count as such a decision.
    connect(snsDetails, &QCheckBox::clicked, this, [this](bool ticked) {
        detailsTouched = true;
        socialGroup->setVisible(ticked);
    });
    layout->addWidget(snsDetails);
    return row;
}

// Edits the posting account. The platform, account, handle and posted lines write top-level keys,
// while provider and snsDate go into the source object, where the headline card and the article
// head edit the same values.
QGroupBox* QuoteEditor::buildSocialGroup(QWidget* parent)
{
    auto* group = new QGroupBox(tr("SNS 계정 (출처)"), parent);
    group->setObjectName(QStringLiteral("quoteSocial"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(tr("플랫폼"), group), 0, 0);
    QLineEdit* platform = sourceLine(QStringLiteral("platform"), 16, group, tr("페이스북"));
    platform->setToolTip(tr("플랫폼 이름은 글자로만 씁니다 (로고 없음)."));
    grid->addWidget(platform, 0, 1);
    grid->addWidget(new QLabel(tr("표시 이름"), group), 0, 2);
    grid->addWidget(sourceLine(QStringLiteral("account"), 14, group), 0, 3);
    grid->addWidget(new QLabel(tr("아이디"), group), 0, 4);
    grid->addWidget(sourceLine(QStringLiteral("handle"), 20, group), 0, 5);
    grid->addWidget(new QLabel(tr("인물"), group), 1, 0);
    quoteProfile = new QComboBox(group);
    quoteProfile->setObjectName(QStringLiteral("quoteProfile"));
    // Here person is a key of the card itself, whereas the speakers page sends a person inside one
    // entry of the speakers array.
    connect(quoteProfile, &QComboBox::activated, this,
            [this] { patch({{QStringLiteral("person"), usePerson(quoteProfile)}}); });
    grid->addWidget(quoteProfile, 1, 1, 1, 2);
    auto* picture = new QPushButton(tr("사진..."), group);
    picture->setObjectName(QStringLiteral("quoteProfilePhoto"));
    picture->setAutoDefault(false);
    connect(picture, &QPushButton::clicked, this, &QuoteEditor::choosePicture);
    grid->addWidget(picture, 1, 3);
    grid->addWidget(flagBox(tr("인증된 계정"), QStringLiteral("verified"), group), 1, 4);
    QCheckBox* hide = flagBox(tr("계정 이름·사진 가리기"), QStringLiteral("hideAccount"), group);
    hide->setToolTip(tr("명예훼손·사생활 우려가 있을 때"));
    grid->addWidget(hide, 1, 5);
    grid->addWidget(new QLabel(tr("게시 시각"), group), 2, 0);
    grid->addWidget(sourceLine(QStringLiteral("posted"), 24, group, tr("11월 9일 오후 3:12")), 2, 1);
    grid->addWidget(new QLabel(tr("날짜"), group), 2, 2);
    grid->addWidget(sourceLine(QStringLiteral("snsDate"), 10, group, QStringLiteral("YYYY-MM-DD")), 2, 3);
    grid->addWidget(new QLabel(tr("계정 정식 명칭"), group), 3, 0);
    QLineEdit* provider = sourceLine(QStringLiteral("provider"), 16, group, tr("페이스북 박서준 계정"));
    provider->setToolTip(tr("계정의 정식 명칭 (\"SNS 캡처\" 같은 표시는 쓰지 않습니다)"));
    grid->addWidget(provider, 3, 1, 1, 5);
    return group;
}

// Builds the body text with its marking buttons and the list of pull-outs. The buttons act through
// commands that work on the selection or the list row, so the body text itself is changed only by
// typing or pasting.
QGroupBox* QuoteEditor::buildBodyGroup(QWidget* parent)
{
    auto* group = new QGroupBox(tr("원문 (고치지 않습니다: 쪽 나누기와 형광만)"), parent);
    group->setObjectName(QStringLiteral("quoteBodyGroup"));
    auto* layout = new QVBoxLayout(group);
    quoteBody = textField(QStringLiteral("quoteBody"), tr("인용할 글을 붙여 넣으세요. 빈 줄 = 문단."), group);
    layout->addWidget(quoteBody, 1);
    auto* row = new QHBoxLayout;
    auto* mark = new QPushButton(tr("형광펜"), group);
    mark->setObjectName(QStringLiteral("quoteMark"));
    mark->setAutoDefault(false);
    mark->setToolTip(tr("글을 골라 누르면 형광 표시가 됩니다. 이미 형광인 곳을 고르고 누르면 풀립니다."));
    // The focus returns to the body before markSelection runs, for the same reason as on the
    // speakers page: the call does not say which field is meant.
    connect(mark, &QPushButton::clicked, this, [this] {
        quoteBody->setFocus();
        markSelection();
    });
    row->addWidget(mark);
    pullButton = new QPushButton(tr("뽑아내기"), group);
    pullButton->setObjectName(QStringLiteral("quotePull"));
    pullButton->setAutoDefault(false);
    pullButton->setToolTip(tr("고른 글로 '뽑아낸 상자'를 만듭니다 (아래 목록에서 줄여 쓸 수 있습니다, 최대 3개)."));
    connect(pullButton, &QPushButton::clicked, this, &QuoteEditor::pullSelection);
    row->addWidget(pullButton);
    auto* clear = new QPushButton(tr("형광 모두 지우기"), group);
    clear->setObjectName(QStringLiteral("quoteClearHighlights"));
    clear->setAutoDefault(false);
    connect(clear, &QPushButton::clicked, this, &QuoteEditor::clearHighlights);
    row->addWidget(clear);
    row->addStretch(1);
    layout->addLayout(row);
    auto* label = new QLabel(tr("뽑아낸 상자 (\"다음\" 한 번에 하나, 두 번 눌러 고치기)"), group);
    layout->addWidget(label);
    quotePullouts = new QListWidget(group);
    quotePullouts->setObjectName(QStringLiteral("quotePullouts"));
    quotePullouts->setMaximumHeight(96);
    // itemChanged is emitted for changes made by code as well as for edits in the list, which is
    // why pulloutEdited starts by checking updating.
    connect(quotePullouts, &QListWidget::itemChanged, this, &QuoteEditor::pulloutEdited);
    layout->addWidget(quotePullouts);
    auto* remove = new QPushButton(tr("상자 지우기"), group);
    remove->setObjectName(QStringLiteral("quoteRemovePullout"));
    remove->setAutoDefault(false);
    connect(remove, &QPushButton::clicked, this, &QuoteEditor::removePullout);
    layout->addWidget(remove, 0, Qt::AlignLeft);
    // Collects the controls that belong to the pull-outs, so that they can be handled as a group.
    // A new pull-out control has to be added here too.
    pulloutControls = {pullButton, label, quotePullouts, remove};
    return group;
}

// Clears the marks of the body and of both speakers. In the direct case one engine function does
// it; with a draft, another row or a staged version the change must go through patch, which picks
// the right target. The two empty speaker lists are needed because each speaker carries highlights
// of its own.
void QuoteEditor::clearHighlights()
{
    // Typed text may still be waiting for the commit timer. Sending it first keeps the edits in
    // the order in which they were made.
    commitNow();
    if (direct()) {
        run(QStringLiteral("QuoteClearHighlights"), QString());
        return;
    }
    const QJsonObject cleared{{QStringLiteral("highlights"), QJsonArray()}};
    patch({{QStringLiteral("highlights"), QJsonArray()}, {QStringLiteral("speakers"), QJsonArray{cleared, cleared}}});
}

void QuoteEditor::removePullout()
{
    const int r = quotePullouts->currentRow();
    // A list can have a current row while nothing is selected, so both are checked; without a
    // visible selection the button does nothing.
    if (r < 0 || quotePullouts->selectedItems().isEmpty())
        return;
    if (direct()) {
        // The engine counts pull-outs from 1, so row 0 is sent as "1".
        run(QStringLiteral("QuoteRemovePullout"), QString::number(r + 1));
        return;
    }
    // Away from the direct case the whole list is sent again without the removed row: of three
    // boxes with row 1 removed, boxes 0 and 2 go out in that order. Each keeps its anchor beside
    // its text, since the new list replaces the old one.
    const news::QuoteSettings s = shown();
    QJsonArray list;
    for (int i = 0; i < s.pullouts.size(); ++i) {
        if (i != r)
            list.append(QJsonObject{{QStringLiteral("text"), s.pullouts.at(i).text},
                                    {QStringLiteral("anchor"), s.pullouts.at(i).anchor}});
    }
    patch({{QStringLiteral("pullouts"), list}});
}

void QuoteEditor::pulloutEdited(QListWidgetItem* item)
{
    // Filling the list also emits itemChanged, and sending that back would patch the card with
    // what was just read from it.
    if (updating || !exists())
        return;
    const int edited = quotePullouts->row(item);
    const news::QuoteSettings s = shown();
    // The pull-outs are sent as a complete list, so the untouched boxes are copied from the shown
    // settings and only the edited row takes its text from the list item. Its anchor stays as it
    // was, even when the words in the box are shortened.
    QJsonArray list;
    for (int i = 0; i < s.pullouts.size(); ++i)
        list.append(QJsonObject{{QStringLiteral("text"), i == edited ? item->text() : s.pullouts.at(i).text},
                                {QStringLiteral("anchor"), s.pullouts.at(i).anchor}});
    patch({{QStringLiteral("pullouts"), list}});
}

// Replaces the profile picture with a file. fileAsk_, when set, takes the place of the file dialog
// and must return a path in the same way. An empty path, as after a cancel, and a file that yields
// no bytes both end here without a patch.
void QuoteEditor::choosePicture()
{
    const QString caption = tr("프로필 사진");
    const QString filter = tr("그림 (*.png *.jpg *.jpeg)");
    const QString path = fileAsk_ ? fileAsk_(this, caption, filter)
                                  : QFileDialog::getOpenFileName(this, caption, QString(), filter);
    if (path.isEmpty())
        return;
    const QByteArray bytes = news::normalizePhotoFile(path, nullptr);
    if (bytes.isEmpty())
        return;
    // The picture travels as Base64 text inside the JSON. The person is emptied in the same patch,
    // so the card does not keep a link to a listed person beside its own picture; choosePoster
    // does the opposite and empties photoData.
    patch({{QStringLiteral("photoData"), QString::fromLatin1(bytes.toBase64())}, {QStringLiteral("person"), QString()}});
}

// The person boxes list the production's people, then the library's; a
// library person is copied into the production when chosen.
QString QuoteEditor::usePerson(QComboBox* box)
{
    // Shared by the two speaker boxes and the profile box, whose handlers send the result as
    // person.
    return libraryFields->usePerson(box);
}

namespace {

// One filled field is enough, platform or account. Both are trimmed first, so a field holding only
// spaces does not count.
bool personIsPoster(const news::Person& person)
{
    return !person.snsPlatform.trimmed().isEmpty() || !person.snsAccount.trimmed().isEmpty();
}

// Joins name and platform with a middle dot, or gives the name alone when there is no platform.
QString posterText(const news::Person& person)
{
    const QString name = news::personPosterName(person);
    return person.snsPlatform.isEmpty() ? name : QStringLiteral("%1 · %2").arg(name, person.snsPlatform);
}

// Refills box with the entries unless it shows them already, then selects
// the entry of id (the first when none has it).
void fillBox(QComboBox* box, const QList<QPair<QString, QString>>& entries, const QString& id)
{
    // The sizes are compared first and the loop stops at the first difference, so at(i) stays
    // within the list. Leaving an unchanged box alone matters because refreshes are frequent and
    // clear() would throw away its state each time.
    bool same = box->count() == entries.size();
    for (int i = 0; same && i < entries.size(); ++i)
        same = box->itemText(i) == entries.at(i).first && box->itemData(i).toString() == entries.at(i).second;
    if (!same) {
        box->clear();
        for (const auto& [text, data] : entries)
            box->addItem(text, data);
    }
    // An empty id finds entry 0, whose data is empty as well. setCurrentIndex does not emit
    // activated, so the selection made here does not come back as a choice by the user.
    const int index = box->findData(id);
    box->setCurrentIndex(index < 0 ? 0 : index);
}

} // namespace

// Lists the posters of the production first, then those of the library that are not among them. A
// library entry carries "lib:" before its id, which tells choosePoster that the person may have to
// be copied into the production first.
void QuoteEditor::fillPosters(const QString& id)
{
    // A refresh can arrive while the list is open, and refilling it then would move the entries
    // under the pointer.
    if (quotePoster->view()->isVisible())
        return;
    const news::ProductionNews& production = newsui::production(engine);
    QList<QPair<QString, QString>> entries{{tr("(게시자 고르기)"), QString()}};
    QStringList posters;
    for (const news::Person& person : production.people) {
        if (!personIsPoster(person))
            continue;
        entries.append({posterText(person), person.id});
        posters.append(person.id);
    }
    for (const news::Person& person : newsui::library().people) {
        if (personIsPoster(person) && !posters.contains(person.id))
            entries.append({tr("%1 (인물 목록)").arg(posterText(person)), QStringLiteral("lib:") + person.id});
    }
    fillBox(quotePoster, entries, id);
}

// Works like fillPosters, with one difference: an outlet that the production already has under the
// same id is left out of the library part whatever its fields hold. An outlet with a short name is
// shown as "Name (Short)", one without by its name alone.
void QuoteEditor::fillOutlets(const QString& id)
{
    if (headlineOutletList->view()->isVisible())
        return;
    const news::ProductionNews& production = newsui::production(engine);
    QList<QPair<QString, QString>> entries{{tr("(직접 입력)"), QString()}};
    for (const news::Outlet& outlet : production.outlets)
        entries.append({outlet.shortName.isEmpty() ? outlet.name
                                                   : QStringLiteral("%1 (%2)").arg(outlet.name, outlet.shortName),
                        outlet.id});
    for (const news::Outlet& outlet : quotecardsui::outletLibrary()->outlets) {
        if (!production.outlet(outlet.id))
            entries.append({tr("%1 (언론사 목록)").arg(outlet.name), QStringLiteral("lib:") + outlet.id});
    }
    fillBox(headlineOutletList, entries, id);
}

// Puts the chosen person's account on the card. The placeholder entry has empty data and changes
// nothing.
void QuoteEditor::choosePoster(const QString& data)
{
    if (data.isEmpty())
        return;
    QString id = data;
    if (data.startsWith(QLatin1String("lib:"))) {
        // "lib:" is four characters long, so "lib:p7" becomes "p7". The person is added only if
        // the production does not have that id yet and the library does, so choosing the same
        // entry twice does not add a second copy.
        id = data.mid(4);
        const news::Person* known = newsui::library().find(id);
        if (!newsui::production(engine).person(id) && known)
            callFunction(engine, QStringLiteral("PersonAdd"), QString(),
                         QString::fromUtf8(news::personJsonText(*known, true)));
    }
    // Looked up again after the call, because PersonAdd may have been refused. A person still
    // missing from the production ends the choice here, before the card is touched.
    const news::Person* person = newsui::production(engine).person(id);
    if (!person)
        return;
    // applyPoster works on a copy of what is shown, and the patch then takes only the poster's
    // fields out of it. The rest of the card, its text and marks included, is not sent.
    news::QuoteSettings poster = shown();
    news::applyPoster(*person, poster, false);
    patch({{QStringLiteral("person"), poster.person},
           {QStringLiteral("account"), poster.account},
           {QStringLiteral("platform"), poster.platform},
           {QStringLiteral("handle"), poster.handle},
           {QStringLiteral("verified"), poster.verified},
           {QStringLiteral("posted"), poster.posted},
           {QStringLiteral("photoData"), QString()},
           {QStringLiteral("hideAccount"), false},
           {QStringLiteral("source"), QJsonObject{{QStringLiteral("provider"), poster.source.provider}}}});
    // Once a listed poster has filled the account fields they can be folded away, but not after
    // the operator has clicked the check box.
    if (!detailsTouched) {
        snsDetails->setChecked(false);
        socialGroup->setVisible(false);
    }
}

void QuoteEditor::chooseOutlet(const QString& data)
{
    if (data.isEmpty()) {
        patch({{QStringLiteral("outlet"), QString()}});
        return;
    }
    const QString id = data.startsWith(QLatin1String("lib:")) ? quotecardsui::useOutlet(engine, data.mid(4)) : data;
    const news::Outlet* outlet = newsui::production(engine).outlet(id);
    if (!outlet)
        return;
    // The link and the shown name are sent together so that they agree. The name is cut to 16, the
    // length the headlineOutlet line accepts.
    patch({{QStringLiteral("outlet"), outlet->id},
           {QStringLiteral("source"),
            QJsonObject{{QStringLiteral("provider"), platform::cutShownText(outlet->name, 16)}}}});
}

// --- source fields ------------------------------------------------------------------

QJsonObject sourceFieldPatch(const QString& key, const QString& text)
{
    // Nests one value under source: "author" with "Kim" gives {"source": {"author": "Kim"}}. Only
    // that one key is named, not the whole source.
    return {{QStringLiteral("source"), QJsonObject{{key, text}}}};
}

// The table that ties each source line to the JSON it sends. Several names share a target: outlet,
// provider and headlineOutlet all write source.provider, and date, snsDate and headlineDate all
// write source.date.
const QList<QuoteSourceField>& quoteSourceFields()
{
    // Both helpers return patchers that hold their own copies of the key and the trim flag. That
    // is required, because the static table outlives the helpers and the arguments of this call.
    // Addresses, dates and times are trimmed; names and headlines go out as typed.
    const auto source = [](const char* key, bool trimmed) -> FieldPatcher {
        const QString k = QLatin1String(key);
        return [k, trimmed](const QString& text) { return sourceFieldPatch(k, trimmed ? text.trimmed() : text); };
    };
    // Same as above, but for keys at the top level of the card instead of inside source: "time"
    // with " 09:41 " gives {"time": "09:41"}.
    const auto top = [](const char* key, bool trimmed) -> FieldPatcher {
        const QString k = QLatin1String(key);
        return [k, trimmed](const QString& text) { return QJsonObject{{k, trimmed ? text.trimmed() : text}}; };
    };
    static const QList<QuoteSourceField> fields{
        {QStringLiteral("url"), source("url", true)},
        {QStringLiteral("outlet"), source("provider", false)},
        {QStringLiteral("reporter"), source("author", false)},
        {QStringLiteral("date"), source("date", true)},
        {QStringLiteral("snsDate"), source("date", true)},
        {QStringLiteral("provider"), source("provider", false)},
        {QStringLiteral("section"), top("section", false)},
        {QStringLiteral("time"), top("time", true)},
        {QStringLiteral("headline"), top("headline", false)},
        {QStringLiteral("platform"), top("platform", false)},
        {QStringLiteral("account"), top("account", false)},
        {QStringLiteral("handle"), top("handle", false)},
        {QStringLiteral("posted"), top("posted", false)},
        {QStringLiteral("headlineUrl"), source("url", true)},
        // Typing an outlet name unlinks the card from a listed outlet.
        {QStringLiteral("headlineOutlet"),
         [](const QString& text) {
             // Typing "Daily" gives {"source": {"provider": "Daily"}, "outlet": ""}. The outlet
             // line of the article head sends only the first part.
             QJsonObject object = sourceFieldPatch(QStringLiteral("provider"), text);
             object.insert(QStringLiteral("outlet"), QString());
             return object;
         }},
        {QStringLiteral("headlineDate"), source("date", true)},
        {QStringLiteral("headlineTime"), top("time", true)},
        {QStringLiteral("headlineReporter"), source("author", false)},
    };
    return fields;
}

// Sends the line's patch when editing ends. The editor is the context object of the connection, so
// the connection goes away with it. sourcePatch is used instead of patch because it shows the
// reason when the engine refuses the value.
void bindLineEditPatch(QuoteEditor& editor, QLineEdit* edit, FieldPatcher patcher)
{
    QObject::connect(edit, &QLineEdit::editingFinished, &editor, [&editor, edit, patcher = std::move(patcher)] {
        if (!editor.updating)
            editor.sourcePatch(patcher(edit->text()));
    });
    editor.stagedBandWidget()->watch(edit);
}

} // namespace tolv::ui
