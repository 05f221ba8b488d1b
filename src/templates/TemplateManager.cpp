/*
 * Keeps the templates folder in step with two lists: FTempImgs holds the thumbnail paths, and
 * FTempInfos holds the names with their settings. Each template is a "name.xml" with a "name.jpg"
 * beside it. LoadTemplate fills both lists from the folder; SaveTemplate and DeleteTemplate change
 * files and lists together through Forget and Append. Missing thumbnails are drawn at once or,
 * with TThumbDrawing::Later, queued in FPending for the caller to hand back through StoreThumb.
 * Lookups ignore case.
 */
#include "templates/TemplateManager.h"

#include "core/FileName.h"
#include "core/SaveFile.h"
#include "core/Utility.h"
#include "templates/TemplateFile.h"
#include "templates/TemplateThumb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {
const QString XmlExt = QStringLiteral(".xml");
const QString ThumbExt = QStringLiteral(".jpg");

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool IsFile(const QString& path) {
    return QFileInfo(path).isFile();
}
} // namespace

TResult<> TKoTemplateManager::Initialize(const QString& path, const QString& defImgPath) {
    // An empty image path falls back to data/default.jpg in the program folder; every thumbnail
    // render is given this image.
    FDefImgPath =
        defImgPath.isEmpty() ? GetProgramFolder() + QStringLiteral("data/default.jpg") : defImgPath;
    // Checked before MakeFolders, so FFolderCreated is true only when this call made the folder.
    // FPath stays empty on failure, so loading then finds nothing and saving fails.
    const bool existed = QFileInfo(path).isDir();
    if (TResult<> folder = MakeFolders(path); !folder.ok())
        return folder;
    FFolderCreated = !existed;
    FPath = IncludeTrailingSlash(path);
    return {};
}

void TKoTemplateManager::LoadTemplate(TThumbDrawing drawing) {
    FLoadErrors.clear();
    FPending.clear();
    if (FPath.isEmpty() || !QFileInfo(FPath).isDir())
        return;
    // Sorted by name, hidden files included. Only ".xml" files become templates; their thumbnails
    // are found from the names.
    const QFileInfoList entries = QDir(FPath).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (IsXmlFile(entry.fileName()))
            LoadOne(entry.fileName().chopped(XmlExt.size()), drawing);
    }
}

void TKoTemplateManager::LoadOne(const QString& name, TThumbDrawing drawing) {
    const auto leftOut = [&](const QString& why) {
        FLoadErrors.append(QStringLiteral("The template \"%1\" was left out: %2.").arg(name, why));
    };
    // The name must also be storable with ".jpg", since the thumbnail file uses it.
    if (!IsStorableFileName(name, ThumbExt))
        return leftOut(QStringLiteral("its name cannot be used"));
    // Among names differing only in case, the one already listed is kept and the others are
    // reported.
    if (IndexOfInfo(name) >= 0)
        return leftOut(QStringLiteral("another template has the same name"));
    TResult<std::optional<TWatermarkInfo>> file = ReadTemplateFile(XmlPath(name));
    if (!file.ok())
        return leftOut(file.error());
    TTemplateInfo info{name, std::move(file.value())};
    const QString thumb = ThumbPath(name);
    // An existing thumbnail is used as it is. A missing one is queued for the caller or drawn now,
    // and a failed drawing leaves the template out.
    if (!IsFile(thumb) && drawing == TThumbDrawing::Later)
        FPending.append(thumb);
    else if (!IsFile(thumb) && !RenderTemplateThumb(thumb, info.PWM ? &*info.PWM : nullptr).ok())
        return leftOut(QStringLiteral("its thumbnail could not be made"));
    Append(std::move(info));
}

TResult<> TKoTemplateManager::SaveTemplate(const QString& fileName, const TWatermarkInfo& pWMData,
                                           const TWatermarkInfo* pWMImg) {
    if (FPath.isEmpty())
        return TFailure{QStringLiteral("there is no templates folder")};
    if (!IsStorableFileName(fileName, ThumbExt))
        return TFailure{QStringLiteral("the name \"%1\" cannot be used").arg(fileName)};
    // The XML is written first; a failure leaves the lists and the old thumbnail untouched.
    if (TResult<> written = WriteTemplateFile(XmlPath(fileName), fileName, &pWMData); !written.ok())
        return written;
    // Passing fileName as keptName spares the ".xml" just written when the old entry has exactly
    // this name. The old thumbnail is removed either way and redrawn below.
    Forget(fileName, fileName);
    // The thumbnail may be drawn from separate image settings while the template keeps pWMData. If
    // drawing fails, the template stays unlisted though its file exists.
    if (TResult<> drawn = RenderTemplateThumb(ThumbPath(fileName), pWMImg ? pWMImg : &pWMData);
        !drawn.ok())
        return drawn;
    Append({fileName, pWMData});
    return {};
}

