/*
 * Tests TKoImageManager when it writes all its sources into one document: a multi-page PDF, TIFF
 * or GIF. Sources are gradients that grow with their index, saved as PNG files in a temporary
 * home. The written files are checked with the external tools pdfinfo, tiffinfo and gifsicle,
 * called through Tool. A scripted host supplies cancellation, answers to message boxes and
 * same-name replies, and it records the progress and questions seen.
 */
#include "engine/ImageManager.h"
#include "support/PictureFiles.h"
#include "support/ScriptedHost.h"
#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {
class OneDocument : public testing::Test {
protected:
    TTempHome home;
    TScriptedHost host;
    TKoImageManager engine{host};

    QString path(const QString& name) const { return home.path() + QLatin1Char('/') + name; }
    // Picture i is (40+10i) by (30+5i) pixels, so index 0 is 40x30 and index 1 is 50x35, saved as
    // s<i>.png.
    QStringList sources(int count) {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths << SavePicture(Gradient(40 + 10 * i, 30 + 5 * i),
                                 path(QStringLiteral("s%1.png").arg(i)));
        return paths;
    }
    // Reads the count after "Pages:" in pdfinfo's output; with no match the capture is empty and
    // toInt gives 0.
    static int PdfPages(const QString& file) {
        const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
        return pages.match(Tool(QStringLiteral("pdfinfo"), {file})).captured(1).toInt();
    }
};

// The run counts the pictures that went into the document and names it.
TEST_F(OneDocument, PdfGetsOnePagePerSourceOfThePaperSize) {
    // The default PDF options give 595 by 842 point pages, which the pdfinfo check below expects.
    const TConvertReturnInfo result =
        engine.ConvertImages(DocumentJob(sources(3), home.path(), ifPdf, TPdfFormatInfo{}, "doc"));
    EXPECT_EQ(result.Converted, 3);
    EXPECT_EQ(result.Total, 3);
    EXPECT_EQ(engine.DocumentWritten(), path(QStringLiteral("doc.pdf")));
    EXPECT_EQ(PdfPages(path(QStringLiteral("doc.pdf"))), 3);
    EXPECT_TRUE(Tool(QStringLiteral("pdfinfo"), {path(QStringLiteral("doc.pdf"))})
                    .contains(QStringLiteral("595 x 842 pts")));
    // Progress takes one step per source.
    EXPECT_EQ(host.progressMaximum(), 3);
    EXPECT_EQ(host.progressValue(), 3);
}

TEST_F(OneDocument, CancelledPdfKeepsThePagesWrittenSoFar) {
    // The host cancels after two steps; the run then reports a Total of 0, but the PDF keeps the
    // two pages already written.
    host.CancelAfterSteps = 2;
    const TConvertReturnInfo result =
        engine.ConvertImages(DocumentJob(sources(4), home.path(), ifPdf, TPdfFormatInfo{}, "doc"));
    EXPECT_EQ(result.Total, 0);
    EXPECT_EQ(PdfPages(path(QStringLiteral("doc.pdf"))), 2);
}

TEST_F(OneDocument, NoToTheSkipQuestionLeavesAnIncompleteDocument) {
    QStringList files = sources(3);
    const TConvertInfo job = DocumentJob(files, home.path(), ifTiff, TTiffFormatInfo{}, "doc");
    // The middle source is deleted after the job is built, so the problem only appears during the
    // run.
    QFile::remove(files[1]);
    // Answering No to the skip question stops the run, so the third source is not added either and
    // the TIFF holds one page.
    host.Answers = {TMsgAnswer::No};
    const TConvertReturnInfo result = engine.ConvertInOneDocument(job);
    EXPECT_EQ(result.Converted, 1);
    EXPECT_EQ(result.Total, 3);
    EXPECT_EQ(host.messageTexts(),
              QStringList{QStringLiteral("Source file does not exist. Skip all?")});
    EXPECT_EQ(Tool(QStringLiteral("tiffinfo"), {path(QStringLiteral("doc.tif"))})
                  .count(QStringLiteral("Image Width")),
              1);
}

