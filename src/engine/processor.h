// What the processor offers the evaluators: the fused multiply-add with AVX2 (whose four 64-bit
// lanes the column checks run in).
#pragma once

namespace paramcurve {

// Asks the C library, which reads what the loader already learnt of the processor, where the
// compiler's own query runs cpuid again and costs a measurable part of a whole command. The
// evaluators ask once, on first use (evaluate_ops.h).
bool ProcessorHasFma();

}  // namespace paramcurve
