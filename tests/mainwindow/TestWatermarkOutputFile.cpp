#include "WatermarkWindow.h"

#include "engine/ui/FormatController.h"
#include "watermark/ui/ImageWatermarkTab.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTransform>

#include <cmath>

namespace {
const QColor Grey(128, 128, 128);
constexpr QSize LogoSize(200, 100);
// A preview pixel of difference is allowed for rounding, and half of one more for the
// anti-aliased edges.
constexpr double NearPreviewPixels = 1.5;
constexpr int ColourNear = 4;

QString SavePng(const QString& path, QSize size, QColor colour) {
    QDir().mkpath(QFileInfo(path).path());
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    EXPECT_TRUE(picture.save(path));
    return path;
}

// How much of the red mark a pixel over the grey picture shows: 255 where it is fully red.
int Redness(QRgb pixel) {
    return qRed(pixel) - std::max(qGreen(pixel), qBlue(pixel));
}

int Blueness(QRgb pixel) {
    return qBlue(pixel) - std::max(qRed(pixel), qGreen(pixel));
}

// The pixels at least `least` strong in a colour, within a part of the picture.
QRectF InkBounds(const QImage& picture, const QRect& within, int least, int (*strength)(QRgb)) {
    QRect bounds;
    const QRect part = within & picture.rect();
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            if (strength(picture.pixel(x, y)) >= least)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The pixels of the red mark at least half covered (at its opacity).
QRectF MarkBounds(const QImage& picture, int opacity, const QRect& within) {
    return InkBounds(picture, within, 255 * opacity / 200, Redness);
}

// The grey picture under the red mark at the given opacity.
QColor MarkColour(int opacity) {
    const double o = opacity / 100.0;
    return QColor::fromRgbF(float((Grey.redF() * (1 - o) + o)), float(Grey.greenF() * (1 - o)),
                            float(Grey.blueF() * (1 - o)));
}

void ExpectBoxesNear(const QRectF& file, const QRectF& expected, double scale) {
    const double near = NearPreviewPixels * scale;
    EXPECT_NEAR(file.left(), expected.left(), near);
    EXPECT_NEAR(file.top(), expected.top(), near);
    EXPECT_NEAR(file.right(), expected.right(), near);
    EXPECT_NEAR(file.bottom(), expected.bottom(), near);
}

void ExpectColourNear(QRgb pixel, const QColor& expected) {
    EXPECT_NEAR(qRed(pixel), expected.red(), ColourNear);
    EXPECT_NEAR(qGreen(pixel), expected.green(), ColourNear);
    EXPECT_NEAR(qBlue(pixel), expected.blue(), ColourNear);
}

enum TEdit { edNone, edDrag, edResize };

struct FileCase {
    const char* Name;
    const char* Anchor; // empty: tiled
    int Rotate;
    int Opacity;
    TEdit Edit;
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.Name;
}

// A grey photograph larger than the preview, with a red picture as the image watermark and
// the text watermark made small and kept out of the picture's way: the red box the converted
// file shows is the image layer's box on the preview, scaled from the preview to the file.
class WatermarkOutputFile : public WatermarkWindow {
protected:
    WatermarkOutputFile() {
        PhotoSize = {2000, 1500};
        Photo = [this](const QString& folder) {
            return SavePng(folder + QStringLiteral("/a.png"), PhotoSize, Grey);
        };
    }

    void SwitchOnImage() {
        const QString logo = SavePng(Home.path() + QStringLiteral("/logo.png"), LogoSize, Qt::red);
        Form->WatermarkPanel().ImagePage()->SetChooser([logo] { return logo; });
        Form->WatermarkPanel().setCurrentIndex(TWatermarkPanel::ImageTab);
        Control<QCheckBox>("cb_iwmAddImage")->click();
        Settle();
        ASSERT_NE(ImageLayer(), nullptr);
    }

    // The text at a few percent of the area, in the corner given.
    void SwitchOnSmallText(const char* anchor) {
        SwitchOnText();
        const TKoLayer* text = Current();
        const QPointF corner = text->Tracker().NodePoint(*text, tnSE);
        Drag(corner, text->Tracker().NodePoint(*text, tnNW) + QPointF(8, 8));
        Control<QAbstractButton>(anchor)->click();
        Settle();
    }

    const TKoLayer* ImageLayer() const {
        const TKoLayerManager& layers = Form->Preview().Layers();
        for (int i = 0; i < layers.Count(); ++i) {
            if (layers.LayerObjectAt(i)->LayerType() == ltImage)
                return layers.LayerObjectAt(i)->Layer();
        }
        return nullptr;
    }

    // Opens the image tab's layer for the mouse: a click on the tab makes it current.
    void OpenImageTab() {
        Form->WatermarkPanel().setCurrentIndex(TWatermarkPanel::ImageTab);
        Settle();
    }

    // The box the image layer covers on the preview, turned, in the file's pixels.
    QRectF PreviewBoxInFile(const QImage& file) const {
        const TKoLayer* layer = ImageLayer();
        const QRectF picture = View->PictureRect();
        QTransform turn;
        turn.translate(layer->Axis().x(), layer->Axis().y());
        turn.rotate(layer->Rotate());
        turn.translate(-layer->Axis().x(), -layer->Axis().y());
        const QRectF box =
            turn.mapRect(QRectF(layer->X(), layer->Y(), layer->Width(), layer->Height()));
        const double scale = file.width() / picture.width();
        return QRectF((box.topLeft() - picture.topLeft()) * scale, box.size() * scale);
    }

    double FileScale(const QImage& file) const {
        return file.width() / View->PictureRect().width();
    }

    // Converts the selected image to PNG through the window and reads the written file.
    QImage ConvertSelected() {
        Form->FormatPage().ChooseFormat(ifPng);
        const QString out = Home.path() + QStringLiteral("/out");
        QDir().mkpath(out);
        Control<QComboBox>("Edit_Dir")->setEditText(out);
        TModalAnswerer answerer({PressNamed("btn_no")});
        Form->ConvertClick();
        EXPECT_TRUE(WaitFor([&] { return !Form->Converting(); }, 60000));
        EXPECT_TRUE(WaitFor([&] { return answerer.Done(); }));
        return QImage(out + QStringLiteral("/a.png")).convertToFormat(QImage::Format_RGB32);
    }
};

class PreviewBoxIsTheFileBox : public WatermarkOutputFile,
                               public testing::WithParamInterface<FileCase> {};

TEST_P(PreviewBoxIsTheFileBox, AfterPlacingOrEditing) {
    const FileCase& c = GetParam();
    const bool tiled = *c.Anchor == '\0';
    const bool topRow = !tiled && QByteArray(c.Anchor).contains("Top");
    SwitchOnSmallText(topRow || tiled ? "btn_twmBottomRight" : "btn_twmTopLeft");
    SwitchOnImage();
    if (tiled) {
        Control<QComboBox>("cbb_iwmWrapMode")->setCurrentIndex(1);
        Control<QSpinBox>("edt_iwmGap")->setValue(100);
    } else {
        Control<QAbstractButton>(c.Anchor)->click();
        Control<QSpinBox>("edt_iwmAlignX")
            ->setValue(QByteArray(c.Anchor).contains("Right") ? -4 : 4);
        Control<QSpinBox>("edt_iwmAlignY")
            ->setValue(QByteArray(c.Anchor).contains("Bottom") ? -3 : 3);
    }
    Control<QSpinBox>("edt_iwmRotate")->setValue(c.Rotate);
    Control<QSpinBox>("edt_iwmOpactiy")->setValue(c.Opacity);
    Settle();
    OpenImageTab();
    const TKoLayer* layer = ImageLayer();
    const QRectF placed(layer->X(), layer->Y(), layer->Width(), layer->Height());
    if (c.Edit == edDrag)
        Drag(layer->Axis(), layer->Axis() + QPointF(37, 23));
    if (c.Edit == edResize) {
        const QPointF corner = layer->Tracker().NodePoint(*layer, tnSE);
        Drag(corner, corner + QPointF(41, 17));
    }
    layer = ImageLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(QRectF(layer->X(), layer->Y(), layer->Width(), layer->Height()) != placed,
              c.Edit != edNone);
    const QImage file = ConvertSelected();
    ASSERT_EQ(file.size(), PhotoSize);
    const double scale = FileScale(file);
    if (tiled) {
        // The first tile at the picture's corner, the next one a cell further.
        const QSizeF tile = QSizeF(layer->UnitWidth(), layer->UnitHeight()) * scale;
        const QRectF first = MarkBounds(
            file, c.Opacity, QRect(0, 0, int(tile.width() * 1.5), int(tile.height() * 1.5)));
        ExpectBoxesNear(first, QRectF(QPointF(0, 0), tile), scale);
        const QRectF second = MarkBounds(
            file, c.Opacity,
            QRect(int(tile.width() * 1.5), 0, int(tile.width() * 2), int(tile.height())));
        EXPECT_NEAR(second.left(), 2 * tile.width(), 2 * NearPreviewPixels * scale);
        ExpectColourNear(file.pixel(first.center().toPoint()), MarkColour(c.Opacity));
        return;
    }
    const QRectF expected = PreviewBoxInFile(file);
    const QRectF found = MarkBounds(file, c.Opacity, file.rect());
    ExpectBoxesNear(found, expected, scale);
    ExpectColourNear(file.pixel(found.center().toPoint()), MarkColour(c.Opacity));
}

INSTANTIATE_TEST_SUITE_P(
    Placement, PreviewBoxIsTheFileBox,
    testing::Values(FileCase{"TopLeft", "btn_iwmTopLeft", 0, 100, edNone},
                    FileCase{"TopCenter", "btn_iwmTopCenter", 0, 100, edNone},
                    FileCase{"TopRight", "btn_iwmTopRight", 0, 100, edNone},
                    FileCase{"CenterLeft", "btn_iwmCenterLeft", 0, 100, edNone},
                    FileCase{"Center", "btn_iwmCenter", 0, 100, edNone},
                    FileCase{"CenterRight", "btn_iwmCenterRight", 0, 100, edNone},
                    FileCase{"BottomLeft", "btn_iwmBottomLeft", 0, 100, edNone},
                    FileCase{"BottomCenter", "btn_iwmBottomCenter", 0, 100, edNone},
                    FileCase{"BottomRight", "btn_iwmBottomRight", 0, 100, edNone},
                    FileCase{"TurnedAndTranslucent", "btn_iwmCenter", 30, 60, edNone},
                    FileCase{"Tile", "", 0, 70, edNone},
                    FileCase{"Dragged", "btn_iwmCenter", 0, 100, edDrag},
                    FileCase{"ResizedByItsCorner", "btn_iwmCenter", 0, 100, edResize},
                    FileCase{"TurnedThenDragged", "btn_iwmCenterLeft", 15, 100, edDrag}),
    [](const testing::TestParamInfo<FileCase>& info) { return info.param.Name; });
} // namespace

namespace {
// A landscape photograph fitted into a wide canvas with the Center rule leaves blank margins
// left and right; turned a quarter they lie above and below, and both the preview and the
// file put the watermark on the corner of the picture, not of the canvas.
TEST_F(WatermarkOutputFile, TurnedPictureInACentredCanvasUsesTheExchangedMargins) {
    Control<QCheckBox>("cb_originalSize")->setChecked(false);
    Control<QCheckBox>("cb_resizeDocumentSwitch")->setChecked(false);
    auto* rule = Control<QComboBox>("cbb_resizeDocumentRule");
    rule->setCurrentIndex(rule->findText(QStringLiteral("Center")));
    Control<QDoubleSpinBox>("edt_resizeDocumentWidth")->setValue(1000);
    Control<QDoubleSpinBox>("edt_resizeDocumentHeight")->setValue(500);
    Control<QToolButton>("btn_RotateRight")->click();
    ASSERT_TRUE(WaitFor([&] { return Form->Preview().BlankScale().y > 0; }));
    EXPECT_FLOAT_EQ(Form->Preview().BlankScale().x, 0);
    EXPECT_NEAR(Form->Preview().BlankScale().y, 1 / 3.0, 0.002);
    SwitchOnSmallText("btn_twmTopLeft");
    SwitchOnImage();
    Control<QAbstractButton>("btn_iwmBottomRight")->click();
    Settle();
    const QImage file = ConvertSelected();
    ASSERT_EQ(file.size(), QSize(500, 1000));
    const QRectF found = MarkBounds(file, 100, file.rect());
    ExpectBoxesNear(found, PreviewBoxInFile(file), FileScale(file));
    // The picture is 500 x 667 in the middle of the turned canvas.
    EXPECT_NEAR(found.right() + 1, 500, 1);
    EXPECT_NEAR(found.bottom() + 1, 1000 - 333 / 2.0, 1.5);
}
} // namespace

namespace {
// The text alone, blue and without an edge, turned a little: its ink on the preview, scaled
// to the file, is its ink in the converted file.
TEST_F(WatermarkOutputFile, TextInkOnThePreviewIsTheInkInTheFile) {
    TTextWatermarkInfo text;
    text.TextInfo.Text = {QStringLiteral("Orvelle")};
    text.TextInfo.EdgeEnable = false;
    text.TextInfo.FontColor = MakeGPColor(255, 0, 0, 255);
    text.Align = {amButtomRight, -3, -4};
    text.Scale = 40;
    text.Rotate = 12;
    text.Opacity = 100;
    TWatermarkInfo info;
    info.TwmInfo = text;
    Form->WatermarkPanel().Fill(info);
    Form->WatermarkPanel().setCurrentIndex(TWatermarkPanel::TextTab);
    Form->PreviewChange();
    Settle();
    ASSERT_NE(Current(), nullptr);
    const QRect picture = View->PictureRect().toRect();
    const QImage shown = View->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRectF inkShown = InkBounds(shown, picture, 64, Blueness);
    ASSERT_FALSE(inkShown.isEmpty());
    const QImage file = ConvertSelected();
    ASSERT_EQ(file.size(), PhotoSize);
    const double scale = FileScale(file);
    ExpectBoxesNear(
        InkBounds(file, file.rect(), 64, Blueness),
        QRectF((inkShown.topLeft() - picture.topLeft()) * scale, inkShown.size() * scale), scale);
}
} // namespace
