# Writes the layering block of docs/architecture.md from the DEPENDS lists of src/; the
# layering test fails while the page holds another.
# cmake [-DSOURCE_DIR=<repository>] -P scripts/architecture-graph.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
    get_filename_component(SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/OrvelleLayering.cmake)

orvelle_read_layering(${SOURCE_DIR}/src)
orvelle_layering_levels(levels cycle)
if(cycle)
    list(JOIN cycle ", " names)
    message(FATAL_ERROR "The lists of these parts form a cycle: ${names}")
endif()
orvelle_layering_block(block)
set(page ${SOURCE_DIR}/docs/architecture.md)
orvelle_layering_page_block(${page} held)
if(held STREQUAL "NOTFOUND")
    message(FATAL_ERROR "${page} has no line \"${layering_block_begin}\" followed by \"${layering_block_end}\"")
endif()
file(READ ${page} text)
string(REPLACE "${layering_block_begin}\n${held}${layering_block_end}"
    "${layering_block_begin}\n${block}${layering_block_end}" text "${text}")
file(WRITE ${page} "${text}")
message(STATUS "Wrote the layering block of ${page}")
