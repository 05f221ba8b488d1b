#pragma once

#include "core/ImageInfo.h"
#include "core/RotateInfo.h"

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QList>
#include <QStringList>

#include <deque>
#include <memory>
#include <vector>

class TThumbnailLoader;

struct TImageListEntry {
    QString Path;    // the identity of the entry, compared exactly
    QString Caption; // the file name without folder
    TImageInfo Info;
    float Rotation = 0; // degrees counter-clockwise the thumbnail is shown turned
};

// The ordered images of the next conversion, with their thumbnails. Thumbnails are decoded in
// the background when first asked for, and the oldest are let go again when they take more
// memory than the budget, so a list of thousands stays small.
class TImageListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum TRole {
        PathRole = Qt::UserRole + 1,
        ThumbnailRole,      // QImage, upright; asking starts the decode
        ThumbnailStateRole, // TThumbnailState
        RotationRole,       // float
    };
    enum TThumbnailState { tsLoading, tsReady, tsFailed };

    static constexpr qint64 DefaultThumbnailBudget = qint64(128) << 20; // bytes

    explicit TImageListModel(QObject* parent = nullptr);
    ~TImageListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int count() const { return static_cast<int>(FEntries.size()); }
    const TImageListEntry& entry(int row) const { return FEntries[row]; }
    QString path(int row) const { return FEntries[row].Path; }
    QStringList paths() const;
    bool contains(const QString& path) const;
    // The row of the entry with exactly that path; -1 when there is none.
    int indexOfPath(const QString& path) const;

    void append(std::vector<TImageListEntry> entries);
    void removeImages(QList<int> rows);
    void clear();
    void moveImage(int from, int to);
    // Takes the rows, in their order, to the place before the entry at row before (count():
    // the end), as dragging them there does.
    void moveImages(QList<int> rows, int before);
    // Puts the entries in a new order (order[i] is the old row of the i-th); selections and
    // other persistent indexes follow their entries.
    void reorder(const std::vector<int>& order);
    // Adds the angle (degrees, counter-clockwise) to the row's turn; the list is the one
    // keeper of each picture's turn, which the preview and the conversion read.
    void rotate(int row, float angle);
    // The turn of the entry with that path; 0 when there is none.
    float rotation(const QString& path) const;
    // The turned entries, for a conversion.
    TRotateInfoList rotations() const;

    void setThumbnailBudget(qint64 bytes);
    // Holds back thumbnail decoding while something more urgent decodes (see TThumbnailLoader).
    void holdThumbnails(bool held);
    qint64 thumbnailBytes() const { return FThumbnailBytes; }

private:
    struct TThumbnail {
        TThumbnailState State = tsLoading;
        QImage Image;
        quint64 Serial = 0; // tells a decode apart from an earlier one of the same path
    };

    void thumbnailLoaded(const QString& path, const QImage& image);
    void requestThumbnail(const QString& path) const;
    void dropThumbnail(const QString& path);
    void trimThumbnails();
    const QHash<QString, int>& rows() const;

    std::vector<TImageListEntry> FEntries;
    mutable QHash<QString, int> FRows; // path -> row, rebuilt when stale
    mutable bool FRowsStale = false;
    // Decoded or being decoded, by path; mutable because painting asks for them.
    mutable QHash<QString, TThumbnail> FThumbnails;
    std::deque<std::pair<QString, quint64>> FThumbnailOrder; // decoded thumbnails, oldest first
    quint64 FSerial = 0;
    qint64 FThumbnailBytes = 0;
    qint64 FThumbnailBudget = DefaultThumbnailBudget;
    std::unique_ptr<TThumbnailLoader> FLoader;
};
