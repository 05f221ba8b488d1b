#include "FuzzTargets.h"

#include "FuzzSupport.h"

#include "core/Utility.h"
#include "imagelist/DownloadedImage.h"

#include <QUrl>

#include <array>

namespace {
// What decoding a download can give: a format's extension, or none for formats without one.
const std::array<QString, 4> DecodedExts{QStringLiteral(".jpg"), QStringLiteral(".png"),
                                         QStringLiteral(".webp"), QString()};
constexpr int SuffixRoom = 8; // "_" and the digits a taken name gets
} // namespace

void FuzzUrlName(const QByteArray& data) {
    const QStringList fields = FuzzFields(data, 2);
    const QString& decodedExt =
        DecodedExts[static_cast<std::size_t>(fields[1].size()) % DecodedExts.size()];
    // As the download dialog's addresses are read.
    const QUrl url(fields[0].trimmed(), QUrl::TolerantMode);
    const TDownloadName name = DownloadFileName(url, decodedExt);
    FuzzCheck(!name.Name.isEmpty(), "a download always has a name");
    FuzzCheck(name.Ext == decodedExt || IsSupportedImageFile(name.Ext),
              "the extension is a readable type's or the decoded format's", Shown(name.Ext));
    if (name.Ext.isEmpty())
        return; // nothing of a format without an extension is saved
    const QString folder = FuzzScratch() + QStringLiteral("downloads/");
    const QString problem = PathInFolderProblem(folder + name.Name + name.Ext, folder);
    FuzzCheck(problem.isEmpty(), "a download stays in its folder", problem);
    FuzzCheck((name.Name + name.Ext).toUtf8().size() + SuffixRoom <= 255,
              "a download's name leaves room for a numbered suffix", Shown(name.Name));
}
