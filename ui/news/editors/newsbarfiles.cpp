// The news bar editor's many-headline actions: pasting headline lines in
// place of the list or at its end, and saving the shown list to a headline
// list file or appending the headlines of one.

#include "engine/engine.h"
#include "news/bars/headlines.h"
#include "news/core/newssettings.h"
#include "platform/files.h"
#include "ui/kit/dialog.h"
#include "ui/news/editorframe.h"
#include "ui/news/editors/newsbareditor.h"
#include "ui/news/newsui.h"

#include <QFileDialog>

namespace tolv::ui {

namespace {

// The most importList reads from a picked file: 16 * 1024 * 1024 = 16777216 bytes.
constexpr qint64 kListFileMaxBytes = 16 * 1024 * 1024;
const QString kListSuffix = QStringLiteral(".zevoheadlines");

// Used when no fileAsk_ is set. Qt gives a null string on cancel, which the callers catch with
// isEmpty().
QString askFile(QWidget* parent, bool save, const QString& title, const QString& filter)
{
    return save ? QFileDialog::getSaveFileName(parent, title, QString(), filter)
                : QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

// Used when no pasteAsk_ is set; it takes the same parameters, so pasteDialog can call either one
// in the same expression.
PastedLines askPaste(QWidget* parent, const QString& title, const QString& help, const QString& placeholder,
                     const QList<QString>& actions)
{
    return pasteLines(parent, title, help, placeholder, actions);
}

} // namespace

QString NewsBarEditor::listFileFilter()
{
    return tr("ZEVO 헤드라인 목록 (*.zevoheadlines)");
}

void NewsBarEditor::pasteDialog()
{
    // The order of the two actions is fixed by the tests below: index 0 replaces the list, index 1
    // appends. Any other action value leaves the list as it is.
    const PastedLines pasted = (pasteAsk_ ? pasteAsk_ : askPaste)(
        this, tr("헤드라인 붙여 넣기"),
        tr("붙여 넣기 (한 줄 = 한 항목: \"4|글\" 순위, \"@이름|발언\" 인용형, \"!|글\" 속보)"),
        tr("4|글 = 순위 4\n@이름|발언 = 인용형\n!|글 = 속보"), {tr("목록 바꾸기"), tr("끝에 더하기")});
    if (pasted.action == 0)
        pasteHeadlines(pasted.text, true);
    else if (pasted.action == 1)
        pasteHeadlines(pasted.text, false);
}

void NewsBarEditor::pasteHeadlines(const QString& text, bool replace)
{
    // What is still being typed is committed first, so it belongs to the old list and cannot be
    // written over a pasted headline later.
    commitItem();
    // The trimmed, non-blank lines serve the append branch and the counts in the messages. "4|A",
    // a blank line and "  !|B" give two lines.
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    if (replace) {
        // Replacing sends the pasted text whole in one call, not the lines split above. A row
        // chosen in the old list would now point at an unrelated headline, so editing returns to
        // the current one.
        run(QStringLiteral("HeadlinesSet"), text);
        editedRow = -1;
        statusMessage = tr("목록을 헤드라인 %n개로 바꿨습니다.", nullptr, int(lines.size()));
    } else {
        // One call per line, in pasted order, so the headlines keep their sequence at the end of
        // the list.
        for (const QString& line : std::as_const(lines))
            run(QStringLiteral("HeadlineAdd"), line);
        statusMessage = tr("헤드라인 %n개를 목록 끝에 넣었습니다.", nullptr, int(lines.size()));
    }
    reloadItem = true;
    refresh();
}

void NewsBarEditor::saveListFile()
{
    // A list that no file may hold is refused before a file is asked for.
    if (!canSaveList())
        return;
    const QString title = tr("헤드라인 목록 저장");
    const QString name = withSaveSuffix(
        this, title, (fileAsk_ ? fileAsk_ : askFile)(this, true, title, listFileFilter()), {kListSuffix});
    if (name.isEmpty())
        return;
    exportList(name);
}

void NewsBarEditor::loadListFile()
{
    const QString name = (fileAsk_ ? fileAsk_ : askFile)(this, false, tr("헤드라인 목록 불러오기"), listFileFilter());
    if (!name.isEmpty())
        importList(name);
}

// Commits the field first, so that a headline just typed is counted and later written. On refusal
// it sets the status and refreshes itself; callers simply return.
bool NewsBarEditor::canSaveList()
{
    commitItem();
    const qsizetype count = shownBar().items.size();
    if (count > 0 && count <= news::kMaxHeadlineListItems)
        return true;
    statusMessage = count == 0 ? tr("저장할 헤드라인이 없습니다.")
                               : tr("헤드라인 목록은 %1개까지 저장할 수 있습니다.").arg(news::kMaxHeadlineListItems);
    refresh();
    return false;
}

bool NewsBarEditor::exportList(const QString& path)
{
    // Checked here as well as in saveListFile, because this method can also be called directly
    // with a path.
    if (!canSaveList())
        return false;
    // A copy: the names filled in below go into the file only and do not change the bar.
    QList<news::HeadlineItem> items = shownBar().items;
    // A speaker known by id carries its name too, so that the file can be
    // linked again by name in another production.
    const news::ProductionNews& production = newsui::production(engine);
    for (news::HeadlineItem& item : items) {
        // A name already given is kept, and an id this production does not know leaves the name
        // empty.
        if (item.form == news::HeadlineForm::Quote && !item.person.isEmpty() && item.name.isEmpty()) {
            if (const news::Person* person = production.person(item.person))
                item.name = person->name;
        }
    }
    const bool saved = platform::files::writeAtomic(path, news::headlineListFile(items));
    statusMessage = saved ? tr("헤드라인 목록을 저장했습니다 (%1개).").arg(items.size())
                          : tr("헤드라인 목록을 저장하지 못했습니다.");
    refresh();
    return saved;
}

int NewsBarEditor::importList(const QString& path)
{
    commitItem();
    QByteArray data;
    QString error;
    QList<news::HeadlineItem> read;
    // Parsing runs only after a successful read, so error holds the message of whichever step
    // failed. Nothing has been sent at this point.
    if (!platform::files::readRegular(path, kListFileMaxBytes, &data, &error)
        || !news::parseHeadlineListFile(data, &read, &error)) {
        statusMessage = tr("목록 파일을 읽지 못했습니다: %1").arg(error);
        refresh();
        return -1;
    }
    const news::ProductionNews& production = newsui::production(engine);
    QList<news::HeadlineItem> items = shownBar().items;
    for (news::HeadlineItem item : std::as_const(read)) {
        // The id is drawn against the growing list, so it takes account of the headlines imported
        // just before as well as those already there.
        item.id = news::newHeadlineId(items);
        // The same id may stand for someone else in another production. The link is kept only if
        // the id exists here and the file's name is empty or equal to that person's. Otherwise it
        // is cleared and looked up by name; of several people with that name the last is taken,
        // and with no match the headline keeps just its name.
        if (item.form == news::HeadlineForm::Quote && !item.person.isEmpty()) {
            const news::Person* person = production.person(item.person);
            if (!person || !(item.name.isEmpty() || item.name == person->name)) {
                item.person.clear();
                for (const news::Person& known : production.people) {
                    if (!item.name.isEmpty() && known.name == item.name)
                        item.person = known.id;
                }
            }
        }
        items.append(item);
    }
    // The old and the imported headlines go out together in one call, so a refusal adds none of
    // them.
    if (!sendItems(items, -1)) {
        statusMessage = tr("넣지 못했습니다.");
        refresh();
        return -1;
    }
    statusMessage = tr("목록 파일의 헤드라인 %n개를 목록 끝에 넣었습니다. 송출 화면은 그대로입니다.", nullptr, int(read.size()));
    reloadItem = true;
    refresh();
    return int(read.size());
}

} // namespace tolv::ui
