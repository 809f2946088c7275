// The title windows' pictures of the screenshot run, over a short-lived
// demonstration title and data source that the run removes again; the
// production's own inputs and data sources stay untouched.
#include "ui/titles/titleui.h"

#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/panelcontext.h"
#include "ui/titles/datasourcemappingdialog.h"
#include "ui/titles/datasourcesdialog.h"
#include "ui/titles/titleeditor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QTemporaryDir>

namespace tolv::ui {

namespace {

// Builds a demonstration title with two presets and a CSV data source, then renders the title
// editor, the mapping dialog, the data sources dialog and the title's input menu to PNG files. The
// engine calls come first, because the windows show what the engine holds. The key of the new
// input and the name the engine gave the source link all later steps. At the end the source is
// removed before the input, and the temporary folder with the CSV file goes last, when the
// function returns.
const QString kDemoTemplate = QStringLiteral("tolv.lowerthird.blue");
const QString kSourceAdded = QStringLiteral("Data source added: ");

struct Speaker {
    const char* name;
    const char* role;
};

// The CSV file carries all three rows; the first two also supply the texts for the title's
// presets. The texts are read back as UTF-8.
constexpr Speaker kSpeakers[] = {{"김하늘", "진행자"}, {"이도윤", "기자"}, {"박서연", "해설"}};

// Shown off screen, its events run once, rendered into folder/name, hidden.
void takePicture(QWidget* widget, const QString& folder, const QString& name)
{
    // Has to be set before show(): the widget then goes through showing and layout without a
    // window appearing on the screen.
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->show();
    QCoreApplication::processEvents();
    widget->grab().save(QDir(folder).filePath(name));
    widget->hide();
}

// If the file cannot be opened nothing is written and the run goes on. The values are joined
// without quoting, so a name or role must not contain a comma. The file is closed on return, which
// puts the whole text on disk before the data source is added.
void writeSpeakers(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QByteArray text = "Name,Role\n";
    for (const Speaker& s : kSpeakers)
        text += QByteArray(s.name) + ',' + QByteArray(s.role) + '\n';
    file.write(text);
}

// Used for the calls on the demonstration title that may need a field name, which goes into
// selectedName; the preset calls leave it empty.
FunctionResult dispatch(Engine& engine, const QString& function, const QString& input, const QString& value,
                        const QString& selectedName = QString())
{
    FunctionCall call;
    call.function = function;
    call.input = input;
    call.value = value;
    call.selectedName = selectedName;
    call.origin = Origin::Operator;
    return engine.dispatch(call);
}

} // namespace

void titleui::grab(const QString& folder, PanelContext& context, QWidget* parent)
{
    QDir().mkpath(folder);
    Engine& engine = context.engine();
    // Declared at function level so that the CSV file exists for as long as the data source refers
    // to it.
    QTemporaryDir temp;
    const QString csv = temp.filePath(QStringLiteral("speakers.csv"));
    if (temp.isValid())
        writeSpeakers(csv);

    // Without the demonstration title there is nothing to show. Returning here leaves nothing to
    // remove, as no data source has been added yet.
    if (!callFunction(engine, QStringLiteral("AddInput"), QString(),
                      QStringLiteral("Title|%1").arg(kDemoTemplate)).ok)
        return;
    // Read directly after AddInput, before another added input could replace it. Every later step
    // and the final removal rely on this key.
    const QUuid demo = engine.lastAddedKey();
    const QString key = demo.toString(QUuid::WithoutBraces);
    // The template's first two text fields carry the name and the role.
    QStringList texts;
    // The names are copied out, so no pointer into the engine is kept across the calls that
    // follow.
    if (const InputItem* input = engine.input(demo)) {
        for (const TitleField& field : input->titleData.fields) {
            if (field.kind == TitleFieldKind::Text)
                texts.append(field.name);
        }
    }
    const QString nameField = texts.value(0);
    const QString roleField = texts.value(1);
    const QString setText = QStringLiteral("SetText");
    dispatch(engine, setText, key, QString::fromUtf8(kSpeakers[0].name), nameField);
    dispatch(engine, setText, key, QString::fromUtf8(kSpeakers[0].role), roleField);
    // Order matters: each TitlePresetAdd follows the SetText calls that prepare it, so the second
    // one comes after the name has changed from 김하늘 to 이도윤.
    dispatch(engine, QStringLiteral("TitlePresetAdd"), key, QString());
    dispatch(engine, setText, key, QString::fromUtf8(kSpeakers[1].name), nameField);
    dispatch(engine, QStringLiteral("TitlePresetAdd"), key, QString());

    // The engine names the source itself (a second "발표자" when the
    // operator has one), so every later call uses the name it answered.
    QString source;
    const FunctionResult added = callFunction(engine, QStringLiteral("DataSourceAdd"), QString(),
                                              QStringLiteral("Excel/CSV|발표자|%1").arg(QDir::toNativeSeparators(csv)));
    // The name is whatever follows the fixed prefix: "Data source added: 발표자" gives 발표자. With any
    // other answer source stays empty and the steps that need it are skipped.
    if (added.ok && added.message.startsWith(kSourceAdded))
        source = added.message.mid(kSourceAdded.size());
    if (!source.isEmpty())
        callFunction(engine, QStringLiteral("DataSourceSet"), QString(),
                     QStringLiteral("%1|FirstRowHeaders|True").arg(source));

    // Held in a QPointer because the editor deletes itself when closed.
    if (QPointer<TitleEditor> editor = TitleEditor::openFor(context, demo, parent)) {
        takePicture(editor, folder, QStringLiteral("title_editor.png"));
        editor->close();
    }
    if (!nameField.isEmpty()) {
        DataSourceMappingDialog mapping(context, demo, nameField, parent);
        takePicture(&mapping, folder, QStringLiteral("data_source_mapping.png"));
    }
    {
        // The block ends the dialog's life before its data source is removed below.
        DataSourcesDialog sources(context, parent);
        if (!source.isEmpty())
            sources.selectSource(source);
        takePicture(&sources, folder, QStringLiteral("data_sources.png"));
    }
    if (const InputItem* input = engine.input(demo)) {
        MenuSlot menu;
        if (inputMenu(parent, context, *input, menu) && menu) {
            menu->setAttribute(Qt::WA_DontShowOnScreen);
            // popup returns at once, whereas exec would wait for a choice and the picture would
            // never be taken.
            menu->popup(QPoint(0, 0));
            QCoreApplication::processEvents();
            menu->grab().save(QDir(folder).filePath(QStringLiteral("menu_title.png")));
            menu->hide();
        }
    }

    if (!source.isEmpty())
        callFunction(engine, QStringLiteral("DataSourceRemove"), QString(), source);
    callFunction(engine, QStringLiteral("RemoveInput"), key);
}

} // namespace tolv::ui
