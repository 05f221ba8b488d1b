#pragma once

#include <QString>

// The program's look, shared by every window and dialog: a ".skn" file holds a Qt style sheet,
// an ".ini" file a palette ([Active], [Inactive] and [Disabled] sections of role=colour
// lines; [Palette] sets a role in all three groups). Any other file, or one that cannot be
// read, changes nothing and gives false. Loading the file already in use does nothing more.
bool LoadSkin(const QString& fileName);

// The file last applied by LoadSkin; empty while the built-in look is used.
QString CurrentSkin();
