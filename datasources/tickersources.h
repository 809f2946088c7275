#pragma once
// tolv::ui::TickerSources: the service that keeps the ticker sources of all
// news bar inputs (weather, feeds, the article service). A stand-in until
// the ticker feeds land: it keeps the article service's token provider and
// fetches nothing.
//
// Threads: GUI thread only.

#include <QByteArray>
#include <QObject>

#include <functional>

class QUrl;

namespace tolv {

class Engine;

namespace ui {

class TickerSources : public QObject {
    Q_OBJECT

public:
    explicit TickerSources(Engine& engine, QObject* parent = nullptr);
    ~TickerSources() override;

    // The article service's address and a function that gives its access token.
    void setZevoService(const QUrl& address, std::function<QByteArray()> token);

private:
    std::function<QByteArray()> token_;
};

} // namespace ui
} // namespace tolv
