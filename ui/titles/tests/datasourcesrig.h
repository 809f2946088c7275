#pragma once
// An engine with the data sources and extras areas for the data source
// windows' tests: a title input with fields, sources filled with CSV
// content as if read, and every call of the operator's origin recorded.

#include "datasources/datasourcesarea.h"
#include "engine/area.h"
#include "engine/tests/enginefixture.h"
#include "extras/extrasarea.h"
#include "ui/kit/panelcontext.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tolv::test {

inline void installDataSourceAreas()
{
    installAreas({[](AreaContext& context) -> std::unique_ptr<Area> {
                      return std::make_unique<datasources::DataSourcesArea>(context);
                  },
                  [](AreaContext& context) -> std::unique_ptr<Area> {
                      return std::make_unique<extras::ExtrasArea>(context);
                  }});
}

struct Sent {
    QString function;
    QString input;
    QString value;
    QString selectedName;
};

struct SourcesRig : Rig {
    ui::PanelContext context{engine};
    QList<Sent> sent;
    QUuid title;

    explicit SourcesRig(const Settings& settings = Settings()) : Rig(settings)
    {
        QObject::connect(&engine, &Engine::functionExecuted, &engine,
                         [this](const FunctionCall& call, const FunctionResult&) {
                             if (call.origin == Origin::Operator)
                                 sent.append({call.function, call.input, call.value, call.selectedName});
                         });
    }

    datasources::DataSourcesArea& area() { return *engine.area<datasources::DataSourcesArea>(); }
    const DataSource* source(const QString& name) { return area().find(name); }
    QList<DataSource>& sources() { return area().mutableSources().sources; }

    // A title input with these fields (text fields).
    QUuid addTitle(const QStringList& fields)
    {
        title = add(QStringLiteral("Lower third"), InputType::Title);
        for (const QString& name : fields) {
            TitleField field;
            field.name = name;
            item(title).titleData.fields.append(field);
        }
        return title;
    }
    const TitleField& field(int i) { return item(title).titleData.fields.at(i); }

    // A call from outside (the test's own), not recorded as the operator's.
    FunctionResult call(const QString& function, const QString& value = QString())
    {
        return engine.dispatch(function, QString(), value);
    }
    // A source of that type whose content is given as read.
    void addSource(const QString& name, const QByteArray& csv, const QString& type = QStringLiteral("Excel/CSV"))
    {
        call(QStringLiteral("DataSourceAdd"), QStringLiteral("%1|%2|").arg(type, name));
        call(QStringLiteral("DataSourceSet"), name + QStringLiteral("|FirstRowHeaders|True"));
        area().provideDataSourceContent(name, csv, QString());
    }

    QStringList functions() const
    {
        QStringList names;
        for (const Sent& s : sent)
            names.append(s.function);
        return names;
    }
    QStringList valuesOf(const QString& function) const
    {
        QStringList values;
        for (const Sent& s : sent) {
            if (s.function == function)
                values.append(s.value);
        }
        return values;
    }
};

// A CSV text with a header row and `rows` rows of `columns` cells "r<row>c<column>".
inline QByteArray csvTable(int rows, int columns)
{
    QByteArray text;
    for (int c = 0; c < columns; ++c)
        text += (c ? "," : "") + QByteArray("H") + QByteArray::number(c);
    text += '\n';
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            text += (c ? "," : "") + QByteArray("r") + QByteArray::number(r) + 'c' + QByteArray::number(c);
        text += '\n';
    }
    return text;
}

} // namespace tolv::test