TEST_F(OneDocument, ExistingTargetIsAskedAbout) {
    // Each case gives the same-name reply, the Total expected and the file that should then hold
    // both pages, or null when nothing may be written.
    struct Case {
        const char* Name;
        TSameNameAnswer Answer;
        int Total;
        const char* Written;
    };
    const Case cases[] = {
        {"Skip writes nothing", TSameNameAnswer::Skip, 0, nullptr},
        {"Cancel writes nothing", TSameNameAnswer::Cancel, 0, nullptr},
        {"Rename writes the next free name", TSameNameAnswer::Rename, 2, "doc_001.gif"},
        {"Overwrite replaces it", TSameNameAnswer::Overwrite, 2, "doc.gif"},
    };
    const QStringList files = sources(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts again from a 3-byte "old" doc.gif with no doc_001.gif, so no case sees
        // another case's output.
        QFile::remove(path(QStringLiteral("doc_001.gif")));
        home.writeFile(QStringLiteral("doc.gif"), "old");
        // A fresh host and manager per case keep the recorded questions and queued replies
        // separate.
        TScriptedHost scripted;
        scripted.SameNameReplies = {{c.Answer, false}};
        TKoImageManager manager(scripted);
        const TConvertReturnInfo result =
            manager.ConvertImages(DocumentJob(files, home.path(), ifGif, TGifFormatInfo{}, "doc"));
        EXPECT_EQ(result.Total, c.Total);
        ASSERT_EQ(scripted.sameNameQuestions().size(), 1u);
        EXPECT_EQ(scripted.sameNameQuestions()[0].Tip, QStringLiteral("The file already exists"));
        // A single document has only one target, so the question offers no apply-to-all.
        EXPECT_FALSE(scripted.sameNameQuestions()[0].ShowApplyAll);
        if (c.Written)
            EXPECT_TRUE(Tool(QStringLiteral("gifsicle"),
                             {QStringLiteral("--info"), path(QString::fromLatin1(c.Written))})
                            .contains(QStringLiteral("2 images")));
        else
            EXPECT_EQ(QFileInfo(path(QStringLiteral("doc.gif"))).size(), 3);
    }
}

TEST_F(OneDocument, EmptyNameIsRefused) {
    const TConvertReturnInfo result =
        engine.ConvertImages(DocumentJob(sources(1), home.path(), ifPdf, TPdfFormatInfo{}, ""));
    EXPECT_EQ(result.Total, 0);
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].Text, QStringLiteral("File name can't be empty"));
    EXPECT_EQ(host.messages()[0].Icon, TMsgIcon::Warning);
}

TEST_F(OneDocument, TiffDocumentKeepsEveryPageAtItsOwnSize) {
    // A 20x60 gradient marked with a page-height of 20 is read as three 20x20 pages.
    vips::VImage pages = Gradient(20, 60).copy();
    pages.set("page-height", 20);
    QStringList files = sources(2);
    files << SavePicture(pages, path(QStringLiteral("three.tif")));
    EXPECT_EQ(
        engine.ConvertImages(DocumentJob(files, home.path(), ifTiff, TTiffFormatInfo{}, "doc"))
            .Converted,
        3);
    const QString info = Tool(QStringLiteral("tiffinfo"), {path(QStringLiteral("doc.tif"))});
    // tiffinfo prints "Image Width" once for each page.
    EXPECT_EQ(info.count(QStringLiteral("Image Width")), 5);
    EXPECT_TRUE(info.contains(QStringLiteral("Image Width: 40 Image Length: 30")));
    EXPECT_TRUE(info.contains(QStringLiteral("Image Width: 50 Image Length: 35")));
    EXPECT_EQ(info.count(QStringLiteral("Image Width: 20 Image Length: 20")), 3);
}
} // namespace
