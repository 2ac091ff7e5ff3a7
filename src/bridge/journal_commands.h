// journal_list, journal_entry, journal_record, journal_reprinted, journal_check over the sales
// journal of each account.
#pragma once

#include "bridge/command_table.h"
#include "store/sales_journal.h"

namespace pdv::bridge {
void add_journal_commands(command_table& table, const store::sales_journals& journals);
}
