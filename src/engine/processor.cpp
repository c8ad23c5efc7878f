#include "engine/processor.h"

// The C library's view of the processor. Its header is written for C and GCC's C++: clang's C++
// knows no _Bool, so it is spelt bool while the header is read.
#if defined(__clang__)
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool
#else
#include <sys/platform/x86.h>
#endif

namespace paramcurve {

bool ProcessorHasFma() {
  return CPU_FEATURE_ACTIVE(FMA) && CPU_FEATURE_ACTIVE(AVX2);
}

}  // namespace paramcurve
