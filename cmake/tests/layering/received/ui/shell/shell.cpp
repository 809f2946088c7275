/*
 * Defines the shell() that its header declares, returning the constant 1.
 */
#include "ui/shell/shell.h"
int shell() { return 1; }
