#pragma once

#include <QListWidget>

// The column of settings groups: each item a title with its current settings in a line or
// two under it and a longer hint; clicking or selecting an item opens the group's page.
class TSettingsSummary : public QListWidget {
    Q_OBJECT
public:
    enum TItem { siTask, siFormats, siResize, siWatermark, siRename, siCorrections, siBorder };

    explicit TSettingsSummary(QWidget* parent = nullptr);

    // The caption under the title, the hint and the picture: greyed when the group does
    // nothing to the output.
    void SetItem(TItem item, const QString& caption, const QString& hint, bool active);
    QString Caption(TItem item) const;
    QString Hint(TItem item) const;
    bool Active(TItem item) const;

Q_SIGNALS:
    // An item was selected: by the keys, or by the accessibility bus, whose Toggle action
    // selects rather than clicks.
    void PageRequested(int item);

protected:
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

private:
    void KeepPageSelected();

    int FPageRow = siFormats; // the item whose page was asked for last
};
