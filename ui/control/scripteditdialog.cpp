// The script editor and the scripting page of the control settings pages
// (controlui.h).
#include "ui/control/scripteditdialog.h"

#include "control/scriptrunner.h"
#include "platform/files.h"
#include "ui/control/controlui.h"
#include "ui/kit/dialog.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

// A script file bigger than this is no script.
constexpr qint64 kMaxScriptFileBytes = 4 * 1024 * 1024;

// The name of the table's first row, which has no entry in the page's script list. nameRefusal()
// keeps it from being given to a listed script, since the runner is asked about both by name.
const QString kDynamic = QStringLiteral("Dynamic");
const QString kRefused = QStringLiteral("color: white; background: #b01818; padding: 3px;");

QString translate(const char* text)
{
    // The editor and the page share this one context, so their texts are found in the same place
    // in a translation; tr() would look them up under each class's own name.
    return QCoreApplication::translate("tolv::ui::ControlSettingsPages", text);
}

} // namespace

ControlFileAsk ControlFileAsk::dialogs()
{
    // The questions are held as functions, so another pair can take the place of the dialogs. Both
    // give an empty path when the user cancels, which importCode() and exportCode() take as a wish
    // to stop.
    return {[](QWidget* parent, const QString& caption, const QString&, const QString& filter) {
                return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
            },
            [](QWidget* parent, const QString& caption, const QString& name, const QString& filter) {
                return QFileDialog::getSaveFileName(parent, caption, name, filter);
            }};
}

// --- editor -------------------------------------------------------------------

ScriptEditDialog::ScriptEditDialog(const ScriptDef& script, QWidget* parent, const QStringList& otherNames,
                                   const control::ScriptApi* api)
    : QDialog(parent)
    , api_(api)
    , otherNames_(otherNames)
{
    // The script passed in only fills the widgets. From then on they are the sole store of the
    // edit: result() reads it back from them, and the caller's list changes only when the caller
    // takes over closingResult().
    setObjectName(QStringLiteral("scriptEditor"));
    setWindowTitle(translate("스크립트 편집"));
    resize(760, 560);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(translate("이름")));
    name_ = new QLineEdit(script.name);
    name_->setObjectName(QStringLiteral("name"));
    name_->setFixedWidth(220);
    top->addWidget(name_);
    local_ = new QCheckBox(translate("로컬 스크립트 (이 프리셋에만)"));
    local_->setObjectName(QStringLiteral("local"));
    local_->setChecked(script.fromPreset);
    top->addWidget(local_);
    top->addStretch();
    top->addWidget(new QLabel(translate("언어")));
    language_ = new QComboBox;
    language_->setObjectName(QStringLiteral("language"));
    // The data is the name stored with the script and the text is what the user sees, so a
    // translated label never ends up in the stored language.
    language_->addItem(QStringLiteral("JavaScript"), QStringLiteral("JavaScript"));
    language_->addItem(translate("웹 스크립팅"), QStringLiteral("WebScripting"));
    // A script with a language that is not listed opens as JavaScript, the first entry.
    const int index = language_->findData(script.language);
    language_->setCurrentIndex(index >= 0 ? index : 0);
    language_->setToolTip(QStringLiteral("JavaScript: API.Function(\"Cut\"), Sleep(1000), Input.Find(1) ...\n")
                          + translate("웹 스크립팅: 한 줄에 Function=Fade&Input=1&Duration=1000, Sleep 2000"));
    top->addWidget(language_);
    layout->addLayout(top);

    code_ = new QPlainTextEdit(script.code);
    code_->setObjectName(QStringLiteral("code"));
    code_->setFont(theme::monoFont());
    code_->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(code_, 1);
    // The mark that save() puts on a faulty line goes at the first change of the text, as it may
    // no longer fit the code. Connected after the code was set, so the first fill does not pass
    // through here.
    connect(code_, &QPlainTextEdit::textChanged, this, [this] {
        if (!code_->extraSelections().isEmpty())
            code_->setExtraSelections({});
    });

    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("status"));
    layout->addWidget(status_);

    auto* bottom = new QHBoxLayout;
    // The buttons are made without a parent; they get the dialog as theirs when the bottom layout
    // is added to the main one.
    auto addButton = [&](const char* name, const QString& text, auto&& action) {
        auto* button = new QPushButton(text);
        button->setObjectName(QLatin1String(name));
        connect(button, &QPushButton::clicked, this, action);
        bottom->addWidget(button);
    };
    addButton("import", translate("가져오기"), [this] { importCode(); });
    addButton("export", translate("내보내기"), [this] { exportCode(); });
    bottom->addStretch();
    addButton("save", translate("저장"), [this] { save(); });
    // Closing accepts whether or not anything was saved. The caller therefore goes by saved() and
    // not by what exec() returns.
    addButton("close", translate("닫기"), [this] { accept(); });
    layout->addLayout(bottom);
}

