#include "core/doc/CPersistDoc.h"

IMPLEMENT_DYNCREATE(CPersistDoc, CPlugDoc)

CPersistDoc::CPersistDoc() = default;

DWORD CPersistDoc::GetSaveSize() { return 0; }

void CPersistDoc::GetPluginClassID(CLSID* /*clsid*/) {}
