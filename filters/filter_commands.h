// The commands of the surface filters, registered by this folder.
#pragma once

class DocCommandTable;

void RegisterFilterCommands(DocCommandTable& table);
