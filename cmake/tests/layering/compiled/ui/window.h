/*
 * Defines window() inline, so several sources can include it without clashing.
 */
#pragma once
inline int window() { return 1; }
