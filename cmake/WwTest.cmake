# SPDX-License-Identifier: GPL-3.0-or-later
# ww_add_test(NAME name SOURCES ... LIBS ...): one GoogleTest executable per layer.
function(ww_add_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
    ww_precompile(${T_NAME} GTEST)
    target_compile_definitions(${T_NAME} PRIVATE
        WW_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
        WW_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
    gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60)
endfunction()

# ww_add_qt_test(NAME name SOURCES ... LIBS ...): one Qt Test executable per layer, run on the
# offscreen platform so that it needs no display.
function(ww_add_qt_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    set_target_properties(${T_NAME} PROPERTIES AUTOMOC ON)
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} Qt6::Test)
    ww_precompile(${T_NAME} QTEST)
    target_compile_definitions(${T_NAME} PRIVATE
        WW_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
        WW_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    # A whole layer in one process outlasts any single GoogleTest case: ctest starts it first so
    # that the short cases fill the other cores meanwhile.
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" COST 100)
endfunction()
