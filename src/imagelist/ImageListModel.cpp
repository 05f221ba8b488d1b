/*
 * Holds the image list's entries as a Qt list model. FEntries is the row order, FRows is a
 * path-to-row index rebuilt lazily when FRowsStale is set, and FThumbnails is a cache filled by a
 * TThumbnailLoader. data() asks the loader for a row's thumbnail the first time it is wanted and
 * answers loading until thumbnailLoaded stores the result. Loaded thumbnails are queued by serial
 * in FThumbnailOrder and dropped oldest first once their bytes pass the budget. Each edit sits
 * between the matching begin and end, or layout, signals so that views and persistent indexes
 * follow.
 */
#include "imagelist/ImageListModel.h"

#include "imagelist/ThumbnailLoader.h"

#include <algorithm>
#include <functional>

TImageListModel::TImageListModel(QObject* parent)
    : QAbstractListModel(parent), FLoader(std::make_unique<TThumbnailLoader>()) {
    connect(FLoader.get(), &TThumbnailLoader::loaded, this, &TImageListModel::thumbnailLoaded);
}

TImageListModel::~TImageListModel() = default;

int TImageListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : count();
}

QVariant TImageListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    const TImageListEntry& item = FEntries[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return item.Caption;
    case Qt::ToolTipRole:
    case PathRole:
        return item.Path;
    case RotationRole:
        return item.Rotation;
    case ThumbnailRole:
    case ThumbnailStateRole: {
        const auto found = FThumbnails.constFind(item.Path);
        // A miss inserts a blank cache entry before asking the loader, so later data() calls for
        // the same path do not request it again.
        if (found == FThumbnails.constEnd()) {
            requestThumbnail(item.Path);
            return role == ThumbnailRole ? QVariant(QImage()) : QVariant(int(tsLoading));
        }
        return role == ThumbnailRole ? QVariant(found->Image) : QVariant(int(found->State));
    }
    default:
        return {};
    }
}

Qt::ItemFlags TImageListModel::flags(const QModelIndex& index) const {
    // The empty area around the rows accepts drops; rows themselves can be dragged and selected.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
           Qt::ItemNeverHasChildren;
}

QStringList TImageListModel::paths() const {
    QStringList result;
    result.reserve(count());
    for (const TImageListEntry& item : FEntries)
        result << item.Path;
    return result;
}

bool TImageListModel::contains(const QString& path) const {
    // rows() rebuilds the index first when it is stale.
    return rows().contains(path);
}

int TImageListModel::indexOfPath(const QString& path) const {
    return rows().value(path, -1);
}

void TImageListModel::append(std::vector<TImageListEntry> entries) {
    if (entries.empty())
        return;
    const int first = count();
    beginInsertRows({}, first, first + static_cast<int>(entries.size()) - 1);
    for (TImageListEntry& item : entries) {
        // A stale index is left alone because the next lookup rebuilds it whole; only a current
        // index is extended.
        if (!FRowsStale)
            FRows.insert(item.Path, count());
        FEntries.push_back(std::move(item));
    }
    endInsertRows();
}

void TImageListModel::removeImages(QList<int> rows) {
    // Sorted descending without duplicates, so runs can be grouped and removed from the end. For
    // example, rows 5, 2, 3, 4, 9 become 9, 5, 4, 3, 2, which gives two removals: 9..9 and 2..5.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    qsizetype i = 0;
    while (i < rows.size()) {
        // One removal per run of neighbouring rows, from the end so rows ahead stay valid.
        const int last = rows[i];
        int first = last;
        while (++i < rows.size() && rows[i] == first - 1)
            first = rows[i];
        // A run that reaches outside the list is skipped whole.
        if (first < 0 || last >= count())
            continue;
        beginRemoveRows({}, first, last);
        // The run's thumbnails leave the cache and the loader before the rows go.
        for (int row = first; row <= last; ++row)
            dropThumbnail(FEntries[row].Path);
        FEntries.erase(FEntries.begin() + first, FEntries.begin() + last + 1);
        // A removal shifts every later row, so the index is marked for rebuilding.
        FRowsStale = true;
        endRemoveRows();
    }
}

void TImageListModel::clear() {
    beginResetModel();
    FEntries.clear();
    FRows.clear();
    FRowsStale = false;
    FThumbnails.clear();
    FThumbnailOrder.clear();
    FThumbnailBytes = 0;
    // The loader forgets its requests too, so no result for the old rows comes back into the
    // cache.
    FLoader->forgetAll();
    endResetModel();
}

void TImageListModel::moveImage(int from, int to) {
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to)
        return;
    // The destination counts rows before the move: one past the target when moving down.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    // rotate shifts the rows in between by one. For example, moving row 1 to row 3 turns A B C D
    // into A C D B.
    if (from < to)
        std::rotate(FEntries.begin() + from, FEntries.begin() + from + 1,
                    FEntries.begin() + to + 1);
    else
        std::rotate(FEntries.begin() + to, FEntries.begin() + from, FEntries.begin() + from + 1);
    FRowsStale = true;
    endMoveRows();
}

