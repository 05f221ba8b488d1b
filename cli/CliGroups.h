#pragma once

#include "CliOptionGroup.h"

#include <memory>
#include <vector>

// Every option group of orvelle-cli, in the order they fill the request.
std::vector<std::unique_ptr<ICliOptionGroup>> CliOptionGroups();
