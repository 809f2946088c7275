#include "comments/youtube/youtubewindows.h"
