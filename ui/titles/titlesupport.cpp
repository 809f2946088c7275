/*
 * Keeps a production's data sources mirrored in the settings store and connects the window-side
 * fetchers to the engine. A change of the sources leads to a deferred save, a change of the
 * production to a deferred load, and both end in write, which files the list and its keys
 * separately. The flags loading_ and savePending_ keep the two paths apart, so the changes a load
 * makes itself schedule no save. The data sources area has to be there when install runs, or no
 * fetcher is made.
 */
#include "ui/titles/titlesupport.h"

#include "datasources/datasourcesarea.h"
#include "datasources/fetcher.h"
#include "engine/engine.h"
#include "platform/secrets.h"
#include "titles/picturefetcher.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/panelcontext.h"
#include "ui/titles/datasourcelist.h"
#include "ui/titles/titleui.h"

#include <QJsonDocument>
#include <QSettings>
#include <QTimer>
#include <QWidget>

namespace tolv::ui {

namespace titleui {

namespace {

// Works on its own copy: load compares the result and afterwards still reads any apiKey from the
// list it passed in.
QJsonArray withoutKeys(QJsonArray array)
{
    for (qsizetype i = 0; i < array.size(); ++i) {
        QJsonObject object = array.at(i).toObject();
        object.remove(QLatin1String("apiKey"));
        // The object is a copy of the element, so the removal reaches the array only through this
        // assignment.
        array[i] = object;
    }
    return array;
}

} // namespace

DataSourceStore::DataSourceStore(Engine& engine, QObject* parent, const QString& secretsFolder)
    : QObject(parent)
    , engine_(engine)
    , secretsFolder_(secretsFolder)
{
    connect(&engine_, &Engine::dataSourcesChanged, this, &DataSourceStore::changed);
    // A production's own sources arrive with dataSourcesChanged before
    // presetChanged: saving them would overwrite the stored list the load
    // is about to bring back.
    connect(&engine_, &Engine::presetChanged, this, [this] {
        // Lowering the flag is enough to drop a save: its timer still fires, finds the flag down
        // and does nothing.
        savePending_ = false;
        if (enabled())
            QTimer::singleShot(0, this, &DataSourceStore::load);
    });
    // Left to the event loop, so the constructor returns before the engine's sources are replaced.
    if (enabled())
        QTimer::singleShot(0, this, &DataSourceStore::load);
}

DataSourceStore::~DataSourceStore()
{
    // The timer of a pending save cannot reach a destroyed object, so the save is made here. The
    // engine must still be alive.
    if (savePending_)
        save();
}

void DataSourceStore::changed()
{
    // Several changes in one turn give one save: the first raises savePending_, the others return
    // here.
    if (loading_ || !enabled() || savePending_)
        return;
    savePending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (savePending_)
            save();
    });
}

bool DataSourceStore::enabled() const
{
    return engine_.settings().options.dataSourcesGlobal;
}

void DataSourceStore::save()
{
    savePending_ = false;
    if (loading_ || !enabled() || !engine_.area<datasources::DataSourcesArea>())
        return;
    write(QJsonArray(), QJsonObject());
}

// The engine's sources come first, then the kept entries in their stored order. The area must
// exist, which both callers check.
void DataSourceStore::write(const QJsonArray& kept, const QJsonObject& keptKeys)
{
    QJsonArray array = datasourcelist::toJson(engine_);
    for (const QJsonValue& entry : kept)
        array.append(entry);
    QSettings store;
    store.setValue(QLatin1String(kKey), QJsonDocument(array).toJson(QJsonDocument::Compact));
    store.sync();

    // insert replaces, so the key of a source in the engine wins over a kept key of the same name.
    QJsonObject keys = keptKeys;
    for (const DataSource& source : engine_.area<datasources::DataSourcesArea>()->sources().sources) {
        if (!source.apiKey.isEmpty())
            keys.insert(source.name, source.apiKey);
    }
    const QByteArray text = keys.isEmpty() ? QByteArray() : QJsonDocument(keys).toJson(QJsonDocument::Compact);
    // An unset lastKeys_ equals no text, not even an empty one, so the first write of a run goes
    // through to the secret store.
    if (lastKeys_ && *lastKeys_ == text)
        return;
    platform::secrets::SecretStore secrets(secretsFolder_);
    // A key the secret store refuses is not carried to other productions;
    // the list is stored all the same.
    const bool done = text.isEmpty() ? secrets.remove(QLatin1String(kSecret)) : secrets.write(QLatin1String(kSecret), text);
    // After a failure lastKeys_ stays as it was, and the next write tries again.
    if (done)
        lastKeys_ = text;
}

