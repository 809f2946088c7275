#pragma once
// What the start-up uses of the network video sources, as stand-ins until
// NDI lands: the runtime backend is always the empty one (no runtime library
// is loaded) and the discovery keeps its finder settings and counts its
// users, but finds no source (this build does not search the network).
//
// Threads: GUI thread only, but Discovery's users count, urlOf and names,
// which may be called from any thread.

#include <QMutex>
#include <QString>
#include <QStringList>
#include <memory>

namespace tolv::ndi {

class Backend {
public:
    virtual ~Backend() = default;
    // False for the empty backend.
    virtual bool available() const { return false; }
};

void setBackend(std::shared_ptr<Backend> backend);
std::shared_ptr<Backend> backend();

namespace runtime {
// The backend over the runtime library, or an empty backend without it.
std::shared_ptr<Backend> backend();
} // namespace runtime

struct FinderSettings {
    bool showLocalSources = true;
    QString groups;
    QString extraIps;

    bool operator==(const FinderSettings&) const = default;
};

class Discovery {
public:
    static Discovery* instance();
    void setSettings(const FinderSettings& settings) { settings_ = settings; }
    const FinderSettings& settings() const { return settings_; }

    // One user more or fewer; the first would start finding sources, the
    // last stop it.
    void acquire();
    void release();
    int users() const;
    // The address of the first found source whose name matches without
    // regard to case; empty when none does.
    QString urlOf(const QString& name) const;
    // The names of the sources found now.
    QStringList names() const;

private:
    struct Found {
        QString name;
        QString url;
    };
    FinderSettings settings_;
    mutable QMutex lock_;
    int users_ = 0; // guarded by lock_
    QList<Found> found_; // guarded by lock_; stays empty in this build
};

} // namespace tolv::ndi
