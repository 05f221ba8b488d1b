# `make package`: a Debian package of what `cmake --install` puts into /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvelle)
set(CPACK_PACKAGE_VENDOR "The Orvelle developers")
set(CPACK_PACKAGE_CONTACT "The Orvelle developers <support@orvelle.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Watermark, resize, correct, rename and convert batches of photographs")
set(CPACK_PACKAGE_DESCRIPTION
    "Orvelle Photo Watermark processes a whole batch of photographs in one pass: text and image
watermarks, resizing, colour corrections, borders, renaming by wildcards and conversion to
JPEG, BMP, PNG, PDF, TGA, TIFF, GIF or PSD. orvelle-cli is the same engine without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://orvelle.example.org/)
# Libraries the programs link are found by dpkg-shlibdeps; what they open at run time is named
# here: Qt's platform plugins (the window, and offscreen for orvelle-cli), and the fonts of
# the default watermark text.
find_program(ORVELLE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ORVELLE_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "qt6-qpa-plugins, fonts-liberation, libqt6widgets6, libqt6gui6, libqt6core6, libqt6xml6, libqt6network6, libvips42, libmagick++-6.q16-8, libexiv2-27, libraw20, libtiff6, libqpdf29, libgif7")
endif()
include(CPack)
