/*
 * Includes qaction.h under two spellings, bare and by module folder.
 */
#include <qaction.h>
#include <QtGui/qaction.h>

int action() { return qaction(); }
