// The one list that registers every command of the program, and the document's fixed rows.
#pragma once

#include <vector>

#include "core/command_table.h"

// The document's command list: every menu command the document serves, built or not.
const std::vector<DocCommandRow>& DocumentCommandRows();
