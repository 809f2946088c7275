#include "app/sourcekinds.h"

#include "comments/commentsource.h"
#include "comments/youtube/youtubesource.h"
#include "extras/virtualsetsource.h"
#include "livepen/livepensource.h"
#include "ndi/ndisource.h"
#include "news/newsgfxsource.h"
#include "omt/omtsource.h"
#include "sources/sourcekinds.h"
#include "titles/titlesource.h"

namespace tolv::app {

QList<media::SourceKind> standardSourceKinds()
{
    QList<media::SourceKind> kinds = media::standardSourceKinds();
    kinds << media::titleSourceKind();
    kinds << media::newsGfxSourceKinds();
    kinds << media::virtualSetSourceKind() << media::commentSourceKind() << media::livePenSourceKind()
          << media::omtSourceKind() << media::ndiSourceKind() << media::youTubeSourceKind();
    return kinds;
}

QStringList installStandardSourceKinds()
{
    return media::installSourceKinds(standardSourceKinds());
}

} // namespace tolv::app
