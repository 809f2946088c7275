#pragma once
// An engine on a manual clock with the titles area installed, template files
// written into a scratch folder, and title inputs made from them.

#include "engine/area.h"
#include "engine/tests/enginefixture.h"
#include "titles/titlelibrary.h"
#include "titles/titlesarea.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtCore/QDebug>

namespace tolv::test {

inline void installTitlesArea()
{
    installAreas({[](AreaContext& context) -> std::unique_ptr<Area> {
        return std::make_unique<titles::TitlesArea>(context);
    }});
}

struct TitlesRig : Rig {
    QTemporaryDir dir;

    // Writes a template file (each test its own name: files are cached for
    // the whole run) and answers its path.
    QString templateFile(const QString& name, const QByteArray& json)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size())
            qWarning("cannot write %s", qPrintable(path));
        return path;
    }

    // A title input of that template with its default fields, appended as it is.
    QUuid addTitle(const QString& templateId, const QString& inputTitle = QStringLiteral("Title"))
    {
        const QUuid key = add(inputTitle, InputType::Title);
        InputItem& it = item(key);
        it.titleData.templateId = templateId;
        QString error;
        if (const TitleTemplate* tpl = titles::findTemplate(templateId, &error))
            it.titleData.fields = tpl->defaultFields();
        else
            qWarning("template: %s", qPrintable(error));
        return key;
    }

    TitleField& field(const QUuid& key, const QString& name)
    {
        for (TitleField& f : item(key).titleData.fields) {
            if (f.name == name)
                return f;
        }
        qFatal("no field %s", qPrintable(name));
    }

    FunctionResult call(const QString& function, const QString& input, const QString& value = QString(),
                        const QString& selectedName = QString(), const QString& selectedIndex = QString())
    {
        FunctionCall c;
        c.function = function;
        c.input = input;
        c.value = value;
        c.selectedName = selectedName;
        c.selectedIndex = selectedIndex;
        return engine.dispatch(c);
    }
};

} // namespace tolv::test
