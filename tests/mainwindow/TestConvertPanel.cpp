/*
 * Drives a destination panel and a clickable picture widget directly, without a main form. The
 * panel test checks that the open-folder button stays off until a recent folder is chosen, even
 * one equal to the current destination. The picture test walks the widget's hover and press states
 * through a table of synthetic enter, leave, press and release events, counting click signals with
 * a spy.
 */
#include "mainwindow/ConvertPanel.h"
#include "mainwindow/ConvertPicture.h"

#include "support/TestPrinters.h"

#include <QComboBox>
#include <QEnterEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {
TEST(ConvertPanel, RecentFoldersFillTheListAndTheFirstBecomesTheDestination) {
    TConvertPanel panel;
    panel.ShowDestination(QStringLiteral("/home/u/Pictures/"));
    auto* open = panel.findChild<QPushButton*>(QStringLiteral("btn_openDir"));
    // Showing a destination alone leaves the open button disabled.
    EXPECT_FALSE(open->isEnabled());
    panel.SetRecentFolders({QStringLiteral("/out/a"), QStringLiteral("/out/b")});
    // Filling the recent list does not change the destination.
    EXPECT_EQ(panel.Destination(), QStringLiteral("/home/u/Pictures/"));
    EXPECT_EQ(panel.RecentFolders(), (QStringList{"/out/a", "/out/b"}));
    panel.SelectFirstRecent();
    EXPECT_EQ(panel.Destination(), QStringLiteral("/out/a"));
    EXPECT_TRUE(open->isEnabled());
    // Choosing an entry that already is the destination still runs the change handling.
    panel.findChild<QComboBox*>(QStringLiteral("Edit_Dir"))->setEditText(QString());
    panel.ShowDestination(QStringLiteral("/out/a"));
    panel.SelectFirstRecent();
    EXPECT_TRUE(open->isEnabled());
}

// One row of the picture table: a label for the trace, the event to send, where it lands, and the
// state expected afterwards.
struct PictureStep {
    const char* Name;
    QEvent::Type Event;
    QPoint At;
    TConvertPicture::TPictureState Expected;
};

TEST(ConvertPicture, ShowsHoverPressedAndNormalAndClicksOnReleaseInside) {
    TConvertPicture picture;
    picture.resize(picture.sizeHint());
    // Shown so that mapToGlobal and the synthetic events act on a real window.
    picture.show();
    QSignalSpy clicked(&picture, &TConvertPicture::Clicked);
    const QPoint inside(10, 10);
    const QPoint outside(-20, 10);
    const PictureStep steps[] = {
        {"enter", QEvent::Enter, inside, TConvertPicture::psHover},
        {"press", QEvent::MouseButtonPress, inside, TConvertPicture::psPressed},
        {"release inside", QEvent::MouseButtonRelease, inside, TConvertPicture::psHover},
        {"press again", QEvent::MouseButtonPress, inside, TConvertPicture::psPressed},
        {"release outside", QEvent::MouseButtonRelease, outside, TConvertPicture::psNormal},
        {"enter again", QEvent::Enter, inside, TConvertPicture::psHover},
        {"leave", QEvent::Leave, outside, TConvertPicture::psNormal},
    };
    EXPECT_EQ(picture.State(), TConvertPicture::psNormal);
    for (const PictureStep& step : steps) {
        SCOPED_TRACE(step.Name);
        switch (step.Event) {
        case QEvent::Enter: {
            // Local and window positions are the same point, and the global one is mapped from it.
            QEnterEvent enter(step.At, step.At, picture.mapToGlobal(step.At));
            QCoreApplication::sendEvent(&picture, &enter);
            break;
        }
        case QEvent::Leave: {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(&picture, &leave);
            break;
        }
        case QEvent::MouseButtonPress:
            QTest::mousePress(&picture, Qt::LeftButton, {}, step.At);
            break;
        // Every row not matched above is a release.
        default:
            QTest::mouseRelease(&picture, Qt::LeftButton, {}, step.At);
            break;
        }
        EXPECT_EQ(picture.State(), step.Expected);
    }
    // Of the two releases, only the one inside the widget counts as a click.
    EXPECT_EQ(clicked.count(), 1);
}
} // namespace
