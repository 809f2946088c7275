#pragma once
// The news bar looks that outlive any one bar, kept in the user-interface
// preferences (QSettings): the operator's own templates ("내 템플릿",
// "newsBar/userTemplates", a JSON array of {"id", "name", "design"} in
// creation order) and the default design every new bar starts with
// ("newsBar/default", one bar design with its row). Nothing is held in
// memory: each call reads the store and a change writes the whole value
// back. One process-wide Notifier tells open windows after every write.
//
// Threads: GUI thread only; Notifier::instance() is created once even on
// concurrent first use.

#include "news/bars/bardesigns.h"

#include <QList>
#include <QObject>
#include <QString>

namespace tolv::ui::newsbarlooks {

struct UserTemplate {
    QString id; // "u" and a number, unique by construction
    QString name;
    news::BarDesign design; // never carries a row (hasRow false)

    bool operator==(const UserTemplate&) const = default;
};

// Emits changed() after every write of the templates or the default. A
// child of the application object, made on first use.
class Notifier : public QObject {
    Q_OBJECT

public:
    static Notifier* instance();

signals:
    void changed();

private:
    using QObject::QObject;
};

// The stored templates in order; elements without an id or whose design
// does not read are skipped, a stored row is dropped.
QList<UserTemplate> userTemplates();
// Appends a template (the trimmed name, else nextUserTemplateName(); the
// design without its row) with the next free number and returns its id.
QString addUserTemplate(const QString& name, const news::BarDesign& design);
// "내 템플릿 N" with the first N from count + 1 that no template has as name.
QString nextUserTemplateName();
// The first template of that id gets the trimmed name; false (nothing
// written) for an unknown id or a blank name.
bool renameUserTemplate(const QString& id, const QString& name);
// Removes every template of that id; false (nothing written) when none.
bool removeUserTemplate(const QString& id);

bool hasSavedDefault();
// The stored default with its row (row A when it names none); the factory
// design when nothing readable is stored.
news::BarDesign savedDefault();
// Stores the design with its row.
void saveDefault(const news::BarDesign& design);
void resetDefault();

} // namespace tolv::ui::newsbarlooks