TResult<> TKoTemplateManager::DeleteTemplate(const QString& fileName) {
    if (IndexOfThumb(fileName) < 0)
        return TFailure{QStringLiteral("there is no template \"%1\"").arg(fileName)};
    const int info = IndexOfInfo(fileName);
    if (info >= 0) {
        // Removes the file under the listed name's own case; if that fails, nothing is forgotten.
        if (TResult<> removed = RemoveFileIfPresent(XmlPath(FTempInfos[info].Name)); !removed.ok())
            return removed;
    }
    Forget(fileName, QString());
    return {};
}

const TWatermarkInfo* TKoTemplateManager::GetTemplateInfo(const QString& fileName) const {
    const auto found =
        std::find_if(FTempInfos.rbegin(), FTempInfos.rend(),
                     [&](const TTemplateInfo& info) { return SameName(info.Name, fileName); });
    // Searches from the end, so the latest matching entry wins. It also returns null when that
    // entry held no settings.
    return found != FTempInfos.rend() && found->PWM ? &*found->PWM : nullptr;
}

const QStringList& TKoTemplateManager::GetTemplateThumbs() {
    for (qsizetype i = 0; i < FTempImgs.size();) {
        const QString path = FTempImgs[i];
        // Drawing is tried only for a thumbnail that is neither on disk nor awaited from the
        // caller. One that still cannot be drawn is dropped, and i stays put after a removal.
        const bool drawn =
            IsFile(path) || IsPending(path) ||
            RenderTemplateThumb(path, GetTemplateInfo(FileNameWithoutExt(path))).ok();
        if (drawn)
            ++i;
        else
            FTempImgs.removeAt(i);
    }
    return FTempImgs;
}

std::vector<TPendingThumb> TKoTemplateManager::PendingThumbs() const {
    std::vector<TPendingThumb> thumbs;
    for (const QString& path : FPending) {
        const TWatermarkInfo* settings = GetTemplateInfo(FileNameWithoutExt(path));
        thumbs.push_back({path, settings ? *settings : TWatermarkInfo()});
    }
    return thumbs;
}

TResult<> TKoTemplateManager::StoreThumb(const QString& path, const QByteArray& jpeg) {
    // Dropped from the queue even when the data is empty, so a failed thumbnail is no longer
    // awaited and the next GetTemplateThumbs tries to draw it itself.
    if (!FPending.removeOne(path))
        return TFailure{QStringLiteral("the thumbnail \"%1\" is not awaited").arg(path)};
    if (jpeg.isEmpty())
        return TFailure{QStringLiteral("the thumbnail \"%1\" could not be drawn").arg(path)};
    return WriteFileAtomic(path, jpeg);
}

TResult<> TKoTemplateManager::RenderTemplateThumb(const QString& path,
                                                  const TWatermarkInfo* settings) {
    return RenderTemplateThumbFile(path, FDefImgPath, settings, LayerManager, FPictureLoader);
}

QString TKoTemplateManager::XmlPath(const QString& name) const {
    return FPath + name + XmlExt;
}

QString TKoTemplateManager::ThumbPath(const QString& name) const {
    return FPath + name + ThumbExt;
}

void TKoTemplateManager::Append(TTemplateInfo info) {
    FTempImgs.append(ThumbPath(info.Name));
    FTempInfos.push_back(std::move(info));
}

int TKoTemplateManager::IndexOfThumb(const QString& name) const {
    for (qsizetype i = 0; i < FTempImgs.size(); ++i) {
        if (SameName(FileNameWithoutExt(FTempImgs[i]), name))
            return static_cast<int>(i);
    }
    return -1;
}

int TKoTemplateManager::IndexOfInfo(const QString& name) const {
    for (size_t i = 0; i < FTempInfos.size(); ++i) {
        if (SameName(FTempInfos[i].Name, name))
            return static_cast<int>(i);
    }
    return -1;
}

// Drops the listed template of that name (in any case) with its thumbnail, and its ".xml"
// file unless that is the file of keptName.
void TKoTemplateManager::Forget(const QString& name, const QString& keptName) {
    const int thumb = IndexOfThumb(name);
    if (thumb >= 0) {
        // The thumbnail leaves the disk, the queue and the list together, so it is neither awaited
        // nor shown.
        QFile::remove(FTempImgs[thumb]);
        FPending.removeOne(FTempImgs[thumb]);
        FTempImgs.removeAt(thumb);
    }
    const int info = IndexOfInfo(name);
    if (info >= 0) {
        if (FTempInfos[info].Name != keptName)
            QFile::remove(XmlPath(FTempInfos[info].Name));
        FTempInfos.erase(FTempInfos.begin() + info);
    }
}
