#include "app/areas.h"

#include "ai/aicameraarea.h"
#include "api/callertexts.h"
#include "api/callpacer.h"
#include "audio/audioarea.h"
#include "call/area/callsarea.h"
#include "comments/commentsarea.h"
#include "youtube/overlaystatus.h"
#include "youtube/youtubearea.h"
#include "control/controlarea.h"
#include "datasources/datasourcesarea.h"
#include "extras/extrasarea.h"
#include "graphics/graphicsarea.h"
#include "livepen/livepenarea.h"
#include "news/core/newsarea.h"
#include "news/gfxarea/newsgfxarea.h"
#include "news/layouts/layoutarea.h"
#include "outputs/outputsarea.h"
#include "replay/replayarea.h"
#include "titles/titlesarea.h"
#include "video/videoarea.h"

namespace tolv::app {

namespace {

template <class T>
AreaFactory factory()
{
    return [](AreaContext& context) -> std::unique_ptr<Area> { return std::make_unique<T>(context); };
}

} // namespace

QList<AreaFactory> standardAreas()
{
    // The areas in their order, which is the order the engine offers them
    // calls, input kinds, ticks, scene steps and preset elements in
    // (engine/area.h); where the place matters, a line says why.
    return {
        // First: it refuses the heavy calls of callers on the network that
        // come before their turn, and measures what each of their calls
        // costs the GUI thread, before any other area takes the call.
        factory<CallPacer>(),
        // Then: it refuses the texts of callers on the network past their
        // share before any other area takes the call.
        factory<CallerTextBudget>(),
        factory<audio::AudioArea>(),
        factory<titles::TitlesArea>(),
        factory<video::VideoArea>(),
        factory<replay::ReplayArea>(),
        // Before the extras: the Graphic kinds are asked first.
        factory<graphics::GraphicsArea>(),
        factory<extras::ExtrasArea>(),
        factory<control::ControlArea>(),
        // After the titles (its tick follows theirs) and the control (its
        // preset element follows theirs).
        factory<datasources::DataSourcesArea>(),
        // After the extras (AddInput asks it after the extra kinds) and
        // before the comments (its preset element precedes the YouTube one).
        factory<call::CallsArea>(),
        factory<comments::CommentsArea>(),
        // After the extras (it wraps their list functions) and the control
        // (its tick follows theirs), before the AI camera (whose tick follows).
        factory<youtube::YouTubeArea>(),
        // After the YouTube area: its status reads the scenes the rules made.
        factory<youtube::OverlayStatusArea>(),
        // After the comments: its tick follows the YouTube step and its
        // preset element the YouTube elements.
        factory<ai::AiCameraArea>(),
        factory<livepen::LivePenArea>(),
        // Before the news: its tick pages and lays out the quote cards and
        // news bars before the news coordinates the programme.
        factory<news::NewsGfxArea>(),
        factory<news::NewsArea>(),
        factory<news::LayoutArea>(),
        factory<media::OutputsArea>(),
    };
}

void installStandardAreas()
{
    installAreas(standardAreas());
}

} // namespace tolv::app
