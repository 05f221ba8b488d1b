/*
 * Tests downloading pictures from web addresses into a folder through TKoImageListManager. A local
 * scripted web server answers the requests, and a scripted host records progress and not-added
 * reports. Each test sets routes on the server, then runs DownloadAndWait (or DownloadImages
 * followed by Stop) and checks the saved paths, the folder's entries and the report. The cases
 * cover numbered names for a repeated address, hostile or broken addresses and replies, a cancel
 * from the host, Stop during a fetch, and creating the target folder.
 */
#include "imagelist/ImageListManager.h"

#include "ImageListFiles.h"
#include "support/ListWork.h"
#include "support/ScriptedHost.h"
#include "support/ScriptedWebServer.h"
#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QDir>

#include <gtest/gtest.h>

#include <vector>

namespace {
using TReply = TScriptedWebServer::TReply;

// The manager takes host, so host is declared before it; every test routes replies on server
// before asking for an address.
class ImageDownload : public testing::Test {
protected:
    TTempHome home;
    TScriptedHost host;
    TKoImageListManager manager{host};
    TScriptedWebServer server;
    // One encoded JPEG serves as the body of every valid reply.
    const QByteArray jpeg = ImageBytes(".jpg");

    // Ends with a slash, and expected paths are built by appending the file name.
    QString folder() const { return home.path() + QStringLiteral("/web/"); }
    QStringList entries(const QString& path) const {
        return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                    QDir::Name);
    }
};

TEST_F(ImageDownload, SameAddressTwiceGivesNumberedNames) {
    server.route("/pics/img.jpg", TReply::Plain(jpeg));
    const QString address = server.url(QStringLiteral("/pics/img.jpg"));

    // The second copy of the same address finds img.jpg already taken and gets img_001.jpg.
    EXPECT_EQ(DownloadAndWait(manager, {address, address}, folder()),
              (QStringList{folder() + QStringLiteral("img.jpg"),
                           folder() + QStringLiteral("img_001.jpg")}));
    // Given without the trailing slash, the folder is the same, and numbering goes on to _002 from
    // the files already there.
    EXPECT_EQ(DownloadAndWait(manager, {address}, home.path() + QStringLiteral("/web")),
              QStringList{folder() + QStringLiteral("img_002.jpg")});

    EXPECT_EQ(host.progressCaptions().value(0), QStringLiteral("Downloading..."));
    EXPECT_FALSE(host.progressOpen());
    EXPECT_TRUE(host.notAddedReports().empty());
    QFile saved(folder() + QStringLiteral("img_001.jpg"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), jpeg);
}

TEST_F(ImageDownload, HostileAddressesStayInTheFolderOrAreInvalid) {
    const QString longName(300, QLatin1Char('a'));
    // %2F is an encoded slash, so the name must reduce to escape.jpg inside the folder rather than
    // climb out of it.
    server.route("/..%2F..%2Fescape.jpg", TReply::Plain(jpeg));
    // A 300-character name, expected to be saved cut down to 243 a's plus .jpg.
    server.route("/" + longName.toLatin1() + ".jpg", TReply::Plain(jpeg));
    server.route("/text.jpg", TReply::Plain("<html>not a picture</html>"));
    // 5000 bytes is more than the 4000-byte limit set below, so this reply is refused.
    server.route("/big.jpg", TReply::Plain(QByteArray(5000, 'x')));
    // A redirect to ftp, one that points back to itself, and a two-hop chain (one hop with 301)
    // that ends in a picture saved under the first address's name, hop.jpg.
    server.route("/to-ftp.jpg", TReply::Redirect("ftp://127.0.0.1/x.jpg"));
    server.route("/loop.jpg", TReply::Redirect("/loop.jpg"));
    server.route("/hop.jpg", TReply::Redirect("/hop2"));
    server.route("/hop2", TReply::Redirect("/final", 301));
    server.route("/final", TReply::Plain(jpeg));
    // No extension, a query string, and control characters in the name: these are saved as
    // noname.jpg, show.jpg and _bad_.png.
    server.route("/noname", TReply::Plain(jpeg));
    server.route("/show.php?id=1", TReply::Plain(jpeg));
    server.route("/%0Abad%7F.png", TReply::Plain(jpeg));
    server.route("/with%20space.jpg", TReply::Plain(jpeg));
    // MaxBytes is set before the download starts, so it applies to every row below.
    manager.DownloadLimits.MaxBytes = 4000;

    struct TRow {
        QString Address;
        QString Saved; // empty: reported invalid
    };
    const std::vector<TRow> rows{
        {QStringLiteral("../../x.jpg"), {}},
        {QStringLiteral("ftp://127.0.0.1/x.jpg"), {}},
        {QStringLiteral("file:///etc/passwd"), {}},
        {server.url(QStringLiteral("/..%2F..%2Fescape.jpg")), QStringLiteral("escape.jpg")},
        {server.url(QLatin1Char('/') + longName + QStringLiteral(".jpg")),
         QString(243, QLatin1Char('a')) + QStringLiteral(".jpg")},
        {server.url(QStringLiteral("/text.jpg")), {}},
        {server.url(QStringLiteral("/big.jpg")), {}},
        {server.url(QStringLiteral("/missing.jpg")), {}},
        {server.url(QStringLiteral("/to-ftp.jpg")), {}},
        {server.url(QStringLiteral("/loop.jpg")), {}},
        {server.url(QStringLiteral("/hop.jpg")), QStringLiteral("hop.jpg")},
        {server.url(QStringLiteral("/noname")), QStringLiteral("noname.jpg")},
        {server.url(QStringLiteral("/show.php?id=1")), QStringLiteral("show.jpg")},
        {server.url(QStringLiteral("/%0Abad%7F.png")), QStringLiteral("_bad_.png")},
        {server.url(QStringLiteral("/with space.jpg")), QStringLiteral("with space.jpg")},
    };
    QStringList addresses;
    QStringList expectedSaved;
    QStringList expectedInvalid;
    for (const TRow& row : rows) {
        addresses << row.Address;
        if (row.Saved.isEmpty())
            expectedInvalid << row.Address;
        else
            expectedSaved << folder() + row.Saved;
    }

    // Only the saved rows come back, in the order of their addresses.
    EXPECT_EQ(DownloadAndWait(manager, addresses, folder()), expectedSaved);

    // The whole batch makes a single report: nothing existed before, and the invalid addresses are
    // listed in request order.
    ASSERT_EQ(host.notAddedReports().size(), 1u);
    EXPECT_TRUE(host.notAddedReports()[0].Existing.isEmpty());
    EXPECT_EQ(host.notAddedReports()[0].Invalid, expectedInvalid);
    QStringList names;
    for (const QString& path : expectedSaved)
        names << path.mid(folder().size());
    names.sort();
    // The folder holds exactly the saved names, and no part files or other extra entries.
    EXPECT_EQ(entries(folder()), names);
    // Neither the home nor its parent gained an escape file.
    EXPECT_EQ(entries(home.path()).filter(QStringLiteral("escape")), QStringList{});
    EXPECT_EQ(entries(home.path() + QStringLiteral("/..")).filter(QStringLiteral("escape")),
              QStringList{});
}

