#pragma once

class QMenu;
class TKoPictureInfoManager;

// Fills the menu with the catalogue's descriptions in catalogue order, a separator after each
// group; an item's caption is exactly its description, which maps it back to its token.
void BuildWildcardMenu(const TKoPictureInfoManager& catalogue, QMenu* menu);
