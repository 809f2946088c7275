#pragma once
// The rig of the calls tests: an engine with the calls area only, bus C
// enabled and bus D off, a call service stand-in that records what it was
// asked, and a reader of an input's call fields by name.
#include "call/area/callsarea.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/audio/audiobuses.h"
#include "engine/model/inputitem.h"
#include "engine/services.h"

#include <QCoreApplication>
#include <QStringList>

namespace tolv::test {

// Installs the areas the rig needs; its tests call it in their initMain.
inline void installCallsArea()
{
    installAreas({[](AreaContext& context) { return std::make_unique<call::CallsArea>(context); }});
}

inline Settings busSettings()
{
    Settings settings;
    setAudioBusDevice(settings, 3, QStringLiteral("enabled")); // bus C on, D off
    return settings;
}

// Records each request; answers with `refusal` when it is set.
class FakeCallService final : public CallControl {
public:
    QStringList log;
    QString refusal;

    bool reconnect(const QUuid& input, QString& error) override { return answer("reconnect", input, QString(), error); }
    bool disconnect(const QUuid& input, QString& error) override
    {
        return answer("disconnect", input, QString(), error);
    }
    bool sendChat(const QUuid& input, const QString& text, QString& error) override
    {
        return answer("chat", input, text, error);
    }
    bool resetJoinCode(const QUuid& input, QString& error) override { return answer("code", input, QString(), error); }

private:
    bool answer(const char* what, const QUuid& input, const QString& text, QString& error)
    {
        QString line
            = QLatin1String(what) + QLatin1Char(' ') + (input.isNull() ? QStringLiteral("all") : input.toString());
        if (!text.isEmpty())
            line += QLatin1Char(' ') + text;
        log << line;
        error = refusal;
        return refusal.isEmpty();
    }
};

struct CallDesk {
    Engine engine{std::make_shared<ManualClock>(), busSettings()};
    AreaContext context{engine};

    CallDesk() { QCoreApplication::setApplicationName(QStringLiteral("ZEVO")); }

    FunctionResult run(const QString& function, const QString& input = QString(), const QString& value = QString())
    {
        return engine.dispatch(function, input, value);
    }
    // AddInput; the new input's key, or null with the message.
    QUuid add(const QString& value, QString* message = nullptr)
    {
        const qsizetype before = engine.state().inputs.size();
        const FunctionResult r = run(QStringLiteral("AddInput"), QString(), value);
        if (message)
            *message = r.message;
        if (!r.ok || engine.state().inputs.size() == before)
            return QUuid();
        return engine.lastAddedKey();
    }
    QUuid append(InputType type, const QString& title)
    {
        InputItem item;
        item.key = QUuid::createUuid();
        item.type = type;
        item.title = title;
        context.appendInput(item);
        return item.key;
    }
    const InputItem& at(int number) const { return engine.state().inputs.at(number - 1); }
    const InputItem& of(const QUuid& key) const { return *engine.input(key); }
};

inline QString truth(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// One call field of an input by its name (remoteReturnInput as the input's
// number, passwordLength as the password's length).
inline QString callField(const Engine& engine, const InputItem& item, const QString& name)
{
    const CallSettings& s = item.call;
    if (name == QLatin1String("mode"))
        return s.mode ? QStringLiteral("Connect") : QStringLiteral("Host");
    if (name == QLatin1String("password"))
        return s.password;
    if (name == QLatin1String("passwordLength"))
        return QString::number(s.password.size());
    if (name == QLatin1String("videoSource"))
        return s.videoSource;
    if (name == QLatin1String("audioSource"))
        return s.audioSource;
    if (name == QLatin1String("bandwidth"))
        return s.bandwidth;
    if (name == QLatin1String("p2pOnly"))
        return truth(s.p2pOnly);
    if (name == QLatin1String("lowLatency"))
        return truth(s.lowLatency);
    if (name == QLatin1String("debugLogging"))
        return truth(s.debugLogging);
    if (name == QLatin1String("blankOnDisconnect"))
        return truth(s.blankOnDisconnect);
    if (name == QLatin1String("remoteBandwidth"))
        return QString::number(s.remoteBandwidth);
    if (name == QLatin1String("connectAddress"))
        return s.connectAddress;
    if (name == QLatin1String("connectName"))
        return s.connectName;
    if (name == QLatin1String("remote"))
        return s.remote;
    if (name == QLatin1String("network"))
        return s.network;
    if (name == QLatin1String("quality"))
        return s.quality;
    if (name == QLatin1String("remoteAudio"))
        return truth(s.remoteAudio);
    if (name == QLatin1String("remoteReturn"))
        return s.remoteReturn;
    if (name == QLatin1String("remoteReturnInput"))
        return QString::number(engine.numberOf(s.remoteReturnInput));
    if (name == QLatin1String("remoteDevice"))
        return s.remoteDevice;
    if (name == QLatin1String("remoteDeviceName"))
        return s.remoteDeviceName;
    if (name == QLatin1String("title"))
        return item.title;
    if (name == QLatin1String("autoTitle"))
        return s.autoTitle;
    if (name == QLatin1String("hasAudio"))
        return truth(item.hasAudio);
    if (name == QLatin1String("audioCapture"))
        return truth(item.audioCapture);
    return QStringLiteral("<no field %1>").arg(name);
}

// Checks "name=value;name=value" against an input; the first mismatch as
// "name: got", empty when all match.
inline QString mismatch(const Engine& engine, const InputItem& item, const QString& checks)
{
    for (const QString& check : checks.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = check.indexOf(QLatin1Char('='));
        const QString name = check.left(eq);
        const QString got = callField(engine, item, name);
        if (got != check.mid(eq + 1))
            return name + QStringLiteral(": ") + got;
    }
    return QString();
}

} // namespace tolv::test
