#pragma once

#include <QString>

// The parser's help laid out for a terminal of `width` columns: option names in a column no
// wider than the names need up to a third of the width, descriptions wrapped beside them;
// longer names get their description on the lines below.
QString LayOutHelp(const QString& parserHelp, int width = 80);

// The help's last section: what the exit codes mean, in the parser's layout.
QString ExitStatusHelp();
