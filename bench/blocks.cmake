# Benchmark of opening and saving drawings with 5,000 to 40,000 nested block definitions.
# Run: bench_blocks (from the build folder: bench/bench_blocks).
find_package(benchmark QUIET)
if(benchmark_FOUND AND TARGET zcapi)
  add_executable(bench_blocks ${CMAKE_CURRENT_SOURCE_DIR}/blocks_bench.cpp)
  target_link_libraries(bench_blocks PRIVATE zcapi platform benchmark::benchmark)
endif()
