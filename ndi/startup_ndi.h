#pragma once
// What the start-up uses of the network video sources, as stand-ins until
// NDI lands: the runtime backend is always the empty one (no runtime library
// is loaded) and the discovery only keeps its finder settings.
//
// Threads: GUI thread only.

#include <QString>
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

private:
    FinderSettings settings_;
};

} // namespace tolv::ndi
