#pragma once

#include <QString>

class QMenu;
class TKoPictureInfoManager;

// The wildcard menu of the rename page and of the text watermark: the catalogue's
// descriptions in order, separated into their groups. Each item carries its token as data.
void BuildWildcardMenu(QMenu& menu, const TKoPictureInfoManager& wildcards);
