# Benchmarks of the signs report on a plan of 20,000 references of 500 signs: the grouping
# (and the plain one-by-one comparison beside it) and the whole command.
# Run: bench_report (from the build folder: bench/bench_report).
find_package(benchmark QUIET)
if(benchmark_FOUND AND TARGET tavrix_core AND TARGET Tavrix AND TARGET TavrixEN)
  add_executable(bench_report ${CMAKE_CURRENT_SOURCE_DIR}/report_bench.cpp)
  target_link_libraries(bench_report PRIVATE tavrix_core benchmark::benchmark)
  target_include_directories(bench_report PRIVATE ${CMAKE_SOURCE_DIR}/tests/report)
  target_compile_definitions(bench_report PRIVATE TAVRIX_INSTALL_DIR="${TAVRIX_INSTALL_DIR}")
  add_dependencies(bench_report Tavrix TavrixEN)
endif()
