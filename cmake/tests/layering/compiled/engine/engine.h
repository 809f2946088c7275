/*
 * Declares engine(), which engine.cpp defines and ui/window.cpp calls.
 */
#pragma once
int engine();
