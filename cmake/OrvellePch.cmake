# Precompiled headers: most of a file's compile time is spent parsing Qt and libvips.
# orvelle_pch(<target> [VIPS] [WIDGETS] [GTEST]) gives the target one header of what its
# files include most; each part only where the target already links that library.
option(ORVELLE_PCH "Precompile the Qt, libvips and GoogleTest headers" ON)

function(orvelle_pch target)
    if(NOT ORVELLE_PCH)
        return()
    endif()
    cmake_parse_arguments(ARG "VIPS;WIDGETS;GTEST" "" "" ${ARGN})
    set(headers
        <QByteArray> <QFileInfo> <QImage> <QList> <QObject> <QSize> <QString> <QStringList>
        <algorithm> <functional> <memory> <optional> <string> <vector>)
    if(ARG_VIPS)
        list(APPEND headers <vips/vips8>)
    endif()
    if(ARG_WIDGETS)
        list(APPEND headers <QWidget> <QLabel> <QPushButton> <QLayout>)
    endif()
    if(ARG_GTEST)
        list(APPEND headers <gtest/gtest.h>)
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
