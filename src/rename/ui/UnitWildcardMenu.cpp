#include "rename/ui/UnitWildcardMenu.h"

#include "rename/UnitPicInfoManager.h"

#include <QMenu>

#include <vector>

namespace {
int LastOfGroup(const TKoPictureInfoManager& catalogue, int group) {
    int last = -1;
    for (const TWildcatData& entry : catalogue.info) {
        if (entry.InfoType == group)
            last = entry.WildcatId;
    }
    return last;
}
} // namespace

void BuildWildcardMenu(const TKoPictureInfoManager& catalogue, QMenu* menu) {
    menu->clear();
    // Menu positions: name and counter, dates, EXIF fields, the source's facts, the output's
    // size; the source's file dates stay with its other facts.
    const std::vector<int> separators{2, LastOfGroup(catalogue, 22) + 3,
                                      LastOfGroup(catalogue, 21) + 4,
                                      LastOfGroup(catalogue, 20) + 6};
    int position = 0;
    for (const TWildcatData& entry : catalogue.info) {
        for (int at : separators) {
            if (at == position) {
                menu->addSeparator();
                ++position;
            }
        }
        menu->addAction(entry.strWildcatDesc);
        ++position;
    }
}
