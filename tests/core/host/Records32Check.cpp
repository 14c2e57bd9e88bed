// Compiled with -m32 only: the host records must have their published 32-bit
// sizes and offsets, which SeqRecords.h asserts when __i386__ is defined.
#include "core/host/SeqInterfaces.h"

#if !defined(__i386__)
#error "this check is meant for a 32-bit compile"
#endif

static_assert(sizeof(void*) == 4);
static_assert(sizeof(SEQEVENT) == 64 && sizeof(SEQBLOCK) == 48 && sizeof(SEQTRACK) == 36);

int main() { return 0; }
