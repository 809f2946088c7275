#include "ui/settings/windowmemory.h"

#include "platform/sysinfo.h"
#include "ui/kit/windowservices.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QSettings>
#include <QVariant>
#include <QWidget>

namespace tolv::ui {

namespace {

const char* const kKeyProperty = "tolvWindowKey";
const char* const kRestoredProperty = "tolvWindowRestored";

class Memory final : public WindowMemory {
public:
    void track(QWidget* window, const QString& key) const override { windowmemory::track(window, key); }
};

// Sees every event of the application: the type test comes first, the
// store is opened only for a window that has a key.
class Filter final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* object, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Hide)
            return false;
        if (!object->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(object);
        if (!window->isWindow())
            return false;
        const QString key = windowmemory::keyFor(window);
        if (key.isEmpty())
            return false;
        const bool restored = window->property(kRestoredProperty).toBool();
        if (type == QEvent::Show) {
            if (!restored) {
                window->setProperty(kRestoredProperty, true);
                const QByteArray bytes = QSettings().value(windowmemory::settingsKey(key)).toByteArray();
                if (!bytes.isEmpty())
                    window->restoreGeometry(bytes);
            }
        } else if (restored) {
            // Each write replaces the store's file and syncs it to the disk
            // on this thread, which the frame clock shares (a busy disk held
            // a closing window for a second): an unchanged geometry writes nothing.
            const QString settingsKey = windowmemory::settingsKey(key);
            const QByteArray geometry = window->saveGeometry();
            QSettings store;
            if (store.value(settingsKey).toByteArray() != geometry)
                store.setValue(settingsKey, geometry);
        }
        return false;
    }
};

QPointer<Filter>& filter()
{
    static QPointer<Filter> instance;
    return instance;
}

} // namespace

QString windowmemory::settingsKey(const QString& key)
{
    return QStringLiteral("windows/") + key;
}

void windowmemory::install()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (filter() || !app)
        return;
    filter() = new Filter(app);
    app->installEventFilter(filter());
}

void windowmemory::track(QWidget* window, const QString& key)
{
    if (window)
        window->setProperty(kKeyProperty, key);
}

QString windowmemory::keyFor(const QWidget* window)
{
    if (!window)
        return QString();
    const QVariant explicitKey = window->property(kKeyProperty);
    if (explicitKey.isValid())
        return explicitKey.toString();
    if (!qobject_cast<const QDialog*>(window) || window->windowModality() != Qt::NonModal)
        return QString();
    const QString name = QString::fromLatin1(window->metaObject()->className());
    if (!name.startsWith(QLatin1String("tolv::")))
        return QString();
    return name.mid(name.lastIndexOf(QLatin1String("::")) + 2);
}

WindowMemory& windowmemory::service()
{
    static Memory memory;
    return memory;
}

bool shellsettings::applyProcessPriority(const QString& priority)
{
    return platform::sysinfo::setProcessPriority(priority);
}

} // namespace tolv::ui
