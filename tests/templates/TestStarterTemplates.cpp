#include "templates/StarterTemplates.h"
#include "templates/TemplateFile.h"
#include "templates/TemplateManager.h"
#include "templates/TemplateThumb.h"

#include "support/TempHome.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {
// The share of pixels of a thumbnail that differ from white by more than JPEG noise.
double MarkedShare(const QImage& thumb) {
    int marked = 0;
    for (int y = 0; y < thumb.height(); ++y) {
        for (int x = 0; x < thumb.width(); ++x) {
            const QRgb p = thumb.pixel(x, y);
            marked += qRed(p) + qGreen(p) + qBlue(p) < 3 * 255 - 60;
        }
    }
    return double(marked) / (thumb.width() * thumb.height());
}

// Every starter reads back as a template of its kind, and each thumbnail shows its watermark.
TEST(StarterTemplates, ReadBackAndDrawTheirWatermarks) {
    TTempHome home;
    const QString folder = home.path() + QStringLiteral("/templates/");
    QDir().mkpath(folder);
    ASSERT_TRUE(WriteStarterTemplates(folder).ok());
    const QStringList names = StarterTemplateNames();
    ASSERT_EQ(names.size(), 4);

    const struct {
        bool Text;
        bool Image;
        TWrapMode Mode;
    } kinds[] = {{true, false, wmManual},
                 {true, false, wmTile},
                 {true, false, wmManual},
                 {false, true, wmManual}};
    for (qsizetype i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        const auto file = ReadTemplateFile(folder + names[i] + QStringLiteral(".xml"));
        ASSERT_TRUE(file.ok()) << file.error().toStdString();
        ASSERT_TRUE(file.ok() && file.value().has_value());
        EXPECT_EQ(file.value()->TwmInfo.has_value(), kinds[i].Text);
        EXPECT_EQ(file.value()->IwmInfo.has_value(), kinds[i].Image);
        const TWrapMode mode =
            kinds[i].Text ? file.value()->TwmInfo->Mode : file.value()->IwmInfo->Mode;
        EXPECT_EQ(mode, kinds[i].Mode);
        if (kinds[i].Image) {
            EXPECT_FALSE(QImage(file.value()->IwmInfo->ImageFileName).isNull());
        }
    }

    // The thumbnails are rendered as the folder is loaded, on a white background.
    TKoTemplateManager store;
    ASSERT_TRUE(store.Initialize(folder, home.path() + QStringLiteral("/none.jpg")).ok());
    store.LoadTemplate();
    EXPECT_TRUE(store.LoadErrors().isEmpty());
    ASSERT_EQ(store.GetTemplateThumbs().size(), names.size());
    for (const QString& thumb : store.GetTemplateThumbs()) {
        SCOPED_TRACE(thumb.toStdString());
        EXPECT_GT(MarkedShare(QImage(thumb)), 0.001);
    }
}

// On a thumbnail the starters' wildcards read as the values of a photograph taken today, and
// every line of text is at least a fourteenth of the thumbnail high.
TEST(StarterTemplates, ThumbnailsShowSampleValuesAtAReadableSize) {
    TTempHome home;
    const QString folder = home.path() + QStringLiteral("/templates/");
    QDir().mkpath(folder);
    ASSERT_TRUE(WriteStarterTemplates(folder).ok());
    const QSize thumb(300, 300);
    const QString year = QString::number(QDate::currentDate().year());
    for (const QString& name : StarterTemplateNames()) {
        SCOPED_TRACE(name.toStdString());
        const auto file = ReadTemplateFile(folder + name + QStringLiteral(".xml"));
        ASSERT_TRUE(file.ok() && file.value().has_value());
        if (!file.value()->TwmInfo)
            continue;
        const TWatermarkInfo shown = ThumbnailSettings(*file.value(), thumb, QString());
        const QStringList lines = shown.TwmInfo->TextInfo.Text;
        EXPECT_FALSE(lines.join(QString()).contains(QLatin1Char('{')))
            << lines.join(' ').toStdString();
        if (file.value()->TwmInfo->TextInfo.Text.join(QString()).contains(QStringLiteral("Year"))) {
            EXPECT_TRUE(lines.join(QString()).contains(year));
        }

        TKoOutputWatermark layers;
        layers.CreateWatermarkLayers(shown, QImage());
        const TKoLayerManager placed = layers.PlaceLayers(thumb, QPointF(0, 0), 0);
        const TKoLayer* text = placed.LayerObjectAt(layers.TextLayerIndex())->Layer();
        EXPECT_GE(text->DrawnHeight() / lines.size(), 300.0 / 14 - 0.5);
    }
}

TEST(StarterTemplates, TheMarkIsRoundOnATransparentGround) {
    const QImage mark = StarterMark();
    ASSERT_FALSE(mark.isNull());
    EXPECT_EQ(qAlpha(mark.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(mark.pixel(mark.width() / 2, mark.height() / 2)), 255);
}

// Only a folder made by Initialize is reported as new: starters go into it once.
TEST(StarterTemplates, InitializeTellsAFolderItMade) {
    TTempHome home;
    const QString folder = home.path() + QStringLiteral("/templates/");
    TKoTemplateManager first;
    ASSERT_TRUE(first.Initialize(folder).ok());
    EXPECT_TRUE(first.FolderCreated());
    TKoTemplateManager second;
    ASSERT_TRUE(second.Initialize(folder).ok());
    EXPECT_FALSE(second.FolderCreated());
}
} // namespace
