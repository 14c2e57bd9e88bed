/*
 * Lets archives store and recreate a CTbDockState, under schema number 0.
 */
#include "framework/frame/CTbDockState.h"

IMPLEMENT_SERIAL(CTbDockState, CDockState, 0)
