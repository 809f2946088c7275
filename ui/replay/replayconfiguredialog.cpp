/*
 * Builds a tabbed settings dialog from the replay state and turns the edits back into property
 * calls. The controls are filled once, during construction, and hold the edits from then on:
 * browsing for music or importing tags changes just a text field. On OK, accept lets the session
 * form apply its part, compares the other controls with the state and sends the differences as
 * "Name,Value" strings through ui::callFunction. Cancel makes none of these calls. The page
 * builders set the control pointers that accept reads, so they must all have run before it.
 */
#include "ui/replay/replayconfiguredialog.h"

#include "engine/engine.h"
#include "engine/model/replaytext.h"
#include "ui/kit/callfunction.h"
#include "ui/replay/replaysessionform.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tolv::replay {

namespace {

// The spelling of a boolean inside a property value, as in "AutoSort,True".
QString flag(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// A box of the roll seconds; a stored value outside them is one more item.
QComboBox* rollBox(QWidget* parent, int stored)
{
    auto* box = new QComboBox(parent);
    for (int seconds : rollChoices())
        box->addItem(QString::number(seconds), seconds);
    // Without the extra item the box could not show the stored value, and accept would take an
    // untouched box for a change.
    if (box->findData(stored) < 0)
        box->addItem(QString::number(stored), stored);
    box->setCurrentIndex(box->findData(stored));
    return box;
}

} // namespace

ReplayConfigureDialog::ReplayConfigureDialog(Engine& engine, ReplayManager* manager, QWidget* parent)
    : QDialog(parent)
    , engine_(engine)
{
    setWindowTitle(tr("인스턴트 리플레이 구성"));
    resize(900, 640);
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    layout->addWidget(tabs_, 1);
    const QStringList names = tabNames();
    form_ = new ReplaySessionForm(engine, ReplaySessionForm::Mode::ConfigureTab, tabs_);
    form_->manager = manager;
    form_->setConfig(engine.state().replay.config);
    // Kept in the order of tabNames, since names[i] labels pages[i]; a new page needs a name at
    // the same place.
    const QList<QWidget*> pages = {form_, eventsTab(), musicTab(), tagsTab(), optionsTab()};
    for (int i = 0; i < pages.size(); ++i) {
        theme::applyLightPane(pages[i]);
        tabs_->addTab(pages[i], names[i]);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ReplayConfigureDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QStringList ReplayConfigureDialog::tabNames()
{
    return {tr("세션"), tr("이벤트"), tr("음악"), tr("태그"), tr("옵션")};
}

void ReplayConfigureDialog::showTab(int index)
{
    tabs_->setCurrentIndex(index);
}

QWidget* ReplayConfigureDialog::eventsTab()
{
    const ReplayState& s = engine_.state().replay;
    auto* page = new QWidget(tabs_);
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(tr("프리롤 (초)"), page), 0, 0);
    preRoll_ = rollBox(page, s.preRoll);
    grid->addWidget(preRoll_, 0, 1);
    grid->addWidget(new QLabel(tr("포스트롤 (초)"), page), 1, 0);
    postRoll_ = rollBox(page, s.postRoll);
    grid->addWidget(postRoll_, 1, 1);
    // A box spans all four columns used by the list names further down, so its text is not
    // confined to the label column.
    const auto check = [page, grid](int row, const QString& text, bool on) {
        auto* box = new QCheckBox(text, page);
        box->setChecked(on);
        grid->addWidget(box, row, 0, 1, 4);
        return box;
    };
    doubleClickPlay_ = check(2, tr("이벤트를 두 번 클릭하면 재생"), s.doubleClickPlay);
    autoSort_ = check(3, tr("새 이벤트를 시각 순으로 자동 정렬"), s.autoSort);
    continuePlayback_ = check(4, tr("이벤트 재생이 끝난 뒤에도 재생 계속"), s.continuePlayback);
    playEventsToOutput_ = check(5, tr("이벤트 재생 버튼이 자동으로 출력으로 전환"), s.playEventsToOutput);
    grid->addWidget(new QLabel(tr("ID 자릿수"), page), 6, 0);
    idDigits_ = new QComboBox(page);
    idDigits_->addItem(QStringLiteral("4"), 4);
    idDigits_->addItem(QStringLiteral("3"), 3);
    // findData gives -1 for a stored value other than 3 or 4; the box then shows 4, which accept
    // treats as a change.
    idDigits_->setCurrentIndex(std::max(0, idDigits_->findData(s.idDigits)));
    grid->addWidget(idDigits_, 6, 1);
    grid->addWidget(new QLabel(tr("이벤트 목록 이름"), page), 7, 0, 1, 4);
    for (int i = 0; i < kReplayLists; ++i) {
        auto* edit = new QLineEdit(s.listNames[size_t(i)], page);
        // The list number is only a placeholder: for an unnamed list text() stays empty, and
        // accept compares it as empty.
        edit->setPlaceholderText(QString::number(i + 1));
        // Appended in list order, because accept reads entry i as the name of list i.
        listNames_.append(edit);
        // Names stand in two columns of ten: i = 13 gives row 8 + 3 = 11, with the label in column
        // 2 and the edit in column 3.
        const int row = 8 + i % 10;
        const int column = i < 10 ? 0 : 2;
        grid->addWidget(new QLabel(QString::number(i + 1), page), row, column);
        grid->addWidget(edit, row, column + 1);
    }
    // The last name row is 8 + 9 = 17, so row 18 takes the spare height and keeps the rows above
    // together.
    grid->setRowStretch(18, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

QWidget* ReplayConfigureDialog::musicTab()
{
    auto* page = new QWidget(tabs_);
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(tr("배경 음악"), page), 0, 0);
    // Shown with the platform's separators; accept turns them back into forward slashes before it
    // compares.
    music_ = new QLineEdit(QDir::toNativeSeparators(engine_.state().replay.musicFile), page);
    grid->addWidget(music_, 0, 1);
    auto* browse = new QPushButton(tr("찾아보기"), page);
    grid->addWidget(browse, 0, 2);
    connect(browse, &QPushButton::clicked, this, &ReplayConfigureDialog::browseMusic);
    auto* hint = new QLabel(tr("이벤트 재생 중 ♫ 버튼이 켜져 있으면 재생할 WAV 또는 MP3 파일입니다."), page);
    hint->setWordWrap(true);
    grid->addWidget(hint, 1, 1, 1, 2);
    grid->setRowStretch(2, 1);
    return page;
}

QWidget* ReplayConfigureDialog::tagsTab()
{
    auto* page = new QWidget(tabs_);
    auto* layout = new QVBoxLayout(page);
    auto* hint =
        new QLabel(tr("한 줄에 하나씩 태그를 넣으세요. 리플레이 컨트롤러의 드롭다운에서 고를 수 있습니다."), page);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    // Joined the same way as in accept's comparison, so text left alone normally counts as
    // unchanged.
    tags_ = new QPlainTextEdit(engine_.state().replay.tags.join(QLatin1Char('\n')), page);
    layout->addWidget(tags_, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* import = new QPushButton(tr("가져오기"), page);
    auto* exportButton = new QPushButton(tr("내보내기"), page);
    row->addWidget(import);
    row->addWidget(exportButton);
    layout->addLayout(row);
    connect(import, &QPushButton::clicked, this, &ReplayConfigureDialog::importTags);
    connect(exportButton, &QPushButton::clicked, this, &ReplayConfigureDialog::exportTags);
    return page;
}

QWidget* ReplayConfigureDialog::optionsTab()
{
    const ReplayState& s = engine_.state().replay;
    auto* page = new QWidget(tabs_);
    auto* layout = new QVBoxLayout(page);
    // The page owns the box; the returned pointer is kept so that accept can read it.
    const auto check = [page, layout](const QString& text, bool on) {
        auto* box = new QCheckBox(text, page);
        box->setChecked(on);
        layout->addWidget(box);
        return box;
    };
    showLiveSources_ = check(tr("라이브 모드에서 리플레이 A, B, C, D에 라이브 소스 표시"), s.showLiveSources);
    previewAllAngles_ = check(tr("라이브 모드가 아닐 때 모든 카메라 앵글 미리보기 표시"), s.previewAllAngles);
    previewAllAngles_->setToolTip(tr("저화질 미리보기라도 A·B만 재생할 때보다 빠른 CPU가 필요합니다."));
    audioBelow100_ = check(tr("100% 미만 속도에서 오디오 재생"), s.audioBelow100);
    onlyVideoOnMultiView_ = check(tr("멀티뷰/모니터에 영상만 표시"), s.onlyVideoOnMultiView);
    layout->addStretch();
    return page;
}

void ReplayConfigureDialog::browseMusic()
{
    // Starts in the folder of the path now in the field, even if OK has not stored it yet:
    // C:/music/a.wav opens C:/music.
    const QString start = QFileInfo(QDir::fromNativeSeparators(music_->text().trimmed())).path();
    const QString chosen =
        ask.openFile(this, tr("배경 음악"), start, tr("오디오 (*.wav *.mp3);;모든 파일 (*)"));
    if (!chosen.isEmpty())
        music_->setText(QDir::toNativeSeparators(chosen));
}

void ReplayConfigureDialog::importTags()
{
    const QString path = ask.openFile(this, tr("태그 가져오기"), QString(), tr("텍스트 (*.txt);;모든 파일 (*)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    // Text mode turns Windows line ends into a plain \n on reading; exportTags writes the
    // platform's line ends in the same mode.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // Replaces the tags in the field instead of adding to them.
    tags_->setPlainText(QString::fromUtf8(file.readAll()));
}

void ReplayConfigureDialog::exportTags()
{
    const QString path = ask.saveFile(this, tr("태그 내보내기"), QStringLiteral("tags.txt"), tr("텍스트 (*.txt)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    // Writes the field as it stands, including edits not yet confirmed with OK.
    file.write(tags_->toPlainText().toUtf8());
}

void ReplayConfigureDialog::accept()
{
    // Runs before the comparisons, so they see the state as the form left it, and an error from
    // the form takes precedence over later ones.
    QString error = form_->apply(engine_);
    const ReplayState& s = engine_.state().replay;
    // Gathered in full before the first call, so that no comparison is affected by a property
    // already sent.
    QStringList values;
    // Uses the number stored with the item, not its label. With 5 chosen and 3 stored, the
    // pre-roll box gives "PreRoll,5"; equal values add nothing.
    const auto number = [&values](const char* name, QComboBox* box, int stored) {
        if (box->currentData().toInt() != stored)
            values << QStringLiteral("%1,%2").arg(QLatin1String(name)).arg(box->currentData().toInt());
    };
    const auto check = [&values](const char* name, QCheckBox* box, bool stored) {
        if (box->isChecked() != stored)
            values << QStringLiteral("%1,%2").arg(QLatin1String(name), flag(box->isChecked()));
    };
    number("PreRoll", preRoll_, s.preRoll);
    number("PostRoll", postRoll_, s.postRoll);
    check("DoubleClickPlay", doubleClickPlay_, s.doubleClickPlay);
    check("AutoSort", autoSort_, s.autoSort);
    check("ContinuePlayback", continuePlayback_, s.continuePlayback);
    check("PlayEventsToOutput", playEventsToOutput_, s.playEventsToOutput);
    check("ShowLiveSources", showLiveSources_, s.showLiveSources);
    check("PreviewAllAngles", previewAllAngles_, s.previewAllAngles);
    check("AudioBelow100", audioBelow100_, s.audioBelow100);
    check("OnlyVideoOnMultiView", onlyVideoOnMultiView_, s.onlyVideoOnMultiView);
    number("IdDigits", idDigits_, s.idDigits);
    for (int i = 0; i < kReplayLists; ++i) {
        const QString text = listNames_[i]->text();
        // The name goes in with the last arg call, so a %1 typed into it stays as typed. List 3
        // named Goals gives "EventName3,Goals".
        if (text != s.listNames[size_t(i)])
            values << QStringLiteral("EventName%1,%2").arg(i + 1).arg(text);
    }
    const QString music = QDir::fromNativeSeparators(music_->text().trimmed());
    if (music != s.musicFile)
        values << QStringLiteral("MusicFile,") + music;
    // Blank lines and spaces at both ends are cut before comparing. Clearing a field that had tags
    // sends "Tags," with nothing after the comma.
    const QString tags = tags_->toPlainText().trimmed();
    if (tags != s.tags.join(QLatin1Char('\n')))
        values << QStringLiteral("Tags,") + tags;

    for (const QString& value : std::as_const(values)) {
        const FunctionResult r = ui::callFunction(engine_, QStringLiteral("SetReplayProperty"), QString(), value);
        // Keeps the first message while the loop goes on, so one refused value does not hold back
        // those after it.
        if (!r.ok && error.isEmpty())
            error = r.message;
    }
    if (!error.isEmpty()) {
        ask.warning(this, windowTitle(), error);
        // The edits stay in the controls; the next OK compares them with the state as it is then,
        // so values the state has taken are not sent again.
        return;
    }
    QDialog::accept();
}

} // namespace tolv::replay

#include "moc_replayconfiguredialog.cpp"
