# ww_add_test(NAME name SOURCES ... LIBS ...): one GoogleTest executable per layer.
function(ww_add_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
    target_compile_definitions(${T_NAME} PRIVATE
        WW_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
        WW_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
    gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60)
endfunction()
