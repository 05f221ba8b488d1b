/*
 * Builds the option groups in the order in which they apply. Each group's apply reads the parser
 * and changes the one shared request, so a later group sees, and may overwrite, what an earlier
 * group set. That makes the order part of the behaviour: the profile fills whole records first,
 * and sharding comes last.
 */
#include "UnitCliGroups.h"

#include "UnitCliDestinationOptions.h"
#include "UnitCliDocumentOptions.h"
#include "UnitCliFormatOptions.h"
#include "UnitCliGeometryOptions.h"
#include "UnitCliInputOptions.h"
#include "UnitCliListOptions.h"
#include "UnitCliPolicyOptions.h"
#include "UnitCliProfileOptions.h"
#include "UnitCliRenameOptions.h"
#include "UnitCliReportOptions.h"
#include "UnitCliRunOptions.h"
#include "UnitCliSetOptions.h"
#include "UnitCliShardOptions.h"
#include "UnitCliWatermarkOptions.h"

std::vector<std::unique_ptr<ICliOptionGroup>> CliOptionGroups() {
    std::vector<std::unique_ptr<ICliOptionGroup>> groups;
    // Whole records first: every later group changes single values of them.
    groups.push_back(std::make_unique<TCliProfileOptions>());
    groups.push_back(std::make_unique<TCliListOptions>());
    groups.push_back(std::make_unique<TCliInputOptions>());
    // Destination comes before the document group, which rejects one document when output is saved
    // in the source folder.
    groups.push_back(std::make_unique<TCliDestinationOptions>());
    // Format comes before the document group, which checks request.Job.Format against pdf, tif and
    // gif.
    groups.push_back(std::make_unique<TCliFormatOptions>());
    groups.push_back(std::make_unique<TCliSetOptions>());
    groups.push_back(std::make_unique<TCliGeometryOptions>());
    groups.push_back(std::make_unique<TCliDocumentOptions>());
    // Rename comes before shard, which moves the counter start that rename sets.
    groups.push_back(std::make_unique<TCliRenameOptions>());
    groups.push_back(std::make_unique<TCliWatermarkOptions>());
    groups.push_back(std::make_unique<TCliPolicyOptions>());
    groups.push_back(std::make_unique<TCliRunOptions>());
    groups.push_back(std::make_unique<TCliReportOptions>());
    // Last: it cuts the sources found and moves the counter set by the rename options.
    groups.push_back(std::make_unique<TCliShardOptions>());
    return groups;
}
