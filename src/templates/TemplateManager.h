#pragma once

#include "templates/TemplateInfo.h"
#include "templates/TemplateThumb.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The templates of the templates folder: their settings and thumbnails in memory, and the
// files behind them. Names are compared without regard to case; a name that cannot be a
// file name is refused, so no template file lies outside the folder.
class TKoTemplateManager {
public:
    // Stores the folder (created when missing) and the background picture of the
    // thumbnails (default: data/default.jpg in the program folder). Fails when the folder
    // cannot be created.
    TResult<> Initialize(const QString& path, const QString& defImgPath = QString());
    // True when the last Initialize created the folder: a first start.
    bool FolderCreated() const { return FFolderCreated; }
    // How the picture of an image watermark is read for a thumbnail; Qt's own readers until
    // the owner hands over the program's loader.
    void SetPictureLoader(TWatermarkPictureLoader loader) { FPictureLoader = std::move(loader); }
    // When LoadTemplate draws the thumbnails that are missing: at once, or later by the owner
    // (PendingThumbs, StoreThumb), the templates listed meanwhile.
    enum class TThumbDrawing { Now, Later };
    // Reads every ".xml" file of the folder, rendering missing thumbnails. A file that
    // cannot be read is left out and explained in LoadErrors().
    void LoadTemplate(TThumbDrawing drawing = TThumbDrawing::Now);
    const QStringList& LoadErrors() const { return FLoadErrors; }

    // Stores pWMData under fileName (replacing a template of that name in any case) and
    // renders its thumbnail from pWMImg, or from pWMData without it. Fails, with the reason,
    // when the name is refused or a file could not be written; a failed write leaves the old
    // template as it was.
    TResult<> SaveTemplate(const QString& fileName, const TWatermarkInfo& pWMData,
                           const TWatermarkInfo* pWMImg);
    // Fails when no thumbnail is listed under the name or its file cannot be removed.
    TResult<> DeleteTemplate(const QString& fileName);
    // The settings of the last template of that name; null when there are none.
    const TWatermarkInfo* GetTemplateInfo(const QString& fileName) const;
    // Renders thumbnails that went missing, drops those that cannot be rendered, and returns
    // the list of thumbnail paths; those still to be drawn later stay listed.
    const QStringList& GetTemplateThumbs();
    // The thumbnails LoadTemplate left to be drawn later, with their settings.
    std::vector<TPendingThumb> PendingThumbs() const;
    bool IsPending(const QString& path) const { return FPending.contains(path); }
    // Stores a thumbnail drawn later, if it is still awaited: its template was neither saved
    // anew nor deleted meanwhile. An empty jpeg (not drawn) leaves the template listed without
    // a thumbnail, to be drawn at the next start. Fails unless the file was written.
    TResult<> StoreThumb(const QString& path, const QByteArray& jpeg);
    // Draws the settings on the background (data/default.jpg, or a white 300 x 300 picture)
    // and saves it as the JPEG file at path.
    TResult<> RenderTemplateThumb(const QString& path, const TWatermarkInfo* settings);

    QString Path() const { return FPath; }
    const std::vector<TTemplateInfo>& TemplateInfos() const { return FTempInfos; }

private:
    QString XmlPath(const QString& name) const;
    QString ThumbPath(const QString& name) const;
    void LoadOne(const QString& name, TThumbDrawing drawing);
    void Append(TTemplateInfo info);
    int IndexOfThumb(const QString& name) const;
    int IndexOfInfo(const QString& name) const;
    void Forget(const QString& name, const QString& keptName);

    QString FPath; // with a trailing separator
    QString FDefImgPath;
    bool FFolderCreated = false;
    QStringList FTempImgs;
    QStringList FPending; // thumbnails listed before they are drawn
    std::vector<TTemplateInfo> FTempInfos;
    QStringList FLoadErrors;
    TKoOutputWatermark LayerManager; // the thumbnails' own layers, empty between renders
    TWatermarkPictureLoader FPictureLoader = ReadThumbWatermarkPicture;
};