void DataSourceStore::load()
{
    if (loading_ || !engine_.area<datasources::DataSourcesArea>())
        return;
    const QJsonArray stored =
        QJsonDocument::fromJson(QSettings().value(QLatin1String(kKey)).toByteArray()).array();
    if (stored.isEmpty()) {
        save();
        return;
    }
    if (withoutKeys(stored) == datasourcelist::toJson(engine_))
        return;
    const QJsonObject keys =
        QJsonDocument::fromJson(platform::secrets::SecretStore(secretsFolder_).read(QLatin1String(kSecret))).object();

    // Raised before the removal: a change reported from here on would otherwise schedule a save of
    // a half-filled list.
    loading_ = true;
    callFunction(engine_, QStringLiteral("DataSourceRemoveAll"));
    QJsonArray refused;
    QJsonObject refusedKeys;
    for (const QJsonValue& value : stored) {
        QJsonObject entry = value.toObject();
        const QString name = entry.value(QLatin1String("name")).toString();
        QString key = entry.value(QLatin1String("apiKey")).toString();
        // A key in the entry itself wins over the one filed under its name.
        if (key.isEmpty())
            key = keys.value(name).toString();
        // An empty answer counts as a refusal.
        if (!datasourcelist::addListedSource(engine_, entry, key).isEmpty())
            continue;
        // Kept for a later run, its key in the secret entry only.
        entry.remove(QLatin1String("apiKey"));
        refused.append(entry);
        if (!key.isEmpty() && !name.isEmpty())
            refusedKeys.insert(name, key);
    }
    loading_ = false;
    // Calls write directly, since save would hand over no refused entries and so lose them.
    if (enabled())
        write(refused, refusedKeys);
}

} // namespace titleui

void titleui::install(QWidget* window, PanelContext& context)
{
    Engine& engine = context.engine();
    if (auto* sources = engine.area<datasources::DataSourcesArea>()) {
        // The callbacks hold the bare area pointer, so the area must outlive the fetcher, which
        // goes with the window.
        auto* fetcher = new datasources::DataSourceFetcher(
            [sources](const QString& name) {
                const DataSource* source = sources->find(name);
                return source ? source->type : QString();
            },
            [sources](const QString& name, const QByteArray& bytes, const QString& error) {
                sources->provideDataSourceContent(name, bytes, error);
            },
            window);
        fetcher->setHeldOf([sources](const QString& name) {
            const DataSource* source = sources->find(name);
            return source && source->elsewhereOnly;
        });
        fetcher->setHold([sources](const QString& name, qint64 bytes) { return sources->holdComing(name, bytes); });
        fetcher->setObjectName(QStringLiteral("dataSourceFetcher"));
        QObject::connect(sources, &datasources::DataSourcesArea::dataSourceFetchRequested, fetcher,
                         &datasources::DataSourceFetcher::fetch);
    }
    auto* store = new DataSourceStore(engine, window);
    store->setObjectName(QStringLiteral("dataSourceStore"));
    auto* pictures = new titles::PictureFetcher(QString(), window);
    pictures->setObjectName(QStringLiteral("titlePictureFetcher"));
    pictures->emptyFolder();
}

} // namespace tolv::ui

#include "moc_titlesupport.cpp"
