/*
 * Each change to the templates is a read, an edit and a write: userTemplates() parses the stored
 * text, the caller alters that list, and storeUserTemplates() replaces the whole value and emits
 * changed(). The saved default has its own key but signals through the same notifier, so a
 * listener can't tell from the signal which of the two was written. The signal follows the write,
 * so a listener that reads the store gets the new value.
 */
#include "ui/news/pickers/newsbarlooks.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QPointer>
#include <QSettings>

#include <algorithm>

namespace tolv::ui::newsbarlooks {

namespace {

const QString kTemplatesKey = QStringLiteral("newsBar/userTemplates");
const QString kDefaultKey = QStringLiteral("newsBar/default");

QJsonDocument storedDocument(const QString& key)
{
    // A missing key gives an empty string, which parses to a null document. Its array() and
    // object() are empty, so callers need no separate test for an absent value.
    return QJsonDocument::fromJson(QSettings().value(key).toString().toUtf8());
}

void storeUserTemplates(const QList<UserTemplate>& templates)
{
    QJsonArray array;
    for (const UserTemplate& t : templates)
        array.append(QJsonObject{{QStringLiteral("id"), t.id},
                                 {QStringLiteral("name"), t.name},
                                 {QStringLiteral("design"), news::barDesignToJson(t.design)}});
    QSettings().setValue(kTemplatesKey, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
    emit Notifier::instance()->changed();
}

// The number an id carries after its first character, 0 when none fits.
int idNumber(const QString& id)
{
    bool ok = false;
    // "u12" gives 12. "u", "uabc" and a number too large for int fail to convert and count as 0.
    const int n = QStringView(id).mid(1).toInt(&ok);
    return ok ? n : 0;
}

} // namespace

Notifier* Notifier::instance()
{
    // Guarded so that concurrent first calls make one notifier; the
    // application object owns it from then on.
    static QMutex mutex;
    // The QPointer turns null when the application object deletes the notifier, so no dangling
    // pointer is handed out.
    static QPointer<Notifier> notifier;
    const QMutexLocker lock(&mutex);
    if (!notifier)
        notifier = new Notifier(QCoreApplication::instance());
    return notifier;
}

QList<UserTemplate> userTemplates()
{
    QList<UserTemplate> templates;
    const QJsonArray array = storedDocument(kTemplatesKey).array();
    for (const QJsonValue& value : array) {
        const QJsonObject object = value.toObject();
        UserTemplate t;
        t.id = object.value(QLatin1String("id")).toString();
        t.name = object.value(QLatin1String("name")).toString();
        // The id is the only handle for renaming and removing, so an element without one could not
        // be reached.
        if (t.id.isEmpty())
            continue;
        if (!news::barDesignFromJson(object.value(QLatin1String("design")).toObject(), &t.design))
            continue;
        t.design.hasRow = false;
        templates.append(t);
    }
    return templates;
}

QString addUserTemplate(const QString& name, const news::BarDesign& design)
{
    QList<UserTemplate> templates = userTemplates();
    // One above the highest number in use, not the count: u1 and u4 give u5, and the gap stays
    // open. The sum is 64-bit so that adding 1 to the largest int does not overflow.
    qint64 number = 1;
    for (const UserTemplate& t : templates)
        number = std::max<qint64>(number, qint64(idNumber(t.id)) + 1);
    UserTemplate added;
    added.id = QStringLiteral("u%1").arg(number);
    added.name = name.trimmed();
    // The new template is not in the store yet, so the generated name counts only the earlier
    // ones.
    if (added.name.isEmpty())
        added.name = nextUserTemplateName();
    added.design = design;
    added.design.hasRow = false;
    templates.append(added);
    storeUserTemplates(templates);
    return added.id;
}

QString nextUserTemplateName()
{
    const QList<UserTemplate> templates = userTemplates();
    // With two templates the search starts at 3 and moves on to 4 if a template was renamed to the
    // candidate for 3. It ends because a finite list cannot hold every candidate.
    for (qsizetype k = templates.size() + 1;; ++k) {
        const QString candidate = QCoreApplication::translate("NewsBarGallery", "내 템플릿 %1").arg(k);
        const bool taken = std::any_of(templates.begin(), templates.end(),
                                       [&](const UserTemplate& t) { return t.name == candidate; });
        if (!taken)
            return candidate;
    }
}

bool renameUserTemplate(const QString& id, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    QList<UserTemplate> templates = userTemplates();
    for (UserTemplate& t : templates) {
        if (t.id == id) {
            t.name = trimmed;
            storeUserTemplates(templates);
            return true;
        }
    }
    return false;
}

bool removeUserTemplate(const QString& id)
{
    QList<UserTemplate> templates = userTemplates();
    // removeIf returns how many elements it took out. Zero leaves without a write, so no window
    // rebuilds for nothing.
    if (templates.removeIf([&](const UserTemplate& t) { return t.id == id; }) == 0)
        return false;
    storeUserTemplates(templates);
    return true;
}

bool hasSavedDefault()
{
    // Tests only that the key exists. The value may still be unreadable, in which case
    // savedDefault() returns the factory design although this is true.
    return QSettings().contains(kDefaultKey);
}

news::BarDesign savedDefault()
{
    const QJsonObject object = storedDocument(kDefaultKey).object();
    news::BarDesign design;
    if (object.isEmpty() || !news::barDesignFromJson(object, &design))
        return news::factoryBarDesign();
    // New bars need a row to sit on, so a stored design without one is completed here, not
    // rejected.
    if (!design.hasRow) {
        design.hasRow = true;
        design.row = news::AttachRow::A;
    }
    return design;
}

void saveDefault(const news::BarDesign& design)
{
    news::BarDesign stored = design;
    stored.hasRow = true;
    QSettings().setValue(kDefaultKey, QString::fromUtf8(QJsonDocument(news::barDesignToJson(stored))
                                                            .toJson(QJsonDocument::Compact)));
    emit Notifier::instance()->changed();
}

void resetDefault()
{
    // With the key gone, savedDefault() falls back to the factory design. The signal goes out even
    // if nothing was stored.
    QSettings().remove(kDefaultKey);
    emit Notifier::instance()->changed();
}

} // namespace tolv::ui::newsbarlooks

#include "moc_newsbarlooks.cpp"