ScriptDef ScriptEditDialog::result() const
{
    // The state of the widgets as it is, with only the name trimmed. The name may still be one
    // that nameRefusal() turns down, so callers that keep the script check it or use
    // closingResult().
    ScriptDef script;
    script.name = name_->text().trimmed();
    script.code = code_->toPlainText();
    script.language = language_->currentData().toString();
    script.fromPreset = local_->isChecked();
    return script;
}

void ScriptEditDialog::refuse(const QString& text)
{
    status_->setStyleSheet(kRefused);
    status_->setText(text);
}

ScriptDef ScriptEditDialog::closingResult() const
{
    // Code, language and the local flag are those at closing, even if changed after the last save;
    // only the name can fall back. A script saved as "Intro" whose name field was then emptied
    // comes back as "Intro" with the present code.
    ScriptDef script = result();
    if (!nameRefusal(script.name).isEmpty())
        script.name = savedName_;
    return script;
}

QString ScriptEditDialog::nameRefusal(const QString& name) const
{
    // An empty answer means the name can be used. The comparison minds upper and lower case, so
    // "intro" is accepted beside "Intro". The caller leaves the script's own name out of the
    // others, or saving it unchanged would be refused.
    if (name.isEmpty() || name == kDynamic)
        return translate("이름을 정하세요 (\"%1\"은 쓸 수 없습니다).").arg(kDynamic);
    // The runner knows scripts by name: a second script of one name would
    // be started, stopped and shown as the first.
    if (otherNames_.contains(name))
        return translate("이름이 같은 스크립트가 있습니다: %1").arg(name);
    return QString();
}

bool ScriptEditDialog::save()
{
    const ScriptDef script = result();
    const QString refusal = nameRefusal(script.name);
    // A refused name ends the save before the code is checked, and savedName_ keeps its former
    // value.
    if (!refusal.isEmpty()) {
        refuse(refusal);
        return false;
    }
    QString message;
    int line = 0;
    // Without an API from the caller the check runs with an empty one. The line stays 0 unless the
    // check reports one.
    const bool ok = control::ScriptRunnerImpl::check(script, api_ ? *api_ : control::ScriptApi{}, &message, &line);
    if (ok) {
        status_->setStyleSheet(QStringLiteral("color: #15853a; padding: 3px;"));
        status_->setText(translate("저장됨"));
    } else {
        refuse(message);
        const QTextBlock block = code_->document()->findBlockByNumber(line - 1);
        if (line > 0 && block.isValid()) {
            QTextEdit::ExtraSelection mark;
            mark.cursor = QTextCursor(block);
            mark.format.setBackground(QColor(0xff, 0xf1, 0x76));
            // The cursor selects no text, so the colour alone would not show; this property
            // stretches it over the whole line.
            mark.format.setProperty(QTextFormat::FullWidthSelection, true);
            code_->setExtraSelections({mark});
        }
    }
    // The name has been accepted by now and is kept even when the code has an error, so
    // closingResult() has a name to fall back on. The return value still tells how the check went.
    savedName_ = script.name;
    return ok;
}

