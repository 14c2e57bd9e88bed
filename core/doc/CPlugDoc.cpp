/*
 * Supplies the run-time class data for creating CPlugDoc dynamically.
 */
#include "core/doc/CPlugDoc.h"

IMPLEMENT_DYNCREATE(CPlugDoc, COMPSDoc)
