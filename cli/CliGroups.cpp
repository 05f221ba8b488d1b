/*
 * Builds one instance of each option group, in the order they are to be applied to the request,
 * and hands ownership to the caller. The order is the contract between groups: each group can rely
 * only on what the ones before it have filled.
 */
#include "CliGroups.h"

#include "CliDestinationOptions.h"
#include "CliDocumentOptions.h"
#include "CliFormatOptions.h"
#include "CliGeometryOptions.h"
#include "CliInputOptions.h"
#include "CliListOptions.h"
#include "CliPolicyOptions.h"
#include "CliProfileOptions.h"
#include "CliRenameOptions.h"
#include "CliReportOptions.h"
#include "CliRunOptions.h"
#include "CliSetOptions.h"
#include "CliShardOptions.h"
#include "CliWatermarkOptions.h"

std::vector<std::unique_ptr<ICliOptionGroup>> CliOptionGroups() {
    std::vector<std::unique_ptr<ICliOptionGroup>> groups;
    // Whole records first: every later group changes single values of them.
    groups.push_back(std::make_unique<TCliProfileOptions>());
    groups.push_back(std::make_unique<TCliListOptions>());
    // Input precedes geometry because --rotate records a rotation for each source path already in
    // the job.
    groups.push_back(std::make_unique<TCliInputOptions>());
    groups.push_back(std::make_unique<TCliDestinationOptions>());
    groups.push_back(std::make_unique<TCliFormatOptions>());
    groups.push_back(std::make_unique<TCliSetOptions>());
    groups.push_back(std::make_unique<TCliGeometryOptions>());
    groups.push_back(std::make_unique<TCliDocumentOptions>());
    groups.push_back(std::make_unique<TCliRenameOptions>());
    groups.push_back(std::make_unique<TCliWatermarkOptions>());
    groups.push_back(std::make_unique<TCliPolicyOptions>());
    groups.push_back(std::make_unique<TCliRunOptions>());
    groups.push_back(std::make_unique<TCliReportOptions>());
    // Last: it cuts the sources found and moves the counter set by the rename options.
    groups.push_back(std::make_unique<TCliShardOptions>());
    return groups;
}
