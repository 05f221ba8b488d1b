#pragma once

#include "core/WatermarkInfo.h"
#include "settings/ui/SaveNameQuestion.h"
#include "templates/TemplateThumb.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class TKoTemplateManager;
class TTemplateGallery;
class TTemplateThumbQueue;
class TWindowHub;

// What the "Templates" page needs of the window: the watermark tabs' set-up and back.
struct TTemplateLinks {
    TDialogSite Site;
    QString DefaultPicture; // the picture a thumbnail shows the watermarks on
    TWatermarkPictureLoader ReadPicture;
    // The watermark set-up of the tabs: raw keeps the wildcards as typed; otherwise they are
    // replaced for the selected image.
    std::function<std::optional<TWatermarkInfo>(bool raw)> GatherWatermark;
    // Writes a set-up into the watermark tabs and shows them.
    std::function<void(const TWatermarkInfo& info)> ShowWatermark;
    // Run by the drawing thread when it ends: the imaging library's clean-up of that thread.
    std::function<void()> WorkerEnds;
};

// The "Templates" page's logic: the gallery of the stored templates, their thumbnails drawn in
// the background, and saving, applying and deleting a template.
class TTemplateController : public QObject {
    Q_OBJECT
public:
    // Without a manager the gallery stays empty.
    TTemplateController(TTemplateGallery& gallery, TKoTemplateManager* manager,
                        TTemplateLinks links, TWindowHub& hub, QObject* parent = nullptr);
    ~TTemplateController() override;

    // The manager is released: the drawing stops and the page works without it from now on.
    void ReleaseManager();
    void FillTemplateGallery();
    // Draws the thumbnails the start left missing on a thread of their own; each shows in the
    // gallery as soon as it is drawn.
    void DrawPendingThumbs();
    // Writes the settings of the named template into the watermark tabs and shows them.
    void ApplyTemplate(const QString& name);
    void SaveTemplateClick();
    void ApplyTemplateClick();
    void DeleteTemplateClick();

private:
    void ThumbDrawn(const QString& path, const QByteArray& jpeg);
    std::optional<QString> AskTemplateName();
    QString StoredTemplateName(const QString& name) const;
    void CantSave();

    TTemplateGallery& FGallery;
    TKoTemplateManager* FManager; // owned by the window
    TTemplateLinks FLinks;
    TWindowHub& FHub;
    std::unique_ptr<TTemplateThumbQueue> FThumbQueue; // reads pictures: stopped first
};
