#include <gtest/gtest.h>

#ifdef ORVELLE_TEST_IMAGING
#include "imageio/ImagingInit.h"
#else
#include <vips/vips8>
#endif

#ifdef ORVELLE_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

namespace {
bool StartImaging(const char* argv0) {
#ifdef ORVELLE_TEST_IMAGING
    return InitImaging(argv0);
#else
    if (VIPS_INIT(argv0) != 0)
        return false;
    // As in the programs: a file read again after it changed is read, not taken from a cache.
    vips_cache_set_max(0);
    return true;
#endif
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    if (!StartImaging(argv[0]))
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