TEST_F(ImageDownload, CancelKeepsWhatWasSaved) {
    server.route("/a.jpg", TReply::Plain(jpeg));
    // The host cancels after one step, so only the first of the three copies is saved and the
    // cancelled ones are not reported.
    host.CancelAfterSteps = 1;
    const QString address = server.url(QStringLiteral("/a.jpg"));

    EXPECT_EQ(DownloadAndWait(manager, {address, address, address}, folder()),
              QStringList{folder() + QStringLiteral("a.jpg")});
    EXPECT_TRUE(host.notAddedReports().empty());
}

// Stop drops the fetch in flight: nothing is saved, and neither a report nor the done call
// comes.
TEST_F(ImageDownload, StopDuringAFetchEndsTheDownload) {
    TReply slow = TReply::Plain(jpeg);
    // Sixteen-byte chunks 200 ms apart keep the fetch in flight long enough for Stop to land
    // during it.
    slow.ChunkBytes = 16;
    slow.ChunkDelayMs = 200;
    server.route("/slow.jpg", slow);
    const QString address = server.url(QStringLiteral("/slow.jpg"));
    bool done = false;
    manager.DownloadImages({address, address}, folder(), [&](const QStringList&) { done = true; });
    // Waits until the server has seen the first request, so Stop comes mid-fetch rather than
    // before it.
    ASSERT_TRUE(SpinUntil([&] { return !server.requests().isEmpty(); }));

    manager.Stop();
    EXPECT_FALSE(manager.Busy());
    EXPECT_FALSE(host.progressOpen());
    // Runs queued events, so a late done call or report would show up in the checks that follow.
    QCoreApplication::processEvents();
    EXPECT_FALSE(done);
    EXPECT_TRUE(entries(folder()).isEmpty());
    EXPECT_TRUE(host.notAddedReports().empty());
    // The second address was never requested.
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(ImageDownload, FolderIsCreatedOrNothingHappens) {
    server.route("/a.jpg", TReply::Plain(jpeg));
    const QString address = server.url(QStringLiteral("/a.jpg"));
    const QString nested = folder() + QStringLiteral("new/deeper/");
    EXPECT_EQ(DownloadAndWait(manager, {address}, nested),
              QStringList{nested + QStringLiteral("a.jpg")});

    // A regular file stands where a folder is needed, so the sub folder cannot be made and nothing
    // is saved.
    const QString blocked = WriteBytes(home.path() + QStringLiteral("/file"), "x");
    EXPECT_TRUE(DownloadAndWait(manager, {address}, blocked + QStringLiteral("/sub")).isEmpty());
    // Only the first download showed progress; the failed one ended before any caption appeared.
    EXPECT_EQ(host.progressCaptions().size(), 1);
}
} // namespace
