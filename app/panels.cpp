#include "app/panels.h"

#include "ui/audio/audiomixerpanel.h"
#include "ui/outputs/streamstatuspanel.h"
#include "ui/settings/alertsmonitor.h"
#include "ui/theme/panelcontext.h"
#include "ui/theme/windowservices.h"
#include "ui/youtube/youtubeui.h"

namespace tolv::app {

QList<ui::PanelKind> standardPanels()
{
    return {
        ui::streamStatusPanelKind(),
    };
}

QStringList installStandardPanels()
{
    return ui::installPanels(standardPanels());
}

void provideWindowServices(ui::PanelContext& context)
{
    context.provide(&ui::AudioMixerPanel::meterPainter());
    context.provide(&ui::AlertsMonitor::service());
    context.provide(&ui::youtubeui::notices());
}

} // namespace tolv::app
