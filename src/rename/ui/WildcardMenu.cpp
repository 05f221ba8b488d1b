#include "rename/ui/WildcardMenu.h"

#include "rename/PicInfoManager.h"

#include <QMenu>

#include <set>

namespace {
// Where the separators go: after the first two items, then after the last item of each of
// the date, EXIF and source groups.
std::set<int> SeparatorPositions(const TKoPictureInfoManager& wildcards) {
    int lastDate = 0, lastExif = 0, lastSource = 0;
    for (int i = 0; i < WildcatCount; ++i) {
        const int group = wildcards.info[static_cast<std::size_t>(i)].InfoType;
        if (group == 22)
            lastDate = i;
        else if (group == 21)
            lastExif = i;
        else if (group == 20)
            lastSource = i;
    }
    return {2, lastDate + 3, lastExif + 4, lastSource + 6};
}
} // namespace

void BuildWildcardMenu(QMenu& menu, const TKoPictureInfoManager& wildcards) {
    const std::set<int> separators = SeparatorPositions(wildcards);
    for (const TWildcatData& wildcard : wildcards.info) {
        if (separators.contains(static_cast<int>(menu.actions().size())))
            menu.addSeparator();
        QAction* item = menu.addAction(wildcard.strWildcatDesc);
        item->setData(wildcard.strWildcat);
    }
}
