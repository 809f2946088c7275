#pragma once
// Sample content of every quote template: one made-up local news story (the
// city council of the made-up 한빛시 debating a youth housing budget and a
// delayed rail extension) told in the form of the template. The template
// picker's thumbnails lay this sample out, so each template is previewed
// with realistic content. The people, accounts and news organisations named
// here are invented.
//
// Threads: pure function, any thread.

#include "engine/model/news/quotecard.h"

namespace tolv::news {

// Default quote settings of template t filled with the sample story; built
// anew on every call (callers cache what they render).
QuoteSettings quoteTemplateSample(QuoteTemplate t);

} // namespace tolv::news
