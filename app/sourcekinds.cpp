/*
 * Joins the core's source kinds and the feature folders' into one list, core first, and hands it
 * to the media layer, whose answer goes back to the caller unchanged.
 */
#include "app/sourcekinds.h"

#include "comments/commentsource.h"
#include "comments/youtubesource.h"
#include "extras/virtualsetsource.h"
#include "livepen/livepensource.h"
#include "ndi/ndisource.h"
#include "news/gfxarea/newsgfxsource.h"
#include "omt/omtsource.h"
#include "sources/sourcekinds.h"
#include "titles/titlesource.h"

namespace tolv::app {

QList<media::SourceKind> standardSourceKinds()
{
    // The media:: prefix matters: the bare name would call this same function without end.
    QList<media::SourceKind> kinds = media::standardSourceKinds();
    kinds << titles::titleSourceKind();
    kinds << news::newsGfxSourceKinds();
    kinds << extras::virtualSetSourceKind() << comments::commentSourceKind() << livepen::livePenSourceKind()
          << omt::omtSourceKind() << ndi::ndiSourceKind() << youtube::youTubeSourceKind();
    return kinds;
}

QStringList installStandardSourceKinds()
{
    return media::installSourceKinds(standardSourceKinds());
}

} // namespace tolv::app
