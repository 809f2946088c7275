#include "titles/title.hpp"
