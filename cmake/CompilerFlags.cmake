# Warnings, and the same IEEE single-precision results from every compiler: the elevator's
# figures are exact float sums, so each operation must be rounded to float as written, with no
# fused multiply-add, no wider intermediate and no reordering.
if(MSVC)
  # /fp:precise rounds as written and, from Visual Studio 2022 on, forms no contractions.
  add_compile_options(/W4 /fp:precise /utf-8)
else()
  # GCC and Clang: no contraction into fused multiply-add (Clang's default forms them within an
  # expression, and every FMA-capable target, ARM64 included, would use them). Neither compiler
  # reorders float arithmetic without -ffast-math.
  add_compile_options(-Wall -Wextra -ffp-contract=off)
  # 32-bit x86 computes on the x87 stack in extended precision by default; SSE2 rounds each
  # operation to float. 64-bit x86 uses SSE2 already. WebAssembly (whose toolchain names its
  # processor x86 too) rounds each float operation by definition and has no SSE flags.
  if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND NOT EMSCRIPTEN AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86|X86|AMD64|x86_64)$")
    add_compile_options(-msse2 -mfpmath=sse)
  endif()
endif()

# WebAssembly: Emscripten leaves exceptions out unless asked at compile and at link, and then
# the first throw aborts; memory grows as the tower and the runs need it.
if(EMSCRIPTEN)
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
endif()

# Windows headers: the lean set, and no min and max macros over std::min and std::max.
if(WIN32)
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX)
endif()
