// The Select menu's commands built on the generation services: Select Basins (the basin fill)
// and the Modify submenu's Expand, Contract and Distance (the distance transform). They share the
// steps and the undo kinds of the other Select commands (core/select_ops.h).
#pragma once

class DocCommandTable;
struct DocContext;

void RunSelectBasins(DocContext& context);
void RunExpandSelection(DocContext& context);
void RunContractSelection(DocContext& context);
void RunDistanceSelection(DocContext& context);

// The kept amounts of Expand and Contract back to their start (tests).
void ResetBasinAndDistanceSelectValues();

void RegisterBasinAndDistanceSelectCommands(DocCommandTable& table);
