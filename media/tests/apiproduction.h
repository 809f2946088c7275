#pragma once
// The production as the start-up builds it (engine, media cache, CPU
// compositor, render engine, audio mixer on fake outputs, media manager as
// the engine's device resolver, HTTP API), with the test holding the clocks:
// the engine's and the file players' move only when the test moves them,
// and frame steps run when the test asks for them. Functions run over the
// HTTP API on loopback; the state document is read back the same way.
//
// Threads: the test's thread, as the GUI thread.

#include "api/apiserver.h"
#include "api/tests/httpclient.h"
#include "audio/audioengine.h"
#include "audio/tests/fakeoutputs.h"
#include "engine/engine.h"
#include "media/mediamanager.h"
#include "media/playclock.h"
#include "render/cpucompositor.h"
#include "render/mediacache.h"
#include "render/renderengine.h"

#include <QHash>
#include <QUrl>
#include <QUrlQuery>
#include <QXmlStreamReader>

namespace tolv::test {

using Attributes = QHash<QString, QString>;

struct ApiProduction {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<media::ManualPlayClock> playClock = std::make_shared<media::ManualPlayClock>();
    Engine engine;
    MediaCache cache;
    CpuCompositor compositor;
    RenderEngine render;
    media::AudioEngine audio{std::make_shared<FakeOutputs>(), {}};
    media::MediaManager manager;
    ApiServer api;

    static Settings settings(QSize output)
    {
        Settings s;
        s.display.outputSize = output;
        return s;
    }

    explicit ApiProduction(QSize output)
        : engine(clock, settings(output))
        , cache(engine, output)
        , compositor(cache, output)
        , render(engine, cache, compositor, 25.0)
        , manager(engine, cache, audio, settings(output), playClock)
        , api(engine)
    {
        QObject::connect(&render, &RenderEngine::frameTick, &manager, &media::MediaManager::onFrame);
        render.setSceneBuilders([this] { return engine.programScene(); }, [this] { return engine.previewScene(); });
        engine.setDeviceResolver([](int kind, const QString& text, QString& id, QString& name, QString& error) {
            return media::MediaManager::resolveDevice(kind, text, &id, &name, &error);
        });
    }

    // A function over the HTTP API; its status and message.
    Reply call(const QString& function, const QString& input = QString(), const QString& value = QString())
    {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("Function"), function);
        if (!input.isEmpty())
            query.addQueryItem(QStringLiteral("Input"), input);
        if (!value.isEmpty())
            query.addQueryItem(QStringLiteral("Value"), value);
        return httpRequest(api.port(), "/api?" + query.toString(QUrl::FullyEncoded).toUtf8());
    }
    // The attributes of the first element of that name in the state
    // document whose attribute `match` has the value `value` (any when empty).
    Attributes element(const QString& name, const QString& match = QString(), const QString& value = QString())
    {
        QXmlStreamReader xml(httpRequest(api.port(), "/api").body);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != name)
                continue;
            Attributes attributes;
            for (const QXmlStreamAttribute& a : xml.attributes())
                attributes.insert(a.name().toString(), a.value().toString());
            if (match.isEmpty() || attributes.value(match) == value)
                return attributes;
        }
        return {};
    }
    Attributes input(const QUuid& key)
    {
        return element(QStringLiteral("input"), QStringLiteral("key"), key.toString(QUuid::WithoutBraces));
    }
};

} // namespace tolv::test