void ScriptEditDialog::importCode()
{
    const QString path
        = fileAsk_.open(this, translate("스크립트 가져오기"), QString(), translate("텍스트 파일 (*.txt *.js)"));
    QByteArray bytes;
    // A cancelled dialog or a failed read leaves the code in the editor as it was. The size limit
    // is handed to the reader, so a huge file picked by mistake is not loaded.
    if (path.isEmpty() || !platform::files::readRegular(path, kMaxScriptFileBytes, &bytes))
        return;
    // Replaces the whole text and its undo history, and raises textChanged, which removes a mark
    // left from the old code. The name field is not touched.
    code_->setPlainText(QString::fromUtf8(bytes));
}

void ScriptEditDialog::exportCode()
{
    const QString title = translate("스크립트 내보내기");
    // The name field gives the suggested file name, "Intro.txt" for a script called "Intro". What
    // is written is the text now in the editor, saved or not.
    const QString path = withSaveSuffix(
        this, title,
        fileAsk_.save(this, title, name_->text() + QStringLiteral(".txt"), translate("텍스트 파일 (*.txt *.js)")),
        {".txt", ".js"});
    if (path.isEmpty())
        return;
    // Written as UTF-8, which is how importCode() reads it, so Korean text survives the way out
    // and back.
    if (!platform::files::writeAtomic(path, code_->toPlainText().toUtf8()))
        refuse(translate("파일을 쓸 수 없습니다."));
}

// --- page ---------------------------------------------------------------------

QString ControlSettingsPages::stateText(qint64 ms)
{
    // A negative time stands for a script that is not running; 0 is a script that has just started
    // and shows as "Running 00:00:00".
    if (ms < 0)
        return QStringLiteral("Stopped");
    // 3,723,000 ms gives 1 hour, 62 % 60 = 2 minutes and 3723 % 60 = 3 seconds, shown as "Running
    // 01:02:03". The hours are not wrapped, so after 100 hours the field simply grows to three
    // digits.
    return QStringLiteral("Running %1:%2:%3")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'));
}

QString ControlSettingsPages::newScriptName(const QList<ScriptDef>& scripts)
{
    // Takes the lowest free number: with Script1 and Script3 in the list the new one is Script2.
    // The loop needs no limit, as a list of n scripts cannot hold all of the first n + 1 names.
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("Script%1").arg(n);
        if (std::none_of(scripts.begin(), scripts.end(), [&](const ScriptDef& s) { return s.name == name; }))
            return name;
    }
}

