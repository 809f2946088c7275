#include "media/source.h"
// #include "news/card.h" is a comment, not an include
/*
#include "news/card.h"
*/
const char* kNote = R"(
#include "news/card.h"
)";
