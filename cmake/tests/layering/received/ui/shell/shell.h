/*
 * Declares shell() for callers; the body is in shell.cpp.
 */
#pragma once
int shell();
