# Makes the man page and the bash completion of orvelle-cli from its own --help, so that
# neither can disagree with the program.
#   cmake -DCLI=<orvelle-cli> -DSOURCE_DIR=<packaging> -DOUTPUT_DIR=<dir> -DVERSION=<x.y.z>
#         -P HelpPages.cmake
execute_process(COMMAND ${CLI} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CLI} --help failed: ${status}")
endif()

# Every long option, and those whose value is a file (shown as "<...FILE...>").
string(REGEX MATCHALL "--[a-z0-9][a-z0-9-]*" options "${help}")
list(REMOVE_DUPLICATES options)
string(REGEX MATCHALL "--[a-z0-9][a-z0-9-]* <[^>]*FILE[^>]*>" valued "${help}")
list(TRANSFORM valued REPLACE " <.*" "")
if(NOT valued)
    message(FATAL_ERROR "no option of ${CLI} --help takes a FILE")
endif()
list(JOIN options " " OPTIONS)
list(JOIN valued "|" VALUE_CASE)
set(VALUE_CASE "        ${VALUE_CASE}")
configure_file(${SOURCE_DIR}/orvelle-cli.bash.in ${OUTPUT_DIR}/orvelle-cli @ONLY)

find_program(HELP2MAN help2man REQUIRED)
execute_process(
    COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=1
        "--name=watermark, resize, correct, rename and convert batches of photographs"
        --include=${SOURCE_DIR}/orvelle-cli.h2m --output=${OUTPUT_DIR}/orvelle-cli.1 ${CLI}
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "help2man failed: ${status}")
endif()
