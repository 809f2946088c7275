#pragma once
// tolv::call::CallsArea: the engine side of video calls. It adds video call
// inputs and remote camera, screen and phone-screen inputs by AddInput
// (callinputs.h), registers the call functions (callfunctions.h), keeps call
// inputs in presets (the "call" element, callpreset.h) and writes their call
// attributes in the state document. The running calls belong to the call
// service, which follows the inputs through the engine's inputsChanged and
// reports each call's state with tolv::call::reportCallStatus.
//
// Threads: GUI thread only, like its engine.

#include "call/area/callfunctions.h"
#include "engine/area.h"
#include "engine/preset/presetsection.h"

namespace tolv {

// The call attributes of a video call input's element in the state document,
// each with its leading blank; empty for any other input.
QString callXmlAttributes(const InputItem& item);

namespace call {

// The "call" element of an input in preset files. A video call input
// without one reads as if it had an empty one (defaults and a new password),
// so that no host call is left without a valid password. The passwords go
// to the secret store in `secretsFolder` (the default store when empty).
class PresetSection final : public preset::Section {
public:
    explicit PresetSection(const QString& secretsFolder = QString()) : secretsFolder_(secretsFolder) {}

    void writeInput(QXmlStreamWriter& writer, const InputItem& item) const override;
    void finishInput(InputItem& item) const override;
    bool readElement(QXmlStreamReader& reader, InputItem* item, PresetData& data) const override;

private:
    QString secretsFolder_;
};

class CallsArea final : public Area {
public:
    explicit CallsArea(AreaContext& context)
        : context_(context)
    {
    }

    QString name() const override { return QStringLiteral("calls"); }
    void registerFunctions(FunctionTable& table) override;
    bool buildInput(const QString& kind, const QString& fields, InputItem& item, QString& error) override;
    const preset::Section* presetSection() const override { return &presetSection_; }
    // A Connect to Call input of a preset a caller on the network without
    // the password opens keeps the address and password in force where it
    // keeps the operator's password and the preset points it at another
    // system (connectaddress.h).
    int keepSecretDestinations(PresetData& data) const override;
    void writeState(StatePlace place, const InputItem* item, QString& out) const override;
    // Notes the call inputs that an AddInput of a caller on the network
    // without the API password added (NetworkCallers::addedInputs).
    void beforeCall(const FunctionCall& call) override;
    void afterCall(const FunctionCall& call, const FunctionResult& result, const QUuid& previewBefore,
                   const QUuid& programBefore) override;

    // What the call functions keep of such callers; the call service sets
    // its turns there.
    NetworkCallers& networkCallers() { return callers_; }

private:
    AreaContext& context_;
    PresetSection presetSection_;
    NetworkCallers callers_;
    // The call inputs before such a caller's AddInput that runs now.
    QSet<QUuid> callInputsBefore_;
    bool addingForCaller_ = false;
};

} // namespace call
} // namespace tolv
