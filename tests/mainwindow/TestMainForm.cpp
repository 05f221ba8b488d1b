#include "mainwindow/UnitMainForm.h"

#include "support/TempHome.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {
TEST(MainForm, OpensWithTheProgramTitleAndCloses) {
    TTempHome home;
    auto* form = new TMainForm;
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Orvelle Photo Watermark"));
    QPointer<TMainForm> guard(form);
    EXPECT_TRUE(form->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}
} // namespace
