#pragma once
// The title support of the main window (titleui::install): the background
// services titles and data sources need on the window side, all children of
// the main window.
//
// - The data source fetcher (datasources/fetcher.h) answers the data
//   sources area's dataSourceFetchRequested.
// - The global data source store (DataSourceStore): with
//   "options/dataSourcesGlobal" on, the production's data sources are
//   mirrored into the settings store under "dataSources/global" (a compact
//   JSON list, datasourcelist.h) and brought back into every production
//   opened or created; their API keys live only in the secret entry
//   "datasources-api-keys" (a JSON object from source name to key).
// - The title picture fetcher (titles/picturefetcher.h), whose private
//   folder is emptied of its files first, so pictures last one run.
//
// Threads: GUI thread only.

#include <QByteArray>
#include <QJsonArray>
#include <QObject>
#include <QString>

#include <optional>

namespace tolv {
class Engine;
}

namespace tolv::ui::titleui {

class DataSourceStore : public QObject {
    Q_OBJECT

public:
    static constexpr char kKey[] = "dataSources/global";
    static constexpr char kSecret[] = "datasources-api-keys";

    // Keys go to the secret store in secretsFolder (its default when empty).
    // A change of the sources (dataSourcesChanged) is saved on the next turn
    // of the event loop; a production opened or made in that turn
    // (presetChanged) drops that save, since its own sources are what the
    // load replaces, and schedules the load instead. With the option on,
    // one load is scheduled now. A save still due is made when the store
    // goes.
    DataSourceStore(Engine& engine, QObject* parent = nullptr, const QString& secretsFolder = QString());
    ~DataSourceStore() override;

    // With the option on: writes the engine's sources as the stored value and
    // their keys into the secret entry (written only when its text changed
    // since the last write of this run; removed when no source has a key).
    // Nothing while a load runs.
    void save();
    // Replaces the production's sources by the stored ones, unless they
    // equal the production's, or none are stored (then the production's are
    // saved). No save runs while it adds them; one save at the end keeps the
    // stored entries the engine refused.
    void load();
    bool loading() const { return loading_; }
    bool savePending() const { return savePending_; }

private:
    bool enabled() const;
    void changed();
    void write(const QJsonArray& kept, const QJsonObject& keptKeys);

    Engine& engine_;
    QString secretsFolder_;
    bool loading_ = false;
    bool savePending_ = false;
    std::optional<QByteArray> lastKeys_;
};

} // namespace tolv::ui::titleui
