/*
 * Writes values beyond each field's range into the correction page, the border panel, the format
 * panel's GIF frame box and the text-watermark tab, then reads them back and expects each to be
 * held at its bound. BeyondEachBound builds the inputs from each field's TRange, so the tests
 * follow the record's bounds and hold no fixed numbers. The text-box test inserts text at a chosen
 * caret and checks three things: what the box keeps, the lines the tab gathers, and that one
 * Changed signal fires per edit.
 */
#include "engine/ui/CorrectionPage.h"
#include "engine/ui/FormatPanel.h"
#include "geometry/ui/BorderPanel.h"
#include "watermark/ui/TextWatermarkTab.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// The window's panels cannot hold a value beyond its field's range: what is written into
// them is held to the range, whose bounds they take from the field's record.
namespace {
// Gives one value below Min and one above Max, each paired with the bound it must be held to, and
// each more than a whole span away from the range. For Min 0 and Max 100 the span is 100, so the
// pairs are (-101, 0) and (201, 100).
std::vector<std::pair<int, int>> BeyondEachBound(const TRange<int>& range) {
    const int span = range.Max - range.Min;
    return {{range.Min - span - 1, range.Min}, {range.Max + span + 1, range.Max}};
}

TEST(PanelLimits, CorrectionSlidersHoldTheirRange) {
    TCorrectionPage page;
    for (const auto& [beyond, bound] : BeyondEachBound(TCorrectionInfo::SliderRange)) {
        // Only the first four fields take the value beyond the range; the fifth stays 0 and is not
        // checked.
        page.SetPanel({beyond, beyond, beyond, beyond, 0});
        const TCorrectionPanel held = page.Panel();
        EXPECT_EQ(held.Brightness, bound) << beyond;
        EXPECT_EQ(held.Contrast, bound) << beyond;
        EXPECT_EQ(held.Saturation, bound) << beyond;
        EXPECT_EQ(held.Blur, bound) << beyond;
    }
}

TEST(PanelLimits, BorderBoxesHoldTheRangeOfTheirUnit) {
    // Pixel and byPersent borders have ranges of their own, so each unit is tried with the bounds
    // SideRange gives for it.
    for (const TBorderMode unit : {byPixel, byPersent}) {
        SCOPED_TRACE(unit);
        for (const auto& [beyond, bound] : BeyondEachBound(TBorderInfo::SideRange(unit))) {
            TBorderPanel panel;
            TBorderInfo sides{beyond, beyond, beyond, beyond, clBlack, unit, true, true};
            panel.SetBorderInfo(sides);
            const TBorderInfo held = panel.GatherBorderInfo();
            EXPECT_EQ(held.Left, bound) << beyond;
            EXPECT_EQ(held.Right, bound) << beyond;
            EXPECT_EQ(held.Top, bound) << beyond;
            EXPECT_EQ(held.Bottom, bound) << beyond;
        }
    }
}

TEST(PanelLimits, GifFrameBoxHoldsItsRange) {
    for (const auto& [beyond, bound] : BeyondEachBound(TFormatPanelValues::GifFrameRange)) {
        TFormatPanel panel;
        TFormatPanelValues values;
        values.GifAnimated = true;
        // The frame travels as text, so the held bound is compared as text too.
        values.GifFrame = QString::number(beyond);
        panel.SetValues(values);
        EXPECT_EQ(panel.Values().GifFrame, QString::number(bound)) << beyond;
    }
}
// The text box takes no more than a watermark's text holds: of an edit that would pass the
// bounds, what fits is kept where it was put, and the box says what the bounds are.
TEST(PanelLimits, TheTextBoxKeepsTheTextWithinItsBounds) {
    constexpr int Lines = TTextInfo::LineCountRange.Max;
    constexpr int Characters = TTextInfo::CharacterCountRange.Max;
    const QString full(Characters, QLatin1Char('w'));
    // Ten lines over the bound, each a single x; the expected text keeps the first Lines of them.
    const QString manyLines = QStringList(Lines + 10, QStringLiteral("x")).join(QLatin1Char('\n'));
    // Before is the box's text and Caret where Typed goes in; After is what the box must hold. In
    // the middle paste, "ab" leaves room for Characters - 2 more, so only that many w's go in and
    // the b stays last.
    const struct {
        const char* Name;
        QString Before;
        int Caret;
        QString Typed;
        QString After;
    } cases[] = {
        {"a paste beyond the characters", QString(), 0, full + QStringLiteral("yz"), full},
        {"a key at the bound", full, 10, QStringLiteral("y"), full},
        {"a paste in the middle", QStringLiteral("ab"), 1, full,
         QStringLiteral("a") + full.left(Characters - 2) + QStringLiteral("b")},
        {"a paste beyond the lines", QString(), 0, manyLines,
         QStringList(Lines, QStringLiteral("x")).join(QLatin1Char('\n'))},
        {"an edit within the bounds", QStringLiteral("ab"), 2, QStringLiteral("\ncd"),
         QStringLiteral("ab\ncd")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTextWatermarkTab tab;
        auto* box = tab.findChild<QPlainTextEdit*>(QStringLiteral("edt_twmText"));
        ASSERT_NE(box, nullptr);
        box->setPlainText(c.Before);
        QTextCursor caret = box->textCursor();
        caret.setPosition(c.Caret);
        box->setTextCursor(caret);
        // The spy starts after Before is placed, so it counts only the insert, and one signal is
        // expected even when the insert is cut.
        const QSignalSpy changed(&tab, &TTextWatermarkTab::Changed);
        box->insertPlainText(c.Typed);
        EXPECT_EQ(box->toPlainText(), c.After);
        // The tab stores one string per line, hence the split on newlines.
        EXPECT_EQ(tab.GatherTextInfo().Text, c.After.split(QLatin1Char('\n')));
        EXPECT_EQ(changed.count(), 1);
    }
    TTextWatermarkTab tab;
    auto* bounds = tab.findChild<QLabel*>(QStringLiteral("lbl_twmTextLimit"));
    ASSERT_NE(bounds, nullptr);
    EXPECT_EQ(bounds->text(),
              QStringLiteral("At most %1 lines and %2 characters").arg(Lines).arg(Characters));
}
} // namespace
