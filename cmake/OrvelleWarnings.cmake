# Project-wide compiler flags: warnings, optional -Werror and sanitizers.
add_compile_options(-Wall -Wextra)
if(ORVELLE_WERROR)
    add_compile_options(-Werror)
endif()
if(ORVELLE_SANITIZE)
    # GCC's flow analysis sees through the instrumentation badly and warns of uninitialised
    # variants and optionals that are set; the normal build keeps that warning.
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
        -Wno-maybe-uninitialized)
    add_link_options(-fsanitize=address,undefined)
endif()
if(ORVELLE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "ORVELLE_FUZZ needs clang and its libFuzzer runtime: run tools/fuzz.sh")
    endif()
    # Coverage for libFuzzer in every library; the fuzzer's own main links into its targets only.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
# GLib headers (pulled in by libvips) use "signals" as an identifier.
add_compile_definitions(QT_NO_KEYWORDS)
