// TAVRO_ROW_CLONES: marks a row loop for an AVX2 clone picked at load time where the toolchain can.
#pragma once

// GCC's function clones are dispatched through ifunc, which only ELF targets have; elsewhere
// (Windows) the row loops are built once for the baseline processor. Under ThreadSanitizer the
// resolvers would be instrumented and run during relocation, before its runtime starts.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__ELF__) && \
    !defined(__SANITIZE_THREAD__)
#define TAVRO_ROW_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TAVRO_ROW_CLONES
#endif
