# Benchmarks of the library browser: the filter over 20,000 signs against 20,000 aliases
# (indexed and scanning), and the find over a library of 20,000 signs in 2,000 folders
# beside `find -iname` on the same tree; the library tree and the first page of thumbnails.
# Run: bench_library (from the build folder: bench/bench_library).
find_package(benchmark QUIET)
if(benchmark_FOUND AND TARGET tavrix_core)
  add_executable(bench_library ${CMAKE_CURRENT_SOURCE_DIR}/library_bench.cpp)
  target_link_libraries(bench_library PRIVATE tavrix_core benchmark::benchmark)
  target_compile_definitions(bench_library PRIVATE TAVRIX_INSTALL_DIR="${TAVRIX_INSTALL_DIR}")
endif()
