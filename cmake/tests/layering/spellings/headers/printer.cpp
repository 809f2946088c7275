/*
 * Includes QPrinter by its module path, in quotes instead of angle brackets.
 */
#include "QtPrintSupport/QPrinter"

int printer() { return qprinter(); }