QWidget* ControlSettingsPages::scriptingPage()
{
    // The page is built once; later calls hand out the same widget, with its selection and console
    // text kept.
    if (scripting_)
        return scripting_;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("scriptingPage"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 10, 10);

    scriptTable_ = new QTableWidget(0, 2);
    scriptTable_->setObjectName(QStringLiteral("scriptTable"));
    scriptTable_->setHorizontalHeaderLabels({translate("이름"), translate("상태")});
    scriptTable_->verticalHeader()->setVisible(false);
    scriptTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    scriptTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    scriptTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    scriptTable_->setColumnWidth(0, 200);
    scriptTable_->horizontalHeader()->setStretchLastSection(true);
    scriptTable_->setMinimumHeight(200);
    layout->addWidget(scriptTable_, 1);
    // A new selection can change what the start and stop button does, so it goes through the same
    // refresh as a change in the runner.
    connect(scriptTable_, &QTableWidget::currentCellChanged, this, &ControlSettingsPages::refreshScripts);
    connect(scriptTable_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // Row 0 is the Dynamic row and has no code to edit. Every other row r shows scripts_[r -
        // 1], a shift that all the methods below share.
        if (row > 0)
            editScript(row - 1);
    });

    auto* buttons = new QHBoxLayout;
    auto addButton = [&](const char* name, const QString& text, QSize size, auto&& action) {
        auto* button = new QPushButton(text);
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(size);
        connect(button, &QPushButton::clicked, this, action);
        buttons->addWidget(button);
        return button;
    };
    // An index of -1 asks editScript() for a new script.
    addButton("addScript", translate("추가"), {116, 30}, [this] { editScript(-1); });
    addButton("editScript", translate("편집"), {116, 30}, [this] { editScript(scriptTable_->currentRow() - 1); });
    addButton("removeScript", translate("제거"), {116, 30}, [this] { removeScript(); });
    buttons->addSpacing(12);
    // Kept as a member because its text, colour and visibility follow the selected row; hidden
    // until updateScriptButton() finds a row to act on.
    startStop_ = addButton("startStopScript", translate("시작"), {100, 30}, [this] { startStopScript(); });
    startStop_->hide();
    buttons->addStretch();
    QPushButton* stopAll = addButton("stopAllScripts", translate("모두 중지"), {142, 32}, [this] {
        if (control::ScriptRunnerImpl* r = runner())
            r->stopAll();
    });
    stopAll->setStyleSheet(QStringLiteral("QPushButton { background: #8b1010; color: white; border: none; }"));
    layout->addLayout(buttons);

    console_ = new QPlainTextEdit;
    console_->setObjectName(QStringLiteral("console"));
    console_->setReadOnly(true);
    console_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: black; color: #d8d8d8; }"));
    console_->setFont(theme::monoFont());
    console_->setMinimumHeight(150);
    layout->addWidget(console_, 1);
    if (control::ScriptRunnerImpl* r = runner()) {
        // The lines the runner already holds are copied first and new ones are followed after
        // that, so the console shows them in order and without doubles.
        for (const QString& line : r->consoleLines())
            console_->appendPlainText(line);
        // The console itself is the receiver, so the connection ends when the console is
        // destroyed.
        connect(r, &control::ScriptRunnerImpl::consoleLine, console_, &QPlainTextEdit::appendPlainText);
        connect(r, &control::ScriptRunnerImpl::runningChanged, this, &ControlSettingsPages::refreshScripts);
    }
    scripting_ = page;
    // This first fill has to come after all widgets are made: it ends in updateScriptButton(),
    // which uses startStop_. Until now the table had no rows, so no selection change could lead
    // there sooner.
    refreshScripts();
    return page;
}

void ControlSettingsPages::refreshScripts()
{
    // Allows a call before the page has been built, when there is no table to fill.
    if (!scriptTable_)
        return;
    const int current = scriptTable_->currentRow();
    control::ScriptRunnerImpl* r = runner();
    // Without a runner each script counts as not running and shows as "Stopped".
    auto state = [r](const QString& name) { return stateText(r ? r->runningMs(name) : -1); };
    {
        // Resizing the table and setting the current cell can raise currentCellChanged, which is
        // tied to this very method, so it would call itself halfway through. The inner scope lifts
        // the block before the button is brought up to date.
        const QSignalBlocker blocker(scriptTable_);
        scriptTable_->setRowCount(int(scripts_.size()) + 1);
        auto setRow = [this](int row, const QString& name, const QString& stateText, bool grey, bool bold) {
            const QStringList cells{name, stateText};
            for (int column = 0; column < 2; ++column) {
                QTableWidgetItem* item = scriptTable_->item(row, column);
                // Items are made only for cells that have none yet and are reused after that; the
                // table owns them. Text, colour and weight are therefore set each time, since a
                // row may now show another script.
                if (!item) {
                    item = new QTableWidgetItem;
                    scriptTable_->setItem(row, column, item);
                }
                item->setText(cells[column]);
                item->setForeground(grey ? QBrush(QColor(0x99, 0x99, 0x99)) : QBrush());
                QFont font = item->font();
                font.setWeight(bold ? QFont::Weight(700) : QFont::Normal);
                item->setFont(font);
            }
        };
        // The Dynamic row is grey to set it apart from the user's scripts, and scripts that belong
        // to the preset are bold.
        setRow(0, kDynamic, state(kDynamic), true, false);
        for (int i = 0; i < scripts_.size(); ++i)
            setRow(i + 1, scripts_[i].name, state(scripts_[i].name), false, scripts_[i].fromPreset);
        // The selection is kept by row number, not by name. After the last script is removed its
        // number lies past the end and is not set again.
        if (current >= 0 && current < scriptTable_->rowCount())
            scriptTable_->setCurrentCell(current, 0);
    }
    updateScriptButton();
}

