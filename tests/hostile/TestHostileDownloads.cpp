// Web servers that misbehave: whatever they send, nothing but a decoded picture is saved, no
// download outlives its limits and nothing is left behind in the folder.
#include "imagelist/ImageListManager.h"

#include "support/ListWork.h"
#include "support/ScriptedHost.h"
#include "support/ScriptedWebServer.h"
#include "support/TempHome.h"
#include "support/TestPictures.h"

#include <QDir>

#include <gtest/gtest.h>

#include <zlib.h>

#include <vips/vips8>

namespace {
using TReply = TScriptedWebServer::TReply;

// A plain 64×48 three-band picture of value 60 encoded as JPEG, the kind of body that may be
// saved.
QByteArray Jpeg() {
    return EncodedBytes((vips::VImage::black(64, 48, vips::VImage::option()->set("bands", 3)) + 60)
                            .cast(VIPS_FORMAT_UCHAR),
                        ".jpg");
}

// A zlib stream ("Content-Encoding: deflate") that inflates to size zero bytes.
QByteArray DeflateBomb(qsizetype size) {
    const QByteArray zeros(size, '\0');
    // compressBound gives the worst-case compressed size, so the buffer is large enough for
    // compress2. 16 MiB of zeros pack into a small body that inflates far past the 1 MiB cap set
    // below.
    uLongf length = compressBound(static_cast<uLong>(zeros.size()));
    QByteArray packed(static_cast<qsizetype>(length), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(packed.data()), &length,
              reinterpret_cast<const Bytef*>(zeros.constData()), static_cast<uLong>(zeros.size()),
              Z_BEST_COMPRESSION);
    // compress2 wrote the real length back into length, and the trim drops the unused tail.
    packed.resize(static_cast<qsizetype>(length));
    return packed;
}

// Requests counts every request the server sees for the row, redirects included.
struct TRow {
    const char* Label;
    QByteArray Path;
    QString Saved;    // the name in the folder; empty when the address is reported invalid
    int Requests = 1; // how often the server is asked along the way
};

class HostileDownloads : public testing::Test {
protected:
    // Tight limits keep each hostile row short: 1 MiB of body, a 500 ms timeout and 3 s for the
    // whole download.
    HostileDownloads() {
        manager.DownloadLimits.MaxBytes = 1 << 20;
        manager.DownloadLimits.TimeoutMs = 500;
        manager.DownloadLimits.TotalTimeoutMs = 3000;
    }

    QString folder() const { return home.path() + QStringLiteral("/web/"); }

    TTempHome home;
    TScriptedHost host;
    TKoImageListManager manager{host};
    TScriptedWebServer server;
    const QByteArray jpeg = Jpeg();
};

// Redirects to file: addresses are refused in both the absolute and the short form. From /hop2,
// five redirects reach /hop7 in six requests, and the picture is saved under the name of the
// address asked, hop2.jpg. From /hop1 the sixth redirect is not followed, so there are again six
// requests but nothing is saved. The ping-pong loop also stops after six requests. A .jpg name
// over an HTML body is refused, while JPEG bytes labelled text/html are saved.
TEST_F(HostileDownloads, OnlyDecodedPicturesAreSavedWithinTheLimits) {
    const QByteArray page = "<!DOCTYPE html><html><body><img src=\"photo.jpg\"></body></html>";
    const QByteArray endless(1 << 20, 'x');
    server.route("/to-file.jpg", TReply::Redirect("file:///etc/passwd"));
    server.route("/to-file-relative.jpg", TReply::Redirect("file:/etc/hosts"));
    server.route("/ping.jpg", TReply::Redirect("/pong.jpg"));
    server.route("/pong.jpg", TReply::Redirect("/ping.jpg"));
    for (int hop = 1; hop <= 6; ++hop)
        server.route("/hop" + QByteArray::number(hop),
                     TReply::Redirect("/hop" + QByteArray::number(hop + 1)));
    server.route("/hop7", {200, jpeg, {}, {}, false, 0, 0, false});
    server.route("/steady.jpg", {200, jpeg, {}, {}, false, 100, 10, false});
    server.route("/stalled.jpg", {200, jpeg.left(100), {}, jpeg.size(), false, 0, 0, true});
    server.route("/trickle.jpg", {200, endless, {}, {}, true, 16, 100, false});
    server.route("/huge-length.jpg", {200, endless, {}, qint64(1) << 50, false, 64, 100, true});
    server.route("/short-body.jpg", {200, jpeg.left(200), {}, jpeg.size(), false, 0, 0, false});
    server.route("/chunked-big.jpg", {200, QByteArray(3 << 20, 'x'), {}, {}, true, 0, 0, false});
    server.route(
        "/bomb.jpg",
        {200, DeflateBomb(16 << 20), "Content-Encoding: deflate\r\n", {}, false, 0, 0, false});
    server.route("/page.jpg", {200, page, "Content-Type: text/html\r\n", {}, false, 0, 0, false});
    server.route("/picture-as-html",
                 {200, jpeg, "Content-Type: text/html\r\n", {}, false, 0, 0, false});

    const std::vector<TRow> rows{
        {"redirect to a file", "/to-file.jpg", {}},
        {"redirect to a file, short form", "/to-file-relative.jpg", {}},
        {"redirect loop", "/ping.jpg", {}, 6},
        {"five redirects", "/hop2", QStringLiteral("hop2.jpg"), 6},
        {"six redirects", "/hop1", {}, 6},
        {"slow but steady body", "/steady.jpg", QStringLiteral("steady.jpg")},
        {"body that stalls", "/stalled.jpg", {}},
        {"body that trickles for ever", "/trickle.jpg", {}},
        {"huge Content-Length", "/huge-length.jpg", {}},
        {"body shorter than announced", "/short-body.jpg", {}},
        {"chunked body over the cap", "/chunked-big.jpg", {}},
        {"compressed bomb", "/bomb.jpg", {}},
        {"HTML page", "/page.jpg", {}},
        {"picture called HTML", "/picture-as-html", QStringLiteral("picture-as-html.jpg")},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Label);
        // Counting before each row lets the row's own requests be measured on the shared server.
        const qsizetype asked = server.requests().size();
        const QString address = server.url(QString::fromLatin1(row.Path));
        const QStringList saved = DownloadAndWait(manager, {address}, folder());
        if (row.Saved.isEmpty()) {
            EXPECT_TRUE(saved.isEmpty());
            // A refused address must be the only one named invalid in the latest report. ASSERT
            // stops the test before back() is taken on an empty list.
            ASSERT_FALSE(host.notAddedReports().empty());
            EXPECT_EQ(host.notAddedReports().back().Invalid, QStringList{address});
        } else {
            EXPECT_EQ(saved, QStringList{folder() + row.Saved});
        }
        EXPECT_EQ(server.requests().size() - asked, row.Requests);
    }
    // Nothing half-written or temporary stays behind.
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                       QDir::Name),
              (QStringList{QStringLiteral("hop2.jpg"), QStringLiteral("picture-as-html.jpg"),
                           QStringLiteral("steady.jpg")}));
}
} // namespace