void TImageListModel::moveImages(QList<int> rows, int before) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.isEmpty() || rows.front() < 0 || rows.back() >= count() || before < 0 ||
        before > count())
        return;
    // Builds a full order: unmoved rows before the insertion point, then the moved rows in their
    // old order, then the remaining unmoved rows. For example, with five rows, moving rows 0 and 3
    // before row 2 gives 1, 0, 3, 2, 4.
    std::vector<int> order;
    order.reserve(FEntries.size());
    std::vector<bool> moved(FEntries.size(), false);
    for (const int row : rows)
        moved[row] = true;
    for (int row = 0; row < before; ++row) {
        if (!moved[row])
            order.push_back(row);
    }
    order.insert(order.end(), rows.begin(), rows.end());
    for (int row = before; row < count(); ++row) {
        if (!moved[row])
            order.push_back(row);
    }
    reorder(order);
}

void TImageListModel::reorder(const std::vector<int>& order) {
    // Needs exactly one entry per row, or nothing changes. order[i] is the old row that becomes
    // row i.
    if (static_cast<int>(order.size()) != count())
        return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRow(order.size());
    std::vector<TImageListEntry> sorted;
    sorted.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        // newRow is the inverse of order, used to remap persistent indexes.
        newRow[order[i]] = static_cast<int>(i);
        sorted.push_back(std::move(FEntries[order[i]]));
    }
    FEntries = std::move(sorted);
    FRowsStale = true;
    // Persistent indexes are remapped between the two layout signals, so selections follow their
    // images.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before)
        after << index(newRow[old.row()], 0);
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TImageListModel::rotate(int row, float angle) {
    if (row < 0 || row >= count())
        return;
    FEntries[row].Rotation = AddedRotation(FEntries[row].Rotation, angle);
    const QModelIndex changed = index(row, 0);
    Q_EMIT dataChanged(changed, changed, {RotationRole});
}

void TImageListModel::holdThumbnails(bool held) {
    FLoader->hold(held);
}

void TImageListModel::setThumbnailBudget(qint64 bytes) {
    FThumbnailBudget = bytes;
    trimThumbnails();
}

void TImageListModel::thumbnailLoaded(const QString& path, const QImage& image) {
    const int row = indexOfPath(path);
    const auto found = FThumbnails.find(path);
    // A result for a path no longer listed, or whose cache entry was already dropped, is
    // discarded.
    if (row < 0 || found == FThumbnails.end())
        return;
    found->Image = image;
    found->State = image.isNull() ? tsFailed : tsReady;
    // Each load gets a fresh serial, so older queue entries for the same path no longer match and
    // are skipped when trimming.
    found->Serial = ++FSerial;
    // A failed load stays cached as tsFailed but counts no bytes and never joins the trim queue,
    // so it is not requested again.
    if (!image.isNull()) {
        FThumbnailBytes += image.sizeInBytes();
        FThumbnailOrder.emplace_back(path, found->Serial);
        trimThumbnails();
    }
    const QModelIndex changed = index(row, 0);
    Q_EMIT dataChanged(changed, changed, {ThumbnailRole, ThumbnailStateRole});
}

void TImageListModel::requestThumbnail(const QString& path) const {
    FThumbnails.insert(path, TThumbnail{});
    FLoader->request(path);
}

void TImageListModel::dropThumbnail(const QString& path) {
    const auto found = FThumbnails.find(path);
    if (found == FThumbnails.end())
        return;
    // An entry still loading holds a null image, so it subtracts nothing.
    FThumbnailBytes -= found->Image.sizeInBytes();
    FThumbnails.erase(found);
    FLoader->forget(path);
}

void TImageListModel::trimThumbnails() {
    // The newest thumbnail always stays: it is the one on screen.
    while (FThumbnailBytes > FThumbnailBudget && FThumbnailOrder.size() > 1) {
        const auto [path, serial] = FThumbnailOrder.front();
        FThumbnailOrder.pop_front();
        const auto found = FThumbnails.find(path);
        // Queue entries whose path was dropped or reloaded since are discarded without touching
        // the cache.
        if (found != FThumbnails.end() && found->Serial == serial)
            dropThumbnail(path);
    }
}

const QHash<QString, int>& TImageListModel::rows() const {
    // Removals, moves and reorders mark the index stale; this rebuilds it whole from the current
    // row order.
    if (FRowsStale) {
        FRows.clear();
        FRows.reserve(count());
        for (int row = 0; row < count(); ++row)
            FRows.insert(FEntries[row].Path, row);
        FRowsStale = false;
    }
    return FRows;
}

float TImageListModel::rotation(const QString& path) const {
    const int row = indexOfPath(path);
    // A path that is not in the list reads as no turn.
    return row < 0 ? 0.0f : FEntries[row].Rotation;
}

TRotateInfoList TImageListModel::rotations() const {
    TRotateInfoList list;
    for (const TImageListEntry& entry : FEntries) {
        // Only turned images are listed.
        if (entry.Rotation != 0.0f)
            list.InfoList.push_back({entry.Path, entry.Rotation});
    }
    return list;
}
