#include <media/source.h>
#include <QtCore/QString>
#include <news/card.h>
