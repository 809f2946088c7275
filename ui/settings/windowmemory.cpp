#include "ui/settings/windowmemory.h"

#include "platform/sysinfo.h"
#include "ui/kit/picturejobs.h"
#include "ui/kit/windowservices.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QSettings>
#include <QVariant>
#include <QWidget>

namespace tolv::ui {

namespace {

const char* const kKeyProperty = "tolvWindowKey";
const char* const kRestoredProperty = "tolvWindowRestored";

// Geometries saved but not written to the store yet. Every write replaces
// the store's file and syncs it to the disk, which on a busy disk held a
// closing window (and with it the frame clock on the GUI thread) for a
// second: the writes are made off the GUI thread, one writer at a time, the
// newest geometry of a key replacing one not written yet. What is still
// waiting when the application object goes is written then.
struct PendingGeometries {
    QMutex mutex; // guards values and writing
    QMutex writer; // held while a batch is written, so that batches land in order
    QHash<QString, QByteArray> values;
    bool writing = false;
};

PendingGeometries& pending()
{
    static PendingGeometries table;
    return table;
}

// Writes what is waiting, batch after batch, until nothing is. A geometry
// stays in the table until it is in the store, so that a window shown
// meanwhile finds it in one or the other.
void writePending()
{
    PendingGeometries& table = pending();
    for (;;) {
        const QMutexLocker writing(&table.writer);
        QHash<QString, QByteArray> batch;
        {
            const QMutexLocker locker(&table.mutex);
            batch = table.values;
            if (batch.isEmpty()) {
                table.writing = false;
                return;
            }
        }
        {
            QSettings store;
            for (auto it = batch.cbegin(); it != batch.cend(); ++it) {
                if (store.value(it.key()).toByteArray() != it.value())
                    store.setValue(it.key(), it.value());
            }
        }
        const QMutexLocker locker(&table.mutex);
        for (auto it = batch.cbegin(); it != batch.cend(); ++it) {
            if (table.values.value(it.key()) == it.value())
                table.values.remove(it.key());
        }
    }
}

void saveLater(const QString& settingsKey, const QByteArray& geometry)
{
    PendingGeometries& table = pending();
    {
        const QMutexLocker locker(&table.mutex);
        table.values.insert(settingsKey, geometry);
        if (table.writing)
            return;
        table.writing = true;
    }
    static const bool flushedAtExit = [] {
        qAddPostRoutine([] {
            const QMutexLocker writing(&pending().writer);
            const QMutexLocker locker(&pending().mutex);
            QSettings store;
            for (auto it = pending().values.cbegin(); it != pending().values.cend(); ++it)
                store.setValue(it.key(), it.value());
            pending().values.clear();
        });
        return true;
    }();
    Q_UNUSED(flushedAtExit);
    runOffGuiThread(nullptr, writePending);
}

// The geometry saved last under the key: one waiting to be written, else the store's.
QByteArray savedGeometry(const QString& settingsKey)
{
    {
        PendingGeometries& table = pending();
        const QMutexLocker locker(&table.mutex);
        const auto found = table.values.constFind(settingsKey);
        if (found != table.values.constEnd())
            return found.value();
    }
    return QSettings().value(settingsKey).toByteArray();
}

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
                const QByteArray bytes = savedGeometry(windowmemory::settingsKey(key));
                if (!bytes.isEmpty())
                    window->restoreGeometry(bytes);
            }
        } else if (restored) {
            const QString settingsKey = windowmemory::settingsKey(key);
            const QByteArray geometry = window->saveGeometry();
            if (savedGeometry(settingsKey) != geometry)
                saveLater(settingsKey, geometry);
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
