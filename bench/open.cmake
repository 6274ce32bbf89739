# Benchmark of opening and saving generated drawings of about 13 MB and 55 MB: time and
# peak memory, side by side with libdime reading the same files where libdime-dev is
# installed (the comparison is left out elsewhere).
# Run: bench_open (from the build folder: bench/bench_open).
find_package(benchmark QUIET)
if(benchmark_FOUND AND TARGET zcapi)
  add_executable(bench_open ${CMAKE_CURRENT_SOURCE_DIR}/open_bench.cpp)
  target_link_libraries(bench_open PRIVATE zcapi platform hostdxf benchmark::benchmark)
  find_path(DIME_INCLUDE_DIR dime/Model.h)
  find_library(DIME_LIBRARY dime)
  if(DIME_INCLUDE_DIR AND DIME_LIBRARY)
    target_compile_definitions(bench_open PRIVATE TAVRIX_HAVE_LIBDIME)
    target_include_directories(bench_open SYSTEM PRIVATE ${DIME_INCLUDE_DIR})
    target_link_libraries(bench_open PRIVATE ${DIME_LIBRARY})
  else()
    message(STATUS "libdime not found: bench_open runs without the libdime comparison")
  endif()
endif()
