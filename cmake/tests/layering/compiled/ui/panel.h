/*
 * Defines panel() inline, so several sources can include it without clashing.
 */
#pragma once
inline int panel() { return 2; }
