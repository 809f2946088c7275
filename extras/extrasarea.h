#pragma once
// tolv::extras::ExtrasArea: the engine side of the extra input kinds. It
// builds the titles, colour bars, video lists, photo folders, image
// sequences, desktop captures, video delays, network streams, browser pages,
// presentations, OMT and NDI sources of AddInput (virtual sets through the
// AddInput completion of virtualsetfunctions.h); list inputs are worked by
// the list functions (listfunctions.h), video delays, browsers and OMT
// inputs by theirs (inputfunctions.h) and NDI inputs by the NDI group
// (ndifunctions.h); video lists move on to their next entry when one ends
// (photo shows advance in the titles area's tick); other kind words it
// leaves to the areas after it and the engine. The extras
// group (extrasfunctions.h) retunes streams, changes sources and adds system
// and application sound; overlay and stinger calls reach Mix inputs through
// MixOverlays (mixoverlay.h), and the tick after the fade keeps the alert.
// In presets the area completes the extra inputs it reads (the kinds that
// carry sound).
//
// Threads: GUI thread only, like its engine.

#include "engine/area.h"
#include "engine/preset/presetsection.h"
#include "extras/alerts.h"
#include "extras/countdownmemory.h"
#include "extras/extrasfunctions.h"
#include "extras/mixoverlay.h"
#include "extras/ndifunctions.h"
#include "extras/titleinputs.h"
#include "extras/virtualsetfunctions.h"

namespace tolv::extras {

// The extra kinds' section of preset files: the element of each extra
// kind's settings (presetextras.h), and the inputs read completed (VideoList,
// Stream, Browser and OMT inputs have sound, NDI inputs unless their element
// switches it off). A stream input's secrets go to
// the secret store in `secretsFolder` (the default store when empty).
class PresetSection final : public preset::Section {
public:
    explicit PresetSection(const QString& secretsFolder = QString()) : secretsFolder_(secretsFolder) {}

    void writeInput(QXmlStreamWriter& writer, const InputItem& item) const override;
    void finishInput(InputItem& item) const override;
    bool readElement(QXmlStreamReader& reader, InputItem* item, PresetData& data) const override;

private:
    QString secretsFolder_;
};

// Whether AddInput of the kind "OMT" takes text as its source: "HOST
// (Name)" or an address omt://host:port.
bool isOmtSource(const QString& text);

class ExtrasArea final : public Area {
public:
    explicit ExtrasArea(AreaContext& context)
        : context_(context), mixOverlays_(context, templateLookup_), virtualSetMoves_(context)
    {
    }

    QString name() const override { return QStringLiteral("extras"); }
    // Overlay and stinger calls aimed at Mix inputs (mixoverlay.h).
    std::optional<FunctionResult> routeCall(const FunctionCall& call) override;
    // The mirrored overlays in the Mix inputs' layers (mixoverlay.h).
    void addToScene(SceneStep step, Scene& scene, bool programme) const override;
    void registerFunctions(FunctionTable& table) override;
    // Titles ("Title", "GT", "Xaml": a template reference, titleinputs.h;
    // only once a template look-up is set), colour bars ("ColourBars",
    // "ColorBars", "Colour Bars"), video lists ("VideoList", "List": files
    // and playlists separated by "|", "List file not found: %1") and video
    // delays ("VideoDelay": seconds 1 to 120, then
    // the source "Output"), photo folders ("Photos": the folder, then
    // "NoThumbnails"; "No pictures in folder: %1"), image sequences
    // ("ImageSequence": the first file; "Image file not found: %1") and
    // desktop captures ("DesktopCapture", "Desktop": the target, "Display1"
    // when empty, then the method), OMT sources ("OMT": "HOST (Name)" or
    // omt://host:port, or a paired "Device=", with options) and NDI sources
    // ("NDI", ndiinputs.h) and presentations ("PowerPoint": the file, a
    // relative path in the documents folder; "PowerPoint file not found:
    // %1"); the kind words in any case.
    bool buildInput(const QString& kind, const QString& fields, InputItem& item, QString& error) override;
    // A VideoList goes on to its next item that is on (from the first again
    // when it loops) or stops at the end (listfunctions.h).
    bool mediaEnded(InputItem& item) override;
    // After the fade: the virtual set camera moves (virtualsetfunctions.h),
    // the mirrors, stinger ends and Mix cuts (mixoverlay.h), the
    // countdown memory (countdownmemory.h) and the alert on show.
    void tick(TickStep step, qint64 nowMs, bool& moved) override;
    const preset::Section* presetSection() const override { return &presetSection_; }
    // A stream input of a preset a caller on the network without the
    // password opens keeps the settings in force where they keep the
    // operator's SRT passphrase or address password and the preset points
    // them at another sender (mayMoveStream, extrasfunctions.h).
    int keepSecretDestinations(PresetData& data) const override;

    // How title templates are found (start-up installs the titles' look-up;
    // tests their own). Without one, title kinds are not taken.
    void setTemplateLookup(TemplateLookup lookup) { templateLookup_ = std::move(lookup); }
    // The NDI sources the network lists now, for NDISelectSourceByIndex
    // (start-up installs the NDI discovery's; without one the list is empty).
    void setNdiSourceNames(NdiSourceNames names) { ndiSourceNames_ = std::move(names); }
    // Shows bound title fields anew after SetTitleDataFormatType (start-up
    // installs the data sources area's applyDataBindings).
    void setDataBindings(DataBindings bindings) { dataBindings_ = std::move(bindings); }

    // The production alert on show (alerts.h: 0 none, 1 low volume, 2 fade
    // to black, 3 not recording), as the last frame tick chose it.
    int alert() const { return alertWatch_.alert(); }
    const MixOverlays& mixOverlays() const { return mixOverlays_; }
    const CountdownMemory& countdownMemory() const { return countdownMemory_; }
    const VirtualSetMoves& virtualSetMoves() const { return virtualSetMoves_; }

private:
    AreaContext& context_;
    PresetSection presetSection_;
    TemplateLookup templateLookup_;
    DataBindings dataBindings_;
    MixOverlays mixOverlays_;
    VirtualSetMoves virtualSetMoves_;
    CountdownMemory countdownMemory_;
    AlertWatch alertWatch_;
    NdiSourceNames ndiSourceNames_;
};

} // namespace tolv::extras