void ControlSettingsPages::updateScriptButton()
{
    const int row = scriptTable_->currentRow();
    if (row < 0) {
        startStop_->hide();
        return;
    }
    // Taking scripts_[row - 1] relies on the table having one row more than the list, which
    // refreshScripts() makes sure of just before it calls this.
    const QString name = row == 0 ? kDynamic : scripts_[row - 1].name;
    control::ScriptRunnerImpl* r = runner();
    const bool running = r && r->isRunning(name);
    // The Dynamic row can be stopped from here but not started, as it has no stored code; its
    // button appears only while it runs.
    startStop_->setVisible(row > 0 || running);
    startStop_->setText(running ? translate("중지") : translate("시작"));
    startStop_->setStyleSheet(running
                                  ? QStringLiteral("QPushButton { background: #b01818; color: white; border: none; }")
                                  : QStringLiteral("QPushButton { background: #15853a; color: white; border: none; }"));
}

void ControlSettingsPages::startStopScript()
{
    control::ScriptRunnerImpl* r = runner();
    const int row = scriptTable_->currentRow();
    if (!r || row < 0)
        return;
    const QString name = row == 0 ? kDynamic : scripts_[row - 1].name;
    // The runner is asked again at the click and the button's text is not relied on, since a
    // script may have ended by itself in the meantime.
    if (r->isRunning(name)) {
        r->stop(name);
    } else if (row > 0) {
        QString error;
        // Starts the script as it stands in the page's list, with edits taken over from the
        // editor. A refusal is shown with the runner's own words.
        if (!r->start(scripts_[row - 1], error))
            QMessageBox::warning(scriptTable_->window(), translate("스크립팅"), error);
    }
    refreshScripts();
}

void ControlSettingsPages::removeScript()
{
    const int row = scriptTable_->currentRow();
    // Shuts out both no selection (-1) and the Dynamic row (0), which would give an index below 0
    // in the list.
    if (row < 1 || row > scripts_.size())
        return;
    const QString name = scripts_[row - 1].name;
    if (QMessageBox::question(scriptTable_->window(), translate("스크립팅"),
                              translate("스크립트 \"%1\"을(를) 완전히 지울까요?").arg(name),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    scripts_.removeAt(row - 1);
    refreshScripts();
}

void ControlSettingsPages::editScript(int row)
{
    // The index is one into scripts_, not a table row; a negative one means a new script.
    if (row >= scripts_.size())
        return;
    ScriptDef script;
    QStringList others;
    for (int i = 0; i < scripts_.size(); ++i) {
        // The script's own name is left out, so that it can be saved again under the same name.
        // For a new script no index matches and all the names are listed.
        if (i != row)
            others.append(scripts_[i].name);
    }
    // A new script opens with a free name already filled in, so it can be saved without typing
    // one.
    if (row < 0)
        script.name = newScriptName(scripts_);
    else
        script = scripts_[row];
    control::ScriptRunnerImpl* r = runner();
    // The editor keeps the pointer to the runner's API and uses it at each save, so the runner has
    // to outlive the dialog. Without a runner the code is checked against an empty API.
    ScriptEditDialog editor(script, scriptTable_->window(), others, r ? &r->api() : nullptr);
    // Hands on the page's way of asking for files, so a replacement set on the page works in the
    // editor too.
    editor.setFileAsk(fileAsk_);
    editor.exec();
    // Without a save the list stays as it was, and a new script leaves no entry behind.
    if (!editor.saved())
        return;
    if (row < 0)
        scripts_.append(editor.closingResult());
    else
        scripts_[row] = editor.closingResult();
    refreshScripts();
}

} // namespace tolv::ui

#include "moc_scripteditdialog.cpp"
